/*
 * Opens the sales or the purchase work stage of the company in gFirmanPolku and puts the launchers
 * and order-window services into hooks of other modules. Both launchers run the same sequence in
 * kaynnista, where one flag picks the windows and files of the side. The order of steps matters:
 * the company folder becomes current before the paths are fixed, the paths are fixed before the
 * VAT data is opened, and the windows are shown before they are arranged and focused. gTyovaihe
 * carries the chosen stage to the arrangement, which can also be called later through a hook.
 */
#include "orders/windows/Myyntitilaus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/ALV.h"
#include "orders/calc/Hakutulos.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/Asiakirjalajit.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "registers/Kortistoikkuna.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"

#include <QDate>
#include <QDir>
#include <QTime>

using namespace Globaalit;

namespace Myyntitilaus {

QString gIstunto;
bool gAvattuKannasta = false;

namespace {

// The initializer runs once at program start just to register the reset; the constant's own value
// carries no meaning. A new global of this namespace that must not outlive a shared-state reset
// belongs in this lambda too.
const bool rekisteroity = [] {
    Globaalit::addSharedStateReset([] {
        gIstunto.clear();
        gAvattuKannasta = false;
    });
    return true;
}();

// "/data/firma" becomes "/data/firma/", a path that already ends in a slash is unchanged, and an
// empty one becomes "/".
QString kenoLoppuun(QString polku) {
    if (!polku.endsWith(QLatin1Char('/'))) polku += QLatin1Char('/');
    return polku;
}

// The launcher's steps; osto chooses the purchase twin.
void kaynnista(const QString& tietokanta, bool osto) {
    const QString rutiini = osto ? QStringLiteral("KaynnistaOstotilaus") : QStringLiteral("KaynnistaMyyntitilaus");
    EuroBasYht2::suojattu(10, QStringLiteral("Myyntitilaus"), rutiini, [&] {
        forms::setMousePointer(forms::vbHourglass);
        gAvattuKannasta = false;
        // AlustaPolut later takes the company path from the current folder, so a failed change
        // must stop the launch here.
        if (!QDir::setCurrent(gFirmanPolku))
            throw korvio::RuntimeError(korvio::err::PathNotFound,
                                       QStringLiteral("Yrityksen kansiota ei löydy: ") + gFirmanPolku);
        // Set before the windows are arranged, because IkkunatSuositusasetelmaan picks the order
        // and party windows by this code.
        gTyovaihe = osto ? QStringLiteral("os") : QStringLiteral("my");

        frmMDI& mdi = forms::instance<frmMDI>();
        forms::DoEvents();
        const QString otsikko = QStringLiteral("KORVIO TILAUSTENKÄSITTELY - ") + gYrityksenNimi;
        mdi.setCaption(otsikko);
        forms::setApplicationTitle(otsikko);
        gSovelluksenOtsikko = otsikko;
        mdi.pnlJatka.setVisible(false);
        mdi.Show();

        // Built once per launch and kept as text, so later saves do not read the clock again.
        gIstunto = rt::Format(QDate::currentDate(), QStringLiteral("Short Date")) + QLatin1Char(' ') +
                   rt::Format(QTime::currentTime(), QStringLiteral("Long Time"));
        gdbkvx = tietokanta;
        if (osto)
            Tilausikkunat::gViimeisinOstotilausnumero = viimeisinNumero(true);
        else
            Tilausikkunat::gViimeisinMyyntitilausnumero = viimeisinNumero(false);
        LsGlobaalit::gTallennettuAuki = false;
        // From here on gFirmanPolku ends in a slash, which the plain concatenation of the VAT
        // database name below relies on.
        AlustaPolut();

        if (osto)
            Syotto::LuoOstotilausriviApuTietokanta();
        else
            Syotto::LuoMyyntitilausriviApuTietokanta();

        ALV::alv_AlustaPerusAlv();
        mdi.datALV.setDatabaseName(gFirmanPolku + QStringLiteral("perusalv.oma"));
        mdi.datALV.setRecordSource(QStringLiteral("AlvTilit"));
        mdi.datALV.Refresh();
        auto alv = mdi.datALV.Recordset();
        // Bof and Eof are both true only for an empty recordset, which has no row to move to.
        // Otherwise the cursor visits the last row and ends on the first.
        if (!(alv.Bof() && alv.Eof())) {
            alv.MoveLast();
            alv.MoveFirst();
        }

        if (osto)
            forms::instance<frmOstotilaus>().Show();
        else
            forms::instance<frmMyyntitilaus>().Show();
        forms::instance<frmTuote>().Show();
        if (osto)
            forms::instance<frmToimittaja>().Show();
        else
            forms::instance<frmAsiakas>().Show();
        forms::DoEvents();

        // Needs the windows loaded, since it passes over those that are not.
        IkkunatSuositusasetelmaan();
        Syotto::UudistaRuutusaraotsikot();
        // Comes after the recommended arrangement, so positions applied from the stage's own file
        // win over it.
        EuroBasYhteinen::se_LueIkkunoidenPaikat(osto ? QStringLiteral("osmdikk.oma") : QStringLiteral("mymdikk.oma"));
        // Cleared after the windows are up, so that a change flag raised while they load does not
        // count as the user's edit.
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        forms::setMousePointer(forms::vbDefault);
        if (osto) {
            // The register windows were shown after the order window, so focus is handed back to
            // it last.
            if (auto* w = forms::loadedInstance<frmOstotilaus>()) w->SetFocus();
        } else if (auto* w = forms::loadedInstance<frmMyyntitilaus>()) {
            w->SetFocus();
        }
    });
    // Outside the guarded block, so the hourglass also goes away when a step fails and suojattu
    // returns.
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

// An unreadable file and a blank first line both lead to the largest stored number. A line " 1042
// " gives "1042"; the text is not checked to be a number.
QString viimeisinNumero(bool osto) {
    const QString tiedosto = gFirmanPolku + (osto ? QStringLiteral("ostino.oma") : QStringLiteral("mytino.oma"));
    QString numero;
    try {
        numero = EuroBasYht2::fe_LueEnsimmainenRivi(tiedosto).trimmed();
    } catch (const korvio::RuntimeError&) {
        numero.clear();
    }
    if (numero.isEmpty())
        numero = osto ? LsTiedosto::SuurinOstotilausnumero() : LsTiedosto::SuurinMyyntitilausnumero();
    return numero;
}

void KaynnistaMyyntitilaus(const QString& tietokanta) { kaynnista(tietokanta, false); }

void KaynnistaOstotilaus(const QString& tietokanta) { kaynnista(tietokanta, true); }

void AlustaPolut() {
    // The classic program lower-cased both paths for comparisons on a case-blind file
    // system; here file names are case-sensitive, so the case is kept.
    EuroBasYht2::suojattu(5001, QStringLiteral("Myyntitilaus"), QStringLiteral("AlustaPolut"), [] {
        // The current folder first: finding the data root for the first time changes it.
        const QString yritys = kenoLoppuun(QDir::currentPath());
        gDataKansio = kenoLoppuun(EuroBasYht2::fe_apppath());
        gFirmanPolku = yritys;
        // Later relative file access depends on the company folder being current again.
        QDir::setCurrent(yritys);
    });
}

// Windows that are not loaded are skipped, and without the main window nothing happens.
void IkkunatSuositusasetelmaan() {
    EuroBasYht2::suojattu(2, QStringLiteral("Myyntitilaus"), QStringLiteral("IkkunatSuositusasetelmaan"), [] {
        frmMDI* mdi = forms::loadedInstance<frmMDI>();
        if (!mdi) return;
        const bool osto = gTyovaihe == QLatin1String("os");
        forms::Form* tilaus = osto ? static_cast<forms::Form*>(forms::loadedInstance<frmOstotilaus>())
                                   : static_cast<forms::Form*>(forms::loadedInstance<frmMyyntitilaus>());
        forms::Form* tuote = forms::loadedInstance<frmTuote>();
        forms::Form* osapuoli = osto ? static_cast<forms::Form*>(forms::loadedInstance<frmToimittaja>())
                                     : static_cast<forms::Form*>(forms::loadedInstance<frmAsiakas>());
        const int h = mdi->ScaleHeight();
        const int w = mdi->ScaleWidth();
        // The order window gets 7500 units of a tall main window and otherwise all but 2000:
        // height 10000 gives 7500 and 2500, height 6000 gives 4000 and 2000. Both rules meet at
        // 9500. A height of 2000 or less leaves nothing for it and raises the error below.
        const int a = h > 9500 ? 7500 : h - 2000;
        if (a <= 0)
            throw korvio::RuntimeError(korvio::err::InvalidProcedureCall,
                                       QStringLiteral("Pääikkuna on liian matala ikkunoiden järjestämiseen."));
        // All three return to the normal state before any is given its new rectangle.
        for (forms::Form* f : {tilaus, tuote, osapuoli})
            if (f) f->setWindowState(forms::vbNormal);
        if (tilaus) tilaus->Move(0, 0, w, a);
        if (tuote) tuote->Move(0, a, w / 2, h - a);
        // The halves use integer division, so an odd width leaves one unit free at the right edge.
        if (osapuoli) osapuoli->Move(w / 2, a, w / 2, h - a);
    });
}

// Must run before the shell or the registers call these hooks.
void asenna() {
    Tyovaihe::kaynnistimet().myynti = [](const QString& tietokanta) { KaynnistaMyyntitilaus(tietokanta); };
    Tyovaihe::kaynnistimet().osto = [](const QString& tietokanta) { KaynnistaOstotilaus(tietokanta); };
    // The register windows' "Syöttö ja kortistot" and the purchase VAT proposal of a
    // picked product read what the order windows own.
    Kortistoikkunat::liitokset().ikkunatSuositusasetelmaan = [] { IkkunatSuositusasetelmaan(); };
    Hakutulos::ostonVakioAlv() = [](QString& arvo) { return Tilausoptiot::ostonVakioAlv(arvo); };
    // The save command clears the window for a new document the way the clear command does.
    Tallennus::koukut().uusiMyyntitilaus = [](frmMyyntitilaus& w) { Asiakirjalajit::UusiMyyntitilaus(w); };
    Tallennus::koukut().uusiOstotilaus = [](frmOstotilaus& w) { Asiakirjalajit::UusiOstotilaus(w); };
    // Saving and the mandatory-field check first commit what is being typed in a header cell.
    Tallennus::koukut().varmistaGriditiedotMyTi = [](frmMyyntitilaus& w) {
        // These are the sales header's three grids; a header grid added to the window has to join
        // this list to be committed before saving.
        Tilausikkunayhteiset::kirjaaOtsikkogridit({&w.grdLaskOs, &w.grdToimOs, &w.grdMyOts1});
    };
    Tallennus::koukut().varmistaGriditiedotOsTi = [](frmOstotilaus& w) {
        Tilausikkunayhteiset::kirjaaOtsikkogridit({&w.grdTavToim, &w.grdNouto, &w.grdOsOts1});
    };
}

} // namespace Myyntitilaus
