// The start-up password lock: hashes in the role files, the roles they open, corrupt
// files refused for every role, storing new passwords, and the scrambled options file.
#include "shell/Aloitus.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
#include "tests/shell/ShellFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/runtime/CodePages.h"

using namespace Aloitus;

namespace {

class Salasanat : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ui = &forms::installHeadless();
        ASSERT_TRUE(EuroBasYht2::fe_apppath().startsWith(scratch.path()));
        salasanaKysely() = [this] {
            ++kysytty;
            return kirjoitettava;
        };
    }
    void TearDown() override {
        salasanaKysely() = nullptr;
        EXPECT_TRUE(ui->failures().isEmpty()) << ui->failures().join('\n').toStdString();
        EXPECT_TRUE(ui->pendingExpectations().isEmpty()) << ui->pendingExpectations().join('\n').toStdString();
        EXPECT_TRUE(reports.isEmpty());
        ShellTest::TearDown();
    }

    QString polku(Rooli r) { return salasanaTiedosto(r); }
    static void kirjoita(const QString& polku, const QByteArray& sisalto) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sisalto);
    }
    static QByteArray lue(const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Main "Paa1", warehouse "Var2", seller "Myy3", viewer "Kat4".
    void neljaSalasanaa() {
        se_KirjoitaSalasana(polku(Rooli::Paakayttaja), QStringLiteral("Paa1"));
        se_KirjoitaSalasana(polku(Rooli::Varastotyontekija), QStringLiteral("Var2"));
        se_KirjoitaSalasana(polku(Rooli::Myyja), QStringLiteral("Myy3"));
        se_KirjoitaSalasana(polku(Rooli::Katsoja), QStringLiteral("Kat4"));
    }

    forms::HeadlessBackend* ui = nullptr;
    QString kirjoitettava;
    int kysytty = 0;
};

TEST_F(Salasanat, StoredAsSaltedHashNeverInClear) {
    se_KirjoitaSalasana(polku(Rooli::Myyja), QStringLiteral("Salainen1"));
    const QByteArray eka = lue(polku(Rooli::Myyja));
    se_KirjoitaSalasana(polku(Rooli::Myyja), QStringLiteral("Salainen1"));
    const QByteArray toka = lue(polku(Rooli::Myyja));
    EXPECT_TRUE(eka.startsWith("$argon2id$"));
    EXPECT_TRUE(eka.endsWith("\r\n"));
    EXPECT_FALSE(eka.contains("Salainen1"));
    EXPECT_NE(eka, toka);  // a fresh salt each time

    const TallennettuSalasana t = fe_LueSalasana(polku(Rooli::Myyja));
    ASSERT_EQ(t.tila, SalasanaTila::Salasana);
    EXPECT_TRUE(fe_SalasanaTasmaa(t, QStringLiteral("Salainen1")));
    EXPECT_FALSE(fe_SalasanaTasmaa(t, QStringLiteral("salainen1")));
    EXPECT_FALSE(fe_SalasanaTasmaa(t, QString()));

    se_KirjoitaSalasana(polku(Rooli::Myyja), QString());
    EXPECT_EQ(lue(polku(Rooli::Myyja)), QByteArray(kEiSalasanaa) + "\r\n");
    EXPECT_EQ(fe_LueSalasana(polku(Rooli::Myyja)).tila, SalasanaTila::EiSalasanaa);
    EXPECT_EQ(fe_LueSalasana(polku(Rooli::Katsoja)).tila, SalasanaTila::Puuttuu);
}

