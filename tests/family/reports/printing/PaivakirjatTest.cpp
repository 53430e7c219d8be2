// Journal printouts with their totals block and balance, the screen journal with its accept
// button, and turning rows with a negative amount.
#include "tests/family/reports/printing/PerhetulosteFixture.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/PdfLuku.h"

#include "family/reports/printing/Paivakirjat.h"
#include "output/frmRuudulle.h"
#include "platform/print/PdfBackend.h"
#include "shell/frmPerustiedot.h"

#include <QFile>

using namespace perhetuloste;

namespace {

const char* kPvkSarakkeet = "Tosite TEXT(10), Pvm TEXT(10), Laji TEXT(5), Kp TEXT(5), Lasku TEXT(10), "
                            "Selite1 TEXT(30), Selite2 TEXT(30), Debet TEXT(10), Kredit TEXT(10), Summa DOUBLE, "
                            "Merkki TEXT(1)";

class Paivakirjat : public PerhetulosteTest {
  protected:
    db::Recordset paivakirja(const QList<QVariantList>& rivit, const QString& nimi = "Pvk") {
        QList<QVariantList> r;
        for (const QVariantList& v : rivit) // voucher, Debet, Kredit, amount
            r << QVariantList{v[0], "1.3.2004", "S", "", "100", "Suoritus", "", v[1], v[2], v[3], "x"};
        return taulu(kPvkSarakkeet, r, nimi);
    }
    // The value printed on the totals line of the label, ending 1 cm from the right edge.
    QString summarivi(const QString& nimi, int sivu = 1) const {
        const print::Item* n = etsi(nimi, sivu);
        if (!n) return "<ei riviä>";
        EXPECT_NEAR(vasenReuna(n), 13.5, 0.001) << nimi.toStdString();
        for (const print::Item* t : tekstit(laser->lastJob(), sivu))
            if (t != n && std::abs(t->at.y() - n->at.y()) < 1) {
                EXPECT_NEAR(oikeaReuna(t), print::printer().ScaleWidth() - 1, 0.001);
                return t->text;
            }
        return "<ei arvoa>";
    }
    // The journal's own database: rows of the account on both sides.
    QString saldokanta(const QString& tili, double debet, double kredit) {
        const QString polku = scratch.file("pvk.qex");
        QFile::remove(polku);
        db::Database d = db::CreateDatabase(polku);
        d.Execute("CREATE TABLE [pvk01_suorituspäiväkirja] (Debet TEXT(10), Kredit TEXT(10), Summa DOUBLE)");
        d.executeWith("INSERT INTO [pvk01_suorituspäiväkirja] VALUES (?, '3000', ?)", {tili, debet / 2});
        d.executeWith("INSERT INTO [pvk01_suorituspäiväkirja] VALUES (?, '3000', ?)", {tili, debet / 2});
        d.executeWith("INSERT INTO [pvk01_suorituspäiväkirja] VALUES ('3000', ?, ?)", {tili, kredit});
        d.executeWith("INSERT INTO [pvk01_suorituspäiväkirja] VALUES ('1911', '1912', 999)", {});
        d.Close();
        return polku;
    }
    void tulosta(db::Recordset& rs, const QString& polku, const QString& tili, int etumerkki = -1) {
        QString o, l = "1;1.5;0;0;0;3;0;1.5;1.5;2.5;0;", m = "v;v;v;v;v;v;v;v;v;0.00;v;";
        EuroBasYhteinen::se_RsPaperilleSuorPvk(etumerkki, "Suoritukset yht.", tili, polku, "pvk01_suorituspäiväkirja",
                                               rs, "Suorituspäiväkirja", "", "", o, l, m, "", 10, "");
    }
};

TEST_F(Paivakirjat, EmptyJournalSaysSoUnderItsTitle) {
    db::Recordset rs = paivakirja({});
    h->expectMsgBox("Ei tulostettavia rivejä.");
    tulosta(rs, saldokanta("1910", 0, 0), "1910");
    EXPECT_EQ(h->shownBoxes(), QStringList{"Suorituspäiväkirja | Ei tulostettavia rivejä."});
    EXPECT_TRUE(laser->jobs().empty());
}

TEST_F(Paivakirjat, TotalsBlockCountsAndBalance) {
    db::Recordset rs = paivakirja({{"5", "1910", "****", 100.0},
                                   {"5", "1910", "", 20.0},
                                   {"6", "", "3000", -40.0},
                                   {"5", "****", "3000", -60.0}});
    // The payment journal (sign -1) with debits 300 and credits 500 on the account: 200. An
    // account with an apostrophe reaches the queries as a value.
    tulosta(rs, saldokanta("19'10", 300, 500), "19'10");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(summarivi("Debet yht."), "120,00");
    EXPECT_EQ(summarivi("Kredit yht."), "100,00"); // -40 and -60, their sign turned
    EXPECT_EQ(summarivi("Rivejä"), " 4 kpl");
    EXPECT_EQ(summarivi("Vientejä"), " 4 kpl"); // "****" and empty accounts are no entries
    EXPECT_EQ(summarivi("Tositteita"), " 3 kpl"); // 5, 5, 6, 5
    EXPECT_EQ(summarivi("Suoritukset yht."), "200,00");
    EXPECT_TRUE(etsi("Testi Oy"));
    EXPECT_TRUE(etsi("Sivu 1"));
    EXPECT_FALSE(etsi("-100,00")); // no column sums
    // The invoicing journal (sign 1) of the same figures: -200.
    tulosta(rs, saldokanta("1700", 300, 500), "1700", 1);
    EXPECT_EQ(summarivi("Suoritukset yht."), "-200,00");
}

TEST_F(Paivakirjat, HiddenAccountColumnsCountNothing) {
    db::Recordset rs = paivakirja({{"1", "1910", "3000", 10.0}, {"2", "1910", "3000", 5.0}});
    QString o, l = "0;1.5;0;0;0;3;0;0;1.5;2.5;0;", m;
    EuroBasYhteinen::se_RsPaperilleSuorPvk(-1, "Saldo", "1910", saldokanta("1910", 0, 0), "pvk01_suorituspäiväkirja",
                                           rs, "Pvk", "", "", o, l, m, "", 10, "");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(summarivi("Debet yht."), "0,00");
    EXPECT_EQ(summarivi("Kredit yht."), "-15,00");
    EXPECT_EQ(summarivi("Vientejä"), " 2 kpl");
    EXPECT_EQ(summarivi("Tositteita"), " 0 kpl");
    EXPECT_EQ(m, "v;v;v;v;v;v;v;v;v;0.00;v;"); // the default formats handed back
}

TEST_F(Paivakirjat, TotalsBlockMovesToANewPageWithFewerThanEightLinesLeft) {
    db::Recordset rs = paivakirja({{"1", "1910", "****", 10.0}, {"2", "1910", "****", 20.0}});
    const QString polku = saldokanta("1910", 30, 0);
    tulosta(rs, polku, "1910");
    const double h = cm(etsi("10,00")->heightTwips);
    const double viimeinen = cm(etsi("20,00")->at.y());
    // After the last row 7 text heights are left above the bottom margin.
    sivukoko(20, viimeinen + 1.1 * h + 2.5 + 7 * h);
    tulosta(rs, polku, "1910");
    const print::Recording& job = laser->lastJob();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    ASSERT_EQ(job.pageCount(), 2);
    EXPECT_TRUE(etsi("Sivu 1", 1));
    EXPECT_TRUE(etsi("Suorituspäiväkirja", 2)); // the full header again
    EXPECT_EQ(summarivi("Debet yht.", 2), "30,00");
    EXPECT_EQ(summarivi("Suoritukset yht.", 2), "-30,00");
    // With 9 heights left it stays on the page, under a rule.
    sivukoko(20, viimeinen + 1.1 * h + 2.5 + 9 * h);
    tulosta(rs, polku, "1910");
    EXPECT_EQ(laser->lastJob().pageCount(), 1);
}

TEST_F(Paivakirjat, VariantWithoutBalance) {
    // The amount of a row is its field 9; empty voucher numbers count no voucher.
    db::Recordset rs = paivakirja({{"", "1910", "****", 12.5}, {"", "1910", "3000", 2.5}});
    QString o, l = "1;1.5;0;0;0;3;0;1.5;1.5;2.5;0;", m = "v;v;v;v;v;v;v;v;v;0.00;v;";
    EuroBasYhteinen::se_RsPaperilleSuorPvkXf(rs, "Laskutuspäiväkirja", "", "", o, l, m, "", 10, "");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(summarivi("Debet yht."), "15,00");
    EXPECT_EQ(summarivi("Kredit yht."), "-2,50");
    EXPECT_EQ(summarivi("Tositteita"), " 0 kpl");
    EXPECT_FALSE(etsi("Suoritukset yht."));
    EXPECT_TRUE(etsi("Sivu 1"));
}

TEST_F(Paivakirjat, ScreenJournalPrintsOnlyWhenAccepted) {
    db::Recordset rs = paivakirja({{"1", "1910", "3000", 1234.5}});
    int nakyvia = -1;
    h->onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& w) {
        forms::DBGrid& g = w.grdRuudulle;
        EXPECT_FALSE(g.Columns(10).Visible());
        EXPECT_EQ(g.Columns(9).NumberFormat(), "### ### ### ##0.00");
        EXPECT_LT(g.Columns(2).Width(), g.Columns(1).Width());
        EXPECT_TRUE(w.cmdTulosta.Visible());
        EXPECT_EQ(w.cmdTulosta.Caption(), "Tulosta");
        nakyvia = 1;
        h->click(w.cmdTulosta);
    });
    EuroBasYhteinen::se_RsRuudullePvk(rs);
    EXPECT_EQ(nakyvia, 1);
    EXPECT_FALSE(Perusasetukset::gPeruttu);
    // Closed any other way the flag stays set.
    h->onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& w) { h->click(w.cmdSulje); });
    EuroBasYhteinen::se_RsRuudullePvk(rs);
    EXPECT_TRUE(Perusasetukset::gPeruttu);
    // The plain modal grid has no accept button.
    h->onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& w) {
        EXPECT_FALSE(w.cmdTulosta.Visible());
        h->click(w.cmdSulje);
    });
    EuroBasYht2::se_RsRuudulleModaalinen(rs);
    // An empty journal: the message, or silence with the flag.
    db::Recordset tyhja = paivakirja({}, "Tyhja");
    EuroBasYhteinen::se_RsRuudullePvk(tyhja, true);
    h->expectMsgBox("Ei tulostettavia rivejä.");
    EuroBasYhteinen::se_RsRuudullePvk(tyhja);
    // Once only: the call with the flag showed nothing (the grid windows shown above are
    // listed too).
    EXPECT_EQ(h->shownBoxes().filter("Ei tulostettavia"), QStringList{"Tulostus ruudulle | Ei tulostettavia rivejä."});
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A screen journal that the memory left to the program (a limit on its address space) does not
// hold: at every limit the journal is either shown, or the memory that ran out is raised to the
// caller, which tells it with what the journal is, the window gone; never a problem window.
TEST_F(Paivakirjat, AScreenJournalThatRunsOutOfMemoryLeavesItToItsCaller) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory takes no limit";
#endif
    const QString polku = scratch.file("iso.qex");
    {
        db::Database d = db::CreateDatabase(polku);
        d.Execute(QString("CREATE TABLE Pvk (") + kPvkSarakkeet + ")");
        d.BeginTrans();
        for (int i = 0; i < 50000; ++i)
            d.executeWith("INSERT INTO Pvk VALUES (?, '1.3.2004', 'S', '', ?, ?, '', '1910', '3000', ?, 'x')",
                          {QString::number(i), QString::number(100000 + i),
                           QString("Suoritus asiakkaalta %1, lasku %2").arg(i % 977).arg(i), i * 1.25});
        d.CommitTrans();
        d.Close();
    }
    enum { Naytetty = 0, Nostettu = 1, Pulma = 2, Muuta = 3 };
    int nostettuja = 0;
    int viimeinen = -1;
    for (qint64 lisaa = 64 << 10; lisaa <= qint64(64) << 20; lisaa *= 2) {
        SCOPED_TRACE(QString("%1 kB more memory").arg(lisaa >> 10).toStdString());
        viimeinen = testsupport::lapsessa([] {}, [&] {
            db::Database d = db::openOutsideDatabase(polku);
            db::Recordset rs = d.OpenRecordset("Pvk", db::dbOpenDynaset);
            bool naytetty = false;
            h->onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& w) {
                naytetty = true;
                h->click(w.cmdSulje);
            });
            if (!testsupport::rajaaUusiMuisti(lisaa)) ::_exit(121);
            try {
                EuroBasYhteinen::se_RsRuudullePvk(rs);
            } catch (...) {
                if (!korvio::handlingOutOfMemory()) return int(Muuta);
                return reports.isEmpty() && !forms::loadedInstance<frmRuudulleModaalinen>() ? int(Nostettu)
                                                                                             : int(Muuta);
            }
            if (!reports.isEmpty()) return int(Pulma);
            return naytetty ? int(Naytetty) : int(Muuta);
        });
        ASSERT_TRUE(viimeinen == Naytetty || viimeinen == Nostettu)
            << viimeinen << " (2: a problem window, 3: another failure, or the window left loaded)";
        nostettuja += viimeinen == Nostettu;
    }
    EXPECT_GT(nostettuja, 0);
    EXPECT_EQ(viimeinen, Naytetty);
}

