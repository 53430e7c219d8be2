// Work that a run makes in a shared folder (a file written whole, a company built aside, a euro
// copy, a company being deleted, a backup being made) and the one sweep that clears what a run
// killed midway left of it. A clean-up must never take what the user keeps: any account of a
// shared folder's group may rename anything there to a name that looks like work, and the user
// may name a file or folder so too. So work is never told by its name alone. A run makes its
// work in a private folder of its own and marks it there at once; a sweep removes only what
// carries this account's mark, and only once no live run holds it.
//
// How a maker marks its work:
//   rt::WorkFolder work;
//   if (const int e = work.create(parentFd, ".~" + name + '.', ".suffix")) <fail with errno e>;
//   ... build in work.fd() (openat/mkdirat/renameat on it) ...
//   renameat2(work.fd(), "result", parentFd, "result", RENAME_NOREPLACE);  // what ends in place
//   work.remove();  // or let the destructor remove it
// The folder is made new under a fresh random name "<prefix><random><suffix>" (on a file system
// that keeps no modes with its maker after the random part, see below), used only when it
// is this account's private folder (on a file system that keeps no modes, a FAT or exFAT stick,
// an SMB share, it is taken as it is there), locked (flock) while the object lives, and marked:
// made with the mode 01700, it becomes 0700 once its mark is whole. What is to end in place is
// made inside it and moved OUT of it at the end, so that nothing that is kept ever carries a
// mark: never move into a marked folder anything that must outlive the run (an earlier backup,
// a file not yet replaced), since a sweep may remove the folder with all it holds once its run
// is gone. Something that the user asked to be removed (a company being deleted) may be moved
// in first and then removed from there. A folder that is to stay after its run (a journal names
// it) is released: its mark goes, and no sweep takes it.
//
// How a sweeper sweeps: rt::sweepWork(folderFd, {{prefix, suffix}, ...}) at the start of a run
// that makes work of those shapes, and wherever a left-over should go soon (at program start).
// An entry of the folder whose name begins with a shape's prefix and ends with its suffix is
// removed with all it holds only when all of these hold:
// - it is a real folder (no link) and, on a file system that keeps modes, this account's and
//   writable by nobody else;
// - it holds the mark: a plain file with one name (this account's and writable by nobody else,
//   where the file system keeps modes) whose content names this account and this very folder
//   (its device and inode; where the file system keeps no modes, whose inodes do not last, its
//   name);
// - where the mark names the one entry the folder was made to hold, it holds nothing else (an
//   entry of another name, or of that name but not that very one, keeps the folder as it is);
// - no live run holds its lock (the sweep takes it, and holds it while it removes);
// - and either the mark names this machine, this boot and a process that is gone (no such
//   process, or one that started at another moment): then at once; or the folder and what it
//   directly holds have been left untouched for staleWorkSeconds (a run on another machine of a
//   network share, or a process still there whose lock cannot be seen).
// A run killed after making its folder but before its mark was whole leaves a folder of this
// account with the mode 01700 that holds nothing but, perhaps, its mark: it goes once unlocked.
// So does one killed while it removed its folder: emptied, the folder takes that mode again
// before its mark goes. Where the file system keeps no modes, the folder's name carries its
// maker from its making ("<prefix><random>~<machine>.<account>.<process>.<start><suffix>"): such
// a folder of this account that holds nothing but, perhaps, its mark goes once unlocked when that
// maker ran on this machine and is gone, or once left untouched for staleWorkSeconds.
// So a run killed at any step of its work leaves nothing that the next sweep there keeps.
// Everything else stays, whatever its name: the user's own files and folders, another account's
// work, the unmarked work of earlier versions.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <ctime>
#include <optional>
#include <sys/types.h>

