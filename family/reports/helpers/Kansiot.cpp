// Paths are used as given: never lower-cased, since letter case makes another file here.
#include "family/reports/helpers/Kansiot.h"

#include "family/reports/helpers/Tekstit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/os/Environment.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// The names fe_dirKaikkiAttribuutit still has to hand out.
QStringList g_kansiolistaus;
// The value is never of interest: the constant exists so that its initialiser registers the reset
// while statics are set up. It must stay below g_kansiolistaus, since statics of one file are
// initialised from top to bottom.
const bool g_kansiolistausNollaus = [] {
    Globaalit::addSharedStateReset([] { g_kansiolistaus.clear(); });
    return true;
}();

// Every trailing slash goes, not just one: "/a/b//" becomes "/a/b". The size test keeps a lone "/"
// as it is, since an empty string would no longer mean the root.
QString ilmanLoppukauttaa(const QString& kansio) {
    QString k = rt::fixPath(kansio);
    while (k.size() > 1 && k.endsWith(QLatin1Char('/')))
        k.chop(1);
    return k;
}

// The plain files of a folder, listed whole before anything is copied.
QStringList tavallisetTiedostot(const QString& kansio) {
    QStringList nimet;
    // The call with a pattern starts a listing and the calls without arguments continue it, until
    // an empty name ends it. Nothing inside the loop may start another listing, or the rest of
    // this one would be lost.
    QString nimi = rt::Dir(foundation::joinPath(kansio, QStringLiteral("*")), rt::vbNormal);
    while (!nimi.isEmpty()) {
        nimet << nimi;
        nimi = rt::Dir();
    }
    return nimet;
}

// Copies the plain files of `lahde` into `kohde`. Without `naytettava` each file goes through
// se_KopioiTiedosto (a failure reported, the next file tried). With it, a full disk stops the
// copy at once and is raised to the caller, and a report of any other failing file names the
// target as `naytettava` shows it.
void kopioiKansio(const QString& lahde, const QString& kohde, bool ilmanTietokantoja, const QString& moduuli,
                  const std::function<QString(const QString&)>& naytettava = {}) {
    // Declared outside the try because the copying loop below needs them after the listing has
    // succeeded.
    QString mista, minne;
    QStringList nimet;
    try {
        mista = ilmanLoppukauttaa(lahde);
        minne = ilmanLoppukauttaa(kohde);
        nimet = tavallisetTiedostot(mista);
    } catch (...) {
        // Nothing is copied when the listing fails. The report uses the paths as the caller gave
        // them, since mista and minne may still be empty at this point.
        EuroBasYht2::se_Pulma(2004, moduuli, lahde + QStringLiteral("->") + kohde);
        return;
    }
    for (const QString& nimi : nimet) {
        if (ilmanTietokantoja) {
            // The lower-cased name serves the comparison only; the paths below keep the real
            // letter case. The endings are tested without a dot, so "DATA.QFX" is left out and so
            // is a file called "vanhaqfx".
            const QString pieni = nimi.toLower();
            if (pieni.endsWith(QLatin1String("qfx")) || pieni.endsWith(QLatin1String("qf_")) ||
                pieni.endsWith(QLatin1String("ldb")) || pieni.endsWith(QLatin1String("qbx")))
                continue;
        }
        const QString tiedosto = foundation::joinPath(mista, nimi);
        const QString kopio = foundation::joinPath(minne, nimi);
        if (!naytettava) {
            // Catches and reports its own failure, so the loop goes on to the next file without a
            // try here.
            EuroBasYht2::se_KopioiTiedosto(tiedosto, kopio);
            continue;
        }
        try {
            // Called directly and not through se_KopioiTiedosto, which would swallow a full disk
            // before it could be told apart from other failures.
            foundation::kopioiTiedosto(tiedosto, kopio, true);
        } catch (const korvio::RuntimeError& e) {
            // The rethrow leaves the whole function, as the catch below does not take what its
            // sibling throws. Files copied before it stay in the target folder.
            if (e.number == korvio::err::DiskFull) throw;
            // Same number and routine name as in se_KopioiTiedosto, so a failed file is reported
            // alike on both routes; only the target's shown name differs.
            EuroBasYht2::se_Pulma(2003, QStringLiteral("euro:se_KopioiTiedosto"),
                                  tiedosto + QStringLiteral("->") + naytettava(kopio));
        } catch (...) {
            EuroBasYht2::se_Pulma(2003, QStringLiteral("euro:se_KopioiTiedosto"),
                                  tiedosto + QStringLiteral("->") + naytettava(kopio));
        }
    }
}

