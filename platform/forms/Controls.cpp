/*
 * Implements the model side of the standard controls: property setters check and store a value,
 * tell the attached view through notify(), and raise the control's event last, so handlers find
 * the new state in place. Setters for bound values also mark the data as changed. Input reaches
 * the same state by two routes: a native widget reports finished edits through userEdited() or
 * userClick(), while the default key methods do the editing in the model itself. The copyFrom()
 * chain writes fields directly, so loading a control array member raises none of these events.
 * Option buttons, command buttons and tabs also look at the other controls of their form.
 */
#include "platform/forms/Controls.h"

#include "platform/forms/Form.h"
#include "platform/forms/Keys.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>
#include <algorithm>

namespace forms {

namespace {
// Error number raised by ComboBox::setText when a drop-down list is given a text that none of its
// items has.
constexpr int TextPropertyReadOnly = 383;
}

// An empty path is the way to ask for no picture and gives an empty Picture. A missing file and a
// file that exists but cannot be decoded raise different errors, which is why existence is tested
// before the load.
Picture LoadPicture(const QString& path) {
    Picture p;
    if (path.isEmpty()) return p;
    if (!QFileInfo::exists(path)) rt::raiseFileError(korvio::err::FileNotFound, path, ENOENT);
    p.path = path;
    if (!p.image.load(path)) korvio::raise(korvio::err::InvalidPicture);
    return p;
}

// --- Label ---

Label::Label(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::Label, where, name, geo) {
    // Replaces the window background that Control starts with, so that a label blends into the
    // form's face colour.
    setBackColor(vbButtonFace);
    setTabStop(false);
}

// The caption is the label's data value, so a new one sets DataChanged. An equal caption returns
// early: no redraw and no Change, which also ends the recursion when a Change handler assigns the
// same text again.
void Label::setCaption(const QString& v) {
    if (v == m_caption) return;
    m_caption = v;
    setDataChanged(true);
    notify(Prop::Caption);
    Change();
}

void Label::setAlignment(int v) {
    m_alignment = v;
    notify(Prop::Style);
}

void Label::setAutoSize(bool v) {
    m_autoSize = v;
    notify(Prop::Style);
}

void Label::setWordWrap(bool v) {
    m_wordWrap = v;
    notify(Prop::Style);
}

void Label::setBorderStyle(int v) {
    m_borderStyle = v;
    notify(Prop::Style);
}

void Label::setBackStyle(int v) {
    m_backStyle = v;
    notify(Prop::Style);
}

// The static_cast relies on the caller passing a control of the same kind, as ControlArray::Load
// does with its first member. Fields are assigned without the setters, so neither Change nor
// DataChanged results from the copied caption.
void Label::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const Label&>(other);
    m_caption = o.m_caption;
    m_alignment = o.m_alignment;
    m_autoSize = o.m_autoSize;
    m_wordWrap = o.m_wordWrap;
    m_borderStyle = o.m_borderStyle;
    m_backStyle = o.m_backStyle;
}

// --- TextBox ---

TextBox::TextBox(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::TextBox, where, name, geo) {}

// Assigning text puts the caret at the start and drops the selection, even when the text is the
// same; only a different text sets DataChanged and raises Change. The caret is reset before Change
// so that a handler never sees a selection measured against the old text.
void TextBox::setText(const QString& v) {
    QString t = v;
    if (t == m_text) {
        m_selStart = 0;
        m_selLength = 0;
        return;
    }
    m_text = t;
    m_selStart = 0;
    m_selLength = 0;
    setDataChanged(true);
    notify(Prop::Text);
    Change();
}

// Entry point for an edit already made in the view's widget. There is no notify(Prop::Text) here,
// because the widget shows the text already and writing it back could disturb its caret. The
// reported caret is clamped to the new text, so later selection arithmetic stays in range.
void TextBox::userEdited(const QString& text, int caret) {
    if (text == m_text) return;
    m_text = text;
    m_selStart = std::clamp(caret, 0, static_cast<int>(m_text.size()));
    m_selLength = 0;
    setDataChanged(true);
    Change();
}

void TextBox::setMultiLine(bool v) {
    m_multiLine = v;
    notify(Prop::Style);
}

void TextBox::setScrollBars(int v) {
    m_scrollBars = v;
    notify(Prop::Style);
}

void TextBox::setLocked(bool v) {
    m_locked = v;
    notify(Prop::Locked);
}

// Zero means no limit, since replaceSelection() tests for a value above 0. Text already in the box
// is not shortened.
void TextBox::setMaxLength(int v) {
    if (v < 0) korvio::raise(korvio::err::InvalidPropertyValue);
    m_maxLength = v;
    notify(Prop::Style);
}

// Keeps just the first character; an empty string stays empty.
void TextBox::setPasswordChar(const QString& v) {
    m_passwordChar = v.left(1);
    notify(Prop::Style);
}

void TextBox::setAlignment(int v) {
    m_alignment = v;
    notify(Prop::Style);
}

