// The journal printouts run on the one recordset engine of output/RsPaperille: the counters
// of the totals block follow its cells, and the block replaces its sums row.
#include "family/reports/printing/Paivakirjat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "output/RsPaperille.h"
#include "output/frmRuudulle.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Format.h"
#include "printing/Tulostuspalvelut.h"
#include "shell/frmPerustiedot.h"

#include <functional>

namespace EuroBasYhteinen {

namespace {

const QString kPvkModuuli = QStringLiteral("euro");

// The counters and totals of one printout.
struct Pvklaskurit {
    long riveja = 0;
    // Counts account cells, not rows: a row with both a Debet and a Kredit account adds two, a row
    // with "****" in one of them adds one.
    long vienteja = 0;
    long tositteita = 0;
    // The last voucher text seen. Only a change raises tositteita, so the rows of one voucher must
    // follow each other: 12, 12, 15, 12 count as three. It starts empty, so empty vouchers at the
    // head of the journal count nothing.
    QString edellinenTosite;
    double debet = 0;
    double kredit = 0;
};

bool onTili(const QString& solu) {
    const QString t = solu.trimmed();
    return !t.isEmpty() && t != QLatin1String("****");
}

// One line of the totals block: the label at 13.5 cm and the value ending 1 cm from the right
// edge of the page.
void summarivi(const QString& nimi, const QString& arvo) {
    print::Printer& p = print::printer();
    p.setCurrentX(13.5);
    p.Print(nimi, print::End::Continue);
    // Placed by the value's own measured width, so amounts of different lengths line up at their
    // right ends. The label's Print held the line open; the next one ends it.
    p.setCurrentX(p.ScaleWidth() - 1 - p.TextWidth(arvo));
    p.Print(arvo);
}

QString pvkRahana(double d) {
    return rt::Format(d, QStringLiteral("### ### ##0.00"));
}

QString kappaleina(long n) {
    return QStringLiteral(" ") + QString::number(n) + QStringLiteral(" kpl");
}

// The sum of Summa over the journal table's rows whose account column holds the account.
double tilinSumma(db::Database& kanta, const QString& taulu, const QString& sarake, const QString& tili) {
    // Table and column names are joined into the statement because a ? can stand only for a value.
    // Sum without GROUP BY gives one row even when no row matches, with Null in it, hence
    // fe_yleisvalNull below.
    db::Recordset rs = kanta.openSnapshotWith(QStringLiteral("SELECT Sum(Summa) FROM [") + taulu +
                                                  QStringLiteral("] WHERE [") + sarake + QStringLiteral("] = ?"),
                                              {tili});
    const double summa = rs.Eof() ? 0 : fe_yleisvalNull(rs.Fields(0).Value());
    rs.Close();
    return summa;
}

// The journal with its totals block; `summa` gives a row's amount, `lopuksi` prints what
// follows the "Tositteita" line.
void paivakirja(db::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                QString& otsikot, QString& leveydet, QString& muodot, int fonttikoko, const QString& fonttinimi,
                int loppuRiveja, const std::function<double()>& summa, const std::function<void()>& lopuksi) {
    Pvklaskurit l;
    if (rs.RecordCount() == 0) {
        forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation, otsikko);
        return;
    }
    if (!EuroBasYht2::fe_AloitaTulostus()) return;
    se_RsAsetaTulostin(fonttikoko, fonttinimi);
    se_RsAsetaMarginaalit(2.5);
    // Fills the lists before they are read: the page header and fe_RsSarakkeet below must work
    // from the same widths and formats.
    se_RsOletuslistat(rs, leveydet, muodot);
    RsTulostus tapa;
    tapa.koodisto = RsKoodisto::Patka;
    tapa.otsikko = [&] {
        // Fresh copies for each header: whatever the header routine does to its lists cannot reach
        // the ones the caller gets back.
        QString o = otsikot, w = leveydet, f = muodot;
        se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, o, w, f);
    };
    // Must run while the recordset stands on the cell's row, because summa() reads the amount from
    // the current row, not from the cell. With 1700 in field 7, 2400 in field 8 and an amount of
    // 100, debet and kredit both grow by 100 and vienteja by two; with "****" in field 8 only
    // debet grows, and vienteja by one.
    tapa.solussa = [&](const RsSarake& s, const QString& teksti) {
        if (s.kentta == 0) {
            if (teksti != l.edellinenTosite) {
                ++l.tositteita;
                l.edellinenTosite = teksti;
            }
        } else if ((s.kentta == 7 || s.kentta == 8) && onTili(teksti)) {
            (s.kentta == 7 ? l.debet : l.kredit) += summa();
            ++l.vienteja;
        }
    };
    tapa.rivinJalkeen = [&] { ++l.riveja; };
    tapa.loppuRiveja = loppuRiveja;
    tapa.summarivi = false;
    se_RsTulosta(rs, fe_RsSarakkeet(rs, otsikot, leveydet, muodot), tapa);

    print::Printer& p = print::printer();
    p.Print();
    summarivi(QStringLiteral("Debet yht."), pvkRahana(l.debet));
    // kredit is gathered with the amounts' own sign and turned only here: 250 gathered prints as
    // minus 250, so in a balanced journal the two totals cancel out.
    summarivi(QStringLiteral("Kredit yht."), pvkRahana(-l.kredit));
    summarivi(QStringLiteral("Rivejä"), kappaleina(l.riveja));
    summarivi(QStringLiteral("Vientejä"), kappaleina(l.vienteja));
    summarivi(QStringLiteral("Tositteita"), kappaleina(l.tositteita));
    // Guarded because calling an empty std::function throws; se_RsPaperilleSuorPvkXf passes one.
    if (lopuksi) lopuksi();
    se_RsPaperilleFooter();
    p.EndDoc();
}

} // namespace

