/*
 * Turns key-sending text into key strokes and converts key codes to and from the text that menus
 * and captions show. A parser walks the string once, gathers modifiers, resolves each character or
 * braced name to a stroke, applies the modifiers and appends the result. Shortcut parsing runs the
 * same parser but accepts a single stroke and reports failure as false instead of raising. The
 * display and access-key functions go the other way, so their key codes must stay in step with the
 * ones the parser produces.
 */
#include "platform/forms/Keys.h"

#include "platform/forms/Constants.h"
#include "platform/runtime/RuntimeError.h"

#include <map>

namespace forms {

namespace {

// What a braced name stands for; keyAscii is 0 for keys that type no character.
struct NamedKey {
    int keyCode;
    int keyAscii;
};

// Built once, on the first call, and shared read-only afterwards. Names are stored in capitals
// because the lookup upper-cases its text first.
const std::map<QString, NamedKey>& namedKeys() {
    static const std::map<QString, NamedKey> keys = [] {
        std::map<QString, NamedKey> m{
            {"BACKSPACE", {vbKeyBack, 8}},
            {"BS", {vbKeyBack, 8}},
            {"BKSP", {vbKeyBack, 8}},
            {"BREAK", {vbKeyPause, 0}},
            {"CAPSLOCK", {vbKeyCapital, 0}},
            {"DELETE", {vbKeyDelete, 0}},
            {"DEL", {vbKeyDelete, 0}},
            {"DOWN", {vbKeyDown, 0}},
            {"END", {vbKeyEnd, 0}},
            {"ENTER", {vbKeyReturn, 13}},
            {"ESC", {vbKeyEscape, 27}},
            {"ESCAPE", {vbKeyEscape, 27}},
            {"HELP", {vbKeyHelp, 0}},
            {"HOME", {vbKeyHome, 0}},
            {"INSERT", {vbKeyInsert, 0}},
            {"INS", {vbKeyInsert, 0}},
            {"LEFT", {vbKeyLeft, 0}},
            {"NUMLOCK", {vbKeyNumlock, 0}},
            {"PGDN", {vbKeyPageDown, 0}},
            {"PGUP", {vbKeyPageUp, 0}},
            {"PRTSC", {vbKeySnapshot, 0}},
            {"RIGHT", {vbKeyRight, 0}},
            {"SCROLLLOCK", {vbKeyScrollLock, 0}},
            {"TAB", {vbKeyTab, 9}},
            {"UP", {vbKeyUp, 0}},
            {"ADD", {vbKeyAdd, '+'}},
            {"SUBTRACT", {vbKeySubtract, '-'}},
            {"MULTIPLY", {vbKeyMultiply, '*'}},
            {"DIVIDE", {vbKeyDivide, '/'}},
        };
        // Relies on the F-key codes being consecutive: F10 becomes vbKeyF1 + 9.
        // shortcutDisplayText reverses the same arithmetic.
        for (int i = 1; i <= 16; ++i)
            m[QStringLiteral("F") + QString::number(i)] = {vbKeyF1 + i - 1, 0};
        return m;
    }();
    return keys;
}

// Being noreturn, it lets callers go straight on after a failed check, for example to dereference
// an iterator they have just compared with end().
[[noreturn]] void bad() {
    korvio::raise(korvio::err::InvalidProcedureCall);
}

// Applies Shift/Ctrl/Alt to a stroke as the keyboard would have produced it.
KeyStroke withShift(KeyStroke k, int shift) {
    if (shift == 0) return k;
    // Added to, not replaced: a capital already carries Shift, so "^A" ends up with both Shift and
    // Ctrl.
    k.shift |= shift;
    // Alt is tested first, so Ctrl+Alt combinations type nothing either.
    if (shift & vbAltMask) {
        k.keyAscii = 0; // Alt+key types nothing
    } else if (shift & vbCtrlMask) {
        // Ctrl+Backspace matches none of the three branches and keeps its character 8, while
        // Ctrl+Return changes from 13 to 10.
        if (k.keyCode >= vbKeyA && k.keyCode <= vbKeyZ)
            k.keyAscii = k.keyCode - vbKeyA + 1; // ^C gives character 3
        else if (k.keyCode != vbKeyReturn && k.keyCode != vbKeyBack)
            k.keyAscii = 0;
        else if (k.keyCode == vbKeyReturn)
            k.keyAscii = 10;
    } else if ((shift & vbShiftMask) && k.keyAscii >= 'a' && k.keyAscii <= 'z') {
        k.keyAscii = k.keyAscii - 'a' + 'A';
    }
    return k;
}

// Recursive-descent parser for a single run: the position and output are never reset. It holds a
// reference to the text, so the caller's string must outlive it.
class Parser {
  public:
    explicit Parser(const QString& s) : m_s(s) {}

