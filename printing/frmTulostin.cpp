// The printing dialogs.
#include "printing/frmTulostin.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Tulostuspalvelut.h"
#include "shell/frmPerustiedot.h"

#include <QFileInfo>

namespace {

// Shared frame of the dialogs here: each constructor calls it first, then fills in its own
// controls.
void kiintea(forms::Form& f, const QString& otsikko, int leveys, int korkeus) {
    f.setCaption(otsikko);
    f.setBorderStyle(forms::vbFixedDialog);
    f.setMinButton(false);
    f.setMaxButton(false);
    f.setStartUpPosition(1);
    f.Move(0, 0, leveys, korkeus);
}

// Makes Enter press OK and Esc press Peruuta. The Click handlers are left to the caller, because
// what OK stores differs from dialog to dialog.
void okJaPeruuta(forms::CommandButton& ok, forms::CommandButton& peruuta) {
    ok.setCaption(QStringLiteral("&OK"));
    ok.setDefault(true);
    peruuta.setCaption(QStringLiteral("&Peruuta"));
    peruuta.setCancel(true);
}

// Built on each call, so the path follows the current value of gFirmanPolku. The name is appended
// directly, so the folder must already end with a separator.
QString tulostinTiedosto() {
    return gFirmanPolku + QStringLiteral("tulostin.oma");
}

} // namespace

// ---- frmTulostin ------------------------------------------------------------------------

frmTulostin::frmTulostin() : Form(QStringLiteral("frmTulostin")) {
    kiintea(*this, QStringLiteral("Valitse tulostin"), 6960, 3360);
    lblOhje.setCaption(QStringLiteral("Valitse tulostin. Valinta ei vaihda järjestelmän oletuskirjoitinta:"));
    lst.setStyle(2);
    lblKpl.setCaption(QStringLiteral("Tulosteita kpl"));
    // The warning wraps inside the button as it did on the classic face.
    cmdOminaisuudet.setCaption(QStringLiteral("Ominaisuudet...\n(HUOM! Tämän painikkeen painaminen ja "
                                              "ominaisuuksien asettaminen\nsaattaa vaihtaa järjestelmän "
                                              "oletuskirjoittimen)"));
    cmdOK.setCaption(QStringLiteral("&Tulosta!"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] { tulosta(); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5502, QStringLiteral("frmTulostin"), QStringLiteral("cmdPeruuta_Click"),
                              [this] {
                                  // The flag is set before Unload, so the result is in place by
                                  // the time the form is gone. tulosta() sets the same flag to
                                  // false for the other outcome.
                                  Perusasetukset::gPeruttu = true;
                                  Unload();
                              });
    };
    cmdOminaisuudet.Click = [this] { ominaisuudet(); };
}

// The order matters: the copy list is filled, the saved state is read over it, and the default
// count fills in if the box is still empty. The printer list comes last, so it shows the printers
// installed now and its selection comes from the current printer.
void frmTulostin::Form_Load() {
    EuroBasYht2::suojattu(5503, QStringLiteral("frmTulostin"), QStringLiteral("Form_Load"), [this] {
        // Cleared first, so that loading the form again does not add the numbers 1 to 100 a second
        // time.
        txtKpl.Clear();
        for (int i = 1; i <= 100; ++i)
            txtKpl.AddItem(QString::number(i));
        // For these two product codes the count is hidden, not removed. With XD tulosta() still
        // reads the hidden box; with XF it leaves the copy count alone.
        if (gTuotekoodi == QLatin1String("XD") || gTuotekoodi == QLatin1String("XF")) {
            lblKpl.setVisible(false);
            txtKpl.setVisible(false);
        }
        if (EuroBasYht2::fe_OnkoTiedosto(tulostinTiedosto()))
            EuroBasYht2::se_LueFormi(tulostinTiedosto(), *this);
        // Runs after the saved state is read, so a stored count wins over the default of 1.
        if (txtKpl.Text().isEmpty()) txtKpl.setText(QStringLiteral("1"));
        lst.Clear();
        for (const print::PrinterInfo& info : print::Printers())
            lst.AddItem(info.DeviceName);
        // From here on a printer that does not answer leaves the list as it is.
        try {
            // The dialog opens on the default printer, whichever printer an earlier print had made
            // current. This must come before valitseNykyinen(), which looks up the name of the
            // current printer.
            print::UseDefaultPrinter();
            valitseNykyinen();
        } catch (...) {
        }
        // Outside the inner try, so a pointer left as an hourglass is put back even if the printer
        // did not answer.
        forms::setMousePointer(forms::vbDefault);
    });
}

