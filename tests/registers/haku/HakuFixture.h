// The register tests' company (see YritysFixture.h) with a small customer register of its
// own open in gKortistoRs. Small stand-ins for the row view and the card
// view carry the controls that the search and editing routines look up by name.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "registers/KoGlobaalit.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <ostream>

namespace hakutesti {

using testsupport::Raportti;

// The row view as far as the register routines see it: its data control and grid.
class frmRivitila : public forms::Form {
  public:
    frmRivitila() : Form(QStringLiteral("frmRivitila")) { setMDIChild(true); }
    forms::DataControl datKortisto{this, "datKortisto", {0, 0, 3000, 345}};
    forms::TDBGrid grdRivitila{this, "grdRivitila", {0, 400, 9000, 4000}};
};

// The card view's data control and its two buttons.
class frmSelaustila : public forms::Form {
  public:
    frmSelaustila() : Form(QStringLiteral("frmSelaustila")) { setMDIChild(true); }
    forms::DataControl datKortisto{this, "datKortisto", {0, 0, 3000, 345}};
    forms::CommandButton cmdPaivita{this, "cmdPaivita", {0, 400, 1000, 375}};
    forms::CommandButton cmdPoista{this, "cmdPoista", {1100, 400, 1000, 375}};
};

class HakuTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        luoRekisteri();
    }

    void TearDown() override {
        forms::resetAll();
        KoGlobaalit::gKortistoRs = db::Recordset();
        kanta.Close();
        YritysTesti::TearDown();
    }

    // Asiakkaat with a text, a memo, a double, a long, a date and a yes/no field, in
    // this stored order:
    //   Nimi       Paikka           Numero Alennus Kpl  Pvm         Kylla  Muistio
    //   Oy         00100 Helsinki   1001   5       2    2024-01-15  True   "rivi1\r\nrivi2"
    //   Pelkola    20100 Turku      1002   Null    Null Null        False  Null
    //   Kari Oy    00100 Helsinki   1003   12,5    7    2024-03-01  False  ""
    //   O'Brien    33100 Tampere    998    0       1    2024-01-15  True   "x"
    //   Aalto Ab   20100 Turku      1005b  7,25    3    2023-12-31  False  "y"
    void luoRekisteri() {
        const QString polku = company + "Yritys.kvx";
        kanta = db::CreateDatabase(polku);
        kanta.Execute(
            "CREATE TABLE Asiakkaat (Nimi TEXT(255), Paikka TEXT(255), Numero TEXT(255), "
            "Alennus DOUBLE, Kpl LONG, Pvm DATETIME, Kylla BIT, Muistio MEMO, [Ostanut mk] DOUBLE)");
        const char* rivit[] = {
            "('Oy', '00100 Helsinki', '1001', 5, 2, #2024-01-15#, True, 'rivi1' & Chr(13) & Chr(10) & "
            "'rivi2', 10)",
            "('Pelkola', '20100 Turku', '1002', Null, Null, Null, False, Null, Null)",
            "('Kari Oy', '00100 Helsinki', '1003', 12.5, 7, #2024-03-01#, False, '', 20)",
            "('O''Brien', '33100 Tampere', '998', 0, 1, #2024-01-15#, True, 'x', 30)",
            "('Aalto Ab', '20100 Turku', '1005b', 7.25, 3, #2023-12-31#, False, 'y', 40)",
        };
        for (const char* r : rivit)
            kanta.Execute(QStringLiteral("INSERT INTO Asiakkaat VALUES ") + QString::fromUtf8(r));
        KoGlobaalit::gdbKortisto = polku;
        KoGlobaalit::gKortistoTaulu = "Asiakkaat";
        KoGlobaalit::gKortistoTyyppi = "asiakas";
        KoGlobaalit::gKortistoSana = "asiakas";
        KoGlobaalit::gKortistoLajinTaulu = "Asiakkaat";
        KoGlobaalit::gKortistoTarkenne = "kvx";
        avaaRekisteri();
    }

    void avaaRekisteri() { KoGlobaalit::gKortistoRs = kanta.OpenRecordset("Asiakkaat", db::dbOpenDynaset); }

    // The row view and card view bound to the register recordset, as the register opens them.
    frmRivitila& naytaNakymat() {
        auto& kortti = forms::instance<frmSelaustila>();
        kortti.datKortisto.setRecordset(KoGlobaalit::gKortistoRs);
        auto& rivit = forms::instance<frmRivitila>();
        rivit.datKortisto.setRecordset(KoGlobaalit::gKortistoRs);
        rivit.grdRivitila.setDataSource(&rivit.datKortisto);
        return rivit;
    }

    // One column of a table in stored order, Null as "(null)".
    QStringList sarake(const QString& lause, db::Database* d = nullptr) {
        db::Recordset rs = (d ? *d : kanta).OpenRecordset(lause, db::dbOpenSnapshot);
        QStringList out;
        while (!rs.Eof()) {
            out << (rs.Fields(0).isNull() ? QStringLiteral("(null)") : rs.Fields(0).text());
            rs.MoveNext();
        }
        return out;
    }

    // A clone on its first record, ready to walk.
    static db::Recordset alusta(db::Recordset rs) {
        if (rs.RecordCount() > 0) rs.MoveFirst();
        return rs;
    }

    QString nykyinenNimi() const { return KoGlobaalit::gKortistoRs.Fields("Nimi").text(); }

    db::Database kanta;
};

} // namespace hakutesti
