/*
 * Switches the kind of the document in the sales and purchase windows, empties the windows for a
 * new document and asks about unsaved changes. The caption of pnlVaihe holds the current kind:
 * handlers read it as the kind before and then write the new one. A sent or arrived kind is
 * accepted only while code holds the matching gAsetetaan flag. The clears lower the shared
 * document flags early, reset fields, working rows and grids, and drop the unsaved mark last.
 * Form_Paint runs such a clear when the window's Tag marks a deletion.
 */
#include "orders/windows/Asiakirjalajit.h"

#include "foundation/Kirjoitusketju.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmTuote.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

#include <QDate>

using namespace Tilausikkunat;
using LsGlobaalit::gLahetetyksiPainettu;
using LsGlobaalit::gMuutoksiaTallentamatta;
using LsGlobaalit::gSaapuneeksiPainettu;
using LsGlobaalit::gTallennettuAuki;

namespace Asiakirjalajit {

namespace {

const QString kMy = QStringLiteral("frmMyyntitilaus");
const QString kOs = QStringLiteral("frmOstotilaus");

const QString kLahetettyKysymys = QStringLiteral("Tämä myyntitilaus on jo lähetetty ja mahdollisesti siirretty "
                                                 "laskutukseen.\nHaluatko silti muuttaa sen lähettämättömäksi?");

// Both flags are needed before a change of kind is questioned, so a document not yet stored
// changes its kind freely.
bool tallennettuJaAvattu() { return gTallennettuAuki && Myyntitilaus::gAvattuKannasta; }

bool kieltaa(const QString& kysymys) {
    // True means that the user refused the change. No is the default button, so a hasty Enter
    // keeps the kind the document has.
    return forms::MsgBox(kysymys, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbNo;
}

// A kind chosen by code: its flag tells the option's handler not to ask.
void valitse(forms::OptionButton& optio, bool& lippu) {
    lippu = true;
    optio.setValue(true);
    // Setting the value runs the option's Click handler before setValue returns, so the flag
    // covers just this one change. Left up, it would let the user's next click pass as one made by
    // code.
    lippu = false;
}

void myyntiTallennusotsikko(frmMyyntitilaus& w, bool lahete) {
    w.mnuTiedostoTallennaMyyntitilaus.setCaption(lahete ? QStringLiteral("Tallenna lähete")
                                                        : QStringLiteral("Tallenna myyntitilaus"));
}

// The user may not choose a sent kind: the instruction, then back to the kind before.
void ohjeJaPaluu(frmMyyntitilaus& w, const QString& mihin) {
    forms::MsgBox(QStringLiteral("Myyntitilaus muutetaan ") + mihin +
                  QStringLiteral(" seuraavasti:\n- avaa vanha myyntitilaus\n- paina Kirjaa lähetetyksi varastosta"));
    // The refused click has not touched the caption, so it still names the kind before. Setting
    // the option runs that option's handler, which may ask its own question: from an opened
    // delivery note the return goes through optMyyntitilaus_Click, and a No there leads back to
    // the delivery note.
    if (w.pnlVaihe.Caption() == QStringLiteral("Tarjous"))
        w.optTarjous.setValue(true);
    else
        w.optMyyntitilaus.setValue(true);
}

void tyhjennaTyorivit(bool osto, forms::DataControl* data) {
    db::Database tyo = db::OpenDatabase(Syotto::tyorivitietokanta(osto));
    tyo.Execute(osto ? QStringLiteral("DELETE * FROM [Ostotilausrivit]") : QStringLiteral("DELETE * FROM [Myyntitilausrivit]"));
    // The rows are deleted through a connection of their own, closed before the data control reads
    // the emptied table again. Without a data control only the table is emptied.
    tyo.Close();
    if (data) data->Refresh();
}

QString viimeisin(bool osto) { return Myyntitilaus::viimeisinNumero(osto); }

// An emptied row grid starts from its first column, as a new document's first row does: the
// sideways scroll of the old rows would hide the number and the name.
void alkuunSarakkeelta(forms::TDBGrid& g) {
    // A grid that refuses the column only keeps its old scroll, so the error is dropped and the
    // clear goes on.
    try {
        g.setCol(0);
    } catch (const korvio::RuntimeError&) {
    }
}

// The product window bound again to the company's products with its saved column widths.
void sidoTuoteikkuna(bool osto) {
    auto* t = forms::loadedInstance<frmTuote>();
    if (!t) return;
    t->datTuote.setDatabaseName(Globaalit::gdbkvx);
    t->datTuote.setRecordSource(QStringLiteral("Tuotteet"));
    t->datTuote.Refresh();
    // The product window is shared by sales and purchases, but each side has its own widths. They
    // are read after the refresh has bound the columns.
    EuroBasYht2::se_LueGridLeveydet(*t, Globaalit::gFirmanPolku +
                                            (osto ? QStringLiteral("levtkos.oma") : QStringLiteral("levtkmy.oma")));
    if (osto) {
        // The field names are gathered in column order, so entry i belongs to column i when the
        // price columns are hidden. This is done on the purchase side only.
        QStringList kentat;
        for (int i = 0; i < t->grdTuote.ColumnCount(); ++i)
            kentat.append(t->grdTuote.Columns(i).DataField());
        Aloitus::PiilotaHintatiedotTuoteikkunasta(t->grdTuote, kentat);
    }
}

bool katsoja() { return Aloitus::nykyinenRooli() == Aloitus::Rooli::Katsoja; }

// A viewer's disabled controls refuse the focus (error 5): that step is skipped.
template <typename F> void askel(F&& f) {
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        // Only error 5 in the viewer role is passed over. Other runtime errors, and error 5 in
        // another role, go on to the catch of the clear that runs the step.
        if (!(katsoja() && e.number == korvio::err::InvalidProcedureCall)) throw;
    }
}

void kohdistaRyhmaan(forms::UnboundGrid& grid) {
    // The cursor goes to the first row of column 1, the column osoiteTyhja reads the address from.
    grid.SetFocus();
    grid.setRow(0);
    grid.setCol(1);
}

bool osoiteTyhja(const Otsikkotaulu& t) {
    // Looks at five rows at most, or fewer when the table is shorter; a cell with only spaces
    // counts as empty.
    for (int i = 0; i < 5 && i < t.riveja(); ++i)
        if (!t(i, 1).toString().trimmed().isEmpty()) return false;
    return true;
}

bool rivejaOn(forms::DataControl* data) {
    if (!data) return false;
    db::Recordset rs = data->Recordset();
    // Bof and Eof are true together only in an empty recordset. One of them alone just means that
    // the cursor stands past an end.
    return rs && !(rs.Bof() && rs.Eof());
}

} // namespace

// ---- Kinds -------------------------------------------------------------------------------------

void optTarjous_Click(frmMyyntitilaus& w) {
    if (tallennettuJaAvattu() && w.pnlVaihe.Caption() == QStringLiteral("Lähetetty myyntitilaus") &&
        !gAsetetaanTarjous && kieltaa(kLahetettyKysymys)) {
        // The click has already moved the option button, so a refusal has to move it back. The
        // flag makes the sent kind's handler accept this instead of showing its instruction.
        valitse(w.optLahetettyMyyntitilaus, gAsetetaanLahetetty);
        return;
    }
    myyntiTallennusotsikko(w, false);
    w.cmdKirjaaLahetetyksi.setVisible(false);
    w.pnlVaihe.setCaption(QStringLiteral("Tarjous"));
    w.cmdLaskutukseen.setVisible(false);
}

void optMyyntitilaus_Click(frmMyyntitilaus& w) {
    if (tallennettuJaAvattu() && !gAsetetaanMyyntitilaus) {
        // Read before the caption is overwritten below, as it decides which question applies: a
        // sent order and a delivery note have different texts and return to different options.
        const QString ennen = w.pnlVaihe.Caption();
        if (ennen == QStringLiteral("Lähetetty myyntitilaus") && kieltaa(kLahetettyKysymys)) {
            valitse(w.optLahetettyMyyntitilaus, gAsetetaanLahetetty);
            return;
        }
        if (ennen == QStringLiteral("Lähete") &&
            kieltaa(QStringLiteral("Haluatko varmasti muuttaa tämän lähetteen myyntitilaukseksi? (Saattaa "
                                   "haitata varastomäärien laskentaa)"))) {
            valitse(w.optLahete, gAsetetaanLahete);
            return;
        }
    }
    myyntiTallennusotsikko(w, false);
    // Only a stored order can be dispatched, and the button also depends on the user's right to
    // it. Offering it again clears the mark of an earlier press.
    if (gTallennettuAuki) {
        w.cmdKirjaaLahetetyksi.setVisible(TmvGlobaalit::SaakoNayttaaKirjaaLahetetyksiPainikkeen());
        gLahetetyksiPainettu = 0;
    } else {
        w.cmdKirjaaLahetetyksi.setVisible(false);
    }
    w.pnlVaihe.setCaption(QStringLiteral("Myyntitilaus"));
    w.cmdLaskutukseen.setVisible(false);
}

void optLahetettyMyyntitilaus_Click(frmMyyntitilaus& w) {
    w.cmdLaskutukseen.setVisible(false);
    // Reached with the flag up only through code, such as valitse. A click by the user falls
    // through to the instruction and the return to the earlier kind.
    if (gAsetetaanLahetetty) {
        myyntiTallennusotsikko(w, false);
        w.cmdKirjaaLahetetyksi.setVisible(false);
        w.pnlVaihe.setCaption(QStringLiteral("Lähetetty myyntitilaus"));
        return;
    }
    ohjeJaPaluu(w, QStringLiteral("lähetetyksi"));
}

void optLahete_Click(frmMyyntitilaus& w) {
    // The delivery note is the one kind here that shows the button to invoicing and names the save
    // command after itself; the other sales handlers take both back.
    if (gAsetetaanLahete) {
        myyntiTallennusotsikko(w, true);
        w.cmdKirjaaLahetetyksi.setVisible(false);
        w.pnlVaihe.setCaption(QStringLiteral("Lähete"));
        w.cmdLaskutukseen.setVisible(true);
        return;
    }
    ohjeJaPaluu(w, QStringLiteral("lähetteeksi"));
    w.cmdLaskutukseen.setVisible(false);
}

void optOstoslista_Click(frmOstotilaus& w) {
    w.cmdKirjaaSaapuneeksi.setVisible(false);
    w.pnlVaihe.setCaption(QStringLiteral("Ostoslista"));
}

void optTarjouspyynto_Click(frmOstotilaus& w) {
    w.cmdKirjaaSaapuneeksi.setVisible(false);
    w.pnlVaihe.setCaption(QStringLiteral("Tarjouspyyntö"));
}

void optOstotilaus_Click(frmOstotilaus& w) {
    // The question stands last in the condition, so no message box opens for an unsaved document,
    // for another kind or when code sets the option.
    if (tallennettuJaAvattu() && w.pnlVaihe.Caption() == QStringLiteral("Saapunut ostotilaus") &&
        !gAsetetaanOstotilaus &&
        kieltaa(QStringLiteral("Tämä ostotilaus on jo merkitty saapuneeksi.\nJos muutat sen saapumattomaksi, "
                               "varastomäärien laskenta voi häiriintyä.\nHaluatko silti muuttaa sen "
                               "saapumattomaksi?"))) {
        valitse(w.optSaapunutOstotilaus, gAsetetaanSaapunut);
        return;
    }
    // An order can be marked as arrived only once it is stored. Showing the button also clears the
    // mark of an earlier press.
    w.cmdKirjaaSaapuneeksi.setVisible(gTallennettuAuki);
    if (gTallennettuAuki) gSaapuneeksiPainettu = 0;
    w.pnlVaihe.setCaption(QStringLiteral("Ostotilaus"));
}

void optSaapunutOstotilaus_Click(frmOstotilaus& w) {
    if (gAsetetaanSaapunut) {
        w.cmdKirjaaSaapuneeksi.setVisible(false);
        w.pnlVaihe.setCaption(QStringLiteral("Saapunut ostotilaus"));
        return;
    }
    // Only the arrival turns an order into an arrived one: the instruction, then back to
    // the kind the document has.
    forms::MsgBox(QStringLiteral("Ostotilaus muutetaan saapuneeksi seuraavasti:\n- avaa vanha ostotilaus\n- paina "
                                 "Kirjaa saapuneeksi varastoon"));
    // The refused click leaves the caption alone, so it still names the kind to return to. A plain
    // order goes back through valitse, whose flag keeps optOstotilaus_Click from asking anything.
    const QString laji = w.pnlVaihe.Caption();
    if (laji == QStringLiteral("Ostoslista"))
        w.optOstoslista.setValue(true);
    else if (laji == QStringLiteral("Tarjouspyyntö"))
        w.optTarjouspyynto.setValue(true);
    else if (laji == QStringLiteral("Ostotilaus"))
        valitse(w.optOstotilaus, gAsetetaanOstotilaus);
}

// ---- Clears ------------------------------------------------------------------------------------

void TyhjennaTekstikentat(frmMyyntitilaus& w) {
    // Empties the number boxes and the total panels only. The heading, address and sum grids are
    // reset by the Alusta calls of the clears, so this alone does not give an empty document.
    EuroBasYht2::suojattu(5031, kMy, QStringLiteral("TyhjennaTekstikentat"), [&w] {
        for (forms::TextBox* t : {&w.txtTilAsno, &w.txtAsno, &w.txtToimAsno})
            t->setText(QString());
        for (forms::Panel3D* p :
             {&w.pnlMaaraYht, &w.pnlYhtMkYht, &w.pnlAleMkYht, &w.pnlNtoMkYht, &w.pnlAlvMkYht, &w.pnlLoppusumma})
            p->setCaption(QString());
    });
}

void TyhjennaTekstikentat(frmOstotilaus& w) {
    EuroBasYht2::suojattu(5031, kOs, QStringLiteral("TyhjennaTekstikentat"), [&w] {
        for (forms::TextBox* t : {&w.txtTavToimNo, &w.txtNoutoNo})
            t->setText(QString());
        for (forms::Panel3D* p :
             {&w.pnlMaaraYht, &w.pnlYhtMkYht, &w.pnlAleMkYht, &w.pnlNtoMkYht, &w.pnlAlvMkYht, &w.pnlLoppusumma})
            p->setCaption(QString());
    });
}

void UusiMyyntitilaus(frmMyyntitilaus& w) {
    try {
        w.cmdKirjaaLahetetyksi.setVisible(false);
        // Must be lowered before optMyyntitilaus is set below: that runs its Click handler, which
        // questions the change only for a document opened from the database. With the flag down
        // the clear passes without a question.
        Myyntitilaus::gAvattuKannasta = false;
        // A header date that is not a date stops the clear here (error 13).
        const QDate paiva = rt::DateValue(gMyOts1(1, 1));
        // The date is passed on unless the window holds a stored document of another day. A new
        // order dated last Friday hands Friday on, while a stored one from last Friday leaves the
        // earlier value in force. This has to run before the flag is lowered and the heading table
        // is reset.
        if (!gTallennettuAuki || paiva == QDate::currentDate())
            Aloitus::gUudenTilauksenPvm = gMyOts1(1, 1).toString();
        gTallennettuAuki = false;
        gViimeisinMyyntitilausnumero = viimeisin(false);
        w.optMyyntitilaus.setValue(true);
        TyhjennaTekstikentat(w);
        tyhjennaTyorivit(false, w.liitos.datTuoterivit);
        alkuunSarakkeelta(w.grdTuoterivit);
        Syotto::AlustaMyOts1Gridi();
        w.grdMyOts1.Refresh();
        w.AlustaTilOsGridiMyTi();
        w.grdTilOs.Refresh();
        w.AlustaLaskOsGridiMyTi();
        w.grdLaskOs.Refresh();
        w.AlustaToimOsGridiMyTi();
        w.grdToimOs.Refresh();
        w.AlustaSummaGridiMyTi();
        w.grdSummat.Refresh();
        LsTiedosto::AsetaMyyntitilausnumero();
        // Drawn a second time because the number is set after the first refresh of the headings.
        w.grdMyOts1.Refresh();
        sidoTuoteikkuna(false);
        // A viewer's disabled box may refuse the focus; the steps after this one still have to
        // run.
        askel([&w] {
            if (Tilausoptiot::kursoriNimeen(false))
                kohdistaRyhmaan(w.grdLaskOs);
            else
                w.txtAsno.SetFocus();
        });
        w.pnlMyytavissa.setCaption(QString());
        w.pnlLoppuuKesken.setVisible(false);
        Syotto::UudistaRuutusaraotsikot();
        // Lowered last, so that changes marked by the resets above do not raise the save question
        // for an empty document. A clear that fails earlier never gets here.
        gMuutoksiaTallentamatta = false;
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5033, kMy, QStringLiteral("UusiMyyntitilaus"));
    }
}

