#include "platform/forms/qt/QtBackend.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/forms/FormsInternal.h"
#include "platform/forms/Menu.h"
#include "platform/forms/qt/QtInternal.h"
#include "platform/forms/qt/QtWindows.h"
#include "platform/forms/qt/WidgetView.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QTranslator>

namespace forms::qt {

// --- Units, fonts, colours, keys ---

namespace {
double logicalDpi() {
    if (auto* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInch();
    return 96.0;
}
} // namespace

int toPixels(int twips) {
    return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0));
}

int toTwips(int pixels) {
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi()));
}

QFont toQFont(const Font& f) {
    static const std::map<QString, QString> families = {
        {"ms sans serif", "Liberation Sans"}, {"microsoft sans serif", "Liberation Sans"},
        {"arial", "Liberation Sans"},         {"tahoma", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},     {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
    };
    auto it = families.find(f.Name.toLower());
    QFont q(it != families.end() ? it->second : f.Name);
    q.setPointSizeF(f.Size > 0 ? f.Size : 8.25);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.Strikethrough);
    return q;
}

Font fromQFont(const QFont& q) {
    Font f;
    f.Name = q.family();
    f.Size = q.pointSizeF();
    f.Bold = q.bold();
    f.Italic = q.italic();
    f.Underline = q.underline();
    f.Strikethrough = q.strikeOut();
    return f;
}

QColor toQColor(int c) {
    if (static_cast<unsigned>(c) & 0x80000000u) return {};
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int fromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

void applyColors(QWidget* w, int fore, int back) {
    const QColor f = toQColor(fore);
    const QColor b = toQColor(back);
    if (!f.isValid() && !b.isValid()) return;
    QPalette p = w->palette();
    if (f.isValid()) {
        p.setColor(QPalette::WindowText, f);
        p.setColor(QPalette::Text, f);
        p.setColor(QPalette::ButtonText, f);
    }
    if (b.isValid()) {
        w->setAutoFillBackground(true);
        p.setColor(QPalette::Window, b);
        p.setColor(QPalette::Base, b);
        p.setColor(QPalette::Button, b);
    }
    w->setPalette(p);
}

QCursor toCursor(int pointer) {
    switch (pointer) {
    case vbCrosshair:
        return Qt::CrossCursor;
    case vbIbeam:
        return Qt::IBeamCursor;
    case vbSizePointer:
    case vbSizeAll:
        return Qt::SizeAllCursor;
    case vbSizeNESW:
        return Qt::SizeBDiagCursor;
    case vbSizeNS:
        return Qt::SizeVerCursor;
    case vbSizeNWSE:
        return Qt::SizeFDiagCursor;
    case vbSizeWE:
        return Qt::SizeHorCursor;
    case vbUpArrow:
        return Qt::UpArrowCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbNoDrop:
        return Qt::ForbiddenCursor;
    case vbArrowHourglass:
        return Qt::BusyCursor;
    case vbArrowQuestion:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

int toKeyCode(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? vbKeyNumpad0 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Pause:
        return vbKeyPause;
    case Qt::Key_CapsLock:
        return vbKeyCapital;
    case Qt::Key_NumLock:
        return vbKeyNumlock;
    case Qt::Key_ScrollLock:
        return vbKeyScrollLock;
    case Qt::Key_Asterisk:
        return keypad ? vbKeyMultiply : 0;
    case Qt::Key_Plus:
        return keypad ? vbKeyAdd : 187;
    case Qt::Key_Minus:
        return keypad ? vbKeySubtract : 189;
    case Qt::Key_Period:
        return keypad ? vbKeyDecimal : 190;
    case Qt::Key_Slash:
        return keypad ? vbKeyDivide : 0;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Adiaeresis:
        return 222;
    case Qt::Key_Odiaeresis:
        return 192;
    case Qt::Key_Aring:
        return 221;
    default:
        return 0;
    }
}

int toShift(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

QChar accessLetter(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::MetaModifier))) return {};
    // Qt names a letter key by its capital letter's code point, whatever the layout.
    const int k = e->key();
    if (k > 0 && k <= 0xFFFF && QChar(k).isLetterOrNumber()) return QChar(k).toUpper();
    const QString t = e->text();
    if (t.size() == 1 && t[0].isLetterOrNumber()) return t[0].toUpper();
    return {};
}

