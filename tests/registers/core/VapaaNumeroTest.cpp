/*
 * Tests how the next free number is worked out from a table's field, and how keys are sent to a
 * window without disturbing the keyboard locks. The number tests build a small table Rivit and ask
 * two functions for the next number: VapaaNumero raises an error on a bad name, while
 * VapaaMyyjanumero reports it and returns an empty text. The key test runs against a fake
 * operating system that records each lock state set.
 */
#include "registers/KoAstuoteNumerot.h"
#include "registers/KoGlobaalit.h"

#include "KortistoFixture.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/os/FakeOs.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// One case: the values put in the table, the field asked about, and the answer expected from each
// of the two functions, which can differ for the same data.
struct NumeroTapaus {
    const char* nimi;
    QStringList arvot; // values of the field as typed (texts); "<null>" is Null
    const char* kentta;
    const char* vapaa;     // VapaaNumero
    const char* myyjalle;  // VapaaMyyjanumero
};

class VapaaNumeroTest : public KortistoTest {
  protected:
    QString kanta() const { return scratch.file("numerot.kvx"); }

    // Creates the table and writes each value to both text fields, so one list can serve either of
    // them; Hinta is left Null. The values go into the SQL between apostrophes, so they must not
    // contain one.
    void tayta(const QStringList& arvot) {
        luoKanta(kanta(), {"CREATE TABLE Rivit (Numero TEXT(255), Laskuntunniste TEXT(255), Hinta DOUBLE)"});
        db::Database k = db::OpenDatabase(kanta());
        for (const QString& a : arvot) {
            const QString arvo = a == "<null>" ? QStringLiteral("Null") : "'" + a + "'";
            k.Execute(QString("INSERT INTO Rivit (Numero, Laskuntunniste) VALUES (%1, %1)").arg(arvo));
        }
        k.Close();
    }
};

// With no usable value a start number is given: 1001, or 1 when VapaaNumero is asked about
// Laskuntunniste. Texts without a leading number count as 0 and give 1. "1005b" counts as 1005,
// giving 1006, and "1 2 0 0" as 1200, giving 1201. For 12.5 the two functions write the decimal
// mark differently: "13,5" and "13.5".
TEST_F(VapaaNumeroTest, NextNumberOverTheTableFollowsTheLargestLeadingNumber) {
    const NumeroTapaus tapaukset[] = {
        {"empty table", {}, "Numero", "1001", "1001"},
        {"empty table, identifier field", {}, "Laskuntunniste", "1", "1001"},
        {"only Null and empty values", {"<null>", ""}, "Numero", "1001", "1001"},
        {"only Null and empty, identifier", {"<null>", ""}, "Laskuntunniste", "1", "1001"},
        {"only texts: maximum 0", {"abc", "X-12"}, "Numero", "1", "1"},
        {"mixed numbers and a suffix", {"1005", "998", "1005b"}, "Numero", "1006", "1006"},
        {"decimal maximum", {"12.5", "3"}, "Numero", "13,5", "13.5"},
        {"blanks inside a number", {"1 2 0 0", "17"}, "Numero", "1201", "1201"},
        {"identifier with values", {"7", "41"}, "Laskuntunniste", "42", "42"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // The cases share one path, and the table is created again in each, so the earlier file
        // has to go first.
        QFile::remove(kanta());
        tayta(t.arvot);
        EXPECT_EQ(KoAstuote::VapaaNumero(kanta(), "Rivit", t.kentta), QString(t.vapaa));
        EXPECT_EQ(KoAstuote::VapaaMyyjanumero(kanta(), "Rivit", t.kentta), QString(t.myyjalle));
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(VapaaNumeroTest, NumericFieldCountsToo) {
    luoKanta(kanta(), {"CREATE TABLE Rivit (Numero TEXT(255), Hinta DOUBLE)",
                       "INSERT INTO Rivit (Hinta) VALUES (250)", "INSERT INTO Rivit (Hinta) VALUES (99.5)"});
    // The larger price, 250, gives 251, though the field is a number and not a text.
    EXPECT_EQ(KoAstuote::VapaaNumero(kanta(), "Rivit", "Hinta"), QString("251"));
}

TEST_F(VapaaNumeroTest, MissingTableOrFieldRaisesButTheTwinReportsItself) {
    tayta({"5"});
    EXPECT_THROW(KoAstuote::VapaaNumero(kanta(), "Puuttuu", "Numero"), korvio::RuntimeError);
    EXPECT_THROW(KoAstuote::VapaaNumero(kanta(), "Rivit", "Eiole"), korvio::RuntimeError);
    // A name that would close the bracket early never reaches the SQL.
    EXPECT_THROW(KoAstuote::VapaaNumero(kanta(), "Rivit", "Numero] FROM Rivit; --"), korvio::RuntimeError);
    // The three errors reached the caller as exceptions and were not reported as well.
    EXPECT_TRUE(reports.isEmpty());

    // The twin handles the same missing table itself: the caller gets an empty text, and exactly
    // one report is left behind.
    EXPECT_EQ(KoAstuote::VapaaMyyjanumero(kanta(), "Puuttuu", "Numero"), QString());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 1010);
    EXPECT_EQ(reports[0].moduuli, "KoAsTuote");
    EXPECT_EQ(reports[0].rutiini, "VapaaMyyjanumero");
}

// A small window whose text box receives the keys sent.
class frmNappaimet : public forms::Form {
  public:
    frmNappaimet() : Form("frmNappaimet") {}
    forms::TextBox txtA{this, "txtA", {0, 0, 1000, 300}};
    forms::TextBox txtB{this, "txtB", {0, 400, 1000, 300}};
};

// The lock states are read before the keys are sent and set back after them. Tab moves the focus
// from txtA to txtB, and the handler there turns Caps Lock off in between, so only a real restore
// brings it back on.
TEST_F(VapaaNumeroTest, SendingKeysMovesTheFocusAndPutsTheLockStatesBack) {
    os::FakeOs fake;
    // Only these two locks get a known state; the others stay unknown to the fake.
    fake.lockStates[os::LockKey::CapsLock] = os::LockState::On;
    fake.lockStates[os::LockKey::NumLock] = os::LockState::Off;
    auto& f = forms::instance<frmNappaimet>();
    f.Show();
    f.txtA.SetFocus();
    // Something between the read and the restore flips Caps Lock, as Shift+Home could.
    f.txtB.GotFocus = [&] { fake.lockStates[os::LockKey::CapsLock] = os::LockState::Off; };
    KoGlobaalit::LahetaNappaimia("{TAB}", true);
    EXPECT_EQ(f.ActiveControl(), &f.txtB);
    EXPECT_EQ(fake.lockStates[os::LockKey::CapsLock], os::LockState::On);
    EXPECT_EQ(fake.lockStates[os::LockKey::NumLock], os::LockState::Off);
    const auto asetetut = fake.effects(os::EffectKind::LockStateSet);
    ASSERT_EQ(asetetut.size(), 2); // the unknown Insert and Scroll states are not guessed
    EXPECT_EQ(asetetut[0].target, "CapsLock");
    EXPECT_EQ(asetetut[0].arguments, QStringList{"on"});
    // Num Lock is set back too, although nothing changed it: the restore covers each known state,
    // changed or not.
    EXPECT_EQ(asetetut[1].target, "NumLock");
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
