// Dispatch from stock, the cash sale and arrival to stock, played in the real order
// windows: orders typed and saved, opened again from the menu, delivered quantities typed
// into the row grid and the buttons clicked; then what is stored, the stock, the log and
// the window are checked.
#include "orders/windows/Toimitus.h"
#include "orders/windows/ToimitusSisainen.h"

#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmTuote.h"
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/support/Lapsiprosessi.h"

#include <QDate>
#include <QProcess>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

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
    // The dispatch or the arrival button clicked.
    void kirjaa(frmMyyntitilaus& w) { h->click(w.cmdKirjaaLahetetyksi); }
    void kirjaa(frmOstotilaus& w) { h->click(w.cmdKirjaaSaapuneeksi); }
    // Toimitettu kpl typed on row `rivi` (from 0) of the grid.
    template <class W> void toimitettu(W& w, int rivi, const QString& maara) {
        rivinSolu(w, rivi, "Toimitettu kpl", maara);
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
        avaa(w, numero);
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

// A split delivery with an order discount of 10 %: the rest goes to the back order with its
// amounts and header totals recomputed from the carried rows, an over-delivered row gives
// a negative Toimittamatta kpl and no back-order row, every row gets its real net unit
// price, and the window shows the note. The back order dispatched in turn is numbered on.
TEST_F(ToimitusTest, SplitDeliveryBackOrderAndDeliveryNote) {
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "5"}, {"B", "2"}}, "10");
    avaa(w, n);
    toimitettu(w, 0, "2");
    toimitettu(w, 1, "3"); // one more than ordered
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    // Back order: A's rest of 3 at 10, less 10 %: 30 net, 37,20 gross, 33,48 to pay.
    EXPECT_EQ(
        haku(
            "SELECT Tilausnumero, Tila, [Ale %], Loppusumma FROM Myyntitilausotsikot WHERE Tilausnumero = '" +
            n + "/2'"),
        QStringList{n + "/2|myyntitilaus|10|33,48"});
    EXPECT_EQ(
        haku("SELECT r.Tilausnumero, r.Tuotenumero, r.Määrä, r.[Toimitettu kpl], r.[netto e], r.[brutto e], "
             "r.Tila, r.Järjestys FROM Myyntitilausrivit r, Myyntitilausotsikot o WHERE r.Tunniste = "
             "o.Tunniste AND o.Tilausnumero = '" +
             n + "/2'"),
        QStringList{n + "/2|A|3||30|37,2|myyntitilaus|1"});
    // The order itself, now dispatched: delivered quantities, the ordered and undelivered
    // ones beside them, the average at the time and the real net unit price 0,9 x net / qty.
    EXPECT_EQ(haku("SELECT Tila, Loppusumma FROM Myyntitilausotsikot WHERE Tilausnumero = '" + n + "'"),
              QStringList{"lähetetty myyntitilaus|89,28"});
    const QString sarakkeet = "Tuotenumero, Määrä, [Tilattu kpl], [Toimittamatta kpl], [netto e], "
                              "[Keskihinta varastosta otettaessa], [todellinen netto-a-hinta], Järjestys";
    const QStringList toimitetut{"A|2|5|3|20|4|9|1", "B|3|2|-1|60|7|18|2"};
    EXPECT_EQ(haku("SELECT " + sarakkeet + " FROM Myyntitilausrivit WHERE Tilausnumero = '" + n +
                   "' ORDER BY Järjestys"),
              toimitetut);
    // The note with the same rows, numbered among the notes.
    EXPECT_EQ(haku("SELECT Laskuntunniste, Laskunnumero, Päivämäärä, Loppusumma FROM Läheteotsikot"),
              QStringList{"1|" + n + "|" + tanaan() + "|89,28"});
    // The note opens with a row naming the order (the option is on unless turned off).
    EXPECT_EQ(haku("SELECT Nimike, " + sarakkeet +
                   " FROM Läheterivit WHERE Laskuntunniste = '1' ORDER BY Järjestys"),
              (QStringList{"Tilausnumero " + n + "||0|0|0|0|0|0|0", "Tuote A|" + toimitetut[0],
                           "Tuote B|" + toimitetut[1]}));
    EXPECT_EQ(varasto("A").section('|', 0, 0), "98");
    EXPECT_EQ(varasto("B").section('|', 0, 0), "47");
    EXPECT_EQ(loki(), (QStringList{"A|-2|M" + n + "|lähetetty myyntitilaus",
                                   "B|-3|M" + n + "|lähetetty myyntitilaus"}));
    // The window holds the note.
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
    EXPECT_TRUE(w.optLahete.Value());
    EXPECT_FALSE(w.cmdKirjaaLahetetyksi.Visible());
    EXPECT_EQ(gAvattuTunniste, "1");
    EXPECT_EQ(gMyOts1(0, 1).toString(), n);
    EXPECT_EQ(gMyOts1(1, 1).toString(), tanaan());
    EXPECT_EQ(ikkunanRivit(w), (QStringList{"|0|0|0", "A|2|2|20", "B|3|3|60"}));
    // The timing trace of the steps, in the company folder.
    QStringList jalki;
    for (const QString& r : rt::readLines(gFirmanPolku + "~debug.tmp"))
        jalki << r.section(" : paikka = ", 1);
    EXPECT_EQ(jalki,
              (QStringList{"", "KirjaaTavaraLahetetyksiVarastosta alkaa", "OnkoMerkittyLahetetytMaarat alkaa",
                           "OnkoMerkittyLahetetytMaarat päättyi", "PienennaTuotetilastoaLahetetyilla alkaa",
                           "TallennaJalkitoimitusMyTi alkaa", "MuutaMyyntitilausLahetetyksi alkaa",
                           "KirjaaTavaraLahetetyksiVarastosta päättyi"}));

    // The back order is an ordinary order: opened and dispatched in part, its rest is n/3.
    avaa(w, n + "/2");
    EXPECT_TRUE(w.cmdKirjaaLahetetyksi.Visible());
    toimitettu(w, 0, "1");
    h->click(w.cmdKirjaaLahetetyksi);
    EXPECT_EQ(
        haku("SELECT r.Määrä FROM Myyntitilausrivit r, Myyntitilausotsikot o WHERE r.Tunniste = o.Tunniste "
             "AND o.Tilausnumero = '" +
             n + "/3'"),
        QStringList{"2"});
    EXPECT_EQ(haku("SELECT Laskuntunniste, Laskunnumero FROM Läheteotsikot ORDER BY Laskuntunniste"),
              (QStringList{"1|" + n, "2|" + n + "/2"}));
    EXPECT_EQ(varasto("A").section('|', 0, 0), "97");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// Nothing delivered: a message, and nothing is stored or taken from stock; the user can
// type the quantities and try again.
TEST_F(ToimitusTest, NothingDeliveredStopsBeforeAnyWrite) {
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "5"}, {"B", "1"}});
    avaa(w, n);
    toimitettu(w, 0, "0");
    const QStringList ennen = kaikki();
    const QStringList rivit = ikkunanRivit(w);
    h->expectMsgBox("Jonkin rivin 'Toimitettu kpl'-sarake on tyhjä.", forms::vbNo);
    h->expectMsgBox("joten mitään ei kirjattu lähetetyksi. Myyntitilaus jäi ennalleen.");
    h->click(w.cmdKirjaaLahetetyksi);
    EXPECT_EQ(kaikki(), ennen);
    EXPECT_EQ(ikkunanRivit(w), rivit);
    EXPECT_EQ(w.pnlVaihe.Caption(), "Myyntitilaus");
    EXPECT_EQ(gAvattuTunniste, haku("SELECT Tunniste FROM Myyntitilausotsikot").value(0));

    toimitettu(w, 1, "1");
    h->click(w.cmdKirjaaLahetetyksi);
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
    EXPECT_EQ(varasto("B").section('|', 0, 0), "49");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A failure at the last write of the dispatch (the note header refused by the file) takes
// everything back: the order, its rows, the stock, the log and the back order are as they
// were, and so is the window. Once the fault is gone the dispatch goes through.
TEST_F(ToimitusTest, FailureInsideTheDispatchLeavesEverythingAsItWas) {
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "5"}, {"B", "2"}});
    avaa(w, n);
    toimitettu(w, 0, "2");
    toimitettu(w, 1, "2");
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki(); // the log as a company in use has it
    auto sqlite3 = [](const QString& lause) {
        QProcess p;
        p.start("sqlite3", {gdbkvx, lause});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    sqlite3(
        "CREATE TRIGGER vika BEFORE INSERT ON Läheteotsikot BEGIN SELECT RAISE(ABORT, 'levy täynnä'); END;");
    const QStringList ennen = kaikki();
    const QStringList rivit = ikkunanRivit(w);
    const QString summa = gMySummat(5, 1).toString();

    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("MuutaMyyntitilausLahetetyksi")) << raportit[0].toStdString();
    EXPECT_EQ(kaikki(), ennen);
    EXPECT_EQ(ikkunanRivit(w), rivit);
    EXPECT_EQ(gMyOts1(0, 1).toString(), n);
    EXPECT_EQ(gMySummat(5, 1).toString(), summa);
    EXPECT_EQ(w.pnlVaihe.Caption(), "Myyntitilaus");
    EXPECT_TRUE(w.cmdKirjaaLahetetyksi.Visible());

    sqlite3("DROP TRIGGER vika;");
    raportit.clear();
    h->click(w.cmdKirjaaLahetetyksi);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
    EXPECT_EQ(varasto("A").section('|', 0, 0), "98");
    EXPECT_EQ(haku("SELECT Tilausnumero FROM Myyntitilausotsikot ORDER BY Tilausnumero"),
              (QStringList{n, n + "/2"}));
}

