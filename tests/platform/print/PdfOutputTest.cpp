// The PDF backend against the recording: same texts in the same places, fonts
// metrics shared, pages counted as the job made them.
#include "platform/print/Painter.h"
#include "platform/print/PdfBackend.h"
#include "platform/print/PreviewWindow.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace print;
using printtest::PrinterTest;
using printtest::runTool;

namespace {

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax; // PDF points from the paper's top-left corner
};

// Word boxes of page `page` (1-based) as pdftotext -bbox reports them.
std::vector<Word> pdfWords(const QString& pdf, int page) {
    const QString html =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    std::vector<Word> words;
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

} // namespace

TEST_F(PrinterTest, SamePageInRecordingAndPdfHasTextsInRecordedOrderAndPlaces) {
    const QString pdfPath = dir.file(QStringLiteral("sivu.pdf"));
    auto rec = std::make_shared<RecordingBackend>(300);
    {
        Redirect r(rec);
        printtest::drawSamplePage(P());
        P().EndDoc();
    }
    {
        Redirect r(std::make_shared<PdfBackend>(pdfPath));
        printtest::drawSamplePage(P());
        P().EndDoc();
    }
    ASSERT_TRUE(QFile::exists(pdfPath));
    const Recording& job = rec->lastJob();
    const std::vector<const Item*> texts = job.texts();
    ASSERT_GE(texts.size(), 10u);

    // Every recorded text is found in the PDF, word by word, in the recorded order,
    // at the recorded place (horizontally within a device pixel of 600 dpi).
    const std::vector<Word> words = pdfWords(pdfPath, 1);
    size_t w = 0;
    const double marginPt = job.setup.marginsTwips.left() / 20.0;
    const double topPt = job.setup.marginsTwips.top() / 20.0;
    for (const Item* t : texts) {
        const QStringList parts = t->text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_LT(w, words.size()) << t->text.toStdString();
        EXPECT_EQ(words[w].text, parts.first()) << "recorded " << t->text.toStdString();
        EXPECT_NEAR(words[w].xMin, marginPt + t->at.x() / 20.0, 0.15) << t->text.toStdString();
        EXPECT_NEAR(words[w].yMin, topPt + t->at.y() / 20.0, 1.0) << t->text.toStdString();
        const Word& last = words[w + parts.size() - 1];
        EXPECT_EQ(last.text, parts.last());
        // The right end of the text is where the recording says: TextWidth is what
        // the PDF drew.
        EXPECT_NEAR(last.xMax, marginPt + (t->at.x() + t->widthTwips) / 20.0, 0.15) << t->text.toStdString();
        w += parts.size();
    }
    EXPECT_EQ(w, words.size());

    // The layout text keeps Finnish letters and the euro sign, lines in order.
    const QString layout =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    const QStringList expected = {QStringLiteral("Tilausvahvistus"),
                                  QStringLiteral("Äänekosken Öljy ja Sähkö Oy"),
                                  QStringLiteral("Pääskytie 5, 44100 Äänekoski"),
                                  QStringLiteral("Pöytäliina, pellavaa"),
                                  QStringLiteral("1 234,50 €"),
                                  QStringLiteral("Häämekko XL"),
                                  QStringLiteral("Yhteensä")};
    qsizetype pos = 0;
    for (const QString& e : expected) {
        const qsizetype at = layout.indexOf(e, pos);
        EXPECT_GE(at, 0) << e.toStdString() << " missing or out of order in:\n" << layout.toStdString();
        if (at >= 0) pos = at;
    }
}

