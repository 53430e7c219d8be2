/*
 * Prints a complete recordset report as a print job of its own, and supplies page headers and
 * headings rows for other printers. The report routine starts the job, prepares printer, margins
 * and lists, lets se_RsTulosta run the rows with a header callback, and then adds closing lines
 * and footer and ends the job. The header routines only draw at the printer's current state and
 * leave the job open. Entry points in EuroBasYht2 catch and report failures; the perheotsikot
 * functions at the end draw the same rows but let failures through.
 */
#include "family/reports/printing/RsPaperillePerus.h"

#include "family/reports/printing/Perheotsikot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "output/RsPaperille.h"
#include "platform/db/Recordset.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Format.h"
#include "printing/Tulostuspalvelut.h"

namespace EuroBasYht2 {
namespace {

// The heading codes right-aligned by the complete header, and by the other three.
bool perusotsikkoOikealle(const QString& koodi) {
    // Blanks around the code do not matter: " 2 " counts as "2".
    return fe_RsOtsikkoOikealle(koodi) || koodi.trimmed() == QLatin1String("2");
}

double perusAskel() {
    // Depends on the font in force, so size and bold must be settled before riviYlos uses it.
    return EuroBasYhteinen::gRivivali * print::printer().TextHeight(QStringLiteral("dq"));
}

// The print position one line step up and 0.1 cm down: the rule that follows lies just under
// the line above.
void riviYlos() {
    print::Printer& p = print::printer();
    // With a step of 0.5 a position of 6 becomes 5.6. The caller must have ended a line just
    // before, as the step back assumes one.
    p.setCurrentY(p.CurrentY() - perusAskel() + 0.1);
}

void perusFontti(int fonttikoko, const QString& fonttinimi) {
    print::Printer& p = print::printer();
    // The defaults are the same as in the other printers: Times New Roman for an empty name, 10
    // for a size below 1. Bold is not touched.
    p.setFontName(fonttinimi.isEmpty() ? QStringLiteral("Times New Roman") : fonttinimi);
    p.setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
}

// The headings row of the three lists as they stand.
void perusOtsikkorivi(db::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString& muodot,
                      bool kaikkiKoodit, double siirto = 0) {
    // kaikkiKoodit picks the test that right-aligns code "2" as well. siirto moves the headings to
    // the right in centimetres; 0 leaves them at their column's edge.
    EuroBasYhteinen::RsOtsikkorivi tapa{kaikkiKoodit ? perusotsikkoOikealle : fe_RsOtsikkoOikealle, false, siirto};
    EuroBasYhteinen::se_RsOtsikkorivi(EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot), tapa);
}

} // namespace

void se_RsPaperillePerus(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                         const QString& otsikko3, const QString& loppu1, const QString& loppu2,
                         const QString& loppu3, QString& otsikot, QString& leveydet, QString& muodot,
                         const QString&, int fonttikoko, const QString& fonttinimi, bool ilmanYritysta) {
    try {
        // Both exits come before anything is printed: without rows no job is started, and when
        // fe_AloitaTulostus refuses, the routine ends without a report.
        if (rs.RecordCount() == 0) return;
        if (!fe_AloitaTulostus()) return;
        EuroBasYhteinen::se_RsAsetaTulostin(fonttikoko, fonttinimi);
        EuroBasYhteinen::se_RsAsetaMarginaalit(2.5);
        // Fills empty lists in the caller's own strings, so the columns built below and the
        // header's copies see the same widths and formats.
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, muodot);
        EuroBasYhteinen::RsTulostus tapa;
        tapa.koodisto = EuroBasYhteinen::RsKoodisto::Perus;
        tapa.otsikko = [&] {
            // The header may write to the lists it is given, so it gets copies. The namespace in
            // the call matters: EuroBasYht2 has a header of the same name, which is not the one
            // used here.
            QString o = otsikot, l = leveydet, f = muodot;
            EuroBasYhteinen::se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, o, l, f, ilmanYritysta);
        };
        EuroBasYhteinen::se_RsTulosta(rs, EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot), tapa);
        // The order counts: the closing lines belong under the sums, the footer under them on the
        // same last page, and EndDoc must come last because it closes the job.
        EuroBasYhteinen::se_RsLoppurivit(loppu1, loppu2, loppu3);
        EuroBasYhteinen::se_RsPaperilleFooter();
        print::printer().EndDoc();
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(2029, QStringLiteral("euro"), QStringLiteral("se_RsPaperille"), true);
    }
}

void se_RsPaperillePerusLyhyt(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                              const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi,
                              bool ilmanYritysta) {
    // The same report with three empty closing lines; failures are therefore reported under the
    // name and number of se_RsPaperillePerus.
    se_RsPaperillePerus(rs, otsikko, otsikko2, otsikko3, QString(), QString(), QString(), otsikot, leveydet, muodot,
                        eiKaytossa, fonttikoko, fonttinimi, ilmanYritysta);
}

