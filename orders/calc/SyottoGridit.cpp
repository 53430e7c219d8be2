/*
 * Sets up the grids of the sales and purchase order windows: binding, layout and captions of the
 * product rows, and the contents of the first header block. Paired entry points pass a side flag,
 * osto, to one shared body run under EuroBasYht2::suojattu. The row grid takes the default layout
 * first, then widths and visibility from the company's layout file, then captions, and last the
 * hiding of prices by role. That file is written from the grid and read back by key; a read that
 * finds it missing has it made from the defaults, which needs the side's window open.
 */
#include "orders/calc/SyottoGridit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/Rivitietokannat.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/UnboundGrid.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

#include <QFileInfo>

#include <functional>

namespace LsPerustiedot {
// The side's layout file as lines (made from the default layout when missing); the lookup
// of one key in them. A failure to read is reported as the side's reading of one key.
static QStringList ruutuSaratiedonRivit(bool osto);
// Declared ahead because the row grid's set-up in Syotto uses both functions before their
// definitions at the end.
static double ruutuSaratieto(bool osto, const QStringList& rivit, const QString& avain);
} // namespace LsPerustiedot

namespace Syotto {
namespace {

const QString kSyotto = QStringLiteral("syotto");
// Shows at least two and at most five decimals: 2.5 appears with two, 1.23456 with all five.
const QString kNumeromuoto = QStringLiteral("###########0.00###");

// The window of a side; error 91 when it is not open, as using an unloaded window's
// controls would be.
Tilausikkunat::Tilausikkuna& gridienIkkuna(bool osto) {
    // The two windows have types of their own, so one branch is cast to the common base to give
    // the conditional a single type.
    Tilausikkunat::Tilausikkuna* w =
        osto ? static_cast<Tilausikkunat::Tilausikkuna*>(Tilausikkunat::ostotilaus())
             : Tilausikkunat::myyntitilaus();
    // An open window without its row grid is refused too, so callers may dereference grdTuoterivit
    // without a check of their own.
    if (!w || !w->grdTuoterivit) korvio::raise(korvio::err::ObjectVariableNotSet);
    return *w;
}

QString ikkunanNimi(bool osto) {
    return osto ? QStringLiteral("frmOstotilaus") : QStringLiteral("frmMyyntitilaus");
}

// Both ends of a range belong to it: {3, 3} means column 3 alone, and {0, 13} covers fourteen
// columns.
bool kuuluu(int i, std::initializer_list<std::pair<int, int>> valit) {
    for (const auto& [a, b] : valit)
        if (i >= a && i <= b) return true;
    return false;
}

// One column of the default layout; nullopt-like "koske" false for columns left alone.
struct Oletussarake {
    // While this is false, asetaOletussarat ignores the other fields and leaves the column's
    // visibility, width, format and alignment as they are.
    bool koske = false;
    bool nakyy = true;
    int leveys = 1000;
    bool oikealle = false;
    // True gives the column kNumeromuoto; false does not clear a format the column already has.
    bool muoto = false;
};

// The product number (column 0 of both sides) holds a 13-digit EAN code, the longest usual
// product number, and the name (Nimike, column 2) a product name of 30 characters, in the
// grid's font as the backend measures them, so that neither shows cut; the name is never
// narrower than 3000 twips, the others keep their widths.
constexpr int kNimikkeenLeveys = 3000;
const QString kTuotenumeronMalli = QStringLiteral("6417881234567");
const QString kNimikkeenMalli = QStringLiteral("Kuusiokoloruuvi M8x40 sinkitty");

// Works out the default for column i of a side without touching the grid, which is needed only to
// measure text. For example, sales column 17 comes out 1200 wide, visible and right-aligned
// without a number format, while sales column 15 is hidden but still right-aligned and formatted,
// ready for a layout file that shows it.
Oletussarake oletus(const forms::Grid& grid, bool osto, int i) {
    Oletussarake s;
    const int perus = (!osto && (i == 17 || i == 18 || i == 19 || i == 23)) ? 1200 : 1000;
    // The measured width can only widen a column: column 0 never goes below its base of 1000, nor
    // column 2 below kNimikkeenLeveys.
    const int leveys = i == 0   ? std::max(perus, forms::textColumnWidth(grid, {kTuotenumeronMalli}))
                       : i == 2 ? std::max(kNimikkeenLeveys, forms::textColumnWidth(grid, {kNimikkeenMalli}))
                                : perus;
    if (!osto) {
        // Sales defaults end at column 28; a column past that is returned with koske false and so
        // left alone.
        if (i > 28) return s;
        s.koske = true;
        s.leveys = leveys;
        s.nakyy = kuuluu(i, {{0, 13}, {17, 23}});
        s.oikealle = kuuluu(i, {{3, 3}, {5, 12}, {15, 15}, {17, 19}, {24, 24}});
        s.muoto = kuuluu(i, {{5, 6}, {8, 9}, {11, 12}, {15, 15}, {24, 24}});
        return s;
    }
    // Purchase columns 43 to 51 (the cost percentages and amounts) keep what they have.
    if (i > 42) return s;
    s.koske = true;
    s.leveys = leveys;
    s.nakyy = kuuluu(i, {{0, 14}, {30, 30}, {32, 34}, {36, 36}});
    s.oikealle = kuuluu(i, {{3, 3}, {5, 12}, {16, 27}, {29, 31}});
    s.muoto = kuuluu(i, {{5, 6}, {8, 9}, {11, 12}, {16, 17}, {19, 20}, {22, 27}});
    return s;
}

} // namespace

// ---- Default layout ---------------------------------------------------------------------

void asetaOletussarat(forms::Grid& grid, bool osto) {
    // The grid must already have its columns, since the loop covers just those present;
    // alustaTuoteriviGridi therefore binds the grid before it asks for the defaults.
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const Oletussarake s = oletus(grid, osto, i);
        forms::GridColumn& c = grid.Columns(i);
        if (s.koske) {
            c.setVisible(s.nakyy);
            c.setWidth(s.leveys);
            if (s.muoto) c.setNumberFormat(kNumeromuoto);
            c.setAlignment(s.oikealle ? forms::dbgRight : forms::dbgLeft);
        }
        // Stands outside the koske block because purchase columns 52 to 54 lie past the last
        // column that oletus sets, yet must still be locked against typing.
        if (osto && i >= 52 && i <= 54) c.setLocked(true);
    }
}

