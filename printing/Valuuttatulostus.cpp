// The other-currency print of both order windows.
#include "printing/Valuuttatulostus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/SyottoRivilaskenta.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/Kaynnistys.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace Module2 {

namespace {

// 5.94573 marks per euro, in hundred-thousandths.
constexpr qint64 kKerroin = 594573;

// The names are put into SQL between square brackets, so a bracket inside one would end the
// quoting early. Such a name raises an error before any statement is built.
void tarkistaNimet(const QString& taulu, const QStringList& sarakkeet) {
    QStringList nimet = sarakkeet;
    nimet << taulu;
    for (const QString& nimi : std::as_const(nimet))
        if (nimi.contains(QLatin1Char('[')) || nimi.contains(QLatin1Char(']')))
            korvio::raise(korvio::err::TypeMismatch, QStringLiteral("Kelvoton nimi: ") + nimi);
}

// The amount as the decimal it reads as, at most 15 significant digits: luku × 10^eksponentti.
struct Desimaali {
    qint64 luku = 0;
    int eksponentti = 0;
};

// Fourteen decimals in scientific form give 15 significant digits, which drops the binary tail of
// the double. 12.5 reads as 1.25000000000000e+01: the digits make 125000000000000 with exponent 1
// - 14 = -13, and stripping twelve zeros leaves 125 and -1.
Desimaali desimaalina(double x) {
    // "-d.ddddddddddddddde+XX": the digits without the point, then the exponent.
    char teksti[64];
    const auto [loppu, virhe] =
        std::to_chars(teksti, teksti + sizeof teksti, x, std::chars_format::scientific, 14);
    Desimaali d;
    if (virhe != std::errc()) return d;
    bool miinus = false;
    const char* c = teksti;
    for (; c < loppu && *c != 'e'; ++c) {
        if (*c == '-')
            miinus = true;
        else if (*c >= '0' && *c <= '9')
            d.luku = d.luku * 10 + (*c - '0');
    }
    int e = 0;
    // std::from_chars takes a minus sign but not a plus, so a plus is stepped over.
    if (c < loppu) std::from_chars(c + 1 + (c[1] == '+'), loppu, e);
    d.eksponentti = e - 14;
    // Fewer digits and a larger exponent keep the later 128-bit products small. The test for zero
    // is needed because zero divides by ten for ever.
    while (d.luku != 0 && d.luku % 10 == 0) {
        d.luku /= 10;
        ++d.eksponentti;
    }
    if (miinus) d.luku = -d.luku;
    return d;
}

// Anything that does not read as a number raises an error, which ends the conversion instead of
// storing a zero.
double luvuksi(const QVariant& arvo) {
    bool ok = false;
    const double x = arvo.toDouble(&ok);
    if (!ok)
        korvio::raise(korvio::err::TypeMismatch, QStringLiteral("Arvo ei ole luku: ") + arvo.toString());
    return x;
}

} // namespace