TEST_F(Paivakirjat, NegativeRowsAreTurned) {
    db::Recordset rs = paivakirja({{"1", "1910", "****", -50.0}, {"2", "1910", "3000", 0.0}, {"3", QVariant(), "3000", -5.0}});
    EuroBasYhteinen::se_RsKaannaDKJosSummaNeg(rs);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const QList<QStringList> r = rivit("Pvk");
    EXPECT_EQ(r[0].mid(7, 3), (QStringList{"****", "1910", "50"}));
    EXPECT_EQ(r[1].mid(7, 3), (QStringList{"1910", "3000", "0"}));
    EXPECT_EQ(r[2].mid(7, 3), (QStringList{"3000", "", "5"}));
}

// A journal with its totals block, as a PDF read back: its title, every row once, and the
// counts of rows and vouchers in the totals block. The file goes to the scratch folder, or to
// KORVIO_PDF_KANSIO to be looked at.
TEST_F(Paivakirjat, PdfOfAJournal) {
    QList<QVariantList> r;
    for (int i = 1; i <= 30; ++i)
        r << QVariantList{QString::number(100 + i / 2), i % 3 ? "1910" : "****", i % 3 ? "1700" : "3000",
                          i % 5 ? 100.0 + i * 12.35 : -(40.0 + i)};
    db::Recordset rs = paivakirja(r);
    const QString polku = saldokanta("1700", 820, 2450.5);
    const QString tiedosto = testsupport::uusiPdf(scratch, "perhe-paivakirja.pdf");
    {
        auto pdf = std::make_shared<print::PdfBackend>(tiedosto);
        print::Redirect ohjaus(pdf);
        QString o = "Tosite;Pvm;;;;Selite;;Debet;Kredit;Summa", l = "1.3;1.8;0;0;0;5;0;1.7;1.7;2.5;0;",
                m = "v;v;v;v;v;v;v;v;v;0.00;v;";
        EuroBasYhteinen::se_RsPaperilleSuorPvk(-1, "Suoritukset yht.", "1700", polku, "pvk01_suorituspäiväkirja", rs,
                                               "Myyntireskontran suorituspäiväkirja jaksolta 1.3.2004 - 31.3.2004",
                                               "", "", o, l, m, "", 10, "");
    }
    ASSERT_TRUE(reports.isEmpty()) << raportit();

    const QString teksti = testsupport::pdfSivut(tiedosto).join('\f');
    EXPECT_TRUE(teksti.startsWith("Myyntireskontran suorituspäiväkirja jaksolta 1.3.2004 - 31.3.2004"))
        << teksti.toStdString();
    EXPECT_EQ(testsupport::osumat(teksti, "(?m)^1[01]\\d +1\\.3\\.2004 +Suoritus ").size(), 30) << teksti.toStdString();
    EXPECT_TRUE(teksti.contains(QRegularExpression("\n115 +1\\.3\\.2004 +Suoritus +\\*\\*\\*\\* +3000 +-70,00\n")))
        << teksti.toStdString();
    EXPECT_TRUE(teksti.contains(QRegularExpression("Rivejä +30 kpl"))) << teksti.toStdString();
    EXPECT_TRUE(teksti.contains(QRegularExpression("Tositteita +16 kpl"))) << teksti.toStdString();
}

} // namespace
