/*
 * Lets the user pick a table from a list and opens it as the register. OK and a double-click in
 * the list share avaaValittu() and differ only in the error code and routine name they pass. The
 * outcome travels through shared variables: a choice stores the table name in gKortistoTaulu,
 * while Peruuta sets gPeruttu and clears gdbKortisto.
 */
#include "registers/frmAvaaTaulu.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoTiedosto.h"
#include "shell/frmPerustiedot.h"

#include <QDir>

namespace {
const QString kAvaaTauluModuuli = QStringLiteral("frmAvaaTaulu");
}

frmAvaaTaulu::frmAvaaTaulu() : Form(QStringLiteral("frmAvaaTaulu")) {
    setCaption(QStringLiteral("Avaa kortisto"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 5355, 3765);
    Label1.setCaption(QStringLiteral("Valitse avattava taulukko"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);

    cmdOK.Click = [this] { avaaValittu(78, QStringLiteral("cmdOK_Click")); };
    lstTaulut.DblClick = [this] { avaaValittu(80, QStringLiteral("lstTaulut_DblClick")); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(79, kAvaaTauluModuuli, QStringLiteral("cmdPeruuta_Click"), [this] {
            Perusasetukset::gPeruttu = true;
            KoGlobaalit::gdbKortisto.clear();
            Hide();
        });
    };
}

void frmAvaaTaulu::avaaValittu(int koodi, const QString& rutiini) {
    EuroBasYht2::suojattu(koodi, kAvaaTauluModuuli, rutiini, [this] {
        // Nothing chosen: the dialog stays, as OK means "open this table".
        if (lstTaulut.ListIndex() < 0) return;
        Perusasetukset::gPeruttu = false;
        forms::setMousePointer(forms::vbHourglass);
        // Must come before OtaKortistoKayttoon(), which is not given the table name as an
        // argument.
        KoGlobaalit::gKortistoTaulu = lstTaulut.Text();
        Hide();
        // This moves the working directory of the whole process, so relative paths resolve against
        // the company folder from here on.
        if (!gFirmanPolku.isEmpty()) QDir::setCurrent(gFirmanPolku);
        KoTiedosto::OtaKortistoKayttoon(false);
        forms::setMousePointer(forms::vbDefault);
    });
    // Repeated outside the guarded block so that the hourglass does not stay on when suojattu
    // returns after an error inside it.
    forms::setMousePointer(forms::vbDefault);
}