namespace rt {

// How long work that may still belong to a live run is left alone before a sweep takes it.
constexpr int staleWorkSeconds = 600;

// The mark's name in a work folder.
inline constexpr char workMarkName[] = ".korvio-tyomerkki";

// The one entry a work folder is made to hold: its name there and, where the file system keeps
// modes, its device and inode.
struct WorkContents {
    QByteArray name;
    quint64 dev = 0;
    quint64 ino = 0;
    bool operator==(const WorkContents&) const = default;
};

// What a mark says of the run that made its folder.
struct WorkMark {
    quint64 uid = 0;
    QByteArray host;         // the machine's host name
    QByteArray boot;         // /proc/sys/kernel/random/boot_id
    QByteArray pidNamespace; // the process id namespace, as /proc/self/ns/pid names it
    quint64 pid = 0;
    quint64 started = 0; // the process's start, in clock ticks after boot (/proc/<pid>/stat)
    quint64 dev = 0;     // the folder's device and inode
    quint64 ino = 0;
    QByteArray name; // the folder's name
    // What the folder was made to hold, when its maker named it (a company being deleted, moved
    // in to be removed): a sweep then removes the folder only while it holds nothing else.
    std::optional<WorkContents> holds;
    bool operator==(const WorkMark&) const = default;
};
// The mark's text, and its reading: nothing unless it is a whole mark of this format (a file
// that anyone may have put there is read with care; no more than 4 KiB of it is looked at).
QByteArray formatWorkMark(const WorkMark& mark);
std::optional<WorkMark> parseWorkMark(const QByteArray& text);

// A private work folder of this run, marked as its own and locked while the object lives.
class WorkFolder {
  public:
    WorkFolder() = default;
    // Removes the folder with all it holds, unless it was released.
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Makes the folder "<prefix><random><suffix>" in the folder open as `parentFd` (the object
    // keeps a descriptor of its own to it). 0 when it is made, else the errno of what failed (EEXIST when no
    // free name was found); nothing of it is then left. With `holds`, the mark names the one entry
    // the folder is made to hold, and a sweep takes the folder only while it holds nothing but
    // that entry (or less): something else that a move brought in is never removed by a sweep.
    int create(int parentFd, const QByteArray& prefix, const QByteArray& suffix = {},
               const std::optional<WorkContents>& holds = std::nullopt);
    bool isMade() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const QByteArray& name() const { return m_name; }
    // Removes everything in the folder (through its own descriptor, wherever it is now), the
    // mark last, then the folder itself when its name still holds it. True when it is gone.
    bool remove();
    // The folder stays and is no longer work (something else names it now): its mark goes, so
    // that no sweep takes it.
    void release();

  private:
    void close();
    int m_parentFd = -1;
    int m_fd = -1;
    QByteArray m_name;
};

// The names of a kind of work in a folder: an entry is of the shape when its name begins with
// `prefix` and ends with `suffix` (and is longer than the two).
struct WorkShape {
    QByteArray prefix;
    QByteArray suffix;
};

// Removes from the folder open as `folderFd` what killed runs of this account left there, by
// the rule above. Returns when the work left there may next become removable: now while a live
// run holds some, the moment a waiting one has been left alone for staleWorkSeconds, or
// staleWorkSeconds from now when there is none.
time_t sweepWork(int folderFd, const QList<WorkShape>& shapes);
// The same for a folder by its path, reached under the runtime's link rule (TextFile.h,
// openShared); nothing when it cannot be opened.
void sweepWork(const QString& folder, const QList<WorkShape>& shapes);

// ---- The steps of work, for tests ----------------------------------------------------------------
// A test that kills or stops a process at a given moment of its work names a function here: it is
// called, in the process doing the work, at each step of a work folder's making and removal and of
// a whole-file write (TextFile.h, FileReplacement), with the step's name. None is set in the
// program; setting one applies to the process (and to the children it forks afterwards).
using WorkStepHook = void (*)(const char* step);
void setWorkStepHook(WorkStepHook hook);
namespace detail {
void workStep(const char* step);
} // namespace detail

} // namespace rt
