// The common dialog control: open and save with classic filter strings, font, colour
// and printer dialogs; with CancelError a cancel raises error 32755.
#pragma once
#include "platform/forms/Control.h"

#include <QStringList>
#include <vector>

namespace forms {

class CommonDialog : public Control {
  public:
    CommonDialog(Place where, const QString& name);

    QString DialogTitle;
    // "Teksti (*.txt)|*.txt|Kaikki tiedostot (*.*)|*.*"
    QString Filter;
    int FilterIndex = 1;
    QString InitDir;
    QString FileName;  // full path after open or save
    QString FileTitle; // the name without its folder
    QString DefaultExt;
    int Flags = 0;
    bool CancelError = false;
    // Font dialog.
    QString FontName = QStringLiteral("MS Sans Serif");
    double FontSize = 8.25;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    // Colour dialog (0x00BBGGRR), also the font colour.
    int Color = vbBlack;
    // Printer dialog.
    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;
    int Min = 0;
    int Max = 0;
    int Orientation = 1; // 1 portrait, 2 landscape
    QString PrinterName;

    // Each returns normally when the user accepted. On cancel the properties stay as they
    // were; with CancelError the call raises 32755.
    void ShowOpen();
    void ShowSave();
    void ShowFont();
    void ShowColor();
    void ShowPrinter();
    bool wasCancelled() const { return m_cancelled; }

    void copyFrom(const Control& other) override;

  private:
    void cancelled();
    bool m_cancelled = false;
};

// Splits a classic filter string into (description, patterns) pairs; "Teksti (*.txt)|*.txt"
// gives {"Teksti (*.txt)", "*.txt"}. Patterns are separated by ";" inside one entry.
struct FilterEntry {
    QString description;
    QStringList patterns;
};
std::vector<FilterEntry> parseFilter(const QString& filter);

} // namespace forms
