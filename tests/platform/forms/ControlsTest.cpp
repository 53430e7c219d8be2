// Control kinds on the headless backend: lists, combo boxes, check and option values,
// common dialogs with their cancel error, pictures, menus.
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/platform/forms/TestWindows.h"

#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gmock/gmock.h>

using namespace forms;
using formstest::frmKaikki;
using testing::ElementsAre;

namespace {

int errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const korvio::RuntimeError& e) {
        return e.number;
    }
    return 0;
}

class ControlsTest : public formstest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        f.Show();
        f.log.clear();
    }
    frmKaikki f;
};

TEST_F(ControlsTest, ComboBoxStylesListAndItemData) {
    ComboBox& c = f.cboMaksuehto; // drop-down list
    EXPECT_EQ(c.ListCount(), 3);
    EXPECT_EQ(c.Text(), "14 pv netto");
    c.setText("käteinen"); // an item of the list, found without regard to case
    EXPECT_EQ(c.ListIndex(), 2);
    EXPECT_EQ(errorOf([&] { c.setText("60 pv"); }), 383);
    EXPECT_EQ(c.ListIndex(), 2);
    c.AddItem("Ennakko", 0);
    EXPECT_EQ(c.NewIndex(), 0);
    EXPECT_EQ(c.ListIndex(), 3); // the selection stays on its item
    c.setItemData(0, 99);
    EXPECT_EQ(c.ItemData(0), 99);
    EXPECT_EQ(c.List(7), ""); // beyond the list: empty, as classic
    EXPECT_EQ(errorOf([&] { c.setListIndex(9); }), 380);
    c.RemoveItem(3);
    EXPECT_EQ(c.ListIndex(), -1);

    int clicks = 0, changes = 0;
    ComboBox e{&f, "cboVapaa"};
    e.Click = [&] { ++clicks; };
    e.Change = [&] { ++changes; };
    e.setSorted(true);
    for (const char* s : {"Tukku", "Ale", "Vähittäis"})
        e.AddItem(s);
    EXPECT_EQ(e.List(0), "Ale");
    e.setText("oma teksti"); // an editable combo box keeps any text
    EXPECT_EQ(e.Text(), "oma teksti");
    EXPECT_EQ(e.ListIndex(), -1);
    e.setListIndex(1);
    EXPECT_EQ(e.Text(), "Tukku");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, ListBoxSingleAndMultiSelect) {
    ListBox& l = f.lstRyhmat;
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    h->choose(l, "Tukkurit");
    EXPECT_EQ(l.ListIndex(), 1);
    EXPECT_EQ(l.Text(), "Tukkurit");
    EXPECT_TRUE(l.Selected(1));
    EXPECT_EQ(f.ActiveControl(), &l);
    l.setSelected(2, true); // single selection: selecting moves the current item
    EXPECT_FALSE(l.Selected(1));
    EXPECT_EQ(clicks, 2);

    l.setMultiSelect(vbMultiSelectExtended);
    l.setSelected(0, true);
    l.setSelected(3, true);
    EXPECT_EQ(l.SelCount(), 3);
    l.RemoveItem(0);
    EXPECT_EQ(l.SelCount(), 2);
    EXPECT_TRUE(l.Selected(2));
    l.Clear();
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(l.ListIndex(), -1);
}

TEST_F(ControlsTest, ValuesSetFromCodeRaiseClickAndChangeLikeTheUser) {
    int clicks = 0;
    f.chkAktiivinen.Click = [&] { ++clicks; };
    f.chkAktiivinen.setValue(vbGrayed);
    f.chkAktiivinen.setValue(vbGrayed); // no change, no Click
    EXPECT_EQ(clicks, 1);
    h->click(f.chkAktiivinen); // the user's click clears a grey box
    EXPECT_EQ(f.chkAktiivinen.Value(), vbUnchecked);
    EXPECT_EQ(errorOf([&] { f.chkAktiivinen.setValue(3); }), 380);

    // Option buttons group by container: the frame's group and a group on the form.
    OptionButton a{&f, "optA"}, b{&f, "optB"};
    a.setValue(true);
    f.optLaji[2].setValue(true);
    EXPECT_TRUE(a.Value());
    b.setValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(f.optLaji[2].Value());

    int changes = 0;
    f.lblLisa.Change = [&] { ++changes; };
    f.lblLisa.setCaption("muuttui");
    EXPECT_EQ(changes, 1);
    // Value = True on a command button clicks it from code.
    f.cmdOK.setValue(true);
    EXPECT_EQ(f.log.count("cmdOK.Click"), 1);
}

