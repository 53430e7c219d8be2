#include "registers/KoAstuoteNumerot.h"

#include "foundation/EuroBasYht2.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

namespace KoAstuote {

namespace {

// A table or field name in brackets for the classic dialect. A bracket inside would end
// the name early and let the rest be read as SQL, so such a name is refused outright:
// no table or field of the system carries one.
QString hakasulkeissa(const QString& nimi) {
    if (nimi.contains(QLatin1Char(']')) || nimi.contains(QLatin1Char('[')))
        korvio::raise(korvio::err::ItemNotInCollection);
    return QLatin1Char('[') + nimi + QLatin1Char(']');
}

} // namespace

// The largest Val of the field over its non-empty values; Null when there is none.
QVariant SuurinArvo(const QString& tietokanta, const QString& taulu, const QString& kentta) {
    db::Database kanta = db::OpenDatabase(tietokanta);
    const QString k = hakasulkeissa(kentta);
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT Max(Val(%1)) AS Suurin FROM %2 WHERE %1 Is Not "
                                                          "Null AND %1 <> ''")
                                               .arg(k, hakasulkeissa(taulu)),
                                           db::dbOpenSnapshot);
    const QVariant suurin = rs.Fields(0).Value();
    rs.Close();
    return suurin;
}

QString VapaaNumero(const QString& tietokanta, const QString& taulu, const QString& kentta) {
    const QVariant suurin = SuurinArvo(tietokanta, taulu, kentta);
    if (rt::IsNull(suurin))
        return kentta.contains(QLatin1String("unniste")) ? QStringLiteral("1") : QStringLiteral("1001");
    return rt::Format(QVariant(rt::CDbl(suurin) + 1), QStringLiteral("General Number"));
}

QString VapaaMyyjanumero(const QString& tietokanta, const QString& taulu, const QString& kentta) {
    return EuroBasYht2::suojattu(1010, QStringLiteral("KoAsTuote"), QStringLiteral("VapaaMyyjanumero"), [&] {
        const QVariant suurin = SuurinArvo(tietokanta, taulu, kentta);
        if (rt::IsNull(suurin)) return QStringLiteral("1001");
        // Str writes a point and a leading blank for positive numbers; the blank goes.
        return rt::Str(rt::CDbl(suurin) + 1).trimmed();
    });
}

} // namespace KoAstuote
