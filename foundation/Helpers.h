// Small path and text helpers shared by the foundation's modules.
#pragma once
#include <QString>

namespace foundation {

// folder + name with exactly one "/" between them ("" folder: the name alone).
QString joinPath(const QString& folder, const QString& name);

// Trims blanks (spaces only, like the classic Trim) from both ends.
QString trimBlanks(const QString& text);

// Copies a file (paths from old files taken as the layer reads them); with overwrite an
// existing target is replaced, without it error 58 is raised. Failures are raised.
void kopioiTiedosto(const QString& source, const QString& target, bool overwrite);

} // namespace foundation
