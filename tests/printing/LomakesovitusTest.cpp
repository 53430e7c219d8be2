// The layout language and the line interpreter, driven through the own-layout print and
// the document print of a window side onto recording printers.
#include "tests/printing/TulostusFixture.h"

using tulostus::Sana;

namespace {

// ---- Words of a line --------------------------------------------------------------------

struct SanaTapaus {
    const char* rivi;
    // Expected words, each with the column it starts at, counted from 1. A literal starts at its
    // "<", so in "xx <loppu>" the second word is at 4, not 5.
    std::vector<std::pair<const char*, int>> sanat;
};

class Sanat : public ::testing::TestWithParam<SanaTapaus> {};

TEST_P(Sanat, LineSplitsIntoWordsAtTheirColumns) {
    const SanaTapaus& c = GetParam();
    // The line goes in with one blank added, so its last word also has a blank behind it. That
    // blank does not show in the expected text, not even for the literal that is never closed.
    const std::vector<Sana> sanat = tulostus::pilkoSanoiksi(QString::fromUtf8(c.rivi) + " ");
    // This check is fatal because the loop below uses one index for both lists; with differing
    // word counts it could read past the end of the expected ones.
    ASSERT_EQ(sanat.size(), c.sanat.size()) << c.rivi;
    for (size_t i = 0; i < sanat.size(); ++i) {
        EXPECT_EQ(sanat[i].teksti, QString::fromUtf8(c.sanat[i].first)) << c.rivi;
        EXPECT_EQ(sanat[i].sarake, c.sanat[i].second) << c.rivi;
    }
}

// The tab case shows that a tab parts words as a blank does and takes one column: in "a\tb" the
// "b" is at 3. A bracketed part stays in its word, and a literal inside the brackets loses its "<"
// and ">" but keeps its blanks.
INSTANTIATE_TEST_SUITE_P(
    Lomakesovitus, Sanat,
    ::testing::Values(
        // A literal of two words from column 1, a variable from column 17.
        SanaTapaus{"<Oy Testi>      @NIMI", {{"Oy Testi", 1}, {"@NIMI", 17}}},
        // Letters, a literal with a blank and letters again form one word.
        SanaTapaus{"ab<c d>ef", {{"abc def", 1}}},
        // The character after ">" is scanned: one blank or two both end the word.
        SanaTapaus{"<Hyvä asiakas> @NIMI", {{"Hyvä asiakas", 1}, {"@NIMI", 16}}},
        SanaTapaus{"<Hyvä asiakas>  @NIMI", {{"Hyvä asiakas", 1}, {"@NIMI", 17}}},
        SanaTapaus{"xx <loppu>", {{"xx", 1}, {"loppu", 4}}}, SanaTapaus{"  <auki jää", {{"auki jää", 3}}},
        SanaTapaus{"<Hyvä asiakas>[2]", {{"Hyvä asiakas[2]", 1}}},
        SanaTapaus{"@KIRJOITIN[<HP LaserJet 4050>]", {{"@KIRJOITIN[HP LaserJet 4050]", 1}}},
        SanaTapaus{"a\tb", {{"a", 1}, {"b", 3}}}));

// ---- Page count ------------------------------------------------------------------------------

struct SivuTapaus {
    const char* nimi;
    int slotit;       // "@TUOTERIVI" lines
    int lohko;        // lines inside a "@000TUOTERIVI" block
    QStringList muut; // further lines
    int rivit;
    int loppurivit;
    // V is the number of row slots on the last page, M the number on a page before it, and P the
    // page count, which is 0 when the layout cannot carry the rows.
    int V, M, P;
};

class Sivumaara : public ::testing::TestWithParam<SivuTapaus> {};

TEST_P(Sivumaara, PagesHoldRowsCarriedSumsAndTotals) {
    const SivuTapaus& c = GetParam();
    // The inner lines of the block raise M but not V: they are row slots on the earlier pages and
    // the block's own text on the last one. Ten slots and a block of five give V = 10 and M = 15.
    QStringList rivit = rivipaikat(c.slotit, c.lohko, "<teksti>");
    rivit << c.muut;
    const tulostus::Rivipaikat r = tulostus::laskeRivipaikat(rivit, true);
    EXPECT_EQ(r.viimeinen, c.V) << c.nimi;
    EXPECT_EQ(r.muut, c.M) << c.nimi;
    EXPECT_EQ(tulostus::sivumaara(r.viimeinen, r.muut, c.rivit, c.loppurivit), c.P) << c.nimi;
}

// When one page is not enough, the counts agree with 1 + ceil((rows + total lines + 1 - V) / (M -
// 2)), since a middle page loses two slots to the carried sums at its head and foot. For 20 rows,
// 2 total lines and V = M = 10 that is 1 + ceil(13 / 8) = 3. With M = 2 nothing is left for rows,
// hence 0. A line with two row words counts as two slots.
INSTANTIATE_TEST_SUITE_P(
    Lomakesovitus, Sivumaara,
    ::testing::Values(
        SivuTapaus{"7 rows fit", 10, 0, {}, 7, 2, 10, 10, 1},
        SivuTapaus{"8 rows take two", 10, 0, {}, 8, 2, 10, 10, 2},
        SivuTapaus{"20 rows take three", 10, 0, {}, 20, 2, 10, 10, 3},
        SivuTapaus{"block slots", 10, 5, {}, 20, 6, 10, 15, 3},
        SivuTapaus{"dynamic row", 0, 0, {"@DYNRIVI"}, 500, 6, 9999, 9999, 1},
        SivuTapaus{"repeated block", 0, 0, {"@toistorivit", "x", "@TOISTORIVIT"}, 500, 6, 9999, 9999, 1},
        SivuTapaus{"both row words", 8, 0, {"@TUOTERIVI @LÄHETERIVI"}, 7, 2, 10, 10, 1},
        SivuTapaus{"no page holds them", 2, 0, {}, 5, 2, 2, 2, 0},
        SivuTapaus{"huge order", 3, 0, {}, 40000, 2, 3, 3, 0}));

// ---- Runs ------------------------------------------------------------------------------------

QStringList kahdenSivunSovitus() {
    // Four plain slots and a block of three inner lines: seven row slots on an earlier page, four
    // on the last. The "@000" pair holds text for the last page alone, and the empty line inside
    // the block makes it three lines high without printing a word.
    return {"OTSIKKO",       "@TUOTERIVI",       "@TUOTERIVI", "@TUOTERIVI",    "@TUOTERIVI",
            "@000TUOTERIVI", "lohkoteksti",      "",           "<kolmas rivi>", "@000TUOTERIVI",
            "@000",          "VAIN_VIIMEISELLA", "@000",       "LOPPU"};
}

TEST_F(TulostusTest, TwoPageBlocksSkipOnEarlierPagesAndRowsCarryOver) {
    teeRivit(5);
    tulosta(sovitus(kahdenSivunSovitus()));
    ASSERT_EQ(laser->jobs().size(), 1u);
    const auto s = sivut(laser->lastJob());
    ASSERT_EQ(s.size(), 2u);
    // Five rows and the carried sums take six of the seven slots of page 1, so the totals wait for
    // page 2, where the block shows its own text instead of rows.
    EXPECT_EQ(s[0], QStringList({"OTSIKKO", "r1", "r2", "r3", "r4", "r5", "SIIRTO", "LOPPU"}));
    EXPECT_EQ(s[1], QStringList({"OTSIKKO", "SIIRTO", "LOPPUSUMMAT", "lohkoteksti", "kolmas rivi",
                                 "VAIN_VIIMEISELLA", "LOPPU"}));
    // Page 1: the skipped block takes only its closing marker's line.
    const auto& sivu1 = laser->lastJob().pages[0].items;
    const print::Item* otsikko = &sivu1.front();
    const print::Item* loppu = &sivu1.back();
    // Nine lines lie between the two texts: the heading's own line, seven slots (four plain, three
    // from the block) and the closing marker of the "@000" pair. A line is 1.1 times the text
    // height.
    EXPECT_NEAR(loppu->at.y() - otsikko->at.y(), 9 * 1.1 * otsikko->heightTwips, 3.0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

TEST_F(TulostusTest, DeliveryNoteBlanksRowBlocksAndCountsNoSlotsForThem) {
    teeRivit(3);
    // This makes the side a delivery note for both runs below, so the differing results come from
    // the print function called and not from the side.
    puoli.lahete = [] { return true; };
    tulostus::TulostaAsiakirja(puoli, sovitus(kahdenSivunSovitus()), 1);
    const auto s = sivut(laser->lastJob());
    ASSERT_EQ(s.size(), 2u);
    // Without the block page 1 has four slots, which three rows and the carried sums fill. The own
    // layout further down has seven, so there the totals still fit on page 1.
    EXPECT_EQ(s[0], QStringList({"OTSIKKO", "r1", "r2", "r3", "SIIRTO", "LOPPU"}));
    EXPECT_EQ(s[1], QStringList({"OTSIKKO", "SIIRTO", "LOPPUSUMMAT", "lohkoteksti", "kolmas rivi",
                                 "VAIN_VIIMEISELLA", "LOPPU"}));
    // The own layout makes no exception for a delivery note: the block gives row slots.
    tulosta(sovitus(kahdenSivunSovitus()));
    EXPECT_EQ(sivut(laser->lastJob())[0], QStringList({"OTSIKKO", "r1", "r2", "r3", "LOPPUSUMMAT", "LOPPU"}));
}

TEST_F(TulostusTest, AnUnmatchedSkipMarkerDoesNotBlankTheLastPage) {
    teeRivit(3);
    // The lone "@000" has no closing marker, so on page 1 everything from it to the end of the
    // layout is left out, "LOPPU" included. On the last page the same lines must print.
    tulosta(sovitus(
        {"OTSIKKO", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@000", "PIILO", "LOPPU"}));
    const auto s = sivut(laser->lastJob());
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], QStringList({"OTSIKKO", "r1", "r2", "r3", "SIIRTO"}));
    EXPECT_EQ(s[1], QStringList({"OTSIKKO", "SIIRTO", "LOPPUSUMMAT", "PIILO", "LOPPU"}));
}

TEST_F(TulostusTest, LayoutThatCannotHoldTheRowsPrintsNothingAndReportsIt) {
    teeRivit(5);
    // Two slots a page would both go to the carried sums on a middle page, so no number of pages
    // can hold five rows. The run has to stop before a job is started and leave exactly one
    // report.
    tulosta(sovitus({"@TUOTERIVI", "@TUOTERIVI"}));
    EXPECT_TRUE(laser->jobs().empty());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("5011"));
    EXPECT_TRUE(reports[0].contains("frmMyyntitilaus:AlustaTulostusLuvut"));
}

struct LaajennusTapaus {
    const char* nimi;
    QStringList sovitus;
    QStringList odotettu;
};

// Joins the printing fixture with a test parameter, so each case gets a fresh set of recording
// printers.
class Laajennukset : public TulostusTest, public ::testing::WithParamInterface<LaajennusTapaus> {};

TEST_P(Laajennukset, ExpansionsPrintEveryRowInBothModes) {
    const LaajennusTapaus& c = GetParam();
    teeRivit(12);
    // Row fields belong to the window's vocabulary; here they print nothing.
    puoli.sanasto = [](tulostus::Tulostustila&, const QString& nimi) -> std::optional<QVariant> {
        // An empty string is an answer: the word is known and prints nothing. Returning nullopt
        // instead would make it an unknown code.
        if (nimi.contains('(')) return QVariant(QString());
        return std::nullopt;
    };
    // Both print functions must give the same texts on one page. The second pass reads its result
    // through lastJob(), as the recordings of the first are still there.
    for (auto tapa : {tulostus::Tulostustapa::Omalomake, tulostus::Tulostustapa::Asiakirja}) {
        if (tapa == tulostus::Tulostustapa::Omalomake)
            tulosta(sovitus(c.sovitus));
        else
            tulostus::TulostaAsiakirja(puoli, sovitus(c.sovitus), 1);
        ASSERT_FALSE(laser->jobs().empty()) << c.nimi;
        EXPECT_EQ(kaikki(laser->lastJob()), c.odotettu) << c.nimi;
        EXPECT_EQ(laser->lastJob().pageCount(), 1) << c.nimi;
    }
}

// The twelve names match the teeRivit(12) of the test above; the two counts have to change
// together, here and in the two helpers below.
QStringList rivitJa(const QStringList& alku, const QStringList& loppu) {
    QStringList t = alku;
    for (int i = 1; i <= 12; ++i)
        t << QString("r%1").arg(i);
    return t << loppu;
}

// One pass of the repeated block gives the line number text and then a row from the slot. All
// slots go to rows, so no totals are expected after r12.
QStringList numerot(int alku) {
    QStringList t;
    for (int i = alku; i <= 12; ++i)
        t << QString("nro(%1)").arg(i) << QString("r%1").arg(i);
    return t;
}

// Two named rows, then the block for rows 3..12 spends row slots from the first row on.
QStringList kahdenJalkeen() {
    QStringList t{"nro(1)", "nro(2)"};
    // Ten passes, for rows 3 to 12, print r1 to r10 because a slot takes the next unprinted row
    // whatever number the pass has. The slot after the block takes r11, and r12 and the totals
    // find no slot.
    for (int i = 3; i <= 12; ++i)
        t << QString("nro(%1)").arg(i) << QString("r%1").arg(i - 2);
    return t << "r11";
}

INSTANTIATE_TEST_SUITE_P(
    Lomakesovitus, Laajennukset,
    ::testing::Values(
        LaajennusTapaus{
            "dynamic row last in the file", {"OTSIKKO", "@DYNRIVI"}, rivitJa({"OTSIKKO"}, {"LOPPUSUMMAT"})},
        LaajennusTapaus{
            "dynamic row in lower case", {"@dynrivi", "LOPPU"}, rivitJa({}, {"LOPPUSUMMAT", "LOPPU"})},
        LaajennusTapaus{"repeated block, unclosed", {"@TOISTORIVIT", "nro(*)", "@TUOTERIVI"}, numerot(1)},
        LaajennusTapaus{"repeated block in lower case after two named rows",
                        {"@nimike(*) nro(*)", "@NIMIKE(*) nro(*)", "@toistorivit", "nro(*)", "@TUOTERIVI",
                         "@TOISTORIVIT", "@TUOTERIVI"},
                        kahdenJalkeen()}));

// ---- Variables and the unknown-code message ----------------------------------------------------

TEST_F(TulostusTest, VariableWordsAreTakenApartAndUnknownOnesNamed) {
    // Entry 3 is the font that the suffix "[2]" picks: the value of "@NIMI[2]abc" is expected at
    // size 16 below.
    rt::writeLines(company + "fontit.oma", {"txtFontSize(3) = 16"});
    puoli.sanasto = [](tulostus::Tulostustila&, const QString& nimi) -> std::optional<QVariant> {
        if (nimi == "NIMI") return QVariant("Oy Testi");
        if (nimi == "LOPPUSUMMA") return QVariant("123,45");
        // A null value is known but empty, so "@TYHJA" prints nothing and brings no message.
        if (nimi == "TYHJA") return QVariant();
        return std::nullopt;
    };
    // Three of these words are unknown: a page break with a bracket, one in lower case, and a name
    // whose bracket is not closed. The "abc" behind a closed bracket is dropped, and the logo
    // words without a logo print nothing and raise no message.
    const QString polku =
        sovitus({"@SIVUNVAIHTO[2] @sivunvaihto @NIMI[2 @NIMI[2]abc @LOGO12 @LOGO5 @LOGO",
                 "@TYHJA                                  #LOPPUSUMMA", "@SIVUNVAIHTO", "TOINEN"});
    // The boxes are expected before the run because they come up while it prints.
    for (const char* sana : {"@SIVUNVAIHTO[2]", "@sivunvaihto", "@NIMI[2"})
        h->expectMsgBox(
            QString("Lomakesovituksessa '%1' on tuntematon koodaus '%2'.Tarkista, onko kyseinen "
                    "lomakesovitus tarkoitettu myyntitilauksen tulostukseen ja tarvittaessa korjaa se.")
                .arg(polku, sana));
    tulosta(polku);
    const auto s = sivut(laser->lastJob());
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], QStringList({"Oy Testi", "123,45"}));
    EXPECT_EQ(s[1], QStringList({"TOINEN"}));
    EXPECT_EQ(teksti(laser->lastJob(), "Oy Testi")->font.size, 16.0);
    // "#" ends the value at its column: column 41 of the grid.
    const print::Item* summa = teksti(laser->lastJob(), "123,45");
    const double leveys = (11906.0 - 480.0) / 567.0;
    const double x = tulostus::sarakkeenX(41, 1.0, leveys) * 567.0;
    EXPECT_NEAR(summa->at.x() + summa->widthTwips, x, 2.0);

    // The purchase side says the first sentence only; the document print names no file.
    tulostus::TulostusPuoli osto = tulostus::ostopuoli();
    // The purchase side borrows the test's row source, so that it differs from the sales side in
    // its own settings and not in the rows it reads.
    osto.avaaRivit = puoli.avaaRivit;
    const QString yksi = sovitus({"@XYZ"});
    h->expectMsgBox(QString("Lomakesovituksessa '%1' on tuntematon koodaus '@XYZ'.").arg(yksi));
    tulostus::TulostaLomake(osto, yksi);
    // Comparing the whole entry shows that no second sentence follows the first.
    EXPECT_EQ(h->shownBoxes().last(),
              QString(" | Lomakesovituksessa '%1' on tuntematon koodaus '@XYZ'.").arg(yksi));
    h->expectMsgBox("Lomakesovituksessa tuntematon koodaus '@XYZ'.Korjaa lomakesovitustiedosto.");
    tulostus::TulostaAsiakirja(puoli, yksi, 1);
}

TEST_F(TulostusTest, TabsWarnWithTheLineNumberAndReadAsBlanks) {
    const QString polku = sovitus({"A", "B\tC"});
    h->expectMsgBox(QString("Lomakesovituksessa %1 rivillä 2 on TAB-merkki.").arg(polku));
    tulosta(polku);
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"A", "B", "C"}));
}

