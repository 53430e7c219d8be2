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

#include <functional>

using namespace Tallennusapu;

namespace Varastokirjaus {
namespace {

const QString kVarastossa = QStringLiteral("Varastossa kpl");
const QString kKeskihinta = QStringLiteral("Keskihinta varastossa");

// A number field read as 0 when Null.
double luku(const db::Recordset& rs, const QString& kentta) {
    const QVariant v = rs[kentta].Value();
    return rt::IsNull(v) ? 0.0 : rt::CDbl(v);
}

double summa(double a, double b) {
    return EuroBasYhteinen::fe_LiukulukuYhteenlasku(a, b);
}

struct Lokirivi {
    QString tuotenumero, nimike;
    double ennen, muutos, jalkeen;
    QString numero, paivays, tyovaihe, aliohjelma;
};

// One posting run: product changes in one immediate transaction of the company database,
// then the log rows and the messages, so that no other workstation waits on a message box
// and a failure part-way leaves every product as it was.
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

    // The first product with the number, edited in place: `muuta` gets the open record
    // (stock and average read there) and sets the new values. False when it is missing.
    bool muutaTuotetta(const QString& tuotenumero, double muutos,
                       const std::function<void(db::Recordset&)>& muuta) {
        db::Recordset rs = m_kanta.OpenRecordset(
            QStringLiteral("SELECT * FROM Tuotteet WHERE [Tuotenumero] = ") + sqlTeksti(tuotenumero),
            db::dbOpenDynaset);
        if (rs.Eof()) {
            rs.Close();
            return false;
        }
        rs.Edit();
        const double ennen = luku(rs, kVarastossa);
        muuta(rs);
        rs.Update();
        m_loki.append({rs["Tuotenumero"].text(), rs["Nimike"].text(), ennen, muutos, luku(rs, kVarastossa),
                       m_numero, m_paivays, m_tyovaihe, m_aliohjelma});
        rs.Close();
        return true;
    }

    void aja(const std::function<void()>& tyo) {
        m_kanta = db::OpenDatabase(gdbkvx);
        try {
            m_kanta.immediateTransaction(tyo);
        } catch (...) {
            m_kanta.Close();
            throw;
        }
        m_kanta.Close();
        // The stock is stored: a log row that cannot be written is the log's to report.
        for (const Lokirivi& r : m_loki)
            Varastonmuutosloki::vml_KirjaaTapahtuma(r.tuotenumero, r.nimike, r.ennen, r.muutos, r.jalkeen,
                                                    r.numero, r.paivays, r.tyovaihe, r.aliohjelma);
        for (const QString& v : m_viestit)
            forms::MsgBox(v);
    }

