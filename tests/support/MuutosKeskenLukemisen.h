// A database file that changes while the program reads it, as when another program writes it
// or copies another file over it (a sync tool, a copy in a file manager) at the moment the
// program has opened the file and read its schema but none of its rows yet. While one lives,
// SQLite's file layer of this process runs the change once, just before the first read of any
// page of the file but its first (the header and the schema), so that this read and every
// later one meet what the change left there. For the refusals of a file that changed while it
// was read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sqlite3.h>

namespace testsupport {

class MuutosKeskenLukemisen {
  public:
    // `polku` exists; `muutos` changes it (kirjoitaPaalle, for one).
    MuutosKeskenLukemisen(const QString& polku, std::function<void()> muutos) {
        Tila& t = tila();
        t.polku = QFileInfo(polku).canonicalFilePath();
        t.muutos = std::move(muutos);
        t.tehty = false;
        if (!t.sisempi) {
            t.sisempi = sqlite3_vfs_find(nullptr);
            t.oma = *t.sisempi;
            t.oma.zName = "korvio-muutos-kesken";
            t.oma.pNext = nullptr;
            t.oma.xOpen = avaa;
        }
        sqlite3_vfs_register(&t.oma, 1);
    }
    ~MuutosKeskenLukemisen() {
        Tila& t = tila();
        t.muutos = nullptr;
        // Files opened meanwhile keep the layer, which from now on only passes their reads on.
        sqlite3_vfs_register(t.sisempi, 1);
        sqlite3_vfs_unregister(&t.oma);
    }
    MuutosKeskenLukemisen(const MuutosKeskenLukemisen&) = delete;
    MuutosKeskenLukemisen& operator=(const MuutosKeskenLukemisen&) = delete;

    // True once the change has run.
    bool tehty() const { return tila().tehty; }

    // Writes `tavut` over the file at `polku` in place, as a copy over it does: the same file
    // (the same inode), emptied and written anew.
    static bool kirjoitaPaalle(const QString& polku, const QByteArray& tavut) {
        QFile f(polku);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly) &&
               f.write(tavut) == tavut.size() && f.flush();
    }

  private:
    struct Tila {
        sqlite3_vfs* sisempi = nullptr;
        sqlite3_vfs oma{};
        QString polku;
        std::function<void()> muutos;
        bool tehty = false;
        std::set<const sqlite3_file*> seuratut;
        // The layer's methods for each kind of file it opens, with the read and the close its
        // own, and the methods they stand for.
        std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> omat;
        std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> alkuperaiset;
    };
    static Tila& tila() {
        static Tila t;
        return t;
    }

    static int lue(sqlite3_file* f, void* puskuri, int n, sqlite3_int64 kohta) {
        Tila& t = tila();
        // No page but the first begins before 512 bytes, the least page size.
        if (kohta >= 512 && t.muutos && !t.tehty && t.seuratut.count(f)) {
            t.tehty = true;
            t.muutos();
        }
        return t.alkuperaiset.at(f->pMethods)->xRead(f, puskuri, n, kohta);
    }
    static int sulje(sqlite3_file* f) {
        Tila& t = tila();
        t.seuratut.erase(f);
        f->pMethods = t.alkuperaiset.at(f->pMethods);
        return f->pMethods->xClose(f);
    }
    static int avaa(sqlite3_vfs*, sqlite3_filename nimi, sqlite3_file* f, int liput, int* ulos) {
        Tila& t = tila();
        const int rc = t.sisempi->xOpen(t.sisempi, nimi, f, liput, ulos);
        if (rc != SQLITE_OK || !f->pMethods) return rc;
        std::unique_ptr<sqlite3_io_methods>& oma = t.omat[f->pMethods];
        if (!oma) {
            oma = std::make_unique<sqlite3_io_methods>(*f->pMethods);
            oma->xRead = lue;
            oma->xClose = sulje;
            t.alkuperaiset[oma.get()] = f->pMethods;
        }
        f->pMethods = oma.get();
        if (nimi && (liput & SQLITE_OPEN_MAIN_DB) &&
            QFileInfo(QFile::decodeName(nimi)).canonicalFilePath() == t.polku)
            t.seuratut.insert(f);
        return rc;
    }
};

} // namespace testsupport