double fe_MuunnettuSenteiksi(double maara, bool euroiksi) {
    // Zero, also negative zero, comes back as plain 0.0. Infinities and NaN have no decimal digits
    // to work on and are returned as they are.
    if (!std::isfinite(maara) || maara == 0) return maara == 0 ? 0.0 : maara;
    using Kokonainen = __int128;
    // Worked example: 100 marks give luku 1 and exponent 2, so the power is 9 and the quotient
    // 10^9 / 594573, about 1681.88 cents, which rounds to 16.82 euros. Back again, 16.82 euros
    // make 10000.72 cents and so 100.01 marks: a rounded amount does not always return to where it
    // started.
    const Desimaali d = desimaalina(maara);
    // In cents: marks × 100 / 5.94573 = luku × 10^(eksponentti + 7) / 594573, euros × 100
    // × 5.94573 = luku × 594573 × 10^(eksponentti - 3); a quotient osoittaja / nimittaja.
    Kokonainen osoittaja = d.luku, nimittaja = 1;
    int potenssi = 0;
    if (euroiksi) {
        nimittaja = kKerroin;
        potenssi = d.eksponentti + 7;
    } else {
        osoittaja *= kKerroin;
        potenssi = d.eksponentti - 3;
    }
    // Past 10^25 marks no cent can be told apart in a double anyway; below a
    // hundred-thousandth of a billionth of a cent the amount is nothing.
    if (potenssi > 17) {
        // Plain floating point takes over here because larger powers could overflow 128 bits.
        const double sentit = euroiksi ? maara / 5.94573 * 100 : maara * 5.94573 * 100;
        return std::round(sentit) / 100;
    }
    if (potenssi < -25) return 0.0;
    // At most 15 digits times 594573 times 10^17, doubled for the rounding below, is about 1.2 ×
    // 10^38, still under the signed 128-bit limit of about 1.7 × 10^38. Raising the limit of 17
    // would break this.
    for (; potenssi > 0; --potenssi)
        osoittaja *= 10;
    for (; potenssi < 0; ++potenssi)
        nimittaja *= 10;
    // Integer division cuts towards zero, so the rounding is done on the size alone and the sign
    // put back at the end.
    const bool miinus = osoittaja < 0;
    if (miinus) osoittaja = -osoittaja;
    // Half a cent and more goes up in size, less goes down: away from zero both ways.
    const Kokonainen sentit = (2 * osoittaja + nimittaja) / (2 * nimittaja);
    // Returns early so that a tiny negative amount becomes 0.0 and not negative zero.
    if (sentit == 0) return 0.0;
    const double tulos = double(sentit) / 100;
    return miinus ? -tulos : tulos;
}

// Only builds the statement. The database does the arithmetic on its own number type, and nothing
// is rounded to cents.
QString fe_MuunnosSql(const QString& taulu, const QString& sarake, bool euroiksi) {
    tarkistaNimet(taulu, {sarake});
    const QString kerroin = euroiksi ? QStringLiteral(" / 5.94573") : QStringLiteral(" * 5.94573");
    return QStringLiteral("UPDATE [") + taulu + QStringLiteral("] SET [") + sarake + QStringLiteral("] = [") +
           sarake + QStringLiteral("]") + kerroin;
}

// The result is a description for people, not SQL that can be run; the real update is built in
// fe_MuunnaPyoristaen.
QString fe_PyoristavaMuunnos(const QString& taulu, const QStringList& sarakkeet, bool euroiksi) {
    tarkistaNimet(taulu, sarakkeet);
    QStringList nimet;
    for (const QString& s : sarakkeet)
        nimet << QLatin1Char('[') + s + QLatin1Char(']');
    return QLatin1Char('[') + taulu + QStringLiteral("]: ") + nimet.join(QStringLiteral(", ")) +
           (euroiksi ? QStringLiteral(" / 5.94573") : QStringLiteral(" * 5.94573")) +
           QStringLiteral(", sentteihin pyöristäen");
}

