// Personal identity codes, business IDs and sub-remittance point IDs with their Finnish
// messages; the birth date of a code; the test tool's file of random valid codes.
#include "family/payments/Henkilotunnus.h"
#include "tests/shell/ShellFixture.h"

#include "platform/os/FakeOs.h"
#include "platform/runtime/TextFile.h"

#include <QRegularExpression>

namespace {

using namespace EuroBasYht2;

// Fixture for the checks of identity codes, business IDs and payment field values. The functions
// under test hand their verdict back as text, empty when the value is accepted, so the tests
// compare strings from tables of cases.
class Henkilotunnus : public ShellTest {
  protected:
    // Every test of this fixture must also end with reports empty. The look comes before the base
    // class's teardown, while the state of the test still stands.
    void TearDown() override {
        EXPECT_TRUE(reports.isEmpty());
        ShellTest::TearDown();
    }
};

// Builds the expected two-line message. johdanto must bring its own trailing blank: "Y-tunnus ",
// "1234567-2" and a reason give "Y-tunnus 1234567-2 ei kelpaa." with the reason on the next line.
QString viesti(const QString& johdanto, const QString& arvo, const QString& syy) {
    return johdanto + arvo + " ei kelpaa.\n" + syy;
}

// Expected for a nine-character value with something other than a digit among the first seven or
// in last place. It goes before the hyphen message: "12345678-" has no hyphen in eighth place
// either, yet gets this text.
const QString kSeitsemanNumeroa = "Y-tunnuksessa on oltava seitsemän numeroa, väliviiva ja yksi numero.";
const QString kPituus = "Henkilötunnuksen on oltava 11 merkin pituinen, muotoa PPKKVVXNNNY";

// One function takes both kinds, and in these rows the length decides: nine characters are judged
// as a business ID, other lengths as an identity code. So "123456781" is told that its hyphen is
// missing, while "12345671", one shorter, gets the length message for identity codes. A lower-case
// letter is reported as such before the century sign or the check character is judged, as
// "010594y9032" shows.
TEST_F(Henkilotunnus, IdentityCodesAndBusinessIds) {
    const struct {
        QString tunnus;
        QString syy; // "" = valid; the message's first line names the value
        // Only selects the first word of the expected message; the function gets nothing but the
        // value. It must be set on the nine-character rows.
        bool ytunnus = false;
    } tapaukset[] = {
        {"131052-308T", ""},
        {"131052-UUUU", ""}, // individual number not known: no check character
        {"010101+123N", ""},
        {"020504A902E", ""},
        // The century signs in force since 2023: Y X W V U for the 1900s, B C D E F for
        // the 2000s (the population register's published examples).
        {"010594Y9032", ""},
        {"020594X903P", ""},
        {"030594W903B", ""},
        {"040594V9030", ""},
        {"050594U903M", ""},
        {"010516B903X", ""},
        {"020516C903K", ""},
        {"030516D9037", ""},
        {"010501E9032", ""},
        {"020503F9037", ""},
        {"010594Y9033", "Henkilötunnuksen tarkistemerkki ei täsmää."},
        {"131052-308t", "Henkilötunnuksessa käytettävien kirjainten on oltava suuraakkosia."},
        {"010594y9032", "Henkilötunnuksessa käytettävien kirjainten on oltava suuraakkosia."},
        {"131052*308T",
         "Henkilötunnuksen syntymävuosisatamerkin on oltava +, -, Y, X, W, V, U, A, B, C, D, E tai F"},
        {"131052G308T",
         "Henkilötunnuksen syntymävuosisatamerkin on oltava +, -, Y, X, W, V, U, A, B, C, D, E tai F"},
        {"131052-308U", "Henkilötunnuksen tarkistemerkki ei täsmää."},
        {"12345671", kPituus},
        {"", kPituus},
        {"1234567-1", "", true},
        {"0000000-0", "", true},
        {"1234567-2", "Tarkistemerkki ei täsmää.", true},
        {"0000006-5", "Jakojäännös 1. Kyseinen yksilöintinumero ei ole käytössä.", true},
        {"1234A67-8", kSeitsemanNumeroa, true},
        {"1234567-X", kSeitsemanNumeroa, true},
        {"12345678-", kSeitsemanNumeroa, true},
        {"123456781", "Y-tunnuksen kahdeksannen merkin on oltava väliviiva -", true},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.tunnus.toStdString());
        const QString johdanto = t.ytunnus ? "Y-tunnus " : "Henkilötunnus ";
        // A valid value must give a wholly empty text. Passing an empty reason to viesti would not
        // do, as that still yields the "ei kelpaa" line.
        EXPECT_EQ(fe_HetunTarkistus(t.tunnus),
                  t.syy.isEmpty() ? QString() : viesti(johdanto, t.tunnus, t.syy));
    }
}

