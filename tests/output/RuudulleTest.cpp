// The screen grid windows: sum boxes under the Double columns, their places, a second
// output replacing the first, and price columns hidden by role in the modal twin.
#include "tests/reports/RaportitFixture.h"

#include "output/frmRuudulle.h"
#include "platform/forms/Backend.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
#include "shell/frmSalaAsetus.h"

using namespace raportit;

namespace {

class Ruudulle : public RaportitTest {
  protected:
    db::Recordset tulos() {
        return taulu("Nimi TEXT(20), Hinta DOUBLE, Maara LONG, Kate DOUBLE",
                     {{"Ruuvi", 1000.5, 3, QVariant()}, {"Mutteri", 234.25, 4, QVariant()}});
    }
};

TEST_F(Ruudulle, SumBoxesStandUnderDoubleColumnsOnly) {
    db::Recordset rs = tulos();
    EuroBasYht2::se_RsRuudulle(rs, false, "Varastolista");
    frmRuudulle* w = forms::loadedInstance<frmRuudulle>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "Varastolista");
    ASSERT_EQ(w->grdRuudulle.ColumnCount(), 4);
    ASSERT_EQ(w->lblSumma.Count(), 4);
    EXPECT_FALSE(w->lblSumma[0].Visible());
    EXPECT_FALSE(w->lblSumma[2].Visible());
    EXPECT_TRUE(w->lblSumma[1].Visible());
    EXPECT_EQ(w->lblSumma[1].Caption(), "1 234,75");
    // A Double column holding only Null sums to 0.
    EXPECT_TRUE(w->lblSumma[3].Visible());
    EXPECT_EQ(w->lblSumma[3].Caption(), "0,00");
    EXPECT_EQ(w->grdRuudulle.Columns(1).NumberFormat(), "0.00");
    EXPECT_EQ(w->grdRuudulle.Columns(2).NumberFormat(), "");

    // Each box stands under its column, at the window's bottom.
    auto& g = w->grdRuudulle;
    EXPECT_EQ(w->lblSumma[1].Left(), 320 + g.Columns(0).Width());
    EXPECT_EQ(w->lblSumma[1].Width(), g.Columns(1).Width());
    EXPECT_EQ(w->lblSumma[3].Left(),
              320 + g.Columns(0).Width() + g.Columns(1).Width() + g.Columns(2).Width());
    EXPECT_EQ(w->lblSumma[1].Top(), w->ScaleHeight() - 350);

    // A caller hides a column: the boxes close up when the grid is placed again.
    g.Columns(0).setVisible(false);
    g.userResizeColumn(2, 900);
    EXPECT_EQ(w->lblSumma[1].Left(), 320);
    EXPECT_EQ(w->lblSumma[3].Left(), 320 + g.Columns(1).Width() + 900);
    EXPECT_FALSE(w->lblSumma[0].Visible());
}

TEST_F(Ruudulle, ResultWithoutDoublesShowsNoBoxAndASecondOutputReplacesTheFirst) {
    db::Recordset rs = tulos();
    EuroBasYht2::se_RsRuudulle(rs);
    db::Recordset tekstit = taulu("A TEXT(5), B LONG", {{"x", 1}}, "Tekstit");
    EuroBasYht2::se_RsRuudulle(tekstit);
    frmRuudulle* w = forms::loadedInstance<frmRuudulle>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "Tuloste ruudulle");
    EXPECT_EQ(w->grdRuudulle.ColumnCount(), 2);
    EXPECT_EQ(w->lblSumma.Count(), 2);
    for (forms::Panel3D* b : w->lblSumma.members())
        EXPECT_FALSE(b->Visible());
    int ikkunoita = 0;
    for (forms::Form* f : forms::Forms())
        ikkunoita += f->Name() == "frmRuudulle";
    EXPECT_EQ(ikkunoita, 1);
}

// A money column that a caller made narrow (a payment list's 1,000 twips) still shows every
// digit of its largest value, a negative one included, and of its sum; its box follows it.
TEST_F(Ruudulle, AMoneyColumnShowsEveryDigitOfItsLargestValueAndItsSum) {
    db::Recordset rs = taulu("Saaja TEXT(20), Summa DOUBLE, Hyvitys DOUBLE",
                             {{"Alfa Oy", 1235818.39, -98765432.1}, {"Beta Ky", 250.0, 1.0}});
    EuroBasYht2::se_RsRuudulle(rs);
    frmRuudulle* w = forms::loadedInstance<frmRuudulle>();
    ASSERT_TRUE(w);
    auto& g = w->grdRuudulle;
    for (int c : {1, 2})
        g.Columns(c).setWidth(1000);
    w->AsetaSummaluukut();
    const forms::Backend& b = forms::backend();
    const struct {
        int sarake;
        const char* pisin;
    } tapaukset[] = {{1, "1 236 068,39"}, {1, "1235818,39"}, {2, "-98765432,10"}, {2, "-98 765 431,10"}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.pisin);
        EXPECT_GT(g.Columns(t.sarake).Width(), b.textWidth(g.Font(), QString::fromUtf8(t.pisin)));
        EXPECT_EQ(w->lblSumma[t.sarake].Width(), g.Columns(t.sarake).Width());
    }
    EXPECT_EQ(w->lblSumma[1].Caption(), "1 236 068,39");
    EXPECT_EQ(w->lblSumma[2].Left(), 320 + g.Columns(0).Width() + g.Columns(1).Width());
    // A user's own narrowing of the column stands.
    g.userResizeColumn(1, 900);
    EXPECT_EQ(g.Columns(1).Width(), 900);
}

