// The label-sheet windows and their hooks into the register views and the sales window.
#include "printing/Tarraikkunat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/Viivakoodit.h"
#include "printing/frmTulostin.h"
#include "registers/Tilausikkunat.h"

#include <cmath>

namespace {

// Counts, sizes and font sizes from the boxes go through this one conversion. It returns the plain
// number, so rounding and lower limits are left to the callers.
double luku(const forms::TextBox& t) {
    return EuroBasYht2::fe_yleisval(t.Text());
}

// Names come in field order, so a position in this list is also the field index that kentanArvo
// later passes to rs.Fields(). With no recordset the list is empty and the window can still be set
// up.
QStringList kenttienNimet(const db::Recordset& rs) {
    QStringList nimet;
    if (rs.isNothing()) return nimet;
    for (int i = 0; i < rs.FieldCount(); ++i)
        nimet << rs.Fields(i).Name();
    return nimet;
}

} // namespace

// ---- Tarraikkuna -------------------------------------------------------------------------------

Tarraikkuna::Tarraikkuna(const QString& nimi) : Form(nimi) {
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(1);
    Move(0, 0, 12480, 7020);

    fraArkki.setCaption(QStringLiteral(" Tarra-arkin määritys "));
    const QStringList arkki = {QStringLiteral("Tarroja rinnan"),
                               QStringLiteral("Tarroja alekkain"),
                               QStringLiteral("Tarran korkeus mm"),
                               QStringLiteral("Tarran leveys mm"),
                               QStringLiteral("Tulostusalueen korkeus mm"),
                               QStringLiteral("Tulostusalueen leveys mm"),
                               QStringLiteral("Yläreuna mm"),
                               QStringLiteral("Vasen reunus mm")};
    for (int i = 0; i < 8; ++i) {
        lblArkki[i].setCaption(arkki[i]);
        lblArkki[i].Move(120, 330 + 440 * i, 2460, 255);
    }
    // Starting values for a sheet of 3 x 6 labels: 3 x 70 mm makes 210 mm, the width of an A4
    // page. AlustaFormi reads the saved form files after this, when they exist.
    txtRinnan.setText(QStringLiteral("3"));
    txtAlekkain.setText(QStringLiteral("6"));
    txtTarranKorkeus.setText(QStringLiteral("42,3"));
    txtTarranLeveys.setText(QStringLiteral("70"));
    txtTulostusalueenKorkeus.setText(QStringLiteral("40"));
    txtTulostusAlueenLeveys.setText(QStringLiteral("70"));
    txtYlaReuna.setText(QStringLiteral("0"));
    txtVasenReunus.setText(QStringLiteral("0"));

    fraRivit.setCaption(QStringLiteral("Tarralle tulostuvat tiedot"));
    lblTietoOts.setCaption(QStringLiteral("Tulostuva tieto"));
    lblMuotoOts.setCaption(QStringLiteral("muotoilu"));
    lblKokoOts.setCaption(QStringLiteral("koko"));
    lblBoldOts.setCaption(QStringLiteral("Bold"));
    lblItalicOts.setCaption(QStringLiteral("italic"));
    lblFonttiOts.setCaption(QStringLiteral("Fontin nimi"));
    // The row controls are indexed from 1 to 5, matching the printed row numbers. Row 1 lies at y
    // = 540 and row 5 at 540 + 420 * 4 = 2220.
    for (int i = 1; i <= 5; ++i) {
        const int y = 540 + 420 * (i - 1);
        lblRivi[i].setCaption(QString::number(i) + QLatin1Char('.'));
        lblRivi[i].Move(120, y + 30, 300, 255);
        cboRivi[i].Move(480, y, 2400, 315);
        cboMuoto[i].Move(2940, y, 1560, 315);
        // The format is picked from the list only, because printing uses its list index. cboRivi
        // gets no such limit here: text that matches no field is printed as it stands.
        cboMuoto[i].setStyle(forms::vbComboDropdownList);
        txtFontSize[i].Move(4560, y, 540, 315);
        txtFontSize[i].setText(QStringLiteral("10"));
        optBold[i].Move(5220, y, 420, 315);
        chkFontItalic[i].Move(5760, y, 420, 315);
        cboFontName[i].Move(6300, y, 1200, 315);
        cboFontName[i].setText(QStringLiteral("Arial"));
        cmdValitse[i].Move(7560, y, 600, 315);
        cmdValitse[i].setCaption(QStringLiteral("valitse"));
        // The row number is captured by value, since the handler runs long after the loop variable
        // is gone.
        cmdValitse[i].Click = [this, i] { ValitseFonttiHintalappuun(i); };
    }

    fraViivakoodi.setCaption(QStringLiteral("Viivakoodi"));
    lblViivakoodiOts.setCaption(QStringLiteral("Viivakoodiin tulostuva tieto"));
    cboViivakoodiinTieto.setStyle(forms::vbComboDropdownList);
    cboViivaKoodi.setStyle(forms::vbComboDropdownList);
    lblViivakoodinKorkeus.setCaption(QStringLiteral("EAN Viivakoodin korkeus cm"));
    txtViivakoodinKorkeus.setText(QStringLiteral("1.8"));

    fraKirjoitin.setCaption(QStringLiteral("Kirjoittimen tiedot"));
    fraHuom.setCaption(QStringLiteral("HUOM: "));
    lblHuom.setWordWrap(true);
    lblHuom.setCaption(
        QStringLiteral("Sana \"tuotetta\" otsikoissa tarkoittaa myös asiakkaita tai päämiehiä, "
                       "kun niistä tulostetaan tarroja."));

    cmdTulosta[0].setCaption(QStringLiteral("&Tulosta"));
    cmdTulosta[0].setDefault(true);
    cmdTulosta[0].Move(5160, 6120, 1335, 375);
    cmdTulosta[1].setCaption(QStringLiteral("T&estaa"));
    cmdTulosta[1].Move(6600, 6120, 1335, 375);
    // Both buttons share one handler: index 0 prints and index 1 makes the test run.
    cmdTulosta.each(
        [this](forms::CommandButton& b) { b.Click = [this, i = b.Index()] { cmdTulosta_Click(i); }; });
    cmdTallenna.setCaption(QStringLiteral("T&allenna"));
    cmdTallenna.Click = [this] { Tallennaformi(); };
    cmdPeruuta.setCaption(QStringLiteral("&Sulje"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] { Unload(); };
    cmdAlustaFormi.setCaption(QStringLiteral("Alusta formi"));
    cmdAlustaFormi.setVisible(false);
    cmdAlustaFormi.Click = [this] { AlustaFormi(); };
    lblAction.setVisible(false);
    // The hidden label works as a trigger: a new caption runs AlustaFormi. The recordset must
    // therefore be in dat before the caption is changed, or the field lists are built from the old
    // rows.
    lblAction.Change = [this] { AlustaFormi(); };
    dat.setVisible(false);
}

void Tarraikkuna::AsetaKirjoitin() {
    print::Printer& p = print::printer();
    const double x = p.TwipsPerPixelX();
    lblTppx.setCaption(QStringLiteral("TwipsPerPixelX: ") + rt::CStr(QVariant(x)));
    lblTppy.setCaption(QStringLiteral("TwipsPerPixelY: ") + rt::CStr(QVariant(p.TwipsPerPixelY())));
    lblDpi.setCaption(QStringLiteral("DPI: ") + rt::CStr(QVariant(1440.0 / x)));
    lblDot.setCaption(QStringLiteral("DOT inch ") + rt::Format(x / 1440.0, QStringLiteral("#.#######")));
    const QStringList fontit = p.Fonts();
    for (int i = 1; i <= 5; ++i) {
        // The name is taken before Clear and put back after the refill, so changing the list does
        // not lose the row's chosen font.
        const QString nimi = cboFontName[i].Text();
        cboFontName[i].Clear();
        for (const QString& f : fontit)
            cboFontName[i].AddItem(f);
        cboFontName[i].setText(nimi);
    }
}

// Makes the list index agree with the text, because printing looks at the index to tell a field
// from fixed text. A selection that already shows the same text is kept: two fields may share a
// name, and a search by text could not tell them apart. Text that is not found keeps its index
// unchanged.
void Tarraikkuna::AsetaCboIndex(forms::ComboBox& cbo) {
    if (cbo.ListIndex() >= 0 && cbo.List(cbo.ListIndex()) == cbo.Text()) return;
    const int i = cbo.findItem(cbo.Text(), true);
    if (i >= 0) cbo.setListIndex(i);
}

// Rebuilds the window for the current recordset and key. The order matters: printer data and the
// default file first, then the lists, then the settings file, whose selections need the filled
// lists, and last the matching of the field rows to their text. Running it again is allowed and
// starts from the files anew.
void Tarraikkuna::AlustaFormi() {
    forms::setMousePointer(forms::vbHourglass);
    EuroBasYht2::suojattu(4049, Name(), QStringLiteral("AlustaFormi"), [this] {
        lblAlaOhje.setCaption(QString());
        AsetaKirjoitin();
        if (EuroBasYht2::fe_OnkoTiedosto(oletustiedosto())) EuroBasYht2::se_LueFormi(oletustiedosto(), *this);
        // In the sales window kentat() also records where the product fields begin and empties the
        // product cache, so it has to run before any kentanArvo call.
        const QStringList nimet = kentat();
        // The position in this list is what goes to the printing as the row's muoto, so the order
        // must agree with the code that formats the values. muotoja() tells how many are offered
        // and may be at most six, the length of the list.
        const QStringList muodot = {
            QStringLiteral("{Vasen   }"), QStringLiteral("{   Oikea}"),
            QStringLiteral("0.00"),       QStringLiteral("0.00 ") + Globaalit::gRahayksikko,
            QStringLiteral("0.00 euroa"), QStringLiteral("0.00 €")};
        for (int i = 1; i <= 5; ++i) {
            const QString teksti = cboRivi[i].Text();
            cboRivi[i].Clear();
            for (const QString& n : nimet)
                cboRivi[i].AddItem(n);
            cboRivi[i].setText(teksti);
            if (cboFontName[i].Text().isEmpty()) cboFontName[i].setText(QStringLiteral("Arial"));
            // The earlier choice survives the refill but is forced into the list: no selection
            // (-1) becomes 0, and index 5 with three formats becomes 2.
            const int muoto = qMax(0, cboMuoto[i].ListIndex());
            cboMuoto[i].Clear();
            for (int m = 0; m < muotoja(); ++m)
                cboMuoto[i].AddItem(muodot[m]);
            cboMuoto[i].setListIndex(qMin(muoto, muotoja() - 1));
        }
        cboViivakoodiinTieto.Clear();
        // The empty first item means no barcode. It shifts the fields by one, which
        // cmdTulosta_Click takes back by subtracting 1.
        cboViivakoodiinTieto.AddItem(QString());
        for (const QString& n : nimet)
            cboViivakoodiinTieto.AddItem(n);
        cboViivakoodiinTieto.setListIndex(0);
        cboViivaKoodi.Clear();
        cboViivaKoodi.AddItem(QStringLiteral("Code3/9"));
        // EAN13 is added only where the window supports it, and then always as index 1, the value
        // that cmdTulosta_Click compares with.
        if (ean13Kaytossa()) cboViivaKoodi.AddItem(QStringLiteral("EAN13"));
        cboViivaKoodi.setListIndex(0);
        lblViivakoodinKorkeus.setVisible(ean13Kaytossa());
        txtViivakoodinKorkeus.setVisible(ean13Kaytossa());
        if (EuroBasYht2::fe_OnkoTiedosto(asetustiedosto())) EuroBasYht2::se_LueFormi(asetustiedosto(), *this);
        for (int i = 1; i <= 5; ++i)
            AsetaCboIndex(cboRivi[i]);
    });
    forms::setMousePointer(forms::vbDefault);
}

void Tarraikkuna::ValitseFonttiHintalappuun(int rivi) {
    // The dialog works on a copy of the row's font data. When kysyFontti returns false, the
    // controls keep their values.
    tulostus::Fonttirivi f{cboFontName[rivi].Text(), txtFontSize[rivi].Text(), optBold[rivi].Value() == 1,
                           chkFontItalic[rivi].Value() == 1};
    if (!tulostus::kysyFontti(dlgFontti, f, Name())) return;
    cboFontName[rivi].setText(f.nimi);
    txtFontSize[rivi].setText(f.koko);
    optBold[rivi].setValue(f.lihava ? 1 : 0);
    chkFontItalic[rivi].setValue(f.kursiivi ? 1 : 0);
}

void Tarraikkuna::Tallennaformi() {
    EuroBasYht2::se_TallennaFormi(asetustiedosto(), *this);
}

// Prints the sheet or a test of it. The settings are saved first, so they are kept even when there
// are no rows or the printing is not started. The controls are then gathered into a TarraArkki,
// the derived window adds the quantities, and TarratPaperille does the printing.
void Tarraikkuna::cmdTulosta_Click(int index) {
    Tallennaformi();
    db::Recordset rs = dat.Recordset();
    if (rs.isNothing() || !EuroBasYht2::fe_RsOnkoTietueita(rs)) {
        forms::MsgBox(QStringLiteral("Ei tulostettavaa."));
        return;
    }
    if (!EuroBasYht2::fe_AloitaTulostus()) return;

    KoRsTulosta::TarraArkki a;
    a.rinnan = int(std::lround(luku(txtRinnan)));
    a.alekkain = int(std::lround(luku(txtAlekkain)));
    a.korkeus = luku(txtTarranKorkeus);
    a.leveys = luku(txtTarranLeveys);
    a.alueenLeveys = luku(txtTulostusAlueenLeveys);
    a.ylaReuna = luku(txtYlaReuna);
    a.vasenReunus = luku(txtVasenReunus);
    for (int i = 1; i <= 5; ++i) {
        // The controls count from 1 and the array from 0: row 1 of the window is rivit[0].
        KoRsTulosta::TarraRivi& r = a.rivit[i - 1];
        const int valittu = cboRivi[i].ListIndex();
        // A selected item is stored as a field index, anything else as fixed text. The text branch
        // leaves kentta at its default, which has to be negative for the arvo callback below to
        // choose the text.
        if (valittu >= 0)
            r.kentta = valittu;
        else
            r.teksti = cboRivi[i].Text();
        r.muoto = qMax(0, cboMuoto[i].ListIndex());
        r.koko = luku(txtFontSize[i]);
        r.fontti = cboFontName[i].Text();
        r.lihava = optBold[i].Value() == 1;
        r.kursiivi = chkFontItalic[i].Value() == 1;
    }
    a.arvo = [this](db::Recordset& r, const KoRsTulosta::TarraRivi& rivi) {
        return rivi.kentta >= 0 ? kentanArvo(r, rivi.kentta) : rivi.teksti;
    };
    // List position 0 is the empty item and gives -1, no selection gives -2, and both leave the
    // barcode out. Position 1 gives field 0.
    const int koodattava = cboViivakoodiinTieto.ListIndex() - 1;
    if (koodattava >= 0) {
        const bool ean = cboViivaKoodi.ListIndex() == 1 && ean13Kaytossa();
        const QString korkeus = txtViivakoodinKorkeus.Text();
        // The choices are captured by value, so each label is drawn with the settings read at the
        // start. The value itself is fetched per record through the same kentanArvo as the text
        // rows.
        a.viivakoodi = [this, koodattava, ean, korkeus](db::Recordset& r, double) {
            print::Printer& p = print::printer();
            // Code 39 has only capital letters in its basic character set, hence the upper case.
            const QString arvo = kentanArvo(r, koodattava).toUpper();
            if (ean) {
                p.setCurrentY(p.CurrentY() + 2);
                EuroBasTuko::se_TulostaEan13(arvo.trimmed(), 0, korkeus);
            } else {
                EuroBasYhteinen::se_TulostaCode39(arvo);
            }
        };
    }
    // Called after the common fields are filled, so the derived window can set how many labels
    // each record gets and override what was set above.
    maaritaTulostus(a);
    KoRsTulosta::TarratPaperille(rs, a, index == 1);
}

// ---- hintalaput ----------------------------------------------------------------------------------

hintalaput::hintalaput() : Tarraikkuna(QStringLiteral("hintalaput")) {
    setCaption(QStringLiteral("Hintalaput tuotteille- tarrat asiakkaille"));
    fraMaara.setCaption(QStringLiteral(" Tulostetaan tarroihin"));
    optSamaa.setCaption(QStringLiteral("Samaa tuotetta / osoitetta"));
    optSamaa.setValue(true);
    txtArkkia.setText(QStringLiteral("1"));
    lblArkkia.setCaption(QStringLiteral("arkkia"));
    optKutakin.setCaption(QStringLiteral("Kutakin tuotetta / osoitetta"));
    txtTarraa.setText(QStringLiteral("1"));
    lblTarraa.setCaption(QStringLiteral("tarraa"));
}

QStringList hintalaput::kentat() {
    return kenttienNimet(dat.Recordset());
}

QString hintalaput::oletustiedosto() const {
    return Globaalit::gFirmanPolku + QStringLiteral("hintalap.oma");
}

// The key in lblAction is part of the file name, so each key keeps a layout of its own, while
// hintalap.oma is the common starting point. The folder is joined without a separator and must end
// in one.
QString hintalaput::asetustiedosto() const {
    return Globaalit::gFirmanPolku + QStringLiteral("hl") + lblAction.Caption() + QStringLiteral(".oma");
}

// Either the same record is repeated over whole sheets or each record gets a fixed number of
// labels. Both counts are at least 1: an entry of 0 or 0,4 rounds to 0 and is raised to 1.
void hintalaput::maaritaTulostus(KoRsTulosta::TarraArkki& a) {
    a.samaa = !optKutakin.Value();
    a.arkkia = qMax(1, int(std::lround(luku(txtArkkia))));
    a.tarraa = qMax(1, int(std::lround(luku(txtTarraa))));
}

QString hintalaput::kentanArvo(db::Recordset& rs, int i) {
    return i < rs.FieldCount() ? rs.Fields(i).text() : QString();
}

// ---- frmTarratMyyntitilaus -------------------------------------------------------------------------

frmTarratMyyntitilaus::frmTarratMyyntitilaus() : Tarraikkuna(QStringLiteral("frmTarratMyyntitilaus")) {
    setCaption(QStringLiteral("Tarrat myyntitilausriveille"));
    fraMaara.setCaption(QStringLiteral("Tarrojen lukumäärä"));
    optRivinMaara.setCaption(QStringLiteral("sama kuin rivin Määrä-sarakkessa"));
    optRivinMaara.setValue(true);
    optVakioMaara.setCaption(QStringLiteral("kustakin tuoterivistä"));
    txtVakioMaara.setText(QStringLiteral("1"));
    lblVakioMaara.setCaption(QStringLiteral("kpl tarroja"));
}

// Labels for one order row. A missing quantity, zero, a negative number and anything up to 1 give
// one label; fractions round up, so 2.5 gives 3. The small 1e-9 keeps a floating-point remainder
// such as 3.0000000001 from adding a label, and the cap of 1000000 keeps the conversion within
// int.
int frmTarratMyyntitilaus::tarrojaRiville(const QVariant& maara) {
    if (!maara.isValid() || maara.isNull()) return 1;
    const double m = EuroBasYht2::fe_yleisval(maara.toString());
    if (!(m > 1)) return 1;
    return m >= 1e6 ? 1000000 : int(std::ceil(m - 1e-9));
}

// The list is the order row's fields followed by those of Tuotteet, and m_rivikenttia marks the
// border. With 12 row fields, index 11 is the last row field and index 12 is product field 0.
// Without a product database only the row fields are offered.
QStringList frmTarratMyyntitilaus::kentat() {
    QStringList nimet = kenttienNimet(dat.Recordset());
    m_rivikenttia = int(nimet.size());
    m_tuotekentat.clear();
    if (!Globaalit::gdbkvx.isEmpty() && EuroBasYht2::fe_OnkoTiedosto(Globaalit::gdbkvx)) {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        // The condition is never true, so the query brings the field names without reading any
        // products.
        db::Recordset tuotteet =
            kanta.OpenRecordset(QStringLiteral("SELECT * FROM Tuotteet WHERE 1 = 0"), db::dbOpenSnapshot);
        m_tuotekentat = kenttienNimet(tuotteet);
        tuotteet.Close();
    }
    // Emptying the cache makes the next printing read the product again, even if it is the same
    // one as last time.
    m_tuote.clear();
    m_tuotearvot.clear();
    return nimet + m_tuotekentat;
}

QString frmTarratMyyntitilaus::oletustiedosto() const {
    return Globaalit::gFirmanPolku + QStringLiteral("tarrmyti.oma");
}

// One file serves as both default and settings, so the layout is the same for every key.
// AlustaFormi reads it twice, before and after the lists are refilled.
QString frmTarratMyyntitilaus::asetustiedosto() const {
    return oletustiedosto();
}

void frmTarratMyyntitilaus::maaritaTulostus(KoRsTulosta::TarraArkki& a) {
    a.samaa = false;
    if (optVakioMaara.Value()) {
        a.tarraa = qMax(1, int(std::lround(luku(txtVakioMaara))));
    } else {
        // The number is asked separately for each record. A recordset without the Määrä field
        // gives one label per row.
        a.tarroja = [](db::Recordset& r) {
            const int i = r.getFields().indexOf(QStringLiteral("Määrä"));
            return i < 0 ? 1 : tarrojaRiville(r.Fields(i).Value());
        };
    }
}

// Indexes below m_rivikenttia are read from the order row, the rest from its product through
// Tuotenumero. A row without a product number, an unknown product or an index past the fields
// gives an empty string.
QString frmTarratMyyntitilaus::kentanArvo(db::Recordset& rs, int i) {
    if (i < m_rivikenttia) return i < rs.FieldCount() ? rs.Fields(i).text() : QString();
    const int t = i - m_rivikenttia;
    if (t >= m_tuotekentat.size()) return {};
    const int nro = rs.getFields().indexOf(QStringLiteral("Tuotenumero"));
    const QString tuote = nro < 0 ? QString() : rs.Fields(nro).text();
    if (tuote.isEmpty()) return {};
    // One product at a time: the rows of a product share its record.
    if (tuote != m_tuote) {
        m_tuote = tuote;
        m_tuotearvot.clear();
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        // SELECT * from the same table as in kentat(), so the values fall in the same positions as
        // the names shown in the lists.
        db::Recordset r = kanta.OpenRecordset(QStringLiteral("SELECT * FROM Tuotteet WHERE Tuotenumero = ") +
                                                  db::sql::quote(tuote),
                                              db::dbOpenSnapshot);
        // An unknown product leaves the value list empty but its number is already remembered, so
        // further rows of it do not repeat the query.
        if (!r.Eof())
            for (int k = 0; k < r.FieldCount(); ++k)
                m_tuotearvot << r.Fields(k).text();
        r.Close();
    }
    return t < m_tuotearvot.size() ? m_tuotearvot.at(t) : QString();
}

// ---- Hooks -------------------------------------------------------------------------------------------

namespace Tarrat {

namespace {
// The key into lblAction, which sets the window up; the same key again sets it up anew.
void naytaAvaimella(Tarraikkuna& w, const QString& avain) {
    if (w.lblAction.Caption() == avain)
        w.AlustaFormi();
    else
        w.lblAction.setCaption(avain);
}
} // namespace

// Connects the windows to their callers through function hooks. It has to run before the callers
// use the hooks.
void asenna() {
    KoRsTulosta::tulostusHooks().hintalaput = [](db::Recordset& rivit, const QString& avain,
                                                 const QString& otsikko) {
        hintalaput& w = forms::instance<hintalaput>();
        // The rows go in before the key, because setting the key builds the field lists from them.
        w.dat.setRecordset(rivit);
        naytaAvaimella(w, avain);
        // An empty title leaves the window's caption as it is.
        if (!otsikko.isEmpty()) w.setCaption(otsikko);
        w.Show(forms::vbModal);
    };
    Tilausikkunayhteiset::tulostusasetukset().tarrat = TarratMyyntitilaukselle;
}

void TarratMyyntitilaukselle() {
    EuroBasYht2::suojattu(4050, QStringLiteral("frmMyyntitilaus"), QStringLiteral("mnuTulostaTarrat_Click"),
                          [] {
                              auto* ikkuna = Tilausikkunat::myyntitilaus();
                              // Without an open sales window or its row data the command ends
                              // quietly.
                              if (!ikkuna || !ikkuna->datTuoterivit) return;
                              // The window gets a clone, which has a current record of its own, so
                              // stepping through the rows for printing does not move the position
                              // in the order window.
                              db::Recordset kopio = ikkuna->datTuoterivit->Recordset().Clone();
                              frmTarratMyyntitilaus& w = forms::instance<frmTarratMyyntitilaus>();
                              w.dat.setRecordset(kopio);
                              naytaAvaimella(w, Globaalit::gTyovaihe);
                              w.Show(forms::vbModal);
                          });
}

} // namespace Tarrat
