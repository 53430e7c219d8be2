/*
 * Copies the register cards that match typed values into a small result database in the worker
 * folder, then lets one of them be picked. HaeOsapuolta and HaeTuotetta build a criterion with
 * sisaltaa, unload the result window, have luoHakutulos write the file under the first free name,
 * and reopen it to examine the hits. A single party hit goes straight to its picker; several, or
 * one or more product hits, are labelled and shown in frmLsHakutulos. gHakuKohde records the
 * search kind and must be set before the window is shown. The window is unloaded before writing
 * because it keeps the previous file open.
 */
#include "orders/calc/Hakutulos.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/frmLsHakutulos.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "registers/KoHaku.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Aloitus.h"

#include <QFile>
#include <QFileInfo>

namespace LsGlobaalit {
// HaeTuotetta raises this before its search and lowers it on both its normal and its failing way
// out.
bool gPoimintaKesken = false;
}

namespace Hakutulos {

namespace {

// The constant exists only for its initialiser: the comma expression registers the reset while
// static objects are initialised, then yields true.
const bool g_reset = (Globaalit::addSharedStateReset([] { LsGlobaalit::gPoimintaKesken = false; }), true);

// The search-result file is rewritten by every search; after this many busy names in a
// row the search gives up with the access error.
constexpr int kYrityksia = 21;

bool onTuotehaku(const QString& kohde) {
    return kohde == QLatin1String("tuoterivi");
}

// These two kinds read the supplier register; the other party kinds read the customer register.
bool onToimittajahaku(const QString& kohde) {
    return kohde == QLatin1String("tav.toim.") || kohde == QLatin1String("nouto");
}

// Columns of Hakutulos that hold doubles (the product search's prices and VAT codes).
bool onLukusarake(const QString& sarake) {
    return sarake == QLatin1String("Myyntihinta") || sarake == QLatin1String("ALVkoodi");
}

// Needed around column names such as "Y-tunnus" or "Varastossa kpl", whose hyphen or space would
// otherwise split the name in SQL.
QString hakasuluissa(const QString& nimi) {
    return QLatin1Char('[') + nimi + QLatin1Char(']');
}

// A busy file: held by another program (`virhe` EBUSY), or refused by the file system.
[[noreturn]] void varattu(const QString& polku, int virhe) {
    rt::raiseFileError(korvio::err::PathFileAccessError, polku, virhe);
}

// Makes one attempt at one file name; a busy file ends it with an error that luoHakutulos answers
// with the next name. Pikavalinta, column 0, has no source in the register and stays null here, so
// the source fields run one behind the target columns: for products cols[6], Myyntihinta, is
// filled from kortit[5].
QString kirjoita(const QString& polku, const QString& kohde, const QString& lahdeKanta,
                 const QString& lahdeTaulu, const QString& ehto) {
    if (QFileInfo::exists(polku)) {
        // Asked before the removal, because some systems let a file be deleted while another
        // program still has it open.
        if (db::isInUse(polku)) varattu(polku, EBUSY);
        if (!QFile::remove(polku)) varattu(polku, errno);
    }
    const QStringList cols = sarakkeet(kohde);
    QStringList maaritykset;
    for (const QString& s : cols)
        maaritykset << hakasuluissa(s) +
                           (onLukusarake(s) ? QStringLiteral(" DOUBLE") : QStringLiteral(" TEXT(255)"));

    db::Database tulos = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
    tulos.Execute(QStringLiteral("CREATE TABLE Hakutulos (") + maaritykset.join(QStringLiteral(", ")) +
                  QLatin1Char(')'));

    QStringList lahdeSarakkeet;
    for (const QString& s : cols.mid(1))
        lahdeSarakkeet << hakasuluissa(s);
    db::Database lahde = db::OpenDatabase(lahdeKanta);
    db::Recordset kortit = lahde.OpenRecordset(
        QStringLiteral("SELECT ") + lahdeSarakkeet.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
            hakasuluissa(lahdeTaulu) + QStringLiteral(" WHERE ") + ehto,
        db::dbOpenSnapshot);
    db::Recordset rivit = tulos.OpenRecordset(QStringLiteral("Hakutulos"), db::dbOpenDynaset);
    // One transaction covers all the copied rows, so a failure halfway leaves no partial hit list.
    // The table itself was created before it and is not part of the rollback.
    tulos.BeginTrans();
    try {
        for (; !kortit.Eof(); kortit.MoveNext()) {
            rivit.AddNew();
            for (int i = 1; i < cols.size(); ++i) {
                db::Field arvo = kortit[i - 1];
                // A null is left null rather than turned into "": the product picker looks up a
                // card with a null number differently from one with an empty number.
                if (arvo.isNull()) continue;
                // Numbers copied into text columns read as the classic CStr gave them.
                if (onLukusarake(cols[i]))
                    rivit[cols[i]] = arvo.Value();
                else
                    rivit[cols[i]] = arvo.text();
            }
            rivit.Update();
        }
        tulos.CommitTrans();
    } catch (...) {
        tulos.Rollback();
        throw;
    }
    // The callers open the same file again by its path, so it is closed here before the path is
    // returned.
    rivit.Close();
    kortit.Close();
    tulos.Close();
    return polku;
}

// The quick-pick texts "Ctrl A" .. "Ctrl Z" of the first 26 hits.
void pikavalinnat(db::Recordset& rs) {
    // The letter is 'A' + n, so n = 0 gives "Ctrl A" and n = 25 gives "Ctrl Z"; later hits keep a
    // null text. Call it only with at least one hit, since it starts with MoveFirst. It leaves the
    // recordset on the first hit.
    int n = 0;
    for (rs.MoveFirst(); !rs.Eof() && n < 26; rs.MoveNext(), ++n) {
        rs.Edit();
        rs["Pikavalinta"] = QStringLiteral("Ctrl ") + QChar(QLatin1Char('A').unicode() + n);
        rs.Update();
    }
    rs.MoveFirst();
}

// Hands the hits to the search-result window and shows it.
void naytaTulos(const QString& kohde, const QString& polku) {
    // The data control gets its file and table before Refresh, and the grid is bound after it, so
    // the columns exist when the stored widths are read. Pending events are handled after Show,
    // before the focus is moved to the grid.
    frmLsHakutulos& f = forms::instance<frmLsHakutulos>();
    f.datHakutulos.setDatabaseName(polku);
    f.datHakutulos.setRecordSource(QStringLiteral("Hakutulos"));
    f.datHakutulos.Refresh();
    f.grdHakutulos.setDataSource(&f.datHakutulos);
    f.grdHakutulos.ReBind();
    // The window may have been activated before its grid had columns: the layout of the
    // kind (lsasha.oma for billing searches) is read once the columns are there.
    EuroBasYht2::se_LueGridLeveydet(f, frmLsHakutulos::leveystiedosto());
    f.Show();
    forms::DoEvents();
    if (f.grdHakutulos.isEnabledInForm()) f.grdHakutulos.SetFocus();
}

// The search-result window keeps the file open while it lists hits: every search closes it.
void suljeTulosikkuna() {
    // loadedInstance gives null when the window is not loaded, so no window is created merely to
    // be closed.
    if (auto* f = forms::loadedInstance<frmLsHakutulos>()) f->Unload();
}

// What a party search needs to know of its block: the header array (a shared global, not owned),
// how many of its rows take part, and the register table to search.
struct Lohko {
    Tilausikkunat::Otsikkotaulu* taulu;
    int riveja;
    QString taulunNimi;
};

// The delivery and pickup blocks have five rows, without Y-tunnus. Any other kind, "tuoterivi"
// included, raises an error, which HaeOsapuolta logs and turns into -1.
Lohko lohko(const QString& kohde) {
    const QString asiakkaat = QStringLiteral("Asiakkaat");
    if (kohde == QLatin1String("lask.os.")) return {&gLaskOs, 6, asiakkaat};
    if (kohde == QLatin1String("til.os.")) return {&gTilOs, 6, asiakkaat};
    if (kohde == QLatin1String("toim.os.")) return {&gToimOs, 5, asiakkaat};
    if (kohde == QLatin1String("tav.toim.")) return {&gTavToim, 6, Aloitus::gToimittajaTaulu};
    if (kohde == QLatin1String("nouto")) return {&gNouto, 5, Aloitus::gToimittajaTaulu};
    korvio::raise(korvio::err::InvalidProcedureCall);
}

} // namespace

// The remainder is padded to two digits: try 7 gives 07, and try 20 gives 20 % 20 = 0, so 00. The
// tries 0 to 20 that kYrityksia allows therefore use each of the 21 names once.
QString tiedostonimi(int yritys) {
    if (yritys <= 0) return QStringLiteral("xa_hakutulo.tmp");
    return QStringLiteral("xa_hakutu%1.tmp").arg(yritys % 20, 2, 10, QLatin1Char('0'));
}

// Pikavalinta must stay first, because kirjoita skips index 0 when it reads the register. The
// other names must be columns of the register table, as they go into its SELECT unchanged.
QStringList sarakkeet(const QString& kohde) {
    if (onTuotehaku(kohde))
        return {QStringLiteral("Pikavalinta"),    QStringLiteral("Tuotenumero"),
                QStringLiteral("Tuoteryhmä"),     QStringLiteral("Nimike"),
                QStringLiteral("Nimike2"),        QStringLiteral("Yksikkö"),
                QStringLiteral("Myyntihinta"),    QStringLiteral("ALVkoodi"),
                QStringLiteral("Tiliöintikoodi"), QStringLiteral("Varastossa kpl")};
    QStringList s = {QStringLiteral("Pikavalinta"), QStringLiteral("Numero"), QStringLiteral("Nimi"),
                     QStringLiteral("Lisänimi"),    QStringLiteral("Osoite"), QStringLiteral("Paikka"),
                     QStringLiteral("Puhelin")};
    if (kohde == QLatin1String("lask.os.") || kohde == QLatin1String("til.os.") ||
        kohde == QLatin1String("tav.toim."))
        s << QStringLiteral("Y-tunnus");
    if (kohde == QLatin1String("tav.toim.")) s << QStringLiteral("Vapaa1");
    return s;
}

// For the field Nimi and the value A*b the result is [Nimi] LIKE '*A[*]b*': the outer stars are
// wildcards, the bracketed one is a plain character.
QString sisaltaa(const QString& kentta, const QString& arvo) {
    QString kuvio;
    for (const QChar c : arvo) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            kuvio += QLatin1Char('[') + c + QLatin1Char(']');
        else
            kuvio += c;
    }
    return hakasuluissa(kentta) + QStringLiteral(" LIKE ") +
           db::sql::quote(QLatin1Char('*') + kuvio + QLatin1Char('*'));
}

