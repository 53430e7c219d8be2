// The VAT breakdown of many stored documents at once, each document's rates made to add up
// to its header's final sum by the same rules as the open document's breakdown.
#pragma once
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace ALV {

// A condition on the row table: SQL with ? for each value, the values bound in order.
struct Ehto {
    QString sql;
    QVariantList arvot;
};

// The breakdown by rate of every stored document of the current stage ("my" sales, "os"
// purchase) whose order date is in the period (both ends included), or that meets the
// condition, or of every document (kaikki, into "~alvluo9.tmp" instead of "~alvrs9.tmp").
// One row per document and rate in ALVerittely of a scratch database of the worker folder
// (Laskuntunniste, Lsno, LsPvm, Asno, alvPros, Peruste, Vero, Verollinen) ordered by date,
// number, identifier and rate from the highest. A document's header is found by its
// identifier whatever its date; a document without one keeps its amounts. The third
// argument is not used. Nothing after a failure (6602, "alv", "alv_RsSuhteutettuna").
db::Recordset alv_RsSuhteutettuna(const QDate& alku, const QDate& loppu, const QVariant& kolmas = {},
                                  const std::optional<Ehto>& ehto = std::nullopt, bool kaikki = false);

} // namespace ALV
