// The narrower form-state files played on a small dialog: what each writer puts in the file
// and what each reader sets, the month lists, colours and the line break that must not
// read back as a setting of its own.
#include "family/reports/helpers/Lomaketilat.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/YritysFixture.h"

#include <QFile>

namespace {

// Has a control for each case the form-state routines tell apart: with and without a Tag, single
// and in an array, one line and several, free text and fixed list. The tests rely on the order of
// declaration, since the writers put out their lines in it.
class frmAsetukset : public forms::Form {
  public:
    frmAsetukset() : Form("frmAsetukset") {
        listKuusta.setStyle(forms::vbComboDropdownList);
        listKuuhun.setStyle(forms::vbComboDropdownList);
        // "12" is in both lists twice, at indexes 1 and 3, which makes it visible whether a reader
        // picks the first match or the last.
        for (forms::ComboBox* c : {&listKuusta, &listKuuhun})
            for (const char* k : {"1", "12", "6", "12"})
                c->AddItem(k);
        for (const char* k : {"a", "b"}) {
            cboMuokattava.AddItem(k);
            cboLista.AddItem(k);
        }
        // cboMuokattava keeps its default style. The two lists have the same entries, so a
        // difference in reading comes from the style alone.
        cboLista.setStyle(forms::vbComboDropdownList);
        txtMuistio.setMultiLine(true);
        N.setTag("nimi");
        // R[0] is left without a Tag on purpose, to show what the Tag writer does with an empty
        // one.
        R[1].setTag("rivi");
    }
    forms::TextBox N{this, "N", {0, 0, 1000, 300}};
    forms::ControlArray<forms::TextBox> R{this, "R", 2};
    forms::TextBox txtMuistio{this, "txtMuistio", {0, 400, 1000, 900}};
    // The name matters: a text holding a line break followed by "b = " would set this box if the
    // break reached the file as it is.
    forms::TextBox b{this, "b", {0, 1400, 1000, 300}};
    forms::CheckBox chkKysy{this, "chkKysy", {0, 1800, 1000, 300}};
    forms::OptionButton optA{this, "optA", {0, 2200, 1000, 300}};
    forms::ComboBox listKuusta{this, "listKuusta", {0, 2600, 1000, 300}};
    forms::ComboBox listKuuhun{this, "listKuuhun", {0, 3000, 1000, 300}};
    forms::ComboBox cboMuokattava{this, "cboMuokattava", {0, 3400, 1000, 300}};
    forms::ComboBox cboLista{this, "cboLista", {0, 3800, 1000, 300}};
    forms::Label lblOhje{this, "lblOhje", {0, 4200, 1000, 300}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};
};

class LomaketilatTest : public testsupport::YritysTesti {
  protected:
    QString polku() const { return company + "asetukset.oma"; }
    QStringList rivit() const { return rt::readLines(polku()); }
    void kirjoita(const QStringList& r) const { rt::writeLines(polku(), r); }
    void SetUp() override {
        YritysTesti::SetUp();
        // Taken only after the base SetUp. The form belongs to forms::instance, and the fixture
        // just points at it.
        w = &forms::instance<frmAsetukset>();
    }
    frmAsetukset* w = nullptr;
};

TEST_F(LomaketilatTest, TheWritersKeyTheirControlsByNameOrTag) {
    w->N.setText("Nimi");
    w->R[0].setText("nolla");
    w->R[1].setText("yksi");
    w->chkKysy.setValue(2); // greyed
    w->optA.setValue(true);
    // The file gets the text of the chosen entry and not its index, so index 3 is written as "12".
    w->listKuuhun.setListIndex(3);
    w->N.setBackColor(forms::vbRed);
    // Empty controls are written too, with nothing after the equals sign. The label, the dialog
    // and the red background leave no trace in this format.
    EuroBasYht2::se_TallennaFormiVB4(polku(), *w);
    EXPECT_EQ(rivit(), QStringList({"N = Nimi", "R(0) = nolla", "R(1) = yksi",
                                    "txtMuistio = ", "b = ", "chkKysy = 2", "optA = True",
                                    "listKuusta = ", "listKuuhun = 12", "cboMuokattava = ", "cboLista = "}));

    EuroBasYht2::se_TallennaFormiTagilla(polku(), *w);
    // Controls without a Tag write an empty key; the array member keeps its index.
    EXPECT_EQ(rivit().mid(0, 3), QStringList({"nimi = Nimi", "(0) = nolla", "rivi(1) = yksi"}));

    // Each writer replaces the whole file, so none of the lines written above may remain.
    EuroBasYht2::se_TallennaValintaruudut(polku(), *w);
    EXPECT_EQ(rivit(), QStringList({"chkKysy = 2"}));

    EuroBasYht2::se_TallennaKuukausilistat(polku(), *w);
    EXPECT_EQ(rivit(), QStringList({"listKuusta = ", "listKuuhun = 12"}));

    // Here a text box writes its background colour in place of its text, red being 255, while the
    // option button still writes its value.
    EuroBasYhteinen::se_TallennaVarit(polku(), *w);
    const QStringList varit = rivit();
    EXPECT_EQ(varit.value(0), "N = 255");
    EXPECT_TRUE(varit.contains("optA = True"));
    // Labels are left out only in writing: se_LueVarit does colour a label when the file has a
    // line for it.
    EXPECT_FALSE(varit.join('|').contains("lblOhje"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(LomaketilatTest, ALineBreakStaysInsideItsValue) {
    // A second line that looks like a setting of the control "b" must not set it.
    w->N.setText("eka\r\nb = murtautuja");
    // CR LF and a lone LF both become one mark in the file, and both come back as CR LF. The
    // second break is thus not restored as it was typed.
    w->txtMuistio.setText("rivi 1\r\nrivi 2\nrivi 3");
    w->b.setText("oma");
    EuroBasYht2::se_TallennaFormiVB4(polku(), *w);
    const QStringList r = rivit();
    EXPECT_EQ(r.value(0), "N = eka¿b = murtautuja");
    // Index 3 holds only if N took a single line: N, R(0), R(1), then txtMuistio.
    EXPECT_EQ(r.value(3), "txtMuistio = rivi 1¿rivi 2¿rivi 3");
    w->N.setText("");
    w->txtMuistio.setText("");
    w->b.setText("oma");
    // Reads what se_TallennaFormiVB4 wrote, which works because both key the controls by name.
    EuroBasYht2::se_LueFormi(polku(), *w);
    EXPECT_EQ(w->b.Text(), "oma");
    EXPECT_EQ(w->txtMuistio.Text(), "rivi 1\r\nrivi 2\r\nrivi 3");
}

// A value reads back as it was typed: a character Windows-1252 lacks, and text whose
// Windows-1252 bytes would read as UTF-8, put the file in UTF-8; plain Finnish text keeps
// the classic code page.
TEST_F(LomaketilatTest, EveryValueReadsBackAsTyped) {
    // The euro sign exists in Windows-1252, the lira sign does not. The third text would be the
    // bytes C3 A4 in Windows-1252, which is also UTF-8 for "ä", so it would come back as "ä on".
    const struct {
        const char* teksti;
        bool utf8;
    } tapaukset[] = {{"Äö €", false}, {"Liira ₺", true}, {"Ã¤ on", true}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        w->N.setText(QString::fromUtf8(t.teksti));
        EuroBasYht2::se_TallennaFormiTagilla(polku(), *w);
        QFile f(polku());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Each text has characters outside ASCII, whose UTF-8 bytes differ from their Windows-1252
        // bytes. Finding the UTF-8 form in the file therefore tells which encoding was chosen.
        EXPECT_EQ(f.readAll().contains(QString::fromUtf8(t.teksti).toUtf8()), t.utf8);
        w->N.setText("");
        EuroBasYht2::se_LueFormiTagilla(polku(), *w);
        EXPECT_EQ(w->N.Text(), QString::fromUtf8(t.teksti));
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(LomaketilatTest, TheReadersSetWhatTheirRulesSay) {
    // Lines for other controls, and one without an equals sign, are mixed in: the month reader has
    // to pass over them quietly.
    kirjoita({"listKuuhun = 12", "listKuusta = 12", "chkKysy = 2", "optA = Tosi", "N  = ei kenellekään",
              "ilman yhtäsuuruusmerkkiä"});
    EuroBasYht2::se_LueKuukausilistat(polku(), *w);
    EXPECT_EQ(w->listKuuhun.ListIndex(), 3); // the last "12"
    EXPECT_EQ(w->listKuusta.ListIndex(), 1); // the first "12"
    EXPECT_EQ(w->chkKysy.Value(), 0);        // only the month lists are read
    kirjoita({"listKuusta = 13"});
    EuroBasYht2::se_LueKuukausilistat(polku(), *w);
    EXPECT_EQ(w->listKuusta.ListIndex(), 1); // no such entry: unchanged

    kirjoita({"chkKysy = 2", "optA = Tosi", "N  = ei kenellekään", "ilman yhtäsuuruusmerkkiä", "N = 255",
              "cboMuokattava = c", "cboLista = c", "txtMuistio = 65280", "lblOhje = 16711680"});
    // Ticked beforehand, so that the 0 expected below is the reader's doing and not the starting
    // value.
    w->chkKysy.setValue(1);
    w->N.setText("ennallaan");
    // What a value means depends on the control: text boxes and labels take it as a background
    // colour, while check boxes, option buttons and combo boxes take it as their state or text.
    EuroBasYhteinen::se_LueVarit(polku(), *w);
    // "2" does not count as ticked for this reader, though "Tosi" does further down, so a greyed
    // box is not restored as greyed.
    EXPECT_EQ(w->chkKysy.Value(), 0);
    EXPECT_TRUE(w->optA.Value());
    EXPECT_EQ(w->N.BackColor(), forms::vbRed);
    EXPECT_EQ(w->N.Text(), "ennallaan"); // "N " with two blanks matched nothing
    EXPECT_EQ(w->cboMuokattava.Text(), "c");
    // "c" is an entry of neither list. The editable box takes it as free text, and the fixed list
    // is left with nothing chosen.
    EXPECT_EQ(w->cboLista.ListIndex(), -1);
    EXPECT_EQ(w->txtMuistio.BackColor(), 65280);
    EXPECT_EQ(w->lblOhje.BackColor(), 16711680);
    kirjoita({"chkKysy = Tosi"});
    EuroBasYhteinen::se_LueVarit(polku(), *w);
    EXPECT_EQ(w->chkKysy.Value(), 1);

    // The line keyed "N" comes last, so it would win if this reader matched names as well as Tags.
    kirjoita({"nimi = Tagin kautta", "rivi(1) = toinen", "N = nimellä ei"});
    EuroBasYht2::se_LueFormiTagilla(polku(), *w);
    EXPECT_EQ(w->N.Text(), "Tagin kautta");
    EXPECT_EQ(w->R[1].Text(), "toinen");

    // A missing file changes nothing and says nothing.
    QFile::remove(polku());
    EuroBasYht2::se_LueFormiTagilla(polku(), *w);
    EuroBasYhteinen::se_LueVarit(polku(), *w);
    EuroBasYht2::se_LueKuukausilistat(polku(), *w);
    EXPECT_EQ(w->N.Text(), "Tagin kautta");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(LomaketilatTest, FailuresAreReportedAsEachWriterSays) {
    // The folder does not exist, so every write below fails.
    const QString eiKansiota = company + "puuttuu/asetukset.oma";
    EuroBasYht2::se_TallennaFormiVB4(eiKansiota, *w);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 2009);
    EXPECT_EQ(reports[0].rutiini, "se_TallennaFormiVB4");
    EuroBasYht2::se_TallennaOletustekstit(eiKansiota, *w);
    // Reports pile up through the test, so the second failure is entry 1 and the first is still
    // there.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].koodi, 112);
    EXPECT_EQ(reports[1].rutiini, "Pulma lomakkeen oletustekstien tallennuksessa");
    // The colour writer tells the user in a message box, which has to be expected before the call.
    h->expectMsgBox("Pulma lomakkeen oletustekstien tallennuksessa");
    EuroBasYhteinen::se_TallennaVarit(eiKansiota, *w);
}

TEST_F(LomaketilatTest, TrimmingAndTheColourDialog) {
    w->N.setText("  keskellä  ");
    EuroBasYht2::se_TrimmaaTekstikentat(*w);
    EXPECT_EQ(w->N.Text(), "keskellä");

    // Red is set first so that a cancelled dialog has a known colour to leave alone.
    w->N.setBackColor(forms::vbRed);
    h->expectDialogCancel();
    EuroBasYhteinen::se_ValitseVari(w->CommonDialog1, w->N);
    EXPECT_EQ(w->N.BackColor(), forms::vbRed);
    h->expectColorDialog(0x00FF00);
    EuroBasYhteinen::se_ValitseVari(w->CommonDialog1, w->N);
    EXPECT_EQ(w->N.BackColor(), 0x00FF00);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
