// EuroBasYhteinen and EuroBasYht2: the support links (web pages, the manual, the support
// search of the problem window, remote support), the timing trace and the hook that makes
// the logger show the problem window.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "foundation/frmPulma.h"

#include "platform/forms/EventGuard.h"
#include "platform/forms/Forms.h"
#include "platform/os/Clipboard.h"
#include "platform/os/Desktop.h"
#include "platform/os/TempFolder.h"
#include "platform/os/Ticks.h"
#include "platform/runtime/TextFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString programName() {
    if (!QCoreApplication::instance()) return QStringLiteral("korvio-tilaus");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString site() {
    QString s = gTukisivusto;
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// Opens the address in the browser; when that fails, offers it on the clipboard.
bool avaaOsoite(const QString& address) {
    const bool ok = os::isWebAddress(address) && os::openAddress(address);
    if (ok) return true;
    if (forms::MsgBox(QStringLiteral("Avaa selainohjelmaasi sivu \n") + address +
                          QStringLiteral("(r:0)\n\n") + QStringLiteral("Kopioidaanko linkki leikepöydälle?"),
                      forms::vbYesNo, QStringLiteral("Avaa selaimeesi sivu")) == forms::vbYes)
        os::setClipboardText(address);
    return false;
}

QString trace;

} // namespace

namespace EuroBasYht2 {

void se_LopetaOhjelma() {
    auto& hooks = pulmaHooks();
    if (hooks.lopetaOhjelma)
        hooks.lopetaOhjelma();
    else if (QCoreApplication::instance())
        QCoreApplication::exit(0); // the event loop ends; main() then closes everything in order
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

void se_AvaaNettisivu(int mode) {
    switch (mode) {
    case 1: {
        if (forms::MsgBox(
                QStringLiteral(
                    "Ohjelma sammutetaan, jotta päivitys voidaan asentaa sen tilalle.\nJatketaanko?"),
                forms::vbYesNo, QStringLiteral("Päivitä ohjelma netistä")) != forms::vbYes)
            return;
        // The browser fetches the installer; the user runs it, the program never does.
        if (avaaOsoite(site() + QStringLiteral("/xa/v6/xapaiv.exe"))) EuroBasYht2::se_LopetaOhjelma();
        return;
    }
    case 2: {
        QString query;
        if (auto* f = forms::loadedInstance<frmPulma>()) query = f->lblUrl.Caption();
        avaaOsoite(site() + QStringLiteral("/cgi-bin/search.pl?") + query + QStringLiteral("&kutsuja=") +
                   fe_UrlKoodaus(programName()) + QStringLiteral("&versio=") + fe_UrlKoodaus(gVersioPvm));
        return;
    }
    case 3: {
        const QString manual = foundation::joinPath(EuroBasYht2::fe_apppath(), QStringLiteral("manuxa.pdf"));
        if (EuroBasYht2::fe_OnkoTiedosto(manual)) {
            os::openDocument(rt::findPath(manual));
            return;
        }
        avaaOsoite(site() + QStringLiteral("/pdf/manuxa.pdf"));
        return;
    }
    default:
        avaaOsoite(site() + QStringLiteral("/tukixa.html"));
        return;
    }
}

} // namespace EuroBasYhteinen

namespace kaukotuki {

void skauko_KaynnistaAsenna(const QVariant&) {
    EuroBasYht2::suojattu(9201, QStringLiteral("kaukotuki"), QStringLiteral("skauko_KaynnistaAsenna"), [] {
        // Nothing is stopped, fetched or run here: the maker's remote-support page opens.
        if (gEtatukiOsoite.isEmpty())
            korvio::raise(korvio::err::FileNotFound, QStringLiteral("Etätuen osoitetta ei ole asetettu"));
        avaaOsoite(gEtatukiOsoite);
    });
}

} // namespace kaukotuki

namespace EuroBasYht2 {

QString fe_DebugAjastin(int mode, const QString& paikka) {
    const qint64 t = os::tickCount();
    const QString aika = QString::number(t / 3600000) + QLatin1Char(':') +
                         QStringLiteral("%1").arg((t / 60000) % 60, 2, 10, QLatin1Char('0')) +
                         QLatin1Char(':') +
                         QStringLiteral("%1").arg((t / 1000) % 60, 2, 10, QLatin1Char('0')) +
                         QLatin1Char(':') + QStringLiteral("%1").arg(t % 1000, 3, 10, QLatin1Char('0'));
    if (mode == 3) trace.clear();
    if (mode != 0 || !trace.isEmpty())
        trace += aika + QStringLiteral(" : paikka = ") + paikka + QStringLiteral("\r\n");
    if (mode == 2) {
        const QString path = os::privateTempFile(QStringLiteral("~debug.tmp"));
        rt::writeText(path, trace);
        os::openInTextEditor(path);
        trace.clear();
    } else if (mode == 4) {
        // The trace is a by-product of the run it times: a disk that has no room for it
        // must not add an error of its own to what the run has told the user.
        try {
            rt::writeText(foundation::joinPath(gFirmanPolku, QStringLiteral("~debug.tmp")), trace);
        } catch (const korvio::RuntimeError&) {
        }
    }
    return aika;
}

void se_AsennaPulmaIkkuna() {
    auto& hooks = pulmaHooks();
    hooks.naytaPulma = [](const QString& report, const QString& query) {
        return forms::instance<frmPulma>().naytaRaportti(report, query);
    };
    hooks.viesti = [](const QString& text) { forms::MsgBox(text); };
    hooks.oletusosoitin = [] { forms::setMousePointer(forms::vbDefault); };
    // A failure that an event handler did not trap itself ends in the logger, not the program.
    forms::setEventErrorReporter([](const QString& tapahtuma) {
        const forms::Form* ikkuna = forms::ActiveForm();
        se_Pulma(0, ikkuna ? ikkuna->Name() : QStringLiteral("Korvio"),
                 QStringLiteral("Tapahtuma ") + tapahtuma);
    });
}

} // namespace EuroBasYht2
