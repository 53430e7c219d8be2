// Invoices imported from a text file of one value per line into the purchase window, each
// entered in batch mode (supplier and pick-up point found or added in the supplier register
// and fetched by number, product rows added) and saved as a purchase document.
#pragma once
#include "orders/windows/Tekstituonti.h"

#include <QString>
#include <QStringList>
#include <QVector>

class frmOstotilaus;

namespace Laskutuonti {

// One invoice of the file.
struct Lasku {
    int rivinumero = 0;              // the invoice's first line in the file, from 1
    QStringList otsikot;             // version 1.2 only: the three header values
    Tekstituonti::Osapuoli toimittaja; // 13 lines: the goods supplier
    Tekstituonti::Osapuoli nouto;      // 13 lines: the pick-up point
    QStringList otsikot2;            // the three values of header grid 2
    QVector<QStringList> rivit;      // 14 lines each
};

struct Laskutiedosto {
    bool versio12 = false; // the file began "versio 1.2" (any case) and "*"
    QVector<Lasku> laskut;
    // The file ended inside an invoice or a row: the invoices before it are whole.
    bool katkennut = false;
};

// Splits the text (CR LF or LF line ends) into invoices. A record ends at "*" or at the end
// of the file; a row whose first line is the file's last one is dropped.
Laskutiedosto jasenna(const QString& teksti);

// The purchase window's "Tuo laskut tekstitiedostosta": the file dialog and the whole
// import. Every way out leaves the window out of batch mode with a new document, the
// batch's connections closed and the end hook called. Failures: (147, "frmOstotilaus",
// "mnuTuoLaskutTekstitiedostosta"); the documents saved before stay.
void mnuTuoLaskutTekstitiedostosta(frmOstotilaus& w);

// Puts the import into the purchase window's member; the program calls it at start-up.
void asenna();

} // namespace Laskutuonti
