// Margin calculations by product and by seller.
#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/Tilastot.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Pyoristys.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"

#include <QHash>

namespace Tilasto {

namespace {

// Reads a null as 0, so a missing amount or quantity drops out of the arithmetic below instead of
// making it fail. Other values go through fe_yleisvalNull.
double kateLuku(const db::Field& f) {
    return f.isNull() ? 0.0 : EuroBasYhteinen::fe_yleisvalNull(f.Value());
}

} // namespace

// Runs in two stages: the statement built here sums quantity and net per product for the period,
// then fe_KateTuotteittain works on those sums. The net amounts are the stored ones; the scaling
// to the invoice's final total that the seller report does is not applied here.
void KatelaskelmaTuotteittain() {
    const QString otsikko = QStringLiteral("Katelaskelma tuotteittain");
    se_AjaKysyen(4024, QStringLiteral("KatelaskelmaTuotteittain"), otsikko, [&](frmTilastokysely& w) {
        const Jakso jakso = fe_Jakso();
        QVariantList p;
        QString sql =
            fe_TilastonLuonti(QStringLiteral("SELECT Tuotenumero AS zTuotenumero, "
                                             "Sum([Määrä]) AS zMääräYht, "
                                             "Sum([netto mk]) AS zNettoYht"),
                              QStringLiteral("Tuoterivit"), QStringLiteral("[Päivämäärä]"), jakso, p);
        if (!w.optKaikki.Value())
            sql += QStringLiteral(" AND ") +
                   fe_SuodatinEhto(QStringLiteral("[Tuoteryhmä]"), w.txtTuoteryhma.Text(), p);
        // The grouping has to be added last, after the optional group condition, because both are
        // appended to a text that ends inside the WHERE clause. The list p is filled in the same
        // order as the marks in that text.
        tilastokanta().executeWith(sql + QStringLiteral(" GROUP BY Tuotenumero"), p);
        // A false result ends the run before anything is printed.
        if (!fe_KateTuotteittain()) return;
        Tulostus t;
        t.otsikko = QStringLiteral("Katelaskelma tuotteittain");
        t.rivi2 = jakso.rivi();
        if (w.optTuoteryhma.Value()) t.rivi3 = QStringLiteral("Tuoteryhmä: ") + w.txtTuoteryhma.Text();
        t.muodot = QStringLiteral("v;v;v;r; ;.;0.00;r;0.00;y");
        se_TulostaKateTuotteittain(t);
    });
}

// Copies the period's product rows with their seller into zzTilasto, scales each row to what its
// invoice finally came to, and writes the purchase price and margin beside it. The rows are then
// summed per seller into zzKateMyyjittain, where the percentage is worked out from the sums, so it
// is a weighted figure and not an average of row percentages.
void KatelaskelmaMyyjittain() {
    const QString otsikko = QStringLiteral("Katelaskelma myyjittäin");
    se_AjaKysyen(4030, QStringLiteral("KatelaskelmaMyyjittain"), otsikko, [&](frmTilastokysely& w) {
        const Jakso jakso = fe_Jakso();
        db::Database& k = tilastokanta();
        // A zzTilasto kept from an earlier run would make the table creation fail, so it is
        // dropped first.
        se_PoistaTaulut({QStringLiteral("zzTilasto")});
        k.Execute(fe_RivitaulunLuonti(QStringLiteral("zzTilasto"),
                                QStringLiteral("Ostohinta DOUBLE, Viitteemme TEXT (255), [kate mk] DOUBLE")));
        // The SELECT supplies the row columns and Viitteemme only. Ostohinta and [kate mk] get
        // their values in the row pass further down.
        QVariantList p;
        QString sql = QStringLiteral("INSERT INTO zzTilasto "
                                     "SELECT Tuoterivit.*, Laskuotsikot.Viitteemme "
                                     "FROM Tuoterivit "
                                     "INNER JOIN Laskuotsikot "
                                     "ON Tuoterivit.Laskuntunniste = Laskuotsikot.Laskuntunniste WHERE ") +
                      fe_JaksoEhto(QStringLiteral("Tuoterivit.[Päivämäärä]"), jakso, p);
        if (w.optTuoteryhma.Value())
            sql += QStringLiteral(" AND ") +
                   fe_SuodatinEhto(QStringLiteral("Tuoterivit.[Tuoteryhmä]"), w.txtTuoteryhma.Text(), p);
        k.executeWith(sql, p);

        // Both are read once before the row pass: the price setting opens and unloads a window
        // each time it is asked, and the cards serve as a lookup by product number.
        const bool brutto = fe_OstohinnatBrutto();
        const QHash<QString, Tuotekortti> tuotteet = fe_Tuotekortit();
        // The whole invoice's gross total (whatever the group filter) and its final total,
        // each read in one pass.
        QHash<QString, double> brutot;
        {
            // Sums all rows of an invoice, because the final total it is compared with also covers
            // the whole invoice. A sum over just the chosen product group would make the factor
            // too large.
            db::Recordset s = k.OpenRecordset(
                QStringLiteral("SELECT Laskuntunniste, Sum([brutto mk]) AS b FROM Tuoterivit GROUP BY Laskuntunniste"),
                db::dbOpenSnapshot);
            while (!s.Eof()) {
                brutot.insert(s.Fields(0).text().toCaseFolded(), kateLuku(s.Fields(1)));
                s.MoveNext();
            }
        }
        QHash<QString, double> loppusummat;
        {
            db::Recordset s = k.OpenRecordset(QStringLiteral("SELECT Laskuntunniste, Loppusumma FROM Laskuotsikot"),
                                              db::dbOpenSnapshot);
            while (!s.Eof()) {
                // Invoice ids are case-folded both when stored and when looked up, so ids that
                // differ only in letter case meet in the same entry.
                const QString avain = s.Fields(0).text().toCaseFolded();
                // If an id comes up more than once among the headers, the first total read is the
                // one kept.
                if (!loppusummat.contains(avain)) loppusummat.insert(avain, kateLuku(s.Fields(1)));
                s.MoveNext();
            }
        }
        db::Recordset r = k.OpenRecordset(QStringLiteral("zzTilasto"), db::dbOpenDynaset);
        se_JokaRivilla(r, [&] {
            const auto tuote = tuotteet.constFind(r.Fields(QStringLiteral("Tuotenumero")).text().toCaseFolded());
            // The return skips only this row. A row whose product has no card keeps its amounts as
            // copied and gets no margin here, yet it still counts in the seller's sales sums.
            if (tuote == tuotteet.constEnd()) return;
            const QString lasku = r.Fields(QStringLiteral("Laskuntunniste")).text().toCaseFolded();
            double kerroin = 1;
            if (const auto l = loppusummat.constFind(lasku); l != loppusummat.constEnd()) {
                const double b = brutot.value(lasku, 0.0);
                // The factor spreads the difference between the row sum and the final total evenly
                // over the rows. Rows of 200 gross on an invoice ending at 180 give 0.9, so a net
                // of 80 becomes 72. A final total of 0 makes every amount 0, and a row sum of 0
                // leaves the amounts unscaled rather than dividing by zero.
                kerroin = l.value() == 0 ? 0.0 : (b == 0 ? 1.0 : l.value() / b);
            }
            const double bruttoMk = kerroin * kateLuku(r.Fields(QStringLiteral("brutto mk")));
            const double nettoMk = kerroin * kateLuku(r.Fields(QStringLiteral("netto mk")));
            double hinta = EuroBasYhteinen::fe_yleisvalNull(tuote->ostohinta);
            // Takes the tax out of a purchase price kept with tax: 62 at a rate of 24 becomes 62 /
            // 1.24 = 50. The margin is counted from net sales, so the price must be net too.
            if (brutto) hinta = hinta / (1 + EuroBasYhteinen::fe_yleisvalNull(tuote->alv) / 100);
            // The price is per unit and is not scaled by the invoice factor. With a net of 72, a
            // price of 50 and a quantity of 1 the margin is 22.
            const double kate = nettoMk - hinta * kateLuku(r.Fields(QStringLiteral("Määrä")));
            r.Edit();
            r.Fields(QStringLiteral("brutto mk")) = bruttoMk;
            r.Fields(QStringLiteral("netto mk")) = nettoMk;
            r.Fields(QStringLiteral("Ostohinta")) = hinta;
            r.Fields(QStringLiteral("kate mk")) = kate;
            r.Update();
        });
        r.Close();
        // Rounds each row to two decimals before the summing, so the seller's margin is a sum of
        // rounded rows: 12.346 becomes 1235.1, is cut to 1235 and ends as 12.35.
        k.Execute(QStringLiteral("UPDATE [zzTilasto] "
                                 "SET [kate mk] = Int([kate mk]*100+0.5)/100"));
        // Kate% first receives the margin sum just so that the column exists as a number; the loop
        // below overwrites it with the percentage.
        db::Recordset summat = k.OpenRecordset(QStringLiteral("SELECT Viitteemme AS Myyjä, "
                                                              "Sum([brutto mk]) AS [Verollinen myynti], "
                                                              "Sum([netto mk]) AS [Veroton myynti], "
                                                              "Sum([kate mk]) AS Kate, "
                                                              "Sum([kate mk]) AS [Kate%] "
                                                              "FROM zzTilasto "
                                                              "GROUP BY Viitteemme"),
                                               db::dbOpenSnapshot);
        // The grouped result is copied into a table of its own because the percentages are written
        // back row by row, which a snapshot does not allow.
        EuroBasYht2::se_KopioiRsTauluksi(summat, k.path(), QStringLiteral("zzKateMyyjittain"));
        summat.Close();
        db::Recordset m = k.OpenRecordset(QStringLiteral("zzKateMyyjittain"), db::dbOpenDynaset);
        se_JokaRivilla(m, [&] {
            const db::Field kate = m.Fields(QStringLiteral("Kate"));
            const db::Field veroton = m.Fields(QStringLiteral("Veroton myynti"));
            // A seller with no margin, or with missing or zero net sales, gets 0 instead of a
            // division by zero. Otherwise a margin of 18 on net sales of 72 gives 25.
            const double prosentti = (kate.isNull() || veroton.isNull() || kateLuku(veroton) == 0)
                                         ? 0.0
                                         : Syotto::KaksDes(kateLuku(kate) * 100 / kateLuku(veroton));
            m.Edit();
            m.Fields(QStringLiteral("Kate%")) = prosentti;
            m.Update();
        });
        m.Close();
        Tulostus t;
        t.otsikko = QStringLiteral("Katelaskelma myyjittäin");
        t.rivi2 = jakso.rivi();
        if (w.optTuoteryhma.Value()) t.rivi3 = QStringLiteral("Tuoteryhmä: ") + w.txtTuoteryhma.Text();
        // Widths and formats go by position, one entry for each of the five columns of
        // zzKateMyyjittain.
        t.leveydet = QStringLiteral("6;2.5;2.5;2.5;3");
        t.muodot = QStringLiteral("v;0.00;0.00;0.00;r");
        // Needs the finished seller table, so it comes after the percentage pass and before the
        // printing.
        t.keskikate = fe_Keskikate(QStringLiteral("zzKateMyyjittain"), QStringLiteral("Veroton myynti"), QStringLiteral("Kate"));
        t.kate = true;
        se_TulostaJaLopeta(QStringLiteral("zzKateMyyjittain"), t, {QStringLiteral("zzTilasto")});
    });
}

} // namespace Tilasto
