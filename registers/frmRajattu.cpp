/*
 * Shows a subset of the open register in a grid and runs the menus around it. A query reaches the
 * grid by way of the data control datRajattu: nayta takes a finished SQL sentence, while rajaa
 * builds one from a condition and remembers the condition in gRajausEhto. Both then rebind the
 * grid, complete the record count and redo captions and column widths. Many commands are hooks
 * that other modules may fill in (liitokset, kaynnistimet, piilotetutKomennot), and Form_Load
 * hides several menu items whose hook is empty.
 */
#include "registers/frmRajattu.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/frmPulma.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/KoRsTulosta.h"
#include "registers/KoSiirto.h"
#include "registers/KoTiedosto.h"
#include "registers/PiilotetutKomennot.h"
#include "output/RsLeikepoyta.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"
#include "shell/Tyovaihe.h"
#include "shell/frmTietoja.h"
#include "shell/frmYritykset.h"

#include <algorithm>

namespace {
const QString kRajattuModuuli = QStringLiteral("frmRajattu");

// Product registers keep their column widths in a file of their own, and the other register types
// share one. The name is appended directly, so gFirmanPolku must end in a path separator.
QString leveystiedosto() {
    return gFirmanPolku + (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote")
                               ? QStringLiteral("levtrkor.oma")
                               : QStringLiteral("levarkor.oma"));
}

// The ampersand marks the access key. Items 0 to 8 get the keys 1 to 9 ("Tuloste &1"), and item 9
// becomes "Tuloste 1&0" with the key 0, because 1 is already taken.
QString oletusTuloste(int n) {
    return n < 9 ? QStringLiteral("Tuloste &") + QString::number(n + 1) : QStringLiteral("Tuloste 1&0");
}

// Runs a load step; a field, column or menu item that is not there skips the step only.
template <typename F> void vaihe(F&& askel) {
    try {
        askel();
    } catch (const korvio::RuntimeError& e) {
        // Other errors go on to the caller: in Form_Load its own catch reports them, while from
        // nayta and rajaa they leave the method.
        if (e.number != korvio::err::ItemNotInCollection && e.number != korvio::err::SubscriptOutOfRange)
            throw;
    }
}
} // namespace

