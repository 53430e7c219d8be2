// The file side of the form-state, grid-width and window-place files: their lines, built
// and read back by the classic rules without any window, so the window routines that walk
// controls, grids and child windows only have to apply the values.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace foundation {

// ---- Form-state files ----------------------------------------------------------------------
// One line: the control's name, "(" index ")" for an array member (index below 0: none),
// " = " and the value; in a multi-line text box every CR LF becomes "¿".
QString formStateLine(const QString& name, int index, const QString& value, bool multiLine = false);

struct FormStateEntry {
    QString name;   // as written: "optValinta(2)" for an array member
    QString value;
};
// A line read back: the name is everything up to two characters before the first "=",
// the value everything from two characters after it (so the blanks around "=" are taken
// as given). No "=": nothing.
std::optional<FormStateEntry> parseFormStateLine(const QString& line);
// Every entry of a form-state file; nothing when it is missing (RuntimeError 53 is not
// raised for a missing file, other failures are).
QList<FormStateEntry> readFormState(const QString& path);
// A multi-line text box's stored value turned back into its text.
QString multiLineText(const QString& storedValue);

// A stored number as a whole number, rounded half away from zero; nothing when it is not a
// finite number or lies outside int's range. A stored number out of range reads as if it
// were absent, never wrapped.
std::optional<int> storedInt(double value);

// ---- Grid-width files ----------------------------------------------------------------------
struct GridColumnState {
    double width = 0;   // twips
    bool visible = true;
};
// "LEVEYS" n and "NÄKYY" n for each column n from 0 (NÄKYY is 0 shown, -1 hidden).
QStringList gridWidthLines(const QList<GridColumnState>& columns);
// The stored state of columns 0 .. count-1, or nothing when the file is missing. A shown
// column narrower than 60 twips (a missing width, or one out of range, included)
// gets 1500; a hidden column keeps its stored width (0 when out of range).
//
// With asStored the lines are read as they stand, as the single-grid variants of the
// product family read them: a line beginning "LEVEYS" gives the index in the text between
// the word and "=" and the width after "=" (tolerant number reader), a line beginning
// "NÄKYY" shows the column only for "0"; the last line of an index counts, nothing is
// widened, and a column that no line names gets width 0 and is hidden. Any number of
// columns is read: the count comes from the grid. A width or index out of int's range
// counts as absent.
std::optional<QList<GridColumnState>> readGridWidths(const QString& path, int count, bool asStored = false);

// ---- Window-place files ----------------------------------------------------------------------
struct WindowPlace {
    int windowState = 0;  // 0 normal, 1 minimised, 2 maximised
    double height = 0;
    double left = 0;
    double top = 0;
    double width = 0;
};
// The five lines of one child window F: F.WindowState, F.Height, F.Left, F.Top, F.Width.
QStringList windowPlaceLines(const QString& formName, const WindowPlace& place);
// The stored place of a window, or nothing when the file has no Height line for it
// (such a window keeps its place), or when a size or position lies outside int's range.
// Values that are not numbers raise error 13.
std::optional<WindowPlace> readWindowPlace(const QString& path, const QString& formName);

} // namespace foundation
