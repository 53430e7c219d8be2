// The credit-transfer writer: its three block forms against stored files, which must be
// well-formed XML in real UTF-8 whatever the texts hold; the value rules; the time
// offset of the moment; and what a failure leaves behind.
#include "family/payments/SepaTilisiirto.h"
#include "family/payments/SepaTunnisteet.h"
#include "family/reports/helpers/Merkistot.h"
#include "shell/SEPA.h"
#include "tests/family/payments/SepaTestiapu.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gmock/gmock.h>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace SEPA;

namespace {

// The payer's name holds an ampersand, angle brackets and non-ASCII letters, so a file headed with
// it goes through both the escaping and the letter rules. The account number is in blank-separated
// groups, while the written IBAN lines are expected without blanks.
const QString kMaksaja = QStringLiteral("Testi & Poika <Oy> Åström");
const QString kOmaIban = QStringLiteral("FI21 1234 5600 0007 85");

// The hidden work of a payment file in its folder: the runtime's work folders beside the
// name, and the work files that earlier versions wrote beside it.
QStringList tyot(const QString& kansio, const QString& nimi) {
    // Both patterns begin with a dot, so QDir::Hidden is needed or nothing would match. AllEntries
    // takes folders as well as files, since the runtime's work is a folder and the older work a
    // plain file. The list comes sorted by name, which the comparison in the killed-writes test
    // relies on.
    return QDir(kansio).entryList({".~" + nimi + ".*", "." + nimi + ".kesken-*"},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

class Tilisiirto : public SepaTesti {
  protected:
    // One single payment with its remittance, as lines of the written file.
    QStringList yksiMaksu(const QString& saajanIban, double summa, const QString& viite,
                          const QString& viesti) {
        // kirjoita() opens the file, hands its number to the lambda and then calls valmis(), which
        // puts the file in place. The writer's calls depend on their order: message head, payment
        // head, remittance, payment end, message end.
        const QString polku = kirjoita(QStringLiteral("yksi.xml"), [&](rt::FileNum f) {
            EXPECT_TRUE(
                SEPA_Tilisiirto_Aloita(f, 1, kMaksaja, QStringLiteral("12345678"), QStringLiteral("true")));
            EXPECT_TRUE(SEPA_Tilisiirto_KotimaanMaksuAloita(
                f, QStringLiteral("16.3.2011"), QStringLiteral("12345678"), kOmaIban,
                QStringLiteral("NDEAFIHH"), summa, QStringLiteral("SAAJFIHH"), QStringLiteral("Saaja"),
                saajanIban));
            // A reference wins over a message: viesti is used only when viite is empty, so a table
            // row that gives both would test the reference alone.
            if (!viite.isEmpty())
                EXPECT_TRUE(SEPA_Tilisiirto_KotimaanViite(f, viite));
            else
                SEPA_Tilisiirto_Viesti(f, viesti);
            EXPECT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopeta(f));
            EXPECT_TRUE(SEPA_Tilisiirto_Lopeta(f));
        });
        EXPECT_EQ(xmllint(polku), QString());
        // The text is split at CRLF, so contains() on the result compares whole lines and not
        // parts of them: looking for "<CdtrAgt>" finds only a line that is exactly that.
        return QString::fromUtf8(lue(polku)).split(QStringLiteral("\r\n"));
    }
};

TEST_F(Tilisiirto, SinglePaymentsMatchTheStoredFile) {
    // The two payments cover both date forms, 16.3.2011 and 2011-03-17, and both kinds of
    // remittance, a reference and a free message. A failed ASSERT inside the lambda leaves only
    // the lambda; kirjoita() still finishes the file and the checks below still run.
    const QString polku = kirjoita(QStringLiteral("yksittaiset.xml"), [](rt::FileNum f) {
        ASSERT_TRUE(
            SEPA_Tilisiirto_Aloita(f, 2, kMaksaja, QStringLiteral("12345678"), QStringLiteral("true")));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuAloita(
            f, QStringLiteral("16.3.2011"), QStringLiteral("12345678"), kOmaIban, QStringLiteral("NDEAFIHH"),
            1234.5, QStringLiteral("OKOYFIHH"), QStringLiteral("Müller & Söhne ´Straße´ €"),
            QStringLiteral("FI79 4405 2020 0360 82")));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanViite(f, QStringLiteral("RF18539007547034")));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopeta(f));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuAloita(
            f, QStringLiteral("2011-03-17"), QStringLiteral("12345678"), kOmaIban, QStringLiteral("NDEAFIHH"),
            0.1, QStringLiteral("COBADEFFXXX"), QStringLiteral("Jørgensen <B&B>"),
            QStringLiteral("DE89 3704 0044 0532 0130 00")));
        SEPA_Tilisiirto_Viesti(f, QStringLiteral("Lasku 12 < 13 & kiitos, Ärrä"));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopeta(f));
        ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(f));
    });
    EXPECT_EQ(xmllint(polku), QString());
    // The byte comparison holds only while the clock, the time zone and the company's counters
    // start from the same state. Drawing one more identifier, or drawing them in another order,
    // changes the stored files too.
    vertaaKultaiseen(polku, QStringLiteral("yksittaiset.xml"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Tilisiirto, BatchMatchesTheStoredFile) {
    const QString polku = kirjoita(QStringLiteral("era.xml"), [](rt::FileNum f) {
        const QString pvm = QStringLiteral("16.3.2011");
        const QString tunnus = QStringLiteral("12345678");
        const QString bic = QStringLiteral("NDEAFIHH");
        ASSERT_TRUE(SEPA_Tilisiirto_Aloita(f, 3, kMaksaja, tunnus, QStringLiteral("false")));
        // The batch head takes 0 as its amount and an empty creditor, and still answers true. The
        // rule that an amount must be positive applies to the payments, not to this head.
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuAloitaEra(f, pvm, tunnus, kOmaIban, bic, 0, {}, {}, {}));
        // Inside a batch each payment is opened with YksiMaksu and closed with LopetaYksiMaksu,
        // and the remittance goes between the two. The block itself is closed once, after the last
        // payment.
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(
            f, pvm, tunnus, kOmaIban, bic, 100, QStringLiteral("OKOYFIHH"), QStringLiteral("Äänekosken Ääni"),
            QStringLiteral("FI79 4405 2020 0360 82")));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanViite(f, QStringLiteral("12344")));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(f));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(
            f, pvm, tunnus, kOmaIban, bic, 2500.75, QStringLiteral("OKOYFIHH"),
            QStringLiteral("Verohallinto"), QStringLiteral("FI92 1234 5600 0007 93")));
        // The tax reference is given in lower case and in groups, and its text holds markup
        // characters, so the stored file also fixes how this routine normalises and escapes them.
        SEPA_Tilisiirto_VeroViite(f, QStringLiteral("rf68 1234 5678 9"),
                                  QStringLiteral("Ennakkovero 2011 & 2012 <3>"));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(f));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(
            f, pvm, tunnus, kOmaIban, bic, 5, QStringLiteral("OKOYFIHH"), QStringLiteral("Ñandú Oy"),
            QStringLiteral("FI79 4405 2020 0360 82")));
        // A message of blanks only counts as no message. RemittanceAndAmountForms shows the same
        // rule for a single payment, where no <RmtInf> is written.
        SEPA_Tilisiirto_Viesti(f, QStringLiteral("   "));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(f));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopetaEra(f));
        ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(f));
    });
    EXPECT_EQ(xmllint(polku), QString());
    vertaaKultaiseen(polku, QStringLiteral("era.xml"));
    // The block's own identifier, then one number of the same series per transaction.
    const QString teksti = QString::fromUtf8(lue(polku));
    // The date inside the identifier is the clock's day, 15.3.2011, not the execution day
    // 16.3.2011 passed to the block. The block draws 11000001 first, so its three payments get the
    // numbers ending in 2, 3 and 4.
    EXPECT_TRUE(teksti.contains("<PmtInfId>1-12345678-20110315-11000001</PmtInfId>"));
    for (const char* n : {"11000002", "11000003", "11000004"})
        EXPECT_TRUE(teksti.contains(QStringLiteral("<EndToEndId>1-12345678-20110315-%1</EndToEndId>").arg(n)))
            << n;
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Tilisiirto, SepaBlockMatchesTheStoredFile) {
    // The day's second message, so that the merge tests join two messages, not one twice.
    ASSERT_FALSE(SEPA_Tilisiirto_VapaaMsgId().isEmpty());
    const QString polku = kirjoita(QStringLiteral("sepa.xml"), [](rt::FileNum f) {
        const QString pvm = QStringLiteral("16.3.2011");
        const QString nimi = QStringLiteral("Maksaja Oy");
        const QString tunnus = QStringLiteral("12345678");
        const QString bic = QStringLiteral("NDEAFIHH");
        ASSERT_TRUE(SEPA_Tilisiirto_Aloita(f, 2, kMaksaja, tunnus, QStringLiteral("true")));
        SEPA_Tilisiirto_SepaEraAloita(f, pvm, nimi, tunnus, kOmaIban, bic, true);
        SEPA_Tilisiirto_SepaMaksu(
            f, pvm, nimi, tunnus, kOmaIban, bic, QStringLiteral("Palkka maaliskuu, ß & €"), 2345.6,
            QStringLiteral("OKOYFIHH"), {}, QStringLiteral("Matti Meikäläinen"),
            QStringLiteral("Kauppakatu 1 & 2"), QStringLiteral("Jyväskylä"), QString(),
            QStringLiteral("FI79 4405 2020 0360 82"), {}, true, QStringLiteral("131052-308T"));
        // This payment passes a message text and a creditor reference together, leaves the street
        // empty and gives the country as EL. What becomes of each is fixed by the stored file
        // alone, so read that file when changing these rules.
        SEPA_Tilisiirto_SepaMaksu(f, pvm, nimi, tunnus, kOmaIban, bic, QStringLiteral("ei kirjoiteta"), 99.99,
                                  QStringLiteral("ETHNGRAA"), {}, QStringLiteral("Ελληνική <Τράπεζα>"),
                                  QString(), QStringLiteral("Athens"), QStringLiteral("EL"),
                                  QStringLiteral("GR16 0110 1250 0000 0001 2300 695"), {}, false, QString(),
                                  QStringLiteral("RF18539007547034"));
        SEPA_Tilisiirto_SepaEraLopeta(f);
        ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(f));
    });
    EXPECT_EQ(xmllint(polku), QString());
    vertaaKultaiseen(polku, QStringLiteral("sepa.xml"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Tilisiirto, CreditorBankOnlyAbroadOrWhenAlwaysAsked) {
    const struct {
        const char* iban;
        int aina;
        bool bic;
    } tapaukset[] = {
        {"FI79 4405 2020 0360 82", 0, false}, {"fi79 4405 2020 0360 82", 0, false},
        {"FI79 4405 2020 0360 82", 1, true},  {"DE89 3704 0044 0532 0130 00", 0, true},
        {" FI79 4405 2020 0360 82", 0, true}, // the test looks at the text as given
    };
    for (const auto& t : tapaukset) {
        // The setting is a global that the writer reads while it writes, so it has to be set
        // before yksiMaksu(). The last row leaves it at 0.
        gSepaBicAina = t.aina;
        const QStringList rivit = yksiMaksu(QString::fromUtf8(t.iban), 1, QStringLiteral("12344"), {});
        // The creditor's bank code is passed in every row and differs from the payer's NDEAFIHH. A
        // missing line therefore means that the writer left it out, not that it was never given.
        EXPECT_EQ(rivit.contains("<BIC>SAAJFIHH</BIC>"), t.bic) << t.iban << " " << t.aina;
        EXPECT_EQ(rivit.contains("<CdtrAgt>"), t.bic) << t.iban;
        // Blanks are removed from the account number, a leading one too, but its letters keep
        // their case: "fi79 4405 2020 0360 82" is written as fi7944052020036082.
        EXPECT_TRUE(
            rivit.contains(QStringLiteral("<IBAN>") + QString::fromUtf8(t.iban).remove(' ') + "</IBAN>"));
    }
}

TEST_F(Tilisiirto, RemittanceAndAmountForms) {
    const struct {
        double summa;
        const char* viite;
        const char* viesti;
        const char* summaRivi;
        bool issr, rmtInf;
    } tapaukset[] = {
        {0.01, "rf18539007547034", "", "0.01", true, true},
        {5, "12344", "", "5.00", false, true},
        {1234.567, "", "Kiitos", "1234.57", false, true},
        {1234.5, "", "  ", "1234.50", false, false},
    };
    // The rows separate two decisions. An RF reference gets <RmtInf> with the issuer ISO, while
    // 12344 gets <RmtInf> without an issuer. A message of blanks gets neither. The amounts show
    // rounding to two decimals, 1234.567 becoming 1234.57.
    for (const auto& t : tapaukset) {
        const QStringList rivit = yksiMaksu(QStringLiteral("FI79 4405 2020 0360 82"), t.summa,
                                            QString::fromUtf8(t.viite), QString::fromUtf8(t.viesti));
        EXPECT_TRUE(rivit.contains(QStringLiteral("<InstdAmt Ccy=\"EUR\">%1</InstdAmt>").arg(t.summaRivi)))
            << t.summa;
        EXPECT_EQ(rivit.contains("<Issr>ISO</Issr>"), t.issr) << t.viite;
        EXPECT_EQ(rivit.contains("<RmtInf>"), t.rmtInf) << t.viite << "/" << t.viesti;
    }
    // The amount's own form, whatever it is.
    EXPECT_EQ(SEPA_Tilisiirto_Raha(0), "0.00");
    // The formatting routine does not judge the amount: zero and negative values are formatted
    // like others. Refusing them is the work of the payment routines, which report 6013 or throw.
    EXPECT_EQ(SEPA_Tilisiirto_Raha(-5), "-5.00");
}

// Texts that XML does not allow at all become blanks: the file stays XML, and says so.
TEST_F(Tilisiirto, CharactersXmlForbidsBecomeBlanks) {
    // A high surrogate without its low half is no character and has no UTF-8 form. It is built
    // from its number because a string literal cannot name it.
    const QChar yksinainen(char16_t(0xD800));
    const struct {
        QString sisaan, ulos;
    } tapaukset[] = {
        {QString::fromUtf16(u"A\u0001B\u000cC"), "A B C"},
        {"a\tb\nc\rd & <e>", "a\tb\nc\rd &amp; &lt;e&gt;"},
        {QString("x") + QChar(char16_t(0xFFFE)) + "y" + QChar(char16_t(0xFFFF)), "x y "},
        {QString("p") + yksinainen + "q", "p q"},
        {QString::fromUtf16(u"nuotti \U0001D11E"), QString::fromUtf16(u"nuotti \U0001D11E")},
    };
    // Each forbidden unit becomes one blank, so "A", U+0001, "B" gives "A B". Tab, line feed and
    // carriage return are allowed in XML and stay. The last row is a proper surrogate pair that
    // must survive whole, so the check cannot judge the two halves one by one.
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasTuko::fe_XmlSuojaus(t.sisaan), t.ulos) << t.sisaan.toStdString();

    const QString polku = kirjoita(QStringLiteral("ohjaus.xml"), [](rt::FileNum f) {
        ASSERT_TRUE(SEPA_Tilisiirto_Aloita(f, 2, QString::fromUtf16(u"Maksaja\u0001Oy"), QStringLiteral("1"),
                                           QStringLiteral("true")));
        SEPA_Tilisiirto_SepaEraAloita(f, QStringLiteral("16.3.2011"), QStringLiteral("Maksaja Oy"),
                                      QStringLiteral("1"), kOmaIban, QStringLiteral("NDEAFIHH"));
        // The date and the payer's fields are left empty here, and the payment is still written
        // without a report: the block head before it has already given them. The control
        // characters are in the message and in the creditor's name.
        SEPA_Tilisiirto_SepaMaksu(f, {}, {}, {}, {}, {}, QString::fromUtf16(u"Lasku\u000c12"), 10,
                                  QStringLiteral("X"), {}, QString::fromUtf16(u"Saaja\u0001Oy"), {}, {}, {},
                                  QStringLiteral("FI79 4405 2020 0360 82"), {});
        SEPA_Tilisiirto_SepaEraLopeta(f);
        ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(f));
    });
    EXPECT_EQ(xmllint(polku), QString());
    const QStringList rivit = QString::fromUtf8(lue(polku)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(rivit.contains("<Nm>Maksaja Oy</Nm>"));
    EXPECT_TRUE(rivit.contains("<Nm>Saaja Oy</Nm>"));
    EXPECT_TRUE(rivit.contains("<Ustrd>Lasku 12</Ustrd>"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A block whose execution date is missing or no date is told once (6011) and leaves no
// file, also when the caller goes on writing regardless of the answer.
TEST_F(Tilisiirto, ABlockWithoutAValidDateLeavesNoFile) {
    const QString polku = scratch.file("maksut.xml");
    const auto keskeneraiset = [&] { return tyot(scratch.path(), "maksut.xml"); };
    // Three ways of having no date: nothing at all, a day the calendar lacks (31 February) and a
    // word. Each must lead to the same code and to no file.
    for (const char* pvm : {"", "31.2.2011", "huomenna"}) {
        SCOPED_TRACE(pvm);
        reports.clear();
        {
            // The inner scope matters: the checks after it look at what is left once the
            // SepaTiedosto has been destroyed. With the object still alive they would look at
            // unfinished work.
            SepaTiedosto t(polku);
            const rt::FileNum f = t.numero();
            ASSERT_TRUE(SEPA_Tilisiirto_Aloita(f, 1, QStringLiteral("A"), QStringLiteral("1"),
                                               QStringLiteral("true")));
            // The refusal stays with the file. The two closing calls after it run without adding a
            // report, and valmis() throws instead of putting a file without its block in place.
            EXPECT_FALSE(SEPA_Tilisiirto_KotimaanMaksuAloita(
                f, QString::fromUtf8(pvm), QStringLiteral("1"), kOmaIban, QStringLiteral("B"), 1,
                QStringLiteral("C"), QStringLiteral("D"), kOmaIban));
            SEPA_Tilisiirto_KotimaanMaksuLopeta(f);
            SEPA_Tilisiirto_Lopeta(f);
            EXPECT_THROW(t.valmis(), korvio::RuntimeError);
        }
        EXPECT_FALSE(QFile::exists(polku));
        EXPECT_TRUE(keskeneraiset().isEmpty());
        // The reports are counted before the second scope, because the batch head tried there is
        // refused as well. They are cleared at the top of each round, so the count concerns one
        // date only.
        ASSERT_EQ(reports.size(), 1) << raportit();
        EXPECT_EQ(reports[0].koodi, 6011);

        // The batch head answers the same; the SEPA block head lets the failure pass to its
        // caller, whose file then goes.
        {
            // valmis() is not called in this scope. Leaving it is enough to drop the file and its
            // work, which is what a caller gets when an exception passes through it.
            SepaTiedosto t(polku);
            ASSERT_TRUE(SEPA_Tilisiirto_Aloita(t.numero(), 1, QStringLiteral("A"), QStringLiteral("1"),
                                               QStringLiteral("true")));
            EXPECT_FALSE(SEPA_Tilisiirto_KotimaanMaksuAloitaEra(t.numero(), QString::fromUtf8(pvm),
                                                                QStringLiteral("1"), kOmaIban,
                                                                QStringLiteral("B"), 0, {}, {}, {}));
            EXPECT_THROW(SEPA_Tilisiirto_SepaEraAloita(t.numero(), QString::fromUtf8(pvm),
                                                       QStringLiteral("A"), QStringLiteral("1"), kOmaIban,
                                                       QStringLiteral("B")),
                         korvio::RuntimeError);
        }
        EXPECT_FALSE(QFile::exists(polku));
        EXPECT_TRUE(keskeneraiset().isEmpty());
    }
}

// Names, street and town cut to 70, 70 and 35 characters and messages to 140, at a
// character's edge; a payment of zero or less refused with its reason, and no file.
TEST_F(Tilisiirto, TextsAreCutToTheFormatAndOnlyPositivePaymentsAreWritten) {
    const QString nuotti = QString::fromUtf16(u"\U0001D11E"); // two UTF-16 units, one character
    // The name is 69 letters and the clef, 70 characters but 71 UTF-16 units, with four more
    // letters to be cut. A cut at 70 units would split the clef and leave half a pair in the file.
    const QString nimi = QString(69, 'a') + nuotti + "bbbb";
    const QString polku = kirjoita(QStringLiteral("pitkat.xml"), [&](rt::FileNum f) {
        ASSERT_TRUE(
            SEPA_Tilisiirto_Aloita(f, 2, QString(80, '&'), QStringLiteral("1"), QStringLiteral("true")));
        SEPA_Tilisiirto_SepaEraAloita(f, QStringLiteral("16.3.2011"), nimi, QStringLiteral("1"), kOmaIban,
                                      QStringLiteral("NDEAFIHH"));
        SEPA_Tilisiirto_SepaMaksu(f, {}, {}, {}, {}, {}, QString(150, 'v'), 10, QStringLiteral("X"), {}, nimi,
                                  QString(80, 'k'), QString(40, QChar(0xE4)), {},
                                  QStringLiteral("FI79 4405 2020 0360 82"), {});
        SEPA_Tilisiirto_SepaEraLopeta(f);
        ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(f));
    });
    EXPECT_EQ(xmllint(polku), QString());
    const QStringList rivit = QString::fromUtf8(lue(polku)).split(QStringLiteral("\r\n"));
    // The cut is made before the escaping. Of 80 ampersands 70 remain, and each is then written as
    // five characters. Escaping first and cutting at 70 would leave only 14 of them.
    EXPECT_TRUE(rivit.contains("<Nm>" + QString(70, '&').replace("&", "&amp;") + "</Nm>"));
    // The same name is both the payer of the block and the creditor of the payment, so two lines
    // show that both places cut it alike.
    EXPECT_EQ(rivit.count("<Nm>" + QString(69, 'a') + nuotti + "</Nm>"), 2);
    EXPECT_TRUE(rivit.contains("<Ustrd>" + QString(140, 'v') + "</Ustrd>"));
    EXPECT_TRUE(rivit.contains("<StrtNm>" + QString(70, 'k') + "</StrtNm>"));
    // Two rules meet here: 40 letters ä are cut to 35, and each is written as a plain a.
    EXPECT_TRUE(rivit.contains("<TwnNm>" + QString(35, 'a') + "</TwnNm>"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    const QString maksut = scratch.file("nolla.xml");
    // NaN is in the list because comparisons with it are false: a check written only as "summa <=
    // 0" would let it through.
    for (double summa : {0.0, -5.0, std::nan("")}) {
        SCOPED_TRACE(summa);
        reports.clear();
        {
            SepaTiedosto t(maksut);
            ASSERT_TRUE(SEPA_Tilisiirto_Aloita(t.numero(), 2, QStringLiteral("A"), QStringLiteral("1"),
                                               QStringLiteral("true")));
            EXPECT_FALSE(SEPA_Tilisiirto_KotimaanMaksuAloita(
                t.numero(), QStringLiteral("16.3.2011"), QStringLiteral("1"), kOmaIban, QStringLiteral("B"),
                summa, QStringLiteral("C"), QStringLiteral("D"), kOmaIban));
            // The two payment forms fail differently. The domestic head reports 6013 and answers
            // false, while the SEPA payment throws to its caller and reports nothing itself. That
            // is why one report is expected below although two payments were refused.
            EXPECT_THROW(SEPA_Tilisiirto_SepaMaksu(t.numero(), {}, {}, {}, {}, {}, {}, summa,
                                                   QStringLiteral("X"), {}, QStringLiteral("Saaja"), {}, {},
                                                   {}, kOmaIban, {}),
                         korvio::RuntimeError);
            EXPECT_THROW(t.valmis(), korvio::RuntimeError);
        }
        EXPECT_FALSE(QFile::exists(maksut));
        ASSERT_EQ(reports.size(), 1) << raportit();
        EXPECT_EQ(reports[0].koodi, 6013);
    }
}

// The amount is checked as the file would carry it, rounded to cents: one that rounds to
// 0,00 or that is no finite number of at most 15 digits is refused with its reason, and no
// file is made; the largest amount of 15 digits still goes in whole.
TEST_F(Tilisiirto, AmountsAreCheckedAsTheFileWouldCarryThem) {
    // The digits are counted with the two decimals. 9999999999999.99 has 13 + 2 = 15 and is
    // written, while 1e13 has 14 + 2 = 16 and is refused. 0.004 rounds to 0.00 and is refused,
    // 0.005 rounds to 0.01 and passes. The reason for -0.004 shows 0.00 without a minus sign.
    const struct {
        double summa;
        const char* syy; // "" = written, as `rivi`
        const char* rivi;
    } tapaukset[] = {
        {0.004, "Maksun summan on oltava suurempi kuin nolla (0.00).", ""},
        {-0.004, "Maksun summan on oltava suurempi kuin nolla (0.00).", ""},
        {std::numeric_limits<double>::infinity(), "Maksun summa ei ole luku (inf).", ""},
        {-std::numeric_limits<double>::infinity(), "Maksun summa ei ole luku (-inf).", ""},
        {1e300, "Maksun summassa saa olla enintään 15 numeroa (1.0000000000000001e+300).", ""},
        {1e13, "Maksun summassa saa olla enintään 15 numeroa (10000000000000).", ""},
        {0.005, "", "0.01"},
        {9999999999999.99, "", "9999999999999.99"},
    };
    const QString maksut = scratch.file("summat.xml");
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.summa);
        reports.clear();
        const bool kirjoitetaan = *t.syy == '\0';
        {
            SepaTiedosto f(maksut);
            ASSERT_TRUE(SEPA_Tilisiirto_Aloita(f.numero(), 2, QStringLiteral("A"), QStringLiteral("1"),
                                               QStringLiteral("true")));
            EXPECT_EQ(SEPA_Tilisiirto_KotimaanMaksuAloita(
                          f.numero(), QStringLiteral("16.3.2011"), QStringLiteral("1"), kOmaIban,
                          QStringLiteral("B"), t.summa, QStringLiteral("C"), QStringLiteral("D"), kOmaIban),
                      kirjoitetaan);
            try {
                // The amount goes through the second payment form too, in the same file. A refused
                // row must end in the catch with exactly its reason; a written row that threw
                // would fail there, because its reason is empty.
                SEPA_Tilisiirto_SepaMaksu(f.numero(), {}, {}, {}, {}, {}, {}, t.summa, QStringLiteral("X"),
                                          {}, QStringLiteral("Saaja"), {}, {}, {}, kOmaIban, {});
                EXPECT_TRUE(kirjoitetaan);
            } catch (const korvio::RuntimeError& e) {
                EXPECT_EQ(e.description, QString::fromUtf8(t.syy));
            }
            if (kirjoitetaan) {
                ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopeta(f.numero()));
                ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(f.numero()));
                f.valmis();
            } else {
                EXPECT_THROW(f.valmis(), korvio::RuntimeError);
            }
        }
        EXPECT_EQ(QFile::exists(maksut), kirjoitetaan);
        if (kirjoitetaan) {
            const QStringList rivit = QString::fromUtf8(lue(maksut)).split(QStringLiteral("\r\n"));
            // Two lines are expected, one from the domestic payment head and one from the SEPA
            // payment written after it.
            EXPECT_EQ(rivit.count(QStringLiteral("<InstdAmt Ccy=\"EUR\">%1</InstdAmt>").arg(t.rivi)), 2);
            EXPECT_TRUE(reports.isEmpty()) << raportit();
            // The file is removed so that the existence check of a following row speaks of that
            // row only.
            QFile::remove(maksut);
        } else {
            ASSERT_EQ(reports.size(), 1) << raportit();
            EXPECT_EQ(reports[0].koodi, 6013);
        }
    }
}

