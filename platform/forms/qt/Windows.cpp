// Windows of the Qt backend: a top-level window, a child window in the main window's
// QMdiArea, or the main window itself; their menu bars drawn from the menu trees.
#include "platform/forms/qt/QtWindows.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Menu.h"
#include "platform/forms/qt/QtInternal.h"
#include "platform/forms/qt/WidgetView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace forms::qt {

namespace {
std::map<ControlKind, WidgetFactory>& factories() {
    static std::map<ControlKind, WidgetFactory> f;
    return f;
}

// Shows a window frame in the form's window state; `normal` is how a window in the normal
// state is shown (a first show, or a return from minimized or maximized).
void showInState(QWidget* frame, int state, void (QWidget::*normal)()) {
    if (state == vbMaximized)
        frame->showMaximized();
    else if (state == vbMinimized)
        frame->showMinimized();
    else
        (frame->*normal)();
}
} // namespace

void registerWidgetFactory(ControlKind kind, WidgetFactory factory) {
    factories()[kind] = std::move(factory);
}

// --- Menus ---

// Keeps one menu item's QAction (or a submenu's QMenu) in step with its Menu control.
class MenuView : public QObject, public View {
  public:
    MenuView(Menu& m, QAction* action, QMenu* submenu, FormView* owner)
        : QObject(action), m_menu(m), m_action(action), m_submenu(submenu), m_owner(owner) {
        m.setView(this);
        apply();
        if (!submenu)
            QObject::connect(action, &QAction::triggered, this, [this] {
                if (m_alive) input::menuPicked(m_menu);
            });
        else
            QObject::connect(submenu, &QMenu::aboutToShow, this, [this] {
                // Opening a menu raises its Click, where windows set check marks and states.
                if (m_alive && m_menu.isAvailable()) m_menu.Click();
            });
    }
    ~MenuView() override {
        if (m_alive && m_menu.view() == this) m_menu.setView(nullptr);
    }
    void changed(Prop what) override {
        if (what == Prop::Menus || (what == Prop::Visible && m_menu.parentMenu() == nullptr)) {
            if (m_owner) m_owner->scheduleMenuRebuild();
        } else
            apply();
    }
    void detached() override {
        m_alive = false;
        if (m_owner) m_owner->scheduleMenuRebuild();
    }

  private:
    void apply() {
        // A separator keeps no text: some styles draw a separator's text beside the line.
        m_action->setText(m_menu.isSeparator() ? QString() : m_menu.Caption());
        m_action->setSeparator(m_menu.isSeparator());
        m_action->setVisible(m_menu.Visible());
        m_action->setEnabled(m_menu.Enabled());
        m_action->setCheckable(m_menu.Checked() || m_action->isCheckable());
        m_action->setChecked(m_menu.Checked());
        // A greyed item carries its reason here; the menus show item tooltips.
        m_action->setToolTip(m_menu.ToolTipText());
        // Shown beside the item; the model's dispatcher runs it, so Qt must not.
        if (!m_submenu && m_menu.shortcutKey()) m_action->setShortcut(QKeySequence(m_menu.shortcutText()));
        m_action->setShortcutContext(Qt::WidgetShortcut);
    }
    Menu& m_menu;
    QAction* m_action;
    QMenu* m_submenu;
    QPointer<FormView> m_owner;
    bool m_alive = true;
};

namespace {
// Home and End in an open menu highlight its first and last item, as on the desktop (Qt's
// menus use them only to scroll a long menu). The item is reached as Down and Up reach it
// from a menu with nothing highlighted, so a submenu there stays closed.
class MenuHomeEnd : public QObject {
  public:
    explicit MenuHomeEnd(QMenu* menu) : QObject(menu) { menu->installEventFilter(this); }

  private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || (ke->key() != Qt::Key_Home && ke->key() != Qt::Key_End) ||
            (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        menu->setActiveAction(nullptr);
        QKeyEvent step(QEvent::KeyPress, ke->key() == Qt::Key_Home ? Qt::Key_Down : Qt::Key_Up,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &step);
        return true;
    }
};
} // namespace

