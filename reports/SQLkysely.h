// The SQL report tool's work without a window: the query text with its question and system
// tokens put in, the slot files, the quick list's column widths and heading, the column-sum
// message and the schema dump.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Recordset;
}

namespace SQLkysely {

// A query text whose tokens are put in one by one. A text put in is never searched again
// for tokens. An answer put in where the template holds it inside '…' (or "…") has its
// quotes doubled; an answer that stands outside a literal is put in as it is only when it
// is a plain number and otherwise as a quoted text literal, so that an answer always stays
// one value and can never add to the statement.
class KyselyTeksti {
  public:
    explicit KyselyTeksti(const QString& teksti);
    // Whether the template's own text (not what was put in) holds the token.
    bool sisaltaa(const QString& merkki) const;
    // Replaces every occurrence of the token in the template's own text. An answer is a
    // value typed by a user; a system value (paths, table names) only has its quotes
    // doubled inside a literal.
    void korvaaVastaus(const QString& merkki, const QString& vastaus);
    void korvaaJarjestelma(const QString& merkki, const QString& arvo);
    QString teksti() const;

  private:
    void korvaa(const QString& merkki, const QString& arvo, bool vastaus);
    struct Osa {
        QString teksti;
        bool alkuperainen;
    };
    QVector<Osa> m_osat;
};

// File names of slot k (0..39) in the company folder.
QString fe_SlotTiedosto(int k);
QString fe_SaratTiedosto(int k);
// The list item of slot k: " k - name" or " k - (määrittämättä)".
QString fe_SlotOtsikko(int k);
// The report name stored in slot k's file ("" when none).
QString fe_SlotNimi(int k);

// The value of a system token %90..%95 ("" for %93, whose message the caller shows).
QString fe_JarjestelmaArvo(int n);

// The quick list's print widths: each grid width's share of the usable width, as money
// text cut by its last digit, less 0.1, joined with ";" after each.
QString fe_PikalistanLeveydet(const QVector<int>& gridLeveydet, double kaytettavaLeveys);
// "question = answer, …" of the questions whose question and answer are both given.
QString fe_OletusOtsikko(const QStringList& kysymykset, const QStringList& vastaukset);

// The column-sum message of a result ("SARAKKEIDEN SUMMAT").
QString fe_SarakkeidenSummat(db::Recordset& rs);

// The schema dump of a database into polku (replaced); tables beginning with "msys" are
// skipped.
void se_KentatTiedostoon(const QString& kantapolku, const QString& polku);
// The dump file's name for a database: "~sql" + its last three letters + ".tmp".
QString fe_KenttaTiedosto(const QString& kantapolku);

} // namespace SQLkysely
