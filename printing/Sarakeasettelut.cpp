// The paper column dialogs and the carried-sum option.
#include "printing/Sarakeasettelut.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TextFile.h"

#include <cmath>
#include <set>

namespace {

// Width of the paper the sample grid stands for, in cm.
constexpr double kPaperi = 15.8;
// Pitch of the field rows. The boxes are 300 high, so 30 stays free between two rows.
constexpr int kRivinKorkeus = 330;
constexpr int kEkaRivi = 420;

// The place in this list is the field's number: it ties the label to the OTSIKKO, LEVEYS and
// JÄRJESTYS keys with the same number, and Form_Load relabels 6, 8, 9, 11 and 12 by index.
// Reordering the list would put labels on the wrong settings.
const QStringList kTuotekentat = {"Tuotenumero", "Tuoteryhmä", "Nimike",    "Määrä",   "Yksikkö",
                                  "a-hinta",     "yhteensä",   "alennus %", "alennus", "veroton",
                                  "alv %",       "alv",        "verollinen"};

// Row source with columns but no rows. The sample grid only has to show headings and widths, so
// every cell is empty and edits are refused.
class TyhjatRivit : public forms::GridRowProvider {
  public:
    explicit TyhjatRivit(int sarakkeita) : m_sarakkeita(sarakkeita) {}
    int rowCount() const override { return 0; }
    int columnCount() const override { return m_sarakkeita; }
    QVariant cell(int, int) const override { return QVariant(); }
    bool setCell(int, int, const QVariant&) override { return false; }

  private:
    int m_sarakkeita;
};

// The fraction is cut toward zero, not rounded: a value of 2.9 gives position 2.
int kokonaisluku(const QString& teksti) {
    return int(std::trunc(LsGlobaalit::yleisVal(teksti)));
}

// The value of KEY in lines "KEY = value".
QString avaimenArvo(const QStringList& rivit, const QString& avain) {
    // The " = " belongs to the prefix, so a search for OTSIKKO1 cannot stop at the line of
    // OTSIKKO10 or OTSIKKO12.
    const QString alku = avain + QStringLiteral(" = ");
    for (const QString& r : rivit)
        if (r.startsWith(alku)) return r.mid(alku.size());
    // A missing key gives an empty text, the same as a key whose value is empty.
    return QString();
}

} // namespace

// Keeps the row source type out of the header. It sits on the heap because the grid is handed its
// bare address.
struct Sarakedialogi::Rivit {
    explicit Rivit(int n) : tarjoaja(n) {}
    TyhjatRivit tarjoaja;
};

