// The conversion runs only on the copy, made aside in a hidden work folder. Each database is
// converted in one transaction and the run stops at its first failure, so a copy is never put
// in place half in marks and half in euros, and the log says "TILA = valmis" only after a run
// that converted everything and put the copy in place.
#include "family/reports/tools/Euromuunnos.h"

#include "family/reports/helpers/Kansiot.h"
#include "family/reports/tools/frmEuroHakemisto.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Lomaketila.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Rakennuskansio.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "printing/Valuuttatulostus.h"
#include "shell/UusiYritys.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmPerustiedot.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>

namespace Module2 {
namespace {

const QString kModuuli = QStringLiteral("Module2");

// The file and statement of the failure that stopped the last conversion.
QString g_euroVirhe;
// The last run was stopped by a full disk, which its closing message tells (once, for every
// step it may meet it in).
bool g_taysiLevy = false;

struct Muunnettavat {
    const char16_t* taulu;
    QStringList kentat;
};

QString euroJuuri() {
    const QString juuri = EuroBasYht2::fe_apppath();
    return juuri.endsWith(QLatin1Char('/')) ? juuri : juuri + QLatin1Char('/');
}

QString ilmanKauttaa(QString kansio) {
    while (kansio.size() > 1 && kansio.endsWith(QLatin1Char('/')))
        kansio.chop(1);
    return kansio;
}

// The files of the folder whose names match the pattern, listed whole first.
QStringList euroTiedostot(const QString& kansio, const QString& peite) {
    QStringList nimet;
    for (QString n = rt::Dir(ilmanKauttaa(kansio) + QLatin1Char('/') + peite, rt::vbNormal); !n.isEmpty();
         n = rt::Dir())
        nimet << ilmanKauttaa(kansio) + QLatin1Char('/') + n;
    return nimet;
}

// Whether the failure being handled is a full disk.
bool levyTaynna() {
    try {
        throw;
    } catch (const korvio::RuntimeError& e) {
        return e.number == korvio::err::DiskFull;
    } catch (...) {
        return false;
    }
}

// The folder the files are converted in, and the one it becomes, by which reports name them:
// a run converts its copy in a hidden work folder before the copy takes its name. In the run
// (`ajossa`) a full disk is not reported by the step that meets it: the step stops and notes
// it (g_taysiLevy), and the run tells it once.
struct Kohde {
    QString kansio;
    QString nimi;
    bool ajossa = false;
    QString nakyva(const QString& polku) const {
        return kansio == nimi || !polku.startsWith(kansio) ? polku : nimi + polku.mid(kansio.size());
    }
};

// Converts every listed file in one transaction each; the first failure rolls its file
// back, is reported and ends the routine.
template <typename F>
bool muunnaTiedostot(const Kohde& kohde, const QString& peite, int koodi, const QString& rutiini, F lauseet) {
    QString tiedosto;
    QString lause;
    try {
        for (const QString& polku : euroTiedostot(kohde.kansio, peite)) {
            tiedosto = kohde.nakyva(polku);
            lause.clear();
            db::Database kanta = db::OpenDatabase(polku);
            kanta.BeginTrans();
            try {
                lauseet(kanta, lause);
                kanta.CommitTrans();
            } catch (...) {
                kanta.Rollback();
                kanta.Close();
                throw;
            }
            kanta.Close();
        }
        return true;
    } catch (...) {
        g_euroVirhe = tiedosto + QStringLiteral(": ") + lause;
        if (kohde.ajossa && levyTaynna())
            g_taysiLevy = true;
        else
            EuroBasYht2::se_Pulma(koodi, kModuuli + QLatin1Char(':') + rutiini, g_euroVirhe);
        return false;
    }
}

// Every listed money column of the table converted to euros and rounded to cents in one
// pass over the table; `lause` keeps what ran for the report.
void muunna(db::Database& kanta, const QString& taulu, const QStringList& kentat, QString& lause) {
    if (kentat.isEmpty()) return;
    const QString yhdessa = fe_PyoristavaMuunnos(taulu, kentat, true);
    lause = yhdessa;
    try {
        fe_MuunnaPyoristaen(kanta, taulu, kentat, true);
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::TableNotFound) throw;
        // The column at fault named in the report: each column on its own in turn until one
        // fails (the file's transaction is rolled back all the same).
        for (const QString& kentta : kentat) {
            lause = fe_PyoristavaMuunnos(taulu, {kentta}, true);
            fe_MuunnaPyoristaen(kanta, taulu, {kentta}, true);
        }
        lause = yhdessa;
        throw;
    }
}

// The source's plain files all in the copy, each as long as its original.
QString puuttuvaKopio(const QString& lahde, const QString& kohde) {
    const QDir l(lahde);
    for (const QString& nimi : l.entryList(QDir::Files)) {
        const QFileInfo kopio(QDir(kohde).filePath(nimi));
        if (!kopio.exists() || kopio.size() != QFileInfo(l.filePath(nimi)).size()) return l.filePath(nimi);
    }
    return {};
}

bool muunnaLaskutustietokannat(const Kohde& kohde) {
    static const QList<Muunnettavat> taulut = {
        {u"Reskontra",
         {"Kassa-mk", "Laskutettu mk", "Avoinna mk", "Viimeisin suoritus mk", "Suoritusta mk", "Ylikorkoa mk",
          "Kassa-alea mk"}},
        {u"Laskuotsikot", {"Ale mk", "Loppusumma"}},
        {u"Tuoterivit", {"a-hinta", "yhteensä mk", "ale mk", "netto mk", "alv mk", "brutto mk"}},
        {u"Laheteotsikot", {"Ale mk", "Loppusumma"}},
        {u"Laheterivit", {"a-hinta", "yhteensä mk", "ale mk", "netto mk", "alv mk", "brutto mk"}},
        {u"Tilausotsikot", {"Ale mk", "Loppusumma"}},
        {u"Tilausrivit", {"a-hinta", "yhteensä mk", "ale mk", "netto mk", "alv mk", "brutto mk"}},
    };
    return muunnaTiedostot(kohde, QStringLiteral("*.qcx"), 4002, QStringLiteral("MuunnaLaskutustietokannat"),
                           [](db::Database& kanta, QString& lause) {
                               for (const Muunnettavat& m : taulut) {
                                   try {
                                       muunna(kanta, QString::fromUtf16(m.taulu), m.kentat, lause);
                                   } catch (const korvio::RuntimeError& e) {
                                       // The delivery-note and order tables are there only
                                       // in some databases.
                                       if (e.number != korvio::err::TableNotFound) throw;
                                   }
                               }
                               lause.clear();
                               const db::FieldDefs kentat =
                                   kanta.getTableDefs()[QStringLiteral("ALV-erittely")].Fields();
                               QStringList rahat;
                               for (int i = 0; i < kentat.Count(); ++i)
                                   if (kentat[i].Type() == db::dbDouble) rahat << kentat[i].Name();
                               muunna(kanta, QStringLiteral("ALV-erittely"), rahat, lause);
                           });
}

bool muunnaTuotekortistot(const Kohde& kohde) {
    return muunnaTiedostot(kohde, QStringLiteral("*.kvt"), 4003, QStringLiteral("MuunnaTuotekortistot"),
                           [](db::Database& kanta, QString& lause) {
                               muunna(kanta, QStringLiteral("Tuotteet"),
                                      {QStringLiteral("Ostohinta"), QStringLiteral("Myyntihinta"),
                                       QStringLiteral("Myyntihinta2"), QStringLiteral("Myyntihinta3"),
                                       QStringLiteral("Myyty mk"), QStringLiteral("Ostettu mk")},
                                      lause);
                           });
}

bool muunnaAsiakaskortistot(const Kohde& kohde) {
    return muunnaTiedostot(kohde, QStringLiteral("*.kvq"), 4004, QStringLiteral("MuunnaAsiakaskortistot"),
                           [](db::Database& kanta, QString& lause) {
                               muunna(kanta, QStringLiteral("Asiakkaat"), {QStringLiteral("Ostanut mk")}, lause);
                           });
}

// The settings name the folder the copy becomes, wherever it is converted.
bool vaihdaPerustietojenHakemistopolku(const QString& lahde, const Kohde& kohde) {
    const QString mista = ilmanKauttaa(lahde);
    const QString minne = ilmanKauttaa(kohde.nimi);
    QString lahdetiedosto, kohdetiedosto, rivi;
    try {
        for (const QString& polku : euroTiedostot(kohde.kansio, QStringLiteral("*.oma"))) {
            // The settings databases kept under the same extension stay as copied.
            if (EuroBasYht2::fe_OnkoSQLiteTiedosto(polku)) continue;
            kohdetiedosto = polku;
            lahdetiedosto = mista + QLatin1Char('/') + QFileInfo(polku).fileName();
            QStringList uudet;
            bool rahayksikko = false;
            for (const QString& luettu : rt::readLines(lahdetiedosto)) {
                rivi = luettu;
                QString r = luettu;
                // The path is found without regard to case, as the file may spell it either
                // way, and the target is written as it is.
                const qsizetype kohta = r.indexOf(mista, 0, Qt::CaseInsensitive);
                if (kohta >= 0) r.replace(kohta, mista.size(), minne);
                if (r.left(18) == QStringLiteral("PENNINPYÖRISTYS = ")) r = QStringLiteral("PENNINPYÖRISTYS = e");
                if (r.startsWith(QStringLiteral("RAHAYKSIKKÖ = "))) {
                    r = QStringLiteral("RAHAYKSIKKÖ = EURO");
                    rahayksikko = true;
                }
                if (r.endsWith(QLatin1String("mk"))) r = r.chopped(2) + QStringLiteral("euro");
                uudet << r;
            }
            rivi.clear();
            if (!rahayksikko) uudet << QStringLiteral("RAHAYKSIKKÖ = EURO");
            // Windows-1252 as the classic files, unless a line would lose a character there.
            foundation::writeFormStateLines(kohdetiedosto, uudet);
        }
        return true;
    } catch (...) {
        g_euroVirhe =
            lahdetiedosto + QStringLiteral("->") + kohde.nakyva(kohdetiedosto) + QLatin1Char(':') + rivi;
        if (kohde.ajossa && levyTaynna())
            g_taysiLevy = true;
        else
            EuroBasYht2::se_Pulma(4005, kModuuli + QStringLiteral(":VaihdaPerustietojenHakemistopolku"),
                                  g_euroVirhe);
        return false;
    }
}

} // namespace

