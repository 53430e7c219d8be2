/*
 * Starts the purchase ledger's two working states, the invoice window and the seller register.
 * Each start sets the shared globals first, then titles and shows the main window, and last opens
 * its own content, so the windows find the globals ready. asennaOstoreskontra puts both starts
 * into the shared launcher object, through which the shell can call them without knowing this
 * module.
 */
#include "family/reports/tools/TyovaiheOstoreskontra.h"

#include "family/reports/tools/AloitusOstoreskontra.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "registers/KoAstuoteSanat.h"
#include "registers/KoTiedosto.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"

#include <QDir>

namespace Tyovaihe {

namespace {

QString ostoreskontranOtsikko() {
    return QStringLiteral("KORVIO OSTORESKONTRA ") + QStringLiteral("- ") + gYrityksenNimi;
}

// The title is kept in three places that must agree: the application, gSovelluksenOtsikko and the
// main window. It is built from gYrityksenNimi at the call, so the company name has to be set
// before.
void asetaOstoreskontranOtsikko(frmMDI& mdi) {
    const QString teksti = ostoreskontranOtsikko();
    forms::setApplicationTitle(teksti);
    gSovelluksenOtsikko = teksti;
    mdi.setCaption(teksti);
}

} // namespace

void KaynnistaOstolaskutila() {
    EuroBasYht2::suojattu(1005, QStringLiteral("Työvaihe"), QStringLiteral("KaynnistaOstolaskutila"), [] {
        forms::setMousePointer(forms::vbHourglass);
        // With no company folder the working directory stays as it was, rather than being set from
        // an empty path.
        if (!gFirmanPolku.isEmpty()) QDir::setCurrent(gFirmanPolku);
        gTyovaihe = QStringLiteral("ol");
        gRahayksikko = Aloitus::gPT(QStringLiteral("lstRahayksikko"));
        frmMDI& mdi = forms::instance<frmMDI>();
        asetaOstoreskontranOtsikko(mdi);
        mdi.Show();
        forms::instance<frmOstolaskut>().Show();
        forms::setMousePointer(forms::vbDefault);
    });
    // Repeats the reset for a start that an error cut short before the line inside the block.
    forms::setMousePointer(forms::vbDefault);
}

void KaynnistaMyyjakortisto(const QString& tietokanta, bool jatka) {
    EuroBasYht2::suojattu(7, QStringLiteral("Työvaihe"), QStringLiteral("KaynnistaMyyjakortisto"), [&] {
        forms::setMousePointer(forms::vbHourglass);
        // This "mk" is a value of gTyovaihe and has nothing to do with the currency word "mk";
        // gRahayksikko is not touched on this path.
        gTyovaihe = QStringLiteral("mk");
        gdbKortisto = tietokanta;
        gRaporttiKansio = gDataKansio;
        if (!gFirmanPolku.isEmpty()) QDir::setCurrent(gFirmanPolku);
        KoAstuote::AsetaSanat();
        gKortistoTaulu = QStringLiteral("Myyjät");
        frmMDI& mdi = forms::instance<frmMDI>();
        asetaOstoreskontranOtsikko(mdi);
        mdi.pnlJatka.setVisible(jatka);
        mdi.setWindowState(forms::vbMaximized);
        mdi.Show();
        // Comes after the globals, the title and the window have been set up; jatka decides both
        // this call and whether pnlJatka is visible.
        KoTiedosto::OtaKortistoKayttoon(jatka);
        forms::setMousePointer(forms::vbDefault);
    });
    forms::setMousePointer(forms::vbDefault);
}

void asennaOstoreskontra() {
    Kaynnistimet& k = kaynnistimet();
    k.ostolaskutila = [] { KaynnistaOstolaskutila(); };
    k.myyjakortisto = [](const QString& tietokanta, bool jatka) {
        KaynnistaMyyjakortisto(tietokanta, jatka);
    };
}

} // namespace Tyovaihe

frmOstolaskut::frmOstolaskut() : Form(QStringLiteral("frmOstolaskut")) {
    setCaption(QStringLiteral("Ostolaskut"));
    setMDIChild(true);
    Move(0, 0, 9600, 6000);
}
