#include "family/payments/Vuosiviitteet.h"

#include "foundation/EuroBasYht2.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "shell/frmPerustiedot.h"

#include <QFileInfo>

namespace EuroBasYht2 {

namespace {

void luoViitetietokanta(const QString& polku) {
    db::Database kanta = db::CreateDatabase(polku, ";LANGID=0x041D;CP=1252;COUNTRY=0");
    kanta.Execute(QString("CREATE TABLE [Viitteet] (") + "Vuosi TEXT(255)," + "Viitenumero TEXT(255))");
    kanta.Close();
}

// Closes the database on every way out of the routine.
struct Sulkija {
    db::Database& kanta;
    ~Sulkija() {
        if (kanta.isOpen()) kanta.Close();
    }
};

} // namespace

void se_LuoViitetietokanta(const QString& polku) {
    suojattu(3699, "EuroBasYht2", "se_LuoViitetietokanta", [&] { luoViitetietokanta(polku); });
}

QString fe_ViitenumeroVuodelle(short vuosi, const QString& polku) {
    return suojattu(3698, "EuroBasYht2", "fe_ViitenumeroVuodelle", [&]() -> QString {
        if (!QFileInfo::exists(polku)) luoViitetietokanta(polku);
        // The file lies in a shared folder and may have been made by anyone: opened as a file
        // from outside, so that no trigger of it runs with the reference stored.
        db::Database kanta = db::openOutsideDatabase(polku, false);
        Sulkija sulkija{kanta};
        kanta.ensureKeyIndex("Viitteet", "Vuosi");
        const QString vuosiTeksti = QString::number(vuosi);
        db::Recordset loydetty = kanta.OpenRecordset(
            "SELECT Viitenumero FROM Viitteet WHERE Vuosi = '" + vuosiTeksti + "'", db::dbOpenSnapshot);
        if (!loydetty.Eof()) return loydetty["Viitenumero"].text();
        loydetty.Close();

        // Each year has its own reference: another year's is never taken in its place.
        const QString kehote = polku.contains("viiteta") ? "Syötä työnantajasuoritusten viitenumero vuodelle "
                                                         : "Syötä arvonlisäveron viitenumero vuodelle ";
        const QString vastaus = forms::InputBox(kehote + vuosiTeksti);
        if (vastaus.isEmpty()) return {};
        db::Recordset viitteet = kanta.OpenRecordset("Viitteet", db::dbOpenTable);
        viitteet.AddNew();
        viitteet["Vuosi"] = vuosiTeksti;
        viitteet["Viitenumero"] = vastaus;
        viitteet.Update();
        viitteet.Close();
        return vastaus;
    });
}

QString fe_ViitekaavanVinkki() {
    return Perusasetukset::fe_ViitekaavanVinkki();
}

} // namespace EuroBasYht2