void TextBox::setBorderStyle(int v) {
    m_borderStyle = v;
    notify(Prop::Style);
}

// Clears the selection length, so code that selects a range must set SelStart first and SelLength
// second. A start past the end is pulled back to the end; a negative one is an error.
void TextBox::setSelStart(int v) {
    if (v < 0) korvio::raise(korvio::err::InvalidPropertyValue);
    m_selStart = std::min(v, static_cast<int>(m_text.size()));
    m_selLength = 0;
    notify(Prop::Selection);
}

// The length is cut to what remains after SelStart: with 10 characters and SelStart 4, asking for
// 20 selects 6. This keeps m_selStart + m_selLength within the text, which the editing code below
// depends on.
void TextBox::setSelLength(int v) {
    if (v < 0) korvio::raise(korvio::err::InvalidPropertyValue);
    m_selLength = std::min(v, static_cast<int>(m_text.size()) - m_selStart);
    notify(Prop::Selection);
}

QString TextBox::SelText() const {
    return m_text.mid(m_selStart, m_selLength);
}

void TextBox::setSelText(const QString& v) {
    replaceSelection(v);
}

// The one place where typed, deleted and SelText changes meet: it swaps the selection for the new
// text, leaves the caret after it and raises Change if the text really differs. With nothing
// selected it inserts at the caret, and with an empty argument it deletes.
void TextBox::replaceSelection(const QString& with) {
    QString ins = with;
    if (m_maxLength > 0) {
        // The selected characters are about to go, so they count as free room. With a limit of 5,
        // the text "abcd" and 2 characters selected, room is 5 - (4 - 2) = 3, and "wxyz" goes in
        // as "wxy". Text already over the limit gives a negative room, which the max turns into 0.
        const int room = m_maxLength - (static_cast<int>(m_text.size()) - m_selLength);
        ins = ins.left(std::max(0, room));
    }
    QString t = m_text;
    t.replace(m_selStart, m_selLength, ins);
    const int caret = m_selStart + static_cast<int>(ins.size());
    // Typing "a" over a selected "a" leaves the text equal; then only the caret moves, without
    // DataChanged or Change.
    if (t != m_text) {
        m_text = t;
        m_selStart = caret;
        m_selLength = 0;
        setDataChanged(true);
        notify(Prop::Text);
        notify(Prop::Selection);
        Change();
    } else {
        m_selStart = caret;
        m_selLength = 0;
        notify(Prop::Selection);
    }
}

bool TextBox::wantsKey(int keyCode, int shift) const {
    // Ctrl+Enter is a new line in a multi-line box even when the form has a default button.
    return m_multiLine && keyCode == vbKeyReturn && (shift & vbCtrlMask);
}

// Caret movement works in a locked box too; only the keys that would alter text test m_locked. A
// true result means the key was used, even if nothing moved, as with Left at the start of the
// text.
bool TextBox::defaultKeyDown(int keyCode, int shift) {
    const int len = static_cast<int>(m_text.size());
    const bool extend = shift & vbShiftMask;
    // The anchor of a selection is where it began; the caret is the moving end.
    int anchor = m_selStart;
    int caret = m_selStart + m_selLength;
    auto moveTo = [&](int pos) {
        pos = std::clamp(pos, 0, len);
        if (extend) {
            m_selStart = std::min(anchor, pos);
            m_selLength = std::abs(pos - anchor);
        } else {
            m_selStart = pos;
            m_selLength = 0;
        }
        notify(Prop::Selection);
        return true;
    };
    switch (keyCode) {
    case vbKeyHome:
        return moveTo(0);
    case vbKeyEnd:
        return moveTo(len);
    case vbKeyLeft:
        // Without Shift, an existing selection collapses to its left edge instead of moving a
        // character further; Right does the same with the right edge.
        return moveTo(m_selLength && !extend ? m_selStart : caret - 1);
    case vbKeyRight:
        return moveTo(m_selLength && !extend ? m_selStart + m_selLength : caret + 1);
    case vbKeyDelete:
        if (m_locked) return true;
        // With nothing selected, Delete first selects the character after the caret so that
        // replaceSelection() can remove it. At the end of the text there is none, and the call
        // changes nothing.
        if (m_selLength == 0 && m_selStart < len) m_selLength = 1;
        replaceSelection({});
        return true;
    case vbKeyReturn:
        // Only Ctrl+Enter is handled as a key down; plain Enter returns false here and gets its
        // line break in defaultKeyPress().
        if (m_multiLine && (shift & vbCtrlMask) && !m_locked) replaceSelection(QStringLiteral("\r\n"));
        return m_multiLine && (shift & vbCtrlMask);
    default:
        return false;
    }
}

