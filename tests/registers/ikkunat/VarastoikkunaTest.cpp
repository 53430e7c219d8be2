// The stock-status window's printout and history buttons, the product photo window and the
// stock-list settings dialog.
#include "IkkunatFixture.h"

#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "registers/KoAstuoteVarasto.h"
#include "registers/KoTiedostoValokuva.h"
#include "registers/frmTuote.h"
#include "registers/frmVarastotilanne.h"
#include "registers/frmVarastotilanneluettelonAsetukset.h"

#include <QImage>

using namespace ikkunatesti;

class VarastoikkunaTest : public IkkunaTest {
  protected:
    // The base class goes first, because aja needs the company database it sets up. T1 has 5
    // pieces and both prices, which the tests below read back from the printout and the captions.
    void SetUp() override {
        IkkunaTest::SetUp();
        aja({"INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl], [Yksikkö], Myyntihinta, "
             "Ostohinta, "
             "Hyllypaikka) VALUES ('T1', 'Ruuvi', 5, 'kpl', 2.5, 1.25, 'A3')"});
    }
    // The report hooks and the device provider are global and may refer to variables of the
    // finished test, so they are cleared before the base class takes down the rest.
    void TearDown() override {
        KoAstuote::raporttiliitokset() = {};
        print::setDeviceProvider(nullptr);
        IkkunaTest::TearDown();
    }
    // Runs the stock window of T1 and acts in it while it is shown.
    void ikkunassa(const std::function<void(frmVarastotilanne&)>& toimi) {
        // The handler must be installed before the window is opened, since the call below returns
        // only when the modal window has closed. The actions of the test run inside it.
        h->onModal<frmVarastotilanne>([&](frmVarastotilanne& w) {
            toimi(w);
            // An action may have closed the window already. Otherwise it is unloaded here, which
            // ends the modal state and lets the test go on.
            if (w.isLoaded()) w.Unload();
        });
        KoAstuote::VarastotilanneTuotteelle("T1");
        // The handler refers to toimi, which ends with this call, so it must not stay installed.
        h->clearModalHandlers();
    }
};

