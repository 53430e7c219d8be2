// The standard control kinds of a window with their classic properties and events:
// label, text box, check box, option button, combo box, list box, command button, frame,
// 3D panel, picture box, image, timer and tab control.
#pragma once
#include "platform/forms/Control.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace forms {

// A picture loaded from a file (LoadPicture); empty when none.
struct Picture {
    QString path;
    QImage image;
    bool isEmpty() const { return image.isNull(); }
};
// Loads a picture file; "" gives an empty picture. A missing file raises 53, a file that
// is not a picture 481.
Picture LoadPicture(const QString& path);

class Label : public Control {
  public:
    Label(Place where, const QString& name, const Geometry& geo = {});
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v); // raises Change
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool v);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    int BackStyle() const { return m_backStyle; } // 0 transparent, 1 opaque
    void setBackStyle(int v);
    Event<> Change;

    QVariant defaultValue() const override { return m_caption; }
    void setDefaultValue(const QVariant& v) override { setCaption(v.toString()); }
    QString mnemonicCaption() const override { return m_caption; }
    void copyFrom(const Control& other) override;

  private:
    QString m_caption;
    int m_alignment = vbLeftJustify;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    int m_borderStyle = 0;
    int m_backStyle = 1;
};

class TextBox : public Control {
  public:
    TextBox(Place where, const QString& name, const Geometry& geo = {});
    const QString& Text() const { return m_text; }
    // Raises Change when the text differs; the caret goes to the start, as classic.
    void setText(const QString& v);
    bool MultiLine() const { return m_multiLine; }
    void setMultiLine(bool v);
    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int v);
    bool Locked() const { return m_locked; }
    void setLocked(bool v);
    int MaxLength() const { return m_maxLength; } // 0: no limit
    void setMaxLength(int v);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& v);
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    // Selection; SelStart is 0-based, clamped to the text.
    int SelStart() const { return m_selStart; }
    void setSelStart(int v); // also sets SelLength to 0
    int SelLength() const { return m_selLength; }
    void setSelLength(int v);
    QString SelText() const;
    void setSelText(const QString& v); // replaces the selection, raises Change
    Event<> Change;

    QVariant defaultValue() const override { return m_text; }
    // A number or date shows as the runtime writes it ("2,5", "14.12.2026"), as a bound
    // text box of the classic runtime did.
    void setDefaultValue(const QVariant& v) override;
    bool canFocus() const override { return true; }
    bool wantsKey(int keyCode, int shift) const override;
    bool defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    void copyFrom(const Control& other) override;
    // A native widget's editing set the text (raises Change, marks bound data changed).
    void userEdited(const QString& text, int caret);

  private:
    void replaceSelection(const QString& with);
    QString m_text;
    bool m_multiLine = false;
    int m_scrollBars = 0;
    bool m_locked = false;
    int m_maxLength = 0;
    QString m_passwordChar;
    int m_alignment = vbLeftJustify;
    int m_borderStyle = 1;
    int m_selStart = 0;
    int m_selLength = 0;
};

class CheckBox : public Control {
  public:
    CheckBox(Place where, const QString& name, const Geometry& geo = {});
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    int Value() const { return m_value; }
    void setValue(int v); // 0, 1 or 2; raises Click when it changes, as classic
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);

    QVariant defaultValue() const override { return m_value; }
    void setDefaultValue(const QVariant& v) override { setValue(v.toInt()); }
    QString mnemonicCaption() const override { return m_caption; }
    bool canFocus() const override { return true; }
    bool defaultKeyDown(int keyCode, int shift) override;
    void userClick() override; // 0 -> 1, 1 or 2 -> 0
    void copyFrom(const Control& other) override;

  private:
    QString m_caption;
    int m_value = vbUnchecked;
    int m_alignment = vbLeftJustify;
};

