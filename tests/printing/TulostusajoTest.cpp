// The print commands of the real order windows: copies as jobs of their own, the layout of
// the document's own party, a missing layout, the save question, the click guard, the
// other-currency print put back on every way out, batch printing and the own layout.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/Toimitus.h"
#include "platform/db/Database.h"
#include "platform/print/Backend.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"
#include "printing/Eraajo.h"
#include "printing/Lomakesovitus.h"
#include "printing/Tulostus.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/Valuuttatulostus.h"
#include "printing/frmEraAjoRajaus.h"
#include "printing/frmTulostin.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "shell/Kaynnistys.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDate>
#include <QFile>

namespace {

// A printer whose driver fails once as a job ends: a failure in the middle of a print.
class KaatuvaTulostin : public print::RecordingBackend {
  public:
    using RecordingBackend::RecordingBackend;
    void endJob() override {
        if (kaatuu) {
            kaatuu = false;
            korvio::raise(korvio::err::PrinterError, QStringLiteral("Tulostin ei vastaa"));
        }
        RecordingBackend::endJob();
    }
    bool kaatuu = false;
};

class Laitteet : public print::DeviceProvider {
  public:
    std::shared_ptr<KaatuvaTulostin> laite = std::make_shared<KaatuvaTulostin>(600, QStringLiteral("Laser"));
    QList<print::PrinterInfo> printers() const override {
        return {print::PrinterInfo{laite->deviceName(), QStringLiteral("recording"), QString(), true}};
    }
    QString defaultPrinter() const override { return laite->deviceName(); }
    std::shared_ptr<print::Backend> open(const QString& nimi) override {
        return nimi == laite->deviceName() ? laite : nullptr;
    }
};

class Tulostusajo : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        laitteet = std::make_shared<Laitteet>();
        print::setDeviceProvider(laitteet);
        laser = laitteet->laite;
        dataRoot = scratch.path() + "/data/";
        kysyTulostin(false);
        Tulostus::asenna();
        lisaa("Tuotteet", {{"Tuotenumero", "R24"},
                           {"Nimike", "Ruuvi"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 10.0},
                           {"ALVkoodi", 25.5}});
        lisaa("Asiakkaat", {{"Numero", "1"}, {"Nimi", "Oy Yksi Ab"}});
        lisaa("Asiakkaat", {{"Numero", "2"}, {"Nimi", "Oy Kaksi Ab"}});
        // A layout of its own: the copy text, the price of each row and the payment term.
        sovitus("mytilaus.lom", QStringList{"OTSIKKO", "@LAVA"} + riveja());
        asetus("MYYNTITILAUSSOVITUS", gFirmanPolku + "mytilaus.lom");
    }
    void TearDown() override {
        Tilausikkunayhteiset::tulostusasetukset() = {};
        Valuuttatulostus::vaiheenTarkistus() = nullptr;
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        print::setDeviceProvider(nullptr);
        Yritys::TearDown();
    }

    void kysyTulostin(bool kysy) {
        rt::writeLines(dataRoot + "kysytulo.oma", {kysy ? "chkKysyTulostin = 1" : "chkKysyTulostin = 0"});
    }
    static void asetus(const QString& avain, const QString& arvo) {
        EuroBasYht2::se_IniKirjoita(gFirmanPolku + "perus.oma", QString(), avain, arvo);
    }
    // Room for every row and the totals on one page.
    static QStringList riveja() { return QStringList(10, "@TUOTERIVI"); }
    static QString sovitus(const QString& nimi, const QStringList& rivit) {
        rt::writeLines(gFirmanPolku + nimi, rivit);
        return gFirmanPolku + nimi;
    }
    void numero(forms::TextBox& laatikko, const QString& n) {
        laatikko.SetFocus();
        laatikko.setText(n);
        h->press(forms::vbKeyReturn);
    }
    // A sales order of customer 1 with two rows, typed as a user does.
    frmMyyntitilaus& tilaus() {
        frmMyyntitilaus& w = myynti();
        numero(w.txtAsno, "1");
        rivi(w.grdTuoterivit, "R24", "2");
        rivi(w.grdTuoterivit, "R24", "3");
        return w;
    }
    static std::vector<double> hinnat(forms::DataControl& dat) {
        std::vector<double> h;
        db::Recordset rs = dat.Recordset().Clone();
        if (rs.Bof() && rs.Eof()) return h;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            h.push_back(rs["a-hinta"].Value().toDouble());
        return h;
    }
    static QStringList tekstit(const print::Recording& job) {
        QStringList t;
        for (const print::Item* it : job.texts())
            t << it->text;
        return t;
    }
    static QByteArray tavut(const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool varmistustaulu() {
        db::Database d = db::OpenDatabase(gTempKansio + "myrividb.tmp");
        return d.hasTable("zzMyyntitilausrivit");
    }

    QString dataRoot;
    std::shared_ptr<Laitteet> laitteet;
    std::shared_ptr<KaatuvaTulostin> laser;
};

