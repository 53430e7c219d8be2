// The family's segment printer, its page headers and printing helpers, and the structure
// printout of an invoice database, on the recording printer; and the look of both printers
// as PDF files (into KORVIO_PDF_KANSIO when it is set).
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/printing/RsPaperillePatka.h"
#include "family/reports/printing/RsPaperillePerus.h"
#include "platform/print/PdfBackend.h"
#include "platform/runtime/Dates.h"
#include "printing/Tulostuspalvelut.h"

using namespace perhetuloste;

namespace {

class Patka : public PerhetulosteTest {
  protected:
    // A job of the test's own, as a caller of the segment printer starts it.
    void aloita() {
        ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    }
    const print::Recording& valmis() {
        print::printer().EndDoc();
        return laser->lastJob();
    }
    void patka(db::Recordset& rs, const QString& otsikko, QString o, QString l, QString m) {
        EuroBasYhteinen::se_RsPaperillePatka(rs, otsikko, "", "", o, l, m, "", 10, "");
    }
    static double hDq() { return print::printer().TextHeight("dq"); }
    static double askel() { return 1.1 * hDq(); }
};

TEST_F(Patka, EmptyRecordsetPrintsNothing) {
    db::Recordset rs = taulu("Nimi TEXT(20)", {});
    aloita();
    patka(rs, "Tyhjä", "", "", "");
    EXPECT_FALSE(print::printer().jobOpen());
    EXPECT_TRUE(h->shownBoxes().isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Patka, ColumnsCellsAndSums) {
    db::Recordset rs = taulu("A TEXT(5), B DOUBLE, C DOUBLE, D DOUBLE, E TEXT(10)",
                             {{"a1", 9.0, 1.5, 2.0, "12 mk"}, {"a2", 9.0, QVariant(), 3.0, QVariant()}});
    aloita();
    patka(rs, "Osa", "A;B;C;Pisteellinen otsikko;E;", "2;0;3;1;3;", "v;0.00;0.00;.;o;");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // The hidden column has no heading, cells or sum; the next starts 2.1 cm right of the margin.
    for (const char* poissa : {"B", "9,00", "18,00"})
        EXPECT_FALSE(etsi(poissa)) << poissa;
    EXPECT_NEAR(oikeaReuna(etsi("C")), 3.6 + 3, 0.01);
    const print::Item* c1 = etsi("1,50");
    ASSERT_TRUE(c1);
    EXPECT_NEAR(oikeaReuna(c1), 6.6, 0.01);
    // The Null row leaves its cell empty; the sum is of 1,50 alone.
    const print::Item* summa = etsiAlempaa("1,50", cm(c1->at.y()) + 0.1);
    ASSERT_TRUE(summa);
    EXPECT_NEAR(oikeaReuna(summa), 6.6, 0.01);
    // "." sums the raw values: " 5" with its leading blank.
    EXPECT_TRUE(etsi(" 5"));
    // A heading wider than its right-aligned column starts at its edge and is cut.
    const print::Item* pitka = nullptr;
    for (const print::Item* t : tekstit(job, 1))
        if (t->text.startsWith("Pist")) pitka = t;
    ASSERT_TRUE(pitka);
    EXPECT_NEAR(vasenReuna(pitka), 6.7, 0.01);
    EXPECT_LE(cm(pitka->widthTwips), 1.0);
    // Cells keep " mk"; the segment's own header is the title in 12 point, no company name.
    EXPECT_TRUE(etsi("12 mk"));
    EXPECT_EQ(etsi("Osa")->font.size, 12);
    EXPECT_FALSE(etsi("Testi Oy"));
    EXPECT_FALSE(etsi("Sivu 1"));
}

TEST_F(Patka, ErotusRowPrintsOnlyItsLastColumnBold) {
    db::Recordset rs = taulu("Laji TEXT(10), Debet DOUBLE, Kredit DOUBLE",
                             {{"Myynti", 10.0, 4.0}, {"EROTUS", 6.0, 6.5}});
    aloita();
    patka(rs, "Erotus", "", "3;3;3;", "v;0.00;0.00;");
    valmis();
    EXPECT_TRUE(etsi("6,50")->font.bold);
    EXPECT_FALSE(etsi("6,00")->font.bold);
    EXPECT_FALSE(etsi("EROTUS")->font.bold);
    EXPECT_FALSE(etsi("4,00")->font.bold);
    EXPECT_FALSE(etsiAlempaa("10,50", cm(etsi("6,50")->at.y()) + 0.1)->font.bold); // the sum
}

TEST_F(Patka, SegmentsFollowEachOtherAndRepeatTheirHeaderOnANewPage) {
    QList<QVariantList> r;
    for (int i = 1; i <= 70; ++i)
        r << QVariantList{QString("Rivi %1").arg(i), 1.0};
    db::Recordset pitka = taulu("Nimi TEXT(20), Arvo DOUBLE", r);
    db::Recordset lyhyt = taulu("Nimi TEXT(20), Arvo DOUBLE", {{"Toinen", 2.0}}, "L");
    aloita();
    patka(lyhyt, "Ensimmäinen", "", "5;3;", "v;0.00;");
    const double alku = print::printer().CurrentY();
    patka(lyhyt, "Toinen osa", "", "5;3;", "v;0.00;");
    patka(pitka, "Kolmas osa", "", "5;3;", "v;0.00;");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // The second segment starts where the first left the print position: two lines under its sums.
    EXPECT_NEAR(cm(etsi("Toinen osa")->at.y()), alku, 0.01);
    std::vector<const print::Item*> kaksi;
    for (const print::Item* t : job.texts())
        if (t->text == "2,00") kaksi.push_back(t);
    ASSERT_EQ(kaksi.size(), 4u); // a cell and a sum in each short segment
    EXPECT_NEAR(alku, cm(kaksi[1]->at.y()) + 2 * askel(), 0.01);
    ASSERT_GE(job.pageCount(), 2);
    EXPECT_TRUE(etsi("Sivu 1", 1));
    // The page break repeats the third segment's own header 1 cm from the top.
    const print::Item* uudelleen = etsi("Kolmas osa", 2);
    ASSERT_TRUE(uudelleen);
    EXPECT_NEAR(cm(uudelleen->at.y()), 1.0, 0.01);
    EXPECT_FALSE(etsi("Testi Oy", 2));
    EXPECT_TRUE(etsi("70,00", job.pageCount()));
    EXPECT_FALSE(etsi(QString("Sivu %1").arg(job.pageCount()), job.pageCount())); // the caller's to print
}

TEST_F(Patka, SumsWithoutRoomGoUnderTheFullPageHeader) {
    db::Recordset rs = taulu("Nimi TEXT(20), Arvo DOUBLE", {{"a", 1.0}, {"b", 2.0}});
    sivukoko(20, 40);
    aloita();
    patka(rs, "Mitta", "", "5;3;", "v;0.00;");
    valmis();
    const double yb = cm(etsi("b")->at.y());
    // The page made so that after the last row fewer than two text heights are left.
    sivukoko(20, yb + askel() + 2.5 + 1.5 * hDq());
    aloita();
    patka(rs, "Mitta", "", "5;3;", "v;0.00;");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    ASSERT_EQ(job.pageCount(), 2);
    EXPECT_TRUE(etsi("Testi Oy", 2)); // the full header, company name included
    EXPECT_EQ(etsi("Mitta", 2)->font.size, 14);
    const print::Item* summa = etsi("3,00", 2);
    ASSERT_TRUE(summa);
    const std::vector<const print::Item*> v = viivat(job, 2);
    ASSERT_EQ(v.size(), 2u); // the header's rules only: none above the sums
    EXPECT_NEAR(cm(summa->at.y()), cm(v[1]->at.y()) + 0.2 * hDq(), 0.01);
}

TEST_F(Patka, PrinterErrorEndsSilentlyAndOtherFailuresSendTheJobAndReport) {
    db::Recordset rs = taulu("Nimi TEXT(20)", {{"a"}});
    // A failure after the first segment: the caller's job goes out with what was printed.
    aloita();
    patka(rs, "Eka", "", "4;", "v;");
    QString o, l = "4;", m = "v;";
    EuroBasYhteinen::se_RsPaperillePatka(rs, "Toka", "", "", o, l, m, "", 10, "Ei tällaista fonttia");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 2045);
    EXPECT_EQ(reports[0].moduuli, "euro");
    EXPECT_EQ(reports[0].rutiini, "se_RsPaperillePatka");
    EXPECT_FALSE(laser->jobOpen());
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_TRUE(etsi("Eka"));
    // No printer at all: the printer error ends it without a word.
    print::setDeviceProvider(std::make_shared<print::RecordingDevices>());
    patka(rs, "Kolmas", "", "4;", "v;");
    EXPECT_EQ(reports.size(), 1);
    print::setDeviceProvider(devices);
}

TEST_F(Patka, HeadersOfTheFamilysPrinters) {
    db::Recordset rs = taulu("Nimi TEXT(10), Summa DOUBLE, Selite TEXT(10), Kpl DOUBLE",
                             {{"a", 1.0, "b", 2.0}});
    rt::writeLines(company + "tulpvm.oma", {"chkTulostetaan = 1", "txtTulostuspaiva = 5.3.2004"});
    Globaalit::gTuotekoodi = "XE";
    aloita();
    // EriPvk: the date alone for every product, a text column behind a "0.00" column 0.3 cm
    // further right, and every column after it.
    QString o, l = "2;3;3;2;", m = "v;0.00;v;0.00;";
    EuroBasYhteinen::se_RsPaperilleOtsikkoEriPvk(rs, "Päiväkirja", "Ala", "", o, l, m, "", 10, "");
    valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const print::Item* pvm = etsi("5.3.2004");
    ASSERT_TRUE(pvm);
    EXPECT_NEAR(oikeaReuna(pvm), 19, 0.01);
    EXPECT_NEAR(vasenReuna(etsi("Nimi")), 1.5, 0.01);
    EXPECT_NEAR(oikeaReuna(etsi("Summa")), 1.5 + 2 + 0.1 + 3, 0.01);
    EXPECT_NEAR(vasenReuna(etsi("Selite")), 6.7 + 0.3, 0.01);
    EXPECT_NEAR(oikeaReuna(etsi("Kpl")), 6.7 + 0.3 + 3 + 0.1 + 2, 0.01);
    EXPECT_TRUE(etsi("Testi Oy"));

    // IsTod: bold throughout, margins 1 and 0.2, "Tulostettu" and the business ID for XE, and
    // the bold state put back both ways.
    rt::writeLines(company + "perus.oma", {"txtLYtunnus = 1234567-8"});
    print::Printer& p = print::printer();
    for (const bool lihavana : {false, true}) {
        aloita();
        p.setFontBold(lihavana);
        QString o2, l2 = "3;4;", m2 = "v;0.00;";
        EuroBasYhteinen::se_RsPaperilleOtsikkoIsTod(rs, "Taulukko", "", "", o2, l2, m2, "", 10, "", 7.4);
        EXPECT_EQ(p.FontBold(), lihavana);
        const print::Recording& job = valmis();
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_TRUE(etsi("Tulostettu 5.3.2004"));
        EXPECT_NEAR(oikeaReuna(etsi("Y-tunnus 1234567-8")), 19, 0.01);
        EXPECT_TRUE(etsi("Testi Oy")->font.bold);
        EXPECT_NEAR(vasenReuna(etsi("Taulukko")), 1, 0.01);
        EXPECT_NEAR(vasenReuna(etsi("Nimi")), 1.1, 0.01);
        for (const print::Item* v : viivat(job)) {
            EXPECT_NEAR(cm(v->at.x()), 1, 0.01);
            EXPECT_NEAR(cm(v->to.x()), 8.4, 0.01);
        }
    }
    EXPECT_EQ(EuroBasYhteinen::gVasenMarginaali, 1);
    EXPECT_EQ(EuroBasYhteinen::gSarakevali, 0.2);

    // The header without columns: date, title, company, subtitles and one rule.
    Globaalit::gTuotekoodi.clear();
    aloita();
    EuroBasYhteinen::se_PaperilleOtsikko("Luettelo", "Alaotsikko", "");
    const print::Recording& job = valmis();
    EXPECT_TRUE(etsi("5.3.2004"));
    EXPECT_NEAR(cm(etsi("Luettelo")->at.y()), 1, 0.01);
    EXPECT_GT(etsi("Alaotsikko")->at.y(), etsi("Testi Oy")->at.y());
    EXPECT_EQ(viivat(job).size(), 1u);
    EXPECT_EQ(EuroBasYhteinen::gVasenMarginaali, 1.5);
}

TEST_F(Patka, SmallHelpers) {
    aloita();
    print::Printer& p = print::printer();
    p.setCurrentY(2);
    EuroBasYhteinen::se_PrintRiveittain("a\r\nb");
    const double ennen = p.CurrentY();
    EuroBasYhteinen::se_PrintRiveittain(""); // one empty line
    const double jalkeen = p.CurrentY();
    EXPECT_NEAR(jalkeen - ennen, askel(), 1e-6);
    EuroBasYhteinen::se_Print2("vasen", 2, "oikea", 12);
    // se_Print2 steps by the width of "dq", se_Print by its height.
    EXPECT_NEAR(p.CurrentY() - jalkeen, 1.1 * p.TextWidth("dq"), 1e-6);
    EuroBasYhteinen::PaperilleKatkoviiva(3, 4);
    EXPECT_EQ(p.DrawStyle(), print::vbSolid);
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const print::Item* a = etsi("a");
    const print::Item* b = etsi("b");
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(cm(b->at.y()) - cm(a->at.y()), askel(), 0.01);
    EXPECT_NEAR(vasenReuna(etsi("vasen")), 2, 0.01);
    EXPECT_NEAR(vasenReuna(etsi("oikea")), 12, 0.01);
    EXPECT_EQ(etsi("vasen")->at.y(), etsi("oikea")->at.y());
    const std::vector<const print::Item*> v = viivat(job);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->drawStyle, print::vbDash);
    EXPECT_NEAR(cm(v[0]->at.x()), 3, 0.01);
    EXPECT_NEAR(cm(v[0]->to.x()), 7, 0.01);

