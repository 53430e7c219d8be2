// The stock-status window and KoAstuote::VarastotilanneTuotteelle, which fills and shows it.
#include "registers/frmVarastotilanne.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/print/Constants.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "registers/KoAstuoteVarasto.h"
#include "registers/KoTiedostoValokuva.h"
#include "registers/Tilausikkunat.h"
#include "shell/Aloitus.h"
#include "shell/Roolit.h"

#include <QFile>

#include <algorithm>

namespace {

// Passed with an error number and a procedure name to the error handling of the window's own
// methods; VarastotilanneTuotteelle reports under KoAstuote instead.
const QString kVarastotilanneModuuli = QStringLiteral("frmVarastotilanne");

// Formats one price field of the product row. A field without a value counts as 0.0, so the label
// shows a zero with two decimals and rt::CDbl gets only real values.
QString hinta(const db::Recordset& rs, const QString& kentta) {
    const QVariant v = rs.Fields(kentta).Value();
    return rt::Format(v.isValid() ? rt::CDbl(v) : 0.0, QStringLiteral("### ### ##0.00"));
}

// The configured folder wins and fe_TempHakemisto is the fallback. The caller appends the file
// name directly, so either value has to end in a path separator.
QString temporaryFolder() {
    return gTempKansio.isEmpty() ? EuroBasYhteinen::fe_TempHakemisto() : gTempKansio;
}

// True in the stage where order rows come from and go to Tilausikkunat::myyntitilaus(). The
// purchase counterpart is the code "os", which is compared in place.
bool myyntivaihe() {
    return gTyovaihe == QLatin1String("my");
}

// Hides the four purchase-side prices together with their headings, so that no heading is left
// beside an empty space. The sales price stays visible. A new purchase price label has to be added
// to this list by hand.
void piilotaOstohinnat(frmVarastotilanne& w) {
    for (forms::Label* l : {&w.lblOstohinta, &w.lblViimeisinOstohinta, &w.lblKeskihintaVarastossa,
                            &w.lblArveltuOstohinta, &w.lblOtsOstohinta, &w.lblOtsViimeisinOstohinta,
                            &w.lblOtsKeskihintaVarastossa, &w.lblOtsArveltuOstohinta})
        l->setVisible(false);
}

// The parallel products of the product with what each can sell at once; false when there
// are none.
bool taytaRinnakkaistuotteet(frmVarastotilanne& w, db::Database& kanta, const QString& tuotenumero,
                             const QString& yksikko) {
    // Products that share a Tunnus are parallel to each other. Only the first row found for this
    // product is followed, so one group is shown even if the product has several rows.
    db::Recordset oma =
        kanta.OpenRecordset(QStringLiteral("SELECT Tunnus FROM Rinnakkaistuotteet WHERE Tuotenumero = ") +
                                db::sql::quote(tuotenumero),
                            db::dbOpenSnapshot);
    // Without a Tunnus there is no group to look up. Returning here leaves the panel hidden, as
    // the caller set it just before the call.
    if (oma.Eof() || oma.Fields(0).isNull()) return false;
    db::Recordset muut =
        kanta.OpenRecordset(QStringLiteral("SELECT Tuotenumero FROM Rinnakkaistuotteet WHERE Tunnus = ") +
                                db::sql::quote(oma.Fields(0).text()) +
                                QStringLiteral(" AND Tuotenumero <> ") + db::sql::quote(tuotenumero),
                            db::dbOpenSnapshot);
    if (muut.Eof()) return false;

    // The product number is part of the file name through ennusteAvain, so different products get
    // their own files, while reopening the same product meets the file of the previous time.
    const QString polku = temporaryFolder() + QStringLiteral("~varastotilanne_") +
                          KoAstuote::ennusteAvain(tuotenumero) + QStringLiteral("_rinnakkaistuotteille.tmp");
    // The data control may still hold this very file from an earlier showing of the same product.
    // It has to let go before the file is removed, and the removal has to come before
    // CreateDatabase builds the file anew.
    w.datRinnakkaistuotteet.setRecordset({});
    if (QFile::exists(polku)) QFile::remove(polku);
    db::Database rinn = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
    // The column order is a contract with the grid code below and with the printout: 0
    // Tuotenumero, 1 Nimike, 2 Toimittaja, 3 Myytävissä, 4 Myy. Moving a column means changing the
    // indexes and the heading lists too.
    rinn.Execute(
        QStringLiteral("CREATE TABLE Rinnakkaistuotetilanne (Tuotenumero TEXT(255), Nimike TEXT(255), "
                       "Toimittaja TEXT(255), [Myytävissä] DOUBLE, Myy DOUBLE)"));
    db::Recordset rivit = rinn.OpenRecordset(QStringLiteral("Rinnakkaistuotetilanne"), db::dbOpenDynaset);
    for (; !muut.Eof(); muut.MoveNext()) {
        const QString numero = muut.Fields(0).text();
        db::Recordset tuote = kanta.OpenRecordset(
            QStringLiteral("SELECT * FROM Tuotteet WHERE Tuotenumero = ") + db::sql::quote(numero),
            db::dbOpenSnapshot);
        // Both texts stay empty when the product or its supplier is not found. The parallel
        // product still gets its row, with its number and available quantity.
        QString nimike, toimittaja;
        if (!tuote.Eof()) {
            nimike = tuote.Fields(QStringLiteral("Nimike")).text();
            const QString toimittajanNumero = tuote.Fields(QStringLiteral("Toimittaja")).text();
            if (!toimittajanNumero.isEmpty()) {
                // The supplier table's name is a setting, so it goes into the SQL in brackets as
                // an identifier, while the supplier number is quoted as a value.
                db::Recordset t = kanta.OpenRecordset(
                    QStringLiteral("SELECT Nimi FROM [") + Aloitus::gToimittajaTaulu +
                        QStringLiteral("] WHERE Numero = ") + db::sql::quote(toimittajanNumero),
                    db::dbOpenSnapshot);
                if (!t.Eof()) toimittaja = t.Fields(0).text();
            }
        }
        // Calls back into the function that opened this window. The first marker makes that call
        // return before it touches any window or looks for parallel products, so the recursion is
        // one level deep. The last marker asks for the quantity available at once, without
        // limiting it to the forecast's lowest point.
        const double myytavissa = KoAstuote::VarastotilanneTuotteelle(numero, QStringLiteral("ei formia"),
                                                                      QStringLiteral("ei ostohintoja"),
                                                                      QStringLiteral("palauta myytävissä"));
        // Myy is left unset here. It is the column the user fills in, and
        // TuotenumerotJaMyyntiMaarat later picks the rows where it is not 0.
        rivit.AddNew();
        rivit.Fields(QStringLiteral("Tuotenumero")) = numero;
        rivit.Fields(QStringLiteral("Nimike")) = nimike;
        rivit.Fields(QStringLiteral("Toimittaja")) = toimittaja;
        rivit.Fields(QStringLiteral("Myytävissä")) = myytavissa;
        rivit.Update();
    }
    // The rows are complete and the writing recordset is closed before the data control opens the
    // same table for the grid.
    rivit.Close();

    w.datRinnakkaistuotteet.setDatabaseName(polku);
    w.datRinnakkaistuotteet.setRecordSource(QStringLiteral("Rinnakkaistuotetilanne"));
    w.datRinnakkaistuotteet.Refresh();
    w.grdRinnakkaistuotteet.setDataSource(&w.datRinnakkaistuotteet);
    w.grdRinnakkaistuotteet.ReBind();
    // Locks columns 0 to 3, which leaves Myy (4) as the only column that can be typed in.
    for (int i = 0; i <= 3; ++i)
        w.grdRinnakkaistuotteet.Columns(i).setLocked(true);
    w.grdRinnakkaistuotteet.Columns(3).setAlignment(forms::dbgRight);
    w.grdRinnakkaistuotteet.Columns(4).setAlignment(forms::dbgRight);
    w.grdRinnakkaistuotteet.Columns(3).setCaption(QStringLiteral("Myytävissä heti ") + yksikko);
    // The same column and button serve selling and buying, so the captions follow the stage. They
    // replace the single-product caption that the caller has already put on cmdMyy. In other
    // stages Form_Load hides the button and the label.
    if (myyntivaihe()) {
        w.grdRinnakkaistuotteet.Columns(4).setCaption(QStringLiteral("Myy ") + yksikko);
        w.cmdMyy.setCaption(QStringLiteral("Myy tuotetta ja rinnakkaistuotteita merkityt määrät"));
        w.lblMyy.setCaption(QStringLiteral("Myy"));
    } else if (gTyovaihe == QLatin1String("os")) {
        w.grdRinnakkaistuotteet.Columns(4).setCaption(QStringLiteral("Osta ") + yksikko);
        w.cmdMyy.setCaption(QStringLiteral("Osta tuotetta ja rinnakkaistuotteita merkityt määrät"));
        w.lblMyy.setCaption(QStringLiteral("Osta"));
    }
    w.pnlRinnakkaistuotteet.setVisible(true);
    w.lblRinnakkaistuotteet.setVisible(true);
    return true;
}

// The forecast into the window and the product's labels (steps of the window only).
void taytaIkkuna(frmVarastotilanne& w, const KoAstuote::Varastoennuste& e, const db::Recordset& tuote,
                 const QString& tuotenumero) {
    // The Tag carries the product number for the window's lifetime. TuotenumerotJaMyyntiMaarat
    // uses it as the product of the quantity typed in txtKpl.
    w.setTag(tuotenumero);
    // The grid reads the forecast straight from the database that rakennaVarastoennuste made,
    // which is why that database must outlive this function while the window is in use.
    w.dat.setDatabaseName(e.tietokanta);
    w.dat.setRecordSource(QStringLiteral("Varastoennuste"));
    w.dat.Refresh();
    w.grd.setDataSource(&w.dat);
    w.grd.ReBind();
    // Five equal columns after 400 units are set aside. With the designed grid width of 10500 each
    // column gets (10500 - 400) / 5 = 2020.
    const int leveys = (w.grd.Width() - 400) / 5;
    for (int i = 0; i < w.grd.ColumnCount(); ++i)
        w.grd.Columns(i).setWidth(leveys);
    // The fifth column is the running quantity, which the printout heads Kum.määrä. The count is
    // checked first because the index is valid only when the grid has at least five columns.
    if (w.grd.ColumnCount() > 4) w.grd.Columns(4).setAlignment(forms::dbgRight);

    w.lblTuotenumero.setCaption(tuote.Fields(QStringLiteral("Tuotenumero")).text());
    w.lblNimike.setCaption(tuote.Fields(QStringLiteral("Nimike")).text());
    w.lblToimitusaika.setCaption(tuote.Fields(QStringLiteral("Arvioitu toimitusaika")).text());
    w.lblSaatavuusparametri.setCaption(tuote.Fields(QStringLiteral("Saatavuusparametri")).text());
    // A product with an availability parameter gets its availability text in strong colours, so
    // that the seller notices it.
    if (!tuote.Fields(QStringLiteral("Saatavuusparametri")).text().isEmpty()) {
        w.lblSaatavuusteksti.setBackColor(255);
        w.lblSaatavuusteksti.setForeColor(0xFFFFFF);
    }
    try {
        w.imag.setPicture(forms::LoadPicture(
            KoTiedosto::valokuvatiedosto(tuote.Fields(QStringLiteral("Valokuva")).text().trimmed())));
    } catch (const korvio::RuntimeError&) {
        // A missing or unreadable picture leaves the picture empty.
        w.imag.setPicture({});
    }
    w.lblSaatavuusteksti.setCaption(tuote.Fields(QStringLiteral("Saatavuusteksti")).text());
    w.lblMyyntihinta.setCaption(hinta(tuote, QStringLiteral("Myyntihinta")));
    w.lblOstohinta.setCaption(hinta(tuote, QStringLiteral("Ostohinta")));
    w.lblViimeisinOstohinta.setCaption(hinta(tuote, QStringLiteral("Viimeisin ostohinta")));
    w.lblKeskihintaVarastossa.setCaption(hinta(tuote, QStringLiteral("Keskihinta varastossa")));
    w.lblArveltuOstohinta.setCaption(hinta(tuote, QStringLiteral("Arveltu tuleva ostohinta")));
}

// The quantity of the product on the open sales order's rows, after the row being edited
// is stored.
double avoimenTilauksenMaara(const QString& tuotenumero) {
    Tilausikkunat::Myyntitilausikkuna* myynti = Tilausikkunat::myyntitilaus();
    // With no sales window open, or one without a row data control, nothing is reserved by an open
    // order and the quantity is 0.
    if (!myynti || !myynti->datTuoterivit) return 0;
    // The row being edited is stored through the data control (this runs from the row
    // grid's own update handling, so the grid is not asked to commit again).
    forms::DataRecordset rivit = myynti->datTuoterivit->Recordset();
    if (rivit.isNothing()) return 0;
    // Storing has to come before the clone is read. Otherwise the sum would use the row's old
    // quantity and the shown figure would lag behind what the user has just typed.
    if (rivit.getEditMode() != db::dbEditNone) rivit.Update();
    // A clone has its own position, so walking through it does not move the current row in the
    // order window's grid.
    db::Recordset kopio = rivit.Clone();
    double summa = 0;
    // MoveFirst needs at least one row, so an empty order leaves here.
    if (kopio.RecordCount() == 0) return 0;
    // The same product may stand on several rows and all of them count: rows of 3 and 5 give 8. A
    // row without a quantity is skipped.
    for (kopio.MoveFirst(); !kopio.Eof(); kopio.MoveNext())
        if (kopio.Fields(QStringLiteral("Tuotenumero")).text() == tuotenumero &&
            !kopio.Fields(QStringLiteral("Määrä")).isNull())
            summa += rt::CDbl(kopio.Fields(QStringLiteral("Määrä")).Value());
    return summa;
}

} // namespace

