/*
 * Serves the invoice and order entry windows: it takes the cash discount out of payment terms,
 * shows a customer's open invoices on a label, shows the delivery customer's memo, and fills two
 * heading grids. The open invoices are first copied into a scratch database and summed there
 * twice, once in full and once for those overdue. The two grids share one setup routine and differ
 * in the headings they take and in the table behind them. Those tables are shared state and are
 * emptied by the common reset.
 */
#include "family/reports/invoicing/Laskusyotto.h"

#include "family/reports/invoicing/frmLasku.h"
#include "family/reports/tools/Rahayksikot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/frmAsiakas.h"
#include "shell/EuroBasYhteinenTilit.h"
#include "shell/Kaynnistys.h"

#include <QDate>
#include <QFile>

namespace Syotto {

// The grids are given the addresses of these tables as row providers, so the tables must outlive
// the order window; a local variable would not do.
Tilausikkunat::Otsikkotaulu gOts3;
Tilausikkunat::Otsikkotaulu gOts4;

namespace {

// Registers the emptying of both tables while the program starts; the constant itself carries no
// information.
const bool g_otsikot34Nollaus = [] {
    Globaalit::addSharedStateReset([] {
        gOts3.tyhjenna();
        gOts4.tyhjenna();
    });
    return true;
}();

QString summa(double arvo) {
    return rt::Format(arvo, QStringLiteral("### ### ### ##0.00"));
}

// Sum and count of the open invoices copied into the scratch table, under the condition.
std::pair<double, int> avoimet(db::Database& apu, const QString& ehto) {
    db::Recordset rs = apu.OpenRecordset(
        QStringLiteral("SELECT Sum([Avoinna mk]) AS Summa, Count(*) AS Kpl FROM Apureskontra") + ehto,
        db::dbOpenSnapshot);
    // A sum over no rows is null in SQL, so it passes through fe_yleisvalNull before it is used as
    // a number.
    const std::pair<double, int> tulos{EuroBasYhteinen::fe_yleisvalNull(rs[QStringLiteral("Summa")].Value()),
                                       rs[QStringLiteral("Kpl")].isNull() ? 0 : rs[QStringLiteral("Kpl")].asInt()};
    rs.Close();
    return tulos;
}

// Takes three consecutive headings from the headings form, starting at ensimmainen, and lays them
// out in one of the order window's two grids, chosen by kolmas.
void alustaOtsikot(Tilausikkunat::Otsikkotaulu& taulu, int ensimmainen, bool kolmas) {
    frmLaskunOtsikot& otsikot = forms::instance<frmLaskunOtsikot>();
    QStringList rivit;
    for (int i = ensimmainen; i < ensimmainen + 3; ++i)
        rivit << otsikot.txtOtsikko[i].Text();
    frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>();
    // The order window is looked up, not created, so without an open one there is no grid to fill
    // and the routine raises.
    if (!w) korvio::raise(korvio::err::ObjectVariableNotSet);
    forms::UnboundGrid& grid = kolmas ? w->grdOts3 : w->grdOts4;
    grid.setRowProvider(&taulu);
    Tilausikkunat::alustaLohko(taulu, rivit, 2, &grid);
    forms::GridColumn& otsikko = grid.Columns(0);
    otsikko.setWidth(1250);
    otsikko.setAlignment(forms::dbgLeft);
    otsikko.setLocked(true);
    forms::GridColumn& arvo = grid.Columns(1);
    arvo.setWidth(1700);
    arvo.setAlignment(forms::dbgLeft);
    arvo.setLocked(false);
    // Puts the cursor on the first value cell, since the heading column is locked.
    grid.setRow(0);
    grid.setCol(1);
}

} // namespace

QString ViitteenTarkiste(const QString& perusosa) {
    return EuroBasYhteinen::fe_ViitteenTarkiste(perusosa);
}

// Returns the percentage as written, not converted, and an empty text when there is no "%", more
// than one, or no digit before it.
QString KassaAleProsMaksuehdosta(const QString& ehto) {
    return EuroBasYht2::suojattu(
        5013, QStringLiteral("syotto"), QStringLiteral("KassaAleProsMaksuehdosta"),
        [&]() -> QString {
            const qsizetype pros = ehto.indexOf(QLatin1Char('%'));
            if (pros < 0) return {};
            if (ehto.indexOf(QLatin1Char('%'), pros + 1) >= 0) {
                forms::MsgBox(QStringLiteral("Maksuehdossa enemmän kuin yksi kassa-alennus"));
                return {};
            }
            // The number written nearest before the "%": its digits, with one decimal sign
            // between digits ("1,5" or "1.5"); blanks before it are passed over.
            QString tulos;
            bool desimaali = false;
            for (qsizetype i = pros - 1; i >= 0; --i) {
                const QChar c = ehto.at(i);
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                    tulos.prepend(c);
                } else if (tulos.isEmpty()) {
                    // Until a digit is found, whatever stands before the "%" is passed over, so
                    // "14 pv 2 %" gives "2".
                    continue;
                } else if (!desimaali && (c == QLatin1Char(',') || c == QLatin1Char('.')) && i > 0 &&
                           ehto.at(i - 1) >= QLatin1Char('0') && ehto.at(i - 1) <= QLatin1Char('9')) {
                    // Reading "1,5 %" backwards takes 5, then the comma because a digit precedes
                    // it, then 1. In "30.1,5 %" the full stop would be a second sign, so the scan
                    // ends there with "1,5".
                    tulos.prepend(c);
                    desimaali = true;
                } else {
                    break;
                }
            }
            return tulos;
        },
        QString());
}

