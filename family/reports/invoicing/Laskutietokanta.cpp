#include "family/reports/invoicing/Laskutietokanta.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace Syotto {
namespace {

const QString kJarjestys = QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0");

// Text columns, then a double column, written as the tables list them.
Laskusarake t(const char* nimi) {
    return {QString::fromUtf8(nimi), false};
}
Laskusarake d(const char* nimi) {
    return {QString::fromUtf8(nimi), true};
}

QVector<Laskusarake> riviSarakkeet() {
    return {t("Tuotenumero"), t("Tuoteryhmä"), t("Nimike"),    d("Määrä"),    t("Yksikkö"),
            d("a-hinta"),     d("yhteensä mk"), d("ale %"),    d("ale mk"),   d("netto mk"),
            d("alv %"),       d("alv mk"),      d("brutto mk"), t("kp-tili")};
}

QVector<Laskutaulu> rakennaTaulut() {
    QVector<Laskutaulu> taulut;

    Laskutaulu otsikot{QStringLiteral("Laskuotsikot"), {}};
    for (const char* n : {"Istunto", "Laskuntunniste", "Laskunnumero", "Päivämäärä", "Asiakasnumero",
                          "Laskutusnimi", "Laskutuslisänimi", "Laskutusosoite", "Laskutuspaikka", "Laskutuspuhelin",
                          "Toimitusasno", "Toimitusnimi", "Toimituslisänimi", "Toimitusosoite", "Toimituspaikka",
                          "Toimituspuhelin", "Maksuehto", "Eräpäivä", "Viitenumero", "Huomautusaika", "Viivekorko",
                          "Viitteenne", "Viitteemme", "Toimitus"})
        otsikot.sarakkeet << t(n);
    otsikot.sarakkeet << d("Ale %") << d("Ale mk") << d("Loppusumma");
    for (int i = 1; i <= 6; ++i)
        otsikot.sarakkeet << Laskusarake{QStringLiteral("Lisätieto%1").arg(i), false};
    taulut << otsikot;

    const QVector<Laskusarake> alku = {t("Istunto"), t("Laskuntunniste"), t("Laskunnumero"), t("Päivämäärä"),
                                       t("Asiakasnumero")};
    taulut << Laskutaulu{QStringLiteral("Tuoterivit"), alku + riviSarakkeet()};

    Laskutaulu alv{QStringLiteral("ALV-erittely"), alku};
    for (const char* kanta : {"Kanta 1", "Kanta 2", "Kanta 3", "Kanta 4", "Kanta 0", "Kanta veroton", "Yhteensä"})
        for (const char* osa : {"peruste", "vero", "brutto"})
            alv.sarakkeet << Laskusarake{QString::fromUtf8(kanta) + QStringLiteral(": ") + QString::fromUtf8(osa), true};
    taulut << alv;

    taulut << Laskutaulu{QStringLiteral("Reskontra"),
                         {t("Istunto"),
                          t("Laskuntunniste"),
                          t("Reskontratunniste"),
                          t("Tila"),
                          t("Asiakasnumero"),
                          t("Suorituksen istunto"),
                          t("Laskunnumero"),
                          t("Viitenumero"),
                          t("Laskun pvm"),
                          t("Laskun tositenumero"),
                          t("Kassa-ale pvm"),
                          d("Kassa-mk"),
                          t("Eräpäivä"),
                          d("Laskutettu mk"),
                          d("Avoinna mk"),
                          t("Viimeisin suoritus numero"),
                          t("Viimeisin suorituspäivä"),
                          d("Viimeisin suoritus mk"),
                          t("Pankkitili"),
                          d("Suoritusta mk"),
                          d("Ylikorkoa mk"),
                          t("Korkotili"),
                          d("Kassa-alea mk"),
                          t("Kassa-ale tili"),
                          t("Suorituksen tositenumero"),
                          t("Monesko karhu"),
                          t("Karhupäivä"),
                          t("Trattapäivä"),
                          t("Protestoitu"),
                          t("Vapaa teksti"),
                          t("Asiakkaan nimi"),
                          t("Asiakkaan lisänimi"),
                          t("Asiakkaan osoite"),
                          t("Asiakkaan paikka"),
                          t("Asiakkaan puhelin"),
                          t("Korkolasku"),
                          t("Korkolaskutettu pvm"),
                          t("Korkolasku numero"),
                          t("Korkoprosentti")}};
    return taulut;
}

void luoRiviapu(const QString& polku) {
    db::Database kanta = db::CreateDatabase(polku, kJarjestys);
    kanta.Execute(luontilause(tuoteriviapuTaulu()));
    kanta.Close();
}

} // namespace

const QVector<Laskutaulu>& laskutietokannanTaulut() {
    static const QVector<Laskutaulu> taulut = rakennaTaulut();
    return taulut;
}

const Laskutaulu& tuoteriviapuTaulu() {
    static const Laskutaulu taulu{QStringLiteral("Tuoterivit"), riviSarakkeet()};
    return taulu;
}

QString luontilause(const Laskutaulu& taulu) {
    QStringList sarakkeet;
    for (const Laskusarake& s : taulu.sarakkeet)
        sarakkeet << QLatin1Char('[') + s.nimi + (s.luku ? QStringLiteral("] DOUBLE") : QStringLiteral("] TEXT (255)"));
    return QStringLiteral("CREATE TABLE [") + taulu.nimi + QStringLiteral("] (") +
           sarakkeet.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void LuoSaveTietokanta(const QString& polku) {
    EuroBasYht2::suojattu(5020, QStringLiteral("syotto"), QStringLiteral("LuoSaveTietokanta"), [&] {
        // A statement that fails leaves the tables made before it (the connection is
        // released when `kanta` goes).
        db::Database kanta = db::CreateDatabase(polku, kJarjestys);
        for (const Laskutaulu& taulu : laskutietokannanTaulut())
            kanta.Execute(luontilause(taulu));
        kanta.Close();
    });
}

void LuoLaskutuslisaApuTietokanta() {
    EuroBasYht2::suojattu(5021, QStringLiteral("syotto"), QStringLiteral("LuoLaskutuslisaApuTietokanta"), [] {
        const QString polku = Globaalit::gFirmanPolku + QStringLiteral("lasklisa.tmp");
        if (EuroBasYht2::fe_OnkoTiedosto(polku)) return;
        luoRiviapu(polku);
    });
}

void LuoTuoteriviApuTietokanta() {
    EuroBasYht2::suojattu(5021, QStringLiteral("syotto"), QStringLiteral("LuoTuoteriviApuTietokanta"), [] {
        const QString polku = Globaalit::gTempKansio + QStringLiteral("trividb.tmp");
        if (EuroBasYht2::fe_OnkoTiedosto(polku)) {
            db::Database kanta = db::OpenDatabase(polku);
            kanta.Execute(QStringLiteral("DELETE * FROM Tuoterivit"));
            kanta.Close();
            return;
        }
        luoRiviapu(polku);
    });
}

} // namespace Syotto
