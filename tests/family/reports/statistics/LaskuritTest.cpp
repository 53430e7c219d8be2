// The kept sales counters: the counting mode, a stored invoice out of its customer's counters,
// the stock-reduction document, and the check and repair of the product counters.
#include "family/reports/statistics/Myyntilaskurit.h"
#include "orders/calc/Myyntilaskurit.h"
#include "platform/runtime/TextFile.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoMuokkaa.h"
#include "shell/frmTilastointitapa.h"
#include "tests/family/reports/statistics/TilastoFixture.h"

#include <QFile>

using namespace tilastotesti;

namespace {

class Laskurit : public TilastoTest {
  protected:
    void laskurit(const QString& taulu, const QString& avain, const QString& numero, const QVariant& kpl,
                  const QVariant& mk, const QString& kplSarake, const QString& mkSarake) {
        kanta.executeWith(QStringLiteral("UPDATE [%1] SET [%2] = ?, [%3] = ? WHERE [%4] = ?")
                              .arg(taulu, kplSarake, mkSarake, avain),
                          {kpl, mk, numero});
    }
    QStringList asiakas(const QString& numero) {
        db::Recordset rs = kanta.openByKey("Asiakkaat", "Numero", numero);
        return {rs.Fields("Ostanut kpl").text(), rs.Fields("Ostanut mk").text()};
    }
    QList<QStringList> tarkistus() {
        QList<QStringList> out;
        db::Database k = db::OpenDatabase(company + "tiltark.tmp", false, true);
        db::Recordset rs = k.OpenRecordset("Tilastontarkistus", db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i) r << (rs.Fields(i).isNull() ? "-" : rs.Fields(i).text());
            out << r;
        }
        return out;
    }
};

TEST_F(Laskurit, CountingModeAndAStoredInvoiceSubtractedBackToZero) {
    struct Tapaus {
        const char* nimi;
        QString tilatapa; // "" = no file
        QString summa;    // L1's money in that mode
    };
    const Tapaus tapaukset[] = {
        {"no file", "", "149,1"},
        {"Tosi is not True", "optNetto = Tosi", "149,1"},
        {"net", "optNetto = True", "120"}, // ratio 149.1 / 149.1 over the net sum 120
    };
    for (const Tapaus& t : tapaukset) {
        QFile::remove(company + "tilatapa.oma");
        if (!t.tilatapa.isEmpty()) rt::writeLines(company + "tilatapa.oma", {t.tilatapa});
        laskurit("Asiakkaat", "Numero", "100", 4, QString(t.summa).replace(',', '.').toDouble(), "Ostanut kpl",
                 "Ostanut mk");
        Tilasto::PienennaAsiakastilastoa2(Globaalit::gdbkvx, "L1");
        ASSERT_TRUE(reports.isEmpty()) << t.nimi;
        EXPECT_EQ(asiakas("100"), (QStringList{"0", "0"})) << t.nimi;
    }
    // The dialog of this system writes the mode that the counters read.
    h->onModal<frmTilastointitapa>([this](frmTilastointitapa& w) {
        h->click(w.optNetto);
        h->click(w.cmdOK);
    });
    frmTilastointitapa::avaa();
    EXPECT_TRUE(Tilasto::fe_LaskuritVerottomina());
    // A gross total of 0 counts the net sum itself.
    EXPECT_DOUBLE_EQ(Tilasto::fe_VerotonLaskurisumma(10.005, 0, 5), 10.01);

    // An invoice without a header changes nothing and says nothing.
    Tilasto::PienennaAsiakastilastoa2(Globaalit::gdbkvx, "puuttuu");
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(asiakas("100"), (QStringList{"0", "0"}));
}

TEST_F(Laskurit, TheDocumentThatReducesStock) {
    const std::pair<QStringList, const char*> tapaukset[] = {
        {{}, "lasku"},
        {{"optLaskusta = True"}, "lasku"},
        {{"optLahetteesta = True", "optLaskusta = False"}, "lähete"},
        {{"optTilauksesta = True"}, "tilaus"},
        {{"muuta = 1"}, "lasku"},
    };
    for (const auto& [rivit, odotettu] : tapaukset) {
        QFile::remove(company + "varavahe.oma");
        if (!rivit.isEmpty()) rt::writeLines(company + "varavahe.oma", rivit);
        EXPECT_EQ(Tilasto::VarastoaVahentavaAsiakirja(), QString::fromUtf8(odotettu)) << rivit.join("|").toStdString();
    }
    EXPECT_EQ(Tilasto::EnsimmainenNumero(), "1001");
}

