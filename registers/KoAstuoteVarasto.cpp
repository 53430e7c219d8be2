// The stock forecast of a product and the figures taken from it.
#include "registers/KoAstuoteVarasto.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "output/RsPaperille.h"
#include "output/frmRuudulle.h"

#include <QFile>

#include <algorithm>

namespace KoAstuote {
namespace {

// Sort keys, not real dates: the first puts the stock-now row ahead of the order rows, the second
// puts arrivals without a known date behind them. The running passes rely on this, as they take
// row 0 for the opening stock.
const QDate kVarastossaNyt(1001, 1, 1);
const QDate kEiPaivaa(9999, 12, 31);

// A forecast row with its date as a real date. Sorting and the horizon test use paiva, because
// rivi.paivamaara holds text as it was entered and is blanked for some rows.
struct Raakarivi {
    Ennusterivi rivi;
    QDate paiva;
    bool avoimen = false; // a stored row of the document open in the sales window
};

// Available now over the rows in forecast order, leaving out the open document's rows when
// asked: the lowest running quantity of the stock-now row and the rows dated before the
// horizon.
double myytavissaHeti(const QVector<Raakarivi>& rivit, const QDate& horisontti, bool ilmanAvointa) {
    // Needs the rows sorted and the stock-now row at index 0, so the list must not be empty.
    double juokseva = rivit[0].rivi.kumulatiivinen;
    double pienin = juokseva;
    for (int i = 1; i < rivit.size(); ++i) {
        const Raakarivi& r = rivit[i];
        // The change of a skipped row is left out of the sum, which lifts all later rows as well.
        // With a stock of 10, an open document's row of -4 and another sale of -3, the lowest
        // quantity is 7 instead of 3.
        if (ilmanAvointa && r.avoimen) continue;
        juokseva = EuroBasYhteinen::fe_LiukulukuYhteenlasku(
            juokseva, r.rivi.muutos.isValid() ? rt::CDbl(r.rivi.muutos) : 0);
        if (r.paiva != kEiPaivaa && r.paiva < horisontti) pienin = std::min(pienin, juokseva);
    }
    return pienin;
}

QString paivaTekstina(const QDate& d) {
    return rt::CStr(QVariant(QDateTime(d, QTime(0, 0))));
}

// The trimmed text of a date field when it holds a date.
bool paivaKentasta(const db::Field& kentta, QDate* paiva, QString* teksti) {
    // Both outputs stay as they were when this returns false, so a caller can try the next date
    // field with the same variables.
    const QString t = kentta.text().trimmed();
    if (t.isEmpty() || !rt::IsDate(t)) return false;
    *paiva = rt::DateValue(t);
    *teksti = t;
    return true;
}

QString temporaryFolder() {
    return gTempKansio.isEmpty() ? EuroBasYhteinen::fe_TempHakemisto() : gTempKansio;
}

// An old file of the same name is removed first, so the table is created in an empty database. The
// running quantity is a text column and is therefore written through CStr.
db::Database luoEnnustekanta(const QString& polku) {
    if (QFile::exists(polku)) QFile::remove(polku);
    db::Database kanta = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
    kanta.Execute(QStringLiteral("CREATE TABLE Varastoennuste (Selite TEXT(255), Muutos DOUBLE, "
                                 "Luotettavuus TEXT(255), [Päivämäärä] TEXT(255), "
                                 "[Kumulatiivinen määrä] TEXT(255))"));
    return kanta;
}

double summaa(db::Database& kanta, const QString& taulu, const QString& tila, const QString& ehtoTuote) {
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT [Määrä] FROM ") + taulu +
                                               QStringLiteral(" WHERE Tuotenumero = ") + ehtoTuote +
                                               QStringLiteral(" AND Tila = ") + db::sql::quote(tila),
                                           db::dbOpenSnapshot);
    double s = 0;
    while (!rs.Eof()) {
        if (!rs.Fields(0).isNull()) s += rt::CDbl(rs.Fields(0).Value());
        rs.MoveNext();
    }
    return s;
}

} // namespace

