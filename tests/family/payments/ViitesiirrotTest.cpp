// Reference payments from bank notifications (camt.054): which entries and transactions
// give rows, what the rows hold, the public sample files of Debian's Tryton SEPA module,
// failures, and where the work databases go.
#include "family/payments/Viitesiirrot.h"
#include "platform/os/TempFolder.h"
#include "tests/family/payments/SepaTestiapu.h"

#include <QDir>
#include <QProcess>

using namespace SEPA;

namespace {

struct Rivi {
    QString iban, kirjaus, arvo, maksaja, viite;
    double summa;
    bool operator==(const Rivi&) const = default;
};

void PrintTo(const Rivi& r, std::ostream* os) {
    *os << '[' << r.iban.toStdString() << ' ' << r.kirjaus.toStdString() << ' ' << r.arvo.toStdString()
        << " '" << r.maksaja.toStdString() << "' '" << r.viite.toStdString() << "' " << r.summa << ']';
}

class Viitesiirrot : public SepaTesti {
  protected:
    static std::vector<Rivi> rivit(db::Recordset rs, bool iban) {
        std::vector<Rivi> tulos;
        for (; !rs.Eof(); rs.MoveNext())
            tulos.push_back({iban ? rs["IBAN"].Value().toString() : QString(),
                             rs["Kirjauspäivä"].Value().toString(), rs["Arvopäivä"].Value().toString(),
                             rs["MaksajanNimi"].Value().toString(), rs["Viite"].Value().toString(),
                             rs["Summa"].Value().toDouble()});
        rs.Close();
        return tulos;
    }
    static std::vector<Rivi> ilmanIbania(std::vector<Rivi> r) {
        for (Rivi& x : r)
            x.iban.clear();
        return r;
    }

    // The public sample files, fetched once into the build tree.
    static QStringList naytteet() {
        const QString kansio = QStringLiteral(KORVIO_CAMT054_NAYTTEET);
        QStringList nimet = QDir(kansio).entryList({"camt.054*.xml"}, QDir::Files, QDir::Name);
        if (nimet.isEmpty()) {
            QProcess::execute(QStringLiteral(KORVIO_HAE_CAMT054), {kansio});
            nimet = QDir(kansio).entryList({"camt.054*.xml"}, QDir::Files, QDir::Name);
        }
        for (QString& n : nimet)
            n = kansio + '/' + n;
        return nimet;
    }

    const std::vector<Rivi> kOdotetut = {
        {"FI2112345600000785", "2011-03-15", "2011-03-16", "Oy A & B", "12344", 100.5},
        // The second transaction lacks its amount: no row, nothing taken from the third,
        // whose payer is the one carried over within the entry.
        {"FI2112345600000785", "2011-03-15", "2011-03-16", QString::fromUtf8("Äijälä    Matti"), "", 20},
        {"FI2112345600000785", "2011-03-17", "2011-03-17", "Viides", "RF18539007547034", 5},
        {"FI7944052020036082", "2011-03-18", "2011-03-18", "Uusi Muoto Oy", "12344", 7.25},
    };
};

TEST_F(Viitesiirrot, RowsOfOurOwnNotification) {
    const QString polku = kultainen("viitesiirrot.xml");
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(polku), true), kOdotetut);
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(polku), false), ilmanIbania(kOdotetut));

    // The same file on one line with four-blank indentation reads the same.
    QByteArray yksiRivi = lue(polku);
    yksiRivi.replace("\r\n", "    ").replace("\n", "    ");
    kirjoitaTeksti(scratch.file("yksirivi.xml"), yksiRivi);
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(scratch.file("yksirivi.xml")), true), kOdotetut);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// The same booking twice in one file (one account-servicer reference) comes in once, and a
// message tells how many repeats were passed over; both importers alike.
TEST_F(Viitesiirrot, AnEntryThatTheFileHoldsTwiceComesInOnce) {
    QByteArray teksti = lue(kultainen("viitesiirrot.xml"));
    const int alku = teksti.indexOf("<Ntry>");
    const int loppu = teksti.indexOf("</Ntry>", alku) + int(strlen("</Ntry>"));
    ASSERT_TRUE(teksti.mid(alku, loppu - alku).contains("<AcctSvcrRef>A1</AcctSvcrRef>"));
    const QByteArray kirjaus = teksti.mid(alku, loppu - alku);
    teksti.insert(loppu, "\n" + kirjaus + "\n" + kirjaus);
    kirjoitaTeksti(scratch.file("kahdesti.xml"), teksti);
    h->expectMsgBox("ohitettuja toistoja 2");
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRsIBAN(scratch.file("kahdesti.xml")), true), kOdotetut);
    h->expectMsgBox("ohitettuja toistoja 2");
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(scratch.file("kahdesti.xml")), false), ilmanIbania(kOdotetut));
    // Entries of their own references, or none, are all taken.
    QByteArray omat = lue(kultainen("viitesiirrot.xml"));
    omat.insert(loppu, "\n" + QByteArray(kirjaus).replace("<AcctSvcrRef>A1<", "<AcctSvcrRef>A9<"));
    kirjoitaTeksti(scratch.file("omat.xml"), omat);
    EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(scratch.file("omat.xml")), false).size(), kOdotetut.size() + 2);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Viitesiirrot, TheRecordsetIsUpdatable) {
    db::Recordset rs = SEPA_ISOsaapuvatToRs(kultainen("viitesiirrot.xml"));
    ASSERT_FALSE(rs.isNothing());
    EXPECT_EQ(rs.RecordCount() > 0, true);
    rs.Edit();
    rs["Viite"] = QStringLiteral("kohdistettu");
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs["Viite"].Value().toString(), "kohdistettu");
    rs.Close();
}