// Option buttons form a group per container (the form, a frame, a panel, a tab): selecting
// one clears the others of the group.
class OptionButton : public Control {
  public:
    OptionButton(Place where, const QString& name, const Geometry& geo = {});
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    bool Value() const { return m_value; }
    void setValue(bool v); // true clears the group and raises Click
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);

    QVariant defaultValue() const override { return m_value; }
    void setDefaultValue(const QVariant& v) override { setValue(v.toBool()); }
    QString mnemonicCaption() const override { return m_caption; }
    bool canFocus() const override { return true; }
    bool wantsKey(int keyCode, int shift) const override;
    bool defaultKeyDown(int keyCode, int shift) override;
    void userClick() override;
    void copyFrom(const Control& other) override;
    // The other option buttons of the group, in creation order.
    std::vector<OptionButton*> group() const;

  private:
    QString m_caption;
    bool m_value = false;
    int m_alignment = vbLeftJustify;
};

// Items with item data, shared by the combo box and the list box.
class ListControl : public Control {
  public:
    // Adds an item at the end, at index, or in its sorted place when Sorted.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(m_items.size()); }
    QString List(int index) const; // "" outside the list, as classic
    void setList(int index, const QString& v);
    int ItemData(int index) const;
    void setItemData(int index, int v);
    int NewIndex() const { return m_newIndex; }
    int ListIndex() const { return m_listIndex; }
    // Selects an item (-1 none); raises Click when it changes. Beyond the list: error 380.
    void setListIndex(int v);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool v) { m_sorted = v; }
    int TopIndex() const { return m_topIndex; }
    void setTopIndex(int v);
    // Index of the first item equal to text (without regard to case), or -1.
    int findItem(const QString& text, bool caseSensitive = false) const;
    const QStringList& items() const { return m_items; }

    bool canFocus() const override { return true; }
    bool defaultKeyDown(int keyCode, int shift) override;
    void copyFrom(const Control& other) override;

  protected:
    using Control::Control;
    virtual void listIndexChanged() {}
    QStringList m_items;
    std::vector<int> m_itemData;
    int m_listIndex = -1;
    int m_newIndex = -1;
    int m_topIndex = 0;
    bool m_sorted = false;
};

class ComboBox : public ListControl {
  public:
    ComboBox(Place where, const QString& name, const Geometry& geo = {});
    int Style() const { return m_style; }
    void setStyle(int v);
    // Style 0/1: the edit text. Style 2: the selected item's text; assigning a text that
    // is not in the list raises 383.
    QString Text() const;
    void setText(const QString& v);
    int SelStart() const { return m_selStart; }
    void setSelStart(int v);
    int SelLength() const { return m_selLength; }
    void setSelLength(int v);
    int Locked() const { return m_locked; }
    void setLocked(bool v);
    Event<> Change; // the edit text changed (styles 0 and 1)
    Event<> DropDown;

    QVariant defaultValue() const override { return Text(); }
    void setDefaultValue(const QVariant& v) override { setText(v.toString()); }
    bool defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    void copyFrom(const Control& other) override;
    void userEdited(const QString& text);

  protected:
    void listIndexChanged() override;

  private:
    int m_style = vbComboDropdown;
    QString m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    bool m_locked = false;
};

class ListBox : public ListControl {
  public:
    ListBox(Place where, const QString& name, const Geometry& geo = {});
    int MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(int v);
    bool Selected(int index) const;
    void setSelected(int index, bool v);
    int SelCount() const;
    bool Style() const { return m_checkboxes; } // 1: check boxes beside items
    void setStyle(int v);
    // The selected item's text ("" when none).
    QString Text() const { return List(m_listIndex); }
    void setText(const QString& v); // selects the item of that text when there is one
    Event<int> ItemCheck;

    QVariant defaultValue() const override { return Text(); }
    void setDefaultValue(const QVariant& v) override { setText(v.toString()); }
    void copyFrom(const Control& other) override;
    void userClick() override;

  protected:
    void listIndexChanged() override;

  private:
    friend class ListControl;
    int m_multiSelect = vbMultiSelectNone;
    bool m_checkboxes = false;
    std::vector<bool> m_selected;
};

class CommandButton : public Control {
  public:
    CommandButton(Place where, const QString& name, const Geometry& geo = {});
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    // One default and one cancel button per form: setting one clears the others.
    bool Default() const { return m_default; }
    void setDefault(bool v);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool v);
    // Value = True clicks the button from code.
    bool Value() const { return false; }
    void setValue(bool v);
    forms::Picture Picture() const { return m_picture; }
    void setPicture(const forms::Picture& p);

    QString mnemonicCaption() const override { return m_caption; }
    bool canFocus() const override { return true; }
    bool defaultKeyDown(int keyCode, int shift) override;
    void copyFrom(const Control& other) override;

  private:
    QString m_caption;
    bool m_default = false;
    bool m_cancel = false;
    forms::Picture m_picture;
};

