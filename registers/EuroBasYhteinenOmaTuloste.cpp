// The own column printout: page header with the titles and the column headings, one line
// per record, page footer with the page number, totals after the last record.
#include "registers/EuroBasYhteinenOmaTuloste.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <vector>

namespace EuroBasYhteinen {

// Page limit for a test print, where 0 means no limit. It holds for one run: se_RsOmaPaperille
// sets it back to 0 on each way out, so it must be set anew before the next limited print.
int gTestitulosteSivut = 0;

namespace {

// The value itself is not used; initialising it registers the reset of the page limit with the
// shared state at program start.
const bool kNollaus = [] {
    Globaalit::addSharedStateReset([] { gTestitulosteSivut = 0; });
    return true;
}();

// Column count of the own printout; the plain column printout passes the recordset's field count
// instead.
constexpr int kSarakkeita = 10;
constexpr double kVasen = 1.5; // cm
constexpr double kAla = 2.5;   // cm above the bottom of the printable area
constexpr double kVali = 0.1;  // cm after every column
constexpr double kRivikerroin = 1.1;
const QString kDq = QStringLiteral("dq");

// One printed column. A width of 0 or less leaves the column out of the headings, the records and
// the totals alike, so the three stay aligned.
struct Sarake {
    QString kentta;
    QString otsikko;
    double leveys = 0;
    QString koodi;
};

// Codes are compared in this form, so " R " and "r" mean the same.
QString koodiPienella(const QString& koodi) {
    return koodi.trimmed().toLower();
}

// Prints one job from heading to totals. It keeps references to the printer and the recordset, so
// both must outlive it, and it expects the scale in centimetres and the body font to be set
// already.
class OmaTuloste {
  public:
    OmaTuloste(print::Printer& p, db::Recordset& rs, std::vector<Sarake> sarakkeet, QString otsikot[3])
        : m_p(p), m_rs(rs), m_s(std::move(sarakkeet)), m_otsikot{otsikot[0], otsikot[1], otsikot[2]} {}

    // Measured with the font in force at the time of the call, so a row step taken while the
    // larger title font is on would be too tall.
    double askel() const { return kRivikerroin * m_p.TextHeight(kDq); }

    // Steps one row down before drawing and leaves the position a little below the line. Callers
    // that want the line nearer must move up a step first.
    void viiva(double x) {
        m_p.setCurrentY(m_p.CurrentY() + askel());
        m_p.Line({x, m_p.CurrentY()}, {m_p.ScaleWidth(), m_p.CurrentY()});
        m_p.setCurrentY(m_p.CurrentY() + 0.2 * m_p.TextHeight(kDq));
    }

    void rivi(const QString& teksti) {
        m_p.setCurrentX(kVasen);
        // Continue keeps the print position on the same line, so the row step is added by hand
        // with the factor 1.1.
        m_p.Print(teksti, print::End::Continue);
        m_p.setCurrentY(m_p.CurrentY() + askel());
    }

    // Places a cell of the column at x: right-aligned codes end at the column's right edge
    // when the text fits, everything else starts at x.
    void solu(const QString& teksti, double x, const Sarake& s) {
        const double w = m_p.TextWidth(teksti);
        // For x = 1.5, a width of 3 and a text 1.2 wide, a right-aligned cell starts at 1.5 + 3 -
        // 1.2 = 3.3 and so ends at 4.5. A text wider than the column starts at x and is shortened
        // below.
        m_p.setCurrentX(fe_OmaOikealle(s.koodi) && w <= s.leveys ? x + s.leveys - w : x);
        const double y = m_p.CurrentY();
        se_TulostaSaraanMahtuenEuro(m_p, teksti, s.leveys);
        // Puts the row's height back, so that the next cell lands on the same row.
        m_p.setCurrentY(y);
    }

    void otsikko() {
        const double koko = m_p.FontSize();
        const bool lihava = m_p.FontBold();
        m_p.setCurrentY(1);
        m_p.setCurrentX(kVasen);
        m_p.setFontBold(true);
        m_p.setFontSize(14);
        m_p.Print(m_otsikot[0]);
        // Size and weight are restored before the empty line, so the spacing below the title
        // follows the body font.
        m_p.setFontSize(koko);
        m_p.setFontBold(lihava);
        m_p.Print(QString());
        rivi(gYrityksenNimi);
        m_p.Print(QString());
        if (!m_otsikot[1].isEmpty()) rivi(m_otsikot[1]);
        if (!m_otsikot[2].isEmpty()) rivi(m_otsikot[2]);
        // viiva() begins with a full step down; taking that step off here places the line just 0.1
        // cm below the present position.
        m_p.setCurrentY(m_p.CurrentY() - askel() + 0.1);
        viiva(kVasen);
        double x = kVasen;
        for (const Sarake& s : m_s) {
            if (s.leveys <= 0) continue;
            solu(s.otsikko, x, s);
            x += s.leveys + kVali;
        }
        viiva(kVasen);
    }