QStringList toQtFilters(const QString& classicFilter) {
    QStringList out;
    static const QRegularExpression tail(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    for (const FilterEntry& e : parseFilter(classicFilter)) {
        const QString patterns = e.patterns.join(' ');
        const auto m = tail.match(e.description);
        QStringList shown;
        if (m.hasMatch())
            shown = m.captured(1).split(QRegularExpression(QStringLiteral("[;, ]+")), Qt::SkipEmptyParts);
        if (!shown.isEmpty() && shown == e.patterns)
            out << e.description;
        else
            out << e.description + QStringLiteral(" (") + patterns + ')';
    }
    return out;
}

// --- Registry ---

QWidget* widgetOf(const Form& form) {
    auto* v = dynamic_cast<FormView*>(form.view());
    return v ? v->window() : nullptr;
}

QWidget* widgetOf(const Control& control) {
    auto* v = dynamic_cast<WidgetView*>(control.view());
    return v ? v->widget() : nullptr;
}

namespace {
// A few words of Qt's own Finnish catalogue read oddly in a business program: "Peru" for
// Cancel and "Lähde:" for the file dialog's folder box; and one it lacks, the file dialog's
// type "Folder" of a folder. Installed after the catalogue, so it is asked first.
class FinnishCorrections : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        (void)context;
        (void)disambiguation;
        (void)n;
        if (!source) return {};
        const QLatin1StringView s(source);
        if (s == QLatin1StringView("Cancel")) return QStringLiteral("Peruuta");
        if (s == QLatin1StringView("&Cancel")) return QStringLiteral("&Peruuta");
        if (s == QLatin1StringView("Look in:")) return QStringLiteral("Kansio:");
        if (s == QLatin1StringView("Folder")) return QStringLiteral("Kansio");
        return {};
    }
};

// A key held down repeats where the focus is when it repeats. A key pressed in one window (Enter
// on a box) whose window then closes would go on acting in the window that gets the focus (Enter
// on the company list opens the highlighted company): a repeat counts only in the window where
// the key went down, and is dropped anywhere else, a box that the held key itself opened included.
class KeyOrigin : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        const QWidget* window = widget->window();
        if (!ke->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                m_down.insert(ke->key(), window);
            else
                m_down.remove(ke->key());
            return false;
        }
        const auto at = m_down.constFind(ke->key());
        return at == m_down.constEnd() || at.value() != window;
    }

  private:
    QHash<int, QPointer<const QWidget>> m_down;
};
} // namespace

void install() {
    static bool translated = false;
    static QPointer<KeyOrigin> origin;
    if (!origin && qApp) {
        origin = new KeyOrigin(qApp);
        qApp->installEventFilter(origin);
    }
    if (!translated && qApp) {
        translated = true;
        auto* t = new QTranslator(qApp);
        const QString dirs[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QStringLiteral("/usr/share/qt6/translations")};
        for (const QString& d : dirs)
            if (t->load(QStringLiteral("qtbase_fi"), d)) {
                QCoreApplication::installTranslator(t);
                break;
            }
        QCoreApplication::installTranslator(new FinnishCorrections(qApp));
    }
    registerStandardWidgets();
    setBackend(std::make_unique<QtBackend>());
}

// --- QtBackend ---

QtBackend::QtBackend() = default;

QtBackend::~QtBackend() {
    if (m_overrideCursor) QApplication::restoreOverrideCursor();
}

FormView* QtBackend::viewOf(Form& form) const {
    return dynamic_cast<FormView*>(form.view());
}

FormView* QtBackend::mainView() const {
    MDIForm* m = MainWindow();
    return m ? dynamic_cast<FormView*>(m->view()) : nullptr;
}

QWidget* QtBackend::dialogParent() const {
    if (Form* f = ActiveForm())
        if (auto* v = dynamic_cast<FormView*>(f->view())) return v->window()->window();
    return QApplication::activeWindow();
}

