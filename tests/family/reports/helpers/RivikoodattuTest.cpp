// The line-coded print file on the recording printer: sheets, rows and columns of the
// block codes, carriage-control advances, fonts and the OEM code page.
#include "family/reports/helpers/Rivikoodattu.h"
#include "printing/frmTulostin.h"
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include <QFile>

using namespace perhetuloste;

namespace {

class Rivikoodattu : public PerhetulosteTest {
  protected:
    QString tiedosto(const QByteArray& sisalto) {
        const QString polku = scratch.file("lomake.txt");
        QFile f(polku);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sisalto);
        return polku;
    }
    const print::Recording& tulosta(const QByteArray& sisalto, int tila = 0) {
        EuroBasTuko::se_TulostaRivikoodattuTiedosto(tiedosto(sisalto), tila);
        EXPECT_FALSE(print::printer().jobOpen());
        return laser->lastJob();
    }
    static double mLeveys(double koko) {
        print::Printer& p = print::printer();
        p.setScaleMode(print::vbCentimeters);
        p.setFontName("Courier New");
        p.setFontSize(koko);
        return p.TextWidth("M");
    }
};

TEST_F(Rivikoodattu, SheetsBeginAtPageMarks) {
    QByteArray viisi;
    for (int s = 1; s <= 5; ++s)
        viisi += "EPLK\r\n10Sivu " + QByteArray::number(s) + "\r\n";
    // The first mark finds nothing placed: no empty first sheet.
    EXPECT_EQ(tulosta(viisi).pages.size(), 5u);
    EXPECT_EQ(etsi("Sivu 1", 1)->page, 1);
    // Mode 2 stops at the fourth mark.
    const print::Recording& kolme = tulosta(viisi, 2);
    EXPECT_EQ(kolme.pages.size(), 3u);
    EXPECT_TRUE(etsi("Sivu 3", 3));
    EXPECT_EQ(montako("Sivu 4"), 0);
    // A sheet of one line is a sheet of its own; other "E" lines are skipped.
    const print::Recording& yksi = tulosta("30Eka\r\nEPLK\r\nEXTRA\r\n30Toka\r\n");
    ASSERT_EQ(yksi.pages.size(), 2u);
    EXPECT_TRUE(etsi("Toka", 2));
    EXPECT_EQ(montako("XTRA"), 0);
}

TEST_F(Rivikoodattu, ModeTwoCountsTheSheetsBegunAtTheBottomOfASheetToo) {
    // Row 57 and forty lines below it run past the bottom of a sheet.
    const QByteArray alas = "60Alas\r\n" + QByteArray(" 0Rivi\r\n").repeated(40);
    const QByteArray kaksi = "30Eka\r\nEPLK\r\n30Toka\r\nEPLK\r\n";
    const struct {
        const char* nimi;
        QByteArray sisalto;
        const char* viimeinen; // printed on the third sheet in mode 2
    } tapaukset[] = {
        {"two marks after a full sheet", alas + "EPLK\r\n30Kolmas\r\nEPLK\r\n30Neljas\r\n", "Kolmas"},
        {"a full third sheet", kaksi + alas, "Rivi"},
        {"carriage returns within a line", kaksi + "60" + QByteArray("Osa\r").repeated(40) + "Loppu\r\n", "Osa"},
        // What the fuzzer found: lines without text run past the second sheet's bottom.
        {"empty lines", QByteArray::fromHex("454b0d0a3130456bdb610d0a45504c4bffffffff600a36300a45587600766f696365696e760a0a0a"
                                            "0a0a0a0a0af6f5f5f5f5f5f5f10a0a0a0a0a0a0aab0a45504c4b0d0a0a"),
         nullptr},
    };
    for (const auto& t : tapaukset) {
        EXPECT_EQ(tulosta(t.sisalto).pages.size(), 4u) << t.nimi;
        const print::Recording& job = tulosta(t.sisalto, 2);
        EXPECT_EQ(job.pages.size(), 3u) << t.nimi;
        for (const print::Item* i : job.texts())
            EXPECT_LE(i->page, 3) << t.nimi << ": " << i->text.toStdString();
        if (t.viimeinen) EXPECT_TRUE(etsi(t.viimeinen, 3)) << t.nimi;
    }
}

