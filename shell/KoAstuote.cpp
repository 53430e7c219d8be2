// Creating the company database and bringing an older one up to date.
#include "shell/KoAstuote.h"

#include "shell/Aloitus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"

namespace KoAstuote {
namespace {

// Nordic sort order and the Windows code page of the classic engine; the database layer
// accepts it and always sorts with the NORDIC collation.
const QString kLokaali = QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0");

// Older layouts of a table are recognised by their exact field count; the fields that
// bring such a table up to date are the fields of the current layout from that position
// on, up to the count after the step. The supplier register's two steps follow each
// other, so a 33-field register gets both in one opening.
struct Askel {
    const char16_t* taulu; // nullptr: the supplier register
    int laukaisija;        // the field count that triggers the step
    int jalkeen;           // the field count after it
};

const Askel kAskeleet[] = {
    {u"Asiakkaat", 50, 51},       // Kieli; a new database alone has eLaskuVaiSuoramaksu
    {u"Tuotteet", 39, 59},        // Viivakoodi .. Muistio5
    {nullptr, 33, 34},            // Kieli
    {nullptr, 34, 37},            // Maakoodi, IBAN, BIC
    {u"Ostotilausrivit", 48, 60}, // RahtiPros .. YhteensäEur
};

// The fields that the program finds one record by: product number and barcode, customer
// and supplier numbers, and the identifiers of the order headers and rows and of the delivery
// notes (opened, transferred to invoicing and marked one note at a time). Their indexes
// use only what is built into SQLite, so the file stays readable in any SQLite tool.
struct Avain {
    const char16_t* taulu; // nullptr: the supplier register
    const char16_t* kentta;
};

const Avain kAvaimet[] = {
    {u"Tuotteet", u"Tuotenumero"},
    {u"Tuotteet", u"Viivakoodi"},
    {u"Asiakkaat", u"Numero"},
    {nullptr, u"Numero"},
    {u"Myyntitilausotsikot", u"Tunniste"},
    {u"Myyntitilausrivit", u"Tunniste"},
    {u"Ostotilausotsikot", u"Tunniste"},
    {u"Ostotilausrivit", u"Tunniste"},
    {u"Läheteotsikot", u"Laskuntunniste"},
    {u"Läheterivit", u"Laskuntunniste"},
};

// The document headers' change mark (written anew by every write of a header, so that a
// workstation can tell that the document it opened has been changed elsewhere) and the
// record of how the discount and costs were given (which the stored figures cannot tell),
// added by name to files made before them.
const char16_t* const kMerkilliset[] = {u"Myyntitilausotsikot", u"Ostotilausotsikot", u"Läheteotsikot"};
const QString kMerkki = QStringLiteral("Muutosmerkki");
const QString kSyottotapa = QStringLiteral("Syöttötapa");

bool merkkiPuuttuu(db::Database& kanta, const QString& taulu, const QString& sarake = kMerkki) {
    if (!kanta.hasTable(taulu)) return false;
    const db::FieldDefs kentat = kanta.getTableDefs()[taulu].Fields();
    for (int i = 0; i < kentat.Count(); ++i)
        if (kentat[i].Name().compare(sarake, Qt::CaseInsensitive) == 0) return false;
    return true;
}

bool merkitPuuttuvat(db::Database& kanta, const QString& taulu) {
    return merkkiPuuttuu(kanta, taulu) || merkkiPuuttuu(kanta, taulu, kSyottotapa);
}

void lisaaMerkit(db::Database& kanta) {
    kanta.immediateTransaction([&] {
        for (const char16_t* t : kMerkilliset) {
            const QString taulu = QString::fromUtf16(t);
            for (const QString& sarake : {kMerkki, kSyottotapa}) {
                if (!merkkiPuuttuu(kanta, taulu, sarake)) continue;
                db::TableDef td = kanta.getTableDefs()[taulu];
                db::FieldDef f = td.CreateField(sarake, db::dbText, 255);
                f.setAllowZeroLength(true);
                td.Fields().Append(f);
            }
        }
    });
}

QString taulunNimi(const char16_t* taulu) {
    return taulu ? QString::fromUtf16(taulu) : Aloitus::gToimittajaTaulu;
}

void lisaaAvaimet(db::Database& kanta) {
    for (const Avain& a : kAvaimet)
        kanta.ensureKeyIndex(taulunNimi(a.taulu), QString::fromUtf16(a.kentta));
}

int kenttienMaara(db::Database& kanta, const QString& taulu) {
    // From the table's definition: a recordset over it would read its rows as well. A
    // missing table fails as opening it does.
    if (kanta.hasTable(taulu)) return kanta.getTableDefs()[taulu].Fields().Count();
    db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenSnapshot, db::dbReadOnly);
    return rs.FieldCount();
}

// The usual opening: every table past its upgrade steps and every key index in place
// (of a file that may be written). Found by reads alone under one read lock, instead of a
// lock taken and released by each of some forty small statements; anything else goes
// through the steps, which read again and write.
bool ajanTasalla(db::Database& kanta) {
    bool tasalla = true;
    kanta.readTransaction([&] {
        for (const Askel& askel : kAskeleet) {
            const QString nimi = taulunNimi(askel.taulu);
            if (!kanta.hasTable(nimi) || kenttienMaara(kanta, nimi) == askel.laukaisija) {
                tasalla = false;
                return;
            }
        }
        if (!kanta.Updatable()) return;
        for (const char16_t* t : kMerkilliset)
            if (merkitPuuttuvat(kanta, QString::fromUtf16(t))) {
                tasalla = false;
                return;
            }
        for (const Avain& a : kAvaimet)
            if (kanta.needsKeyIndex(taulunNimi(a.taulu), QString::fromUtf16(a.kentta))) {
                tasalla = false;
                return;
            }
    });
    return tasalla;
}

void lisaaKentat(db::Database& kanta, const Taulu& malli, int alku, int loppu) {
    // All fields of one step in one transaction: a step cut short would leave the table
    // at a count that no step recognises, and it would never be completed.
    kanta.immediateTransaction([&] {
        db::TableDef td = kanta.getTableDefs()[malli.nimi];
        for (int i = alku; i < loppu; ++i) {
            const Kentta& k = malli.kentat.at(i);
            db::FieldDef f = td.CreateField(k.nimi, k.tyyppi, k.tyyppi == db::dbText ? 255 : 0);
            if (k.tyyppi == db::dbText || k.tyyppi == db::dbMemo) f.setAllowZeroLength(true);
            td.Fields().Append(f);
        }
    });
}

} // namespace

