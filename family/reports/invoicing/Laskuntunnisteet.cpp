/*
 * Repairs the link between invoice numbers and invoice identifiers across four tables of an
 * invoice database. The three repair routines hand their work to kannassa, which opens the
 * database, wraps the work in a transaction and turns a failure into a reported message, so their
 * callers get no exception and no result to test. Each of them surveys the tables before it
 * writes, and keys its lookups by the folded invoice number, so one spelling in capitals and one
 * in small letters meet. Rescuing a database and reading the receipt number stand apart from this
 * and have their own error handling.
 */
#include "family/reports/invoicing/Laskuntunnisteet.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/TextFile.h"
#include "shell/frmYritykset.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

namespace LsTiedosto {
namespace {

// The four tables in the order every routine visits them.
const QStringList& laskutaulut() {
    // The order carries meaning: the first table with an identifier for a number decides it, and
    // the earlier table wins when two share the largest identifier. The list is built once and
    // handed out by reference.
    static const QStringList t = {QStringLiteral("ALV-erittely"), QStringLiteral("Laskuotsikot"),
                                  QStringLiteral("Reskontra"), QStringLiteral("Tuoterivit")};
    return t;
}

// Needed because names such as ALV-erittely and Laskun pvm hold a hyphen or a space.
QString hak(const QString& nimi) {
    return QLatin1Char('[') + nimi + QLatin1Char(']');
}

// Invoice numbers are compared as the database compares text: without regard to case.
QString avain(const QString& numero) {
    // Whatever is stored in or looked up from the maps by number must pass through here, or "a12"
    // and "A12" would count as two invoices.
    return numero.toCaseFolded();
}

// An identifier of nothing but blanks counts as missing, which agrees with the Trim conditions
// used in the SQL further down.
bool tyhja(const db::Field& f) {
    return rt::Trim(f.text()).isEmpty();
}

// The invoice date column of a table (the ledger keeps it under its own name).
QString pvmSarake(const QString& taulu) {
    return taulu == QLatin1String("Reskontra") ? QStringLiteral("Laskun pvm") : QStringLiteral("Päivämäärä");
}

// Runs the work in one transaction on the database and reports a failure under the triple.
void kannassa(const QString& polku, const QString& rutiini, const std::function<void(db::Database&)>& tyo) {
    // An exception from the work is caught twice: the inner handler undoes the changes and closes
    // the database, the outer one restores the pointer and reports. A work function that returns
    // early without an exception is committed, so it must do so before its first write.
    try {
        forms::setMousePointer(forms::vbHourglass);
        db::Database d = db::OpenDatabase(polku);
        d.BeginTrans();
        try {
            tyo(d);
            d.CommitTrans();
        } catch (...) {
            d.Rollback();
            d.Close();
            throw;
        }
        d.Close();
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4089, QStringLiteral("LsTiedosto"), rutiini);
    }
}

} // namespace