frmRajattu::frmRajattu() : Form(QStringLiteral("frmRajattu")) {
    setCaption(QStringLiteral("Rajattu osakortisto"));
    setMDIChild(true);
    Move(0, 0, 9600, 5400);
    datRajattu.setConnect(QStringLiteral("Access 2000;"));
    datRajattu.setVisible(false);
    grdRajattu.setDataSource(&datRajattu);
    for (int n = 0; n < 10; ++n)
        mnuOmatulosteAk1[n].setCaption(oletusTuloste(n));

    // The hook is looked up at the click and not here, so it may be filled in after the window has
    // been built.
    mnuTiedostoAvaa.Click = [] {
        EuroBasYht2::suojattu(99, kRajattuModuuli, QStringLiteral("mnuTiedostoAvaa_Click"), [] {
            if (KoRajaus::liitokset().tiedostoAvaa) KoRajaus::liitokset().tiedostoAvaa();
        });
    };
    mnuTiedostoTallennaOsaToiseksi.Click = [] {
        EuroBasYht2::suojattu(102, kRajattuModuuli, QStringLiteral("mnuTiedostoTallennaOsaToiseksi_Click"),
                              [] { KoTiedosto::TallennaToiseksiKortistoksi(); });
    };
    mnuTiedostoTallennaOsaDOS.Click = [] {
        EuroBasYht2::suojattu(101, kRajattuModuuli, QStringLiteral("mnuTiedostoTallennaOsaDOS_Click"), [] {
            if (KoRajaus::liitokset().tallennaDOS)
                KoRajaus::liitokset().tallennaDOS(QStringLiteral("rajattu"));
        });
    };
    mnuTiedostoLopeta.Click = [] {
        EuroBasYht2::suojattu(100, kRajattuModuuli, QStringLiteral("mnuTiedostoLopeta_Click"),
                              [] { Aloitus::Lopeta(); });
    };
    mnuKopioiLeikepoydalle.Click = [this] {
        if (!KoRajaus::liitokset().rsLeikepoydalle) return;
        // The clipboard routine gets a clone, because walking through the data control's own
        // recordset would move the current row of the grid with it.
        db::Recordset kopio = datRajattu.Recordset().Clone();
        KoRajaus::liitokset().rsLeikepoydalle(kopio);
    };
    mnuNaytaKaikkiSarat.Click = [this] { EuroBasYht2::se_AvaaGridSarat(*this); };
    mnuMyyjaTarratArkille.Click = [this] {
        if (KoRajaus::liitokset().tarratArkille) KoRajaus::liitokset().tarratArkille(*this);
    };
    mnuOmatulosteAk1.each([](forms::Menu& m) {
        // The index is copied into the handler, since the reference m ends with this call while
        // the handler lives as long as the menu.
        m.Click = [n = m.Index()] {
            if (KoRajaus::liitokset().omatuloste)
                KoRajaus::liitokset().omatuloste(QStringLiteral("frmRajattu"), n);
        };
    });
    mnuTyovaiheAsiakaskortisto.Click = [this] {
        tyovaihe(QStringLiteral("ak"), 5143, QStringLiteral("mnuTyovaiheAsiakaskortisto_Click"));
    };
    mnuTyovaiheTuotekortisto.Click = [this] {
        tyovaihe(QStringLiteral("tk"), 5145, QStringLiteral("mnuTyovaiheTuotekortisto_Click"));
    };
    mnuTyovaiheToimittajakortisto.Click = [this] {
        tyovaihe(QStringLiteral("mk"), 5145, QStringLiteral("mnuTyovaiheToimittajakortisto_Click"));
    };
    mnuTyovaiheMyynti.Click = [this] {
        tyovaihe(QStringLiteral("my"), 5145, QStringLiteral("mnuTyovaiheMyynti_Click"));
    };
    mnuTyovaiheOsto.Click = [this] {
        tyovaihe(QStringLiteral("os"), 5145, QStringLiteral("mnuTyovaiheOsto_Click"));
    };
    mnuPikakortistoTasta.Click = [] { Tyovaihe::PikakortistoTasta(); };
    mnuPikakortistoValitusta.Click = [] { Tyovaihe::PikakortistoValitusta(); };
    mnuYritysVaihdaYritys.Click = [this] { vaihdaYritys(); };
    // Makes a click handler for one window arrangement. All three values are captured by copy
    // because the parameters are gone by the time of the click; rutiini may stay a bare pointer as
    // its callers pass string literals. Without a main window the click does nothing.
    const auto jarjesta = [](int koodi, const char* rutiini, int tapa) {
        return [koodi, rutiini, tapa] {
            EuroBasYht2::suojattu(koodi, kRajattuModuuli, QString::fromLatin1(rutiini), [tapa] {
                if (forms::MDIForm* mdi = forms::MainWindow()) mdi->Arrange(tapa);
            });
        };
    };
    mnuIkkunaLimittain.Click = jarjesta(90, "mnuIkkunaLimittain_Click", forms::vbCascade);
    mnuIkkunaVierekkain.Click = jarjesta(91, "mnuIkkunaVierekkain_Click", forms::vbTileHorizontal);
    mnuIkkunaJarjesta.Click = jarjesta(89, "mnuIkkunaJarjesta_Click", forms::vbArrangeIcons);
    mnuOhjeEtatuki.Click = [] { kaukotuki::skauko_KaynnistaAsenna(); };
    mnuAvaaOhjekirja.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(3); };
    mnuTukisivutNetissa.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(0); };
    mnuPaivitaOhjelmaNetista.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(1); };
    mnuOhjeTietoja.Click = [] {
        EuroBasYht2::suojattu(96, kRajattuModuuli, QStringLiteral("mnuOhjeTietoja_Click"),
                              [] { forms::instance<frmTietoja>().Show(forms::vbModal); });
    };

    // The hidden register commands.
    for (forms::Menu* m :
         {&mnuTiedostoUusi, &mnuLiitaLeikepoydalta, &mnuMuokkaaPoista, &mnuMuokkaaTyhjenna, &mnuMuokkaaJarjesta})
        m->setVisible(false);
    using KoTiedosto::piilotetutKomennot;
    // The items stay hidden, but their handlers are wired all the same, so code can still run them
    // through Click.
    mnuTiedostoUusi.Click = [] {
        EuroBasYht2::suojattu(103, kRajattuModuuli, QStringLiteral("mnuTiedostoUusi_Click"),
                              [] { KoTiedosto::aja(piilotetutKomennot().tiedostoUusi); });
    };
    mnuLiitaLeikepoydalta.Click = [this] {
        db::Recordset rs = datRajattu.Recordset();
        EuroBasYht2::se_RsLeikepoydalta(rs);
    };
    mnuMuokkaaPoista.Click = [] {
        EuroBasYht2::suojattu(93, kRajattuModuuli, QStringLiteral("mnuMuokkaaPoista_Click"),
                              [] { KoTiedosto::aja(piilotetutKomennot().rajatutMuokkaaPoista); });
    };
    mnuMuokkaaTyhjenna.Click = [this] {
        EuroBasYht2::suojattu(94, kRajattuModuuli, QStringLiteral("mnuMuokkaaTyhjenna_Click"), [this] {
            // This return leaves only the inner function; the pointer reset after suojattu still
            // runs.
            if (forms::MsgBox(QStringLiteral("Tyhjennän koko osakortiston."), forms::vbOKCancel) == forms::vbCancel)
                return;
            forms::setMousePointer(forms::vbHourglass);
            // The subset is a view of the register: it is emptied by a condition no row meets.
            const KoRajaus::Suodatin s = KoRajaus::fe_ErotaJarjestys(KoRajaus::gRajausEhto);
            rajaa(QStringLiteral("1 = 0") +
                  (s.jarjestys.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + s.jarjestys));
            forms::setMousePointer(forms::vbDefault);
        });
        // Repeated outside the protected part, so that the hourglass does not stay on when an
        // error ends that part before its own reset.
        forms::setMousePointer(forms::vbDefault);
    };
    mnuMuokkaaJarjesta.Click = [] {
        EuroBasYht2::suojattu(92, kRajattuModuuli, QStringLiteral("mnuMuokkaaJarjesta_Click"), [] {
            const auto& jarjesta = piilotetutKomennot().jarjestaValiaikaisesti;
            // A lambda around an empty hook would itself count as filled in, so nullptr is passed
            // instead and aja can see that there is no command to run.
            KoTiedosto::aja(jarjesta ? std::function<void()>([&] { jarjesta(true); }) : nullptr);
        });
    };
}

