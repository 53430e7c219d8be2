// The register list engine. Inside the engine the heading, the rule and the footer raise
// their failures, so that a failing part ends the one job and is reported once, instead of
// ending the job and letting the engine print the rest into a stray second job.
#include "family/reports/register-lists/Luettelot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "output/RsPaperille.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "printing/Tulostuspalvelut.h"

namespace KoRsTulosta {

namespace {

const QString kLuetteloModuuli = QStringLiteral("KoRsTulosta");
// Distance from the bottom of the page to the footer rule, in the printer's scale units. The
// footer and both page-break tests use it, so changing it moves them together.
constexpr double kLuettelonAlamarginaali = 2.5;

print::Printer& lpr() {
    return print::printer();
}

// Measured anew on each call because it follows the current font: the same factor gives a larger
// step while 14 point is set.
double rivinKorkeus() {
    return lpr().TextHeight(QStringLiteral("dq"));
}

// Lets the caller's lists be shorter than the field count: a missing width reads as 0, a missing
// flag as false and a missing title as empty. The index must not be negative.
template <typename T> T kohdalla(const QList<T>& lista, int i) {
    return i < lista.size() ? lista.at(i) : T{};
}

// Finds the title by exact match on the kind. Fixed titles are tried first, then the kinds that
// take the window's title; an unknown kind gives an empty string, for which the heading prints no
// title line.
QString listanOtsikko(const QString& laji, const QString& ikkunanOtsikko) {
    static const std::pair<const char*, const char*> otsikot[] = {
        {"hinnasto", "Hinnasto"},
        {"osoitteet", "Osoiteluettelo"},
        {"as.myyntitilasto", "Asiakaskohtainen myyntitilasto"},
        {"tuot.myyntitilasto", "Tuotekohtainen myyntitilasto"},
        {"kaikki", "Reskontratapahtumien luettelo"},
        {"erääntyneet", "Erääntyneet laskut"},
        {"KTLlöytymättömät",
         "Reskontraan kirjaamattomat, syy: suoritusta vastaavaa laskua ei löydy reskontrasta"},
        {"KTLtuplat", "Reskontraan kirjaamattomat, syy: sama viite esiintyi useammin kuin kerran"},
    };
    for (const auto& [l, o] : otsikot)
        if (laji == QString::fromUtf8(l)) return QString::fromUtf8(o);
    for (const char* ikkunan : {"avoimet-per-pvm", "suoritukset", "as.kaikki", "as.avoimet", "mymaasjakso", "myöhäiset"})
        if (laji == QString::fromUtf8(ikkunan)) return ikkunanOtsikko;
    return {};
}

// A value or title at column x of width w: right-aligned when flagged and it fits, else at
// x; cut from its end to the width (nothing for a width of 0 or less).
void solu(const QString& teksti, double x, double leveys, bool oikealle) {
    print::Printer& p = lpr();
    // Put back at the end so that all cells of a row share one top edge; the caller alone moves
    // down to the next row.
    const double y = p.CurrentY();
    const double tw = p.TextWidth(teksti);
    // With x 5, width 3 and a text 1 wide, printing starts at 7 and ends at the column's right
    // edge, 8. A flagged text wider than the column starts at x, so its beginning is what stays
    // visible.
    p.setCurrentX(oikealle && tw <= leveys ? x - tw + leveys : x);
    QVariant arvo = teksti;
    KoTulosta::TulostaSaraan(arvo, leveys);
    p.setCurrentY(y);
}

void viiva(double x0) {
    print::Printer& p = lpr();
    // The print position is still at the top of the row just printed, because the cells restore
    // it. The 1.1 heights take the rule below that row and the 0.2 after it make room for the
    // next, 1.3 heights in all.
    p.setCurrentY(p.CurrentY() + 1.1 * rivinKorkeus());
    const double y = p.CurrentY();
    p.Line({x0, y}, {p.ScaleWidth(), y});
    p.setCurrentY(y + 0.2 * rivinKorkeus());
}

// Prints at a fixed height whatever the current position, and must run before NewPage, since it
// takes the number of the current page. The font size is put back, but bold, italic, underline and
// strikethrough are all off afterwards.
void footer(double x0) {
    print::Printer& p = lpr();
    const double koko = p.FontSize();
    p.setFontSize(14);
    p.setFontBold(false);
    p.setFontItalic(true);
    p.setFontUnderline(false);
    p.setFontStrikethru(false);
    const double y = p.ScaleHeight() - kLuettelonAlamarginaali;
    p.Line({x0, y}, {p.ScaleWidth(), y});
    p.setCurrentY(y);
    p.Print();
    p.Print();
    const QString sivu = QStringLiteral("Sivu ") + QString::number(p.Page());
    // Centres the number: a text 2 wide on a page 21 wide starts at 9.5.
    p.setCurrentX((p.ScaleWidth() - p.TextWidth(sivu)) / 2);
    p.Print(sivu);
    p.setFontItalic(false);
    p.setFontSize(koko);
}

void otsikko(const QString& laji, db::Recordset& rs, const QStringList& otsikot, const QList<double>& leveydet,
             double vali, double vasen, const QList<bool>& oikealle, const QString& ikkunanOtsikko) {
    print::Printer& p = lpr();
    const double koko = p.FontSize();
    const bool lihava = p.FontBold();
    // Starts at a fixed height, so the rows of every page begin at the same place as long as the
    // font and the title stay the same.
    p.setCurrentY(1.0);
    p.setCurrentX(vasen);
    p.setFontBold(true);
    p.setFontSize(14);
    const QString nimi = listanOtsikko(laji, ikkunanOtsikko);
    if (!nimi.isEmpty()) p.Print(nimi);
    p.setFontSize(koko);
    p.setFontBold(lihava);
    p.Print();
    p.setCurrentX(vasen);
    p.Print(Globaalit::gYrityksenNimi, print::End::Continue);
    const QString tulpvm = Globaalit::gFirmanPolku + QStringLiteral("tulpvm.oma");
    // Any value other than "0" lets the date be printed, and the date is the text stored in the
    // file, not today's.
    if (EuroBasYht2::fe_IniLue(tulpvm, QString(), QStringLiteral("chkTulostetaan")) != QLatin1String("0")) {
        const QString pvm = EuroBasYht2::fe_IniLue(tulpvm, QString(), QStringLiteral("txtTulostuspaiva"));
        // The date ends at x = 19 whatever the page width; a date 2 wide starts at 17.
        p.setCurrentX(19 - p.TextWidth(pvm));
        p.Print(pvm, print::End::Continue);
    }
    p.Print();
    viiva(vasen);
    // A column of width 0 takes no gap either. With left edge 1, gap 0.3 and widths 3, 0 and 2,
    // the columns start at 1, 4.3 and 4.3. The record and sum loops repeat this arithmetic and
    // must change with it, or the values no longer stand under their headings.
    double x = vasen;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const double w = kohdalla(leveydet, i);
        solu(kohdalla(otsikot, i), x, w, kohdalla(oikealle, i));
        x += w;
        if (w > 0) x += vali;
    }
    viiva(vasen);
}

} // namespace

