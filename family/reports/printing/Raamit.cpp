/*
 * Draws text and line pieces of pre-printed forms, holds a two-dimensional array with free bounds,
 * and puts such an array or the printer's current properties where a user can read them. The
 * printing works on the shared print::printer() object, so settings such as font and pen width
 * stay on it from call to call. The line primitive leaves the job to its caller, while the array
 * listing begins and ends its own. Both array outputs take one line per index of the second
 * dimension and turn Null elements into empty text.
 */
#include "family/reports/printing/Raamit.h"

#include "family/reports/printing/RsPaperillePatka.h"
#include "foundation/EuroBasYhteinen.h"
#include "platform/forms/Forms.h"
#include "platform/os/Clipboard.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/frmPsLomakePiirto.h"

#include <functional>

namespace raamit {

void se_TulostaOikealle(const QVariant& teksti, const QVariant& x) {
    // Only the text may be Null, and it then prints as an empty string; x goes to CDbl as it is
    // and must hold a number.
    frmPsLomakePiirto::se_proi(rt::IsNull(teksti) ? QString() : rt::CStr(teksti), rt::CDbl(x));
}

void se_PiirraViivaMm(const QVariant& x1, const QVariant& y1, const QVariant& x2, const QVariant& y2,
                      const QVariant& kyna, const QVariant& dx, const QVariant& dy) {
    print::Printer& p = print::printer();
    p.setDrawWidth(frmPsLomakePiirto::fe_KynanLeveys(rt::CDbl(kyna)));
    // The shift is added to both ends, so the line moves without changing its length or slope:
    // (10, 5) to (60, 5) with dx 2 and dy 1 runs from (12, 6) to (62, 6).
    const double sx = rt::CDbl(dx), sy = rt::CDbl(dy);
    p.Line({rt::CDbl(x1) + sx, rt::CDbl(y1) + sy}, {rt::CDbl(x2) + sx, rt::CDbl(y2) + sy}, print::vbBlack);
}

} // namespace raamit

