// Dragging a control with the mouse on the headless backend: a press starts the drag from
// the control's MouseDown, the pointer's way raises DragOver on what it passes and the release
// raises DragDrop on the control or window under it, with the dragged control as Source.
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/forms/HeadlessFixture.h"

#include <QStringList>

namespace {

class frmVeto : public forms::Form {
  public:
    frmVeto() : Form(QStringLiteral("frmVeto")) {
        Move(0, 0, 6000, 5000);
        pnlVedettava.MouseDown = [this](int Button, int, double, double) {
            log << QStringLiteral("pnlVedettava.MouseDown %1").arg(Button);
            pnlVedettava.Drag(forms::vbBeginDrag);
        };
        pnlVedettava.MouseMove = [this](int, int, double, double) { log << "pnlVedettava.MouseMove"; };
        pnlVedettava.MouseUp = [this](int, int, double, double) { log << "pnlVedettava.MouseUp"; };
        cmdNappi.MouseUp = [this](int, int, double, double) { log << "cmdNappi.MouseUp"; };
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &txtTeksti, &lblOtsikko, &cmdNappi, &fraKehys, &cmdKehyksessa, &pnlVedettava}) {
            c->DragDrop = [this, c](forms::Control& Source, double X, double Y) {
                log << QStringLiteral("%1.DragDrop %2 %3,%4").arg(c->Name(), Source.Name()).arg(X).arg(Y);
            };
            c->DragOver = [this, c](forms::Control& Source, double X, double Y, int State) {
                log << QStringLiteral("%1.DragOver %2 %3,%4 %5")
                           .arg(c->Name(), Source.Name())
                           .arg(X)
                           .arg(Y)
                           .arg(State);
            };
        }
    }
    void Form_DragDrop(forms::Control& Source, double X, double Y) override {
        log << QStringLiteral("Form_DragDrop %1 %2,%3").arg(Source.Name()).arg(X).arg(Y);
    }
    void Form_DragOver(forms::Control& Source, double X, double Y, int State) override {
        log << QStringLiteral("Form_DragOver %1 %2,%3 %4").arg(Source.Name()).arg(X).arg(Y).arg(State);
    }
    void Form_MouseUp(int, int, double X, double Y) override {
        log << QStringLiteral("Form_MouseUp %1,%2").arg(X).arg(Y);
    }

    forms::TextBox txtTeksti{this, "txtTeksti", {120, 120, 2000, 300}};
    forms::Label lblOtsikko{this, "lblOtsikko", {120, 600, 2000, 255}};
    forms::CommandButton cmdNappi{this, "cmdNappi", {2400, 120, 1200, 375}};
    forms::Frame fraKehys{this, "fraKehys", {120, 1000, 3000, 1000}};
    forms::CommandButton cmdKehyksessa{&fraKehys, "cmdKehyksessa", {200, 300, 1200, 375}};
    forms::Panel3D pnlVedettava{this, "pnlVedettava", {0, 2400, 6000, 1500}};
    QStringList log;
};

class DragTest : public formstest::HeadlessTest {
  protected:
    frmVeto& ikkuna() {
        w.Show();
        w.log.clear();
        return w;
    }
    frmVeto w;
};

TEST_F(DragTest, PressStartsTheDragAndThePointerRaisesDragOverAndDragDropWhereItGoes) {
    frmVeto& f = ikkuna();
    h->mouseDown(f.pnlVedettava, 300, 15);
    EXPECT_EQ(forms::input::dragSource(), &f.pnlVedettava);
    h->mouseMove(f.pnlVedettava, 300, 10);
    h->mouseMove(f, 4000, 2000);
    h->mouseMove(f, 4000, 1900);
    h->mouseMove(f.txtTeksti, 50, 40);
    h->mouseUp(f.txtTeksti, 60, 45);
    EXPECT_EQ(forms::input::dragSource(), nullptr);
    // The dragged panel's own mouse moves and release are the drag's, not its MouseMove/Up;
    // leaving a target tells it the last point seen on it.
    const QStringList odotettu{
        "pnlVedettava.MouseDown 1",
        "pnlVedettava.DragOver pnlVedettava 300,10 0",
        "pnlVedettava.DragOver pnlVedettava 300,10 1",
        "Form_DragOver pnlVedettava 4000,2000 0",
        "Form_DragOver pnlVedettava 4000,1900 2",
        "Form_DragOver pnlVedettava 4000,1900 1",
        "txtTeksti.DragOver pnlVedettava 50,40 0",
        "txtTeksti.DragDrop pnlVedettava 60,45",
    };
    EXPECT_EQ(f.log, odotettu);
    // With the drag over, the mouse is the controls' own again.
    f.log.clear();
    h->mouseUp(f.cmdNappi, 10, 10);
    h->mouseUp(f, 10, 10);
    EXPECT_EQ(f.log, (QStringList{"cmdNappi.MouseUp", "Form_MouseUp 10,10"}));
}

