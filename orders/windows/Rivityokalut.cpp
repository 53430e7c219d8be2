#include "orders/windows/Rivityokalut.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Avaaminen.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/TilaussyottoSisainen.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "output/RsLeikepoyta.h"
#include "shell/Aloitus.h"
#include "shell/Roolit.h"

namespace Rivityokalut {

namespace {

using Tilausikkunat::Tulorivi;

// What differs between the two windows' row tools.
struct Puoli {
    bool osto = false;
    forms::TDBGrid* grid = nullptr;
    forms::DataControl* dat = nullptr;
    Tilaussyotto::Rivitila* tila = nullptr;
    QString ikkuna;
};

int riveja(forms::DataControl& dat) {
    db::Recordset rs = dat.Recordset().Clone();
    if (rs.Bof() && rs.Eof()) return 0;
    rs.MoveLast();
    return rs.RecordCount();
}

// The totals, the VAT and the sum panels from the rows as they now stand.
void summat(const Puoli& p) {
    if (Aloitus::gSilmukassa) return;
    if (p.osto)
        Syotto::LaskeSummatOsTi();
    else
        Syotto::LaskeSummat();
}

// The grid reads the rows again after they were changed behind its back.
void paivitaGridi(const Puoli& p) {
    forms::DataControl::recordsetChanged(p.dat->Recordset());
    p.grid->Refresh();
}

// A text put into a cell of the grid's current row and taken by the column-update routine,
// exactly as if the user had typed it.
void syota(const Puoli& p, int sarake, const QString& teksti) {
    p.tila->SiirrySeuraavaan = false;
    p.grid->Columns(sarake).setText(teksti);
    p.grid->AfterColUpdate(sarake);
}

// A quantity as the user types it, with the decimal comma.
QString maaraTekstina(double maara) {
    return QString::number(maara, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

void lisaaRivit(const Puoli& p, const QVector<Tulorivi>& rivit) {
    const bool nykyiselle = Tilausikkunat::gVarastotilanneRivilta;
    Tilausikkunat::gVarastotilanneRivilta = false;
    EuroBasYht2::suojattu(p.osto ? 5701 : 5704, p.ikkuna, QStringLiteral("lisaaTuoterivit"), [&] {
        bool ensimmainen = true;
        for (const Tulorivi& r : rivit) {
            // The first row fills the row the stock window was opened from, the others
            // go to the new-row line.
            if (!(ensimmainen && nykyiselle && !p.grid->isOnAddNewRow() && riveja(*p.dat) > 0))
                p.grid->setCurrentRow(riveja(*p.dat));
            ensimmainen = false;
            if (r.tuotenumero.trimmed().isEmpty()) {
                syota(p, 2, r.nimike);
                continue;
            }
            syota(p, 0, r.tuotenumero.trimmed());
            if (r.maara) syota(p, 3, maaraTekstina(*r.maara));
        }
        if (!rivit.isEmpty()) Tilaussyotto::sisainen::merkitseMuutos();
    });
}

void lisaaEteen(const Puoli& p) {
    EuroBasYht2::suojattu(5121, p.ikkuna, QStringLiteral("mnuMuokkaaLisaaEteenTuoterivi_Click"), [&] {
        if (riveja(*p.dat) == 0) return;
        if (p.osto)
            LsTiedosto::LisaaEteenTuoteriviOsTi();
        else
            LsTiedosto::LisaaEteenTuoterivi();
        Tilaussyotto::sisainen::merkitseMuutos();
    });
}

// Deletes the current row without a question; the cursor goes to the next row, or to the
// new last one when the last was deleted. The totals follow at once.
void poistaRivi(const Puoli& p) {
    try {
        if (riveja(*p.dat) == 0) return;
        db::Recordset rs = p.dat->Recordset();
        if (p.grid->isOnAddNewRow() || rs.Bof() || rs.Eof()) {
            forms::MsgBox(QStringLiteral("Siirry ensin sille riville, jonka haluat poistaa. Valitse sitten "
                                         "uudelleen Muokkaa|Poista tuoterivi"));
            return;
        }
        rs.Delete();
        if (riveja(*p.dat) > 0) {
            rs.MoveNext();
            if (rs.Eof()) rs.MoveLast();
        }
        paivitaGridi(p);
        summat(p);
        Tilaussyotto::sisainen::merkitseMuutos();
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5122, p.ikkuna, QStringLiteral("mnuMuokkaaPoistaTuoterivi_Click"));
    }
}

// Deletes, after a question, every row whose unit price is 0; a row with no price at all
// is kept. One transaction on the working rows; the totals follow at once.
void poistaNollahintaiset(const Puoli& p) {
    try {
        if (forms::MsgBox(
                QStringLiteral("Poistan tästä tilauksesta kaikki tuoterivit, joissa a-hinta on nolla "
                               "(esim. reseptituotteen osat)"),
                forms::vbYesNo + forms::vbDefaultButton2,
                QStringLiteral("Poistetaan nollarivit")) != forms::vbYes)
            return;
        db::Database kanta = db::OpenDatabase(p.dat->DatabaseName());
        db::Recordset rs = p.dat->Recordset();
        kanta.BeginTrans();
        try {
            int poistettu = 0;
            if (!(rs.Bof() && rs.Eof())) {
                rs.FindFirst(QStringLiteral("[a-hinta] = 0"));
                while (!rs.NoMatch()) {
                    rs.Delete();
                    ++poistettu;
                    rs.FindNext(QStringLiteral("[a-hinta] = 0"));
                }
            }
            kanta.CommitTrans();
            if (poistettu == 0) return;
        } catch (...) {
            kanta.Rollback();
            throw;
        }
        if (riveja(*p.dat) > 0) rs.MoveFirst();
        paivitaGridi(p);
        summat(p);
        Tilaussyotto::sisainen::merkitseMuutos();
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7306, QStringLiteral("frmMyyntitilaus"),
                              QStringLiteral("mnuPoistaNollahintaisetRivit"));
    }
}

// The fields whose values the role of this run may not see in the row grid (the seller's
// average cost, the warehouse worker's prices): a field hidden by its own name or by the
// caption of its column.
QVector<int> roolinPiilottamat(const Puoli& p, db::Recordset& rs) {
    const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
    QVector<int> piilossa;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString kentta = rs.Fields(i).Name();
        bool piiloon = Aloitus::piilotetaankoSarake(rooli, kentta);
        for (int c = 0; !piiloon && c < p.grid->ColumnCount(); ++c) {
            const forms::GridColumn& sarake = p.grid->Columns(c);
            piiloon = sarake.DataField().compare(kentta, Qt::CaseInsensitive) == 0 &&
                      Aloitus::piilotetaankoSarake(rooli, sarake.Caption());
        }
        if (piiloon) piilossa << i;
    }
    return piilossa;
}

// The rows to the clipboard without what the role hides in the grid; the hidden cells stay
// empty so that the copy pastes back field by field.
void kopioi(const Puoli& p) {
    db::Recordset rs = p.dat->Recordset().Clone();
    EuroBasYht2::RsTabTapa tapa;
    tapa.tyhjina = roolinPiilottamat(p, rs);
    EuroBasYht2::se_RsLeikepoydalle(rs, tapa);
}

// Rows pasted from the clipboard (whole rows, or names only into Nimike), each then taken
// through the column-update routine of the quantity as if the quantity had been typed.
void liita(const Puoli& p, bool nimikkeeseen) {
    const int ennen = riveja(*p.dat);
    db::Recordset rs = p.dat->Recordset();
    if (nimikkeeseen)
        EuroBasYht2::se_RsLeikepoydaltaNimikkeeseen(rs);
    else
        EuroBasYht2::se_RsLeikepoydalta(rs);
    const int jalkeen = riveja(*p.dat);
    if (jalkeen == ennen) return;
    paivitaGridi(p);
    EuroBasYht2::suojattu(p.osto ? 5701 : 5704, p.ikkuna, QStringLiteral("liitaTuoterivit"), [&] {
        for (int i = ennen; i < jalkeen; ++i) {
            p.grid->setCurrentRow(i);
            syota(p, 3, p.grid->Columns(3).Text());
        }
        p.grid->setCurrentRow(0);
    });
    summat(p);
    Tilaussyotto::sisainen::merkitseMuutos();
}

template <class W> Puoli puoli(W& w, bool osto) {
    Puoli p;
    p.osto = osto;
    p.grid = &w.grdTuoterivit;
    p.dat = &w.datTuoterivit;
    p.tila = &w.rivitila;
    p.ikkuna = w.Name();
    return p;
}

template <class W> void kytkeYhteiset(W& w, const Puoli& p) {
    w.mnuMuokkaaLisaaEteenTuoterivi.Click = [p] { lisaaEteen(p); };
    w.mnuMuokkaaPoistaTuoterivi.Click = [p] { poistaRivi(p); };
    w.mnuTuoterivitLeikepoydalle.Click = [p] { kopioi(p); };
    w.mnuMuokkaaLiita.Click = [p] { liita(p, false); };
    w.mnuMuokkaaLiitaNimikkeeseen.Click = [p] { liita(p, true); };
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &w.mnuMuokkaaLisaaEteenTuoterivi, &w.mnuMuokkaaPoistaTuoterivi, &w.mnuTuoterivitLeikepoydalle,
             &w.mnuMuokkaaLiita, &w.mnuMuokkaaLiitaNimikkeeseen})
        c->setEnabled(true);
    w.liitos.lisaaTuoterivit = [p](const QVector<Tulorivi>& rivit) { lisaaRivit(p, rivit); };
}