TEST_F(Rivikoodattu, BlockCodesPlaceRowsAndColumns) {
    const print::Recording& job = tulosta("10Eka\r\n10Yli\r\n2xToinen\r\n60Alas\r\n00Kaksi\r\n+0Paalle\r\n"
                                          "-0Kolme\r\n 0Yksi\r\n");
    ASSERT_EQ(job.pages.size(), 1u);
    const double rivi = 10.0 / 24.0;
    // The recorded places are whole twips: compare within three.
    const double m = mLeveys(10);
    const print::Item* eka = etsi("Eka");
    const print::Item* yli = etsi("Yli");
    ASSERT_TRUE(eka && yli);
    // Two "1" lines in a row are placed once: the second prints over the first.
    EXPECT_NEAR(cm(eka->at.y()), rivi, 0.005);
    EXPECT_NEAR(cm(eka->at.x()), 8 * m + 0.6, 0.005);
    EXPECT_EQ(eka->at, yli->at);
    EXPECT_NEAR(cm(etsi("Toinen")->at.y()), 9 * rivi, 0.005);
    const print::Item* alas = etsi("Alas");
    EXPECT_NEAR(cm(alas->at.y()), 57 * rivi, 0.005);
    EXPECT_NEAR(cm(alas->at.x()), 6 * m + 0.6, 0.005);
    // "0" leaves one empty line between, "+" prints over, "-" leaves two, others none.
    const double h = cm(alas->heightTwips);
    const print::Item* kaksi = etsi("Kaksi");
    EXPECT_NEAR(cm(kaksi->at.y()) - cm(alas->at.y()), 2 * h, 0.005);
    EXPECT_EQ(etsi("Paalle")->at.y(), kaksi->at.y());
    EXPECT_NEAR(cm(etsi("Kolme")->at.y()) - cm(kaksi->at.y()), 3 * h, 0.005);
    EXPECT_NEAR(cm(etsi("Yksi")->at.y()) - cm(etsi("Kolme")->at.y()), h, 0.005);
    // Codes other than 1 to 6 keep the column of the block.
    EXPECT_NEAR(cm(kaksi->at.x()), 6 * m + 0.6, 0.005);
}

TEST_F(Rivikoodattu, FontsAndTheOemCodePage) {
    tulosta("30Nolla\r\n31Yhdeks\x84n\r\n38Lihava\r\n39Muu\r\n3 \x84iti \r\n");
    const struct {
        const char* teksti;
        double koko;
        bool lihava;
    } tapaukset[] = {{"Nolla", 10, false}, {"Yhdeks\xc3\xa4n", 9, false}, {"Lihava", 9, true}, {"Muu", 10, false}};
    for (const auto& t : tapaukset) {
        const print::Item* i = etsi(QString::fromUtf8(t.teksti));
        ASSERT_TRUE(i) << t.teksti;
        EXPECT_EQ(i->font.name, "Courier New");
        EXPECT_EQ(i->font.size, t.koko) << t.teksti;
        EXPECT_EQ(i->font.bold, t.lihava) << t.teksti;
        EXPECT_FALSE(i->font.italic);
    }
    // The OEM byte of "ä" (0x84) prints as "ä"; trailing blanks go.
    EXPECT_TRUE(etsi(QString::fromUtf8("äiti")));
}

TEST_F(Rivikoodattu, CancelledPrintStartOpensNoFile) {
    rt::writeLines(dataRoot + "/kysytulo.oma", {"chkKysyTulostin = 1"});
    h->onModal<frmTulostin>([&](frmTulostin& f) { h->click(f.cmdPeruuta); });
    // The file is missing: a print start that went on would fail on it.
    EuroBasTuko::se_TulostaRivikoodattuTiedosto(scratch.file("puuttuu.txt"), 0);
    EXPECT_EQ(laser->jobs().size(), 0u);
}

} // namespace