TEST_F(Salasanat, TypedPasswordDecidesTheRole) {
    neljaSalasanaa();
    struct Tapaus {
        const char* kirjoitettu;
        bool paasee;
        Rooli rooli;
    } tapaukset[] = {
        {"Paa1", true, Rooli::Paakayttaja},
        {"Var2", true, Rooli::Varastotyontekija},
        {"Myy3", true, Rooli::Myyja},
        {"Kat4", true, Rooli::Katsoja},
        {"paa1", false, Rooli::Paakayttaja},  // letter case counts
        {"Paa1 ", false, Rooli::Paakayttaja},
        {"", false, Rooli::Paakayttaja},
        {"!ei salasanaa", false, Rooli::Paakayttaja},  // the no-password line is no password
        {"kolmiokorppukolmi", false, Rooli::Paakayttaja},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        asetaRooli(Rooli::Paakayttaja);
        kirjoitettava = QString::fromUtf8(t.kirjoitettu);
        if (!t.paasee)
            ui->expectMsgBox(QStringLiteral("Väärä salasana. En voi käynnistää ohjelmaa."));
        EXPECT_EQ(SaaKaynnistaa(), t.paasee);
        EXPECT_EQ(nykyinenRooli(), t.rooli);
        EXPECT_EQ(int(gPaakayttaja) + int(gVarastotyontekija) + int(gMyyja) + int(gKatsoja), 1);
    }
    EXPECT_EQ(kysytty, 9);  // once per start, no second try
}

TEST_F(Salasanat, SamePasswordForTwoRolesGivesTheFirstInOrder) {
    neljaSalasanaa();
    se_KirjoitaSalasana(polku(Rooli::Myyja), QStringLiteral("Var2"));
    kirjoitettava = QStringLiteral("Var2");
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_EQ(nykyinenRooli(), Rooli::Varastotyontekija);
}

TEST_F(Salasanat, NoMainPasswordStartsWithoutAsking) {
    se_KirjoitaSalasana(polku(Rooli::Paakayttaja), QString());
    se_KirjoitaSalasana(polku(Rooli::Myyja), QStringLiteral("Myy3"));
    kirjoita(polku(Rooli::Katsoja), "roskaa\r\n");  // whatever the others hold
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_EQ(kysytty, 0);
    EXPECT_EQ(nykyinenRooli(), Rooli::Paakayttaja);
}

TEST_F(Salasanat, MissingMainFileRefusesAndFirstRunWritesIt) {
    ui->expectMsgBox(QStringLiteral("En löydä tiedostoa 'konavok.oma'. En voi käynnistää ohjelmaa."));
    EXPECT_FALSE(SaaKaynnistaa());
    EXPECT_EQ(kysytty, 0);

    // A lost main file beside the other roles' files is not a new installation.
    se_KirjoitaSalasana(polku(Rooli::Katsoja), QStringLiteral("Kat4"));
    EXPECT_FALSE(se_AlustaSalasanatiedosto());
    ui->expectMsgBox(QStringLiteral("En löydä tiedostoa 'konavok.oma'."));
    EXPECT_FALSE(SaaKaynnistaa());
    QFile::remove(polku(Rooli::Katsoja));

    // A data root that holds only folders without an order database (the file system's
    // lost+found at the top of a disk of its own) is a new installation all the same.
    QDir().mkpath(dataRoot + "/lost+found");
    ASSERT_TRUE(QFileInfo(dataRoot + "/Yritys").isDir());
    EXPECT_TRUE(se_AlustaSalasanatiedosto());
    ASSERT_TRUE(QFile::remove(polku(Rooli::Paakayttaja)));

    // No password file at all, but the data root holds a company (the fixture's folder with
    // its database): the files were deleted, and deleting them must not open the lock.
    QFile kanta(dataRoot + "/Yritys/Yritys.kvx");
    ASSERT_TRUE(kanta.open(QIODevice::WriteOnly));
    kanta.close();
    EXPECT_FALSE(se_AlustaSalasanatiedosto());
    EXPECT_FALSE(QFile::exists(polku(Rooli::Paakayttaja)));
    ui->expectMsgBox(QStringLiteral("En löydä tiedostoa 'konavok.oma'."));
    EXPECT_FALSE(SaaKaynnistaa());

    // A data root with no company yet is a new installation.
    ASSERT_TRUE(QDir(dataRoot + "/Yritys").removeRecursively());
    EXPECT_TRUE(se_AlustaSalasanatiedosto());
    EXPECT_FALSE(se_AlustaSalasanatiedosto());  // never over an existing file
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_EQ(kysytty, 0);
}

