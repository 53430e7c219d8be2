// EuroBasYht2: the work-time stamps of aikleima.oma in the company folder and the worker
// name of this workstation. Stamping never stops its caller on its own: every failure is ignored,
// only a link left at the stamp file's name is told to the user, and a full disk is handed to the
// chain of writes that opens or leaves the company (Kirjoitusketju), which tells it once.
#include "foundation/Aikaleima.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "foundation/Kirjoitusketju.h"
#include "foundation/frmTyontekijanNimi.h"

#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace EuroBasYht2 {

db::Database gAikaleimaDb;
db::Recordset gAikaleimaRs;

namespace {

const bool g_reset = [] {
    Globaalit::addSharedStateReset([] {
        try {
            if (gAikaleimaDb) gAikaleimaDb.Close();
        } catch (...) {
        }
        gAikaleimaRs = {};
        gAikaleimaDb = {};
    });
    return true;
}();

const QString kPrompt = QStringLiteral(
    "Mitä käytetään tämän koneen työntekijän nimenä aikaleimassa (esim. tyhjä tai nimikirjaimesi, Korvio "
    "Tehtäväseuranta -ohjelmaa varten)");

void aloita(const QString& companyName, const QString& folder) {
    const QString path = foundation::joinPath(rt::fixPath(folder), QStringLiteral("aikleima.oma"));
    db::Database db = fe_AvaaTaiLuoKokonaisena(rt::findPath(path), QStringLiteral("Aikaleima"), [](db::Database& uusi) {
        uusi.Execute(QStringLiteral("CREATE TABLE [Aikaleima] (") + QStringLiteral("Ohjelma TEXT(255),") +
                     QStringLiteral("Yritys TEXT(255),") + QStringLiteral("Hakemisto TEXT(255),") +
                     QStringLiteral("Tekijä TEXT(255),") + QStringLiteral("Alkoi DATETIME,") +
                     QStringLiteral("Päättyi DATETIME)"));
    });
    db::Recordset rs = db.OpenRecordset(QStringLiteral("Aikaleima"), db::dbOpenDynaset);
    rs.AddNew();
    rs["Ohjelma"] = gTuotekoodi;
    rs["Yritys"] = companyName;
    rs["Hakemisto"] = folder;
    rs["Tekijä"] = fe_LueEnsimmainenRivi(fe_AikaleimaTyontekijanNimitiedosto());
    rs["Alkoi"] = rt::Now();
    rs.Update();
    // The row just added, not whatever another workstation added meanwhile.
    rs.setBookmark(rs.LastModified());

    // A new start replaces the stamp of an earlier one.
    if (gAikaleimaDb && !(gAikaleimaDb.Name() == db.Name())) {
        try {
            gAikaleimaDb.Close();
        } catch (...) {
        }
    }
    gAikaleimaDb = db;
    gAikaleimaRs = rs;
}

// The end of the stay that could not be written (a full disk): it is written, with the moment the
// stay ended, at the next stamp of this program, so that no begun stay is left without its end.
std::optional<QDateTime> g_loppuKirjoittamatta;

const bool g_loppuNollaus = [] {
    Globaalit::addSharedStateReset([] { g_loppuKirjoittamatta.reset(); });
    return true;
}();

void kirjoitaLoppu(const QDateTime& aika) {
    if (!gAikaleimaRs || !gAikaleimaRs.isOpen() || gAikaleimaRs.Eof() || gAikaleimaRs.Bof()) return;
    gAikaleimaRs.Edit();
    try {
        gAikaleimaRs["Päättyi"] = aika;
        gAikaleimaRs.Update();
    } catch (...) {
        gAikaleimaRs.CancelUpdate();
        throw;
    }
}

void lopeta() {
    g_loppuKirjoittamatta = rt::Now();
    kirjoitaLoppu(*g_loppuKirjoittamatta);
    g_loppuKirjoittamatta.reset();
}

// The end that an earlier stamp could not write, now; it waits for the next one if it fails again.
void kirjoitaOdottavaLoppu() {
    if (!g_loppuKirjoittamatta) return;
    try {
        kirjoitaLoppu(*g_loppuKirjoittamatta);
        g_loppuKirjoittamatta.reset();
    } catch (...) {
    }
}

// Writes the name, making the worker folder first; throws on failure.
void kirjoitaNimi(const QString& name) {
    const QString path = fe_AikaleimaTyontekijanNimitiedosto();
    if (path.isEmpty()) korvio::raise(76);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        korvio::raise(76, QStringLiteral("Kansiota ") + folder + QStringLiteral(" ei voi luoda"));
    rt::writeLines(path, {name});
}

} // namespace

