/*
 * Writes the totals of the purchase document as an aligned text block into a file the caller has
 * already opened, and unloads the sales, product and customer windows. The amounts are read from
 * the shared table gOsSummat as they stand, so the totals must be computed before the block is
 * written. The purchase window reaches the writer through a hook that asenna fills. Both routines
 * catch their own failures, restore the mouse pointer and report, so no exception tells the caller
 * that something went wrong.
 */
#include "family/reports/invoicing/Tilausikkunajasenet.h"

#include "family/reports/helpers/Tekstit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Pyoristys.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"
#include "printing/Valuuttatulostus.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmTuote.h"

#include <cmath>

namespace Tilausikkunajasenet {
namespace {

// A label set in the basic data wins; an empty one falls back to the built-in text.
QString summarivinOtsikko(const char* avain, const char* oletus) {
    const QString arvo = LsPerustiedot::Perustieto_ex(QString::fromUtf8(avain));
    return arvo.isEmpty() ? QString::fromUtf8(oletus) : arvo;
}

QString summanTeksti(const QVariant& arvo) {
    return arvo.isValid() ? arvo.toString() : QString();
}

} // namespace

void TulostaLoppusummatTxt(frmOstotilaus& w, int tiedosto) {
    (void)w;
    try {
        rt::Print(tiedosto);
        rt::Print(tiedosto);
        const Tilausikkunat::Otsikkotaulu& summat = Tilausikkunat::gOsSummat;
        // A discount amount of zero in row 2 drops the discount lines, whatever percent row 1
        // holds.
        const bool alennus = LsGlobaalit::yleisVal(summanTeksti(summat(2, 1))) != 0;
        // A print in the other currency leaves the euro company's rounding out.
        const bool pyoristys = LsGlobaalit::yleisVal(summanTeksti(summat(4, 1))) != 0 &&
                               !(Globaalit::gRahayksikko == QLatin1String("EURO") &&
                                 Valuuttatulostus::vastarahassa(true));

        QString maarat[6];
        int maaranLeveys = 0;
        // All six amounts are measured, also those whose lines are left out, so the column can be
        // wider than the printed amounts need.
        for (int i = 0; i < 6; ++i) {
            maarat[i] = rt::Format(EuroBasYht2::fe_yleisval(summanTeksti(summat(i, 1))),
                                   QStringLiteral("### ### ### ##0.00"));
            maaranLeveys = std::max<int>(maaranLeveys, int(maarat[i].size()));
        }
        // Index 1 stays empty because row 1 is the discount percent, which is joined to the
        // discount label and has no line of its own.
        QString otsikot[6];
        otsikot[0] = summarivinOtsikko("VÄLISUMMATEKSTI", "Tuoterivit yht.");
        otsikot[2] = summarivinOtsikko("ALENNUSTEKSTI", "Alennus");
        otsikot[3] = summarivinOtsikko("ALENNETTUTEKSTI", "Alennettu hinta");
        otsikot[4] = summarivinOtsikko("PYÖRISTYSTEKSTI", "Pyöristys");
        otsikot[5] = summarivinOtsikko("LOPPUSUMMATEKSTI", "Loppusumma");
        int otsikonLeveys = 0;
        for (int i : {0, 2, 3, 4, 5})
            otsikonLeveys = std::max<int>(otsikonLeveys, int(otsikot[i].size()));

        const auto rivi = [&](const QString& otsikko, int i) {
            rt::Print(tiedosto, EuroBasYht2::va(otsikko, otsikonLeveys) + QStringLiteral("   ") +
                                    EuroBasYhteinen::oit(maarat[i], maaranLeveys));
        };
        // With neither discount nor rounding the row total is left out, and the block is just the
        // final total and its underline.
        if (alennus || pyoristys) rivi(otsikot[0], 0);
        if (alennus) {
            // The percent is told when the document's discount is a whole one.
            const double kokonaiset = std::floor(Tilausikkunat::gAlennusPros);
            // With gAlennusPros 10 and 10 in the table, the label becomes "Alennus 10%". With 7.5
            // in both, the floor is 7, the two differ and no percent is printed.
            const double prosentti = LsGlobaalit::yleisVal(summanTeksti(summat(1, 1)));
            rivi(otsikot[2] + QLatin1Char(' ') +
                     (prosentti == kokonaiset ? QString::number(qint64(kokonaiset)) + QLatin1Char('%') : QString()),
                 2);
        }
        // The discounted total is an intermediate step, shown only when a rounding line follows
        // it.
        if (alennus && pyoristys) rivi(otsikot[3], 3);
        if (pyoristys) rivi(otsikot[4], 4);
        rivi(otsikot[5], 5);
        // The blanks cover the label column and its gap, so the "=" signs run exactly under the
        // amounts.
        rt::Print(tiedosto, QString(otsikonLeveys, QLatin1Char(' ')) + QStringLiteral("   ") +
                                QString(maaranLeveys, QLatin1Char('=')));
    } catch (...) {
        // The caller's file goes with the failure: one opened for Output keeps its old content.
        rt::Abandon(tiedosto);
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5026, QStringLiteral("frmOstotilaus"), QStringLiteral("TulostaLoppusummatTxt"));
    }
}

// Until this has run, the purchase window's loppusummatTxt does not lead to the routine above.
void asenna() {
    frmOstotilaus::laskutusrutiinit().loppusummatTxt = [](frmOstotilaus& w, int tiedosto) {
        TulostaLoppusummatTxt(w, tiedosto);
    };
}

} // namespace Tilausikkunajasenet

namespace LsTiedosto {

void LsPoistaLapsiIkkunat() {
    try {
        // A window that is not loaded is skipped. The three share one try block, so a failure in
        // one unload leaves the windows after it open.
        if (auto* w = forms::loadedInstance<frmMyyntitilaus>()) w->Unload();
        if (auto* t = forms::loadedInstance<frmTuote>()) t->Unload();
        if (auto* a = forms::loadedInstance<frmAsiakas>()) a->Unload();
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5007, QStringLiteral("LsTiedosto"), QStringLiteral("LsPoistaLapsiIkkunat"));
    }
}

} // namespace LsTiedosto
