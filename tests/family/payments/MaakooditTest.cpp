// Country codes: the table, the name of a code, the codes written into payment files and
// the chooser played by the user (pick and "Vie!", "Peruuta", the close box).
#include "family/payments/Maakoodit.h"
#include "family/payments/frmMaakoodi.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/FakeOs.h"
#include "shell/frmPerustiedot.h"
#include "tests/family/payments/MaksurutiiniFixture.h"

#include <QSet>

using SEPA::fe_ISOMaa;

namespace {

using Maakoodit = MaksurutiiniTest;

// Each row is a two-letter code, a blank and the name. Other code cuts rows by these positions, as
// the tests below do with left(2), so the layout matters as much as the content.
TEST_F(Maakoodit, TableHoldsTheCodesInOrderOnceEach) {
    const QStringList& t = SEPA::fe_Maataulukko();
    EXPECT_EQ(t.size(), 197);
    QSet<QString> koodit;
    for (int i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(t[i].toStdString());
        EXPECT_EQ(t[i].at(2), ' ');
        EXPECT_GT(t[i].size(), 3);
        koodit.insert(t[i].left(2));
        // Strictly ascending by code alone, so a repeated code fails here as well as in the count
        // of the set.
        if (i > 0) EXPECT_LT(t[i - 1].left(2), t[i].left(2));
    }
    EXPECT_EQ(koodit.size(), 197);
    // The blank at the end belongs to the row. It shows up in the chooser as two blanks before the
    // code, but fe_ISOMaa returns the name without it.
    EXPECT_TRUE(t.contains("BA Bosnia ja Hertsegovina "));
    EXPECT_TRUE(t.contains("MK (2) entinen Jugoslavian tasavalta Makedonia"));
    EXPECT_FALSE(koodit.contains("SS")); // South Sudan is not in the table
}

TEST_F(Maakoodit, NameOfACodeAndTheCodeWrittenIntoFiles) {
    struct Tapaus {
        QString koodi;
        QString nimi;
        QString tiedostoon;
    };
    // Input is trimmed, cut to two letters and put in upper case, so "FIN" and "  se" are found.
    // The table knows Greece as EL and the United Kingdom as UK, and only the code for files turns
    // them into GR and GB. That is why GR has no name here yet passes into a file unchanged. An
    // unknown code is kept and marked in the name.
    const Tapaus tapaukset[] = {
        {"FI", "Suomi", "FI"},
        {"fi ", "Suomi", "FI"},
        {"FIN", "Suomi", "FI"},
        {"  se", "Ruotsi", "SE"},
        {"GR", "GR (tunnistamaton)", "GR"},
        {"EL", "Kreikka", "GR"},
        {"el", "Kreikka", "GR"},
        {"UK", "Yhdistynyt kuningaskunta", "GB"},
        {"GB", "GB (tunnistamaton)", "GB"},
        {"BA", "Bosnia ja Hertsegovina", "BA"},
        {"TT", "Trinidad ja Tobago", "TT"},
        {"US", "Yhdysvallat, USA", "US"},
        {"AX", "Ahvenanmaa", "AX"},
        {"CZ", "Tšekin tasavalta", "CZ"},
        {"XX", "XX (tunnistamaton)", "XX"},
        {"", " (tunnistamaton)", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.koodi.toStdString());
        EXPECT_EQ(fe_ISOMaa(t.koodi), t.nimi);
        EXPECT_EQ(SEPA::fe_MaakoodiTiedostoon(t.koodi), t.tiedostoon);
    }
    // Every code written into a file is an ISO 3166-1 code: EL and UK never leave.
    for (const QString& rivi : SEPA::fe_Maataulukko()) {
        const QString iso = SEPA::fe_MaakoodiTiedostoon(rivi.left(2));
        EXPECT_NE(iso, "EL");
        EXPECT_NE(iso, "UK");
    }
}

// The second argument may be a number or a text. The value 3 opens the chooser in the tests below;
// the ones here must return at once, as no user is scripted to answer a window.
TEST_F(Maakoodit, OtherModesGiveEmptyWithoutAWindow) {
    EXPECT_EQ(fe_ISOMaa("FI", 2), "");
    EXPECT_EQ(fe_ISOMaa("FI", "x"), "");
    EXPECT_EQ(fe_ISOMaa("FI", ""), "");
    EXPECT_EQ(forms::loadedInstance<frmMaakoodi>(), nullptr);
}

TEST_F(Maakoodit, ChooserShowsNameThenCodeAndVieGivesTheCode) {
    QStringList nahty;
    // The script is set before the call, because fe_ISOMaa does not return until the modal form is
    // closed. It must therefore end with an act that closes the form, and each opening needs a
    // script of its own.
    ui->onModal<frmMaakoodi>([&](frmMaakoodi& f) {
        EXPECT_EQ(f.Caption(), "Valitse maakoodi");
        EXPECT_EQ(f.cmdVie.Caption(), "&Vie!");
        EXPECT_EQ(f.cmdPeruuta.Caption(), "&Peruuta");
        // Copied out while the form is open, as the form is unloaded by the time the list is
        // checked.
        nahty = f.lstMaakoodi.items();
        ui->choose(f.lstMaakoodi, "Suomi FI");
        ui->click(f.cmdVie);
    });
    EXPECT_EQ(fe_ISOMaa("", "3"), "FI");
    ASSERT_EQ(nahty.size(), 197);
    // The lines keep the table's order by code, AD first. Sorted by name, Ahvenanmaa would come
    // before Andorra.
    EXPECT_EQ(nahty.first(), "Andorra AD");
    EXPECT_TRUE(nahty.contains("Bosnia ja Hertsegovina  BA")); // the name's own blank stays
    EXPECT_TRUE(nahty.contains("Kreikka EL"));
    EXPECT_FALSE(Perusasetukset::gPeruttu);
    EXPECT_EQ(forms::loadedInstance<frmMaakoodi>(), nullptr); // unloaded after use

    // Enter presses "Vie!" on the selected line; a list filled anew starts without one.
    ui->onModal<frmMaakoodi>([&](frmMaakoodi& f) {
        EXPECT_EQ(f.lstMaakoodi.ListIndex(), -1);
        ui->choose(f.lstMaakoodi, "Ruotsi SE");
        ui->keys("{ENTER}");
    });
    EXPECT_EQ(fe_ISOMaa("", 3), "SE");

    // "Vie!" with no line selected gives the empty text.
    ui->onModal<frmMaakoodi>([&](frmMaakoodi& f) { ui->click(f.cmdVie); });
    // A cancel returns the same empty text, so the text alone does not tell a caller which of the
    // two happened.
    EXPECT_EQ(fe_ISOMaa("", "3"), "");
}

TEST_F(Maakoodit, PeruutaEscAndTheCloseBoxCancel) {
    struct Tapa {
        const char* nimi;
        // Ends the dialog in one particular way. Esc goes to the backend as a key press and needs
        // no form.
        std::function<void(forms::HeadlessBackend&, frmMaakoodi&)> lopeta;
    };
    const Tapa tavat[] = {
        {"Peruuta", [](forms::HeadlessBackend& u, frmMaakoodi& f) { u.click(f.cmdPeruuta); }},
        {"Esc", [](forms::HeadlessBackend& u, frmMaakoodi&) { u.keys("{ESC}"); }},
        {"close box", [](forms::HeadlessBackend& u, frmMaakoodi& f) { u.close(f); }},
    };
    for (const Tapa& t : tavat) {
        SCOPED_TRACE(t.nimi);
        // An earlier dialog left the cancel flag cleared.
        Perusasetukset::gPeruttu = false;
        ui->onModal<frmMaakoodi>([&](frmMaakoodi& f) {
            // A line is selected first, so that the empty result shows that cancelling discards
            // the choice, not merely that nothing was picked.
            ui->choose(f.lstMaakoodi, "Suomi FI");
            t.lopeta(*ui, f);
        });
        EXPECT_EQ(fe_ISOMaa("", "3"), "");
        // The flag was cleared above, so a true value can only come from this round.
        EXPECT_TRUE(Perusasetukset::gPeruttu);
        EXPECT_EQ(forms::loadedInstance<frmMaakoodi>(), nullptr);
    }
}

TEST_F(Maakoodit, CodeListOpensInTheBrowser) {
    // Has to be in place before the call, so that the address is recorded as an effect that can be
    // read back.
    os::FakeOs fake;
    SEPA::se_AvaaMaakoodiluettelo();
    const auto avatut = fake.effects(os::EffectKind::AddressOpened);
    ASSERT_EQ(avatut.size(), 1);
    // Only the start of the address is compared, so the page within the site may change without
    // breaking the test.
    EXPECT_TRUE(avatut[0].target.startsWith("https://www.iso.org/")) << avatut[0].target.toStdString();
}

} // namespace
