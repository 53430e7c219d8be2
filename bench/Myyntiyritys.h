// The company that the order-window benchmarks play in: a data root below `root` with the
// program folder, the company folder `data/firma` and a private temporary folder, opened as
// start-up opens it (the main user's role, the order windows' hooks, the stock-change log)
// and holding customer 1. Each benchmark adds its own products.
#pragma once
#include "Pelaus.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "platform/db/Database.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"

#include <QDir>
#include <QFile>

namespace bench {

inline db::Database teeMyyntiyritys(const QString& root) {
    QDir(root).mkpath(QStringLiteral("prog"));
    QDir(root).mkpath(QStringLiteral("data/firma"));
    QDir(root).mkpath(QStringLiteral("tmp"));
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
    QFile f(root + QStringLiteral("/prog/ainehake.oma"));
    f.open(QIODevice::WriteOnly);
    f.write(QFile::encodeName(root + QStringLiteral("/data")) + "\r\n");
    f.close();
    Globaalit::resetSharedState();
    Globaalit::gOhjelmanKansio = root + QStringLiteral("/prog");
    Globaalit::gFirmanPolku = root + QStringLiteral("/data/firma/");
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    Globaalit::gdbkvx = Globaalit::gFirmanPolku + QStringLiteral("firma.kvx");
    // The private temporary folder of the working rows, as start-up sets it.
    Globaalit::gTempKansio = EuroBasYhteinen::fe_TempHakemisto();
    db::addWorkFolder(Globaalit::gTempKansio);
    KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
    LsPerustiedot::LuoOletusPerustiedot();
    Aloitus::gYritysAvattu = true;
    Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
    EuroBasYht2::pulmaHooks().naytaPulma = [](const QString& report, const QString&) {
        if (g_failure.isEmpty()) g_failure = report;
        return true;
    };
    Tilauslaskenta::asenna();
    Myyntitilaus::asenna();
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
    d.Execute(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('1', 'Oy Yksi Ab')"));
    return d;
}

} // namespace bench
