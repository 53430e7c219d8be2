/*
 * Prints mailing labels for the Reskontra rows that match a condition. The entry points in
 * KoRsTulosta and Reskontratarrat build an SQL condition with its parameters and pass both to
 * tulostaTarrat, which opens the rows, shows frmTarratulostus modally and sends the rows to matrix
 * or sheet output. The dialog answers through the shared flag Perusasetukset::gPeruttu and through
 * its controls, which have to be read after it hides and before it is unloaded. Exceptions travel
 * up to the entry points, which restore the mouse pointer and report them with se_Pulma.
 */
#include "family/payments/Reskontratarrat.h"

#include "family/payments/Reskontraluettelot.h"
#include "family/payments/frmReskontra.h"
#include "family/reports/output/Matriisitarrat.h"
#include "family/reports/register-lists/Tarrat.h"
#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/windows/Myyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tulostuspalvelut.h"
#include "shell/frmMDI.h"
#include "shell/frmPerustiedot.h"

#include <QDate>
#include <array>
#include <cmath>

frmTarratulostus::frmTarratulostus() : Form(QStringLiteral("frmTarratulostus")) {
    setCaption(QStringLiteral("Postitustarrat"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 7080, 3200);
    optArkit.setCaption(QStringLiteral("Tarra-arkeille"));
    optMatriisi.setCaption(QStringLiteral("Matriisikirjoittimelle"));
    lblPrinter.setCaption(QStringLiteral("Kirjoitin:"));
    cboPrinter.setStyle(forms::vbComboDropdownList);
    lblRinnan.setCaption(QStringLiteral("Rinnakkain:"));
    lblAlakkain.setCaption(QStringLiteral("Allekkain:"));
    lblLpt.setCaption(QStringLiteral("Kirjoitin tai tiedosto:"));
    lblRiveja.setCaption(QStringLiteral("Rivejä tarrassa:"));
    cmdTiedosto.setCaption(QStringLiteral("&Tiedostoon..."));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdTiedosto.Click = [this] { cmdTiedosto_Click(); };
    cmdOK.Click = [this] {
        // A refused target returns before the flag is cleared and the form hidden, so the dialog
        // stays open for another try and still counts as cancelled. Label sheets skip this check
        // because they don't use cboLpt.
        if (optMatriisi.Value() && !matriisinKohde()) return;
        Perusasetukset::gPeruttu = false;
        Hide();
    };
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Hide();
    };
}

void frmTarratulostus::Form_Load() {
    // Cancelled is the starting state and OK is what clears it, so a dialog that goes away by
    // another route is not taken as an order to print.
    Perusasetukset::gPeruttu = true;
    cboPrinter.Clear();
    cboLpt.Clear();
    for (const print::PrinterInfo& p : print::Printers()) {
        cboPrinter.AddItem(p.DeviceName);
        // matriisinKohde later compares the typed text with this list to tell a printer queue from
        // a file.
        cboLpt.AddItem(p.DeviceName);
    }
    // If the default printer is not in the list, the first entry is preselected; with an empty
    // list no index is set.
    int oletus = 0;
    for (int i = 0; i < cboPrinter.ListCount(); ++i)
        if (cboPrinter.List(i) == print::DefaultPrinterName()) oletus = i;
    if (cboPrinter.ListCount() > 0) cboPrinter.setListIndex(oletus);
    optArkit.setValue(true);
    // The starting values give 3 x 8 = 24 labels to a sheet.
    txtRinnan.setText(QStringLiteral("3"));
    txtAlakkain.setText(QStringLiteral("8"));
    txtRiveja.setText(QStringLiteral("6"));
}

bool frmTarratulostus::matriisinKohde() {
    const QString teksti = cboLpt.Text().trimmed();
    // A printer queue of the list is its name, not a file.
    for (int i = 0; i < cboLpt.ListCount(); ++i) {
        // The comparison is case-sensitive, so a queue name typed in another case goes on to the
        // path handling below.
        if (cboLpt.List(i) == teksti) {
            // The trimmed text is written back because tulostaTarrat reads the field as it stands,
            // without trimming.
            cboLpt.setText(teksti);
            return true;
        }
    }
    // A port or a file is a typed name like any other: "~" is the home folder, a bare name lies
    // in the company folder, a relative name with folders is refused; the labels' writer gets
    // the whole path.
    const std::optional<QString> polku = Dialogit::kirjoitettuPolku(cboLpt, Globaalit::gFirmanPolku);
    // No value means the name was refused and OK must not proceed. An empty path leaves the field
    // as typed and is accepted.
    if (!polku) return false;
    if (!polku->isEmpty()) cboLpt.setText(*polku);
    return true;
}

void frmTarratulostus::Form_QueryUnload(int&, int UnloadMode) {
    // Limited to the window's own close command: tulostaTarrat also unloads the form after OK, and
    // that must not turn into a cancel.
    if (UnloadMode == forms::vbFormControlMenu) Perusasetukset::gPeruttu = true;
}

void frmTarratulostus::cmdTiedosto_Click() {
    // This dialog object belongs to the main window and is shared, so its properties are set again
    // before each use.
    forms::CommonDialog& cd = forms::instance<frmMDI>().CommonDialog1;
    cd.InitDir = EuroBasYht2::fe_apppath();
    cd.FileName = QStringLiteral("tarrat.txt");
    cd.DefaultExt = QStringLiteral("txt");
    cd.DialogTitle = QStringLiteral("Matriisitarrat tiedostoon");
    cd.Filter = QStringLiteral("Tekstitiedostot (*.txt)|*.txt|Kaikki tiedostot|*.*");
    cd.FilterIndex = 1;
    cd.Flags = forms::cdl::OFNOverwritePrompt | forms::cdl::OFNHideReadOnly;
    cd.CancelError = true;
    try {
        cd.ShowSave();
    } catch (const korvio::RuntimeError& e) {
        // With CancelError set, cancelling arrives as an exception. It leaves cboLpt unchanged,
        // while other errors pass on.
        if (e.number == korvio::err::DialogCancelled) return;
        throw;
    }
    if (!cd.FileName.isEmpty()) cboLpt.setText(cd.FileName);
}