// Selects the list row whose text equals the current printer's device name. The comparison is
// exact and the first match wins; without a match the selection stays as it was.
void frmTulostin::valitseNykyinen() {
    const QString nykyinen = print::printer().DeviceName();
    for (int i = 0; i < lst.ListCount(); ++i)
        if (lst.List(i) == nykyinen) {
            lst.setListIndex(i);
            return;
        }
}

// Stores the dialog's state, marks the print as not cancelled and moves the choices to the
// printer. The form is unloaded last, because the list and the count box are read up to then.
void frmTulostin::tulosta() {
    EuroBasYht2::suojattu(5501, QStringLiteral("frmTulostin"), QStringLiteral("cmdOK_Click"), [this] {
        EuroBasYht2::se_TallennaFormi(tulostinTiedosto(), *this);
        Perusasetukset::gPeruttu = false;
        // The printer is switched before the copies are set, so that the count goes to the chosen
        // printer. An empty list text keeps the current one.
        if (!lst.Text().isEmpty()) print::SetPrinter(lst.Text());
        if (gTuotekoodi != QLatin1String("XF")) {
            print::Printer& p = print::printer();
            try {
                // Val reads the leading number and gives 0 for text without one, and the int cast
                // drops decimals: "3 kpl" gives 3 and "2.7" gives 2. If the printer rejects the
                // count with a runtime error, the print falls back to one copy.
                p.setCopies(int(rt::Val(txtKpl.Text())));
            } catch (const korvio::RuntimeError&) {
                p.setCopies(1);
            }
        }
        Unload();
    });
}

// Opens the platform's printer dialog for the chosen printer, seeded with that printer's name,
// copies and orientation. The error number is the same as in Form_Load, so the handler name passed
// with it tells the two apart.
void frmTulostin::ominaisuudet() {
    EuroBasYht2::suojattu(5503, QStringLiteral("frmTulostin"), QStringLiteral("cmdOminaisuudet_Click"),
                          [this] {
                              if (!lst.Text().isEmpty()) print::SetPrinter(lst.Text());
                              print::Printer& p = print::printer();
                              dlgTulostin.PrinterName = p.DeviceName();
                              dlgTulostin.Copies = p.Copies();
                              dlgTulostin.Orientation = p.Orientation();
                              // With CancelError off, Cancel simply returns from ShowPrinter, so
                              // the two lines after it run for OK and Cancel alike.
                              dlgTulostin.CancelError = false;
                              dlgTulostin.ShowPrinter();
                              // The dialog may have changed the system's default printer, as the
                              // button text warns. The default is therefore taken again and the
                              // list moved to it, which replaces the row the user had selected
                              // before.
                              print::UseDefaultPrinter();
                              valitseNykyinen();
                          });
}

// ---- frmTulostimenKysyminen ---------------------------------------------------------------

frmTulostimenKysyminen::frmTulostimenKysyminen() : Form(QStringLiteral("frmTulostimenKysyminen")) {
    kiintea(*this, QStringLiteral("Tulostimen kysyminen"), 7320, 1890);
    chkKysyTulostin.setCaption(
        QStringLiteral("kysy jokaisen paperitulosteen yhteydessä, mille kirjoittimelle tulostetaan"));
    // The question is on by default. Form_Load runs after the constructor, so a stored state file
    // can still turn it off.
    chkKysyTulostin.setValue(1);
    okJaPeruuta(cmdOK, cmdPeruuta);
    cmdOK.Click = [this] {
        // Form_Load reads this same file back, so both must use kysytuloTiedosto(). Peruuta
        // unloads without writing, which leaves the stored answer as it was.
        EuroBasYht2::se_TallennaFormi(tulostus::kysytuloTiedosto(), *this);
        Unload();
    };
    cmdPeruuta.Click = [this] { Unload(); };
}

void frmTulostimenKysyminen::Form_Load() {
    if (EuroBasYht2::fe_OnkoTiedosto(tulostus::kysytuloTiedosto()))
        EuroBasYht2::se_LueFormi(tulostus::kysytuloTiedosto(), *this);
}

// ---- frmFontit ------------------------------------------------------------------------------