// The file name is appended to the folder without a separator, so the folder must end with one.
// Errors other than the two busy ones leave at once, and so does the busy error of the 21st try
// (yritys = 20).
QString luoHakutulos(const QString& kohde, const QString& lahdeKanta, const QString& lahdeTaulu,
                     const QString& ehto) {
    const QString kansio = EuroBasYht2::fe_AikaleimaTyontekijakansio();
    if (kansio.isEmpty()) korvio::raise(korvio::err::PathNotFound);
    for (int yritys = 0;; ++yritys) {
        const QString polku = kansio + tiedostonimi(yritys);
        try {
            return kirjoita(polku, kohde, lahdeKanta, lahdeTaulu, ehto);
        } catch (const korvio::RuntimeError& e) {
            const bool kiireinen =
                e.number == korvio::err::PathFileAccessError || e.number == korvio::err::PermissionDenied;
            if (!kiireinen || yritys + 1 >= kYrityksia) throw;
        }
    }
}

int HaeOsapuolta(const QString& kohde) {
    try {
        const Lohko l = lohko(kohde);
        if (!onToimittajahaku(kohde)) Syotto::UudistaAsiakkaatIkkuna();
        forms::setMousePointer(forms::vbHourglass);
        // In the order of the block rows, so index i serves both; a five-row block stops before
        // Y-tunnus.
        static const char* const kSarakkeet[] = {"Nimi",   "Lisänimi", "Osoite",
                                                 "Paikka", "Puhelin",  "Y-tunnus"};
        QStringList ehdot;
        for (int i = 0; i < l.riveja; ++i) {
            const QString arvo = (*l.taulu)(i, 1).toString();
            if (!rt::Trim(arvo).isEmpty()) ehdot << sisaltaa(QString::fromUtf8(kSarakkeet[i]), arvo);
        }
        // With no criterion the WHERE clause would be empty. Returning here also leaves gHakuKohde
        // and an open result window as they were.
        if (ehdot.isEmpty()) {
            forms::setMousePointer(forms::vbDefault);
            return 0;
        }
        KoGlobaalit::gHakuKohde = kohde;
        suljeTulosikkuna();
        // The search reads the database the register window is using, and falls back to gdbkvx
        // when that window names none.
        const QString kanta = onToimittajahaku(kohde)
                                  ? forms::instance<frmToimittaja>().datToimittaja.DatabaseName()
                                  : forms::instance<frmAsiakas>().datAsiakas.DatabaseName();
        const QString polku = luoHakutulos(kohde, kanta.isEmpty() ? gdbkvx : kanta, l.taulunNimi,
                                           ehdot.join(QStringLiteral(" AND ")));
        int osumia = 0;
        {
            db::Database tulos = db::OpenDatabase(polku);
            db::Recordset rs = tulos.OpenRecordset(QStringLiteral("Hakutulos"), db::dbOpenDynaset);
            if (!(rs.Bof() && rs.Eof())) {
                // A dynaset counts only the records visited so far, so the last one is visited
                // before RecordCount is read.
                rs.MoveLast();
                osumia = rs.RecordCount();
                rs.MoveFirst();
            }
            if (osumia == 1) {
                // The recordset stands on its only hit. A failure inside the picker is logged by
                // poimi itself, and the search still returns 1.
                poimi(kohde, rs);
            } else if (osumia > 1) {
                pikavalinnat(rs);
            }
            rs.Close();
            tulos.Close();
        }
        forms::setMousePointer(forms::vbDefault);
        if (osumia > 1) naytaTulos(kohde, polku);
        return osumia;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5073, QStringLiteral("Hakutulos"), QStringLiteral("HaeOsapuolta"));
    }
    return -1;
}

