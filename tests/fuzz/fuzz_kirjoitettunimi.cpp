// The reading of a name the user types into a box for a file or a folder (an export's file, a
// backup's folder, the labels' port): rt::typedNameKind, rt::expandTypedPath and rt::typedPath.
// Promises checked: the kind and the path agree; a path is a whole one; "~" never stays a
// name of its own (a home name lies below the home folder); a bare name lies directly in the
// folder given for it; a whole path is the text typed without its outer blanks; typedPath
// refuses exactly the relative names with folders, with its own Finnish refusal, and reads
// nothing but links on the way (another account's link is refused, naming it).
#include "tests/fuzz/FuzzSupport.h"

#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"

#include <QDir>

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
    const QString polku = rt::expandTypedPath(t, yritys);
    const QString luettu = t.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));

    switch (laji) {
    case rt::TypedName::Empty:
    case rt::TypedName::Relative:
        VAATII(polku.isEmpty(), "\"" + t + "\" gave the path " + polku);
        break;
    case rt::TypedName::Home:
        VAATII(polku == koti || polku.startsWith(koti + QLatin1Char('/')), "\"" + t + "\" -> " + polku);
        break;
    case rt::TypedName::Bare:
        VAATII(polku == yritys + QLatin1Char('/') + luettu && !luettu.contains(QLatin1Char('/')) &&
                   luettu != QLatin1String("~") && luettu != QLatin1String(".") &&
                   luettu != QLatin1String(".."),
               "\"" + t + "\" -> " + polku);
        break;
    case rt::TypedName::Whole:
        VAATII(polku == luettu, "\"" + t + "\" -> " + polku);
        break;
    }
    VAATII(polku.isEmpty() || polku.startsWith(QLatin1Char('/')), "not a whole path: " + polku);
    VAATII(!polku.contains(yritys + QStringLiteral("/~/")) && polku != yritys + QStringLiteral("/~"),
           "\"" + t + "\" made a folder named ~ in the company: " + polku);

    try {
        const QString valmis = rt::typedPath(t, yritys);
        VAATII(laji != rt::TypedName::Relative, "a relative name was taken: \"" + t + "\" -> " + valmis);
        VAATII(valmis.isEmpty() == (laji == rt::TypedName::Empty), "\"" + t + "\" -> \"" + valmis + '"');
    } catch (const rt::TypedPathRefused& e) {
        VAATII(laji == rt::TypedName::Relative, "\"" + t + "\" was refused: " + e.description);
        VAATII(e.description.startsWith(QStringLiteral("Nimeä ")), e.description);
    } catch (const rt::ForeignLink& e) {
        // Only a name outside the scratch folder can pass another account's link (/proc).
        VAATII(!polku.startsWith(fuzz::kansio()), "\"" + t + "\": " + e.description);
    }
    return 0;
}