TEST_F(Salasanat, FailureInsideTheLockIsReportedAndRefuses) {
    QDir().mkpath(polku(Rooli::Paakayttaja));  // a folder where the file should be
    EXPECT_FALSE(SaaKaynnistaa());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 4033);
    EXPECT_EQ(reports[0].moduuli, QStringLiteral("Aloitus"));
    EXPECT_EQ(reports[0].rutiini, QStringLiteral("SaaKaynnistaa"));
    EXPECT_EQ(kysytty, 0);
    reports.clear();
}

// Corrupt forms of a stored hash of "Salasana9".
QList<QByteArray> vioittuneet(const QByteArray& tiivisteRivi) {
    const QByteArray rivi = tiivisteRivi.trimmed();
    QByteArray isoMuisti = rivi;
    isoMuisti.replace(QByteArray("m=") + rivi.mid(rivi.indexOf("m=") + 2, rivi.indexOf(',') - rivi.indexOf("m=") - 2),
                      "m=4194304");
    QByteArray argon2i = rivi;
    argon2i.replace("$argon2id$", "$argon2i$");
    return {
        QByteArray(),                           // empty file
        "\r\n",                                 // empty line
        rivi.left(rivi.size() - 5) + "\r\n",    // hash cut short
        rivi.left(40) + "\r\n",                 // cut inside the salt
        "$argon2id$v=19$garbage\r\n",           // malformed
        QByteArray("\x8d\x69\x13\x0d\x7f\xfe", 6) + "\r\n",  // an old scrambled line
        isoMuisti + "\r\n",                     // would ask for 4 GiB
        argon2i + "\r\n",                       // another algorithm than ours
        " " + rivi + "\r\n",                    // not the line we write
    };
}

TEST_F(Salasanat, CorruptStoredValueRefusedForEveryRole) {
    se_KirjoitaSalasana(scratch.file("malli.oma"), QStringLiteral("Salasana9"));
    const QList<QByteArray> muodot = vioittuneet(lue(scratch.file("malli.oma")));
    // Every corrupt form is seen as such, for each role's file.
    for (Rooli rooli : {Rooli::Paakayttaja, Rooli::Varastotyontekija, Rooli::Myyja, Rooli::Katsoja}) {
        for (int i = 0; i < muodot.size(); ++i) {
            kirjoita(polku(rooli), muodot[i]);
            const TallennettuSalasana t = fe_LueSalasana(polku(rooli));
            EXPECT_EQ(t.tila, SalasanaTila::Vioittunut) << salasanaTiedostonNimi(rooli).toStdString() << " " << i;
            EXPECT_FALSE(fe_SalasanaTasmaa(t, QStringLiteral("Salasana9")));
            EXPECT_FALSE(fe_SalasanaTasmaa(t, QString()));
        }
    }

    // The main user's file: nothing can be trusted, refused before any question.
    for (int i = 0; i < muodot.size(); ++i) {
        SCOPED_TRACE(i);
        kirjoita(polku(Rooli::Paakayttaja), muodot[i]);
        kysytty = 0;
        kirjoitettava = QStringLiteral("Salasana9");
        ui->expectMsgBox(QStringLiteral("Salasanatiedosto 'konavok.oma' on vioittunut."));
        EXPECT_FALSE(SaaKaynnistaa());
        EXPECT_EQ(kysytty, 0);
        EXPECT_EQ(nykyinenRooli(), Rooli::Paakayttaja);
    }

    // An alternative role's file: the password that the file once held opens nothing,
    // and the message names the file. (The other roles have no password here, so each
    // start costs one hash check.)
    se_KirjoitaSalasana(polku(Rooli::Paakayttaja), QStringLiteral("Paa1"));
    for (Rooli rooli : {Rooli::Varastotyontekija, Rooli::Myyja, Rooli::Katsoja}) {
        for (Rooli muu : {Rooli::Varastotyontekija, Rooli::Myyja, Rooli::Katsoja})
            se_KirjoitaSalasana(polku(muu), QString());
        for (int i : {0, 2, 6}) {  // empty file, hash cut short, would ask for 4 GiB
            SCOPED_TRACE(QStringLiteral("%1 muoto %2").arg(salasanaTiedostonNimi(rooli)).arg(i).toStdString());
            kirjoita(polku(rooli), muodot[i]);
            asetaRooli(Rooli::Paakayttaja);
            kysytty = 0;
            kirjoitettava = QStringLiteral("Salasana9");
            ui->expectMsgBox(QStringLiteral("vioittunut salasanatiedosto '%1'").arg(salasanaTiedostonNimi(rooli)));
            EXPECT_FALSE(SaaKaynnistaa());
            EXPECT_EQ(kysytty, 1);
        }
    }
    neljaSalasanaa();
    // The other roles still open with their own passwords while one file is corrupt.
    kirjoita(polku(Rooli::Myyja), "");
    kirjoitettava = QStringLiteral("Kat4");
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_EQ(nykyinenRooli(), Rooli::Katsoja);
    kirjoitettava = QStringLiteral("Paa1");
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_EQ(nykyinenRooli(), Rooli::Paakayttaja);
}