// ---- Printer switch --------------------------------------------------------------------------

struct VaihtoTapaus {
    const char* nimi;
    QStringList sovitus;
    // One inner list holds the texts of one job, so a printer that got no job has an empty outer
    // list.
    std::vector<QStringList> laser, toinen; // jobs of each printer
};

class Tulostinvaihto : public TulostusTest, public ::testing::WithParamInterface<VaihtoTapaus> {};

TEST_P(Tulostinvaihto, LayoutSwitchesPrinterAndTheRunEndsWhereItStarted) {
    const VaihtoTapaus& c = GetParam();
    const QString polku = sovitus(c.sovitus);
    // The second run uses the same layout after the first has switched printers. Its jobs come out
    // the same only if the first run went back to the printer it started on.
    for (int ajo = 1; ajo <= 2; ++ajo) {
        laser->clear();
        toinen->clear();
        tulosta(polku);
        std::vector<QStringList> l, t;
        for (const auto& j : laser->jobs())
            l.push_back(kaikki(j));
        for (const auto& j : toinen->jobs())
            t.push_back(kaikki(j));
        EXPECT_EQ(l, c.laser) << c.nimi << " run " << ajo;
        EXPECT_EQ(t, c.toinen) << c.nimi << " run " << ajo;
        EXPECT_EQ(print::printer().DeviceName(), "HP LaserJet 4050") << c.nimi;
    }
}