void se_Aikaleima(const QString& companyName, const QString& folder, const QString& mode) {
    try {
        if (mode == QLatin1String("alkoi")) kirjoitaOdottavaLoppu();
        if (mode == QLatin1String("alkoi"))
            aloita(companyName, folder);
        else
            lopeta();
    } catch (const db::LinkRefused& e) {
        // A link that another account left at the stamp file's name: nothing is stamped and
        // opening or leaving goes on, but the user is told, as nothing else would show it.
        forms::MsgBox(e.description, forms::vbExclamation);
    } catch (const korvio::RuntimeError& e) {
        // A failed stamp must not stop opening or leaving a company on its own. A full disk met
        // while a company is opened or left is that chain's to tell, once, naming the file.
        Kirjoitusketju::ota(e, foundation::joinPath(rt::fixPath(folder), QStringLiteral("aikleima.oma")));
    }
}

void se_AikaleimaOdottavaLoppu() {
    kirjoitaOdottavaLoppu();
}

void se_AikaleimaTauko() {
    if (forms::MsgBox(QStringLiteral("Leimaanko tauon alkaneeksi?"), forms::vbYesNo | forms::vbDefaultButton2,
                      QStringLiteral("Aikaleima tauolle")) != forms::vbYes)
        return;
    se_Aikaleima(gYrityksenNimi, gFirmanPolku, QStringLiteral("päättyi"));
    try {
        auto& tauko = forms::instance<frmTauko>();
        tauko.setCaption(gSovelluksenOtsikko + QStringLiteral(" - ") + gYrityksenNimi +
                         QStringLiteral(" - Tauko"));
        tauko.Show(forms::vbModal);
    } catch (const korvio::RuntimeError&) {
    }
    se_Aikaleima(gYrityksenNimi, gFirmanPolku, QStringLiteral("alkoi"));
}

void se_AikaleimaKysyTyontekijamaaritys() {
    QString path;
    try {
        path = fe_AikaleimaTyontekijanNimitiedosto();
        if (fe_OnkoTiedosto(path)) {
            // The dialog, loaded hidden, reads its stored ask flag.
            auto& kysyminen = forms::instance<frmTyontekijanNimenKysyminen>();
            const bool kysy = kysyminen.chkKysyAinaUudelleen.Value() == forms::vbChecked;
            kysyminen.Unload();
            if (!kysy) return;
            QString answer;
            for (;;) {
                answer = forms::InputBox(kPrompt, QStringLiteral("Aikaleiman työntekijä"),
                                         fe_LueEnsimmainenRivi(path));
                if (!answer.isEmpty()) break;
                if (forms::MsgBox(QStringLiteral("Haluatko työntekijän nimen tyhjäksi?"),
                                  forms::vbYesNo | forms::vbDefaultButton2) == forms::vbYes)
                    break;
            }
            kirjoitaNimi(answer);
        } else {
            // The first start on this workstation: asked once, stored even when empty.
            kirjoitaNimi(forms::InputBox(kPrompt));
        }
    } catch (const korvio::RuntimeError& e) {
        // A full disk is no fault of the program: told in a box naming the file and its disk,
        // and the start goes on to the company list, where a company can be deleted for room.
        if (e.number == korvio::err::DiskFull && !path.isEmpty()) {
            forms::MsgBox(rt::fullDiskOfFileMessage(path) +
                              QStringLiteral(" Nimi kysytään uudelleen seuraavalla käynnistyskerralla."),
                          forms::vbExclamation);
            return;
        }
        se_Pulma(8105, QStringLiteral("EuroBasYht2:se_AikaleimaKysyTyontekijamaaritys"),
                 QStringLiteral("tsto=") + path);
    }
}

QString fe_AikaleimaTyontekijanNimitiedosto() {
    return suojattu(
        8107, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_AikaleimaTyontekijanNimitiedosto"),
        [] { return fe_LevyasemanKansio(fe_LokaaliLevyasema()) + QStringLiteral("/korvioxh/ttnimi.oma"); },
        QString());
}

QString fe_AikaleimaTyontekijanKysymistiedosto() {
    return suojattu(
        8106, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_AikaleimaTyontekijanKysymistiedosto"),
        [] { return fe_LevyasemanKansio(fe_LokaaliLevyasema()) + QStringLiteral("/korvioxh/ttkysymi.oma"); },
        QString());
}

} // namespace EuroBasYht2

namespace aikaleima {

QString tallennaTyontekijanNimi(const QString& name) {
    try {
        EuroBasYht2::kirjoitaNimi(name);
        return {};
    } catch (const korvio::RuntimeError& e) {
        return QStringLiteral("Työntekijän nimeä ei voitu tallentaa tiedostoon ") +
               EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto() + QStringLiteral(".\n") + e.description;
    }
}

} // namespace aikaleima
