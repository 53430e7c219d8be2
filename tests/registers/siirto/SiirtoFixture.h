// A fresh data root and company database per test, the headless window backend, a
// recording printer, and the error logger's reports caught as (error, code, module,
// routine). The register opened is one table of the company database in gKortistoRs.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "registers/KoGlobaalit.h"
#include "shell/KoAstuote.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace siirtotesti {

struct Raportti {
    int virhe = 0;
    int koodi = 0;
    QString moduuli;
    QString rutiini;
};

// The row view's data control, as the register routines look it up by name.
class frmRivitila : public forms::Form {
  public:
    frmRivitila() : Form(QStringLiteral("frmRivitila")) {}
    forms::DataControl datKortisto{this, "datKortisto", {0, 0, 3000, 345}};
};

class SiirtoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("Laser", 600, true);
        print::setDeviceProvider(devices);
        m_oldCwd = QDir::currentPath();
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        Globaalit::resetSharedState();
        QDir(scratch.path()).mkpath("prog");
        QDir(scratch.path()).mkpath("data/Yritys");
        dataRoot = scratch.path() + "/data";
        company = dataRoot + "/Yritys/";
        QFile f(scratch.path() + "/prog/ainehake.oma");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QFile::encodeName(dataRoot) + "\r\n");
        f.close();
        QDir::setCurrent(company);
        Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
        Globaalit::gDataKansio = dataRoot + "/";
        Globaalit::gFirmanPolku = company;
        Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
        Globaalit::gdbkvx = company + "Yritys.kvx";
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(parse(report));
            return true;
        };
        KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
        ASSERT_TRUE(QFile::exists(Globaalit::gdbkvx));
        kanta = db::OpenDatabase(Globaalit::gdbkvx);
    }

    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty())
            << "answers never asked for: " << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        KoGlobaalit::gKortistoRs = db::Recordset();
        kanta.Close();
        print::setDeviceProvider(nullptr);
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        QDir::setCurrent(m_oldCwd);
        qputenv("TMPDIR", m_oldTmp);
    }

    // Opens a table of the company database as the register of the stage.
    void avaa(const QString& taulu, const QString& vaihe) {
        Globaalit::gTyovaihe = vaihe;
        KoGlobaalit::gdbKortisto = Globaalit::gdbkvx;
        KoGlobaalit::gKortistoTaulu = taulu;
        if (vaihe == "tk") {
            KoGlobaalit::gKortistoTyyppi = "tuote";
            KoGlobaalit::gKortistoSana = "tuote";
            KoGlobaalit::gKortistoLajinTaulu = "Tuotteet";
        } else if (vaihe == "ak") {
            KoGlobaalit::gKortistoTyyppi = "asiakas";
            KoGlobaalit::gKortistoSana = "asiakas";
            KoGlobaalit::gKortistoLajinTaulu = "Asiakkaat";
        } else {
            KoGlobaalit::gKortistoTyyppi = "pika";
            KoGlobaalit::gKortistoSana.clear();
            KoGlobaalit::gKortistoLajinTaulu = "Myyntitilausotsikot";
        }
        KoGlobaalit::gKortistoTarkenne = "kvx";
        KoGlobaalit::gKortistoRs = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
    }

    void lisaaAsiakas(const QString& nimi, const QString& numero, const QString& paikka = QString(),
                      double alennus = 0) {
        db::Recordset& rs = KoGlobaalit::gKortistoRs;
        rs.AddNew();
        rs["Nimi"] = nimi;
        rs["Numero"] = numero;
        if (!paikka.isEmpty()) rs["Paikka"] = paikka;
        rs["Alennus"] = alennus;
        rs.Update();
    }

    // The values of one field over the table, in stored order.
    QStringList sarake(const QString& taulu, const QString& kentta) {
        QStringList out;
        db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenSnapshot);
        while (!rs.Eof()) {
            out << rs[kentta].text();
            rs.MoveNext();
        }
        rs.Close();
        return out;
    }

    static QByteArray tavut(const QString& polku) {
        QFile f(polku);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

    static void kirjoita(const QString& polku, const QByteArray& sisalto) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sisalto);
    }

    static Raportti parse(const QString& report) {
        Raportti r;
        for (const QString& line : report.split("\r\n")) {
            if (line.startsWith("(virhe "))
                r.virhe = line.mid(7).chopped(1).toInt();
            else if (line.startsWith("Kutsurivi"))
                r.koodi = line.mid(9).trimmed().toInt();
            else if (line.startsWith("Moduulista"))
                r.moduuli = line.mid(10).trimmed();
            else if (line.startsWith("Rutiinista"))
                r.rutiini = line.mid(10).trimmed();
        }
        return r;
    }

    // Twips from the printable area's corner in centimetres.
    static double cm(double twips) { return twips / 567.0; }

    testsupport::ScratchDir scratch;
    QString dataRoot;
    QString company;
    db::Database kanta;
    QVector<Raportti> reports;
    forms::HeadlessBackend* h = nullptr;
    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;

  private:
    QString m_oldCwd;
    QByteArray m_oldTmp;
};

} // namespace siirtotesti