TEST_F(Tulostusajo, CopiesAreJobsOfTheirOwnAndYesSavesAndClearsTheWindow) {
    asetus("MYYNTITILAUKSIAKPL", "2");
    frmMyyntitilaus& w = tilaus();
    h->expectMsgBox("Tallennetaanko myyntitilaus?", forms::vbYes);
    h->click(w.cmdTulosta);
    ASSERT_EQ(laser->jobs().size(), 2u) << raportit.join(" / ").toStdString();
    EXPECT_TRUE(tekstit(laser->jobs()[0]).contains("1 / 2"));
    EXPECT_TRUE(tekstit(laser->jobs()[1]).contains("2 / 2"));
    // Both copies start from the first row.
    EXPECT_EQ(tekstit(laser->jobs()[1]).count("Ruuvi"), 2);
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset ots = kanta.OpenRecordset("Myyntitilausotsikot", db::dbOpenSnapshot);
    EXPECT_FALSE(ots.Eof());
    EXPECT_TRUE(hinnat(w.datTuoterivit).empty()); // cleared for the next document
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
}

// A delivery note prints as many copies as the basic settings give delivery notes, not orders.
TEST_F(Tulostusajo, ADeliveryNotePrintsTheDeliveryNoteCopies) {
    asetus("LÄHETESOVITUS", sovitus("lahete.lom", QStringList{"LÄHETE"} + riveja()));
    asetus("MYYNTITILAUKSIAKPL", "1");
    asetus("LÄHETTEITÄKPL", "2");
    frmMyyntitilaus& w = myynti();
    numero(w.txtAsno, "1");
    const QString n = kirjoitaJaTallenna(w, {{"R24", "2"}});
    avaa(w, n);
    rivinSolu(w, 0, "Toimitettu kpl", "2");
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_EQ(w.pnlVaihe.Caption(), "Lähete");
    h->expectMsgBox("Tallennetaanko lähete?", forms::vbNo);
    h->click(w.cmdTulosta);
    ASSERT_EQ(laser->jobs().size(), 2u) << raportit.join(" / ").toStdString();
    EXPECT_TRUE(tekstit(laser->jobs()[1]).contains("LÄHETE"));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
}

TEST_F(Tulostusajo, NoRowsNoKindAndTheSaveQuestion) {
    frmMyyntitilaus& w = myynti();
    h->expectMsgBox("Et voi tulostaa myyntitilausta, jossa ei ole tuoterivejä");
    h->pick(w.mnuTulostaMyyntitilaus);
    EXPECT_TRUE(laser->jobs().empty());
    // With no kind chosen the question still says what it asks.
    rivi(w.grdTuoterivit, "R24", "1");
    w.optMyyntitilaus.setValue(false);
    h->expectMsgBox("Tallennetaanko?", forms::vbNo);
    h->pick(w.mnuTiedostoTulostaLasku);
    EXPECT_EQ(laser->jobs().size(), 1u);
    EXPECT_EQ(hinnat(w.datTuoterivit).size(), 1u); // No keeps the document
}

