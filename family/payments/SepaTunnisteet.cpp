#include "family/payments/SepaTunnisteet.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <cmath>
#include <memory>
#include <optional>

namespace SEPA {
namespace {

const QString kTunnisteetModuuli = QStringLiteral("SEPA");
const QString kNordic = QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0");

bool onTuote(const char* koodi) {
    return gTuotekoodi == QLatin1String(koodi);
}

// A number file lies in a shared folder and may have been made by anyone: it is opened as a
// file from outside, so that no trigger of it runs with a number drawn (one that stored
// another number, or took one away, would give two payments the same identifier).
db::Database avaaTaiLuo(const QString& polku) {
    if (!EuroBasYht2::fe_OnkoTiedosto(polku)) {
        try {
            db::CreateDatabase(polku, kNordic).Close();
        } catch (const korvio::RuntimeError& e) {
            // Another workstation created it a moment ago.
            if (e.number != korvio::err::DatabaseAlreadyExists) throw;
        }
    }
    return db::openOutsideDatabase(polku, false);
}

// The series files a payment file has drawn from while it is written: each held open in
// one transaction (BEGIN IMMEDIATE) until the file is done.
struct Istunto {
    QList<std::pair<QString, db::Database>> kannat;
    // Each series drawn from (file and table): while the session holds the series' write
    // lock no one else can draw, so the next number follows from the last one drawn.
    struct Sarja {
        db::Database kanta;
        QString lisays; // the statement that stores a number
        qint64 viimeinen = 0;
    };
    QHash<QString, Sarja> sarjat;
    db::Database& kanta(const QString& polku) {
        for (auto& [p, d] : kannat)
            if (p == polku) return d;
        db::Database d = avaaTaiLuo(polku);
        d.BeginTrans();
        kannat.append({polku, d});
        return kannat.last().second;
    }
};
Istunto* g_istunto = nullptr;

// The number of an identifier that a stored value stands for: a whole number, another
// number (rounded when the largest is taken), or a text that is a whole number written as
// one ("12" in a column of text); Null for any other value (a text, a blob), which stands for
// no identifier handed out.
QVariant sarjanNumero(const QVariant& arvo) {
    switch (arvo.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return arvo;
    case QMetaType::QString: {
        bool ok = false;
        const qlonglong n = arvo.toString().toLongLong(&ok);
        return ok && QString::number(n) == arvo.toString() ? QVariant(n) : QVariant();
    }
    default:
        return {};
    }
}

// The largest number the series holds, rounded to a whole one; none when it holds no number.
// The file lies in a shared folder and anyone may have put anything into it. SQLite sorts a
// text or a blob above every number, so MAX over such a file gives that text, which would
// read as 0 and start the series again, handing out identifiers already given. So only the
// numbers count (sarjanNumero), and the next number is above all of them: no identifier
// whose number is stored is given again. A number too large to go on from (no room left for
// the next in the identifier's 35 characters, or no exact number) refuses the series,
// naming the file.
std::optional<qint64> suurinNumero(db::Database& d, const QString& polku, const QString& taulu) {
    const auto luku = [](const QVariant& v) {
        return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
               v.typeId() == QMetaType::Double;
    };
    // Numbers sort below texts and blobs: when MAX is a number every value is one, and the
    // index gives it at once. Otherwise each value is looked at.
    db::Recordset rs =
        d.OpenRecordset(QStringLiteral("SELECT MAX(%1) FROM %1").arg(taulu), db::dbOpenSnapshot);
    QVariant suurin = rs.Fields(0).Value();
    rs.Close();
    if (!suurin.isNull() && !luku(suurin)) {
        d.defineFunction(QStringLiteral("kv_sarjannumero"), sarjanNumero);
        rs = d.OpenRecordset(QStringLiteral("SELECT MAX(kv_sarjannumero(%1)) FROM %1").arg(taulu),
                             db::dbOpenSnapshot);
        suurin = rs.Fields(0).Value();
        rs.Close();
        if (!suurin.isNull() && !luku(suurin)) korvio::raise(korvio::err::TypeMismatch);
    }
    if (suurin.isNull()) return std::nullopt;
    // Below 10^15 a number is exact as a double, and an identifier with the next one and a
    // business identifier of eight digits still fits the 35 characters of the format.
    constexpr qint64 kRaja = 1000000000000000;
    const bool kokonaisluku = suurin.typeId() != QMetaType::Double;
    const double d0 = suurin.toDouble();
    const qint64 n = !std::isfinite(d0) || std::abs(d0) >= double(kRaja) ? kRaja
                     : kokonaisluku                                      ? suurin.toLongLong()
                                                                         : std::llround(d0);
    if (n + 1 >= kRaja || n <= -kRaja)
        korvio::raise(korvio::err::Overflow,
                      QStringLiteral("Maksutunnisteiden numerotiedoston %1 suurin numero %2 on liian suuri: "
                                     "seuraava numero ei mahdu tunnisteeseen. Tunnistetta ei annettu eikä "
                                     "tiedostoa muutettu. Tiedosto ei ole ohjelman tekemä: tarkista sen "
                                     "numerot. Uusi tunniste jatkaa aina suurimmasta numerosta, jotta "
                                     "mikään tunniste ei toistu.")
                          .arg(QDir::toNativeSeparators(polku), suurin.toString()));
    return n;
}

// Takes the next number of the series: the largest stored number plus one, or the start
// value plus one for an empty table, and stores it. The read and the insert run inside
// one BEGIN IMMEDIATE, so two workstations drawing at the same moment wait for each
// other instead of drawing the same number. While a payment file is written the series
// stays locked from its first draw to the file's end, so all its numbers are drawn in one
// transaction.
qint64 varaaNumero(const QString& polku, const QString& taulu, qint64 alku) {
    const bool pidetty = g_istunto != nullptr;
    const QString sarja = pidetty ? polku + QLatin1Char('|') + taulu : QString();
    if (pidetty) {
        const auto s = g_istunto->sarjat.find(sarja);
        if (s != g_istunto->sarjat.end()) {
            const qint64 seuraava = s->viimeinen + 1;
            s->kanta.executeWith(s->lisays, {seuraava});
            s->viimeinen = seuraava;
            return seuraava;
        }
    }
    db::Database d = pidetty ? g_istunto->kanta(polku) : avaaTaiLuo(polku);
    const QString lisays = QStringLiteral("INSERT INTO [%1] (%1) VALUES (?)").arg(taulu);
    qint64 n = 0;
    try {
        d.immediateTransaction([&] {
            if (!d.hasTable(taulu)) {
                d.Execute(QStringLiteral("CREATE TABLE [%1] (%1 LONG)").arg(taulu));
                // MAX reads the last key of the index instead of the whole table.
                d.Execute(QStringLiteral("CREATE UNIQUE INDEX [%1Avain] ON [%1] (%1)").arg(taulu));
            }
            const std::optional<qint64> suurin = suurinNumero(d, polku, taulu);
            n = suurin ? *suurin : alku;
            d.executeWith(lisays, {n + 1});
        });
    } catch (...) {
        if (!pidetty) d.Close();
        throw;
    }
    if (pidetty)
        g_istunto->sarjat.insert(sarja, {d, lisays, n + 1});
    else
        d.Close();
    return n + 1;
}

// The digits of the company's business identifier, for the two payment-file series.
QString ytunnuksenNumerot() {
    QString arvo;
    if (onTuote("XE"))
        arvo = EuroBasYht2::fe_IniLue(gFirmanPolku + QStringLiteral("perus.oma"), QString(),
                                      QStringLiteral("txtLYtunnus"));
    else if (onTuote("XD"))
        arvo = EuroBasYht2::fe_IniLue(gFirmanPolku + QStringLiteral("pmaksaja.oma"), QString(),
                                      QStringLiteral("LY-TUNNUS"));
    QString numerot;
    for (const QChar c : arvo)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) numerot += c;
    return numerot;
}

// Today as yyyymmdd. A payment file draws an identifier per payment: the local date comes
// from the runtime's clock, which works out the local time once a second (each working
// out reads the time zone file), and its text is made once a day.
QString paiva() {
    thread_local QDate tehty;
    thread_local QString teksti;
    const QDate tanaan = rt::Now().date();
    if (tanaan != tehty) {
        teksti = tanaan.toString(QStringLiteral("yyyyMMdd"));
        tehty = tanaan;
    }
    return teksti;
}

QString maksutiedostonTunniste(const QString& tiedosto, const QString& taulu, qint64 alkuXE, qint64 alkuXD,
                               int koodi, const QString& rutiini) {
    return EuroBasYht2::suojattu(koodi, kTunnisteetModuuli, rutiini, [&] {
        const qint64 alku = onTuote("XE") ? alkuXE : onTuote("XD") ? alkuXD : 0;
        const qint64 n = varaaNumero(gFirmanPolku + tiedosto, taulu, alku);
        QString etuliite;
        if (onTuote("XE"))
            etuliite = QStringLiteral("1-") + ytunnuksenNumerot();
        else if (onTuote("XD"))
            etuliite = QStringLiteral("2-") + ytunnuksenNumerot();
        return etuliite + QLatin1Char('-') + paiva() + QLatin1Char('-') + QString::number(n);
    });
}

} // namespace