void QtBackend::formLoaded(Form& form) {
    if (viewOf(form)) return;
    auto* v = new FormView(form, *this);
    v->build();
}

void QtBackend::formShown(Form& form) {
    if (!viewOf(form)) formLoaded(form);
    if (auto* v = viewOf(form)) v->show();
}

void QtBackend::formHidden(Form& form) {
    if (auto* v = viewOf(form)) v->hide();
}

void QtBackend::formUnloaded(Form& form) {
    if (auto* v = viewOf(form)) {
        form.setView(nullptr);
        // The controls' views go with the window; they must forget their controls now, as
        // the window object may be destroyed before Qt deletes the widgets.
        for (Control* c : form.Controls())
            if (View* cv = c->view()) {
                c->setView(nullptr);
                cv->detached();
            }
        v->dispose();
    }
}

void QtBackend::controlAdded(Control& control) {
    if (auto* v = viewOf(control.parentForm())) v->addControl(control);
}

void QtBackend::controlRemoved(Control& control) {
    if (auto* v = viewOf(control.parentForm())) v->removeControl(control);
}

void QtBackend::formActivated(Form& form) {
    auto* v = viewOf(form);
    if (!v || !form.Visible()) return;
    QWidget* f = v->frameWidget();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f)) {
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub) {
            struct Forward {
                explicit Forward(Form* f) { WidgetView::s_comingForward = f; }
                ~Forward() { WidgetView::s_comingForward = nullptr; }
            } forward(&form);
            sub->mdiArea()->setActiveSubWindow(sub);
        }
        // The child window comes forward with its main window (a dialog over it may just have
        // closed), and the widget focus goes to the window's own focused control.
        if (QWidget* top = sub->window(); top && !top->isActiveWindow() && !QApplication::activeModalWidget()) {
            top->raise();
            top->activateWindow();
        }
        if (Control* own = form.ActiveControl(); own && own->view() && own->isFocusable())
            own->notify(Prop::Focus);
    } else if (!f->isActiveWindow()) {
        f->raise();
        f->activateWindow();
    }
}

void QtBackend::restoreFocus() {
    // After a dialog or box of Qt's own, or a modal window of the program, has closed, the
    // window the model holds active comes forward again with the focus on its own control,
    // or on its first one. Without this the window system may hand the activation to a
    // window with no focused widget, where no key but the menu bar's reaches the model.
    Form* f = ActiveForm();
    if (!f || !f->isLoaded() || !f->Visible()) return;
    auto* v = viewOf(*f);
    if (!v || !v->frameWidget()) return;
    QWidget* top = v->frameWidget()->window();
    // Another modal window still up keeps the focus; the box may have stood over this one.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != top) return;
    Control* own = f->ActiveControl();
    if (!own || !own->isFocusable()) {
        if (Control* first = FocusOps::firstFocusable(*f)) FocusOps::moveFocus(*first);
        if (ActiveForm() != f) return;
        own = f->ActiveControl();
    }
    if (top && top->isVisible()) {
        top->raise();
        top->activateWindow();
    }
    if (own && own->view() && own->isFocusable()) own->notify(Prop::Focus);
}

void QtBackend::runModal(Form& form) {
    auto* v = viewOf(form);
    if (!v || !form.isLoaded() || !form.Visible()) return;
    v->runModal();
    restoreFocus();
}

// The title in a bold title-bar font, with room for the frame's icon and buttons, within the
// screen. A box sized to a short text alone shows its title cut ("E..." for "EI POISTETTU").
int titleWidth(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    int w = QFontMetrics(bold).horizontalAdvance(title) + 160;
    if (QScreen* s = QGuiApplication::primaryScreen()) w = std::min(w, s->availableGeometry().width() - 40);
    return w;
}

