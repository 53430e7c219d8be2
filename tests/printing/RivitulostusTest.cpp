// The row printers on a recording printer: special rows and their sums, the totals block in
// its variants, the row slots over page changes (also when a printer switch restarts the job),
// delivery-note rows under a blanked block, and the row fields of the "@Nim(2)" words.
#include "tests/printing/TulostusFixture.h"

#include "foundation/LsPerustiedot.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "printing/Rivitulostus.h"
#include "registers/Tilausikkunat.h"
#include "shell/Roolit.h"

#include <map>
#include <optional>

namespace {

using Tilausikkunat::gAlennusPros;
using Tilausikkunat::gMySummat;
using Luku = std::optional<double>;

// One working row of the sales side.
struct Rivi {
    const char* numero;
    const char* nimike;
    Luku maara;
    Luku ahinta;
    Luku yhteensa;
    Luku netto;
    Luku brutto;
    Luku tilattu = {};
    Luku toimittamatta = {};
};

class Rivitulostus : public TulostusTest {
  protected:
    void SetUp() override {
        TulostusTest::SetUp();
        // The real row, heading and totals printers of the sales side on the test's rows.
        puoli = tulostus::myyntipuoli();
        puoli.avaaRivit = [this](tulostus::Tulostustila& t) {
            t.rivikanta = db::OpenDatabase(rivikanta);
            return t.rivikanta.OpenRecordset("Myyntitilausrivit", db::dbOpenSnapshot);
        };
        puoli.laskeAlvErittely = nullptr;
        Tilausikkunat::alustaLohko(gMySummat, Tilausikkunat::summaOtsikotMyTi(), 2);
        summat(0, 0);
        kaikkiSarakkeet();
    }

    // The paper columns with all thirteen shown at the widths of sarakkeenOikea.
    void kaikkiSarakkeet() {
        LsPerustiedot::LuoOletusSaratiedot(false);
        QStringList sarat = rt::readLines(company + "sarat.oma");
        for (QString& r : sarat) {
            if (!r.startsWith("LEVEYS")) continue;
            const int i = r.section(' ', 0, 0).mid(6).toInt();
            r = r.section(" = ", 0, 0) + " = " + rt::CStr(QVariant(kLeveydet[i]));
        }
        rt::writeLines(company + "sarat.oma", sarat);
    }
    static constexpr double kLeveydet[13] = {1.1, 1.1, 2, 1, 1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1, 1.1};

    void teeTaydetRivit(const std::vector<Rivi>& rivit) {
        rivikanta = scratch.file(QString("taydet%1.tmp").arg(++m_kannat));
        db::Database d = db::CreateDatabase(rivikanta);
        d.Execute("CREATE TABLE Myyntitilausrivit (Tuotenumero TEXT(20), [Tuoteryhmä] TEXT(20), Nimike "
                  "TEXT(80), [Määrä] DOUBLE, [Yksikkö] TEXT(10), [a-hinta] DOUBLE, [yhteensä e] DOUBLE, "
                  "[ale %] DOUBLE, [ale e] DOUBLE, [netto e] DOUBLE, [alv %] DOUBLE, [alv e] DOUBLE, "
                  "[brutto e] DOUBLE, [Tilattu kpl] DOUBLE, [Toimitettu kpl] DOUBLE, "
                  "[Toimittamatta kpl] DOUBLE, [Järjestys] TEXT(10))");
        db::Recordset rs = d.OpenRecordset("Myyntitilausrivit", db::dbOpenTable);
        const auto luku = [](const Luku& l) { return l ? QVariant(*l) : QVariant(); };
        d.BeginTrans();
        for (const Rivi& r : rivit) {
            rs.AddNew();
            rs["Tuotenumero"] = QString::fromUtf8(r.numero);
            rs["Nimike"] = QString::fromUtf8(r.nimike);
            rs["Määrä"] = luku(r.maara);
            rs["a-hinta"] = luku(r.ahinta);
            rs["yhteensä e"] = luku(r.yhteensa);
            rs["netto e"] = luku(r.netto);
            rs["brutto e"] = luku(r.brutto);
            rs["Tilattu kpl"] = luku(r.tilattu);
            rs["Toimitettu kpl"] = luku(r.maara);
            rs["Toimittamatta kpl"] = luku(r.toimittamatta);
            rs.Update();
        }
        d.CommitTrans();
        d.Close();
    }

