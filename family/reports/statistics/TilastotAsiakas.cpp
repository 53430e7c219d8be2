// The customer statistics: the customer summary, a customer's purchases and margin by
// product, a product's sales by customer and a customer's recent purchases.
#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/Tilastot.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "family/reports/tools/Rahayksikot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "output/frmRuudulle.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Strings.h"

#include <QHash>
#include <QSet>

namespace Tilasto {

namespace {

// A Null amount counts as 0, so the caller can add every receivable it reads without testing for
// Null first.
double asiakasLuku(const db::Field& f) {
    return f.isNull() ? 0.0 : EuroBasYhteinen::fe_yleisvalNull(f.Value());
}

// The first card's field by its key, or an empty text when there is none.
QString asiakasNimi(const QString& taulu, const QString& avain, const QString& kentta, const QString& arvo) {
    // Only the value is quoted; the table and column names go in as they stand, so callers pass
    // fixed names and never typed text. The comparison is plain equality: a "*" or "?" in the
    // value is not treated as a pattern here.
    db::Recordset rs = tilastokanta().OpenRecordset(QStringLiteral("SELECT [") + kentta + QStringLiteral("] FROM [") +
                                                        taulu + QStringLiteral("] WHERE [") + avain +
                                                        QStringLiteral("] = ") + db::sql::quote(arvo),
                                                    db::dbOpenSnapshot);
    // The end test has to come first, since without a row there is no field to read. A card whose
    // field is Null gives the same empty text as a missing card.
    if (rs.Eof() || rs.Fields(0).isNull()) return QString();
    return rs.Fields(0).text();
}

// A receivable that is still open: state 1, 2 or 7 with something left to pay.
const QString kAvoin = QStringLiteral("(Tila = '1' OR Tila = '2' OR Tila = '7') AND [Avoinna mk] <> 0");

} // namespace

// Works through three scratch tables: zzTilasto holds the period's invoice rows with their cost
// and margin, zzTilasto2 sums them by customer, and zzTilasto3 adds the name and the open and
// overdue amounts. The sales and margin come from the period, while the receivables are taken
// whatever their date. The last query only sorts and limits zzTilasto3.
void Asiakasyhteenveto() {
    se_AjaKysyen(4031, QStringLiteral("Asiakasyhteenveto"), QString(), [&](frmTilastokysely& w) {
        const Jakso jakso = fe_Jakso();
        // The day against which due dates are judged is converted before any scratch table is
        // touched, so a text that is not a date stops the run while the previous tables are still
        // whole.
        const QDate viite = rt::CDate(w.txtEraantynytPvm.Text()).date();
        db::Database& k = tilastokanta();
        se_PoistaTaulut({QStringLiteral("zzTilasto")});
        // The two extra columns are not supplied by the INSERT below, which brings only the stored
        // row columns. Ostohinta is filled from the product cards and [kate mk] is computed after
        // that.
        k.Execute(fe_RivitaulunLuonti(QStringLiteral("zzTilasto"), QStringLiteral("Ostohinta DOUBLE, [kate mk] DOUBLE")));
        QVariantList p;
        QString sql = QStringLiteral("INSERT INTO zzTilasto "
                                     "SELECT Tuoterivit.* "
                                     "FROM Tuoterivit WHERE ") +
                      fe_JaksoEhto(QStringLiteral("[Päivämäärä]"), jakso, p);
        // Val compares customer numbers as numbers: 10 lies between 9 and 11, which it would not
        // as text. The two limits are appended after the period's days because their marks come
        // later in the statement.
        if (w.optAsnoVali.Value()) {
            sql += QStringLiteral(" AND Val([Asiakasnumero]) Between ? And ?");
            p << rt::CDbl(w.txtAsnoAla.Text()) << rt::CDbl(w.txtAsnoYla.Text());
        }
        k.executeWith(sql, p);

        // The purchase price of each row's product card.
        const QHash<QString, Tuotekortti> kortit = fe_Tuotekortit();
        // A dynaset, because the rows are edited in place; the snapshots further down are only
        // read.
        db::Recordset r = k.OpenRecordset(QStringLiteral("zzTilasto"), db::dbOpenDynaset);
        se_JokaRivilla(r, [&] {
            // The card table is keyed by case-folded number, so the row's number must be folded
            // the same way or "ab1" would miss the card "AB1".
            const auto h = kortit.constFind(r.Fields(QStringLiteral("Tuotenumero")).text().toCaseFolded());
            // A row without a product number or card keeps Ostohinta Null. Its margin then also
            // becomes Null and Sum passes over it, so the row counts in the customer's sales but
            // not in the margin.
            if (r.Fields(QStringLiteral("Tuotenumero")).isNull() || h == kortit.constEnd()) return;
            r.Edit();
            r.Fields(QStringLiteral("Ostohinta")) = h->ostohinta;
            r.Update();
        });
        r.Close();
        // When purchase prices are kept with VAT, the tax is taken out with the row's own percent:
        // 12.40 at 24 % becomes 10.00. This must come before the margin, which compares the cost
        // with net sales.
        if (fe_OstohinnatBrutto())
            k.Execute(QStringLiteral("UPDATE [zzTilasto] "
                                     "SET [Ostohinta] = [Ostohinta] / (1 + [alv %]/100)"));
        // Ostohinta is a price per unit, so it is multiplied by the quantity: net 100 with 6
        // pieces at 12.50 leaves a margin of 25.
        k.Execute(QStringLiteral("UPDATE [zzTilasto] "
                                 "SET [kate mk] = [netto mk] - Ostohinta*Määrä"));
        // Rounds to cents, halves upwards: 2.125 gives Int(213)/100 = 2.13, and -2.125 gives
        // Int(-212)/100 = -2.12. Each row is rounded before the summing, so a customer's margin is
        // the sum of rounded rows.
        k.Execute(QStringLiteral("UPDATE [zzTilasto] "
                                 "SET [kate mk] = Int([kate mk]*100+0.5)/100"));
        se_PoistaTaulut({QStringLiteral("zzTilasto2")});
        // SELECT INTO creates its target table, which is why zzTilasto2 is dropped just before.
        k.Execute(QStringLiteral("SELECT Asiakasnumero, "
                                 "Sum([netto mk]) AS veroton, "
                                 "Sum([brutto mk]) AS verollinen, "
                                 "Sum([kate mk]) AS kate "
                                 "INTO zzTilasto2 "
                                 "FROM zzTilasto GROUP BY Asiakasnumero"));
        se_PoistaTaulut({QStringLiteral("zzTilasto3")});
        k.Execute(QStringLiteral("CREATE TABLE [zzTilasto3] (asiakasnumero TEXT (255), nimi TEXT (255), "
                                 "veroton DOUBLE, verollinen DOUBLE, kate DOUBLE, avoinna DOUBLE, "
                                 "erääntynyt DOUBLE)"));
        // The source has four columns and the target seven, with nimi in second place, so the copy
        // relies on columns being matched by name, as Access SQL does. The column names of the two
        // tables must therefore stay the same.
        k.Execute(QStringLiteral("INSERT INTO zzTilasto3 SELECT * FROM zzTilasto2"));

        // Names, open and overdue amounts of the listed customers, each read in one pass.
        QSet<QString> listatut;
        {
            // The set of listed customers keeps the two passes below from collecting names and
            // sums for customers who bought nothing in the period.
            db::Recordset s = k.OpenRecordset(QStringLiteral("SELECT asiakasnumero FROM zzTilasto3"), db::dbOpenSnapshot);
            while (!s.Eof()) {
                listatut.insert(s.Fields(0).text().toCaseFolded());
                s.MoveNext();
            }
        }
        QHash<QString, QVariant> nimet;
        {
            db::Recordset s = k.OpenRecordset(QStringLiteral("SELECT Numero, Nimi FROM Asiakkaat"), db::dbOpenSnapshot);
            while (!s.Eof()) {
                const QString avain = s.Fields(0).text().toCaseFolded();
                // When several cards fold to the same number, the first one read gives the name
                // and later ones are ignored.
                if (listatut.contains(avain) && !nimet.contains(avain)) nimet.insert(avain, s.Fields(1).Value());
                s.MoveNext();
            }
        }
        QHash<QString, double> avoinna;
        QHash<QString, double> eraantynyt;
        {
            // No period condition here: an old invoice still unpaid belongs to the customer's
            // debt. The filter asks for an amount other than 0, not above 0, so negative amounts
            // come along and lower the sum.
            db::Recordset s = k.OpenRecordset(
                QStringLiteral("SELECT Asiakasnumero, [Avoinna mk], Eräpäivä FROM Reskontra WHERE ") + kAvoin,
                db::dbOpenSnapshot);
            while (!s.Eof()) {
                const QString avain = s.Fields(0).text().toCaseFolded();
                if (listatut.contains(avain)) {
                    const double summa = asiakasLuku(s.Fields(1));
                    // A customer met for the first time starts from 0, because the hash creates a
                    // missing entry with that value.
                    avoinna[avain] += summa;
                    // The comparison is strict: with 31 March as the reference day, a receivable
                    // due on 30 March is overdue and one due on 31 March is not. An overdue amount
                    // is also part of the open sum added above.
                    const db::Field era = s.Fields(2);
                    // Without a due date a receivable is never overdue; a due date that is
                    // not a date ends the run.
                    if (!era.isNull() && !rt::Trim(era.text()).isEmpty() && rt::CDate(era.text()).date() < viite)
                        eraantynyt[avain] += summa;
                }
                s.MoveNext();
            }
        }
        db::Recordset y = k.OpenRecordset(QStringLiteral("zzTilasto3"), db::dbOpenDynaset);
        se_JokaRivilla(y, [&] {
            const QString avain = y.Fields(QStringLiteral("asiakasnumero")).text().toCaseFolded();
            y.Edit();
            // A customer without a card keeps an empty name but stays on the list with the sales.
            if (const auto n = nimet.constFind(avain); n != nimet.constEnd())
                y.Fields(QStringLiteral("nimi")) = n.value();
            // Customers without receivables get 0 instead of Null, so both columns hold a number
            // in every row when the list is sorted by them.
            y.Fields(QStringLiteral("avoinna")) = avoinna.value(avain, 0.0);
            y.Fields(QStringLiteral("erääntynyt")) = eraantynyt.value(avain, 0.0);
            y.Update();
        });
        y.Close();

        // TOP works together with the ORDER BY added at the end: 10 customers sorted by margin are
        // the ten with the largest margins, not ten arbitrary ones sorted afterwards. A limit in
        // pages counts 48 rows a page, so 2 pages give TOP 96.
        QString valinta = QStringLiteral("SELECT * ");
        if (w.optSivua.Value())
            valinta = QStringLiteral("SELECT TOP %1 * ").arg(48 * fe_Kokonaisluku(w.txtSivua.Text()));
        else if (w.optAsiakasta.Value())
            valinta = QStringLiteral("SELECT TOP %1 * ").arg(fe_Kokonaisluku(w.txtAsiakasta.Text()));
        // The text goes straight after ORDER BY, so the query relies on one of the five sort
        // options being chosen. Names run upwards, amounts from the largest down.
        QString jarjestys;
        if (w.optAakkos.Value()) jarjestys = QStringLiteral("Nimi ASC");
        else if (w.optOstos.Value()) jarjestys = QStringLiteral("veroton DESC");
        else if (w.optKate.Value()) jarjestys = QStringLiteral("kate DESC");
        else if (w.optAvoinna.Value()) jarjestys = QStringLiteral("avoinna DESC");
        else if (w.optEraantynyt.Value()) jarjestys = QStringLiteral("erääntynyt DESC");
        Tulostus t;
        t.otsikko = QStringLiteral("Asiakasyhteenveto");
        t.rivi2 = jakso.rivi();
        t.rivi3 = QStringLiteral("Erääntymispäivä: ") + rt::CStr(QVariant(viite));
        // All the tables are handed over for dropping at the end of the run. zzTilasto4 is not
        // made here, which does no harm because the dropping skips tables that do not exist.
        se_TulostaJaLopeta(valinta + QStringLiteral("FROM zzTilasto3 ORDER BY ") + jarjestys, t,
                           {QStringLiteral("zzTilasto"), QStringLiteral("zzTilasto2"),
                            QStringLiteral("zzTilasto3"), QStringLiteral("zzTilasto4")});
    });
}

namespace {

// The typed customer and the period of a customer's statistic by product.
struct AsiakkaanTuotteet {
    // The number exactly as typed; the same text selects the rows and appears in the heading.
    QString asno;
    // Empty when no card bears the typed number; the statistic still runs.
    QString nimi;
    Jakso jakso;
};

// The customer's rows of the period by product into zzTilasto: the product number, the
// quantity and the further sums given.
AsiakkaanTuotteet asiakkaanTuotteet(frmTilastokysely& w, const QString& summat) {
    // Shared by the purchase and the margin statistic. The caller's sums are pasted in after the
    // product number and the quantity, so `summat` must be a list of select expressions without a
    // leading comma.
    AsiakkaanTuotteet a;
    a.asno = w.txtAsno.Text();
    a.nimi = asiakasNimi(QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), QStringLiteral("Nimi"), a.asno);
    a.jakso = fe_Jakso();
    QVariantList p;
    // Drops the old zzTilasto and puts the period's two days first in the parameters; everything
    // added below has to follow in the order of its marks.
    QString sql = fe_TilastonLuonti(
        QStringLiteral("SELECT Tuotenumero AS zTuotenumero, Sum([Määrä]) AS zMääräYht, ") + summat,
        QStringLiteral("Tuoterivit"), QStringLiteral("[Päivämäärä]"), a.jakso, p);
    // With a group filter the parameters become first day, last day, group text, customer number;
    // without it the group text is simply absent. The filter has its own statement so that its
    // parameter is in place before the customer number is appended.
    if (!w.optKaikki.Value())
        sql += QStringLiteral(" AND ") + fe_SuodatinEhto(QStringLiteral("[Tuoteryhmä]"), w.txtTuoteryhma.Text(), p);
    sql += QStringLiteral(" AND Asiakasnumero = ?");
    p << a.asno;
    tilastokanta().executeWith(sql + QStringLiteral(" GROUP BY Tuotenumero"), p);
    return a;
}

// The group is shown as typed, so a pattern such as "A*" appears in the heading as a pattern.
QString asiakasRivi(frmTilastokysely& w, const AsiakkaanTuotteet& a) {
    QString rivi = QStringLiteral("Asiakas: ") + a.asno + QStringLiteral("  ") + a.nimi;
    if (w.optTuoteryhma.Value()) rivi += QStringLiteral(", Tuoteryhmä: ") + w.txtTuoteryhma.Text();
    return rivi;
}

} // namespace

