// The real program's windows on the Qt backend, driven in-process with real key events: the
// company list opens the highlighted company with Enter, the sales stage then has the focus
// in its order window, and the boxes carry the company's name; a document opened by the menu
// or the button leaves the keys with its rows; the basic-settings dialog goes round its pages
// from the keyboard.
#include "tests/app/Tyopoyta.h"
#include "app/Sovellus.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Salasanat.h"
#include "shell/frmPerustiedot.h"
#include "shell/frmYritykset.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class TyopoytaTest : public tyopoyta::Tyopoyta {};

TEST_F(TyopoytaTest, EnterInTheCompanyListOpensTheCompanyAndTheOrderWindowHasTheFocus) {
    teeYritys("makinen", "Makisen Puutarha Oy");
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    frmYritykset* lista = forms::loadedInstance<frmYritykset>();
    ASSERT_NE(lista, nullptr);
    auto* taulukko = qobject_cast<QTableView*>(forms::qt::widgetOf(lista->grdYritykset));
    ASSERT_NE(taulukko, nullptr);
    taulukko->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClick(taulukko, Qt::Key_Return);
    settle();

    ASSERT_TRUE(Aloitus::gYritysAvattu);
    EXPECT_EQ(Globaalit::gYrityksenNimi, "Makisen Puutarha Oy");
    // Boxes of the sales stage carry the company, not a title left from an earlier stage.
    EXPECT_EQ(forms::applicationTitle(),
              QStringLiteral("KORVIO TILAUSTENKÄSITTELY - Makisen Puutarha Oy"));
    // The user's first keys go to the order window, not into a register's grid.
    frmMyyntitilaus* tilaus = forms::loadedInstance<frmMyyntitilaus>();
    ASSERT_NE(tilaus, nullptr);
    EXPECT_EQ(forms::ActiveForm(), tilaus);
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    EXPECT_TRUE(forms::qt::widgetOf(*tilaus)->isAncestorOf(fokus)) << fokus->objectName().toStdString();
    EXPECT_TRUE(laatikot.isEmpty()) << laatikot.join(" | ").toStdString();
}

