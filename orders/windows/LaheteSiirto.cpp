// Delivery notes into the invoicing program's transfer database.
#include "orders/windows/LaheteSiirto.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Kokonaisena.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/frmLahetteidenSiirto.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/TypedPath.h"
#include "registers/Tilausikkunat.h"
#include "shell/frmSiirtoTuo.h"
#include "shell/frmSiirtoVie.h"
#include "shell/siirtoTietokanta.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>

namespace {

// Header columns 1 to 28 of the transfer table and, by position, of the company table.
const QStringList kOtsikkosarakkeet = {"Istunto",         "Laskuntunniste",
                                       "Vaihe",           "Laskunnumero",
                                       "Päivämäärä",      "Asiakasnumero",
                                       "Laskutusnimi",    "Laskutuslisänimi",
                                       "Laskutusosoite",  "Laskutuspaikka",
                                       "Laskutuspuhelin", "Toimitusasno",
                                       "Toimitusnimi",    "Toimituslisänimi",
                                       "Toimitusosoite",  "Toimituspaikka",
                                       "Toimituspuhelin", "Maksuehto",
                                       "Eräpäivä",        "Viitenumero",
                                       "Huomautusaika",   "Viivekorko",
                                       "Viitteenne",      "Viitteemme",
                                       "Toimitus",        "Ale %",
                                       "Ale mk",          "Loppusumma"};

// Row columns of the transfer table and the company column each is filled from.
struct Rivisarake {
    const char* nimi;
    const char* lahde;
    bool luku;
};
const Rivisarake kRivisarakkeet[] = {
    {"Istunto", "Istunto", false},
    {"Laskuntunniste", "Laskuntunniste", false},
    {"Laskunnumero", "Laskunnumero", false},
    {"Päivämäärä", "Päivämäärä", false},
    {"Asiakasnumero", "Asiakasnumero", false},
    {"Tuotenumero", "Tuotenumero", false},
    {"Tuoteryhmä", "Tuoteryhmä", false},
    {"Nimike", "Nimike", false},
    {"Määrä", "Määrä", true},
    {"Tilattu", "Tilattu kpl", true},
    {"Toimitettu", "Toimitettu kpl", true},
    {"Jälkitoimitus", "Toimittamatta kpl", true},
    {"Yksikkö", "Yksikkö", false},
    {"a-hinta", "a-hinta", true},
    {"yhteensä mk", "yhteensä e", true},
    {"ale %", "ale %", true},
    {"ale mk", "ale e", true},
    {"netto mk", "netto e", true},
    {"alv %", "alv %", true},
    {"alv mk", "alv e", true},
    {"brutto mk", "brutto e", true},
    {"kp-tili", "kp-tili", false},
    {"Järjestys", "Järjestys", false},
};

QString hakasulut(const QString& nimi) {
    return QLatin1Char('[') + nimi + QLatin1Char(']');
}

// The company table's own spelling of header column i (1-based), so the copy goes by
// position even where the names differ (Ale e -> Ale mk).
QStringList yrityksenOtsikkosarakkeet(db::Database& yritys) {
    const db::FieldDefs kentat = yritys.getTableDefs()[QStringLiteral("Läheteotsikot")].Fields();
    if (kentat.Count() < 28)
        throw korvio::RuntimeError(korvio::err::InvalidArgument,
                                   QStringLiteral("Läheteotsikot has fewer than 28 fields"));
    QStringList nimet;
    for (int i = 0; i < 28; ++i)
        nimet << kentat[i].Name();
    return nimet;
}

// A bound normalised for "Loppusumma": blanks dropped, decimal comma as point, empty as 0.
QString summaraja(const QString& raja) {
    QString s = raja;
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.isEmpty() ? QStringLiteral("0") : s;
}

double numeroraja(const QString& raja) {
    // A decimal comma or point both read; anything else than a plain number is refused.
    static const QRegularExpression luku(QStringLiteral("^[+-]?(\\d+([.]\\d*)?|[.]\\d+)$"));
    const QString s = rt::Trim(raja).replace(QLatin1Char(','), QLatin1Char('.'));
    if (!luku.match(s).hasMatch())
        throw korvio::RuntimeError(korvio::err::TypeMismatch,
                                   QStringLiteral("Rajan pitää olla luku: ") + raja);
    return rt::Val(s);
}

double paivaraja(const QString& raja) {
    const std::optional<double> p = rt::parseDateSerial(rt::Trim(raja));
    if (!p)
        throw korvio::RuntimeError(korvio::err::TypeMismatch,
                                   QStringLiteral("Rajan pitää olla päivämäärä: ") + raja);
    return std::floor(*p);
}

} // namespace

