// One engine prints every recordset report: the full report, its kept-open variant, the own
// column printout and the family's printers differ only in the options of RsTulostus.
#include "output/RsPaperille.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <vector>

namespace EuroBasYhteinen {

// Lengths here are in centimetres, the scale that aloitaTulostus and se_RsAsetaTulostin give the
// printer. Every report sets the margins and spacings through se_RsAsetaMarginaalit, so a value
// put here before a report starts is overwritten.
double gVasenMarginaali = 1.5;
double gAlamarginaali = 2.5;
double gSarakevali = 0.1;
// A factor and not a length: askel multiplies the text height by it.
double gRivivali = 1.1;
// Page limit of the own printout's test print; 0 means none. se_RsOmaPaperille sets it back to 0
// on each way out, so it holds for one printout only.
int gTestitulosteSivut = 0;
// Page limit of the other reports; 0 means none. The report functions only read it, so it stays in
// force from one report to the next.
int gRsSivuraja = 0;

namespace {

// The value itself is not used: initialising it registers the reset at program start. The numbers
// repeat the initial values above, so a changed default has to be changed in both places.
const bool kNollaus = [] {
    Globaalit::addSharedStateReset([] {
        gVasenMarginaali = 1.5;
        gAlamarginaali = 2.5;
        gSarakevali = 0.1;
        gRivivali = 1.1;
        gTestitulosteSivut = 0;
        gRsSivuraja = 0;
    });
    return true;
}();

// Fixed sample text for TextHeight, so that row steps follow the current font and not the content
// of the row.
const QString kDq = QStringLiteral("dq");
constexpr int kOmiaSarakkeita = 10;

print::Printer& P() {
    return print::printer();
}

// One row step in the font set at the moment of the call: with a text height of 0.4 and gRivivali
// 1.1 it is 0.44. Calling it under a larger font gives a larger step.
double askel() {
    return gRivivali * P().TextHeight(kDq);
}

// Column codes are compared only in this form, so " V " and "v" are the same code.
QString koodi(const QString& k) {
    return k.trimmed().toLower();
}

// Bool counts as a number here, which sends it through Str instead of CStr in fe_RsSoluteksti.
bool onNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The text printed ending at x 19 cm, without a line end.
void oikeaanReunaan(const QString& teksti) {
    // The width is measured in the current font, so font changes must come before the call.
    P().setCurrentX(19 - P().TextWidth(teksti));
    P().Print(teksti, print::End::Continue);
}

QString tiedostonAvain(const QString& polku, const QString& avain) {
    return EuroBasYht2::fe_IniLue(polku, QString(), avain);
}

// Drops characters from the end until the rest fits. Nothing marks the cut, and a width of 0
// leaves an empty text.
QString mahtuvaksi(QString t, double leveys) {
    while (!t.isEmpty() && P().TextWidth(t) > leveys)
        t.chop(1);
    return t;
}

QString euroksi(QString t) {
    if (Globaalit::gRahayksikko != QLatin1String("mk")) {
        // Everything from the first " mk" on is replaced, not just the unit: "100 mk" becomes "100
        // €", and text after the unit goes with it.
        const qsizetype i = t.indexOf(QLatin1String(" mk"));
        if (i >= 0) t = t.left(i) + QStringLiteral(" €");
    }
    return t;
}

// Fitted text at x in a column: right-aligned text ends at the column's right edge when it
// fits, else it starts at x; the print position stays on the line. kokonaan prints the text
// whole even when it is wider than the column.
void sovitettuna(const QString& teksti, double x, double leveys, bool oikea, bool euroina, bool kokonaan = false) {
    const double y = P().CurrentY();
    const double w = P().TextWidth(teksti);
    // Right-aligned example: x 5, column 3 wide, text 2 wide, so printing starts at 6. Text wider
    // than the column starts at x and then loses its end, or runs over the next column when
    // kokonaan is set.
    P().setCurrentX(oikea && w <= leveys ? x + leveys - w : x);
    if (kokonaan)
        P().Print(euroina ? euroksi(teksti) : teksti, print::End::Continue);
    else if (euroina)
        se_TulostaSaraanMahtuenEuro(teksti, leveys);
    else
        se_TulostaSaraanMahtuen(teksti, leveys);
    P().setCurrentY(y);
}

// The nearest column left of column c whose width item is not 0 (the hidden ones with a
// negative width count): the column whose alignment moves the ones behind it.
const RsSarake* vasemmanPuoleinen(const std::vector<RsSarake>& s, size_t c) {
    // The test comes before the decrement, so the body sees c-1 down to 0 and the unsigned index
    // is never used after wrapping; for column 0 the loop is skipped and the result is null.
    for (size_t v = c; v-- > 0;)
        if (s[v].leveys != 0) return &s[v];
    return nullptr;
}

// The engine for one printout: tulosta prints the title, walks the records through rivi, breaks
// pages as they fill and ends with the sums. It owns its columns, but holds the recordset and the
// options by reference, so both must outlive it.
class Raportti {
  public:
    Raportti(db::Recordset& rs, std::vector<RsSarake> s, const RsTulostus& tapa)
        : m_rs(rs), m_s(std::move(s)), m_tapa(tapa), m_summat(m_s.size(), 0.0) {}

    bool oma() const { return m_tapa.koodisto == RsKoodisto::Oma; }
    // The own printout has code rules of its own; the other reports share the rules that take a
    // koodisto.
    bool oikealle(const RsSarake& s) const {
        return oma() ? fe_OmaOikealle(s.koodi) : EuroBasYht2::fe_RsOikealle(s.koodi, m_tapa.koodisto);
    }
    bool summattava(const RsSarake& s) const {
        return oma() ? fe_OmaSummattava(s.koodi) : EuroBasYht2::fe_RsSummattava(s.koodi, m_tapa.koodisto);
    }

    void sivunOtsikko() {
        // Header of a continuation page: its own hook when there is one, else the title of the
        // first page again, else nothing.
        if (m_tapa.sivunOtsikko)
            m_tapa.sivunOtsikko();
        else if (m_tapa.otsikko)
            m_tapa.otsikko();
    }

