// The payment journal: entries by payment class, the journal by account, the replaced and
// refused files, the difference account, and the prints with their closing balances.
#include "ReskontraTestiapu.h"

#include "family/payments/Suorituspaivakirja.h"
#include "output/frmRuudulle.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/OmaLevy.h"

#include <QCryptographicHash>

using namespace reskontra;

namespace {

// The ledger columns a payment of the generated ones fills, in the order of suoritusrivi().
const QStringList kSuoritussarakkeet = {
    "Suorituksen tositenumero", "Viimeisin suorituspäivä", "Laskunnumero", "Asiakkaan nimi", "Pankkitili",
    "Korkotili", "Kassa-ale tili", "Asiakasnumero", "Istunto", "Suorituksen istunto", "Viimeisin suoritus mk",
    "Suoritusta mk", "Ylikorkoa mk", "Kassa-alea mk", "Avoinna mk", "Laskun pvm", "Eräpäivä", "Laskutettu mk",
    "Asiakkaan osoite", "Asiakkaan paikka", "Viitenumero", "Tila"};

// Payment k of a ledger as varied as a company's: every class of entry, vouchers that tie or
// carry letters, dates at and outside the period's bounds, long and empty accounts and names,
// sessions that match a difference before or after it (with another letter case, with an
// apostrophe) or not at all, empty amounts and amounts kept as text. The same k gives the same
// payment on every run.
QVariantList suoritusrivi(int k) {
    quint32 x = quint32(k) * 2654435761u + 12345u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    const auto osa = [x](int siirto, quint32 n) { return int((x >> siirto) % n); };
    const QVariant N;
    QVariant tosite = QString::number(1000 + k - (k % 7 == 3 ? 1 : 0)); // ties with the one before
    if (k % 29 == 0) tosite = tosite.toString() + "a";
    if (k % 31 == 0) tosite = "  " + tosite.toString();
    if (k % 97 == 50) tosite = N;
    QVariant pvm = QString("%1.3.2024").arg(1 + k % 31);
    if (k % 37 == 0) pvm = "1.4.2024";
    if (k % 41 == 0) pvm = "29.2.2024";
    if (k % 43 == 0) pvm = " ";
    if (k % 47 == 0) pvm = N;
    QVariant lasku = "L" + QString::number(k);
    if (k % 19 == 0) lasku = "LASKU-" + QString::number(k * 1000);
    if (k % 61 == 0) lasku = N;
    QVariant nimi = QString("Asiakas %1 Oy").arg(k);
    if (k % 13 == 0) nimi = QString("Äijälän Öljy ja Sähkö Osakeyhtiö %1").arg(k);
    if (k % 67 == 0) nimi = N;
    const QVariant pankit[] = {"1910", "1910", "1910", "1910", "1920", "191012345", "", N};
    const QVariant pankki = pankit[osa(3, 8)];
    const QVariant korko = k % 23 == 0 ? QVariant("") : QVariant("8400");
    const QVariant aleTili = k % 59 == 0 ? N : QVariant("3450");
    QVariant asiakas = (k % 11 == 0 ? "a" : "A") + QString::number(k % 17);
    if (k % 71 == 0) asiakas = N;
    QVariant istunto = "I" + QString::number(k % 23);
    if (k % 9 == 0) istunto = "Kassa '" + QString::number(k % 4);
    if (k % 5 == 0) istunto = N;
    const QVariant suorIstunnot[] = {"I" + QString::number((k + 5) % 23), "i" + QString::number((k + 2) % 23),
                                     "Kassa '" + QString::number(k % 4), "X" + QString::number(k), N,
                                     "I" + QString::number(k % 23)};
    const QVariant suorIstunto = suorIstunnot[osa(6, 6)];

    const double summa = 1 + osa(9, 100000) / 100.0;
    QVariant p, s, i = k % 3 ? QVariant(0.0) : N, c = k % 4 ? QVariant(0.0) : N;
    const double erot[] = {10.0, -5.5, 0.004, 0.006, -0.1, 250.25};
    switch (osa(20, 10)) {
    case 4: { // interest
        const double korkoa = k % 8 == 4 ? 0.004 : osa(12, 500) / 100.0 + 0.01;
        s = summa;
        i = korkoa;
        p = summa + korkoa;
        break;
    }
    case 5: { // cash discount, taken or given back
        const double ale = (osa(12, 300) / 100.0 + 0.01) * (k % 2 ? -1 : 1);
        s = summa;
        c = ale;
        p = summa - ale;
        if (k % 3 == 0) i = 1.0;
        break;
    }
    case 6: // difference
        s = summa;
        p = summa + erot[osa(12, 6)];
        break;
    case 7: // difference beside interest; a binary rest of 10,10 - 10,00 - 0,10
        if (k % 2) {
            p = 10.10;
            s = 10.00;
            i = 0.10;
        } else {
            s = summa;
            i = 2.5;
            p = summa + 2.5 + erot[osa(12, 6)];
        }
        break;
    case 8: // paid back
        p = -summa;
        s = -summa;
        if (k % 2) {
            i = -1.25;
            p = -summa - 1.25;
        }
        break;
    case 9: // empty amounts, and amounts kept as text
        switch (k % 3) {
        case 0:
            break;
        case 1:
            p = "12,50";
            s = 12.5;
            break;
        default:
            p = summa;
            break;
        }
        break;
    default: // plain
        p = summa;
        s = summa;
        break;
    }
    const QVariant avoimet[] = {N, 0.0, summa / 2, -10.0, "-5,5"};
    const QVariant avoinna = avoimet[osa(14, 5)];
    return {tosite, pvm, lasku, nimi, pankki, korko, aleTili, asiakas, istunto, suorIstunto, p, s, i, c, avoinna,
            "1.2.2024", "1.3.2024", summa, "Katu " + QString::number(k), "00100 Helsinki",
            QString::number(10000 + k), "2"};
}

// Payments `alku` to `alku` + `montako` - 1 into the ledger's Reskontra, in one transaction.
void lisaaSuoritukset(const QString& laskut, int alku, int montako) {
    QStringList nimet;
    for (const QString& s : kSuoritussarakkeet)
        nimet << "[" + s + "]";
    const QString lause = "INSERT INTO Reskontra (" + nimet.join(", ") + ") VALUES (" +
                          QStringList(kSuoritussarakkeet.size(), "?").join(", ") + ")";
    db::Database d = db::OpenDatabase(laskut);
    d.BeginTrans();
    for (int k = alku; k < alku + montako; ++k)
        d.executeWith(lause, suoritusrivi(k));
    d.CommitTrans();
    d.Close();
}

// The resident memory of this process now ("VmRSS:"), or at its peak since nollaaHuippu()
// ("VmHWM:"), in kB; -1 without /proc.
long muistiKt(const char* avain) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& rivi : f.readAll().split('\n'))
        if (rivi.startsWith(avain)) return rivi.mid(qstrlen(avain)).trimmed().split(' ').first().toLong();
    return -1;
}
void nollaaHuippu() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

