// Deadline rules of the product family's work-scheduling programs: a short rule text turned
// into a due date. A day, month and year rule or an offset from today or from a stage's due
// or target date; a weekday every week or in odd or even weeks; days before or after a
// given due date.
#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// The rule's first keyword anywhere in it decides: "nyt" counts from today, "ed" from the
// previous stage's date (stage number − 1), "et" from the stage named by vaihenumeroTeksti
// (the last stage row whose Vaihenumero matches; its Tavoitepäivä with tavoitepaiva, else
// its Määräpäivä; today when vaihenumero is Null or no row matches); the keyword is followed
// by "+" or "-" and a number of days. A rule without a keyword is "day.month.year": a month
// field above 0 is the month itself, "+n"/"-n" (or "k+n") move from the reference month, the
// year always counts from the reference year, and a day of "31", "0" or none is the month's
// last day. The due date as a short date text; "" after a failure (logged 8102).
QString fe_MaaraAikaSaannosta(const QString& saanto, const QString& viiteKuukausi, const QString& viiteVuosi,
                              db::Recordset& vaiheet, const QVariant& vaihenumero, bool tavoitepaiva,
                              const QString& vaihenumeroTeksti);

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// "ma" .. "su" alone: the first date on or after paiva that falls on that weekday; with "1"
// or "2" after it, the same in an odd or even week (a week later when the week does not
// fit). A rule of any other form gives paiva unchanged. The zero date after a failure
// (logged 3659).
QDate fe_MaaraAikaViikkoSaannosta(const QString& saanto, const QDate& paiva);

// "mp-n" gives paiva − n days, "mp" with any other sign paiva + n days; a rule that does not
// begin "mp" gives paiva. The zero date after a failure (logged 3660).
QDate fe_MaaraAikaMaarapaivasta(const QString& saanto, const QDate& paiva);

} // namespace EuroBasYht2