    void uusiSivu() {
        P().NewPage();
        EuroBasYht2::se_TulostaPvmJaYtunnus();
    }

    // The page break between rows: footer, new page, page hook and header, unless the
    // printout breaks its pages its own way.
    void sivunvaihto() {
        // The hook replaces the whole break, so it has to print any footer, change the page and
        // print the header itself.
        if (m_tapa.sivunvaihto) {
            m_tapa.sivunvaihto();
            return;
        }
        se_RsPaperilleFooter();
        uusiSivu();
        sivunOtsikko();
    }

    bool sivuTaynna(int riveja) const {
        // A negative sivuraja means the global bottom margin, while 0 is a real limit at the
        // page's edge. Example: page height 29.7, margin 2.5, text height 0.4 and one row give a
        // full page once the position passes 26.8.
        const double ala = m_tapa.sivuraja >= 0 ? m_tapa.sivuraja : gAlamarginaali;
        return P().CurrentY() > P().ScaleHeight() - ala - riveja * P().TextHeight(kDq);
    }

    // The own printout's test print stops on its page limit: the rows end there and the sums
    // row follows on a page of its own.
    bool testirajalla() const {
        return oma() && gTestitulosteSivut > 0 && P().Page() >= gTestitulosteSivut;
    }

    QString soluteksti(const RsSarake& s, const QVariant& arvo) const {
        if (oma()) return fe_OmaSoluteksti(arvo, s.koodi);
        QString t = EuroBasYht2::fe_RsSoluteksti(arvo, s.koodi, s.tekstikentta, m_tapa.koodisto);
        // Eleven characters go, the eight of the prefix and the three after it: "Mittari_01_Teho"
        // prints as "Teho". Columns with a numeric code keep their text.
        if (m_tapa.mittariEtuliite && t.startsWith(QLatin1String("Mittari_")) &&
            EuroBasYht2::fe_RsTekstikoodi(s.koodi, m_tapa.koodisto))
            t = t.mid(11);
        return t;
    }

    // One record on the line at the print position; true when it was a rule row.
    bool rivi(bool kokonaan) {
        const int viimeinenKentta = m_rs.FieldCount() - 1;
        // A record whose first field reads EROTUS gets its last field in bold. The field count is
        // tested first, so that Fields(0) is not asked of a recordset without fields.
        const bool erotus = m_tapa.lihavaErotus && viimeinenKentta >= 0 &&
                            m_rs.Fields(0).text() == QLatin1String("EROTUS");
        bool viivarivi = false;
        double x = gVasenMarginaali;
        for (size_t c = 0; c < m_s.size(); ++c) {
            const RsSarake& s = m_s[c];
            // A hidden column takes no room, and its value is neither summed nor shown to the
            // solussa hook. The heading row and the sums row skip the same columns, which keeps
            // the three aligned.
            if (s.leveys <= 0) continue;
            // The shift adds to x itself, so every later column moves too: two right-aligned
            // columns on the way move the third by 0.6. se_RsOtsikkorivi does the same for
            // headings, and the two must be set alike. The column of field 0 is exempt.
            if (m_tapa.siirtoOikeanJalkeen && s.kentta != 0) {
                const RsSarake* v = vasemmanPuoleinen(m_s, c);
                if (v && EuroBasYht2::fe_RsOtsikkoOikealle(v->koodi)) x += 0.3;
            }
            // A column with a negative field number prints nothing but still takes its width.
            if (s.kentta >= 0) {
                const QVariant arvo = m_rs.Fields(s.kentta).Value();
                const QString teksti = soluteksti(s, arvo);
                // A text starting with five hyphens is drawn as a rule across the column, and
                // makes the whole row a rule row with a smaller step down.
                if (m_tapa.viivasolut && teksti.startsWith(QLatin1String("-----"))) {
                    const double y = P().CurrentY();
                    P().Line({x, y}, {x + s.leveys, y});
                    P().setCurrentY(y);
                    viivarivi = true;
                } else if (!teksti.isEmpty()) {
                    // Bold is saved around each cell, so the emphasis of one cell does not spread
                    // to the next.
                    const bool lihava = P().FontBold();
                    if (erotus && s.kentta == viimeinenKentta) P().setFontBold(true);
                    sovitettuna(teksti, x + m_tapa.solusiirto, s.leveys, oikealle(s), m_tapa.solutEuroina, kokonaan);
                    P().setFontBold(lihava);
                }
                lisaaSummaan(c, arvo, teksti);
                // The hook also sees cells whose text is empty.
                if (m_tapa.solussa) m_tapa.solussa(s, teksti);
            }
            x += s.leveys + gSarakevali;
        }
        return viivarivi;
    }

