/*
 * Builds barcodes in stages: check digits are computed or verified, digits or text become a module
 * string of 1 (dark) and 0 (light), and the dark runs are drawn on the printer as filled boxes.
 * The Code 128 and EAN-13 encoders answer unusable input with an empty text, which the drawing
 * functions skip. Drawing goes through the one shared printer object: the pixel-scale functions
 * save its state, switch to pixels, read the current position in that scale and restore the state
 * at the end.
 */
#include "printing/Viivakoodit.h"

#include "foundation/Globaalit.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Dates.h"
#include "shell/EuroBasYhteinenTilit.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

// Bar and space widths of the Code 128 symbol characters 0 .. 105 and the stop.
constexpr const char* kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
constexpr int kStartC = 105;
constexpr int kStop = 106;

// Code 39: the 44 characters and, for each, which of its nine elements (bar, space, bar,
// ...) are wide.
constexpr const char16_t* kCode39Merkit = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
// Entry i belongs to character i of kCode39Merkit, so the two must change together. Each pattern
// has three wide elements, making 3 * 2 + 6 * 1 = 12 modules.
constexpr const char* kCode39Leveat[] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010010100",
    "010101000", "010100010", "010001010", "000101010"};

// EAN-13 left odd-parity set A; set C is its complement and set B set C reversed.
constexpr const char* kEanA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
// Indexed by the first digit of the code, which gets no bars of its own: the mix of sets in the
// left half carries it.
constexpr const char* kEanPariteetti[] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                          "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// Takes ASCII digits alone, unlike QChar::isDigit. An empty text passes, so callers test the
// length themselves.
bool vainNumeroita(const QString& t) {
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Fills the dark runs of a module string as rectangles between whole device pixels. The
// printer is in pixel scale; module k spans [reuna(k), reuna(k + 1)).
template <class Reuna> void piirraPalkit(print::Printer& p, const QString& bitit, Reuna reuna, int y, int h) {
    for (const auto& [i, j] : EuroBasYhteinen::tummatJaksot(bitit)) {
        const int x0 = reuna(i), x1 = reuna(j);
        // The box includes both corner pixels, hence the - 1: edges 10 and 13 paint pixels 10 to
        // 12, and the next module starts at 13. A run rounded to no width is skipped.
        if (x1 > x0 && h > 0)
            p.Line({double(x0), double(y)}, {double(x1 - 1), double(y + h - 1)}, print::vbBlack, print::BF);
    }
}

// Pixel scale with a one-pixel solid black pen and solid fill: what the bars are drawn with.
void palkkitila(print::Printer& p) {
    p.setScaleMode(print::vbPixels);
    p.setDrawWidth(1);
    p.setDrawStyle(print::vbSolid);
    p.setDrawMode(print::vbCopyPen);
    p.setFillStyle(print::vbFSSolid);
    p.setFillColor(print::vbBlack);
}

} // namespace