// A switch after output ends the job, even when the name is unknown and the next job opens on the
// same printer. Before any output there is nothing to end, so no empty job appears. "@TULOSTIN"
// throws away what was printed so far, here the "A", while "@KIRJOITIN" keeps it as a job of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Lomakesovitus, Tulostinvaihto,
    ::testing::Values(
        VaihtoTapaus{"first line, empty job", {"@KIRJOITIN[<Toinen Tulostin>]", "B"}, {}, {{"B"}}},
        VaihtoTapaus{"after output", {"A", "@KIRJOITIN[<Toinen Tulostin>]", "B"}, {{"A"}}, {{"B"}}},
        VaihtoTapaus{"letter case", {"A", "@kirjoitin[<toinen tulostin>]", "B"}, {{"A"}}, {{"B"}}},
        VaihtoTapaus{"unknown printer", {"A", "@KIRJOITIN[Ei]", "B"}, {{"A"}, {"B"}}, {}},
        VaihtoTapaus{"empty name returns",
                     {"A", "@KIRJOITIN[<Toinen Tulostin>]", "B", "@KIRJOITIN[]", "C"},
                     {{"A"}, {"C"}},
                     {{"B"}}},
        VaihtoTapaus{"empty name first", {"@KIRJOITIN[]", "A"}, {{"A"}}, {}},
        VaihtoTapaus{"TULOSTIN discards", {"A", "@TULOSTIN[<Toinen Tulostin>]", "B"}, {}, {{"B"}}}));