    // The document's discount amount and rounding (rows 2 and 4 of the totals block).
    static void summat(double ale, double pyoristys, double alePros = 0) {
        const double rivit = 100, alennettu = rivit - ale;
        gMySummat(0, 1) = rt::Format(rivit, "0.00");
        gMySummat(1, 1) = rt::Format(alePros, "0.0");
        gMySummat(2, 1) = rt::Format(ale, "0.00");
        gMySummat(3, 1) = rt::Format(alennettu, "0.00");
        gMySummat(4, 1) = rt::Format(pyoristys, "0.00");
        gMySummat(5, 1) = rt::Format(alennettu + pyoristys, "0.00");
        gAlennusPros = alePros;
    }

    // The texts of a page line by line (items at one height form a line), empty texts left out.
    static std::vector<QStringList> rivitekstit(const print::RecordedPage& sivu) {
        std::map<int, QStringList> rivit;
        for (const print::Item& it : sivu.items)
            if (it.kind == print::ItemKind::Text && !it.text.isEmpty()) rivit[qRound(it.at.y())] << it.text;
        std::vector<QStringList> out;
        for (auto& [y, t] : rivit)
            out.push_back(t);
        return out;
    }
    static const print::Item* loyda(const print::Recording& job, const QString& text, int monesko = 1) {
        for (const print::Item* it : job.texts())
            if (it->text == text && --monesko == 0) return it;
        return nullptr;
    }
    static double oikeaReunaCm(const print::Item* it) { return (it->at.x() + it->widthTwips) / 567.0; }
    static double vasenCm(const print::Item* it) { return it->at.x() / 567.0; }

    // Column edges of the stock paper columns (all 13 shown) from the default margin of 1 cm.
    static double sarakkeenOikea(int i) {
        double x = 1.03 - 0.25;
        for (int k = 0; k <= i; ++k)
            x += 0.25 + kLeveydet[k];
        return x;
    }