// "AB 1/2" gives "AB1x2". Different numbers can give the same key ("A/1" and "Ax1"), so the
// forecast file name also carries a clock-based part.
QString ennusteAvain(const QString& tuotenumero) {
    QString avain = tuotenumero;
    avain.remove(QLatin1Char(' '));
    avain.replace(QLatin1Char('\\'), QLatin1Char('x'));
    avain.replace(QLatin1Char('/'), QLatin1Char('x'));
    return avain;
}

namespace {

// Fills e in a fixed order: stock, arrivals, departures, sort, running quantities, minimums, and
// last the table. The caller must have set e.tietokanta.
void taytaVarastoennuste(Varastoennuste& e, const QString& tuotenumero, const QString& avoinTunniste) {
    db::Database ennuste = luoEnnustekanta(e.tietokanta);

    db::Database kanta = db::OpenDatabase(gdbkvx);
    const QString tuoteEhto = db::sql::quote(tuotenumero);
    db::Recordset tuote = kanta.OpenRecordset(
        QStringLiteral("SELECT * FROM Tuotteet WHERE Tuotenumero = ") + tuoteEhto, db::dbOpenSnapshot);
    // The forecast database already exists at this point, so the caller has a file to delete even
    // for an unknown product.
    if (tuote.Eof()) return;
    e.loytyi = true;
    e.varastossa = tuote.Fields(QStringLiteral("Varastossa kpl")).isNull()
                       ? 0
                       : rt::CDbl(tuote.Fields(QStringLiteral("Varastossa kpl")).Value());
    // The delivery time is read as text as well as a number, since an empty field means an unknown
    // arrival date, while a given number of days dates the arrival from the order.
    const QString toimitusaika = tuote.Fields(QStringLiteral("Arvioitu toimitusaika")).text().trimmed();
    const int toimituspaivia =
        EuroBasYht2::fe_LongArvo(tuote.Fields(QStringLiteral("Arvioitu toimitusaika")).Value());

    QVector<Raakarivi> rivit;
    // The opening row must carry the present stock as its running quantity, for both running
    // passes start from it.
    rivit.append({{QStringLiteral("Varastossa nyt"), QVariant(), QStringLiteral("Varastossa nyt"),
                   paivaTekstina(kVarastossaNyt), e.varastossa},
                  kVarastossaNyt});

    db::Recordset ostot =
        kanta.OpenRecordset(QStringLiteral("SELECT * FROM Ostotilausrivit WHERE Tuotenumero = ") + tuoteEhto +
                                QStringLiteral(" AND Tila = 'ostotilaus'"),
                            db::dbOpenSnapshot);
    for (; !ostot.Eof(); ostot.MoveNext()) {
        Raakarivi r;
        r.rivi.selite = QStringLiteral("Ostotilaus ") + ostot.Fields(QStringLiteral("Tilauspäivä")).text();
        r.rivi.muutos = ostot.Fields(QStringLiteral("Määrä")).Value();
        // Arrivals without a known date count in tulossa too, and a Null quantity counts as 0.
        e.tulossa += r.rivi.muutos.isValid() ? rt::CDbl(r.rivi.muutos) : 0;
        // The first date that holds wins: confirmed, then wished, then the order date plus the
        // delivery time, and without a delivery time none.
        if (paivaKentasta(ostot.Fields(QStringLiteral("Vahvistettu toimituspäiväarvio")), &r.paiva,
                          &r.rivi.paivamaara)) {
            r.rivi.luotettavuus = QStringLiteral("Vahvistettu saapuvaksi");
        } else if (paivaKentasta(ostot.Fields(QStringLiteral("Toivottu toimituspäivä")), &r.paiva,
                                 &r.rivi.paivamaara)) {
            r.rivi.luotettavuus = QStringLiteral("Toivottu saapuvaksi");
        } else if (toimitusaika.isEmpty()) {
            r.rivi.luotettavuus = QStringLiteral("Ei tietoa saapumispäivästä");
            r.paiva = kEiPaivaa;
            // This text is a placeholder: the running pass blanks it once the sort is done.
            r.rivi.paivamaara = paivaTekstina(kEiPaivaa);
        } else {
            r.rivi.luotettavuus = QStringLiteral("Oletettu saapuvaksi");
            // An order of 1 March with a delivery time of 14 days is expected on 15 March.
            r.paiva =
                rt::DateValue(ostot.Fields(QStringLiteral("Tilauspäivä")).Value()).addDays(toimituspaivia);
            r.rivi.paivamaara = paivaTekstina(r.paiva);
        }
        rivit.append(r);
    }

    db::Recordset myynnit =
        kanta.OpenRecordset(QStringLiteral("SELECT * FROM Myyntitilausrivit WHERE Tuotenumero = ") +
                                tuoteEhto + QStringLiteral(" AND Tila = 'myyntitilaus'"),
                            db::dbOpenSnapshot);
    for (; !myynnit.Eof(); myynnit.MoveNext()) {
        Raakarivi r;
        // Without the check for an empty avoinTunniste, rows with an empty Tunniste would count as
        // belonging to an open document.
        r.avoimen =
            !avoinTunniste.isEmpty() && myynnit.Fields(QStringLiteral("Tunniste")).text() == avoinTunniste;
        r.rivi.selite =
            QStringLiteral("Myyntitilaus ") + myynnit.Fields(QStringLiteral("Tilauspäivä")).text();
        const QVariant maara = myynnit.Fields(QStringLiteral("Määrä")).Value();
        // Departures are stored as negative changes, while menossa sums the positive quantity. A
        // Null quantity stays Null in the row, so its change is left blank instead of 0.
        r.rivi.muutos = maara.isValid() ? QVariant(-rt::CDbl(maara)) : QVariant();
        e.menossa += maara.isValid() ? rt::CDbl(maara) : 0;
        if (paivaKentasta(myynnit.Fields(QStringLiteral("Vahvistettu toimituspäiväarvio")), &r.paiva,
                          &r.rivi.paivamaara)) {
            r.rivi.luotettavuus = QStringLiteral("Vahvistettu lähteväksi");
        } else if (paivaKentasta(myynnit.Fields(QStringLiteral("Toivottu toimituspäivä")), &r.paiva,
                                 &r.rivi.paivamaara)) {
            r.rivi.luotettavuus = QStringLiteral("Toivottu lähteväksi");
        } else {
            // Without dates the departure counts as due since the order date.
            r.rivi.luotettavuus = QStringLiteral("Ei tietoa lähtöpäivästä");
            r.paiva = rt::DateValue(myynnit.Fields(QStringLiteral("Tilauspäivä")).Value());
            r.rivi.paivamaara = paivaTekstina(r.paiva);
        }
        rivit.append(r);
    }

    // Rows of one date keep the order they were read in.
    std::stable_sort(rivit.begin(), rivit.end(),
                     [](const Raakarivi& a, const Raakarivi& b) { return a.paiva < b.paiva; });

    // Running pass.
    double juokseva = rivit[0].rivi.kumulatiivinen;
    rivit[0].rivi.paivamaara.clear();
    for (int i = 1; i < rivit.size(); ++i) {
        Raakarivi& r = rivit[i];
        const double muutos = r.rivi.muutos.isValid() ? rt::CDbl(r.rivi.muutos) : 0;
        juokseva = EuroBasYhteinen::fe_LiukulukuYhteenlasku(juokseva, muutos);
        r.rivi.kumulatiivinen = juokseva;
        // Must come before the minimum pass, which recognises an arrival without a known date by
        // its empty text.
        if (r.paiva == kEiPaivaa) r.rivi.paivamaara.clear();
    }

    // Minimum pass: rows dated before the horizon bound what can be sold at once.
    const QDate horisontti = QDate::currentDate().addDays(toimituspaivia);
    // Both figures start from the present stock, so neither can exceed it, and alin is never above
    // myytavissa. With a stock of 10, a sale of 4 and an arrival of 20 before the horizon and a
    // sale of 30 after it, the quantities run 6, 26, -4: myytavissa is 6 and alin -4.
    e.myytavissa = e.alin = rivit[0].rivi.kumulatiivinen;
    for (int i = 1; i < rivit.size(); ++i) {
        const Raakarivi& r = rivit[i];
        const double maara = r.rivi.kumulatiivinen;
        // The horizon day itself is outside: with a delivery time of 7 days, a sale due in exactly
        // 7 days lowers alin but not myytavissa.
        if (!r.rivi.paivamaara.isEmpty() && r.paiva < horisontti) {
            if (maara < e.myytavissa) {
                e.myytavissa = maara;
                e.alin = std::min(e.alin, maara);
            }
        } else if (maara < e.alin) {
            e.alin = maara;
        }
    }

    // The running quantities stored above include the open document's rows, so this figure needs a
    // running pass of its own.
    e.myytavissaIlmanAvointa =
        avoinTunniste.isEmpty() ? e.myytavissa : myytavissaHeti(rivit, horisontti, true);

    // The rows are written in one transaction, and e.rivit is filled in the same loop, which keeps
    // the list and the table in the same order.
    ennuste.BeginTrans();
    db::Recordset taulu = ennuste.OpenRecordset(QStringLiteral("Varastoennuste"), db::dbOpenDynaset);
    for (const Raakarivi& r : rivit) {
        taulu.AddNew();
        taulu.Fields(QStringLiteral("Selite")) = r.rivi.selite;
        taulu.Fields(QStringLiteral("Muutos")) = r.rivi.muutos;
        taulu.Fields(QStringLiteral("Luotettavuus")) = r.rivi.luotettavuus;
        taulu.Fields(QStringLiteral("Päivämäärä")) = r.rivi.paivamaara;
        taulu.Fields(QStringLiteral("Kumulatiivinen määrä")) = rt::CStr(r.rivi.kumulatiivinen);
        taulu.Update();
        e.rivit.append(r.rivi);
    }
    ennuste.CommitTrans();
}

} // namespace

