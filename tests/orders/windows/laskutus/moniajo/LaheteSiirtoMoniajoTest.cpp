// Two workstations, real separate programs, transferring the same range of delivery notes of
// one company to invoicing at the same moment: every note goes into one placed transfer file
// only, and the workstation that comes second is told and changes nothing.
#include "foundation/Globaalit.h"
#include "orders/windows/LaheteSiirto.h"
#include "orders/windows/frmLahetteidenSiirto.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

using Globaalit::gdbkvx;
using Globaalit::gFirmanPolku;

namespace {

class LaheteSiirtoMoniajoTest : public tilausikkunatesti::Yritys {
  protected:
    void TearDown() override {
        LaheteSiirto::siirtoHooks() = {};
        Yritys::TearDown();
    }

    // A delivery note of two rows, its mark as given (a null string: none).
    static void lahete(int numero, const QString& merkki = QString()) {
        db::Database k = db::OpenDatabase(gdbkvx);
        k.Execute(
            QStringLiteral("INSERT INTO [Läheteotsikot] ([Laskuntunniste], [Laskunnumero], [Päivämäärä], "
                           "[Asiakasnumero], [Loppusumma], [Ei laskuteta]) VALUES ('%1', '%1', "
                           "'1.3.2026', '7', 100, %2)")
                .arg(numero)
                .arg(merkki.isNull() ? QStringLiteral("Null") : db::sql::quote(merkki)));
        for (int j = 1; j <= 2; ++j)
            k.Execute(
                QStringLiteral("INSERT INTO [Läheterivit] ([Laskuntunniste], [Laskunnumero], [Tuotenumero], "
                               "[Määrä], [Järjestys]) VALUES ('%1', '%1', 'T%2', 1, '%2')")
                    .arg(numero)
                    .arg(j));
        k.Close();
    }

    static QStringList kysy(const QString& polku, const QString& sql) {
        db::Database k = db::OpenDatabase(polku, false, true);
        db::Recordset rs = k.OpenRecordset(sql, db::dbOpenSnapshot);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs[0].text();
        rs.Close();
        k.Close();
        return out;
    }
    static QStringList siirretyt(const QString& polku) {
        return kysy(polku, "SELECT [Laskuntunniste] FROM [Laheteotsikot] ORDER BY Val([Laskuntunniste])");
    }
    static QStringList merkityt() {
        return kysy(gdbkvx, "SELECT [Laskuntunniste] FROM [Läheteotsikot] WHERE [Ei laskuteta] = "
                            "'viety laskutukseen' ORDER BY Val([Laskuntunniste])");
    }
    static QByteArray tavut(const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // This program's user: File|"Lähetteet Korvio Lähetelaskutukseen..." in the sales window,
    // "Lähetenro", the bounds and the file's name typed, OK pressed (Yes to replacing an
    // earlier file), the boxes expected in turn; the dialog closed when it stays open.
    void siirra(frmMyyntitilaus& w, const QString& ala, const QString& yla, const QString& nimi,
                const QStringList& laatikot) {
        h->onModal<frmLahetteidenSiirto>([&](frmLahetteidenSiirto& d) {
            h->choose(d.lstKentta, "Lähetenro");
            for (forms::TextBox* b : {&d.txtAlaraja, &d.txtYlaraja, &d.txtTstoNimi})
                b->setText("");
            h->type(d.txtAlaraja, ala);
            h->type(d.txtYlaraja, yla);
            h->type(d.txtTstoNimi, nimi);
            for (const QString& l : laatikot)
                h->expectMsgBox(l, l.contains("on jo levyllä") ? forms::vbYes : forms::vbOK);
            h->click(d.cmdOK);
            EXPECT_TRUE(h->pendingExpectations().isEmpty())
                << h->pendingExpectations().join("; ").toStdString();
            if (d.Visible()) h->click(d.cmdPeruuta);
        });
        h->pick(w.mnuSiirtotiedosto);
        h->clearModalHandlers();
    }

    // The other workstation, a program of its own with its own home and temporary folder,
    // transferring notes ala..yla into `polku` to the end; its output lines.
    QStringList toinenTyoasema(const QString& ala, const QString& yla, const QString& polku) {
        const QString oma = scratch.path() + "/tyoasema2";
        QDir().mkpath(oma + "/koti");
        QDir().mkpath(oma + "/tmp");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", oma + "/tmp");
        env.insert("HOME", oma + "/koti");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KORVIO_LAHETESIIRTAJA),
                QStringList{scratch.path() + "/prog", gFirmanPolku, ala, yla, polku});
        EXPECT_TRUE(p.waitForStarted(10000));
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
};

// This workstation picks notes 1..6 and builds its file; before it takes the company's lock the
// other workstation transfers the same range to its own file whole. This one is then told, in
// one box, that nothing was transferred: its earlier file stays byte for byte, and every note is
// in the other's file only. Trying again finds nothing left to transfer.
TEST_F(LaheteSiirtoMoniajoTest, TheSecondOfTwoTransfersOfOneRangeTransfersNothing) {
    frmMyyntitilaus& w = myynti();
    const QString oma = gFirmanPolku + "oma.qcx";
    const QString toisen = gFirmanPolku + "toisen.qcx";
    // Note 7 went earlier into this workstation's file.
    lahete(7);
    siirra(w, "1", "9", "oma.qcx", {"Kopioitu 1 lähetettä tiedostoon " + oma});
    const QByteArray vanha = tavut(oma);
    ASSERT_EQ(siirretyt(oma), QStringList{"7"});
    for (int n = 1; n <= 6; ++n)
        lahete(n);

    QStringList toinen;
    int pysahdyksia = 0;
    LaheteSiirto::siirtoHooks().ennenLukitusta = [&] {
        if (pysahdyksia++ == 0) toinen = toinenTyoasema("1", "9", toisen);
    };
    siirra(
        w, "1", "9", "oma.qcx",
        {"Tiedosto " + oma + " on jo levyllä. Tallennetaanko sen päälle?", LaheteSiirto::kSiirrettyValilla});
    EXPECT_EQ(toinen, QStringList({"LAATIKKO Kopioitu 6 lähetettä tiedostoon " + toisen, "VALMIS"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    EXPECT_TRUE(tavut(oma) == vanha);
    EXPECT_EQ(siirretyt(toisen), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(kysy(toisen, "SELECT Count(*) FROM [Laheterivit]"), QStringList{"12"});
    EXPECT_EQ(merkityt(), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    // Each marked note in exactly one placed file.
    QStringList kaikki = siirretyt(oma) + siirretyt(toisen);
    kaikki.sort();
    EXPECT_EQ(kaikki.size(), QSet<QString>(kaikki.begin(), kaikki.end()).size())
        << kaikki.join(",").toStdString();
    QStringList merkitty = merkityt();
    merkitty.sort();
    EXPECT_EQ(kaikki, merkitty);
    // Nothing of this workstation's work is left beside its file.
    EXPECT_EQ(QDir(gFirmanPolku).entryList({"*.qcx*"}, QDir::Files), QStringList({"oma.qcx", "toisen.qcx"}));

    // Tried again, the range has nothing new.
    siirra(w, "1", "9", "oma.qcx",
           {"Tiedosto " + oma + " on jo levyllä. Tallennetaanko sen päälle?",
            "Ei lähetteitä ko. rajoitusehdoilla"});
    EXPECT_EQ(pysahdyksia, 2);
    EXPECT_TRUE(siirretyt(oma).isEmpty());
    EXPECT_EQ(merkityt(), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
}

} // namespace
