/*
 * Joins a folder with a name and trims spaces from text.
 */
#include "foundation/Helpers.h"

namespace foundation {

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString trimBlanks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    // "  a b " gives b = 2 and e = 5, so "a b"; spaces alone end with b = e, an empty text.
    return text.mid(b, e - b);
}

} // namespace foundation
