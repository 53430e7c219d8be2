// The stock-change log "vamuutos.log": opening or creating it and appending one row per
// stock change, on its own or inside a stock posting's transaction.
#include "registers/Varastonmuutosloki.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/Kaynnistys.h"

#include <QDateTime>
#include <QFileInfo>

namespace Varastonmuutosloki {

db::Database gVmlDb;

namespace {

const QString kModuuli = QStringLiteral("Varastonmuutosloki");

const bool g_reset = [] {
    Globaalit::addSharedStateReset([] { vml_Sulje(); });
    return true;
}();

QString lopussaKauttaviiva(const QString& kansio) {
    if (kansio.isEmpty() || kansio.endsWith(QLatin1Char('/'))) return kansio;
    return kansio + QLatin1Char('/');
}

QString ohjelmanNimi() {
    if (gTuotekoodi == QLatin1String("XA")) return QStringLiteral("Korvio Tilaustenkäsittely");
    if (gTuotekoodi == QLatin1String("XC")) return QStringLiteral("Korvio Laskutus");
    return {};
}

const QString kTaulu = QStringLiteral("Varastonmuutokset");

QString lokitiedosto() {
    const QString kansio = vml_Kansio();
    // Without a company folder the log would land in the working directory.
    if (kansio.isEmpty()) korvio::raise(korvio::err::PathNotFound);
    return rt::findPath(kansio + QStringLiteral("vamuutos.log"));
}

// The log opened, made whole with its table when missing (or left empty by a failure). The
// index on ID keeps drawing the next ID one lookup however long the log grows; older logs
// gain it here.
db::Database avaaTaiLuo(const QString& polku) {
    db::Database kanta = EuroBasYht2::fe_AvaaTaiLuoKokonaisena(polku, kTaulu, [](db::Database& uusi) {
        uusi.Execute(QStringLiteral("CREATE TABLE [Varastonmuutokset] (ID LONG, Tuotenumero TEXT(255), "
                                    "Nimike TEXT(255), Ennen DOUBLE, Muutos DOUBLE, [Jälkeen] DOUBLE, "
                                    "Ohjelma TEXT(255), Numero TEXT(255), [Päiväys] TEXT(255), "
                                    "[Leimapäiväys] TEXT(255), Leimakellonaika TEXT(255), "
                                    "[Työvaihe] TEXT(255), Aliohjelma TEXT(255))"));
        uusi.Execute(QStringLiteral("CREATE INDEX ID ON Varastonmuutokset (ID)"));
    });
    try {
        // Every opening but the first finds the index there.
        if (!kanta.hasIndex(kTaulu, QStringLiteral("ID")))
            kanta.Execute(QStringLiteral("CREATE INDEX ID ON Varastonmuutokset (ID)"));
    } catch (const korvio::RuntimeError& e) {
        // Another workstation may make it at the same moment.
        if (!e.detail.contains(QLatin1String("already exists"))) {
            kanta.Close();
            throw;
        }
    }
    return kanta;
}

// The rows into `taulu` (the table, with IN 'file' when attached) of the database's
// running transaction, numbered on from the largest ID. That ID is read once: after the
// first row the transaction holds the log's write lock, so the largest ID is always the
// row just written. The insert keeps its text from row to row, the values bound, so a
// posting of many rows translates and prepares it once.
void lisaaRivit(db::Database& kanta, const QString& taulu, const QVector<Rivi>& rivit) {
    if (rivit.isEmpty()) return;
    db::Recordset suurin =
        kanta.OpenRecordset(QStringLiteral("SELECT Max([ID]) FROM ") + taulu, db::dbOpenSnapshot);
    qint64 id = 0;
    if (!suurin.Eof()) {
        const QVariant arvo = suurin.Fields(0).Value();
        id = rt::IsNull(arvo) ? 0 : static_cast<qint64>(rt::Fix(rt::CDbl(arvo)));
    }
    suurin.Close();
    const QString nimi = ohjelmanNimi();
    const QVariant ohjelma = nimi.isEmpty() ? QVariant() : QVariant(nimi);
    const QString lisays =
        QStringLiteral("INSERT INTO ") + taulu +
        QStringLiteral(" (ID, Tuotenumero, Nimike, Ennen, Muutos, [Jälkeen], Ohjelma, Numero, [Päiväys], "
                       "[Leimapäiväys], Leimakellonaika, [Työvaihe], Aliohjelma) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The stamp of each row is the clock as it writes the row. Texts, not dates: they read
    // as the workstation showed them when written. The clock moves in whole seconds, so
    // the texts are made again only when its second has moved on.
    QDate leimaPvm;
    QTime leimaAika;
    QVariant pvmTeksti, aikaTeksti;
    for (const Rivi& r : rivit) {
        const QDateTime nyt = rt::Now();
        if (nyt.date() != leimaPvm || nyt.time() != leimaAika) {
            leimaPvm = nyt.date();
            leimaAika = nyt.time();
            pvmTeksti = rt::CStr(QVariant(leimaPvm));
            aikaTeksti = rt::CStr(QVariant(leimaAika));
        }
        kanta.executeWith(lisays, {++id, r.tuotenumero, r.nimike, r.ennen, r.muutos, r.jalkeen,
                                   ohjelma, r.numero, r.paivays, pvmTeksti, aikaTeksti, r.tyovaihe, r.aliohjelma});
    }
}

} // namespace

QString vml_Kansio() {
    return EuroBasYht2::suojattu(7602, kModuuli, QStringLiteral("vml_Kansio"), [] {
        if (gTuotekoodi == QLatin1String("XA")) return lopussaKauttaviiva(gFirmanPolku);
        if (gTuotekoodi == QLatin1String("XC")) {
            // The invoicing program keeps its products in another company's database:
            // the log lives beside that database.
            const QString tuotteet = rt::fixPath(
                EuroBasYht2::fe_LueIni(lopussaKauttaviiva(gFirmanPolku) + QStringLiteral("perus.oma"),
                                       QString(), QStringLiteral("TUOTTEET")));
            const int viiva = tuotteet.lastIndexOf(QLatin1Char('/'));
            if (viiva < 0) return lopussaKauttaviiva(gFirmanPolku);
            return tuotteet.left(viiva + 1);
        }
        return QString();
    });
}

void vml_Sulje() {
    try {
        if (gVmlDb) gVmlDb.Close();
    } catch (...) {
    }
    gVmlDb = {};
}

void vml_AlustaVarastonmuutosloki() {
    EuroBasYht2::suojattu(7601, kModuuli, QStringLiteral("vml_AlustaVarastonmuutosloki"), [] {
        vml_Sulje();
        gVmlDb = avaaTaiLuo(lokitiedosto());
    });
}

void vml_KirjaaTapahtuma(const QString& tuotenumero, const QString& nimike, double ennen, double muutos,
                         double jalkeen, const QString& numero, const QString& paivays,
                         const QString& tyovaihe, const QString& aliohjelma) {
    EuroBasYht2::suojattu(7603, kModuuli, QStringLiteral("vml_KirjaaTapahtuma"), [&] {
        if (!gVmlDb) korvio::raise(korvio::err::ObjectVariableNotSet);
        // The largest ID and the new row in one immediate transaction: another
        // workstation appending at the same moment waits, so IDs stay unique.
        gVmlDb.immediateTransaction([&] {
            lisaaRivit(
                gVmlDb, kTaulu,
                {{tuotenumero, nimike, ennen, muutos, jalkeen, numero, paivays, tyovaihe, aliohjelma}});
        });
    });
}

Liitos::Liitos() {
    m_tiedosto = lokitiedosto();
    m_kanta = db::OpenDatabase(gdbkvx);
    try {
        // A log missing, or left empty by a failure, is made before it is attached.
        if (const QFileInfo loki(m_tiedosto); !loki.exists() || loki.size() == 0) avaaTaiLuo(m_tiedosto).Close();
        if (m_kanta.transactionDepth() == 0) {
            m_kanta.attach(m_tiedosto);
            m_liitetty = true;
        }
    } catch (...) {
        m_kanta.Close();
        throw;
    }
}

Liitos::~Liitos() {
    try {
        if (m_liitetty) m_kanta.detach(m_tiedosto);
    } catch (...) {
    }
    try {
        m_kanta.Close();
    } catch (...) {
    }
}

void Liitos::kirjaa(const QVector<Rivi>& rivit) {
    // Without the caller's transaction the rows and their IDs would stand alone.
    if (m_kanta.transactionDepth() == 0) korvio::raise(korvio::err::InvalidOperation);
    lisaaRivit(m_kanta, kTaulu + QStringLiteral(" IN ") + db::sql::quote(m_tiedosto), rivit);
}

void asennaVarastonmuutosloki() {
    Aloitus::liitokset().alustaVarastonmuutosloki = [] { vml_AlustaVarastonmuutosloki(); };
}

} // namespace Varastonmuutosloki
