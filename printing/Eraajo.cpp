// Batch printing of both order windows.
#include "printing/Eraajo.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Avaaminen.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/print/PdfBackend.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tulostusajo.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/frmEraAjoRajaus.h"
#include "shell/Kaynnistys.h"
#include "shell/frmPerustiedot.h"

#include <type_traits>

namespace Eraajo {

namespace {

QString teksti(const QVariant& v) {
    return rt::IsNull(v) ? QString() : rt::CStr(v);
}

// Batch mode from the first document to the end of the run, whatever ends it.
struct Eratila {
    ~Eratila() {
        EuroBasYht2::gTulostinValittu = false;
        LsGlobaalit::gEraajoTulostus = false;
        Aloitus::gSilmukassa = false;
        for (db::Recordset* rs : {&LsGlobaalit::gSilmukkaOtsikot, &LsGlobaalit::gSilmukkaRivit}) {
            try {
                if (!rs->isNothing()) rs->Close();
            } catch (...) {
            }
            *rs = db::Recordset();
        }
        forms::setMousePointer(forms::vbDefault);
    }
};

template <class W> void eraajo(W& w) {
    constexpr bool osto = std::is_same_v<W, frmOstotilaus>;
    frmEraAjoRajaus& d = forms::instance<frmEraAjoRajaus>();
    d.setCaption(osto ? QStringLiteral("Tulostetaan ostotilauksia eräajona")
                      : QStringLiteral("Tulostetaan myyntitilauksia eräajona"));
    d.Label11.setCaption(QStringLiteral("alkaen tilausnumerosta"));
    d.Label12.setCaption(QStringLiteral("päättyen tilausnumeroon"));
    // Closing the dialog by its title bar chooses nothing either.
    Perusasetukset::gPeruttu = true;
    d.Show(forms::vbModal);
    if (Perusasetukset::gPeruttu) return;
    try {
        Eratila tila;
        // The settings, column and layout files are read once for the whole batch (a write
        // through the runtime drops what was read), and each document's PDF file is drawn
        // by a worker while the next document is laid out.
        rt::FileReadScope lukukerta;
        print::PdfInBackground taustalla;
        Aloitus::gSilmukassa = true;
        const QString otsikot =
            osto ? QStringLiteral("Ostotilausotsikot") : QStringLiteral("Myyntitilausotsikot");
        const QString rivit = osto ? QStringLiteral("Ostotilausrivit") : QStringLiteral("Myyntitilausrivit");
        const QStringList tunnisteet = rajatutTunnisteet(
            osto, d.optRajausNumerolla.Value(), d.txtEkaLsno.Text(), d.txtVikaLsno.Text(), d.txtSQL.Text());
        db::Database kanta = db::OpenDatabase(gdbkvx, false, true);
        LsGlobaalit::gSilmukkaOtsikot = kanta.OpenRecordset(otsikot, db::dbOpenSnapshot);
        // Only the rows of the batch's documents are read, however many the company has.
        QStringList avaimet;
        avaimet.reserve(tunnisteet.size());
        for (const QString& t : tunnisteet)
            avaimet << db::sql::quote(t);
        LsGlobaalit::gSilmukkaRivit = kanta.OpenRecordset(
            QStringLiteral("SELECT * FROM ") + rivit + QStringLiteral(" WHERE Tunniste IN (") +
                (avaimet.isEmpty() ? QStringLiteral("NULL") : avaimet.join(QLatin1Char(','))) +
                QStringLiteral(") ORDER BY Val(Tunniste), Val('' & [Järjestys])"),
            db::dbOpenSnapshot);
        LsGlobaalit::gEraajoTulostus = true;
        for (const QString& tunniste : tunnisteet) {
            if constexpr (osto)
                LsTiedosto::PohjaksiVanhaOstotilaus(tunniste, false, true);
            else
                LsTiedosto::PohjaksiVanhaMyyntitilaus(tunniste, false, true);
            Tulostusajo::Tulos tulos;
            if constexpr (osto)
                tulos = Tulostusajo::TulostaOstotilaus(w, true);
            else
                tulos = Tulostusajo::TulostaMyyntitilaus(w, true);
            // The printer question cancelled (or no printer): the batch ends here.
            if (tulos == Tulostusajo::Tulos::TulostinPeruttu) break;
            EuroBasYht2::gTulostinValittu = true;
        }
        // Every file written before the batch counts as done; a file that could not be
        // written ends it with the batch's report.
        taustalla.finish();
    } catch (...) {
        if constexpr (osto)
            EuroBasYht2::se_Pulma(4055, QStringLiteral("frmOstotilaus"),
                                  QStringLiteral("mnuTulostaEraAjona_Click"));
        else
            EuroBasYht2::se_Pulma(4054, QStringLiteral("frmMyyntitilaus"),
                                  QStringLiteral("mnuTiedostoTulostaEraAjona_Click"));
    }
}

} // namespace

QStringList rajatutTunnisteet(bool osto, bool numerolla, const QString& eka, const QString& vika,
                              const QString& ehto) {
    const QString taulu = osto ? QStringLiteral("Ostotilausotsikot") : QStringLiteral("Myyntitilausotsikot");
    db::Database kanta = db::OpenDatabase(gdbkvx, false, true);
    QStringList tunnisteet;
    if (numerolla) {
        // The bounds never go into SQL: each stored number is read by its numeric value.
        const double alku = rt::Round(EuroBasYht2::fe_yleisval(eka));
        const double loppu = EuroBasYht2::fe_yleisval(vika);
        db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT [Tunniste], [Tilausnumero] FROM [") +
                                                   taulu + QLatin1Char(']'),
                                               db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const double numero = rt::Val(teksti(rs.Fields(1).Value()));
            if (numero >= alku && numero <= loppu) tunnisteet << teksti(rs.Fields(0).Value());
        }
    } else {
        db::Recordset rs = kanta.openUserQuery(QStringLiteral("SELECT [Tunniste] FROM [") + taulu +
                                               QStringLiteral("] WHERE ") + ehto);
        for (; !rs.Eof(); rs.MoveNext())
            tunnisteet << teksti(rs.Fields(0).Value());
    }
    return tunnisteet;
}

void TulostaEraajona(frmMyyntitilaus& w) {
    eraajo(w);
}

void TulostaEraajona(frmOstotilaus& w) {
    eraajo(w);
}

void kytke(frmMyyntitilaus& w) {
    w.mnuTulostaEraajona.setEnabled(true);
    w.mnuTulostaEraajona.Click = [&w] { eraajo(w); };
}

void kytke(frmOstotilaus& w) {
    w.mnuTulostaEraAjona.setEnabled(true);
    w.mnuTulostaEraAjona.Click = [&w] { eraajo(w); };
}

} // namespace Eraajo
