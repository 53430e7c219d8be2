// The stock value list and the stock status list to paper, screen or clipboard.
#include "reports/SQLtilastot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/os/TempFolder.h"
#include "registers/KoAstuoteVarasto.h"
#include "registers/frmVarastotilanneluettelonAsetukset.h"
#include "output/RsLeikepoyta.h"
#include "output/RsPaperille.h"
#include "output/frmRuudulle.h"

#include <QAtomicInt>
#include <QDate>
#include <QFile>

namespace SQLtilastot {

namespace {

const QString kVarastoModuuli = QStringLiteral("SQLtilastot");

// The list to its output; any other mode does nothing.
void tulosta(db::Recordset& rs, const QString& kohde, const QString& kysyOtsikko, const QString& oletus,
             const QString& otsikko2, const QString& otsikko3) {
    if (kohde == QLatin1String("paperi")) {
        // Only the paper branch asks for a title and uses kysyOtsikko, oletus, otsikko2 and
        // otsikko3; the screen and clipboard branches take the rows alone.
        const QString otsikko =
            forms::InputBox(QStringLiteral("Syötä tulosteen otsikko"), kysyOtsikko, oletus);
        QString otsikot, leveydet, muodot;
        EuroBasYht2::se_RsPaperilleLyhyt(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot,
                                         QString(), 10, QString());
    } else if (kohde == QLatin1String("ruutu")) {
        EuroBasYht2::se_RsRuudulle(rs);
    } else if (kohde == QLatin1String("leike")) {
        EuroBasYht2::se_RsLeikepoydalle(rs);
    }
}

} // namespace

void VarastonArvo(const QString& kohde) {
    try {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        // Int(100 * x + 0.5) / 100 rounds the value to two decimals with halves going up: 3 pieces
        // at 0.125 give 37.5 + 0.5 = 38, so 0.38. The WHERE clause drops zero and negative stock,
        // and also products whose stock is Null, since a comparison with Null is not true.
        db::Recordset rs = kanta.OpenRecordset(
            QStringLiteral(
                "SELECT Tuotenumero, Nimike, [Varastossa kpl] AS Määrä, [Keskihinta varastossa] AS "
                "Keskihinta, Int(100 * [Varastossa kpl] * [Keskihinta varastossa] + 0.5) / 100 AS Arvo "
                "FROM Tuotteet WHERE [Varastossa kpl] > 0"),
            db::dbOpenSnapshot);
        // With no stock at all the call ends silently, before the title prompt can appear.
        if (rs.RecordCount() == 0) return;
        tulosta(rs, kohde, QStringLiteral("Inventaariotuloste"),
                QStringLiteral("Inventaariotuloste ") +
                    QDate::currentDate().toString(QStringLiteral("d.M.yyyy")),
                QString(), QString());
    } catch (...) {
        // Nothing in this function changes the pointer; the reset covers a called routine that
        // threw after setting it. The exception ends here, so the caller does not learn that the
        // list failed.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8371, kVarastoModuuli, QStringLiteral("VarastonArvo"));
    }
}

QString fe_VarastotilanneTyokanta() {
    // Each list gets a work database of its own: a list still open on the screen keeps
    // its rows while the next one is built.
    static QAtomicInt laskuri;
    // The counter is atomic, so two calls in one process cannot get the same number; relaxed order
    // is enough because no other data depends on it. It starts from 0 in every process:
    // ~vartilu_0.tmp, then ~vartilu_1.tmp.
    return os::instanceTempFolder() + QStringLiteral("/~vartilu_") +
           QString::number(laskuri.fetchAndAddRelaxed(1)) + QStringLiteral(".tmp");
}

// Computes a forecast for each product, stores the rows in a temporary work database and then
// reads them back in the chosen order, so that SQL can sort the computed rows.
void VarastotilanneLuettelo(const QString& kohde) {
    try {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        db::Recordset tuotteet = kanta.OpenRecordset(
            QStringLiteral("SELECT * FROM Tuotteet ORDER BY Tuotenumero"), db::dbOpenSnapshot);
        frmVarastotilanneluettelonAsetukset& asetukset =
            forms::instance<frmVarastotilanneluettelonAsetukset>();
        const bool suodatus = asetukset.chkSuodatus.Value() == 1;
        // Leaves before the work file is created, so an empty product table produces neither a
        // file nor output.
        if (tuotteet.RecordCount() == 0) return;

        const QString polku = fe_VarastotilanneTyokanta();
        // The numbering restarts with the process, so a file of an earlier run may hold this name.
        // Having nothing to remove does no harm.
        QFile::remove(polku);
        db::Database tyo = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        tyo.Execute(
            QStringLiteral("CREATE TABLE [Varastotilanneluettelo] (Tuotenumero TEXT(255),Nimike TEXT(255),"
                           "Varastossa DOUBLE,Menossa DOUBLE,Tulossa DOUBLE,Vapaa DOUBLE,Jäljellä DOUBLE,"
                           "Myytävissä DOUBLE)"));
        db::Recordset rivit = tyo.OpenRecordset(QStringLiteral("Varastotilanneluettelo"), db::dbOpenDynaset);
        // One transaction covers all the inserts, so the table ends up with the whole list or none
        // of it.
        tyo.BeginTrans();
        try {
            tuotteet.MoveFirst();
            while (!tuotteet.Eof()) {
                const db::Field nro = tuotteet.Fields(QStringLiteral("Tuotenumero"));
                const QString numero = nro.isNull() ? QString() : nro.text();
                const KoAstuote::Varastoyhteenveto v = KoAstuote::VarastoennusteTuotteelle(numero);
                // With the filter on, a row is dropped only when both figures are zero or less:
                // stock 0 with 5 sellable stays, stock -2 with 0 sellable goes.
                if (!(suodatus && v.Varastossa <= 0 && v.Myytavissa <= 0)) {
                    rivit.AddNew();
                    rivit.Fields(QStringLiteral("Tuotenumero")) = numero;
                    const db::Field nimi = tuotteet.Fields(QStringLiteral("Nimike"));
                    rivit.Fields(QStringLiteral("Nimike")) = nimi.isNull() ? QString() : nimi.text();
                    rivit.Fields(QStringLiteral("Varastossa")) = v.Varastossa;
                    rivit.Fields(QStringLiteral("Menossa")) = v.Menossa;
                    rivit.Fields(QStringLiteral("Tulossa")) = v.Tulossa;
                    rivit.Fields(QStringLiteral("Vapaa")) = v.Vapaa;
                    rivit.Fields(QStringLiteral("Jäljellä")) = v.Jaljella;
                    rivit.Fields(QStringLiteral("Myytävissä")) = v.Myytavissa;
                    rivit.Update();
                }
                // Must stay outside the condition: a filtered product would otherwise be read
                // again forever.
                tuotteet.MoveNext();
            }
            tyo.CommitTrans();
        } catch (...) {
            // Undoes the partial list while the work database is still open, then passes the error
            // to the outer handler, which reports it.
            tyo.Rollback();
            throw;
        }
        rivit.Close();
        // If neither sort option is chosen, the bare table name is opened and no row order is
        // promised. The product number option is tested first and wins over the name.
        QString sql = QStringLiteral("Varastotilanneluettelo");
        if (asetukset.optTuotenumeroJarjestyksessa.Value())
            sql = QStringLiteral("SELECT * FROM Varastotilanneluettelo ORDER BY Tuotenumero");
        else if (asetukset.optNimikeJarjestyksessa.Value())
            sql = QStringLiteral("SELECT * FROM Varastotilanneluettelo ORDER BY '' & Nimike");
        db::Recordset tulos = tyo.OpenRecordset(sql, db::dbOpenSnapshot);
        tulosta(
            tulos, kohde, QStringLiteral("Varastotilanneluettelo"), QStringLiteral("Varastotilanneluettelo"),
            QStringLiteral("Vapaa = varastossa - menossa          Jäljellä = varastossa - menossa + tulossa"),
            QStringLiteral(
                "Myytävissä = paljonko voit myydä, kun uutta saa tilattua 'Arvioitu toimitusaika'-kentän "
                "ilmoittamassa ajassa"));
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8370, kVarastoModuuli, QStringLiteral("VarastotilanneLuettelo"));
    }
}

} // namespace SQLtilastot
