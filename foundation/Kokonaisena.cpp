#include "foundation/Kokonaisena.h"

#include "platform/os/TempFolder.h"
#include "platform/runtime/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace EuroBasYhteinen {

Kokonaisena::Kokonaisena(const QString& polku, const QString& tyonimi)
    : m_polku(polku), m_tyo(os::instanceTempFolder() + QLatin1Char('/') + tyonimi),
      m_oli(QFileInfo::exists(polku) || QFileInfo(polku).isSymLink()) {
    siivoa();
}

Kokonaisena::~Kokonaisena() {
    siivoa();
}

void Kokonaisena::siivoa() {
    QFile::remove(m_tyo);
    QFile::remove(m_tyo + QStringLiteral("-journal"));
}

void Kokonaisena::paikalleen() {
    try {
        rt::FileCopy(m_tyo, m_polku);
    } catch (...) {
        rt::raiseNotSaved(m_polku, m_oli);
    }
}

} // namespace EuroBasYhteinen
