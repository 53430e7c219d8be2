/*
 * Turns a bank's XML notification of incoming payments into an open recordset over a temporary
 * database. Both public functions go through tuo, which first has lueMaksut parse the whole file
 * into rows in memory, then creates the database, fills the table Saapuneet in one transaction and
 * returns the recordset. The parser follows the names of the open elements and holds one current
 * entry and one current transaction; rows wait on the entry until it closes. Each public function
 * remembers the path of its latest database, and its next successful parse removes that file, so a
 * caller should be done with the earlier recordset by then.
 */
#include "family/payments/Viitesiirrot.h"

#include "foundation/EuroBasYht2.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/SEPA.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>

namespace SEPA {
namespace {

// One row of the result, still as text from the file. The dates stay empty until the entry closes,
// and the amount becomes a number only when tuo stores it.
struct Maksu {
    QString iban, kirjauspaiva, arvopaiva, maksaja, viite, summa;
};

// One transaction's details, bounded by its own TxDtls element.
struct Tapahtuma {
    bool txAmt = false;   // an AmtDtls/TxAmt amount was seen (the first counts)
    bool euroina = false; // ... and it is in euros
    QString summa;
    bool suoraEuro = false; // the newer layouts' TxDtls/Amt in euros, when there is no TxAmt
    QString suoraSumma;
    bool maksaja = false;
    QString maksajanNimi;
    int dbtrSyvyys = -1; // depth of the open Dbtr element, -1 outside one
    bool strd = false;
    int strdSyvyys = -1;
    bool viite = false;
    QString viiteArvo;
};

// Gathers one Ntry. The two flags record that a date element was met, whatever its text. The rows
// wait in maksut until the end of the entry, where its status, direction and reference decide
// whether they are kept.
struct Kirjaus {
    QString merkki, tila, kirjauspaiva, arvopaiva, maksaja;
    QString arkistointitunnus; // the bank's own reference of the entry (AcctSvcrRef)
    bool onKirjauspaiva = false, onArvopaiva = false;
    QVector<Maksu> maksut;
};

// Moves the reader past the element's end tag, so the main loop never sees that end. A caller must
// therefore continue without adding the name to polut, or the list would keep a name that nothing
// removes.
QString teksti(QXmlStreamReader& r) {
    return r.readElementText(QXmlStreamReader::IncludeChildElements);
}

// Reads the notification file. Rows come from booked (BOOK) credit (CRDT) entries with a
// booking date; per transaction one row when it has a euro amount and structured
// remittance information (its reference may be empty). The value date falls back on the
// booking date; a payer name carries over to the next transactions of the same entry.
// An entry whose account-servicer reference came before in the file is the same booking
// again: it gives no rows, and `toistot` counts it.
QVector<Maksu> lueMaksut(const QString& polku, bool tyhjaKelpaa, int& toistot) {
    toistot = 0;
    QFile f(rt::findPath(polku));
    if (!f.exists()) korvio::raise(korvio::err::FileNotFound, polku);
    if (!f.open(QIODevice::ReadOnly)) korvio::raise(korvio::err::PermissionDenied, polku);
    const QByteArray sisalto = f.readAll();
    // A file of nothing but white space counts as empty too. It gives no rows where the caller
    // accepts that, and an error otherwise.
    if (sisalto.trimmed().isEmpty()) {
        if (tyhjaKelpaa) return {};
        korvio::raise(korvio::err::InputPastEndOfFile, polku);
    }

    QVector<Maksu> maksut;
    QSet<QString> nahdyt; // account-servicer references of the entries read
    QXmlStreamReader r(sisalto);
    QStringList polut; // names of the open elements
    QString iban;
    bool kirjauksessa = false, tapahtumassa = false;
    Kirjaus k;
    Tapahtuma t;

    // Compares the innermost open elements with the given names, outermost first. At a start tag
    // polut holds only the ancestors, so for an IBAN the names Ntfctn, Acct, Id must be its three
    // nearest ones; the IBAN of a payer's account does not match.
    auto polkuPaattyy = [&](std::initializer_list<const char*> nimet) {
        if (polut.size() < int(nimet.size())) return false;
        int i = polut.size() - int(nimet.size());
        for (const char* n : nimet)
            if (polut.at(i++) != QLatin1String(n)) return false;
        return true;
    };

    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString nimi = r.name().toString();
            const QString vanhempi = polut.isEmpty() ? QString() : polut.last();
            if (nimi == QLatin1String("Ntfctn")) {
                // Cleared so that a notification without an IBAN does not inherit the previous
                // one's account.
                iban.clear();
            } else if (nimi == QLatin1String("IBAN") && polkuPaattyy({"Ntfctn", "Acct", "Id"})) {
                iban = teksti(r);
                continue;
            } else if (nimi == QLatin1String("Ntry")) {
                k = Kirjaus{};
                kirjauksessa = true;
            } else if (kirjauksessa && !tapahtumassa) {
                // The parent must be Ntry itself, because batch and transaction details deeper in
                // the entry can carry elements of the same names.
                if (vanhempi == QLatin1String("Ntry") && nimi == QLatin1String("CdtDbtInd")) {
                    k.merkki = teksti(r).trimmed();
                    continue;
                }
                if (vanhempi == QLatin1String("Ntry") && nimi == QLatin1String("AcctSvcrRef")) {
                    k.arkistointitunnus = teksti(r).trimmed();
                    continue;
                }
                if (vanhempi == QLatin1String("Ntry") && nimi == QLatin1String("Sts")) {
                    k.tila = teksti(r).trimmed(); // "BOOK", or <Cd>BOOK</Cd> in the newer layouts
                    continue;
                }
                if (nimi == QLatin1String("Dt") || nimi == QLatin1String("DtTm")) {
                    // The first date of the entry's booking or value date element.
                    const bool kirjaus = polkuPaattyy({"Ntry", "BookgDt"});
                    if (kirjaus || polkuPaattyy({"Ntry", "ValDt"})) {
                        const QString arvo = teksti(r);
                        bool& on = kirjaus ? k.onKirjauspaiva : k.onArvopaiva;
                        // The text has been read even when a date is already held, since the
                        // element must be consumed either way.
                        if (!on) (kirjaus ? k.kirjauspaiva : k.arvopaiva) = arvo;
                        on = true;
                        continue;
                    }
                }
                if (nimi == QLatin1String("TxDtls")) {
                    t = Tapahtuma{};
                    tapahtumassa = true;
                }
            } else if (tapahtumassa) {
                // Taken before teksti is called, because reading on replaces the attributes of the
                // current element.
                const bool euro = r.attributes().value(QLatin1String("Ccy")) == QLatin1String("EUR");
                if (nimi == QLatin1String("Amt") && vanhempi == QLatin1String("TxAmt")) {
                    const QString arvo = teksti(r);
                    if (!t.txAmt) {
                        t.txAmt = true;
                        t.euroina = euro;
                        t.summa = arvo;
                    }
                    continue;
                }
                if (nimi == QLatin1String("Amt") && vanhempi == QLatin1String("TxDtls")) {
                    const QString arvo = teksti(r);
                    if (euro && !t.suoraEuro) {
                        t.suoraEuro = true;
                        t.suoraSumma = arvo;
                    }
                    continue;
                }
                if (nimi == QLatin1String("Dbtr") && !t.maksaja && t.dbtrSyvyys < 0) {
                    // The depth is the number of ancestors, as the name is not yet in polut. With
                    // seven elements open around Dbtr it is 7, and it is 7 again once the end tag
                    // has taken Dbtr off the list, which is how the matching end is known. Until
                    // then the first Nm at any level inside is the payer's name. Strd and its Ref
                    // work the same way.
                    t.dbtrSyvyys = polut.size();
                } else if (nimi == QLatin1String("Nm") && t.dbtrSyvyys >= 0 && !t.maksaja) {
                    t.maksajanNimi = teksti(r);
                    t.maksaja = true;
                    continue;
                } else if (nimi == QLatin1String("Strd") && vanhempi == QLatin1String("RmtInf") && !t.strd) {
                    t.strd = true;
                    t.strdSyvyys = polut.size();
                } else if (nimi == QLatin1String("Ref") && t.strdSyvyys >= 0 && !t.viite) {
                    t.viiteArvo = teksti(r);
                    t.viite = true;
                    continue;
                }
            }
            polut.append(nimi);
        } else if (r.isEndElement()) {
            const QString nimi = polut.isEmpty() ? QString() : polut.takeLast();
            if (tapahtumassa && nimi == QLatin1String("Dbtr") && t.dbtrSyvyys == polut.size())
                t.dbtrSyvyys = -1;
            if (tapahtumassa && nimi == QLatin1String("Strd") && t.strdSyvyys == polut.size())
                t.strdSyvyys = -1;
            if (tapahtumassa && nimi == QLatin1String("TxDtls")) {
                tapahtumassa = false;
                // Done before the row is decided, so a transaction that gives no row still passes
                // its payer's name on to the next ones of the entry.
                if (t.maksaja) k.maksaja = t.maksajanNimi;
                // A TxAmt, once seen, decides alone: if it is in dollars there is no row, even
                // when the transaction's own Amt is in euros.
                const bool summaOn = t.txAmt ? t.euroina : t.suoraEuro;
                if (summaOn && t.strd) {
                    Maksu m;
                    m.iban = iban;
                    m.maksaja = k.maksaja;
                    m.viite = t.viiteArvo;
                    m.summa = t.txAmt ? t.summa : t.suoraSumma;
                    k.maksut.append(m);
                }
            } else if (kirjauksessa && nimi == QLatin1String("Ntry")) {
                kirjauksessa = false;
                tapahtumassa = false;
                // An entry without a reference cannot be recognised as a repeat and is judged on
                // its other data alone.
                const bool toisto = !k.arkistointitunnus.isEmpty() && nahdyt.contains(k.arkistointitunnus);
                if (!k.arkistointitunnus.isEmpty()) nahdyt.insert(k.arkistointitunnus);
                if (toisto) {
                    ++toistot;
                } else if (k.merkki == QLatin1String("CRDT") && k.tila == QLatin1String("BOOK") &&
                           k.onKirjauspaiva) {
                    for (Maksu m : k.maksut) {
                        m.kirjauspaiva = k.kirjauspaiva;
                        m.arvopaiva = k.onArvopaiva ? k.arvopaiva : k.kirjauspaiva;
                        maksut.append(m);
                    }
                }
            }
        }
    }
    // The loop also ends at a parse error. Raising here discards the rows gathered so far, so a
    // truncated file is not imported in part.
    if (r.hasError())
        korvio::raise(
            r.error() == QXmlStreamReader::PrematureEndOfDocumentError ? korvio::err::InputPastEndOfFile
                                                                       : korvio::err::InvalidProcedureCall,
            QStringLiteral("Viitesiirtotiedosto %1 ei ole %2 (rivi %3). Hae tiedosto pankista uudelleen ja "
                           "yritä sitten uudelleen.")
                .arg(polku, r.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                ? QStringLiteral("kokonainen")
                                : QStringLiteral("kelvollista XML:ää"))
                .arg(r.lineNumber()));
    return maksut;
}

