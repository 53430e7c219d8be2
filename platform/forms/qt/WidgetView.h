// The view of a control drawn as a Qt widget: keeps the widget's common properties
// (place, visibility, enabled, font, colours, tooltip) in step with the model and routes the
// widget's keys, mouse and focus into the model's dispatcher.
#pragma once
#include "platform/forms/Control.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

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

    // Handles the common properties; subclasses handle their own and call this for the rest.
    void changed(Prop what) override;
    // Applies the whole state once after creation.
    virtual void syncAll();
    // True when the model edits this control's content from keys itself (grids do); the
    // native widget then never sees the keys.
    virtual bool modelEdits() const { return false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Set while the view writes to its widget, so the widget's change signals are not taken
    // for the user's edits.
    bool m_updating = false;

private:
    Control& m_control;
    QPointer<QWidget> m_widget;
};

} // namespace forms::qt