void walkMenuByHomeAndEnd(QMenu* menu) {
    new MenuHomeEnd(menu);
}

static void addMenuItems(QMenu* into, Menu& parent, FormView* owner) {
    for (Menu* m : parent.items()) {
        if (!m->items().empty()) {
            auto* sub = into->addMenu(m->Caption());
            sub->setToolTipsVisible(true);
            walkMenuByHomeAndEnd(sub);
            new MenuView(*m, sub->menuAction(), sub, owner);
            addMenuItems(sub, *m, owner);
        } else {
            QAction* a = into->addAction(m->Caption());
            new MenuView(*m, a, nullptr, owner);
        }
    }
}

// --- FormView ---

FormView::FormView(Form& form, QtBackend& backend) : m_form(form), m_backend(backend) {
    form.setView(this);
    if (form.isMDIForm()) {
        auto* mw = new QMainWindow;
        m_main = mw;
        m_mdi = new QMdiArea(mw);
        m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        mw->setCentralWidget(m_mdi);
        m_window = mw;
        m_content = m_mdi->viewport();
        m_menuBar = mw->menuBar();
        QObject::connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sw) {
            if (!sw || !m_alive) return;
            if (auto* fv = FormView::ofWindow(sw->widget()); fv && fv->m_alive && fv->m_form.isLoaded())
                input::activated(fv->m_form);
            refreshMainMenu();
        });
    } else {
        auto* w = new QWidget(nullptr, Qt::Window);
        m_window = w;
        auto* lay = new QVBoxLayout(w);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        if (!form.MDIChild()) {
            m_menuBar = new QMenuBar(w);
            lay->setMenuBar(m_menuBar);
        }
        // The controls sit on a page that scrolls when the window is smaller than they need
        // (a small screen, tiled child windows); otherwise the page is the window's inside.
        m_scroll = new QScrollArea(w);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFocusPolicy(Qt::NoFocus); // the focus is the controls' alone
        m_content = new QWidget;
        m_scroll->setWidget(m_content);
        lay->addWidget(m_scroll, 1);
        if (form.MDIChild())
            if (auto* main = m_backend.mainView()) {
                m_sub = main->m_mdi->addSubWindow(w);
                m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
                // Without an icon of the program's own the frame shows Qt's logo: show nothing.
                if (QApplication::windowIcon().isNull()) {
                    QPixmap blank(16, 16);
                    blank.fill(Qt::transparent);
                    m_sub->setWindowIcon(QIcon(blank));
                }
                m_sub->installEventFilter(this);
            }
    }
    m_window->setProperty("korvioForm", QVariant::fromValue(static_cast<void*>(this)));
    m_window->installEventFilter(this);
    m_window->setObjectName(form.Name());
    m_content->setAutoFillBackground(true);
}

FormView::~FormView() {
    if (m_alive && m_form.view() == this) m_form.setView(nullptr);
}

FormView* FormView::ofWindow(QWidget* w) {
    if (!w) return nullptr;
    return static_cast<FormView*>(w->property("korvioForm").value<void*>());
}

QWidget* FormView::frameWidget() const {
    return m_sub ? static_cast<QWidget*>(m_sub) : m_window.data();
}

void FormView::build() {
    // Controls in creation order: a container always exists before what it holds.
    for (Control* c : m_form.Controls())
        addControl(*c);
    linkLabels();
    rebuildMenus();
    syncAll();
}

void FormView::addControl(Control& c) {
    if (c.kind() == ControlKind::Menu) {
        scheduleMenuRebuild();
        return;
    }
    auto it = factories().find(c.kind());
    if (it == factories().end()) return; // kinds without a drawing (common dialog, folder chooser)
    QWidget* parent = m_content;
    if (Control* box = c.Container())
        if (auto* pv = dynamic_cast<WidgetView*>(box->view())) parent = pv->parentFor(c);
    QWidget* w = it->second(c, parent);
    if (!w) return;
    if (auto* v = dynamic_cast<WidgetView*>(c.view())) v->syncAll();
    w->setFocusPolicy(c.canFocus() ? Qt::StrongFocus : Qt::NoFocus);
}

