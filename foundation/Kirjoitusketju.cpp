#include "foundation/Kirjoitusketju.h"

#include "foundation/Globaalit.h"
#include "platform/forms/Act.h"
#include "platform/forms/Forms.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/FileRefusals.h"

#include <QDir>
#include <QHash>

#include <cerrno>
#include <memory>
#include <vector>

namespace EuroBasYht2 {
namespace {

struct Ketju {
    Kirjoitusketju::Tapa tapa;
    bool teko = false;       // an act of the user began it
    QString vaihe;           // the file the step under way writes
    bool pysahtyi = false;   // a full disk stopped it (Teko, Pysahtyy)
    bool kerrottu = false;   // and the user has been told
    bool taysiLevy = false;  // a full disk met it (any kind)
    QString taysi;           // the file that first met the full disk
    QStringList tiedostot;   // the files that met it, in the order met ("" for one not named)
    QHash<QString, QString> kertomukset; // a file's failure as its routine told it (what was kept)
    QStringList eiTehty;     // what the act did not do for it, to be said first
};

// The running chains, innermost last: an act inside a modal window of another has its own.
std::vector<std::unique_ptr<Ketju>>& ketjut() {
    static std::vector<std::unique_ptr<Ketju>> k;
    return k;
}

Ketju* nykyinen() {
    return ketjut().empty() ? nullptr : ketjut().back().get();
}

const bool g_nollaus = (Globaalit::addSharedStateReset([] { ketjut().clear(); }), true);

// Every act of the window system runs as a chain of writes.
const bool g_teot = (forms::setActHooks({[] { Kirjoitusketju::aloitaTeko(); }, [] { Kirjoitusketju::lopetaTeko(); },
                                         [](const korvio::RuntimeError& e) { return Kirjoitusketju::ota(e); }}),
                     true);

QString nimettyna(const QString& tiedosto) {
    if (const QString kansio = os::tempFolderHolding(tiedosto); !kansio.isEmpty())
        return QDir::toNativeSeparators(kansio) + QStringLiteral(" (ohjelman väliaikaiskansio)");
    return QDir::toNativeSeparators(tiedosto);
}

QString levyOf(const QString& tiedosto) {
    const QString kansio = os::tempFolderHolding(tiedosto);
    return rt::diskOf(kansio.isEmpty() ? tiedosto : kansio);
}

const QString kVapauta = QStringLiteral("Vapauta levyltä tilaa ja yritä sitten uudelleen.");

// The files of the list, each once, as the user knows them (the temporary folder's work files as
// that folder); a file not named is left out.
QStringList kayttajanTiedostot(const QStringList& tiedostot) {
    QStringList nimet;
    for (const QString& t : tiedostot) {
        if (t.isEmpty()) continue;
        const QString kansio = os::tempFolderHolding(t);
        const QString nimi = kansio.isEmpty() ? t : kansio;
        if (!nimet.contains(nimi)) nimet << nimi;
    }
    return nimet;
}

// One file that met a full disk, as its routine told it where it said more than that (that the
// earlier file is as it was), with the disk named; else as fe_TaysiLevyTeksti tells it.
QString tiedostonTeksti(const Ketju& k, const QString& tiedosto) {
    const QString kerrottu = k.kertomukset.value(tiedosto);
    const QString yleinen = korvio::diskFullMessage();
    if (!kerrottu.endsWith(yleinen) || kerrottu.size() == yleinen.size()) return fe_TaysiLevyTeksti(tiedosto);
    return kerrottu.chopped(yleinen.size()) + QStringLiteral("Sen levy (%1) on täynnä.").arg(levyOf(tiedosto));
}

// One box for the files that met a full disk. `loppu` ends it (what to do, or what was kept).
QString tiedostojenViesti(const Ketju& k, const QStringList& tiedostot, const QString& loppu) {
    const QStringList nimet = kayttajanTiedostot(tiedostot);
    if (nimet.isEmpty()) return korvio::diskFullMessage();
    if (nimet.size() == 1) return tiedostonTeksti(k, nimet.first()) + QLatin1Char(' ') + loppu;
    QStringList levyt;
    for (const QString& t : nimet)
        if (const QString levy = levyOf(t); !levyt.contains(levy)) levyt << levy;
    // One disk is named once; files of several disks each with their own.
    QString teksti = levyt.size() == 1
                         ? QStringLiteral("Näitä tiedostoja ei voitu tallentaa, koska niiden levy (%1) on täynnä:\n\n")
                               .arg(levyt.first())
                         : QStringLiteral("Näitä tiedostoja ei voitu tallentaa, koska levy on täynnä:\n\n");
    for (const QString& t : nimet)
        teksti += nimettyna(t) +
                  (levyt.size() == 1 ? QString() : QStringLiteral(" (levy ") + levyOf(t) + QLatin1Char(')')) +
                  QLatin1Char('\n');
    return teksti + QLatin1Char('\n') + loppu;
}

void nayta(const QString& teksti) {
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(teksti, forms::vbExclamation);
}

// What is left untold of a chain that ends: the act's box.
void kerroLoput(Ketju& k) {
    if (k.kerrottu || (!k.pysahtyi && k.tiedostot.isEmpty())) return;
    k.kerrottu = true;
    QString teksti = tiedostojenViesti(k, k.tiedostot, kVapauta);
    // What was not done comes first; a list of files starts a paragraph of its own.
    if (!k.eiTehty.isEmpty())
        teksti = k.eiTehty.join(QLatin1Char(' ')) +
                 (kayttajanTiedostot(k.tiedostot).size() > 1 ? QStringLiteral("\n\n") : QStringLiteral(" ")) + teksti;
    nayta(teksti);
}

} // namespace

Kirjoitusketju::Kirjoitusketju(Tapa tapa) {
    Ketju* k = nykyinen();
    if (k && k->teko && k->tapa == Tapa::Teko && tapa != Tapa::Teko) {
        // The act is opening or leaving a company: its chain is of that kind for as long as
        // this object lives.
        m_aiempi = k->tapa;
        k->tapa = tapa;
        m_vaihtoi = m_kerrottava = true;
        return;
    }
    if (k) return;
    ketjut().push_back(std::make_unique<Ketju>(Ketju{tapa}));
    m_oma = m_kerrottava = true;
}

Kirjoitusketju::~Kirjoitusketju() {
    if (m_vaihtoi) {
        if (Ketju* k = nykyinen()) k->tapa = m_aiempi;
        return;
    }
    if (!m_oma || ketjut().empty()) return;
    std::unique_ptr<Ketju> k = std::move(ketjut().back());
    ketjut().pop_back();
    try {
        kerroLoput(*k);
    } catch (...) {
    }
}

void Kirjoitusketju::vaihe(const QString& tiedosto) {
    if (m_kerrottava && nykyinen()) nykyinen()->vaihe = tiedosto;
}

bool Kirjoitusketju::pysahtyi() const {
    return nykyinen() && nykyinen()->pysahtyi;
}

void Kirjoitusketju::kerroPysahdys(const QString& alku) {
    Ketju* k = nykyinen();
    if (!m_kerrottava || !k || !k->pysahtyi || k->kerrottu) return;
    k->kerrottu = true;
    nayta(alku + QLatin1Char(' ') +
          (k->taysi.isEmpty() ? korvio::diskFullMessage() : tiedostonTeksti(*k, k->taysi) + QLatin1Char(' ') + kVapauta));
}

void Kirjoitusketju::kerroTallentamattomat() {
    Ketju* k = nykyinen();
    if (!k || k->tiedostot.isEmpty()) return;
    const QStringList tiedostot = std::exchange(k->tiedostot, {});
    const QStringList nimet = kayttajanTiedostot(tiedostot);
    nayta(tiedostojenViesti(*k, tiedostot, nimet.size() == 1
                                           ? QStringLiteral("Sen aiemmin tallennetut tiedot ovat voimassa ennallaan.")
                                           : QStringLiteral("Niiden aiemmin tallennetut tiedot ovat voimassa ennallaan.")));
}

bool Kirjoitusketju::ota(const korvio::RuntimeError& virhe, const QString& tiedosto) {
    Ketju* k = nykyinen();
    if (!k || virhe.number != korvio::err::DiskFull) return false;
    QString nimi = tiedosto;
    if (const auto* f = dynamic_cast<const rt::FileError*>(&virhe); f && !f->path.isEmpty()) nimi = f->path;
    if (nimi.isEmpty()) nimi = k->vaihe;
    if (k->tapa != Tapa::Keraa && !k->pysahtyi) {
        // The first is the one told; what the stopped chain meets after it is the same disk.
        k->pysahtyi = true;
        k->taysi = nimi;
    }
    k->taysiLevy = true;
    if (!k->tiedostot.contains(nimi)) k->tiedostot << nimi;
    // What the routine said of the file beyond the full disk (the earlier file kept, the receipt
    // not made) is kept; the bare "could not write" of the runtime is said better below.
    if (!nimi.isEmpty() && !k->kertomukset.contains(nimi) && virhe.description.contains(QDir::toNativeSeparators(nimi)) &&
        virhe.description != rt::fileError(korvio::err::DiskFull, nimi, ENOSPC).description)
        k->kertomukset.insert(nimi, virhe.description);
    return true;
}

void Kirjoitusketju::eiTehty(const QString& mita) {
    if (Ketju* k = nykyinen(); k && !k->eiTehty.contains(mita)) k->eiTehty << mita;
}

bool Kirjoitusketju::taysiLevy() {
    return nykyinen() && nykyinen()->taysiLevy;
}

void Kirjoitusketju::aloitaTeko() {
    auto k = std::make_unique<Ketju>(Ketju{Tapa::Teko});
    k->teko = true;
    ketjut().push_back(std::move(k));
}

void Kirjoitusketju::lopetaTeko() {
    // The chain leaves the list before its box is shown: what the box's own loop runs is an act
    // of its own.
    if (ketjut().empty() || !ketjut().back()->teko) return;
    std::unique_ptr<Ketju> k = std::move(ketjut().back());
    ketjut().pop_back();
    kerroLoput(*k);
}

bool fe_KirjoitusSeis() {
    const Ketju* k = nykyinen();
    return k && k->tapa == Kirjoitusketju::Tapa::Pysahtyy && k->pysahtyi;
}

QString fe_TaysiLevyTeksti(const QString& polku) {
    if (const QString kansio = os::tempFolderHolding(polku); !kansio.isEmpty())
        return QStringLiteral("Ohjelman väliaikaiskansioon %1 ei mahtunut työtiedostoa, koska sen levy (%2) on täynnä.")
            .arg(QDir::toNativeSeparators(kansio), rt::diskOf(kansio));
    return rt::fullDiskOfFileMessage(polku);
}

} // namespace EuroBasYht2
