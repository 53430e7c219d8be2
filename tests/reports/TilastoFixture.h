// A small company for the statistics and the SQL report window: two customers, three
// products, one supplier, three sales documents (open, dispatched, a quotation out of the
// period) and two purchase documents, with the question dialog and the report window
// played as the user plays them.
#pragma once
#include "tests/reports/RaportitFixture.h"

#include "reports/SQLtilastot.h"
#include "reports/frmSQLkysymys.h"
#include "reports/frmSQLtilasto.h"

namespace raportit {

class TilastoTest : public RaportitTest {
  protected:
    void SetUp() override {
        RaportitTest::SetUp();
        const QStringList lauseet = {
            "INSERT INTO Asiakkaat (Numero, Nimi, Paikka) VALUES ('100', 'Alfa Oy', 'Turku')",
            "INSERT INTO Asiakkaat (Numero, Nimi, Paikka) VALUES ('200', 'Beeta Ky', 'Oulu')",
            "INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl], [Keskihinta varastossa]) VALUES "
            "('T1', 'Ruuvi', 1, 0.125)",
            "INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl], [Keskihinta varastossa]) VALUES "
            "('T2', 'Mutteri', 3, 0.375)",
            "INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl], [Keskihinta varastossa]) VALUES "
            "('T3', 'Naula', 0, 1)",
            "INSERT INTO [Myyjät] (Numero, Nimi) VALUES ('S1', 'Toimittaja Oy')",
            // An open order of customer 100 for delivery to 200, ordered by 100, seller MM.
            "INSERT INTO Myyntitilausotsikot (Tunniste, Tila, Tilausnumero, Tilauspäivä, Asiakasnumero, "
            "Toimitusasno, "
            "[Tilaajan asno], Myyjämme, Loppusumma, [Vahvistettu toimituspäiväarvio], Laskutusnimi, "
            "Viitteenne) "
            "VALUES ('1', 'myyntitilaus', '1001', '10.1.2005', '100', '200', '100', 'MM', 124, '20.1.2005', "
            "'Alfa Oy', 'V1')",
            // A dispatched cash sale of customer 200 for delivery to 100, ordered by 200, seller KK.
            "INSERT INTO Myyntitilausotsikot (Tunniste, Tila, Tilausnumero, Tilauspäivä, Asiakasnumero, "
            "Toimitusasno, "
            "[Tilaajan asno], Myyjämme, Loppusumma, [Vahvistettu toimituspäiväarvio], Käteismyynti) "
            "VALUES ('2', 'lähetetty myyntitilaus', '1002', '15.2.2005', '200', '100', '200', 'KK', 62, '', "
            "'käteismyynti')",
            // A quotation of the next year: outside every period asked.
            "INSERT INTO Myyntitilausotsikot (Tunniste, Tila, Tilausnumero, Tilauspäivä, Asiakasnumero, "
            "Toimitusasno, "
            "[Tilaajan asno], Myyjämme, Loppusumma) VALUES ('3', 'tarjous', '1003', '1.3.2006', '100', "
            "'100', '100', 'MM', 1000)",
            "INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Tilauspäivä, Asiakasnumero, Tuotenumero, "
            "Nimike, Määrä, "
            "[brutto e], [todellinen netto-a-hinta], Tila, [Vahvistettu toimituspäiväarvio], [Keskihinta "
            "varastosta otettaessa]) "
            "VALUES ('1', '1001', '10.1.2005', '100', 'T1', 'Ruuvi', 4, 24.8, 5, 'myyntitilaus', "
            "'20.1.2005', 3)",
            "INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Tilauspäivä, Asiakasnumero, Tuotenumero, "
            "Nimike, Määrä, "
            "[brutto e], [todellinen netto-a-hinta], Tila, [Vahvistettu toimituspäiväarvio]) "
            "VALUES ('1', '1001', '10.1.2005', '100', 'T2', 'Mutteri', 2, 99.2, 40, 'myyntitilaus', 'ei "
            "tiedossa')",
            "INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Tilauspäivä, Asiakasnumero, Tuotenumero, "
            "Nimike, Määrä, "
            "[brutto e], [todellinen netto-a-hinta], Tila, [Keskihinta varastosta otettaessa], Käteismyynti) "
            "VALUES ('2', '1002', '15.2.2005', '200', 'T1', 'Ruuvi', 10, 62, 5, 'lähetetty myyntitilaus', 3, "
            "'käteismyynti')",
            // Dispatched without an average stock price: out of the guarded margins.
            "INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Tilauspäivä, Asiakasnumero, Tuotenumero, "
            "Nimike, Määrä, "
            "[brutto e], [todellinen netto-a-hinta], Tila, Käteismyynti) "
            "VALUES ('2', '1002', '15.2.2005', '200', 'T2', 'Mutteri', 1, 49.6, 40, 'lähetetty "
            "myyntitilaus', 'käteismyynti')",
            "INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Tilauspäivä, Asiakasnumero, Tuotenumero, "
            "Nimike, Määrä, "
            "[brutto e], [todellinen netto-a-hinta], Tila) "
            "VALUES ('3', '1003', '1.3.2006', '100', 'T1', 'Ruuvi', 100, 620, 5, 'tarjous')",
            "INSERT INTO Ostotilausotsikot (Tunniste, Tila, Tilausnumero, Tilauspäivä, Toimittajanumero, "
            "[Toimittajan nimi], "
            "Loppusumma, [Lopullinen kokonaishinta e], [Vahvistettu toimituspäiväarvio]) "
            "VALUES ('11', 'ostotilaus', '5001', '5.1.2005', 'S1', 'Toimittaja Oy', 50, 55, '25.1.2005')",
            "INSERT INTO Ostotilausotsikot (Tunniste, Tila, Tilausnumero, Tilauspäivä, Toimittajanumero, "
            "[Toimittajan nimi], "
            "Loppusumma, [Lopullinen kokonaishinta e], [Vahvistettu toimituspäiväarvio]) "
            "VALUES ('12', 'saapunut ostotilaus', '5002', '6.2.2005', 'S1', 'Toimittaja Oy', 20, 22, "
            "'1.2.2005')",
            "INSERT INTO Ostotilausrivit (Tunniste, Tilausnumero, Tilauspäivä, Toimittajanumero, "
            "Tuotenumero, Nimike, Määrä, "
            "[brutto valuutassa], Tila, [Vahvistettu toimituspäiväarvio]) "
            "VALUES ('11', '5001', '5.1.2005', 'S1', 'T1', 'Ruuvi', 20, 40, 'ostotilaus', '25.1.2005')",
            "INSERT INTO Ostotilausrivit (Tunniste, Tilausnumero, Tilauspäivä, Toimittajanumero, "
            "Tuotenumero, Nimike, Määrä, "
            "[brutto valuutassa], Tila, [Vahvistettu toimituspäiväarvio]) "
            "VALUES ('12', '5002', '6.2.2005', 'S1', 'T2', 'Mutteri', 5, 10, 'saapunut ostotilaus', "
            "'1.2.2005')",
        };
        for (const QString& s : lauseet)
            kanta.Execute(s);
    }

