// Splits a statement of the classic SQL dialect into tokens: names, [bracketed names],
// 'single' and "double" quoted texts, #date# literals, numbers, ? parameters and symbols.
#pragma once
#include <QString>
#include <QVector>

namespace db::sql {

enum class TokenType {
    End,
    Word,      // a bare name or keyword: Tuotenumero, SELECT, Määrä
    Bracketed, // [Tilaajan asno]; text without the brackets
    String,    // 'x' or "x"; text is the value with doubled quotes undone
    Date,      // #12/31/2024#; text without the # signs
    Number,    // 12, 2.5, 1E3
    Parameter, // ?
    Symbol,    // ( ) , . ! ; + - * / \ & = <> < > <= >= ^
};

struct Token {
    TokenType type = TokenType::End;
    QString text;
    int pos = 0;

    bool isWord(const char* upper) const;   // a bare word equal to upper, case ignored
    bool isSymbol(const char* s) const;
    bool isName() const { return type == TokenType::Word || type == TokenType::Bracketed; }
};

// Throws korvio::RuntimeError (3075) on an unterminated text, name or date literal.
QVector<Token> tokenize(const QString& sql);

} // namespace db::sql