// The order matters: the hook is tested before anything is closed, so a program without this stage
// keeps its register and windows. Then the register is closed, the main window unloaded and the
// new stage started. The protected part captures no this, so it touches nothing of the form once
// the main window is gone.
void frmRajattu::mnuTyovaiheOstolaskut_Click() {
    EuroBasYht2::suojattu(107, kRajattuModuuli, QStringLiteral("mnuTyovaiheOstolaskut_Click"), [] {
        forms::setMousePointer(forms::vbHourglass);
        if (!Tyovaihe::kaynnistimet().ostolaskutila)
            korvio::raise(korvio::err::OperationNotSupported, QStringLiteral("Ostolaskuja ei ole tässä ohjelmassa."));
        if (!KoGlobaalit::gKortistoRs.isNothing()) KoGlobaalit::gKortistoRs.Close();
        if (forms::Form* mdi = forms::MainWindow()) mdi->Unload();
        Tyovaihe::kaynnistimet().ostolaskutila();
        forms::setMousePointer(forms::vbDefault);
    });
    forms::setMousePointer(forms::vbDefault);
}

// Does nothing outside the stage "pk". The hook is tested before the main window is unloaded, so a
// missing one leaves the windows open; the error goes to the caller, as no suojattu surrounds this
// method.
void frmRajattu::AvaaMyyjakortisto() {
    if (gTyovaihe != QLatin1String("pk")) return;
    if (!Tyovaihe::kaynnistimet().myyjakortisto)
        korvio::raise(korvio::err::OperationNotSupported, QStringLiteral("Myyjäkortistoa ei ole tässä ohjelmassa."));
    if (forms::Form* mdi = forms::MainWindow()) mdi->Unload();
    Tyovaihe::kaynnistimet().myyjakortisto(gFirmanPolku + QStringLiteral("myyja.kvm"), false);
}

void frmRajattu::Eurolaskin() {
    KoTiedosto::aja(KoTiedosto::piilotetutKomennot().eurolaskin);
}