namespace Lahete {

namespace {

// The two tables in the database at `polku`; a failure is thrown as it came.
void teeLahetetaulut(const QString& polku) {
    db::Database kanta = db::OpenDatabase(polku);
    try {
        QStringList otsikot;
        for (const QString& s : kOtsikkosarakkeet) {
            const bool luku = s == QLatin1String("Ale %") || s == QLatin1String("Ale mk") ||
                              s == QLatin1String("Loppusumma");
            otsikot << hakasulut(s) + (luku ? QStringLiteral(" DOUBLE") : QStringLiteral(" TEXT(255)"));
        }
        for (int i = 1; i <= 6; ++i)
            otsikot << QStringLiteral("[Lisätieto%1] TEXT(255)").arg(i);
        QStringList rivit;
        for (const Rivisarake& s : kRivisarakkeet)
            rivit << hakasulut(QString::fromUtf8(s.nimi)) +
                         (s.luku ? QStringLiteral(" DOUBLE") : QStringLiteral(" TEXT(255)"));
        kanta.Execute(QStringLiteral("CREATE TABLE [Laheteotsikot] (") + otsikot.join(QStringLiteral(", ")) +
                      ')');
        kanta.Execute(QStringLiteral("CREATE TABLE [Laheterivit] (") + rivit.join(QStringLiteral(", ")) +
                      ')');
    } catch (...) {
        kanta.Close();
        throw;
    }
    kanta.Close();
}

} // namespace

void LuoLaskutuksenLahetetaulut(const QString& polku) {
    try {
        teeLahetetaulut(polku);
    } catch (...) {
        EuroBasYht2::se_Pulma(4056, QStringLiteral("Lahete"), QStringLiteral("LuoLaskutuksenLahetetaulut"));
    }
}

} // namespace Lahete

