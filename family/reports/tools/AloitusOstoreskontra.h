// The purchase-ledger sibling's routines of the start-up module: the backup of a company
// folder onto removable media, the older single-password start-up question, a reader of the
// company's basic settings, and the six default queries of the SQL report tool.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

#include <optional>

namespace Aloitus {

// Backs the purchase ledger of a company folder (empty: the company selected in the
// company list) up into a folder the user picks in frmVarmuuskopioKohde: "<folder>.qex",
// "myyja.kvm" and the "*.oma" and "*.lom" files, each compressed in-process into pieces,
// with tietoja.txt and sisalto.txt, as the company list's own backup writes them (so its
// restore reads them back). "Varmuuskopiointi suoritettu." only when every file was
// written and read back whole; otherwise the user is told which file failed. Failures:
// logged (14, "TmvAloitus", "TeeVarmuuskopio").
void TeeVarmuuskopio(const QString& yrityskansio);
void TeeVarmuuskopio2();
// Where other products re-open the stock-change log after a backup; nothing to do here.
void AlustaSisarohjelmanLoki();

// The main user's password question of the older start-up: true without a question when
// the main user has no password, true for the right password typed in frmSalasana, false
// (with its message) for a wrong one or a missing "konavok.oma". The typed text is wiped
// after the check. Nothing after a failure (an empty or corrupt file; logged 4033).
std::optional<bool> SaaKaynnistaa_vanha();

// The key's value in the company's perus.oma, trimmed; "" when missing (failures logged
// 1084).
QString gPT(const QString& avain);

// Writes each of the slot files sqlkysely1.oma .. sqlkysely6.oma of the company folder that
// does not exist yet with a ready-made purchase-ledger query. Failures reach the caller.
void LuoOletuskyselyt();

} // namespace Aloitus

// The backup-target dialog: the instruction in lblOhje, the chosen folder left in
// lblVarmuuskopio (empty when the user cancelled).
class frmVarmuuskopioKohde : public forms::Form {
  public:
    frmVarmuuskopioKohde();
    forms::Label lblOhje{this, "lblOhje", {240, 240, 6000, 500}};
    forms::Label lblVarmuuskopio{this, "lblVarmuuskopio", {240, 840, 4560, 300}};
    forms::CommandButton cmdValitse{this, "cmdValitse", {4920, 800, 1320, 375}};
    forms::CommandButton cmdOK{this, "cmdOK", {3480, 1380, 1320, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4920, 1380, 1320, 375}};
};
