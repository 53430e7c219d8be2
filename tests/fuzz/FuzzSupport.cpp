/*
 * Gives the fuzz harnesses their surroundings and their way to fail. alusta() builds a scratch
 * folder and points the home and temporary folders into it; the paths from kansio() are empty
 * until then. File helpers that fail end in rikki(), which prints the error reports gathered so
 * far and aborts.
 */
#include "tests/fuzz/FuzzSupport.h"


#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

QTemporaryDir* scratch = nullptr;
QStringList kaikkiRaportit;

} // namespace

void alusta() {
    if (scratch) return;
    // Qt reads the platform name while the application object is being built, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    // QApplication keeps referring to argc and argv after its constructor, hence the statics.
    static int argc = 1;
    static char nimi[] = "fuzz";
    static char* argv[] = {nimi, nullptr};
    new QApplication(argc, argv);
    scratch = new QTemporaryDir();
    if (!scratch->isValid()) rikki(__FILE__, __LINE__, QStringLiteral("no scratch folder"));
    for (const char* k : {"prog", "data", "temp", "koti/.local/share"})
        QDir(kansio()).mkpath(k);
    qputenv("HOME", QFile::encodeName(kansio() + "/koti"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(kansio() + "/koti/.local/share"));
    qputenv("TMPDIR", QFile::encodeName(kansio() + "/temp"));
    kirjoita(kansio() + "/prog/ainehake.oma", QFile::encodeName(kansio() + "/data") + "\r\n");
    std::atexit([] {
        delete scratch;
        scratch = nullptr;
    });
}

QString kansio() {
    return scratch ? scratch->path() : QString();
}

QStringList& raportit() {
    return kaikkiRaportit;
}

void rikki(const char* tiedosto, int rivi, const QString& mita) {
    std::fprintf(stderr, "\n*** Lupaus rikki (%s:%d): %s\n", tiedosto, rivi, mita.toLocal8Bit().constData());
    if (!kaikkiRaportit.isEmpty())
        std::fprintf(stderr, "Virheilmoitukset:\n%s\n", kaikkiRaportit.join("\n").toLocal8Bit().constData());
    std::fflush(stderr);
    // abort() skips the atexit handlers, so the scratch folder of a failed run stays on disk.
    std::abort();
}

QString teksti(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

QByteArray tavut(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QList<QByteArray> osat(const QByteArray& syote) {
    static const QByteArray erotin("\n%%%%\n");
    QList<QByteArray> tulos;
    qsizetype alku = 0;
    for (;;) {
        const qsizetype kohta = syote.indexOf(erotin, alku);
        if (kohta < 0) break;
        tulos << syote.mid(alku, kohta - alku);
        alku = kohta + erotin.size();
    }
    // The rest is added even when empty: an input ending in the separator gives an empty last
    // part, and an empty input gives one empty part.
    tulos << syote.mid(alku);
    return tulos;
}

void kirjoita(const QString& polku, const QByteArray& sisalto) {
    QDir().mkpath(QFileInfo(polku).absolutePath());
    QFile f(polku);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(sisalto) != sisalto.size())
        rikki(__FILE__, __LINE__, QStringLiteral("cannot write ") + polku);
}

QByteArray lueTiedosto(const QString& polku) {
    QFile f(polku);
    if (!f.open(QIODevice::ReadOnly)) rikki(__FILE__, __LINE__, QStringLiteral("cannot read ") + polku);
    return f.readAll();
}

} // namespace fuzz
