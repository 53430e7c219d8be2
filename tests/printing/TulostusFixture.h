// One fixture for the print engine: a data root and company folder, the headless window
// backend, two recording printers, a working row table of the wanted size and a side whose
// row and totals printers write plain marks, so a test reads what landed on which page.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"
#include "printing/Lomakesovitus.h"
#include "printing/Tulostuspalvelut.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Layout lines of row slots: `slotit` lines "@TUOTERIVI", then, when `lohko` is above 0, a
// "@000TUOTERIVI" block of that many lines `lohkorivi`.
inline QStringList rivipaikat(int slotit, int lohko, const QString& lohkorivi) {
    QStringList rivit;
    for (int i = 0; i < slotit; ++i)
        rivit << "@TUOTERIVI";
    if (lohko > 0) {
        rivit << "@000TUOTERIVI";
        for (int i = 0; i < lohko; ++i)
            rivit << lohkorivi;
        rivit << "@000TUOTERIVI";
    }
    return rivit;
}

class TulostusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        Globaalit::resetSharedState();
        QDir(scratch.path()).mkpath("prog");
        QDir(scratch.path()).mkpath("data/Yritys");
        dataRoot = scratch.path() + "/data";
        company = dataRoot + "/Yritys/";
        rt::writeLines(scratch.path() + "/prog/ainehake.oma", {dataRoot});
        Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
        Globaalit::gFirmanPolku = company;
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(report);
            return true;
        };
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("HP LaserJet 4050", 600, true);
        toinen = devices->add("Toinen Tulostin", 300);
        print::setDeviceProvider(devices);
        // The runs below do not ask for the printer unless a test says so.
        rt::writeLines(dataRoot + "/kysytulo.oma", {"chkKysyTulostin = 0"});
        puoli = tulostus::myyntipuoli();
        puoli.avaaRivit = [this](tulostus::Tulostustila& t) {
            t.rivikanta = db::OpenDatabase(rivikanta);
            return t.rivikanta.OpenRecordset("Myyntitilausrivit", db::dbOpenSnapshot);
        };
        puoli.summa = [](int) { return QString("0"); }; // no discount, no rounding: T = 2
        puoli.tulostaTuoterivi = [](tulostus::Tulostustila& t) {
            print::printer().Print(t.gTulostusrivit["Nimike"].Value().toString(), print::End::Continue);
        };
        puoli.tulostaSiirtosummat = [](tulostus::Tulostustila&) {
            print::printer().Print("SIIRTO", print::End::Continue);
        };
        puoli.tulostaLoppusummat = [](tulostus::Tulostustila&) {
            print::printer().Print("LOPPUSUMMAT", print::End::Continue);
        };
        teeRivit(0);
    }

    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        print::setDeviceProvider(nullptr);
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        qputenv("TMPDIR", m_oldTmp);
    }

    // Working rows "r1" .. "rN" in a database of their own.
    void teeRivit(int n) {
        rivikanta = scratch.file(QString("rivit%1.tmp").arg(++m_kannat));
        db::Database d = db::CreateDatabase(rivikanta);
        d.Execute("CREATE TABLE Myyntitilausrivit (Tuotenumero TEXT(20), Nimike TEXT(50), [Määrä] DOUBLE)");
        d.BeginTrans();
        for (int i = 1; i <= n; ++i)
            d.Execute(QString("INSERT INTO Myyntitilausrivit VALUES ('%1', 'r%1', 1)").arg(i));
        d.CommitTrans();
        d.Close();
    }

    QString sovitus(const QStringList& rivit, const QString& nimi = "testi.lom") {
        const QString polku = company + nimi;
        rt::writeLines(polku, rivit);
        return polku;
    }

    void tulosta(const QString& polku) { tulostus::TulostaLomake(puoli, polku); }

    // Texts of each page of a job.
    static std::vector<QStringList> sivut(const print::Recording& job) {
        std::vector<QStringList> out;
        for (const auto& page : job.pages) {
            QStringList t;
            for (const auto& it : page.items)
                if (it.kind == print::ItemKind::Text) t << it.text;
            out.push_back(t);
        }
        return out;
    }
    static QStringList kaikki(const print::Recording& job) {
        QStringList t;
        for (const auto& s : sivut(job))
            t << s;
        return t;
    }
    static const print::Item* teksti(const print::Recording& job, const QString& text) {
        for (const print::Item* it : job.texts())
            if (it->text == text) return it;
        return nullptr;
    }

    testsupport::ScratchDir scratch;
    QString dataRoot;
    QString company;
    QString rivikanta;
    QStringList reports;
    forms::HeadlessBackend* h = nullptr;
    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
    std::shared_ptr<print::RecordingBackend> toinen;
    tulostus::TulostusPuoli puoli;

  private:
    QByteArray m_oldTmp;
    int m_kannat = 0;
};