// Works in three steps: collect known identifiers and the numbers that lack them, stop if a number
// is ambiguous, then fill the gaps. Nothing is written until the first two are through.
void TaydennaLaskuntunnisteet(const QString& polku) {
    kannassa(polku, QStringLiteral("TaydennaLaskuntunnisteet"), [](db::Database& d) {
        // The largest identifier, and of every invoice number the first identifier a row of
        // it has (tables in their order, rows in stored order): the first that is not empty,
        // so that a row without one in an earlier table hides nothing.
        qint64 suurin = 0;
        // Folded number -> identifier. The filling step adds the new identifiers here too, which
        // is how later rows of the same number come to share them.
        QHash<QString, QString> tunnisteet;
        // The invoice dates of the numbers that have rows without an identifier.
        QHash<QString, QSet<QString>> paivat;
        QMap<QString, QString> tunnisteettomat; // folded number -> number as written
        for (const QString& taulu : laskutaulut()) {
            db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT [Laskuntunniste], [Laskunnumero], ") +
                                                   hak(pvmSarake(taulu)) + QStringLiteral(" FROM ") + hak(taulu),
                                               db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                const db::Field tunniste = rs.Fields(0);
                const QString numero = rs.Fields(1).text();
                // The maximum is taken over identified rows of the four tables together, so a new
                // identifier counted up from it lies above the numeric value of those in use.
                if (!tunniste.isNull()) suurin = std::max<qint64>(suurin, rt::CLng(rt::Val(tunniste.text())));
                if (!tyhja(tunniste)) {
                    if (!tunnisteet.contains(avain(numero))) tunnisteet.insert(avain(numero), tunniste.text());
                } else {
                    // A later row overwrites the spelling kept for the message; the key stays the
                    // same.
                    tunnisteettomat.insert(avain(numero), numero);
                }
            }
            rs.Close();
        }
        // A number that still has rows without an identifier, and rows of more than one
        // invoice date, may be two invoices of different years: nothing is guessed.
        for (const QString& taulu : laskutaulut()) {
            // This needs a pass of its own: a number may turn out to lack an identifier only in
            // the last table, after its rows in the earlier ones have gone by.
            db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT [Laskunnumero], ") + hak(pvmSarake(taulu)) +
                                                   QStringLiteral(" FROM ") + hak(taulu),
                                               db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString numero = avain(rs.Fields(0).text());
                const QString pvm = rt::Trim(rs.Fields(1).text());
                // Rows that do have an identifier count here as well once their number is in
                // question. Dates are compared as trimmed text, and an empty date is no evidence
                // of a second invoice.
                if (tunnisteettomat.contains(numero) && !pvm.isEmpty()) paivat[numero].insert(pvm);
            }
            rs.Close();
        }
        QStringList epaselvat;
        // Number 57 with rows dated 15.1.2003 and 20.1.2004 has a set of two and stops the run;
        // with one date, or none, it passes.
        for (auto it = tunnisteettomat.cbegin(); it != tunnisteettomat.cend(); ++it)
            if (paivat.value(it.key()).size() > 1) epaselvat << it.value();
        if (!epaselvat.isEmpty()) {
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(QStringLiteral("Laskuntunnisteita ei täydennetty, koska näillä laskunnumeroilla on "
                                         "tunnisteettomia rivejä eri päivämäärillä (esimerkiksi eri vuosina "
                                         "käytetty samoja laskunnumeroita):\n") +
                              epaselvat.join(QStringLiteral(", ")),
                          forms::vbExclamation, QStringLiteral("Laskuntunnisteet"));
            // Leaves the work function before a write, so the commit that follows in kannassa
            // changes nothing.
            return;
        }

        for (const QString& taulu : laskutaulut())
            d.Execute(QStringLiteral("UPDATE ") + hak(taulu) +
                      QStringLiteral(" SET [Laskunnumero]='' WHERE ISNULL([Laskunnumero])"));
        // Rows without an identifier, in the order they are met: each number's first row
        // decides its identifier, an existing one or the next new one.
        for (const QString& taulu : laskutaulut()) {
            db::Recordset rs = d.OpenRecordset(taulu, db::dbOpenDynaset);
            for (; !rs.Eof(); rs.MoveNext()) {
                if (!tyhja(rs[QStringLiteral("Laskuntunniste")])) continue;
                const QString numero = avain(rs[QStringLiteral("Laskunnumero")].text());
                auto loydetty = tunnisteet.constFind(numero);
                // With 120 as the largest identifier, the first row of an unknown number 57 gets
                // 121 and puts it in the map; a row of 57 in a later table then finds 121 instead
                // of drawing 122.
                if (loydetty == tunnisteet.cend()) loydetty = tunnisteet.insert(numero, QString::number(++suurin));
                rs.Edit();
                rs[QStringLiteral("Laskuntunniste")] = *loydetty;
                rs.Update();
            }
            rs.Close();
        }
    });
}

