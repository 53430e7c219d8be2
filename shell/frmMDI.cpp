#include "shell/frmMDI.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Kirjoitusketju.h"
#include "foundation/frmPulma.h"
#include "platform/forms/Forms.h"
#include "platform/os/Keyboard.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"
#include "shell/Tyovaihe.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmTietoja.h"
#include "shell/frmYritykset.h"

#include <QDate>

namespace {
const QString kMDIModuuli = QStringLiteral("frmMDI");

// Hides a menu whose items are all hidden: an empty menu would only puzzle the user.
void piilotaTyhja(forms::Menu& valikko) {
    for (forms::Menu* m : valikko.items())
        if (m->Visible() && !m->isSeparator()) return;
    valikko.setVisible(false);
}
} // namespace

frmMDI::frmMDI() : forms::MDIForm(QStringLiteral("frmMDI")) {
    setCaption(QString::fromUtf8(Aloitus::kOhjelmanOtsikko));
    Move(0, 0, 12000, 8000);
    mnuIkkuna.setWindowList(true);
    pnlJatka.setVisible(false);
    // Alt+J reaches it from any child window: no stage of the guide uses J on its own.
    cmdJatka.setCaption(QStringLiteral("&Jatka perustamista!"));
    datALV.setCaption(QStringLiteral("datALV"));
    datALV.setConnect(QStringLiteral("Access 2000;"));
    // Read by the VAT routines only; its arrows would mean nothing to the user.
    datALV.setVisible(false);
    cmdTauko.setCaption(QStringLiteral("Tauolle"));

    mnuTiedostoLopeta.Click = [] { Aloitus::Lopeta(); };
    mnuTyovaiheAsiakaskortisto.Click = [this] {
        tyovaiheValikosta(QStringLiteral("ak"), 5143, QStringLiteral("mnuTyovaiheAsiakaskortisto_Click"));
    };
    mnuTyovaiheTuotekortisto.Click = [this] {
        tyovaiheValikosta(QStringLiteral("tk"), 5145, QStringLiteral("mnuTyovaiheTuotekortisto_Click"));
    };
    mnuTyovaiheToimittajakortisto.Click = [this] {
        tyovaiheValikosta(QStringLiteral("mk"), 5145, QStringLiteral("mnuTyovaiheToimittajakortisto_Click"));
    };
    mnuTyovaiheMyynti.Click = [this] {
        tyovaiheValikosta(QStringLiteral("my"), 5145, QStringLiteral("mnuTyovaiheMyynti_Click"));
    };
    mnuTyovaiheOsto.Click = [this] {
        tyovaiheValikosta(QStringLiteral("os"), 5145, QStringLiteral("mnuTyovaiheOsto_Click"));
    };
    mnuPikakortistoTasta.Click = [] { Tyovaihe::PikakortistoTasta(); };
    mnuPikakortistoValitusta.Click = [] { Tyovaihe::PikakortistoValitusta(); };
    mnuYritysVaihdaYritys.Click = [] { Tyovaihe::VaihdaYritys(kMDIModuuli); };
    mnuIkkunaLimittain.Click = [this] {
        EuroBasYht2::suojattu(110, kMDIModuuli, QStringLiteral("mnuIkkunaLimittain_Click"),
                              [this] { Arrange(forms::vbCascade); });
    };
    mnuIkkunaJarjesta.Click = [this] {
        EuroBasYht2::suojattu(109, kMDIModuuli, QStringLiteral("mnuIkkunaJarjesta_Click"),
                              [this] { Arrange(forms::vbArrangeIcons); });
    };
    mnuIkkunaVierekkain.Click = [this] {
        EuroBasYht2::suojattu(111, kMDIModuuli, QStringLiteral("mnuIkkunaVierekkain_Click"),
                              [this] { Arrange(forms::vbTileHorizontal); });
    };
    mnuOhjeEtatuki.Click = [] { kaukotuki::skauko_KaynnistaAsenna(); };
    mnuOhjeOhjekirja.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(3); };
    mnuTukisivut.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(0); };
    mnuOhjePaivita.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(1); };
    mnuOhjeTietoja.Click = [] { forms::instance<frmTietoja>().Show(forms::vbModal); };
    cmdTauko.Click = [] { EuroBasYht2::se_AikaleimaTauko(); };
    cmdJatka.Click = [] {
        EuroBasYht2::suojattu(68, kMDIModuuli, QStringLiteral("cmdJatka_Click"), [] {
            if (Tyovaihe::kaynnistimet().jatkaPerustamista) Tyovaihe::kaynnistimet().jatkaPerustamista();
        });
    };
}

QString frmMDI::numlockTeksti(bool caps, bool num, bool ins, bool scroll) {
    auto rivi = [](const char* nimi, bool on) {
        return QString::fromLatin1(nimi) + (on ? QStringLiteral(" = ON") : QStringLiteral(" = OFF"));
    };
    return rivi("Caps", caps) + QStringLiteral("\r\n") + rivi("Num", num) + QStringLiteral("\r\n") +
           rivi("Ins", ins) + QStringLiteral("\r\n") + rivi("Scroll", scroll);
}