// Builds one row of label, title, width and position boxes per field, with the sample grid and the
// buttons below, and wires the handlers. No settings are read here; Form_Load does that. The
// handlers capture this, so they are valid only while the dialog lives.
Sarakedialogi::Sarakedialogi(const Maaritys& m)
    : forms::Form(m.lomake), lblKentta(this, QStringLiteral("lblKentta"), m.sarakkeita),
      txtOtsikko(this, QStringLiteral("txtOtsikko"), m.sarakkeita),
      txtLeveys(this, QStringLiteral("txtLeveys"), m.sarakkeita),
      txtJarjestys(this, QStringLiteral("txtJarjestys"), m.sarakkeita), m_m(m),
      EdellinenJarjestys(m.sarakkeita), m_rivit(std::make_unique<Rivit>(m.sarakkeita)) {
    const int n = m.sarakkeita;
    setCaption(m.otsikko);
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(1);
    lblOtsKentta.setCaption(QStringLiteral("Kenttä"));
    lblOtsTeksti.setCaption(QStringLiteral("Tulostuva teksti"));
    lblOtsLeveys.setCaption(QStringLiteral("Lev, cm"));
    lblOtsJarjestys.setCaption(QStringLiteral("Järjestys"));
    // One running counter for the whole dialog. With 13 fields the boxes take 0 to 38 and the four
    // buttons at the end continue from 39.
    int tab = 0;
    for (int i = 0; i < n; ++i) {
        const int y = kEkaRivi + i * kRivinKorkeus;
        lblKentta[i].Move(240, y + 30, 2055, 255);
        // value(i) gives an empty label if the name list is shorter than the column count, where
        // indexing would run past the end.
        lblKentta[i].setCaption(m.kentat.value(i));
        txtOtsikko[i].Move(2400, y, 2535, 300);
        txtLeveys[i].Move(5040, y, 855, 300);
        txtJarjestys[i].Move(6000, y, 975, 300);
        // Across each row, then down: title, width, position.
        txtOtsikko[i].setTabIndex(tab++);
        txtLeveys[i].setTabIndex(tab++);
        txtJarjestys[i].setTabIndex(tab++);
        // The row number is captured by value because the handler runs long after the loop has
        // ended. LatausValmis keeps the handler idle while Form_Load fills the boxes.
        txtOtsikko[i].Change = [this, i] {
            if (!LatausValmis) return;
            suojattu(5016, QStringLiteral("txtOtsikko_Change"), [this, i] {
                // The title goes to the grid column the row's position names, not to column i.
                // While the position is not a valid one, nothing is changed in the grid.
                const int k = sarake(i);
                if (k >= 0) grdMaaritaTuoterivit.Columns(k).setCaption(txtOtsikko[i].Text());
            });
        };
        txtLeveys[i].Change = [this, i] {
            if (!LatausValmis) return;
            suojattu(5014, QStringLiteral("txtLeveys_Change"), [this, i] { leveysMuuttui(i); });
        };
        // On leaving the box its text is replaced by the number that was read from it, so the user
        // sees the width that really counts.
        txtLeveys[i].LostFocus = [this, i] {
            if (!LatausValmis) return;
            suojattu(5015, QStringLiteral("txtLeveys_LostFocus"), [this, i] {
                txtLeveys[i].setText(rt::CStr(LsGlobaalit::yleisVal(txtLeveys[i].Text())));
            });
        };
        // Remembers the position before editing, so that LostFocus can put it back if the new one
        // is refused.
        txtJarjestys[i].GotFocus = [this, i] {
            if (!LatausValmis) return;
            suojattu(5012, QStringLiteral("txtJarjestys_GotFocus"),
                     [this, i] { EdellinenJarjestys[i] = txtJarjestys[i].Text(); });
        };
        // The grid is not rearranged while typing: swapping positions 2 and 3 passes through a
        // state where two rows hold the same number. The change only brings up the update button.
        txtJarjestys[i].Change = [this] {
            if (!LatausValmis) return;
            suojattu(5011, QStringLiteral("txtJarjestys_Change"),
                     [this] { cmdPaivitaJarjestys.setVisible(true); });
        };
        // Checks this one box: an empty text or a number outside 1..n is refused and the
        // remembered text restored. Duplicates are let through here, since they arise in the
        // middle of a swap; JarjestysViallinen catches them later.
        txtJarjestys[i].LostFocus = [this, i, n] {
            if (!LatausValmis) return;
            suojattu(5013, QStringLiteral("txtJarjestys_LostFocus"), [this, i, n] {
                const QString t = txtJarjestys[i].Text();
                if (t.trimmed().isEmpty()) {
                    forms::MsgBox(QStringLiteral("Jos haluat sarakkeen piiloon, syötä leveydeksi 0"),
                                  forms::vbInformation);
                    txtJarjestys[i].setText(EdellinenJarjestys[i]);
                    return;
                }
                const int p = kokonaisluku(t);
                if (p < 1 || p > n) {
                    forms::MsgBox(QStringLiteral("Järjestysluvun on oltava 1 .. ") + QString::number(n),
                                  forms::vbInformation);
                    txtJarjestys[i].setText(EdellinenJarjestys[i]);
                }
            });
        };
    }
    // Everything below the rows hangs from this height. With 13 fields it is 420 + 13 * 330 + 120
    // = 4830, with 7 fields 2850, and the form's own height follows from it.
    const int alla = kEkaRivi + n * kRivinKorkeus + 120;
    lblUlkoasu.Move(240, alla, 2400, 255);
    lblUlkoasu.setCaption(QStringLiteral("Ulkoasu paperilla:"));
    grdMaaritaTuoterivit.Move(240, alla + 300, 8400, 600);
    grdMaaritaTuoterivit.setRecordSelectors(false);
    // The grid gets a pointer to an object this dialog owns; the destructor detaches it again.
    grdMaaritaTuoterivit.setRowProvider(&m_rivit->tarjoaja);
    lblVihje.Move(240, alla + 960, 6000, 255);
    lblVihje.setCaption(QStringLiteral("(Sarakkeiden leveyden voit säätää myös tässä hiirellä)"));
    const int napit = alla + 1320;
    cmdOletusarvot.Move(240, napit, 2000, 375);
    cmdOletusarvot.setCaption(QStringLiteral("Palauta o&letusarvot"));
    cmdPaivitaJarjestys.Move(2400, napit, 2000, 375);
    cmdPaivitaJarjestys.setCaption(QStringLiteral("Päi&vitä järjestys"));
    // Hidden until some position is edited, and hidden again once the grid has been rebuilt.
    cmdPaivitaJarjestys.setVisible(false);
    cmdOK.Move(5760, napit, 1335, 375);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.Move(7300, napit, 1335, 375);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    Move(0, 0, 8970, napit + 900);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&cmdOletusarvot, &cmdPaivitaJarjestys, &cmdOK, &cmdPeruuta})
        c->setTabIndex(tab++);

    // The reverse of leveysMuuttui: a column dragged with the mouse writes its width back to the
    // box. Grid column k belongs to the row whose position text is k + 1, so column 0 looks for
    // "1".
    grdMaaritaTuoterivit.ColResize = [this](int k, int&) {
        suojattu(5010, QStringLiteral("grdMaaritaTuoterivit_ColResize"), [this, k] {
            for (int i = 0; i < m_m.sarakkeita; ++i) {
                if (txtJarjestys[i].Text() != QString::number(k + 1)) continue;
                const forms::GridColumn& c = grdMaaritaTuoterivit.Columns(k);
                // A hidden column counts as width 0, and the test on Skaala avoids dividing by
                // zero before a scale has been set.
                const double cm = c.Visible() && Skaala > 0 ? Syotto::YksDes(c.Width() / Skaala) : 0.0;
                txtLeveys[i].setText(c.Visible() ? rt::CStr(cm) : QStringLiteral("0"));
                return;
            }
        });
    };
    // Rebuilds the sample only when the positions are free of duplicates; otherwise the button
    // stays visible and the grid keeps its old order.
    cmdPaivitaJarjestys.Click = [this] {
        suojattu(5007, QStringLiteral("cmdPaivitaJarjestys_Click"), [this] {
            if (JarjestysViallinen()) return;
            forms::setMousePointer(forms::vbHourglass);
            PaivitaEsimerkkiGridi();
            cmdPaivitaJarjestys.setVisible(false);
            forms::setMousePointer(forms::vbDefault);
        });
    };
    // With duplicate positions the dialog stays open and nothing is written. Otherwise the
    // settings are saved before the form is unloaded, because saving reads them from the boxes.
    cmdOK.Click = [this] {
        suojattu(5005, QStringLiteral("cmdOK_Click"), [this] {
            if (JarjestysViallinen()) return;
            TallennaSaratiedot();
            // Only the product row dialogs refresh the on-screen headings, and only after the
            // save; the delivery-note columns skip this.
            if (!m_m.lahete) Syotto::UudistaRuutusaraotsikot();
            Unload();
            forms::setMousePointer(forms::vbDefault);
        });
    };
    // Edits live only in the boxes and the sample grid until OK, so unloading is enough to discard
    // them.
    cmdPeruuta.Click = [this] { suojattu(5008, QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); }); };
    // Fills the boxes with the default titles and widths and numbers the positions 1, 2, 3 and so
    // on in field order. The settings file is untouched until OK.
    cmdOletusarvot.Click = [this] {
        suojattu(5006, QStringLiteral("cmdOletusarvot_Click"), [this] {
            forms::setMousePointer(forms::vbHourglass);
            const QStringList oletus = LsPerustiedot::oletusSaratiedot(m_m.lahete);
            for (int i = 0; i < m_m.sarakkeita; ++i) {
                const QString n = QString::number(i);
                txtOtsikko[i].setText(avaimenArvo(oletus, QStringLiteral("OTSIKKO") + n));
                txtLeveys[i].setText(avaimenArvo(oletus, QStringLiteral("LEVEYS") + n));
                txtJarjestys[i].setText(QString::number(i + 1));
            }
            forms::setMousePointer(forms::vbDefault);
        });
    };
}

