// The customer statistics: the customer summary, a customer's purchases and margin by
// product, a product's sales by customer and a customer's recent purchases.
#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/Tilastot.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "family/reports/tools/Rahayksikot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "output/frmRuudulle.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Strings.h"

#include <QHash>
#include <QSet>

namespace Tilasto {

namespace {

double asiakasLuku(const db::Field& f) {
    return f.isNull() ? 0.0 : EuroBasYhteinen::fe_yleisvalNull(f.Value());
}

// The first card's field by its key, or an empty text when there is none.
QString asiakasNimi(const QString& taulu, const QString& avain, const QString& kentta, const QString& arvo) {
    db::Recordset rs = tilastokanta().OpenRecordset(QStringLiteral("SELECT [") + kentta + QStringLiteral("] FROM [") +
                                                        taulu + QStringLiteral("] WHERE [") + avain +
                                                        QStringLiteral("] = ") + db::sql::quote(arvo),
                                                    db::dbOpenSnapshot);
    if (rs.Eof() || rs.Fields(0).isNull()) return QString();
    return rs.Fields(0).text();
}

// A receivable that is still open: state 1, 2 or 7 with something left to pay.
const QString kAvoin = QStringLiteral("(Tila = '1' OR Tila = '2' OR Tila = '7') AND [Avoinna mk] <> 0");

} // namespace

void Asiakasyhteenveto() {
    try {
        if (!fe_Aloita()) return;
        frmTilastokysely& w = kysely();
        const Jakso jakso = fe_Jakso();
        const QDate viite = rt::CDate(w.txtEraantynytPvm.Text()).date();
        db::Database& k = tilastokanta();
        se_PoistaTaulut({QStringLiteral("zzTilasto")});
        k.Execute(fe_RivitaulunLuonti(QStringLiteral("zzTilasto"), QStringLiteral("Ostohinta DOUBLE, [kate mk] DOUBLE")));
        QVariantList p;
        QString sql = QStringLiteral("INSERT INTO zzTilasto "
                                     "SELECT Tuoterivit.* "
                                     "FROM Tuoterivit WHERE ") +
                      fe_JaksoEhto(QStringLiteral("[Päivämäärä]"), jakso, p);
        if (w.optAsnoVali.Value()) {
            sql += QStringLiteral(" AND Val([Asiakasnumero]) Between ? And ?");
            p << rt::CDbl(w.txtAsnoAla.Text()) << rt::CDbl(w.txtAsnoYla.Text());
        }
        k.executeWith(sql, p);

        // The purchase price of each row's product card.
        const QHash<QString, Tuotekortti> kortit = fe_Tuotekortit();
        db::Recordset r = k.OpenRecordset(QStringLiteral("zzTilasto"), db::dbOpenDynaset);
        se_JokaRivilla(r, [&] {
            const auto h = kortit.constFind(r.Fields(QStringLiteral("Tuotenumero")).text().toCaseFolded());
            if (r.Fields(QStringLiteral("Tuotenumero")).isNull() || h == kortit.constEnd()) return;
            r.Edit();
            r.Fields(QStringLiteral("Ostohinta")) = h->ostohinta;
            r.Update();
        });
        r.Close();
        if (fe_OstohinnatBrutto())
            k.Execute(QStringLiteral("UPDATE [zzTilasto] "
                                     "SET [Ostohinta] = [Ostohinta] / (1 + [alv %]/100)"));
        k.Execute(QStringLiteral("UPDATE [zzTilasto] "
                                 "SET [kate mk] = [netto mk] - Ostohinta*Määrä"));
        k.Execute(QStringLiteral("UPDATE [zzTilasto] "
                                 "SET [kate mk] = Int([kate mk]*100+0.5)/100"));
        se_PoistaTaulut({QStringLiteral("zzTilasto2")});
        k.Execute(QStringLiteral("SELECT Asiakasnumero, "
                                 "Sum([netto mk]) AS veroton, "
                                 "Sum([brutto mk]) AS verollinen, "
                                 "Sum([kate mk]) AS kate "
                                 "INTO zzTilasto2 "
                                 "FROM zzTilasto GROUP BY Asiakasnumero"));
        se_PoistaTaulut({QStringLiteral("zzTilasto3")});
        k.Execute(QStringLiteral("CREATE TABLE [zzTilasto3] (asiakasnumero TEXT (255), nimi TEXT (255), "
                                 "veroton DOUBLE, verollinen DOUBLE, kate DOUBLE, avoinna DOUBLE, "
                                 "erääntynyt DOUBLE)"));
        k.Execute(QStringLiteral("INSERT INTO zzTilasto3 SELECT * FROM zzTilasto2"));

        // Names, open and overdue amounts of the listed customers, each read in one pass.
        QSet<QString> listatut;
        {
            db::Recordset s = k.OpenRecordset(QStringLiteral("SELECT asiakasnumero FROM zzTilasto3"), db::dbOpenSnapshot);
            while (!s.Eof()) {
                listatut.insert(s.Fields(0).text().toCaseFolded());
                s.MoveNext();
            }
        }
        QHash<QString, QVariant> nimet;
        {
            db::Recordset s = k.OpenRecordset(QStringLiteral("SELECT Numero, Nimi FROM Asiakkaat"), db::dbOpenSnapshot);
            while (!s.Eof()) {
                const QString avain = s.Fields(0).text().toCaseFolded();
                if (listatut.contains(avain) && !nimet.contains(avain)) nimet.insert(avain, s.Fields(1).Value());
                s.MoveNext();
            }
        }
        QHash<QString, double> avoinna;
        QHash<QString, double> eraantynyt;
        {
            db::Recordset s = k.OpenRecordset(
                QStringLiteral("SELECT Asiakasnumero, [Avoinna mk], Eräpäivä FROM Reskontra WHERE ") + kAvoin,
                db::dbOpenSnapshot);
            while (!s.Eof()) {
                const QString avain = s.Fields(0).text().toCaseFolded();
                if (listatut.contains(avain)) {
                    const double summa = asiakasLuku(s.Fields(1));
                    avoinna[avain] += summa;
                    const db::Field era = s.Fields(2);
                    // Without a due date a receivable is never overdue; a due date that is
                    // not a date ends the run.
                    if (!era.isNull() && !rt::Trim(era.text()).isEmpty() && rt::CDate(era.text()).date() < viite)
                        eraantynyt[avain] += summa;
                }
                s.MoveNext();
            }
        }
        db::Recordset y = k.OpenRecordset(QStringLiteral("zzTilasto3"), db::dbOpenDynaset);
        se_JokaRivilla(y, [&] {
            const QString avain = y.Fields(QStringLiteral("asiakasnumero")).text().toCaseFolded();
            y.Edit();
            if (const auto n = nimet.constFind(avain); n != nimet.constEnd())
                y.Fields(QStringLiteral("nimi")) = n.value();
            y.Fields(QStringLiteral("avoinna")) = avoinna.value(avain, 0.0);
            y.Fields(QStringLiteral("erääntynyt")) = eraantynyt.value(avain, 0.0);
            y.Update();
        });
        y.Close();

        QString valinta = QStringLiteral("SELECT * ");
        if (w.optSivua.Value())
            valinta = QStringLiteral("SELECT TOP %1 * ").arg(48 * fe_Kokonaisluku(w.txtSivua.Text()));
        else if (w.optAsiakasta.Value())
            valinta = QStringLiteral("SELECT TOP %1 * ").arg(fe_Kokonaisluku(w.txtAsiakasta.Text()));
        QString jarjestys;
        if (w.optAakkos.Value()) jarjestys = QStringLiteral("Nimi ASC");
        else if (w.optOstos.Value()) jarjestys = QStringLiteral("veroton DESC");
        else if (w.optKate.Value()) jarjestys = QStringLiteral("kate DESC");
        else if (w.optAvoinna.Value()) jarjestys = QStringLiteral("avoinna DESC");
        else if (w.optEraantynyt.Value()) jarjestys = QStringLiteral("erääntynyt DESC");
        db::Recordset rs = k.OpenRecordset(valinta + QStringLiteral("FROM zzTilasto3 ORDER BY ") + jarjestys,
                                           db::dbOpenSnapshot);
        Tulostus t;
        t.otsikko = QStringLiteral("Asiakasyhteenveto");
        t.rivi2 = jakso.rivi();
        t.rivi3 = QStringLiteral("Erääntymispäivä: ") + rt::CStr(QVariant(viite));
        const Kohde kohde = se_Tulosta(rs, t);
        se_Lopeta(kohde, rs,
                  {QStringLiteral("zzTilasto"), QStringLiteral("zzTilasto2"), QStringLiteral("zzTilasto3"),
                   QStringLiteral("zzTilasto4")});
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4031, QStringLiteral("Tilasto"), QStringLiteral("Asiakasyhteenveto"));
    }
}

