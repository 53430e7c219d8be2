// The predefined statistics: their definitions (one routine per family), the statistics
// menus of the order windows, the question dialog's state filter and the run that hands a
// finished query to the SQL report window; and the two stock lists.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace forms {
class Form;
}

// The thirteen texts that define one predefined statistic.
struct TilastoTieto {
    QString Otsikko;
    QString Valikkoteksti;
    QString Kysely;
    QString Kortisto;
    QString Kysymys[3];
    QString Vastaus[3];
    QString Vastaustiedosto;
    QString Laji;
    QString TilaEtuliite;
};

namespace SQLtilastot {

TilastoTieto TilastoTietoMyynti(short indeksi);
TilastoTieto TilastoTietoMyyntiToimOs(short indeksi);
TilastoTieto TilastoTietoMyyntiTilaaja(short indeksi);
TilastoTieto TilastoTietoKate(short indeksi);
TilastoTieto TilastoTietoKateToimOs(short indeksi);
TilastoTieto TilastoTietoKateTilaaja(short indeksi);
TilastoTieto TilastoTietoLahetys(short indeksi);
TilastoTieto TilastoTietoOsto(short indeksi);
TilastoTieto TilastoTietoVastaanotto(short indeksi);
TilastoTieto TilastoTietoVarasto(short indeksi);

// The families in menu order: the kind word and the number of statistics.
struct Perhe {
    QString laji;
    int maara;
};
const QVector<Perhe>& perheet();
// The definition of statistic indeksi of the family named by laji; an unknown kind gives
// an empty definition.
TilastoTieto tilastoTieto(const QString& laji, short indeksi);

// The statistic being asked and run: filled by AjaSQL, read and answered by the question
// dialog.
extern TilastoTieto gTilasto;

// The state filter that replaces "%81": ticked states in their order as
// "(P + Tila = 'x' OR ...) AND" and the cash/invoice part.
QString fe_TilaSuodatin(const QStringList& tilat, bool kateismyynti, bool laskutusmyynti, bool myynti,
                        const QString& etuliite);

// Fills the statistics menu arrays of an order window (frmMyyntitilaus or frmOstotilaus)
// and joins every item to AjaSQL; restricted sellers and viewers see the sales families only.
void AlustaTilastoValikko(forms::Form& ikkuna);

// Builds the definition, asks its questions and shows the answer in the SQL report window;
// returns when that window is closed or at once when the questions are cancelled.
void AjaSQL(short indeksi, const QString& laji);

// The stock value list and the stock status list to "paperi", "ruutu" or "leike"; any
// other mode does nothing. Each stock status list builds its rows in a work database of
// its own (fe_VarastotilanneTyokanta), in one transaction.
void VarastonArvo(const QString& kohde);
void VarastotilanneLuettelo(const QString& kohde);
QString fe_VarastotilanneTyokanta();

} // namespace SQLtilastot
