// The question for room: a full disk on which an earlier backup takes the room the new one needs
// asks the user whether it may go, as the backup in pieces does (Enter keeps it). The earlier
// backup under the backup's own name is offered first, then the other backups of the company
// that the run was given (the automatic backup's month and day folders).
#include "shell/Varmuuskopio.h"

#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "shell/VarmuuskopioAjo.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace EuroBasYht2::varmuusajo {

namespace {

// Asks whether the backup `vanha` may go to make room for the new one. No keeps everything as it
// is and ends the run: a choice of the user, told in a message box, no failure.
bool saakoPoistaa(const QString& vanha, bool omallaNimella) {
    const QString nl = QStringLiteral("\n");
    const int osoitin = forms::MousePointer();
    forms::setMousePointer(forms::vbDefault);
    const QString kysymys =
        omallaNimella ? QStringLiteral("Poistetaanko vanha varmuuskopio, jotta uusi mahtuu sen tilalle? Kunnes uusi "
                                       "varmuuskopio on valmis, levyllä ei silloin ole varmuuskopiota.")
                      : QStringLiteral("Poistetaanko vanha varmuuskopio, jotta uusi varmuuskopio %1 mahtuu levylle?")
                            .arg(g_ajo.kohde);
    const int vastaus = forms::MsgBox(
        QStringLiteral("Levylle ei mahdu uusi varmuuskopio vanhan varmuuskopion rinnalle: levy on täynnä.") + nl +
            QStringLiteral("Vanha varmuuskopio %1 on ennallaan.").arg(vanha) + nl + nl + kysymys + nl +
            QStringLiteral("(Ei: vanha varmuuskopio säilyy, eikä uutta varmuuskopiota tehdä.)"),
        forms::vbYesNo + forms::vbDefaultButton2 + forms::vbQuestion, QStringLiteral("VANHA VARMUUSKOPIO VIE TILAN"));
    forms::setMousePointer(osoitin);
    if (vastaus == forms::vbYes) return true;
    QString teksti = QStringLiteral("Vanha varmuuskopio %1 säilyi ennallaan. Uusi varmuuskopio %2 ei mahdu levylle "
                                    "sen rinnalle, joten uutta varmuuskopiota ei tehty.")
                         .arg(vanha, g_ajo.kohde);
    if (g_ajo.aiempiPoistettu || !g_ajo.poistetut.isEmpty()) teksti += QLatin1Char(' ') + aiempiPoistettu();
    throw Keskeytys{korvio::RuntimeError(korvio::err::DiskFull, teksti), false, {}, true};
}

// Removes the backup `nimi` of the folder `ylempiFd` that the user let go. It is first moved into
// the run's marked work folder, so that a kill or a failure partway through the removal never
// leaves part of it under its name, to be taken for a whole backup: what is left of it then goes
// with the work. Where it cannot be moved there (no work folder yet, another disk), it is removed
// where it is.
void poista(int ylempiFd, const QByteArray& nimi) {
    if (g_ajo.tyo && g_ajo.tyo->isMade()) {
        // A name of its own for each backup let go in this run.
        const QByteArray sivuun =
            ".poistuva" + QByteArray::number(g_ajo.poistetut.size() + int(g_ajo.aiempiPoistettu));
        if (::renameat(ylempiFd, nimi.constData(), g_ajo.tyo->fd(), sivuun.constData()) == 0) {
            rt::removeTree(g_ajo.tyo->fd(), sivuun);
            return;
        }
    }
    rt::removeTree(ylempiFd, nimi);
}

[[noreturn]] void vaihtui(const QString& kansio) {
    keskeyta(korvio::err::PathFileAccessError,
             QStringLiteral("Varmuuskopiota ei tehty: kansio %1 vaihtui kesken varmuuskopioinnin. Tee "
                            "varmuuskopio uudelleen.")
                 .arg(kansio),
             false);
}

// The next of the other backups the run was given that is still there, asked for; true when
// it went.
bool teeTilaaMuista() {
    while (!g_ajo.tilalle.isEmpty()) {
        const QString vanha = g_ajo.tilalle.takeFirst();
        const QFileInfo fi(vanha);
        const Kansio ylempi = avaaKohde(fi.path(), false);
        if (!ylempi.auki()) continue;
        const QByteArray n = nimi8(fi.fileName());
        struct stat ennen {};
        if (::fstatat(ylempi.fd(), n.constData(), &ennen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(ennen.st_mode))
            continue;
        if (!saakoPoistaa(vanha, false)) return false;
        // Only the very folder asked about goes.
        struct stat nyt {};
        if (::fstatat(ylempi.fd(), n.constData(), &nyt, AT_SYMLINK_NOFOLLOW) != 0 || nyt.st_dev != ennen.st_dev ||
            nyt.st_ino != ennen.st_ino)
            vaihtui(vanha);
        poista(ylempi.fd(), n);
        g_ajo.poistetut << vanha;
        return true;
    }
    return false;
}

} // namespace

bool teeTilaa() {
    Paikka* p = g_ajo.paikka;
    if (!p) return false;
    if (!g_ajo.aiempi || g_ajo.aiempiPoistettu) return teeTilaaMuista();
    if (!saakoPoistaa(g_ajo.kohde, true)) return false;
    // Only the very folder found under the name goes.
    const QByteArray n = nimi8(p->nimi);
    struct stat st {};
    if (::fstatat(p->ylempi.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != p->laite ||
        st.st_ino != p->solmu)
        vaihtui(g_ajo.kohde);
    poista(p->ylempi.fd(), n);
    g_ajo.aiempiPoistettu = true;
    g_ajo.aiempi = false;
    p->aiempi = false;
    return true;
}

} // namespace EuroBasYht2::varmuusajo
