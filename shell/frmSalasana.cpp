#include "shell/frmSalasana.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "shell/Salasanat.h"
#include "shell/frmSalaAsetus.h"
#include "shell/frmYritykset.h"

frmSalasana::frmSalasana() : Form(QStringLiteral("frmSalasana")) {
    setCaption(QStringLiteral("KORVIO TILAUSTENKÄSITTELY"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4230, 1755);
    lblSalasana.setCaption(QStringLiteral("Salasana"));
    txtSalasana.setPasswordChar(QStringLiteral("*"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
}

void frmSalasana::Form_Load() {
    txtSalasana.setText(QString());
}

void frmSalasana::cmdOK_Click() {
    // Hiding ends the modal prompt; the window stays loaded for the rest of the run.
    EuroBasYht2::suojattu(4006, QStringLiteral("frmSalasana"), QStringLiteral("cmndOK_Click"),
                          [this] { Hide(); });
}

namespace Aloitus {

QString kysySalasanaIkkunalla() {
    auto& f = forms::instance<frmSalasana>();
    f.txtSalasana.setText(QString());
    f.Show(forms::vbModal);
    // The copy shares the box's text; emptying the box leaves the caller's copy the only
    // holder, so wiping it wipes the typed password.
    QString kirjoitettu = f.txtSalasana.Text();
    f.txtSalasana.setText(QString());
    return kirjoitettu;
}

void asennaSalasanaikkunat() {
    salasanaKysely() = [] { return kysySalasanaIkkunalla(); };
    yritysluettelonIkkunat().salasanaAsetus = [] { frmSalaAsetus::avaa(); };
}

} // namespace Aloitus
