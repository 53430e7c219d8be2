/*
 * Decides what the signed-in role may open, see and change, and applies that to the controls of a
 * window. The role is derived from global flags. Functions that take the role as an argument hold
 * the rules and touch no window, while those that take a form or a grid look up the current role
 * and change menus, columns and controls by name. One option, read only for a Myyja, widens that
 * role's stages. Names and captions are matched as text with case counted, so renaming a control
 * or a column changes what a rule reaches.
 */
#include "shell/Roolit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Menu.h"
#include "shell/Aloitus.h"
#include "shell/Salasanat.h"

#include <array>

namespace Aloitus {

namespace {

// Ties a stage code to its menu item. The code is also what gTyovaihe is compared with, so the
// table serves both permission checks and finding the current stage's menu.
struct Tyovaihe {
    const char* koodi;
    const char* valikko;  // the stage's item in a Työvaihe menu
};
// In the order of the Työvaihe menu.
constexpr std::array<Tyovaihe, 6> kTyovaiheet{{
    {"ak", "mnuTyovaiheAsiakaskortisto"},
    {"tk", "mnuTyovaiheTuotekortisto"},
    {"mk", "mnuTyovaiheToimittajakortisto"},
    {"my", "mnuTyovaiheMyynti"},
    {"os", "mnuTyovaiheOsto"},
    {"pk", "mnuTyovaihePikakortisto"},
}};

const QString kMyyjaNaytaJokainen = QStringLiteral("chkMyyjaNaytaJokainenTyovaihe");

} // namespace

// Reads the flags in a fixed order, so the first one set wins if several are. With none of the
// three set the answer is Varastotyontekija; gVarastotyontekija itself is not consulted.
Rooli nykyinenRooli()
{
    if (gPaakayttaja)
        return Rooli::Paakayttaja;
    if (gMyyja)
        return Rooli::Myyja;
    if (gKatsoja)
        return Rooli::Katsoja;
    return Rooli::Varastotyontekija;
}

void asetaRooli(Rooli rooli)
{
    // Each flag is assigned from a comparison, so setting a new role also clears the previous one
    // and no more than one flag stays true.
    gPaakayttaja = rooli == Rooli::Paakayttaja;
    gVarastotyontekija = rooli == Rooli::Varastotyontekija;
    gMyyja = rooli == Rooli::Myyja;
    gKatsoja = rooli == Rooli::Katsoja;
}

bool fe_Optio(const QString& checkBoxName)
{
    // The option in force is what the password dialog shows for it.
    return fe_NakymaValittu(fe_NakymaArvo(checkBoxName));
}

// The single rule for opening a stage; the menu limits and the check before opening both go
// through it. For example, a Myyja without the option gets "my" but not "os", while a Katsoja gets
// both of these and none of the card stages.
bool mayOpenStage(Rooli rooli, const QString& stageCode, bool myyjaNaytaJokainenTyovaihe)
{
    bool tunnettu = false;
    for (const Tyovaihe& t : kTyovaiheet)
        tunnettu = tunnettu || stageCode == QLatin1String(t.koodi);
    // This comes before the role is looked at, so an unknown or empty code is refused even for a
    // Paakayttaja.
    if (!tunnettu)
        return false;
    const bool myynti = stageCode == QLatin1String("my");
    const bool osto = stageCode == QLatin1String("os");
    switch (rooli) {
    case Rooli::Paakayttaja:
        return true;
    case Rooli::Myyja:
        return myynti || myyjaNaytaJokainenTyovaihe;
    case Rooli::Varastotyontekija:
    case Rooli::Katsoja:
        return myynti || osto;
    }
    // Reached only if the value is none of the enumerators; access is then refused.
    return false;
}

bool SaakoAvataTyovaiheen(const QString& stageCode)
{
    const Rooli rooli = nykyinenRooli();
    // The option file is read only where it can matter.
    const bool optio = rooli == Rooli::Myyja && fe_Optio(kMyyjaNaytaJokainen);
    return mayOpenStage(rooli, stageCode, optio);
}

// Asks and, on refusal, tells the user, so a caller only has to stop when it gets false.
bool VarmistaTyovaihe(const QString& stageCode)
{
    if (SaakoAvataTyovaiheen(stageCode))
        return true;
    // The pointer is put back first, so that the message is not shown under an hourglass a caller
    // may have set.
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(QStringLiteral("Tämä työvaihe ei ole käytettävissä tällä salasanalla."), forms::vbExclamation);
    return false;
}

// The codes come out in table order, which is the menu order.
QStringList sallitutTyovaiheet(Rooli rooli, bool myyjaNaytaJokainenTyovaihe)
{
    QStringList tulos;
    for (const Tyovaihe& t : kTyovaiheet)
        if (mayOpenStage(rooli, QLatin1String(t.koodi), myyjaNaytaJokainenTyovaihe))
            tulos << QLatin1String(t.koodi);
    return tulos;
}

// Gives an empty string for a menu that opens no stage, and callers must take that as "not a
// stage" instead of passing it to mayOpenStage, which would refuse it.
QString tyovaiheValikosta(const QString& menuName)
{
    for (const Tyovaihe& t : kTyovaiheet)
        if (menuName == QLatin1String(t.valikko))
            return QLatin1String(t.koodi);
    // These two items lead to the same stage as the table's own item for "pk", so they have to be
    // limited with it.
    if (menuName == QLatin1String("mnuPikakortistoTasta") || menuName == QLatin1String("mnuPikakortistoValitusta"))
        return QStringLiteral("pk");
    return {};
}

// A menu not in the result is left as it is; an empty list means the role changes nothing here.
// The Katsoja's stage menus are hidden by RajaaTyovaiheet instead.
QList<ValikonNakyvyys> roolinValikot(Rooli rooli, bool myyjaNaytaJokainenTyovaihe)
{
    QList<ValikonNakyvyys> tulos;
    const auto piilota = [&tulos](std::initializer_list<const char*> nimet) {
        for (const char* n : nimet)
            tulos.append({QLatin1String(n), false});
    };
    switch (rooli) {
    case Rooli::Paakayttaja:
    case Rooli::Katsoja:
        break;
    case Rooli::Myyja:
        // These get the option's value, not a plain false: with the option on they are explicitly
        // made visible, which can undo an earlier hiding.
        for (const char* n : {"mnuTyovaihePikakortisto", "mnuTyovaiheAsiakaskortisto", "mnuTyovaiheToimittajakortisto",
                              "mnuTyovaiheTuotekortisto", "mnuTyovaiheOsto"})
            tulos.append({QLatin1String(n), myyjaNaytaJokainenTyovaihe});
        // Hidden from a Myyja whatever the option says.
        piilota({"mnuTilasto", "mnuVarastonArvo"});
        break;
    case Rooli::Varastotyontekija:
        piilota({"mnuTyovaihePikakortisto", "mnuTyovaiheAsiakaskortisto", "mnuTyovaiheToimittajakortisto",
                 "mnuTyovaiheTuotekortisto", "mnuTilasto", "mnuVarastonArvo", "mnuPoistaNollahintaisetRivit",
                 "mnuTuoterivitLeikepoydalle"});
        break;
    }
    return tulos;
}

bool katsojanLukitsema(const QString& formName)
{
    for (const char* n : {"frmYritykset", "frmTietoja", "frmSQLkysymys", "frmSQLtilasto"})
        if (formName == QLatin1String(n))
            return false;
    return !formName.contains(QLatin1String("frmVanhat"));
}

bool katsojanSallimaValikko(const QString& menuName)
{
    // Parts of names: one hit anywhere in the name is enough. "arastotilanne" lacks its first
    // letter so that it matches with either a capital or a small v.
    for (const char* osa : {"mnuTilasto", "Tilasto", "tilasto", "mnuYritys", "mnuIkkuna", "mnuOhje", "mnuTiedostoAvaa",
                            "mnuAvaa", "mnuSQL", "arastotilanne", "mnuTulosta", "VarastonArvo", "Separator", "IkkunaSep"})
        if (menuName.contains(QLatin1String(osa)))
            return true;
    // Whole names only. "mnuTyovaihe" as a part would also let through
    // "mnuTyovaiheAsiakaskortisto", which must stay locked.
    for (const char* n : {"mnuTiedosto", "mnuTiedostoLopeta", "mnuTiedostoAvaa", "mnuTyovaihe", "mnuTyovaiheOsto",
                          "mnuTyovaiheMyynti", "mnuTukisivut", "mnuNaytaTuotteenValokuva", "mnuLueIkkunoidenPaikat",
                          "mnuNayta", "mnuTiedostoTyhjennaLasku"})
        if (menuName == QLatin1String(n))
            return true;
    return false;
}

// Works on the caption the user sees, not the field name. For a Varastotyontekija "Myyty euro" is
// hidden because it contains " e", while "Myyty kpl" matches no part and stays.
bool piilotetaankoSarake(Rooli rooli, const QString& caption)
{
    switch (rooli) {
    case Rooli::Paakayttaja:
    case Rooli::Katsoja:
        return false;
    case Rooli::Myyja:
        return caption.contains(QLatin1String("eskihinta"));
    case Rooli::Varastotyontekija:
        for (const char* osa : {" e", " %", "hinta", "summa", "Pros", "Val", "Eur"})
            if (caption.contains(QLatin1String(osa)))
                return true;
        return false;
    }
    return false;
}

// Field names compared whole, unlike the caption parts in piilotetaankoSarake. Here quantities
// such as "Ostettu kpl" are listed too.
QStringList piilotettavatTuotekentat(Rooli rooli)
{
    switch (rooli) {
    case Rooli::Myyja:
        return {"Ostohinta", "Ostettu kpl", "Ostettu euro", "Viimeisin ostohinta", "Keskihinta varastossa",
                "Arveltu tuleva ostohinta", "Ostettu mk"};
    case Rooli::Varastotyontekija:
        return {"Ostohinta", "Myyntihinta", "Myyntihinta2", "Myyntihinta3", "Myyty kpl", "Myyty euro",
                "Ostettu kpl", "Ostettu euro", "Viimeisin ostohinta", "Keskihinta varastossa", "OVH",
                "Arveltu tuleva ostohinta", "Myyty mk", "Ostettu mk"};
    default:
        return {};
    }
}

bool saakoNayttaaKirjaaLahetetyksi(Rooli rooli, bool myyjaLahetyskyvyton)
{
    return !(rooli == Rooli::Myyja && myyjaLahetyskyvyton);
}

// ---- Applied to a window ------------------------------------------------------------------

void NaytetaankoHintatiedot(forms::Form& form)
{
    EuroBasYht2::suojattu(8979, QStringLiteral("Aloitus"), QStringLiteral("NaytetaankoHintatiedot"), [&form] {
        const Rooli rooli = nykyinenRooli();
        const bool optio = rooli == Rooli::Myyja && fe_Optio(kMyyjaNaytaJokainen);
        const QList<ValikonNakyvyys> saannot = roolinValikot(rooli, optio);
        // Spares the walk through the controls for roles without rules.
        if (saannot.isEmpty())
            return;
        for (forms::Control* c : form.Controls()) {
            if (c->kind() != forms::ControlKind::Menu)
                continue;
            for (const ValikonNakyvyys& s : saannot)
                if (c->Name() == s.valikko)
                    c->setVisible(s.nakyy);
        }
    });
}

// Only hides, never shows, so it can follow NaytetaankoHintatiedot without undoing what that hid.
void RajaaTyovaiheet(forms::Form& form)
{
    const Rooli rooli = nykyinenRooli();
    const bool optio = rooli == Rooli::Myyja && fe_Optio(kMyyjaNaytaJokainen);
    for (forms::Control* c : form.Controls()) {
        if (c->kind() != forms::ControlKind::Menu)
            continue;
        const QString vaihe = tyovaiheValikosta(c->Name());
        if (!vaihe.isEmpty() && !mayOpenStage(rooli, vaihe, optio))
            c->setVisible(false);
    }
}

void AsetaPaaikkunanValikot(forms::Form& form)
{
    EuroBasYht2::suojattu(8979, QStringLiteral("Aloitus"), QStringLiteral("NaytetaankoHintatiedot"), [&form] {
        NaytetaankoHintatiedot(form);
        // Still runs when the call above finds no rules, and for a Katsoja it is the step that
        // hides the card stages.
        RajaaTyovaiheet(form);
    });
}

// Only switches things off; nothing here unlocks a window if the role changes later.
void LukitseKatselutilaan(forms::Form& form)
{
    if (!gKatsoja || !katsojanLukitsema(form.Name()))
        return;
    using K = forms::ControlKind;
    for (forms::Control* c : form.Controls()) {
        // A control that refuses a change is skipped, as the lock ignores every failure.
        try {
            switch (c->kind()) {
            case K::Menu:
                if (!katsojanSallimaValikko(c->Name()))
                    c->setEnabled(false);
                break;
            case K::ComboBox:
            case K::Panel3D:
            case K::DataControl:
            case K::CommonDialog:
            case K::FolderChooser:
            case K::Timer:
            case K::Other:
                break;
            // The grid itself stays enabled so that it can still be browsed; only adding, editing
            // and deleting are turned off. A DBGrid has no case of its own and is disabled whole.
            case K::TDBGrid: {
                auto* grid = static_cast<forms::Grid*>(c);
                grid->setAllowAddNew(false);
                grid->setAllowUpdate(false);
                grid->setAllowDelete(false);
                break;
            }
            default:
                c->setEnabled(false);
                if (c->Name() == QLatin1String("cmdTagiTuoteriviksi"))
                    c->setVisible(false);
                break;
            }
        } catch (...) {
        }
    }
}

// Despite the name the item is not hidden: the current stage's item is ticked and disabled. Stage
// "pk" is left out, so its item stays selectable.
void PiilotaTurhaTyovaiheMenu(forms::Form& form)
{
    EuroBasYht2::suojattu(8981, QStringLiteral("Työvaihe"), QStringLiteral("PiilotaTurhaTyovaiheMenu"), [&form] {
        QString nimi;
        for (const Tyovaihe& t : kTyovaiheet)
            if (gTyovaihe == QLatin1String(t.koodi) && gTyovaihe != QLatin1String("pk"))
                nimi = QLatin1String(t.valikko);
        if (nimi.isEmpty())
            return;
        for (forms::Control* c : form.Controls()) {
            if (c->kind() == forms::ControlKind::Menu && c->Name() == nimi) {
                static_cast<forms::Menu*>(c)->setChecked(true);
                c->setEnabled(false);
                return;
            }
        }
    });
}

void PiilotaHintatiedotGridista(forms::Form& form)
{
    EuroBasYht2::suojattu(8983, QStringLiteral("Aloitus"), QStringLiteral("PiilotaHintatiedotGridista"), [&form] {
        const Rooli rooli = nykyinenRooli();
        if (rooli == Rooli::Paakayttaja || rooli == Rooli::Katsoja)
            return;
        for (forms::Control* c : form.Controls()) {
            if (c->kind() != forms::ControlKind::DBGrid && c->kind() != forms::ControlKind::TDBGrid)
                continue;
            auto* grid = static_cast<forms::Grid*>(c);
            // Columns are only ever hidden here, so a column hidden earlier for another reason
            // stays hidden.
            for (int i = 0; i < grid->ColumnCount(); ++i)
                if (piilotetaankoSarake(rooli, grid->Columns(i).Caption()))
                    grid->Columns(i).setVisible(false);
        }
    });
}

// Expects kentat[i] to be the field behind column i. Both states are set, so columns that are not
// on the role's list are shown again.
void PiilotaHintatiedotTuoteikkunasta(forms::Grid& grid, const QStringList& kentat)
{
    EuroBasYht2::suojattu(8982, QStringLiteral("Aloitus"), QStringLiteral("PiilotaHintatiedotTuoteikkunasta"),
                          [&grid, &kentat] {
                              const QStringList piilotettavat = piilotettavatTuotekentat(nykyinenRooli());
                              for (int i = 0; i < grid.ColumnCount(); ++i) {
                                  // The size test comes first because the grid may have more
                                  // columns than names: with 3 names and 5 columns, columns 3 and
                                  // 4 are shown.
                                  const bool piiloon = i < kentat.size() && piilotettavat.contains(kentat[i]);
                                  grid.Columns(i).setVisible(!piiloon);
                              }
                          });
}

void AsetaConnect(forms::Form& form)
{
    // Data controls need no connect string over SQLite; the rest is the role's.
    EuroBasYht2::suojattu(1085, QStringLiteral("Aloitus"), QStringLiteral("AsetaConnect"), [&form] {
        PiilotaTurhaTyovaiheMenu(form);
        NaytetaankoHintatiedot(form);
        // The lock never enables anything, so the current stage's item disabled above stays so
        // even though katsojanSallimaValikko allows it.
        LukitseKatselutilaan(form);
    });
}

} // namespace Aloitus

namespace TmvGlobaalit {

bool SaakoNayttaaKirjaaLahetetyksiPainikkeen()
{
    return EuroBasYht2::suojattu(
        4052, QStringLiteral("TmvGlobaalit"), QStringLiteral("SaakoNayttaaKirjaaLahetetyksiPainikkeen"), [] {
            const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
            // The option is looked up only for a Myyja, as it cannot change the answer for other
            // roles.
            return Aloitus::saakoNayttaaKirjaaLahetetyksi(
                rooli, rooli == Aloitus::Rooli::Myyja && Aloitus::fe_Optio(QStringLiteral("chkMyyjaLahetyskyvyton")));
        },
        false);
}

} // namespace TmvGlobaalit