namespace KoAstuote {

// The four QVariant arguments are switches read by presence, not by content: any valid value turns
// one on, even false or an empty text. eiFormia gives only the number. eiVarastotilanneformia
// skips the stock window but still updates the panels of an open sales window. eiOstohintoja hides
// the purchase prices, and palautaMyytavissa selects which figure is returned.
double VarastotilanneTuotteelle(const QString& tuotenumero, const QVariant& eiFormia,
                                const QVariant& eiOstohintoja, const QVariant& palautaMyytavissa,
                                const QVariant& eiVarastotilanneformia) {
    // Silent mode implies no window, so testing ilmanIkkunaa alone covers both switches. The
    // difference matters only later, where a silent call returns before the sales window is
    // updated.
    const bool hiljaa = eiFormia.isValid();
    const bool ilmanIkkunaa = hiljaa || eiVarastotilanneformia.isValid();
    return EuroBasYht2::suojattu(
        5701, QStringLiteral("KoAstuote"), QStringLiteral("VarastotilanneTuotteelle"),
        [&]() -> double {
            // The stored copy of the sales document open in the window is counted by the
            // window's own rows, which the shown figure takes off below.
            Tilausikkunat::Myyntitilausikkuna* avoin =
                myyntivaihe() ? Tilausikkunat::myyntitilaus() : nullptr;
            // Identifies the stored copy of the open sales order, so that the forecast can also
            // give a figure without it. The text stays empty outside the sales stage, without an
            // open sales window, or when the window offers no identifier.
            const QString avoinTunniste =
                avoin && avoin->tallennettuTunniste ? avoin->tallennettuTunniste() : QString();
            const Varastoennuste e = rakennaVarastoennuste(tuotenumero, avoinTunniste);
            // Only the stock window reads the forecast database afterwards.
            struct Siivous {
                // Removes the forecast database on every way out of the lambda, including the
                // early returns and exceptions. It refers to e, so it must be declared after e to
                // be destroyed before it. When the window is wanted the database is kept, because
                // the window's data control and printout read it.
                const Varastoennuste& e;
                bool poista;
                ~Siivous() {
                    if (poista) poistaEnnustekanta(e);
                }
            } siivous{e, ilmanIkkunaa};
            // An unknown product gives 0. The message appears only when the window was asked for,
            // so callers that want just the number or the panels are not interrupted.
            if (!e.loytyi) {
                if (!ilmanIkkunaa)
                    forms::MsgBox(QStringLiteral("Tuotetta ") + tuotenumero +
                                  QStringLiteral(" ei ole kortistossa"));
                return 0.0;
            }
            // By default the result is limited by the lowest point of the forecast. With 12
            // available now and a low of 5 later the result is 5; with palautaMyytavissa it is 12.
            const double tulos = palautaMyytavissa.isValid() ? e.myytavissa : std::min(e.myytavissa, e.alin);
            // Silent calls end here, before any order window is read, stored or repainted. The
            // calls made for parallel products rely on this.
            if (hiljaa) return tulos;

            db::Database kanta = db::OpenDatabase(gdbkvx);
            db::Recordset tuote = kanta.OpenRecordset(
                QStringLiteral("SELECT * FROM Tuotteet WHERE Tuotenumero = ") + db::sql::quote(tuotenumero),
                db::dbOpenSnapshot);
            const QString yksikko = tuote.Fields(QStringLiteral("Yksikkö")).text();

            frmVarastotilanne* w = nullptr;
            if (!ilmanIkkunaa) {
                // The window is filled first and shown only at the end, once the texts, captions
                // and parallel products are in place.
                w = &forms::instance<frmVarastotilanne>();
                taytaIkkuna(*w, e, tuote, tuotenumero);
            }

            // The shown figure is separate from the returned one. It starts from the stock without
            // the stored copy of the open order and then takes off the rows as they now stand in
            // the order window, so the order is counted once. With 10 left and rows of 4 it shows
            // 6; with rows of 12 it shows -2.
            double naytetty = e.myytavissaIlmanAvointa;
            Tilausikkunat::Myyntitilausikkuna* myynti =
                myyntivaihe() ? Tilausikkunat::myyntitilaus() : nullptr;
            // This call also stores the order row that is being edited, so it changes the order
            // window's data and is not a mere reading.
            if (myynti) naytetty -= avoimenTilauksenMaara(tuotenumero);

            // A product without a reorder point is treated as having 0.
            const QVariant tilauspiste = tuote.Fields(QStringLiteral("Tilauspiste kpl")).Value();
            const Saatavuustekstit t =
                saatavuustekstit(tuotenumero, naytetty, e.alin, yksikko,
                                 tuote.Fields(QStringLiteral("Täydennysmenetelmä")).text(),
                                 tilauspiste.isValid() ? rt::CDbl(tilauspiste) : 0.0);
            // The order window's parts are pointers and each is tested before use. The warning
            // here appears only below zero: a figure of exactly 0 still covers the order.
            if (myynti && myynti->pnlLoppuuKesken) {
                myynti->pnlLoppuuKesken->setVisible(naytetty < 0);
                // Lets the order window repaint its warning now, before the modal window below can
                // take over.
                forms::DoEvents();
            }
            if (w) {
                w->pnlMyytavissa.setCaption(t.myytavissa);
                // The stock window's own warning follows the decision of saatavuustekstit, which
                // also gets the forecast's low point and the reorder point. It can therefore
                // differ from the order window's warning, which looks at the shown figure alone.
                w->pnlLoppuuKesken.setVisible(t.loppuuKesken);
            }
            if (myynti && myynti->pnlMyytavissa) myynti->pnlMyytavissa->setCaption(t.myyntiikkunalle);

            if (w) {
                if (eiOstohintoja.isValid()) piilotaOstohinnat(*w);
                // The caption for a single product is set before taytaRinnakkaistuotteet, which
                // replaces it when parallel products exist. In the reverse order the wording about
                // parallel products would be lost.
                if (myyntivaihe())
                    w->cmdMyy.setCaption(QStringLiteral("Myy tuotetta merkitty määrä"));
                else if (gTyovaihe == QLatin1String("os"))
                    w->cmdMyy.setCaption(QStringLiteral("Osta tuotetta merkitty määrä"));
                // Hidden before each filling, because taytaRinnakkaistuotteet only turns them on
                // and returns early when there is nothing to list. TuotenumerotJaMyyntiMaarat and
                // the printout also take the panel's visibility as the sign that the list belongs
                // to this product.
                w->pnlRinnakkaistuotteet.setVisible(false);
                w->lblRinnakkaistuotteet.setVisible(false);
                taytaRinnakkaistuotteet(*w, kanta, tuotenumero, yksikko);
                w->lblKpl.setCaption(yksikko);
                w->lblTuotetta.setCaption(QStringLiteral("tuotetta ") + tuotenumero);
                // Modal, so the function returns its result only after the user has closed the
                // window or handed the quantities over.
                w->Show(forms::vbModal);
            }
            return tulos;
        },
        0.0);
}

} // namespace KoAstuote

