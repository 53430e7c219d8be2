// Menus of a window: a tree of Menu controls with captions ("&" mnemonics, "-" for a
// separator), shortcuts, check marks and Click; menu control arrays grow at run time.
#pragma once
#include "platform/forms/Control.h"

#include <vector>

namespace forms {

//   forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
//   forms::Menu mnuLopeta{&mnuTiedosto, "mnuLopeta", "&Lopeta"};
//   mnuLopeta.setShortcut("^Q");
class Menu : public Control {
  public:
    Menu(Place where, const QString& name, const QString& caption = {});
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    bool isSeparator() const { return m_caption == QLatin1String("-"); }
    bool Checked() const { return m_checked; }
    void setChecked(bool v);
    // Shortcut in the classic key syntax: "^S", "{F2}", "+{F3}", "^{DEL}"; "" for none.
    void setShortcut(const QString& keys);
    void setShortcut(int keyCode, int shift);
    int shortcutKey() const { return m_shortcutKey; }
    int shortcutShift() const { return m_shortcutShift; }
    // "Ctrl+S", "F2", "Shift+F3" as the menu shows it.
    QString shortcutText() const;
    bool WindowList() const { return m_windowList; }
    void setWindowList(bool v) { m_windowList = v; }

    // The menu above this one, or nullptr for a menu of the menu bar.
    Menu* parentMenu() const;
    // The items under this menu in menu order (a control array's members together, by index).
    std::vector<Menu*> items() const;
    // Enabled and visible here and in every menu above.
    bool isAvailable() const;

    QString mnemonicCaption() const override { return m_caption; }
    void userClick() override; // Click when available
    void copyFrom(const Control& other) override;

  private:
    QString m_caption;
    bool m_checked = false;
    int m_shortcutKey = 0;
    int m_shortcutShift = 0;
    bool m_windowList = false;
};

// Menus placed in menu order from controls in collection order: the members of a control
// array stay together at the place of their first member, by index.
std::vector<Menu*> menuOrder(const std::vector<Control*>& controls, const Control* parent);

} // namespace forms
