/*
 * Works on the header fields of whichever order window the osto flag names, purchase when true and
 * sales when false. One function compares the shared header table with the mandatory-row settings
 * before a document is saved or printed, the other picks the control that gets focus in a new
 * document. The check reads the table and not the grid, so edits still pending in the grid must be
 * committed through the callback before the rows are looked at.
 */
#include "orders/windows/Otsikkokentat.h"

#include "foundation/EuroBasYht2.h"
#include "orders/windows/Tilausoptiot.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/UnboundGrid.h"
#include "platform/runtime/Strings.h"
#include "registers/Tilausikkunat.h"

namespace Otsikkokentat {

bool pakollisuusSallii(bool osto, const std::function<void()>& varmistaGriditiedot) {
    try {
        // An empty callback is allowed; the table is then checked as it stands.
        if (varmistaGriditiedot) varmistaGriditiedot();
        const Tilausikkunat::Otsikkotaulu& taulu = osto ? Tilausikkunat::gOsOts1 : Tilausikkunat::gMyOts1;
        const int riveja = osto ? 14 : 15;
        for (int i = 0; i < riveja; ++i) {
            if (!Tilausoptiot::otsikkoriviPakollinen(osto, i)) continue;
            // A block not set up yet has no value in any row.
            const QVariant arvo = i < taulu.riveja() && taulu.sarakkeita() > 1 ? taulu(i, 1) : QVariant();
            // With a table of 10 rows, a mandatory row 12 arrives here as an empty QVariant, whose
            // text is empty, so it blocks the save instead of being read past the table's end.
            if (!rt::Trim(arvo.toString()).isEmpty()) continue;
            forms::MsgBox(
                QStringLiteral("Kenttä [") + Tilausoptiot::otsikkorivinOtsikko(osto, i) +
                    (osto ? QStringLiteral("] on pakollinen täytettäväksi. En tallenna/tulosta ostotilausta.")
                          : QStringLiteral(
                                "] on pakollinen täytettäväksi. En tallenna/tulosta myyntitilausta.")),
                forms::vbOKOnly);
            return false;
        }
        return true;
    } catch (const korvio::RuntimeError&) {
        EuroBasYht2::se_Pulma(
            7304, osto ? QStringLiteral("frmOstotilaus") : QStringLiteral("frmMyyntitilaus"),
            osto ? QStringLiteral("PakollisuusSalliiOsTi") : QStringLiteral("PakollisuusSallii"));
        return false;
    }
}

void kursorinAloituskohta(bool osto) {
    forms::UnboundGrid* grid = nullptr;
    forms::TextBox* numero = nullptr;
    if (osto) {
        if (auto* w = Tilausikkunat::ostotilaus()) {
            grid = w->grdTavToim;
            numero = w->txtTavToimNo;
        }
    } else if (auto* w = Tilausikkunat::myyntitilaus()) {
        grid = w->grdLaskOs;
        numero = w->txtAsno;
    }
    if (Tilausoptiot::kursoriNimeen(osto) && grid) {
        grid->setRow(0);
        grid->setCol(1);
        grid->SetFocus();
    } else if (numero) {
        numero->SetFocus();
    }
}

} // namespace Otsikkokentat
