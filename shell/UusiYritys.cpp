#include "shell/UusiYritys.h"

#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Rakennuskansio.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"
#include "shell/KoAstuote.h"
#include "shell/frmYritykset.h"

#include <QDir>
#include <QFileInfo>

namespace Aloitus {

bool LuoYrityksenKansio(const QString& nimi, const QString& kansio) {
    const QFileInfo fi(QDir::cleanPath(kansio));
    EuroBasYhteinen::Rakennuskansio tyo(fi.path(), fi.fileName(), EuroBasYhteinen::kUusiYritysTyo);
    const QString sisalla = tyo.polku() + QLatin1Char('/');
    try {
        // A template that cannot be copied is told by the copy and left out, as it always was.
        if (const auto& kopioi = yritysluettelonIkkunat().kopioiLomakesovitukset) kopioi(gDataKansio, sisalla);
        // The settings name the templates where the company will be, not where it is built.
        rt::writeLines(sisalla + QStringLiteral("perus.oma"),
                       LsPerustiedot::oletusPerustiedot(nimi, tyo.kohde() + QLatin1Char('/')));
        KoAstuote::LuoTietokanta(sisalla + fi.fileName() + QStringLiteral(".kvx"));
    } catch (const korvio::RuntimeError& e) {
        throw tyo.kohteenVirhe(e);
    }
    return tyo.paikalleen();
}

bool fe_YrityskansionMerkitKelpaavat(const QString& nimi) {
    const QString teksti = nimi.trimmed();
    if (teksti.isEmpty()) return false;
    for (const QChar c : teksti) {
        const bool sallittu = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                              (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                              (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!sallittu) return false;
    }
    return true;
}

QString fe_YrityskansionKielto(const QString& nimi, const QString& dataKansio) {
    // A path would make the company somewhere else, or nowhere the list looks.
    if (const rt::TypedName laji = rt::typedNameKind(nimi); laji != rt::TypedName::Empty && laji != rt::TypedName::Bare)
        return QStringLiteral("Anna hakemistolle pelkkä nimi ilman polkua (a-z, A-Z, 0-9). Yrityksen "
                              "hakemisto tehdään aina tietokansioon %1, joten merkit ~ ja / eivät käy "
                              "sen nimeen.")
            .arg(dataKansio);
    if (!nimi.trimmed().isEmpty() && !fe_YrityskansionMerkitKelpaavat(nimi))
        return QStringLiteral("Anna hakemistonnimi sallituin merkein (a-z, A-Z, 0-9)");
    return {};
}

} // namespace Aloitus
