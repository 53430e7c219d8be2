// Layouts printed through the own-layout print to real PDF files on the "PDF-tiedosto" printer
// (the layout below names it by its former name, "PDF file", as older layout files do):
// pages, embedded fonts and word positions read back with poppler's tools. With the
// environment variable KORVIO_TULOSTEKANSIO set the files are also copied there.
#include "tests/printing/TulostusFixture.h"

#include "platform/print/Backend.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Runs a poppler tool and returns what it wrote to standard output. A tool that is missing, runs
// over 30 seconds or ends with an error adds a failure and gives an empty string; the test then
// goes on to its own checks.
QString ajaTyokalu(const QString& ohjelma, const QStringList& argumentit) {
    QProcess p;
    p.start(ohjelma, argumentit);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << ohjelma.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PdfTuloste : public TulostusTest {
  protected:
    void SetUp() override {
        TulostusTest::SetUp();
        pdfKansio = scratch.path() + "/pdf";
        print::setPdfFolder(pdfKansio);
        // From here jobs go to the system's printers instead of recorders, so the results are read
        // from the PDF files and not from laser or toinen.
        print::setDeviceProvider(print::systemPrinters());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the PDF printer.
        ASSERT_TRUE(print::SetPrinter(print::kPdfFilePrinter));
        puoli.sanasto = [](tulostus::Tulostustila& t, const QString& nimi) -> std::optional<QVariant> {
            if (nimi == "NIMI") return QVariant("Korvio Testi Oy");
            if (nimi == "LOPPUSUMMA") return QVariant("1 234,50");
            // The part after "(" without its last character is the row number: "Nim(8)" gives "8)"
            // and then "Tuote 8".
            if (nimi.contains('(')) return QVariant("Tuote " + nimi.section('(', 1).chopped(1));
            (void)t;
            return std::nullopt;
        };
        puoli.tulostaTuoterivi = [](tulostus::Tulostustila& t) {
            print::Printer& p = print::printer();
            // The row's start is read before the name is printed, because printing moves the
            // current position. The quantity is then set to end 12 units to the right of that
            // start, whatever the length of the name.
            const double x = p.CurrentX();
            p.Print(t.gTulostusrivit["Nimike"].Value().toString(), print::End::Continue);
            const QString maara = t.gTulostusrivit["Tuotenumero"].Value().toString() + " kpl";
            p.setCurrentX(x + 12 - p.TextWidth(maara));
            p.Print(maara, print::End::Continue);
        };
    }
    void TearDown() override {
        // The folder setting outlives the fixture object, so it is cleared before the scratch
        // folder it points into is given up.
        print::setPdfFolder(QString());
        TulostusTest::TearDown();
    }

    // The PDF the last job wrote.
    QString viimeisinPdf() const {
        // QDir::Time sorts the newest file first. With no PDF at all the result is empty, which
        // the tests check before they use the path.
        const QStringList t = QDir(pdfKansio).entryList({"*.pdf"}, QDir::Files, QDir::Time);
        return t.isEmpty() ? QString() : pdfKansio + "/" + t.first();
    }
    void sailyta(const QString& pdf, const QString& nimi) {
        const QString kansio = qEnvironmentVariable("KORVIO_TULOSTEKANSIO");
        if (kansio.isEmpty()) return;
        // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
        QFile::remove(kansio + "/" + nimi);
        QFile::copy(pdf, kansio + "/" + nimi);
    }
    // xMin of a word in points from the page's left edge.
    static double sananX(const QString& bbox, const QString& sana) {
        // The tool writes one word element for each run of characters without blanks, so the word
        // searched for must not hold a blank. Escaping is needed for words such as "Rivi(2)",
        // whose parentheses would otherwise form a group. A word that is not found gives -1, far
        // from any expected column.
        const QRegularExpression re(
            "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">" +
            QRegularExpression::escape(sana) + "</word>");
        const auto m = re.match(bbox);
        return m.hasMatch() ? m.captured(1).toDouble() : -1;
    }
    // Where the layout's grid column starts on the PDF page, in points.
    static double sarakkeenPisteet(int sarake) {
        const double leveys = (11906.0 - 480.0) / 567.0; // A4 less the printer's edges, cm
        // The 480 twips of edges are 240 on each side, which is 12 points at 20 twips a point. The
        // column's place is in centimetres and is turned into points by 72 / 2.54.
        return 12.0 + tulostus::sarakkeenX(sarake, 1.0, leveys) / 2.54 * 72.0;
    }

    QString pdfKansio;
};

TEST_F(PdfTuloste, LayoutWithEveryConstructPrintsToAPdfFile) {
    teeRivit(8);
    QImage logo(300, 120, QImage::Format_RGB32);
    logo.fill(QColor(30, 60, 140));
    ASSERT_TRUE(logo.save(company + "Logo.png"));
    rt::writeLines(company + "logot.oma", {"LOGO0 = " + company + "Logo.png", "LEVEYS0 = 3", "KORKEUS0 = "});
    // Courier New shows up in the PDF as Liberation Mono, its substitute with the same widths,
    // which the font check below looks for.
    rt::writeLines(company + "fontit.oma", {"txtFontName(3) = Courier New", "txtFontSize(3) = 12"});
    // The switch on the second line names the printer already in use. It must not split the job,
    // since the name printed on the line above it is looked for in the same PDF. The named line
    // takes row 1 and the block repeats for rows 2 to 8, while the dynamic row prints all eight
    // rows again and keeps everything on one page.
    const QStringList sovitusrivit{
        "@LOGO1                                        @NIMI[otsikko]",
        "@KIRJOITIN[<PDF file>]                        @SIVUNUMERO",
        "",
        "",
        "<Hyvä asiakas>[2]                             Tilausvahvistus[otsikko]",
        "--------------------------------------------------------------------------------",
        "@NIMIKE(*)  Ensimmäinen:          @Nim(*)",
        "@TOISTORIVIT",
        "        Rivi(*)                   @Nim(*)",
        "@TOISTORIVIT",
        "-----------",
        "@DYNRIVI",
        "@000",
        "<Vain viimeisellä sivulla>",
        "@000",
        "@000TUOTERIVI",
        "@000TUOTERIVI",
        "Yhteensä                                                              #LOPPUSUMMA",
        "@9999"};
    tulosta(sovitus(sovitusrivit, "kaikki.lom"));
    const QString pdf = viimeisinPdf();
    ASSERT_FALSE(pdf.isEmpty());
    sailyta(pdf, "print-kaikki.pdf");
    EXPECT_TRUE(ajaTyokalu("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString fontit = ajaTyokalu("pdffonts", {pdf});
    for (const char* f : {"LiberationSerif-Bold", "LiberationSerif", "LiberationMono"})
        EXPECT_TRUE(fontit.contains(f)) << fontit.toStdString();
    // The first two lines of the listing are the column titles and the rule under them.
    for (const QString& rivi : fontit.split('\n').mid(2))
        if (!rivi.trimmed().isEmpty()) EXPECT_TRUE(rivi.contains(" yes ")) << rivi.toStdString(); // embedded
    const QString teksti = ajaTyokalu("pdftotext", {"-layout", pdf, "-"});
    for (const char* t : {"Korvio Testi Oy", "Sivu 1(1)", "Hyvä asiakas", "Tilausvahvistus", "Rivi(8)",
                          "Tuote 8", "r8", "Vain viimeisellä sivulla", "1 234,50"})
        EXPECT_TRUE(teksti.contains(QString::fromUtf8(t))) << t << "\n" << teksti.toStdString();
    const QString bbox = ajaTyokalu("pdftotext", {"-bbox", pdf, "-"});
    // The expected columns are counted in the layout text: "@NIMIKE(*)" and two blanks put
    // "Ensimmäinen:" at 13. Words keep to the grid however wide the text before them prints.
    EXPECT_NEAR(sananX(bbox, "Tilausvahvistus"), sarakkeenPisteet(47), 1.0);
    EXPECT_NEAR(sananX(bbox, "Ensimmäinen:"), sarakkeenPisteet(13), 1.0);
    EXPECT_NEAR(sananX(bbox, "Rivi(2)"), sarakkeenPisteet(9), 1.0); // row 1 went to the named line
}

TEST_F(PdfTuloste, PagedLayoutPrintsItsBlocksOnTheRightPages) {
    teeRivit(25);
    QStringList rivit{"@NIMI[otsikko]                                        @SIVUNUMERO",
                      "",
                      "@000",
                      "<Tämä näkyy vain viimeisellä sivulla>",
                      "@000",
                      "-----------------------------"};
    // Eight slots on the last page; the two lines of the block below make it ten on the pages
    // before.
    for (int i = 0; i < 8; ++i)
        rivit << "@TUOTERIVI";
    rivit << "@000TUOTERIVI"
          << "<ei näy ennen viimeistä sivua>"
          << ""
          << "@000TUOTERIVI";
    rivit << "-----------------------------"
          << "Loppusumma                                            #LOPPUSUMMA";
    tulosta(sovitus(rivit, "sivutettu.lom"));
    // V = 8, M = 10, T = 2: 25 rows need 1 + ceil((25 + 3 - 8) / 8) = 4 pages.
    const QString pdf = viimeisinPdf();
    ASSERT_FALSE(pdf.isEmpty());
    sailyta(pdf, "print-sivutettu.pdf");
    EXPECT_TRUE(ajaTyokalu("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+4\\n")));
    // A form feed ends each page, so four pages split into five pieces, the last one empty.
    const QStringList sivut = ajaTyokalu("pdftotext", {"-layout", pdf, "-"}).split('\f');
    ASSERT_GE(sivut.size(), 4);
    EXPECT_TRUE(sivut[0].contains("Sivu 1(4)"));
    EXPECT_FALSE(sivut[0].contains("vain viimeisellä"));
    EXPECT_FALSE(sivut[0].contains("ei näy"));
    EXPECT_TRUE(sivut[3].contains("Sivu 4(4)"));
    EXPECT_TRUE(sivut[3].contains("Tämä näkyy vain viimeisellä sivulla"));
    // Page 1 holds nine rows and the carried sums; pages 2 and 3 hold eight each between two lines
    // of carried sums. 9 + 8 + 8 = 25, so the last row is on page 3 and page 4 is left with the
    // totals.
    EXPECT_TRUE(sivut[2].contains("r25"));
    EXPECT_TRUE(sivut[3].contains("LOPPUSUMMAT"));
}

} // namespace
