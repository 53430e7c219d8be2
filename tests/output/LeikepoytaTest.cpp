// Recordsets to the clipboard and back, and tab files opened in the editor or spreadsheet.
#include "tests/reports/RaportitFixture.h"

#include "output/RsLeikepoyta.h"

#include "platform/runtime/TextFile.h"

using namespace raportit;

namespace {

// Checks the routines that copy recordsets to the clipboard, paste text back as records, and write
// tab files. A test builds a small table with taulu, puts text into fake.clipboard or reads it
// from there, and compares the stored rows through rivit. Answers to message boxes are registered
// with expectMsgBox before the call that shows them, and failures are read from reports. The table
// outlives the call, so a later step in the same test sees the rows an earlier one left.
class Leikepoyta : public RaportitTest {};

TEST_F(Leikepoyta, ListAndCardFormsKeepEveryValueOnItsLine) {
    // The memo holds a CR, an LF and a tab, which would break the line and column layout. Each
    // becomes one space, hence the two spaces after "rivi". Null gives an empty cell.
    db::Recordset rs =
        taulu("Nimi TEXT(20), Muistio MEMO, Arvo DOUBLE",
              {{"Ruuvi", "rivi\r\ntoinen\tsarake", 1.5}, {QVariant(), QVariant(), QVariant()}});
    EuroBasYht2::se_RsLeikepoydalle(rs);
    EXPECT_EQ(fake.clipboard, "Ruuvi\trivi  toinen sarake\t1,5\r\n\t\t\r\n");
    // With true as the third argument the last column, Arvo, is left out.
    EuroBasYht2::se_RsLeikepoydalle(rs, false, true);
    EXPECT_EQ(fake.clipboard, "Ruuvi\trivi  toinen sarake\r\n\t\r\n");
    // This form is turned on its side: one line per field, starting with the field's name, and a
    // tab after each value, so the Null record shows as a bare tab.
    EuroBasYht2::se_RsLeikepoydalleKaikki(rs);
    EXPECT_EQ(fake.clipboard, "Nimi\tRuuvi\t\r\nMuistio\trivi  toinen sarake\t\r\nArvo\t1,5\t\r\n");

    db::Recordset tyhja = taulu("A TEXT(5)", {}, "Tyhja");
    fake.clipboard = "ennallaan";
    // One box is registered for two calls: the first shows it, while the second passes true and is
    // to stay silent. Neither may touch the clipboard.
    h->expectMsgBox("Ei tulostettavia rivejä.");
    EuroBasYht2::se_RsLeikepoydalle(tyhja);
    EuroBasYht2::se_RsLeikepoydalle(tyhja, true);
    EXPECT_EQ(fake.clipboard, "ennallaan");
}

TEST_F(Leikepoyta, CopyWithSumsAsksForTheHeadingLine) {
    // The DOUBLE columns are summed and the LONG column is not: 1000,5 plus Null gives 1 000,50,
    // and 1 plus 2 gives 3,00. With EURO as the currency, the lower-case "mk" in a heading turns
    // into "euro" while "MK" stays.
    db::Recordset rs = taulu("Nimi TEXT(20), [Hinta mk] DOUBLE, [Summa MK] DOUBLE, Kpl LONG",
                             {{"a", 1000.5, 1, 2}, {"b", QVariant(), 2, 3}});
    Globaalit::gRahayksikko = "EURO";
    struct {
        int vastaus;
        const char* odotettu;
    } tapaukset[] = {
        {forms::vbYes,
         "Nimi\tHinta euro\tSumma MK\tKpl\r\na\t1000,5\t1\t2\r\nb\t\t2\t3\r\n\t1 000,50\t3,00\t\r\n"},
        {forms::vbNo, "a\t1000,5\t1\t2\r\nb\t\t2\t3\r\n\t1 000,50\t3,00\t\r\n"},
        {forms::vbCancel, "ennallaan"},
    };
    for (const auto& t : tapaukset) {
        // Reset for every case, so the Cancel case shows that nothing was written and not what the
        // case before it left.
        fake.clipboard = "ennallaan";
        h->expectMsgBox("Kopioidaanko myös otsikot?", t.vastaus);
        EuroBasYht2::se_RsLeikepoydalleSummineen(rs);
        EXPECT_EQ(fake.clipboard, QString::fromUtf8(t.odotettu)) << t.vastaus;
    }
}

struct Liitos {
    const char* teksti;
    QList<QStringList> rivit; // A and B of each new record
};

TEST_F(Leikepoyta, PastedTabTextBecomesRecords) {
    // Cells beyond the two fields are dropped and missing ones become Null. An empty line between
    // others still makes a record, with "" in A, while an empty clipboard makes none. Blanks at
    // the very ends of the text are trimmed.
    const Liitos tapaukset[] = {
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\tylimääräinen\r\n", {{"a", "b"}}},
        {"a\r\n\r\nc", {{"a", "<Null>"}, {"", "<Null>"}, {"c", "<Null>"}}},
        {"  a\tb  ", {{"a", "b"}}},
        // Blanks before the final line break are part of the last cell.
        {"a\tb  \r\n", {{"a", "b  "}}},
        // Lines copied from the desktop's programs end with LF alone; a lone CR is dropped.
        {"a\rb\tc\nd\n", {{"ab", "c"}, {"d", "<Null>"}}},
        {"a\t", {{"a", "<Null>"}}},
        {"", {}},
    };
    int n = 0;
    for (const Liitos& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        // Every case pastes into a table of its own, L0, L1 and so on, because pasting appends.
        const QString nimi = QString("L%1").arg(n++);
        db::Recordset rs = taulu("A TEXT(20), B TEXT(20)", {}, nimi);
        fake.clipboard = QString::fromUtf8(t.teksti);
        h->expectMsgBox("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?", forms::vbYes);
        EuroBasYht2::se_RsLeikepoydalta(rs);
        EXPECT_EQ(rivit(nimi), t.rivit);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Leikepoyta, PastedCellsTakeTheirFieldsTypes) {
    db::Recordset rs = taulu("Nimi TEXT(5), Maara LONG, Hinta DOUBLE, Pvm DATETIME, Muistio MEMO", {});
    // Line one bends each value to its field: the name is cut to five characters, "12.7x" is read
    // up to the x and rounded to 13, the euro sign is ignored, and the impossible date becomes
    // Null. Line two shows that empty number cells become 0, not Null.
    fake.clipboard = "Pitkänimi\t12.7x\t12,50 €\t32.13.2005\tmuistio\r\nLyhyt\t\t\t5.3.2024\t\r\n";
    h->expectMsgBox("Haluatko tuoda", forms::vbNo);
    EuroBasYht2::se_RsLeikepoydalta(rs);
    EXPECT_TRUE(rivit("T").isEmpty());
    h->expectMsgBox("Haluatko tuoda", forms::vbYes);
    EuroBasYht2::se_RsLeikepoydalta(rs);
    const QList<QStringList> r = rivit("T");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], (QStringList{"Pitkä", "13", "12,5", "<Null>", "muistio"}));
    EXPECT_EQ(r[1].mid(0, 3), (QStringList{"Lyhyt", "0", "0"}));
    EXPECT_TRUE(r[1][3].startsWith("5.3.2024"));
    EXPECT_EQ(rs.AbsolutePosition(), 1);
}