class SuorPvkTesti : public ReskontraTest {
  protected:
    void SetUp() override {
        ReskontraTest::SetUp();
        pvk = dataRoot + "/pvk.kvx";
    }
    // A paid ledger item; `muut` overrides or adds columns.
    void suoritus(const QString& tosite, double p, double s, const QVariantMap& muut = {}) {
        QVariantMap k{{"Suorituksen tositenumero", tosite},
                      {"Viimeisin suorituspäivä", "10.3.2024"},
                      {"Laskunnumero", "L" + tosite},
                      {"Asiakkaan nimi", "Asiakas Oy"},
                      {"Pankkitili", "1910"},
                      {"Korkotili", "8400"},
                      {"Kassa-ale tili", "3450"},
                      {"Asiakasnumero", "A1"},
                      {"Istunto", "I" + tosite},
                      {"Suorituksen istunto", "S" + tosite},
                      {"Viimeisin suoritus mk", p},
                      {"Suoritusta mk", s}};
        for (auto it = muut.begin(); it != muut.end(); ++it)
            k[it.key()] = it.value();
        rivi(k);
    }
    // Answers the journal dialog, and the screen journal: printed when `tulosta`.
    void aja(bool tileittain = false, bool tulosta = false, const QString& tili = "1700",
             const QString& erotustili = "2990", const QString& alku = "1.3.2024") {
        h->onModal<frmSuorituspaivakirja>([=, this](frmSuorituspaivakirja& d) {
            nakyiErotustili = d.txtErotustili.Text();
            korvaa(d.txtAlkaen, alku);
            korvaa(d.txtPaattyen, "31.3.2024");
            korvaa(d.txtMyyntisaamiset, tili);
            korvaa(d.txtTositelaji, "SUORITUS9");
            korvaa(d.txtPolku, pvk);
            korvaa(d.txtErotustili, erotustili);
            h->click(d.cmdOK);
        });
        h->onModal<frmRuudulleModaalinen>([=, this](frmRuudulleModaalinen& d) {
            ruudulla = d.datRuudulle.Recordset().RecordCount();
            if (tulosta)
                h->click(d.cmdTulosta);
            else
                h->close(d);
        });
        if (tileittain)
            KoRsTulosta::SuorituspaivakirjaTileittain();
        else
            KoRsTulosta::Suorituspaivakirja();
    }
    // The journal's rows: voucher, invoice number, Debet, Kredit, Summa.
    QList<QStringList> viennit() const {
        QList<QStringList> out;
        for (const QStringList& r : taulunRivit(pvk, "pvk01_suorituspäiväkirja"))
            out << QStringList{r[0], r[4], r[7], r[8], r[9]};
        return out;
    }
    // The whole table of the journal, one line a row in stored order, each value with its type
    // ("<Null>", "int:17", "double:100.004", "QString:L17"): what the journal holds, to the bit.
    QStringList taulunSisalto() const {
        QStringList out;
        db::Database d = db::OpenDatabase(pvk, false, true);
        db::Recordset rs = d.OpenRecordset("pvk01_suorituspäiväkirja", db::dbOpenSnapshot);
        while (!rs.Eof()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i).Value();
                if (!v.isValid())
                    r << "<Null>";
                else if (v.typeId() == QMetaType::Double)
                    r << QString("double:") + QString::number(v.toDouble(), 'g', 17);
                else
                    r << QString(v.typeName()) + ":" + v.toString();
            }
            out << r.join('|');
            rs.MoveNext();
        }
        rs.Close();
        d.Close();
        return out;
    }
    static QByteArray tiiviste(const QString& polku) {
        QFile f(polku);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QString pvk;
    QString nakyiErotustili;
    int ruudulla = -1;
};