// A file that cannot be put in its place is told in Finnish, naming the file, and leaves
// nothing behind: a folder at its name is refused before anything is written, and one that
// appears there while the file is written is told when the file would go in its place.
TEST_F(Tilisiirto, AFileThatCannotBePutInPlaceIsToldNamingIt) {
    const QString polku = scratch.file("kansio.xml");
    ASSERT_TRUE(QDir().mkpath(polku));
    try {
        SepaTiedosto t(polku);
        ADD_FAILURE() << "opened";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, korvio::err::PathFileAccessError);
        EXPECT_THAT(e.description.toStdString(),
                    ::testing::HasSubstr(polku.toStdString() + " paikalla on kansio"));
    }
    // rmdir() succeeds only on an empty folder, so this also shows that the refused opening put
    // nothing inside it. The name is then free for the second half of the test.
    ASSERT_TRUE(QDir().rmdir(polku));

    SepaTiedosto t(polku);
    ASSERT_TRUE(SEPA_Tilisiirto_Aloita(t.numero(), 0, QStringLiteral("A"), QStringLiteral("1"),
                                       QStringLiteral("true")));
    ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(t.numero()));
    // The folder appears only after the file has been written in full, so the opening check cannot
    // see it and the failure must come from valmis(). The subfolder gives it contents, which must
    // still be there afterwards.
    ASSERT_TRUE(QDir().mkpath(polku + "/sisalla"));
    try {
        t.valmis();
        ADD_FAILURE() << "put in place";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, korvio::err::PathFileAccessError);
        EXPECT_EQ(e.description,
                  "Maksutiedostoa " + polku +
                      " ei tallennettu: sen nimellä on kansio. Anna tiedostolle toinen nimi tai kansio.");
    }
    EXPECT_TRUE(QFileInfo(polku + "/sisalla").isDir());
    // The SepaTiedosto is still alive at this point, so the work has to be gone through the failed
    // valmis() itself and not through the destructor.
    EXPECT_EQ(tyot(scratch.path(), "kansio.xml"), QStringList());
}