namespace {

// A message box sizes itself from its layout: a spacer as wide as the title widens it.
void fitTitle(QMessageBox& box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(titleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

int QtBackend::msgBox(const MsgBoxRequest& r) {
    QMessageBox box(dialogParent());
    box.setWindowTitle(r.title.isEmpty() ? QCoreApplication::applicationName() : r.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(r.prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n'));
    switch (r.icon()) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct B {
        QMessageBox::StandardButton qt;
        int answer;
    };
    std::vector<B> buttons;
    switch (r.buttonSet()) {
    case vbOKCancel:
        buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbAbortRetryIgnore:
        buttons = {
            {QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        break;
    case vbRetryCancel:
        buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        break;
    default:
        buttons = {{QMessageBox::Ok, vbOK}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    const int def = std::min<int>(r.defaultButton(), static_cast<int>(buttons.size()) - 1);
    box.setDefaultButton(buttons[def].qt);
    fitTitle(box);
    const int result = box.exec();
    restoreFocus();
    for (const B& b : buttons)
        if (result == b.qt) return b.answer;
    // Closed with Esc or the title bar: Cancel where there is one, else the only button.
    for (const B& b : buttons)
        if (b.answer == vbCancel) return vbCancel;
    return buttons.size() == 1 ? buttons[0].answer : vbNo;
}

std::optional<QString> QtBackend::inputBox(const InputBoxRequest& r) {
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(r.title.isEmpty() ? QCoreApplication::applicationName() : r.title);
    dlg.setLabelText(QString(r.prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    dlg.setTextValue(r.defaultText);
    // The dialog's layout sets its own smallest size from its contents, so the title's width
    // goes to the entry box, which stretches the dialog to show the whole title.
    const int leveys = titleWidth(dlg.windowTitle());
    if (auto* kentta = dlg.findChild<QLineEdit*>()) kentta->setMinimumWidth(std::max(0, leveys - 40));
    dlg.setMinimumWidth(leveys);
    const int result = dlg.exec();
    restoreFocus();
    if (result != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
}

std::optional<FileDialogResult> QtBackend::fileDialog(const FileDialogRequest& r) {
    QFileDialog dlg(dialogParent(), r.title);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // The name as picked, a link at it unresolved: the program judges whose link it is.
    dlg.setOption(QFileDialog::DontResolveSymlinks);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The question before replacing a file is the program's own (CommonDialog), in a box that
    // shows the dialog's whole title; Qt's own would cut it.
    if (r.save) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = toQtFilters(r.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(
            filters.value(std::clamp(r.filterIndex, 1, static_cast<int>(filters.size())) - 1));
    }
    if (!r.defaultExt.isEmpty()) dlg.setDefaultSuffix(QString(r.defaultExt).remove('.'));
    QString dir = r.initDir;
    if (dir.isEmpty() && !r.fileName.isEmpty()) dir = QFileInfo(r.fileName).path();
    if (!dir.isEmpty()) dlg.setDirectory(dir);
    if (!r.fileName.isEmpty()) dlg.selectFile(QFileInfo(r.fileName).fileName());
    // At least as wide as its whole title: the window manager cuts a longer one in the middle.
    dlg.setMinimumWidth(std::max(dlg.minimumSizeHint().width(), titleWidth(dlg.windowTitle())));
    const int result = dlg.exec();
    restoreFocus();
    if (result != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return FileDialogResult{dlg.selectedFiles().first(),
                            static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1};
}

bool QtBackend::fontDialog(FontDialogRequest& r) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, toQFont(r.font), dialogParent(), QString(),
                                         QFontDialog::DontUseNativeDialog);
    restoreFocus();
    if (!ok) return false;
    r.font = fromQFont(f);
    return true;
}

bool QtBackend::colorDialog(int& color, int flags) {
    (void)flags;
    const QColor initial = toQColor(color);
    const QColor c = QColorDialog::getColor(initial.isValid() ? initial : Qt::black, dialogParent(),
                                            QString(), QColorDialog::DontUseNativeDialog);
    restoreFocus();
    if (!c.isValid()) return false;
    color = fromQColor(c);
    return true;
}

bool QtBackend::printerDialog(PrinterDialogRequest& r) {
    QPrinter printer;
    if (!r.printerName.isEmpty()) printer.setPrinterName(r.printerName);
    printer.setCopyCount(std::max(1, r.copies));
    printer.setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dlg(&printer, dialogParent());
    // The classic dialog flags: no selection (4), no page numbers (8), no print-to-file box
    // (0x100000).
    if (r.flags & 0x4) dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (r.flags & 0x8) dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (r.flags & 0x100000) dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (r.maxPage > 0) dlg.setMinMax(r.minPage, r.maxPage);
    if (r.fromPage > 0) printer.setFromTo(r.fromPage, r.toPage);
    const int result = dlg.exec();
    restoreFocus();
    if (result != QDialog::Accepted) return false;
    r.copies = printer.copyCount();
    r.fromPage = printer.fromPage();
    r.toPage = printer.toPage();
    r.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    r.printerName = printer.printerName();
    return true;
}

std::optional<QString> QtBackend::folderDialog(const QString& title, const QString& startDir) {
    QFileDialog dlg(dialogParent(), title, startDir);
    // The folder as picked, a link on it unresolved: the program judges whose link it is.
    dlg.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setMinimumWidth(std::max(dlg.minimumSizeHint().width(), titleWidth(dlg.windowTitle())));
    const int result = dlg.exec();
    restoreFocus();
    if (result != QDialog::Accepted || dlg.selectedFiles().isEmpty() || dlg.selectedFiles().first().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first();
}

void QtBackend::popupMenu(Form& form, Menu& menu) {
    auto* v = viewOf(form);
    if (!v) return;
    QMenu popup(v->window());
    walkMenuByHomeAndEnd(&popup);
    for (Menu* m : menu.items()) {
        QAction* a = popup.addAction(m->isSeparator() ? QString() : m->Caption());
        a->setSeparator(m->isSeparator());
        a->setVisible(m->Visible());
        a->setEnabled(m->Enabled());
        a->setCheckable(m->Checked());
        a->setChecked(m->Checked());
        QObject::connect(a, &QAction::triggered, &popup, [m] { input::menuPicked(*m); });
    }
    popup.exec(QCursor::pos());
}

void QtBackend::openMenu(Form& form, Menu& menu) {
    auto* v = viewOf(form);
    if (!v || !v->openTopMenu(menu)) Backend::openMenu(form, menu);
}

void QtBackend::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtBackend::post(std::function<void()> work) {
    QTimer::singleShot(0, qApp, std::move(work));
}

void QtBackend::setMousePointer(int pointer) {
    if (pointer == vbDefault) {
        if (m_overrideCursor) QApplication::restoreOverrideCursor();
        m_overrideCursor = false;
        return;
    }
    if (m_overrideCursor)
        QApplication::changeOverrideCursor(toCursor(pointer));
    else
        QApplication::setOverrideCursor(toCursor(pointer));
    m_overrideCursor = true;
}

void QtBackend::dragChanged(Control* source) {
    if (m_dragGrab) m_dragGrab->releaseMouse();
    m_dragGrab = nullptr;
    if (!source) return;
    // The dragged control's widget holds the mouse until the drag ends, so that every move and
    // the release come to the model's drag, also for a drag begun by code with no button down.
    if (auto* v = dynamic_cast<WidgetView*>(source->view()); v && v->widget() && v->widget()->isVisible()) {
        m_dragGrab = v->widget();
        m_dragGrab->grabMouse(Qt::DragMoveCursor);
    }
}

void QtBackend::beep() {
    QApplication::beep();
}

Geometry QtBackend::screenArea() const {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return Backend::screenArea();
    const QRect r = s->availableGeometry();
    return Geometry{toTwips(r.x()), toTwips(r.y()), toTwips(r.width()), toTwips(r.height())};
}

int QtBackend::textWidth(const Font& font, const QString& text) const {
    return toTwips(QFontMetrics(toQFont(font)).horizontalAdvance(text));
}

int QtBackend::twipsPerPixel() const {
    return std::max(1, static_cast<int>(std::lround(1440.0 / logicalDpi())));
}

} // namespace forms::qt
