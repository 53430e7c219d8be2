// One small invoice database for every statistic: the four invoice tables beside the company's
// Tuotteet and Asiakkaat, with the cases the statistics treat apart (a header discount, a zero
// final total, a credit, a product without a card, rows without a product number, sellers in
// mixed letter case and with an apostrophe, a group "10…", a cash-receipt number "123K", and
// receivables in several states due before, on and after the reference date, or without one).
#pragma once
#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "tests/reports/RaportitFixture.h"

#include <functional>

namespace tilastotesti {

class TilastoTest : public raportit::RaportitTest {
  protected:
    void SetUp() override {
        RaportitTest::SetUp();
        for (const Syotto::Laskutaulu& t : Syotto::laskutietokannanTaulut()) kanta.Execute(Syotto::luontilause(t));
        //                tuote, nimike, ryhmä, yksikkö, myyntihinta, ostohinta, alv
        tuote("A1", "Kynä", "10A", 12.4, 10, 25);
        tuote("B2", "Vihko", "10b", 150, 124, 24);
        tuote("C3", "Kansio", "20", 20, QVariant(), 24);
        for (auto [nro, nimi] : {std::pair{"100", "Aalto"}, {"150ab", "Berg"}, {"199", "Cedergren"}, {"99", "Dahl"},
                                 {"1000", "Eka"}})
            kanta.Execute(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('%1', '%2')").arg(nro, nimi));
        //      tunniste, numero, pvm, asiakas, myyjä, ale mk, loppusumma
        lasku("L1", "1", "5.1.2024", "100", "Matti", 0, 149.1);
        rivi("L1", "A1", "10A", 3, 30, 25, 37.5);
        rivi("L1", "B2", "10b", 1, 90, 24, 111.6);
        lasku("L2", "2", "10.1.2024", "150ab", "matti", 15, 135);
        rivi("L2", "A1", "10A", 5, 80, 25, 100);
        rivi("L2", "D4", "20", 2, 40, 25, 50);
        lasku("L3", "123K", "15.1.2024", "199", "O'Brien", 0, 0);
        rivi("L3", "C3", "20", 1, 8, 25, 10);
        rivi("L3", QVariant(), QVariant(), 1, 4, 25, 5);
        lasku("L4", "4", "20.1.2024", "100", "MATTI", 0, -37.5);
        rivi("L4", "A1", "10A", -3, -30, 25, -37.5);
        lasku("L5", "5", "3.2.2024", "100", "Matti", 0, 125);
        rivi("L5", "A1", "10A", 10, 100, 25, 125);
        lasku("L6", "6", "25.1.2024", "99", QVariant(), 0, 12.5);
        rivi("L6", "A1", "10A", 1, 10, 25, 12.5);
        lasku("L7", "7", "26.1.2024", "1000", "Liisa", 0, 25);
        rivi("L7", "A1", "10A", 2, 20, 25, 25);
        for (const char* t : {"L1", "L2", "L4", "L5", "L6", "L7"})
            kanta.Execute(QStringLiteral("INSERT INTO [ALV-erittely] (Laskuntunniste, [Yhteensä: peruste]) "
                                         "SELECT Laskuntunniste, Sum([netto mk]) FROM Tuoterivit WHERE "
                                         "Laskuntunniste = '%1' GROUP BY Laskuntunniste").arg(t));
        //          lasku, tila, asiakas, eräpäivä, avoinna, suorituspäivä, suoritus
        reskontra("L1", "1", "100", "14.1.2024", 100, "12.1.2024", 49.1);
        reskontra("L4", "2", "100", "15.1.2024", 20, QVariant(), QVariant());
        reskontra("L2", "7", "150ab", "16.1.2024", 135, "", QVariant());
        reskontra("L2", "3", "150ab", "1.1.2024", 50, "2.2.2024", 10);
        reskontra("L3", "1", "199", "", 30, "20.1.2024", 5);
        reskontra("L3", "1", "199", "1.1.2024", 0, QVariant(), QVariant());
        reskontra("L0", "1", "100", "1.12.2023", 5, QVariant(), QVariant());
    }

    void TearDown() override {
        Tilasto::se_SuljeTilastokanta();
        RaportitTest::TearDown();
    }

    void tuote(const QString& nro, const QString& nimi, const QString& ryhma, double hinta, const QVariant& osto,
               double alv) {
        kanta.executeWith(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Tuoteryhmä, Yksikkö, "
                                         "Myyntihinta, Ostohinta, ALVkoodi) VALUES (?, ?, ?, 'kpl', ?, ?, ?)"),
                          {nro, nimi, ryhma, hinta, osto, alv});
    }
    void lasku(const QString& tunniste, const QString& nro, const QString& pvm, const QString& asno,
               const QVariant& myyja, double ale, double loppusumma) {
        m_lasku = {tunniste, nro, pvm, asno};
        kanta.executeWith(QStringLiteral("INSERT INTO Laskuotsikot (Laskuntunniste, Laskunnumero, Päivämäärä, "
                                         "Asiakasnumero, Laskutusnimi, Viitteemme, [Ale mk], Loppusumma) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {tunniste, nro, pvm, asno, QStringLiteral("Nimi ") + asno, myyja, ale, loppusumma});
    }
    void rivi(const QString& tunniste, const QVariant& tuote, const QVariant& ryhma, double maara, double netto,
              double alv, double brutto) {
        kanta.executeWith(QStringLiteral("INSERT INTO Tuoterivit (Laskuntunniste, Laskunnumero, Päivämäärä, "
                                         "Asiakasnumero, Tuotenumero, Tuoteryhmä, Nimike, Määrä, [a-hinta], "
                                         "[yhteensä mk], [ale mk], [netto mk], [alv %], [alv mk], [brutto mk]) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                          {tunniste, m_lasku[1], m_lasku[2], m_lasku[3], tuote, ryhma,
                           tuote.isValid() ? QStringLiteral("Nimike ") + tuote.toString() : QVariant(), maara,
                           maara != 0 ? netto / maara : 0.0, netto, netto, alv, brutto - netto, brutto});
    }
    void reskontra(const QString& tunniste, const QString& tila, const QString& asno, const QString& era,
                   double avoinna, const QVariant& suoritettu, const QVariant& suoritus) {
        kanta.executeWith(QStringLiteral("INSERT INTO Reskontra (Laskuntunniste, Tila, Asiakasnumero, Laskunnumero, "
                                         "[Laskun pvm], Eräpäivä, [Avoinna mk], [Viimeisin suorituspäivä], "
                                         "[Viimeisin suoritus mk]) VALUES (?, ?, ?, ?, '1.1.2024', ?, ?, ?, ?)"),
                          {tunniste, tila, asno, tunniste.mid(1), era, avoinna, suoritettu, suoritus});
    }

    // Answers the question window: the period, then whatever the case sets, then OK.
    void kysy(const QString& alku, const QString& loppu, std::function<void(frmTilastokysely&)> lisaksi = {}) {
        h->onModal<frmTilastokysely>([this, alku, loppu, lisaksi](frmTilastokysely& w) {
            h->type(w.txtAlkaen, alku);
            h->type(w.txtPaattyen, loppu);
            if (lisaksi) lisaksi(w);
            h->click(w.cmdOK);
        });
    }

    // The message boxes the user saw, without the question window itself (the headless
    // backend lists modal windows among the boxes as "caption | form name").
    QStringList viestit() const {
        QStringList out;
        for (const QString& b : h->shownBoxes())
            if (!b.endsWith(QStringLiteral(" | frmTilastokysely"))) out << b;
        return out;
    }

    // The rows of a scratch table (or query) of the statistics, values as text.
    QList<QStringList> tulos(const QString& lahde) {
        QList<QStringList> out;
        db::Recordset rs = Tilasto::tilastokanta().OpenRecordset(lahde, db::dbOpenSnapshot);
        while (!rs.Eof()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i)
                r << (rs.Fields(i).isNull() ? QStringLiteral("-") : rs.Fields(i).text());
            out << r;
            rs.MoveNext();
        }
        return out;
    }

    QStringList m_lasku;
};

} // namespace tilastotesti
