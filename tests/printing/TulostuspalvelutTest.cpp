// The print start, margin, column and frame primitives, font elements and the printing
// dialogs, played as the user plays them.
#include "printing/frmPsLomakePiirto.h"
#include "printing/frmTulostin.h"
#include "shell/frmPerustiedot.h"
#include "tests/printing/TulostusFixture.h"

#include <QImage>

namespace {

// ---- Print start ----------------------------------------------------------------------------

enum class Valinta { Ei, Tulosta, Peruuta, Sulje };

// One case of the print start: what "kysytulo.oma" says, whether a batch is running and how the
// user answers the dialog, then the expected return value, whether the dialog shows and which
// printer is current at the end.
struct AloitusTapaus {
    const char* nimi;
    const char* kysytulo; // nullptr: no file
    bool eraajo;
    Valinta valinta;
    bool tulos;
    bool dialogi;
    const char* tulostin; // current afterwards
};

// Joins the shared fixture to the case table. SetUp runs anew for each case, so no settings file
// written for one case reaches the next.
class Tulostuksenaloitus : public TulostusTest, public ::testing::WithParamInterface<AloitusTapaus> {};

TEST_P(Tulostuksenaloitus, AsksWhenToldAndSetsThePageUp) {
    const AloitusTapaus& c = GetParam();
    // SetUp has already written this file with the question turned off. Without the removal the
    // cases with nullptr would read that 0 instead of finding no file.
    QFile::remove(dataRoot + "/kysytulo.oma");
    if (c.kysytulo) rt::writeLines(dataRoot + "/kysytulo.oma", {QString("chkKysyTulostin = ") + c.kysytulo});
    // The run starts from the printer that is not the default and from a scale that is not
    // centimetres, so that both changes show. A start outside a batch must go back to the default
    // printer, while a batch must keep this one.
    print::SetPrinter("Toinen Tulostin");
    print::printer().setScaleMode(print::vbTwips);
    EuroBasYht2::gTulostinValittu = c.eraajo;
    Perusasetukset::gPeruttu = false; // the last dialog's answer must not count
    bool naytetty = false;
    // The handler is set for every case, also those where no dialog may appear. The flag then
    // tells whether it ran, and is compared with the case's `dialogi`.
    h->onModal<frmTulostin>([&](frmTulostin& f) {
        naytetty = true;
        EXPECT_EQ(f.lst.ListCount(), 2);
        EXPECT_EQ(f.lst.Text(), "HP LaserJet 4050"); // the default printer is selected
        switch (c.valinta) {
        case Valinta::Tulosta:
            h->choose(f.lst, "Toinen Tulostin");
            h->choose(f.txtKpl, "3");
            h->click(f.cmdOK);
            break;
        case Valinta::Peruuta:
            h->click(f.cmdPeruuta);
            break;
        // Sulje closes the window from its title bar. Ei would land here too if the dialog came up
        // against expectation, and the check of `naytetty` would then fail.
        default:
            h->close(f);
            break;
        }
    });
    EXPECT_EQ(EuroBasYht2::fe_AloitaTulostus(), c.tulos) << c.nimi;
    EXPECT_EQ(naytetty, c.dialogi) << c.nimi;
    EXPECT_EQ(print::printer().DeviceName(), QString(c.tulostin)) << c.nimi;
    EXPECT_EQ(print::printer().ScaleMode(), print::vbCentimeters) << c.nimi; // also after a cancel
    // The count of 3 is typed only in the Tulosta case, so the other cases say nothing about
    // copies.
    if (c.valinta == Valinta::Tulosta) EXPECT_EQ(print::printer().Copies(), 3);
}

// The two nullptr cases differ only in the batch flag: with no file the question is asked, but
// inside a batch it is skipped and the second printer stays. After a cancel or a close the default
// printer is current, not the one set before the start, so the switch to the default is not undone
// by a refusal.
INSTANTIATE_TEST_SUITE_P(
    Tulostuspalvelut, Tulostuksenaloitus,
    ::testing::Values(
        AloitusTapaus{"no file asks", nullptr, false, Valinta::Tulosta, true, true, "Toinen Tulostin"},
        AloitusTapaus{"cancel", "1", false, Valinta::Peruuta, false, true, "HP LaserJet 4050"},
        AloitusTapaus{"title bar close", "1", false, Valinta::Sulje, false, true, "HP LaserJet 4050"},
        AloitusTapaus{"not asked", "0", false, Valinta::Ei, true, false, "HP LaserJet 4050"},
        AloitusTapaus{"inside a batch", nullptr, true, Valinta::Ei, true, false, "Toinen Tulostin"}));

TEST_F(TulostusTest, PrinterDialogKeepsItsCopyCountAndANonNumberGivesOne) {
    // The stored printer must not win over the default: the dialog is accepted untouched, and the
    // default printer is the one in use afterwards. The stored "abc" is there to be read as a copy
    // count.
    rt::writeLines(company + "tulostin.oma", {"lst = Toinen Tulostin", "txtKpl = abc"});
    QFile::remove(dataRoot + "/kysytulo.oma");
    h->onModal<frmTulostin>([&](frmTulostin& f) { h->click(f.cmdOK); });
    // A count other than 1 is set first, so the 1 checked below must come from the dialog and
    // cannot be a leftover.
    print::printer().setCopies(5);
    EXPECT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    EXPECT_EQ(print::printer().Copies(), 1);
    EXPECT_EQ(print::printer().DeviceName(), "HP LaserJet 4050");
}

TEST_F(TulostusTest, PrinterQuestionIsStoredInTheDataRoot) {
    QFile::remove(dataRoot + "/kysytulo.oma");
    // With no file the box starts ticked, which agrees with the print start asking when the file
    // is missing. One click clears it, and OK stores "0".
    h->onModal<frmTulostimenKysyminen>([&](frmTulostimenKysyminen& f) {
        EXPECT_EQ(f.chkKysyTulostin.Value(), 1);
        h->click(f.chkKysyTulostin);
        h->click(f.cmdOK);
    });
    forms::instance<frmTulostimenKysyminen>().Show(forms::vbModal);
    EXPECT_EQ(EuroBasYht2::fe_IniLue(dataRoot + "/kysytulo.oma", "", "chkKysyTulostin"), "0");
    EXPECT_TRUE(EuroBasYht2::fe_AloitaTulostus()); // no dialog expected now
}

// ---- Margin --------------------------------------------------------------------------------

TEST_F(TulostusTest, LeftMarginReadsTheFirstLineTolerantly) {
    // No margin file exists yet, which gives 1.0 cm. This is not the same as a file with an empty
    // first line, which gives 0 in the table below.
    EXPECT_EQ(LsTulosta::VasenMarginaali(), 1.0);
    // Comma and point are both taken as the decimal mark.
    const std::pair<QString, double> tapaukset[] = {{"2,5", 2.5}, {"1.75", 1.75}, {"", 0.0}};
    for (const auto& [rivi, m] : tapaukset) {
        rt::writeLines(company + "vasmarg.oma", {rivi});
        EXPECT_EQ(LsTulosta::VasenMarginaali(), m) << rivi.toStdString();
    }
}

TEST_F(TulostusTest, MarginInputRefusesWhatIsNoMarginAndKeepsTheFileOnCancel) {
    const QString kysymys = "Syötä laskun paperitulosteen vasen marginaali senttimetreinä";
    // A single call goes through three questions: "abc" and "25" are each refused with a message
    // and asked again, and "2,0" ends the loop. TearDown fails if an expected question or message
    // is left over, so the repeats are really checked.
    h->expectInputBox(kysymys, "abc");
    h->expectMsgBox("Marginaalin tulee olla");
    h->expectInputBox(kysymys, "25");
    h->expectMsgBox("Marginaalin tulee olla");
    h->expectInputBox(kysymys, "2,0");
    LsTulosta::se_KysyVasenMarginaali();
    // The file keeps the text as typed, comma included. It becomes the number 2.0 only when the
    // margin is read.
    EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(company + "vasmarg.oma"), "2,0");
    EXPECT_EQ(LsTulosta::VasenMarginaali(), 2.0);
    h->expectInputBoxCancel(kysymys);
    LsTulosta::se_KysyVasenMarginaali();
    EXPECT_EQ(LsTulosta::VasenMarginaali(), 2.0);
}