// Enter held down on a box that closes goes on repeating where the focus lands: the company
// list, whose Enter opens the highlighted company. A repeat of a key that went down in another
// window does nothing there; a key pressed in the list opens the company as ever.
TEST_F(TyopoytaTest, AKeyHeldDownFromAnotherWindowOpensNoCompanyInTheList) {
    // A company of this test's own, not one an earlier test left in the data root.
    QDir(juuri).removeRecursively();
    teeYritys("makinen", "Makisen Puutarha Oy");
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    frmYritykset* lista = forms::loadedInstance<frmYritykset>();
    ASSERT_NE(lista, nullptr);
    QWidget* taulukko = forms::qt::widgetOf(lista->grdYritykset);
    taulukko->setFocus(Qt::MouseFocusReason);
    settle();
    {
        // Enter goes down in a box of its own window, which then closes.
        QMessageBox laatikko;
        laatikko.show();
        QKeyEvent alas(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&laatikko, &alas);
    }
    settle();
    for (int i = 0; i < 3; ++i) {
        QKeyEvent toisto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), true);
        QApplication::sendEvent(taulukko, &toisto);
        settle();
    }
    EXPECT_FALSE(Aloitus::gYritysAvattu);
    EXPECT_EQ(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    QKeyEvent ylos(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(taulukko, &ylos);

    QTest::keyClick(taulukko, Qt::Key_Return);
    settle();
    EXPECT_TRUE(Aloitus::gYritysAvattu);
    EXPECT_NE(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
}

// A stored order opened from the list, by the File menu or by the "&Avaa..." button: the keys
// are the rows' at once (F7 goes to the new row); an order without rows starts where a new
// document does, in the billing customer's number.
TEST_F(TyopoytaTest, AfterADocumentIsOpenedTheFocusStandsOnItsRows) {
    frmMyyntitilaus* tilaus = avaaMyyntivaihe();
    ASSERT_NE(tilaus, nullptr);
    sql("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Tila, Laskutusnimi) VALUES "
        "('7', '107', 'myyntitilaus', 'Rautakauppa Oy'), ('8', '108', 'myyntitilaus', 'Tyhjä Oy')");
    sql("INSERT INTO Myyntitilausrivit (Tunniste, Tuotenumero, Nimike, [Määrä]) VALUES "
        "('7', 'TK1234567890', 'Vasara', 2), ('7', 'TK2', 'Naula', 100)");
    const struct {
        const char* tapa;
        std::function<void()> avaa;
        const char* tunniste;
        int riveja;
    } tapaukset[] = {
        // The menu opened from the keyboard has its first item highlighted: Enter opens the list.
        {"Tiedosto menu", [] { paina(Qt::Key_T, Qt::AltModifier); paina(Qt::Key_Return); }, "7", 2},
        {"Avaa button", [] { paina(Qt::Key_A, Qt::AltModifier); }, "7", 2},
        {"Avaa button, no rows", [] { paina(Qt::Key_A, Qt::AltModifier); }, "8", 0},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.tapa);
        // The focus where the user left it: the customer's number.
        tilaus->txtAsno.SetFocus();
        settle();
        bool listalla = false;
        const QString tunniste = QString::fromLatin1(t.tunniste);
        ikkunassa = [&](QWidget* m) {
            auto* lista = forms::loadedInstance<frmVanhatMyyntitilaukset>();
            listalla = lista && m == forms::qt::widgetOf(*lista);
            if (!listalla) return;
            db::Recordset rs = lista->datMyyntitilaukset.Recordset();
            rs.FindFirst("Tunniste = '" + tunniste + "'");
            lista->datMyyntitilaukset.sync();
            enterPian();
        };
        t.avaa();
        for (int i = 0; i < 10 && forms::loadedInstance<frmVanhatMyyntitilaukset>(); ++i)
            settle();
        EXPECT_TRUE(listalla);
        ASSERT_EQ(forms::loadedInstance<frmVanhatMyyntitilaukset>(), nullptr);
        EXPECT_EQ(forms::ActiveForm(), tilaus);
        if (t.riveja == 0) {
            EXPECT_EQ(forms::ActiveControl(), &tilaus->txtAsno);
            EXPECT_EQ(QApplication::focusWidget(), forms::qt::widgetOf(tilaus->txtAsno))
                << nimi(QApplication::focusWidget());
            continue;
        }
        EXPECT_EQ(forms::ActiveControl(), &tilaus->grdTuoterivit);
        EXPECT_EQ(QApplication::focusWidget(), forms::qt::widgetOf(tilaus->grdTuoterivit))
            << nimi(QApplication::focusWidget());
        paina(Qt::Key_F7);
        EXPECT_EQ(tilaus->grdTuoterivit.currentRow(), t.riveja);
        EXPECT_EQ(tilaus->grdTuoterivit.Col(), 0);
    }
}

// The row grid scrolled sideways to its last columns (the arrow keys along a row) shows its
// first columns again, the number and the name, once the document is opened anew or the
// window is cleared.
TEST_F(TyopoytaTest, TheRowGridShowsItsFirstColumnsAgainAfterReopeningOrClearing) {
    frmMyyntitilaus* tilaus = avaaMyyntivaihe();
    ASSERT_NE(tilaus, nullptr);
    sql("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Tila, Laskutusnimi, [Tilauspäivä]) VALUES "
        "('7', '107', 'myyntitilaus', 'Rautakauppa Oy', '14.12.2026')");
    sql("INSERT INTO Myyntitilausrivit (Tunniste, Tuotenumero, Nimike, [Määrä]) VALUES "
        "('7', 'TK1234567890', 'Vasara', 2), ('7', 'TK2', 'Naula', 100)");
    auto* taulukko = qobject_cast<QTableView*>(forms::qt::widgetOf(tilaus->grdTuoterivit));
    ASSERT_NE(taulukko, nullptr);
    QScrollBar* sivu = taulukko->horizontalScrollBar();
    const auto avaa = [&] {
        ikkunassa = [&](QWidget* m) {
            auto* lista = forms::loadedInstance<frmVanhatMyyntitilaukset>();
            if (lista && m == forms::qt::widgetOf(*lista)) enterPian();
        };
        paina(Qt::Key_A, Qt::AltModifier);
        for (int i = 0; i < 10 && forms::loadedInstance<frmVanhatMyyntitilaukset>(); ++i)
            settle();
    };
    const struct {
        const char* tapa;
        std::function<void()> tee;
    } tapaukset[] = {
        {"opened again", avaa},
        // Tiedosto > "T&yhjennä syöttöikkuna": "Avaa m&yyntitilaus..." has the same key, so
        // the second press highlights it and Enter picks it.
        {"cleared",
         [] {
             paina(Qt::Key_T, Qt::AltModifier);
             paina(Qt::Key_Y);
             paina(Qt::Key_Y);
             paina(Qt::Key_Return);
         }},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.tapa);
        avaa();
        ASSERT_EQ(QApplication::focusWidget(), taulukko) << nimi(QApplication::focusWidget());
        // Along the first row to its last column: the grid scrolls sideways.
        paina(Qt::Key_Up);
        forms::TDBGrid& g = tilaus->grdTuoterivit;
        int viimeinen = g.ColumnCount() - 1;
        while (viimeinen > 0 && !g.Columns(viimeinen).Visible())
            --viimeinen;
        for (int i = 0; i < g.ColumnCount() && g.Col() < viimeinen; ++i)
            paina(Qt::Key_Right);
        ASSERT_EQ(g.Col(), viimeinen);
        ASSERT_GT(sivu->value(), 0);
        const int riveja = g.displayRowCount();
        t.tee();
        settle();
        EXPECT_EQ(sivu->value(), 0);
        // What was to happen did: the same rows back, or none but the new-row line.
        EXPECT_EQ(g.displayRowCount(), std::string(t.tapa) == "cleared" ? 1 : riveja);
        const QRect numero = taulukko->visualRect(taulukko->model()->index(0, 0));
        EXPECT_TRUE(taulukko->viewport()->rect().contains(numero.topLeft())) << numero.x();
    }
}