TEST_F(SuorPvkTesti, EntriesByPaymentClass) {
    const QString N = "<Null>";
    const struct {
        const char* nimi;
        double p, s;
        QVariantMap muut;
        QList<QStringList> odotetut; // voucher, invoice, Debet, Kredit, Summa
    } tapaukset[] = {
        {"exact payment: one two-sided row", 100, 100, {},
         {{"5", "L5", "1910", "1700", "100"}}},
        {"less than half a cent over counts as exact", 100.004, 100, {},
         {{"5", "L5", "1910", "1700", "100,004"}}},
        {"interest: bank, receivables, interest", 105, 100, {{"Ylikorkoa mk", 5.0}},
         {{"5", "", "1910", "****", "105"}, {"5", "L5", "****", "1700", "100"}, {"5", "", "****", "8400", "5"}}},
        {"cash discount taken", 98, 100, {{"Kassa-alea mk", 2.0}, {"Ylikorkoa mk", 1.0}},
         {{"5", "L5", "****", "1700", "100"}, {"5", "", "1910", "****", "98"}, {"5", "", "3450", "****", "2"}}},
        {"cash discount below 0", 102, 100, {{"Kassa-alea mk", -2.0}},
         {{"5", "L5", "****", "1700", "100"}, {"5", "", "1910", "****", "102"}, {"5", "", "****", "3450", "2"}}},
        {"difference without a matching item: the difference account", 110, 100, {},
         {{"5", "", "1910", "****", "110"}, {"5", "L5", "****", "1700", "100"}, {"5", "", "****", "2990", "10"}}},
        {"negative payment with interest: every side turned", -105, -100, {{"Ylikorkoa mk", -5.0}},
         {{"5", "", "****", "1910", "105"}, {"5", "L5", "1700", "****", "100"}, {"5", "", "8400", "****", "5"}}},
        {"negative plain payment", -100, -100, {},
         {{"5", "L5", "1700", "1910", "100"}}},
        {"accounts cut to 8 characters", 100, 100, {{"Pankkitili", "191012345"}},
         {{"5", "L5", "19101234", "1700", "100"}}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        db::OpenDatabase(laskut).Execute("DELETE * FROM Reskontra");
        suoritus("5", t.p, t.s, t.muut);
        if (QFile::exists(pvk)) h->expectMsgBox("Korvataanko", forms::vbYes);
        aja();
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_EQ(viennit(), t.odotetut);
        EXPECT_EQ(ruudulla, int(t.odotetut.size()));
    }
    // The other columns of the last case's row: date cut to 11, voucher type to 8.
    const QStringList r = taulunRivit(pvk, "pvk01_suorituspäiväkirja").first();
    EXPECT_EQ(r, (QStringList{"5", "10.3.2024", "SUORITUS", N, "L5", "Asiakas Oy", N, "19101234", "1700", "100", N}));
}

// The journal of a few hundred payments of every kind (suoritusrivi), detailed and by account,
// holds what it held when the journal was first checked against them: every row, in order, with
// every value and its type, as kept in tests/data/family/payments. Payments before the generated
// ones pair a difference with the first item of its session and customer, before it and after it,
// one leaving no further row. (KORVIO_KIRJOITA_VERTAILU=1 writes the files anew instead, and
// fails, for a change of the journal that is meant.)
TEST_F(SuorPvkTesti, TheJournalOfManyVariedPaymentsHoldsWhatItHeld) {
    suoritus("899", 20, 20, {{"Istunto", "Pari 2"}, {"Asiakasnumero", "P2"}, {"Avoinna mk", 30.0}});
    suoritus("900", 110, 100, {{"Suorituksen istunto", "Pari 1"}, {"Asiakasnumero", "P1"}});
    suoritus("901", 7, 7, {{"Istunto", "pari 1"}, {"Asiakasnumero", "p1"}, {"Avoinna mk", -10.0}});
    suoritus("902", 105, 100, {{"Suorituksen istunto", "Pari 2"}, {"Asiakasnumero", "P2"}});
    suoritus("903", 8, 8, {{"Istunto", "Pari 2"}, {"Asiakasnumero", "P2"}, {"Avoinna mk", 99.0}});
    lisaaSuoritukset(laskut, 0, 400);
    for (const bool tileittain : {false, true}) {
        SCOPED_TRACE(tileittain ? "by account" : "detailed");
        if (QFile::exists(pvk)) h->expectMsgBox("Korvataanko", forms::vbYes);
        aja(tileittain);
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        const QStringList sisalto = taulunSisalto();
        QFile f(QStringLiteral(KORVIO_TEST_DATA) + "/family/payments/" +
                (tileittain ? "suorituspaivakirja-tileittain.txt" : "suorituspaivakirja.txt"));
        if (qEnvironmentVariableIsSet("KORVIO_KIRJOITA_VERTAILU")) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write((sisalto.join('\n') + '\n').toUtf8());
            ADD_FAILURE() << "written anew: " << f.fileName().toStdString();
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QStringList odotettu = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_GT(odotettu.size(), tileittain ? 5 : 400);
        for (qsizetype r = 0; r < std::min(sisalto.size(), odotettu.size()); ++r)
            ASSERT_EQ(sisalto[r], odotettu[r]) << "row " << r + 1;
        EXPECT_EQ(sisalto.size(), odotettu.size());
        EXPECT_EQ(ruudulla, odotettu.size());
    }
}

// The journal of many payments takes memory by the size of the journal, not by the number of
// payments read: run as the user runs it (the dialog, the journal shown and closed) in a forked
// child, the peak of the child's resident memory grows by at most one and a half times the
// journal's file and 16 MB over what it held as the run began.
TEST_F(SuorPvkTesti, TheJournalOfManyPaymentsTakesMemoryByItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory is no measure of the program's";
#endif
    int lisatty = 0;
    for (const int maara : {20000, 200000}) {
        SCOPED_TRACE(QString("%1 payments").arg(maara).toStdString());
        lisaaSuoritukset(laskut, lisatty, maara - lisatty);
        lisatty = maara;
        QFile::remove(pvk);
        const QString mitattu = scratch.path() + "/kasvu.txt";
        const int rc = testsupport::lapsessa([] {}, [&] {
            nollaaHuippu();
            const long alussa = muistiKt("VmRSS:");
            aja();
            const long huippu = muistiKt("VmHWM:");
            QFile f(mitattu);
            if (alussa < 0 || huippu < 0 || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
            f.write(QByteArray::number(qint64(huippu - alussa) * 1024));
            return reports.isEmpty() && ruudulla > maara ? 0 : 1;
        });
        ASSERT_EQ(rc, 0) << "0: made and shown, 1: not made whole or a problem window, 2: no measure";
        QFile f(mitattu);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const qint64 kasvu = f.readAll().toLongLong();
        const qint64 koko = QFileInfo(pvk).size();
        ASSERT_GT(koko, maara * 40);
        EXPECT_LE(kasvu, koko * 3 / 2 + (qint64(16) << 20))
            << "the peak grew by " << kasvu / 1048576.0 << " MB for a journal of " << koko / 1048576.0 << " MB";
    }
}

// A journal that does not fit in the memory the program may still take (a user's limit on its
// address space, set while the question of replacing the earlier journal is up): at every limit,
// stepped up from a megabyte, the journal is either made whole and shown, or told once in the box
// that names it and says that the earlier journal is as it was; the earlier journal then byte for
// byte and nothing beside it; never a problem window. (Memory that runs out after the journal was
// made, while it is read back for the screen, is told in its own box, and the journal is whole.)
TEST_F(SuorPvkTesti, AJournalThatRunsOutOfMemoryIsToldInItsBoxAndKeepsTheEarlierOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory takes no limit";
#endif
    lisaaSuoritukset(laskut, 0, 20000);
    aja();
    const QByteArray kaikki = tavut(pvk);
    ASSERT_GT(kaikki.size(), 1 << 20);
    h->expectMsgBox("Korvataanko", forms::vbYes);
    aja(false, false, "1700", "2990", "31.3.2024"); // the earlier journal: one day's payments
    const QByteArray vanha = tavut(pvk);
    ASSERT_LT(vanha.size(), 1 << 20);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const QString eiTallennettu = "Suorituspäiväkirjaa " + pvk + " ei voitu tallentaa, koska muisti ei riittänyt. " +
                                  "Aiempi päiväkirja " + pvk + " on ennallaan.";
    const QString eiNaytetty = "Suorituspäiväkirja " + pvk + " tehtiin, mutta sitä ei voitu näyttää";
    const QStringList kansiossa = QDir(dataRoot).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    enum { Tehty = 0, Kerrottu = 1, TehtyEiNaytetty = 2, Pulma = 3, Muuta = 4, Kaatui = 5 };
    int kerrottuja = 0;
    int viimeinen = -1;
    // A megabyte at a time through the sizes at which the run first fits, then doubled.
    for (qint64 lisaa = qint64(1) << 20; lisaa <= qint64(512) << 20;
         lisaa += lisaa < (qint64(12) << 20) ? qint64(1) << 20 : lisaa) {
        SCOPED_TRACE(QString("%1 MB more memory").arg(lisaa >> 20).toStdString());
        viimeinen = testsupport::lapsessa([] {}, [&] {
            try {
                const qsizetype alku = h->shownBoxes().size();
                h->expectMsgBox("Korvataanko", forms::vbYes, [&] {
                    if (!testsupport::rajaaUusiMuisti(lisaa)) ::_exit(121);
                });
                h->expectMsgBox(""); // whatever box follows, read below
                ruudulla = -1;
                aja();
                if (!reports.isEmpty()) {
                    std::fprintf(stderr, "%s\n", raportit().c_str());
                    return int(Pulma);
                }
                // What was shown after the dialog and the question: the journal on the screen, or
                // one box.
                const QStringList nahty = h->shownBoxes().mid(alku + 2);
                if (!h->failures().isEmpty() || h->mousePointer() != forms::vbDefault) return int(Muuta);
                if (nahty.size() == 1 && nahty[0].endsWith("frmRuudulleModaalinen") && ruudulla > 0)
                    return int(Tehty);
                if (nahty.size() == 1 && nahty[0].contains(eiTallennettu) && ruudulla < 0) return int(Kerrottu);
                if (nahty.size() == 1 && nahty[0].contains(eiNaytetty)) return int(TehtyEiNaytetty);
                std::fprintf(stderr, "%s\n", qPrintable(nahty.join('\n')));
                return int(Muuta);
            } catch (const forms::UnexpectedWindow& w) {
                std::fprintf(stderr, "%s\n", qPrintable(w.text));
                return int(Muuta);
            } catch (...) {
                return int(Kaatui);
            }
        });
        ASSERT_TRUE(viimeinen == Tehty || viimeinen == Kerrottu || viimeinen == TehtyEiNaytetty)
            << viimeinen << " (3: a problem window, 4: another box or window, or the hourglass left, "
            << "5: an error that no handler of the program took)";
        EXPECT_EQ(tavut(pvk), viimeinen == Kerrottu ? vanha : kaikki);
        EXPECT_EQ(QDir(dataRoot).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), kansiossa);
        if (viimeinen == Kerrottu) {
            ++kerrottuja;
        } else {
            QFile f(pvk);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(vanha);
        }
    }
    EXPECT_GT(kerrottuja, 0);
    EXPECT_EQ(viimeinen, Tehty);
}

TEST_F(SuorPvkTesti, DifferenceMatchedOnTheSessionAndCustomer) {
    // Item 5's payment session is the session of item 6, whose customer is the same; the
    // stored session holds an apostrophe, which must not break the match.
    suoritus("5", 110, 100, {{"Suorituksen istunto", "O'Neil 1"}});
    suoritus("6", 50, 50, {{"Istunto", "O'Neil 1"}, {"Avoinna mk", 30.0}});
    suoritus("7", 60, 50, {{"Suorituksen istunto", "O'Neil 8"}});
    suoritus("8", 20, 20, {{"Istunto", "O'Neil 8"}, {"Avoinna mk", -10.0}});
    aja();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(viennit(), (QList<QStringList>{{"5", "", "1910", "****", "110"},
                                              {"5", "L5", "****", "1700", "100"},
                                              {"5", "", "****", "1700", "10"},
                                              {"5", "", "****", "1700", "40"}, // 30 open + 10
                                              {"6", "L6", "1910", "1700", "50"},
                                              {"7", "", "1910", "****", "60"},
                                              {"7", "L7", "****", "1700", "50"},
                                              {"7", "", "****", "1700", "10"}, // -10 open + 10 = 0: no row
                                              {"8", "L8", "1910", "1700", "20"}}));
}

TEST_F(SuorPvkTesti, AmountsThatRoundToNoCentBookNoEntry) {
    // Each case's amounts leave a rest below half a cent (10,10 - 10,00 - 0,10 is -3.6e-16 in
    // binary): no 0,00 row is written, shown or counted. The difference itself is booked as
    // computed, unrounded.
    const struct {
        const char* nimi;
        double p, s;
        QVariantMap muut;
        QVariantMap loydetty;        // the item the difference matches, when there is one
        QList<QStringList> odotetut; // voucher, invoice, Debet, Kredit, Summa
    } tapaukset[] = {
        {"difference that exactly clears the matched item",
         10.10,
         10.00,
         {{"Suorituksen istunto", "K1"}},
         {{"Istunto", "K1"}, {"Avoinna mk", -0.10}},
         {{"5", "", "1910", "****", "10,1"},
          {"5", "L5", "****", "1700", "10"},
          {"5", "", "****", "1700", "0,0999999999999996"}}},
        {"interest below half a cent",
         100.004,
         100,
         {{"Ylikorkoa mk", 0.004}},
         {},
         {{"5", "L5", "1910", "1700", "100,004"}}},
        {"cash discount below half a cent",
         100,
         100,
         {{"Kassa-alea mk", 0.001}},
         {},
         {{"5", "L5", "1910", "1700", "100"}}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        db::OpenDatabase(laskut).Execute("DELETE * FROM Reskontra");
        suoritus("5", t.p, t.s, t.muut);
        if (!t.loydetty.isEmpty()) suoritus("6", 5, 5, t.loydetty);
        if (QFile::exists(pvk)) h->expectMsgBox("Korvataanko", forms::vbYes);
        aja();
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        QList<QStringList> rivit = viennit();
        if (!t.loydetty.isEmpty()) rivit.removeLast(); // item 6's own row
        EXPECT_EQ(rivit, t.odotetut);
        EXPECT_EQ(ruudulla, int(rivit.size() + (t.loydetty.isEmpty() ? 0 : 1)));
    }
}

TEST_F(SuorPvkTesti, PeriodBoundsAndVoucherOrder) {
    suoritus("10", 1, 1, {{"Viimeisin suorituspäivä", "31.3.2024"}});
    suoritus("9", 2, 2, {{"Viimeisin suorituspäivä", "1.3.2024"}});
    suoritus("11", 3, 3, {{"Viimeisin suorituspäivä", "1.4.2024"}});
    suoritus("8", 4, 4, {{"Viimeisin suorituspäivä", " "}});
    rivi({{"Viimeisin suorituspäivä", "5.3.2024"}, {"Viimeisin suoritus mk", 5.0}}); // no voucher
    aja();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(viennit(), (QList<QStringList>{{"9", "L9", "1910", "1700", "2"}, {"10", "L10", "1910", "1700", "1"}}));
}

TEST_F(SuorPvkTesti, JournalByAccount) {
    suoritus("5", 105, 100, {{"Ylikorkoa mk", 5.0}});
    suoritus("6", 98, 100, {{"Kassa-alea mk", 2.0}, {"Pankkitili", "1920"}});
    suoritus("7", 50, 50, {{"Pankkitili", ""}});
    aja(true);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // Debit totals in account order, then credit totals; the empty account and "****" skipped.
    EXPECT_EQ(viennit(), (QList<QStringList>{{"<Null>", "<Null>", "1910", "<Null>", "105"},
                                              {"<Null>", "<Null>", "1920", "<Null>", "98"},
                                              {"<Null>", "<Null>", "3450", "<Null>", "2"},
                                              {"<Null>", "<Null>", "<Null>", "1700", "250"},
                                              {"<Null>", "<Null>", "<Null>", "8400", "5"}}));
}

TEST_F(SuorPvkTesti, FilesAtThePathAreAskedForOrRefused) {
    suoritus("5", 100, 100);
    // The company's own invoice database, or any file that is no journal, is refused.
    for (const QString& polku : {laskut, company + "muistio.txt"}) {
        SCOPED_TRACE(polku.toStdString());
        if (!QFile::exists(polku)) kirjoita(polku, "tärkeä\r\n");
        const QByteArray ennen = tiiviste(polku);
        pvk = polku;
        h->expectMsgBox(polku);
        aja();
        EXPECT_EQ(tiiviste(polku), ennen);
        EXPECT_EQ(ruudulla, -1);
    }
    // An earlier journal: No keeps it, and so does Enter; Yes replaces it. The user's own file
    // whose name only looks like work beside the journal stays through every run.
    pvk = dataRoot + "/pvk.kvx";
    kirjoita(pvk + ".~pvk", "oma\r\n");
    const QByteArray oma = tiiviste(pvk + ".~pvk");
    aja();
    const QByteArray vanha = tiiviste(pvk);
    suoritus("6", 7, 7);
    h->expectMsgBox("Korvataanko", forms::vbNo);
    aja();
    EXPECT_EQ(tiiviste(pvk), vanha);
    h->expectMsgBox("Korvataanko", forms::HeadlessBackend::pressEnter);
    aja();
    EXPECT_EQ(tiiviste(pvk), vanha);
    h->expectMsgBox("Korvataanko", forms::vbYes);
    aja();
    EXPECT_EQ(viennit().size(), 2);
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // A failing run (a payment date that is no date) leaves the earlier journal as it was,
    // and nothing of its own beside it.
    const QByteArray ennen = tiiviste(pvk);
    suoritus("7", 1, 1, {{"Viimeisin suorituspäivä", "31.2.2024"}});
    h->expectMsgBox("Korvataanko", forms::vbYes);
    aja();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 4038);
    EXPECT_TRUE(reports[0].rutiini.startsWith("Suorituspaivakirja: ")) << reports[0].rutiini.toStdString();
    reports.clear();
    EXPECT_EQ(tiiviste(pvk), ennen);
    EXPECT_EQ(QDir(dataRoot).entryList({"pvk.kvx*"}, QDir::Files), (QStringList{"pvk.kvx", "pvk.kvx.~pvk"}));
    EXPECT_EQ(tiiviste(pvk + ".~pvk"), oma);
}

// The journal onto a disk of its own that is full, or has less room left than the journal
// takes, as the user runs it: without an earlier journal there, and with one the user agrees
// to replace (which stays until the new one is whole beside it). Each run tells
// once, in the journal's own box, that the journal was not saved for the full disk, naming its
// file, its disk and what was kept (the earlier journal, or that none was made); no problem
// window, the earlier journal byte for byte, and nothing of the run left beside it.
TEST_F(SuorPvkTesti, AJournalOntoAFullDiskIsToldOnceNamingItAndWhatWasKept) {
    const QString tikku = scratch.path() + "/tikku";
    testsupport::OwnFileSystem levy(tikku, 1 << 20);
    if (!levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    suoritus("5", 100, 100);
    pvk = tikku + "/pvk.kvx";
    // The journal's size, from a run with room: no less room than that can hold it.
    aja();
    const qint64 koko = QFileInfo(pvk).size();
    ASSERT_GT(koko, 0);
    QFile::remove(pvk);
    for (const bool aiempi : {false, true}) {
        if (aiempi) aja(); // the earlier journal, made while there was room
        const QByteArray vanha = aiempi ? tiiviste(pvk) : QByteArray();
        const QStringList tiedostot =
            QDir(tikku).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (qint64 vapaa = 0; vapaa < koko; vapaa += 4096) {
            SCOPED_TRACE(QString("%1 bytes free, %2 earlier journal")
                             .arg(vapaa)
                             .arg(aiempi ? "an" : "no")
                             .toStdString());
            levy.fill(vapaa);
            const qsizetype alku = h->shownBoxes().size();
            if (aiempi) h->expectMsgBox("Korvataanko", forms::vbYes);
            h->expectMsgBox("Tiedostoa " + pvk + " ei voitu tallentaa, koska sen levy (" + tikku + ") on täynnä. " +
                            (aiempi ? "Aiempi päiväkirja " + pvk + " on ennallaan." : QString("Päiväkirjaa ei tehty.")) +
                            " Vapauta levytilaa ja yritä sitten uudelleen.");
            ruudulla = -1;
            aja();
            levy.unfill();
            // The dialog, the question when there is an earlier journal, and the message.
            EXPECT_EQ(h->shownBoxes().size() - alku, aiempi ? 3 : 2)
                << h->shownBoxes().join("\n").toStdString();
            EXPECT_EQ(ruudulla, -1);
            if (aiempi) EXPECT_EQ(tiiviste(pvk), vanha);
            EXPECT_EQ(QDir(tikku).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      tiedostot);
            EXPECT_TRUE(reports.isEmpty()) << raportit();
            reports.clear();
        }
    }
}

// The journal needs room on its own disk only. With the temporary folder on a disk of its own
// that is full, or has less room left than the journal takes, and the journal's disk with room,
// the journal is made whole at its path at every free amount, with no message and nothing left
// on either disk.
TEST_F(SuorPvkTesti, AJournalNeedsRoomOnlyOnItsOwnDisk) {
    testsupport::TempOmallaLevylla temp(scratch.path() + "/temp-levy", 1 << 20);
    if (!temp.levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    Globaalit::gTempKansio = temp.tyokansio + "/";
    suoritus("5", 100, 100);
    const auto kaikki = [](const QString& kansio) {
        return QDir(kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList tyokansiossa = kaikki(temp.tyokansio);
    for (qint64 vapaa = 0; vapaa <= 64 * 1024; vapaa += 4096) {
        SCOPED_TRACE(QString("%1 bytes free in the temporary folder").arg(vapaa).toStdString());
        QFile::remove(pvk);
        temp.levy.fill(vapaa);
        ruudulla = -1;
        aja();
        temp.levy.unfill();
        EXPECT_EQ(ruudulla, 1);
        EXPECT_EQ(viennit(), (QList<QStringList>{{"5", "L5", "1910", "1700", "100"}}));
        EXPECT_TRUE(reports.isEmpty()) << raportit();
        reports.clear();
        EXPECT_EQ(kaikki(dataRoot).filter("pvk"), QStringList{"pvk.kvx"});
        EXPECT_EQ(kaikki(temp.tyokansio), tyokansiossa);
        if (HasFailure()) break;
    }
}

// The journal's path typed into its box is read as every typed name is: "~/pvk.kvx" lies in the
// home folder, a bare name in the company folder; "usb/pvk.kvx" is refused in Finnish with the
// dialog open, and nothing is written below the company folder, where the program stands.
TEST_F(SuorPvkTesti, ThePathIsReadAsEveryTypedName) {
    suoritus("5", 100, 100);
    const QString koti = qEnvironmentVariable("HOME");
    QDir().mkpath(company + "usb");
    const QStringList yritysEnnen = QDir(company).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    struct {
        QString kirjoitettu;
        QString tiedosto; // where the journal is, "" when none is made
    } const tapaukset[] = {
        {"~/pvk.kvx", koti + "/pvk.kvx"},
        {" \"~/x y.kvx\" ", koti + "/x y.kvx"},
        {"usb/pvk.kvx", {}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu.toStdString());
        bool kieltaytyi = false;
        h->onModal<frmSuorituspaivakirja>([&](frmSuorituspaivakirja& d) {
            korvaa(d.txtAlkaen, "1.3.2024");
            korvaa(d.txtPaattyen, "31.3.2024");
            korvaa(d.txtMyyntisaamiset, "1700");
            korvaa(d.txtPolku, t.kirjoitettu);
            if (t.tiedosto.isEmpty()) {
                h->expectMsgBox(QString::fromUtf8("Nimeä usb/pvk.kvx ei voi käyttää: se ei ole koko polku"));
                h->click(d.cmdOK);
                kieltaytyi = d.Visible();
                h->click(d.cmdPeruuta);
            } else {
                h->click(d.cmdOK);
            }
        });
        if (!t.tiedosto.isEmpty())
            h->onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& d) { h->close(d); });
        KoRsTulosta::Suorituspaivakirja();
        EXPECT_TRUE(reports.isEmpty()) << raportit();
        reports.clear();
        if (t.tiedosto.isEmpty()) {
            EXPECT_TRUE(kieltaytyi);
        } else {
            pvk = t.tiedosto;
            EXPECT_EQ(viennit(), (QList<QStringList>{{"5", "L5", "1910", "1700", "100"}}));
        }
    }
    EXPECT_EQ(QDir(company + "usb").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    // Only the dialog's remembered difference account is new there.
    QStringList yritys = QDir(company).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    yritys.removeAll("suorpvk.oma");
    EXPECT_EQ(yritys, yritysEnnen);
}

TEST_F(SuorPvkTesti, DifferenceAccountIsAskedAndRemembered) {
    suoritus("5", 100, 100);
    suoritus("6", 110, 100, {{"Laskunnumero", "L-4711"}});
    // Without a difference account the run names the invoice and writes nothing.
    h->expectMsgBox("L-4711");
    aja(false, false, "1700", "");
    EXPECT_FALSE(QFile::exists(pvk));
    EXPECT_EQ(ruudulla, -1);
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    aja(false, false, "1700", "2991");
    EXPECT_EQ(viennit().last(), (QStringList{"6", "", "****", "2991", "10"}));
    // The next run's dialog opens with the account given last time.
    h->expectMsgBox("Korvataanko", forms::vbNo);
    aja(false, false, "1700", "2991");
    EXPECT_EQ(nakyiErotustili, "2991");
}

TEST_F(SuorPvkTesti, LongAccountIsRefusedAndThePrintBalancesTheTypedAccount) {
    suoritus("5", 100, 100);
    suoritus("6", 250, 250);
    bool kieltaytyi = false;
    h->onModal<frmSuorituspaivakirja>([&](frmSuorituspaivakirja& d) {
        korvaa(d.txtAlkaen, "1.3.2024");
        korvaa(d.txtPaattyen, "31.3.2024");
        korvaa(d.txtPolku, pvk);
        korvaa(d.txtMyyntisaamiset, "170012345");
        h->expectMsgBox("enintään 8 merkkiä");
        h->click(d.cmdOK);
        kieltaytyi = d.Visible();
        korvaa(d.txtMyyntisaamiset, "17001234");
        h->click(d.cmdOK);
    });
    h->onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& d) { h->click(d.cmdTulosta); });
    KoRsTulosta::Suorituspaivakirja();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(kieltaytyi);
    EXPECT_EQ(viennit().first(), (QStringList{"5", "L5", "1910", "17001234", "100"}));
    // Printed: the title with the period, and the receivables balance with sign -1: the
    // credits of 350 on the account as typed.
    EXPECT_TRUE(etsi("Myyntireskontran suorituspäiväkirja jaksolta 1.3.2024 - 31.3.2024"));
    const print::Item* saldo = etsi("Suoritukset yht.");
    ASSERT_TRUE(saldo);
    bool summa = false;
    for (const print::Item* t : laser->lastJob().texts())
        if (t->text.trimmed() == "350,00" && std::abs(t->at.y() - saldo->at.y()) < 1) summa = true;
    EXPECT_TRUE(summa);
}

TEST_F(SuorPvkTesti, InvoicingJournalPrintsDebitsMinusCredits) {
    {
        db::Database d = db::CreateDatabase(pvk);
        d.Execute(KoRsTulosta::fe_PaivakirjanLuontilause("pvk01_laskutuspäiväkirja"));
        d.Execute("INSERT INTO [pvk01_laskutuspäiväkirja] (Tositenumero, Laskunnumero, Debet, Kredit, Summa) "
                  "VALUES (1, 'L1', '1700', '3000', 124)");
        d.Execute("INSERT INTO [pvk01_laskutuspäiväkirja] (Tositenumero, Laskunnumero, Debet, Kredit, Summa) "
                  "VALUES (2, 'L2', '3000', '1700', 24)");
        d.Close();
    }
    rt::writeLines(company + "perus.oma", {"NIMI = Testi Oy", "txtYhtionOsoite = Katu 1", "txtYhtionPaikka = 00100 HKI"});
    KoRsTulosta::LaskPvkPaperille("1700", pvk, "1.1.2024", "31.1.2024");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(etsi("Laskutuspäiväkirja jaksolta 1.1.2024 - 31.1.2024"));
    EXPECT_TRUE(etsi("Katu 1"));
    EXPECT_TRUE(etsi("00100 HKI"));
    EXPECT_TRUE(etsi("Tosno"));
    EXPECT_TRUE(etsi("Lsno"));
    const print::Item* saldo = etsi("Laskut yht.");
    ASSERT_TRUE(saldo);
    bool summa = false;
    for (const print::Item* t : laser->lastJob().texts())
        if (t->text.trimmed() == "100,00" && std::abs(t->at.y() - saldo->at.y()) < 1) summa = true;
    EXPECT_TRUE(summa);

    KoRsTulosta::LaskPvkPaperille("1700", company + "puuttuu.kvx", "1.1.2024", "31.1.2024");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 8357);
    reports.clear();
}

} // namespace