void FormView::linkLabels() {
    // A label's "&" letter underlines only when the label has a buddy: the control after it
    // in tab order, the one its access key moves to.
    const auto& order = m_form.tabOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(widgetOf(*order[i]));
        if (!label || order[i]->kind() != ControlKind::Label) continue;
        for (size_t j = i + 1; j < order.size(); ++j)
            if (order[j]->canFocus())
                if (QWidget* w = widgetOf(*order[j])) {
                    label->setBuddy(w);
                    break;
                }
    }
}

void FormView::removeControl(Control& c) {
    if (c.kind() == ControlKind::Menu) {
        scheduleMenuRebuild();
        return;
    }
    if (auto* v = dynamic_cast<WidgetView*>(c.view())) {
        c.setView(nullptr);
        if (QWidget* w = v->widget()) delete w;
    }
}

void FormView::measureMainArea() {
    // The main window's inner area is what its child windows tile and maximize into.
    if (!m_alive || !m_mdi) return;
    const Geometry& g = m_form.geometry();
    const int menu = m_form.hasVisibleMenu() ? 300 : 0;
    m_form.setFrameSize(std::max(0, g.Width - toTwips(m_mdi->width())),
                        std::max(0, g.Height - toTwips(m_mdi->height()) - menu));
}

void FormView::scheduleMenuRebuild() {
    if (m_menuRebuildPending || !m_alive) return;
    m_menuRebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_menuRebuildPending = false;
        if (m_alive) rebuildMenus();
    });
}

void FormView::rebuildMenus() {
    // Drop the old menus (their views detach from the Menu controls as they go).
    for (QMenu* q : m_topMenus)
        delete q;
    m_topMenus.clear();
    m_topMenuControls.clear();
    for (Menu* m : m_form.menus()) {
        auto* q = new QMenu(m->Caption());
        q->setToolTipsVisible(true);
        walkMenuByHomeAndEnd(q);
        new MenuView(*m, q->menuAction(), q, this);
        addMenuItems(q, *m, this);
        m_topMenus.push_back(q);
        m_topMenuControls.push_back(m);
    }
    if (m_form.MDIChild()) {
        if (auto* main = m_backend.mainView()) main->refreshMainMenu();
    } else if (m_form.isMDIForm()) {
        refreshMainMenu();
    } else if (m_menuBar) {
        fillMenuBar(m_menuBar, m_topMenus);
        m_menuBar->setVisible(m_form.hasVisibleMenu());
    }
}

void FormView::fillMenuBar(QMenuBar* bar, const std::vector<QMenu*>& menus) {
    bar->clear();
    // A hidden menu is left off the bar: Qt would still give it the access key of its
    // caption, and a window may hold two menus of one caption, one of them hidden.
    for (QMenu* q : menus)
        if (q->menuAction()->isVisible()) bar->addMenu(q);
}

bool FormView::openTopMenu(Menu& menu) {
    if (!m_alive) return false;
    QMenuBar* bar = m_menuBar;
    if (m_sub)
        if (auto* main = m_backend.mainView()) bar = main->m_menuBar;
    if (!bar || !bar->isVisible()) return false;
    for (size_t i = 0; i < m_topMenuControls.size() && i < m_topMenus.size(); ++i) {
        if (m_topMenuControls[i] != &menu) continue;
        QAction* a = m_topMenus[i]->menuAction();
        if (!bar->actions().contains(a) || !a->isVisible() || !a->isEnabled()) return false;
        // Opening the menu raises its Click (aboutToShow), as a click on the bar does.
        bar->setActiveAction(a);
        // Opened from the keyboard, the menu has its first item highlighted, so that Enter
        // picks it at once (a menu of one item is then one key away). It is highlighted as
        // the Down key does it: a submenu there stays closed until Right or Enter opens it,
        // so that Down walks this menu (QMenu::setActiveAction would open the submenu).
        QMenu* menu = m_topMenus[i];
        if (menu->isVisible() && !menu->activeAction()) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &down);
        }
        return true;
    }
    return false;
}