// Resets the open sales window's columns to the defaults without reading or writing the layout
// file. A window that is not open is reported under this number like any other failure.
void AsetaSaratMyTiTuoterivit() {
    EuroBasYht2::suojattu(8351, QStringLiteral("Syotto"), QStringLiteral("AsetaSaratMyTiTuoterivit"),
                          [] { asetaOletussarat(*gridienIkkuna(false).grdTuoterivit, false); });
}

void AsetaSaratOsTiTuoterivit() {
    EuroBasYht2::suojattu(8352, QStringLiteral("Syotto"), QStringLiteral("AsetaSaratOsTiTuoterivit"),
                          [] { asetaOletussarat(*gridienIkkuna(true).grdTuoterivit, true); });
}

// ---- Layout file --------------------------------------------------------------------------

QString sarakeasetelmaTiedosto(bool osto) {
    // The name is joined to the folder with no separator between, so gFirmanPolku has to end with
    // one.
    return Globaalit::gFirmanPolku + (osto ? QStringLiteral("saraosti.oma") : QStringLiteral("saramyti.oma"));
}

// Column i takes two lines, its width at index 2 * i and its visibility at 2 * i + 1, where 0
// means shown and -1 hidden. Column 3, shown at width 1000, gives "LEVEYS3 = 1000" and "NÄKYY3 =
// 0". tallennaSaraleveydet relies on these positions, and ruutuSaratieto on the increasing column
// order and on the three characters of " = ".
QStringList sarakeasetelmanRivit(const forms::Grid& grid) {
    QStringList rivit;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const forms::GridColumn& c = grid.Columns(i);
        rivit << QStringLiteral("LEVEYS") + QString::number(i) + QStringLiteral(" = ") + rt::CStr(c.Width());
        rivit << QStringLiteral("NÄKYY") + QString::number(i) +
                     (c.Visible() ? QStringLiteral(" = 0") : QStringLiteral(" = -1"));
    }
    return rivit;
}

