// Tax-return lines: amounts with their kind rules, the correction reason asked in its
// dialog, the reverse-charge dates and periods, and the rental-place clash check.
#include "family/payments/Veroilmoitus.h"
#include "family/payments/frmKorjausperuste.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/family/payments/MaksurutiiniFixture.h"

using namespace EuroBasYht2;

namespace {

// Checks tax-return writers by what they leave on disk, and the date, period and clash checks by
// what they return. For the writers, kirjoita opens the scratch file, hands its number to the
// writer and reads the lines back, which the tests compare with expected "code:value" lines.
// Dialogs and messages go through the headless ui, where a handler or an expected message has to
// be queued before the call that brings it up. All the cases of a test share one path, and opening
// it for output drops the lines of the case before.
class Veroilmoitus : public MaksurutiiniTest {
  protected:
    void SetUp() override {
        MaksurutiiniTest::SetUp();
        polku = scratch.file("ilmoitus.txt");
    }
    void TearDown() override {
        // When a writer throws inside kirjoita, its own Close(n) is not reached, so this call
        // without a number comes before the base fixture's teardown.
        rt::Close();
        MaksurutiiniTest::TearDown();
    }
    // Runs the writer on a file opened for output and gives the lines it wrote.
    QStringList kirjoita(const std::function<void(rt::FileNum)>& kirjoitin) {
        const rt::FileNum n = rt::FreeFile();
        rt::Open(polku, rt::OpenMode::Output, n);
        kirjoitin(n);
        // The file is closed before it is read, so that the written lines are on disk and not
        // still held by the open file number.
        rt::Close(n);
        return rt::readLines(polku);
    }
    QString polku;
};

TEST_F(Veroilmoitus, AmountLinesByKind) {
    struct Tapaus {
        QVariant summa;
        const char* laji; // nullptr: se_KirjoitaKoodiSumma
        QStringList rivit;
    };
    // The kind decides what becomes of nothing: ALV and TAS leave the line out when the amount
    // rounds to zero, as 0.004 does, while X and the writer without a kind put 0,00. A null amount
    // gives no line even for X, where a plain 0 does. Rounding is half away from zero on the
    // decimal value: 2.675 lies slightly below that in binary and must still give 2,68.
    const Tapaus tapaukset[] = {
        {1234.5, nullptr, {"305:1234,50"}},
        {0.07, nullptr, {"305:0,07"}},
        {-12.3, nullptr, {"305:-12,30"}},
        {0, nullptr, {"305:0,00"}},
        {0, "X", {"305:0,00"}},
        {0, "ALV", {}},
        {0, "TAS", {}},
        {-5, "ALV", {"305:-5,00"}},
        {0.004, "ALV", {}},
        {-0.004, "ALV", {}},
        {0.01, "ALV", {"305:0,01"}},
        {0.01, "TAS", {"305:0,01"}},
        {QVariant(), "ALV", {}},
        {QVariant(), "X", {}},
        {QString("1 234,56"), "X", {"305:1234,56"}},
        {QString("7,5 €"), "ALV", {"305:7,50"}},
        {1234567.891, nullptr, {"305:1234567,89"}},
        // Euros and cents from one rounded value: never a euro too many or too few.
        {0.995, nullptr, {"305:1,00"}},
        {1.995, nullptr, {"305:2,00"}},
        {2.675, nullptr, {"305:2,68"}},
        {99.999, nullptr, {"305:100,00"}},
        {-0.995, "ALV", {"305:-1,00"}},
        {-0.004, nullptr, {"305:0,00"}}, // no minus sign in front of nothing
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE((t.summa.toString() + " " + (t.laji ? t.laji : "-")).toStdString());
        const QStringList rivit = kirjoita([&](rt::FileNum n) {
            if (t.laji)
                se_KirjoitaKoodiSummaLajille(n, "305", t.summa, t.laji);
            else
                se_KirjoitaKoodiSumma(n, "305", t.summa);
        });
        EXPECT_EQ(rivit, t.rivit);
    }
    EXPECT_TRUE(fe_PilkkuDesimaalina());
}

TEST_F(Veroilmoitus, NegativeTasAmountIsLeftOutWithAMessage) {
    // Only TAS refuses a negative amount; the table above has -5 written for ALV. The text must
    // name both the code and the amount, and the 313 line after it shows that the refusal does not
    // stop later lines.
    ui->expectMsgBox(
        "Kenttään 312 tulisi negatiivinen luku (-5), joten jätän sen tiedon pois. Tarkista, onko "
        "aineistosi oikein, ennen kuin lähetät sitä eteenpäin.");
    const QStringList rivit = kirjoita([](rt::FileNum n) {
        se_KirjoitaKoodiSummaLajille(n, "312", -5, "TAS");
        se_KirjoitaKoodiSummaLajille(n, "313", 5, "TAS");
    });
    EXPECT_EQ(rivit, QStringList{"313:5,00"});
}

TEST_F(Veroilmoitus, WritingToAFileNotOpenGoesToTheCaller) {
    try {
        // File number 77 has not been opened here. The writer must let the error through and not
        // report it as well, or the caller would handle a failure that had already been shown.
        se_KirjoitaKoodiSumma(77, "305", 1);
        FAIL() << "no error";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, korvio::err::BadFileNameOrNumber);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Veroilmoitus, AmountAsDigits) {
    // The result is the amount in cents without sign or separator, filled with zeros to at least
    // three digits: 0.05 is 5 cents and gives "005", and 0.995 rounds to 100 cents and gives
    // "100".
    const std::pair<double, const char*> tapaukset[] = {
        {12.34, "1234"}, {0.05, "005"},  {-12.34, "1234"},
        {0, "000"},      {0.995, "100"}, {1234567.8, "123456780"},
    };
    for (const auto& [summa, odotettu] : tapaukset) {
        SCOPED_TRACE(summa);
        EXPECT_EQ(fe_SummaNumeroina(summa), odotettu);
    }
}

TEST_F(Veroilmoitus, CorrectionReasonChosenInTheDialog) {
    struct Tapaus {
        const char* nimi;
        std::function<void(frmKorjausperuste&)> kayttaja;
        QStringList rivit;
    };
    // Each option has its own code, 332 to 335, and is written with the value 1. A line needs both
    // a choice and an acceptance by OK or Enter: OK with nothing chosen writes nothing, and
    // Peruuta, Esc and the close box discard a choice already made.
    const Tapaus tapaukset[] = {
        {"Laskuvirhe, OK",
         [&](frmKorjausperuste& f) {
             ui->click(f.optLaskuvirhe);
             ui->click(f.cmdOK);
         },
         {"332:1"}},
        {"Verotarkastus, Enter",
         [&](frmKorjausperuste& f) {
             ui->click(f.optVerotarkastus);
             ui->keys("{ENTER}");
         },
         {"333:1"}},
        {"Alt+K, Enter",
         [&](frmKorjausperuste&) {
             ui->keys("%k");
             ui->keys("{ENTER}");
         },
         {"334:1"}},
        {"Laintulkintavirhe, OK",
         [&](frmKorjausperuste& f) {
             ui->click(f.optLaintulkintavirhe);
             ui->click(f.cmdOK);
         },
         {"335:1"}},
        {"nothing chosen, OK", [&](frmKorjausperuste& f) { ui->click(f.cmdOK); }, {}},
        {"chosen, Peruuta",
         [&](frmKorjausperuste& f) {
             ui->click(f.optLaskuvirhe);
             ui->click(f.cmdPeruuta);
         },
         {}},
        {"chosen, Esc",
         [&](frmKorjausperuste& f) {
             ui->click(f.optVerotarkastus);
             ui->keys("{ESC}");
         },
         {}},
        {"chosen, close box",
         [&](frmKorjausperuste& f) {
             ui->click(f.optVerotarkastus);
             ui->close(f);
         },
         {}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        bool nahty = false;
        // The handler plays the user while the dialog is modal, so it is set before the writer
        // runs. The flag matters for the cases that expect no lines: they would also pass if the
        // dialog never opened.
        ui->onModal<frmKorjausperuste>([&](frmKorjausperuste& f) {
            nahty = true;
            EXPECT_EQ(f.Caption(), "Korjausperuste");
            t.kayttaja(f);
        });
        EXPECT_EQ(kirjoita([](rt::FileNum n) { se_KirjoitaKorjausperuste(n); }), t.rivit);
        EXPECT_TRUE(nahty);
        EXPECT_EQ(forms::loadedInstance<frmKorjausperuste>(), nullptr); // unloaded every time
    }
}

TEST_F(Veroilmoitus, ReverseChargeOfConstructionServices) {
    // The change comes on 1.6.2011, that day included. The values must be compared as dates: as
    // text "1.1.2012" would sort before "1.6.2011" and come out false.
    const std::pair<const char*, bool> erapaivat[] = {
        {"31.5.2011", false},  {"1.6.2011", true},  {"1.1.2012", true},
        {"31.12.2010", false}, {"12.3.2025", true},
    };
    for (const auto& [pvm, odotettu] : erapaivat) {
        SCOPED_TRACE(pvm);
        EXPECT_EQ(OnkoRakPalvKaannAlvErapaiva(pvm), odotettu);
    }
    EXPECT_TRUE(reports.isEmpty());

    struct Kausi {
        const char* vuosi;
        const char* kausi;
        const char* laji;
        bool odotettu;
    };
    // In 2011 the first true periods are K 4 and Q 2, which agree because the second quarter
    // starts with the fourth month. The year goes before the period: 2010/12 is false and 2012/1
    // true. For V the period plays no part, so an empty one will do. The kind is case-sensitive,
    // and an unknown one gives false.
    const Kausi kaudet[] = {
        {"2011", "3", "K", false},  {"2011", "4", "K", true},  {"2011", "1", "Q", false},
        {"2011", "2", "Q", true},   {"2011", "1", "V", true},  {"2011", "", "V", true},
        {"2010", "12", "K", false}, {"2012", "1", "K", true},  {"2011", "4", "k", false},
        {"2011", "12", "X", false}, {"2010", "1", "V", false},
    };
    for (const Kausi& k : kaudet) {
        SCOPED_TRACE(std::string(k.vuosi) + "/" + k.kausi + "/" + k.laji);
        EXPECT_EQ(OnkoRakPalvKaannAlvKohdekausi(k.vuosi, k.kausi, k.laji), k.odotettu);
    }

    // A due date that is no date is False and reported.
    EXPECT_FALSE(OnkoRakPalvKaannAlvErapaiva("31.2.2012"));
    // The list was empty before the bad date, so this one report comes from it. ASSERT stops the
    // test here, since the lines below index the first element.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9050);
    EXPECT_EQ(reports[0].moduuli, "euro.bas");
    EXPECT_EQ(reports[0].rutiini, "OnkoRakPalvKaannAlvErapaiva");
    reports.clear();
}

// A form with just the control array that the clash check reads. All seven lists offer the same
// three places, so any two of them can be made to clash.
class frmVuokrapaikat : public forms::Form {
  public:
    frmVuokrapaikat() : Form("frmVuokrapaikat") {
        for (int i = 0; i < 7; ++i)
            for (const char* paikka : {"A1", "A2", "B1"})
                lstVuokrapaikat[i].AddItem(paikka);
    }
    forms::ControlArray<forms::ListBox> lstVuokrapaikat{this, "lstVuokrapaikat", 7};
};

TEST_F(Veroilmoitus, RentalPlaceChosenTwice) {
    frmVuokrapaikat f;
    f.Show();
    EXPECT_FALSE(fe_VuokrapaikkaKahdesti(f)); // seven empty lists do not clash

    ui->choose(f.lstVuokrapaikat[0], "A1");
    ui->choose(f.lstVuokrapaikat[3], "A2");
    ui->choose(f.lstVuokrapaikat[6], "B1");
    // Four lists still have no choice here; being equally empty must not count as the same place.
    EXPECT_FALSE(fe_VuokrapaikkaKahdesti(f));

    ui->choose(f.lstVuokrapaikat[5], "B1"); // the last pair, 5 and 6
    // The pointer is turned into an hourglass first, so that finding vbDefault afterwards proves
    // that the check itself put it back.
    forms::setMousePointer(forms::vbHourglass);
    ui->expectMsgBox("Valitse siten, että kahdessa sarakkeessa ei ole samaa vuokrapaikkaa!");
    EXPECT_TRUE(fe_VuokrapaikkaKahdesti(f));
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);
    EXPECT_EQ(ui->shownBoxes().size(), 1); // one message, not one per pair
    f.Unload();
}

} // namespace
