/*
 * Brings rows from text and binary card files into database recordsets, and rewrites the
 * capitalisation of seller names with SQL. The text imports share one path: lueRyhmittain cuts the
 * file into fixed groups of lines, a callback turns each group into a row through uusiRivi, and
 * yhdessaTapahtumassa wraps the whole run. The binary import reads a definition file first, lets
 * the user map its fields, and then slices each record by the widths just read. A failing row is
 * cancelled before the transaction commits, and that order is what keeps half-filled rows out. The
 * dialog-driven and parameterless entry points catch their own failures and report them, while the
 * fe_ and se_ helpers let them pass to the caller.
 */
#include "family/payments/Rekisterituonnit.h"

#include "family/payments/frmRekKentat.h"
#include "family/reports/helpers/Paivamaarat.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/TextFile.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoSiirto.h"
#include "shell/frmMDI.h"
#include "shell/frmPerustiedot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <functional>

namespace KoTiedosto {

const QString kRekOhjelma = QStringLiteral("REK");

namespace {

const QString kTuontiModuuli = QStringLiteral("KoTiedosto");
// Upper limit, in characters, of the record text that is searched for fields; se_LueRekKortit both
// cuts and pads to it.
constexpr int kRekTietueenEnimmais = 6000;
constexpr int kEiLuettavissa = 62; // input past end of file

// Shows the main window's open dialog (the file must exist, the read-only box hidden);
// "" when the user cancelled.
QString avaaTiedosto(const QString& kansio, const QString& nimi, const QString& tarkenne, const QString& otsikko,
                     const QString& suodatin) {
    // The dialog object belongs to the main window and is reused, so each property is set again on
    // every call and nothing is inherited from an earlier use.
    forms::CommonDialog& cd = forms::instance<frmMDI>().CommonDialog1;
    cd.InitDir = kansio;
    cd.FileName = nimi;
    cd.DefaultExt = tarkenne;
    cd.DialogTitle = otsikko;
    cd.Filter = suodatin;
    cd.FilterIndex = 1;
    cd.Flags = forms::cdl::OFNFileMustExist | forms::cdl::OFNHideReadOnly;
    // Makes Cancel arrive as a RuntimeError. The handler below turns that one number into an empty
    // result and lets every other error through.
    cd.CancelError = true;
    try {
        cd.ShowOpen();
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::DialogCancelled) {
            cd.FileName.clear();
            return {};
        }
        throw;
    }
    return cd.FileName;
}

// A text for a field: cut to a text field's size, so that a long line cannot fail the row.
void tekstiKenttaan(db::Field f, const QString& arvo) {
    // Zero stands for "do not cut": a field that is not text, or reports no size, takes the value
    // whole. With a size of 30, a 45-character line is stored as its first 30 characters.
    const int koko = f.Type() == db::dbText ? f.Size() : 0;
    f = koko > 0 ? arvo.left(koko) : arvo;
}

// Runs `tallenna` in one transaction of the database at `polku`. A failure commits what was
// stored before it (complete rows only: the row being read is cancelled by its writer) and
// passes the failure on.
void yhdessaTapahtumassa(const QString& polku, const std::function<void()>& tallenna) {
    db::Database kanta = db::OpenDatabase(polku);
    kanta.BeginTrans();
    try {
        tallenna();
    } catch (...) {
        // Committing here is deliberate: by the time the exception arrives, uusiRivi has already
        // cancelled the unfinished row, so only complete rows are pending. A writer that skipped
        // uusiRivi would break that.
        kanta.CommitTrans();
        throw;
    }
    kanta.CommitTrans();
}

// Reads `rivit` lines of a text file; raises 62 when the file ends inside them.
QStringList lueRyhma(rt::FileNum n, int rivit) {
    QStringList out;
    for (int i = 0; i < rivit; ++i) {
        // Tested before every line, so a group is returned whole or not at all. With `rivit` 0 the
        // loop is skipped and an empty list comes back without touching the file.
        if (rt::Eof(n)) korvio::raise(kEiLuettavissa, QStringLiteral("Tiedosto loppui kesken tietueen"));
        out << rt::LineInput(n);
    }
    return out;
}

// Reads the file in groups of `rivit` lines until its end, handing each complete group to
// `tallenna`; the file is closed on every way out.
void lueRyhmittain(const QString& polku, int rivit, const std::function<void(const QStringList&)>& tallenna) {
    const rt::FileNum n = rt::FreeFile();
    rt::Open(polku, rt::OpenMode::Input, n, rt::CodePage::Oem850);
    try {
        // The end of file is accepted only between groups. With groups of 12, a file of 30 lines
        // gives two groups, and the six lines left over raise 62 from lueRyhma; even one surplus
        // line at the end does the same.
        while (!rt::Eof(n))
            tallenna(lueRyhma(n, rivit));
    } catch (...) {
        rt::Close(n);
        throw;
    }
    rt::Close(n);
}

// A count or width of a definition file: the other program keeps them as 16-bit integers, so
// a number outside that range is no definition of its (error 6), never a wrapped or cut one.
int rekMaarittelynLuku(const QString& rivi) {
    // Kept as a double until the range has been checked, because converting an out-of-range double
    // to int is undefined. A fraction inside the range is cut towards zero.
    const double luku = rt::Val(rivi);
    if (luku < -32768 || luku > 32767)
        korvio::raise(korvio::err::Overflow, QStringLiteral("Määrittelyn luku ei kelpaa: ") + rt::Trim(rivi));
    return int(luku);
}

// Appends one row: `tayta` sets the fields between AddNew and Update. If it or Update throws, the
// pending row is dropped before the exception travels on to yhdessaTapahtumassa, which commits
// what is left.
template <class F> void uusiRivi(db::Recordset& rs, F&& tayta) {
    rs.AddNew();
    try {
        tayta();
        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
}

QVariant paivamaara(const QString& rivi) {
    return EuroBasYhteinen::fe_TekstiPaivamaaraksi(rt::Trim(rivi));
}

} // namespace

// Widths 10, 20 and 5 give 4 + 35 = 39. As fe_LueRekMaarittely allows no negative width, the
// result is at least 4 and the read loop of se_LueRekKortit moves forward each time. At most 32767
// fields of width 32767 still fit in an int.
int RekMaarittely::tietueenPituus() const {
    int summa = 4;
    for (int l : leveydet)
        summa += l;
    return summa;
}

void YhdistaDOSmyyjakortisto(const QString& polku) {
    try {
        forms::setMousePointer(forms::vbHourglass);
        db::Recordset& rs = KoGlobaalit::gKortistoRs;
        // Has to come before databasePath, which needs an open recordset.
        if (rs.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
        yhdessaTapahtumassa(rs.databasePath(), [&] {
            static const char* const kentat[] = {"nimi",    "Lisänimi", "osoite", "paikka", "puhelin",
                                                 "fax",     "numero",   "Pankki", "tili",   "asno"};
            lueRyhmittain(polku, 12, [&](const QStringList& kortti) {
                uusiRivi(rs, [&] {
                    for (int i = 0; i < 10; ++i)
                        tekstiKenttaan(rs[kentat[i]], rt::RTrim(kortti[i]));
                });
            });
        });
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4241, kTuontiModuuli, QStringLiteral("YhdistaDOSmyyjakortisto"));
    }
}

RekMaarittely fe_LueRekMaarittely(const QString& polku) {
    const rt::FileNum n = rt::FreeFile();
    rt::Open(polku, rt::OpenMode::Input, n, rt::CodePage::Oem850);
    RekMaarittely m;
    try {
        lueRyhma(n, 21);
        const int kenttia = rekMaarittelynLuku(lueRyhma(n, 1).first());
        lueRyhma(n, 1);
        // A negative count is treated as zero, which gives empty lists instead of an error.
        for (const QString& nimi : lueRyhma(n, qMax(0, kenttia)))
            m.nimet << rt::Trim(nimi);
        lueRyhma(n, 1);
        // A negative width becomes 0, so that field starts never run backwards.
        for (const QString& leveys : lueRyhma(n, qMax(0, kenttia)))
            m.leveydet << qMax(0, rekMaarittelynLuku(leveys));
    } catch (...) {
        rt::Close(n);
        throw;
    }
    rt::Close(n);
    return m;
}

// For "tute$oma.rek", 12 characters long, the replacement starts at index 5 and turns "oma" into
// "rek", giving "tute$rek.rek". A path shorter than seven characters is returned unchanged.
QString fe_RekDataTiedosto(const QString& maarittely) {
    if (maarittely.size() < 7) return maarittely;
    QString data = maarittely;
    data.replace(data.size() - 7, 3, QStringLiteral("rek"));
    return data;
}

int se_LueRekKortit(db::Recordset& rs, const QString& data, const RekMaarittely& m, const QList<int>& kartta) {
    QFile f(data);
    if (!f.open(QIODevice::ReadOnly)) korvio::raise(korvio::err::FileNotFound, data);
    const int pituus = m.tietueenPituus();
    // Widths 10, 20 and 5 give the starts 0, 10 and 30. They are counted without the four leading
    // bytes, which are cut off before slicing.
    QList<int> alut; // 0-based start of each source field in the record's data
    int alku = 0;
    for (int l : m.leveydet) {
        alut << alku;
        alku += l;
    }
    // The first record starts at byte offset 5 and the rest follow without separators. With
    // 39-byte records a 100-byte file holds two of them, and the 17 bytes left over raise 62.
    f.seek(5);
    int tietueita = 0;
    while (!f.atEnd()) {
        // A record longer than what is left of the file is cut short: said before reading it,
        // so that a wide definition never makes the read ask for more than the file holds.
        const qint64 jaljella = f.size() - f.pos();
        const QByteArray tavut = jaljella < pituus ? QByteArray() : f.read(pituus);
        if (tavut.size() < pituus)
            korvio::raise(kEiLuettavissa, QStringLiteral("Viimeinen tietue on vajaa: %1 / %2 tavua")
                                              .arg(qMin<qint64>(jaljella, pituus))
                                              .arg(pituus));
        // CP850 uses one byte for a character, so the byte widths of the definition also work as
        // character positions. A field that starts beyond the 6000-character limit comes out
        // empty.
        const QString tietue = rt::decode(tavut.mid(4, kRekTietueenEnimmais), rt::CodePage::Oem850)
                                   .leftJustified(kRekTietueenEnimmais, QLatin1Char(' '), true);
        uusiRivi(rs, [&] {
            // The shorter of the two decides, so neither a short map nor a narrow recordset is
            // indexed past its end.
            const int kenttia = qMin(rs.FieldCount(), int(kartta.size()));
            for (int k = 0; k < kenttia; ++k) {
                // Source numbers count from 1, and 0 means no source. A map of 2, 0, 1 puts source
                // field 2 into register field 0, leaves field 1 unset and puts source field 1 into
                // field 2.
                const int i = kartta[k];
                if (i <= 0 || i > m.leveydet.size()) continue;
                const QString pala = tietue.mid(alut[i - 1], m.leveydet[i - 1]);
                db::Field kentta = rs.Fields(k);
                if (kentta.Type() == db::dbDouble)
                    kentta = EuroBasYht2::fe_yleisval(pala);
                else
                    tekstiKenttaan(kentta, rt::RTrim(pala));
            }
        });
        ++tietueita;
    }
    return tietueita;
}

void YhdistaRekKortisto() {
    // Stays null until the map form is reached, which tells the handler at the end whether there
    // is a form to unload.
    frmRekKentat* kartta = nullptr;
    try {
        const bool tuotteet = KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote");
        const QString laji = kRekOhjelma + QLatin1Char('-') + KoGlobaalit::gKortistoTyyppi + QStringLiteral("kortisto");
        const QString maarittely =
            avaaTiedosto(EuroBasYht2::fe_apppath(),
                         tuotteet ? QStringLiteral("tute$oma.rek") : QStringLiteral("aska$oma.rek"),
                         QStringLiteral("rek"), QStringLiteral("Yhdistä ") + laji,
                         kRekOhjelma + QStringLiteral(" (*.rek)|*.rek||"));
        if (maarittely.isEmpty()) return;

        forms::setMousePointer(forms::vbHourglass);
        const RekMaarittely m = fe_LueRekMaarittely(maarittely);
        // The hourglass is taken away before the user has to work in the modal form, and comes
        // back for the import itself.
        forms::setMousePointer(forms::vbDefault);

        db::Recordset& rs = KoGlobaalit::gKortistoRs;
        if (rs.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
        kartta = &forms::instance<frmRekKentat>();
        kartta->setCaption(QStringLiteral("Yhdistä ") + laji);
        kartta->Tayta(rs, m.nimet);
        // Set before showing, so the dialog counts as cancelled unless the flag is cleared while
        // it is open.
        Perusasetukset::gPeruttu = true;
        kartta->Show(forms::vbModal);
        // The form may already be gone after the modal loop, so isLoaded is asked before unloading
        // it and before its choices are read.
        if (Perusasetukset::gPeruttu || !kartta->isLoaded()) {
            if (kartta->isLoaded()) kartta->Unload();
            return;
        }
        const QList<int> valinnat = kartta->Valinnat();

        forms::setMousePointer(forms::vbHourglass);
        yhdessaTapahtumassa(rs.databasePath(),
                            [&] { se_LueRekKortit(rs, fe_RekDataTiedosto(maarittely), m, valinnat); });
        kartta->Unload();
        se_PaivitaNakymat();
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        if (kartta && kartta->isLoaded()) kartta->Unload();
        // Views are refreshed after a failure too, because the records completed before it have
        // been committed.
        if (!KoGlobaalit::gKortistoRs.isNothing()) se_PaivitaNakymat();
        EuroBasYht2::se_Pulma(2, kTuontiModuuli, QStringLiteral("YhdistaRekKortisto"));
    }
}

QString fe_OstoreskontranTietokanta() {
    QString kansio = Globaalit::gFirmanPolku;
    // Trailing slashes must go first, since QFileInfo::fileName() is empty for a path that ends in
    // one. "/data/firma/" becomes "/data/firma/firma.qex".
    while (kansio.endsWith(QLatin1Char('/')))
        kansio.chop(1);
    return kansio + QLatin1Char('/') + QFileInfo(kansio).fileName() + QStringLiteral(".qex");
}

void YhdistaDOSavoimet() {
    try {
        QString kansio = EuroBasYht2::fe_LevyasemanKansio(QStringLiteral("c"));
        if (!kansio.isEmpty()) kansio = QDir(kansio).filePath(QStringLiteral("korvioor"));
        // Falls back to the program folder when the drive has no folder or it lacks the korvioor
        // subfolder; this only decides where the dialog opens.
        if (kansio.isEmpty() || !QFileInfo(kansio).isDir()) kansio = EuroBasYht2::fe_apppath();
        const QString tiedosto = avaaTiedosto(kansio, QStringLiteral("avoin.ore"), QStringLiteral("ore"),
                                              QStringLiteral("Yhdistä DOS-avoimet"),
                                              QStringLiteral("DOS-avoimet (*.ore)|*.ore||"));
        if (tiedosto.isEmpty()) return;

        forms::setMousePointer(forms::vbHourglass);
        const QString polku = fe_OstoreskontranTietokanta();
        // File and table are both checked before the transaction starts, so these failures leave
        // the ledger untouched.
        if (!QFileInfo::exists(polku)) korvio::raise(korvio::err::FileNotFound, polku);
        db::Database kanta = db::OpenDatabase(polku);
        if (!kanta.hasTable(QStringLiteral("Ostolaskut")))
            korvio::raise(3078, QStringLiteral("Taulua Ostolaskut ei ole: ") + polku);
        db::Recordset rs = kanta.OpenRecordset(QStringLiteral("Ostolaskut"), db::dbOpenDynaset);
        yhdessaTapahtumassa(polku, [&] {
            lueRyhmittain(tiedosto, 24, [&](const QStringList& lasku) {
                uusiRivi(rs, [&] {
                    rs["tila"] = QStringLiteral("1");
                    const struct {
                        int rivi;
                        const char* kentta;
                    } tekstit[] = {{1, "Myyjän nimi"},      {2, "Myyjän nro"},  {3, "Myyjän pankki"},
                                   {4, "Myyjän tili"},      {7, "Tavaran selostus"},
                                   {8, "Laskunnumero"},     {9, "Viitenumero"}};
                    for (const auto& t : tekstit)
                        tekstiKenttaan(rs[t.kentta], rt::RTrim(lasku[t.rivi - 1]));
                    rs["Laskun pvm"] = paivamaara(lasku[9]);
                    const double summa = EuroBasYht2::fe_yleisval(lasku[10]);
                    rs["Summa"] = summa;
                    rs["Eräpäivä"] = paivamaara(lasku[11]);
                    // A percentage far out of range gives no number at all: the invoice is
                    // not stored and the import ends through its report.
                    const double kassasumma = summa * (100 - EuroBasYht2::fe_yleisval(lasku[12])) / 100;
                    if (!std::isfinite(kassasumma))
                        korvio::raise(korvio::err::Overflow, QStringLiteral("Kassasumma: ") + rt::RTrim(lasku[12]));
                    rs["Kassasumma"] = kassasumma;
                    rs["Kassapäivä"] = paivamaara(lasku[13]);
                    rs["Avoinna"] = EuroBasYht2::fe_yleisval(lasku[22]);
                });
            });
        });
        rs.Close();
        kanta.Close();
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(148, kTuontiModuuli, QStringLiteral("YhdistaDOSavoimet"));
    }
}

void YhdistaDOSkortistoVanha() {
    se_YhdistaDOSkortisto(18, QStringLiteral("YhdistaDOSkortistoVanha"));
}

void YhdenmukaistaMyyjanNimet() {
    try {
        forms::setMousePointer(forms::vbHourglass);
        const struct {
            const char* tiedosto;
            const char* taulu;
            const char* kentta;
        } kannat[] = {{"myyja.kvm", "Myyjät", "Nimi"}, {"malli.qex", "Ostolaskut", "Myyjän nimi"}};
        // The two databases are updated one after the other without a common transaction, so if
        // the second file is missing the change in the first one stands. Running the routine again
        // is harmless to names already converted.
        for (const auto& k : kannat) {
            // Plain concatenation: gFirmanPolku has to end in a separator here, unlike in
            // fe_OstoreskontranTietokanta, which strips it.
            const QString polku = Globaalit::gFirmanPolku + QString::fromUtf8(k.tiedosto);
            if (!QFileInfo::exists(polku)) korvio::raise(korvio::err::FileNotFound, polku);
            db::Database kanta = db::OpenDatabase(polku);
            const QString kentta = QLatin1Char('[') + QString::fromUtf8(k.kentta) + QLatin1Char(']');
            // Everything after the first character is lowered, later words included: "RAUTA OY"
            // becomes "Rauta oy".
            kanta.Execute(QStringLiteral("UPDATE [") + QString::fromUtf8(k.taulu) + QStringLiteral("] SET ") + kentta +
                          QStringLiteral(" = UCase(Left(") + kentta + QStringLiteral(", 1)) & LCase(Mid(") + kentta +
                          QStringLiteral(", 2)) WHERE NOT IsNull(") + kentta + QLatin1Char(')'));
            kanta.Close();
        }
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(29, kTuontiModuuli, QStringLiteral("YhdenmukaistaMyyjanNimet"));
    }
}

} // namespace KoTiedosto