void AsiakkaanOstotTuotteittain() {
    const QString otsikko = QStringLiteral("Asiakkaan ostot tuotteittain");
    se_AjaKysyen(4026, QStringLiteral("AsiakkaanOstotTuotteittain"), otsikko, [&](frmTilastokysely& w) {
        const AsiakkaanTuotteet a = asiakkaanTuotteet(w, QStringLiteral("Sum([yhteensä mk]) AS zYhteensäYht, "
                                                                         "Sum([ale mk]) AS zAleYht, "
                                                                         "Sum([netto mk]) AS zNettoYht, "
                                                                         "Sum([alv mk]) AS zAlvYht, "
                                                                         "Sum([brutto mk]) AS zBruttoYht"));
        // The LEFT JOIN keeps products that were invoiced but have no card; their group, name,
        // unit and price stay empty. The a-hinta is the price now on the card, not the invoiced
        // one, so it need not agree with the sums beside it.
        const QString tulos =
            QStringLiteral("SELECT zzTilasto.zTuotenumero AS Koodi, Tuotteet.Tuoteryhmä AS Ryhmä, "
                           "Tuotteet.Nimike, zzTilasto.zMääräYht AS [ost kpl], "
                           "Tuotteet.Yksikkö, Tuotteet.Myyntihinta AS [a-hinta], "
                           "zzTilasto.zYhteensäYht AS yhteensä, zzTilasto.zAleYht AS ale, "
                           "zzTilasto.zNettoYht AS [veroton yht], Tuotteet.ALVkoodi AS [alv%], "
                           "zzTilasto.zAlvYht AS vero, zzTilasto.zBruttoYht AS [veroll yht] "
                           "FROM zzTilasto "
                           "LEFT JOIN Tuotteet "
                           "ON zzTilasto.zTuotenumero = Tuotteet.Tuotenumero");
        Tulostus t;
        t.otsikko = QStringLiteral("Asiakkaan ostot tuotteittain");
        t.rivi2 = a.jakso.rivi();
        t.rivi3 = asiakasRivi(w, a);
        // Widths and formats go by position, one entry for each of the twelve columns selected
        // above; a column added to the query needs an entry in both lists at the same place.
        t.leveydet = QStringLiteral("2;2;6;1.5;0;2;0;0;2;0;0;2");
        t.muodot = QStringLiteral("v;v;v;.;v;r;0.00;0.00;0.00;o;0.00;0.00");
        se_TulostaJaLopeta(tulos, t, {QStringLiteral("zzTilasto")});
    });
}