// This check returns the reason alone and names the digit it expected. For 1234567 the weights 7,
// 9, 10, 5, 8, 4, 2 give the sum 153, remainder 10 by 11, and so 11 - 10 = 1. For 0000006 the sum
// is 12, remainder 1, and 11 - 1 = 10 fits no single digit. A letter is reported whatever the last
// digit is.
TEST_F(Henkilotunnus, SecondBusinessIdCheck) {
    const struct {
        const char* ytunnus;
        const char* virhe;
    } tapaukset[] = {
        {"1234567-1", ""},
        {"1234567-2", "Y-tunnuksen tarkistusnumero 1 ei täsmää"},
        {"0000006-1", "Y-tunnuksen tarkistusnumero 10 ei täsmää"}, // remainder 1: no digit matches
        {"12345671", "Y-tunnus ei ole 9 merkin mittainen. Ilmoita Y-tunnus väliviivan kanssa."},
        {"123456781", "Y-tunnuksesta puuttuu väliviiva erottimena. Ilmoita Y-tunnus väliviivan kanssa."},
        {"1234A67-8", "Y-tunnuksessa on kiellettu merkki A"},
        {"1234A67-1", "Y-tunnuksessa on kiellettu merkki A"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(fe_YtunnuksenVirhe(t.ytunnus), QString(t.virhe)) << t.ytunnus;
}

// The field name picks the check, in upper or lower case and also as part of a longer name such as
// "Asiakas_YTUNNUS". YTUNNUS_AN2 contains the same word but lets any text through, as does a name
// tied to no check, such as "Nimi".
TEST_F(Henkilotunnus, CheckByFieldName) {
    const QString kPituusVaara = "Tunnuksen pituus on väärä.";
    // Leading words when the length does not suit the field: all three kinds are named, since the
    // value cannot be assigned to one of them.
    const QString kLyhyt = "Y-tunnus, alitilityspisteen tunnus tai henkilötunnus ";
    const struct {
        const char* arvo;
        const char* kentta;
        QString odotettu;
    } tapaukset[] = {
        {"mitä tahansa", "YTUNNUS_AN2", ""},
        {"1234567-10001", "ALITP", ""}, // its first nine are checked
        {"1234567-20001", "Alitp_tunnus", viesti("Y-tunnus ", "1234567-2", "Tarkistemerkki ei täsmää.")},
        {"1234567-1", "Asiakas_YTUNNUS", ""},
        {"1234567-1", "HETU", viesti(kLyhyt, "1234567-1", kPituusVaara)},
        {"131052-308T", "HETU", ""},
        {"131052B308T", "HETU", ""},
        {"131052-308U", "hetu",
         viesti("Henkilötunnus ", "131052-308U", "Henkilötunnuksen tarkistemerkki ei täsmää.")},
        {"131052-308T", "YTUNNUS", viesti(kLyhyt, "131052-308T", kPituusVaara)},
        {"FI21 1234 5600 0007 85", "IBAN", ""},
        {"FI21 1234 5600 0007 86", "Saajan_IBAN", "IBAN FI21 1234 5600 0007 86 ei kelpaa.\n"},
        {"NDEAFIHH", "BIC", ""},
        {"ABCDEFGH", "BIC", ""}, // length only
        {"NDEAFIH", "BIC", "BIC NDEAFIH ei kelpaa. Sen pitää olla 8 merkin pituinen.\n"},
        {"roskaa", "Nimi", ""},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(fe_HetunYnAlitpnTarkistus(t.arvo, t.kentta), t.odotettu) << t.arvo << " " << t.kentta;

    // The caller's value keeps all its characters.
    const QString arvo = "1234567-10001";
    // The result is dropped on purpose. Only the first nine of the thirteen characters are
    // checked, and the caller's text must not be cut to them.
    fe_HetunYnAlitpnTarkistus(arvo, "ALITP");
    EXPECT_EQ(arvo.size(), 13);
}

// The check character comes from the nine digits read as one number: 131052308 leaves 25 when
// divided by 31, which is T in the series 0123456789ABCDEFHJKLMNPRSTUVWXY. The century sign takes
// no part, so 010594Y903 is counted as 010594903, remainder 2.
TEST_F(Henkilotunnus, CheckCharacterAndBirthDate) {
    EXPECT_EQ(fe_HetuLuoMalliTarkisteineen("131052-308"), "131052-308T");
    EXPECT_EQ(fe_HetuLuoMalliTarkisteineen("010594Y903"), "010594Y9032");

    // The date is the first six digits, without the century, and blanks around the code are
    // ignored. A business ID gives an empty text, while a value too short to be a code comes back
    // unchanged.
    const struct {
        const char* tunnus;
        const char* syntymaaika;
    } tapaukset[] = {
        {"131052-308T", "131052"},
        {" 131052-308T ", "131052"},
        {"020504A902E", "020504"},
        {"010594Y9032", "010594"},
        {"050594U903M", "050594"},
        {"010516B903X", "010516"},
        {"020503F9037", "020503"},
        {"131052+308T", "131052+308T"}, // the 1800s come back whole
        {"1234567-1", ""},
        {"12345", "12345"},
        {"", ""},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(fe_LuonnollisenHenkilonSyntymaAika(t.tunnus), QString(t.syntymaaika)) << t.tunnus;
}

TEST_F(Henkilotunnus, TestCodesGoToThePrivateTemporaryFolderAndOpen) {
    // Must exist before the first call, so that the opening of the file is recorded in its
    // effects.
    os::FakeOs os;
    se_LuoTestihenkilotunnukset();
    const QString polku = fe_TestihenkilotunnustenTiedosto();
    // Either spelling of the scratch folder will do, since the temporary folder may be reached
    // through a symbolic link.
    EXPECT_TRUE(polku.startsWith(QDir(scratch.path()).canonicalPath()) || polku.startsWith(scratch.path()))
        << polku.toStdString();
    const QStringList rivit = rt::readLines(polku);
    ASSERT_EQ(rivit.size(), 100);
    // The groups are day, month, year and individual number. The last class is wider than the real
    // set of check characters; the call of fe_HetunTarkistus below settles that.
    const QRegularExpression muoto("^(\\d\\d)(\\d\\d)(\\d\\d)-(\\d\\d\\d)[0-9A-Y]$");
    for (const QString& r : rivit) {
        const auto m = muoto.match(r);
        ASSERT_TRUE(m.hasMatch()) << r.toStdString();
        EXPECT_GE(m.captured(1).toInt(), 1);
        // Day 28 exists in every month, so no drawn date depends on month length or leap years.
        EXPECT_LE(m.captured(1).toInt(), 28);
        EXPECT_GE(m.captured(2).toInt(), 1);
        EXPECT_LE(m.captured(2).toInt(), 12);
        const int vuosi = m.captured(3).toInt();
        // With the hyphen as century sign these are the years 1918 to 1988.
        EXPECT_TRUE(vuosi >= 18 && vuosi <= 88) << r.toStdString();
        EXPECT_GE(m.captured(4).toInt(), 1);
        EXPECT_LE(m.captured(4).toInt(), 239);
        EXPECT_EQ(fe_HetunTarkistus(r), "") << r.toStdString();
    }
    // Counted before the second run below, so exactly one opening is expected; the assertion also
    // guards first() on the next line.
    ASSERT_EQ(os.effects(os::EffectKind::DocumentOpened).size(), 1);
    EXPECT_EQ(os.effects(os::EffectKind::DocumentOpened).first().target, polku);
    // A second run replaces the file.
    se_LuoTestihenkilotunnukset();
    // Appending would give 200 lines here.
    EXPECT_EQ(rt::readLines(polku).size(), 100);
}

} // namespace
