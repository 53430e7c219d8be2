// Imports of the product family's older register files: DOS seller cards into the supplier
// register, another card-register program's binary card files into the customer or product
// register, DOS open purchase items into the purchase ledger, the second entry point of the
// live DOS card import, and the seller-name capitalisation. Each import appends rows and
// writes complete cards and invoices in one transaction; on a failure the complete ones
// before it are kept and the failure is reported.
#pragma once
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace KoTiedosto {

// The other card-register program, as its name appears in the file dialog's title and
// filter and in the caption of the field map.
extern const QString kRekOhjelma;

// Appends every complete 12-line card of the DOS seller card file to gKortistoRs (lines 1
// to 10: nimi, Lisänimi, osoite, paikka, puhelin, fax, numero, Pankki, tili, asno; CP850,
// right-trimmed). A file ending inside a card keeps the cards before it and reports
// (4241, "KoTiedosto", "YhdistaDOSmyyjakortisto").
void YhdistaDOSmyyjakortisto(const QString& polku);

// Asks for the other program's definition file ("…$oma.rek"), shows the field map
// frmRekKentat and appends every record of its data file ("…$rek.rek") to gKortistoRs.
// Failures, also a data file whose last record is cut short (the complete records stay):
// (2, "KoTiedosto", "YhdistaRekKortisto").
void YhdistaRekKortisto();

// Asks for a DOS open-items file and appends its 24-line invoices to Ostolaskut of the
// company's purchase-ledger database (<company folder>/<folder name>.qex) with tila "1".
// A missing database or table writes nothing. Failures: (148, "KoTiedosto",
// "YhdistaDOSavoimet").
void YhdistaDOSavoimet();

// The live DOS card import (KoTiedosto::YhdistaDOSkortisto) reporting its failures under
// this name: (18, "KoTiedosto", "YhdistaDOSkortistoVanha").
void YhdistaDOSkortistoVanha();

// Seller names of myyja.kvm (Myyjät.Nimi) and malli.qex (Ostolaskut.[Myyjän nimi]) in the
// company folder become their first letter in upper case and the rest in lower case; a Null
// name stays Null. Failures: (29, "KoTiedosto", "YhdenmukaistaMyyjanNimet").
void YhdenmukaistaMyyjanNimet();

// ---- The other program's file format --------------------------------------------------------

// The field names (from OEM) and widths of a definition file.
struct RekMaarittely {
    QStringList nimet;
    QList<int> leveydet;
    int tietueenPituus() const; // the widths summed plus the 4 leading bytes
};
// Reads a definition file; raises on a file shorter than its field count asks, and with 6 on a
// count or width outside the 16-bit range the other program keeps them in.
RekMaarittely fe_LueRekMaarittely(const QString& polku);
// The data file beside a definition file: the three characters that begin seven characters
// before the end of the path become "rek".
QString fe_RekDataTiedosto(const QString& maarittely);
// Appends every record of the data file to rs: for register field k with source field
// kartta[k] > 0 the piece of that source field (a Double field read as a number, any other
// right-trimmed). Raises 62 after storing the complete records when the file ends inside a
// record. Returns the number of records stored.
int se_LueRekKortit(db::Recordset& rs, const QString& data, const RekMaarittely& m, const QList<int>& kartta);

// The purchase-ledger database of the open company.
QString fe_OstoreskontranTietokanta();

} // namespace KoTiedosto
