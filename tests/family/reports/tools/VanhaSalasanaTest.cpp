// The older single-password start-up question over the hashed password file.
#include "family/reports/tools/AloitusOstoreskontra.h"

#include "shell/Salasanat.h"
#include "shell/frmSalasana.h"
#include "tests/support/YritysFixture.h"

#include <QFile>

namespace {

class VanhaSalasanaTest : public testsupport::YritysTesti {
  protected:
    QString tiedosto() const { return dataRoot + "/konavok.oma"; }
    // The prompt as the user answers it; what the box held after the check is kept.
    void vastaa(const QString& salasana) {
        h->onModal<frmSalasana>([this, salasana](frmSalasana& w) {
            h->type(w.txtSalasana, salasana);
            h->click(w.cmdOK);
        });
    }
};

TEST_F(VanhaSalasanaTest, TheMainUsersPasswordIsCheckedAgainstItsHash) {
    Aloitus::se_KirjoitaSalasana(tiedosto(), "Salainen");
    {
        QFile f(tiedosto());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("Salainen"));
    }
    vastaa("Salainen");
    EXPECT_EQ(Aloitus::SaaKaynnistaa_vanha(), std::optional<bool>(true));
    EXPECT_EQ(forms::instance<frmSalasana>().txtSalasana.Text(), ""); // nothing typed stays behind

    // Letter case counts; one attempt only.
    vastaa("salainen");
    h->expectMsgBox("Väärä salasana. En voi käynnistää ohjelmaa.");
    EXPECT_EQ(Aloitus::SaaKaynnistaa_vanha(), std::optional<bool>(false));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VanhaSalasanaTest, NoPasswordMissingAndEmptyFiles) {
    // The no-password state starts without a question (no prompt is expected).
    Aloitus::se_KirjoitaSalasana(tiedosto(), "");
    EXPECT_EQ(Aloitus::SaaKaynnistaa_vanha(), std::optional<bool>(true));

    // The sentinel typed by hand is no password state: it is a corrupt file.
    QFile f(tiedosto());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("kolmiokorppukolmi\r\n");
    f.close();
    EXPECT_EQ(Aloitus::SaaKaynnistaa_vanha(), std::nullopt);
    ASSERT_EQ(reports.size(), 1);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    EXPECT_EQ(Aloitus::SaaKaynnistaa_vanha(), std::nullopt);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].koodi, 4033);
    EXPECT_EQ(reports[1].moduuli, "Aloitus");
    EXPECT_EQ(reports[1].rutiini, "SaaKaynnistaa_vanha");

    QFile::remove(tiedosto());
    h->expectMsgBox("En löydä tiedostoa 'konavok.oma'. En voi käynnistää ohjelmaa.");
    EXPECT_EQ(Aloitus::SaaKaynnistaa_vanha(), std::optional<bool>(false));
    EXPECT_EQ(reports.size(), 2); // the logger is not called
}

} // namespace