// The grid is a member and still exists here, so it is made to let go of the row source before the
// members are destroyed.
Sarakedialogi::~Sarakedialogi() {
    grdMaaritaTuoterivit.setRowProvider(nullptr);
}

// Adds this dialog's own form name to the code and routine, so the three dialogs sharing these
// handlers can be told apart.
void Sarakedialogi::suojattu(int koodi, const QString& rutiini, const std::function<void()>& teko) {
    EuroBasYht2::suojattu(koodi, m_m.lomake, rutiini, teko);
}

// Turns a row's 1-based position into a 0-based grid column: "3" gives 2. A position outside the
// grid gives -1, which callers must test before using Columns().
int Sarakedialogi::sarake(int rivi) const {
    const int k = kokonaisluku(txtJarjestys[rivi].Text()) - 1;
    return k >= 0 && k < grdMaaritaTuoterivit.ColumnCount() ? k : -1;
}

// Applies one row's width to the grid at once. With a grid 8400 wide the scale is about 531.6 per
// cm, so 2 cm becomes 1063. Zero or less hides the column, which is how the user leaves a column
// out.
void Sarakedialogi::leveysMuuttui(int rivi) {
    const int k = sarake(rivi);
    if (k < 0) return;
    const double leveys = Skaala * LsGlobaalit::yleisVal(txtLeveys[rivi].Text());
    forms::GridColumn& c = grdMaaritaTuoterivit.Columns(k);
    c.setWidth(int(std::lround(leveys)));
    c.setVisible(leveys > 0);
}

