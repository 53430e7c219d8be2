/*
 * Carries out register commands: making a new register database, saving a search result into one,
 * taking rows out of the subset and sorting the subset, the register or a data control's records.
 * The installer at the end stores these as callbacks, which is how the register windows get to
 * them. The commands work on shared state: the open register's recordset and path, and the
 * subset's filter text, which holds a condition and an order together. A temporary sort passes
 * through a flag that must be set before its dialog is shown, because the dialog's OK button reads
 * it to choose between subset and register.
 */
#include "family/reports/register-lists/Piilokomennot.h"

#include "family/reports/tools/Rahayksikot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/KoTiedosto.h"
#include "registers/PiilotetutKomennot.h"
#include "registers/frmHaku.h"
#include "registers/frmKoHakutulos.h"
#include "registers/frmRajattu.h"
#include "registers/frmRivitila.h"
#include "registers/frmSelaustila.h"
#include "shell/KoAstuote.h"
#include "shell/frmMDI.h"

#include <QFile>
#include <QFileInfo>

namespace KoTiedosto {

namespace {

const QString kModuuli = QStringLiteral("KoTiedosto");

// The main window's save dialog of a register file; "" when the user cancelled.
QString tallennusNimi(const QString& otsikko) {
    // The dialog control belongs to the main window and keeps its properties between uses, so the
    // name and default extension are cleared and the rest set anew on each call.
    forms::CommonDialog& cd = forms::instance<frmMDI>().CommonDialog1;
    cd.InitDir = EuroBasYht2::fe_apppath();
    cd.FileName.clear();
    cd.DefaultExt.clear();
    cd.DialogTitle = otsikko;
    cd.Filter = KoGlobaalit::gKortistoSana + QStringLiteral("kortisto (*.") + KoGlobaalit::gKortistoTarkenne +
                QStringLiteral(")|*.") + KoGlobaalit::gKortistoTarkenne + QStringLiteral("||");
    // The overwrite prompt is where the user agrees to lose an existing file; poistaVanha deletes
    // it later without asking.
    cd.Flags = forms::cdl::OFNOverwritePrompt | forms::cdl::OFNHideReadOnly;
    // With CancelError a cancel arrives as an exception. Only that error becomes the empty name;
    // others go on to the caller.
    cd.CancelError = true;
    try {
        cd.ShowSave();
    } catch (const korvio::RuntimeError& e) {
        if (e.number != korvio::err::DialogCancelled) throw;
        return {};
    }
    return cd.FileName;
}

// Two empty paths do not count as the same file, so an unset register path matches nothing. Both
// sides are made absolute first, so a relative and a full spelling of one path compare equal.
bool samaTiedosto(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The chosen file is deleted before the new database is made, but never while another
// program or workstation has it open.
void poistaVanha(const QString& polku) {
    if (!QFile::exists(polku)) return;
    if (db::isInUse(polku))
        korvio::raise(korvio::err::FileInUse,
                      QStringLiteral("Tiedosto on käytössä, en korvaa sitä: ") + polku);
    // A delete that fails must stop the command here, before a database is created on top of the
    // old file.
    if (!QFile::remove(polku)) korvio::raise(korvio::err::PathFileAccessError, polku);
}

} // namespace

// The windows are closed before the save dialog of UusiKortisto appears, so cancelling that dialog
// does not bring them back. A refusal in SaaSulkea leaves everything as it was.
void TiedostoUusi() {
    EuroBasYht2::suojattu(10, kModuuli, QStringLiteral("TiedostoUusi"), [] {
        if (!SaaSulkea()) return;
        KoPoistaLapsiIkkunat();
        UusiKortisto();
    });
}

void UusiKortisto() {
    EuroBasYht2::suojattu(15, kModuuli, QStringLiteral("UusiKortisto"), [] {
        const QString polku = tallennusNimi(QStringLiteral("Luo uusi ") + KoGlobaalit::gKortistoSana +
                                            QStringLiteral("kortisto"));
        if (polku.isEmpty()) return;
        forms::setMousePointer(forms::vbHourglass);
        // When the user picks the very file that is open as the register, its recordset has to be
        // closed before poistaVanha tests whether the file is in use and deletes it.
        if (samaTiedosto(polku, KoGlobaalit::gdbKortisto) && !KoGlobaalit::gKortistoRs.isNothing())
            KoGlobaalit::gKortistoRs.Close();
        poistaVanha(polku);
        KoAstuote::LuoUusiTietokanta(polku);
        // The shared path changes only once the new database exists, so a failure in the delete or
        // the creation leaves the old path in place. OtaKortistoKayttoon must come after this
        // line.
        KoGlobaalit::gdbKortisto = polku;
        // The register of the new database opens in the register's windows.
        OtaKortistoKayttoon(false);
        forms::setMousePointer(forms::vbDefault);
    });
    // Reached also after a failure, when the reset inside the lambda was skipped; without it the
    // hourglass would stay.
    forms::setMousePointer(forms::vbDefault);
}

// The checks that can refuse the command (table name, missing search result, file in use) come
// before the old file is deleted, so a refusal costs the user nothing.
void TallennaHakutulosKortistoksi() {
    EuroBasYht2::suojattu(6, kModuuli, QStringLiteral("TallennaHakutulosKortistoksi"), [] {
        const QString otsikko = QStringLiteral("Tallenna hakutulos toiseksi kortistoksi");
        const QString polku = tallennusNimi(otsikko);
        if (polku.isEmpty()) return;
        const QString taulu = forms::InputBox(QStringLiteral("Minkänimisen taulun luon tietokantaan?"),
                                              otsikko, KoGlobaalit::gKortistoLajinTaulu);
        // The name goes between square brackets: neither bracket may be in it.
        if (taulu.isEmpty() || taulu.contains(QLatin1Char('[')) || taulu.contains(QLatin1Char(']'))) {
            forms::MsgBox(QStringLiteral("En tallentanut."), forms::vbInformation);
            return;
        }
        frmKoHakutulos* hakutulos = forms::loadedInstance<frmKoHakutulos>();
        if (!hakutulos || hakutulos->datHakutulos.Recordset().isNothing())
            korvio::raise(korvio::err::ObjectVariableNotSet, QStringLiteral("Hakutulosta ei ole."));
        // The register database is the source of the new table's columns below, so it cannot also
        // be the file that is replaced. The database in gdbkvx is refused in the same way.
        if (samaTiedosto(polku, KoGlobaalit::gdbKortisto) || samaTiedosto(polku, gdbkvx))
            korvio::raise(korvio::err::FileInUse,
                          QStringLiteral("Tiedosto on käytössä, en korvaa sitä: ") + polku);
        forms::setMousePointer(forms::vbHourglass);
        poistaVanha(polku);
        db::Database uusi = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        // The table takes the register table's columns; the register database is attached
        // with its path bound, whatever characters the path holds.
        QString lahde = KoGlobaalit::gdbKortisto;
        // The path is written into the statement between single quotes, so an apostrophe in it is
        // doubled: a'b becomes a''b. Otherwise it would end the literal early.
        lahde.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QString rekisteri = QLatin1Char('[') + KoGlobaalit::gKortistoTaulu + QLatin1Char(']');
        // SELECT INTO creates the table, and the condition 1 = 0, true for no row, makes it take
        // the columns alone.
        uusi.Execute(QStringLiteral("SELECT ") + rekisteri + QStringLiteral(".* INTO [") + taulu +
                     QStringLiteral("] FROM ") + rekisteri + QStringLiteral(" IN '") + lahde +
                     QStringLiteral("' WHERE 1 = 0"));
        // The rows are those of the search result itself.
        db::Recordset rivit = hakutulos->datHakutulos.Recordset().Clone();
        db::Recordset kohde = uusi.OpenRecordset(taulu, db::dbOpenDynaset);
        // The table was made before the transaction began, so a rollback removes the copied rows
        // but leaves the new database with its empty table.
        uusi.BeginTrans();
        try {
            // The clone has a position of its own, so walking through it does not move the current
            // row of the search window. An empty result has no first record to move to, hence the
            // count test.
            if (rivit.RecordCount() > 0) rivit.MoveFirst();
            while (rivit.RecordCount() > 0 && !rivit.Eof()) {
                kohde.AddNew();
                for (int i = 0; i < rivit.FieldCount(); ++i) {
                    const QString nimi = rivit.Fields(i).Name();
                    // Columns are paired by name, not position. A result column that the register
                    // table lacks is skipped, and a table column that the result lacks is left
                    // unset in the new record.
                    if (kohde.getFields().indexOf(nimi) >= 0) kohde[nimi] = rivit.Fields(i).Value();
                }
                kohde.Update();
                rivit.MoveNext();
            }
            uusi.CommitTrans();
        } catch (...) {
            // After the rollback the error is thrown on, so that suojattu still gets to report it.
            uusi.Rollback();
            throw;
        }
        kohde.Close();
        uusi.Close();
        forms::setMousePointer(forms::vbDefault);
    });
    forms::setMousePointer(forms::vbDefault);
}

} // namespace KoTiedosto

namespace KoMuokkaa {

bool gJarjestetaanRajattu = false;

namespace {

// The comma expression registers the reset during static initialisation and then yields true; the
// constant exists only to give that call a place to run.
const bool g_jarjestysNollaus = (Globaalit::addSharedStateReset([] { gJarjestetaanRajattu = false; }), true);
const QString kModuuli = QStringLiteral("KoMuokkaa");

// Gives the subset window only if it is already loaded and raises an error otherwise, so call it
// inside suojattu.
frmRajattu& rajattu() {
    frmRajattu* w = forms::loadedInstance<frmRajattu>();
    if (!w) korvio::raise(korvio::err::ObjectVariableNotSet, QStringLiteral("Osakortisto ei ole auki."));
    return *w;
}

// Turns a zero-based field position into a name using the register's recordset, also when the
// subset is being sorted. It must be read before that recordset is replaced.
QString kentta(int p) {
    return KoGlobaalit::gKortistoRs.Fields(p).Name();
}

// ORDER BY has to come last, so a condition is changed first and the order joined on afterwards.
// An empty order adds nothing, as a bare ORDER BY would be invalid.
QString jarjestyksella(const QString& ehto, const QString& jarjestys) {
    return jarjestys.isEmpty() ? ehto : ehto + QStringLiteral(" ORDER BY ") + jarjestys;
}

} // namespace

// The brackets allow names with spaces: Varastossa kpl, ascending, gives [Varastossa kpl] ASC.
QString fe_Jarjestys(const QString& nimi, bool nouseva) {
    return QLatin1Char('[') + nimi + QLatin1Char(']') +
           (nouseva ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

void RajatutMuokkaaPoista() {
    EuroBasYht2::suojattu(28, kModuuli, QStringLiteral("RajatutMuokkaaPoista"), [] {
        if (forms::MsgBox(QStringLiteral("Poistan tämän rivin/kortin valittujen joukosta."),
                          forms::vbOKCancel) == forms::vbCancel)
            return;
        forms::setMousePointer(forms::vbHourglass);
        frmRajattu& w = rajattu();
        forms::DataRecordset rs = w.datRajattu.Recordset();
        // With no recordset, or no current row in it, there is nothing to take out and the filter
        // stays unchanged.
        if (rs.isNothing() || rs.Eof() || rs.Bof()) {
            forms::setMousePointer(forms::vbDefault);
            return;
        }
        // The subset is a view of the register table: the row leaves the view, never the
        // register.
        const int paikka = rs.AbsolutePosition();
        // The order is split off because the condition is about to be extended; it is joined back
        // on after the new part.
        const KoRajaus::Suodatin s = KoRajaus::fe_ErotaJarjestys(KoRajaus::gRajausEhto);
        // The parentheses keep an OR in the old condition together: in a OR b AND NOT (r) the
        // exclusion would touch b alone. An empty condition becomes 1 = 1, giving (1 = 1) AND NOT
        // (r).
        const QString ehto =
            QLatin1Char('(') + (s.ehto.trimmed().isEmpty() ? QStringLiteral("1 = 1") : s.ehto) +
            QStringLiteral(") AND NOT (") + KoRajaus::fe_RivinEhto(rs, rs) + QLatin1Char(')');
        w.rajaa(jarjestyksella(ehto, s.jarjestys));
        // Read again after the new filter. Positions count from zero: removing position 2 of five
        // rows leaves 2 current, the former 3, while removing the last, 4, gives min(4, 3) = 3. An
        // emptied subset gets no position.
        forms::DataRecordset uusi = w.datRajattu.Recordset();
        // The row that followed the removed one becomes the current row.
        if (uusi.RecordCount() > 0) uusi.setAbsolutePosition(std::min(paikka, uusi.RecordCount() - 1));
        forms::setMousePointer(forms::vbDefault);
    });
    forms::setMousePointer(forms::vbDefault);
}

// Keeps the condition part of the filter and replaces its order, so an earlier sort does not add
// up with this one.
void RajatutJarjestaKortit(int p, bool nouseva) {
    EuroBasYht2::suojattu(27, kModuuli, QStringLiteral("RajatutJarjestaKortit"), [&] {
        frmRajattu& w = rajattu();
        const KoRajaus::Suodatin s = KoRajaus::fe_ErotaJarjestys(KoRajaus::gRajausEhto);
        w.rajaa(jarjestyksella(s.ehto, fe_Jarjestys(kentta(p), nouseva)));
    });
}

void JarjestaKortit(int p, bool nouseva) {
    EuroBasYht2::suojattu(25, kModuuli, QStringLiteral("JarjestaKortit"), [&] {
        // The field name is taken from the old recordset, so this must precede the assignment to
        // gKortistoRs.
        const QString jarjestys = fe_Jarjestys(kentta(p), nouseva);
        db::Database kanta = db::OpenDatabase(KoGlobaalit::gdbKortisto);
        KoGlobaalit::gKortistoRs =
            kanta.OpenRecordset(QStringLiteral("SELECT * FROM [") + KoGlobaalit::gKortistoTaulu +
                                    QStringLiteral("] ORDER BY ") + jarjestys,
                                db::dbOpenDynaset);
        // The card and row views are handed the new recordset if they are loaded, or they would
        // stay on the old one; a view that is not loaded is not opened for this.
        if (frmSelaustila* kortti = forms::loadedInstance<frmSelaustila>())
            kortti->datKortisto.setRecordset(KoGlobaalit::gKortistoRs);
        if (frmRivitila* rivit = forms::loadedInstance<frmRivitila>())
            rivit->datKortisto.setRecordset(KoGlobaalit::gKortistoRs);
    });
}

} // namespace KoMuokkaa

namespace KoGlobaalit {

void NaytaHaku() {
    // A search dialog that is still loaded is unloaded first, so the one shown has been loaded
    // afresh.
    if (frmHaku* haku = forms::loadedInstance<frmHaku>()) haku->Unload();
    forms::instance<frmHaku>().Show(forms::vbModal);
}

} // namespace KoGlobaalit

frmJarjestaValiaikaisesti::frmJarjestaValiaikaisesti() : Form(QStringLiteral("frmJarjestaValiaikaisesti")) {
    setCaption(QStringLiteral("Järjestä väliaikaisesti"));
    setBorderStyle(forms::vbFixedDialog);
    setStartUpPosition(2); // the middle of the screen
    Move(0, 0, 4560, 2900);
    lblKentat.setCaption(QStringLiteral("Järjestä kentän mukaan:"));
    lstKentat.setStyle(forms::vbComboDropdownList);
    fraSuunta.setCaption(QStringLiteral("Järjestys"));
    optNouseva.setCaption(QStringLiteral("&Nouseva (A-Ö, 0-9)"));
    optLaskeva.setCaption(QStringLiteral("&Laskeva (Ö-A, 9-0)"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    // The choices are copied to locals before the unload, and the sort runs after the dialog is
    // gone. With no field selected, OK only closes the dialog.
    cmdOK.Click = [this] {
        const int p = lstKentat.ListIndex();
        // Asks whether descending is off, so the sort is ascending also when neither button is on.
        const bool nouseva = !optLaskeva.Value();
        Unload();
        if (p < 0) return;
        if (KoMuokkaa::gJarjestetaanRajattu)
            KoMuokkaa::RajatutJarjestaKortit(p, nouseva);
        else
            KoMuokkaa::JarjestaKortit(p, nouseva);
    };
    cmdPeruuta.Click = [this] { Unload(); };
}

// The names are added in field order, so the list index equals the field position that kentta
// expects; sorting this list would break that. Without an open register the list stays empty.
void frmJarjestaValiaikaisesti::Form_Load() {
    lstKentat.Clear();
    const db::Recordset& rs = KoGlobaalit::gKortistoRs;
    for (int i = 0; !rs.isNothing() && i < rs.FieldCount(); ++i)
        lstKentat.AddItem(rs.Fields(i).Name());
    if (lstKentat.ListCount() > 0) lstKentat.setListIndex(0);
    optNouseva.setValue(true);
}

frmAakkostaRs::frmAakkostaRs() : Form(QStringLiteral("frmAakkostaRs")) {
    setCaption(QStringLiteral("Järjestä"));
    setBorderStyle(forms::vbFixedDialog);
    setStartUpPosition(2); // the middle of the screen
    Move(0, 0, 4560, 4900);
    lblKentat.setCaption(QStringLiteral("Järjestä kentän mukaan:"));
    lst2.setVisible(false);
    fraSuunta.setCaption(QStringLiteral("Järjestys"));
    optNouseva.setCaption(QStringLiteral("&Nouseva (A-Ö, 0-9)"));
    optLaskeva.setCaption(QStringLiteral("&Laskeva (Ö-A, 9-0)"));
    optNouseva.setValue(true);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    // Hides the window instead of unloading it, because se_aakkostaRs reads the Tag and the
    // selected text after the modal call returns. The clause is built from lst2, since lst may
    // show a currency word in place of the field's real name.
    cmdOK.Click = [this] {
        const int i = lst.ListIndex();
        setTag(i < 0 ? QString()
                     : QStringLiteral("ORDER BY ") +
                           KoMuokkaa::fe_Jarjestys(lst2.List(i), !optLaskeva.Value()));
        Hide();
    };
    cmdPeruuta.Click = [this] {
        setTag(QString());
        Hide();
    };
    // A double click runs the OK handler, so it uses the direction chosen at that moment.
    lst.DblClick = [this] { cmdOK.Click(); };
}

namespace EuroBasYhteinen {

// Drops everything from the first ORDER BY on, in any letter case, then adds the new clause. A
// source that does not begin with SELECT is taken as a bare table name: Tuotteet with ORDER BY
// [Hinta] DESC gives SELECT * FROM [Tuotteet] ORDER BY [Hinta] DESC.
QString fe_JarjestettyLahde(const QString& lahde, const QString& jarjestys) {
    QString perus = lahde;
    const qsizetype i = perus.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
    if (i >= 0) perus = perus.left(i);
    perus = perus.trimmed();
    if (!perus.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        perus = QStringLiteral("SELECT * FROM [") + perus + QLatin1Char(']');
    return perus + QLatin1Char(' ') + jarjestys;
}

void se_aakkostaRs(forms::DataControl& data) {
    // The window and the chosen name are declared outside the try block because the handler needs
    // both, to unload the window and to choose the message.
    frmAakkostaRs* ikkuna = nullptr;
    QString valittu;
    try {
        ikkuna = &forms::instance<frmAakkostaRs>();
        ikkuna->Load();
        // Emptied before showing, so that a window closed without either button counts as a
        // cancel.
        ikkuna->setTag(QString());
        ikkuna->lst.Clear();
        ikkuna->lst2.Clear();
        const db::Recordset rs = data.Recordset();
        for (int i = 0; !rs.isNothing() && i < rs.FieldCount(); ++i) {
            const QString nimi = rs.Fields(i).Name();
            // Three characters, the space and mk, are cut and the currency word put in: Hinta mk
            // is shown as Hinta and the currency. Both lists get one entry per field, which keeps
            // their indexes in step.
            const bool markat = nimi.endsWith(QLatin1String(" mk"), Qt::CaseInsensitive);
            ikkuna->lst.AddItem(markat ? nimi.left(nimi.size() - 3) + QLatin1Char(' ') +
                                             EuroBasYht2::fe_Rahayksikko()
                                       : nimi);
            ikkuna->lst2.AddItem(nimi);
        }
        const QString lahde = data.RecordSource();
        const qsizetype j = lahde.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
        if (j >= 0) {
            // Eight is the length of ORDER BY; for ORDER BY Nimi the rest is NIMI, compared in
            // capitals with the real names in lst2. The matching index is then selected in lst.
            const QString nyt = lahde.mid(j + 8).trimmed().toUpper();
            for (int i = 0; i < ikkuna->lst2.ListCount(); ++i) {
                if (ikkuna->lst2.List(i).toUpper() == nyt) {
                    ikkuna->lst.setListIndex(i);
                    break;
                }
            }
        }
        ikkuna->Show(forms::vbModal);
        const QString jarjestys = ikkuna->Tag();
        valittu = ikkuna->lst.Text();
        if (!jarjestys.isEmpty()) {
            ikkuna->setTag(QString());
            if (lahde.trimmed().isEmpty() && !rs.isNothing()) {
                // A recordset handed to the data control (the search result): sorted itself.
                db::Recordset lajiteltava = rs;
                // Sort takes the order without the words ORDER BY, hence the cut of eight
                // characters. It affects only a recordset opened from this one afterwards, so the
                // result of OpenRecordset is what goes to the data control.
                lajiteltava.setSort(jarjestys.mid(8).trimmed());
                data.setRecordset(lajiteltava.OpenRecordset());
            } else {
                // The new source takes effect at the Refresh, so an error in the order, such as
                // the type mismatch handled below, can surface there.
                data.setRecordSource(fe_JarjestettyLahde(lahde, jarjestys));
                data.Refresh();
            }
        }
        ikkuna->Unload();
    } catch (const korvio::RuntimeError& e) {
        if (ikkuna && ikkuna->isLoaded()) ikkuna->Unload();
        // The name tested is the one shown in the list, with letter case counting. It is still
        // empty if the failure came before a choice was made, and then the general report is used.
        if (e.number == korvio::err::DataTypeMismatchInCriteria &&
            (valittu.contains(QStringLiteral("päivä")) || valittu.contains(QLatin1String("pvm")))) {
            forms::MsgBox(QStringLiteral("En voi järjestää kentän '") + valittu +
                          QStringLiteral("' mukaan, koska se puuttuu jostakin tapahtumasta (esim. ENSU tai "
                                         "postiennakko). Ennen kuin yrität järjestää uudellee, poistu "
                                         "myyntireskontrasta ja palaa siihen uudelleen."));
            return;
        }
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(2049, QStringLiteral("euroyht"), QStringLiteral("se_aakkostaRs"));
    }
}

} // namespace EuroBasYhteinen

namespace Piilokomennot {

// Must run before the hidden menus can do anything through these callbacks. Calling it again just
// assigns the same ones.
void asenna() {
    KoTiedosto::PiilotetutKomennot& k = KoTiedosto::piilotetutKomennot();
    k.tiedostoUusi = [] { KoTiedosto::TiedostoUusi(); };
    k.tallennaHakutulosKortistoksi = [] { KoTiedosto::TallennaHakutulosKortistoksi(); };
    k.rajatutMuokkaaPoista = [] { KoMuokkaa::RajatutMuokkaaPoista(); };
    k.jarjestaValiaikaisesti = [](bool rajattu) {
        // The flag is set before the modal dialog opens, as its OK handler runs while Show is
        // still waiting.
        KoMuokkaa::gJarjestetaanRajattu = rajattu;
        forms::instance<frmJarjestaValiaikaisesti>().Show(forms::vbModal);
    };
    k.aakkostaRs = [](forms::DataControl& data) { EuroBasYhteinen::se_aakkostaRs(data); };
    k.eurolaskin = [] { EuroBasYht2::se_Eurolaskin(); };
}

} // namespace Piilokomennot
