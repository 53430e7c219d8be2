// One workstation of the multi-process tests, run as its own process: opens the sales
// window of a shared company on the headless backend and saves dispatched sales orders
// in a loop, answering the boxes as a user would; or, given an import file, imports the
// sales orders of that file from the File menu. One line per event on stdout:
//   ALKU <order>        the save of order <order> starts (the import: ALKU 0)
//   OK <order>          stored without a problem window
//   PULMA <order> <report>   a problem window; the save is tried again
//   LAATIKKO <text>     a box nobody expected (answered with its first button)
//   TOISTO              the number question answered No: the save is tried again
//   UUDELLEEN           a file held by another workstation: Retry chosen
//   TUONTI              the import has ended
//   VALMIS              the window is open (KORVIO_TYOASEMA_ODOTA)
//   NUMERO <number>     a batch save has its number and waits (KORVIO_TYOASEMA_PYSAHDY)
//   KOMENTO <command>   a command of the command mode has been carried out
// Usage: korvio-tyoasema <program folder> <company folder> <worker> <first order> <last order> <seed>
//                        [<import file>]
// The caller gives each workstation a HOME of its own; TMPDIR may be shared, as it is
// between two programs of one user. Two settings in the environment let a test order the
// steps of two workstations: KORVIO_TYOASEMA_ODOTA=1 waits for a line on stdin before each
// order is saved, KORVIO_TYOASEMA_PYSAHDY=1 stops every batch save once its number is
// chosen and written to the number file, until a line comes on stdin.
// KORVIO_TYOASEMA_ODOTUSAIKA=<ms> sets how long the database waits for another's lock.
// KORVIO_TYOASEMA_KOMENNOT=1 plays one user on commands read from stdin, one a line, each
// answered by KOMENTO when done: "avaa <number>" opens that stored sales order for
// correction from the File menu, "tallenna" saves it from the File menu (the window is not
// cleared), "laheta" clicks "Kirjaa lähetetyksi varastosta" (the empty delivered quantities
// taken as ordered), "loppu" ends.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/runtime/Format.h"
#include "registers/Tilausikkunat.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

#include "tests/orders/moniajo/ajuri/Tyoasemaohjelma.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>

namespace {

using tyoasemaohjelma::rivi;

// Answers the boxes of a save the way a user working fast would.
class Kayttaja : public forms::HeadlessBackend {
  public:
    int msgBox(const forms::MsgBoxRequest& r) override {
        const QString& t = r.prompt;
        if (t.contains(QStringLiteral("Tallennanko asiakkaan kortistoon?"))) return forms::vbNo;
        if (t.contains(QStringLiteral("Tyhjennetäänkö syöttöikkuna?")))
            return komennot ? forms::vbNo : forms::vbYes;
        if (komennot && t.contains(QStringLiteral("Merkitsenkö, että ko. tavaroita on lähetetty")))
            return forms::vbYes;
        if (komennot && t.contains(QStringLiteral("Palautetaanko vanha päivämäärä?"))) return forms::vbYes;
        // Another workstation took the number a moment ago: not under this number; the
        // save is tried again and the free-number search moves on.
        if (t.contains(QStringLiteral("Tämännumeroinen myyntitilaus on jo olemassa"))) {
            rivi(QStringLiteral("TOISTO"));
            return forms::vbNo;
        }
        // Another workstation holds a file longer than the database waits: try again.
        if (t.contains(QStringLiteral("toisen työaseman käytössä. Yritetäänkö uudelleen?"))) {
            rivi(QStringLiteral("UUDELLEEN"));
            return forms::vbRetry;
        }
        // The title names the routine that failed, which the text alone often does not.
        rivi(QStringLiteral("LAATIKKO ") + QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
             QStringLiteral(" [") + QString(r.title).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
             QLatin1Char(']'));
        return r.buttonSet() == forms::vbYesNo || r.buttonSet() == forms::vbYesNoCancel ? forms::vbNo
                                                                                        : forms::vbOK;
    }
    bool komennot = false;
};

// The command mode: one user at the sales window, step by step as the test says.
int komennoilla(Kayttaja& kayttaja, frmMyyntitilaus& w, QString& pulma) {
    rivi(QStringLiteral("VALMIS"));
    for (std::string r; std::getline(std::cin, r);) {
        const QString komento = QString::fromStdString(r).trimmed();
        pulma.clear();
        if (komento.startsWith(QStringLiteral("avaa "))) {
            const QString numero = komento.mid(5);
            // The order's row picked in the chooser, then "Avaa korjattavaksi".
            kayttaja.onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
                v.datMyyntitilaukset.Recordset().FindFirst(QStringLiteral("Tilausnumero = '") + numero +
                                                           QLatin1Char('\''));
                kayttaja.click(v.cmdAvaaMyyntitilaus);
            });
            kayttaja.pick(w.mnuTiedostoAvaaMyyntitilaus);
        } else if (komento == QStringLiteral("tallenna")) {
            kayttaja.pick(w.mnuTiedostoTallennaMyyntitilaus);
        } else if (komento == QStringLiteral("laheta")) {
            kayttaja.click(w.cmdKirjaaLahetetyksi);
        } else if (komento == QStringLiteral("loppu")) {
            break;
        }
        if (!pulma.isEmpty()) rivi(QStringLiteral("PULMA 0 %1").arg(pulma));
        rivi(QStringLiteral("KOMENTO ") + komento);
    }
    Varastonmuutosloki::vml_Sulje();
    forms::resetAll();
    return 0;
}

