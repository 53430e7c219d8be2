// What the workstation programs of the multi-process tests share: their output lines and
// the start of the sales window of a shared company on the headless backend.
#pragma once

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/forms/Forms.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

#include <cstdio>

namespace tyoasemaohjelma {

// One line on stdout, at once, for the test that reads it.
inline void rivi(const QString& teksti) {
    std::fputs(teksti.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Opens the company as its main user and the sales window over it. Problem windows are
// collected into `pulma` (one line each) instead of being shown. Null when the window did
// not open; the reason is then written as "PULMA 0 …".
inline frmMyyntitilaus* avaaMyyntiikkuna(const QString& ohjelmakansio, const QString& yrityskansio,
                                         QString& pulma) {
    Globaalit::resetSharedState();
    Globaalit::gOhjelmanKansio = ohjelmakansio;
    Globaalit::gFirmanPolku =
        yrityskansio.endsWith(QLatin1Char('/')) ? yrityskansio : yrityskansio + QLatin1Char('/');
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    Globaalit::gdbkvx = Globaalit::gFirmanPolku + QStringLiteral("firma.kvx");
    Globaalit::gTempKansio = EuroBasYhteinen::fe_TempHakemisto();
    Aloitus::gYritysAvattu = true;
    Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
    EuroBasYht2::pulmaHooks().naytaPulma = [&pulma](const QString& report, const QString&) {
        pulma += QString(report).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char(' ');
        return true;
    };
    Tilauslaskenta::asenna();
    Myyntitilaus::asenna();
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();

    Myyntitilaus::KaynnistaMyyntitilaus(Globaalit::gdbkvx);
    frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>();
    if (!w) rivi(QStringLiteral("PULMA 0 the sales window did not open ") + pulma);
    return w;
}

} // namespace tyoasemaohjelma
