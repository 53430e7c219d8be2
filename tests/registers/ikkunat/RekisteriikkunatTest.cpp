// The customer, product and supplier windows over a company database: loading, column
// captions and widths, new-row numbers and defaults, duplicate checks, find, the grid's
// cell rules and the seller's restrictions.
#include "IkkunatFixture.h"

#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"

using namespace ikkunatesti;

namespace {

// Copies the list's entries from index 0 up to ListCount() - 1 in their shown order, so a test can
// search the go-to list with contains().
QStringList listanRivit(const forms::ListControl& l) {
    QStringList r;
    for (int i = 0; i < l.ListCount(); ++i)
        r << l.List(i);
    return r;
}

} // namespace

class RekisteriikkunaTest : public IkkunaTest {};

TEST_F(RekisteriikkunaTest, TheThreeWindowsLoadTheirRegisterWithCaptionsAndGoToLists) {
    // The rows must be in the tables before the windows are created: the captions, text boxes and
    // row counts below are read straight after forms::instance, with no refresh in between.
    aja({"INSERT INTO Asiakkaat (Numero, Nimi, [Lisänimi]) VALUES ('1001', 'Oy Ab', 'Lisä')",
         "INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('T1', 'Ruuvi', 12)",
         "INSERT INTO [Myyjät] (Numero, Nimi, [Lisänimi]) VALUES ('2001', 'Tukku', '')"});

    frmAsiakas& a = forms::instance<frmAsiakas>();
    EXPECT_EQ(a.datAsiakas.DatabaseName(), gdbkvx);
    EXPECT_EQ(a.datAsiakas.RecordSource(), "Asiakkaat");
    EXPECT_EQ(a.datMaksuehto.RecordSource(), "Maksuehdot");
    EXPECT_EQ(a.grdAsiakas.ApproxCount(), 1);
    // The caption is built as number, two spaces, name, and then a comma and the second name when
    // there is one. The supplier below has an empty second name and so ends at "Tukku".
    EXPECT_EQ(a.Caption(), "Asiakas: 1001  Oy Ab, Lisä");
    EXPECT_EQ(a.txtAsno.Text(), "1001");
    // A field ending in "mk" shows the currency word instead.
    EXPECT_EQ(a.grdAsiakas.Columns("Ostanut mk").Caption(), "Ostanut euro");
    // The list has one entry for each grid column and starts on the first one.
    EXPECT_EQ(a.lstKelaaKentta.ListCount(), a.grdAsiakas.ColumnCount());
    EXPECT_EQ(a.lstKelaaKentta.ListIndex(), 0);
    EXPECT_FALSE(a.mnuNayta.Visible());

    frmTuote& t = forms::instance<frmTuote>();
    EXPECT_EQ(t.Caption(), "Tuote: T1  Ruuvi");
    EXPECT_EQ(t.txtVarastossa.Text(), "12");
    EXPECT_EQ(t.mnuTuotteenVarastotilanne.Caption(), "&Tuotteen T1 varastotilanne ruudulla...");
    EXPECT_EQ(t.grdTuote.Columns("Myyty mk").Caption(), "Myyty euro");
    EXPECT_TRUE(t.mnuNayta.Visible());

    frmToimittaja& s = forms::instance<frmToimittaja>();
    EXPECT_EQ(s.datToimittaja.RecordSource(), "Myyjät");
    EXPECT_EQ(s.Caption(), "Toimittaja: 2001  Tukku"); // no second name, no comma
    // The supplier's field Vapaa1 is looked up by its field name but shown as "Maksuehto". The
    // go-to list has to follow the shown caption, so the field name must not turn up there.
    EXPECT_EQ(s.grdToimittaja.Columns("Vapaa1").Caption(), "Maksuehto");
    EXPECT_TRUE(listanRivit(s.lstKelaaKentta).contains("Maksuehto"));
    EXPECT_FALSE(listanRivit(s.lstKelaaKentta).contains("Vapaa1"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RekisteriikkunaTest, ColumnWidthsAreReadAtLoadAndWrittenOnUnloadInTheWindowsOwnFile) {
    // Column 0 narrow, column 1 hidden: the grid-width file of the customer window.
    kirjoita(company + "levaklas.oma", {"LEVEYS0 = 555", "NÄKYY0 = 0", "LEVEYS1 = 900", "NÄKYY1 = -1"});
    frmAsiakas& a = forms::instance<frmAsiakas>();
    // Width and visibility are separate keys with the column index at the end. NÄKYY1 = -1 is the
    // value that hides column 1, even though LEVEYS1 gives it a width of 900.
    EXPECT_EQ(a.grdAsiakas.Columns(0).Width(), 555);
    EXPECT_FALSE(a.grdAsiakas.Columns(1).Visible());

    a.grdAsiakas.userResizeColumn(2, 2222);
    // The file is read while the window is still open, so the new width has to be stored by the
    // resize itself and not first at unload.
    const QString tiedosto = EuroBasYht2::fe_IniLue(company + "levaklas.oma", {}, "LEVEYS2");
    EXPECT_EQ(tiedosto, "2222");
    a.Unload();
    // Besides the widths, the window leaves its place file, which is looked for once it has
    // unloaded.
    EXPECT_TRUE(QFile::exists(company + "mymdikk.oma"));
}

TEST_F(RekisteriikkunaTest, TheProductWindowOutsideTheOrderStagesUsesNoWidthOrPlaceFile) {
    // One stage with the file names expected in it. An empty name means that the window keeps no
    // such file in that stage.
    struct Tapaus {
        const char* vaihe;
        const char* leveys;
        const char* paikka;
    };
    const Tapaus tapaukset[] = {{"my", "levtkmy.oma", "mymdikk.oma"},
                                {"os", "levtkos.oma", "osmdikk.oma"},
                                {"tk", "", ""},
                                {"pk", "", ""}};
    for (const Tapaus& t : tapaukset) {
        // The stage is set before the window is created, and the unload at the end of each round
        // makes the next stage start with a newly loaded window.
        gTyovaihe = QString::fromUtf8(t.vaihe);
        frmTuote& w = forms::instance<frmTuote>();
        EXPECT_EQ(w.leveystiedosto(), QString::fromUtf8(t.leveys)) << t.vaihe;
        EXPECT_EQ(w.paikkatiedosto(), QString::fromUtf8(t.paikka)) << t.vaihe;
        w.Unload();
    }
    // Neither stage "tk" nor "pk" wrote a file into the company folder.
    EXPECT_FALSE(QFile::exists(company + "levtkkor.oma"));
    // Comparing the whole list of lev*.oma files also catches a width file written under an
    // unexpected name, which the single check above would miss.
    EXPECT_EQ(QDir(company).entryList({"lev*.oma"}, QDir::Files),
              QStringList({"levtkmy.oma", "levtkos.oma"}));
}
