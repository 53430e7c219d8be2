// Sales by product, a seller's sales by product, and a seller's invoices and payments.
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/Tilastot.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "output/frmRuudulle.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"

#include <QHash>

namespace Tilasto {

namespace {

// The z-prefixed names are the ones the result query in myyntiTuotteittain reads, so the two must
// change together. The text holds aggregates beside Tuotenumero, so the caller has to close its
// statement with GROUP BY Tuotenumero.
const QString kMyyntiVeroton = QStringLiteral("SELECT Tuotenumero AS zTuotenumero, "
                                              "Sum([Määrä]) AS zMääräYht, "
                                              "Sum([yhteensä mk]) AS zYhteensäYht, "
                                              "Sum([ale mk]) AS zAleYht, "
                                              "Sum([netto mk]) AS zNettoYht, "
                                              "Sum([alv mk]) AS zAlvYht, "
                                              "Sum([brutto mk]) AS zBruttoYht");

// Kaikki and Kortilliset sum the spread copies, while Suoraan sums the stored rows. Only Kaikki
// keeps products that have no card.
enum class MyyntiTapa { Kaikki, Kortilliset, Suoraan };

// Sums the period's rows per product into zzTilasto, then joins the sums to the product cards in a
// query that is handed over for printing. The mode decides two things: which row table is summed
// and which kind of join is used.
void myyntiTuotteittain(MyyntiTapa tapa) {
    const QString otsikko = QStringLiteral("Myynti tuotteittain");
    se_AjaKysyen(4023, QStringLiteral("MyyntiTuotteittain"), otsikko, [&](frmTilastokysely& w) {
        const Jakso jakso = fe_Jakso();
        db::Database& k = tilastokanta();
        QString lahde = QStringLiteral("Tuoterivit");
        // The listed amount columns are spread in scratch copies, and the stored rows are left as
        // they are. From here on lahde is the only thing that tells the statement which table to
        // read.
        if (tapa != MyyntiTapa::Suoraan) {
            se_KopioiJaLevita(jakso, QStringLiteral("zzTuoterivit"), QStringLiteral("zzLaskuotsikot"),
                              {QStringLiteral("yhteensä mk"), QStringLiteral("ale mk"),
                               QStringLiteral("netto mk"), QStringLiteral("alv mk"),
                               QStringLiteral("brutto mk")},
                              true);
            lahde = QStringLiteral("zzTuoterivit");
        }
        QVariantList p;
        QString sql = fe_TilastonLuonti(kMyyntiVeroton, lahde, QStringLiteral("[Päivämäärä]"), jakso, p);
        if (!w.optKaikki.Value())
            sql += QStringLiteral(" AND ") +
                   fe_SuodatinEhto(QStringLiteral("[Tuoteryhmä]"), w.txtTuoteryhma.Text(), p);
        // GROUP BY must follow the optional group condition, so it is added only now.
        k.executeWith(sql + QStringLiteral(" GROUP BY Tuotenumero"), p);
        // With Kaikki the code comes from the sums and the join is a LEFT JOIN. A product sold 3
        // times without a card is then listed with its code and quantity and with empty card
        // columns; the other two modes leave it out.
        const bool kaikki = tapa == MyyntiTapa::Kaikki;
        const QString tulos =
            (kaikki
                 ? QStringLiteral("SELECT zzTilasto.zTuotenumero AS Koodi, Tuotteet.Tuoteryhmä AS Ryhmä, ")
                 : QStringLiteral("SELECT Tuotteet.Tuotenumero AS Koodi, Tuotteet.Tuoteryhmä AS Ryhmä, ")) +
            QStringLiteral("Tuotteet.Nimike, zzTilasto.zMääräYht AS [m kpl], "
                           "Tuotteet.Yksikkö, Tuotteet.Myyntihinta AS [a-hinta], "
                           "zzTilasto.zYhteensäYht AS yhteensä, zzTilasto.zAleYht AS ale, "
                           "zzTilasto.zNettoYht AS [veroton yht], Tuotteet.ALVkoodi AS [alv%], "
                           "zzTilasto.zAlvYht AS vero, zzTilasto.zBruttoYht AS [veroll yht] "
                           "FROM zzTilasto ") +
            (kaikki ? QStringLiteral("LEFT JOIN Tuotteet ") : QStringLiteral("INNER JOIN Tuotteet ")) +
            QStringLiteral("ON zzTilasto.zTuotenumero = Tuotteet.Tuotenumero");
        Tulostus t;
        t.otsikko = QStringLiteral("Myyntitilasto tuotteittain");
        t.rivi2 = jakso.rivi();
        if (w.optTuoteryhma.Value()) t.rivi3 = QStringLiteral("Tuoteryhmä: ") + w.txtTuoteryhma.Text();
        // Both lists follow the twelve columns of the result query by position, so a column added
        // or moved there needs the same change in each.
        t.leveydet = QStringLiteral("2;2;6;1.5;0;2;0;0;2;0;0;2");
        t.muodot = QStringLiteral("v;v;v;.;v;r;0.00;0.00;0.00;o;0.00;0.00");
        // The copies go with the result: a run over many rows leaves no large table behind
        // for the next run to drop.
        se_TulostaJaLopeta(tulos, t,
                           {QStringLiteral("zzTilasto"), QStringLiteral("zzTuoterivit"), QStringLiteral("zzLaskuotsikot")});
    });
}

// Every seller found on any invoice, in the order the database groups them.
QList<QVariant> myyjat() {
    // The whole list is read before it is returned, so the recordset is gone by the time the
    // reports start dropping and creating tables. Invoices without a seller form a group of their
    // own, which arrives as a null value and is left for the callers to deal with.
    QList<QVariant> out;
    db::Recordset rs = tilastokanta().OpenRecordset(
        QStringLiteral("SELECT Viitteemme FROM Laskuotsikot GROUP BY Viitteemme"), db::dbOpenSnapshot);
    while (!rs.Eof()) {
        out << rs.Fields(0).Value();
        rs.MoveNext();
    }
    return out;
}

// A per-seller statistic for the seller typed (in lower case), or for every seller found on
// the invoices in turn (`kaikille`); the pointer back to normal at the end.
void myyjittain(frmTilastokysely& w,
                const std::function<void(const QVariant& myyja, bool kaikille)>& yhdelle) {
    if (w.optYksiMyyja.Value()) {
        yhdelle(w.txtMyyja.Text().toLower(), false);
    } else {
        // The seller list is fetched once, before the first report, so nothing a report does can
        // change which sellers are gone through.
        for (const QVariant& myyja : myyjat())
            yhdelle(myyja, true);
    }
    forms::setMousePointer(forms::vbDefault);
}

// The seller's statistic by product, spread (in the scratch copies) or as stored.
void myyjanTuotteet(frmTilastokysely& w, const QString& myyja, const QString& merkki, bool suoraan) {
    // When sellers are run one after another, the result window of the previous one is unloaded
    // before the tables of the same names are built again.
    if (forms::Form* ruutu = forms::loadedInstance<frmRuudulle>()) ruutu->Unload();
    const Jakso jakso = fe_Jakso();
    db::Database& k = tilastokanta();
    QString rivit = QStringLiteral("Tuoterivit");
    QString otsikot = QStringLiteral("Laskuotsikot");
    if (!suoraan) {
        rivit = QStringLiteral("zzTuoterivit");
        otsikot = QStringLiteral("zzLaskuotsikot");
        // Only the net amount is spread, as it is the only amount this list sums.
        se_KopioiJaLevita(jakso, rivit, otsikot, {QStringLiteral("netto mk")}, false);
    }
    QVariantList p;
    // One condition per statement: the parameters must be appended in the order of their marks.
    QString sql = fe_TilastonLuonti(
        QStringLiteral("SELECT %1.*, %2.Viitteemme").arg(rivit, otsikot),
        QStringLiteral("%1 INNER JOIN %2 ON %1.Laskuntunniste = %2.Laskuntunniste").arg(rivit, otsikot),
        rivit + QStringLiteral(".[Päivämäärä]"), jakso, p);
    // The seller condition is always present, the group condition only by choice. Each call
    // appends its own parameter to p, so the calls cannot change places without changing the text
    // as well.
    sql += QStringLiteral(" AND ") + fe_SuodatinEhto(otsikot + QStringLiteral(".Viitteemme"), myyja, p);
    if (w.optTuoteryhma.Value())
        sql += QStringLiteral(" AND ") +
               fe_SuodatinEhto(rivit + QStringLiteral(".[Tuoteryhmä]"), w.txtTuoteryhma.Text(), p);
    k.executeWith(sql, p);
    // SELECT INTO and CREATE TABLE both need the name to be free, so tables left from an earlier
    // seller or run are dropped first.
    se_PoistaTaulut({QStringLiteral("zzTilasto2"), QStringLiteral("zzTilasto3")});
    // The loop below reads these columns by position: 0 is the product, 1 the quantity and 2 the
    // net sales.
    k.Execute(QStringLiteral("SELECT zzTilasto.Tuotenumero AS Tuotenumero, "
                             "Sum(zzTilasto.[Määrä]) AS [m kpl], "
                             "Sum(zzTilasto.[netto mk]) AS [veroton yht] "
                             "INTO zzTilasto2 "
                             "FROM zzTilasto "
                             "GROUP BY zzTilasto.Tuotenumero"));
    // katePerKpl, [kate yht] and [kate%] are not set by the loop that fills this table; they are
    // there for the margin calculation that follows it.
    k.Execute(QStringLiteral("CREATE TABLE [zzTilasto3] (Koodi TEXT (255), Ryhmä TEXT (255), Nimike TEXT (255), "
                             "Ostohinta DOUBLE, [m kpl] DOUBLE, [veroton yht] DOUBLE, katePerKpl DOUBLE, "
                             "[kate yht] DOUBLE, [kate%] DOUBLE)"));
    // The group and name of each product's first row, and the cards, in one pass each.
    QHash<QString, std::pair<QVariant, QVariant>> ensimmaiset;
    {
        db::Recordset r = k.OpenRecordset(QStringLiteral("SELECT Tuotenumero, Tuoteryhmä, Nimike FROM zzTilasto"),
                                          db::dbOpenSnapshot);
        while (!r.Eof()) {
            if (!r.Fields(0).isNull()) {
                const QString avain = r.Fields(0).text().toCaseFolded();
                // The first row read gives the group and name for the product. If A1 comes first
                // as Bolt and then a1 as Bolt M6, both fold to the key a1 and the list shows Bolt.
                // Rows without a product number are passed over.
                if (!ensimmaiset.contains(avain)) ensimmaiset.insert(avain, {r.Fields(1).Value(), r.Fields(2).Value()});
            }
            r.MoveNext();
        }
    }
    const bool brutto = fe_OstohinnatBrutto();
    const QHash<QString, Tuotekortti> kortit = fe_Tuotekortit();
    db::Recordset summat = k.OpenRecordset(QStringLiteral("zzTilasto2"), db::dbOpenSnapshot);
    db::Recordset tulos = k.OpenRecordset(QStringLiteral("zzTilasto3"), db::dbOpenDynaset);
    se_JokaRivilla(summat, [&] {
        const QString avain = summat.Fields(0).text().toCaseFolded();
        const auto eka = ensimmaiset.constFind(avain);
        // Sales without a product number are summed as a group of their own in zzTilasto2, and
        // that group is left off the list here.
        if (summat.Fields(0).isNull() || eka == ensimmaiset.constEnd()) return;
        tulos.AddNew();
        tulos.Fields(QStringLiteral("Koodi")) = summat.Fields(0).Value();
        tulos.Fields(QStringLiteral("Ryhmä")) = eka->first;
        tulos.Fields(QStringLiteral("Nimike")) = eka->second;
        tulos.Fields(QStringLiteral("m kpl")) = summat.Fields(1).Value();
        tulos.Fields(QStringLiteral("veroton yht")) = summat.Fields(2).Value();
        // A card without a purchase price leaves the price empty.
        if (const auto h = kortit.constFind(avain); h != kortit.constEnd() && !h->ostohinta.isNull()) {
            double hinta = EuroBasYhteinen::fe_yleisvalNull(h->ostohinta);
            // A card price of 62 with tax at a rate of 24 is written as 62 / 1.24 = 50. The direct
            // run writes the card price unchanged and passes its flag on to se_Katelaskenta.
            if (brutto && !suoraan) hinta = hinta / (1 + EuroBasYhteinen::fe_yleisvalNull(h->alv) / 100);
            tulos.Fields(QStringLiteral("Ostohinta")) = hinta;
        }
        tulos.Update();
    });
    // Both recordsets are closed first, as the margin calculation goes to zzTilasto3 by its name
    // and needs the added rows in place.
    summat.Close();
    tulos.Close();
    se_Katelaskenta(QStringLiteral("zzTilasto3"), suoraan);
    Tulostus t;
    t.otsikko = QStringLiteral("Myyjän myynti tuotteittain");
    t.rivi2 = jakso.rivi();
    t.rivi3 = QStringLiteral("Myyjä: ") + myyja;
    // Added to the seller's text and not assigned, because the third heading line already carries
    // the seller.
    if (w.optTuoteryhma.Value()) t.rivi3 += QStringLiteral(" ,Tuoteryhmä: ") + w.txtTuoteryhma.Text();
    t.muodot = QStringLiteral("v;v;v;r;.;0.00;r;0.00;y");
    if (!suoraan) {
        t.ruutuOtsikko = QStringLiteral("Myyjä ") + myyja;
        // merkki is used only for whether it is empty. The run over all sellers passes a text,
        // which turns the flag on for each of its lists; a single seller's run passes none.
        t.eiViestiaPaperi = !merkki.isEmpty();
    }
    QStringList taulut = {QStringLiteral("zzTilasto"), QStringLiteral("zzTilasto2"), QStringLiteral("zzTilasto3")};
    // In a direct run these two names are the stored tables Tuoterivit and Laskuotsikot, which
    // must never get into the list of tables to remove. Only the scratch copies may be added.
    if (!suoraan) taulut << rivit << otsikot;
    se_TulostaJaLopeta(QStringLiteral("zzTilasto3"), t, taulut);
}

} // namespace

void MyyntiTuotteittain() {
    myyntiTuotteittain(MyyntiTapa::Kaikki);
}
void MyyntiTuotteittainKortilliset() {
    myyntiTuotteittain(MyyntiTapa::Kortilliset);
}
void MyyntiTuotteittainSuoraan() {
    myyntiTuotteittain(MyyntiTapa::Suoraan);
}

// Asks once, then makes a separate list for each seller concerned. Each list goes through
// MyyjanMyyntiTuotteittain2 and so runs inside its own se_Aja call.
void MyyjanMyyntiTuotteittain() {
    se_AjaKysyen(4029, QStringLiteral("MyyjanMyyntiTuotteittain"), QString(), [&](frmTilastokysely& w) {
        myyjittain(w, [&](const QVariant& myyja, bool kaikille) {
            if (!kaikille)
                MyyjanMyyntiTuotteittain2(w, myyja.toString());
            else if (!myyja.isNull()) // an invoice without a seller has no list of its own
                MyyjanMyyntiTuotteittain2(w, myyja.toString(), QStringLiteral("kaikki myyjät"));
        });
    });
}

void MyyjanMyyntiTuotteittain2(frmTilastokysely& w, const QString& myyja, const QString& merkki) {
    se_Aja(4034, QStringLiteral("MyyjanMyyntiTuotteittain2"),
           [&] { myyjanTuotteet(w, myyja, merkki, false); });
}

// Same worker as MyyjanMyyntiTuotteittain2, but on the stored rows and with no merkki. It reports
// under the same number and name, so the two cannot be told apart by those.
void MyyjanMyyntiTuotteittainSuoraan(frmTilastokysely& w, const QString& myyja) {
    se_Aja(4034, QStringLiteral("MyyjanMyyntiTuotteittain2"),
           [&] { myyjanTuotteet(w, myyja, QString(), true); });
}

void MyyjanMyyntiLaskuittain() {
    se_AjaKysyen(4097, QStringLiteral("MyyjanMyyntiLaskuittain"), QString(), [&](frmTilastokysely& w) {
        myyjittain(w, [&](const QVariant& myyja, bool) { MyyjanMyyntiLaskuittain2(w, myyja.toString()); });
    });
}

// Lists one seller's invoices for the period, straight from zzTilasto without a summing step. The
// form parameter is unnamed because nothing is read from it here, so a product group chosen in the
// window has no effect on this list.
void MyyjanMyyntiLaskuittain2(frmTilastokysely&, const QString& myyja) {
    se_Aja(4098, QStringLiteral("MyyjanMyyntiLaskuittain2"), [&] {
        if (forms::Form* ruutu = forms::loadedInstance<frmRuudulle>()) ruutu->Unload();
        const Jakso jakso = fe_Jakso();
        QVariantList p;
        // One condition per statement: the parameters must be appended in the order of their marks.
        QString sql = fe_TilastonLuonti(
            QStringLiteral("SELECT Laskuotsikot.Laskunnumero, "
                           "Laskuotsikot.Päivämäärä, "
                           "Laskuotsikot.Asiakasnumero, "
                           "Laskuotsikot.Laskutusnimi, "
                           "[ALV-erittely].[Yhteensä: peruste]"),
            QStringLiteral("Laskuotsikot INNER JOIN [ALV-erittely] "
                           "ON Laskuotsikot.Laskuntunniste = [ALV-erittely].Laskuntunniste"),
            QStringLiteral("Laskuotsikot.[Päivämäärä]"), jakso, p);
        // The inner join above decides what is listed: an invoice with no row in [ALV-erittely] is
        // left out, and one with several rows appears once for each.
        sql += QStringLiteral(" AND ") + fe_SuodatinEhto(QStringLiteral("Laskuotsikot.Viitteemme"), myyja, p);
        tilastokanta().executeWith(sql, p);
        Tulostus t;
        t.otsikko = QStringLiteral("Myyjän myynti laskuittain");
        t.rivi2 = jakso.rivi();
        t.rivi3 = QStringLiteral("Myyjä: ") + myyja;
        // Headings, widths and formats follow the five selected columns in their order.
        t.otsikot = QStringLiteral("Lsno;Pvm;Asno;Asiakas;Veroton");
        t.leveydet = QStringLiteral("2.5;2.5;2;5;3");
        t.muodot = QStringLiteral("v;v;v;v;0.00");
        // Set for all four targets, whichever one is chosen, since this list may be made many
        // times in one run.
        t.eiViestiaRuutu = t.eiViestiaPaperi = t.eiViestiaLevy = t.eiViestiaLeikepoyta = true;
        se_TulostaJaLopeta(QStringLiteral("zzTilasto"), t, {QStringLiteral("zzTilasto")});
    });
}

void SuorituksetMyyjittain() {
    se_AjaKysyen(4097, QStringLiteral("SuorituksetMyyjittain"), QString(), [&](frmTilastokysely& w) {
        // The worker has no handler of its own: a failure ends this loop.
        myyjittain(w, [&](const QVariant& myyja, bool) { SuorituksetMyyjittain2(w, myyja.toString()); });
    });
}

// Selects by the date of the latest payment, not by the invoice date, and prints directly from a
// recordset, with no scratch table in between. The period comes from the typed texts, so fe_Jakso
// is not used.
void SuorituksetMyyjittain2(frmTilastokysely& w, const QString& myyja) {
    // The typed texts as they are: the database converts them, and a text that is no date
    // fails here into the entry routine's handler.
    const QString alku = w.txtAlkaen.Text();
    const QString loppu = w.txtPaattyen.Text();
    db::Database& k = tilastokanta();
    // The typed dates and the seller are put into the text through quote, as this statement takes
    // no parameter list.
    db::Recordset rs = k.OpenRecordset(
        QStringLiteral("SELECT Laskuotsikot.Laskuntunniste, Laskuotsikot.Viitteemme, Reskontra.Asiakasnumero, "
                       "Reskontra.Laskunnumero, Reskontra.[Laskun pvm], Reskontra.Eräpäivä, "
                       "Reskontra.[Viimeisin suorituspäivä], Reskontra.[Viimeisin suoritus mk] "
                       "FROM Laskuotsikot INNER JOIN Reskontra "
                       "ON Laskuotsikot.Laskuntunniste = Reskontra.Laskuntunniste "
                       "WHERE Not IsNull(Reskontra.[Viimeisin suorituspäivä]) "
                       "AND Reskontra.[Viimeisin suorituspäivä] <> '' "
                       "AND CDate(IIf(Reskontra.[Viimeisin suorituspäivä] = '', Null, "
                       "Reskontra.[Viimeisin suorituspäivä])) Between CDate(") +
            db::sql::quote(alku) + QStringLiteral(") And CDate(") + db::sql::quote(loppu) +
            QStringLiteral(") AND Laskuotsikot.Viitteemme = ") + db::sql::quote(myyja),
        db::dbOpenSnapshot);
    Tulostus t;
    t.otsikko = QStringLiteral("Suoritukset myyjän ") + myyja + QStringLiteral(" myynnistä");
    t.rivi2 = QStringLiteral("Jakso: ") + alku + QStringLiteral(" - ") + loppu;
    t.rivi3 = QStringLiteral("Myyjä: ") + myyja;
    // Eight entries for eight columns. The first two, the invoice id and the seller, have a blank
    // heading and a width of 0; the seller is named in the heading lines instead.
    t.otsikot = QStringLiteral(";;Asno;Lsno;LsPvm;Eräpäivä;Suorituspäivä;Suoritus");
    t.leveydet = QStringLiteral("0;0;2;2;2;2;2;3");
    t.muodot = QStringLiteral("v;v;v;v;v;v;v;0.00");
    t.eiViestiaRuutu = t.eiViestiaPaperi = t.eiViestiaLevy = t.eiViestiaLeikepoyta = true;
    // Shown on the screen, the recordset is left open for the window that displays it. For every
    // other target the output is finished on return, and it is closed here.
    if (se_Tulosta(rs, t) != Kohde::Ruutu) rs.Close();
}

} // namespace Tilasto
