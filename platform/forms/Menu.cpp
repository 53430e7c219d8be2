#include "platform/forms/Menu.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/FormsInternal.h"
#include "platform/forms/Keys.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/TextFile.h"

#include <QFileInfo>
#include <algorithm>

namespace forms {

// --- Menu ---

Menu::Menu(Place where, const QString& name, const QString& caption)
    : Control(ControlKind::Menu, where, name), m_caption(caption) {
    setTabStop(false);
}

void Menu::setCaption(const QString& v) {
    m_caption = v;
    notify(Prop::Caption);
    if (Menu* p = parentMenu()) p->notify(Prop::Menus);
}

void Menu::setChecked(bool v) {
    m_checked = v;
    notify(Prop::Checked);
}

void Menu::setShortcut(const QString& keys) {
    int k = 0;
    int s = 0;
    if (!keys.isEmpty() && !parseShortcut(keys, k, s)) korvio::raise(korvio::err::InvalidPropertyValue);
    setShortcut(k, s);
}

void Menu::setShortcut(int keyCode, int shift) {
    m_shortcutKey = keyCode;
    m_shortcutShift = keyCode ? shift : 0;
    notify(Prop::Shortcut);
}

QString Menu::shortcutText() const {
    return m_shortcutKey ? shortcutDisplayText(m_shortcutKey, m_shortcutShift) : QString();
}

Menu* Menu::parentMenu() const {
    Control* c = Container();
    return c && c->kind() == ControlKind::Menu ? static_cast<Menu*>(c) : nullptr;
}

std::vector<Menu*> Menu::items() const {
    return menuOrder(parentForm().Controls(), this);
}

bool Menu::isAvailable() const {
    for (const Menu* m = this; m; m = m->parentMenu())
        if (!m->Visible() || !m->Enabled()) return false;
    return true;
}

void Menu::userClick() {
    if (isAvailable()) Click();
}

void Menu::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const Menu&>(other);
    m_caption = o.m_caption;
    m_checked = o.m_checked;
    m_windowList = o.m_windowList;
    // A shortcut belongs to one item only; copies get none, as classic.
}

std::vector<Menu*> menuOrder(const std::vector<Control*>& controls, const Control* parent) {
    std::vector<Menu*> out;
    std::vector<QString> arraysDone;
    for (Control* c : controls) {
        if (c->kind() != ControlKind::Menu || c->Container() != parent) continue;
        if (!c->isArrayMember()) {
            out.push_back(static_cast<Menu*>(c));
            continue;
        }
        if (std::find(arraysDone.begin(), arraysDone.end(), c->Name()) != arraysDone.end()) continue;
        arraysDone.push_back(c->Name());
        std::vector<Menu*> members;
        for (Control* d : controls)
            if (d->kind() == ControlKind::Menu && d->Container() == parent && d->Name() == c->Name())
                members.push_back(static_cast<Menu*>(d));
        std::sort(members.begin(), members.end(), [](Menu* a, Menu* b) { return a->Index() < b->Index(); });
        out.insert(out.end(), members.begin(), members.end());
    }
    return out;
}

// --- Control arrays ---

namespace detail {

void arrayMemberLoaded(Control& member) {
    if (member.parentForm().isLoaded()) backend().controlAdded(member);
    if (Menu* p = member.kind() == ControlKind::Menu ? static_cast<Menu&>(member).parentMenu() : nullptr)
        p->notify(Prop::Menus);
    else if (member.kind() == ControlKind::Menu)
        member.parentForm().notify(Prop::Menus);
}

void arrayMemberUnloading(Control& member) {
    FocusOps::forget(member);
    if (member.parentForm().isLoaded()) backend().controlRemoved(member);
}

} // namespace detail

// --- CommonDialog ---

CommonDialog::CommonDialog(Place where, const QString& name)
    : Control(ControlKind::CommonDialog, where, name) {
    setTabStop(false);
}

void CommonDialog::cancelled() {
    m_cancelled = true;
    if (CancelError)
        korvio::raise(korvio::err::DialogCancelled, korvio::errorText(korvio::err::DialogCancelled));
}

