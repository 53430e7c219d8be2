// Documents typed into the real sales window and printed through the program's own layout
// files: every row once, carried sums at the page change, the totals block and a VAT line
// that adds up to the final sum; the rows' special lines; the layouts installed into the
// data root and copied into a new company.
#include "foundation/EuroBasYht2.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/windows/Tilaussyotto.h"
#include "platform/print/Backend.h"
#include "platform/print/Fonts.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"
#include "printing/Lomakesovitus.h"
#include "printing/Rivitulostus.h"
#include "printing/Tulostus.h"
#include "registers/Tilausikkunat.h"
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/support/Lapsiprosessi.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

class Asiakirjatuloste : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("HP LaserJet 4050", 600, true);
        print::setDeviceProvider(devices);
        dataRoot = scratch.path() + "/data/";
        rt::writeLines(dataRoot + "kysytulo.oma", {"chkKysyTulostin = 0"});
        Tulostus::asennaLomakesovitukset(dataRoot);
    }
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        print::setDeviceProvider(nullptr);
        Yritys::TearDown();
    }
    void tuotteet() {
        lisaa("Tuotteet", {{"Tuotenumero", "R24"},
                           {"Nimike", "Ruuvi"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 10.0},
                           {"ALVkoodi", 25.5}});
        lisaa("Tuotteet", {{"Tuotenumero", "K14"},
                           {"Nimike", "Kirja"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 12.5},
                           {"ALVkoodi", 13.5}});
    }
    // The window's document printed through the stock order layout on the "PDF file" printer:
    // the PDF's path, empty after a failure. With KORVIO_TULOSTEKANSIO set the PDF is kept
    // there under `nimi`.
    QString pdfTiedosto(const QString& nimi, const QString& sovitus) {
        const QString kansio = scratch.path() + "/pdf";
        QDir(kansio).removeRecursively();
        print::setPdfFolder(kansio);
        print::setDeviceProvider(print::systemPrinters());
        if (!print::SetPrinter(print::kPdfFilePrinter)) return {};
        tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), dataRoot + sovitus, 1);
        print::setPdfFolder(QString());
        const QStringList pdft = QDir(kansio).entryList({"*.pdf"}, QDir::Files);
        if (pdft.size() != 1) {
            ADD_FAILURE() << pdft.size() << " PDF files; " << raportit.join(" / ").toStdString();
            return {};
        }
        const QString pdf = kansio + "/" + pdft.first();
        if (const QString kohde = qEnvironmentVariable("KORVIO_TULOSTEKANSIO"); !kohde.isEmpty()) {
            QFile::remove(kohde + "/" + nimi);
            QFile::copy(pdf, kohde + "/" + nimi);
        }
        return pdf;
    }
    // The same document's text, page by page.
    QStringList pdfSivut(const QString& nimi, const QString& sovitus = "mytilaus.lom") {
        const QString pdf = pdfTiedosto(nimi, sovitus);
        if (pdf.isEmpty()) return {};
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        if (!p.waitForFinished(30000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    }
    // A word of a PDF page as poppler reads it, its box in points from the page's top left.
    struct Sana {
        QString teksti;
        double x0, y0, x1, y1;
        bool paallekkain(const Sana& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
    };
    // The words of the first page of the document printed as pdfTiedosto prints it.
    std::vector<Sana> pdfSanat(const QString& nimi, const QString& sovitus) {
        const QString pdf = pdfTiedosto(nimi, sovitus);
        if (pdf.isEmpty()) return {};
        QProcess p;
        p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        if (!p.waitForFinished(30000)) return {};
        const QRegularExpression re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                    "yMax=\"([0-9.]+)\">([^<]*)</word>");
        std::vector<Sana> sanat;
        for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
            const auto m = it.next();
            sanat.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        return sanat;
    }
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

    // The company's basic settings with the longest values a real company has.
    static void pitkatPerustiedot() {
        const QStringList rivit = {
            "NIMI = Oy Suomalainen Teollisuusyritys Ab 12345",
            "OSOITE = Teollisuuskatu 123 B 45",
            "PAIKKA = 00100 HELSINKI",
            "PUH1 = 09 123 4567",
            "LY-TUNNUS = 1234567-8",
            "ALVREK = FI12345678",
            "PANKKI1 = Nordea 123456-785",
            "IBAN1 = FI21 1234 5600 0007 85",
            "BIC1 = NDEAFIHH",
            "PANKKI2 = OP 500001-23456",
            "IBAN2 = FI79 4405 2020 0360 82",
        };
        for (const QString& r : rivit)
            EuroBasYht2::se_IniKirjoita(Globaalit::gFirmanPolku + "perus.oma", QString(),
                                        r.section(" = ", 0, 0), r.section(" = ", 1));
    }
    // Texts that stand side by side on one line of a page and touch (less than 2 mm
    // apart), or that run off the printable area, described; empty when there are none.
    static QStringList kosketukset(const print::Recording& job) {
        QStringList loydot;
        constexpr double kVali = 113.4; // 2 mm: less reads as one word
        for (const auto& sivu : job.pages) {
            const QSizeF ala = sivu.setup.printableTwips();
            std::vector<const print::Item*> t;
            for (const auto& it : sivu.items)
                if (it.kind == print::ItemKind::Text && !it.text.trimmed().isEmpty()) t.push_back(&it);
            for (const print::Item* a : t) {
                if (a->at.x() < -1 || a->at.x() + a->widthTwips > ala.width() + 1 ||
                    a->at.y() + a->heightTwips > ala.height() + 1)
                    loydot << QString("sivu %1: '%2' paperin ulkopuolella").arg(a->page).arg(a->text);
                for (const print::Item* b : t) {
                    if (a == b || b->at.x() < a->at.x()) continue;
                    const double ylos = std::max(a->at.y(), b->at.y());
                    const double alas = std::min(a->at.y() + a->heightTwips, b->at.y() + b->heightTwips);
                    if (alas - ylos < 0.5 * std::min(a->heightTwips, b->heightTwips)) continue;
                    if (a->at.x() + a->widthTwips + kVali > b->at.x())
                        loydot << QString("sivu %1: '%2' ja '%3'").arg(a->page).arg(a->text, b->text);
                }
            }
        }
        return loydot;
    }

    QString dataRoot;
    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
};

TEST_F(Asiakirjatuloste, TypedOrderPrintsEveryRowOnceWithCarriedSumsTotalsAndVat) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Oy Asiakas Ab");
    const QStringList maarat = {"11", "12", "13", "15", "16"};
    for (int i = 0; i < maarat.size(); ++i)
        rivi(w.grdTuoterivit, i % 2 ? "K14" : "R24", maarat[i]);
    otsikkosolu(w.grdSummat, 1, "10"); // a discount over both rates
    // The stock order layout with seven row slots a page instead of its 28, so that the
    // rows and the totals run over two pages.
    QStringList sovitus = rt::readLines(dataRoot + "mytilaus.lom");
    const int eka = int(sovitus.indexOf("@TUOTERIVI"));
    ASSERT_GE(eka, 0);
    sovitus.erase(sovitus.begin() + eka, sovitus.begin() + eka + 21);
    ASSERT_EQ(sovitus.count("@TUOTERIVI"), 7);
    rt::writeLines(Globaalit::gFirmanPolku + "seitseman.lom", sovitus);

    tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), Globaalit::gFirmanPolku + "seitseman.lom", 1);
    ASSERT_EQ(laser->jobs().size(), 1u) << raportit.join(" / ").toStdString();
    const auto s = sivut(laser->lastJob());
    ASSERT_EQ(s.size(), 2u) << s[0].join("|").toStdString();
    QStringList kaikki;
    for (const auto& sivu : s)
        kaikki << sivu;
    for (const QString& m : maarat)
        EXPECT_EQ(kaikki.count(m), 1) << m.toStdString();
    EXPECT_EQ(kaikki.count("Ruuvi") + kaikki.count("Kirja"), 5);
    // The totals do not fit after the last row: page 1 closes with the carried sums and
    // page 2 opens with them before the totals.
    EXPECT_EQ(s[0].count("Siirtosumma"), 1);
    EXPECT_EQ(s[1].count("Siirtosumma"), 1);
    EXPECT_TRUE(s[1].contains("Sivu 2(2)"));
    EXPECT_FALSE(s[0].contains("Loppusumma"));
    // The totals block with its discount, and a VAT line adding up to the final sum.
    const double loppusumma = EuroBasYht2::fe_yleisval(gMySummat(5, 1).toString());
    EXPECT_TRUE(s[1].contains("Loppusumma"));
    EXPECT_TRUE(s[1].contains("Alennus 10%"));
    QString alv;
    for (const QString& t : s[1])
        if (t.contains(" % ") && t.contains(" = ")) alv = t;
    ASSERT_FALSE(alv.isEmpty());
    EXPECT_TRUE(alv.endsWith(" = " + rt::Format(loppusumma, "###########0.00"))) << alv.toStdString();
    EXPECT_TRUE(alv.contains("ALV 25,5 %") && alv.contains("ALV 13,5 %")) << alv.toStdString();
    double perusteet = 0, verot = 0;
    const QRegularExpression osa("([0-9]+,[0-9]{2}) ALV [0-9,]+ % ([0-9]+,[0-9]{2})");
    for (auto m = osa.globalMatch(alv); m.hasNext();) {
        const auto o = m.next();
        perusteet += EuroBasYht2::fe_yleisval(o.captured(1));
        verot += EuroBasYht2::fe_yleisval(o.captured(2));
    }
    EXPECT_NEAR(perusteet + verot, loppusumma, 0.005) << alv.toStdString();
}