    // Title, rows, then either the loppu hook or the rule and sums. An enintaan above 0 ends the
    // rows after that many records, and the ending is still printed; 0 sets no limit.
    void tulosta(int enintaan) {
        if (m_tapa.otsikko) m_tapa.otsikko();
        // A long title can already fill the page, and then the first row would land in the
        // footer's area.
        if (m_tapa.tarkistaOtsikonJalkeen && sivuTaynna(1)) sivunvaihto();
        std::fill(m_summat.begin(), m_summat.end(), 0.0);
        int tietueita = 0;
        bool rajalla = false;
        // Moving in an empty recordset would raise an error, so the count is tested first; such a
        // report gets its title and its ending without rows.
        if (m_rs.RecordCount() > 0) m_rs.MoveFirst();
        while (m_rs.RecordCount() > 0 && !m_rs.Eof()) {
            ++tietueita;
            const bool viivarivi = rivi(m_tapa.ekaRiviKokonaan && tietueita == 1);
            // Moving on comes before the hooks and tests below: rivinJalkeen runs with the next
            // record current, and the Eof test can tell whether any rows remain.
            m_rs.MoveNext();
            // A rule row takes only a fifth of the text height: with a height of 0.4 the step is
            // 0.08 instead of 0.44.
            P().setCurrentY(P().CurrentY() + (viivarivi ? 0.2 * P().TextHeight(kDq) : askel()));
            if (m_tapa.rivinJalkeen) m_tapa.rivinJalkeen();
            // Leaves before the page test, so the last allowed row does not cause a page break by
            // itself; the room for the sums is tested after the loop.
            if (enintaan > 0 && tietueita >= enintaan) break;
            // Without this option a page that fills exactly at the last record is changed at once,
            // and the sums start on the new page.
            if (m_tapa.vaihtoVainJosRivejaJaa && m_rs.Eof()) break;
            if (sivuTaynna(1)) {
                if (!oma() && gRsSivuraja > 0 && P().Page() >= gRsSivuraja) {
                    // The page limit of a report: nothing follows the last allowed page.
                    se_RsPaperilleFooter();
                    // Makes se_RsTulosta return false. Neither the loppu hook nor the sums run,
                    // and the footer is already printed.
                    m_katkaistu = true;
                    return;
                }
                if (testirajalla()) {
                    // The footer has to come here, because the branch for rajalla after the loop
                    // goes straight to a new page.
                    se_RsPaperilleFooter();
                    rajalla = true;
                    break;
                }
                sivunvaihto();
            }
        }
        // The hook takes over the whole ending: the rule, the sums and the closing space are then
        // its own business.
        if (m_tapa.loppu) {
            m_tapa.loppu();
            return;
        }
        if (rajalla) {
            uusiSivu();
            sivunOtsikko();
        } else if (sivuTaynna(m_tapa.loppuRiveja)) {
            // Fewer than loppuRiveja rows fit above the bottom limit, so the sums move to a new
            // page, under a header of their own if one is given.
            se_RsPaperilleFooter();
            uusiSivu();
            if (m_tapa.summasivunOtsikko)
                m_tapa.summasivunOtsikko();
            else
                sivunOtsikko();
        } else {
            // The row loop has already moved past the last row, and PaperilleViiva moves down one
            // step before it draws. Going back one step keeps the rule close: a last row at 10
            // with a step of 0.44 gets its rule at 10.44, not 10.88.
            P().setCurrentY(P().CurrentY() - askel());
            if (m_tapa.viiva)
                m_tapa.viiva();
            else
                PaperilleViiva(gVasenMarginaali);
        }
        if (m_tapa.summarivi) summarivi();
        // summarivi leaves the position on its own row, so the first of these steps is what passes
        // the sums.
        P().setCurrentY(P().CurrentY() + m_tapa.riviaLopuksi * askel());
    }

    bool katkaistu() const { return m_katkaistu; }

    void lisaaSummaan(size_t c, const QVariant& arvo, const QString& teksti) {
        const RsSarake& s = m_s[c];
        // Null adds nothing to the sum.
        if (rt::IsNull(arvo) || !summattava(s)) return;
        // Code "." adds the stored value in full precision. The other codes add the number read
        // back from the printed text, so that the sum agrees with the figures on paper: three
        // values of 0.004 printed with two decimals add 0, not 0.012.
        m_summat[c] +=
            koodi(s.koodi) == QLatin1String(".") ? rt::CDbl(arvo) : EuroBasYht2::fe_yleisval(teksti);
    }

    void summarivi() {
        // Walks the columns with the same start, widths and gaps as rivi.
        double x = gVasenMarginaali;
        for (size_t c = 0; c < m_s.size(); ++c) {
            const RsSarake& s = m_s[c];
            if (s.leveys <= 0) continue;
            if (summattava(s)) {
                const QString t = EuroBasYht2::fe_RsSummateksti(m_summat[c], s.koodi, m_tapa.koodisto);
                // The sum is printed whole and ends at the column's right edge, so a wide one runs
                // out to the left instead of losing digits: x 5, width 2 and text 2.5 wide start
                // at 4.5. Without the option it is cut to the column.
                if (m_tapa.summatKokonaisina) {
                    const double y = P().CurrentY();
                    P().setCurrentX(x + s.leveys - P().TextWidth(t));
                    P().Print(t, print::End::Continue);
                    P().setCurrentY(y);
                } else if (!t.isEmpty()) {
                    sovitettuna(t, x, s.leveys, true, m_tapa.summatEuroina);
                }
            }
            x += s.leveys + gSarakevali;
        }
    }

  private:
    db::Recordset& m_rs;
    std::vector<RsSarake> m_s;
    const RsTulostus& m_tapa;
    // One sum per column, at the column's index. It must stay declared after m_s, since the
    // constructor takes its size from m_s.
    std::vector<double> m_summat;
    bool m_katkaistu = false;
};

// Items of the semicolon lists are counted from 1, so column i asks for item i + 1.
QString kohta(const QString& lista, int k) {
    return EuroBasYht2::fe_Kentta(lista, k, QStringLiteral(";"));
}

bool tekstikentta(const db::Field& f) {
    return f.Type() == db::dbText || f.Type() == db::dbMemo;
}

// The title block of the kept-open report and of the own printout: the kept-open one
// continues where the caller's printing stands, the own one starts at 1 cm.
void otsikkolohko(const QString (&otsikot)[3], bool auki) {
    print::Printer& p = P();
    if (auki) {
        // This call puts the print position back, so a height of 0 after it still means an unused
        // page, and the title then starts at 1 cm. Otherwise it continues below the caller's text.
        EuroBasYht2::se_TulostaPvmJaRaha();
        if (p.CurrentY() == 0) p.setCurrentY(1);
    } else {
        p.setCurrentY(1);
    }
    // The title's 14 points and bold are undone before the other lines, because askel and the
    // widths depend on the current font.
    const double koko = p.FontSize();
    const bool lihava = p.FontBold();
    p.setCurrentX(gVasenMarginaali);
    p.setFontBold(true);
    p.setFontSize(14);
    p.Print(otsikot[0]);
    p.setFontSize(koko);
    p.setFontBold(lihava);
    p.Print(QString());
    if (!auki) {
        se_Print(Globaalit::gYrityksenNimi);
        p.Print(QString());
    }
    if (!otsikot[1].isEmpty()) se_Print(otsikot[1]);
    if (!otsikot[2].isEmpty()) se_Print(otsikot[2]);
    // se_Print has moved one step past the last line and PaperilleViiva moves one more. Taking one
    // step back and adding 0.1 cm leaves the rule just under the text.
    p.setCurrentY(p.CurrentY() - askel() + 0.1);
    PaperilleViiva(gVasenMarginaali);
}

// Ends the report after a failure: the job goes, the pointer comes back, one report.
void keskeyta(int koodi, const QString& rutiini) {
    // Only to be called inside a catch block, because se_RsKeskeyta rethrows the exception being
    // handled.
    se_RsKeskeyta(koodi, QStringLiteral("euro.bas"), rutiini);
}

} // namespace

// One column for each field, in the recordset's order.
std::vector<RsSarake> fe_RsSarakkeet(db::Recordset& rs, const QString& otsikot, const QString& leveydet,
                                     const QString& muodot) {
    std::vector<RsSarake> s(rs.FieldCount());
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const db::Field f = rs.Fields(i);
        s[i].kentta = i;
        const QString o = kohta(otsikot, i + 1);
        // A missing heading falls back to the field's name, and "*" asks for a blank one:
        // "Nimi;;*" gives Nimi, the name of the second field, and an empty heading.
        s[i].otsikko = otsikot.isEmpty() || o.isEmpty() ? f.Name() : o == QLatin1String("*") ? QString() : o;
        s[i].leveys = EuroBasYht2::fe_yleisval(kohta(leveydet, i + 1));
        s[i].koodi = kohta(muodot, i + 1);
        s[i].tekstikentta = tekstikentta(f);
    }
    return s;
}

