// Narrower form-state files of the product family's dialogs: chosen controls of a window
// kept by name or by Tag, with their values, default entries or background colours, and two
// small companions (trimming the text boxes, choosing a text box's colour). Every file is
// one line per control, key " = " value, written anew; a line break inside a value is
// stored as "¿".
#pragma once
#include <QString>

namespace forms {
class Form;
class CommonDialog;
class TextBox;
} // namespace forms

namespace EuroBasYht2 {

// By name: text boxes, check boxes, option buttons, combo boxes and list boxes with their
// values. Failure: logged (2009, "euro").
void se_TallennaFormiVB4(const QString& polku, forms::Form& ikkuna);
// By Tag: the text boxes' texts. Failure: a message box with the error text.
void se_TallennaFormiTagilla(const QString& polku, forms::Form& ikkuna);
// By Tag into the text boxes. A missing file changes nothing; another failure shows its text.
void se_LueFormiTagilla(const QString& polku, forms::Form& ikkuna);
// By Tag: the five kinds with their values. Failure: logged (112, no module).
void se_TallennaOletustekstit(const QString& polku, forms::Form& ikkuna);
// By name: the check boxes' values.
void se_TallennaValintaruudut(const QString& polku, forms::Form& ikkuna);
// By name, only the controls "listKuusta" and "listKuuhun".
void se_TallennaKuukausilistat(const QString& polku, forms::Form& ikkuna);
// Into "listKuusta" (the first equal entry) and "listKuuhun" (the last equal entry); an
// entry that is not in the list changes nothing.
void se_LueKuukausilistat(const QString& polku, forms::Form& ikkuna);
// Each text box's text trimmed of blanks at both ends.
void se_TrimmaaTekstikentat(forms::Form& ikkuna);

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

// By name: text, check, combo and list boxes by background colour, option buttons by value.
void se_TallennaVarit(const QString& polku, forms::Form& ikkuna);
// By name into every control: combo boxes, option buttons and check boxes by value, every
// other control by background colour.
void se_LueVarit(const QString& polku, forms::Form& ikkuna);
// The colour dialog, starting from the box's background colour, which takes the colour
// chosen; Cancel keeps it. Failure: logged (9568).
void se_ValitseVari(forms::CommonDialog& dialogi, forms::TextBox& ruutu);

} // namespace EuroBasYhteinen