// ---- The window -----------------------------------------------------------------------------

frmVarastotilanne::frmVarastotilanne() : Form(QStringLiteral("frmVarastotilanne")) {
    setCaption(QStringLiteral("Varastotilanne"));
    Move(0, 0, 10900, 9300);
    setStartUpPosition(1);
    lblOtsTuotenumero.setCaption(QStringLiteral("Tuotenumero"));
    lblOtsNimike.setCaption(QStringLiteral("Nimike"));
    lblOtsToimitusaika.setCaption(QStringLiteral("Arvioitu toimitusaika"));
    lblOtsSaatavuusparametri.setCaption(QStringLiteral("Saatavuusparametri"));
    lblOtsSaatavuusteksti.setCaption(QStringLiteral("Saatavuusteksti"));
    lblOtsMyyntihinta.setCaption(QStringLiteral("Myyntihinta"));
    lblOtsOstohinta.setCaption(QStringLiteral("Ostohinta"));
    lblOtsViimeisinOstohinta.setCaption(QStringLiteral("Viimeisin ostohinta"));
    lblOtsKeskihintaVarastossa.setCaption(QStringLiteral("Keskihinta varastossa"));
    lblOtsArveltuOstohinta.setCaption(QStringLiteral("Arveltu tuleva ostohinta"));
    for (forms::Label* l : {&lblMyyntihinta, &lblOstohinta, &lblViimeisinOstohinta, &lblKeskihintaVarastossa,
                            &lblArveltuOstohinta})
        l->setAlignment(forms::vbRightJustify);
    imag.setStretch(true);
    // The warning's text is fixed here and only its visibility changes later. The printout takes
    // the same caption when the panel is visible.
    pnlLoppuuKesken.setCaption(QStringLiteral("Tuote tulee loppumaan kesken. Siitä on tehtävä ostotilaus."));
    pnlLoppuuKesken.setVisible(false);
    // The two data controls only feed the grids, so the user does not see them.
    dat.setVisible(false);
    datRinnakkaistuotteet.setVisible(false);
    // The forecast is only for reading. The parallel product grid stays editable for its Myy
    // column.
    grd.setAllowUpdate(false);
    lblRinnakkaistuotteet.setCaption(QStringLiteral("Rinnakkaistuotteet:"));
    pnlRinnakkaistuotteet.setVisible(false);
    lblRinnakkaistuotteet.setVisible(false);
    lblMyy.setCaption(QStringLiteral("Myy"));
    lblKpl.setCaption(QStringLiteral("kpl"));
    lblTuotetta.setCaption(QStringLiteral("tuotetta"));
    cmdVanhatOstot.setCaption(QStringLiteral("Vanhat ostot..."));
    cmdOstotToimittajalta.setCaption(QStringLiteral("...toimittajalta..."));
    cmdVanhatMyynnit.setCaption(QStringLiteral("Vanhat myynnit..."));
    cmdMyynnitAsiakkaalle.setCaption(QStringLiteral("...asiakkaalle..."));
    cmdPaperille.setCaption(QStringLiteral("&Paperille"));
    cmdSulje.setCaption(QStringLiteral("&Sulje"));
    // Makes Esc work as the close button.
    cmdSulje.setCancel(true);

    cmdSulje.Click = [this] { Unload(); };
    cmdMyy.Click = [this] { myy(); };
    cmdPaperille.Click = [this] { paperille(); };
    cmdVanhatOstot.Click = [this] { vanhatOstot(); };
    cmdVanhatMyynnit.Click = [this] { vanhatMyynnit(); };
    cmdOstotToimittajalta.Click = [this] {
        QString oletus;
        // The supplier of the open purchase order is offered as the default, but only in the
        // purchase stage. Elsewhere the question starts empty.
        if (gTyovaihe == QLatin1String("os"))
            if (auto* osto = Tilausikkunat::ostotilaus(); osto && osto->txtTavToimNo)
                oletus = osto->txtTavToimNo->Text();
        const QString vastaus = forms::InputBox(QStringLiteral("Tavarantoimittajan numero"),
                                                QStringLiteral("Aiemmat ostot toimittajalta"), oletus);
        // Cancel (an empty answer) asks for nothing more.
        if (!vastaus.isEmpty()) vanhatOstot(vastaus);
    };
    cmdMyynnitAsiakkaalle.Click = [this] {
        QString oletus;
        // The same pattern as for suppliers, with the customer number of the open sales order as
        // the default in the sales stage.
        if (myyntivaihe())
            if (auto* myynti = Tilausikkunat::myyntitilaus(); myynti && myynti->txtAsno)
                oletus = myynti->txtAsno->Text();
        const QString vastaus = forms::InputBox(QStringLiteral("Asiakasnumero"),
                                                QStringLiteral("Aiemmat myynnit asiakkaalle"), oletus);
        // Here too an empty answer must stop, because vanhatMyynnit without a customer lists the
        // sales to all customers.
        if (!vastaus.isEmpty()) vanhatMyynnit(vastaus);
    };
}