// The company folder on a small disk of its own (the working rows stay on the other),
// filled to the last byte when a test says so.
class TaysiLevyTest : public ToimitusTest {
  protected:
    void SetUp() override {
        levy = std::make_unique<testsupport::OwnFileSystem>(scratch.path() + "/data", 64 << 20);
        if (!levy->ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        ToimitusTest::SetUp();
        // The working rows in a folder of their own on the other disk, as the program keeps them.
        QDir(scratch.path()).mkpath("tyo");
        gTempKansio = scratch.path() + "/tyo/";
    }
    void TearDown() override {
        if (levy->ok()) ToimitusTest::TearDown();
        levy.reset();
    }
    std::unique_ptr<testsupport::OwnFileSystem> levy;
};

// A full disk: a dispatch, and the save of a new order, each stop with one box that says in
// Finnish what happened, which file and disk, and what to do; nothing stored changes, the order number
// file included, and once there is room again the same click goes through.
TEST_F(TaysiLevyTest, ADispatchAndASaveStopWithOneFinnishMessage) {
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "5"}, {"B", "2"}});
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    const QString numerotiedosto = gFirmanPolku + "mytino.oma";
    QFile f(numerotiedosto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray numero = f.readAll();
    f.close();
    ASSERT_EQ(numero, n.toLatin1() + "\r\n");
    // A full disk is no fault of the program: one box names the file and its disk, and no
    // problem window comes.
    const QString taynna = " on täynnä. Vapauta levyltä tilaa ja yritä sitten uudelleen.";
    const QString levylla = "levy (" + scratch.path() + "/data)";
    const auto yksiLaatikko = [&](const QString& teksti, const std::function<void()>& teko) {
        const qsizetype alku = h->shownBoxes().size();
        h->expectMsgBox(teksti);
        teko();
        EXPECT_EQ(h->shownBoxes().size(), alku + 1) << h->shownBoxes().mid(alku).join("\n").toStdString();
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    };

    uusiRivi(w.grdTuoterivit, "A", "3");
    const QStringList ennen = kaikki();
    levy->fill();
    yksiLaatikko("Myyntitilausta ei tallennettu. Tiedostoa " + numerotiedosto + " ei voitu tallentaa, koska sen " +
                     levylla + taynna,
                 [&] { h->click(w.cmdTallenna); });
    EXPECT_EQ(kaikki(), ennen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), numero);
    f.close();
    levy->unfill();
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdTallenna);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(haku("SELECT Count(*) FROM Myyntitilausotsikot"), QStringList{"2"});

    avaa(w, n);
    toimitettu(w, 0, "2");
    toimitettu(w, 1, "2");
    const QStringList tallessa = kaikki();
    levy->fill();
    yksiLaatikko("Tiedostoa " + gdbkvx + " ei voitu tallentaa, koska sen " + levylla + taynna,
                 [&] { h->click(w.cmdKirjaaLahetetyksi); });
    EXPECT_EQ(kaikki(), tallessa);
    EXPECT_EQ(w.pnlVaihe.Caption(), "Myyntitilaus");
    levy->unfill();
    h->click(w.cmdKirjaaLahetetyksi);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
    EXPECT_EQ(varasto("A").section('|', 0, 0), "98");
}

// A cash sale on a full disk: kuino.oma cannot keep the next receipt number, so none is given.
// One Finnish box names the receipt number, the file and its disk and says why; nothing is stored,
// kuino.oma keeps its number, and with room again the same click takes that number.
TEST_F(TaysiLevyTest, ACashSaleGivesNoReceiptNumberThatItsFileCannotKeep) {
    const QString kuino = gFirmanPolku + "kuino.oma";
    rt::writeText(kuino, "56\r\n");
    frmMyyntitilaus& w = myynti();
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    uusiRivi(w.grdTuoterivit, "A", "2");
    const QStringList ennen = kaikki();
    const QStringList rivit = ikkunanRivit(w);
    levy->fill();
    // Told in one box that names the file and its disk; no problem window.
    h->expectMsgBox("Käteiskuittia ei tehty: sille ei voitu antaa numeroa 57K. Tiedostoa " + kuino +
                    " ei tallennettu, ja aiempi tiedosto on ennallaan. Sen levy (" + scratch.path() +
                    "/data) on täynnä. Vapauta levyltä tilaa ja yritä sitten uudelleen.");
    h->click(w.cmdKateiskuitti);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(kaikki(), ennen);
    EXPECT_EQ(ikkunanRivit(w), rivit);
    EXPECT_EQ(w.pnlVaihe.Caption(), "Myyntitilaus");
    EXPECT_EQ(rt::readLines(kuino), QStringList{"56"});
    raportit.clear();

    levy->unfill();
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdKateiskuitti);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(haku("SELECT Tilausnumero FROM Myyntitilausotsikot"), QStringList{"57K"});
    EXPECT_EQ(rt::readLines(kuino), QStringList{"57K"});
}

// A cash sale of a typed order takes the next receipt number and is stored whole as a new
// dispatched document; an order opened from storage stays stored as it was.
TEST_F(ToimitusTest, CashSaleGetsAReceiptNumberAndLeavesTheOriginal) {
    rt::writeText(gFirmanPolku + "kuino.oma", "56\r\n");
    frmMyyntitilaus& w = myynti();
    // The receipt prints through the routine printing installs, once the sale is stored.
    QStringList kuitit;
    struct Pois {
        ~Pois() { Tilausikkunayhteiset::tulostusasetukset().kateiskuitti = nullptr; }
    } pois;
    Tilausikkunayhteiset::tulostusasetukset().kateiskuitti = [&kuitit](forms::Form&) {
        kuitit << gMyOts1(0, 1).toString() + "|" + haku("SELECT count(*) FROM Myyntitilausotsikot").value(0);
    };
    const bool mytino = QFile::exists(gFirmanPolku + "mytino.oma");
    uusiRivi(w.grdTuoterivit, "A", "2");
    uusiRivi(w.grdTuoterivit, "B", "1");
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdKateiskuitti);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(haku("SELECT Tilausnumero, Tila, Käteismyynti FROM Myyntitilausotsikot"),
              QStringList{"57K|lähetetty myyntitilaus|käteismyynti"});
    EXPECT_EQ(
        haku("SELECT Tilausnumero, Tuotenumero, Määrä, [Toimitettu kpl], Käteismyynti FROM Myyntitilausrivit "
             "ORDER BY Järjestys"),
        (QStringList{"57K|A|2|2|käteismyynti", "57K|B|1|1|käteismyynti"}));
    EXPECT_TRUE(haku("SELECT * FROM Läheteotsikot").isEmpty());
    EXPECT_EQ(rt::readLines(gFirmanPolku + "kuino.oma").value(0), "57K");
    EXPECT_EQ(QFile::exists(gFirmanPolku + "mytino.oma"), mytino); // no order number used up
    EXPECT_EQ(varasto("A").section('|', 0, 0), "98");
    EXPECT_EQ(varasto("B").section('|', 0, 0), "49");
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähetetty myyntitilaus");
    EXPECT_EQ(gMyOts1(0, 1).toString(), "57K");
    EXPECT_EQ(kuitit, QStringList{"57K|1"});

    h->pick(w.mnuTiedostoTyhjennaLasku);
    const QString n = kirjoitaJaTallenna(w, {{"A", "1"}});
    avaa(w, n);
    const QStringList tilaus = haku("SELECT o.Tunniste, o.Tila, r.Määrä, r.[Toimitettu kpl] FROM "
                                    "Myyntitilausotsikot o, Myyntitilausrivit r "
                                    "WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = '" +
                                    n + "'");
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdKateiskuitti);
    EXPECT_EQ(haku("SELECT o.Tunniste, o.Tila, r.Määrä, r.[Toimitettu kpl] FROM Myyntitilausotsikot o, "
                   "Myyntitilausrivit r WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = '" +
                   n + "'"),
              tilaus);
    EXPECT_EQ(haku("SELECT Tilausnumero, Käteismyynti FROM Myyntitilausotsikot WHERE Tilausnumero = '58K'"),
              QStringList{"58K|käteismyynti"});
    EXPECT_EQ(varasto("A").section('|', 0, 0), "97");
    EXPECT_EQ(kuitit, (QStringList{"57K|1", "58K|3"}));
    // Cleared for the next customer.
    EXPECT_EQ(ikkunanRivit(w), QStringList{});
    EXPECT_EQ(w.pnlVaihe.Caption(), "Myyntitilaus");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A company folder shared the way a group shares one, where nobody may replace another's file
