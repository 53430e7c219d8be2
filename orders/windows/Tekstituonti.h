// Sales orders imported from a text file of one value per line: the reader that splits the
// file into orders (57 header lines, product rows of 28 lines, "*" closing an order), the
// customer-register rule of the three party blocks, and the menu command that types each
// order into the sales window and saves it in batch mode.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <utility>

class frmMyyntitilaus;

namespace db {
class Database;
}
namespace forms {
class CommonDialog;
}

namespace Tekstituonti {

// A party block: 14 lines, line 1 (index 0) the name and line 6 (index 5) the number.
struct Osapuoli {
    QStringList rivit;
    const QString& nimi() const { return rivit[0]; }
    const QString& numero() const { return rivit[5]; }
};

// A product row: 28 lines in the working-row columns of the table below.
struct Tuoterivi {
    QStringList rivit;
    int rivinumero = 0; // the row's first line in the file, from 1
    // Only the product number is used when the name is empty and the unit price gives 0:
    // the product register fills the rest.
    bool lyhyt() const;
};

struct Tilaus {
    int rivinumero = 0;    // the order's first line in the file, from 1
    QString numero;        // line 1
    QString paiva;         // line 2
    Osapuoli osapuolet[3]; // billing, delivery, orderer
    QStringList otsikot;   // lines 45 to 57, header rows 2 to 14
    QVector<Tuoterivi> rivit;
};

struct Tiedosto {
    QVector<Tilaus> tilaukset;
    // The file ended inside an order or a row: the orders before it are whole.
    bool katkennut = false;
};

// The file's text: Windows-1252, or UTF-8 when the file starts with the UTF-8 mark.
QString pura(const QByteArray& tavut);
// The import file chosen in the file dialog (opened in the program's folder; the file must
// exist), or "" when the user cancelled.
QString valitseTiedosto(forms::CommonDialog& d, const QString& otsikko, const QString& suodatin);
// The text of the file at the path, decoded as pura does; a file that cannot be opened
// raises error 53.
QString tiedostonTeksti(const QString& polku);
// Splits the text (CR LF or LF line ends) into orders.
Tiedosto jasenna(const QString& teksti);
// The lines of a file of one value per line: CR LF or LF line ends; a line end after the
// last line starts no line of its own.
QStringList tiedostonRivit(const QString& teksti);
// The rows of one document from line `i` on, `pituus` lines each, up to the "*" that closes
// the document or the file's end; a row whose first line is the file's last one is
// dropped. `rivi` gets each row's first line (index from 0). On return `i` is past what
// was read. False when the file ends inside a row.
bool lueRivit(const QStringList& rivit, int& i, int pituus, const std::function<void(int alku)>& rivi);
// The end of an import some of whose documents were not stored (a save given up at its
// question or failed): the user is told the first line of each, to import them again, and
// how many were stored. `monikko` names the documents ("tilaukset"), `partitiivi` in the
// partitive ("tilauksia").
void kerroTallentamatta(const QString& polku, const QString& otsikko, const QString& monikko,
                        const QString& partitiivi, const QStringList& alkurivit, int tallennettu);
// The end of an import whose file ended inside a document: the documents before it were
// stored, the unfinished one not. The document's word in the genitive ("tilauksen"), the
// plural ("tilaukset") and the partitive ("tilausta").
void kerroKatkenneesta(const QString& polku, const QString& otsikko, const QString& genetiivi,
                       const QString& monikko, const QString& partitiivi, int tallennettu);
// An order or party line that gives no value: empty or exactly ".".
bool eiArvoa(const QString& rivi);
// The working-row columns of the 28 row lines, in order.
const QStringList& rivisarakkeet();

// A register as a text import sees it: the table, the columns of the block's lines, and how
// a name is compared.
struct Rekisteripuoli {
    QString taulu;
    // The column of each block line in order; "" for a line that is read but not stored.
    // Line 6 (index 5) is the number.
    QStringList sarakkeet;
    // Lines stored as numbers.
    QList<int> luvut;
    // The column of the line after them (the customers' Y-tunnus, written also on a found
    // card); "" when the block has no such line.
    QString lisasarake;
    // A name holding an apostrophe is compared only up to it, with the start of the card's
    // name; otherwise the whole name is compared.
    bool nimiHeittomerkkiin = false;
};
// The customer register of the sales import: 13 columns of Asiakkaat and Y-tunnus.
Rekisteripuoli asiakaspuoli();
// The supplier register (Aloitus::gToimittajaTaulu) of the invoice import: the block's
// lines are an Asiakkaat-like card, of which the name, second name, address, place,
// telephone and number go to the same columns and the rest are read only.
Rekisteripuoli toimittajapuoli();

// The card of a party block found, updated or added, and the number the party's box gets.
// `viimeisinUusi` is the number last given to a new party without one; a new number is the
// larger of the register's next free number and that + 1, never one already in the
// register, drawn and written under one write lock so two workstations never give one
// number twice.
class Osapuolirekisteri {
  public:
    Osapuolirekisteri(db::Database& kanta, Rekisteripuoli puoli) : m_kanta(kanta), m_puoli(std::move(puoli)) {}
    QString kasittele(const Osapuoli& o, bool ensimmainen);
    const QString& viimeisinUusi() const { return m_viimeisinUusi; }

  private:
    QString uusiNumero();
    bool onNumero(const QString& numero);
    QVariant arvo(const Osapuoli& o, int i) const;
    db::Database& m_kanta;
    Rekisteripuoli m_puoli;
    QString m_viimeisinUusi;
};

// The customer register of the sales import.
class Asiakasrekisteri : public Osapuolirekisteri {
  public:
    explicit Asiakasrekisteri(db::Database& kanta) : Osapuolirekisteri(kanta, asiakaspuoli()) {}
};

// The cards of a document's party blocks found, updated or added in order, and the numbers
// their boxes get. False when a new party could not be given a number (the register's
// largest number is past what numbers count by ones): the user has been told that the
// document starting on line `rivinumero` was not imported and that the import stops there.
// `partitiivi` names the document in the partitive ("tilausta").
bool osapuoltenNumerot(Osapuolirekisteri& rekisteri, const QList<const Osapuoli*>& osapuolet,
                       QStringList& numerot, const QString& polku, int rivinumero, const QString& otsikko,
                       const QString& partitiivi);
// "Tuo myyntitilaukset tekstitiedostosta...": the file dialog and the whole import.
// Failures: 147, "frmMyyntitilaus", "mnuTuoMyyntitilauksetTekstitiedostosta"; the orders
// saved before stay.
void mnuTuoMyyntitilauksetTekstitiedostosta_Click(frmMyyntitilaus& w);

} // namespace Tekstituonti
