// The invoicing lists of the family's invoicing program on the recording printer: the
// receivables and invoice lists, the cash-sales lists and the VAT list headers.
#include "tests/family/reports/ReskontraFixture.h"
#include "tests/family/reports/printing/PerhetulosteFixture.h"
#include "tests/support/PdfLuku.h"

#include "family/reports/printing/Laskutuslistat.h"
#include "platform/print/PdfBackend.h"
#include "platform/runtime/Format.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/frmTulostin.h"

using namespace perhetuloste;
using reskontratesti::reskontraan;

namespace {

// Prints LsTulosta's lists from an invoice database built in the scratch folder and checks the
// columns, totals and page breaks. SetUp points the program's globals at that database; each test
// then adds its rows and calls a list with a title and a selection, which is a condition with ?
// marks plus the values for them, or empty for all rows. The lists start and end their own print
// job, so a test reads the last recorded job straight afterwards. The VAT headers only draw into
// an open job, which their test starts and ends itself. The PDF test redirects the same lists into
// files and reads the text back.
class Laskutuslistat : public PerhetulosteTest {
  protected:
    void SetUp() override {
        PerhetulosteTest::SetUp();
        laskut = scratch.file("laskut.qcx");
        reskontratesti::luoLaskukanta(laskut);
        Globaalit::gdbkvx = laskut;
        // The currency picks the words of the headings: "EURO" gives "euroa" and "Kassa euro",
        // "mk" gives "markkaa" and "Kassa mk".
        Globaalit::gRahayksikko = "EURO";
    }
    const print::Item* otsake(const QString& teksti, int sivu = 1) const { return etsi(teksti, sivu); }
    // Collects the texts of one page whose left edge, or right edge when oikea is true, lies at x,
    // in the order they were recorded. Anything else aligned to the same edge comes along, so the
    // expected lists also name headings and titles.
    QStringList sarake(double x, bool oikea, int sivu = 1) const {
        QStringList out;
        for (const print::Item* t : tekstit(laser->lastJob(), sivu))
            if (std::abs((oikea ? oikeaReuna(t) : vasenReuna(t)) - x) < 0.001) out << t->text;
        return out;
    }
    QString laskut;
};

TEST_F(Laskutuslistat, ReceivablesInNumberOrderWithTheTotalOfThePrintedAmounts) {
    // The numbers are stored as text and added out of order. Sorted as text they would come out as
    // 10, 100, 9; the list has to give 9, 10, 100.
    reskontraan(laskut, "100", "1.3.2004", "Ceder Oy", 30.0, {{"Viitenumero", "1234567890123"}, {"Eräpäivä", "15.3.2004"}});
    reskontraan(laskut, "9", "2.3.2004", "Aalto Oy", 10.125, {{"Kassa-ale pvm", "9.3.2004"}, {"Kassa-mk", 9.8}});
    reskontraan(laskut, "10", "3.3.2004", "Björk Oy", 20.125, {{"Kassa-mk", 0.0}});
    LsTulosta::TulostaKasireskontraLista("Avoimet laskut", {});
    const print::Recording& job = laser->lastJob();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // The company name and the title stand at the left margin too, above the headings.
    EXPECT_EQ(sarake(1.0, false), (QStringList{"Testi Oy", "Avoimet laskut", "Lsno", "9", "10", "100"}));
    for (const auto& [teksti, x] : std::vector<std::pair<QString, double>>{
             {"Pvm", 2.9}, {"Asiakas", 4.7}, {"Kassa pvm", 7.7}, {"Viitenumero", 11.7}, {"Eräpäivä", 15.7}})
        EXPECT_NEAR(vasenReuna(otsake(teksti)), x, 0.001) << teksti.toStdString();
    EXPECT_NEAR(oikeaReuna(otsake("Kassa euro")), 11.5, 0.001);
    EXPECT_NEAR(oikeaReuna(otsake("euroa")), 19.2, 0.001);
    // A cash discount of 0 or Null prints nothing; the reference in groups of five.
    EXPECT_EQ(sarake(11.5, true), (QStringList{"Kassa euro", "9,80"}));
    EXPECT_TRUE(etsi(rt::Format(QString("1234567890123"), "&&&&& &&&&& &&&&& &&&&&")));
    EXPECT_TRUE(etsi("9.3.2004"));
    // The total adds the amounts as printed, rounded to cents.
    const QStringList summat = sarake(19.2, true);
    // The heading "euroa" shares the right edge with the three amounts, which is why the sum below
    // skips the first entry.
    ASSERT_EQ(summat.size(), 4);
    double odotus = 0;
    // The expected total is built from the printed texts because 10.125 and 20.125 fall on half a
    // cent. The raw sum is 60,25, but the rounded rows add up to 60,26 or 60,24, depending on
    // which way halves go.
    for (const QString& s : summat.mid(1))
        odotus += EuroBasYht2::fe_yleisval(s);
    const print::Item* yhteensa = etsi("Yhteensä");
    ASSERT_TRUE(yhteensa);
    EXPECT_TRUE(yhteensa->font.bold);
    EXPECT_NEAR(vasenReuna(yhteensa), 15.3, 0.001);
    const print::Item* summa = etsi(rt::Format(odotus, "### ### ### ##0.00"));
    ASSERT_TRUE(summa);
    // The total ends 0.2 cm left of the amounts above it, which end at 19.2.
    EXPECT_NEAR(oikeaReuna(summa), 19.0, 0.001);
    EXPECT_TRUE(summa->font.bold);
    // A line over the total and two under its text.
    int alla = 0;
    // Only lines that end where the total ends and are exactly as wide as its text count, so the
    // line over the total drops out.
    for (const print::Item* v : viivat(job))
        alla += std::abs(cm(v->to.x()) - 19.0) < 0.001 && std::abs(cm(v->to.x() - v->at.x()) - cm(summa->widthTwips)) < 0.001;
    EXPECT_EQ(alla, 2);
    EXPECT_TRUE(etsi("Sivu 1"));
    EXPECT_TRUE(etsi("Testi Oy"));
}

TEST_F(Laskutuslistat, WideNamesDropTheCashDiscountColumns) {
    const QString nimi = "Hyvin pitkä asiakkaan nimi jatkuu ja jatkuu";
    reskontraan(laskut, "1", "1.3.2004", nimi, 5.0, {{"Kassa-ale pvm", "8.3.2004"}, {"Kassa-mk", 4.9}});
    for (const bool levea : {false, true}) {
        // The option file is rewritten before each run. With 1 the name may fill 6.7 cm and the
        // cash discount columns give way; with 0 it is held to 3.1 cm and they stay.
        rt::writeLines(company + "lasklist.oma", {QString("chkNimiLeveana = %1").arg(levea ? "1" : "0")});
        LsTulosta::TulostaKasireskontraLista("Lista", {});
        const print::Item* n = nullptr;
        // The printed name may be cut, so it is recognised as a beginning of the full one. The
        // length limit keeps an empty or very short text from passing as the name.
        for (const print::Item* t : tekstit(laser->lastJob(), 1))
            if (nimi.startsWith(t->text) && t->text.size() > 3) n = t;
        ASSERT_TRUE(n);
        EXPECT_NEAR(vasenReuna(n), 4.7, 0.001);
        EXPECT_LE(cm(n->widthTwips), levea ? 6.7 : 3.1);
        // The lower bounds show that the name is not cut more than needed, and that the wide
        // setting really goes past the narrow limit.
        EXPECT_GT(cm(n->widthTwips), levea ? 3.1 : 2.0);
        EXPECT_EQ(bool(etsi("Kassa pvm")), !levea);
        EXPECT_EQ(bool(etsi("4,90")), !levea);
        EXPECT_EQ(bool(etsi("8.3.2004")), !levea);
    }
}

TEST_F(Laskutuslistat, PageBreakAfterTheFooterAndTheMarkkaWords) {
    Globaalit::gRahayksikko = "mk";
    // Seventy invoices of 1,00 need more than one page, and the total on the last page must still
    // count them all.
    for (int i = 1; i <= 70; ++i)
        reskontraan(laskut, QString::number(i), "1.3.2004", "Asiakas", 1.0);
    LsTulosta::TulostaKasireskontraLista("Pitkä", {});
    const print::Recording& job = laser->lastJob();
    ASSERT_GE(job.pageCount(), 2);
    const print::Item* sivu1 = etsi("Sivu 1", 1);
    ASSERT_TRUE(sivu1);
    EXPECT_TRUE(sivu1->font.italic);
    EXPECT_EQ(sivu1->font.size, 14);
    // No row reaches below the break limit; the next page starts with the header.
    const double raja = print::printer().ScaleHeight() - 2.5;
    for (const print::Item* t : tekstit(job, 1))
        if (t->font.size == 10) EXPECT_LT(cm(t->at.y()), raja) << t->text.toStdString();
    EXPECT_TRUE(etsi("Pitkä", 2));
    EXPECT_TRUE(etsi("markkaa", 2));
    EXPECT_TRUE(etsi("Kassa mk", 2));
    EXPECT_TRUE(etsi("70,00", job.pageCount()));
}

TEST_F(Laskutuslistat, NothingSelectedAndARefusedPrinter) {
    // With no rows the list shows this message and records no job.
    h->expectMsgBox("Ei tulostettavaa");
    LsTulosta::TulostaKasireskontraLista("Tyhjä", {});
    EXPECT_TRUE(laser->jobs().empty());
    reskontraan(laskut, "1", "1.3.2004", "A", 1.0);
    rt::writeLines(dataRoot + "/kysytulo.oma", {"chkKysyTulostin = 1"});
    // The handler has to be in place before the list is called, because the printer window opens
    // modally inside that call.
    h->onModal<frmTulostin>([&](frmTulostin& f) { h->click(f.cmdPeruuta); });
    LsTulosta::TulostaKasireskontraLista("Peruttu", {});
    EXPECT_TRUE(laser->jobs().empty());
    // Cancelling the printer window ends the list quietly: the one message counted is from the
    // empty list above.
    EXPECT_EQ(h->shownBoxes().filter("Ei tulostettavaa").size(), 1); // the printer window is listed too
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Laskutuslistat, SelectionValuesAreBoundNotSpliced) {
    reskontraan(laskut, "1", "1.3.2004", "O'Brien", 1.0);
    reskontraan(laskut, "2", "1.3.2004", "Muu", 2.0);
    // The apostrophe in the name would end a quoted literal early if the value were written into
    // the condition; passed separately, it finds its row.
    LsTulosta::TulostaKasireskontraLista("Yksi", {"[Asiakkaan nimi] = ?", {"O'Brien"}});
    EXPECT_TRUE(etsi("O'Brien"));
    EXPECT_FALSE(etsi("Muu"));
    h->expectMsgBox("Ei tulostettavaa");
    // Written into the condition, this value would make it true for every row. Bound, it is just a
    // name that no customer has, so nothing is selected.
    LsTulosta::TulostaKasireskontraLista("Ei mitään", {"[Asiakkaan nimi] = ?", {"x' OR '1'='1"}});
    // The one job is the first list's; the second call added none.
    EXPECT_EQ(laser->jobs().size(), 1u);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Laskutuslistat, InvoiceListOfHeadersWithNullFields) {
    reskontratesti::lisaa(laskut, "Laskuotsikot",
                          {{"Laskunnumero", "3"}, {"Viitteemme", "L7"}, {"Päivämäärä", "4.3.2004"},
                           {"Laskutusnimi", "Aalto"}, {"Viitenumero", "12345"}, {"Eräpäivä", "18.3.2004"},
                           {"Loppusumma", 12.5}});
    // The fields not given here stay Null, so the row has neither date, due date nor total, yet it
    // must still be listed.
    reskontratesti::lisaa(laskut, "Laskuotsikot", {{"Laskunnumero", "4"}, {"Laskutusnimi", "Ei summaa"}});
    LsTulosta::TulostaKasireskontraListaAf("Laskut", {});
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(sarake(1.0, false), (QStringList{"Testi Oy", "Laskut", "Lsno", "3", "4"}));
    EXPECT_NEAR(vasenReuna(otsake("Lähete")), 2.9, 0.001);
    EXPECT_NEAR(vasenReuna(etsi("L7")), 2.9, 0.001);
    EXPECT_NEAR(vasenReuna(etsi("Aalto")), 6.7, 0.001);
    EXPECT_EQ(sarake(19.2, true), (QStringList{"euroa", "12,50"})); // a Null total prints nothing
    // One of the two is the row of invoice 3, the other the total, 12,50 + 0.
    EXPECT_TRUE(etsi("12,50") && montako("12,50") == 2);               // and counts 0 in the total
}

TEST_F(Laskutuslistat, CashListHeadingsOnEveryPageAndTheDatabaseTotal) {
    // The first receipt has a long name, to show that this list does not cut it, and the second
    // has a Null amount, which leaves 69 amounts to add.
    for (int i = 1; i <= 70; ++i)
        reskontraan(laskut, QString("%1K").arg(i), "1.3.2004", i == 1 ? "Hyvin pitkä asiakkaan nimi, kokonaan" : "Asiakas",
                    i == 2 ? QVariant() : QVariant(1.25));
    // The asterisk is the wildcard of LIKE, and it works in a bound value too.
    LsTulosta::TulostaKateisLista("Kassa", {"Laskunnumero LIKE ?", {"*K"}});
    const print::Recording& job = laser->lastJob();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    ASSERT_GE(job.pageCount(), 2);
    for (int s = 1; s <= job.pageCount(); ++s) {
        EXPECT_NEAR(vasenReuna(otsake("Kuitti no", s)), 1, 0.001) << s;
        EXPECT_NEAR(vasenReuna(otsake("Pvm", s)), 4, 0.001) << s;
        EXPECT_NEAR(vasenReuna(otsake("Asiakas", s)), 6.5, 0.001) << s;
        EXPECT_NEAR(oikeaReuna(otsake("euroa", s)), 18, 0.001) << s;
    }
    EXPECT_TRUE(etsi("Hyvin pitkä asiakkaan nimi, kokonaan")); // printed whole
    // The total is the database's sum over the selection: 69 x 1,25.
    const print::Item* summa = etsi("86,25", job.pageCount());
    ASSERT_TRUE(summa);
    EXPECT_NEAR(oikeaReuna(summa), 18.0, 0.001);
    EXPECT_NEAR(vasenReuna(etsi("Yhteensä", job.pageCount())), 14.3, 0.001);
}

TEST_F(Laskutuslistat, CashListOfNoAmountsTotalsZero) {
    // In SQL a sum over nothing but Null is itself Null, and the total must still print as 0,00.
    reskontraan(laskut, "1K", "1.3.2004", "A", QVariant());
    LsTulosta::TulostaKateisLista("Kassa", {});
    EXPECT_TRUE(etsi("0,00"));
    EXPECT_EQ(montako("0,00"), 1); // the row's empty amount prints nothing
}

TEST_F(Laskutuslistat, CashSalesPerDayInDateOrder) {
    // The days are added out of order. As text "1.2.2004" would come before "10.1.2004" and
    // "2.1.2004"; the list must follow the calendar instead.
    reskontraan(laskut, "1K", "10.1.2004", "A", 5.0);
    reskontraan(laskut, "2K", "2.1.2004", "B", 1.0);
    reskontraan(laskut, "3K", "2.1.2004", "C", 2.0);
    reskontraan(laskut, "4K", "1.2.2004", "D", 4.0);
    // This invoice does not end in K, so neither its day nor its 100 may show up below.
    reskontraan(laskut, "5", "3.1.2004", "E", 100.0);
    LsTulosta::TulostaKateisPaivittain("Käteismyynti päivittäin", {"Right([Laskunnumero], 1) = ?", {"K"}});
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    QStringList paivat;
    // Only the date cells end in ".2004", so this picks one text per printed day. Two receipts on
    // 2.1. give a single row.
    for (const print::Item* t : laser->lastJob().texts())
        if (t->text.endsWith(".2004")) paivat << t->text;
    EXPECT_EQ(paivat, (QStringList{"2.1.2004", "10.1.2004", "1.2.2004"}));
    EXPECT_TRUE(etsi("Käteismyynti euroa"));
    // The two receipts of 2.1. are added, 1 + 2; the sums row then has 5 + 3 + 4 = 12.
    EXPECT_TRUE(etsi("3,00"));
    EXPECT_TRUE(etsi("12,00")); // the report's sums row
    h->expectMsgBox("Ei tulostettavaa");
    LsTulosta::TulostaKateisPaivittain("Ei mitään", {"Right([Laskunnumero], 1) = ?", {"X"}});
}

TEST_F(Laskutuslistat, VatListHeaders) {
    rt::writeLines(company + "perus.oma", {"KANTA1 = 24", "KANTA2 = 14", "KANTA3 = 10", "KANTA4 = 9"});
    // Each case gives six column widths, the headings expected with their right edges, and the
    // headings that must be missing. "yhteensä" stays at 19.5 and the others are packed leftwards
    // from 17.5. A width of 0 drops its heading and takes no room, so "ALV 10%" ends at 13.5,
    // directly before "ALV 0%" at 15.5.
    const struct {
        std::array<double, 6> leveydet;
        std::vector<std::pair<const char*, double>> otsakkeet;
        std::vector<const char*> poissa;
    } tapaukset[] = {
        {{2, 2, 2, 0, 2, 2},
         {{"ALV 24%", 9.5}, {"ALV 14%", 11.5}, {"ALV 10%", 13.5}, {"ALV 0%", 15.5}, {"AL-veroton", 17.5}, {"yhteensä", 19.5}},
         {"ALV 9%"}},
        {{0, 0, 0, 0, 0, 0}, {{"yhteensä", 19.5}}, {"ALV 24%", "ALV 0%", "AL-veroton"}},
    };
    for (const auto& t : tapaukset) {
        ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
        // Called before the header in every pass, after the rates have been written to perus.oma.
        LsTulosta::AsetaMLEValv();
        LsTulosta::TulostaHeaderALVlista("ALV-lista", t.leveydet);
        print::printer().EndDoc();
        for (const auto& [teksti, x] : t.otsakkeet)
            EXPECT_NEAR(oikeaReuna(etsi(teksti)), x, 0.001) << teksti;
        for (const char* ei : t.poissa)
            EXPECT_FALSE(etsi(ei)) << ei;
        EXPECT_NEAR(vasenReuna(etsi("Asiakas")), 4.1, 0.001);
    }
    ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    LsTulosta::TulostaHeaderALV22("22");
    // Each header gets its own page, so the texts of the second can be looked up by page number.
    print::printer().NewPage();
    LsTulosta::TulostaHeaderALV170("170");
    print::printer().EndDoc();
    EXPECT_NEAR(oikeaReuna(etsi("verollinen 22%")), 16.5, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("yhteensä")), 19, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("veroton 0%", 2)), 17, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("veroton 17%", 2)), 10.5, 0.001);
    EXPECT_EQ(viivat(laser->lastJob(), 1).size(), 1u); // the header rule from 1 to 19.8
    EXPECT_NEAR(cm(viivat(laser->lastJob(), 1)[0]->to.x()), 19.8, 0.001);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A receivables list and a cash list with their totals, as PDFs read back: each list holds