TEST_F(Tilisiirto, SepaPaymentAddress) {
    const struct {
        const char *katu, *kaupunki, *maa;
        QStringList osoite; // the lines between <Nm> and </Cdtr>
    } tapaukset[] = {
        {"", " ", "", {}},
        {"", "Oulu", "", {"<PstlAdr>", "<TwnNm>Oulu</TwnNm>", "<Ctry>FI</Ctry>", "</PstlAdr>"}},
        {"High St 1", "", "uk", {"<PstlAdr>", "<StrtNm>High St 1</StrtNm>", "<Ctry>GB</Ctry>", "</PstlAdr>"}},
        {"", "", "SE", {"<PstlAdr>", "<Ctry>SE</Ctry>", "</PstlAdr>"}},
    };
    for (const auto& t : tapaukset) {
        // The payment is written alone, without a message or block head. The file is therefore
        // only a fragment and is not given to xmllint; just the lines of the creditor are looked
        // at.
        const QString polku = kirjoita(QStringLiteral("osoite.xml"), [&](rt::FileNum f) {
            SEPA_Tilisiirto_SepaMaksu(f, {}, {}, {}, {}, {}, {}, 1, QStringLiteral("X"), {},
                                      QStringLiteral("Saaja"), QString::fromUtf8(t.katu),
                                      QString::fromUtf8(t.kaupunki), QString::fromUtf8(t.maa),
                                      QStringLiteral("FI79 4405 2020 0360 82"), {});
        });
        QStringList rivit = QString::fromUtf8(lue(polku)).split(QStringLiteral("\r\n"));
        const int nimi = rivit.indexOf("<Nm>Saaja</Nm>");
        const int loppu = rivit.indexOf("</Cdtr>");
        ASSERT_GT(nimi, 0);
        // A town of blanks counts as missing, and with no street, town or country there is no
        // address element at all. A town alone brings the country FI, and "uk" is written as GB.
        // For Oulu, </Cdtr> comes five lines after <Nm>, so mid() takes the four lines between
        // them.
        EXPECT_EQ(rivit.mid(nimi + 1, loppu - nimi - 1), t.osoite)
            << t.katu << "/" << t.kaupunki << "/" << t.maa;
    }
}

