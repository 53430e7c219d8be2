// The VAT breakdown of many stored documents, each scaled to its header's final sum by the
// same rules as the open document's breakdown.
#include "family/reports/invoicing/AlvErittely.h"

#include "tests/orders/windows/TilausikkunaFixture.h"

namespace {

struct Rivi {
    double kanta, netto, vero, brutto;
};

class AlvErittely : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        Globaalit::gTyovaihe = "my";
    }
    void asiakirja(const QString& tunniste, const QString& numero, const QString& pvm, const QString& asno,
                   double loppusumma, const QList<Rivi>& rivit, const QString& otsikonPvm = QString()) {
        lisaa("Myyntitilausotsikot", {{"Tunniste", tunniste},
                                      {"Tilausnumero", numero},
                                      {"Tilauspäivä", otsikonPvm.isEmpty() ? pvm : otsikonPvm},
                                      {"Asiakasnumero", asno},
                                      {"Loppusumma", loppusumma}});
        for (const Rivi& r : rivit)
            lisaa("Myyntitilausrivit", {{"Tunniste", tunniste},
                                        {"Tilausnumero", numero},
                                        {"Tilauspäivä", pvm},
                                        {"Asiakasnumero", asno},
                                        {"alv %", r.kanta},
                                        {"netto e", r.netto},
                                        {"alv e", r.vero},
                                        {"brutto e", r.brutto}});
    }
    // Each row of the result as "identifier number date party rate base tax gross".
    static QStringList tulos(db::Recordset rs) {
        QStringList l;
        if (!rs) return {"<ei tulosta>"};
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i)
                r << rs.Fields(i).text();
            l << r.join(' ');
        }
        return l;
    }
};