void TextBox::defaultKeyPress(int keyAscii) {
    if (m_locked) return;
    if (keyAscii == vbKeyBack) {
        // Backspace without a selection widens it to the character before the caret and deletes
        // that. At position 0 the selection stays empty and the text is left alone.
        if (m_selLength == 0 && m_selStart > 0) {
            --m_selStart;
            m_selLength = 1;
        }
        replaceSelection({});
        return;
    }
    if (keyAscii == vbKeyReturn) {
        // A line break is stored as two characters, so it takes two places of MaxLength. A
        // single-line box ignores Enter.
        if (m_multiLine) replaceSelection(QStringLiteral("\r\n"));
        return;
    }
    if (keyAscii < 32) return; // other control characters type nothing
    replaceSelection(QString(QChar(keyAscii)));
}

void TextBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const TextBox&>(other);
    m_text = o.m_text;
    m_multiLine = o.m_multiLine;
    m_scrollBars = o.m_scrollBars;
    m_locked = o.m_locked;
    m_maxLength = o.m_maxLength;
    m_passwordChar = o.m_passwordChar;
    m_alignment = o.m_alignment;
    m_borderStyle = o.m_borderStyle;
}

// --- CheckBox ---

CheckBox::CheckBox(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::CheckBox, where, name, geo) {
    setBackColor(vbButtonFace);
}

void CheckBox::setCaption(const QString& v) {
    m_caption = v;
    notify(Prop::Caption);
}

// Accepts the three states 0 to 2. Click follows a change of value from code as well as from the
// user, so a handler that sets the value must expect to be called again; the equality test stops
// that once the value settles.
void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) korvio::raise(korvio::err::InvalidPropertyValue);
    if (v == m_value) return;
    m_value = v;
    setDataChanged(true);
    notify(Prop::Value);
    Click();
}

void CheckBox::setAlignment(int v) {
    m_alignment = v;
    notify(Prop::Style);
}

bool CheckBox::defaultKeyDown(int keyCode, int shift) {
    if (keyCode == vbKeySpace && shift == 0) {
        userClick();
        return true;
    }
    return false;
}

// Toggles between two states only: anything other than vbUnchecked, the third state included, goes
// to vbUnchecked. Click comes from setValue(), so it must not be raised here a second time.
void CheckBox::userClick() {
    setValue(m_value == vbUnchecked ? vbChecked : vbUnchecked);
}

void CheckBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const CheckBox&>(other);
    m_caption = o.m_caption;
    m_value = o.m_value;
    m_alignment = o.m_alignment;
}

// --- OptionButton ---

OptionButton::OptionButton(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::OptionButton, where, name, geo) {
    setBackColor(vbButtonFace);
}

void OptionButton::setCaption(const QString& v) {
    m_caption = v;
    notify(Prop::Caption);
}

// The other option buttons with the same container and the same tab, without this one. Buttons
// directly on the form, where the container is null, make up a group of their own.
std::vector<OptionButton*> OptionButton::group() const {
    std::vector<OptionButton*> out;
    for (Control* c : parentForm().Controls())
        if (c != this && c->kind() == ControlKind::OptionButton && c->Container() == Container() &&
            c->containerTab() == containerTab())
            out.push_back(static_cast<OptionButton*>(c));
    return out;
}

// Keeps at most one button of a group selected. The others are cleared before this one is set, so
// its Click handler sees a finished group. Cleared buttons get DataChanged and a redraw but no
// Click, and setting false from code may leave the group with no selection.
void OptionButton::setValue(bool v) {
    if (v == m_value) return;
    if (v) {
        for (OptionButton* o : group())
            if (o->m_value) {
                o->m_value = false;
                o->setDataChanged(true);
                o->notify(Prop::Value);
            }
    }
    m_value = v;
    setDataChanged(true);
    notify(Prop::Value);
    if (v) Click();
}

void OptionButton::setAlignment(int v) {
    m_alignment = v;
    notify(Prop::Style);
}

bool OptionButton::wantsKey(int keyCode, int shift) const {
    (void)keyCode;
    (void)shift;
    return false;
}

// Space selects this button; arrows without modifiers walk the group in the order of the form's
// Controls().
bool OptionButton::defaultKeyDown(int keyCode, int shift) {
    if (shift != 0) return false;
    if (keyCode == vbKeySpace) {
        userClick();
        return true;
    }
    if (keyCode == vbKeyDown || keyCode == vbKeyRight || keyCode == vbKeyUp || keyCode == vbKeyLeft) {
        // Arrows move to the next option of the group and select it.
        std::vector<OptionButton*> all;
        // Collected anew instead of through group(), because the walk needs this button's own
        // position and must skip hidden or disabled ones, on which SetFocus() would raise error 5.
        for (Control* c : parentForm().Controls())
            if (c->kind() == ControlKind::OptionButton && c->Container() == Container() &&
                c->containerTab() == containerTab() && c->isFocusable())
                all.push_back(static_cast<OptionButton*>(c));
        auto it = std::find(all.begin(), all.end(), this);
        if (it == all.end() || all.size() < 2) return true;
        const int n = static_cast<int>(all.size());
        int i = static_cast<int>(it - all.begin());
        // Wraps at both ends. With n = 3, Down from 2 gives (2 + 1) % 3 = 0, and Up from 0 gives
        // (0 + 3 - 1) % 3 = 2; adding n first keeps the remainder from going negative.
        i = (keyCode == vbKeyDown || keyCode == vbKeyRight) ? (i + 1) % n : (i + n - 1) % n;
        OptionButton* next = all[i];
        next->SetFocus();
        // The focus move can be refused, for instance by Validate on the control being left.
        // Selecting only after checking keeps the selection from moving without the focus.
        if (next->hasFocus()) next->setValue(true);
        return true;
    }
    return false;
}

