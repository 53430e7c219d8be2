#include "shell/Kaynnistys.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Kirjoitusketju.h"
#include "foundation/Rakennuskansio.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/Ajolukko.h"
#include "shell/Aloitus.h"
#include "shell/KoAstuote.h"
#include "shell/Levykevarmuus.h"
#include "shell/Salasanat.h"
#include "shell/Tietokantasuoja.h"
#include "shell/TuoreTiedosto.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmTietoja.h"
#include "shell/frmYritykset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

namespace Aloitus {

bool gYritysAvattu = false;
bool gLopetetaan = false;
bool gSilmukassa = false;
QString gUudenTilauksenPvm;

namespace {
const bool g_kaynnistysNollaus = (Globaalit::addSharedStateReset([] {
                          gYritysAvattu = false;
                          gLopetetaan = false;
                          gSilmukassa = false;
                          gUudenTilauksenPvm.clear();
                      }),
                      true);

const char* const kTyotiedostot[] = {"myrividb.tmp", "myrividb2.tmp", "osrividb.tmp", "osrividb2.tmp"};

QString otsikko() {
    return QString::fromUtf8(kOhjelmanOtsikko);
}

// Trace of the opening of a company, one line per step reached, flushed at once so that
// a failure leaves the last step on disk.
class Jalki {
  public:
    // The data root is shared: the trace is a new file each time, never one or a link that
    // someone left under its name.
    explicit Jalki(const QString& polku) : m_file(polku) {
        const int fd = avaaUutena(polku);
        if (fd >= 0 && m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) m_ok = true;
        else if (fd >= 0) ::close(fd);
    }
    void operator()(const QString& rivi) {
        if (!m_ok) return;
        m_file.write(rivi.toUtf8() + "\r\n");
        m_file.flush();
    }

