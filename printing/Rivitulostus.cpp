/*
 * Prints the row area of an order document: product rows, delivery-note rows, their headings,
 * carried sums, the sum line, the totals block and the VAT line, and looks up single row values
 * for layout words. The row printers take the current record of `t.gTulostusrivit`, walk the
 * visible columns through one shared walker and print each cell at the same CurrentY. As they go
 * they collect subtotals in `gValisummat` and page sums in `gSiirtosummat`, which marker rows and
 * the carried-sums line print later. They put CurrentY back and leave the record where it is, so
 * advancing both is the caller's work; only the totals block moves down the page. The VAT line
 * reads recordsets that LaskeALVerittely must have filled first.
 */
#include "printing/Rivitulostus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/ALV.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/print/Fonts.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Tulostuspalvelut.h"
#include "registers/Tilausikkunat.h"

#include <algorithm>
#include <cmath>

namespace tulostus {

namespace {

// Two decimals are fixed in all three formats. `kAHinta` shows further decimals only when the unit
// price has them, and `kSummarivi` groups thousands with blanks, which leaves leading blanks on
// small amounts; its user trims them.
const QString kRaha = QStringLiteral("###########0.00");
const QString kAHinta = QStringLiteral("###########0.00##############");
const QString kSummarivi = QStringLiteral("### ### ### ##0.00");

bool tyhja(const QVariant& v) {
    return !v.isValid() || v.isNull();
}
// A missing value becomes an empty text here, so `rt::CStr` is never handed a Null.
QString teksti(const QVariant& v) {
    return tyhja(v) ? QString() : rt::CStr(v);
}
double luku(const QVariant& v) {
    return EuroBasYhteinen::fe_yleisvalNull(v);
}
// A number that is not Null and not 0.
bool arvollinen(const QVariant& v) {
    return !tyhja(v) && luku(v) != 0;
}

print::Printer& kirjoitin() {
    return print::printer();
}

// The sample letters have one ascender and one descender, so the height covers a full line in the
// current font and scale.
double tekstinKorkeus() {
    return kirjoitin().TextHeight(QStringLiteral("dq"));
}

// Prints a text ending at x, without a line feed.
void oikealle(const QString& s, double x) {
    // The width is measured in the font set at the moment of the call, so size and bold must be
    // set before it. CurrentY is put back so that the next column starts on the same line.
    print::Printer& p = kirjoitin();
    const double y = p.CurrentY();
    p.setCurrentX(x - p.TextWidth(s));
    p.Print(s, print::End::Continue);
    p.setCurrentY(y);
}

// Nothing is clipped or shrunk: a long text runs on over the columns to its right, which name-only
// and marker rows rely on.
void vasemmalle(const QString& s, double x) {
    print::Printer& p = kirjoitin();
    const double y = p.CurrentY();
    p.setCurrentX(x);
    p.Print(s, print::End::Continue);
    p.setCurrentY(y);
}

// How far the baseline of a line of text lies below its top, in the printer's current
// font and scale.
double nousu() {
    print::Printer& p = kirjoitin();
    // The metrics give the ascent in twips, while the callers add it to CurrentY in the page's
    // user scale.
    return p.ScaleY(print::fonts::metrics(p.font()).ascent, print::vbTwips, print::vbUser);
}

// A product number or a name wider than its column gets a narrower font, standing on the
// row's baseline as the texts beside it. A product number is printed whole (a cut code can
// name another product): what does not fit even at the smallest size is broken into lines
// within its column, after a blank, a hyphen or a slash where one falls in the line, the
// last line on the row's baseline and the others above it, set closer than the font's line
// height (by its ascent alone), so that two lines keep within the row's own height: below
// the baseline they would run into the next row's number, which stands at the top of its
// line. A name that does not fit at the smallest size ends at a word boundary, never
// mid-word.
constexpr double kPieninRivikoko = 6;

// The lines of a text at most `leveys` wide each, in the printer's current font; a line
// holds at least one character.
QStringList rivitetty(const QString& s, double leveys) {
    print::Printer& p = kirjoitin();
    QStringList rivit;
    QString loput = s;
    while (!loput.isEmpty()) {
        // A column without width sets no limit, so the whole rest goes on one line.
        if (leveys <= 0 || p.TextWidth(loput) <= leveys) {
            rivit << loput;
            break;
        }
        // Starting from one character guarantees that each round takes something off the rest, so
        // the loop ends even when the column is narrower than a single character.
        qsizetype n = 1;
        while (n < loput.size() && p.TextWidth(loput.left(n + 1)) <= leveys)
            ++n;
        // Finds the last blank, hyphen or slash among the characters that fit and breaks after it.
        // With "AB-123/45" and room for five characters, the hyphen at index 2 gives the line
        // "AB-" and leaves "123/45". A break character at index 0 is ignored, as it would stand
        // alone on its line.
        qsizetype raja = -1;
        for (const QChar c : {QLatin1Char(' '), QLatin1Char('-'), QLatin1Char('/')})
            raja = std::max(raja, loput.left(n).lastIndexOf(c));
        if (raja > 0) n = raja + 1;
        rivit << loput.left(n).trimmed();
        // Blanks at the break are dropped, so that the next line starts at the column's edge.
        loput = loput.mid(n);
        while (loput.startsWith(QLatin1Char(' ')))
            loput.remove(0, 1);
    }
    return rivit;
}

void tulostaSarakkeeseen(const QString& s, double vasen, double oikea, bool numero) {
    print::Printer& p = kirjoitin();
    const double leveys = oikea - vasen;
    const double koko = p.FontSize();
    const double y = p.CurrentY();
    // The baseline is fixed at the caller's font size, before any shrinking, because the
    // neighbouring cells stand on it.
    const double pohja = y + nousu();
    // Shrinks by half a point while the next size would still be at least `kPieninRivikoko`, so
    // this loop never goes below that size.
    while (leveys > 0 && p.TextWidth(s) > leveys && p.FontSize() - 0.5 >= kPieninRivikoko)
        p.setFontSize(p.FontSize() - 0.5);
    // A smaller font has a smaller ascent, so its top moves down to keep the baseline. With y 5.00
    // and an ascent going from 0.30 to 0.24, the baseline is 5.30 and the new top 5.06.
    const double ylin = pohja - nousu();
    if (numero) {
        const QStringList rivit = rivitetty(s, leveys);
        const double rivivali = nousu();
        for (qsizetype i = 0; i < rivit.size(); ++i) {
            p.setCurrentX(vasen);
            // The last line lands on `ylin` and each earlier one a spacing higher: of three lines
            // the first stands two spacings up.
            p.setCurrentY(ylin - double(rivit.size() - 1 - i) * rivivali);
            p.Print(rivit[i], print::End::Continue);
        }
    } else {
        QString mahtuva = s;
        if (leveys > 0 && p.TextWidth(mahtuva) > leveys) {
            qsizetype loppu = mahtuva.size();
            while (loppu > 0 && p.TextWidth(mahtuva.left(loppu)) > leveys)
                --loppu;
            // The character after the cut is included in the search, so a cut that falls exactly
            // at a word's end keeps that word: with three characters fitting of "Red box", the
            // blank at index 3 is found and "Red" stays. Without a usable blank the text is kept
            // up to the last character that fits.
            const qsizetype sana = mahtuva.left(loppu + 1).lastIndexOf(QLatin1Char(' '));
            mahtuva = mahtuva.left(sana > 0 ? sana : loppu).trimmed();
        }
        p.setCurrentX(vasen);
        p.setCurrentY(ylin);
        QVariant v = mahtuva;
        KoTulosta::TulostaSaraanMahtuen(v, leveys);
    }
    // Size and position go back to the caller's values, since the next column measures and prints
    // from them.
    p.setFontSize(koko);
    p.setCurrentY(y);
}

// A whole quantity without decimals, a fraction with them.
QString maara(double m, const QString& murto) {
    // With a `murto` of one fixed decimal, 12 prints as 12 and 2.5 keeps its decimal.
    return m == std::floor(m) ? rt::Format(m, QStringLiteral("###########0")) : rt::Format(m, murto);
}

// Walks the visible columns of a set in print order: f(column, left edge, right edge).
template <size_t N, class F>
void kavele(const std::array<double, N>& leveys, const std::array<int, N + 1>& jarjestys, double alku,
            double vali, F f) {
    // Starts one gap to the left, so that the first visible column begins exactly at `alku`. With
    // start 1.0, gap 0.25 and widths 3 and 2, the columns span 1.0 to 4.0 and 4.25 to 6.25.
    double oikea = alku - vali;
    // Print positions run from 1 to N and slot 0 of `jarjestys` is unused; the values stored there
    // are column indexes counted from 0.
    for (size_t j = 1; j <= N; ++j) {
        const int i = jarjestys[j];
        // A column of zero width is hidden: it takes neither room nor a gap, and `f` is not called
        // for it.
        if (i < 0 || i >= int(N) || leveys[i] <= 0) continue;
        const double vasen = oikea + vali;
        oikea = vasen + leveys[i];
        f(i, vasen, oikea);
    }
}

// Rows, headings, carried sums, the sum line and the totals block all take their column edges from
// here, which keeps them aligned with each other.
template <class F> void tuotesarakkeet(const Tulostustila& t, F f) {
    kavele(t.SarakeLeveydet, t.SarakeJarjestys, LsTulosta::VasenMarginaali() + 0.03, t.RiviSarakevali, f);
}
// Delivery-note columns start at a fixed 1.0 and do not follow the left margin as the product
// columns do, but they share the same gap.
template <class F> void lahetesarakkeet(const Tulostustila& t, F f) {
    kavele(t.LaheteLeveydet, t.LaheteJarjestys, 1.0, t.RiviSarakevali, f);
}

void lueRiviasetukset(Tulostustila& t) {
    if (t.riviasetuksetLuettu) return;
    // The flag is set before the files are read, so they are read once per run, and a read that
    // fails is not tried again on the next row; the settings not yet read then keep their
    // defaults.
    t.riviasetuksetLuettu = true;
    const QString kansio = Globaalit::gFirmanPolku;
    const QString ntoahin = kansio + QStringLiteral("ntoahin.oma");
    // `nettohintaKentta` holds a field name that is compared with the names from `rivikentat`. It
    // stays empty when the setting is off, and the comparisons test for that first.
    if (EuroBasYht2::fe_OnkoTiedosto(ntoahin) &&
        EuroBasYht2::fe_IniLue(ntoahin, {}, QStringLiteral("chkLaske")) == QLatin1String("1"))
        t.nettohintaKentta = EuroBasYht2::fe_IniLue(ntoahin, {}, QStringLiteral("lstKentta"));
    const QString vapaa = kansio + QStringLiteral("vapaa.oma");
    t.vapaaReuna = EuroBasYht2::fe_OnkoTiedosto(vapaa) &&
                   EuroBasYht2::fe_LueEnsimmainenRivi(vapaa).trimmed() == QLatin1String("True");
    const QString siirsumm = kansio + QStringLiteral("siirsumm.oma");
    t.eiSiirtosummia = EuroBasYht2::fe_OnkoTiedosto(siirsumm) &&
                       EuroBasYht2::fe_IniLue(siirsumm, {}, QStringLiteral("chkSiirtosummiaEiTulosteta")) ==
                           QLatin1String("1");
}

// Keeps the font size of the caller and turns bold off when the printer leaves.
class Fonttikoko {
  public:
    // Must be created before the font is changed, because the size to restore is the one in force
    // at this moment.
    Fonttikoko() : m_koko(kirjoitin().FontSize()) {}
    // Bold is turned off whatever it was on entry. Errors are swallowed because the destructor
    // also runs while a printer error unwinds the stack, where a second exception would end the
    // program.
    ~Fonttikoko() {
        try {
            kirjoitin().setFontSize(m_koko);
            kirjoitin().setFontBold(false);
        } catch (...) {
        }
    }

