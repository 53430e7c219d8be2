// Role rules: the stages and menus each role reaches, in the main window and in the other
// windows alike, the viewer lock, price columns and the dispatch button.
#include "shell/Aloitus.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
#include "tests/shell/ShellFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/forms/Menu.h"

#include <set>

using namespace Aloitus;

namespace {

// The menus that role rules touch, as the main window and the order windows carry them.
class Ikkuna : public forms::Form {
  public:
    explicit Ikkuna(const QString& nimi = QStringLiteral("frmTesti")) : Form(nimi) {}
    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};
    forms::Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    forms::Menu mnuTyovaiheAsiakaskortisto{&mnuTyovaihe, "mnuTyovaiheAsiakaskortisto", "&Asiakaskortisto"};
    forms::Menu mnuTyovaiheTuotekortisto{&mnuTyovaihe, "mnuTyovaiheTuotekortisto", "&Tuotekortisto"};
    forms::Menu mnuTyovaiheToimittajakortisto{&mnuTyovaihe, "mnuTyovaiheToimittajakortisto", "To&imittajakortisto"};
    forms::Menu mnuTyovaiheMyynti{&mnuTyovaihe, "mnuTyovaiheMyynti", "&Myynti"};
    forms::Menu mnuTyovaiheOsto{&mnuTyovaihe, "mnuTyovaiheOsto", "&Osto"};
    forms::Menu mnuTyovaihePikakortisto{&mnuTyovaihe, "mnuTyovaihePikakortisto", "&Pikakortisto"};
    forms::Menu mnuPikakortistoTasta{&mnuTyovaihePikakortisto, "mnuPikakortistoTasta", "&Tästä tietokannasta..."};
    forms::Menu mnuPikakortistoValitusta{&mnuTyovaihePikakortisto, "mnuPikakortistoValitusta", "&Valitusta..."};
    forms::Menu mnuTilasto{this, "mnuTilasto", "Tilas&to"};
    forms::Menu mnuVarastonArvo{&mnuTilasto, "mnuVarastonArvo", "Varaston arvo"};
    forms::Menu mnuMuokkaa{this, "mnuMuokkaa", "&Muokkaa"};
    forms::Menu mnuPoistaNollahintaisetRivit{&mnuMuokkaa, "mnuPoistaNollahintaisetRivit", "Poista"};
    forms::Menu mnuTuoterivitLeikepoydalle{&mnuMuokkaa, "mnuTuoterivitLeikepoydalle", "Leikepöydälle"};
    forms::Menu mnuOhje{this, "mnuOhje", "&Ohje"};
    forms::TextBox txtAsno{this, "txtAsno"};
    forms::ComboBox cboMaksuehto{this, "cboMaksuehto"};
    forms::CommandButton cmdTagiTuoteriviksi{this, "cmdTagiTuoteriviksi"};
    forms::TDBGrid grdRivit{this, "grdRivit"};
    forms::DBGrid grdVanhat{this, "grdVanhat"};
};

// Stage codes whose item the user can choose in the window.
QStringList tavoitettavat(Ikkuna& w) {
    QStringList tulos;
    for (forms::Menu* m : {&w.mnuTyovaiheAsiakaskortisto, &w.mnuTyovaiheTuotekortisto, &w.mnuTyovaiheToimittajakortisto,
                           &w.mnuTyovaiheMyynti, &w.mnuTyovaiheOsto, &w.mnuPikakortistoTasta})
        if (m->isAvailable())
            tulos << tyovaiheValikosta(m->Name());
    return tulos;
}

QStringList nakyvat(Ikkuna& w) {
    QStringList tulos;
    for (forms::Menu* m : {&w.mnuTilasto, &w.mnuVarastonArvo, &w.mnuPoistaNollahintaisetRivit,
                           &w.mnuTuoterivitLeikepoydalle, &w.mnuOhje})
        if (m->isAvailable())
            tulos << m->Name();
    return tulos;
}

class Roolit : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ui = &forms::installHeadless();
    }
    void TearDown() override {
        EXPECT_TRUE(ui->failures().isEmpty()) << ui->failures().join('\n').toStdString();
        EXPECT_TRUE(ui->pendingExpectations().isEmpty());
        EXPECT_TRUE(reports.isEmpty());
        ShellTest::TearDown();
    }
    void myyjanOptio(bool paalla) {
        se_TallennaNakyma({{QStringLiteral("chkMyyjaNaytaJokainenTyovaihe"), paalla ? "1" : "0"},
                           {QStringLiteral("chkMyyjaLahetyskyvyton"), "1"}});
    }
    forms::HeadlessBackend* ui = nullptr;
};

struct Roolitapaus {
    Rooli rooli;
    bool optio;  // the seller's "show every stage"
    QStringList vaiheet;
    QStringList valikot;  // of mnuTilasto, mnuVarastonArvo, mnuPoistaNollahintaisetRivit,
                          // mnuTuoterivitLeikepoydalle, mnuOhje: those usable in an order window
};

