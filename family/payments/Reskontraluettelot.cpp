/*
 * Prints ledger lists from a table of descriptions, and shows the invoices of a chosen period on
 * screen. Each list function passes its own name to tulostaLista, which looks up the description,
 * finds a loaded window holding the named data control, builds headings, widths and flags by
 * position, and hands them with a clone of the recordset to LuetteloPaperille. The period list
 * instead runs a modal dialog, turns its texts into bound query parameters and sends the snapshot
 * to the screen grid. asenna connects that list and the mailing labels to the order windows
 * through function members, so it has to run before they are used.
 */
#include "family/payments/Reskontraluettelot.h"

#include "family/payments/Reskontratarrat.h"
#include "family/payments/frmReskontra.h"
#include "family/reports/register-lists/Luettelot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "output/frmRuudulle.h"
#include "platform/db/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Grid.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Tulostuspalvelut.h"
#include "shell/frmPerustiedot.h"

#include <vector>

namespace KoRsTulosta {

QString gJaksoKohde;

namespace {

// The constant exists only for its initialiser, which registers the reset during static
// initialisation; addSharedStateReset must therefore be usable that early.
const bool kJaksokohteenNollaus = [] {
    Globaalit::addSharedStateReset([] { gJaksoKohde.clear(); });
    return true;
}();

// One ledger list: its routine, title key, data control and grid (with the offset of the
// grid's columns), number of positions, fixed headings, printed positions with their
// widths, right-aligned and summed positions, and the code its failures are reported with.
struct Reskontralista {
    // A position is a 0-based column of the recordset being printed. Each position named in the
    // vectors must be below `n`, because tulostaLista uses it as an index without checking.
    const char* rutiini;
    const char* laji;
    const char* data;
    const char* grid; // nullptr: the headings are the recordset's field names
    // Position p takes its heading from grid column p - siirto: with an offset of 2, position 5
    // reads grid column 3. Positions below the offset have no grid column and need a fixed heading
    // if they are to have one.
    int siirto;
    int n;
    std::vector<std::pair<int, const char*>> kiinteat;
    std::vector<std::pair<int, double>> leveydet;
    std::vector<int> oikealle;
    std::vector<int> summat;
    int koodi;
};

// Eleven of the 39 positions get a width, 19.5 in total; the other 28 keep the width 0 that
// tulostaLista gives them at first.
const std::vector<std::pair<int, double>> kKaikkiLeveydet = {{1, 0.5},  {2, 0.5}, {3, 0.5}, {4, 1},
                                                             {6, 1},    {7, 3},   {8, 2},   {12, 2},
                                                             {13, 2},   {14, 2},  {30, 5}};

// Both ends are included: tasan(4, 9, 1.8) gives six pairs, for positions 4 to 9. A start above
// the end gives an empty list.
std::vector<std::pair<int, double>> tasan(int alku, int loppu, double w) {
    std::vector<std::pair<int, double>> out;
    for (int p = alku; p <= loppu; ++p)
        out.emplace_back(p, w);
    return out;
}

// Takes the first list by value and appends to that copy. Calls whose first argument is a braced
// list must name T, since it cannot be deduced from braces.
template <class T> std::vector<T> yhdessa(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Finds a description by the routine's name. The table is static, so the returned reference stays
// valid and tulostaLista can keep a pointer to it for its error handler. An unknown name raises
// instead of returning an empty description.
const Reskontralista& lista(const char* rutiini) {
    static const std::vector<Reskontralista> listat = {
        {"ReskontratapahtumienLuetteloPaperille", "kaikki", "datKaikki", nullptr, 0, 39, {}, kKaikkiLeveydet,
         {13, 14}, {13, 14}, 297},
        {"AsReskontratapahtumienLuetteloPaperille", "as.kaikki", "datKaikki", nullptr, 0, 39, {}, kKaikkiLeveydet,
         {13, 14}, {13, 14}, 298},
        {"AvointenLuetteloPaperille", "avoimet", "datAvoimetLaskut", "grdAvoimetLaskut", 2, 10,
         {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}},
         {{2, 3.4}, {3, 1}, {4, 1.5}, {5, 2.1}, {6, 2.1}, {7, 2}, {8, 2}, {9, 1}}, {7, 8, 9}, {7, 8}, 293},
        {"AsAvointenLuetteloPaperille", "as.avoimet", "datAvoimetLaskut", "grdAvoimetLaskut", 2, 10,
         {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}},
         {{2, 3.7}, {3, 1}, {4, 1.2}, {5, 2.1}, {6, 2.1}, {7, 2}, {8, 2}, {9, 1}}, {7, 8, 9}, {7, 8}, 280},
        {"EraantyneidenLuetteloPaperille", "erääntyneet", "datEraantyneetLaskut", "grdEraantyneetLaskut", 2, 11,
         {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}},
         {{2, 3.2}, {3, 1}, {4, 1.5}, {5, 2}, {6, 2}, {7, 2}, {8, 1}, {9, 0.6}, {10, 2}}, {6, 7, 8, 9}, {6, 7},
         292},
        {"SuoritustenLuetteloPaperille", "suoritukset", "datSuoritukset", "grdSuoritukset", 1, 11, {},
         yhdessa<std::pair<int, double>>({{1, 1}, {2, 1.5}, {3, 2.3}}, yhdessa(tasan(4, 9, 1.8), {{10, 1.1}})),
         {4, 5, 6, 7, 8, 9}, {4, 6, 7, 8, 9}, 285},
        {"AvoimetPerPvmLuetteloPaperille", "avoimet-per-pvm", "datAvoimetPerPvm", "grdAvoimetPerPvm", 3, 13,
         {{0, "Tila"}, {1, "Laskuntunniste"}, {2, "Reskontratunniste"}, {12, "Kassa-ale "}},
         yhdessa<std::pair<int, double>>({{3, 2.7}, {4, 1.1}, {5, 1.5}}, tasan(6, 11, 1.8)), {8, 9, 11},
         {8, 9, 11}, 289},
        {"MyMaAsJaksoLuetteloPaperille", "mymaasjakso", "datMyohassaMaksetut", "grdMyohassaMaksetut", 3, 13,
         {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}, {2, "Asiakas"}, {3, "Asiakasnumero"}},
         {{2, 2.3}, {4, 1.6}, {5, 2}, {6, 1.5}, {7, 2}, {8, 1.5}, {9, 1}, {10, 1.5}, {11, 1}, {12, 1.5}},
         {6, 8, 9, 10, 11, 12}, {6, 8, 9, 10, 12}, 291},
        {"MyohaistenLuetteloPaperille", "myöhäiset", "datMyohassaMaksetut", "grdMyohassaMaksetut", 2, 13,
         {{0, "Laskuntunniste"}, {1, "Reskontratunniste"}, {2, "Asiakas"}, {3, "Asno"}},
         {{2, 1.5},
          {3, 1},
          {4, 1.5},
          {5, 1.7},
          {6, 1.5},
          {7, 1.7},
          {8, 1.5},
          {9, 1},
          {10, 1.5},
          {11, 1},
          {12, 1.5}},
         {6, 8, 9, 10, 11, 12}, {6, 8, 9, 10, 12}, 290},
    };
    for (const Reskontralista& l : listat)
        if (qstrcmp(l.rutiini, rutiini) == 0) return l;
    korvio::raise(korvio::err::InvalidProcedureCall);
}