TEST_F(Tilisiirto, CreationTimeCarriesTheOffsetOfItsMoment) {
    const struct {
        QDateTime hetki;
        const char* teksti;
    } tapaukset[] = {
        {QDateTime(QDate(2026, 7, 15), QTime(14, 5, 9)), "2026-07-15T14:05:09+03:00"},
        {QDateTime(QDate(2026, 1, 15), QTime(9, 0, 0)), "2026-01-15T09:00:00+02:00"},
        {QDateTime(QDate(2026, 3, 29), QTime(4, 0, 0)), "2026-03-29T04:00:00+03:00"}, // first summer hour
        {QDateTime(QDate(2026, 10, 25), QTime(23, 59, 59)), "2026-10-25T23:59:59+02:00"},
    };
    for (const auto& t : tapaukset) {
        // The offset must follow the moment being written and not the season in which the test
        // runs. On 29.3.2026 Finnish clocks go from 3 to 4, so 4:00 is already +03:00; on the
        // evening of 25.10.2026 the offset is back at +02:00. TearDown() releases the clock.
        rt::setClockForTests(t.hetki);
        EXPECT_EQ(SEPA_Tilisiirto_Aikaleima(), QString::fromUtf8(t.teksti));
    }
}

TEST_F(Tilisiirto, DatesOfExecution) {
    EXPECT_EQ(SEPA_Tilisiirto_Pvm(QStringLiteral("16.3.2011")), QStringLiteral("2011-03-16"));
    EXPECT_EQ(SEPA_Tilisiirto_Pvm(QStringLiteral("2011-12-01")), QStringLiteral("2011-12-01"));
    EXPECT_TRUE(reports.isEmpty());
    // A text that is no date gives an empty string and the report 6011. The payment heads refuse
    // their block with the same code.
    EXPECT_EQ(SEPA_Tilisiirto_Pvm(QStringLiteral("huomenna")), QString());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 6011);
}

