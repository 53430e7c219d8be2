// The order windows' receivables-ledger members on the real windows: the purchase window's
// period invoices on screen, the mailing labels of both windows and the free ledger
// identifier.
#include "family/payments/Reskontraluettelot.h"
#include "family/payments/Reskontratarrat.h"
#include "family/payments/frmReskontra.h"
#include "family/reports/invoicing/Laskutietokanta.h"
#include "orders/windows/Myyntitilaus.h"
#include "output/frmRuudulle.h"
#include "platform/runtime/CodePages.h"

#include <QFileInfo>
#include "tests/orders/windows/TilausikkunaFixture.h"

namespace {

// Runs the ledger members of the real purchase and sales windows against a three-row Reskontra
// table and reads back what reached the screen grid or a label file. A test first queues the
// answers to the coming dialogs and only then calls the window's member, because the dialogs open
// inside that call. The rows differ in date, session and a K after the number, so the result shows
// which rule picked them.
class ReskontrajasenTesti : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        Reskontraluettelot::asenna();
        // The ledger table in the database the windows work on.
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        for (const Syotto::Laskutaulu& t : Syotto::laskutietokannanTaulut())
            if (t.nimi == "Reskontra") d.Execute(Syotto::luontilause(t));
        for (const auto& [numero, pvm, istunto] : {std::tuple{"100", "5.3.2024", "S1"}, {"101K", "6.3.2024", "S1"},
                                                    {"102", "7.3.2024", "S2"}})
            lisaa("Reskontra", {{"Laskunnumero", numero}, {"Laskun pvm", pvm}, {"Tila", "1"}, {"Istunto", istunto},
                                {"Asiakkaan nimi", QString("Asiakas ") + numero}, {"Laskutettu mk", 10.0}});
    }
    void TearDown() override {
        // reskontrajasenet() hands out an object that outlives the fixture, so it is emptied here
        // and the next test does not inherit what this one left in it.
        Tilausikkunayhteiset::reskontrajasenet() = {};
        Yritys::TearDown();
    }
    void jakso(const QString& alku, const QString& loppu) {
        // The texts are captured by value because the handler runs after jakso has returned, once
        // the caller opens the dialog.
        h->onModal<frmJakso>([=, this](frmJakso& d) {
            for (auto [t, arvo] : {std::pair{&d.txtAlku, alku}, {&d.txtLoppu, loppu}}) {
                h->click(*t);
                t->setSelStart(0);
                t->setSelLength(int(t->Text().size()));
                h->type(*t, arvo);
            }
            h->click(d.cmdOK);
        });
    }
    // The label file's first lines of every 4-line label (the dialog asks 4 lines a label).
    void matriisiin(const QString& tiedosto) {
        h->onModal<frmTarratulostus>([=, this](frmTarratulostus& d) {
            h->click(d.optMatriisi);
            // The answer must be waiting before the click on cmdTiedosto that asks for the file.
            h->expectFileDialog(tiedosto);
            // A file there from an earlier printout is replaced, once asked.
            if (QFileInfo(tiedosto).isFile()) h->expectMsgBox("on jo olemassa", forms::vbYes);
            h->click(d.cmdTiedosto);
            h->click(d.txtRiveja);
            d.txtRiveja.setSelStart(0);
            d.txtRiveja.setSelLength(int(d.txtRiveja.Text().size()));
            h->type(d.txtRiveja, "4");
            h->click(d.cmdOK);
        });
    }
    static QStringList nimet(const QString& tiedosto) {
        QFile f(tiedosto);
        f.open(QIODevice::ReadOnly);
        const QList<QByteArray> rivit = f.readAll().split('\n');
        QStringList out;
        // Two labels of four lines split into nine pieces, the last one following the final
        // newline, so i + 4 < 9 lets through 0 and 4. The chopped byte is the one left before the
        // newline.
        for (int i = 0; i + 4 < rivit.size(); i += 4)
            out << rt::decode(rivit[i].chopped(1), rt::CodePage::Oem850);
        return out;
    }
};

TEST_F(ReskontrajasenTesti, PurchaseWindowShowsThePeriodsInvoices) {
    frmOstotilaus& w = osto();
    raportit.clear();
    jakso("5.3.2024", "6.3.2024");
    w.mnuValitultaJaksoltaRuudulle_Click();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    frmRuudulle* r = forms::loadedInstance<frmRuudulle>();
    ASSERT_TRUE(r);
    db::Recordset rs = r->datRuudulle.Recordset().Clone();
    rs.MoveFirst();
    // 101K is dated on the closing day of the period and still stays out; 102 is a day too late.
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(1).text(), "100");
    EXPECT_EQ(rs.Fields(3).Name(), "Laskutettu");
    EXPECT_EQ(w.VapaaReskontratunniste(), QString());
}

TEST_F(ReskontrajasenTesti, BothWindowsPrintLabels) {
    const QString tiedosto = scratch.path() + "/tarrat.txt";
    frmMyyntitilaus& m = myynti();
    raportit.clear();
    Myyntitilaus::gIstunto = "S1";
    matriisiin(tiedosto);
    m.mnPostitustarrat2(0);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    // The session decides here: 100 and 101K belong to S1, 102 to S2.
    EXPECT_EQ(nimet(tiedosto), (QStringList{"Asiakas 100", "Asiakas 101K"}));
    EXPECT_EQ(m.VapaaReskontratunniste(), QString());
    m.Unload();

    frmOstotilaus& o = osto();
    raportit.clear();
    jakso("1.3.2024", "31.3.2024");
    o.mnPostitustarrat2(2);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    // The period covers all three dates, yet 101K is left out. The sales window's labels are gone
    // from the file, so the second printout replaced it.
    EXPECT_EQ(nimet(tiedosto), (QStringList{"Asiakas 100", "Asiakas 102"}));
}

} // namespace
