// The working row databases of the sales and purchase side: created with the row table's
// layout, emptied and reused, the auxiliary copy kept in step, failures logged.
#include "orders/calc/Rivitietokannat.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "shell/KoAstuote.h"
#include "tests/orders/calc/rivit/RivitFixture.h"
#include "tests/orders/calc/rivit/TestTilausikkuna.h"

#include <QDir>
#include <QFileInfo>

using namespace rivittest;

namespace {

// The working tables as the order documents define them, column by column: T text,
// D double, P date.
const char* const kMyynti =
    "Tuotenumero T|Tuoteryhmä T|Nimike T|Määrä D|Yksikkö T|a-hinta D|yhteensä e D|ale % D|"
    "ale e D|netto e D|alv % D|alv e D|brutto e D|kp-tili T|Yksilöintitieto T|"
    "todellinen netto-a-hinta D|Tila T|Tilattu kpl D|Toimitettu kpl D|Toimittamatta kpl D|"
    "Toivottu toimituspäivä T|Vahvistettu toimituspäiväarvio T|Toimitusviikko T|"
    "Toimitettu pvm P|Keskihinta varastosta otettaessa D|Osavarastosta T|Ei laskuteta T|"
    "Järjestys T|Käteismyynti T";
// Compared as one string with what the file contains, so names, types and order all count.
// Inserting a column in the middle shifts the rest and fails the test.
const char* const kOsto =
    "Tuotenumero T|Tuoteryhmä T|Nimike T|Määrä D|Yksikkö T|a-hinta valuutassa D|"
    "yhteensä valuutassa D|ale % valuutassa D|ale valuutassa D|netto valuutassa D|"
    "alv % valuutassa D|alv valuutassa D|brutto valuutassa D|kp-tili T|Tuotenumeronne T|"
    "Yksilöintitieto T|a-hinta e D|yhteensä e D|ale % D|ale e D|netto e D|alv % D|alv e D|"
    "brutto e D|Rahti e D|Tulli e D|Muut kustannukset e D|todellinen netto-a-hinta D|Tila T|"
    "Tilattu kpl D|Toimitettu kpl D|Toimittamatta kpl D|Toivottu toimituspäivä T|"
    "Vahvistettu toimituspäiväarvio T|Toimitusviikko T|Toimitusarvion tila T|"
    "Toimitettu pvm P|Osavarastoon T|Hyväksyntäparametri T|Hyväksyntäteksti T|"
    "Ostolasku käsitelty T|Ostolaskun käsittelyteksti T|Järjestys T|RahtiPros D|RahtiVal D|"
    "RahtiEur D|TulliPros D|TulliVal D|TulliEur D|MuutKulutPros D|MuutKulutVal D|"
    "MuutKulutEur D|YhteensäPros D|YhteensäVal D|YhteensäEur D";

// One record describes everything that differs between the sales and the purchase side, so the
// same test bodies can run on both.
struct Puoli {
    bool osto;
    const char* tiedosto;
    const char* kopio;
    const char* taulu;
    const char* sarakkeet;
    // Kept beside the column string as a second check on it: 28 separators plus one must make the
    // 29 sales columns.
    int lkm;
    // The routine under test for this side; rutiini holds the name it has to log when it fails.
    void (*luo)();
    const char* rutiini;
};

const Puoli kPuolet[] = {
    {false, "myrividb.tmp", "myrivi2.tmp", "Myyntitilausrivit", kMyynti, 29,
     &Syotto::LuoMyyntitilausriviApuTietokanta, "LuoMyyntitilausriviApuTietokanta"},
    {true, "osrividb.tmp", "osrivi2.tmp", "Ostotilausrivit", kOsto, 55,
     &Syotto::LuoOstotilausriviApuTietokanta, "LuoOstotilausriviApuTietokanta"},
};

// Any type outside the three becomes '?', which matches nothing in the expected strings and so
// shows up as a plain difference.
char tyyppikirjain(db::FieldType t) {
    return t == db::dbDouble ? 'D' : t == db::dbDate ? 'P' : t == db::dbText ? 'T' : '?';
}

// "name T|name D|..." of a table in a file.
QString kuvaus(const QString& polku, const QString& taulu) {
    // The file is opened and closed within the call, so no test holds it while the routine under
    // test empties or replaces it.
    db::Database d = db::OpenDatabase(polku);
    db::FieldDefs kentat = d.getTableDefs()[taulu].Fields();
    QStringList osat;
    for (int i = 0; i < kentat.Count(); ++i)
        osat << kentat[i].Name() + ' ' + tyyppikirjain(kentat[i].Type());
    d.Close();
    return osat.join('|');
}

int rivimaara(const QString& polku, const QString& taulu) {
    db::Database d = db::OpenDatabase(polku);
    db::Recordset rs = d.OpenRecordset("SELECT Count(*) AS n FROM [" + taulu + "]");
    const int n = rs.Fields(0).Value().toInt();
    rs.Close();
    d.Close();
    return n;
}

// Only Tuotenumero and Määrä are filled, because both sides and also the short old layout below
// have them.
void lisaaRivi(const QString& polku, const QString& taulu) {
    db::Database d = db::OpenDatabase(polku);
    d.Execute("INSERT INTO [" + taulu + "] ([Tuotenumero], [Määrä]) VALUES ('T1', 2)");
    d.Close();
}

class RivitietokannatTest : public RivitTest, public ::testing::WithParamInterface<Puoli> {};

} // namespace