// (the sticky bit), and kuino.oma belongs to the user of another workstation: this workstation
// cannot store its receipt number there, so it gives none. Two cash sales in a row never take
// one number; each is told in Finnish, naming whose file it is, and nothing is stored.
TEST_F(ToimitusTest, ACashSaleWhoseReceiptNumberCannotBeStoredTakesNoNumberTwice) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give files to another account";
    const QString kuino = gFirmanPolku + "kuino.oma";
    rt::writeText(kuino, "56\r\n");
    frmMyyntitilaus& w = myynti();
    const QString kansio = QDir::cleanPath(gFirmanPolku);
    const QByteArray kansioNimi = QFile::encodeName(kansio);
    ASSERT_EQ(::chown(QFile::encodeName(kuino).constData(), 4242, 4242), 0);
    ASSERT_EQ(::chown(kansioNimi.constData(), 4242, 4242), 0);
    ASSERT_EQ(::chmod(kansioNimi.constData(), 01777), 0);
    // The two sales in a child that the folder's rules bind; what it told and stored comes back
    // in a file outside the folder.
    const QString tulos = scratch.path() + "/tulos.txt";
    const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
        for (int kerta = 0; kerta < 2; ++kerta) {
            uusiRivi(w.grdTuoterivit, "A", "1");
            h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
            h->click(w.cmdKateiskuitti);
        }
        QFile f(tulos);
        if (!f.open(QIODevice::WriteOnly)) return 101;
        f.write((raportit.join("\n--\n") + "\n==\n" +
                 haku("SELECT Tilausnumero FROM Myyntitilausotsikot ORDER BY Tunniste").join("|"))
                    .toUtf8());
        return 0;
    });
    ::chmod(kansioNimi.constData(), 0755);
    ::chown(kansioNimi.constData(), 0, 0);
    ASSERT_EQ(rc, 0);
    QFile f(tulos);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList osat = QString::fromUtf8(f.readAll()).split("\n==\n");
    ASSERT_EQ(osat.size(), 2);
    EXPECT_EQ(osat[1], "");
    const QStringList kerrottu = osat[0].split("\n--\n");
    ASSERT_EQ(kerrottu.size(), 2) << osat[0].toStdString();
    for (const QString& r : kerrottu)
        // The refusal names the file and whose it is: it is not told twice.
        EXPECT_EQ(r.section("\r\n", 0, 1), "Käteiskuittia ei tehty: sille ei voitu antaa numeroa 57K. " +
                                                 korvio::othersFileInStickyFolderMessage(kuino, "4242") +
                                                 "\r\n(virhe 70)");
    EXPECT_EQ(rt::readLines(kuino), QStringList{"56"});
}

// Arrival of part of a purchase order: stock 10 at 4 and 10 arriving at 6 give stock 20 at
// 5, last price 6; the rest is a back order; the window shows the arrived order.
TEST_F(ToimitusTest, ArrivalPostsWeightedAverageAndStoresTheRestAsBackOrder) {
    frmOstotilaus& w = osto();
    const QString n = kirjoitaJaTallenna(w, {{"P", "20"}});
    avaa(w, n);
    ASSERT_TRUE(w.cmdKirjaaSaapuneeksi.Visible());
    toimitettu(w, 0, "10");
    frmTuote& tuotteet = *forms::loadedInstance<frmTuote>();
    tuotteet.datTuote.Recordset().FindFirst("Tuotenumero = 'P'"); // its row picked in the product window
    ASSERT_EQ(tuotteet.txtVarastossa.Text(), "10");
    h->click(w.cmdKirjaaSaapuneeksi);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    EXPECT_EQ(varasto("P"), "20|5|6");
    // The product window beside it shows the new stock of its product.
    EXPECT_EQ(tuotteet.nykyinenTuotenumero(), "P");
    EXPECT_EQ(tuotteet.txtVarastossa.Text(), "20");
    EXPECT_EQ(loki(), QStringList{"P|10|O" + n + "|saapunut ostotilaus"});
    EXPECT_EQ(
        haku("SELECT o.Tila, r.Tuotenumero, r.Määrä, r.[Tilattu kpl], r.[todellinen netto-a-hinta], r.Tila "
             "FROM Ostotilausotsikot o, Ostotilausrivit r WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = "
             "'" +
             n + "'"),
        QStringList{"saapunut ostotilaus|P|10|20|6|saapunut ostotilaus"});
    EXPECT_EQ(
        haku("SELECT o.Tila, r.Määrä, r.[Toimitettu kpl], r.Tila FROM Ostotilausotsikot o, Ostotilausrivit r "
             "WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = '" +
             n + "/2'"),
        QStringList{"ostotilaus|10||ostotilaus"});
    EXPECT_EQ(w.pnlVaihe.Caption(), "Saapunut ostotilaus");
    EXPECT_TRUE(w.optSaapunutOstotilaus.Value());
    EXPECT_FALSE(w.cmdKirjaaSaapuneeksi.Visible());
    EXPECT_EQ(gOsOts1(0, 1).toString(), n);
}

// 3 of 5 delivered on every row of a four-row order, on both sides: each row posts its 3,
// the order keeps 3 a row, and the back order n/2, under an identifier of its own, holds
// every row's rest of 2 in the order's row order, numbered from 1.
TEST_F(ToimitusTest, ThreeOfFiveOnEveryRowLeaveTwoOfEachInTheBackOrder) {
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    const QList<std::pair<QString, QString>> rivit = {{"A", "5"}, {"B", "5"}, {"P", "5"}, {"A", "5"}};
    auto aja = [&](auto& w, bool osto) {
        SCOPED_TRACE(osto ? "arrival" : "dispatch");
        const QString otsikot = osto ? "Ostotilausotsikot" : "Myyntitilausotsikot";
        const QString rivitaulu = osto ? "Ostotilausrivit" : "Myyntitilausrivit";
        const QString n = kirjoitaJaTallenna(w, rivit);
        if constexpr (std::is_same_v<std::decay_t<decltype(w)>, frmOstotilaus>)
            avaa(w, n);
        else
            avaa(w, n);
        for (int i = 0; i < rivit.size(); ++i)
            toimitettu(w, i, "3");
        const QStringList lokiEnnen = loki();
        if constexpr (std::is_same_v<std::decay_t<decltype(w)>, frmOstotilaus>)
            h->click(w.cmdKirjaaSaapuneeksi);
        else
            h->click(w.cmdKirjaaLahetetyksi);
        ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        const QString tila = osto ? "ostotilaus" : "myyntitilaus";
        const QString valmis = osto ? "saapunut ostotilaus" : "lähetetty myyntitilaus";
        EXPECT_EQ(haku("SELECT r.Tuotenumero, r.Määrä, r.[Toimitettu kpl], r.Tila, r.Järjestys FROM " + rivitaulu +
                       " r, " + otsikot + " o WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = '" + n +
                       "/2' ORDER BY Val(r.Järjestys)"),
                  (QStringList{"A|2||" + tila + "|1", "B|2||" + tila + "|2", "P|2||" + tila + "|3",
                               "A|2||" + tila + "|4"}));
        EXPECT_EQ(haku("SELECT Tila FROM " + otsikot + " WHERE Tilausnumero = '" + n + "/2' AND Tunniste <> '" +
                       n + "' AND Tunniste IN (SELECT Tunniste FROM " + rivitaulu + ")"),
                  QStringList{tila});
        EXPECT_EQ(haku("SELECT r.Tuotenumero, r.Määrä, r.Tila FROM " + rivitaulu + " r, " + otsikot +
                       " o WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = '" + n +
                       "' ORDER BY Val(r.Järjestys)"),
                  (QStringList{"A|3|" + valmis, "B|3|" + valmis, "P|3|" + valmis, "A|3|" + valmis}));
        const QString muutos = osto ? "3" : "-3", numero = (osto ? "O" : "M") + n;
        EXPECT_EQ(loki().mid(lokiEnnen.size()),
                  (QStringList{"A|" + muutos + "|" + numero + "|" + valmis, "B|" + muutos + "|" + numero + "|" + valmis,
                               "P|" + muutos + "|" + numero + "|" + valmis, "A|" + muutos + "|" + numero + "|" + valmis}));
    };
    aja(osto(), true);
    EXPECT_EQ(varasto("A").section('|', 0, 0), "106");
    aja(myynti(), false);
    EXPECT_EQ(varasto("A").section('|', 0, 0), "100");
    EXPECT_EQ(varasto("P").section('|', 0, 0), "10");
}