const QStringList kKaikki{"ak", "tk", "mk", "my", "os", "pk"};
const QStringList kKaikkiValikot{"mnuTilasto", "mnuVarastonArvo", "mnuPoistaNollahintaisetRivit",
                                 "mnuTuoterivitLeikepoydalle", "mnuOhje"};
const Roolitapaus kRoolit[] = {
    {Rooli::Paakayttaja, false, kKaikki, kKaikkiValikot},
    {Rooli::Myyja, false, {"my"}, {"mnuPoistaNollahintaisetRivit", "mnuTuoterivitLeikepoydalle", "mnuOhje"}},
    {Rooli::Myyja, true, kKaikki, {"mnuPoistaNollahintaisetRivit", "mnuTuoterivitLeikepoydalle", "mnuOhje"}},
    {Rooli::Varastotyontekija, false, {"my", "os"}, {"mnuOhje"}},
    {Rooli::Katsoja, false, {"my", "os"}, {"mnuTilasto", "mnuVarastonArvo", "mnuOhje"}},
};

TEST_F(Roolit, EachRoleReachesExactlyItsStagesAndMenus) {
    for (const Roolitapaus& t : kRoolit) {
        SCOPED_TRACE(QStringLiteral("rooli %1 optio %2").arg(int(t.rooli)).arg(t.optio).toStdString());
        asetaRooli(t.rooli);
        myyjanOptio(t.optio);
        gTyovaihe.clear();

        EXPECT_EQ(sallitutTyovaiheet(t.rooli, t.optio), t.vaiheet);
        for (const QString& v : kKaikki) {
            EXPECT_EQ(SaakoAvataTyovaiheen(v), t.vaiheet.contains(v)) << v.toStdString();
            if (!t.vaiheet.contains(v))
                ui->expectMsgBox(QStringLiteral("Tämä työvaihe ei ole käytettävissä tällä salasanalla."));
            EXPECT_EQ(VarmistaTyovaihe(v), t.vaiheet.contains(v));
        }

        // An order window, set up by the load-time rules.
        Ikkuna tilaus(QStringLiteral("frmMyyntitilaus"));
        AsetaConnect(tilaus);
        EXPECT_EQ(tavoitettavat(tilaus), t.vaiheet);
        EXPECT_EQ(nakyvat(tilaus), t.valikot);

        // The main window's own menu offers the same stages.
        Ikkuna paa(QStringLiteral("frmMDI"));
        AsetaPaaikkunanValikot(paa);
        EXPECT_EQ(tavoitettavat(paa), t.vaiheet);
        EXPECT_TRUE(paa.mnuTiedostoLopeta.isAvailable());
        EXPECT_TRUE(paa.mnuOhje.isAvailable());
    }
    for (const QString& outo : {QString(), QStringLiteral("xx"), QStringLiteral("MY"), QStringLiteral("ol")})
        EXPECT_FALSE(mayOpenStage(Rooli::Paakayttaja, outo, true)) << outo.toStdString();
}

TEST_F(Roolit, RunningStageMarkedInItsMenu) {
    struct {
        const char* vaihe;
        const char* valikko;  // "" none
    } tapaukset[] = {{"my", "mnuTyovaiheMyynti"}, {"os", "mnuTyovaiheOsto"}, {"ak", "mnuTyovaiheAsiakaskortisto"},
                     {"tk", "mnuTyovaiheTuotekortisto"}, {"mk", "mnuTyovaiheToimittajakortisto"}, {"pk", ""}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.vaihe);
        gTyovaihe = QString::fromLatin1(t.vaihe);
        Ikkuna w;
        PiilotaTurhaTyovaiheMenu(w);
        for (forms::Menu* m : w.mnuTyovaihe.items()) {
            const bool merkitty = m->Name() == QLatin1String(t.valikko);
            EXPECT_EQ(m->Checked(), merkitty) << m->Name().toStdString();
            EXPECT_EQ(m->Enabled(), !merkitty) << m->Name().toStdString();
        }
    }
}

TEST_F(Roolit, ViewerLockKeepsReadingAndBlocksChanges) {
    asetaRooli(Rooli::Katsoja);
    Ikkuna w(QStringLiteral("frmMyyntitilaus"));
    LukitseKatselutilaan(w);
    EXPECT_FALSE(w.txtAsno.Enabled());
    EXPECT_TRUE(w.cboMaksuehto.Enabled());
    EXPECT_FALSE(w.cmdTagiTuoteriviksi.Enabled());
    EXPECT_FALSE(w.cmdTagiTuoteriviksi.Visible());
    EXPECT_TRUE(w.grdRivit.Enabled());
    EXPECT_FALSE(w.grdRivit.AllowAddNew() || w.grdRivit.AllowUpdate() || w.grdRivit.AllowDelete());
    EXPECT_FALSE(w.grdVanhat.Enabled());
    EXPECT_TRUE(w.mnuTiedostoLopeta.Enabled());
    EXPECT_FALSE(w.mnuMuokkaa.Enabled());

    for (const char* vapaa : {"frmYritykset", "frmTietoja", "frmSQLkysymys", "frmSQLtilasto", "frmVanhatMyTi"}) {
        Ikkuna v{QString::fromLatin1(vapaa)};
        LukitseKatselutilaan(v);
        EXPECT_TRUE(v.txtAsno.Enabled()) << vapaa;
    }
    asetaRooli(Rooli::Myyja);
    Ikkuna m(QStringLiteral("frmMyyntitilaus"));
    LukitseKatselutilaan(m);
    EXPECT_TRUE(m.txtAsno.Enabled());
}