// Errors are met on two levels: vaihe skips a step whose item is missing, and the outer catch
// reports any other runtime error and lets the load end normally.
void frmRajattu::Form_Load() {
    try {
        vaihe([this] { Aloitus::AsetaConnect(*this); });
        vaihe([this] {
            for (int n = 0; n < 10; ++n) {
                // Reads aktulos0.oma to aktulos9.oma, one for each menu item. The key is the name
                // of the menu name box in frmOmatuloste, and an empty answer leaves the default
                // caption from the constructor.
                const QString nimi = EuroBasYht2::fe_LueIni(gFirmanPolku + QStringLiteral("aktulos") +
                                                                QString::number(n) + QStringLiteral(".oma"),
                                                            QString(), QStringLiteral("txtMenuNimi"));
                if (!nimi.isEmpty()) mnuOmatulosteAk1[n].setCaption(nimi);
            }
        });
        mnuTyovaihe.setVisible(Aloitus::gYritysAvattu);
        mnuYritys.setVisible(Aloitus::gYritysAvattu);
        const auto& l = KoRajaus::liitokset();
        mnuTiedostoAvaa.setVisible(bool(l.tiedostoAvaa));
        // Needs both the stage "ak" and the hook; either one alone leaves the item hidden.
        mnuTiedostoTallennaOsaDOS.setVisible(gTyovaihe == QLatin1String("ak") && l.tallennaDOS);
        mnuKopioiLeikepoydalle.setVisible(bool(l.rsLeikepoydalle));
        mnuMyyjaTarratArkille.setVisible(bool(l.tarratArkille));
        KoRsTulosta::HarmaaTarratIlmanTulostusta(mnuMyyjaTarratArkille);
        // The label command is the only item in this menu, so the menu follows the same hook and
        // never opens empty.
        mnuTulosta.setVisible(bool(l.tarratArkille));
        mnuOmatuloste.setVisible(bool(l.omatuloste));
        // Stages that this program has no windows for are not offered.
        for (forms::Menu* m : mnuTyovaihe.items()) {
            // An empty code means that the item stands for no stage, and such an item is left
            // alone. The loop only hides and never brings an item back.
            const QString koodi = Aloitus::tyovaiheValikosta(m->Name());
            if (!koodi.isEmpty() && !Tyovaihe::onkoKaynnistin(koodi)) m->setVisible(false);
        }
        mnuPikakortistoTasta.setVisible(bool(Tyovaihe::kaynnistimet().pikakortistoTasta));
        mnuPikakortistoValitusta.setVisible(bool(Tyovaihe::kaynnistimet().pikakortistoValitusta));
        // Set after the loop, so that this decision stands for the submenu whatever the loop did
        // to it. One of the two hooks is enough to show it.
        mnuPikakortisto.setVisible(Tyovaihe::kaynnistimet().pikakortistoTasta ||
                                   Tyovaihe::kaynnistimet().pikakortistoValitusta);
    } catch (const korvio::RuntimeError&) {
        EuroBasYht2::se_Pulma(86, kRajattuModuuli, QStringLiteral("Form_Load"));
    }
}

// The sentence is a complete query. Unlike rajaa, this leaves gRajausEhto untouched, so a caller
// that wants the condition remembered must set it itself.
void frmRajattu::nayta(const QString& lause) {
    // Loading first makes Form_Load run its connect step before Refresh opens the query.
    if (!isLoaded()) Load();
    datRajattu.setDatabaseName(KoGlobaalit::gdbKortisto);
    datRajattu.setRecordSource(lause);
    datRajattu.Refresh();
    grdRajattu.ReBind();
    forms::DataRecordset rs = datRajattu.Recordset();
    // An empty subset is passed over, as there is no record to move to.
    if (rs.RecordCount() > 0) {
        // The count of the subset is complete only after the last record has been reached.
        rs.MoveLast();
        rs.MoveFirst();
    }
    // Captions and widths belong to the columns of the newly bound grid, so they come after
    // ReBind. They are separate steps, so a missing column in one does not stop the other.
    vaihe([this] { asetaRahasarakkeet(); });
    vaihe([this] { EuroBasYht2::se_LueGridLeveydet(*this, leveystiedosto()); });
    Show();
}