TEST_F(Tilisiirto, PlainLettersOfPaymentTexts) {
    const struct {
        const char16_t *sisaan, *ulos;
    } tapaukset[] = {
        {u"Åke Äänismaa Öljy", u"Ake Aanismaa Oljy"},
        {u"åäö", u"aao"},
        {u"áàéèëïíìóòõüúùýÿñâêîôû", u"aaeeeiiiooouuuyynaeiou"},
        {u"ÁÀÉÈËÏÍÌÓÒÕÜÚÙÝŸÑÂÊÎÔÛ", u"AAEEEIIIOOOUUUYYNAEIOU"},
        {u"O´Neil `x` ¨ ~ ^", u"O&apos;Neil &apos;x&apos; &apos; &apos; &apos;"},
        {u"ß ø æ € &amp;", u"ß ø æ € &amp;"},
    };
    // Accented letters lose their marks, while ß, ø, æ and € stay. Loose accents and similar signs
    // become the entity &apos;, and an &amp; already in the text is not touched. The result is
    // thus already escaped: escaping it again would turn &apos; into &amp;apos;.
    for (const auto& t : tapaukset)
        EXPECT_EQ(sepa_IlmanSkandeja(QString::fromUtf16(t.sisaan)), QString::fromUtf16(t.ulos));
}

