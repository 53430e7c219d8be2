// The stock-change log: one row per change of a product's stock quantity, appended to the
// table Varastonmuutokset of "vamuutos.log" in the company folder. Nothing reads it back.
// Stock postings write their rows through the company database with the log attached, in
// the posting's own transaction, so that the rows commit or roll back with the stock.
#pragma once
#include "platform/db/Database.h"

#include <QString>
#include <QVector>

namespace Varastonmuutosloki {

// One change of one product's stock, as a log row keeps it.
struct Rivi {
    QString tuotenumero, nimike;
    double ennen, muutos, jalkeen;
    QString numero, paivays, tyovaihe, aliohjelma;
};

// The open log; it stays open while the company is open and is replaced when the log is
// opened again.
extern db::Database gVmlDb;

// The folder of the log, ending in "/": the company folder for "XA"; for "XC" the folder
// of the TUOTTEET path of the company's perus.oma (the company folder when that holds no
// folder); "" for any other product code. Failures: error logger 7602.
QString vml_Kansio();

// Opens the log of the company, creating it with its empty table when missing; an older
// log gains the index on ID that drawing the next ID reads. Failures: error logger 7601;
// the log then stays closed.
void vml_AlustaVarastonmuutosloki();

// Appends one row on its own; the ID is the largest ID + 1, read and written in one
// immediate transaction so that two workstations never write the same ID. Failures:
// error logger 7603.
void vml_KirjaaTapahtuma(const QString& tuotenumero, const QString& nimike, double ennen, double muutos,
                         double jalkeen, const QString& numero, const QString& paivays,
                         const QString& tyovaihe, const QString& aliohjelma);

// The log attached to the company database (Globaalit::gdbkvx) for one business operation.
// Made before the operation's transaction begins (SQLite attaches files only outside a
// transaction): it creates the log when missing and attaches it, and detaches it again
// when it goes. Made inside a running transaction it attaches nothing: the operation that
// began the transaction has attached the log already, else the first write fails.
// Raises on failure.
class Liitos {
  public:
    Liitos();
    ~Liitos();
    Liitos(const Liitos&) = delete;
    Liitos& operator=(const Liitos&) = delete;

    // Appends the rows, in order, through the company database inside its running
    // transaction, so that they commit or roll back with the caller's work. The largest ID
    // is read once through the ID index and the rows take the IDs after it: once the first
    // row is written the transaction holds the log's write lock, so no other workstation
    // can add a row in between. Raises on failure.
    void kirjaa(const QVector<Rivi>& rivit);

  private:
    db::Database m_kanta;
    QString m_tiedosto;
    bool m_liitetty = false;
};

// Closes the log (the automatic backup does this before it copies the company folder).
void vml_Sulje();

// Joins the log to the opening of a company (Aloitus::liitokset().alustaVarastonmuutosloki).
void asennaVarastonmuutosloki();

} // namespace Varastonmuutosloki