static bool showFileDialog(CommonDialog& d, bool save) {
    FileDialogRequest r;
    r.save = save;
    r.title = d.DialogTitle;
    r.filter = d.Filter;
    r.filterIndex = d.FilterIndex;
    r.initDir = d.InitDir;
    r.fileName = d.FileName;
    r.defaultExt = d.DefaultExt;
    r.flags = d.Flags;
    for (;;) {
        auto result = backend().fileDialog(r);
        if (!result) return false;
        QString path = result->fileName;
        // A save without an extension gets the default one, as the classic dialog added it.
        if (save && !d.DefaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += '.' + QString(d.DefaultExt).remove(QLatin1Char('.'));
        // The name picked leads on only through links of the user's own or the system's: another
        // account's link (the folder owner's too) is told, naming it, and the pick counts as
        // cancelled, so nothing is read or written through it. A save onto the user's own link
        // writes the file it points to; an open keeps the name as picked (its readers follow the
        // same rule to the file).
        try {
            const QString leadsTo = rt::chosenPath(path);
            if (save) path = leadsTo;
        } catch (const rt::ForeignLink& e) {
            MsgBox(e.description, vbExclamation);
            return false;
        }
        // Nothing is saved over a protected file (a company's database): the user is told which
        // and why, and the pick counts as cancelled, so nothing is written.
        if (const QString refusal = save ? rt::protectedFileRefusal(path) : QString(); !refusal.isEmpty()) {
            MsgBox(refusal, vbExclamation);
            return false;
        }
        // The question before replacing a file is asked here, as a message box of the
        // program's titled as the dialog, so that its whole title shows (the desktop's file
        // dialog would ask in a box too narrow for it); No goes back to the dialog. A pipe or
        // a printer port picked is written into, not replaced: nothing is asked of it.
        if (save && (d.Flags & cdl::OFNOverwritePrompt) && QFileInfo(path).isFile() &&
            MsgBox(QStringLiteral("Tiedosto ") + path + QStringLiteral(" on jo olemassa.\nHaluatko korvata sen?"),
                   vbYesNo + vbExclamation + vbDefaultButton2, d.DialogTitle) != vbYes) {
            r.fileName = result->fileName;
            r.filterIndex = result->filterIndex;
            continue;
        }
        d.FileName = path;
        d.FileTitle = QFileInfo(path).fileName();
        d.FilterIndex = result->filterIndex;
        return true;
    }
}

void CommonDialog::ShowOpen() {
    m_cancelled = false;
    if (!showFileDialog(*this, false)) cancelled();
}

void CommonDialog::ShowSave() {
    m_cancelled = false;
    if (!showFileDialog(*this, true)) cancelled();
}

void CommonDialog::ShowFont() {
    m_cancelled = false;
    FontDialogRequest r;
    r.font = forms::Font{FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru};
    r.color = Color;
    r.flags = Flags;
    if (!backend().fontDialog(r)) return cancelled();
    FontName = r.font.Name;
    FontSize = r.font.Size;
    FontBold = r.font.Bold;
    FontItalic = r.font.Italic;
    FontUnderline = r.font.Underline;
    FontStrikethru = r.font.Strikethrough;
    Color = r.color;
}

void CommonDialog::ShowColor() {
    m_cancelled = false;
    int c = Color;
    if (!backend().colorDialog(c, Flags)) return cancelled();
    Color = c;
}

void CommonDialog::ShowPrinter() {
    m_cancelled = false;
    PrinterDialogRequest r;
    r.copies = Copies;
    r.fromPage = FromPage;
    r.toPage = ToPage;
    r.minPage = Min;
    r.maxPage = Max;
    r.flags = Flags;
    r.landscape = Orientation == 2;
    r.printerName = PrinterName;
    if (!backend().printerDialog(r)) return cancelled();
    Copies = r.copies;
    FromPage = r.fromPage;
    ToPage = r.toPage;
    Orientation = r.landscape ? 2 : 1;
    PrinterName = r.printerName;
}

void CommonDialog::copyFrom(const Control& other) {
    Control::copyFrom(other);
    const auto& o = static_cast<const CommonDialog&>(other);
    DialogTitle = o.DialogTitle;
    Filter = o.Filter;
    FilterIndex = o.FilterIndex;
    InitDir = o.InitDir;
    DefaultExt = o.DefaultExt;
    Flags = o.Flags;
    CancelError = o.CancelError;
}

std::vector<FilterEntry> parseFilter(const QString& filter) {
    std::vector<FilterEntry> out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry e;
        e.description = parts[i].trimmed();
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            e.patterns << p.trimmed();
        out.push_back(e);
    }
    return out;
}

} // namespace forms