// Every rate the rows use is in the VAT line, the company's rates first: with the shipped
// VAT table (25,5 / 13,5 / 10 / 0 %), a product at 14 % and a row of each rate, the order
// confirmation and the receipt each print a VAT line whose parts add up to its total.
TEST_F(Asiakirjatuloste, EveryRateOfTheRowsIsInTheVatLineSoItAddsUpToTheTotal) {
    const std::pair<const char*, double> tuotteet[] = {
        {"T255", 25.5}, {"T14", 14}, {"T135", 13.5}, {"T10", 10}, {"T0", 0}};
    for (const auto& [nro, kanta] : tuotteet)
        lisaa("Tuotteet", {{"Tuotenumero", nro},
                           {"Nimike", "Tuote"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 19.9},
                           {"ALVkoodi", kanta}});
    frmMyyntitilaus& w = myynti();
    // The shipped table, as the sales stage makes it for a new company.
    QStringList taulu;
    {
        db::Database alv = db::OpenDatabase(Globaalit::gFirmanPolku + "perusalv.oma");
        for (db::Recordset rs = alv.OpenRecordset("AlvTilit", db::dbOpenSnapshot); !rs.Eof(); rs.MoveNext())
            taulu << rs["Prosentti"].text();
        alv.Close();
    }
    ASSERT_EQ(taulu, (QStringList{"25,5", "13,5", "10", "0"}));
    for (const auto& [nro, kanta] : tuotteet)
        rivi(w.grdTuoterivit, nro, "3");
    const double loppusumma = EuroBasYht2::fe_yleisval(gMySummat(5, 1).toString());
    for (const char* sovitus : {"mytilaus.lom", "kuitti.lom"}) {
        SCOPED_TRACE(sovitus);
        const size_t ennen = laser->jobs().size();
        tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), dataRoot + sovitus, 1);
        ASSERT_EQ(laser->jobs().size(), ennen + 1) << raportit.join(" / ").toStdString();
        QString alv;
        for (const auto& sivu : sivut(laser->lastJob()))
            for (const QString& t : sivu)
                if (t.contains(" % ") && t.contains(" = ")) alv = t;
        ASSERT_FALSE(alv.isEmpty());
        EXPECT_TRUE(alv.endsWith(" = " + rt::Format(loppusumma, "###########0.00"))) << alv.toStdString();
        QStringList kannat;
        double osat = 0;
        const QRegularExpression osa("([0-9]+,[0-9]{2}) ALV ([0-9,]+) % ([0-9]+,[0-9]{2})");
        for (auto m = osa.globalMatch(alv); m.hasNext();) {
            const auto o = m.next();
            kannat << o.captured(2);
            osat += EuroBasYht2::fe_yleisval(o.captured(1)) + EuroBasYht2::fe_yleisval(o.captured(3));
        }
        EXPECT_EQ(kannat, (QStringList{"25,5", "13,5", "10", "0", "14"})) << alv.toStdString();
        EXPECT_NEAR(osat, loppusumma, 0.005) << alv.toStdString();
    }
    // The same documents on the "PDF file" printer; with KORVIO_TULOSTEKANSIO set the PDFs
    // are kept there to be looked at.
    for (const char* sovitus : {"mytilaus.lom", "kuitti.lom"}) {
        const QString teksti = pdfSivut(QString("alv-erittely-%1.pdf").arg(sovitus), sovitus).join('\f');
        EXPECT_TRUE(teksti.contains("ALV 14 %")) << sovitus << "\n" << teksti.toStdString();
    }
}