TEST_P(RivitietokannatTest, MissingDatabaseIsCreatedWithTheRowTableLayoutAndCopied) {
    const Puoli& p = GetParam();
    p.luo();
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(temp(p.tiedosto)));
    ASSERT_TRUE(QFileInfo::exists(temp(p.kopio)));
    // Made under names of their own and renamed into place: nothing half-made is left.
    QStringList odotetut{QString::fromUtf8(p.tiedosto), QString::fromUtf8(p.kopio)};
    // The directory listing comes back sorted by name, so the expected names are sorted too:
    // myrivi2.tmp comes before myrividb.tmp, although the table gives them the other way round.
    odotetut.sort();
    // The listing covers every file of the folder, so a temporary file left after the renaming
    // fails here.
    EXPECT_EQ(QDir(temp("")).entryList(QDir::Files, QDir::Name), odotetut);
    for (const char* nimi : {p.tiedosto, p.kopio}) {
        SCOPED_TRACE(nimi);
        db::Database d = db::OpenDatabase(temp(nimi));
        EXPECT_EQ(d.getTableDefs().names(), QStringList{p.taulu});
        d.Close();
        const QString k = kuvaus(temp(nimi), p.taulu);
        EXPECT_EQ(k, QString::fromUtf8(p.sarakkeet));
        EXPECT_EQ(k.count('|') + 1, p.lkm);
        EXPECT_EQ(rivimaara(temp(nimi), p.taulu), 0);
    }
}

// The company's row table has five columns in front that the working table lacks. Working column 0
// is thus company column 5, and 29 sales columns stand against 34. Code that copies rows by
// position depends on this shift, for types as well as names.
TEST_P(RivitietokannatTest, WorkingColumnIsTheCompanyRowTableColumnFiveFurther) {
    const Puoli& p = GetParam();
    KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
    ASSERT_TRUE(QFileInfo::exists(Globaalit::gdbkvx));
    p.luo();
    db::Database yritys = db::OpenDatabase(Globaalit::gdbkvx);
    db::FieldDefs y = yritys.getTableDefs()[p.taulu].Fields();
    db::Database tyo = db::OpenDatabase(temp(p.tiedosto));
    db::FieldDefs t = tyo.getTableDefs()[p.taulu].Fields();
    ASSERT_EQ(y.Count(), t.Count() + 5);
    for (int i = 0; i < t.Count(); ++i) {
        EXPECT_EQ(t[i].Name(), y[i + 5].Name()) << i;
        EXPECT_EQ(t[i].Type(), y[i + 5].Type()) << i;
    }
    tyo.Close();
    yritys.Close();
}