// The price that enters stock carries the document's costs at its rate: rate 0,5 and 10 %
// freight give the factor 0,55, so 10 pieces for 100,00 enter at 5,50.
TEST_F(ToimitusTest, ArrivalPriceCarriesRateAndFreight) {
    tuote("Q", 0, 0, 30, 10);
    frmOstotilaus& w = osto();
    const QString n = kirjoitaJaTallenna(w, {{"Q", "10"}});
    avaa(w, n);
    w.txtValuuttakurssi.SetFocus();
    w.txtValuuttakurssi.setText(""); // the stored rate 1 selected and typed over
    h->type(w.txtValuuttakurssi, "0,5");
    otsikkosolu(w.grdRahti, 0, 1, "10");
    h->expectMsgBox("Merkitsenkö, että ko. tavaroita on tullut tilattu määrä?", forms::vbYes);
    h->click(w.cmdKirjaaSaapuneeksi);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(varasto("Q"), "10|5,5|5,5");
    EXPECT_EQ(haku("SELECT [todellinen netto-a-hinta] FROM Ostotilausrivit WHERE Tilausnumero = '" + n + "'"),
              QStringList{"5,5"});
    EXPECT_TRUE(haku("SELECT * FROM Ostotilausotsikot WHERE Tilausnumero = '" + n + "/2'").isEmpty());
}

// The kind "Saapunut ostotilaus" cannot be chosen by hand: the way to it is shown and the
// document keeps its kind.
TEST_F(ToimitusTest, ArrivedKindClickedByHandShowsTheWay) {
    frmOstotilaus& w = osto();
    h->expectMsgBox("Ostotilaus muutetaan saapuneeksi seuraavasti:\n- avaa vanha ostotilaus\n- paina Kirjaa "
                    "saapuneeksi varastoon");
    h->click(w.optSaapunutOstotilaus);
    EXPECT_TRUE(w.optOstotilaus.Value());
    EXPECT_EQ(w.pnlVaihe.Caption(), "Ostotilaus");
}

// A delivery note saved as a sales order again becomes an order of its own: it is numbered
// among the orders, its stored copy among the notes goes, and no other document is touched,
// not even the order whose identifier happens to be the note's number.
TEST_F(ToimitusTest, NoteSavedAsAnOrderTouchesNoOtherDocument) {
    frmMyyntitilaus& w = myynti();
    const QString eka = kirjoitaJaTallenna(w, {{"A", "1"}});
    const QString toka = kirjoitaJaTallenna(w, {{"B", "2"}});
    ASSERT_EQ(haku("SELECT Tunniste FROM Myyntitilausotsikot ORDER BY Val(Tunniste)"), (QStringList{"1", "2"}));
    avaa(w, toka);
    h->expectMsgBox("Merkitsenkö, että ko. tavaroita on lähetetty", forms::vbYes);
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_EQ(gAvattuTunniste, "1"); // the note's number is the first order's identifier
    const QString ekanRivit = "SELECT o.Tunniste, o.Tilausnumero, o.Tila, r.Tuotenumero, r.Määrä FROM "
                              "Myyntitilausotsikot o, Myyntitilausrivit r WHERE r.Tunniste = o.Tunniste "
                              "ORDER BY Val(o.Tunniste), Val(r.Järjestys)";
    const QStringList ennen = haku(ekanRivit);
    ASSERT_EQ(ennen, (QStringList{"1|" + eka + "|myyntitilaus|A|1", "2|" + toka + "|lähetetty myyntitilaus|B|2"}));

    const QStringList muutettu =
        ennen + QStringList{"3|" + toka + "|myyntitilaus||0", "3|" + toka + "|myyntitilaus|B|2"};
    h->expectMsgBox("Haluatko varmasti muuttaa tämän lähetteen myyntitilaukseksi?", forms::vbYes);
    h->click(w.optMyyntitilaus);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdTallenna);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    // Both orders as they were, and the note an order of its own under a new identifier.
    EXPECT_EQ(haku(ekanRivit), muutettu);
    EXPECT_TRUE(haku("SELECT * FROM Läheteotsikot").isEmpty());
    EXPECT_TRUE(haku("SELECT * FROM Läheterivit").isEmpty());
    // The note's stock came back with it (the option corrects notes).
    EXPECT_EQ(varasto("A").section('|', 0, 0), "100");
    EXPECT_EQ(varasto("B").section('|', 0, 0), "50");
    EXPECT_EQ(gAvattuTunniste, "3");

    // Saved again, it replaces itself only.
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdTallenna);
    EXPECT_EQ(haku(ekanRivit), muutettu);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A note saved "as it stands" (Cancel to the quantity question) took from stock what its rows
// say; the next save gives back that same quantity before taking it again, so unchanged
// saves leave the stock alone.
TEST_F(ToimitusTest, NoteSavedAsItStandsKeepsTheStockAtUnchangedSaves) {
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "3"}});
    avaa(w, n);
    h->expectMsgBox("Merkitsenkö, että ko. tavaroita on lähetetty", forms::vbYes);
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_EQ(varasto("A").section('|', 0, 0), "97");
    ASSERT_EQ(ikkunanRivit(w), (QStringList{"|0|0|0", "A|3|3|30"}));
    rivinSolu(w, 1, "Määrä", "4"); // the note's quantity raised, 3 still delivered
    for (int kerta = 1; kerta <= 3; ++kerta) {
        SCOPED_TRACE(kerta);
        h->expectMsgBox("Määrä ja Toimitettu kpl ovat erilaiset", forms::vbCancel);
        h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
        h->click(w.cmdTallenna);
        EXPECT_EQ(varasto("A").section('|', 0, 0), "96");
    }
    EXPECT_EQ(haku("SELECT Määrä, [Toimitettu kpl] FROM Läheterivit WHERE Tuotenumero = 'A'"),
              QStringList{"4|3"});
    // Deleting the note gives back what it took.
    h->onModal<frmPoistaLahete>([&](frmPoistaLahete& d) { h->click(d.cmdPoistaLahete); });
    h->expectMsgBox("Muutetaanko tuotekortiston varastomäärää poistoa vastaavasti?", forms::vbYes);
    h->pick(w.mnuTiedostoPoistaLahete);
    EXPECT_EQ(varasto("A").section('|', 0, 0), "100");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A cash receipt has no delivery note: whatever documents the stock option corrects, deleting
