// The PDF backend against the recording: same texts in the same places, fonts
// metrics shared, pages counted as the job made them.
#include "platform/print/PdfBackend.h"
#include "platform/print/Painter.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace print;
using printtest::PrinterTest;
using printtest::runTool;

namespace {

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax; // PDF points from the paper's top-left corner
};

// Word boxes of page `page` (1-based) as pdftotext -bbox reports them.
std::vector<Word> pdfWords(const QString& pdf, int page)
{
    const QString html = runTool(QStringLiteral("pdftotext"),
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

TEST_F(PrinterTest, SamePageInRecordingAndPdfHasTextsInRecordedOrderAndPlaces)
{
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
    const QString layout = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    const QStringList expected = {QStringLiteral("Tilausvahvistus"), QStringLiteral("Äänekosken Öljy ja Sähkö Oy"),
                                  QStringLiteral("Pääskytie 5, 44100 Äänekoski"), QStringLiteral("Pöytäliina, pellavaa"),
                                  QStringLiteral("1 234,50 €"), QStringLiteral("Häämekko XL"), QStringLiteral("Yhteensä")};
    qsizetype pos = 0;
    for (const QString& e : expected) {
        const qsizetype at = layout.indexOf(e, pos);
        EXPECT_GE(at, 0) << e.toStdString() << " missing or out of order in:\n" << layout.toStdString();
        if (at >= 0)
            pos = at;
    }
}