QString fe_MuunnaPyoristaen(db::Database& kanta, const QString& taulu, const QStringList& sarakkeet,
                            bool euroiksi) {
    // Building the description also checks the names, so a bad one raises an error before the
    // database is touched.
    const QString kuvaus = fe_PyoristavaMuunnos(taulu, sarakkeet, euroiksi);
    // Without columns the UPDATE would have an empty SET list.
    if (sarakkeet.isEmpty()) return kuvaus;
    if (!kanta.hasTable(taulu))
        korvio::raise(korvio::err::TableNotFound,
                      QStringLiteral("Taulua [") + taulu + QStringLiteral("] ei ole."));
    const db::FieldDefs kentat = kanta.getTableDefs()[taulu].Fields();
    // All columns are checked before the update starts, so an unknown one is reported by name and
    // no value has changed.
    for (const QString& s : sarakkeet)
        if (!kentat.contains(s))
            korvio::raise(korvio::err::ItemNotInCollection, QStringLiteral("Taulussa [") + taulu +
                                                                QStringLiteral("] ei ole kenttää [") + s +
                                                                QStringLiteral("]."));
    // One statement over the table, each value through the exact conversion above.
    const QString funktio = euroiksi ? QStringLiteral("kv_sentteina_euroiksi") : QStringLiteral("kv_sentteina_markoiksi");
    // Each direction has a function name of its own, so defining one does not replace the other.
    kanta.defineFunction(funktio, [euroiksi](const QVariant& arvo) -> QVariant {
        // An empty cell stays empty instead of reaching luvuksi, which is meant for numbers.
        if (!arvo.isValid() || arvo.isNull()) return {};
        return fe_MuunnettuSenteiksi(luvuksi(arvo), euroiksi);
    });
    QStringList asetukset;
    for (const QString& s : sarakkeet)
        asetukset << QLatin1Char('[') + s + QStringLiteral("] = ") + funktio + QStringLiteral("([") + s +
                         QStringLiteral("])");
    kanta.Execute(QStringLiteral("UPDATE [") + taulu + QStringLiteral("] SET ") +
                  asetukset.join(QStringLiteral(", ")));
    return kuvaus;
}

// Converts without rounding to cents and returns the statement it ran; the Pyorista variants below
// round and return a description.
QString fe_MarkatEuroiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake) {
    const QString sql = fe_MuunnosSql(taulu, sarake, true);
    kanta.Execute(sql);
    return sql;
}

QString fe_EurotMarkoiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake) {
    const QString sql = fe_MuunnosSql(taulu, sarake, false);
    kanta.Execute(sql);
    return sql;
}

QString fe_MarkatEuroiksiSqlPyorista(db::Database& kanta, const QString& taulu, const QString& sarake) {
    return fe_MuunnaPyoristaen(kanta, taulu, {sarake}, true);
}

QString fe_EurotMarkoiksiSqlPyorista(db::Database& kanta, const QString& taulu, const QString& sarake) {
    return fe_MuunnaPyoristaen(kanta, taulu, {sarake}, false);
}

} // namespace Module2

