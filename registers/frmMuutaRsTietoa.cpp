/*
 * Changes one field in all rows of KoMuokkaa::gMuutettavaRs by one of the numbered modes, or
 * previews the change row by row. The mode number ties everything together: it indexes the
 * captions and option buttons, places the inputs, and selects the branch in kuvaus and uusiArvo.
 * Form_Load fills the field lists and restores the last inputs, and Form_Unload stores them.
 * muokkaa checks the choices, asks for consent, then walks a clone, taking each new value from
 * uusiArvo. After a real run it reopens the register for the open views and closes the dialog.
 */
#include "registers/frmMuutaRsTietoa.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Strings.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoMuokkaa.h"
#include "shell/EuroBasYhteinenTilit.h"

namespace {
const QString kMuutaRsTietoaModuuli = QStringLiteral("frmMuutaRsTietoa");

// The index is the mode number used by optMuokkaa, kuvaus and uusiArvo, so a caption can't be
// moved or inserted without renumbering all of them. The array size is repeated as 27 in the
// loops.
const char* const kOtsikot[27] = {
    "Erisnimeksi (Isot alkukirjaimet)",
    "ISOIKSI KIRJAIMIKSI",
    "pieniksi kirjaimiksi",
    "Paikkakunnaksi (isoiksi kirjaimiksi, 2 väliä postinumeron jälkeen)",
    "poistetaan välilyönnit tiedon alusta ja lopusta",
    "Laskien viitteen tarkisteen ",
    "Pyöristäen 2 desimaalin tarkkuuteen (lisää tarvittaessa desimaalit, 21,76)",
    "Pyöristäen 5 sentin tarkkuuteen (21,75)",
    "Pyöristäen 10 sentin tarkkuuteen (21,70)",
    "Pyöristäen lähimpään euroon (22,00)",
    "Leikaten sentit pois (21.00)",
    "(varalla)",
    "Numeroiden juoksevasti alkaen numerosta",
    "Numeroiden juoksevasti alkaen numerosta",
    "Kopioidaan tieto kentästä",
    "Sijoitetaan teksti",
    "Poistetaan tiedon alusta",
    "Säilytetään tiedon alusta ",
    "Poistetaan lopusta ",
    "Poistetaan merkit tiedon alusta merkkiin ",
    "Katkaistaan tieto merkin ",
    "Kerrotaan tieto luvulla",
    "Kerrotaan tieto tiedolla",
    "Yhdistetään kenttä",
    "Sijoitetaan alkuun teksti",
    "Sijoitetaan loppuun teksti",
    "Korvataan merkkijono",
};

// The name is joined on without a separator, so gFirmanPolku has to end with its own.
QString muutakor() {
    return gFirmanPolku + QStringLiteral("muutakor.oma");
}

// A count typed into a box: the number read tolerantly, whole, never below zero.
int maara(const forms::TextBox& box) {
    // Fix cuts the decimals and qMax stops negatives: 3.7 gives 3 and -2 gives 0. The callers can
    // use the result as a length without checking it.
    return qMax(0, int(rt::Fix(EuroBasYht2::fe_yleisval(box.Text()))));
}

// The running number of modes 12 and 13 moves on by one after each row.
void seuraavaNumero(forms::TextBox& box) {
    // The box itself is the counter. Starting from 100, three rows get 100, 101 and 102, and the
    // box is left at 103.
    box.setText(rt::CStr(rt::Val(box.Text()) + 1));
}
} // namespace

