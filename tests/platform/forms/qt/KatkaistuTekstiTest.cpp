// One-line captions too long for their label or panel on the Qt backend: cut with "…" (a path
// in its middle, other texts at their end) and shown whole as the tooltip; whole again, with
// no tooltip, once the control is wide enough. Wrapped captions, captions with an access
// letter and the program's own tooltips are left as they are.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

using namespace forms;

namespace {

const QChar kKatko(0x2026);

class frmTekstit : public Form {
  public:
    frmTekstit() : Form("frmTekstit") {
        setCaption("Tekstit");
        Move(0, 0, 9000, 3600);
    }
    Label lblLause{this, "lblLause", {120, 120, 1500, 255}};
    Label lblOmaVihje{this, "lblOmaVihje", {120, 480, 1500, 255}};
    Label lblRivitetty{this, "lblRivitetty", {120, 840, 1500, 900}};
    Label lblPikanappain{this, "lblPikanappain", {120, 1800, 1500, 255}};
    Panel3D pnlPolku{this, "pnlPolku", {1800, 120, 2400, 285}};
};

struct Nakyma {
    QString teksti;
    QString vihje;
};

Nakyma labelin(const Label& l) {
    auto* w = qobject_cast<QLabel*>(qt::widgetOf(l));
    return w ? Nakyma{w->text(), w->toolTip()} : Nakyma{};
}

Nakyma paneelin(const Panel3D& p) {
    auto* kehys = qobject_cast<QFrame*>(qt::widgetOf(p));
    auto* label = kehys ? kehys->findChild<QLabel*>() : nullptr;
    return label ? Nakyma{label->text(), kehys->toolTip()} : Nakyma{};
}

class KatkaistuTeksti : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        qt::install();
    }
    void TearDown() override {
        resetAll();
        QApplication::processEvents();
        setBackend(nullptr);
    }
};

TEST_F(KatkaistuTeksti, ATooLongCaptionIsCutWithASignAndShownWholeAsTheTooltip) {
    frmTekstit& f = instance<frmTekstit>();
    const QString lause = "Tee automaattinen varmuuskopio aina yrityksestä poistuttaessa";
    const QString polku = "/home/kayttaja/.local/share/varmuus/20261216/korvio/yritys";
    f.lblLause.setCaption(lause);
    f.lblOmaVihje.setCaption(lause);
    f.lblOmaVihje.setToolTipText("Oma vihje");
    f.lblRivitetty.setCaption(lause);
    f.lblRivitetty.setWordWrap(true);
    f.lblPikanappain.setCaption("&Hakemistoon, johon varmuuskopiot tehdään");
    f.pnlPolku.setCaption(polku);
    f.Show();
    QApplication::processEvents();

    // A sentence gives way at its end, a path in its middle; both fit their room.
    const Nakyma n = labelin(f.lblLause);
    EXPECT_TRUE(n.teksti.endsWith(kKatko)) << n.teksti.toStdString();
    EXPECT_TRUE(lause.startsWith(n.teksti.chopped(1))) << n.teksti.toStdString();
    EXPECT_EQ(n.vihje, lause);
    auto* w = qobject_cast<QLabel*>(qt::widgetOf(f.lblLause));
    EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(n.teksti), w->contentsRect().width());
    const Nakyma p = paneelin(f.pnlPolku);
    EXPECT_TRUE(p.teksti.contains(kKatko) && !p.teksti.endsWith(kKatko)) << p.teksti.toStdString();
    EXPECT_TRUE(p.teksti.startsWith("/home/") && p.teksti.endsWith("/yritys")) << p.teksti.toStdString();
    EXPECT_EQ(p.vihje, polku);

    // The program's own tooltip stays; a wrapped caption and one with an access letter are
    // never cut.
    EXPECT_EQ(labelin(f.lblOmaVihje).vihje, "Oma vihje");
    EXPECT_TRUE(labelin(f.lblOmaVihje).teksti.endsWith(kKatko));
    EXPECT_EQ(labelin(f.lblRivitetty).teksti, lause);
    EXPECT_EQ(labelin(f.lblPikanappain).teksti, f.lblPikanappain.Caption());
    // The model keeps the whole caption.
    EXPECT_EQ(f.lblLause.Caption(), lause);

    // Made wide enough, the caption is whole and the tooltip goes; a new caption is fitted.
    f.lblLause.Move(120, 120, 8600, 255);
    f.pnlPolku.Move(120, 2200, 8600, 285);
    QApplication::processEvents();
    EXPECT_EQ(labelin(f.lblLause).teksti, lause);
    EXPECT_TRUE(labelin(f.lblLause).vihje.isEmpty());
    EXPECT_EQ(paneelin(f.pnlPolku).teksti, polku);
    EXPECT_TRUE(paneelin(f.pnlPolku).vihje.isEmpty());
    f.lblLause.setCaption(lause + " " + lause);
    QApplication::processEvents();
    EXPECT_TRUE(labelin(f.lblLause).teksti.endsWith(kKatko));
    EXPECT_EQ(labelin(f.lblLause).vihje, lause + " " + lause);
    f.Unload();
}

} // namespace
