// Database, table-array and grid-input routines of the family's shared modules: a rescue
// that copies every table into a new file, a table restored from a sorted copy, a record
// probe, a confirmed delete, a row inserted into a table array and a grid's typed values
// checked against the types of its fields.
#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

namespace db {
class Recordset;
}
namespace forms {
class Grid;
class DataControl;
} // namespace forms

namespace EuroBasYhteinen {

// A two-dimensional array of values indexed (column, row), each dimension with its own
// lower and upper bound, as the sibling windows keep their tables.
class Taulukko {
  public:
    Taulukko(int sarakeAla, int sarakeYla, int riviAla, int riviYla);
    int sarakeAla() const { return m_sa; }
    int sarakeYla() const { return m_sy; }
    int riviAla() const { return m_ra; }
    int riviYla() const { return m_ry; }
    // A cell; error 9 (subscript out of range) outside the bounds.
    QVariant& operator()(int sarake, int rivi);
    const QVariant& operator()(int sarake, int rivi) const;

  private:
    int paikka(int sarake, int rivi) const;
    int m_sa, m_sy, m_ra, m_ry;
    QVector<QVariant> m_solut;
};

// Moves the rows from the given one on down by one, the last row's content lost, and
// empties the given row. A last row that is not blank (a cell whose trimmed text is neither
// empty nor "0" nor "0,00") is lost only after the user agrees. Under XD column 6 stays with
// its row and columns 6, 8 and 9 do not count in the test. Failures: (7230,
// "EuroBasYhteinen", "se_TauLisaaEteen").
void se_TauLisaaEteen(Taulukko& taulukko, int rivi);

// Asks "Poistetaanko tietue" with the second and third field of the current record and, on
// Yes, deletes it and moves to the next record (the last one when the end was passed).
// True when deleted. Failures go to the caller.
bool fe_PoistaTietue(db::Recordset& rs);

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// Copies every table but the engine's own, scratch tables ("zz") included, with its fields
// and records into a new database at uusi (a file there is replaced); a deleted record ends
// that table's copy. Failures: (9049, "euro", "se_PelastaTietokanta2"); the new database
// keeps the tables copied before.
void se_PelastaTietokanta2(const QString& lahde, const QString& uusi);

// Empties the table (when it exists, its name compared with case) and fills it from the
// temporary table in the order of the first field and direction and, when given, the
// second; the temporary table is dropped. One transaction: a failure leaves the table with
// its rows. Failures: (2012, "euro:se_PalautaTauluAakkostettunaQfx", the statement).
void se_PalautaTauluAakkostettunaQfx(const QString& kanta, const QString& taulu, const QString& apu,
                                    const QString& kentta1, const QString& suunta1, const QString& kentta2,
                                    const QString& suunta2);

// True when the table or query of the database has a record. Failures: (2025,
// "euro:fe_OnkoTietueita", path ":" source), result false.
bool fe_OnkoTietueita(const QString& kanta, const QString& lahde);

// Checks the current row's typed value of every grid column against the type of the same
// field of the data control's recordset: whole numbers only digits and "-", decimal numbers
// also "," and ".", dates a date; each fault is told in a message and sound numbers are
// put back as numbers (an empty decimal as 0). True when some column was faulty.
// Failures: (3630, "EuroBasYht2", "fe_GridOnkoSyoteViallinen"), result as found so far.
bool fe_GridOnkoSyoteViallinen(forms::Grid& grid, forms::DataControl& data);

} // namespace EuroBasYht2