// Sets up the grid columns, then the boxes, then the sample, each step relying on the one before.
// LatausValmis is false meanwhile, so filling the boxes does not set off the edit handlers.
void Sarakedialogi::Form_Load() {
    forms::setMousePointer(forms::vbHourglass);
    LatausValmis = false;
    suojattu(5009, QStringLiteral("Form_Load"), [this] {
        // Must come first: sarake() turns down positions beyond the grid's column count, so the
        // sample would otherwise stay unfilled.
        if (grdMaaritaTuoterivit.ColumnCount() != m_m.sarakkeita)
            grdMaaritaTuoterivit.setColumnCount(m_m.sarakkeita);
        AsetaSaratiedotLuukkuihin();
        PaivitaEsimerkkiGridi();
        if (m_m.rahaotsikot) {
            const QString yksikko =
                gRahayksikko == QLatin1String("EURO") ? QStringLiteral("euro") : QStringLiteral("mk");
            // Field numbers of the amount columns, matching the order of kTuotekentat. Both the
            // numbers and the words must follow if that list changes.
            const std::pair<int, const char*> rahat[] = {
                {6, "yhteensä "}, {8, "alennus "}, {9, "veroton "}, {11, "alv "}, {12, "verollinen "}};
            for (const auto& [i, sana] : rahat)
                lblKentta[i].setCaption(QString::fromUtf8(sana) + yksikko);
        }
    });
    // Set outside the guarded step, after all boxes have been filled; from here on the edit
    // handlers react to the user.
    LatausValmis = true;
    forms::setMousePointer(forms::vbDefault);
}

// Keys carry the 0-based field number, as in OTSIKKO0, while the position stored under JÄRJESTYS0
// counts from 1.
void Sarakedialogi::AsetaSaratiedotLuukkuihin() {
    suojattu(5001, QStringLiteral("AsetaSaratiedotLuukkuihin"), [this] {
        for (int i = 0; i < m_m.sarakkeita; ++i) {
            const QString n = QString::number(i);
            txtOtsikko[i].setText(LsPerustiedot::Saratieto(QStringLiteral("OTSIKKO") + n, m_m.lahete));
            txtLeveys[i].setText(LsPerustiedot::Saratieto(QStringLiteral("LEVEYS") + n, m_m.lahete));
            txtJarjestys[i].setText(LsPerustiedot::Saratieto(QStringLiteral("JÄRJESTYS") + n, m_m.lahete));
        }
    });
}

