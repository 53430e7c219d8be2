// The own-form printer played as a user plays it from the SQL report window: a layout typed
// with its @fields, both substitution modes, format expressions and rounding, the three ways
// of placing cards on sheets, the lock with its question, the settings file and the menu
// caption it gives; and the label sheets of the same result.
#include "tests/reports/TilastoFixture.h"

#include "platform/print/Backend.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tarraikkunat.h"
#include "registers/KoRsTulosta.h"
#include "reports/frmOmalomake.h"

#include <QFile>
#include <map>
#include <set>

namespace raportit {
namespace {

class OmalomakeTest : public TilastoTest {
  protected:
    void SetUp() override {
        TilastoTest::SetUp();
        rt::writeLines(dataRoot + "/kysytulo.oma", {"chkKysyTulostin = 0"});
        kanta.Execute("CREATE TABLE Kortit (Nimi TEXT(50), Puhelin TEXT(20), [ostanut mk] DOUBLE, Kpl LONG, "
                      "Pvm DATETIME)");
        const QStringList rivit = {
            "('Alfa Oy', '040 123', 123456.5, 3, #12/24/2005#)",
            "('Beeta Kommandiittiyhtiö', '050 987', 12.5, 7, #1/2/2006#)",
            "('Gamma', '044 555', NULL, 1, NULL)",
        };
        for (const QString& r : rivit)
            kanta.Execute("INSERT INTO Kortit (Nimi, Puhelin, [ostanut mk], Kpl, Pvm) VALUES " + r);
    }
    void TearDown() override {
        KoRsTulosta::tulostusHooks() = {};
        TilastoTest::TearDown();
    }

    // Opens the SQL report window, runs the query in slot `slot` and hands the window over.
    void sqlIkkuna(const QString& sql, std::function<void(frmSQLtilasto&)> f, int slot = 0) {
        h->onModal<frmSQLtilasto>([=, this](frmSQLtilasto& w) {
            if (slot != 0) h->choose(w.cboKysely, slot);
            kirjoita(w.txtKysely, sql);
            h->click(w.optSailyta);
            h->click(w.cmdSuorita);
            f(w);
            if (w.isLoaded()) w.Unload();
        });
        frmSQLtilasto::LuoKyselyita();
    }
    // Own form i of the window, played by the handler.
    void omaLomake(frmSQLtilasto& w, int i, std::function<void(frmOmalomake&)> f) {
        h->onModal<frmOmalomake>([f](frmOmalomake& o) {
            f(o);
            if (o.isLoaded()) o.Unload();
        });
        h->pick(w.mnuOmaLomakeSQL1[i]);
    }
    // Moves the grid's current row down, as the arrow key does.
    void alas(frmSQLtilasto& w, int kertaa) {
        w.grid.SetFocus();
        for (int i = 0; i < kertaa; ++i)
            h->press(forms::vbKeyDown);
    }
    // Types the layout; a line break is the Enter key.
    void lomake(frmOmalomake& o, const QString& teksti) {
        kirjoita(o.txtLomsov, QString(teksti).replace("\r\n", "\r"));
    }

