#include "registers/KoMuokkaa.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "platform/db/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Grid.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoAstuoteNumerot.h"
#include "registers/KoGlobaalit.h"
#include "registers/frmAakkosta.h"
#include "registers/frmKorvaa.h"
#include "registers/frmMuutaRsTietoa.h"
#include "shell/Aloitus.h"
#include "shell/Tyovaihe.h"
#include "shell/frmPerustiedot.h"

namespace KoMuokkaa {

db::Recordset gMuutettavaRs;

namespace {
const bool g_nollaus = (Globaalit::addSharedStateReset([] { gMuutettavaRs = db::Recordset(); }), true);

forms::Form* ladattu(const QString& nimi) {
    for (forms::Form* f : forms::Forms())
        if (f->Name() == nimi) return f;
    return nullptr;
}

forms::Control* ohjain(const QString& lomake, const QString& nimi) {
    forms::Form* f = ladattu(lomake);
    return f ? f->findControl(nimi) : nullptr;
}

forms::DataControl* dataohjain(forms::Form& f, const QString& nimi) {
    forms::Control* c = f.findControl(nimi);
    return c && c->kind() == forms::ControlKind::DataControl ? static_cast<forms::DataControl*>(c) : nullptr;
}

// The register window's table in the company database and its data control.
struct Rekisteri {
    QString taulu;
    QString data;
};
Rekisteri rekisteriIkkunasta(const QString& ikkuna) {
    if (ikkuna == QLatin1String("frmAsiakas"))
        return {QStringLiteral("Asiakkaat"), QStringLiteral("datAsiakas")};
    if (ikkuna == QLatin1String("frmTuote")) return {QStringLiteral("Tuotteet"), QStringLiteral("datTuote")};
    if (ikkuna == QLatin1String("frmToimittaja"))
        return {Aloitus::gToimittajaTaulu, QStringLiteral("datToimittaja")};
    return {};
}

void unloadNimella(const QString& nimi) {
    if (forms::Form* f = ladattu(nimi)) f->Unload();
}

// Opens the register recordset afresh over its table, moved to the last and first record
// so that its count is exact, and shows the register's views.
void avaaRekisteriUudelleen() {
    if (Tyovaihe::kaynnistimet().otaKortistoKayttoon) {
        Tyovaihe::kaynnistimet().otaKortistoKayttoon(false);
        return;
    }
    KoGlobaalit::gKortistoRs = db::OpenDatabase(KoGlobaalit::gdbKortisto)
                                   .OpenRecordset(KoGlobaalit::gKortistoTaulu, db::dbOpenDynaset);
    if (KoGlobaalit::gKortistoRs.RecordCount() > 0) {
        KoGlobaalit::gKortistoRs.MoveLast();
        KoGlobaalit::gKortistoRs.MoveFirst();
    }
}
} // namespace

void AakkostaPysyvasti(forms::Form& ikkuna) {
    const QString nimi = ikkuna.Name();
    const bool rivitila = nimi == QLatin1String("frmRivitila");
    const Rekisteri rek = rekisteriIkkunasta(nimi);
    bool suljettu = false;
    EuroBasYht2::suojattu(29, QStringLiteral("KoMuokkaa"), QStringLiteral("AakkostaPysyvasti"), [&] {
        db::Recordset klooni;
        if (rivitila) {
            klooni = KoGlobaalit::gKortistoRs.Clone();
        } else if (forms::DataControl* d = dataohjain(ikkuna, rek.data)) {
            klooni = d->Recordset().Clone();
        }
        if (klooni.isNothing()) korvio::raise(korvio::err::ObjectVariableNotSet);
        frmAakkosta& dlg = forms::instance<frmAakkosta>();
        dlg.lstKentat.Clear();
        for (int i = 0; i < klooni.FieldCount(); ++i)
            dlg.lstKentat.AddItem(klooni.Fields(i).Name());
        if (dlg.lstKentat.ListCount() > 0) dlg.lstKentat.setListIndex(0);
        dlg.Show(forms::vbModal);
        if (Perusasetukset::gPeruttu) {
            dlg.Unload();
            return;
        }
        const QString kopio = QStringLiteral("zzAakkostus_") + EuroBasYht2::fe_KelloTunnisteeksi();
        QString kanta = rivitila ? KoGlobaalit::gdbKortisto : gdbkvx;
        QString taulu = rivitila ? KoGlobaalit::gKortistoTaulu : rek.taulu;
        if (!rivitila) {
            // The table the window shows, in the database it came from: a product window
            // bound to a customer's own product register sorts that register, never the
            // company's Tuotteet.
            if (forms::DataControl* d = dataohjain(ikkuna, rek.data)) {
                if (!d->DatabaseName().isEmpty()) kanta = d->DatabaseName();
                db::Database sidottu = db::OpenDatabase(kanta);
                if (sidottu.hasTable(d->RecordSource())) taulu = sidottu.tableName(d->RecordSource());
                sidottu.Close();
            }
        }
        if (!EuroBasYht2::fe_OnnistuikoKopioiRsTauluksi(klooni, kanta, kopio)) {
            forms::MsgBox(
                QStringLiteral("Aakkostaminen ei onnistunut edellä mainitun pulman vuoksi. Ratkaise pulma ja "
                               "kokeile uudelleen."));
            db::Database d = db::OpenDatabase(kanta);
            if (d.hasTable(kopio)) d.Execute(QStringLiteral("DROP TABLE [") + kopio + QLatin1Char(']'));
            dlg.Unload();
            return;
        }
        const QString sana = dlg.jarjestysSana();
        const QString kentta = dlg.lstKentat.Text();
        klooni.Close();
        if (rivitila) {
            // Nothing may hold the table while it is emptied and refilled.
            suljettu = true;
            unloadNimella(QStringLiteral("frmRivitila"));
            unloadNimella(QStringLiteral("frmSelaustila"));
            unloadNimella(QStringLiteral("frmRajattu"));
            KoGlobaalit::gKortistoRs.Close();
            forms::DoEvents();
        }
        EuroBasYhteinen::se_JarjestaTaulu(kanta, taulu, kopio, kentta, sana);
        if (rivitila) {
            suljettu = false;
            avaaRekisteriUudelleen();
        } else if (forms::DataControl* d = dataohjain(ikkuna, rek.data)) {
            d->setDatabaseName(kanta);
            d->setRecordSource(taulu);
            d->Refresh();
            ikkuna.setWindowState(forms::vbNormal);
        }
        dlg.Unload();
    });
    // The register's windows come back even when the sort failed half way.
    if (suljettu)
        EuroBasYht2::suojattu(29, QStringLiteral("KoMuokkaa"), QStringLiteral("AakkostaPysyvasti"),
                              [] { avaaRekisteriUudelleen(); });
}

void MuokkaaPoista() {
    try {
        if (forms::MsgBox(QStringLiteral("Poistan tämän rivin/kortin."), forms::vbOKCancel) ==
            forms::vbCancel)
            return;
        forms::setMousePointer(forms::vbHourglass);
        forms::Form* kortti = ladattu(QStringLiteral("frmSelaustila"));
        forms::DataControl* data = kortti ? dataohjain(*kortti, QStringLiteral("datKortisto")) : nullptr;
        if (data && !data->Recordset().isNothing()) KoGlobaalit::gKortistoRs = data->Recordset();
        forms::DataRecordset rs(KoGlobaalit::gKortistoRs);
        if (rs.RecordCount() > 0 && !rs.Eof() && !rs.Bof()) rs.Delete();
        const auto aseta = [](const char* nappi, bool paalla) {
            if (forms::Control* c = ohjain(QStringLiteral("frmSelaustila"), QString::fromLatin1(nappi)))
                c->setEnabled(paalla);
        };
        if (rs.RecordCount() > 0) {
            rs.MoveNext();
            if (rs.Eof()) rs.MoveLast();
            aseta("cmdPaivita", false);
            aseta("cmdPoista", true);
        } else {
            aseta("cmdPaivita", false);
            aseta("cmdPoista", false);
        }
        forms::setMousePointer(forms::vbDefault);
    } catch (const korvio::RuntimeError& e) {
        forms::setMousePointer(forms::vbDefault);
        if (e.number != korvio::err::NoCurrentRecord)
            EuroBasYht2::se_Pulma(26, QStringLiteral("KoMuokkaa"), QStringLiteral("MuokkaaPoista"));
    }
}

void PoistaValitutRivit(forms::Grid& grid, forms::DataControl& data) {
    EuroBasYht2::suojattu(58, QStringLiteral("frmRivitila"), QStringLiteral("mnuMuokkaaPoista_Click"), [&] {
        forms::GridSelBookmarks& valitut = grid.SelBookmarks();
        if (valitut.Count() == 0) {
            MuokkaaPoista();
            return;
        }
        if (forms::MsgBox(QStringLiteral("Olet valinnut ") + QString::number(valitut.Count()) +
                              QStringLiteral(" riviä. Poistetaanko ne kaikki?"),
                          forms::vbYesNo) != forms::vbYes)
            return;
        forms::DataRecordset rs = data.Recordset();
        // The grid drops a deleted row from its selection at once, so the walk goes over
        // a copy of the selection taken before the first delete.
        const QVector<QVariant> poistettavat = valitut.items();
        for (const QVariant& kirjanmerkki : poistettavat) {
            rs.setBookmark(forms::toBookmark(kirjanmerkki));
            rs.Delete();
        }
        for (int i = valitut.Count() - 1; i >= 0; --i)
            valitut.Remove(i);
        rs.MoveNext();
        if (rs.Eof() && rs.RecordCount() > 0) rs.MovePrevious();
    });
}

void LisaaEteen(forms::DataControl& data) {
    EuroBasYht2::suojattu(
        4091, QStringLiteral("frmRivitila"), QStringLiteral("mnuMuokkaaLisaaEteen_Click"), [&] {
            forms::DataRecordset rs = data.Recordset();
            db::Recordset klooni = rs.Clone();
            const db::Bookmark kohta = rs.getBookmark();
            klooni.setBookmark(kohta);
            EuroBasYhteinen::se_RsLisaaEteen(klooni);
            rs.MoveLast();
            rs.MoveFirst();
            rs.setBookmark(kohta);
            forms::DataControl::recordsetChanged(rs);
            const auto tyhja = [&rs](const char* kentta) {
                return rs.getFields().indexOf(QString::fromUtf8(kentta)) >= 0 &&
                       rs.Fields(QString::fromUtf8(kentta)).text().trimmed().isEmpty();
            };
            if (KoGlobaalit::gKortistoTyyppi == QLatin1String("asiakas") && tyhja("Numero")) {
                const QString numero = KoAstuote::VapaaNumero(
                    KoGlobaalit::gdbKortisto, KoGlobaalit::gKortistoTaulu, QStringLiteral("Numero"));
                rs.Edit();
                rs.Fields(QStringLiteral("Numero")) = numero;
                rs.Update();
            } else if (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote")) {
                if (tyhja("ALVkoodi") || tyhja("Yksikkö")) {
                    rs.Edit();
                    if (tyhja("ALVkoodi"))
                        rs.Fields(QStringLiteral("ALVkoodi")) =
                            EuroBasYht2::fe_yleisval(EuroBasYht2::fe_IlmanProsenttimerkkia(
                                LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSALVKOODI"))));
                    if (tyhja("Yksikkö"))
                        rs.Fields(QStringLiteral("Yksikkö")) =
                            LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSYKSIKKÖKOODI"));
                    rs.Update();
                }
            }
            forms::DataControl::recordsetChanged(rs);
        });
}

void KorvaaEnterJaSarkain(forms::DataControl& data) {
    EuroBasYht2::suojattu(
        4092, QStringLiteral("frmRivitila"), QStringLiteral("mnuKorvaaEnterJaSarkain_Click"), [&] {
            if (forms::MsgBox(
                    QStringLiteral(
                        "Korvataanko rivinvaihdot ja sarkaimet tyhjillä merkeillä tekstikentissä, vaan "
                        "ei muistiokentissä."),
                    forms::vbYesNo) != forms::vbYes)
                return;
            forms::setMousePointer(forms::vbHourglass);
            db::Recordset rs = KoGlobaalit::gKortistoRs.Clone();
            const int n = rs.FieldCount();
            if (rs.RecordCount() > 0) rs.MoveFirst();
            while (rs.RecordCount() > 0 && !rs.Eof()) {
                rs.Edit();
                for (int i = 0; i < n; ++i) {
                    if (rs.Fields(i).Type() != db::dbText) continue;
                    QString s = rs.Fields(i).text();
                    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
                    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
                    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
                    rs.Fields(i) = s;
                }
                rs.Update();
                rs.MoveNext();
            }
            forms::setMousePointer(forms::vbDefault);
            forms::DataControl::recordsetChanged(data.Recordset());
        });
    forms::setMousePointer(forms::vbDefault);
}

void NaytaKorvaa() {
    forms::instance<frmKorvaa>().Show(forms::vbModal);
}

void NaytaMuutaTietoa(const db::Recordset& klooni) {
    gMuutettavaRs = klooni;
    forms::instance<frmMuutaRsTietoa>().Show();
}

void NollaaMyyntitilasto() {
    try {
        if (forms::MsgBox(QStringLiteral("Nollataanko myyntitilasto?"), forms::vbYesNo | forms::vbInformation,
                          QStringLiteral("Myyntitilaston nollaus")) == forms::vbNo)
            return;
        QString kpl;
        QString mk;
        if (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote")) {
            kpl = QStringLiteral("Myyty kpl");
            mk = QStringLiteral("Myyty mk");
        } else if (KoGlobaalit::gKortistoTyyppi == QLatin1String("asiakas")) {
            kpl = QStringLiteral("Ostanut kpl");
            mk = QStringLiteral("Ostanut mk");
        } else {
            forms::MsgBox(QStringLiteral("Tällä kortistolla ei ole myyntitilastoa."), forms::vbInformation,
                          QStringLiteral("Myyntitilaston nollaus"));
            return;
        }
        db::Database kanta = db::OpenDatabase(KoGlobaalit::gdbKortisto);
        const QString taulu = QStringLiteral("UPDATE [") + KoGlobaalit::gKortistoTaulu;
        // Both counters or neither: a failure of the second keeps the quantities too.
        kanta.BeginTrans();
        try {
            kanta.Execute(taulu + QStringLiteral("] SET [") + kpl + QStringLiteral("] = 0"));
            kanta.Execute(taulu + QStringLiteral("] SET [") + mk + QStringLiteral("] = 0"));
            kanta.CommitTrans();
        } catch (...) {
            kanta.Rollback();
            throw;
        }
        for (const char* ikkuna : {"frmSelaustila", "frmRivitila"})
            if (forms::Form* f = ladattu(QString::fromLatin1(ikkuna)))
                if (forms::DataControl* d = dataohjain(*f, QStringLiteral("datKortisto"))) d->Refresh();
    } catch (...) {
        EuroBasYht2::se_Pulma(4044, QStringLiteral("KoMuokkaa"), QStringLiteral("NollaaMyyntitilasto"));
    }
}

} // namespace KoMuokkaa
