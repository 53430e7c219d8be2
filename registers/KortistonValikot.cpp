/*
 * Builds the shared menus on a register window and routes their clicks to the stage switch, the
 * company change, the window arrangement and the help pages. The constructor creates the items,
 * hides the replenishment pop-up and attaches the handlers. Stage items pass a two-letter stage
 * code to one common method, which runs the switch under the error logger with the owner window's
 * name as module. Replenishment choices go out through a callback that the owner sets. Hiding the
 * stage items that lack a launcher is a separate call, which gives the right result only after the
 * launchers are installed.
 */
#include "registers/KortistonValikot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/frmPulma.h"
#include "platform/forms/Forms.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmTietoja.h"
#include "shell/frmYritykset.h"

#include <algorithm>

// Members are initialised in the order the class declares them, not in the order of this list, so
// a parent menu must stay declared before its items, which receive its address here. The handlers
// set below capture this, so the object has to stay at the address where it was built for as long
// as its menus can be clicked.
KortistonValikot::KortistonValikot(forms::Form* ikkuna, const QString& moduuli)
    : mnuTyovaihe(ikkuna, "mnuTyovaihe", "Työ&vaihe"),
      mnuTyovaiheAsiakaskortisto(&mnuTyovaihe, "mnuTyovaiheAsiakaskortisto", "&Asiakaskortisto"),
      mnuTyovaiheTuotekortisto(&mnuTyovaihe, "mnuTyovaiheTuotekortisto", "&Tuotekortisto"),
      mnuTyovaiheToimittajakortisto(&mnuTyovaihe, "mnuTyovaiheToimittajakortisto", "To&imittajakortisto"),
      mnuTyovaiheMyynti(&mnuTyovaihe, "mnuTyovaiheMyynti", "&Myynti"),
      mnuTyovaiheOsto(&mnuTyovaihe, "mnuTyovaiheOsto", "&Osto"),
      mnuTyovaihePikakortisto(&mnuTyovaihe, "mnuTyovaihePikakortisto", "&Pikakortisto"),
      mnuPikakortistoTasta(&mnuTyovaihePikakortisto, "mnuPikakortistoTasta", "&Tästä tietokannasta..."),
      mnuPikakortistoValitusta(&mnuTyovaihePikakortisto, "mnuPikakortistoValitusta",
                               "&Valitusta tietokannasta..."),
      mnuYritys(ikkuna, "mnuYritys", "&Yritys"),
      mnuYritysVaihdaYritys(&mnuYritys, "mnuYritysVaihdaYritys", "Vaihda &yritys"),
      mnuIkkuna(ikkuna, "mnuIkkuna", "&Ikkuna"),
      mnuIkkunaLimittain(&mnuIkkuna, "mnuIkkunaLimittain", "&Limittäin"),
      mnuIkkunaVierekkain(&mnuIkkuna, "mnuIkkunaVierekkain", "&Vierekkäin"),
      mnuIkkunaJarjesta(&mnuIkkuna, "mnuIkkunaJarjesta", "&Järjestä kuvakkeet"),
      mnuOhje(ikkuna, "mnuOhje", "&Ohje"),
      mnuOhjeEtatuki(&mnuOhje, "mnuOhjeEtatuki", "&Etätuki"),
      mnuOhjeOhjekirja(&mnuOhje, "mnuOhjeOhjekirja", "Avaa &ohjekirja"),
      mnuTukisivut(&mnuOhje, "mnuTukisivut", "Tukisivut &netissä"),
      mnuOhjePaivita(&mnuOhje, "mnuOhjePaivita", "&Päivitä ohjelma netistä"),
      mnuOhjeSeparator(&mnuOhje, "mnuOhjeSeparator", "-"),
      mnuOhjeTietoja(&mnuOhje, "mnuOhjeTietoja", "&Tietoja Korvio Tilaustenkäsittelystä..."),
      mnuTaydennysmenetelma(ikkuna, "mnuTaydennysmenetelma", "Varastontäydennysmenetelmä"),
      mnuTaydennysTilauspiste(&mnuTaydennysmenetelma, "mnuTaydennysTilauspiste", "Tilauspistemenetelmä"),
      mnuTaydennysTilausvali(&mnuTaydennysmenetelma, "mnuTaydennysTilausvali", "Tilausvälin menetelmä"),
      mnuTaydennysEnnuste(&mnuTaydennysmenetelma, "mnuTaydennysEnnuste", "Ennusteen perusteella"),
      m_ikkuna(ikkuna), m_moduuli(moduuli) {
    // The pop-up is created on the window like the bar menus, so it would appear among them if it
    // were not hidden here.
    mnuTaydennysmenetelma.setVisible(false);

    mnuTyovaiheAsiakaskortisto.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("ak"), 5143, QStringLiteral("mnuTyovaiheAsiakaskortisto_Click"));
    };
    mnuTyovaiheTuotekortisto.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("tk"), 5145, QStringLiteral("mnuTyovaiheTuotekortisto_Click"));
    };
    mnuTyovaiheToimittajakortisto.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("mk"), 5145, QStringLiteral("mnuTyovaiheToimittajakortisto_Click"));
    };
    mnuTyovaiheMyynti.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("my"), 5145, QStringLiteral("mnuTyovaiheMyynti_Click"));
    };
    mnuTyovaiheOsto.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("os"), 5145, QStringLiteral("mnuTyovaiheOsto_Click"));
    };
    mnuPikakortistoTasta.Click = [] { Tyovaihe::PikakortistoTasta(); };
    mnuPikakortistoValitusta.Click = [] { Tyovaihe::PikakortistoValitusta(); };
    mnuYritysVaihdaYritys.Click = [this] { vaihdaYritys(); };
    // The three arrange items share this helper and differ in error code, routine name and layout
    // constant. Each Click stores its own copy of the lambda, so the handlers stay valid after the
    // constructor returns. With no main window the click does nothing.
    auto jarjesta = [this](int koodi, const char* rutiini, int tapa) {
        EuroBasYht2::suojattu(koodi, m_moduuli, QString::fromLatin1(rutiini), [tapa] {
            if (forms::MDIForm* mdi = forms::MainWindow()) mdi->Arrange(tapa);
        });
    };
    mnuIkkunaLimittain.Click = [jarjesta] { jarjesta(54, "mnuIkkunaLimittain_Click", forms::vbCascade); };
    mnuIkkunaVierekkain.Click = [jarjesta] {
        jarjesta(55, "mnuIkkunaVierekkain_Click", forms::vbTileVertical);
    };
    mnuIkkunaJarjesta.Click = [jarjesta] { jarjesta(53, "mnuIkkunaJarjesta_Click", forms::vbArrangeIcons); };
    mnuOhjeEtatuki.Click = [] { kaukotuki::skauko_KaynnistaAsenna(); };
    mnuOhjeOhjekirja.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(3); };
    mnuTukisivut.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(0); };
    mnuOhjePaivita.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(1); };
    mnuOhjeTietoja.Click = [this] {
        EuroBasYht2::suojattu(59, m_moduuli, QStringLiteral("mnuOhjeTietoja_Click"),
                              [] { forms::instance<frmTietoja>().Show(forms::vbModal); });
    };
    // The callback is tested at the moment of the click, so the owner may set it at any time after
    // construction, and a click before that has no effect. The text passed on is a fixed key that
    // is independent of the menu's caption.
    mnuTaydennysTilauspiste.Click = [this] {
        if (taydennysmenetelmaValittu) taydennysmenetelmaValittu(QStringLiteral("tilauspiste"));
    };
    mnuTaydennysTilausvali.Click = [this] {
        if (taydennysmenetelmaValittu) taydennysmenetelmaValittu(QStringLiteral("tilausväli"));
    };
    mnuTaydennysEnnuste.Click = [this] {
        if (taydennysmenetelmaValittu) taydennysmenetelmaValittu(QStringLiteral("ennuste"));
    };
}

