// EuroBasYht2 and EuroBasYhteinen: the common file dialogs of the windows and the editing
// of a print-layout file. Chosen paths are kept as chosen: on this file system letter
// case makes another file.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"

namespace {

constexpr int kOpenFlags = 4100; // the file must exist, no read-only box
constexpr int kSaveFlags = 6;    // ask before overwriting, no read-only box

// "Tekstit" and "txt" give "Tekstit (*.txt)|*.txt||": the shown text, the pattern and the closing
// bars.
QString filterFor(const QString& description, const QString& extension) {
    return description + QStringLiteral(" (*.") + extension + QStringLiteral(")|*.") + extension +
           QStringLiteral("||");
}

// Shows the dialog; the chosen path, "" when the user cancelled.
QString choose(forms::CommonDialog& dialog, bool save, const QString& startFolder, const QString& fileName,
               const QString& title, const QString& filter, const QString& defaultExt) {
    // Every setting is written on each call, so nothing is left over from an earlier use of the
    // same dialog object.
    dialog.InitDir = rt::fixPath(startFolder);
    dialog.FileName = fileName;
    dialog.DialogTitle = title;
    dialog.Filter = filter;
    dialog.DefaultExt = defaultExt;
    dialog.Flags = save ? kSaveFlags : kOpenFlags;
    // Cancelling must arrive as an error: FileName was filled in above, and without the error a
    // cancelled dialog could pass for a choice of that name.
    dialog.CancelError = true;
    try {
        if (save)
            dialog.ShowSave();
        else
            dialog.ShowOpen();
    } catch (const korvio::RuntimeError& e) {
        // Only cancelling turns into an empty path; other errors go on to the guard of the calling
        // routine.
        if (e.number == korvio::err::DialogCancelled) return {};
        throw;
    }
    return dialog.FileName;
}

void chooseInto(forms::CommonDialog& dialog, forms::TextBox& box, bool save, const QString& startFolder,
                const QString& title, const QString& filter, const QString& defaultExt) {
    // The box's present text is offered as the file name, and a cancelled dialog leaves the box
    // untouched.
    const QString chosen = choose(dialog, save, startFolder, box.Text(), title, filter, defaultExt);
    if (!chosen.isEmpty()) box.setText(chosen);
}

// An extension holding "|" is taken as a ready filter and the description is then unused; a bare
// one such as "txt" is built into a filter.
QString filterOf(const QString& description, const QString& extension) {
    return extension.contains(QLatin1Char('|')) ? extension : filterFor(description, extension);
}

} // namespace

namespace EuroBasYht2 {

// Asks for an existing file to open. No default extension is given, as the extension argument may
// be a whole filter.
void se_ValitseTiedosto(forms::CommonDialog& dialog, forms::TextBox& box, const QString& startFolder,
                        const QString& title, const QString& description, const QString& extension) {
    suojattu(9567, QStringLiteral("EuroBasYht2"), QStringLiteral("se_ValitseTiedosto"), [&] {
        chooseInto(dialog, box, false, startFolder, title, filterOf(description, extension), QString());
    });
}

// The save form of the same choice: the name may be new, and only the path goes into the box;
// nothing is written to disk here.
void se_SyotaTiedosto(forms::CommonDialog& dialog, forms::TextBox& box, const QString& startFolder,
                      const QString& title, const QString& description, const QString& extension) {
    suojattu(9567, QStringLiteral("EuroBasYht2"), QStringLiteral("se_SyotaTiedosto"), [&] {
        chooseInto(dialog, box, true, startFolder, title, filterOf(description, extension), QString());
    });
}

void se_ValitseSovitus(forms::CommonDialog& dialog, forms::TextBox& box, const QString& startFolder,
                       const QString& title) {
    suojattu(2018, QStringLiteral("euro"), QStringLiteral("se_ValitseSovitus"), [&] {
        chooseInto(dialog, box, false, startFolder, title, QStringLiteral("Lomakesovitukset (*.lom)|*.lom||"),
                   QStringLiteral("lom"));
    });
}

void se_MuokkaaSovitus(const QString& path) {
    suojattu(2017, QStringLiteral("euro"), QStringLiteral("se_MuokkaaSovitus"), [&] {
        // The file operations use the adjusted path, while the question to the user shows the path
        // as it was given.
        const QString p = rt::fixPath(path);
        if (!fe_OnkoTiedosto(p)) {
            if (forms::MsgBox(QStringLiteral("Tiedostoa ") + path + QStringLiteral(" ei löydy.") +
                                  QLatin1Char('\n') + QStringLiteral("Luodaanko sellainen?"),
                              forms::vbYesNo | forms::vbInformation,
                              QStringLiteral("Sovituksen muokkaaminen")) != forms::vbYes)
                return;
            // An empty file is created first so that the editor has something to open; answering
            // anything but yes leaves the disk as it was.
            rt::writeText(p, QString());
        }
        // The path is looked up only now, after the file may have been created. The program name
        // leads fe_KaynnistaOhjelma to the desktop's text editor, which takes this one file.
        EuroBasYhteinen::fe_KaynnistaOhjelma(QStringLiteral("NOTEPAD"), {rt::findPath(p)});
    });
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

// Returns the path instead of filling a box, and starts with no name. The extension must be bare
// here, since it serves both as the filter pattern and as the default extension. An empty result
// means either a cancelled dialog or an error.
QString fe_TallennaNimella(forms::CommonDialog& dialog, const QString& startFolder, const QString& title,
                           const QString& description, const QString& extension) {
    return EuroBasYht2::suojattu(
        9100, QStringLiteral("EuroBasYhteinen"), QStringLiteral("fe_TallennaNimella"),
        [&] {
            return choose(dialog, true, startFolder, QString(), title, filterFor(description, extension),
                          extension);
        },
        QString());
}

} // namespace EuroBasYhteinen
