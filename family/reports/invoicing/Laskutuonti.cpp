#include "family/reports/invoicing/Laskutuonti.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/SyottoRivilaskenta.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/windows/Asiakirjalajit.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/Tilaussyotto.h"
#include "orders/windows/TmvGlobaalit.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

#include <optional>

namespace Laskutuonti {
namespace {

using Tekstituonti::eiArvoa;

constexpr int kOsapuoli = 13;
constexpr int kLaskurivi = 14;

// The purchase working-row columns of the 14 row lines, and the lines that are numbers.
const QStringList& laskurivinSarakkeet() {
    static const QStringList s = {"Tuotenumero",       "Tuoteryhmä",         "Nimike",
                                  "Määrä",             "Yksikkö",            "a-hinta valuutassa",
                                  "yhteensä valuutassa", "ale % valuutassa", "ale valuutassa",
                                  "netto valuutassa",  "alv % valuutassa",   "alv valuutassa",
                                  "brutto valuutassa", "kp-tili"};
    return s;
}
bool laskurivinLuku(int i) {
    return i == 3 || (i >= 5 && i <= 12);
}

// A party's number into its box and the window's own lookup by number, the linked lookup
// flag held meanwhile.
void haeOsapuoli(forms::TextBox& laatikko, const QString& numero, const QString& kohde, bool& lippu) {
    forms::instance<frmToimittaja>().datToimittaja.Refresh();
    forms::DoEvents();
    laatikko.setText(eiArvoa(numero) ? QString() : numero);
    try {
        laatikko.SetFocus();
    } catch (const korvio::RuntimeError&) {
    }
    forms::DoEvents();
    lippu = true;
    try {
        Tilaussyotto::HaeNumerolla(kohde);
    } catch (...) {
        lippu = false;
        throw;
    }
    lippu = false;
    forms::DoEvents();
}

// A row into the working rows: a row without a name and without a price is the product's
// number and quantity, typed as the user would, and filled from the product register; any
// other row is written whole. Either is then computed from its unit price on.
void lisaaRivi(frmOstotilaus& w, const QStringList& r) {
    forms::DataControl& dat = w.datTuoterivit;
    const double maara = EuroBasYht2::fe_yleisval(r[3]);
    if (r[2].isEmpty() && EuroBasYht2::fe_yleisval(r[5]) == 0) {
        w.liitos.lisaaTuoterivit({Tilausikkunat::Tulorivi{r[0], maara, QString()}});
        forms::DataRecordset rs = dat.Recordset();
        if (rs.Bof() || rs.Eof() || rs[QStringLiteral("Tuotenumero")].text() != r[0].trimmed()) return;
    } else {
        const QStringList& kentat = laskurivinSarakkeet();
        forms::DataRecordset rs = dat.Recordset();
        rs.AddNew();
        for (int i = 0; i < kLaskurivi; ++i)
            rs[kentat[i]] = laskurivinLuku(i) ? QVariant(EuroBasYht2::fe_yleisval(r[i])) : QVariant(r[i]);
        rs[QStringLiteral("Määrä")] = maara;
        rs.Update();
        rs.MoveLast();
    }
    Syotto::LaskeTuoterivinLuvutOsTi(5);
    forms::DataControl::recordsetChanged(dat.Recordset());
    w.grdTuoterivit.Refresh();
}

// True when the invoice was stored; nothing when the import stops here (a new supplier could
// not be given a number, and the user has been told).
std::optional<bool> tuoLasku(frmOstotilaus& w, const Lasku& l, bool versio12,
                             Tekstituonti::Osapuolirekisteri& rekisteri, const QString& polku) {
    forms::DoEvents();
    QStringList numerot;
    if (!Tekstituonti::osapuoltenNumerot(rekisteri, {&l.toimittaja, &l.nouto}, numerot, polku, l.rivinumero,
                                         QStringLiteral("Tuo laskut tekstitiedostosta"), QStringLiteral("laskua")))
        return std::nullopt;
    // Of the three header values only a date in the second becomes the document's date; the
    // invoice window's other header values have no place in this window.
    if (versio12 && !eiArvoa(l.otsikot[1]) && rt::IsDate(l.otsikot[1])) {
        gOsOts1(1, 1) = l.otsikot[1];
        w.grdOsOts1.Refresh();
    }
    haeOsapuoli(w.txtTavToimNo, numerot[0], QStringLiteral("tav.toim."), Tilaussyotto::gHaetaanTavToim);
    haeOsapuoli(w.txtNoutoNo, numerot[1], QStringLiteral("nouto"), Tilaussyotto::gHaetaanNouto);
    for (const QStringList& r : l.rivit)
        lisaaRivi(w, r);
    LsTiedosto::TallennaUudetTuotteet(QStringLiteral("silmukassa"));
    Syotto::LaskeSummat();
    // Every document draws its identifier through the ordinary save, in its own transaction.
    const bool tallennettu = Tallennus::TallennaOstotilaus(w, true);
    Asiakirjalajit::UusiOstotilausSilmukassa(w);
    return tallennettu;
}

// The batch's end, whatever way it ends: the register windows' column layouts back, the end
// hook, the batch flag and connections cleared and a new document in the window. Each step
// runs even when one before it fails.
void lopetaTuonti(frmOstotilaus& w, bool alkoi, db::Recordset& maksuehdot) {
    const auto yrita = [](const std::function<void()>& askel) {
        try {
            askel();
        } catch (const korvio::RuntimeError&) {
        }
    };
    yrita([] {
        if (auto* t = forms::loadedInstance<frmToimittaja>())
            EuroBasYht2::se_LueGridLeveydet(*t, Globaalit::gFirmanPolku + QStringLiteral("levtoios.oma"));
    });
    yrita([] {
        auto* t = forms::loadedInstance<frmTuote>();
        if (!t) return;
        EuroBasYht2::se_LueGridLeveydet(*t, Globaalit::gFirmanPolku + QStringLiteral("levtkos.oma"));
        QStringList kentat;
        for (int i = 0; i < t->grdTuote.ColumnCount(); ++i)
            kentat << t->grdTuote.Columns(i).DataField();
        Aloitus::PiilotaHintatiedotTuoteikkunasta(t->grdTuote, kentat);
    });
    if (alkoi) yrita([] { TmvGlobaalit::TuontiPaattyy(); });
    Aloitus::gSilmukassa = false;
    Tilaussyotto::gHaetaanTavToim = false;
    Tilaussyotto::gHaetaanNouto = false;
    LsGlobaalit::gSilmukkaOtsikot = {};
    LsGlobaalit::gSilmukkaRivit = {};
    maksuehdot = {};
    yrita([&w] { Asiakirjalajit::UusiOstotilaus(w); });
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

Laskutiedosto jasenna(const QString& teksti) {
    const QStringList rivit = Tekstituonti::tiedostonRivit(teksti);

    Laskutiedosto t;
    const int n = int(rivit.size());
    int i = 0;
    if (n >= 2 && rivit[0].compare(QLatin1String("versio 1.2"), Qt::CaseInsensitive) == 0 &&
        rivit[1] == QLatin1String("*")) {
        t.versio12 = true;
        i = 2;
    }
    const int otsikoita = t.versio12 ? 3 : 0;
    while (i < n) {
        if (n - i < otsikoita + 2 * kOsapuoli + 3) {
            t.katkennut = true;
            break;
        }
        Lasku l;
        l.rivinumero = i + 1;
        l.otsikot = rivit.mid(i, otsikoita);
        i += otsikoita;
        l.toimittaja.rivit = rivit.mid(i, kOsapuoli);
        l.nouto.rivit = rivit.mid(i + kOsapuoli, kOsapuoli);
        l.otsikot2 = rivit.mid(i + 2 * kOsapuoli, 3);
        i += 2 * kOsapuoli + 3;
        if (!Tekstituonti::lueRivit(rivit, i, kLaskurivi,
                                    [&](int alku) { l.rivit.append(rivit.mid(alku, kLaskurivi)); })) {
            t.katkennut = true;
            break;
        }
        t.laskut.append(l);
    }
    return t;
}

void mnuTuoLaskutTekstitiedostosta(frmOstotilaus& w) {
    const QString rutiini = QStringLiteral("mnuTuoLaskutTekstitiedostosta");
    QString polku;
    try {
        polku = Tekstituonti::valitseTiedosto(w.CommonDialog1, QStringLiteral("Tuo laskut tekstitiedostosta"),
                                              QStringLiteral("Kaikki tiedostot (*.*)|*.*||"));
    } catch (...) {
        EuroBasYht2::se_Pulma(147, QStringLiteral("frmOstotilaus"), rutiini);
        return;
    }
    if (polku.isEmpty()) return;

    // The import starts from an empty window: the document in it is not lost unasked.
    if (!Asiakirjalajit::TarkistaTallennus(w, [&w] { return Tallennus::TallennaOstotilaus(w); })) return;

    int tallennettu = 0;
    QStringList tallentamatta; // the first lines of the invoices whose save did not go through
    bool katkennut = false;
    bool alkoi = false;
    db::Recordset maksuehdot;
    try {
        const Laskutiedosto tiedosto = jasenna(Tekstituonti::tiedostonTeksti(polku));
        katkennut = tiedosto.katkennut;

        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        Tekstituonti::Osapuolirekisteri rekisteri(kanta, Tekstituonti::toimittajapuoli());
        Asiakirjalajit::UusiOstotilaus(w);
        Aloitus::gSilmukassa = true;
        alkoi = true;
        TmvGlobaalit::TuontiAlkaa();
        // The batch's connections: the documents' headers and rows the numbering reads, and
        // the payment terms.
        LsGlobaalit::gSilmukkaOtsikot = kanta.OpenRecordset(QStringLiteral("Ostotilausotsikot"), db::dbOpenDynaset);
        LsGlobaalit::gSilmukkaRivit = kanta.OpenRecordset(QStringLiteral("Ostotilausrivit"), db::dbOpenDynaset);
        maksuehdot = kanta.OpenRecordset(QStringLiteral("Maksuehdot"), db::dbOpenSnapshot);
        for (const Lasku& l : tiedosto.laskut) {
            const std::optional<bool> tallentui = tuoLasku(w, l, tiedosto.versio12, rekisteri, polku);
            if (!tallentui) break;
            if (*tallentui)
                ++tallennettu;
            else
                tallentamatta << QString::number(l.rivinumero);
        }
    } catch (...) {
        lopetaTuonti(w, alkoi, maksuehdot);
        EuroBasYht2::se_Pulma(147, QStringLiteral("frmOstotilaus"), rutiini);
        return;
    }
    lopetaTuonti(w, alkoi, maksuehdot);
    Tekstituonti::kerroTallentamatta(polku, QStringLiteral("Tuo laskut tekstitiedostosta"), QStringLiteral("laskut"),
                                     QStringLiteral("laskuja"), tallentamatta, tallennettu);
    if (katkennut)
        Tekstituonti::kerroKatkenneesta(polku, QStringLiteral("Tuo laskut tekstitiedostosta"),
                                        QStringLiteral("laskun"), QStringLiteral("laskut"),
                                        QStringLiteral("laskua"), tallennettu);
}

void asenna() {
    frmOstotilaus::laskutusrutiinit().tuoLaskut = [](frmOstotilaus& w) { mnuTuoLaskutTekstitiedostosta(w); };
}

} // namespace Laskutuonti
