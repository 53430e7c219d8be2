// The SQL report window drawn by Qt (offscreen): a query without end is stopped by a real
// Esc key press while it runs, the window showing meanwhile that it runs; the question dialog
// of a statistic answered from the keyboard alone; the report window walked by Tab.
#include "tests/reports/TilastoFixture.h"

#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace raportit {
namespace {

class SQLtilastoQt : public TilastoTest {
  protected:
    void SetUp() override {
        TilastoTest::SetUp();
        forms::qt::install();
        forms::qt::registerDataWidgets();
    }
    void TearDown() override {
        forms::resetAll();
        QApplication::processEvents();
        h = &forms::installHeadless();
        TilastoTest::TearDown();
    }
};

TEST_F(SQLtilastoQt, EscPressedWhileAQueryRunsStopsIt) {
    kanta.Execute("CREATE TABLE Sata (n LONG)");
    kanta.BeginTrans();
    for (int i = 0; i < 100; ++i)
        kanta.Execute(QStringLiteral("INSERT INTO Sata (n) VALUES (%1)").arg(i));
    kanta.CommitTrans();

    bool nakyiAjossa = false, poistuiAjosta = false, ikkunaJai = false;
    QString nappi;
    int tulosrivit = -1;
    QTimer::singleShot(0, [&] {
        auto* w = forms::loadedInstance<frmSQLtilasto>();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        w->txtKysely.setText("SELECT a.n, b.n, c.n, d.n, e.n FROM Sata a, Sata b, Sata c, Sata d, Sata e");
        // While the query runs: the running line and its button show; then Esc, as a key.
        QTimer::singleShot(400, [&, w] {
            auto* keskeyta = qobject_cast<QPushButton*>(forms::qt::widgetOf(w->cmdKeskeyta));
            auto* ajossa = qobject_cast<QLabel*>(forms::qt::widgetOf(w->lblAjossa));
            nakyiAjossa = keskeyta && keskeyta->isVisible() && ajossa && ajossa->isVisible();
            nappi = keskeyta ? keskeyta->text() : QString();
            QWidget* kohde =
                QApplication::focusWidget() ? QApplication::focusWidget() : forms::qt::widgetOf(*w);
            QTest::keyClick(kohde, Qt::Key_Escape);
        });
        auto* suorita = qobject_cast<QPushButton*>(forms::qt::widgetOf(w->cmdSuorita));
        ASSERT_NE(suorita, nullptr);
        QTest::mouseClick(suorita, Qt::LeftButton);
        // Back here once the query stopped.
        poistuiAjosta = !w->cmdKeskeyta.Visible() && w->cmdSuorita.Enabled();
        ikkunaJai = w->isLoaded() && forms::qt::widgetOf(*w) && forms::qt::widgetOf(*w)->isVisible();
        tulosrivit = w->dat.Recordset().isNothing() ? -1 : w->dat.Recordset().RecordCount();
        w->Unload();
    });
    frmSQLtilasto::LuoKyselyita();
    EXPECT_TRUE(nakyiAjossa);
    EXPECT_EQ(nappi, "&Keskeytä");
    EXPECT_TRUE(poistuiAjosta);
    EXPECT_TRUE(ikkunaJai);
    EXPECT_LT(tulosrivit, 1000000); // nothing like the whole cross join was kept
    EXPECT_TRUE(reports.isEmpty());
}

// A statistic's questions answered by keys alone: the period typed into its two boxes with Tab
// between them, and Enter in the last one presses OK, with or without the party search whose
// "Hae ensimmäinen" Enter presses in the other boxes.
TEST_F(SQLtilastoQt, EnterInTheLastDateBoxPressesOK) {
    const struct {
        short indeksi;
        const char* otsikko;
        bool osapuoli;
        int rivit;
    } tapaukset[] = {
        {0, "Asiakkaan tilaukset", true, 1},
        {6, "Myynti tuotteittain", false, 2},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.otsikko);
        QString otsikko, haettu;
        bool jaiAuki = false;
        int rivit = -1;
        // Where the keys go: the focused widget, else the active window.
        const auto kohde = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        };
        QTimer::singleShot(0, [&] {
            auto* d = forms::loadedInstance<frmSQLkysymys>();
            ASSERT_NE(d, nullptr);
            QApplication::processEvents();
            otsikko = d->Caption();
            if (t.osapuoli) {
                // Enter in the search box finds the party, as "Hae ensimmäinen" does.
                ASSERT_EQ(forms::ActiveControl(), &d->txtNimi);
                QTest::keyClicks(kohde(), "Alfa");
                QTest::keyClick(kohde(), Qt::Key_Return);
                QApplication::processEvents();
                haettu = d->txtVastaus[0].Text();
                d->txtVastaus[1].SetFocus();
                QApplication::processEvents();
            }
            ASSERT_EQ(forms::ActiveControl(), &d->txtVastaus[1]);
            QTest::keyClicks(kohde(), "1.1.2005");
            QTest::keyClick(kohde(), Qt::Key_Tab);
            QTest::keyClicks(kohde(), "31.12.2005");
            QTest::keyClick(kohde(), Qt::Key_Return);
            QApplication::processEvents();
            // A dialog that Enter left open is closed here, so that the test goes on to tell.
            if (auto* auki = forms::loadedInstance<frmSQLkysymys>(); auki && auki->Visible()) {
                jaiAuki = true;
                auki->cmdPeruuta.Click();
                return;
            }
            // The report window that OK leads to is read and closed once it shows.
            QTimer* odotus = new QTimer(qApp);
            QObject::connect(odotus, &QTimer::timeout, [&, odotus] {
                auto* r = forms::loadedInstance<frmSQLtilasto>();
                if (!r || !r->Visible()) return;
                odotus->deleteLater();
                const db::Recordset rs = r->dat.Recordset();
                rivit = rs.isNothing() ? -1 : rs.RecordCount();
                r->Unload();
            });
            odotus->start(10);
        });
        SQLtilastot::AjaSQL(t.indeksi, "myynti");
        QApplication::processEvents();
        EXPECT_EQ(otsikko, t.otsikko);
        if (t.osapuoli) EXPECT_EQ(haettu, "100");
        EXPECT_FALSE(jaiAuki);
        EXPECT_EQ(rivit, t.rivit);
        EXPECT_EQ(SQLtilastot::gTilasto.Vastaus[2], jaiAuki ? QString() : QStringLiteral("31.12.2005"));
    }
    EXPECT_TRUE(reports.isEmpty());
}