void OptionButton::userClick() {
    setValue(true);
}

void OptionButton::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const OptionButton&>(other);
    m_caption = o.m_caption;
    m_alignment = o.m_alignment;
    m_value = false; // a new member never takes the group's selection
}

// --- ListControl ---

void ListControl::AddItem(const QString& item, int index) {
    const int n = ListCount();
    if (index > n) korvio::raise(korvio::err::InvalidProcedureCall);
    // A negative index means no place was given: append, or in a sorted list find the place. The
    // scan passes equal items, so duplicates keep their order of arrival: "Banana" added to
    // "apple", "Pear" goes to 1. An explicit index is obeyed even in a sorted list.
    if (index < 0) {
        index = n;
        if (m_sorted) {
            index = 0;
            while (index < n && QString::compare(m_items[index], item, Qt::CaseInsensitive) <= 0)
                ++index;
        }
    }
    // m_items, m_itemData and, in a list box, m_selected run in parallel by index. Each insertion,
    // removal or clearing must touch all of them, or later lookups read another item's data.
    m_items.insert(index, item);
    m_itemData.insert(m_itemData.begin() + index, 0);
    if (kind() == ControlKind::ListBox) {
        auto& sel = static_cast<ListBox*>(this)->m_selected;
        sel.insert(sel.begin() + index, false);
    }
    // The current item stays the same item, not the same number: with item 2 current, an insertion
    // at 1 makes it 3. No Click is raised, since the choice did not change.
    if (m_listIndex >= index) ++m_listIndex;
    m_newIndex = index;
    notify(Prop::List);
}

// Removing the current item leaves none current (-1); removing one above it lowers the index by
// one so that it still names the same item. Neither case raises Click.
void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) korvio::raise(korvio::err::InvalidProcedureCall);
    m_items.removeAt(index);
    m_itemData.erase(m_itemData.begin() + index);
    if (kind() == ControlKind::ListBox) {
        auto& sel = static_cast<ListBox*>(this)->m_selected;
        sel.erase(sel.begin() + index);
    }
    if (m_listIndex == index)
        m_listIndex = -1;
    else if (m_listIndex > index)
        --m_listIndex;
    m_newIndex = -1;
    notify(Prop::List);
    notify(Prop::ListIndex);
}

void ListControl::Clear() {
    m_items.clear();
    m_itemData.clear();
    if (kind() == ControlKind::ListBox) static_cast<ListBox*>(this)->m_selected.clear();
    m_listIndex = -1;
    m_newIndex = -1;
    m_topIndex = 0;
    notify(Prop::List);
    notify(Prop::ListIndex);
}

// An index out of range gives an empty string instead of an error. ComboBox depends on this when
// it reads List(-1) with no current item.
QString ListControl::List(int index) const {
    return index >= 0 && index < ListCount() ? m_items[index] : QString();
}

void ListControl::setList(int index, const QString& v) {
    if (index < 0 || index >= ListCount()) korvio::raise(korvio::err::InvalidPropertyValue);
    m_items[index] = v;
    notify(Prop::List);
}

int ListControl::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) korvio::raise(korvio::err::InvalidPropertyValue);
    return m_itemData[index];
}

void ListControl::setItemData(int index, int v) {
    if (index < 0 || index >= ListCount()) korvio::raise(korvio::err::InvalidPropertyValue);
    m_itemData[index] = v;
}

// -1 clears the choice. listIndexChanged() runs before the view and Click are told, so that a
// combo box's text or a list box's selection flags already match the new index. Setting the
// present index again does nothing and raises no Click.
void ListControl::setListIndex(int v) {
    if (v < -1 || v >= ListCount()) korvio::raise(korvio::err::InvalidPropertyValue);
    if (v == m_listIndex) return;
    m_listIndex = v;
    listIndexChanged();
    setDataChanged(true);
    notify(Prop::ListIndex);
    Click();
}

void ListControl::setTopIndex(int v) {
    // The inner max keeps the upper bound at 0 for an empty list; without it the bounds would be 0
    // and -1, which std::clamp does not allow. With 5 items, 9 becomes 4.
    m_topIndex = std::clamp(v, 0, std::max(0, ListCount() - 1));
    notify(Prop::ListIndex);
}