// The basic-settings dialog from the keyboard: it opens with the focus in the company's
// name; Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp reach every page, the focus on the
// page's first field each time.
TEST_F(TyopoytaTest, TheBasicSettingsDialogGoesRoundItsPagesFromTheKeyboard) {
    ASSERT_NE(avaaMyyntivaihe(), nullptr);
    QStringList nahty;
    bool nimeen = false;
    QString valittu; // page 2 starts in its pricing choice, at the option that is selected
    ikkunassa = [&](QWidget* m) {
        auto* d = forms::loadedInstance<frmPerustiedot>();
        if (!d || m != forms::qt::widgetOf(*d)) return;
        settle();
        nimeen = QApplication::focusWidget() == forms::qt::widgetOf(d->txtNimi);
        valittu = QStringLiteral("2:") + (d->optBrutto.Value() ? "optBrutto" : "optNetto");
        const struct {
            int key;
            Qt::KeyboardModifiers mods;
        } askeleet[] = {
            {Qt::Key_Tab, Qt::ControlModifier},      {Qt::Key_Tab, Qt::ControlModifier},
            {Qt::Key_Tab, Qt::ControlModifier},      {Qt::Key_Tab, Qt::ControlModifier},
            {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier},
            {Qt::Key_PageUp, Qt::ControlModifier},   {Qt::Key_PageDown, Qt::ControlModifier},
        };
        for (const auto& a : askeleet) {
            paina(a.key, a.mods);
            forms::Control* c = forms::ActiveControl();
            const bool nakyva = c && QApplication::focusWidget() == forms::qt::widgetOf(*c);
            nahty << QString::number(d->SSTab1.Tab()) + ":" + (c ? c->Name() : QString()) +
                         (nakyva ? QString() : QStringLiteral(" (no widget focus)"));
        }
        d->cmdPeruuta.userClick();
    };
    paina(Qt::Key_M, Qt::AltModifier);
    paina(Qt::Key_P);
    for (int i = 0; i < 10 && forms::loadedInstance<frmPerustiedot>(); ++i)
        settle();
    EXPECT_TRUE(nimeen);
    EXPECT_EQ(forms::loadedInstance<frmPerustiedot>(), nullptr);
    EXPECT_EQ(nahty, QStringList({"1:txtMyyntitilaussovitus", valittu, "3:grdAlvTilit", "0:txtNimi", "3:grdAlvTilit",
                                  valittu, "3:grdAlvTilit"}));
}

