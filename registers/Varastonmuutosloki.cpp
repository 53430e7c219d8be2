// The stock-change log "vamuutos.log": opening or creating it and appending one row per
// stock change.
#include "registers/Varastonmuutosloki.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/Kaynnistys.h"

#include <QFileInfo>

namespace Varastonmuutosloki {

db::Database gVmlDb;
db::Recordset gVmlRs;

namespace {

const QString kModuuli = QStringLiteral("Varastonmuutosloki");

const bool g_reset = [] {
    Globaalit::addSharedStateReset([] { vml_Sulje(); });
    return true;
}();

QString lopussaKauttaviiva(const QString& kansio) {
    if (kansio.isEmpty() || kansio.endsWith(QLatin1Char('/'))) return kansio;
    return kansio + QLatin1Char('/');
}

QString ohjelmanNimi() {
    if (gTuotekoodi == QLatin1String("XA")) return QStringLiteral("Korvio Tilaustenkäsittely");
    if (gTuotekoodi == QLatin1String("XC")) return QStringLiteral("Korvio Laskutus");
    return {};
}

} // namespace

QString vml_Kansio() {
    return EuroBasYht2::suojattu(7602, kModuuli, QStringLiteral("vml_Kansio"), [] {
        if (gTuotekoodi == QLatin1String("XA")) return lopussaKauttaviiva(gFirmanPolku);
        if (gTuotekoodi == QLatin1String("XC")) {
            // The invoicing program keeps its products in another company's database:
            // the log lives beside that database.
            const QString tuotteet = rt::fixPath(
                EuroBasYht2::fe_LueIni(lopussaKauttaviiva(gFirmanPolku) + QStringLiteral("perus.oma"),
                                       QString(), QStringLiteral("TUOTTEET")));
            const int viiva = tuotteet.lastIndexOf(QLatin1Char('/'));
            if (viiva < 0) return lopussaKauttaviiva(gFirmanPolku);
            return tuotteet.left(viiva + 1);
        }
        return QString();
    });
}

void vml_Sulje() {
    try {
        if (gVmlRs) gVmlRs.Close();
    } catch (...) {
    }
    try {
        if (gVmlDb) gVmlDb.Close();
    } catch (...) {
    }
    gVmlRs = {};
    gVmlDb = {};
}

void vml_AlustaVarastonmuutosloki() {
    EuroBasYht2::suojattu(7601, kModuuli, QStringLiteral("vml_AlustaVarastonmuutosloki"), [] {
        vml_Sulje();
        const QString kansio = vml_Kansio();
        // Without a company folder the log would land in the working directory.
        if (kansio.isEmpty()) korvio::raise(korvio::err::PathNotFound);
        const QString polku = rt::findPath(kansio + QStringLiteral("vamuutos.log"));
        db::Database kanta;
        if (QFileInfo::exists(polku)) {
            kanta = db::OpenDatabase(polku);
        } else {
            kanta = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
            kanta.Execute(QStringLiteral("CREATE TABLE [Varastonmuutokset] (ID LONG, Tuotenumero TEXT(255), "
                                         "Nimike TEXT(255), Ennen DOUBLE, Muutos DOUBLE, [Jälkeen] DOUBLE, "
                                         "Ohjelma TEXT(255), Numero TEXT(255), [Päiväys] TEXT(255), "
                                         "[Leimapäiväys] TEXT(255), Leimakellonaika TEXT(255), "
                                         "[Työvaihe] TEXT(255), Aliohjelma TEXT(255))"));
        }
        db::Recordset rs = kanta.OpenRecordset(QStringLiteral("Varastonmuutokset"), db::dbOpenDynaset);
        gVmlDb = kanta;
        gVmlRs = rs;
    });
}

void vml_KirjaaTapahtuma(const QString& tuotenumero, const QString& nimike, double ennen, double muutos,
                         double jalkeen, const QString& numero, const QString& paivays,
                         const QString& tyovaihe, const QString& aliohjelma) {
    EuroBasYht2::suojattu(7603, kModuuli, QStringLiteral("vml_KirjaaTapahtuma"), [&] {
        if (!gVmlDb || !gVmlRs) korvio::raise(korvio::err::ObjectVariableNotSet);
        // The largest ID and the new row in one immediate transaction: another
        // workstation appending at the same moment waits, so IDs stay unique.
        gVmlDb.immediateTransaction([&] {
            db::Recordset suurin = gVmlDb.OpenRecordset(
                QStringLiteral("SELECT Max([ID]) FROM Varastonmuutokset"), db::dbOpenSnapshot);
            qint64 id = 0;
            if (!suurin.Eof()) {
                const QVariant arvo = suurin.Fields(0).Value();
                id = rt::IsNull(arvo) ? 0 : static_cast<qint64>(rt::Fix(rt::CDbl(arvo)));
            }
            suurin.Close();
            gVmlRs.AddNew();
            gVmlRs["ID"] = static_cast<int>(id + 1);
            gVmlRs["Tuotenumero"] = tuotenumero;
            gVmlRs["Nimike"] = nimike;
            gVmlRs["Ennen"] = ennen;
            gVmlRs["Muutos"] = muutos;
            gVmlRs["Jälkeen"] = jalkeen;
            const QString ohjelma = ohjelmanNimi();
            gVmlRs["Ohjelma"] = ohjelma.isEmpty() ? QVariant() : QVariant(ohjelma);
            gVmlRs["Numero"] = numero;
            gVmlRs["Päiväys"] = paivays;
            // Texts, not dates: they read as the workstation showed them when written.
            gVmlRs["Leimapäiväys"] = rt::CStr(QVariant(rt::Date()));
            gVmlRs["Leimakellonaika"] = rt::CStr(QVariant(rt::Time()));
            gVmlRs["Työvaihe"] = tyovaihe;
            gVmlRs["Aliohjelma"] = aliohjelma;
            gVmlRs.Update();
        });
    });
}

void asennaVarastonmuutosloki() {
    Aloitus::liitokset().alustaVarastonmuutosloki = [] { vml_AlustaVarastonmuutosloki(); };
}

} // namespace Varastonmuutosloki