TEST_F(Tulostusajo, LayoutOfTheDocumentsOwnCustomerAndAMissingLayoutCancelsTheJob) {
    const QString yksi = sovitus("yksi.lom", QStringList{"YKSI"} + riveja());
    const QString kaksi = sovitus("kaksi.lom", QStringList{"KAKSI"} + riveja());
    {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.Execute("UPDATE Asiakkaat SET Tilausvahvistuslomake = '" + yksi + "' WHERE Numero = '1'");
        kanta.Execute("UPDATE Asiakkaat SET Tilausvahvistuslomake = '" + kaksi + "' WHERE Numero = '2'");
    }
    frmMyyntitilaus& w = tilaus();
    // The customer window browses to another customer meanwhile.
    if (auto* as = forms::loadedInstance<frmAsiakas>()) as->datAsiakas.Recordset().MoveLast();
    h->expectMsgBox("Tallennetaanko", forms::vbNo);
    h->click(w.cmdTulosta);
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_TRUE(tekstit(laser->lastJob()).contains("YKSI"));
    EXPECT_FALSE(tekstit(laser->lastJob()).contains("KAKSI"));

    // A card naming no file falls back to the company's layout; an empty one, then a
    // missing one, prints nothing and leaves no job open for the next print.
    {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.Execute("UPDATE Asiakkaat SET Tilausvahvistuslomake = 'eiole.lom' WHERE Numero = '1'");
    }
    asetus("MYYNTITILAUSSOVITUS", "");
    h->expectMsgBox("Lomakesovitusta ei ole määritelty");
    h->click(w.cmdTulosta);
    asetus("MYYNTITILAUSSOVITUS", gFirmanPolku + "poissa.lom");
    h->expectMsgBox("Lomakesovitusta '" + gFirmanPolku + "poissa.lom ei ole löydy");
    h->click(w.cmdTulosta);
    EXPECT_EQ(laser->jobs().size(), 1u);
    EXPECT_FALSE(laser->jobOpen());
    asetus("MYYNTITILAUSSOVITUS", gFirmanPolku + "mytilaus.lom");
    h->expectMsgBox("Tallennetaanko", forms::vbNo);
    h->click(w.cmdTulosta);
    ASSERT_EQ(laser->jobs().size(), 2u);
    EXPECT_FALSE(tekstit(laser->lastJob()).contains("YKSI"));
    EXPECT_TRUE(tekstit(laser->lastJob()).contains("1 / 1"));
}

TEST_F(Tulostusajo, ASecondClickWhileThePrintRunsIsIgnoredAlsoAfterAFailure) {
    kysyTulostin(true);
    frmMyyntitilaus& w = tilaus();
    int kysytty = 0;
    h->onModal<frmTulostin>([&](frmTulostin& f) {
        ++kysytty;
        h->click(w.cmdTulosta); // the user clicks again while the printer is asked
        h->click(f.cmdOK);
    });
    h->expectMsgBox("Tallennetaanko", forms::vbNo);
    h->click(w.cmdTulosta);
    EXPECT_EQ(kysytty, 1);
    EXPECT_EQ(laser->jobs().size(), 1u);

    // A print that fails halfway (the printer stops answering) is reported ...
    laser->kaatuu = true;
    h->click(w.cmdTulosta);
    EXPECT_EQ(kysytty, 2);
    ASSERT_FALSE(raportit.isEmpty());
    EXPECT_TRUE(raportit.last().contains("5059")) << raportit.last().toStdString();
    EXPECT_FALSE(print::printer().jobOpen());
    // ... and the button prints again afterwards.
    h->expectMsgBox("Tallennetaanko", forms::vbNo);
    h->click(w.cmdTulosta);
    EXPECT_EQ(kysytty, 3);
    EXPECT_EQ(laser->jobs().size(), 2u);
}

TEST_F(Tulostusajo, OtherCurrencyPrintsMarkkasAndPutsEverythingBack) {
    frmMyyntitilaus& w = tilaus();
    otsikkosolu(w.grdMyOts1, 2, "14 pv netto #");
    const std::vector<double> ennen = hinnat(w.datTuoterivit);
    const QByteArray perus = tavut(gFirmanPolku + "perus.oma");
    const QString pyoristys = LsPerustiedot::Perustieto_ex("PENNINPYÖRISTYS");
    QString kesken;
    Valuuttatulostus::vaiheenTarkistus() = [&](int vaihe) {
        if (vaihe != 5) return;
        // While the rows print in markkas the rounding is switched in this program only.
        kesken = LsPerustiedot::Perustieto_ex("PENNINPYÖRISTYS");
        EXPECT_EQ(tavut(gFirmanPolku + "perus.oma"), perus);
        EXPECT_EQ(gRahayksikko, "mk");
    };
    h->expectMsgBox("Tallennetaanko", forms::vbNo);
    h->pick(w.mnuTulostaMyyntitilaus);
    EXPECT_EQ(kesken, "10");
    ASSERT_EQ(laser->jobs().size(), 1u) << raportit.join(" / ").toStdString();
    // 10 euros a piece on paper as 59,457 markkas.
    EXPECT_TRUE(tekstit(laser->lastJob()).join("|").contains("59,457"))
        << tekstit(laser->lastJob()).join("|").toStdString();
    EXPECT_EQ(hinnat(w.datTuoterivit), ennen);
    EXPECT_EQ(gRahayksikko, "EURO");
    EXPECT_EQ(LsPerustiedot::Perustieto_ex("PENNINPYÖRISTYS"), pyoristys);
    EXPECT_EQ(tavut(gFirmanPolku + "perus.oma"), perus);
    EXPECT_FALSE(varmistustaulu());
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
}

