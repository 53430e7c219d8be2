// Names the user types into a box for a file or a folder (an export's file, a backup's folder,
// a label printer's port), read the same way in every window: the program stands in the open
// company's folder, so a name read as it stands would land there without a word.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QString>

namespace rt {

// How a typed name reads once its outer blanks are gone and its backslashes are read as "/",
// as in a stored path.
enum class TypedName {
    Empty,    // nothing but blanks
    Bare,     // a name without a folder: "siirto.qcx"
    Home,     // "~" or "~/…": the user's home folder or a name below it
    Whole,    // a whole path: "/media/usb/siirto.qcx"
    Relative, // folders without a start: "x/y", ".", "..", "~anna/x"
};
TypedName typedNameKind(const QString& typed);

// The typed name as a whole path, from its text alone (nothing is looked up): "~" is the home
// folder and "~/rest" the rest below it, a bare name lies in `bareFolder`, a whole path stays as
// typed. "" for an empty name and for a relative name with folders.
QString expandTypedPath(const QString& typed, const QString& bareFolder);

// A relative name with folders, refused: nothing is read or written under it.
struct TypedPathRefused : korvio::RuntimeError {
    explicit TypedPathRefused(const QString& text) : korvio::RuntimeError(korvio::err::PathNotFound, text) {}
};
// What the user reads for such a name: that it is not a whole path, and what to type.
QString typedPathMessage(const QString& typed);

// The typed name ready for the work: "" for an empty name; a relative name with folders raises
// TypedPathRefused. The whole path then follows the link rule of a name picked in a file
// dialog (chosenPath): a link of the user's own at the name leads to the file it points to (the
// file read, or replaced, with the link left as it is), another account's link raises
// ForeignLink, naming it.
QString typedPath(const QString& typed, const QString& bareFolder);

} // namespace rt
