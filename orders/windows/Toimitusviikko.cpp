#include "orders/windows/Toimitusviikko.h"

#include "foundation/EuroBasYht2.h"
#include "orders/windows/Optiodialogit.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"

namespace Toimitusviikko {
namespace {

const QString kModuuli = QStringLiteral("Toimitusviikko");

// The number of a typed text rounded to whole (halves to even); no number reads as 0.
int kokonaisluku(const QString& teksti) {
    return rt::CLng(rt::Round(rt::Val(teksti)));
}

} // namespace

QDate viikonPaiva(int vuosi, int viikko, int paiva) {
    const QDate tammikuu1(vuosi, 1, 1);
    const int w = tammikuu1.dayOfWeek(); // Monday 1 .. Sunday 7
    // Week 1 is the week of the year's first Thursday (ISO 8601).
    QDate maanantai = tammikuu1;
    if (w >= 5)
        maanantai = tammikuu1.addDays(8 - w);
    else if (w >= 2)
        maanantai = tammikuu1.addDays(1 - w);
    return maanantai.addDays(7LL * (viikko - 1) + (paiva - 1));
}

QString kvx_ViikkoPaivaksi(const QString& viikko) {
    try {
        int erotin = -1;
        for (const QChar merkki : {QChar(u'/'), QChar(u'-'), QChar(u':')}) {
            erotin = viikko.indexOf(merkki);
            if (erotin >= 0) break;
        }
        int vuosi = 0;
        int nro = 0;
        if (erotin >= 0) {
            vuosi = kokonaisluku(viikko.left(erotin));
            if (vuosi < 2000) vuosi += 2000;
            nro = kokonaisluku(viikko.mid(erotin + 1));
        } else {
            nro = kokonaisluku(viikko);
            vuosi = rt::Date().year();
            // A week already gone this year is next year's.
            if (nro < EuroBasYht2::fe_Viikkonumero()) ++vuosi;
        }
        const QDate paiva = viikonPaiva(vuosi, nro, kvx_Toimitusviikonpaiva());
        if (!paiva.isValid() || paiva.year() < 100 || paiva.year() > 9999)
            korvio::raise(korvio::err::Overflow);
        return rt::CStr(QVariant(paiva));
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7301, kModuuli, QStringLiteral("kvx_ViikkoPaivaksi"));
        return QString();
    }
}

int kvx_Toimitusviikonpaiva() {
    try {
        frmToimitusViikonpaiva& d = forms::instance<frmToimitusViikonpaiva>();
        for (int i = 0; i <= 6; ++i)
            if (d.optViikonpaiva[i].Value()) return i + 1;
        // A file that chooses no day at all: the design day, rather than the Sunday
        // before the week that counting from 0 would give.
        return 5;
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7302, kModuuli, QStringLiteral("kvx_Toimitusviikonpaiva"));
        return 5;
    }
}

} // namespace Toimitusviikko