  private:
    double m_koko;
};

// A printer that fails ends the job with what it holds and reports the failure.
template <class F> void suojaa(const Tulostustila& t, int koodi, const char* rutiini, F f) {
    try {
        // Objects local to `f`, such as the font keeper, are already destroyed when the handler
        // below runs, so the font is restored before the job is ended.
        f();
    } catch (const korvio::RuntimeError&) {
        // Ending the job can fail on the same printer; that error is dropped so the mouse pointer
        // is still reset and the first failure reported. The exception is not passed on, so the
        // caller continues as after a normal return.
        try {
            kirjoitin().EndDoc();
        } catch (...) {
        }
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(koodi, t.puoli->ikkuna, QString::fromUtf8(rutiini));
    }
}

// The rule is 2 units long whatever the column's width, ends at the column's right edge and lies
// 0.2 below the top of the line; the second one of a double rule lies at 0.3.
void viiva(double oikea, bool tupla) {
    print::Printer& p = kirjoitin();
    const double y = p.CurrentY();
    p.Line({oikea - 2, y + 0.2}, {oikea, y + 0.2});
    if (tupla) p.Line({oikea - 2, y + 0.3}, {oikea, y + 0.3});
    p.setCurrentY(y);
}

// Texts among the number, group, name and unit of a row, the net unit price column left out.
int tekstienMaara(const Tulostustila& t, const std::array<QString, 13>& kentat) {
    // The result 1, together with zero amounts, marks a name-only row. The net unit price may be
    // kept in one of these text columns, where it would otherwise count as a text.
    int n = 0;
    for (int i : {0, 1, 2, 4}) {
        if (!t.nettohintaKentta.isEmpty() && kentat[i] == t.nettohintaKentta) continue;
        if (!teksti(t.gTulostusrivit[kentat[i]].Value()).isEmpty()) ++n;
    }
    return n;
}

void lisaaSivusummiin(Tulostustila& t, const std::array<QString, 13>& kentat) {
    // Slots 0 to 5 are quantity, total, discount, net, VAT and gross. TulostaSiirtosummat maps
    // columns back to the same slots, so the two lists must change together.
    const int sarakkeet[6] = {3, 6, 8, 9, 11, 12};
    for (int k = 0; k < 6; ++k)
        t.gSiirtosummat[k] += LsGlobaalit::yleisVal(teksti(t.gTulostusrivit[kentat[sarakkeet[k]]].Value()));
}

const Otsikkotaulu& summat(const Tulostustila& t) {
    return t.puoli->myynti ? gMySummat : gOsSummat;
}
// Column 1 of the totals table holds the values; a row the table does not have gives an empty text
// instead of an index error.
QString summa(const Tulostustila& t, int rivi) {
    const Otsikkotaulu& s = summat(t);
    if (rivi >= s.riveja() || s.sarakkeita() < 2) return QString();
    return teksti(s(rivi, 1));
}
// The result can be null when the side has no window open, so the caller has to test it.
const Tilausikkuna* ikkuna(const Tulostustila& t) {
    return t.puoli->myynti ? static_cast<const Tilausikkuna*>(myyntitilaus())
                           : static_cast<const Tilausikkuna*>(ostotilaus());
}

// An empty setting counts as not set and gives the default text.
QString perusteksti(const QString& avain, const QString& oletus) {
    const QString s = LsPerustiedot::Perustieto_ex(avain);
    return s.isEmpty() ? oletus : s;
}

} // namespace

// The position in this list is the column index used throughout: in widths, headings and print
// order, in the switch of the row printer and in the sums. Reordering the names would move values
// into wrong columns. Purchase rows take their prices and amounts from the currency columns. The
// lists are static, so the returned reference stays valid.
const std::array<QString, 13>& rivikentat(bool myynti) {
    static const std::array<QString, 13> myynnin = {
        QStringLiteral("Tuotenumero"), QStringLiteral("Tuoteryhmä"), QStringLiteral("Nimike"),
        QStringLiteral("Määrä"),       QStringLiteral("Yksikkö"),    QStringLiteral("a-hinta"),
        QStringLiteral("yhteensä e"),  QStringLiteral("ale %"),      QStringLiteral("ale e"),
        QStringLiteral("netto e"),     QStringLiteral("alv %"),      QStringLiteral("alv e"),
        QStringLiteral("brutto e")};
    static const std::array<QString, 13> oston = {QStringLiteral("Tuotenumero"),
                                                  QStringLiteral("Tuoteryhmä"),
                                                  QStringLiteral("Nimike"),
                                                  QStringLiteral("Määrä"),
                                                  QStringLiteral("Yksikkö"),
                                                  QStringLiteral("a-hinta valuutassa"),
                                                  QStringLiteral("yhteensä valuutassa"),
                                                  QStringLiteral("ale % valuutassa"),
                                                  QStringLiteral("ale valuutassa"),
                                                  QStringLiteral("netto valuutassa"),
                                                  QStringLiteral("alv % valuutassa"),
                                                  QStringLiteral("alv valuutassa"),
                                                  QStringLiteral("brutto valuutassa")};
    return myynti ? myynnin : oston;
}

// The first character of the product number decides the kind of row: "#" prints subtotals, "&"
// running totals, "-" a rule, "=" a double rule, and "/" an ordinary row whose number is hidden.
// Any other row prints its values as they are.
void TulostaSeuraavaTuoterivi(Tulostustila& t) {
    suojaa(t, 5009, "TulostaSeuraavaTuoterivi", [&] {
        lueRiviasetukset(t);
        print::Printer& p = kirjoitin();
        const double y = p.CurrentY();
        const Fonttikoko koko;
        TmvGlobaalit::AsetaPerusfontti();
        const auto& kentat = rivikentat(t.puoli->myynti);
        const db::Recordset& rs = t.gTulostusrivit;
        const auto arvo = [&](int i) { return rs[kentat[i]].Value(); };
        const QString numero = teksti(arvo(0));
        const QChar c = numero.isEmpty() ? QChar() : numero.at(0);
        // An empty product number gives a null character, which matches no marker, so such a row
        // is treated as an ordinary one.
        const auto on = [&](const char* merkit) {
            return !c.isNull() && QString::fromLatin1(merkit).contains(c);
        };
        // Subtotal and running total pairs: gross, net, quantity, total.
        const auto pari = [](int sarake) { return sarake == 12 ? 0 : sarake == 9 ? 2 : sarake == 3 ? 4 : 6; };
        // Each ordinary row is added to both halves of a pair: the even slot is the subtotal, the
        // odd one the running total. After gross amounts 10 and 20 a "#" row prints 30 and clears
        // the subtotal; after a further 5 an "&" row prints 35. Marker rows are left out, or
        // totals would be counted again.
        if (!on("#&-=")) {
            for (int sarake : {12, 9, 3, 6}) {
                const double v = luku(arvo(sarake));
                t.gValisummat[pari(sarake)] += v;
                t.gValisummat[pari(sarake) + 1] += v;
            }
        }
        const bool erikois = on("#&/-=");
        const QVariant m = arvo(3), netto = arvo(9);
        // Quantity and net must both be present and zero; a Null in either does not make a
        // name-only row.
        const bool nolla = !tyhja(m) && luku(m) == 0 && !tyhja(netto) && luku(netto) == 0;
        const bool vainNimi = nolla && tekstienMaara(t, kentat) == 1;
        // A subtotal (then cleared) or a running total of a column.
        const auto kertyma = [&](int sarake) {
            // Reading a "#" subtotal also clears it, so a column may call this only once per row.
            const int k = pari(sarake) + (c == QLatin1Char('&') ? 1 : 0);
            const double v = t.gValisummat[k];
            if (c == QLatin1Char('#')) t.gValisummat[k] = 0;
            return v;
        };
        tuotesarakkeet(t, [&](int i, double vasen, double oikea) {
            // Each cell starts from the row's own line, whatever the previous cell did to the
            // position.
            p.setCurrentY(y);
            const QVariant v = arvo(i);
            // This test comes before the switch, so the chosen column prints its stored text
            // aligned right in place of its usual layout, and a zero price prints nothing.
            if (!t.nettohintaKentta.isEmpty() && kentat[i] == t.nettohintaKentta) {
                if (EuroBasYht2::fe_yleisval(teksti(v)) != 0) oikealle(teksti(v), oikea);
                return;
            }
            switch (i) {
            case 0:
            case 1:
            case 2:
            case 4: {
                // On marker rows the product number is only a control code and must not appear on
                // paper.
                if (i == 0 && erikois) return;
                const QString s = teksti(v);
                if (vainNimi || erikois) {
                    // These texts may run over the neighbouring columns. Only a name-only row
                    // moves to the margin: it has a single text, so nothing can land on top of it
                    // there.
                    vasemmalle(s, vainNimi && t.vapaaReuna ? LsTulosta::VasenMarginaali() : vasen);
                } else if (i == 0 || i == 2) {
                    tulostaSarakkeeseen(s, vasen, oikea, i == 0);
                } else {
                    p.setCurrentX(vasen);
                    QVariant leikattu = s;
                    KoTulosta::TulostaSaraanMahtuen(leikattu, oikea - vasen);
                }
                return;
            }
            case 3:
                // The doubled markers print the money totals without a quantity. Returning before
                // `kertyma` also means that "##" does not clear the quantity subtotal, which goes
                // on growing.
                if (numero == QLatin1String("##") || numero == QLatin1String("&&")) return;
                if (on("#&")) {
                    oikealle(rt::CStr(QVariant(kertyma(3))), oikea);
                } else if (on("-=")) {
                    viiva(oikea, c == QLatin1Char('='));
                } else if (arvollinen(v)) {
                    const double q = luku(v);
                    if (q == std::floor(q)) {
                        oikealle(rt::Format(q, QStringLiteral("###########0")), oikea);
                    } else {
                        // The helper is given the column's width and the position of its left
                        // edge, so CurrentX has to be set first.
                        p.setCurrentX(vasen);
                        QVariant s = rt::Format(q, QStringLiteral("###########0.0###########"));
                        KoTulosta::TulostaOikeaanReunaan(s, oikea - vasen);
                    }
                }
                return;
            case 5:
                if (arvollinen(v)) {
                    p.setCurrentX(vasen);
                    QVariant s = rt::Format(luku(v), kAHinta);
                    KoTulosta::TulostaOikeaanReunaan(s, oikea - vasen);
                }
                return;
            case 7:
            case 10:
                // Percentages cannot be added up, so total and rule rows leave these columns
                // blank.
                if (!on("-#=&") && arvollinen(v)) oikealle(teksti(v), oikea);
                return;
            case 6:
            case 9:
            case 12:
                if (on("#&")) {
                    oikealle(rt::Format(kertyma(i), kRaha), oikea);
                    return;
                }
                if (on("-=")) {
                    viiva(oikea, c == QLatin1Char('='));
                    return;
                }
                // On ordinary rows these three columns print like discount and VAT: two decimals,
                // and nothing for a missing or zero value.
                [[fallthrough]];
            default:
                if (arvollinen(v)) oikealle(rt::Format(luku(v), kRaha), oikea);
                return;
            }
        });
        // Added after the cells are printed: if printing raises an error, this step is skipped and
        // the row does not enter the carried sums.
        lisaaSivusummiin(t, kentat);
        p.setCurrentY(y);
    });
}

// Delivery-note columns have their own numbering: 0 to 2 are number, group and name, 3 ordered, 4
// quantity, 5 undelivered and 6 the unit. The subtotal markers of product rows have no effect
// here.
void TulostaSeuraavaLaheterivi(Tulostustila& t) {
    suojaa(t, 4067, "TulostaSeuraavaLaheterivi", [&] {
        lueRiviasetukset(t);
        print::Printer& p = kirjoitin();
        const double y = p.CurrentY();
        const Fonttikoko koko;
        TmvGlobaalit::AsetaPerusfontti();
        const auto& kentat = rivikentat(t.puoli->myynti);
        const db::Recordset& rs = t.gTulostusrivit;
        const QVariant tilattu = rs[QStringLiteral("Tilattu kpl")].Value();
        const QVariant maaraKpl = rs[QStringLiteral("Määrä")].Value();
        const QVariant toimittamatta = rs[QStringLiteral("Toimittamatta kpl")].Value();
        // Name-only is judged by ordered count, quantity and unit price, not by the net amount
        // that product rows use.
        const bool nolla = luku(tilattu) == 0 && luku(maaraKpl) == 0 && luku(rs[kentat[5]].Value()) == 0;
        const bool vainNimi = nolla && tekstienMaara(t, kentat) == 1;
        lahetesarakkeet(t, [&](int g, double vasen, double oikea) {
            p.setCurrentY(y);
            QVariant v;
            switch (g) {
            case 3:
                // A packing list shows the row's quantity in the ordered column and leaves column
                // 4 blank, so that the quantity is not printed twice.
                v = t.gPakkauslista ? maaraKpl : tilattu;
                break;
            case 4:
                if (t.gPakkauslista) return;
                v = maaraKpl;
                break;
            case 5:
                v = toimittamatta;
                break;
            default: {
                // Columns 0 to 2 have the same index as the product fields; only the unit differs,
                // being column 6 here and field 4 there.
                const QString s = teksti(rs[kentat[g == 6 ? 4 : g]].Value());
                if (vainNimi) {
                    vasemmalle(s, vasen);
                } else if (g == 0 || g == 2) {
                    tulostaSarakkeeseen(s, vasen, oikea, g == 0);
                } else {
                    p.setCurrentX(vasen);
                    QVariant leikattu = s;
                    KoTulosta::TulostaSaraanMahtuen(leikattu, oikea - vasen);
                }
                return;
            }
            }
            if (arvollinen(v)) oikealle(maara(luku(v), QStringLiteral("###########0.0####")), oikea);
        });
        // The row prints no amounts, but they still go into the carried sums.
        lisaaSivusummiin(t, kentat);
        p.setCurrentY(y);
    });
}

// A heading line in bold base font over the columns that `sarakkeet` walks; the columns for
// which `oikealle_` holds are aligned right. The line leaves the print position where it was.
template <class Sarakkeet, class Otsikot, class Oikealle>
void tulostaOtsikkorivi(Tulostustila& t, int koodi, const char* rutiini, Sarakkeet sarakkeet,
                        const Otsikot& otsikot, Oikealle oikealle_) {
    suojaa(t, koodi, rutiini, [&] {
        print::Printer& p = kirjoitin();
        const double y = p.CurrentY();
        const Fonttikoko koko;
        TmvGlobaalit::AsetaPerusfontti();
        p.setFontBold(true);
        sarakkeet(t, [&](int i, double vasen, double oikea) {
            // The edges come from the same walk as the rows below, so a heading aligned the same
            // way as its column's values lines up with them.
            if (oikealle_(i))
                oikealle(otsikot[i], oikea);
            else
                vasemmalle(otsikot[i], vasen);
        });
        p.setCurrentY(y);
    });
}

// The text columns 0, 1, 2 and 4 have their headings on the left, the numeric ones on the right,
// as the rows do.
void TulostaRiviotsikot(Tulostustila& t) {
    tulostaOtsikkorivi(
        t, 5027, "TulostaRiviotsikot", [](const Tulostustila& tt, auto f) { tuotesarakkeet(tt, f); },
        t.SarakeOtsikot, [](int i) { return !(i == 0 || i == 1 || i == 2 || i == 4); });
}

void TulostaLaheteotsikot(Tulostustila& t) {
    tulostaOtsikkorivi(
        t, 4066, "TulostaLaheteotsikot", [](const Tulostustila& tt, auto f) { lahetesarakkeet(tt, f); },
        t.LaheteOtsikot, [](int g) { return g >= 3 && g <= 5; });
}

void TulostaSiirtosummat(Tulostustila& t) {
    suojaa(t, 5028, "TulostaSiirtosummat", [&] {
        lueRiviasetukset(t);
        // Nothing is carried once the totals block has been printed.
        if (t.eiSiirtosummia || t.LoppusummatTulostettu) return;
        if (std::all_of(t.gSiirtosummat.begin(), t.gSiirtosummat.end(), [](double v) { return v == 0; }))
            return;
        print::Printer& p = kirjoitin();
        const double y = p.CurrentY();
        const Fonttikoko koko;
        TmvGlobaalit::AsetaPerusfontti();
        p.setFontBold(true);
        tuotesarakkeet(t, [&](int i, double vasen, double oikea) {
            // Turns a column into its slot in `gSiirtosummat`. The quantity in slot 0 is collected
            // but not printed, which is why the test below is for `k` above 0. The label stands in
            // the product number column and is missing when that column is hidden.
            const int k = i == 6 ? 1 : i == 8 ? 2 : i == 9 ? 3 : i == 11 ? 4 : i == 12 ? 5 : -1;
            if (i == 0) vasemmalle(QStringLiteral("Siirtosumma"), vasen);
            if (k > 0) oikealle(rt::Format(t.gSiirtosummat[k], kRaha), oikea);
        });
        p.setCurrentY(y);
    });
}

// The amounts are the captions of the window's own total panels, not sums gathered while printing.
// Without a window, or where a caption is empty, the column gets neither amount nor rule.
void TulostaSummarivi(Tulostustila& t) {
    suojaa(t, 5030, "TulostaSummarivi", [&] {
        print::Printer& p = kirjoitin();
        const double y = p.CurrentY();
        const Fonttikoko koko;
        TmvGlobaalit::AsetaPerusfontti();
        p.setFontBold(true);
        const Tilausikkuna* w = ikkuna(t);
        tuotesarakkeet(t, [&](int i, double vasen, double oikea) {
            forms::Panel3D* paneeli = !w        ? nullptr
                                      : i == 6  ? w->pnlYhtMkYht
                                      : i == 8  ? w->pnlAleMkYht
                                      : i == 9  ? w->pnlNtoMkYht
                                      : i == 11 ? w->pnlAlvMkYht
                                      : i == 12 ? w->pnlLoppusumma
                                                : nullptr;
            if (!paneeli || paneeli->Caption().isEmpty()) return;
            oikealle(paneeli->Caption(), oikea);
            // The rule spans the whole column, a tenth of a line height above the top of the
            // amount.
            const double viiva = y - 0.1 * tekstinKorkeus();
            p.Line({vasen, viiva}, {oikea, viiva});
            p.setCurrentY(y);
        });
        p.setCurrentY(y);
    });
}

// Rows of the totals table are used by number: 0 sum of rows, 1 discount percent, 2 discount, 3
// discounted price, 4 rounding and 5 final total. Unlike the other printers here, this one leaves
// the print position further down the page.
void TulostaLoppusummat(Tulostustila& t) {
    suojaa(t, 5026, "TulostaLoppusummat", [&] {
        print::Printer& p = kirjoitin();
        const Fonttikoko koko;
        TmvGlobaalit::AsetaPerusfontti();
        p.setFontBold(false);
        p.Print();
        p.Print();
        const auto muotoiltu = [&](int rivi) {
            return rt::Format(EuroBasYht2::fe_yleisval(summa(t, rivi)), kSummarivi).trimmed();
        };
        const bool ale = EuroBasYht2::fe_yleisval(summa(t, 2)) != 0;
        // Rounding is left out when the document prints in the other currency and `gRahayksikko`
        // is EURO, even if the table holds an amount.
        const bool pyoristys =
            EuroBasYht2::fe_yleisval(summa(t, 4)) != 0 &&
            !(t.TulostetaanVastarahassa && Globaalit::gRahayksikko == QLatin1String("EURO"));
        QString aleteksti = perusteksti(QStringLiteral("ALENNUSTEKSTI"), QStringLiteral("Alennus"));
        const double pros = EuroBasYht2::fe_yleisval(summa(t, 1));
        // The percent is added only when it is whole: 10 in both places gives "Alennus 10%", while
        // 12.5 in both compares 12.5 with 12 and leaves the text bare.
        if (pros == std::trunc(gAlennusPros))
            aleteksti +=
                QLatin1Char(' ') + QString::number(qint64(std::trunc(gAlennusPros))) + QLatin1Char('%');
        struct Rivi {
            QString nimi;
            int rivi;
            bool lihava;
        };
        std::vector<Rivi> rivit;
        // With neither discount nor rounding the block is the final total alone. The discounted
        // price appears only when both are present, as a step between them.
        if (ale || pyoristys)
            rivit.push_back(
                {perusteksti(QStringLiteral("VÄLISUMMATEKSTI"), QStringLiteral("Tuoterivit yht.")), 0,
                 false});
        if (ale) rivit.push_back({aleteksti, 2, false});
        if (ale && pyoristys)
            rivit.push_back(
                {perusteksti(QStringLiteral("ALENNETTUTEKSTI"), QStringLiteral("Alennettu hinta")), 3,
                 false});
        if (pyoristys)
            rivit.push_back(
                {perusteksti(QStringLiteral("PYÖRISTYSTEKSTI"), QStringLiteral("Pyöristys")), 4, false});
        rivit.push_back(
            {perusteksti(QStringLiteral("LOPPUSUMMATEKSTI"), QStringLiteral("Loppusumma")), 5, true});
        double a = 0, b = 0;
        // Measures all six rows, including those not printed, in normal weight; the names below
        // are measured in the weight they print in.
        for (int r = 0; r <= 5; ++r)
            a = std::max(a, p.TextWidth(muotoiltu(r)));
        for (const Rivi& r : rivit) {
            p.setFontBold(r.lihava);
            b = std::max(b, p.TextWidth(r.nimi));
        }
        p.setFontBold(false);
        // The amounts end under the gross column, or under the last column shown without it.
        double reuna = 0, viimeinen = 0;
        tuotesarakkeet(t, [&](int i, double, double oikea) {
            viimeinen = oikea;
            if (i == 12) reuna = oikea;
        });
        if (reuna == 0) reuna = viimeinen;
        const double leveys = a + b + 0.7;
        // The block is as wide as the widest amount, the widest name and a gap of 0.7. With widths
        // 2 and 3 and a right edge at 18 it starts at 12.3, and an amount 1.5 wide starts at 16.5.
        const double x0 = reuna - leveys;
        double maaranVasen = x0;
        for (const Rivi& r : rivit) {
            p.setFontBold(r.lihava);
            const QString m = muotoiltu(r.rivi);
            p.setCurrentX(x0);
            // The name keeps the line open so the amount lands beside it; printing the amount then
            // ends the line.
            p.Print(r.nimi, print::End::Continue);
            maaranVasen = x0 + leveys - p.TextWidth(m);
            p.setCurrentX(maaranVasen);
            p.Print(m);
        }
        const double th = tekstinKorkeus();
        const double y1 = p.CurrentY(), y2 = y1 + 0.2 * th;
        // After the loop `maaranVasen` belongs to the last row, the final total, so the double
        // rule is as wide as that amount.
        p.Line({maaranVasen, y1}, {x0 + leveys, y1});
        p.Line({maaranVasen, y2}, {x0 + leveys, y2});
        // The position is left 0.9 of a line height above the lower rule, so a line feed of that
        // height puts the next text just below it.
        p.setCurrentY(y2 - 0.9 * th);
    });
}

// The comparison is case-sensitive. A code not in the table is returned unchanged, so a layout may
// also give a full field name. A code whose column the side lacks comes back as it is too, for
// example "Kes" on the purchase side.
QString lyhenteestaKentannimi(bool myynti, const QString& koodi) {
    struct Lyhenne {
        const char* koodi;
        const char* myynti;
        const char* osto; // nullptr: no such column on the purchase side
    };
    static const Lyhenne lyhenteet[] = {
        {"Tno", "Tuotenumero", "Tuotenumero"},
        {"Try", "Tuoteryhmä", "Tuoteryhmä"},
        {"Nim", "Nimike", "Nimike"},
        {"Mää", "Määrä", "Määrä"},
        {"Yks", "Yksikkö", "Yksikkö"},
        {"Ahi", "a-hinta", "a-hinta valuutassa"},
        {"Yht", "yhteensä e", "yhteensä valuutassa"},
        {"Alp", "ale %", "ale % valuutassa"},
        {"Ale", "ale e", "ale valuutassa"},
        {"Net", "netto e", "netto valuutassa"},
        {"Avp", "alv %", "alv % valuutassa"},
        {"Ave", "alv e", "alv valuutassa"},
        {"Bru", "brutto e", "brutto valuutassa"},
        {"Kpt", "kp-tili", "kp-tili"},
        {"Ykt", "Yksilöintitieto", "Yksilöintitieto"},
        {"Tod", "todellinen netto-a-hinta", "todellinen netto-a-hinta"},
        {"Til", "Tilattu kpl", "Tilattu kpl"},
        {"Toi", "Toimitettu kpl", "Toimitettu kpl"},
        {"Ttm", "Toimittamatta kpl", "Toimittamatta kpl"},
        {"Ttp", "Toivottu toimituspäivä", "Toivottu toimituspäivä"},
        {"Vtp", "Vahvistettu toimituspäiväarvio", "Vahvistettu toimituspäiväarvio"},
        {"Vko", "Toimitusviikko", "Toimitusviikko"},
        {"Tpv", "Toimitettu pvm", "Toimitettu pvm"},
        {"Kes", "Keskihinta varastosta otettaessa", nullptr},
        {"Tne", nullptr, "Tuotenumeronne"},
        {"Jär", "Järjestys", "Järjestys"},
    };
    for (const Lyhenne& l : lyhenteet) {
        if (koodi != QString::fromUtf8(l.koodi)) continue;
        const char* kentta = myynti ? l.myynti : l.osto;
        if (kentta) return QString::fromUtf8(kentta);
    }
    return koodi;
}

// Gives the text of a field on the n-th row, counted from 1, for layouts that address rows
// directly. A row outside the set, a missing value or a closed recordset gives an empty text.
QString TuoterivinLuukku(Tulostustila& t, const QString& koodi, int n) {
    const bool myynti = t.puoli->myynti;
    const QString kentta = lyhenteestaKentannimi(myynti, koodi);
    if (n < 1 || kentta.isEmpty() || !t.gTulostusrivit.isOpen()) return QString();
    try {
        // A second cursor, so the row slots keep their place.
        db::Recordset rivit = t.gTulostusrivit.Clone();
        if (rivit.Bof() && rivit.Eof()) return QString();
        // RecordCount is complete only after the last record has been visited, so this must come
        // before the range test.
        rivit.MoveLast();
        if (n > rivit.RecordCount()) return QString();
        // AbsolutePosition counts from 0, so row 1 is position 0.
        rivit.setAbsolutePosition(n - 1);
        const db::Field f = rivit[kentta];
        const QVariant v = f.Value();
        if (tyhja(v)) return QString();
        const auto& kentat = rivikentat(myynti);
        // Names are compared in lower case, because `kentta` may be a field name as the layout
        // wrote it.
        const QString nimi = kentta.toLower();
        if (nimi == kentat[5].toLower())
            return luku(v) == 0 ? QString()
                                : rt::Format(luku(v), myynti ? kAHinta
                                                             : QStringLiteral("###########0.00############"));
        for (int i : {6, 8, 9, 11, 12})
            if (nimi == kentat[i].toLower()) return luku(v) == 0 ? QString() : rt::Format(luku(v), kRaha);
        const db::FieldType tyyppi = f.Type();
        // A zero is left blank only in fields of these types; in a field of another type, such as
        // an integer, it prints as 0.
        const bool numero = tyyppi == db::dbDouble || tyyppi == db::dbSingle || tyyppi == db::dbCurrency;
        if (numero && luku(v) == 0) return QString();
        return teksti(v);
    } catch (const korvio::RuntimeError&) {
        // A failed read is reported with the field's name and gives an empty text, so the rest of
        // the layout can still print.
        EuroBasYht2::se_Pulma(4016, t.puoli->ikkuna + QStringLiteral(":TuoterivinLuukku"), kentta);
        return QString();
    }
}

// For "Nim(3)" this gives "Nim" and SulunNumero gives 3, which are the code and row number that
// TuoterivinLuukku takes.
QString EnnenSulkua(const QString& teksti) {
    const int k = int(teksti.indexOf(QLatin1Char('(')));
    return k < 0 ? QString() : teksti.left(k);
}

// Returns 0 when there is no bracket pair, the first closing bracket comes before the opening one,
// or the number does not fit; TuoterivinLuukku treats 0 as no row.
int SulunNumero(const QString& teksti) {
    const int alku = int(teksti.indexOf(QLatin1Char('(')));
    const int loppu = int(teksti.indexOf(QLatin1Char(')')));
    if (alku < 0 || loppu < alku) return 0;
    const double v = EuroBasYht2::fe_yleisval(teksti.mid(alku + 1, loppu - alku - 1).trimmed());
    // Keeps the value within what a 16-bit integer can hold after rounding. A value on the edge
    // that still rounds out of range raises an error in the conversion and ends as 0 too.
    if (!std::isfinite(v) || v < -32768.5 || v > 32767.5) return 0;
    try {
        return rt::CInt(QVariant(v));
    } catch (const korvio::RuntimeError&) {
        return 0;
    }
}

QString alvKannanArvo(double kanta, const QString& sarake) {
    if (!ALV::gAlvErittely || !ALV::gAlvErittely.isOpen()) return QString();
    return ALV::alv_KannanArvo(kanta, sarake);
}

// The order of the stored records is kept, as it becomes the order of the parts in the VAT line.
// Without the file the list is empty, and only the rates found in the document's breakdown are
// printed.
QVector<double> alvKannat() {
    QVector<double> kannat;
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("perusalv.oma");
    if (!EuroBasYht2::fe_OnkoTiedosto(polku)) return kannat;
    db::Database d = db::OpenDatabase(polku, false, true);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("AlvTilit"), db::dbOpenSnapshot);
    while (!rs.Eof()) {
        kannat << luku(rs[QStringLiteral("Prosentti")].Value());
        rs.MoveNext();
    }
    d.Close();
    return kannat;
}