void frmRajattu::rajaa(const QString& ehto) {
    KoRajaus::gRajausEhto = ehto;
    datRajattu.setDatabaseName(KoGlobaalit::gdbKortisto);
    // The table is always the open register's; fe_RajausLause joins it and the condition into the
    // query. The window is neither loaded nor shown here, in contrast to nayta.
    datRajattu.setRecordSource(KoRajaus::fe_RajausLause(KoGlobaalit::gKortistoTaulu, ehto));
    datRajattu.Refresh();
    grdRajattu.ReBind();
    forms::DataRecordset rs = datRajattu.Recordset();
    if (rs.RecordCount() > 0) {
        rs.MoveLast();
        rs.MoveFirst();
    }
    vaihe([this] { asetaRahasarakkeet(); });
    vaihe([this] { EuroBasYht2::se_LueGridLeveydet(*this, leveystiedosto()); });
}

void frmRajattu::asetaRahasarakkeet() {
    const db::Recordset rs = datRajattu.Recordset();
    if (rs.isNothing()) return;
    // Field i is taken to be grid column i, and the smaller count keeps the loop within both.
    const int n = std::min(rs.FieldCount(), grdRajattu.ColumnCount());
    for (int i = 0; i < n; ++i) {
        const QString nimi = rs.Fields(i).Name();
        // The test ignores case. The caption is built from the field name and not from the old
        // caption, so running this again gives the same result: with the currency word EUR,
        // "Hintamk" becomes "HintaEUR" each time.
        if (nimi.toLower().endsWith(QLatin1String("mk")))
            grdRajattu.Columns(i).setCaption(nimi.left(nimi.size() - 2) + EuroBasYht2::fe_Rahayksikko());
    }
}

void frmRajattu::Form_Resize() {
    EuroBasYht2::suojattu(87, kRajattuModuuli, QStringLiteral("Form_Resize"), [this] {
        // A minimized window or one without a client area has no usable size for the grid, which
        // therefore keeps its last one.
        if (WindowState() == forms::vbMinimized || ScaleWidth() <= 0 || ScaleHeight() <= 0) return;
        grdRajattu.Move(0, 0, ScaleWidth(), ScaleHeight());
    });
}

// A nonzero Cancel keeps the window open. Only the window's own close command gets it, so an
// Unload from code goes through.
void frmRajattu::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The subset closes with a new subset, the stage or the main window, never by itself.
    if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;
}

void frmRajattu::Form_Unload(int& Cancel) {
    (void)Cancel;
    // A grid without columns has no widths to keep, so closing such a window leaves the stored
    // file as it was.
    if (grdRajattu.ColumnCount() > 0) EuroBasYht2::se_TallennaGridLeveydet(*this, leveystiedosto());
}

// The source is looked up among the open windows and not taken from the drag itself. If several
// frmRivitila windows are open, the last one in the list with a datKortisto data control supplies
// the row.
void frmRajattu::grdRajattu_DragDrop() {
    EuroBasYht2::suojattu(88, kRajattuModuuli, QStringLiteral("grdRajattu_DragDrop"), [this] {
        db::Recordset lahde;
        for (forms::Form* f : forms::Forms()) {
            if (f->Name() != QLatin1String("frmRivitila")) continue;
            if (forms::Control* c = f->findControl(QStringLiteral("datKortisto")))
                if (c->kind() == forms::ControlKind::DataControl)
                    lahde = static_cast<forms::DataControl*>(c)->Recordset();
        }
        if (lahde.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
        forms::DataRecordset kohde = datRajattu.Recordset();
        // Values are copied by position and not by name, so both recordsets need the same field
        // order. With 12 fields in the source and 10 in the target, the first 10 are copied.
        const int n = std::min(lahde.FieldCount(), kohde.FieldCount());
        kohde.AddNew();
        for (int i = 0; i < n; ++i)
            kohde.Fields(i) = lahde.Fields(i).Value();
        // AddNew only opens an empty record for editing; the row is stored by this call.
        kohde.Update();
    });
}

// Four of the five menu items pass the same number, 5145, so it is rutiini that tells them apart.
// The pointer is reset after the protected part, whether or not the change of stage succeeded.
void frmRajattu::tyovaihe(const QString& koodi, int koodiNumero, const QString& rutiini) {
    EuroBasYht2::suojattu(koodiNumero, kRajattuModuuli, rutiini, [&] { Tyovaihe::VaihdaTyovaihe(koodi); });
    forms::setMousePointer(forms::vbDefault);
}

// No suojattu here: the module name and the number are handed on to VaihdaYritys instead.
void frmRajattu::vaihdaYritys() { Tyovaihe::VaihdaYritys(kRajattuModuuli, 109); }
