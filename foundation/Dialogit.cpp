#include "foundation/Dialogit.h"

#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"

namespace Dialogit {

void asetaOkJaPeruuta(forms::Form& dialogi, forms::CommandButton& cmdOK, forms::CommandButton& cmdPeruuta,
                      std::function<void()> ok) {
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdOK.Click = std::move(ok);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [&dialogi] { dialogi.Unload(); };
}

namespace {

// Runs `lue` on the box's text; a refusal is shown and the focus goes back to the box.
template <class Lue>
std::optional<QString> luettu(forms::Control& ruutu, Lue&& lue) {
    try {
        return lue();
    } catch (const rt::TypedPathRefused& e) {
        forms::MsgBox(e.description, forms::vbExclamation);
    } catch (const rt::ForeignLink& e) {
        forms::MsgBox(e.description, forms::vbExclamation);
    }
    ruutu.SetFocus();
    return std::nullopt;
}

} // namespace

std::optional<QString> kirjoitettuPolku(forms::TextBox& ruutu, const QString& kansio) {
    return luettu(ruutu, [&] { return rt::typedPath(ruutu.Text(), kansio); });
}

std::optional<QString> kirjoitettuPolku(forms::ComboBox& ruutu, const QString& kansio) {
    return luettu(ruutu, [&] { return rt::typedPath(ruutu.Text(), kansio); });
}

std::optional<QString> kirjoitettuOhjelma(forms::TextBox& ruutu) {
    return luettu(ruutu, [&] {
        const QString teksti = ruutu.Text();
        if (rt::typedNameKind(teksti) == rt::TypedName::Bare) return rt::typedName(teksti);
        const QString polku = rt::wholeTypedPath(teksti, QString());
        // Another account's link on the way is refused here, before anything is started.
        if (!polku.isEmpty()) (void)rt::chosenPath(polku);
        return polku;
    });
}

} // namespace Dialogit