// A statistic without a party question opens its dialog in "Alkupäivä", the answer of the
// last run there selected: the date typed replaces it, and the second run asks the new period.
TEST_F(SQLtilastoQt, ARememberedStartDateIsReplacedByTheDateTyped) {
    const struct {
        const char* alku;
        const char* loppu;
    } kierrokset[] = {{"1.1.2005", "31.12.2005"}, {"1.2.2005", "28.2.2005"}};
    for (const auto& k : kierrokset) {
        SCOPED_TRACE(k.alku);
        QString valittu, viesti;
        bool jaiAuki = false;
        const auto kohde = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        };
        // A message box (the invalid-date one) is read and answered, so the test goes on to tell.
        QTimer vahti;
        QObject::connect(&vahti, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                viesti = box->text();
                box->accept();
            }
            if (auto* r = forms::loadedInstance<frmSQLtilasto>(); r && r->Visible()) r->Unload();
        });
        vahti.start(10);
        QTimer::singleShot(0, [&] {
            auto* d = forms::loadedInstance<frmSQLkysymys>();
            ASSERT_NE(d, nullptr);
            QApplication::processEvents();
            ASSERT_EQ(forms::ActiveControl(), &d->txtVastaus[1]);
            if (auto* rivi = qobject_cast<QLineEdit*>(forms::qt::widgetOf(d->txtVastaus[1])))
                valittu = rivi->selectedText();
            QTest::keyClicks(kohde(), k.alku);
            QTest::keyClick(kohde(), Qt::Key_Tab);
            QTest::keyClicks(kohde(), k.loppu);
            QTest::keyClick(kohde(), Qt::Key_Return);
            QApplication::processEvents();
            if (auto* auki = forms::loadedInstance<frmSQLkysymys>(); auki && auki->Visible()) {
                jaiAuki = true;
                auki->cmdPeruuta.Click();
            }
        });
        SQLtilastot::AjaSQL(6, "myynti");
        QApplication::processEvents();
        vahti.stop();
        EXPECT_EQ(viesti.toStdString(), "");
        EXPECT_FALSE(jaiAuki);
        EXPECT_EQ(SQLtilastot::gTilasto.Vastaus[1].toStdString(), k.alku);
        EXPECT_EQ(SQLtilastot::gTilasto.Vastaus[2].toStdString(), k.loppu);
        if (&k != kierrokset) EXPECT_EQ(valittu.toStdString(), kierrokset[0].alku);
    }
    EXPECT_TRUE(reports.isEmpty());
}

