#include "family/reports/register-lists/Rekisterituloste.h"

#include "family/reports/printing/RsPaperillePatka.h"
#include "family/reports/register-lists/Luettelot.h"
#include "family/reports/tools/Rahayksikot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "output/RsPaperille.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoRsTulosta.h"
#include "registers/KoSiirto.h"
#include "registers/frmRajattu.h"
#include "registers/frmRivitila.h"

#include <QFile>
#include <functional>
#include <initializer_list>

namespace KoRsTulosta {

namespace {

const QString kRtModuuli = QStringLiteral("KoRsTulosta");

// The register list engine's layout of every printout here.
constexpr double kVali = 0.2;
constexpr double kRivivali = 1.2;
constexpr double kVasen = 1.0;

// The records of the window: the open register's, or the subset window's. With tarkka only
// the two window names count; any other name leaves the printout without records.
db::Recordset ikkunanRs(const QString& ikkuna, bool tarkka) {
    db::Recordset rs;
    if (ikkuna == QLatin1String("frmRivitila"))
        rs = KoGlobaalit::gKortistoRs;
    else if (!tarkka || ikkuna == QLatin1String("frmRajattu"))
        rs = KoTiedosto::fe_IkkunanRs(QStringLiteral("frmRajattu"), QStringLiteral("datRajattu"));
    if (rs.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
    return rs;
}

db::Recordset ikkunanRivit(const QString& ikkuna, bool tarkka = false) {
    return ikkunanRs(ikkuna, tarkka).Clone();
}

// The columns of a list-engine printout, `paikkoja` positions, all hidden until set.
struct Sarakkeet {
    QStringList otsikot;
    QList<double> leveydet;
    QList<bool> oikealle, summat;

    explicit Sarakkeet(int paikkoja)
        : otsikot(paikkoja), leveydet(paikkoja, 0.0), oikealle(paikkoja, false), summat(paikkoja, false) {}
    // Titles from the field names up to the last position the recordset has: a name ending
    // in "mk" (any case) ends in the company's currency unit instead, or, for the address
    // list, a name ending in "mk" or "euro".
    void nimet(db::Recordset& rs, bool rahayksikkoNimeen) {
        for (int i = 0; i < otsikot.size() && i < rs.FieldCount(); ++i) {
            const QString nimi = rs.Fields(i).Name();
            if (rahayksikkoNimeen)
                otsikot[i] = EuroBasYht2::fe_RahayksikkoNimeen(nimi);
            else if (nimi.right(2).compare(QLatin1String("mk"), Qt::CaseInsensitive) == 0)
                otsikot[i] = nimi.left(nimi.size() - 2) + EuroBasYht2::fe_Rahayksikko();
            else
                otsikot[i] = nimi;
        }
    }
    void nayta(int paikka, double leveys, bool oikea = false, bool summa = false) {
        leveydet[paikka] = leveys;
        oikealle[paikka] = oikea;
        summat[paikka] = summa;
    }
    void tulosta(const QString& laji, db::Recordset& rs) {
        LuetteloPaperille(laji, rs, otsikot, leveydet, oikealle, summat, kVali, kRivivali, kVasen);
    }
};

// The failure of a printout: the pointer back and one report.
void raportoi(int koodi, const QString& rutiini) {
    forms::setMousePointer(forms::vbDefault);
    EuroBasYht2::se_Pulma(koodi, kRtModuuli, rutiini);
}

bool tyhja(db::Recordset& rs) {
    if (rs.RecordCount() > 0) return false;
    forms::MsgBox(QStringLiteral("Ei tulostettavaa."));
    return true;
}

// One shown position of a list: its width in centimetres, right-aligned, summed.
struct NakyvaPaikka {
    int paikka;
    double leveys;
    bool oikea = false;
    bool summa = false;
};

// A list-engine printout of the records: `paikkoja` positions, the shown ones given, titles
// from the field names.
void tulostaLista(db::Recordset& rs, int paikkoja, const QString& laji, bool rahayksikkoNimeen,
                  std::initializer_list<NakyvaPaikka> paikat) {
    Sarakkeet s(paikkoja);
    s.nimet(rs, rahayksikkoNimeen);
    for (const NakyvaPaikka& p : paikat)
        s.nayta(p.paikka, p.leveys, p.oikea, p.summa);
    s.tulosta(laji, rs);
}

// A customer list of the window's records (the open register's or the subset window's only)
// on the busy pointer, of 46 positions.
void asiakkaidenLista(const QString& ikkuna, const QString& laji, bool rahayksikkoNimeen,
                      std::initializer_list<NakyvaPaikka> paikat) {
    forms::setMousePointer(forms::vbHourglass);
    db::Recordset rs = ikkunanRivit(ikkuna, true);
    if (!tyhja(rs)) tulostaLista(rs, 46, laji, rahayksikkoNimeen, paikat);
    forms::setMousePointer(forms::vbDefault);
}

// The records copied as table `taulu` of the work database, which is opened; false when the
// copy failed (it has reported itself).
bool tyokopioksi(db::Recordset& rs, const QString& taulu, db::Database& kanta) {
    const QString polku = fe_RekisterituloksenTyokanta();
    if (!QFile::exists(polku)) db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0")).Close();
    if (!EuroBasYht2::fe_OnnistuikoKopioiRsTauluksi(rs, polku, taulu)) return false;
    kanta = db::OpenDatabase(polku);
    return true;
}

// Every record of the dynaset through `muuta` in one transaction.
void joka(db::Database& kanta, db::Recordset& rs, const std::function<void()>& muuta) {
    kanta.BeginTrans();
    try {
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.Eof()) {
            muuta();
            rs.MoveNext();
        }
        kanta.CommitTrans();
    } catch (...) {
        kanta.Rollback();
        throw;
    }
}

// The window's records as work table `taulu`, under the busy pointer: `tyo` gets the work
// database, and the table is dropped after it. Nothing more when the copy failed.
void tyotaulussa(const QString& ikkuna, const QString& taulu, const std::function<void(db::Database&)>& tyo) {
    forms::setMousePointer(forms::vbHourglass);
    db::Recordset rs = ikkunanRivit(ikkuna);
    db::Database kanta;
    if (tyokopioksi(rs, taulu, kanta)) {
        tyo(kanta);
        kanta.Execute(QStringLiteral("DROP TABLE [") + taulu + QLatin1Char(']'));
    }
    forms::setMousePointer(forms::vbDefault);
}

// The work table as a dynaset to `tulosta`; "Ei tulostettavaa." when it has no records.
void tulostettavat(db::Database& kanta, const QString& taulu,
                   const std::function<void(db::Recordset&)>& tulosta) {
    db::Recordset v = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
    if (v.RecordCount() > 0)
        tulosta(v);
    else
        forms::MsgBox(QStringLiteral("Ei tulostettavaa."));
    v.Close();
}

void asetaKentta(db::Recordset& rs, const QString& kentta, const QVariant& arvo) {
    rs.Edit();
    rs.Fields(kentta) = arvo;
    rs.Update();
}

// The stock value of a record, or nothing for a record not in stock.
QVariant tuotteenArvo(db::Recordset& rs) {
    const db::Field kpl = rs.Fields(QStringLiteral("Varastossa kpl"));
    if (kpl.isNull() || rt::CDbl(kpl.Value()) <= 0) return {};
    const db::Field hinta = rs.Fields(QStringLiteral("Ostohinta"));
    if (hinta.isNull()) return QVariant(QMetaType::fromType<double>());
    return rt::CDbl(kpl.Value()) * rt::CDbl(hinta.Value());
}

void varastolista(db::Recordset& rs, const QString& otsikko, QString otsikot, QString leveydet, QString muodot) {
    EuroBasYht2::se_RsPaperilleLyhyt(rs, otsikko + EuroBasYhteinen::fe_TanaanPvm(), QString(), QString(), otsikot,
                                     leveydet, muodot, QString(), 0, QString());
}

const QString kVarastomuodot =
    QStringLiteral("v;v;v;v;v;r;r;r;r;o;v;.;0.00;.;0.00;.;o;v;v;o;o;0.00;v;v;v");

// The stock value list and its total share the copy and its values; they differ in what a
// product out of stock gets and in what is shown.
void varastonArvo(const QString& ikkuna, bool ruudulle) {
    const QString taulu = QStringLiteral("zzVarastonArvo");
    tyotaulussa(ikkuna, taulu, [&](db::Database& kanta) {
        tulostettavat(kanta, taulu, [&](db::Recordset& v) {
            joka(kanta, v, [&] {
                const QVariant arvo = tuotteenArvo(v);
                if (arvo.isValid())
                    asetaKentta(v, QStringLiteral("Laskuttamatta kpl"), arvo);
                else if (ruudulle)
                    asetaKentta(v, QStringLiteral("Laskuttamatta kpl"), 0.0);
                else
                    v.Delete();
            });
            if (ruudulle) {
                db::Recordset summa = kanta.OpenRecordset(
                    QStringLiteral("SELECT Sum([Laskuttamatta kpl]) FROM [zzVarastonArvo]"),
                    db::dbOpenSnapshot);
                if (!summa.Eof()) {
                    const double s = summa.Fields(0).isNull() ? 0 : summa.Fields(0).asDouble();
                    forms::MsgBox(QStringLiteral("Varaston arvo on ") +
                                  rt::Format(s, QStringLiteral("### ### ### ##0.00")) + QLatin1Char(' ') +
                                  EuroBasYht2::fe_RahayksikonSana());
                }
                summa.Close();
            } else {
                v.Requery();
                varastolista(v, QStringLiteral("Varasto arvo "),
                             QStringLiteral(";;;;;;;;;;;;;;;;;;;;;Varaston arvo;;"),
                             QStringLiteral("2;2;6;0;2;0;0;0;0;0;0;0;0;0;0;2.5;0;0;0;0;0;2.5;0;0;0"),
                             kVarastomuodot);
            }
        });
    });
}

} // namespace

QString fe_RekisterituloksenTyokanta() {
    return os::instanceTempFolder() + QStringLiteral("/~rektulo.tmp");
}

void HinnastoPaperille(const QString& ikkuna) {
    try {
        db::Recordset rs = ikkunanRivit(ikkuna);
        if (tyhja(rs)) return;
        db::Database kanta;
        if (!tyokopioksi(rs, QStringLiteral("zzHinnasto"), kanta)) return;
        db::Recordset h = kanta.OpenRecordset(QStringLiteral("zzHinnasto"), db::dbOpenDynaset);
        // The other currency's price beside every price (it takes no room on the list).
        joka(kanta, h, [&] {
            const db::Field hinta = h.Fields(QStringLiteral("Myyntihinta"));
            asetaKentta(h, QStringLiteral("Myyntihinta2"),
                        hinta.isNull() ? QVariant()
                                       : QVariant(EuroBasYht2::fe_yleisval(EuroBasYht2::fe_VastaRahamaara(
                                             rt::CStr(hinta.Value())))));
        });
        tulostaLista(h, 25, QStringLiteral("hinnasto"), false,
                     {{0, 3}, {1, 3}, {2, 6}, {6, 5, true, true}, {7, 0, true, true}});
        h.Close();
    } catch (...) {
        raportoi(4007, QStringLiteral("HinnastoPaperille"));
    }
}

void TkMyyntitilastoPaperille(const QString& ikkuna) {
    try {
        db::Recordset rs = ikkunanRivit(ikkuna);
        if (tyhja(rs)) return;
        tulostaLista(rs, 25, QStringLiteral("tuot.myyntitilasto"), false,
                     {{0, 2}, {1, 2}, {2, 5}, {6, 3, true, true}, {11, 2.5, true}, {12, 3, true, true}});
    } catch (...) {
        raportoi(282, QStringLiteral("TkMyyntitilastoPaperille"));
    }
}

void AkMyyntitilastoPaperille(const QString& ikkuna) {
    try {
        asiakkaidenLista(ikkuna, QStringLiteral("as.myyntitilasto"), false,
                         {{0, 4.5}, {2, 4}, {3, 4}, {8, 2, true}, {9, 3, true, true}});
    } catch (...) {
        raportoi(283, QStringLiteral("AkMyyntitilastoPaperille"));
    }
}

void AkOsoiteluetteloPaperille(const QString& ikkuna) {
    try {
        asiakkaidenLista(ikkuna, QStringLiteral("osoitteet"), true, {{0, 4}, {2, 3.5}, {3, 4}, {4, 4.5}, {5, 2}});
    } catch (...) {
        raportoi(284, QStringLiteral("AkOsoiteluetteloPaperille"));
    }
}

void VarastotilannePaperille(const QString& ikkuna) {
    try {
        db::Recordset rs = ikkunanRivit(ikkuna);
        varastolista(rs, QStringLiteral("Varastotilanne "), QString(),
                     QStringLiteral("2;2;6.5;0;2;0;0;0;0;0;0;0;0;0;0;2.5;0;0;0;2;0;0;0;0;0"),
                     QStringLiteral("v;v;v;v;v;r;r;r;r;o;v;.;0.00;.;0.00;.;o;v;v;o;o;o;v;v;v"));
    } catch (...) {
        raportoi(4039, QStringLiteral("VarastotilannePaperille"));
    }
}

void VarastonArvoPaperille(const QString& ikkuna) {
    try {
        varastonArvo(ikkuna, false);
    } catch (...) {
        raportoi(4040, QStringLiteral("VarastonArvoPaperille"));
    }
}

void VarastonArvoRuudulle(const QString& ikkuna) {
    try {
        varastonArvo(ikkuna, true);
    } catch (...) {
        raportoi(4040, QStringLiteral("VarastonArvoRuudulle"));
    }
}

void InventaarioPaperille(const QString& ikkuna) {
    try {
        const QString taulu = QStringLiteral("zzInventaario");
        tyotaulussa(ikkuna, taulu, [&](db::Database& kanta) {
            tulostettavat(kanta, taulu, [&](db::Recordset& v) {
                // The line on which the counted quantity is written.
                joka(kanta, v, [&] {
                    asetaKentta(v, QStringLiteral("Tiliöintikoodi"), QString(19, QLatin1Char('_')));
                });
                varastolista(v, QStringLiteral("Inventaariotuloste "),
                             QStringLiteral(";;;;;;;;;;;;;;;;;;;;;;;*;Määrä"),
                             QStringLiteral("2;2;5.5;0;2;0;0;0;0;0;0;0;0;0;0;2.5;0;0;0;0;0;0;0;0.5;2.5"),
                             kVarastomuodot);
            });
        });
    } catch (...) {
        raportoi(4041, QStringLiteral("InventaarioPaperille"));
    }
}

void PuutelistaPaperille(const QString& ikkuna) {
    try {
        tyotaulussa(ikkuna, QStringLiteral("zzPuutelista"), [](db::Database& kanta) {
            for (const char* sarake : {"Tilauspiste kpl", "Tulossa kpl", "Varastossa kpl"})
                kanta.Execute(QStringLiteral("UPDATE zzPuutelista SET [%1] = 0 WHERE ISNULL([%1])")
                                  .arg(QString::fromUtf8(sarake)));
            db::Recordset v = kanta.OpenRecordset(
                QStringLiteral("SELECT * FROM zzPuutelista ") +
                    QStringLiteral("WHERE [Tilauspiste kpl] <> 0 ") +
                    QStringLiteral("AND [Varastossa kpl] + [Tulossa kpl] < [Tilauspiste kpl]"),
                db::dbOpenDynaset);
            varastolista(v, QStringLiteral("Puutelista "),
                         QStringLiteral(";;;;;;;;;;;;;;;Varastossa;Tilauspiste;;;Tulossa;;;;;"),
                         QStringLiteral("2;0;3;0;1.5;0;0;0;0;0;0;0;0;0;0;2;2;2;3;1.5;0;0;0;0;0"),
                         kVarastomuodot);
            v.Close();
        });
    } catch (...) {
        raportoi(4042, QStringLiteral("PuutelistaPaperille"));
    }
}

void OmatulosteTk(const QString& ikkuna, int n) {
    OmatulosteDialogilla(
        Globaalit::gFirmanPolku + QStringLiteral("tktulos") + QString::number(n) + QStringLiteral(".oma"),
        [&] { return ikkunanRs(ikkuna, false); },
        [n](const QString& nimi) {
            if (frmRivitila* r = forms::loadedInstance<frmRivitila>()) r->mnuOmatulosteTk1[n].setCaption(nimi);
            if (frmRajattu* r = forms::loadedInstance<frmRajattu>()) r->mnuOmatulosteTk1[n].setCaption(nimi);
        });
}

} // namespace KoRsTulosta