Tunnisteistunto::Tunnisteistunto() {
    if (g_istunto) return; // an outer one holds the series already
    g_istunto = new Istunto;
    m_oma = true;
    m_luku = std::make_unique<rt::FileReadScope>();
}

Tunnisteistunto::~Tunnisteistunto() {
    try {
        lopeta();
    } catch (...) {
    }
}

void Tunnisteistunto::lopeta() {
    if (!m_oma) return;
    m_oma = false;
    m_luku.reset();
    std::unique_ptr<Istunto> istunto(g_istunto);
    g_istunto = nullptr;
    bool ok = true;
    for (auto& [polku, d] : istunto->kannat) {
        try {
            d.CommitTrans();
        } catch (...) {
            ok = false;
        }
        d.Close();
    }
    if (!ok) korvio::raise(korvio::err::PathFileAccessError);
}

QString SEPA_Tilisiirto_VapaaMsgId() {
    return maksutiedostonTunniste(QStringLiteral("sepamsg.oma"), QStringLiteral("MsgId"), 10000000, 20000000,
                                  6008, QStringLiteral("SEPA_Tilisiirto_VapaaMsgId"));
}

QString SEPA_Tilisiirto_VapaaPmtInfId() {
    return maksutiedostonTunniste(QStringLiteral("sepapmt.oma"), QStringLiteral("PmtInfId"), 11000000,
                                  21000000, 6010, QStringLiteral("SEPA_Tilisiirto_VapaaPmtInfId"));
}

QString svmigr_VapaaMessageId() {
    return EuroBasYht2::suojattu(6108, kTunnisteetModuuli, QStringLiteral("svmigr_VapaaMessageId"), [] {
        const qint64 alku = onTuote("XF") ? 10000000 : onTuote("XC") ? 20000000 : 0;
        const qint64 n =
            varaaNumero(gDataKansio + QStringLiteral("svmigrmi.oma"), QStringLiteral("MsgId"), alku);
        const QString etuliite = onTuote("XF")   ? QStringLiteral("KorvioI-")
                                 : onTuote("XC") ? QStringLiteral("KorvioL-")
                                                 : QString();
        return etuliite + paiva() + QLatin1Char('-') + QString::number(n);
    });
}

} // namespace SEPA