// The lists are filled in place, so the caller's strings hold the defaults afterwards. Widths and
// codes are handled apart: giving one list does not prevent the default of the other.
void se_RsOletuslistat(db::Recordset& rs, QString& leveydet, QString& muodot, double varaus, const QString& kuvio) {
    const int n = rs.FieldCount();
    if (leveydet.isEmpty() && n > 0) {
        // Equal shares of the width left after the margin, the reserve and a 0.1 gap for each
        // column: 21 cm, no reserve and 4 fields give 4.775 each. The 1.5 and 0.1 match
        // se_RsAsetaMarginaalit, and the scale must already be centimetres.
        const double w = (P().ScaleWidth() - 1.5 - varaus - n * 0.1) / n;
        for (int i = 0; i < n; ++i)
            leveydet += rt::Format(w, kuvio) + QLatin1Char(';');
    }
    if (muodot.isEmpty()) {
        // Only Double fields become summed two-decimal columns; whole-number fields print as they
        // are and get no sum.
        for (int i = 0; i < n; ++i)
            muodot += rs.Fields(i).Type() == db::dbDouble ? QStringLiteral("0.00;") : QStringLiteral("v;");
    }
}

// Must run before widths are measured or defaults computed. A size below 1 means 10 points, and an
// empty name means Times New Roman.
void se_RsAsetaTulostin(double fonttikoko, const QString& fonttinimi) {
    print::Printer& p = P();
    p.setScaleMode(print::vbCentimeters);
    p.setFontTransparent(false);
    p.setFontName(fonttinimi.isEmpty() ? QStringLiteral("Times New Roman") : fonttinimi);
    p.setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
}

// Only the bottom margin varies between reports; the rest always return to their defaults.
void se_RsAsetaMarginaalit(double ala) {
    gAlamarginaali = ala;
    gVasenMarginaali = 1.5;
    gSarakevali = 0.1;
    gRivivali = 1.1;
}

// Prints the headings on the current line and does not move down; the PaperilleViiva that callers
// print next does that. The x positions must follow the same steps as Raportti::rivi, or headings
// and values drift apart.
void se_RsOtsikkorivi(const std::vector<RsSarake>& sarakkeet, const RsOtsikkorivi& tapa) {
    double x = gVasenMarginaali;
    for (size_t c = 0; c < sarakkeet.size(); ++c) {
        const RsSarake& s = sarakkeet[c];
        if (s.leveys <= 0) continue;
        if (tapa.siirtoOikeanJalkeen && s.kentta != 0) {
            // Looks for the nearest column to the left whose width is not 0 and lets that one
            // alone decide the shift; a hidden column with a negative width counts too.
            for (size_t v = c; v-- > 0;) {
                if (sarakkeet[v].leveys == 0) continue;
                if (tapa.oikealle(sarakkeet[v].koodi)) x += 0.3;
                break;
            }
        }
        sovitettuna(s.otsikko, x + tapa.siirto, s.leveys, tapa.oikealle(s.koodi), tapa.euroina);
        x += s.leveys + gSarakevali;
    }
}

// False means that gRsSivuraja stopped the report: the last footer is printed, and the caller
// should only end the job.
bool se_RsTulosta(db::Recordset& rs, std::vector<RsSarake> sarakkeet, const RsTulostus& tapa) {
    Raportti r(rs, std::move(sarakkeet), tapa);
    r.tulosta(0);
    return !r.katkaistu();
}

void se_RsLoppurivit(const QString& loppu1, const QString& loppu2, const QString& loppu3) {
    // Without closing lines not even the blank separating line is printed.
    if (loppu1.isEmpty() && loppu2.isEmpty() && loppu3.isEmpty()) return;
    se_Print(QString());
    for (const QString& l : {loppu1, loppu2, loppu3})
        if (!l.isEmpty()) se_Print(l);
}

void se_RsAukiOtsikko(const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                      const std::vector<RsSarake>& sarakkeet) {
    const QString o[3] = {otsikko, otsikko2, otsikko3};
    otsikkolohko(o, true);
    se_RsOtsikkorivi(sarakkeet, {EuroBasYht2::fe_RsOtsikkoOikealle, false});
    PaperilleViiva(gVasenMarginaali);
}

