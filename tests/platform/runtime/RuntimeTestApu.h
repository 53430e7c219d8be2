// Small helpers the runtime's tests share: UTF-8 literals as texts, the number of the runtime
// error a call raises and the error itself, whole files as bytes, and a link of another account.
#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

namespace runtimetesti {

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// The number of the runtime error that f raises, or 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        return e.number;
    }
    return 0;
}

// The runtime error that f raises (number 0 when it raises none).
inline korvio::RuntimeError raisedBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        return e;
    }
    return {};
}

// The bytes of a file, "<puuttuu>" when it cannot be read.
inline QByteArray tavut(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
}

inline void tallenna(const QString& p, const QByteArray& b) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
    f.write(b);
}

// A symbolic link made by `omistaja` (given to it with lchown, so the test runs as the superuser).
inline void linkki(const QString& kohde, const QString& nimi, uid_t omistaja) {
    ASSERT_EQ(::symlink(QFile::encodeName(kohde).constData(), QFile::encodeName(nimi).constData()), 0)
        << nimi.toStdString();
    ASSERT_EQ(::lchown(QFile::encodeName(nimi).constData(), omistaja, omistaja), 0) << nimi.toStdString();
}

}  // namespace runtimetesti
