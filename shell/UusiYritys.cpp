#include "shell/UusiYritys.h"

#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Rakennuskansio.h"
#include "platform/runtime/TextFile.h"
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

} // namespace Aloitus
