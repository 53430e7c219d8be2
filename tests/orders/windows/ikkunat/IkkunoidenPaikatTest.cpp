// Window places stored on a larger screen and read back on a 1024 x 768 one: the sales and
// purchase stages open with their windows inside the main window as one layout, the register
// windows side by side under the order window and none covering another, and the place file
// keeps the numbers the user set until the user changes a place.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LayoutFiles.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "registers/frmTuote.h"
#include "shell/frmMDI.h"
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/platform/forms/NaytonKoko.h"

#include <QFile>

#include <algorithm>
#include <cmath>

using namespace Globaalit;

namespace {

struct Vaihe {
    const char* nimi;
    bool osto;
    const char* tiedosto;
    const char* tilaus;
    const char* osapuoli;
};
const Vaihe kVaiheet[] = {{"myynti", false, "mymdikk.oma", "frmMyyntitilaus", "frmAsiakas"},
                          {"osto", true, "osmdikk.oma", "frmOstotilaus", "frmToimittaja"}};

class IkkunoidenPaikatTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        h = &formstest::asennaNaytto(1024, 768);
    }

    // The places as the program wrote them with its main window maximized on a 1280 x 1024
    // screen: the order window 19200 twips (1280 pixels) wide above the two register windows.
    static QByteArray tallennaSuurellaNaytolla(const Vaihe& v) {
        QStringList rivit;
        rivit << foundation::windowPlaceLines(v.tilaus, {0, 9000, 0, 0, 19200});
        rivit << foundation::windowPlaceLines("frmTuote", {0, 5000, 0, 9000, 9600});
        rivit << foundation::windowPlaceLines(v.osapuoli, {0, 5000, 9600, 9000, 9600});
        rt::writeLines(gFirmanPolku + v.tiedosto, rivit);
        return tiedosto(v);
    }
    static QByteArray tiedosto(const Vaihe& v) {
        QFile f(gFirmanPolku + v.tiedosto);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void avaa(const Vaihe& v) {
        if (v.osto)
            osto();
        else
            myynti();
    }
    static forms::Form& ikkuna(const char* nimi) {
        for (forms::Form* f : forms::Forms())
            if (f->Name() == QLatin1String(nimi)) return *f;
        ADD_FAILURE() << nimi << " is not open";
        throw std::runtime_error("no window");
    }
    // Every window of the stage lies inside the main window's inner area, and no two of
    // them overlap.
    static void kaikkiSisalla(const Vaihe& v) {
        const frmMDI* mdi = forms::loadedInstance<frmMDI>();
        ASSERT_NE(mdi, nullptr);
        for (const char* nimi : {v.tilaus, "frmTuote", v.osapuoli}) {
            const forms::Form& f = ikkuna(nimi);
            SCOPED_TRACE(nimi);
            EXPECT_EQ(f.WindowState(), forms::vbNormal);
            EXPECT_GE(f.Left(), 0);
            EXPECT_GE(f.Top(), 0);
            EXPECT_LE(f.Left() + f.Width(), mdi->ScaleWidth());
            EXPECT_LE(f.Top() + f.Height(), mdi->ScaleHeight());
        }
        const char* nimet[] = {v.tilaus, "frmTuote", v.osapuoli};
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                const forms::Geometry a = ikkuna(nimet[i]).geometry(), b = ikkuna(nimet[j]).geometry();
                const bool erillaan = a.Left + a.Width <= b.Left || b.Left + b.Width <= a.Left ||
                                      a.Top + a.Height <= b.Top || b.Top + b.Height <= a.Top;
                EXPECT_TRUE(erillaan) << nimet[i] << " covers " << nimet[j];
            }
    }
};

