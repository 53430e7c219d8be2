/*
 * Shows the rows held by datHakutulos in a grid and lets the user pick one, print or copy them.
 * The data control feeds grdHakutulos, so the grid and the menu commands work on the same
 * recordset. Choosing a row by button, menu or double-click ends in valittu, which hands over to
 * KoGlobaalit. Printing and clipboard work are done through hooks in KoRajaus::liitokset, and
 * Form_Load shows those entries only where a hook is set. Closing by the user hides the window
 * instead of unloading it, which keeps the rows for the next look.
 */
#include "registers/frmKoHakutulos.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/KoSiirto.h"
#include "registers/KoTiedosto.h"
#include "registers/PiilotetutKomennot.h"
#include "registers/frmHaku.h"
#include "shell/Roolit.h"

namespace {
const QString kKoHakutulosModuuli = QStringLiteral("frmKoHakutulos");
} // namespace

frmKoHakutulos::frmKoHakutulos() : Form(QStringLiteral("frmKoHakutulos")) {
    setCaption(QStringLiteral("Hakutulos"));
    setMDIChild(true);
    Move(0, 0, 9120, 5640);
    SSPanel1.setCaption(QString());
    datHakutulos.setConnect(QStringLiteral("Access 2000;"));
    // The control only carries the recordset for the grid and the menu commands, so the user gets
    // no record buttons to move with.
    datHakutulos.setVisible(false);
    grdHakutulos.setDataSource(&datHakutulos);
    grdHakutulos.setAllowAddNew(false);
    cmdValitse.setCaption(QStringLiteral("&Valitse"));
    cmdValitse.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);

    cmdValitse.Click = [this] { valittu(); };
    mnuTiedostoValitse.Click = [this] { valittu(); };
    cmdPeruuta.Click = [this] { Hide(); };
    mnuTiedostoSulje.Click = [this] { Hide(); };
    mnuLeikepoydalleLista.Click = [this] {
        // Form_Load hides this entry when the hook is unset, but it looks only once, so the click
        // tests again before calling it.
        if (!KoRajaus::liitokset().rsLeikepoydalle) return;
        // The hook gets a clone rather than the recordset the grid is bound to.
        db::Recordset kopio = datHakutulos.Recordset().Clone();
        KoRajaus::liitokset().rsLeikepoydalle(kopio);
    };
    mnuLeikepoydalleKortti.Click = [this] {
        if (!KoRajaus::liitokset().rsLeikepoydalleKaikki) return;
        db::Recordset kopio = datHakutulos.Recordset().Clone();
        KoRajaus::liitokset().rsLeikepoydalleKaikki(kopio);
    };
    // The position in this array is the print kind given to hakutulosTulosta: 0 for the list form
    // up to 3 for all rows. Reordering the entries changes what each menu prints.
    forms::Menu* tulosteet[] = {&mnuPaperilleLista, &mnuRivitVierekkain, &mnuYksiRivi, &mnuKaikkiRivit};
    for (int i = 0; i < 4; ++i)
        tulosteet[i]->Click = [this, i] {
            if (KoRajaus::liitokset().hakutulosTulosta) KoRajaus::liitokset().hakutulosTulosta(*this, i);
        };
    grdHakutulos.DblClick = [this] { valittu(); };

    // The hidden register commands.
    for (forms::Menu* m : {&mnuTiedostoUusi, &mnuTiedostoAvaa, &mnuTallennaToiseksiKortistoksi, &mnuTallennaDOSmuotoon,
                           &mnuTiedostoLopeta, &mnuMuokkaa})
        m->setVisible(false);
    using KoTiedosto::piilotetutKomennot;
    // The entries stay wired although they are hidden, so making one visible again is enough to
    // bring it back.
    mnuTiedostoUusi.Click = [] {
        EuroBasYht2::suojattu(119, kKoHakutulosModuuli, QStringLiteral("mnuTiedostoUusi_Click"),
                              [] { KoTiedosto::aja(piilotetutKomennot().tiedostoUusi); });
    };
    mnuTiedostoAvaa.Click = [] {
        EuroBasYht2::suojattu(117, kKoHakutulosModuuli, QStringLiteral("mnuTiedostoAvaa_Click"), [] { KoTiedosto::TiedostoAvaa(); });
    };
    mnuTallennaToiseksiKortistoksi.Click = [] {
        EuroBasYht2::suojattu(116, kKoHakutulosModuuli, QStringLiteral("mnuTallennaToiseksiKortistoksi_Click"),
                              [] { KoTiedosto::aja(piilotetutKomennot().tallennaHakutulosKortistoksi); });
    };
    mnuTallennaDOSmuotoon.Click = [] {
        EuroBasYht2::suojattu(115, kKoHakutulosModuuli, QStringLiteral("mnuTallennaDOSmuotoon_Click"),
                              [] { KoTiedosto::TallennaDOSkortistoksi(QStringLiteral("hakutulos")); });
    };
    mnuTiedostoLopeta.Click = [] {
        EuroBasYht2::suojattu(118, kKoHakutulosModuuli, QStringLiteral("mnuTiedostoLopeta_Click"), [] { KoTiedosto::TiedostoLopeta(); });
    };
    mnuEtsi.Click = [this] {
        // The search dialog works on the search result itself.
        KoGlobaalit::gKortistoRs = datHakutulos.Recordset();
        forms::instance<frmHaku>().Show(forms::vbModal);
    };
    mnuAakkosta.Click = [this] {
        const auto& aakkosta = piilotetutKomennot().aakkostaRs;
        // An unset hook reaches aja as an empty function. The type is spelled out because a lambda
        // and nullptr have no common type for the conditional.
        KoTiedosto::aja(aakkosta ? std::function<void()>([&] { aakkosta(datHakutulos); }) : nullptr);
    };
}

