#include "registers/Kortistot.h"

#include "platform/db/Database.h"
#include "registers/KoAstuoteSanat.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/KoTiedosto.h"
#include "registers/TyovaihePikakortisto.h"
#include "shell/KoAstuote.h"
#include "shell/Tyovaihe.h"

namespace Kortistot {

void asenna() {
    Tyovaihe::Kaynnistimet& k = Tyovaihe::kaynnistimet();
    k.asetaSanat = [] { KoAstuote::AsetaSanat(); };
    // The guide flag is the keep flag: a guide step may hand over its own recordset.
    k.otaKortistoKayttoon = [](bool velho) { KoTiedosto::OtaKortistoKayttoon(velho); };
    k.jatkaPerustamista = [] { KoTiedosto::JatkaSeuraavaanVaiheeseen(); };
    k.pikakortistoTasta = [] { Tyovaihe::KaynnistaPikakortistoTasta(); };
    k.pikakortistoValitusta = [] { Tyovaihe::KaynnistaPikakortistoValitusta(); };
    // A newly created company database opens straight into the register of the kind.
    KoAstuote::kortistonAvaus() = [](db::Database& kanta) {
        if (KoGlobaalit::gKortistoTaulu.isEmpty() || !kanta.hasTable(KoGlobaalit::gKortistoTaulu)) return;
        KoGlobaalit::gKortistoRs = kanta.OpenRecordset(KoGlobaalit::gKortistoTaulu, db::dbOpenDynaset);
    };
    KoRajaus::liitokset().tiedostoAvaa = [] { KoTiedosto::TiedostoAvaa(); };
}

} // namespace Kortistot
