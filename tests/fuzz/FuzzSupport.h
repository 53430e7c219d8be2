// Common ground of the fuzz harnesses. Each harness feeds one input to the program's own
// routine that a user's file or typed text reaches, in the state a user has: a company
// open, the window that owns the routine open where the routine needs it, and every
// message box answered with its default button. A harness checks the routine's clear
// promises (a round trip, a value in range, the stored rows unchanged after a refused
// import) with VAATII, which stops the run with a message: libFuzzer keeps the input.
//
// The same harness builds two ways: with clang's libFuzzer (tools/fuzz.sh), and with the
// ordinary compiler as a test that replays every file of its corpus once (Toisto.cpp).
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Called once before the first input: a QApplication on the offscreen platform and a
// private scratch folder as HOME and TMPDIR.
void alusta();

// The scratch folder of this run (no trailing "/").
QString kansio();

// The error logger's reports since the last uusiYritys().
QStringList& raportit();

// A promise of the routine was broken: prints what and where, then aborts.
[[noreturn]] void rikki(const char* tiedosto, int rivi, const QString& mita);

#define VAATII(ehto, mita)                                                                           \
    do {                                                                                             \
        if (!(ehto)) ::fuzz::rikki(__FILE__, __LINE__, QStringLiteral(#ehto " -- ") + (mita));       \
    } while (0)

// The input as text: UTF-8, invalid sequences replaced.
QString teksti(const uint8_t* data, size_t size);
QByteArray tavut(const uint8_t* data, size_t size);

// An input that stands for several files: the parts between the lines "%%%%", in order
// (a part ends without its line break). One part, the whole input, when there is no such
// line.
QList<QByteArray> osat(const QByteArray& syote);

// Writes bytes to a file (folders made), failing the run when it cannot.
void kirjoita(const QString& polku, const QByteArray& sisalto);
// The bytes of a file, failing the run when it cannot be read.
QByteArray lueTiedosto(const QString& polku);

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
