// The label-sheet printer is an entry to the one label loop of the register windows
// (registers/KoRsTulostaArkit.cpp): it describes the sheet and the four lines, and the
// product stage's barcode line.
#include "family/reports/register-lists/Tarrat.h"

#include "family/reports/output/Matriisitarrat.h"
#include "family/reports/register-lists/Rekisterituloste.h"
#include "family/reports/register-lists/frmOsoitetarrat.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Recordset.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/Viivakoodit.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoRsTulosta.h"
#include "registers/KoSiirto.h"
#include "registers/frmRajattu.h"
#include "shell/frmPerustiedot.h"

namespace KoRsTulosta {

namespace {

// The barcode line: the Code 39 symbol of the field where the line stands. The next line
// starts under the symbol's characters, so that no text is printed over the bars.
void viivakoodirivi(db::Recordset& rs, int kentta) {
    print::Printer& p = print::printer();
    const double y = p.CurrentY();
    const db::Field f = rs.Fields(kentta);
    EuroBasYhteinen::se_TulostaCode39(f.isNull() ? QString() : f.text());
    const QString nimi = p.FontName();
    const double koko = p.FontSize();
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(7);
    const double merkit = p.TextHeight(QStringLiteral("dq"));
    p.setFontName(nimi);
    p.setFontSize(koko);
    p.setCurrentY(y + p.ScaleY(0.4, print::vbInches, p.ScaleMode()) + merkit);
}

// The records of the window named in gTarraIkkuna; none for any other name.
db::Recordset tarraikkunanRivit() {
    db::Recordset rs;
    if (gTarraIkkuna == QLatin1String("frmRajattu"))
        rs = KoTiedosto::fe_IkkunanRs(QStringLiteral("frmRajattu"), QStringLiteral("datRajattu"));
    else if (gTarraIkkuna == QLatin1String("frmRivitila"))
        rs = KoGlobaalit::gKortistoRs;
    return rs.isNothing() ? rs : rs.Clone();
}

void osoitetarrat(int sarakkeita, int riveja) {
    forms::setMousePointer(forms::vbHourglass);
    db::Recordset rs = tarraikkunanRivit();
    TarratPaperille(rs, sarakkeita, riveja, {0, 0, 1, 2, 3});
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

void TarratPaperille(db::Recordset& rs, int sarakkeita, int riveja, const std::array<int, 5>& kentat) {
    // The loop works in millimetres: 21 / columns by 29.7 / rows cm, offsets 1 and 0.3 cm.
    TarraArkki a;
    a.rinnan = std::max(1, sarakkeita);
    a.alekkain = std::max(1, riveja);
    a.leveys = 210.0 / a.rinnan;
    a.korkeus = 297.0 / a.alekkain;
    a.alueenLeveys = a.leveys - 18;
    a.vasenReunus = 10;
    a.ylaReuna = 3;
    a.samaa = false;
    a.tarraa = 1;
    const bool tuotteet = Globaalit::gTyovaihe == QLatin1String("tk");
    for (int rivi = 1; rivi <= 4; ++rivi) {
        TarraRivi& r = a.rivit[rivi - 1];
        r.fontti = QStringLiteral("Times New Roman");
        r.koko = 10;
        if (tuotteet && kentat[rivi] < 0)
            r.viivakoodi = true;
        else
            r.kentta = kentat[rivi];
    }
    if (tuotteet) {
        const int kentta = kentat[0];
        a.viivakoodi = [kentta](db::Recordset& r, double) { viivakoodirivi(r, kentta); };
    }
    TarratPaperille(rs, a);
}

void AkTarrat(int sarakkeita, int riveja) {
    try {
        if (!EuroBasYht2::fe_AloitaTulostus()) return;
        osoitetarrat(sarakkeita, riveja);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(279, QStringLiteral("KoRsTulosta"), QStringLiteral("AkTarrat"));
    }
}

} // namespace KoRsTulosta

namespace KoTulosta {

void AkTarrat(int sarakkeita, int riveja) {
    try {
        KoRsTulosta::osoitetarrat(sarakkeita, riveja);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(279, QStringLiteral("KoTulosta"), QStringLiteral("AkTarrat"));
    }
}

} // namespace KoTulosta

namespace Rekisterilistat {

namespace {

// Matrix-printer address labels of the window's records into a file chosen in a save
// dialog, six lines a label.
void matriisitarrat(const QString& ikkuna) {
    frmRajattu* rajattu = forms::loadedInstance<frmRajattu>();
    forms::CommonDialog* d = nullptr;
    if (ikkuna == QLatin1String("frmRajattu") && rajattu)
        d = &rajattu->CommonDialog1;
    else if (forms::MDIForm* paa = forms::MainWindow())
        d = dynamic_cast<forms::CommonDialog*>(paa->findControl(QStringLiteral("CommonDialog1")));
    if (!d) korvio::raise(korvio::err::ObjectVariableNotSet);
    d->DialogTitle = QStringLiteral("Tarrat matriisitulostimelle");
    d->Filter = QStringLiteral("Tekstitiedosto (*.txt)|*.txt|Kaikki tiedostot (*.*)|*.*");
    d->DefaultExt = QStringLiteral("txt");
    d->Flags = 0x4 | 0x2; // no read-only box, ask before overwriting
    d->CancelError = false;
    d->ShowSave();
    if (d->wasCancelled() || d->FileName.isEmpty()) return;
    db::Recordset rs = ikkuna == QLatin1String("frmRivitila")
                           ? KoGlobaalit::gKortistoRs
                           : KoTiedosto::fe_IkkunanRs(QStringLiteral("frmRajattu"), QStringLiteral("datRajattu"));
    if (rs.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
    db::Recordset kopio = rs.Clone();
    EuroBasYhteinen::se_rsTarratMatriisille(kopio, d->FileName, 0, {0, 0, 1, 2, 3});
}

} // namespace

void asenna() {
    KoRsTulosta::TulostusHooks& h = KoRsTulosta::tulostusHooks();
    h.osoitetarrat = [] {
        Perusasetukset::gPeruttu = true;
        frmOsoitetarrat& w = forms::instance<frmOsoitetarrat>();
        w.Show(forms::vbModal);
        const bool tulostetaan = !Perusasetukset::gPeruttu;
        const int rinnan = w.rinnan();
        const int alekkain = w.alekkain();
        w.Unload();
        if (tulostetaan) KoRsTulosta::AkTarrat(rinnan, alekkain);
    };
    h.matriisitarrat = matriisitarrat;
    h.osoitteisto = [](const QString& ikkuna) { KoRsTulosta::AkOsoiteluetteloPaperille(ikkuna); };
    h.omatulosteTk = [](const QString& ikkuna, int n) { KoRsTulosta::OmatulosteTk(ikkuna, n); };
}

} // namespace Rekisterilistat
