#include "foundation/Dialogit.h"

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

} // namespace Dialogit