// ---- Column and frame primitives --------------------------------------------------------------

TEST_F(TulostusTest, ColumnPrimitivesCutFromTheEndAndAlignRight) {
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    p.setFontName("Times New Roman");
    QVariant tyhja;
    // Neither a null value nor a column of zero width may print, and even an empty print would
    // show here as an open job.
    KoTulosta::TulostaSaraanMahtuen(tyhja, 3.0);
    QVariant nolla = QString("ei leveyttä");
    KoTulosta::TulostaSaraanMahtuen(nolla, 0);
    EXPECT_FALSE(p.jobOpen()); // nothing printed so far
    QVariant pitka = QString("Pöytäliina pellavaa, pitkä nimike");
    p.setCurrentX(1.0);
    // The call shortens the caller's own variant to what was printed, so the checks below read the
    // cut text from `pitka`. It must be a beginning of the original and fit in 2 cm. The lower
    // bound, with half a centimetre of slack, catches a cut that removes far too much.
    KoTulosta::TulostaSaraanMahtuen(pitka, 2.0);
    EXPECT_TRUE(QString("Pöytäliina pellavaa, pitkä nimike").startsWith(pitka.toString()));
    EXPECT_LE(p.TextWidth(pitka.toString()), 2.0);
    EXPECT_GT(p.TextWidth(pitka.toString() + "x"), 2.0 - 0.5);
    QVariant lyhyt = QString("abc");
    p.setCurrentX(5.0);
    const double w = p.TextWidth("abc");
    // The column starts at 5.0 and is twice as wide as the text, so a right-aligned text starts at
    // 5.0 + 2w - w = 5.0 + w. The recorder holds twips, about 567 to a centimetre.
    KoTulosta::TulostaOikeaanReunaan(lyhyt, 2 * w);
    p.EndDoc();
    const auto t = laser->lastJob().texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, pitka.toString());
    EXPECT_NEAR(t[1]->at.x(), (5.0 + w) * 567.0, 1.0);
}

