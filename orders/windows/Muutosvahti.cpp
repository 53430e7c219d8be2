// The remembered header of the open document and the check of it inside a write.
#include "orders/windows/Muutosvahti.h"

#include "foundation/Globaalit.h"
#include "orders/calc/Tallennusapu.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"

#include <QUuid>

using Globaalit::gdbkvx;

namespace Muutosvahti {
namespace {

// One remembered document per side: the sales window's order or note, the purchase
// window's order.
Versio s_myynti;
Versio s_osto;

// Runs once during static initialization; the bool exists only to give the registration an
// initializer to run in. After a reset both slots have an empty `taulu`, so sama() matches nothing
// and tarkistaAvattu() lets writes through until muista() is called again.
const bool s_nollaus = [] {
    Globaalit::addSharedStateReset([] {
        s_myynti = {};
        s_osto = {};
    });
    return true;
}();

// Every table but Ostotilausotsikot lands in s_myynti, so a sales order and a delivery note share
// one slot and remembering one forgets the other.
Versio& puolelle(const QString& taulu) {
    return taulu.compare(QStringLiteral("Ostotilausotsikot"), Qt::CaseInsensitive) == 0 ? s_osto : s_myynti;
}

QString avain(const QString& taulu) {
    return taulu.compare(QStringLiteral("Läheteotsikot"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("Laskuntunniste")
               : QStringLiteral("Tunniste");
}

// An empty `taulu` means nothing is remembered. The file is compared with the current gdbkvx, so a
// document remembered before a change of company file does not match the same identifier in the
// new one. Table names ignore case, identifiers do not.
bool sama(const Versio& v, const QString& taulu, const QString& tunniste) {
    return !v.taulu.isEmpty() && v.tiedosto == gdbkvx && v.taulu.compare(taulu, Qt::CaseInsensitive) == 0 &&
           v.tunniste == tunniste;
}

} // namespace

QString sarake() {
    return QStringLiteral("Muutosmerkki");
}

QString uusiMerkki() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString merkitse(db::Recordset& rs) {
    // Returns before touching the record, since assigning to a column that is not there could not
    // succeed.
    if (rs.getFields().indexOf(sarake()) < 0) return {};
    const QString merkki = uusiMerkki();
    rs[sarake()] = merkki;
    return merkki;
}

Versio lue(db::Database& kanta, const QString& taulu, const QString& tunniste) {
    Versio v;
    // Taken from the global, not from `kanta`: the caller must pass a connection to the current
    // company file, or sama() would match against the wrong one.
    v.tiedosto = gdbkvx;
    v.taulu = taulu;
    v.tunniste = tunniste;
    // Read by name where the column exists: a file that could not be brought up to date
    // (opened read-only) has no mark, and its documents compare by state alone.
    db::Recordset rs =
        kanta.OpenRecordset(QStringLiteral("SELECT * FROM [") + taulu + QStringLiteral("] WHERE [") +
                                avain(taulu) + QStringLiteral("] = ") + Tallennusapu::sqlTeksti(tunniste),
                            db::dbOpenSnapshot);
    // Without a row `loytyi` stays false and state and mark stay empty; tarkista() relies on
    // `loytyi` alone to tell this from a header whose fields are empty.
    if (!rs.Eof()) {
        v.loytyi = true;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString nimi = rs.Fields(i).Name();
            if (nimi.compare(QStringLiteral("Tila"), Qt::CaseInsensitive) == 0)
                v.tila = Tallennusapu::teksti(rs.Fields(i).Value());
            else if (nimi.compare(sarake(), Qt::CaseInsensitive) == 0)
                v.merkki = Tallennusapu::teksti(rs.Fields(i).Value());
        }
    }
    rs.Close();
    return v;
}

void muista(const Versio& v) {
    puolelle(v.taulu) = v;
}

void muista(const QString& taulu, const QString& tunniste, const QString& tila, const QString& merkki) {
    // Filled by position: reordering the QString fields of Versio would still compile but mix up
    // state, mark and identifier.
    muista(Versio{gdbkvx, taulu, tunniste, true, tila, merkki});
}

void poistettuTaalla(const QString& taulu, const QString& tunniste) {
    Versio& v = puolelle(taulu);
    // The slot is kept rather than cleared, so the next check still runs but now expects no stored
    // header.
    if (sama(v, taulu, tunniste)) v.loytyi = false;
}

void tarkista(db::Database& kanta, const Versio& odotettu) {
    const Versio nyt = lue(kanta, odotettu.taulu, odotettu.tunniste);
    if (!odotettu.loytyi) {
        if (nyt.loytyi)
            throw Muuttunut{
                QStringLiteral("Toinen työasema on tallentanut samalla tunnisteella uuden asiakirjan "
                               "sen jälkeen, kun tämä asiakirja poistettiin.")};
        // Must leave here: an absent header is the expected result, and the next test would report
        // it as deleted elsewhere.
        return;
    }
    if (!nyt.loytyi)
        throw Muuttunut{QStringLiteral("Toinen työasema on poistanut tämän asiakirjan sen jälkeen, kun se "
                                       "avattiin tähän ikkunaan.")};
    // Tested before the mark because a write that changes the state may also change the mark, and
    // this message tells the user more. Delivery notes have "" on both sides and pass.
    if (nyt.tila != odotettu.tila)
        throw Muuttunut{
            QStringLiteral("Toinen työasema on muuttanut tämän asiakirjan tilaan \"%1\" sen jälkeen, "
                           "kun se avattiin tähän ikkunaan.")
                .arg(nyt.tila)};
    // Without a mark column both sides are "" and pass; a remembered "" against a stored mark is
    // refused.
    if (nyt.merkki != odotettu.merkki)
        throw Muuttunut{
            QStringLiteral("Toinen työasema on tallentanut tähän asiakirjaan muutoksia sen jälkeen, "
                           "kun se avattiin tähän ikkunaan.")};
}

void tarkistaAvattu(db::Database& kanta, const QString& taulu, const QString& tunniste) {
    const Versio& v = puolelle(taulu);
    // The check leaves the slot as it was. After writing a new mark the caller must call muista(),
    // or its next save finds its own mark different and is refused.
    if (sama(v, taulu, tunniste)) tarkista(kanta, v);
}

void kerro(const Muuttunut& m, const QString& ohje) {
    // Restored before the modal box opens, so a busy pointer does not stay while the user reads
    // it.
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(m.viesti + QStringLiteral("\n\n") + ohje, forms::vbOKOnly + forms::vbExclamation,
                  QStringLiteral("Asiakirja on muuttunut"));
}

QString avaaUudelleen() {
    return QStringLiteral("Mitään ei tallennettu eikä varastoa muutettu. Avaa asiakirja uudelleen ja tee "
                          "muutokset siihen.");
}

} // namespace Muutosvahti
