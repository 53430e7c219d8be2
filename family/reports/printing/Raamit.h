// Small printing routines of the family: the frame primitives of pre-printed forms, a dump
// of the printer's state into a text file, and a two-dimensional array on the clipboard or
// on paper.
#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

namespace raamit {

// Prints the text so that it ends at x, then ends the line.
void se_TulostaOikealle(const QVariant& teksti, const QVariant& x);
// A black line from (x1 + dx, y1 + dy) to (x2 + dx, y2 + dy) in the current scale, the pen
// `kyna` mm wide (as the frame printer converts it); the pen width stays set.
void se_PiirraViivaMm(const QVariant& x1, const QVariant& y1, const QVariant& x2, const QVariant& y2,
                      const QVariant& kyna, const QVariant& dx, const QVariant& dy);

} // namespace raamit

namespace EuroBasYht2 {

// A two-dimensional array with the bounds of both dimensions, as the classic ReDim gave it.
class Taulukko2 {
  public:
    Taulukko2() = default;
    Taulukko2(int ala1, int yla1, int ala2, int yla2);
    int ala1() const { return m_ala1; }
    int yla1() const { return m_yla1; }
    int ala2() const { return m_ala2; }
    int yla2() const { return m_yla2; }
    // Element (i, j); raises error 9 outside the bounds.
    QVariant& operator()(int i, int j);
    const QVariant& operator()(int i, int j) const;

  private:
    int paikka(int i, int j) const;
    int m_ala1 = 0, m_yla1 = -1, m_ala2 = 0, m_yla2 = -1;
    QVector<QVariant> m_arvot;
};

// Writes the printer's properties into the text file, one "Printer.<name> = <value>" line
// each (those without meaning here, such as the device context and the port, left out), and
// opens it in the text editor. A property or step that fails is passed over.
void se_TulostimenTiedotTiedostoon(const QString& polku);
// The array on the clipboard, one line per index of the second dimension (CR LF ended),
// the elements of the first dimension separated by tabs; then the message
// `mita` + " kopioitu leikepöydälle". A refused clipboard raises to the caller.
void se_TaulukkoLeikepoydalle(const Taulukko2& taulukko, const QString& mita);
// The title, " - " and today's date, then "j: " and element (0, j) for every j of the
// second dimension, in Times New Roman 12, in a job of its own; a line that would pass the
// page's printable height starts a new page. Failures reach the caller.
void se_TaulukkoPaperille(const Taulukko2& taulukko, const QString& otsikko);

} // namespace EuroBasYht2
