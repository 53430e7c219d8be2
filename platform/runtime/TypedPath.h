// Names the user types or pastes into a box for a file or a folder (an export's file, a backup's
// folder, a label printer's port), read the same way in every window: the program stands in
// the open company's folder, so a name read as it stands would land there without a word.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QString>

namespace rt {

// How a typed name reads once its outer blanks are gone, a pasted wrapping is taken off (a
// pair of double or single quotes round it, as a file manager copies a path; a file address
// "file:///…" with its %-escapes decoded, as a file dropped on the box gives; "$HOME" or
// "${HOME}" for "~") and its backslashes are read as "/", as in a stored path.
enum class TypedName {
    Empty,     // nothing but blanks
    Bare,      // a name without a folder: "siirto.qcx", also "~xa2xc.tmp" where no account is so named
    Home,      // "~" or "~/…": the user's home folder or a name below it
    OtherHome, // "~anna" or "~anna/…" for an account anna: that account's home folder or below it
    Whole,     // a whole path: "/media/usb/siirto.qcx"
    Relative,  // folders without a start: "x/y", ".", "..", "~nobody/x" (no such account)
    Network,   // a network share's name: "\\palvelin\jako\x", "//palvelin/jako/x", "smb://…"
};
TypedName typedNameKind(const QString& typed);

// The name as it is read, before any folder is put in front: without its outer blanks and its
// pasted wrapping, backslashes as "/" (a file address's path as it names it; a network name as
// typed). A bare program name read this way is looked up as a command.
QString typedName(const QString& typed);

// The typed name as a whole path, from its text alone (nothing is looked up but an account's
// home folder): "~" is the home folder and "~/rest" the rest below it, "~anna" that account's
// home folder, a bare name lies in `bareFolder`, a whole path stays as typed. "" for an empty
// name, a relative name with folders and a network share's name.
QString expandTypedPath(const QString& typed, const QString& bareFolder);

// A name that cannot be read as a path (a relative name with folders, a network share's name),
// refused: nothing is read or written under it.
struct TypedPathRefused : korvio::RuntimeError {
    explicit TypedPathRefused(const QString& text) : korvio::RuntimeError(korvio::err::PathNotFound, text) {}
};
// What the user reads for such a name: that it is not a whole path, or that a network share is
// reached through the folder where it is mounted; and what to type.
QString typedPathMessage(const QString& typed);

// The typed name as a whole path from its text alone, as expandTypedPath, but a name that
// cannot be read as a path raises TypedPathRefused.
QString wholeTypedPath(const QString& typed, const QString& bareFolder);

// The typed name ready for the work: "" for an empty name; a name that cannot be read as a path
// raises TypedPathRefused. The whole path then follows the link rule of a name picked in a file
// dialog (chosenPath): a link of the user's own at the name leads to the file it points to (the
// file read, or replaced, with the link left as it is), another account's link raises
// ForeignLink, naming it.
QString typedPath(const QString& typed, const QString& bareFolder);

} // namespace rt
