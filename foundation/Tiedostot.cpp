// EuroBasYht2 and EuroBasYhteinen: small file and folder routines, the path helpers, the
// file-listing cursor and the openers of files, web addresses, programs and folders.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "foundation/Kirjoitusketju.h"

#include "platform/forms/Forms.h"
#include "platform/os/Desktop.h"
#include "platform/os/Process.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace EuroBasYht2 {
namespace {

bool isSeparator(QChar c) {
    // "\" still turns up in paths kept in old settings files.
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype lastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path.at(i))) return i;
    }
    return -1;
}

// A "C:" drive prefix of a path from an old file; on this file system a colon anywhere
// else is an ordinary character of a name.
qsizetype lastSeparatorOrDrive(const QString& path) {
    qsizetype at = lastSeparator(path);
    if (at < 1 && path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) at = 1;
    return at;
}

QString withoutTrailingSeparator(const QString& path) {
    if (path.size() > 1 && isSeparator(path.back())) return path.left(path.size() - 1);
    return path;
}

QStringList g_dirNames; // the names fe_dir still has to hand out

const bool g_dirReset = [] {
    Globaalit::addSharedStateReset([] { g_dirNames.clear(); });
    return true;
}();

} // namespace

void se_KirjoitaTiedosto(const QString& path, const QString& text) {
    try {
        // writeLines replaces the file whole, so a failed write leaves the old content.
        rt::writeLines(rt::fixPath(path), {text});
    } catch (const korvio::RuntimeError& e) {
        // Silent, as it always was; but a full disk met while a company is left is told with
        // the chain's other files that were not saved.
        Kirjoitusketju::ota(e, path);
    } catch (...) {
    }
}

void se_KirjoitaNumerotiedosto(const QString& path, const QString& text) {
    const QString p = rt::fixPath(path);
    const QString found = rt::findPath(p);
    const bool existed = QFileInfo::exists(found) || QFileInfo(found).isSymLink();
    try {
        rt::writeLines(p, {text});
    } catch (...) {
        rt::raiseNotSaved(found, existed);
    }
}

bool fe_LuoHakemisto(const QString& path) {
    try {
        const QString folder = withoutTrailingSeparator(rt::fixPath(path));
        rt::MkDir(folder);
        return fe_OnkoHakemisto(folder);
    } catch (...) {
        return false;
    }
}

bool fe_VoikoHakemistoonSiirtya(const QString& path) {
    // Asked without changing the process's current folder at all.
    const QFileInfo fi(rt::findPath(rt::fixPath(path)));
    return !path.isEmpty() && fi.isDir() && fi.isExecutable();
}

void se_LuoKokoPolku(const QString& path) {
    QString p = withoutTrailingSeparator(rt::fixPath(path));
    QStringList missing;
    try {
        while (!fe_VoikoHakemistoonSiirtya(p)) {
            missing.prepend(p);
            const qsizetype at = lastSeparator(p);
            if (at < 0) {
                // A relative name has no existing folder to start from.
                forms::MsgBox(
                    QStringLiteral("Overflow\nPulma 6\nKäytä hakemistopolkun erottimena kenoviivaa \\\n"
                                   "Sen sijaan kauttaviiva / ei toimi\n"
                                   "eikä ilman kenoviivaa syötetty polku."));
                return;
            }
            p = at == 0 ? QStringLiteral("/") : p.left(at);
        }
        for (const QString& folder : std::as_const(missing))
            rt::MkDir(folder);
    } catch (...) {
        se_Pulma(4988, QStringLiteral("euroyht2"), QStringLiteral("se_LuoKokoPolku"));
    }
}

bool fe_PoistaTiedosto(const QString& path, int quiet) {
    const QString p = rt::fixPath(path);
    try {
        if (fe_OnkoTiedosto(p)) rt::Kill(rt::findPath(p));
        return true;
    } catch (const korvio::RuntimeError& e) {
        if (quiet != 1) {
            forms::MsgBox(QStringLiteral("Tiedoston ") + path + QStringLiteral(" poistaminen ei onnistunut") +
                              QLatin1Char('\n') + QStringLiteral("syy:") + e.description +
                              QStringLiteral(" (") + QString::number(e.number) + QLatin1Char(')'),
                          forms::vbExclamation, QStringLiteral("TIEDOSTON POISTO EI ONNISTU"));
        }
        return false;
    }
}

double fe_TiedostonKoko(const QString& path) {
    try {
        return double(rt::FileLen(rt::fixPath(path)));
    } catch (...) {
        return 0.0;
    }
}

void se_KopioiTiedosto2(const QString& source, const QString& target, bool overwrite) {
    try {
        foundation::kopioiTiedosto(source, target, overwrite);
    } catch (...) {
        se_Pulma(2346, QStringLiteral("euro:se_KopioiTiedosto2"), source + QStringLiteral("->") + target);
    }
}