    void alatunniste() {
        const double koko = m_p.FontSize();
        m_p.setFontSize(14);
        m_p.setFontBold(false);
        m_p.setFontItalic(true);
        m_p.setFontUnderline(false);
        m_p.setFontStrikethru(false);
        // The footer has a fixed place whatever the rows above it have used; the page check in
        // tulosta() keeps this space free.
        m_p.setCurrentY(m_p.ScaleHeight() - kAla);
        m_p.Line({kVasen, m_p.CurrentY()}, {m_p.ScaleWidth(), m_p.CurrentY()});
        m_p.Print(QString());
        m_p.Print(QString());
        const QString teksti = QStringLiteral("Sivu ") + QString::number(m_p.Page());
        m_p.setCurrentX((m_p.ScaleWidth() - m_p.TextWidth(teksti)) / 2);
        m_p.Print(teksti);
        m_p.setFontItalic(false);
        // Only the size and italics are put back. Bold, underline and strikethrough stay off,
        // which is how the body rows are printed.
        m_p.setFontSize(koko);
    }

    // Does not print a footer, so the caller must have finished the old page with alatunniste()
    // first.
    void uusiSivu() {
        m_p.NewPage();
        otsikko();
    }

    // Walks the recordset from its first record, sums while printing, breaks pages as they fill up
    // and ends with the totals and a footer. The recordset is left where the walk stopped.
    void tulosta(bool testi) {
        otsikko();
        std::vector<double> summat(m_s.size(), 0.0);
        int tietueita = 0;
        bool alatunnisteTehty = false;
        if (m_rs.RecordCount() > 0) m_rs.MoveFirst();
        while (!m_rs.Eof()) {
            ++tietueita;
            double x = kVasen;
            for (size_t c = 0; c < m_s.size(); ++c) {
                const Sarake& s = m_s[c];
                if (s.leveys <= 0) continue;
                // A column without a field keeps its room, so the cells stay under their
                // headings and totals.
                if (!s.kentta.isEmpty()) {
                    const QVariant arvo = m_rs[s.kentta].Value();
                    const QString teksti = fe_OmaSoluteksti(arvo, s.koodi);
                    if (!teksti.isEmpty()) solu(teksti, x, s);
                    if (!rt::IsNull(arvo) && fe_OmaSummattava(s.koodi)) {
                        // Formatted columns add up the printed text, not the stored value, so the
                        // total agrees with the figures on paper: three values of 1.004 print as
                        // 1.00 and total 3.00, not 3.01. The "." code prints unrounded and sums
                        // the value itself.
                        summat[c] += koodiPienella(s.koodi) == QLatin1String(".")
                                         ? rt::CDbl(arvo)
                                         : EuroBasYht2::fe_yleisval(teksti);
                    }
                }
                x += s.leveys + kVali;
            }
            m_rs.MoveNext();
            m_p.setCurrentY(m_p.CurrentY() + askel());
            // The counter is raised before the row is printed, so a test print stops after 17
            // records. The break comes ahead of the page check and goes straight to the totals.
            if (testi && tietueita > 16) break;
            if (m_p.CurrentY() > m_p.ScaleHeight() - kAla - m_p.TextHeight(kDq)) {
                alatunniste();
                // Page() still gives the page whose footer was just printed. The flag tells the
                // code after the loop that this page is finished.
                if (gTestitulosteSivut > 0 && m_p.Page() >= gTestitulosteSivut) {
                    alatunnisteTehty = true;
                    break;
                }
                if (!m_rs.Eof()) uusiSivu();
            }
        }
        // At the page limit the totals get a page of their own, so a limit of 2 gives a third
        // page. Otherwise they follow the last record if there is room for them above the footer,
        // or else move to a new page.
        if (alatunnisteTehty) {
            uusiSivu();
        } else if (m_p.CurrentY() > m_p.ScaleHeight() - kAla - 2 * m_p.TextHeight(kDq)) {
            alatunniste();
            uusiSivu();
        } else {
            // Cancels the step viiva() takes first, so the line falls directly under the last
            // record.
            m_p.setCurrentY(m_p.CurrentY() - askel());
            viiva(kVasen);
        }
        double x = kVasen;
        // Moves x exactly as the record loop does, which puts each total under its column. Codes
        // without a total leave the text empty and print nothing.
        for (size_t c = 0; c < m_s.size(); ++c) {
            const Sarake& s = m_s[c];
            if (s.leveys <= 0) continue;
            const QString k = koodiPienella(s.koodi);
            QString teksti;
            if (k == QLatin1String("0.00"))
                teksti = rt::Format(summat[c], QStringLiteral("###########0.00"));
            else if (k == QLatin1String("0.0"))
                teksti = rt::Format(summat[c], QStringLiteral("###########0.0"));
            else if (k == QLatin1String("0"))
                teksti = rt::Format(summat[c], QStringLiteral("###########0"));
            else if (k == QLatin1String("."))
                teksti = rt::Str(summat[c]);
            if (!teksti.isEmpty()) solu(teksti, x, s);
            x += s.leveys + kVali;
        }
        alatunniste();
    }