TEST_F(Salasanat, StoringNewPasswords) {
    neljaSalasanaa();
    const QByteArray paaEnnen = lue(polku(Rooli::Paakayttaja));
    struct Virhe {
        UudetSalasanat u;
        const char* viesti;
    } virheet[] = {
        {{"Paa", "Uusi", "Uusi"}, "Syötä vanha pääkäyttäjän salasana oikein!"},
        {{"Paa1", "Uusi", "Uusi2"}, "Syötä uusi pääkäyttäjän salasana kahdesti samalla tavalla!"},
        {{"Paa1", "Uusi", "Uusi", "a", "b"}, "Syötä uusi vaihtoehtoinen salasana kahdesti samalla tavalla!"},
        {{"Paa1", "Uusi", "Uusi", "", "", "a", ""}, "Syötä uusi 2. vaihtoehtoinen salasana kahdesti samalla tavalla!"},
        {{"Paa1", "Uusi", "Uusi", "", "", "", "", "x", "X"},
         "Syötä uusi 3. vaihtoehtoinen salasana kahdesti samalla tavalla!"},
    };
    for (Virhe& v : virheet) {
        SCOPED_TRACE(v.viesti);
        ui->expectMsgBox(QString::fromUtf8(v.viesti));
        EXPECT_FALSE(TallennaSalasanat(v.u));
        EXPECT_EQ(lue(polku(Rooli::Paakayttaja)), paaEnnen);  // nothing written
        EXPECT_TRUE(v.u.vanha.isEmpty() && v.u.uusi1.isEmpty());  // wiped
    }

    UudetSalasanat u{"Paa1", "Uusi", "Uusi", "", "", "Myyn", "Myyn", "", ""};
    EXPECT_TRUE(TallennaSalasanat(u));
    EXPECT_TRUE(u.vanha.isEmpty() && u.uusi1.isEmpty() && u.kolmos1.isEmpty());
    EXPECT_EQ(fe_LueSalasana(polku(Rooli::Varastotyontekija)).tila, SalasanaTila::EiSalasanaa);
    EXPECT_EQ(fe_LueSalasana(polku(Rooli::Katsoja)).tila, SalasanaTila::EiSalasanaa);
    EXPECT_TRUE(fe_PaakayttajanSalasanaOikein(QStringLiteral("Uusi")));
    EXPECT_FALSE(fe_PaakayttajanSalasanaOikein(QStringLiteral("Paa1")));

    // The old warehouse password is gone; the seller's new one opens the seller's role.
    kirjoitettava = QStringLiteral("Var2");
    ui->expectMsgBox(QStringLiteral("Väärä salasana."));
    EXPECT_FALSE(SaaKaynnistaa());
    kirjoitettava = QStringLiteral("Myyn");
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_EQ(nykyinenRooli(), Rooli::Myyja);

    // Emptying the main password: the next start asks nothing.
    UudetSalasanat tyhja{"Uusi"};
    EXPECT_TRUE(TallennaSalasanat(tyhja));
    kysytty = 0;
    EXPECT_TRUE(SaaKaynnistaa());
    EXPECT_EQ(kysytty, 0);
    EXPECT_TRUE(fe_PaakayttajanSalasanaOikein(QString()));
}

