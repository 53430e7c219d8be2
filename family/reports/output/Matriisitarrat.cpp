/*
 * Writes address records as OEM text, either as four-line labels to a port, file or printer queue,
 * or as a sorted fixed-width list to a file the user picks. Record text goes through fe_CharToOem
 * first and is then written through a code page that passes its bytes on. Both routines close
 * their output explicitly once the lines are written; an exception on the way abandons it instead.
 * The label routine lets failures reach its caller, while the list routine catches and reports its
 * own.
 */
#include "family/reports/output/Matriisitarrat.h"

#include "family/reports/helpers/Merkistot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Recordset.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/os/Process.h"
#include "platform/os/TempFolder.h"
#include "platform/print/Printer.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QFile>

namespace EuroBasYhteinen {

namespace {

QString arvona(const QVariant& v) {
    return rt::IsNull(v) ? QString() : rt::CStr(v);
}

// OEM text (one character per byte) comes out byte for byte through Windows-1252.
constexpr rt::CodePage kOemTavuina = rt::CodePage::Windows1252;

// An installed printer queue: a name that is no path.
bool onJono(const QString& kohde) {
    // A name with no slash that matches no installed queue exactly is later opened as a file path.
    if (kohde.contains(QLatin1Char('/'))) return false;
    for (const print::PrinterInfo& p : print::Printers())
        if (p.DeviceName == kohde) return true;
    return false;
}

// One opening of the target: the port or file the user named, or a queue fed raw from a work
// file. A printer port or a spooler's pipe there takes the labels as they are printed; a file
// is replaced only when the labels are written whole (a failure leaves an older file as it
// was), or written where it stands in a folder the user may not write (rt::NamedBy).
class Tarrakohde {
  public:
    explicit Tarrakohde(const QString& kohde)
        : m_jono(onJono(kohde) ? kohde : QString()),
          m_polku(m_jono.isEmpty() ? kohde : os::privateTempFile(QStringLiteral("~matrtarr.tmp"))) {
        m_numero = rt::FreeFile();
        rt::Open(m_polku, rt::OpenMode::Output, m_numero, kOemTavuina,
                 m_jono.isEmpty() ? rt::NamedBy::User : rt::NamedBy::Program);
    }
    // A number still set means sulje was not reached, so the output is given up and not completed.
    ~Tarrakohde() {
        if (m_numero) rt::Abandon(m_numero);
    }
    Tarrakohde(const Tarrakohde&) = delete;
    Tarrakohde& operator=(const Tarrakohde&) = delete;

    void rivi(const QString& oem) { rt::Print(m_numero, oem); }
    void sulje() {
        // The member is cleared before Close, so that if Close throws, the destructor does not
        // abandon the same number again.
        const rt::FileNum n = m_numero;
        m_numero = 0;
        rt::Close(n);
        if (m_jono.isEmpty()) return;
        const os::RunResult r =
            os::runProgram(QStringLiteral("lp"), {QStringLiteral("-d"), m_jono, QStringLiteral("-o"), QStringLiteral("raw"),
                                                  m_polku});
        // The work file is removed before the result is judged, so a failed lp run does not keep
        // it either.
        QFile::remove(m_polku);
        if (!r.succeeded()) korvio::raise(korvio::err::PrinterError, r.errorText);
    }

  private:
    // Must stay declared before m_polku: members are initialised in this order, and m_polku's
    // initialiser reads m_jono.
    QString m_jono;
    QString m_polku;
    rt::FileNum m_numero = 0;
};

void kohdistustarra(Tarrakohde& k, int kpl) {
    // Read once, so that date and time on the label belong to the same moment, even at midnight.
    const QDateTime nyt = rt::Now();
    k.rivi(QStringLiteral("Tulostetaan kpl:") + QString::number(kpl));
    k.rivi(fe_CharToOem(rt::Format(QVariant(nyt.date()), QStringLiteral("dddd")) + QLatin1Char(' ') +
                        rt::Format(QVariant(nyt.date()), QStringLiteral("d.m.yyyy")) + QStringLiteral(", kello ") +
                        rt::Format(QVariant(nyt), QStringLiteral("hh:mm"))));
    k.rivi(QStringLiteral("Katuosoite 123 A1"));
    k.rivi(QStringLiteral("00000 XXXXXXXXXXX"));
}

// An empty answer from lakana.oma gives the default. The file name is joined straight to
// gFirmanPolku, which must therefore end in its own separator.
QString lakananAsetus(const QString& avain, const QString& oletus) {
    const QString arvo = EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("lakana.oma"), QString(), avain);
    return arvo.isEmpty() ? oletus : arvo;
}

} // namespace

QString fe_LehdenJulkaisija() {
    return lakananAsetus(QStringLiteral("txtJulkaisija"), QStringLiteral("Sanomalehti"));
}

QString fe_LehdenListanimi() {
    return lakananAsetus(QStringLiteral("txtListanimi"), QStringLiteral("osoitteet"));
}