TEST_F(PrinterTest, TextWidthIsTheSameInRecordingAndPdfAndAmountsEndAtOneX) {
    const QString pdfPath = dir.file(QStringLiteral("summat.pdf"));
    auto rec = std::make_shared<RecordingBackend>(300);
    auto pdf = std::make_shared<PdfBackend>(pdfPath);
    double widths[2] = {};
    int i = 0;
    for (const std::shared_ptr<Backend>& b : {std::shared_ptr<Backend>(rec), std::shared_ptr<Backend>(pdf)}) {
        Redirect r(b);
        P().setScaleMode(vbTwips);
        P().setFontName(QStringLiteral("Arial"));
        P().setFontSize(10);
        widths[i++] = P().TextWidth(QStringLiteral("Tilausvahvistus"));
        printtest::drawSamplePage(P());
        P().EndDoc();
    }
    EXPECT_DOUBLE_EQ(widths[0], widths[1]);

    // In the recording every amount ends exactly at the column's end.
    const double endTwips = 18.0 * 1440 / 2.54;
    int amounts = 0;
    for (const Item* t : rec->lastJob().texts()) {
        if (!t->text.endsWith(QStringLiteral("€")) || t->text.startsWith(QStringLiteral("1 338"))) continue;
        EXPECT_NEAR(t->at.x() + t->widthTwips, endTwips, 1e-6) << t->text.toStdString();
        ++amounts;
    }
    EXPECT_EQ(amounts, 5);
    // In the PDF the euro signs of the column end within a 600 dpi pixel of each other.
    std::vector<double> ends;
    for (const Word& w : pdfWords(pdfPath, 1))
        if (w.text == QStringLiteral("€") && w.xMax > 515) ends.push_back(w.xMax);
    ASSERT_EQ(ends.size(), 5u);
    const auto [lo, hi] = std::minmax_element(ends.begin(), ends.end());
    EXPECT_LT(*hi - *lo, 0.12);
}

TEST_F(PrinterTest, PdfJobHasItsPagesAndAKilledJobLeavesNoFile) {
    const QString twoPages = dir.file(QStringLiteral("kaksi.pdf"));
    {
        Redirect r(std::make_shared<PdfBackend>(twoPages));
        P().Print(QStringLiteral("Ensimmäinen sivu"));
        P().NewPage();
        P().setOrientation(vbPRORLandscape);
        P().Print(QStringLiteral("Toinen sivu"));
        P().NewPage();
        P().EndDoc();
    }
    const QString info =
        runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("2"), twoPages});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // A4 portrait, then A4 landscape.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 842"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+842(\\.\\d+)? x 595"))))
        << info.toStdString();
    const QString page2 = runTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-f"), QStringLiteral("2"), twoPages, QStringLiteral("-")});
    EXPECT_TRUE(page2.contains(QStringLiteral("Toinen sivu")));

    const QString killed = dir.file(QStringLiteral("peruttu.pdf"));
    {
        Redirect r(std::make_shared<PdfBackend>(killed));
        P().Print(QStringLiteral("ei tulostu"));
        P().KillDoc();
    }
    EXPECT_FALSE(QFile::exists(killed));
    EXPECT_TRUE(
        QDir(dir.path()).entryList({QStringLiteral("*peruttu*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(PrinterTest, PdfKeepsBoxesOnTheDevicePixelsOfTheJob) {
    const QString pdfPath = dir.file(QStringLiteral("laatikko.pdf"));
    {
        Redirect r(std::make_shared<PdfBackend>(pdfPath, 300));
        P().setScaleMode(vbMillimeters);
        P().Line({10, 20}, {10.5, 30}, BF);
        P().EndDoc();
    }
    const QString png = dir.file(QStringLiteral("laatikko"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
             QStringLiteral("-singlefile"), pdfPath, png});
    const QImage img(png + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    const int o = qRound(kDefaultMarginTwips / 4.8); // 50 px of unprintable edge
    auto dark = [&](int x, int y) { return qGray(img.pixel(o + x, o + y)) < 128; };
    for (int x = 118; x <= 124; ++x)
        EXPECT_TRUE(dark(x, 300)) << x;
    EXPECT_FALSE(dark(117, 300));
    EXPECT_FALSE(dark(125, 300));
    EXPECT_TRUE(dark(120, 236));
    EXPECT_FALSE(dark(120, 235));
}

// Jobs ended in a background scope are drawn by workers; the files are those printing one
// by one gives: the same names (a name taken by a job still being written is not given
// twice), each with its own pages, and a killed job leaves none and frees its name.
TEST_F(PrinterTest, PdfJobsWrittenInTheBackgroundAreTheFilesOfPrintingOneByOne) {
    const QString folder = dir.file(QStringLiteral("pdf"));
    struct Back {
        ~Back() {
            setPdfFolder(QString());
            printer().setDocName(QStringLiteral("Korvio"));
        }
    } back;
    setPdfFolder(folder);
    setDeviceProvider(systemPrinters());
    ASSERT_TRUE(SetPrinter(kPdfFilePrinter));
    P().setDocName(QStringLiteral("Tilaus"));
    const int jobs = 12;
    {
        PdfInBackground background(3);
        for (int i = 1; i <= jobs; ++i) {
            P().Print(QStringLiteral("Tilaus numero %1").arg(i));
            if (i % 4 == 0) {
                P().NewPage();
                P().Print(QStringLiteral("Jatkosivu %1").arg(i));
            }
            P().EndDoc();
            if (i == 5) {
                P().Print(QStringLiteral("ei tulostu"));
                P().KillDoc();
            }
        }
        background.finish();
    }
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), jobs);
    // One stamp, or two when the second turned meanwhile: the names run on within each.
    QMap<QString, QStringList> byStamp;
    for (const QString& f : files)
        byStamp[f.section(QLatin1Char('_'), 1, 1).section(QLatin1Char('.'), 0, 0)] << f;
    int found = 0;
    for (auto it = byStamp.cbegin(); it != byStamp.cend(); ++it) {
        for (int n = 1; n <= it->size(); ++n) {
            const QString name = QStringLiteral("Tilaus_") + it.key() +
                                 (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".pdf");
            ASSERT_TRUE(it->contains(name)) << name.toStdString();
            const QString text =
                runTool(QStringLiteral("pdftotext"), {QDir(folder).filePath(name), QStringLiteral("-")});
            ++found;
            EXPECT_TRUE(text.contains(QStringLiteral("Tilaus numero %1\n").arg(found))) << name.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("Jatkosivu")), found % 4 == 0) << name.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("ei tulostu")));
        }
    }
    EXPECT_EQ(found, jobs);
}

