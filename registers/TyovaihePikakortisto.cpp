/*
 * Starts the quick register in one of two ways: on a table of the company database, or on a
 * database the user picks. Both ways close the search window, set the stage globals and show the
 * main window through aloitaPikakortisto. The first then lists the tables in a modal picker, opens
 * the lookup windows that belong to the chosen table and places the row view beside them. The
 * second hands over to KoTiedosto::AvaaKortisto.
 */
#include "registers/TyovaihePikakortisto.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "registers/KoAstuoteSanat.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoTiedosto.h"
#include "registers/frmApuKortisto.h"
#include "registers/frmAvaaTaulu.h"
#include "registers/frmRivitila.h"
#include "shell/Kaynnistys.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmPerustiedot.h"

#include <algorithm>

namespace Tyovaihe {

namespace {
void asetaOtsikko(frmMDI& mdi, const QString& teksti) {
    mdi.setCaption(teksti);
    forms::setApplicationTitle(teksti);
    gSovelluksenOtsikko = teksti;
}

void poistaHaku() {
    for (forms::Form* f : forms::Forms())
        if (f->Name() == QLatin1String("frmHaku")) f->Unload();
}

// The common start of both quick registers: stage, words and the bare main window.
frmMDI& aloitaPikakortisto() {
    // The hourglass is still on when this function returns; the launchers put the default pointer
    // back.
    forms::setMousePointer(forms::vbHourglass);
    gTyovaihe = QStringLiteral("pk");
    KoGlobaalit::gKortistoTyyppi = QStringLiteral("pika");
    // Emptied on each start, so a launcher that already knows its database must set it after this
    // call.
    KoGlobaalit::gdbKortisto.clear();
    gRaporttiKansio = gDataKansio;
    KoAstuote::AsetaSanat();
    frmMDI& mdi = forms::instance<frmMDI>();
    asetaOtsikko(mdi, QStringLiteral("KORVIO KORTISTO - ") + gYrityksenNimi);
    mdi.pnlJatka.setVisible(false);
    mdi.setWindowState(forms::vbMaximized);
    mdi.Show();
    return mdi;
}
} // namespace

void KaynnistaPikakortistoTasta() {
    EuroBasYht2::suojattu(8079, QStringLiteral("Työvaihe"), QStringLiteral("KaynnistaPikakortistoTasta"), [] {
        poistaHaku();
        frmMDI& mdi = aloitaPikakortisto();
        // Must follow aloitaPikakortisto, which clears this variable.
        KoGlobaalit::gdbKortisto = gdbkvx;
        frmAvaaTaulu& valitsin = forms::instance<frmAvaaTaulu>();
        valitsin.lstTaulut.Clear();
        const KoTiedosto::Taulut taulut = KoTiedosto::fe_KortistonTaulut(gdbkvx, KoGlobaalit::gKortistoLajinTaulu);
        if (taulut.taulut.isEmpty()) {
            // The pointer goes back to normal first, because the message box waits for the user.
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(QStringLiteral("En voi avata. Tietokannassa ei tauluja."), forms::vbInformation);
            KoGlobaalit::gdbKortisto.clear();
            return;
        }
        for (const QString& t : taulut.taulut) valitsin.lstTaulut.AddItem(t);
        valitsin.lstTaulut.setListIndex(taulut.valittu);
        forms::setMousePointer(forms::vbDefault);
        // Modal, so the lines below run only after the picker closes; gPeruttu then tells whether
        // the user cancelled, and gKortistoTaulu is read for the table.
        valitsin.Show(forms::vbModal);
        if (Perusasetukset::gPeruttu) return;
        asetaOtsikko(mdi, QStringLiteral("KORVIO TILAUSTENKÄSITTELY - ") + gYrityksenNimi + QStringLiteral(" - ") +
                              KoGlobaalit::gKortistoTaulu);

        // The lookup windows' places are fractions of the main window's inner area: with a width
        // of 12000, a vasen of 0.5 puts the left edge at 6000.
        const int w = mdi.ScaleWidth();
        const int h = mdi.ScaleHeight();
        for (const Apukortisto& a : fe_Apukortistot(KoGlobaalit::gKortistoTaulu)) {
            // Each lookup entry gets a window of its own, so one table can have several open at
            // once.
            frmApuKortisto& apu = forms::createInstance<frmApuKortisto>();
            apu.Load();
            apu.setCaption(a.otsikko);
            // Database and source must both be set before Refresh opens the records, and the grid
            // is bound again after that to take up the new columns.
            apu.dat.setDatabaseName(gdbkvx);
            apu.dat.setRecordSource(a.taulu);
            apu.dat.Refresh();
            apu.grd.ReBind();
            apu.setTag(a.sarake);
            apu.grd.setTag(a.kentta);
            apu.Show();
            apu.Move(int(a.vasen * w), int(a.yla * h), int(a.leveys * w), int(a.korkeus * h));
        }
        forms::setMousePointer(forms::vbHourglass);
        // Runs after the loop, when all the lookup windows are loaded and hold their records.
        KoTiedosto::SynkronoiApukortistot();
        // Nothing is created here: without a loaded row view, the placing and the focus are
        // skipped. A maximized or minimized row view keeps its size and only gets the focus.
        if (frmRivitila* r = forms::loadedInstance<frmRivitila>()) {
            // The lookup windows take the right half; the row view, which gets the focus and so
            // comes to the front, keeps to the left half so that it never hides them.
            if (!fe_Apukortistot(KoGlobaalit::gKortistoTaulu).isEmpty() && r->WindowState() == forms::vbNormal)
                r->Move(0, r->Top(), w / 2, std::max(h - r->Top(), 0));
            r->grdRivitila.SetFocus();
        }
        forms::setMousePointer(forms::vbDefault);
    });
    // Also covers the early returns above, such as a cancelled picker.
    forms::setMousePointer(forms::vbDefault);
}

void KaynnistaPikakortistoValitusta() {
    EuroBasYht2::suojattu(8980, QStringLiteral("Työvaihe"), QStringLiteral("KaynnistaPikakortistoValitusta"), [] {
        poistaHaku();
        // Unloaded first so that aloitaPikakortisto starts from a fresh main window.
        if (frmMDI* mdi = forms::loadedInstance<frmMDI>()) mdi->Unload();
        aloitaPikakortisto();
        // The hourglass ends before AvaaKortisto, where the user has to choose a file.
        forms::setMousePointer(forms::vbDefault);
        KoTiedosto::AvaaKortisto();
    });
    forms::setMousePointer(forms::vbDefault);
}

} // namespace Tyovaihe