TEST_F(Laskurit, CheckRepairAndCheckAgainFindNothing) {
    KoGlobaalit::gdbKortisto = Globaalit::gdbkvx;
    // An invoice row whose invoice has no header: the two checks count it differently.
    m_lasku = {"L9", "9", "1.3.2024", "100"};
    rivi("L9", "B2", "10b", 1, 8, 25, 10);
    laskurit("Tuotteet", "Tuotenumero", "A1", 18, 250, "Myyty kpl", "Myyty mk");
    laskurit("Tuotteet", "Tuotenumero", "B2", 2, 121.6, "Myyty kpl", "Myyty mk");
    // C3's counters stay empty: never listed.

    h->expectMsgBox("Jatketaanko?", forms::vbYes);
    h->expectMsgBox("Tulostetaanko paperille?", forms::vbNo);
    h->expectMsgBox("Korjataanko tuotekortisto automaattisesti?", forms::vbNo);
    Tilasto::PaivitaMyyntitilastoTuote();
    ASSERT_TRUE(reports.isEmpty());
    // L2 rescaled by 0.9 and L3 by 0 in the copy only; A1 lists its old and checked figures.
    EXPECT_EQ(tarkistus(), (QList<QStringList>{{"A1", "18", "18", "250", "252,5"}}));
    EXPECT_TRUE(QFile::exists(company + "tiltark2.tmp"));
    EXPECT_EQ(rivit("SELECT [brutto mk] FROM Tuoterivit WHERE Laskuntunniste = 'L2'"),
              (QList<QStringList>{{"100"}, {"50"}})); // the invoice database itself is untouched

    // No to the repair kept the list for the repair routine.
    Tilasto::KorjaaTuotekortisto();
    EXPECT_EQ(rivit("SELECT [Myyty kpl], [Myyty mk] FROM Tuotteet WHERE Tuotenumero = 'A1'"),
              (QList<QStringList>{{"18", "252,5"}}));

    h->expectMsgBox("Jatketaanko?", forms::vbYes);
    h->expectMsgBox("Tulostetaanko paperille?", forms::vbYes);
    h->expectMsgBox("Ei tulostettavia rivejä.");
    h->expectMsgBox("Korjataanko tuotekortisto automaattisesti?", forms::vbYes);
    Tilasto::PaivitaMyyntitilastoTuote();
    EXPECT_TRUE(tarkistus().isEmpty());
    // The empty list repairs nothing and fails nothing.
    Tilasto::KorjaaTuotekortisto();
    EXPECT_TRUE(reports.isEmpty());

    // Row by row the headerless L9 adds its quantity but no money: B2 differs there.
    Tilasto::PaivitaMyyntitilastoTuote2();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(tarkistus(), (QList<QStringList>{{"B2", "2", "2", "121,6", "111,6"}}));
    EXPECT_EQ(laser->jobs().size(), 1u);
}

TEST_F(Laskurit, ResetOfTheRegistersCounters) {
    laskurit("Tuotteet", "Tuotenumero", "A1", 3, 30, "Myyty kpl", "Myyty mk");
    laskurit("Asiakkaat", "Numero", "100", 4, 40, "Ostanut kpl", "Ostanut mk");
    struct Tapaus {
        const char* vaihe;
        int vastaus;
        QList<QStringList> tuote;
        QList<QStringList> asiakas;
    };
    const Tapaus tapaukset[] = {
        {"tk", forms::vbNo, {{"3", "30"}}, {{"4", "40"}}},
        {"tk", forms::vbYes, {{"0", "0"}}, {{"4", "40"}}},
        {"ak", forms::vbYes, {{"0", "0"}}, {{"0", "0"}}},
    };
    for (const Tapaus& t : tapaukset) {
        avaa(t.vaihe == QString("tk") ? "Tuotteet" : "Asiakkaat", t.vaihe);
        h->expectMsgBox("Nollataanko myyntitilasto?", t.vastaus);
        KoMuokkaa::NollaaMyyntitilasto();
        EXPECT_EQ(rivit("SELECT [Myyty kpl], [Myyty mk] FROM Tuotteet WHERE Tuotenumero = 'A1'"), t.tuote);
        EXPECT_EQ(rivit("SELECT [Ostanut kpl], [Ostanut mk] FROM Asiakkaat WHERE Numero = '100'"), t.asiakas);
    }
    // A register without counters is refused and nothing runs.
    avaa("Myyntitilausotsikot", "pika");
    h->expectMsgBox("Nollataanko myyntitilasto?", forms::vbYes);
    h->expectMsgBox("Tällä kortistolla ei ole myyntitilastoa.");
    KoMuokkaa::NollaaMyyntitilasto();
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