int ListControl::findItem(const QString& text, bool caseSensitive) const {
    for (int i = 0; i < ListCount(); ++i)
        if (m_items[i].compare(text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Moves the current item and lets setListIndex() raise Click. With no current item (-1) both Down
// and Up arrive at 0. A key that cannot move further still counts as used, while Alt combinations
// and an empty list leave the key to the caller.
bool ListControl::defaultKeyDown(int keyCode, int shift) {
    if (shift & vbAltMask) return false;
    const int n = ListCount();
    if (n == 0) return false;
    int i = m_listIndex;
    switch (keyCode) {
    case vbKeyDown:
        i = std::min(n - 1, i + 1);
        break;
    case vbKeyUp:
        i = std::max(0, i - 1);
        break;
    case vbKeyHome:
        i = 0;
        break;
    case vbKeyEnd:
        i = n - 1;
        break;
    case vbKeyPageDown:
        i = std::min(n - 1, i + 8);
        break;
    case vbKeyPageUp:
        i = std::max(0, i - 8);
        break;
    default:
        return false;
    }
    setListIndex(i);
    return true;
}

// Only the sorting flag is copied; items, item data and the current index are not, so a newly
// loaded member starts with an empty list.
void ListControl::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const ListControl&>(other);
    m_sorted = o.m_sorted;
}

// --- ComboBox ---

ComboBox::ComboBox(Place where, const QString& name, const Geometry& geo)
    : ListControl(ControlKind::ComboBox, where, name, geo) {}

void ComboBox::setStyle(int v) {
    if (v < 0 || v > 2) korvio::raise(korvio::err::InvalidPropertyValue);
    m_style = v;
    notify(Prop::Style);
}

// A drop-down list keeps no text of its own: its text is the current item, or empty when there is
// none. The other styles hold m_text, which need not match any item.
QString ComboBox::Text() const {
    return m_style == vbComboDropdownList ? List(m_listIndex) : m_text;
}

// In a drop-down list this selects the matching item, with Click from setListIndex(), and an
// unknown text is an error. Empty text is accepted quietly when nothing is selected. In the other
// styles the text is stored as it is, and no matching item is looked up.
void ComboBox::setText(const QString& v) {
    if (m_style == vbComboDropdownList) {
        if (v.isEmpty() && m_listIndex < 0) return;
        const int i = findItem(v);
        if (i < 0)
            korvio::raise(
                TextPropertyReadOnly,
                QStringLiteral("Ominaisuus 'Text' on vain luettavissa: luettelossa ei ole tätä tekstiä"));
        setListIndex(i);
        return;
    }
    if (v == m_text) return;
    m_text = v;
    m_selStart = 0;
    m_selLength = 0;
    // A current item that no longer agrees with the text is given up, so ListIndex never claims an
    // item the box does not show. No Click is raised for this.
    if (m_listIndex >= 0 && List(m_listIndex) != v) {
        m_listIndex = -1;
        notify(Prop::ListIndex);
    }
    setDataChanged(true);
    notify(Prop::Text);
    Change();
}

// Takes an edit made in the view without telling it to redraw. The caret goes to the end, so the
// key methods below, which edit elsewhere in the text, restore their own caret and notify the view
// afterwards.
void ComboBox::userEdited(const QString& text) {
    if (m_style == vbComboDropdownList || text == m_text) return;
    m_text = text;
    m_selStart = static_cast<int>(text.size());
    m_selLength = 0;
    if (m_listIndex >= 0 && List(m_listIndex) != text) m_listIndex = -1;
    setDataChanged(true);
    Change();
}

// Copies the chosen item into the editable text and selects all of it, so the next typed character
// replaces it. Index -1 gives an empty text. Choosing an item leads to Click, not Change.
void ComboBox::listIndexChanged() {
    if (m_style != vbComboDropdownList) {
        m_text = List(m_listIndex);
        m_selStart = 0;
        m_selLength = static_cast<int>(m_text.size());
        notify(Prop::Text);
    }
}

// Out-of-range values are clamped here, negative ones included, whereas TextBox raises an error
// for a negative start.
void ComboBox::setSelStart(int v) {
    m_selStart = std::clamp(v, 0, static_cast<int>(Text().size()));
    m_selLength = 0;
    notify(Prop::Selection);
}

void ComboBox::setSelLength(int v) {
    m_selLength = std::clamp(v, 0, static_cast<int>(Text().size()) - m_selStart);
    notify(Prop::Selection);
}

void ComboBox::setLocked(bool v) {
    m_locked = v;
    notify(Prop::Locked);
}

bool ComboBox::defaultKeyDown(int keyCode, int shift) {
    // A locked box swallows Up and Down without moving and leaves other keys unused.
    if (m_locked) return keyCode == vbKeyDown || keyCode == vbKeyUp;
    if (keyCode == vbKeyDown && (shift & vbAltMask)) {
        DropDown();
        return true;
    }
    // These keys walk the list in every style. Home and End do so only in a drop-down list; in an
    // editable box they move the caret.
    if (keyCode == vbKeyDown || keyCode == vbKeyUp || keyCode == vbKeyPageDown || keyCode == vbKeyPageUp)
        return ListControl::defaultKeyDown(keyCode, shift);
    if (m_style == vbComboDropdownList) return ListControl::defaultKeyDown(keyCode, shift);
    if (keyCode == vbKeyHome || keyCode == vbKeyEnd) {
        setSelStart(keyCode == vbKeyHome ? 0 : static_cast<int>(m_text.size()));
        return true;
    }
    if (keyCode == vbKeyDelete) {
        QString t = m_text;
        if (m_selLength == 0 && m_selStart < t.size())
            t.remove(m_selStart, 1);
        else
            t.remove(m_selStart, m_selLength);
        // Saved because userEdited() moves the caret to the end, while after Delete it must stay
        // where it was.
        const int caret = m_selStart;
        userEdited(t);
        m_selStart = caret;
        notify(Prop::Text);
        return true;
    }
    return false;
}

void ComboBox::defaultKeyPress(int keyAscii) {
    if (m_locked) return;
    if (m_style == vbComboDropdownList) {
        // A letter picks the next item that begins with it.
        if (keyAscii < 32) return;
        const QString ch{QChar(keyAscii)};
        const int n = ListCount();
        // Starts after the current item and wraps, trying the current one last, so pressing the
        // same letter again steps through the matches. With 4 items and item 2 current the order
        // is 3, 0, 1, 2; with none current (-1) it begins at 0.
        for (int step = 1; step <= n; ++step) {
            int i = (m_listIndex + step) % n;
            if (m_items[i].startsWith(ch, Qt::CaseInsensitive)) {
                setListIndex(i);
                return;
            }
        }
        return;
    }
    QString t = m_text;
    int caret = m_selStart;
    if (keyAscii == vbKeyBack) {
        if (m_selLength > 0)
            t.remove(m_selStart, m_selLength);
        else if (caret > 0)
            t.remove(--caret, 1);
    } else if (keyAscii >= 32) {
        t.replace(m_selStart, m_selLength, QChar(keyAscii));
        ++caret;
    } else {
        return;
    }
    userEdited(t);
    m_selStart = caret;
    notify(Prop::Text);
}

void ComboBox::copyFrom(const Control& other) {
    ListControl::copyFrom(other);
    const auto& o = static_cast<const ComboBox&>(other);
    m_style = o.m_style;
    m_locked = o.m_locked;
}

// --- ListBox ---

ListBox::ListBox(Place where, const QString& name, const Geometry& geo)
    : ListControl(ControlKind::ListBox, where, name, geo) {}

void ListBox::setMultiSelect(int v) {
    m_multiSelect = v;
    notify(Prop::Style);
}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount()) korvio::raise(korvio::err::InvalidPropertyValue);
    return m_selected[index];
}