void UusiOstotilaus(frmOstotilaus& w) {
    try {
        w.cmdKirjaaSaapuneeksi.setVisible(false);
        Myyntitilaus::gAvattuKannasta = false;
        // Follows the date rule of the sales clear with the purchase headings. A heading that is
        // not a date raises here, when only the arrival button and the opened flag have been
        // changed.
        const QDate paiva = rt::DateValue(gOsOts1(1, 1));
        if (!gTallennettuAuki || paiva == QDate::currentDate())
            Aloitus::gUudenTilauksenPvm = gOsOts1(1, 1).toString();
        gTallennettuAuki = false;
        gViimeisinOstotilausnumero = viimeisin(true);
        w.optOstotilaus.setValue(true);
        TyhjennaTekstikentat(w);
        tyhjennaTyorivit(true, w.liitos.datTuoterivit);
        alkuunSarakkeelta(w.grdTuoterivit);
        Syotto::AlustaOsOts1Gridi();
        w.grdOsOts1.Refresh();
        w.AlustaTavToimGridiOsTi();
        w.grdTavToim.Refresh();
        w.AlustaNoutoGridiOsTi();
        w.grdNouto.Refresh();
        w.AlustaSummaGridiOsTi();
        w.grdSummat.Refresh();
        w.AlustaRahtiGridiOsTi();
        w.grdRahti.Refresh();
        // The rate belongs to the emptied order; left in the box, it would enter the unit prices
        // of the next one.
        w.txtValuuttakurssi.setText(QString());
        LsTiedosto::AsetaOstotilausnumero();
        w.grdOsOts1.Refresh();
        // The whole rebinding is one step: if a control refuses the focus to a viewer, the rest of
        // it is skipped and the clear goes on.
        askel([] { sidoTuoteikkuna(true); });
        askel([&w] {
            if (Tilausoptiot::kursoriNimeen(true))
                kohdistaRyhmaan(w.grdTavToim);
            else
                w.txtTavToimNo.SetFocus();
        });
        Syotto::UudistaRuutusaraotsikot();
        gMuutoksiaTallentamatta = false;
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5033, kOs, QStringLiteral("UusiOstotilaus"));
    }
}

