// Small path and text helpers shared by the foundation's modules.
#pragma once
#include <QString>

namespace foundation {

// folder + name with exactly one "/" between them ("" folder: the name alone).
QString joinPath(const QString& folder, const QString& name);

// Trims blanks (spaces only, like the classic Trim) from both ends.
QString trimBlanks(const QString& text);

} // namespace foundation
