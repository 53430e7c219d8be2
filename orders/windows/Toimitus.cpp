// Dispatch from stock and the cash sale, and the steps the arrival shares with them.
#include "orders/windows/Toimitus.h"
#include "orders/windows/ToimitusSisainen.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/SyottoRivilaskenta.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/calc/Tallennusapu.h"
#include "orders/calc/Varastokirjaus.h"
#include "orders/windows/Muutosvahti.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/TallennusSisainen.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"
#include "registers/Varastonmuutosloki.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <utility>

using Globaalit::gdbkvx;
using namespace LsGlobaalit;

namespace Toimitus {

QString jalkitoimitusnumero(const QString& numero) {
    const QString n = rt::RTrim(numero);
    const int kautta = n.indexOf(QLatin1Char('/'));
    if (kautta < 0) return n + QStringLiteral("/2");
    const double laskuri = rt::Val(n.mid(kautta + 1));
    return n.left(kautta) + QLatin1Char('/') + rt::CStr(laskuri + 1);
}

namespace sisainen {

int Rivit::sarake(const QString& nimi) const {
    const int i = kentat.indexOf(nimi);
    if (i < 0) korvio::raise(korvio::err::ItemNotInCollection);
    return i;
}

double Rivit::luku(int rivi, const QString& nimi) const {
    return EuroBasYhteinen::fe_yleisvalNull(arvo(rivi, nimi));
}

bool Rivit::tyhja(int rivi, const QString& nimi) const {
    return Tallennusapu::teksti(arvo(rivi, nimi)).trimmed().isEmpty();
}

Rivit lueTyorivit(bool osto) {
    Rivit r;
    db::Database kanta = db::OpenDatabase(Syotto::tyorivitietokanta(osto));
    db::Recordset rs = kanta.OpenRecordset(
        osto ? QStringLiteral("Ostotilausrivit") : QStringLiteral("Myyntitilausrivit"), db::dbOpenSnapshot);
    const int n = rs.FieldCount();
    for (int i = 0; i < n; ++i)
        r.kentat << rs.Fields(i).Name();
    for (; !rs.Eof(); rs.MoveNext()) {
        QVector<QVariant> rivi(n);
        for (int i = 0; i < n; ++i)
            rivi[i] = rs.Fields(i).Value();
        r.rivit << rivi;
    }
    rs.Close();
    kanta.Close();
    return r;
}

namespace {
// `teko` on the side's working table inside one transaction of the working database; the
// window's data control is rebound afterwards when `paivita`.
void tyorivitapahtuma(const Puoli& p, const std::function<void(db::Database&)>& teko, bool paivita = true) {
    db::Database kanta = db::OpenDatabase(Syotto::tyorivitietokanta(p.osto));
    kanta.BeginTrans();
    try {
        teko(kanta);
        kanta.CommitTrans();
    } catch (...) {
        kanta.Rollback();
        throw;
    }
    kanta.Close();
    if (paivita && p.rivitData) p.rivitData->Refresh();
}
} // namespace

namespace {
// Row `i` of `rivit` as `muunna` changes it, into `rivi` (whose space is kept from row to row).
void muutettuRivi(const Rivit& rivit, int i, const Rivimuunnos& muunna, std::vector<QVariant>& rivi) {
    rivi.assign(rivit.rivit[i].cbegin(), rivit.rivit[i].cend());
    muunna(i, rivi);
}

// The working rows replaced with `alkuun` (when given) and `rivit`, each of `rivit` changed
// by `muunna` (when given) first; `riville`, when given, gets each added row before its
// Update, told whether it is one of `rivit`. Unless `tallenna`: each row is only added and
// let go, for what `riville` reads of it, and the working rows stay as they were.
void kirjoita(const Puoli& p, const Rivit& rivit, bool paivita,
              const std::function<void(db::Recordset&, bool)>& riville,
              const QVector<QVariant>* alkuun = nullptr, bool tallenna = true, const Rivimuunnos& muunna = {}) {
    tyorivitapahtuma(
        p,
        [&](db::Database& kanta) {
            if (tallenna) kanta.Execute(QStringLiteral("DELETE * FROM [") + p.rivitaulu + QLatin1Char(']'));
            db::Recordset rs = kanta.OpenRecordset(p.rivitaulu, db::dbOpenDynaset, db::dbAppendOnly);
            std::vector<QVariant> muutettu; // one row changed by `muunna`, its space kept
            auto aseta = [&](const auto& rivi) { rs.setFields(0, rivi.data(), int(rivi.size())); };
            auto lisaa = [&](const QVector<QVariant>& rivi, bool rivien, int indeksi) {
                rs.AddNew();
                if (rivien && muunna) {
                    muutettuRivi(rivit, indeksi, muunna, muutettu);
                    aseta(muutettu);
                } else {
                    aseta(rivi);
                }
                if (riville) riville(rs, rivien);
                if (tallenna)
                    rs.Update();
                else
                    rs.CancelUpdate();
            };
            if (alkuun) lisaa(*alkuun, false, -1);
            for (int i = 0; i < rivit.rivit.size(); ++i)
                lisaa(rivit.rivit[i], true, i);
            rs.Close();
        },
        paivita);
}
} // namespace

void kirjoitaTyorivit(const Puoli& p, const Rivit& rivit, bool paivita) {
    kirjoita(p, rivit, paivita, {});
}

namespace {
// The purchase window's rate as the row costs take it (0 without a window: counts as 1).
double ikkunanKurssi() {
    auto* w = Tilausikkunat::ostotilaus();
    return w && w->txtValuuttakurssi ? EuroBasYht2::fe_yleisval(w->txtValuuttakurssi->Text()) : 0;
}

// Every working row's amounts recomputed for its quantity, the purchase rows' costs too,
// on the rows as stored.
void laskeTyorivit(const Puoli& p) {
    const Syotto::RiviAsetukset asetukset = Syotto::lueRiviAsetukset();
    tyorivitapahtuma(p, [&](db::Database& kanta) {
        db::Recordset rs = kanta.OpenRecordset(p.rivitaulu, db::dbOpenDynaset);
        for (; !rs.Eof(); rs.MoveNext())
            Syotto::laskeRiviEteenpain(rs, 0, asetukset);
        if (p.osto) {
            rs.Requery();
            Syotto::laskeRivienKulut(rs, ikkunanKurssi());
        }
        rs.Close();
    });
}
} // namespace

Rivit kirjoitaJaLaskeTyorivit(const Puoli& p, const Rivit& rivit, const QVector<QVariant>* alkuun, bool tallenna,
                              const Rivimuunnos& muunna) {
    const Syotto::RiviAsetukset asetukset = Syotto::lueRiviAsetukset();
    Rivit tulos;
    tulos.rivit.reserve(rivit.rivit.size() + (alkuun ? 1 : 0));
    // A value whose stored form only SQLite knows (a column of an unusual declared type):
    // the rows are then written, computed and read back step by step.
    bool luettava = false;
    auto pida = [&](db::Recordset& rs) {
        if (luettava) return;
        if (tulos.kentat.isEmpty()) {
            const db::FieldList kentat = rs.getFields();
            for (int i = 0; i < kentat.Count(); ++i)
                tulos.kentat << kentat[i].Name();
        }
        QVector<QVariant> arvot;
        luettava = !rs.storedValues(arvot);
        tulos.rivit << std::move(arvot);
    };
    std::optional<Syotto::Rivikulut> kulut;
    kirjoita(
        p, rivit, tallenna,
        [&](db::Recordset& rs, bool laskettava) {
            if (laskettava) {
                Syotto::laskeRiviEteenpainKenttiin(rs, 0, asetukset);
                if (p.osto) {
                    if (!kulut) kulut.emplace(rs, ikkunanKurssi());
                    kulut->laske(rs);
                    kulut->aseta(rs);
                }
            }
            pida(rs);
        },
        alkuun, tallenna, muunna);
    if (!luettava && !tulos.kentat.isEmpty()) return tulos;
    // The step-by-step way takes the rows as changed.
    Rivit muutetut;
    if (muunna) {
        muutetut.kentat = rivit.kentat;
        muutetut.rivit.reserve(rivit.rivit.size());
        std::vector<QVariant> rivi;
        for (int i = 0; i < rivit.rivit.size(); ++i) {
            muutettuRivi(rivit, i, muunna, rivi);
            muutetut.rivit << QVector<QVariant>(rivi.cbegin(), rivi.cend());
        }
    }
    kirjoitaTyorivit(p, muunna ? muutetut : rivit, false);
    laskeTyorivit(p);
    tulos = lueTyorivit(p.osto);
    if (alkuun) {
        tulos.rivit.prepend(*alkuun);
        kirjoitaTyorivit(p, tulos);
    }
    return tulos;
}

bool tyhjiaMaaria(const Rivit& rivit) {
    for (int i = 0; i < rivit.rivit.size(); ++i)
        if (rivit.tyhja(i, QStringLiteral("Toimitettu kpl"))) return true;
    return false;
}

bool kysyMaarat(bool osto, Rivit& rivit) {
    if (!tyhjiaMaaria(rivit)) return true;
    const QString kysymys =
        osto ? QStringLiteral(
                   "Jonkin rivin 'Toimitettu kpl'-sarake on tyhjä. Merkitsenkö, että ko. tavaroita on "
                   "tullut tilattu määrä?\n(Kyllä = tullut tilattu määrä, Ei = tullut 0, Peruuta = "
                   "haluan palata syöttämään määrät)")
             : QStringLiteral(
                   "Jonkin rivin 'Toimitettu kpl'-sarake on tyhjä. Merkitsenkö, että ko. tavaroita on "
                   "lähetetty sama määrä kuin oli tilattu?\n(Kyllä = lähetetty tilattu määrä, Ei = "
                   "lähetetty 0, Peruuta = haluan palata syöttämään määrät)");
    const int vastaus = forms::MsgBox(kysymys, forms::vbYesNoCancel);
    if (vastaus != forms::vbYes && vastaus != forms::vbNo) return false;
    for (int i = 0; i < rivit.rivit.size(); ++i) {
        if (!rivit.tyhja(i, QStringLiteral("Toimitettu kpl"))) continue;
        rivit.arvo(i, QStringLiteral("Toimitettu kpl")) =
            vastaus == forms::vbYes ? rivit.arvo(i, QStringLiteral("Määrä")) : QVariant(0.0);
    }
    return true;
}

bool jotainToimitettu(const Rivit& rivit) {
    for (int i = 0; i < rivit.rivit.size(); ++i)
        if (rivit.luku(i, QStringLiteral("Toimitettu kpl")) != 0) return true;
    return false;
}

bool maaratKunnossa(bool osto, Rivit& rivit, int& laskuri) {
    if (!kysyMaarat(osto, rivit)) {
        laskuri = 0;
        return false;
    }
    if (jotainToimitettu(rivit)) return true;
    // Nothing to take from or into stock: no back order, no rewrite, the order stays as it is.
    forms::MsgBox(osto ? QStringLiteral("Yhdenkään rivin 'Toimitettu kpl' ei ole muu kuin 0, joten mitään ei "
                                        "kirjattu saapuneeksi. Ostotilaus jäi ennalleen.")
                       : QStringLiteral("Yhdenkään rivin 'Toimitettu kpl' ei ole muu kuin 0, joten mitään ei "
                                        "kirjattu lähetetyksi. Myyntitilaus jäi ennalleen."),
                  forms::vbOKOnly + forms::vbExclamation);
    laskuri = 0;
    return false;
}

Ikkunatila::Ikkunatila(const Puoli& p, std::initializer_list<forms::Panel3D*> paneelit, Rivit rivit)
    : m_p(p), m_ots(*p.ots), m_summat(*p.summat), m_rahti(Tilausikkunat::gRahti),
      m_syotto(Syotto::syottotila()), m_alennus(gAlennusPros),
      m_alennusSummana(Tilausikkunat::gAlennusSummana), m_alennusSumma(Tilausikkunat::gAlennusSumma),
      m_tunniste(gAvattuTunniste), m_rivit(std::move(rivit)) {
    for (forms::Panel3D* pnl : paneelit)
        m_paneelit.append({pnl, pnl->Caption()});
}

void Ikkunatila::palauta() {
    *m_p.ots = m_ots;
    *m_p.summat = m_summat;
    Tilausikkunat::gRahti = m_rahti;
    Syotto::palautaSyottotila(m_syotto);
    gAlennusPros = m_alennus;
    Tilausikkunat::gAlennusSummana = m_alennusSummana;
    Tilausikkunat::gAlennusSumma = m_alennusSumma;
    gAvattuTunniste = m_tunniste;
    for (const auto& [pnl, teksti] : m_paneelit)
        pnl->setCaption(teksti);
    kirjoitaTyorivit(m_p, m_rivit);
}

void vaihe(int koodi, const QString& moduuli, const QString& rutiini, const std::function<void()>& teko) {
    try {
        teko();
    } catch (const Keskeytyi&) {
        throw;
    } catch (const Muutosvahti::Muuttunut&) {
        throw;
    } catch (...) {
        throw Keskeytyi{std::current_exception(), koodi, moduuli, rutiini};
    }
}

bool jaaJalkitoimitukseen(double maara, double lepo) {
    return maara < 0 ? lepo < 0 : lepo > 0;
}

bool ajaKokonaan(const Puoli& p, Ikkunatila& tila, const Raportti& liitos, const Raportti& ajo,
                 const std::function<void(db::Database&)>& teko) {
    bool ok = false;
    // Why the run stopped: a step's failure, the document changed elsewhere, or anything
    // else (the run's own failure). Told only after the rollback: no other workstation
    // waits for the company file while a box is open.
    Keskeytyi keskeytys{nullptr, ajo.koodi, p.ikkuna, ajo.rutiini};
    std::optional<Muutosvahti::Muuttunut> muuttunut;
    Varastokirjaus::unohdaOdottavatViestit();
    // The parts of the split document share its discount by its percent, or as Alennusjako
    // gives each its share of an amount.
    Syotto::AlennusProsentteina();
    try {
        std::optional<Varastonmuutosloki::Liitos> loki;
        vaihe(liitos.koodi, p.ikkuna, liitos.rutiini, [&] { loki.emplace(); });
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.immediateTransaction([&] { teko(kanta); });
        ok = true;
    } catch (const Keskeytyi& k) {
        keskeytys = k;
    } catch (const Muutosvahti::Muuttunut& m) {
        muuttunut = m;
    } catch (...) {
        keskeytys.virhe = std::current_exception();
    }
    if (!ok) {
        // Nothing was posted: what the postings had to say is gone with them.
        Varastokirjaus::unohdaOdottavatViestit();
        forms::setMousePointer(forms::vbDefault);
        try {
            tila.palauta();
        } catch (...) {
            EuroBasYht2::se_Pulma(ajo.koodi, p.ikkuna, ajo.rutiini);
        }
        if (muuttunut) {
            Muutosvahti::kerro(*muuttunut, Muutosvahti::avaaUudelleen());
        } else {
            try {
                if (keskeytys.virhe) std::rethrow_exception(keskeytys.virhe);
                EuroBasYht2::se_Pulma(keskeytys.koodi, keskeytys.moduuli, keskeytys.rutiini);
            } catch (...) {
                EuroBasYht2::se_Pulma(keskeytys.koodi, keskeytys.moduuli, keskeytys.rutiini);
            }
        }
    }
    // The product window shows the stock as the run left it, or as it was again.
    EuroBasYht2::suojattu(ajo.koodi, p.ikkuna, ajo.rutiini, [] { Varastokirjaus::paivitaTuoteikkuna(); });
    // Once committed, the postings' messages (a product missing from the register) are
    // shown: no other workstation waits on them.
    Varastokirjaus::naytaOdottavatViestit();
    return ok;
}

QString poistaTallennettu(const Puoli& p, db::Database& kanta) {
    Muutosvahti::tarkistaAvattu(kanta, p.otsikkotaulu, gAvattuTunniste);
    const QString ehto = Tallennusapu::sqlTeksti(gAvattuTunniste);
    db::Recordset ots = kanta.OpenRecordset(QStringLiteral("SELECT Tilauspäivä FROM [") + p.otsikkotaulu +
                                                QStringLiteral("] WHERE Tunniste = ") + ehto,
                                            db::dbOpenSnapshot);
    const QString paiva = ots.Eof() ? QString() : Tallennusapu::teksti(ots.Fields(0).Value());
    ots.Close();
    kanta.Execute(QStringLiteral("DELETE * FROM [") + p.otsikkotaulu + QStringLiteral("] WHERE Tunniste = ") +
                  ehto);
    kanta.Execute(QStringLiteral("DELETE * FROM [") + p.rivitaulu + QStringLiteral("] WHERE Tunniste = ") +
                  ehto);
    return paiva;
}

void lisaaTallennettuRivi(db::Recordset& kohde, const QVariant (&alku)[5], const Rivit& rivit, int rivi) {
    kohde.AddNew();
    kohde.setFields(0, alku, 5);
    const QVector<QVariant>& arvot = rivit.rivit[rivi];
    const int n = std::min(kohde.FieldCount() - 5, int(arvot.size()));
    if (n > 0) kohde.setFields(5, arvot.constData(), n);
}

QString tanaan() {
    return rt::Format(QDate::currentDate(), QStringLiteral("Short Date"));
}

void rivitKayttoon(forms::Form& ikkuna, forms::Control& rivit) {
    if (ikkuna.Visible() && rivit.isFocusable()) rivit.SetFocus();
}

Rivienkoko rivienKoko(const Rivit& rivit, const QString& bruttoSarake) {
    Rivienkoko k;
    bool myyty = false, palautettu = false;
    double summa = 0;
    for (int i = 0; i < rivit.rivit.size(); ++i) {
        const double brutto = rivit.luku(i, bruttoSarake);
        myyty = myyty || brutto > 0;
        palautettu = palautettu || brutto < 0;
        k.koko += std::abs(brutto);
        summa += brutto;
    }
    k.sekaTaiNolla = (myyty && palautettu) || Syotto::KaksDes(summa) == 0;
    return k;
}

Alennusjako::Alennusjako(const Puoli& p, const Rivit& rivit) : m_osto(p.osto), m_prosentti(gAlennusPros) {
    if (p.osto) {
        m_kurssi = Syotto::ostokurssi();
        for (int r = 0; r < 3; ++r) {
            m_valuutassa[size_t(r)] =
                EuroBasYht2::fe_yleisval(Tallennusapu::teksti(Tilausikkunat::gRahti(r, 2)));
            m_eurot[size_t(r)] = EuroBasYht2::fe_yleisval(Tallennusapu::teksti(Tilausikkunat::gRahti(r, 3)));
        }
    }
    const Rivienkoko k = rivienKoko(rivit, p.bruttoSarake);
    // Rows of one sign keep the percent: each part's share of an amount by its sum.
    if (!k.sekaTaiNolla) return;
    m_koko = k.koko;
    if (Syotto::alennusSummana(p.osto)) {
        m_summana = true;
        m_summa = EuroBasYht2::fe_yleisval(Tallennusapu::teksti((*p.summat)(2, 1)));
    }
    if (p.osto)
        for (int r = 0; r < 3; ++r)
            if (Syotto::kuluSummanaNyt(r))
                m_kulut[size_t(r)] =
                    EuroBasYht2::fe_yleisval(Tallennusapu::teksti(Tilausikkunat::gRahti(r, 2)));
}

Syotto::Loppusummat Alennusjako::jalkitoimitukselle(double brutto, double koko,
                                                    const QString& penninpyoristys) {
    // The back order's share of an amount: its rows' size of the document's, never more
    // than the whole.
    const double osuus = koko <= 0 || m_koko <= 0 ? 0 : std::min(1.0, koko / m_koko);
    for (int r = 0; r < 3; ++r) {
        if (!m_kulut[size_t(r)]) continue;
        const size_t i = size_t(r);
        m_kulujenJalki[i] = Syotto::KaksDes(*m_kulut[i] * osuus);
        // Its euro figure is its share at the rate, kept between 0 and the whole's.
        m_eurojenJalki[i] = std::clamp(Syotto::KaksDes(m_kulujenJalki[i] * m_kurssi),
                                       std::min(0.0, m_eurot[i]), std::max(0.0, m_eurot[i]));
        Syotto::KulunOsuus(r, m_kulujenJalki[i], m_kurssi, m_eurojenJalki[i]);
    }
    if (!m_summana) return Syotto::laskeLoppusummat(brutto, true, m_prosentti, 0, penninpyoristys);
    m_jalkitoimitukselle = Syotto::KaksDes(m_summa * osuus);
    return Syotto::laskeLoppusummat(brutto, false, 0, m_jalkitoimitukselle, penninpyoristys);
}

void Alennusjako::loppuosalle() const {
    if (m_summana) Syotto::AlennusSummana(m_osto, Syotto::KaksDes(m_summa - m_jalkitoimitukselle));
    for (int r = 0; r < 3; ++r) {
        const size_t i = size_t(r);
        if (m_kulut[i])
            Syotto::KulunOsuus(r, Syotto::KaksDes(*m_kulut[i] - m_kulujenJalki[i]), m_kurssi,
                               Syotto::KaksDes(m_eurot[i] - m_eurojenJalki[i]));
    }
}

void Alennusjako::jalkitoimituksenKulut(const Tilausikkunat::Otsikkotaulu& rahti) {
    m_jalkitoimitus = true;
    for (int r = 0; r < 3; ++r) {
        m_valuuttaJalki[size_t(r)] = EuroBasYht2::fe_yleisval(Tallennusapu::teksti(rahti(r, 2)));
        m_eurojenJalki[size_t(r)] = EuroBasYht2::fe_yleisval(Tallennusapu::teksti(rahti(r, 3)));
    }
}

void Alennusjako::loppuosanEurot(Tilausikkunat::Otsikkotaulu& rahti, double loppusumma) const {
    if (!m_osto || !m_jalkitoimitus) return;
    for (int r = 0; r < 3; ++r) {
        const size_t i = size_t(r);
        // A cost shared as an amount got its euro figure with its amount.
        if (m_kulut[i]) continue;
        // Each part's amount is its percent of its own sum, rounded: the two may come to a
        // cent more or less than the whole's amount. The euro figures then add up to what
        // the two amounts come to at the rate, so that at the rate 1 each is its amount.
        const double maara = EuroBasYht2::fe_yleisval(Tallennusapu::teksti(rahti(r, 2)));
        const double yhdessa = Syotto::KaksDes(maara + m_valuuttaJalki[i]);
        const double osat =
            yhdessa == Syotto::KaksDes(m_valuutassa[i]) ? m_eurot[i] : Syotto::KaksDes(yhdessa * m_kurssi);
        Syotto::KulunEurot(r, maara, m_kurssi, Syotto::KaksDes(osat - m_eurojenJalki[i]));
    }
    Syotto::laskeRahtitaulu(rahti, loppusumma, m_kurssi);
}

QString tallennaJalkitoimitus(const Puoli& p, db::Database& kanta, const Rivit& toimitetut,
                              QString& alkuperainen, Alennusjako& alennus,
                              const std::function<void(const QString&)>& otsikko) {
    Tilausikkunat::Otsikkotaulu& ots = *p.ots;
    alkuperainen = rt::RTrim(Tallennusapu::teksti(ots(0, 1)));
    const QString numero = jalkitoimitusnumero(alkuperainen);
    const QString paivays = rt::RTrim(Tallennusapu::teksti(ots(1, 1)));

    // The rests of the rows.
    QVector<double> lepo(toimitetut.rivit.size());
    for (int i = 0; i < toimitetut.rivit.size(); ++i)
        lepo[i] =
            EuroBasYhteinen::fe_LiukulukuYhteenlasku(toimitetut.luku(i, QStringLiteral("Määrä")),
                                                     -toimitetut.luku(i, QStringLiteral("Toimitettu kpl")));
    QVector<bool> jaa(lepo.size());
    for (int i = 0; i < lepo.size(); ++i)
        jaa[i] = jaaJalkitoimitukseen(toimitetut.luku(i, QStringLiteral("Määrä")), lepo[i]);
    // Everything delivered: no back order, and the step that follows rewrites the working
    // rows, so the rests are neither written there nor computed.
    if (!jaa.contains(true)) return numero;
    // The back order's identifier, drawn only when there is a back order: the draw reads
    // the largest identifier of every stored document.
    const QString tunniste = p.osto ? LsTiedosto::VarmastiVapaaOstotilausTunniste()
                                    : LsTiedosto::VarmastiVapaaMyyntitilausTunniste();
    if (tunniste.isEmpty()) korvio::raise(korvio::err::InvalidUseOfNull);
    // The rests as rows, with their amounts recomputed by the row arithmetic: computed
    // through the working rows' table but not stored there, since the step that follows
    // writes the working rows.
    const int cMaara = toimitetut.sarake(QStringLiteral("Määrä")),
              cToimitettu = toimitetut.sarake(QStringLiteral("Toimitettu kpl")),
              cTila = toimitetut.sarake(QStringLiteral("Tila"));
    const Rivit jaljella =
        kirjoitaJaLaskeTyorivit(p, toimitetut, nullptr, false, [&](int i, std::vector<QVariant>& rivi) {
            rivi[size_t(cMaara)] = lepo[i];
            rivi[size_t(cToimitettu)] = QVariant();
            rivi[size_t(cTila)] = p.avoinTila;
        });

    db::Recordset kohde = kanta.OpenRecordset(p.rivitaulu, db::dbOpenDynaset, db::dbAppendOnly);
    const QVariant alku[5] = {Myyntitilaus::gIstunto, tunniste, numero, paivays, p.puolue};
    int jarjestys = 0;
    double brutto = 0, bruttojenKoko = 0;
    for (int i = 0; i < jaljella.rivit.size(); ++i) {
        if (!jaa[i]) continue;
        lisaaTallennettuRivi(kohde, alku, jaljella, i);
        kohde[QStringLiteral("Järjestys")] = QString::number(++jarjestys);
        kohde.Update();
        const double riviBrutto = jaljella.luku(i, p.bruttoSarake);
        brutto += riviBrutto;
        bruttojenKoko += std::abs(riviBrutto);
    }
    kohde.Close();
    if (jarjestys == 0) return numero;

    // The back order's header carries the totals of its own rows: its share of the
    // document's discount and costs and the rounding applied to them.
    const Tilausikkunat::Otsikkotaulu ots0 = ots, summat0 = *p.summat, rahti0 = Tilausikkunat::gRahti;
    const Syotto::Syottotila syotto0 = Syotto::syottotila();
    const double alennus0 = gAlennusPros;
    try {
        ots(0, 1) = numero;
        Tilausikkunat::Otsikkotaulu& summat = *p.summat;
        const Syotto::Loppusummat l = alennus.jalkitoimitukselle(
            brutto, bruttojenKoko, LsPerustiedot::Perustieto_ex(QStringLiteral("PENNINPYÖRISTYS")));
        const QString raha = QStringLiteral("###########0.00");
        gAlennusPros = l.prosentti;
        summat(0, 1) = rt::Format(l.summa, raha);
        summat(2, 1) = rt::Format(l.alennus, raha);
        summat(3, 1) = rt::Format(l.alennettu, raha);
        summat(4, 1) = rt::Format(l.pyoristys, raha);
        summat(5, 1) = rt::Format(l.loppusumma, raha);
        if (p.osto) {
            auto* w = Tilausikkunat::ostotilaus();
            const double kurssi =
                w && w->txtValuuttakurssi ? EuroBasYht2::fe_yleisval(w->txtValuuttakurssi->Text()) : 0;
            Syotto::laskeRahtitaulu(Tilausikkunat::gRahti, l.loppusumma, kurssi);
            alennus.jalkitoimituksenKulut(Tilausikkunat::gRahti);
        }
        otsikko(tunniste);
    } catch (...) {
        ots = ots0;
        *p.summat = summat0;
        Tilausikkunat::gRahti = rahti0;
        Syotto::palautaSyottotila(syotto0);
        gAlennusPros = alennus0;
        throw;
    }
    ots = ots0;
    *p.summat = summat0;
    Tilausikkunat::gRahti = rahti0;
    Syotto::palautaSyottotila(syotto0);
    gAlennusPros = alennus0;
    return numero;
}

} // namespace sisainen

using namespace sisainen;

namespace {

const QString kMy = QStringLiteral("frmMyyntitilaus");

Puoli myyntipuoli(frmMyyntitilaus& w) {
    return {false,
            QStringLiteral("Myyntitilausrivit"),
            QStringLiteral("Myyntitilausotsikot"),
            QStringLiteral("myyntitilaus"),
            kMy,
            QStringLiteral("brutto e"),
            &Tilausikkunat::gMyOts1,
            &Tilausikkunat::gMySummat,
            &w.datTuoterivit,
            rt::RTrim(w.txtAsno.Text())};
}

// The stored average price of a product, 0 when the register lacks it; `tuotteet` is the
// average price of Tuotteet by product number (keskihinnat).
double keskihinta(db::KeyedFields& tuotteet, const QString& tuote) {
    if (tuote.trimmed().isEmpty() || !tuotteet.find(tuote)) return 0;
    return EuroBasYhteinen::fe_yleisvalNull(tuotteet.value(0));
}

// Found through the product number's key index with one prepared statement for every row.
db::KeyedFields keskihinnat(db::Database& kanta) {
    return kanta.keyedFields(QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"),
                             {QStringLiteral("Keskihinta varastossa")});
}

// The order rewritten as dispatched (or sold for cash), inside the run's transaction:
// the stored copy replaced by the delivered rows, each with its average and real net unit
// price, and, unless it is a cash sale, the delivery note written with the same rows. The
// working rows then hold the note's rows. Returns the note's number ("" for cash); `merkki`
// gets the change mark of the header the window then holds (the note, or the receipt).
QString muutaLahetetyksi(frmMyyntitilaus& w, const Puoli& p, db::Database& kanta, const Rivit& toimitetut,
                         const QString& alkuperainen, bool kateinen, const Alennusjako& alennus,
                         QString& merkki) {
    QString tilauspaiva = poistaTallennettu(p, kanta);
    if (kateinen) tilauspaiva = rt::RTrim(Tallennusapu::teksti((*p.ots)(1, 1)));

    // The delivered rows: ordered, delivered and undelivered quantities settled.
    const bool nollat = Tilausoptiot::lahetteenNollarivitMukaan();
    // The rows that go on the note, unchanged here: each is changed as it is written.
    Rivit lahete;
    lahete.kentat = toimitetut.kentat;
    for (int i = 0; i < toimitetut.rivit.size(); ++i)
        if (toimitetut.luku(i, QStringLiteral("Toimitettu kpl")) != 0 || nollat) lahete.rivit << toimitetut.rivit[i];
    const int cTila = lahete.sarake(QStringLiteral("Tila")), cTilattu = lahete.sarake(QStringLiteral("Tilattu kpl")),
              cToimittamatta = lahete.sarake(QStringLiteral("Toimittamatta kpl")),
              cMaara = lahete.sarake(QStringLiteral("Määrä")),
              cToimitettu = lahete.sarake(QStringLiteral("Toimitettu kpl"));
    const Rivimuunnos lahetetyksi = [&](int, std::vector<QVariant>& rivi) {
        const double maara = EuroBasYhteinen::fe_yleisvalNull(rivi[size_t(cMaara)]);
        const double toimitettu = EuroBasYhteinen::fe_yleisvalNull(rivi[size_t(cToimitettu)]);
        rivi[size_t(cTila)] = QStringLiteral("lähetetty myyntitilaus");
        rivi[size_t(cTilattu)] = maara;
        rivi[size_t(cToimittamatta)] = EuroBasYhteinen::fe_LiukulukuYhteenlasku(maara, -toimitettu);
        rivi[size_t(cMaara)] = toimitettu;
    };
    // A text row naming the order goes before every other row, written as it is; its
    // quantity 0 keeps it out of the sales rows and its zeros out of the sums.
    std::optional<QVector<QVariant>> tekstirivi;
    if (Tilausoptiot::lahetteeseenTilausnumero()) {
        const QVector<Syotto::Rivisarake> sarakkeet = Syotto::tyoriviSarakkeet(false);
        QVector<QVariant> rivi(lahete.kentat.size());
        for (int i = 0; i < rivi.size() && i < sarakkeet.size(); ++i)
            if (sarakkeet[i].tyyppi == db::dbDouble) rivi[i] = 0.0;
        rivi[lahete.sarake(QStringLiteral("Nimike"))] = QStringLiteral("Tilausnumero ") + alkuperainen;
        tekstirivi = std::move(rivi);
    }
    lahete = kirjoitaJaLaskeTyorivit(p, lahete, tekstirivi ? &*tekstirivi : nullptr, true, lahetetyksi);
    alennus.loppuosalle();
    Syotto::LaskeSummat();

    QString laheteNumero;
    if (!kateinen) laheteNumero = Tilausnumerot::vapaaLaskuntunniste(kanta);
    // The discount and rounding reach each row's real net unit price by its share.
    const Rivienkoko koko = rivienKoko(lahete, p.bruttoSarake);
    const Syotto::Rivijako jako = Syotto::rivijako(false, 1, koko.koko, koko.sekaTaiNolla);

    const QDateTime nyt(QDate::currentDate(), QTime(0, 0));
    // Rows are only added to both: neither reads the tables' row ids.
    db::Recordset myynti =
        kanta.OpenRecordset(QStringLiteral("Myyntitilausrivit"), db::dbOpenDynaset, db::dbAppendOnly);
    db::Recordset noot =
        kanta.OpenRecordset(QStringLiteral("Läheterivit"), db::dbOpenDynaset, db::dbAppendOnly);
    const QVariant tilausAlku[5] = {Myyntitilaus::gIstunto, gAvattuTunniste, alkuperainen, tilauspaiva,
                                    p.puolue};
    const QVariant noottiAlku[5] = {Myyntitilaus::gIstunto, laheteNumero, alkuperainen, tanaan(), p.puolue};
    db::KeyedFields tuotteet = keskihinnat(kanta);
    int laskuri = 0;
    for (int i = 0; i < lahete.rivit.size(); ++i) {
        const QString tuote = Tallennusapu::teksti(lahete.arvo(i, QStringLiteral("Tuotenumero")));
        const double keski = keskihinta(tuotteet, tuote);
        const double maara = lahete.luku(i, QStringLiteral("Määrä"));
        const double todellinen = maara == 0
                                      ? lahete.luku(i, QStringLiteral("a-hinta"))
                                      : Syotto::NeljaDes(jako.riville(lahete.luku(i, p.bruttoSarake)) *
                                                         lahete.luku(i, QStringLiteral("netto e")) / maara);
        auto jalki = [&](db::Recordset& rs) {
            rs[QStringLiteral("Keskihinta varastosta otettaessa")] = keski;
            rs[QStringLiteral("Toimitettu pvm")] = nyt;
            rs[QStringLiteral("todellinen netto-a-hinta")] = todellinen;
        };
        if (maara != 0) {
            lisaaTallennettuRivi(myynti, tilausAlku, lahete, i);
            jalki(myynti);
            myynti[QStringLiteral("Järjestys")] = QString::number(++laskuri);
            if (kateinen) myynti[QStringLiteral("Käteismyynti")] = QStringLiteral("käteismyynti");
            myynti.Update();
        }
        if (!kateinen) {
            lisaaTallennettuRivi(noot, noottiAlku, lahete, i);
            jalki(noot);
            // A row of quantity 0 shares the number of the sales row before it.
            noot[QStringLiteral("Järjestys")] = QString::number(laskuri);
            noot.Update();
        }
    }
    myynti.Close();
    noot.Close();

    (*p.ots)(0, 1) = alkuperainen;
    merkki = Tallennus::sisainen::myyntiotsikko(w, gAvattuTunniste, QStringLiteral("lähetetty myyntitilaus"),
                                                kateinen, false);
    if (!kateinen) {
        (*p.ots)(1, 1) = tanaan();
        merkki = Tallennus::sisainen::laheteotsikko(w, laheteNumero, false);
    }
    return laheteNumero;
}

// One run of the dispatch or the cash sale after its question: stock, back order and the
// rewrite as one transaction; on success the window shows the result, on failure the
// document as it was (`alku`: the working rows as they were read). True when it went
// through.
bool aja(frmMyyntitilaus& w, Rivit toimitetut, bool kateinen, Rivit alku) {
    const Puoli p = myyntipuoli(w);
    // The dispatch keeps a timing trace of its steps; the cash sale does not.
    auto jalki = [kateinen](const QString& paikka) {
        if (!kateinen) EuroBasYht2::fe_DebugAjastin(1, paikka);
    };
    Ikkunatila tila(
        p, {&w.pnlMaaraYht, &w.pnlYhtMkYht, &w.pnlAleMkYht, &w.pnlNtoMkYht, &w.pnlAlvMkYht, &w.pnlLoppusumma},
        std::move(alku));
    QString laheteNumero;
    QString merkki;
    Alennusjako alennus(p, toimitetut);
    // The stock posting takes the delivered quantities from the rows held here; the working
    // rows are written only with the back order's rests and the delivered rows.
    const bool ok = ajaKokonaan(
        p, tila, {7303, QStringLiteral("PienennaTuotetilastoaLahetetyilla")},
        {7350, QStringLiteral("KirjaaTavaraLahetetyksiVarastosta")}, [&](db::Database& kanta) {
            if (kateinen) {
                vaihe(7305, kMy, QStringLiteral("KirjaaKateismyyntiLahetetyksiVarastosta"), [&] {
                    gAvattuTunniste = LsTiedosto::VarmastiVapaaMyyntitilausTunniste();
                    if (gAvattuTunniste.isEmpty()) korvio::raise(korvio::err::InvalidUseOfNull);
                    LsTiedosto::AsetaKateiskuitinnumero();
                });
            }
            jalki(QStringLiteral("PienennaTuotetilastoaLahetetyilla alkaa"));
            vaihe(7303, kMy, QStringLiteral("PienennaTuotetilastoaLahetetyilla"), [&] {
                Myyntitilaus::PienennaTuotetilastoaLahetetyilla(
                    int(toimitetut.rivit.size()),
                    [&](int i, const QString& nimi) -> QVariant { return std::as_const(toimitetut).arvo(i, nimi); });
            });
            QString alkuperainen;
            jalki(QStringLiteral("TallennaJalkitoimitusMyTi alkaa"));
            vaihe(7352, kMy, QStringLiteral("TallennaJalkitoimitusMyTi"), [&] {
                tallennaJalkitoimitus(p, kanta, toimitetut, alkuperainen, alennus,
                                      [&w](const QString& tunniste) {
                                          Tallennus::sisainen::myyntiotsikko(
                                              w, tunniste, QStringLiteral("myyntitilaus"), false, false);
                                      });
            });
            jalki(QStringLiteral("MuutaMyyntitilausLahetetyksi alkaa"));
            vaihe(7351, kMy, QStringLiteral("MuutaMyyntitilausLahetetyksi"), [&] {
                laheteNumero =
                    muutaLahetetyksi(w, p, kanta, toimitetut, alkuperainen, kateinen, alennus, merkki);
            });
        });
    w.grdMyOts1.Refresh();
    w.grdSummat.Refresh();
    if (!ok) return false;
    gTallennettuAuki = true;
    gMuutoksiaTallentamatta = false;
    // The window holds the note, or the receipt among the orders.
    if (!kateinen) gAvattuTunniste = laheteNumero;
    gAvattuLahete = !kateinen;
    if (kateinen)
        Muutosvahti::muista(QStringLiteral("Myyntitilausotsikot"), gAvattuTunniste,
                            QStringLiteral("lähetetty myyntitilaus"), merkki);
    else
        Muutosvahti::muista(QStringLiteral("Läheteotsikot"), laheteNumero, QString(), merkki);
    if (kateinen) {
        Tilausikkunat::gAsetetaanLahetetty = true;
        w.optLahetettyMyyntitilaus.setValue(true);
        Tilausikkunat::gAsetetaanLahetetty = false;
    } else {
        Tilausikkunat::gAsetetaanLahete = true;
        w.optLahete.setValue(true);
        Tilausikkunat::gAsetetaanLahete = false;
    }
    w.cmdKirjaaLahetetyksi.setVisible(false);
    return true;
}

// While a dispatch or cash sale runs, the window's other action buttons return at once.
struct Kirjataan {
    Kirjataan() { Tilausikkunat::gKirjataanLahetetyksi = true; }
    ~Kirjataan() { Tilausikkunat::gKirjataanLahetetyksi = false; }
};

// The receipt, through the print routine that printing installs.
void tulostaKuitti(frmMyyntitilaus& w) {
    const auto& tulosta = Tilausikkunayhteiset::tulostusasetukset().kateiskuitti;
    if (tulosta) tulosta(w);
}

} // namespace

bool OnkoMerkittyLahetetytMaarat(frmMyyntitilaus& w) {
    (void)w;
    return EuroBasYht2::suojattu(7304, kMy, QStringLiteral("OnkoMerkittyLahetetytMaarat"),
                                 [] { return !tyhjiaMaaria(lueTyorivit(false)); });
}

void KirjaaTavaraLahetetyksiVarastosta(frmMyyntitilaus& w) {
    // A second click on the same order does nothing until it is opened again.
    if (gLahetetyksiPainettu++ != 0) return;
    Kirjataan kirjataan;
    try {
        if (Tilausikkunat::myyntitilaus() && Tallennus::koukut().varmistaGriditiedotMyTi)
            Tallennus::koukut().varmistaGriditiedotMyTi(w);
        EuroBasYht2::fe_DebugAjastin(3, QString());
        EuroBasYht2::fe_DebugAjastin(1, QStringLiteral("KirjaaTavaraLahetetyksiVarastosta alkaa"));
        EuroBasYht2::fe_DebugAjastin(1, QStringLiteral("OnkoMerkittyLahetetytMaarat alkaa"));
        Rivit rivit = lueTyorivit(false);
        const Rivit alku = rivit;
        EuroBasYht2::fe_DebugAjastin(1, QStringLiteral("OnkoMerkittyLahetetytMaarat päättyi"));
        if (!maaratKunnossa(false, rivit, gLahetetyksiPainettu)) return;
        forms::setMousePointer(forms::vbHourglass);
        // A failed run puts the document back and lets the user try again.
        if (!aja(w, rivit, false, alku))
            gLahetetyksiPainettu = 0;
        else
            rivitKayttoon(w, w.grdTuoterivit);
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::fe_DebugAjastin(4, QStringLiteral("KirjaaTavaraLahetetyksiVarastosta päättyi"));
    } catch (...) {
        gLahetetyksiPainettu = 0;
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7350, kMy, QStringLiteral("KirjaaTavaraLahetetyksiVarastosta"));
    }
}

