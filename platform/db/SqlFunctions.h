// Inside of the SQLite functions of the classic dialect: value conversion between SQLite
// and the classic runtime, shared by SqlFunctions*.cpp only.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <exception>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace db::sql::fn {

// Null is an invalid QVariant; integers qlonglong; reals double; texts QString.
QVariant value(sqlite3_value* v);
// As value(), but a text in the stored DATETIME form becomes a QDateTime.
QVariant dateValue(sqlite3_value* v);
// A text argument as the classic functions take it: numbers written as CStr writes them.
QString text(sqlite3_value* v);
// A date argument: stored DATETIME texts, Finnish date texts and serial numbers.
QDateTime date(sqlite3_value* v);
bool isNull(sqlite3_value* v);
double number(sqlite3_value* v);   // CDbl of the value
int integer(sqlite3_value* v);     // CLng of the value

void result(sqlite3_context* ctx, const QVariant& v);
void resultText(sqlite3_context* ctx, const QString& s);
void resultDate(sqlite3_context* ctx, const QDateTime& dt);
void resultBool(sqlite3_context* ctx, bool b); // the classic True is -1
// Ends the call with an error carrying this message.
void resultError(sqlite3_context* ctx, const QString& message);
void resultError(sqlite3_context* ctx, const char* message);
// Ends the call with a classic runtime error: the statement's failure is then raised as this
// error, its number and its Finnish text (6 Overflow, 13 Type mismatch), not as the engine's
// general one.
void resultRuntimeError(sqlite3_context* ctx, const korvio::RuntimeError& e);
// As resultRuntimeError, with what failed named after the text ("Ylivuoto: luku on liian
// suuri (funktio Abs)"): the function's user data, a UTF-8 text ("funktio Abs", "operaattori
// Mod") or none, which every function that runs its body through guarded is registered with.
void resultFunctionError(sqlite3_context* ctx, const korvio::RuntimeError& e);

// Runs a function body; a classic runtime error becomes the statement's error, naming the
// function or operator that failed.
template <typename F>
void guarded(sqlite3_context* ctx, F&& body)
{
    try {
        body();
    } catch (const korvio::RuntimeError& e) {
        resultFunctionError(ctx, e);
    } catch (const std::exception& e) {
        resultError(ctx, e.what());
    }
}

// Registers the classic functions of SqlFunctionsClassic.cpp.
void registerClassic(sqlite3* conn);

} // namespace db::sql::fn
