#include "family/reports/helpers/Rivikoodattu.h"

#include "family/reports/helpers/Merkistot.h"
#include "output/RsPaperille.h"
#include "platform/print/Printer.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Tulostuspalvelut.h"

#include <QFile>
#include <QRegularExpression>

namespace EuroBasTuko {

namespace {

// Row and column factor of the block codes "1" to "6".
struct Lohko {
    QChar koodi;
    int rivi;
    int sarake;
};
constexpr Lohko kLohkot[] = {{u'1', 1, 8}, {u'2', 9, 8}, {u'3', 20, 0}, {u'4', 51, 0}, {u'5', 1, 47}, {u'6', 57, 6}};

// A form row is 10/24 cm high (six lines to the inch).
constexpr double kRivinKorkeus = 10.0 / 24.0;

// The file as lines of characters, each standing for its byte (an OEM text).
QStringList oemRivit(const QString& polku) {
    QFile f(polku);
    if (!f.open(QIODevice::ReadOnly)) korvio::raise(korvio::err::FileNotFound, polku);
    QByteArray sisalto = f.readAll();
    QStringList rivit;
    for (QByteArray rivi : sisalto.split('\n')) {
        if (rivi.endsWith('\r')) rivi.chop(1);
        rivit << rt::decode(rivi, rt::CodePage::Windows1252);
    }
    // A final line end closes the last line; it does not open another.
    if (!rivit.isEmpty() && rivit.last().isEmpty() && sisalto.endsWith('\n')) rivit.removeLast();
    return rivit;
}

void asetaFontti(print::Printer& p, QChar koodi) {
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontItalic(false);
    p.setFontSize(koodi == u'1' || koodi == u'8' ? 9 : 10);
    p.setFontBold(koodi == u'8');
}

// Whether a line of the current font at the current position would run past the bottom of
// the sheet, where the printer begins the next sheet by itself.
bool eiMahdu(const print::Printer& p) {
    return p.CurrentY() > 0 && p.CurrentY() + p.TextHeight(QStringLiteral("M")) > p.ScaleHeight();
}

} // namespace

void se_TulostaRivikoodattuTiedosto(const QString& polku, int tila) {
    if (!EuroBasYht2::fe_AloitaTulostus()) return;
    const QStringList rivit = oemRivit(polku);
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    // Mode 2 prints at most three sheets, counting those the printer begins by itself when
    // the lines run past a sheet's bottom: on the third sheet a line that would not fit ends
    // the printout, as the page mark of a fourth sheet does.
    const auto taynna = [&] { return tila == 2 && p.Page() >= 3 && eiMahdu(p); };
    int rivi = 0;
    int sarake = 0;
    int edellinen = 0;
    // A page mark before anything is placed begins no sheet (so no empty first sheet). The
    // test is on a data line having come, not on the row in force before the latest one,
    // which is still 0 after a sheet's first line and would join that sheet to the next.
    bool sijoitettu = false;
    bool loppu = false;
    for (const QString& r : rivit) {
        if (r.startsWith(QLatin1String("EPLK"))) {
            if (!sijoitettu) continue;
            if (tila == 2 && p.Page() >= 3) break;
            p.NewPage();
            EuroBasYht2::se_TulostaPvmJaYtunnus();
            continue;
        }
        if (r.startsWith(QLatin1Char('E'))) continue;

        edellinen = rivi;
        sijoitettu = true;
        const QChar koodi = r.isEmpty() ? QChar() : r.at(0);
        const QChar fontti = r.size() < 2 ? QChar() : r.at(1);
        bool lohko = false;
        for (const Lohko& l : kLohkot) {
            if (l.koodi != koodi) continue;
            rivi = l.rivi;
            sarake = l.sarake;
            lohko = true;
        }
        if (!lohko) {
            const int syotto = koodi == u'0' ? 2 : koodi == u'-' ? 3 : koodi == u'+' ? 0 : 1;
            for (int i = 0; i < syotto && !loppu; ++i) {
                loppu = taynna();
                if (!loppu) p.Print();
            }
        }
        if (loppu) break;
        if (rivi != edellinen) p.setCurrentY(kRivinKorkeus * rivi);
        asetaFontti(p, fontti);
        p.setCurrentX(sarake * p.TextWidth(QStringLiteral("M")) + 0.6);
        // A carriage return inside the text goes on at the left edge of the next printer
        // line, as the printer's own line breaks do; each part is checked on its own line.
        static const QRegularExpression rivinvaihto(QStringLiteral("\r\n|\r|\n"));
        const QStringList osat = EuroBasYhteinen::fe_OemToChar(r).mid(2).split(rivinvaihto);
        for (qsizetype i = 0; i < osat.size() && !loppu; ++i) {
            if (i > 0) {
                p.setCurrentX(0);
                p.setCurrentY(p.CurrentY() + p.TextHeight(QStringLiteral("M")));
            }
            loppu = taynna();
            if (!loppu) p.Print(osat[i], print::End::Continue);
        }
        if (loppu) break;
    }
    p.EndDoc();
}

} // namespace EuroBasTuko
