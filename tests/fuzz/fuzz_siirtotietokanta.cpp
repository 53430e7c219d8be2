// The sales-order transfer file imported into the open company through the import dialog of
// the sales window's File menu: the path typed, Tuo pressed, every question answered with its
// default button (No to importing over orders of the same number). The input is the transfer
// file itself when it begins as a database file ("SQLite format 3"); otherwise it is lines
// that fill a file of the export's layout (made by the export from an empty range) and the
// company: "O;Tunniste;Tilausnumero" a header of the file, "R;Tunniste;Tilausnumero" a row of
// the file, "Y;Tunniste;Tilausnumero" an order of the company with one row; a field "NULL" is
// Null, other lines are skipped.
// Promises checked: the transfer file is never changed; an import that tells the user
// something (a refusal, a question answered No, a reported failure) leaves the company's
// orders as they were; an import that says nothing either finds no header in the file and
// changes nothing, or adds every header and row of the file with its identifier moved by one
// offset, the smallest to the first whole number above the company's largest identifier and
// the largest still within the Long range, so no order of the file lands on an order of the
// company or on another order of the file, and every row stays with its header.
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/frmSiirtoTuo.h"
#include "shell/siirtoTietokanta.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

const QStringList kTaulut = {QStringLiteral("Myyntitilausotsikot"), QStringLiteral("Myyntitilausrivit")};

// One record as the promises look at it: its order number, its identifier and all its
// columns as text.
struct Tietue {
    QString numero;
    QVariant tunniste;
    QString koko;
};
using Taulut = QList<QList<Tietue>>;

// The records of the two tables of a database, each table in its stored order; nothing when
// they cannot be read.
std::optional<Taulut> lue(const QString& polku) {
    try {
        Taulut out;
        db::Database k = db::OpenDatabase(polku, false, true);
        for (const QString& taulu : kTaulut) {
            QList<Tietue> tietueet;
            db::Recordset rs = k.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(taulu), db::dbOpenForwardOnly);
            for (; !rs.Eof(); rs.MoveNext()) {
                Tietue t;
                QStringList kentat;
                for (int i = 0; i < rs.getFields().Count(); ++i) {
                    const QVariant v = rs[i].Value();
                    const QString nimi = rs[i].Name();
                    if (nimi.compare(QLatin1String("Tunniste"), Qt::CaseInsensitive) == 0) t.tunniste = v;
                    if (nimi.compare(QLatin1String("Tilausnumero"), Qt::CaseInsensitive) == 0) t.numero = v.toString();
                    kentat << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
                }
                t.koko = kentat.join(QLatin1Char('|'));
                tietueet << t;
            }
            rs.Close();
            out << tietueet;
        }
        k.Close();
        return out;
    } catch (const korvio::RuntimeError&) {
        return std::nullopt;
    }
}

QStringList kokonaan(const QList<Tietue>& tietueet) {
    QStringList out;
    for (const Tietue& t : tietueet) out << t.koko;
    return out;
}

QVariant kentta(const QStringList& kentat, int i) {
    const QString k = kentat.value(i);
    return k == QLatin1String("NULL") ? QVariant() : QVariant(k);
}

