/*
 * Prints recordsets as segments of a running print job, together with page headers, small print
 * helpers and a listing of a database's tables. The segment printer fills in a RsTulostus with
 * header callbacks and hands rows, page breaks and sums to se_RsTulosta. The public header
 * routines are thin wrappers that catch and report failures, while the drawing is done by
 * segmentinOtsikko and the perheotsikot functions, which let failures through. All of them share
 * the printer's position, font and bold state and the global margins, so the order of the calls
 * decides where things land.
 */
#include "family/reports/printing/RsPaperillePatka.h"

#include "family/reports/printing/Perheotsikot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "output/RsPaperille.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tulostuspalvelut.h"

#include <QDir>

namespace EuroBasYhteinen {
namespace {

const QString kModuuli = QStringLiteral("euro");

// One line step in the font that is set at the moment of the call: with gRivivali 1.2 and a text
// height of 0.4 it is 0.48 cm. A header must therefore put the body size back before it calls
// ylosJaViiva.
double patkaAskel() {
    return gRivivali * print::printer().TextHeight(QStringLiteral("dq"));
}

// Goes back up one step and then 0.1 cm down before drawing, so the rule lies close under the text
// instead of a full line below. With a step of 0.48 a position of 10 becomes 9.62. The default -1
// is passed on and leaves the length to PaperilleViiva.
void ylosJaViiva(double x, double pituus = -1) {
    print::Printer& p = print::printer();
    p.setCurrentY(p.CurrentY() - patkaAskel() + 0.1);
    PaperilleViiva(x, pituus);
}

// Sets the font alone; scale and print position belong to the job the caller has started, and the
// segment goes on from there.
void patkaFontti(int fonttikoko, const QString& fonttinimi) {
    print::Printer& p = print::printer();
    p.setFontName(fonttinimi.isEmpty() ? QStringLiteral("Times New Roman") : fonttinimi);
    p.setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
}

// The print date of the company's tulpvm.oma on the line where the print position stands,
// ending at 19 cm; for product XE "Tulostettu " and the date, with the business ID under it.
void tulostuspaiva(bool xeErikseen) {
    print::Printer& p = print::printer();
    const QString tulpvm = Globaalit::gFirmanPolku + QStringLiteral("tulpvm.oma");
    // An exact "0" leaves out the date and, for XE, the business ID with it; with other values the
    // date is printed.
    if (EuroBasYht2::fe_IniLue(tulpvm, QString(), QStringLiteral("chkTulostetaan")) == QLatin1String("0")) return;
    const QString pvm = EuroBasYht2::fe_IniLue(tulpvm, QString(), QStringLiteral("txtTulostuspaiva"));
    // Right-aligns at 19 cm: a text 1.8 cm wide starts at 17.2. End::Continue keeps the print
    // position on the same line.
    const auto oikeaan = [&](const QString& t) {
        p.setCurrentX(19 - p.TextWidth(t));
        p.Print(t, print::End::Continue);
    };
    if (xeErikseen && Globaalit::gTuotekoodi == QLatin1String("XE")) {
        oikeaan(QStringLiteral("Tulostettu ") + pvm);
        // The step down is made by hand, because the date was printed without ending its line;
        // otherwise the business ID would land on top of it.
        p.setCurrentY(p.CurrentY() + p.TextHeight(QStringLiteral("dq")));
        oikeaan(QStringLiteral("Y-tunnus ") +
                EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("perus.oma"), QString(),
                                       QStringLiteral("txtLYtunnus")));
    } else {
        oikeaan(pvm);
    }
}

// The title in bold 14 point at the left margin, 1 cm from the top; the font size (and the
// bold state unless the header stays bold) put back.
void lihavaOtsikko(const QString& otsikko, bool lihavaJaa) {
    print::Printer& p = print::printer();
    const double koko = p.FontSize();
    const bool lihava = p.FontBold();
    p.setCurrentX(gVasenMarginaali);
    // An absolute position, so whatever tulostuspaiva printed before has no effect on where the
    // title stands.
    p.setCurrentY(1);
    p.setFontBold(true);
    p.setFontSize(14);
    p.Print(otsikko);
    p.setFontSize(koko);
    if (!lihavaJaa) p.setFontBold(lihava);
}

void alaotsikot(const QString& otsikko2, const QString& otsikko3) {
    // An empty subtitle is skipped altogether and leaves no blank line in the header.
    if (!otsikko2.isEmpty()) se_Print(otsikko2);
    if (!otsikko3.isEmpty()) se_Print(otsikko3);
}

// The segment header without its own error trap: a failure belongs to the routine that
// the caller called.
void segmentinOtsikko(const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                      const std::vector<RsSarake>& sarakkeet) {
    // Starts at the current height and sets none itself, so the same header serves in the middle
    // of a page and, once a callback has set the height, at the top of a new one.
    print::Printer& p = print::printer();
    const double koko = p.FontSize();
    const bool lihava = p.FontBold();
    p.setCurrentX(gVasenMarginaali);
    p.setFontSize(12);
    p.Print(otsikko);
    // The size is put back before ylosJaViiva, whose step would otherwise be counted in 12 point.
    p.setFontSize(koko);
    p.setFontBold(lihava);
    alaotsikot(otsikko2, otsikko3);
    ylosJaViiva(gVasenMarginaali);
    se_RsOtsikkorivi(sarakkeet, {EuroBasYht2::fe_RsOtsikkoOikealle});
    PaperilleViiva(gVasenMarginaali);
}

} // namespace

