// The saver and the save command of the order windows.
#include "orders/windows/Tallennus.h"
#include "orders/windows/TallennusSisainen.h"

#include "foundation/Kirjoitusketju.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/Tallennusapu.h"
#include "orders/calc/Varastokirjaus.h"
#include "orders/windows/Muutosvahti.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Otsikkokentat.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Strings.h"
#include "registers/Varastonmuutosloki.h"

#include <QDate>
#include <QFileInfo>

#include <exception>

using Globaalit::gdbkvx;
using namespace LsGlobaalit;

namespace Tallennus {

Koukut& koukut() {
    static Koukut k;
    return k;
}

namespace {

const QString kMyIkkuna = QStringLiteral("frmMyyntitilaus");
const QString kOsIkkuna = QStringLiteral("frmOstotilaus");

// A writer failed inside the saver: the error with the writer's own code, module and
// routine, reported once the transaction has been taken back.
struct KirjoitusKeskeytyi {
    std::exception_ptr virhe;
    int koodi;
    QString moduuli;
    QString rutiini;
};

// A writer or a stock posting inside the saver: its failure takes the whole save back and
// is reported with its own code, module and routine. The problem window is shown only after
// the rollback, so that no other workstation waits on it for the company file.
template <class F> void kirjoittaja(int koodi, const QString& moduuli, const QString& rutiini, F&& teko) {
    try {
        teko();
    } catch (...) {
        throw KirjoitusKeskeytyi{std::current_exception(), koodi, moduuli, rutiini};
    }
}

// A save that a full disk stopped says so first in the box that tells the disk.
void eiTallennettu(const QString& ikkuna) {
    if (EuroBasYht2::Kirjoitusketju::taysiLevy())
        EuroBasYht2::Kirjoitusketju::eiTehty(ikkuna == kMyIkkuna ? QStringLiteral("Myyntitilausta ei tallennettu.")
                                                                : QStringLiteral("Ostotilausta ei tallennettu."));
}

void raportoi(const KirjoitusKeskeytyi& k) {
    try {
        std::rethrow_exception(k.virhe);
    } catch (...) {
        EuroBasYht2::se_Pulma(k.koodi, k.moduuli, k.rutiini);
    }
}

bool varattuKortti(const Otsikkotaulu& taulu) {
    for (int i = 0; i <= 5; ++i)
        if (!Tallennusapu::teksti(taulu(i, 1)).isEmpty()) return false;
    return true;
}

bool rivejaOn(forms::DataControl& dat) {
    db::Recordset rs = dat.Recordset().Clone();
    return !(rs.Bof() && rs.Eof());
}

// What the two sides differ in.
struct Puoli {
    Tilausnumerot::Puoli numerot;
    Otsikkotaulu* ots;
    forms::UnboundGrid* grid;
    QString ikkuna;
    QString rutiini;
    QString otsikkotaulu;
    QString rivitaulu;
    QString kaytossa;
};

// Steps shared by both savers before the records: the free number, the number file, the
// new products, the grid edits, the lock and the number-in-use question. False when the
// user gave the save up.
bool valmistele(const Puoli& p, bool silmukassa, QString& lukko, const std::function<int(const QString&)>& vapaa,
                bool etsiVapaa, const std::function<bool(const QString&)>& jokaytossa,
                const std::function<void()>& varmista) {
    const bool uusi = !gTallennettuAuki;
    // The free number from the header's number on into the header; false when the search
    // failed (told in its own problem window): the save stops there rather than store the
    // document under number 0.
    auto haeVapaa = [&]() -> bool {
        const QString nykyinen = Tallennusapu::teksti((*p.ots)(0, 1));
        const int haettu = vapaa(nykyinen);
        if (haettu <= 0) {
            gTallennusPeruttu = true;
            return false;
        }
        const QString vapaaNumero = QString::number(haettu);
        if (vapaaNumero != nykyinen) {
            (*p.ots)(0, 1) = vapaaNumero;
            p.grid->Refresh();
        }
        return true;
    };
    // A document is never stored without its number (a Space typed over it in the header
    // blanked it), also when the blank comes with the header cell committed below: the user
    // is told and taken to the number.
    auto numeroPuuttuu = [&p] {
        if (!rt::Trim(Tallennusapu::teksti((*p.ots)(0, 1))).isEmpty()) return false;
        gTallennusPeruttu = true;
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(QStringLiteral("Tilausnumero puuttuu. Asiakirjaa ei tallennettu."),
                      forms::vbExclamation);
        if (p.grid->isFocusable() && p.grid->parentForm().Visible()) {
            p.grid->SetFocus();
            p.grid->setRow(0);
            p.grid->setCol(1);
        }
        return true;
    };
    if (uusi && etsiVapaa && !haeVapaa()) return false;
    if (numeroPuuttuu()) return false;
    QString numero = Tallennusapu::teksti((*p.ots)(0, 1));
    if (uusi) EuroBasYht2::se_KirjoitaTiedosto(Tilausnumerot::numerotiedosto(p.numerot), numero);
    if (silmukassa)
        LsTiedosto::TallennaUudetTuotteet(QStringLiteral("silmukassa"));
    else
        LsTiedosto::TallennaUudetTuotteet();
    if (varmista) varmista();
    if (numeroPuuttuu()) return false;
    // Every save holds its number with a lock from before its check to the end of its write,
    // a batch's too: another workstation's free-number search then passes the number by.
    lukko = Tilausnumerot::luoTallennuslukko(p.numerot, numero);
    // The number is checked once, after the lock is made, and that one verdict holds: of two
    // workstations that chose one number, the one that checks later sees the other's lock.
    // Checking again would let the earlier one see the later one's lock too, and then both
    // would give the number up (a batch document was dropped that way).
    bool kaytossa = uusi && jokaytossa(lukko);
    // A batch has nobody at hand for every document: when another workstation took the
    // number it searched, it searches again, as a user answering No and saving again would.
    for (int kerta = 0; kaytossa && silmukassa && etsiVapaa && kerta < 100; ++kerta) {
        Tilausnumerot::poistaTallennuslukko(lukko);
        lukko.clear();
        if (!haeVapaa()) return false;
        numero = Tallennusapu::teksti((*p.ots)(0, 1));
        EuroBasYht2::se_KirjoitaTiedosto(Tilausnumerot::numerotiedosto(p.numerot), numero);
        lukko = Tilausnumerot::luoTallennuslukko(p.numerot, numero);
        kaytossa = jokaytossa(lukko);
    }
    if (kaytossa) {
        forms::setMousePointer(forms::vbDefault);
        const int vastaus = forms::MsgBox(p.kaytossa, forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2);
        if (vastaus != forms::vbYes) {
            gTallennusPeruttu = true;
            Tilausnumerot::poistaTallennuslukko(lukko);
            lukko.clear();
            return false;
        }
    }
    return true;
}

// The identifier of the document, drawn inside the save's transaction: a stored document
// that stays in its table keeps its own; a new one, a batch's included, and one that moves to
// the other table (a delivery note saved as an order) take the next free one of the table
// they are written to, so that no two documents ever share one.
QString tunnisteTallennukseen(bool pidetaan, const std::function<QString()>& vapaa) {
    if (pidetaan) return gAvattuTunniste;
    const QString t = vapaa();
    if (t.isEmpty()) korvio::raise(korvio::err::InvalidUseOfNull);
    return t;
}

// Runs the replacement in one transaction, the stock-change log attached when the save
// posts stock; `kirjoita` returns the header it wrote. A failure, or a stored document that
// another workstation changed since this window opened it, leaves the stored copy, the stock
// and the log as they were and is told once, after the transaction has ended (as are the
// stock postings' messages of a save that went through). On success the window holds the
// stored document. True when it was written.
bool korvaa(const Puoli& p, const QString& lukko, bool varastoa,
            const std::function<Muutosvahti::Versio()>& kirjoita) {
    Varastokirjaus::unohdaOdottavatViestit();
    // A lock left behind would keep the number taken for every other workstation.
    auto peru = [&] {
        Tilausnumerot::poistaTallennuslukko(lukko);
        Varastokirjaus::unohdaOdottavatViestit();
        forms::setMousePointer(forms::vbDefault);
    };
    try {
        Muutosvahti::Versio kirjoitettu;
        {
            std::optional<Varastonmuutosloki::Liitos> loki;
            if (varastoa) loki.emplace();
            db::Database kanta = db::OpenDatabase(gdbkvx);
            kanta.immediateTransaction([&] { kirjoitettu = kirjoita(); });
        }
        gTallennettuAuki = true;
        gAvattuTunniste = kirjoitettu.tunniste;
        gMuutoksiaTallentamatta = false;
        Muutosvahti::muista(kirjoitettu);
        Tilausnumerot::poistaTallennuslukko(lukko);
        Varastokirjaus::naytaOdottavatViestit();
        return true;
    } catch (const Muutosvahti::Muuttunut& m) {
        peru();
        Muutosvahti::kerro(m, Muutosvahti::avaaUudelleen());
    } catch (const KirjoitusKeskeytyi& k) {
        peru();
        raportoi(k);
        eiTallennettu(p.ikkuna);
    } catch (...) {
        peru();
        EuroBasYht2::se_Pulma(5058, p.ikkuna, p.rutiini);
        eiTallennettu(p.ikkuna);
    }
    return false;
}

// The window's kind posts its rows to stock on save.
bool varastoKorjataan(frmMyyntitilaus& w) {
    return (w.optLahete.Value() && Tilausoptiot::korjaaLahetettaKorjattaessa()) ||
           (w.optLahetettyMyyntitilaus.Value() && Tilausoptiot::korjaaLahetettyaMyyntitilaustaKorjattaessa());
}

// The stored copy being replaced had its rows posted to stock, so they are given back: a
// delivery note, or an order stored as sent, whose option is chosen. The stored document
// counts, not the kind the window shows now.
bool tallennettuKorjataan(db::Database& kanta, bool lahete) {
    if (lahete) return Tilausoptiot::korjaaLahetettaKorjattaessa();
    if (!Tilausoptiot::korjaaLahetettyaMyyntitilaustaKorjattaessa()) return false;
    db::Recordset ots = kanta.OpenRecordset(QStringLiteral("SELECT Tila FROM [Myyntitilausotsikot] WHERE Tunniste = ") +
                                                Tallennusapu::sqlTeksti(gAvattuTunniste),
                                            db::dbOpenSnapshot);
    const bool lahetetty = !ots.Eof() && ots["Tila"].text() == QStringLiteral("lähetetty myyntitilaus");
    ots.Close();
    return lahetetty;
}

} // namespace

bool TallennaMyyntitilaus(frmMyyntitilaus& w, bool silmukassa, bool kateiskuitti, bool laskutukseensiirto) {
    const Puoli p{Tilausnumerot::Puoli::Myynti, &gMyOts1, &w.grdMyOts1, kMyIkkuna,
                  QStringLiteral("TallennaMyyntitilaus"), QStringLiteral("Myyntitilausotsikot"),
                  QStringLiteral("Myyntitilausrivit"),
                  QStringLiteral("Tämännumeroinen myyntitilaus on jo olemassa. Talletetaanko silti?")};
    QString lukko;
    QVector<int> vastaukset;
    try {
        auto varmista = [&w] {
            if (koukut().varmistaGriditiedotMyTi) koukut().varmistaGriditiedotMyTi(w);
        };
        if (!Otsikkokentat::pakollisuusSallii(false, varmista)) return false;
        if (!valmistele(p, silmukassa, lukko, Myyntitilaus::VerkossakinVapaaMyyntitilausnumero,
                        Tilausoptiot::etsiVapaaMyyntitilausnumero(),
                        [](const QString& l) { return Myyntitilaus::MyyntitilausnumeroJoKaytossa(l); },
                        varmista)) {
            eiTallennettu(p.ikkuna);
            return false;
        }
        // Asked before the write begins: nobody else waits on the box.
        vastaukset = sisainen::kysyMyyntirivienMaarat(w);
    } catch (...) {
        Tilausnumerot::poistaTallennuslukko(lukko);
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5058, p.ikkuna, p.rutiini);
        eiTallennettu(p.ikkuna);
        return false;
    }
    const bool lahete = w.optLahete.Value();
    // The stored copy lives among the notes or among the orders, whatever kind the window
    // shows now: it is given back, looked up and deleted there, by its own identifier.
    const bool tallennettu = gTallennettuAuki;
    const bool tallennettuLahete = tallennettu && gAvattuLahete;
    const bool kirjataan = kateiskuitti || (!laskutukseensiirto && varastoKorjataan(w));
    const bool voiPalauttaa = tallennettu && (kateiskuitti || !laskutukseensiirto);
    const QString taulu = lahete ? QStringLiteral("Läheteotsikot") : QStringLiteral("Myyntitilausotsikot");
    const bool ok = korvaa(p, lukko, kirjataan || voiPalauttaa, [&]() -> Muutosvahti::Versio {
        bool laskutukseen = false;
        if (tallennettu) {
            db::Database kanta = db::OpenDatabase(gdbkvx);
            // Nothing is given back or deleted when another workstation has changed,
            // dispatched or deleted the document since this window opened it.
            Muutosvahti::tarkistaAvattu(kanta,
                                        tallennettuLahete ? QStringLiteral("Läheteotsikot")
                                                          : QStringLiteral("Myyntitilausotsikot"),
                                        gAvattuTunniste);
            if (kateiskuitti || (voiPalauttaa && tallennettuKorjataan(kanta, tallennettuLahete)))
                kirjoittaja(5005, QStringLiteral("Tilasto"), QStringLiteral("KasvataVarastomaaraa"),
                            [] { Tilasto::KasvataVarastomaaraa(); });
            const QString ehto = Tallennusapu::sqlTeksti(gAvattuTunniste);
            if (tallennettuLahete) {
                if (lahete) {
                    db::Recordset merkki = kanta.OpenRecordset(
                        QStringLiteral("SELECT * FROM [Läheteotsikot] WHERE Laskuntunniste = ") + ehto +
                        QStringLiteral(" AND [Ei laskuteta] = 'viety laskutukseen'"));
                    laskutukseen = !merkki.Eof();
                    merkki.Close();
                }
                kanta.Execute(QStringLiteral("DELETE * FROM [Läheteotsikot] WHERE Laskuntunniste = ") + ehto);
                kanta.Execute(QStringLiteral("DELETE * FROM [Läheterivit] WHERE Laskuntunniste = ") + ehto);
            } else {
                kanta.Execute(QStringLiteral("DELETE * FROM [Myyntitilausotsikot] WHERE Tunniste = ") + ehto);
                kanta.Execute(QStringLiteral("DELETE * FROM [Myyntitilausrivit] WHERE Tunniste = ") + ehto);
            }
        }
        // A delivery note is numbered among the notes, an order among the orders.
        const QString tunniste =
            tunnisteTallennukseen(tallennettu && tallennettuLahete == lahete, [lahete]() -> QString {
                if (!lahete) return LsTiedosto::VarmastiVapaaMyyntitilausTunniste();
                db::Database kanta = db::OpenDatabase(gdbkvx);
                return Tilausnumerot::vapaaLaskuntunniste(kanta);
            });
        // A cash receipt saved again keeps its mark.
        QString merkki;
        kirjoittaja(
            5022, kMyIkkuna,
            lahete ? QStringLiteral("TallennaLaheteotsikot") : QStringLiteral("TallennaMyyntitilausotsikot"),
            [&] { merkki = sisainen::myyntiotsikko(w, tunniste, std::nullopt, kateiskuitti, laskutukseen); });
        kirjoittaja(5024, kMyIkkuna,
                    lahete ? QStringLiteral("TallennaLaheterivit")
                           : QStringLiteral("TallennaMyyntitilausrivit"),
                    [&] { sisainen::myyntirivit(w, tunniste, vastaukset); });
        if (kirjataan)
            kirjoittaja(5002, QStringLiteral("Tilasto"), QStringLiteral("PienennaVarastomaaraa"),
                        [] { Tilasto::PienennaVarastomaaraa(); });
        return {gdbkvx, taulu, tunniste, true, lahete ? QString() : sisainen::myyntitila(w), merkki};
    });
    if (ok) gAvattuLahete = lahete;
    return ok;
}

