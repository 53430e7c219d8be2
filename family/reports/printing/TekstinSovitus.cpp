/*
 * Prints text that may be too wide for its place, measuring with the shared printer's current
 * font. One routine keeps the size and wraps the text into lines; the other lowers the size a
 * point at a time and splits the text in two once that goes below 8 points. Both start from the
 * print position set by the caller and move it, so the caller's next print continues from there.
 * After a failure the first just reports, while the second also ends an open job.
 */
#include "family/reports/printing/TekstinSovitus.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"

namespace EuroBasYht2 {

namespace {

// The smallest font size that fitting goes down to: below it the printer would refuse the
// size, and a refused size must not end the caller's whole job.
constexpr double kPieninKoko = 4;

QString ilmanReunavalilyonteja(const QString& t) {
    qsizetype alku = 0, loppu = t.size();
    while (alku < loppu && t.at(alku) == QLatin1Char(' '))
        ++alku;
    while (loppu > alku && t.at(loppu - 1) == QLatin1Char(' '))
        --loppu;
    return t.mid(alku, loppu - alku);
}

// Half the length, rounded to the nearest whole number with halves to the even one.
qsizetype puolet(qsizetype n) {
    const qsizetype k = n / 2;
    if (n % 2 == 0) return k;
    // An odd length lies halfway between k and k + 1, and the even one is taken: 5 gives 2, 7
    // gives 4.
    return k % 2 == 0 ? k : k + 1;
}

} // namespace

void se_TulostaPaperilleMahtuen(const QString& teksti, double x) {
    print::Printer& p = print::printer();
    try {
        // Measured once, before the print position is moved to x, so every line is fitted to this
        // same width.
        const double tila = p.ScaleWidth() - p.CurrentX();
        if (tila < 0) {
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(QStringLiteral("Sisäinen virhe: x ulkona paperilta!"));
            return;
        }
        QString jaljella = ilmanReunavalilyonteja(teksti);
        int riveja = 0;
        while (!jaljella.isEmpty()) {
            qsizetype pituus = jaljella.size();
            // Stopping at one character guarantees that each round takes something off the text,
            // so the outer loop ends even when the width is 0.
            while (pituus > 1 && p.TextWidth(jaljella.left(pituus)) > tila) {
                const qsizetype vali = jaljella.left(pituus).lastIndexOf(QLatin1Char(' '));
                if (vali > 0) {
                    pituus = vali;
                    // Drops a whole run of blanks at the break: "ab  cd" broken at index 3 gives
                    // "ab". The text never starts with a blank here, so at least one character
                    // remains.
                    while (pituus > 0 && jaljella.at(pituus - 1) == QLatin1Char(' '))
                        --pituus;
                } else {
                    --pituus;
                }
            }
            if (riveja > 0) p.setCurrentY(p.CurrentY() + 1.2 * p.TextHeight(QStringLiteral("dq")));
            p.setCurrentX(x);
            p.Print(jaljella.left(pituus), print::End::Continue);
            ++riveja;
            jaljella = ilmanReunavalilyonteja(jaljella.mid(pituus));
        }
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(8270, QStringLiteral("EuroBasYht2"), QStringLiteral("se_TulostaPaperilleMahtuen"));
    }
}

void se_TulostaSaraanMahtuenFonttiaPienentaen(const QVariant& arvo, double leveys) {
    print::Printer& p = print::printer();
    // Read before the try block so that the failure path can put the size back too.
    const double koko = p.FontSize();
    try {
        if (rt::IsNull(arvo)) return;
        const QString teksti = rt::CStr(arvo);
        while (p.TextWidth(teksti) > leveys && p.FontSize() - 1 >= kPieninKoko)
            p.setFontSize(p.FontSize() - 1);
        if (p.FontSize() >= 8) {
            p.Print(teksti, print::End::Continue);
        } else {
            const qsizetype k = puolet(teksti.size());
            // "Suuri varasto" has 13 characters, so k is 6; the last blank in "Suuri " is at 5,
            // which gives "Suuri" and "varasto".
            const qsizetype vali = teksti.left(k).lastIndexOf(QLatin1Char(' '));
            // A first half without a blank (one long word) is broken at its end.
            const QString eka = vali >= 0 ? teksti.left(vali) : teksti.left(k);
            const QString toka = vali >= 0 ? teksti.mid(vali + 1) : teksti.mid(k);
            // Fitting starts again from the caller's size, since the shorter first part may fit at
            // a larger size than the whole text did.
            p.setFontSize(koko);
            while (p.TextWidth(eka) > leveys && p.FontSize() - 1 >= kPieninKoko)
                p.setFontSize(p.FontSize() - 1);
            // Kept because printing the first part ends its line and moves the print position away
            // from the column.
            const double x = p.CurrentX();
            const double h = p.TextHeight(QStringLiteral("dq"));
            p.setCurrentY(p.CurrentY() - 0.3 * h);
            p.Print(eka);
            p.setCurrentX(x);
            p.Print(toka, print::End::Continue);
            // If a line advances by one height h, the steps -0.3, +1 and -0.2 leave the position
            // 0.5 h below where it started.
            p.setCurrentY(p.CurrentY() - 0.2 * h);
        }
        p.setFontSize(koko);
    } catch (...) {
        // Ending the job or restoring the size may fail as well; that second failure is swallowed
        // so that the first one still gets reported.
        try {
            if (p.jobOpen()) p.EndDoc();
            p.setFontSize(koko);
        } catch (...) {
        }
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(9401, QStringLiteral("EuroBasYht2"), QStringLiteral("se_TulostaSaraanMahtuenFonttiaPienentaen"));
    }
}

} // namespace EuroBasYht2
