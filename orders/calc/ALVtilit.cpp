// ALV: the company's VAT accounts file perusalv.oma, its seeding from perus.oma and the
// main window's data control over it.
#include "orders/calc/ALV.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "shell/Kaynnistys.h"
#include "shell/frmMDI.h"

namespace ALV {
namespace {

QString perusAlv() {
    return gFirmanPolku + QStringLiteral("perusalv.oma");
}

void lisaa(db::Recordset& rs, double kanta, const QString& tili) {
    rs.AddNew();
    rs[QStringLiteral("Prosentti")] = kanta;
    rs[QStringLiteral("Oletustili")] = tili;
    rs.Update();
}

} // namespace

void alv_AlustaPerusAlv() {
    EuroBasYht2::suojattu(6601, QStringLiteral("alv"), QStringLiteral("alv_AlustaPerusAlv"), [] {
        const QString polku = perusAlv();
        db::Database alv =
            EuroBasYht2::fe_OnkoTiedosto(polku)
                ? db::OpenDatabase(polku)
                : db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        if (!EuroBasYht2::fe_OnkoTaulu(polku, QStringLiteral("AlvTilit")))
            alv.Execute(QStringLiteral("CREATE TABLE [AlvTilit] (Prosentti DOUBLE,Oletustili TEXT(255))"));
        alv.Close();
        forms::DoEvents();

        alv = db::OpenDatabase(polku);
        db::Recordset rs = alv.OpenRecordset(QStringLiteral("AlvTilit"), db::dbOpenDynaset);
        // An existing table is the user's: it is never seeded again.
        if (!(rs.Bof() && rs.Eof())) {
            alv.Close();
            return;
        }
        const QString perus = gFirmanPolku + QStringLiteral("perus.oma");
        if (!EuroBasYht2::fe_OnkoTiedosto(perus)) {
            alv.Close();
            return;
        }
        bool nollarivi = false;
        for (int n = 1; n <= 7; ++n) {
            const double kanta = EuroBasYht2::fe_yleisval(
                EuroBasYht2::fe_IniLue(perus, {}, QStringLiteral("KANTA") + QString::number(n)));
            const QString tili =
                EuroBasYht2::fe_IniLue(perus, {}, QStringLiteral("OLETUSTILI") + QString::number(n));
            if (kanta != 0)
                lisaa(rs, kanta, tili);
            else if (!tili.trimmed().isEmpty() && !nollarivi)
                lisaa(rs, 0, tili);
            if (kanta == 0 && !tili.isEmpty()) nollarivi = true;
        }
        if (!nollarivi) lisaa(rs, 0, EuroBasYht2::fe_IniLue(perus, {}, QStringLiteral("OLETUSTILI0")));
        alv.Close();
    });
}

void sidoPaaikkunanAlv() {
    frmMDI* paa = forms::loadedInstance<frmMDI>();
    if (!paa) return;
    paa->datALV.setDatabaseName(perusAlv());
    paa->datALV.setRecordSource(QStringLiteral("AlvTilit"));
    paa->datALV.Refresh();
    forms::DataRecordset rs = paa->datALV.Recordset();
    if (rs && !(rs.Bof() && rs.Eof())) rs.MoveLast();
}

void asenna() {
    Aloitus::liitokset().alustaPerusAlv = [] { alv_AlustaPerusAlv(); };
}

} // namespace ALV