// The whole number an identifier is written as, if it is one in plain form.
std::optional<qint64> kokonaisluku(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    if (!ok || QString::number(n) != v.toString()) return std::nullopt;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QByteArray tavut = fuzz::tavut(data, size);
    const QString usb = fuzz::kansio() + QStringLiteral("/usb");
    const QString tiedosto = usb + QStringLiteral("/siirto.qcx");
    QDir(usb).removeRecursively();
    QDir().mkpath(usb);

    if (tavut.startsWith(QByteArray("SQLite format 3\0", 16))) {
        fuzz::kirjoita(tiedosto, tavut);
    } else {
        // A file of the export's layout with no order in it, then the input's records.
        siirtoTietokanta::VieSiirtotietokantaan(QStringLiteral("-1"), QStringLiteral("-1"), tiedosto);
        db::Database siirto = db::OpenDatabase(tiedosto);
        db::Database yritys = db::OpenDatabase(Globaalit::gdbkvx);
        siirto.BeginTrans();
        yritys.BeginTrans();
        for (const QString& rivi : fuzz::teksti(data, size).split(QLatin1Char('\n'))) {
            const QStringList kentat = rivi.split(QLatin1Char(';'));
            const QString laji = kentat.value(0).trimmed();
            const QVariantList arvot{kentta(kentat, 1), kentta(kentat, 2)};
            const QString lisays = QStringLiteral("INSERT INTO [%1] ([Tunniste], [Tilausnumero]) VALUES (?, ?)");
            if (laji == QLatin1String("O"))
                siirto.executeWith(lisays.arg(kTaulut[0]), arvot);
            else if (laji == QLatin1String("R"))
                siirto.executeWith(lisays.arg(kTaulut[1]), arvot);
            else if (laji == QLatin1String("Y"))
                for (const QString& taulu : kTaulut) yritys.executeWith(lisays.arg(taulu), arvot);
        }
        siirto.CommitTrans();
        yritys.CommitTrans();
        siirto.Close();
        yritys.Close();
    }

    const QByteArray tiedostoEnnen = fuzz::lueTiedosto(tiedosto);
    // Read from a copy: the program's own opening of a file in WAL mode turns it into
    // rollback mode, and the file must reach the import as it was made.
    const QString luettava = usb + QStringLiteral("/luettava.qcx");
    QFile::copy(tiedosto, luettava);
    const std::optional<Taulut> tuotavat = lue(luettava);
    const std::optional<Taulut> ennen = lue(Globaalit::gdbkvx);
    VAATII(ennen.has_value(), "the company cannot be read");
    // The company's largest identifier as the import reads it, 0 at least.
    double suurin = 0;
    for (const QList<Tietue>& taulu : *ennen)
        for (const Tietue& t : taulu)
            if (!t.tunniste.isNull()) suurin = std::max(suurin, rt::Val(t.tunniste.toString()));

    fuzz::taustaosa().onModal<frmSiirtoTuo>([&](frmSiirtoTuo& f) {
        f.txtSiirtoTiedosto.setText(tiedosto);
        fuzz::taustaosa().click(f.cmdTuo);
        if (f.Visible()) f.Unload();
    });
    frmSiirtoTuo::avaa();

    VAATII(fuzz::lueTiedosto(tiedosto) == tiedostoEnnen, "the import changed the transfer file");
    const std::optional<Taulut> jalkeen = lue(Globaalit::gdbkvx);
    VAATII(jalkeen.has_value(), "the company cannot be read after the import");
    const QStringList viestit = fuzz::taustaosa().laatikot() + fuzz::raportit();
    bool muuttui = false;
    for (int i = 0; i < 2; ++i) muuttui = muuttui || kokonaan((*jalkeen)[i]) != kokonaan((*ennen)[i]);
    if (!viestit.isEmpty()) {
        VAATII(!muuttui, "the company changed though the user was told: " + viestit.join('\n'));
        return 0;
    }
    if (!muuttui) {
        VAATII(tuotavat && (*tuotavat)[0].isEmpty(), "a file with headers imported nothing without a word");
        return 0;
    }

    // Imported: each table keeps the company's records as they were, then holds the file's.
    VAATII(tuotavat.has_value(), "an unreadable file was imported");
    QList<QPair<QString, qint64>> tiedostossa, tuodut;
    std::optional<qint64> pieninTiedostossa, pieninTuotu;
    for (int i = 0; i < 2; ++i) {
        const QList<Tietue>& vanhat = (*ennen)[i];
        const QList<Tietue>& kaikki = (*jalkeen)[i];
        VAATII(kokonaan(kaikki.mid(0, vanhat.size())) == kokonaan(vanhat), "the company's " + kTaulut[i] + " changed");
        VAATII(kaikki.size() == vanhat.size() + (*tuotavat)[i].size(),
               QStringLiteral("%1 of %2 records of %3 imported")
                   .arg(kaikki.size() - vanhat.size())
                   .arg((*tuotavat)[i].size())
                   .arg(kTaulut[i]));
        for (const Tietue& t : (*tuotavat)[i]) {
            const std::optional<qint64> n = kokonaisluku(t.tunniste);
            VAATII(n.has_value(), "the identifier \"" + t.tunniste.toString() + "\" was imported, no whole number");
            tiedostossa.append({kTaulut[i] + '|' + t.numero, *n});
            pieninTiedostossa = std::min(pieninTiedostossa.value_or(*n), *n);
        }
        for (const Tietue& t : kaikki.mid(vanhat.size())) {
            const std::optional<qint64> n = kokonaisluku(t.tunniste);
            VAATII(n.has_value() && *n <= 2147483647, "an order was imported as \"" + t.tunniste.toString() + '"');
            tuodut.append({kTaulut[i] + '|' + t.numero, *n});
            pieninTuotu = std::min(pieninTuotu.value_or(*n), *n);
        }
    }
    VAATII(pieninTuotu && double(*pieninTuotu) == std::floor(suurin) + 1,
           QStringLiteral("the smallest imported identifier is %1 with the company's largest %2")
               .arg(pieninTuotu.value_or(0))
               .arg(suurin, 0, 'g', 17));
    const qint64 siirtyma = *pieninTuotu - *pieninTiedostossa;
    for (auto& [numero, n] : tiedostossa) n += siirtyma;
    std::sort(tiedostossa.begin(), tiedostossa.end());
    std::sort(tuodut.begin(), tuodut.end());
    VAATII(tuodut == tiedostossa, QStringLiteral("the records were not moved by one offset of %1").arg(siirtyma));
    return 0;
}
