// The shared library module EuroBasYht2: settings files, the tolerant number parser and
// money texts, text helpers, the week number and clock texts, the error logger and the
// data root. Split by topic over several .cpp files.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

namespace EuroBasYht2 {

// ---- Numbers and money ------------------------------------------------------------------
double fe_yleisval(const QString& text);
double fe_yleisvalEiRaha(const QString& text);
double fe_KaksDes(double value);
int fe_LongArvo(const QVariant& value);

double fe_Muuntokerroin();
QString fe_RahamaaraTapa(const QString& text, int mode);
QString fe_rahamaara(const QString& text);
QString fe_RahamaaraLuvusta(double value);
QString fe_VastaRahamaara(const QString& text);
QString fe_VastaRahamaaraVar(const QVariant& value);
QString fe_Rahayksikko();
QString fe_VastaRahayksikko();
QString fe_ValiRahayksikko();
QString fe_Markka();
QString fe_Euro();
QString fe_RahayksikkoNimeen(const QString& caption);
QString fe_SarakeRahayksikolla(const QString& caption);
QString fe_PyoristaSaannolla(const QVariant& value, const QString& rule, const QVariant& ignored = {});

// ---- Texts ------------------------------------------------------------------------------
QString fe_KorvaaKaikki(const QString& text, const QString& search, const QString& replacement);
QString fe_Kentta(const QString& text, int n, const QString& separator);
QString va(const QString& text, int length);
QString oi(const QString& text, int length);
QString no(const QString& text, int length);
QString fe_IlmanValilyonteja(const QString& text);
QString fe_PoistaMerkki(const QString& text, const QString& character);
int fe_MontakoKertaa(const QString& text, const QString& search);
QString fe_IlmanProsenttimerkkia(const QString& text);

// ---- Dates and time ---------------------------------------------------------------------
int fe_Viikkonumero();
int viikkonumero(const QDate& day);  // the same rule for any day
void se_Odota(double seconds);
QString fe_KelloTunnisteeksi();

// ---- Settings files ---------------------------------------------------------------------
// The section argument of the classic calls is accepted and ignored.
QString fe_LueIni(const QString& path, const QString& section, const QString& key);
QString fe_IniLue(const QString& path, const QString& section, const QString& key);
void se_IniKirjoita(const QString& path, const QString& section, const QString& key, const QString& value);

// ---- Folders and small files --------------------------------------------------------------
// The data root, without a trailing "/"; computed once (see resetCaches()).
QString fe_apppath();
bool fe_OnkoTiedosto(const QString& path);
bool fe_OnkoHakemisto(const QString& path);
QString fe_LueEnsimmainenRivi(const QString& path);

// ---- Error logger -----------------------------------------------------------------------
// Reports the error being handled (call it inside a catch block; outside one the report
// carries error 0) with the location code, module text and routine text of the caller.
void se_Pulma(int code, const QString& module, const QString& routine, const QVariant& ignored = {});
// Reports the given error.
void se_Pulma(const korvio::RuntimeError& error, int code, const QString& module, const QString& routine);

QString fe_VirheraportinOtsikko();
// The six report lines (no line break after the last).
QString fe_Virheraportti(int number, const QString& message, int code, const QString& module, const QString& routine);
// The support-query text of the problem window's hidden label.
QString fe_TukikyselyTeksti(int number, const QString& message, int code, const QString& module, const QString& routine);
// Appends one record (header, empty line, report, 70 dashes) to virhelog.txt in the data
// root in one write. The problem window's "Lopeta" calls it before ending the program.
void se_LisaaVirhelokiin(const QString& report);

// What the logger needs of the window runtime, installed by it at start-up. Without
// them the report is still logged.
struct PulmaHooks {
    // Shows frmPulma modally with the report and the support-query text; false when
    // the window could not be shown.
    std::function<bool(const QString& report, const QString& supportQuery)> naytaPulma;
    // A plain message box.
    std::function<void(const QString& text)> viesti;
    // The mouse pointer back to the default.
    std::function<void()> oletusosoitin;
};
PulmaHooks& pulmaHooks();

// Runs body; a failure in it is reported with the triple and the fallback is returned,
// the classic "On Error GoTo" tail of a routine in one line.
template <typename F, typename R = std::invoke_result_t<F>>
R suojattu(int code, const QString& module, const QString& routine, F&& body, R fallback = R{})
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        se_Pulma(code, module, routine);
        return fallback;
    }
}
template <typename F>
    requires std::is_void_v<std::invoke_result_t<F>>
void suojattu(int code, const QString& module, const QString& routine, F&& body)
{
    try {
        std::forward<F>(body)();
    } catch (...) {
        se_Pulma(code, module, routine);
    }
}

// Forgets what is computed once (the data root); resetSharedState() calls it.
void resetCaches();

} // namespace EuroBasYht2
