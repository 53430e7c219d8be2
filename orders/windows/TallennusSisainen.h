// The record writers without their own error trap, for the saver, which runs them inside
// its transaction and reports a failure itself.
#pragma once
#include <QString>

#include <optional>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Tallennus::sisainen {

void myyntiotsikko(frmMyyntitilaus& w, const QString& tunniste, const std::optional<QString>& tila,
                   bool kateismyynti, bool laskutukseen);
void myyntirivit(frmMyyntitilaus& w, const QString& tunniste);
void laheteotsikko(frmMyyntitilaus& w, const QString& tunniste, bool laskutukseen);
void laheterivit(frmMyyntitilaus& w, const QString& tunniste);
void ostootsikko(frmOstotilaus& w, const QString& tunniste, const std::optional<QString>& tila);
void ostorivit(frmOstotilaus& w, const QString& tunniste);

// The state text of the window's chosen kind ("tarjous", "myyntitilaus", ...).
QString myyntitila(frmMyyntitilaus& w);
QString ostotila(frmOstotilaus& w);

} // namespace Tallennus::sisainen
