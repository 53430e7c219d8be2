// The segment printers run on the one recordset engine of output/RsPaperille with the
// segment's code table and without sums; the ruled table adds its frame through the
// engine's row and page hooks.
#include "family/reports/printing/RsPaperilleSegmentit.h"

#include "family/reports/printing/Perheotsikot.h"
#include "foundation/EuroBasYht2.h"
#include "output/RsPaperille.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Format.h"

#include <algorithm>
#include <cmath>

namespace EuroBasYht2 {

namespace {

using EuroBasYhteinen::gRivivali;
using EuroBasYhteinen::gSarakevali;
using EuroBasYhteinen::gVasenMarginaali;

const QString kSegmentinModuuli = QStringLiteral("euro");

double segmentinKorkeus() {
    return print::printer().TextHeight(QStringLiteral("dq"));
}

double segmentinAskel() {
    return gRivivali * segmentinKorkeus();
}

bool sivunYlareunassa() {
    return std::abs(print::printer().CurrentY()) < 1e-9;
}

void segmentinTulostin(int fonttikoko, const QString& fonttinimi) {
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    p.setFontName(fonttinimi.isEmpty() ? QStringLiteral("Times New Roman") : fonttinimi);
    p.setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
}

// The plain and the meter segment: they differ in the heading row of a page already begun,
// the cutting of the first row and the meter prefix.
void segmentti(db::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
               QString& otsikot, QString& leveydet, QString& muodot, int fonttikoko, const QString& fonttinimi,
               bool lukema, bool ekaRiviKokonaan, const QString& rutiini) {
    try {
        if (rs.RecordCount() == 0) {
            forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation, otsikko);
            return;
        }
        segmentinTulostin(fonttikoko, fonttinimi);
        EuroBasYhteinen::se_RsAsetaMarginaalit(2.5);
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, muodot, 0.3, QStringLiteral("0.00######"));
        const auto taysiOtsikko = [&] {
            QString o = otsikot, l = leveydet, f = muodot;
            EuroBasYhteinen::se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, o, l, f);
        };
        EuroBasYhteinen::RsTulostus tapa;
        tapa.koodisto = EuroBasYhteinen::RsKoodisto::Segmentti;
        tapa.solutEuroina = false;
        tapa.lihavaErotus = true;
        tapa.tarkistaOtsikonJalkeen = true;
        tapa.ekaRiviKokonaan = ekaRiviKokonaan;
        tapa.mittariEtuliite = lukema;
        tapa.otsikko = [&] {
            if (sivunYlareunassa())
                taysiOtsikko();
            else if (lukema) {
                // The previous segment left the print position on its last row; the heading
                // row takes the place of the row that would have followed it, so that it
                // does not print over that last row.
                print::Printer& p = print::printer();
                p.setCurrentY(p.CurrentY() + segmentinAskel());
                perheotsikot::otsikkoRivi(rs, otsikot, leveydet, muodot);
            }
        };
        tapa.sivunOtsikko = taysiOtsikko;
        // The print position stays on the last row, where the next segment continues.
        tapa.loppu = [] {
            print::Printer& p = print::printer();
            p.setCurrentY(p.CurrentY() - segmentinAskel());
        };
        EuroBasYhteinen::se_RsTulosta(rs, EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot), tapa);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(2045, kSegmentinModuuli, rutiini, true);
    }
}

// The ruled table's widths: (T0 - n x 0.2) / n for each of the n fields, T0 the width of
// the table on portrait (18) or landscape (25.5) paper.
void taulukonLeveydet(db::Recordset& rs, QString& leveydet) {
    const int n = rs.FieldCount();
    if (!leveydet.isEmpty() || n == 0) return;
    const double t0 = print::printer().Orientation() == print::vbPRORPortrait ? 18 : 25.5;
    const QString w = rt::Format((t0 - n * 0.2) / n, QStringLiteral("0.00######"));
    for (int i = 0; i < n; ++i)
        leveydet += w + QLatin1Char(';');
}

// The table's width: the widths of the fields plus a gap for every shown one.
double taulukonLeveys(db::Recordset& rs, const QString& leveydet) {
    double t = 0;
    for (int i = 1; i <= rs.FieldCount(); ++i) {
        const double w = fe_yleisval(fe_Kentta(leveydet, i, QStringLiteral(";")));
        if (w > 0) t += w + 0.2;
    }
    return t;
}

} // namespace

void se_RsPaperillePatka(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                         const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                         const QString&, int fonttikoko, const QString& fonttinimi, bool ekaRiviKokonaan) {
    segmentti(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot, fonttikoko, fonttinimi, false,
              ekaRiviKokonaan, QStringLiteral("se_RsPaperillePatka"));
}