// The first loaded window that has a control of this name.
forms::Form* ikkunaJollaOn(const QString& ohjain) {
    // The window is recognised by the control it holds, not by its type. If several loaded windows
    // have a control of that name, the order of Forms() decides which one is printed.
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->findControl(ohjain)) return f;
    korvio::raise(korvio::err::ObjectVariableNotSet,
                  QStringLiteral("Reskontraikkunaa ei löydy (") + ohjain + QLatin1Char(')'));
}

// The cast gives null both for a missing control and for one of another type, so either case
// raises here and the caller gets a usable reference.
template <class T> T& ohjain(forms::Form& ikkuna, const QString& nimi) {
    auto* c = dynamic_cast<T*>(ikkuna.findControl(nimi));
    if (!c) korvio::raise(korvio::err::ObjectVariableNotSet, QStringLiteral("Ohjainta ei löydy: ") + nimi);
    return *c;
}

void tulostaLista(const char* rutiini) {
    // Declared outside the try so that the handler can read the list's code. It stays null if the
    // lookup itself fails, and the failure is then reported with code 0.
    const Reskontralista* l = nullptr;
    try {
        forms::setMousePointer(forms::vbHourglass);
        l = &lista(rutiini);
        const QString laji = QString::fromUtf8(l->laji);
        forms::Form& ikkuna = *ikkunaJollaOn(QString::fromUtf8(l->data));
        // The list engine works on a clone rather than on the recordset object that the window's
        // data control holds.
        db::Recordset klooni = ohjain<forms::DataControl>(ikkuna, QString::fromUtf8(l->data)).Recordset().Clone();
        const forms::Grid* grid = l->grid ? &ohjain<forms::Grid>(ikkuna, QString::fromUtf8(l->grid)) : nullptr;

        QStringList otsikot;
        QList<double> leveydet;
        QList<bool> oikealle;
        QList<bool> summat;
        // Gives all four lists exactly `n` entries with neutral values, which the loops below then
        // overwrite by index.
        for (int p = 0; p < l->n; ++p) {
            QString otsikko;
            if (!grid)
                otsikko = EuroBasYht2::fe_RahayksikkoNimeen(klooni.Fields(p).Name());
            else if (p >= l->siirto)
                otsikko = grid->Columns(p - l->siirto).Caption();
            otsikot << otsikko;
            leveydet << 0.0;
            oikealle << false;
            summat << false;
        }
        // Runs after the grid captions so that a fixed heading wins. In "mymaasjakso" position 3
        // would otherwise carry the caption of grid column 0.
        for (const auto& [p, teksti] : l->kiinteat)
            otsikot[p] = QString::fromUtf8(teksti);
        // Has to follow the fixed headings: it completes "Kassa-ale ", whose trailing space is
        // meant for this, and an earlier addition would be overwritten.
        if (laji == QLatin1String("avoimet-per-pvm")) otsikot[12] += EuroBasYht2::fe_Rahayksikko();
        for (const auto& [p, w] : l->leveydet)
            leveydet[p] = w;
        for (int p : l->oikealle)
            oikealle[p] = true;
        for (int p : l->summat)
            summat[p] = true;

        QString ikkunanOtsikko = ikkuna.Caption();
        // This list takes its title from a text box on the window; the others use the window's
        // caption.
        if (laji == QStringLiteral("myöhäiset"))
            ikkunanOtsikko = ohjain<forms::TextBox>(ikkuna, QStringLiteral("txtOtsikko")).Text();

        // The all-items lists are about 23 cm wide: on portrait A4 their right-hand columns
        // would fall off the paper.
        const bool vaaka = !grid;
        // Read before the change, so that a printer already set to landscape is left that way
        // after printing.
        const int suunta = print::printer().Orientation();
        if (vaaka) LsTulosta::AsetaTulostusVaakasuuntaan();
        LuetteloPaperille(laji, klooni, otsikot, leveydet, oikealle, summat, 0.2, 1.2, 1.5, ikkunanOtsikko);
        if (vaaka && suunta != print::vbPRORLandscape) LsTulosta::AsetaTulostusPystysuuntaan();
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(l ? l->koodi : 0, QStringLiteral("KoRsTulosta"), QString::fromUtf8(rutiini));
    }
}

} // namespace