// On success the file belongs to the caller, who must pass the result to poistaEnnustekanta unless
// a window goes on using it.
Varastoennuste rakennaVarastoennuste(const QString& tuotenumero, const QString& avoinTunniste) {
    Varastoennuste e;
    e.tietokanta = temporaryFolder() + QStringLiteral("~varastotilanne_") + ennusteAvain(tuotenumero) +
                   QLatin1Char('_') + EuroBasYht2::fe_KelloTunnisteeksi() + QStringLiteral(".tmp");
    try {
        // The database objects are locals of the called function, so they are destroyed before the
        // catch block deletes the file.
        taytaVarastoennuste(e, tuotenumero, avoinTunniste);
    } catch (...) {
        // The forecast that could not be built (a full temporary disk) leaves nothing behind.
        poistaEnnustekanta(e);
        throw;
    }
    return e;
}

// Removes the file and leaves the rows and figures in memory usable. A file that is already gone
// causes no error.
void poistaEnnustekanta(const Varastoennuste& ennuste) {
    if (!ennuste.tietokanta.isEmpty()) QFile::remove(ennuste.tietokanta);
}

Varastoyhteenveto VarastoennusteTuotteelle(const QString& tuotenumero) {
    const Varastoennuste e = rakennaVarastoennuste(tuotenumero);
    // The file can go at once, because the figures below come from e and not from the database.
    poistaEnnustekanta(e);
    Varastoyhteenveto y;
    if (!e.loytyi) return y;
    y.Varastossa = e.varastossa;
    y.Menossa = e.menossa;
    y.Tulossa = e.tulossa;
    // Counts all open sales whatever their date, so it can be negative. With a stock of 10, 4
    // going out and 6 coming in, Vapaa is 6 and Jaljella 12.
    y.Vapaa = e.varastossa - e.menossa;
    y.Jaljella = e.varastossa - e.menossa + e.tulossa;
    y.Myytavissa = e.myytavissa;
    return y;
}