TEST_F(IkkunoidenPaikatTest, PlacesFromALargerScreenOpenInsideTheMainWindowAndStayInTheFile) {
    for (const Vaihe& v : kVaiheet) {
        SCOPED_TRACE(v.nimi);
        const QByteArray tallennettu = tallennaSuurellaNaytolla(v);
        avaa(v);
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        frmMDI* mdi = forms::loadedInstance<frmMDI>();
        ASSERT_NE(mdi, nullptr);
        const int W = mdi->ScaleWidth(), H = mdi->ScaleHeight();
        ASSERT_LT(W, 19200);
        ASSERT_LT(H, 14000);
        kaikkiSisalla(v);
        // The layout, 19200 twips wide and 14000 tall, scaled into the main window's inside:
        // the order window across the top, the register windows side by side under it, each
        // half as wide. The order window is no lower than it needs to show its rows (the
        // sales window here), the register windows take what is left.
        auto x = [W](int t) { return int(std::llround(t * double(W) / 19200)); };
        auto y = [H](int t) { return int(std::llround(t * double(H) / 14000)); };
        const int a = std::max(y(9000), ikkuna(v.tilaus).leastWorkingSize().Height);
        EXPECT_EQ(ikkuna(v.tilaus).geometry(), (forms::Geometry{0, 0, W, a}));
        EXPECT_EQ(ikkuna("frmTuote").geometry(), (forms::Geometry{0, a, x(9600), H - a}));
        EXPECT_EQ(ikkuna(v.osapuoli).geometry(), (forms::Geometry{x(9600), a, W - x(9600), H - a}));

        // Neither the fitting nor closing the stage with the windows as they were fitted
        // rewrites what the user stored on the larger screen.
        EXPECT_EQ(tiedosto(v), tallennettu);
        mdi->Unload();
        EXPECT_EQ(tiedosto(v), tallennettu);
        EXPECT_EQ(EuroBasYht2::fe_IniLue(gFirmanPolku + v.tiedosto, {}, QString(v.tilaus) + ".Width"),
                  "19200");
        forms::resetAll();
    }
}

TEST_F(IkkunoidenPaikatTest, APlaceTheUserChangesAfterTheFittingIsWhatTheFileKeeps) {
    const Vaihe& v = kVaiheet[0];
    const QByteArray tallennettu = tallennaSuurellaNaytolla(v);
    frmMyyntitilaus& w = myynti();
    ASSERT_EQ(w.Width(), forms::loadedInstance<frmMDI>()->ScaleWidth());
    // Ikkuna | "Tallenna ikkunoiden paikat" with the windows only fitted: the stored places stay.
    h->pick(w.mnuIkkunatTallenna);
    EXPECT_EQ(tiedosto(v), tallennettu);

    // The user drags the product window up and makes it narrower (the window system
    // reports the new place); saving then writes that place, the others stay as stored.
    forms::Form& tuote = ikkuna("frmTuote");
    tuote.windowPlaced({300, 600, 7000, 5000});
    h->pick(w.mnuIkkunatTallenna);
    const QString polku = gFirmanPolku + v.tiedosto;
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, {}, "frmTuote.Left"), "300");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, {}, "frmTuote.Top"), "600");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, {}, "frmTuote.Width"), "7000");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, {}, "frmMyyntitilaus.Width"), "19200");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, {}, "frmAsiakas.Left"), "9600");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(polku, {}, "frmAsiakas.Top"), "9000");

    // Closing writes the same: the user's place and the other stored ones.
    const QByteArray kayttajan = tiedosto(v);
    forms::loadedInstance<frmMDI>()->Unload();
    EXPECT_EQ(tiedosto(v), kayttajan);
}

TEST_F(IkkunoidenPaikatTest, ReadingThePlacesFromTheMenusFitsThemToo) {
    // The stage opens without a place file; the places stored on the larger screen come
    // afterwards (another workstation, an earlier session) and are read from the menus: the
    // order window's Ikkuna | "Lue ikkunoiden paikat" and the same item of the product window.
    const Vaihe& v = kVaiheet[0];
    frmMyyntitilaus& w = myynti();
    tallennaSuurellaNaytolla(v);
    h->pick(w.mnuLueIkkunoidenPaikat);
    kaikkiSisalla(v);
    EXPECT_EQ(w.Width(), forms::loadedInstance<frmMDI>()->ScaleWidth());

    Myyntitilaus::IkkunatSuositusasetelmaan();
    frmTuote& tuote = static_cast<frmTuote&>(ikkuna("frmTuote"));
    h->pick(tuote.mnuIkkunaLuePaikat);
    kaikkiSisalla(v);
    EXPECT_EQ(w.Width(), forms::loadedInstance<frmMDI>()->ScaleWidth());
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
