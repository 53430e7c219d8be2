// Matrix-printer address labels and the publisher's address file, byte for byte.
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/output/Matriisitarrat.h"
#include "platform/runtime/Dates.h"
#include "shell/frmMDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace perhetuloste;

namespace {

// Compares label and address output with bytes spelled out by hand in the DOS code page. The
// fixture makes numbered address rows, builds the bytes each label should have, and reads back
// what was written. For a printer queue, a handler put in place of the real command collects the
// bytes of each job. Questions and file dialogs are answered by expectations queued before the
// call, so their order follows the order in which the tested code asks.
class Matriisitarrat : public PerhetulosteTest {
  protected:
    // One test fixes the clock; it is released here so that the fixed time does not reach the next
    // test.
    void TearDown() override {
        rt::setClockForTests(QDateTime());
        PerhetulosteTest::TearDown();
    }
    db::Recordset osoitteet(int n) {
        QList<QVariantList> r;
        // The spaces after the name must be trimmed from the label, and the NULL second field must
        // still take up a line of its own.
        for (int i = 1; i <= n; ++i)
            r << QVariantList{QString("Äijälä %1  ").arg(i), QVariant(), QString("Katu %1").arg(i), "00100 Helsinki"};
        return taulu("Nimi TEXT(30), Lisa TEXT(30), Osoite TEXT(40), Paikka TEXT(30)", r);
    }
    // One label is four lines of text, the second of them empty, and then `tyhjia` blank lines. In
    // the DOS code page 8E is Ä and 84 is ä.
    static QByteArray tarra(int i, int tyhjia) {
        return "\x8Eij\x84l\x84 " + QByteArray::number(i) + "\r\n\r\nKatu " + QByteArray::number(i) +
               "\r\n00100 Helsinki\r\n" + QByteArray("\r\n").repeated(tyhjia);
    }
    // A file that cannot be opened gives a marker text, so that it is not mistaken for an empty
    // file.
    QByteArray luku(const QString& polku) const {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
    }
};

TEST_F(Matriisitarrat, LabelsInTheOemCodePage) {
    db::Recordset rs = osoitteet(2);
    const QString polku = scratch.file("tarrat.prn");
    // Each case pairs the label height with the blank lines expected after the four text lines: 9
    // leaves 5 and 4 leaves none. A height of 3 cuts nothing off, while 0 and -1 both act as a
    // height of six, leaving 2.
    const struct {
        int riveja;
        int tyhjia;
    } tapaukset[] = {{0, 2}, {9, 5}, {3, 0}, {4, 0}, {-1, 2}};
    for (const auto& t : tapaukset) {
        // Every round writes to the same name, so comparing the whole content also shows that the
        // earlier labels were replaced and not added to.
        EuroBasYhteinen::se_rsTarratMatriisille(rs, polku, t.riveja, {0, 0, 1, 2, 3});
        EXPECT_EQ(luku(polku), tarra(1, t.tyhjia) + tarra(2, t.tyhjia)) << t.riveja;
    }
    EXPECT_TRUE(h->shownBoxes().isEmpty()); // 12 or fewer records: no question
    // The field order of the map; a field the recordset lacks reaches the caller, and the
    // labels written before stay as they were.
    EuroBasYhteinen::se_rsTarratMatriisille(rs, polku, 4, {0, 3, 2, 1, 0});
    const QByteArray edelliset = luku(polku);
    EXPECT_TRUE(edelliset.startsWith("00100 Helsinki\r\nKatu 1\r\n\r\n\x8Eij\x84l\x84 1\r\n"));
    // The recordset has fields 0 to 3, so only the last line of the label asks for a missing one,
    // after three good lines.
    EXPECT_ANY_THROW(EuroBasYhteinen::se_rsTarratMatriisille(rs, polku, 4, {0, 0, 1, 2, 7}));
    EXPECT_EQ(luku(polku), edelliset);
}

// Labels to a name that is the user's own link (a port or a file the user keeps elsewhere): the
// file the link leads to gets the labels, and the link stays.
TEST_F(Matriisitarrat, LabelsThroughTheUsersOwnLink) {
    db::Recordset rs = osoitteet(2);
    QDir().mkpath(scratch.path() + "/oma");
    const QString kohde = scratch.path() + "/oma/tarrat.prn";
    rt::writeLines(kohde, {"vanha"});
    const QString linkki = scratch.file("tarrat.prn");
    ASSERT_TRUE(QFile::link(kohde, linkki));
    EuroBasYhteinen::se_rsTarratMatriisille(rs, linkki, 4, {0, 0, 1, 2, 3});
    // Putting a new file in place under the given name would have replaced the link itself with a
    // plain file.
    EXPECT_TRUE(QFileInfo(linkki).isSymLink());
    EXPECT_EQ(luku(kohde), tarra(1, 0) + tarra(2, 0));
}

TEST_F(Matriisitarrat, AlignmentLabelsBeforeALongRun) {
    rt::setClockForTests(QDateTime(QDate(2004, 3, 5), QTime(14, 7)));
    // Thirteen is the smallest count that brings up the alignment question.
    db::Recordset rs = osoitteet(13);
    // The run goes to a printer queue: each opening of it is one raw job.
    QList<QByteArray> tyot;
    fake.runHandler = [&](const QString& ohjelma, const QStringList& argumentit) {
        EXPECT_EQ(ohjelma, "lp");
        EXPECT_EQ(argumentit.mid(0, 4), (QStringList{"-d", "Laser", "-o", "raw"}));
        // The last argument is the file being printed. It is read while the command runs, as it
        // need not exist afterwards.
        tyot << luku(argumentit.last());
        os::RunResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    };
    // Each Yes prints one alignment label and asks again; No goes on to the real labels. Two Yes
    // answers and a No thus make three jobs.
    for (int vastaus : {forms::vbYes, forms::vbYes, forms::vbNo})
        h->expectMsgBox("Tulostetaanko kohdistus/otsikkotarra", vastaus);
    EuroBasYhteinen::se_rsTarratMatriisille(rs, "Laser", 6, {0, 0, 1, 2, 3});
    EXPECT_EQ(h->shownBoxes().first(), "Postitustarrat kaikille (13 kpl) | Tulostetaanko kohdistus/otsikkotarra");
    ASSERT_EQ(tyot.size(), 3);
    const QByteArray kohdistus = "Tulostetaan kpl:13\r\nperjantai 5.3.2004, kello 14:07\r\nKatuosoite 123 A1\r\n"
                                 "00000 XXXXXXXXXXX\r\n";
    EXPECT_EQ(tyot[0], kohdistus);
    EXPECT_EQ(tyot[1], kohdistus);
    QByteArray kaikki;
    // Six lines a label leave two blank ones after the four of text, and all 13 labels go out as
    // one job.
    for (int i = 1; i <= 13; ++i)
        kaikki += tarra(i, 2);
    EXPECT_EQ(tyot[2], kaikki);
    // Cancel ends without labels.
    tyot.clear();
    h->expectMsgBox("Tulostetaanko", forms::vbCancel);
    EuroBasYhteinen::se_rsTarratMatriisille(rs, "Laser", 6, {0, 0, 1, 2, 3});
    EXPECT_TRUE(tyot.isEmpty());
}

TEST_F(Matriisitarrat, PublisherFileSortedInCapitals) {
    frmMDI& paa = forms::instance<frmMDI>();
    paa.Show();
    rt::writeLines(company + "lakana.oma", {"txtJulkaisija = Kaleva", "txtListanimi = tilaajat"});
    // Berg must come out before Aalto: the place is the same, and Akatu sorts before Bkatu, so the
    // name does not decide. The street of the first row is 32 characters long, to test the cut at
    // 25.
    db::Recordset rs = taulu("nimi TEXT(40), lisanimi TEXT(40), osoite TEXT(40), paikka TEXT(40)",
                             {{"Öberg Åke ", "", "Pitkä katu 30 merkkiä tarkalleen", "90100 OULU"},
                              {"Aalto", QVariant(), "Bkatu 1", "00100 Helsinki"},
                              {"Berg", "c/o Ävä", "Akatu 2", "00100 Helsinki"}});
    const QString polku = scratch.file("lehti.001");
    h->expectFileDialog(polku);
    h->expectMsgBox("Tallennettu 3 kpl");
    EuroBasYhteinen::se_rsTallennaLakana(rs);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(paa.CommonDialog1.DialogTitle, "Lehti:Tallennetaan 3kpl (Kaleva, vaihtoehto 3)");
    EXPECT_EQ(h->shownBoxes().last(), "VALMIS | Tallennettu 3 kpl");
    // leftJustified pads but does not cut here, so the long street is written out below already
    // shortened.
    const auto kentta = [](const QByteArray& b) { return b.leftJustified(25, ' '); };
    // The literals are split after \x99 and \x8F where needed, because a hex escape would
    // otherwise take in the B and E of BERG as further digits.
    const QByteArray odotus = kentta("BERG") + kentta("C/O \x8E" "V\x8E") + kentta("AKATU 2") + kentta("00100 HELSINKI") +
                              "\r\n" + kentta("AALTO") + kentta("") + kentta("BKATU 1") + kentta("00100 HELSINKI") +
                              "\r\n" + kentta("\x99" "BERG \x8F" "KE") + kentta("") +
                              kentta("PITK\x8E KATU 30 MERKKI\x8E TAR") + kentta("90100 OULU") + "\r\n";
    const QByteArray luettu = luku(polku);
    EXPECT_EQ(luettu, odotus);
    // The last line feed leaves an empty piece after the split, which is skipped. The size counts
    // bytes, so each Ä must have become a single one.
    for (const QByteArray& rivi : luettu.split('\n'))
        if (!rivi.isEmpty()) EXPECT_EQ(rivi.size(), 101); // 100 characters and the CR
    // A cancelled dialog writes nothing.
    h->expectFileDialog("");
    h->expectMsgBox("Ei tallennettu !");
    EuroBasYhteinen::se_rsTallennaLakana(rs);
    // No expectation left over means that both the dialog and the message were really shown.
    EXPECT_TRUE(h->pendingExpectations().isEmpty());
    EXPECT_EQ(luku(polku), odotus);
}

} // namespace