    std::vector<KeyStroke> run() {
        parseSequence(false, 0);
        if (m_pos != m_s.size()) bad();
        return m_out;
    }

  private:
    // groupShift holds the modifiers of all enclosing groups; pending holds those read since the
    // last key. In "+(a^b)" a gets Shift and b gets Shift and Ctrl.
    void parseSequence(bool inGroup, int groupShift) {
        int pending = 0;
        while (m_pos < m_s.size()) {
            const QChar c = m_s[m_pos];
            // The parenthesis is left unread for the caller that opened the group, which checks
            // and consumes it. A modifier right before it has no key to act on and raises.
            if (c == ')') {
                if (!inGroup || pending) bad();
                return;
            }
            ++m_pos;
            if (c == '+' || c == '^' || c == '%') {
                pending |= c == '+' ? vbShiftMask : c == '^' ? vbCtrlMask : vbAltMask;
                continue;
            }
            const int shift = groupShift | pending;
            // Cleared before the key or group is handled, so a modifier reaches only the next one:
            // "+ab" shifts a alone.
            pending = 0;
            if (c == '(') {
                parseSequence(true, shift);
                if (m_pos >= m_s.size() || m_s[m_pos] != ')') bad();
                ++m_pos;
                continue;
            }
            if (c == '~') {
                push(withShift({vbKeyReturn, 0, 13}, shift), 1);
                continue;
            }
            if (c == '{') {
                parseBraces(shift);
                continue;
            }
            if (c == '}') bad();
            push(withShift(strokeForChar(c), shift), 1);
        }
        // Reached at the end of the text, where a trailing modifier such as "a+" or an unclosed
        // group is an error.
        if (pending || inGroup) bad();
    }

    // Entered with the position just after the opening brace; leaves it just after the closing
    // one.
    void parseBraces(int shift) {
        // "{}}" and "{{}" name the braces themselves; otherwise read up to the first "}".
        int close;
        if (m_pos < m_s.size() && m_s[m_pos] == '}')
            close = m_s.indexOf('}', m_pos + 1);
        else
            close = m_s.indexOf('}', m_pos);
        if (close < 0) bad();
        QString body = m_s.mid(m_pos, close - m_pos);
        m_pos = close + 1;
        int count = 1;
        const int space = body.lastIndexOf(' ');
        // Above zero, not from zero, so that "{ }" is the space key itself. "{LEFT 3}" splits into
        // LEFT and 3.
        if (space > 0) {
            bool ok = false;
            count = body.mid(space + 1).toInt(&ok);
            // A count of 0 is accepted and yields no strokes.
            if (!ok || count < 0) bad();
            body = body.left(space);
        }
        if (body.isEmpty()) bad();
        KeyStroke k;
        if (body.size() == 1) {
            k = strokeForChar(body[0]);
        } else {
            auto it = namedKeys().find(body.toUpper());
            if (it == namedKeys().end()) bad();
            k = {it->second.keyCode, 0, it->second.keyAscii};
        }
        push(withShift(k, shift), count);
    }

    void push(const KeyStroke& k, int count) {
        for (int i = 0; i < count; ++i)
            m_out.push_back(k);
    }