void se_RsPaperilleOtsikko(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                           const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                           const QString&, int fonttikoko, const QString& fonttinimi) {
    try {
        print::Printer& p = print::printer();
        se_TulostaPvmJaRaha();
        EuroBasYhteinen::se_RsAsetaMarginaalit(2.5);
        // Only the widths get their default: without formats every heading is left-aligned.
        QString eiMuotoja = QStringLiteral(";");
        // The list ";" is not empty, so no formats are filled in, and it is thrown away
        // afterwards. The caller's muodot goes on to the headings row as it came.
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, eiMuotoja, 0, QStringLiteral("0.00######"));
        perusFontti(fonttikoko, fonttinimi);
        // Read after perusFontti, so what is put back after the title is the body size and not the
        // size the caller had.
        const double koko = p.FontSize();
        const bool lihava = p.FontBold();
        p.setCurrentX(EuroBasYhteinen::gVasenMarginaali);
        p.setFontBold(true);
        p.setFontSize(14);
        p.Print(otsikko);
        p.setFontSize(koko);
        p.setFontBold(lihava);
        // Printed in the body font again, so the title's 14 point does not enlarge the space. The
        // empty line before riviYlos further down gives that step something to take back.
        p.Print(QString());
        EuroBasYhteinen::se_Print(Globaalit::gYrityksenNimi);
        if (!otsikko2.isEmpty()) EuroBasYhteinen::se_Print(otsikko2);
        if (!otsikko3.isEmpty()) EuroBasYhteinen::se_Print(otsikko3);
        p.Print(QString());
        riviYlos();
        EuroBasYhteinen::PaperilleViiva(EuroBasYhteinen::gVasenMarginaali);
        // The one caller that passes true, so in this header code "2" is right-aligned too.
        perusOtsikkorivi(rs, otsikot, leveydet, muodot, true);
        EuroBasYhteinen::PaperilleViiva(EuroBasYhteinen::gVasenMarginaali);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(2031, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleOtsikko"), true);
    }
}

void se_RsPaperilleOtsikkoEiEnddocQfx(db::Recordset& rs, const QString&, const QString&, const QString&,
                                      QString& otsikot, QString& leveydet, QString& muodot, const QString&,
                                      int fonttikoko, const QString& fonttinimi) {
    try {
        se_TulostaPvmJaRaha();
        // Font and margins come before the default lists and the headings. Title and subtitles are
        // ignored: this header is the headings row with one rule under it.
        perusFontti(fonttikoko, fonttinimi);
        EuroBasYhteinen::se_RsAsetaMarginaalit(2.5);
        // Here the formats do get their default, unlike in se_RsPaperilleOtsikko, and both lists
        // are written back to the caller.
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, muodot, 0.3, QStringLiteral("0.00######"));
        perusOtsikkorivi(rs, otsikot, leveydet, muodot, false);
        // This rule starts at a fixed 1 cm, not at gVasenMarginaali.
        EuroBasYhteinen::PaperilleViiva(1);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(2047, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleOtsikkoEiEnddocQfx"), true);
    }
}

void se_RsPaperilleOtsikkoRivi(db::Recordset& rs, const QString&, const QString&, const QString&,
                               QString& otsikot, QString& leveydet, QString& muodot, const QString&, int,
                               const QString&) {
    try {
        // Draws with the font, margins and lists in force; the title and font arguments are
        // accepted but not used.
        perheotsikot::otsikkoRivi(rs, otsikot, leveydet, muodot);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(2031, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleOtsikkoRivi"), true);
    }
}

void se_RsPaperilleOtsikkoRiviIsTod(db::Recordset& rs, const QString&, const QString&, const QString&,
                                    QString& otsikot, QString& leveydet, QString& muodot, const QString&, int,
                                    const QString&, double pituus) {
    try {
        perheotsikot::otsikkoRiviIsTod(rs, otsikot, leveydet, muodot, pituus);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(2931, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleOtsikkoRiviIsTod"), true);
    }
}

} // namespace EuroBasYht2

namespace perheotsikot {

// Uses the helpers of this file's unnamed namespace, which is why it stands here and not beside
// the other perheotsikot functions. It begins with a step up, so a line must have been printed
// before it.
void otsikkoRivi(db::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString& muodot) {
    EuroBasYht2::riviYlos();
    EuroBasYhteinen::PaperilleViiva(EuroBasYhteinen::gVasenMarginaali);
    EuroBasYht2::perusOtsikkorivi(rs, otsikot, leveydet, muodot, false);
    EuroBasYhteinen::PaperilleViiva(EuroBasYhteinen::gVasenMarginaali);
}

void otsikkoRiviIsTod(db::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString& muodot,
                      double pituus) {
    print::Printer& p = print::printer();
    // Saved before bold is switched on, and put back on success and on failure, so the rows that
    // follow keep their own style.
    const bool lihava = p.FontBold();
    try {
        p.setFontBold(true);
        EuroBasYht2::riviYlos();
        EuroBasYhteinen::PaperilleViiva(EuroBasYhteinen::gVasenMarginaali, pituus);
        // The gap is taken as it stands, for this function sets neither margin nor gap: with
        // gSarakevali 0.2, as isTod sets it, the headings move 0.1 cm. Called under another gap,
        // they would move by half of that instead.
        EuroBasYht2::perusOtsikkorivi(rs, otsikot, leveydet, muodot, false, EuroBasYhteinen::gSarakevali / 2);
        EuroBasYhteinen::PaperilleViiva(EuroBasYhteinen::gVasenMarginaali, pituus);
        p.setFontBold(lihava);
    } catch (...) {
        p.setFontBold(lihava);
        throw;
    }
}

} // namespace perheotsikot
