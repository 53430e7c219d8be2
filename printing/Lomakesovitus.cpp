// The layout-file print engine: lexer, page count, row slots and the line interpreter.
#include "printing/Lomakesovitus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "printing/Rivitulostus.h"
#include "printing/frmPsLomakePiirto.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/Tulostussanasto.h"
#include "registers/Tilausikkunat.h"

#include <QFileInfo>

#include <cmath>

namespace tulostus {

namespace {

Tulostustila* g_nykyinen = nullptr;

db::Recordset avaaTyorivit(Tulostustila& t) {
    // The working rows live where the window keeps them (the program's temporary folder).
    const QString& kansio = Globaalit::gTempKansio;
    // A window that never held a row has no row file yet: the document has no rows.
    if (!EuroBasYht2::fe_OnkoTiedosto(kansio + t.puoli->rivitietokanta)) return db::Recordset();
    t.rivikanta = db::OpenDatabase(kansio + t.puoli->rivitietokanta);
    return t.rivikanta.OpenRecordset(t.puoli->rivitaulu, db::dbOpenSnapshot);
}

TulostusPuoli teePuoli(bool myynti) {
    TulostusPuoli p;
    p.myynti = myynti;
    p.ikkuna = myynti ? QStringLiteral("frmMyyntitilaus") : QStringLiteral("frmOstotilaus");
    p.rivitietokanta = myynti ? QStringLiteral("myrividb.tmp") : QStringLiteral("osrividb.tmp");
    p.rivitaulu = myynti ? QStringLiteral("Myyntitilausrivit") : QStringLiteral("Ostotilausrivit");
    p.kopiomaaraAvain = myynti ? QStringLiteral("MYYNTITILAUKSIAKPL") : QStringLiteral("OSTOTILAUKSIAKPL");
    p.avaaRivit = avaaTyorivit;
    p.sanasto = myynti ? myyntisanasto : ostosanasto;
    p.tulostaTuoterivi = TulostaSeuraavaTuoterivi;
    p.tulostaLaheterivi = TulostaSeuraavaLaheterivi;
    p.tulostaRiviotsikot = TulostaRiviotsikot;
    p.tulostaLaheteotsikot = TulostaLaheteotsikot;
    p.piirraKehys = [myynti](Tulostustila& t, const QString& tapa) {
        frmPsLomakePiirto::piirra(tapa, myynti, t.gSivunumero);
    };
    p.tulostaSiirtosummat = TulostaSiirtosummat;
    p.tulostaSummarivi = TulostaSummarivi;
    p.tulostaLoppusummat = TulostaLoppusummat;
    p.laskeAlvErittely = [myynti] { LaskeALVerittely(!myynti); };
    // The edits still open in the window's grids go to its rows before they are printed.
    p.varmistaGriditiedot = [myynti] {
        const Tallennus::Koukut& k = Tallennus::koukut();
        if (myynti) {
            if (auto* w = forms::loadedInstance<frmMyyntitilaus>(); w && k.varmistaGriditiedotMyTi)
                k.varmistaGriditiedotMyTi(*w);
        } else if (auto* w = forms::loadedInstance<frmOstotilaus>(); w && k.varmistaGriditiedotOsTi) {
            k.varmistaGriditiedotOsTi(*w);
        }
    };
    // The totals rows as plain numbers for the page count (the block holds Finnish texts).
    p.summa = [myynti](int rivi) {
        const Otsikkotaulu& s = myynti ? gMySummat : gOsSummat;
        if (rivi >= s.riveja() || s.sarakkeita() < 2) return QString();
        return QString::number(
            EuroBasYht2::fe_yleisval(rt::IsNull(s(rivi, 1)) ? QString() : rt::CStr(s(rivi, 1))));
    };
    if (myynti) {
        p.lavamaara = [] {
            return gMyOts1.riveja() > 14 && gMyOts1.sarakkeita() > 1 && !rt::IsNull(gMyOts1(14, 1))
                       ? rt::CStr(gMyOts1(14, 1))
                       : QString();
        };
        p.lahete = [] {
            const Myyntitilausikkuna* w = myyntitilaus();
            return w && w->optLahete && w->optLahete->Value();
        };
    }
    return p;
}

QString oikeaTrim(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

bool sisaltaa(const QString& rivi, const QString& merkki) {
    return rivi.contains(merkki, Qt::CaseInsensitive);
}

// The document print of a delivery note keeps a row block's room but prints it empty.
bool tyhjentaaLohkot(const Tulostustila& t) {
    return t.tapa == Tulostustapa::Asiakirja && t.puoli->myynti && t.puoli->lahete && t.puoli->lahete();
}

QString muuttujanSovitus(const Tulostustila& t) {
    return t.tapa == Tulostustapa::Omalomake ? t.sovitus : QString();
}

void kirjaaSovitusvirhe(const Tulostustila& t, const QString& kuvaus) {
    EuroBasYht2::se_Pulma(korvio::RuntimeError(korvio::err::InvalidProcedureCall, kuvaus), 5059,
                          t.puoli->ikkuna, QStringLiteral("Lomakesovitus = ") + t.sovitus);
}

void suljeRivit(Tulostustila& t) {
    try {
        if (!t.gTulostusrivit.isNothing()) t.gTulostusrivit.Close();
    } catch (...) {
    }
    t.gTulostusrivit = db::Recordset();
    t.rivikanta = db::Database();
    t.rekisteririvit.clear();
    t.rekisterikanta = db::Database();
}

int laskeRivit(db::Recordset& rs) {
    if (rs.isNothing() || rs.Eof()) return 0;
    rs.MoveLast();
    const int n = rs.RecordCount();
    rs.MoveFirst();
    return n;
}

void lataaSarakkeet(Tulostustila& t) {
    t.RiviSarakevali = 0.25;
    for (int i = 0; i <= 12; ++i) {
        const QString n = QString::number(i);
        t.SarakeLeveydet[i] =
            EuroBasYht2::fe_yleisval(LsPerustiedot::Saratieto(QStringLiteral("LEVEYS") + n));
        QString otsikko = LsPerustiedot::Saratieto(QStringLiteral("OTSIKKO") + n);
        if (t.TulostetaanVastarahassa) otsikko = EuroBasYht2::fe_SarakeRahayksikolla(otsikko);
        t.SarakeOtsikot[i] = otsikko;
        t.SarakeJarjestys[i + 1] = LsPerustiedot::SaraJarjestyksessa(i + 1);
    }
    for (int i = 0; i <= 6; ++i) {
        const QString n = QString::number(i);
        t.LaheteLeveydet[i] =
            EuroBasYht2::fe_yleisval(LsPerustiedot::Saratieto(QStringLiteral("LEVEYS") + n, true));
        QString otsikko = LsPerustiedot::Saratieto(QStringLiteral("OTSIKKO") + n, true);
        if (t.TulostetaanVastarahassa) otsikko = EuroBasYht2::fe_SarakeRahayksikolla(otsikko);
        t.LaheteOtsikot[i] = otsikko;
        t.LaheteJarjestys[i + 1] = LsPerustiedot::SaraJarjestyksessa(i + 1, true);
    }
    double x = LsTulosta::VasenMarginaali() - 0.25 + 0.03;
    for (int j = 1; j <= 13; ++j) {
        const int i = t.SarakeJarjestys[j];
        if (i < 0 || i > 12 || t.SarakeLeveydet[i] <= 0) continue;
        x = x + t.RiviSarakevali + t.SarakeLeveydet[i];
        if (i == 12) t.BruttoOikeaReuna = x;
    }
}

enum class Jatko { Jatka, LopetaRivi };

Jatko lahetaSana(Tulostustila& t, const QString& sana, bool& viiva) {
    print::Printer& p = print::printer();
    const bool ennenViimeista = t.gSivunumero < t.Sivumaara;
    if (sana == QLatin1String("@000TUOTERIVI")) {
        if (tyhjentaaLohkot(t)) {
            if (ennenViimeista) t.TyhjennaLohko = !t.TyhjennaLohko;
        } else if (ennenViimeista) {
            t.Rivitila = !t.Rivitila;
        }
        t.EiRivinsiirtoa = true;
        return Jatko::Jatka;
    }
    if (t.Rivitila) {
        if (!t.SivuTaynna) TulostaMuuttuja(t, QStringLiteral("@TUOTERIVI"), muuttujanSovitus(t));
        return Jatko::LopetaRivi;
    }
    if (sana == QLatin1String("@000") && ennenViimeista) {
        t.Ohitustila = !t.Ohitustila;
        return Jatko::Jatka;
    }
    if (t.Ohitustila) return Jatko::Jatka;
    if (sana.startsWith(QLatin1Char('@')) || sana.startsWith(QLatin1Char('#'))) {
        TulostaMuuttuja(t, sana, muuttujanSovitus(t));
    } else if (sana.startsWith(QLatin1String("---"))) {
        const double x = p.CurrentX(), y = p.CurrentY();
        const int leveys = p.DrawWidth();
        p.setDrawWidth(1);
        p.Line({x, y}, {p.ScaleWidth(), y}, print::vbBlack);
        p.setDrawWidth(leveys);
        p.setCurrentX(x);
        p.setCurrentY(y);
        viiva = true;
    } else {
        TmvGlobaalit::TulostaVakioteksti(sana);
    }
    return Jatko::Jatka;
}

void tulostaRivi(Tulostustila& t, const QString& raaka) {
    print::Printer& p = print::printer();
    ++t.rivilaskuri;
    QString rivi = oikeaTrim(raaka) + QLatin1Char(' ');
    bool viiva = false;
    if (rivi.size() <= 1) {
        if (t.Rivitila && !t.SivuTaynna)
            TulostaMuuttuja(t, QStringLiteral("@TUOTERIVI"), muuttujanSovitus(t));
    } else {
        for (int i = rivi.count(QLatin1Char('\t')); i > 0; --i)
            forms::MsgBox(QStringLiteral("Lomakesovituksessa ") + t.sovitus + QStringLiteral(" rivillä ") +
                          QString::number(t.rivilaskuri) +
                          QStringLiteral(" on TAB-merkki. Asettelu ei tule siistiksi. Käytä TABin sijaan "
                                         "välilyöntejä."));
        rivi.replace(QLatin1Char('\t'), QLatin1Char(' '));
        const double marginaali = LsTulosta::VasenMarginaali();
        const double leveys = p.ScaleWidth();
        for (const Sana& s : pilkoSanoiksi(rivi)) {
            p.setCurrentX(sarakkeenX(s.sarake, marginaali, leveys));
            if (lahetaSana(t, s.teksti, viiva) == Jatko::LopetaRivi) break;
        }
    }
    if (!t.Ohitustila && !t.EiRivinsiirtoa)
        p.setCurrentY(p.CurrentY() + (viiva ? 0.2 : 1.1) * p.TextHeight(QStringLiteral("dq")));
    t.EiRivinsiirtoa = false;
}

QString numeroi(const QString& rivi, int n) {
    QString r = rivi;
    return r.replace(QLatin1String("(*)"), QLatin1Char('(') + QString::number(n) + QLatin1Char(')'));
}

// The next line to print: a pending repetition first, then the file. False at the end
// of the file with nothing pending.
bool seuraavaRivi(Tulostustila& t, const QStringList& rivit, int& i, QString& rivi, bool& dyntoisto) {
    dyntoisto = false;
    if (t.toistokohta >= 0) {
        if (t.rivinumero < t.riveja || t.toistokohta < t.toistolohko.size() - 1) {
            if (++t.toistokohta >= t.toistolohko.size()) {
                t.toistokohta = 0;
                ++t.rivinumero;
            }
            rivi = numeroi(t.toistolohko[t.toistokohta], t.rivinumero);
            return true;
        }
        t.toistokohta = -1;
    }
    if (!t.dynriviPysaytetty && !t.LoppusummatTulostettu &&
        sisaltaa(t.muistettuRivi, QStringLiteral("@DYNRIVI"))) {
        rivi = QStringLiteral("@TUOTERIVI");
        dyntoisto = true;
        return true;
    }
    while (i < rivit.size()) {
        const QString luettu = rivit[i++];
        t.muistettuRivi = luettu;
        t.dynriviPysaytetty = false;
        if (sisaltaa(luettu, QStringLiteral("@DYNRIVI"))) {
            // Measured against the paper, the count stays what the page count made it.
            if (!t.dynriviMitattu) t.RivipaikatViimeinen = 9999;
            rivi = QStringLiteral("@TUOTERIVI");
            return true;
        }
        if (t.puoli->myynti && sisaltaa(luettu, QStringLiteral("@TOISTORIVIT"))) {
            QStringList lohko;
            while (i < rivit.size() && !sisaltaa(rivit[i], QStringLiteral("@TOISTORIVIT")))
                lohko << rivit[i++];
            if (i < rivit.size()) ++i; // the closing marker prints nothing
            if (lohko.isEmpty() || t.rivinumero >= t.riveja) continue;
            t.toistolohko = lohko;
            t.toistokohta = 0;
            ++t.rivinumero;
            rivi = numeroi(lohko.first(), t.rivinumero);
            return true;
        }
        if (sisaltaa(luettu, QStringLiteral("@NIMIKE(*)"))) {
            ++t.rivinumero;
            rivi = numeroi(luettu, t.rivinumero);
            return true;
        }
        rivi = luettu;
        return true;
    }
    return false;
}

struct Paikkatila {
    bool loppu, tulostettu, odottaa, taynna;
    int nieltavat;
    bool eof;
    bool operator==(const Paikkatila&) const = default;
};

Paikkatila paikkatila(const Tulostustila& t) {
    return {t.RivitLoppu, t.LoppusummatTulostettu, t.SiirtosummaOdottaa,
            t.SivuTaynna, t.NieltavatRivit,        t.gTulostusrivit.isNothing() || t.gTulostusrivit.Eof()};
}

// The planned slots of a "@DYNRIVI" page rest on measured line heights; should the paper
// still run out (fonts of the layout's own lines differ from the measure), the slot before
// the one that would not fit closes the page with its carried sums, and the page count
// grows by the page the plan missed. A row never runs past the foot of the paper.
void varmistaDynrivinTila(Tulostustila& t) {
    if (t.SivuTaynna || t.LoppusummatTulostettu || t.gTulostusrivit.isNothing() || t.gTulostusrivit.Eof())
        return;
    print::Printer& p = print::printer();
    const double ala = p.ScaleTop() + p.ScaleHeight() - t.dynriviAlaosa;
    if (p.CurrentY() + t.dynriviRivi + t.dynriviTeksti <= ala) return;
    if (t.gSivunumero >= t.Sivumaara) ++t.Sivumaara;
    const int paikat = t.gSivunumero == t.Sivumaara ? t.RivipaikatViimeinen : t.RivipaikatMuut;
    t.RivipaikkaSivulla = std::max(t.RivipaikkaSivulla, paikat - 1);
}

void tulostaSivu(Tulostustila& t, int sivu) {
    print::Printer& p = print::printer();
    t.gSivunumero = sivu;
    t.SivuTaynna = false;
    t.RivipaikkaSivulla = 0;
    t.SiirtosummaOdottaa = false;
    // A marker left open on the previous page must not carry over to this one.
    t.Ohitustila = false;
    t.Rivitila = false;
    t.TyhjennaLohko = false;
    t.rivilaskuri = 0;
    // A printer switch on the page before began a job on another printer that holds nothing
    // yet: this page is its first, not one after an empty page.
    if (!p.jobOpen() && p.DeviceName() != t.sivunTulostin) {
        p.setCurrentX(0);
        p.setCurrentY(0);
    } else if (p.CurrentX() != 0 || p.CurrentY() != 0) {
        p.NewPage();
    }
    t.sivunTulostin = p.DeviceName();
    const QStringList rivit = rt::readLines(t.sovitus);
    int i = 0;
    QString rivi;
    bool dyntoisto = false;
    while (seuraavaRivi(t, rivit, i, rivi, dyntoisto)) {
        if (t.TyhjennaLohko && !rivi.contains(QLatin1String("@000"))) rivi.clear();
        if (!dyntoisto) {
            tulostaRivi(t, rivi);
            continue;
        }
        // A repeated row slot must get somewhere: print a row, the carried sums or the
        // totals. Once it cannot, the repetition ends for this page (a full page simply
        // goes on to its remaining lines; no way forward at all is a layout error).
        if (t.dynriviMitattu) varmistaDynrivinTila(t);
        const Paikkatila ennen = paikkatila(t);
        tulostaRivi(t, rivi);
        if (t.LoppusummatTulostettu) continue;
        if (t.SivuTaynna) {
            t.dynriviPysaytetty = true;
        } else if (paikkatila(t) == ennen && ennen.eof && t.RivipaikkaSivulla > 1) {
            t.dynriviPysaytetty = true;
            kirjaaSovitusvirhe(t, QStringLiteral("@DYNRIVI: loppusummat eivät mahdu sivulle"));
        }
    }
}

void tulostaKopiot(Tulostustila& t, int kopiot) {
    print::Printer& p = print::printer();
    p.setDocName(QFileInfo(t.sovitus).completeBaseName());
    for (int k = 1; k <= kopiot; ++k) {
        if (!t.alkutulostin.isEmpty() && p.DeviceName() != t.alkutulostin) {
            p.EndDoc();
            print::SetPrinter(t.alkutulostin);
        }
        t.KopioTeksti = QString::number(k) + QStringLiteral(" / ") + QString::number(kopiot);
        t.LoppusummatTulostettu = false;
        t.Ohitustila = false;
        t.EiRivinsiirtoa = false;
        t.Rivitila = false;
        t.TyhjennaLohko = false;
        t.SiirtosummaOdottaa = false;
        t.RivitLoppu = false;
        t.NieltavatRivit = 0;
        t.gSiirtosummat = {};
        suljeRivit(t);
        t.gTulostusrivit = t.puoli->avaaRivit ? t.puoli->avaaRivit(t) : db::Recordset();
        t.riveja = laskeRivit(t.gTulostusrivit);
        try {
            p.setFontName(QStringLiteral("Courier New"));
        } catch (const korvio::RuntimeError& e) {
            if (e.number != korvio::err::InvalidPropertyValue) throw;
        }
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setScaleMode(print::vbCentimeters);
        p.setFontTransparent(false);
        p.setCurrentX(0);
        p.setCurrentY(0);
        AlustaTulostusLuvut(t);
        t.rivinumero = 0;
        t.muistettuRivi.clear();
        t.dynriviPysaytetty = false;
        t.toistolohko.clear();
        t.toistokohta = -1;
        for (int sivu = 1; sivu <= t.Sivumaara; ++sivu)
            tulostaSivu(t, sivu);
        p.EndDoc();
    }
}

// Runs a print with the run's state reachable, the printer put back and the rows closed
// on every way out; a failure ends the job with what was printed and is reported.
// Puts back what a run changed, also when something it called lets an exception through.
struct Ajonsiivous {
    Tulostustila& t;
    Tulostustila* edellinen;
    QString muistettu;
    ~Ajonsiivous() {
        print::Printer& p = print::printer();
        suljeRivit(t);
        try {
            if (!t.alkutulostin.isEmpty() && p.DeviceName() != t.alkutulostin) {
                p.EndDoc();
                print::SetPrinter(t.alkutulostin);
            }
        } catch (...) {
        }
        EuroBasYhteinen::MuistettuTulostin = muistettu;
        g_nykyinen = edellinen;
        forms::setMousePointer(forms::vbDefault);
    }
};

// Runs a print with the run's state reachable, the printer put back and the rows closed
// on every way out; a failure ends the job with what was printed and is reported.
template <class F> bool aja(Tulostustila& t, int koodi, const QString& rutiini, F&& runko) {
    Ajonsiivous siivous{t, g_nykyinen, EuroBasYhteinen::MuistettuTulostin};
    g_nykyinen = &t;
    print::Printer& p = print::printer();
    t.alkutulostin = p.DeviceName();
    // An empty printer switch returns to the printer this run started on.
    EuroBasYhteinen::MuistettuTulostin = t.alkutulostin;
    TulostintilanVartija vartija;
    try {
        runko();
        vartija.valmis();
        return true;
    } catch (const korvio::RuntimeError&) {
        try {
            p.EndDoc();
        } catch (...) {
        }
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(koodi, t.puoli->ikkuna, rutiini);
        return false;
    }
}

} // namespace

TulostusPuoli& myyntipuoli() {
    static TulostusPuoli p = teePuoli(true);
    return p;
}

TulostusPuoli& ostopuoli() {
    static TulostusPuoli p = teePuoli(false);
    return p;
}

Tulostustila* nykyinenTulostus() {
    return g_nykyinen;
}

std::vector<Sana> pilkoSanoiksi(const QString& rivi) {
    std::vector<Sana> sanat;
    QString sana;
    int alku = 0;
    bool auki = false;
    const int n = int(rivi.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = rivi.at(i);
        if (c == QLatin1Char('<')) {
            if (!auki) {
                auki = true;
                alku = i + 1;
            }
            const int loppu = int(rivi.indexOf(QLatin1Char('>'), i + 1));
            if (loppu < 0) { // an unclosed literal takes the rest of the line
                sana += oikeaTrim(rivi.mid(i + 1));
                break;
            }
            sana += rivi.mid(i + 1, loppu - i - 1);
            i = loppu;
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (auki) sanat.push_back({sana, alku});
            sana.clear();
            auki = false;
            continue;
        }
        if (!auki) {
            auki = true;
            alku = i + 1;
        }
        sana += c;
    }
    if (auki) sanat.push_back({sana, alku});
    return sanat;
}

double sarakkeenX(int sarake, double marginaali, double leveys) {
    return marginaali + (leveys - marginaali) * (sarake - 1) / 80.0;
}

Rivipaikat laskeRivipaikat(const QStringList& rivit, bool myynti) {
    Rivipaikat r;
    for (const QString& rivi : rivit) {
        if (rivi.contains(QLatin1String("@TUOTERIVI"))) ++r.viimeinen;
        if (rivi.contains(QStringLiteral("@LÄHETERIVI"))) ++r.viimeinen;
        if (sisaltaa(rivi, QStringLiteral("@DYNRIVI")) ||
            (myynti && sisaltaa(rivi, QStringLiteral("@TOISTORIVIT"))))
            r.viimeinen = 9999;
    }
    r.muut = r.viimeinen;
    bool sisalla = false;
    for (const QString& rivi : rivit) {
        if (rivi.contains(QLatin1String("@000TUOTERIVI")))
            sisalla = !sisalla;
        else if (sisalla)
            ++r.muut;
    }
    return r;
}

namespace {

// Spends the row slots of one page as the row printers do: a carried-sums slot opening every
// page after the first and closing every page the rows go on from, then the sum line and the
// totals in a slot that has T slots after it on its page. True when the totals got printed.
bool kulutaSivu(long long& jaljella, int sivu, int paikat, bool viimeinen, int loppusummarivit) {
    bool odottaa = false;
    for (int k = 1; k <= paikat; ++k) {
        if (jaljella == 0) {
            if (k == 1 || odottaa) continue;
            if (paikat < k + loppusummarivit) {
                odottaa = true;
                continue;
            }
            return true;
        }
        if (k == 1 && sivu >= 2) continue;
        if (k == paikat && !viimeinen) break;
        --jaljella;
    }
    return false;
}

} // namespace

int sivumaara(int viimeinen, int muut, int rivit, int loppusummarivit) {
    // Page by page: the first page on which, as the last page, everything fits. Counting slots
    // alone is not enough: the slots left under the last row when the totals do not fit there
    // are lost, and a short last page may hold no totals at all.
    long long jaljella = rivit;
    for (int sivu = 1; sivu <= 32767; ++sivu) {
        long long koe = jaljella;
        if (kulutaSivu(koe, sivu, viimeinen, true, loppusummarivit)) return sivu;
        const long long ennen = jaljella;
        // The totals fit on this page as an earlier page: the last page prints no rows.
        if (kulutaSivu(jaljella, sivu, muut, false, loppusummarivit)) return sivu < 32767 ? sivu + 1 : 0;
        // A page that takes neither a row nor the totals: no count of pages will do.
        if (jaljella == ennen) return 0;
    }
    return 0;
}

DynrivinMitat mittaaDynrivi(const QStringList& rivit) {
    DynrivinMitat m;
    print::Printer& p = print::printer();
    const print::PrinterState ennen = p.SaveState();
    // A line advances by 1.1 times the height of "dq" in the font it ends in, a rule line
    // by 0.2 times; the base font, or the heading font on a line that names it.
    TmvGlobaalit::AsetaPerusfontti();
    const double perus = p.TextHeight(QStringLiteral("dq"));
    p.setFontSize(14);
    p.setFontBold(true);
    const double otsikko = p.TextHeight(QStringLiteral("dq"));
    p.RestoreState(ennen);
    m.rivi = 1.1 * perus;
    m.teksti = perus;
    const auto etenee = [&](const QString& rivi) {
        if (rivi.contains(QLatin1String("@000TUOTERIVI"))) return 0.0;
        if (rivi.trimmed().startsWith(QLatin1String("---"))) return 0.2 * perus;
        return 1.1 * (rivi.contains(QLatin1String("[otsikko]"), Qt::CaseInsensitive) ? otsikko : perus);
    };
    bool ohita = false; // inside a "@000" block, which pages before the last leave out
    for (const QString& rivi : rivit) {
        if (!m.loyty) {
            if (sisaltaa(rivi, QStringLiteral("@DYNRIVI"))) {
                m.loyty = true;
                continue;
            }
            m.alku += etenee(rivi);
            continue;
        }
        const bool lohko =
            rivi.contains(QLatin1String("@000")) && !rivi.contains(QLatin1String("@000TUOTERIVI"));
        // On the last page a "@000" line is a variable that prints nothing and takes no room.
        if (!lohko) m.alaosaViimeinen += etenee(rivi);
        if (lohko) {
            ohita = !ohita;
            if (!ohita) m.alaosaMuut += etenee(rivi); // the closing marker takes its line
        } else if (!ohita) {
            m.alaosaMuut += etenee(rivi);
        }
    }
    return m;
}

void AlustaTulostusLuvut(Tulostustila& t) {
    try {
        t.gValisummat = {};
        const QStringList sovitusrivit = rt::readLines(t.sovitus);
        const Rivipaikat r = laskeRivipaikat(sovitusrivit, t.puoli->myynti);
        t.RivipaikatViimeinen = r.viimeinen;
        // Blanked blocks hold no rows, so they give no slots either.
        t.RivipaikatMuut = tyhjentaaLohkot(t) ? r.viimeinen : r.muut;
        t.dynriviMitattu = false;
        t.dynriviAlaosa = 0;
        if (const DynrivinMitat m = mittaaDynrivi(sovitusrivit); m.loyty && m.rivi > 0) {
            // Slot k begins at alku + (k - 1) * rivi and its text must end above what
            // follows the row line on that page.
            print::Printer& p = print::printer();
            const double ala = p.ScaleTop() + p.ScaleHeight();
            const auto paikkoja = [&](double alaosa) {
                const double tila = ala - alaosa - m.alku - m.teksti;
                return tila < 0 ? 0 : int(std::floor(tila / m.rivi)) + 1;
            };
            t.RivipaikatViimeinen = paikkoja(m.alaosaViimeinen);
            t.RivipaikatMuut = paikkoja(m.alaosaMuut);
            t.dynriviAlaosa = m.alaosaMuut;
            t.dynriviRivi = m.rivi;
            t.dynriviTeksti = m.teksti;
            t.dynriviMitattu = true;
        }
        if (t.riveja == 0) {
            t.Sivumaara = 1;
            return;
        }
        const auto summa = [&](int rivi) { return t.puoli->summa ? rt::Val(t.puoli->summa(rivi)) : 0.0; };
        t.LoppusummaRivit = 5 - (summa(4) == 0 ? 2 : 0) - (summa(2) == 0 ? 2 : 0) + 1;
        if (t.RivipaikatViimeinen == 0 && t.RivipaikatMuut == 0) {
            t.Sivumaara = 1;
            return;
        }
        t.Sivumaara = sivumaara(t.RivipaikatViimeinen, t.RivipaikatMuut, t.riveja, t.LoppusummaRivit);
        if (t.Sivumaara == 0)
            korvio::raise(
                korvio::err::Overflow,
                QStringLiteral("Lomakesovituksen rivipaikat eivät riitä tuoteriveille ja loppusummille"));
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5011, t.puoli->ikkuna + QStringLiteral(":AlustaTulostusLuvut"),
                              QStringLiteral("Lomakesovitus = ") + t.sovitus);
    }
}

int TulostusLavamaara(Tulostustila& t, int kopiot) {
    try {
        for (const QString& rivi : rt::readLines(t.sovitus)) {
            const int k = int(rivi.indexOf(QLatin1String("@LAVA")));
            if (k < 0) continue;
            if (rivi.mid(k, 10) == QStringLiteral("@LAVAMÄÄRÄ")) continue;
            const int lavat = int(rt::Val(t.puoli->lavamaara ? t.puoli->lavamaara() : QString()));
            // No pallet count still prints the document once.
            return lavat > 0 ? lavat : 1;
        }
        return kopiot;
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5429, QStringLiteral("frmMyyntitilaus"), QStringLiteral("Lavamaara"));
        return 0;
    }
}

