// An invoice database of the family's invoicing program with rows of its sales ledger
// Reskontra (and invoice headers), for the tests of the lists that read them.
#pragma once
#include "family/reports/invoicing/Laskutietokanta.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <QVariantMap>

namespace reskontratesti {

// A new, empty invoice database at the path (a file there is removed first).
inline void luoLaskukanta(const QString& polku) {
    QFile::remove(polku);
    Syotto::LuoSaveTietokanta(polku);
}

// Appends one row of the table with the given columns (the others Null), in one go.
inline void lisaa(const QString& polku, const QString& taulu, const QVariantMap& kentat) {
    db::Database kanta = db::OpenDatabase(polku);
    db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
    rs.AddNew();
    for (auto it = kentat.begin(); it != kentat.end(); ++it)
        rs[it.key()] = it.value();
    rs.Update();
    rs.Close();
    kanta.Close();
}

// A ledger row of an invoice: its number, date, customer, amount and due date.
inline void reskontraan(const QString& polku, const QString& numero, const QString& pvm, const QString& nimi,
                        const QVariant& laskutettu, const QVariantMap& muut = {}) {
    QVariantMap k = muut;
    k["Laskunnumero"] = numero;
    k["Laskun pvm"] = pvm;
    k["Asiakkaan nimi"] = nimi;
    if (laskutettu.isValid()) k["Laskutettu mk"] = laskutettu;
    lisaa(polku, "Reskontra", k);
}

} // namespace reskontratesti