// the receipt asks and gives its rows back to stock in the delete's transaction.
TEST_F(ToimitusTest, DeletingACashReceiptGivesItsStockBack) {
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    frmMyyntitilaus& w = myynti();
    uusiRivi(w.grdTuoterivit, "A", "2");
    uusiRivi(w.grdTuoterivit, "B", "1");
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdKateiskuitti);
    ASSERT_EQ(haku("SELECT Tilausnumero FROM Myyntitilausotsikot"), QStringList{"1K"});
    ASSERT_EQ(varasto("A").section('|', 0, 0), "98");
    h->onModal<frmPoistaMyyntitilaus>([&](frmPoistaMyyntitilaus& d) { h->click(d.cmdPoistaMyyntitilaus); });
    h->expectMsgBox("Muutetaanko tuotekortiston varastomäärää poistoa vastaavasti?", forms::vbYes);
    h->pick(w.mnuTiedostoPoista);
    EXPECT_TRUE(haku("SELECT * FROM Myyntitilausotsikot").isEmpty());
    EXPECT_EQ(varasto("A").section('|', 0, 0), "100");
    EXPECT_EQ(varasto("B").section('|', 0, 0), "50");
    EXPECT_EQ(loki(), (QStringList{"A|-2|M1K|lähetetty myyntitilaus", "B|-1|M1K|lähetetty myyntitilaus",
                                   "A|2|M1K|myyntitilauksen poistaminen", "B|1|M1K|myyntitilauksen poistaminen"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A row's own freight is a percent of the row: when half of it arrives, the arrived half
// carries half the freight into its stock price and the back order keeps the other half.
// 10 x 10,00 + 24 % with 10 % freight, 5 arriving: 5 x 12,40 + 6,20 = 68,20, that is 11,00 a
// piece without VAT.
TEST_F(ToimitusTest, PartialArrivalCarriesItsOwnShareOfTheRowFreight) {
    tuote("R", 0, 0, 30, 10);
    frmOstotilaus& w = osto();
    uusiRivi(w.grdTuoterivit, "R", "10");
    h->click(w.cmdHinnoitaRiveittain);
    rivinSolu(w, 0, "RahtiPros", "10");
    h->click(w.cmdHinnoitaRiveittain);
    const QString n = kirjoitaJaTallenna(w, {});
    avaa(w, n);
    toimitettu(w, 0, "5");
    h->click(w.cmdKirjaaSaapuneeksi);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(varasto("R"), "5|11|11");
    const QString kulut = "SELECT r.Määrä, r.RahtiVal, r.RahtiEur, r.YhteensäVal, r.YhteensäEur FROM "
                          "Ostotilausrivit r, Ostotilausotsikot o WHERE r.Tunniste = o.Tunniste AND "
                          "o.Tilausnumero = '";
    EXPECT_EQ(haku(kulut + n + "'"), QStringList{"5|6,2|6,2|68,2|68,2"});
    EXPECT_EQ(haku(kulut + n + "/2'"), QStringList{"5|6,2|6,2|68,2|68,2"});
}

// A discount given in euros stays that amount: 10,00 off 111,60 is 101,60 on the order, on
// its delivery note after a dispatch and after any row edit; a split dispatch shares it by
// the exact percent (3,33 + 6,67), and an arrival prices its rows by the same discount.
TEST_F(ToimitusTest, DiscountGivenInEurosKeepsItsCents) {
    tuote("Q", 0, 0, 30, 10);
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "3"}, {"B", "3"}}, {});
    avaa(w, n);
    otsikkosolu(w.grdSummat, 2, 1, "10");
    ASSERT_EQ(gMySummat(5, 1).toString(), "101,60");
    // Row edits keep the amount.
    for (auto [maara, loppusumma] : {std::pair{"4", "114,00"}, {"3", "101,60"}}) {
        rivinSolu(w, 0, "Määrä", maara);
        EXPECT_EQ(gMySummat(2, 1).toString(), "10,00");
        EXPECT_EQ(gMySummat(5, 1).toString(), loppusumma);
    }
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdTallenna);
    EXPECT_EQ(haku("SELECT [Ale e], Loppusumma FROM Myyntitilausotsikot WHERE Tilausnumero = '" + n + "'"),
              QStringList{"10|101,6"});

    // Everything delivered: the note says what the order said.
    avaa(w, n);
    EXPECT_EQ(gMySummat(5, 1).toString(), "101,60");
    toimitettu(w, 0, "3");
    toimitettu(w, 1, "3");
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(haku("SELECT [Ale e], Loppusumma FROM Läheteotsikot"), QStringList{"10|101,6"});
    EXPECT_EQ(haku("SELECT Loppusumma FROM Myyntitilausotsikot WHERE Tilausnumero = '" + n + "'"),
              QStringList{"101,6"});
    EXPECT_EQ(gMySummat(5, 1).toString(), "101,60");

    // Part delivered: the note and the back order share the ten euros.
    h->pick(w.mnuTiedostoTyhjennaLasku);
    const QString m = kirjoitaJaTallenna(w, {{"A", "3"}, {"B", "3"}}, {});
    avaa(w, m);
    otsikkosolu(w.grdSummat, 2, 1, "10");
    toimitettu(w, 0, "3");
    toimitettu(w, 1, "0");
    h->click(w.cmdKirjaaLahetetyksi);
    EXPECT_EQ(haku("SELECT [Ale e], Loppusumma FROM Läheteotsikot WHERE Laskunnumero = '" + m + "'"),
              QStringList{"3,33|33,87"});
    EXPECT_EQ(haku("SELECT [Ale e], Loppusumma FROM Myyntitilausotsikot WHERE Tilausnumero = '" + m + "/2'"),
              QStringList{"6,67|67,73"});

    // Arrival: 10 x 10,00 + 24 % = 124,00, less 10,00 is 114,00, so a piece enters at
    // 114 / 124 x 10,00 = 9,1935.
    frmOstotilaus& o = osto();
    const QString p = kirjoitaJaTallenna(o, {{"Q", "10"}}, {});
    avaa(o, p);
    otsikkosolu(o.grdSummat, 2, 1, "10");
    toimitettu(o, 0, "10");
    h->click(o.cmdKirjaaSaapuneeksi);
    EXPECT_EQ(haku("SELECT [todellinen netto-a-hinta] FROM Ostotilausrivit WHERE Tilausnumero = '" + p + "'"),
              QStringList{"9,1935"});
    EXPECT_EQ(haku("SELECT Ale, Loppusumma FROM Ostotilausotsikot WHERE Tilausnumero = '" + p + "'"),
              QStringList{"10|114"});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A discount typed as an amount on an order that mixes returned and sold rows stays that
// amount when a dispatch or an arrival splits the order. C -5 returned (-62,00) and D 3 at
// 15 % off (63,24) make 1,24, and 1,00 off leaves 0,24 (80,645 % of the rows). Of D 3 and
// C -2 sent (38,44), the part that goes and the back order (-37,20) share the euro by the
// size of their rows whatever their sign (88,04 and 37,20 of 125,24): the two add up to it
// and neither gets more. Each header carries its share, and the back order opened again
// shows it. The same whether the amount was typed with the order or after opening it. A
// percent typed stays a percent of each part (10 % of 1,24 is 0,12).
TEST_F(ToimitusTest, DiscountAmountOnReturnedAndSoldRowsStaysThatAmountWhenSplit) {
    tuote("C", 100, 10, 10, 10);
    tuote("D", 100, 20, 20, 20);
    const struct {
        int rivi; // of the totals block: 1 percent, 2 amount
        const char* ale;
        const char* loppusumma;     // of the whole order
        const char* osa;            // Ale e | Loppusumma of the part that goes now
        const char* jalki;          // of the back order
        const char* jalkiIkkunassa; // the back order's discount and final sum opened again
    } tapaukset[] = {
        {2, "1", "0,24", "0,7|37,74", "0,3|-37,5", "0,30|-37,50"},
        {2, "2", "-0,76", "1,41|37,03", "0,59|-37,79", "0,59|-37,79"},
        {1, "10", "1,12", "3,84|34,6", "-3,72|-33,48", "-3,72|-33,48"},
    };
    auto aja = [&](auto& w, bool osto, const auto& t, bool ennenTallennusta) {
        SCOPED_TRACE(std::string(osto ? "arrival " : "dispatch ") + t.ale + (t.rivi == 1 ? " %" : " off") +
                     (ennenTallennusta ? " typed with the order" : " typed after opening"));
        Tilausikkunat::Otsikkotaulu& summat = osto ? gOsSummat : gMySummat;
        uusiRivi(w.grdTuoterivit, "C", "-5");
        uusiRivi(w.grdTuoterivit, "D", "3");
        rivinSolu(w, 1, osto ? "ale % valuutassa" : "ale %", "15");
        ASSERT_EQ(summat(0, 1).toString(), "1,24");
        if (ennenTallennusta) otsikkosolu(w.grdSummat, t.rivi, 1, t.ale);
        const QString n = (osto ? gOsOts1 : gMyOts1)(0, 1).toString();
        h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
        h->click(w.cmdTallenna);
        avaa(w, n);
        if (!ennenTallennusta) otsikkosolu(w.grdSummat, t.rivi, 1, t.ale);
        EXPECT_EQ(summat(5, 1).toString(), t.loppusumma);
        toimitettu(w, 0, "-2");
        toimitettu(w, 1, "3");
        kirjaa(w);
        ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        const QString otsikot =
            osto ? "SELECT Ale, Loppusumma FROM Ostotilausotsikot WHERE Tilausnumero = '"
                 : "SELECT [Ale e], Loppusumma FROM Myyntitilausotsikot WHERE Tilausnumero = '";
        const QStringList osa = haku(otsikot + n + "'"), jalki = haku(otsikot + n + "/2'");
        EXPECT_EQ(osa, QStringList{t.osa});
        EXPECT_EQ(jalki, QStringList{t.jalki});
        if (!osto)
            EXPECT_EQ(haku("SELECT [Ale e], Loppusumma FROM Läheteotsikot WHERE Laskunnumero = '" + n + "'"),
                      QStringList{t.osa});
        // The shares of an amount add up to it, and neither is more than it.
        if (t.rivi == 2) {
            const double ale = QString(t.ale).toDouble();
            const double a = rt::Val(osa.value(0).section('|', 0, 0).replace(',', '.')),
                         b = rt::Val(jalki.value(0).section('|', 0, 0).replace(',', '.'));
            EXPECT_DOUBLE_EQ(Syotto::KaksDes(a + b), ale);
            EXPECT_TRUE(a >= 0 && a <= ale && b >= 0 && b <= ale) << a << " " << b;
        }

        h->pick(w.mnuTiedostoTyhjennaLasku);
        avaa(w, n + "/2");
        EXPECT_EQ(summat(2, 1).toString() + "|" + summat(5, 1).toString(), QString(t.jalkiIkkunassa));
        h->pick(w.mnuTiedostoTyhjennaLasku);
    };
    for (const auto& t : tapaukset)
        for (bool ennen : {true, false}) {
            aja(myynti(), false, t, ennen);
            aja(osto(), true, t, ennen);
        }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A cost typed as an amount keeps its cents: at rate 0,5 with 10 % freight, customs typed as
// 5,00 EUR on a final sum of 248,00 is 10,00 in the currency (4,03 %). Saved and opened
// again it still is, the total 282,80, and the arrival prices 10 x 10,00 at 5,7016 and
// 4 x 25,00 at 14,2540 (0,5 x 282,80 / 248,00 of the net unit price).
TEST_F(ToimitusTest, CostTypedAsAnAmountKeepsItsCentsWhenReopenedAndReceived) {
    tuote("P1", 0, 0, 30, 10);
    tuote("Q1", 0, 0, 60, 25);
    frmOstotilaus& w = osto();
    uusiRivi(w.grdTuoterivit, "P1", "10");
    uusiRivi(w.grdTuoterivit, "Q1", "4");
    w.txtValuuttakurssi.SetFocus();
    h->type(w.txtValuuttakurssi, "0,5");
    otsikkosolu(w.grdRahti, 0, 1, "10");
    otsikkosolu(w.grdRahti, 1, 3, "5");
    auto rahti = [] {
        QStringList t;
        for (int r = 0; r < 4; ++r)
            t << gRahti(r, 1).toString() + "|" + gRahti(r, 2).toString() + "|" + gRahti(r, 3).toString();
        return t;
    };
    const QStringList kulut = {"10|24,80|12,40", "4,03|10,00|5,00", "|0,00|0,00", "|282,80|141,40"};
    ASSERT_EQ(rahti(), kulut);
    // A row edit keeps the amount and its percent follows it: 10,00 of 248,00 + 31,00.
    rivinSolu(w, 1, "Määrä", "5");
    EXPECT_EQ(rahti()[1], "3,58|10,00|5,00");
    rivinSolu(w, 1, "Määrä", "4");
    ASSERT_EQ(rahti(), kulut);
    const QString n = kirjoitaJaTallenna(w, {});
    avaa(w, n);
    // The percent given comes back with the decimal comma, the one never given empty.
    EXPECT_EQ(rahti(), (QStringList{"10,00|24,80|12,40", kulut[1], kulut[2], kulut[3]}));
    h->expectMsgBox("Merkitsenkö, että ko. tavaroita on tullut tilattu määrä?", forms::vbYes);
    h->click(w.cmdKirjaaSaapuneeksi);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(varasto("P1"), "10|5,7016|5,7016");
    EXPECT_EQ(varasto("Q1"), "4|14,254|14,254");
    EXPECT_EQ(
        haku("SELECT [Tulli pros], [Tulli valuutassa], [Tulli e], [Lopullinen kokonaishinta valuutassa] "
             "FROM Ostotilausotsikot WHERE Tilausnumero = '" +
             n + "'"),
        QStringList{"4,03225806451613|10|5|282,8"});
}

// Stock on hand at an average of 0 has a price not known, not a price of nothing: 14 pieces
// at average 0 and 10 arriving at 12,00 average at the card's purchase price for the 14
// when it has one (9,00: 10,25), else at the arrival's own price (12,00).
TEST_F(ToimitusTest, StockAtAnAverageOfZeroTakesTheCardsPurchasePrice) {
    struct Tapaus {
        const char* tuote;
        double varastossa, ostohinta;
        const char* jalkeen; // stock | average | last purchase price
    } const tapaukset[] = {
        {"N1", 14, 0, "24|12|12"},
        {"N2", 14, 9, "24|10,25|12"},
        {"N3", 0, 9, "10|12|12"}, // nothing on hand: the arrival's price alone
    };
    frmOstotilaus& w = osto();
    for (const Tapaus& t : tapaukset) {
        tuote(t.tuote, t.varastossa, 0, 30, t.ostohinta);
        uusiRivi(w.grdTuoterivit, t.tuote, "10");
    }
    for (int i = 0; i < 3; ++i)
        rivinSolu(w, i, "a-hinta valuutassa", "12");
    const QString n = kirjoitaJaTallenna(w, {});
    avaa(w, n);
    h->expectMsgBox("Merkitsenkö, että ko. tavaroita on tullut tilattu määrä?", forms::vbYes);
    h->click(w.cmdKirjaaSaapuneeksi);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(varasto(t.tuote), t.jalkeen) << t.tuote;
}

// Deleting the delivery note of a recipe product gives back what its dispatch took: 3 of R
// (A x 2, B x 1) took A 6, B 3 and R 3, and all of it comes back, each with its log row.
TEST_F(ToimitusTest, DeletingTheNoteOfARecipeProductGivesItsPartsBack) {
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    tuote("R", 10, 0, 40);
    lisaa("Reseptituotteet", {{"Tuotenumero", "R"}, {"Osa", "A"}, {"Kpl", 2.0}});
    lisaa("Reseptituotteet", {{"Tuotenumero", "R"}, {"Osa", "B"}, {"Kpl", 1.0}});
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"R", "3"}});
    avaa(w, n);
    h->expectMsgBox("Merkitsenkö, että ko. tavaroita on lähetetty", forms::vbYes);
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    ASSERT_EQ(varasto("A").section('|', 0, 0) + varasto("B").section('|', 0, 0) +
                  varasto("R").section('|', 0, 0),
              "94477");
    h->onModal<frmPoistaLahete>([&](frmPoistaLahete& d) { h->click(d.cmdPoistaLahete); });
    h->expectMsgBox("Muutetaanko tuotekortiston varastomäärää poistoa vastaavasti?", forms::vbYes);
    h->pick(w.mnuTiedostoPoistaLahete);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_TRUE(haku("SELECT * FROM Läheterivit").isEmpty());
    EXPECT_EQ(varasto("A").section('|', 0, 0), "100");
    EXPECT_EQ(varasto("B").section('|', 0, 0), "50");
    EXPECT_EQ(varasto("R").section('|', 0, 0), "10");
    const QString m = "|M" + n + "|";
    EXPECT_EQ(loki(),
              (QStringList{
                  "A|-6" + m + "lähetetty reseptituotteen osa", "B|-3" + m + "lähetetty reseptituotteen osa",
                  "R|-3" + m + "lähetetty myyntitilaus", "A|6" + m + "myyntitilauksen poistaminen",
                  "B|3" + m + "myyntitilauksen poistaminen", "R|3" + m + "myyntitilauksen poistaminen"}));
}

