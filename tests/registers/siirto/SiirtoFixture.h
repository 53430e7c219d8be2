// The register tests' company (see YritysFixture.h) with a new company database and a
// recording printer. The register opened is one table of the company database in gKortistoRs.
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
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <ostream>

namespace siirtotesti {

using testsupport::Raportti;

// The row view's data control, as the register routines look it up by name.
class frmRivitila : public forms::Form {
  public:
    frmRivitila() : Form(QStringLiteral("frmRivitila")) {}
    forms::DataControl datKortisto{this, "datKortisto", {0, 0, 3000, 345}};
};

class SiirtoTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("Laser", 600, true);
        print::setDeviceProvider(devices);
        luoYritystietokanta();
        ASSERT_TRUE(QFile::exists(Globaalit::gdbkvx));
        kanta = db::OpenDatabase(Globaalit::gdbkvx);
    }

    void TearDown() override {
        forms::resetAll();
        KoGlobaalit::gKortistoRs = db::Recordset();
        kanta.Close();
        print::setDeviceProvider(nullptr);
        YritysTesti::TearDown();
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

    // Twips from the printable area's corner in centimetres (1440 twips to the inch).
    static double cm(double twips) { return twips * 2.54 / 1440.0; }

    db::Database kanta;
    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
};

} // namespace siirtotesti
