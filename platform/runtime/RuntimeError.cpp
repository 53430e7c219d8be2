#include "platform/runtime/RuntimeError.h"

#include <QHash>

namespace korvio {

const char* RuntimeError::what() const noexcept
{
    m_what = QStringLiteral("%1: %2").arg(number).arg(description).toUtf8();
    return m_what.constData();
}

QString errorText(int number)
{
    static const QHash<int, QString> texts = {
        {err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")},
        {err::Overflow, QStringLiteral("Overflow")},
        {err::OutOfMemory, QStringLiteral("Out of memory")},
        {err::SubscriptOutOfRange, QStringLiteral("Subscript out of range")},
        {err::DivisionByZero, QStringLiteral("Division by zero")},
        {err::TypeMismatch, QStringLiteral("Type mismatch")},
        {err::BadFileNameOrNumber, QStringLiteral("Bad file name or number")},
        {err::FileNotFound, QStringLiteral("File not found")},
        {err::BadFileMode, QStringLiteral("Bad file mode")},
        {err::FileAlreadyOpen, QStringLiteral("File already open")},
        {err::FileAlreadyExists, QStringLiteral("File already exists")},
        {err::DiskFull, QStringLiteral("Disk full")},
        {err::InputPastEndOfFile, QStringLiteral("Input past end of file")},
        {err::PermissionDenied, QStringLiteral("Permission denied")},
        {err::DiskNotReady, QStringLiteral("Disk not ready")},
        {err::PathFileAccessError, QStringLiteral("Path/File access error")},
        {err::PathNotFound, QStringLiteral("Path not found")},
        {err::ObjectVariableNotSet, QStringLiteral("Object variable or With block variable not set")},
        {err::InvalidUseOfNull, QStringLiteral("Invalid use of Null")},
        {err::ControlArrayElementDoesNotExist, QStringLiteral("Control array element doesn't exist")},
        {err::InvalidPropertyValue, QStringLiteral("Invalid property value")},
        {err::WindowCannotBeMoved, QStringLiteral("A form can't be moved or sized while minimized or maximized")},
        {err::ObjectDoesNotSupportProperty, QStringLiteral("Object doesn't support this property or method")},
        {err::InvalidPicture, QStringLiteral("Invalid picture")},
        {err::PrinterError, QStringLiteral("Printer error")},
        {err::DialogCancelled, QStringLiteral("Cancel was selected.")},
        {err::InvalidArgument, QStringLiteral("Invalid argument.")},
        {err::TableAlreadyExists, QStringLiteral("Table already exists.")},
        {err::ObjectNotFound, QStringLiteral("Couldn't find object.")},
        {err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {err::NoCurrentRecord, QStringLiteral("No current record.")},
        {err::DuplicateKey, QStringLiteral("The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship.")},
        {err::CannotOpenDatabaseFile, QStringLiteral("Couldn't find file.")},
        {err::NotUpdatable, QStringLiteral("Can't update. Database or object is read-only.")},
        {err::FileInUse, QStringLiteral("Couldn't use file; file already in use.")},
        {err::CannotOpenDatabase, QStringLiteral("Can't open database. It may not be a database that your application recognizes, or the file may be corrupt.")},
        {err::FileLocked, QStringLiteral("Couldn't lock file.")},
        {err::CouldNotOpenFile, QStringLiteral("Couldn't open file.")},
        {err::TooFewParameters, QStringLiteral("Too few parameters.")},
        {err::SyntaxErrorInQuery, QStringLiteral("Syntax error in query expression.")},
        {err::SyntaxErrorInCriteria, QStringLiteral("Syntax error in expression.")},
        {err::TableNotFound, QStringLiteral("The Microsoft Jet database engine cannot find the input table or query.")},
        {err::AmbiguousField, QStringLiteral("The specified field could refer to more than one table.")},
        {err::InvalidSqlStatement, QStringLiteral("Invalid SQL statement.")},
        {err::SyntaxErrorInFrom, QStringLiteral("Syntax error in FROM clause.")},
        {err::SyntaxErrorInSql, QStringLiteral("Characters found after end of SQL statement.")},
        {err::NullNotAllowed, QStringLiteral("You tried to assign the Null value to a variable that isn't a Variant data type.")},
        {err::FieldTooSmall, QStringLiteral("The field is too small to accept the amount of data you attempted to add.")},
        {err::RecordDeleted, QStringLiteral("Record is deleted.")},
        {err::FieldAlreadyExists, QStringLiteral("Can't define field more than once.")},
        {err::OperationNotSupported, QStringLiteral("Operation is not supported for this type of object.")},
        {err::LockedByAnotherUser, QStringLiteral("Couldn't update; currently locked by another user.")},
        {err::ItemNotInCollection, QStringLiteral("Item not found in this collection.")},
        {err::FieldCannotBeZeroLength, QStringLiteral("Field cannot be a zero-length string.")},
        {err::DatabaseNotRecognized, QStringLiteral("Unrecognized database format.")},
        {err::QueryNotReadOnly, QStringLiteral("Only one read-only SELECT statement is allowed here.")},
        {err::OperationCancelled, QStringLiteral("Operation canceled by user.")},
        {err::DataTypeMismatchInCriteria, QStringLiteral("Data type mismatch in criteria expression.")},
        {err::TooManyFiles, QStringLiteral("Too many files")},
        {err::InvalidPatternString, QStringLiteral("Invalid pattern string")},
        {err::FieldCannotBeUpdated, QStringLiteral("Field cannot be updated.")},
        {err::DatabaseAlreadyExists, QStringLiteral("Database already exists.")},
        {err::InvalidOperation, QStringLiteral("Invalid operation.")},
        {err::CannotExecuteSelect, QStringLiteral("Cannot execute a select query.")},
        {err::FieldRequired, QStringLiteral("Field cannot contain a Null value because the Required property for this field is set to True.")},
        {err::ObjectInvalid, QStringLiteral("Object invalid or no longer set.")},
        {err::BadRecordNumber, QStringLiteral("Bad record number")},
    };
    return texts.value(number, QStringLiteral("Application-defined or object-defined error"));
}

QString diskFullMessage()
{
    return QStringLiteral("Levy on täynnä, eikä tietoja voitu tallentaa. Vapauta levytilaa ja yritä sitten "
                          "uudelleen.");
}

QString noWriteAccessMessage(const QString& folder)
{
    return QStringLiteral("Kansioon %1 ei voitu kirjoittaa: levy on kirjoitussuojattu tai sinulla ei ole "
                          "kansioon kirjoitusoikeutta. Tarkista kansion oikeudet ja yritä sitten uudelleen.")
        .arg(folder);
}

QString fileInUseMessage(const QString& file)
{
    return QStringLiteral("Tiedosto %1 on toisen työaseman käytössä, eikä muutosta voitu nyt tehdä. Yritä hetken "
                          "kuluttua uudelleen.")
        .arg(file);
}

QString othersFileInStickyFolderMessage(const QString& file, const QString& owner)
{
    return QStringLiteral("Tiedostoa %1 ei voitu korvata: se on käyttäjän %2 tiedosto, ja kansiossa, jossa se on, "
                          "vain tiedoston omistaja voi korvata tai poistaa sen. Tallenna toisella nimellä tai pyydä "
                          "käyttäjää %2 poistamaan tiedosto ja yritä sitten uudelleen.")
        .arg(file, owner);
}

QString userMessage(int number, const QString& description)
{
    // A text that tells more (which file was not saved, what was kept) keeps it, as long as it
    // tells the full disk in the same words.
    if (number == err::DiskFull)
        return description.contains(diskFullMessage()) ? description : diskFullMessage();
    return description.isEmpty() ? errorText(number) : description;
}

void raise(int number) { throw RuntimeError(number, errorText(number)); }
void raise(int number, const QString& description) { throw RuntimeError(number, description); }

} // namespace korvio