// A backend that notes every box shown while the company file was locked for writing, as
// another workstation would find it: that workstation would wait on the box.
class Lukkotarkkailija : public forms::HeadlessBackend {
  public:
    QStringList lukitut;
    // True when another program cannot take the company file for writing now.
    static bool lukittu() {
        QProcess p;
        p.start("sqlite3", {"-cmd", ".timeout 0", gdbkvx, "BEGIN IMMEDIATE; ROLLBACK;"});
        return !p.waitForFinished(30000) || p.exitCode() != 0;
    }
    int msgBox(const forms::MsgBoxRequest& r) override {
        if (lukittu()) lukitut << r.prompt;
        return HeadlessBackend::msgBox(r);
    }
};

// A product missing from the register at a dispatch is told after the dispatch has been
// committed, never while its transaction holds the company file.
TEST_F(ToimitusTest, MissingProductIsToldOnceTheDispatchIsCommitted) {
    auto oma = std::make_unique<Lukkotarkkailija>();
    Lukkotarkkailija& tarkkailija = *oma;
    forms::setBackend(std::move(oma));
    h = &tarkkailija;
    h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    lisaa("Reseptituotteet", {{"Tuotenumero", "A"}, {"Osa", "Z"}, {"Kpl", 2.0}});
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "1"}});
    avaa(w, n);
    toimitettu(w, 0, "1");
    h->expectMsgBox("Tuotetta 'Z' ei ole tuotekortistossa. En pienentänyt varastomäärää.");
    h->click(w.cmdKirjaaLahetetyksi);
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
    EXPECT_EQ(varasto("A").section('|', 0, 0), "99");
    EXPECT_EQ(tarkkailija.lukitut, QStringList{});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// ---- The working rows a run goes on with -----------------------------------------------------