// In a single-selection list the flags follow ListIndex, so the call is passed to setListIndex().
// With multiple selection or check boxes each item has its own flag; the changed item becomes the
// current one, and ItemCheck comes before Click.
void ListBox::setSelected(int index, bool v) {
    if (index < 0 || index >= ListCount()) korvio::raise(korvio::err::InvalidPropertyValue);
    if (m_multiSelect == vbMultiSelectNone && !m_checkboxes) {
        // A single-selection list: selecting an item makes it the current one.
        if (v)
            setListIndex(index);
        else if (m_listIndex == index)
            setListIndex(-1);
        return;
    }
    if (m_selected[index] == v) return;
    m_selected[index] = v;
    m_listIndex = index;
    setDataChanged(true);
    notify(Prop::ListIndex);
    if (m_checkboxes) ItemCheck(index);
    Click();
}

int ListBox::SelCount() const {
    return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

void ListBox::setStyle(int v) {
    m_checkboxes = v == 1;
    notify(Prop::Style);
}

// Selects the item with this text; a text not in the list is ignored and leaves the selection as
// it was.
void ListBox::setText(const QString& v) {
    const int i = findItem(v);
    if (i >= 0) setListIndex(i);
}

// Keeps exactly the current item flagged in a single-selection list, or none at -1. With multiple
// selection or check boxes, moving the current item must not disturb the flags, so they are left
// alone.
void ListBox::listIndexChanged() {
    if (m_multiSelect == vbMultiSelectNone && !m_checkboxes) {
        std::fill(m_selected.begin(), m_selected.end(), false);
        if (m_listIndex >= 0) m_selected[m_listIndex] = true;
    }
}

void ListBox::userClick() {
    Click();
}

void ListBox::copyFrom(const Control& other) {
    ListControl::copyFrom(other);
    const auto& o = static_cast<const ListBox&>(other);
    m_multiSelect = o.m_multiSelect;
    m_checkboxes = o.m_checkboxes;
}

// --- CommandButton ---

CommandButton::CommandButton(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::CommandButton, where, name, geo) {
    setBackColor(vbButtonFace);
}

void CommandButton::setCaption(const QString& v) {
    m_caption = v;
    notify(Prop::Caption);
}

// A form has at most one default button, so setting this one clears the flag on any other. The
// button that loses it is notified too, because its look changes. Passing false affects this
// button alone.
void CommandButton::setDefault(bool v) {
    if (v)
        for (Control* c : parentForm().Controls())
            if (c != this && c->kind() == ControlKind::CommandButton &&
                static_cast<CommandButton*>(c)->m_default) {
                static_cast<CommandButton*>(c)->m_default = false;
                c->notify(Prop::Style);
            }
    m_default = v;
    notify(Prop::Style);
}

void CommandButton::setCancel(bool v) {
    if (v)
        for (Control* c : parentForm().Controls())
            if (c != this && c->kind() == ControlKind::CommandButton)
                static_cast<CommandButton*>(c)->m_cancel = false;
    m_cancel = v;
}

// Setting true acts as a click from code; nothing is stored, and false does nothing.
void CommandButton::setValue(bool v) {
    if (v) Click();
}

void CommandButton::setPicture(const forms::Picture& p) {
    m_picture = p;
    notify(Prop::Picture);
}

bool CommandButton::defaultKeyDown(int keyCode, int shift) {
    if (keyCode == vbKeySpace && shift == 0) {
        userClick();
        return true;
    }
    return false;
}

// Default and Cancel are not copied: each belongs to one button of the form, and a copied flag
// would give it to two.
void CommandButton::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const CommandButton&>(other);
    m_caption = o.m_caption;
    m_picture = o.m_picture;
}