// The own SQL report window from the keyboard: it opens with the caret in "Raportin nimi", so
// that the first text typed names the report; Tab walks every box of the window in its order,
// row by row as they stand (the questions, their answers, the SQL, its font size, the answer
// options, the buttons, the result, the list of reports) and round again, and what is typed goes into the box
// the caret shows in, the SQL box too.
TEST_F(SQLtilastoQt, TabWalksEveryBoxOfTheReportWindowAndTypingGoesWhereTheCaretIs) {
    QStringList kaynti, qtKaynti;
    QString nimi, kysely, sqlKohdistin;
    QTimer::singleShot(0, [&] {
        auto* w = forms::loadedInstance<frmSQLtilasto>();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        const auto kohde = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        };
        QTest::keyClicks(kohde(), "Asiakkaat");
        nimi = w->txtOtsikko.Text();
        const std::vector<forms::Control*> jarjestys = {
            &w->txtKysymys[0],      &w->txtKysymys[1], &w->txtKysymys[2], &w->txtVastaus[0],
            &w->txtVastaus[1],      &w->txtVastaus[2], &w->txtKysely,     &w->lstFonttiKoko,
            &w->optTallenna,        &w->cmdSuorita,    &w->cmdLue,        &w->cmdTallenna,
            &w->cmdKentatMuistioon, &w->cmdPoistu,     &w->grid,          &w->cboKysely,
            &w->txtOtsikko};
        for (forms::Control* odotettu : jarjestys) {
            QTest::keyClick(kohde(), Qt::Key_Tab);
            QApplication::processEvents();
            forms::Control* c = forms::ActiveControl();
            kaynti << (c ? c->indexedName() : QStringLiteral("(ei mitään)"));
            QWidget* f = QApplication::focusWidget();
            qtKaynti << (f == forms::qt::widgetOf(*odotettu)
                             ? odotettu->indexedName()
                             : (f ? f->objectName() : QStringLiteral("(ei mitään)")));
        }
        // Round again to the SQL box: what is typed there is the query.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(kohde(), Qt::Key_Tab);
        QApplication::processEvents();
        QTest::keyClicks(kohde(), "SELECT Nimi FROM Asiakkaat");
        kysely = w->txtKysely.Text();
        if (auto* sql = qobject_cast<QPlainTextEdit*>(forms::qt::widgetOf(w->txtKysely)))
            sqlKohdistin =
                sql->hasFocus() ? QString::number(sql->textCursor().position()) : QStringLiteral("ei");
        w->Unload();
    });
    frmSQLtilasto::LuoKyselyita();
    EXPECT_EQ(nimi.toStdString(), "Asiakkaat");
    const QStringList odotettu = {"txtKysymys(0)",      "txtKysymys(1)", "txtKysymys(2)", "txtVastaus(0)",
                                  "txtVastaus(1)",      "txtVastaus(2)", "txtKysely",     "lstFonttiKoko",
                                  "optTallenna",        "cmdSuorita",    "cmdLue",        "cmdTallenna",
                                  "cmdKentatMuistioon", "cmdPoistu",     "grid",          "cboKysely",
                                  "txtOtsikko"};
    EXPECT_EQ(kaynti.join(", ").toStdString(), odotettu.join(", ").toStdString());
    EXPECT_EQ(qtKaynti.join(", ").toStdString(), odotettu.join(", ").toStdString());
    EXPECT_EQ(kysely.toStdString(), "SELECT Nimi FROM Asiakkaat");
    EXPECT_EQ(sqlKohdistin.toStdString(), "26");
    EXPECT_TRUE(reports.isEmpty());
}