void frmVarastotilanne::Form_Load() {
    // The earlier purchases and sales open in the screen list of the reports; until that
    // is installed the four buttons say so instead of doing nothing.
    if (!KoAstuote::raporttiliitokset().rsRuudulleModaalinen)
        for (forms::CommandButton* b :
             {&cmdVanhatOstot, &cmdOstotToimittajalta, &cmdVanhatMyynnit, &cmdMyynnitAsiakkaalle}) {
            b->setEnabled(false);
            b->setToolTipText(QStringLiteral(
                "Vanhojen ostojen ja myyntien luettelo ei ole vielä käytettävissä tässä ohjelmassa."));
        }
    // Only the sales and purchase stages have an order window to receive quantities, so in other
    // stages the whole line for entering them is hidden.
    if (gTyovaihe != QLatin1String("my") && gTyovaihe != QLatin1String("os"))
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{&lblMyy, &txtKpl, &lblKpl, &lblTuotetta, &cmdMyy})
            c->setVisible(false);
    // Hides every label whose control name contains one of the parts, values and headings alike.
    // The names given in the header therefore matter: renaming a price label, or adding one with
    // another kind of name, changes who sees it.
    auto piilotaNimella = [this](std::initializer_list<const char*> osat) {
        for (forms::Control* c : Controls()) {
            if (c->kind() != forms::ControlKind::Label) continue;
            for (const char* osa : osat)
                if (c->Name().contains(QString::fromUtf8(osa))) c->setVisible(false);
        }
    };
    auto rajoitettu = [&](const QString& nakyyKaikki, const QString& vainOstohinta) {
        // With the full-view option on, nothing is restricted and the second option is not read.
        if (Aloitus::fe_Optio(nakyyKaikki)) return;
        // The first letters are left out because the match is case-sensitive: "stohinta" finds
        // lblOstohinta and lblViimeisinOstohinta, and "eskihinta" finds lblKeskihintaVarastossa.
        // lblMyyntihinta matches neither and stays visible.
        piilotaNimella({"stohinta", "eskihinta"});
        cmdVanhatOstot.setVisible(false);
        cmdOstotToimittajalta.setVisible(false);
        // Brings back just the plain purchase price and its heading. It has to come after the
        // hiding above, which covers these two labels as well.
        if (Aloitus::fe_Optio(vainOstohinta)) {
            lblOstohinta.setVisible(true);
            lblOtsOstohinta.setVisible(true);
        }
    };
    switch (Aloitus::nykyinenRooli()) {
    case Aloitus::Rooli::Paakayttaja:
        break;
    case Aloitus::Rooli::Myyja:
        rajoitettu(QStringLiteral("chkMyyjaNaytaVarastoOstohinnat"),
                   QStringLiteral("chkMyyjaF2vainOstohinta"));
        break;
    case Aloitus::Rooli::Katsoja:
        rajoitettu(QStringLiteral("chkKatsojaNaytaVarastoOstohinnat"),
                   QStringLiteral("chkKatsojaF2vainOstohinta"));
        break;
    case Aloitus::Rooli::Varastotyontekija:
        // The shorter part matches every price label, so this role loses the sales price too.
        piilotaNimella({"hinta"});
        break;
    }
}

