// Every predefined statistic through the real run: the question dialog answered as a user
// answers it, the query handed to the report window and run there, and the rows it shows.
#include "tests/reports/TilastoFixture.h"

namespace raportit {
namespace {

// The company of the fixture asked with party 100, product T1, supplier S1 or seller MM,
// the year 2005 and the dialog's initial state boxes; the rows as the report window shows
// them (the first six fields of a wide result).
struct Tapaus {
    // Keys such as "lähetys" hold letters outside ASCII, so the test reads this as UTF-8 before
    // comparing it with the family's own key.
    const char* laji;
    short indeksi;
    // Compared as a whole list, so the order of the rows counts too. An empty list means that the
    // report window opened and showed no rows.
    QStringList rivit;
};

// The figures follow from the fixture's rows. In "kate" 4, seller KK sold 10 of T1 at 5 with a
// stock price of 3: sales 50, margin 20. The T2 row adds sales of 40 but no margin, so 20 of 90
// gives 22,22 per cent. In "myynti" 6, T2 sums both documents: 99,2 + 49,6 = 148,8.
const Tapaus kTapaukset[] = {
    {"myynti", 0, {"|1|myyntitilaus|1001|10.1.2005|100"}},
    {"myynti", 1, {"|1|1001|10.1.2005|100|T1", "|1|1001|10.1.2005|100|T2"}},
    {"myynti", 2, {"T1|Ruuvi|4|24,8", "T2|Mutteri|2|99,2"}},
    {"myynti", 3, {"|1|1001|10.1.2005|100|T1", "|2|1002|15.2.2005|200|T1"}},
    {"myynti", 4, {"100|Alfa Oy|4|24,8", "200|Beeta Ky|10|62"}},
    {"myynti", 5, {"100|Alfa Oy|6|124", "200|Beeta Ky|11|111,6"}},
    {"myynti", 6, {"T2|Mutteri|3|148,8", "T1|Ruuvi|14|86,8"}},
    {"myynti", 7, {"KK|90"}},
    {"myynti", 8, {"|1|myyntitilaus|1001|10.1.2005|100"}},
    {"myynti", 9, {"|1|1001|10.1.2005|100|T1", "|1|1001|10.1.2005|100|T2"}},
    {"myynti", 10, {"T1|Ruuvi|4|24,8", "T2|Mutteri|2|99,2"}},
    {"myynti", 11, {"100|Alfa Oy|124"}},
    {"myynti", 12, {"MM|124"}},
    {"myynti", 13, {"KK|62", "MM|24,8"}},
    {"myynti", 14, {"10.1.2005|124", "15.2.2005|62"}},
    {"myynti toim.os.", 0, {"|2|lähetetty myyntitilaus|1002|15.2.2005|200"}},
    {"myynti toim.os.", 1, {"|2|1002|15.2.2005|200|T1", "|2|1002|15.2.2005|200|T2"}},
    {"myynti toim.os.", 2, {"T1|Ruuvi|10|62", "T2|Mutteri|1|49,6"}},
    {"myynti toim.os.", 3, {"100|Alfa Oy|Turku|10|62", "200|Beeta Ky|Oulu|4|24,8"}},
    {"myynti toim.os.", 4, {"100|Alfa Oy|Turku|11|111,6", "200|Beeta Ky|Oulu|6|124"}},
    {"myynti toim.os.", 5, {"200|Beeta Ky|Oulu|124"}},
    {"myynti toim.os.", 6, {"KK|62"}},
    {"myynti tilaaja", 0, {"|1|myyntitilaus|1001|10.1.2005|100"}},
    {"myynti tilaaja", 1, {"|1|1001|10.1.2005|100|T1", "|1|1001|10.1.2005|100|T2"}},
    {"myynti tilaaja", 2, {"T1|Ruuvi|4|24,8", "T2|Mutteri|2|99,2"}},
    {"myynti tilaaja", 3, {"100|Alfa Oy|4|24,8", "200|Beeta Ky|10|62"}},
    {"myynti tilaaja", 4, {"100|Alfa Oy|6|124", "200|Beeta Ky|11|111,6"}},
    {"myynti tilaaja", 5, {"100|Alfa Oy|124"}},
    {"myynti tilaaja", 6, {"MM|124"}},
    {"kate", 0, {"200|Beeta Ky|20|50|40"}},
    // A dispatched row without its average stock price: no margin, but counted in the sales.
    {"kate", 1, {"T1|Ruuvi|20|50|40", "T2|Mutteri||40|"}},
    {"kate", 2, {}},
    {"kate", 3, {"200|Beeta Ky|20|50|40"}},
    {"kate", 4, {"KK|20|90|22,22"}},
    {"kate", 5, {}},
    {"kate", 6, {}},
    {"kate", 7, {}},
    {"kate", 8, {"2|1002|200|Beeta Ky|20|50|40"}},
    {"kate", 9, {}},
    {"kate toim.os.", 0, {"100|Alfa Oy|20|50|40"}},
    {"kate toim.os.", 1, {"T1|Ruuvi|20|50|40", "T2|Mutteri||40|"}},
    {"kate toim.os.", 2, {"100|Alfa Oy|20|50|40"}},
    {"kate toim.os.", 3, {}},
    {"kate toim.os.", 4, {"KK|20|90|22,22"}},
    {"kate tilaaja", 0, {"200|Beeta Ky|20|50|40"}},
    {"kate tilaaja", 1, {}},
    {"kate tilaaja", 2, {"200|Beeta Ky|20|50|40"}},
    {"kate tilaaja", 3, {}},
    {"kate tilaaja", 4, {}},
    {"lähetys", 0, {"|1|myyntitilaus|1001|10.1.2005|100"}},
    {"lähetys", 1, {"20.1.2005|T1|Ruuvi|4|100|Alfa Oy"}},
    {"lähetys", 2, {"T1|Ruuvi|4"}},
    {"lähetys", 3, {"20.1.2005|4"}},
    {"lähetys", 4, {"20.1.2005|124"}},
    {"osto", 0, {"|11|ostotilaus|5001|5.1.2005|S1", "|12|saapunut ostotilaus|5002|6.2.2005|S1"}},
    {"osto", 1, {"|11|5001|5.1.2005|S1|T1", "|12|5002|6.2.2005|S1|T2"}},
    {"osto", 2, {"T1|Ruuvi|20|40", "T2|Mutteri|5|10"}},
    {"osto", 3, {"|11|5001|5.1.2005|S1|T1"}},
    {"osto", 4, {"S1|Toimittaja Oy|20|40"}},
    {"osto", 5, {"S1|Toimittaja Oy|25|50"}},
    {"osto", 6, {"T1|Ruuvi|20|40", "T2|Mutteri|5|10"}},
    {"osto", 7, {"5.1.2005|55", "6.2.2005|22"}},
    {"vastaanotto", 0, {"|11|ostotilaus|5001|5.1.2005|S1"}},
    {"vastaanotto", 1, {"25.1.2005|T1|20|S1|Toimittaja Oy"}},
    {"vastaanotto", 2, {"T1|Ruuvi|20"}},
    {"vastaanotto", 3, {"25.1.2005|20"}},
    {"vastaanotto", 4, {"25.1.2005|50"}},
    // Values truncated downwards to cents.
    {"varasto", 0, {"T1|Ruuvi|1|0,12", "T2|Mutteri|3|1,12", "T3|Naula|0|0"}},
};

// The families listed by SQLtilastot decide what runs, not the table above. Both window handlers
// are registered before AjaSQL, because the question dialog and the report window open during that
// call. The checks are EXPECTs, so one wrong statistic does not stop those after it.
TEST_F(TilastoTest, EveryStatisticRunsOverTheCompanyWithItsKnownAnswer) {
    int ajetut = 0;
    for (const SQLtilastot::Perhe& p : SQLtilastot::perheet())
        for (short i = 0; i < p.maara; ++i) {
            const TilastoTieto t = SQLtilastot::tilastoTieto(p.laji, i);
            // A register without a case of its own in osapuoli gives seller MM. Hidden answer
            // boxes are skipped, so statistics that ask less need no special handling.
            vastaaKysymyksiin(osapuoli(t.Kortisto));
            luetulos();
            // The handler of luetulos clears this marker when the report window opens. Without it,
            // a window that never opened would leave an empty or stale list, and the statistics
            // expected to show no rows could pass unrun.
            tulos = {"<ei ajettu>"};
            SQLtilastot::AjaSQL(i, p.laji);
            const QString nimi = p.laji + " " + QString::number(i) + " " + t.Otsikko;
            EXPECT_TRUE(reports.isEmpty()) << nimi.toStdString();
            // Cleared so that a report from one statistic is not counted against the next.
            reports.clear();
            const QString laatikot = h->shownBoxes().join(" / ");
            EXPECT_FALSE(laatikot.contains("Virhe")) << nimi.toStdString() << ": " << laatikot.toStdString();
            bool loytyi = false;
            for (const Tapaus& c : kTapaukset)
                if (p.laji == QString::fromUtf8(c.laji) && c.indeksi == i) {
                    loytyi = true;
                    EXPECT_EQ(tulos, c.rivit) << nimi.toStdString();
                }
            // A statistic added to a family without an expected answer in the table fails here
            // instead of passing unchecked.
            EXPECT_TRUE(loytyi) << nimi.toStdString();
            ++ajetut;
        }
    // Guards the other direction: if a family lost a statistic, its table row would simply not be
    // visited. The sum is 15 + 7 + 7 + 10 + 5 + 5 + 5 + 8 + 5 + 1.
    EXPECT_EQ(ajetut, 68);
}

} // namespace
} // namespace raportit