void NaytaAvoimetLaskut() {
    frmLasku& w = forms::instance<frmLasku>();
    forms::Label& lappu = w.lblAvoimet;
    if (Aloitus::gSilmukassa || w.chkNaytetaan.Value() == 0) {
        lappu.setVisible(false);
        return;
    }
    // Declared outside the try blocks because the overdue query in the second one still needs the
    // database opened in the first.
    db::Database apu;
    std::pair<double, int> auki;
    try {
        const QString polku = Globaalit::gFirmanPolku + QStringLiteral("~lsresk.tmp");
        if (QFile::exists(polku) && !QFile::remove(polku))
            rt::raiseFileError(korvio::err::PermissionDenied, polku, errno);
        apu = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        apu.Execute(QStringLiteral("SELECT * INTO [Apureskontra] FROM [Reskontra] IN ") +
                    db::sql::quote(Globaalit::gdbkvx) + QStringLiteral(" WHERE Asiakasnumero = ") +
                    db::sql::quote(w.txtAsno.Text()) + QStringLiteral(" AND Tila IN ('1', '2')"));
        auki = avoimet(apu, QString());
    } catch (...) {
        // A failure to copy or sum the invoices hides the label without a message.
        lappu.setVisible(false);
        return;
    }
    QString toinenRivi;
    double erantynyt = 0;
    try {
        // The comparison is strict: an invoice due today is not yet overdue.
        const auto [summa2, kpl] = avoimet(apu, QStringLiteral(" WHERE CDate([Eräpäivä]) < DateValue(") +
                                                    db::sql::quote(rt::CStr(QDate::currentDate())) +
                                                    QStringLiteral(")"));
        erantynyt = summa2;
        toinenRivi = QStringLiteral("joista erääntyneitä ") + QString::number(kpl) + QStringLiteral(" kpl, yhteensä ") +
                     summa(summa2) + QLatin1Char(' ') + EuroBasYht2::fe_RahayksikonSana();
    } catch (...) {
        // A due date that is no date: the open invoices are shown, the overdue ones not.
        toinenRivi = QStringLiteral("Erääntyneitä en voi laskea, koska jokin eräpäivä puuttuu");
        // Not an amount: any value other than zero selects the warning colours below, so an
        // overdue sum that could not be counted stands out as well.
        erantynyt = -1;
    }
    apu.Close();
    // Decided by the sum, not the count: an invoice of 100 and a credit of -100 leave nothing
    // open, and the label stays hidden.
    if (auki.first <= 0) {
        lappu.setVisible(false);
        return;
    }
    if (w.chkPiilota.Value() == 1)
        lappu.Move(1815, 3240);
    else
        lappu.Move(8190, 3465);
    if (erantynyt != 0) {
        lappu.setBackColor(255);
        lappu.setForeColor(16777215);
    } else {
        lappu.setBackColor(forms::vbButtonFace);
        lappu.setForeColor(0);
    }
    lappu.setCaption(QStringLiteral("Avoimia laskuja ") + QString::number(auki.second) +
                     QStringLiteral(" kpl, yhteensä ") + summa(auki.first) + QLatin1Char(' ') + EuroBasYht2::fe_RahayksikonSana() +
                     QLatin1Char('\n') + toinenRivi);
    lappu.setVisible(true);
}

void NaytaToimitusosoitteenMuistio(forms::Form& ikkuna) {
    auto* w = dynamic_cast<frmMyyntitilaus*>(&ikkuna);
    // Another kind of window than the sales order window is left as it is.
    if (!w) return;
    forms::DataRecordset nykyinen = forms::instance<frmAsiakas>().datAsiakas.Recordset();
    const QString toimitus = nykyinen[QStringLiteral("toimitusosoite")].text();
    // The search runs in a clone, so the customer window stays on its current record.
    db::Recordset klooni = nykyinen.Clone();
    klooni.FindFirst(QStringLiteral("Numero = ") + db::sql::quote(toimitus));
    if (klooni.NoMatch()) return;
    // Read-only: the memo is the delivery customer's card's, kept there, not typed here.
    w->txtToimMuistio1.setLocked(true);
    w->txtToimMuistio1.setMultiLine(true);
    // Read by position, so a column added before this one in the customer table would bring up
    // another field's text.
    w->txtToimMuistio1.setText(klooni.Fields(41).text());
    w->txtToimMuistio1.Move(w->txtAsiakkaanMuistio1.Left(), 2070, w->txtAsiakkaanMuistio1.Width(), 1170);
    w->txtToimMuistio1.setVisible(true);
    // The customer's memo goes from 900 with a height of 1170, so it ends at 2070, exactly where
    // the delivery memo begins.
    w->txtAsiakkaanMuistio1.Move(w->txtAsiakkaanMuistio1.Left(), 900, w->txtAsiakkaanMuistio1.Width(), 1170);
}

// Headings 0 to 2 go to the grid served by gOts3.
void AlustaOts3GridiMyTi() {
    EuroBasYht2::suojattu(463, QStringLiteral("syotto"), QStringLiteral("AlustaOts3GridiMyTi"),
                          [] { alustaOtsikot(gOts3, 0, true); });
    forms::setMousePointer(forms::vbDefault);
}

// Headings 3 to 5 go to the grid served by gOts4.
void AlustaOts4GridiMyTi() {
    EuroBasYht2::suojattu(464, QStringLiteral("syotto"), QStringLiteral("AlustaOts4GridiMyTi"),
                          [] { alustaOtsikot(gOts4, 3, false); });
    forms::setMousePointer(forms::vbDefault);
}

} // namespace Syotto