// Only hides items and never shows one again, so a launcher installed after this call does not
// bring its item back.
void KortistonValikot::piilotaPuuttuvatTyovaiheet() {
    for (forms::Menu* m : mnuTyovaihe.items()) {
        // The stage code is derived from the menu's name, so renaming a menu can detach it from
        // its stage. An item that gives no code is left alone. The code "pk" is passed over
        // because that item is the parent of a submenu, whose two entries have launchers of their
        // own and are tested below.
        const QString vaihe = Aloitus::tyovaiheValikosta(m->Name());
        if (!vaihe.isEmpty() && vaihe != QLatin1String("pk") && !Tyovaihe::onkoKaynnistin(vaihe))
            m->setVisible(false);
    }
    // Combining the test with the present visibility keeps an entry hidden if something else has
    // hidden it already; the launcher alone must not make it visible.
    mnuPikakortistoTasta.setVisible(mnuPikakortistoTasta.Visible() &&
                                    bool(Tyovaihe::kaynnistimet().pikakortistoTasta));
    mnuPikakortistoValitusta.setVisible(mnuPikakortistoValitusta.Visible() &&
                                        bool(Tyovaihe::kaynnistimet().pikakortistoValitusta));
}

void KortistonValikot::vaihdaTyovaihe(const QString& koodi, int virhekoodi, const QString& rutiini) {
    EuroBasYht2::suojattu(virhekoodi, m_moduuli, rutiini, [&] { Tyovaihe::VaihdaTyovaihe(koodi); });
    // Runs after the guarded call has returned, so the pointer is back to normal whatever the
    // stage switch set it to.
    forms::setMousePointer(forms::vbDefault);
}

void KortistonValikot::vaihdaYritys() { Tyovaihe::VaihdaYritys(m_moduuli, 77); }