TEST_F(Asiakirjatuloste, LayoutsAreInstalledOnceAndCopiedIntoANewCompany) {
    for (const QString& nimi : Tulostus::omatLomakesovitukset()) {
        QFile f(dataRoot + nimi);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nimi.toStdString();
        const QByteArray sisalto = f.readAll();
        EXPECT_TRUE(sisalto.contains("\r\n")) << nimi.toStdString();
        EXPECT_FALSE(sisalto.contains("\xc3")) << nimi.toStdString(); // no UTF-8
    }
    // A user's edited layout stays as it is.
    rt::writeLines(dataRoot + "mytilaus.lom", {"@NIMI"});
    Tulostus::asennaLomakesovitukset(dataRoot);
    EXPECT_EQ(rt::readLines(dataRoot + "mytilaus.lom"), QStringList{"@NIMI"});
    // The delivery note an earlier version installed, untouched, gives way to the current one
    // (with the street address and BIC in its footer); the same with one line edited stays.
    const auto tavut = [](const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray nykyinen = tavut(dataRoot + "lahete.lom");
    const QByteArray aiempi = tavut(QStringLiteral(KORVIO_TEST_DATA) + "/lomakkeet/lahete-2026-12-15.lom");
    ASSERT_FALSE(aiempi.isEmpty());
    ASSERT_NE(aiempi, nykyinen);
    EXPECT_TRUE(nykyinen.contains("<BIC> @BIC1"));
    rt::writeBytes(dataRoot + "lahete.lom", aiempi);
    Tulostus::asennaLomakesovitukset(dataRoot);
    EXPECT_EQ(tavut(dataRoot + "lahete.lom"), nykyinen);
    QByteArray muokattu = aiempi;
    muokattu.replace("<Puh.>", "<Puhelin>");
    rt::writeBytes(dataRoot + "lahete.lom", muokattu);
    Tulostus::asennaLomakesovitukset(dataRoot);
    EXPECT_EQ(tavut(dataRoot + "lahete.lom"), muokattu);
    rt::writeBytes(dataRoot + "lahete.lom", nykyinen);
    const QString uusi = scratch.path() + "/data/uusi/";
    QDir().mkpath(uusi);
    LsTiedosto::KopioiLomakesovituksetYrityksenKansioon(dataRoot, uusi);
    for (const QString& nimi : Tulostus::omatLomakesovitukset())
        EXPECT_TRUE(QFile::exists(uusi + nimi)) << nimi.toStdString();
}

// Someone who can write the data root has left a link under the name of a stock layout,
// leading to a file of theirs that does not exist yet. The installation at start-up makes
// the program's own layout under the name and nothing where the link led; an order prints
// through it.
TEST_F(Asiakirjatuloste, ALayoutIsInstalledAsTheProgramsOwnFileWhereALinkLedElsewhere) {
    const QString nimi = dataRoot + "mytilaus.lom";
    QDir(scratch.path()).mkpath("toisen");
    const QString ulkona = scratch.path() + "/toisen/mytilaus.lom";
    ASSERT_TRUE(QFile::remove(nimi));
    ASSERT_TRUE(QFile::link(ulkona, nimi));
    Tulostus::asennaLomakesovitukset(dataRoot);
    EXPECT_FALSE(QFileInfo::exists(ulkona));
    EXPECT_FALSE(QFileInfo(nimi).isSymLink());
    EXPECT_TRUE(QFileInfo(nimi).isFile());

    tuotteet();
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Oy Asiakas Ab");
    rivi(w.grdTuoterivit, "R24", "3");
    const QString teksti = pdfSivut("linkin-paikalle.pdf").join('\f');
    for (const char* t : {"TILAUSVAHVISTUS", "Oy Asiakas Ab", "Ruuvi"})
        EXPECT_TRUE(teksti.contains(QString::fromUtf8(t))) << t << "\n" << teksti.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ulkona));
}

