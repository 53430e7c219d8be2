#include "orders/calc/SyottoSummat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Pyoristys.h"
#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "registers/Tilausikkunat.h"
#include "shell/Kaynnistys.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Syotto {
namespace {

const QString kRahaMuoto = QStringLiteral("###########0.00");

bool ostovaihe() {
    return gTyovaihe == QLatin1String("os");
}

Tilausikkunat::Tilausikkuna& ikkuna(bool osto) {
    Tilausikkunat::Tilausikkuna* w =
        osto ? static_cast<Tilausikkunat::Tilausikkuna*>(Tilausikkunat::ostotilaus())
             : static_cast<Tilausikkunat::Tilausikkuna*>(Tilausikkunat::myyntitilaus());
    if (!w) korvio::raise(korvio::err::ObjectVariableNotSet);
    return *w;
}

template <typename T> T& vaadi(T* p) {
    if (!p) korvio::raise(korvio::err::ObjectVariableNotSet);
    return *p;
}

QString teksti(const QVariant& v) {
    return v.isValid() && !v.isNull() ? rt::CStr(v) : QString();
}

double luku(const QVariant& v) {
    return LsGlobaalit::yleisVal(teksti(v));
}

struct Sarakkeet {
    QString tiedosto;
    QString taulu;
    std::array<QString, 6> summattavat; // quantity, total, discount, net, VAT, gross
};

Sarakkeet sarakkeet(bool osto) {
    if (osto)
        return {QStringLiteral("osrividb.tmp"),
                QStringLiteral("Ostotilausrivit"),
                {QStringLiteral("Määrä"), QStringLiteral("Yhteensä valuutassa"),
                 QStringLiteral("ale valuutassa"), QStringLiteral("netto valuutassa"),
                 QStringLiteral("alv valuutassa"), QStringLiteral("brutto valuutassa")}};
    return {QStringLiteral("myrividb.tmp"),
            QStringLiteral("Myyntitilausrivit"),
            {QStringLiteral("Määrä"), QStringLiteral("Yhteensä e"), QStringLiteral("ale e"),
             QStringLiteral("netto e"), QStringLiteral("alv e"), QStringLiteral("brutto e")}};
}

void summat(bool osto) {
    Tilausikkunat::Tilausikkuna& w = ikkuna(osto);
    const Sarakkeet s = sarakkeet(osto);
    std::array<double, 6> summa{};
    if (Aloitus::gSilmukassa) {
        // A batch run walks the rows it already holds instead of querying the file.
        forms::DataRecordset rivit = vaadi(w.datTuoterivit).Recordset();
        if (!(rivit.Bof() && rivit.Eof())) {
            rivit.MoveFirst();
            while (!rivit.Eof()) {
                for (int i = 0; i < 6; ++i)
                    summa[i] += EuroBasYhteinen::fe_yleisvalNull(rivit[s.summattavat[i]].Value());
                rivit.MoveNext();
            }
        }
    } else {
        forms::DataControl& laskenta = vaadi(w.datLaskenta);
        for (int i = 0; i < 6; ++i) {
            laskenta.setDatabaseName(gTempKansio + s.tiedosto);
            laskenta.setRecordSource(QStringLiteral("SELECT Sum([") + s.summattavat[i] +
                                     QStringLiteral("]) FROM [") + s.taulu + QLatin1Char(']'));
            laskenta.Refresh();
            forms::DataRecordset rs = laskenta.Recordset();
            rs.MoveFirst();
            summa[i] = EuroBasYhteinen::fe_yleisvalNull(rs.Fields(0).Value());
        }
    }
    vaadi(w.pnlMaaraYht).setCaption(rt::CStr(summa[0]));
    vaadi(w.pnlYhtMkYht).setCaption(rt::Format(summa[1], kRahaMuoto));
    vaadi(w.pnlAleMkYht).setCaption(rt::Format(summa[2], kRahaMuoto));
    vaadi(w.pnlNtoMkYht).setCaption(rt::Format(summa[3], kRahaMuoto));
    vaadi(w.pnlAlvMkYht).setCaption(rt::Format(summa[4], kRahaMuoto));
    vaadi(w.pnlLoppusumma).setCaption(rt::Format(summa[5], kRahaMuoto));
}

// How the discount of a run is taken: the percent or the amount just given in the totals
// block, or the discount as it was given before (a recalculation after a row change).
enum class Alennus { Prosentti, Summa, Pidetty };

// The percent text each side's last run wrote into its totals block. A block that holds
// anything else there had its percent given since: by a stored document being opened, a
// party's discount or a new document's empty block.
QString s_kirjoitettuProsentti[2];

// How each side's discount was given.
Syottotapa s_alennustapa[2];

const bool kAlennuksenNollaus = [] {
    Globaalit::addSharedStateReset([] {
        for (int i = 0; i < 2; ++i) {
            s_kirjoitettuProsentti[i].clear();
            s_alennustapa[i] = {};
        }
    });
    return true;
}();

// A value not yet known, asked once and only when needed.
class Kerran {
  public:
    explicit Kerran(std::function<bool()> kysy) : m_kysy(std::move(kysy)) {}
    bool operator()() {
        if (!m_arvo) m_arvo = m_kysy ? m_kysy() : false;
        return *m_arvo;
    }