// The common end of a failed report. It must be called while an exception is being handled: it
// rethrows that exception to learn its type, and a bare throw with nothing to rethrow ends the
// program.
void se_RsKeskeyta(int koodi, const QString& moduuli, const QString& rutiini, bool laheta) {
    try {
        throw;
    } catch (const korvio::RuntimeError& e) {
        // A printer error stops here: the job and the pointer are left as they are, and nothing is
        // reported.
        if (e.number == korvio::err::PrinterError) return;
    } catch (...) {
    }
    print::Printer& p = P();
    // A failure can come before any job was opened. With laheta the pages printed so far are sent,
    // otherwise they are dropped; if sending fails, the job is dropped as well.
    if (p.jobOpen()) {
        try {
            if (laheta)
                p.EndDoc();
            else
                p.KillDoc();
        } catch (...) {
            p.KillDoc();
        }
    }
    forms::setMousePointer(forms::vbDefault);
    EuroBasYht2::se_Pulma(koodi, moduuli, rutiini);
}

// Returns a reference, so that the start of printing can be replaced by assigning a function. The
// function-local static is created at the first call, whatever the order in which files are
// initialised.
std::function<bool()>& tulostuksenAloitus() {
    static std::function<bool()> aloitus;
    return aloitus;
}

namespace {
bool aloitaTulostus() {
    // A start function that has been set replaces everything below, the device check and the
    // printer settings included. False means that the report ends without printing.
    if (tulostuksenAloitus()) return tulostuksenAloitus()();
    print::Printer& p = P();
    if (!p.hasDevice()) {
        forms::MsgBox(QStringLiteral("Pulma: Tulostinta ei löydy. Tarkista kirjoitinasetukset tai vaihda "
                                     "kirjoitinporttia."),
                      forms::vbExclamation);
        return false;
    }
    p.setScaleMode(print::vbCentimeters);
    p.setDrawStyle(print::vbSolid);
    p.setFontTransparent(true);
    return true;
}
} // namespace

// Moves down by askel instead of the printer's own line feed, so that gRivivali governs the line
// spacing.
void se_Print(const QString& teksti) {
    print::Printer& p = P();
    p.setCurrentX(gVasenMarginaali);
    p.Print(teksti, print::End::Continue);
    p.setCurrentY(p.CurrentY() + askel());
}

// Moves down one step, draws, and leaves the position a fifth of a line below: from 3 with a text
// height of 0.4 the rule is at 3.44 and printing goes on at 3.52. A negative pituus draws to the
// right edge of the page.
void PaperilleViiva(double x, double pituus) {
    print::Printer& p = P();
    p.setCurrentY(p.CurrentY() + askel());
    const double y = p.CurrentY();
    p.Line({x, y}, {pituus >= 0 ? x + pituus : p.ScaleWidth(), y});
    p.setCurrentY(y + 0.2 * p.TextHeight(kDq));
}

// Prints from the current x, which the caller sets, and stays on the line; Null prints nothing.
void se_TulostaSaraanMahtuen(const QVariant& arvo, double leveys) {
    if (rt::IsNull(arvo)) return;
    P().Print(mahtuvaksi(rt::CStr(arvo), leveys), print::End::Continue);
}

void se_TulostaSaraanMahtuenEuro(const QVariant& arvo, double leveys) {
    if (rt::IsNull(arvo)) return;
    // The currency text is changed before the fitting, so that the width measured is that of the
    // text printed.
    P().Print(mahtuvaksi(euroksi(rt::CStr(arvo)), leveys), print::End::Continue);
}

QString fe_repeat(int kertaa, const QString& teksti) {
    return kertaa > 0 ? teksti.repeated(kertaa) : QString();
}

void se_RsPaperilleOtsikko(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                           const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                           bool ilmanYritysta) {
    print::Printer& p = P();
    se_RsAsetaMarginaalit(2.5);
    const QString tulpvm = Globaalit::gFirmanPolku + QStringLiteral("/tulpvm.oma");
    // Any value but "0" prints the date, so only an explicit "0" turns it off.
    if (tiedostonAvain(tulpvm, QStringLiteral("chkTulostetaan")) != QLatin1String("0")) {
        const QString pvm = tiedostonAvain(tulpvm, QStringLiteral("txtTulostuspaiva"));
        if (Globaalit::gTuotekoodi == QLatin1String("XE")) {
            oikeaanReunaan(QStringLiteral("Tulostettu ") + pvm);
            p.setCurrentY(p.CurrentY() + p.TextHeight(kDq));
            oikeaanReunaan(QStringLiteral("Y-tunnus ") +
                           tiedostonAvain(Globaalit::gFirmanPolku + QStringLiteral("/perus.oma"),
                                          QStringLiteral("txtLYtunnus")));
        } else {
            oikeaanReunaan(pvm);
        }
    }
    const double koko = p.FontSize();
    const bool lihava = p.FontBold();
    // The title starts at 1 cm whatever was printed at the right edge above, so the date lines do
    // not push the report down.
    p.setCurrentY(1);
    p.setCurrentX(gVasenMarginaali);
    p.setFontBold(true);
    p.setFontSize(14);
    p.Print(otsikko);
    p.setFontSize(koko);
    p.setFontBold(lihava);
    p.Print(QString());
    if (!ilmanYritysta) se_Print(Globaalit::gYrityksenNimi);
    p.Print(QString());
    if (!otsikko2.isEmpty()) se_Print(otsikko2);
    if (!otsikko3.isEmpty()) se_Print(otsikko3);
    p.setCurrentY(p.CurrentY() - askel() + 0.1);
    PaperilleViiva(gVasenMarginaali);
    // The columns are worked out from the lists again on each page, so the lists must already hold
    // their defaults here.
    se_RsOtsikkorivi(fe_RsSarakkeet(rs, otsikot, leveydet, muodot), {EuroBasYht2::fe_RsOtsikkoOikealle});
    PaperilleViiva(gVasenMarginaali);
}

