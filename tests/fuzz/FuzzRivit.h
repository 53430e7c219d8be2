// Lines of a DOS text file as the runtime's Line Input reads them, for the harnesses of the
// imports that read a file in groups of lines: a trailing Ctrl-Z is no text, CR, LF and CR LF
// each end a line, and text after the last line end is one more line.
#pragma once
#include <QByteArray>

namespace fuzz {

inline qsizetype dosRiveja(QByteArray b) {
    if (b.endsWith('\x1A')) b.chop(1);
    qsizetype rivit = 0;
    qsizetype i = 0;
    while (i < b.size()) {
        while (i < b.size() && b[i] != '\r' && b[i] != '\n')
            ++i;
        if (i < b.size() && b[i] == '\r') ++i;
        if (i < b.size() && b[i] == '\n') ++i;
        ++rivit;
    }
    return rivit;
}

} // namespace fuzz
