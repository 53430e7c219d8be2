#include "platform/forms/qt/Application.h"

#include "platform/forms/Act.h"
#include "platform/forms/EventGuard.h"

#include <QEvent>
#include <QMetaEnum>

namespace forms::qt {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Every event that the loop hands in is an act of its own (or part of the one running): what
    // it writes meets a full disk as one event, told once when it ends.
    const UserAct act;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The event's type and whom it was for, by name: enough to find the handler.
        const char* tyyppi = QMetaEnum::fromType<QEvent::Type>().valueToKey(event ? event->type() : 0);
        QString kohde = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString();
        if (receiver && !receiver->objectName().isEmpty()) kohde += QLatin1Char(' ') + receiver->objectName();
        reportEventError(QString::fromLatin1(tyyppi ? tyyppi : "event") + QStringLiteral(" / ") + kohde);
        return true;
    }
}

} // namespace forms::qt
