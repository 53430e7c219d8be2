// Own column printouts: the definition dialog, its file, and the printout on a recording
// printer (titles, columns in their places, totals, page breaks, the test print's limit).
#include "SiirtoFixture.h"

#include "output/RsPaperille.h"
#include "registers/KoRsTulosta.h"
#include "registers/frmOmatuloste.h"
#include "shell/frmPerustiedot.h"

#include "platform/forms/ControlArray.h"
#include "platform/forms/Menu.h"

using namespace siirtotesti;

namespace {

// These cases run the definition dialog through a handler that fills it and clicks one button,
// then inspect what reached the recording printer and the definition file. SetUp opens the
// customer register, so a case adds rows, registers its handler and calls OmatulosteAk with a
// definition number. That number selects the file in which the definition survives from one call
// to the next. Printed texts are found by exact content, and their positions are compared in
// centimetres from the printable area's corner. The format codes are tested separately, without a
// company or a printer.
class OmaTuloste : public SiirtoTest {
  protected:
    void SetUp() override {
        SiirtoTest::SetUp();
        avaa("Asiakkaat", "ak");
    }

    // The definition of the edge case: Nimi 5 cm without a format, Alennus 3,5 cm with two
    // decimals and a total.
    static void maarittele(frmOmatuloste& d) {
        d.txtMenuNimi.setText("Alennuslista");
        d.txtPaaotsikko.setText("Asiakkaiden alennukset");
        d.txtOtsikko2.setText("Kaikki asiakkaat");
        h_choose(d.lstKentta[0], "Nimi");
        d.txtLeveys[0].setText("5");
        h_choose(d.lstKentta[1], "Alennus");
        // Choosing the field has already put its name in the empty caption, so the own caption is
        // written afterwards to replace it.
        d.txtOtsikko[1].setText("Ale %");
        d.txtLeveys[1].setText("3,5");
        // Entry 7 is "2 desim., yhteenlasku", the text that later cases find in the dialog and the
        // file.
        d.lstTabOhje[1].setListIndex(7);
        // A chosen field without a width is left out.
        h_choose(d.lstKentta[2], "Numero");
    }
    // maarittele() is static and cannot use the fixture's h, so the choice goes through the global
    // headless driver.
    static void h_choose(forms::ComboBox& c, const QString& item) { forms::headless().choose(c, item); }

