// What becomes of an exception that an event handler of a window lets out to the window
// system: it is reported, and the program goes on with its next event.
#pragma once
#include <QString>
#include <functional>

namespace forms {

// The reporter is called inside the catch block of the escaped exception (so it can look
// at it) with a short description of the event. The error logger installs one at start-up;
// without one the report goes to the standard error stream.
void setEventErrorReporter(std::function<void(const QString& event)> reporter);

// Reports the exception being handled; never throws. Call it inside a catch block.
void reportEventError(const QString& event) noexcept;

} // namespace forms
