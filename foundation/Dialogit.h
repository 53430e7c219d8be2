// What the system's small dialogs share: the OK / Peruuta button pair, and the reading of a
// file or folder name typed or pasted into a box.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>
#include <functional>
#include <optional>

namespace Dialogit {

// "&OK" as the default button running `ok`, "&Peruuta" as the cancel button that
// unloads the dialog without saving anything.
void asetaOkJaPeruuta(forms::Form& dialogi, forms::CommandButton& cmdOK, forms::CommandButton& cmdPeruuta,
                      std::function<void()> ok);

// The file or folder name in the box as a whole path, read as every typed name is
// (rt::typedPath): "~" the home folder, a bare name in `kansio`, a pasted name as the path it
// names, the user's own link at the name leading to its file. "" for an empty box. A name that
// cannot be used (no whole path, a network share's name, another account's link on the way) is
// told in Finnish, the focus goes back to the box, and nothing is returned.
std::optional<QString> kirjoitettuPolku(forms::TextBox& ruutu, const QString& kansio);
std::optional<QString> kirjoitettuPolku(forms::ComboBox& ruutu, const QString& kansio);

// The program typed into the box, to be started: a bare name ("cmd") as it stands, looked up as
// a command; any other name read as kirjoitettuPolku reads it and refused the same way, but a
// link of the user's own is started as the link, since a program may act by the name it is
// started by. "" for an empty box.
std::optional<QString> kirjoitettuOhjelma(forms::TextBox& ruutu);

} // namespace Dialogit
