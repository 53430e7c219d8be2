// The record writers without their own error trap, for the saver, which runs them inside
// its transaction and reports a failure itself.
#pragma once
#include <QString>
#include <QVector>

#include <optional>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Tallennus::sisainen {

// The header writers return the change mark they wrote into the header.
QString myyntiotsikko(frmMyyntitilaus& w, const QString& tunniste, const std::optional<QString>& tila,
                      bool kateismyynti, bool laskutukseen);
QString laheteotsikko(frmMyyntitilaus& w, const QString& tunniste, bool laskutukseen);
QString ostootsikko(frmOstotilaus& w, const QString& tunniste, const std::optional<QString>& tila);

// The row writers take the answers of the quantity question, one per working row in order
// (vbYes, vbNo or 0), which the kysy… routines ask before the write's transaction begins.
void myyntirivit(frmMyyntitilaus& w, const QString& tunniste, const QVector<int>& vastaukset);
void laheterivit(frmMyyntitilaus& w, const QString& tunniste, const QVector<int>& vastaukset);
void ostorivit(frmOstotilaus& w, const QString& tunniste, const QVector<int>& vastaukset);

// The quantity question of the window's kind ("Määrä ja Toimitettu kpl ovat erilaiset…"):
// asked for a delivery note, a dispatched sales order and an arrived purchase order whose
// rows differ; empty (nothing to change) for other kinds.
QVector<int> kysyMyyntirivienMaarat(frmMyyntitilaus& w);
QVector<int> kysyOstorivienMaarat(frmOstotilaus& w);

// The state text of the window's chosen kind ("tarjous", "myyntitilaus", ...).
QString myyntitila(frmMyyntitilaus& w);
QString ostotila(frmOstotilaus& w);

} // namespace Tallennus::sisainen