// --- Frame and 3D panel ---

Frame::Frame(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::Frame, where, name, geo) {
    setBackColor(vbButtonFace);
}

void Frame::setCaption(const QString& v) {
    m_caption = v;
    notify(Prop::Caption);
}

void Frame::setBorderStyle(int v) {
    m_borderStyle = v;
    notify(Prop::Style);
}

void Frame::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const Frame&>(other);
    m_caption = o.m_caption;
    m_borderStyle = o.m_borderStyle;
}

Panel3D::Panel3D(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::Panel3D, where, name, geo) {
    setBackColor(vbButtonFace);
}

void Panel3D::setCaption(const QString& v) {
    m_caption = v;
    notify(Prop::Caption);
}

void Panel3D::setBevelOuter(int v) {
    m_bevelOuter = v;
    notify(Prop::Style);
}

void Panel3D::setBevelInner(int v) {
    m_bevelInner = v;
    notify(Prop::Style);
}

void Panel3D::setBevelWidth(int v) {
    m_bevelWidth = v;
    notify(Prop::Style);
}

void Panel3D::setBorderWidth(int v) {
    m_borderWidth = v;
    notify(Prop::Style);
}

void Panel3D::setAlignment(int v) {
    if (v < 0 || v > 8) korvio::raise(korvio::err::InvalidPropertyValue);
    m_alignment = v;
    notify(Prop::Style);
}

void Panel3D::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const Panel3D&>(other);
    m_caption = o.m_caption;
    m_bevelOuter = o.m_bevelOuter;
    m_bevelInner = o.m_bevelInner;
    m_bevelWidth = o.m_bevelWidth;
    m_borderWidth = o.m_borderWidth;
    m_alignment = o.m_alignment;
}

// --- Pictures ---

PictureBox::PictureBox(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::PictureBox, where, name, geo) {
    setBackColor(vbButtonFace);
}

void PictureBox::setPicture(const forms::Picture& p) {
    m_picture = p;
    // Converts pixels to twips at 15 per pixel, which is 1440 twips to the inch at 96 pixels per
    // inch: a 100 by 40 picture makes the control 1500 by 600. An empty picture keeps the present
    // size.
    if (m_autoSize && !p.isEmpty()) Move(Left(), Top(), p.image.width() * 15, p.image.height() * 15);
    notify(Prop::Picture);
}

void PictureBox::setAutoSize(bool v) {
    m_autoSize = v;
    // Sets the same picture again so that turning AutoSize on resizes the control at once. Turning
    // it off keeps the size it has.
    setPicture(m_picture);
}

void PictureBox::setBorderStyle(int v) {
    m_borderStyle = v;
    notify(Prop::Style);
}

void PictureBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const PictureBox&>(other);
    m_picture = o.m_picture;
    m_autoSize = o.m_autoSize;
    m_borderStyle = o.m_borderStyle;
}

Image::Image(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::Image, where, name, geo) {}

void Image::setPicture(const forms::Picture& p) {
    m_picture = p;
    // Without stretching, the control takes the picture's size, by the same 15 twips per pixel as
    // PictureBox. With stretching, it keeps its own size.
    if (!m_stretch && !p.isEmpty()) Move(Left(), Top(), p.image.width() * 15, p.image.height() * 15);
    notify(Prop::Picture);
}

void Image::setStretch(bool v) {
    m_stretch = v;
    notify(Prop::Style);
}

void Image::setBorderStyle(int v) {
    m_borderStyle = v;
    notify(Prop::Style);
}

void Image::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const Image&>(other);
    m_picture = o.m_picture;
    m_stretch = o.m_stretch;
    m_borderStyle = o.m_borderStyle;
}

// --- Timer ---

Timer::Timer(Place where, const QString& name) : Control(ControlKind::Timer, where, name) {}

