// Stock postings: quantities and the weighted average price of Tuotteet kept in step with
// dispatched, edited, arrived and deleted documents, each change logged.
#include "orders/calc/Varastokirjaus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tallennusapu.h"
#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "registers/Tilausikkunat.h"
#include "registers/Varastonmuutosloki.h"
#include "registers/frmTuote.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using namespace Tallennusapu;

namespace Varastokirjaus {
namespace {

// The fields of a product that a posting reads and writes, by their place in the keyed
// lookup of Tuotteet (tuotekentat).
enum Tuotekentta { kTuotenumero, kNimike, kVarastossa, kKeskihinta, kViimeisinOstohinta, kOstohinta };

const QStringList& tuotekentat() {
    static const QStringList kentat = {
        QStringLiteral("Tuotenumero"),         QStringLiteral("Nimike"),
        QStringLiteral("Varastossa kpl"),      QStringLiteral("Keskihinta varastossa"),
        QStringLiteral("Viimeisin ostohinta"), QStringLiteral("Ostohinta")};
    return kentat;
}

// A number read as 0 when Null.
double lukuarvo(const QVariant& arvo) {
    return rt::IsNull(arvo) ? 0.0 : rt::CDbl(arvo);
}

double luku(const db::Recordset& rs, const QString& kentta) {
    return lukuarvo(rs[kentta].Value());
}

double luku(const db::KeyedFields& tuote, Tuotekentta kentta) {
    return lukuarvo(tuote.value(kentta));
}

double summa(double a, double b) {
    return EuroBasYhteinen::fe_LiukulukuYhteenlasku(a, b);
}

QStringList& odottavat() {
    static QStringList viestit;
    return viestit;
}

// One posting run: the product changes and their log rows in one immediate transaction
// of the company database, the log attached, so that a failure part-way leaves every
// product and the log as they were. Inside a caller's transaction (a save, a delete) the
// run is part of that transaction and a failure is the caller's to roll back and report.
// Messages come after the run, so that no other workstation waits on a message box.
class Kirjaus {
  public:
    Kirjaus(QString numero, QString paivays, QString tyovaihe, QString aliohjelma)
        : m_numero(std::move(numero)), m_paivays(std::move(paivays)), m_tyovaihe(std::move(tyovaihe)),
          m_aliohjelma(std::move(aliohjelma)) {}

    db::Database& kanta() { return m_kanta; }
    void asetaViite(const QString& numero, const QString& paivays) {
        m_numero = numero;
        m_paivays = paivays;
    }
    void asetaTyovaihe(const QString& tyovaihe) { m_tyovaihe = tyovaihe; }
    void viesti(const QString& teksti) { m_viestit.append(teksti); }

