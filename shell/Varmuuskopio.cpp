// Folder backups: the run of the tree copy every folder backup uses (the automatic backup and
// the exit offer are in Automaattivarmuus.cpp), its messages and its last word on what it
// could not copy. Where the backup goes is found in VarmuuskopioPaikka.cpp, the new backup is
// built beside and swapped in by VarmuuskopioTyo.cpp, the question for room is in
// VarmuuskopioTila.cpp and the folder is copied by VarmuuskopioKopiointi.cpp.
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/VarmuuskopioAjo.h"
#include "shell/VarmuuskopioPuu.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace EuroBasYht2 {

int gKopioimattaLkm = 0;

namespace varmuusajo {

Ajo g_ajo;
QList<Puuttuva> g_puuttuvat;

namespace {

const bool g_ajonNollaus = (Globaalit::addSharedStateReset([] {
                                gKopioimattaLkm = 0;
                                g_puuttuvat.clear();
                            }),
                            true);

} // namespace

QString ryhmanNimi(gid_t gid)
{
    if (const group* g = ::getgrgid(gid))
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

void keskeyta(int number, const QString& text, bool kerroAiempi, const QString& lopuksi)
{
    throw Keskeytys{korvio::RuntimeError(number, text), kerroAiempi, lopuksi};
}

QString linkkiViesti(const QString& polku)
{
    return QStringLiteral("Varmuuskopiointi keskeytyi, koska kansio %1 on linkki, jonka kautta varmuuskopio ei "
                          "kirjoita. Poista linkki tai valitse varmuuskopiolle toinen kansio.")
        .arg(polku);
}

bool kirjoitusEstetty(int e)
{
    return e == EACCES || e == EPERM || e == EROFS;
}

bool levyTaynna(int e)
{
    return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

// The error of a write onto the disk that holds `fd`, as the backup tells it: a file system
// that says "not permitted" or "input/output error" when it has run out of room (FAT through
// FUSE does) is full all the same.
int levynVirhe(int fd, int e) {
    if (levyTaynna(e) || e == EROFS) return e;
    struct statvfs vs {};
    if (::fstatvfs(fd, &vs) == 0 && vs.f_blocks > 0 && vs.f_bavail == 0) return ENOSPC;
    return e;
}

// A folder of the backup that this account may not make or write. On a shared data root the
// automatic backup's message says it is a matter of rights and what the administrator runs;
// elsewhere (and on a read-only disk) the runtime's message that names the folder.
QString oikeusViesti(const QString& kansio, int e, bool puuttuu, const QString& ylempi)
{
    if (e == EROFS || !g_ajo.ryhma.kaytossa)
        return korvio::noWriteAccessMessage(puuttuu ? ylempi : kansio);
    const QString ryhma = ryhmanNimi(g_ajo.ryhma.gid);
    if (puuttuu)
        return QStringLiteral("Automaattisen varmuuskopion kansiota %1 ei voitu tehdä: sinulla ei ole oikeutta "
                              "kirjoittaa kansioon %2. Kyse on oikeuksista, ei puuttuvasta kansiosta. Pyydä "
                              "ylläpitäjää tekemään kansio yhteiselle ryhmälle %3 komennoilla\n"
                              "  sudo mkdir -p %1\n  sudo chgrp %3 %1\n  sudo chmod 2770 %1\n"
                              "tai valitse automaattiselle varmuuskopiolle toinen kansio (Tiedosto | Määritä "
                              "automaattinen varmuuskopiointi...).")
            .arg(kansio, ylempi, ryhma);
    return QStringLiteral("Automaattisen varmuuskopion kansioon %1 ei voitu kirjoittaa: sinulla ei ole siihen "
                          "oikeuksia. Kyse on oikeuksista, ei puuttuvasta kansiosta: kansion on kuuluttava "
                          "yhteiselle ryhmälle %2, jolla on siihen kirjoitusoikeus. Pyydä ylläpitäjää antamaan "
                          "komennot\n  sudo chgrp -R %2 %1\n  sudo chmod -R g+rwX %1\n"
                          "  sudo find %1 -type d -exec chmod g+s {} +\n"
                          "tai valitse automaattiselle varmuuskopiolle toinen kansio (Tiedosto | Määritä "
                          "automaattinen varmuuskopiointi...).")
        .arg(kansio, ryhma);
}

QString taysiViesti(const QString& kansio)
{
    return g_ajo.aiempi
               ? QStringLiteral("Varmuuskopiota ei voitu tehdä kansioon %1: levy on täynnä. Uusi varmuuskopio tehdään "
                                "ensin aiemman viereen, ja aiempi poistetaan vasta, kun uusi on valmis; levyllä ei "
                                "ole tilaa molemmille.")
                     .arg(kansio)
               : QStringLiteral("Varmuuskopiota ei voitu tehdä kansioon %1: levy on täynnä.").arg(kansio);
}

QString aiempiPoistettu() {
    QStringList l;
    if (g_ajo.aiempiPoistettu)
        l << QStringLiteral("Vanha varmuuskopio %1 poistettiin tilan tekemiseksi, joten kansiossa ei nyt ole "
                            "varmuuskopiota.")
                 .arg(g_ajo.kohde);
    for (const QString& vanha : g_ajo.poistetut)
        l << QStringLiteral("Vanha varmuuskopio %1 poistettiin tilan tekemiseksi.").arg(vanha);
    return l.join(QLatin1Char(' '));
}

// What the report of a run that could not finish says of the earlier backup. With none under
// the name nothing is said of earlier backups: there may be none at all.
QString aiempiEnnallaan()
{
    if (g_ajo.aiempiPoistettu || !g_ajo.poistetut.isEmpty())
        return QStringLiteral("Varmuuskopiota ei tehty. ") + aiempiPoistettu();
    return g_ajo.aiempi ? QStringLiteral("Aiempi varmuuskopio %1 on ennallaan.").arg(g_ajo.kohde)
                        : QStringLiteral("Varmuuskopiota ei tehty.");
}

QString vapautaTilaa()
{
    return QStringLiteral("Vapauta levytilaa tai valitse varmuuskopiolle toinen kansio ja yritä sitten uudelleen.");
}

// The run ends for a failure of the backup's folder `kansio`.
void kohdeEiKelpaa(const QString& kansio, int e)
{
    if (levyTaynna(e))
        keskeyta(korvio::err::DiskFull, taysiViesti(kansio), true, vapautaTilaa());
    if (kirjoitusEstetty(e))
        keskeyta(korvio::err::PermissionDenied, oikeusViesti(kansio, e));
    keskeyta(korvio::err::PathFileAccessError,
             QStringLiteral("Varmuuskopion kansioon %1 ei voitu kirjoittaa: %2.")
                 .arg(kansio, korvio::systemErrorText(e)),
             true, korvio::fileErrorAdvice(e));
}

// A folder on the way that could not be opened or made (`e`: why, an errno value).
void eiKansiota(const QString& polku, int e) {
    korvio::raise(korvio::err::PathNotFound, korvio::fileErrorMessage(polku, e));
}

// Whether the run must keep the earlier backup: it left out a database, or a file it could
// not read or copy. A plain file with a second name is told but does not stop the backup.
bool estyy()
{
    return std::any_of(g_puuttuvat.begin(), g_puuttuvat.end(),
                       [](const Puuttuva& p) { return p.tietokanta || p.syy != Syy::KovaLinkki; });
}

} // namespace varmuusajo

namespace varmuuspuu {

Ryhma juurenRyhma() {
    Ryhma r;
    struct stat st {};
    if (::stat(varmuusajo::nimi8(withoutTrailingSlash(fe_apppath())).constData(), &st) == 0 &&
        ((st.st_mode & S_ISGID) || st.st_gid != ::getegid())) {
        r.kaytossa = true;
        r.gid = st.st_gid;
        r.ryhmanOikeudet = st.st_mode & 0070;
    }
    return r;
}

namespace {

// A backup that failed: a full disk is no fault of the program, so it is told in a box (once,
// also while leaving a company, whose other files not saved are told apart); anything else is
// reported in the problem window.
void kerroVirhe(const korvio::RuntimeError& virhe)
{
    if (virhe.number != korvio::err::DiskFull) {
        se_Pulma(virhe, 4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
        return;
    }
    QString teksti = virhe.description.isEmpty() ? korvio::diskFullMessage() : virhe.description;
    // A full disk met outside the run's own words (a file of the backup folder) names the folder.
    if (!teksti.startsWith(QLatin1String("Varmuuskopiota ")))
        teksti = QStringLiteral("Varmuuskopiota ei voitu tehdä kansioon %1. ").arg(varmuusajo::g_ajo.kohde) + teksti;
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(teksti, forms::vbExclamation, QStringLiteral("Varmuuskopiointi"));
}

} // namespace

bool kopioiPuu(const QString& source, const QString& target, const Ajonohjeet& ohjeet)
{
    using namespace varmuusajo;
    g_puuttuvat.clear();
    g_ajo = {};
    g_ajo.ryhma = ohjeet.ryhma;
    g_ajo.tilalle = ohjeet.tilalle;
    g_ajo.juuri = juurenRyhma();
    g_ajo.kohde = QDir::cleanPath(QFileInfo(withoutTrailingSlash(target)).absoluteFilePath());
    try {
        const Kansio lahde = avaaKansio(withoutTrailingSlash(source));
        Paikka paikka = avaaPaikka(g_ajo.kohde);
        g_ajo.aiempi = paikka.aiempi;
        // The earlier backup is replaced whole: never when it is the folder being copied, the
        // data root or the open company, or holds one of them; nor is a backup made among the
        // companies of the data root.
        const QString juuri = withoutTrailingSlash(fe_apppath());
        if (paikka.aiempi) {
            for (const QString& suojattu : {withoutTrailingSlash(source), juuri, withoutTrailingSlash(gFirmanPolku)}) {
                if (!suojattu.isEmpty() && onSisalla(suojattu, paikka.laite, paikka.solmu))
                    keskeyta(korvio::err::PathFileAccessError,
                             QStringLiteral("Varmuuskopiota ei tehty: varmuuskopion kansio %1 on sama kuin kansio %2 "
                                            "tai sisältää sen, eikä ohjelma korvaa sitä varmuuskopiolla. Valitse "
                                            "varmuuskopiolle toinen kansio.")
                                 .arg(g_ajo.kohde, suojattu),
                             false);
            }
        }
        struct stat ylempi {};
        struct stat data {};
        const bool juuriLoytyi = ::stat(nimi8(juuri).constData(), &data) == 0;
        if (juuriLoytyi && ::fstat(paikka.ylempi.fd(), &ylempi) == 0 && ylempi.st_dev == data.st_dev &&
            ylempi.st_ino == data.st_ino)
            keskeyta(korvio::err::PathFileAccessError,
                     QStringLiteral("Varmuuskopiota ei tehty: varmuuskopion kansio %1 olisi yrityskansioiden joukossa "
                                    "kansiossa %2. Valitse varmuuskopiolle toinen kansio.")
                         .arg(g_ajo.kohde, juuri),
                     false);
        // A backup in the data root is kept out of the company list and of the backup of every
        // company: its folder is marked before anything is copied.
        merkitseVarmuuskansio(paikka, ohjeet.pohja.isEmpty() ? QFileInfo(g_ajo.kohde).path() : ohjeet.pohja);
        Walk w;
        w.kohdeLaite = paikka.laite;
        w.kohdeSolmu = paikka.solmu;
        struct stat f {};
        if (!ohjeet.filterFolder.isEmpty() &&
            ::stat(nimi8(withoutTrailingSlash(ohjeet.filterFolder)).constData(), &f) == 0) {
            w.suodatus = true;
            w.suodatinLaite = f.st_dev;
            w.suodatinSolmu = f.st_ino;
        }
        w.keptName = ohjeet.keptName;
        w.dbExtension = ohjeet.dbExtension;
        // The backup of every company copies the data root: the folders of backups in it stay out.
        const struct stat lahteena = lahde.tila();
        w.ohitaVarmuuskansiot = juuriLoytyi && lahteena.st_dev == data.st_dev && lahteena.st_ino == data.st_ino;
        // From here on a full disk may ask to let the earlier backup go.
        g_ajo.paikka = &paikka;
        const std::unique_ptr<Ajo, void (*)(Ajo*)> ohi(&g_ajo, [](Ajo* a) { a->paikka = nullptr; });
        Tyo tyo(paikka);
        walk(lahde, tyo.kansio(), w);
        if (estyy())
            return false; // the work goes with `tyo`; se_KerroPuuttuvat tells why
        tyo.paikalleen();
        g_ajo.valmis = true;
        return true;
    } catch (const Keskeytys& k) {
        // The report says the run stopped: what it had not copied by then is no news.
        g_puuttuvat.clear();
        if (k.valinta) {
            // The user kept the earlier backup: told as what it is, nothing to report or log.
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(k.virhe.description, forms::vbInformation, QStringLiteral("Varmuuskopiointi"));
            return false;
        }
        korvio::RuntimeError virhe = k.virhe;
        if (k.kerroAiempi)
            virhe.description += QLatin1Char(' ') + aiempiEnnallaan();
        if (!k.lopuksi.isEmpty())
            virhe.description += QLatin1Char(' ') + k.lopuksi;
        kerroVirhe(virhe);
    } catch (const korvio::RuntimeError& e) {
        g_puuttuvat.clear();
        kerroVirhe(e);
    } catch (...) {
        g_puuttuvat.clear();
        se_Pulma(4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
    }
    return false;
}

} // namespace varmuuspuu

void se_LuoHaketKopTstot(const QString& source, const QString& target, const QString& filterFolder,
                         const QString& keptName, const QString& dbExtension, const QString& pohja)
{
    varmuuspuu::Ajonohjeet ohjeet;
    ohjeet.filterFolder = filterFolder;
    ohjeet.keptName = keptName;
    ohjeet.dbExtension = dbExtension;
    ohjeet.pohja = pohja;
    varmuuspuu::kopioiPuu(source, target, ohjeet);
}

bool se_KerroPuuttuvat() {
    using namespace varmuusajo;
    if (g_puuttuvat.isEmpty()) return false;
    const QString nl = QStringLiteral("\n");
    QStringList tietokannat;
    QStringList rivit;
    QStringList kovat;
    bool lukemattomia = false;
    for (const Puuttuva& p : g_puuttuvat) {
        if (p.tietokanta) tietokannat << QFileInfo(p.polku).fileName();
        QString syy;
        switch (p.syy) {
        case Syy::KovaLinkki:
            syy = QStringLiteral("tiedostolla on toinenkin nimi (kova linkki)");
            kovat << p.polku;
            break;
        case Syy::EiTiedosto:
            syy = QStringLiteral("sen nimellä on linkki tai muu kuin tavallinen tiedosto");
            break;
        case Syy::Lukematon:
            syy = QStringLiteral("tiedostoa ei voitu lukea");
            lukemattomia = true;
            break;
        case Syy::Vaihtui:
            syy = QStringLiteral("tiedosto vaihtui kesken varmuuskopioinnin");
            break;
        case Syy::Virhe:
            syy = QStringLiteral("kopiointi epäonnistui");
            break;
        case Syy::Kansio:
            syy = QStringLiteral("kansiota ei voitu lukea");
            break;
        }
        if (!p.selitys.isEmpty()) syy += QStringLiteral(" (") + p.selitys + QLatin1Char(')');
        rivit << p.polku + QStringLiteral(": ") + syy;
    }
    QString teksti =
        tietokannat.isEmpty()
            ? QStringLiteral("Varmuuskopio jäi vajaaksi: kaikkia yrityksen tiedostoja ei kopioitu.")
        : tietokannat.size() == 1
            ? QStringLiteral("Varmuuskopio jäi vajaaksi: tietokantaa %1 ei kopioitu.").arg(tietokannat[0])
            : QStringLiteral("Varmuuskopio jäi vajaaksi: tietokantoja %1 ei kopioitu.")
                  .arg(tietokannat.join(QStringLiteral(", ")));
    teksti += nl + nl + QStringLiteral("Kopioimatta jäivät:") + nl + rivit.join(nl) + nl + nl;
    if (g_ajo.valmis)
        teksti += QStringLiteral("Varmuuskopiokansiossa ei ole niistä vanhempaakaan kopiota.");
    else if (g_ajo.aiempiPoistettu || !g_ajo.poistetut.isEmpty())
        teksti += QStringLiteral("Keskeneräistä varmuuskopiota ei tallennettu. ") + aiempiPoistettu();
    else if (g_ajo.aiempi)
        teksti += QStringLiteral("Keskeneräistä varmuuskopiota ei otettu käyttöön: aiempi varmuuskopio %1 on "
                                 "ennallaan.")
                      .arg(g_ajo.kohde);
    else
        teksti += QStringLiteral("Keskeneräistä varmuuskopiota ei tallennettu.");
    for (const QString& k : kovat)
        teksti +=
            nl + nl +
            QStringLiteral("Tee tiedostosta %1 oma kopio, jolla on vain tämä nimi: sulje ohjelma kaikissa "
                           "työasemissa ja anna komennot cp -p \"%1\" \"%1.uusi\" ja mv \"%1.uusi\" \"%1\" "
                           "(tai pyydä ylläpitäjää tekemään se).")
                .arg(k);
    if (lukemattomia)
        teksti +=
            nl + nl +
            QStringLiteral("Tiedostot, joita ei voitu lukea, ovat luettelossa %1; kun ohjelma on suljettu kaikissa "
                           "työasemissa (tai tiedostoihin on saatu lukuoikeus), ne voidaan kopioida.")
                .arg(fe_KopioimattomatLista());
    teksti += nl + nl + QStringLiteral("Tee varmuuskopio sitten uudelleen.");
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(teksti, forms::vbExclamation, QStringLiteral("Varmuuskopiointi"));
    return true;
}

} // namespace EuroBasYht2