void se_RsPaperilleSuorPvk(int etumerkki, const QString& saldoteksti, const QString& tili, const QString& polku,
                           const QString& taulu, db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                           const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                           const QString&, int fonttikoko, const QString& fonttinimi) {
    try {
        const auto summa = [&] { return fe_yleisvalNull(rs.Fields(QStringLiteral("summa")).Value()); };
        // The 8 reserves room for what follows the rows: a blank line, the five totals, another
        // blank line and the balance. A line added to the block needs this number raised too.
        paivakirja(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot, fonttikoko, fonttinimi, 8, summa, [&] {
            db::Database kanta = db::OpenDatabase(polku, false, true);
            // Summed from the table, not from the printed rows, so a recordset holding part of the
            // journal does not narrow the balance. With etumerkki -1, a Debet sum of 300 and a
            // Kredit sum of 500, the result is -1 x (300 - 500) = 200.
            const double saldo = etumerkki * (tilinSumma(kanta, taulu, QStringLiteral("Debet"), tili) -
                                              tilinSumma(kanta, taulu, QStringLiteral("Kredit"), tili));
            kanta.Close();
            print::printer().Print();
            summarivi(saldoteksti, pvkRahana(saldo));
        });
    } catch (...) {
        se_RsKeskeyta(2029, kPvkModuuli, QStringLiteral("se_RsPaperilleSuorPvk"), true);
    }
}

void se_RsPaperilleSuorPvkXf(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                             const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                             const QString&, int fonttikoko, const QString& fonttinimi) {
    try {
        const auto summa = [&] { return fe_yleisvalNull(rs.Fields(9).Value()); };
        paivakirja(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot, fonttikoko, fonttinimi, 6, summa, {});
    } catch (...) {
        se_RsKeskeyta(2829, kPvkModuuli, QStringLiteral("se_RsPaperilleSuorPvkXf"), true);
    }
}

void se_RsRuudullePvk(db::Recordset& rs, bool eiViestia) {
    try {
        if (rs.RecordCount() == 0) {
            if (!eiViestia)
                forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation,
                              QStringLiteral("Tulostus ruudulle"));
            return;
        }
        // Set before the window opens, so closing it in some way other than accepting leaves the
        // printout cancelled.
        Perusasetukset::gPeruttu = true;
        frmRuudulleModaalinen::naytaTulos(rs, QString(), [](frmRuudulleModaalinen& w) {
            forms::DBGrid& g = w.grdRuudulle;
            if (g.ColumnCount() > 10) g.Columns(10).setVisible(false);
            if (g.ColumnCount() > 2) g.Columns(2).setWidth(g.Columns(2).Width() / 2);
            if (g.ColumnCount() > 9) g.Columns(9).setNumberFormat(QStringLiteral("### ### ### ##0.00"));
            w.cmdTulosta.setVisible(true);
        });
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        // Memory that ran out is the user's to mend: the caller, which knows what the journal
        // is and what became of it, tells it in its own box, with the half-filled window gone.
        if (korvio::handlingOutOfMemory()) {
            if (frmRuudulleModaalinen* w = forms::loadedInstance<frmRuudulleModaalinen>()) w->Unload();
            throw;
        }
        EuroBasYht2::se_Pulma(9938, kPvkModuuli, QStringLiteral("se_RsRuudullePvk"));
    }
}

void se_RsKaannaDKJosSummaNeg(db::Recordset& rs) {
    if (rs.RecordCount() == 0) return;
    db::Database kanta;
    try {
        // One transaction for the run; what is turned before a failure is kept.
        kanta = db::OpenDatabase(rs.databasePath());
        kanta.BeginTrans();
        rs.MoveFirst();
        while (!rs.Eof()) {
            const double summa = fe_yleisvalNull(rs.Fields(QStringLiteral("summa")).Value());
            // A turned row is positive, so a second run passes it by. Debet 1700, Kredit 2400 and
            // summa -50 become Debet 2400, Kredit 1700 and summa 50.
            if (summa < 0) {
                const db::Field debet = rs.Fields(QStringLiteral("Debet"));
                const db::Field kredit = rs.Fields(QStringLiteral("Kredit"));
                // Both accounts are copied out before the edit, since the first assignment below
                // would otherwise destroy the value the second one needs.
                const QString vanhaDebet = debet.isNull() ? QString() : debet.text();
                const QString vanhaKredit = kredit.isNull() ? QString() : kredit.text();
                rs.Edit();
                rs.Fields(QStringLiteral("Debet")) = vanhaKredit;
                rs.Fields(QStringLiteral("Kredit")) = vanhaDebet;
                rs.Fields(QStringLiteral("summa")) = -summa;
                rs.Update();
            }
            rs.MoveNext();
        }
        kanta.CommitTrans();
    } catch (...) {
        // An unfinished edit is dropped first, so that the commit keeps only rows that were turned
        // completely.
        if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
        // kanta is still nothing when the opening failed, and the depth is 0 when no transaction
        // is open; either way there is nothing to commit.
        if (!kanta.isNothing() && kanta.transactionDepth() > 0) kanta.CommitTrans();
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7156, kPvkModuuli, QStringLiteral("se_RsKaannaDKJosSummaNeg"));
    }
}

} // namespace EuroBasYhteinen