TEST_F(Tilisiirto, UndrawableIdentifiersLeaveTheirPlacesEmpty) {
    // A company folder that is gone: neither counter can be drawn.
    const QString polku = scratch.file("ilman.xml");
    // Only the company folder is changed. The payment file lies in the scratch folder and can
    // still be written, so what fails is the drawing of identifiers alone.
    gFirmanPolku = scratch.path() + "/poistettu/";
    {
        SepaTiedosto t(polku);
        ASSERT_TRUE(SEPA_Tilisiirto_Aloita(t.numero(), 1, QStringLiteral("A"), QStringLiteral("1"),
                                           QStringLiteral("true")));
        ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuAloita(t.numero(), QStringLiteral("16.3.2011"),
                                                        QStringLiteral("1"), kOmaIban, QStringLiteral("B"), 1,
                                                        QStringLiteral("C"), QStringLiteral("D"), kOmaIban));
        t.valmis();
    }
    const QStringList rivit = QString::fromUtf8(lue(polku)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(rivit.contains("<MsgId></MsgId>"));
    EXPECT_TRUE(rivit.contains("<PmtInfId></PmtInfId>"));
    // A missing identifier does not stop the payment. The message and the block get empty
    // elements, while the payment's own reference gets a fixed word. Only two reports follow, the
    // first from the message head and the second from the payment head.
    EXPECT_TRUE(rivit.contains("<EndToEndId>NOTPROVIDED</EndToEndId>"));
    ASSERT_EQ(reports.size(), 2) << raportit();
    EXPECT_EQ(reports[0].koodi, 6008);
    EXPECT_EQ(reports[1].koodi, 6010);
}