// Recomputes the scale from the grid's present width and lays every row's width, visibility and
// title on the column its position names. Column resizing and width edits reuse this Skaala, so it
// has to run before them.
void Sarakedialogi::PaivitaEsimerkkiGridi() {
    suojattu(5003, QStringLiteral("PaivitaEsimerkkiGridi"), [this] {
        Skaala = grdMaaritaTuoterivit.Width() / kPaperi;
        for (int i = 0; i < m_m.sarakkeita; ++i) {
            const int k = sarake(i);
            // A row without a valid position is passed over, and no grid column is changed on its
            // account.
            if (k < 0) continue;
            forms::GridColumn& c = grdMaaritaTuoterivit.Columns(k);
            const double leveys = Skaala * LsGlobaalit::yleisVal(txtLeveys[i].Text());
            c.setWidth(int(std::lround(leveys)));
            c.setVisible(leveys > 0);
            c.setCaption(txtOtsikko[i].Text());
        }
    });
}

// Returns true, after telling the user, when two rows share a position. It stops at the first
// repeat: 1, 2, 2, 1 reports only 2. Range is not tested here but when a position box loses focus.
bool Sarakedialogi::JarjestysViallinen() {
    return EuroBasYht2::suojattu(
        5002, m_m.lomake, QStringLiteral("JarjestysViallinen"),
        [this] {
            forms::setMousePointer(forms::vbHourglass);
            std::set<int> kaytetyt;
            for (int i = 0; i < m_m.sarakkeita; ++i) {
                const int p = kokonaisluku(txtJarjestys[i].Text());
                // insert() reports false in second when the number is already in the set, which
                // makes lookup and storing one step.
                if (!kaytetyt.insert(p).second) {
                    forms::setMousePointer(forms::vbDefault);
                    forms::MsgBox(QStringLiteral("Korjaa Järjestys-kentät. Ainakin luku ") +
                                      QString::number(p) +
                                      QStringLiteral(" on käytössä useammin kuin kerran."),
                                  forms::vbInformation);
                    return true;
                }
            }
            // The hourglass is left on when the order is good; both callers go on working and
            // restore the pointer themselves.
            return false;
        },
        false);
}

// Writes the whole settings file anew, three lines per field: 39 lines for 13 fields, 21 for 7.
// The texts go out as typed, in the "KEY = value" form that avaimenArvo also expects.
void Sarakedialogi::TallennaSaratiedot() {
    suojattu(5004, QStringLiteral("TallennaSaratiedot"), [this] {
        QStringList rivit;
        for (int i = 0; i < m_m.sarakkeita; ++i) {
            const QString n = QString::number(i);
            rivit << QStringLiteral("OTSIKKO") + n + QStringLiteral(" = ") + txtOtsikko[i].Text();
            rivit << QStringLiteral("LEVEYS") + n + QStringLiteral(" = ") + txtLeveys[i].Text();
            rivit << QStringLiteral("JÄRJESTYS") + n + QStringLiteral(" = ") + txtJarjestys[i].Text();
        }
        rt::writeLines(LsPerustiedot::saratiedosto(m_m.lahete), rivit);
    });
}

frmMaaritaTuoterivit::frmMaaritaTuoterivit()
    : Sarakedialogi({QStringLiteral("frmMaaritaTuoterivit"),
                     QStringLiteral("Määritä myyntitilausrivien sarakkeet paperille"), 13, false,
                     kTuotekentat, true}) {}

// Differs from frmMaaritaTuoterivit only in form name and title. Both pass false for the
// delivery-note flag, so they ask LsPerustiedot for settings with the same arguments.
frmMaaritaTuoterivitOsTi::frmMaaritaTuoterivitOsTi()
    : Sarakedialogi({QStringLiteral("frmMaaritaTuoterivitOsTi"),
                     QStringLiteral("Määritä ostotilausrivien sarakkeet paperille"), 13, false, kTuotekentat,
                     true}) {}

// The money headings must stay off here: they relabel fields up to number 12, and this dialog has
// only 0 to 6.
frmMaaritaLaheterivit::frmMaaritaLaheterivit()
    : Sarakedialogi({QStringLiteral("frmMaaritaLaheterivit"),
                     QStringLiteral("Määritä läheterivien sarakkeet paperille"), 7, true,
                     QStringList{"Tuotenumero", "Tuoteryhmä", "Nimike", "Tilattu", "Toimitettu",
                                 "Jää jälkitoimitukseen", "Yksikkö"},
                     false}) {}