// Saves the open grid's present widths and visibility as the company's layout. The lines are first
// built from the grid, then corrected for columns hidden by the user's role, and written in one go
// at the end.
static void tallennaSaraleveydet(bool osto) {
    EuroBasYht2::suojattu(
        5006, ikkunanNimi(osto),
        osto ? QStringLiteral("TallennaSaraleveydetOsTi") : QStringLiteral("TallennaSaraleveydetMyTi"),
        [osto] {
            const forms::Grid& grid = *gridienIkkuna(osto).grdTuoterivit;
            // Taken before any lookup below: a lookup that finds no layout file puts the default
            // layout into this same grid, and the user's widths would be lost if they were read
            // after that.
            QStringList rivit = sarakeasetelmanRivit(grid);
            // The file is the whole company's layout: a price column that this user's role
            // hides keeps the visibility the file gives it.
            const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
            // These functions read the file anew for each key, which still gives the stored values
            // because the file is not rewritten until the loop has ended.
            const auto lue = osto ? &LsPerustiedot::RuutuSaratietoOsTi : &LsPerustiedot::RuutuSaratietoMyTi;
            for (int i = 0; i < grid.ColumnCount(); ++i) {
                const forms::GridColumn& c = grid.Columns(i);
                // Only a hidden column whose caption the role hides is corrected. A column the
                // user hid without the role requiring it stays hidden in the saved layout.
                if (c.Visible() || !Aloitus::piilotetaankoSarake(rooli, c.Caption())) continue;
                const QString avain = QStringLiteral("NÄKYY") + QString::number(i);
                rivit[2 * i + 1] =
                    avain + (lue(avain) == 0 ? QStringLiteral(" = 0") : QStringLiteral(" = -1"));
            }
            rt::writeLines(sarakeasetelmaTiedosto(osto), rivit);
        });
}

void TallennaSaraleveydetMyTi() {
    tallennaSaraleveydet(false);
}

void TallennaSaraleveydetOsTi() {
    tallennaSaraleveydet(true);
}

// Puts the defaults into the open grid and writes the file from the grid, so the file also covers
// the columns the defaults leave alone. The window on screen changes as well, and without an open
// window no file is made.
static void luoOletusRuutuSaratiedot(bool osto) {
    EuroBasYht2::suojattu(osto ? 3277 : 3276, kSyotto,
                          osto ? QStringLiteral("LuoOletusRuutuSaratiedotOsTi")
                               : QStringLiteral("LuoOletusRuutuSaratiedotMyTi"),
                          [osto] {
                              forms::Grid& grid = *gridienIkkuna(osto).grdTuoterivit;
                              asetaOletussarat(grid, osto);
                              rt::writeLines(sarakeasetelmaTiedosto(osto), sarakeasetelmanRivit(grid));
                          });
}

void LuoOletusRuutuSaratiedotMyTi() {
    luoOletusRuutuSaratiedot(false);
}

void LuoOletusRuutuSaratiedotOsTi() {
    luoOletusRuutuSaratiedot(true);
}

// ---- Captions -------------------------------------------------------------------------------

void UudistaRuutusaraotsikot() {
    // The side comes from gTyovaihe and not from a parameter, so the stage must match the window
    // being set up. A stage other than "my" or "os" ends as a reported error 91.
    EuroBasYht2::suojattu(5006, kSyotto, QStringLiteral("UudistaRuutusaraotsikot"), [] {
        const QString vaihe = Globaalit::gTyovaihe;
        if (vaihe != QLatin1String("my") && vaihe != QLatin1String("os"))
            korvio::raise(korvio::err::ObjectVariableNotSet);
        forms::Grid& grid = *gridienIkkuna(vaihe == QLatin1String("os")).grdTuoterivit;
        for (int i = 0; i <= 12 && i < grid.ColumnCount(); ++i)
            grid.Columns(i).setCaption(
                LsPerustiedot::Saratieto(QStringLiteral("OTSIKKO") + QString::number(i)));
        // Column 13 has a fixed caption, while 0 to 12 take theirs from the settings under
        // OTSIKKO0 to OTSIKKO12. Later columns keep the captions they have.
        if (grid.ColumnCount() > 13) grid.Columns(13).setCaption(QStringLiteral("kp-tili"));
    });
}

// ---- Row grid -------------------------------------------------------------------------------

