// The product photo window.
#include "registers/KoTiedostoValokuva.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "registers/frmTuote.h"

#include <QDir>
#include <QFileInfo>

namespace KoTiedosto {

// Looks up a product's photo by its number and shows it in a child window cut to the size of the
// picture. NaytaValokuva finds the row, reads the path in Valokuva, lets valokuvatiedosto turn it
// into an existing file and fills the window last, so a missing product, path or file ends in a
// message before a picture is loaded.
QString valokuvatiedosto(const QString& polku) {
    if (polku.isEmpty()) return {};
    if (QFileInfo(polku).isFile()) return polku;
    QString kauttaviivoin = polku;
    kauttaviivoin.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(kauttaviivoin).isFile()) return kauttaviivoin;
    // A path stored on a case-insensitive file system: the file of that name, any case.
    const QFileInfo tieto(kauttaviivoin);
    const QDir kansio = tieto.dir();
    // The loose match covers the last part of the path; the folder must be found as written. With
    // kuvat\Ovi.JPG stored and ovi.jpg on disk, the folder kuvat is listed and kuvat/ovi.jpg comes
    // back.
    for (const QString& nimi : kansio.entryList(QDir::Files))
        if (nimi.compare(tieto.fileName(), Qt::CaseInsensitive) == 0) return kansio.filePath(nimi);
    return {};
}

void NaytaValokuva(const QString& tuotenumero) {
    EuroBasYht2::suojattu(5071, QStringLiteral("KoTiedosto"), QStringLiteral("NaytaValokuva"), [&] {
        const QString ehto = QStringLiteral("Tuotenumero = ") + db::sql::quote(tuotenumero);
        db::Recordset kopio;
        // Searching a clone leaves the product window on its own row, as a clone keeps its own
        // position. Without a loaded window the table is opened from gdbkvx.
        if (frmTuote* tuote = forms::loadedInstance<frmTuote>();
            tuote && !tuote->datTuote.Recordset().isNothing())
            kopio = tuote->datTuote.Recordset().Clone();
        else
            kopio = db::OpenDatabase(gdbkvx).OpenRecordset(QStringLiteral("Tuotteet"), db::dbOpenDynaset);
        if (kopio.RecordCount() > 0) kopio.FindFirst(ehto);
        // NoMatch means something only after a search, so the row count is tested first.
        if (kopio.RecordCount() == 0 || kopio.NoMatch()) {
            // Takes an earlier product's photo off the screen before the message.
            if (frmValokuva* ikkuna = forms::loadedInstance<frmValokuva>()) ikkuna->Hide();
            forms::MsgBox(QStringLiteral("Tuotetta '") + tuotenumero +
                          QStringLiteral("' ei löydy tuotekortistosta"));
            return;
        }
        const QString polku = kopio.Fields(QStringLiteral("Valokuva")).text().trimmed();
        if (polku.isEmpty()) {
            forms::MsgBox(QStringLiteral("Tuotteen '") + tuotenumero +
                          QStringLiteral("' valokuvaa ei ole määritelty tuotekortistoon"));
            return;
        }
        const QString tiedosto = valokuvatiedosto(polku);
        if (tiedosto.isEmpty()) {
            forms::MsgBox(QStringLiteral("Tuotteen '") + tuotenumero + QStringLiteral("' kuvatiedostoa '") +
                          polku + QStringLiteral("' ei löydy"));
            return;
        }
        frmValokuva& ikkuna = forms::instance<frmValokuva>();
        ikkuna.setCaption(QStringLiteral("Tuote: ") + kopio.Fields(QStringLiteral("Tuotenumero")).text() +
                          QStringLiteral("  ") + kopio.Fields(QStringLiteral("Nimike")).text() +
                          QStringLiteral(" / Hyllypaikka: ") +
                          kopio.Fields(QStringLiteral("Hyllypaikka")).text());
        const forms::Picture kuva = forms::LoadPicture(tiedosto);
        ikkuna.imag.setPicture(kuva);
        // The picture is measured in pixels, the form in twips: at 15 twips per pixel, 640 x 480
        // becomes 9600 x 7200.
        const int tpp = forms::TwipsPerPixel();
        ikkuna.imag.Move(0, 0, kuva.image.width() * tpp, kuva.image.height() * tpp);
        ikkuna.setWidth(kuva.image.width() * tpp);
        ikkuna.setHeight(kuva.image.height() * tpp);
        ikkuna.Show();
    });
}

} // namespace KoTiedosto

// This caption stands until NaytaValokuva puts the product's details in its place.
frmValokuva::frmValokuva() : Form(QStringLiteral("frmValokuva")) {
    setMDIChild(true);
    setCaption(QStringLiteral("Valokuva"));
}