// The same typed order through the stock layout to the "PDF file" printer; with
// KORVIO_TULOSTEKANSIO set the PDF is kept there to be looked at.
TEST_F(Asiakirjatuloste, TypedOrderPrintsToAPdfThroughTheStockLayout) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Oy Asiakas Ab");
    otsikkosolu(w.grdLaskOs, 2, "Kauppakatu 5");
    otsikkosolu(w.grdLaskOs, 3, "00100 HELSINKI");
    const QStringList maarat = {"11", "12", "13,5", "15", "16"};
    for (int i = 0; i < maarat.size(); ++i)
        rivi(w.grdTuoterivit, i % 2 ? "K14" : "R24", maarat[i]);
    otsikkosolu(w.grdSummat, 1, "10");
    const QString teksti = pdfSivut("print2-tilausvahvistus.pdf").join('\f');
    for (const char* t : {"TILAUSVAHVISTUS", "Oy Asiakas Ab", "Kauppakatu 5", "Ruuvi", "Kirja", "13,5",
                          "Loppusumma", "Alennus 10%", "ALV 25,5 %", "ALV 13,5 %", "Sivu 1(1)"})
        EXPECT_TRUE(teksti.contains(QString::fromUtf8(t))) << t << "\n" << teksti.toStdString();
}

// The typed order printed to the "PDF-tiedosto" printer whose folder cannot be written: told
// once, in Finnish, as every file the program could not save, naming the file, then the folder
// and what to do; no file is left there and the order stays in the window. Tests run as the superuser, whom a folder's mode binds not, so the
// print runs in a child without the superuser's rights, where a folder of mode 0555 refuses
// as it does any user; a folder under a regular file cannot be made by anyone.
TEST_F(Asiakirjatuloste, APdfFolderThatCannotBeWrittenIsToldOnceInFinnish) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Oy Asiakas Ab");
    rivi(w.grdTuoterivit, "R24", "3");
    const QString suojattu = scratch.path() + "/suojattu";
    ASSERT_TRUE(QDir().mkpath(suojattu));
    ASSERT_TRUE(QFile::setPermissions(suojattu, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    QFile tiedosto(scratch.path() + "/tiedosto");
    ASSERT_TRUE(tiedosto.open(QIODevice::WriteOnly));
    tiedosto.close();
    const struct {
        QString kansio;
        QStringList syy; // what the message says of the folder
    } tapaukset[] = {
        {suojattu, {"Kansioon " + suojattu + " ei voitu kirjoittaa", "Tarkista kansion oikeudet ja yritä sitten uudelleen."}},
        {scratch.path() + "/tiedosto/pdf",
         {"Tiedosto " + scratch.path() + "/tiedosto on polulla kansion paikalla"}},
    };
    for (const auto& [kansio, syy] : tapaukset) {
        SCOPED_TRACE(kansio.toStdString());
        const QString tulos = scratch.path() + "/raportit.txt";
        QFile::remove(tulos);
        const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
            print::setPdfFolder(kansio);
            print::setDeviceProvider(print::systemPrinters());
            if (!print::SetPrinter(print::kPdfFilePrinter)) return 101;
            raportit.clear();
            tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), dataRoot + "mytilaus.lom", 1);
            QFile f(tulos);
            if (!f.open(QIODevice::WriteOnly)) return 102;
            f.write(raportit.join(QChar('\f')).toUtf8());
            return 0;
        });
        ASSERT_EQ(rc, 0);
        QFile f(tulos);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList kerrottu = QString::fromUtf8(f.readAll()).split(QChar('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(kerrottu.size(), 1) << kerrottu.join("\n----\n").toStdString();
        EXPECT_TRUE(kerrottu[0].startsWith("Tiedostoa " + kansio + "/mytilaus_")) << kerrottu[0].toStdString();
        EXPECT_TRUE(kerrottu[0].contains(".pdf ei tallennettu. ")) << kerrottu[0].toStdString();
        for (const QString& osa : syy) EXPECT_TRUE(kerrottu[0].contains(osa)) << kerrottu[0].toStdString();
        EXPECT_FALSE(kerrottu[0].contains("Cannot")) << kerrottu[0].toStdString();
        EXPECT_TRUE(QDir(suojattu).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    }
    EXPECT_EQ(w.datTuoterivit.Recordset().RecordCount(), 1);
}

// Forty rows typed into the real sales window, printed through the stock order layout to the
// "PDF file" printer: two pages, every row once, the carried sums closing page 1 and opening
// page 2, and the totals and VAT line on page 2 only. With KORVIO_TULOSTEKANSIO set the PDF
// is kept there to be looked at.
TEST_F(Asiakirjatuloste, FortyTypedRowsPrintOnTwoPagesWithNoRowLostOrDoubled) {
    for (int i = 1; i <= 40; ++i)
        lisaa("Tuotteet", {{"Tuotenumero", QString("P%1").arg(i, 2, 10, QChar('0'))},
                           {"Nimike", QString("Tuote %1").arg(i, 2, 10, QChar('0'))},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 2.0 + i},
                           {"ALVkoodi", i % 3 ? 25.5 : 13.5}});
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Oy Asiakas Ab");
    otsikkosolu(w.grdLaskOs, 2, "Kauppakatu 5");
    otsikkosolu(w.grdLaskOs, 3, "00100 HELSINKI");
    for (int i = 1; i <= 40; ++i)
        rivi(w.grdTuoterivit, QString("P%1").arg(i, 2, 10, QChar('0')), i % 4 ? QString::number(i) : "1,5");
    otsikkosolu(w.grdSummat, 1, "5");
    ASSERT_EQ(w.datTuoterivit.Recordset().RecordCount(), 40);
    // The paper columns a new company gets: five-figure sums in bold stay apart.
    const QStringList sivut = pdfSivut("print2b-40-rivia.pdf");
    ASSERT_EQ(sivut.size(), 2);
    QString kaikki = sivut.join('\n');
    for (int i = 1; i <= 40; ++i) {
        const QString nimi = QString("Tuote %1").arg(i, 2, 10, QChar('0'));
        EXPECT_EQ(kaikki.count(nimi), 1) << nimi.toStdString();
    }
    // The rows in the order typed, page 1 holding the first ones.
    EXPECT_LT(kaikki.indexOf("Tuote 01"), kaikki.indexOf("Tuote 02"));
    EXPECT_TRUE(sivut[0].contains("Tuote 27") && sivut[1].contains("Tuote 28"));
    EXPECT_EQ(sivut[0].count("Siirtosumma"), 1);
    EXPECT_EQ(sivut[1].count("Siirtosumma"), 1);
    EXPECT_TRUE(sivut[0].contains("Sivu 1(2)") && sivut[1].contains("Sivu 2(2)"));
    EXPECT_FALSE(sivut[0].contains("Loppusumma"));
    EXPECT_FALSE(sivut[0].contains(" % "));
    const QString loppusumma =
        rt::Format(EuroBasYht2::fe_yleisval(gMySummat(5, 1).toString()), "###########0.00");
    EXPECT_TRUE(sivut[1].contains("Loppusumma") && sivut[1].contains(loppusumma)) << loppusumma.toStdString();
    EXPECT_TRUE(sivut[1].contains("Alennus 5%"));
    EXPECT_TRUE(sivut[1].contains("ALV 25,5 %") && sivut[1].contains("= " + loppusumma))
        << sivut[1].toStdString();
    EXPECT_TRUE(sivut[0].contains("1,5")); // a fractional quantity with its decimal comma
}

