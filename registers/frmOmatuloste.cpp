/*
 * Lays out the ten column rows of the dialog, fills their lists from the fields of the open
 * register and keeps the total width up to date while widths are typed. Each button ends in
 * lopeta, which stores the way out in Tag and gPeruttu and then hides the form without unloading
 * it, so the controls still hold what was entered. Listat then turns the rows into the four
 * parallel lists of the engine.
 */
#include "registers/frmOmatuloste.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Pyoristys.h"
#include "platform/db/Recordset.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "registers/KoGlobaalit.h"
#include "shell/frmPerustiedot.h"

namespace {

// Row i starts at 2100 + i * 370. The last row, i = 9, starts at 5430 and ends at 5745, just above
// the total panels at 5900; one more row would run into them.
constexpr int kRiveja = 10;
constexpr int kRiviYla = 2100;
constexpr int kRivinKorkeus = 370;

// The format items in list order and the code each gives to the printout engine.
const struct {
    const char* teksti;
    // Chosen by list index: Form_Load adds the texts in this order and Listat reads the code at
    // the same index.
    const char* koodi;
} kMuodot[] = {{"vasemmalle tasaus", "v"},
               {"oikealle tasaus", "o"},
               {"päivämäärämuoto", "p"},
               {"1 desim., ei yhteenlaskua", "y"},
               {"2 desim., ei yhteenlaskua", "r"},
               {"kokonaisluku, yhteenlasku", "0"},
               {"1 desim., yhteenlasku", "0.0"},
               {"2 desim., yhteenlasku", "0.00"},
               {"yhteenlasku", "."}};

} // namespace

frmOmatuloste::frmOmatuloste() : Form(QStringLiteral("frmOmatuloste")) {
    setCaption(QStringLiteral("Omatulosteen määrittely"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 10020, 7440);
    lblMenuNimi.setCaption(QStringLiteral("Tulosteen nimi valikossa"));
    lblPaaotsikko.setCaption(QStringLiteral("Tulosteen pääotsikko"));
    lblOtsikko2.setCaption(QStringLiteral("otsikko 2"));
    lblOtsikko3.setCaption(QStringLiteral("otsikko 3"));
    lblFonttikoko.setCaption(QStringLiteral("Fonttikoko"));
    lblKenttaOts.setCaption(QStringLiteral("Kenttä"));
    lblOtsikkoOts.setCaption(QStringLiteral("Otsikko"));
    lblLeveysOts.setCaption(QStringLiteral("Leveys cm"));
    lblTabOhjeOts.setCaption(QStringLiteral("Tab.ohje"));
    lblLeveysYhteensa.setCaption(QStringLiteral("Leveys yhteensä"));
    lblLeveysYhteensa.setAlignment(1);
    lblKautta.setCaption(QStringLiteral("/"));

    // Row 0 is the design row; rows 1..9 are loaded row by row, so that the controls of one
    // row follow each other in the window's control order and in its form-state file.
    const auto sijoita = [](forms::Control& c, int x, int w, int i) {
        c.Move(x, kRiviYla + i * kRivinKorkeus, w, 315);
        c.setVisible(true);
    };
    for (int i = 0; i < kRiveja; ++i) {
        if (i > 0) {
            lstKentta.Load(i);
            txtOtsikko.Load(i);
            txtLeveys.Load(i);
            lstTabOhje.Load(i);
        }
        sijoita(lstKentta[i], 120, 2800, i);
        sijoita(txtOtsikko[i], 3000, 2800, i);
        sijoita(txtLeveys[i], 5900, 1000, i);
        sijoita(lstTabOhje[i], 7000, 2800, i);
        lstKentta[i].setStyle(forms::vbComboDropdownList);
        lstTabOhje[i].setStyle(forms::vbComboDropdownList);
        // The field name is offered as the heading only while the heading is empty, so a heading
        // already there survives a new choice of field.
        lstKentta[i].Click = [this, i] {
            if (txtOtsikko[i].Text().isEmpty()) txtOtsikko[i].setText(lstKentta[i].Text());
        };
        txtLeveys[i].Change = [this] { LaskeLeveysYhteensa(); };
    }

    cmdOK.setCaption(QStringLiteral("&Tulosta"));
    cmdTestituloste.setCaption(QStringLiteral("T&estituloste"));
    cmdTallenna.setCaption(QStringLiteral("T&allenna"));
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] { lopeta(QString(), false); };
    cmdTestituloste.Click = [this] { lopeta(QStringLiteral("testituloste"), false); };
    cmdTallenna.Click = [this] { lopeta(QStringLiteral("tallenna"), false); };
    // Cancelling hands the current Tag back unchanged, so only gPeruttu tells this way out from
    // the others.
    cmdPeruuta.Click = [this] { lopeta(Tag(), true); };
}

