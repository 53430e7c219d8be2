// The purchase ledger's backup of a company folder.
#include "family/reports/tools/AloitusOstoreskontra.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "shell/Levykevarmuus.h"
#include "shell/frmYritykset.h"

#include <QDir>
#include <QFileInfo>

// Backs up one company's purchase ledger files to a folder the user picks. The dialog built here
// keeps the picked folder as the text of lblVarmuuskopio, which is both what the user sees and the
// answer; its OK and Cancel buttons merely hide the window. TeeVarmuuskopio settles which company
// folder to copy, shows the dialog modally, reads that text, unloads the dialog and hands the file
// list to fe_VarmuuskopioiTiedostot, whose result decides the closing message. An empty text ends
// the run without copying.
frmVarmuuskopioKohde::frmVarmuuskopioKohde() : Form(QStringLiteral("frmVarmuuskopioKohde")) {
    setCaption(QStringLiteral("Varmuuskopiointi"));
    setBorderStyle(forms::vbFixedDialog);
    setStartUpPosition(2); // the middle of the screen
    Move(0, 0, 6600, 2300);
    lblOhje.setWordWrap(true);
    lblVarmuuskopio.setBorderStyle(1);
    cmdValitse.setCaption(QStringLiteral("&Valitse kansio..."));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdValitse.Click = [this] {
        const QString kansio = forms::BrowseForFolder(
            QStringLiteral("Valitse kansio, johon varmuuskopio tallennetaan"), lblVarmuuskopio.Caption());
        // An empty reply from the folder picker leaves the earlier choice standing.
        if (!kansio.isEmpty()) lblVarmuuskopio.setCaption(kansio);
    };
    cmdOK.Click = [this] { Hide(); };
    // Cancel empties the label before hiding, because the caller tells the outcomes apart by this
    // text alone. OK pressed with no folder chosen therefore ends the same way.
    cmdPeruuta.Click = [this] {
        lblVarmuuskopio.setCaption(QString());
        Hide();
    };
}

namespace Aloitus {

namespace {

QString kansioKauttaviivalla(QString kansio) {
    if (!kansio.endsWith(QLatin1Char('/'))) kansio += QLatin1Char('/');
    return kansio;
}

// The files of the purchase ledger that the backup takes, by their names in the folder:
// the database named after the folder, the seller register, then the settings and layout
// files (their names found without regard to letter case; a name the restore would refuse, with
// a control character in it, is no file of the ledger's own and would make the backup one that
// cannot be restored).
QStringList ostoreskontranTiedostot(const QString& kansio) {
    // cleanPath drops the closing slash that TeeVarmuuskopio adds; with it in place fileName would
    // give an empty text. "C:/Tiedot/Yritys/" gives "Yritys" and so the database name
    // "Yritys.qex".
    const QString nimi = QFileInfo(QDir::cleanPath(kansio)).fileName();
    // These two names go on the list without a look at the disk, while the masks below add only
    // files that are found there.
    QStringList tiedostot{nimi + QStringLiteral(".qex"), QStringLiteral("myyja.kvm")};
    const QDir dir(kansio);
    for (const char* maski : {"*.oma", "*.lom"})
        for (const QString& t :
             dir.entryList({QString::fromLatin1(maski)}, QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (!tiedostot.contains(t) && fe_KelpaaTiedostonimeksi(t)) tiedostot << t;
    return tiedostot;
}

} // namespace

void TeeVarmuuskopio(const QString& yrityskansio) {
    EuroBasYht2::suojattu(14, QStringLiteral("TmvAloitus"), QStringLiteral("TeeVarmuuskopio"), [&] {
        gVarmuusTunniste.clear();
        QString nimi = gYrityksenNimi;
        QString kansio = yrityskansio;
        // With no folder given, both the folder and the name come from the current row of the
        // company list. A given folder is paired with gYrityksenNimi instead, so it should be the
        // open company's folder for the prompt to name the right one.
        if (kansio.isEmpty()) {
            frmYritykset& luettelo = forms::instance<frmYritykset>();
            forms::DataRecordset rs = luettelo.dataNaytaYritykset.Recordset();
            if (rs.isNothing() || rs.Eof() || rs.Bof())
                korvio::raise(korvio::err::NoCurrentRecord, QStringLiteral("Valitse ensin yritys."));
            kansio = rs.Fields(QStringLiteral("Hakemisto")).text();
            nimi = rs.Fields(QStringLiteral("Yrityksen nimi")).text();
        }
        kansio = kansioKauttaviivalla(kansio);

        frmVarmuuskopioKohde& dialogi = forms::instance<frmVarmuuskopioKohde>();
        dialogi.lblOhje.setCaption(QStringLiteral("Varmuuskopioidaan yrityksen ") + nimi +
                                   QStringLiteral(" Ostoreskontra-aineisto "));
        dialogi.Show(forms::vbModal);
        dialogi.lblOhje.setCaption(QString());
        // The label must be read before it is emptied and the dialog unloaded. Emptying it keeps
        // this folder from being taken as the answer of a later run.
        QString kohde = dialogi.lblVarmuuskopio.Caption();
        dialogi.lblVarmuuskopio.setCaption(QString());
        dialogi.Unload();
        if (kohde.isEmpty()) return;

        forms::setMousePointer(forms::vbHourglass);
        const Varmuuskopiointi tulos = fe_VarmuuskopioiTiedostot(
            kohde, kansio, ostoreskontranTiedostot(kansio), kOletusPalakoko, QString(), true);
        // The normal pointer returns before any of the message boxes below is shown.
        forms::setMousePointer(forms::vbDefault);
        switch (tulos.tila) {
        case Varmuuskopiointi::Keskeytetty:
            return;
        case Varmuuskopiointi::Epaonnistui:
            forms::MsgBox(QStringLiteral("Varmuuskopiointi epäonnistui: tiedostoa ") + tulos.epaonnistunut +
                              QStringLiteral(" ei saatu luettua takaisin ehjänä kansiosta ") + kohde +
                              QStringLiteral(".\nKokeile toista kansiota tai levyä."),
                          forms::vbExclamation, QStringLiteral("Varmuuskopiointi"));
            return;
        case Varmuuskopiointi::Valmis:
            break;
        }
        // Even a finished copy may have passed over some files. The success message is reached
        // only when this list is empty.
        if (!tulos.ohitetut.isEmpty()) {
            forms::MsgBox(
                QStringLiteral("Varmuuskopiointi jäi kesken: näitä tiedostoja ei varmuuskopioitu: ") +
                    tulos.ohitetut.join(QStringLiteral(", ")),
                forms::vbExclamation, QStringLiteral("Varmuuskopiointi"));
            return;
        }
        forms::MsgBox(QStringLiteral("Varmuuskopiointi suoritettu.") + QLatin1Char('\n') +
                          QStringLiteral("Kirjoita levykkeen päälle päivämäärä ja järjestysnumero"),
                      forms::vbInformation);
    });
    // Covers a run that an error ended while the hourglass was showing, since line-by-line
    // clean-up inside the guarded block is then skipped.
    forms::setMousePointer(forms::vbDefault);
}

void TeeVarmuuskopio2() {
    TeeVarmuuskopio(QString());
}

void AlustaSisarohjelmanLoki() {}

} // namespace Aloitus
