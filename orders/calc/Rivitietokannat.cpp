#include "orders/calc/Rivitietokannat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "shell/KoAstuote.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace Syotto {
namespace {

const QString kLokaali = QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0");

QString taulu(bool osto) {
    return QString::fromUtf8(osto ? kOsRiviTaulu : kMyRiviTaulu);
}

// A new database appears under its name whole or not at all: made under a name of its
// own beside it and renamed into place, so that nobody opens a file without its table.
template <class F> void luoValmiina(const QString& polku, F&& teko) {
    const QString keskenerainen = polku + QStringLiteral(".%1.uusi").arg(::getpid());
    QFile::remove(keskenerainen);
    try {
        teko(keskenerainen);
    } catch (const korvio::RuntimeError& e) {
        QFile::remove(keskenerainen);
        // The work name is the program's own: a full disk is told of the database it was to be.
        if (e.number == korvio::err::DiskFull) rt::raiseFileError(korvio::err::DiskFull, polku, ENOSPC);
        throw;
    } catch (...) {
        QFile::remove(keskenerainen);
        throw;
    }
    if (::rename(QFile::encodeName(keskenerainen).constData(), QFile::encodeName(polku).constData()) != 0) {
        const int virhe = errno;
        QFile::remove(keskenerainen);
        rt::raiseFileError(korvio::err::PathFileAccessError, polku, virhe);
    }
}

// Makes the file at `kopio` a copy of the database at `lahde`. A copy that exists is
// rebuilt in place rather than deleted: the order window's data control may hold it open,
// and a file replaced under an open connection would leave the window on the old rows.
void korvaaKopiolla(const QString& lahde, const QString& kopio) {
    if (!QFileInfo::exists(kopio)) {
        luoValmiina(kopio, [&](const QString& uusi) { db::backupDatabase(lahde, uusi); });
        return;
    }
    db::Database kohde;
    try {
        kohde = db::OpenDatabase(kopio);
    } catch (const korvio::RuntimeError& e) {
        // Not a database at all (a broken file left behind): nothing can hold it open.
        if (e.number != korvio::err::DatabaseNotRecognized) throw;
        if (!QFile::remove(kopio)) rt::raiseFileError(korvio::err::PermissionDenied, kopio, errno);
        luoValmiina(kopio, [&](const QString& uusi) { db::backupDatabase(lahde, uusi); });
        return;
    }
    db::Database alku = db::OpenDatabase(lahde);
    db::TableDefs vanhat = kohde.getTableDefs();
    for (const QString& nimi : vanhat.names())
        vanhat.Delete(nimi);
    db::TableDefs uudet = alku.getTableDefs();
    for (const QString& nimi : uudet.names()) {
        db::TableDef lahdeTaulu = uudet[nimi];
        db::TableDef t = kohde.CreateTableDef(nimi);
        db::FieldDefs kentat = lahdeTaulu.Fields();
        for (int i = 0; i < kentat.Count(); ++i) {
            const db::FieldDef k = kentat[i];
            t.Fields().Append(t.CreateField(k.Name(), k.Type(), k.Size()));
        }
        // The source is always an emptied or new database, so the layout is all to copy.
        kohde.getTableDefs().Append(t);
    }
    kohde.Close();
    alku.Close();
}

void tyhjenna(const QString& polku, bool osto) {
    db::Database d = db::OpenDatabase(polku);
    d.Execute("DELETE * FROM [" + taulu(osto) + "]");
    d.Close();
}

} // namespace

QVector<Rivisarake> tyoriviSarakkeet(bool osto) {
    // The working table is the company's row table less its first columns, so the two
    // layouts cannot drift apart: saving and reopening copy rows by position.
    const KoAstuote::Taulu yritys = KoAstuote::yritystietokannanTaulu(taulu(osto));
    QVector<Rivisarake> sarakkeet;
    for (int i = kOhitetutSarakkeet; i < yritys.kentat.size(); ++i)
        sarakkeet.append({yritys.kentat[i].nimi, yritys.kentat[i].tyyppi});
    return sarakkeet;
}

QStringList tyoriviSarakenimet(bool osto) {
    QStringList nimet;
    for (const Rivisarake& s : tyoriviSarakkeet(osto))
        nimet.append(s.nimi);
    return nimet;
}

QString tyorivitaulunLuontilause(bool osto) {
    KoAstuote::Taulu t;
    t.nimi = taulu(osto);
    for (const Rivisarake& s : tyoriviSarakkeet(osto))
        t.kentat.append({s.nimi, s.tyyppi});
    return KoAstuote::luontilause(t);
}

QString tyorivitietokanta(bool osto) {
    return Globaalit::gTempKansio + QString::fromUtf8(osto ? kOsRiviDb : kMyRiviDb);
}

QString apurivitietokanta(bool osto) {
    return Globaalit::gTempKansio + QString::fromUtf8(osto ? kOsRivi2 : kMyRivi2);
}

void luoTyorivitietokanta(bool osto) {
    const QString rutiini = osto ? QStringLiteral("LuoOstotilausriviApuTietokanta")
                                 : QStringLiteral("LuoMyyntitilausriviApuTietokanta");
    EuroBasYht2::suojattu(5021, QStringLiteral("syotto"), rutiini, [&] {
        // The private temporary folder holds this workstation's work files only.
        db::addWorkFolder(Globaalit::gTempKansio);
        const QString polku = tyorivitietokanta(osto);
        const QString kopio = apurivitietokanta(osto);
        if (QFileInfo::exists(polku)) {
            // Emptied and kept with the layout it has.
            tyhjenna(polku, osto);
            if (QFileInfo::exists(kopio))
                tyhjenna(kopio, osto);
            else
                korvaaKopiolla(polku, kopio);
            return;
        }
        luoValmiina(polku, [&](const QString& uusi) {
            db::Database d = db::CreateDatabase(uusi, kLokaali);
            d.Execute(tyorivitaulunLuontilause(osto));
            d.Close();
        });
        korvaaKopiolla(polku, kopio);
    });
}

void LuoMyyntitilausriviApuTietokanta() {
    luoTyorivitietokanta(false);
}

void LuoOstotilausriviApuTietokanta() {
    luoTyorivitietokanta(true);
}

QVariant TyhjaNulliksi(const QVariant& teksti) {
    const QString t = rt::Trim(teksti.isNull() ? QString() : teksti.toString());
    if (t.isEmpty()) return {};
    return t;
}

} // namespace Syotto