  private:
    std::function<bool()> m_kysy;
    std::optional<bool> m_arvo;
};

// True when the side's working rows mix signs: some gross amount above 0 and some below.
bool rivitSekaisin(bool osto) {
    Tilausikkunat::Tilausikkuna& w = ikkuna(osto);
    const QString brutto = osto ? QStringLiteral("brutto valuutassa") : QStringLiteral("brutto e");
    if (Aloitus::gSilmukassa) {
        // A batch run walks the rows it holds, as its sums do.
        forms::DataRecordset rivit = vaadi(w.datTuoterivit).Recordset();
        bool myyty = false, palautettu = false;
        if (!(rivit.Bof() && rivit.Eof())) {
            for (rivit.MoveFirst(); !rivit.Eof() && !(myyty && palautettu); rivit.MoveNext()) {
                const double b = EuroBasYhteinen::fe_yleisvalNull(rivit[brutto].Value());
                myyty = myyty || b > 0;
                palautettu = palautettu || b < 0;
            }
        }
        return myyty && palautettu;
    }
    const Sarakkeet s = sarakkeet(osto);
    forms::DataControl& laskenta = vaadi(w.datLaskenta);
    laskenta.setDatabaseName(gTempKansio + s.tiedosto);
    laskenta.setRecordSource(QStringLiteral("SELECT Min([") + brutto + QStringLiteral("]), Max([") + brutto +
                             QStringLiteral("]) FROM [") + s.taulu + QLatin1Char(']'));
    laskenta.Refresh();
    forms::DataRecordset rs = laskenta.Recordset();
    rs.MoveFirst();
    return EuroBasYhteinen::fe_yleisvalNull(rs.Fields(0).Value()) < 0 &&
           EuroBasYhteinen::fe_yleisvalNull(rs.Fields(1).Value()) > 0;
}

void loppusummat(bool osto, Alennus tapa) {
    Tilausikkunat::Tilausikkuna& w = ikkuna(osto);
    Tilausikkunat::Otsikkotaulu& taulu = osto ? gOsSummat : gMySummat;
    const double summa = KaksDes(LsGlobaalit::yleisVal(vaadi(w.pnlLoppusumma).Caption()));
    const QString pyoristys = LsPerustiedot::Perustieto_ex(QStringLiteral("PENNINPYÖRISTYS"));
    const QVariant prosenttisolu = taulu(1, 1);
    Syottotapa& annettu = s_alennustapa[osto];
    if (tapa == Alennus::Prosentti) {
        annettu = {Annettu::Prosenttina, std::nullopt};
    } else if (tapa == Alennus::Summa) {
        annettu = {Annettu::Summana, luku(taulu(2, 1))};
    } else if (!(prosenttisolu.typeId() == QMetaType::QString &&
                 prosenttisolu.toString() == s_kirjoitettuProsentti[osto])) {
        tapa = Alennus::Prosentti;
        // A new document's empty block: nothing given. A stored document being opened has
        // told how its discount was given.
        if (!prosenttisolu.isValid() || prosenttisolu.isNull()) annettu = {};
    }
    // An amount given on rows that mix signs or sum to 0 stays that amount: a percent of
    // such rows' sum would turn it into any amount at the next row change.
    if (tapa != Alennus::Summa && !(tapa == Alennus::Pidetty && gAlennusSummana) &&
        annettu.annettu == Annettu::Summana && annettu.summa && (summa == 0 || rivitSekaisin(osto))) {
        tapa = Alennus::Pidetty;
        gAlennusSummana = true;
        gAlennusSumma = *annettu.summa;
    }
    // The discount is kept as it was given, at full precision; the one-decimal percent
    // shown is never read back, so that a recalculation does not change it by cents.
    Loppusummat l;
    switch (tapa) {
    case Alennus::Prosentti:
        gAlennusSummana = false;
        l = laskeLoppusummat(summa, true, luku(prosenttisolu), 0, pyoristys);
        break;
    case Alennus::Summa:
        gAlennusSummana = true;
        gAlennusSumma = luku(taulu(2, 1));
        l = laskeLoppusummat(summa, false, 0, gAlennusSumma, pyoristys);
        break;
    case Alennus::Pidetty:
        l = gAlennusSummana ? laskeLoppusummat(summa, false, 0, gAlennusSumma, pyoristys)
                            : laskeLoppusummat(summa, true, gAlennusPros, 0, pyoristys);
        break;
    }
    gAlennusPros = l.prosentti;
    taulu(0, 1) = rt::Format(l.summa, kRahaMuoto);
    s_kirjoitettuProsentti[osto] = rt::Format(l.prosentti, QStringLiteral("###########0.0"));
    taulu(1, 1) = s_kirjoitettuProsentti[osto];
    taulu(2, 1) = rt::Format(l.alennus, kRahaMuoto);
    taulu(3, 1) = rt::Format(l.alennettu, kRahaMuoto);
    taulu(4, 1) = rt::Format(l.pyoristys, kRahaMuoto);
    taulu(5, 1) = rt::Format(l.loppusumma, kRahaMuoto);
    if (w.grdSummat) w.grdSummat->Refresh();
}

} // namespace