// its own invoices (the cash receipts end in "K") and adds them up. The files go to the
// scratch folder, or to KORVIO_PDF_KANSIO to be looked at.
TEST_F(Laskutuslistat, PdfOfTheLists) {
    // The names bring an ampersand, letters outside ASCII and one long name into the PDF text.
    const char* nimet[] = {"Aalto Oy", "Björkman & Co", "Ceder Ky", "Ääninen Oy", "Hyvin pitkänimisen asiakkaan yritys Oy"};
    // Invoices 1001 to 1025 run from 137,45 to 1 036,25. Odd ones have a cash discount with its
    // date, even ones an amount of 0 and no date.
    for (int i = 1; i <= 25; ++i)
        reskontraan(laskut, QString::number(1000 + i), QString("%1.3.2004").arg(i), nimet[i % 5], 100.0 + i * 37.45,
                    {{"Viitenumero", QString::number(1000 + i) + "3"},
                     {"Eräpäivä", QString("%1.4.2004").arg(i)},
                     {"Kassa-ale pvm", i % 2 ? QString("%1.3.2004").arg(i + 2) : QString()},
                     {"Kassa-mk", i % 2 ? QVariant(98.0 + i) : QVariant(0.0)}});
    for (int i = 1; i <= 12; ++i)
        reskontraan(laskut, QString("%1K").arg(500 + i), QString("%1.3.2004").arg(i), nimet[i % 5], 12.5 * i);
    const QString reskontra = testsupport::uusiPdf(scratch, "perhe-reskontra.pdf");
    {
        // The redirection and the backend last only for this block, so both are gone before the
        // file is read back.
        auto pdf = std::make_shared<print::PdfBackend>(reskontra);
        print::Redirect ohjaus(pdf);
        // This condition and the cash list's are opposites, so each invoice added above belongs to
        // exactly one of the two lists.
        LsTulosta::TulostaKasireskontraLista("Reskontra 31.3.2004", {"Right([Laskunnumero], 1) <> ?", {"K"}});
    }
    const QString kateislista = testsupport::uusiPdf(scratch, "perhe-kateislista.pdf");
    {
        auto pdf = std::make_shared<print::PdfBackend>(kateislista);
        print::Redirect ohjaus(pdf);
        LsTulosta::TulostaKateisLista("Käteismyynnit maaliskuu 2004", {"Right([Laskunnumero], 1) = ?", {"K"}});
    }
    ASSERT_TRUE(reports.isEmpty()) << raportit();

    // 25 × 100 + 37,45 × (1 + ... + 25) = 14 671,25; 12,5 × (1 + ... + 12) = 975.
    const QString saatavat = testsupport::pdfSivut(reskontra).join('\f');
    EXPECT_TRUE(saatavat.contains("Reskontra 31.3.2004"));
    // The pattern takes four-digit numbers at the start of a line. The word boundary keeps out the
    // five-digit references such as 10013, which begin the same way.
    EXPECT_EQ(testsupport::osumat(saatavat, "(?m)^10\\d\\d\\b").size(), 25) << saatavat.toStdString();
    EXPECT_FALSE(saatavat.contains("501K"));
    // The total has to stand on the same line as its label and end that line.
    EXPECT_TRUE(saatavat.contains(QRegularExpression("Yhteensä +14 671,25\n"))) << saatavat.toStdString();
    const QString kateinen = testsupport::pdfSivut(kateislista).join('\f');
    EXPECT_TRUE(kateinen.contains("Käteismyynnit maaliskuu 2004"));
    // Receipts 501K to 512K make twelve; the K in the pattern keeps other three-digit numbers out
    // of the count.
    EXPECT_EQ(testsupport::osumat(kateinen, "\\b5\\d\\dK\\b").size(), 12) << kateinen.toStdString();
    EXPECT_FALSE(kateinen.contains("1001"));
    EXPECT_TRUE(kateinen.contains(QRegularExpression("Yhteensä +975,00\n"))) << kateinen.toStdString();
}

} // namespace