// A new work database of its own in the private temporary folder; the previous one of the
// same kind is removed first.
db::Database uusiTyokanta(const QString& etuliite, QString& edellinen) {
    if (!edellinen.isEmpty()) {
        QFile::remove(edellinen);
        edellinen.clear();
    }
    const QString kansio = os::instanceTempFolder();
    for (int yritys = 0; yritys < 100; ++yritys) {
        const QString polku = kansio + QLatin1Char('/') + etuliite + QLatin1Char('-') +
                              QString::number(QRandomGenerator::global()->generate64(), 36) +
                              QStringLiteral(".tmp");
        // Creating the file exclusively proves that the name was free; a taken name leads to
        // another random one, up to a hundred times.
        if (!os::createExclusiveFile(polku)) continue;
        QFile::remove(polku); // the name is ours; the database is created on it at once
        try {
            db::Database d = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
            edellinen = polku;
            return d;
        } catch (const korvio::RuntimeError& e) {
            // Something took the name between the removal and the creation, so the next round
            // tries another. Other errors go to the caller.
            if (e.number != korvio::err::DatabaseAlreadyExists) throw;
        }
    }
    korvio::raise(korvio::err::PathFileAccessError);
}

// The flag ibanSarake settles three things: whether the table has an IBAN column, whether an empty
// file is accepted, and which prefix the database's name gets.
db::Recordset tuo(const QString& polku, bool ibanSarake, int koodi, const QString& rutiini,
                  QString& edellinen) {
    return EuroBasYht2::suojattu(koodi, QStringLiteral("SEPA.bas"), rutiini, [&] {
        int toistot = 0;
        // Parsed before uusiTyokanta runs, so an unreadable file leaves the previous database in
        // place.
        const QVector<Maksu> maksut = lueMaksut(polku, ibanSarake, toistot);
        db::Database d =
            uusiTyokanta(ibanSarake ? QStringLiteral("~isoiban") : QStringLiteral("~isosaap"), edellinen);
        d.Execute(QStringLiteral("CREATE TABLE [Saapuneet] (") +
                  (ibanSarake ? QStringLiteral("[IBAN] TEXT(255), ") : QString()) +
                  QStringLiteral("[Kirjauspäivä] TEXT(255), [Arvopäivä] TEXT(255), [MaksajanNimi] TEXT(255), "
                                 "[Viite] TEXT(255), [Summa] DOUBLE)"));
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Saapuneet"), db::dbOpenDynaset);
        // One transaction for all rows: if any of them fails, none is kept and the error goes on.
        d.BeginTrans();
        try {
            for (const Maksu& m : maksut) {
                rs.AddNew();
                if (ibanSarake) rs[QStringLiteral("IBAN")] = m.iban;
                rs[QStringLiteral("Kirjauspäivä")] = m.kirjauspaiva;
                rs[QStringLiteral("Arvopäivä")] = m.arvopaiva;
                rs[QStringLiteral("MaksajanNimi")] = m.maksaja;
                rs[QStringLiteral("Viite")] = fe_etunollatpois(m.viite);
                rs[QStringLiteral("Summa")] = EuroBasYht2::fe_yleisval(m.summa);
                rs.Update();
            }
            d.CommitTrans();
        } catch (...) {
            d.Rollback();
            throw;
        }
        rs.Requery();
        if (toistot > 0)
            forms::MsgBox(
                QStringLiteral("Aineistossa oli sama kirjaus useaan kertaan (sama arkistointitunnus). "
                               "Kukin tuotiin kerran; ohitettuja toistoja %1.")
                    .arg(toistot),
                forms::vbInformation, QStringLiteral("Saapuneet maksut"));
        return rs;
    });
}

// Returned by reference so that uusiTyokanta can update it. Each kind has its own path, so an
// import of one kind does not remove the other's database.
QString& edellinenSaapuneet() {
    static QString polku;
    return polku;
}
QString& edellinenIban() {
    static QString polku;
    return polku;
}

} // namespace

db::Recordset SEPA_ISOsaapuvatToRs(const QString& polku) {
    return tuo(polku, false, 9540, QStringLiteral("SEPA_ISOsaapuvatToRs"), edellinenSaapuneet());
}

db::Recordset SEPA_ISOsaapuvatToRsIBAN(const QString& polku) {
    return tuo(polku, true, 9547, QStringLiteral("SEPA_ISOsaapuvatToRsIBAN"), edellinenIban());
}

} // namespace SEPA
