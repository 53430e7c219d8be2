// Arrival to stock of the purchase window: the arrived quantities settled, the rest stored
// as a back order, the order rewritten as arrived and its rows posted into stock at their
// real net unit price, all in one transaction.
#include "orders/windows/Toimitus.h"
#include "orders/windows/ToimitusSisainen.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/calc/Tallennusapu.h"
#include "orders/calc/Varastokirjaus.h"
#include "orders/windows/Muutosvahti.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/TallennusSisainen.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Strings.h"

#include <QDate>

#include <utility>

using Globaalit::gdbkvx;
using namespace LsGlobaalit;

namespace Toimitus {

using namespace sisainen;

namespace {

const QString kOs = QStringLiteral("frmOstotilaus");

Puoli ostopuoli(frmOstotilaus& w) {
    return {true,
            QStringLiteral("Ostotilausrivit"),
            QStringLiteral("Ostotilausotsikot"),
            QStringLiteral("ostotilaus"),
            kOs,
            QStringLiteral("brutto valuutassa"),
            &Tilausikkunat::gOsOts1,
            &Tilausikkunat::gOsSummat,
            &w.datTuoterivit,
            rt::RTrim(w.txtTavToimNo.Text())};
}

// The order rewritten as arrived, inside the run's transaction: the stored copy replaced
// by the arrived rows, each priced with its share of discount and costs at the document's
// rate, and posted into stock.
// Returns the change mark of the arrived order's header.
QString muutaSaapuneeksi(frmOstotilaus& w, const Puoli& p, db::Database& kanta, const Rivit& saapuneet,
                         const QString& alkuperainen, const Alennusjako& alennus) {
    const QString tilauspaiva = poistaTallennettu(p, kanta);

    // Only the rows that arrived stay; ordered and arrived quantities as stored, set as
    // each row is written.
    Rivit rivit;
    rivit.kentat = saapuneet.kentat;
    for (int i = 0; i < saapuneet.rivit.size(); ++i)
        if (saapuneet.luku(i, QStringLiteral("Toimitettu kpl")) != 0) rivit.rivit << saapuneet.rivit[i];
    const int cTila = rivit.sarake(QStringLiteral("Tila")), cTilattu = rivit.sarake(QStringLiteral("Tilattu kpl")),
              cMaara = rivit.sarake(QStringLiteral("Määrä")),
              cToimitettu = rivit.sarake(QStringLiteral("Toimitettu kpl"));
    // Each row's costs follow its own amounts at the document's rate, so they are computed
    // with the row: the totals that follow find every row holding them already.
    rivit = kirjoitaJaLaskeTyorivit(p, rivit, nullptr, true, [&](int, std::vector<QVariant>& rivi) {
        rivi[size_t(cTila)] = QStringLiteral("saapunut ostotilaus");
        rivi[size_t(cTilattu)] = rivi[size_t(cMaara)];
        rivi[size_t(cMaara)] = rivi[size_t(cToimitettu)];
    });
    alennus.loppuosalle();
    Syotto::LaskeSummatOsTi();
    alennus.loppuosanEurot(Tilausikkunat::gRahti,
                           EuroBasYht2::fe_yleisval(Tallennusapu::teksti(Tilausikkunat::gOsSummat(5, 1))));
    (*p.ots)(0, 1) = alkuperainen;

    {
        bool kulut = false;
        for (int i = 0; i < rivit.rivit.size() && !kulut; ++i)
            kulut = rivit.luku(i, QStringLiteral("RahtiEur")) != 0 ||
                    rivit.luku(i, QStringLiteral("TulliEur")) != 0 ||
                    rivit.luku(i, QStringLiteral("MuutKulutEur")) != 0;
        // The discount and the costs reach each row's price by its share.
        const Rivienkoko koko = rivienKoko(rivit, p.bruttoSarake);
        const Varastokirjaus::Hintaperusteet perusteet =
            Varastokirjaus::hintaperusteetIkkunasta(kulut, koko.koko, koko.sekaTaiNolla);
        // The posting takes the rows as stored, its numbers read as it reads stored ones.
        QVector<Varastokirjaus::Saapuva> saapuvat;
        saapuvat.reserve(rivit.rivit.size());
        for (int i = 0; i < rivit.rivit.size(); ++i)
            saapuvat << Varastokirjaus::saapuva(perusteet,
                                                [&](const QString& nimi) { return std::as_const(rivit).arvo(i, nimi); });
        Ostotilaus::KirjaaSaapuneetVarastoon(saapuvat);

        const QDateTime nyt(QDate::currentDate(), QTime(0, 0));
        db::Recordset kohde =
            kanta.OpenRecordset(QStringLiteral("Ostotilausrivit"), db::dbOpenDynaset, db::dbAppendOnly);
        const QVariant alku[5] = {Myyntitilaus::gIstunto, gAvattuTunniste, alkuperainen, tilauspaiva,
                                  p.puolue};
        for (int i = 0; i < rivit.rivit.size(); ++i) {
            const double r = Varastokirjaus::yksikkohinta(perusteet, rivit.luku(i, QStringLiteral("Määrä")),
                                                          rivit.luku(i, QStringLiteral("alv % valuutassa")),
                                                          rivit.luku(i, QStringLiteral("YhteensäEur")),
                                                          rivit.luku(i, QStringLiteral("netto valuutassa")),
                                                          rivit.luku(i, p.bruttoSarake));
            lisaaTallennettuRivi(kohde, alku, rivit, i);
            kohde[QStringLiteral("todellinen netto-a-hinta")] = r;
            kohde[QStringLiteral("Toimitettu pvm")] = nyt;
            kohde[QStringLiteral("Järjestys")] = QString::number(i + 1);
            kohde.Update();
        }
        kohde.Close();
    }
    return Tallennus::sisainen::ostootsikko(w, gAvattuTunniste, QStringLiteral("saapunut ostotilaus"));
}

} // namespace

bool OnkoMerkittySaapuneetMaarat(frmOstotilaus& w) {
    (void)w;
    return EuroBasYht2::suojattu(1005, kOs, QStringLiteral("OnkoMerkittySaapuneetMaarat"),
                                 [] { return !tyhjiaMaaria(lueTyorivit(true)); });
}

void KirjaaTavaraSaapuneeksiVarastoon(frmOstotilaus& w) {
    if (gSaapuneeksiPainettu++ != 0) return;
    try {
        if (Tallennus::koukut().varmistaGriditiedotOsTi) Tallennus::koukut().varmistaGriditiedotOsTi(w);
        Rivit rivit = lueTyorivit(true);
        const Rivit alku = rivit;
        if (!maaratKunnossa(true, rivit, gSaapuneeksiPainettu)) return;
        forms::setMousePointer(forms::vbHourglass);
        const Puoli p = ostopuoli(w);
        Ikkunatila tila(p,
                        {&w.pnlMaaraYht, &w.pnlYhtMkYht, &w.pnlAleMkYht, &w.pnlNtoMkYht, &w.pnlAlvMkYht,
                         &w.pnlLoppusumma},
                        alku);
        // The run writes the working rows itself (the back order's rests, then the arrived
        // rows) before anything reads them.
        QString merkki;
        Alennusjako alennus(p, rivit);
        const bool ok = ajaKokonaan(
            p, tila, {1006, QStringLiteral("MuutaOstotilausSaapuneeksi")},
            {1004, QStringLiteral("KirjaaTavaraSaapuneeksiVarastoon")}, [&](db::Database& kanta) {
                QString alkuperainen;
                vaihe(1007, kOs, QStringLiteral("TallennaJalkitoimitus"), [&] {
                    tallennaJalkitoimitus(
                        p, kanta, rivit, alkuperainen, alennus, [&w](const QString& tunniste) {
                            Tallennus::sisainen::ostootsikko(w, tunniste, QStringLiteral("ostotilaus"));
                        });
                });
                vaihe(1006, kOs, QStringLiteral("MuutaOstotilausSaapuneeksi"),
                      [&] { merkki = muutaSaapuneeksi(w, p, kanta, rivit, alkuperainen, alennus); });
            });
        w.grdOsOts1.Refresh();
        w.grdSummat.Refresh();
        w.grdRahti.Refresh();
        if (!ok) {
            gSaapuneeksiPainettu = 0;
            return;
        }
        gTallennettuAuki = true;
        gMuutoksiaTallentamatta = false;
        Muutosvahti::muista(QStringLiteral("Ostotilausotsikot"), gAvattuTunniste,
                            QStringLiteral("saapunut ostotilaus"), merkki);
        w.cmdKirjaaSaapuneeksi.setVisible(false);
        Tilausikkunat::gAsetetaanSaapunut = true;
        w.optSaapunutOstotilaus.setValue(true);
        Tilausikkunat::gAsetetaanSaapunut = false;
        rivitKayttoon(w, w.grdTuoterivit);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        gSaapuneeksiPainettu = 0;
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(1004, kOs, QStringLiteral("KirjaaTavaraSaapuneeksiVarastoon"));
    }
}

void kytke(frmOstotilaus& w) {
    w.cmdKirjaaSaapuneeksi.Click = [&w] { KirjaaTavaraSaapuneeksiVarastoon(w); };
}

} // namespace Toimitus