  private:
    QFile m_file;
    bool m_ok = false;
};

// Whether the company's database opens. When it does not (missing, held by another program for
// itself, a link or a folder at its name, not this account's to read), the user is told once,
// in Finnish, naming the file and what to do, and the company is not opened: no later step
// would find a database to work on. `poistettu` tells that the company's folder is gone (another
// program deleted the company after the list was made).
bool tietokantaAukeaa(const QString& nimi, const QString& tietokanta, bool* poistettu = nullptr) {
    // A restore of a backup in pieces that was killed in its last step is finished first, so
    // that the company is never opened with some files restored and others not.
    if (const QString kesken = fe_ViimeistelePalautus(QFileInfo(tietokanta).path()); !kesken.isEmpty()) {
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(kesken, forms::vbExclamation);
        return false;
    }
    try {
        db::Database kanta = db::OpenDatabase(tietokanta);
        kanta.Close();
        return true;
    } catch (const korvio::RuntimeError& e) {
        const QString tiedosto = QDir::toNativeSeparators(QFileInfo(tietokanta).absoluteFilePath());
        QString syy;
        const QString kansio = QFileInfo(tietokanta).absolutePath();
        const bool kansioPoissa = e.number == korvio::err::CannotOpenDatabaseFile && !QFileInfo(kansio).isDir();
        if (poistettu) *poistettu = kansioPoissa;
        if (kansioPoissa)
            syy = QStringLiteral("Toinen ohjelma on poistanut yrityksen: sen kansiota %1 ei enää ole. Yritys "
                                 "poistettiin luettelosta.")
                      .arg(QDir::toNativeSeparators(kansio));
        else if (e.number == korvio::err::CannotOpenDatabaseFile &&
                 e.description.contains(QLatin1String("toinen ohjelma poisti")))
            syy = e.description;
        else if (e.number == korvio::err::CannotOpenDatabaseFile)
            syy = QStringLiteral("Yrityksen tietokantaa %1 ei löydy. Jos tietokanta on siirretty tai nimetty "
                                 "toisin, siirrä se takaisin tälle nimelle; muuten palauta yritys "
                                 "varmuuskopiosta.")
                      .arg(tiedosto);
        else if (e.number == korvio::err::FileInUse)
            syy = QStringLiteral(
                      "Yrityksen tietokanta %1 on toisen ohjelman yksinomaisessa käytössä (esimerkiksi "
                      "korjaus, varmuuskopion palautus tai yrityksen poisto on kesken). Odota, että se päättyy, ja yritä "
                      "sitten uudelleen.")
                      .arg(tiedosto);
        else if (e.number == korvio::err::DatabaseNotRecognized)
            syy = QStringLiteral(
                      "Tiedosto %1 ei ole tietokanta tai se on vioittunut. Korjaa se (Tiedosto | Korjaa "
                      "ja tiivistä tietokanta...) tai palauta yritys varmuuskopiosta.")
                      .arg(tiedosto);
        else
            syy = korvio::userMessage(e.number, e.description);
        forms::setMousePointer(forms::vbDefault);
        const QString yritys = nimi.isEmpty() ? QString() : QLatin1Char(' ') + nimi;
        forms::MsgBox(QStringLiteral("Yritystä%1 ei avattu.\n\n").arg(yritys) + syy, forms::vbExclamation);
        return false;
    }
}

// The sales or purchase stage after the company variables are set.
void avaaVaihe(const QString& tila) {
    if (tila == QLatin1String("ostotilaus"))
        Tyovaihe::KaynnistaOstovaihe();
    else
        Tyovaihe::KaynnistaMyyntivaihe();
}
} // namespace

Liitokset& liitokset() {
    static Liitokset l;
    return l;
}

namespace {
// The name start-up put in gTempKansio when it found no room to make the folder.
QString g_tekematonTempKansio;

// The program's own temporary folder into gTempKansio, made when missing; its databases are
// work files. A disk with no room for it raises 61, naming the folder it was to be made in.
void asetaTempKansio() {
    gTempKansio = EuroBasYhteinen::fe_TempHakemisto();
    db::addWorkFolder(gTempKansio);
}
} // namespace

bool TempKansioValmis() {
    if (gTempKansio.isEmpty() || gTempKansio != g_tekematonTempKansio) return true;
    try {
        asetaTempKansio();
        return true;
    } catch (const korvio::RuntimeError& e) {
        if (e.number != korvio::err::DiskFull) throw;
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(e.description, forms::vbExclamation);
        return false;
    }
}

QList<bool> PoistaTyotiedostot() {
    QList<bool> olivat;
    for (const char* nimi : kTyotiedostot) {
        const QString polku = gTempKansio + QString::fromLatin1(nimi);
        const bool on = QFileInfo::exists(polku);
        olivat << on;
        if (on) QFile::remove(polku);
    }
    return olivat;
}

void se_AsetaLuontioikeudet() {
    const mode_t vanha = ::umask(0);
    // The group keeps what the user's own mask gives it, except that the usual masks (022,
    // 002, 027) no longer take the group's write right: several accounts of one group can
    // share a data root.
    const mode_t ryhma = (vanha & 070) == 020 ? 0 : (vanha & 070);
    ::umask(ryhma | 007 | (vanha & 0700));
}

bool Main(const QString& komentorivi) {
    // Before anything is made: no file or folder of the program is open to other users.
    se_AsetaLuontioikeudet();
    // No output of the program goes over a company's database.
    asennaTietokantasuoja();
    // With no window shown a failure ends the program, as a refused password does.
    return EuroBasYht2::suojattu(
        11, QStringLiteral("Aloitus"), QStringLiteral("Main"),
        [&]() -> bool {
            // The boxes shown before the company list carry the program's name too.
            forms::setApplicationTitle(otsikko());
            EuroBasYht2::se_TarkistaAsennuspolku();
            gPaakayttaja = true;
            gMyyja = false;
            gVarastotyontekija = false;
            gKatsoja = false;
            if (fe_ToinenKopioKaynnissa()) return false;
            se_AsetaSalausavain();
            // A new data root has no password file yet; its first run is the main user's,
            // who then sets the passwords from the company list.
            se_AlustaSalasanatiedosto();
            if (!SaaKaynnistaa()) return false;
            EuroBasYht2::se_AikaleimaKysyTyontekijamaaritys();
            forms::setMousePointer(forms::vbHourglass);
            gMuuntokerroin = EuroBasYht2::fe_Muuntokerroin();
            gRahayksikko = QStringLiteral("EURO");
            gToimittajaTaulu = QStringLiteral("Myyjät");
            gTuotekoodi = QStringLiteral("XA");
            forms::setApplicationTitle(otsikko());
            gSovelluksenOtsikko = otsikko();
            gDataKansio = EuroBasYht2::fe_apppath();
            if (!gDataKansio.endsWith(QLatin1Char('/'))) gDataKansio += QLatin1Char('/');
            // What this account's runs left in the data root when they were killed (a file written
            // whole, a new company, a euro copy, a deletion: all of it work made under ".~") goes
            // now, not only with the next such run there.
            rt::sweepWriteWork(gDataKansio);
            basVersio::se_AsetaVersio();
            gSilmukassa = false;
            gLopetetaan = false;
            g_tekematonTempKansio.clear();
            try {
                asetaTempKansio();
            } catch (const korvio::RuntimeError& e) {
                if (e.number != korvio::err::DiskFull) throw;
                // No room on its disk to make the temporary folder. The company list needs none,
                // so the user can still delete a company to make room; opening one makes the
                // folder first, or tells which disk is full (TempKansioValmis). Until then the
                // folder's name stands here, and nothing is written there.
                gTempKansio = g_tekematonTempKansio = os::plannedInstanceTempFolder() + QLatin1Char('/');
            }

            if (!komentorivi.trimmed().isEmpty()) {
                // Paths kept in old shortcuts use "\"; the folder and file names keep their case.
                QString osa = EuroBasYht2::fe_Kentta(komentorivi.trimmed(), 1, QStringLiteral("*"));
                osa.replace(QLatin1Char('\\'), QLatin1Char('/'));
                while (osa.startsWith(QLatin1Char('/')))
                    osa.remove(0, 1);
                const QString tila = EuroBasYht2::fe_Kentta(komentorivi.trimmed(), 2, QStringLiteral("*"));
                forms::setMousePointer(forms::vbDefault);
                Pikakaynnistys(gDataKansio + osa, tila);
                if (gYritysAvattu) return !forms::Forms().empty();
                // The company named on the command line did not open (its message is told):
                // the company list follows, as at a start without one, so that the user can
                // pick another or quit instead of a program left running without a window.
            }

            frmAloitus& splash = forms::instance<frmAloitus>();
            splash.lblVersioPvm.setCaption(gVersioPvm);
            splash.Show();
            splash.Refresh();
            frmYritykset& lista = forms::instance<frmYritykset>();
            lista.setCaption(otsikko() + QStringLiteral(" - Yritykset"));
            forms::setMousePointer(forms::vbDefault);
            lista.Show();
            splash.Unload();
            return true;
        },
        false);
}

namespace {

// A company opened: either whole, or, when a full disk stops the chain of its writes, not at
// all. Then what was begun is undone (the stay that began ends, every window of the company
// goes without writing its settings) and the full disk is told once, naming the file and its
// disk. The company list comes back (the quick start's caller shows it), so that the user can
// free room there, by deleting a company if need be.
class Avaus {
  public:
    explicit Avaus(bool listaTakaisin) : m_ketju(EuroBasYht2::Kirjoitusketju::Tapa::Pysahtyy), m_lista(listaTakaisin) {}
    ~Avaus() {
        if (!m_ketju.pysahtyi()) return;
        try {
            peru();
        } catch (...) {
        }
    }
    Avaus(const Avaus&) = delete;
    Avaus& operator=(const Avaus&) = delete;