Loppusummat laskeLoppusummat(double summa, bool prosentein, double prosentti, double alennus,
                             const QString& penninpyoristys) {
    Loppusummat l;
    l.summa = KaksDes(summa);
    if (prosentein) {
        l.prosentti = prosentti;
        l.alennus = KaksDes(l.summa * prosentti / 100);
    } else {
        l.alennus = alennus;
        l.prosentti = l.summa != 0 ? 100 * alennus / l.summa : 0;
    }
    l.alennettu = KaksDes(l.summa - l.alennus);
    if (penninpyoristys.startsWith(QLatin1Char('e'))) {
        l.loppusumma = l.alennettu;
    } else if (penninpyoristys == QLatin1String("5")) {
        l.loppusumma = ViisiSenttia(l.alennettu);
    } else {
        l.loppusumma = YksDes(l.alennettu);
    }
    l.pyoristys = KaksDes(l.loppusumma - l.alennettu);
    return l;
}

void LaskeSummat() {
    if (ostovaihe()) {
        LaskeSummatOsTi();
        return;
    }
    EuroBasYht2::suojattu(5015, QStringLiteral("syotto"), QStringLiteral("LaskeSummat"), [] {
        summat(false);
        EuroBasYht2::suojattu(5014, QStringLiteral("syotto"), QStringLiteral("LaskeLoppusummat"),
                              [] { loppusummat(false, Alennus::Pidetty); });
    });
}

void LaskeSummatOsTi() {
    EuroBasYht2::suojattu(5015, QStringLiteral("syotto"), QStringLiteral("LaskeSummatOsTi"), [] {
        summat(true);
        EuroBasYht2::suojattu(5014, QStringLiteral("syotto"), QStringLiteral("LaskeLoppusummatOsTi"), [] {
            loppusummat(true, Alennus::Pidetty);
            LaskeRahtiProsenttienPerusteella();
        });
    });
}

void LaskeLoppusummat(bool prosentein) {
    if (ostovaihe()) {
        LaskeLoppusummatOsTi(prosentein);
        return;
    }
    EuroBasYht2::suojattu(5014, QStringLiteral("syotto"), QStringLiteral("LaskeLoppusummat"),
                          [&] { loppusummat(false, prosentein ? Alennus::Prosentti : Alennus::Summa); });
}

void LaskeLoppusummatOsTi(bool prosentein) {
    EuroBasYht2::suojattu(5014, QStringLiteral("syotto"), QStringLiteral("LaskeLoppusummatOsTi"), [&] {
        loppusummat(true, prosentein ? Alennus::Prosentti : Alennus::Summa);
        LaskeRahtiProsenttienPerusteella();
    });
}