namespace {
bool kursoriSilmukassa(bool osto) {
    // Only the exact text "True" puts the cursor in the address grid; with another text it goes to
    // the number box.
    return EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("kursori.oma"), QString(),
                                  osto ? QStringLiteral("optTavToim") : QStringLiteral("optLaskOs")) ==
           QLatin1String("True");
}
} // namespace

void UusiLaskuSilmukassa(frmMyyntitilaus& w) {
    try {
        // The clear between documents made in a row. Unlike UusiMyyntitilaus it does not set the
        // kind option or bind the product window again, so both stay as the run has them.
        Myyntitilaus::gAvattuKannasta = false;
        gTallennettuAuki = false;
        gViimeisinMyyntitilausnumero = viimeisin(false);
        // Passed on without the test for a stored document or today's date that the ordinary clear
        // makes. It must be read before AlustaMyOts1Gridi resets the headings.
        Aloitus::gUudenTilauksenPvm = gMyOts1(1, 1).toString();
        TyhjennaTekstikentat(w);
        tyhjennaTyorivit(false, w.liitos.datTuoterivit);
        alkuunSarakkeelta(w.grdTuoterivit);
        // No batch payment-term recordset is kept yet: the first term applies.
        Syotto::AlustaMyOts1Gridi();
        w.grdMyOts1.Refresh();
        w.AlustaTilOsGridiMyTi();
        w.AlustaLaskOsGridiMyTi();
        w.AlustaToimOsGridiMyTi();
        w.AlustaSummaGridiMyTi();
        LsTiedosto::AsetaMyyntitilausnumero();
        w.grdMyOts1.Refresh();
        if (kursoriSilmukassa(false))
            kohdistaRyhmaan(w.grdLaskOs);
        else
            w.txtAsno.SetFocus();
        gMuutoksiaTallentamatta = false;
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5933, kMy, QStringLiteral("UusiLaskuSilmukassa"));
    }
}

