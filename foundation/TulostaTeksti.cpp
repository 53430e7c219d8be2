// EuroBasYhteinen::se_TulostaTeksti: a multi-line text printed as one job, long lines
// wrapped at blanks with their indent kept. The problem window and the error-log viewer
// print their reports with it.
#include "foundation/EuroBasYhteinen.h"

#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"

namespace EuroBasYhteinen {
namespace {

constexpr double kLeft = 1.5;  // cm
constexpr double kRight = 1.0; // cm

QString withoutTrailingBlanks(const QString& line) {
    qsizetype e = line.size();
    while (e > 0 && line.at(e - 1) == QLatin1Char(' '))
        --e;
    return line.left(e);
}

// The lines of the text: a line ends at CR (a LF after it belongs to the same end) or
// at a LF alone.
QStringList linesOf(const QString& text) {
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

class Output {
  public:
    explicit Output(print::Printer& p) : m_p(p), m_step(1.2 * p.TextHeight(QStringLiteral("dq"))) {}

    void line(const QString& text) {
        // A long report goes on to the next page instead of running off the paper.
        if (m_y > 0 && m_y + m_p.TextHeight(QStringLiteral("dq")) > m_p.ScaleHeight()) {
            m_p.NewPage();
            m_y = 0;
        }
        m_p.setCurrentX(kLeft);
        m_p.setCurrentY(m_y);
        m_p.Print(text, print::End::Continue);
        m_y += m_step;
    }

    void setTop(double y) { m_y = y; }

  private:
    print::Printer& m_p;
    double m_step;
    double m_y = 0;
};

} // namespace

void se_TulostaTeksti(const QString& text) {
    forms::setMousePointer(forms::vbDefault);
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    p.setFontTransparent(false);
    p.setFontName(QStringLiteral("Courier New"));
    p.Print(QStringLiteral(" "), print::End::Continue); // starts the job
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(12);
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setFontUnderline(false);

    const double width = p.ScaleWidth() - kLeft - kRight;
    Output out(p);
    out.setTop(p.CurrentY());
    const auto fits = [&](const QString& s) { return p.TextWidth(s) <= width; };

    for (const QString& raw : linesOf(text)) {
        QString line = withoutTrailingBlanks(raw);
        if (fits(line)) {
            out.line(line);
            continue;
        }
        qsizetype n = 0;
        while (n < line.size() && line.at(n) == QLatin1Char(' '))
            ++n;
        const QString indent = line.left(n);
        // Split at single blanks, so that two blanks between words stay two.
        QStringList words = line.mid(n).split(QLatin1Char(' '));
        while (!words.isEmpty()) {
            const QString rest = indent + words.join(QLatin1Char(' '));
            if (fits(rest)) {
                out.line(rest);
                break;
            }
            QString piece = indent;
            qsizetype used = 0;
            while (used < words.size()) {
                const QString candidate = piece + words.at(used) + QLatin1Char(' ');
                // A word wider than the line goes on a line of its own, so the printout ends.
                if (!fits(candidate) && used > 0) break;
                piece = candidate;
                ++used;
            }
            out.line(piece);
            words.remove(0, used);
        }
    }
    p.EndDoc();
    forms::setMousePointer(forms::vbDefault);
}

} // namespace EuroBasYhteinen