// A new interval starts the count from zero, even when the value is the same. An interval of 0 is
// valid and stops the timer, as isRunning() shows.
void Timer::setInterval(int ms) {
    if (ms < 0 || ms > 65535) korvio::raise(korvio::err::InvalidPropertyValue);
    m_interval = ms;
    m_elapsed = 0;
    notify(Prop::Timer);
}

// An enabled timer with an interval still does not run until its form is loaded.
bool Timer::isRunning() const {
    return Enabled() && m_interval > 0 && parentForm().isLoaded();
}

// Enabled lives in the base class, so this hook is how the timer learns of it. The count restarts,
// so time elapsed before a pause is not carried over.
void Timer::baseChanged(Prop what) {
    if (what == Prop::Enabled) {
        m_elapsed = 0;
        notify(Prop::Timer);
    }
}

void Timer::copyFrom(const Control& other) {
    Control::copyFrom(other);
    m_interval = static_cast<const Timer&>(other).m_interval;
}

// --- TabControl ---

TabControl::TabControl(Place where, const QString& name, const Geometry& geo, int tabs)
    : Control(ControlKind::TabControl, where, name, geo) {
    setBackColor(vbButtonFace);
    setTabs(tabs);
}

// Adds or removes tabs at the end; the remaining ones keep their captions and enabled state. New
// tabs are enabled and named from zero, so the first is "Tab 0". If the current tab disappears,
// the last one takes over without a Click: cutting 4 tabs to 2 with tab 3 current leaves tab 1.
void TabControl::setTabs(int count) {
    if (count < 1) korvio::raise(korvio::err::InvalidPropertyValue);
    while (static_cast<int>(m_captions.size()) < count)
        m_captions.append(QStringLiteral("Tab ") + QString::number(m_captions.size()));
    while (static_cast<int>(m_captions.size()) > count)
        m_captions.removeLast();
    // This m_enabled holds one flag per tab and hides the base class's flag for the whole control.
    // It must stay as long as m_captions, since both are indexed after a check against the tab
    // count.
    m_enabled.resize(count, true);
    if (m_current >= count) m_current = count - 1;
    notify(Prop::Tabs);
}

QString TabControl::TabCaption(int tab) const {
    if (tab < 0 || tab >= Tabs()) korvio::raise(korvio::err::InvalidPropertyValue);
    return m_captions[tab];
}

void TabControl::setTabCaption(int tab, const QString& v) {
    if (tab < 0 || tab >= Tabs()) korvio::raise(korvio::err::InvalidPropertyValue);
    m_captions[tab] = v;
    notify(Prop::Tabs);
}

bool TabControl::TabEnabled(int tab) const {
    if (tab < 0 || tab >= Tabs()) korvio::raise(korvio::err::InvalidPropertyValue);
    return m_enabled[tab];
}

void TabControl::setTabEnabled(int tab, bool v) {
    if (tab < 0 || tab >= Tabs()) korvio::raise(korvio::err::InvalidPropertyValue);
    m_enabled[tab] = v;
    notify(Prop::Tabs);
}

// Code may switch to a disabled tab; only the arrow keys skip those. The previous tab is recorded
// before Click, so a handler can tell where the switch came from.
void TabControl::setTab(int tab) {
    if (tab < 0 || tab >= Tabs()) korvio::raise(korvio::err::InvalidPropertyValue);
    if (tab == m_current) return;
    m_previous = m_current;
    // Must come after m_current is set, because isShownInForm() judges by the container's current
    // tab.
    m_current = tab;
    // Controls on the tab that was left can no longer hold the focus.
    if (Control* a = parentForm().ActiveControl(); a && !a->isShownInForm())
        parentForm().setActiveControlQuietly(nullptr);
    notify(Prop::Tabs);
    Click();
}

bool TabControl::defaultKeyDown(int keyCode, int shift) {
    if (shift == 0 && (keyCode == vbKeyLeft || keyCode == vbKeyRight)) {
        int t = m_current;
        for (int step = 1; step < Tabs(); ++step) {
            // The double remainder handles going left past tab 0, where C++ gives a negative
            // result: with 4 tabs, from 0 one step left is (-1 % 4 + 4) % 4 = 3. The loop stops
            // short of a full round, so the current tab is not tried, and if all the others are
            // disabled nothing happens.
            int c = ((keyCode == vbKeyRight ? t + step : t - step) % Tabs() + Tabs()) % Tabs();
            if (m_enabled[c]) {
                setTab(c);
                break;
            }
        }
        return true;
    }
    return false;
}

void TabControl::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const TabControl&>(other);
    m_captions = o.m_captions;
    m_enabled = o.m_enabled;
}

} // namespace forms

namespace forms {

// An invalid variant, such as a default-constructed one, becomes empty text. Null and string
// values use the variant's own conversion; numbers, dates and other types go through rt::CStr, so
// the box shows them as the runtime's string conversion writes them.
void TextBox::setDefaultValue(const QVariant& v) {
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QString)
        setText(v.toString());
    else
        setText(rt::CStr(v));
}

} // namespace forms