// The VAT line fitted to the room left on its line: whole at 10 points from the left, smaller
// further right, and from near the right edge at the smallest size and cut; its amounts in one
// currency, the document's or the other one.
TEST_F(Asiakirjatuloste, VatLineShrinksToItsSmallestSizeAndIsCutThere) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    rivi(w.grdTuoterivit, "R24", "11");
    rivi(w.grdTuoterivit, "K14", "12");
    const QString polku = Globaalit::gFirmanPolku + "alv.lom";
    rt::writeLines(polku, {"@ALV-ERITTELY", QString(45, ' ') + "@ALV-ERITTELY",
                           QString(76, ' ') + "@ALV-ERITTELY", "@ALV-ERITTELY_VR"});
    tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), polku, 1);
    ASSERT_EQ(laser->jobs().size(), 1u) << raportit.join(" / ").toStdString();
    const auto tekstit = laser->lastJob().texts();
    ASSERT_EQ(tekstit.size(), 4u);
    const print::Item* koko = tekstit[0];
    const double loppusumma = EuroBasYht2::fe_yleisval(gMySummat(5, 1).toString());
    EXPECT_TRUE(koko->text.endsWith(" = " + rt::Format(loppusumma, "###########0.00")))
        << koko->text.toStdString();
    EXPECT_EQ(koko->font.size, 10);
    const double oikeaReuna = laser->lastJob().pages[0].setup.printableTwips().width();
    // Further right: a smaller size, the whole line, within the page.
    EXPECT_LT(tekstit[1]->font.size, 10);
    EXPECT_GT(tekstit[1]->font.size, tulostus::kAlvRivinPieninKoko);
    EXPECT_EQ(tekstit[1]->text, koko->text);
    EXPECT_LE(tekstit[1]->at.x() + tekstit[1]->widthTwips, oikeaReuna + 1);
    // Near the edge: the smallest size, and the line cut to the room.
    EXPECT_EQ(tekstit[2]->font.size, tulostus::kAlvRivinPieninKoko);
    EXPECT_TRUE(koko->text.startsWith(tekstit[2]->text) && tekstit[2]->text.size() < koko->text.size())
        << tekstit[2]->text.toStdString();
    EXPECT_LE(tekstit[2]->at.x() + tekstit[2]->widthTwips, oikeaReuna + 1);
    // The other currency: every amount converted, the total too.
    const QString muunnettu = tekstit[3]->text;
    EXPECT_TRUE(muunnettu.endsWith(" = " + EuroBasYht2::fe_VastaRahamaara(rt::Format(loppusumma, "0.00"))))
        << muunnettu.toStdString();
    double summa = 0;
    const QRegularExpression osa("([0-9]+,[0-9]{2}) ALV [0-9,]+ % ([0-9]+,[0-9]{2})");
    for (auto m = osa.globalMatch(muunnettu); m.hasNext();) {
        const auto o = m.next();
        summa += EuroBasYht2::fe_yleisval(o.captured(1)) + EuroBasYht2::fe_yleisval(o.captured(2));
    }
    EXPECT_NEAR(summa, loppusumma * 5.94573, 0.03) << muunnettu.toStdString();
}