namespace {

// The label lines: the customer's name, additional name, street and town of Reskontra.
constexpr std::array<int, 5> kTarranRivit = {0, 30, 31, 32, 33};

int kokonaisluku(const QString& teksti) {
    // Rounds to the nearest whole number, halves away from zero: a parsed 2.5 becomes 3, where a
    // plain cast would give 2.
    return int(std::lround(EuroBasYht2::fe_yleisval(teksti)));
}

// Opens the selection; with no rows says "Ei tulostettavaa" and prints nothing, otherwise
// asks the output in frmTarratulostus and prints the labels there.
void tulostaTarrat(const QString& ehto, const QVariantList& parametrit) {
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    // The condition is joined into the SQL as text, so callers put values in parametrit, in the
    // order of the ? marks.
    db::Recordset rs = kanta.openSnapshotWith(QStringLiteral("SELECT * FROM Reskontra WHERE ") + ehto, parametrit);
    if (rs.RecordCount() == 0) {
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(QStringLiteral("Ei tulostettavaa"));
        rs.Close();
        kanta.Close();
        return;
    }
    frmTarratulostus& d = forms::instance<frmTarratulostus>();
    d.Show(forms::vbModal);
    // The flag alone is not enough: if the form was unloaded while showing, its choices can no
    // longer be read, so that counts as cancelled too.
    if (Perusasetukset::gPeruttu || !d.isLoaded()) {
        Perusasetukset::gPeruttu = true;
        if (d.isLoaded()) d.Unload();
        rs.Close();
        kanta.Close();
        return;
    }
    // All choices are copied to locals before Unload, since the form's controls are not to be
    // relied on after it.
    const bool matriisi = d.optMatriisi.Value();
    const QString lpt = d.cboLpt.Text();
    const int riveja = kokonaisluku(d.txtRiveja.Text());
    const QString tulostin = d.cboPrinter.Text();
    const int rinnan = kokonaisluku(d.txtRinnan.Text());
    const int alakkain = kokonaisluku(d.txtAlakkain.Text());
    d.Unload();
    if (matriisi) {
        EuroBasYhteinen::se_rsTarratMatriisille(rs, lpt, riveja, kTarranRivit);
    } else {
        // TarratPaperille gets no printer name, so the printer has to be selected before the call.
        EuroBasYhteinen::se_ValitseTulostin(tulostin);
        KoRsTulosta::TarratPaperille(rs, rinnan, alakkain, kTarranRivit);
        EuroBasYhteinen::se_ValitseTulostin(QString());
    }
    rs.Close();
    kanta.Close();
}

} // namespace

namespace KoRsTulosta {

void PostitustarratMaksumuistutuksenSaaneille(const QString& karhupaiva) {
    try {
        // Clears a cancel left by an earlier run. When no rows match, the dialog is never shown
        // and the flag stays false, so an empty selection does not look like a cancel.
        Perusasetukset::gPeruttu = false;
        tulostaTarrat(QStringLiteral("Karhupäivä = ?"), {karhupaiva});
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(0, QStringLiteral("KoRsTulosta"), QStringLiteral("PostitustarratMaksumuistutuksenSaaneille"));
    }
}

} // namespace KoRsTulosta

namespace Reskontratarrat {

void Postitustarrat2(const QString& ikkuna, int tila) {
    try {
        Perusasetukset::gPeruttu = false;
        QVariantList parametrit;
        QString ehto;
        if (tila == 1 || tila == 2) {
            KoRsTulosta::gJaksoKohde.clear();
            frmJakso& jakso = forms::instance<frmJakso>();
            // Loaded explicitly first, so that the form's own load step is over before the caption
            // and dates are filled in.
            jakso.Load();
            jakso.setCaption(QStringLiteral("Postitustarrat valitulta jaksolta"));
            // Day and month have no leading zeros: 5 March 2024 becomes 5.3.2024.
            const QString tanaan = rt::Format(QDate::currentDate(), QStringLiteral("d.m.yyyy"));
            jakso.txtAlku.setText(tanaan);
            jakso.txtLoppu.setText(tanaan);
            jakso.Show(forms::vbModal);
            // Cancelling the period ends the run before the database is opened.
            if (Perusasetukset::gPeruttu || !jakso.isLoaded()) {
                Perusasetukset::gPeruttu = true;
                if (jakso.isLoaded()) jakso.Unload();
                return;
            }
            const QString alku = jakso.txtAlku.Text();
            const QString loppu = jakso.txtLoppu.Text();
            (void)jakso.txtOtsikko.Text();
            jakso.Unload();
            // The condition and parametrit belong together: the list starts empty here and is
            // passed on with the condition returned.
            ehto = Reskontraluettelot::fe_JaksonEhto(Reskontraluettelot::fe_PaivamaaraTekstista(alku),
                                                      Reskontraluettelot::fe_PaivamaaraTekstista(loppu), parametrit);
        } else {
            ehto = QStringLiteral("Istunto = ?");
            parametrit << Myyntitilaus::gIstunto;
        }
        tulostaTarrat(ehto, parametrit);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(0, ikkuna, QStringLiteral("mnPostitustarrat2"));
    }
}

} // namespace Reskontratarrat
