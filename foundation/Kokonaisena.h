// A database file (a transfer file, the payment journal) built whole in memory and then written
// in one go over the name it is to take (rt::FileReplacement: through a work file in a marked
// work folder beside the name, on the name's own disk, moved over the name once every byte of it
// is on that disk). Only that disk needs room for it, nothing of the work touches the temporary
// folder, and a full disk, a folder that cannot be written or a program killed midway leaves an
// earlier file as it was and nothing half made at the name. A work folder that a killed run left
// is removed by a later write in that folder, by the rule of WorkFolder.h.
// The file is held in memory once: the engine keeps the database as the file it will be, in one
// buffer, and the file is written from that buffer. Memory that runs out is told as such
// (MuistiLoppui), naming the file and what was kept.
// The folder of the name is held open from the first look to the write: whatever another
// account renames on the way meanwhile (a shared data root lets it rename the user's folders),
// the file goes into the folder that was looked at, and nowhere else.
#pragma once
#include "platform/db/Database.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/RuntimeError.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace EuroBasYhteinen {

class Kokonaisena {
  public:
    // Memory ran out while the file was built or written: its text names the file, says that it
    // was not saved and, when there was one, that the earlier file is as it was. The user mends
    // it (other programs closed, a smaller file), so a caller tells it in a box.
    struct MuistiLoppui : korvio::RuntimeError {
        explicit MuistiLoppui(const korvio::RuntimeError& e) : korvio::RuntimeError(e) {}
    };

    // `polku` is the file the work becomes (spelt with another letter case where that is what the
    // folder holds). What stands there is looked at as a whole-file copy looks at it (a missing
    // folder and a folder at the name are told, naming them), and its folder is held; nothing is
    // made at the name. A failure is told as rakenna() tells one.
    explicit Kokonaisena(const QString& polku);
    ~Kokonaisena();
    Kokonaisena(const Kokonaisena&) = delete;
    Kokonaisena& operator=(const Kokonaisena&) = delete;

    // Runs `tyo` on the database in memory that the work builds, given its name (db::OpenDatabase
    // opens it while this object lives; it is empty at first). A failure names the file, says
    // that it was not saved and, when there was one, that the earlier file is as it was, and why
    // (rt::raiseNotSaved); memory that ran out is raised as MuistiLoppui.
    void rakenna(const std::function<void(const QString& tyo)>& tyo);
    // The finished database written over its name in the folder held since the look; the work
    // has ended its transactions on it. A failure (a full disk, told as the disk of the file) is
    // told as above.
    void paikalleen();

  private:
    QString m_polku;
    QString m_kohde;       // the name as the folder holds it
    QByteArray m_nimi;     // its last part, in the held folder
    rt::Fd m_kansio;       // the folder, held open (O_PATH) from the look to the write
    bool m_oli;            // something stood at the name when the work began
    db::Database m_kanta;
};

} // namespace EuroBasYhteinen