void Rivipaikka(Tulostustila& t, bool laheterivi) {
    const TulostusPuoli& puoli = *t.puoli;
    const auto kutsu = [&](const std::function<void(Tulostustila&)>& f) {
        if (f) f(t);
    };
    if (t.riveja == 0) {
        t.RivitLoppu = true;
        t.RivipaikkaTyhja = true;
        return;
    }
    const int sivu = t.gSivunumero;
    ++t.RivipaikkaSivulla;
    const int paikat = sivu == t.Sivumaara ? t.RivipaikatViimeinen : t.RivipaikatMuut;
    t.SivunRivipaikat = paikat;
    const int loppurivit = t.LoppusummaRivit;
    if (t.gTulostusrivit.Eof()) {
        t.RivitLoppu = true;
        t.RivipaikkaTyhja = true;
        if (t.LoppusummatTulostettu) {
            if (t.NieltavatRivit > 0) {
                t.EiRivinsiirtoa = true;
                --t.NieltavatRivit;
            }
        } else if (t.RivipaikkaSivulla == 1) {
            if (!laheterivi) kutsu(puoli.tulostaSiirtosummat);
        } else if (!t.SiirtosummaOdottaa) {
            if (paikat < t.RivipaikkaSivulla + loppurivit) {
                if (!laheterivi) kutsu(puoli.tulostaSiirtosummat);
                t.SiirtosummaOdottaa = true;
            } else {
                if (!laheterivi) {
                    kutsu(puoli.tulostaSummarivi);
                    kutsu(puoli.tulostaLoppusummat);
                }
                t.LoppusummatTulostettu = true;
                t.NieltavatRivit += loppurivit;
            }
        }
        return;
    }
    t.RivitLoppu = false;
    t.RivipaikkaTyhja = false;
    if (t.RivipaikkaSivulla == 1 && sivu >= 2 && sivu <= t.Sivumaara) {
        if (!laheterivi) kutsu(puoli.tulostaSiirtosummat);
        return;
    }
    if (t.RivipaikkaSivulla == paikat && sivu < t.Sivumaara) {
        t.SivuTaynna = true;
        if (!laheterivi) kutsu(puoli.tulostaSiirtosummat);
        return;
    }
    kutsu(laheterivi ? puoli.tulostaLaheterivi : puoli.tulostaTuoterivi);
    t.gTulostusrivit.MoveNext();
}

