// Internal classes of the Qt backend: the backend itself and the view of one window.
#pragma once
#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/qt/QtBackend.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QScrollArea;

namespace forms::qt {

class QtBackend;

// The drawing of one loaded form: its window, the inner widget the controls sit on, and
// its menus.
class FormView : public QObject, public View {
  public:
    FormView(Form& form, QtBackend& backend);
    ~FormView() override;
    static FormView* ofWindow(QWidget* w);

    Form& form() const { return m_form; }
    QWidget* window() const { return m_window; }
    QWidget* content() const { return m_content; }
    QWidget* frameWidget() const;

    void build();
    void addControl(Control& c);
    void removeControl(Control& c);
    void show();
    void hide();
    void runModal();
    void dispose();
    void scheduleMenuRebuild();
    void refreshMainMenu();
    // Opens the menu of the menu bar that shows this form's menus; false when it is not on
    // a bar that is drawn.
    bool openTopMenu(Menu& menu);

    void changed(Prop what) override;
    void detached() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuildMenus();
    void linkLabels();
    void measureMainArea();
    static void fillMenuBar(QMenuBar* bar, const std::vector<QMenu*>& menus);
    void syncAll();
    void applyStyle();
    void applyGeometry();
    // The size a window's shown controls take, and `inner` grown so that they fit (with the
    // window's own bars, `around`, beside them), no larger than `room`.
    QSize controlsExtent() const;
    QRect shownControls() const;
    QSize fitToControls(QSize inner, QSize around, QSize room) const;
    void placeOverOpener();
    // Keeps the scrolled page of the window as large as its shown controls reach (see
    // updateScrollExtent); the update runs once after a burst of changes.
    void updateScrollExtent();

  public:
    void scheduleExtentUpdate();
    // The keyboard or the program gave the focus to the widget: the page scrolls so that it
    // shows (with the label that names it), also once a pending change of the page's size is
    // done.
    void scrollIntoView(QWidget* w);

  private:

    Form& m_form;
    QtBackend& m_backend;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_content;
    QPointer<QScrollArea> m_scroll; // around m_content; none in the main window
    QMainWindow* m_main = nullptr;
    QMdiArea* m_mdi = nullptr;
    QPointer<QMdiSubWindow> m_sub;
    QPointer<QMenuBar> m_menuBar;
    std::vector<QMenu*> m_topMenus;
    std::vector<Menu*> m_topMenuControls; // the Menu of each of m_topMenus
    QEventLoop* m_loop = nullptr;
    bool m_alive = true;
    bool m_updating = false;
    bool m_placed = false;
    bool m_closingByModel = false;
    bool m_menuRebuildPending = false;
    bool m_extentPending = false;
    QPointer<QWidget> m_inView; // the widget the page last scrolled to for the focus
};

class QtBackend : public Backend {
  public:
    QtBackend();
    ~QtBackend() override;

    FormView* mainView() const;

    void formLoaded(Form& form) override;
    void formShown(Form& form) override;
    void formHidden(Form& form) override;
    void formUnloaded(Form& form) override;
    void controlAdded(Control& control) override;
    void controlRemoved(Control& control) override;
    void formActivated(Form& form) override;
    void runModal(Form& form) override;
    int msgBox(const MsgBoxRequest& request) override;
    std::optional<QString> inputBox(const InputBoxRequest& request) override;
    std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) override;
    bool fontDialog(FontDialogRequest& request) override;
    bool colorDialog(int& color, int flags) override;
    bool printerDialog(PrinterDialogRequest& request) override;
    std::optional<QString> folderDialog(const QString& title, const QString& startDir) override;
    void popupMenu(Form& form, Menu& menu) override;
    void openMenu(Form& form, Menu& menu) override;
    void doEvents() override;
    void post(std::function<void()> work) override;
    void setMousePointer(int pointer) override;
    void dragChanged(Control* source) override;
    void beep() override;
    Geometry screenArea() const override;
    int textWidth(const Font& font, const QString& text) const override;
    int twipsPerPixel() const override;

    // Brings the active window forward with the widget focus on its own focused control.
    void restoreFocus();

  private:
    FormView* viewOf(Form& form) const;
    QWidget* dialogParent() const;
    bool m_overrideCursor = false;
    QPointer<QWidget> m_dragGrab; // the dragged control's widget, holding the mouse
};

void registerStandardWidgets();

} // namespace forms::qt
