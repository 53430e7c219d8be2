// Helpers shared by the files of the Qt backend: units, fonts, colours, keys.
#pragma once
#include "platform/forms/Control.h"

#include <QColor>
#include <QCursor>
#include <QFont>

class QKeyEvent;
class QMenu;
class QWidget;

namespace forms::qt {

// The classic font on the installed fonts (MS Sans Serif and Arial on Liberation Sans, ...).
QFont toQFont(const Font& font);
Font fromQFont(const QFont& font);
// A classic colour 0x00BBGGRR; system colours give an invalid QColor (use the style's).
QColor toQColor(int color);
int fromQColor(const QColor& color);
void applyColors(QWidget* w, int fore, int back);
QCursor toCursor(int pointer);
// Key code and shift state of a Qt key event in the classic numbering; 0 for keys that have none.
int toKeyCode(const QKeyEvent* e);
int toShift(Qt::KeyboardModifiers m);
// The letter of an Alt+letter key event (any letter or digit the keyboard types, Ä and Ö
// of a Finnish keyboard too), upper case; a null QChar for other keys and with Ctrl.
QChar accessLetter(const QKeyEvent* e);
// "Teksti (*.txt)|*.txt|Kaikki (*.*)|*.*" as Qt's name filters.
QStringList toQtFilters(const QString& classicFilter);
// How wide (pixels) a dialog must be for the window manager to show its whole title.
int titleWidth(const QString& title);
// Home and End in the open menu go to its first and last item.
void walkMenuByHomeAndEnd(QMenu* menu);

} // namespace forms::qt