// A job whose file cannot be written fails the scope's finish(); the jobs after it are
// still written, as printing one by one goes on after a failed document.
TEST_F(PrinterTest, ABackgroundPdfJobThatCannotBeWrittenFailsTheFinish) {
    const QString ok1 = dir.file(QStringLiteral("eka.pdf"));
    const QString bad = dir.file(QStringLiteral("ei/kansiota.pdf"));
    const QString ok2 = dir.file(QStringLiteral("toka.pdf"));
    int error = 0;
    QString text;
    try {
        PdfInBackground background(2);
        for (const QString& path : {ok1, bad, ok2}) {
            Redirect r(std::make_shared<PdfBackend>(path));
            P().Print(path);
            P().EndDoc();
        }
        background.finish();
    } catch (const korvio::RuntimeError& e) {
        error = e.number;
        text = e.description;
    }
    // Told as the runtime tells a file it could not save: the file, then why (its folder missing).
    EXPECT_EQ(error, korvio::err::PathNotFound);
    EXPECT_TRUE(text.startsWith("Tiedostoa " + bad + " ei tallennettu. Kansiota " + dir.file(QStringLiteral("ei")) +
                                " ei löydy."))
        << text.toStdString();
    EXPECT_TRUE(QFile::exists(ok1));
    EXPECT_TRUE(QFile::exists(ok2));
    EXPECT_FALSE(QFile::exists(bad));
}