// The second call finds both files and has to empty them. The working database gets two rows and
// the copy one, so each has something to lose.
TEST_P(RivitietokannatTest, ExistingDatabaseAndCopyAreEmptiedInPlace) {
    const Puoli& p = GetParam();
    p.luo();
    lisaaRivi(temp(p.tiedosto), p.taulu);
    lisaaRivi(temp(p.tiedosto), p.taulu);
    lisaaRivi(temp(p.kopio), p.taulu);
    p.luo();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(rivimaara(temp(p.tiedosto), p.taulu), 0);
    EXPECT_EQ(rivimaara(temp(p.kopio), p.taulu), 0);
    EXPECT_EQ(kuvaus(temp(p.kopio), p.taulu), QString::fromUtf8(p.sarakkeet));
}

// The working database still holds a row when its copy is gone. A copy with no rows therefore
// shows that the emptying came before the copying; the other order would carry the row over.
TEST_P(RivitietokannatTest, MissingCopyIsMadeFromTheEmptiedDatabase) {
    const Puoli& p = GetParam();
    p.luo();
    lisaaRivi(temp(p.tiedosto), p.taulu);
    ASSERT_TRUE(QFile::remove(temp(p.kopio)));
    p.luo();
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(temp(p.kopio)));
    EXPECT_EQ(rivimaara(temp(p.kopio), p.taulu), 0);
    EXPECT_EQ(kuvaus(temp(p.kopio), p.taulu), QString::fromUtf8(p.sarakkeet));
}

// A working database with only two columns is not rebuilt to the current layout. It loses its
// rows, keeps its columns, and passes them on to the copy.
TEST_P(RivitietokannatTest, OldLayoutIsEmptiedAndKept) {
    const Puoli& p = GetParam();
    const QString taulu = QString::fromUtf8(p.taulu);
    {
        db::Database d = db::CreateDatabase(temp(p.tiedosto));
        d.Execute("CREATE TABLE [" + taulu + "] ([Tuotenumero] TEXT(255), [Määrä] DOUBLE)");
        d.Close();
    }
    lisaaRivi(temp(p.tiedosto), p.taulu);
    p.luo();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(kuvaus(temp(p.tiedosto), p.taulu), "Tuotenumero T|Määrä D");
    EXPECT_EQ(rivimaara(temp(p.tiedosto), p.taulu), 0);
    // The copy follows the working database it was made from.
    EXPECT_EQ(kuvaus(temp(p.kopio), p.taulu), "Tuotenumero T|Määrä D");
}

// Only a copy exists, with a short layout, an old row and an extra table. The table Vanha has to
// vanish too, which emptying the row table alone would not achieve: the whole file must be
// replaced.
TEST_P(RivitietokannatTest, MissingDatabaseReplacesACopyLeftBehind) {
    const Puoli& p = GetParam();
    {
        db::Database d = db::CreateDatabase(temp(p.kopio));
        d.Execute(QString("CREATE TABLE [%1] ([Tuotenumero] TEXT(255))").arg(p.taulu));
        d.Execute("CREATE TABLE [Vanha] ([x] TEXT(255))");
        d.Execute(QString("INSERT INTO [%1] ([Tuotenumero]) VALUES ('vanha')").arg(p.taulu));
        d.Close();
    }
    p.luo();
    EXPECT_TRUE(reports.isEmpty());
    db::Database d = db::OpenDatabase(temp(p.kopio));
    EXPECT_EQ(d.getTableDefs().names(), QStringList{p.taulu});
    d.Close();
    EXPECT_EQ(kuvaus(temp(p.kopio), p.taulu), QString::fromUtf8(p.sarakkeet));
    EXPECT_EQ(rivimaara(temp(p.kopio), p.taulu), 0);
}