TEST_F(TulostusTest, FramePenIsAtLeastOnePixelAndRightTextEndsItsLine) {
    // The pen of 0.13 mm in whole pixels, rounded down: at 600 dpi 0.13 / 25.4 * 600 = 3.07 gives
    // 3, at 300 dpi 1.54 gives 1, at 1200 dpi 6.14 gives 6. At 150 dpi 0.77 would give 0, and the
    // minimum lifts it to 1.
    const std::pair<int, int> tapaukset[] = {{600, 3}, {300, 1}, {150, 1}, {1200, 6}};
    for (const auto& [dpi, kyna] : tapaukset) {
        auto laite = devices->add(QString("dpi%1").arg(dpi), dpi);
        print::SetPrinter(laite->deviceName());
        print::printer().setScaleMode(print::vbMillimeters);
        frmPsLomakePiirto::se_prViiva(10, 10, 100, 10, 0.13, 0, 5);
        print::printer().EndDoc();
        const auto& it = laite->lastJob().pages[0].items.at(0);
        EXPECT_EQ(it.drawWidth, kyna) << dpi;
        // The last argument of the line call moves it down: 10 + 5 = 15 mm, at 56.7 twips to a
        // millimetre.
        EXPECT_NEAR(it.at.y(), 15 * 56.7, 0.5) << dpi;
    }
    // The current printer is still the last one of the loop, 1200 dpi, which is why the text is
    // looked up in that device's job below.
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    p.setCurrentY(2.0);
    frmPsLomakePiirto::se_proi("", 10.0);
    EXPECT_NEAR(p.CurrentY(), 2.0 + p.TextHeight("dq"), 1e-6); // an empty text moves a line down
    frmPsLomakePiirto::se_proi("Summa", 10.0);
    p.EndDoc();
    const print::Item* summa = teksti(devices->device("dpi1200")->lastJob(), "Summa");
    ASSERT_TRUE(summa);
    EXPECT_NEAR(summa->at.x() + summa->widthTwips, 10.0 * 567.0, 1.0);
}

