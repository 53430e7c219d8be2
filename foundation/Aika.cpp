// EuroBasYht2: the week number of the classic program, waiting, and the clock text that
// makes work-table names unique.
#include "foundation/EuroBasYht2.h"

#include "platform/os/Ticks.h"
#include "platform/runtime/Dates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace EuroBasYht2 {
namespace {

// Sundays on or before the day, up to a constant: grows by one on every Sunday.
qint64 sundaysUpTo(const QDate& day)
{
    const qint64 jd = day.toJulianDay() + 1;  // Julian day 6 (mod 7) is a Sunday
    return jd >= 0 ? jd / 7 : -((-jd + 6) / 7);
}

} // namespace

int viikkonumero(const QDate& day)
{
    const QDate j(day.year(), 1, 1);
    const int w = j.dayOfWeek();  // Monday 1 .. Sunday 7
    QDate start = j;
    if (w >= 2 && w <= 4)
        start = j.addDays(1 - w);
    else if (w >= 5)
        start = j.addDays(8 - w);
    // Each Sunday after the start of week 1 up to the day begins a new week, so a
    // Sunday already belongs to the week of the following Monday.
    return int(1 + sundaysUpTo(day) - sundaysUpTo(start));
}

int fe_Viikkonumero()
{
    return viikkonumero(rt::Date());
}

void se_Odota(double seconds)
{
    // A monotonic clock, so a wait across midnight (or a clock change) still ends on time.
    QElapsedTimer timer;
    timer.start();
    const qint64 ms = qint64(seconds * 1000.0);
    while (timer.elapsed() < ms) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(static_cast<unsigned long>(qBound<qint64>(qint64(1), ms - timer.elapsed(), qint64(10))));
    }
}

QString fe_KelloTunnisteeksi()
{
    const qint64 t = os::tickCount();
    return QStringLiteral("%1_%2_%3_%4")
        .arg(t / 3600000)
        .arg((t / 60000) % 60, 2, 10, QLatin1Char('0'))
        .arg((t / 1000) % 60, 2, 10, QLatin1Char('0'))
        .arg(t % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace EuroBasYht2