void KirjaaKateismyyntiLahetetyksiVarastosta(frmMyyntitilaus& w) {
    static bool kaynnissa = false;
    if (Tilausikkunat::gKirjataanLahetetyksi || kaynnissa) return;
    kaynnissa = true;
    struct Pois {
        bool& b;
        ~Pois() { b = false; }
    } pois{kaynnissa};
    try {
        if (Tallennus::koukut().varmistaGriditiedotMyTi) Tallennus::koukut().varmistaGriditiedotMyTi(w);
        if (w.optMyyntitilaus.Value()) {
            Kirjataan kirjataan;
            Rivit rivit = lueTyorivit(false);
            const Rivit alku = rivit;
            for (int i = 0; i < rivit.rivit.size(); ++i)
                rivit.arvo(i, QStringLiteral("Toimitettu kpl")) = rivit.arvo(i, QStringLiteral("Määrä"));
            if (!jotainToimitettu(rivit)) {
                forms::MsgBox(
                    QStringLiteral("Kuitilla ei ole yhtään myytyä määrää. Käteismyyntiä ei kirjattu."),
                    forms::vbOKOnly + forms::vbExclamation);
                return;
            }
            forms::setMousePointer(forms::vbHourglass);
            if (!aja(w, rivit, true, alku)) {
                forms::setMousePointer(forms::vbDefault);
                return;
            }
            forms::setMousePointer(forms::vbDefault);
            tulostaKuitti(w);
            if (forms::MsgBox(QStringLiteral("Tyhjennetäänkö syöttöikkuna?"),
                              forms::vbYesNo + forms::vbExclamation) == forms::vbYes) {
                forms::setMousePointer(forms::vbHourglass);
                w.UusiMyyntitilaus();
            }
        } else if (w.optLahetettyMyyntitilaus.Value()) {
            if (Tallennus::TallennaMyyntitilaus(w, false, true)) tulostaKuitti(w);
        }
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7305, kMy, QStringLiteral("KirjaaKateismyyntiLahetetyksiVarastosta"));
    }
}

void kytke(frmMyyntitilaus& w) {
    w.cmdKirjaaLahetetyksi.Click = [&w] { KirjaaTavaraLahetetyksiVarastosta(w); };
    w.cmdKateiskuitti.Click = [&w] { KirjaaKateismyyntiLahetetyksiVarastosta(w); };
}

} // namespace Toimitus