// ---- Fonts ---------------------------------------------------------------------------------------

TEST_F(TulostusTest, FontElementsComeFromTheFontSettings) {
    rt::writeLines(company + "fontit.oma",
                   {"txtFontName(0) = Arial", "txtFontName(1) = Courier New", "txtFontSize(1) = 12",
                    "txtFontSize(3) = 16", "chkFontBold(3) = 1", "chkFontItalic(3) = 1"});
    // Row 0 serves "otsikko" and row 1 the normal text, and a numbered element uses the row one
    // above its number, so "2" reads row 3. Row 0 has no stored size and comes out as 14. Element
    // "9" has no settings here and gets the normal font.
    struct {
        const char* elementti;
        const char* nimi;
        double koko;
        bool lihava, kursiivi;
    } const tapaukset[] = {{"", "Courier New", 12, false, false},
                           {"normaali", "Courier New", 12, false, false},
                           {"otsikko", "Arial", 14, false, false},
                           {"2", "Courier New", 16, true, true},
                           {"9", "Courier New", 12, false, false}};
    print::Printer& p = print::printer();
    for (const auto& c : tapaukset) {
        TmvGlobaalit::AsetaFontti(c.elementti);
        EXPECT_EQ(p.FontName(), c.nimi) << c.elementti;
        EXPECT_EQ(p.FontSize(), c.koko) << c.elementti;
        EXPECT_EQ(p.FontBold(), c.lihava) << c.elementti;
        EXPECT_EQ(p.FontItalic(), c.kursiivi) << c.elementti;
    }
    // Constant text is bold and keeps its element's font for what follows.
    p.setScaleMode(print::vbCentimeters);
    // The "[2]" at the end picks the element and is not printed. The second text names no element,
    // so its size of 16 shows that the font stayed.
    TmvGlobaalit::TulostaVakioteksti("Tervetuloa[2]");
    TmvGlobaalit::TulostaVakioteksti("jatko");
    p.EndDoc();
    const auto t = laser->lastJob().texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, "Tervetuloa");
    EXPECT_TRUE(t[0]->font.bold);
    EXPECT_EQ(t[0]->font.size, 16);
    EXPECT_EQ(t[1]->font.size, 16);
}

TEST_F(TulostusTest, FontDialogFillsTheRowAndACancelKeepsIt) {
    h->onModal<frmFontit>([&](frmFontit& f) {
        // Each dialog answer is queued before the click that opens the dialog. Row 3 gets the
        // chosen font, and row 4 gets the cancel and must stay without a name.
        h->expectFontDialog(forms::Font{"Liberation Serif", 12, true, false});
        h->click(f.cmdValitse[3]);
        h->expectDialogCancel();
        h->click(f.cmdValitse[4]);
        h->click(f.cmdOK);
    });
    forms::instance<frmFontit>().Show(forms::vbModal);
    const QString polku = company + "fontit.oma";
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, "", "txtFontName(3)"), "Liberation Serif");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, "", "txtFontSize(3)"), "12");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, "", "chkFontBold(3)"), "1");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, "", "txtFontName(4)"), "");
}

// ---- Logos ---------------------------------------------------------------------------------------

