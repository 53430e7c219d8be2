// The OK / Peruuta button pair that the system's small dialogs share.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <functional>

namespace Dialogit {

// "&OK" as the default button running `ok`, "&Peruuta" as the cancel button that
// unloads the dialog without saving anything.
void asetaOkJaPeruuta(forms::Form& dialogi, forms::CommandButton& cmdOK, forms::CommandButton& cmdPeruuta,
                      std::function<void()> ok);

} // namespace Dialogit