void se_RsPaperillePatkaLukema(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                               const QString&, int fonttikoko, const QString& fonttinimi) {
    segmentti(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot, fonttikoko, fonttinimi, true, false,
              QStringLiteral("se_RsPaperillePatkaLukema"));
}

void se_RsPaperillePatkaIsTod(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                              const QString&, int fonttikoko, const QString& fonttinimi,
                              const QString& jatkoOtsikko) {
    print::Printer& p = print::printer();
    try {
        segmentinTulostin(fonttikoko, fonttinimi);
        double ylareuna = p.CurrentY() + 0.1;
        EuroBasYhteinen::se_RsAsetaMarginaalit(2.5);
        gVasenMarginaali = 1;
        gSarakevali = 0.2;
        gRivivali = 1.3;
        taulukonLeveydet(rs, leveydet);
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, muodot);
        const double t = taulukonLeveys(rs, leveydet);
        const std::vector<EuroBasYhteinen::RsSarake> sarakkeet =
            EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot);

        const auto otsikkorivi = [&] { perheotsikot::otsikkoRiviIsTod(rs, otsikot, leveydet, muodot, t); };
        // The column lines from the table's top to its bottom, then the closing line.
        const auto suljeTaulukko = [&] {
            const double y = p.CurrentY();
            const double pohja = y - 0.05;
            double x = gVasenMarginaali;
            p.Line({x, ylareuna}, {x, pohja});
            for (const EuroBasYhteinen::RsSarake& s : sarakkeet) {
                if (s.leveys <= 0) continue;
                x += s.leveys + gSarakevali;
                p.Line({x, ylareuna}, {x, pohja});
            }
            p.Line({gVasenMarginaali, pohja}, {gVasenMarginaali + t, pohja});
            p.setCurrentY(y);
        };
        const auto taynna = [&] { return p.CurrentY() > p.ScaleHeight() - 1.5 - segmentinKorkeus(); };

        EuroBasYhteinen::RsTulostus tapa;
        tapa.koodisto = EuroBasYhteinen::RsKoodisto::Segmentti;
        tapa.solutEuroina = false;
        tapa.lihavaErotus = true;
        tapa.mittariEtuliite = true;
        tapa.solusiirto = gSarakevali / 2;
        tapa.sivuraja = 1.5;
        tapa.vaihtoVainJosRivejaJaa = true;
        tapa.otsikko = [&] {
            if (sivunYlareunassa()) {
                perheotsikot::isTod(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot, t);
                // The column lines start at the header's first rule, as on continuation
                // pages: two rules, a line step and the 0.2 heights after each rule above.
                ylareuna = p.CurrentY() - 0.4 * segmentinKorkeus() - segmentinAskel();
            } else {
                otsikkorivi();
            }
            if (taynna()) {
                p.NewPage();
                se_TulostaPvmJaYtunnus();
                ylareuna = p.CurrentY() + 0.1;
                otsikkorivi();
            }
        };
        tapa.rivinJalkeen = [&] {
            const double y = p.CurrentY() - 0.05;
            p.setDrawStyle(print::vbDash);
            p.Line({gVasenMarginaali, y}, {gVasenMarginaali + t, y});
            p.setDrawStyle(print::vbSolid);
            p.setCurrentY(y + 0.05);
        };
        tapa.sivunvaihto = [&] {
            suljeTaulukko();
            p.setCurrentX(2);
            p.Print(QStringLiteral("jatkuu..."));
            p.NewPage();
            se_TulostaPvmJaYtunnus();
            p.setFontSize(10);
            p.setCurrentY(1);
            p.setCurrentX(1);
            p.Print(jatkoOtsikko, print::End::Continue);
            const QString sivu = QStringLiteral("Sivu ") + QString::number(p.Page());
            p.setCurrentX(19 - p.TextWidth(sivu));
            p.Print(sivu);
            const double y = p.CurrentY();
            p.Line({0, y}, {p.ScaleWidth(), y});
            p.setCurrentY(y);
            p.Print();
            ylareuna = p.CurrentY() + 0.1;
            p.setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
            otsikkorivi();
        };
        tapa.loppu = [&] {
            suljeTaulukko();
            p.setCurrentY(p.CurrentY() - segmentinAskel());
        };
        EuroBasYhteinen::se_RsTulosta(rs, sarakkeet, tapa);
    } catch (...) {
        p.setDrawStyle(print::vbSolid);
        EuroBasYhteinen::se_RsKeskeyta(2945, kSegmentinModuuli, QStringLiteral("se_RsPaperillePatkaIsTod"), true);
    }
}

} // namespace EuroBasYht2