void frmOmatuloste::Form_Load() {
    db::Recordset& rs = KoGlobaalit::gKortistoRs;
    for (int i = 0; i < kRiveja; ++i) {
        lstKentta[i].Clear();
        // The empty first item lets a row be set back to no field; without an open register it is
        // the only item.
        lstKentta[i].AddItem(QString());
        if (!rs.isNothing()) {
            for (int f = 0; f < rs.FieldCount(); ++f)
                lstKentta[i].AddItem(rs.Fields(f).Name());
        }
        lstTabOhje[i].Clear();
        for (const auto& m : kMuodot)
            lstTabOhje[i].AddItem(QString::fromUtf8(m.teksti));
        lstTabOhje[i].setListIndex(-1);
    }
    print::Printer& p = print::printer();
    if (p.hasDevice()) {
        // The scale mode must be set before ScaleWidth is read, or the width would not be in
        // centimetres. Without a printer the panel is left as it is.
        p.setScaleMode(print::vbCentimeters);
        pnlKirjoittimenLeveys.setCaption(rt::CStr(Syotto::KaksDes(p.ScaleWidth() - 1.5)));
    }
    txtFonttikoko.setText(QStringLiteral("10"));
}

void frmOmatuloste::LaskeLeveysYhteensa() {
    double summa = 0;
    // The exists test stops the sum at the first row not yet loaded, as a Change during
    // construction can come before all ten rows are there.
    for (int i = 0; i < kRiveja && txtLeveys.exists(i); ++i) {
        const double w = EuroBasYht2::fe_yleisval(txtLeveys[i].Text());
        // Each used column also takes a gap of 0.1 cm: widths 3 and 4.5 give 3.1 + 4.6 = 7.7. A
        // width of zero or less adds no gap either.
        if (w > 0) summa += w + 0.1;
    }
    pnlLeveysYhteensa.setCaption(rt::CStr(summa));
}

// Every row closes its segment with a semicolon, also when empty, so each list has ten segments.
// Fields Nimi and Puh in the first two rows give "Nimi;Puh;;;;;;;;;".
KoRsTulosta::OmatulosteListat frmOmatuloste::Listat() const {
    KoRsTulosta::OmatulosteListat l;
    const QLatin1Char loppu(';');
    for (int i = 0; i < kRiveja; ++i) {
        l.kentat += lstKentta[i].Text() + loppu;
        l.otsikot += txtOtsikko[i].Text() + loppu;
        l.leveydet += txtLeveys[i].Text() + loppu;
        const int m = lstTabOhje[i].ListIndex();
        // A row without a format keeps an empty segment, so the four lists stay aligned.
        l.muodot +=
            (m >= 0 && m < int(std::size(kMuodot)) ? QString::fromUtf8(kMuodot[m].koodi) : QString()) + loppu;
    }
    return l;
}

void frmOmatuloste::lopeta(const QString& tag, bool peruttu) {
    // Both results are set before Hide, since a caller waiting in a modal Show goes on as soon as
    // the form is hidden.
    setTag(tag);
    Perusasetukset::gPeruttu = peruttu;
    Hide();
}