void FormView::refreshMainMenu() {
    if (!m_menuBar) return;
    // A child window's own menu replaces the main window's menu while it is active.
    const std::vector<QMenu*>* use = &m_topMenus;
    if (auto* sw = m_mdi ? m_mdi->activeSubWindow() : nullptr)
        if (auto* fv = FormView::ofWindow(sw->widget()); fv && fv->m_alive && fv->m_form.hasVisibleMenu())
            use = &fv->m_topMenus;
    fillMenuBar(m_menuBar, *use);
}

void FormView::syncAll() {
    m_updating = true;
    m_window->setWindowTitle(m_form.Caption());
    applyColors(m_content, m_form.ForeColor(), m_form.BackColor());
    m_content->setFont(toQFont(m_form.Font()));
    applyStyle();
    applyGeometry();
    m_updating = false;
}

void FormView::applyStyle() {
    if (m_sub || m_main) return;
    Qt::WindowFlags flags = Qt::Window;
    const int bs = m_form.BorderStyle();
    if (bs == vbFixedDialog || bs == vbFixedSingle || bs == vbFixedToolWindow) {
        flags |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_form.ControlBox()) flags |= Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (m_form.ControlBox()) flags |= Qt::WindowCloseButtonHint;
        if (m_form.MinButton()) flags |= Qt::WindowMinimizeButtonHint;
        if (m_form.MaxButton()) flags |= Qt::WindowMaximizeButtonHint;
    }
    m_window->setWindowFlags(flags);
}

QRect FormView::shownControls() const {
    // What the window's shown controls cover together.
    QRect all;
    for (QObject* o : m_content->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isHidden() || w->isWindow()) continue;
        const QRect r = w->geometry();
        if (r.width() > 0 && r.height() > 0) all = all.united(r);
    }
    return all;
}

QSize FormView::controlsExtent() const {
    // As far right and down as a shown control of the window reaches, with as much room
    // beyond it as the leftmost and topmost controls keep from the edges.
    const QRect all = shownControls();
    const int right = all.x() + all.width(), bottom = all.y() + all.height();
    if (all.isEmpty() || right <= 0 || bottom <= 0) return {};
    return {right + std::clamp(all.x(), 2, 12), bottom + std::clamp(all.y(), 2, 12)};
}

void FormView::scheduleExtentUpdate() {
    if (m_extentPending || !m_alive || !m_scroll) return;
    m_extentPending = true;
    QTimer::singleShot(0, this, [this] {
        m_extentPending = false;
        if (m_alive) updateScrollExtent();
    });
}

void FormView::updateScrollExtent() {
    // The page is as large as the window's inside, or as far as the shown controls reach
    // where that is clearly more: then the window scrolls instead of hiding them. A few
    // pixels over the edge (a control a Resize handler stretched to the window's edge by the
    // model's frame sizes) are no reason for scroll bars.
    // A scroll bar that one direction needs takes room from the other, though: then a control
    // that it would cover, however little, makes that direction scroll too, so that the last
    // row or column is never left under the bar out of reach. A page that scrolls reaches as
    // far beyond its controls as their first ones keep from its edges.
    if (!m_scroll || !m_content) return;
    constexpr int kVara = 16;
    const QRect all = shownControls();
    const int right = all.isEmpty() ? 0 : std::max(0, all.x() + all.width());
    const int bottom = all.isEmpty() ? 0 : std::max(0, all.y() + all.height());
    const QSize area = m_scroll->size();
    const int hbar = m_scroll->horizontalScrollBar()->sizeHint().height();
    const int vbar = m_scroll->verticalScrollBar()->sizeHint().width();
    bool wide = right > area.width() + kVara, tall = bottom > area.height() + kVara;
    for (int i = 0; i < 2; ++i) {
        if (wide && !tall) tall = bottom > area.height() - hbar;
        if (tall && !wide) wide = right > area.width() - vbar;
    }
    const QSize extent = controlsExtent();
    const QSize min(wide ? std::max(right, extent.width()) : 0, tall ? std::max(bottom, extent.height()) : 0);
    if (m_content->minimumSize() == min) return;
    m_content->setMinimumSize(min);
    // A window just shown or resized: the page takes its new size next, and then scrolls to
    // the focused control that it could not scroll to before.
    if (m_inView)
        QTimer::singleShot(0, this, [this] {
            if (!m_alive || !m_inView) return;
            if (Control* a = m_form.ActiveControl(); a && widgetOf(*a) == m_inView) scrollIntoView(m_inView);
        });
}