class Frame : public Control {
  public:
    Frame(Place where, const QString& name, const Geometry& geo = {});
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    bool isContainer() const override { return true; }
    QString mnemonicCaption() const override { return m_caption; }
    void copyFrom(const Control& other) override;

  private:
    QString m_caption;
    int m_borderStyle = 1;
};

// The 3D panel: a raised or inset area with an optional caption, holding other controls.
class Panel3D : public Control {
  public:
    Panel3D(Place where, const QString& name, const Geometry& geo = {});
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    int BevelOuter() const { return m_bevelOuter; } // 0 none, 1 inset, 2 raised
    void setBevelOuter(int v);
    int BevelInner() const { return m_bevelInner; }
    void setBevelInner(int v);
    int BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int v);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int v);
    // 0..8: left (0-2), right (3-5), centre (6-8), each top, middle, bottom.
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    bool isContainer() const override { return true; }
    QVariant defaultValue() const override { return m_caption; }
    void setDefaultValue(const QVariant& v) override { setCaption(v.toString()); }
    void copyFrom(const Control& other) override;

  private:
    QString m_caption;
    int m_bevelOuter = 2;
    int m_bevelInner = 0;
    int m_bevelWidth = 1;
    int m_borderWidth = 3;
    int m_alignment = 7; // centre middle
};

class PictureBox : public Control {
  public:
    PictureBox(Place where, const QString& name, const Geometry& geo = {});
    const forms::Picture& Picture() const { return m_picture; }
    void setPicture(const forms::Picture& p);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    void Cls() { setPicture({}); }
    bool isContainer() const override { return true; }
    bool canFocus() const override { return true; }
    void copyFrom(const Control& other) override;

  private:
    forms::Picture m_picture;
    bool m_autoSize = false;
    int m_borderStyle = 1;
};

class Image : public Control {
  public:
    Image(Place where, const QString& name, const Geometry& geo = {});
    const forms::Picture& Picture() const { return m_picture; }
    void setPicture(const forms::Picture& p);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    void copyFrom(const Control& other) override;

  private:
    forms::Picture m_picture;
    bool m_stretch = false;
    int m_borderStyle = 0;
};

// Raises Tick every Interval milliseconds while enabled and Interval > 0. The Qt backend
// runs a real timer; the headless backend advances timers when a test says so.
class Timer : public Control {
  public:
    Timer(Place where, const QString& name);
    int Interval() const { return m_interval; }
    void setInterval(int ms);
    // Enabled, with an interval, on a loaded form.
    bool isRunning() const;
    Event<> Tick; // the classic Timer event
    void copyFrom(const Control& other) override;
    // Milliseconds counted since the timer (re)started; backends that count time keep it.
    int& elapsed() { return m_elapsed; }

  protected:
    void baseChanged(Prop what) override;

  private:
    int m_interval = 0;
    int m_elapsed = 0;
};

// Tabbed area; each control placed on a tab (Place{&tab, n} or page(n)) shows only while
// that tab is current.
class TabControl : public Control {
  public:
    TabControl(Place where, const QString& name, const Geometry& geo = {}, int tabs = 3);
    Place page(int tab) { return Place(this, tab); }
    int Tabs() const { return static_cast<int>(m_captions.size()); }
    void setTabs(int count);
    QString TabCaption(int tab) const;
    void setTabCaption(int tab, const QString& v);
    bool TabEnabled(int tab) const;
    void setTabEnabled(int tab, bool v);
    int Tab() const { return m_current; }
    void setTab(int tab); // raises Click with PreviousTab() set
    int PreviousTab() const { return m_previous; }
    bool isContainer() const override { return true; }
    bool canFocus() const override { return true; }
    bool defaultKeyDown(int keyCode, int shift) override;
    void copyFrom(const Control& other) override;

  private:
    QStringList m_captions;
    std::vector<bool> m_enabled;
    int m_current = 0;
    int m_previous = 0;
};

} // namespace forms