frmFontit::frmFontit() : Form(QStringLiteral("frmFontit")) {
    kiintea(*this, QStringLiteral("Fontin määrittäminen"), 8880, 6000);
    // Without the control box the title bar has no close button, so the user leaves through OK or
    // Peruuta.
    setControlBox(false);
    lblSelitys.setWordWrap(true);
    lblSelitys.setCaption(QStringLiteral(
        "Fonttien valinta vaikuttaa laskun, kuitin, omalomakkeen, maksumuistutuksen ja tiliotteen "
        "tulostukseen. Normaaliteksti-määrityksellä vaikutetaan koko lomakkeen fonttiin. Yksittäisen "
        "muuttujan tai tekstin fontti määritetään perään laitettavin hakasuluin, esim. @VIITENUMERO[1]"));
    lblNimiOts.setCaption(QStringLiteral("Fontin nimi"));
    lblKokoOts.setCaption(QStringLiteral("koko"));
    static const char* const kRivit[] = {"Otsikot", "Normaaliteksti", "@...[1]", "@...[2]",
                                         "@...[3]", "@...[4]",        "@...[5]", "@...[6]"};
    // The count of 8 must agree with kRivit and with the control array sizes in the header. The
    // caption numbers run behind the index: row 2 is "@...[1]" and row 7 is "@...[6]".
    for (int n = 0; n < 8; ++n) {
        // Rows are 450 apart: row 0 starts at 1380 and row 7 at 1380 + 3150 = 4530, ending at
        // 4875, which leaves room above the buttons at 5160. The label sits 45 lower, since its
        // height of 255 is centred in the row's 345.
        const int y = 1380 + n * 450;
        lblRivi[n].Move(240, y + 45, 1455, 255);
        lblRivi[n].setCaption(QString::fromUtf8(kRivit[n]));
        cmdValitse[n].Move(1740, y, 1155, 345);
        cmdValitse[n].setCaption(QStringLiteral("Valitse..."));
        // n is captured by value; a reference to the loop variable would be dangling when the
        // button is clicked.
        cmdValitse[n].Click = [this, n] { valitsefontti(n); };
        txtFontName[n].Move(3000, y, 2655, 345);
        txtFontSize[n].Move(5760, y, 735, 345);
        chkFontBold[n].Move(6600, y, 855, 345);
        chkFontBold[n].setCaption(QStringLiteral("Bold"));
        chkFontItalic[n].Move(7560, y, 975, 345);
        chkFontItalic[n].setCaption(QStringLiteral("Italic"));
    }
    okJaPeruuta(cmdOK, cmdPeruuta);
    cmdOK.Click = [this] {
        EuroBasYht2::se_TallennaFormi(tulostus::fontitTiedosto(), *this);
        Unload();
    };
    cmdPeruuta.Click = [this] { Unload(); };
}

// Without a stored file the rows stay as the constructor left them, with no font name or size set.
void frmFontit::Form_Load() {
    if (EuroBasYht2::fe_OnkoTiedosto(tulostus::fontitTiedosto()))
        EuroBasYht2::se_LueFormi(tulostus::fontitTiedosto(), *this);
}

// Works on a copy of the row's texts and check marks. The controls are written only when
// kysyFontti() returns true, so a cancelled or failed dialog leaves the row untouched. The
// settings reach the file first when OK is pressed.
void frmFontit::valitsefontti(int n) {
    tulostus::Fonttirivi rivi{txtFontName[n].Text(), txtFontSize[n].Text(), chkFontBold[n].Value() == 1,
                              chkFontItalic[n].Value() == 1};
    if (!tulostus::kysyFontti(dlgFontti, rivi, QStringLiteral("frmFontit"))) return;
    txtFontName[n].setText(rivi.nimi);
    txtFontSize[n].setText(rivi.koko);
    chkFontBold[n].setValue(rivi.lihava ? 1 : 0);
    chkFontItalic[n].setValue(rivi.kursiivi ? 1 : 0);
}