void se_RsPaperillePatka(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                         const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                         const QString&, int fonttikoko, const QString& fonttinimi) {
    try {
        // An empty segment leaves before the font or margins are touched, so the caller's job goes
        // on unchanged.
        if (rs.RecordCount() == 0) return;
        patkaFontti(fonttikoko, fonttinimi);
        se_RsAsetaMarginaalit(2.5);
        se_RsOletuslistat(rs, leveydet, muodot);
        // The lists have their defaults by now. The same columns serve the rows and both segment
        // headers, which keeps headings and cells in line.
        const std::vector<RsSarake> sarakkeet = fe_RsSarakkeet(rs, otsikot, leveydet, muodot);
        RsTulostus tapa;
        tapa.koodisto = RsKoodisto::Patka;
        tapa.solutEuroina = false;
        tapa.lihavaErotus = true;
        tapa.tarkistaOtsikonJalkeen = true;
        tapa.riviaLopuksi = 2;
        tapa.otsikko = [&] { segmentinOtsikko(otsikko, otsikko2, otsikko3, sarakkeet); };
        // The same header as at the start of the segment, but on a fresh page the height must be
        // set first.
        tapa.sivunOtsikko = [&] {
            print::printer().setCurrentY(1);
            segmentinOtsikko(otsikko, otsikko2, otsikko3, sarakkeet);
        };
        // The full page header takes its lists by non-const reference; copies keep the caller's
        // lists unchanged.
        tapa.summasivunOtsikko = [&] {
            QString o = otsikot, l = leveydet, f = muodot;
            se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, o, l, f);
        };
        se_RsTulosta(rs, sarakkeet, tapa);
    } catch (...) {
        se_RsKeskeyta(2045, kModuuli, QStringLiteral("se_RsPaperillePatka"), true);
    }
}

void se_RsPaperilleOtsikkoQex(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                              const QString&, int, const QString&) {
    try {
        // The lists are used as they stand: no defaults are filled in here, and the font arguments
        // are ignored in favour of the font already set.
        segmentinOtsikko(otsikko, otsikko2, otsikko3, fe_RsSarakkeet(rs, otsikot, leveydet, muodot));
    } catch (...) {
        se_RsKeskeyta(20311, kModuuli, QStringLiteral("se_RsPaperilleOtsikkoQex"), true);
    }
}

void se_RsPaperilleOtsikkoEriPvk(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                 const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                                 const QString&, int, const QString&) {
    try {
        // The drawing is kept in perheotsikot::eriPvk, which reports nothing itself.
        // se_RsPaperilleQbxEriPvk calls it directly, so there a failure is reported under that
        // printer's own number.
        perheotsikot::eriPvk(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot);
    } catch (...) {
        se_RsKeskeyta(2031, kModuuli, QStringLiteral("se_RsPaperilleOtsikko"), true);
    }
}

void se_RsPaperilleOtsikkoIsTod(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                                const QString&, int, const QString&, double pituus) {
    try {
        // isTod has already put the bold state back when a failure arrives here to be reported.
        perheotsikot::isTod(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot, pituus);
    } catch (...) {
        se_RsKeskeyta(2931, kModuuli, QStringLiteral("se_RsPaperilleOtsikkoIsTod"), true);
    }
}

