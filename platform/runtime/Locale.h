// The fixed Finnish locale of the classic runtime, independent of the process locale:
// decimal comma, short date d.M.yyyy, time H:mm:ss, Finnish day and month names.
#pragma once
#include <QString>

namespace rt::fi {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar DateSeparator = u'.';
inline constexpr QChar TimeSeparator = u':';

// Day names indexed by the classic weekday (1 = Sunday .. 7 = Saturday).
QString dayName(int vbWeekday);
QString dayNameShort(int vbWeekday);
// Month names indexed 1 .. 12.
QString monthName(int month);
QString monthNameShort(int month);

} // namespace rt::fi