void se_rsTarratMatriisille(db::Recordset& rs, const QString& kohde, int rivejaTarrassa,
                            const std::array<int, 5>& kentat) {
    const int kpl = rs.RecordCount();
    if (kpl > 12) {
        for (;;) {
            const int vastaus = forms::MsgBox(QStringLiteral("Tulostetaanko kohdistus/otsikkotarra"), forms::vbYesNoCancel,
                                              QStringLiteral("Postitustarrat kaikille (") + QString::number(kpl) +
                                                  QStringLiteral(" kpl)"));
            if (vastaus == forms::vbNo) break;
            if (vastaus != forms::vbYes) return;
            // Each alignment label opens and closes its own output, so it is sent off before the
            // question is asked again.
            Tarrakohde k(kohde);
            kohdistustarra(k, kpl);
            k.sulje();
        }
    }
    // Blank lines after the four address lines: a height of 6 gives 2, heights 1 to 4 give 0, and
    // 0 or less gives 2.
    const int tyhjia = rivejaTarrassa > 4 ? rivejaTarrassa - 4 : rivejaTarrassa >= 1 ? 0 : 2;
    Tarrakohde k(kohde);
    if (kpl > 0) rs.MoveFirst();
    while (!rs.Eof()) {
        for (int rivi = 1; rivi <= 4; ++rivi)
            k.rivi(fe_CharToOem(arvona(rs.Fields(kentat[rivi]).Value())));
        for (int i = 0; i < tyhjia; ++i)
            k.rivi(QString());
        // Pending events run between labels while rs stands on the current record; a handler that
        // moved rs would change which record is printed next.
        forms::DoEvents();
        rs.MoveNext();
    }
    k.sulje();
}

void se_rsTallennaLakana(db::Recordset& rs) {
    db::Recordset kopio;
    db::Recordset jarjestetty;
    rt::FileNum tiedosto = 0;
    try {
        forms::MDIForm* paa = forms::MainWindow();
        auto* d = paa ? dynamic_cast<forms::CommonDialog*>(paa->findControl(QStringLiteral("CommonDialog1"))) : nullptr;
        // Raised inside the outer try, so a missing window or dialog control ends in the report at
        // the bottom like other failures.
        if (!d) korvio::raise(korvio::err::ObjectVariableNotSet);
        d->InitDir = EuroBasYht2::fe_apppath();
        d->CancelError = true;
        d->FileName = fe_LehdenListanimi();
        d->DefaultExt = QStringLiteral("001");
        d->DialogTitle = QStringLiteral("Lehti:Tallennetaan ") + QString::number(rs.RecordCount()) + QStringLiteral("kpl (") +
                         fe_LehdenJulkaisija() + QStringLiteral(", vaihtoehto 3)");
        d->Filter = QStringLiteral("tekstitiedosto (*.001)|*.001||");
        d->Flags = 0x4 | 0x2; // no read-only box, ask before overwriting
        try {
            d->ShowSave();
        } catch (const korvio::RuntimeError& e) {
            // Cancelling arrives as an exception because CancelError is set; it is an ordinary way
            // out here, and other errors go on to the outer handler.
            if (e.number != korvio::err::DialogCancelled) throw;
            forms::MsgBox(QStringLiteral("Ei tallennettu !"));
            return;
        }
        const QString polku = d->FileName;
        if (polku.isEmpty()) return;
        // The sort is set on a clone, which leaves the caller's rs with its own sort setting.
        kopio = rs.Clone();
        kopio.setSort(QStringLiteral("paikka, osoite"));
        jarjestetty = kopio.OpenRecordset();
        if (jarjestetty.RecordCount() == 0) {
            forms::MsgBox(QStringLiteral("Ei tallennettavaa !"));
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        // The list replaces an older file only at its Close, once every line is written; only
        // then is it told saved.
        tiedosto = rt::FreeFile();
        rt::Open(polku, rt::OpenMode::Output, tiedosto, kOemTavuina, rt::NamedBy::User);
        int kpl = 0;
        jarjestetty.MoveFirst();
        while (!jarjestetty.Eof()) {
            QString rivi;
            // Capitals are made before the OEM conversion, since toUpper knows Unicode letters and
            // not OEM bytes. Cutting and padding come last, so 4 fields of 25 make 100 characters.
            for (int i = 0; i < 4; ++i)
                rivi += EuroBasYht2::va(fe_CharToOem(arvona(jarjestetty.Fields(i).Value()).toUpper()), 25);
            rt::Print(tiedosto, rivi);
            ++kpl;
            jarjestetty.MoveNext();
        }
        const rt::FileNum valmis = tiedosto;
        tiedosto = 0;
        rt::Close(valmis);
        forms::MsgBox(QStringLiteral("Tallennettu ") + QString::number(kpl) + QStringLiteral(" kpl"), forms::vbOKOnly,
                      QStringLiteral("VALMIS"));
        jarjestetty.Close();
        kopio.Close();
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        if (tiedosto) rt::Abandon(tiedosto);
        // Either recordset may still be unopened when the failure comes, hence the isNothing
        // tests.
        if (!jarjestetty.isNothing()) jarjestetty.Close();
        if (!kopio.isNothing()) kopio.Close();
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(12036, QStringLiteral("euro"), QStringLiteral("se_rsTallennaLakana"));
    }
}

} // namespace EuroBasYhteinen
