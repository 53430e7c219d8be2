// The 68 predefined statistics, one table per family. The query texts are the system's own
// and reach the database layer's dialect translator as they stand.
#include "reports/SQLtilastot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "shell/Aloitus.h"

#include <QVector>

namespace SQLtilastot {

// The one instance behind the extern declaration. AjaSQL assigns a whole new record for each run,
// so no question or answer of the statistic before it stays behind.
TilastoTieto gTilasto;

namespace {

// These register words end up in Kortisto, and the tables below name them beside the question they
// belong to. The tables are function-local statics and first read these constants when a statistic
// is asked for, not while the program's globals are still being set up.
const QString kAsiakas = QStringLiteral("Asiakas");
const QString kTuote = QStringLiteral("Tuote");
const QString kToimittaja = QStringLiteral("Toimittaja");
const QString kMyyjamme = QStringLiteral("Myyjämme");
// The closing period is part of the value: fe_TilaSuodatin puts "Tila" straight after it, which
// gives "Myyntitilausrivit.Tila". The order rows and the order headers both have a Tila column, so
// a query that joins them needs to say which one the state filter means.
const QString kRivit = QStringLiteral("Myyntitilausrivit.");
const QString kOtsikot = QStringLiteral("Myyntitilausotsikot.");

// One statistic: title, lookup register and question-1 label (both empty without
// question 1), state-filter prefix, query.
struct Maaritys {
    const char* otsikko;
    QString kortisto;
    // A null pointer means that the statistic has no key to ask for. rakenna then leaves the
    // lookup register empty too, and the query must not contain '%1'.
    const char* kysymys1;
    // Filled for the queries that hold %81 and read both order tables, and left empty where only
    // one of the two is read. In the joined queries it names the same table as the date condition,
    // so the state and the period are judged on the same record.
    QString etuliite;
    // The tokens follow the question order: '%1' is the answer to Kysymys[0], '%2' the start date
    // and '%3' the end date. %81 is the place of the state filter; the filter text ends in AND or
    // is empty, so a condition has to follow %81 in the query.
    QString kysely;
};

// Turns one table row into the record that the menus, the question dialog and the run share. The
// answers are left empty. The caller gives the kind word, because it belongs to the family and not
// to the row.
TilastoTieto rakenna(const char* prefix, short indeksi, const QString& laji, const Maaritys& m) {
    TilastoTieto t;
    // The name is the company folder, the family's prefix and the index: prefix "tilmy" with index
    // 5 gives "tilmy5.oma". It follows the row's position, so moving a statistic within its table
    // also moves it to another file name.
    t.Vastaustiedosto = Globaalit::gFirmanPolku + QString::fromUtf8(prefix) + QString::number(indeksi) +
                        QStringLiteral(".oma");
    t.Laji = laji;
    t.Otsikko = QString::fromUtf8(m.otsikko);
    // The menu caption is the title itself, so changing a title in a table changes the menu as
    // well.
    t.Valikkoteksti = t.Otsikko;
    t.Kysely = m.kysely;
    // The pointer is tested before the character it points to, so both a null and an empty label
    // mean no first question. The register is copied only together with the label, since it serves
    // that question's lookup.
    if (m.kysymys1 && *m.kysymys1) {
        t.Kortisto = m.kortisto;
        t.Kysymys[0] = QString::fromUtf8(m.kysymys1);
    }
    // A query gets the two period questions unless it is the inventory list, whose text has no
    // '%2' or '%3'. The exception is made by comparing the title, so renaming that title would
    // bring the date questions back, and a new query without a period would need an exception of
    // its own.
    if (!t.Kysely.isEmpty() && t.Otsikko != QLatin1String("Inventaariotuloste")) {
        t.Kysymys[1] = QStringLiteral("Alkupäivä");
        t.Kysymys[2] = QStringLiteral("Loppupäivä");
    }
    t.TilaEtuliite = m.etuliite;
    return t;
}

// Runs a definition routine with the classic failure tail: the pointer back, the report,
// and the record as far as it was built.
template <class F> TilastoTieto suojaa(int koodi, const char* rutiini, F&& f) {
    // The record is declared outside the try block so that it can still be returned after a
    // failure. The routine writes into it through a reference, and what was assigned before the
    // throw is kept.
    TilastoTieto t;
    try {
        f(t);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(koodi, QStringLiteral("SQLtilastot"), QString::fromUtf8(rutiini));
    }
    return t;
}

// Common path of the families whose queries are written out in full. It picks the row by index and
// lets rakenna build the record inside suojaa, so an error while building is reported under the
// given code and routine name and does not reach the caller.
TilastoTieto perheesta(int koodi, const char* rutiini, const char* prefix, const QString& laji,
                       const QVector<Maaritys>& taulu, short indeksi) {
    return suojaa(koodi, rutiini, [&](TilastoTieto& t) {
        // Set before the index test so that an index outside the table still gives a record with
        // its file name and kind. For a valid index the assignment below replaces the whole
        // record, these two fields included, with the same values.
        t.Vastaustiedosto = Globaalit::gFirmanPolku + QString::fromUtf8(prefix) + QString::number(indeksi) +
                            QStringLiteral(".oma");
        t.Laji = laji;
        // Valid indexes run from 0 to size - 1: with the fifteen sales rows 14 is the last, and 15
        // returns here with an empty query. AjaSQL takes an empty query as nothing to run.
        if (indeksi < 0 || indeksi >= taulu.size()) return;
        t = rakenna(prefix, indeksi, laji, taulu[indeksi]);
    });
}

// ---- Sales ------------------------------------------------------------------------------

const QVector<Maaritys>& myynti() {
    // The row's position is the statistic's index, and it is used elsewhere as a number: the order
    // windows call 5 and 6 directly, and TilastoTietoMyynti treats 7 apart. Add new rows at the
    // end, and raise the count both in perheet() and in the menu filling.
    static const QVector<Maaritys> t = {
        {"Asiakkaan tilaukset",
         kAsiakas,
         "Asiakasnumero",
         {},
         QStringLiteral("SELECT * FROM Myyntitilausotsikot WHERE %81 Asiakasnumero = '%1' AND "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Asiakkaan tilausrivit",
         kAsiakas,
         "Asiakasnumero",
         {},
         QStringLiteral("SELECT * FROM Myyntitilausrivit WHERE %81 Asiakasnumero = '%1' AND "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Asiakkaan tilaukset tuotteittain",
         kAsiakas,
         "Asiakasnumero",
         {},
         QStringLiteral(
             "SELECT Tuotenumero, Max([Nimike]) AS Tuotenimike, Sum([Määrä]) AS MääräYht, Sum([brutto e]) AS "
             "Summa FROM Myyntitilausrivit WHERE %81 Asiakasnumero = '%1' AND CDate([Tilauspäivä]) BETWEEN "
             "DateValue('%2') AND DateValue('%3') GROUP BY Tuotenumero ORDER BY Tuotenumero")},
        {"Tuotteen tilausrivit",
         kTuote,
         "Tuotenumero",
         {},
         QStringLiteral("SELECT * FROM Myyntitilausrivit WHERE %81 Tuotenumero = '%1' AND "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Tuotteen myynti asiakkaittain",
         kTuote,
         "Tuotenumero",
         {},
         QStringLiteral(
             "SELECT Myyntitilausrivit.Asiakasnumero, Asiakkaat.Nimi, Sum(Myyntitilausrivit.Määrä) AS "
             "MääräYht, Sum(Myyntitilausrivit.[brutto e]) AS Summa FROM Myyntitilausrivit INNER JOIN "
             "Asiakkaat ON Myyntitilausrivit.Asiakasnumero = Asiakkaat.Numero WHERE %81 Tuotenumero = '%1' "
             "AND CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
             "Myyntitilausrivit.Asiakasnumero, Asiakkaat.Nimi ORDER BY Asiakkaat.Nimi")},
        {"Myynti asiakkaittain",
         {},
         nullptr,
         {},
         QStringLiteral(
             "SELECT Myyntitilausrivit.Asiakasnumero, Asiakkaat.Nimi, Sum(Myyntitilausrivit.Määrä) AS "
             "MääräYht, Sum(Myyntitilausrivit.[brutto e]) AS Summa FROM Myyntitilausrivit INNER JOIN "
             "Asiakkaat ON Myyntitilausrivit.Asiakasnumero = Asiakkaat.Numero WHERE %81 CDate([Tilauspäivä]) "
             "BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY Myyntitilausrivit.Asiakasnumero, "
             "Asiakkaat.Nimi ORDER BY Asiakkaat.Nimi")},
        {"Myynti tuotteittain",
         {},
         nullptr,
         {},
         QStringLiteral("SELECT Myyntitilausrivit.Tuotenumero, Tuotteet.Nimike, Sum(Myyntitilausrivit.Määrä) "
                        "AS MääräYht, Sum(Myyntitilausrivit.[brutto e]) AS Summa FROM Myyntitilausrivit "
                        "INNER JOIN Tuotteet ON Myyntitilausrivit.Tuotenumero = Tuotteet.Tuotenumero WHERE "
                        "%81 CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
                        "Myyntitilausrivit.Tuotenumero, Tuotteet.Nimike ORDER BY "
                        "Sum(Myyntitilausrivit.[brutto e]) DESC")},
        {"Lähetetty myynti myyjittäin",
         {},
         nullptr,
         {},
         QStringLiteral(
             "SELECT Myyntitilausotsikot.[Myyjämme], Sum(Myyntitilausrivit.[todellinen netto-a-hinta] * "
             "Myyntitilausrivit.[Määrä]) AS MyyntiEuroa FROM Myyntitilausotsikot INNER JOIN "
             "Myyntitilausrivit ON Myyntitilausotsikot.Tunniste = Myyntitilausrivit.Tunniste WHERE "
             "Myyntitilausrivit.Tila = 'lähetetty myyntitilaus' AND CDate(Myyntitilausrivit.Tilauspäivä) "
             "BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY Myyntitilausotsikot.[Myyjämme] ORDER BY "
             "Myyntitilausotsikot.[Myyjämme]")},
        {"Myyjän tilaukset",
         kMyyjamme,
         "Myyjämme tunnus",
         {},
         QStringLiteral("SELECT * FROM Myyntitilausotsikot WHERE %81 Myyjämme = '%1' AND CDate(Tilauspäivä) "
                        "BETWEEN DateValue('%2') AND DateValue('%3') ")},
        {"Myyjän tuoterivit", kMyyjamme, "Myyjämme tunnus", kRivit,
         QStringLiteral(
             "SELECT Myyntitilausrivit.* FROM Myyntitilausrivit INNER JOIN Myyntitilausotsikot ON "
             "Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste WHERE %81 Myyjämme = '%1' AND "
             "CDate(Myyntitilausrivit.Tilauspäivä) BETWEEN DateValue('%2') AND DateValue('%3') ")},
        {"Myyjän myynti tuotteittain", kMyyjamme, "Myyjämme tunnus", kRivit,
         QStringLiteral("SELECT Tuotenumero, Max(Nimike) AS Tuote, Sum([Määrä]) AS MääräYht, Sum([brutto e]) "
                        "AS BruttoEuro FROM Myyntitilausrivit INNER JOIN Myyntitilausotsikot ON "
                        "Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste WHERE %81 Myyjämme = '%1' "
                        "AND CDate(Myyntitilausrivit.Tilauspäivä) BETWEEN DateValue('%2') AND "
                        "DateValue('%3') GROUP BY Tuotenumero ORDER BY Tuotenumero")},
        {"Myyjän myynti asiakkaittain",
         kMyyjamme,
         "Myyjämme tunnus",
         {},
         QStringLiteral("SELECT Asiakasnumero, Max(Asiakkaat.Nimi) AS Asiakas, Sum([Loppusumma]) AS Summa "
                        "FROM Myyntitilausotsikot INNER JOIN Asiakkaat ON Myyntitilausotsikot.Asiakasnumero "
                        "= Asiakkaat.Numero WHERE %81 Myyntitilausotsikot.Myyjämme = '%1' AND "
                        "CDate(Myyntitilausotsikot.Tilauspäivä) BETWEEN DateValue('%2') AND DateValue('%3') "
                        "GROUP BY Asiakasnumero ORDER BY Max(Asiakkaat.Nimi)")},
        {"Asiakkaan tilaukset myyjittäin",
         kAsiakas,
         "Asiakasnumero",
         {},
         QStringLiteral(
             "SELECT Myyntitilausotsikot.Myyjämme, Sum([Loppusumma]) AS Summa FROM Myyntitilausotsikot INNER "
             "JOIN Asiakkaat ON Myyntitilausotsikot.Asiakasnumero = Asiakkaat.Numero WHERE %81 Numero = '%1' "
             "AND CDate(Myyntitilausotsikot.Tilauspäivä) BETWEEN DateValue('%2') AND DateValue('%3') GROUP "
             "BY Myyntitilausotsikot.Myyjämme ORDER BY Sum([Loppusumma]) DESC")},
        {"Tuotteen myynti myyjittäin", kTuote, "Tuotenumero", kRivit,
         QStringLiteral(
             "SELECT Myyjämme, Sum([brutto e]) AS BruttoYht FROM Myyntitilausotsikot INNER JOIN "
             "(Myyntitilausrivit INNER JOIN Tuotteet ON Myyntitilausrivit.Tuotenumero = "
             "Tuotteet.Tuotenumero) ON Myyntitilausotsikot.Tunniste = Myyntitilausrivit.Tunniste WHERE %81 "
             "Myyntitilausrivit.Tuotenumero = '%1' AND CDate(Myyntitilausrivit.Tilauspäivä) BETWEEN "
             "DateValue('%2') AND DateValue('%3') GROUP BY Myyjämme ORDER BY Sum([brutto e]) DESC")},
        {"Jakson myynti päivittäin",
         {},
         nullptr,
         {},
         QStringLiteral("SELECT Tilauspäivä, Sum(Loppusumma) AS Summa FROM Myyntitilausotsikot WHERE %81 "
                        "CDate(Tilauspäivä) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY Tilauspäivä "
                        "ORDER BY CDate(Tilauspäivä)")},
    };
    // The table is built on the first call and kept, so the reference stays valid and later calls
    // cost nothing. This works because no text in it depends on a setting that may change while
    // the program runs.
    return t;
}

const QVector<Maaritys>& myyntiToimOs() {
    // Queries that total [brutto e] read the order rows, while those that total [Loppusumma] read
    // the headers and join only the customer table. Joining the rows to a header total would count
    // it once per row: an order of 100 with three rows would show as 300. Keep that split when
    // adding a statistic here.
    static const QVector<Maaritys> t = {
        {"Toimitusosoitteen tilaukset",
         kAsiakas,
         "Toim.asno",
         {},
         QStringLiteral("SELECT * FROM Myyntitilausotsikot WHERE %81 Toimitusasno = '%1' AND "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Toimitusosoitteen tilausrivit", kAsiakas, "Toim.asno", kOtsikot,
         QStringLiteral(
             "SELECT Myyntitilausrivit.* FROM Myyntitilausotsikot INNER JOIN Myyntitilausrivit ON "
             "Myyntitilausotsikot.Tunniste = Myyntitilausrivit.Tunniste WHERE %81 "
             "Myyntitilausotsikot.Toimitusasno = '%1' AND CDate(Myyntitilausotsikot.[Tilauspäivä]) BETWEEN "
             "DateValue('%2') AND DateValue('%3')")},
        {"Toimitusosoitteen tilaukset tuotteittain", kAsiakas, "Toim.asno", kRivit,
         QStringLiteral(
             "SELECT Tuotenumero, Max([Nimike]) AS Tuotenimike, Sum([Määrä]) AS MääräYht, Sum([brutto e]) AS "
             "Summa FROM Myyntitilausrivit INNER JOIN Myyntitilausotsikot ON Myyntitilausrivit.Tunniste = "
             "Myyntitilausotsikot.Tunniste WHERE %81 Myyntitilausotsikot.Toimitusasno = '%1' AND "
             "CDate(Myyntitilausrivit.[Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
             "Tuotenumero ORDER BY Tuotenumero")},
        {"Tuotteen myynti toimitusosoitteittain", kTuote, "Tuotenumero", kRivit,
         QStringLiteral(
             "SELECT Myyntitilausotsikot.Toimitusasno, Asiakkaat.Nimi, Asiakkaat.Paikka, "
             "Sum(Myyntitilausrivit.Määrä) AS MääräYht, Sum(Myyntitilausrivit.[brutto e]) AS Summa FROM "
             "Myyntitilausrivit INNER JOIN (Myyntitilausotsikot INNER JOIN Asiakkaat ON "
             "Myyntitilausotsikot.Toimitusasno = Asiakkaat.Numero) ON Myyntitilausotsikot.Tunniste = "
             "Myyntitilausrivit.Tunniste WHERE %81 Myyntitilausrivit.Tuotenumero = '%1' AND "
             "CDate(Myyntitilausrivit.[Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
             "Myyntitilausotsikot.Toimitusasno, Asiakkaat.Nimi, Asiakkaat.Paikka ORDER BY Asiakkaat.Nimi")},
        {"Myynti toimitusosoitteittain",
         {},
         nullptr,
         kRivit,
         QStringLiteral(
             "SELECT Myyntitilausotsikot.Toimitusasno, Asiakkaat.Nimi, Asiakkaat.Paikka, "
             "Sum(Myyntitilausrivit.Määrä) AS MääräYht, Sum(Myyntitilausrivit.[brutto e]) AS Summa FROM "
             "Myyntitilausrivit INNER JOIN (Myyntitilausotsikot INNER JOIN Asiakkaat ON "
             "Myyntitilausotsikot.Toimitusasno = Asiakkaat.Numero) ON Myyntitilausrivit.Tunniste = "
             "Myyntitilausotsikot.Tunniste WHERE %81 CDate(Myyntitilausrivit.[Tilauspäivä]) BETWEEN "
             "DateValue('%2') AND DateValue('%3') GROUP BY Myyntitilausotsikot.Toimitusasno, Asiakkaat.Nimi, "
             "Asiakkaat.Paikka ORDER BY Asiakkaat.Nimi")},
        {"Myyjän myynti toimitusosoitteittain",
         kMyyjamme,
         "Myyjämme tunnus",
         {},
         QStringLiteral(
             "SELECT Toimitusasno, Max(Asiakkaat.Nimi) AS Asiakas, Max(Asiakkaat.Paikka) AS Paikka, "
             "Sum([Loppusumma]) AS Summa FROM Myyntitilausotsikot INNER JOIN Asiakkaat ON "
             "Myyntitilausotsikot.Toimitusasno = Asiakkaat.Numero WHERE %81 Myyntitilausotsikot.Myyjämme = "
             "'%1' AND CDate(Myyntitilausotsikot.Tilauspäivä) BETWEEN DateValue('%2') AND DateValue('%3') "
             "GROUP BY Toimitusasno ORDER BY Max(Asiakkaat.Nimi), Max(Asiakkaat.Paikka)")},
        {"Toimitusosoitteen tilaukset myyjittäin",
         kAsiakas,
         "Toim.asno",
         {},
         QStringLiteral(
             "SELECT Myyntitilausotsikot.Myyjämme, Sum([Loppusumma]) AS Summa FROM Myyntitilausotsikot INNER "
             "JOIN Asiakkaat ON Myyntitilausotsikot.Toimitusasno = Asiakkaat.Numero WHERE %81 Numero = '%1' "
             "AND CDate(Myyntitilausotsikot.Tilauspäivä) BETWEEN DateValue('%2') AND DateValue('%3') GROUP "
             "BY Myyntitilausotsikot.Myyjämme ORDER BY Sum([Loppusumma]) DESC")},
    };
    return t;
}

const QVector<Maaritys>& myyntiTilaaja() {
    // The same seven statistics in the same order as the delivery-address table, keyed on the
    // orderer's number. They are written out and not derived, so a change to one table has to be
    // repeated here by hand. The column name has a space in it and needs its brackets wherever it
    // stands. The town column of the delivery-address lists is not included.
    static const QVector<Maaritys> t = {
        {"Tilaajan tilaukset",
         kAsiakas,
         "Tilaajan asno",
         {},
         QStringLiteral("SELECT * FROM Myyntitilausotsikot WHERE %81 [Tilaajan asno] = '%1' AND "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Tilaajan tilausrivit", kAsiakas, "Tilaajan asno", kOtsikot,
         QStringLiteral(
             "SELECT Myyntitilausrivit.* FROM Myyntitilausotsikot INNER JOIN Myyntitilausrivit ON "
             "Myyntitilausotsikot.Tunniste = Myyntitilausrivit.Tunniste WHERE %81 "
             "Myyntitilausotsikot.[Tilaajan asno] = '%1' AND CDate(Myyntitilausotsikot.[Tilauspäivä]) "
             "BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Tilaajan tilaukset tuotteittain", kAsiakas, "Tilaajan asno", kRivit,
         QStringLiteral(
             "SELECT Tuotenumero, Max([Nimike]) AS Tuotenimike, Sum([Määrä]) AS MääräYht, Sum([brutto e]) AS "
             "Summa FROM Myyntitilausrivit INNER JOIN Myyntitilausotsikot ON Myyntitilausrivit.Tunniste = "
             "Myyntitilausotsikot.Tunniste WHERE %81 Myyntitilausotsikot.[Tilaajan asno] = '%1' AND "
             "CDate(Myyntitilausrivit.[Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
             "Tuotenumero ORDER BY Tuotenumero")},
        {"Tuotteen myynti tilaajittain", kTuote, "Tuotenumero", kRivit,
         QStringLiteral(
             "SELECT Myyntitilausotsikot.[Tilaajan asno], Asiakkaat.Nimi, Sum(Myyntitilausrivit.Määrä) AS "
             "MääräYht, Sum(Myyntitilausrivit.[brutto e]) AS Summa FROM Myyntitilausrivit INNER JOIN "
             "(Myyntitilausotsikot INNER JOIN Asiakkaat ON Myyntitilausotsikot.[Tilaajan asno] = "
             "Asiakkaat.Numero) ON Myyntitilausotsikot.Tunniste = Myyntitilausrivit.Tunniste WHERE %81 "
             "Myyntitilausrivit.Tuotenumero = '%1' AND CDate(Myyntitilausrivit.[Tilauspäivä]) BETWEEN "
             "DateValue('%2') AND DateValue('%3') GROUP BY Myyntitilausotsikot.[Tilaajan asno], "
             "Asiakkaat.Nimi ORDER BY Asiakkaat.Nimi")},
        {"Myynti tilaajittain",
         {},
         nullptr,
         kRivit,
         QStringLiteral(
             "SELECT Myyntitilausotsikot.[Tilaajan asno], Asiakkaat.Nimi, Sum(Myyntitilausrivit.Määrä) AS "
             "MääräYht, Sum(Myyntitilausrivit.[brutto e]) AS Summa FROM Myyntitilausrivit INNER JOIN "
             "(Myyntitilausotsikot INNER JOIN Asiakkaat ON Myyntitilausotsikot.[Tilaajan asno] = "
             "Asiakkaat.Numero) ON Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste WHERE %81 "
             "CDate(Myyntitilausrivit.[Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
             "Myyntitilausotsikot.[Tilaajan asno], Asiakkaat.Nimi ORDER BY Asiakkaat.Nimi")},
        {"Myyjän myynti tilaajittain",
         kMyyjamme,
         "Myyjämme tunnus",
         {},
         QStringLiteral("SELECT [Tilaajan asno], Max(Asiakkaat.Nimi) AS Asiakas, Sum([Loppusumma]) AS Summa "
                        "FROM Myyntitilausotsikot INNER JOIN Asiakkaat ON Myyntitilausotsikot.[Tilaajan "
                        "asno] = Asiakkaat.Numero WHERE %81 Myyntitilausotsikot.Myyjämme = '%1' AND "
                        "CDate(Myyntitilausotsikot.Tilauspäivä) BETWEEN DateValue('%2') AND DateValue('%3') "
                        "GROUP BY [Tilaajan asno] ORDER BY Max(Asiakkaat.Nimi)")},
        {"Tilaajan tilaukset myyjittäin",
         kAsiakas,
         "Tilaajan asno",
         {},
         QStringLiteral(
             "SELECT Myyntitilausotsikot.Myyjämme, Sum([Loppusumma]) AS Summa FROM Myyntitilausotsikot INNER "
             "JOIN Asiakkaat ON Myyntitilausotsikot.[Tilaajan asno] = Asiakkaat.Numero WHERE %81 Numero = "
             "'%1' AND CDate(Myyntitilausotsikot.Tilauspäivä) BETWEEN DateValue('%2') AND DateValue('%3') "
             "GROUP BY Myyntitilausotsikot.Myyjämme ORDER BY Sum([Loppusumma]) DESC")},
    };
    return t;
}

// ---- Margin -----------------------------------------------------------------------------
// Every margin query is one shape: the leading columns, the three margin columns, the
// tables, the fixed row conditions with the Null guards where marked, the key condition,
// the period on the row's order date, the grouping and the order.

const QString kR_A = QStringLiteral(
    "Myyntitilausrivit INNER JOIN Asiakkaat ON Myyntitilausrivit.Asiakasnumero = Asiakkaat.Numero");
// For margins that need a header column, such as Myyjämme, but no customer name. Tunniste ties a
// row to its header, and the inner join leaves out a row that has no header.
const QString kR_H = QStringLiteral("Myyntitilausrivit INNER JOIN Myyntitilausotsikot ON "
                                    "Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste");
// Adds the customer name through the row's own Asiakasnumero, so the name is that of the order's
// customer. Rows and headers both have an Asiakasnumero column here, so a query on these tables
// has to qualify it.
const QString kH_RA = QStringLiteral("Myyntitilausotsikot INNER JOIN (Myyntitilausrivit INNER JOIN Asiakkaat "
                                     "ON Myyntitilausrivit.Asiakasnumero = Asiakkaat.Numero) ON "
                                     "Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste");
// Here the name is found through the header's Toimitusasno instead, so it is the delivery
// address's customer. The column name inside the join also matters to the orderer family:
// katetieto replaces it there too, and the name then follows the orderer.
const QString kR_HA = QStringLiteral("Myyntitilausrivit INNER JOIN (Myyntitilausotsikot INNER JOIN Asiakkaat "
                                     "ON Myyntitilausotsikot.Toimitusasno = Asiakkaat.Numero) ON "
                                     "Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste");
// Enough when both the key and the product name stand on the order row itself; with a single
// table, unqualified column names are unambiguous.
const QString kPelkatRivit = QStringLiteral("Myyntitilausrivit");

// Bit values that are joined with | and tested with &, so a further flag has to be 8. Q chooses
// the table-qualified form of the margin columns, N adds the Null guards and Tilauksittain sorts
// by order number. Q | N | Tilauksittain makes 7, and Ei sets nothing.
enum Merkit { Ei = 0, Q = 1, N = 2, Tilauksittain = 4 };

// The parts from which katekysely puts one margin query together. The tables below fill the fields
// by position, so a field added in the middle would shift the values of every row.
struct Kate {
    const char* otsikko;
    QString kortisto;
    const char* kysymys1;
    // Holds the leading columns without a closing comma, because katekysely adds the comma before
    // the margin columns.
    QString alku;
    QString taulut;
    // Empty when the statistic covers everyone; otherwise a condition holding '%1', in which case
    // kysymys1 has to be given so that there is an answer to put in.
    QString avain;
    // Has to name the leading columns that stand outside an aggregate such as Max, since a grouped
    // query accepts no other plain columns.
    QString ryhmitys;
    int merkit;
    const char* otsikkoTilaaja; // the twin's title (orderer family)
};

// Joins the parts in the order SQL needs them. The pieces carry their own spaces at the seams, so
// a piece that is changed must keep its leading or closing space. The finished text has '%2' and
// '%3', and '%1' if there is a key condition. It has no %81, because the state is fixed to shipped
// orders.
QString katekysely(const Kate& k) {
    const bool q = k.merkit & Q;
    QString s = QStringLiteral("SELECT ") + k.alku + QStringLiteral(", ");
    // Margin is quantity times sales price less average cost. The percentage is cut, not rounded,
    // to two decimals: margin 1 on sales of 3 gives 10000 / 3 = 3333.33, Int makes it 3333, and
    // dividing by 100 gives 33.33. It refers to the two sums by their aliases, which differ
    // between the branches, so an alias and its use in Int have to change together.
    if (q)
        s += QStringLiteral(
            "Sum(Myyntitilausrivit.[Määrä] * (Myyntitilausrivit.[todellinen netto-a-hinta] - "
            "Myyntitilausrivit.[Keskihinta varastosta otettaessa])) AS KateYhtEuroa, "
            "Sum(Myyntitilausrivit.[Määrä] * Myyntitilausrivit.[todellinen netto-a-hinta]) AS "
            "MyyntihintaEuroa , Int(100 * 100 * KateYhtEuroa/MyyntihintaEuroa) / 100 AS Kateprosentti ");
    else
        s +=
            QStringLiteral("Sum([Määrä] * ([todellinen netto-a-hinta] - [Keskihinta varastosta otettaessa])) "
                           "AS KateEuroa, Sum([Määrä] * [todellinen netto-a-hinta]) AS MyyntihintaEuroa, "
                           "Int(100 * 100 * KateEuroa / MyyntihintaEuroa) / 100 AS Kateprosentti ");
    // Margin is counted for shipped sales only. Rows with zero quantity or zero price are left out
    // because they add nothing to the sales sum, and a group made up of nothing else would make
    // the percentage divide by zero.
    s += QStringLiteral("FROM ") + k.taulut +
         QStringLiteral(
             " WHERE Myyntitilausrivit.Tila = 'lähetetty myyntitilaus' AND Myyntitilausrivit.[Määrä] <> 0 "
             "AND Myyntitilausrivit.[todellinen netto-a-hinta] <> 0 ");
    // Sum passes over a Null product. A row of 2 pieces at 10 without an average cost would
    // therefore add 20 to the sales and nothing to the margin, and pull the percentage down. The
    // guards take such a row out of both sums.
    if (k.merkit & N)
        s += QStringLiteral(
            "AND (NOT ISNULL(Myyntitilausrivit.Määrä)) AND (NOT ISNULL(Myyntitilausrivit.[todellinen "
            "netto-a-hinta])) AND (NOT ISNULL(Myyntitilausrivit.[Keskihinta varastosta otettaessa])) ");
    // Without a key the word AND is left out too; otherwise the text would have two ANDs in a row
    // and would not parse.
    if (!k.avain.isEmpty()) s += QStringLiteral("AND ") + k.avain + QStringLiteral(" ");
    // The period is tested on the row's order date, not on a shipping date, although the rows are
    // shipped ones. BETWEEN includes both end days. The column is qualified because the headers
    // also have a Tilauspäivä.
    s += QStringLiteral("AND (CDate(Myyntitilausrivit.Tilauspäivä) BETWEEN DateValue('%2') AND "
                        "DateValue('%3')) GROUP BY ") +
         k.ryhmitys;
    // Tested before q because the per-order list carries both flags and has to sort by order
    // number, newest number first. The other lists put the largest margin first. They repeat the
    // whole Sum expression, so a change to the margin formula has to be made here as well as in
    // the columns above.
    if (k.merkit & Tilauksittain)
        s += QStringLiteral(" ORDER BY Myyntitilausrivit.Tilausnumero DESC");
    else if (q)
        s += QStringLiteral(" ORDER BY Sum(Myyntitilausrivit.[Määrä] * (Myyntitilausrivit.[todellinen "
                            "netto-a-hinta] - Myyntitilausrivit.[Keskihinta varastosta otettaessa])) DESC");
    else
        s += QStringLiteral(" ORDER BY Sum([Määrä] * ([todellinen netto-a-hinta] - [Keskihinta varastosta "
                            "otettaessa])) DESC");
    return s;
}

// Grouping is by number alone, and Max picks one name for each customer, so the name need not be
// in GROUP BY. The number is qualified because it also goes with tables where the header has an
// Asiakasnumero of its own.
const QString kAsiakasAlku =
    QStringLiteral("Myyntitilausrivit.Asiakasnumero, Max(Asiakkaat.Nimi) AS Asiakas");
// Max(Nimike) keeps a product on one line even if its order rows carry different names: rows named
// "Ruuvi" and "Ruuvi M5" under one number give a single line "Ruuvi M5". The names are
// unqualified, so use this only with tables where Tuotenumero and Nimike occur once.
const QString kTuoteAlku = QStringLiteral("Tuotenumero, Max(Nimike) AS Tuote");
// The four columns are plain, with no aggregate and no alias, so the same text also serves as the
// GROUP BY list. An AS or a Max added here would break that second use.
const QString kTilausAlku = QStringLiteral("Myyntitilausrivit.Tunniste, Myyntitilausrivit.Tilausnumero, "
                                           "Myyntitilausrivit.Asiakasnumero, Asiakkaat.Nimi");

const QVector<Kate>& kate() {
    // The row's position is the statistic's index in the menu and in its answer file name. The
    // last field is null in each row, as this table is used without an orderer twin. Where a query
    // joins rows with headers and filters by customer or seller, check that the key column is
    // qualified whenever both tables have it.
    static const QVector<Kate> t = {
        {"Kate asiakkaittain",
         {},
         nullptr,
         kAsiakasAlku,
         kR_A,
         {},
         QStringLiteral("Myyntitilausrivit.Asiakasnumero"),
         Q | N,
         nullptr},
        {"Kate tuotteittain",
         {},
         nullptr,
         kTuoteAlku,
         kPelkatRivit,
         {},
         QStringLiteral("Tuotenumero"),
         Ei,
         nullptr},
        {"Asiakkaan kate tuotteittain", kAsiakas, "Asiakasnumero", kTuoteAlku, kPelkatRivit,
         QStringLiteral("Asiakasnumero = '%1'"), QStringLiteral("Tuotenumero"), Ei, nullptr},
        {"Tuotteen kate asiakkaittain", kTuote, "Tuotenumero", kAsiakasAlku, kR_A,
         QStringLiteral("Tuotenumero = '%1'"), QStringLiteral("Myyntitilausrivit.Asiakasnumero"), Ei,
         nullptr},
        {"Kate myyjittäin",
         {},
         nullptr,
         QStringLiteral("Myyjämme"),
         kR_H,
         {},
         QStringLiteral("Myyjämme"),
         Ei,
         nullptr},
        {"Myyjän kate tuotteittain", kMyyjamme, "Myyjämme tunnus", kTuoteAlku, kR_H,
         QStringLiteral("Myyjämme = '%1'"), QStringLiteral("Tuotenumero"), Ei, nullptr},
        {"Myyjän kate asiakkaittain", kMyyjamme, "Myyjämme tunnus", kAsiakasAlku, kH_RA,
         QStringLiteral("Myyntitilausotsikot.Myyjämme = '%1'"),
         QStringLiteral("Myyntitilausrivit.Asiakasnumero"), Ei, nullptr},
        {"Asiakkaan kate myyjittäin", kAsiakas, "Asiakasnumero",
         QStringLiteral("Myyntitilausotsikot.Myyjämme"), kH_RA,
         QStringLiteral("Myyntitilausrivit.Asiakasnumero = '%1'"),
         QStringLiteral("Myyntitilausotsikot.Myyjämme"), Ei, nullptr},
        {"Kate tilauksittain",
         {},
         nullptr,
         kTilausAlku,
         kR_A,
         {},
         kTilausAlku,
         Q | N | Tilauksittain,
         nullptr},
        {"Myyjän kate tilauksittain", kMyyjamme, "Myyjämme tunnus", kTilausAlku, kH_RA,
         QStringLiteral("Myyntitilausotsikot.Myyjämme = '%1'"), kTilausAlku, N | Tilauksittain, nullptr},
    };
    return t;
}

const QVector<Kate>& kateToimOs() {
    // One table serves two families. The orderer family is made by replacing Toimitusasno in the
    // finished query, so "Myyntitilausotsikot.Toimitusasno" becomes "Myyntitilausotsikot.[Tilaajan
    // asno]" in the columns, the join, the key and the grouping alike. Write the column exactly so
    // in any new row, and give the row its twin title, since titles are not replaced.
    static const QString alku =
        QStringLiteral("Myyntitilausotsikot.Toimitusasno, Max(Asiakkaat.Nimi) AS Asiakas");
    static const QString ryhma = QStringLiteral("Myyntitilausotsikot.Toimitusasno");
    // Register and question label are shared by both families. The tables without a customer name,
    // kR_H, are enough for the product list; the others go through kR_HA, whose join carries the
    // column that the twin replaces.
    static const QVector<Kate> t = {
        {"Kate toimitusosoitteittain", {}, nullptr, alku, kR_HA, {}, ryhma, Q | N, "Kate tilaajittain"},
        {"Toimitusosoitteen kate tuotteittain", kAsiakas, "Asiakasnumero", kTuoteAlku, kR_H,
         QStringLiteral("Toimitusasno = '%1'"), QStringLiteral("Tuotenumero"), Ei,
         "Tilaajan kate tuotteittain"},
        {"Tuotteen kate toimitusosoitteittain", kTuote, "Tuotenumero", alku, kR_HA,
         QStringLiteral("Tuotenumero = '%1'"), ryhma, Ei, "Tuotteen kate tilaajittain"},
        {"Myyjän kate toimitusosoitteittain", kMyyjamme, "Myyjämme tunnus", alku, kR_HA,
         QStringLiteral("Myyntitilausotsikot.Myyjämme = '%1'"), ryhma, Ei, "Myyjän kate tilaajittain"},
        {"Toimitusosoitteen kate myyjittäin", kAsiakas, "Asiakasnumero",
         QStringLiteral("Myyntitilausotsikot.Myyjämme"), kR_HA,
         QStringLiteral("Myyntitilausotsikot.Toimitusasno = '%1'"),
         QStringLiteral("Myyntitilausotsikot.Myyjämme"), Ei, "Tilaajan kate myyjittäin"},
    };
    return t;
}

TilastoTieto katetieto(int koodi, const char* rutiini, const char* prefix, const QVector<Kate>& taulu,
                       short indeksi, bool tilaaja) {
    // Margin counterpart of perheesta: the row holds parts, so the query is put together on each
    // call and then passed to rakenna as an ordinary definition. The kind word and the state
    // prefix stay empty, because the query has no place for a state filter.
    return suojaa(koodi, rutiini, [&](TilastoTieto& t) {
        t.Vastaustiedosto = Globaalit::gFirmanPolku + QString::fromUtf8(prefix) + QString::number(indeksi) +
                            QStringLiteral(".oma");
        // An index outside the table leaves the record with just its file name. The query stays
        // empty, and AjaSQL ends on that.
        if (indeksi < 0 || indeksi >= taulu.size()) return;
        const Kate& k = taulu[indeksi];
        // Made as a separate copy, so the replacement for the orderer family changes this text and
        // not the shared table.
        QString kysely = katekysely(k);
        // The orderer twin: the delivery-address customer's column becomes the orderer's.
        if (tilaaja) kysely.replace(QStringLiteral("Toimitusasno"), QStringLiteral("[Tilaajan asno]"));
        // rakenna copies the texts into the record, so the temporary definition may end with this
        // statement. With an empty kind word and a non-empty query, the two period questions are
        // still added.
        t = rakenna(prefix, indeksi, QString(),
                    {tilaaja ? k.otsikkoTilaaja : k.otsikko, k.kortisto, k.kysymys1, QString(), kysely});
    });
}

// ---- Dispatch, purchases, receiving, stock ----------------------------------------------

const QVector<Maaritys>& lahetys() {
    // What is still to be delivered: the state is fixed to open sales orders, so there is no %81.
    // The period is tested on the confirmed delivery estimate, not the order date. Joining '' to
    // that field turns a Null into empty text, and ISDATE then lets only real dates through; CDate
    // cannot convert an empty or free-text estimate. Use both parts together in a new query.
    static const QVector<Maaritys> t = {
        {"Toimitettavat tilausotsikot jaksolla",
         {},
         nullptr,
         {},
         QStringLiteral("SELECT * FROM Myyntitilausotsikot WHERE Tila = 'myyntitilaus' AND ISDATE('' & "
                        "[Vahvistettu toimituspäiväarvio]) AND CDate([Vahvistettu toimituspäiväarvio]) "
                        "BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Toimitettavat tuoterivit jaksolla",
         {},
         nullptr,
         {},
         QStringLiteral(
             "SELECT Myyntitilausrivit.[Vahvistettu toimituspäiväarvio], Myyntitilausrivit.Tuotenumero, "
             "Myyntitilausrivit.Nimike, Myyntitilausrivit.[Määrä], Myyntitilausrivit.Asiakasnumero, "
             "Myyntitilausotsikot.[Laskutusnimi], Myyntitilausotsikot.[Viitteenne], "
             "Myyntitilausrivit.Yksilöintitieto AS [Kone/Yksilöintitieto] FROM Myyntitilausrivit INNER JOIN "
             "Myyntitilausotsikot ON Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste WHERE "
             "Myyntitilausrivit.Tila = 'myyntitilaus' AND ISDATE('' & Myyntitilausrivit.[Vahvistettu "
             "toimituspäiväarvio]) AND CDate(Myyntitilausrivit.[Vahvistettu toimituspäiväarvio]) BETWEEN "
             "DateValue('%2') AND DateValue('%3') ORDER BY CDate(Myyntitilausrivit.[Vahvistettu "
             "toimituspäiväarvio]), Myyntitilausrivit.Nimike")},
        {"Toimitettava jaksolla tuotteittain",
         {},
         nullptr,
         {},
         QStringLiteral(
             "SELECT Tuotenumero, Max([Nimike]) AS Tuote, Sum([Määrä]) AS MääräYht FROM Myyntitilausrivit "
             "WHERE Tila = 'myyntitilaus' AND ISDATE('' & Myyntitilausrivit.[Vahvistettu "
             "toimituspäiväarvio]) AND CDate(Myyntitilausrivit.[Vahvistettu toimituspäiväarvio]) BETWEEN "
             "DateValue('%2') AND DateValue('%3') GROUP BY Tuotenumero ORDER BY Tuotenumero")},
        {"Tuotteen toimitukset päivittäin",
         kTuote,
         "Tuotenumero",
         {},
         QStringLiteral(
             "SELECT [Vahvistettu toimituspäiväarvio], Sum([Määrä]) AS MääräYht FROM Myyntitilausrivit WHERE "
             "Tila = 'myyntitilaus' AND Tuotenumero = '%1' AND ISDATE('' & [Vahvistettu toimituspäiväarvio]) "
             "AND CDate([Vahvistettu toimituspäiväarvio]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP "
             "BY [Vahvistettu toimituspäiväarvio] ORDER BY CDate([Vahvistettu toimituspäiväarvio])")},
        {"Toimitukset asiakkaalle päivittäin",
         kAsiakas,
         "Asiakasnumero",
         {},
         QStringLiteral("SELECT [Vahvistettu toimituspäiväarvio], Sum([Loppusumma]) AS Summa FROM "
                        "Myyntitilausotsikot WHERE Tila = 'myyntitilaus' AND Asiakasnumero = '%1' AND "
                        "ISDATE('' & [Vahvistettu toimituspäiväarvio]) AND CDate([Vahvistettu "
                        "toimituspäiväarvio]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
                        "[Vahvistettu toimituspäiväarvio] ORDER BY CDate([Vahvistettu toimituspäiväarvio])")},
    };
    return t;
}

const QVector<Maaritys>& vastaanotto() {
    // The receiving side of the dispatch statistics: the same date handling on the purchase
    // tables, with the state fixed to open purchase orders. The supplier's name is taken from the
    // order header, so the supplier table, whose name is a setting, is not needed and this table
    // can be kept after the first call.
    static const QVector<Maaritys> t = {
        {"Saapuvat tilausotsikot jaksolla",
         {},
         nullptr,
         {},
         QStringLiteral("SELECT * FROM Ostotilausotsikot WHERE Tila = 'ostotilaus' AND ISDATE('' & "
                        "[Vahvistettu toimituspäiväarvio]) AND CDate([Vahvistettu toimituspäiväarvio]) "
                        "BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Saapuvat tuoterivit jaksolla",
         {},
         nullptr,
         {},
         QStringLiteral(
             "SELECT Ostotilausrivit.[Vahvistettu toimituspäiväarvio], Ostotilausrivit.Tuotenumero, "
             "Ostotilausrivit.[Määrä], Ostotilausrivit.Toimittajanumero, Ostotilausotsikot.[Toimittajan "
             "nimi] FROM Ostotilausrivit INNER JOIN Ostotilausotsikot ON Ostotilausrivit.Tunniste = "
             "Ostotilausotsikot.Tunniste WHERE Ostotilausrivit.Tila = 'ostotilaus' AND ISDATE('' & "
             "Ostotilausrivit.[Vahvistettu toimituspäiväarvio]) AND CDate(Ostotilausrivit.[Vahvistettu "
             "toimituspäiväarvio]) BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Saapuvat jaksolla tuotteittain",
         {},
         nullptr,
         {},
         QStringLiteral(
             "SELECT Tuotenumero, Max([Nimike]) AS Tuote, Sum([Määrä]) AS MääräYht FROM Ostotilausrivit "
             "WHERE Tila = 'ostotilaus' AND ISDATE('' & Ostotilausrivit.[Vahvistettu toimituspäiväarvio]) "
             "AND CDate(Ostotilausrivit.[Vahvistettu toimituspäiväarvio]) BETWEEN DateValue('%2') AND "
             "DateValue('%3') GROUP BY Tuotenumero ORDER BY Tuotenumero")},
        {"Tuotteen saapumiset päivittäin",
         kTuote,
         "Tuotenumero",
         {},
         QStringLiteral(
             "SELECT [Vahvistettu toimituspäiväarvio], Sum([Määrä]) AS MääräYht FROM Ostotilausrivit WHERE "
             "Tila = 'ostotilaus' AND Tuotenumero = '%1' AND ISDATE('' & [Vahvistettu toimituspäiväarvio]) "
             "AND CDate([Vahvistettu toimituspäiväarvio]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP "
             "BY [Vahvistettu toimituspäiväarvio] ORDER BY CDate([Vahvistettu toimituspäiväarvio])")},
        {"Toimittajalta saapuvat päivittäin",
         kToimittaja,
         "Toimittajanumero",
         {},
         QStringLiteral("SELECT [Vahvistettu toimituspäiväarvio], Sum([Loppusumma]) AS Summa FROM "
                        "Ostotilausotsikot WHERE Tila = 'ostotilaus' AND Toimittajanumero = '%1' AND "
                        "ISDATE('' & [Vahvistettu toimituspäiväarvio]) AND CDate([Vahvistettu "
                        "toimituspäiväarvio]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
                        "[Vahvistettu toimituspäiväarvio] ORDER BY CDate([Vahvistettu toimituspäiväarvio])")},
    };
    return t;
}

// The purchase statistics name the supplier table by its shared setting, so they are built
// when asked for.
QVector<Maaritys> osto() {
    // The brackets allow a table name with spaces or special letters. With the setting
    // "Toimittajat", "{T}.Nimi" becomes "[Toimittajat].Nimi". The setting is read on each call; a
    // static table would hold on to the name that was in force at the first one.
    const QString m = QStringLiteral("[") + Aloitus::gToimittajaTaulu + QStringLiteral("]");
    // Returned by value because the list is made afresh each time. Only the two queries that show
    // the supplier's name use {T}. That marker is not written as a % token, so it cannot be mixed
    // up with the question and filter tokens that must stay in the text.
    return {
        {"Tilaukset toimittajalta",
         kToimittaja,
         "Toimittajanumero",
         {},
         QStringLiteral("SELECT * FROM Ostotilausotsikot WHERE %81 Toimittajanumero = '%1' AND "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Toimittajan tilausrivit",
         kToimittaja,
         "Toimittajanumero",
         {},
         QStringLiteral("SELECT * FROM Ostotilausrivit WHERE %81 Toimittajanumero = '%1' AND "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Toimittajan tilaukset tuotteittain",
         kToimittaja,
         "Toimittajanumero",
         {},
         QStringLiteral("SELECT Tuotenumero, Max([Nimike]) AS Tuotenimike, Sum([Määrä]) AS MääräYht, "
                        "Sum([brutto valuutassa]) AS Summa FROM Ostotilausrivit WHERE %81 Toimittajanumero = "
                        "'%1' AND CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
                        "Tuotenumero ORDER BY Tuotenumero")},
        {"Tuotteen ostotilausrivit",
         kTuote,
         "Tuotenumero",
         {},
         QStringLiteral("SELECT * FROM Ostotilausrivit WHERE %81 Tuotenumero = '%1' AND CDate([Tilauspäivä]) "
                        "BETWEEN DateValue('%2') AND DateValue('%3')")},
        {"Tuotteen ostot toimittajittain",
         kTuote,
         "Tuotenumero",
         {},
         QStringLiteral(
             "SELECT Ostotilausrivit.Toimittajanumero, {T}.Nimi, Sum(Ostotilausrivit.Määrä) AS MääräYht, "
             "Sum(Ostotilausrivit.[brutto valuutassa]) AS Summa FROM Ostotilausrivit INNER JOIN {T} ON "
             "Ostotilausrivit.Toimittajanumero = {T}.Numero WHERE %81 Tuotenumero = '%1' AND "
             "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
             "Ostotilausrivit.Toimittajanumero, {T}.Nimi ORDER BY {T}.Nimi")
             .replace(QStringLiteral("{T}"), m)},
        {"Ostot toimittajittain",
         {},
         nullptr,
         {},
         QStringLiteral("SELECT Ostotilausrivit.Toimittajanumero, {T}.Nimi, Sum(Ostotilausrivit.Määrä) AS "
                        "MääräYht, Sum(Ostotilausrivit.[brutto valuutassa]) AS Summa FROM Ostotilausrivit "
                        "INNER JOIN {T} ON Ostotilausrivit.Toimittajanumero = {T}.Numero WHERE %81 "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
                        "Ostotilausrivit.Toimittajanumero, {T}.Nimi ORDER BY {T}.Nimi")
             .replace(QStringLiteral("{T}"), m)},
        {"Ostot tuotteittain",
         {},
         nullptr,
         {},
         QStringLiteral("SELECT Ostotilausrivit.Tuotenumero, Tuotteet.Nimike, Sum(Ostotilausrivit.Määrä) AS "
                        "MääräYht, Sum(Ostotilausrivit.[brutto valuutassa]) AS Summa FROM Ostotilausrivit "
                        "INNER JOIN Tuotteet ON Ostotilausrivit.Tuotenumero = Tuotteet.Tuotenumero WHERE %81 "
                        "CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY "
                        "Ostotilausrivit.Tuotenumero, Tuotteet.Nimike ORDER BY Ostotilausrivit.Tuotenumero")},
        {"Jakson ostotilaukset päivittäin",
         {},
         nullptr,
         {},
         QStringLiteral("SELECT Tilauspäivä, Sum([Lopullinen kokonaishinta e]) AS Summa FROM "
                        "Ostotilausotsikot WHERE %81 CDate(Tilauspäivä) BETWEEN DateValue('%2') AND "
                        "DateValue('%3') GROUP BY Tilauspäivä ORDER BY CDate(Tilauspäivä)")},
    };
}

} // namespace

// Laji is the shorter word "myynti" for the delivery-address and orderer families as well, not the
// family word by which tilastoTieto finds the routine. Row 7 loses it because its query asks for
// shipped orders itself and has no %81 to fill.
TilastoTieto TilastoTietoMyynti(short i) {
    TilastoTieto t = perheesta(8364, "TilastoTietoMyynti", "tilmy", QStringLiteral("myynti"), myynti(), i);
    if (i == 7) t.Laji.clear(); // the state is fixed in the query
    return t;
}
// Shares its error code with the other sales routines, so the routine name in the report is what
// tells them apart. The prefix gives the family its own file names.
TilastoTieto TilastoTietoMyyntiToimOs(short i) {
    return perheesta(8364, "TilastoTietoMyyntiToimOs", "tilto", QStringLiteral("myynti"), myyntiToimOs(), i);
}
TilastoTieto TilastoTietoMyyntiTilaaja(short i) {
    return perheesta(8364, "TilastoTietoMyyntiTilaaja", "tilti", QStringLiteral("myynti"), myyntiTilaaja(),
                     i);
}
// The margin routines pass no kind word, so Laji stays empty for them, unlike the sales and
// purchase families.
TilastoTieto TilastoTietoKate(short i) {
    return katetieto(8365, "TilastoTietoKate", "tilka", kate(), i, false);
}
TilastoTieto TilastoTietoKateToimOs(short i) {
    return katetieto(8365, "TilastoTietoKateToimOs", "tilko", kateToimOs(), i, false);
}
// Reads the same table as the delivery-address routine, with the flag that swaps the customer
// column and the title. Its own prefix keeps the two apart: index 2 is "tilko2.oma" there and
// "tilki2.oma" here.
TilastoTieto TilastoTietoKateTilaaja(short i) {
    return katetieto(8365, "TilastoTietoKateTilaaja", "tilki", kateToimOs(), i, true);
}
// The kind word is empty because these queries fix the state themselves; the same holds for
// receiving and stock.
TilastoTieto TilastoTietoLahetys(short i) {
    return perheesta(8366, "TilastoTietoLahetys", "tillah", QString(), lahetys(), i);
}
TilastoTieto TilastoTietoVastaanotto(short i) {
    return perheesta(8367, "TilastoTietoVastaanotto", "tilvas", QString(), vastaanotto(), i);
}
// The table is built anew for this call, all eight rows, even though one is used; that keeps the
// supplier table's name up to date.
TilastoTieto TilastoTietoOsto(short i) {
    return perheesta(8369, "TilastoTietoOsto", "tilos", QStringLiteral("osto"), osto(), i);
}
TilastoTieto TilastoTietoVarasto(short i) {
    // The single stock statistic, index 0. It asks nothing: there is no key, and rakenna leaves
    // out the dates because of this exact title. The value is cut to two decimals, so 3 pieces at
    // 1.115 give 334.5, then 334, then 3.34.
    static const QVector<Maaritys> t = {
        {"Inventaariotuloste",
         {},
         nullptr,
         {},
         QStringLiteral("SELECT Tuotenumero, Nimike, [Varastossa kpl] AS Määrä, Int(100 * [Varastossa kpl] * "
                        "[Keskihinta varastossa]) / 100 AS Arvo FROM Tuotteet")},
    };
    return perheesta(8368, "TilastoTietoVarasto", "tilvar", QString(), t, i);
}

const QVector<Perhe>& perheet() {
    // The counts are written by hand and must equal the lengths of the tables above: too small
    // hides the last statistics from whoever walks this list, too large yields empty definitions.
    // The words must match those in tilastoTieto letter for letter. The stock family is listed
    // here although the order windows' statistics menus do not fill it.
    static const QVector<Perhe> p = {
        {QStringLiteral("myynti"), 15},        {QStringLiteral("myynti toim.os."), 7},
        {QStringLiteral("myynti tilaaja"), 7}, {QStringLiteral("kate"), 10},
        {QStringLiteral("kate toim.os."), 5},  {QStringLiteral("kate tilaaja"), 5},
        {QStringLiteral("lähetys"), 5},        {QStringLiteral("osto"), 8},
        {QStringLiteral("vastaanotto"), 5},    {QStringLiteral("varasto"), 1},
    };
    return p;
}

TilastoTieto tilastoTieto(const QString& laji, short i) {
    using F = TilastoTieto (*)(short);
    // Pairs each family word with its routine. The comparison is exact, including case, periods
    // and the letter ä, so "myynti toim.os" without its last period finds nothing. A new family
    // needs a line here, one in perheet() and, if it is to be in the menus, a tayta call.
    static const QList<QPair<QString, F>> routines = {
        {QStringLiteral("myynti"), TilastoTietoMyynti},
        {QStringLiteral("myynti toim.os."), TilastoTietoMyyntiToimOs},
        {QStringLiteral("myynti tilaaja"), TilastoTietoMyyntiTilaaja},
        {QStringLiteral("kate"), TilastoTietoKate},
        {QStringLiteral("kate toim.os."), TilastoTietoKateToimOs},
        {QStringLiteral("kate tilaaja"), TilastoTietoKateTilaaja},
        {QStringLiteral("lähetys"), TilastoTietoLahetys},
        {QStringLiteral("osto"), TilastoTietoOsto},
        {QStringLiteral("vastaanotto"), TilastoTietoVastaanotto},
        {QStringLiteral("varasto"), TilastoTietoVarasto},
    };
    for (const auto& r : routines)
        if (r.first == laji) return r.second(i);
    // An unknown word is not reported as an error. The empty record has no query, so AjaSQL
    // returns quietly.
    return {};
}

// Builds a piece of a WHERE clause that closes with its own AND. With the prefix
// "Myyntitilausrivit." and the single state "myyntitilaus" it gives "(Myyntitilausrivit.Tila =
// 'myyntitilaus') AND", and the query's own condition follows.
QString fe_TilaSuodatin(const QStringList& tilat, bool kateismyynti, bool laskutusmyynti, bool myynti,
                        const QString& etuliite) {
    QString f;
    // With no states ticked the whole part is left out, since "() AND" would not be valid SQL. The
    // statistic then covers every state.
    if (!tilat.isEmpty()) {
        QStringList termit;
        // Each state goes through the database layer's quoting and gets the prefix anew. The
        // brackets around the joined terms are needed because AND binds tighter than OR; without
        // them the key and the period would limit only the last state.
        for (const QString& tila : tilat)
            termit << etuliite + QStringLiteral("Tila = ") + db::sql::quote(tila);
        f = QStringLiteral("(") + termit.join(QStringLiteral(" OR ")) + QStringLiteral(") AND");
    }
    // Cash and invoice sales are told apart only when exactly one of them is ticked; both or
    // neither means no limit. Joining '' to the column makes a Null count as invoice sales: empty
    // text differs from 'käteismyynti', whereas a bare Null comparison would drop the row. The
    // leading space parts this from the AND before it.
    if (myynti && kateismyynti != laskutusmyynti)
        f += QStringLiteral(" '' & ") + etuliite +
             (kateismyynti ? QStringLiteral("Käteismyynti = 'käteismyynti' AND")
                           : QStringLiteral("Käteismyynti <> 'käteismyynti' AND"));
    // May be empty, when no state is ticked and the cash choice sets no limit; WHERE is then
    // followed directly by the query's own condition.
    return f;
}

} // namespace SQLtilastot