// ---- frmSiirtosummat ------------------------------------------------------------------------

frmSiirtosummat::frmSiirtosummat() : forms::Form(QStringLiteral("frmSiirtosummat")) {
    setCaption(QStringLiteral("Siirtosummien tulostus"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(1);
    Move(0, 0, 4800, 1740);
    chkSiirtosummiaEiTulosteta.setCaption(QStringLiteral("ei tulosteta siirtosummia"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    // The state is saved while the controls still exist, then the form is unloaded. Peruuta
    // unloads without saving.
    cmdOK.Click = [this] {
        EuroBasYht2::se_TallennaFormi(tiedosto(), *this);
        Unload();
    };
    cmdPeruuta.Click = [this] { Unload(); };
}

// The name is joined straight to the path, so gFirmanPolku has to end with a separator. It is read
// on every call, so a changed path takes effect at once.
QString frmSiirtosummat::tiedosto() {
    return gFirmanPolku + QStringLiteral("siirsumm.oma");
}

void frmSiirtosummat::Form_Load() {
    // Without a saved file the check box keeps its initial state.
    if (EuroBasYht2::fe_OnkoTiedosto(tiedosto())) EuroBasYht2::se_LueFormi(tiedosto(), *this);
}

namespace Sarakeasettelut {

namespace {
// Shared opening path of the menu commands: the dialog type is the template argument, while the
// code, window and routine name identify the command to komento. The dialog is modal, so the call
// lasts until it is closed.
template <class F> void avaa(int koodi, const QString& ikkuna, const QString& rutiini) {
    Tilausikkunayhteiset::komento(koodi, ikkuna, rutiini, [] {
        // Each opening reads the file anew: nothing of an earlier opening stays.
        if (F* vanha = forms::loadedInstance<F>()) vanha->Unload();
        forms::instance<F>().Show(forms::vbModal);
    });
}
} // namespace

// Enables the three layout menus of the sales window and gives each its dialog. The handlers
// capture nothing, so they hold no reference to the window.
void kytke(frmMyyntitilaus& w) {
    for (forms::Menu* m :
         {&w.mnuMaaritaTuoterivit, &w.mnuMaaritaLaheterivitPaperille, &w.mnuMaaritaSiirtosummat})
        m->setEnabled(true);
    w.mnuMaaritaTuoterivit.Click = [] {
        avaa<frmMaaritaTuoterivit>(5125, QStringLiteral("frmMyyntitilaus"),
                                   QStringLiteral("mnuMaaritaTuoterivit_Click"));
    };
    w.mnuMaaritaLaheterivitPaperille.Click = [] {
        avaa<frmMaaritaLaheterivit>(5125, QStringLiteral("frmMyyntitilaus"),
                                    QStringLiteral("mnuMaaritaLaheterivitPaperille_Click"));
    };
    w.mnuMaaritaSiirtosummat.Click = [] {
        avaa<frmSiirtosummat>(5125, QStringLiteral("frmMyyntitilaus"),
                              QStringLiteral("mnuMaaritaSiirtosummat_Click"));
    };
}

// The purchase window has no delivery-note dialog. Its carried-sum command opens the same form as
// the sales window and so edits the same file: an option changed from one window also shows in the
// other.
void kytke(frmOstotilaus& w) {
    for (forms::Menu* m : {&w.mnuMaaritaOstorivitPaperille, &w.mnuMaaritaSiirtosummat})
        m->setEnabled(true);
    w.mnuMaaritaOstorivitPaperille.Click = [] {
        avaa<frmMaaritaTuoterivitOsTi>(2179, QStringLiteral("frmOstotilaus"),
                                       QStringLiteral("mnuMaaritaOstorivitPaperille_Click"));
    };
    w.mnuMaaritaSiirtosummat.Click = [] {
        avaa<frmSiirtosummat>(2179, QStringLiteral("frmOstotilaus"),
                              QStringLiteral("mnuMaaritaSiirtosummat_Click"));
    };
}

} // namespace Sarakeasettelut
