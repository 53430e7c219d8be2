// The view of a control drawn as a Qt widget: keeps the widget's common properties
// (place, visibility, enabled, font, colours, tooltip) in step with the model and routes the
// widget's keys, mouse and focus into the model's dispatcher.
#pragma once
#include "platform/forms/Control.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace forms {
class Form;
}

namespace forms::qt {

// A widget factory makes one of these (or a subclass) for its widget:
//   auto* w = new QLineEdit(parent);
//   new TextBoxView(control, w);   // attaches itself, dies with the widget
class WidgetView : public QObject, public View {
  public:
    WidgetView(Control& control, QWidget* widget);
    ~WidgetView() override;

    Control& control() const { return m_control; }
    QWidget* widget() const { return m_widget; }
    bool alive() const { return m_alive; }

    // Handles the common properties; subclasses handle their own and call this for the rest.
    void changed(Prop what) override;
    void detached() override;
    // Applies the whole state once after creation.
    virtual void syncAll();
    // True when the model edits this control's content from keys itself (grids do); the
    // native widget then never sees the keys.
    virtual bool modelEdits() const { return false; }
    // For containers: the widget a child control is placed in, and how far that widget's
    // origin lies from the container's own (twips are relative to the container).
    virtual QWidget* parentFor(const Control& child) const;
    virtual QPoint childOffset(const Control& child) const;
    // Places the widget from the model's twips.
    void place();
    // A control of the window itself moved, was sized, shown or hidden: the window's
    // scrolled page follows.
    void windowExtentChanged();
    // True for the first of the runtime's filters to see a key event (Qt offers an unused
    // key to every widget around the one that had it, as the same event).
    static bool firstToSee(QObject* watched, QEvent* event);
    // The form whose window the backend is bringing forward on the model's word: the widget
    // Qt gives the focus to meanwhile is Qt's choice, not the user's, and the form keeps its
    // own focused control.
    static Form* s_comingForward;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool handleKeyPress(Form& form, QKeyEvent* event);
    // The pointer moved or let go (what 2 or 1) at a point of the screen while a control is
    // dragged: the drag goes to the control or window there.
    static void dragPointer(int what, int button, int shift, QPoint global);
    void insertText(const QString& text);
    // Set while the view writes to its widget, so the widget's change signals are not taken
    // for the user's edits.
    bool m_updating = false;
    // The last key whose KeyDown the model used; its release is not a KeyUp.
    static int s_usedKey;

  private:
    Control& m_control;
    QPointer<QWidget> m_widget;
    bool m_alive = true;
};

} // namespace forms::qt