// "Pohjaksi myyntitilauksen rivit...": the sales orders listed in the chosen order; the
// picker adds the rows of the one taken.
void pohjaksiMyyntitilauksenRivit() {
    EuroBasYht2::suojattu(9216, QStringLiteral("frmOstotilaus"), QStringLiteral("mnuPohjaksiMyTiRivit_Click"),
                          [] {
                              forms::setMousePointer(forms::vbHourglass);
                              Asiakirjalistat::gAvattavaTila = QStringLiteral("myyntitilaus");
                              Asiakirjalistat::gAvattavatMyTi =
                                  Asiakirjalistat::listanKysely(Asiakirjalistat::myyntilistanKysely(
                                      Asiakirjalistat::gAvattavaTila, Asiakirjalistat::listaNumeronMukaan()));
                              forms::setMousePointer(forms::vbDefault);
                              const db::Recordset& rs = Asiakirjalistat::gAvattavatMyTi;
                              if (rs.Bof() && rs.Eof()) {
                                  forms::MsgBox(QStringLiteral("Ei myyntitilauksia"), forms::vbExclamation);
                                  return;
                              }
                              forms::instance<frmPohjaksiMyTiRivit>().Show(forms::vbModal);
                          });
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

void kytke(frmMyyntitilaus& w) {
    const Puoli p = puoli(w, false);
    kytkeYhteiset(w, p);
    w.mnuPoistaNollahintaisetRivit.Click = [p] { poistaNollahintaiset(p); };
    w.mnuJarjestaTuoterivit.Click = [] { forms::instance<frmJarjMyTiRivi>().Show(forms::vbModal); };
    for (forms::Control* c : {&w.mnuPoistaNollahintaisetRivit, &w.mnuJarjestaTuoterivit})
        c->setEnabled(true);
}

void kytke(frmOstotilaus& w) {
    kytkeYhteiset(w, puoli(w, true));
    w.mnuPohjaksiMyTiRivit.Click = [] { pohjaksiMyyntitilauksenRivit(); };
    w.mnuPohjaksiMyTiRivit.setEnabled(true);
}

} // namespace Rivityokalut