// A statistic's names show whole: a text column is widened to its heading and its longest
// text (up to 40 characters, as the backend measures them); a longer text shows on hover.
TEST_F(Ruudulle, ATextColumnShowsItsLongestNameWhole) {
    const QString pitka = QStringLiteral("Kuusiokoloruuvi M8x40 sinkitty DIN 912");
    const QString ylipitka = QStringLiteral("Ruostumaton kuusiokoloruuvi M10x120 A4-80 DIN 912 ISO 4762");
    db::Recordset rs = taulu("Nimike TEXT(80), Tuote TEXT(80), Summa DOUBLE",
                             {{"Ruuvi", pitka, 12.5}, {pitka, ylipitka, 3.0}, {"Mutteri", "M8", 1.0}});
    EuroBasYht2::se_RsRuudulle(rs);
    frmRuudulle* w = forms::loadedInstance<frmRuudulle>();
    ASSERT_TRUE(w);
    auto& g = w->grdRuudulle;
    for (int c : {0, 1})
        g.Columns(c).setWidth(1000);
    w->AsetaSummaluukut();
    const forms::Backend& b = forms::backend();
    EXPECT_GT(g.Columns(0).Width(), b.textWidth(g.Font(), pitka));
    EXPECT_GT(g.Columns(1).Width(), b.textWidth(g.Font(), ylipitka.left(40)));
    EXPECT_LT(g.Columns(1).Width(), b.textWidth(g.Font(), ylipitka));
    // The sum box stays under its column.
    EXPECT_EQ(w->lblSumma[2].Left(), 320 + g.Columns(0).Width() + g.Columns(1).Width());
}

TEST_F(Ruudulle, EmptyResultShowsTheMessageUnlessQuiet) {
    db::Recordset rs = taulu("A TEXT(5)", {});
    h->expectMsgBox("Ei tulostettavia rivejä.");
    EuroBasYht2::se_RsRuudulle(rs);
    EuroBasYht2::se_RsRuudulleModaalinen(rs, true);
    EXPECT_FALSE(forms::loadedInstance<frmRuudulle>());
}

struct Piilotus {
    Aloitus::Rooli rooli;
    const char* optio; // the option ticked in nakyma.oma, "" none
    const char* tuotekoodi;
    bool hintaPiilossa;
};

TEST_F(Ruudulle, ModalTwinHidesPriceColumnsByRoleAndOption) {
    using R = Aloitus::Rooli;
    const Piilotus tapaukset[] = {
        {R::Paakayttaja, "", "XA", false},
        {R::Varastotyontekija, "", "XA", true},
        {R::Varastotyontekija, "chkMyyjaF2myyntihinnat", "XA", true},
        {R::Myyja, "", "XA", true},
        {R::Myyja, "chkMyyjaF2myyntihinnat", "XA", false},
        {R::Myyja, "chkKatsojaF2myyntihinnat", "XA", true},
        {R::Katsoja, "", "XA", true},
        {R::Katsoja, "chkKatsojaF2myyntihinnat", "XA", false},
        {R::Varastotyontekija, "", "XB", false},
    };
    db::Recordset rs = taulu("Nimi TEXT(20), [a-hinta valuutassa] DOUBLE, [Hinta yht] DOUBLE, [HINTA] DOUBLE",
                             {{"Ruuvi", 1.5, 2.5, 3.5}});
    for (const Piilotus& t : tapaukset) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(int(t.rooli)).arg(t.optio, t.tuotekoodi).toStdString());
        Aloitus::asetaRooli(t.rooli);
        Globaalit::gTuotekoodi = t.tuotekoodi;
        {
            // The option as the main user ticks it in the password settings.
            frmSalaAsetus asetukset;
            asetukset.chkMyyjaF2myyntihinnat.setValue(QString(t.optio) == "chkMyyjaF2myyntihinnat");
            asetukset.chkKatsojaF2myyntihinnat.setValue(QString(t.optio) == "chkKatsojaF2myyntihinnat");
            Aloitus::se_TallennaNakymaLomakkeelta(asetukset);
        }
        bool nahty = false;
        h->onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& w) {
            nahty = true;
            EXPECT_TRUE(w.grdRuudulle.Columns(0).Visible());
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(w.grdRuudulle.Columns(c).Visible(), !t.hintaPiilossa) << c;
            // The boxes of the visible columns close up after the hidden ones.
            if (t.hintaPiilossa) {
                EXPECT_FALSE(w.lblSumma[1].Visible());
            } else {
                EXPECT_EQ(w.lblSumma[2].Left(),
                          320 + w.grdRuudulle.Columns(0).Width() + w.grdRuudulle.Columns(1).Width());
            }
            EXPECT_TRUE(w.cmdSulje.Enabled());
            h->click(w.cmdSulje);
        });
        EuroBasYht2::se_RsRuudulleModaalinen(rs, false, "Vanhat ostot");
        EXPECT_TRUE(nahty);
        EXPECT_FALSE(forms::loadedInstance<frmRuudulleModaalinen>());
        h->clearModalHandlers();
    }
}

} // namespace
