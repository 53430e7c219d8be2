/*
 * Keeps the family's table arrays, database tables and grid input in order. Taulukko holds its
 * cells in one flat vector and reaches them through a bounds check, and se_TauLisaaEteen shifts
 * rows through that same access. The rescue and the sorted restore do no database work here: they
 * fill an options object and hand it to shared routines. Errors take different ways out:
 * fe_PoistaTietue lets them reach its caller, while the row insert and the grid check catch and
 * report them.
 */
#include "family/reports/helpers/Taulurutiinit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Grid.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

#include <QDate>

#include <algorithm>

namespace {

// Null and blank cells count as blank, and so does a zero typed as "0" or written with two
// decimals. The last form is built with rt::Format so that its decimal sign matches formatted
// cells; another spelling, such as a zero with three decimals, counts as content.
bool tyhjaSolu(const QVariant& arvo) {
    const QString s = rt::Trim(rt::IsNull(arvo) ? QString() : arvo.toString());
    return s.isEmpty() || s == QLatin1String("0") || s == rt::Format(0.0, QStringLiteral("0.00"));
}

// A character that the tolerant reader takes as a digit: a digit, or anything but "0" and
// "-" that it reads as a number other than 0.
bool numeromerkki(QChar c) {
    // The minus sign passes wherever it stands, because the caller tests one character at a time
    // and knows nothing of its position.
    if (c.isDigit() || c == QLatin1Char('-')) return true;
    return c != QLatin1Char('0') && EuroBasYht2::fe_yleisval(QString(c)) != 0;
}

} // namespace

namespace EuroBasYhteinen {

// Bounds are inclusive: columns 0 to 3 and rows 1 to 5 give 4 * 5 = 20 cells, each an invalid
// QVariant at first. An upper bound below its lower one counts as 0, so the vector never gets a
// negative size.
Taulukko::Taulukko(int sarakeAla, int sarakeYla, int riviAla, int riviYla)
    : m_sa(sarakeAla), m_sy(sarakeYla), m_ra(riviAla), m_ry(riviYla),
      m_solut(std::max(0, sarakeYla - sarakeAla + 1) * std::max(0, riviYla - riviAla + 1)) {}

// Cells lie row after row. With columns 1 to 3 and rows from 0, cell (2, 1) is at (1 - 0) * 3 + (2
// - 1) = 4. Each bound is tested by itself, since a column out of range could otherwise land on a
// cell of a neighbouring row.
int Taulukko::paikka(int sarake, int rivi) const {
    if (sarake < m_sa || sarake > m_sy || rivi < m_ra || rivi > m_ry) korvio::raise(9);
    return (rivi - m_ra) * (m_sy - m_sa + 1) + (sarake - m_sa);
}

QVariant& Taulukko::operator()(int sarake, int rivi) {
    return m_solut[paikka(sarake, rivi)];
}

const QVariant& Taulukko::operator()(int sarake, int rivi) const {
    return m_solut[paikka(sarake, rivi)];
}

void se_TauLisaaEteen(Taulukko& t, int rivi) {
    try {
        const bool xd = Globaalit::gTuotekoodi == QLatin1String("XD");
        const int viimeinen = t.riviYla();
        bool tyhja = true;
        for (int s = t.sarakeAla(); s <= t.sarakeYla(); ++s) {
            // Under XD these columns may hold something without a question being asked; 8 and 9
            // are still shifted below, 6 is not.
            if (xd && (s == 6 || s == 8 || s == 9)) continue;
            if (!tyhjaSolu(t(s, viimeinen))) tyhja = false;
        }
        // Answering No leaves before any cell has changed, and No is the preselected button.
        if (!tyhja &&
            forms::MsgBox(QStringLiteral("Taulukon viimeinen rivi ei ole tyhjä. Eteenlisäys tuhoaa viimeisen "
                                         "rivin. Tuhotaanko?"),
                          forms::vbYesNo + forms::vbDefaultButton2,
                          QStringLiteral("Viimeinen rivi ei tyhjä")) == forms::vbNo)
            return;
        // Runs from the bottom up so that a row is copied before it is overwritten. Inserting at 2
        // in rows 1 to 4 copies 3 to 4, then 2 to 3; the other direction would spread row 2 over
        // all the rows below. When rivi is the last row nothing is copied and the row is just
        // emptied.
        for (int r = viimeinen; r > rivi; --r)
            for (int s = t.sarakeAla(); s <= t.sarakeYla(); ++s)
                if (!(xd && s == 6)) t(s, r) = t(s, r - 1);
        // The new row gets empty strings, not nulls.
        for (int s = t.sarakeAla(); s <= t.sarakeYla(); ++s)
            if (!(xd && s == 6)) t(s, rivi) = QString();
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7230, QStringLiteral("EuroBasYhteinen"), QStringLiteral("se_TauLisaaEteen"));
    }
}