// A dispatch or an arrival writes its working rows and computes their amounts in one pass,
// then goes on with the rows as it wrote them instead of reading them back: they must be the
// rows as the file stores them, value and type. The rows hold what no typing gives but older
// windows and picks from registers leave: a text and an empty value in number columns, a
// number as the product, a discount of -10 % on nothing (-0 computed, 0 stored), a date
// with its time at midnight; and once more in a working file of another layout (its
// quantity a NUMBER, its dates a plain DATETIME, whose stored form only SQLite tells).
TEST_F(ToimitusTest, RowsARunGoesOnWithAreTheRowsAsStored) {
    using namespace Toimitus::sisainen;
    gTempKansio = EuroBasYhteinen::fe_TempHakemisto();
    auto sama = [](const QVariant& a, const QVariant& b) {
        return a.typeId() == b.typeId() && a == b &&
               (a.typeId() != QMetaType::Double || std::signbit(a.toDouble()) == std::signbit(b.toDouble()));
    };
    for (const bool osto : {false, true}) {
        for (const bool vieras : {false, true}) {
            SCOPED_TRACE(std::string(osto ? "osto" : "myynti") + (vieras ? ", vieras" : ""));
            const QVector<Syotto::Rivisarake> sarakkeet = Syotto::tyoriviSarakkeet(osto);
            const QString taulu = osto ? "Ostotilausrivit" : "Myyntitilausrivit";
            if (vieras) {
                QStringList maaritykset;
                for (const Syotto::Rivisarake& s : sarakkeet)
                    maaritykset << "[" + s.nimi + "] " +
                                       (s.nimi == "Määrä"          ? "NUMBER"
                                        : s.tyyppi == db::dbDouble ? "DOUBLE"
                                        : s.tyyppi == db::dbDate   ? "DATETIME"
                                                                   : "TEXT(255)");
                QFile::remove(Syotto::tyorivitietokanta(osto));
                QProcess p;
                p.start("sqlite3", {Syotto::tyorivitietokanta(osto),
                                    "CREATE TABLE [" + taulu + "] (" + maaritykset.join(", ") + ");"});
                ASSERT_TRUE(p.waitForFinished(30000));
                ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            }
            Syotto::luoTyorivitietokanta(osto);

            Rivit rivit;
            rivit.kentat = Syotto::tyoriviSarakenimet(osto);
            auto rivi = [&](const QList<std::pair<int, QVariant>>& arvot) {
                QVector<QVariant> r(rivit.kentat.size());
                for (const auto& [sarake, arvo] : arvot)
                    r[sarake] = arvo;
                rivit.rivit << r;
            };
            const int tuote = 0, maara = 3, hinta = 5, ale = 7, nimike = rivit.kentat.indexOf("Nimike"),
                      pvm = rivit.kentat.indexOf("Toimitettu pvm");
            const int rahti = osto ? rivit.kentat.indexOf("RahtiPros") : nimike;
            rivi(
                {{tuote, "A"}, {maara, "2"}, {hinta, "1,5"}, {rahti, osto ? QVariant(10.0) : QVariant("x")}});
            rivi({{tuote, "B"}, {hinta, 10.0}});
            rivi({{tuote, 123},
                  {maara, 0.0},
                  {hinta, 5.0},
                  {ale, -10.0},
                  {pvm, QDateTime(QDate(2026, 12, 16), QTime(0, 0))}});
            rivi({{nimike, "Tekstiä"}});
            const Puoli p{osto,     taulu,      osto ? "Ostotilausotsikot" : "Myyntitilausotsikot",
                          "",       "",         osto ? "brutto valuutassa" : "brutto e",
                          &gMyOts1, &gMySummat, nullptr,
                          ""};
            const Rivit pidetyt = kirjoitaJaLaskeTyorivit(p, rivit);
            const Rivit luetut = lueTyorivit(osto);
            EXPECT_EQ(pidetyt.kentat, luetut.kentat);
            ASSERT_EQ(pidetyt.rivit.size(), luetut.rivit.size());
            for (int i = 0; i < luetut.rivit.size(); ++i)
                for (int j = 0; j < luetut.kentat.size(); ++j)
                    EXPECT_TRUE(sama(pidetyt.rivit[i][j], luetut.rivit[i][j]))
                        << i << " " << luetut.kentat[j].toStdString() << ": "
                        << pidetyt.rivit[i][j].toString().toStdString() << " / "
                        << luetut.rivit[i][j].toString().toStdString();
            // The amounts were computed: 2 x 1,50 and the empty quantity as 1.
            EXPECT_EQ(luetut.luku(0, luetut.kentat[6]), 3.0);
            EXPECT_EQ(luetut.luku(1, luetut.kentat[maara]), 1.0);
            if (osto)
                EXPECT_EQ(luetut.luku(0, "RahtiEur"),
                          Syotto::KaksDes(10 * luetut.luku(0, "brutto valuutassa") / 100));

            // A change given with the rows is made to each as it is written, either way, and
            // the amounts follow it; the caller's rows stay as they were.
            const Rivit ennen = rivit;
            const Rivit muutetut = kirjoitaJaLaskeTyorivit(
                p, rivit, nullptr, true, [&](int i, std::vector<QVariant>& r) { r[size_t(maara)] = double(i + 2); });
            const Rivit luetut2 = lueTyorivit(osto);
            ASSERT_EQ(muutetut.rivit.size(), luetut2.rivit.size());
            for (int i = 0; i < luetut2.rivit.size(); ++i)
                for (int j = 0; j < luetut2.kentat.size(); ++j)
                    EXPECT_TRUE(sama(muutetut.rivit[i][j], luetut2.rivit[i][j]))
                        << i << " " << luetut2.kentat[j].toStdString();
            EXPECT_EQ(luetut2.luku(1, luetut2.kentat[maara]), 3.0);
            EXPECT_EQ(luetut2.luku(1, luetut2.kentat[6]), 30.0);
            EXPECT_EQ(rivit.rivit, ennen.rivit);
        }
    }
}

// ---- Transactions and syncs ------------------------------------------------------------------

// What one operation cost in commits of the company file, the stock log and the working
// rows, and in syncs of every database file.
struct Kustannus {
    qint64 yritys = 0, loki = 0, rivit = 0, syncit = 0;
    bool operator==(const Kustannus&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Kustannus& k) {
    return o << "yritys " << k.yritys << ", loki " << k.loki << ", rivit " << k.rivit << ", syncit " << k.syncit;
}

template <class F> Kustannus kustannus(bool osto, F&& tyo) {
    const QString loki = gFirmanPolku + "vamuutos.log";
    const QString rivit = Syotto::tyorivitietokanta(osto);
    const Kustannus alku{db::commitCount(gdbkvx), db::commitCount(loki), db::commitCount(rivit), db::syncCount()};
    tyo();
    return {db::commitCount(gdbkvx) - alku.yritys, db::commitCount(loki) - alku.loki,
            db::commitCount(rivit) - alku.rivit, db::syncCount() - alku.syncit};
}

QList<std::pair<QString, QString>> rivit(int n, const QString& a, const QString& b) {
    QList<std::pair<QString, QString>> l;
    for (int i = 0; i < n; ++i)
        l.append({i % 2 ? a : b, "1"});
    return l;
}

// Reopening an order and dispatching it write in transactions of their own, not one per
// row: 2 rows and 12 cost the same commits and syncs; the dispatch is one commit of the
// company file with the stock log in it, and the working rows never sync.
TEST_F(ToimitusTest, ReopeningAndDispatchCostTheSameWhateverTheRows) {
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki(); // the log made as opening the company makes it
    frmMyyntitilaus& w = myynti();
    Kustannus avaus[2], lahetys[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const QString n = kirjoitaJaTallenna(w, rivit(k == 0 ? 2 : 12, "A", "B"));
        avaus[k] = kustannus(false, [&] { avaa(w, n); });
        h->expectMsgBox(
            "Jonkin rivin 'Toimitettu kpl'-sarake on tyhjä. Merkitsenkö, että ko. tavaroita on "
            "lähetetty sama määrä kuin oli tilattu?\n(Kyllä = lähetetty tilattu määrä, Ei = lähetetty 0, "
            "Peruuta = haluan palata syöttämään määrät)",
            forms::vbYes);
        lahetys[k] = kustannus(false, [&] { h->click(w.cmdKirjaaLahetetyksi); });
        ASSERT_EQ(w.pnlVaihe.Caption(), "Lähete");
        h->pick(w.mnuTiedostoTyhjennaLasku);
        h->clearModalHandlers();
    }
    EXPECT_EQ(avaus[0], avaus[1]);
    EXPECT_EQ(lahetys[0], lahetys[1]);
    EXPECT_EQ(lahetys[1].yritys, 1);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// The same of reopening a purchase order and its arrival to stock.
TEST_F(ToimitusTest, ReopeningAndArrivalCostTheSameWhateverTheRows) {
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    frmOstotilaus& w = osto();
    Kustannus avaus[2], saapuminen[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const QString n = kirjoitaJaTallenna(w, rivit(k == 0 ? 2 : 12, "P", "A"));
        avaus[k] = kustannus(true, [&] { avaa(w, n); });
        h->expectMsgBox("Merkitsenkö, että ko. tavaroita on tullut tilattu määrä?", forms::vbYes);
        saapuminen[k] = kustannus(true, [&] { h->click(w.cmdKirjaaSaapuneeksi); });
        ASSERT_EQ(w.pnlVaihe.Caption(), "Saapunut ostotilaus");
        h->pick(w.mnuTiedostoTyhjennaLasku);
        h->clearModalHandlers();
    }
    EXPECT_EQ(avaus[0], avaus[1]);
    EXPECT_EQ(saapuminen[0], saapuminen[1]);
    EXPECT_EQ(saapuminen[1].yritys, 1);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// ---- Boxes asked outside the write, credit rows, documents changed elsewhere ------------------

// Changes to the company file made by another program (the sqlite3 shell), as another
// workstation's would be.
void toinenOhjelma(const QString& lause) {
    QProcess p;
    p.start("sqlite3", {gdbkvx, lause});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Every box of a dispatch and of a save is shown with the company file free, so that no
// other workstation waits on it: the problem windows of a failed dispatch and of a failed
// save, and the quantity question of a delivery note saved again.
TEST_F(ToimitusTest, BoxesOfDispatchAndSaveAreShownWithTheCompanyFileFree) {
    auto oma = std::make_unique<Lukkotarkkailija>();
    Lukkotarkkailija& tarkkailija = *oma;
    forms::setBackend(std::move(oma));
    h = &tarkkailija;
    h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    QStringList lukitutPulmat;
    EuroBasYht2::pulmaHooks().naytaPulma = [&](const QString& report, const QString&) {
        if (Lukkotarkkailija::lukittu()) lukitutPulmat << report;
        raportit << report;
        return true;
    };
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "3"}});
    avaa(w, n);
    toimitettu(w, 0, "3");
    toinenOhjelma(
        "CREATE TRIGGER vika BEFORE INSERT ON Läheteotsikot BEGIN SELECT RAISE(ABORT, 'vika'); END;");
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("MuutaMyyntitilausLahetetyksi")) << raportit[0].toStdString();
    toinenOhjelma("DROP TRIGGER vika;");
    raportit.clear();
    h->click(w.cmdKirjaaLahetetyksi);
    ASSERT_EQ(w.pnlVaihe.Caption(), "Lähete");