// The purchase side: the stage reached by the keys, a back order opened through Tiedosto >
// "&Avaa ostotilaus..."; the focus stands on its rows, and "Kirjaa saa&puneeksi varastoon"
// is pressed by its own access key (with nothing marked as arrived it only asks for that).
TEST_F(TyopoytaTest, AnOpenedPurchaseOrderHasTheFocusOnItsRowsAndItsArrivalButtonAnAccessKey) {
    ASSERT_NE(avaaMyyntivaihe(), nullptr);
    sql("INSERT INTO Ostotilausotsikot (Tunniste, Tilausnumero, Tila, [Toimittajan nimi]) VALUES "
        "('12', '1/2', 'ostotilaus', 'Tukku Oy')");
    sql("INSERT INTO Ostotilausrivit (Tunniste, Tuotenumero, Nimike, [Määrä]) VALUES "
        "('12', 'TK1234567890', 'Vasara', 5), ('12', 'TK2', 'Naula', 100), ('12', 'TK3', 'Saha', 1)");
    paina(Qt::Key_V, Qt::AltModifier); // "Työ&vaihe"
    paina(Qt::Key_O);                  // "&Osto"
    for (int i = 0; i < 5; ++i)
        settle();
    frmOstotilaus* osto = forms::loadedInstance<frmOstotilaus>();
    ASSERT_NE(osto, nullptr);
    ASSERT_EQ(forms::ActiveForm(), osto);
    bool listalla = false;
    ikkunassa = [&](QWidget* m) {
        auto* lista = forms::loadedInstance<frmVanhatOstotilaukset>();
        listalla = lista && m == forms::qt::widgetOf(*lista);
        if (listalla) enterPian();
    };
    paina(Qt::Key_T, Qt::AltModifier); // "&Tiedosto"
    paina(Qt::Key_A);                  // "&Avaa ostotilaus..."
    for (int i = 0; i < 10 && forms::loadedInstance<frmVanhatOstotilaukset>(); ++i)
        settle();
    EXPECT_TRUE(listalla);
    EXPECT_EQ(forms::ActiveControl(), &osto->grdTuoterivit);
    EXPECT_EQ(QApplication::focusWidget(), forms::qt::widgetOf(osto->grdTuoterivit))
        << nimi(QApplication::focusWidget());
    paina(Qt::Key_F7);
    EXPECT_EQ(osto->grdTuoterivit.currentRow(), 3);
    ASSERT_TRUE(osto->cmdKirjaaSaapuneeksi.Visible());
    laatikot.clear();
    paina(Qt::Key_P, Qt::AltModifier);
    for (int i = 0; i < 5; ++i)
        settle();
    // The button was pressed: its check of the arrived quantities speaks.
    ASSERT_EQ(laatikot.size(), 1);
    EXPECT_TRUE(laatikot[0].contains("'Toimitettu kpl'")) << laatikot[0].toStdString();
}