// Adds the slash only when it is missing, so "/data" and "/data/" both give "/data/". An empty
// name gives "/".
QString kansioKauttaviivalla(const QString& kansio) {
    return kansio.endsWith(QLatin1Char('/')) ? kansio : kansio + QLatin1Char('/');
}

// Drive c: the folder the workstation drive letters start from.
QString asemaC() {
    return EuroBasYht2::fe_LevyasemanKansio(QStringLiteral("c"));
}

} // namespace

namespace EuroBasYht2 {

void se_KopioiTiedosto(const QString& lahde, const QString& kohde) {
    try {
        foundation::kopioiTiedosto(lahde, kohde, true);
    } catch (...) {
        se_Pulma(2003, QStringLiteral("euro:se_KopioiTiedosto"), lahde + QStringLiteral("->") + kohde);
    }
}

void se_KopioiHakemisto(const QString& lahdekansio, const QString& kohdekansio) {
    kopioiKansio(lahdekansio, kohdekansio, false, QStringLiteral("euro:se_KopioiHakemisto"));
}

void kopioiHakemistoTaysiLevyNostaen(const QString& lahdekansio, const QString& kohdekansio,
                                     const std::function<QString(const QString&)>& naytettava) {
    // Only a full disk met while copying reaches the caller as an exception. A failed listing is
    // reported under se_KopioiHakemisto's name and the call then returns normally with nothing
    // copied.
    kopioiKansio(lahdekansio, kohdekansio, false, QStringLiteral("euro:se_KopioiHakemisto"), naytettava);
}

void se_KopioiHakemistoQfx(const QString& lahdekansio, const QString& kohdekansio) {
    kopioiKansio(lahdekansio, kohdekansio, true, QStringLiteral("euro:se_KopioiHakemistoQfx"));
}

QString fe_dirKaikkiAttribuutit(const QString& peite) {
    try {
        // With files a, b and c matching, the call with a pattern returns a and keeps b and c; the
        // next two empty calls return b and c, and a third returns "". These calls never touch
        // rt::Dir, so its own listing is free for others.
        if (peite.isEmpty()) return g_kansiolistaus.isEmpty() ? QString() : g_kansiolistaus.takeFirst();
        // Cleared before the new listing starts, so a pattern that fails or matches nothing leaves
        // no names of an earlier one behind.
        g_kansiolistaus.clear();
        const QString ensimmainen = rt::Dir(rt::fixPath(peite), rt::vbDirectory | rt::vbArchive);
        if (ensimmainen.isEmpty() || ensimmainen == QLatin1String(".") || ensimmainen == QLatin1String(".."))
            return ensimmainen;
        // Read to the end at once, because rt::Dir's listing could be replaced by another before
        // the caller asks for the next name.
        for (QString nimi = rt::Dir(); !nimi.isEmpty(); nimi = rt::Dir())
            if (nimi != QLatin1String(".") && nimi != QLatin1String("..")) g_kansiolistaus << nimi;
        return ensimmainen;
    } catch (...) {
        se_Pulma(2026, QStringLiteral("euro:fe_dirKaikkiAttribuutit"), QStringLiteral("peite:") + peite);
        return {};
    }
}

void se_ValitseHakemisto(forms::CommonDialog& dialogi, forms::TextBox& laatikko, const QString& alkukansio,
                         const QString& otsikko, QString& kuvaus, QString& tarkenne) {
    (void)dialogi; // the desktop's own folder dialog stands in for the file dialog's trick
    try {
        // Both outputs are set before the dialog opens, so the caller gets them even when the
        // choice is cancelled.
        kuvaus = QStringLiteral("Kaikki tiedostot");
        tarkenne = QStringLiteral("*");
        // Without a starting folder the dialog opens from what the text box already holds.
        const QString alku = alkukansio.isEmpty() ? laatikko.Text() : alkukansio;
        const QString valittu = forms::BrowseForFolder(otsikko, rt::fixPath(alku));
        if (!valittu.isEmpty()) laatikko.setText(kansioKauttaviivalla(valittu));
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(9569, QStringLiteral("EuroBasYht2"), QStringLiteral("se_ValitseHakemisto"));
    }
}

// Counts lines, not occurrences: for "ab" the lines "abab", "x" and "ab" give 2. An empty text is
// contained in every line, so it gives the line count.
int fe_TekstiEsiintyyTiedostossaKertaa(const QString& teksti, const QString& polku) {
    int kertaa = 0;
    for (const QString& rivi : rt::readLines(rt::fixPath(polku)))
        if (rivi.contains(teksti, Qt::CaseSensitive)) ++kertaa;
    return kertaa;
}

int fe_RivejaTiedostossa(const QString& polku) {
    return int(rt::readLines(rt::fixPath(polku)).size());
}

void se_LisaaRiviTiedostoon(const QString& polku, const QString& teksti) {
    try {
        const QString p = rt::fixPath(polku);
        // A last line without its line end is ended first, so the text is a line of its own.
        QStringList rivit{teksti};
        QFile f(rt::findPath(p));
        // The size test comes first, so that the seek has a last byte to go to. A missing file has
        // size 0 and goes straight to the append with the text alone.
        if (f.size() > 0 && f.open(QIODevice::ReadOnly) && f.seek(f.size() - 1)) {
            const QByteArray viimeinen = f.read(1);
            // A file holding "a", a line end and "b", given "c", gets an empty line and "c"
            // appended: the empty one merely ends "b", and "c" becomes the third line.
            if (viimeinen != "\n" && viimeinen != "\r") rivit.prepend(QString());
        }
        // Closed before the append, which opens the same file by itself. Closing is harmless when
        // the file was never opened.
        f.close();
        rt::appendLines(p, rivit);
    } catch (...) {
    }
}

bool fe_VoikoTiedostonAvata(const QString& polku) {
    if (polku.isEmpty()) return false;
    const QString p = rt::findPath(rt::fixPath(polku));
    // Rules out folders and missing paths before the opening is tried.
    if (!QFileInfo(p).isFile()) return false;
    QFile f(p);
    // A real opening is the test, so a file that exists but may not be read gives false. The file
    // closes itself when f goes out of scope.
    return f.open(QIODevice::ReadOnly);
}

QString lomalk08polku() {
    return suojattu(
        9053, QStringLiteral("EuroBasYht2"), QStringLiteral("lomalk08polku"),
        [] {
            // The file name is joined on without a separator, so gFirmanPolku has to end with a
            // slash already; it is also returned as it stands.
            if (fe_OnkoTiedosto(Globaalit::gFirmanPolku + QStringLiteral("lomalk08.oma")))
                return Globaalit::gFirmanPolku;
            return kansioKauttaviivalla(fe_apppath());
        },
        QString());
}

QString fe_Verkkolomakesovitus(QString& tiedosto) {
    try {
        // A name equal to its own bare file name has no folder part. Once the company folder is in
        // front that no longer holds, so a second call with the result leaves it alone.
        if (fe_PaljasTiedosto(tiedosto) == tiedosto) tiedosto = Globaalit::gFirmanPolku + tiedosto;
        return tiedosto;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(9307, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_Verkkolomakesovitus"));
        return {};
    }
}

QString fe_Korviohakemisto(int luo) {
    try {
        const QString kansio = asemaC() + QStringLiteral("/korvio");
        // An existing folder is returned whatever luo says. The result has no trailing slash,
        // unlike that of fe_YrityksenYhteishakemisto.
        if (fe_OnkoHakemisto(kansio)) return kansio;
        if (luo == 0) return {};
        rt::MkDir(kansio);
        return kansio;
    } catch (const korvio::RuntimeError& e) {
        forms::MsgBox(QStringLiteral("Virhe:") + QString::number(e.number) + QLatin1Char(' ') + e.description,
                      forms::vbExclamation, QStringLiteral("fe_Korviohakemisto"));
        return {};
    }
}

QString fe_YrityksenYhteishakemisto() {
    QString tunnus;
    if (Globaalit::gTuotekoodi == QLatin1String("XB"))
        tunnus = fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("perus.oma"), QString(), QStringLiteral("txtTieto(3)"));
    else if (Globaalit::gTuotekoodi == QLatin1String("XD"))
        tunnus = fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("pmaksaja.oma"), QString(), QStringLiteral("LY-TUNNUS"));
    else
        return {};
    // Only the digits of the ID name the folder, so "1234567-8" and "12345678" lead to the same
    // "korvioyh/12345678".
    const QString kansio = asemaC() + QStringLiteral("/korvioyh/") + fe_PelkinNumeroin(tunnus);
    if (!fe_VoikoHakemistoonSiirtya(kansio)) se_LuoKokoPolku(kansio);
    return kansio + QLatin1Char('/');
}

