// The ledger's period invoice list on the desktop, for a look under a display: builds a small
// invoice database in the given folder, opens the main window and runs the ledger's
// "invoices of a chosen period on screen" (the purchase window's member without the order
// window, which needs a whole company), whose period dialog the person (or xdotool) answers.
// With "maksulista" after the folder it shows the purchase ledger's payment list in the screen
// grid instead, over a small payment table with sums up to millions. With "suorituspaivakirja"
// it runs the payment journal over a few paid items, whose dialog (the period, the accounts
// and the journal's path) the person answers.
// Usage: korvio-reskontra <scratch folder> [maksulista | suorituspaivakirja]
#include "app/Sovellus.h"
#include "family/reports/invoicing/Laskutietokanta.h"
#include "foundation/Globaalit.h"
#include "family/payments/Reskontraluettelot.h"
#include "family/payments/Suorituspaivakirja.h"
#include "family/reports/output/Maksulista.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: korvio-reskontra <scratch folder>\n");
        return 2;
    }
    const QString kansio = QDir(app.arguments()[1]).absolutePath();
    QDir().mkpath(kansio + "/Yritys");
    Sovellus::valmistele();
    Globaalit::gDataKansio = kansio + "/";
    Globaalit::gFirmanPolku = kansio + "/Yritys/";
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    Globaalit::gdbkvx = kansio + "/Yritys/laskut.kvx";
    QFile::remove(Globaalit::gdbkvx);
    Syotto::LuoSaveTietokanta(Globaalit::gdbkvx);
    {
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Reskontra"), db::dbOpenDynaset);
        const char* nimet[] = {"Äijälä Oy", "Bensatalo Keskinen Ky", "Café Åström", "Dataväline Oy"};
        for (int i = 0; i < 12; ++i) {
            rs.AddNew();
            rs["Tila"] = QString::number(1 + i % 4);
            rs["Laskunnumero"] = QString::number(24000 + i) + (i == 5 ? QStringLiteral("K") : QString());
            rs["Laskun pvm"] = QStringLiteral("%1.3.2024").arg(1 + i * 3);
            rs["Laskutettu mk"] = 120.5 + i * 41.25;
            rs["Asiakkaan nimi"] = QString::fromUtf8(nimet[i % 4]);
            if (i < 4) {
                // Paid in March: the payment journal's items.
                rs["Suorituksen tositenumero"] = QString::number(500 + i);
                rs["Viimeisin suorituspäivä"] = QStringLiteral("%1.3.2024").arg(10 + i);
                rs["Pankkitili"] = QStringLiteral("1910");
                rs["Viimeisin suoritus mk"] = 120.5 + i * 41.25;
                rs["Suoritusta mk"] = 120.5 + i * 41.25;
            }
            rs.Update();
        }
        rs.Close();
        d.Close();
    }
    forms::instance<frmMDI>().Show();
    if (app.arguments().size() > 2 && app.arguments()[2] == QLatin1String("maksulista")) {
        const QString maksut = kansio + "/Yritys/maksut.kvx";
        QFile::remove(maksut);
        db::Database d = db::CreateDatabase(maksut);
        d.Execute(QStringLiteral("CREATE TABLE Maksut (Tunniste TEXT(10), Laji TEXT(10), Saaja TEXT(50), "
                                 "Tili TEXT(20), Viite TEXT(20), Summa DOUBLE, Selite TEXT(50), Kulut DOUBLE, "
                                 "Pvm TEXT(10), Huom TEXT(50))"));
        const char* rivit[] = {
            "('1', 'L', 'Rautatukku Keskinen Oy', 'FI2112345600000785', '12344', 1235818.39, 'lasku 4411', "
            "NULL, '2.12.2026', '')",
            "('2', 'L', 'Sahatavara Åström Ab', 'FI5810171000000122', '55552', 4812.5, 'lasku 118', 2.5, "
            "'4.12.2026', 'kiire')",
            "('3', 'L', 'Puutarhatukku Mäkelä', 'FI8947600010112233', '1232', 99.9, 'lasku 7', NULL, "
            "'9.12.2026', '')",
        };
        for (const char* r : rivit)
            d.Execute(QStringLiteral("INSERT INTO Maksut VALUES ") + QString::fromUtf8(r));
        QTimer::singleShot(300, [maksut] {
            // The list's window reads the recordset while it is shown: the base stays open.
            static db::Database k;
            k = db::OpenDatabase(maksut);
            db::Recordset rs = k.OpenRecordset(QStringLiteral("SELECT * FROM Maksut"), db::dbOpenSnapshot);
            EuroBasYht2::se_RsRuudulleMaksulista(rs);
        });
        d.Close();
    } else if (app.arguments().size() > 2 && app.arguments()[2] == QLatin1String("suorituspaivakirja")) {
        QTimer::singleShot(300, [] { KoRsTulosta::Suorituspaivakirja(); });
    } else {
        QTimer::singleShot(300, [] { Reskontraluettelot::ValitultaJaksoltaRuudulle(); });
    }
    const int tila = app.exec();
    forms::shutdown();
    return tila;
}