// Prints the list as one job: heading, one row per record, sums, and a footer on each page. The
// recordset is read once from first to last, and the sums build up along the way. The lists are
// matched to the fields by index.
void LuetteloPaperille(const QString& laji, db::Recordset& rs, const QStringList& otsikot,
                       const QList<double>& leveydet, const QList<bool>& oikealle, const QList<bool>& summat,
                       double vali, double rivivali, double vasen, const QString& ikkunanOtsikko) {
    try {
        // Tested before the job is started, so an empty recordset leaves no open job or blank page
        // behind.
        if (rs.RecordCount() == 0) {
            forms::MsgBox(QStringLiteral("Ei tulostettavaa."));
            return;
        }
        if (!EuroBasYht2::fe_AloitaTulostus()) return;
        print::Printer& p = lpr();
        p.setScaleMode(print::vbCentimeters);
        // The font has to be set before the first heading, because every row step and page limit
        // below is measured with it.
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setFontTransparent(false);
        const auto sivunOtsikko = [&] { otsikko(laji, rs, otsikot, leveydet, vali, vasen, oikealle, ikkunanOtsikko); };
        sivunOtsikko();
        const int kenttia = rs.FieldCount();
        QVector<double> summa(kenttia, 0.0);
        rs.MoveFirst();
        while (!rs.Eof()) {
            double x = vasen;
            for (int i = 0; i < kenttia; ++i) {
                const double w = kohdalla(leveydet, i);
                const QVariant arvo = rs.Fields(i).Value();
                // A Null prints nothing and adds nothing to the sum, but x still advances below so
                // that the following columns keep their places.
                if (!rt::IsNull(arvo)) {
                    QString teksti;
                    if (kohdalla(summat, i)) {
                        teksti = rt::Format(arvo, QStringLiteral("##############0.00"));
                        // KaksDes is applied to each value before it is added, not to the finished
                        // total.
                        summa[i] += Syotto::KaksDes(rt::CDbl(arvo));
                    } else {
                        teksti = rt::CStr(arvo);
                    }
                    solu(teksti, x, w, kohdalla(oikealle, i));
                }
                x += w;
                if (w > 0) x += vali;
            }
            rs.MoveNext();
            p.setCurrentY(p.CurrentY() + rivivali * rivinKorkeus());
            // The position is already at the next row, which must fit above the footer rule. On a
            // page 29.7 high with rows of 0.4, a new page starts once y passes 26.8. The test also
            // runs after the last record, so the sums may stand alone under a new heading.
            if (p.CurrentY() > p.ScaleHeight() - kLuettelonAlamarginaali - rivinKorkeus()) {
                footer(vasen);
                p.NewPage();
                sivunOtsikko();
            }
        }
        // The sums need room for a rule as well as a row, hence two heights. After a page change
        // the heading's lower rule serves as the rule above the sums, so none is drawn.
        if (p.CurrentY() > p.ScaleHeight() - kLuettelonAlamarginaali - 2 * rivinKorkeus()) {
            footer(vasen);
            p.NewPage();
            sivunOtsikko();
        } else {
            // Cancels the 1.1 heights that viiva moves down, so the rule lands exactly at the
            // current position: with rows of 0.4, y 20 goes to 19.56 and back to 20.
            p.setCurrentY(p.CurrentY() - 1.1 * rivinKorkeus());
            viiva(vasen);
        }
        // For these two kinds the sums of fields 6 and 10, counted from 0, are left blank. Their
        // values are still printed in the rows and added up.
        const bool ilmanKuuttaJaKymmenta =
            laji == QStringLiteral("myöhäiset") || laji == QLatin1String("mymaasjakso");
        double x = vasen;
        for (int i = 0; i < kenttia; ++i) {
            const double w = kohdalla(leveydet, i);
            if (kohdalla(summat, i) && !(ilmanKuuttaJaKymmenta && (i == 6 || i == 10)))
                solu(rt::Format(summa[i], QStringLiteral("###########0.00")), x, w, kohdalla(oikealle, i));
            x += w;
            if (w > 0) x += vali;
        }
        footer(vasen);
        p.EndDoc();
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(305, kLuetteloModuuli, QStringLiteral("LuetteloPaperille"), true);
    }
}