TEST_F(Tulostusajo, AFailureAtAnyStepOfTheOtherCurrencyPrintPutsEverythingBack) {
    frmMyyntitilaus& w = tilaus();
    otsikkosolu(w.grdMyOts1, 2, "#");
    const std::vector<double> ennen = hinnat(w.datTuoterivit);
    const QByteArray perus = tavut(gFirmanPolku + "perus.oma");
    const QString pyoristys = LsPerustiedot::Perustieto_ex("PENNINPYÖRISTYS");
    const auto tarkista = [&](const std::string& missa) {
        SCOPED_TRACE(missa);
        EXPECT_EQ(hinnat(w.datTuoterivit), ennen);
        EXPECT_EQ(gRahayksikko, "EURO");
        EXPECT_EQ(LsPerustiedot::Perustieto_ex("PENNINPYÖRISTYS"), pyoristys);
        EXPECT_EQ(tavut(gFirmanPolku + "perus.oma"), perus);
        EXPECT_FALSE(varmistustaulu());
        EXPECT_FALSE(print::printer().jobOpen());
        EXPECT_EQ(tulostus::nykyinenTulostus(), nullptr);
        EXPECT_FALSE(Valuuttatulostus::vastarahassa(false));
    };
    for (int vaihe = 1; vaihe <= 5; ++vaihe) {
        raportit.clear();
        Valuuttatulostus::vaiheenTarkistus() = [vaihe](int n) {
            if (n == vaihe) korvio::raise(korvio::err::InvalidProcedureCall, QStringLiteral("vika"));
        };
        h->pick(w.mnuTulostaMyyntitilaus);
        ASSERT_EQ(raportit.size(), 1);
        EXPECT_TRUE(raportit.first().contains("4000")) << raportit.first().toStdString();
        tarkista("vaihe " + std::to_string(vaihe));
    }
    // The printer failing in the middle of the rows, and the printer question cancelled.
    Valuuttatulostus::vaiheenTarkistus() = nullptr;
    raportit.clear();
    laser->kaatuu = true;
    h->pick(w.mnuTulostaMyyntitilaus);
    EXPECT_EQ(raportit.size(), 1);
    tarkista("tulostin");
    laser->clear();
    kysyTulostin(true);
    h->onModal<frmTulostin>([&](frmTulostin& f) { h->click(f.cmdPeruuta); });
    h->pick(w.mnuTulostaMyyntitilaus);
    tarkista("peruttu");
    EXPECT_TRUE(laser->jobs().empty());
}

TEST_F(Tulostusajo, PurchaseOrderPrintsThroughItsSupplierLayoutAndAsksToSave) {
    sovitus("ostilaus.lom", QStringList{"OSTOTILAUS"} + riveja());
    asetus("OSTOTILAUSSOVITUS", gFirmanPolku + "ostilaus.lom");
    frmOstotilaus& w = osto();
    rivi(w.grdTuoterivit, "R24", "4");
    h->expectMsgBox("Tallennetaanko ostotilaus?", forms::vbNo);
    h->pick(w.mnuTulostaOstotilaus);
    ASSERT_EQ(laser->jobs().size(), 1u) << raportit.join(" / ").toStdString();
    EXPECT_TRUE(tekstit(laser->lastJob()).contains("OSTOTILAUS"));
}

TEST_F(Tulostusajo, OwnLayoutPrintsWithoutQuestionsAndCancelPrintsNothing) {
    const QString oma = sovitus("oma.lom", QStringList{"OMA LOMAKE"} + riveja());
    frmMyyntitilaus& w = tilaus();
    h->expectFileDialog(QString());
    h->click(w.cmdOmalomake);
    EXPECT_TRUE(laser->jobs().empty());
    h->expectFileDialog(oma);
    h->pick(w.mnuTulostaOmalomake);
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_TRUE(tekstit(laser->lastJob()).contains("OMA"));
}

TEST_F(Tulostusajo, ACashSalePrintsItsReceiptWithoutTheSaveQuestion) {
    asetus("KUITTISOVITUS", sovitus("kuitti.lom", QStringList{"KUITTI", "@LAVA"} + riveja()));
    asetus("MYYNTITILAUKSIAKPL", "2"); // the sent order's copies, each a job of its own
    frmMyyntitilaus& w = tilaus();
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdKateiskuitti);
    ASSERT_EQ(laser->jobs().size(), 2u) << raportit.join(" / ").toStdString();
    EXPECT_TRUE(tekstit(laser->lastJob()).contains("KUITTI"));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
}