void frmMDI::Form_Load() {
    EuroBasYht2::suojattu(1007, kMDIModuuli, QStringLiteral("MDIForm_Load"), [this] {
        Aloitus::gUudenTilauksenPvm = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
        if (Aloitus::gYritysAvattu) {
            pnlJatka.setVisible(false);
        } else {
            // During a new company's start-up guide no stage can be chosen.
            mnuTyovaihe.setVisible(false);
            mnuYritys.setVisible(false);
        }
        // The role's stage rules hold for the main window's own menu too, so a user who has
        // closed every child window reaches no stage that the role may not open.
        Aloitus::AsetaPaaikkunanValikot(*this);
        // Stages whose windows this program does not have are not offered.
        for (forms::Menu* m : mnuTyovaihe.items()) {
            const QString vaihe = Aloitus::tyovaiheValikosta(m->Name());
            if (!vaihe.isEmpty() && !Tyovaihe::onkoKaynnistin(vaihe)) m->setVisible(false);
        }
        mnuPikakortistoTasta.setVisible(bool(Tyovaihe::kaynnistimet().pikakortistoTasta));
        mnuPikakortistoValitusta.setVisible(bool(Tyovaihe::kaynnistimet().pikakortistoValitusta));
        piilotaTyhja(mnuTyovaihe);
        setWindowState(forms::vbMaximized);

        const QString tiedosto = gDataKansio + QStringLiteral("numlock.oma");
        const std::pair<const char*, os::LockKey> lukot[] = {{"Caps", os::LockKey::CapsLock},
                                                             {"Num", os::LockKey::NumLock},
                                                             {"Ins", os::LockKey::Insert},
                                                             {"Scroll", os::LockKey::ScrollLock}};
        for (const auto& [avain, lukko] : lukot)
            os::setLockState(lukko, EuroBasYht2::fe_IniLue(tiedosto, {}, QString::fromLatin1(avain)) ==
                                        QLatin1String("ON"));
    });
}

void frmMDI::Form_Resize() {
    if (WindowState() == forms::vbMinimized) return;
    const int w = ScaleWidth();
    const int h = ScaleHeight();
    if (w <= 0 || h <= 0) return;
    // The guide's bar sits at the top and the break bar at the bottom, full width.
    pnlJatka.Move(0, 0, w, 495);
    SSPanel1.Move(0, std::max(0, h - 405), w, 405);
}

void frmMDI::Form_QueryUnload(int& Cancel, int UnloadMode) {
    if (UnloadMode != forms::vbFormCode) {
        forms::MsgBox(QStringLiteral("Sulje ohjelma valitsemalla Tiedosto|Lopeta"));
        Cancel = 1;
    }
    // The child windows' places are kept also when the close was refused.
    if (gTyovaihe == QLatin1String("my"))
        EuroBasYhteinen::se_TallennaIkkunoidenPaikat(QStringLiteral("mymdikk.oma"));
    else if (gTyovaihe == QLatin1String("os"))
        EuroBasYhteinen::se_TallennaIkkunoidenPaikat(QStringLiteral("osmdikk.oma"));
}

void frmMDI::Form_Unload(int&) {
    // The key states are a setting of their own: a disk with no room for them is no reason to
    // leave the company without its backup. A company that a full disk kept from opening goes
    // without writing them.
    if (!EuroBasYht2::fe_KirjoitusSeis())
        EuroBasYht2::suojattu(71, kMDIModuuli, QStringLiteral("MDIForm_Unload"), [] {
            EuroBasYht2::se_KirjoitaTiedosto(
                gDataKansio + QStringLiteral("numlock.oma"),
                numlockTeksti(os::isLockOn(os::LockKey::CapsLock), os::isLockOn(os::LockKey::NumLock),
                              os::isLockOn(os::LockKey::Insert), os::isLockOn(os::LockKey::ScrollLock)));
        });
    EuroBasYht2::suojattu(71, kMDIModuuli, QStringLiteral("MDIForm_Unload"), [] {
        if (Aloitus::gLopetetaan) {
            // What leaving could not save is told before the backup begins.
            EuroBasYht2::Kirjoitusketju::kerroTallentamattomat();
            forms::DoEvents();
            Aloitus::TarjoaVarmuus();
            Aloitus::gLopetetaan = false;
        }
    });
}

void frmMDI::tyovaiheValikosta(const QString& koodi, int koodiNumero, const QString& rutiini) {
    EuroBasYht2::suojattu(koodiNumero, kMDIModuuli, rutiini, [&] { Tyovaihe::VaihdaTyovaihe(koodi); });
    forms::setMousePointer(forms::vbDefault);
}