// A printout named after a protected file (the shell protects the companies' databases) fails
// its end with the protection's own words and leaves the file byte for byte: printed directly,
// in the background, or saved from the preview.
TEST_F(PrinterTest, APdfNeverReplacesAProtectedFile) {
    const QString kanta = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/firma.kvx");
    {
        QFile f(kanta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("yrityksen tiedot");
    }
    rt::setProtectedFileTest(
        [&](const QString& polku) { return polku == kanta ? QStringLiteral("SUOJATTU") : QString(); });
    struct Palautus {
        ~Palautus() { rt::setProtectedFileTest({}); }
    } palautus;
    const std::function<void()> tavat[] = {
        [&] {
            Redirect r(std::make_shared<PdfBackend>(kanta));
            P().Print(QStringLiteral("tuloste"));
            P().EndDoc();
        },
        [&] {
            PdfInBackground background(1);
            {
                Redirect r(std::make_shared<PdfBackend>(kanta));
                P().Print(QStringLiteral("tuloste"));
                P().EndDoc();
            }
            background.finish();
        },
    };
    for (const auto& tulosta : tavat) {
        QString text;
        try {
            tulosta();
        } catch (const korvio::RuntimeError& e) {
            text = e.description;
        }
        EXPECT_EQ(text, QStringLiteral("SUOJATTU"));
        QFile f(kanta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("yrityksen tiedot"));
    }
    auto preview = std::make_shared<PreviewBackend>(200);
    {
        Redirect r(preview);
        P().Print(QStringLiteral("esikatselu"));
        P().EndDoc();
    }
    ASSERT_NE(preview->lastWindow(), nullptr);
    QString refused;
    try {
        preview->lastWindow()->saveAsPdf(kanta);
    } catch (const korvio::RuntimeError& e) {
        refused = e.description;
    }
    EXPECT_EQ(refused, QStringLiteral("SUOJATTU"));
    preview->lastWindow()->close();
    QFile f(kanta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("yrityksen tiedot"));
}

// A job begun in a background scope and ended after it is written when it ends.
TEST_F(PrinterTest, APdfJobStillOpenWhenTheBackgroundEndsIsWrittenAtItsEnd) {
    const QString path = dir.file(QStringLiteral("myohassa.pdf"));
    Redirect r(std::make_shared<PdfBackend>(path));
    {
        PdfInBackground background(1);
        P().Print(QStringLiteral("Myöhässä"));
        background.finish();
    }
    EXPECT_FALSE(QFile::exists(path));
    P().EndDoc();
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(QStringLiteral("Myöhässä")));
}

