// Invoice entry helpers of the order-window support module for the invoicing program:
// the check digit of a reference number, the cash-discount percent of a payment term, the
// customer's open invoices on the invoice window, the delivery party's memo in the sales
// window, and header grids 3 and 4 of the sales window.
#pragma once
#include "registers/Tilausikkunat.h"

#include <QString>

namespace forms {
class Form;
}

namespace Syotto {

// The header blocks behind the sales window's grids grdOts3 and grdOts4: three rows,
// captions in column 0.
extern Tilausikkunat::Otsikkotaulu gOts3;
extern Tilausikkunat::Otsikkotaulu gOts4;

// The check digit of a Finnish reference number (weights 7, 3, 1 from the right, any
// character other than a digit counting 0); "" for an empty base.
QString ViitteenTarkiste(const QString& perusosa);

// The cash-discount percent of a payment term: the number written nearest before its "%"
// ("1,5" from "1,5 %"), "" when there is no "%"; two "%" signs are told in a message and
// give "". Failures: (5013, "syotto", "KassaAleProsMaksuehdosta"), result "".
QString KassaAleProsMaksuehdosta(const QString& ehto);

// The notice of the invoice window's customer's open invoices (ledger states "1" and "2")
// and of those overdue, in the company's currency word, red when some are overdue; hidden
// in a batch, when not asked for or when nothing is open. A due date that is no date leaves
// the overdue line out with a reason. Reports nothing.
void NaytaAvoimetLaskut();

// In the sales window, the memo of the customer that the current customer names as its
// delivery address is shown read-only beside the orderer's memo. Other windows are left
// alone. Failures reach the caller.
void NaytaToimitusosoitteenMuistio(forms::Form& ikkuna);

// Header grid 3 (captions 0 to 2 of the caption window) and grid 4 (captions 3 to 5) of the
// sales window made anew: caption column 1250 twips and locked, value column 1700, the
// current cell on row 0, column 1. Failures: (463 / 464, "syotto", the routine's name).
void AlustaOts3GridiMyTi();
void AlustaOts4GridiMyTi();

} // namespace Syotto