TEST_F(AlvErittely, EachDocumentAddsUpToItsFinalSum) {
    // A 10 % order discount: factor 0.9.
    asiakirja("1", "1001", "5.1.2024", "100", 210.60, {{24, 100, 24, 124}, {10, 100, 10, 110}});
    // Equal gross amounts: the cent left over goes to the higher rate.
    asiakirja("2", "1002", "6.1.2024", "100", 3.01, {{10, 1, 0, 1}, {24, 1, 0, 1}, {14, 1, 0, 1}});
    // The cent goes to the largest gross amount, here the lowest rate.
    asiakirja("3", "1003", "7.1.2024", "100", 4.02, {{24, 1, 0, 1}, {14, 1, 0, 1}, {10, 2, 0, 2}});
    // A credit document without a 0 % row adds up to its total too.
    asiakirja("4", "1004", "8.1.2024", "200", -3.01, {{24, -1, 0, -1}, {14, -1, 0, -1}, {10, -1, 0, -1}});
    // Rows that sum to 0: unscaled, but corrected to the final sum.
    asiakirja("5", "1005", "9.1.2024", "200", 0.50, {{24, 10, 2.4, 12.4}, {10, -10, -2.4, -12.4}});

    db::Recordset rs = ALV::alv_RsSuhteutettuna(QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(tulos(rs), (QStringList{
                             "1 1001 5.1.2024 100 24 90 21,6 111,6",
                             "1 1001 5.1.2024 100 10 90 9 99",
                             "2 1002 6.1.2024 100 24 0,81 0,2 1,01",
                             "2 1002 6.1.2024 100 14 0,88 0,12 1",
                             "2 1002 6.1.2024 100 10 0,91 0,09 1",
                             "3 1003 7.1.2024 100 24 0,81 0,2 1,01",
                             "3 1003 7.1.2024 100 14 0,89 0,12 1,01",
                             "3 1003 7.1.2024 100 10 1,82 0,18 2",
                             "4 1004 8.1.2024 200 24 -0,81 -0,2 -1,01",
                             "4 1004 8.1.2024 200 14 -0,88 -0,12 -1",
                             "4 1004 8.1.2024 200 10 -0,91 -0,09 -1",
                             "5 1005 9.1.2024 200 24 10,4 2,5 12,9",
                             "5 1005 9.1.2024 200 10 -11,27 -1,13 -12,4",
                         }));
    EXPECT_TRUE(QFileInfo::exists(EuroBasYht2::fe_AikaleimaTyontekijakansio() + "~alvrs9.tmp"));
}

// A back order has its order's date and numeric number: ordered by identifier after the
// number, the two documents stay apart and each takes its own factor.
TEST_F(AlvErittely, ABackOrderBesideItsOrder) {
    asiakirja("7", "2000", "3.2.2024", "100", 62.00, {{24, 100, 24, 124}});
    asiakirja("8", "2000/2", "3.2.2024", "100", 55.80, {{24, 50, 12, 62}});
    lisaa("Myyntitilausrivit", {{"Tunniste", "7"}, {"Tilausnumero", "2000"}, {"Tilauspäivä", "3.2.2024"},
                                {"alv %", 10.0}, {"netto e", 0.0}, {"alv e", 0.0}, {"brutto e", 0.0}});
    lisaa("Myyntitilausrivit", {{"Tunniste", "8"}, {"Tilausnumero", "2000/2"}, {"Tilauspäivä", "3.2.2024"},
                                {"alv %", 10.0}, {"netto e", 0.0}, {"alv e", 0.0}, {"brutto e", 0.0}});
    const QStringList r = tulos(ALV::alv_RsSuhteutettuna(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_EQ(r, (QStringList{"7 2000 3.2.2024 100 24 50 12 62", "7 2000 3.2.2024  10 0 0 0",
                              "8 2000/2 3.2.2024 100 24 45 10,8 55,8", "8 2000/2 3.2.2024  10 0 0 0"}));
}

TEST_F(AlvErittely, PeriodConditionEverythingAndFailures) {
    // A header dated outside the period is still the document's header.
    asiakirja("1", "10", "31.3.2024", "100", 62.00, {{24, 100, 24, 124}}, "1.4.2024");
    asiakirja("2", "11", "2.4.2024", "O'Neill", 124.00, {{24, 100, 24, 124}});
    EXPECT_EQ(tulos(ALV::alv_RsSuhteutettuna(QDate(2024, 3, 1), QDate(2024, 3, 31))),
              QStringList{"1 10 31.3.2024 100 24 50 12 62"});
    // A condition with its values bound: an apostrophe in a value is only a value.
    EXPECT_EQ(tulos(ALV::alv_RsSuhteutettuna({}, {}, {}, ALV::Ehto{"Asiakasnumero = ?", {"O'Neill"}})),
              QStringList{"2 11 2.4.2024 O'Neill 24 100 24 124"});
    EXPECT_EQ(tulos(ALV::alv_RsSuhteutettuna({}, {}, {}, std::nullopt, true)).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(EuroBasYht2::fe_AikaleimaTyontekijakansio() + "~alvluo9.tmp"));
    EXPECT_TRUE(tulos(ALV::alv_RsSuhteutettuna(QDate(2020, 1, 1), QDate(2020, 12, 31))).isEmpty());
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    // The purchase side reads its currency columns and the supplier.
    Globaalit::gTyovaihe = "os";
    lisaa("Ostotilausotsikot", {{"Tunniste", "1"}, {"Tilausnumero", "5"}, {"Tilauspäivä", "1.5.2024"},
                                {"Loppusumma", 100.0}});
    lisaa("Ostotilausrivit", {{"Tunniste", "1"}, {"Tilausnumero", "5"}, {"Tilauspäivä", "1.5.2024"},
                              {"Toimittajanumero", "S1"}, {"alv % valuutassa", 25.5}, {"netto valuutassa", 80.0},
                              {"alv valuutassa", 20.4}, {"brutto valuutassa", 100.4}});
    EXPECT_EQ(tulos(ALV::alv_RsSuhteutettuna(QDate(2024, 5, 1), QDate(2024, 5, 31))),
              QStringList{"1 5 1.5.2024 S1 25,5 79,68 20,32 100"});

    // Any other stage fails before a row is written.
    Globaalit::gTyovaihe = "tk";
    EXPECT_EQ(tulos(ALV::alv_RsSuhteutettuna(QDate(2024, 5, 1), QDate(2024, 5, 31))), QStringList{"<ei tulosta>"});
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("6602")) << raportit[0].toStdString();
    EXPECT_TRUE(raportit[0].contains("alv_RsSuhteutettuna"));
}

} // namespace
