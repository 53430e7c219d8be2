// The reading of a name the user types or pastes into a box for a file or a folder (an export's
// file, a backup's folder, the labels' port): rt::typedNameKind, rt::typedName,
// rt::expandTypedPath and rt::typedPath. Promises checked: the kind and the path agree; a path is
// a whole one and never a network share's name; "~" never stays a name of its own (a home name
// lies below the home folder, "~anna" below that account's); a bare name lies directly in the
// folder given for it; a whole path is the name as read; a name typed plainly (no quotes, no file
// address, no "$HOME") is read as the text without its outer blanks, backslashes as "/"; quotes
// round a name change nothing; typedPath refuses exactly the relative names with folders and the
// network shares' names, with its own Finnish refusal, and reads nothing but links on the way
// (another account's link is refused, naming it).
#include "tests/fuzz/FuzzSupport.h"

#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"

#include <QDir>

#include <pwd.h>

namespace {

bool alla(const QString& polku, const QString& kansio) {
    return polku == kansio || polku.startsWith(kansio.endsWith(QLatin1Char('/')) ? kansio : kansio + QLatin1Char('/'));
}

// A network share's name as a path: two separators and a name.
bool verkkonimi(const QString& polku) {
    return polku.size() > 2 && polku.startsWith(QLatin1String("//")) && polku.at(2) != QLatin1Char('/');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    QDir(fuzz::kansio()).mkpath(QStringLiteral("data/Yritys"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QString t = fuzz::teksti(data, size);
    const QString yritys = fuzz::kansio() + QStringLiteral("/data/Yritys");
    const QString koti = qEnvironmentVariable("HOME");
    const rt::TypedName laji = rt::typedNameKind(t);
    const QString nimi = rt::typedName(t);
    const QString polku = rt::expandTypedPath(t, yritys);
    const QString luettu = t.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));

    switch (laji) {
    case rt::TypedName::Empty:
    case rt::TypedName::Relative:
    case rt::TypedName::Network:
        VAATII(polku.isEmpty(), "\"" + t + "\" gave the path " + polku);
        break;
    case rt::TypedName::Home:
        VAATII(alla(polku, koti), "\"" + t + "\" -> " + polku);
        break;
    case rt::TypedName::OtherHome: {
        VAATII(nimi.startsWith(QLatin1Char('~')) && nimi.size() > 1, "\"" + t + "\" read as " + nimi);
        const QString tili = nimi.mid(1).section(QLatin1Char('/'), 0, 0);
        const passwd* pw = ::getpwnam(tili.toLatin1().constData());
        VAATII(pw && pw->pw_dir, "\"" + t + "\": no account " + tili);
        VAATII(alla(polku, QString::fromLocal8Bit(pw->pw_dir)), "\"" + t + "\" -> " + polku);
        break;
    }
    case rt::TypedName::Bare:
        VAATII(polku == yritys + QLatin1Char('/') + nimi && !nimi.contains(QLatin1Char('/')) &&
                   nimi != QLatin1String("~") && nimi != QLatin1String(".") && nimi != QLatin1String(".."),
               "\"" + t + "\" -> " + polku);
        break;
    case rt::TypedName::Whole:
        VAATII(polku == nimi, "\"" + t + "\" -> " + polku);
        break;
    }
    VAATII(polku.isEmpty() || polku.startsWith(QLatin1Char('/')), "not a whole path: " + polku);
    VAATII(!verkkonimi(polku), "\"" + t + "\" gave a network share's name as a path: " + polku);
    VAATII(!polku.contains(yritys + QStringLiteral("/~/")) && polku != yritys + QStringLiteral("/~"),
           "\"" + t + "\" made a folder named ~ in the company: " + polku);

    // A name typed plainly is read as it stands, without its outer blanks.
    const QString ilman = t.trimmed();
    const bool kaaritty = ilman.startsWith(QLatin1Char('"')) || ilman.startsWith(QLatin1Char('\'')) ||
                          ilman.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ||
                          ilman.startsWith(QLatin1String("smb:"), Qt::CaseInsensitive) ||
                          ilman.startsWith(QLatin1Char('$'));
    if (!kaaritty && laji != rt::TypedName::Network)
        VAATII(nimi == luettu, "\"" + t + "\" read as " + nimi);

    // Quotes round a name, as a file manager copies one, change nothing.
    if (!ilman.startsWith(QLatin1Char('"')) && !ilman.startsWith(QLatin1Char('\'')) &&
        !ilman.endsWith(QLatin1Char('"')) && !ilman.endsWith(QLatin1Char('\''))) {
        for (const QChar lainaus : {QLatin1Char('"'), QLatin1Char('\'')}) {
            const QString lainattu = lainaus + t + lainaus;
            VAATII(rt::typedNameKind(lainattu) == laji && rt::expandTypedPath(lainattu, yritys) == polku,
                   "\"" + lainattu + "\" read otherwise than \"" + t + '"');
        }
    }

    try {
        const QString valmis = rt::typedPath(t, yritys);
        VAATII(laji != rt::TypedName::Relative && laji != rt::TypedName::Network,
               "a name that gives no path was taken: \"" + t + "\" -> " + valmis);
        VAATII(valmis.isEmpty() == (laji == rt::TypedName::Empty), "\"" + t + "\" -> \"" + valmis + '"');
    } catch (const rt::TypedPathRefused& e) {
        VAATII(laji == rt::TypedName::Relative || laji == rt::TypedName::Network,
               "\"" + t + "\" was refused: " + e.description);
        VAATII(e.description.startsWith(QStringLiteral("Nimeä ")), e.description);
        VAATII(!e.description.contains(QStringLiteral("/media/usb/\"")), e.description);
    } catch (const rt::ForeignLink& e) {
        // Only a name outside the scratch folder can pass another account's link (/proc).
        VAATII(!polku.startsWith(fuzz::kansio()), "\"" + t + "\": " + e.description);
    }
    return 0;
}