// Field numbers start at 0, so the recordset needs at least three fields as well as a current
// record.
bool fe_PoistaTietue(db::Recordset& rs) {
    const QString kysymys = QStringLiteral("Poistetaanko tietue ") + rs.Fields(1).text() +
                            QStringLiteral(", ") + rs.Fields(2).text();
    if (forms::MsgBox(kysymys, forms::vbYesNo + forms::vbDefaultButton1,
                      QStringLiteral("PERUUTTAMATON POISTO")) == forms::vbNo)
        return false;
    rs.Delete();
    rs.MoveNext();
    // Deleting the last record puts MoveNext past the end. MoveLast is tried only while records
    // remain, so an emptied recordset stays at its end.
    if (rs.Eof() && rs.RecordCount() > 0) rs.MoveLast();
    return true;
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// The code and routine name travel in the options, so that a failure inside the shared rescue is
// reported under this routine's name.
void se_PelastaTietokanta2(const QString& lahde, const QString& uusi) {
    EuroBasYhteinen::Pelastustapa tapa;
    tapa.zzTaulut = true;
    tapa.poistettuLopettaaTaulun = true;
    tapa.koodi = 9049;
    tapa.rutiini = QStringLiteral("se_PelastaTietokanta2");
    EuroBasYhteinen::se_PelastaTietokanta(lahde, uusi, tapa);
}

// The parameters come as field, direction, field, direction, but the shared routine takes both
// fields before the first direction and finds the second direction in the options. Keep this
// reordering in mind when changing either call.
void se_PalautaTauluAakkostettunaQfx(const QString& kanta, const QString& taulu, const QString& apu,
                                    const QString& kentta1, const QString& suunta1, const QString& kentta2,
                                    const QString& suunta2) {
    Aakkostustapa tapa;
    tapa.toinenSuunta = suunta2;
    tapa.moduuli = QStringLiteral("euro:se_PalautaTauluAakkostettunaQfx");
    tapa.laskurivienJarjestys = false;
    se_PalautaTauluAakkostettuna(kanta, taulu, apu, kentta1, kentta2, suunta1, tapa);
}

bool fe_OnkoTietueita(const QString& kanta, const QString& lahde) {
    return suojattu(
        2025, QStringLiteral("euro:fe_OnkoTietueita"), kanta + QLatin1Char(':') + lahde,
        [&] {
            db::Database d = db::OpenDatabase(kanta);
            db::Recordset rs = d.OpenRecordset(lahde, db::dbOpenSnapshot);
            // The count is compared with zero alone, so its exact size does not matter.
            return rs.RecordCount() != 0;
        },
        false);
}

// Column i is checked against field i, so the grid must show the fields in recordset order. The
// loop goes on after a fault, giving one message per faulty column, and sound numbers are written
// back even when another column fails.
bool fe_GridOnkoSyoteViallinen(forms::Grid& grid, forms::DataControl& data) {
    bool viallinen = false;
    try {
        db::Recordset rs = data.Recordset();
        for (int i = 0; i < grid.ColumnCount(); ++i) {
            forms::GridColumn& sarake = grid.Columns(i);
            const db::FieldType tyyppi = rs.Fields(i).Type();
            const QString arvo = sarake.Text();
            if (tyyppi == db::dbInteger || tyyppi == db::dbLong || tyyppi == db::dbSingle ||
                tyyppi == db::dbDouble) {
                const bool desimaali = tyyppi == db::dbSingle || tyyppi == db::dbDouble;
                bool kelpaa = true;
                for (QChar c : arvo)
                    if (!numeromerkki(c) &&
                        !(desimaali && (c == QLatin1Char(',') || c == QLatin1Char('.'))))
                        kelpaa = false;
                if (!kelpaa) {
                    forms::MsgBox(QStringLiteral("Kentässä ") + sarake.Caption() +
                                  (desimaali ? QStringLiteral(" saa olla vain numeroita ja , tai .")
                                             : QStringLiteral(" saa olla vain numeroita")));
                    viallinen = true;
                } else if (desimaali && arvo.isEmpty()) {
                    // An empty decimal becomes 0, whereas an empty whole number matches neither
                    // branch and is left as it is.
                    sarake.setValue(0.0);
                } else if (!arvo.isEmpty()) {
                    sarake.setValue(fe_yleisval(arvo));
                }
            } else if (tyyppi == db::dbDate) {
                // An empty date is accepted. Fields of types not named in these branches are not
                // checked.
                if (!arvo.isEmpty() && !rt::IsDate(arvo)) {
                    forms::MsgBox(QStringLiteral("Kentän ") + sarake.Caption() +
                                  QStringLiteral(" pitää olla päivämäärämuodossa esim. ") +
                                  rt::Format(QDate::currentDate(), QStringLiteral("d.m.yyyy")));
                    viallinen = true;
                }
            }
        }
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(3630, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_GridOnkoSyoteViallinen"));
    }
    return viallinen;
}

} // namespace EuroBasYht2