// Builds one line such as "100.00 ALV 24 % 24.00 + 50.00 ALV 14 % 7.00 = 181.00": base, rate and
// tax for each rate, then the total with tax. A `laji` of -1 converts the amounts to the other
// currency.
void TulostaALVerittelyRivi(Tulostustila& t, int laji) {
    suojaa(t, 5012, "TulostaALVerittelyRivi", [&] {
        print::Printer& p = kirjoitin();
        const bool vastaraha = laji == -1;
        // One currency for the whole line: the document's, or the other one for every amount.
        const auto raha = [&](const QString& s) {
            if (s.isEmpty()) return s;
            return vastaraha ? EuroBasYht2::fe_VastaRahamaara(s) : s;
        };
        const QString nimi = perusteksti(QStringLiteral("ALVTEKSTI"), QStringLiteral("ALV"));
        QString rivi;
        // The company's rates in their stored order, then every other rate the document's
        // rows use (a rate typed outside the table), so that the parts always add up to the
        // total printed after them.
        QVector<double> kannat = alvKannat();
        if (ALV::gAlvErittely && ALV::gAlvErittely.isOpen()) {
            // Scanning a clone leaves the position of the shared recordset untouched.
            db::Recordset erittely = ALV::gAlvErittely.Clone();
            if (!(erittely.Bof() && erittely.Eof()))
                for (erittely.MoveFirst(); !erittely.Eof(); erittely.MoveNext()) {
                    const QVariant v = erittely[QStringLiteral("alvPros")].Value();
                    if (tyhja(v)) continue;
                    const double kanta = luku(v);
                    if (!kannat.contains(kanta)) kannat << kanta;
                }
        }
        for (double kanta : kannat) {
            const QString brutto = alvKannanArvo(kanta, QStringLiteral("verollinen"));
            // A rate without a taxed amount in this document adds no part, so unused company rates
            // do not show.
            if (brutto.isEmpty() || EuroBasYht2::fe_yleisval(brutto) == 0) continue;
            if (!rivi.isEmpty()) rivi += QStringLiteral(" + ");
            rivi += raha(alvKannanArvo(kanta, QStringLiteral("peruste"))) + QLatin1Char(' ') + nimi +
                    QLatin1Char(' ') + rt::CStr(QVariant(kanta)) + QStringLiteral(" % ") +
                    raha(alvKannanArvo(kanta, QStringLiteral("vero")));
        }
        QString yhteensa;
        db::Recordset& y = ALV::gAlvYhteissummat;
        if (y.isOpen() && !(y.Bof() && y.Eof())) {
            // This is the shared recordset itself, not a clone, so it may stand off its records
            // and is then moved to the first one.
            if (y.Eof() || y.Bof()) y.MoveFirst();
            const QVariant v = y[QStringLiteral("Verolliset")].Value();
            if (!tyhja(v)) yhteensa = raha(rt::Format(luku(v), kRaha));
        }
        rivi += QStringLiteral(" = ") + yhteensa;
        const Fonttikoko koko;
        // The room runs from the current position to the right edge of the page, so text printed
        // earlier on the line makes it smaller.
        const double tila = p.ScaleLeft() + p.ScaleWidth() - p.CurrentX();
        // Shrinks a point at a time but not below the smallest allowed size; a line still too long
        // is left to the column helper, which is given the same width.
        while (p.TextWidth(rivi) > tila && p.FontSize() - 1 >= kAlvRivinPieninKoko)
            p.setFontSize(p.FontSize() - 1);
        const double yy = p.CurrentY();
        QVariant teksti = rivi;
        KoTulosta::TulostaSaraanMahtuen(teksti, tila);
        p.setCurrentY(yy);
    });
}

// Fills the two recordsets the VAT line reads, and must run again for each document, because they
// are global and not part of the print state.
void LaskeALVerittely(bool osto) {
    // The previous document's breakdown never stands in for this one.
    ALV::gAlvErittely = db::Recordset();
    ALV::gAlvYhteissummat = db::Recordset();
    // No window of the side open: no document, no breakdown.
    if (osto ? !ostotilaus() : !myyntitilaus()) return;
    try {
        ALV::gAlvErittely = ALV::alv_RsTamaLaskuSuhteutettuna();
        ALV::gAlvYhteissummat = ALV::alv_RsTamaLaskuSuhteutettuna(QStringLiteral("yhteissummat"));
    } catch (const korvio::RuntimeError& e) {
        // Both are emptied even if only the second query failed, so that rates are never printed
        // without their matching total.
        ALV::gAlvErittely = db::Recordset();
        ALV::gAlvYhteissummat = db::Recordset();
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(e, 5019,
                              osto ? QStringLiteral("frmOstotilaus") : QStringLiteral("frmMyyntitilaus"),
                              QStringLiteral("LaskeALVerittely"));
    }
}

} // namespace tulostus