// A PDF that does not fit on the disk (here: past the process's file-size limit) fails its
// end and leaves the file that stood under its name whole, instead of a cut PDF.
TEST_F(PrinterTest, APdfThatDoesNotFitLeavesTheOldFileWhole) {
    const QString path = dir.file(QStringLiteral("vanha.pdf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vanha");
    }
    struct rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1500;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int error = 0;
    try {
        Redirect r(std::make_shared<PdfBackend>(path));
        printtest::drawSamplePage(P());
        P().EndDoc();
    } catch (const korvio::RuntimeError& e) {
        error = e.number;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(error, 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("vanha"));
}

// Items one after another in changing colours, fonts and line styles: each is drawn in its
// own, though the PDF page sets a pen, brush or font only where the next item needs
// another one. Checked on the rendered page: every text's cell holds its colour and none
// of the others', each word is as wide as its font measured it, and the rules are theirs.
TEST_F(PrinterTest, PdfItemsKeepTheirOwnPenAndFontWhenTheyChangeFromItemToItem) {
    const QString pdfPath = dir.file(QStringLiteral("vaihtuvat.pdf"));
    auto rec = std::make_shared<RecordingBackend>(600);
    auto draw = [&] {
        P().setScaleMode(vbCentimeters);
        const struct {
            const char* font;
            double size;
            bool bold;
            int color;
            double y;
            const char* text;
        } texts[] = {
            {"Arial", 10, false, vbRed, 1.0, "Punainen"},      {"Times New Roman", 14, true, vbBlue, 2.0, "Sininen"},
            {"Arial", 10, false, vbRed, 3.0, "Taas punainen"}, {"Courier New", 12, false, vbBlue, 4.0, "Sininen kirjain"},
            {"Arial", 10, false, vbRed, 5.0, "Viimeinen"},
        };
        for (const auto& t : texts) {
            P().setFontName(QString::fromLatin1(t.font));
            P().setFontSize(t.size);
            P().setFontBold(t.bold);
            P().setForeColor(t.color);
            P().setCurrentX(2);
            P().setCurrentY(t.y);
            P().Print(QString::fromLatin1(t.text));
            // Texts 1 and 2, and 3 and 4, follow each other straight; a rule after 2, 4 and 5:
            // dashed black, solid green, dashed black.
            if (t.y == 1.0 || t.y == 3.0) continue;
            const bool dashed = t.y != 4.0;
            P().setDrawWidth(4);
            P().setDrawStyle(dashed ? vbDash : vbSolid);
            P().Line({10, t.y + 0.3}, {16, t.y + 0.3}, dashed ? vbBlack : vbGreen);
            P().setDrawStyle(vbSolid);
            P().setDrawWidth(1);
        }
        P().EndDoc();
    };
    {
        Redirect r(rec);
        draw();
    }
    {
        Redirect r(std::make_shared<PdfBackend>(pdfPath));
        draw();
    }
    const QString png = dir.file(QStringLiteral("vaihtuvat"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                         QStringLiteral("-singlefile"), pdfPath, png});
    const QImage img(png + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    const Recording& job = rec->lastJob();
    const double m = job.setup.marginsTwips.left();
    auto px = [&](double twips) { return int(std::lround((twips + m) / 9.6)); }; // 150 dpi
    auto count = [&](const QRect& r, auto isColour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += isColour(img.pixel(x, y));
        return n;
    };
    auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; };
    auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; };
    auto green = [](QRgb c) { return qGreen(c) > 90 && qRed(c) < 80 && qBlue(c) < 80; };
    auto black = [](QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; };
    const std::vector<const Item*> texts = job.texts();
    ASSERT_EQ(texts.size(), 5u);
    for (const Item* t : texts) {
        const QRect cell(QPoint(px(t->at.x()), px(t->at.y())), QPoint(px(t->to.x()), px(t->to.y())));
        const bool isRed = t->color == vbRed;
        EXPECT_GT(count(cell, isRed ? red : blue), 20) << t->text.toStdString();
        EXPECT_EQ(count(cell, isRed ? blue : red), 0) << t->text.toStdString();
        EXPECT_EQ(count(cell, black), 0) << t->text.toStdString();
    }
    // Each word ends where its own font measured it (a text drawn in the font before it
    // would not).
    const std::vector<Word> words = pdfWords(pdfPath, 1);
    for (const Item* t : texts) {
        const QString first = t->text.split(QLatin1Char(' ')).first();
        const auto w = std::find_if(words.begin(), words.end(), [&](const Word& x) {
            return x.text == first && std::abs(x.yMin - (m + t->at.y()) / 20.0) < 2;
        });
        ASSERT_NE(w, words.end()) << t->text.toStdString();
        EXPECT_NEAR(w->xMin, (m + t->at.x()) / 20.0, 0.15) << t->text.toStdString();
        if (!t->text.contains(QLatin1Char(' ')))
            EXPECT_NEAR(w->xMax, (m + t->at.x() + t->widthTwips) / 20.0, 0.15) << t->text.toStdString();
    }
    // The rules: solid ones green all along, dashed ones black with gaps, none of the texts'
    // colours.
    for (const Item& it : job.pages.at(0).items) {
        if (it.kind != ItemKind::Line) continue;
        const QRect band(QPoint(px(it.at.x()), px(it.at.y()) - 1), QPoint(px(it.to.x()) - 1, px(it.at.y()) + 1));
        const int along = band.width();
        if (it.drawStyle == vbSolid) {
            EXPECT_GE(count(band, green), along) << it.at.y();
            EXPECT_EQ(count(band, black), 0) << it.at.y();
        } else {
            EXPECT_GT(count(band, black), along / 4) << it.at.y();
            EXPECT_LT(count(band, black), 3 * along) << it.at.y();
            EXPECT_EQ(count(band, green), 0) << it.at.y();
        }
        EXPECT_EQ(count(band, red) + count(band, blue), 0) << it.at.y();
    }
}