    rt::setClockForTests(QDateTime(QDate(2004, 3, 5), QTime(12, 0)));
    EXPECT_EQ(EuroBasYhteinen::fe_TanaanPvm(), "5.3.2004");
    rt::setClockForTests(QDateTime());
}

TEST_F(Patka, StructureOfTheSampleInvoiceDatabase) {
    // Without the setting the user is told and nothing is printed.
    h->expectMsgBox("MALLILASKUTIETOKANTA");
    EuroBasYhteinen::se_TulostaTietokannanRakenne();
    EXPECT_TRUE(laser->jobs().empty());

    const QString malli = dataRoot + "/malli.qcx";
    {
        db::Database d = db::CreateDatabase(malli);
        d.Execute("CREATE TABLE Asiakkaat (Nimi TEXT(40), Saldo DOUBLE, Luotu DATETIME)");
        d.Execute("CREATE TABLE Laskut (Numero TEXT(10))");
        d.Close();
    }
    rt::writeLines(dataRoot + "/asennus.oma", {"MALLILASKUTIETOKANTA = malli.qcx"});
    EuroBasYhteinen::se_TulostaTietokannanRakenne();
    const print::Recording& job = laser->lastJob();
    ASSERT_EQ(job.pageCount(), 3);
    EXPECT_TRUE(etsi("Tietokanta:" + malli, 1));
    EXPECT_TRUE(etsi("Taulut:", 1));
    EXPECT_NEAR(vasenReuna(etsi("Asiakkaat", 1)), 3, 0.01);
    EXPECT_TRUE(etsi("Laskut", 1));
    EXPECT_TRUE(etsi("Taulu:Asiakkaat", 2));
    const print::Item* saldo = etsi("1 - Saldo", 2);
    ASSERT_TRUE(saldo);
    EXPECT_EQ(saldo->font.size, 12);
    const print::Item* tyyppi = etsi("Number (double)", 2);
    ASSERT_TRUE(tyyppi);
    EXPECT_NEAR(vasenReuna(tyyppi), 10, 0.01);
    EXPECT_EQ(tyyppi->at.y(), saldo->at.y());
    EXPECT_TRUE(etsi("Text", 2));
    EXPECT_TRUE(etsi("8", 2)); // a date field by its type number
    EXPECT_TRUE(etsi("0 - Numero", 3));
}