// Every shipped layout with the longest values a company and an order realistically hold: a
// 40-character name, the business ID beside the bank account and IBAN, a 30-character
// product name and amounts of 9 999 999,99 in the default paper columns of a new company.
// No text touches another on its line, none leaves the paper, and the delivery note of a
// new company has its title.
TEST_F(Asiakirjatuloste, ShippedLayoutsKeepTheLongestValuesApart) {
    pitkatPerustiedot();
    const QString nimi40 = "Oy Pohjoismainen Kauppa- ja Tukkuliike Ab";
    ASSERT_EQ(nimi40.size(), 41);
    lisaa("Asiakkaat", {{"Numero", "123456"}, {"Nimi", nimi40}, {"Osoite", "Kauppakatu 5"}});
    lisaa("Tuotteet", {{"Tuotenumero", "ABC-123456"},
                       {"Nimike", "Ruostumaton kuusiokoloruuvi M8"},
                       {"Yksikkö", "kpl"},
                       {"Myyntihinta", 999999.99},
                       {"Ostohinta", 99999.99},
                       {"ALVkoodi", 0.0}});
    lisaa("Tuotteet", {{"Tuotenumero", "K14"},
                       {"Nimike", "Kirja"},
                       {"Yksikkö", "kpl"},
                       {"Myyntihinta", 12.5},
                       {"ALVkoodi", 13.5}});
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, nimi40);
    otsikkosolu(w.grdLaskOs, 2, "Kauppakatu 5");
    otsikkosolu(w.grdLaskOs, 3, "00100 HELSINKI");
    otsikkosolu(w.grdMyOts1, 2, "14 pv -2 %, 30 pv netto");
    rivi(w.grdTuoterivit, "ABC-123456", "10");
    rivi(w.grdTuoterivit, "K14", "99999");
    ASSERT_EQ(w.datTuoterivit.Recordset().RecordCount(), 2);
    for (const char* sovitus : {"mytilaus.lom", "lahete.lom", "kuitti.lom", "osoite.lom"}) {
        SCOPED_TRACE(sovitus);
        tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), dataRoot + sovitus, 1);
        const print::Recording& job = laser->lastJob();
        EXPECT_EQ(kosketukset(job), QStringList()) << raportit.join(" / ").toStdString();
        QStringList tekstit;
        for (const print::Item* t : job.texts())
            tekstit << t->text;
        if (QString(sovitus) == "mytilaus.lom") {
            for (const char* t : {"9999999,90", "1234567-8", "FI21 1234 5600 0007 85", "NDEAFIHH",
                                  "Ruostumaton kuusiokoloruuvi M8"})
                EXPECT_TRUE(tekstit.contains(t)) << t << ": " << tekstit.join("|").toStdString();
            EXPECT_TRUE(tekstit.contains("14 pv -2 %, 30 pv netto"));
        }
        if (QString(sovitus) == "lahete.lom")
            EXPECT_TRUE(tekstit.contains("LÄHETE")) << tekstit.join("|").toStdString();
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
    // With KORVIO_TULOSTEKANSIO set the order and the delivery note are kept as PDFs too.
    if (qEnvironmentVariableIsSet("KORVIO_TULOSTEKANSIO")) {
        EXPECT_TRUE(pdfSivut("pitkat-tilausvahvistus.pdf").join('\f').contains("1234567-8"));
        EXPECT_TRUE(pdfSivut("pitkat-lahete.pdf", "lahete.lom").join('\f').contains("LÄHETE"));
    }
}

// A delivery note of a new company printed through the stock layout to the "PDF file" printer
// and read back: the product groups stand whole in their column (not TYÖK or KIINN), and the
// footer carries the company's street address and BIC as the order confirmation's does. With
// KORVIO_TULOSTEKANSIO set the PDF is kept there to be looked at.
TEST_F(Asiakirjatuloste, DeliveryNoteShowsWholeGroupNamesAndTheFooterOfTheConfirmation) {
    pitkatPerustiedot();
    const std::pair<const char*, const char*> tuotteet[] = {
        {"V10", "TYÖKALUT"}, {"R24", "KIINNIKKEET"}, {"L5", "LIIMAT"}};
    for (const auto& [numero, ryhma] : tuotteet)
        lisaa("Tuotteet", {{"Tuotenumero", numero},
                           {"Tuoteryhmä", QString::fromUtf8(ryhma)},
                           {"Nimike", "Tuote"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 10.0},
                           {"ALVkoodi", 25.5}});
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Oy Asiakas Ab");
    for (const auto& [numero, ryhma] : tuotteet)
        rivi(w.grdTuoterivit, numero, "3");
    ASSERT_EQ(w.datTuoterivit.Recordset().RecordCount(), 3);
    // Nothing of the wider group column runs into its neighbours or off the paper.
    tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), dataRoot + "lahete.lom", 1);
    EXPECT_EQ(kosketukset(laser->lastJob()), QStringList());
    const QString teksti = pdfSivut("lahete-ryhmat.pdf", "lahete.lom").join('\f');
    ASSERT_TRUE(teksti.contains(QString::fromUtf8("LÄHETE"))) << teksti.toStdString();
    for (const auto& [numero, ryhma] : tuotteet)
        EXPECT_TRUE(teksti.contains(QRegularExpression("\\b" + QString::fromUtf8(ryhma) + "\\b")))
            << ryhma << "\n"
            << teksti.toStdString();
    // The street address stands in the head and, now, in the footer too.
    EXPECT_EQ(teksti.count("Teollisuuskatu 123 B 45"), 2) << teksti.toStdString();
    for (const char* t : {"NDEAFIHH", "FI21 1234 5600 0007 85", "1234567-8", "FI12345678"})
        EXPECT_TRUE(teksti.contains(QString::fromUtf8(t))) << t << "\n" << teksti.toStdString();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
}