// After a dispatch or an arrival the keys go to the row grid, not to the header's order number
// that followed the hidden button. The sales window's Alt+K reaches its button and Space
// presses it ("Mu&okkaa" shares the K); the purchase window's Alt+P presses its button at once,
// and the Space a user habitually presses after it then opens no editor over the number. In
// the rows that Space is not taken as a product number either: the first Alt+N gives the cell
// its product back, and the save (Alt+N) stores the document with its number and its rows
// with their products.
TEST_F(TyopoytaTest, AfterADispatchOrAnArrivalTheKeysGoToTheRowsAndAStraySpaceSpoilsNothing) {
    frmMyyntitilaus* myynti = avaaMyyntivaihe();
    ASSERT_NE(myynti, nullptr);
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl], [Keskihinta varastossa], Myyntihinta, "
        "Ostohinta, ALVkoodi) VALUES ('TK1', 'Vasara', 10, 4, 10, 4, 24)");
    sql("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('100', 'Rautakauppa Oy')");
    sql("INSERT INTO [Myyjät] (Numero, Nimi) VALUES ('S1', 'Tukku Oy')");
    sql("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Tila, Tilauspäivä, Asiakasnumero, "
        "Laskutusnimi) "
        "VALUES ('7', '107', 'myyntitilaus', '14.12.2026', '100', 'Rautakauppa Oy')");
    sql("INSERT INTO Myyntitilausrivit (Tunniste, Tuotenumero, Nimike, [Määrä]) VALUES ('7', 'TK1', "
        "'Vasara', 2)");
    sql("INSERT INTO Ostotilausotsikot (Tunniste, Tilausnumero, Tila, Tilauspäivä, Toimittajanumero, "
        "[Toimittajan nimi]) VALUES ('12', '1/2', 'ostotilaus', '14.12.2026', 'S1', 'Tukku Oy')");
    sql("INSERT INTO Ostotilausrivit (Tunniste, Tuotenumero, Nimike, [Määrä]) VALUES ('12', 'TK1', 'Vasara', "
        "5)");
    auto haku = [](const QString& lause) {
        QStringList rivit;
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = d.OpenRecordset(lause, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            rivit << rs.Fields(0).text();
        return rivit;
    };
    const struct {
        bool osto;
        Qt::Key nappi; // the access key of the button that dispatches or receives
        const char* otsikot;
        const char* numerosarake;
        const char* rivit;
        const char* numero;
    } tapaukset[] = {
        {false, Qt::Key_K, "Läheteotsikot", "Laskunnumero", "Läheterivit", "107"},
        {true, Qt::Key_P, "Ostotilausotsikot", "Tilausnumero", "Ostotilausrivit", "1/2"},
    };
    // A failed step leaves no unsaved document behind to ask about when the windows close.
    struct Tallennettu {
        ~Tallennettu() { LsGlobaalit::gMuutoksiaTallentamatta = false; }
    } tallennettu;
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.osto ? "arrival" : "dispatch");
        if (t.osto) {
            paina(Qt::Key_V, Qt::AltModifier); // "Työ&vaihe"
            paina(Qt::Key_O);                  // "&Osto"
            for (int i = 0; i < 5; ++i)
                settle();
        }
        forms::Form* w = t.osto ? static_cast<forms::Form*>(forms::loadedInstance<frmOstotilaus>())
                                : static_cast<forms::Form*>(forms::loadedInstance<frmMyyntitilaus>());
        ASSERT_NE(w, nullptr);
        forms::TDBGrid& rivit = t.osto ? static_cast<frmOstotilaus*>(w)->grdTuoterivit
                                       : static_cast<frmMyyntitilaus*>(w)->grdTuoterivit;
        // The stored document opened with "&Avaa...": the keys are on its rows.
        ikkunassa = [](QWidget*) { enterPian(); };
        paina(Qt::Key_A, Qt::AltModifier); // "&Avaa..." ("Til&aa" shares the A in the purchase window)
        if (forms::ActiveControl() && forms::ActiveControl()->Name() == "cmdAvaa") paina(Qt::Key_Space);
        for (int i = 0; i < 10 && (forms::loadedInstance<frmVanhatMyyntitilaukset>() ||
                                   forms::loadedInstance<frmVanhatOstotilaukset>());
             ++i)
            settle();
        ASSERT_EQ(forms::ActiveControl(), &rivit);
        // Along the first row to the delivered quantity, typed, and the button's access key.
        paina(Qt::Key_Up);
        const int toimitettu = Syotto::tyoriviSarakenimet(t.osto).indexOf("Toimitettu kpl");
        for (int i = 0; i < 60 && rivit.Col() < toimitettu; ++i)
            paina(Qt::Key_Right);
        ASSERT_EQ(rivit.Col(), toimitettu);
        paina(Qt::Key_2);
        paina(Qt::Key_Return);
        laatikot.clear();
        paina(t.nappi, Qt::AltModifier);
        forms::Control* nappi =
            t.osto ? static_cast<forms::Control*>(&static_cast<frmOstotilaus*>(w)->cmdKirjaaSaapuneeksi)
                   : &static_cast<frmMyyntitilaus*>(w)->cmdKirjaaLahetetyksi;
        if (forms::ActiveControl() == nappi) paina(Qt::Key_Space);
        for (int i = 0; i < 5; ++i)
            settle();
        ASSERT_FALSE(LsGlobaalit::gMuutoksiaTallentamatta) << laatikot.join(" | ").toStdString();
        EXPECT_EQ(forms::ActiveControl(), &rivit)
            << (forms::ActiveControl() ? forms::ActiveControl()->Name().toStdString() : std::string("-"));
        EXPECT_EQ(QApplication::focusWidget(), forms::qt::widgetOf(rivit))
            << nimi(QApplication::focusWidget());

        // The habitual Space, then the save.
        paina(Qt::Key_Space);
        laatikot.clear();
        for (int kerta = 0; kerta < 2 && !laatikot.contains("Tyhjennetäänkö syöttöikkuna?"); ++kerta) {
            paina(Qt::Key_N, Qt::AltModifier); // "Talle&nna"
            for (int i = 0; i < 5; ++i)
                settle();
        }
        EXPECT_TRUE(laatikot.contains("Tyhjennetäänkö syöttöikkuna?")) << laatikot.join(" | ").toStdString();
        EXPECT_FALSE(laatikot.join(" | ").contains("Tilausnumero puuttuu"))
            << laatikot.join(" | ").toStdString();
        EXPECT_EQ(
            haku(QString("SELECT [%2] FROM [%1] WHERE [%2] = '%3'").arg(t.otsikot, t.numerosarake, t.numero)),
            QStringList{t.numero});
        EXPECT_EQ(haku(QString("SELECT Count(*) FROM [%1] WHERE Trim(Nz([%2], '')) = ''")
                           .arg(t.otsikot, t.numerosarake)),
                  QStringList{"0"});
        // (The delivery note's first row names the order and has no product of its own.)
        EXPECT_EQ(
            haku(QString("SELECT Count(*) FROM [%1] WHERE Len(Tuotenumero) > 0 AND Trim(Tuotenumero) = ''")
                     .arg(t.rivit)),
            QStringList{"0"});
        EXPECT_EQ(haku("SELECT Tuotenumero FROM Tuotteet"), QStringList{"TK1"});
    }
}

} // namespace
