/*
 * Tells the user about errors, asks about row deletes, opens pages and files, and writes the debug
 * trace. The debug switch gVianetsinta governs se_DebugViesti and the trace routines, which share
 * one file number and must be called in the order open, write, close. Pages, addresses and calls
 * go through fe_AvaaTiedostoTaiOsoite, whose result above 32 means success. The message window is
 * a single shared form that is shown and hidden as needed.
 */
#include "family/reports/helpers/Virheruudut.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

namespace EuroBasYht2 {

QString gVianetsinta;

namespace {

// 0 means that no trace file is open.
rt::FileNum g_debugTiedosto = 0;

// The constant exists for its initializer, which registers the reset at program start; the comma
// expression then yields true. The reset turns the switch off and closes a trace file left open,
// testing for 0 first so that no unopened number is closed.
const bool g_vianetsinnanNollaus = (Globaalit::addSharedStateReset([] {
                                        gVianetsinta.clear();
                                        if (g_debugTiedosto) rt::Close(g_debugTiedosto);
                                        g_debugTiedosto = 0;
                                    }),
                                    true);

// Exactly "-1" counts as on; any other text, "1" included, means off.
bool vianetsintaPaalla() {
    return gVianetsinta == QLatin1String("-1");
}

// The file path can be asked only when an application object exists, hence the fixed name without
// one. completeBaseName drops just the last suffix.
QString tukiohjelmanNimi() {
    if (!QCoreApplication::instance()) return QStringLiteral("korvio-tilaus");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// Trailing slashes are cut so that the caller can add exactly one before the page name.
QString tukisivusto() {
    QString s = gTukisivusto;
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

} // namespace

void se_NaytaPulma(int koodi, const QString& moduuli, const QString& rutiini) {
    // Resets the pointer first, so that a busy pointer set by the failed routine does not stay on
    // while the box is open.
    forms::setMousePointer(forms::vbDefault);
    const auto [numero, teksti] = fe_NykyinenVirhe();
    forms::MsgBox(fe_Virheraportti(numero, teksti, koodi, moduuli, rutiini), forms::vbExclamation,
                  QStringLiteral("Pulma"));
}

void se_AvaaTukisivu(int tapa) {
    // The project names by which the program's name tells the siblings apart.
    static const struct {
        const char* projekti;
        const char* sivu;
    } sisarukset[] = {{"laskutus", "tukixc.html"},
                      {"palkanlaskenta", "tukixd.html"},
                      {"ostoreskontra", "tukixe.html"},
                      {"isannointi", "tukixf.html"}};
    QString sivu = QStringLiteral("asiakas.htm");
    if (tapa != 1) {
        // The name is lowercased because the project names in the table are in lower case. The
        // loop does not stop at a match, so if a name held two of them the later entry would win.
        const QString nimi = tukiohjelmanNimi().toLower();
        for (const auto& s : sisarukset)
            if (nimi.contains(QLatin1String(s.projekti))) sivu = QLatin1String(s.sivu);
    }
    const QString osoite = tukisivusto() + QLatin1Char('/') + sivu;
    if (EuroBasYhteinen::fe_AvaaTiedostoTaiOsoite(osoite) <= 32)
        forms::MsgBox(QStringLiteral("Avaa selainohjelmaasi sivu ") + QLatin1Char('\n') + osoite);
}

void se_DebugViesti(const QString& teksti) {
    if (vianetsintaPaalla()) forms::MsgBox(teksti);
}

void se_DebugViestiAina(const QString& teksti) {
    forms::MsgBox(teksti, forms::vbExclamation, QStringLiteral("Debug-viesti"));
}

namespace {
// One question serves both callers, which turn the answer into opposite forms: true to keep the
// row, or the key code to delete it. Without an active window the title is empty.
int kysyPoisto() {
    forms::Form* aktiivinen = forms::ActiveForm();
    return forms::MsgBox(QStringLiteral("Poistetaanko rivi?"), forms::vbYesNo + forms::vbDefaultButton2,
                         aktiivinen ? aktiivinen->Name() : QString());
}
} // namespace

bool fe_KysyRivinPoisto() {
    return kysyPoisto() != forms::vbYes;
}

int fe_PoistonaappainTarkistettuna(int nappain) {
    if (nappain != forms::vbKeyDelete) return nappain;
    return kysyPoisto() == forms::vbYes ? forms::vbKeyDelete : 0;
}

void se_NaytaViestiIkkuna(const QString& teksti, const QString& otsikko) {
    if ((teksti + otsikko).isEmpty()) {
        se_PiilotaViestiIkkuna();
    } else {
        frmViesti& w = forms::instance<frmViesti>();
        w.setCaption(otsikko);
        w.lblTeksti.setCaption(teksti);
        w.Show();
    }
    // Show does not wait, so a caller that goes straight on with long work would leave the window
    // undrawn without this turn.
    forms::DoEvents();
}

// Works on an already loaded window alone, so hiding does nothing when no message has been shown.
// The window is hidden, not destroyed.
void se_PiilotaViestiIkkuna() {
    if (frmViesti* w = forms::loadedInstance<frmViesti>()) w->Hide();
}

void se_AvaaMuistiossa(const QString& polku) {
    EuroBasYhteinen::fe_KaynnistaOhjelma(QStringLiteral("NOTEPAD"), {polku});
}

void se_AvaaOsoite(const QString& osoite) {
    EuroBasYhteinen::fe_AvaaTiedostoTaiOsoite(osoite);
}

void se_AvaaDebugTiedosto() {
    if (!vianetsintaPaalla()) return;
    // Closes a trace still open, because its file number is about to be overwritten and could no
    // longer be closed.
    if (g_debugTiedosto) rt::Close(g_debugTiedosto);
    g_debugTiedosto = rt::FreeFile();
    rt::Open(foundation::joinPath(fe_apppath(), QStringLiteral("~debug.tmp")), rt::OpenMode::Output,
             g_debugTiedosto);
}

// Call this between opening and closing the trace, as the file number is 0 at other times. The
// switch should keep its value over that span, since each of the three routines tests it anew.
void se_KirjoitaDebugRivi(const QString& teksti) {
    if (!vianetsintaPaalla()) return;
    rt::Print(g_debugTiedosto, fe_DebugAjastin(0, QString()) + QStringLiteral(" / ") + teksti);
}

void se_SuljeDebugTiedosto() {
    if (!vianetsintaPaalla()) return;
    rt::Close(g_debugTiedosto);
    g_debugTiedosto = 0;
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

int fe_AvaaVerkkosivu(const QString& osoite) {
    return fe_AvaaTiedostoTaiOsoite(osoite);
}

// The second parameter is not used. Trimming comes first so that a number of blanks alone counts
// as empty; inner blanks are then dropped, turning "040 12 34" into "tel:0401234", while other
// characters stay.
int fe_Soita(const QString& numero, const QString& /*kenelle*/) {
    const QString n = numero.trimmed();
    if (n.isEmpty()) {
        forms::MsgBox(QStringLiteral("Sorry, no phone number defined"));
        return 0;
    }
    QString osoite = QStringLiteral("tel:");
    for (const QChar c : n)
        if (!c.isSpace()) osoite += c;
    return fe_AvaaTiedostoTaiOsoite(osoite);
}

// Takes the first two parts of the kernel version: "6.1.7601" becomes "6.1", which Val reads with
// its point and CStr writes as "6,1". A missing second part counts as 0. Because the text passes
// through a number, "10.0" comes out as "10".
QString fe_WindowsVersio() {
    const QStringList osat = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    const QString paa = QString::number(osat.value(0).toInt());
    QString ali;
    for (const QChar c : osat.value(1))
        if (c.isDigit()) ali += c;
    if (ali.isEmpty()) ali = QStringLiteral("0");
    return rt::CStr(rt::Val(paa + QLatin1Char('.') + ali));
}

} // namespace EuroBasYhteinen

frmViesti::frmViesti() : Form(QStringLiteral("frmViesti")) {
    setCaption(QString());
    setBorderStyle(forms::vbFixedDialog);
    setStartUpPosition(2); // the middle of the screen
    Move(0, 0, 6000, 1900);
    // The label has a fixed width, so longer messages must wrap to stay readable.
    lblTeksti.setWordWrap(true);
}