namespace Valuuttatulostus {

namespace {

const QString kPyoristys = QStringLiteral("PENNINPYÖRISTYS");

// What one side's other-currency print changed and must put back.
struct Tila {
    bool kaynnissa = false; // switched: currency word and rounding
    bool kopioitu = false;  // the backup table holds the rows
    bool vastarahassa = false;
    QString VanhaRahayksikko;
};

// Each side has its own state, so putting back a sales print leaves the purchase side's flags
// alone.
Tila& tila(bool osto) {
    static Tila myynti, osto_;
    return osto ? osto_ : myynti;
}

// Registered once when the program loads. The reset only forgets the state: it puts back neither
// rows nor currency, which is the work of palauta.
const bool kNollaus = [] {
    Globaalit::addSharedStateReset([] {
        tila(false) = {};
        tila(true) = {};
        vaiheenTarkistus() = nullptr;
    });
    return true;
}();

QString rivitaulu(bool osto) {
    return osto ? QStringLiteral("Ostotilausrivit") : QStringLiteral("Myyntitilausrivit");
}

// The backup lies in the same database as the rows, so copying and restoring can each be one
// transaction.
QString varmistustaulu(bool osto) {
    return QStringLiteral("zz") + rivitaulu(osto);
}

// Gives null when the side's window is not loaded. The control belongs to the window, so the
// pointer is good only as long as the window exists.
forms::DataControl* rivienOhjain(bool osto) {
    if (osto) {
        if (auto* w = forms::loadedInstance<frmOstotilaus>()) return &w->datTuoterivit;
    } else if (auto* w = forms::loadedInstance<frmMyyntitilaus>()) {
        return &w->datTuoterivit;
    }
    return nullptr;
}

// Calls the hook, if one is set, before each numbered stage of the print. The calls are inside the
// try block of tulosta, so an exception from the hook takes the same route as a failed stage.
void vaihe(int n) {
    if (const auto& tarkistus = vaiheenTarkistus()) tarkistus(n);
}

// Every row from the unit price on, then the totals once: one transaction on the rows.
void laskeRivit(bool osto, forms::DataControl& dat) {
    dat.Refresh();
    forms::DataRecordset rs = dat.Recordset();
    // With no rows there is nothing to recalculate, and the totals are not touched either.
    if (rs.isNothing() || (rs.Bof() && rs.Eof())) return;
    db::Database kanta = db::OpenDatabase(dat.DatabaseName());
    kanta.BeginTrans();
    try {
        // The calculation calls take no row argument; the loop moves the control's recordset on
        // between them.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (osto)
                Syotto::LaskeTuoterivinLuvutOsTi(5, true);
            else
                Syotto::LaskeTuoterivinLuvut(5, true);
        }
        kanta.CommitTrans();
    } catch (...) {
        // One failing row cancels the recalculation of all of them, and the error goes on to the
        // caller.
        kanta.Rollback();
        throw;
    }
    rs.MoveFirst();
    if (osto)
        Syotto::LaskeSummatOsTi();
    else
        Syotto::LaskeSummat();
}

template <class W> Tulostusajo::Tulos tulosta(W& w, bool silmukassa) {
    constexpr bool osto = std::is_same_v<W, frmOstotilaus>;
    Tila& s = tila(osto);
    // A print left switched by a failure that nothing caught is put back first.
    palauta(osto);
    Tulostusajo::Tulos tulos = Tulostusajo::Tulos::EiTulostettu;
    try {
        vaihe(1);
        // The currency word is saved before the flag is set, because palauta writes the saved word
        // back whenever the flag is on.
        s.VanhaRahayksikko = gRahayksikko;
        s.kaynnissa = true;
        vaihe(2);
        db::Database kanta = db::OpenDatabase(w.datTuoterivit.DatabaseName());
        const QString taulu = rivitaulu(osto);
        const QString varmistus = varmistustaulu(osto);
        kanta.BeginTrans();
        try {
            // A backup left over from an interrupted print is made anew.
            if (kanta.hasTable(varmistus))
                kanta.Execute(QStringLiteral("DROP TABLE [") + varmistus + QLatin1Char(']'));
            kanta.Execute(QStringLiteral("SELECT * INTO [") + varmistus + QStringLiteral("] FROM [") + taulu +
                          QLatin1Char(']'));
            kanta.CommitTrans();
        } catch (...) {
            kanta.Rollback();
            throw;
        }
        // Set only after the commit. If it were set earlier, a failed copy would make palauta
        // empty the rows and refill them from a backup that is not there.
        s.kopioitu = true;
        vaihe(3);
        const QString sarake = osto ? QStringLiteral("a-hinta valuutassa") : QStringLiteral("a-hinta");
        // The switched rounding lives in this program only; perus.oma keeps the company's.
        if (gRahayksikko != QLatin1String("EURO")) {
            // Any currency word other than EURO is taken as marks and switched to euros; EURO is
            // switched to marks. The word, the rounding setting and the prices must change
            // together, since the recalculation comes after all three.
            gRahayksikko = QStringLiteral("EURO");
            LsPerustiedot::asetaOhitus(kPyoristys, QStringLiteral("e"));
            Module2::fe_MarkatEuroiksiSql(kanta, taulu, sarake);
        } else {
            gRahayksikko = QStringLiteral("mk");
            LsPerustiedot::asetaOhitus(kPyoristys, QStringLiteral("10"));
            Module2::fe_EurotMarkoiksiSql(kanta, taulu, sarake);
        }
        vaihe(4);
        // Only the unit price was converted; the other amounts of the rows and the totals are
        // calculated anew from it.
        laskeRivit(osto, w.datTuoterivit);
        vaihe(5);
        // On only while the document itself is being printed, so vastarahassa() is still false
        // during the conversion and the recalculation.
        s.vastarahassa = true;
        if constexpr (osto)
            tulos = Tulostusajo::TulostaOstotilaus2(w, silmukassa);
        else
            tulos =
                Tulostusajo::TulostaMyyntitilaus2(w, Tulostusajo::Merkit{silmukassa, false, false, false});
        s.vastarahassa = false;
    } catch (...) {
        // Rows and currency are put back before the error is reported. The error stops here, and
        // the caller sees only that nothing was printed.
        palauta(osto);
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4000, QStringLiteral("lasku"), QStringLiteral("TulostaLaskuVastarahassa"));
        return Tulostusajo::Tulos::EiTulostettu;
    }
    palauta(osto);
    return tulos;
}

} // namespace