namespace {

// The customer's rows of the period by product into zzTilasto (the given sums).
Jakso asiakkaanTuotteet(frmTilastokysely& w, const QString& sarakkeet, QString& asno, QString& nimi) {
    asno = w.txtAsno.Text();
    nimi = asiakasNimi(QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), QStringLiteral("Nimi"), asno);
    const Jakso jakso = fe_Jakso();
    se_PoistaTaulut({QStringLiteral("zzTilasto")});
    QVariantList p;
    QString sql = sarakkeet + QStringLiteral("INTO zzTilasto FROM Tuoterivit WHERE ") +
                  fe_JaksoEhto(QStringLiteral("[Päivämäärä]"), jakso, p);
    if (!w.optKaikki.Value())
        sql += QStringLiteral(" AND ") + fe_SuodatinEhto(QStringLiteral("[Tuoteryhmä]"), w.txtTuoteryhma.Text(), p);
    sql += QStringLiteral(" AND Asiakasnumero = ?");
    p << asno;
    tilastokanta().executeWith(sql + QStringLiteral(" GROUP BY Tuotenumero"), p);
    return jakso;
}

QString asiakasRivi(frmTilastokysely& w, const QString& asno, const QString& nimi) {
    QString rivi = QStringLiteral("Asiakas: ") + asno + QStringLiteral("  ") + nimi;
    if (w.optTuoteryhma.Value()) rivi += QStringLiteral(", Tuoteryhmä: ") + w.txtTuoteryhma.Text();
    return rivi;
}

} // namespace

