#include "shell/Varmuuskohde.h"

#include "foundation/EuroBasYht2.h"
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

} // namespace

QString fe_AutoVarmuusKansio(const QString& tallennettu) {
    // Read from its text alone: on the way to the backup the folder copy keeps its own rule
    // of links.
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
    if (!lahde.isEmpty() && QDir::cleanPath(lahde) != QDir::cleanPath(juuri) && sisalla(t, todellinen(lahde)))
        return QStringLiteral(
                   "Varmuuskopiota ei voi tehdä kansioon %1: se on kopioitavan yrityksen kansiossa %2. "
                   "Jokainen varmuuskopio kopioisi silloin mukanaan myös aiemmat varmuuskopiot, ja "
                   "yrityksen kansio kasvaisi joka kerta. Valitse kansio yrityksen ja tietokansion "
                   "ulkopuolelta, esim. ~/varmuus tai muistitikulta.")
            .arg(kohde, QDir::cleanPath(lahde));
    if (sisalla(t, todellinen(juuri)))
        return QStringLiteral(
                   "Varmuuskopiota ei voi tehdä kansioon %1: se on tietokansiossa %2, jossa ovat "
                   "yritysten kansiot. Varmuuskopio näkyisi yritysluettelossa ja kopioituisi "
                   "muiden varmuuskopioiden mukana. Valitse kansio tietokansion ulkopuolelta, esim. "
                   "~/varmuus tai muistitikulta.")
            .arg(kohde, QDir::cleanPath(juuri));
    return {};
}

} // namespace Varmuuskohde
