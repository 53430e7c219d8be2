// Delivery week to date: a week typed in the header's delivery-week row or the rows'
// delivery-week column becomes the date of the chosen delivery weekday of that week.
#pragma once
#include <QDate>
#include <QString>

namespace Toimitusviikko {

// "15" (this year, or next year when week 15 is already past), "24/15", "2024-15" or
// "24:15" -> the date of the delivery weekday of that ISO week as a short date text
// ("12.4.2024"); "" when the conversion fails (reported, 7301).
QString kvx_ViikkoPaivaksi(const QString& viikko);
// The chosen delivery weekday, 1 (Monday) to 7 (Sunday): frmToimitusViikonpaiva, loaded
// unseen; Friday (5) until something else is stored.
int kvx_Toimitusviikonpaiva();

// The date itself: weekday d (1 Monday .. 7 Sunday) of ISO week `viikko` of `vuosi`,
// counted from week 1 whatever the week number (0, 53 of a 52-week year, ...).
QDate viikonPaiva(int vuosi, int viikko, int paiva);

} // namespace Toimitusviikko
