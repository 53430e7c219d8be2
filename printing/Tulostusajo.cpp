// The document print run, the print commands and the own-layout print of both order
// windows, written once over the window class.
#include "printing/Tulostusajo.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/windows/Otsikkokentat.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/TextFile.h"
#include "printing/Eraajo.h"
#include "printing/Lomakesovitus.h"
#include "printing/Sarakeasettelut.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/Valuuttatulostus.h"
#include "registers/Tilausikkunat.h"
#include "shell/Aloitus.h"
#include "shell/frmMDI.h"

#include <type_traits>
#include <vector>

namespace Tulostusajo {

namespace {

using Tilausikkunat::Otsikkotaulu;
namespace yht = Tilausikkunayhteiset;

// The progress mark of printing: the menu commands set "ipv1", the print command "ipv2".
QString gVianetsinta;

// Decided at compile time, so a branch under "if constexpr" may use controls that only one of the
// two windows has.
template <class W> constexpr bool onOsto() {
    return std::is_same_v<W, frmOstotilaus>;
}

template <class W> QString ikkunanNimi() {
    return onOsto<W>() ? QStringLiteral("frmOstotilaus") : QStringLiteral("frmMyyntitilaus");
}

// The header table of the side, shared by the whole program and not owned by the window. Values
// sit in column 1: row 0 is the order number, row 1 the order date, and a '#' in row 2 asks for
// the print in the other currency.
template <class W> Otsikkotaulu& otsikot() {
    if constexpr (onOsto<W>())
        return Tilausikkunat::gOsOts1;
    else
        return Tilausikkunat::gMyOts1;
}

// The grid that shows the header table. Code that writes to the table must refresh it, as
// vapaaNumero does.
template <class W> forms::UnboundGrid& otsikkogridi(W& w) {
    if constexpr (onOsto<W>())
        return w.grdOsOts1;
    else
        return w.grdMyOts1;
}

template <class W> const tulostus::TulostusPuoli& tulostuspuoli() {
    return onOsto<W>() ? tulostus::ostopuoli() : tulostus::myyntipuoli();
}

// A row past the end, a table without a value column and a Null all give an empty text, so callers
// may ask for a high row, such as 14, without checking the size first. A negative row is not
// caught.
QString arvo(const Otsikkotaulu& t, int rivi) {
    if (rivi >= t.riveja() || t.sarakkeita() < 2) return QString();
    const QVariant& v = t(rivi, 1);
    return rt::IsNull(v) ? QString() : rt::CStr(v);
}

// Runs the side's hook; an unset hook makes this do nothing. pakollisetTaytetty does not call it
// directly but hands it on as a callback.
template <class W> void varmistaGriditiedot(W& w) {
    const Tallennus::Koukut& k = Tallennus::koukut();
    if constexpr (onOsto<W>()) {
        if (k.varmistaGriditiedotOsTi) k.varmistaGriditiedotOsTi(w);
    } else if (k.varmistaGriditiedotMyTi) {
        k.varmistaGriditiedotMyTi(w);
    }
}

template <class W> bool pakollisetTaytetty(W& w) {
    return Otsikkokentat::pakollisuusSallii(onOsto<W>(), [&w] { varmistaGriditiedot(w); });
}

template <class W> void rekisteriin() {
    if constexpr (onOsto<W>())
        Syotto::TallennaToimittajaKortistoon();
    else
        Syotto::TallennaAsiakasKortistoon();
}

// Bof and Eof both true means an empty set. A missing or closed set counts as empty too and has to
// be ruled out before the ends are asked for.
bool rivejaOn(forms::DataControl& dat) {
    const db::Recordset rs = dat.Recordset();
    return !rs.isNothing() && rs.isOpen() && !(rs.Bof() && rs.Eof());
}

// "2", "2 kpl": the number at the start, rounded; nothing (0) is one copy.
int kopiomaara(const QString& teksti) {
    // Text without a number at the start counts as 0 and so gives one copy. A negative number
    // stays negative, and ajo then prints no document.
    const int n = int(rt::Round(rt::Val(teksti)));
    return n == 0 ? 1 : n;
}

// A job that something left open goes no further: the next print starts its own.
void peruAvoinTyo() {
    print::Printer& p = print::printer();
    if (p.jobOpen()) p.KillDoc();
}

// The order of the tests decides when several apply: an address card takes its own layout even if
// the delivery note option is on, and that option wins over the receipt mark. Address card and
// receipt use the basic setting alone; the others look at the customer's or supplier's card first.
template <class W> QString valitseSovitus(W& w, const Merkit& m) {
    using LsPerustiedot::Perustieto_ex;
    if constexpr (onOsto<W>()) {
        return korttisovitus(Aloitus::gToimittajaTaulu, w.txtTavToimNo.Text(),
                             QStringLiteral("Ostotilauslomake"), QStringLiteral("OSTOTILAUSSOVITUS"));
    } else {
        if (m.osoitekortti) return Perustieto_ex(QStringLiteral("OSOKORTTISOVITUS"));
        if (w.optLahete.Value() || m.pakkauslista)
            return korttisovitus(QStringLiteral("Asiakkaat"), w.txtAsno.Text(),
                                 QStringLiteral("Lähetelomake"), QStringLiteral("LÄHETESOVITUS"));
        if (m.kateiskuitti) return Perustieto_ex(QStringLiteral("KUITTISOVITUS"));
        return korttisovitus(QStringLiteral("Asiakkaat"), w.txtAsno.Text(),
                             QStringLiteral("Tilausvahvistuslomake"), QStringLiteral("MYYNTITILAUSSOVITUS"));
    }
}

// Address cards take their count from header row 14 of the order, the other documents from the
// basic settings. The delivery note is known here by the caption of the stage panel, not by the
// option button that valitseSovitus looks at.
template <class W> int kopiot(W& w, const Merkit& m) {
    using LsPerustiedot::Perustieto_ex;
    if constexpr (onOsto<W>()) {
        return kopiomaara(Perustieto_ex(QStringLiteral("OSTOTILAUKSIAKPL")));
    } else {
        if (m.osoitekortti) return kopiomaara(arvo(Tilausikkunat::gMyOts1, 14));
        if (w.pnlVaihe.Caption() == QStringLiteral("Lähete"))
            return kopiomaara(Perustieto_ex(QStringLiteral("LÄHETTEITÄKPL")));
        return kopiomaara(Perustieto_ex(QStringLiteral("MYYNTITILAUKSIAKPL")));
    }
}

// The save question by the kind option selected; a plain question when none is.
template <class W> QString tallennuskysymys(W& w) {
    // The first selected option in the list gives the question.
    std::vector<std::pair<forms::OptionButton*, const char*>> lajit;
    if constexpr (onOsto<W>())
        lajit = {{&w.optOstoslista, "Tallennetaanko ostoslista?"},
                 {&w.optTarjouspyynto, "Tallennetaanko tarjouspyyntö?"},
                 {&w.optOstotilaus, "Tallennetaanko ostotilaus?"},
                 {&w.optSaapunutOstotilaus, "Tallennetaanko saapunut ostotilaus?"}};
    else
        lajit = {{&w.optLahete, "Tallennetaanko lähete?"},
                 {&w.optMyyntitilaus, "Tallennetaanko myyntitilaus?"},
                 {&w.optLahetettyMyyntitilaus, "Tallennetaanko lähetetty myyntitilaus?"},
                 {&w.optTarjous, "Tallennetaanko tarjous?"}};
    for (const auto& [optio, kysymys] : lajit)
        if (optio->Value()) return QString::fromUtf8(kysymys);
    return QStringLiteral("Tallennetaanko?");
}

// Runs after a successful print. Answering no leaves the window and its document untouched; a save
// that succeeds empties the window for a new order.
template <class W> void kysyTallennus(W& w, bool silmukassa, bool vastarahassa) {
    forms::setMousePointer(forms::vbDefault);
    if (forms::MsgBox(tallennuskysymys(w), forms::vbYesNo) != forms::vbYes) return;
    forms::setMousePointer(forms::vbHourglass);
    Otsikkotaulu& ots = otsikot<W>();
    // Gives the row its '#' back if it is missing, because komento chooses the currency print by
    // that mark. "EUR" becomes "EUR#", and a text that already has the mark is left alone.
    if (vastarahassa && ots.riveja() > 2 && !arvo(ots, 2).contains(QLatin1Char('#')))
        ots(2, 1) = arvo(ots, 2) + QLatin1Char('#');
    bool tallennettu = false;
    if constexpr (onOsto<W>())
        tallennettu = Tallennus::TallennaOstotilaus(w, silmukassa);
    else
        tallennettu = Tallennus::TallennaMyyntitilaus(w, silmukassa);
    // Looked at before the save result, since a cancelled save must not empty the window. The flag
    // is shared, so it is cleared here and does not carry over to the next save.
    if (LsGlobaalit::gTallennusPeruttu) {
        // The user kept the number from being overwritten: the window stays as it is.
        LsGlobaalit::gTallennusPeruttu = false;
    } else if (tallennettu) {
        // A save that failed (and was reported) keeps the document for another try.
        if constexpr (onOsto<W>())
            w.UusiOstotilaus();
        else
            w.UusiMyyntitilaus();
    }
    forms::setMousePointer(forms::vbDefault);
}

// The print run itself: rows are checked, the job is started, copies and layout are chosen, the
// document is printed and the save question asked. It does not look at mandatory fields, date or
// order number; komento does that for the runs that need it.
template <class W> Tulos ajo(W& w, const Merkit& m) {
    constexpr bool osto = onOsto<W>();
    const QString ikkuna = ikkunanNimi<W>();
    // Read at the start and kept, because palauta runs before kysyTallennus needs the answer.
    const bool vastarahassa = Valuuttatulostus::vastarahassa(osto);
    try {
        if (!rivejaOn(w.datTuoterivit)) {
            forms::MsgBox(osto ? QStringLiteral("Et voi tulostaa ostotilausta, jossa ei ole tuoterivejä")
                               : QStringLiteral("Et voi tulostaa myyntitilausta, jossa ei ole tuoterivejä"));
            return Tulos::EiTulostettu;
        }
        // Comes after the row check, so an order without rows never starts a job. The caller can
        // tell this outcome from a failed print by its own result value.
        if (!EuroBasYht2::fe_AloitaTulostus()) return Tulos::TulostinPeruttu;
        forms::setMousePointer(forms::vbHourglass);
        {
        // The job reads each settings and layout file once, a missing one included.
        rt::FileReadScope lukukerta;
        // Both choices are made inside the read scope, which ends with this block and so is closed
        // before the save question.
        const int n = kopiot(w, m);
        const QString sovitus = valitseSovitus(w, m);
        const QString kortisto =
            osto ? QStringLiteral("toimittajakortiston") : QStringLiteral("asiakaskortiston");
        QString virhe;
        if (sovitus.trimmed().isEmpty())
            virhe = QStringLiteral("Lomakesovitusta ei ole määritelty. Käy määrittämässä valitsemalla "
                                   "Määritä|Perustiedot|Tiedostot ja tulostus tai syötä se ") +
                    kortisto + QStringLiteral(" ko. sarakkeeseen.");
        else if (!EuroBasYht2::fe_OnkoTiedosto(sovitus))
            virhe =
                QStringLiteral("Lomakesovitusta '") + sovitus +
                QStringLiteral(" ei ole löydy. Korjaa määritys valitsemalla Määritä|Perustiedot|Tiedostot ja "
                               "tulostus tai syötä lomakesovitustiedoston nimi ") +
                kortisto + QStringLiteral(" ko. sarakkeeseen.");
        // The job is already started at this point. It is thrown away before the message opens, so
        // nothing half begun stays waiting behind the box.
        if (!virhe.isEmpty()) {
            peruAvoinTyo();
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(virhe);
            return Tulos::EiTulostettu;
        }
        // With a count below 1 the engine is not called at all, yet the run goes on as printed and
        // may still ask about saving. The packing list mark is passed on for sales only.
        if (n >= 1 && !tulostus::TulostaAsiakirja(tulostuspuoli<W>(), sovitus, n, !osto && m.pakkauslista,
                                                  vastarahassa))
            return Tulos::EiTulostettu; // reported by the engine; nothing is saved after it
        }
        Valuuttatulostus::palauta(osto);
        // A batch run and a cash receipt end here without the save question.
        if (LsGlobaalit::gEraajoTulostus || (!osto && m.kateiskuitti)) {
            forms::setMousePointer(forms::vbDefault);
            return Tulos::Tulostettu;
        }
        kysyTallennus(w, m.silmukassa, vastarahassa);
        return Tulos::Tulostettu;
    } catch (const korvio::RuntimeError&) {
        // A failure while ending the job is swallowed, so that the pointer is still restored and
        // the original error reported.
        try {
            print::printer().EndDoc();
        } catch (...) {
        }
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(
            5059, ikkuna,
            (osto ? QStringLiteral("TulostaOstotilaus2: ") : QStringLiteral("TulostaMyyntitilaus2: ")) +
                QStringLiteral("muu"));
        return Tulos::EiTulostettu;
    }
}

// Gives the order a number that is still free, if the option for this side is on. Loop prints,
// batch runs and an opened saved order keep the number they have.
template <class W> void vapaaNumero(W& w, bool silmukassa) {
    constexpr bool osto = onOsto<W>();
    if (silmukassa || LsGlobaalit::gEraajoTulostus || LsGlobaalit::gTallennettuAuki) return;
    if (!(osto ? Tilausoptiot::etsiVapaaOstotilausnumero() : Tilausoptiot::etsiVapaaMyyntitilausnumero()))
        return;
    Otsikkotaulu& ots = otsikot<W>();
    const QString nyt = arvo(ots, 0);
    const int vapaa = osto ? Ostotilaus::VerkossakinVapaaOstotilausnumero(nyt)
                           : Myyntitilaus::VerkossakinVapaaMyyntitilausnumero(nyt);
    // 0 is a failed search (reported there): the number stays.
    if (vapaa <= 0 || QString::number(vapaa) == nyt) return;
    // The table is changed first and the grid redrawn from it: if "1005" is taken and the search
    // returns 1006, both the window and the paper show 1006.
    ots(0, 1) = QString::number(vapaa);
    otsikkogridi(w).Refresh();
}

// The full print command. The date question comes before the number search, so refusing it leaves
// the order number as it was; the search comes before the print, so the paper carries the final
// number.
template <class W> Tulos komento(W& w, bool silmukassa, bool pakkauslista) {
    if (!pakollisetTaytetty(w)) return Tulos::EiTulostettu;
    Otsikkotaulu& ots = otsikot<W>();
    if (!LsGlobaalit::gEraajoTulostus && !LsGlobaalit::gTallennettuAuki) {
        // Asked only for an order being worked on, not in a batch run or for an opened saved
        // order. The second button is the default, so plain Enter answers no and stops the print.
        const QDate paiva = rt::CDate(arvo(ots, 1)).date();
        if (paiva != QDate::currentDate() &&
            forms::MsgBox(QStringLiteral("HUOM! Tilauspäivä on eri kuin kuluva päivä.\nTulostetaanko silti?"),
                          forms::vbYesNo + forms::vbDefaultButton2,
                          QStringLiteral("Tarkista päivämäärä")) != forms::vbYes)
            return Tulos::EiTulostettu;
    }
    vapaaNumero(w, silmukassa);
    gVianetsinta = QStringLiteral("ipv2");
    // The mark in header row 2 sends the order through the currency print instead of the plain run
    // below.
    if (arvo(ots, 2).contains(QLatin1Char('#')))
        return Valuuttatulostus::TulostaLaskuVastarahassa(w, silmukassa);
    if constexpr (onOsto<W>())
        return TulostaOstotilaus2(w, silmukassa);
    else
        return TulostaMyyntitilaus2(w, Merkit{silmukassa, pakkauslista, false, false});
}

// Prints the order with a layout file the user picks. It goes straight to the layout engine: there
// is no copy count from the settings and no save question.
template <class W> void omalomake(W& w) {
    yht::komento(5007, ikkunanNimi<W>(), QStringLiteral("TulostaOmalomake"), [&w] {
        forms::CommonDialog& cd = forms::instance<frmMDI>().CommonDialog1;
        cd.InitDir = gFirmanPolku;
        // The dialog belongs to the main window and is shared, so a name left by an earlier use
        // has to be cleared before it opens and after a cancel.
        cd.FileName.clear();
        cd.DefaultExt = QStringLiteral("lom");
        cd.DialogTitle = QStringLiteral("Tulosta omalomake");
        cd.Filter = QStringLiteral("Lomakesovitus (*.lom)|*.lom||");
        cd.Flags = 4096 + 4; // the file must exist; no read-only box
        cd.CancelError = false;
        cd.ShowOpen();
        if (cd.wasCancelled() || cd.FileName.isEmpty()) {
            cd.FileName.clear();
            return;
        }
        const QString sovitus = cd.FileName;
        // Only after a file has been chosen, so a cancelled dialog does not change the order
        // number.
        vapaaNumero(w, false);
        tulostus::TulostaLomake(tulostuspuoli<W>(), sovitus);
    });
}

// The click count of a print button: a click that reaches the button while its own print
// still runs (its message boxes let clicks through) does nothing. The count goes back on
// every way out of the print, a failure included.
class Painallus {
  public:
    // Holds a reference to the shared counter, which must outlive the object. The first click
    // raises it to 1; a click during its message box makes it 2, finds it is not the first, and
    // puts it back to 1 on leaving. Copying is barred because each copy would lower the count once
    // more.
    explicit Painallus(int& laskuri) : m_laskuri(laskuri) { ++m_laskuri; }
    ~Painallus() { --m_laskuri; }
    Painallus(const Painallus&) = delete;
    Painallus& operator=(const Painallus&) = delete;
    bool ensimmainen() const { return m_laskuri == 1; }