TEST_F(VarastoikkunaTest, ThePrintoutListsTheLabelsByRoleTheAvailabilityAndTheForecastTable) {
    // A recording printer keeps the texts of each job with their places, so the printout can be
    // compared without a real device.
    auto laitteet = std::make_shared<print::RecordingDevices>();
    auto tulostin = laitteet->add("Laser", 600, true);
    print::setDeviceProvider(laitteet);
    QStringList taulukot;
    // Replaces the table printing and notes its headings, column widths and row count instead. The
    // rows of the forecast therefore do not appear among the texts of the job.
    KoAstuote::raporttiliitokset().rsPaperilleEiEnddoc =
        [&](db::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString&, double) {
            taulukot << otsikot + " " + leveydet + " " + QString::number(rs.RecordCount());
        };
    // The price labels each role may see on paper. The main user gets all five, the seller just
    // the sales price and the warehouse worker none, while the other lines are the same for all
    // three.
    struct Tapaus {
        Aloitus::Rooli rooli;
        QStringList hinnat;
    } tapaukset[] = {
        {Aloitus::Rooli::Paakayttaja,
         {"Myyntihinta", "Ostohinta", "Viimeisin ostohinta", "Keskihinta varastossa",
          "Arveltu tuleva ostohinta"}},
        {Aloitus::Rooli::Myyja, {"Myyntihinta"}},
        {Aloitus::Rooli::Varastotyontekija, {}},
    };
    for (const Tapaus& t : tapaukset) {
        Aloitus::asetaRooli(t.rooli);
        // Emptied for each role, as the comparison at the end of the round expects exactly one
        // table.
        taulukot.clear();
        ikkunassa([&](frmVarastotilanne& w) { h->click(w.cmdPaperille); });
        // lastJob() below needs at least one job, so the test stops here if nothing was printed.
        ASSERT_FALSE(tulostin->jobs().empty());
        QStringList tekstit;
        for (const print::Item* i : tulostin->lastJob().texts())
            tekstit << i->text;
        // Labels and their values take turns after the heading. T1 has no delivery time or
        // availability data, so those three labels are followed by empty values.
        QStringList odotetut = {"Varastotilanne",
                                "Tuotenumero",
                                "T1",
                                "Nimike",
                                "Ruuvi",
                                "Toimitusaika",
                                "",
                                "Saatavuusparametri",
                                "",
                                "Saatavuusteksti",
                                ""};
        // The prices are printed with two decimals: 2.5 becomes "2,50" and 1.25 becomes "1,25".
        // The three that T1 has no value for appear as "0,00".
        const QMap<QString, QString> arvot = {{"Myyntihinta", "2,50"},
                                              {"Ostohinta", "1,25"},
                                              {"Viimeisin ostohinta", "0,00"},
                                              {"Keskihinta varastossa", "0,00"},
                                              {"Arveltu tuleva ostohinta", "0,00"}};
        // Goes through the role's own list and not the map, because a QMap is sorted by its keys
        // and would lose the order of the lines on paper.
        for (const QString& hinta : t.hinnat)
            odotetut << hinta << arvot[hinta];
        // Both fives come from the stock of 5 pieces: with no orders all of it can be sold at
        // once, and one more piece needs a purchase.
        odotetut << " Myytävissä heti 5 kpl. Jos myyt yli 5 kpl, on tehtävä ostotilaus."
                 << "Varastoennuste:";
        // Empty texts are dropped from both lists, so it makes no difference whether an empty
        // value is printed as an empty text or left out.
        tekstit.removeAll(QString());
        odotetut.removeAll(QString());
        for (QString& s : tekstit)
            s = s.trimmed();
        for (QString& s : odotetut)
            s = s.trimmed();
        EXPECT_EQ(tekstit, odotetut);
        // The last part of the text, 1, is the row count: with no orders the forecast has a single
        // row.
        EXPECT_EQ(taulukot, QStringList({"Selite;Muutos;Luotettavuus;Päivämäärä;Kum.määrä 4;2;4;3;2 1"}));
    }
    // Values stand at 6 cm, labels at 1 cm, from the same line.
    const auto tekstit = tulostin->lastJob().texts();
    // Index 0 is the heading, 1 the label "Tuotenumero" and 2 its value "T1". The distance is 6 -
    // 1 = 5 cm, and with 1440 twips to the inch of 2.54 cm that makes about 2835 twips. The
    // tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(tekstit[2]->at.x() - tekstit[1]->at.x(), 5 * 1440 / 2.54, 2);
    EXPECT_DOUBLE_EQ(tekstit[2]->at.y(), tekstit[1]->at.y());
}

TEST_F(VarastoikkunaTest, HistoryButtonsAreGreyedWhileNoListWindowIsInstalled) {
    // With the hook empty there is nowhere to show a list, so the four history buttons have to be
    // off from the moment the window opens.
    KoAstuote::raporttiliitokset().rsRuudulleModaalinen = nullptr;
    ikkunassa([&](frmVarastotilanne& w) {
        for (forms::CommandButton* b :
             {&w.cmdVanhatOstot, &w.cmdOstotToimittajalta, &w.cmdVanhatMyynnit, &w.cmdMyynnitAsiakkaalle}) {
            EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
            // A greyed button must also carry a tooltip.
            EXPECT_FALSE(b->ToolTipText().isEmpty()) << b->Name().toStdString();
        }
        // Printing does not use the missing list window and stays available.
        EXPECT_TRUE(w.cmdPaperille.Enabled());
    });
}

