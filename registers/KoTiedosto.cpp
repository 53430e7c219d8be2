#include "registers/KoTiedosto.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "registers/KoGlobaalit.h"
#include "registers/frmApuKortisto.h"
#include "registers/frmAvaaTaulu.h"
#include "registers/frmRivitila.h"
#include "registers/frmSelaustila.h"
#include "shell/Kaynnistys.h"
#include "shell/frmMDI.h"

#include <QDir>

#include <algorithm>

namespace KoTiedosto {

namespace {
const QString kModuuli = QStringLiteral("KoTiedosto");

// Unloads a loaded window by its name; windows of other modules are reached this way
// without their headers.
void poistaNimella(const QString& nimi) {
    for (forms::Form* f : forms::Forms())
        if (f->Name() == nimi) f->Unload();
}

QString lainausmerkeissa(const QString& arvo) {
    QString t = arvo;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}
} // namespace

Taulut fe_KortistonTaulut(const QString& tietokanta, const QString& toivottuTaulu) {
    db::Database kanta = db::OpenDatabase(tietokanta);
    Taulut tulos;
    bool rajattu = false;
    for (const QString& nimi : kanta.getTableDefs().names()) {
        if (nimi == QLatin1String("zzRajattu")) {
            rajattu = true;
            continue;
        }
        // Scratch tables ("zz") are never registers, whichever way the database was chosen.
        if (nimi.startsWith(QLatin1String("MSys")) || nimi.startsWith(QLatin1String("zz"))) continue;
        if (nimi == toivottuTaulu) tulos.valittu = int(tulos.taulut.size());
        tulos.taulut << nimi;
    }
    if (rajattu) kanta.getTableDefs().Delete(QStringLiteral("zzRajattu"));
    if (tulos.valittu < 0 && !tulos.taulut.isEmpty()) tulos.valittu = 0;
    return tulos;
}

void OtaKortistoKayttoon(bool pida) {
    EuroBasYht2::suojattu(12, kModuuli, QStringLiteral("OtaKortistoKayttoon"), [&] {
        using namespace KoGlobaalit;
        // The guide hands over its own recordset; one left over from another register (or
        // none at all) would show the wrong table, so the table is opened here then too.
        const bool kelpaa = !gKortistoRs.isNothing() && gKortistoRs.isOpen() &&
                            gKortistoRs.Name().compare(gKortistoTaulu, Qt::CaseInsensitive) == 0;
        if (!pida || !kelpaa) {
            db::Database kanta = db::OpenDatabase(gdbKortisto);
            gKortistoRs = kanta.OpenRecordset(gKortistoTaulu, db::dbOpenDynaset);
            if (gKortistoRs.RecordCount() > 0) {
                gKortistoRs.MoveLast();
                gKortistoRs.MoveFirst();
            }
        }
        NaytaLapsiIkkunat();
        poistaNimella(QStringLiteral("frmRajausSQL"));
    });
}

void NaytaLapsiIkkunat() {
    EuroBasYht2::suojattu(11, kModuuli, QStringLiteral("NaytaLapsiIkkunat"), [] {
        forms::instance<frmSelaustila>().Show();
        forms::instance<frmRivitila>().Show();
        frmMDI* mdi = forms::loadedInstance<frmMDI>();
        if (!mdi) return;
        mdi->Arrange(forms::vbTileVertical);
        // The guide's bar sits at the top of the main window's inner area: the tiled windows
        // start below it, so that "Jatka perustamista!" stays in sight.
        if (!mdi->pnlJatka.Visible()) return;
        const int palkki = mdi->pnlJatka.Height();
        for (forms::Form* f : mdi->children()) {
            if (!f->Visible() || f->WindowState() != forms::vbNormal) continue;
            f->Move(f->Left(), f->Top() + palkki, f->Width(), std::max(f->Height() - palkki, 0));
        }
    });
}

void KoPoistaLapsiIkkunat() {
    EuroBasYht2::suojattu(13, kModuuli, QStringLiteral("KoPoistaLapsiIkkunat"), [] {
        if (frmRivitila* r = forms::loadedInstance<frmRivitila>()) r->Unload();
        if (frmSelaustila* s = forms::loadedInstance<frmSelaustila>()) s->Unload();
        poistaNimella(QStringLiteral("frmRajattu"));
    });
}

bool SaaSulkea() {
    return EuroBasYht2::suojattu(
        14, kModuuli, QStringLiteral("SaaSulkea"),
        [] {
            if (KoGlobaalit::gdbKortisto.isEmpty()) return true;
            return forms::MsgBox(QStringLiteral("Suljenko nykyisen kortiston?"),
                                 forms::vbYesNo | forms::vbDefaultButton2) == forms::vbYes;
        },
        false);
}

void TiedostoAvaa() {
    EuroBasYht2::suojattu(8, kModuuli, QStringLiteral("TiedostoAvaa"), [] {
        if (!SaaSulkea()) return;
        KoPoistaLapsiIkkunat();
        AvaaKortisto();
    });
}

void TiedostoLopeta() {
    EuroBasYht2::suojattu(9, kModuuli, QStringLiteral("TiedostoLopeta"), [] { Aloitus::Lopeta(); });
}

void AvaaKortisto() {
    EuroBasYht2::suojattu(5, kModuuli, QStringLiteral("AvaaKortisto"), [] {
        using namespace KoGlobaalit;
        forms::setMousePointer(forms::vbDefault);
        frmMDI& mdi = forms::instance<frmMDI>();
        forms::CommonDialog& cd = mdi.CommonDialog1;
        cd.InitDir = EuroBasYht2::fe_apppath();
        cd.FileName.clear();
        cd.DefaultExt.clear();
        cd.DialogTitle = QStringLiteral("Avaa ") + gKortistoSana + QStringLiteral("kortisto");
        cd.Filter = gKortistoSana + QStringLiteral("kortisto (*.") + gKortistoTarkenne + QStringLiteral(")|*.") +
                    gKortistoTarkenne + QStringLiteral("||");
        cd.Flags = 4100;
        cd.CancelError = false;
        cd.ShowOpen();
        // A link the user picked is theirs: the register it leads to is opened.
        const QString tiedosto = cd.wasCancelled() ? QString() : rt::chosenPath(cd.FileName);
        if (tiedosto.isEmpty()) return;

        forms::setMousePointer(forms::vbHourglass);
        gdbKortisto = tiedosto;
        frmAvaaTaulu& valitsin = forms::instance<frmAvaaTaulu>();
        valitsin.lstTaulut.Clear();
        const Taulut taulut = fe_KortistonTaulut(gdbKortisto, gKortistoLajinTaulu);
        if (taulut.taulut.isEmpty()) {
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(QStringLiteral("En voi avata. Tietokannassa ei tauluja."), forms::vbInformation);
            gdbKortisto.clear();
            return;
        }
        for (const QString& t : taulut.taulut) valitsin.lstTaulut.AddItem(t);
        valitsin.lstTaulut.setListIndex(taulut.valittu);
        forms::setMousePointer(forms::vbDefault);
        valitsin.Show(forms::vbModal);
        const QString otsikko = QStringLiteral("KORVIO TILAUSTENKÄSITTELY - ") + gYrityksenNimi +
                                QStringLiteral(" - ") + gKortistoTaulu + QStringLiteral(" - ") + gdbKortisto;
        mdi.setCaption(otsikko);
        forms::setApplicationTitle(otsikko);
        gSovelluksenOtsikko = otsikko;
    });
    forms::setMousePointer(forms::vbDefault);
}

void JatkaSeuraavaanVaiheeseen() {
    auto sulje = [] {
        if (!KoGlobaalit::gKortistoRs.isNothing() && KoGlobaalit::gKortistoRs.isOpen())
            KoGlobaalit::gKortistoRs.Close();
        KoGlobaalit::gKortistoRs = db::Recordset();
    };
    if (gTyovaihe == QLatin1String("tk")) {
        sulje();
        if (frmMDI* mdi = forms::loadedInstance<frmMDI>()) mdi->Unload();
        Tyovaihe::KaynnistaAsiakaskortistoVelhosta();
    } else if (gTyovaihe == QLatin1String("ak")) {
        sulje();
        if (frmMDI* mdi = forms::loadedInstance<frmMDI>()) mdi->Unload();
        Tyovaihe::KaynnistaToimittajakortistoVelhosta();
    } else if (gTyovaihe == QLatin1String("mk")) {
        sulje();
        // Ends the guide: the company counts as opened and the sales stage opens.
        Tyovaihe::VelhoValmis();
    }
}

void SynkronoiApukortistot() {
    frmRivitila* rivitila = forms::loadedInstance<frmRivitila>();
    if (!rivitila) return;
    forms::Grid& grd = rivitila->grdRivitila;
    for (forms::Form* f : forms::Forms()) {
        if (f->Name() != QLatin1String("frmApuKortisto")) continue;
        auto* apu = static_cast<frmApuKortisto*>(f);
        for (int i = 0; i < grd.ColumnCount(); ++i) {
            if (grd.Columns(i).Caption() != apu->Tag()) continue;
            const QString arvo = grd.Columns(i).Text();
            forms::DataRecordset rs = apu->dat.Recordset();
            if (!rs.isNothing())
                rs.FindFirst(QLatin1Char('[') + apu->grd.Tag() + QStringLiteral("] = ") + lainausmerkeissa(arvo));
            break;
        }
    }
}

} // namespace KoTiedosto