// Ends the current page. The size is put back and italic turned off, but bold, underline and
// strike-through stay off. In these reports a new page or the end of the job follows, so the moved
// print position does not matter.
void se_RsPaperilleFooter() {
    print::Printer& p = P();
    const double koko = p.FontSize();
    p.setFontSize(14);
    p.setFontBold(false);
    p.setFontItalic(true);
    p.setFontUnderline(false);
    p.setFontStrikethru(false);
    // Placed from the bottom of the page and not from the last row, so a half-full page gets its
    // footer at the same height.
    p.setCurrentY(p.ScaleHeight() - gAlamarginaali);
    p.Line({gVasenMarginaali, p.CurrentY()}, {p.ScaleWidth(), p.CurrentY()});
    p.Print(QString());
    p.Print(QString());
    QString teksti = QStringLiteral("Sivu ") + QString::number(p.Page());
    // The XB product can leave the number out by a setting; the rule above it is printed all the
    // same.
    if (Globaalit::gTuotekoodi == QLatin1String("XB") &&
        tiedostonAvain(Globaalit::gFirmanPolku + QStringLiteral("/sivukaik.oma"),
                       QStringLiteral("chkEiSivunumeroa")) == QLatin1String("1"))
        teksti.clear();
    p.setCurrentX((p.ScaleWidth() - p.TextWidth(teksti)) / 2);
    p.Print(teksti);
    p.setFontItalic(false);
    p.setFontSize(koko);
}

QString fe_OmaSoluteksti(const QVariant& arvo, const QString& k) {
    if (rt::IsNull(arvo)) return {};
    const QString c = koodi(k);
    // "r" looks like "0.00" and "y" like "0.0", but fe_OmaSummattava leaves both out of the sums.
    // The pattern keeps one digit before the decimals and groups nothing: 0.5 shows 0.50.
    if (c == QLatin1String("0.00") || c == QLatin1String("r"))
        return rt::Format(arvo, QStringLiteral("##############0.00"));
    if (c == QLatin1String("0.0") || c == QLatin1String("y"))
        return rt::Format(arvo, QStringLiteral("##############0.0"));
    if (c == QLatin1String("0")) return rt::Format(arvo, QStringLiteral("##############0"));
    return rt::CStr(arvo);
}

bool fe_OmaSummattava(const QString& k) {
    const QString c = koodi(k);
    return c == QLatin1String(".") || c == QLatin1String("0.00") || c == QLatin1String("0.0") ||
           c == QLatin1String("0");
}

// Every summed column is right-aligned; "o", "y" and "r" are right-aligned without a sum.
bool fe_OmaOikealle(const QString& k) {
    const QString c = koodi(k);
    return fe_OmaSummattava(c) || c == QLatin1String("o") || c == QLatin1String("y") ||
           c == QLatin1String("r");
}

// The lists come by value, so the defaults filled in here do not reach the caller. It picks up to
// ten columns by field name, lets Raportti print them, and then ends the last page and the job
// itself.
void se_RsOmaPaperille(db::Recordset& rs, const QString& paaotsikko, const QString& otsikko2,
                       const QString& otsikko3, QString kentat, QString otsikot, QString leveydet,
                       QString muodot, const QString& tila, double fonttikoko, const QString& fonttinimi) {
    try {
        if (rs.RecordCount() == 0) {
            forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation, paaotsikko);
            gTestitulosteSivut = 0;
            return;
        }
        if (!aloitaTulostus()) {
            gTestitulosteSivut = 0;
            return;
        }
        se_RsAsetaTulostin(fonttikoko, fonttinimi);
        se_RsAsetaMarginaalit(2.5);
        se_RsOletuslistat(rs, leveydet, muodot);
        std::vector<RsSarake> s(kOmiaSarakkeita);
        for (int c = 0; c < kOmiaSarakkeita; ++c) {
            const QString nimi = kohta(kentat, c + 1);
            if (!nimi.isEmpty()) {
                s[c].kentta = rs.getFields().indexOf(nimi);
                // An unknown field name stops the printout before anything is printed; the error
                // goes to the handler below like any other.
                if (s[c].kentta < 0)
                    korvio::raise(korvio::err::ItemNotInCollection,
                                  korvio::errorText(korvio::err::ItemNotInCollection) +
                                      QStringLiteral(" (%1)").arg(nimi));
                s[c].tekstikentta = tekstikentta(rs.Fields(s[c].kentta));
            }
            s[c].otsikko = kohta(otsikot, c + 1);
            s[c].leveys = EuroBasYht2::fe_yleisval(kohta(leveydet, c + 1));
            s[c].koodi = kohta(muodot, c + 1);
        }
        const QString o[3] = {paaotsikko, otsikko2, otsikko3};
        RsTulostus tapa;
        tapa.koodisto = RsKoodisto::Oma;
        // Captures the titles and columns by reference; they stay alive in this scope until
        // tulosta has returned. The engine works on its own copy of the columns.
        tapa.otsikko = [&] {
            otsikkolohko(o, false);
            se_RsOtsikkorivi(s, {fe_OmaOikealle});
            PaperilleViiva(gVasenMarginaali);
        };
        Raportti r(rs, s, tapa);
        // A test print shows at most 17 records and then the sums of those records;
        // gTestitulosteSivut can end it sooner by pages.
        r.tulosta(tila == QLatin1String("testituloste") ? 17 : 0);
        se_RsPaperilleFooter();
        P().EndDoc();
        gTestitulosteSivut = 0;
    } catch (...) {
        // Cleared before the failure is reported, so that a failed test print does not limit the
        // next printout.
        gTestitulosteSivut = 0;
        keskeyta(2041, QStringLiteral("se_RsOmaPaperille"));
    }
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

using EuroBasYhteinen::RsKoodisto;