    // The answer of question 1 for a lookup register.
    static QString osapuoli(const QString& kortisto) {
        if (kortisto == "Asiakas") return "100";
        if (kortisto == "Tuote") return "T1";
        if (kortisto == "Toimittaja") return "S1";
        return "MM";
    }

    // Types over the whole text of the box, as a user who selects all first.
    void kirjoita(forms::TextBox& t, const QString& teksti) {
        t.setSelStart(0);
        t.setSelLength(int(t.Text().size()));
        h->type(t, teksti);
    }

    // Plays the question dialog: the party typed into answer 1, the period into answers 2
    // and 3, then OK.
    void vastaaKysymyksiin(const QString& yksi, const QString& alku = "1.1.2005",
                           const QString& loppu = "31.12.2005") {
        h->onModal<frmSQLkysymys>([=, this](frmSQLkysymys& d) {
            if (d.txtVastaus[0].Visible()) kirjoita(d.txtVastaus[0], yksi);
            if (d.txtVastaus[1].Visible()) kirjoita(d.txtVastaus[1], alku);
            if (d.txtVastaus[2].Visible()) kirjoita(d.txtVastaus[2], loppu);
            h->click(d.cmdOK);
        });
    }

    // A result row as text: its fields (the first six of a wide result) joined by "|".
    static QString rivi(const db::Recordset& rs) {
        QStringList out;
        const int n = rs.FieldCount() > 7 ? 6 : rs.FieldCount();
        for (int i = 0; i < n; ++i) {
            const db::Field f = rs.Fields(i);
            out << (f.isNull() ? QString() : rt::CStr(f.Value()));
        }
        return out.join("|");
    }

    // Catches what the report window shows when it is shown, then closes it.
    void luetulos() {
        h->onModal<frmSQLtilasto>([this](frmSQLtilasto& w) {
            tulos.clear();
            sarakkeet.clear();
            db::Recordset rs = w.dat.Recordset();
            if (!rs.isNothing()) {
                for (int i = 0; i < rs.FieldCount(); ++i)
                    sarakkeet << rs.Fields(i).Name();
                db::Recordset k = rs.Clone();
                if (k.RecordCount() > 0) k.MoveFirst();
                while (k.RecordCount() > 0 && !k.Eof()) {
                    tulos << rivi(k);
                    k.MoveNext();
                }
            }
            nakyvatSummat.clear();
            for (forms::Panel3D* p : w.pnlSaranSumma.members())
                if (p->Visible()) nakyvatSummat << QString::number(p->Index()) + "=" + p->Caption();
            w.Unload();
        });
    }

    QStringList tulos;
    QStringList sarakkeet;
    QStringList nakyvatSummat;
};

} // namespace raportit
