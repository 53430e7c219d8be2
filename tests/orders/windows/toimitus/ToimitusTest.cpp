// Dispatch from stock, the cash sale and arrival to stock, played in the real order
// windows: orders typed and saved, opened again from the menu, delivered quantities typed
// into the row grid and the buttons clicked; then what is stored, the stock, the log and
// the window are checked.
#include "orders/windows/Toimitus.h"

#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDate>
#include <QProcess>

using namespace Globaalit;
using namespace LsGlobaalit;

namespace {

class ToimitusTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        tuote("A", 100, 4, 10);
        tuote("B", 50, 7, 20);
        tuote("P", 10, 4, 30, 6);
    }

    static void tuote(const QString& nro, double varastossa, double keskihinta, double hinta,
                      double ostohinta = 0) {
        lisaa("Tuotteet", {{"Tuotenumero", nro},
                           {"Nimike", "Tuote " + nro},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", hinta},
                           {"Ostohinta", ostohinta},
                           {"ALVkoodi", 24.0},
                           {"Varastossa kpl", varastossa},
                           {"Keskihinta varastossa", keskihinta}});
    }

    // ---- Playing the user ----------------------------------------------------------------
    void solu(forms::TDBGrid& g, int sarake, const QString& teksti) {
        if (!g.hasFocus()) g.SetFocus();
        g.setCol(sarake);
        h->type(g, teksti);
        h->press(forms::vbKeyReturn);
    }
    void uusiRivi(forms::TDBGrid& g, const QString& tuote, const QString& maara) {
        g.SetFocus();
        h->press(forms::vbKeyF7);
        h->type(g, tuote);
        h->press(forms::vbKeyReturn);
        solu(g, 3, maara);
    }
    void otsikkosolu(forms::UnboundGrid& g, int rivi, int sarake, const QString& arvo) {
        g.SetFocus();
        g.setRow(rivi);
        g.setCol(sarake);
        h->type(g, arvo);
        h->press(forms::vbKeyReturn);
    }
    // Rows typed into the grid ("product", "quantity"), an order discount in percent, saved
    // with the button and the window cleared; returns the stored number.
    template <class W>
    QString kirjoitaJaTallenna(W& w, const QList<std::pair<QString, QString>>& rivit,
                               const QString& ale = {}) {
        for (const auto& [tuote, maara] : rivit)
            uusiRivi(w.grdTuoterivit, tuote, maara);
        if (!ale.isEmpty()) otsikkosolu(w.grdSummat, 1, 1, ale);
        const QString numero = nykyinenNumero(w);
        h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
        h->click(w.cmdTallenna);
        return numero;
    }
    static QString nykyinenNumero(frmMyyntitilaus&) { return gMyOts1(0, 1).toString(); }
    static QString nykyinenNumero(frmOstotilaus&) { return gOsOts1(0, 1).toString(); }

    // The stored sales order of that number opened from the File menu.
    void avaaMyynti(frmMyyntitilaus& w, const QString& numero) {
        h->onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
            v.datMyyntitilaukset.Recordset().FindFirst("Tilausnumero = '" + numero + "'");
            h->click(v.cmdAvaaMyyntitilaus);
        });
        h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
        h->pick(w.mnuTiedostoAvaaMyyntitilaus);
        ASSERT_EQ(gMyOts1(0, 1).toString(), numero);
    }
    void avaaOsto(frmOstotilaus& w, const QString& numero) {
        h->onModal<frmVanhatOstotilaukset>([&](frmVanhatOstotilaukset& v) {
            v.datOstotilaukset.Recordset().FindFirst("Tilausnumero = '" + numero + "'");
            h->click(v.cmdAvaaOstotilaus);
        });
        h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
        h->pick(w.mnuAvaaOstotilaus);
        ASSERT_EQ(gOsOts1(0, 1).toString(), numero);
    }
    // Toimitettu kpl typed on row `rivi` (from 0) of the grid.
    template <class W> void toimitettu(W& w, int rivi, const QString& maara) {
        db::Recordset rs = w.datTuoterivit.Recordset();
        rs.MoveFirst();
        rs.Move(rivi);
        solu(w.grdTuoterivit, 18, maara);
    }

    // ---- Reading what is stored ----------------------------------------------------------
    static QStringList haku(const QString& sql, const QString& tiedosto = {}) {
        db::Database kanta = db::OpenDatabase(tiedosto.isEmpty() ? gdbkvx : tiedosto);
        db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
        QStringList tulos;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList arvot;
            for (int i = 0; i < rs.FieldCount(); ++i)
                arvot << rs[i].text();
            tulos << arvot.join('|');
        }
        return tulos;
    }
    static QString varasto(const QString& tuote) {
        return haku("SELECT [Varastossa kpl], [Keskihinta varastossa], [Viimeisin ostohinta] FROM Tuotteet "
                    "WHERE Tuotenumero = '" +
                    tuote + "'")
            .value(0);
    }
    static QStringList loki() {
        if (!QFile::exists(gFirmanPolku + "vamuutos.log")) return {};
        return haku("SELECT Tuotenumero, Muutos, Numero, Työvaihe FROM Varastonmuutokset ORDER BY ID",
                    gFirmanPolku + "vamuutos.log");
    }
    // Everything a dispatch may change, as texts.
    static QStringList kaikki() {
        QStringList t;
        t << haku("SELECT Tunniste, Tilausnumero, Tila, Loppusumma, Käteismyynti FROM Myyntitilausotsikot "
                  "ORDER BY Tunniste");
        t << haku(
            "SELECT Tunniste, Tuotenumero, Määrä, [Toimitettu kpl], Tila FROM Myyntitilausrivit ORDER BY "
            "Tunniste, Järjestys");
        t << haku("SELECT * FROM Läheteotsikot");
        t << haku("SELECT * FROM Läheterivit");
        t << haku("SELECT Tuotenumero, [Varastossa kpl] FROM Tuotteet ORDER BY Tuotenumero");
        t << loki();
        return t;
    }
    template <class W> static QStringList ikkunanRivit(W& w) {
        QStringList t;
        db::Recordset rs = w.datTuoterivit.Recordset().Clone();
        if (rs.Bof() && rs.Eof()) return t;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            t << rs["Tuotenumero"].text() + "|" + rs["Määrä"].text() + "|" + rs["Toimitettu kpl"].text() +
                     "|" + rs["netto e"].text();
        return t;
    }
    static QString tanaan() { return rt::Format(QDate::currentDate(), QStringLiteral("Short Date")); }
};