QString fe_RsSoluteksti(const QVariant& arvo, const QString& k, bool tekstikentta, RsKoodisto koodisto) {
    if (rt::IsNull(arvo)) return {};
    const QString c = EuroBasYhteinen::koodi(k);
    // These two kinds allow up to eight decimals for "0.00" and "r": 1.23456 prints whole, where
    // the others show 1.23.
    const bool auki = koodisto == RsKoodisto::Auki || koodisto == RsKoodisto::Segmentti;
    const QString kaksi =
        auki ? QStringLiteral("##############0.00######") : QStringLiteral("##############0.00");
    if (c == QLatin1String(".")) return rt::CStr(arvo);
    if (c == QLatin1String("0.00") || c == QLatin1String("r")) return rt::Format(arvo, kaksi);
    // In a Segmentti report "2" gives exactly two decimals, since "0.00" there can show more.
    if (c == QLatin1String("2") && koodisto == RsKoodisto::Segmentti)
        return rt::Format(arvo, QStringLiteral("##############0.00"));
    // Two to four decimals, so 1.23456 prints as 1.2346. In other kinds this code is unknown and
    // handled as text below.
    if (c == QLatin1String("0.00##") && koodisto == RsKoodisto::Taysi)
        return rt::Format(arvo, QStringLiteral("##############0.00##"));
    if (c == QLatin1String("0.0") || c == QLatin1String("y"))
        return rt::Format(arvo, QStringLiteral("##############0.0"));
    if (c == QLatin1String("0")) return rt::Format(arvo, QStringLiteral("##############0"));
    // "o", "v", "p" and unknown codes.
    if (c == QLatin1String("p") || auki || koodisto == RsKoodisto::Patka || koodisto == RsKoodisto::Oma ||
        tekstikentta)
        return rt::CStr(arvo);
    // Str puts a blank before a number that is not negative, so the text is trimmed.
    if (EuroBasYhteinen::onNumero(arvo)) return rt::Str(arvo).trimmed();
    return rt::CStr(arvo).trimmed();
}

bool fe_RsSummattava(const QString& k, RsKoodisto koodisto) {
    // Segmentti reports have no sums, whatever the code.
    if (koodisto == RsKoodisto::Segmentti) return false;
    const QString c = EuroBasYhteinen::koodi(k);
    return c == QLatin1String(".") || c == QLatin1String("0.00") ||
           (c == QLatin1String("0.00##") && koodisto == RsKoodisto::Taysi) || c == QLatin1String("0.0") ||
           c == QLatin1String("0");
}

QString fe_RsSummateksti(double summa, const QString& k, RsKoodisto koodisto) {
    const QString c = EuroBasYhteinen::koodi(k);
    // A column that is not summed gives an empty text, which the sums row can tell from a sum of
    // zero.
    if (!fe_RsSummattava(c, koodisto)) return {};
    if (c == QLatin1String(".")) return rt::Str(summa);
    if (c == QLatin1String("0.0")) return rt::Format(summa, QStringLiteral("###########0.0"));
    if (c == QLatin1String("0")) return rt::Format(summa, QStringLiteral("###########0"));
    // "0.00" and "0.00##" both end here, so the sum shows two decimals even when the cells show
    // four.
    return rt::Format(summa, QStringLiteral("###########0.00"));
}

bool fe_RsOikealle(const QString& k, RsKoodisto koodisto) {
    const QString c = EuroBasYhteinen::koodi(k);
    // Nothing is summed in Segmentti, so the sum rule cannot tell its number columns; the heading
    // rule and "2" do it instead.
    if (koodisto == RsKoodisto::Segmentti)
        return fe_RsOtsikkoOikealle(c) || c == QLatin1String("2");
    return fe_RsSummattava(c, koodisto) || c == QLatin1String("y") || c == QLatin1String("r") ||
           c == QLatin1String("o");
}

// True for codes whose value prints without a number format, such as "o" and "v"; "p" is left out
// on purpose of this test, so its text keeps the Mittari_ prefix.
bool fe_RsTekstikoodi(const QString& k, RsKoodisto koodisto) {
    const QString c = EuroBasYhteinen::koodi(k);
    if (c == QLatin1String("p") || c == QLatin1String("r") || c == QLatin1String("y")) return false;
    if (c == QLatin1String("2") && koodisto == RsKoodisto::Segmentti) return false;
    if (c == QLatin1String(".") || c == QLatin1String("0.00") || c == QLatin1String("0.0") || c == QLatin1String("0"))
        return false;
    return !(c == QLatin1String("0.00##") && koodisto == RsKoodisto::Taysi);
}

// Takes no koodisto and so does not know "0.00##" or "2": headings placed by this rule start at
// the left of such columns. Raportti::rivi also uses it to decide the shift after a right-aligned
// column.
bool fe_RsOtsikkoOikealle(const QString& k) {
    const QString c = EuroBasYhteinen::koodi(k);
    return c == QLatin1String("o") || c == QLatin1String("y") || c == QLatin1String("r") ||
           c == QLatin1String("0.00") || c == QLatin1String(".") || c == QLatin1String("0.0") ||
           c == QLatin1String("0");
}

// Checks for rows, starts the job, sets font, margins and default lists, prints through the engine
// and ends the job. The lists are references and come back with the defaults filled in.
void se_RsPaperille(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                    const QString& otsikko3, const QString& loppu1, const QString& loppu2,
                    const QString& loppu3, QString& otsikot, QString& leveydet, QString& muodot,
                    const QString&, double fonttikoko, const QString& fonttinimi, bool eiViestia,
                    bool vaaka) {
    try {
        if (rs.RecordCount() == 0) {
            if (!eiViestia)
                forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation,
                              QStringLiteral("Tulostus ruudulle"));
            return;
        }
        if (!EuroBasYhteinen::aloitaTulostus()) return;
        print::Printer& p = EuroBasYhteinen::P();
        // Turned before the default widths are computed, since those divide the page's width among
        // the columns.
        if (vaaka) p.setOrientation(print::vbPRORLandscape);
        EuroBasYhteinen::se_RsAsetaTulostin(fonttikoko, fonttinimi);
        EuroBasYhteinen::se_RsAsetaMarginaalit(2.5);
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, muodot);
        EuroBasYhteinen::RsTulostus tapa;
        tapa.summatKokonaisina = true;
        tapa.otsikko = [&] {
            // The title gets copies, so that it cannot change the caller's lists under the columns
            // already built from them.
            QString o = otsikot, l = leveydet, f = muodot;
            EuroBasYhteinen::se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, o, l, f);
        };
        if (!EuroBasYhteinen::se_RsTulosta(rs, EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot),
                                           tapa)) {
            p.EndDoc(); // stopped on the page limit, whose footer is printed
            return;
        }
        EuroBasYhteinen::se_RsLoppurivit(loppu1, loppu2, loppu3);
        // The engine prints footers at page breaks only, so the last page gets its footer here,
        // after the closing lines.
        EuroBasYhteinen::se_RsPaperilleFooter();
        p.EndDoc();
    } catch (...) {
        EuroBasYhteinen::keskeyta(2029, QStringLiteral("se_RsPaperille"));
    }
}