// The text must match a `rutiini` entry in the table of lista() exactly, because it is both the
// search key and the name given in the error report. Renaming one without the other makes the list
// fail with code 0.
void ReskontratapahtumienLuetteloPaperille() { tulostaLista("ReskontratapahtumienLuetteloPaperille"); }
void AsReskontratapahtumienLuetteloPaperille() { tulostaLista("AsReskontratapahtumienLuetteloPaperille"); }
void AvointenLuetteloPaperille() { tulostaLista("AvointenLuetteloPaperille"); }
void AsAvointenLuetteloPaperille() { tulostaLista("AsAvointenLuetteloPaperille"); }
void EraantyneidenLuetteloPaperille() { tulostaLista("EraantyneidenLuetteloPaperille"); }
void SuoritustenLuetteloPaperille() { tulostaLista("SuoritustenLuetteloPaperille"); }
void AvoimetPerPvmLuetteloPaperille() { tulostaLista("AvoimetPerPvmLuetteloPaperille"); }
void MyMaAsJaksoLuetteloPaperille() { tulostaLista("MyMaAsJaksoLuetteloPaperille"); }
void MyohaistenLuetteloPaperille() { tulostaLista("MyohaistenLuetteloPaperille"); }

} // namespace KoRsTulosta

namespace Reskontraluettelot {

// Returns the condition and appends its two values to `parametrit`, start first, in the order of
// the question marks. Values already in the list stay in front, so they must belong to
// placeholders that come earlier in the statement.
QString fe_JaksonEhto(const QDate& alku, const QDate& loppu, QVariantList& parametrit) {
    // The dates go in as the classic short date text that DateValue reads, bound rather than
    // written into the statement.
    parametrit << rt::Format(alku, QStringLiteral("d.m.yyyy")) << rt::Format(loppu, QStringLiteral("d.m.yyyy"));
    // Tila is compared as text: "2" passes, "0" and "4" do not. A row whose invoice number is Null
    // is left out as well, since a comparison with Null is not true in SQL.
    return QStringLiteral("(Tila >= '1' AND Tila <= '3') AND (CDate([Laskun pvm]) >= DateValue(?) AND "
                          "CDate([Laskun pvm]) <= DateValue(?)) AND (Right([Laskunnumero],1) <> 'K')");
}

// Any time of day in the typed text is dropped, so the period limits are whole days.
QDate fe_PaivamaaraTekstista(const QString& teksti) {
    return rt::CDate(QVariant(teksti)).date();
}

void ValitultaJaksoltaRuudulle() {
    try {
        KoRsTulosta::gJaksoKohde = QStringLiteral("Laskujen käsiresk");
        frmJakso& jakso = forms::instance<frmJakso>();
        jakso.setCaption(QStringLiteral("Laskutuslista valitulta jaksolta ruudulle"));
        jakso.Show(forms::vbModal);
        // The dialog may have been unloaded while it was open, and its text boxes can then no
        // longer be read; that case is treated like Cancel.
        if (Perusasetukset::gPeruttu || !jakso.isLoaded()) {
            if (jakso.isLoaded()) jakso.Unload();
            return;
        }
        // The texts are copied before Unload, after which the form's controls should not be relied
        // on. They are converted later, so a text that is no date raises when the dialog is
        // already closed.
        const QString alkuTeksti = jakso.txtAlku.Text();
        const QString loppuTeksti = jakso.txtLoppu.Text();
        (void)jakso.txtOtsikko.Text();
        jakso.Unload();
        QVariantList parametrit;
        // Built in a statement of its own because the call fills `parametrit` as a side effect.
        // Inside the argument list of openSnapshotWith the evaluation order would not be
        // guaranteed.
        const QString ehto =
            fe_JaksonEhto(fe_PaivamaaraTekstista(alkuTeksti), fe_PaivamaaraTekstista(loppuTeksti), parametrit);
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = kanta.openSnapshotWith(
            QStringLiteral("SELECT [Asiakkaan nimi], Laskunnumero, [Laskun pvm], [Laskutettu mk] AS Laskutettu "
                           "FROM Reskontra WHERE ") +
                ehto,
            parametrit);
        // The database and the snapshot are locals, so both are still open while the screen list
        // is being filled.
        EuroBasYht2::se_RsRuudulle(rs);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4047, QStringLiteral("frmOstotilaus"), QStringLiteral("mnuValitultaJaksoltaRuudulle_Click"));
    }
}

} // namespace Reskontraluettelot

namespace Reskontraluettelot {

void asenna() {
    // A reference to the shared member object, so the assignments take effect for every order
    // window. The lambdas capture nothing and can outlive this call; calling asenna again just
    // replaces them with equal ones.
    Tilausikkunayhteiset::Reskontrajasenet& j = Tilausikkunayhteiset::reskontrajasenet();
    j.valitultaJaksoltaRuudulle = [] { ValitultaJaksoltaRuudulle(); };
    j.postitustarrat = [](const QString& ikkuna, int tila) { Reskontratarrat::Postitustarrat2(ikkuna, tila); };
}

} // namespace Reskontraluettelot
