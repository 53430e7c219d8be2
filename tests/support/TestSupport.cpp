#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <fcntl.h>

namespace testsupport {

ScratchDir::ScratchDir() : m_dir(QDir::tempPath() + "/korvio-test-XXXXXX") {}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    m_oldCurrent = qint64(old.rlim_cur);
    m_oldMax = qint64(old.rlim_max);
    m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = rlim_t(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ADD_FAILURE() << "RLIMIT_FSIZE cannot be set";
}

FileSizeLimit::~FileSizeLimit() {
    rlimit old {};
    old.rlim_cur = rlim_t(m_oldCurrent);
    old.rlim_max = rlim_t(m_oldMax);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, m_oldHandler);
}

OwnFileSystem::OwnFileSystem(const QString& folder, qint64 bytes) : m_folder(folder) {
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

OwnFileSystem::~OwnFileSystem() {
    if (m_mounted) ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

namespace {
// Fills the free space of the file system of `folder` with its file ".fill".
void fillUp(const QString& folder) {
    QFile f(folder + "/.fill");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size()) {
    }
    // A write of one byte fills what is left of the last block.
    while (f.write("x", 1) == 1) {
    }
}
} // namespace

void OwnFileSystem::fill(qint64 leaveFree) {
    fillUp(m_folder);
    if (leaveFree > 0) {
        QFile f(m_folder + "/.fill");
        f.resize(std::max<qint64>(0, f.size() - leaveFree));
    }
}

void OwnFileSystem::unfill() {
    QFile::remove(m_folder + "/.fill");
}

bool OwnFileSystem::makeReadOnly() {
    return m_mounted && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                                nullptr) == 0;
}

namespace {

// An empty disk image file of `bytes`; false, with `why` set, when it cannot be made.
bool makeImage(const QString& image, qint64 bytes, QString& why) {
    QFile f(image);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.resize(bytes)) {
        why = "no image file";
        return false;
    }
    return true;
}

// Runs a system tool to its end; false, with `why` set to the tool and what it said, when it
// failed or took more than half a minute.
bool runTool(const QString& program, const QStringList& arguments, QString& why) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        why = program + ": " + QString::fromUtf8(p.readAll()).trimmed();
        return false;
    }
    return true;
}

} // namespace

UsbStick::UsbStick(const QString& folder, Format format, qint64 bytes, unsigned umask, unsigned uid)
    : m_folder(folder), m_image(QDir::cleanPath(folder) + ".img") {
    QDir().mkpath(folder);
    if (!makeImage(m_image, bytes, m_why)) return;
    const QString mask = QString::number(umask, 8).rightJustified(3, u'0');
    const QString owner = QStringLiteral("uid=%1,gid=%1").arg(uid);
    if (format == Format::Exfat) {
        // exfat-fuse wants a block device: the image goes on a loop device first.
        if (!run("mkfs.exfat", {m_image})) return;
        QProcess losetup;
        losetup.start("losetup", {"-f", "--show", m_image});
        if (!losetup.waitForFinished(30000) || losetup.exitCode() != 0) {
            m_why = "losetup: " + QString::fromUtf8(losetup.readAllStandardError());
            return;
        }
        m_loop = QString::fromUtf8(losetup.readAllStandardOutput()).trimmed();
        m_mounted = run("mount.exfat-fuse", {"-o", "allow_other,umask=" + mask + "," + owner, m_loop, folder});
    } else {
        if (!run("mkfs.vfat", {m_image})) return;
        m_mounted = run("fusefat", {"-o", "rw+,allow_other,umask=" + mask + "," + owner, m_image, folder});
    }
}

UsbStick::~UsbStick() {
    if (m_mounted) {
        // The FUSE program writes what it holds and ends once the folder is unmounted.
        ::umount2(QFile::encodeName(m_folder).constData(), 0);
    }
    if (!m_loop.isEmpty()) QProcess::execute("losetup", {"-d", m_loop});
    QFile::remove(m_image);
}

bool UsbStick::run(const QString& program, const QStringList& arguments) {
    return runTool(program, arguments, m_why);
}

void UsbStick::fill() {
    fillUp(m_folder);
}

