/*
 * Turns form states, grid widths and window places into text lines and reads them back. The
 * writing functions only return lines; the reading ones open the file by its path. Form-state
 * lines are split by position around the first "=", while widths and places are mostly looked up
 * by key through fe_LueIni. Numbers that callers may turn into int pass storedInt() first, so an
 * out-of-range one is dropped before it reaches a column or a window.
 */
#include "foundation/LayoutFiles.h"

#include <cmath>
#include <limits>

#include "foundation/EuroBasYht2.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/TextFile.h"

#include <QFileInfo>
#include <QMap>

namespace foundation {
namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kMark = QStringLiteral("¿");
} // namespace

QString formStateLine(const QString& name, int index, const QString& value, bool multiLine)
{
    QString line = name;
    if (index >= 0)
        line += QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
    line += QStringLiteral(" = ") + value;
    // The file is read back line by line, so a CR LF left in the value would split one entry into
    // two.
    if (multiLine)
        line = EuroBasYht2::fe_KorvaaKaikki(line, kCrLf, kMark);
    return line;
}

std::optional<FormStateEntry> parseFormStateLine(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    // In "optValinta(2) = 1" the "=" is at 14, so the name is the first 13 characters and the
    // value starts at 16. Later "=" signs stay in the value. The qMax matters when "=" comes
    // first: left() with a negative count would return the whole line.
    return FormStateEntry{line.left(qMax<qsizetype>(0, eq - 1)), line.mid(eq + 2)};
}

QList<FormStateEntry> readFormState(const QString& path)
{
    QList<FormStateEntry> entries;
    QStringList lines;
    try {
        lines = rt::readLines(path);
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::FileNotFound)
            return entries;
        throw;
    }
    for (const QString& line : lines)
        if (auto entry = parseFormStateLine(line))
            entries.append(*entry);
    return entries;
}

// Parsing leaves the mark in place because a line does not show whether its control is multi-line;
// the caller, who knows the control, applies this.
QString multiLineText(const QString& storedValue)
{
    QString text = storedValue;
    return text.replace(kMark, kCrLf);
}

QStringList gridWidthLines(const QList<GridColumnState>& columns)
{
    QStringList lines;
    for (int n = 0; n < columns.size(); ++n) {
        lines << QStringLiteral("LEVEYS") + QString::number(n) + QStringLiteral(" = ") + rt::CStr(columns[n].width);
        lines << QStringLiteral("NÄKYY") + QString::number(n) + QStringLiteral(" = ")
                     + (columns[n].visible ? QStringLiteral("0") : QStringLiteral("-1"));
    }
    return lines;
}

std::optional<int> storedInt(double value)
{
    // NaN fails both range comparisons below, so without this test it would reach the cast.
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::round(value);
    // The range is tested after rounding: 2147483647.4 still fits, 2147483647.5 becomes 2147483648
    // and is refused.
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(r);
}

namespace {

// The stored lines of the single-grid variants, by position.
QList<GridColumnState> readGridWidthsAsStored(const QString& path, int count)
{
    QMap<int, double> widths;
    QMap<int, bool> shown;
    const QString width = QStringLiteral("LEVEYS");
    const QString visible = QStringLiteral("NÄKYY");
    for (const QString& line : rt::readLines(path)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const bool isWidth = line.startsWith(width);
        if (eq < 0 || (!isWidth && !line.startsWith(visible)))
            continue;
        const qsizetype start = isWidth ? width.size() : visible.size();
        // At least one character must stand between the word and "=". "LEVEYS3 = 1200" has "=" at
        // 8, so the index text is "3 ", trimmed to "3".
        if (eq < start + 1)
            continue;
        const std::optional<int> index = storedInt(rt::Val(line.mid(start, eq - start).trimmed()));
        if (!index || *index < 0 || *index >= count)
            continue;
        const QString value = line.mid(eq + 1).trimmed();
        if (isWidth) {
            // A width past the integer range counts as no width at all.
            const double stored = EuroBasYht2::fe_yleisval(value);
            // A refused width leaves the map alone, so a usable width from an earlier line of the
            // same index stays.
            if (storedInt(stored))
                widths[*index] = stored;
        } else {
            shown[*index] = value == QLatin1String("0");
        }
    }
    QList<GridColumnState> columns;
    for (int n = 0; n < count; ++n)
        columns.append({widths.value(n, 0.0), shown.value(n, false)});
    return columns;
}

} // namespace

std::optional<QList<GridColumnState>> readGridWidths(const QString& path, int count, bool asStored)
{
    if (!QFileInfo::exists(rt::findPath(path)))
        return std::nullopt;
    if (asStored)
        return readGridWidthsAsStored(path, count);
    QList<GridColumnState> columns;
    for (int n = 0; n < count; ++n) {
        GridColumnState c;
        c.width = EuroBasYht2::fe_yleisval(EuroBasYht2::fe_LueIni(path, {}, QStringLiteral("LEVEYS") + QString::number(n)));
        // Must come before the narrow-column test, so that a shown column with an unusable width
        // goes on from 0 to 1500.
        if (!storedInt(c.width))
            c.width = 0;
        // Here only "-1" hides a column, whereas the as-stored reading shows it only for "0"; a
        // value such as "1" is therefore shown here and hidden there.
        c.visible = EuroBasYht2::fe_LueIni(path, {}, QStringLiteral("NÄKYY") + QString::number(n)) != QLatin1String("-1");
        if (c.visible && c.width < 60)
            c.width = 1500;
        columns.append(c);
    }
    return columns;
}

QStringList windowPlaceLines(const QString& formName, const WindowPlace& place)
{
    return {
        formName + QStringLiteral(".WindowState = ") + QString::number(place.windowState),
        formName + QStringLiteral(".Height = ") + rt::CStr(place.height),
        formName + QStringLiteral(".Left = ") + rt::CStr(place.left),
        formName + QStringLiteral(".Top = ") + rt::CStr(place.top),
        formName + QStringLiteral(".Width = ") + rt::CStr(place.width),
    };
}

std::optional<WindowPlace> readWindowPlace(const QString& path, const QString& formName)
{
    // The five values come from one reading of the file: another workstation may write it
    // between two reads, and a place half from one file and half from the next (or a
    // value missing from the newer file) must not be read as one.
    const rt::FileReadScope yksiLuku;
    const auto value = [&](const char* property) {
        return EuroBasYht2::fe_LueIni(path, {}, formName + QLatin1Char('.') + QLatin1String(property));
    };
    // Height alone decides whether a place is stored. Once it is found, a conversion error in any
    // of the five values goes through to the caller.
    const QString height = value("Height");
    if (height.isEmpty())
        return std::nullopt;
    WindowPlace p;
    p.height = rt::CDbl(height);
    p.left = rt::CDbl(value("Left"));
    p.top = rt::CDbl(value("Top"));
    p.width = rt::CDbl(value("Width"));
    p.windowState = rt::CInt(value("WindowState"));
    // The state is not in this list, as it is already an int. The sizes are only tested here and
    // keep their fractions.
    for (double v : {p.height, p.left, p.top, p.width})
        if (!storedInt(v))
            return std::nullopt;
    return p;
}

} // namespace foundation
