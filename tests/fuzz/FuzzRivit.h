// Lines of a DOS text file as the runtime's Line Input reads them, for the harnesses of the
// imports that read a file in groups of lines: code page 850, a trailing Ctrl-Z is no text,
// CR, LF and CR LF each end a line, and text after the last line end is one more line.
#pragma once
#include "platform/runtime/CodePages.h"

#include <QByteArray>
#include <QStringList>

namespace fuzz {

inline QStringList dosRivit(QByteArray b) {
    if (b.endsWith('\x1A')) b.chop(1);
    const QString t = rt::decode(b, rt::CodePage::Oem850);
    QStringList rivit;
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype alku = i;
        while (i < t.size() && t[i] != u'\r' && t[i] != u'\n')
            ++i;
        rivit << t.mid(alku, i - alku);
        if (i < t.size() && t[i] == u'\r') ++i;
        if (i < t.size() && t[i] == u'\n') ++i;
    }
    return rivit;
}

} // namespace fuzz