frmMuutaRsTietoa::frmMuutaRsTietoa() : Form(QStringLiteral("frmMuutaRsTietoa")) {
    setCaption(QStringLiteral("Muuta tietoa"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setMDIChild(false);
    setStartUpPosition(2);
    Move(0, 0, 12240, 10980);

    lblMuutettava.Move(120, 180, 1500, 255);
    lblMuutettava.setCaption(QStringLiteral("Muutetaan tietoa"));
    cboMuutettava.Move(1680, 120, 3600, 315);
    cboMuutettava.setStyle(forms::vbComboDropdownList);
    cmdAloita.Move(5640, 120, 1335, 375);
    cmdAloita.setCaption(QStringLiteral("&Aloita"));
    cmdTestaa.Move(7080, 120, 1335, 375);
    cmdTestaa.setCaption(QStringLiteral("&Testaa"));
    cmdPeruuta.Move(8520, 120, 1335, 375);
    cmdPeruuta.setCaption(QStringLiteral("&Sulje"));
    cmdPeruuta.setCancel(true);
    fraMuokkaa.Move(120, 660, 11880, 9720);
    fraMuokkaa.setCaption(QStringLiteral(" Valitse muokkaustapa "));

    constexpr int kRivi = 345;
    // Rows are 345 apart, and modes above 11 move up by one row because mode 11 is hidden. Mode 12
    // lands at 300 + 4140 - 345 = 4095, just where mode 11 would be.
    const auto yla = [](int tapa) { return 300 + tapa * 345 - (tapa > 11 ? 345 : 0); };
    constexpr int kSyote = 4440; // where the inputs of a mode begin
    for (int i = 0; i < 27; ++i) {
        const bool syotteita = i >= 12;
        // Modes with inputs get a narrow button, 4260 wide from 120, so it ends at 4380 and leaves
        // 60 before the inputs at 4440.
        optMuokkaa[i].Move(120, yla(i), syotteita ? kSyote - 180 : 8400, kRivi - 45);
        optMuokkaa[i].setCaption(QString::fromUtf8(kOtsikot[i]));
    }
    // Mode 11 has no branch in uusiArvo, so it would leave values as they are; its button is kept
    // only to hold the numbering.
    optMuokkaa[11].setVisible(false);
    // Puts an input on its mode's row, raised by 15 to line up with the option button.
    const auto laatikko = [&](forms::Control& c, int tapa, int vasen, int leveys) {
        c.Move(vasen, yla(tapa) - 15, leveys, 315);
    };
    // Labels run to 11700 whatever their start, so one followed by another control on the row
    // needs narrowing afterwards.
    const auto selite = [&](forms::Label& l, int tapa, int vasen, const char* teksti) {
        l.Move(vasen, yla(tapa) + 30, 11700 - vasen, 255);
        l.setCaption(QString::fromUtf8(teksti));
    };
    laatikko(txtNumerosta, 12, kSyote, 1200);
    laatikko(txtNumerostaViitteeksi, 13, kSyote, 1200);
    selite(lblViitteeksi, 13, kSyote + 1320, "ja lasketaan viitteen tarkiste");
    laatikko(cboKopioidaanKentasta, 14, kSyote, 3000);
    laatikko(txtVakioTeksti, 15, kSyote, 3000);
    selite(lblJokaiselle, 15, kSyote + 3120, "jokaiselle");
    laatikko(txtAlustaPoisMerkkia, 16, kSyote, 600);
    selite(lblAlustaPois, 16, kSyote + 720, "merkkiä (säilytetään tiedon loppuosa)");
    laatikko(txtAlussaSailytetaan, 17, kSyote, 600);
    selite(lblAlussaSailytetaan, 17, kSyote + 720, "merkkiä (poistetaan loppuosa)");
    laatikko(txtLopustaPoisMerkkia, 18, kSyote, 600);
    selite(lblLopustaPois, 18, kSyote + 720, "merkkiä (säilytetään alkuosa)");
    laatikko(txtMerkkiinPois, 19, kSyote, 600);
    selite(lblMerkkiinPois, 19, kSyote + 720, "asti (poistetaan myös erotimerkki)");
    laatikko(txtMerkistaPois, 20, kSyote, 600);
    selite(lblMerkistaPois, 20, kSyote + 720,
           "kohdalta (säilytetään alkuosa, poistetaan erotinmerkistä alkaen loppuosa)");
    laatikko(txtKerroin, 21, kSyote, 1200);
    laatikko(cboKerrotaanTiedolla, 22, kSyote, 3000);
    laatikko(cboYhdista1, 23, kSyote, 2400);
    selite(lblJaKentta, 23, kSyote + 2520, "ja kenttä");
    laatikko(cboYhdista2, 23, kSyote + 3480, 2400);
    lblValilyonti.Move(kSyote + 6000, yla(23) + 30, 1700, 255);
    lblValilyonti.setCaption(QStringLiteral("(välilyönti väliin)"));
    laatikko(txtAlkuunTeksti, 24, kSyote, 3000);
    laatikko(txtLoppuunTeksti, 25, kSyote, 3000);
    laatikko(txtKorvattava, 26, kSyote, 2400);
    selite(lblTekstilla, 26, kSyote + 2520, "tekstillä");
    // selite made this label 11700 - 6960 = 4740 wide, which would reach over txtKorvaava at 7920.
    // At 900 it ends at 7860.
    lblTekstilla.setWidth(900);
    laatikko(txtKorvaava, 26, kSyote + 3480, 2400);

    for (forms::ComboBox* c : {&cboKopioidaanKentasta, &cboKerrotaanTiedolla, &cboYhdista1, &cboYhdista2})
        c->setStyle(forms::vbComboDropdownList);

    // Typing into a mode's box or choosing in its list chooses the mode.
    const auto valitsee = [this](forms::TextBox& box, int tapa) {
        // While Form_Load restores the stored texts, m_ladataan keeps these changes from
        // overriding the stored choice of mode.
        box.Change = [this, tapa] {
            if (!m_ladataan) optMuokkaa[tapa].setValue(true);
        };
    };
    valitsee(txtNumerosta, 12);
    valitsee(txtNumerostaViitteeksi, 13);
    valitsee(txtVakioTeksti, 15);
    valitsee(txtAlustaPoisMerkkia, 16);
    valitsee(txtAlussaSailytetaan, 17);
    valitsee(txtLopustaPoisMerkkia, 18);
    valitsee(txtMerkkiinPois, 19);
    valitsee(txtMerkistaPois, 20);
    valitsee(txtKerroin, 21);
    valitsee(txtAlkuunTeksti, 24);
    valitsee(txtLoppuunTeksti, 25);
    valitsee(txtKorvattava, 26);
    // Both boxes of mode 26 choose it, so the user can start with either one.
    valitsee(txtKorvaava, 26);
    const auto valitseeListalla = [this](forms::ComboBox& lista, int tapa) {
        lista.Click = [this, tapa] {
            if (!m_ladataan) optMuokkaa[tapa].setValue(true);
        };
    };
    valitseeListalla(cboKopioidaanKentasta, 14);
    valitseeListalla(cboKerrotaanTiedolla, 22);
    valitseeListalla(cboYhdista1, 23);
    valitseeListalla(cboYhdista2, 23);

    // Both buttons run the same code, so a test shows values computed just as the real run
    // computes them.
    cmdAloita.Click = [this] { muokkaa(KoMuokkaa::kMuuta); };
    cmdTestaa.Click = [this] { muokkaa(KoMuokkaa::kTestaa); };
    cmdPeruuta.Click = [this] { Unload(); };
}

// gMuutettavaRs must be set before the form loads, since the lists are built from it.
void frmMuutaRsTietoa::Form_Load() {
    EuroBasYht2::suojattu(700, kMuutaRsTietoaModuuli, QStringLiteral("Form_Load"), [this] {
        const db::Recordset& rs = KoMuokkaa::gMuutettavaRs;
        for (forms::ComboBox* c :
             {&cboMuutettava, &cboKopioidaanKentasta, &cboKerrotaanTiedolla, &cboYhdista1, &cboYhdista2}) {
            c->Clear();
            // Fields are added in recordset order, so a list index is also the field index.
            // kentanArvo and muokkaa rely on this, and sorting a list would make them read or
            // change the wrong field.
            for (int i = 0; i < rs.FieldCount(); ++i)
                c->AddItem(rs.Fields(i).Name());
        }
        m_ladataan = true;
        // The lists must be filled before this, so that a stored choice can be found in them.
        EuroBasYht2::se_LueFormi(muutakor(), *this);
        m_ladataan = false;
    });
    // Repeated outside the guarded block: an error during the restore skips the reset inside, and
    // typing would then no longer choose a mode.
    m_ladataan = false;
}

void frmMuutaRsTietoa::Form_Unload(int& Cancel) {
    (void)Cancel;
    EuroBasYht2::se_TallennaFormi(muutakor(), *this);
}

// Returns the first chosen option's number, or -1 when none is chosen, which muokkaa turns into a
// message.
int frmMuutaRsTietoa::valittuTapa() const {
    for (int i = 0; i < 27; ++i)
        if (optMuokkaa[i].Value()) return i;
    return -1;
}

// Reads from the row being processed, using the list index as the field index. Without a choice it
// raises an error; as uusiArvo runs before Edit, that happens before the first row is touched.
QString frmMuutaRsTietoa::kentanArvo(const db::Recordset& rivi, const forms::ComboBox& lista) const {
    if (lista.ListIndex() < 0)
        korvio::raise(korvio::err::ItemNotInCollection, QStringLiteral("Valitse kenttä"));
    return rivi.Fields(lista.ListIndex()).text();
}

// Builds the sentence shown in the confirmation and as the title of the test boxes: the mode's
// caption followed by its inputs and their labels. Modes without inputs give the caption alone. A
// new input needs a branch here too, or the user confirms without seeing it.
QString frmMuutaRsTietoa::kuvaus(int tapa) const {
    QString k = optMuokkaa[tapa].Caption();
    const auto lisaa = [&k](const QString& s) { k += QLatin1Char(' ') + s; };
    switch (tapa) {
    case 12:
        lisaa(txtNumerosta.Text());
        break;
    case 13:
        lisaa(txtNumerostaViitteeksi.Text() + lblViitteeksi.Caption());
        break;
    case 14:
        lisaa(cboKopioidaanKentasta.Text());
        break;
    case 15:
        lisaa(txtVakioTeksti.Text());
        break;
    case 16:
        lisaa(txtAlustaPoisMerkkia.Text()), lisaa(lblAlustaPois.Caption());
        break;
    case 17:
        lisaa(txtAlussaSailytetaan.Text()), lisaa(lblAlussaSailytetaan.Caption());
        break;
    case 18:
        lisaa(txtLopustaPoisMerkkia.Text()), lisaa(lblLopustaPois.Caption());
        break;
    case 19:
        lisaa(txtMerkkiinPois.Text()), lisaa(lblMerkkiinPois.Caption());
        break;
    case 20:
        lisaa(txtMerkistaPois.Text()), lisaa(lblMerkistaPois.Caption());
        break;
    case 21:
        lisaa(txtKerroin.Text());
        break;
    case 22:
        lisaa(cboKerrotaanTiedolla.Text());
        break;
    case 23:
        lisaa(cboYhdista1.Text() + lblJaKentta.Caption() + cboYhdista2.Text());
        lisaa(lblValilyonti.Caption());
        break;
    case 24:
        lisaa(txtAlkuunTeksti.Text());
        break;
    case 25:
        lisaa(txtLoppuunTeksti.Text());
        break;
    case 26:
        lisaa(txtKorvattava.Text()), lisaa(lblTekstilla.Caption()), lisaa(txtKorvaava.Text());
        break;
    default:
        break;
    }
    return k;
}

// Computes the new text for one row without writing to the recordset. It is not free of effects,
// though: modes 12 and 13 advance their number box, so it must be called just once per row.
QString frmMuutaRsTietoa::uusiArvo(int tapa, const QString& vanha, const db::Recordset& rivi) {
    using EuroBasYht2::fe_yleisval;
    switch (tapa) {
    case 0:
        return EuroBasYhteinen::fe_IsotAlkukirjaimet(vanha);
    case 1:
        return rt::UCase(vanha);
    case 2:
        return rt::LCase(vanha);
    case 3:
        // Expects five characters and a space: "00100 Helsinki" becomes "00100  HELSINKI".
        // Trimming the rest gives exactly two spaces however many there were. A value of another
        // shape, such as "Helsinki", is returned untouched, not even in capitals.
        if (vanha.size() >= 6 && vanha[5] == QLatin1Char(' '))
            return rt::UCase(vanha.left(5) + QStringLiteral("  ") + rt::Trim(vanha.mid(5)));
        return vanha;
    case 4:
        return rt::Trim(vanha);
    case 5:
        // The check digit is computed from the trimmed text and added to that same text, so outer
        // spaces end up in neither.
        return rt::Trim(vanha) + EuroBasYhteinen::fe_ViitteenTarkiste(rt::Trim(vanha));
    case 6:
        return EuroBasYht2::fe_RahamaaraLuvusta(fe_yleisval(vanha));
    case 7:
        // Modes 7 to 10 differ only in the rule text handed to the rounding function.
        return EuroBasYht2::fe_PyoristaSaannolla(vanha, QStringLiteral("\\5"));
    case 8:
        return EuroBasYht2::fe_PyoristaSaannolla(vanha, QStringLiteral("\\k"));
    case 9:
        return EuroBasYht2::fe_PyoristaSaannolla(vanha, QStringLiteral("\\m"));
    case 10:
        return EuroBasYht2::fe_PyoristaSaannolla(vanha, QStringLiteral("\\l"));
    case 12: {
        // The number is taken before the box moves on, so the first row gets the number just as
        // typed.
        const QString uusi = txtNumerosta.Text();
        seuraavaNumero(txtNumerosta);
        return uusi;
    }
    case 13: {
        // The box counts the base number only. The check digit is added to the returned value and
        // does not enter the next number.
        const QString perus = rt::Trim(txtNumerostaViitteeksi.Text());
        seuraavaNumero(txtNumerostaViitteeksi);
        return perus + EuroBasYhteinen::fe_ViitteenTarkiste(perus);
    }
    case 14:
        return kentanArvo(rivi, cboKopioidaanKentasta);
    case 15:
        return txtVakioTeksti.Text();
    case 16:
        // With a count of 2, "ABCDE" gives "CDE"; a count past the end gives an empty text.
        return vanha.mid(maara(txtAlustaPoisMerkkia));
    case 17:
        return vanha.left(maara(txtAlussaSailytetaan));
    case 18: {
        const int n = maara(txtLopustaPoisMerkkia);
        // With a count of 2, "ABCDE" gives "ABC". The size test matters because left returns the
        // whole text for a negative length, so a value shorter than the count would stay instead
        // of becoming empty.
        return vanha.size() > n ? vanha.left(vanha.size() - n) : QString();
    }
    case 19: {
        // An empty separator occurs nowhere: the value stays.
        const QString erotin = txtMerkkiinPois.Text();
        const qsizetype p = erotin.isEmpty() ? -1 : vanha.indexOf(erotin);
        // With "-" as the separator, "AB-12" gives p = 2 and the result "12". Only the first
        // occurrence counts, and a value without it is kept.
        return p >= 0 ? vanha.mid(p + 1) : vanha;
    }
    case 20: {
        const QString erotin = txtMerkistaPois.Text();
        // The same search as in mode 19, but the part before the hit is kept: "AB-12" gives "AB".
        // An empty separator is barred because indexOf would find it at 0 and empty the value.
        const qsizetype p = erotin.isEmpty() ? -1 : vanha.indexOf(erotin);
        return p >= 0 ? vanha.left(p) : vanha;
    }
    case 21:
        return rt::CStr(fe_yleisval(vanha) * fe_yleisval(txtKerroin.Text()));
    case 22:
        // The factor is read from the same row as the value, so it can differ from row to row.
        return rt::CStr(fe_yleisval(vanha) * fe_yleisval(kentanArvo(rivi, cboKerrotaanTiedolla)));
    case 23:
        return kentanArvo(rivi, cboYhdista1) + QLatin1Char(' ') + kentanArvo(rivi, cboYhdista2);
    case 24:
        return txtAlkuunTeksti.Text() + vanha;
    case 25:
        return vanha + QLatin1Char(' ') + txtLoppuunTeksti.Text();
    case 26:
        return EuroBasYht2::fe_KorvaaKaikki(vanha, txtKorvattava.Text(), txtKorvaava.Text());
    default:
        return vanha;
    }
}

// Runs the chosen mode over all rows, either storing the results or only showing them, as ajotapa
// says. The questions come before the first row is read, so refusing one leaves the data and the
// number boxes unchanged.
void frmMuutaRsTietoa::muokkaa(int ajotapa) {
    EuroBasYht2::suojattu(701, kMuutaRsTietoaModuuli, QStringLiteral("muokkaa"), [&] {
        if (cboMuutettava.ListIndex() < 0) {
            forms::MsgBox(QStringLiteral("Valitse ensin muutettava kenttä !"), forms::vbExclamation,
                          QStringLiteral("MUUTETTAVA KENTTÄ PUUTTUU"));
            if (cboMuutettava.isShownInForm()) cboMuutettava.SetFocus();
            return;
        }
        const int tapa = valittuTapa();
        if (tapa < 0) {
            forms::MsgBox(QStringLiteral("Valitse ensin muokkaustapa"));
            return;
        }
        const QString kentta = cboMuutettava.Text();
        // Index and name are taken together: the index addresses the field in the loop, the name
        // is for the question.
        const int k = cboMuutettava.ListIndex();
        const QString selitys = kuvaus(tapa);
        if (forms::MsgBox(QStringLiteral("Muokataan tietoa ") + kentta + QStringLiteral(" seuraavasti:") +
                              QLatin1Char('\n') + selitys,
                          forms::vbYesNo | forms::vbQuestion,
                          QStringLiteral("MUUTETAAN TIETOA")) != forms::vbYes)
            return;
        const bool testi = ajotapa == KoMuokkaa::kTestaa;
        // Only the storing run asks a second time.
        if (!testi && forms::MsgBox(QStringLiteral("VARMISTA VIELÄ:MUOKKAUS ON PERUUTTAMATON, MUOKATAANKO"),
                                    forms::vbYesNo | forms::vbQuestion,
                                    QStringLiteral("MUOKATAAN TIETOA")) != forms::vbYes)
            return;
        forms::setMousePointer(forms::vbHourglass);
        // The pass moves a clone instead of gMuutettavaRs itself, and starts from its first row
        // wherever the clone stands.
        db::Recordset rs = KoMuokkaa::gMuutettavaRs.Clone();
        // An empty recordset has no first record to move to. The loop condition repeats the count
        // test, so with no rows nothing is read.
        if (rs.RecordCount() > 0) rs.MoveFirst();
        const db::FieldType tyyppi = rs.Fields(k).Type();
        while (rs.RecordCount() > 0 && !rs.Eof()) {
            const QString vanha = rs.Fields(k).text();
            // Runs before Edit, so a mode that reads another field sees the stored values of this
            // row.
            const QString uusi = uusiArvo(tapa, vanha, rs);
            if (testi) {
                // Cancel ends the test at this row, while OK goes on to the next.
                if (forms::MsgBox(QLatin1Char('\'') + vanha + QStringLiteral("' -> '") + uusi +
                                      QLatin1Char('\''),
                                  forms::vbOKCancel, selitys) == forms::vbCancel)
                    break;
            } else {
                // Each row is stored by its own Update before the next one is read, so if an error
                // stops the run, the rows already passed keep their new values.
                rs.Edit();
                // uusiArvo returns text, so it is converted here to suit the field: whole numbers
                // through CLng, decimal kinds through fe_yleisval, and other kinds are stored as
                // text.
                if (tyyppi == db::dbInteger || tyyppi == db::dbLong || tyyppi == db::dbByte)
                    rs.Fields(k) = rt::CLng(QVariant(rt::Val(uusi)));
                else if (tyyppi == db::dbDouble || tyyppi == db::dbSingle || tyyppi == db::dbCurrency)
                    rs.Fields(k) = EuroBasYht2::fe_yleisval(uusi);
                else if (tyyppi == db::dbDate)
                    // A date field takes the typed day, or Null when emptied; a text that is
                    // no date stops the run rather than storing something unreadable.
                    rs.Fields(k) = uusi.trimmed().isEmpty() ? QVariant() : QVariant(rt::CDate(uusi));
                else
                    rs.Fields(k) = uusi;
                rs.Update();
            }
            rs.MoveNext();
        }
        forms::setMousePointer(forms::vbDefault);
        // A test has stored nothing, so the views need no refresh and the dialog stays open for
        // another try or the real run.
        if (testi) return;
        // The views get the register afresh, so every changed row shows at once.
        if (!KoGlobaalit::gdbKortisto.isEmpty()) {
            // This opens the whole table as a new recordset, so the views must be handed the new
            // object; otherwise they would go on showing the old one.
            KoGlobaalit::gKortistoRs = db::OpenDatabase(KoGlobaalit::gdbKortisto)
                                           .OpenRecordset(KoGlobaalit::gKortistoTaulu, db::dbOpenDynaset);
            for (forms::Form* f : forms::Forms()) {
                if (f->Name() != QLatin1String("frmSelaustila") && f->Name() != QLatin1String("frmRivitila"))
                    continue;
                // The kind is checked before the cast, since the control is found by name only.
                forms::Control* c = f->findControl(QStringLiteral("datKortisto"));
                if (c && c->kind() == forms::ControlKind::DataControl)
                    static_cast<forms::DataControl*>(c)->setRecordset(KoGlobaalit::gKortistoRs);
            }
        }
        // Closing comes last and leads to Form_Unload, which stores the inputs, including a number
        // box as the run left it.
        Unload();
    });
}
