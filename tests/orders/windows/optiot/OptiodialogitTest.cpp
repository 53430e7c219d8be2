// The option dialogs of the order windows: defaults, the file written on OK only, the
// file read back on load, and the readers of each option by key or through the dialog.
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/Tilausoptiot.h"
#include "tests/orders/windows/optiot/OptiotFixture.h"

#include <functional>

using namespace optiotest;

namespace {

// Checks the option dialogs from two sides: what OK and Peruuta do to a dialog's file, and what
// the Tilausoptiot readers answer for given file contents. The rows of dialogit() all go through
// the same three tests, which open the dialog with its avaa and press a button from a modal
// handler. The rows of Lukija each set up one file, or none, and ask one reader. The closing tests
// cover the state the two sides share: a dialog loaded by a reader keeps its values until it is
// unloaded, so a file has to be written before the load that should see it.
struct Dialogi {
    // Serves both as the form name the modal handler is registered under and as the test's name
    // suffix, so it must be unique and hold only characters that a test name allows.
    const char* nimi;
    // UTF-8 text, converted with fromUtf8 before it is compared with the caption.
    const char* otsikko;
    const char* tiedosto;
    // The static command that shows the dialog modally; it returns once the handler's button press
    // has closed the dialog.
    std::function<void()> avaa;
    QStringList oletukset; // the file OK writes when nothing was stored
};

// One row per dialog, built on the first call and kept, so the references that d() hands out stay
// valid. A new dialog needs only a row here to get all three DialogiTest tests. The default lines
// are compared as a whole list, so they must stand in the order in which OK writes them.
const std::vector<Dialogi>& dialogit() {
    static const std::vector<Dialogi> d{
        {"frmALVkayttaytyminen",
         "Vapaan tekstin ALV-koodin ja yksikön käyttäytyminen",
         "alvkaytt.oma",
         frmALVkayttaytyminen::avaa,
         {"optTekstirivi = True", "optUusiTuote = False"}},
        {"frmTallTuot",
         "Uusien tuotteiden tallentuminen",
         "talltuot.oma",
         frmTallTuot::avaa,
         {"chkTallenna = 1"}},
        {"frmKolmenKertolasku",
         "Kolmen tekijän kertolasku",
         "kolmkert.oma",
         frmKolmenKertolasku::avaa,
         {"chkKolmenKertolasku = 0"}},
        {"frmMaaritaNumerointiVerkkokaytossa",
         "Määritä vapaan numeron haku tallennettaessa (esim. verkkokäytössä)",
         "vapaanum.oma",
         frmMaaritaNumerointiVerkkokaytossa::avaa,
         {"chkEtsiMyyntitilausnumero = 1", "chkEtsiOstotilausnumero = 1"}},
        {"frmMaaritaAsiakaskohtainenTuotekortisto",
         "Määritä asiakaskohtainen tuotekortisto",
         "astuote.oma",
         frmMaaritaAsiakaskohtainenTuotekortisto::avaa,
         {"chkAlaEtsiAsiakaskohtaistaTuotekortistoa = 1"}},
        {"frmMaaritaVarastotilanteenNaytto",
         "Määritä varastotilanteen näyttäminen",
         "maarvana.oma",
         frmMaaritaVarastotilanteenNaytto::avaa,
         {"chkNayta = 1"}},
        {"frmMaaritaVarastonKorjaaminen",
         "Määritä varastomäärän korjaaminen",
         "maarvkor.oma",
         frmMaaritaVarastonKorjaaminen::avaa,
         {"optLahetettaKorjattaessa = True", "optLahetettyaMyyntitilaustaKorjattaessa = False"}},
        {"frmToimitusViikonpaiva",
         "Toimitusviikonpäivä",
         "vkonpva.oma",
         frmToimitusViikonpaiva::avaa,
         {"optViikonpaiva(0) = False", "optViikonpaiva(1) = False", "optViikonpaiva(2) = False",
          "optViikonpaiva(3) = False", "optViikonpaiva(4) = True", "optViikonpaiva(5) = False",
          "optViikonpaiva(6) = False"}},
        {"frmMaaritaLahetteenNollarivit",
         "Määritä lähetteen nollarivit",
         "lahnolla.oma",
         frmMaaritaLahetteenNollarivit::avaa,
         {"chkNollatMukaan = 1"}},
        {"frmLahetteeseenTilausnumero",
         "Lähetteeseen tilausnumero",
         "lahtilno.oma",
         frmLahetteeseenTilausnumero::avaa,
         {"chkLahetteeseenTilausnumero = 1"}},
        {"frmViitteemmeKenttaanMyyjamme",
         "Määritä lähetteiden Viitteemme-kenttä",
         "vmmemmme.oma",
         frmViitteemmeKenttaanMyyjamme::avaa,
         {"chkViitteemmeKenttaanMyyjamme = 0"}},
        {"frmOstonALVpros",
         "Määritä oston oletus-alv-prosentti",
         "ostonalv.oma",
         frmOstonALVpros::avaa,
         {"optTuotteenALVkoodia = True", "optVakioarvoa = False", "txtVakioarvo = "}},
        {"frmMaaritaMyyjamme",
         "Myyjämme tietojen määritys",
         "maamymme.oma",
         frmMaaritaMyyjamme::avaa,
         {"optLaskOs = True", "optToimOs = False", "optTilOs = False"}},
        {"frmToimitusosoite",
         "Toimitusosoitteen haun määritys",
         "toimos.oma",
         frmToimitusosoite::avaa,
         {"chkHaeToimOs = 1", "chkHaeLaskOs = 1", "chkPidaToimitusosoitteena = 1"}},
        {"frmNoutopiste",
         "Noutopisteen haun määritys",
         "noutopis.oma",
         frmNoutopiste::avaa,
         {"chkHaeNouto = 1", "chkHaeTavToim = 1"}},
        {"frmKursoriMyynti",
         "Kursorin asetukset",
         "kursormy.oma",
         frmKursoriMyynti::avaa,
         {"optLaskOsNo = True", "optLaskOs = False"}},
        {"frmKursoriOsto",
         "Kursorin asetukset",
         "kursoros.oma",
         frmKursoriOsto::avaa,
         {"optTavToimNo = True", "optTavToim = False"}},
    };
    return d;
}

// Every stored value turned to another valid one: check boxes flipped, the chosen option
// moved to the group's last option, text boxes given a text.
QStringList kaanna(const QStringList& oletukset) {
    QStringList out = oletukset;
    // Index of the last line that was False on input. A line turned from True to False is not
    // recorded, so the option chosen at first is never picked again.
    int viimeinenVaihtoehto = -1;
    for (int i = 0; i < out.size(); ++i) {
        QString& r = out[i];
        // The suffix is matched with its " = ", so a text value that merely ends in 1 or 0, such
        // as "= 21", is not taken for a check box.
        if (r.endsWith(" = 1"))
            r.replace(r.size() - 1, 1, "0");
        else if (r.endsWith(" = 0"))
            r.replace(r.size() - 1, 1, "1");
        else if (r.endsWith(" = True"))
            r.replace(r.size() - 4, 4, "False");
        else if (r.endsWith(" = False"))
            viimeinenVaihtoehto = i;
        else
            r += "24";
    }
    // Done after the loop, when the last False line is known, so that exactly one option ends up
    // chosen. For the weekdays, option 4 turns False in the loop and option 6 turns True here. A
    // file with check boxes only leaves the index at -1 and skips this.
    if (viimeinenVaihtoehto >= 0) out[viimeinenVaihtoehto].replace(" = False", " = True");
    return out;
}

// Parametrised by an index into dialogit() instead of the row itself, so the row is looked up
// through d() when needed.
class DialogiTest : public OptiotTest, public ::testing::WithParamInterface<size_t> {
  protected:
    const Dialogi& d() const { return dialogit()[GetParam()]; }