    const QString& m_s;
    qsizetype m_pos = 0;
    std::vector<KeyStroke> m_out;
};

} // namespace

// Both cases of a letter share one key code and differ in Shift and character: 'a' gives vbKeyA
// without Shift, 'A' the same code with it.
KeyStroke strokeForChar(QChar c) {
    const ushort u = c.unicode();
    if (u >= 'a' && u <= 'z') return {u - 'a' + vbKeyA, 0, u};
    if (u >= 'A' && u <= 'Z') return {u, vbShiftMask, u};
    if (u >= '0' && u <= '9') return {u, 0, u};
    switch (u) {
    case ' ':
        return {vbKeySpace, 0, u};
    case '.':
        return {190, 0, u};
    case ',':
        return {188, 0, u};
    case '-':
        return {189, 0, u};
    case '+':
        return {187, 0, u};
    case 0xE4:
        return {222, 0, u}; // ä
    case 0xC4:
        return {222, vbShiftMask, u}; // Ä
    case 0xF6:
        return {192, 0, u}; // ö
    case 0xD6:
        return {192, vbShiftMask, u}; // Ö
    case 0xE5:
        return {221, 0, u}; // å
    case 0xC5:
        return {221, vbShiftMask, u}; // Å
    case '\r':
    case '\n':
        return {vbKeyReturn, 0, 13};
    case '\t':
        return {vbKeyTab, 0, 9};
    default:
        // No key code is known, but the character is still carried; parseShortcut refuses such
        // strokes.
        return {0, 0, u};
    }
}

std::vector<KeyStroke> parseSendKeys(const QString& keys) {
    return Parser(keys).run();
}

// On false, keyCode and shift are left as the caller had them.
bool parseShortcut(const QString& text, int& keyCode, int& shift) {
    try {
        auto strokes = parseSendKeys(text);
        // Repeats and sequences fail here, as does an empty text, which parses to no strokes.
        if (strokes.size() != 1 || strokes[0].keyCode == 0) return false;
        keyCode = strokes[0].keyCode;
        shift = strokes[0].shift;
        // A capital letter is the letter key; Shift comes only from "+".
        if (keyCode >= vbKeyA && keyCode <= vbKeyZ && text.size() && text.back().isUpper() &&
            !text.contains('+'))
            shift &= ~vbShiftMask;
        return true;
    } catch (const korvio::RuntimeError&) {
        return false;
    }
}

QString shortcutDisplayText(int keyCode, int shift) {
    QString s;
    if (shift & vbCtrlMask) s += QStringLiteral("Ctrl+");
    if (shift & vbAltMask) s += QStringLiteral("Alt+");
    if (shift & vbShiftMask) s += QStringLiteral("Shift+");
    // Inverse of the name table's numbering: vbKeyF1 + 2 shows as F3.
    if (keyCode >= vbKeyF1 && keyCode <= vbKeyF16) return s + 'F' + QString::number(keyCode - vbKeyF1 + 1);
    if ((keyCode >= vbKeyA && keyCode <= vbKeyZ) || (keyCode >= vbKey0 && keyCode <= vbKey9))
        return s + QChar(keyCode);
    switch (keyCode) {
    case vbKeyDelete:
        return s + QStringLiteral("Del");
    case vbKeyInsert:
        return s + QStringLiteral("Ins");
    case vbKeyBack:
        return s + QStringLiteral("Backspace");
    case vbKeyHome:
        return s + QStringLiteral("Home");
    case vbKeyEnd:
        return s + QStringLiteral("End");
    case vbKeyPageUp:
        return s + QStringLiteral("PgUp");
    case vbKeyPageDown:
        return s + QStringLiteral("PgDown");
    case vbKeyLeft:
        return s + QStringLiteral("Left");
    case vbKeyRight:
        return s + QStringLiteral("Right");
    case vbKeyUp:
        return s + QStringLiteral("Up");
    case vbKeyDown:
        return s + QStringLiteral("Down");
    case vbKeyEscape:
        return s + QStringLiteral("Esc");
    case vbKeyReturn:
        return s + QStringLiteral("Return");
    case vbKeyTab:
        return s + QStringLiteral("Tab");
    case vbKeySpace:
        return s + QStringLiteral("Space");
    default:
        // Keys without a name here show their bare code, so a comma appears as 188.
        return s + QString::number(keyCode);
    }
}

QChar accessKeyLetter(int keyCode) {
    if ((keyCode >= vbKeyA && keyCode <= vbKeyZ) || (keyCode >= vbKey0 && keyCode <= vbKey9))
        return QChar(keyCode);
    // The same three codes that strokeForChar gives these letters, always answered as capitals,
    // whereas mnemonicOf keeps the caption's own case.
    switch (keyCode) {
    case 222:
        return QChar(0xC4); // Ä
    case 192:
        return QChar(0xD6); // Ö
    case 221:
        return QChar(0xC5); // Å
    default:
        return {};
    }
}

QChar mnemonicOf(const QString& caption) {
    // Stopping one short keeps the look-ahead in range, so a lone "&" at the end counts for
    // nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            // Skips the second ampersand too, so it can't start a mnemonic: "A && &B" gives 'B'.
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return {};
}

} // namespace forms