void UusiOstotilausSilmukassa(frmOstotilaus& w) {
    try {
        // The purchase twin of the batch clear. It leaves gUudenTilauksenPvm alone, so a date set
        // earlier stays in force, and it does not set the kind option either.
        Myyntitilaus::gAvattuKannasta = false;
        gTallennettuAuki = false;
        gViimeisinOstotilausnumero = viimeisin(true);
        TyhjennaTekstikentat(w);
        tyhjennaTyorivit(true, w.liitos.datTuoterivit);
        alkuunSarakkeelta(w.grdTuoterivit);
        Syotto::AlustaOsOts1Gridi();
        w.grdOsOts1.Refresh();
        w.AlustaTavToimGridiOsTi();
        w.AlustaNoutoGridiOsTi();
        w.AlustaSummaGridiOsTi();
        // The cost block too, as a new document has it: the emptied window showed the
        // figures of the order just made there.
        w.AlustaRahtiGridiOsTi();
        w.grdRahti.Refresh();
        LsTiedosto::AsetaOstotilausnumero();
        w.grdOsOts1.Refresh();
        if (kursoriSilmukassa(true))
            kohdistaRyhmaan(w.grdTavToim);
        else
            w.txtTavToimNo.SetFocus();
        gMuutoksiaTallentamatta = false;
    } catch (const korvio::RuntimeError&) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5933, kOs, QStringLiteral("UusiLaskuSilmukassa"));
    }
}

