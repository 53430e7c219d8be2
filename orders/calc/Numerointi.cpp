// Numbering of stored documents and the save locks that keep two workstations from
// saving one number at the same moment.
#include "orders/calc/Numerointi.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Tallennusapu.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"

#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

using namespace Tallennusapu;

namespace Tilausnumerot {
namespace {

struct Tiedot {
    QString otsikot;
    QString rivit;
    QString numerotiedosto;
    QString lukkoalku;
    QString ikkuna; // module text of the window routines' error reports
};

Tiedot tiedot(Puoli puoli) {
    if (puoli == Puoli::Osto)
        return {QStringLiteral("Ostotilausotsikot"), QStringLiteral("Ostotilausrivit"),
                QStringLiteral("ostino.oma"), QStringLiteral("kesken_ostitallennus_"),
                QStringLiteral("frmOstotilaus")};
    return {QStringLiteral("Myyntitilausotsikot"), QStringLiteral("Myyntitilausrivit"),
            QStringLiteral("mytino.oma"), QStringLiteral("kesken_mytitallennus_"),
            QStringLiteral("frmMyyntitilaus")};
}

QString yrityskansio() {
    if (gFirmanPolku.isEmpty() || gFirmanPolku.endsWith(QLatin1Char('/'))) return gFirmanPolku;
    return gFirmanPolku + QLatin1Char('/');
}

// A number as the classic CStr wrote it ("1235", never "1235.0").
QString numeroteksti(double arvo) {
    return rt::CStr(arvo);
}

// The first field of a one-row aggregate query; Null when the table is empty.
QVariant koostearvo(db::Database& kanta, const QString& sql) {
    db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
    QVariant arvo;
    if (!rs.Eof()) arvo = rs.Fields(0).Value();
    rs.Close();
    return arvo;
}

// The largest Val of a text field over a table, as Max(Val(field)) reads it; Null when no
// record has a value. The program writes identifiers as whole numbers in text, and for such
// a text SQLite's own reading of the number (field - 0) gives back the very same text and
// the same number that Val reads. So the walk reads those with SQLite's arithmetic and runs
// Val only on the other texts (leading zeros or blanks, other forms of decimals, letters),
// which old or imported files may hold: the same largest value at a fraction of the work.
QVariant suurinVal(db::Database& kanta, const QString& taulu, const QString& kentta) {
    const QString arvo = QLatin1Char('[') + kentta + QLatin1Char(']');
    const QString luku = QLatin1Char('(') + arvo + QStringLiteral(" - 0)");
    const QString tavallinen = luku + QStringLiteral(" = ") + arvo;
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT Max(IIf(") + tavallinen + QStringLiteral(", ") + luku +
                                               QStringLiteral(", Null)), Max(IIf(") + tavallinen +
                                               QStringLiteral(", Null, Val(") + arvo + QStringLiteral("))) FROM [") +
                                               taulu + QLatin1Char(']'),
                                           db::dbOpenSnapshot);
    QVariant suurin;
    if (!rs.Eof())
        for (int i = 0; i < 2; ++i) {
            const QVariant v = rs.Fields(i).Value();
            if (!rt::IsNull(v) && (rt::IsNull(suurin) || rt::CDbl(v) > rt::CDbl(suurin))) suurin = rt::CDbl(v);
        }
    rs.Close();
    return suurin;
}

// Largest numeric identifier (Tunniste, for delivery notes Laskuntunniste) of header and
// row table, each 0 when empty.
double suurinTunniste(db::Database& kanta, const Tiedot& t, const QString& kentta = QStringLiteral("Tunniste")) {
    double suurin = 0;
    for (const QString& taulu : {t.otsikot, t.rivit}) {
        const QVariant arvo = suurinVal(kanta, taulu, kentta);
        suurin = std::max(suurin, rt::IsNull(arvo) ? 0.0 : rt::CDbl(arvo));
    }
    return suurin;
}

QString vapaaTunniste(db::Database& kanta, const Tiedot& t) {
    // Worked out as a 32-bit Long: an identifier past its range is an overflow (6).
    return QString::number(rt::CLng(QVariant(suurinTunniste(kanta, t) + 1)));
}

QString suurinNumero(const QString& sql) {
    db::Database kanta = db::OpenDatabase(gdbkvx);
    const QVariant arvo = koostearvo(kanta, sql);
    kanta.Close();
    return rt::IsNull(arvo) ? QString() : numeroteksti(rt::CDbl(arvo));
}

int vapaaNumero(Puoli puoli, const QString& alku) {
    const Tiedot t = tiedot(puoli);
    // Numbers are whole numbers from 1: an empty, zero or negative start searches from 1. A
    // start past the Long range has no free number (the result is a Long): an overflow (6).
    const double alkuarvo = rt::Round(numeroarvo(alku));
    if (!(alkuarvo <= 2147483647.0)) korvio::raise(korvio::err::Overflow);
    qint64 n = alkuarvo < 1 ? 1 : static_cast<qint64>(alkuarvo);
    // The stored numbers from n on, read once; a run of consecutive numbers is then
    // stepped over without going back to the database.
    QSet<qint64> tallennetut;
    {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        db::Recordset rs =
            kanta.OpenRecordset(QStringLiteral("SELECT Val([Tilausnumero]) FROM [") + t.otsikot +
                                    QStringLiteral("] WHERE [Tilausnumero] Is Not Null AND "
                                                   "Val([Tilausnumero]) >= ") +
                                    QString::number(n),
                                db::dbOpenSnapshot);
        while (!rs.Eof()) {
            const double arvo = rt::CDbl(rs.Fields(0).Value());
            // A stored number past the Long range cannot be a candidate (nor be cast).
            if (arvo == std::floor(arvo) && arvo <= 2147483648.0) tallennetut.insert(static_cast<qint64>(arvo));
            rs.MoveNext();
        }
        rs.Close();
        kanta.Close();
    }
    auto lukitseeko = [&](qint64 ehdokas) {
        // Locks come and go while we look: read them again for every candidate.
        for (const QString& lukko : tallennuslukot(puoli))
            if (numeroarvo(lukonNumero(lukko)) == static_cast<double>(ehdokas)) return true;
        return false;
    };
    while (tallennetut.contains(n) || lukitseeko(n))
        ++n;
    return rt::CLng(QVariant(static_cast<double>(n)));
}

bool numeroJoKaytossa(Puoli puoli, const QString& numero, const QString& omaLukko, bool& loytyi) {
    const Tiedot t = tiedot(puoli);
    // A batch (an import, the reorder proposals) checks as every save does: the stored
    // headers as they are now and the other workstations' locks. What it saved itself is
    // among the stored headers.
    {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        db::Recordset rs =
            kanta.OpenRecordset(QStringLiteral("SELECT Count(*) FROM [") + t.otsikot +
                                    QStringLiteral("] WHERE [Tilausnumero] = ") + sqlTeksti(numero),
                                db::dbOpenSnapshot);
        loytyi = !rs.Eof() && rt::CDbl(rs.Fields(0).Value()) > 0;
        rs.Close();
        kanta.Close();
    }
    if (loytyi) return true;
    const QString oma = QFileInfo(omaLukko).absoluteFilePath();
    for (const QString& lukko : tallennuslukot(puoli)) {
        if (!omaLukko.isEmpty() && QFileInfo(lukko).absoluteFilePath() == oma) continue;
        // Exact text: 15 is not held by a lock of 15/2 or 15K.
        if (lukonNumero(lukko) == numero) {
            loytyi = true;
            break;
        }
    }
    return loytyi;
}

} // namespace

QString vapaaLaskuntunniste(db::Database& kanta) {
    const Tiedot t{QStringLiteral("Läheteotsikot"), QStringLiteral("Läheterivit"), {}, {}, {}};
    return QString::number(rt::CLng(QVariant(suurinTunniste(kanta, t, QStringLiteral("Laskuntunniste")) + 1)));
}

double numeroarvo(const QString& numero) {
    return rt::Val(numero);
}

QString yrityksenTiedosto(const QString& nimi) {
    return yrityskansio() + nimi;
}

QString numerotiedosto(Puoli puoli) {
    return yrityskansio() + tiedot(puoli).numerotiedosto;
}

QString seuraavaNumero(Puoli puoli) {
    QString ehdokas = numeroteksti(numeroarvo(EuroBasYht2::fe_LueEnsimmainenRivi(numerotiedosto(puoli))) + 1);
    if (ehdokas == QLatin1String("1")) {
        const QString suurin = puoli == Puoli::Osto ? LsTiedosto::SuurinOstotilausnumero()
                                                    : LsTiedosto::SuurinMyyntitilausnumero();
        ehdokas = numeroteksti(numeroarvo(suurin) + 1);
    }
    return ehdokas;
}

void numeroPoistettu(Puoli puoli, const QString& numero) {
    const QString tiedosto = numerotiedosto(puoli);
    if (EuroBasYht2::fe_LueEnsimmainenRivi(tiedosto) != numero) return;
    const int vapaa = puoli == Puoli::Osto ? Ostotilaus::VerkossakinVapaaOstotilausnumero(numero)
                                           : Myyntitilaus::VerkossakinVapaaMyyntitilausnumero(numero);
    // 0 is the search's failure (already reported): the file is then left as it is.
    if (vapaa > 0) EuroBasYht2::se_KirjoitaTiedosto(tiedosto, QString::number(vapaa - 1));
}

QStringList tallennuslukot(Puoli puoli) {
    QStringList polut;
    const QString kansio = yrityskansio();
    QString nimi = EuroBasYht2::fe_dir(kansio + tiedot(puoli).lukkoalku + QStringLiteral("*.tmp"));
    while (!nimi.isEmpty()) {
        polut.append(kansio + nimi);
        nimi = EuroBasYht2::fe_dir(QString());
    }
    return polut;
}

QString lukonNumero(const QString& polku) {
    // A lock is created empty and written a moment later: give its writer that moment
    // before taking an empty lock at its word.
    for (int kierros = 0;; ++kierros) {
        QStringList rivit;
        try {
            rivit = rt::readLines(polku);
        } catch (const korvio::RuntimeError&) {
            // Its save ended between the listing and the reading: no lock any more. Read
            // first and asked after, so that the moment in between cannot fail the search.
            if (!QFileInfo::exists(polku)) return {};
            // Lock names are used again: another save may have made a new lock of the same
            // name in that moment. Read that one.
            if (kierros >= 5) throw;
            QThread::msleep(10);
            continue;
        }
        if (!rivit.isEmpty() && !rivit.first().isEmpty()) return rivit.first();
        if (kierros >= 5) return {};
        QThread::msleep(10);
    }
}

QString luoTallennuslukko(Puoli puoli, const QString& numero) {
    const QString alku = yrityskansio() + tiedot(puoli).lukkoalku;
    const QByteArray sisalto = rt::encode(numero + QStringLiteral("\r\n"));
    for (int k = 1; k < 100000; ++k) {
        const QString polku = alku + QString::number(k) + QStringLiteral(".tmp");
        if (os::createExclusiveFile(polku, sisalto)) return polku;
    }
    korvio::raise(korvio::err::PathFileAccessError);
}

void poistaTallennuslukko(const QString& polku) {
    if (!polku.isEmpty() && QFileInfo::exists(polku)) QFile::remove(polku);
}

void tallennaVapaallaTunnisteella(Puoli puoli, const std::function<void(const QString& tunniste)>& kirjoita) {
    db::Database kanta = db::OpenDatabase(gdbkvx);
    try {
        kanta.immediateTransaction([&] { kirjoita(vapaaTunniste(kanta, tiedot(puoli))); });
    } catch (...) {
        kanta.Close();
        throw;
    }
    kanta.Close();
}

} // namespace Tilausnumerot

using Tilausnumerot::Puoli;

namespace LsTiedosto {
namespace {

const QString kNumerointiModuuli = QStringLiteral("LsTiedosto");

void asetaOtsikkoon(Otsikkotaulu& taulu, forms::UnboundGrid* grid, const QString& numero) {
    taulu(0, 0) = QStringLiteral("Tilausnumero");
    taulu(0, 1) = numero;
    if (grid) grid->Refresh();
}

forms::UnboundGrid* myOtsGrid() {
    auto* w = Tilausikkunat::myyntitilaus();
    return w ? w->grdMyOts1 : nullptr;
}

QString vapaaTunniste(Puoli puoli, const QString& rutiini) {
    return EuroBasYht2::suojattu(319, kNumerointiModuuli, rutiini, [&] {
        QString tulos;
        Tilausnumerot::tallennaVapaallaTunnisteella(puoli, [&](const QString& t) { tulos = t; });
        return tulos;
    });
}

} // namespace

void AsetaMyyntitilausnumero() {
    EuroBasYht2::suojattu(5002, kNumerointiModuuli, QStringLiteral("AsetaMyyntitilausnumero"), [] {
        asetaOtsikkoon(gMyOts1, myOtsGrid(), Tilausnumerot::seuraavaNumero(Puoli::Myynti));
    });
}

void AsetaOstotilausnumero() {
    EuroBasYht2::suojattu(5002, kNumerointiModuuli, QStringLiteral("AsetaOstotilausnumero"), [] {
        auto* w = Tilausikkunat::ostotilaus();
        asetaOtsikkoon(gOsOts1, w ? w->grdOsOts1 : nullptr, Tilausnumerot::seuraavaNumero(Puoli::Osto));
    });
}

void AsetaKateiskuitinnumero() {
    std::exception_ptr eiAnnettu;
    EuroBasYht2::suojattu(5002, kNumerointiModuuli, QStringLiteral("AsetaKateiskuitinnumero"), [&] {
        const QString tiedosto = Tilausnumerot::yrityksenTiedosto(QStringLiteral("kuino.oma"));
        QString ehdokas =
            rt::CStr(Tilausnumerot::numeroarvo(EuroBasYht2::fe_LueEnsimmainenRivi(tiedosto)) + 1) +
            QLatin1Char('K');
        if (ehdokas == QLatin1String("1K"))
            ehdokas = rt::CStr(Tilausnumerot::numeroarvo(SuurinKateiskuitinnumero()) + 1) + QLatin1Char('K');
        // The receipt number is used up the moment it is given, and given only once the number
        // file holds it: the file is the only record of it, so a number it could not keep would
        // be the next receipt's number too.
        try {
            EuroBasYht2::se_KirjoitaNumerotiedosto(tiedosto, ehdokas);
        } catch (const korvio::RuntimeError& e) {
            const QString teksti =
                QStringLiteral("Käteiskuittia ei tehty: sille ei voitu antaa numeroa %1. ").arg(ehdokas) + e.description;
            // The file stays named by the error, so that a full disk is told with its disk.
            if (const auto* f = dynamic_cast<const rt::FileError*>(&e))
                eiAnnettu = std::make_exception_ptr(rt::FileError(e.number, f->path, teksti, f->why));
            else
                eiAnnettu = std::make_exception_ptr(korvio::RuntimeError(e.number, teksti));
            return;
        }
        asetaOtsikkoon(gMyOts1, myOtsGrid(), ehdokas);
    });
    if (eiAnnettu) std::rethrow_exception(eiAnnettu);
}

QString SuurinMyyntitilausnumero() {
    return EuroBasYht2::suojattu(5009, kNumerointiModuuli, QStringLiteral("SuurinMyyntitilausnumero"), [] {
        return Tilausnumerot::suurinNumero(QStringLiteral(
            "SELECT Max(Val([Tilausnumero])) FROM Myyntitilausotsikot WHERE Right([Tilausnumero],1) <> 'K'"));
    });
}

QString SuurinOstotilausnumero() {
    return EuroBasYht2::suojattu(5009, kNumerointiModuuli, QStringLiteral("SuurinOstotilausnumero"), [] {
        return Tilausnumerot::suurinNumero(
            QStringLiteral("SELECT Max(Val([Tilausnumero])) FROM Ostotilausotsikot"));
    });
}

QString SuurinKateiskuitinnumero() {
    return EuroBasYht2::suojattu(5009, kNumerointiModuuli, QStringLiteral("SuurinKateiskuitinnumero"), [] {
        return Tilausnumerot::suurinNumero(
                   QStringLiteral("SELECT Max(Val([Tilausnumero])) FROM "
                                  "Myyntitilausotsikot WHERE Right([Tilausnumero],1) = 'K'")) +
               QLatin1Char('K');
    });
}

QString VarmastiVapaaMyyntitilausTunniste() {
    return vapaaTunniste(Puoli::Myynti, QStringLiteral("VarmastiVapaaMyyntitilausTunniste"));
}

QString VarmastiVapaaOstotilausTunniste() {
    return vapaaTunniste(Puoli::Osto, QStringLiteral("VarmastiVapaaOstotilausTunniste"));
}

} // namespace LsTiedosto

namespace Myyntitilaus {

int VerkossakinVapaaMyyntitilausnumero(const QString& alku) {
    return EuroBasYht2::suojattu(7198, QStringLiteral("frmMyyntitilaus"),
                                 QStringLiteral("VerkossakinVapaaMyyntitilausnumero"),
                                 [&] { return Tilausnumerot::vapaaNumero(Puoli::Myynti, alku); });
}

bool MyyntitilausnumeroJoKaytossa(const QString& omaLukko) {
    bool loytyi = false;
    EuroBasYht2::suojattu(
        5003, QStringLiteral("frmMyyntitilaus"), QStringLiteral("MyyntitilausnumeroJoKaytossa"), [&] {
            Tilausnumerot::numeroJoKaytossa(
                Puoli::Myynti, rt::CStr(gMyOts1(0, 1).isValid() ? gMyOts1(0, 1) : QVariant(QString())),
                omaLukko, loytyi);
        });
    return loytyi;
}

} // namespace Myyntitilaus

namespace Ostotilaus {

int VerkossakinVapaaOstotilausnumero(const QString& alku) {
    return EuroBasYht2::suojattu(7198, QStringLiteral("frmOstotilaus"),
                                 QStringLiteral("VerkossakinVapaaOstotilausnumero"),
                                 [&] { return Tilausnumerot::vapaaNumero(Puoli::Osto, alku); });
}

bool OstotilausnumeroJoKaytossa(const QString& omaLukko) {
    bool loytyi = false;
    EuroBasYht2::suojattu(
        5003, QStringLiteral("frmOstotilaus"), QStringLiteral("OstotilausnumeroJoKaytossa"), [&] {
            Tilausnumerot::numeroJoKaytossa(
                Puoli::Osto, rt::CStr(gOsOts1(0, 1).isValid() ? gOsOts1(0, 1) : QVariant(QString())),
                omaLukko, loytyi);
        });
    return loytyi;
}

} // namespace Ostotilaus
