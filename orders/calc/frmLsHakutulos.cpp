/*
 * Shows the hits of a search in a read-only grid and hands the current hit to the order window.
 * Double-click, Enter and Ctrl with a letter all end in Poimi, which chooses the picker by
 * gHakuKohde. The same global chooses the file of column widths, which activation loads and
 * deactivation stores. Unloading releases first the grid and then the database behind the data
 * control.
 */
#include "orders/calc/frmLsHakutulos.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Hakutulos.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoHaku.h"
#include "shell/Aloitus.h"
#include "shell/Roolit.h"

namespace {
const QString kModuuli = QStringLiteral("frmLsHakutulos");
}

frmLsHakutulos::frmLsHakutulos() : Form(QStringLiteral("frmLsHakutulos")) {
    setMDIChild(true);
    setCaption(QStringLiteral("Haun tulos"));
    Move(0, 0, 9120, 4500);
    cmdNaytaKaikkiSarat.setCaption(QStringLiteral("Näytä kaikki sarakkeet"));
    datHakutulos.setCaption(QStringLiteral("datHakutulos"));
    datHakutulos.setVisible(false);
    SSPanel1.setBevelOuter(1);
    grdHakutulos.setAllowUpdate(false);
    cmdNaytaKaikkiSarat.Click = [this] {
        for (int i = 0; i < grdHakutulos.ColumnCount(); ++i)
            grdHakutulos.Columns(i).setVisible(true);
    };
    grdHakutulos.DblClick = [this] {
        EuroBasYht2::suojattu(5002, kModuuli, QStringLiteral("grdHakutulos_DblClick"), [this] { Poimi(); });
    };
    grdHakutulos.KeyUp = [this](int& KeyCode, int Shift) { grdHakutulos_KeyUp(KeyCode, Shift); };
    // Enter picks the hit the user moved to with the arrows, as a double-click does: the list
    // is read-only, so the key has nothing else to do there.
    grdHakutulos.KeyDown = [this](int& KeyCode, int Shift) {
        // Shift holds the modifier bits, so only a plain Enter picks. Zeroing KeyCode uses the key
        // up before the grid acts on it.
        if (KeyCode != forms::vbKeyReturn || Shift != 0) return;
        KeyCode = 0;
        EuroBasYht2::suojattu(5002, kModuuli, QStringLiteral("grdHakutulos_KeyDown"), [this] { Poimi(); });
    };
}

QString frmLsHakutulos::leveystiedosto() {
    // Only "lask.os." has a width file of its own. The other kinds share one, so widths set in one
    // of those searches also show in the next.
    return gFirmanPolku + (KoGlobaalit::gHakuKohde == QLatin1String("lask.os.")
                               ? QStringLiteral("lsasha.oma")
                               : QStringLiteral("levlshak.oma"));
}

void frmLsHakutulos::Poimi() {
    LsGlobaalit::gPoimintaKesken = true;
    const QString kohde = KoGlobaalit::gHakuKohde;
    bool tunnettu = true;
    if (kohde == QLatin1String("lask.os.")) {
        Syotto::HakutulosLaskOsGridiin();
        EuroBasYht2::se_TallennaGridLeveydet(*this, gFirmanPolku + QStringLiteral("lsasha.oma"));
    } else if (kohde == QLatin1String("toim.os.")) {
        Syotto::HakutulosToimOsGridiin();
    } else if (kohde == QLatin1String("til.os.")) {
        Syotto::HakutulosTilOsGridiin();
    } else if (kohde == QLatin1String("tav.toim.")) {
        Syotto::HakutulosTavToimGridiin();
    } else if (kohde == QLatin1String("nouto")) {
        Syotto::HakutulosNoutoGridiin();
    } else if (kohde == QLatin1String("tuoterivi")) {
        Syotto::HakutulosTuoteriviGridiin();
    } else {
        tunnettu = false;
    }
    // An unknown search kind picks nothing and leaves the window open.
    if (tunnettu) Hide();
    // The flag stays up through DoEvents, so the events handled here still see a pick in progress.
    forms::DoEvents();
    LsGlobaalit::gPoimintaKesken = false;
}

void frmLsHakutulos::grdHakutulos_KeyUp(int& KeyCode, int Shift) {
    EuroBasYht2::suojattu(5003, kModuuli, QStringLiteral("grdHakutulos_KeyUp"), [&] {
        // Letter codes run in sequence, so A to Z give positions 0 to 25: Ctrl+A is the first hit,
        // Ctrl+C the third. Ctrl is tested as a bit, so Shift held with it does not prevent the
        // pick.
        if (!(Shift & forms::vbCtrlMask) || KeyCode < forms::vbKeyA || KeyCode > forms::vbKeyA + 25) return;
        forms::DataRecordset rs = datHakutulos.Recordset();
        if (rs.Bof() && rs.Eof()) korvio::raise(korvio::err::NoCurrentRecord);
        const int paikka = KeyCode - forms::vbKeyA;
        // A letter past the last hit cannot position the list: nothing is picked.
        rs.MoveLast();
        // As in DAO, the count is complete only after MoveLast. With 3 hits Ctrl+C gives 2 and
        // passes, while Ctrl+D gives 3 and raises.
        if (paikka >= rs.RecordCount()) korvio::raise(korvio::err::NoCurrentRecord);
        rs.setAbsolutePosition(paikka);
        Poimi();
    });
}

void frmLsHakutulos::Form_Load() {
    Aloitus::AsetaConnect(*this);
    // The viewer's lock disables the grid, but a viewer may still pick from the list.
    if (Aloitus::gKatsoja) grdHakutulos.setEnabled(true);
}

void frmLsHakutulos::Form_Activate() {
    EuroBasYht2::se_LueGridLeveydet(*this, leveystiedosto());
}

void frmLsHakutulos::Form_Deactivate() {
    EuroBasYht2::se_TallennaGridLeveydet(*this, leveystiedosto());
}

void frmLsHakutulos::Form_Resize() {
    EuroBasYht2::suojattu(5001, kModuuli, QStringLiteral("Form_Resize"), [this] {
        // The top 500 units are kept for the button, which ends at 435. At a height of 500 or less
        // the grid would get no height or a negative one, so the sizes stay as they were.
        if (ScaleHeight() > 500) {
            SSPanel1.Move(0, 500, ScaleWidth(), ScaleHeight() - 500);
            grdHakutulos.Move(0, 0, ScaleWidth(), ScaleHeight() - 500);
        }
    });
}

void frmLsHakutulos::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Let go of the search-result file, so the next search can write it again.
    grdHakutulos.setDataSource(nullptr);
    // Closed only after the grid has let go of its source; without an open database there is
    // nothing to close.
    if (db::Database d = datHakutulos.Database()) d.Close();
}