TEST_F(Tilisiirto, AFileIsInPlaceOnlyWhenComplete) {
    const QString polku = scratch.file("maksut.xml");
    kirjoitaTeksti(polku, "edellinen\r\n");
    const auto keskeneraiset = [&] { return tyot(scratch.path(), "maksut.xml"); };
    {
        SepaTiedosto t(polku);
        ASSERT_TRUE(SEPA_Tilisiirto_Aloita(t.numero(), 1, QStringLiteral("A"), QStringLiteral("1"),
                                           QStringLiteral("true")));
        // While the file is being written there is exactly one piece of work beside the name, and
        // the name itself still holds the earlier contents.
        EXPECT_EQ(keskeneraiset().size(), 1);
        EXPECT_EQ(lue(polku), QByteArray("edellinen\r\n"));
        // A write error half-way is reported and answered with failure; the caller then
        // drops the file (here by leaving it).
        rt::Abandon(t.numero());
        // The file number was abandoned just before, so the closing lines cannot be written. The
        // routine answers false and reports 6016 instead of throwing, and the caller has to look
        // at the answer.
        EXPECT_FALSE(SEPA_Tilisiirto_Lopeta(t.numero()));
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, 6016);
    }
    EXPECT_EQ(lue(polku), QByteArray("edellinen\r\n"));
    EXPECT_TRUE(keskeneraiset().isEmpty());

    {
        SepaTiedosto t(polku);
        ASSERT_TRUE(SEPA_Tilisiirto_Aloita(t.numero(), 0, QStringLiteral("A"), QStringLiteral("1"),
                                           QStringLiteral("true")));
        ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(t.numero()));
        t.valmis();
    }
    EXPECT_TRUE(lue(polku).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE(keskeneraiset().isEmpty());
}

// A disk that fills up under the file: told in Finnish, naming the payment file itself (not a
// work file of it) and saying that the earlier one is as it was; nothing of the work is left.
TEST_F(Tilisiirto, AFullDiskIsToldNamingThePaymentFile) {
    const QString kansio = scratch.file("levy");
    ASSERT_TRUE(QDir().mkpath(kansio));
    testsupport::OwnFileSystem levy(kansio, 1 << 20);
    // Mounting needs rights that not every machine gives; there the test is skipped and not
    // failed.
    if (!levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    const QString polku = kansio + "/maksut.xml";
    // The earlier file has to be written before the disk is filled, or there would be no room for
    // it and nothing to compare with afterwards.
    kirjoitaTeksti(polku, "edellinen\r\n");
    levy.fill();
    // The file's work folder needs room for its mark too: so full a disk stops the file at its
    // start already.
    try {
        SepaTiedosto t(polku);
        ASSERT_TRUE(SEPA_Tilisiirto_Aloita(t.numero(), 0, QStringLiteral("A"), QStringLiteral("1"),
                                           QStringLiteral("true")));
        ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(t.numero()));
        t.valmis();
        ADD_FAILURE() << "saved on a full disk";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, korvio::err::DiskFull);
        EXPECT_EQ(e.description, "Tiedostoa " + polku + " ei tallennettu, ja aiempi tiedosto on ennallaan. " +
                                     korvio::diskFullMessage());
    }
    EXPECT_EQ(lue(polku), QByteArray("edellinen\r\n"));
    EXPECT_EQ(tyot(kansio, "maksut.xml"), QStringList());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A payment file of a program killed at any moment of its writing: the name holds the earlier
