// A fresh company for the order-window tests: data root found through ainehake.oma, a
// company folder with its database and default basic settings, a temporary folder and a
// home folder of its own, the main user's role, the registers' and order windows' hooks
// installed, and the error logger's reports caught as texts. myynti() and osto() open the
// real sales and purchase windows through their stage launchers.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace tilausikkunatesti {

class Yritys : public formstest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_oldCwd = QDir::currentPath();
        m_oldTmp = qgetenv("TMPDIR");
        m_oldHome = qgetenv("HOME");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        qputenv("HOME", QFile::encodeName(scratch.path() + "/koti"));
        Globaalit::resetSharedState();
        EuroBasYht2::resetCaches();
        QDir(scratch.path()).mkpath("prog");
        QDir(scratch.path()).mkpath("koti");
        QDir(scratch.path()).mkpath("data/firma");
        QFile f(scratch.path() + "/prog/ainehake.oma");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QFile::encodeName(scratch.path() + "/data") + "\r\n");
        f.close();
        Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
        Globaalit::gFirmanPolku = scratch.path() + "/data/firma/";
        Globaalit::gYrityksenNimi = "Testi Oy";
        Globaalit::gdbkvx = Globaalit::gFirmanPolku + "firma.kvx";
        KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
        LsPerustiedot::LuoOletusPerustiedot();
        Aloitus::gYritysAvattu = true;
        Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            raportit << report;
            return true;
        };
        Tilauslaskenta::asenna();
        Myyntitilaus::asenna();
    }
    void TearDown() override {
        Varastonmuutosloki::vml_Sulje();
        forms::resetAll();
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        EuroBasYht2::resetCaches();
        LsGlobaalit::gTallennettuAuki = false;
        LsGlobaalit::gAvattuTunniste.clear();
        QDir::setCurrent(m_oldCwd);
        qputenv("TMPDIR", m_oldTmp);
        qputenv("HOME", m_oldHome);
        HeadlessTest::TearDown();
    }

    frmMyyntitilaus& myynti() {
        Myyntitilaus::KaynnistaMyyntitilaus(Globaalit::gdbkvx);
        frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    frmOstotilaus& osto() {
        Myyntitilaus::KaynnistaOstotilaus(Globaalit::gdbkvx);
        frmOstotilaus* w = forms::loadedInstance<frmOstotilaus>();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    testsupport::ScratchDir scratch;
    QStringList raportit;

    // One record into a table of the company database (or of the database `kanta`), as a
    // register window would store it.
    static void lisaa(const QString& taulu, const QVariantMap& kentat, const QString& kanta = QString()) {
        db::Database db = db::OpenDatabase(kanta.isEmpty() ? Globaalit::gdbkvx : kanta);
        db::Recordset rs = db.OpenRecordset(taulu, db::dbOpenDynaset);
        rs.AddNew();
        for (auto it = kentat.begin(); it != kentat.end(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
    }

    // A product card "Tuote <nro>" in kpl at VAT code 24, with its stock, average cost and
    // prices, as the product register would store it.
    static void tuote(const QString& nro, double varastossa, double keskihinta, double hinta,
                      double ostohinta = 0) {
        lisaa("Tuotteet", {{"Tuotenumero", nro},
                           {"Nimike", "Tuote " + nro},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", hinta},
                           {"Ostohinta", ostohinta},
                           {"ALVkoodi", 24.0},
                           {"Varastossa kpl", varastossa},
                           {"Keskihinta varastossa", keskihinta}});
    }

    // The rows a query of the company database returns, each as its fields' texts joined by "|".
    static QStringList kyselynRivit(const QString& sql) {
        QStringList l;
        db::Database db = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = db.OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList kentat;
            for (int i = 0; i < rs.FieldCount(); ++i)
                kentat << rs.Fields(i).text();
            l << kentat.join("|");
        }
        return l;
    }

    // F7, a product number and Enter, then the quantity and Enter: one row as the user types it.
    void rivi(forms::TDBGrid& g, const QString& tuote, const QString& maara) {
        g.SetFocus();
        h->press(forms::vbKeyF7);
        h->type(g, tuote);
        h->press(forms::vbKeyReturn);
        if (!maara.isEmpty()) {
            g.setCol(3);
            h->type(g, maara);
            h->press(forms::vbKeyReturn);
        }
    }
    // A cell of the column named `sarake` typed on row `rivi` (from 0) of the row grid.
    template <class W> void rivinSolu(W& w, int rivi, const QString& sarake, const QString& teksti) {
        db::Recordset rs = w.datTuoterivit.Recordset();
        rs.MoveFirst();
        rs.Move(rivi);
        forms::TDBGrid& g = w.grdTuoterivit;
        if (!g.hasFocus()) g.SetFocus();
        g.setCol(Syotto::tyoriviSarakenimet(w.liitos.osto).indexOf(sarake));
        h->type(g, teksti);
        h->press(forms::vbKeyReturn);
    }
    // Rows typed ("product", "quantity"), an order discount in percent when given, saved with
    // the button and the window cleared; returns the stored number.
    template <class W>
    QString kirjoitaJaTallenna(W& w, const QList<std::pair<QString, QString>>& rivit, const QString& ale = {}) {
        for (const auto& [tuote, maara] : rivit)
            rivi(w.grdTuoterivit, tuote, maara);
        if (!ale.isEmpty()) {
            w.grdSummat.SetFocus();
            w.grdSummat.setRow(1);
            w.grdSummat.setCol(1);
            h->type(w.grdSummat, ale);
            h->press(forms::vbKeyReturn);
        }
        const QString numero = (w.liitos.osto ? gOsOts1 : gMyOts1)(0, 1).toString();
        h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
        h->click(w.cmdTallenna);
        return numero;
    }
    // The stored document of that number opened for correction from the File menu.
    void avaa(frmMyyntitilaus& w, const QString& numero) {
        h->onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
            v.datMyyntitilaukset.Recordset().FindFirst("Tilausnumero = '" + numero + "'");
            h->click(v.cmdAvaaMyyntitilaus);
        });
        h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
        h->pick(w.mnuTiedostoAvaaMyyntitilaus);
        ASSERT_EQ(gMyOts1(0, 1).toString(), numero);
    }
    void avaa(frmOstotilaus& w, const QString& numero) {
        h->onModal<frmVanhatOstotilaukset>([&](frmVanhatOstotilaukset& v) {
            v.datOstotilaukset.Recordset().FindFirst("Tilausnumero = '" + numero + "'");
            h->click(v.cmdAvaaOstotilaus);
        });
        h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
        h->pick(w.mnuAvaaOstotilaus);
        ASSERT_EQ(gOsOts1(0, 1).toString(), numero);
    }
    // A cell of a header grid typed and committed.
    void otsikkosolu(forms::UnboundGrid& g, int r, const QString& arvo) {
        g.SetFocus();
        g.setRow(r);
        g.setCol(1);
        h->type(g, arvo);
        h->press(forms::vbKeyReturn);
    }

  private:
    QString m_oldCwd;
    QByteArray m_oldTmp;
    QByteArray m_oldHome;
};

} // namespace tilausikkunatesti
