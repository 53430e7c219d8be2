// EuroBasYhteinen: the checks of Finnish domestic bank account numbers and payment
// reference numbers, and the 14-digit machine form of an account.
#pragma once
#include <QString>

namespace EuroBasYhteinen {

// True when the text is a valid Finnish domestic account number: 9 to 15 characters of
// digits with at most one "-", whose machine form passes the bank's check digit.
bool fe_TarkistaTili(const QString& tili);

// The 14-digit machine form of a domestic account (123456-785 -> 12345600000785,
// 423456-7815 -> 42345670000815), or the account part of a Finnish IBAN; the empty
// text for anything else. The caller's text is given back without its blanks.
QString fe_konetili(QString& tili);
QString fe_konetili(const QString& tili);

// The 7-3-1 check digit of a Finnish reference number whose base is given ("1234" ->
// "4"); the empty text for an empty base.
QString fe_ViitteenTarkiste(const QString& perusosa);

} // namespace EuroBasYhteinen