    // The texts of the last job, page by page.
    std::map<int, QStringList> sivut() const {
        std::map<int, QStringList> out;
        for (const print::Item* t : laser->lastJob().texts())
            out[t->page] << t->text;
        return out;
    }
    QStringList tulostetut() const {
        QStringList out;
        for (const print::Item* t : laser->lastJob().texts())
            out << t->text;
        return out;
    }
    // Pages on which the lines of the card that begins with `nimi` stand (25 lines a card).
    std::set<int> kortinSivut(const QString& nimi) const {
        std::set<int> out;
        const auto tekstit = laser->lastJob().texts();
        for (size_t i = 0; i < tekstit.size(); ++i)
            if (tekstit[i]->text == nimi)
                for (size_t j = i; j < i + 25 && j < tekstit.size(); ++j)
                    out.insert(tekstit[j]->page);
        return out;
    }
};

TEST_F(OmalomakeTest, VariablesAreReplacedInBothModesWithFormatsAndRounding) {
    struct Tapaus {
        const char* lomake;
        bool tasavalinen;
        bool kaksiDesimaalia;
        const char* alfa; // the first record's line
        const char* gamma;
    };
    const Tapaus tapaukset[] = {
        // Fixed pitch: the name cut or padded to its room and "*", the phone in the column
        // where its "@" stood; proportional: the phone follows after the four blanks.
        {"@Nimi    @Puhelin", true, false, "Alfa Oy *040 123", "Gamma   *044 555"},
        {"@Nimi    @Puhelin", false, false, "Alfa Oy    040 123", "Gamma    044 555"},
        {"@Nimi @Puhelin  loppu", true, false, "Alfa *040 123  *loppu", "Gamma*044 555  *loppu"},
        // A name runs to the next blank and is found without regard to case.
        {"Nimi: @nimi , puh. @PUHELIN", false, false, "Nimi: Alfa Oy , puh. 040 123",
         "Nimi: Gamma , puh. 044 555"},
        {"Nimi: @nimi, puh.", false, false, "Nimi:  puh.", "Nimi:  puh."},
        // Blanks of a field name and of a format are written "*".
        {"@ostanut*mk{###*##0.00} mk", false, false, "123 456,50 mk", " mk"},
        {"@ostanut*mk", false, false, "123456,5", ""},
        {"@ostanut*mk @Kpl @Nimi", false, true, "123456,50 3 Alfa Oy", " 1 Gamma"},
        {"@Pvm{d.m.yyyy} @Kpl{000}", false, false, "24.12.2005 003", " 001"},
        // An unknown name prints as empty text.
        {"[@Tuntematon] @Nimi", false, false, "[ Alfa Oy", "[ Gamma"},
    };
    sqlIkkuna("SELECT * FROM Kortit ORDER BY Nimi", [&](frmSQLtilasto& w) {
        omaLomake(w, 1, [&](frmOmalomake& o) {
            for (const Tapaus& t : tapaukset) {
                lomake(o, QString::fromUtf8(t.lomake));
                h->click(t.tasavalinen ? static_cast<forms::Control&>(o.optTasavalinen) : o.optSuhteutettu);
                h->click(t.kaksiDesimaalia ? static_cast<forms::Control&>(o.opt2Desim) : o.optAlaPyorista);
                h->click(o.cmdTulosta[0]);
                ASSERT_EQ(laser->lastJob().pageCount(), 3) << t.lomake;
                auto s = sivut();
                EXPECT_EQ(s[1].value(0), QString::fromUtf8(t.alfa)) << t.lomake;
                EXPECT_EQ(s[3].value(0), QString::fromUtf8(t.gamma)) << t.lomake;
                EXPECT_EQ(laser->lastJob().texts().front()->font.name,
                          t.tasavalinen ? "Courier New" : "Times New Roman");
            }
            // The layout text shows in the font of its mode.
            EXPECT_EQ(o.txtLomsov.Font().Name, "Ms Sans Serif");
            h->click(o.optTasavalinen);
            EXPECT_EQ(o.txtLomsov.Font().Name, "Courier New");
        });
    });
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(OmalomakeTest, ALongFieldNameAndTheBeetaLineInFixedPitch) {
    sqlIkkuna("SELECT * FROM Kortit ORDER BY Nimi", [&](frmSQLtilasto& w) {
        alas(w, 1);
        omaLomake(w, 2, [&](frmOmalomake& o) {
            lomake(o, "@Nimi    @Puhelin\r\n  @ostanut*mk");
            h->click(o.optTasavalinen);
            h->click(o.opt2Desim);
            kirjoita(o.txtVasMarg, "2,5");
            h->click(o.cmdTulosta[1]);
        });
    });
    const auto t = laser->lastJob().texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, "Beeta Ko*050 987");
    EXPECT_EQ(t[1]->text, "  12,50");
    EXPECT_NEAR(cm(t[0]->at.x()), 2.5, 0.01);
    EXPECT_NEAR(cm(t[1]->at.x()), 2.5, 0.01);
    EXPECT_GT(t[1]->at.y(), t[0]->at.y() + t[0]->heightTwips); // 1.2 lines down
    EXPECT_LT(t[1]->at.y(), t[0]->at.y() + 1.3 * t[0]->heightTwips);
    EXPECT_EQ(t[0]->font.name, "Courier New");
}

TEST_F(OmalomakeTest, TheCurrentRecordTheBareLayoutAndTheQuestionOverTenCards) {
    for (int i = 0; i < 8; ++i)
        kanta.Execute(QString("INSERT INTO Kortit (Nimi) VALUES ('Lisä %1')").arg(i));
    // 11 records: printing all asks first; No prints nothing.
    sqlIkkuna("SELECT Nimi FROM Kortit", [&](frmSQLtilasto& w) {
        alas(w, 2);
        omaLomake(w, 1, [&](frmOmalomake& o) {
            lomake(o, "Kortti: @Nimi");
            h->expectMsgBox("Tulostetaan yhteensä 11 korttia", forms::vbNo);
            h->click(o.cmdTulosta[0]);
            EXPECT_TRUE(laser->jobs().empty());
            h->expectMsgBox("Tulostetaan yhteensä 11 korttia", forms::vbYes);
            h->click(o.cmdTulosta[0]);
            EXPECT_EQ(sivut().size(), 11u);
            // Whatever record the print of all reached, "yhdelle" prints the one that was
            // current in the report window.
            h->click(o.cmdTulosta[1]);
            EXPECT_EQ(tulostetut(), QStringList({"Kortti: Gamma"}));
            h->click(o.cmdTulosta[2]);
            EXPECT_EQ(tulostetut(), QStringList({"Kortti: @Nimi"}));
        });
    });
    EXPECT_TRUE(h->shownBoxes().join("\n").contains("TULOSTETAAN KAIKKI"));
    // 10 records print without a question.
    sqlIkkuna("SELECT Nimi FROM Kortit WHERE Nimi <> 'Alfa Oy'", [&](frmSQLtilasto& w) {
        omaLomake(w, 1, [&](frmOmalomake& o) { h->click(o.cmdTulosta[0]); });
    });
    EXPECT_EQ(laser->lastJob().pageCount(), 10);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(OmalomakeTest, CardsArePlacedOnSheetsInTheThreeWays) {
    kanta.Execute("INSERT INTO Kortit (Nimi) VALUES ('Delta')");
    kanta.Execute("INSERT INTO Kortit (Nimi) VALUES ('Eeta')");
    QString kortti = "@Nimi";
    for (int n = 2; n <= 25; ++n)
        kortti += "\r\nrivi " + QString::number(n);
    const QStringList nimet = {"Alfa Oy", "Beeta Kommandiittiyhtiö", "Delta", "Eeta", "Gamma"};
    sqlIkkuna("SELECT Nimi FROM Kortit ORDER BY Nimi", [&](frmSQLtilasto& w) {
        omaLomake(w, 1, [&](frmOmalomake& o) {
            lomake(o, kortti);
            // One card a sheet.
            h->click(o.cmdTulosta[0]);
            EXPECT_EQ(sivut().size(), 5u);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(kortinSivut(nimet[i]), std::set<int>({i + 1})) << i;
            // The test prints up to two pages.
            h->click(o.cmdTulosta[3]);
            EXPECT_EQ(sivut().size(), 2u);
            EXPECT_EQ(tulostetut().size(), 50);

            // As many whole cards as fit: a 25-line card fits twice on A4, never split.
            h->click(o.optMontaArkille);
            h->click(o.cmdTulosta[0]);
            EXPECT_EQ(sivut().size(), 3u);
            const int odotetut[] = {1, 1, 2, 2, 3};
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(kortinSivut(nimet[i]), std::set<int>({odotetut[i]})) << i;

            // Sheets full: the third card runs over to the second sheet.
            h->click(o.OptTayteen);
            h->click(o.cmdTulosta[0]);
            EXPECT_EQ(sivut().size(), 3u);
            EXPECT_EQ(kortinSivut(nimet[1]), std::set<int>({1}));
            EXPECT_EQ(kortinSivut(nimet[2]), std::set<int>({1, 2}));
            EXPECT_EQ(tulostetut().size(), 125);
            // The test stops after the first card that ends on the second sheet.
            h->click(o.cmdTulosta[3]);
            EXPECT_EQ(tulostetut().size(), 75);
        });
    });
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(OmalomakeTest, FieldsAreInsertedOneByOneOrAllAtOnce) {
    sqlIkkuna("SELECT Nimi, [ostanut mk] FROM Kortit", [&](frmSQLtilasto& w) {
        omaLomake(w, 1, [&](frmOmalomake& o) {
            EXPECT_EQ(o.lstKentat.items(), QStringList({"Nimi", "ostanut mk"}));
            lomake(o, "Hei ");
            h->choose(o.lstKentat, "ostanut mk");
            h->click(o.cmdLisaaYksi);
            EXPECT_EQ(o.txtLomsov.Text(), "Hei @ostanut*mk ");
            EXPECT_EQ(o.txtLomsov.SelText(), "@ostanut*mk");
            EXPECT_TRUE(o.txtLomsov.hasFocus());
            // After a selected variable the next one goes on a line of its own.
            h->choose(o.lstKentat, "Nimi");
            h->dblClick(o.lstKentat);
            EXPECT_EQ(o.txtLomsov.Text(), "Hei @ostanut*mk\r\n@Nimi  ");
            EXPECT_EQ(o.txtLomsov.SelText(), "@Nimi");

            lomake(o, "AB");
            h->press(forms::vbKeyLeft);
            h->expectMsgBox("Lisätäänkö kaikki kentät", forms::vbNo);
            h->click(o.cmdLisaaKaikki);
            EXPECT_EQ(o.txtLomsov.Text(), "AB");
            h->expectMsgBox("Lisätäänkö kaikki kentät", forms::vbYes);
            h->click(o.cmdLisaaKaikki);
            EXPECT_EQ(o.txtLomsov.Text(), "A\r\n@Nimi\r\n@ostanut*mkB");
            EXPECT_EQ(o.txtLomsov.SelStart(), 1);
        });
    });
    EXPECT_TRUE(h->shownBoxes().join("\n").contains("LISÄTÄÄN KAIKKI KENTÄT"));
}

TEST_F(OmalomakeTest, SettingsComeBackPerFormAndTitleTheMenu) {
    devices->add("Tarrakirjoitin", 300);
    sqlIkkuna(
        "SELECT Nimi FROM Kortit ORDER BY Nimi",
        [&](frmSQLtilasto& w) {
            EXPECT_EQ(w.mnuOmaLomakeSQL1[2].Caption(), "Omalomake 2");
            omaLomake(w, 2, [&](frmOmalomake& o) {
                EXPECT_EQ(o.Caption(), "Omalomaketulostin");
                EXPECT_EQ(o.cboTulostin.items(), QStringList({"Laser", "Tarrakirjoitin"}));
                EXPECT_EQ(o.cboTulostin.Text(), "Laser");
                kirjoita(o.txtOtsikko, "Osoitekortti");
                kirjoita(o.txtVasMarg, "1,5");
                lomake(o, "@Nimi\r\nrivi 2");
                h->click(o.optTasavalinen);
                h->click(o.optMontaArkille);
                h->click(o.opt2Desim);
                h->click(o.optTulostin);
                h->choose(o.cboTulostin, "Tarrakirjoitin");
                h->click(o.cmdTulosta[1]);
                h->click(o.cmdPoistu);
                EXPECT_FALSE(o.isLoaded());
            });
            // The chosen printer printed, and the default one is current again.
            EXPECT_EQ(devices->device("Tarrakirjoitin")->jobs().size(), 1u);
            EXPECT_TRUE(laser->jobs().empty());
            EXPECT_EQ(print::printer().DeviceName(), "Laser");
            EXPECT_EQ(w.mnuOmaLomakeSQL1[2].Caption(), "Osoitekortti");
            // Another form of the slot has its own settings; closing by the title bar keeps
            // nothing.
            omaLomake(w, 3, [&](frmOmalomake& o) {
                EXPECT_EQ(o.txtLomsov.Text(), "");
                EXPECT_TRUE(o.optSuhteutettu.Value());
                kirjoita(o.txtOtsikko, "Ei talleteta");
            });
            EXPECT_EQ(w.mnuOmaLomakeSQL1[3].Caption(), "Omalomake 3");
            omaLomake(w, 2, [&](frmOmalomake& o) {
                EXPECT_EQ(o.txtOtsikko.Text(), "Osoitekortti");
                EXPECT_EQ(o.txtVasMarg.Text(), "1,5");
                EXPECT_EQ(o.txtLomsov.Text(), "@Nimi\r\nrivi 2");
                EXPECT_TRUE(o.optTasavalinen.Value());
                EXPECT_TRUE(o.optMontaArkille.Value());
                EXPECT_TRUE(o.opt2Desim.Value());
                EXPECT_TRUE(o.optTulostin.Value());
                EXPECT_EQ(o.cboTulostin.Text(), "Tarrakirjoitin");
                EXPECT_EQ(o.txtLomsov.Font().Name, "Courier New");
            });
        },
        4);
    const QString tiedosto = company + "omalomake-sql4-2.oma";
    ASSERT_TRUE(QFile::exists(tiedosto));
    EXPECT_FALSE(QFile::exists(company + "omalomake-sql4-3.oma"));
    EXPECT_TRUE(rt::readLines(tiedosto).contains("txtLomsov = @Nimi¿rivi 2"));
    EXPECT_EQ(EuroBasYht2::fe_LueIni(tiedosto, "", "txtOtsikko"), "Osoitekortti");

    // Another slot shows the design captions again; slot 4 its own title.
    h->onModal<frmSQLtilasto>([&](frmSQLtilasto& w) {
        h->choose(w.cboKysely, 3);
        EXPECT_EQ(w.mnuOmaLomakeSQL1[2].Caption(), "Omalomake 2");
        h->choose(w.cboKysely, 4);
        EXPECT_EQ(w.mnuOmaLomakeSQL1[2].Caption(), "Osoitekortti");
        w.Unload();
    });
    frmSQLtilasto::LuoKyselyita();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(OmalomakeTest, TheLockFreezesTheSettingsAndAsksBeforeOpening) {
    const auto lukitut = [](frmOmalomake& o) {
        return std::vector<forms::Control*>{&o.txtLomsov,      &o.txtOtsikko,   &o.txtVasMarg,
                                            &o.lstKentat,      &o.cmdLisaaYksi, &o.cmdLisaaKaikki,
                                            &o.optTasavalinen, &o.OptTayteen,   &o.opt2Desim,
                                            &o.cboTulostin,    &o.fraTulostin};
    };
    sqlIkkuna("SELECT Nimi FROM Kortit ORDER BY Nimi", [&](frmSQLtilasto& w) {
        omaLomake(w, 1, [&](frmOmalomake& o) {
            lomake(o, "@Nimi");
            h->click(o.chkLukitse);
            for (forms::Control* c : lukitut(o))
                EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
            // A locked form still prints and saves.
            EXPECT_TRUE(o.cmdTulosta[1].Enabled());
            h->click(o.cmdTulosta[1]);
            EXPECT_EQ(tulostetut(), QStringList({"Alfa Oy"}));
            h->click(o.cmdPoistu);
        });
        omaLomake(w, 1, [&](frmOmalomake& o) {
            // The lock came back from the file without asking anything.
            EXPECT_EQ(o.chkLukitse.Value(), 1);
            for (forms::Control* c : lukitut(o))
                EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
            h->expectMsgBox("Poistatko lukituksen määrityksistä", forms::vbNo);
            h->click(o.chkLukitse);
            EXPECT_EQ(o.chkLukitse.Value(), 1);
            EXPECT_FALSE(o.txtLomsov.Enabled());
            h->expectMsgBox("Poistatko lukituksen määrityksistä", forms::vbYes);
            h->click(o.chkLukitse);
            EXPECT_EQ(o.chkLukitse.Value(), 0);
            for (forms::Control* c : lukitut(o))
                EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
        });
    });
    EXPECT_TRUE(h->shownBoxes().join("\n").contains("SIIRRYTÄÄNKÖ MÄÄRITYSTILAAN?"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A printer system that cannot list its printers.
class RikkinainenTulostinjarjestelma : public print::DeviceProvider {
  public:
    explicit RikkinainenTulostinjarjestelma(std::shared_ptr<print::DeviceProvider> oikea)
        : m_oikea(std::move(oikea)) {}
    QList<print::PrinterInfo> printers() const override {
        korvio::raise(korvio::err::PrinterError, "Tulostinjärjestelmä ei vastaa");
    }
    QString defaultPrinter() const override { return m_oikea->defaultPrinter(); }
    std::shared_ptr<print::Backend> open(const QString& nimi) override { return m_oikea->open(nimi); }

  private:
    std::shared_ptr<print::DeviceProvider> m_oikea;
};

TEST_F(OmalomakeTest, AFailingOwnFormIsLoggedAndTheReportWindowStaysOpen) {
    sqlIkkuna("SELECT Nimi FROM Kortit ORDER BY Nimi", [&](frmSQLtilasto& w) {
        print::setDeviceProvider(std::make_shared<RikkinainenTulostinjarjestelma>(devices));
        h->pick(w.mnuOmaLomakeSQL1[1]);
        print::setDeviceProvider(devices);
        EXPECT_TRUE(w.isLoaded());
        // Without a result row there is nothing to open and nothing to log.
        kirjoita(w.txtKysely, "SELECT Nimi FROM Kortit WHERE Nimi = 'ei ole'");
        h->click(w.cmdSuorita);
        h->pick(w.mnuOmaLomakeSQL1[1]);
    });
    ASSERT_EQ(reports.size(), 1) << raportit();
    EXPECT_EQ(reports[0].koodi, 8315);
    EXPECT_EQ(reports[0].moduuli, "frmSQLtilasto");
    EXPECT_EQ(reports[0].rutiini, "mnuOmaLomakeSQL1_Click");
    EXPECT_EQ(forms::loadedInstance<frmOmalomake>(), nullptr);
}

TEST_F(OmalomakeTest, LabelSheetsOfTheResultStartAtTheCurrentRecord) {
    // Without the label window the item is greyed with the reason.
    sqlIkkuna("SELECT Nimi FROM Kortit", [&](frmSQLtilasto& w) {
        EXPECT_FALSE(w.mnuArkkitarrat.Enabled());
        EXPECT_FALSE(w.mnuArkkitarrat.ToolTipText().isEmpty());
        EXPECT_TRUE(w.mnuOmalomakkeet.Enabled());
    });
    Tarrat::asenna();
    sqlIkkuna(
        "SELECT Nimi, Puhelin FROM Kortit ORDER BY Nimi",
        [&](frmSQLtilasto& w) {
            EXPECT_TRUE(w.mnuArkkitarrat.Enabled());
            alas(w, 1);
            h->onModal<hintalaput>([&](hintalaput& t) {
                EXPECT_EQ(t.cboRivi[1].items().mid(0, 2), QStringList({"Nimi", "Puhelin"}));
                h->choose(t.cboRivi[1], "Nimi");
                h->choose(t.cboRivi[2], "Puhelin");
                h->click(t.cmdTulosta[1]); // a test sheet of the current record
                h->click(t.cmdPeruuta);
            });
            h->pick(w.mnuArkkitarrat);
            // The report window's own result stays where it was.
            EXPECT_EQ(w.dat.Recordset()["Nimi"].text(), "Beeta Kommandiittiyhtiö");
        },
        7);
    const QStringList t = tulostetut();
    EXPECT_EQ(t.count("Beeta Kommandiittiyhtiö"), 18); // 3 × 6 labels of one sheet
    EXPECT_EQ(t.count("050 987"), 18);
    EXPECT_FALSE(t.contains("Alfa Oy"));
    EXPECT_TRUE(QFile::exists(company + "hlSQL7.oma"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
} // namespace raportit
