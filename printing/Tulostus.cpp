#include "printing/Tulostus.h"

#include "orders/calc/RekisteriinTallennus.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tarraikkunat.h"
#include "printing/Tulostusajo.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/frmTulostin.h"
#include "shell/frmYritykset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace Tulostus {

void asenna() {
    Aloitus::yritysluettelonIkkunat().tulostimenKysyminen = [] {
        forms::instance<frmTulostimenKysyminen>().Show(forms::vbModal);
    };
    Aloitus::yritysluettelonIkkunat().kopioiLomakesovitukset =
        LsTiedosto::KopioiLomakesovituksetYrityksenKansioon;
    auto& asetukset = Tilausikkunayhteiset::tulostusasetukset();
    asetukset.fontit = avaaFontit;
    asetukset.logot = avaaLogot;
    asetukset.vasenMarginaali = kysyVasenMarginaali;
    // Label sheets of the registers and of the sales order's rows.
    Tarrat::asenna();
    asetukset.tulostuskomennot = [](forms::Form& ikkuna) {
        if (auto* w = dynamic_cast<frmMyyntitilaus*>(&ikkuna))
            Tulostusajo::kytke(*w);
        else if (auto* o = dynamic_cast<frmOstotilaus*>(&ikkuna))
            Tulostusajo::kytke(*o);
    };
    asetukset.kateiskuitti = [](forms::Form& ikkuna) {
        if (auto* w = dynamic_cast<frmMyyntitilaus*>(&ikkuna)) {
            Tulostusajo::Merkit merkit;
            merkit.kateiskuitti = true;
            Tulostusajo::TulostaMyyntitilaus2(*w, merkit);
        }
    };
}

void avaaFontit() {
    forms::instance<frmFontit>().Show(forms::vbModal);
}

void avaaLogot() {
    forms::instance<frmLogo>().Show(forms::vbModal);
}

void kysyVasenMarginaali() {
    LsTulosta::se_KysyVasenMarginaali();
}

QStringList omatLomakesovitukset() {
    return {QStringLiteral("mytilaus.lom"), QStringLiteral("ostilaus.lom"), QStringLiteral("lahete.lom"),
            QStringLiteral("kuitti.lom"), QStringLiteral("osoite.lom")};
}

namespace {

// Earlier shipped versions of the program's own layouts, by the SHA-256 of their bytes: the
// delivery note before its footer carried the street address and BIC.
struct AiempiVersio {
    const char* nimi;
    const char* sha256;
};
constexpr AiempiVersio kAiemmatVersiot[] = {
    {"lahete.lom", "033bd6dc1ddc13c48caf71c3ef17d6052eb8b119645fdb384e371b4dda2f99a5"},
    {"lahete.lom", "fccfb39f8da2b6d325e95ebd4c658be86edf1a87e8741b6dd9fb7f59a85019c6"},
};

// True when the file holds, byte for byte, an earlier shipped version of the layout: nobody
// has edited it, so the current version may take its place.
bool aiempiVersio(const QString& nimi, const QString& polku) {
    QByteArray tavut;
    try {
        tavut = rt::readFileBytes(polku); // a plain file only, never another account's link
    } catch (const korvio::RuntimeError&) {
        return false;
    }
    const QByteArray summa = QCryptographicHash::hash(tavut, QCryptographicHash::Sha256).toHex();
    for (const AiempiVersio& v : kAiemmatVersiot)
        if (nimi == QLatin1String(v.nimi) && summa == v.sha256) return true;
    return false;
}

} // namespace

void asennaLomakesovitukset(const QString& kansio) {
    const QDir kohde(kansio);
    if (kansio.isEmpty() || !kohde.exists()) return;
    for (const QString& nimi : omatLomakesovitukset()) {
        const QString polku = kohde.filePath(nimi);
        if (QFile::exists(polku) && !aiempiVersio(nimi, polku)) continue;
        QFile lahde(QStringLiteral(":/lomakkeet/") + nimi);
        if (!lahde.open(QIODevice::ReadOnly)) continue;
        // The bytes as they are: Windows-1252 with CR LF, like the files users edit. The data
        // root is shared: the file is made whole beside the name and moved over it, so a link
        // left there (one that leads to no file passes for a missing file) is replaced, never
        // written through.
        try {
            rt::writeBytes(polku, lahde.readAll());
        } catch (const korvio::RuntimeError&) {
            // A data root that cannot be written keeps the layouts it has.
        }
    }
}

} // namespace Tulostus
