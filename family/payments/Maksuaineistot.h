// Joining two credit-transfer files of the payment-file writer into one file for the bank,
// line by line, relying on the writer's one element per line.
#pragma once
#include <QString>

namespace SEPA {

// The content of the first element of that name in the text (name compared without regard
// to case; a longer name that begins with it matches too); "" when there is no such start
// tag. A start tag without its end tag is reported to the error logger and gives "".
QString fe_taginArvo(const QString& teksti, const QString& tagi);

// Writes into the output the first file's declaration and group header, with the number
// of transactions set to the total of both files, the payment blocks of the first file,
// then those of the second file and its closing lines. The inputs are checked first: each
// must be a whole, well-formed credit-transfer file (pain.001.001.02 with its message
// identifier and at least one payment block), else korvio::RuntimeError names the file
// (62 for one that ends too early); two files of one message identifier (a file merged with
// itself) are refused, as their payments would be paid twice, and so is a join whose result
// would not hold every payment block and transaction of both (a file not written one element
// per line) or whose transaction count is out of range. The output is written beside
// its name and moved there only when complete, so a failure leaves an earlier output as it
// was.
void SEPA_YhdisteleMaksutiedostot(const QString& ensimmainen, const QString& toinen, const QString& tulos);

} // namespace SEPA
