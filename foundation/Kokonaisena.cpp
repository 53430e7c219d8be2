#include "foundation/Kokonaisena.h"

#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace EuroBasYhteinen {

Kokonaisena::Kokonaisena(const QString& polku)
    : m_polku(polku), m_oli(QFileInfo::exists(polku) || QFileInfo(polku).isSymLink()) {
    rakenna([this](const QString&) {
        m_kohde = rt::wholeFileTarget(m_polku);
        m_kansio.reset(rt::holdFolderOf(m_kohde, &m_nimi));
        if (m_kansio.get() < 0) {
            const int syy = errno;
            rt::raiseFileError(syy == ENOENT || syy == ENOTDIR ? korvio::err::PathNotFound
                                                               : korvio::err::PathFileAccessError,
                               QFileInfo(m_kohde).absolutePath(), syy);
        }
        rt::checkWriteTarget(m_kansio.get(), m_nimi, m_kohde);
        m_kanta = db::createMemoryDatabase();
    });
}

Kokonaisena::~Kokonaisena() = default;

void Kokonaisena::rakenna(const std::function<void(const QString& tyo)>& tyo) {
    try {
        try {
            tyo(m_kanta.isNothing() ? QString() : m_kanta.Name());
        } catch (...) {
            rt::raiseNotSaved(m_polku, m_oli);
        }
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::OutOfMemory) throw MuistiLoppui(e);
        throw;
    }
}

void Kokonaisena::paikalleen() {
    rakenna([this](const QString&) {
        // Looked at again: the name may have changed while the work was built. The folder is the
        // one held since the first look, wherever it has been moved.
        rt::checkWriteTarget(m_kansio.get(), m_nimi, m_kohde);
        // Written in one go, in order, as a copy is, from the engine's own buffer (no second
        // copy of the file in memory): a disk that cannot rewrite a file in place (a FAT stick
        // through FUSE) gets it whole all the same.
        const QByteArrayView tavut = m_kanta.fileBytes();
        rt::FileReplacement uusi(m_kansio.get(), m_nimi, m_kohde);
        // In blocks, each copied first into a small buffer that stays in the processor's cache:
        // the kernel takes a block from there several times faster than from the large buffer
        // (164 MB in a tenth of a second against three tenths, here).
        constexpr qsizetype kLohko = 256 << 10;
        QByteArray lohko(std::min(kLohko, tavut.size()), Qt::Uninitialized);
        for (qsizetype kohta = 0; kohta < tavut.size(); kohta += kLohko) {
            const qsizetype n = std::min(kLohko, tavut.size() - kohta);
            std::memcpy(lohko.data(), tavut.data() + kohta, size_t(n));
            uusi.write(lohko.constData(), n);
        }
        uusi.commit();
    });
}

} // namespace EuroBasYhteinen
