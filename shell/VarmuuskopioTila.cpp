// The question for room: a full disk on which an earlier backup takes the room the new one
// needs asks the user whether it may go.
#include "shell/Varmuuskopio.h"

#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "shell/VarmuuskopioAjo.h"

#include <sys/stat.h>

namespace EuroBasYht2::varmuusajo {

// The disk is full and the earlier backup still takes its room: as the backup in pieces does,
// the user is asked whether it may go (Enter keeps it). True when it went; the run then goes
// on, and until it ends the folder holds no backup.
bool teeTilaa() {
    Paikka* p = g_ajo.paikka;
    if (!p || !g_ajo.aiempi || g_ajo.aiempiPoistettu) return false;
    const QString nl = QStringLiteral("\n");
    const int osoitin = forms::MousePointer();
    forms::setMousePointer(forms::vbDefault);
    const int vastaus = forms::MsgBox(
        QStringLiteral("Levylle ei mahdu uusi varmuuskopio vanhan varmuuskopion rinnalle: levy on täynnä.") +
            nl + QStringLiteral("Vanha varmuuskopio %1 on ennallaan.").arg(g_ajo.kohde) + nl + nl +
            QStringLiteral("Poistetaanko vanha varmuuskopio, jotta uusi mahtuu sen tilalle? Kunnes uusi "
                           "varmuuskopio on valmis, levyllä ei silloin ole varmuuskopiota.") +
            nl + QStringLiteral("(Ei: vanha varmuuskopio säilyy, eikä uutta varmuuskopiota tehdä.)"),
        forms::vbYesNo + forms::vbDefaultButton2 + forms::vbQuestion,
        QStringLiteral("VANHA VARMUUSKOPIO VIE TILAN"));
    forms::setMousePointer(osoitin);
    if (vastaus != forms::vbYes) return false;
    // Only the very folder found under the name goes.
    const QByteArray n = nimi8(p->nimi);
    struct stat st {};
    if (::fstatat(p->ylempi.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != p->laite ||
        st.st_ino != p->solmu)
        keskeyta(korvio::err::PathFileAccessError,
                 QStringLiteral("Varmuuskopiota ei tehty: kansio %1 vaihtui kesken varmuuskopioinnin. Tee "
                                "varmuuskopio uudelleen.")
                     .arg(g_ajo.kohde),
                 false);
    g_ajo.aiempiPoistettu = true;
    g_ajo.aiempi = false;
    p->aiempi = false;
    rt::removeTree(p->ylempi.fd(), n);
    return true;
}

} // namespace EuroBasYht2::varmuusajo