void AsiakkaanKateTuotteittain() {
    const QString otsikko = QStringLiteral("Asiakkaan kate tuotteittain");
    se_AjaKysyen(4027, QStringLiteral("AsiakkaanKateTuotteittain"), otsikko, [&](frmTilastokysely& w) {
        // The margin step that follows reads zTuotenumero, zMääräYht and zNettoYht from zzTilasto.
        // The shared worker supplies the first two, and this sum the third under exactly that
        // name.
        const AsiakkaanTuotteet a = asiakkaanTuotteet(w, QStringLiteral("Sum([netto mk]) AS zNettoYht"));
        // False means the run has already ended there, for instance because there were no rows, so
        // nothing is printed.
        if (!fe_KateTuotteittain()) return;
        Tulostus t;
        t.otsikko = QStringLiteral("Asiakkaan kate tuotteittain");
        t.rivi2 = a.jakso.rivi();
        // With a product group chosen the party line names the group only.
        t.rivi3 = w.optTuoteryhma.Value() ? QStringLiteral("Tuoteryhmä: ") + w.txtTuoteryhma.Text()
                                          : asiakasRivi(w, a);
        t.leveydet = QStringLiteral("1.3;1.3;2.4;1.5;0;2;2;2;2;2");
        t.muodot = QStringLiteral("v;v;v;r; ;.;0.00;r;0.00;y");
        se_TulostaKateTuotteittain(t);
    });
}

