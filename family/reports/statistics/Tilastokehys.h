// What every invoice statistic shares: the start through the question window, the period and
// the typed filters as query parameters, the scratch database, the spreading of invoice
// discounts over the rows, the average margin, and the output to screen, paper, text file or
// clipboard with the end of the run.
//
// A statistic builds its scratch tables in a database of this workstation's private
// temporary folder, never in the company database: the company database is attached to it
// read-only for the run, so the statistics' own query texts read the invoice and register
// tables by their plain names, and two workstations running statistics on one company at
// the same moment each get their own tables.
#pragma once
#include "platform/db/Database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>

class frmTilastokysely;

namespace Tilasto {

// The question window, loaded (hidden) when it was not.
frmTilastokysely& kysely();

// Step one of a statistic: the caption (the statistic's own, else the window's plain one),
// the modal question window, then false
// when it was cancelled; otherwise the hourglass and the screen window unloaded.
bool fe_Aloita(const QString& otsikko = QString());

// The period typed in the question window; a text that is not a date raises error 13.
struct Jakso {
    QDate alku;
    QDate loppu;
    // "Jakso: " with both days as short date text.
    QString rivi() const;
};
Jakso fe_Jakso();

// The scratch database of this program instance ("~tilasto.tmp" in its own temporary
// folder), made when missing, with the company database (gdbkvx) attached read-only. It
// stays open, so a result on the screen keeps its tables until the next run.
db::Database& tilastokanta();
// Drops the scratch tables, each only when the scratch database has it.
void se_PoistaTaulut(const QStringList& taulut);
// Closes the scratch database (the screen window first); for the end of a program or a test.
void se_SuljeTilastokanta();

// A query condition on the period: "CDate(<column>) Between ? And ?" with its two days
// appended to the parameters. Both these builders append to the parameters as a side effect:
// call each in a statement of its own, since the operands of one "+" chain are evaluated in
// no fixed order and the parameters would then miss their marks.
QString fe_JaksoEhto(const QString& sarake, const Jakso& jakso, QVariantList& parametrit);
// A typed filter: by pattern when the text holds "*" or "?", by equality otherwise; letter
// case ignored. The lower-cased text goes in as a parameter.
QString fe_SuodatinEhto(const QString& sarake, const QString& teksti, QVariantList& parametrit);

// The start of the statement that builds zzTilasto anew, the old table dropped first:
// "<valinta> INTO zzTilasto FROM <lahde> WHERE " and the period condition on `sarake`, whose
// days are appended to the parameters. The caller adds its own conditions and runs it.
QString fe_TilastonLuonti(const QString& valinta, const QString& lahde, const QString& sarake,
                          const Jakso& jakso, QVariantList& parametrit);

// "CREATE TABLE [name] (" with the invoice-row columns, then the further columns given.
QString fe_RivitaulunLuonti(const QString& nimi, const QString& lisat);

// The purchase price and VAT percent of a product card, as stored (either may be empty).
struct Tuotekortti {
    QVariant ostohinta;
    QVariant alv;
};
// The product cards by case-folded number (the first card of a number), read in one pass.
QHash<QString, Tuotekortti> fe_Tuotekortit();

// Walks the recordset from its current row to its end in one transaction of the scratch
// database, calling `rivilla` on each row: all the rows' changes or none.
void se_JokaRivilla(db::Recordset& rs, const std::function<void()>& rivilla);

// Copies the period's invoice headers and rows of the company database into the scratch
// tables `otsikot` and `rivit` (each ordered by Laskuntunniste) and spreads each invoice's
// final total over the named amount columns of its rows: each amount times the final total
// of the invoice's first header over its rows' gross total (1 when either is 0), rounded to
// cents. vainAlennetut: only invoices whose header's "Ale mk" is not 0. Rows of an invoice
// without such a header keep their amounts. The rows carry their factor in the column
// zzKerroin (Null where none). One transaction of the scratch database. A copy of 250,000
// rows or more has the run end with se_VapautaMuisti.
void se_KopioiJaLevita(const Jakso& jakso, const QString& rivit, const QString& otsikot,
                       const QStringList& sarakkeet, bool vainAlennetut);

// The margin figures of a product line over a scratch table; kustannuksesta: the margin
// percent of the cost instead of net sales.
void se_Katelaskenta(const QString& taulu, bool kustannuksesta = false);

// "Keskikate: n %" from the sums of net sales and margin over the table (0 without rows,
// with an empty sum or with no net sales).
QString fe_Keskikate(const QString& taulu, const QString& veroton, const QString& kate);

// Step 6 of the margin statistics: asks about missing purchase prices; false when the user
// answered No, else the missing prices are 0.
bool fe_OstohinnatNolliksi(const QString& taulu);

// The margin by product over the sums in zzTilasto (zTuotenumero, zMääräYht, zNettoYht):
// zzTilasto2 gets each product's group, name, purchase price and VAT percent from its card,
// "Ei tulostettavaa." ends a run without rows, the missing purchase prices are asked about,
// gross purchase prices lose their VAT and the margin figures are computed. False when the
// run ends there.
bool fe_KateTuotteittain();

// Where the question window sends the result.
enum class Kohde { Ruutu, Paperi, Levy, Leikepoyta, Ei };
Kohde fe_Kohde();

struct Tulostus {
    QString otsikko;
    QString rivi2;
    QString rivi3;
    QString otsikot;
    QString leveydet;
    QString muodot;
    QString keskikate;        // the margin statistics' closing line on paper
    bool kate = false;        // paper through the report with closing lines
    bool eiViestiaRuutu = false;
    bool eiViestiaPaperi = false;
    bool eiViestiaLevy = false;
    bool eiViestiaLeikepoyta = false;
    QString ruutuOtsikko;
    int sivuraja = 0;          // paper stops after this page (0: no limit)
};
// Step 10: the result to the chosen output. Returns the output chosen.
Kohde se_Tulosta(db::Recordset& rs, Tulostus tapa);

// The margin by product of zzTilasto2 to the chosen output, paper with "Keskikate: n %" under
// the sums, then the end of the run.
void se_TulostaKateTuotteittain(Tulostus tapa);

// The result (a table or a query of the scratch database) opened as a snapshot, sent to the
// chosen output, and the run ended as se_Lopeta does with the tables given.
void se_TulostaJaLopeta(const QString& tulos, const Tulostus& tapa, const QStringList& taulut);

// Runs a statistic: a failure sets the pointer back to normal and goes to the error logger
// with the statistic's code and name, module "Tilasto".
void se_Aja(int koodi, const QString& rutiini, const std::function<void()>& runko);
// The same for a statistic that starts with its question window (fe_Aloita with the
// caption): the body gets the window, and runs only when the window was answered.
void se_AjaKysyen(int koodi, const QString& rutiini, const QString& otsikko,
                  const std::function<void(frmTilastokysely&)>& runko);

// The end of a run: unless the output went to the screen, the result is closed and the
// tables dropped. The pointer back to normal.
void se_Lopeta(Kohde kohde, db::Recordset& rs, const QStringList& taulut);

// Closes the scratch database unless the screen window shows a result from it, and gives
// the memory freed back to the system: a run over a million rows leaves the process as large
// as it was before. Called at the end of a run whose result went elsewhere when the run
// copied 250,000 invoice rows or more.
void se_VapautaMuisti();

// Whole part of a typed count.
int fe_Kokonaisluku(const QString& teksti);

} // namespace Tilasto
