// The family's text and CSV files compared byte for byte: the fixed-width report and its
// block, the equal-width table and the CSV writers, with and without a printer installed.
#include "tests/reports/RaportitFixture.h"

#include "family/reports/output/RsLevylle.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"

using namespace raportit;

namespace {

class Levylle : public RaportitTest {
  protected:
    // Runs `kirjoita` on a file of the test's own, opened for output, and gives its bytes.
    template <typename F> QByteArray tiedostoon(F kirjoita) {
        const QString polku = scratch.file("lohko.txt");
        const rt::FileNum n = rt::FreeFile();
        rt::Open(polku, rt::OpenMode::Output, n);
        kirjoita(n);
        rt::Close(n);
        return tavut(polku);
    }
    static QByteArray rivi(const QString& teksti) { return rt::encode(teksti) + "\r\n"; }
    static QByteArray viiva(int n) { return QByteArray(n, '-') + "\r\n"; }
};

TEST_F(Levylle, ReportBlockTurnsCentimetresIntoCharacters) {
    db::Recordset rs = taulu("Nimi TEXT(30), Piilo DOUBLE, Arvo DOUBLE, Kpl DOUBLE",
                             {{"Ruuvi", 1.0, 1.26, 2.0}, {QString::fromUtf8("Pitkä mutteri x"), 2.0, QVariant(), 3.0}});
    // The text "0" is 0.176 cm wide in Times New Roman 10: 2 cm is 12 characters, 3 cm 18.
    QString leveydet = "2;0;3;2;", muodot = "v;0.00;y;0.00;";
    const QByteArray tulos = tiedostoon([&](rt::FileNum n) {
        EuroBasYhteinen::se_RsLevylleTxtPatka(n, rs, "", leveydet, muodot);
    });
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(leveydet, " 12;0; 18; 12;");
    const QByteArray odotettu = viiva(13 + 19 + 13) +
                                rivi(QString("Nimi").leftJustified(13) + QString(14, ' ') + "Arvo " + QString(9, ' ') + "Kpl ") +
                                viiva(13 + 19 + 13) +
                                rivi(QString("Ruuvi").leftJustified(13) + QString(15, ' ') + "1,3 " + QString(8, ' ') + "2,00 ") +
                                rivi(QString::fromUtf8("Pitkä mutter ") + QString(19, ' ') + QString(8, ' ') + "3,00 ") +
                                viiva(13 + 19 + 13) + rivi(QString(13 + 19, ' ') + QString(8, ' ') + "5,00 ");
    EXPECT_EQ(tulos, odotettu);
    EXPECT_TRUE(tulos.contains("Pitk\xe4")); // Windows-1252
}

TEST_F(Levylle, NarrowColumnsShowHowTheyOverflow) {
    db::Recordset rs = taulu("Nimi TEXT(30), Hinta DOUBLE", {{"abcdef", 12345.5}, {"x", 0.5}});
    // 0.5 cm is three characters: a text keeps its first three, a non-zero number ">" and its
    // last two (0,50 reads as zero and keeps its last three), a right-aligned heading its first
    // three.
    QString leveydet = "0,5;0,5;", muodot = "v;0.00;";
    const QByteArray tulos = tiedostoon([&](rt::FileNum n) {
        EuroBasYhteinen::se_RsLevylleTxtPatka(n, rs, "", leveydet, muodot);
    });
    EXPECT_EQ(tulos, viiva(8) + rivi("Nim Hin ") + viiva(8) + rivi("abc >50 ") + rivi("x   ,50 ") + viiva(8) +
                         rivi("    >00 "));
}

TEST_F(Levylle, WholeReportFileEndsWithItsSumsLineWithOrWithoutAPrinter) {
    db::Recordset rs = taulu("Nimi TEXT(30), Arvo DOUBLE", {{"a", 1.5}, {"b", 2.0}});
    const QString polku = company + "tilasto.txt";
    const QByteArray odotettu = rivi("Myynti") + rivi("Testi Oy") + rivi("Tammikuu") + rivi("") + viiva(13 + 19) +
                                rivi(QString("Nimi").leftJustified(13) + QString(14, ' ') + "Arvo ") + viiva(32) +
                                rivi(QString("a").leftJustified(13) + QString(14, ' ') + "1,50 ") +
                                rivi(QString("b").leftJustified(13) + QString(14, ' ') + "2,00 ") + viiva(32) +
                                rt::encode(QString(13 + 14, ' ') + "3,50 ");
    for (const bool tulostin : {true, false}) {
        SCOPED_TRACE(tulostin);
        if (!tulostin) print::setDeviceProvider(std::make_shared<print::RecordingDevices>());
        QFile::remove(polku);
        h->expectFileDialog(polku);
        QString leveydet = "2;3;", muodot;
        EuroBasYhteinen::se_RsLevylleTxt(rs, "Myynti", "Tammikuu", "", "", leveydet, muodot);
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_EQ(muodot, "v;0.00;");
        EXPECT_EQ(tavut(polku), odotettu);
    }
    print::setDeviceProvider(devices);
    // Cancelling the dialog writes nothing; an empty recordset says so unless quiet.
    QFile::remove(polku);
    h->expectFileDialog("");
    QString l = "2;3;", m;
    EuroBasYhteinen::se_RsLevylleTxt(rs, "Myynti", "", "", "", l, m);
    db::Recordset tyhja = taulu("A TEXT(5)", {}, "Tyhja");
    h->expectMsgBox("Ei tulostettavia rivejä.");
    EuroBasYhteinen::se_RsLevylleTxt(tyhja, "Myynti", "", "", "", l, m);
    EuroBasYhteinen::se_RsLevylleTxt(tyhja, "Myynti", "", "", "", l, m, {}, 0, {}, true);
    EXPECT_FALSE(QFile::exists(polku));
}

TEST_F(Levylle, EmptyWidthsShareThePage) {
    db::Recordset rs = taulu("A TEXT(5), B TEXT(5)", {{"a", "b"}});
    QString leveydet, muodot;
    tiedostoon([&](rt::FileNum n) { EuroBasYhteinen::se_RsLevylleTxtPatka(n, rs, "", leveydet, muodot); });
    // A4 less the printer's edges is 20.15 cm: (20.15 - 1.5 - 2 x 0.1) / 2 = 9.22 cm, 53 characters.
    EXPECT_EQ(leveydet, " 53; 53;");
}

TEST_F(Levylle, EqualWidthTable) {
    db::Recordset rs = taulu("Nimi TEXT(20), Hinta DOUBLE, Kpl LONG, Pvm DATETIME",
                             {{"Ruuvi", 2.5, 3, QDate(2004, 3, 5)}, {"Mutteri", QVariant(), 12, QVariant()}});
    const QByteArray tasa = tiedostoon([&](rt::FileNum n) { EuroBasYht2::se_RsLevylleTasa(rs, n); });
    const auto oik = [](const QString& t) { return t.rightJustified(15) + " "; };
    const auto vas = [](const QString& t) { return t.leftJustified(15) + " "; };
    EXPECT_EQ(tasa, viiva(64) + rivi(oik("Nimi") + oik("Hinta") + oik("Kpl") + oik("Pvm")) + viiva(64) +
                        rivi(vas("Ruuvi") + oik("2,50") + oik("3") + oik("5.3.2004")) +
                        rivi(vas("Mutteri") + oik("") + oik("12") + oik("")) + viiva(64) +
                        rivi(oik("") + oik("2,50") + oik("") + oik("")));
    const QByteArray leveampi =
        tiedostoon([&](rt::FileNum n) { EuroBasYht2::se_RsLevylleTasa(rs, n, 30, true); });
    const QList<QByteArray> rivit = leveampi.split('\n');
    EXPECT_EQ(rivit[0], QByteArray(79, '-') + "\r");
    EXPECT_EQ(rivit[1], rt::encode(QString("Nimi").leftJustified(30) + " " + vas("Hinta") + vas("Kpl") + vas("Pvm")) + "\r");
    EXPECT_TRUE(rivit[3].startsWith(rt::encode(QString("Ruuvi").leftJustified(30) + " ")));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Levylle, CsvQuotesValuesAndOnlyTheHeadingNamesThatNeedIt) {
    db::Recordset rs = taulu("Nimi TEXT(40), [Ale;%] DOUBLE, [Sana \"x\"] MEMO",
                             {{"Sanoi \"hei\" ja \"moi\"", 1.5, "rivi\r\ntoinen"}, {QVariant(), QVariant(), "c"}});
    const QByteArray csv = tiedostoon([&](rt::FileNum n) { EuroBasYhteinen::se_RsLevylleCsvPatka(rs, n); });
    EXPECT_EQ(csv, QByteArray("Nimi;\"Ale;%\";\"Sana \"\"x\"\"\";\r\n"
                              "\"Sanoi \"\"hei\"\" ja \"\"moi\"\"\";\"1,5\";\"rivi\r\ntoinen\";\r\n"
                              "\"\";\"\";\"c\";\r\n"));
    db::Recordset tyhja = taulu("A TEXT(5)", {}, "Tyhja");
    EXPECT_EQ(tiedostoon([&](rt::FileNum n) { EuroBasYhteinen::se_RsLevylleCsvPatka(tyhja, n); }), QByteArray());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Levylle, ManyRowsComeOutWholeInBothWriters) {
    // Enough rows that the files are written in several blocks: every line must come out
    // once, whole and in order, encoded as Windows-1252 line by line ("Ω" is not in it).
    struct Tapaus {
        QVariant nimi, summa;
        QString csv, tasa; // the row's cells
    };
    const auto oik = [](const QString& t) { return t.rightJustified(15) + " "; };
    const auto vas = [](const QString& t) { return t.left(15).leftJustified(15) + " "; };
    const QList<Tapaus> tapaukset = {
        {QString::fromUtf8("Mäki; Pekka"), 1.5, QString::fromUtf8("\"Mäki; Pekka\";\"1,5\";"),
         vas(QString::fromUtf8("Mäki; Pekka")) + oik("1,50")},
        {"Oy \"Testi\" Ab", -12.25, "\"Oy \"\"Testi\"\" Ab\";\"-12,25\";", vas("Oy \"Testi\" Ab") + oik("-12,25")},
        {QVariant(), QVariant(), "\"\";\"\";", vas("") + oik("")},
        {QString::fromUtf8("Ω € ja pitkä nimi"), 1234567.75, QString::fromUtf8("\"Ω € ja pitkä nimi\";\"1234567,75\";"),
         vas(QString::fromUtf8("Ω € ja pitkä nimi")) + oik("1234567,75")},
        {"", 0.0, "\"\";\"0\";", vas("") + oik("0,00")},
    };
    QList<QVariantList> rivit;
    QByteArray csv = rivi("Nimi;Summa;"), tasa = viiva(32) + rivi(oik("Nimi") + oik("Summa")) + viiva(32);
    for (int i = 0; i < 3000; ++i) {
        const Tapaus& t = tapaukset[i % tapaukset.size()];
        rivit << QVariantList{t.nimi, t.summa};
        csv += rivi(t.csv);
        tasa += rivi(t.tasa);
    }
    // 600 times 1,5 - 12,25 + 1234567,75: exact in binary, so the sum has one spelling.
    tasa += viiva(32) + rivi(oik("") + oik("740734200,00"));
    kanta.BeginTrans();
    db::Recordset rs = taulu("Nimi TEXT(40), Summa DOUBLE", rivit);
    kanta.CommitTrans();
    EXPECT_EQ(tiedostoon([&](rt::FileNum n) { EuroBasYhteinen::se_RsLevylleCsvPatka(rs, n); }), csv);
    EXPECT_EQ(tiedostoon([&](rt::FileNum n) { EuroBasYht2::se_RsLevylleTasa(rs, n); }), tasa);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Levylle, AmountsReadAsFormatAndCStrWriteThem) {
    // Half cents as the decimal form shows them (2.675 is 2.67499... in binary), figures that
    // round to zero without a sign, carries into the whole part, the largest amounts.
    const QList<double> luvut = {2.675,  1.005,     0.005, 0.0049999, -0.004,   -0.005, 9.995,  99999.995,
                                 -1234.5, 1e-20,    0.0,   -0.0,      1e14 + 0.125, 123456789012.345,
                                 999999999999.995, 1e16, -7.0};
    QList<QVariantList> rivit;
    for (double v : luvut) rivit << QVariantList{v};
    db::Recordset rs = taulu("Summa DOUBLE", rivit);
    const QList<QByteArray> tulos =
        tiedostoon([&](rt::FileNum n) { EuroBasYht2::se_RsLevylleTasa(rs, n, 25); }).split('\n');
    ASSERT_EQ(tulos.size(), luvut.size() + 6);
    for (int i = 0; i < luvut.size(); ++i)
        EXPECT_EQ(tulos[i + 3], rt::encode(rt::Format(luvut[i], "0.00").rightJustified(25) + " ") + "\r") << luvut[i];
    // The CSV writes each amount as CStr does: plain, or with an exponent from 1E+15 and
    // below 1E-04.
    const QList<QByteArray> csv =
        tiedostoon([&](rt::FileNum n) { EuroBasYhteinen::se_RsLevylleCsvPatka(rs, n); }).split('\n');
    const QList<double> lisaa = {1e15, 123456789012345.0, 0.0001, 0.00012345678901234, 0.00009, -1e-20, 1.0 / 3};
    for (int i = 0; i < luvut.size(); ++i)
        EXPECT_EQ(csv[i + 1], rt::encode("\"" + rt::CStr(luvut[i]) + "\";") + "\r") << luvut[i];
    db::Recordset muut = taulu("Summa DOUBLE", [&] {
        QList<QVariantList> r;
        for (double v : lisaa) r << QVariantList{v};
        return r;
    }(), "Muut");
    const QList<QByteArray> csv2 =
        tiedostoon([&](rt::FileNum n) { EuroBasYhteinen::se_RsLevylleCsvPatka(muut, n); }).split('\n');
    for (int i = 0; i < lisaa.size(); ++i)
        EXPECT_EQ(csv2[i + 1], rt::encode("\"" + rt::CStr(lisaa[i]) + "\";") + "\r") << lisaa[i];
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Levylle, ThreeFieldCsvChecksItsFieldsBeforeWriting) {
    QStringList sarakkeet;
    QVariantList arvot;
    for (int i = 1; i <= 25; ++i) {
        sarakkeet << QString("K%1 TEXT(5)").arg(i);
        arvot << QString("v%1").arg(i);
    }
    db::Recordset rs = taulu(sarakkeet.join(", "), {arvot});
    EXPECT_EQ(tiedostoon([&](rt::FileNum n) { EuroBasYhteinen::se_RsLevylleCsvPatka3(rs, n); }),
              QByteArray("K3;K7;K25;\r\n\"v3\";\"v7\";\"v25\";\r\n"));
    ASSERT_TRUE(reports.isEmpty()) << raportit();

    db::Recordset lyhyt = taulu("A TEXT(5), B TEXT(5), C TEXT(5), D TEXT(5), E TEXT(5), F TEXT(5), G TEXT(5)",
                                {{"a", "b", "c", "d", "e", "f", "g"}}, "Lyhyt");
    // The caller's file stays open and gets nothing: its next line is the first.
    const QByteArray tulos = tiedostoon([&](rt::FileNum n) {
        EuroBasYhteinen::se_RsLevylleCsvPatka3(lyhyt, n);
        rt::Print(n, "seuraava");
    });
    EXPECT_EQ(tulos, QByteArray("seuraava\r\n"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9307);
    EXPECT_EQ(reports[0].rutiini, "se_RsLevylleCsvPatka3");
}

} // namespace
