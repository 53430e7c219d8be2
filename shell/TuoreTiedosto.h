// Work files that cannot be planted. The company folder, the data root and a backup medium
// are shared folders: anyone who can write there can put a symbolic link (or any file) under
// a name the program is known to write. A work file is therefore always created new, under a
// random name in the target's own folder, with O_CREAT | O_EXCL | O_NOFOLLOW, and only that
// very file (checked by its inode) is renamed over the target. rename() replaces a link at
// the target itself and never writes through it.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

namespace Aloitus {

class TuoreTiedosto {
  public:
    // Creates the work file "<target's name>.<random><paate>" beside `kohde`, mode 0666
    // less the umask. Raises error 75 when it cannot be created.
    TuoreTiedosto(const QString& kohde, const QString& paate);
    // Removes the work file when it was not renamed into place.
    ~TuoreTiedosto();
    TuoreTiedosto(const TuoreTiedosto&) = delete;
    TuoreTiedosto& operator=(const TuoreTiedosto&) = delete;

    const QString& polku() const { return m_polku; }
    const QString& kohde() const { return m_kohde; }
    // The work file, open for writing.
    QFile& tiedosto() { return m_file; }

    // Gives the work file the mode (permission bits) `tila`.
    void asetaTila(unsigned tila);
    // Writes everything to the disk (a failure raises 61 for a full disk, else 75).
    void kirjoitettu();
    // kirjoitettu(), then renames the work file over the target; refuses (75) when the name
    // no longer holds the file this object created.
    void siirra();

  private:
    QString m_kohde;
    QString m_polku;
    int m_fd = -1;
    QFile m_file;
    bool m_siirretty = false;
};

// The whole content written as a fresh work file and renamed over the path.
void kirjoitaTuoreena(const QString& polku, const QByteArray& sisalto);

// Opens a file that the program writes under a fixed name in a shared folder (a trace file):
// whatever is at the name, a link included, is removed and the file is created new with
// O_EXCL | O_NOFOLLOW. -1 when it cannot be (another process got there first).
int avaaUutena(const QString& polku);

} // namespace Aloitus
