/*
 * Replaces one value by another in a chosen field of the register table. Form_Load lists the
 * fields of gKortistoRs, and cmdOK_Click asks for confirmation and picks a replace helper by the
 * field's type. The helpers are given the database and table names, not the open recordset, so
 * gKortistoRs is requeried and the row grid refreshed afterwards. The globals gKortistoRs,
 * gdbKortisto and gKortistoTaulu must therefore describe the same register.
 */
#include "registers/frmKorvaa.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "platform/db/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Grid.h"
#include "registers/KoGlobaalit.h"

namespace {
const QString kKorvaaModuuli = QStringLiteral("frmKorvaa");
} // namespace

frmKorvaa::frmKorvaa() : Form(QStringLiteral("frmKorvaa")) {
    setCaption(QStringLiteral("Korvaa"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4800, 2400);
    lblVanha.setCaption(QStringLiteral("Vanha teksti"));
    lblUusi.setCaption(QStringLiteral("Uusi teksti"));
    lblKentta.setCaption(QStringLiteral("Kentässä"));
    lstKentta.setStyle(forms::vbComboDropdownList);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(8286, kKorvaaModuuli, QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
}

void frmKorvaa::Form_Load() {
    EuroBasYht2::suojattu(8287, kKorvaaModuuli, QStringLiteral("Form_Load"), [this] {
        // Emptied first, so that loading the form again does not list the fields twice.
        lstKentta.Clear();
        const db::Recordset& rs = KoGlobaalit::gKortistoRs;
        for (int i = 0; i < rs.FieldCount(); ++i)
            lstKentta.AddItem(rs.Fields(i).Name());
    });
}

void frmKorvaa::cmdOK_Click() {
    EuroBasYht2::suojattu(8285, kKorvaaModuuli, QStringLiteral("cmdOK_Click"), [this] {
        // With no field chosen the dialog stays open and the typed texts are kept.
        if (lstKentta.ListIndex() < 0) {
            forms::MsgBox(QStringLiteral("Valitse kenttä, jossa korvataan."));
            return;
        }
        const QString vanha = txtVanha.Text();
        const QString uusi = txtUusi.Text();
        const QString kentta = lstKentta.Text();
        const QString kysymys = QStringLiteral("Korvaan tekstin '") + vanha +
                                QStringLiteral("'\ntekstillä '") + uusi + QStringLiteral("'\nkentässä '") +
                                kentta + QStringLiteral("'.\nKorvataanko?");
        // No is the default button, so a hasty Enter changes nothing. Any answer but Yes also
        // closes the dialog.
        if (forms::MsgBox(kysymys, forms::vbYesNo | forms::vbDefaultButton2,
                          QStringLiteral("Korvaa teksti")) != forms::vbYes) {
            Unload();
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        const QString& kanta = KoGlobaalit::gdbKortisto;
        const QString& taulu = KoGlobaalit::gKortistoTaulu;
        // The type comes from the open recordset, looked up by the chosen name. Both texts are
        // passed on as typed, and the helper for the type has to read them as numbers or dates.
        switch (KoGlobaalit::gKortistoRs.Fields(kentta).Type()) {
        case db::dbInteger:
        case db::dbLong:
            EuroBasYht2::se_RsMuutaInteger(kanta, taulu, kentta, vanha, uusi);
            break;
        case db::dbDouble:
            EuroBasYht2::se_RsMuutaDouble(kanta, taulu, kentta, vanha, uusi);
            break;
        case db::dbDate:
            EuroBasYhteinen::se_RsMuutaDate(kanta, taulu, kentta, vanha, uusi);
            break;
        case db::dbText:
        case db::dbMemo:
            EuroBasYhteinen::se_RsMuutaString(kanta, taulu, kentta, vanha, uusi);
            break;
        default:
            break; // yes/no and other kinds are not replaced
        }
        forms::setMousePointer(forms::vbDefault);
        // The dialog goes away before the views are refreshed. The code below uses only globals
        // and locals, not its controls.
        Unload();
        // The views read the register again, so the replaced values show at once.
        forms::DataRecordset(KoGlobaalit::gKortistoRs).Requery();
        for (forms::Form* f : forms::Forms()) {
            if (f->Name() != QLatin1String("frmRivitila")) continue;
            // The grid is looked up by name, so its kind is checked before the cast; a form
            // without such a control is passed over.
            forms::Control* c = f->findControl(QStringLiteral("grdRivitila"));
            if (c && (c->kind() == forms::ControlKind::TDBGrid || c->kind() == forms::ControlKind::DBGrid))
                static_cast<forms::Grid*>(c)->Refresh();
        }
    });
}