    // The first product with the number, changed in place: `muuta` gets its fields (stock
    // and average read there) and sets the new values. False when it is missing.
    bool muutaTuotetta(const QString& tuotenumero, double muutos,
                       const std::function<void(db::KeyedFields&)>& muuta) {
        // Through the product number's key index: the few fields a posting needs, read and
        // written with one prepared statement each for every row.
        if (!m_tuotteet)
            m_tuotteet =
                m_kanta.keyedFields(QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"), tuotekentat());
        db::KeyedFields& t = *m_tuotteet;
        if (!t.find(tuotenumero)) return false;
        const double ennen = luku(t, kVarastossa);
        muuta(t);
        t.update();
        m_loki.append({t.text(kTuotenumero), t.text(kNimike), ennen, muutos, luku(t, kVarastossa), m_numero,
                       m_paivays, m_tyovaihe, m_aliohjelma});
        return true;
    }

    void aja(const std::function<void()>& tyo) {
        Varastonmuutosloki::Liitos loki;
        m_kanta = db::OpenDatabase(gdbkvx);
        const bool sisalla = m_kanta.transactionDepth() > 0;
        try {
            m_kanta.immediateTransaction([&] {
                tyo();
                loki.kirjaa(m_loki);
            });
        } catch (...) {
            m_tuotteet.reset();
            m_kanta.Close();
            throw;
        }
        m_tuotteet.reset();
        m_kanta.Close();
        if (sisalla) {
            odottavat().append(m_viestit);
            return;
        }
        for (const QString& v : m_viestit)
            forms::MsgBox(v);
    }

  private:
    db::Database m_kanta;
    std::optional<db::KeyedFields> m_tuotteet;
    QString m_numero, m_paivays, m_tyovaihe, m_aliohjelma;
    QVector<Varastonmuutosloki::Rivi> m_loki;
    QStringList m_viestit;
};

// Every record of a recordset, walked with `rivi`.
void kayLapi(db::Recordset rs, const std::function<void(db::Recordset&)>& rivi) {
    for (; !rs.Eof(); rs.MoveNext())
        rivi(rs);
    rs.Close();
}

// Every record of a query on a database, walked with `rivi`.
void kayLapi(db::Database& kanta, const QString& sql, const std::function<void(db::Recordset&)>& rivi) {
    kayLapi(kanta.OpenRecordset(sql, db::dbOpenSnapshot), rivi);
}

// What a saved sales row took from stock: the quantity as edited counts as delivered, and a
// row without a delivered quantity took nothing. Giving back and taking again use this one
// rule, so that saving a document unchanged leaves the stock as it was.
double otettu(const db::Recordset& rivi) {
    return rivi["Toimitettu kpl"].isNull() ? 0 : luku(rivi, QStringLiteral("Määrä"));
}

QString tyorivitiedosto(bool osto) {
    return gTempKansio + (osto ? QStringLiteral("osrividb.tmp") : QStringLiteral("myrividb.tmp"));
}

// Reference and date of the open window's document: "M" + sales number or "O" + purchase
// number, and the header's date row.
std::pair<QString, QString> ikkunanViite(bool osto) {
    const Otsikkotaulu& ots = osto ? gOsOts1 : gMyOts1;
    const bool asetettu = ots.riveja() > 1 && ots.sarakkeita() > 1;
    return {(osto ? QStringLiteral("O") : QStringLiteral("M")) + (asetettu ? teksti(ots(0, 1)) : QString()),
            asetettu ? teksti(ots(1, 1)) : QString()};
}

// The product window after a posting: bound to the company's Tuotteet when asked, read
// again on its current product, its widths and the role's price hiding restored.
void paivitaTuoteikkuna(const QString& leveystiedosto, bool sidoYritykseen) {
    frmTuote* f = forms::loadedInstance<frmTuote>();
    if (!f) return;
    const QString nykyinen = f->nykyinenTuotenumero();
    if (sidoYritykseen) {
        f->datTuote.setDatabaseName(gdbkvx);
        f->datTuote.setRecordSource(QStringLiteral("Tuotteet"));
    }
    f->datTuote.Refresh();
    if (!nykyinen.isEmpty()) {
        // Through the data control, so that its bound boxes follow the product.
        forms::DataRecordset rs = f->datTuote.Recordset();
        if (rs && !rs.Eof()) {
            rs.FindFirst(QStringLiteral("[Tuotenumero] = ") + sqlTeksti(nykyinen));
            if (rs.NoMatch()) rs.MoveFirst();
        }
    }
    EuroBasYht2::se_LueGridLeveydet(*f, gFirmanPolku + leveystiedosto);
    Aloitus::PiilotaHintatiedotGridista(*f);
}

QString leveystiedostoVaiheelle() {
    return gTyovaihe == QLatin1String("os") ? QStringLiteral("levtkos.oma") : QStringLiteral("levtkmy.oma");
}

} // namespace

double keskihintaSisaan(double K, double S, double T, double P) {
    if (S + T == 0) return K;
    return Syotto::NeljaDes((K * S + T * P) / (S + T));
}

double keskihintaUlos(double K, double S, double T, double P) {
    if (S == T) return Syotto::NeljaDes(K);
    return Syotto::NeljaDes(K + T / (S - T) * (K - P));
}

Hintaperusteet hintaperusteet(bool rivikohtaisetKulut, double riviSumma, double loppusummaValuutassa,
                              double kurssi) {
    Hintaperusteet p;
    p.rivikohtaisetKulut = rivikohtaisetKulut;
    p.jako = Syotto::rivijako(riviSumma, 0, loppusummaValuutassa, kurssi, 0);
    return p;
}

Hintaperusteet hintaperusteetIkkunasta(db::Recordset rivit) {
    bool kulut = false, myyty = false, palautettu = false;
    double koko = 0, summa = 0;
    if (!rivit.Eof() || !rivit.Bof()) {
        for (rivit.MoveFirst(); !rivit.Eof(); rivit.MoveNext()) {
            kulut = kulut || luku(rivit, QStringLiteral("RahtiEur")) != 0 ||
                    luku(rivit, QStringLiteral("TulliEur")) != 0 ||
                    luku(rivit, QStringLiteral("MuutKulutEur")) != 0;
            const double b = luku(rivit, QStringLiteral("brutto valuutassa"));
            myyty = myyty || b > 0;
            palautettu = palautettu || b < 0;
            koko += std::abs(b);
            summa += b;
        }
    }
    return hintaperusteetIkkunasta(kulut, koko, (myyty && palautettu) || Syotto::KaksDes(summa) == 0);
}

Hintaperusteet hintaperusteetIkkunasta(bool rivikohtaisetKulut, double rivienKoko, bool sekaTaiNolla) {
    auto* w = Tilausikkunat::ostotilaus();
    const double kurssi =
        w && w->txtValuuttakurssi ? EuroBasYht2::fe_yleisval(w->txtValuuttakurssi->Text()) : 0;
    Hintaperusteet p;
    p.rivikohtaisetKulut = rivikohtaisetKulut;
    p.jako = Syotto::rivijako(true, kurssi, rivienKoko, sekaTaiNolla);
    return p;
}

double yksikkohinta(const Hintaperusteet& perusteet, double maara, double alvProsValuutassa,
                    double yhteensaEur, double nettoValuutassa, double brutto) {
    if (maara == 0) return 0;
    if (perusteet.rivikohtaisetKulut)
        return Syotto::NeljaDes(yhteensaEur / (maara * (1 + alvProsValuutassa / 100)));
    return Syotto::NeljaDes(perusteet.jako.riville(brutto) * nettoValuutassa / maara);
}

Saapuva saapuva(const Hintaperusteet& perusteet, const std::function<QVariant(const QString&)>& kentta) {
    auto luvuksi = [&](const QString& nimi) { return lukuarvo(kentta(nimi)); };
    Saapuva s{teksti(kentta(QStringLiteral("Tuotenumero"))), luvuksi(QStringLiteral("Toimitettu kpl")), 0};
    if (!s.tuotenumero.isEmpty() && s.toimitettu != 0)
        s.hinta = yksikkohinta(
            perusteet, luvuksi(QStringLiteral("Määrä")), luvuksi(QStringLiteral("alv % valuutassa")),
            luvuksi(QStringLiteral("YhteensäEur")), luvuksi(QStringLiteral("netto valuutassa")),
            perusteet.jako.koonMukaan ? luvuksi(QStringLiteral("brutto valuutassa")) : 0);
    return s;
}

bool lahetettyaMyyntitilaustaKorjattaessa() {
    // The dialog's form-state file: "True" (older files "Tosi") for the chosen option.
    const QString arvo = EuroBasYht2::fe_IniLue(gFirmanPolku + QStringLiteral("maarvkor.oma"), QString(),
                                                QStringLiteral("optLahetettyaMyyntitilaustaKorjattaessa"));
    return arvo == QLatin1String("True") || arvo == QLatin1String("Tosi");
}

bool lahetettaKorjattaessa() {
    return !lahetettyaMyyntitilaustaKorjattaessa();
}

void paivitaTuoteikkuna() {
    paivitaTuoteikkuna(leveystiedostoVaiheelle(), false);
}

void naytaOdottavatViestit() {
    const QStringList viestit = odottavat();
    odottavat().clear();
    for (const QString& v : viestit)
        forms::MsgBox(v);
}

void unohdaOdottavatViestit() {
    odottavat().clear();
}

} // namespace Varastokirjaus

using namespace Varastokirjaus;

namespace Tilasto {

void KasvataVarastomaaraa() {
    // The stored rows are read where the stored document lives.
    const bool lahete = LsGlobaalit::gAvattuLahete;
    const auto [numero, paivays] = ikkunanViite(false);
    Kirjaus k(numero, paivays, QStringLiteral("myyntitilauksen korjaaminen"),
              QStringLiteral("KasvataVarastomaaraa"));
    const QString sql = lahete ? QStringLiteral("SELECT * FROM Läheterivit WHERE [Laskuntunniste] = ")
                               : QStringLiteral("SELECT * FROM Myyntitilausrivit WHERE [Tunniste] = ");
    k.aja([&] {
        kayLapi(k.kanta(), sql + sqlTeksti(LsGlobaalit::gAvattuTunniste), [&](db::Recordset& rivi) {
            const QString tuote = rivi["Tuotenumero"].text();
            if (tuote.isEmpty()) return;
            const double D = otettu(rivi);
            k.muutaTuotetta(tuote, D,
                            [&](db::KeyedFields& t) { t.set(kVarastossa, summa(luku(t, kVarastossa), D)); });
        });
    });
}

void PienennaVarastomaaraa() {
    const auto [numero, paivays] = ikkunanViite(false);
    Kirjaus k(numero, paivays, QStringLiteral("käteiskuitti tai myyntitilauksen korjaaminen"),
              QStringLiteral("PienennaVarastomaaraa"));
    db::Database rivikanta = db::OpenDatabase(tyorivitiedosto(false));
    try {
        k.aja([&] {
            kayLapi(rivikanta, QStringLiteral("SELECT * FROM Myyntitilausrivit"), [&](db::Recordset& rivi) {
                const QString tuote = rivi["Tuotenumero"].text();
                if (tuote.isEmpty()) return;
                const double D = otettu(rivi);
                k.muutaTuotetta(tuote, -D, [&](db::KeyedFields& t) {
                    t.set(kVarastossa, summa(luku(t, kVarastossa), -D));
                });
            });
        });
    } catch (...) {
        rivikanta.Close();
        throw;
    }
    rivikanta.Close();
    if (!Aloitus::gSilmukassa) paivitaTuoteikkuna(leveystiedostoVaiheelle(), false);
}

} // namespace Tilasto

namespace Myyntitilaus {

void PienennaTuotetilastoaLahetetyilla() {
    // The product and delivered quantity of every working row, then the posting on them.
    QVector<std::pair<QVariant, QVariant>> rivit;
    db::Database rivikanta = db::OpenDatabase(tyorivitiedosto(false));
    try {
        kayLapi(rivikanta, QStringLiteral("SELECT * FROM Myyntitilausrivit"), [&](db::Recordset& rivi) {
            rivit.append({rivi["Tuotenumero"].Value(), rivi["Toimitettu kpl"].Value()});
        });
    } catch (...) {
        rivikanta.Close();
        throw;
    }
    rivikanta.Close();
    PienennaTuotetilastoaLahetetyilla(int(rivit.size()), [&](int i, const QString& nimi) {
        return nimi == QLatin1String("Tuotenumero") ? rivit[i].first : rivit[i].second;
    });
}

void PienennaTuotetilastoaLahetetyilla(int riveja,
                                       const std::function<QVariant(int, const QString&)>& kentta) {
    const auto [numero, paivays] = ikkunanViite(false);
    Kirjaus k(numero, paivays, QString(), QStringLiteral("PienennaTuotetilastoaLahetetyilla"));
    auto puuttuu = [&](const QString& tuote) {
        k.viesti(QStringLiteral("Tuotetta '") + tuote +
                 QStringLiteral("' ei ole tuotekortistossa. En pienentänyt varastomäärää."));
    };
    k.aja([&] {
        // Most products are no recipe: a keyed test of one prepared statement tells
        // which are, before their parts are opened.
        std::optional<db::KeyLookup> reseptit;
        for (int i = 0; i < riveja; ++i) {
            const double D = lukuarvo(kentta(i, QStringLiteral("Toimitettu kpl")));
            const QString tuote = teksti(kentta(i, QStringLiteral("Tuotenumero")));
            // A free-text row has no product to lower.
            if (D == 0 || tuote.isEmpty()) continue;
            k.asetaTyovaihe(QStringLiteral("lähetetty reseptituotteen osa"));
            if (!reseptit)
                reseptit =
                    k.kanta().keyLookup(QStringLiteral("Reseptituotteet"), QStringLiteral("Tuotenumero"));
            if (reseptit->contains(tuote))
                kayLapi(k.kanta().openByKey(QStringLiteral("Reseptituotteet"), QStringLiteral("Tuotenumero"),
                                            tuote),
                        [&](db::Recordset& resepti) {
                            const QString osa = resepti["Osa"].text();
                            const double muutos = luku(resepti, QStringLiteral("Kpl")) * -D;
                            if (!k.muutaTuotetta(osa, muutos, [&](db::KeyedFields& t) {
                                    t.set(kVarastossa, summa(luku(t, kVarastossa), muutos));
                                }))
                                puuttuu(osa);
                        });
            k.asetaTyovaihe(QStringLiteral("lähetetty myyntitilaus"));
            if (!k.muutaTuotetta(tuote, -D, [&](db::KeyedFields& t) {
                    t.set(kVarastossa, summa(luku(t, kVarastossa), -D));
                }))
                puuttuu(tuote);
        }
    });
    paivitaTuoteikkuna(QStringLiteral("levtkmy.oma"), true);
}

namespace {

// A stored sales document or delivery note about to be deleted, as far as stock goes.
struct Poistettava {
    bool lahete = false;
    bool korjataan = false; // found, and the correction option covers its kind and state
    QString numero, paivays;
};

Poistettava poistettava(const QString& tunniste, const QString& taulu) {
    Poistettava p;
    p.lahete = taulu.compare(QStringLiteral("Läheteotsikot"), Qt::CaseInsensitive) == 0;
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset ots = kanta.OpenRecordset(
        (p.lahete ? QStringLiteral("SELECT * FROM Läheteotsikot WHERE [Laskuntunniste] = ")
                  : QStringLiteral("SELECT * FROM Myyntitilausotsikot WHERE [Tunniste] = ")) +
            sqlTeksti(tunniste),
        db::dbOpenSnapshot);
    if (!ots.Eof()) {
        p.numero = ots[p.lahete ? QStringLiteral("Laskunnumero") : QStringLiteral("Tilausnumero")].text();
        p.paivays =
            teksti(ots[p.lahete ? QStringLiteral("Päivämäärä") : QStringLiteral("Tilauspäivä")].Value());
        // A cash receipt has no delivery note: its own rows are the stock it took, whichever
        // documents the option corrects.
        if (p.lahete) {
            p.korjataan = lahetettaKorjattaessa();
        } else {
            const bool lahetetty = ots["Tila"].text() == QStringLiteral("lähetetty myyntitilaus");
            const bool kuitti = ots["Käteismyynti"].text() == QStringLiteral("käteismyynti") ||
                                p.numero.trimmed().endsWith(QLatin1Char('K'), Qt::CaseInsensitive);
            p.korjataan = lahetetty && (kuitti || lahetettyaMyyntitilaustaKorjattaessa());
        }
    }
    ots.Close();
    kanta.Close();
    return p;
}

} // namespace

bool VarastomaaraanLisataankoPoistettavat(const QString& tunniste, const QString& taulu) {
    const Poistettava p = poistettava(tunniste, taulu);
    if (!p.korjataan) return false;
    return forms::MsgBox(QStringLiteral("Muutetaanko tuotekortiston varastomäärää poistoa vastaavasti?"),
                         forms::vbYesNo,
                         p.lahete ? QStringLiteral("Lähetteen poistaminen")
                                  : QStringLiteral("Lähetetyn myyntitilauksen poistaminen")) == forms::vbYes;
}

void LisaaPoistettavatVarastoon(const QString& tunniste, const QString& taulu) {
    const Poistettava p = poistettava(tunniste, taulu);
    if (!p.korjataan) return;
    Kirjaus k(QStringLiteral("M") + p.numero, p.paivays, QStringLiteral("myyntitilauksen poistaminen"),
              QStringLiteral("VarastomaaraanLisaaPoistettavatRivit"));
    k.aja([&] {
        std::optional<db::KeyLookup> reseptit;
        kayLapi(k.kanta(),
                (p.lahete ? QStringLiteral("SELECT * FROM Läheterivit WHERE [Laskuntunniste] = ")
                          : QStringLiteral("SELECT * FROM Myyntitilausrivit WHERE [Tunniste] = ")) +
                    sqlTeksti(tunniste),
                [&](db::Recordset& rivi) {
                    const QString tuote = rivi["Tuotenumero"].text();
                    if (tuote.isEmpty()) return;
                    const double D = otettu(rivi);
                    // The dispatch or cash sale took a recipe product's parts with it: they
                    // come back in the same order and amounts, each with its log row.
                    if (D != 0) {
                        if (!reseptit)
                            reseptit = k.kanta().keyLookup(QStringLiteral("Reseptituotteet"),
                                                           QStringLiteral("Tuotenumero"));
                        if (reseptit->contains(tuote))
                            kayLapi(k.kanta().openByKey(QStringLiteral("Reseptituotteet"),
                                                        QStringLiteral("Tuotenumero"), tuote),
                                    [&](db::Recordset& resepti) {
                                        const double muutos = luku(resepti, QStringLiteral("Kpl")) * D;
                                        k.muutaTuotetta(
                                            resepti["Osa"].text(), muutos, [&](db::KeyedFields& t) {
                                                t.set(kVarastossa, summa(luku(t, kVarastossa), muutos));
                                            });
                                    });
                    }
                    k.muutaTuotetta(tuote, D, [&](db::KeyedFields& t) {
                        t.set(kVarastossa, summa(luku(t, kVarastossa), D));
                    });
                });
    });
    paivitaTuoteikkuna(QStringLiteral("levtkmy.oma"), true);
}

void VarastomaaraanLisaaPoistettavatRivit(const QString& tunniste, const QString& taulu) {
    if (VarastomaaraanLisataankoPoistettavat(tunniste, taulu)) LisaaPoistettavatVarastoon(tunniste, taulu);
}

} // namespace Myyntitilaus

namespace Ostotilaus {
namespace {

// The stored rows of an arrived purchase order leave stock and average.
void poistaSaapuneet(Kirjaus& k, const QString& tunniste) {
    kayLapi(k.kanta(),
            QStringLiteral("SELECT * FROM Ostotilausrivit WHERE [Tunniste] = ") + sqlTeksti(tunniste),
            [&](db::Recordset& rivi) {
                const QString tuote = rivi["Tuotenumero"].text();
                if (tuote.isEmpty()) return;
                const double T = luku(rivi, QStringLiteral("Toimitettu kpl"));
                const double P = luku(rivi, QStringLiteral("todellinen netto-a-hinta"));
                k.muutaTuotetta(tuote, -T, [&](db::KeyedFields& t) {
                    const double S = luku(t, kVarastossa);
                    t.set(kKeskihinta, keskihintaUlos(luku(t, kKeskihinta), S, T, P));
                    t.set(kVarastossa, summa(S, -T));
                });
            });
}

struct Otsikko {
    bool loytyi = false;
    QString tila, numero, paivays;
};

Otsikko ostotilauksenOtsikko(const QString& tunniste) {
    Otsikko o;
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset ots = kanta.OpenRecordset(
        QStringLiteral("SELECT * FROM Ostotilausotsikot WHERE [Tunniste] = ") + sqlTeksti(tunniste),
        db::dbOpenSnapshot);
    if (!ots.Eof()) {
        o.loytyi = true;
        o.tila = ots["Tila"].text();
        o.numero = ots["Tilausnumero"].text();
        o.paivays = teksti(ots["Tilauspäivä"].Value());
    }
    ots.Close();
    kanta.Close();
    return o;
}

bool saapunut(const Otsikko& o) {
    return o.loytyi && o.tila == QStringLiteral("saapunut ostotilaus");
}

} // namespace

void KeskihinnastaPoisVanhatRivit() {
    const Otsikko o = ostotilauksenOtsikko(LsGlobaalit::gAvattuTunniste);
    if (!saapunut(o)) return;
    const auto [numero, paivays] = ikkunanViite(true);
    Kirjaus k(numero, paivays, QStringLiteral("ostotilauksen korjaaminen"),
              QStringLiteral("KeskihinnastaPoisVanhatRivit"));
    k.aja([&] { poistaSaapuneet(k, LsGlobaalit::gAvattuTunniste); });
}

namespace {

// The working rows of the purchase window, in their stored order, into stock and average,
// logged with the phase and routine of the caller.
void kirjaaSaapuvat(const QVector<Saapuva>& rivit, const QString& tyovaihe, const QString& aliohjelma) {
    if (rivit.isEmpty()) return;
    const auto [numero, paivays] = ikkunanViite(true);
    Kirjaus k(numero, paivays, tyovaihe, aliohjelma);
    // Per row in the stored order, the price it entered stock at (none: not posted).
    QVector<std::optional<double>> hinnat;
    k.aja([&] {
        hinnat.clear();
        for (const Saapuva& rivi : rivit) {
            hinnat.append(std::nullopt);
            if (rivi.tuotenumero.isEmpty()) continue;
            const double T = rivi.toimitettu;
            const double P = T != 0 ? rivi.hinta : 0;
            const bool loytyi = k.muutaTuotetta(rivi.tuotenumero, T, [&](db::KeyedFields& t) {
                const double S = luku(t, kVarastossa);
                double K = luku(t, kKeskihinta);
                // An average of 0 over stock on hand is a price never known, not a price of
                // nothing: the card's purchase price stands for it, else the arrival's own.
                if (K == 0 && S > 0 && T != 0) {
                    const double ostohinta = luku(t, kOstohinta);
                    K = ostohinta != 0 ? ostohinta : P;
                }
                if (T != 0) t.set(kViimeisinOstohinta, P);
                t.set(kKeskihinta,
                      T != 0 ? keskihintaSisaan(K, S, T, P) : (S == 0 ? K : Syotto::NeljaDes(K)));
                t.set(kVarastossa, summa(S, T));
            });
            if (loytyi && T != 0) hinnat.back() = P;
        }
    });
    // Once the stock is posted: the price at which each row entered stock, saved with the
    // rows right after, all in one transaction. The price column alone is walked in the
    // same stored order, so that an edit carries that one field and no other.
    if (std::none_of(hinnat.cbegin(), hinnat.cend(), [](const auto& P) { return P.has_value(); })) return;
    db::Database rivikanta = db::OpenDatabase(tyorivitiedosto(true));
    try {
        rivikanta.BeginTrans();
        try {
            db::Recordset hinta = rivikanta.OpenRecordset(
                QStringLiteral("SELECT [todellinen netto-a-hinta] FROM Ostotilausrivit"), db::dbOpenDynaset);
            for (int i = 0; !hinta.Eof() && i < hinnat.size(); hinta.MoveNext(), ++i) {
                if (!hinnat[i]) continue;
                hinta.Edit();
                hinta[0] = *hinnat[i];
                hinta.Update();
            }
            hinta.Close();
        } catch (...) {
            rivikanta.Rollback();
            throw;
        }
        rivikanta.CommitTrans();
    } catch (...) {
        rivikanta.Close();
        throw;
    }
    rivikanta.Close();
}

// The same for the working rows as they stand in the purchase window's row file.
void lisaaUudetRivit(const QString& tyovaihe, const QString& aliohjelma) {
    QVector<Saapuva> saapuvat;
    db::Database rivikanta = db::OpenDatabase(tyorivitiedosto(true));
    try {
        db::Recordset rivit = rivikanta.OpenRecordset(QStringLiteral("Ostotilausrivit"), db::dbOpenDynaset);
        if (!rivit.Eof()) {
            const Hintaperusteet perusteet = hintaperusteetIkkunasta(rivit.Clone());
            for (rivit.MoveFirst(); !rivit.Eof(); rivit.MoveNext()) {
                const Saapuva s =
                    saapuva(perusteet, [&](const QString& nimi) { return rivit[nimi].Value(); });
                saapuvat.append(s);
            }
        }
        rivit.Close();
    } catch (...) {
        rivikanta.Close();
        throw;
    }
    rivikanta.Close();
    kirjaaSaapuvat(saapuvat, tyovaihe, aliohjelma);
}

} // namespace

void KeskihintaanLisaaUudetRivit() {
    auto* w = Tilausikkunat::ostotilaus();
    if (!w || !w->optSaapunutOstotilaus || !w->optSaapunutOstotilaus->Value()) return;
    lisaaUudetRivit(QStringLiteral("ostotilauksen korjaaminen"),
                    QStringLiteral("KeskihintaanLisaaUudetRivit"));
}

void KirjaaSaapuneetVarastoon(const QVector<Saapuva>& rivit) {
    kirjaaSaapuvat(rivit, QStringLiteral("saapunut ostotilaus"),
                   QStringLiteral("MuutaOstotilausSaapuneeksi"));
}

bool KeskihinnastaPoistetaankoPoistettavat(const QString& tunniste) {
    if (!saapunut(ostotilauksenOtsikko(tunniste))) return false;
    return forms::MsgBox(
               QStringLiteral("Muutetaanko tuotekortiston varastomäärää ja keskihintaa poistoa vastaavasti?"),
               forms::vbYesNo, QStringLiteral("Saapuneen ostotilauksen poistaminen")) == forms::vbYes;
}

void PoistaPoistettavatKeskihinnasta(const QString& tunniste) {
    const Otsikko o = ostotilauksenOtsikko(tunniste);
    if (!saapunut(o)) return;
    Kirjaus k(QStringLiteral("O") + o.numero, o.paivays, QStringLiteral("ostotilauksen poistaminen"),
              QStringLiteral("KeskihinnastaPoisPoistettavatRivit"));
    k.aja([&] { poistaSaapuneet(k, tunniste); });
}

void KeskihinnastaPoisPoistettavatRivit(const QString& tunniste) {
    if (KeskihinnastaPoistetaankoPoistettavat(tunniste)) PoistaPoistettavatKeskihinnasta(tunniste);
}

} // namespace Ostotilaus