void alustaTuoteriviGridi(bool osto) {
    // Makes the row grid ready for a document: binds the working databases, then lays the columns
    // out. The order counts, since each later step overrides part of the one before. The database
    // files are made by luoTyorivitietokanta, which has to have run first.
    EuroBasYht2::suojattu(
        5057, kSyotto,
        osto ? QStringLiteral("AlustaTuoteriviGridiOsTi") : QStringLiteral("AlustaTuoteriviGridiMyTi"),
        [osto] {
            Tilausikkunat::Tilausikkuna& w = gridienIkkuna(osto);
            if (!w.datTuoterivit || !w.datApuRivit) korvio::raise(korvio::err::ObjectVariableNotSet);
            const QString taulu = QString::fromUtf8(osto ? kOsRiviTaulu : kMyRiviTaulu);
            // In a batch the binding is done once: when datTuoterivit already names a database,
            // both controls and the grid keep their connections. The column set-up below still
            // runs for each document.
            if (!(Aloitus::gSilmukassa && !w.datTuoterivit->DatabaseName().isEmpty())) {
                w.datTuoterivit->setDatabaseName(tyorivitietokanta(osto));
                w.datTuoterivit->setRecordSource(taulu);
                w.datTuoterivit->Refresh();
                // The control is refreshed before the grid is attached, so that ReBind finds an
                // open recordset to take its columns from.
                w.grdTuoterivit->setDataSource(w.datTuoterivit);
                w.grdTuoterivit->ReBind();
                // The auxiliary control opens the second file, which holds a table of the same
                // name and layout, so the two controls differ only in the database name.
                w.datApuRivit->setDatabaseName(apurivitietokanta(osto));
                w.datApuRivit->setRecordSource(taulu);
                w.datApuRivit->Refresh();
            }
            // The defaults come first because the layout file holds widths and visibility only;
            // alignment, number formats and the purchase side's locks come from here.
            if (osto)
                AsetaSaratOsTiTuoterivit();
            else
                AsetaSaratMyTiTuoterivit();
            forms::Grid& grid = *w.grdTuoterivit;
            // The layout file read once for every column's width and visibility, not twice
            // per column.
            const QStringList asettelu = LsPerustiedot::ruutuSaratiedonRivit(osto);
            auto lue = [&](const QString& avain) { return LsPerustiedot::ruutuSaratieto(osto, asettelu, avain); };
            for (int i = 0; i < grid.ColumnCount(); ++i) {
                const double leveys = lue(QStringLiteral("LEVEYS") + QString::number(i));
                grid.Columns(i).setWidth(static_cast<int>(rt::CLng(leveys)));
                // Zero means shown, the reverse of a usual truth value.
                grid.Columns(i).setVisible(lue(QStringLiteral("NÄKYY") + QString::number(i)) == 0);
            }
            UudistaRuutusaraotsikot();
            // Has to follow the loop above, which sets visibility from the company's file and
            // would bring back a price column hidden for this user.
            if (w.ikkuna) Aloitus::PiilotaHintatiedotGridista(*w.ikkuna);
        });
}

void AlustaTuoteriviGridiMyTi() {
    alustaTuoteriviGridi(false);
}

void AlustaTuoteriviGridiOsTi() {
    alustaTuoteriviGridi(true);
}

// ---- First header block ---------------------------------------------------------------------

QStringList ots1Oletusotsikot(bool osto) {
    // Sales has 15 rows and purchase 14. Removing item 11, "Myyjämme", moves the later purchase
    // rows up by one, so "Lavamäärä" is row 14 in sales and 13 in purchase. Rows 0 to 4 are the
    // same on both sides, which lets alustaOts1Gridi fill them with common indexes.
    QStringList l{"Tilausnumero", "Päivämäärä", "Maksuehto",        "Huomautusaika",    "Viivekorko",
                  "Viitteenne",   "Viitteemme", "Toimitustapa",     "Toivottu toim.pv", "Vahvistettu toim.pv",
                  "Toim.viikko",  "Myyjämme",   "Alennusperusteet", "Erikoisehdot",     "Lavamäärä"};
    if (osto) l.removeAt(11);
    return l;
}