namespace tulostus {
bool kysyFontti(forms::CommonDialog& dialogi, Fonttirivi& rivi, const QString& ikkuna) {
    try {
        // An empty name or size is not passed on, so the dialog keeps the value it already holds.
        // One dlgFontti serves all eight rows, so an empty row can open with the font picked for
        // another row.
        if (!rivi.nimi.isEmpty()) dialogi.FontName = rivi.nimi;
        if (!rivi.koko.isEmpty()) dialogi.FontSize = float(rt::Val(rivi.koko));
        dialogi.FontBold = rivi.lihava;
        dialogi.FontItalic = rivi.kursiivi;
        // Makes Cancel arrive as a runtime error, so that it skips the assignment to rivi and ends
        // in the catch below.
        dialogi.CancelError = true;
        dialogi.ShowFont();
        // The line is replaced in one go after ShowFont has returned, so it does not end up half
        // changed.
        rivi = {dialogi.FontName, rt::CStr(QVariant(dialogi.FontSize)), dialogi.FontBold, dialogi.FontItalic};
        return true;
    } catch (const korvio::RuntimeError& e) {
        // Cancel is a normal way out and stays silent; other runtime errors are logged. Both
        // return false, so the caller can't tell them apart.
        if (e.number != korvio::err::DialogCancelled)
            EuroBasYht2::se_Pulma(4048, ikkuna, QStringLiteral("ValitseFontti"));
        return false;
    }
}
} // namespace tulostus

// ---- frmLogo ----------------------------------------------------------------------------------

namespace tulostus {
QString kuvaEiKelpaaViesti() {
    return QStringLiteral("Valittu kuva ei kelpaa.\n"
                          "*.wmf kuvan tulee olla 'Aldus placeable Format' muotoinen metafile\n"
                          "(standard tai enhanced eivät käy)\n"
                          "Microsoftilta on saatavissa osoitteesta\n"
                          "https://support.microsoft.com\n"
                          "konversio-ohjelma, jolla voidaan lukea ja tallentaa eri standard,\n"
                          "placeable ja enhanced -muotoisia metafile -tiedostoja.\n"
                          "Artikkelit\n"
                          "'Invalid Picture' Error When Setting Metafile (WMF) osoitteessa\n"
                          "https://support.microsoft.com\n"
                          "ja Reading and Writing Aldus Placeable Metafiles osoitteessa\n"
                          "https://support.microsoft.com\n"
                          "käsittelevät aihetta tarkemmin");
}
} // namespace tulostus

frmLogo::frmLogo() : Form(QStringLiteral("frmLogo")) {
    kiintea(*this, QStringLiteral("Logojen määrittely"), 9615, 5880);
    setControlBox(false);
    lblMuuttujaOts.setCaption(QStringLiteral("muuttuja:"));
    lblLeveysOts.setCaption(QStringLiteral("Leveys cm"));
    lblKorkeusOts.setCaption(QStringLiteral("Korkeus cm"));
    for (int i = 0; i < 4; ++i) {
        // Rows are 870 apart. The picture starts 60 above its row and is 795 high, which leaves 75
        // before the next one; the last ends at 3030 - 60 + 795 = 3765, above the note at 4020.
        const int y = 420 + i * 870;
        lblMuuttuja[i].Move(240, y + 45, 1095, 255);
        // The variable shown to the user counts from 1, while the keys in the file count from 0:
        // @LOGO1 belongs to LOGO0, LEVEYS0 and KORKEUS0.
        lblMuuttuja[i].setCaption(QStringLiteral("@LOGO") + QString::number(i + 1));
        txtLogo[i].Move(1380, y, 3375, 345);
        // The preview follows the text of the path box, so valitse() has only to set the text. i
        // is captured by value because the handler outlives the loop.
        txtLogo[i].Change = [this, i] {
            EuroBasYht2::suojattu(4052, QStringLiteral("frmLogo"), QStringLiteral("txtLogo_Change"),
                                  [this, i] { piirraEsikatselu(i); });
        };
        cmdValitse[i].Move(4860, y, 1095, 345);
        cmdValitse[i].setCaption(QStringLiteral("Valitse..."));
        cmdValitse[i].Click = [this, i] { valitse(i); };
        picLogo[i].Move(6060, y - 60, 915, 795);
        txtLeveys[i].Move(7080, y, 1095, 345);
        txtKorkeus[i].Move(8280, y, 1095, 345);
    }
    lblKoko.setWordWrap(true);
    lblKoko.setCaption(
        QStringLiteral("Kuva tulostuu normaalissa koossaan jos muuta ei ole määritetty. Määritä "
                       "vain leveys tai vain korkeus säilyttääksesi kuvan mittasuhteet."));
    lblKaytto.setCaption(
        QStringLiteral("Logo tulostuu laskulomakkeelle, kun käytät ylläolevia lomakesovitusmuuttujia"));
    pictLogo.setVisible(false);
    okJaPeruuta(cmdOK, cmdPeruuta);
    cmdOK.Click = [this] { tallenna(); };
    cmdPeruuta.Click = [this] { Unload(); };
}

