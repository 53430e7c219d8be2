// A register opened as the row view opens it, for the harnesses of the register imports,
// and the stored rows of a table to compare before and after.
#pragma once
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "registers/KoGlobaalit.h"

#include <QStringList>

namespace fuzz {

// Opens a table of the company database as the register of the work stage ("tk" products,
// "ak" customers, "pk" a quick register of any table).
inline void avaaRekisteri(db::Database& kanta, const QString& taulu, const QString& vaihe) {
    Globaalit::gTyovaihe = vaihe;
    KoGlobaalit::gdbKortisto = Globaalit::gdbkvx;
    KoGlobaalit::gKortistoTaulu = taulu;
    if (vaihe == QLatin1String("tk")) {
        KoGlobaalit::gKortistoTyyppi = QStringLiteral("tuote");
        KoGlobaalit::gKortistoSana = QStringLiteral("tuote");
        KoGlobaalit::gKortistoLajinTaulu = QStringLiteral("Tuotteet");
    } else if (vaihe == QLatin1String("ak")) {
        KoGlobaalit::gKortistoTyyppi = QStringLiteral("asiakas");
        KoGlobaalit::gKortistoSana = QStringLiteral("asiakas");
        KoGlobaalit::gKortistoLajinTaulu = QStringLiteral("Asiakkaat");
    } else {
        KoGlobaalit::gKortistoTyyppi = QStringLiteral("pika");
        KoGlobaalit::gKortistoSana.clear();
        KoGlobaalit::gKortistoLajinTaulu = QStringLiteral("Myyntitilausotsikot");
    }
    KoGlobaalit::gKortistoTarkenne = QStringLiteral("kvx");
    KoGlobaalit::gKortistoRs = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
}

// Every stored row of a table, its fields' texts joined, in stored order.
inline QStringList taulunRivit(db::Database& kanta, const QString& taulu) {
    QStringList rivit;
    db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QString r;
        for (int i = 0; i < rs.FieldCount(); ++i)
            r += rs.Fields(i).text() + QLatin1Char('|');
        rivit << r;
    }
    return rivit;
}

} // namespace fuzz
