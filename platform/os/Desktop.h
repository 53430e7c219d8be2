// Opening documents, folders and web addresses with the desktop's own handlers, and
// the text editor that takes the place of the classic Notepad.
#pragma once
#include <QString>
#include <QStringList>

namespace os {

// True for a text that names a web address rather than a file: a scheme such as
// "http:", "https:", "mailto:" or "ftp:", or a bare "www." host.
bool isWebAddress(const QString& target);

// The address as the browser gets it: a bare "www." host gains "http://".
QString normalizedWebAddress(const QString& target);

// Each returns false when nothing could be asked to open the target.
bool openDocument(const QString& path);        // the handler of the file's type
bool openFolder(const QString& path);          // the file manager
bool openAddress(const QString& address);      // the web browser / mail program
bool openFileOrAddress(const QString& target); // decides by isWebAddress()

// Opens a text file in the user's editor. $VISUAL, else $EDITOR, is used when it
// names a graphical editor (a terminal editor would have no terminal to run in);
// otherwise the desktop's handler for the file is asked, as it is for text files.
bool openInTextEditor(const QString& path);

// The editor command openInTextEditor() would run (program first, then its own
// arguments); empty when the desktop's handler is used.
QStringList textEditorCommand();

// True when the program (a path or a bare name) is a known graphical editor.
bool isGraphicalEditor(const QString& program);

} // namespace os