TEST_F(TulostusTest, LogoIsChosenWithItsPathAsItIsAndPrintsInProportion) {
    const QString kuva = company + "Logot/Firman Logo.PNG";
    QDir().mkpath(company + "Logot");
    // The picture is twice as wide as it is high, so the width of 4 cm typed below must give a
    // height of 2 cm on paper.
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    ASSERT_TRUE(img.save(kuva, "PNG"));
    // The name says PNG but the content is plain text, so the choice must be refused by what the
    // file holds. The path field then stays empty.
    const QString huono = company + "huono.png";
    rt::writeLines(huono, {"ei kuva"});
    h->onModal<frmLogo>([&](frmLogo& f) {
        h->expectFileDialog(kuva);
        h->click(f.cmdValitse[0]);
        EXPECT_EQ(f.txtLogo[0].Text(), kuva);
        EXPECT_FALSE(f.picLogo[0].Picture().isEmpty());
        h->type(f.txtLeveys[0], "4");
        h->expectFileDialog(huono);
        h->expectMsgBox("Valittu kuva ei kelpaa.");
        h->click(f.cmdValitse[1]);
        EXPECT_EQ(f.txtLogo[1].Text(), "");
        h->click(f.cmdOK);
    });
    forms::instance<frmLogo>().Show(forms::vbModal);
    EXPECT_EQ(EuroBasYht2::fe_IniLue(company + "logot.oma", "", "LOGO0"), kuva);
    EXPECT_EQ(EuroBasYht2::fe_IniLue(company + "logot.oma", "", "LEVEYS0"), "4");

    // Layout numbers start from one and the stored keys from zero, so "@LOGO1" prints LOGO0. The
    // other two have no picture and leave nothing behind, hence just two items: the picture and
    // the X.
    tulosta(sovitus({"@LOGO1 @LOGO2 @LOGO5 X"}));
    const auto& items = laser->lastJob().pages.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, print::ItemKind::Picture);
    EXPECT_NEAR(items[0].to.x() - items[0].at.x(), 4 * 567.0, 1.0);
    EXPECT_NEAR(items[0].to.y() - items[0].at.y(), 2 * 567.0, 1.0);
}

// ---- A Null value, a stuck dynamic row ---------------------------------------------------------

TEST_F(TulostusTest, NullValuePrintsNothingAndTheJobGoesOn) {
    // The optional holds a value, and that value is a null QVariant. It is not the same answer as
    // an empty optional.
    puoli.sanasto = [](tulostus::Tulostustila&, const QString&) -> std::optional<QVariant> {
        return QVariant();
    };
    tulosta(sovitus({"A @TYHJA B", "C"}));
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"A", "B", "C"}));
    EXPECT_EQ(laser->killedJobs(), 0);
}

// A "@DYNRIVI" line repeats as far as the paper goes: a very long purchase order runs over
// the pages it needs, each page passing the whole layout with the rows that fit, closing
// with the carried sums and the next one opening with them, the totals after the last row;
// no text below the foot of the paper, every row once and in order.
TEST_F(TulostusTest, PurchaseDynamicRowPagesAVeryLongOrderAndEnds) {
    teeRivit(2000);
    // The purchase side keeps its own paging and borrows the fixture's row source and plain marks,
    // so its pages can be read like those of the sales side.
    tulostus::TulostusPuoli osto = tulostus::ostopuoli();
    osto.avaaRivit = puoli.avaaRivit;
    osto.summa = puoli.summa;
    osto.tulostaTuoterivi = puoli.tulostaTuoterivi;
    osto.tulostaSiirtosummat = puoli.tulostaSiirtosummat;
    osto.tulostaLoppusummat = puoli.tulostaLoppusummat;
    tulostus::TulostaAsiakirja(osto, sovitus({"OTSIKKO", "@DYNRIVI", "ALA"}), 1);
    ASSERT_EQ(laser->jobs().size(), 1u);
    const print::Recording& job = laser->lastJob();
    const auto s = sivut(job);
    const int n = int(s.size());
    ASSERT_GT(n, 30);
    QStringList rivit;
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        ASSERT_GE(s[k].size(), 3);
        EXPECT_EQ(s[k].first(), "OTSIKKO");
        EXPECT_EQ(s[k].last(), "ALA");
        // The two comparisons add up as 0 or 1 each: the first page has only the closing sums, the
        // last only the opening ones, and a page between them has both.
        EXPECT_EQ(s[k].count("SIIRTO"), (k > 0) + (k < n - 1));
        EXPECT_EQ(s[k].count("LOPPUSUMMAT"), k == n - 1 ? 1 : 0);
        if (k > 0) EXPECT_EQ(s[k].at(1), "SIIRTO");
        if (k < n - 1) EXPECT_EQ(s[k].at(s[k].size() - 2), "SIIRTO");
        // Only the row names start with a small r, as the other marks are in capitals. Comparing
        // the whole list afterwards catches a lost, doubled or misplaced row at once.
        for (const QString& t : s[k])
            if (t.startsWith('r')) rivit << t;
    }
    QStringList odotettu;
    for (int i = 1; i <= 2000; ++i)
        odotettu << QString("r%1").arg(i);
    EXPECT_EQ(rivit, odotettu);
    for (const auto& sivu : job.pages) {
        const double ala = sivu.setup.printableTwips().height();
        for (const auto& it : sivu.items)
            if (it.kind == print::ItemKind::Text)
                EXPECT_LE(it.at.y() + it.heightTwips, ala + 1) << it.text.toStdString();
    }
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace

