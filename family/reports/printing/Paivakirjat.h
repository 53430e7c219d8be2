// Bookkeeping journals of the family's ledger routines: a journal recordset (field 0 the
// voucher, 7 the Debet account, 8 the Kredit account, "summa" the amount) on paper with a
// totals block, in a modal screen grid that the user accepts for printing, and its rows with
// a negative amount turned around.
#pragma once
#include <QString>

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// The journal as one print job: the full page header (company name) on every page, one line
// per row with the segment printer's codes (cells with " mk" as " €" unless the currency is
// marks), and after the last row a rule (or, with fewer than eight text heights left, a new
// page under the header) and the totals block at 13.5 cm, values ending 1 cm from the right
// edge: "Debet yht.", "Kredit yht." (its sign turned), "Rivejä", "Vientejä", "Tositteita";
// then `saldoteksti` with etumerkki x (the Summa of the journal table `taulu` of the database
// `polku` whose Debet is `tili` - the Summa of those whose Kredit is). A hidden field 0, 7
// or 8 counts nothing; "****" or an empty account is no account. "Ei tulostettavia rivejä."
// with the title as caption for an empty journal. Empty widths and formats lists are filled
// and written back. Failures end the job and are reported (2029, "euro",
// "se_RsPaperilleSuorPvk"); a printer error (482) ends it silently.
void se_RsPaperilleSuorPvk(int etumerkki, const QString& saldoteksti, const QString& tili, const QString& polku,
                           const QString& taulu, db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                           const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                           const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);
// The same without the balance: the amount of a row is its field 9, and the totals block
// needs six text heights. Failures: (2829, "euro", "se_RsPaperilleSuorPvkXf").
void se_RsPaperilleSuorPvkXf(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                             const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                             const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);

// The journal in the modal screen grid (field 10 hidden, field 2 half as wide, field 9 as
// "### ### ### ##0.00") with the accept button "Tulosta": gPeruttu is False afterwards only
// when the user accepted. An empty journal says "Ei tulostettavia rivejä." unless eiViestia.
// Failures: (9938, "euro", "se_RsRuudullePvk"); memory that runs out (std::bad_alloc, error 7)
// is raised to the caller instead (the window unloaded, gPeruttu True), for the caller to tell in
// its own words.
void se_RsRuudullePvk(db::Recordset& rs, bool eiViestia = false);

// Turns every row whose "summa" is below 0: "Debet" and "Kredit" swap (a Null account
// becomes empty) and "summa" turns positive. Failures: (7156, "euro",
// "se_RsKaannaDKJosSummaNeg"); rows already turned stay turned.
void se_RsKaannaDKJosSummaNeg(db::Recordset& rs);

} // namespace EuroBasYhteinen