// Returned by reference so that a hook can be assigned through it; an empty function means no
// hook.
std::function<void(int)>& vaiheenTarkistus() {
    static std::function<void(int)> tarkistus;
    return tarkistus;
}

bool vastarahassa(bool osto) {
    return tila(osto).vastarahassa;
}

void palauta(bool osto) {
    Tila& s = tila(osto);
    // Nothing to undo, so calling this before a print or twice in a row has no effect.
    if (!s.kaynnissa && !s.kopioitu) return;
    // Each part is put back even when another fails; the first failure is reported.
    bool raportoitu = false;
    // Runs one part and keeps its exception in, so the next part still gets its turn.
    const auto osa = [&](const auto& teko) {
        try {
            teko();
        } catch (...) {
            if (!raportoitu)
                EuroBasYht2::se_Pulma(4000, QStringLiteral("lasku"),
                                      QStringLiteral("TulostaLaskuVastarahassa"));
            raportoitu = true;
        }
    };
    // The currency word and rounding come back before the rows, because the recalculation further
    // down must run with the original settings.
    if (s.kaynnissa) {
        gRahayksikko = s.VanhaRahayksikko;
        LsPerustiedot::poistaOhitus(kPyoristys);
    }
    s.kaynnissa = false;
    s.vastarahassa = false;
    if (s.kopioitu) {
        // Cleared before the work starts, so a call made while the rows are being restored returns
        // at once.
        s.kopioitu = false;
        forms::DataControl* dat = rivienOhjain(osto);
        osa([&] {
            if (!dat) return;
            db::Database kanta = db::OpenDatabase(dat->DatabaseName());
            const QString taulu = rivitaulu(osto);
            const QString varmistus = varmistustaulu(osto);
            kanta.BeginTrans();
            try {
                // The rows are replaced from the copy, not converted back, since multiplying and
                // dividing by the rate need not give exactly the old values. Emptying, refilling
                // and dropping the backup are one transaction: if any step fails, the rollback
                // leaves both tables as they were.
                kanta.Execute(QStringLiteral("DELETE * FROM [") + taulu + QLatin1Char(']'));
                kanta.Execute(QStringLiteral("INSERT INTO [") + taulu + QStringLiteral("] SELECT * FROM [") +
                              varmistus + QLatin1Char(']'));
                kanta.Execute(QStringLiteral("DROP TABLE [") + varmistus + QLatin1Char(']'));
                kanta.CommitTrans();
            } catch (...) {
                kanta.Rollback();
                throw;
            }
        });
        osa([&] {
            // A part of its own, so the rows are recalculated even if restoring them failed.
            if (dat) laskeRivit(osto, *dat);
        });
        forms::DoEvents();
    }
}

Tulostusajo::Tulos TulostaLaskuVastarahassa(frmMyyntitilaus& w, bool silmukassa) {
    return tulosta(w, silmukassa);
}

Tulostusajo::Tulos TulostaLaskuVastarahassa(frmOstotilaus& w, bool silmukassa) {
    return tulosta(w, silmukassa);
}

} // namespace Valuuttatulostus