TEST_F(TulostusTest, EveryCopyStartsOnThePrinterTheRunStartedOn) {
    // Two copies are asked for here. If the second began where the first ended, its "A" would land
    // on the other printer and the laser would have one job instead of two.
    rt::writeLines(company + "perus.oma", {"MYYNTITILAUKSIAKPL = 2"});
    tulosta(sovitus({"A", "@KIRJOITIN[<Toinen Tulostin>]", "B"}));
    ASSERT_EQ(laser->jobs().size(), 2u);
    EXPECT_EQ(kaikki(laser->jobs()[0]), QStringList({"A"}));
    EXPECT_EQ(kaikki(laser->jobs()[1]), QStringList({"A"}));
    EXPECT_EQ(toinen->jobs().size(), 2u);
}

TEST_F(TulostusTest, PalletLayoutWithoutPalletCountPrintsOneCopy) {
    // With no pallet count the layout still prints once, as pallet 1 of 1; with "3" it makes three
    // jobs, one for each pallet.
    puoli.lavamaara = [] { return QString(); };
    tulosta(sovitus({"@LAVA"}));
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"1 / 1"}));
    puoli.lavamaara = [] { return QString("3"); };
    laser->clear();
    tulosta(sovitus({"@LAVA"}));
    EXPECT_EQ(laser->jobs().size(), 3u);
}

} // namespace