// A product number of 12 characters and a name of 40 on the confirmation, the delivery note
// and the receipt of a new company: the number is printed whole (a cut one can name another
// product), the name whole or up to a word's end in a narrower font, and nothing runs into
// the next column. With KORVIO_TULOSTEKANSIO set the three are kept as PDFs too.
TEST_F(Asiakirjatuloste, ALongProductNumberIsPrintedWholeAndALongNameIsNeverCutMidWord) {
    const QString numero = "TK1234567890";
    const QString nimike = "Pensasmustikka Northblue taimiruukussa 3";
    ASSERT_EQ(numero.size(), 12);
    ASSERT_EQ(nimike.size(), 40);
    lisaa("Tuotteet", {{"Tuotenumero", numero},
                       {"Nimike", nimike},
                       {"Yksikkö", "kpl"},
                       {"Myyntihinta", 24.9},
                       {"ALVkoodi", 25.5}});
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Puutarha Mäkinen");
    rivi(w.grdTuoterivit, numero, "3");
    ASSERT_EQ(w.datTuoterivit.Recordset().RecordCount(), 1);
    for (const char* sovitus : {"mytilaus.lom", "lahete.lom", "kuitti.lom"}) {
        SCOPED_TRACE(sovitus);
        tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), dataRoot + sovitus, 1);
        const print::Recording& job = laser->lastJob();
        EXPECT_EQ(kosketukset(job), QStringList());
        bool numeroKokonaan = false;
        QString nimena;
        for (const print::Item* t : job.texts()) {
            if (t->text == numero) numeroKokonaan = true;
            if (!t->text.isEmpty() && nimike.startsWith(t->text) && t->text.size() > nimena.size()) nimena = t->text;
        }
        EXPECT_TRUE(numeroKokonaan);
        ASSERT_FALSE(nimena.isEmpty());
        EXPECT_TRUE(nimena == nimike || nimike.at(nimena.size()) == ' ') << nimena.toStdString();
        EXPECT_GE(nimena.size(), 24) << nimena.toStdString();
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
    if (qEnvironmentVariableIsSet("KORVIO_TULOSTEKANSIO"))
        for (const char* sovitus : {"mytilaus.lom", "lahete.lom", "kuitti.lom"})
            EXPECT_TRUE(pdfSivut(QString("pitka-tuote-%1.pdf").arg(QString(sovitus).section('.', 0, 0)), sovitus)
                            .join('\f')
                            .contains(numero));
}

// Product numbers of 24 characters (too wide for their column even at 6 pt) and of 18 (they
// fit in a narrower font) in the confirmation and the delivery note of a new company, read
// back from the PDFs: each number's lines stay inside its column, ending before the next
// column's heading starts, and touch no text of another column; read top to bottom they give
// the numbers whole; the line that shares the row's line stands on the baseline of the name
// beside it. With KORVIO_TULOSTEKANSIO set the PDFs are kept there too.
TEST_F(Asiakirjatuloste, AProductNumberTooWideEvenAtItsSmallestSizeGoesOnWithinItsColumn) {
    const QStringList numerot = {"ABCDEFGHIJKL123456789010", "KL-123456789011", "ABCDEFGHIJKL123456789012"};
    for (const QString& n : numerot)
        lisaa("Tuotteet",
              {{"Tuotenumero", n}, {"Nimike", "Pensasmustikka"}, {"Yksikkö", "kpl"}, {"Myyntihinta", 24.9}});
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Puutarha");
    for (const QString& n : numerot)
        rivi(w.grdTuoterivit, n, "3");
    ASSERT_EQ(w.datTuoterivit.Recordset().RecordCount(), numerot.size());
    // Where a word's baseline lies: its box reaches the font's descent below it.
    print::FontSpec fontti;
    fontti.name = "Times New Roman";
    fontti.family = print::fonts::resolveFamily(fontti.name);
    const print::fonts::Metrics m = print::fonts::metrics(fontti);
    const auto pohja = [&](const Sana& s) { return s.y1 - (s.y1 - s.y0) * m.descent / m.height; };
    for (const auto& [sovitus, seuraava] : {std::pair{"mytilaus.lom", "nimike"}, {"lahete.lom", "ryhmä"}}) {
        SCOPED_TRACE(sovitus);
        const std::vector<Sana> sanat =
            pdfSanat(QString("pitka-numero-%1.pdf").arg(QString(sovitus).section('.', 0, 0)), sovitus);
        const auto otsikko = [&](const QString& t) {
            for (const Sana& s : sanat)
                if (s.teksti == t) return s;
            ADD_FAILURE() << t.toStdString();
            return Sana{};
        };
        const Sana numero = otsikko("numero"), sarake = otsikko(QString::fromUtf8(seuraava));
        std::vector<Sana> osat, nimet, muut;
        for (const Sana& s : sanat) {
            if (s.y0 <= numero.y1) continue; // the heading and what stands above it
            if (s.teksti == "Pensasmustikka")
                nimet.push_back(s);
            else if (s.x0 < sarake.x0 && numerot.join("").contains(s.teksti))
                osat.push_back(s);
            else
                muut.push_back(s);
        }
        ASSERT_EQ(nimet.size(), size_t(numerot.size()));
        std::sort(osat.begin(), osat.end(), [](const Sana& a, const Sana& b) { return a.y0 < b.y0; });
        QString luettu;
        for (const Sana& o : osat) {
            luettu += o.teksti;
            EXPECT_GE(o.x0, numero.x0 - 1) << o.teksti.toStdString();
            EXPECT_LE(o.x1, sarake.x0) << o.teksti.toStdString() << " runs into the next column";
            for (const Sana& b : nimet)
                EXPECT_FALSE(o.paallekkain(b)) << o.teksti.toStdString();
            for (const Sana& b : muut)
                EXPECT_FALSE(o.paallekkain(b)) << o.teksti.toStdString() << " / " << b.teksti.toStdString();
        }
        EXPECT_EQ(luettu, numerot.join(""));
        EXPECT_GT(osat.size(), size_t(numerot.size())) << "no number went on to a second line";
        // Each row's name has a part of its number on its baseline.
        for (const Sana& nimi : nimet) {
            double lahin = 1e9;
            for (const Sana& o : osat)
                lahin = std::min(lahin, std::abs(pohja(o) - pohja(nimi)));
            EXPECT_LT(lahin, 0.3) << "the number stands " << lahin << " pt off the row's baseline";
        }
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
}

TEST_F(Asiakirjatuloste, ThePurchaseOrderNamesTheSupplierAndKeepsItsValuesApart) {
    pitkatPerustiedot();
    lisaa("Myyjät", {{"Numero", "987654"}, {"Nimi", "Oy Pohjoismainen Kauppa- ja Tukkuliike Ab"}});
    lisaa("Tuotteet", {{"Tuotenumero", "ABC-123456"},
                       {"Nimike", "Ruostumaton kuusiokoloruuvi M8"},
                       {"Yksikkö", "kpl"},
                       {"Ostohinta", 999999.99},
                       {"ALVkoodi", 0.0}});
    frmOstotilaus& w = osto();
    otsikkosolu(w.grdTavToim, 0, "Oy Pohjoismainen Kauppa- ja Tukkuliike Ab");
    h->type(w.txtTavToimNo, "987654");
    rivi(w.grdTuoterivit, "ABC-123456", "10");
    tulostus::TulostaAsiakirja(tulostus::ostopuoli(), dataRoot + "ostilaus.lom", 1);
    const print::Recording& job = laser->lastJob();
    EXPECT_EQ(kosketukset(job), QStringList());
    QStringList tekstit;
    for (const print::Item* t : job.texts())
        tekstit << t->text;
    EXPECT_TRUE(tekstit.contains("Toimittajanumero")) << tekstit.join("|").toStdString();
    EXPECT_FALSE(tekstit.contains("Asiakasnumero"));
}

// An order in the other currency: the "#" that chose it stays out of the printed payment term.
TEST_F(Asiakirjatuloste, TheCurrencyMarkStaysOutOfThePrintedPaymentTerm) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Oy Asiakas Ab");
    otsikkosolu(w.grdMyOts1, 2, "30 pv netto #");
    rivi(w.grdTuoterivit, "R24", "2");
    tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), dataRoot + "mytilaus.lom", 1, false, true);
    QStringList tekstit;
    for (const print::Item* t : laser->lastJob().texts())
        tekstit << t->text;
    EXPECT_TRUE(tekstit.contains("30 pv netto")) << tekstit.join("|").toStdString();
    EXPECT_FALSE(tekstit.join("|").contains('#'));
}