// Fills the side's header table, captions in column 0 and starting values in column 1, then shows
// it in the grid if the window is open. A batch may pass its own open payment-term recordset,
// which saves opening the database for each document; it is left open for the caller but its
// current record moves. With null the terms are read from gdbkvx.
static void alustaOts1Gridi(bool osto, db::Recordset* silmukanMaksuehdot) {
    EuroBasYht2::suojattu(
        5051, ikkunanNimi(osto),
        osto ? QStringLiteral("AlustaOsOts1Gridi") : QStringLiteral("AlustaMyOts1Gridi"), [&] {
            Tilausikkunat::Otsikkotaulu& taulu = osto ? Tilausikkunat::gOsOts1 : Tilausikkunat::gMyOts1;
            const QStringList oletukset = ots1Oletusotsikot(osto);
            const int riveja = static_cast<int>(oletukset.size());
            (osto ? Tilausikkunat::OsOts1MC : Tilausikkunat::MyOts1MC) = 2;
            (osto ? Tilausikkunat::OsOts1MR : Tilausikkunat::MyOts1MR) = static_cast<short>(riveja);
            taulu.uudelleen(2, riveja);

            // Captions: built-in, or the user's own from the header-definition dialog's file.
            const QString otsikkotiedosto =
                Globaalit::gFirmanPolku + (osto ? QStringLiteral("osots.oma") : QStringLiteral("myots.oma"));
            QStringList otsikot = oletukset;
            for (int i = 0; i < riveja; ++i) {
                // The key carries the row's index on its own side, so txtOtsikko(11) is "Myyjämme"
                // in sales but "Alennusperusteet" in purchase. An empty answer keeps the built-in
                // caption.
                const QString oma = EuroBasYht2::fe_IniLue(
                    otsikkotiedosto, QString(), QStringLiteral("txtOtsikko(") + QString::number(i) + ')');
                if (!oma.isEmpty()) otsikot[i] = oma;
            }
            taulu.asetaOtsikot(otsikot);

            // The next number: the leading number of the last one, plus 1.
            const QString viimeisin = osto ? Tilausikkunat::gViimeisinOstotilausnumero
                                           : Tilausikkunat::gViimeisinMyyntitilausnumero;
            // With Val, a last number of "1045/2" gives 1046, and an empty one gives 1. The number
            // is only proposed here; nothing is stored or reserved.
            taulu(0, 1) = rt::CStr(rt::Val(viimeisin) + 1);
            taulu(1, 1) = Aloitus::gUudenTilauksenPvm;

            // The first payment term in stored order.
            if (silmukanMaksuehdot) {
                db::Recordset& rs = *silmukanMaksuehdot;
                // Bof and Eof together mean there are no records; MoveFirst is then skipped and
                // the payment-term cell is not written.
                if (!(rs.Bof() && rs.Eof())) {
                    rs.MoveFirst();
                    // Null is turned into an empty text first, since CStr does not accept Null.
                    taulu(2, 1) = rt::CStr(rs.Fields(QStringLiteral("Teksti")).Value().isNull()
                                               ? QVariant(QString())
                                               : rs.Fields(QStringLiteral("Teksti")).Value());
                }
            } else {
                db::Database kanta;
                // Tells whether the database opened. A refusal is shown to the user at once and
                // the set-up goes on without a payment term, so the rest of the header still gets
                // its values.
                bool auki = false;
                try {
                    kanta = db::OpenDatabase(Globaalit::gdbkvx);
                    auki = true;
                } catch (const db::LinkRefused& e) {
                    // The file is there but a link stands at its name: its own text says so.
                    forms::MsgBox(e.description, forms::vbOKOnly);
                } catch (const korvio::RuntimeError& e) {
                    // Held by another workstation: saying the file cannot be found would send
                    // the user to look for a file that is there.
                    if (e.number == korvio::err::FileInUse || e.number == korvio::err::LockedByAnotherUser)
                        forms::MsgBox(korvio::fileInUseMessage(Globaalit::gdbkvx), forms::vbOKOnly);
                    else
                        forms::MsgBox(
                            QStringLiteral("En löydä tiedostoa ") + Globaalit::gdbkvx + '\n' +
                                (osto ? QStringLiteral("Tarkista toimittajakortiston polkumääritys valitsemalla "
                                                       "Määritä|Perustiedot.")
                                      : QStringLiteral("Tarkista asiakaskortiston polkumääritys valitsemalla "
                                                       "Määritä|Perustiedot.")) +
                                '\n' +
                                QStringLiteral("Tarkista myös, onko tiedostoa olemassa ja tarvittaessa kopioi se "
                                               "toisesta yrityksestä."),
                            forms::vbOKOnly);
                }
                if (auki) {
                    // A snapshot is enough, as only the first record's text is read. A failure
                    // from here on is not met by the messages above but goes to the guard around
                    // the whole routine.
                    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("Maksuehdot"), db::dbOpenSnapshot);
                    if (!(rs.Bof() && rs.Eof())) {
                        const QVariant teksti = rs.Fields(QStringLiteral("Teksti")).Value();
                        taulu(2, 1) = teksti.isNull() ? QString() : rt::CStr(teksti);
                    }
                    rs.Close();
                    kanta.Close();
                }
            }
            taulu(3, 1) = LsPerustiedot::Perustieto_ex(QStringLiteral("HUOMAUTUSAIKA"));
            taulu(4, 1) = LsPerustiedot::Perustieto_ex(QStringLiteral("VIIVEKORKO"));

            // The header grid, when the window is open.
            forms::UnboundGrid* grid = nullptr;
            // The table has been filled by now whether or not a window exists; a missing window or
            // grid only ends the routine early, without an error.
            if (osto) {
                if (auto* w = Tilausikkunat::ostotilaus()) grid = w->grdOsOts1;
            } else if (auto* w = Tilausikkunat::myyntitilaus()) {
                grid = w->grdMyOts1;
            }
            if (!grid) return;
            // The columns are rebuilt only when their count differs from the table's; Refresh then
            // brings in the new values in either case.
            if (grid->ColumnCount() != taulu.columnCount()) grid->ReBind();
            grid->Refresh();
            if (grid->ColumnCount() < 2) return;
            grid->Columns(0).setWidth(1500);
            grid->Columns(1).setWidth(1450);
            grid->Columns(0).setAlignment(forms::dbgLeft);
            grid->Columns(1).setAlignment(forms::dbgLeft);
            // Captions cannot be typed over, while the values beside them can.
            grid->Columns(0).setLocked(true);
            grid->Columns(1).setLocked(false);
            // Leaves the cursor on the value cell of the first row, the order number.
            grid->setCurrentRow(0);
            grid->setCol(1);
        });
}