namespace {

// The freight, customs and other costs of the freight block as the user gave them: a
// percent of the final sum, or an amount in the currency that stays while the final sum
// changes; each at full precision, the other derived from it. The percent cell shows two
// decimals, which are never read back: a cell holding anything else than the text last
// written there was given since (typed, or put there by a stored document being opened).
Kulutila s_kulut[3];

const bool kKulujenNollaus = [] {
    Globaalit::addSharedStateReset([] {
        for (Kulutila& k : s_kulut)
            k = Kulutila();
    });
    return true;
}();

// A percent as the cell shows it: two decimals in the number format, none for 0.
QString prosenttiteksti(double p) {
    return p == 0 ? QString() : rt::Format(p, QStringLiteral("0.00"));
}

double solunLuku(const QVariant& v) {
    // A number put in by opening a stored document is taken as it is, at full precision.
    if (v.typeId() == QMetaType::Double) return std::isfinite(v.toDouble()) ? v.toDouble() : 0;
    return luku(v);
}

bool omaTeksti(const QVariant& solu, const Kulutila& kulu) {
    return solu.typeId() == QMetaType::QString && solu.toString() == kulu.kirjoitettu;
}

// The characters of the header record.
QChar merkki(const Syottotapa& t) {
    switch (t.annettu) {
    case Annettu::Summana:
        return QLatin1Char('S');
    case Annettu::Prosenttina:
        return QLatin1Char('%');
    default:
        return QLatin1Char('-');
    }
}

Syottotapa tapa(const QString& teksti, int i, double summa) {
    const QChar c = i < teksti.size() ? teksti.at(i) : QChar();
    if (c == QLatin1Char('S'))
        return {Annettu::Summana, std::isfinite(summa) ? std::optional(summa) : std::nullopt};
    if (c == QLatin1Char('%')) return {Annettu::Prosenttina, std::nullopt};
    return {};
}

} // namespace

void AlennusProsentteina() {
    // The run gives each part its share; until then nothing stays as an amount.
    gAlennusSummana = false;
    for (Syottotapa& t : s_alennustapa)
        t.summa.reset();
    for (Kulutila& k : s_kulut) {
        k.summana = false;
        k.tapa.summa.reset();
        k.euroina.reset();
    }
}

void AlennusSummana(bool osto, double summa) {
    gAlennusSummana = true;
    gAlennusSumma = summa;
    if (s_alennustapa[osto].annettu == Annettu::Summana) s_alennustapa[osto].summa = summa;
}

void KulunOsuus(int rivi, double summa, double kurssi, double euroina) {
    if (rivi < 0 || rivi > 2) return;
    Kulutila& k = s_kulut[rivi];
    k.summana = true;
    k.summa = summa;
    k.euroina = Kulutila::Euroina{summa, kurssi == 0 ? 1 : kurssi, euroina};
    if (k.tapa.annettu == Annettu::Summana) k.tapa.summa = summa;
}

void KulunEurot(int rivi, double summa, double kurssi, double euroina) {
    if (rivi < 0 || rivi > 2) return;
    s_kulut[rivi].euroina = Kulutila::Euroina{summa, kurssi == 0 ? 1 : kurssi, euroina};
}

double ostokurssi() {
    const Tilausikkunat::Ostotilausikkuna* w = Tilausikkunat::ostotilaus();
    const double k = w && w->txtValuuttakurssi ? EuroBasYht2::fe_yleisval(w->txtValuuttakurssi->Text()) : 0;
    return k == 0 ? 1 : k;
}

bool alennusSummana(bool) {
    return gAlennusSummana;
}

bool kuluSummanaNyt(int rivi) {
    return rivi >= 0 && rivi <= 2 && s_kulut[rivi].summana;
}

QString syottotapaSarake() {
    return QStringLiteral("Syöttötapa");
}

QString syottotapa(bool osto) {
    // A block set up for a new document and not computed since has nothing given yet,
    // whatever the document before had.
    auto tyhja = [](const Tilausikkunat::Otsikkotaulu& t, int r) {
        if (t.riveja() <= r || t.sarakkeita() <= 1) return true;
        const QVariant v = t(r, 1);
        return !v.isValid() || v.isNull();
    };
    QString t(tyhja(osto ? gOsSummat : gMySummat, 1) ? QLatin1Char('-') : merkki(s_alennustapa[osto]));
    if (osto)
        for (int r = 0; r < 3; ++r)
            t += tyhja(gRahti, r) ? QLatin1Char('-') : merkki(s_kulut[r].tapa);
    return t;
}

