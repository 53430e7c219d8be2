// ALV: the company's VAT accounts file perusalv.oma, its seeding from perus.oma and the
// main window's data control over it.
#include "orders/calc/ALV.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/runtime/RuntimeError.h"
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

// Several workstations may open a fresh company at the same moment: the table is made and
// seeded in one immediate transaction that looks for it and its rows first, so that it is
// made once and seeded once.
void alustaTaulu(db::Database& alv) {
    const QString perus = gFirmanPolku + QStringLiteral("perus.oma");
    // The usual opening finds the table with its rows (or nothing to seed it from) under a
    // read lock, without waiting for the write lock that making or seeding it takes.
    bool valmis = false;
    alv.readTransaction([&] {
        valmis = alv.hasTable(QStringLiteral("AlvTilit")) &&
                 (alv.getTableDefs()[QStringLiteral("AlvTilit")].RecordCount() > 0 ||
                  !EuroBasYht2::fe_OnkoTiedosto(perus));
    });
    if (valmis) return;
    alv.immediateTransaction([&] {
        if (!alv.hasTable(QStringLiteral("AlvTilit")))
            alv.Execute(QStringLiteral("CREATE TABLE [AlvTilit] (Prosentti DOUBLE,Oletustili TEXT(255))"));
        db::Recordset rs = alv.OpenRecordset(QStringLiteral("AlvTilit"), db::dbOpenDynaset);
        // An existing table is the user's: it is never seeded again.
        if (!(rs.Bof() && rs.Eof()) || !EuroBasYht2::fe_OnkoTiedosto(perus)) {
            rs.Close();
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
        rs.Close();
    });
}

} // namespace

void alv_AlustaPerusAlv() {
    EuroBasYht2::suojattu(6601, QStringLiteral("alv"), QStringLiteral("alv_AlustaPerusAlv"), [] {
        const QString polku = perusAlv();
        // The file may be held by another workstation longer than the database waits (it is
        // making the table, or the user's VAT settings are being saved there): the user is
        // told and chooses to try again, rather than the company opening without the table.
        db::Database alv;
        for (;;) {
            try {
                // Made whole when missing, or given its table when a failure left it empty.
                if (!alv)
                    alv = EuroBasYht2::fe_AvaaTaiLuoKokonaisena(polku, QStringLiteral("AlvTilit"), [](db::Database& uusi) {
                        uusi.Execute(QStringLiteral("CREATE TABLE [AlvTilit] (Prosentti DOUBLE,Oletustili TEXT(255))"));
                    });
                alustaTaulu(alv);
                break;
            } catch (const korvio::RuntimeError& e) {
                if (e.number != korvio::err::LockedByAnotherUser ||
                    forms::MsgBox(QStringLiteral("Arvonlisäverotilien tiedosto ") + polku +
                                      QStringLiteral(" on toisen työaseman käytössä. Yritetäänkö uudelleen?"),
                                  forms::vbRetryCancel + forms::vbExclamation) != forms::vbRetry)
                    throw;
            }
        }
        alv.Close();
        forms::DoEvents();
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