TEST_F(VarastoikkunaTest, HistoryButtonsListEarlierPurchasesAndSalesNewestFirst) {
    // Two purchases of T1 from different suppliers let the supplier filter show its effect. The
    // order of 2002 also has a line for T9, which must not appear in the lists of T1. The only
    // sale belongs to customer 1001.
    aja({"INSERT INTO Ostotilausotsikot (Tunniste, Tilausnumero, [Toimittajan nimi], Tilauspäivä, "
         "Toimittajanumero) VALUES ('1', '100', 'Tukku', '5.1.2024', '2001')",
         "INSERT INTO Ostotilausotsikot (Tunniste, Tilausnumero, [Toimittajan nimi], Tilauspäivä, "
         "Toimittajanumero) VALUES ('2', '101', 'Halpa', '20.3.2024', '2002')",
         "INSERT INTO Ostotilausrivit (Tunniste, Tuotenumero, [Määrä], Toimittajanumero) VALUES ('1', 'T1', "
         "4, '2001')",
         "INSERT INTO Ostotilausrivit (Tunniste, Tuotenumero, [Määrä], Toimittajanumero) VALUES ('2', 'T1', "
         "6, '2002')",
         "INSERT INTO Ostotilausrivit (Tunniste, Tuotenumero, [Määrä], Toimittajanumero) VALUES ('2', 'T9', "
         "1, '2002')",
         "INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Laskutusnimi, Tilauspäivä) "
         "VALUES ('7', '500', 'Asiakas Oy', '1.2.2024')",
         "INSERT INTO Myyntitilausrivit (Tunniste, Tuotenumero, [Määrä], Asiakasnumero) VALUES ('7', 'T1', "
         "2, '1001')"});
    QStringList naytetyt;
    // Stands in for the list window. It reads the rows to the end and notes the title with the
    // first two fields, the order number and the name.
    KoAstuote::raporttiliitokset().rsRuudulleModaalinen = [&](db::Recordset& rs, const QString& otsikko) {
        QStringList rivit;
        for (; !rs.Eof(); rs.MoveNext())
            rivit << rs.Fields(0).text() + "/" + rs.Fields(1).text();
        naytetyt << otsikko + ": " + rivit.join(", ");
    };
    ikkunassa([&](frmVarastotilanne& w) {
        h->click(w.cmdVanhatOstot);
        // The number is asked for by an input box during the click, so its answer has to be queued
        // just before it.
        h->expectInputBox("Tavarantoimittajan numero", "2001");
        h->click(w.cmdOstotToimittajalta);
        h->click(w.cmdVanhatMyynnit);
        // This customer has bought nothing. The list is still shown, with its title and no rows.
        h->expectInputBox("Asiakasnumero", "1002");
        h->click(w.cmdMyynnitAsiakkaalle);
    });
    // Order 101 is from March and 100 from January. As plain text the day 5 would sort above the
    // day 20 and put 100 first, so this order comes out only when the values are compared as
    // dates.
    EXPECT_EQ(naytetyt, QStringList({"Tuotteen T1 vanhat ostot: 101/Halpa, 100/Tukku",
                                     "Tuotteen T1 vanhat ostot toimittajalta 2001: 100/Tukku",
                                     "Tuotteen T1 vanhat myynnit: 500/Asiakas Oy",
                                     "Tuotteen T1 vanhat myynnit asiakkaalle 1002: "}));

    // A query that fails is reported; the window stays open.
    aja({"UPDATE Ostotilausotsikot SET Tilauspäivä = 'eilen' WHERE Tunniste = '1'"});
    ikkunassa([&](frmVarastotilanne& w) {
        // The order date now holds a word that cannot be read as a date, so the same button that
        // worked above runs into an error.
        h->click(w.cmdVanhatOstot);
        EXPECT_TRUE(w.isLoaded());
    });
    // One failing click gives one report, and the next lines read it, hence the ASSERT.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].moduuli, "frmVarastotilanne");
    EXPECT_EQ(reports[0].rutiini, "cmdVanhatOstot_Click");
}

