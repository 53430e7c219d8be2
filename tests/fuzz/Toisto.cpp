// The ordinary build of a fuzz harness: runs every file of the folders (or files) named on
// the command line through the harness once, in name order, so that an input that once
// failed keeps passing. A failure aborts the run; the file's name was printed just before.
#include "tests/fuzz/FuzzSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QStringList tiedostot;
    for (int i = 1; i < argc; ++i) {
        const QString nimi = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(nimi).isDir()) {
            QDirIterator it(nimi, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                tiedostot << QFileInfo(it.next()).absoluteFilePath();
        } else {
            tiedostot << QFileInfo(nimi).absoluteFilePath();
        }
    }
    std::sort(tiedostot.begin(), tiedostot.end());
    if (tiedostot.isEmpty()) {
        std::fprintf(stderr, "no corpus files given\n");
        return 1;
    }
    // The names are absolute before the harness starts: it works in a company's folder.
    LLVMFuzzerInitialize(&argc, &argv);
    for (const QString& t : tiedostot) {
        QFile f(t);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(t));
            return 1;
        }
        const QByteArray sisalto = f.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(t));
        std::fflush(stderr);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(sisalto.constData()), size_t(sisalto.size()));
    }
    std::printf("%lld passed, 0 failed\n", static_cast<long long>(tiedostot.size()));
    return 0;
}