void TulostaLomake(const TulostusPuoli& puoli, const QString& sovitus) {
    if (!EuroBasYht2::fe_AloitaTulostus()) return;
    forms::setMousePointer(forms::vbHourglass);
    Tulostustila t;
    t.puoli = &puoli;
    t.tapa = Tulostustapa::Omalomake;
    t.sovitus = sovitus;
    aja(t, 5008, QStringLiteral("TulostaLomake"), [&] {
        lataaSarakkeet(t);
        if (puoli.varmistaGriditiedot) puoli.varmistaGriditiedot();
        if (puoli.laskeAlvErittely) puoli.laskeAlvErittely();
        int kopiot = int(rt::Val(LsPerustiedot::Perustieto_ex(puoli.kopiomaaraAvain)));
        if (kopiot <= 0) kopiot = 1;
        if (puoli.myynti) kopiot = TulostusLavamaara(t, kopiot);
        tulostaKopiot(t, kopiot);
    });
}

bool TulostaAsiakirja(const TulostusPuoli& puoli, const QString& sovitus, int kopiot, bool pakkauslista,
                      bool vastarahassa) {
    forms::setMousePointer(forms::vbHourglass);
    Tulostustila t;
    t.puoli = &puoli;
    t.tapa = Tulostustapa::Asiakirja;
    t.sovitus = sovitus;
    t.gPakkauslista = puoli.myynti && pakkauslista;
    t.TulostetaanVastarahassa = vastarahassa;
    const QString rutiini = puoli.myynti ? QStringLiteral("TulostaMyyntitilaus2: muu")
                                         : QStringLiteral("TulostaOstotilaus2: muu");
    return aja(t, 5059, rutiini, [&] {
        lataaSarakkeet(t);
        if (puoli.varmistaGriditiedot) puoli.varmistaGriditiedot();
        if (puoli.laskeAlvErittely) puoli.laskeAlvErittely();
        tulostaKopiot(t, kopiot);
    });
}

} // namespace tulostus
