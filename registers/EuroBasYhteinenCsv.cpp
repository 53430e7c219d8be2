// The merge dialog's run of the CSV import.
#include "registers/EuroBasYhteinenCsv.h"

#include "foundation/EuroBasYht2.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoSiirto.h"
#include "registers/frmYhdistaCSV.h"

namespace EuroBasYhteinen {

void se_RsYhdistaCsv(db::Recordset& rs) {
    frmYhdistaCSV& dlg = forms::instance<frmYhdistaCSV>();
    dlg.LuoKentat(rs);
    dlg.Show(forms::vbModal);
    // isLoaded() is tested before the Tag, since the user may have closed the dialog and a closed
    // form has no answer to give.
    if (dlg.isLoaded() && dlg.Tag() == QLatin1String("aja") && EuroBasYht2::fe_OnkoTiedosto(dlg.Tiedosto())) {
        forms::setMousePointer(forms::vbHourglass);
        try {
            fe_TuoCsv(rs, dlg.Tiedosto(), dlg.Kartta(), dlg.Erotin());
            forms::setMousePointer(forms::vbDefault);
        } catch (const korvio::RuntimeError& e) {
            // The hourglass is removed before the message box, so the user does not face it while
            // answering.
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(fe_CsvTuontiVirhe(e.description), forms::vbExclamation);
        } catch (...) {
            forms::setMousePointer(forms::vbDefault);
            EuroBasYht2::se_Pulma(2051, QStringLiteral("euro.bas"), QStringLiteral("se_RsYhdistaCsv"));
        }
        // Reached after a failed import too; the views are refreshed only when rs is the
        // register's own recordset.
        if (rs == KoGlobaalit::gKortistoRs) KoTiedosto::se_PaivitaNakymat();
    }
    if (dlg.isLoaded()) dlg.Unload();
}

} // namespace EuroBasYhteinen