  private:
    print::Printer& m_p;
    db::Recordset& m_rs;
    std::vector<Sarake> m_s;
    QString m_otsikot[3];
};

} // namespace

// Null gives an empty text, which the caller neither prints nor sums. "r" and "y" format like
// "0.00" and "0.0" but get no total; codes not listed here give the value's plain text.
QString fe_OmaSoluteksti(const QVariant& arvo, const QString& koodi) {
    if (rt::IsNull(arvo)) return {};
    const QString k = koodiPienella(koodi);
    if (k == QLatin1String("0.00") || k == QLatin1String("r"))
        return rt::Format(arvo, QStringLiteral("##############0.00"));
    if (k == QLatin1String("0.0") || k == QLatin1String("y"))
        return rt::Format(arvo, QStringLiteral("##############0.0"));
    if (k == QLatin1String("0")) return rt::Format(arvo, QStringLiteral("##############0"));
    return rt::CStr(arvo);
}

bool fe_OmaSummattava(const QString& koodi) {
    const QString k = koodiPienella(koodi);
    return k == QLatin1String(".") || k == QLatin1String("0.00") || k == QLatin1String("0.0") ||
           k == QLatin1String("0");
}

// The summed codes align right, and so do "o", "y" and "r", which have no total. "o" changes the
// alignment alone, since fe_OmaSoluteksti has no format for it.
bool fe_OmaOikealle(const QString& koodi) {
    const QString k = koodiPienella(koodi);
    return fe_OmaSummattava(k) || k == QLatin1String("o") || k == QLatin1String("y") ||
           k == QLatin1String("r");
}

void se_TulostaSaraanMahtuenEuro(print::Printer& p, const QString& teksti, double leveys) {
    QString t = teksti;
    if (gRahayksikko != QLatin1String("mk")) {
        // When the currency is not the mark, the text is cut at the first " mk" and the euro sign
        // put there: "12.00 mk" becomes "12.00 €", and anything after the mark goes too. The
        // amount is not converted.
        const qsizetype i = t.indexOf(QLatin1String(" mk"));
        if (i >= 0) t = t.left(i) + QStringLiteral(" €");
    }
    // Shortens from the end until the text fits, after the currency change because that alters the
    // width. A text with no room at all ends up empty.
    while (!t.isEmpty() && p.TextWidth(t) > leveys)
        t.chop(1);
    p.Print(t, print::End::Continue);
}

namespace {

// Starts the job with the printer set up, fills the empty lists with their defaults and
// prints; lists beyond the recordset's fields or the given positions are empty.
void tulostaSarakkeet(db::Recordset& rs, const QString& paaotsikko, const QString& otsikko2,
                      const QString& otsikko3, QString kentat, QString otsikot, QString leveydet,
                      QString muodot, int sarakkeita, const QString& tila, double fonttikoko,
                      const QString& fonttinimi) {
    print::Printer& p = print::printer();
    forms::setMousePointer(forms::vbHourglass);
    // Scale and font are set before anything is measured; the widths below and the layout
    // constants are in centimetres.
    p.setScaleMode(print::vbCentimeters);
    p.setFontTransparent(false);
    p.setFontName(fonttinimi.isEmpty() ? QStringLiteral("Times New Roman") : fonttinimi);
    p.setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
    p.setFontBold(false);
    p.setFontItalic(false);

    const int kenttia = rs.FieldCount();
    if (leveydet.isEmpty() && kenttia > 0) {
        // Shares out what remains after the left margin and the gaps: 5 fields on a 19 cm width
        // get (19 - 1.5 - 0.5) / 5 = 3.40 each. The test above also keeps the division away from
        // zero fields.
        const double w = (p.ScaleWidth() - kVasen - kenttia * kVali) / kenttia;
        for (int i = 0; i < kenttia; ++i)
            leveydet += rt::Format(w, QStringLiteral("0.00")) + QLatin1Char(';');
    }
    if (muodot.isEmpty()) {
        // Double fields get two decimals and therefore a total; the rest print as plain text from
        // the left edge, without one.
        for (int i = 0; i < kenttia; ++i)
            muodot += rs.Fields(i).Type() == db::dbDouble ? QStringLiteral("0.00;") : QStringLiteral("v;");
    }
    const QString sep = QStringLiteral(";");
    std::vector<Sarake> sarakkeet(sarakkeita);
    for (int c = 0; c < sarakkeita; ++c) {
        // fe_Kentta counts from 1 and the vector from 0. The four lists are matched by position,
        // so an entry left out must still keep its semicolon.
        sarakkeet[c].kentta = EuroBasYht2::fe_Kentta(kentat, c + 1, sep);
        sarakkeet[c].otsikko = EuroBasYht2::fe_Kentta(otsikot, c + 1, sep);
        sarakkeet[c].leveys = EuroBasYht2::fe_yleisval(EuroBasYht2::fe_Kentta(leveydet, c + 1, sep));
        sarakkeet[c].koodi = EuroBasYht2::fe_Kentta(muodot, c + 1, sep);
    }
    QString titles[3] = {paaotsikko, otsikko2, otsikko3};
    OmaTuloste tuloste(p, rs, sarakkeet, titles);
    tuloste.tulosta(tila == QLatin1String("testituloste"));
    // Reached only on success; after an exception the calling function ends the open job and
    // restores the pointer.
    p.EndDoc();
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

void se_RsOmaPaperille(db::Recordset& rs, const QString& paaotsikko, const QString& otsikko2,
                       const QString& otsikko3, QString kentat, QString otsikot, QString leveydet,
                       QString muodot, const QString& tila, double fonttikoko, const QString& fonttinimi) {
    // Fetched outside the try, because the handler below needs it to end the job.
    print::Printer& p = print::printer();
    try {
        if (rs.RecordCount() == 0) {
            forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation, paaotsikko);
            // This early way out must clear the limit too, or it would shorten the next print.
            gTestitulosteSivut = 0;
            return;
        }
        tulostaSarakkeet(rs, paaotsikko, otsikko2, otsikko3, kentat, otsikot, leveydet, muodot, kSarakkeita,
                         tila, fonttikoko, fonttinimi);
        gTestitulosteSivut = 0;
    } catch (...) {
        gTestitulosteSivut = 0;
        // The failure may come before printing has started, so the job is ended only if one is
        // open; left open, it would take in the next print.
        if (p.jobOpen()) p.EndDoc();
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(2041, QStringLiteral("euro"), QStringLiteral("se_RsOmaPaperille"));
    }
}

void se_RsSarakkeinaPaperille(db::Recordset& rs, const QString& otsikko, double fonttikoko) {
    print::Printer& p = print::printer();
    try {
        if (rs.RecordCount() == 0) {
            forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation,
                          QStringLiteral("Tulostus ruudulle"));
            return;
        }
        QString kentat;
        // The same list serves as fields and headings, so the columns are headed by their field
        // names. Widths and formats are passed empty, which makes tulostaSarakkeet work out its
        // defaults.
        for (int i = 0; i < rs.FieldCount(); ++i)
            kentat += rs.Fields(i).Name() + QLatin1Char(';');
        tulostaSarakkeet(rs, otsikko, QString(), QString(), kentat, kentat, QString(), QString(),
                         rs.FieldCount(), QString(), fonttikoko, QString());
    } catch (...) {
        if (p.jobOpen()) p.EndDoc();
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(2029, QStringLiteral("euro"), QStringLiteral("se_RsPaperille"));
    }
}

} // namespace EuroBasYhteinen
