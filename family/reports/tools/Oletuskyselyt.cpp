// The purchase ledger's default queries of the SQL report tool and the basic-settings reader.
#include "family/reports/tools/AloitusOstoreskontra.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/TextFile.h"
#include "reports/SQLkysely.h"

namespace Aloitus {

namespace {

// One question of a slot and its ready-made answer. The label is a bare pointer, so it must point
// at text that outlives the struct, as the string literals below do; the answer is a QString
// because some answers are built at run time.
struct Kysymys {
    const char* kysymys; // nullptr: the slot has no such question
    QString vastaus;
};

// One ready-made query. The place of a question in kymykset decides its placeholder: index 0 goes
// with %1 in the SQL text, index 1 with %2 and index 2 with %3, so questions can't be reordered
// without renumbering the query.
struct Oletuskysely {
    const char* otsikko;
    const char* listateksti;
    Kysymys kysymykset[3];
    const char* kysely;
};

// The slot file's twelve lines, in the order the form-state reader meets them.
QStringList slotinRivit(int slot, const Oletuskysely& k) {
    // Builds one question or answer line. The control name is plain ASCII, while the question text
    // holds letters such as ä and is therefore read as UTF-8.
    const auto kysymys = [](const char* nimi, const Kysymys& q, bool vastaus) {
        const QString avain = QString::fromLatin1(nimi) + QStringLiteral(" =");
        // An unused question still gives its line, ending at the equals sign, so a query with two
        // questions also fills all twelve lines.
        if (!q.kysymys) return avain;
        return avain + QLatin1Char(' ') + (vastaus ? q.vastaus : QString::fromUtf8(q.kysymys));
    };
    // The order is fixed by the reader, which is why index 2 comes before 1 and index 0 closes the
    // list. The query has to stay on one line: the adjacent literals it is made of join without
    // line breaks. For slot 1 the list line becomes "cboKysely =  1 - Ostot myyjiltä", with two
    // spaces after the equals sign.
    return {
        QStringLiteral("optTallenna = False"),
        QStringLiteral("optSijoita = False"),
        QStringLiteral("optSailyta = True"),
        QStringLiteral("txtOtsikko = ") + QString::fromUtf8(k.otsikko),
        kysymys("txtVastaus(2)", k.kysymykset[2], true),
        kysymys("txtVastaus(1)", k.kysymykset[1], true),
        kysymys("txtKysymys(2)", k.kysymykset[2], false),
        kysymys("txtKysymys(1)", k.kysymykset[1], false),
        QStringLiteral("txtKysely = ") + QString::fromUtf8(k.kysely),
        QStringLiteral("cboKysely =  ") + QString::number(slot) + QStringLiteral(" - ") +
            QString::fromUtf8(k.listateksti),
        kysymys("txtVastaus(0)", k.kysymykset[0], true),
        kysymys("txtKysymys(0)", k.kysymykset[0], false),
    };
}

} // namespace

QString gPT(const QString& avain) {
    return EuroBasYht2::suojattu(1084, QStringLiteral("Aloitus"), QStringLiteral("gPT"), [&] {
        // The file is looked up under the current gFirmanPolku and read at each call, so nothing
        // is kept here when the company changes.
        return EuroBasYht2::fe_IniLue(foundation::joinPath(gFirmanPolku, QStringLiteral("perus.oma")),
                                      QString(), avain)
            .trimmed();
    });
}

// There is no catch here: if slot 4 fails, slots 1 to 3 stay written, and a later call skips them
// and goes on from 4.
void LuoOletuskyselyt() {
    // Read once, so that both default dates fall in the same year. A run in 2024 proposes 1.1.2024
    // to 31.12.2024; a slot file already written keeps the year it was made in.
    const QString vuosi = QString::number(rt::Date().year());
    const QString alku = QStringLiteral("1.1.") + vuosi;
    const QString loppu = QStringLiteral("31.12.") + vuosi;
    const Kysymys alkupaiva{"Alkupäivä", alku};
    const Kysymys loppupaiva{"Loppupäivä", loppu};
    const Kysymys tili{"Kp-tili", QStringLiteral("4000")};
    const Kysymys ei{nullptr, {}};
    // The position sets the slot number, the first entry being slot 1. The seller query groups by
    // number alone and takes Max of the name, giving one row per seller even if the name is
    // spelled in several ways. Account and seller answers are quoted as text, whereas voucher
    // numbers go through Val and compare as numbers, so 1 to 20 leaves out 100.
    const Oletuskysely kyselyt[6] = {
        {"Ostot myyjiltä",
         "Ostot myyjiltä",
         {alkupaiva, loppupaiva, ei},
         "SELECT [Myyjän nro], Max([Myyjän nimi]) AS Nimi, Sum([Summa]) AS Ostot FROM Ostolaskut WHERE "
         "CDate([Laskun pvm]) BETWEEN DateValue('%1') AND DateValue('%2') GROUP BY [Myyjän nro] ORDER BY "
         "Max([Myyjän nimi])"},
        {"Ostot myyjältä kp-tileittäin",
         "Ostot myyjältä kp-tileittäin",
         {alkupaiva, loppupaiva, {"Myyjänumero", QStringLiteral("1001")}},
         "SELECT Tiliöintirivit.Debet AS [kp-tili], Sum(Tiliöintirivit.[Summa]) AS Ostot FROM Ostolaskut "
         "INNER JOIN "
         "Tiliöintirivit ON Ostolaskut.Laskuntunniste = Tiliöintirivit.Laskuntunniste WHERE "
         "Ostolaskut.[Myyjän nro] "
         "= '%3' AND CDate(Ostolaskut.[Laskun pvm]) BETWEEN DateValue('%1') AND DateValue('%2') GROUP BY "
         "Tiliöintirivit.[Debet]"},
        {"Kp-tilille kirjatut laskut",
         "Kp-tilille kirjatut laskut",
         {alkupaiva, loppupaiva, tili},
         "SELECT Ostolaskut.[Myyjän nimi] AS Myyjä, Ostolaskut.[Laskun pvm] AS Päivämäärä, "
         "Tiliöintirivit.Summa AS "
         "[Tilille kirjattu] FROM Ostolaskut INNER JOIN Tiliöintirivit ON Ostolaskut.Laskuntunniste = "
         "Tiliöintirivit.Laskuntunniste WHERE Tiliöintirivit.Debet = '%3' AND CDate(Ostolaskut.[Laskun pvm]) "
         "BETWEEN "
         "DateValue('%1') AND DateValue('%2') ORDER BY Ostolaskut.[Laskun pvm]¿"},
        {"Tilin ostot kustannuspaikoittain",
         "Tilin ostot kustannuspaikoittain",
         {alkupaiva, loppupaiva, tili},
         "SELECT Tiliöintirivit.[ostor kp] AS Kustannuspaikka, Sum(Tiliöintirivit.[Summa]) AS Yhteensä FROM "
         "Ostolaskut INNER JOIN Tiliöintirivit ON Ostolaskut.Laskuntunniste = Tiliöintirivit.Laskuntunniste "
         "WHERE "
         "Tiliöintirivit.Debet = '%3' AND CDate(Ostolaskut.[Laskun pvm]) BETWEEN DateValue('%1') AND "
         "DateValue('%2') GROUP BY Tiliöintirivit.[ostor kp]¿"},
        {"Ostolaskupäiväkirja yhdestä tilistä",
         "Ostolaskupäiväkirja yhdetä tilistä",
         {alkupaiva, loppupaiva, tili},
         "SELECT Ostolaskut.Tositenumero, Ostolaskut.[Laskun pvm], Tiliöintirivit.[kirjanp kp], "
         "Tiliöintirivit.Selite, Tiliöintirivit.Debet, Tiliöintirivit.Kredit, Tiliöintirivit.Summa FROM "
         "Ostolaskut "
         "INNER JOIN Tiliöintirivit ON Ostolaskut.Laskuntunniste = Tiliöintirivit.Laskuntunniste WHERE "
         "Tiliöintirivit.Debet = '%3' AND CDate(Ostolaskut.[Laskun pvm]) BETWEEN DateValue('%1') AND "
         "DateValue('%2')"},
        {"Ostolaskut tositenumeroväliltä",
         "Ostolaskut tositenumeroväliltä",
         {{"Tositenumerosta", QStringLiteral("1")}, {"Tositenumeroon", QStringLiteral("20")}, ei},
         "SELECT Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, [Laskun pvm], Summa, "
         "Eräpäivä FROM "
         "Ostolaskut WHERE Val([Tositenumero]) BETWEEN %1 AND %2 ORDER BY Val([Tositenumero])"},
    };
    for (int slot = 1; slot <= 6; ++slot) {
        const QString polku = SQLkysely::fe_SlotTiedosto(slot);
        // An existing file is left alone whatever it holds, so a query the user has saved in the
        // slot is not overwritten.
        if (EuroBasYht2::fe_OnkoTiedosto(polku)) continue;
        rt::writeLines(polku, slotinRivit(slot, kyselyt[slot - 1]));
    }
}

} // namespace Aloitus