void tallennettuSyottotapa(bool osto, const QString& teksti, double alennus,
                           const std::array<double, 3>& kulut, const std::array<double, 3>& eurot,
                           double kurssi) {
    s_alennustapa[osto] = tapa(teksti, 0, alennus);
    if (osto)
        for (int r = 0; r < 3; ++r) {
            Kulutila& k = s_kulut[r];
            k.tapa = tapa(teksti, r + 1, kulut[size_t(r)]);
            // A part of a split cost stored its share of the whole's euro figure, whether
            // the cost counts as an amount or as a percent: it shows again while the cost
            // comes to the amount stored at the rate stored.
            k.euroina.reset();
            if (std::isfinite(kulut[size_t(r)]) && std::isfinite(eurot[size_t(r)]))
                k.euroina = Kulutila::Euroina{kulut[size_t(r)], kurssi == 0 ? 1 : kurssi, eurot[size_t(r)]};
        }
}

Syottotila syottotila() {
    Syottotila t;
    for (int i = 0; i < 2; ++i) {
        t.kirjoitettuProsentti[size_t(i)] = s_kirjoitettuProsentti[i];
        t.alennus[size_t(i)] = s_alennustapa[i];
    }
    for (int r = 0; r < 3; ++r)
        t.kulut[size_t(r)] = s_kulut[r];
    return t;
}

void palautaSyottotila(const Syottotila& t) {
    for (int i = 0; i < 2; ++i) {
        s_kirjoitettuProsentti[i] = t.kirjoitettuProsentti[size_t(i)];
        s_alennustapa[i] = t.alennus[size_t(i)];
    }
    for (int r = 0; r < 3; ++r)
        s_kulut[r] = t.kulut[size_t(r)];
}

QString kuluSummana(int rivi, double valuutassa, double loppusumma) {
    if (rivi < 0 || rivi > 2) return QString();
    Kulutila& k = s_kulut[rivi];
    k.summana = true;
    k.summa = valuutassa;
    k.prosentti = loppusumma != 0 ? 100 * valuutassa / loppusumma : 0;
    k.kirjoitettu = loppusumma != 0 ? prosenttiteksti(k.prosentti) : QString();
    k.tapa = {Annettu::Summana, valuutassa};
    k.euroina.reset();
    return k.kirjoitettu;
}

void kuluProsenttina(int rivi, const QString& teksti) {
    if (rivi < 0 || rivi > 2) return;
    Kulutila& k = s_kulut[rivi];
    k.summana = false;
    k.prosentti = luku(teksti);
    k.kirjoitettu = teksti;
    k.tapa = {Annettu::Prosenttina, std::nullopt};
    k.euroina.reset();
}

double kuluProsentti(const Tilausikkunat::Otsikkotaulu& rahti, int rivi) {
    if (rivi < 0 || rivi > 2) return 0;
    const QVariant solu = rahti(rivi, 1);
    return omaTeksti(solu, s_kulut[rivi]) ? s_kulut[rivi].prosentti : solunLuku(solu);
}

void laskeRahtitaulu(Tilausikkunat::Otsikkotaulu& rahti, double loppusumma, double kurssi,
                     const std::function<bool()>& sekaTaiNolla) {
    const double k = kurssi == 0 ? 1 : kurssi;
    const QString muoto = QStringLiteral("0.00");
    Kerran sekaisin([&] { return loppusumma == 0 || (sekaTaiNolla && sekaTaiNolla()); });
    double kulut = 0;
    for (int r = 0; r < 3; ++r) {
        Kulutila& kulu = s_kulut[r];
        const QVariant solu = rahti(r, 1);
        if (!omaTeksti(solu, kulu)) {
            // A percent given since: a typed one stays as typed, one from a stored document
            // shows with two decimals (an empty or zero one empty). A new document's empty
            // block has nothing given.
            kulu.summana = false;
            kulu.prosentti = solunLuku(solu);
            kulu.kirjoitettu =
                solu.typeId() == QMetaType::QString ? solu.toString() : prosenttiteksti(kulu.prosentti);
            rahti(r, 1) = kulu.kirjoitettu;
            if (!solu.isValid() || solu.isNull()) {
                kulu.tapa = {};
                kulu.euroina.reset();
            }
        }
        // An amount given on rows that mix signs or sum to 0 stays that amount, as the
        // discount does.
        if (!kulu.summana && kulu.tapa.annettu == Annettu::Summana && kulu.tapa.summa && sekaTaiNolla &&
            sekaisin()) {
            kulu.summana = true;
            kulu.summa = *kulu.tapa.summa;
        }
        double maara;
        if (kulu.summana) {
            maara = kulu.summa;
            kulu.prosentti = loppusumma != 0 ? 100 * maara / loppusumma : 0;
            kulu.kirjoitettu = loppusumma != 0 ? prosenttiteksti(kulu.prosentti) : QString();
            rahti(r, 1) = kulu.kirjoitettu;
        } else {
            maara = KaksDes(kulu.prosentti * loppusumma / 100);
        }
        // Amounts in cents compared as cents: one read from a stored document and one
        // computed from a percent may differ in their last bits.
        const bool euroina = kulu.euroina &&
                             std::llround(kulu.euroina->summa * 100) == std::llround(maara * 100) &&
                             kulu.euroina->kurssi == k;
        rahti(r, 2) = rt::Format(maara, muoto);
        rahti(r, 3) = rt::Format(euroina ? kulu.euroina->euroina : KaksDes(maara * k), muoto);
        kulut += maara;
    }
    rahti(3, 2) = rt::Format(KaksDes(loppusumma + kulut), muoto);
    rahti(3, 3) = rt::Format(KaksDes(luku(rahti(3, 2)) * k), muoto);
}