void frmLogo::Form_Load() {
    EuroBasYht2::suojattu(4020, QStringLiteral("frmLogo"), QStringLiteral("Form_Load"), [this] {
        const QString polku = tulostus::logotTiedosto();
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(i);
            txtLogo[i].setText(EuroBasYht2::fe_LueIni(polku, QString(), QStringLiteral("LOGO") + n));
            txtLeveys[i].setText(EuroBasYht2::fe_LueIni(polku, QString(), QStringLiteral("LEVEYS") + n));
            txtKorkeus[i].setText(EuroBasYht2::fe_LueIni(polku, QString(), QStringLiteral("KORKEUS") + n));
        }
        // The previews are drawn explicitly after the boxes are filled, so they don't depend on a
        // text change being reported, for instance when the stored path equals what the box
        // already holds.
        for (int i = 0; i < 4; ++i)
            piirraEsikatselu(i);
    });
}

// Runs on text changes as well as on loading, so it has to cope with half-typed paths: the old
// picture is cleared first, and a path that is empty or not an existing file just leaves the
// preview blank.
void frmLogo::piirraEsikatselu(int i) {
    picLogo[i].Cls();
    const QString polku = txtLogo[i].Text();
    if (polku.isEmpty() || !QFileInfo(polku).isFile()) return;
    try {
        picLogo[i].setPicture(forms::LoadPicture(polku));
    } catch (const korvio::RuntimeError& e) {
        // The file can vanish or be locked between the isFile check and the load; that is treated
        // like a missing file, without a message.
        if (e.number == korvio::err::FileNotFound || e.number == korvio::err::PathFileAccessError ||
            e.number == korvio::err::PathNotFound)
            return;
        // Other errors go on to the guard around the caller, which logs them under 4052 for a text
        // change and 4020 for loading.
        if (e.number != korvio::err::InvalidPicture) throw;
        forms::MsgBox(tulostus::kuvaEiKelpaaViesti(), forms::vbInformation,
                      QStringLiteral("Kuvan muoto ei kelpaa"));
        // An unusable picture is dropped from the row, so OK will not store it. If this raises
        // Change, the nested call ends at the empty path check.
        txtLogo[i].setText(QString());
    }
}

void frmLogo::valitse(int i) {
    const QString nyt = txtLogo[i].Text();
    // Starts in the folder of the row's present file, or in the company folder when the row is
    // empty.
    dlgLogo.InitDir = nyt.isEmpty() ? gFirmanPolku : EuroBasYht2::fe_PolkuIlmanTiedostoa(nyt);
    dlgLogo.DialogTitle = QStringLiteral("Valitse logo ") + QString::number(i + 1);
    dlgLogo.Filter =
        QStringLiteral("Kaikki kuvatiedostot|*.bmp;*.ico;*.wmf;*.jpg;*.jpeg;*.jpe;*.jfif;*.gif;*.tif;*."
                       "tiff;*.png;*.ico");
    dlgLogo.Flags = forms::cdl::OFNFileMustExist;
    // dlgLogo is shared by the four rows, so a name left from an earlier pick must not pass for a
    // new choice.
    dlgLogo.FileName.clear();
    // Cancel is read from wasCancelled() after the call instead of being thrown, unlike in
    // kysyFontti().
    dlgLogo.CancelError = false;
    dlgLogo.ShowOpen();
    if (dlgLogo.wasCancelled() || dlgLogo.FileName.isEmpty()) return;
    // The path is kept as chosen: file names are case-sensitive here.
    txtLogo[i].setText(dlgLogo.FileName);
}

// Writes three keys for each of the four rows, twelve in all, with the sizes as typed. Empty boxes
// are written too, so that clearing a row also replaces its old values in the file. The key names
// must match those read in Form_Load.
void frmLogo::tallenna() {
    const QString polku = tulostus::logotTiedosto();
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i);
        EuroBasYht2::se_IniKirjoita(polku, QString(), QStringLiteral("LOGO") + n, txtLogo[i].Text());
        EuroBasYht2::se_IniKirjoita(polku, QString(), QStringLiteral("LEVEYS") + n, txtLeveys[i].Text());
        EuroBasYht2::se_IniKirjoita(polku, QString(), QStringLiteral("KORKEUS") + n, txtKorkeus[i].Text());
    }
    Unload();
}