void FormView::scrollIntoView(QWidget* w) {
    // Qt scrolls a page to the widget its own Tab reaches; here the model moves the focus (Tab,
    // access keys, the program's SetFocus), so the page follows it here. The whole widget
    // shows (Qt's own scrolling shows only a text box's caret), with the label that names it
    // where both fit; a widget larger than the page shows from its top left corner, unless
    // part of it shows already (a click into a large grid does not move the page under the
    // pointer).
    if (!m_alive || !m_scroll || !m_content || !w || !m_content->isAncestorOf(w)) return;
    m_inView = w;
    constexpr int kReuna = 12;
    const QSize naky = m_scroll->viewport()->size() - QSize(2 * kReuna, 2 * kReuna);
    QRect alue(w->mapTo(m_content, QPoint(0, 0)), w->size());
    if ((alue.width() > naky.width() || alue.height() > naky.height()) &&
        alue.intersects(QRect(-m_content->pos(), m_scroll->viewport()->size())))
        return;
    for (QLabel* l : m_content->findChildren<QLabel*>())
        if (l->buddy() == w && l->isVisible()) {
            const QRect yhdessa = alue.united(QRect(l->mapTo(m_content, QPoint(0, 0)), l->size()));
            if (yhdessa.width() <= naky.width() && yhdessa.height() <= naky.height()) alue = yhdessa;
        }
    m_scroll->ensureVisible(alue.right(), alue.bottom(), kReuna, kReuna);
    m_scroll->ensureVisible(alue.left(), alue.top(), kReuna, kReuna);
}

QSize FormView::fitToControls(QSize inner, QSize around, QSize room) const {
    // A window is at least as large as its controls need (with `around` them the bars that
    // share its inside, such as its menu bar), within the room it can have.
    if (m_main || m_form.WindowState() != vbNormal) return inner;
    const QSize extent = controlsExtent();
    if (extent.isEmpty() || room.width() <= 0 || room.height() <= 0) return inner;
    const QSize need = extent + around;
    QSize out = inner;
    if (inner.width() < need.width()) out.setWidth(std::max(inner.width(), std::min(need.width(), room.width())));
    if (inner.height() < need.height())
        out.setHeight(std::max(inner.height(), std::min(need.height(), room.height())));
    return out;
}

void FormView::applyGeometry() {
    // The model's Width and Height include the frame; Qt sizes the inside.
    const Geometry& g = m_form.geometry();
    const int fw = toPixels(120), fh = toPixels(405);
    QSize inner(std::max(1, toPixels(g.Width) - fw), std::max(1, toPixels(g.Height) - fh));
    const int bs = m_form.BorderStyle();
    const bool fixed = bs == vbFixedDialog || bs == vbFixedSingle || bs == vbFixedToolWindow;
    // A dialog is at least as wide as its whole title: the window manager cuts a longer one.
    if (!m_sub && !m_main && fixed && !m_form.Caption().isEmpty())
        inner.setWidth(std::max(inner.width(), titleWidth(m_form.Caption())));
    QPoint pos(toPixels(g.Left), toPixels(g.Top));
    QWidget* frame = frameWidget();
    if (m_sub) {
        // A child window's place and size are those of its frame in the main window; the
        // frame holds its title bar and borders around the controls.
        QSize size(std::max(1, toPixels(g.Width)), std::max(1, toPixels(g.Height)));
        const QMargins m = m_sub->contentsMargins();
        QSize chrome(m.left() + m.right(), m.top() + m.bottom());
        if (chrome.isNull()) chrome = QSize(fw, fh);
        // A child window opens at least as large as its controls need, within the main
        // window's inner area from where it stands; afterwards the place and size that the
        // program gives it (tiling, a stored layout) stand as given.
        if (!m_placed) {
            QSize room;
            if (QMdiArea* area = m_sub->mdiArea())
                room = area->viewport()->size() - chrome - QSize(std::max(0, pos.x()), std::max(0, pos.y()));
            size = fitToControls(size - chrome, QSize(), room) + chrome;
            // Nor does it open larger than the main window's inside or past its edge.
            if (QMdiArea* area = m_sub->mdiArea(); area && m_form.WindowState() == vbNormal) {
                const QSize all = area->viewport()->size();
                if (all.width() > 0 && all.height() > 0) {
                    size = size.boundedTo(all);
                    pos.setX(std::clamp(pos.x(), 0, std::max(0, all.width() - size.width())));
                    pos.setY(std::clamp(pos.y(), 0, std::max(0, all.height() - size.height())));
                }
            }
        }
        m_sub->setGeometry(QRect(pos, size));
    } else {
        const int menu = m_menuBar && !m_main && m_form.hasVisibleMenu() ? m_menuBar->sizeHint().height() : 0;
        QSize room;
        QRect area;
        if (QScreen* s = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen()) {
            area = s->availableGeometry();
            room = area.size() - QSize(fw, fh);
        }
        inner = fitToControls(inner, QSize(0, menu), room);
        // No window is larger than the screen's free area or lies past its edge (with its
        // title bar and borders); what does not fit is scrolled to.
        if (room.width() > 0 && room.height() > 0 && m_form.WindowState() == vbNormal) {
            inner = inner.boundedTo(room);
            pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() + 1 - inner.width() - fw)));
            pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() + 1 - inner.height() - fh)));
        }
        frame->move(pos);
        frame->resize(inner);
        if (fixed) frame->setFixedSize(inner);
    }
    if (!m_main) m_form.setFrameSize(120, 405);
    scheduleExtentUpdate();
}

