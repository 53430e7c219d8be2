// Clipboard text written into recordsets by the family's three pastes: appended after the
// question, overwriting from the current record, and into fields 3 to 6 from the first.
#include "tests/reports/RaportitFixture.h"

#include "family/reports/output/Leikepoydalta.h"

using namespace raportit;

namespace {

class Leikepoydalta : public RaportitTest {
  protected:
    void liitaJatkeeksi(db::Recordset& rs) {
        h->expectMsgBox("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?", forms::vbYes);
        EuroBasYhteinen::se_RsLeikepoydalta(rs);
    }
};

enum class Reitti { Jatkeeksi, Paalle, Tasaus };

struct Tapaus {
    const char* nimi;
    Reitti reitti;
    const char* teksti;
    QList<QStringList> odotettu; // the table's rows afterwards
};

// The reading rules in the three routines, over a two-column text table that holds two
// records ("v1", "v2") beforehand; Tasaus writes into fields 3 and 4 of a four-field table.
TEST_F(Leikepoydalta, LinesAndCellsOfTheThreeRoutines) {
    const QList<QStringList> vanhat = {{"v1", "w1", "x1", "y1"}, {"v2", "w2", "x2", "y2"}};
    const Tapaus tapaukset[] = {
        {"two lines with CR LF append two", Reitti::Jatkeeksi, "a\tb\r\nc\td\r\n",
         {vanhat[0], vanhat[1], {"a", "b", "<Null>", "<Null>"}, {"c", "d", "<Null>", "<Null>"}}},
        // The live paste keeps a last line without its line break; this one does too.
        {"a last line without CR LF is appended", Reitti::Jatkeeksi, "a\tb\r\nc\td",
         {vanhat[0], vanhat[1], {"a", "b", "<Null>", "<Null>"}, {"c", "d", "<Null>", "<Null>"}}},
        {"overwriting: the end of the text completes the last cell", Reitti::Paalle, "a\tb\r\nc\td",
         {{"a", "b", "x1", "y1"}, {"c", "d", "x2", "y2"}}},
        {"fewer cells leave the other fields", Reitti::Paalle, "a\r\nc\td\te", {{"a", "w1", "x1", "y1"},
                                                                                 {"c", "d", "e", "y2"}}},
        {"cells past the last field are dropped", Reitti::Jatkeeksi, "1\t2\t3\t4\t5\t6\r\n",
         {vanhat[0], vanhat[1], {"1", "2", "3", "4"}}},
        {"a lone CR is dropped inside a cell", Reitti::Paalle, "a\rb\tc", {{"ab", "c", "x1", "y1"}, vanhat[1]}},
        {"a blank line is a record with an empty first cell", Reitti::Jatkeeksi, "a\r\n\r\nb\r\n",
         {vanhat[0], vanhat[1], {"a", "<Null>", "<Null>", "<Null>"}, {"", "<Null>", "<Null>", "<Null>"},
          {"b", "<Null>", "<Null>", "<Null>"}}},
        {"overwriting trims blanks and the final line breaks", Reitti::Paalle, "  a\tb\r\n\r\n  ",
         {{"a", "b", "x1", "y1"}, vanhat[1]}},
        {"appending keeps the blanks of the text", Reitti::Jatkeeksi, " a\tb ",
         {vanhat[0], vanhat[1], {" a", "b ", "<Null>", "<Null>"}}},
        {"Tasaus puts four cells into fields 3 to 6", Reitti::Tasaus, "a\tb\tc\r\nd",
         {{"v1", "w1", "a", "b"}, {"v2", "w2", "d", "y2"}}},
        {"Tasaus stops at the last record", Reitti::Tasaus, "1\r\n2\r\n3\r\n4\r\n5\r\n",
         {{"v1", "w1", "1", "y1"}, {"v2", "w2", "2", "y2"}}},
    };
    int n = 0;
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const QString nimi = QString("T%1").arg(n++);
        db::Recordset rs = taulu("A TEXT(10), B TEXT(10), C TEXT(10), D TEXT(10)",
                                 {{"v1", "w1", "x1", "y1"}, {"v2", "w2", "x2", "y2"}}, nimi);
        fake.clipboard = QString::fromUtf8(t.teksti);
        if (t.reitti == Reitti::Jatkeeksi)
            liitaJatkeeksi(rs);
        else if (t.reitti == Reitti::Paalle)
            EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(rs);
        else
            EuroBasYht2::se_RsLeikepoydaltaTasaus(rs);
        EXPECT_EQ(rivit(nimi), t.odotettu);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Each field type takes the cell its own way; the whole-number reading is the one place
// where the routines differ.
TEST_F(Leikepoydalta, CellsTakeTheTypeOfTheirField) {
    const char* sarakkeet = "Nimi TEXT(10), Kpl LONG, Hinta DOUBLE, Pvm DATETIME, Muistio MEMO, Kylla BIT, "
                            "Raha CURRENCY";
    const QString teksti = "Pitkä nimike tässä\t1 235,50\t1 234,50\tei päivä\tkoko teksti\t1\t5\r\n"
                           "Lyhyt\t7\t2.5\t5.3.2024\t\t0\t6\r\n";
    db::Recordset lisatyt = taulu(sarakkeet, {}, "Lisatyt");
    fake.clipboard = teksti;
    liitaJatkeeksi(lisatyt);
    db::Recordset korvatut = taulu(sarakkeet, {{"x", 1, 1.0, QDate(2020, 1, 2), "m", true, 9.0},
                                               {"y", 2, 2.0, QDate(2020, 1, 3), "n", false, 9.0}},
                                   "Korvatut");
    EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(korvatut);

    const QList<QStringList> lisatytRivit = rivit("Lisatyt");
    ASSERT_EQ(lisatytRivit.size(), 2);
    // The tolerant reading gives 1235.5, which the Long field rounds half to even.
    EXPECT_EQ(lisatytRivit[0], (QStringList{"Pitkä nimi", "1236", "1234,5", "<Null>", "koko teksti",
                                            "<Null>", "<Null>"}));
    EXPECT_EQ(lisatytRivit[1].mid(0, 3), (QStringList{"Lyhyt", "7", "2,5"}));
    EXPECT_TRUE(lisatytRivit[1][3].startsWith("5.3.2024"));

    const QList<QStringList> korvatutRivit = rivit("Korvatut");
    ASSERT_EQ(korvatutRivit.size(), 2);
    // The plain reading skips the blank and stops at the comma; the unreadable date, the
    // Yes/No field and the Currency field keep what they had.
    EXPECT_EQ(korvatutRivit[0].mid(0, 3), (QStringList{"Pitkä nimi", "1235", "1234,5"}));
    EXPECT_TRUE(korvatutRivit[0][3].startsWith("2.1.2020"));
    EXPECT_EQ(korvatutRivit[0][6], "9");
    EXPECT_EQ(korvatutRivit[1][6], "9");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Leikepoydalta, AppendingSkipsACounterField) {
    db::Recordset rs = taulu("Id COUNTER, A TEXT(10), B LONG", {});
    fake.clipboard = "eka\t5\r\ntoka\t6\r\n";
    liitaJatkeeksi(rs);
    EXPECT_EQ(rivit("T"), (QList<QStringList>{{"1", "eka", "5"}, {"2", "toka", "6"}}));
    EXPECT_EQ(rs.AbsolutePosition(), 1); // on the last record

    // No is no paste.
    h->expectMsgBox("Haluatko tuoda", forms::vbNo);
    EuroBasYhteinen::se_RsLeikepoydalta(rs);
    EXPECT_EQ(rivit("T").size(), 2);
}

// The whole text is read up to 64 kB, so no line is ever cut; a longer one is refused whole.
TEST_F(Leikepoydalta, LongTextIsReadWhole) {
    QList<QVariantList> tyhjat;
    for (int i = 0; i < 3000; ++i)
        tyhjat << QVariantList{QVariant(), QVariant()};
    kanta.BeginTrans();
    db::Recordset rs = taulu("A TEXT(50), B LONG", tyhjat);
    kanta.CommitTrans();
    QString teksti;
    int riveja = 0;
    for (; teksti.size() < 40000; ++riveja)
        teksti += QString("rivi numero %1\t%1\r\n").arg(riveja);
    fake.clipboard = teksti;
    EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(rs);
    const QList<QStringList> r = rivit("T");
    EXPECT_EQ(r[riveja - 1], (QStringList{QString("rivi numero %1").arg(riveja - 1), QString::number(riveja - 1)}));
    EXPECT_EQ(r[riveja], (QStringList{"<Null>", "<Null>"}));
    EXPECT_EQ(rs.AbsolutePosition(), riveja); // one past the last record written

    fake.clipboard = QString(70000, QLatin1Char('x'));
    h->expectMsgBox("Aineisto voi olla enintään 64 kt.");
    EuroBasYht2::se_RsLeikepoydaltaTasaus(rs);
    EXPECT_EQ(rivit("T"), r);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A value the database refuses, or a line past the last record, keeps none of the paste and
// names the line.
TEST_F(Leikepoydalta, AFailingPasteKeepsNothingAndNamesTheLine) {
    struct {
        Reitti reitti;
        const char* teksti;
        int koodi;
        const char* moduuli;
        const char* rutiini;
    } tapaukset[] = {
        {Reitti::Jatkeeksi, "1\r\n2\r\n99999\r\n", 2015, "euro:se_RsLeikepoydalta", "Rivillä:3"},
        {Reitti::Paalle, "1\r\n2\r\n3\r\n", 2915, "euro:se_RsLeikepoydaltaPaallekirjoittaen", "Rivillä:3"},
        {Reitti::Tasaus, "1\r\n99999\r\n", 2015, "euro", "se_RsLeikepoydaltaTasaus, rivillä:2"},
    };
    int n = 0;
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        reports.clear();
        const QString nimi = QString("T%1").arg(n++);
        db::Recordset rs = taulu("A SHORT, B SHORT, C SHORT", {{7, 7, 7}, {8, 8, 8}}, nimi);
        fake.clipboard = t.teksti;
        if (t.reitti == Reitti::Jatkeeksi)
            liitaJatkeeksi(rs);
        else if (t.reitti == Reitti::Paalle)
            EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(rs);
        else
            EuroBasYht2::se_RsLeikepoydaltaTasaus(rs);
        EXPECT_EQ(rivit(nimi), (QList<QStringList>{{"7", "7", "7"}, {"8", "8", "8"}}));
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, t.koodi);
        EXPECT_EQ(reports[0].moduuli, t.moduuli);
        EXPECT_EQ(reports[0].rutiini, t.rutiini);
    }
}

TEST_F(Leikepoydalta, VoucherNumberUnderXB) {
    Globaalit::gTuotekoodi = "XB";
    const QList<QVariantList> nelja = {{"", "a"}, {"", "b"}, {"", "c"}, {"", "d"}};
    // An empty first cell: asked at the first line; Cancel asks again at the next one.
    db::Recordset rs = taulu("Tosite TEXT(10), Selite TEXT(10)", nelja);
    fake.clipboard = "\tx\r\n5\ty\r\n6\tz\r\n";
    h->expectInputBoxCancel("Mikä tositenumero annetaan leikepöydältä tuoduille?");
    h->expectInputBox("Mikä tositenumero", "77");
    EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(rs);
    EXPECT_EQ(rivit("T"), (QList<QStringList>{{"", "x"}, {"77", "y"}, {"77", "z"}, {"", "d"}}));

    // A word reads as 0 but is an answer already: it goes into every line without a question.
    db::Recordset sana = taulu("Tosite TEXT(10), Selite TEXT(10)", nelja, "Sana");
    fake.clipboard = "abc\tx\r\n5\ty\r\n";
    EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(sana);
    EXPECT_EQ(rivit("Sana").mid(0, 2), (QList<QStringList>{{"abc", "x"}, {"abc", "y"}}));

    // A number of its own keeps every cell as pasted; so does any other product code.
    db::Recordset luku = taulu("Tosite TEXT(10), Selite TEXT(10)", nelja, "Luku");
    fake.clipboard = "12\tx\r\n\ty\r\n";
    EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(luku);
    EXPECT_EQ(rivit("Luku").mid(0, 2), (QList<QStringList>{{"12", "x"}, {"", "y"}}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    // A first cell past the number range is an overflow on the first line: reported, nothing
    // written.
    db::Recordset yli = taulu("Tosite TEXT(10), Selite TEXT(10)", nelja, "Yli");
    fake.clipboard = "1e3000\tx\r\n5\ty\r\n";
    EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(yli);
    EXPECT_EQ(rivit("Yli"), (QList<QStringList>{{"", "a"}, {"", "b"}, {"", "c"}, {"", "d"}}));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 2915);
    EXPECT_EQ(reports[0].rutiini, "Rivillä:1");
    reports.clear();
    Globaalit::gTuotekoodi = "XA";
    db::Recordset xa = taulu("Tosite TEXT(10), Selite TEXT(10)", nelja, "Xa");
    fake.clipboard = "\tx\r\n";
    EuroBasYht2::se_RsLeikepoydaltaPaallekirjoittaen(xa);
    EXPECT_EQ(rivit("Xa")[0], (QStringList{"", "x"}));
}

} // namespace
