// The program's QApplication: an exception that an event handler lets out reaches no
// further than here, where it is reported (forms::reportEventError) instead of ending the
// program.
#pragma once
#include <QApplication>

namespace forms::qt {

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace forms::qt
