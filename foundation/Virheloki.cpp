// EuroBasYht2: the error logger. Builds the report of the error being handled, shows it
// through the problem-window hook and appends it to virhelog.txt in the data root.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "foundation/Kirjoitusketju.h"
#include "platform/runtime/TextFile.h"

#include "platform/runtime/Dates.h"
#include "platform/forms/Forms.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <exception>
#include <new>

namespace EuroBasYht2 {
namespace {

const QString CRLF = QStringLiteral("\r\n");
bool g_windowUp = false;  // frmPulma is on screen: a second report cannot show it

struct CurrentError {
    int number = 0;
    QString message;
    QString detail; // for the log only
};

CurrentError currentError()
{
    CurrentError e;
    const std::exception_ptr p = std::current_exception();
    if (!p)
        return e;
    try {
        std::rethrow_exception(p);
    } catch (const korvio::RuntimeError& r) {
        e.number = r.number;
        e.message = korvio::userMessage(r.number, r.description);
        e.detail = r.detail;
    } catch (const std::bad_alloc&) {
        e.number = korvio::err::OutOfMemory;
        e.message = korvio::errorText(e.number);
    } catch (const std::exception& x) {
        e.number = 1004;  // application-defined error, as the classic runtime named others
        // The library's own words are in English: they go to the log, for support.
        e.message = korvio::errorText(e.number);
        e.detail = QString::fromLocal8Bit(x.what());
    } catch (...) {
        e.number = 1004;
        e.message = korvio::errorText(1004);
    }
    return e;
}

// A full disk met by a routine of a running chain of writes is the chain's to tell (once, naming
// the file): true when the chain took the error being handled.
bool ketjunOma()
{
    const std::exception_ptr p = std::current_exception();
    if (!p)
        return false;
    try {
        std::rethrow_exception(p);
    } catch (const korvio::RuntimeError& r) {
        return Kirjoitusketju::ota(r);
    } catch (...) {
    }
    return false;
}

QString programName()
{
    if (!QCoreApplication::instance())
        return QStringLiteral("korvio-tilaus");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString signedText(int n)
{
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

int g_reports = 0; // reports made in this run
QString g_naytetynLisatieto; // the detail of the report the window shows

// The record of one report: header, report, the detail when there is one, and the rule. The
// detail is on one line of its own after the report, so the log's readers find the report's
// six lines where they always were.
void kirjaa(const QString& reportText, const QString& detail) {
    try {
        QString record = fe_VirheraportinOtsikko() + CRLF + reportText + CRLF;
        if (!detail.isEmpty()) record += fe_LisatietoRivi(detail) + CRLF;
        record += QString(70, QLatin1Char('-'));
        // One record is appended in one write, so workstations sharing the log do not
        // interleave their records.
        rt::appendLines(foundation::joinPath(fe_apppath(), QStringLiteral("virhelog.txt")),
                        rt::splitLines(record));
    } catch (...) {
        // The logger never reports its own failures.
    }
}

void report(int number, const QString& message, const QString& detail, int code, const QString& module,
            const QString& routine) {
    ++g_reports;
    PulmaHooks& hooks = pulmaHooks();
    if (number == korvio::err::InvalidUseOfNull && hooks.viesti)
        hooks.viesti(QStringLiteral("Pulma 94. Invalid use of null.\n"
                                    "Jossain taulukossa tai kentässä on tyhjää, vaikkei saisi olla.\n"
                                    "Poistele turhat tyhjät rivit, täydennä puuttuvat tiedot ja yritä sitten uudelleen."));
    if (hooks.oletusosoitin)
        hooks.oletusosoitin();

    const QString text = fe_Virheraportti(number, message, code, module, routine);
    const QString query = fe_TukikyselyTeksti(number, message, code, module, routine);

    // What follows a full disk that stopped an act of the user (a file that could not be
    // written, then not read) is that one event: the user is told it once, at the end of the
    // act. Such a report is logged only.
    if (Kirjoitusketju::taysiLevy()) {
        kirjaa(text, detail);
        return;
    }

    // A report that cannot be shown (the window is already up with an earlier one, or
    // there is no window runtime) is logged all the same: it must never be lost.
    bool logged = false;
    if (!g_windowUp && hooks.naytaPulma) {
        g_windowUp = true;
        g_naytetynLisatieto = detail;
        try {
            logged = !hooks.naytaPulma(text, query);
        } catch (...) {
        }
        g_naytetynLisatieto.clear();
        g_windowUp = false;
    }
    if (!logged) kirjaa(text, detail);

    if (number == 3014 && hooks.viesti)
        hooks.viesti(QStringLiteral("Pulma 3014. Sammuta ohjelma ja käynnistä se uudelleen, niin pääset jatkamaan työskentelyä."));
}

} // namespace

PulmaHooks& pulmaHooks()
{
    static PulmaHooks hooks;
    return hooks;
}

QString fe_Virheraportti(int number, const QString& message, int code, const QString& module, const QString& routine)
{
    return message + CRLF + QStringLiteral("(virhe ") + QString::number(number) + QLatin1Char(')') + CRLF + CRLF
           + QStringLiteral("Kutsurivi     ") + signedText(code) + CRLF + QStringLiteral("Moduulista   ") + module
           + CRLF + QStringLiteral("Rutiinista     ") + routine;
}

QString fe_TukikyselyTeksti(int number, const QString& message, int code, const QString& module, const QString& routine)
{
    using EuroBasYhteinen::fe_UrlKoodaus;
    return QStringLiteral("terms=") + fe_UrlKoodaus(message) + QLatin1Char('+') + QStringLiteral("virhe;")
           + fe_UrlKoodaus(number) + QLatin1Char('+') + fe_UrlKoodaus(QString::number(code)) + QLatin1Char('+')
           + fe_UrlKoodaus(module) + QLatin1Char('+') + fe_UrlKoodaus(routine);
}

std::pair<int, QString> fe_NykyinenVirhe()
{
    const CurrentError e = currentError();
    return {e.number, e.message};
}

QString fe_VirheraportinOtsikko()
{
    QString header = gSovelluksenOtsikko + QStringLiteral(" - virheraportti") + CRLF + CRLF;
    try {
        header += QStringLiteral("6.0-versio: ") + gVersioPvm + CRLF;
        header += QStringLiteral("fe_apppath(): ") + fe_apppath() + CRLF;
        header += QStringLiteral("App.EXEName: ") + programName() + CRLF;
        header += QStringLiteral("Työhakemisto: ") + gFirmanPolku + CRLF;
        const QDateTime now = rt::Now();
        header += QStringLiteral("Tulostettu: ") + now.date().toString(QStringLiteral("d.M.yyyy")) + CRLF;
        header += QStringLiteral("Kello: ") + now.time().toString(QStringLiteral("H:mm:ss")) + CRLF;
        header += CRLF;
    } catch (const korvio::RuntimeError& e) {
        header += QStringLiteral("\n\rVirhe virherivin muodostuksessa:") + e.description;
    } catch (const std::exception& e) {
        header += QStringLiteral("\n\rVirhe virherivin muodostuksessa:") + QString::fromLocal8Bit(e.what());
    }
    return header;
}

QString fe_LisatietoRivi(const QString& detail)
{
    if (detail.isEmpty())
        return QString();
    QString line = detail;
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("Lisätieto: ") + line;
}

QString fe_NaytettavanLisatieto()
{
    return g_naytetynLisatieto;
}

void se_LisaaVirhelokiin(const QString& reportText)
{
    // Called by the window ("Lopeta") while it shows a report: that report's detail goes with it.
    kirjaa(reportText, g_naytetynLisatieto);
}

void se_Pulma(int code, const QString& module, const QString& routine, const QVariant&)
{
    if (ketjunOma()) {
        ++g_reports;
        return;
    }
    const CurrentError e = currentError();
    report(e.number, e.message, e.detail, code, module, routine);
}

void se_Pulma(const korvio::RuntimeError& error, int code, const QString& module, const QString& routine)
{
    if (Kirjoitusketju::ota(error)) {
        ++g_reports;
        return;
    }
    report(error.number, korvio::userMessage(error.number, error.description), error.detail, code, module,
           routine);
}

int fe_PulmiaRaportoitu()
{
    return g_reports;
}

void se_NaytaVirhe(const QString& title)
{
    if (ketjunOma())
        return;
    const CurrentError e = currentError();
    forms::MsgBox(QStringLiteral("Virhe:") + QString::number(e.number) + QLatin1Char('\n') + e.message,
                  forms::vbExclamation, title);
}

} // namespace EuroBasYht2