// file or the whole new one. What the killed writes leave beside it is removed at once by a later
// write in the folder; the work files that earlier versions left there, unmarked, stay.
TEST_F(Tilisiirto, KilledWritesLeaveNoWorkForGood) {
    // The answers of the writer are not checked here, since the same lambda also runs in the
    // forked child, where a failed expectation would not reach the parent. The 300 payments give
    // the write some length for a kill to fall into.
    const auto maksut = [](const QString& polku) {
        SepaTiedosto t(polku);
        const rt::FileNum f = t.numero();
        SEPA_Tilisiirto_Aloita(f, 300, kMaksaja, QStringLiteral("12345678"), QStringLiteral("true"));
        SEPA_Tilisiirto_KotimaanMaksuAloitaEra(f, QStringLiteral("16.3.2011"), QStringLiteral("12345678"),
                                               kOmaIban, QStringLiteral("NDEAFIHH"), 0, {}, {}, {});
        for (int i = 0; i < 300; ++i) {
            SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(f, {}, {}, {}, {}, 10 + i, QStringLiteral("SAAJFIHH"),
                                                    QStringLiteral("Saaja %1").arg(i), kOmaIban);
            SEPA_Tilisiirto_Viesti(f, QStringLiteral("Lasku %1").arg(i));
            SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(f);
        }
        SEPA_Tilisiirto_KotimaanMaksuLopetaEra(f);
        SEPA_Tilisiirto_Lopeta(f);
        t.valmis();
    };
    // How long a whole run takes, measured in a folder of its own: the test's own first write
    // in the folder of the kills is the later write that sweeps.
    ASSERT_TRUE(QDir().mkpath(scratch.file("mitta")));
    QElapsedTimer kello;
    kello.start();
    maksut(scratch.file("mitta/maksut.xml"));
    // Nanoseconds are turned into microseconds, the unit usleep() takes, and at least 1000 are
    // used so that the delays keep some spread on a very fast run.
    const qint64 kesto = std::max<qint64>(kello.nsecsElapsed() / 1000, 1000);
    const QByteArray uusi = lue(scratch.file("mitta/maksut.xml"));

    const QString kansio = scratch.file("kansio");
    ASSERT_TRUE(QDir().mkpath(kansio));
    const QString polku = kansio + "/maksut.xml";
    const QString vanhaTyo = ".maksut.xml.kesken-1emhouy", tuoreTyo = ".maksut.xml.kesken-2k9xq";
    kirjoitaTeksti(kansio + "/" + vanhaTyo, "<?xml");
    kirjoitaTeksti(kansio + "/" + tuoreTyo, "<?xml");

    // The fixed seed repeats the same series of fractions in each run. The delays themselves still
    // vary, because they are scaled by the measured time.
    QRandomGenerator arpa(7);
    int vanhoja = 0, uusia = 0;
    for (int kerta = 0; kerta < 20; ++kerta) {
        kirjoitaTeksti(polku, "edellinen\r\n");
        // The delay runs from 0 to just under 1.1 times a whole write: with 50000 µs measured, up
        // to 55000. Most kills are thus aimed inside the write and a few after its usual end.
        const qint64 viive = qint64(arpa.bounded(double(kesto) * 1.1));
        // Buffered output is flushed before the fork, so that the child does not start with a copy
        // of text the parent has yet to print.
        std::fflush(nullptr);
        const pid_t lapsi = ::fork();
        if (lapsi == 0) {
            // No exception may leave the child's branch, or the child would go on as a second test
            // run. _exit() ends it without the fixture's teardown, which belongs to the parent.
            try {
                maksut(polku);
            } catch (...) {
            }
            ::_exit(0);
        }
        ASSERT_GT(lapsi, 0);
        ::usleep(useconds_t(viive));
        ::kill(lapsi, SIGKILL);
        ::waitpid(lapsi, nullptr, 0);
        // waitpid() has returned, so the child is gone and the file can no longer change while it
        // is read.
        const QByteArray jai = lue(polku);
        // The conditional picks one of the two counters and the increment applies to that one. The
        // split depends on timing, so it is only printed and not checked.
        ++(jai == "edellinen\r\n" ? vanhoja : uusia);
        // The identifiers and the moment differ from run to run; the length and the end do not.
        EXPECT_TRUE(jai == "edellinen\r\n" || (jai.size() == uusi.size() && jai.endsWith("</Document>\r\n")))
            << "killed after " << viive << " µs of " << kesto << ": " << jai.size() << " bytes";
    }
    std::printf("%d kills left the earlier file, %d the new one (a whole run %lld µs); %lld works left\n",
                vanhoja, uusia, static_cast<long long>(kesto),
                static_cast<long long>(tyot(kansio, "maksut.xml").size()));
    maksut(polku);
    // The two unmarked files must be the whole list, in name order; a work folder left by any of
    // the 20 kills would show up here.
    EXPECT_EQ(tyot(kansio, "maksut.xml"), (QStringList{vanhaTyo, tuoreTyo}));
    // Without QDir::Hidden the names that begin with a dot are not listed, so this says that a
    // user sees only the payment file in the folder.
    EXPECT_EQ(QDir(kansio).entryList(QDir::Files), QStringList{"maksut.xml"});
    EXPECT_EQ(xmllint(polku), QString());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
