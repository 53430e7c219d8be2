// What the Qt backend's keyboard tests share in playing the user: the events let run, the
// widget that takes the next key, and keys and text sent to it as a keyboard sends them.
#pragma once
#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <string>

namespace nappaimet {

inline void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Where the user's next key goes: the focused widget, else the active window.
inline QWidget* keyTarget() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    return QApplication::activeWindow();
}

inline void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = keyTarget();
    ASSERT_NE(w, nullptr) << "no window takes the keys";
    QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
    settle();
}

inline void type(const QString& text) {
    QWidget* w = keyTarget();
    ASSERT_NE(w, nullptr) << "no window takes the keys";
    QTest::keyClicks(w, text);
    settle();
}

inline std::string nameOf(QWidget* w) {
    return w ? w->objectName().toStdString() : std::string("(ei mitään)");
}

} // namespace nappaimet
