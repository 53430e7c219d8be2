// The register tests' company (see YritysFixture.h) with a new company database, opened
// by the main user in the sales stage. Helpers write settings files and rows into the company database.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "registers/Kortistoikkuna.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <ostream>

namespace ikkunatesti {

using testsupport::Raportti;

class IkkunaTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        Globaalit::gTyovaihe = QStringLiteral("my");
        Aloitus::gYritysAvattu = true;
        Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
        luoYritystietokanta();
        kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kirjoita(company + "perus.oma", {"OLETUSALVKOODI = 24%", "OLETUSYKSIKKÖKOODI = kpl"});
    }

    void TearDown() override {
        forms::resetAll();
        kanta.Close();
        Kortistoikkunat::liitokset() = {};
        Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
        YritysTesti::TearDown();
    }

    // A settings file in the Windows code page with CR LF line ends.
    static void kirjoita(const QString& polku, const QStringList& rivit) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& r : rivit) {
            QByteArray tavut;
            for (QChar c : r)
                tavut.append(c.unicode() < 256 ? char(c.unicode()) : '?');
            f.write(tavut + "\r\n");
        }
    }

    // Ticked role options of the password dialog ("nakyma.oma" of the data root).
    static void roolinOptiot(const QStringList& tikatut) {
        QList<foundation::FormStateEntry> rivit;
        for (const QString& n : tikatut)
            rivit.append({n, QStringLiteral("1")});
        Aloitus::se_TallennaNakyma(rivit);
    }

    // Executes statements of the classic dialect on the company database.
    void aja(const QStringList& lauseet) {
        for (const QString& l : lauseet)
            kanta.Execute(l);
    }

    // The texts of one field over the rows of a table, in stored order (Null as "<null>").
    QStringList sarake(const QString& taulu, const QString& kentta) {
        QStringList arvot;
        db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT [") + kentta +
                                                   QStringLiteral("] FROM [") + taulu + QStringLiteral("]"),
                                               db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            arvot << (rs.Fields(0).isNull() ? QStringLiteral("<null>") : rs.Fields(0).text());
        return arvot;
    }

    db::Database kanta;
};

} // namespace ikkunatesti