TEST_P(RivitietokannatTest, FailureIsLoggedWithTheRoutineName) {
    const Puoli& p = GetParam();
    // A working database that is no database at all cannot be emptied.
    QFile f(temp(p.tiedosto));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists, so the routine goes to empty it instead of creating a new one, and that is
    // where it meets something that is not a database.
    f.write("tämä ei ole tietokanta, vaan pelkkää tekstiä joka täyttää otsikon paikan.....");
    f.close();
    p.luo();
    // Exactly one report, so the failure must end the routine without a second one from the
    // copying that would follow.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5021);
    EXPECT_EQ(reports[0].moduuli, "syotto");
    EXPECT_EQ(reports[0].rutiini, QString::fromUtf8(p.rutiini));
}

// The label after the slash in the test name comes from the osto field, so a failure tells its
// side at once.
INSTANTIATE_TEST_SUITE_P(Puolet, RivitietokannatTest, ::testing::ValuesIn(kPuolet),
                         [](const auto& info) { return info.param.osto ? "osto" : "myynti"; });

// The order window holds the copy open through datApuRivit while a new working database
// replaces it: the window must see the new, empty copy once it refreshes, not the old rows.
TEST_F(RivitTest, CopyOpenInTheWindowIsReplacedInPlace) {
    {
        // The old copy has one column and one row while a new one has 29 columns and none, so the
        // two final checks cannot both pass on the old file.
        db::Database d = db::CreateDatabase(temp("myrivi2.tmp"));
        d.Execute("CREATE TABLE [Myyntitilausrivit] ([Tuotenumero] TEXT(255))");
        d.Execute("INSERT INTO [Myyntitilausrivit] ([Tuotenumero]) VALUES ('vanha')");
        d.Close();
    }
    auto& w = forms::instance<testikkunat::TestMyyntitilaus>();
    w.datApuRivit.setDatabaseName(temp("myrivi2.tmp"));
    w.datApuRivit.setRecordSource("Myyntitilausrivit");
    w.datApuRivit.Refresh();
    // Makes sure the window has really read the old copy before it is replaced; otherwise the test
    // would show nothing about an open file.
    ASSERT_EQ(w.datApuRivit.Recordset().RecordCount(), 1);

    // There is no working database in the folder, so this call creates one and puts a fresh copy
    // over the file that the window has open.
    Syotto::LuoMyyntitilausriviApuTietokanta();
    EXPECT_TRUE(reports.isEmpty());
    // Only a refresh, without setting the database name again: the window has to find the new file
    // under the old name.
    w.datApuRivit.Refresh();
    EXPECT_EQ(w.datApuRivit.Recordset().RecordCount(), 0);
    EXPECT_EQ(w.datApuRivit.Recordset().getFields().Count(), 29);
}

// Blank and empty texts as well as Null give Null, anything else comes back as trimmed text.
// Blanks inside stay, as in "a b", and the number 12 becomes the text "12".
TEST(TyhjaNulliksi, EmptyTextsBecomeNullOthersAreTrimmed) {
    struct Tapaus {
        QVariant sisaan;
        QVariant odotus;
    };
    const Tapaus tapaukset[] = {
        {QString("   "), QVariant()},     {QString(""), QVariant()},
        {QVariant(), QVariant()},         {QString("  sana  "), QString("sana")},
        {QString("a b"), QString("a b")}, {QVariant(12), QString("12")},
    };
    for (const Tapaus& t : tapaukset) {
        const QVariant tulos = Syotto::TyhjaNulliksi(t.sisaan);
        // Nullness is compared by itself because a Null variant also reads as an empty text, which
        // would hide the difference this function is for.
        EXPECT_EQ(tulos.isNull(), t.odotus.isNull()) << t.sisaan.toString().toStdString();
        if (!t.odotus.isNull()) EXPECT_EQ(tulos.toString(), t.odotus.toString());
    }
}