void mnuTiedostoTyhjennaLasku_Click(frmMyyntitilaus& w) {
    EuroBasYht2::suojattu(5131, kMy, QStringLiteral("mnuTiedostoTyhjennaLasku_Click"), [&w] {
        forms::setMousePointer(forms::vbHourglass);
        UusiMyyntitilaus(w);
        forms::setMousePointer(forms::vbDefault);
    });
    // A failure inside the guarded block skips the reset there, so the pointer is put back once
    // more after suojattu has returned.
    forms::setMousePointer(forms::vbDefault);
}

void mnuTiedostoTyhjennaLasku_Click(frmOstotilaus& w) {
    EuroBasYht2::suojattu(5131, kOs, QStringLiteral("mnuTiedostoTyhjennaLasku_Click"), [&w] {
        forms::setMousePointer(forms::vbHourglass);
        UusiOstotilaus(w);
        forms::setMousePointer(forms::vbDefault);
    });
    forms::setMousePointer(forms::vbDefault);
}

// ---- Unsaved changes ---------------------------------------------------------------------------

namespace {
bool kysyJaTallenna(const QString& laji, const Tallentaja& tallenna) {
    // Returning true lets the window close. A viewer is not asked, whatever the unsaved mark says.
    if (katsoja() || !gMuutoksiaTallentamatta) return true;
    // The tests run in order: an answer other than Yes or a missing saver closes without storing,
    // and the saver is called only after a Yes. Only its false result leads on to the notice,
    // where the last two letters of the name are cut off: "Myyntitilausta" gives "myyntitilaus".
    if (forms::MsgBox(laji + QStringLiteral(" ei ole tallennettu viimeisimpien muutosten jälkeen. Tallennetaanko "
                                            "ennen poistumista?"),
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes ||
        !tallenna || tallenna())
        return true;
    // The user asked to keep the document and it was not stored (its failure is told): it stays.
    EuroBasYht2::Kirjoitusketju::eiTehty(QStringLiteral("Tallentamaton %1 on yhä ikkunassa.").arg(laji.toLower().chopped(2)));
    return false;
}
} // namespace

bool TarkistaTallennus(frmMyyntitilaus& w, const Tallentaja& tallenna) {
    (void)w;
    return kysyJaTallenna(QStringLiteral("Myyntitilausta"), tallenna);
}

bool TarkistaTallennus(frmOstotilaus& w, const Tallentaja& tallenna) {
    (void)w;
    return kysyJaTallenna(QStringLiteral("Ostotilausta"), tallenna);
}

bool Form_QueryUnload(frmMyyntitilaus& w, const Tallentaja& tallenna) {
    // Asked first, so that the window positions are stored only when the window may really close.
    // False keeps it open.
    if (!TarkistaTallennus(w, tallenna)) return false;
    EuroBasYhteinen::se_TallennaIkkunoidenPaikat(QStringLiteral("mymdikk.oma"));
    return true;
}

bool Form_QueryUnload(frmOstotilaus& w, const Tallentaja& tallenna) {
    if (!TarkistaTallennus(w, tallenna)) return false;
    EuroBasYhteinen::se_TallennaIkkunoidenPaikat(QStringLiteral("osmdikk.oma"));
    return true;
}

void Form_Paint(frmMyyntitilaus& w) {
    // A deletion leaves its mark in Tag and the clear waits for the next paint. It runs only when
    // the rows, the customer number and the billing address are all empty, so that a document
    // entered in the meantime is not wiped.
    if (w.Tag() == kPoistettuMyynti && !rivejaOn(w.liitos.datTuoterivit) && w.txtAsno.Text().trimmed().isEmpty() &&
        osoiteTyhja(gLaskOs))
        UusiMyyntitilaus(w);
    // The mark is dropped whether or not the clear ran, so one deletion is acted on at one paint
    // only and later paints cost nothing.
    w.setTag(QString());
}

void Form_Paint(frmOstotilaus& w) {
    // The purchase side tests the supplier's number and address instead; one row or one filled
    // address line is enough to prevent the clear.
    if (w.Tag() == kPoistettuOsto && !rivejaOn(w.liitos.datTuoterivit) && w.txtTavToimNo.Text().trimmed().isEmpty() &&
        osoiteTyhja(gTavToim))
        UusiOstotilaus(w);
    w.setTag(QString());
}

} // namespace Asiakirjalajit