  private:
    int m_kannat = 0;
};

QStringList l(std::initializer_list<const char*> t) {
    QStringList out;
    for (const char* s : t)
        out << QString::fromUtf8(s);
    return out;
}

// ---- Product rows ---------------------------------------------------------------------------

TEST_F(Rivitulostus, SpecialRowsPrintTheirSubtotalsRunningTotalsAndRules) {
    struct Tapaus {
        Rivi rivi;
        QStringList tekstit; // the row's printed texts, left to right
    };
    const Tapaus tapaukset[] = {
        {{"A1", "eka", 3, 12.5, 37.5, 37.5, 47.06},
         l({"A1", "eka", "3", "12,50", "37,50", "37,50", "47,06"})},
        {{"A2", "toka", 2.5, 10, 25, 25, 31.38},
         l({"A2", "toka", "2,5", "10,00", "25,00", "25,00", "31,38"})},
        {{"A3", "kolmas", 1, 1.125, 12.35, 12.35, 15.5},
         l({"A3", "kolmas", "1", "1,125", "12,35", "12,35", "15,50"})},
        // Subtotal of the three rows above in columns 3, 6, 9 and 12, then cleared.
        {{"#", "Välisumma", {}, {}, {}, {}, {}}, l({"Välisumma", "6,5", "74,85", "74,85", "93,94"})},
        {{"A4", "neljäs", 4, 10, 40, 40, 50.2}, l({"A4", "neljäs", "4", "10,00", "40,00", "40,00", "50,20"})},
        // Running totals since the start of the document.
        {{"&", "Kaikki", {}, {}, {}, {}, {}}, l({"Kaikki", "10,5", "114,85", "114,85", "144,14"})},
        // Amount subtotals only; the quantity subtotal stays for the next "#".
        {{"##", "Summat", {}, {}, {}, {}, {}}, l({"Summat", "40,00", "40,00", "50,20"})},
        {{"#", "Määrät", {}, {}, {}, {}, {}}, l({"Määrät", "4", "0,00", "0,00", "0,00"})},
        // A "/" row hides its number, is summed, and prints its name uncut.
        {{"/B1", "Kuljetus ja asennus paikan päällä", 1, 20, 20, 20, 25.1},
         l({"Kuljetus ja asennus paikan päällä", "1", "20,00", "20,00", "20,00", "25,10"})},
        {{"&&", "Yhteensä", {}, {}, {}, {}, {}}, l({"Yhteensä", "134,85", "134,85", "169,24"})},
        // Name only: the whole name beyond its column.
        {{"", "Toimitus viikolla 12, kiitos tilauksesta!", 0, {}, {}, 0, {}},
         l({"Toimitus viikolla 12, kiitos tilauksesta!"})},
        {{"-", "", {}, {}, {}, {}, {}}, {}},
        {{"=", "", {}, {}, {}, {}, {}}, {}},
    };
    std::vector<Rivi> rivit;
    for (const Tapaus& c : tapaukset)
        rivit.push_back(c.rivi);
    teeTaydetRivit(rivit);
    QStringList sovitus_;
    for (size_t i = 0; i < rivit.size() + 3; ++i)
        sovitus_ << "@TUOTERIVI";
    tulosta(sovitus(sovitus_));
    ASSERT_EQ(laser->jobs().size(), 1u) << reports.join("\n").toStdString();
    const print::Recording& job = laser->lastJob();
    ASSERT_EQ(job.pageCount(), 1);
    const std::vector<QStringList> tekstit = rivitekstit(job.pages[0]);
    ASSERT_GE(tekstit.size(), 11u);
    size_t k = 0;
    for (const Tapaus& c : tapaukset) {
        if (c.tekstit.isEmpty()) continue;
        EXPECT_EQ(tekstit[k].join('|').toStdString(), c.tekstit.join('|').toStdString()) << c.rivi.numero;
        ++k;
    }
    // Figures end at their column's right edge; a fraction is cut to the column from its start.
    EXPECT_NEAR(oikeaReunaCm(loyda(job, "6,5")), sarakkeenOikea(3), 0.02);
    EXPECT_NEAR(oikeaReunaCm(loyda(job, "74,85", 2)), sarakkeenOikea(9), 0.02);
    EXPECT_NEAR(oikeaReunaCm(loyda(job, "1,125")), sarakkeenOikea(5), 0.02);
    // The name-only row starts at the name column and runs past it.
    const print::Item* nimi = loyda(job, "Toimitus viikolla 12, kiitos tilauksesta!");
    EXPECT_NEAR(vasenCm(nimi), sarakkeenOikea(1) + 0.25, 0.02);
    EXPECT_GT(oikeaReunaCm(nimi), sarakkeenOikea(2));
    // "-" draws 2 cm rules ending at columns 3, 6, 9 and 12; "=" two of them 0.1 cm apart.
    std::map<int, int> viivat;
    for (const print::Item& it : job.pages[0].items)
        if (it.kind == print::ItemKind::Line && qAbs(it.to.x() - it.at.x() - 2 * 567) < 2)
            ++viivat[qRound(it.to.x() / 567.0 * 100)];
    for (int sarake : {3, 6, 9, 12})
        EXPECT_EQ(viivat[qRound(sarakkeenOikea(sarake) * 100)], 3) << sarake;

    // With "vapaa.oma" saying True the name-only row starts at the left margin.
    rt::writeLines(company + "vapaa.oma", {"True"});
    tulosta(sovitus(sovitus_));
    EXPECT_NEAR(vasenCm(loyda(laser->lastJob(), "Toimitus viikolla 12, kiitos tilauksesta!")), 1.0, 0.02);
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

// ---- Totals block --------------------------------------------------------------------------

TEST_F(Rivitulostus, TotalsBlockShowsTheLinesItsDiscountAndRoundingCallFor) {
    struct Tapaus {
        const char* nimi;
        double ale, pyoristys, alePros;
        QStringList tekstit;
    };
    const Tapaus tapaukset[] = {
        {"plain", 0, 0, 0, l({"Loppusumma", "100,00"})},
        {"whole discount", 10, 0, 10,
         l({"Tuoterivit yht.", "100,00", "Alennus 10%", "10,00", "Loppusumma", "90,00"})},
        {"discount with decimals", 12.5, 0, 12.5,
         l({"Tuoterivit yht.", "100,00", "Alennus", "12,50", "Loppusumma", "87,50"})},
        {"rounding", 0, 0.02, 0,
         l({"Tuoterivit yht.", "100,00", "Pyöristys", "0,02", "Loppusumma", "100,02"})},
        {"both", 10, -0.03, 10,
         l({"Tuoterivit yht.", "100,00", "Alennus 10%", "10,00", "Alennettu hinta", "90,00", "Pyöristys",
            "-0,03", "Loppusumma", "89,97"})},
    };
    teeTaydetRivit({{"A1", "eka", 1, 5, 5, 5, 6}});
    for (const Tapaus& c : tapaukset) {
        summat(c.ale, c.pyoristys, c.alePros);
        tulosta(sovitus({"@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI",
                         "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "LOPPU"}));
        const print::Recording& job = laser->lastJob();
        ASSERT_EQ(job.pageCount(), 1) << c.nimi;
        QStringList tekstit;
        for (const print::Item* it : job.texts())
            tekstit << it->text;
        // The row's seven texts, the block, then the layout's last line.
        ASSERT_EQ(tekstit.last(), "LOPPU") << c.nimi;
        EXPECT_EQ(tekstit.mid(7, tekstit.size() - 8).join('|').toStdString(),
                  c.tekstit.join('|').toStdString())
            << c.nimi;
        // Amounts end under the gross column; the final sum is bold and double underlined.
        const print::Item* loppu = loyda(job, "Loppusumma");
        ASSERT_TRUE(loppu);
        EXPECT_TRUE(loppu->font.bold) << c.nimi;
        const print::Item* summa = loyda(job, c.tekstit.last());
        EXPECT_NEAR(oikeaReunaCm(summa), sarakkeenOikea(12), 0.02) << c.nimi;
        EXPECT_NEAR(oikeaReunaCm(loyda(job, "100,00")), sarakkeenOikea(12), 0.02) << c.nimi;
        int tuplaviiva = 0;
        for (const print::Item& it : job.pages[0].items)
            if (it.kind == print::ItemKind::Line && qAbs(it.to.x() / 567.0 - sarakkeenOikea(12)) < 0.02 &&
                it.at.y() > summa->at.y())
                ++tuplaviiva;
        EXPECT_EQ(tuplaviiva, 2) << c.nimi;
    }
    // With the gross column hidden the amounts end under the last column shown.
    kaikkiSarakkeet();
    QStringList sarat = rt::readLines(company + "sarat.oma");
    for (QString& s : sarat)
        if (s.startsWith("LEVEYS12")) s = "LEVEYS12 = 0";
    rt::writeLines(company + "sarat.oma", sarat);
    summat(0, 0);
    tulosta(sovitus({"@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI"}));
    EXPECT_NEAR(oikeaReunaCm(loyda(laser->lastJob(), "100,00")), sarakkeenOikea(11), 0.02);
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

// ---- Row slots -----------------------------------------------------------------------------

// Every count of rows on layouts of several shapes: each row once and in order, the totals
// once, a carried-sums line closing every page the rows go on from and opening the next.
TEST_F(TulostusTest, EveryRowAndTheTotalsLandOnceWhateverTheRowCount) {
    struct Muoto {
        const char* nimi;
        int slotit, lohko;
    };
    const Muoto muodot[] = {{"ten slots", 10, 0},
                            {"block of five", 10, 5},
                            {"four slots", 4, 0},
                            {"short last page", 3, 2},
                            {"two on the last page", 2, 8}};
    for (const Muoto& m : muodot) {
        const QString polku =
            sovitus(QStringList{"OTSIKKO"} + rivipaikat(m.slotit, m.lohko, "") + QStringList{"LOPPU"});
        for (int n = 1; n <= 20; ++n) {
            teeRivit(n);
            laser->clear();
            tulosta(polku);
            ASSERT_EQ(laser->jobs().size(), 1u) << m.nimi << " " << n;
            const auto s = sivut(laser->lastJob());
            QStringList rivit;
            for (const QString& t : kaikki(laser->lastJob()))
                if (t.startsWith('r')) rivit << t;
            QStringList odotus;
            for (int i = 1; i <= n; ++i)
                odotus << QString("r%1").arg(i);
            EXPECT_EQ(rivit, odotus) << m.nimi << " " << n;
            EXPECT_EQ(kaikki(laser->lastJob()).count("LOPPUSUMMAT"), 1) << m.nimi << " " << n;
            for (size_t p = 0; p + 1 < s.size(); ++p) {
                const bool jatkuu = s[p + 1].contains("LOPPUSUMMAT") ||
                                    std::any_of(s[p + 1].begin(), s[p + 1].end(),
                                                [](const QString& t) { return t.startsWith('r'); });
                if (!jatkuu) continue;
                EXPECT_EQ(s[p].mid(s[p].lastIndexOf("LOPPU") - 1, 1), QStringList{"SIIRTO"})
                    << m.nimi << " " << n << " page " << p + 1;
                EXPECT_EQ(s[p + 1].value(1), "SIIRTO") << m.nimi << " " << n << " page " << p + 2;
            }
        }
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

// The slot scenarios of a short document: the totals right after the last row with the next
// slots taking no room; rows ending too near the page foot push the totals to the next page.
TEST_F(TulostusTest, TotalsFollowTheLastRowOrMoveToTheNextPage) {
    QStringList slotit;
    for (int i = 0; i < 11; ++i)
        slotit << "@TUOTERIVI";
    const QString polku = sovitus(slotit << "LOPPU");
    teeRivit(7);
    tulosta(polku);
    auto s = sivut(laser->lastJob());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], QStringList({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "LOPPUSUMMAT", "LOPPU"}));
    // The T slots after the totals do not advance; the one slot left is an empty line.
    const auto& items = laser->lastJob().pages[0].items;
    const double rivi = 1.1 * items.front().heightTwips;
    EXPECT_NEAR(items.back().at.y() - items[7].at.y(), 2 * rivi, 3.0);
    // Rows ending with fewer than T slots left: the carried sums close page 1 right after the
    // last row, and the totals follow the carried sums at the head of page 2.
    teeRivit(9);
    laser->clear();
    tulosta(polku);
    s = sivut(laser->lastJob());
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], QStringList({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "SIIRTO", "LOPPU"}));
    EXPECT_EQ(s[1], QStringList({"SIIRTO", "LOPPUSUMMAT", "LOPPU"}));
}

// A printer switch in the middle of a copy ends the job and goes on in a new one on the other
// printer, whose job pages start again from 1: the rows still follow the layout's pages.
TEST_F(TulostusTest, APrinterSwitchMidCopyLosesAndDoublesNoRow) {
    teeRivit(5);
    tulosta(sovitus({"OTSIKKO", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI",
                     "@KIRJOITIN[<Toinen Tulostin>]"}));
    ASSERT_EQ(laser->jobs().size(), 1u);
    ASSERT_EQ(toinen->jobs().size(), 1u);
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"OTSIKKO", "r1", "r2", "r3", "SIIRTO"}));
    // Layout pages 2 and 3 are the new job's pages 1 and 2.
    EXPECT_EQ(kaikki(toinen->lastJob()),
              QStringList({"OTSIKKO", "SIIRTO", "r4", "r5", "SIIRTO", "OTSIKKO", "SIIRTO", "LOPPUSUMMAT"}));
    EXPECT_EQ(toinen->lastJob().pageCount(), 2);
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

// A purchase user without the right to see prices gets the rows in the delivery-note columns,
// as the headings above them.
TEST_F(TulostusTest, PurchaseRowsFollowThePriceRightsOfTheRole) {
    teeRivit(2);
    puoli.myynti = false;
    puoli.tulostaLaheterivi = [](tulostus::Tulostustila& t) {
        print::printer().Print("L" + t.gTulostusrivit["Nimike"].Value().toString(), print::End::Continue);
    };
    const QString polku = sovitus({"@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI", "@TUOTERIVI"});
    const std::pair<Aloitus::Rooli, QStringList> roolit[] = {
        {Aloitus::Rooli::Paakayttaja, {"r1", "r2", "LOPPUSUMMAT"}},
        {Aloitus::Rooli::Katsoja, {"r1", "r2", "LOPPUSUMMAT"}},
        {Aloitus::Rooli::Myyja, {"Lr1", "Lr2"}},
        {Aloitus::Rooli::Varastotyontekija, {"Lr1", "Lr2"}}};
    for (const auto& [rooli, odotus] : roolit) {
        Aloitus::asetaRooli(rooli);
        tulosta(polku);
        EXPECT_EQ(kaikki(laser->lastJob()), odotus) << int(rooli);
    }
    Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
}

// ---- Delivery notes ------------------------------------------------------------------------

// A delivery note blanks its row block on earlier pages: the block keeps its room, gives no
// slots, and no row is lost or printed twice.
TEST_F(Rivitulostus, DeliveryNoteWithABlankedBlockPrintsEveryRowOnce) {
    std::vector<Rivi> rivit;
    std::vector<std::string> nimet;
    nimet.reserve(11);
    for (int i = 1; i <= 11; ++i) {
        nimet.push_back(QString("Tuote %1").arg(i).toStdString());
        rivit.push_back({"T", nimet.back().c_str(), double(i), 1, 1, 1, 1, double(i + 1), 1});
    }
    teeTaydetRivit(rivit);
    puoli.lahete = [] { return true; };
    tulostus::TulostaAsiakirja(
        puoli,
        sovitus({"@LÄHETEOTSIKOT", "@LÄHETERIVI", "@LÄHETERIVI", "@LÄHETERIVI", "@LÄHETERIVI", "@LÄHETERIVI",
                 "@000TUOTERIVI", "<Lohko 1>", "<Lohko 2>", "@000TUOTERIVI", "ALAOSA"}),
        1);
    ASSERT_EQ(laser->jobs().size(), 1u) << reports.join("\n").toStdString();
    const print::Recording& job = laser->lastJob();
    QStringList tekstit;
    for (const print::Item* it : job.texts())
        tekstit << it->text;
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(tekstit.count(QString("Tuote %1").arg(i)), 1) << i;
    // Ordered, delivered and back-ordered quantities in their columns; no sums on a note.
    EXPECT_TRUE(tekstit.contains("12") && tekstit.contains("11"));
    EXPECT_FALSE(tekstit.contains("Siirtosumma"));
    EXPECT_FALSE(tekstit.contains("Loppusumma"));
    // Earlier pages hold four rows at most (the first slot of a later page and the last slot
    // of each stay empty); the blanked block keeps its height: the foot line is eight lines
    // below the headings (a heading line, five slots, two block lines).
    ASSERT_EQ(job.pageCount(), 4);
    const auto& sivu1 = job.pages[0].items;
    double alaosa = -1;
    for (const print::Item& it : sivu1)
        if (it.text == "ALAOSA") alaosa = it.at.y();
    EXPECT_NEAR(alaosa - sivu1.front().at.y(), 8 * 1.1 * sivu1.front().heightTwips, 3.0);
    EXPECT_EQ(rivitekstit(job.pages[0]).size(), 1u + 4 + 1); // headings, 4 rows, foot
    EXPECT_EQ(rivitekstit(job.pages[1]).size(), 1u + 3 + 1);
    EXPECT_FALSE(tekstit.mid(0, tekstit.indexOf("Tuote 11")).contains("Lohko 1"));
    EXPECT_EQ(tekstit.count("Lohko 1"), 1);
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
}

// ---- Row fields ----------------------------------------------------------------------------

TEST_F(Rivitulostus, RowFieldWordsPrintAColumnOfTheNumberedRow) {
    teeTaydetRivit(
        {{"A1", "Ruuvi", 0, 12.5, 25, 25, 31.38}, {"B2", "Mutteri", 2.5, 12.3456, 30.86, 30.86, 38.73}});
    struct Tapaus {
        const char* sana;
        const char* odotus;
    };
    const Tapaus tapaukset[] = {
        {"@Nim(2)", "Mutteri"},      {"@Nimike(2)", "Mutteri"},
        {"@<Nimike( 1 )>", "Ruuvi"}, {"@Nimike(3)", ""},
        {"@Nimike(0)", ""},          {"@Nimike(x)", ""},
        {"@Ahi(1)", "12,50"},        {"@Ahi(2)", "12,3456"},
        {"@Yht(2)", "30,86"},        {"@Mää(1)", ""},
        {"@Mää(2)", "2,5"},          {"@a-hinta(1)", "12,50"},
        {"@yhteensä_e(1)", "25,00"}, {"#Tno(2)", "B2"},
    };
    for (const Tapaus& c : tapaukset) {
        laser->clear();
        tulosta(sovitus({QString::fromUtf8(c.sana)}));
        QStringList tekstit;
        for (const auto& job : laser->jobs())
            for (const print::Item* it : job.texts())
                if (!it->text.isEmpty()) tekstit << it->text;
        EXPECT_EQ(tekstit.join('|').toStdString(), std::string(c.odotus)) << c.sana;
    }
    // "#" ends the value at the word's place.
    const print::Item* b2 = laser->lastJob().texts().front();
    EXPECT_NEAR(b2->at.x() + b2->widthTwips, 1.0 * 567, 2.0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
    // A code in the wrong case is no code, and no column has that name: reported, nothing printed.
    laser->clear();
    tulosta(sovitus({"@nim(1)", "JATKUU"}));
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"JATKUU"}));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("4016") && reports[0].contains("TuoterivinLuukku"))
        << reports[0].toStdString();
}

TEST(Sulkulauseke, NameAndNumberAreTakenFromTheParentheses) {
    const std::pair<const char*, int> numerot[] = {
        {"Nimike(3)", 3},   {"Nimike( 3 )", 3},   {"Nimike(x)", 0},  {"Nimike", 0},
        {"Nimike(2,6)", 3}, {"Nimike(99999)", 0}, {"Nimike(-2)", -2}};
    for (const auto& [teksti, n] : numerot)
        EXPECT_EQ(tulostus::SulunNumero(QString::fromUtf8(teksti)), n) << teksti;
    EXPECT_EQ(tulostus::EnnenSulkua("Nimike(3)"), "Nimike");
    EXPECT_EQ(tulostus::EnnenSulkua("Nimike"), "");
    EXPECT_EQ(tulostus::lyhenteestaKentannimi(false, "Ahi"), "a-hinta valuutassa");
    EXPECT_EQ(tulostus::lyhenteestaKentannimi(false, "Kes"), "Kes");
    EXPECT_EQ(tulostus::lyhenteestaKentannimi(true, "Tne"), "Tne");
}

} // namespace