// A single hit is listed too, never picked at once. Any sarake other than 0 or 1 searches the
// names. An empty value gives the pattern '*' or '**', which matches every card whose column is
// not null.
void HaeTuotetta(int sarake, const QString& arvo) {
    try {
        LsGlobaalit::gPoimintaKesken = true;
        forms::setMousePointer(forms::vbHourglass);
        QString ehto;
        if (sarake == 0) {
            // The number begins with the value: the pattern of "contains" without its
            // leading wildcard.
            QString alku = sisaltaa(QStringLiteral("Tuotenumero"), arvo);
            // For AB1 the pattern '*AB1*' becomes 'AB1*'. A typed star has been bracketed and a
            // typed quote doubled, so the replaced text occurs only at the start of the pattern.
            ehto = alku.replace(QStringLiteral(" LIKE '*"), QStringLiteral(" LIKE '"));
        } else if (sarake == 1) {
            ehto = sisaltaa(QStringLiteral("Tuoteryhmä"), arvo);
        } else {
            ehto = sisaltaa(QStringLiteral("Nimike"), arvo);
        }
        KoGlobaalit::gHakuKohde = QStringLiteral("tuoterivi");
        suljeTulosikkuna();
        const QString kanta = forms::instance<frmTuote>().datTuote.DatabaseName();
        const QString lahde = kanta.isEmpty() ? gdbkvx : kanta;
        const QString polku =
            luoHakutulos(QStringLiteral("tuoterivi"), lahde, QStringLiteral("Tuotteet"), ehto);
        bool osumia = false;
        {
            db::Database tulos = db::OpenDatabase(polku);
            db::Recordset rs = tulos.OpenRecordset(QStringLiteral("Hakutulos"), db::dbOpenDynaset);
            osumia = !(rs.Bof() && rs.Eof());
            if (osumia) pikavalinnat(rs);
            rs.Close();
            tulos.Close();
        }
        forms::setMousePointer(forms::vbDefault);
        if (osumia) naytaTulos(QStringLiteral("tuoterivi"), polku);
        // Lowered only after naytaTulos, so the header grids do not take the focus back while the
        // window is shown and its grid gets the focus.
        LsGlobaalit::gPoimintaKesken = false;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        LsGlobaalit::gPoimintaKesken = false;
        EuroBasYht2::se_Pulma(5075, QStringLiteral("Hakutulos"), QStringLiteral("HaeTuotetta"));
    }
}

} // namespace Hakutulos