TEST_F(ControlsTest, CommonDialogsAnswerOrRaise32755WhenAsked) {
    CommonDialog& d = f.dlgTiedosto;
    d.DefaultExt = "txt";
    h->expectFileDialog("/tmp/tilaukset", 2);
    d.ShowSave();
    EXPECT_EQ(d.FileName, "/tmp/tilaukset.txt"); // the default extension is added
    EXPECT_EQ(d.FileTitle, "tilaukset.txt");
    EXPECT_EQ(d.FilterIndex, 2);

    h->expectFileDialog(""); // cancelled without CancelError: nothing changes
    d.ShowOpen();
    EXPECT_TRUE(d.wasCancelled());
    EXPECT_EQ(d.FileName, "/tmp/tilaukset.txt");

    d.CancelError = true;
    h->expectFileDialog("");
    EXPECT_EQ(errorOf([&] { d.ShowOpen(); }), 32755);
    h->expectDialogCancel();
    EXPECT_EQ(errorOf([&] { d.ShowColor(); }), 32755);

    h->expectPrinterDialog(3);
    d.ShowPrinter();
    EXPECT_EQ(d.Copies, 3);
    h->expectColorDialog(vbRed);
    d.ShowColor();
    EXPECT_EQ(d.Color, vbRed);
    Font font;
    font.Name = "Arial";
    font.Size = 12;
    font.Bold = true;
    h->expectFontDialog(font);
    d.ShowFont();
    EXPECT_EQ(d.FontName, "Arial");
    EXPECT_TRUE(d.FontBold);

    h->expectFolderDialog("/tmp/varmuus");
    EXPECT_EQ(BrowseForFolder("Valitse kansio"), "/tmp/varmuus");
    h->expectFolderDialog("");
    EXPECT_EQ(BrowseForFolder("Valitse kansio"), "");
}

// A protected file (the shell protects the companies' databases) picked to save into, by its
// name or through a link of the user's own: the user is told why, and the pick counts as
// cancelled (32755 when asked), so nothing is written. Opening the same file is as before.
TEST_F(ControlsTest, ASaveDialogRefusesAProtectedFile) {
    testsupport::ScratchDir dir;
    const QString kanta = QFileInfo(dir.path()).canonicalFilePath() + "/firma.kvx";
    QFile(kanta).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(kanta, dir.file("linkki.kvx")));
    rt::setProtectedFileTest([&](const QString& p) { return p == kanta ? "SUOJATTU " + p : QString(); });
    struct Palautus {
        ~Palautus() { rt::setProtectedFileTest({}); }
    } palautus;
    CommonDialog& d = f.dlgTiedosto;
    d.FileName = "ennen.txt";
    for (const QString& valittu : {kanta, dir.file("linkki.kvx")}) {
        h->expectFileDialog(valittu);
        h->expectMsgBox("SUOJATTU " + kanta);
        d.ShowSave();
        EXPECT_TRUE(d.wasCancelled());
        EXPECT_EQ(d.FileName, "ennen.txt");
    }
    d.CancelError = true;
    h->expectFileDialog(kanta);
    h->expectMsgBox("SUOJATTU " + kanta);
    EXPECT_EQ(errorOf([&] { d.ShowSave(); }), 32755);
    h->expectFileDialog(kanta);
    d.ShowOpen();
    EXPECT_EQ(d.FileName, kanta);
}

TEST(CommonDialogFilter, ClassicFilterStringSplitsIntoEntries) {
    auto entries = parseFilter("Teksti (*.txt)|*.txt|Taulukot|*.csv;*.xls|Kaikki tiedostot (*.*)|*.*");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].description, "Teksti (*.txt)");
    EXPECT_THAT(entries[1].patterns, ElementsAre("*.csv", "*.xls"));
    EXPECT_TRUE(parseFilter("").empty());
}

TEST_F(ControlsTest, PicturesLoadFromFilesWithClassicErrors) {
    testsupport::ScratchDir dir;
    QImage img(10, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.file("logo.png")));
    f.imgMerkki.setStretch(false);
    f.imgMerkki.setPicture(LoadPicture(dir.file("logo.png")));
    EXPECT_EQ(f.imgMerkki.Width(), 150); // an unstretched image takes the picture's size
    EXPECT_EQ(f.imgMerkki.Height(), 300);
    EXPECT_TRUE(LoadPicture("").isEmpty());
    EXPECT_EQ(errorOf([&] { LoadPicture(dir.file("puuttuu.png")); }), 53);
    QFile bad(dir.file("rikki.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("ei kuva");
    bad.close();
    EXPECT_EQ(errorOf([&] { LoadPicture(dir.file("rikki.png")); }), 481);
}

TEST_F(ControlsTest, MenusPickOnlyAvailableItemsAndRaiseParentClicksFirst) {
    QStringList seen;
    f.mnuTiedosto.Click = [&] { seen << "mnuTiedosto"; };
    f.mnuTallenna.Click = [&] { seen << "mnuTallenna"; };
    h->pick(f.mnuTallenna);
    EXPECT_THAT(seen, ElementsAre("mnuTiedosto", "mnuTallenna"));
    EXPECT_EQ(f.mnuTallenna.shortcutText(), "Ctrl+S");
    f.mnuTiedosto.setEnabled(false); // a disabled parent makes its items unavailable
    EXPECT_FALSE(f.mnuTallenna.isAvailable());
    QStringList reported;
    h->setFailureReporter([&](const QString& t) { reported << t; });
    EXPECT_THROW(h->pick(f.mnuTallenna), UnexpectedWindow);
    EXPECT_EQ(reported.size(), 1);
    f.PopupMenu(f.mnuOhje);
    EXPECT_EQ(h->lastPopupMenu(), &f.mnuOhje);
}

} // namespace