bool TallennaOstotilaus(frmOstotilaus& w, bool silmukassa) {
    const Puoli p{Tilausnumerot::Puoli::Osto, &gOsOts1, &w.grdOsOts1, kOsIkkuna,
                  QStringLiteral("TallennaOstotilaus"), QStringLiteral("Ostotilausotsikot"),
                  QStringLiteral("Ostotilausrivit"),
                  QStringLiteral("Tämännumeroinen ostotilaus on jo olemassa. Talletetaanko silti?")};
    QString lukko;
    QVector<int> vastaukset;
    try {
        auto varmista = [&w] {
            if (koukut().varmistaGriditiedotOsTi) koukut().varmistaGriditiedotOsTi(w);
        };
        if (!valmistele(p, silmukassa, lukko, Ostotilaus::VerkossakinVapaaOstotilausnumero,
                        Tilausoptiot::etsiVapaaOstotilausnumero(),
                        [](const QString& l) { return Ostotilaus::OstotilausnumeroJoKaytossa(l); },
                        varmista)) {
            eiTallennettu(p.ikkuna);
            return false;
        }
        vastaukset = sisainen::kysyOstorivienMaarat(w);
    } catch (...) {
        Tilausnumerot::poistaTallennuslukko(lukko);
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5058, p.ikkuna, p.rutiini);
        eiTallennettu(p.ikkuna);
        return false;
    }
    const bool saapuu = w.optSaapunutOstotilaus.Value();
    return korvaa(p, lukko, gTallennettuAuki || saapuu, [&]() -> Muutosvahti::Versio {
        if (gTallennettuAuki) {
            {
                db::Database kanta = db::OpenDatabase(gdbkvx);
                Muutosvahti::tarkistaAvattu(kanta, QStringLiteral("Ostotilausotsikot"), gAvattuTunniste);
            }
            kirjoittaja(4392, QStringLiteral("Ostotilaus"), QStringLiteral("KeskihinnastaPoisVanhatRivit"),
                        [] { Ostotilaus::KeskihinnastaPoisVanhatRivit(); });
            db::Database kanta = db::OpenDatabase(gdbkvx);
            const QString ehto = Tallennusapu::sqlTeksti(gAvattuTunniste);
            kanta.Execute(QStringLiteral("DELETE * FROM [Ostotilausotsikot] WHERE Tunniste = ") + ehto);
            kanta.Execute(QStringLiteral("DELETE * FROM [Ostotilausrivit] WHERE Tunniste = ") + ehto);
        }
        const QString tunniste = tunnisteTallennukseen(
            gTallennettuAuki, [] { return LsTiedosto::VarmastiVapaaOstotilausTunniste(); });
        QString merkki;
        kirjoittaja(5022, kOsIkkuna, QStringLiteral("TallennaOstotilausotsikot"),
                    [&] { merkki = sisainen::ostootsikko(w, tunniste, std::nullopt); });
        kirjoittaja(4393, QStringLiteral("Ostotilaus"), QStringLiteral("KeskihintaanLisaaUudetRivit"),
                    [] { Ostotilaus::KeskihintaanLisaaUudetRivit(); });
        kirjoittaja(5024, kOsIkkuna, QStringLiteral("TallennaOstotilausrivit"),
                    [&] { sisainen::ostorivit(w, tunniste, vastaukset); });
        return {gdbkvx, QStringLiteral("Ostotilausotsikot"), tunniste, true, sisainen::ostotila(w), merkki};
    });
}