QVector<Tilausikkunat::Tulorivi> frmVarastotilanne::TuotenumerotJaMyyntiMaarat() {
    return EuroBasYht2::suojattu(
        5703, kVarastotilanneModuuli, QStringLiteral("TuotenumerotJaMyyntimaarat"),
        [this]() -> QVector<Tilausikkunat::Tulorivi> {
            QVector<Tilausikkunat::Tulorivi> rivit;
            // Only zero means nothing to hand over; a negative quantity passes the test. For
            // example, 5 in txtKpl with parallel products marked 0 and 2 gives two rows: the
            // window's product with 5 and the second parallel product with 2.
            const double kpl = EuroBasYht2::fe_yleisval(txtKpl.Text());
            if (kpl != 0) rivit.append({Tag(), kpl, QString()});
            // A hidden panel means that this product has no parallel list, so whatever the data
            // control holds is left out.
            if (pnlRinnakkaistuotteet.Visible() && !datRinnakkaistuotteet.Recordset().isNothing()) {
                // Reading through a clone keeps the grid's current row where the user left it.
                db::Recordset rs = datRinnakkaistuotteet.Recordset().Clone();
                if (rs.RecordCount() > 0) {
                    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                        const double myy = EuroBasYht2::fe_yleisval(rs.Fields(QStringLiteral("Myy")).text());
                        if (myy != 0)
                            rivit.append({rs.Fields(QStringLiteral("Tuotenumero")).text(), myy, QString()});
                    }
                }
            }
            return rivit;
        });
}