void se_RsPaperilleLyhyt(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                         const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                         const QString& eiKaytossa, double fonttikoko, const QString& fonttinimi,
                         bool eiViestia, bool vaaka) {
    se_RsPaperille(rs, otsikko, otsikko2, otsikko3, QString(), QString(), QString(), otsikot, leveydet,
                   muodot, eiKaytossa, fonttikoko, fonttinimi, eiViestia, vaaka);
}

// Prints into a job that the caller starts and ends: there is no device check, no EndDoc and no
// footer for the last page, so more can be printed after it. An empty recordset gives no message.
void se_RsPaperilleEiEnddoc(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                            const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                            int, double fonttikoko, const QString& fonttinimi) {
    try {
        EuroBasYhteinen::se_RsAsetaTulostin(fonttikoko, fonttinimi);
        EuroBasYhteinen::se_RsAsetaMarginaalit(2);
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, muodot, 0.3, QStringLiteral("0.00######"));
        // The title hook reads this vector on each page while the engine works on a copy, so both
        // use the same columns.
        const std::vector<EuroBasYhteinen::RsSarake> s =
            EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot);
        EuroBasYhteinen::RsTulostus tapa;
        tapa.koodisto = RsKoodisto::Auki;
        tapa.solutEuroina = false;
        tapa.summatEuroina = false;
        tapa.otsikko = [&] { EuroBasYhteinen::se_RsAukiOtsikko(otsikko, otsikko2, otsikko3, s); };
        EuroBasYhteinen::se_RsTulosta(rs, s, tapa);
    } catch (...) {
        EuroBasYhteinen::keskeyta(2046, QStringLiteral("se_RsPaperilleEiEnddoc"));
    }
}

void se_RsPaperilleOtsikkoEiEnddoc(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                   const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot) {
    try {
        EuroBasYhteinen::se_RsAukiOtsikko(otsikko, otsikko2, otsikko3,
                                          EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot));
    } catch (...) {
        // The last argument sends the pages printed so far instead of dropping them, unlike a
        // failure in the report itself.
        EuroBasYhteinen::se_RsKeskeyta(2047, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleOtsikkoEiEnddoc"),
                                       true);
    }
}

void se_TulostaPvmJaYtunnus() {
    // Called after every new page of the engine, but prints for the XD product only.
    if (Globaalit::gTuotekoodi != QLatin1String("XD")) return;
    print::Printer& p = EuroBasYhteinen::P();
    const QString tulpvm = Globaalit::gFirmanPolku + QStringLiteral("/tulpvm.oma");
    if (EuroBasYhteinen::tiedostonAvain(tulpvm, QStringLiteral("chkTulostetaan")) != QLatin1String("0")) {
        EuroBasYhteinen::oikeaanReunaan(
            EuroBasYhteinen::tiedostonAvain(tulpvm, QStringLiteral("txtTulostuspaiva")));
        p.Print(QString());
    }
    if (EuroBasYhteinen::tiedostonAvain(tulpvm, QStringLiteral("chkTulostetaanYtunnus")) !=
        QLatin1String("0")) {
        QString tunnus = EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("/perus.oma"),
                                                QString(), QStringLiteral("LY-TUNNUS"));
        // A number that already starts with Y or F, in either case, is printed without the label.
        const QString eka = tunnus.left(1).toUpper();
        if (eka != QLatin1String("Y") && eka != QLatin1String("F"))
            tunnus = QStringLiteral("Y-tunnus ") + tunnus;
        EuroBasYhteinen::oikeaanReunaan(tunnus);
        p.setCurrentY(p.CurrentY() - 1.1 * p.TextHeight(EuroBasYhteinen::kDq));
    }
}

// Prints at the top right and then puts back the position, size and bold, so a caller in the
// middle of a page can go on where it was.
void se_TulostaPvmJaRaha() {
    print::Printer& p = EuroBasYhteinen::P();
    const double x = p.CurrentX(), y = p.CurrentY(), koko = p.FontSize();
    const bool lihava = p.FontBold();
    try {
        p.setCurrentX(10);
        p.setCurrentY(1);
        const QString juuri = fe_apppath();
        const QString tulpvm = juuri + QStringLiteral("/tulpvm.oma");
        if (EuroBasYhteinen::tiedostonAvain(tulpvm, QStringLiteral("optKylla")) == QLatin1String("True")) {
            EuroBasYhteinen::oikeaanReunaan(
                QStringLiteral("Tulostettu ") +
                EuroBasYhteinen::tiedostonAvain(tulpvm, QStringLiteral("txtTulostuspaiva")));
            p.Print(QString());
        }
        if (EuroBasYhteinen::tiedostonAvain(juuri + QStringLiteral("/tulraha.oma"),
                                            QStringLiteral("optKylla")) == QLatin1String("True")) {
            EuroBasYhteinen::oikeaanReunaan(Globaalit::gRahayksikko != QLatin1String("mk")
                                                ? QStringLiteral("Rahayksikkö = euro")
                                                : QStringLiteral("Rahayksikkö = mk"));
            p.Print(QString());
        }
    } catch (...) {
        // A failure here is reported but does not stop the report; the lines below still restore
        // the printer's state.
        se_Pulma(8642, QStringLiteral("euro.bas"), QStringLiteral("se_TulostaPvmJaRaha"));
    }
    p.setFontSize(koko);
    p.setFontBold(lihava);
    p.setCurrentX(x);
    p.setCurrentY(y);
}

} // namespace EuroBasYht2