TEST_F(Leikepoyta, LongTextIsPastedWholeUpTo64kAndRefusedBeyond) {
    db::Recordset rs = taulu("A TEXT(50), B LONG", {});
    // Builds a little over 40 000 characters, below the 64k limit. Numbering starts from 0, so the
    // last line carries riveja - 1.
    QString teksti;
    for (int i = 0; teksti.size() < 40000; ++i)
        teksti += QString("rivi numero %1\t%1\r\n").arg(i);
    const int riveja = teksti.count("\r\n");
    fake.clipboard = teksti;
    // The argument true skips the confirmation question, but not the size check further down.
    EuroBasYht2::se_RsLeikepoydalta(rs, true);
    const QList<QStringList> r = rivit("T");
    ASSERT_EQ(r.size(), riveja);
    EXPECT_EQ(r.last(),
              (QStringList{QString("rivi numero %1").arg(riveja - 1), QString::number(riveja - 1)}));

    fake.clipboard = QString(70000, QLatin1Char('x'));
    h->expectMsgBox("Aineisto voi olla enintään 64 kt.");
    EuroBasYht2::se_RsLeikepoydalta(rs, true);
    EXPECT_EQ(rivit("T").size(), riveja);
}

TEST_F(Leikepoyta, FailingPasteKeepsNoneOfItsRecords) {
    db::Recordset rs = taulu("A TEXT(10), B TEXT(10)", {{"vanha", "1"}});
    kanta.Execute("CREATE UNIQUE INDEX Ainoa ON T (A)");
    // The third line repeats the x of the first, which the unique index refuses. By then x and y
    // have been added, so finding just "vanha" afterwards shows that they were taken back as well.
    fake.clipboard = "x\t1\r\ny\t2\r\nx\t3\r\n";
    EuroBasYht2::se_RsLeikepoydalta(rs, true);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 2015);
    EXPECT_EQ(reports[0].rutiini, "Rivillä:3");
    EXPECT_EQ(rivit("T"), (QList<QStringList>{{"vanha", "1"}}));
    EXPECT_EQ(rs.RecordCount(), 1);
}