    // The next step writes `tiedosto`; false when the chain has stopped.
    bool vaihe(const QString& tiedosto) {
        m_ketju.vaihe(tiedosto);
        return !m_ketju.pysahtyi();
    }
    bool pysahtyi() const { return m_ketju.pysahtyi(); }

  private:
    void peru() {
        const QString nimi = gYrityksenNimi;
        if (gYritysAvattu) EuroBasYht2::se_Aikaleima(gYrityksenNimi, gFirmanPolku, QStringLiteral("päättyi"));
        gYritysAvattu = false;
        gLopetetaan = false;
        PuraIkkunat();
        // The stage's working rows made on the way go with the windows that used them: the
        // act leaves nothing behind in this program's own temporary folder.
        if (!gTempKansio.isEmpty())
            for (const char* nimi : {"myrividb.tmp", "myrivi2.tmp", "osrividb.tmp", "osrivi2.tmp"})
                QFile::remove(gTempKansio + QString::fromLatin1(nimi));
        forms::setApplicationTitle(otsikko());
        gSovelluksenOtsikko = otsikko();
        if (m_lista) forms::instance<frmYritykset>().Show();
        const QString yritys = nimi.isEmpty() ? QString() : QLatin1Char(' ') + nimi;
        m_ketju.kerroPysahdys(QStringLiteral("Yritystä%1 ei avattu.").arg(yritys));
    }