namespace {

// The save command of either window; `osa` holds what the sides differ in.
template <class W>
void tallennusKomento(W& w, const QString& ikkuna, const QString& rutiini, bool osto, forms::TextBox& puolue,
                      const Otsikkotaulu& kortti, Otsikkotaulu& ots, const std::function<void()>& rekisteriin,
                      const std::function<bool()>& tallenna, const std::function<void()>& uusi,
                      const std::function<void()>& varmista) {
    try {
        if (!Otsikkokentat::pakollisuusSallii(osto, varmista)) return;
        if (!rivejaOn(w.datTuoterivit) && puolue.Text().trimmed().isEmpty() && varattuKortti(kortti)) {
            forms::MsgBox(QStringLiteral("Ei tallennettavaa"), forms::vbOKOnly);
            return;
        }
        if (!gTallennettuAuki) {
            const QDate paiva = rt::CDate(Tallennusapu::teksti(ots(1, 1))).date();
            if (paiva != QDate::currentDate() &&
                forms::MsgBox(QStringLiteral("HUOM! Tilauspäivä on eri kuin kuluva päivä.\nTallennetaanko silti?"),
                              forms::vbYesNo + forms::vbDefaultButton2,
                              QStringLiteral("Tarkista päivämäärä")) != forms::vbYes)
                return;
        }
        forms::setMousePointer(forms::vbHourglass);
        rekisteriin();
        const bool tallennettu = tallenna();
        if (gTallennusPeruttu || !tallennettu) {
            // Given up, or failed and reported by the saver: the window keeps the user's
            // document as it stands, and nothing more is asked.
            gTallennusPeruttu = false;
            forms::setMousePointer(forms::vbDefault);
            return;
        }
        if (forms::MsgBox(QStringLiteral("Tyhjennetäänkö syöttöikkuna?"), forms::vbYesNo + forms::vbExclamation) ==
            forms::vbYes) {
            forms::setMousePointer(forms::vbHourglass);
            uusi();
        } else if (rivejaOn(w.datTuoterivit)) {
            w.datTuoterivit.Recordset().MoveLast();
        }
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5129, ikkuna, rutiini);
    }
}

} // namespace