void frmVarastotilanne::myy() {
    try {
        // A quantity still being typed is only in the grid, while the collecting below reads the
        // recordset. Without this Update the last entry would be missed.
        if (pnlRinnakkaistuotteet.Visible() && grdRinnakkaistuotteet.DataChanged())
            grdRinnakkaistuotteet.Update();
        // Collected while the window is still loaded, since the quantities live in its controls.
        const QVector<Tilausikkunat::Tulorivi> rivit = TuotenumerotJaMyyntiMaarat();
        Tilausikkunat::Tilausikkuna* tilaus = nullptr;
        if (myyntivaihe())
            tilaus = Tilausikkunat::myyntitilaus();
        else if (gTyovaihe == QLatin1String("os"))
            tilaus = Tilausikkunat::ostotilaus();
        // The window is modal, so it must be out of the way before the order window can take the
        // focus and handle the new rows.
        Hide();
        if (tilaus && tilaus->ikkuna) {
            tilaus->ikkuna->SetFocus();
            // The order window turns the pairs into its own rows. The list is passed on even when
            // it is empty, which happens when no quantity was marked.
            if (tilaus->lisaaTuoterivit) tilaus->lisaaTuoterivit(rivit);
        }
        Unload();
    } catch (const korvio::RuntimeError& virhe) {
        // 3021 is the DAO error for no current record. It closes the window without a message,
        // while other errors are reported.
        if (virhe.number == 3021) {
            Unload();
            return;
        }
        EuroBasYht2::se_Pulma(virhe, 5702, kVarastotilanneModuuli, QStringLiteral("cmdMyy_Click"));
    }
}

