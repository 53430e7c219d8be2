// The ledger's period invoice list on the desktop, for a look under a display: builds a small
// invoice database in the given folder, opens the main window and runs the ledger's
// "invoices of a chosen period on screen" (the purchase window's member without the order
// window, which needs a whole company), whose period dialog the person (or xdotool) answers. Usage: korvio-reskontra <scratch folder>
#include "app/Sovellus.h"
#include "family/reports/invoicing/Laskutietokanta.h"
#include "foundation/Globaalit.h"
#include "family/payments/Reskontraluettelot.h"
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
            rs.Update();
        }
        rs.Close();
        d.Close();
    }
    forms::instance<frmMDI>().Show();
    QTimer::singleShot(300, [] { Reskontraluettelot::ValitultaJaksoltaRuudulle(); });
    const int tila = app.exec();
    forms::shutdown();
    return tila;
}