// ---- Batch printing ------------------------------------------------------------------------

class Eraajotulostus : public Tulostusajo {
  protected:
    // Three orders saved from the window, numbered 1 to 3.
    frmMyyntitilaus& kolmeTilausta() {
        frmMyyntitilaus& w = myynti();
        for (int i = 1; i <= 3; ++i) {
            numero(w.txtAsno, "1");
            rivi(w.grdTuoterivit, "R24", QString::number(i));
            h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
            h->pick(w.mnuTiedostoTallennaMyyntitilaus);
        }
        return w;
    }
    void rajaa(const QString& eka, const QString& vika, const QString& ehto = QString(), bool ok = true) {
        h->onModal<frmEraAjoRajaus>([=, this](frmEraAjoRajaus& d) {
            if (ehto.isEmpty()) {
                d.txtEkaLsno.setText(eka);
                d.txtVikaLsno.setText(vika);
            } else {
                d.txtSQL.setText(ehto);
            }
            h->click(ok ? d.cmdOK : d.cmdPeruuta);
        });
    }
    static void eiEraajoa() {
        EXPECT_FALSE(LsGlobaalit::gEraajoTulostus);
        EXPECT_FALSE(Aloitus::gSilmukassa);
        EXPECT_FALSE(EuroBasYht2::gTulostinValittu);
    }
};

TEST_F(Eraajotulostus, ARangeOfThreeOrdersPrintsEachOnceWithoutQuestions) {
    frmMyyntitilaus& w = kolmeTilausta();
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
    kysyTulostin(true);
    int kysytty = 0;
    h->onModal<frmTulostin>([&](frmTulostin& f) {
        ++kysytty;
        h->click(f.cmdOK);
    });
    rajaa("1", "3");
    h->pick(w.mnuTulostaEraajona);
    EXPECT_EQ(kysytty, 1); // the printer only for the first document
    ASSERT_EQ(laser->jobs().size(), 3u) << raportit.join(" / ").toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(tekstit(laser->jobs()[i]).contains(QString::number(i + 1))) << i;
    eiEraajoa();
    // The range is kept in the stage's state file for the next time.
    EXPECT_EQ(EuroBasYht2::fe_IniLue(gFirmanPolku + "sqleramy.oma", {}, "txtVikaLsno"), "3");
}

// A batch of 20 documents syncs the database files no more than a batch of 4: each
// document's working rows and VAT breakdown are work files, and the company file is only
// read.
TEST_F(Eraajotulostus, TwentyDocumentsSyncNoMoreThanFour) {
    // The work files in the program's private folder, as start-up sets it.
    gTempKansio = EuroBasYhteinen::fe_TempHakemisto();
    db::addWorkFolder(gTempKansio);
    frmMyyntitilaus& w = myynti();
    for (int i = 1; i <= 20; ++i) {
        numero(w.txtAsno, "1");
        rivi(w.grdTuoterivit, "R24", QString::number(i));
        h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
        h->pick(w.mnuTiedostoTallennaMyyntitilaus);
    }
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
    kysyTulostin(true);
    h->onModal<frmTulostin>([&](frmTulostin& f) { h->click(f.cmdOK); });
    struct Kulut {
        qint64 yritys, syncit;
        size_t tyot;
    };
    auto eraajo = [&](const QString& vika) {
        const size_t tyot = laser->jobs().size();
        const qint64 yritys = db::commitCount(gdbkvx), syncit = db::syncCount();
        rajaa("1", vika);
        h->pick(w.mnuTulostaEraajona);
        return Kulut{db::commitCount(gdbkvx) - yritys, db::syncCount() - syncit, laser->jobs().size() - tyot};
    };
    const Kulut nelja = eraajo("4");
    const Kulut kaksikymmenta = eraajo("20");
    EXPECT_EQ(nelja.tyot, 4u);
    EXPECT_EQ(kaksikymmenta.tyot, 20u);
    EXPECT_EQ(kaksikymmenta.yritys, nelja.yritys);
    EXPECT_EQ(kaksikymmenta.syncit, nelja.syncit);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
    eiEraajoa();
}

