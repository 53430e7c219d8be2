#include "shell/Varmuuskohde.h"

#include "foundation/EuroBasYht2.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"

#include <QDir>
#include <QFileInfo>

namespace Varmuuskohde {

namespace {

// The folder's path with every link on the way resolved, as far as it exists; the missing
// rest joined as it is.
QString todellinen(const QString& polku) {
    QString p = QDir::cleanPath(polku);
    QStringList loput;
    for (;;) {
        const QString c = QFileInfo(p).canonicalFilePath();
        if (!c.isEmpty()) {
            if (loput.isEmpty()) return c;
            return (c == QLatin1String("/") ? QString() : c) + QLatin1Char('/') +
                   loput.join(QLatin1Char('/'));
        }
        const qsizetype i = p.lastIndexOf(QLatin1Char('/'));
        if (i <= 0) return QDir::cleanPath(polku);
        loput.prepend(p.mid(i + 1));
        p = p.left(i);
    }
}

bool sisalla(const QString& polku, const QString& kansio) {
    if (kansio.isEmpty()) return false;
    return polku == kansio ||
           polku.startsWith(kansio == QLatin1String("/") ? kansio : kansio + QLatin1Char('/'));
}

// A name without a folder would lie wherever the program stands (the company's folder): it is
// refused as a relative name is, with the example built from what was typed.
void eiPaljastaNimea(const QString& kirjoitettu) {
    if (const QString syy = fe_NimiIlmanKansiota(kirjoitettu); !syy.isEmpty()) throw rt::TypedPathRefused(syy);
}

// The company folder of the data root that holds `t` (a real path), "" when there is none: the
// data root's folder on the way that holds its order database, named after it.
QString yrityksenKansio(const QString& t, const QString& juuri) {
    if (!sisalla(t, juuri) || t == juuri) return {};
    const QString alku = juuri == QLatin1String("/") ? juuri : juuri + QLatin1Char('/');
    const QString nimi = t.mid(alku.size()).section(QLatin1Char('/'), 0, 0);
    const QString kansio = alku + nimi;
    if (QFileInfo(rt::findPath(kansio + QLatin1Char('/') + nimi + QStringLiteral(".kvx"))).isFile()) return kansio;
    return {};
}

QString yrityksessa(const QString& kohde, const QString& yritys, bool kopioitava) {
    return QStringLiteral("Varmuuskopiota ei voi tehdä kansioon %1: se on %2 kansiossa %3. Jokainen "
                          "yrityksen varmuuskopio kopioisi silloin mukanaan myös varmuuskopiot, ja "
                          "yrityksen kansio kasvaisi joka kerta. Valitse kansio yritysten kansioiden "
                          "ulkopuolelta, esim. ~/varmuus tai muistitikulta.")
        .arg(kohde, kopioitava ? QStringLiteral("kopioitavan yrityksen") : QStringLiteral("yrityksen"), yritys);
}

} // namespace

QString fe_NimiIlmanKansiota(const QString& kirjoitettu) {
    if (rt::typedNameKind(kirjoitettu) != rt::TypedName::Bare) return {};
    return rt::typedPathMessage(kirjoitettu);
}

QString fe_AutoVarmuusKansio(const QString& tallennettu) {
    // Read from its text alone: on the way to the backup the folder copy keeps its own rule
    // of links.
    eiPaljastaNimea(tallennettu);
    return rt::wholeTypedPath(tallennettu, EuroBasYht2::fe_apppath());
}

QString fe_AutoVarmuusKielto(const QString& tallennettu, const QString& yritys) {
    try {
        const QString kansio = fe_AutoVarmuusKansio(tallennettu);
        return kansio.isEmpty() ? QString() : fe_Kielto(kansio, yritys);
    } catch (const korvio::RuntimeError& e) {
        return e.description;
    }
}

QString fe_Kielto(const QString& kohde, const QString& lahde) {
    const QString t = todellinen(kohde);
    const QString juuri = EuroBasYht2::fe_apppath();
    const bool yksi = !lahde.isEmpty() && QDir::cleanPath(lahde) != QDir::cleanPath(juuri);
    if (yksi && sisalla(t, todellinen(lahde))) return yrityksessa(kohde, QDir::cleanPath(lahde), true);
    // Elsewhere in the data root the backup is made (the company list and the backup of every
    // company leave it out), but never inside a company folder.
    const QString todellinenJuuri = todellinen(juuri);
    if (const QString yritys = yrityksenKansio(t, todellinenJuuri); !yritys.isEmpty()) {
        const QString nimella =
            QDir::cleanPath(juuri) + QLatin1Char('/') + QFileInfo(yritys).fileName();
        return yrityksessa(kohde, nimella, !yksi || QFileInfo(nimella) == QFileInfo(lahde));
    }
    return {};
}

} // namespace Varmuuskohde