QString fe_EuroKansionNimi() {
    try {
        const QString kansio = ilmanKauttaa(Globaalit::gFirmanPolku);
        // Only the letters a-z, A-Z and the digits of the company folder's name, so that the
        // dialog takes the name proposed (a folder made by hand may hold others).
        QString nimi;
        for (const QChar c : kansio.mid(kansio.lastIndexOf(QLatin1Char('/')) + 1))
            if (Aloitus::fe_YrityskansionMerkitKelpaavat(QString(c))) nimi += c;
        QString ehdokas = Globaalit::gDataKansio + nimi.left(4) + QStringLiteral("euro");
        int kerta = 0;
        while (QFileInfo::exists(ehdokas) || QFileInfo::exists(rt::findPath(ehdokas))) {
            if (++kerta > 9) return {};
            ehdokas.chop(1);
            ehdokas += QString::number(kerta);
        }
        return ehdokas.mid(ehdokas.lastIndexOf(QLatin1Char('/')) + 1);
    } catch (...) {
        return {};
    }
}

bool MuunnaLaskutustietokannat(const QString& kohde) {
    return muunnaLaskutustietokannat({kohde, kohde});
}

bool MuunnaTuotekortistot(const QString& kohde) {
    return muunnaTuotekortistot({kohde, kohde});
}