TEST_F(Salasanat, CorruptMainFileBlocksStoring) {
    kirjoita(polku(Rooli::Paakayttaja), "\r\n");
    UudetSalasanat u{"", "Uusi", "Uusi"};
    ui->expectMsgBox(QStringLiteral("Syötä vanha pääkäyttäjän salasana oikein!"));
    EXPECT_FALSE(TallennaSalasanat(u));
    EXPECT_EQ(lue(polku(Rooli::Paakayttaja)), QByteArray("\r\n"));
}

TEST_F(Salasanat, Wipe) {
    QString s = QStringLiteral("Salainen");
    se_Pyyhi(s);
    EXPECT_TRUE(s.isEmpty());
    QString jaettu = QStringLiteral("abc") + QStringLiteral("def");
    const QString kopio = jaettu;
    se_Pyyhi(jaettu);
    EXPECT_EQ(kopio, QStringLiteral("abcdef"));  // another owner's copy is left alone
}

// ---- Scrambler and nakyma.oma ---------------------------------------------------------

TEST_F(Salasanat, ScramblerBytes) {
    // "A" ^ "k" ^ start value 0xA7 ^ 0, then "B" ^ "k" ^ previous plain "A" ^ 1.
    EXPECT_EQ(sekoita("AB", "k"), QByteArray("\x8d\x69"));
    QByteArray kaikki;
    for (int i = 0; i < 256; ++i)
        kaikki.append(char(i));
    kaikki += kaikki;  // long enough for the position term to pass 255
    kaikki += kaikki;
    const QByteArray s = sekoita(kaikki, "tilaus20181");
    EXPECT_EQ(s.size(), kaikki.size());
    EXPECT_NE(s, kaikki);
    EXPECT_EQ(pura(s, "tilaus20181"), kaikki);
    EXPECT_NE(pura(s, "tilaus20182"), kaikki);

    QString selva = QStringLiteral("chkMyyjaLukitseKvqKvt = 1 €äö");
    QString salattu;
    SimpleCrypt(selva, salattu, QStringLiteral("avain"));
    EXPECT_EQ(salattu.size(), selva.size());
    QString takaisin;
    SimpleCrypt(takaisin, salattu, QStringLiteral("avain"));
    EXPECT_EQ(takaisin, selva);
}