// A run started from the keyboard gives the focus back where it was once the buttons are on
// again, so that the Enter that follows never falls on "Poistu" and closes the window. In
// the window opened to make reports the query is typed into the SQL box and run by Alt+S
// (which, as an access key does, takes the focus to "Suorita") or by Space on "Suorita";
// in a report opened from the menu, whose "Suorita" is the default button, by Alt+S in
// "Raportin nimi" or by Enter in the list of reports, which is switched off too while the
// query runs. The Enter that follows runs the query again and the window stays open with
// its result.
TEST_F(SQLtilastoQt, EnterAfterARunFromTheKeysLeavesTheWindowOpen) {
    const struct {
        const char* nimi;
        bool valikosta; // the report opened from the menu (the query stored by the rounds before)
        int sarkaimet;  // Tabs from the box where the caret is (back when below 0) before the key
        Qt::Key nappain;
        Qt::KeyboardModifiers muunnin;
        const char* kohdistus; // where the focus is after the run
    } tapaukset[] = {
        {"Alt+S in the SQL box", false, 0, Qt::Key_S, Qt::AltModifier, "cmdSuorita"},
        {"Space on Suorita", false, 3, Qt::Key_Space, Qt::NoModifier, "cmdSuorita"},
        {"Alt+S in Raportin nimi of a report from the menu", true, 0, Qt::Key_S, Qt::AltModifier,
         "cmdSuorita"},
        {"Enter in the list of a report from the menu", true, -1, Qt::Key_Return, Qt::NoModifier,
         "cboKysely"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QString ajonJalkeen, qtAjonJalkeen;
        int rivit = -1;
        bool auki = false;
        QTimer::singleShot(0, [&] {
            auto* w = forms::loadedInstance<frmSQLtilasto>();
            ASSERT_NE(w, nullptr);
            QApplication::processEvents();
            const auto kohde = [] {
                return QApplication::focusWidget() ? QApplication::focusWidget()
                                                   : QApplication::activeWindow();
            };
            if (!t.valikosta) {
                // From "Raportin nimi" past the questions and answers to the SQL box, where the
                // query of the round before, kept in the slot, is typed over.
                for (int i = 0; i < 7; ++i)
                    QTest::keyClick(kohde(), Qt::Key_Tab);
                QTest::keyClick(kohde(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(kohde(), "SELECT Nimi FROM Asiakkaat");
            }
            for (int i = 0; i < std::abs(t.sarkaimet); ++i)
                QTest::keyClick(kohde(), Qt::Key_Tab, t.sarkaimet < 0 ? Qt::ShiftModifier : Qt::NoModifier);
            QTest::keyClick(kohde(), t.nappain, t.muunnin);
            QApplication::processEvents();
            forms::Control* c = forms::ActiveControl();
            ajonJalkeen = c ? c->indexedName() : QStringLiteral("(ei mitään)");
            QWidget* f = QApplication::focusWidget();
            qtAjonJalkeen = f && c && f == forms::qt::widgetOf(*c)
                                ? c->indexedName()
                                : (f ? f->objectName() : QStringLiteral("(ei mitään)"));
            QTest::keyClick(kohde(), Qt::Key_Return);
            QApplication::processEvents();
            auto* jai = forms::loadedInstance<frmSQLtilasto>();
            auki = jai && forms::qt::widgetOf(*jai) && forms::qt::widgetOf(*jai)->isVisible();
            if (jai) {
                rivit = jai->dat.Recordset().isNothing() ? -1 : jai->dat.Recordset().RecordCount();
                jai->Unload();
            }
        });
        if (t.valikosta)
            frmSQLtilasto::AjaValikosta(1);
        else
            frmSQLtilasto::LuoKyselyita();
        EXPECT_EQ(ajonJalkeen.toStdString(), t.kohdistus);
        EXPECT_EQ(qtAjonJalkeen.toStdString(), t.kohdistus);
        EXPECT_TRUE(auki);
        EXPECT_EQ(rivit, 2);
    }
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
} // namespace raportit
