// The one exception type of the platform layers, carrying the classic run-time and
// database error numbers that the system's routines test for.
#pragma once
#include <QString>
#include <exception>

namespace korvio {

// Classic error numbers that routines compare against. Keep them all here.
namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectVariableNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int InvalidPropertyValue = 380;
constexpr int WindowCannotBeMoved = 384;
constexpr int CannotShowNonModalWhenModal = 401;
constexpr int ControlArrayElementDoesNotExist = 340;
constexpr int ObjectDoesNotSupportProperty = 438;
constexpr int PrinterError = 482;
constexpr int InvalidPicture = 481;
constexpr int DialogCancelled = 32755;
// Database engine
constexpr int ReservedError = 3000;
constexpr int InvalidArgument = 3001;
constexpr int CouldNotLock = 3006;
constexpr int TableAlreadyExists = 3010;
constexpr int ObjectNotFound = 3011;
constexpr int NoCurrentRecord = 3021;
constexpr int CannotOpenDatabaseFile = 3024;  // couldn't find file
constexpr int DatabaseNotRecognized = 3343;
constexpr int FileInUse = 3045;
constexpr int CannotOpenDatabase = 3049;
constexpr int FileLocked = 3050;
constexpr int CouldNotOpenFile = 3051;
constexpr int SyntaxErrorInQuery = 3075;
constexpr int SyntaxErrorInCriteria = 3077;
constexpr int TableNotFound = 3078;
constexpr int AmbiguousField = 3079;
constexpr int TooFewParameters = 3061;
constexpr int ReadOnlyDatabase = 3027;
constexpr int NotUpdatable = 3027;
constexpr int UpdateWithoutEdit = 3020;
constexpr int DuplicateKey = 3022;
constexpr int OperationNotSupported = 3251;
constexpr int FieldAlreadyExists = 3191;
constexpr int RecordDeleted = 3167;
constexpr int ItemNotInCollection = 3265;
constexpr int FieldTooSmall = 3163;
constexpr int FieldCannotBeZeroLength = 3315;
constexpr int NullNotAllowed = 3162;
constexpr int DataTypeMismatchInCriteria = 3464;
constexpr int LockedByAnotherUser = 3260;
constexpr int SyntaxErrorInFrom = 3131;
constexpr int SyntaxErrorInSql = 3142; // characters found after end of SQL statement
constexpr int InvalidSqlStatement = 3129;
constexpr int QueryNotReadOnly = 3359; // used for refused user statements
constexpr int OperationCancelled = 3059; // a running query stopped by the user
// File handles and patterns of the classic runtime
constexpr int TooManyFiles = 67;
constexpr int InvalidPatternString = 93;
constexpr int FieldCannotBeUpdated = 3164;
constexpr int DatabaseAlreadyExists = 3204;
constexpr int InvalidOperation = 3219;
constexpr int CannotExecuteSelect = 3065;
constexpr int FieldRequired = 3314;
constexpr int ObjectInvalid = 3420;
// SQL dialect
constexpr int UndefinedFunction = 3085;     // undefined function in expression
constexpr int TableDoesNotExist = 3376;     // DROP TABLE of a missing table
constexpr int IndexNotFound = 3375;         // DROP INDEX of a missing index
constexpr int UnrecognizedName = 3070;      // a criterion names no field of the recordset
// Printer
constexpr int PropertyCannotBeSetWithinPage = 396; // paper changed on a started page
// Binary files
constexpr int BadRecordNumber = 63;
} // namespace err

struct RuntimeError : std::exception {
    int number = 0;
    QString description;
    // What a lower layer said in its own words (the database engine's message and the
    // statement it ran): for the error log and for a user who wrote the statement, never
    // part of the description.
    QString detail;

    RuntimeError() = default;
    RuntimeError(int n, QString d) : number(n), description(std::move(d)) {}
    RuntimeError(int n, QString d, QString more)
        : number(n), description(std::move(d)), detail(std::move(more)) {}
    const char* what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// The text of a run-time error number ("Tyypit eivät täsmää", ...), in Finnish as the user
// reads it. Unknown numbers give "Sovelluksen määrittämä virhe".
QString errorText(int number);

// What the user reads when a disk refuses a write, in the language of the program: what
// happened and what to do. The first is the text of every "disk full" (61) report; the
// second names the folder that could not be written (a read-only disk, or no rights).
QString diskFullMessage();
QString noWriteAccessMessage(const QString& folder);
// What the user reads when the work ran out of memory (7) and nothing was kept of it: what
// happened and what to do.
QString outOfMemoryMessage();
// True inside a handler (a catch block) of memory that ran out: a failed allocation
// (std::bad_alloc), or error 7 of a layer below.
bool handlingOutOfMemory();
// A file of another account (`owner`) that this account may not replace in a folder with the
// sticky bit, where only a file's owner may replace or remove it, named.
QString othersFileInStickyFolderMessage(const QString& file, const QString& owner);
// A database that another workstation held longer than the wait allows (3260), named.
QString fileInUseMessage(const QString& file);
// The text a report shows for an error: a full disk is always told with diskFullMessage,
// whichever layer found it and whatever the runtime said (a text that holds diskFullMessage
// and tells more, such as which file was not saved, is kept whole); other errors keep their
// text.
QString userMessage(int number, const QString& description);

// What the system said of a failed file operation (an errno value), in the user's language:
// the reason alone, for a text that names the file itself ("levy on täynnä").
QString systemErrorText(int errnoValue);
// A file or folder that could not be read or written, as the user reads it: named, with the
// reason (an errno value) and what to do.
QString fileErrorMessage(const QString& path, int errnoValue);
// What to do about such a failure (an errno value), as the last sentence of a message.
QString fileErrorAdvice(int errnoValue);

// Throws RuntimeError with the classic text of the number.
[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, const QString& description);
[[noreturn]] void raise(int number, const QString& description, const QString& detail);

} // namespace korvio