void AsiakkaanOstotTuotteittain() {
    try {
        if (!fe_Aloita(QStringLiteral("Asiakkaan ostot tuotteittain"))) return;
        frmTilastokysely& w = kysely();
        QString asno, nimi;
        const Jakso jakso = asiakkaanTuotteet(w,
                                              QStringLiteral("SELECT Tuotenumero AS zTuotenumero, "
                                                             "Sum([Määrä]) AS zMääräYht, "
                                                             "Sum([yhteensä mk]) AS zYhteensäYht, "
                                                             "Sum([ale mk]) AS zAleYht, "
                                                             "Sum([netto mk]) AS zNettoYht, "
                                                             "Sum([alv mk]) AS zAlvYht, "
                                                             "Sum([brutto mk]) AS zBruttoYht "),
                                              asno, nimi);
        db::Recordset rs = tilastokanta().OpenRecordset(
            QStringLiteral("SELECT zzTilasto.zTuotenumero AS Koodi, Tuotteet.Tuoteryhmä AS Ryhmä, "
                           "Tuotteet.Nimike, zzTilasto.zMääräYht AS [ost kpl], "
                           "Tuotteet.Yksikkö, Tuotteet.Myyntihinta AS [a-hinta], "
                           "zzTilasto.zYhteensäYht AS yhteensä, zzTilasto.zAleYht AS ale, "
                           "zzTilasto.zNettoYht AS [veroton yht], Tuotteet.ALVkoodi AS [alv%], "
                           "zzTilasto.zAlvYht AS vero, zzTilasto.zBruttoYht AS [veroll yht] "
                           "FROM zzTilasto "
                           "LEFT JOIN Tuotteet "
                           "ON zzTilasto.zTuotenumero = Tuotteet.Tuotenumero"),
            db::dbOpenSnapshot);
        Tulostus t;
        t.otsikko = QStringLiteral("Asiakkaan ostot tuotteittain");
        t.rivi2 = jakso.rivi();
        t.rivi3 = asiakasRivi(w, asno, nimi);
        t.leveydet = QStringLiteral("2;2;6;1.5;0;2;0;0;2;0;0;2");
        t.muodot = QStringLiteral("v;v;v;.;v;r;0.00;0.00;0.00;o;0.00;0.00");
        const Kohde kohde = se_Tulosta(rs, t);
        se_Lopeta(kohde, rs, {QStringLiteral("zzTilasto")});
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4026, QStringLiteral("Tilasto"), QStringLiteral("AsiakkaanOstotTuotteittain"));
    }
}

