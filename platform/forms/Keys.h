// Keys as the classic key-sending syntax writes them: parsing SendKeys strings and menu
// shortcuts into key strokes (key code, shift state, typed character).
#pragma once
#include <QString>
#include <vector>

namespace forms {

// One key stroke: KeyDown/KeyUp with keyCode and shift, and KeyPress with keyAscii when
// the key types a character (0 when it does not).
struct KeyStroke {
    int keyCode = 0;
    int shift = 0;
    int keyAscii = 0;
    bool operator==(const KeyStroke&) const = default;
};

// Parses the classic syntax: plain characters, {TAB} {ENTER} ~ {UP} {DOWN} {LEFT} {RIGHT}
// {F1}..{F16} {BS} {DEL} {INS} {HOME} {END} {ESC} {PGUP} {PGDN}, + (Shift) ^ (Ctrl)
// % (Alt) for the next key or a (group), {X n} repeats, {+} {^} {%} {~} {(} {)} {{} {}}
// for the characters themselves. A malformed string raises error 5.
std::vector<KeyStroke> parseSendKeys(const QString& keys);

// The stroke that types one character (its key code and Shift as a keyboard would give).
KeyStroke strokeForChar(QChar c);

// A menu shortcut written in the same syntax ("^S", "{F2}", "+{F3}"): one stroke.
// Returns false for an empty or malformed text.
bool parseShortcut(const QString& text, int& keyCode, int& shift);
// "Ctrl+S", "Shift+F3", "Del" as a menu shows a shortcut.
QString shortcutDisplayText(int keyCode, int shift);

// The character that follows "&" in a caption ("&Tallenna" -> 'T'), or a null QChar; "&&"
// is a literal ampersand.
QChar mnemonicOf(const QString& caption);

// The letter that Alt with this key code reaches as an access key: A to Z and 0 to 9, and Ä,
// Ö and Å by their key codes on a Finnish keyboard; a null QChar for other keys.
QChar accessKeyLetter(int keyCode);

} // namespace forms