// Each document of a batch prints the VAT breakdown of its own rows, as it prints when
// printed alone, whatever the document before it had: rates it lacks, more rows, none of
// the same rate.
TEST_F(Eraajotulostus, EachDocumentPrintsItsOwnVatBreakdownAsWhenPrintedAlone) {
    lisaa("Tuotteet", {{"Tuotenumero", "K13"},
                       {"Nimike", "Kirja"},
                       {"Yksikkö", "kpl"},
                       {"Myyntihinta", 20.0},
                       {"ALVkoodi", 13.5}});
    sovitus("mytilaus.lom", QStringList{"@ALV-ERITTELY"} + riveja());
    const auto alvRivi = [](const print::Recording& job) {
        for (const QString& t : tekstit(job))
            if (t.contains(" ALV ")) return t;
        return QString();
    };
    // Printed alone, then saved, as typed: both rates, the lower one only, the higher one.
    const QVector<QVector<QPair<const char*, const char*>>> tilaukset = {
        {{"R24", "3"}, {"K13", "1"}}, {{"K13", "2"}}, {{"R24", "1"}}, {{"K13", "7"}, {"R24", "2"}}};
    frmMyyntitilaus& w = myynti();
    QStringList yksin;
    for (const auto& rivit : tilaukset) {
        numero(w.txtAsno, "1");
        for (const auto& [tuote, maara] : rivit)
            rivi(w.grdTuoterivit, tuote, maara);
        h->expectMsgBox("Tallennetaanko myyntitilaus?", forms::vbYes);
        h->click(w.cmdTulosta);
        ASSERT_FALSE(laser->jobs().empty()) << raportit.join(" / ").toStdString();
        yksin << alvRivi(laser->lastJob());
    }
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
    EXPECT_TRUE(yksin[0].contains("ALV 25,5 %") && yksin[0].contains("ALV 13,5 %")) << yksin[0].toStdString();
    EXPECT_FALSE(yksin[1].contains("25,5")) << yksin[1].toStdString();
    EXPECT_FALSE(yksin[2].contains("13,5")) << yksin[2].toStdString();
    const size_t ennen = laser->jobs().size();
    rajaa("1", "4");
    h->pick(w.mnuTulostaEraajona);
    ASSERT_EQ(laser->jobs().size(), ennen + 4) << raportit.join(" / ").toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(alvRivi(laser->jobs()[ennen + i]), yksin[i]) << i;
    // A print after the batch makes its breakdown as before.
    h->expectMsgBox("Tallennetaanko myyntitilaus?", forms::vbNo);
    h->click(w.cmdTulosta);
    EXPECT_EQ(alvRivi(laser->lastJob()), yksin[3]);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
    eiEraajoa();
}

TEST_F(Eraajotulostus, CancelInThePrinterQuestionEndsTheBatch) {
    frmMyyntitilaus& w = kolmeTilausta();
    kysyTulostin(true);
    int kysytty = 0;
    h->onModal<frmTulostin>([&](frmTulostin& f) {
        ++kysytty;
        h->click(f.cmdPeruuta);
    });
    rajaa("1", "3");
    h->pick(w.mnuTulostaEraajona);
    EXPECT_EQ(kysytty, 1);
    EXPECT_TRUE(laser->jobs().empty());
    eiEraajoa();
}

TEST_F(Eraajotulostus, ConditionRunsReadOnlyAndAFailingOneEndsTheBatchWithFlagsCleared) {
    frmMyyntitilaus& w = kolmeTilausta();
    // Cancel in the selection dialog prints nothing.
    rajaa("1", "3", QString(), false);
    h->pick(w.mnuTulostaEraajona);
    EXPECT_TRUE(laser->jobs().empty());
    rajaa({}, {}, "[Tilausnumero] = '2'");
    h->pick(w.mnuTulostaEraajona);
    EXPECT_EQ(laser->jobs().size(), 1u) << raportit.join(" / ").toStdString();
    // A condition that would change the data is refused as a whole.
    raportit.clear();
    rajaa({}, {}, "1 = 1; DELETE FROM Myyntitilausotsikot");
    h->pick(w.mnuTulostaEraajona);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit.first().contains("4054")) << raportit.first().toStdString();
    eiEraajoa();
    EXPECT_EQ(Eraajo::rajatutTunnisteet(false, true, "1", "3", {}).size(), 3);
    // Decimals: the first number rounds half to even, the last is taken as it is.
    EXPECT_EQ(Eraajo::rajatutTunnisteet(false, true, "1,5", "2.9", {}).size(), 1);
}

} // namespace
