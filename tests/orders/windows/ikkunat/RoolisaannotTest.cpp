// What each user role sees of the order windows: the role table of the window load over
// the whole menu tree, the role's restrictions kept when a load step fails, and the price
// columns kept hidden from a role by the column commands without the role's hiding ever
// reaching the company's shared column file.
#include "orders/calc/SyottoGridit.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "platform/runtime/TextFile.h"
#include "shell/Salasanat.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

using namespace Globaalit;
using Aloitus::Rooli;

namespace {

// Sets the user role, and where a test needs them its ticked options, before an order window
// opens, because the restrictions are applied while the window loads. The tests then read the
// visible and enabled state of single controls and grid columns. The base fixture supplies the
// windows, the input driver and the list of reported errors. Where a test goes through several
// roles, it unloads the main window before it sets the next one.
class RoolisaannotTest : public tilausikkunatesti::Yritys {
  protected:
    // The base set-up runs first. The hook has to be in place before a test opens a window, since
    // the captions it sets are what tell a seller statistic from other statistics.
    void SetUp() override {
        Yritys::SetUp();
        // The statistics set-up gives the arrays their captions; two speak of sellers.
        Tilausikkunayhteiset::tilastovalikonAlustus() = [](forms::Form& w) {
            // ASSERT_NE returns only from this inner lambda, so one missing menu is reported and
            // the remaining captions are still set.
            auto asetaTilasto = [&w](const char* taulukko, int i, const QString& otsikko) {
                auto* m = static_cast<forms::Menu*>(w.findControl(taulukko, i));
                ASSERT_NE(m, nullptr) << taulukko;
                m->setCaption(otsikko);
            };
            asetaTilasto("mnuMyyntitilasto", 0, "Myynti myyjittäin");
            asetaTilasto("mnuKatetilasto", 0, "Kate myyjittäin");
            // The counter-example: this caption speaks of suppliers, so the item has to stay
            // visible when a role hides seller statistics.
            asetaTilasto("mnuOstotilasto", 0, "Ostot toimittajittain");
        };
    }
    // The hook is reached through a function that returns a reference and so outlives the fixture;
    // without clearing it, later tests would run with these captions.
    void TearDown() override {
        Tilausikkunayhteiset::tilastovalikonAlustus() = {};
        Yritys::TearDown();
    }

    // Only the ticked options are written, each with the value 1. An option that is not named is
    // left out rather than stored as 0.
    static void optiot(const QStringList& tikatut) {
        QList<foundation::FormStateEntry> rivit;
        for (const QString& n : tikatut)
            rivit.append({n, QStringLiteral("1")});
        Aloitus::se_TallennaNakyma(rivit);
    }

    // A control by "name" or "name(index)".
    static forms::Control* ohjain(forms::Form& w, const QString& nimi) {
        // For "mnuMyyntitilasto(0)" the parenthesis is at 16: the first 16 characters are the
        // name, and "0)" without its last character gives index 0. A name without a parenthesis is
        // looked up as it is. An index that is not a number would become 0 without any error.
        const qsizetype sulku = nimi.indexOf('(');
        if (sulku < 0) return w.findControl(nimi);
        return w.findControl(nimi.left(sulku), nimi.mid(sulku + 1).chopped(1).toInt());
    }

