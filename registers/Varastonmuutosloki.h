// The stock-change log: one row per change of a product's stock quantity, appended to the
// table Varastonmuutokset of "vamuutos.log" in the company folder. Nothing reads it back.
#pragma once
#include "platform/db/Database.h"

#include <QString>

namespace Varastonmuutosloki {

// The open log and a dynaset on its table; both stay open while the company is open and
// are replaced when the log is opened again.
extern db::Database gVmlDb;
extern db::Recordset gVmlRs;

// The folder of the log, ending in "/": the company folder for "XA"; for "XC" the folder
// of the TUOTTEET path of the company's perus.oma (the company folder when that holds no
// folder); "" for any other product code. Failures: error logger 7602.
QString vml_Kansio();

// Opens the log of the company, creating it with its empty table when missing.
// Failures: error logger 7601; the log then stays closed.
void vml_AlustaVarastonmuutosloki();

// Appends one row; the ID is the largest ID + 1, read and written in one immediate
// transaction so that two workstations never write the same ID. Failures: error logger
// 7603; the caller's stock change stays.
void vml_KirjaaTapahtuma(const QString& tuotenumero, const QString& nimike, double ennen, double muutos,
                         double jalkeen, const QString& numero, const QString& paivays,
                         const QString& tyovaihe, const QString& aliohjelma);

// Closes the log (the automatic backup does this before it copies the company folder).
void vml_Sulje();

// Joins the log to the opening of a company (Aloitus::liitokset().alustaVarastonmuutosloki).
void asennaVarastonmuutosloki();

} // namespace Varastonmuutosloki