// Unlike the routine above, this one lets a single table decide. It finds that table, completes
// it, and then copies its identifiers to the others by invoice number.
void TaydennaLaskuntunnisteetPaataulusta(const QString& polku) {
    kannassa(polku, QStringLiteral("TaydennaLaskuntunnisteet"), [](db::Database& d) {
        double suurin = 0;
        QString paataulu;
        for (const QString& taulu : laskutaulut()) {
            // Joining the column to '' turns a null into empty text, so null, empty and blank
            // identifiers are left out alike.
            db::Recordset rs =
                d.OpenRecordset(QStringLiteral("SELECT Max(Val([Laskuntunniste])) FROM ") + hak(taulu) +
                                    QStringLiteral(" WHERE Trim('' & [Laskuntunniste]) <> ''"),
                                db::dbOpenSnapshot);
            const QVariant m = rs.Fields(0).Value();
            rs.Close();
            // The maximum over no rows is null and is skipped. The comparison is strict, so on a
            // tie the earlier table stays the main table, and one whose largest value is 0 is not
            // chosen.
            if (m.isValid() && rt::CDbl(m) > suurin) {
                suurin = rt::CDbl(m);
                paataulu = taulu;
            }
        }
        // Without an identifier anywhere there is no main table to follow; raising makes kannassa
        // roll back and report.
        if (paataulu.isEmpty()) korvio::raise(korvio::err::NoCurrentRecord, QStringLiteral("Ei laskuntunnisteita"));
        qint64 seuraava = rt::CLng(suurin);

        // The main table's unidentified rows, a new identifier per number in the text order
        // of the numbers.
        {
            // The ordering brings equal numbers together, so comparing with the previous row is
            // enough to see where a new invoice begins.
            db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM ") + hak(paataulu) +
                                                   QStringLiteral(" WHERE Trim('' & [Laskuntunniste]) = ''"
                                                                  " ORDER BY [Laskunnumero]"),
                                               db::dbOpenDynaset);
            QString numero;
            // Without this flag a first row with an empty number would equal the empty starting
            // value and be given the old largest identifier instead of a new one.
            bool ensimmainen = true;
            for (; !rs.Eof(); rs.MoveNext()) {
                const db::Field n = rs[QStringLiteral("Laskunnumero")];
                // A missing number cannot be grouped, so it ends the run, and identifiers already
                // given in this transaction are undone.
                if (n.isNull()) korvio::raise(korvio::err::InvalidUseOfNull);
                // With 40 as the largest identifier, rows numbered 100, 100, 101 receive 41, 41,
                // 42.
                if (ensimmainen || !rt::equalsText(n.text(), numero)) {
                    numero = n.text();
                    ++seuraava;
                    ensimmainen = false;
                }
                rs.Edit();
                rs[QStringLiteral("Laskuntunniste")] = QString::number(seuraava);
                rs.Update();
            }
            rs.Close();
        }
        // The identifiers of the main table by number: its first row of each number.
        QHash<QString, QString> paatunnisteet;
        {
            // Read after the numbering above, so the identifiers just given are in the map too.
            db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT [Laskunnumero], [Laskuntunniste] FROM ") +
                                                   hak(paataulu),
                                               db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                if (!paatunnisteet.contains(avain(rs.Fields(0).text())))
                    paatunnisteet.insert(avain(rs.Fields(0).text()), rs.Fields(1).text());
            rs.Close();
        }
        for (const QString& taulu : laskutaulut()) {
            // The main table was completed above.
            if (taulu == paataulu) continue;
            db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM ") + hak(taulu) +
                                                   QStringLiteral(" WHERE Trim('' & [Laskuntunniste]) = ''"
                                                                  " ORDER BY [Laskunnumero]"),
                                               db::dbOpenDynaset);
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString numero = rs[QStringLiteral("Laskunnumero")].text();
                const auto loydetty = paatunnisteet.constFind(avain(numero));
                if (loydetty == paatunnisteet.cend()) {
                    // The message comes once for each such row, not once per number. The run goes
                    // on, and the rows that did find an identifier are still saved.
                    forms::MsgBox(QStringLiteral("Pulma: ") + taulu + QStringLiteral("-taulukossa on laskunnumero ") +
                                  numero + QStringLiteral(", jota ei ole ") + paataulu +
                                  QStringLiteral("-taulukossa."));
                    continue;
                }
                rs.Edit();
                rs[QStringLiteral("Laskuntunniste")] = *loydetty;
                rs.Update();
            }
            rs.Close();
        }
    });
}