bool OnkoVirheitaKaynnistyksessa() {
    return suojattu(
        3661, QStringLiteral("EuroBasYht2"), QStringLiteral("OnkoVirheitaKaynnistyksessa"),
        [] {
            // The data root as ainehake.oma beside the program names it (a network path never
            // becomes the data root here: it is no folder of this file system), else as found.
            const QString ohjelma = Globaalit::gOhjelmanKansio.isEmpty()
                                        ? QCoreApplication::applicationDirPath()
                                        : Globaalit::gOhjelmanKansio;
            // Trimmed so that a blank before the path cannot hide its leading slashes from the
            // test below. An empty or blank first line falls back to fe_apppath.
            QString juuri = fe_LueEnsimmainenRivi(foundation::joinPath(ohjelma, QStringLiteral("ainehake.oma"))).trimmed();
            if (juuri.isEmpty()) juuri = fe_apppath();
            // Two leading slashes or two backslashes mark a network path; a plain absolute path
            // such as "/home/x" begins with one and passes.
            if (!juuri.startsWith(QLatin1String("//")) && !juuri.startsWith(QLatin1String("\\\\"))) return false;
            forms::MsgBox(QStringLiteral("En voi käynnistää ohjelmaa, koska sen polku alkaa merkillä / tai \\. "
                                         "Muuta käynnistyskuvakkeen ominaisuuksista ohjelman polku alkamaan "
                                         "sillä kirjaimella, joksi verkkosijainti on mäpätty."));
            return true;
        },
        false);
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

QString fe_AvaaTiedosto(forms::CommonDialog& dialogi, const QString& oletuspolku, const QString& otsikko,
                        const QString& kuvaus, const QString& tarkenne) {
    try {
        // Each branch clears the field it does not use, so a dialog object used before does not
        // bring its old folder or file name along.
        if (!oletuspolku.startsWith(QLatin1Char('*'))) {
            dialogi.InitDir = rt::fixPath(oletuspolku);
            dialogi.FileName.clear();
        } else {
            dialogi.InitDir.clear();
            dialogi.FileName = rt::fixPath(fe_PaljasHakemisto(oletuspolku.mid(1)));
        }
        dialogi.DialogTitle = otsikko;
        if (!tarkenne.contains(QLatin1Char('|'))) {
            // The description "Tekstit" with the extension "txt" gives "Tekstit (*.txt)|*.txt||".
            dialogi.Filter = kuvaus + QStringLiteral(" (*.") + tarkenne + QStringLiteral(")|*.") + tarkenne +
                             QStringLiteral("||");
        } else {
            dialogi.Filter = tarkenne;
            dialogi.FilterIndex = 1;
        }
        dialogi.Flags = 4100; // the file must exist, no read-only box
        // Makes Cancel arrive as an exception from ShowOpen. The inner catch turns just that one
        // into an empty result and passes other errors to the outer catch, which reports them.
        dialogi.CancelError = true;
        try {
            dialogi.ShowOpen();
        } catch (const korvio::RuntimeError& e) {
            if (e.number != korvio::err::DialogCancelled) throw;
            // Needed because a default path beginning with "*" has put a folder in FileName, which
            // would otherwise be returned as if it had been chosen.
            dialogi.FileName.clear();
        }
        return dialogi.FileName;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(9099, QStringLiteral("EuroBasYhteinen"), QStringLiteral("fe_AvaaTiedosto"));
        return {};
    }
}

void se_PoistaKirjoitussuojaus() {
    try {
        forms::setMousePointer(forms::vbHourglass);
        const QDir juuri(rt::findPath(EuroBasYht2::fe_apppath()));
        // The root comes first, then its direct subfolders; deeper levels are not visited.
        QStringList kansiot{juuri.absolutePath()};
        for (const QString& k : juuri.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            kansiot << juuri.absoluteFilePath(k);
        for (const QString& kansio : std::as_const(kansiot)) {
            const QDir d(kansio);
            for (const QString& nimi : d.entryList(QDir::Files)) {
                QFile f(d.absoluteFilePath(nimi));
                // Permissions are written only for files lacking the owner's write bit, and the
                // bit is added to those already set. The first file that refuses raises an error
                // and ends the whole run, while files changed before it stay writable.
                if (!(f.permissions() & QFileDevice::WriteOwner) &&
                    !f.setPermissions(f.permissions() | QFileDevice::WriteOwner))
                    korvio::raise(75, f.fileName());
            }
        }
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7229, QStringLiteral("EuroBasYhteinen"), QStringLiteral("se_PoistaKirjoitussuojaus"));
    }
}

QString fe_WindowsHakemisto() {
    QString kansio = os::Environ(QStringLiteral("windir"));
    // Each fallback applies while the result is still empty, so a variable set to nothing counts
    // the same as one that is not set.
    if (kansio.isEmpty()) kansio = os::Environ(QStringLiteral("winbootdir"));
    if (kansio.isEmpty()) kansio = asemaC();
    return kansioKauttaviivalla(rt::fixPath(kansio));
}

} // namespace EuroBasYhteinen