void UsbStick::unfill() {
    QFile::remove(m_folder + "/.fill");
}

Ext4Disk::Ext4Disk(const QString& folder, qint64 bytes)
    : m_folder(folder), m_image(QDir::cleanPath(folder) + ".ext4") {
    QDir().mkpath(folder);
    if (!makeImage(m_image, bytes, m_why)) return;
    if (!runTool("mkfs.ext4", {"-q", "-F", "-b", "4096", m_image}, m_why)) return;
    m_mounted = runTool("mount", {"-o", "loop", m_image, folder}, m_why);
}

Ext4Disk::~Ext4Disk() {
    // The loop device goes with the mount (mount -o loop sets it to clear itself).
    if (m_mounted && ::umount2(QFile::encodeName(m_folder).constData(), 0) != 0)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    QFile::remove(m_image);
}

void Ext4Disk::fill() {
    // ext4 sets blocks by for the writes it has not placed yet (of every file on the disk) and
    // gives back what they did not need once they are placed: the file is written until the
    // disk refuses, the whole disk synced, and written again, until the synced disk has no free
    // block left, for the superuser either.
    for (int kierros = 0; kierros < 50; ++kierros) {
        fillUp(m_folder);
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::syncfs(fd);
        struct statvfs vapaana {};
        const bool taynna = ::fstatvfs(fd, &vapaana) == 0 && vapaana.f_bfree == 0;
        ::close(fd);
        if (taynna) return;
    }
}

void Ext4Disk::unfill() {
    QFile::remove(m_folder + "/.fill");
}

QString ajaOhjelma(const QString& ohjelma, const QStringList& argumentit) {
    QProcess p;
    p.start(ohjelma, argumentit);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << ohjelma.toStdString() << " ei päättynyt";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {
// Where the program would put its data root with the environment as it stands.
QString dataRootNow() {
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    const QString base =
        xdg.isEmpty() ? QFile::decodeName(qgetenv("HOME")) + "/.local/share" : QFile::decodeName(xdg);
    return QDir::cleanPath(base + "/korvio");
}
} // namespace

PrivateHome::PrivateHome()
    : m_dir(QDir::tempPath() + "/korvio-home-XXXXXX"), m_oldHome(qgetenv("HOME")),
      m_oldXdg(qgetenv("XDG_DATA_HOME")), m_hadXdg(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    m_watched = dataRootNow();
    m_before = listing(m_watched);
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + "/.local/share"));
}

PrivateHome::~PrivateHome() {
    qputenv("HOME", m_oldHome);
    if (m_hadXdg)
        qputenv("XDG_DATA_HOME", m_oldXdg);
    else
        qunsetenv("XDG_DATA_HOME");
}

QMap<QString, QString> PrivateHome::listing(const QString& root) {
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        files.insert(QDir(root).relativeFilePath(fi.filePath()),
                     QString::number(fi.size()) + '@' +
                         QString::number(fi.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

QString PrivateHome::untouchedReport() const {
    QStringList changed;
    const auto after = listing(m_watched);
    for (auto it = after.begin(); it != after.end(); ++it)
        if (m_before.value(it.key()) != it.value()) changed << it.key();
    if (changed.isEmpty()) return {};
    return "written under the real data root " + m_watched + ": " + changed.join(", ");
}

namespace {
ApplicationFactory& applicationFactory() {
    static ApplicationFactory f;
    return f;
}
} // namespace

void setApplicationFactory(ApplicationFactory factory) {
    applicationFactory() = std::move(factory);
}

int runTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivateHome home;
    int rc = 0;
    {
        const std::unique_ptr<QApplication> app = applicationFactory()
                                                      ? applicationFactory()(argc, argv)
                                                      : std::make_unique<QApplication>(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    const QString report = home.untouchedReport();
    if (!report.isEmpty()) {
        std::fprintf(stderr, "FAILED: %s\n", qPrintable(report));
        rc = 1;
    }
    return rc;
}

bool istutaLinkki(const QString& kohde, const QString& nimi, bool kova)
{
    if (kova)
        return ::link(QFile::encodeName(kohde).constData(), QFile::encodeName(nimi).constData()) == 0;
    return QFile::link(kohde, nimi);
}

} // namespace testsupport