namespace LaheteSiirto {

namespace {

// The transfer database with its two empty tables, built aside and put over its name only
// once it is whole (EuroBasYhteinen::Kokonaisena). The notes are copied in with kopioi(); a
// failure of either is told once, naming the file.
class Siirtotyo : public EuroBasYhteinen::Kokonaisena {
  public:
    explicit Siirtotyo(const QString& polku);
    void kopioi(QStringList numerot) {
        rakenna([&](const QString& tyo) { kopioiLahetteet(tyo, std::move(numerot)); });
    }
};

} // namespace

QStringList rajauskentat() {
    return {QStringLiteral("Lähetenro"), QStringLiteral("Tilausnro"), QStringLiteral("Päivämäärä"),
            QStringLiteral("Asiakasnumero"), QStringLiteral("Loppusumma")};
}

bool merkkiTyhja(const QString& merkki) {
    return rt::Trim(merkki).isEmpty();
}

void LuoSiirtotiedosto(const QString& polku) {
    if (rt::Trim(polku).isEmpty())
        throw korvio::RuntimeError(korvio::err::BadFileNameOrNumber,
                                   QStringLiteral("Siirtotiedoston nimi puuttuu"));
    rt::refuseProtectedFile(polku);
    if (QFile::exists(polku) && !QFile::remove(polku))
        throw korvio::RuntimeError(korvio::err::PermissionDenied,
                                   QStringLiteral("Tiedostoa ei voi poistaa: ") + polku);
    const QString kansio = EuroBasYht2::fe_PolkuIlmanTiedostoa(polku);
    if (!kansio.isEmpty()) EuroBasYht2::se_LuoKokoPolku(kansio);
    db::Database uusi = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
    uusi.Close();
    Lahete::LuoLaskutuksenLahetetaulut(polku);
}

namespace {

// The list of the notes a statement works on at once (db::KeyList), on the transfer database
// while they are copied and on the company database while they are checked and marked.
const QString kValitut = QStringLiteral("Siirrettävät lähetteet");

// So many notes that their numbers' memory is worth giving back before the file grows.
constexpr qsizetype kMonta = 10000;

// The condition, in the dialect, on a header's mark (the field `merkki`) that `merkit` takes;
// "" when it takes any.
QString merkkiehto(Merkit merkit, const QString& merkki) {
    // Trim as merkkiTyhja trims (blanks only), Null as ""; the mark of a transferred note
    // compared exactly, as the pick compares it.
    const QString tyhja = QStringLiteral("(") + merkki + QStringLiteral(" Is Null Or Trim(") + merkki +
                          QStringLiteral(") = '')");
    switch (merkit) {
    case Merkit::Tyhjat:
        return tyhja;
    case Merkit::TyhjatJaViedyt:
        return QStringLiteral("(") + tyhja + QStringLiteral(" OR StrComp(") + merkki + QStringLiteral(", ") +
               db::sql::quote(kViety) + QStringLiteral(", 0) = 0)");
    case Merkit::Kaikki:
        break;
    }
    return {};
}

} // namespace

QStringList valitseLahetteet(const Rajaus& rajaus) {
    const int kentta = rajauskentat().indexOf(rajaus.kentta);
    if (kentta < 0)
        throw korvio::RuntimeError(korvio::err::InvalidArgument,
                                   QStringLiteral("Rajauskenttää ei ole valittu"));
    double ala = 0, yla = 0;
    if (kentta == 2) {
        ala = paivaraja(rajaus.alaraja);
        yla = paivaraja(rajaus.ylaraja);
    } else if (kentta == 4) {
        ala = numeroraja(summaraja(rajaus.alaraja));
        yla = numeroraja(summaraja(rajaus.ylaraja));
    } else {
        ala = numeroraja(rajaus.alaraja);
        yla = numeroraja(rajaus.ylaraja);
    }

    // Only the headers whose mark the transfer takes are read, in their stored order, and of
    // them only the number and the field of the range: the marks are compared in the statement
    // as merkkiTyhja compares them. A range by the numeric value of a text is narrowed there as
    // well, by the same Val with the bounds bound as values, never put into SQL text; every
    // range is then compared here, dates and sums only here.
    static const char* const kKentat[] = {"[Laskuntunniste]", "[Laskunnumero]", "[Päivämäärä]",
                                          "[Asiakasnumero]", "[Loppusumma]"};
    const Merkit merkit = rajaus.myosSiirretyt ? Merkit::TyhjatJaViedyt : Merkit::Tyhjat;
    const QString kenttaSql = QStringLiteral("o.") + QString::fromUtf8(kKentat[kentta]);
    QString sql =
        QStringLiteral("SELECT o.[Laskuntunniste] AS Numero, ") + kenttaSql +
        QStringLiteral(" AS Arvo FROM [Läheteotsikot] AS o WHERE ") +
        merkkiehto(merkit, QStringLiteral("o.[Ei laskuteta]"));
    const bool arvonMukaan = kentta == 0 || kentta == 1 || kentta == 3;
    if (arvonMukaan)
        sql += QStringLiteral(" AND Val(Nz(") + kenttaSql + QStringLiteral(", '')) Between ? And ?");
    db::Database yritys = db::OpenDatabase(Globaalit::gdbkvx, false, true);
    db::Recordset rs = arvonMukaan ? yritys.openSnapshotWith(sql, {ala, yla})
                                   : yritys.OpenRecordset(sql, db::dbOpenForwardOnly);
    struct Valittu {
        double arvo;
        QString numero;
    };
    QVector<Valittu> valitut;
    QSet<QString> nahty;
    for (; !rs.Eof(); rs.MoveNext()) {
        // A header without a number is no note the copy could name: it is neither copied
        // nor counted.
        if (rs[0].Value().isNull()) continue;
        const QString numero = rs[0].Value().toString();
        double arvo = 0;
        switch (kentta) {
        case 0:
            arvo = rt::Val(numero);
            break;
        case 1:
        case 3:
            arvo = rt::Val(rs[1].Value().toString());
            break;
        case 2: {
            // A note whose date cannot be read lies in no date range.
            const std::optional<double> p = rt::parseDateSerial(rs[1].Value().toString().trimmed());
            if (!p) continue;
            arvo = std::floor(*p);
            break;
        }
        default:
            arvo = rs[1].Value().isValid() ? rs[1].Value().toDouble() : 0;
            break;
        }
        if (arvo < ala || arvo > yla) continue;
        // Two headers of one number are one note: it is copied once.
        if (nahty.contains(numero)) continue;
        nahty.insert(numero);
        valitut.append({rt::Val(numero), numero});
    }
    rs.Close();
    yritys.Close();
    std::stable_sort(valitut.begin(), valitut.end(),
                     [](const Valittu& a, const Valittu& b) { return a.arvo < b.arvo; });
    QStringList numerot;
    for (const Valittu& v : valitut)
        numerot << v.numero;
    return numerot;
}

void kopioiLahetteet(const QString& polku, QStringList numerot) {
    QStringList lahde;
    {
        db::Database yritys = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        lahde = yrityksenOtsikkosarakkeet(yritys);
        yritys.Close();
    }
    QStringList kohdeOts, lahdeOts;
    for (int i = 0; i < 28; ++i) {
        kohdeOts << hakasulut(kOtsikkosarakkeet[i]);
        lahdeOts << QStringLiteral("o.") + hakasulut(lahde[i]);
    }
    kohdeOts << QStringLiteral("[Lisätieto6]");
    lahdeOts << db::sql::quote(kAlkupera);
    QStringList kohdeRiv, lahdeRiv;
    for (const Rivisarake& s : kRivisarakkeet) {
        kohdeRiv << hakasulut(QString::fromUtf8(s.nimi));
        lahdeRiv << QStringLiteral("r.") + hakasulut(QString::fromUtf8(s.lahde));
    }
    // The statements run on the transfer database and read the company's tables with IN, so
    // that nothing of the copy is written beside the company database (a full company disk
    // does not stop it). The database layer attaches the file with its path bound, so no path
    // becomes SQL; the statements are joined, not filled in with arg(), so that a "%1" in a
    // folder's name stays as it is.
    // The notes go by the list of their numbers, one statement for all the headers and one
    // for all the rows: the list is walked in its order and each number's headers and rows
    // are found through the company's key index, the headers in their stored order and the
    // rows of each note by the numeric value of Järjestys (10 after 9).
    const QString yritys = db::sql::quote(Globaalit::gdbkvx);
    const QString otsikoihin = QStringLiteral("INSERT INTO [Laheteotsikot] (") +
                               kohdeOts.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                               lahdeOts.join(QStringLiteral(", ")) + QStringLiteral(" FROM ");
    const QString riveihin = QStringLiteral("INSERT INTO [Laheterivit] (") +
                             kohdeRiv.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                             lahdeRiv.join(QStringLiteral(", ")) + QStringLiteral(" FROM ");
    const QString lista = hakasulut(kValitut) + QStringLiteral(" AS v INNER JOIN ");
    const QString otsikot = otsikoihin + lista + QStringLiteral("[Läheteotsikot] IN ") + yritys +
                            QStringLiteral(" AS o ON o.[Laskuntunniste] = v.[Avain] ORDER BY v.[Järjestys]");
    const QString rivit = riveihin + lista + QStringLiteral("[Läheterivit] IN ") + yritys +
                          QStringLiteral(" AS r ON r.[Laskuntunniste] = v.[Avain] ORDER BY v.[Järjestys], "
                                         "Val(r.[Järjestys])");
    // A number that the key index cannot find by NOCASE (a letter outside ASCII, an I or an S)
    // is copied by statements of its own, so that its headers too come in their stored order.
    const QString otsikotYksi = otsikoihin + QStringLiteral("[Läheteotsikot] IN ") + yritys +
                                QStringLiteral(" AS o WHERE o.[Laskuntunniste] = ");
    const QString rivitYksi = riveihin + QStringLiteral("[Läheterivit] IN ") + yritys +
                              QStringLiteral(" AS r WHERE r.[Laskuntunniste] = ");

    db::Database siirto = db::OpenDatabase(polku);
    siirto.BeginTrans();
    try {
        const auto listalta = [&](QStringList osa) {
            const db::KeyList valitut = siirto.keyList(kValitut, osa);
            // The list holds the numbers from here on: the file grows in memory without a
            // second copy of them beside it. The memory of many goes back to the system
            // first, with what the pick left free.
            const bool monta = osa.size() >= kMonta;
            osa = QStringList();
#ifdef __GLIBC__
            if (monta) malloc_trim(0);
#endif
            siirto.Execute(otsikot);
            siirto.Execute(rivit);
        };
        if (std::all_of(numerot.cbegin(), numerot.cend(), db::KeyList::seekable)) {
            listalta(std::move(numerot));
        } else {
            for (qsizetype i = 0; i < numerot.size();) {
                qsizetype j = i;
                while (j < numerot.size() && db::KeyList::seekable(numerot[j]))
                    ++j;
                if (j > i) listalta(numerot.mid(i, j - i));
                if (j < numerot.size()) {
                    const QString q = db::sql::quote(numerot[j]);
                    siirto.Execute(otsikotYksi + q);
                    siirto.Execute(rivitYksi + q + QStringLiteral(" ORDER BY Val(r.[Järjestys])"));
                    ++j;
                }
                i = j;
            }
        }
        siirto.CommitTrans();
    } catch (...) {
        siirto.Rollback();
        siirto.Close();
        throw;
    }
    siirto.Close();
}

namespace {

// Marks "viety laskutukseen" the headers of the listed notes (kValitut on `yritys`) whose mark
// `merkit` takes, on `yritys` inside the caller's transaction: one statement for them all.
void merkitseTapahtumassa(db::Database& yritys, Merkit merkit) {
    const QString ehto = merkkiehto(merkit, QStringLiteral("[Ei laskuteta]"));
    yritys.Execute(QStringLiteral("UPDATE [Läheteotsikot] SET [Ei laskuteta] = ") + db::sql::quote(kViety) +
                   QStringLiteral(" WHERE [Laskuntunniste] IN (SELECT [Avain] FROM ") + hakasulut(kValitut) +
                   QStringLiteral(")") + (ehto.isEmpty() ? QString() : QStringLiteral(" AND ") + ehto));
}

// Whether every listed note (kValitut on `yritys`) still has a header whose mark `merkit`
// takes, as the pick found it: a note another workstation transferred meanwhile now bears its
// mark. A note with no header left is no note another transfer marked; it is let be, as before.
bool yhaValittavissa(db::Database& yritys, Merkit merkit) {
    const QString ehto = merkkiehto(merkit, QStringLiteral("o.[Ei laskuteta]"));
    if (ehto.isEmpty()) return true;
    const QString lista = hakasulut(kValitut);
    db::Recordset rs = yritys.OpenRecordset(
        QStringLiteral("SELECT TOP 1 v.[Järjestys] FROM ") + lista +
            QStringLiteral(
                " AS v WHERE EXISTS (SELECT * FROM [Läheteotsikot] AS o WHERE o.[Laskuntunniste] = "
                "v.[Avain]) AND NOT EXISTS (SELECT * FROM [Läheteotsikot] AS o WHERE "
                "o.[Laskuntunniste] = v.[Avain] AND ") +
            ehto + QStringLiteral(")"),
        db::dbOpenForwardOnly);
    const bool vietyValilla = !rs.Eof();
    rs.Close();
    return !vietyValilla;
}

} // namespace

void merkitseLahetteet(const QStringList& numerot, Merkit merkitse) {
    db::Database yritys = db::OpenDatabase(Globaalit::gdbkvx);
    yritys.BeginTrans();
    try {
        const db::KeyList valitut = yritys.keyList(kValitut, numerot);
        merkitseTapahtumassa(yritys, merkitse);
        yritys.CommitTrans();
    } catch (...) {
        yritys.Rollback();
        yritys.Close();
        throw;
    }
    yritys.Close();
}

SiirtoHooks& siirtoHooks() {
    static SiirtoHooks hooks;
    return hooks;
}

namespace {

// The name of the file a transfer is to become, checked before anything is made.
const QString& siirtotiedostonNimi(const QString& polku) {
    if (rt::Trim(polku).isEmpty())
        throw korvio::RuntimeError(korvio::err::BadFileNameOrNumber,
                                   QStringLiteral("Siirtotiedoston nimi puuttuu"));
    rt::refuseProtectedFile(polku);
    return polku;
}

} // namespace

Siirtotyo::Siirtotyo(const QString& polku) : Kokonaisena(siirtotiedostonNimi(polku)) {
    // The tables are made here rather than by the logging routine: a failure ends the transfer
    // with one message, not with a logged one and then a missing table.
    rakenna([](const QString& tyo) { Lahete::teeLahetetaulut(tyo); });
}

std::optional<int> siirraValilta(const QString& polku, const Rajaus& rajaus) {
    const Merkit kelpaa = rajaus.myosSiirretyt ? Merkit::TyhjatJaViedyt : Merkit::Tyhjat;
    QStringList numerot = valitseLahetteet(rajaus);
    const int maara = int(numerot.size());
    // The notes as a list that the check and the marks below read at once, made while the
    // numbers are at hand (it takes no lock); the copy then takes the numbers over.
    db::Database yritys = db::OpenDatabase(Globaalit::gdbkvx);
    const db::KeyList valitut = yritys.keyList(kValitut, numerot);
    Siirtotyo tyo(polku);
    tyo.kopioi(std::move(numerot));
    if (siirtoHooks().ennenLukitusta) siirtoHooks().ennenLukitusta();

    // The pick ran without a lock, so another workstation may have transferred some of these
    // notes since. The company database's write lock is taken now (the writable transaction
    // begins immediately) and held while the notes are checked, the finished file is put in
    // place and the notes are marked: no two workstations can both pass the check with one
    // note. The file is small, so the lock is held but briefly.
    yritys.BeginTrans();
    bool valittavissa = false;
    try {
        valittavissa = yhaValittavissa(yritys, kelpaa);
        if (valittavissa) {
            tyo.paikalleen();
            // Marked only now that the file holding them is in its place.
            merkitseTapahtumassa(yritys, kelpaa);
            yritys.CommitTrans();
        } else {
            // Nothing put in place: the earlier file stays as it was, and no note is marked.
            yritys.Rollback();
        }
    } catch (...) {
        yritys.Rollback();
        yritys.Close();
        throw;
    }
    yritys.Close();
    if (!valittavissa) return std::nullopt;
    return maara;
}

void TamaLaheteLaskutukseen(frmMyyntitilaus& w, const Tallentaja& tallenna) {
    forms::setMousePointer(forms::vbHourglass);
    try {
        // Only what is stored can be transferred: after a failed save (already reported)
        // the stored note would not be what the window shows.
        if (tallenna && !tallenna(w)) {
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(QStringLiteral("Lähetettä ei siirretty laskutukseen, koska sen tallennus ei onnistunut."),
                          forms::vbExclamation, QStringLiteral("Lähetteen siirto laskutukseen"));
            return;
        }
        // The file is built aside and replaces the earlier one only when whole; the note is
        // marked only once the file that holds it is in place.
        Siirtotyo tyo(Globaalit::gFirmanPolku + kYksittainenTiedosto);

        const QString numero = LsGlobaalit::gAvattuTunniste;
        bool loytyi = false, merkitty = false;
        {
            db::Database yritys = db::OpenDatabase(Globaalit::gdbkvx, false, true);
            db::Recordset rs = yritys.OpenRecordset(
                QStringLiteral("SELECT [Ei laskuteta] FROM [Läheteotsikot] WHERE [Laskuntunniste] = ") +
                    db::sql::quote(numero),
                db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                loytyi = true;
                if (rs[0].Value().toString() == kViety) merkitty = true;
            }
            rs.Close();
            yritys.Close();
        }
        if (merkitty) {
            const int vastaus = forms::MsgBox(
                QStringLiteral(
                    "Tämä lähete on jo aiemmin viety\nsiirtotiedostoon laskutukseen siirtämistä varten.\n\n"
                    "Viedäänkö silti uudelleen?"),
                forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                QStringLiteral("Lähetteen siirto laskutukseen"));
            if (vastaus != forms::vbYes) {
                // The new transfer file stays, empty.
                tyo.paikalleen();
                forms::setMousePointer(forms::vbDefault);
                return;
            }
            tyo.kopioi({numero});
            tyo.paikalleen();
            merkitseLahetteet({numero}, Merkit::TyhjatJaViedyt);
        } else if (loytyi) {
            tyo.kopioi({numero});
            tyo.paikalleen();
            merkitseLahetteet({numero}, Merkit::Kaikki);
        } else {
            tyo.paikalleen();
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(QStringLiteral("Lähetettä ei löytynyt tallennettuna, joten mitään ei siirretty laskutukseen."),
                          forms::vbExclamation, QStringLiteral("Lähetteen siirto laskutukseen"));
            return;
        }
        w.cmdLaskutukseen.setVisible(false);
        forms::MsgBox(QStringLiteral("Siirry Korvio Lähetelaskutuksen laskunsyöttötilaan ja paina "
                                     "Tilaustenkäsittelystä-painiketta"));
        forms::setMousePointer(forms::vbDefault);
    } catch (const EuroBasYhteinen::Kokonaisena::MuistiLoppui& e) {
        // The user's to mend: told in a box naming the file and what was kept; the note is not
        // marked.
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(e.description, forms::vbExclamation, QStringLiteral("Lähetteen siirto laskutukseen"));
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5428, QStringLiteral("frmMyyntitilaus"),
                              QStringLiteral("TamaLaheteLaskutukseen"));
    }
}

void cmdLaskutukseen_Click(frmMyyntitilaus& w, const Tallentaja& tallenna) {
    if (Tilausikkunat::gKirjataanLahetetyksi) return;
    TamaLaheteLaskutukseen(w, tallenna);
}

void mnuSiirtotiedosto_Click() {
    forms::instance<frmLahetteidenSiirto>().Show(forms::vbModal);
}

void mnuMyTiSiirtotiedostoVie_Click() {
    forms::instance<frmSiirtoVie>().Show(forms::vbModal);
}

void mnuMyTiSiirtotiedostoTuo_Click() {
    forms::instance<frmSiirtoTuo>().Show(forms::vbModal);
}

} // namespace LaheteSiirto