TEST_F(Roolit, PriceColumnsByRole) {
    struct {
        const char* otsikko;
        bool varasto, myyja;  // hidden from
    } tapaukset[] = {
        {"Myyntihinta", true, false},   {"Keskihinta", true, true}, {"Hinta", false, false},
        {"Rivin summa", true, false},   {"Ale %", true, false},     {"Määrä", false, false},
        {"Yhteensä e", true, false},    {"Alv Pros", true, false},  {"Valuutta", true, false},
        {"Eur", true, false},           {"Tuotenimi", false, false},
    };
    for (const auto& t : tapaukset) {
        const QString o = QString::fromUtf8(t.otsikko);
        EXPECT_EQ(piilotetaankoSarake(Rooli::Varastotyontekija, o), t.varasto) << t.otsikko;
        EXPECT_EQ(piilotetaankoSarake(Rooli::Myyja, o), t.myyja) << t.otsikko;
        EXPECT_FALSE(piilotetaankoSarake(Rooli::Paakayttaja, o));
        EXPECT_FALSE(piilotetaankoSarake(Rooli::Katsoja, o));
    }
    asetaRooli(Rooli::Varastotyontekija);
    Ikkuna w;
    w.grdRivit.setColumnCount(3);
    w.grdRivit.Columns(0).setCaption(QStringLiteral("Tuotenimi"));
    w.grdRivit.Columns(1).setCaption(QStringLiteral("Myyntihinta"));
    w.grdRivit.Columns(2).setCaption(QStringLiteral("Hinta"));
    PiilotaHintatiedotGridista(w);
    EXPECT_TRUE(w.grdRivit.Columns(0).Visible());
    EXPECT_FALSE(w.grdRivit.Columns(1).Visible());
    EXPECT_TRUE(w.grdRivit.Columns(2).Visible());

    // The product window: column i is field i; hidden fields by role, the rest shown.
    const QStringList kentat{"Tuotenumero", "Ostohinta", "Myyntihinta", "Keskihinta varastossa", "Varastossa kpl"};
    struct {
        Rooli rooli;
        QList<bool> nakyvat;
    } tuote[] = {
        {Rooli::Paakayttaja, {true, true, true, true, true}},
        {Rooli::Katsoja, {true, true, true, true, true}},
        {Rooli::Myyja, {true, false, true, false, true}},
        {Rooli::Varastotyontekija, {true, false, false, false, true}},
    };
    for (const auto& t : tuote) {
        asetaRooli(t.rooli);
        Ikkuna tw(QStringLiteral("frmTuote"));
        tw.grdRivit.setColumnCount(kentat.size());
        tw.grdRivit.Columns(0).setVisible(false);  // shown again: the role may see it
        PiilotaHintatiedotTuoteikkunasta(tw.grdRivit, kentat);
        QList<bool> nakyvat;
        for (int i = 0; i < kentat.size(); ++i)
            nakyvat << tw.grdRivit.Columns(i).Visible();
        EXPECT_EQ(nakyvat, t.nakyvat) << int(t.rooli);
    }
    EXPECT_TRUE(piilotettavatTuotekentat(Rooli::Paakayttaja).isEmpty());
    EXPECT_TRUE(piilotettavatTuotekentat(Rooli::Myyja).contains("Keskihinta varastossa"));
    EXPECT_FALSE(piilotettavatTuotekentat(Rooli::Myyja).contains("Myyntihinta"));
    EXPECT_TRUE(piilotettavatTuotekentat(Rooli::Varastotyontekija).contains("Myyntihinta"));
}

TEST_F(Roolit, DispatchButtonHiddenOnlyFromSellerWithOption) {
    myyjanOptio(false);  // also ticks chkMyyjaLahetyskyvyton
    for (Rooli r : {Rooli::Paakayttaja, Rooli::Varastotyontekija, Rooli::Myyja, Rooli::Katsoja}) {
        asetaRooli(r);
        EXPECT_EQ(TmvGlobaalit::SaakoNayttaaKirjaaLahetetyksiPainikkeen(), r != Rooli::Myyja);
    }
    se_TallennaNakyma({});
    EXPECT_TRUE(TmvGlobaalit::SaakoNayttaaKirjaaLahetetyksiPainikkeen());
}

TEST_F(Roolit, RoleFromFlags) {
    for (Rooli r : {Rooli::Paakayttaja, Rooli::Varastotyontekija, Rooli::Myyja, Rooli::Katsoja}) {
        asetaRooli(r);
        EXPECT_EQ(nykyinenRooli(), r);
    }
    // Nobody else: a warehouse worker.
    gPaakayttaja = gMyyja = gKatsoja = gVarastotyontekija = false;
    EXPECT_EQ(nykyinenRooli(), Rooli::Varastotyontekija);
}

} // namespace
