// Purchase costs and currency: the freight grid (freight, customs and other costs of the
// document as a percent of the final sum, in the currency and in euros), the two rate
// boxes that keep each other reciprocal, and the row-pricing view of the row grid.
#include "orders/windows/Tilaussyotto.h"
#include "orders/windows/TilaussyottoSisainen.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

namespace Tilaussyotto {

namespace {

using namespace sisainen;

bool gValuuttakurssiKirjoittaa = false; // the currency box is writing the euro box
bool gEurokurssiKirjoittaa = false;     // the euro box is writing the currency box

double luku(const QVariant& v) {
    return EuroBasYht2::fe_yleisval(v.toString());
}

QString rahaa(double x) {
    return rt::Format(Syotto::KaksDes(x), QStringLiteral("0.00"));
}

// Up to a handful of significant digits with the decimal comma, no trailing zeros.
QString merkitsevat(double x) {
    QString t = QString::number(x, 'f', 10);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

double kurssi(frmOstotilaus& w) {
    const double k = luku(w.txtValuuttakurssi.Text());
    return k == 0 ? 1 : k;
}

void rahtiSolu(frmOstotilaus& w, int sarake) {
    const int r = w.grdRahti.Row();
    gRahti(r, sarake) = w.grdRahti.Columns(sarake).Text();
    const bool laskettu = laskeRahtisolu(r, sarake, luku(gOsSummat(5, 1)), kurssi(w));
    w.grdRahti.Refresh();
    yrita([&] { w.grdRahti.setRow(r); });
    if (!laskettu)
        forms::MsgBox(QStringLiteral("Loppusumma on 0, joten summaa ei voi muuttaa prosenteiksi. "
                                     "Prosentti jäi tyhjäksi."),
                      forms::vbInformation);
}

void hinnoitaRiveittain(frmOstotilaus& w) {
    forms::TDBGrid& g = w.grdTuoterivit;
    if (w.cmdHinnoitaRiveittain.Caption() == QStringLiteral("Hinnoita riveittäin")) {
        EuroBasYht2::se_KelaaKentta(g, 43);
        yrita([&] { g.SetFocus(); });
        yrita([&] { g.setCol(43); });
        w.cmdHinnoitaRiveittain.setCaption(QStringLiteral("Palauta sarat"));
    } else {
        const int rivi = g.currentRow();
        Syotto::AlustaTuoteriviGridiOsTi();
        yrita([&] { g.SetFocus(); });
        yrita([&] { g.setCurrentRow(rivi); });
        yrita([&] { g.setLeftCol(0); });
        yrita([&] { g.setCol(0); });
        w.cmdHinnoitaRiveittain.setCaption(QStringLiteral("Hinnoita riveittäin"));
    }
}

} // namespace

bool laskeRahtisolu(int r, int c, double F, double k) {
    if (k == 0) k = 1;
    bool laskettu = true;
    if (c == 1 && r < 3) {
        Syotto::kuluProsenttina(r, gRahti(r, 1).toString());
        const double p = luku(gRahti(r, 1));
        gRahti(r, 2) = rahaa(p * F / 100);
        gRahti(r, 3) = rahaa(luku(gRahti(r, 2)) * k);
    } else if (c == 2 || c == 3) {
        // An amount typed stays that amount (in the currency, to the cent); its percent is
        // derived from it at full precision and shown with two decimals.
        const double v = c == 2 ? luku(gRahti(r, 2)) : luku(gRahti(r, 3));
        const double valuutassa = Syotto::KaksDes(c == 2 ? v : v / k);
        gRahti(r, 2) = rahaa(valuutassa);
        gRahti(r, 3) = c == 2 ? rahaa(v * k) : rahaa(v);
        if (r < 3) gRahti(r, 1) = Syotto::kuluSummana(r, valuutassa, F);
        if (F == 0) laskettu = v == 0;
    }
    const double yht = F + luku(gRahti(0, 2)) + luku(gRahti(1, 2)) + luku(gRahti(2, 2));
    gRahti(3, 2) = rahaa(yht);
    gRahti(3, 3) = rahaa(luku(gRahti(3, 2)) * k);
    return laskettu;
}

QString kurssinKaanteinen(const QString& kurssi, bool kuusiNumeroa) {
    const double v = EuroBasYht2::fe_yleisval(kurssi);
    if (v == 0) return QString();
    return merkitsevat(kuusiNumeroa ? Syotto::KuusiMerkNum(1 / v) : Syotto::ViisiMerkNum(1 / v));
}

void kytkeKulut(frmOstotilaus& w) {
    w.grdRahti.AfterColUpdate = [&w](int c) {
        EuroBasYht2::suojattu(5091, w.Name(), QStringLiteral("grdRahti_AfterColUpdate"),
                              [&] { rahtiSolu(w, c); });
    };
    w.txtValuuttakurssi.Change = [&w] {
        EuroBasYht2::suojattu(8309, w.Name(), QStringLiteral("txtValuuttakurssi_Change"), [&] {
            if (!gEurokurssiKirjoittaa) {
                gValuuttakurssiKirjoittaa = true;
                try {
                    w.txtEurokurssi.setText(kurssinKaanteinen(w.txtValuuttakurssi.Text(), false));
                } catch (...) {
                    gValuuttakurssiKirjoittaa = false;
                    throw;
                }
                gValuuttakurssiKirjoittaa = false;
            }
            Syotto::LaskeRahtiProsenttienPerusteella();
        });
    };
    w.txtEurokurssi.Change = [&w] {
        if (gValuuttakurssiKirjoittaa) return;
        gEurokurssiKirjoittaa = true;
        w.txtValuuttakurssi.setText(kurssinKaanteinen(w.txtEurokurssi.Text(), true));
        gEurokurssiKirjoittaa = false;
    };
    w.cmdHinnoitaRiveittain.setCaption(QStringLiteral("Hinnoita riveittäin"));
    w.cmdHinnoitaRiveittain.Click = [&w] {
        EuroBasYht2::suojattu(5089, w.Name(), QStringLiteral("cmdHinnoitaRiveittain_Click"),
                              [&] { hinnoitaRiveittain(w); });
    };
    w.cmdHinnoitaRiveittain.setEnabled(true);
}

} // namespace Tilaussyotto