void se_PaperilleOtsikko(const QString& otsikko, const QString& otsikko2, const QString& otsikko3, const QString&,
                         const QString&, const QString&, const QString&, int, const QString&) {
    try {
        print::Printer& p = print::printer();
        se_RsAsetaMarginaalit(2.5);
        tulostuspaiva(false);
        lihavaOtsikko(otsikko, false);
        p.Print(QString());
        se_Print(Globaalit::gYrityksenNimi);
        alaotsikot(otsikko2, otsikko3);
        // This empty line is the room that ylosJaViiva takes back, so the rule lies under the last
        // text and not through it.
        p.Print(QString());
        ylosJaViiva(gVasenMarginaali);
    } catch (...) {
        se_RsKeskeyta(2031, kModuuli, QStringLiteral("se_PaperilleOtsikko"), true);
    }
}

void PaperilleKatkoviiva(double x, double pituus) {
    try {
        perheotsikot::katkoviiva(x, pituus);
    } catch (...) {
        se_RsKeskeyta(2033, kModuuli, QStringLiteral("PaperilleViiva"), true);
    }
}

void se_Print2(const QString& teksti1, double x1, const QString& teksti2, double x2) {
    try {
        print::Printer& p = print::printer();
        // The height is remembered and set again before the second text, so both stand on one line
        // whatever the first print did to the position. The closing step also counts from it.
        const double y = p.CurrentY();
        p.setCurrentX(x1);
        p.Print(teksti1, print::End::Continue);
        p.setCurrentY(y);
        p.setCurrentX(x2);
        p.Print(teksti2, print::End::Continue);
        p.setCurrentY(y + gRivivali * p.TextWidth(QStringLiteral("dq")));
    } catch (...) {
        se_RsKeskeyta(9548, kModuuli, QStringLiteral("se_Print2"), true);
    }
}

void se_PrintRiveittain(const QString& teksti) {
    QString loput = teksti;
    for (qsizetype cr = loput.indexOf(QLatin1Char('\r')); cr >= 0; cr = loput.indexOf(QLatin1Char('\r'))) {
        se_Print(loput.left(cr));
        // Skips the CR and the character after it. "A\r\nB" has its CR at 1: "A" is printed,
        // mid(3) leaves "B", and the last call prints that. A text that ends with CR LF therefore
        // ends with one empty line.
        loput = loput.mid(cr + 2);
    }
    se_Print(loput);
}

QString fe_TanaanPvm() {
    return rt::Format(QVariant(rt::Date()), QStringLiteral("d.m.yyyy"));
}

void se_TulostaTietokannanRakenne() {
    QString polku = rt::fixPath(EuroBasYht2::fe_IniLue(EuroBasYht2::fe_apppath() + QStringLiteral("/asennus.oma"),
                                                       QString(), QStringLiteral("MALLILASKUTIETOKANTA")));
    if (polku.isEmpty()) {
        forms::MsgBox(QStringLiteral("Esimerkkilaskutietokantaa ei ole asetettu. Anna sen polku asetuksella "
                                     "MALLILASKUTIETOKANTA tiedostossa asennus.oma."),
                      forms::vbInformation, QStringLiteral("Tietokannan rakenne"));
        return;
    }
    // A relative path counts from the data root, not from the directory the program happens to run
    // in.
    if (QDir::isRelativePath(polku)) polku = EuroBasYht2::fe_apppath() + QLatin1Char('/') + polku;
    // Opened before the print job is started, so a database that fails to open leaves no job
    // behind.
    db::Database kanta = db::OpenDatabase(polku, false, true);
    if (!EuroBasYht2::fe_AloitaTulostus()) return;
    print::Printer& p = print::printer();
    QStringList taulut;
    // Names beginning "MSys" are the system tables of Access and are left out of both the list and
    // the table pages.
    for (const QString& nimi : kanta.getTableDefs().names())
        if (!nimi.startsWith(QLatin1String("MSys"))) taulut << nimi;

    // Sets scale, font, size and bold anew for each page and leaves 16 point bold on. The code
    // after each call must therefore switch to the plain style that its list needs.
    const auto sivunAlku = [&](const QString& rivi2) {
        p.setScaleMode(print::vbCentimeters);
        p.setFontTransparent(false);
        p.Print(QString());
        p.setCurrentY(0);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(16);
        p.setFontBold(true);
        p.setCurrentX(3);
        p.Print(QStringLiteral("Tietokanta:") + polku);
        p.Print(QString());
        if (!rivi2.isEmpty()) {
            p.setCurrentX(3);
            p.Print(rivi2);
            p.Print(QString());
        }
    };
    sivunAlku(QString());
    p.Print(QString());
    p.setCurrentX(3);
    p.Print(QStringLiteral("Taulut:"));
    p.setFontBold(false);
    p.Print(QString());
    for (const QString& nimi : taulut) {
        p.setCurrentX(3);
        p.Print(nimi);
    }
    p.NewPage();
    EuroBasYht2::se_TulostaPvmJaYtunnus();
    for (const QString& nimi : taulut) {
        sivunAlku(QStringLiteral("Taulu:") + nimi);
        p.setFontSize(12);
        p.setFontBold(false);
        db::FieldDefs kentat = kanta.getTableDefs()[nimi].Fields();
        for (int i = 0; i < kentat.Count(); ++i) {
            const db::FieldDef f = kentat[i];
            p.setCurrentX(3);
            p.Print(QString::number(i) + QStringLiteral(" - ") + f.Name(), print::End::Continue);
            p.setCurrentX(10);
            // Double and text fields are named in words, other types by their type number.
            p.Print(f.Type() == db::dbDouble ? QStringLiteral("Number (double)")
                    : f.Type() == db::dbText ? QStringLiteral("Text")
                                             : QString::number(f.Type()));
        }
        p.NewPage();
        EuroBasYht2::se_TulostaPvmJaYtunnus();
    }
    p.EndDoc();
    kanta.Close();
}

} // namespace EuroBasYhteinen