// First checks the four tables for conflicts, then rewrites them. The old identifiers are lost in
// the rewrite, which is why the check has to be complete before the first UPDATE.
void KorjaaTunnisteet(const QString& polku, const std::function<void(int)>& laskuri) {
    kannassa(polku, QStringLiteral("KorjaaTunnisteet"), [&laskuri](db::Database& d) {
        int rivi = 0;
        for (const QString& taulu : laskutaulut()) {
            // Two identifiers for one invoice number in a table: two invoices share it.
            QHash<QString, QString> ensimmaiset;
            db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT [Laskunnumero], [Laskuntunniste] FROM ") +
                                                   hak(taulu),
                                               db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                // Runs on from table to table, and counts rows without an identifier as well,
                // since it goes up before they are skipped.
                ++rivi;
                if (laskuri) laskuri(rivi);
                if (tyhja(rs.Fields(1))) continue;
                const QString numero = avain(rs.Fields(0).text());
                const QString tunniste = rs.Fields(1).text();
                const auto aiempi = ensimmaiset.constFind(numero);
                // The map starts afresh for each table, so identifiers that differ between two
                // tables do not stop the run; two within one table do.
                if (aiempi == ensimmaiset.cend()) {
                    ensimmaiset.insert(numero, tunniste);
                } else if (*aiempi != tunniste) {
                    forms::setMousePointer(forms::vbDefault);
                    forms::MsgBox(QStringLiteral("Aineistossasi on samannumeroisia laskuja eri laskuntunnisteella,\n"
                                                 "esimerkiksi eri vuosina käytetty samoja laskunnumeroita.\n"
                                                 "Tällaista aineistoa ei voi korjata tällä toiminnolla."));
                    return;
                }
            }
            rs.Close();
        }
        for (const QString& taulu : laskutaulut())
            d.Execute(QStringLiteral("UPDATE ") + hak(taulu) + QStringLiteral(" SET Laskuntunniste = Laskunnumero"));
        // Sorted by numeric value, because as text "10" would come before "9". Entries 5, 9 and 12
        // become 0, 1 and 2.
        db::Recordset reskontra =
            d.OpenRecordset(QStringLiteral("SELECT * FROM Reskontra ORDER BY Val([Reskontratunniste])"),
                            db::dbOpenDynaset);
        for (int n = 0; !reskontra.Eof(); reskontra.MoveNext(), ++n) {
            reskontra.Edit();
            reskontra[QStringLiteral("Reskontratunniste")] = QString::number(n);
            reskontra.Update();
        }
        reskontra.Close();
    });
}

void PelastaTietokanta() {
    try {
        forms::CommonDialog& d = forms::instance<frmYritykset>().CommonDialog1;
        // Asks for a file name in the dialog borrowed from the company window, and returns an
        // empty text when the user cancels. The name is cleared first so that an earlier choice is
        // not offered again.
        const auto kysy = [&d](const QString& otsikko, int liput, bool tallenna) {
            d.InitDir = EuroBasYht2::fe_apppath();
            d.FileName.clear();
            d.DefaultExt = QStringLiteral("qcx");
            d.DialogTitle = otsikko;
            d.Filter = QStringLiteral("Laskutustietokannat (*.qcx)|*.qcx||");
            d.Flags = liput;
            d.CancelError = true;
            try {
                if (tallenna)
                    d.ShowSave();
                else
                    d.ShowOpen();
            } catch (const korvio::RuntimeError& e) {
                // CancelError makes a cancel arrive as an exception. That one becomes an empty
                // name, while other errors go on to the handler of the whole routine.
                if (e.number != korvio::err::DialogCancelled) throw;
                d.FileName.clear();
            }
            return d.FileName;
        };
        // A link the user picked is theirs: the database it leads to is rescued.
        const QString lahde =
            rt::chosenPath(kysy(QStringLiteral("Anna pelastettavan tietokannan nimi"), 4100, false));
        if (lahde.isEmpty()) return;
        const QString kohde = kysy(QStringLiteral("Minkänimiseksi pelastettu tietokanta talletetaan?"), 6, true);
        // Cancelling either question ends the routine before a file is touched.
        if (kohde.isEmpty()) return;
        // The rescue first removes the file at the new path: that must never be the source.
        if (QFileInfo(rt::findPath(kohde)).canonicalFilePath() == QFileInfo(rt::findPath(lahde)).canonicalFilePath()) {
            // Reached when both names resolve to one file, also through a link or another
            // spelling. Qt gives an empty canonical path for a file that does not exist, so a new
            // name differs from an existing source.
            forms::MsgBox(QStringLiteral("Pelastettua tietokantaa ei voi tallentaa pelastettavan päälle. "
                                         "Anna toinen nimi."),
                          forms::vbExclamation, QStringLiteral("Tietokannan pelastus"));
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        EuroBasYhteinen::se_PelastaTietokanta(lahde, kohde);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(174, QStringLiteral("Tietokanta"), QStringLiteral("PelastaTietokanta"));
    }
}

// The folder and the file name are joined without a separator, so gFirmanPolku has to end in one.
// An empty text is returned after a failure.
QString SuurinKuitinnumero() {
    try {
        return EuroBasYht2::fe_LueEnsimmainenRivi(Globaalit::gFirmanPolku + QStringLiteral("kuino.oma"));
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5008, QStringLiteral("LsTiedosto"), QStringLiteral("SuurinKuitinnumero"));
        return {};
    }
}

} // namespace LsTiedosto
