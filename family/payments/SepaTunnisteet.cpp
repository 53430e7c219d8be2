#include "family/payments/SepaTunnisteet.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>

namespace SEPA {
namespace {

const QString kTunnisteetModuuli = QStringLiteral("SEPA");
const QString kNordic = QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0");

bool onTuote(const char* koodi) {
    return gTuotekoodi == QLatin1String(koodi);
}

db::Database avaaTaiLuo(const QString& polku) {
    if (!EuroBasYht2::fe_OnkoTiedosto(polku)) {
        try {
            return db::CreateDatabase(polku, kNordic);
        } catch (const korvio::RuntimeError& e) {
            // Another workstation created it a moment ago.
            if (e.number != korvio::err::DatabaseAlreadyExists) throw;
        }
    }
    return db::OpenDatabase(polku);
}

// Takes the next number of the series: the largest stored number plus one, or the start
// value plus one for an empty table, and stores it. The read and the insert run inside
// one BEGIN IMMEDIATE, so two workstations drawing at the same moment wait for each
// other instead of drawing the same number.
qint64 varaaNumero(const QString& polku, const QString& taulu, qint64 alku) {
    db::Database d = avaaTaiLuo(polku);
    qint64 n = 0;
    try {
        d.immediateTransaction([&] {
            if (!d.hasTable(taulu)) {
                d.Execute(QStringLiteral("CREATE TABLE [%1] (%1 LONG)").arg(taulu));
                // MAX reads the last key of the index instead of the whole table.
                d.Execute(QStringLiteral("CREATE UNIQUE INDEX [%1Avain] ON [%1] (%1)").arg(taulu));
            }
            db::Recordset rs =
                d.OpenRecordset(QStringLiteral("SELECT MAX(%1) FROM %1").arg(taulu), db::dbOpenSnapshot);
            const QVariant suurin = rs.Fields(0).Value();
            rs.Close();
            n = suurin.isNull() ? alku : std::llround(EuroBasYhteinen::fe_yleisvalNull(suurin));
            d.Execute(QStringLiteral("INSERT INTO [%1] (%1) VALUES (%2)").arg(taulu).arg(n + 1));
        });
    } catch (...) {
        d.Close();
        throw;
    }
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

QString paiva() {
    return rt::Date().toString(QStringLiteral("yyyyMMdd"));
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