// The engine's heading for callers that run their own job. It sets neither scale unit nor font
// name, so the caller must have done so; the unnamed parameter has no effect.
void LuettelonOtsikkoPaperille(const QString& laji, db::Recordset& rs, const QStringList& otsikot,
                               const QList<double>& leveydet, double vali, double, double vasen,
                               const QList<bool>& oikealle, const QString& ikkunanOtsikko) {
    try {
        otsikko(laji, rs, otsikot, leveydet, vali, vasen, oikealle, ikkunanOtsikko);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(295, kLuetteloModuuli, QStringLiteral("LuettelonOtsikkoPaperille"), true);
    }
}

// Leaves the print position 0.2 row heights under the rule, ready for the next row.
void PiirraViiva(double x0) {
    try {
        viiva(x0);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(296, kLuetteloModuuli, QStringLiteral("PiirraViiva"), true);
    }
}

void TulostaFooter(double x0) {
    try {
        footer(x0);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(294, kLuetteloModuuli, QStringLiteral("TulostaFooter"), true);
    }
}

void RsTulostaSivunumero(int sivuja) {
    try {
        print::Printer& p = lpr();
        // Page 2 of 5 reads "Sivu 2(5)". The total comes from the caller, as the printer knows
        // just the current page here.
        const QString teksti = QStringLiteral("Sivu ") + QString::number(p.Page()) + QLatin1Char('(') +
                               QString::number(sivuja) + QLatin1Char(')');
        // Ends one unit from the right edge: a text 1.5 wide on a page 21 wide starts at 18.5. The
        // height is the caller's, and the line is left open.
        p.setCurrentX(p.ScaleWidth() - 1 - p.TextWidth(teksti));
        p.Print(teksti, print::End::Continue);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(287, kLuetteloModuuli, QStringLiteral("RsTulostaSivunumero"), true);
    }
}

} // namespace KoRsTulosta