namespace {

// ---- Failures ----------------------------------------------------------------------------------

TEST_F(TulostusTest, FailuresEndTheJobReportAndPutThePrinterBack) {
    print::Printer& p = print::printer();
    // A run that cannot open its rows: reported, nothing left open, the font as it was.
    p.setFontName("Arial");
    p.setFontSize(12);
    puoli.avaaRivit = [](tulostus::Tulostustila&) -> db::Recordset {
        korvio::raise(korvio::err::CannotOpenDatabaseFile);
    };
    tulosta(sovitus({"A"}));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("5008") && reports[0].contains("TulostaLomake"))
        << reports[0].toStdString();
    EXPECT_FALSE(p.jobOpen());
    EXPECT_EQ(p.FontName(), "Arial");
    EXPECT_EQ(p.FontSize(), 12);
    // Emptied so that the later check for no reports speaks of the sales run alone.
    reports.clear();

    // A register field that is not there: the sales side prints a note in its place and goes
    // on; the purchase side ends the job with what it holds and reports.
    tulostus::TulostusPuoli osto = tulostus::ostopuoli();
    teeRivit(0);
    // Both sides get a working row source again, since the one set above raises. The path is read
    // when the rows are opened, so it is the new empty table.
    puoli.avaaRivit = osto.avaaRivit = [this](tulostus::Tulostustila& t) {
        t.rivikanta = db::OpenDatabase(rivikanta);
        return t.rivikanta.OpenRecordset("Myyntitilausrivit", db::dbOpenSnapshot);
    };
    puoli.sanasto = osto.sanasto = [](tulostus::Tulostustila&, const QString&) -> std::optional<QVariant> {
        korvio::raise(korvio::err::ItemNotInCollection);
    };
    tulosta(sovitus({"A @AS_Puuttuva B"}));
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"A", "err 3265 (tarkista muuttuja)", "B"}));
    EXPECT_TRUE(reports.isEmpty());
    // The purchase run is counted from zero, so its jobs are numbers 0 and 1 below.
    laser->clear();
    tulostus::TulostaLomake(osto, sovitus({"A @AS_Puuttuva B"}));
    // The error closes the job with "A" already on it, and the rest of the line then opens a
    // second job, which holds "B".
    ASSERT_EQ(laser->jobs().size(), 2u);
    EXPECT_EQ(kaikki(laser->jobs()[0]), QStringList({"A"}));
    EXPECT_EQ(kaikki(laser->jobs()[1]), QStringList({"B"}));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("5060") && reports[0].contains("frmOstotilaus"))
        << reports[0].toStdString();
}

} // namespace