void FormView::placeOverOpener() {
    // A window without a place of its own opens centred over the window that opened it, or
    // on the screen when it asks for that or nothing opened it; always within the screen.
    if (m_sub || m_main || m_form.WindowState() != vbNormal) return;
    const int start = m_form.StartUpPosition();
    if (start == 0 || m_form.hasPlaceOfItsOwn()) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect over;
    if (start != 2)
        if (Form* o = m_form.opener())
            if (auto* ov = dynamic_cast<FormView*>(o->view()); ov && ov->m_alive)
                if (QWidget* of = ov->frameWidget(); of && of->isVisible()) {
                    over = QRect(of->mapToGlobal(QPoint(0, 0)), of->size());
                    if (of->screen()) screen = of->screen();
                }
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (!over.isValid()) over = area;
    const QSize size = m_window->size();
    QPoint pos = over.center() - QPoint(size.width() / 2, size.height() / 2);
    // Within the screen with the title bar and borders that the window manager adds.
    const QSize frame = size + QSize(toPixels(120), toPixels(405));
    pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    m_window->move(pos);
}

void FormView::changed(Prop what) {
    if (!m_alive || !m_window) return;
    m_updating = true;
    switch (what) {
    case Prop::Caption:
        m_window->setWindowTitle(m_form.Caption());
        if (!m_sub && !m_main) applyGeometry();
        break;
    case Prop::Geometry:
        applyGeometry();
        break;
    case Prop::Enabled:
        m_window->setEnabled(m_form.Enabled());
        break;
    case Prop::Colors:
        applyColors(m_content, m_form.ForeColor(), m_form.BackColor());
        break;
    case Prop::Font:
        m_content->setFont(toQFont(m_form.Font()));
        break;
    case Prop::Menus:
        scheduleMenuRebuild();
        break;
    case Prop::Style:
        applyStyle();
        break;
    case Prop::WindowState:
        showInState(frameWidget(), m_form.WindowState(), &QWidget::showNormal);
        break;
    case Prop::ZOrder:
        frameWidget()->raise();
        break;
    case Prop::MousePointer:
        m_window->setCursor(toCursor(m_form.MousePointer()));
        break;
    default:
        break;
    }
    m_updating = false;
}

void FormView::detached() {
    m_alive = false;
    dispose();
}

void FormView::dispose() {
    m_alive = false;
    if (m_loop) m_loop->quit();
    for (QMenu* q : m_topMenus)
        q->deleteLater();
    m_topMenus.clear();
    if (m_sub) m_sub->deleteLater();
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
    deleteLater();
}

