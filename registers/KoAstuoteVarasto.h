// Stock status and forecast of one product: the stock now, open purchase-order rows as
// arrivals and open sales-order rows as departures in date order with a running quantity;
// from it what can be sold at once within the product's delivery time and the lowest
// point the stock reaches. Shown in the stock-status window, written into the sales
// window's stock panels, or returned to the reorder proposals and the stock-status list.
#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace db {
class Recordset;
}

namespace KoAstuote {

// One row of the forecast, in the order the forecast table holds them (by date, the
// stock-now row first and arrivals without a known date last).
struct Ennusterivi {
    QString selite;
    QVariant muutos; // Null on the stock-now row
    QString luotettavuus;
    QString paivamaara; // "" on the stock-now row and on arrivals without a known date
    double kumulatiivinen = 0;
};

// The forecast of a product as built by both routines below.
struct Varastoennuste {
    bool loytyi = false;        // the product is in Tuotteet
    QString tietokanta;         // the forecast database left in the temporary folder
    QVector<Ennusterivi> rivit; // also written to its table Varastoennuste
    double varastossa = 0;      // Varastossa kpl (Null as 0)
    double menossa = 0;         // open sales quantity
    double tulossa = 0;         // open purchase quantity
    double myytavissa = 0;      // available now: lowest running quantity before the horizon
    double alin = 0;            // the lowest running quantity of all rows
    // Available now without the stored rows of the sales document open in the sales window
    // (the window's own rows stand for them); myytavissa when no stored document is open.
    double myytavissaIlmanAvointa = 0;
};

// Builds the forecast of the product from the company database gdbkvx into a new forecast
// database "~varastotilanne_<key>_<ticks>.tmp" of the temporary folder. Horizon: today
// plus the product's delivery time in days. Raises korvio::RuntimeError on a failure (a
// sales row without dates whose order date is no date, for one). avoinTunniste: the
// Tunniste of the stored sales document open in the sales window, whose rows are left out
// of myytavissaIlmanAvointa.
Varastoennuste rakennaVarastoennuste(const QString& tuotenumero, const QString& avoinTunniste = {});

// Deletes the forecast database of a forecast that no window shows, so that reorder
// proposals and the stock list over many products leave no files behind.
void poistaEnnustekanta(const Varastoennuste& ennuste);

// The file name part of a product number in the forecast files: blanks removed, "\" and
// "/" replaced by "x".
QString ennusteAvain(const QString& tuotenumero);

// The summary of the stock-status list, six figures in this order.
struct Varastoyhteenveto {
    double Varastossa = 0;
    double Menossa = 0;
    double Tulossa = 0;
    double Vapaa = 0;      // Varastossa - Menossa
    double Jaljella = 0;   // Varastossa - Menossa + Tulossa
    double Myytavissa = 0; // available now
};
// The forecast run silently (its database deleted afterwards); a product not in Tuotteet
// gives six zeros. Failures reach the caller.
Varastoyhteenveto VarastoennusteTuotteelle(const QString& tuotenumero);

// The stock status of a product. A mode is on when its argument is given at all (callers
// pass its name): "ei formia" shows nothing and returns the figure; "ei ostohintoja"
// hides the purchase prices of the window; "palauta myytävissä" returns the
// available-now figure; "ei varastotilanneformia" shows no window but fills the sales
// window's stock panels in the sales stage. Result: the smaller of the available-now
// figure and the lowest forecast point (mode 3: available now); 0 when the product is not
// in Tuotteet or on a failure, which goes to the error logger.
double VarastotilanneTuotteelle(const QString& tuotenumero, const QVariant& eiFormia = {},
                                const QVariant& eiOstohintoja = {}, const QVariant& palautaMyytavissa = {},
                                const QVariant& eiVarastotilanneformia = {});

// The lines of the stock window's and the sales window's availability panels for the
// shown availability (already lessened by the open order's rows), the lowest point, the
// unit, the replenishment method and reorder point of the product.
struct Saatavuustekstit {
    QString myytavissa;        // the stock window's pnlMyytavissa
    bool loppuuKesken = false; // the stock window's pnlLoppuuKesken shown
    QString tilausteksti;      // the reorder text after the sales window's line
    QString myyntiikkunalle;   // the sales window's pnlMyytavissa
    double naytetty = 0;       // the shown availability (a negative one as 0)
};
Saatavuustekstit saatavuustekstit(const QString& tuotenumero, double naytetty, double alin,
                                  const QString& yksikko, const QString& taydennysmenetelma,
                                  double tilauspiste);

// What the stock window needs of the reports (the modal screen grid of a recordset and its
// printout as a table): the report routines, unless a test puts its own in their place.
struct Raporttiliitokset {
    std::function<void(db::Recordset& rs, const QString& otsikko)> rsRuudulleModaalinen;
    std::function<void(db::Recordset& rs, const QString& otsikot, const QString& leveydet,
                       const QString& muodot, double fonttikoko)>
        rsPaperilleEiEnddoc;
};
Raporttiliitokset& raporttiliitokset();

} // namespace KoAstuote
