// Helpers shared by the tests: a private scratch folder per test, and the private home
// every test process runs in.
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QApplication;

namespace testsupport {

// A fresh folder removed when the object goes away.
class ScratchDir {
public:
    ScratchDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Someone else's file planted under `nimi`: a symbolic link to `kohde`, or with `kova` a
// second (hard) name of it. False when it could not be made.
bool istutaLinkki(const QString& kohde, const QString& nimi, bool kova);

// While one lives, no file of this process can grow past `bytes`: a write beyond that fails
// as on a full disk (the signal that would end the process is ignored meanwhile). The
// limit counts from the start of each file, so it is set below the size of what the test
// writes and above what it only reads.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    qint64 m_oldCurrent = 0;
    qint64 m_oldMax = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// A small file system of its own (tmpfs) mounted on an empty folder while one lives, for
// the refusals of a real disk: full to the last byte, or read-only. Mounting needs the
// rights to do so; ok() says whether it was allowed.
class OwnFileSystem {
  public:
    OwnFileSystem(const QString& folder, qint64 bytes);
    ~OwnFileSystem();
    OwnFileSystem(const OwnFileSystem&) = delete;
    OwnFileSystem& operator=(const OwnFileSystem&) = delete;
    bool ok() const { return m_mounted; }
    // Fills the free space with a file of its own, so the next write that needs a block fails;
    // with `leaveFree`, that many bytes (whole pages) are left free.
    void fill(qint64 leaveFree = 0);
    // Gives the space fill() took back.
    void unfill();
    bool makeReadOnly();

  private:
    QString m_folder;
    bool m_mounted = false;
};

// A USB stick formatted exFAT or FAT, mounted on an empty folder as a desktop mounts one: an
// image file of `bytes` beside the folder, made with mkfs and mounted through FUSE (this kernel
// has no FAT drivers), owned by `uid`, with the modes `umask` leaves (022: folders 0755, 000:
// 0777), readable by every account. Needs the rights to mount and Debian's exfat-fuse,
// exfatprogs, dosfstools and fusefat; ok() says whether it was mounted, why() what failed.
class UsbStick {
  public:
    enum class Format { Exfat, Fat };
    UsbStick(const QString& folder, Format format, qint64 bytes, unsigned umask = 022, unsigned uid = 0);
    ~UsbStick();
    UsbStick(const UsbStick&) = delete;
    UsbStick& operator=(const UsbStick&) = delete;
    bool ok() const { return m_mounted; }
    QString why() const { return m_why; }
    // Fills the free space with a file of its own, so the next write that needs a block fails.
    void fill();
    void unfill();

  private:
    bool run(const QString& program, const QStringList& arguments);
    QString m_folder;
    QString m_image;
    QString m_loop;
    QString m_why;
    bool m_mounted = false;
};

// A small ext4 disk of its own mounted on an empty folder while one lives: an image file of
// `bytes` beside the folder, made with mkfs.ext4 and mounted through a loop device, its root
// folder owned by the superuser with the mode 0755. Needs the rights to mount; ok() says
// whether it was mounted, why() what failed.
class Ext4Disk {
  public:
    Ext4Disk(const QString& folder, qint64 bytes);
    ~Ext4Disk();
    Ext4Disk(const Ext4Disk&) = delete;
    Ext4Disk& operator=(const Ext4Disk&) = delete;
    bool ok() const { return m_mounted; }
    QString why() const { return m_why; }
    // Fills every free block with a file of its own, run as the superuser the blocks kept for
    // it too, so that the next write or folder that needs a block fails.
    void fill();
    void unfill();

  private:
    QString m_folder;
    QString m_image;
    QString m_why;
    bool m_mounted = false;
};

// Runs a program with its arguments (no shell) and gives its standard output; a program
// that has not ended within a minute fails the test.
QString ajaOhjelma(const QString& ohjelma, const QStringList& argumentit);

// Points HOME and XDG_DATA_HOME at a fresh temporary folder for the life of the object, so
// that nothing a test does (error logs, settings, backups) lands in the user's own data
// root. The data root that was in force before is watched: untouchedReport() names every
// file that appeared or changed there meanwhile, empty when none did.
class PrivateHome {
  public:
    PrivateHome();
    ~PrivateHome();
    QString home() const { return m_dir.path(); }
    QString watchedRoot() const { return m_watched; }
    QString untouchedReport() const;

  private:
    static QMap<QString, QString> listing(const QString& root);
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldXdg;
    bool m_hadXdg = false;
    QString m_watched;
    QMap<QString, QString> m_before;
};

// The body of every test executable's main(): a QApplication on the offscreen platform,
// GoogleTest, all inside a PrivateHome. A test run that wrote under the data root that was
// in force when it started fails, naming the files.
int runTests(int argc, char** argv);

// The application object runTests makes: a plain QApplication unless a test executable
// registers its own kind (from a namespace-scope initialiser, before main runs).
using ApplicationFactory = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;
void setApplicationFactory(ApplicationFactory factory);

// One report of the error logger, as its lines "(virhe n)", "Kutsurivi  code",
// "Moduulista  m" and "Rutiinista  r" give it.
struct Raportti {
    int virhe = 0;
    int koodi = 0;
    QString moduuli;
    QString rutiini;
};

inline Raportti jasennaRaportti(const QString& report) {
    Raportti r;
    for (const QString& line : report.split("\r\n")) {
        if (line.startsWith("(virhe "))
            r.virhe = line.mid(7).chopped(1).toInt();
        else if (line.startsWith("Kutsurivi"))
            r.koodi = line.mid(9).trimmed().toInt();
        else if (line.startsWith("Moduulista"))
            r.moduuli = line.mid(10).trimmed();
        else if (line.startsWith("Rutiinista"))
            r.rutiini = line.mid(10).trimmed();
    }
    return r;
}

} // namespace testsupport