void frmVarastotilanne::vanhatOstot(const QString& toimittaja) {
    EuroBasYht2::suojattu(
        5705, kVarastotilanneModuuli,
        toimittaja.isEmpty() ? QStringLiteral("cmdVanhatOstot_Click")
                             : QStringLiteral("cmdOstotToimittajalta_Click"),
        [&] {
            const QString numero = lblTuotenumero.Caption();
            // The join gives one line for each order row, so an order that has the product on two
            // rows appears twice.
            QString sql =
                QStringLiteral(
                    "SELECT Ostotilausotsikot.Tilausnumero, Ostotilausotsikot.[Toimittajan nimi], "
                    "Ostotilausotsikot.Tilauspäivä, Ostotilausrivit.[Määrä], "
                    "Ostotilausrivit.[a-hinta valuutassa], Ostotilausrivit.[todellinen netto-a-hinta] "
                    "FROM Ostotilausotsikot INNER JOIN Ostotilausrivit ON "
                    "Ostotilausotsikot.Tunniste = Ostotilausrivit.Tunniste "
                    "WHERE Ostotilausrivit.Tuotenumero = ") +
                db::sql::quote(numero);
            QString otsikko = QStringLiteral("Tuotteen ") + numero + QStringLiteral(" vanhat ostot");
            if (!toimittaja.isEmpty()) {
                // The narrowing must be added before ORDER BY, and its leading space keeps it
                // apart from the quoted product number.
                sql +=
                    QStringLiteral(" AND Ostotilausrivit.Toimittajanumero = ") + db::sql::quote(toimittaja);
                otsikko += QStringLiteral(" toimittajalta ") + toimittaja;
            }
            // CDate makes the order follow the date itself and not its text form; the newest
            // purchase comes first.
            sql += QStringLiteral(" ORDER BY CDate(Ostotilausotsikot.Tilauspäivä) DESC");
            db::Recordset rs = db::OpenDatabase(gdbkvx).OpenRecordset(sql, db::dbOpenSnapshot);
            // The same condition that disables the buttons in Form_Load. The test here keeps an
            // uninstalled list function from being called.
            if (KoAstuote::raporttiliitokset().rsRuudulleModaalinen)
                KoAstuote::raporttiliitokset().rsRuudulleModaalinen(rs, otsikko);
        });
}

void frmVarastotilanne::vanhatMyynnit(const QString& asiakas) {
    EuroBasYht2::suojattu(
        5706, kVarastotilanneModuuli,
        asiakas.isEmpty() ? QStringLiteral("cmdVanhatMyynnit_Click")
                          : QStringLiteral("cmdMyynnitAsiakkaalle_Click"),
        [&] {
            // The product is read from the label that taytaIkkuna filled, so the list concerns the
            // product on screen.
            const QString numero = lblTuotenumero.Caption();
            QString sql =
                QStringLiteral("SELECT Myyntitilausotsikot.Tilausnumero, Myyntitilausotsikot.Laskutusnimi, "
                               "Myyntitilausotsikot.Tilauspäivä, Myyntitilausrivit.[Määrä], "
                               "Myyntitilausrivit.[a-hinta], Myyntitilausrivit.[todellinen netto-a-hinta] "
                               "FROM Myyntitilausotsikot INNER JOIN Myyntitilausrivit ON "
                               "Myyntitilausotsikot.Tunniste = Myyntitilausrivit.Tunniste "
                               "WHERE Myyntitilausrivit.Tuotenumero = ") +
                db::sql::quote(numero);
            QString otsikko = QStringLiteral("Tuotteen ") + numero + QStringLiteral(" vanhat myynnit");
            if (!asiakas.isEmpty()) {
                // The customer is matched on the order row, not on the order header, just as the
                // supplier is in vanhatOstot.
                sql += QStringLiteral(" AND Myyntitilausrivit.Asiakasnumero = ") + db::sql::quote(asiakas);
                otsikko += QStringLiteral(" asiakkaalle ") + asiakas;
            }
            sql += QStringLiteral(" ORDER BY CDate(Myyntitilausotsikot.Tilauspäivä) DESC");
            db::Recordset rs = db::OpenDatabase(gdbkvx).OpenRecordset(sql, db::dbOpenSnapshot);
            if (KoAstuote::raporttiliitokset().rsRuudulleModaalinen)
                KoAstuote::raporttiliitokset().rsRuudulleModaalinen(rs, otsikko);
        });
}

