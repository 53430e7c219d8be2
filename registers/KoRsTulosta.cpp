// Own printouts of the register views and the label-sheet hand-over.
#include "registers/KoRsTulosta.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menu.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoSiirto.h"
#include "registers/frmOmatuloste.h"
#include "output/RsPaperille.h"
#include "shell/frmPerustiedot.h"

namespace KoRsTulosta {

namespace {

// The row view's own-printout item n takes its new name at once.
void nimeaValikko(int n, const QString& teksti) {
    // An installed hook takes over the renaming completely; the search through the open forms
    // below is only the fallback.
    if (tulostusHooks().nimeaOmatuloste) {
        tulostusHooks().nimeaOmatuloste(n, teksti);
        return;
    }
    // The menu item is looked up as element n of mnuOmatulosteTuloste. If the row view is not
    // among the open forms, or has no such item, nothing is renamed and no error is raised.
    for (forms::Form* f : forms::Forms()) {
        if (f->Name() != QLatin1String("frmRivitila")) continue;
        if (auto* m = dynamic_cast<forms::Menu*>(f->findControl(QStringLiteral("mnuOmatulosteTuloste"), n)))
            m->setCaption(teksti);
    }
}

} // namespace

QString gTarraIkkuna;

namespace {
// The constant exists for its initializer, which registers the reset at program start. After a
// shared-state reset gTarraIkkuna is empty until a label menu sets it again.
const bool kTarraIkkunanNollaus = [] {
    Globaalit::addSharedStateReset([] { gTarraIkkuna.clear(); });
    return true;
}();
} // namespace

TulostusHooks& tulostusHooks() {
    // Created on the first call, so code that installs hooks during static initialization does not
    // depend on the order of the source files. The reference lets callers assign the members
    // directly.
    static TulostusHooks hooks;
    return hooks;
}

void ajaPiilotettu(const std::function<void()>& rutiini) {
    // Calling an empty std::function would throw std::bad_function_call; testing first turns that
    // into the program's own error number.
    if (!rutiini) korvio::raise(korvio::err::OperationNotSupported);
    rutiini();
}

void ajaPiilotettu(const std::function<void(const QString&)>& rutiini, const QString& ikkuna) {
    if (!rutiini) korvio::raise(korvio::err::OperationNotSupported);
    rutiini(ikkuna);
}

void ajaPiilotettu(const std::function<void(const QString&, int)>& rutiini, const QString& ikkuna, int n) {
    if (!rutiini) korvio::raise(korvio::err::OperationNotSupported);
    rutiini(ikkuna, n);
}

QString fe_OmatulosteTiedosto(int n) {
    // With n = 3 the quick register ("pika") gives "pktulos3.oma" and any other register kind
    // "aktulos3.oma". The folder is joined without a separator, so gFirmanPolku has to end in one.
    const QString alku = KoGlobaalit::gKortistoTyyppi == QLatin1String("pika") ? QStringLiteral("pktulos")
                                                                               : QStringLiteral("aktulos");
    return gFirmanPolku + alku + QString::number(n) + QStringLiteral(".oma");
}

void OmatulosteAk(const QString& lahde, int n) {
    EuroBasYht2::suojattu(4046, QStringLiteral("KoRsTulosta"), QStringLiteral("OmatulosteAk"), [&] {
        OmatulosteDialogilla(
            fe_OmatulosteTiedosto(n),
            [&] {
                // Resolved only when a print is about to start, so each test print asks for the
                // recordset anew. Any source other than "frmRivitila" means the subset window.
                db::Recordset lahdeRs = lahde == QLatin1String("frmRivitila")
                                            ? KoGlobaalit::gKortistoRs
                                            : KoTiedosto::fe_IkkunanRs(QStringLiteral("frmRajattu"),
                                                                       QStringLiteral("datRajattu"));
                if (lahdeRs.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
                return lahdeRs;
            },
            [n](const QString& nimi) { nimeaValikko(n, nimi); });
    });
}

void OmatulosteDialogilla(const QString& tiedosto, const std::function<db::Recordset()>& lahde,
                          const std::function<void(const QString&)>& nimea) {
    for (;;) {
        frmOmatuloste& dlg = forms::instance<frmOmatuloste>();
        // Before the first save there is no file, and the dialog opens with its own initial
        // contents. After a test print this reads back what was saved just before it.
        if (EuroBasYht2::fe_OnkoTiedosto(tiedosto)) EuroBasYht2::se_LueFormi(tiedosto, dlg);
        dlg.Show(forms::vbModal);
        // Cancelling and closing the window both end here, before anything is written. The window
        // may already be gone, so it is unloaded only if still loaded.
        if (Perusasetukset::gPeruttu || !dlg.isLoaded()) {
            if (dlg.isLoaded()) dlg.Unload();
            return;
        }
        // Saved before the chosen action is examined, so saving, test printing and real printing
        // all keep the definition.
        EuroBasYht2::se_TallennaFormi(tiedosto, dlg);
        // The tag carries the user's choice: "tallenna" saves only, "testituloste" prints a test,
        // and any other value prints for real and closes the dialog.
        const QString tapa = dlg.Tag();
        if (tapa == QLatin1String("tallenna")) {
            dlg.Unload();
            return;
        }
        nimea(dlg.txtMenuNimi.Text());

        // Printing walks a clone, so the current row of the window the rows came from stays where
        // it was.
        db::Recordset rivit = lahde().Clone();
        const OmatulosteListat l = dlg.Listat();
        const bool testi = tapa == QLatin1String("testituloste");
        // Has to be set before the print call below.
        if (testi) EuroBasYhteinen::gTestitulosteSivut = 1;
        const double koko = rt::Round(EuroBasYht2::fe_yleisval(dlg.txtFonttikoko.Text()));
        EuroBasYhteinen::se_RsOmaPaperille(rivit, dlg.txtPaaotsikko.Text(), dlg.txtOtsikko2.Text(),
                                           dlg.txtOtsikko3.Text(), l.kentat, l.otsikot, l.leveydet, l.muodot,
                                           QString(), koko, QString());
        rivit.Close();
        if (!testi) {
            dlg.Unload();
            return;
        }
        // The dialog stays loaded for another round; clearing the tag keeps the old "testituloste"
        // from being taken as the next choice.
        dlg.setTag(QString());
    }
}

void HarmaaTarratIlmanTulostusta(forms::Menu& valikko) {
    if (tulostusHooks().hintalaput) return;
    valikko.setEnabled(false);
    valikko.setToolTipText(
        QStringLiteral("Tarra-arkkien tulostus ei ole vielä käytettävissä tässä ohjelmassa."));
}

void TarratArkille(const QString& lahde) {
    const bool rivitila = lahde == QLatin1String("frmRivitila");
    EuroBasYht2::suojattu(5463, lahde, QStringLiteral("mnuTarratArkille_Click"), [&] {
        print::Printer& p = print::printer();
        // The label dialog works on the same shared printer object, so the font settings are kept
        // here and put back after it.
        const QString fontti = p.FontName();
        const bool lihava = p.FontBold();
        const bool kursiivi = p.FontItalic();
        const double koko = p.FontSize();

        db::Recordset ikkunan = rivitila ? KoTiedosto::fe_IkkunanRs(lahde, QStringLiteral("datKortisto"))
                                         : KoTiedosto::fe_IkkunanRs(lahde, QStringLiteral("datRajattu"));
        // Only the row view has a substitute, the shared register recordset; the subset window
        // without rows raises the error below.
        if (ikkunan.isNothing() && rivitila) ikkunan = KoGlobaalit::gKortistoRs;
        if (ikkunan.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
        db::Recordset kopio = ikkunan.Clone();
        // A clone has its own position, so the current row is carried over by bookmark. At either
        // end there is no current record to take a bookmark from.
        if (rivitila && !ikkunan.Eof() && !ikkunan.Bof()) kopio.setBookmark(ikkunan.getBookmark());

        QString otsikko;
        if (rivitila) {
            // The stage code picks the caption. Other codes, and the subset window, leave it
            // empty, and the dialog then uses its own.
            if (gTyovaihe == QLatin1String("tk"))
                otsikko = QStringLiteral("Tarrat tuotteille");
            else if (gTyovaihe == QLatin1String("ak"))
                otsikko = QStringLiteral("Tarrat asiakkaista");
            else if (gTyovaihe == QLatin1String("mk"))
                otsikko = QStringLiteral("Tarrat toimittajista");
        }
        if (tulostusHooks().hintalaput) tulostusHooks().hintalaput(kopio, gTyovaihe, otsikko);

        p.setFontName(fontti);
        p.setFontBold(lihava);
        p.setFontItalic(kursiivi);
        p.setFontSize(koko);
    });
}

} // namespace KoRsTulosta
