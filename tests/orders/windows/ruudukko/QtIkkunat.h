// The order windows drawn by Qt in a test: closing them all at the end of a test, a question
// of unsaved changes answered No, and the headless backend put back for the fixture.
#pragma once
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace qtikkunat {

inline forms::HeadlessBackend& suljeJaPalaaHeadlessiin()
{
    QTimer ei;
    QObject::connect(&ei, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* b = box->button(QMessageBox::No))
                b->click();
            else
                box->reject();
        }
    });
    ei.start(10);
    forms::resetAll();
    QApplication::processEvents();
    return forms::installHeadless();
}

} // namespace qtikkunat