    EuroBasYht2::Kirjoitusketju m_ketju;
    bool m_lista;
};

} // namespace

void Pikakaynnistys(const QString& tietokanta, const QString& tila) {
    Avaus avaus(false);
    EuroBasYht2::suojattu(8020, QStringLiteral("Aloitus"), QStringLiteral("Pikakaynnistys"), [&] {
        const QString kansio = EuroBasYhteinen::fe_PaljasHakemisto(tietokanta) + QLatin1Char('/');
        const QString nimi =
            EuroBasYht2::fe_IniLue(kansio + QStringLiteral("perus.oma"), {}, QStringLiteral("NIMI"));
        if (!tietokantaAukeaa(nimi, tietokanta)) return;
        if (!TempKansioValmis()) return;
        gFirmanPolku = kansio;
        gYrityksenNimi = nimi;
        gYritysAvattu = true;
        gdbkvx = tietokanta;
        PoistaTyotiedostot();
        // What killed runs of this account left in the company folder goes as it opens.
        rt::sweepWriteWork(gFirmanPolku);
        if (!avaus.vaihe(gFirmanPolku + QStringLiteral("aikleima.oma"))) return;
        EuroBasYht2::se_Aikaleima(gYrityksenNimi, gFirmanPolku, QStringLiteral("alkoi"));
        if (!avaus.vaihe(gdbkvx)) return;
        KoAstuote::LisaaKentatTietokantaan();
        if (!avaus.vaihe(gFirmanPolku + QStringLiteral("vamuutos.log"))) return;
        if (liitokset().alustaVarastonmuutosloki) liitokset().alustaVarastonmuutosloki();
        // The stage's launcher makes the VAT accounts file and the working rows.
        if (!avaus.vaihe(gFirmanPolku + QStringLiteral("perusalv.oma"))) return;
        avaaVaihe(tila);
    });
}

void AvaaYritys(const QString& kansio, const QString& nimi) {
    Jalki jalki(gDataKansio + QStringLiteral("siiryrit.txt"));
    Avaus avaus(true);
    EuroBasYht2::suojattu(
        24, QStringLiteral("frmYritykset"), QStringLiteral("cmdSiirryYritykseen_Click"), [&] {
            jalki(QStringLiteral("1"));
            forms::setMousePointer(forms::vbHourglass);
            bool poistettu = false;
            if (!tietokantaAukeaa(nimi,
                                  kansio + QLatin1Char('/') + QFileInfo(kansio).fileName() + QStringLiteral(".kvx"),
                                  &poistettu)) {
                // The list was made before another workstation deleted the company: it is made
                // anew from the folders there are.
                if (poistettu) {
                    if (frmYritykset* lista = forms::loadedInstance<frmYritykset>()) lista->Unload();
                    forms::instance<frmYritykset>().Show();
                }
                return;
            }
            // The stage's working rows live in the temporary folder.
            if (!TempKansioValmis()) return;
            gFirmanPolku = kansio + QLatin1Char('/');
            jalki(QStringLiteral("2 / gFirmanPolku = ") + gFirmanPolku);
            gYrityksenNimi = nimi;
            jalki(QStringLiteral("3 / gYrityksenNimi = ") + gYrityksenNimi);
            gYritysAvattu = true;
            gdbkvx = gFirmanPolku + QFileInfo(kansio).fileName() + QStringLiteral(".kvx");
            jalki(QStringLiteral("4 / gdbkvx = ") + gdbkvx);
            jalki(QStringLiteral("5"));
            if (frmYritykset* lista = forms::loadedInstance<frmYritykset>()) lista->Unload();
            const QList<bool> olivat = PoistaTyotiedostot();
            // What killed runs of this account left in the company folder goes as it opens.
            rt::sweepWriteWork(gFirmanPolku);
            const char* const etuliite[] = {"6  / ", "7 / ", "8 / ", "9 / "};
            for (int i = 0; i < 4; ++i)
                jalki(QString::fromLatin1(etuliite[i]) +
                      (olivat.at(i) ? QStringLiteral("-1") : QStringLiteral("0")));
            jalki(QStringLiteral("10"));
            if (!avaus.vaihe(gFirmanPolku + QStringLiteral("aikleima.oma"))) return;
            EuroBasYht2::se_Aikaleima(gYrityksenNimi, gFirmanPolku, QStringLiteral("alkoi"));
            jalki(QStringLiteral("11"));
            if (!avaus.vaihe(gdbkvx)) return;
            KoAstuote::LisaaKentatTietokantaan();
            jalki(QStringLiteral("12"));
            if (!avaus.vaihe(gFirmanPolku + QStringLiteral("vamuutos.log"))) return;
            if (liitokset().alustaVarastonmuutosloki) liitokset().alustaVarastonmuutosloki();
            jalki(QStringLiteral("13"));
            if (!avaus.vaihe(gFirmanPolku + QStringLiteral("perusalv.oma"))) return;
            if (liitokset().alustaPerusAlv) {
                liitokset().alustaPerusAlv();
                if (avaus.pysahtyi()) return;
                frmMDI& mdi = forms::instance<frmMDI>();
                mdi.datALV.setDatabaseName(gFirmanPolku + QStringLiteral("perusalv.oma"));
                mdi.datALV.setRecordSource(QStringLiteral("AlvTilit"));
                mdi.datALV.Refresh();
                auto rs = mdi.datALV.Recordset();
                if (!rs.isNothing() && !(rs.Bof() && rs.Eof())) {
                    rs.MoveLast();
                    rs.MoveFirst();
                }
            }
            // The sales stage makes its working rows in the temporary folder.
            if (!avaus.vaihe(gTempKansio)) return;
            Tyovaihe::KaynnistaMyyntivaihe();
            if (avaus.pysahtyi()) return;
            jalki(QStringLiteral("14"));
            forms::setMousePointer(forms::vbDefault);
        });
    forms::setMousePointer(forms::vbDefault);
}

void PuraIkkunat() {
    const std::vector<forms::Form*> kaikki = forms::Forms();
    for (auto it = kaikki.rbegin(); it != kaikki.rend(); ++it) {
        // A window unloaded by an earlier one (a main window's children) is skipped.
        const std::vector<forms::Form*> nyt = forms::Forms();
        if (std::find(nyt.begin(), nyt.end(), *it) != nyt.end()) (*it)->Unload();
    }
}

void LopetaOhjelma() {
    PuraIkkunat();
    // A stay whose end a full disk kept from being written gets it now, if there is room.
    EuroBasYht2::se_AikaleimaOdottavaLoppu();
    if (liitokset().lopetaOhjelma) liitokset().lopetaOhjelma();
}

void Lopeta() {
    EuroBasYht2::suojattu(5005, QStringLiteral("Aloitus"), QStringLiteral("Lopeta"), [&] {
        if (forms::MsgBox(QString::fromUtf8(kLopetusKysymys), forms::vbYesNo + forms::vbQuestion) !=
            forms::vbYes)
            return;
        // Leaving goes to its end on a full disk too: what could not be saved (the stamp, window
        // places, column widths) is told once, in one box, before the backup.
        EuroBasYht2::Kirjoitusketju ketju(EuroBasYht2::Kirjoitusketju::Tapa::Keraa);
        EuroBasYht2::se_Aikaleima(gYrityksenNimi, gFirmanPolku, QStringLiteral("päättyi"));
        gLopetetaan = true;
        // An order that could not be saved keeps its window, and the program stays: the user
        // frees room and saves, or quits again and answers No.
        if (!EuroBasYhteinen::se_UnloadMDIchildren()) {
            gLopetetaan = false;
            EuroBasYht2::Kirjoitusketju::eiTehty(QStringLiteral("Ohjelmaa ei lopetettu."));
            return;
        }
        if (frmMDI* mdi = forms::loadedInstance<frmMDI>()) mdi->Unload();
        EuroBasYht2::Kirjoitusketju::kerroTallentamattomat();
        LopetaOhjelma();
    });
}

void LopetaYrLuett() {
    EuroBasYht2::suojattu(5005, QStringLiteral("Aloitus"), QStringLiteral("LopetaYrLuett"), [&] {
        if (forms::MsgBox(QString::fromUtf8(kLopetusKysymys), forms::vbYesNo + forms::vbQuestion) !=
            forms::vbYes)
            return;
        LopetaOhjelma();
    });
}

QString KentanNimi(db::Recordset& rs, int n) {
    return rs.Fields(n).Name();
}

} // namespace Aloitus