std::function<void(db::Database& kanta)>& kortistonAvaus() {
    static std::function<void(db::Database&)> avaus;
    return avaus;
}

namespace {
db::Database luoTaulut(const QString& polku) {
    db::Database kanta = db::CreateDatabase(polku, kLokaali);
    // One transaction: a commit per table would cost a disk flush each.
    kanta.immediateTransaction([&] {
        for (const Taulu& t : yritystietokannanTaulut())
            kanta.Execute(luontilause(t));
        lisaaAvaimet(kanta);
    });
    return kanta;
}
} // namespace

void LuoTietokanta(const QString& polku) {
    luoTaulut(polku).Close();
}

void LuoUusiTietokanta(const QString& polku) {
    try {
        db::Database kanta = luoTaulut(polku);
        // The registers' recordset keeps the database open after this; without them
        // nothing else needs it.
        if (kortistonAvaus())
            kortistonAvaus()(kanta);
        else
            kanta.Close();
    } catch (...) {
        EuroBasYht2::se_Pulma(24, QStringLiteral("KoAstuote"), QStringLiteral("LuoUusiTietokanta"));
    }
}

void LisaaKentatTietokantaan() {
    db::Database kanta;
    try {
        kanta = db::OpenDatabase(gdbkvx);
        if (!ajanTasalla(kanta)) {
            for (const Askel& askel : kAskeleet) {
                const QString nimi = taulunNimi(askel.taulu);
                if (kenttienMaara(kanta, nimi) != askel.laukaisija) continue;
                lisaaKentat(kanta, yritystietokannanTaulu(nimi), askel.laukaisija, askel.jalkeen);
            }
            // Files made before the key indexes gain them here, once; a file opened
            // read-only is searched without them.
            if (kanta.Updatable()) {
                lisaaAvaimet(kanta);
                lisaaMerkit(kanta);
            }
        }
        kanta.Close();
    } catch (...) {
        EuroBasYht2::se_Pulma(7701, QStringLiteral("KoAsTuote"), QStringLiteral("LisaaKentatTietokantaan"));
        kanta.Close();
    }
}

} // namespace KoAstuote
