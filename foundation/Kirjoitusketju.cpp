#include "foundation/Kirjoitusketju.h"

#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/FileRefusals.h"

#include <QDir>

#include <optional>

namespace EuroBasYht2 {
namespace {

struct Ketju {
    Kirjoitusketju::Tapa tapa;
    QString vaihe;           // the file the step under way writes
    bool pysahtyi = false;   // a full disk stopped it (Pysahtyy)
    bool kerrottu = false;   // and the user has been told
    QString taysi;           // the file that met the full disk
    QStringList tallentamatta; // the files not saved (Keraa), in the order met
};

std::optional<Ketju>& ketju() {
    static std::optional<Ketju> k;
    return k;
}

const bool g_nollaus = (Globaalit::addSharedStateReset([] { ketju().reset(); }), true);

QString nimettyna(const QString& tiedosto) {
    return QDir::toNativeSeparators(tiedosto);
}

} // namespace

Kirjoitusketju::Kirjoitusketju(Tapa tapa) {
    if (ketju()) return;
    ketju().emplace(Ketju{tapa});
    m_oma = true;
}

Kirjoitusketju::~Kirjoitusketju() {
    if (m_oma) ketju().reset();
}

void Kirjoitusketju::vaihe(const QString& tiedosto) {
    if (m_oma) ketju()->vaihe = tiedosto;
}

bool Kirjoitusketju::pysahtyi() const {
    return ketju() && ketju()->pysahtyi;
}

void Kirjoitusketju::kerroPysahdys(const QString& alku) {
    if (!m_oma || !ketju()->pysahtyi || ketju()->kerrottu) return;
    ketju()->kerrottu = true;
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(alku + QLatin1Char(' ') + rt::fullDiskOfFileMessage(ketju()->taysi) +
                      QStringLiteral(" Vapauta levyltä tilaa ja yritä sitten uudelleen."),
                  forms::vbExclamation);
}

void Kirjoitusketju::kerroTallentamattomat() {
    if (!ketju() || ketju()->tallentamatta.isEmpty()) return;
    const QStringList tiedostot = std::exchange(ketju()->tallentamatta, {});
    QString teksti;
    if (tiedostot.size() == 1) {
        teksti = rt::fullDiskOfFileMessage(tiedostot.first()) +
                 QStringLiteral(" Sen aiemmin tallennetut tiedot ovat voimassa ennallaan.");
    } else {
        QStringList levyt;
        for (const QString& t : tiedostot)
            if (const QString levy = rt::diskOf(t); !levyt.contains(levy)) levyt << levy;
        // One disk is named once; files of several disks each with their own.
        teksti = levyt.size() == 1
                     ? QStringLiteral("Näitä tiedostoja ei voitu tallentaa, koska niiden levy (%1) on täynnä:\n\n")
                           .arg(levyt.first())
                     : QStringLiteral("Näitä tiedostoja ei voitu tallentaa, koska levy on täynnä:\n\n");
        for (const QString& t : tiedostot)
            teksti += nimettyna(t) +
                      (levyt.size() == 1 ? QString() : QStringLiteral(" (levy ") + rt::diskOf(t) + QLatin1Char(')')) +
                      QLatin1Char('\n');
        teksti += QStringLiteral("\nNiiden aiemmin tallennetut tiedot ovat voimassa ennallaan.");
    }
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(teksti, forms::vbExclamation);
}

bool Kirjoitusketju::ota(const korvio::RuntimeError& virhe, const QString& tiedosto) {
    if (!ketju() || virhe.number != korvio::err::DiskFull) return false;
    QString nimi = tiedosto;
    if (const auto* f = dynamic_cast<const rt::FileError*>(&virhe); f && !f->path.isEmpty()) nimi = f->path;
    if (nimi.isEmpty()) nimi = ketju()->vaihe;
    Ketju& k = *ketju();
    // A file that cannot be named is reported as any failure is.
    if (k.tapa == Tapa::Keraa && nimi.isEmpty()) return false;
    if (k.tapa == Tapa::Pysahtyy) {
        // The first is told; what the stopped chain meets after it is the same disk again.
        if (!k.pysahtyi) {
            k.pysahtyi = true;
            k.taysi = nimi;
        }
    } else if (!k.tallentamatta.contains(nimi)) {
        k.tallentamatta << nimi;
    }
    return true;
}

bool fe_KirjoitusSeis() {
    return ketju() && ketju()->tapa == Kirjoitusketju::Tapa::Pysahtyy && ketju()->pysahtyi;
}

} // namespace EuroBasYht2