namespace EuroBasYht2 {

Taulukko2::Taulukko2(int ala1, int yla1, int ala2, int yla2)
    : m_ala1(ala1), m_yla1(yla1), m_ala2(ala2), m_yla2(yla2) {
    // Both bounds are inclusive: 0 to 2 by 1 to 4 gives 3 x 4 = 12 elements. An upper bound below
    // its lower one gives an empty array instead of a negative size.
    const int n1 = std::max(0, yla1 - ala1 + 1), n2 = std::max(0, yla2 - ala2 + 1);
    m_arvot.resize(n1 * n2);
}

int Taulukko2::paikka(int i, int j) const {
    if (i < m_ala1 || i > m_yla1 || j < m_ala2 || j > m_yla2) korvio::raise(korvio::err::SubscriptOutOfRange);
    // The first index varies fastest. With bounds 0 to 2 and 1 to 4, element (2, 3) lies at (3 -
    // 1) x 3 + 2 = 8. The bounds test must come first, because a wrong pair of indexes can still
    // give a place inside the vector.
    return (j - m_ala2) * (m_yla1 - m_ala1 + 1) + (i - m_ala1);
}

QVariant& Taulukko2::operator()(int i, int j) {
    return m_arvot[paikka(i, j)];
}

const QVariant& Taulukko2::operator()(int i, int j) const {
    return m_arvot[paikka(i, j)];
}

namespace {

QString arvoTekstina(const QVariant& v) {
    return rt::IsNull(v) ? QString() : rt::CStr(v);
}

QString totuus(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void se_TulostimenTiedotTiedostoon(const QString& polku) {
    print::Printer& p = print::printer();
    const auto luku = [](double d) { return rt::CStr(QVariant(d)); };
    // Each value is wrapped in a function so that the printer is asked only inside the loop's try;
    // read here directly, one failing property would end the whole dump.
    const std::pair<const char*, std::function<QString()>> ominaisuudet[] = {
        {"ColorMode", [&] { return QString::number(p.ColorMode()); }},
        {"Copies", [&] { return QString::number(p.Copies()); }},
        {"CurrentX", [&] { return luku(p.CurrentX()); }},
        {"CurrentY", [&] { return luku(p.CurrentY()); }},
        {"DeviceName", [&] { return p.DeviceName(); }},
        {"DrawMode", [&] { return QString::number(p.DrawMode()); }},
        {"DrawStyle", [&] { return QString::number(p.DrawStyle()); }},
        {"DrawWidth", [&] { return QString::number(p.DrawWidth()); }},
        {"DriverName", [&] { return p.DriverName(); }},
        {"Duplex", [&] { return QString::number(p.Duplex()); }},
        {"FillColor", [&] { return QString::number(p.FillColor()); }},
        {"FillStyle", [&] { return QString::number(p.FillStyle()); }},
        {"Font", [&] { return p.FontName(); }},
        {"FontBold", [&] { return totuus(p.FontBold()); }},
        {"FontCount", [&] { return QString::number(p.FontCount()); }},
        {"FontItalic", [&] { return totuus(p.FontItalic()); }},
        {"FontName", [&] { return p.FontName(); }},
        {"FontSize", [&] { return luku(p.FontSize()); }},
        {"FontStrikethru", [&] { return totuus(p.FontStrikethru()); }},
        {"FontTransparent", [&] { return totuus(p.FontTransparent()); }},
        {"FontUnderline", [&] { return totuus(p.FontUnderline()); }},
        {"ForeColor", [&] { return QString::number(p.ForeColor()); }},
        {"height", [&] { return luku(p.Height()); }},
        {"Orientation", [&] { return QString::number(p.Orientation()); }},
        {"Page", [&] { return QString::number(p.Page()); }},
        {"PaperBin", [&] { return QString::number(p.PaperBin()); }},
        {"PaperSize", [&] { return QString::number(p.PaperSize()); }},
        {"Port", [&] { return p.Port(); }},
        {"PrintQuality", [&] { return QString::number(p.PrintQuality()); }},
        {"RightToLeft", [&] { return totuus(p.RightToLeft()); }},
        {"ScaleHeight", [&] { return luku(p.ScaleHeight()); }},
        {"ScaleLeft", [&] { return luku(p.ScaleLeft()); }},
        {"ScaleMode", [&] { return QString::number(p.ScaleMode()); }},
        {"ScaleTop", [&] { return luku(p.ScaleTop()); }},
        {"ScaleWidth", [&] { return luku(p.ScaleWidth()); }},
        {"TrackDefault", [&] { return totuus(p.TrackDefault()); }},
        {"TwipsPerPixelX", [&] { return luku(p.TwipsPerPixelX()); }},
        {"TwipsPerPixelY", [&] { return luku(p.TwipsPerPixelY()); }},
        {"width", [&] { return luku(p.Width()); }},
        {"zoom", [&] { return QString::number(p.Zoom()); }},
    };
    QStringList rivit;
    for (const auto& [nimi, arvo] : ominaisuudet) {
        try {
            rivit << QStringLiteral("Printer.") + QLatin1String(nimi) + QStringLiteral(" = ") + arvo();
        } catch (...) {
            // A property the printer cannot report leaves its line out.
        }
    }
    // Writing and opening have a catch each, so a failed write does not keep the editor from being
    // started, and neither failure reaches the caller.
    try {
        rt::writeLines(polku, rivit);
    } catch (...) {
    }
    try {
        EuroBasYhteinen::fe_KaynnistaOhjelma(QStringLiteral("NOTEPAD"), {polku});
    } catch (...) {
    }
}

void se_TaulukkoLeikepoydalle(const Taulukko2& taulukko, const QString& mita) {
    QString teksti;
    // The second dimension runs down and the first across: bounds 0 to 1 by 0 to 2 give three
    // lines of two cells, with one tab between the cells and none at the end.
    for (int j = taulukko.ala2(); j <= taulukko.yla2(); ++j) {
        QStringList solut;
        for (int i = taulukko.ala1(); i <= taulukko.yla1(); ++i)
            solut << arvoTekstina(taulukko(i, j));
        teksti += solut.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    os::setClipboardText(QString());
    forms::DoEvents();
    // Only this call's result decides; that of the clearing call above is ignored. Raising here
    // keeps the message below from reporting a copy that was not made.
    if (!os::setClipboardText(teksti)) korvio::raise(korvio::err::PermissionDenied);
    forms::MsgBox(mita + QStringLiteral(" kopioitu leikepöydälle"));
}

void se_TaulukkoPaperille(const Taulukko2& taulukko, const QString& otsikko) {
    if (!fe_AloitaTulostus()) return;
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(12);
    p.Print(otsikko + QStringLiteral(" - ") + EuroBasYhteinen::fe_TanaanPvm());
    p.Print();
    for (int j = taulukko.ala2(); j <= taulukko.yla2(); ++j) {
        // The list has no margins of its own, but a line that would run off the paper goes
        // to the next page.
        if (p.CurrentY() + p.TextHeight(QStringLiteral("dq")) > p.ScaleHeight()) p.NewPage();
        // Reads index 0 of the first dimension, so its bounds must include 0; otherwise the
        // element access raises error 9.
        p.Print(QString::number(j) + QStringLiteral(": ") + arvoTekstina(taulukko(0, j)));
    }
    p.EndDoc();
}

} // namespace EuroBasYht2