    // Page numbers start at 1. The pointers refer to items of the last job, so after several
    // prints the earlier ones must be read through jobs() instead.
    std::vector<const print::Item*> tekstit(int sivu) const {
        std::vector<const print::Item*> out;
        for (const print::Item* t : laser->lastJob().texts())
            if (t->page == sivu) out.push_back(t);
        return out;
    }
    // Gives the first exact match on the page, or null when there is none. Callers assert the
    // result before using it, and a null also proves that a text was not printed.
    const print::Item* etsi(const QString& teksti, int sivu = 1) const {
        for (const print::Item* t : tekstit(sivu))
            if (t->text == teksti) return t;
        return nullptr;
    }
};

TEST_F(OmaTuloste, PrintsTheDefinedColumnsWithTotalsAndSavesTheDefinition) {
    lisaaAsiakas("Alfa Oy", "1001", {}, 10);
    lisaaAsiakas("Beeta Ky", "1002", {}, 2.25);
    siirtotesti::frmRivitila rivitila;
    rivitila.Load();
    // The menu items belong to the loaded row view. The print is expected to put the definition's
    // name on the item with the same number.
    forms::ControlArray<forms::Menu> valikko(&rivitila, "mnuOmatulosteTuloste", 10);
    h->onModal<frmOmatuloste>([&](frmOmatuloste& d) {
        EXPECT_EQ(d.txtFonttikoko.Text(), "10");
        // The first entry is empty, so a row can be set back to no field.
        EXPECT_EQ(d.lstKentta[3].List(0), "");
        EXPECT_EQ(d.lstKentta[3].List(1), "Nimi");
        EXPECT_EQ(d.lstTabOhje[0].ListCount(), 9);
        EXPECT_EQ(d.lstTabOhje[0].ListIndex(), -1);
        maarittele(d);
        // Choosing a field fills an empty caption with its name.
        EXPECT_EQ(d.txtOtsikko[0].Text(), "Nimi");
        EXPECT_EQ(d.txtOtsikko[1].Text(), "Ale %");
        // Each column with a width adds 0,1 cm of spacing: 5 + 0,1 + 3,5 + 0,1 = 8,7. Numero has
        // no width and adds nothing.
        EXPECT_EQ(d.pnlLeveysYhteensa.Caption(), "8,7");
        h->click(d.cmdOK);
    });
    KoRsTulosta::OmatulosteAk("frmRivitila", 0);
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(EuroBasYht2::fe_LueIni(company + "aktulos0.oma", {}, "txtMenuNimi"), "Alennuslista");
    EXPECT_FALSE(forms::loadedInstance<frmOmatuloste>());

    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_EQ(laser->lastJob().pageCount(), 1);
    const print::Item* otsikko = etsi("Asiakkaiden alennukset");
    ASSERT_TRUE(otsikko);
    EXPECT_TRUE(otsikko->font.bold);
    EXPECT_DOUBLE_EQ(otsikko->font.size, 14);
    EXPECT_NEAR(cm(otsikko->at.y()), 1.0, 0.01);
    EXPECT_NEAR(cm(otsikko->at.x()), 1.5, 0.01);
    ASSERT_TRUE(etsi("Testi Oy"));
    ASSERT_TRUE(etsi("Kaikki asiakkaat"));

    // Nimi left-aligned at 1,5 cm; Alennus right-aligned against 1,5 + 5 + 0,1 + 3,5 cm.
    const print::Item* alfa = etsi("Alfa Oy");
    const print::Item* ale = etsi("10,00");
    const print::Item* beeta = etsi("Beeta Ky");
    ASSERT_TRUE(alfa && ale && beeta);
    EXPECT_EQ(alfa->font.name, "Times New Roman");
    EXPECT_DOUBLE_EQ(alfa->font.size, 10);
    EXPECT_NEAR(cm(alfa->at.x()), 1.5, 0.01);
    // The recorded position is the left edge of the text, so the right edge is that plus the
    // text's width.
    EXPECT_NEAR(cm(ale->at.x() + ale->widthTwips), 10.1, 0.02);
    EXPECT_NEAR(ale->at.y(), alfa->at.y(), 1);
    EXPECT_GT(beeta->at.y(), alfa->at.y());
    const print::Item* otsAle = etsi("Ale %");
    ASSERT_TRUE(otsAle);
    EXPECT_NEAR(cm(otsAle->at.x() + otsAle->widthTwips), 10.1, 0.02);
    EXPECT_LT(otsAle->at.y(), alfa->at.y());
    // Numero was chosen but has no width, so the customer number must not appear anywhere on the
    // page.
    EXPECT_FALSE(etsi("1001"));
    // The total of the second column under it, below the rows.
    const print::Item* summa = etsi("12,25");
    // 10 and 2,25 add up to 12,25, printed in the column's own two-decimal format.
    ASSERT_TRUE(summa);
    EXPECT_GT(summa->at.y(), beeta->at.y());
    EXPECT_NEAR(cm(summa->at.x() + summa->widthTwips), 10.1, 0.02);
    const print::Item* sivu = etsi("Sivu 1");
    ASSERT_TRUE(sivu);
    EXPECT_TRUE(sivu->font.italic);
    EXPECT_GT(sivu->at.y(), summa->at.y());
    EXPECT_EQ(valikko[0].Caption(), "Alennuslista");
    // No definition has been saved under number 1, so its menu item stays without a caption.
    EXPECT_EQ(valikko[1].Caption(), "");
}

TEST_F(OmaTuloste, LongPrintoutBreaksPagesAndATestPrintStopsAfterOne) {
    // The two-digit names all start with "Asiakas ", which lets the checks below count rows by
    // that prefix. Eighty rows are more than one page holds.
    for (int i = 0; i < 80; ++i)
        lisaaAsiakas(QString("Asiakas %1").arg(i, 2, 10, QChar('0')), QString::number(1000 + i), {}, 1);
    int naytetty = 0;
    h->onModal<frmOmatuloste>([&](frmOmatuloste& d) {
        ++naytetty;
        // A test print returns to the dialog, so the same handler runs twice in one call: first to
        // define and test, then to accept.
        if (naytetty == 1) {
            maarittele(d);
            h->click(d.cmdTestituloste);
        } else if (naytetty == 2) {
            // Back with the saved definition after the test print.
            EXPECT_EQ(d.txtLeveys[1].Text(), "3,5");
            EXPECT_EQ(d.lstTabOhje[1].Text(), "2 desim., yhteenlasku");
            EXPECT_EQ(d.Tag(), "");
            h->click(d.cmdOK);
        }
    });
    KoRsTulosta::OmatulosteAk("frmRivitila", 3);
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(naytetty, 2);
    // Job 0 is the test print and job 1 the real one. The assertion protects the indexing below.
    ASSERT_EQ(laser->jobs().size(), 2u);

    // The test print: the first page's rows and footer; the totals follow under a new header.
    const print::Recording& testi = laser->jobs()[0];
    EXPECT_EQ(testi.pageCount(), 2);
    int rivejaTestissa = 0;
    for (const print::Item* t : testi.texts())
        if (t->text.startsWith("Asiakas ")) ++rivejaTestissa;
    // The bounds are loose because the exact count depends on how many rows fit on the page. What
    // matters is that a full page came out and that the rest was left out.
    EXPECT_GT(rivejaTestissa, 20);
    EXPECT_LT(rivejaTestissa, 80);

    // The real print has no limit: every row, a header and footer on each page.
    const print::Recording& oikea = laser->jobs()[1];
    EXPECT_GE(oikea.pageCount(), 2);
    int riveja = 0;
    int otsikoita = 0;
    QStringList sivut;
    for (const print::Item* t : oikea.texts()) {
        if (t->text.startsWith("Asiakas ")) ++riveja;
        if (t->text == "Asiakkaiden alennukset") ++otsikoita;
        if (t->text.startsWith("Sivu ")) sivut << t->text;
    }
    EXPECT_EQ(riveja, 80);
    // One title and one footer per page: equal counts show that no page break skipped either.
    EXPECT_EQ(otsikoita, oikea.pageCount());
    EXPECT_EQ(sivut.size(), oikea.pageCount());
    EXPECT_EQ(sivut.first(), "Sivu 1");
    EXPECT_EQ(sivut.last(), QString("Sivu %1").arg(oikea.pageCount()));
    // Rows stay above the footer rule (2,5 cm from the bottom of the printable area).
    const double alaraja = oikea.setup.printableTwips().height() - 2.5 * 567;
    for (const print::Item* t : oikea.texts())
        if (t->text.startsWith("Asiakas ")) EXPECT_LT(t->at.y(), alaraja) << t->text.toStdString();
    // The page limit is a shared global. Left set after the test print, it would also cut off
    // later printouts.
    EXPECT_EQ(EuroBasYhteinen::gTestitulosteSivut, 0);
}

TEST_F(OmaTuloste, SaveOnlyAndCancelPrintNothing) {
    lisaaAsiakas("Alfa Oy", "1001");
    h->onModal<frmOmatuloste>([&](frmOmatuloste& d) {
        maarittele(d);
        h->click(d.cmdTallenna);
    });
    KoRsTulosta::OmatulosteAk("frmRivitila", 9);
    const QString tiedosto = company + "aktulos9.oma";
    // The file's keys are control names with the array index in brackets, so renaming or
    // reordering the controls would detach saved definitions.
    EXPECT_EQ(EuroBasYht2::fe_LueIni(tiedosto, {}, "txtLeveys(1)"), "3,5");
    // The format is stored as its list text, not as index 7, so changing that wording affects
    // files already saved.
    EXPECT_EQ(EuroBasYht2::fe_LueIni(tiedosto, {}, "lstTabOhje(1)"), "2 desim., yhteenlasku");
    // The bytes are kept to show below that a cancelled edit leaves the file untouched.
    const QByteArray tallennettu = tavut(tiedosto);

    h->onModal<frmOmatuloste>([&](frmOmatuloste& d) {
        EXPECT_EQ(d.txtMenuNimi.Text(), "Alennuslista");
        d.txtMenuNimi.setText("Muutettu");
        h->click(d.cmdPeruuta);
    });
    KoRsTulosta::OmatulosteAk("frmRivitila", 9);
    EXPECT_TRUE(Perusasetukset::gPeruttu);
    EXPECT_EQ(tavut(tiedosto), tallennettu);
    EXPECT_TRUE(laser->jobs().empty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(OmaTuloste, QuickRegisterKeepsItsOwnFilesAndEmptyRowsGiveTheMessage) {
    kanta.Execute("CREATE TABLE Muistiot (Teksti TEXT(50))");
    // This replaces the customer register opened in SetUp. The stage "pk" also gives the
    // definition files their prefix, which keeps them apart from those of "ak".
    avaa("Muistiot", "pk");
    EXPECT_TRUE(KoRsTulosta::fe_OmatulosteTiedosto(2).endsWith("/pktulos2.oma"));
    h->onModal<frmOmatuloste>([&](frmOmatuloste& d) {
        h_choose(d.lstKentta[0], "Teksti");
        d.txtLeveys[0].setText("4");
        d.txtPaaotsikko.setText("Muistiot");
        h->click(d.cmdOK);
    });
    // The table has no rows, so the answer to the message box must be waiting before the call.
    h->expectMsgBox("Ei tulostettavia rivejä.");
    KoRsTulosta::OmatulosteAk("frmRivitila", 2);
    // The definition is saved although nothing could be printed.
    EXPECT_TRUE(QFile::exists(company + "pktulos2.oma"));
    EXPECT_FALSE(QFile::exists(company + "aktulos2.oma"));
    EXPECT_EQ(h->shownBoxes().last(), "Muistiot | Ei tulostettavia rivejä.");
    EXPECT_TRUE(laser->jobs().empty());
}

TEST(OmaSolu, FormatCodesGiveTextTotalsAndAlignment) {
    // Each case gives a code, a value, the expected text, whether the column is totalled and
    // whether it is right-aligned. For example, "y" rounds 2.26 to one decimal, 2,3, without a
    // total, while "0.0" also totals. The code "0.00##" gets no decimal formatting, total or right
    // alignment. An empty value prints as empty text, but its column keeps the total and alignment
    // of its code.
    const struct {
        const char* koodi;
        QVariant arvo;
        const char* teksti;
        bool summa;
        bool oikealle;
    } tapaukset[] = {
        {"", 1234.5, "1234,5", false, false},
        {"v", QString("abc"), "abc", false, false},
        {"o", QString("abc"), "abc", false, true},
        {"y", 2.26, "2,3", false, true},
        {"r", 2.256, "2,26", false, true},
        {"0", 2.4, "2", true, true},
        {"0.0", 3.14, "3,1", true, true},
        {"0.00", 3.14159, "3,14", true, true},
        {".", 1.5, "1,5", true, true},
        {"0.00##", 1.2, "1,2", false, false},
        {"0.00", QVariant(), "", true, true},
    };
    for (const auto& t : tapaukset) {
        // The code is added to the failure message, since all cases share these three checks.
        EXPECT_EQ(EuroBasYhteinen::fe_OmaSoluteksti(t.arvo, t.koodi), QString::fromUtf8(t.teksti)) << t.koodi;
        EXPECT_EQ(EuroBasYhteinen::fe_OmaSummattava(t.koodi), t.summa) << t.koodi;
        EXPECT_EQ(EuroBasYhteinen::fe_OmaOikealle(t.koodi), t.oikealle) << t.koodi;
    }
}

} // namespace
