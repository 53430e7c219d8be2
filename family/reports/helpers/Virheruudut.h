// Small user-facing routines of the product family around errors and support: the plain
// problem box, the maker's support page and other web pages, dialling, the system version,
// debug messages and the trace file, row-delete questions, the message window, and opening
// files in the text editor or with the desktop.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

namespace EuroBasYht2 {

// The debug switch: "-1" turns the debug messages and the trace file on. Nothing in this
// program sets it.
extern QString gVianetsinta;

// The error being handled in a message box titled "Pulma": its text, "(virhe n)", an empty
// line and the location code, module and routine lines of the error report. Call it inside
// a catch block. Nothing is logged.
void se_NaytaPulma(int koodi, const QString& moduuli, const QString& rutiini);

// The maker's customer support page of the running program (tukixc.html .. tukixf.html for
// the siblings whose project name the program's name holds, else asiakas.htm; mode 1 always
// asiakas.htm) under the support site gTukisivusto. When the browser cannot be asked, the
// address is shown for the user to open.
void se_AvaaTukisivu(int tapa);

// Debug messages: shown only with the switch on, and always (titled "Debug-viesti").
void se_DebugViesti(const QString& teksti);
void se_DebugViestiAina(const QString& teksti);

// "Poistetaanko rivi?" (Yes/No, No preselected, titled by the active window's name): true
// unless the answer is Yes, i.e. true keeps the row.
bool fe_KysyRivinPoisto();
// Any key but Delete (46) unchanged without asking; Delete gives 46 after Yes, 0 after No.
int fe_PoistonaappainTarkistettuna(int nappain);

// Shows the message window with the caption and the label text, without waiting; with both
// empty hides it. The window system then gets a turn, so that the change shows at once.
void se_NaytaViestiIkkuna(const QString& teksti, const QString& otsikko);
void se_PiilotaViestiIkkuna();

// The file in the text editor; a file or web address with the desktop's handler.
void se_AvaaMuistiossa(const QString& polku);
void se_AvaaOsoite(const QString& osoite);

// The trace file "~debug.tmp" of the data root, written anew when opened, one line per entry
// (the time text, " / " and the entry). With the switch off the three do nothing.
void se_AvaaDebugTiedosto();
void se_KirjoitaDebugRivi(const QString& teksti);
void se_SuljeDebugTiedosto();

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

// Opens a web page; above 32 on success. Every address goes to the desktop's web handler.
int fe_AvaaVerkkosivu(const QString& osoite);
// Asks the desktop to call the trimmed number (a "tel:" address); "Sorry, no phone number
// defined" and 0 for an empty one. Above 32 when the call could be handed over.
int fe_Soita(const QString& numero, const QString& kenelle);
// The operating system's version as major "," minor in the Finnish number form ("6,1").
QString fe_WindowsVersio();

} // namespace EuroBasYhteinen

// The message window of se_NaytaViestiIkkuna.
class frmViesti : public forms::Form {
  public:
    frmViesti();
    forms::Label lblTeksti{this, "lblTeksti", {240, 240, 5400, 1200}};
};