TEST_F(Patka, PdfOfAWholeReportAndOfTwoSegments) {
    // The invoice-row fixture: an invoice database filled as the invoicing program fills it.
    const QString polku = company + "laskut.qcx";
    Syotto::LuoSaveTietokanta(polku);
    db::Database laskut = db::OpenDatabase(polku);
    const char* nimikkeet[] = {"Ruuvi M6", "Mutteri M6", "Aluslevy", "Kattohuopa 10 m²", "Öljy 1 l"};
    laskut.BeginTrans();
    for (int i = 0; i < 150; ++i) {
        laskut.executeWith("INSERT INTO Tuoterivit (Laskuntunniste, Laskunnumero, Tuotenumero, Nimike, [Määrä], "
                           "[a-hinta], [netto mk], [alv %], [brutto mk]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {QString::number(1 + i / 5), QString::number(1001 + i / 5), QString("T%1").arg(i % 5),
                            QString::fromUtf8(nimikkeet[i % 5]), double(i % 7 + 1), 2.5 + i % 5,
                            (i % 7 + 1) * (2.5 + i % 5), 24.0, (i % 7 + 1) * (2.5 + i % 5) * 1.24});
    }
    laskut.CommitTrans();
    db::Recordset rivit = laskut.OpenRecordset(
        "SELECT Laskunnumero, Tuotenumero, Nimike, [Määrä], [a-hinta], [netto mk], [brutto mk] FROM Tuoterivit",
        db::dbOpenSnapshot);
    Globaalit::gRahayksikko = "EURO";
    QString o = "Lasku;Tuote;Nimike;Määrä;A-hinta;Netto mk;Brutto mk;", l = "1,5;1,5;5;1,5;2;2,5;2,5;",
            m = "v;v;v;0;0.00;0.00;0.00;";
    EuroBasYht2::se_RsPaperillePerus(rivit, "Laskurivit", "Tammikuu 2004", "", "Yhteensä kaikki laskut", "", "", o,
                                     l, m, "", 10, "");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const print::Recording perus = laser->lastJob();
    EXPECT_EQ(perus.pageCount(), 3);

    db::Recordset alv = laskut.OpenRecordset(
        "SELECT [alv %], Count(*) AS Riveja, Sum([netto mk]) AS Netto, Sum([brutto mk]) AS Brutto FROM Tuoterivit "
        "GROUP BY [alv %]",
        db::dbOpenSnapshot);
    db::Recordset tuotteet = laskut.OpenRecordset(
        "SELECT Nimike, Sum([Määrä]) AS Kpl, Sum([netto mk]) AS Netto FROM Tuoterivit GROUP BY Nimike",
        db::dbOpenSnapshot);
    aloita();
    patka(tuotteet, "Myynti tuotteittain", "Tuote;Kpl;Netto;", "5;2;3;", "v;0;0.00;");
    patka(alv, "Myynti verokannoittain", "Alv %;Rivejä;Netto;Brutto;", "2;2;3;3;", "0.0;0;0.00;0.00;");
    EuroBasYhteinen::se_RsPaperilleFooter();
    const print::Recording& osat = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();

    const QString kansio = qEnvironmentVariable("KORVIO_PDF_KANSIO").isEmpty()
                               ? scratch.path()
                               : qEnvironmentVariable("KORVIO_PDF_KANSIO");
    print::PdfBackend a(kansio + "/perhe-raportti.pdf");
    print::replay(perus, a);
    EXPECT_EQ(a.pagesWritten(), 3);
    print::PdfBackend b(kansio + "/perhe-segmentit.pdf");
    print::replay(osat, b);
    EXPECT_EQ(b.pagesWritten(), 1);
}

} // namespace
