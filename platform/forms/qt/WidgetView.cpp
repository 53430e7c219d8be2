#include "platform/forms/qt/WidgetView.h"

#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Menu.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/forms/qt/QtInternal.h"
#include "platform/forms/qt/QtWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

namespace forms::qt {

int WidgetView::s_usedKey = 0;
Form* WidgetView::s_comingForward = nullptr;

WidgetView::WidgetView(Control& control, QWidget* widget)
    : QObject(widget), m_control(control), m_widget(widget) {
    control.setView(this);
    widget->installEventFilter(this);
    widget->setObjectName(control.indexedName());
}

namespace {
// The last key event one of our filters acted on, and the widget it was seen on.
struct SeenKey {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 timestamp = 0;
    QPointer<QWidget> widget;
};
SeenKey s_seenKey;
} // namespace

// Qt offers a key that a widget does not use to each widget around it in turn, as the same
// event. Only the first of our filters to see it acts on it: a frame or tab control around a
// text box must not take the box's Shift or Enter for its own and pull the focus out of the
// box, nor may the main window around a child window press its own focused button.
bool WidgetView::firstToSee(QObject* watched, QEvent* event) {
    auto* ke = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    SeenKey& seen = s_seenKey;
    if (seen.event == event && seen.type == event->type() && seen.key == ke->key() &&
        seen.timestamp == ke->timestamp() && seen.widget && w && w != seen.widget &&
        w->isAncestorOf(seen.widget))
        return false;
    seen = SeenKey{event, event->type(), ke->key(), ke->timestamp(), w};
    return true;
}

WidgetView::~WidgetView() {
    if (m_alive && m_control.view() == this) m_control.setView(nullptr);
}

void WidgetView::detached() {
    m_alive = false;
    if (m_widget) m_widget->deleteLater();
}

QWidget* WidgetView::parentFor(const Control& child) const {
    (void)child;
    return m_widget;
}

QPoint WidgetView::childOffset(const Control& child) const {
    (void)child;
    return {};
}

void WidgetView::place() {
    if (!m_widget) return;
    const Geometry& g = m_control.geometry();
    QPoint off;
    if (Control* c = m_control.Container())
        if (auto* pv = dynamic_cast<WidgetView*>(c->view())) off = pv->childOffset(m_control);
    m_widget->setGeometry(toPixels(g.Left) - off.x(), toPixels(g.Top) - off.y(),
                          std::max(0, toPixels(g.Width)), std::max(0, toPixels(g.Height)));
    windowExtentChanged();
}

void WidgetView::windowExtentChanged() {
    // The window scrolls to a control placed beyond its edge.
    if (!m_control.Container())
        if (auto* fv = dynamic_cast<FormView*>(m_control.parentForm().view())) fv->scheduleExtentUpdate();
}

void WidgetView::changed(Prop what) {
    if (!m_widget || !m_alive) return;
    m_updating = true;
    switch (what) {
    case Prop::Geometry:
        place();
        break;
    case Prop::Visible:
        m_widget->setVisible(m_control.Visible());
        windowExtentChanged();
        break;
    case Prop::Enabled:
        m_widget->setEnabled(m_control.Enabled());
        break;
    case Prop::Font:
        m_widget->setFont(toQFont(m_control.Font()));
        break;
    case Prop::Colors:
        applyColors(m_widget, m_control.ForeColor(), m_control.BackColor());
        break;
    case Prop::ToolTip:
        m_widget->setToolTip(m_control.ToolTipText());
        break;
    case Prop::Focus:
        // The model moves the focus for the keyboard (Tab, access keys, Enter, the windows'
        // own key commands): the window shows where it is, as Qt does after Tab, so that a
        // button with the focus has its frame.
        m_widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        m_widget->setFocus(Qt::OtherFocusReason);
        // Nor does the user type into a box scrolled out of sight.
        if (auto* fv = dynamic_cast<FormView*>(m_control.parentForm().view())) fv->scrollIntoView(m_widget);
        break;
    case Prop::ZOrder:
        m_widget->raise();
        break;
    case Prop::MousePointer:
        m_widget->setCursor(toCursor(m_control.MousePointer()));
        break;
    default:
        break;
    }
    m_updating = false;
}

void WidgetView::syncAll() {
    if (!m_widget) return;
    m_updating = true;
    place();
    m_widget->setFont(toQFont(m_control.Font()));
    applyColors(m_widget, m_control.ForeColor(), m_control.BackColor());
    m_widget->setEnabled(m_control.Enabled());
    m_widget->setToolTip(m_control.ToolTipText());
    m_widget->setVisible(m_control.Visible());
    m_updating = false;
}

bool WidgetView::eventFilter(QObject* watched, QEvent* event) {
    if (!m_alive || !m_widget) return QObject::eventFilter(watched, event);
    Form& form = m_control.parentForm();
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        if (!firstToSee(watched, event)) return false;
        // Keys come to the model's dispatcher first; it runs the menu shortcuts and the access
        // keys itself, those of the menu bar too, so that Qt's bar never takes one for itself.
        auto* ke = static_cast<QKeyEvent*>(event);
        if (toKeyCode(ke) != 0 || !ke->text().isEmpty() || !accessLetter(ke).isNull()) event->accept();
        return false;
    }
    case QEvent::KeyPress: {
        if (!firstToSee(watched, event)) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        return handleKeyPress(form, ke);
    }
    case QEvent::KeyRelease: {
        if (!firstToSee(watched, event)) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->isAutoRepeat()) return false;
        const int kc = toKeyCode(ke);
        // A key the window used for itself (Tab, Enter on the default button) raises no KeyUp.
        if (kc && kc == s_usedKey) {
            s_usedKey = 0;
            return false;
        }
        if (kc) input::keyUp(form, kc, toShift(ke->modifiers()));
        return false;
    }
    case QEvent::FocusIn: {
        if (m_control.canFocus() && !m_control.hasFocus()) {
            QPointer<WidgetView> self(this);
            // A window coming to the front gives the focus to a widget of Qt's choosing; the
            // window's own focused control is the model's to say, so it takes the focus back.
            Control* own = form.ActiveControl();
            const bool qtsChoice =
                static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason ||
                s_comingForward == &form;
            if (qtsChoice && own && own != &m_control && own->view() && own->isFocusable()) {
                // Queued on this view, so it is dropped with the window.
                QTimer::singleShot(0, this, [this] {
                    if (!m_alive) return;
                    if (Control* a = m_control.parentForm().ActiveControl(); a && a->view())
                        a->notify(Prop::Focus);
                });
                return false;
            }
            input::focus(m_control);
            // Validate may have kept the focus elsewhere: put the widget focus back there.
            // Queued on this view like the one above: the window may be gone by the time
            // it runs, and then so is the view.
            if (self && m_alive && !m_control.hasFocus())
                QTimer::singleShot(0, this, [this] {
                    if (!m_alive) return;
                    if (Control* a = m_control.parentForm().ActiveControl(); a && a->view())
                        a->notify(Prop::Focus);
                });
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const int what = event->type() == QEvent::MouseButtonPress     ? 0
                         : event->type() == QEvent::MouseButtonRelease ? 1
                                                                       : 2;
        int button = 0;
        const auto b = what == 2 ? me->buttons() : me->button();
        if (b & Qt::LeftButton) button |= vbLeftButton;
        if (b & Qt::RightButton) button |= vbRightButton;
        if (b & Qt::MiddleButton) button |= vbMiddleButton;
        if (what != 0 && input::dragSource()) {
            // The dragged control holds the mouse; the drag is the business of what lies
            // under the pointer.
            dragPointer(what, button, toShift(me->modifiers()), me->globalPosition().toPoint());
            return true;
        }
        input::mouse(m_control, what, button, toShift(me->modifiers()), toTwips(me->position().x()),
                     toTwips(me->position().y()));
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void WidgetView::dragPointer(int what, int button, int shift, QPoint global) {
    // The control under the pointer is the nearest widget at that point, or around it, that
    // draws one; else the window whose inner area is there.
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        for (QObject* o : w->children()) {
            auto* v = dynamic_cast<WidgetView*>(o);
            if (!v || !v->alive() || v->widget() != w) continue;
            const QPoint p = w->mapFromGlobal(global);
            input::mouse(v->control(), what, button, shift, toTwips(p.x()), toTwips(p.y()));
            return;
        }
        if (FormView* fv = FormView::ofWindow(w); fv && fv->content()) {
            const QPoint p = fv->content()->mapFromGlobal(global);
            input::formMouse(fv->form(), what, button, shift, toTwips(p.x()), toTwips(p.y()));
            return;
        }
    }
    // Outside the program's windows: a release there drops nothing.
    if (what == 1)
        if (Control* source = input::dragSource()) source->Drag(vbCancelDrag);
}

bool WidgetView::handleKeyPress(Form& form, QKeyEvent* ke) {
    const int kc = toKeyCode(ke);
    const int shift = toShift(ke->modifiers());
    const QString text = ke->text();
    const int ascii = text.size() == 1 ? text[0].unicode() : 0;
    QPointer<WidgetView> self(this);
    // Alt with a letter that has no classic key code is an access key all the same.
    if (const QChar letter = accessLetter(ke); !letter.isNull() && accessKeyLetter(kc).isNull()) {
        if (input::accessKey(form, letter)) return true;
        if (!self || !m_alive) return true;
    }
    if (kc == 0 && ascii == 0) return false;
    // The widget with Qt's focus is where the user types: the model's focus follows it.
    if (m_control.canFocus() && form.ActiveControl() != &m_control) {
        input::focus(m_control);
        if (!self || !m_alive || form.ActiveControl() != &m_control) return true;
    }
    const input::KeyDownResult r = input::dispatchKeyDown(form, kc, shift, modelEdits());
    if (r == input::KeyDownResult::Used) {
        s_usedKey = kc;
        return true;
    }
    if (!self || !m_alive) return true;
    if (modelEdits()) {
        if (ascii && !(shift & vbAltMask)) input::keyPress(form, ascii, true);
        return true;
    }
    if (ascii == 0 || (shift & vbAltMask) || (shift & vbCtrlMask && ascii >= 32))
        return r == input::KeyDownResult::Swallowed;
    const int a = input::keyPress(form, ascii, false);
    if (!self || !m_alive) return true;
    if (r == input::KeyDownResult::Swallowed || a == 0) return true;
    if (a != ascii) {
        insertText(QString(QChar(a)));
        return true;
    }
    return false;
}

void WidgetView::insertText(const QString& text) {
    if (auto* le = qobject_cast<QLineEdit*>(m_widget.data()))
        le->insert(text);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget.data()))
        pe->insertPlainText(text);
    else if (auto* cb = qobject_cast<QComboBox*>(m_widget.data()); cb && cb->lineEdit())
        cb->lineEdit()->insert(text);
}

} // namespace forms::qt