TEST_F(Salasanat, OptionsFileRoundTripScrambled) {
    se_AsetaSalausavain();
    EXPECT_EQ(gSalausavain, QString::fromLatin1(kSalausavainOletus));
    // The first byte of the third line scrambles to a line feed under the default key;
    // its value holds a carriage return and the escape byte.
    const QString hankala = QString(rt::windows1252Char(static_cast<unsigned char>(0x0A ^ 't' ^ 0xA7))) + QStringLiteral("x");
    const QList<foundation::FormStateEntry> rivit{
        {QStringLiteral("chkMyyjaNaytaJokainenTyovaihe"), QStringLiteral("1")},
        {QStringLiteral("chkKatsojaPiilotaMaarita"), QStringLiteral("0")},
        {hankala, QStringLiteral("a\rb\x10")},
    };
    se_TallennaNakyma(rivit);
    const QByteArray levy = lue(nakymaTiedosto());
    EXPECT_FALSE(levy.contains("chkMyyja"));
    EXPECT_EQ(levy.count("\r\n"), 3);
    const QList<foundation::FormStateEntry> luettu = fe_LueNakyma();
    ASSERT_EQ(luettu.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(luettu[i].name, rivit[i].name);
        EXPECT_EQ(luettu[i].value, rivit[i].value);
    }
    EXPECT_TRUE(fe_Optio(QStringLiteral("chkMyyjaNaytaJokainenTyovaihe")));
    EXPECT_FALSE(fe_Optio(QStringLiteral("chkKatsojaPiilotaMaarita")));
    EXPECT_FALSE(fe_Optio(QStringLiteral("chkMyyjaLahetyskyvyton")));

    // The key is the installation's setting: another key reads the file as noise.
    EuroBasYht2::se_IniKirjoita(dataRoot + "/asennus.oma", {}, QStringLiteral("SALAUSAVAIN"), QStringLiteral("toinen12345"));
    se_AsetaSalausavain();
    EXPECT_EQ(gSalausavain, QStringLiteral("toinen12345"));
    EXPECT_FALSE(fe_Optio(QStringLiteral("chkMyyjaNaytaJokainenTyovaihe")));
    se_TallennaNakyma(rivit);
    EXPECT_TRUE(fe_Optio(QStringLiteral("chkMyyjaNaytaJokainenTyovaihe")));
}

// The password dialog's boxes: only check boxes reach the file, never a password box.
class Asetukset : public forms::Form {
  public:
    Asetukset() : Form("frmSalaAsetus") {}
    forms::TextBox txtUusi1{this, "txtUusi1"};
    forms::CheckBox chkMyyjaNaytaJokainenTyovaihe{this, "chkMyyjaNaytaJokainenTyovaihe"};
    forms::CheckBox chkMyyjaLahetyskyvyton{this, "chkMyyjaLahetyskyvyton"};
    forms::CheckBox chkKatsojaPiilotaMaarita{this, "chkKatsojaPiilotaMaarita"};
};

TEST_F(Salasanat, OptionsDialogBoxesRoundTrip) {
    {
        Asetukset ennen;
        se_LueNakymaLomakkeelle(ennen);  // no file: nothing ticked, nothing fails
        EXPECT_EQ(ennen.chkMyyjaNaytaJokainenTyovaihe.Value(), 0);
    }
    Asetukset a;
    a.txtUusi1.setText(QStringLiteral("Salainen7"));
    a.chkMyyjaNaytaJokainenTyovaihe.setValue(1);
    a.chkKatsojaPiilotaMaarita.setValue(1);
    se_TallennaNakymaLomakkeelta(a);
    EXPECT_FALSE(lue(nakymaTiedosto()).isEmpty());
    const QList<foundation::FormStateEntry> rivit = fe_LueNakyma();
    ASSERT_EQ(rivit.size(), 3);
    for (const auto& e : rivit)
        EXPECT_FALSE(e.name.startsWith("txt") || e.value.contains("Salainen7")) << e.name.toStdString();
    EXPECT_TRUE(fe_Optio(QStringLiteral("chkMyyjaNaytaJokainenTyovaihe")));

    Asetukset b;
    b.chkMyyjaLahetyskyvyton.setValue(1);  // stored as 0: cleared on reading
    se_LueNakymaLomakkeelle(b);
    EXPECT_EQ(b.chkMyyjaNaytaJokainenTyovaihe.Value(), 1);
    EXPECT_EQ(b.chkMyyjaLahetyskyvyton.Value(), 0);
    EXPECT_EQ(b.chkKatsojaPiilotaMaarita.Value(), 1);
    EXPECT_TRUE(b.txtUusi1.Text().isEmpty());
}

} // namespace