    // The note's quantity raised to 4 with 3 delivered; Yes makes the quantity 3 again.
    rivinSolu(w, 1, "Määrä", "4");
    h->expectMsgBox("Määrä ja Toimitettu kpl ovat erilaiset", forms::vbYes);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdTallenna);
    EXPECT_EQ(haku("SELECT Määrä, [Toimitettu kpl] FROM Läheterivit WHERE Tuotenumero = 'A'"),
              QStringList{"3|3"});
    EXPECT_EQ(ikkunanRivit(w), (QStringList{"|0|0|0", "A|3|3|40"})); // no amounts recomputed

    // A save whose rows cannot be written: asked first, then reported after the rollback.
    rivinSolu(w, 1, "Määrä", "5");
    toinenOhjelma("CREATE TRIGGER vika BEFORE INSERT ON Läheterivit BEGIN SELECT RAISE(ABORT, 'vika'); END;");
    h->expectMsgBox("Määrä ja Toimitettu kpl ovat erilaiset", forms::vbCancel);
    h->click(w.cmdTallenna);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("TallennaLaheterivit")) << raportit[0].toStdString();
    EXPECT_EQ(haku("SELECT Määrä, [Toimitettu kpl] FROM Läheterivit WHERE Tuotenumero = 'A'"),
              QStringList{"3|3"});
    toinenOhjelma("DROP TRIGGER vika;");
    h->expectMsgBox("Määrä ja Toimitettu kpl ovat erilaiset", forms::vbCancel);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdTallenna);
    EXPECT_EQ(haku("SELECT Määrä, [Toimitettu kpl] FROM Läheterivit WHERE Tuotenumero = 'A'"),
              QStringList{"5|3"});

    EXPECT_EQ(tarkkailija.lukitut, QStringList{});
    EXPECT_EQ(lukitutPulmat, QStringList{});
}

// The undelivered rest of a row goes into the back order, a credit row's negative rest as a
// positive rest does; an over-delivery, or an over-return of a credit row, leaves none.
TEST_F(ToimitusTest, TheRestOfACreditRowGoesIntoTheBackOrderAsAnyRest) {
    const struct {
        const char* maara;
        const char* toimitettu;
        QStringList jalkitoimitus; // the back order's rows: quantity | undelivered
        const char* varastossa;    // A afterwards, from 100
    } tapaukset[] = {
        {"-5", "-2", {"-3|"}, "102"},
        {"-5", "-7", {}, "107"},
        {"5", "2", {"3|"}, "98"},
        {"5", "7", {}, "93"},
    };
    frmMyyntitilaus& w = myynti();
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::string(t.maara) + " / " + t.toimitettu);
        toinenOhjelma("UPDATE Tuotteet SET [Varastossa kpl] = 100 WHERE Tuotenumero = 'A';");
        const QString n = kirjoitaJaTallenna(w, {{"A", t.maara}});
        avaa(w, n);
        toimitettu(w, 0, t.toimitettu);
        h->click(w.cmdKirjaaLahetetyksi);
        ASSERT_EQ(w.pnlVaihe.Caption(), "Lähete");
        EXPECT_EQ(haku("SELECT r.Määrä, r.[Toimitettu kpl] FROM Myyntitilausrivit r, Myyntitilausotsikot o "
                       "WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = '" +
                       n + "/2'"),
                  t.jalkitoimitus);
        EXPECT_EQ(haku("SELECT Tila FROM Myyntitilausotsikot WHERE Tilausnumero = '" + n + "/2'"),
                  t.jalkitoimitus.isEmpty() ? QStringList{} : QStringList{"myyntitilaus"});
        // The dispatched row keeps what was ordered and what was left.
        EXPECT_EQ(haku("SELECT r.Määrä, r.[Tilattu kpl], r.[Toimittamatta kpl] FROM Myyntitilausrivit r, "
                       "Myyntitilausotsikot o WHERE r.Tunniste = o.Tunniste AND o.Tilausnumero = '" +
                       n + "'"),
                  QStringList{QString(t.toimitettu) + "|" + t.maara + "|" +
                              QString::number(QString(t.maara).toInt() - QString(t.toimitettu).toInt())});
        EXPECT_EQ(varasto("A").section('|', 0, 0), t.varastossa);
        h->pick(w.mnuTiedostoTyhjennaLasku);
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A delete goes by the document the list showed: when another workstation has dispatched
// it since, nothing is deleted and the user is told; a document this workstation deleted
// while its window shows it is written again by the window's next save.
TEST_F(ToimitusTest, DeleteAndSaveGoByTheDocumentAsTheListAndTheWindowShowedIt) {
    forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettyaMyyntitilaustaKorjattaessa.setValue(true);
    frmMyyntitilaus& w = myynti();
    const QString n = kirjoitaJaTallenna(w, {{"A", "5"}});
    const QStringList ennen = kaikki();
    h->onModal<frmPoistaMyyntitilaus>([&](frmPoistaMyyntitilaus& d) {
        // Dispatched on another workstation while the list is open.
        toinenOhjelma(
            "UPDATE Myyntitilausotsikot SET Tila = 'lähetetty myyntitilaus', Muutosmerkki = 'toinen';");
        h->click(d.cmdPoistaMyyntitilaus);
    });
    h->expectMsgBox("Toinen työasema on muuttanut tämän asiakirjan tilaan \"lähetetty myyntitilaus\"",
                    forms::vbOK);
    h->pick(w.mnuTiedostoPoista);
    QStringList nyt = ennen;
    nyt[0].replace("|myyntitilaus|", "|lähetetty myyntitilaus|");
    EXPECT_EQ(kaikki(), nyt);
    EXPECT_EQ(h->shownBoxes().filter("Mitään ei poistettu eikä varastoa muutettu").size(), 1);

    // Back as it was; opened here, deleted here from the list, saved again from the window.
    toinenOhjelma("UPDATE Myyntitilausotsikot SET Tila = 'myyntitilaus';");
    avaa(w, n);
    h->onModal<frmPoistaMyyntitilaus>([&](frmPoistaMyyntitilaus& d) { h->click(d.cmdPoistaMyyntitilaus); });
    h->pick(w.mnuTiedostoPoista);
    ASSERT_EQ(haku("SELECT count(*) FROM Myyntitilausotsikot"), QStringList{"0"});
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdTallenna);
    EXPECT_EQ(haku("SELECT Tilausnumero, Tila FROM Myyntitilausotsikot"), QStringList{n + "|myyntitilaus"});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// The purchase window's arrival and save of an order that another workstation saved after
// this window opened it: nothing is posted or written, the window keeps the order, and the
// user is told to open it again; opened again, it arrives.
TEST_F(ToimitusTest, ArrivalAndSaveOfAPurchaseOrderChangedElsewhereWriteNothing) {
    frmOstotilaus& w = osto();
    const QString n = kirjoitaJaTallenna(w, {{"P", "20"}});
    avaa(w, n);
    toimitettu(w, 0, "10");
    toinenOhjelma("UPDATE Ostotilausotsikot SET Muutosmerkki = 'toinen', Viitteemme = 'toinen';");
    const auto tallennettu = [] {
        return haku("SELECT Tilausnumero, Tila, Viitteemme FROM Ostotilausotsikot") +
               haku("SELECT Tuotenumero, Määrä, [Toimitettu kpl], Tila FROM Ostotilausrivit") +
               QStringList{varasto("P")} + loki();
    };
    const QStringList ennen = tallennettu();
    h->expectMsgBox("Toinen työasema on tallentanut tähän asiakirjaan muutoksia");
    h->click(w.cmdKirjaaSaapuneeksi);
    EXPECT_EQ(tallennettu(), ennen);
    EXPECT_EQ(w.pnlVaihe.Caption(), "Ostotilaus");
    EXPECT_EQ(gOsOts1(0, 1).toString(), n);
    EXPECT_EQ(ikkunanRivit(w), QStringList{"P|20|10|"});

    h->expectMsgBox("Toinen työasema on tallentanut tähän asiakirjaan muutoksia");
    h->click(w.cmdTallenna);
    EXPECT_EQ(tallennettu(), ennen);

    h->expectMsgBox("Ostotilausta ei ole tallennettu viimeisimpien muutosten jälkeen", forms::vbNo);
    avaa(w, n);
    toimitettu(w, 0, "10");
    h->click(w.cmdKirjaaSaapuneeksi);
    EXPECT_EQ(varasto("P").section('|', 0, 0), "20");
    EXPECT_EQ(haku("SELECT Tila, Viitteemme FROM Ostotilausotsikot WHERE Tilausnumero = '" + n + "'"),
              QStringList{"saapunut ostotilaus|toinen"});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
