/*
 * Lets the user match the columns of a CSV file to the fields of a register and passes the choices
 * to the caller. LuoKentat builds the map rows from a recordset and leaves the field count in
 * lblFields; the preview and Kartta() both go through the rows by that count, so LuoKentat has to
 * run before either has rows to work on. Aloita saves the choices, checks the file, keeps its path
 * and hides the window, after which the caller reads the Tag, Tiedosto(), Erotin() and Kartta()
 * from the still existing form.
 */
#include "registers/frmYhdistaCSV.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "registers/KoGlobaalit.h"
#include "shell/frmMDI.h"

namespace {

// The window height, the map rows and the hint panel are all computed from these four, so they
// stay in step when one changes. The window comes out at 3540 + 23 * 350 + 700 = 12290 units.
constexpr int kCsvRivinKorkeus = 350;
constexpr int kKarttaYla = 3540;
constexpr int kRivejaSarakkeessa = 23;
constexpr int kSarakkeenLeveys = 4000;
// Both the list entry and the value Erotin() compares with, so the tab choice is recognised
// whatever wording stands here.
const QString kSarkain = QStringLiteral("sarkain {tab}");

} // namespace

frmYhdistaCSV::frmYhdistaCSV() : Form(QStringLiteral("frmYhdistaCSV")) {
    setCaption(QStringLiteral("Yhdistä siirtotiedosto (\"Yritys Oy\";\"Katu 1\";\"00100 HELSINKI\";)"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 13050, kKarttaYla + kRivejaSarakkeessa * kCsvRivinKorkeus + 700);

    lblTiedosto.setCaption(QStringLiteral("&Yhdistettävä tiedosto:"));
    cmdValitse.setCaption(QStringLiteral("&valitse"));
    lblErotin.setCaption(QStringLiteral("&Erotinmerkki"));
    cboErotin.setStyle(forms::vbComboDropdownList);
    lblSkandit.setCaption(QStringLiteral("ääkkös&muunnos"));
    cboSkandit.setStyle(forms::vbComboDropdownList);
    lblSkandit.setVisible(false);
    cboSkandit.setVisible(false);
    cmdTestaa.setCaption(QStringLiteral("&Testaa"));
    // Enter runs the preview, not the import; the import needs its own button or its access key.
    cmdTestaa.setDefault(true);
    cmdAloita.setCaption(QStringLiteral("&Aloita"));
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdNaytaVinkki.setCaption(QStringLiteral("Näytä &vinkki"));
    Command1.setCaption(QStringLiteral("Viimekertaiset numerot"));
    txtSisalto.setMultiLine(true);
    txtSisalto.setScrollBars(3);
    txtSisalto.setText(QStringLiteral("(valitse tuotava tiedosto)"));
    lblTuoKentta.setCaption(QStringLiteral("Tuo kenttä"));
    lblJaKentta.setCaption(QStringLiteral("ja kenttä"));
    // Two short lines each, so the headings stay over their own boxes.
    lblTuoKentta.Move(1480, kKarttaYla - 500, 560, 450);
    lblJaKentta.Move(2060, kKarttaYla - 500, 560, 450);
    lblTuoKentta.setWordWrap(true);
    lblJaKentta.setWordWrap(true);
    // Not meant for the user: its caption carries the field count from LuoKentat to kenttia().
    lblFields.setVisible(false);

    // The design elements of the map rows; the import makes elements 1 .. n from them.
    lblKentta[0].Move(120, kKarttaYla, 1380, 255);
    txtLiita[0].Move(1520, kKarttaYla - 40, 400, 315);
    lblPlus[0].Move(1940, kKarttaYla, 150, 255);
    lblPlus[0].setCaption(QStringLiteral("+"));
    txtLiita2[0].Move(2100, kKarttaYla - 40, 400, 315);
    lblMalli[0].Move(2520, kKarttaYla, 700, 255);
    lblMalli2[0].Move(3240, kKarttaYla, 700, 255);

    // The panel lies exactly over the map area: it starts 300 above the first row, at 3240, and is
    // 23 * 350 + 300 = 8350 high, so it ends at 11590, where the 23rd row's space ends too.
    SSPanel1.Move(120, kKarttaYla - 300, 12680, kRivejaSarakkeessa * kCsvRivinKorkeus + 300);
    lblVinkki.Move(120, 120, 12440, kRivejaSarakkeessa * kCsvRivinKorkeus);
    lblVinkki.setWordWrap(true);
    SSPanel1.setVisible(false);

    cmdValitse.Click = [this] { cmdValitse_Click(); };
    cmdTestaa.Click = [this] { cmdTestaa_Click(); };
    cmdAloita.Click = [this] { cmdAloita_Click(); };
    cmdPeruuta.Click = [this] { cmdPeruuta_Click(); };
    cmdNaytaVinkki.Click = [this] { cmdNaytaVinkki_Click(); };
    Command1.Click = [this] { Command1_Click(); };
}

// The lists are cleared first, so loading the form again does not double their entries. Index 1
// makes the semicolon the default separator, so the order of the AddItem calls matters.
void frmYhdistaCSV::Form_Load() {
    cboErotin.Clear();
    cboErotin.AddItem(kSarkain);
    cboErotin.AddItem(QStringLiteral(";"));
    cboErotin.AddItem(QStringLiteral(","));
    cboErotin.setListIndex(1);
    cboSkandit.Clear();
    cboSkandit.AddItem(QStringLiteral("ei muunneta"));
    cboSkandit.setListIndex(0);

    const QString br = QStringLiteral("\r\n");
    lblVinkki.setCaption(
        QStringLiteral("TIETOJEN SIIRTÄMINEN MUISTA OHJELMISTA:") + br + br +
        QStringLiteral("Muiden ohjelmien tuottamien tiedostojen lukeminen kortiston jatkeeksi onnistuu ") +
        QStringLiteral("tallentamalla muusta ohjelmasta csv-luetteloerotintiedosto, ") +
        QStringLiteral("jossa jokainen tietue on omalla rivillään ja tiedot on erotettu toisistaan ") +
        QStringLiteral("puolipisteellä (;) sekä tarvittaessa lainausmerkkien () sisällä. ") + br +
        QStringLiteral("Tiedosto on esim muotoa: ") + br + QStringLiteral("Yritys Oy;Katu 1;00100 HELSINKI") +
        br + QStringLiteral("\"Yritys \"\"Kauppa\"\" Oy\";Katu 1;00100 HELSINKI") + br +
        QStringLiteral("Jos saat tuotavan aineiston Excelin 97 versioon, tallenna ") +
        QStringLiteral("se csv luetteloerotintiedostoksi valinnalla TIEDOSTO|TALLENNA NIMELLÄ ") +
        QStringLiteral("ja valitse vasemmalta alhaalta TALLENNUSMUOTO: CSV (luetteloerotin)") + br + br +
        QStringLiteral("Monissa osoitekortistoissa postinumero ja postitoimipaikka on ") +
        QStringLiteral("eri kentissä. Kenttien yhdistäminen PAIKKA kenttään onnistuu tässä ikkunassa ") +
        QStringLiteral("määrittämällä molemmat kentät tuotaviksi: ") + br +
        QStringLiteral("Tuo kenttä:[kentän numero, jossa on postinumero] ja kenttä: [kentän numero, jossa on "
                       "postitoimipaikka] "));
}

// The rows count from 1 while the recordset's fields count from 0, so row i belongs to Fields(i -
// 1). Element 0 of each array is hidden and serves as the pattern for position and size.
void frmYhdistaCSV::LuoKentat(db::Recordset& rs) {
    lblKentta[0].setVisible(false);
    txtLiita[0].setVisible(false);
    txtLiita2[0].setVisible(false);
    lblPlus[0].setVisible(false);
    lblMalli[0].setVisible(false);
    lblMalli2[0].setVisible(false);
    const int n = rs.FieldCount();
    // Stored before the loop because kenttia() reads the count back from this caption; Kartta()
    // and the preview depend on it.
    lblFields.setCaption(QString::number(n));
    for (int i = 1; i <= n; ++i) {
        // A row made by an earlier call is left whole, with its caption and the column numbers
        // typed into it.
        if (lblKentta.exists(i)) continue;
        // Rows 1..23 in the first column, 24..46 in the second, the rest in the third.
        const int sarake = (i - 1) / kRivejaSarakkeessa;
        // Row 23 gives column 22 / 23 = 0 and y = 3540 + 22 * 350 = 11240; row 24 gives column 1,
        // so dx = 4000 and y is back at 3540.
        const int dx = sarake * kSarakkeenLeveys;
        const int y = kKarttaYla + ((i - 1) % kRivejaSarakkeessa) * kCsvRivinKorkeus;
        // The horizontal place and the size come from the design element, the vertical place from
        // the row. ylos lifts the text boxes by 40, as in the constructor, so that their text
        // lines up with the labels.
        auto place = [&](forms::Control& c, forms::Control& malli, int ylos) {
            c.Move(malli.Left() + dx, y - ylos, malli.Width(), malli.Height());
            c.setVisible(true);
        };
        place(lblKentta.Load(i), lblKentta[0], 0);
        lblKentta[i].setCaption(rs.Fields(i - 1).Name());
        place(txtLiita.Load(i), txtLiita[0], 40);
        // The default is the straight order, file column i into field i; the second column starts
        // empty.
        txtLiita[i].setText(QString::number(i));
        place(lblPlus.Load(i), lblPlus[0], 0);
        place(txtLiita2.Load(i), txtLiita2[0], 40);
        txtLiita2[i].setText(QString());
        place(lblMalli.Load(i), lblMalli[0], 0);
        lblMalli[i].setCaption(QString());
        place(lblMalli2.Load(i), lblMalli2[0], 0);
        lblMalli2[i].setCaption(QString());
    }
}

int frmYhdistaCSV::kenttia() const {
    return static_cast<int>(EuroBasYht2::fe_yleisval(lblFields.Caption()));
}

// The result is in field order and counts from 0: entry 0 comes from row 1 and belongs to the
// recordset's Fields(0). The loop stops at the first row that does not exist, so the list can be
// shorter than the count in lblFields.
QVector<EuroBasYhteinen::CsvSarakkeet> frmYhdistaCSV::Kartta() const {
    QVector<EuroBasYhteinen::CsvSarakkeet> kartta;
    for (int i = 1; i <= kenttia() && txtLiita.exists(i); ++i) {
        EuroBasYhteinen::CsvSarakkeet s;
        s.tuo = static_cast<int>(EuroBasYht2::fe_yleisval(txtLiita[i].Text()));
        s.ja = static_cast<int>(EuroBasYht2::fe_yleisval(txtLiita2[i].Text()));
        kartta << s;
    }
    return kartta;
}

// The list shows the tab as words, so that entry is turned into the real character. With nothing
// chosen the semicolon is used.
QString frmYhdistaCSV::Erotin() const {
    const QString valittu = cboErotin.Text();
    if (valittu == kSarkain) return QStringLiteral("\t");
    return valittu.isEmpty() ? QStringLiteral(";") : valittu;
}

// Customer and product registers keep their own column choices; the other register kinds share
// csvmuu.oma.
QString frmYhdistaCSV::AsetusTiedosto() {
    if (KoGlobaalit::gKortistoTyyppi == QLatin1String("asiakas"))
        return gFirmanPolku + QStringLiteral("csvasiak.oma");
    if (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote"))
        return gFirmanPolku + QStringLiteral("csvtuote.oma");
    return gFirmanPolku + QStringLiteral("csvmuu.oma");
}

// The file dialog belongs to the main window and is shared, so its title, filter, extension and
// file name are set here before it opens.
void frmYhdistaCSV::cmdValitse_Click() {
    forms::CommonDialog& cd = forms::instance<frmMDI>().CommonDialog1;
    cd.DialogTitle = QStringLiteral("Luetaan siirtotiedosto (csv erotintiedosto)");
    cd.Filter = QStringLiteral("csv erotintiedosto (*.csv)|*.csv||");
    cd.DefaultExt = QStringLiteral("csv");
    cd.FileName = txtTiedosto.Text();
    // With this set, cancelling arrives as a RuntimeError. Below, that one number ends the method
    // with the old path left in place, and other errors go on to the caller.
    cd.CancelError = true;
    try {
        cd.ShowOpen();
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::DialogCancelled) return;
        throw;
    }
    txtTiedosto.setText(cd.FileName);
    // A file that exists is previewed at once, so its columns are visible before the map is filled
    // in.
    if (EuroBasYht2::fe_OnkoTiedosto(cd.FileName)) cmdTestaa_Click();
}

// Shows the start of the file and what the present map would take from it, without importing
// anything. It can be run again after each change of separator or column number, since it reads
// the controls afresh.
void frmYhdistaCSV::cmdTestaa_Click() {
    // The hint panel covers the map rows where the samples appear, so it is put away first and its
    // button gets the matching caption back.
    SSPanel1.setVisible(false);
    cmdNaytaVinkki.setCaption(QStringLiteral("Näytä &vinkki"));
    const std::optional<QString> luettu = Dialogit::kirjoitettuPolku(txtTiedosto, gFirmanPolku);
    if (!luettu || !EuroBasYht2::fe_OnkoTiedosto(*luettu)) return;
    const QString& polku = *luettu;
    const QStringList rivit = rt::readLines(polku);
    QString sisalto;
    // The whole file has been read, but only its first 50 lines go into the text box.
    for (int i = 0; i < rivit.size() && i < 50; ++i)
        sisalto += rivit[i] + QStringLiteral("\r\n");
    txtSisalto.setText(sisalto);

    // value() gives an empty string when the file has fewer than two lines, where plain indexing
    // would go out of range.
    const QString eka = rivit.value(0);
    const QString toka = rivit.value(1);
    const QString erotin = Erotin();
    QString esim;
    // The numbers before the colons are the column numbers to type into the map, counted from 1.
    // They describe the first line only, up to column 20.
    for (int c = 1; c <= 20; ++c)
        esim += QString::number(c) + QLatin1Char(':') + EuroBasYhteinen::fe_CsvKentta(eka, c, erotin) +
                QStringLiteral("\r\n");
    lblEsim.setCaption(esim);

    // Joins the row's two columns with a space. With the separator ; and the line Yritys Oy;Katu
    // 1;00100;HELSINKI, a row holding 3 and 4 shows 00100 HELSINKI.
    const auto malli = [&](const QString& rivi, int i) {
        const int a = static_cast<int>(EuroBasYht2::fe_yleisval(txtLiita[i].Text()));
        const int b = static_cast<int>(EuroBasYht2::fe_yleisval(txtLiita2[i].Text()));
        return EuroBasYhteinen::fe_CsvKentta(rivi, a, erotin) + QLatin1Char(' ') +
               EuroBasYhteinen::fe_CsvKentta(rivi, b, erotin);
    };
    for (int i = 1; i <= kenttia() && txtLiita.exists(i); ++i) {
        lblMalli[i].setCaption(malli(eka, i));
        lblMalli2[i].setCaption(malli(toka, i));
    }
}

void frmYhdistaCSV::cmdAloita_Click() {
    // A company disk too full for the column choices is told once, and nothing is merged: the
    // window stays open with the choices, so that the merge starts with them once there is room
    // (the register lies on that disk too, and would refuse the rows).
    const QString asetukset = AsetusTiedosto();
    try {
        EuroBasYht2::tallennaFormiTaysiLevyNostaen(asetukset, *this);
    } catch (const korvio::RuntimeError&) {
        forms::MsgBox(
            QStringLiteral("Sarakkeiden valintoja ei voitu tallentaa tiedostoon ") + asetukset +
                QStringLiteral(", koska levy on täynnä. Aiemmin tallennetut valinnat ovat ennallaan, "
                               "eikä tuontia aloitettu: yhtään riviä ei tuotu. Vapauta levytilaa ja aloita "
                               "sitten uudelleen."),
            forms::vbExclamation);
        return;
    }
    // The choices are already stored at this point, so they are kept even if the path turns out to
    // be unusable and the window stays open.
    const std::optional<QString> polku = Dialogit::kirjoitettuPolku(txtTiedosto, gFirmanPolku);
    if (!polku) return;
    if (EuroBasYht2::fe_OnkoTiedosto(*polku)) {
        // The path and the Tag are set before Hide, since the caller looks at them once the window
        // is gone. The form is hidden and not unloaded, because the choices are still to be read
        // from its controls.
        m_tiedosto = *polku;
        setTag(QStringLiteral("aja"));
        Hide();
    } else {
        forms::MsgBox(QStringLiteral("Valitse ensin tiedosto"));
        txtTiedosto.SetFocus();
    }
}

// m_tiedosto is not cleared here and may hold a path from an earlier start, so the caller has to
// look at the Tag before using Tiedosto().
void frmYhdistaCSV::cmdPeruuta_Click() {
    setTag(QStringLiteral("exit"));
    Hide();
}

// The button works as a switch, and its caption names what the next press will do.
void frmYhdistaCSV::cmdNaytaVinkki_Click() {
    const bool nakyviin = !SSPanel1.Visible();
    SSPanel1.setVisible(nakyviin);
    // The map rows are made after the panel and share its area, so the panel has to be brought to
    // the front to cover them.
    if (nakyviin) SSPanel1.ZOrder(0);
    cmdNaytaVinkki.setCaption(nakyviin ? QStringLiteral("Piilota &vinkki") : QStringLiteral("Näytä &vinkki"));
}

// The stored choices come back only on this button; Form_Load does not read them, so a fresh
// window starts from the defaults of LuoKentat. The samples are not refreshed here: Testaa does
// that.
void frmYhdistaCSV::Command1_Click() {
    EuroBasYht2::se_LueFormi(AsetusTiedosto(), *this);
}