namespace perheotsikot {

using namespace EuroBasYhteinen;

// Takes the lists as const and fills nothing in, so empty widths must have had their defaults
// before the call.
void eriPvk(db::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
            const QString& otsikot, const QString& leveydet, const QString& muodot) {
    print::Printer& p = print::printer();
    se_RsAsetaMarginaalit(2.5);
    tulostuspaiva(false);
    lihavaOtsikko(otsikko, false);
    p.Print(QString());
    se_Print(Globaalit::gYrityksenNimi);
    p.Print(QString());
    alaotsikot(otsikko2, otsikko3);
    ylosJaViiva(gVasenMarginaali);
    // The headings make the same move behind right-aligned columns as the cells of
    // se_RsPaperilleQbxEriPvk; changing one without the other would put headings and cells out of
    // line.
    se_RsOtsikkorivi(fe_RsSarakkeet(rs, otsikot, leveydet, muodot), {EuroBasYht2::fe_RsOtsikkoOikealle, true, 0, true});
    PaperilleViiva(gVasenMarginaali);
}

void isTod(db::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
           const QString& otsikot, const QString& leveydet, const QString& muodot, double pituus) {
    print::Printer& p = print::printer();
    const bool lihava = p.FontBold();
    try {
        p.setFontBold(true);
        se_RsAsetaMarginaalit(2.5);
        // Must follow se_RsAsetaMarginaalit, which would overwrite it. Margin and gap are not put
        // back at the end, so they still hold for what is printed after the header.
        gVasenMarginaali = 1;
        gSarakevali = 0.2;
        tulostuspaiva(true);
        lihavaOtsikko(otsikko, true);
        p.Print(QString());
        se_Print(Globaalit::gYrityksenNimi);
        p.Print(QString());
        alaotsikot(otsikko2, otsikko3);
        ylosJaViiva(gVasenMarginaali, pituus);
        // Half of the gap of 0.2 set above moves the headings 0.1 cm to the right.
        se_RsOtsikkorivi(fe_RsSarakkeet(rs, otsikot, leveydet, muodot),
                         {EuroBasYht2::fe_RsOtsikkoOikealle, true, gSarakevali / 2});
        PaperilleViiva(gVasenMarginaali, pituus);
        p.setFontBold(lihava);
    } catch (...) {
        // The bold state is put back on this path too, and the failure is passed on for the
        // calling routine to report.
        p.setFontBold(lihava);
        throw;
    }
}

void katkoviiva(double x, double pituus) {
    print::Printer& p = print::printer();
    try {
        // The draw style is a setting of the whole printer. It returns to solid on success and on
        // failure alike, or later rules would come out dashed.
        p.setDrawStyle(print::vbDash);
        PaperilleViiva(x, pituus);
        p.setDrawStyle(print::vbSolid);
    } catch (...) {
        p.setDrawStyle(print::vbSolid);
        throw;
    }
}

} // namespace perheotsikot