// Prints from the window's own captions and recordsets and calculates nothing anew, so the paper
// shows the situation as it was when the window was filled.
void frmVarastotilanne::paperille() {
    EuroBasYht2::suojattu(8361, kVarastotilanneModuuli, QStringLiteral("cmdPaperille_Click"), [this] {
        print::Printer& p = print::printer();
        // The scale is set before any position, because the coordinates 1 and 6 used below are
        // centimetres.
        p.setScaleMode(print::vbCentimeters);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setCurrentX(1);
        p.setCurrentY(1);
        auto rivi = [&p](const QString& teksti) {
            p.setCurrentX(1);
            p.Print(teksti);
        };
        // Prints a heading at 1 cm and its value at 6 cm on the same line. The first Print holds
        // back the line change, the saved height is restored for the value, and the second Print
        // moves on to the next line. A heading has 5 cm before it would run into the value.
        auto arvo = [&p](const QString& otsikko, const QString& teksti) {
            const double y = p.CurrentY();
            p.setCurrentX(1);
            p.Print(otsikko, print::End::Continue);
            p.setCurrentY(y);
            p.setCurrentX(6);
            p.Print(teksti);
        };
        rivi(QStringLiteral("Varastotilanne"));
        rivi(QString());
        arvo(QStringLiteral("Tuotenumero"), lblTuotenumero.Caption());
        arvo(QStringLiteral("Nimike"), lblNimike.Caption());
        arvo(QStringLiteral("Toimitusaika"), lblToimitusaika.Caption());
        arvo(QStringLiteral("Saatavuusparametri"), lblSaatavuusparametri.Caption());
        arvo(QStringLiteral("Saatavuusteksti"), lblSaatavuusteksti.Caption());
        const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
        if (rooli == Aloitus::Rooli::Paakayttaja || rooli == Aloitus::Rooli::Katsoja) {
            arvo(QStringLiteral("Myyntihinta"), lblMyyntihinta.Caption());
            arvo(QStringLiteral("Ostohinta"), lblOstohinta.Caption());
            arvo(QStringLiteral("Viimeisin ostohinta"), lblViimeisinOstohinta.Caption());
            arvo(QStringLiteral("Keskihinta varastossa"), lblKeskihintaVarastossa.Caption());
            arvo(QStringLiteral("Arveltu tuleva ostohinta"), lblArveltuOstohinta.Caption());
        } else if (rooli == Aloitus::Rooli::Myyja) {
            arvo(QStringLiteral("Myyntihinta"), lblMyyntihinta.Caption());
        }
        rivi(QString());
        rivi(pnlMyytavissa.Caption());
        if (pnlLoppuuKesken.Visible()) rivi(pnlLoppuuKesken.Caption());
        rivi(QString());
        rivi(QString());
        rivi(QStringLiteral("Varastoennuste:"));
        // Bound by reference and tested before each use: without an installed table printer the
        // headings and texts still come out, only the tables are missing.
        auto& taulukko = KoAstuote::raporttiliitokset().rsPaperilleEiEnddoc;
        if (taulukko && !dat.Recordset().isNothing()) {
            db::Recordset rs = dat.Recordset().Clone();
            // The three lists run in parallel, with one entry for each of the forecast's five
            // columns. A change in the columns needs the same change in all three.
            taulukko(rs, QStringLiteral("Selite;Muutos;Luotettavuus;Päivämäärä;Kum.määrä"),
                     QStringLiteral("4;2;4;3;2"), QStringLiteral("v;v;v;v;v"), 10);
        }
        if (pnlRinnakkaistuotteet.Visible()) {
            rivi(QString());
            rivi(QString());
            rivi(QString());
            rivi(QStringLiteral("Rinnakkaistuotteet:"));
            if (taulukko && !datRinnakkaistuotteet.Recordset().isNothing()) {
                db::Recordset rs = datRinnakkaistuotteet.Recordset().Clone();
                // The last column, Myy, has an empty heading and a width of 0, because the marked
                // quantities are not part of the printout. It still needs its entry, since the
                // table has five columns.
                taulukko(rs, QStringLiteral("Tuotenumero;Nimike;Toimittaja;Myytävissä;"),
                         QStringLiteral("3;4;4;3;0"), QStringLiteral("v;v;v;v;v"), 10);
            }
        }
        // Ends the document once, after both tables, so that everything above belongs to one print
        // job.
        p.EndDoc();
    });
}