namespace EuroBasYht2 {

QString fe_AsennuspolunVaroitus(const QString& polku) {
    QString lista;
    const std::pair<const char*, const char*> merkit[] = {{" ", "   välilyönti"},
                                                          {"\\\\", "   \\\\"},
                                                          {"[", "   ["},
                                                          {"]", "   ]"},
                                                          {"'", "   heittomerkki '"}};
    for (const auto& [etsi, rivi] : merkit) {
        if (polku.contains(QString::fromUtf8(etsi))) lista += QString::fromUtf8(rivi) + QLatin1Char('\n');
    }
    if (lista.isEmpty()) return {};
    const QString ohjelma = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
    return QStringLiteral("Ohjelma on asennettu polkuun, jossa on seuraavia merkkejä:\n") + lista +
           QStringLiteral("Ne voivat aiheuttaa pulmaa ohjelman toiminnassa.\n") +
           QStringLiteral("Asenna ohjelma mieluummin esimerkiksi kansioon ~/") + ohjelma;
}

void se_TarkistaAsennuspolku() {
    const QString varoitus = fe_AsennuspolunVaroitus(fe_apppath());
    if (!varoitus.isEmpty()) forms::MsgBox(varoitus, forms::vbOKOnly);
}

} // namespace EuroBasYht2

namespace basVersio {
void se_AsetaVersio() {
    gVersioPvm = QStringLiteral("26.10.2018");
}
} // namespace basVersio
