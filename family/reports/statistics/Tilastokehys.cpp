#include "family/reports/statistics/Tilastokehys.h"

#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/output/RsLevylle.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "output/RsLeikepoyta.h"
#include "output/RsPaperille.h"
#include "output/frmRuudulle.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "shell/frmPerustiedot.h"

#include <QFile>
#include <QHash>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Tilasto {

namespace {

// The scratch database of this instance and the company file attached to it. Held by
// pointer, so nothing of the database layer is left for static destruction.
struct TilastokannanTila {
    db::Database kanta;
    QString liitetty;
};
TilastokannanTila& tilastokannanTila() {
    static TilastokannanTila* tila = new TilastokannanTila;
    return *tila;
}

// A run that copied at least this many invoice rows gives its memory back at its end.
constexpr int kSuuriAjo = 250000;
bool g_suuriAjo = false;

QString tilastokannanPolku() {
    return os::instanceTempFolder() + QStringLiteral("/~tilasto.tmp");
}

QVariant tilastoPaiva(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

double tilastoLuku(const db::Field& f) {
    return f.isNull() ? 0.0 : EuroBasYhteinen::fe_yleisvalNull(f.Value());
}

} // namespace

frmTilastokysely& kysely() {
    return forms::instance<frmTilastokysely>();
}

bool fe_Aloita(const QString& otsikko) {
    frmTilastokysely& w = kysely();
    // One window serves every statistic: one without a caption of its own shows the plain
    // one, not the caption of the statistic run before it.
    w.setCaption(otsikko.isEmpty() ? frmTilastokysely::kOletusotsikko : otsikko);
    Perusasetukset::gPeruttu = true; // closing the window by its frame counts as Peruuta
    w.Show(forms::vbModal);
    if (Perusasetukset::gPeruttu) return false;
    forms::setMousePointer(forms::vbHourglass);
    if (forms::Form* ruutu = forms::loadedInstance<frmRuudulle>()) ruutu->Unload();
    return true;
}

QString Jakso::rivi() const {
    return QStringLiteral("Jakso: ") + rt::CStr(QVariant(alku)) + QStringLiteral(" - ") + rt::CStr(QVariant(loppu));
}

Jakso fe_Jakso() {
    frmTilastokysely& w = kysely();
    return Jakso{rt::CDate(w.txtAlkaen.Text()).date(), rt::CDate(w.txtPaattyen.Text()).date()};
}

db::Database& tilastokanta() {
    TilastokannanTila& t = tilastokannanTila();
    if (t.kanta.isNothing() || !t.kanta.isOpen()) {
        const QString polku = tilastokannanPolku();
        db::addWorkFile(polku);
        t.kanta = QFile::exists(polku)
                      ? db::OpenDatabase(polku)
                      : db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        t.liitetty.clear();
    }
    if (t.liitetty != Globaalit::gdbkvx) {
        if (!t.liitetty.isEmpty()) t.kanta.detach(t.liitetty);
        t.liitetty.clear();
        t.kanta.attach(Globaalit::gdbkvx, true);
        t.liitetty = Globaalit::gdbkvx;
    }
    return t.kanta;
}

void se_PoistaTaulut(const QStringList& taulut) {
    db::Database& kanta = tilastokanta();
    for (const QString& taulu : taulut) {
        // Only the scratch database's own table: the company file is attached read-only,
        // and a name it shares is never dropped there.
        if (kanta.hasTable(taulu)) kanta.Execute(QStringLiteral("DROP TABLE [") + taulu + QStringLiteral("]"));
    }
}

void se_SuljeTilastokanta() {
    if (forms::Form* ruutu = forms::loadedInstance<frmRuudulle>()) ruutu->Unload();
    TilastokannanTila& t = tilastokannanTila();
    if (!t.kanta.isNothing()) t.kanta.Close();
    t.kanta = db::Database();
    t.liitetty.clear();
}

QString fe_JaksoEhto(const QString& sarake, const Jakso& jakso, QVariantList& parametrit) {
    parametrit << tilastoPaiva(jakso.alku) << tilastoPaiva(jakso.loppu);
    return QStringLiteral("(CDate(") + sarake + QStringLiteral(") Between ? And ?)");
}

QString fe_TilastonLuonti(const QString& valinta, const QString& lahde, const QString& sarake,
                          const Jakso& jakso, QVariantList& parametrit) {
    se_PoistaTaulut({QStringLiteral("zzTilasto")});
    return valinta + QStringLiteral(" INTO zzTilasto FROM ") + lahde + QStringLiteral(" WHERE ") +
           fe_JaksoEhto(sarake, jakso, parametrit);
}

QString fe_SuodatinEhto(const QString& sarake, const QString& teksti, QVariantList& parametrit) {
    parametrit << teksti.toLower();
    const bool kuvio = teksti.contains(QLatin1Char('*')) || teksti.contains(QLatin1Char('?'));
    return QStringLiteral("(LCase(") + sarake + (kuvio ? QStringLiteral(") Like ?)") : QStringLiteral(") = ?)"));
}

namespace {

// A stored amount as the statistics read it, in the dialect: Null as 0, an amount in whole
// cents as itself, any other number as its 15-digit text reads back.
QString sqlLuku(const QString& e) {
    return QStringLiteral("IIf(IsNull(%1), 0, IIf(Int(%1*100+0.5)/100 = %1, %1, Val(Replace(CStr(%1), ',', '.'))))")
        .arg(e);
}

// A number rounded to cents as Syotto::KaksDes rounds it: through its "0.00" text (half away
// from zero on the 15-digit decimal form) read back.
QString sqlKaksDes(const QString& e) {
    return QStringLiteral("Val(Replace(Format(%1, '0.00'), ',', '.'))").arg(e);
}

} // namespace

void se_KopioiJaLevita(const Jakso& jakso, const QString& rivit, const QString& otsikot, const QStringList& sarakkeet,
                       bool vainAlennetut) {
    db::Database& k = tilastokanta();
    const QString kertoimet = QStringLiteral("zzKertoimet");
    se_PoistaTaulut({rivit, otsikot, kertoimet});
    k.BeginTrans();
    try {
        QVariantList p;
        // The headers, ordered by Laskuntunniste, so that the first of a key is the first stored.
        k.executeWith(QStringLiteral("SELECT * INTO [") + otsikot + QStringLiteral("] FROM Laskuotsikot WHERE ") +
                          fe_JaksoEhto(QStringLiteral("[Päivämäärä]"), jakso, p) +
                          QStringLiteral(" ORDER BY Laskuntunniste"),
                      p);
        // Each invoice's factor: the final total of its first header (with a discount, when
        // only those count) over its rows' gross total; 1 when either is 0, so that such an
        // invoice's amounts too come out rounded to cents. An invoice without rows, or whose
        // rows carry no gross amount at all, has none: its rows stay as they are.
        p.clear();
        const QString loppu = sqlLuku(QStringLiteral("o.loppu"));
        const QString brutto = sqlLuku(QStringLiteral("s.b"));
        QString sql = QStringLiteral("SELECT o.Laskuntunniste AS Laskuntunniste, IIf(") + loppu +
                      QStringLiteral(" = 0 Or ") + brutto + QStringLiteral(" = 0, 1, ") + loppu + QStringLiteral(" / ") +
                      brutto + QStringLiteral(") AS kerroin INTO ") + kertoimet +
                      QStringLiteral(" FROM (SELECT Laskuntunniste, First(Loppusumma) AS loppu FROM [") + otsikot +
                      QStringLiteral("] ") +
                      (vainAlennetut ? QStringLiteral("WHERE Nz([Ale mk], 0) <> 0 ") : QString()) +
                      QStringLiteral("GROUP BY Laskuntunniste) AS o INNER JOIN (SELECT Laskuntunniste, "
                                     "Sum([brutto mk]) AS b FROM Tuoterivit WHERE ");
        sql += fe_JaksoEhto(QStringLiteral("[Päivämäärä]"), jakso, p);
        sql += QStringLiteral(" GROUP BY Laskuntunniste) AS s ON o.Laskuntunniste = s.Laskuntunniste "
                              "WHERE Not IsNull(s.b)");
        k.executeWith(sql, p);
        // The rows with their invoice's factor beside them, ordered by Laskuntunniste.
        p.clear();
        sql = QStringLiteral("SELECT r.*, f.kerroin AS zzKerroin INTO [") + rivit +
              QStringLiteral("] FROM Tuoterivit AS r LEFT JOIN ") + kertoimet +
              QStringLiteral(" AS f ON r.Laskuntunniste = f.Laskuntunniste WHERE ");
        sql += fe_JaksoEhto(QStringLiteral("r.[Päivämäärä]"), jakso, p);
        k.executeWith(sql + QStringLiteral(" ORDER BY r.Laskuntunniste"), p);
        if (k.RecordsAffected() >= kSuuriAjo) g_suuriAjo = true;
        // Every amount of a row with a factor in one pass: the amount times the factor, to cents.
        QStringList asetukset;
        for (const QString& sarake : sarakkeet) {
            const QString s = QLatin1Char('[') + sarake + QLatin1Char(']');
            asetukset << s + QStringLiteral(" = ") + sqlKaksDes(sqlLuku(s) + QStringLiteral(" * zzKerroin"));
        }
        k.Execute(QStringLiteral("UPDATE [") + rivit + QStringLiteral("] SET ") + asetukset.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE Not IsNull(zzKerroin)"));
        k.Execute(QStringLiteral("DROP TABLE ") + kertoimet);
        k.CommitTrans();
    } catch (...) {
        k.Rollback();
        throw;
    }
}

QString fe_RivitaulunLuonti(const QString& nimi, const QString& lisat) {
    QStringList s;
    for (const Syotto::Laskusarake& c : Syotto::laskutietokannanTaulut().at(1).sarakkeet)
        s << QLatin1Char('[') + c.nimi + (c.luku ? QStringLiteral("] DOUBLE") : QStringLiteral("] TEXT (255)"));
    return QStringLiteral("CREATE TABLE [") + nimi + QStringLiteral("] (") + s.join(QStringLiteral(", ")) +
           QStringLiteral(", ") + lisat + QLatin1Char(')');
}

QHash<QString, Tuotekortti> fe_Tuotekortit() {
    QHash<QString, Tuotekortti> out;
    db::Recordset t = tilastokanta().OpenRecordset(
        QStringLiteral("SELECT Tuotenumero, Ostohinta, ALVkoodi FROM Tuotteet"), db::dbOpenSnapshot);
    while (!t.Eof()) {
        const QString avain = t.Fields(0).text().toCaseFolded();
        if (!out.contains(avain)) out.insert(avain, Tuotekortti{t.Fields(1).Value(), t.Fields(2).Value()});
        t.MoveNext();
    }
    return out;
}

void se_JokaRivilla(db::Recordset& rs, const std::function<void()>& rivilla) {
    db::Database& kanta = tilastokanta();
    kanta.BeginTrans();
    try {
        while (!rs.Eof()) {
            rivilla();
            rs.MoveNext();
        }
        kanta.CommitTrans();
    } catch (...) {
        kanta.Rollback();
        throw;
    }
}

void se_Katelaskenta(const QString& taulu, bool kustannuksesta) {
    db::Database& kanta = tilastokanta();
    const QString alku = QStringLiteral("UPDATE [") + taulu + QStringLiteral("] ");
    kanta.Execute(alku + QStringLiteral("SET [kate yht] = [veroton yht] - Ostohinta*[m kpl]"));
    kanta.Execute(alku + QStringLiteral("SET [kate yht] = Int([kate yht]*100+0.5)/100"));
    kanta.Execute(alku + QStringLiteral("SET katePerKpl = [kate yht]/[m kpl]"));
    kanta.Execute(alku + QStringLiteral("SET katePerKpl = Int(katePerKpl*100+0.5)/100"));
    kanta.Execute(alku + (kustannuksesta ? QStringLiteral("SET [kate%] = 100*[kate yht]/(Ostohinta*[m kpl])")
                                         : QStringLiteral("SET [kate%] = 100*[kate yht]/[veroton yht]")));
    kanta.Execute(alku + QStringLiteral("SET [kate%] = Int([kate%]*10+0.5)/10"));
}

QString fe_Keskikate(const QString& taulu, const QString& veroton, const QString& kate) {
    db::Recordset s = tilastokanta().OpenRecordset(QStringLiteral("SELECT Sum([") + veroton +
                                                       QStringLiteral("]) AS [v], Sum([") + kate +
                                                       QStringLiteral("]) AS [k] FROM [") + taulu + QStringLiteral("]"),
                                                   db::dbOpenSnapshot);
    double keskikate = 0;
    if (!s.Eof() && !s.Fields(0).isNull() && !s.Fields(1).isNull()) {
        const double v = tilastoLuku(s.Fields(0));
        if (v != 0) keskikate = Syotto::KaksDes(100 * tilastoLuku(s.Fields(1)) / v);
    }
    return QStringLiteral("Keskikate: ") + rt::CStr(keskikate) + QStringLiteral(" %");
}

bool fe_OstohinnatNolliksi(const QString& taulu) {
    db::Database& kanta = tilastokanta();
    db::Recordset puuttuvat = kanta.OpenRecordset(QStringLiteral("SELECT * FROM [") + taulu +
                                                      QStringLiteral("] WHERE ISNULL([Ostohinta])"),
                                                  db::dbOpenSnapshot);
    if (puuttuvat.Eof()) return true;
    puuttuvat.Close();
    forms::setMousePointer(forms::vbDefault);
    if (forms::MsgBox(QStringLiteral("Joitakin ostohintoja ei ole määritelty. Jatkanko olettamalla ne nolliksi?"),
                      forms::vbYesNo, QStringLiteral("Ostohintoja määrittelemättä")) != forms::vbYes)
        return false;
    forms::setMousePointer(forms::vbHourglass);
    kanta.Execute(QStringLiteral("UPDATE [") + taulu + QStringLiteral("] ") +
                  QStringLiteral("SET [Ostohinta] = 0 WHERE ISNULL([Ostohinta])"));
    return true;
}

bool fe_KateTuotteittain() {
    db::Database& kanta = tilastokanta();
    se_PoistaTaulut({QStringLiteral("zzTilasto2")});
    kanta.Execute(QStringLiteral("CREATE TABLE [zzTilasto2] (Koodi TEXT (255), Ryhmä TEXT (255), Nimike TEXT (255), "
                                 "Ostohinta DOUBLE, [alv %] DOUBLE, [m kpl] DOUBLE, [veroton yht] DOUBLE, "
                                 "katePerKpl DOUBLE, [kate yht] DOUBLE, [kate%] DOUBLE)"));
    kanta.Execute(QStringLiteral("INSERT INTO [zzTilasto2] "
                                 "SELECT zzTilasto.zTuotenumero AS Koodi, Tuotteet.Tuoteryhmä AS Ryhmä, "
                                 "Tuotteet.Nimike, "
                                 "Tuotteet.Ostohinta, "
                                 "Tuotteet.ALVkoodi AS [alv %], "
                                 "zzTilasto.zMääräYht AS [m kpl], "
                                 "zzTilasto.zNettoYht AS [veroton yht] "
                                 "FROM zzTilasto "
                                 "LEFT JOIN Tuotteet "
                                 "ON zzTilasto.zTuotenumero = Tuotteet.Tuotenumero"));
    if (kanta.OpenRecordset(QStringLiteral("zzTilasto2"), db::dbOpenSnapshot).RecordCount() == 0) {
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(QStringLiteral("Ei tulostettavaa."));
        return false;
    }
    if (!fe_OstohinnatNolliksi(QStringLiteral("zzTilasto2"))) return false;
    if (fe_OstohinnatBrutto())
        // A product without a card has no VAT percent: its cost stays as the question set it
        // instead of turning empty.
        kanta.Execute(QStringLiteral("UPDATE [zzTilasto2] "
                                     "SET [Ostohinta] = [Ostohinta] / (1 + [alv %]/100) WHERE Not IsNull([alv %])"));
    se_Katelaskenta(QStringLiteral("zzTilasto2"));
    return true;
}

Kohde fe_Kohde() {
    frmTilastokysely& w = kysely();
    if (w.optRuudulle.Value()) return Kohde::Ruutu;
    if (w.optKirjoittimelle.Value() || w.optEnintaan.Value()) return Kohde::Paperi;
    if (w.optLevylle.Value()) return Kohde::Levy;
    if (w.optLeikepoydalle.Value()) return Kohde::Leikepoyta;
    return Kohde::Ei;
}

Kohde se_Tulosta(db::Recordset& rs, Tulostus t) {
    const Kohde kohde = fe_Kohde();
    switch (kohde) {
    case Kohde::Ruutu:
        EuroBasYht2::se_RsRuudulle(rs, t.eiViestiaRuutu, t.ruutuOtsikko);
        break;
    case Kohde::Paperi: {
        EuroBasYhteinen::gRsSivuraja = t.sivuraja;
        if (t.kate)
            EuroBasYht2::se_RsPaperille(rs, t.otsikko, t.rivi2, t.rivi3, t.keskikate, QString(), QString(), t.otsikot,
                                        t.leveydet, t.muodot, QString(), 0, QString(), t.eiViestiaPaperi);
        else
            EuroBasYht2::se_RsPaperilleLyhyt(rs, t.otsikko, t.rivi2, t.rivi3, t.otsikot, t.leveydet, t.muodot,
                                             QString(), 0, QString(), t.eiViestiaPaperi);
        EuroBasYhteinen::gRsSivuraja = 0;
        break;
    }
    case Kohde::Levy:
        EuroBasYhteinen::se_RsLevylleTxt(rs, t.otsikko, t.rivi2, t.rivi3, t.otsikot, t.leveydet, t.muodot, QString(),
                                         0, QString(), t.eiViestiaLevy);
        break;
    case Kohde::Leikepoyta:
        EuroBasYht2::se_RsLeikepoydalle(rs, t.eiViestiaLeikepoyta);
        break;
    case Kohde::Ei:
        break;
    }
    return kohde;
}

void se_Lopeta(Kohde kohde, db::Recordset& rs, const QStringList& taulut) {
    if (kohde != Kohde::Ruutu) {
        rs.Close();
        se_PoistaTaulut(taulut);
        // After a large run the memory goes back; a small one keeps the scratch database
        // open and its caches warm for the next run.
        if (g_suuriAjo) se_VapautaMuisti();
    }
    forms::setMousePointer(forms::vbDefault);
}

void se_VapautaMuisti() {
    // Nothing on the screen reads the scratch tables: closing the database lets go of its
    // page caches and of the company file's, and the freed memory goes back to the system
    // instead of staying with the process. The next run opens it again.
    if (forms::loadedInstance<frmRuudulle>()) return;
    g_suuriAjo = false;
    TilastokannanTila& t = tilastokannanTila();
    if (!t.kanta.isNothing()) t.kanta.Close();
    t.kanta = db::Database();
    t.liitetty.clear();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void se_TulostaKateTuotteittain(Tulostus tapa) {
    tapa.keskikate =
        fe_Keskikate(QStringLiteral("zzTilasto2"), QStringLiteral("veroton yht"), QStringLiteral("kate yht"));
    tapa.kate = true;
    se_TulostaJaLopeta(QStringLiteral("zzTilasto2"), tapa,
                       {QStringLiteral("zzTilasto"), QStringLiteral("zzTilasto2")});
}

void se_TulostaJaLopeta(const QString& tulos, const Tulostus& tapa, const QStringList& taulut) {
    db::Recordset rs = tilastokanta().OpenRecordset(tulos, db::dbOpenSnapshot);
    const Kohde kohde = se_Tulosta(rs, tapa);
    se_Lopeta(kohde, rs, taulut);
}

void se_AjaKysyen(int koodi, const QString& rutiini, const QString& otsikko,
                  const std::function<void(frmTilastokysely&)>& runko) {
    se_Aja(koodi, rutiini, [&] {
        if (fe_Aloita(otsikko)) runko(kysely());
    });
}

void se_Aja(int koodi, const QString& rutiini, const std::function<void()>& runko) {
    try {
        runko();
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(koodi, QStringLiteral("Tilasto"), rutiini);
    }
}

int fe_Kokonaisluku(const QString& teksti) {
    return int(rt::Int(EuroBasYht2::fe_yleisval(teksti)));
}

} // namespace Tilasto