TEST_F(Viitesiirrot, PublicSampleFiles) {
    const QStringList nimet = naytteet();
    if (nimet.isEmpty())
        GTEST_SKIP() << "tryton-modules-account-payment-sepa could not be fetched (apt-get download); "
                        "its camt.054 samples were not read";
    ASSERT_EQ(nimet.size(), 4);
    // As shipped the samples hold one booked credit in Swedish crowns without a structured
    // reference: no rows. With the amounts in euros and a reference added, the two newer
    // layouts (amount in the transaction details) give their payment; the two older ones
    // carry no transaction amount and still give none.
    const std::vector<Rivi> euroina[] = {
        {},
        {},
        {{"", "2010-10-18T13:15:00+01:00", "2010-10-18", "MUELLER", "RF18539007547034", 105678.5}},
        {{"", "2010-10-18T13:15:00+01:00", "2010-10-18", "MUELLER", "RF18539007547034", 0}},
    };
    for (int i = 0; i < nimet.size(); ++i) {
        SCOPED_TRACE(nimet[i].toStdString());
        db::Recordset rs = SEPA_ISOsaapuvatToRsIBAN(nimet[i]);
        ASSERT_FALSE(rs.isNothing());
        EXPECT_EQ(rivit(rs, true), std::vector<Rivi>{});
        QByteArray teksti = lue(nimet[i]);
        teksti.replace("Ccy=\"SEK\"", "Ccy=\"EUR\"")
            .replace("Ccy = \"SEK\"", "Ccy = \"EUR\"")
            .replace("</TxDtls>", "<RmtInf><Strd><CdtrRefInf><Ref>RF18539007547034</Ref></CdtrRefInf></Strd>"
                                  "</RmtInf></TxDtls>");
        kirjoitaTeksti(scratch.file("euroina.xml"), teksti);
        EXPECT_EQ(rivit(SEPA_ISOsaapuvatToRs(scratch.file("euroina.xml")), false), euroina[i]);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Viitesiirrot, FailuresGiveNoRecordset) {
    kirjoitaTeksti(scratch.file("rikki.xml"), "<Document><Ntfctn><Ntry><CdtDbtInd>CRDT</Ntry></Document>");
    kirjoitaTeksti(scratch.file("kesken.xml"), "<Document><Ntfctn><Ntry>");
    kirjoitaTeksti(scratch.file("tyhja.xml"), " \r\n");
    const struct {
        const char* tiedosto;
        int virhe;
    } tapaukset[] = {{"puuttuu.xml", 53}, {"rikki.xml", 5}, {"kesken.xml", 62}, {"tyhja.xml", 62}};
    for (const auto& t : tapaukset) {
        reports.clear();
        EXPECT_TRUE(SEPA_ISOsaapuvatToRs(scratch.file(t.tiedosto)).isNothing()) << t.tiedosto;
        ASSERT_EQ(reports.size(), 1) << t.tiedosto;
        EXPECT_EQ(reports[0].koodi, 9540);
        EXPECT_EQ(reports[0].virhe, t.virhe) << t.tiedosto;
        EXPECT_EQ(reports[0].moduuli, "SEPA.bas");
        EXPECT_EQ(reports[0].rutiini, "SEPA_ISOsaapuvatToRs");
    }
    reports.clear();
    EXPECT_TRUE(SEPA_ISOsaapuvatToRsIBAN(scratch.file("rikki.xml")).isNothing());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9547);
    // An empty notification is an empty table for the account-wise import.
    reports.clear();
    db::Recordset rs = SEPA_ISOsaapuvatToRsIBAN(scratch.file("tyhja.xml"));
    ASSERT_FALSE(rs.isNothing());
    EXPECT_TRUE(rs.Eof());
    rs.Close();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Viitesiirrot, WorkDatabasesStayInThePrivateFolder) {
    const QString kansio = os::instanceTempFolder();
    const auto tyokannat = [&] {
        return QDir(kansio).entryList({"~isosaap-*.tmp"}, QDir::Files | QDir::Hidden);
    };
    const QStringList ennen = tyokannat();
    rivit(SEPA_ISOsaapuvatToRs(kultainen("viitesiirrot.xml")), false);
    const QStringList eka = tyokannat();
    rivit(SEPA_ISOsaapuvatToRs(kultainen("viitesiirrot.xml")), false);
    const QStringList toka = tyokannat();
    // Each import has a database of its own; the previous one is removed.
    ASSERT_EQ(eka.size(), 1);
    ASSERT_EQ(toka.size(), 1);
    EXPECT_NE(eka, toka);
    EXPECT_TRUE(QDir(dataRoot).entryList({"~iso*", "camt054.tmp", "~apu04*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(kansio).absolutePath().startsWith(os::privateTempFolder()));
}

} // namespace