namespace {

// A page break inside a layout page moves the paper on, not the layout's page: the row
// slots still follow the layout's page number.
TEST_F(TulostusTest, RowSlotsFollowTheLayoutPageAfterAPageBreakWord) {
    teeRivit(5);
    // Each layout page breaks once after its heading, so two layout pages take four sheets. The
    // rows are on sheet 2, which is still layout page 1, and therefore the block still gives slots
    // there: 4 + 2 hold five rows and the carried sums.
    tulosta(sovitus({"OTSIKKO", "@SIVUNVAIHTO", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI",
                     "@000TUOTERIVI", "", "", "@000TUOTERIVI"}));
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"OTSIKKO", "r1", "r2", "r3", "r4", "r5", "SIIRTO",
                                                     "OTSIKKO", "SIIRTO", "LOPPUSUMMAT"}));
    EXPECT_EQ(laser->lastJob().pageCount(), 4);
}

} // namespace

namespace {

TEST_F(TulostusTest, LinesAdvanceByTheirKindAndNineNinesMovesUp) {
    tulosta(sovitus({"A", "@9999", "B", "------", "C"}));
    const print::Recording& job = laser->lastJob();
    const print::Item* a = teksti(job, "A");
    const double h = a->heightTwips; // "dq" in the base font
    // "A" moves down 1.1 heights, "@9999" goes up 1.8 and its line end comes down 1.1, which
    // leaves "B" 0.4 heights below "A". The dashed line adds 0.2 to the 1.1 of "B".
    EXPECT_NEAR(teksti(job, "B")->at.y() - a->at.y(), (1.1 - 1.8 + 1.1) * h, 2.0);
    EXPECT_NEAR(teksti(job, "C")->at.y() - teksti(job, "B")->at.y(), (1.1 + 0.2) * h, 2.0);
}

TEST_F(TulostusTest, RepeatedBlockWithNoRowLeftMakesNoPass) {
    teeRivit(1);
    puoli.sanasto = [](tulostus::Tulostustila&, const QString& nimi) -> std::optional<QVariant> {
        if (nimi.contains('(')) return QVariant(QString());
        return std::nullopt;
    };
    // The first line names row 1, the one row there is, so the block would begin at row 2 and
    // makes no pass; "ei(*)" must not appear even once.
    tulosta(sovitus({"@NIMIKE(*) nro(*)", "@TOISTORIVIT", "ei(*)", "@TOISTORIVIT", "LOPPU"}));
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"nro(1)", "LOPPU"}));
}

} // namespace
