// Two invoice statistics on the desktop, for a look under a display: builds a small company
// with the invoicing program's tables in the given folder, opens the main window and runs the
// customer summary ("yhteenveto") or the margin by product ("kate"), whose question window
// the person (or xdotool) answers. Paper goes to the PDF printer, into <folder>/pdf.
// Usage: korvio-tilastot <scratch folder> yhteenveto|kate
#include "app/Sovellus.h"
#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/Tilastot.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/print/Backend.h"
#include "shell/KoAstuote.h"
#include "shell/frmMDI.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

// Fills an open company database with made-up invoicing data that comes out the same on every run:
// 6 products, 7 customers, and 28 invoices with 55 rows between them, 10 of the invoices still
// open. It expects empty tables, as it inserts without looking for earlier rows.
void aineisto(db::Database& k) {
    // Tables the database already has are kept as they are; creating one twice would fail.
    for (const Syotto::Laskutaulu& t : Syotto::laskutietokannanTaulut())
        if (!k.hasTable(t.nimi)) k.Execute(Syotto::luontilause(t));
    struct Tuote {
        const char* nro;
        const char* nimi;
        const char* ryhma;
        double hinta;
        // Goes only into Tuotteet; the invoice rows carry no purchase price. Öljynvaihto has 0
        // here, the case of a product without a cost.
        double osto;
    };
    const Tuote tuotteet[] = {{"1001", "Kirjekuori C5", "10", 0.35, 0.12},      {"1002", "Kuulakärkikynä", "10", 1.90, 0.80},
                              {"2001", "Työtaso 120 cm", "20", 389.00, 251.00}, {"2002", "Hyllykkö Åbo", "20", 129.00, 88.50},
                              {"3001", "Asennustyö", "30", 52.00, 31.00},       {"3002", "Öljynvaihto", "30", 75.00, 0}};
    for (const Tuote& t : tuotteet)
        k.executeWith(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Tuoteryhmä, Yksikkö, Myyntihinta, "
                                     "Ostohinta, ALVkoodi) VALUES (?, ?, ?, 'kpl', ?, ?, 24)"),
                      {t.nro, QString::fromUtf8(t.nimi), t.ryhma, t.hinta, t.osto});
    // Number order and name order differ: 101 begins with Ä, which the Finnish alphabet puts near
    // its end.
    const char* asiakkaat[][2] = {{"101", "Äijälä Oy"},         {"102", "Bensatalo Keskinen Ky"},
                                  {"103", "Café Åström"},       {"104", "Dataväline Oy"},
                                  {"105", "Erkki Esimerkki"},   {"106", "Ö-Kauppa Tmi"},
                                  {"107", "Rakennusliike Mäkinen & Pojat Oy"}};
    for (auto& a : asiakkaat)
        k.executeWith(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi) VALUES (?, ?)"),
                      {a[0], QString::fromUtf8(a[1])});
    k.BeginTrans();
    // One invoice a day from 1.1. to 28.1.2024, numbered 24001 to 24028. The customers take turns,
    // so each gets four.
    for (int i = 0; i < 28; ++i) {
        const QString tunniste = QStringLiteral("L%1").arg(i + 1);
        const QString nro = QString::number(24001 + i);
        const QString pvm = QStringLiteral("%1.1.2024").arg(1 + i);
        const QString asno = QString::fromUtf8(asiakkaat[i % 7][0]);
        double brutto = 0;
        for (int r = 0; r < 1 + i % 3; ++r) {
            // Steps of two keep the products of one invoice different: i = 2 gives indexes 2, 4
            // and 0, that is 2001, 3001 and 1001.
            const Tuote& t = tuotteet[(i + r * 2) % 6];
            // Stays within 1 to 12.
            const double maara = 1 + (i * 7 + r) % 12;
            const double netto = maara * t.hinta;
            // Net times 124 is the gross in cents at 24 % VAT, rounded to a whole cent before the
            // division. The first row is 1 x 0.35: 43.4 becomes 43, so gross 0.43 and VAT 0.08.
            const double b = qRound64(netto * 124) / 100.0;
            brutto += b;
            k.executeWith(QStringLiteral("INSERT INTO Tuoterivit (Laskuntunniste, Laskunnumero, Päivämäärä, "
                                         "Asiakasnumero, Tuotenumero, Tuoteryhmä, Nimike, Määrä, [a-hinta], "
                                         "[netto mk], [alv %], [alv mk], [brutto mk]) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 24, ?, ?)"),
                          {tunniste, nro, pvm, asno, t.nro, t.ryhma, QString::fromUtf8(t.nimi), maara, t.hinta, netto,
                           b - netto, b});
        }
        // Written after the rows because Loppusumma is the sum of their rounded gross amounts.
        k.executeWith(QStringLiteral("INSERT INTO Laskuotsikot (Laskuntunniste, Laskunnumero, Päivämäärä, "
                                     "Asiakasnumero, Viitteemme, [Ale mk], Loppusumma) VALUES (?, ?, ?, ?, 'Matti', 0, ?)"),
                      {tunniste, nro, pvm, asno, brutto});
        // Every third invoice is still open, due in two weeks.
        if (i % 3 == 0)
            k.executeWith(QStringLiteral("INSERT INTO Reskontra (Laskuntunniste, Tila, Asiakasnumero, Laskunnumero, "
                                         "[Laskun pvm], Eräpäivä, [Avoinna mk]) VALUES (?, '1', ?, ?, ?, ?, ?)"),
                          {tunniste, asno, nro, pvm, QDate(2024, 1, 1 + i).addDays(14).toString("d.M.yyyy"), brutto});
    }
    k.CommitTrans();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Closing the last window does not end the event loop; app.exec() returns only on an explicit
    // quit or exit.
    app.setQuitOnLastWindowClosed(false);
    // Read from the application object, after Qt has taken out its own options such as -platform.
    const QStringList a = app.arguments();
    if (a.size() < 3 || (a[2] != QLatin1String("yhteenveto") && a[2] != QLatin1String("kate"))) {
        std::fprintf(stderr, "usage: korvio-tilastot <scratch folder> yhteenveto|kate\n");
        return 2;
    }
    const QString kansio = QDir(a[1]).absolutePath();
    QDir().mkpath(kansio + "/Yritys");
    Sovellus::valmistele();
    print::setPdfFolder(kansio + "/pdf");
    // The folder globals end in a slash, while gdbkvx is the full path of a file.
    Globaalit::gDataKansio = kansio + "/";
    Globaalit::gFirmanPolku = kansio + "/Yritys/";
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    Globaalit::gRahayksikko = QStringLiteral("EURO");
    Globaalit::gdbkvx = kansio + "/Yritys/laskut.kvx";
    // A database left by an earlier run would get the same data a second time. On the first run
    // there is nothing to remove.
    QFile::remove(Globaalit::gdbkvx);
    KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
    {
        // The filling connection is closed before the main window and the statistic start.
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        aineisto(d);
        d.Close();
    }
    forms::instance<frmMDI>().Show();
    const bool kate = a[2] == QLatin1String("kate");
    // Runs from inside the event loop, once the main window has had time to appear. Called
    // directly here, the statistic would put up its question window before app.exec() had started.
    QTimer::singleShot(300, [kate] {
        if (kate)
            Tilasto::KatelaskelmaTuotteittain();
        else
            Tilasto::Asiakasyhteenveto();
    });
    const int tila = app.exec();
    // The statistics database is closed before the forms are shut down, and both happen while the
    // QApplication still exists.
    Tilasto::se_SuljeTilastokanta();
    forms::shutdown();
    return tila;
}