double Rivijako::riville(double brutto) const {
    if (!koonMukaan) return kerroin;
    return kurssi * (1 + arvonOsuus + (brutto > 0 ? koonOsuus : brutto < 0 ? -koonOsuus : 0));
}

Rivijako rivijako(double riviSumma, double rivienKoko, double kuluineen, double kurssi, double koolla) {
    Rivijako j;
    j.kurssi = kurssi == 0 ? 1 : kurssi;
    j.kerroin = riviSumma != 0 ? j.kurssi * kuluineen / riviSumma : 1;
    if (koolla == 0 || rivienKoko <= 0) return j;
    j.koonMukaan = true;
    j.arvonOsuus = riviSumma != 0 ? (kuluineen - riviSumma - koolla) / riviSumma : 0;
    j.koonOsuus = koolla / rivienKoko;
    return j;
}

Rivijako rivijako(bool osto, double kurssi, double rivienKoko, bool sekaTaiNolla) {
    const Tilausikkunat::Otsikkotaulu& summat = osto ? gOsSummat : gMySummat;
    auto solu = [](const Tilausikkunat::Otsikkotaulu& t, int r, int c) {
        return t.riveja() > r && t.sarakkeita() > c ? EuroBasYht2::fe_yleisval(teksti(t(r, c))) : 0.0;
    };
    const double S = solu(summat, 0, 1), F = solu(summat, 5, 1);
    const double T = osto ? solu(gRahti, 3, 2) : F;
    double koolla = 0;
    if (sekaTaiNolla) {
        if (gAlennusSummana) koolla += F - S;
        if (osto)
            for (int r = 0; r < 3; ++r)
                if (s_kulut[r].summana) koolla += solu(gRahti, r, 2);
    }
    return rivijako(S, rivienKoko, T, osto ? kurssi : 1, koolla);
}

Rivikulut::Rivikulut(const db::Recordset& rivit, double kurssi) : m_kurssi(kurssi == 0 ? 1 : kurssi) {
    const db::FieldList kentat = rivit.getFields();
    auto paikka = [&](const char* nimi) {
        const int i = kentat.indexOf(QString::fromUtf8(nimi));
        if (i < 0) (void)rivit[nimi].Value();
        return i;
    };
    m_brutto = paikka("brutto valuutassa");
    const char* const pros[3] = {"RahtiPros", "TulliPros", "MuutKulutPros"};
    const char* const val[3] = {"RahtiVal", "TulliVal", "MuutKulutVal"};
    for (int i = 0; i < 3; ++i) {
        m_pros[i] = paikka(pros[i]);
        m_val[i] = paikka(val[i]);
    }
    const char* const kulut[8] = {"RahtiVal", "TulliVal",     "MuutKulutVal", "RahtiEur",
                                  "TulliEur", "MuutKulutEur", "YhteensäVal",  "YhteensäEur"};
    for (int i = 0; i < 8; ++i)
        m_kulut[i] = paikka(kulut[i]);
}