QString fe_dir(const QString& mask) {
    try {
        if (mask.isEmpty()) {
            if (g_dirNames.isEmpty()) return {};
            return g_dirNames.takeFirst();
        }
        // Listed whole now, so other listings may run between two calls.
        g_dirNames.clear();
        QString name = rt::Dir(rt::fixPath(mask), rt::vbNormal);
        while (!name.isEmpty()) {
            g_dirNames.append(name);
            name = rt::Dir();
        }
        return g_dirNames.isEmpty() ? QString() : g_dirNames.takeFirst();
    } catch (...) {
        se_Pulma(2026, QStringLiteral("euro:fe_dir"), QStringLiteral("peite:") + mask);
        return {};
    }
}

QString fe_PaljasTiedosto(const QString& path) {
    return path.mid(lastSeparator(path) + 1);
}

QString fe_PolkuIlmanTiedostoa(const QString& path) {
    const qsizetype at = lastSeparatorOrDrive(path);
    return at < 0 ? QString() : path.left(at + 1);
}

QString fe_TiedostoIlmanPolkua(const QString& path) {
    return path.mid(lastSeparatorOrDrive(path) + 1);
}

QString fe_eiext(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

int fe_cposr(const QString& text, const QString& search) {
    if (search.isEmpty()) return 0;
    return int(text.lastIndexOf(search) + 1);
}

} // namespace EuroBasYht2

namespace foundation {
void kopioiTiedosto(const QString& source, const QString& target, bool overwrite) {
    const QString from = rt::fixPath(source);
    const QString to = rt::fixPath(target);
    if (!overwrite && QFileInfo::exists(rt::findPath(to))) korvio::raise(58); // file already exists
    rt::FileCopy(from, to);
}
} // namespace foundation

namespace EuroBasYhteinen {

QString fe_PaljasHakemisto(const QString& path) {
    const qsizetype at = path.size() - EuroBasYht2::fe_PaljasTiedosto(path).size() - 1;
    return at < 0 ? QString() : path.left(at);
}

bool fe_PoistaHakemisto(const QString& folder) {
    try {
        const QString f = rt::fixPath(folder);
        const qsizetype at = f.lastIndexOf(QLatin1Char('/'));
        if (at < 0) {
            rt::RmDir(f);
            return true;
        }
        // The parent becomes the current folder, as the folder was removed from there.
        const QString parent = at == 0 ? QStringLiteral("/") : f.left(at);
        rt::ChDir(parent);
        rt::RmDir(rt::findPath(f));
        return true;
    } catch (...) {
        return false;
    }
}

namespace {
// The number the classic opener gave for success (anything above 32) and for a target
// that could not be opened (file not found).
constexpr int kOpened = 42;
constexpr int kNotOpened = 2;

bool isNotepad(const QString& program) {
    const QString name = EuroBasYht2::fe_PaljasTiedosto(program);
    return name.compare(QLatin1String("notepad"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("notepad.exe"), Qt::CaseInsensitive) == 0;
}
} // namespace

int fe_AvaaTiedostoTaiOsoite(const QString& target) {
    if (target.isEmpty()) return kNotOpened;
    const QString t = os::isWebAddress(target) ? target : rt::findPath(rt::fixPath(target));
    return os::openFileOrAddress(t) ? kOpened : kNotOpened;
}

int fe_KaynnistaOhjelma(const QString& program, const QStringList& arguments) {
    if (isNotepad(program)) {
        // The text editor of the desktop stands in for Notepad; it opens one file.
        return !arguments.isEmpty() && os::openInTextEditor(rt::fixPath(arguments.first())) ? kOpened
                                                                                            : kNotOpened;
    }
    return os::startProgram(rt::fixPath(program), arguments) ? kOpened : kNotOpened;
}

void se_AvaaResurssienhallinta(const QString& folder) {
    // A desktop without a file manager opens nothing: the user is told which folder it was, so
    // that it can be opened another way.
    const QString kansio = rt::fixPath(folder);
    if (!os::openFolder(kansio))
        forms::MsgBox(QStringLiteral("Kansiota ") + kansio +
                          QStringLiteral(" ei voitu avata, koska työpöytä ei avannut sitä "
                                         "tiedostonhallintaan (onko tiedostonhallintaohjelmaa "
                                         "asennettu?). Avaa kansio muulla tavalla, esimerkiksi "
                                         "tiedostonhallintaohjelmasta tai päätteestä."),
                      forms::vbExclamation, QStringLiteral("Resurssienhallinta"));
}

bool fe_VanhaWindows() {
    return false;
}

} // namespace EuroBasYhteinen