void AsiakkaanKateTuotteittain() {
    try {
        if (!fe_Aloita(QStringLiteral("Asiakkaan kate tuotteittain"))) return;
        frmTilastokysely& w = kysely();
        QString asno, nimi;
        const Jakso jakso = asiakkaanTuotteet(w,
                                              QStringLiteral("SELECT Tuotenumero AS zTuotenumero, "
                                                             "Sum([Määrä]) AS zMääräYht, "
                                                             "Sum([netto mk]) AS zNettoYht "),
                                              asno, nimi);
        if (!fe_KateTuotteittain()) return;
        Tulostus t;
        t.otsikko = QStringLiteral("Asiakkaan kate tuotteittain");
        t.rivi2 = jakso.rivi();
        // With a product group chosen the party line names the group only.
        t.rivi3 = w.optTuoteryhma.Value() ? QStringLiteral("Tuoteryhmä: ") + w.txtTuoteryhma.Text()
                                          : asiakasRivi(w, asno, nimi);
        t.leveydet = QStringLiteral("1.3;1.3;2.4;1.5;0;2;2;2;2;2");
        t.muodot = QStringLiteral("v;v;v;r; ;.;0.00;r;0.00;y");
        se_TulostaKateTuotteittain(t);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4027, QStringLiteral("Tilasto"), QStringLiteral("AsiakkaanKateTuotteittain"));
    }
}

void TuotteenMyyntiAsiakkaittain() {
    try {
        if (!fe_Aloita()) return;
        frmTilastokysely& w = kysely();
        const QString tuote = w.txtTuotenumero.Text();
        const QString ryhma = w.txtTuoteryhma.Text();
        QString nimike;
        if (w.optTuote.Value())
            nimike = asiakasNimi(QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"), QStringLiteral("Nimike"), tuote);
        const Jakso jakso = fe_Jakso();
        db::Database& k = tilastokanta();
        se_PoistaTaulut({QStringLiteral("zzTilasto")});
        QVariantList p;
        QString sql = QStringLiteral("SELECT Asiakasnumero AS zAsiakasnumero, "
                                     "Sum([Määrä]) AS zMääräYht, "
                                     "Sum([netto mk]) AS zNettoYht, "
                                     "Sum([brutto mk]) AS zBruttoYht "
                                     "INTO zzTilasto FROM Tuoterivit WHERE ");
        // One condition per statement: the parameters must be appended in the order of their marks.
        sql += fe_JaksoEhto(QStringLiteral("[Päivämäärä]"), jakso, p);
        sql += QStringLiteral(" AND ") +
               (w.optTuoteryhma.Value() ? fe_SuodatinEhto(QStringLiteral("[Tuoteryhmä]"), ryhma, p)
                                        : fe_SuodatinEhto(QStringLiteral("[Tuotenumero]"), tuote, p));
        k.executeWith(sql + QStringLiteral(" GROUP BY Asiakasnumero"), p);
        se_PoistaTaulut({QStringLiteral("zzTilasto2")});
        k.Execute(QStringLiteral("CREATE TABLE [zzTilasto2] (asno TEXT (255), [as nimi] TEXT (255), [ost kpl] DOUBLE, "
                                 "[veroton k-hinta] DOUBLE, [veroton yht] DOUBLE, [veroll yht] DOUBLE)"));
        k.Execute(QStringLiteral("INSERT INTO [zzTilasto2] "
                                 "SELECT zzTilasto.zAsiakasnumero AS asno, "
                                 "Asiakkaat.Nimi AS [as nimi], "
                                 "zzTilasto.zMääräYht AS [ost kpl], "
                                 "zzTilasto.zNettoYht AS [veroton yht], "
                                 "zzTilasto.zBruttoYht AS [veroll yht] "
                                 "FROM zzTilasto "
                                 "LEFT JOIN Asiakkaat "
                                 "ON zzTilasto.zAsiakasnumero = Asiakkaat.Numero"));
        k.Execute(QStringLiteral("UPDATE [zzTilasto2] SET [veroton k-hinta] = [veroton yht]/[ost kpl]"));
        k.Execute(QStringLiteral("UPDATE [zzTilasto2] SET [veroton k-hinta] = Int([veroton k-hinta]*100+0.5)/100"));
        db::Recordset rs = k.OpenRecordset(QStringLiteral("zzTilasto2"), db::dbOpenSnapshot);
        Tulostus t;
        t.otsikko = QStringLiteral("Tuotteen myynti asiakkaittain");
        t.rivi2 = jakso.rivi();
        t.rivi3 = w.optTuoteryhma.Value() ? QStringLiteral("Tuoteryhmä: ") + ryhma
                                          : QStringLiteral("Tuote: ") + tuote + QStringLiteral("  ") + nimike;
        t.leveydet = QStringLiteral("1.5;5;2.7;2.7;2.7;2.7");
        t.muodot = QStringLiteral("v;v;.;r;0.00;0.00");
        const Kohde kohde = se_Tulosta(rs, t);
        se_Lopeta(kohde, rs, {QStringLiteral("zzTilasto"), QStringLiteral("zzTilasto2")});
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4028, QStringLiteral("Tilasto"), QStringLiteral("TuotteenMyyntiAsiakkaittain"));
    }
}