double Rivikulut::arvo(const db::FieldList& rivi, int kentta) {
    // A stored amount is read as the program reads a typed one (its text, decimal comma or
    // point).
    const QVariant v = rivi[kentta].Value();
    if (v.typeId() != QMetaType::Double || !std::isfinite(v.toDouble()))
        return EuroBasYhteinen::fe_yleisvalNull(v);
    const double d = v.toDouble();
    quint64 bitit;
    std::memcpy(&bitit, &d, sizeof bitit);
    const auto luettu = m_luetut.constFind(bitit);
    if (luettu != m_luetut.constEnd()) return *luettu;
    return *m_luetut.insert(bitit, EuroBasYhteinen::fe_yleisvalNull(v));
}

bool Rivikulut::laske(const db::Recordset& rs) {
    const db::FieldList rivi = rs.getFields();
    // A row's costs are percentages of its gross amount: both the currency and the euro
    // amounts follow the row as it now stands, so that a row whose quantity changed (a
    // partial arrival, its back order, an edit) carries the costs of its own quantity. An
    // amount without a percent has nothing to follow and stays.
    const double brutto = arvo(rivi, m_brutto);
    double valuutassa[3], euroina[3];
    for (int i = 0; i < 3; ++i) {
        const double p = arvo(rivi, m_pros[i]);
        valuutassa[i] = p != 0 ? KaksDes(p * brutto / 100) : arvo(rivi, m_val[i]);
        euroina[i] = KaksDes(m_kurssi * p * brutto / 100);
    }
    const double yhteensaVal = brutto + valuutassa[0] + valuutassa[1] + valuutassa[2];
    const double yhteensaEur = KaksDes(yhteensaVal * m_kurssi);
    const double kulut[8] = {valuutassa[0], valuutassa[1], valuutassa[2], euroina[0],
                             euroina[1],    euroina[2],    yhteensaVal,   yhteensaEur};
    bool ennallaan = true;
    for (int i = 0; i < 8; ++i) {
        m_arvot[i] = kulut[i];
        if (ennallaan) {
            const QVariant nyt = rivi[m_kulut[i]].Value();
            ennallaan = nyt.typeId() == QMetaType::Double && nyt.toDouble() == kulut[i];
        }
    }
    return ennallaan;
}

void Rivikulut::aseta(db::Recordset& rs) const {
    const db::FieldList rivi = rs.getFields();
    for (int i = 0; i < 8; ++i)
        rivi[m_kulut[i]].setValue(m_arvot[i]);
}

void laskeRivienKulut(db::Recordset rivit, double kurssi) {
    if (rivit.Bof() && rivit.Eof()) return;
    Rivikulut kulut(rivit, kurssi);
    // Every row's costs written in one transaction of the row database.
    db::Database kanta = db::OpenDatabase(rivit.databasePath());
    kanta.BeginTrans();
    try {
        rivit.MoveFirst();
        while (!rivit.Eof()) {
            // A row that already holds these very amounts (a stored order opened again, the
            // costs computed a second time) is left as it is.
            if (!kulut.laske(rivit)) {
                rivit.Edit();
                kulut.aseta(rivit);
                rivit.Update();
            }
            rivit.MoveNext();
        }
    } catch (...) {
        kanta.Rollback();
        throw;
    }
    kanta.CommitTrans();
}

void LaskeRahtiProsenttienPerusteella() {
    EuroBasYht2::suojattu(8353, QStringLiteral("Syotto"), QStringLiteral("LaskeRahtiProsenttienPerusteella"),
                          [] {
                              Tilausikkunat::Ostotilausikkuna& w = vaadi(Tilausikkunat::ostotilaus());
                              double k = EuroBasYht2::fe_yleisval(vaadi(w.txtValuuttakurssi).Text());
                              if (k == 0) k = 1;
                              // Whether the rows mix signs or sum to 0, asked only when a
                              // cost given as an amount may have to stay that amount.
                              laskeRahtitaulu(gRahti, luku(gOsSummat(5, 1)), k, [] {
                                  return KaksDes(luku(gOsSummat(0, 1))) == 0 || rivitSekaisin(true);
                              });
                              if (w.grdRahti) w.grdRahti->Refresh();
                              const forms::DataRecordset rivit = vaadi(w.datTuoterivit).Recordset();
                              laskeRivienKulut(rivit.Clone(), k);
                              forms::DataControl::recordsetChanged(rivit);
                              if (w.grdTuoterivit) w.grdTuoterivit->Refresh();
                          });
}

} // namespace Syotto
