/*
 * Supports the numbered SQL queries kept in the company folder: their file names and titles, the
 * filling of markers in the query text, and helpers for totals, print widths and a field listing.
 * KyselyTeksti holds the query as a chain of pieces, each marked as template text or inserted
 * value, and the replacing methods split that chain further until teksti() joins it. The remaining
 * functions keep no state of their own and work from their arguments, the company folder and the
 * files there.
 */
#include "reports/SQLkysely.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"

#include <QRegularExpression>

namespace SQLkysely {

// At the start the whole query is one template piece; each replacement splits such pieces around
// the marker.
KyselyTeksti::KyselyTeksti(const QString& teksti) {
    m_osat.append({teksti, true});
}

// Only template text is searched, so a marker that happens to occur inside an answer does not
// count. A marker is likewise never cut in two, as pieces end only where a marker was found or the
// text ran out.
bool KyselyTeksti::sisaltaa(const QString& merkki) const {
    for (const Osa& o : m_osat)
        if (o.alkuperainen && o.teksti.contains(merkki, Qt::CaseSensitive)) return true;
    return false;
}

// An answer outside a literal is quoted unless it is a number. A system value goes in as it is
// there, since it may be a name in brackets, which quoting would turn into plain text.
void KyselyTeksti::korvaaVastaus(const QString& merkki, const QString& vastaus) {
    korvaa(merkki, vastaus, true);
}
void KyselyTeksti::korvaaJarjestelma(const QString& merkki, const QString& arvo) {
    korvaa(merkki, arvo, false);
}

QString KyselyTeksti::teksti() const {
    QString s;
    for (const Osa& o : m_osat)
        s += o.teksti;
    return s;
}

// Rebuilds the chain with every occurrence of merkki in the template text replaced. The marker
// must not be empty, because the scan moves on by its length.
void KyselyTeksti::korvaa(const QString& merkki, const QString& arvo, bool vastaus) {
    // The whole answer has to be a plain number, with an optional minus sign and decimals: -12.5
    // passes, while 1e3 or 5 OR 1 does not and is treated as text.
    static const QRegularExpression luku(QStringLiteral("^\\s*-?\\d+([.,]\\d+)?\\s*$"));
    // The literal a position of the template is in: none, ' or ". What was put in earlier
    // is balanced, so the template's own text alone tells it.
    QChar lainaus;
    QVector<Osa> uudet;
    for (const Osa& o : m_osat) {
        // Inserted values are copied without a search, so a marker typed into an answer is not
        // replaced by a later call. The quote state carries over such a piece to the next template
        // text, as in '%1 - %2'.
        if (!o.alkuperainen) {
            uudet.append(o);
            continue;
        }
        QString kertyva;
        const QString& t = o.teksti;
        for (int i = 0; i < t.size();) {
            if (t.mid(i, merkki.size()) == merkki) {
                // The template text gathered before the marker is closed as its own piece, so that
                // the order of the pieces stays the order of the text.
                if (!kertyva.isEmpty()) uudet.append({kertyva, true});
                kertyva.clear();
                QString pantava;
                // The place decides the form. In Nimi = '%1' the marker is inside a literal, so
                // the answer D'or goes in as D''or and the template's own quotes enclose it. In
                // Nimi = %1 there is no open literal, so the same answer is quoted as a whole,
                // while 25 is put in bare.
                if (!lainaus.isNull())
                    pantava = QString(arvo).replace(lainaus, QString(lainaus) + lainaus);
                else if (!vastaus || luku.match(arvo).hasMatch())
                    pantava = arvo;
                else
                    pantava = db::sql::quote(arvo);
                uudet.append({pantava, false});
                i += merkki.size();
                continue;
            }
            const QChar c = t[i];
            if (lainaus.isNull() && (c == QLatin1Char('\'') || c == QLatin1Char('"')))
                lainaus = c;
            else if (!lainaus.isNull() && c == lainaus)
                lainaus = QChar(); // a doubled quote closes and opens again: the state holds
            kertyva += c;
            ++i;
        }
        if (!kertyva.isEmpty()) uudet.append({kertyva, true});
    }
    m_osat = uudet;
}

QString fe_SlotTiedosto(int k) {
    return Globaalit::gFirmanPolku + QStringLiteral("sqlkysely") + QString::number(k) +
           QStringLiteral(".oma");
}

QString fe_SaratTiedosto(int k) {
    return Globaalit::gFirmanPolku + QStringLiteral("SQL") + QString::number(k) +
           QStringLiteral("GridSarat.oma");
}

QString fe_SlotNimi(int k) {
    return EuroBasYht2::fe_LueIni(fe_SlotTiedosto(k), QString(), QStringLiteral("txtOtsikko"));
}

// The file's existence decides whether the slot is in use: slot 3 shows as " 3 - " and its stored
// title, or as (määrittämättä) when it has no file.
QString fe_SlotOtsikko(int k) {
    const QString tiedosto = fe_SlotTiedosto(k);
    const QString nimi =
        EuroBasYht2::fe_OnkoTiedosto(tiedosto) ? fe_SlotNimi(k) : QStringLiteral("(määrittämättä)");
    return QStringLiteral(" ") + QString::number(k) + QStringLiteral(" - ") + nimi;
}

// Numbers without a case of their own, 93 among them, give an empty text. 94 and 95 give names in
// brackets, which are meant to stand in the query unquoted.
QString fe_JarjestelmaArvo(int n) {
    const QString perus = Globaalit::gFirmanPolku + QStringLiteral("perus.oma");
    switch (n) {
    case 90:
        return Globaalit::gFirmanPolku;
    case 91:
        return EuroBasYht2::fe_LueIni(perus, QString(), QStringLiteral("ASIAKKAAT"));
    case 92:
        return EuroBasYht2::fe_LueIni(perus, QString(), QStringLiteral("TUOTTEET"));
    case 94:
        return QStringLiteral("[pmk_summa_]");
    case 95:
        return QStringLiteral("[pmk_rivit_]");
    default:
        return QString();
    }
}

// Shares the usable width in proportion to the grid widths. Grid widths 1000 and 3000 with 20
// usable give 5 and 15, and after the 0.1 taken from each the result is 4.9;14.9; with a semicolon
// after the last one too.
QString fe_PikalistanLeveydet(const QVector<int>& gridLeveydet, double kaytettavaLeveys) {
    double yhteensa = 0;
    for (int l : gridLeveydet)
        yhteensa += l;
    QString out;
    for (int l : gridLeveydet) {
        const double osuus = yhteensa > 0 ? l / yhteensa * kaytettavaLeveys : 0;
        QString raha = rt::Format(osuus, QStringLiteral("0.00"));
        // Dropping the last digit cuts the two-decimal number to one decimal without rounding up:
        // 6.67 becomes 6.6. The decimal comma that Format may give is then turned into a point.
        raha.chop(1);
        raha.replace(QLatin1Char(','), QLatin1Char('.'));
        const double leveys = EuroBasYht2::fe_yleisval(raha) - 0.1;
        // Rounding to hundredths removes the binary remainder left by the subtraction, which 15
        // digits could otherwise show.
        out += QString::number(qRound(leveys * 100) / 100.0, 'g', 15) + QStringLiteral(";");
    }
    return out;
}

// Takes at most the first three pairs, and leaves out a pair where the question or the answer is
// empty, so no separator is left hanging.
QString fe_OletusOtsikko(const QStringList& kysymykset, const QStringList& vastaukset) {
    QStringList osat;
    for (int i = 0; i < 3 && i < kysymykset.size() && i < vastaukset.size(); ++i)
        if (!kysymykset[i].isEmpty() && !vastaukset[i].isEmpty())
            osat << kysymykset[i] + QStringLiteral(" = ") + vastaukset[i];
    return osat.join(QStringLiteral(", "));
}

// Sums the columns on a clone, so the position of rs, which a grid may be showing, does not move.
QString fe_SarakkeidenSummat(db::Recordset& rs) {
    const int n = rs.FieldCount();
    QVector<double> summat(n, 0.0);
    int rivit = 0;
    db::Recordset k = rs.Clone();
    if (k.RecordCount() > 0) k.MoveFirst();
    while (k.RecordCount() > 0 && !k.Eof()) {
        for (int i = 0; i < n; ++i) {
            const db::Field f = k.Fields(i);
            if (i == 0) ++rivit;
            // A null adds nothing, but its row still counts in the average: 10, null and 20 give
            // the sum 30 and the average 30 / 3 = 10.
            if (!f.isNull()) summat[i] += EuroBasYht2::fe_yleisval(f.text());
        }
        k.MoveNext();
    }
    QString s;
    for (int i = 0; i < n; ++i) {
        s += QStringLiteral(" ") + QString::number(i + 1) + QStringLiteral(" - ") + rs.Fields(i).Name() +
             QStringLiteral(": ") + EuroBasYht2::fe_RahamaaraLuvusta(summat[i]);
        // A column that sums to zero, such as one of plain text, gets no average; the row test
        // guards the division.
        if (summat[i] != 0 && rivit > 0)
            s += QStringLiteral(" (Keskiarvo: ") + EuroBasYht2::fe_RahamaaraLuvusta(summat[i] / rivit) +
                 QStringLiteral(")");
        s += QStringLiteral("\r\n");
    }
    s += QStringLiteral("\r\nRivejä yhteensä ") + QStringLiteral(" ") + QString::number(rivit) +
         QStringLiteral(" kpl");
    return s;
}

// The name uses the last three characters of the database path, so databases that end alike share
// one file.
QString fe_KenttaTiedosto(const QString& kantapolku) {
    return Globaalit::gFirmanPolku + QStringLiteral("~sql") + kantapolku.right(3) + QStringLiteral(".tmp");
}

namespace {

// A type not named here gives an empty text, and the field is then listed without a type.
QString tyyppiteksti(const db::FieldDef& f) {
    switch (f.Type()) {
    case db::dbBoolean:
        return QStringLiteral("BOOLEAN");
    case db::dbInteger:
        return QStringLiteral("INTEGER");
    case db::dbLong:
        return QStringLiteral("LONG");
    case db::dbSingle:
        return QStringLiteral("SINGLE");
    case db::dbDouble:
        return QStringLiteral("DOUBLE");
    case db::dbDate:
        return QStringLiteral("DATETIME");
    case db::dbText:
        return QStringLiteral("TEXT (") + QString::number(f.Size()) + QStringLiteral(")");
    case db::dbMemo:
        return QStringLiteral("MEMO");
    default:
        return QString();
    }
}

} // namespace

// Opens the database read-only and gathers the listing in memory before writing it: the table
// names, a query sketch for each table twice, and the field types.
void se_KentatTiedostoon(const QString& kantapolku, const QString& polku) {
    db::Database kanta = db::OpenDatabase(kantapolku, false, true);
    QStringList taulut;
    // Skips the database engine's own system tables, whose names begin with MSys in any case.
    for (const QString& t : kanta.getTableDefs().names())
        if (!t.startsWith(QStringLiteral("msys"), Qt::CaseInsensitive)) taulut << t;
    QStringList r;
    r << QStringLiteral("Tietokanta = ") + kantapolku << QString() << QStringLiteral("Taulukot:");
    for (const QString& t : taulut)
        r << QStringLiteral("[") + t + QStringLiteral("]");
    r << QString();
    // Run once with bare field names, for queries on one table, and once with the table name in
    // front, for queries that join tables.
    const auto lohkot = [&](bool taulullinen) {
        for (const QString& t : taulut) {
            const db::FieldDefs kentat = kanta.getTableDefs()[t].Fields();
            r << t + QStringLiteral(":") << QStringLiteral("SELECT");
            QString ensimmainenDouble;
            for (int i = 0; i < kentat.Count(); ++i) {
                const QString nimi = taulullinen
                                         ? QStringLiteral("[") + t + QStringLiteral("].[") +
                                               kentat[i].Name() + QStringLiteral("]")
                                         : QStringLiteral("[") + kentat[i].Name() + QStringLiteral("]");
                r << nimi + QStringLiteral(",");
                if (ensimmainenDouble.isEmpty() && kentat[i].Type() == db::dbDouble) ensimmainenDouble = nimi;
            }
            r << QStringLiteral("FROM [") + t + QStringLiteral("]") << QStringLiteral("WHERE")
              << QStringLiteral("CDate([***]) BETWEEN DateValue('%1') AND DateValue('%2') AND");
            // The sketch's last condition uses the table's first Double field, written in the same
            // form as the field lines above; a table without one gets no such line.
            if (!ensimmainenDouble.isEmpty()) r << ensimmainenDouble + QStringLiteral(" <> 0");
            r << QString();
        }
    };
    lohkot(false);
    r << QString() << QStringLiteral("Taulukko + kenttä:");
    lohkot(true);
    r << QString() << QStringLiteral("Tietotyypit:");
    for (const QString& t : taulut) {
        const db::FieldDefs kentat = kanta.getTableDefs()[t].Fields();
        for (int i = 0; i < kentat.Count(); ++i)
            r << QStringLiteral("[") + t + QStringLiteral("].[") + kentat[i].Name() + QStringLiteral("] ") +
                     tyyppiteksti(kentat[i]);
        r << QString();
    }
    // A text for people, read in the desktop's editor: UTF-8.
    rt::writeLines(polku, r, rt::CodePage::Utf8);
}

} // namespace SQLkysely