void mnuTiedostoTallennaMyyntitilaus_Click(frmMyyntitilaus& w) {
    tallennusKomento(
        w, kMyIkkuna, QStringLiteral("mnuTiedostoTallennaMyyntitilaus_Click"), false, w.txtAsno, gLaskOs, gMyOts1,
        [] { Syotto::TallennaAsiakasKortistoon(); }, [&w] { return TallennaMyyntitilaus(w); },
        [&w] {
            if (koukut().uusiMyyntitilaus) koukut().uusiMyyntitilaus(w);
        },
        [&w] {
            if (koukut().varmistaGriditiedotMyTi) koukut().varmistaGriditiedotMyTi(w);
        });
}

void mnuTiedostoTallennaOstotilaus_Click(frmOstotilaus& w) {
    tallennusKomento(
        w, kOsIkkuna, QStringLiteral("mnuTiedostoTallennaOstotilaus_Click"), true, w.txtTavToimNo, gTavToim, gOsOts1,
        [] { Syotto::TallennaToimittajaKortistoon(); }, [&w] { return TallennaOstotilaus(w); },
        [&w] {
            if (koukut().uusiOstotilaus) koukut().uusiOstotilaus(w);
        },
        [&w] {
            if (koukut().varmistaGriditiedotOsTi) koukut().varmistaGriditiedotOsTi(w);
        });
}

namespace {
// Click counters of the two Tallenna buttons.
int gMyTallennaPainettu = 0;
int gOsTallennaPainettu = 0;

template <class F> void kerran(int& laskuri, F&& teko) {
    ++laskuri;
    struct Laske {
        int& l;
        ~Laske() { --l; }
    } laske{laskuri};
    if (laskuri < 2) teko();
}
} // namespace

void cmdTallenna_Click(frmMyyntitilaus& w) {
    auto varmista = [&w] {
        if (koukut().varmistaGriditiedotMyTi) koukut().varmistaGriditiedotMyTi(w);
    };
    if (gKirjataanLahetetyksi) return;
    if (gMyTallennaPainettu > 0) return;
    if (!Otsikkokentat::pakollisuusSallii(false, varmista)) return;
    kerran(gMyTallennaPainettu, [&w] { mnuTiedostoTallennaMyyntitilaus_Click(w); });
}

void cmdTallenna_Click(frmOstotilaus& w) {
    kerran(gOsTallennaPainettu, [&w] { mnuTiedostoTallennaOstotilaus_Click(w); });
}

} // namespace Tallennus
