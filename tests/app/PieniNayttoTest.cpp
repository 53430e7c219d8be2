// The real program on a 1024 x 768 screen (the offscreen platform's screen set by this test
// program's configuration), started from the company list with real keys: window places
// that the program stored on a 1280 x 1024 screen open as one layout in both stages, the
// register windows side by side under the order window with their title bars and search
// rows in sight, and the purchase window shows its total boxes without scrolling.
#include "orders/windows/frmOstotilaus.h"
#include "registers/Kortistoikkuna.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "tests/app/Tyopoyta.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The places as the program wrote them at 1280 x 1024 after Ikkuna | "Syöttö ja kortistot":
// the order window across the top, the product and party windows side by side under it.
QByteArray suurenNaytonPaikat(const char* tilaus, const char* osapuoli) {
    QByteArray rivit;
    const struct {
        const char* nimi;
        int korkeus, vasen, yla, leveys;
    } paikat[] = {
        {tilaus, 7500, 0, 0, 19200}, {"frmTuote", 7290, 0, 7500, 9600}, {osapuoli, 7290, 9600, 7500, 9600}};
    for (const auto& p : paikat)
        rivit += QByteArray(p.nimi) + ".WindowState = 0\r\n" + p.nimi +
                 ".Height = " + QByteArray::number(p.korkeus) + "\r\n" + p.nimi +
                 ".Left = " + QByteArray::number(p.vasen) + "\r\n" + p.nimi +
                 ".Top = " + QByteArray::number(p.yla) + "\r\n" + p.nimi +
                 ".Width = " + QByteArray::number(p.leveys) + "\r\n";
    return rivit;
}

class PieniNayttoTest : public tyopoyta::Tyopoyta {
  protected:
    static QMdiSubWindow* kehys(const forms::Form& f) {
        QWidget* w = forms::qt::widgetOf(f);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    // The window's page: what scrolls when the window is smaller than its controls.
    static QScrollArea* sivu(const forms::Form& f) {
        return forms::qt::widgetOf(f)->findChild<QScrollArea*>();
    }

    // The order window shows its rows and its total strip with the sum, and its page does
    // not scroll.
    template <class W> static void tyossa(const W& w) {
        QScrollArea* s = sivu(w);
        EXPECT_EQ(s->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(s->verticalScrollBar()->maximum(), 0);
        auto* rivit = forms::qt::widgetOf(w.grdTuoterivit);
        EXPECT_TRUE(rivit->isVisible());
        EXPECT_GE(rivit->height(), 80);
        for (const forms::Control* c : {&w.pnlMaaraYht, &w.pnlLoppusumma}) {
            QWidget* p = forms::qt::widgetOf(*c);
            const QRect r(p->mapTo(s->viewport(), QPoint(0, 0)), p->size());
            EXPECT_TRUE(p->isVisible() && r.height() > 10 && s->viewport()->rect().contains(r))
                << c->Name().toStdString() << " at " << r.y() << ", " << r.height() << " px in "
                << s->viewport()->height();
        }
    }

    // The stage's three windows inside the main window, none covering another: the register
    // windows side by side under the order window, their title bars and search rows in sight.
    template <class W>
    static void asetelma(const W& tilaus, const Kortistoikkuna& tuote, const Kortistoikkuna& osapuoli) {
        settle();
        QMdiSubWindow *t = kehys(tilaus), *a = kehys(tuote), *b = kehys(osapuoli);
        ASSERT_TRUE(t && a && b);
        const QRect alue = t->mdiArea()->viewport()->rect();
        const QRect paikat[] = {t->geometry(), a->geometry(), b->geometry()};
        for (const QRect& r : paikat)
            EXPECT_TRUE(alue.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_FALSE(paikat[0].intersects(paikat[1]));
        EXPECT_FALSE(paikat[0].intersects(paikat[2]));
        EXPECT_FALSE(paikat[1].intersects(paikat[2]));
        EXPECT_GE(paikat[1].top(), paikat[0].bottom());
        EXPECT_EQ(paikat[1].top(), paikat[2].top());
        EXPECT_LT(paikat[1].right(), paikat[2].left());
        tyossa(tilaus);
        for (const Kortistoikkuna* k : {&tuote, &osapuoli}) {
            SCOPED_TRACE(k->Name().toStdString());
            QMdiSubWindow* s = kehys(*k);
            for (const forms::Control* c :
                 std::initializer_list<const forms::Control*>{&k->lstKelaaKentta, &k->txtEtsi, &k->cmdEtsi}) {
                QWidget* w = forms::qt::widgetOf(*c);
                ASSERT_NE(w, nullptr);
                const QRect r(w->mapTo(s, QPoint(0, 0)), w->size());
                EXPECT_TRUE(w->isVisible() && s->rect().contains(r) &&
                            sivu(*k)->viewport()->rect().contains(
                                QRect(w->mapTo(sivu(*k)->viewport(), QPoint(0, 0)), w->size())))
                    << c->Name().toStdString();
            }
        }
    }
};

TEST_F(PieniNayttoTest, PlacesStoredOnALargerScreenOpenAsOneLayoutInBothStages) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    frmMyyntitilaus* myynti = avaaMyyntivaihe([](const QString& kansio) {
        for (const auto& [tiedosto, sisalto] :
             {std::pair{"mymdikk.oma", suurenNaytonPaikat("frmMyyntitilaus", "frmAsiakas")},
              std::pair{"osmdikk.oma", suurenNaytonPaikat("frmOstotilaus", "frmToimittaja")}}) {
            QFile f(kansio + tiedosto);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sisalto);
        }
    });
    ASSERT_NE(myynti, nullptr);
    {
        SCOPED_TRACE("sales stage");
        asetelma(*myynti, *forms::loadedInstance<frmTuote>(), *forms::loadedInstance<frmAsiakas>());
    }
    paina(Qt::Key_V, Qt::AltModifier); // "Työ&vaihe"
    paina(Qt::Key_O);                  // "&Osto"
    for (int i = 0; i < 5; ++i)
        settle();
    frmOstotilaus* osto = forms::loadedInstance<frmOstotilaus>();
    ASSERT_NE(osto, nullptr);
    {
        SCOPED_TRACE("purchase stage");
        asetelma(*osto, *forms::loadedInstance<frmTuote>(), *forms::loadedInstance<frmToimittaja>());
    }
    EXPECT_TRUE(laatikot.isEmpty()) << laatikot.join(" | ").toStdString();
}

} // namespace