void FormView::show() {
    if (!m_placed) placeOverOpener();
    m_placed = true;
    QWidget* f = frameWidget();
    if (!m_sub && !m_main)
        m_window->setWindowModality(m_form.isModal() ? Qt::ApplicationModal : Qt::NonModal);
    showInState(f, m_form.WindowState(), &QWidget::show);
    if (m_sub) m_sub->widget()->show();
    f->raise();
    f->activateWindow();
    if (Control* a = m_form.ActiveControl()) a->notify(Prop::Focus);
}

void FormView::hide() {
    if (m_loop) m_loop->quit();
    frameWidget()->hide();
}

void FormView::runModal() {
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (!m_alive) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close: {
        if (m_closingByModel) return false;
        // The close button: QueryUnload decides; the model unloads (and so hides) the window.
        event->ignore();
        QPointer<FormView> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_alive && self->m_form.isLoaded()) input::closeRequested(self->m_form);
        });
        return true;
    }
    case QEvent::Resize:
    case QEvent::Move: {
        if (event->type() == QEvent::Resize) scheduleExtentUpdate();
        if (m_main && m_mdi && watched == m_window)
            QTimer::singleShot(0, this, [this] { measureMainArea(); });
        if (m_updating || watched != frameWidget() || !m_placed) return false;
        QWidget* f = frameWidget();
        const QRect r = m_sub ? f->geometry() : QRect(f->pos(), f->size());
        Geometry g{toTwips(r.x()), toTwips(r.y()), toTwips(r.width()) + 120, toTwips(r.height()) + 405};
        if (m_sub) g = Geometry{toTwips(r.x()), toTwips(r.y()), toTwips(r.width()), toTwips(r.height())};
        if (m_form.WindowState() == vbNormal) m_form.windowPlaced(g);
        return false;
    }
    case QEvent::WindowStateChange: {
        QWidget* f = frameWidget();
        const int s = f->isMinimized() ? vbMinimized : f->isMaximized() ? vbMaximized : vbNormal;
        if (!m_updating) m_form.windowStateChanged(s);
        return false;
    }
    case QEvent::WindowActivate:
        if (!m_sub && m_form.isLoaded() && m_form.Visible()) input::activated(m_form);
        return false;
    case QEvent::ShortcutOverride: {
        // Access keys are the model's, as they are from a control's widget: Qt's menu bar
        // must not take Alt+letter for itself.
        if (!WidgetView::firstToSee(watched, event)) return false;
        if (!accessLetter(static_cast<QKeyEvent*>(event)).isNull()) event->accept();
        return false;
    }
    case QEvent::KeyPress: {
        // Keys that reach the window itself (no control has the focus). A key a control's
        // widget did not use comes here too, and so does one from a child window: those
        // belong to that control and that window, never to this one.
        if (!WidgetView::firstToSee(watched, event)) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        // The main window itself never keeps the keys while a child window is active: they
        // belong to the child's focused control, which takes the widget focus back.
        if (m_main && watched == m_window)
            if (Form* child = static_cast<MDIForm&>(m_form).ActiveForm(); child && child->isLoaded())
                if (Control* own = child->ActiveControl(); own && own->isFocusable())
                    if (QWidget* w = widgetOf(*own); w && w->isVisible()) {
                        w->setFocus(Qt::OtherFocusReason);
                        QKeyEvent again(ke->type(), ke->key(), ke->modifiers(), ke->nativeScanCode(),
                                        ke->nativeVirtualKey(), ke->nativeModifiers(), ke->text(),
                                        ke->isAutoRepeat(), static_cast<quint16>(ke->count()));
                        QCoreApplication::sendEvent(w, &again);
                        return true;
                    }
        const int kc = toKeyCode(ke);
        const int shift = toShift(ke->modifiers());
        if (kc && input::dispatchKeyDown(m_form, kc, shift, false) == input::KeyDownResult::Used) return true;
        if (const QChar letter = accessLetter(ke); !letter.isNull() && accessKeyLetter(kc).isNull())
            return input::accessKey(m_form, letter);
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace forms::qt