TEST_F(VarastoikkunaTest, ThePhotoWindowShowsThePictureAtItsSizeOrSaysWhatIsMissing) {
    // Width and height differ, so a window that mixed them up would fail the size checks below.
    QImage kuva(40, 30, QImage::Format_RGB32);
    kuva.fill(Qt::red);
    ASSERT_TRUE(kuva.save(company + "Ruuvi.png"));
    aja({"INSERT INTO Tuotteet (Tuotenumero, Nimike) VALUES ('T2', 'Ei kuvaa')",
         "INSERT INTO Tuotteet (Tuotenumero, Nimike, Valokuva) VALUES ('T3', 'Kadonnut', "
         "'C:\\kuvat\\x.jpg')"});
    // The card names the file as a Windows path would, with another case.
    aja({QStringLiteral("UPDATE Tuotteet SET Valokuva = '%1' WHERE Tuotenumero = 'T1'")
             .arg(company + "RUUVI.PNG")});
    forms::instance<frmTuote>();

    // Three ways to have no picture, each with its own message: the product does not exist, its
    // card names no file, or the named file is missing. None of them may leave a photo window
    // loaded.
    h->expectMsgBox("Tuotetta 'T0' ei löydy tuotekortistosta");
    KoTiedosto::NaytaValokuva("T0");
    h->expectMsgBox("Tuotteen 'T2' valokuvaa ei ole määritelty tuotekortistoon");
    KoTiedosto::NaytaValokuva("T2");
    h->expectMsgBox("Tuotteen 'T3' kuvatiedostoa 'C:\\kuvat\\x.jpg' ei löydy");
    KoTiedosto::NaytaValokuva("T3");
    EXPECT_EQ(forms::loadedInstance<frmValokuva>(), nullptr);

    KoTiedosto::NaytaValokuva("T1");
    frmValokuva* w = forms::loadedInstance<frmValokuva>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Caption(), "Tuote: T1  Ruuvi / Hyllypaikka: A3");
    // The window takes the size of the picture, converted from pixels to twips: 40 pixels wide and
    // 30 high, each times TwipsPerPixel().
    EXPECT_EQ(w->Width(), 40 * forms::TwipsPerPixel());
    EXPECT_EQ(w->Height(), 30 * forms::TwipsPerPixel());
    EXPECT_FALSE(w->imag.Picture().isEmpty());

    // A product that is gone hides the photo window.
    h->expectMsgBox("ei löydy tuotekortistosta");
    KoTiedosto::NaytaValokuva("T0");
    // The window is hidden and not unloaded, which is why w can still be asked.
    EXPECT_FALSE(w->Visible());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(VarastoikkunaTest, TheStockListSettingsAreKeptByOkAndNotByCancel) {
    auto& d = forms::instance<frmVarastotilanneluettelonAsetukset>();
    // The state without a settings file: no filter, and the order by product number.
    EXPECT_EQ(d.chkSuodatus.Value(), 0);
    EXPECT_TRUE(d.optTuotenumeroJarjestyksessa.Value());
    // A click turns the check box from 0 to 1. Choosing the order by name on the next line also
    // clears the other option, as the reloaded dialog shows.
    h->click(d.chkSuodatus);
    h->click(d.optNimikeJarjestyksessa);
    h->click(d.cmdOK);
    EXPECT_FALSE(d.isLoaded());
    EXPECT_TRUE(QFile::exists(company + "vartilas.oma"));

    // Loaded again unseen, as the stock list reads it.
    auto& taas = forms::instance<frmVarastotilanneluettelonAsetukset>();
    // OK has unloaded the dialog, so these values can come only from what it stored.
    EXPECT_EQ(taas.chkSuodatus.Value(), 1);
    EXPECT_TRUE(taas.optNimikeJarjestyksessa.Value());
    EXPECT_FALSE(taas.optTuotenumeroJarjestyksessa.Value());
    // Turns the filter back to 0, but Cancel must drop that. The dialog loaded once more still has
    // to show the stored 1.
    h->click(taas.chkSuodatus);
    h->click(taas.cmdPeruuta);
    EXPECT_EQ(forms::instance<frmVarastotilanneluettelonAsetukset>().chkSuodatus.Value(), 1);
}

TEST_F(VarastoikkunaTest, TheProductWindowsStockItemsOpenTheWindowOfTheCurrentProduct) {
    // Adds a product without a number after T1, which is the current row when the window loads.
    aja({"INSERT INTO Tuotteet (Nimike) VALUES ('Ilman numeroa')"});
    frmTuote& t = forms::instance<frmTuote>();
    QStringList avatut;
    // This handler stays in place for the whole test and notes each stock window opened. The
    // product number is read from the window's Tag, and the visibility of lblOstohinta tells the
    // two variants apart.
    h->onModal<frmVarastotilanne>([&](frmVarastotilanne& w) {
        avatut << w.Tag() + (w.lblOstohinta.Visible() ? " ostohinnoin" : " ilman ostohintoja");
        w.Unload();
    });
    t.grdTuote.SetFocus();
    // F2 in the grid opens the variant with purchase prices, and the menu item below the one
    // without them.
    h->press(forms::vbKeyF2);
    h->pick(t.mnuVarastotilanneIlmanOstohintoja);
    // A row without a product number has no stock window.
    t.datTuote.Recordset().MoveLast();
    h->pick(t.mnuTuotteenVarastotilanne);
    // Three attempts but two entries: the pick on the row without a number opened nothing and, as
    // the next line shows, was not reported as an error.
    EXPECT_EQ(avatut, QStringList({"T1 ostohinnoin", "T1 ilman ostohintoja"}));
    EXPECT_TRUE(reports.isEmpty());
}