namespace EuroBasYhteinen {

// The weights repeat from the right-hand end: "123" sums 3 * 7 + 2 * 3 + 1 * 1 = 28 and becomes
// "1232". A non-digit still uses up a weight. The outer % 10 below turns 10 into 0.
QString fe_LisaaTarkiste731(const QString& numerot) {
    static constexpr int painot[] = {7, 3, 1};
    int summa = 0;
    for (int i = int(numerot.size()) - 1, k = 0; i >= 0; --i, ++k) {
        const QChar c = numerot.at(i);
        if (c.isDigit()) summa += c.digitValue() * painot[k % 3];
    }
    return numerot + QString::number((10 - summa % 10) % 10);
}

// "1234" gives 105 + 12 * 1 + 34 * 2 = 185, and 185 mod 103 = 82. An odd last digit is left out of
// the sum.
int fe_Code128Tarkiste(const QString& numerot) {
    long long summa = kStartC;
    for (int i = 0, paikka = 1; i + 1 < numerot.size(); i += 2, ++paikka)
        summa += (long long)numerot.mid(i, 2).toInt() * paikka;
    return int(summa % 103);
}

QString fe_Code128C(const QString& numerot) {
    if (numerot.isEmpty() || numerot.size() % 2 != 0 || !vainNumeroita(numerot)) return {};
    // For "1234" the characters become 137, 44, 66, 114 and 138: start, 12, 34, check 82 and stop,
    // each plus 32.
    QString merkit(QChar(kStartC + 32));
    for (int i = 0; i < numerot.size(); i += 2)
        merkit += QChar(numerot.mid(i, 2).toInt() + 32);
    merkit += QChar(fe_Code128Tarkiste(numerot) + 32);
    merkit += QChar(kStop + 32);
    return merkit;
}

QString fe_Code128Bitit(const QString& merkit) {
    QString bitit;
    for (QChar c : merkit) {
        const int arvo = c.unicode() - 32;
        if (arvo < 0 || arvo > kStop) return {};
        // Every pattern begins with a bar and the colours alternate from there: widths 212222 give
        // 11011001100.
        bool tumma = true;
        for (const char* w = kCode128[arvo]; *w; ++w, tumma = !tumma)
            bitit += QString(*w - '0', tumma ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return bitit;
}

// The end is exclusive, so a run's width is second minus first: "1101" gives (0, 2) and (3, 4).
std::vector<std::pair<int, int>> tummatJaksot(const QString& bitit) {
    std::vector<std::pair<int, int>> jaksot;
    const int n = int(bitit.size());
    for (int i = 0; i < n;) {
        if (bitit.at(i) != QLatin1Char('1')) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && bitit.at(j) == QLatin1Char('1'))
            ++j;
        jaksot.emplace_back(i, j);
        i = j;
    }
    return jaksot;
}

// The check digit is computed from all digits but the last. An empty reference passes because the
// bank barcode then carries twenty zeros in its place.
bool fe_ViiteKelpaa(const QString& viite) {
    QString n = viite;
    n.remove(QLatin1Char(' '));
    if (n.isEmpty()) return true;
    if (n.size() < 4 || n.size() > 20 || !vainNumeroita(n)) return false;
    return fe_ViitteenTarkiste(n.left(n.size() - 1)) == n.right(1);
}

// Fixed widths are joined: version 1, account 14, amount 8, reference 20, due date 6 and zeros 4
// make 53 digits. The check digit brings them to 54, an even count as fe_Code128C requires.
QString fe_PankkiviivakoodinNumerot(const QString& tili, const QString& viite, double summa,
                                    const QString& erapaiva) {
    if (!fe_TarkistaTili(tili) || !fe_ViiteKelpaa(viite)) return {};
    QString n = Globaalit::gRahayksikko == QLatin1String("mk") ? QStringLiteral("1") : QStringLiteral("2");
    n += fe_konetili(tili);
    // Cents are rounded and padded to eight digits, 123.45 becoming 00012345. Zero, a negative
    // amount and a million or more give eight zeros.
    n += (summa > 0 && summa < 1000000)
             ? QString::number((long long)std::floor(summa * 100 + 0.5)).rightJustified(8, QLatin1Char('0'))
             : QStringLiteral("00000000");
    QString v = viite;
    v.remove(QLatin1Char(' '));
    n += v.rightJustified(20, QLatin1Char('0'));
    const QString pv = erapaiva.trimmed();
    n += (!pv.isEmpty() && rt::IsDate(pv)) ? rt::DateValue(pv).toString(QStringLiteral("yyMMdd"))
                                           : QStringLiteral("000000");
    n += QStringLiteral("0000");
    return fe_LisaaTarkiste731(n);
}

QString fe_Pankkiviivakoodi(const QString& tili, const QString& viite, double summa,
                            const QString& erapaiva) {
    return fe_Code128C(fe_PankkiviivakoodinNumerot(tili, viite, summa, erapaiva));
}

int se_PiirraViivakoodi(const QString& bitit, double x, double y) {
    if (bitit.isEmpty()) return 0;
    print::Printer& p = print::printer();
    const print::PrinterState tila = p.SaveState();
    if (x == 0) x = 5;
    if (y == 0) y = 25;
    // The position is set in the caller's scale and read back below in pixels, so this must stay
    // ahead of palkkitila.
    p.setCurrentX(x);
    p.setCurrentY(y);
    // 332 modules are 29 characters of 11 (start, 27 pairs, check) plus 13 for the stop. Rounding
    // down to whole pixels keeps all modules equally wide: at 2.4 twips a pixel, 5953.5 / 2.4 /
    // 332 = 7.47 gives 7.
    const int w = int(std::floor(5953.5 / p.TwipsPerPixelX() / 332));
    const int h = int(std::floor(623.7 / p.TwipsPerPixelY()));
    palkkitila(p);
    const int x0 = int(std::lround(p.CurrentX()));
    const int y0 = int(std::lround(p.CurrentY()));
    piirraPalkit(
        p, bitit, [&](int k) { return x0 + k * w; }, y0, h);
    // The layout goes on after the barcode on the same page, in its own scale.
    p.RestoreState(tila);
    return h;
}

// Unlike se_PiirraViivakoodi this saves no printer state and rounds no edge to a pixel. Each edge
// is multiplied out from x rather than added up, so rounding errors do not accumulate.
void piirraModuulitCm(const QString& bitit, double& x, double& y, double& korkeus, double& leveys) {
    if (bitit.isEmpty()) return;
    if (x == 0) x = 5;
    if (y == 0) y = 25;
    if (korkeus == 0) korkeus = 1.1;
    if (leveys == 0) leveys = 10;
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    p.setFontTransparent(false);
    p.setDrawWidth(1);
    const double m = leveys / double(bitit.size());
    for (const auto& [i, j] : tummatJaksot(bitit))
        p.Line({x + i * m, y}, {x + j * m, y + korkeus}, print::vbBlack, print::BF);
}

QString fe_Code39Bitit(const QString& teksti) {
    const QString merkit = QStringView(kCode39Merkit).toString();
    QString bitit;
    for (QChar c : QLatin1Char('*') + teksti + QLatin1Char('*')) {
        const int i = int(merkit.indexOf(c)); // case-sensitive: lower case is not in the set
        // An unknown character keeps its 14 modules, so the characters that se_TulostaCode39
        // prints at that spacing stay under their own bars.
        if (i < 0) {
            bitit += QString(14, QLatin1Char('0'));
            continue;
        }
        // Even elements are bars, odd ones spaces: the pattern 000110100 of "0" becomes
        // 101001101101.
        for (int e = 0; e < 9; ++e)
            bitit +=
                QString(kCode39Leveat[i][e] == '1' ? 2 : 1, e % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
        bitit += QStringLiteral("00");
    }
    return bitit;
}

void se_TulostaCode39(const QString& teksti) {
    print::Printer& p = print::printer();
    const print::PrinterState tila = p.SaveState();
    p.setScaleMode(print::vbInches);
    p.setFontTransparent(false);
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setFontUnderline(false);
    constexpr double moduuli = 0.0092; // inch
    constexpr double korkeus = 0.4;
    const double x0 = p.CurrentX(), y0 = p.CurrentY();

    palkkitila(p);
    const double px0 = p.CurrentX(), py0 = p.CurrentY();
    // The module stays fractional and each edge is rounded by itself: at 2.4 twips a pixel it is
    // 5.52, so from 0 the edges fall at 6 and 11. Widths may differ by a pixel, but the error does
    // not grow along the symbol.
    const double mpx = moduuli * 1440.0 / p.TwipsPerPixelX();
    const int h = int(std::lround(korkeus * 1440.0 / p.TwipsPerPixelY()));
    piirraPalkit(
        p, fe_Code39Bitit(teksti), [&](int k) { return int(std::lround(px0 + k * mpx)); },
        int(std::lround(py0)), h);

    p.setScaleMode(print::vbInches);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(7);
    const QString kehys = QLatin1Char('*') + teksti + QLatin1Char('*');
    for (int n = 0; n < kehys.size(); ++n) {
        p.setCurrentX(x0 + moduuli * (14 * n + 4));
        p.setCurrentY(y0 + korkeus);
        p.Print(QString(kehys.at(n)), print::End::Continue);
    }
    // The saved state comes back with these three font flags cleared, even if one was set before
    // the call.
    print::PrinterState takaisin = tila;
    takaisin.font.bold = takaisin.font.italic = takaisin.font.underline = false;
    p.RestoreState(takaisin);
}

} // namespace EuroBasYhteinen

namespace EuroBasTuko {

// Digits weigh 1 and 3 in turn from the left: 590123412345 sums to 83 and gives 7. A 13th digit is
// accepted but not summed, so fe_TarkistaEan13 can pass the full code.
QString fe_Ean13Tarkiste(const QString& numerot) {
    if ((numerot.size() != 12 && numerot.size() != 13) || !vainNumeroita(numerot)) return {};
    int summa = 0;
    for (int i = 0; i < 12; ++i)
        summa += numerot.at(i).digitValue() * (i % 2 == 1 ? 3 : 1);
    return QString::number((10 - summa % 10) % 10);
}

// Length and characters are tested first, so the comparison of check digits has a computed digit
// to work with.
QString fe_TarkistaEan13(const QString& koodi) {
    if (koodi.size() != 13) return QStringLiteral("pituus");
    if (!vainNumeroita(koodi)) return QStringLiteral("merkki");
    if (fe_Ean13Tarkiste(koodi) != koodi.right(1)) return QStringLiteral("tarkiste");
    return {};
}

QString fe_Ean13Pariteetti(int ensimmainen) {
    if (ensimmainen < 0 || ensimmainen > 9) return {};
    return QLatin1String(kEanPariteetti[ensimmainen]);
}

QString fe_Ean13KoodiA(int numero) {
    if (numero < 0 || numero > 9) return {};
    return QLatin1String(kEanA[numero]);
}

// Swaps dark and light of set A: 0 is 0001101 there, 1110010 here and, reversed, 0100111 in set B.
QString fe_Ean13KoodiC(int numero) {
    QString c = fe_Ean13KoodiA(numero);
    for (QChar& m : c)
        m = m == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    return c;
}

QString fe_Ean13KoodiB(int numero) {
    QString c = fe_Ean13KoodiC(numero);
    std::reverse(c.begin(), c.end());
    return c;
}

// The parts add up to 3 + 42 + 5 + 42 + 3 = 95 modules; se_TulostaEan13 finds the guard bars by
// these positions.
QString fe_Ean13Bitit(const QString& koodi) {
    if (!fe_TarkistaEan13(koodi).isEmpty()) return {};
    const QString pariteetti = fe_Ean13Pariteetti(koodi.at(0).digitValue());
    QString b = QStringLiteral("101");
    // The parity letter of each place picks the set: a first digit of 6 means ABBBAA, so places 2
    // to 4 use set B.
    for (int i = 1; i <= 6; ++i) {
        const int d = koodi.at(i).digitValue();
        b += pariteetti.at(i - 1) == QLatin1Char('A') ? fe_Ean13KoodiA(d) : fe_Ean13KoodiB(d);
    }
    b += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        b += fe_Ean13KoodiC(koodi.at(i).digitValue());
    b += QStringLiteral("101");
    return b;
}

void se_TulostaEan13(const QString& koodiSisaan, double leveys, const QString& korkeus) {
    QString koodi = koodiSisaan.trimmed();
    // The 0 is added before validation, so the twelve digits must already end in their check
    // digit.
    if (koodi.size() == 12) koodi.prepend(QLatin1Char('0'));
    const QString bitit = fe_Ean13Bitit(koodi);
    if (bitit.isEmpty()) return;

    print::Printer& p = print::printer();
    const print::PrinterState tila = p.SaveState();
    const double tppx = p.TwipsPerPixelX(), tppy = p.TwipsPerPixelY();
    // Floor plus one keeps a module at least one pixel wide: at 2.4 twips a pixel the nominal
    // 1777.545 / 2.4 / 94 = 7.88 gives 8.
    const int m = leveys > 0 ? int(std::floor(leveys * 567 / tppx / 94)) + 1
                             : int(std::floor(1777.545 / tppx / 94)) + 1;
    double hbCm = 2.285;
    if (korkeus.trimmed() == QLatin1String("1/2")) {
        hbCm = 1.285;
    } else {
        QString k = korkeus.trimmed();
        k.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double cm = k.toDouble(&ok);
        if (ok && cm > 0) hbCm = cm;
    }
    const int hb = int(std::floor(hbCm * 567 / tppy));
    const int hg = int(std::floor((hbCm + 0.165) * 567 / tppy));

    palkkitila(p);
    p.setFontTransparent(false);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(14);
    const int xAlku = int(std::lround(p.CurrentX()));
    const int y = int(std::lround(p.CurrentY()));
    const int palkit = xAlku + int(std::floor(205.821 / tppx));
    // Six digits must fit the 42 modules of their half, measured in pixels because palkkitila has
    // set that scale. The limit of 2 ends the loop if they do not fit, and otherwise one more
    // point is taken off below.
    while (p.FontSize() > 2 && p.TextWidth(QStringLiteral("123456")) > 42 * m)
        p.setFontSize(p.FontSize() - 1);
    if (p.FontSize() > 2) p.setFontSize(p.FontSize() - 1);

    const auto reuna = [&](int k) { return palkit + k * m; };
    // Guard bars reach lower than the data bars.
    const auto vartija = [](int i) { return i < 3 || (i >= 45 && i < 50) || i >= 92; };
    // Both strings keep the full length and each module is cleared in one of them, so the same
    // reuna places both and just the bar height differs.
    QString tavalliset = bitit, vartijat = bitit;
    for (int i = 0; i < bitit.size(); ++i)
        (vartija(i) ? tavalliset : vartijat)[i] = QLatin1Char('0');
    piirraPalkit(p, tavalliset, reuna, y, hb);
    piirraPalkit(p, vartijat, reuna, y, hg);

    const auto tulosta = [&](double x, const QString& t) {
        p.setCurrentX(x);
        p.setCurrentY(y + hb);
        p.Print(t, print::End::Continue);
    };
    // A leading 0 is not printed, so a 12-digit code shows its own twelve digits.
    if (koodi.at(0) != QLatin1Char('0')) tulosta(xAlku, koodi.left(1));
    tulosta(reuna(3) + std::floor(1.5 * m), koodi.mid(1, 6));
    tulosta(reuna(50) + std::floor(1.5 * m), koodi.mid(7, 6));
    p.RestoreState(tila);
}

} // namespace EuroBasTuko