// Sums one product's or one product group's rows by customer into zzTilasto, then builds
// zzTilasto2 with the customer names and an average net price per piece.
void TuotteenMyyntiAsiakkaittain() {
    se_AjaKysyen(4028, QStringLiteral("TuotteenMyyntiAsiakkaittain"), QString(), [&](frmTilastokysely& w) {
        const QString tuote = w.txtTuotenumero.Text();
        const QString ryhma = w.txtTuoteryhma.Text();
        QString nimike;
        // The name is looked up by equality although the rows are filtered by pattern: "12*" finds
        // rows of many products but no card of that literal number, so the heading then shows the
        // typed text without a name.
        if (w.optTuote.Value())
            nimike = asiakasNimi(QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"), QStringLiteral("Nimike"), tuote);
        const Jakso jakso = fe_Jakso();
        db::Database& k = tilastokanta();
        QVariantList p;
        // One condition per statement: the parameters must be appended in the order of their marks.
        QString sql =
            fe_TilastonLuonti(QStringLiteral("SELECT Asiakasnumero AS zAsiakasnumero, "
                                             "Sum([Määrä]) AS zMääräYht, "
                                             "Sum([netto mk]) AS zNettoYht, "
                                             "Sum([brutto mk]) AS zBruttoYht"),
                              QStringLiteral("Tuoterivit"), QStringLiteral("[Päivämäärä]"), jakso, p);
        // Only the chosen branch is evaluated, so exactly one parameter joins the two days already
        // in the list.
        sql += QStringLiteral(" AND ") +
               (w.optTuoteryhma.Value() ? fe_SuodatinEhto(QStringLiteral("[Tuoteryhmä]"), ryhma, p)
                                        : fe_SuodatinEhto(QStringLiteral("[Tuotenumero]"), tuote, p));
        k.executeWith(sql + QStringLiteral(" GROUP BY Asiakasnumero"), p);
        se_PoistaTaulut({QStringLiteral("zzTilasto2")});
        // The table is declared in full because [veroton k-hinta] has no source in the INSERT and
        // is computed afterwards.
        k.Execute(QStringLiteral("CREATE TABLE [zzTilasto2] (asno TEXT (255), [as nimi] TEXT (255), [ost kpl] DOUBLE, "
                                 "[veroton k-hinta] DOUBLE, [veroton yht] DOUBLE, [veroll yht] DOUBLE)"));
        // Customers without a card are kept with an empty name. The join relies on one card for
        // each customer number, since a second card would repeat the customer's row.
        k.Execute(QStringLiteral("INSERT INTO [zzTilasto2] "
                                 "SELECT zzTilasto.zAsiakasnumero AS asno, "
                                 "Asiakkaat.Nimi AS [as nimi], "
                                 "zzTilasto.zMääräYht AS [ost kpl], "
                                 "zzTilasto.zNettoYht AS [veroton yht], "
                                 "zzTilasto.zBruttoYht AS [veroll yht] "
                                 "FROM zzTilasto "
                                 "LEFT JOIN Asiakkaat "
                                 "ON zzTilasto.zAsiakasnumero = Asiakkaat.Numero"));
        // The average net price is derived from the sums, not from the rows' own prices: net 250
        // for 20 pieces gives 12.50.
        k.Execute(QStringLiteral("UPDATE [zzTilasto2] SET [veroton k-hinta] = [veroton yht]/[ost kpl]"));
        // Rounds the price to cents in a second pass: 10 for 3 pieces is 3.333..., and
        // Int(333.83)/100 gives 3.33.
        k.Execute(QStringLiteral("UPDATE [zzTilasto2] SET [veroton k-hinta] = Int([veroton k-hinta]*100+0.5)/100"));
        Tulostus t;
        t.otsikko = QStringLiteral("Tuotteen myynti asiakkaittain");
        t.rivi2 = jakso.rivi();
        t.rivi3 = w.optTuoteryhma.Value() ? QStringLiteral("Tuoteryhmä: ") + ryhma
                                          : QStringLiteral("Tuote: ") + tuote + QStringLiteral("  ") + nimike;
        t.leveydet = QStringLiteral("1.5;5;2.7;2.7;2.7;2.7");
        t.muodot = QStringLiteral("v;v;.;r;0.00;0.00");
        se_TulostaJaLopeta(QStringLiteral("zzTilasto2"), t,
                           {QStringLiteral("zzTilasto"), QStringLiteral("zzTilasto2")});
    });
}

// Lists the stored invoice rows themselves, without sums or scratch tables. It calls the output
// step directly instead of the shared print-and-end routine, because it needs the chosen output
// and the still open result to adjust the screen grid afterwards.
void AsiakkaanViimeaikaisetOstot() {
    se_AjaKysyen(4025, QStringLiteral("AsiakkaanViimeaikaisetOstot"), QString(), [&](frmTilastokysely& w) {
        const Jakso jakso = fe_Jakso();
        const QString asno = w.txtAsno.Text();
        const QString nimi =
            asiakasNimi(QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), QStringLiteral("Nimi"), asno);
        // 0 means no limit; a typed page count limits the paper output only.
        const int sivuja = w.optEnintaan.Value() ? fe_Kokonaisluku(w.txtSivua.Text()) : 0;
        // Newest day first, and within a day by invoice number as a number, so 1000 comes before
        // 999; as text the order would be reversed. The three values are filled in by one arg
        // call, so a "%1" inside the typed customer number is not itself replaced.
        db::Recordset rs = tilastokanta().OpenRecordset(
            QStringLiteral("SELECT * FROM Tuoterivit WHERE CDate([Päivämäärä]) Between CDate(%1) And CDate(%2) "
                           "AND Asiakasnumero = %3 "
                           "ORDER BY CDate([Päivämäärä]) DESC, Val([Laskunnumero]) DESC")
                .arg(db::sql::quote(rt::CStr(QVariant(jakso.alku))), db::sql::quote(rt::CStr(QVariant(jakso.loppu))),
                     db::sql::quote(asno)),
            db::dbOpenSnapshot);
        Tulostus t;
        t.otsikko = QStringLiteral("Asiakkaan viimeaikaiset ostot");
        t.rivi2 = jakso.rivi();
        t.rivi3 = QStringLiteral("Asiakas: ") + asno + QStringLiteral("  ") + nimi;
        // Headings, widths and formats are matched to the columns of SELECT * by position:
        // position 2 has lsnro, 1.4 and v. Empty entries hold the place of columns without a
        // heading, so these lists depend on the column order of Tuoterivit.
        t.otsikot = QStringLiteral(";;lsnro;pvm;;koodi;ryhmä;nimike;määrä;;a-hinta;yhteensä;ale %;ale;netto;;;brutto;;");
        t.leveydet = QStringLiteral("0;0;1.4;1.4;0;1.4;1.4;1.4;1.4;0;1.4;1.4;1.4;1.4;1.4;0;0;1.4;0");
        t.muodot = QStringLiteral(";;v;p;;v;v;v;o;;r;0.00;o;0.00;0.00;;;0.00;");
        t.sivuraja = sivuja;
        const Kohde kohde = se_Tulosta(rs, t);
        // The grid is adjusted only when the result went to the screen and has rows, and only if
        // the screen window is really loaded.
        if (kohde == Kohde::Ruutu && rs.RecordCount() > 0) {
            if (frmRuudulle* ruutu = forms::loadedInstance<frmRuudulle>()) {
                ruutu->setWindowState(forms::vbMaximized);
                forms::DBGrid& g = ruutu->grdRuudulle;
                // Four columns that have width 0 in the list above are hidden; the loop below
                // starts at 2 and skips 4 and 9 to leave the same ones alone.
                for (int c : {0, 1, 4, 9}) g.Columns(c).setVisible(false);
                for (int c = 2; c < g.ColumnCount(); ++c) {
                    if (c == 4 || c == 9) continue;
                    // Column 7, the product name, gets most of the extra room: a width of 100
                    // becomes 360 there and 120 elsewhere.
                    g.Columns(c).setWidth(int(g.Columns(c).Width() * (c == 7 ? 3.6 : 1.2)));
                }
                // Only captions change here, not amounts: "yhteensä mk" loses its last three
                // characters and gets a space and the currency unit's name instead.
                if (Globaalit::gRahayksikko == QLatin1String("EURO")) {
                    for (int c = 0; c < g.ColumnCount(); ++c) {
                        const QString otsikko = g.Columns(c).Caption();
                        if (otsikko.endsWith(QLatin1String(" mk")))
                            g.Columns(c).setCaption(otsikko.left(otsikko.size() - 3) + QLatin1Char(' ') +
                                                    EuroBasYht2::fe_Rahayksikko());
                    }
                }
                ruutu->setWindowState(forms::vbMaximized);
            }
        }
        // The shared end of a run, which normally restores the pointer, is not called here, so it
        // is done by hand; there are no scratch tables to drop.
        forms::setMousePointer(forms::vbDefault);
    });
}

} // namespace Tilasto