// A layout whose rows come from one "@DYNRIVI" line: sixty typed rows run over the pages
// they need, each row whole on one page and printed once, each page closing and the next
// opening with the carried sums, the totals on the last page, nothing past the foot of the
// paper, and every page numbered with the right count.
TEST_F(Asiakirjatuloste, SixtyRowsOfADynamicRowLayoutRunOverThePagesTheyNeed) {
    for (int i = 1; i <= 60; ++i)
        lisaa("Tuotteet", {{"Tuotenumero", QString("P%1").arg(i, 2, 10, QChar('0'))},
                           {"Nimike", QString("Tuote %1").arg(i, 2, 10, QChar('0'))},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 1000.0 + i},
                           {"ALVkoodi", 25.5}});
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "Oy Asiakas Ab");
    for (int i = 1; i <= 60; ++i)
        rivi(w.grdTuoterivit, QString("P%1").arg(i, 2, 10, QChar('0')), "3");
    ASSERT_EQ(w.datTuoterivit.Recordset().RecordCount(), 60);
    QStringList sovitus = rt::readLines(dataRoot + "mytilaus.lom");
    const int eka = int(sovitus.indexOf("@TUOTERIVI"));
    ASSERT_GE(eka, 0);
    sovitus.erase(sovitus.begin() + eka, sovitus.begin() + eka + 28);
    sovitus.insert(eka, "@DYNRIVI");
    ASSERT_EQ(sovitus.count("@TUOTERIVI"), 0);
    const QString polku = Globaalit::gFirmanPolku + "dynrivi.lom";
    rt::writeLines(polku, sovitus);

    tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), polku, 1);
    ASSERT_EQ(laser->jobs().size(), 1u) << raportit.join(" / ").toStdString();
    const auto s = sivut(laser->lastJob());
    const int n = int(s.size());
    ASSERT_GE(n, 2);
    ASSERT_LE(n, 3);
    EXPECT_EQ(kosketukset(laser->lastJob()), QStringList());
    QStringList kaikki;
    for (int k = 0; k < n; ++k) {
        kaikki << s[k];
        EXPECT_TRUE(s[k].contains(QString("Sivu %1(%2)").arg(k + 1).arg(n))) << k;
        EXPECT_EQ(s[k].count("Siirtosumma"), (k > 0) + (k < n - 1)) << k;
        EXPECT_EQ(s[k].contains("Loppusumma"), k == n - 1) << k;
    }
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(kaikki.count(QString("Tuote %1").arg(i, 2, 10, QChar('0'))), 1) << i;
    // Each row whole on its page: a row's number, name and amounts share one page.
    for (int k = 0; k < n; ++k)
        for (const QString& t : s[k])
            if (t.startsWith("Tuote ")) EXPECT_TRUE(s[k].contains("P" + t.mid(6))) << t.toStdString();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();

    if (!qEnvironmentVariableIsSet("KORVIO_TULOSTEKANSIO")) return;
    const QString kansio = scratch.path() + "/pdf";
    print::setPdfFolder(kansio);
    print::setDeviceProvider(print::systemPrinters());
    ASSERT_TRUE(print::SetPrinter(print::kPdfFilePrinter));
    tulostus::TulostaAsiakirja(tulostus::myyntipuoli(), polku, 1);
    print::setPdfFolder(QString());
    for (const QString& pdf : QDir(kansio).entryList({"*.pdf"}, QDir::Files)) {
        QFile::remove(qEnvironmentVariable("KORVIO_TULOSTEKANSIO") + "/dynrivi-60.pdf");
        QFile::copy(kansio + "/" + pdf, qEnvironmentVariable("KORVIO_TULOSTEKANSIO") + "/dynrivi-60.pdf");
    }
}

} // namespace