    // Shows the dialog through its menu command and presses the button, checking what
    // the user sees on the way.
    void avaaJaPaina(const char* painike, const std::function<void(forms::Form&)>& ennen = {}) {
        // Set by the handler; without it a dialog that never opened would pass, because the checks
        // inside the handler would simply not run.
        bool nahty = false;
        // The handler has to be registered before avaa() is called, as it runs while the modal
        // dialog is open and its button press is what ends the dialog.
        h->onModal(d().nimi, [&](forms::Form& f) {
            nahty = true;
            EXPECT_EQ(f.Caption(), QString::fromUtf8(d().otsikko));
            EXPECT_FALSE(f.MinButton());
            EXPECT_FALSE(f.MaxButton());
            // Runs on the loaded dialog just before the button press, so a test can change control
            // values as a user would.
            if (ennen) ennen(f);
            // The button is looked up by control name, so painike must name a control that the
            // dialog has.
            h->click(*f.findControl(painike));
        });
        d().avaa();
        EXPECT_TRUE(nahty);
        // No form may stay loaded: the next opening in the same test must load anew from the file
        // instead of showing values held from before.
        EXPECT_EQ(forms::Forms().size(), 0u) << "the dialog unloads";
    }
};

// Peruuta goes first, while no file exists, so any write by it would show as a new file. The
// second opening still finds no file, so what OK writes is the dialog's own set of defaults.
TEST_P(DialogiTest, CancelStoresNothingAndOkStoresTheDefaults) {
    avaaJaPaina("cmdPeruuta");
    EXPECT_FALSE(onko(d().tiedosto));
    avaaJaPaina("cmdOK");
    EXPECT_EQ(rivit(d().tiedosto), d().oletukset);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_P(DialogiTest, LoadReadsTheStoredValuesBack) {
    const QStringList tallennettu = kaanna(d().oletukset);
    // Guards the test itself: if the turned values equalled the defaults, a load that ignored the
    // file would pass too. With "chkTallenna = 1" turned to 0, such a load would make OK write 1
    // and fail below.
    ASSERT_NE(tallennettu, d().oletukset);
    kirjoita(d().tiedosto, tallennettu);
    // OK writes what the controls hold, so the file comes back unchanged only when the load
    // put every stored value into its control.
    avaaJaPaina("cmdOK");
    EXPECT_EQ(rivit(d().tiedosto), tallennettu);
}

TEST_P(DialogiTest, CancelLeavesTheStoredFileAsItWas) {
    kirjoita(d().tiedosto, d().oletukset);
    // Every check box is flipped, 1 - Value turning 0 into 1 and 1 into 0, and the option buttons
    // are set in turn, so the controls no longer match the file when Peruuta is pressed. A write
    // on cancel would then show as a difference.
    avaaJaPaina("cmdPeruuta", [](forms::Form& f) {
        for (forms::Control* c : f.Controls()) {
            if (auto* chk = dynamic_cast<forms::CheckBox*>(c)) chk->setValue(1 - chk->Value());
            if (auto* opt = dynamic_cast<forms::OptionButton*>(c)) opt->setValue(true);
        }
    });
    EXPECT_EQ(rivit(d().tiedosto), d().oletukset);
}

// The range excludes its end, so the indexes run from 0 to the last row and follow the table when
// rows are added.
INSTANTIATE_TEST_SUITE_P(Kaikki, DialogiTest, ::testing::Range<size_t>(0, dialogit().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             // The form's name replaces the bare index in the test name, so a
                             // failure tells which dialog it concerns.
                             return std::string(dialogit()[i.param].nimi);
                         });

// ---- Readers ------------------------------------------------------------------------------

struct Lukija {
    const char* nimi;
    // Takes no arguments and gives a bool; readers of another shape are wrapped in a lambda or a
    // helper such as vakioAlv.
    std::function<bool()> lue;
    // Needed in the rows without contents too, although nothing is written then: it tells which
    // file's absence the row is about.
    const char* tiedosto;
    QStringList sisalto; // empty: no file
    bool odotettu;
};

// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Lukija. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Lukija& t, std::ostream* os) {
    *os << t.nimi;
}

class LukijaTest : public OptiotTest, public ::testing::WithParamInterface<Lukija> {};

TEST_P(LukijaTest, ReadsTheStoredOptionOrItsDefault) {
    const Lukija& l = GetParam();
    // The file must be in place before the reader is called, since a reader may load a dialog that
    // then holds on to its values.
    if (!l.sisalto.isEmpty()) kirjoita(l.tiedosto, l.sisalto);
    EXPECT_EQ(l.lue(), l.odotettu);
    EXPECT_TRUE(reports.isEmpty());
}

// Fits ostonVakioAlv to Lukija by dropping the value it gives through its argument; the value
// itself is checked in PurchaseVatProposalGivesTheFixedValueWhenChosen.
bool vakioAlv() {
    QString arvo;
    return Tilausoptiot::ostonVakioAlv(arvo);
}

using namespace Tilausoptiot;

INSTANTIATE_TEST_SUITE_P(
    Avaimella, LukijaTest,
    ::testing::Values(
        // alvkaytt.oma: anything but "False" is the free-text row.
        Lukija{"tekstiriviIlmanTiedostoa", tekstiriviNollaksi, "alvkaytt.oma", {}, true},
        Lukija{"tekstiriviFalse",
               tekstiriviNollaksi,
               "alvkaytt.oma",
               {"optTekstirivi = False", "optUusiTuote = True"},
               false},
        Lukija{"tekstiriviTrue", tekstiriviNollaksi, "alvkaytt.oma", {"optTekstirivi = True"}, true},
        // talltuot.oma: only "0" turns the storing off.
        Lukija{"tallennaIlmanTiedostoa", tallennaUudetTuotteet, "talltuot.oma", {}, true},
        Lukija{"tallenna0", tallennaUudetTuotteet, "talltuot.oma", {"chkTallenna = 0"}, false},
        Lukija{"tallenna1", tallennaUudetTuotteet, "talltuot.oma", {"chkTallenna = 1"}, true},
        Lukija{"tallennaIlmanRivia", tallennaUudetTuotteet, "talltuot.oma", {"jotainMuuta = 0"}, true},
        // kolmkert.oma: only "1" turns it on.
        Lukija{"kolmenIlmanTiedostoa", kolmenKertolasku, "kolmkert.oma", {}, false},
        Lukija{"kolmen1", kolmenKertolasku, "kolmkert.oma", {"chkKolmenKertolasku = 1"}, true},
        Lukija{"kolmenTrue", kolmenKertolasku, "kolmkert.oma", {"chkKolmenKertolasku = True"}, false},
        Lukija{"haeToimOsIlmanTiedostoa", haeToimOs, "toimos.oma", {}, true},
        Lukija{"haeToimOs0", haeToimOs, "toimos.oma", {"chkHaeToimOs = 0", "chkHaeLaskOs = 1"}, false},
        Lukija{"haeLaskOs0", haeLaskOs, "toimos.oma", {"chkHaeToimOs = 1", "chkHaeLaskOs = 0"}, false},
        Lukija{"haeNoutoIlmanTiedostoa", haeNouto, "noutopis.oma", {}, true},
        Lukija{"haeNouto0", haeNouto, "noutopis.oma", {"chkHaeNouto = 0"}, false},
        Lukija{"haeTavToim0", haeTavToim, "noutopis.oma", {"chkHaeNouto = 0", "chkHaeTavToim = 0"}, false},
        Lukija{"kursoriMyIlmanTiedostoa", [] { return kursoriNimeen(false); }, "kursormy.oma", {}, false},
        Lukija{"kursoriMyNimeen",
               [] { return kursoriNimeen(false); },
               "kursormy.oma",
               {"optLaskOsNo = False", "optLaskOs = True"},
               true},
        Lukija{"kursoriOsNimeen",
               [] { return kursoriNimeen(true); },
               "kursoros.oma",
               {"optTavToimNo = False", "optTavToim = True"},
               true}),
    [](const ::testing::TestParamInfo<Lukija>& i) { return std::string(i.param.nimi); });

// The answers without a file repeat the defaults listed in dialogit(): "chkNayta = 1" there is
// true here, "chkViitteemmeKenttaanMyyjamme = 0" is false. A changed default therefore has to be
// changed in both tables. The two order number rows set their keys to opposite values, so a reader
// that took the other check box would give the wrong answer.
INSTANTIATE_TEST_SUITE_P(
    Dialogista, LukijaTest,
    ::testing::Values(
        Lukija{"etsiMyIlmanTiedostoa", etsiVapaaMyyntitilausnumero, "vapaanum.oma", {}, true},
        Lukija{"etsiOsIlmanTiedostoa", etsiVapaaOstotilausnumero, "vapaanum.oma", {}, true},
        Lukija{"etsiMy0",
               etsiVapaaMyyntitilausnumero,
               "vapaanum.oma",
               {"chkEtsiMyyntitilausnumero = 0", "chkEtsiOstotilausnumero = 1"},
               false},
        Lukija{"etsiOs0",
               etsiVapaaOstotilausnumero,
               "vapaanum.oma",
               {"chkEtsiMyyntitilausnumero = 1", "chkEtsiOstotilausnumero = 0"},
               false},
        Lukija{"alaEtsiIlmanTiedostoa", alaEtsiAsiakaskohtaistaTuotekortistoa, "astuote.oma", {}, true},
        Lukija{"alaEtsi0",
               alaEtsiAsiakaskohtaistaTuotekortistoa,
               "astuote.oma",
               {"chkAlaEtsiAsiakaskohtaistaTuotekortistoa = 0"},
               false},
        Lukija{"naytaIlmanTiedostoa", naytaVarastotilanne, "maarvana.oma", {}, true},
        Lukija{"nayta0", naytaVarastotilanne, "maarvana.oma", {"chkNayta = 0"}, false},
        Lukija{"lahetettaIlmanTiedostoa", korjaaLahetettaKorjattaessa, "maarvkor.oma", {}, true},
        Lukija{"lahetettyaIlmanTiedostoa",
               korjaaLahetettyaMyyntitilaustaKorjattaessa,
               "maarvkor.oma",
               {},
               false},
        Lukija{"lahetettyaValittu",
               korjaaLahetettyaMyyntitilaustaKorjattaessa,
               "maarvkor.oma",
               {"optLahetettaKorjattaessa = False", "optLahetettyaMyyntitilaustaKorjattaessa = True"},
               true},
        Lukija{"nollatIlmanTiedostoa", lahetteenNollarivitMukaan, "lahnolla.oma", {}, true},
        Lukija{"nollat0", lahetteenNollarivitMukaan, "lahnolla.oma", {"chkNollatMukaan = 0"}, false},
        Lukija{"tilausnumeroIlmanTiedostoa", lahetteeseenTilausnumero, "lahtilno.oma", {}, true},
        Lukija{"tilausnumero0",
               lahetteeseenTilausnumero,
               "lahtilno.oma",
               {"chkLahetteeseenTilausnumero = 0"},
               false},
        Lukija{"viitteemmeIlmanTiedostoa", viitteemmeKenttaanMyyjamme, "vmmemmme.oma", {}, false},
        Lukija{"viitteemme1",
               viitteemmeKenttaanMyyjamme,
               "vmmemmme.oma",
               {"chkViitteemmeKenttaanMyyjamme = 1"},
               true},
        Lukija{"vakioAlvIlmanTiedostoa", vakioAlv, "ostonalv.oma", {}, false},
        Lukija{"pidaIlmanTiedostoa", pidaToimitusosoitteena, "toimos.oma", {}, true},
        Lukija{"pida0", pidaToimitusosoitteena, "toimos.oma", {"chkPidaToimitusosoitteena = 0"}, false}),
    [](const ::testing::TestParamInfo<Lukija>& i) { return std::string(i.param.nimi); });

// Complements the vakioAlvIlmanTiedostoa row, where no fixed value is proposed: here the option is
// chosen and the text must come through unchanged as "14". The last check looks at the dialog
// itself, whose text box must be enabled while the fixed value is the choice.
TEST_F(OptiotTest, PurchaseVatProposalGivesTheFixedValueWhenChosen) {
    kirjoita("ostonalv.oma", {"optTuotteenALVkoodia = False", "optVakioarvoa = True", "txtVakioarvo = 14"});
    QString arvo;
    ASSERT_TRUE(Tilausoptiot::ostonVakioAlv(arvo));
    EXPECT_EQ(arvo, "14");
    EXPECT_TRUE(forms::instance<frmOstonALVpros>().txtVakioarvo.Enabled());
}

TEST_F(OptiotTest, SellerSourceFollowsTheChosenOption) {
    using Tilausoptiot::Myyjamme;
    // No file has been written yet, so this is the default, the invoicing address.
    EXPECT_EQ(Tilausoptiot::myyjammeLahde(), Myyjamme::Laskutusosoite);
    // Drops the loaded forms, so that the next call reads the file written in the loop and not
    // values held from this one.
    forms::resetAll();
    // The default option comes last on purpose of order: after Tilaaja, getting Laskutusosoite
    // again shows that the stored line was followed.
    for (auto [valinta, odotettu] :
         {std::pair{"optToimOs", Myyjamme::Toimitusosoite}, std::pair{"optTilOs", Myyjamme::Tilaaja},
          std::pair{"optLaskOs", Myyjamme::Laskutusosoite}}) {
        QStringList sisalto;
        // Writes all three options with only the chosen one True: for optToimOs the lines are
        // False, True, False. QString(o) makes the comparison one of text, not of pointers.
        for (const char* o : {"optLaskOs", "optToimOs", "optTilOs"})
            sisalto << QString("%1 = %2").arg(o, QString(o) == valinta ? "True" : "False");
        kirjoita("maamymme.oma", sisalto);
        EXPECT_EQ(Tilausoptiot::myyjammeLahde(), odotettu) << valinta;
        forms::resetAll();
    }
}

// A reader through the dialog loads it unseen; the loaded dialog keeps its values until it
// is shown and closed, and then the next reader sees the file again.
TEST_F(OptiotTest, DialogReadUnseenKeepsAnsweringUntilClosed) {
    kirjoita("maarvana.oma", {"chkNayta = 0"});
    EXPECT_FALSE(Tilausoptiot::naytaVarastotilanne());
    // Stops the test when no dialog is loaded, as the next line dereferences the same pointer.
    ASSERT_NE(forms::loadedInstance<frmMaaritaVarastotilanteenNaytto>(), nullptr);
    EXPECT_FALSE(forms::loadedInstance<frmMaaritaVarastotilanteenNaytto>()->Visible());
    // The file now says 1 while the loaded dialog still holds 0; the reader's unchanged answer
    // below shows that the dialog is asked, not the file.
    kirjoita("maarvana.oma", {"chkNayta = 1"});
    EXPECT_FALSE(Tilausoptiot::naytaVarastotilanne());

    // Shown from the menu, the dialog shows the values it holds; Peruuta unloads it.
    h->onModal<frmMaaritaVarastotilanteenNaytto>([this](frmMaaritaVarastotilanteenNaytto& d) {
        EXPECT_EQ(d.chkNayta.Value(), 0);
        h->click(d.cmdPeruuta);
    });
    frmMaaritaVarastotilanteenNaytto::avaa();
    // True proves two things: the dialog was unloaded, so the file was read again, and Peruuta did
    // not write the held 0 over the stored 1.
    EXPECT_TRUE(Tilausoptiot::naytaVarastotilanne());
}

// A value changed in a dialog that is then cancelled is never seen by a reader.
TEST_F(OptiotTest, ChangeCancelledIsNeverSeen) {
    // The two keys start with different values and the handler swaps both, so a leak of either
    // change would turn one of the readers' answers.
    kirjoita("vapaanum.oma", {"chkEtsiMyyntitilausnumero = 1", "chkEtsiOstotilausnumero = 0"});
    h->onModal<frmMaaritaNumerointiVerkkokaytossa>([this](frmMaaritaNumerointiVerkkokaytossa& d) {
        EXPECT_EQ(d.chkEtsiOstotilausnumero.Value(), 0);
        d.chkEtsiOstotilausnumero.setValue(1);
        d.chkEtsiMyyntitilausnumero.setValue(0);
        h->click(d.cmdPeruuta);
    });
    frmMaaritaNumerointiVerkkokaytossa::avaa();
    EXPECT_TRUE(Tilausoptiot::etsiVapaaMyyntitilausnumero());
    EXPECT_FALSE(Tilausoptiot::etsiVapaaOstotilausnumero());

    // OK makes the change visible to the next reader.
    h->onModal<frmMaaritaNumerointiVerkkokaytossa>([this](frmMaaritaNumerointiVerkkokaytossa& d) {
        d.chkEtsiOstotilausnumero.setValue(1);
        // Return stands for OK here, so the keyboard route to storing is covered as well.
        h->press(forms::vbKeyReturn);
    });
    frmMaaritaNumerointiVerkkokaytossa::avaa();
    EXPECT_TRUE(Tilausoptiot::etsiVapaaOstotilausnumero());
    // Only the purchase order number was changed before OK. The sales order line still being 1
    // shows that the 0 set in the cancelled round was not carried into this one.
    EXPECT_EQ(rivit("vapaanum.oma"),
              (QStringList{"chkEtsiMyyntitilausnumero = 1", "chkEtsiOstotilausnumero = 1"}));
}

TEST_F(OptiotTest, EscapeCancelsAndEnterConfirms) {
    h->onModal<frmTallTuot>([this](frmTallTuot& d) {
        // Differs from the default 1, so if Escape stored the value, both the file and the
        // reader's answer below would reveal it.
        d.chkTallenna.setValue(0);
        h->press(forms::vbKeyEscape);
    });
    frmTallTuot::avaa();
    EXPECT_FALSE(onko("talltuot.oma"));
    EXPECT_TRUE(Tilausoptiot::tallennaUudetTuotteet());
}

} // namespace