void AsiakkaanViimeaikaisetOstot() {
    try {
        if (!fe_Aloita()) return;
        frmTilastokysely& w = kysely();
        const Jakso jakso = fe_Jakso();
        const QString asno = w.txtAsno.Text();
        const QString nimi =
            asiakasNimi(QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), QStringLiteral("Nimi"), asno);
        const int sivuja = w.optEnintaan.Value() ? fe_Kokonaisluku(w.txtSivua.Text()) : 0;
        db::Recordset rs = tilastokanta().OpenRecordset(
            QStringLiteral("SELECT * FROM Tuoterivit WHERE CDate([Päivämäärä]) Between CDate(%1) And CDate(%2) "
                           "AND Asiakasnumero = %3 "
                           "ORDER BY CDate([Päivämäärä]) DESC, Val([Laskunnumero]) DESC")
                .arg(db::sql::quote(rt::CStr(QVariant(jakso.alku))), db::sql::quote(rt::CStr(QVariant(jakso.loppu))),
                     db::sql::quote(asno)),
            db::dbOpenSnapshot);
        Tulostus t;
        t.otsikko = QStringLiteral("Asiakkaan viimeaikaiset ostot");
        t.rivi2 = jakso.rivi();
        t.rivi3 = QStringLiteral("Asiakas: ") + asno + QStringLiteral("  ") + nimi;
        t.otsikot = QStringLiteral(";;lsnro;pvm;;koodi;ryhmä;nimike;määrä;;a-hinta;yhteensä;ale %;ale;netto;;;brutto;;");
        t.leveydet = QStringLiteral("0;0;1.4;1.4;0;1.4;1.4;1.4;1.4;0;1.4;1.4;1.4;1.4;1.4;0;0;1.4;0");
        t.muodot = QStringLiteral(";;v;p;;v;v;v;o;;r;0.00;o;0.00;0.00;;;0.00;");
        t.sivuraja = sivuja;
        const Kohde kohde = se_Tulosta(rs, t);
        if (kohde == Kohde::Ruutu && rs.RecordCount() > 0) {
            if (frmRuudulle* ruutu = forms::loadedInstance<frmRuudulle>()) {
                ruutu->setWindowState(forms::vbMaximized);
                forms::DBGrid& g = ruutu->grdRuudulle;
                for (int c : {0, 1, 4, 9}) g.Columns(c).setVisible(false);
                for (int c = 2; c < g.ColumnCount(); ++c) {
                    if (c == 4 || c == 9) continue;
                    g.Columns(c).setWidth(int(g.Columns(c).Width() * (c == 7 ? 3.6 : 1.2)));
                }
                if (Globaalit::gRahayksikko == QLatin1String("EURO")) {
                    for (int c = 0; c < g.ColumnCount(); ++c) {
                        const QString otsikko = g.Columns(c).Caption();
                        if (otsikko.endsWith(QLatin1String(" mk")))
                            g.Columns(c).setCaption(otsikko.left(otsikko.size() - 3) + QLatin1Char(' ') +
                                                    EuroBasYht2::fe_Rahayksikko());
                    }
                }
                ruutu->setWindowState(forms::vbMaximized);
            }
        }
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4025, QStringLiteral("Tilasto"), QStringLiteral("AsiakkaanViimeaikaisetOstot"));
    }
}

} // namespace Tilasto