    // The price-column captions of the sales row grid that a warehouse worker must not see,
    // and one column it sees.
    static bool hintasarake(const QString& otsikko) {
        // The match is case-sensitive and finds the text anywhere in the caption. The leading
        // space in " e" and " %" keeps an e inside a word from counting: "Tilattu kpl" and
        // "Tuotenumero" match nothing and are not price columns.
        for (const char* osa : {" e", " %", "hinta", "summa", "Pros", "Val", "Eur"})
            if (otsikko.contains(QLatin1String(osa))) return true;
        return false;
    }
};

TEST_F(RoolisaannotTest, EveryRuleOfTheRoleTableInBothWindows) {
    // One opening of a window: the role and options to set, then the controls that must be hidden,
    // visible or enabled. Names may carry an index, as ohjain reads them.
    struct Tapaus {
        const char* kuvaus;
        bool osto;
        Rooli rooli;
        QStringList optiot;
        QStringList piilossa;
        QStringList nakyvissa;
        QStringList kaytossa;
    };
    // Cases work in contrast. With its options the warehouse role gains mnu2tilasto and loses
    // mnuMaarita and mnuSiirtotiedosto; without them it is the other way round. A seller loses
    // mnuMyyntitilasto(0) only in the cases that tick the option for seller statistics.
    const Tapaus tapaukset[] = {
        {"warehouse: no totals, no statistics",
         false,
         Rooli::Varastotyontekija,
         {},
         {"pnlSummat", "mnu2tilasto", "mnuTilasto"},
         {"mnuMaarita", "mnuSiirtotiedosto"},
         {}},
        {"warehouse with its options",
         false,
         Rooli::Varastotyontekija,
         {"chkVarastoMyTuotAsi", "chkVarastoPiilotaLahetteetLaskutukseen", "chkVarastoPiilotaMaarita"},
         {"mnuSiirtotiedosto", "mnuMaarita"},
         {"mnu2tilasto"},
         {}},
        {"seller hiding seller statistics: submenu items reached, role menus kept hidden",
         false,
         Rooli::Myyja,
         {"chkMyyjaPiilotaMyyjatilastot"},
         {"mnuMyyntitilasto(0)", "mnuKatetilasto(0)", "mnuVarastonArvo", "mnuTyovaiheOsto", "mnu2tilasto"},
         {"mnuOstotilasto(0)", "mnuTilasto", "pnlSummat", "mnuSQLkyselytilasto", "mnuMaarita"},
         {}},
        {"seller with every hiding option",
         false,
         Rooli::Myyja,
         {"chkMyyjaPiilotaKokoTilasto", "chkMyyjaPiilotaSQLluonti", "chkMyyjaPiilotaMaarita",
          "chkMyyjaPiilotaLahetteetLaskutukseen"},
         {"mnuTilasto", "mnuSQLkyselytilasto", "mnuMaarita", "mnuSiirtotiedosto"},
         {"mnuMyyntitilasto(0)"},
         {}},
        {"viewer hiding seller statistics",
         false,
         Rooli::Katsoja,
         {"chkKatsojaPiilotaMyyjatilastot"},
         {"mnuMyyntitilasto(0)", "mnuTulostaMyyntitilaus", "mnuTulostaOmalomake",
          "mnuVarastotilanneIlmanOstohintoja", "mnuVarastotilanneluettelo", "mnuVarastonArvo",
          "mnuTulostaTarrat", "mnuTulostaEraajona", "mnu2tilasto"},
         {"mnuTilasto", "mnuOstotilasto(0)", "pnlSummat"},
         {"txtAsno", "grdLaskOs", "grdTuoterivit"}},
        {"viewer with every hiding option",
         false,
         Rooli::Katsoja,
         {"chkKatsojaPiilotaKokoTilasto", "chkKatsojaPiilotaSQLluonti", "chkKatsojaPiilotaMaarita",
          "chkKatsojaPiilotaLahetteetLaskutukseen"},
         {"mnuTilasto", "mnuSQLkyselytilasto", "mnuMaarita", "mnuSiirtotiedosto"},
         {},
         {}},
        {"purchase: main user sees everything",
         true,
         Rooli::Paakayttaja,
         {},
         {"mnu2tilasto", "mnuJarjestaTuoterivit"},
         {"pnlSummat", "pnlRahti", "cmdHinnoitaRiveittain", "mnuTilasto"},
         {}},
        {"purchase: seller hiding seller statistics",
         true,
         Rooli::Myyja,
         {"chkMyyjaPiilotaMyyjatilastot"},
         {"pnlSummat", "pnlRahti", "cmdHinnoitaRiveittain", "mnuMyyntitilasto(0)", "mnuJarjestaTuoterivit",
          "mnu2tilasto", "mnuTilasto"},
         {"mnuOstotilasto(0)", "mnuMaarita"},
         {}},
        {"purchase: warehouse with its options",
         true,
         Rooli::Varastotyontekija,
         {"chkVarastoMyTuotAsi", "chkVarastoPiilotaMaarita"},
         {"pnlSummat", "mnuMaarita"},
         {"mnu2tilasto"},
         {}},
        {"purchase: viewer",
         true,
         Rooli::Katsoja,
         {"chkKatsojaPiilotaKokoTilasto", "chkKatsojaPiilotaMyyjatilastot", "chkKatsojaPiilotaSQLluonti"},
         {"mnuTulosta", "mnuTulostaEraAjona", "mnuTilasto", "mnu2tilasto", "mnuKatetilasto(0)",
          "mnuSQLkyselytilasto"},
         {"pnlSummat", "pnlRahti"},
         {}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        // Options and role come before the window is opened; setting them afterwards would leave
        // the load working with the previous case's values.
        optiot(t.optiot);
        Aloitus::asetaRooli(t.rooli);
        // The two functions return different window types, so both are cast to the common base
        // that the conditional expression and the lookup by name need.
        forms::Form& w = t.osto ? static_cast<forms::Form&>(osto()) : static_cast<forms::Form&>(myynti());
        for (const QString& n : t.piilossa) {
            forms::Control* c = ohjain(w, n);
            // A control that cannot be found ends the whole test, so a renamed control is never
            // taken for a hidden one.
            ASSERT_NE(c, nullptr) << n.toStdString();
            EXPECT_FALSE(c->Visible()) << n.toStdString();
        }
        for (const QString& n : t.nakyvissa) {
            forms::Control* c = ohjain(w, n);
            ASSERT_NE(c, nullptr) << n.toStdString();
            EXPECT_TRUE(c->Visible()) << n.toStdString();
        }
        for (const QString& n : t.kaytossa) {
            forms::Control* c = ohjain(w, n);
            ASSERT_NE(c, nullptr) << n.toStdString();
            EXPECT_TRUE(c->Enabled()) << n.toStdString();
        }
        // Closes the stage so that the next case opens its window under its own role.
        forms::loadedInstance<frmMDI>()->Unload();
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(RoolisaannotTest, AFailedLoadStepStillLeavesTheWindowRestricted) {
    // A customer table without the memo field that the load names its memo captions after.
    {
        // The inner block ends the life of this database object before the window loads. The table
        // is created again with two fields, so the load meets a missing field and not a missing
        // table.
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.Execute("DROP TABLE Asiakkaat");
        kanta.Execute("CREATE TABLE Asiakkaat (Numero TEXT(255), Nimi TEXT(255))");
    }
    Aloitus::asetaRooli(Rooli::Varastotyontekija);
    frmMyyntitilaus& w = myynti();
    // Proves that the load step really failed. Without this check the test would also pass on an
    // undisturbed load and show nothing about failures.
    bool latausRaportoitu = false;
    for (const QString& r : raportit)
        latausRaportoitu = latausRaportoitu || r.contains("Form_Load");
    EXPECT_TRUE(latausRaportoitu) << raportit.join("\n").toStdString();
    EXPECT_FALSE(w.pnlSummat.Visible());
    EXPECT_FALSE(w.mnu2tilasto.Visible());
    // Counts the price columns found, so that the loop cannot pass merely because no caption
    // matched.
    int hintoja = 0;
    for (int i = 0; i < w.grdTuoterivit.ColumnCount(); ++i) {
        const forms::GridColumn& c = w.grdTuoterivit.Columns(i);
        if (!hintasarake(c.Caption())) continue;
        ++hintoja;
        EXPECT_FALSE(c.Visible()) << c.Caption().toStdString();
    }
    EXPECT_GT(hintoja, 0);
}

TEST_F(RoolisaannotTest, ColumnCommandsKeepPricesFromAWarehouseWorkerAndTheSharedFileFree) {
    struct Tapaus {
        const char* kuvaus;
        // A pointer to member, because each pass opens its own window; the menu is picked from
        // that window with w.*t.valikko.
        forms::Menu frmMyyntitilaus::*valikko;
    };
    for (const Tapaus& t : {Tapaus{"all columns", &frmMyyntitilaus::mnuMaaritaKaikkiSaratNakyy},
                            Tapaus{"delivery-note columns", &frmMyyntitilaus::mnuMaaritaLaheteSaratNakyy}}) {
        SCOPED_TRACE(t.kuvaus);
        // Removes the column layout left by the previous pass, so that each command is judged by
        // what it stores itself.
        QFile::remove(gFirmanPolku + "saramyti.oma");
        Aloitus::asetaRooli(Rooli::Varastotyontekija);
        frmMyyntitilaus& w = myynti();
        // The command is given while the warehouse role is in force, and it must not bring the
        // price columns back into view.
        h->pick(w.*t.valikko);
        int hintoja = 0;
        for (int i = 0; i < w.grdTuoterivit.ColumnCount(); ++i) {
            const forms::GridColumn& c = w.grdTuoterivit.Columns(i);
            if (!hintasarake(c.Caption())) continue;
            ++hintoja;
            EXPECT_FALSE(c.Visible()) << c.Caption().toStdString();
        }
        ASSERT_GT(hintoja, 0);
        // Columns that are not prices must stay visible; otherwise a command that hid the whole
        // grid would pass.
        EXPECT_TRUE(w.grdTuoterivit.Columns(0).Visible());  // Tuotenumero
        EXPECT_TRUE(w.grdTuoterivit.Columns(17).Visible()); // Tilattu kpl
        // A later save of the layout while the prices are hidden (a column resized) does
        // not hide them for the company either.
        Syotto::TallennaSaraleveydetMyTi();
        forms::loadedInstance<frmMDI>()->Unload();

        // The main user finds the price columns in the layout the command stored.
        Aloitus::asetaRooli(Rooli::Paakayttaja);
        frmMyyntitilaus& p = myynti();
        // Column 17 was visible to the warehouse worker too, so it shows that the stored layout
        // keeps the ordinary columns as well.
        for (int i : {5, 6, 17})
            EXPECT_TRUE(p.grdTuoterivit.Columns(i).Visible())
                << p.grdTuoterivit.Columns(i).Caption().toStdString();
        forms::loadedInstance<frmMDI>()->Unload();
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