// A number past the double range cannot be stored: the paste stops at its line and keeps
// nothing, rather than storing 0 in its place.
TEST_F(Leikepoyta, NumberThatCannotBeReadStopsThePaste) {
    db::Recordset rs = taulu("A TEXT(10), Luku DOUBLE", {{"vanha", 1.5}});
    fake.clipboard = "a\t2\r\nb\t2e308\r\nc\t3\r\n";
    EuroBasYht2::se_RsLeikepoydalta(rs, true);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last().koodi, 2015);
    EXPECT_EQ(reports.last().rutiini, "Rivillä:2");
    EXPECT_EQ(rivit("T"), (QList<QStringList>{{"vanha", "1,5"}}));
}

TEST_F(Leikepoyta, LinesPastedAsProductNames) {
    db::Recordset rs = taulu("Nimike TEXT(8), Kpl LONG", {});
    // A whole line goes into Nimike: its tab disappears, the text is cut to eight characters and
    // Kpl stays Null. The empty line makes a record here too.
    fake.clipboard = "abc\tdef\r\n\npitkä nimike tässä\r\n";
    h->expectMsgBox("Haluatko tuoda", forms::vbYes);
    EuroBasYht2::se_RsLeikepoydaltaNimikkeeseen(rs);
    EXPECT_EQ(rivit("T"), (QList<QStringList>{{"abcdef", "<Null>"}, {"", "<Null>"}, {"pitkä ni", "<Null>"}}));
}

TEST_F(Leikepoyta, TabFileOpensInTheEditorOrTheSpreadsheet) {
    db::Recordset rs = taulu("Nimi TEXT(20), Arvo DOUBLE", {{"Ruuvi\tM6", 1.5}, {QVariant(), 2.0}});
    const QString polku = company + "lista.txt";
    // The second heading line is nullopt and takes no room, so "Kolmas" follows "Otsikko"
    // directly, then a blank line. The tab inside "Ruuvi\tM6" becomes a space to keep the columns
    // aligned.
    EuroBasYht2::se_RsRuudulleMuistioonTab(rs, polku, QString("Otsikko"), std::nullopt, QString("Kolmas"),
                                           QStringList{"Nimi", "Arvo"});
    EXPECT_EQ(rt::readLines(polku),
              (QStringList{"Otsikko", "Kolmas", "", "Nimi\tArvo\t", "Ruuvi M6\t1,5\t", "\t2\t"}));
    ASSERT_EQ(fake.effects(os::EffectKind::EditorOpened).size(), 1);
    EXPECT_EQ(fake.effects(os::EffectKind::EditorOpened)[0].target, polku);

    // Empty strings, unlike nullopt, each print a blank line: three of them plus the separating
    // one give four. "EXCEL" also changes the file's extension to tsv and opens it as a document
    // instead of in the editor.
    EuroBasYht2::se_RsRuudulleMuistioonTab(rs, company + "taulukko.txt", QString(), QString(), QString(),
                                           std::nullopt, "EXCEL");
    EXPECT_EQ(rt::readLines(company + "taulukko.tsv").mid(0, 4), (QStringList{"", "", "", ""}));
    ASSERT_EQ(fake.effects(os::EffectKind::DocumentOpened).size(), 1);
    EXPECT_EQ(fake.effects(os::EffectKind::DocumentOpened)[0].target, company + "taulukko.tsv");
}

TEST_F(Leikepoyta, PadsOrCutsToTheLength) {
    EXPECT_EQ(EuroBasYhteinen::pi("Nimi", 8), "Nimi....");
    EXPECT_EQ(EuroBasYhteinen::pi("Asiakasnumero", 5), "Asiak");
    EXPECT_EQ(EuroBasYhteinen::pi("Mitä tahansa", 0), "");
}

} // namespace
