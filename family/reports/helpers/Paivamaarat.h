// Date and time helpers of the product family's shared modules: date texts recognised in
// user text, compact digit forms of dates and time stamps, hours and seconds in clock form,
// a month title. Every date is read through the runtime's one Finnish date reader.
#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

namespace forms {
class TextBox;
}

namespace EuroBasYhteinen {

// The date a text holds as a date text of the Finnish locale, as a QDate; a year after
// 2080 is taken 100 years back (same month and day). Null (an invalid QVariant) when the
// text is not a date.
QVariant fe_TekstiPaivamaaraksi(const QString& teksti);

// The text itself when it is a date text, else Null.
QVariant fe_PvmTaiNull(const QString& teksti);

// The date of year, month and day, month and day carried over; the year 99 is taken as
// the year before the two-digit year 0 (so 1999). A date out of range is reported
// (9998, "euro", "fe_DateSerial") and gives the zero date 30.12.1899.
QDate fe_DateSerial(int vuosi, int kuukausi, int paiva);

// "d.m.yyyy" of the date plus the days, when the days read above 0 (tolerant reader) and
// the date is a date; else "".
QString fe_PvmPlusPaivat(const QVariant& paivia, const QVariant& pvm);

// A text of exactly six characters read as ddmmyy (each pair through the tolerant reader,
// month and day carried over) and given back as a short date text; any other text as it is.
QString fe_KuusiNumeroaPaivamaaraksi(const QString& teksti);
// The same conversion on the box's text, when it has six characters.
void se_KuusiNumeroaPaivamaaraksiKenttaan(forms::TextBox& kentta);

// Digit forms: ddmmyyyy, ddmmyy and yymmdd.
QString fe_PPKKVVVV(const QDate& pvm);
QString fe_PPKKVV(const QDate& pvm);
QString fe_VVKKPP(const QDate& pvm);

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// The text in the short date form when it is a date text, else "".
QString fe_tunnistapvm(const QString& teksti);
// The text itself when it is a date text, else "".
QVariant fe_PvmTaiTyhja(const QString& teksti);
// Six characters read as ddmmyy; any other value converted as a date text (a value that is
// no date raises 13 to the caller).
QDate fe_KuusiNumeroaPaivaksi(const QVariant& arvo);

// The current moment as yyyymmddhhnnss, and as ddmmyyyyhhnnss.
QString fe_Aikaleimateksti();
QString fe_AikaleimatekstiPaivaEnsin();

// Day and month of a "d.m.yyyy" text as two digits each, then the text's last character
// ("5.3.2004" gives "05034"). A text without two fields is reported (9309) and gives "".
QString fe_5pvm(const QString& pvm);

// Hours as a decimal number: "7:30" gives 7.5, "2,25" gives 2.25.
double fe_TunnitKymmenjarjestelmaan(const QString& teksti);

// Seconds as h:mm:ss (Null is 0 seconds; the hours are not padded and may pass 24).
QString fe_SekunnitHHMMSS(const QVariant& sekunnit);

// The system's date format is the runtime's fixed Finnish one: always true, no message.
bool fe_OnkoWindowsinPaivamaaramuotoSuomalainen();

} // namespace EuroBasYht2

namespace EuroBasTuko {

// The title of the month `siirto` months from the date's month (one step over a year's
// end): mode 2 "m/yyyy", any other mode the month's name and the year ("helmikuu 2005").
// "" when the date is no date.
QString fe_KuukausiOtsikko(const QVariant& pvm, int siirto, int tila);

} // namespace EuroBasTuko
