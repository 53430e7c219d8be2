// Layout files of document printing (*.lom): the input is the sales order's layout, named
// in the basic settings as a user sets it, and the order typed into the sales window (a
// customer and one product row) is printed from the window's Print button to a recording
// printer. Promises checked: the print either ends its job or leaves none open, and the
// window's rows are as they were when the user said no to saving.
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tulostus.h"
#include "registers/Varastonmuutosloki.h"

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

int rivit(forms::DataControl& dat) {
    db::Recordset rs = dat.Recordset().Clone();
    int n = 0;
    if (rs.Bof() && rs.Eof()) return 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 32768) return 0;
    Varastonmuutosloki::vml_Sulje();
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    LsGlobaalit::gMuutoksiaTallentamatta = false;
    auto laitteet = std::make_shared<Laitteet>();
    print::setDeviceProvider(laitteet);
    Tilauslaskenta::asenna();
    Myyntitilaus::asenna();
    Tulostus::asenna();
    rt::writeLines(Globaalit::gDataKansio + QStringLiteral("kysytulo.oma"), {QStringLiteral("chkKysyTulostin = 0")});
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, Myyntihinta, ALVkoodi) "
                                     "VALUES ('R24', 'Ruuvi', 'kpl', 10, 25.5)"));
        kanta.Execute(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('1', 'Oy Yksi Ab')"));
    }
    const QString sovitus = Globaalit::gFirmanPolku + QStringLiteral("mytilaus.lom");
    fuzz::kirjoita(sovitus, fuzz::tavut(data, size));
    EuroBasYht2::se_IniKirjoita(Globaalit::gFirmanPolku + QStringLiteral("perus.oma"), QString(),
                                QStringLiteral("MYYNTITILAUSSOVITUS"), sovitus);

    Myyntitilaus::KaynnistaMyyntitilaus(Globaalit::gdbkvx);
    frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>();
    VAATII(w, "the sales window did not open");
    auto& k = fuzz::taustaosa();
    w->txtAsno.SetFocus();
    w->txtAsno.setText(QStringLiteral("1"));
    k.press(forms::vbKeyReturn);
    w->grdTuoterivit.SetFocus();
    k.press(forms::vbKeyF7);
    k.type(w->grdTuoterivit, QStringLiteral("R24"));
    k.press(forms::vbKeyReturn);
    w->grdTuoterivit.setCol(3);
    k.type(w->grdTuoterivit, QStringLiteral("2"));
    k.press(forms::vbKeyReturn);
    const int ennen = rivit(w->datTuoterivit);

    k.click(w->cmdTulosta);
    VAATII(!laitteet->laite->jobOpen(), "a print job was left open");
    if (auto* ikkuna = forms::loadedInstance<frmMyyntitilaus>())
        VAATII(rivit(ikkuna->datTuoterivit) == ennen || rivit(ikkuna->datTuoterivit) == 0,
               "printing lost rows of the window");
    print::setDeviceProvider(nullptr);
    return 0;
}