  private:
    int& m_laskuri;
};

// One pair of counters for each window class, shared by all windows of that class. The print
// button and the packing list button are counted apart, so neither blocks the other.
template <class W> struct Laskurit {
    static inline int TulostaPainettu = 0;
    static inline int PakkauslistaPainettu = 0;
};

// Exists for its side effect: initialising it at program start registers the reset. The packing
// list counter of the purchase window is left out because no purchase command raises it.
const bool kNollaus = [] {
    Globaalit::addSharedStateReset([] {
        gVianetsinta.clear();
        Laskurit<frmMyyntitilaus>::TulostaPainettu = 0;
        Laskurit<frmMyyntitilaus>::PakkauslistaPainettu = 0;
        Laskurit<frmOstotilaus>::TulostaPainettu = 0;
    });
    return true;
}();

// Joins the commands both windows have. The handlers hold the window by reference, so it must live
// as long as they can be called; the window name is copied into them because the local ends with
// this function.
template <class W> void kytkeYhteiset(W& w) {
    const QString ikkuna = ikkunanNimi<W>();
    for (forms::Control* c : std::initializer_list<forms::Control*>{&w.mnuTiedostoTulostaLasku, &w.cmdTulosta,
                                                                    &w.cmdOmalomake, &w.mnuTulostaOmalomake})
        c->setEnabled(true);
    w.cmdTulosta.Click = [&w, ikkuna] {
        yht::komento(5062, ikkuna, QStringLiteral("cmdTulosta_Click"), [&w] {
            if (!pakollisetTaytetty(w)) return;
            // The sales button ignores clicks while an order is being booked as sent; the purchase
            // side has no such state here.
            if constexpr (!onOsto<W>())
                if (Tilausikkunat::gKirjataanLahetetyksi) return;
            // Must be a named object: it keeps the count up until the handler ends, through the
            // register offer, the print and the save question. A temporary would lower it at once.
            Painallus painallus(Laskurit<W>::TulostaPainettu);
            if (!painallus.ensimmainen()) return;
            rekisteriin<W>();
            komento(w, false, false);
        });
    };
    w.mnuTiedostoTulostaLasku.Click = [&w, ikkuna] {
        yht::komento(5130, ikkuna, QStringLiteral("mnuTiedostoTulostaLasku_Click"), [&w] {
            // The purchase item offers the supplier to the register before the mandatory
            // fields are looked at (the print command looks at them then).
            if constexpr (!onOsto<W>())
                if (!pakollisetTaytetty(w)) return;
            rekisteriin<W>();
            komento(w, false, false);
        });
    };
    w.cmdOmalomake.Click = [&w, ikkuna] {
        yht::komento(5061, ikkuna, QStringLiteral("cmdOmalomake_Click"), [&w] {
            if (!pakollisetTaytetty(w)) return;
            if constexpr (!onOsto<W>())
                if (Tilausikkunat::gKirjataanLahetetyksi) return;
            rekisteriin<W>();
            omalomake(w);
        });
    };
    w.mnuTulostaOmalomake.Click = [&w, ikkuna] {
        yht::komento(5142, ikkuna, QStringLiteral("mnuTulostaOmalomake_Click"), [&w] {
            if constexpr (onOsto<W>())
                if (!pakollisetTaytetty(w)) return;
            omalomake(w);
        });
    };
    Sarakeasettelut::kytke(w);
    Eraajo::kytke(w);
}

} // namespace

// Finds the layout for a customer or supplier: the file named on their card, otherwise the basic
// setting. An empty number, no open register, no card, an empty column or a file that does not
// exist all lead to the basic setting. That one is returned unchecked, and ajo tests it before
// printing.
QString korttisovitus(const QString& taulu, const QString& numero, const QString& sarake,
                      const QString& perusavain) {
    const QString avain = numero.trimmed();
    if (!avain.isEmpty() && !gdbkvx.isEmpty()) {
        db::Database kanta = db::OpenDatabase(gdbkvx, false, true);
        kanta.ensureKeyIndex(taulu, QStringLiteral("Numero"));
        // The number comes from the window and is quoted as a text value. Table and column go into
        // the brackets as they are, so callers must pass real register names there and never typed
        // text.
        db::Recordset kortti =
            kanta.OpenRecordset(QStringLiteral("SELECT [") + sarake + QStringLiteral("] FROM [") + taulu +
                                    QStringLiteral("] WHERE [Numero] = ") + db::sql::quote(avain),
                                db::dbOpenSnapshot);
        if (!kortti.Eof()) {
            const QVariant v = kortti.Fields(0).Value();
            const QString tiedosto = rt::IsNull(v) ? QString() : rt::CStr(v).trimmed();
            if (!tiedosto.isEmpty() && EuroBasYht2::fe_OnkoTiedosto(tiedosto)) return tiedosto;
        }
    }
    return LsPerustiedot::Perustieto_ex(perusavain);
}

// Goes straight to the run, without the mandatory fields, the date question, a new number or the
// currency choice. The cash receipt and the address cards enter here, and komento does so after
// its own checks.
Tulos TulostaMyyntitilaus2(frmMyyntitilaus& w, const Merkit& merkit) {
    return ajo(w, merkit);
}

Tulos TulostaOstotilaus2(frmOstotilaus& w, bool silmukassa) {
    return ajo(w, Merkit{silmukassa, false, false, false});
}

// The whole command with its checks and questions, for callers outside the window's own buttons.
Tulos TulostaMyyntitilaus(frmMyyntitilaus& w, bool silmukassa, bool pakkauslista) {
    return komento(w, silmukassa, pakkauslista);
}

Tulos TulostaOstotilaus(frmOstotilaus& w, bool silmukassa) {
    return komento(w, silmukassa, false);
}

void TulostaOmalomake(frmMyyntitilaus& w) {
    omalomake(w);
}

void TulostaOmalomake(frmOstotilaus& w) {
    omalomake(w);
}

// The shared commands first, then those only the sales window has: the order menu item, the
// packing list and the address cards.
void kytke(frmMyyntitilaus& w) {
    kytkeYhteiset(w);
    const QString ikkuna = ikkunanNimi<frmMyyntitilaus>();
    for (forms::Control* c : std::initializer_list<forms::Control*>{&w.mnuTulostaMyyntitilaus,
                                                                    &w.cmdPakkauslista, &w.cmdOsoitekortit})
        c->setEnabled(true);
    w.mnuTulostaMyyntitilaus.Click = [&w] {
        // Set before the command name is put together, so a reported error reads
        // "mnuTulostaMyyntitilaus_Click ipv1". komento later changes the mark to "ipv2", but the
        // name already passed on keeps the first one.
        gVianetsinta = QStringLiteral("ipv1");
        yht::komento(5139, QStringLiteral("frmMyyntitilaus"),
                     QStringLiteral("mnuTulostaMyyntitilaus_Click ") + gVianetsinta, [&w] {
                         if (!pakollisetTaytetty(w)) return;
                         rekisteriin<frmMyyntitilaus>();
                         komento(w, false, false);
                     });
    };
    w.cmdPakkauslista.Click = [&w, ikkuna] {
        yht::komento(5062, ikkuna, QStringLiteral("cmdPakkauslista_Click"), [&w] {
            if (!pakollisetTaytetty(w)) return;
            if (Tilausikkunat::gKirjataanLahetetyksi) return;
            // Uses a counter of its own. Unlike the print button, the packing list does not offer
            // the customer to the register.
            Painallus painallus(Laskurit<frmMyyntitilaus>::PakkauslistaPainettu);
            if (!painallus.ensimmainen()) return;
            komento(w, false, true);
        });
    };
    w.cmdOsoitekortit.Click = [&w] {
        if (Tilausikkunat::gKirjataanLahetetyksi) return;
        // Past komento on purpose of the call: an address card needs no date question and must not
        // renumber the order.
        TulostaMyyntitilaus2(w, Merkit{false, false, false, true});
    };
}

// Beyond the shared commands the purchase window has only its order menu item, which works like
// the one of the sales window.
void kytke(frmOstotilaus& w) {
    kytkeYhteiset(w);
    w.mnuTulostaOstotilaus.setEnabled(true);
    w.mnuTulostaOstotilaus.Click = [&w] {
        gVianetsinta = QStringLiteral("ipv1");
        yht::komento(5139, QStringLiteral("frmOstotilaus"),
                     QStringLiteral("mnuTulostaOstotilaus_Click ") + gVianetsinta, [&w] {
                         if (!pakollisetTaytetty(w)) return;
                         rekisteriin<frmOstotilaus>();
                         komento(w, false, false);
                     });
    };
}

} // namespace Tulostusajo
