/*
 * Sets up two dialogs: one that asks for the limits and the output target of a statistic, and one
 * that records whether the product cards' purchase prices include tax. The first is only hidden
 * when answered, so its fields can still be read, and it tells through gPeruttu whether it was
 * cancelled. The second keeps its answer in a file in the company's folder. fe_OstohinnatBrutto
 * loads that dialog, reads the answer and unloads it again, which is how the margin reports get
 * it.
 */
#include "family/reports/statistics/frmTilastokysely.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "shell/frmPerustiedot.h"

frmTilastokysely::frmTilastokysely() : Form(QStringLiteral("frmTilastokysely")) {
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 5415, 7455);
    setCaption(kOletusotsikko);
    lblAlkaen.setCaption(QStringLiteral("Alkaen"));
    lblPaattyen.setCaption(QStringLiteral("Päättyen"));
    fraMyyja.setCaption(QStringLiteral("Myyjä"));
    optKaikkiMyyjat.setCaption(QStringLiteral("Kaikki myyjät"));
    optYksiMyyja.setCaption(QStringLiteral("Myyjä"));
    // Each frame starts with one option chosen, so a report finds an answer in every group even if
    // the user touches nothing.
    optKaikkiMyyjat.setValue(true);
    fraTuote.setCaption(QStringLiteral("Tuotteet"));
    optKaikki.setCaption(QStringLiteral("Kaikki"));
    optTuoteryhma.setCaption(QStringLiteral("Tuoteryhmä"));
    optTuote.setCaption(QStringLiteral("Tuote"));
    optKaikki.setValue(true);
    lblAsno.setCaption(QStringLiteral("Asiakasnro"));
    lblEraantynytPvm.setCaption(QStringLiteral("Erääntynyt"));
    fraAsnot.setCaption(QStringLiteral("Asiakasnumerot"));
    optAsnoKaikki.setCaption(QStringLiteral("Kaikki"));
    optAsnoVali.setCaption(QStringLiteral("Väli"));
    optAsnoKaikki.setValue(true);
    fraRajaus.setCaption(QStringLiteral("Rajaus"));
    optKaikkiAsiakkaat.setCaption(QStringLiteral("Kaikki"));
    optSivua.setCaption(QStringLiteral("Sivuja"));
    optAsiakasta.setCaption(QStringLiteral("Asiakkaita"));
    optKaikkiAsiakkaat.setValue(true);
    fraJarjestys.setCaption(QStringLiteral("Järjestys"));
    optAakkos.setCaption(QStringLiteral("Nimi"));
    optOstos.setCaption(QStringLiteral("Ostot"));
    optKate.setCaption(QStringLiteral("Kate"));
    optAvoinna.setCaption(QStringLiteral("Avoinna"));
    optEraantynyt.setCaption(QStringLiteral("Erääntynyt"));
    optAakkos.setValue(true);
    fraTulostus.setCaption(QStringLiteral("Tulostus"));
    optRuudulle.setCaption(QStringLiteral("Ruudulle"));
    optKirjoittimelle.setCaption(QStringLiteral("Kirjoittimelle"));
    optEnintaan.setCaption(QStringLiteral("Enintään sivuja"));
    optLevylle.setCaption(QStringLiteral("Levylle"));
    optLeikepoydalle.setCaption(QStringLiteral("Leikepöydälle"));
    optRuudulle.setValue(true);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] { cmdPeruuta_Click(); };
    // The window keeps the last answers; a box entered is selected whole, so typing replaces
    // the old answer.
    for (forms::TextBox* t : {&txtAlkaen, &txtPaattyen, &txtMyyja, &txtTuoteryhma, &txtTuotenumero, &txtAsno,
                              &txtEraantynytPvm, &txtAsnoAla, &txtAsnoYla, &txtSivua, &txtAsiakasta})
        t->GotFocus = [t] {
            t->setSelStart(0);
            t->setSelLength(int(t->Text().size()));
        };
}

void frmTilastokysely::cmdOK_Click() {
    // The flag is set before hiding, so it is already right when the caller goes on. OK must clear
    // it, or an earlier cancel would still be in force.
    Perusasetukset::gPeruttu = false;
    Hide();
}

void frmTilastokysely::cmdPeruuta_Click() {
    Perusasetukset::gPeruttu = true;
    Hide();
}

namespace {
// Put together on each call, so it follows a change of company. The two parts are joined without a
// separator, so gFirmanPolku has to end with one.
QString hinnoitteluOma() {
    return Globaalit::gFirmanPolku + QStringLiteral("hinnoittelu.oma");
}
} // namespace

frmHinnoittelutapa::frmHinnoittelutapa() : Form(QStringLiteral("frmHinnoittelutapa")) {
    setCaption(QStringLiteral("Hinnoittelutapa"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4920, 2235);
    fraOstohinnat.setCaption(QStringLiteral("Tuotekortiston ostohinnat"));
    optBrutto.setCaption(QStringLiteral("&verollisia"));
    optNetto.setCaption(QStringLiteral("v&erottomia"));
    // This is the answer for a company that has no saved file yet; Form_Load replaces it when
    // there is one.
    optBrutto.setValue(true);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    // Unloads without saving, so the file keeps the earlier answer.
    cmdPeruuta.Click = [this] { Unload(); };
}

void frmHinnoittelutapa::Form_Load() {
    if (EuroBasYht2::fe_OnkoTiedosto(hinnoitteluOma())) EuroBasYht2::se_LueFormi(hinnoitteluOma(), *this);
}

void frmHinnoittelutapa::cmdOK_Click() {
    // Saved before unloading, while the controls still hold the answer.
    EuroBasYht2::se_TallennaFormi(hinnoitteluOma(), *this);
    Unload();
}

namespace Tilasto {
bool fe_OstohinnatBrutto() {
    // Read afresh from the kept state: a window left loaded from another company would
    // otherwise answer for the wrong folder.
    if (forms::Form* auki = forms::loadedInstance<frmHinnoittelutapa>()) auki->Unload();
    frmHinnoittelutapa& w = forms::instance<frmHinnoittelutapa>();
    // Prices count as net only when optNetto is chosen and optBrutto is not. With neither chosen,
    // the answer is that they include tax.
    const bool brutto = w.optBrutto.Value() || !w.optNetto.Value();
    // Unloaded again so that the next question starts from the file of the company open at that
    // time.
    w.Unload();
    return brutto;
}
} // namespace Tilasto