TEST_F(DragTest, ReleaseDropsOnEachKindOfPlaceUnderThePointer) {
    frmVeto& f = ikkuna();
    f.cmdNappi.setEnabled(false);
    f.fraKehys.setEnabled(false);
    struct Tapaus {
        const char* mika;
        forms::Control* kohde; // nullptr: the window's own area
        double x, y;
        QString odotettu;
    };
    const Tapaus tapaukset[] = {
        {"window area", nullptr, 4500, 300, "Form_DragDrop pnlVedettava 4500,300"},
        {"label", &f.lblOtsikko, 10, 20, "lblOtsikko.DragDrop pnlVedettava 10,20"},
        {"the dragged control itself", &f.pnlVedettava, 100, 200,
         "pnlVedettava.DragDrop pnlVedettava 100,200"},
        // A disabled control takes no pointer: the window under it gets the drop at its point.
        {"disabled button", &f.cmdNappi, 10, 20, "Form_DragDrop pnlVedettava 2410,140"},
        // So does a control in a disabled frame: the frame's holder, with both places added.
        {"button in a disabled frame", &f.cmdKehyksessa, 10, 20, "Form_DragDrop pnlVedettava 330,1320"},
    };
    for (const Tapaus& t : tapaukset) {
        f.log.clear();
        h->mouseDown(f.pnlVedettava, 100, 10, forms::vbRightButton);
        if (t.kohde) {
            h->mouseUp(*t.kohde, t.x, t.y);
        } else {
            h->mouseUp(f, t.x, t.y);
        }
        ASSERT_FALSE(f.log.isEmpty()) << t.mika;
        EXPECT_EQ(f.log.last(), t.odotettu) << t.mika;
        EXPECT_EQ(forms::input::dragSource(), nullptr) << t.mika;
    }
}

TEST_F(DragTest, DragFromCodeEndsWithADropWhereThePointerLastWasOrIsCancelled) {
    frmVeto& f = ikkuna();
    // vbEndDrag drops where the pointer last was.
    f.pnlVedettava.Drag(forms::vbBeginDrag);
    h->mouseMove(f.lblOtsikko, 5, 6);
    f.log.clear();
    f.pnlVedettava.Drag(forms::vbEndDrag);
    EXPECT_EQ(f.log, (QStringList{"lblOtsikko.DragDrop pnlVedettava 5,6"}));
    // Ending a drag of another control, or with nothing dragged, does nothing.
    f.log.clear();
    f.pnlVedettava.Drag(forms::vbBeginDrag);
    f.txtTeksti.Drag(forms::vbEndDrag);
    EXPECT_EQ(forms::input::dragSource(), &f.pnlVedettava);
    // Cancelling drops nothing, and the release after it is an ordinary one.
    h->mouseMove(f.lblOtsikko, 5, 6);
    f.pnlVedettava.Drag(forms::vbCancelDrag);
    h->mouseUp(f.cmdNappi, 1, 2);
    EXPECT_EQ(f.log, (QStringList{"lblOtsikko.DragOver pnlVedettava 5,6 0", "cmdNappi.MouseUp"}));
    // A drag that never passed over anything drops nowhere.
    f.log.clear();
    f.pnlVedettava.Drag(forms::vbBeginDrag);
    f.pnlVedettava.Drag(forms::vbEndDrag);
    EXPECT_TRUE(f.log.isEmpty());
    // Any other action is an invalid call.
    try {
        f.pnlVedettava.Drag(7);
        ADD_FAILURE() << "Drag 7 raised nothing";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, 5);
    }
}

TEST_F(DragTest, UnloadingTheWindowEndsItsDragWithoutADrop) {
    frmVeto& f = ikkuna();
    h->mouseDown(f.pnlVedettava, 10, 10);
    h->mouseMove(f.txtTeksti, 1, 1);
    f.Unload();
    EXPECT_EQ(forms::input::dragSource(), nullptr);
    EXPECT_FALSE(f.log.join('|').contains("DragDrop"));
}

} // namespace