// Visibility follows the hooks as they are at load time, so they must be set before the window is
// first loaded.
void frmKoHakutulos::Form_Load() {
    Aloitus::AsetaConnect(*this);
    const auto& l = KoRajaus::liitokset();
    mnuLeikepoydalleLista.setVisible(bool(l.rsLeikepoydalle));
    mnuLeikepoydalleKortti.setVisible(bool(l.rsLeikepoydalleKaikki));
    for (forms::Menu* m : {&mnuPaperilleLista, &mnuRivitVierekkain, &mnuYksiRivi, &mnuKaikkiRivit})
        m->setVisible(bool(l.hakutulosTulosta));
    // With none of the three hooks set, the whole menu goes, as it would have no visible entry.
    mnuTulosta.setVisible(l.rsLeikepoydalle || l.rsLeikepoydalleKaikki || l.hakutulosTulosta);
}

void frmKoHakutulos::Form_Resize() {
    EuroBasYht2::suojattu(113, kKoHakutulosModuuli, QStringLiteral("Form_Resize"), [this] {
        if (WindowState() == forms::vbMinimized) return;
        const int korkeus = ScaleHeight() - SSPanel1.Top();
        // A window too small to hold the panel leaves the controls where they were.
        if (korkeus <= 0 || ScaleWidth() <= 0) return;
        SSPanel1.Move(0, SSPanel1.Top(), ScaleWidth(), korkeus);
        const int napit = 495;
        // The button strip takes 495 from the bottom. With a panel 4800 high the grid gets 4800 -
        // 495 - 120 = 4185 and the buttons start at 4365. A panel 500 high would give -115, which
        // qMax turns into 0.
        grdHakutulos.Move(60, 60, qMax(0, ScaleWidth() - 120), qMax(0, korkeus - napit - 120));
        cmdValitse.Move(cmdValitse.Left(), korkeus - napit + 60);
        cmdPeruuta.Move(cmdPeruuta.Left(), korkeus - napit + 60);
    });
}

// Only the close box is turned into hiding. Other unload modes leave Cancel untouched, so the
// program itself can still unload the window.
void frmKoHakutulos::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The user's close box hides the window as "&Sulje" does; the results stay for the next look.
    if (UnloadMode == forms::vbFormControlMenu) {
        Cancel = 1;
        Hide();
    }
}

void frmKoHakutulos::valittu() {
    KoGlobaalit::SiirryHakutuloksenRiviin();
}