// Waits for the test's line on stdin.
void odotaLupaa() {
    std::string r;
    std::getline(std::cin, r);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 7 && a.size() != 8) {
        std::fprintf(stderr, "usage: korvio-tyoasema <program folder> <company folder> <worker> <first> <last> "
                             "<seed> [<import file>]\n");
        return 2;
    }
    const QString tyoasema = a[3];
    const int ensimmainen = a[4].toInt();
    const int viimeinen = a[5].toInt();
    std::mt19937 satunnainen(a[6].toUInt());

    // How long the database waits for another workstation's lock before it gives up.
    if (const int odotus = qEnvironmentVariableIntValue("KORVIO_TYOASEMA_ODOTUSAIKA"); odotus > 0)
        db::setBusyTimeout(odotus);
    forms::setBackend(std::make_unique<Kayttaja>());
    QString pulma;
    frmMyyntitilaus* w = tyoasemaohjelma::avaaMyyntiikkuna(a[1], a[2], pulma);
    if (!w) return 3;
    if (!pulma.isEmpty()) rivi(QStringLiteral("PULMA 0 %1").arg(pulma));
    pulma.clear();
    const bool odota = qEnvironmentVariableIntValue("KORVIO_TYOASEMA_ODOTA") == 1;
    if (odota) rivi(QStringLiteral("VALMIS"));
    if (qEnvironmentVariableIntValue("KORVIO_TYOASEMA_PYSAHDY") == 1) {
        // The save commits the header grids after it has chosen the number and written it
        // to the number file (before that only for the mandatory fields): there it stops,
        // once per number.
        auto kirjaa = Tallennus::koukut().varmistaGriditiedotMyTi;
        Tallennus::koukut().varmistaGriditiedotMyTi = [kirjaa](frmMyyntitilaus& ikkuna) {
            static QString pysahdytty;
            const QString numero = Tilausikkunat::gMyOts1(0, 1).toString();
            if (Aloitus::gSilmukassa && numero != pysahdytty &&
                EuroBasYht2::fe_LueEnsimmainenRivi(Globaalit::gFirmanPolku + QStringLiteral("mytino.oma")) ==
                    numero) {
                pysahdytty = numero;
                rivi(QStringLiteral("NUMERO ") + numero);
                odotaLupaa();
            }
            if (kirjaa) kirjaa(ikkuna);
        };
    }
    forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettyaMyyntitilaustaKorjattaessa.setValue(true);
    auto* kayttaja = static_cast<Kayttaja*>(&forms::backend());
    if (qEnvironmentVariableIntValue("KORVIO_TYOASEMA_KOMENNOT") == 1) {
        kayttaja->komennot = true;
        return komennoilla(*kayttaja, *w, pulma);
    }

    if (a.size() == 8) {
        // The import, picked from the File menu with the file chosen in its dialog.
        rivi(QStringLiteral("ALKU 0"));
        kayttaja->expectFileDialog(a[7]);
        kayttaja->pick(w->mnuTuoMyyntitilauksetTekstitiedostosta);
        if (!pulma.isEmpty()) rivi(QStringLiteral("PULMA 0 %1").arg(pulma));
        rivi(QStringLiteral("TUONTI"));
        Varastonmuutosloki::vml_Sulje();
        forms::resetAll();
        return 0;
    }

    for (int tilaus = ensimmainen; tilaus <= viimeinen; ++tilaus) {
        // The order as typed: a dispatched sales order of three rows, everything delivered.
        Tilausikkunat::gAsetetaanLahetetty = true; // chosen by code, as the program does
        w->optLahetettyMyyntitilaus.setValue(true);
        Tilausikkunat::gAsetetaanLahetetty = false;
        Tilausikkunat::gMyOts1(1, 1) = rt::Format(QDate::currentDate(), QStringLiteral("Short Date"));
        Tilausikkunat::gMyOts1(6, 1) = QString::number(tilaus); // Viitteemme: which order of the run
        Tilausikkunat::gLaskOs(0, 1) = QStringLiteral("Työasema ") + tyoasema;
        db::Recordset rs = w->datTuoterivit.Recordset();
        for (int r = 0; r < 3; ++r) {
            const int tuote = int(satunnainen() % 5) + 1;
            const double maara = double(satunnainen() % 4 + 1);
            rs.AddNew();
            rs["Tuotenumero"] = QStringLiteral("T%1").arg(tuote);
            rs["Nimike"] = QStringLiteral("Tuote %1").arg(tuote);
            rs["Määrä"] = maara;
            rs["Toimitettu kpl"] = maara;
            rs["netto e"] = maara * 10;
            rs["Tila"] = QStringLiteral("vanha");
            rs.Update();
        }
        // Saved from the menu; a save that did not go through is tried again, as a user would.
        if (odota) odotaLupaa();
        rivi(QStringLiteral("ALKU %1").arg(tilaus));
        for (int kerta = 1;; ++kerta) {
            pulma.clear();
            kayttaja->pick(w->mnuTiedostoTallennaMyyntitilaus);
            // A stored order is cleared from the window ("Tyhjennetäänkö syöttöikkuna?" Yes);
            // rows still there mean the save did not go through.
            db::Recordset jaljella = w->datTuoterivit.Recordset().Clone();
            const bool tyhja = jaljella.Bof() && jaljella.Eof();
            if (!pulma.isEmpty()) rivi(QStringLiteral("PULMA %1 %2").arg(tilaus).arg(pulma));
            if (tyhja) {
                rivi(QStringLiteral("OK %1").arg(tilaus));
                break;
            }
            // A workstation slowed by a loaded machine can lose the race for the next number
            // many times in a row; one that never gets through is stopped here, and the test's
            // wait for the workstations catches one that hangs.
            if (kerta >= 200) return 4;
        }
    }
    Varastonmuutosloki::vml_Sulje();
    forms::resetAll();
    return 0;
}