  private:
    db::Database m_kanta;
    QString m_numero, m_paivays, m_tyovaihe, m_aliohjelma;
    QVector<Lokirivi> m_loki;
    QStringList m_viestit;
};

// Every record of a query on a database, walked with `rivi`.
void kayLapi(db::Database& kanta, const QString& sql, const std::function<void(db::Recordset&)>& rivi) {
    db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        rivi(rs);
    rs.Close();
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
        db::Recordset rs = f->datTuote.Recordset();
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
    if (kurssi == 0) kurssi = 1;
    Hintaperusteet p;
    p.rivikohtaisetKulut = rivikohtaisetKulut;
    p.kerroin = riviSumma != 0 ? kurssi * loppusummaValuutassa / riviSumma : 1;
    return p;
}

Hintaperusteet hintaperusteetIkkunasta(db::Recordset rivit) {
    bool kulut = false;
    if (!rivit.Eof() || !rivit.Bof()) {
        rivit.MoveFirst();
        for (; !rivit.Eof() && !kulut; rivit.MoveNext())
            kulut = luku(rivit, QStringLiteral("RahtiEur")) != 0 ||
                    luku(rivit, QStringLiteral("TulliEur")) != 0 ||
                    luku(rivit, QStringLiteral("MuutKulutEur")) != 0;
    }
    auto solu = [](const Otsikkotaulu& t, int r, int s) {
        return t.riveja() > r && t.sarakkeita() > s ? EuroBasYht2::fe_yleisval(teksti(t(r, s))) : 0.0;
    };
    auto* w = Tilausikkunat::ostotilaus();
    const double kurssi =
        w && w->txtValuuttakurssi ? EuroBasYht2::fe_yleisval(w->txtValuuttakurssi->Text()) : 0;
    return hintaperusteet(kulut, solu(gOsSummat, 0, 1), solu(gRahti, 3, 2), kurssi);
}

double yksikkohinta(const Hintaperusteet& perusteet, double maara, double alvProsValuutassa,
                    double yhteensaEur, double nettoValuutassa) {
    if (maara == 0) return 0;
    if (perusteet.rivikohtaisetKulut)
        return Syotto::NeljaDes(yhteensaEur / (maara * (1 + alvProsValuutassa / 100)));
    return Syotto::NeljaDes(perusteet.kerroin * nettoValuutassa / maara);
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

} // namespace Varastokirjaus

using namespace Varastokirjaus;

namespace Tilasto {

void KasvataVarastomaaraa() {
    EuroBasYht2::suojattu(5005, QStringLiteral("Tilasto"), QStringLiteral("KasvataVarastomaaraa"), [] {
        auto* w = Tilausikkunat::myyntitilaus();
        const bool lahete = w && w->optLahete && w->optLahete->Value();
        const auto [numero, paivays] = ikkunanViite(false);
        Kirjaus k(numero, paivays, QStringLiteral("myyntitilauksen korjaaminen"),
                  QStringLiteral("KasvataVarastomaaraa"));
        const QString sql = lahete ? QStringLiteral("SELECT * FROM Läheterivit WHERE [Laskuntunniste] = ")
                                   : QStringLiteral("SELECT * FROM Myyntitilausrivit WHERE [Tunniste] = ");
        k.aja([&] {
            kayLapi(k.kanta(), sql + sqlTeksti(LsGlobaalit::gAvattuTunniste), [&](db::Recordset& rivi) {
                const QString tuote = rivi["Tuotenumero"].text();
                if (tuote.isEmpty()) return;
                const double D = luku(rivi, QStringLiteral("Toimitettu kpl"));
                k.muutaTuotetta(tuote, D,
                                [&](db::Recordset& t) { t[kVarastossa] = summa(luku(t, kVarastossa), D); });
            });
        });
    });
}

void PienennaVarastomaaraa() {
    EuroBasYht2::suojattu(5002, QStringLiteral("Tilasto"), QStringLiteral("PienennaVarastomaaraa"), [] {
        const auto [numero, paivays] = ikkunanViite(false);
        Kirjaus k(numero, paivays, QStringLiteral("käteiskuitti tai myyntitilauksen korjaaminen"),
                  QStringLiteral("PienennaVarastomaaraa"));
        db::Database rivikanta = db::OpenDatabase(tyorivitiedosto(false));
        k.aja([&] {
            kayLapi(rivikanta, QStringLiteral("SELECT * FROM Myyntitilausrivit"), [&](db::Recordset& rivi) {
                const QString tuote = rivi["Tuotenumero"].text();
                if (tuote.isEmpty()) return;
                // The quantity as edited counts as delivered.
                const double D = rivi["Toimitettu kpl"].isNull() ? 0 : luku(rivi, QStringLiteral("Määrä"));
                k.muutaTuotetta(tuote, -D,
                                [&](db::Recordset& t) { t[kVarastossa] = summa(luku(t, kVarastossa), -D); });
            });
        });
        rivikanta.Close();
        if (!Aloitus::gSilmukassa) paivitaTuoteikkuna(leveystiedostoVaiheelle(), false);
    });
}

} // namespace Tilasto

namespace Myyntitilaus {

void PienennaTuotetilastoaLahetetyilla() {
    EuroBasYht2::suojattu(
        7303, QStringLiteral("frmMyyntitilaus"), QStringLiteral("PienennaTuotetilastoaLahetetyilla"), [] {
            const auto [numero, paivays] = ikkunanViite(false);
            Kirjaus k(numero, paivays, QString(), QStringLiteral("PienennaTuotetilastoaLahetetyilla"));
            auto puuttuu = [&](const QString& tuote) {
                k.viesti(QStringLiteral("Tuotetta '") + tuote +
                         QStringLiteral("' ei ole tuotekortistossa. En pienentänyt varastomäärää."));
            };
            db::Database rivikanta = db::OpenDatabase(tyorivitiedosto(false));
            k.aja([&] {
                kayLapi(rivikanta, QStringLiteral("SELECT * FROM Myyntitilausrivit"),
                        [&](db::Recordset& rivi) {
                            const double D = luku(rivi, QStringLiteral("Toimitettu kpl"));
                            const QString tuote = rivi["Tuotenumero"].text();
                            // A free-text row has no product to lower.
                            if (D == 0 || tuote.isEmpty()) return;
                            k.asetaTyovaihe(QStringLiteral("lähetetty reseptituotteen osa"));
                            kayLapi(k.kanta(),
                                    QStringLiteral("SELECT * FROM Reseptituotteet WHERE [Tuotenumero] = ") +
                                        sqlTeksti(tuote),
                                    [&](db::Recordset& resepti) {
                                        const QString osa = resepti["Osa"].text();
                                        const double muutos = luku(resepti, QStringLiteral("Kpl")) * -D;
                                        if (!k.muutaTuotetta(osa, muutos, [&](db::Recordset& t) {
                                                t[kVarastossa] = summa(luku(t, kVarastossa), muutos);
                                            }))
                                            puuttuu(osa);
                                    });
                            k.asetaTyovaihe(QStringLiteral("lähetetty myyntitilaus"));
                            if (!k.muutaTuotetta(tuote, -D, [&](db::Recordset& t) {
                                    t[kVarastossa] = summa(luku(t, kVarastossa), -D);
                                }))
                                puuttuu(tuote);
                        });
            });
            rivikanta.Close();
            paivitaTuoteikkuna(QStringLiteral("levtkmy.oma"), true);
        });
}

void VarastomaaraanLisaaPoistettavatRivit(const QString& tunniste, const QString& taulu) {
    EuroBasYht2::suojattu(
        4994, QStringLiteral("Myyntitilaus"), QStringLiteral("VarastomaaraanLisaaPoistettavatRivit"), [&] {
            const bool lahete = taulu.compare(QStringLiteral("Läheteotsikot"), Qt::CaseInsensitive) == 0;
            const QString avain =
                lahete ? QStringLiteral("[Laskuntunniste] = ") : QStringLiteral("[Tunniste] = ");
            QString numero, paivays, tila;
            bool loytyi = false;
            {
                db::Database kanta = db::OpenDatabase(gdbkvx);
                db::Recordset ots = kanta.OpenRecordset(
                    (lahete ? QStringLiteral("SELECT * FROM Läheteotsikot WHERE ")
                            : QStringLiteral("SELECT * FROM Myyntitilausotsikot WHERE ")) +
                        avain + sqlTeksti(tunniste),
                    db::dbOpenSnapshot);
                if (!ots.Eof()) {
                    loytyi = true;
                    numero =
                        ots[lahete ? QStringLiteral("Laskunnumero") : QStringLiteral("Tilausnumero")].text();
                    paivays = teksti(
                        ots[lahete ? QStringLiteral("Päivämäärä") : QStringLiteral("Tilauspäivä")].Value());
                    if (!lahete) tila = ots["Tila"].text();
                }
                ots.Close();
                kanta.Close();
            }
            if (!loytyi) return;
            const bool korjataan = lahete ? lahetettaKorjattaessa()
                                          : tila == QStringLiteral("lähetetty myyntitilaus") &&
                                                lahetettyaMyyntitilaustaKorjattaessa();
            if (!korjataan) return;
            if (forms::MsgBox(QStringLiteral("Muutetaanko tuotekortiston varastomäärää poistoa vastaavasti?"),
                              forms::vbYesNo,
                              lahete
                                  ? QStringLiteral("Lähetteen poistaminen")
                                  : QStringLiteral("Lähetetyn myyntitilauksen poistaminen")) != forms::vbYes)
                return;
            Kirjaus k(QStringLiteral("M") + numero, paivays, QStringLiteral("myyntitilauksen poistaminen"),
                      QStringLiteral("VarastomaaraanLisaaPoistettavatRivit"));
            k.aja([&] {
                kayLapi(k.kanta(),
                        (lahete ? QStringLiteral("SELECT * FROM Läheterivit WHERE ")
                                : QStringLiteral("SELECT * FROM Myyntitilausrivit WHERE ")) +
                            avain + sqlTeksti(tunniste),
                        [&](db::Recordset& rivi) {
                            const QString tuote = rivi["Tuotenumero"].text();
                            if (tuote.isEmpty()) return;
                            const double D = luku(rivi, QStringLiteral("Toimitettu kpl"));
                            k.muutaTuotetta(tuote, D, [&](db::Recordset& t) {
                                t[kVarastossa] = summa(luku(t, kVarastossa), D);
                            });
                        });
            });
            paivitaTuoteikkuna(QStringLiteral("levtkmy.oma"), true);
        });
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
                k.muutaTuotetta(tuote, -T, [&](db::Recordset& t) {
                    const double S = luku(t, kVarastossa);
                    t[kKeskihinta] = keskihintaUlos(luku(t, kKeskihinta), S, T, P);
                    t[kVarastossa] = summa(S, -T);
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

} // namespace

void KeskihinnastaPoisVanhatRivit() {
    EuroBasYht2::suojattu(4392, QStringLiteral("Ostotilaus"), QStringLiteral("KeskihinnastaPoisVanhatRivit"),
                          [] {
                              const Otsikko o = ostotilauksenOtsikko(LsGlobaalit::gAvattuTunniste);
                              if (!o.loytyi || o.tila != QStringLiteral("saapunut ostotilaus")) return;
                              const auto [numero, paivays] = ikkunanViite(true);
                              Kirjaus k(numero, paivays, QStringLiteral("ostotilauksen korjaaminen"),
                                        QStringLiteral("KeskihinnastaPoisVanhatRivit"));
                              k.aja([&] { poistaSaapuneet(k, LsGlobaalit::gAvattuTunniste); });
                          });
}

void KeskihintaanLisaaUudetRivit() {
    EuroBasYht2::suojattu(
        4393, QStringLiteral("Ostotilaus"), QStringLiteral("KeskihintaanLisaaUudetRivit"), [] {
            auto* w = Tilausikkunat::ostotilaus();
            if (!w || !w->optSaapunutOstotilaus || !w->optSaapunutOstotilaus->Value()) return;
            db::Database rivikanta = db::OpenDatabase(tyorivitiedosto(true));
            db::Recordset rivit =
                rivikanta.OpenRecordset(QStringLiteral("Ostotilausrivit"), db::dbOpenDynaset);
            if (rivit.Eof()) {
                rivikanta.Close();
                return;
            }
            const Hintaperusteet perusteet = hintaperusteetIkkunasta(rivit.Clone());
            const auto [numero, paivays] = ikkunanViite(true);
            Kirjaus k(numero, paivays, QStringLiteral("ostotilauksen korjaaminen"),
                      QStringLiteral("KeskihintaanLisaaUudetRivit"));
            QVector<std::pair<db::Bookmark, double>> hinnat;
            k.aja([&] {
                for (rivit.MoveFirst(); !rivit.Eof(); rivit.MoveNext()) {
                    const QString tuote = rivit["Tuotenumero"].text();
                    if (tuote.isEmpty()) continue;
                    const double T = luku(rivit, QStringLiteral("Toimitettu kpl"));
                    double P = 0;
                    if (T != 0)
                        P = yksikkohinta(perusteet, luku(rivit, QStringLiteral("Määrä")),
                                         luku(rivit, QStringLiteral("alv % valuutassa")),
                                         luku(rivit, QStringLiteral("YhteensäEur")),
                                         luku(rivit, QStringLiteral("netto valuutassa")));
                    const bool loytyi = k.muutaTuotetta(tuote, T, [&](db::Recordset& t) {
                        const double S = luku(t, kVarastossa);
                        const double K = luku(t, kKeskihinta);
                        if (T != 0) t[QStringLiteral("Viimeisin ostohinta")] = P;
                        t[kKeskihinta] =
                            T != 0 ? keskihintaSisaan(K, S, T, P) : (S == 0 ? K : Syotto::NeljaDes(K));
                        t[kVarastossa] = summa(S, T);
                    });
                    if (loytyi && T != 0) hinnat.append({rivit.getBookmark(), P});
                }
            });
            // Once the stock is stored: the price at which each row entered stock, saved with
            // the rows right after.
            for (const auto& [kirjanmerkki, P] : hinnat) {
                rivit.setBookmark(kirjanmerkki);
                rivit.Edit();
                rivit["todellinen netto-a-hinta"] = P;
                rivit.Update();
            }
            rivikanta.Close();
        });
}

void KeskihinnastaPoisPoistettavatRivit(const QString& tunniste) {
    EuroBasYht2::suojattu(
        4394, QStringLiteral("Ostotilaus"), QStringLiteral("KeskihinnastaPoisPoistettavatRivit"), [&] {
            const Otsikko o = ostotilauksenOtsikko(tunniste);
            if (!o.loytyi || o.tila != QStringLiteral("saapunut ostotilaus")) return;
            if (forms::MsgBox(
                    QStringLiteral(
                        "Muutetaanko tuotekortiston varastomäärää ja keskihintaa poistoa vastaavasti?"),
                    forms::vbYesNo, QStringLiteral("Saapuneen ostotilauksen poistaminen")) != forms::vbYes)
                return;
            Kirjaus k(QStringLiteral("O") + o.numero, o.paivays, QStringLiteral("ostotilauksen poistaminen"),
                      QStringLiteral("KeskihinnastaPoisPoistettavatRivit"));
            k.aja([&] { poistaSaapuneet(k, tunniste); });
        });
}

} // namespace Ostotilaus
