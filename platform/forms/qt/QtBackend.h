// The Qt desktop backend of the window runtime: real windows, message boxes and dialogs
// drawn from the model, with the user's input fed back to it.
#pragma once
#include "platform/forms/Control.h"

#include <functional>

class QWidget;

namespace forms::qt {

// Makes the Qt backend the one in use; call from main() after the QApplication exists.
// Loads Qt's Finnish translation so the standard buttons and dialogs speak Finnish.
void install();

// Builds the widget of one control kind, parented to `parent` (the form's or container's
// widget), and attaches its view to the control (see WidgetView). Kinds of other modules
// (the grids, the data control) register their factory once at start-up.
using WidgetFactory = std::function<QWidget*(Control& control, QWidget* parent)>;
void registerWidgetFactory(ControlKind kind, WidgetFactory factory);

// Twips to pixels on the screen in use: 15 twips a pixel at 96 dpi, scaled by the
// screen's logical dpi; and back.
int toPixels(int twips);
int toTwips(int pixels);

// The widget drawn for a loaded form or control, or nullptr.
QWidget* widgetOf(const Form& form);
QWidget* widgetOf(const Control& control);

} // namespace forms::qt