void AlustaMyOts1Gridi(db::Recordset* silmukanMaksuehdot) {
    alustaOts1Gridi(false, silmukanMaksuehdot);
}

void AlustaOsOts1Gridi(db::Recordset* silmukanMaksuehdot) {
    alustaOts1Gridi(true, silmukanMaksuehdot);
}

} // namespace Syotto

// ---- Reading the layout file ------------------------------------------------------------------

namespace LsPerustiedot {

// The common guard for reading the layout: a failure is reported under the side's number and the
// result is then 0.
static double ruutuSaratiedoista(bool osto, const std::function<double()>& lue) {
    return EuroBasYht2::suojattu(osto ? 3298 : 5005, QStringLiteral("LsPerustiedot"),
                                 osto ? QStringLiteral("RuutuSaratietoOsTi") : QStringLiteral("RuutuSaratietoMyTi"),
                                 lue, 0.0);
}

// The lines leave through rivit, and the 0.0 returned inside only satisfies the guard's type.
// After a failure the list is empty. Making a missing file goes through the window's grid, so a
// mere read can change the layout on screen.
static QStringList ruutuSaratiedonRivit(bool osto) {
    QStringList rivit;
    ruutuSaratiedoista(osto, [&] {
        const QString polku = Syotto::sarakeasetelmaTiedosto(osto);
        if (!QFileInfo::exists(rt::findPath(polku))) {
            if (osto)
                Syotto::LuoOletusRuutuSaratiedotOsTi();
            else
                Syotto::LuoOletusRuutuSaratiedotMyTi();
            // The default layout could not be written (and that was told): the columns keep
            // their defaults, with no second report of a file that is not there.
            if (!QFileInfo::exists(rt::findPath(polku))) return 0.0;
        }
        rivit = rt::readLines(polku);
        return 0.0;
    });
    return rivit;
}

// Skips the key and the three characters of " = " and reads the number after them: for LEVEYS3 and
// the line "LEVEYS3 = 1000" it drops ten characters and returns 1000.
static double ruutuSaratieto(bool osto, const QStringList& rivit, const QString& avain) {
    return ruutuSaratiedoista(osto, [&] {
        // The key is compared as a prefix: the file lists the columns in increasing order,
        // so the exact key's line, when present, comes first.
        for (const QString& rivi : rivit)
            if (rivi.startsWith(avain)) return LsGlobaalit::yleisVal(rivi.mid(avain.size() + 3));
        return 0.0;
    });
}

// Reads the whole file for one key. For many keys it is cheaper to fetch the lines once and use
// the form above, as alustaTuoteriviGridi does.
static double ruutuSaratieto(bool osto, const QString& avain) {
    return ruutuSaratieto(osto, ruutuSaratiedonRivit(osto), avain);
}

// For a NÄKYY key, 0 means the column is shown and -1 that it is hidden; for a LEVEYS key the
// result is the width.
double RuutuSaratietoMyTi(const QString& avain) {
    return ruutuSaratieto(false, avain);
}

double RuutuSaratietoOsTi(const QString& avain) {
    return ruutuSaratieto(true, avain);
}

} // namespace LsPerustiedot