TEST_F(ToimitusTest, BackOrderNumbers) {
    const struct {
        const char* numero;
        const char* jalki;
    } tapaukset[] = {
        {"1005", "1005/2"}, {"1005/2", "1005/3"}, {"A/B/2", "A/1"}, {"1005  ", "1005/2"}, {"77/9", "77/10"}};
    for (const auto& t : tapaukset)
        EXPECT_EQ(Toimitus::jalkitoimitusnumero(t.numero), t.jalki) << t.numero;
}

// The question for empty delivered quantities: Yes sends the ordered quantity, No sends 0,
// Cancel goes back to the rows with nothing stored.
TEST_F(ToimitusTest, EmptyDeliveredQuantityQuestion) {
    frmMyyntitilaus& w = myynti();
    const struct {
        int vastaus;
        QStringList jalkitoimitus; // rows of the back order
        QString varastoA, varastoB;
    } tapaukset[] = {
        {forms::vbYes, {"A|3"}, "98", "47"},
        {forms::vbNo, {"A|3", "B|3"}, "96", "47"},
        {forms::vbCancel, {}, "96", "47"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.vastaus);
        const QString numero = kirjoitaJaTallenna(w, {{"A", "5"}, {"B", "3"}});
        avaaMyynti(w, numero);
        ASSERT_TRUE(w.cmdKirjaaLahetetyksi.Visible());
        toimitettu(w, 0, "2");
        const QStringList ennen = kaikki();
        h->expectMsgBox(
            "Jonkin rivin 'Toimitettu kpl'-sarake on tyhjä. Merkitsenkö, että ko. tavaroita on "
            "lähetetty sama määrä kuin oli tilattu?\n(Kyllä = lähetetty tilattu määrä, Ei = lähetetty 0, "
            "Peruuta = haluan palata syöttämään määrät)",
            t.vastaus);
        h->click(w.cmdKirjaaLahetetyksi);
        EXPECT_EQ(haku("SELECT r.Tuotenumero, r.Määrä FROM Myyntitilausrivit r, Myyntitilausotsikot o WHERE "
                       "r.Tunniste = o.Tunniste AND o.Tilausnumero = '" +
                       numero + "/2' ORDER BY r.Järjestys"),
                  t.jalkitoimitus);
        EXPECT_EQ(varasto("A").section('|', 0, 0), t.varastoA);
        EXPECT_EQ(varasto("B").section('|', 0, 0), t.varastoB);
        if (t.vastaus == forms::vbCancel) {
            EXPECT_EQ(kaikki(), ennen);
            EXPECT_EQ(w.pnlVaihe.Caption(), "Myyntitilaus");
            EXPECT_EQ(ikkunanRivit(w), (QStringList{"A|5|2|50", "B|3||60"}));
            // Back to typing: the button works again.
            toimitettu(w, 1, "0");
            h->click(w.cmdKirjaaLahetetyksi);
            EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
        } else {
            EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
        }
        // The note is left for a new order.
        h->pick(w.mnuTiedostoTyhjennaLasku);
        h->clearModalHandlers();
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
