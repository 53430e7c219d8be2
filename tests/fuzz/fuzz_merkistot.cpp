// The family's character-set conversions, the line breaks of Finvoice files and the
// line-coded print file. The input is a value of an export (its first two bytes also give
// the longest and shortest field width), and the same bytes as a Finvoice file and as a
// line-coded print file printed on a recording printer. Promises checked: an escaped value
// is well-formed XML text, cut and padded within its widths; the ASCII choice keeps the
// value's length; after the line breaks are mended the file has no bare line feed and the
// same characters between its line ends; a print leaves no job open, and mode 2 prints at
// most three sheets.
#include "tests/fuzz/FuzzYritys.h"

#include "family/reports/helpers/Merkistot.h"
#include "family/reports/helpers/Rivikoodattu.h"
#include "foundation/Globaalit.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

class Laitteet : public print::DeviceProvider {
  public:
    std::shared_ptr<print::RecordingBackend> laite =
        std::make_shared<print::RecordingBackend>(600, QStringLiteral("Laser"));
    QList<print::PrinterInfo> printers() const override {
        return {print::PrinterInfo{laite->deviceName(), QStringLiteral("recording"), QString(), true}};
    }
    QString defaultPrinter() const override { return laite->deviceName(); }
    std::shared_ptr<print::Backend> open(const QString& nimi) override {
        return nimi == laite->deviceName() ? laite : nullptr;
    }
};

bool onXmlTeksti(const QString& t) {
    QXmlStreamReader r(QStringLiteral("<a>") + t + QStringLiteral("</a>"));
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

QByteArray ilmanRivinvaihtoja(QByteArray b) {
    b.replace('\r', QByteArray());
    b.replace('\n', QByteArray());
    return b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 32768) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QByteArray tavut = fuzz::tavut(data, size);
    const QString arvo = fuzz::teksti(data, size);

    // Conversions of a value.
    VAATII(onXmlTeksti(EuroBasTuko::fe_XmlSuojaus(arvo)), "an escaped value is no XML text");
    const int enintaan = size > 0 ? data[0] % 64 : 0;
    const int vahintaan = size > 1 ? data[1] % 64 : 0;
    const QString kentta = EuroBasYht2::fe_entiteeteilla(arvo, enintaan, vahintaan);
    VAATII(onXmlTeksti(kentta), "a field value is no XML text: " + kentta);
    VAATII(!kentta.contains(QLatin1Char('\n')) && !kentta.contains(QLatin1Char('\r')) &&
               !kentta.contains(QLatin1Char('\t')),
           "a field value keeps a line break or tab");
    VAATII(kentta.size() >= vahintaan, QStringLiteral("%1 characters, at least %2").arg(kentta.size()).arg(vahintaan));
    if (enintaan > 0)
        VAATII(kentta.size() <= qMax(enintaan, vahintaan),
               QStringLiteral("%1 characters, at most %2").arg(kentta.size()).arg(enintaan));
    for (auto valinta : {EuroBasTuko::Merkisto::Ei, EuroBasTuko::Merkisto::Ascii, EuroBasTuko::Merkisto::Ebcdic}) {
        const QString t = EuroBasTuko::fe_MerkistoValinnanMukaan(arvo, valinta);
        if (valinta == EuroBasTuko::Merkisto::Ascii)
            VAATII(t.size() == arvo.size(), QStringLiteral("ASCII gave %1 of %2 characters").arg(t.size()).arg(arvo.size()));
    }
    (void)EuroBasYhteinen::fe_OemToChar(EuroBasYhteinen::fe_CharToOem(arvo));
    VAATII(EuroBasYht2::fe_UnicodeTavuina(arvo).size() == 2 * arvo.size(), "two characters per character");
    VAATII(EuroBasYht2::fe_SeitsenbittisestaSkandeiksi(arvo).size() == arvo.size(), "a letter per character");

    // The bytes as a Finvoice file whose line breaks are mended.
    const QString lahde = Globaalit::gFirmanPolku + QStringLiteral("finvoice.xml");
    const QString kohde = Globaalit::gFirmanPolku + QStringLiteral("finvoice-crlf.xml");
    fuzz::kirjoita(lahde, tavut);
    (void)EuroBasYht2::finv_RivinvaihdotEpakunnossa(lahde);
    EuroBasYht2::finv_RivinvaihdotKuntoon(lahde, kohde);
    VAATII(fuzz::raportit().isEmpty(), "mending the line breaks failed");
    VAATII(!EuroBasYht2::finv_RivinvaihdotEpakunnossa(kohde), "the mended file has a bare line feed");
    const QByteArray korjattu = fuzz::lueTiedosto(kohde);
    VAATII(ilmanRivinvaihtoja(korjattu) == ilmanRivinvaihtoja(tavut), "mending the line breaks changed the text");
    VAATII(korjattu.endsWith("\r\n"), "the mended file's last line has no line end");

    // The bytes as a line-coded print file, in both modes.
    auto laitteet = std::make_shared<Laitteet>();
    print::setDeviceProvider(laitteet);
    rt::writeLines(Globaalit::gDataKansio + QStringLiteral("kysytulo.oma"), {QStringLiteral("chkKysyTulostin = 0")});
    const QString tuloste = Globaalit::gFirmanPolku + QStringLiteral("lomake.txt");
    fuzz::kirjoita(tuloste, tavut);
    for (int tila : {0, 2}) {
        try {
            EuroBasTuko::se_TulostaRivikoodattuTiedosto(tuloste, tila);
        } catch (const korvio::RuntimeError& e) {
            VAATII(false, "printing raised " + e.description);
        }
        VAATII(!laitteet->laite->jobOpen(), "a print job was left open");
        if (tila == 2 && !laitteet->laite->jobs().empty())
            VAATII(laitteet->laite->jobs().back().pages.size() <= 3,
                   QStringLiteral("%1 sheets in mode 2").arg(laitteet->laite->jobs().back().pages.size()));
    }
    print::setDeviceProvider(nullptr);
    return 0;
}
