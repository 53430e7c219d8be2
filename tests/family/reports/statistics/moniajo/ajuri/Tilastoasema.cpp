// One workstation running the customer summary over a shared company, as its own process on
// the headless backend: answers the question window as a user would (January 2024, overdue
// before 15.1.2024, the customer range given or every customer, in name order, to the
// screen), prints the screen grid's rows, and does it again for as many rounds as asked.
// Lines on stdout:
//   VALMIS              the company is open; a line on stdin starts the first round
//   TULOS <n> <rows>    round n's rows, fields joined by "|", rows by ";" (empty: "-")
//   PULMA <report>      a problem window
// Usage: korvio-tilastoasema <company folder> <company database> <rounds> [<from> <to>]
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/Tilastot.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "output/frmRuudulle.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void tulosta(const QString& teksti) {
    std::fputs(teksti.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString ruudunRivit() {
    frmRuudulle* ruutu = forms::loadedInstance<frmRuudulle>();
    if (!ruutu) return QString();
    QStringList rivit;
    db::Recordset rs = ruutu->datRuudulle.Recordset().Clone();
    if (rs.RecordCount() > 0) rs.MoveFirst();
    for (; rs.RecordCount() > 0 && !rs.Eof(); rs.MoveNext()) {
        QStringList kentat;
        for (int i = 0; i < rs.FieldCount(); ++i)
            kentat << (rs.Fields(i).isNull() ? QStringLiteral("-") : rs.Fields(i).text());
        rivit << kentat.join(QLatin1Char('|'));
    }
    return rivit.join(QLatin1Char(';'));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4 && a.size() != 6) {
        std::fprintf(stderr, "usage: korvio-tilastoasema <company folder> <company database> <rounds> [<from> <to>]\n");
        return 2;
    }
    Globaalit::resetSharedState();
    Globaalit::gFirmanPolku = a[1].endsWith(QLatin1Char('/')) ? a[1] : a[1] + QLatin1Char('/');
    Globaalit::gdbkvx = a[2];
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    Globaalit::gTempKansio = EuroBasYhteinen::fe_TempHakemisto();
    EuroBasYht2::pulmaHooks().naytaPulma = [](const QString& report, const QString&) {
        tulosta(QStringLiteral("PULMA ") + QString(report).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return true;
    };
    forms::HeadlessBackend& h = forms::installHeadless();
    const bool vali = a.size() == 6;
    h.onModal<frmTilastokysely>([&](frmTilastokysely& w) {
        h.type(w.txtAlkaen, QStringLiteral("1.1.2024"));
        h.type(w.txtPaattyen, QStringLiteral("31.1.2024"));
        h.type(w.txtEraantynytPvm, QStringLiteral("15.1.2024"));
        if (vali) {
            h.click(w.optAsnoVali);
            h.type(w.txtAsnoAla, a[4]);
            h.type(w.txtAsnoYla, a[5]);
        } else {
            h.click(w.optAsnoKaikki);
        }
        h.click(w.optKaikkiAsiakkaat);
        h.click(w.optAakkos);
        h.click(w.optRuudulle);
        h.click(w.cmdOK);
    });
    tulosta(QStringLiteral("VALMIS"));
    std::string lupa;
    std::getline(std::cin, lupa);
    const int kierroksia = a[3].toInt();
    for (int n = 1; n <= kierroksia; ++n) {
        Tilasto::Asiakasyhteenveto();
        tulosta(QStringLiteral("TULOS %1 ").arg(n) + ruudunRivit());
    }
    Tilasto::se_SuljeTilastokanta();
    forms::resetAll();
    return 0;
}