bool MuunnaAsiakaskortistot(const QString& kohde) {
    return muunnaAsiakaskortistot({kohde, kohde});
}

bool VaihdaPerustietojenHakemistopolku(const QString& lahde, const QString& kohde) {
    return vaihdaPerustietojenHakemistopolku(lahde, {kohde, kohde});
}

void KopioiEuroiksi() {
    const QString otsikko = QStringLiteral("Laskutusaineiston muuntaminen euroiksi");
    try {
        const QStringList huomautus = {QStringLiteral("Huomautus!"),
                                       QStringLiteral("Jotta laskutusaineiston voi kopioida euroiksi"),
                                       QStringLiteral("(1) alkuperäisen aineiston tulee olla markoissa"),
                                       QStringLiteral("(2) samalla istunnolla ei saa olla käyty"),
                                       QStringLiteral("    muokkaamassa laskutusaineistoa"),
                                       QStringLiteral("    (tarvittaessa sulje laskutusohjelma ja"),
                                       QStringLiteral("    käynnistä se uudelleen)"),
                                       QStringLiteral("Kopioidaanko laskutusaineisto nyt euroiksi?")};
        if (forms::MsgBox(huomautus.join(QLatin1Char('\n')), forms::vbYesNo + forms::vbInformation,
                          QStringLiteral("Laskutusaineiston kopiointi euroiksi")) == forms::vbNo)
            return;

        frmEuroHakemisto& dialogi = forms::instance<frmEuroHakemisto>();
        dialogi.lblAppPath.setCaption(euroJuuri());
        dialogi.txtEuroHakemisto.setText(fe_EuroKansionNimi());
        Perusasetukset::gPeruttu = true; // closing the dialog otherwise is a cancel too
        dialogi.Show(forms::vbModal);
        QString kohde;
        // The copy is made in this hidden work folder, which goes with this run unless the
        // copy took its name: a run that stops anywhere before leaves no company half made.
        std::unique_ptr<EuroBasYhteinen::Rakennuskansio> tyo;
        if (forms::loadedInstance<frmEuroHakemisto>()) {
            kohde = dialogi.kohde();
            tyo = dialogi.otaTyo();
            dialogi.Unload();
        }
        if (Perusasetukset::gPeruttu || kohde.isEmpty() || !tyo) return;

        const QString lahde = ilmanKauttaa(Globaalit::gFirmanPolku);
        const QString nimi = LsPerustiedot::Perustieto_ex(QStringLiteral("NIMI"));
        if (forms::MsgBox(QStringLiteral("Muunnetaan euroiksi yrityksen \n") + nimi +
                              QStringLiteral(" laskutusaineisto.\n\nKopioidaan hakemiston \n") + lahde +
                              QStringLiteral("\naineisto hakemistoon\n") + kohde +
                              QStringLiteral("\n ja muunnetaan se euroiksi."),
                          forms::vbYesNo + forms::vbQuestion,
                          QStringLiteral("Muunnetaan laskutusaineisto euroiksi")) == forms::vbNo)
            return;

        forms::setMousePointer(forms::vbHourglass);
        g_euroVirhe.clear();
        g_taysiLevy = false;
        const Kohde k{tyo->polku(), kohde, true};
        // A full disk stops the copy and is told once below; a report of another failure names
        // the folder the copy becomes, never the hidden work folder.
        try {
            EuroBasYht2::kopioiHakemistoTaysiLevyNostaen(lahde, k.kansio,
                                                         [&k](const QString& polku) { return k.nakyva(polku); });
        } catch (const korvio::RuntimeError&) {
            g_taysiLevy = true;
        }
        const QString puuttuu = puuttuvaKopio(lahde, k.kansio);
        bool ok = puuttuu.isEmpty();
        if (!ok) g_euroVirhe = puuttuu + QStringLiteral(": kopiointi");
        ok = ok && muunnaLaskutustietokannat(k) && muunnaTuotekortistot(k) && muunnaAsiakaskortistot(k) &&
             vaihdaPerustietojenHakemistopolku(lahde, k);
        if (!ok) {
            tyo.reset();
            forms::setMousePointer(forms::vbDefault);
            // A full disk is the reason, whichever file it stopped.
            const QString syy =
                g_taysiLevy ? QStringLiteral(" levy on täynnä.") : QStringLiteral("\n") + g_euroVirhe;
            forms::MsgBox(QStringLiteral("Muuntaminen euroiksi keskeytyi:") + syy +
                              QStringLiteral("\n\nHakemistoa ") + kohde +
                              QStringLiteral(" ei luotu. Alkuperäinen aineisto on ennallaan.") +
                              (g_taysiLevy ? QStringLiteral(" Vapauta levytilaa ja muunna sitten uudelleen.")
                                           : QString()),
                          forms::vbExclamation, otsikko);
            return;
        }
        // The whole copy takes its name in one step; the log is written only after that, so
        // "TILA = valmis" never names a copy that is not there.
        if (!tyo->paikalleen()) {
            tyo.reset();
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(
                QStringLiteral("Muuntaminen euroiksi keskeytyi: hakemisto ") + kohde +
                    QStringLiteral(" tehtiin toisaalla muuntamisen aikana, eikä euroiksi muunnettua "
                                   "kopiota tallennettu. Alkuperäinen aineisto on ennallaan. Anna "
                                   "kopiolle toinen hakemisto ja muunna uudelleen."),
                forms::vbExclamation, otsikko);
            return;
        }
        tyo.reset();

        const QString loki = Globaalit::gFirmanPolku + QStringLiteral("muunnett.oma");
        EuroBasYht2::se_IniKirjoita(loki, QString(), QStringLiteral("TÄMÄON"), QStringLiteral("EUROMUUNNOSLOKI"));
        EuroBasYht2::se_IniKirjoita(loki, QString(), QStringLiteral("LÄHDEHAKEMISTO"), Globaalit::gFirmanPolku);
        EuroBasYht2::se_IniKirjoita(loki, QString(), QStringLiteral("KOHDEHAKEMISTO"), kohde);
        EuroBasYht2::se_IniKirjoita(loki, QString(), QStringLiteral("PÄIVÄMÄÄRÄ"), rt::CStr(QDate::currentDate()));
        EuroBasYht2::se_IniKirjoita(loki, QString(), QStringLiteral("KELLO"), rt::CStr(QTime::currentTime()));
        EuroBasYht2::se_IniKirjoita(loki, QString(), QStringLiteral("TILA"), QStringLiteral("valmis"));
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(QStringLiteral("Muunnettu!"), forms::vbExclamation, otsikko);
    } catch (...) {
        // Work not yet in place has gone with its owner; a copy in place is whole and stays.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4006, kModuuli, QStringLiteral("KopioiEuroiksi"));
    }
}

} // namespace Module2