Saatavuustekstit saatavuustekstit(const QString& tuotenumero, double naytetty, double alin,
                                  const QString& yksikko, const QString& taydennysmenetelma,
                                  double tilauspiste) {
    Saatavuustekstit t;
    if (taydennysmenetelma == QLatin1String("tilauspiste")) {
        // Uses the availability before it is raised to 0. With a reorder point of 5, an
        // availability of 12 allows 7 more to be sold, while 3 gives -2 and the text that asks for
        // a purchase order now.
        const double m = naytetty - tilauspiste;
        t.tilausteksti = m >= 0 ? QStringLiteral(". Jos myyt yli ") + rt::CStr(m) +
                                      QStringLiteral(", on tehtävä ostotilaus.")
                                : QStringLiteral(", mikä on alle tilauspisteen, joten tee ostotilaus.");
    }
    // A negative availability is shown as 0 once it has chosen the line.
    t.naytetty = naytetty < 0 ? 0 : naytetty;
    const QString alku =
        QStringLiteral(" Myytävissä heti ") + rt::CStr(t.naytetty) + QLatin1Char(' ') + yksikko;
    // Tests the parameter and not t.naytetty, which can no longer be negative. An availability of
    // 5 with a lowest point of -2 still shows 5, but with the run-out panel on.
    if (alin < 0 || naytetty < 0) {
        t.myytavissa = alku;
        t.loppuuKesken = true;
    } else if (alin > 0 && naytetty > 0) {
        // The limit named is the lowest point, not the availability: with 8 available and a lowest
        // point of 3, the text warns about selling more than 3. When either figure is 0 and
        // neither is negative, the line stands without a limit.
        t.myytavissa = alku + QStringLiteral(". Jos myyt yli ") + rt::CStr(alin) + QLatin1Char(' ') +
                       yksikko + QStringLiteral(", on tehtävä ostotilaus.");
    } else {
        t.myytavissa = alku;
    }
    // Trimmed before the reorder text is added, so that an empty unit leaves no blank in front of
    // its leading full stop or comma.
    t.myyntiikkunalle = (QStringLiteral("Tuote ") + tuotenumero + QStringLiteral(": Vapaana vielä ") +
                         rt::CStr(t.naytetty) + QLatin1Char(' ') + yksikko)
                            .trimmed() +
                        t.tilausteksti;
    return t;
}

// One shared instance, set up on the first call. It is returned by reference, so a function put in
// its place stays in force for later callers.
Raporttiliitokset& raporttiliitokset() {
    static Raporttiliitokset l = [] {
        Raporttiliitokset r;
        r.rsRuudulleModaalinen = [](db::Recordset& rs, const QString& otsikko) {
            EuroBasYht2::se_RsRuudulleModaalinen(rs, false, otsikko);
        };
        r.rsPaperilleEiEnddoc = [](db::Recordset& rs, const QString& otsikot, const QString& leveydet,
                                   const QString& muodot, double fonttikoko) {
            // Local copies, so the caller's strings stay as they are whatever the print routine
            // does with its arguments.
            QString o = otsikot, l = leveydet, m = muodot;
            EuroBasYht2::se_RsPaperilleEiEnddoc(rs, QString(), QString(), QString(), o, l, m, 0, fonttikoko,
                                                QString());
        };
        return r;
    }();
    return l;
}

} // namespace KoAstuote
