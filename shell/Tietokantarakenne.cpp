// The layout of the company database: the 20 tables in creation order and their fields.
#include "shell/KoAstuote.h"

#include "shell/Aloitus.h"

#include <QStringList>

namespace KoAstuote {
namespace {

// One entry per table: its name and its fields in column order, separated by ";". A
// field is Text(255) unless its name is followed by " D" (Double), " DT" (Date/Time) or
// " M" (Memo). The supplier register has no fixed name: nullptr stands for
// Aloitus::gToimittajaTaulu. Several routines copy rows between these tables by
// position, so the order of the fields is part of the layout.
struct Rivi {
    const char16_t* taulu;
    const char16_t* kentat;
};

const Rivi kTaulut[] = {
    {u"Myyntitilausotsikot",
     u"Istunto;Tunniste;Tila;Tilausnumero;Tilauspäivä;Tilaajan asno;Tilaajan nimi;"
     u"Tilaajan lisänimi;Tilaajan osoite;Tilaajan paikka;Tilaajan puhelin;Tilaajan Y-tunnus;"
     u"Asiakasnumero;Laskutusnimi;Laskutuslisänimi;Laskutusosoite;Laskutuspaikka;"
     u"Laskutuspuhelin;Laskutus Y-tunnus;Toimitusasno;Toimitusnimi;Toimituslisänimi;"
     u"Toimitusosoite;Toimituspaikka;Toimituspuhelin;Maksuehto;Eräpäivä;Viitenumero;"
     u"Huomautusaika;Viivekorko;Viitteenne;Viitteemme;Toimitustapa;Ale % D;Ale e D;"
     u"Loppusumma D;Lisätieto1;Lisätieto2;Lisätieto3;Lisätieto4;Lisätieto5;Lisätieto6;"
     u"Toivottu toimituspäivä;Vahvistettu toimituspäiväarvio;Toimitusviikko;Toimitettu pvm DT;"
     u"Myyjämme;Alennusperusteet;Erikoisehdot;Lavamäärä;Käteismyynti;Muutosmerkki;Syöttötapa"},
    {u"Myyntitilausrivit",
     u"Istunto;Tunniste;Tilausnumero;Tilauspäivä;Asiakasnumero;Tuotenumero;Tuoteryhmä;Nimike;"
     u"Määrä D;Yksikkö;a-hinta D;yhteensä e D;ale % D;ale e D;netto e D;alv % D;alv e D;"
     u"brutto e D;kp-tili;Yksilöintitieto;todellinen netto-a-hinta D;Tila;Tilattu kpl D;"
     u"Toimitettu kpl D;Toimittamatta kpl D;Toivottu toimituspäivä;"
     u"Vahvistettu toimituspäiväarvio;Toimitusviikko;Toimitettu pvm DT;"
     u"Keskihinta varastosta otettaessa D;Osavarastosta;Ei laskuteta;Järjestys;Käteismyynti"},
    {u"Asiakkaat", u"Nimi;Lisänimi;Osoite;Paikka;Puhelin;Numero;Maksuehto;Alennus D;Ostanut kpl D;"
                   u"Ostanut mk D;Laskutusosoite;Toimitusosoite;Koodirivi;Sähköposti;Matkapuhelin;Voip;Fax;"
                   u"Kotisivut;Yhteyshenkilö1;Lisätieto1;Yhteyshenkilö2;Lisätieto2;Käyntiosoite;Y-tunnus;"
                   u"Tilinumero;Verkkolaskuosoite;Maa;Perus;Yksiköt;Ryhmä;Osasto;Selite1;Selite2;Selite3;"
                   u"Selite4;Selite5;Selite6;Selite7;Selite8;Selite9;Selite10;Muistio1 M;Muistio2 M;"
                   u"Muistio3 M;Muistio4 M;Muistio5 M;Alennusryhmä;Myyjämme;Tilausvahvistuslomake;"
                   u"Lähetelomake;Kieli;eLaskuVaiSuoramaksu"},
    {u"Maksuehdot", u"Koodi;Teksti"},
    {u"Tuotteet", u"Tuotenumero;Tuoteryhmä;Nimike;Nimike2;Yksikkö;Ostohinta D;Myyntihinta D;Myyntihinta2 D;"
                  u"Myyntihinta3 D;ALVkoodi D;Koodirivi;Myyty kpl D;Myyty mk D;Ostettu kpl D;Ostettu mk D;"
                  u"Varastossa kpl D;Tilauspiste kpl D;Toimittaja;Tilausnumero;Tulossa kpl D;Menossa kpl D;"
                  u"Laskuttamatta kpl D;Rinnakkaistuote;Hyllypaikka;Tiliöintikoodi;Arvioitu toimitusaika;"
                  u"Täydennysmenetelmä;Tilauseräkoko D;Tilausväli;Maksimivarasto D;Paikka taseessa;"
                  u"Keräiltävissä kpl D;Paino kg D;Hintaryhmä;Saatavuusteksti;Saatavuusparametri;"
                  u"Arveltu tuleva ostohinta D;Viimeisin ostohinta D;Keskihinta varastossa D;Viivakoodi;"
                  u"Ostonimike;Valokuva;OVH D;Väri;Lisätieto1;Lisätieto2;Lisätieto3;Lisätieto4;Lisätieto5;"
                  u"Lisätieto6;Lisätieto7;Lisätieto8;Lisätieto9;Lisätieto10;Muistio1 M;Muistio2 M;"
                  u"Muistio3 M;Muistio4 M;Muistio5 M"},
    {nullptr, u"Nimi;Lisänimi;Osoite;Paikka;Maa;Oletusvaluutta;Puhelin;Fax;Sähköposti;Kotisivut;Numero;"
              u"Pankki;Tili;Asno;Luokka;Oletusselostus;Oletustiliöinti;Vapaa1;Vapaa2;Vapaa3;Vapaa4;"
              u"Vapaa5;SellerPartyIdentifier;Y-tunnus;Noutopisteosoite;Toimittajaosoite;"
              u"Alennusprosentti;Muistio1 M;Muistio2 M;Muistio3 M;Muistio4 M;Muistio5 M;"
              u"Ostotilauslomake;Kieli;Maakoodi;IBAN;BIC"},
    {u"Ostotilausotsikot",
     u"Istunto;Tunniste;Tila;Tilausnumero;Tilauspäivä;Toimittajanumero;Toimittajan nimi;"
     u"Toimittajan lisänimi;Toimittajan osoite;Toimittajan paikka;Toimittajan puhelin;"
     u"Toimittajan fax;Toimittajan sähköposti;Toimittajan Y-tunnus;Noutopisteen numero;"
     u"Noutopisteen nimi;Noutopisteen lisänimi;Noutopisteen osoite;Noutopisteen paikka;"
     u"Noutopisteen puhelin;Noutopisteen fax;Noutopisteen sähköposti;Maksuehto;Eräpäivä;"
     u"Viitenumero;Huomautusaika;Viivekorko;Viitteenne;Viitteemme;Toimitustapa;"
     u"Toivottu toimituspäivä;Vahvistettu toimituspäiväarvio;Toimitusviikko;Ale % D;Ale D;"
     u"Loppusumma D;Lisätieto1;Lisätieto2;Lisätieto3;Lisätieto4;Lisätieto5;Lisätieto6;"
     u"Alennusperusteet;Erikoisehdot;Lavamäärä;Rahti pros D;Tulli pros D;"
     u"Muut kustannukset pros D;Rahti valuutassa D;Tulli valuutassa D;"
     u"Muut kustannukset valuutassa D;Valuuttakurssi D;Rahti e D;Tulli e D;"
     u"Muut kustannukset e D;Lopullinen kokonaishinta valuutassa D;"
     u"Lopullinen kokonaishinta e D;Muutosmerkki;Syöttötapa"},
    {u"Ostotilausrivit",
     u"Istunto;Tunniste;Tilausnumero;Tilauspäivä;Toimittajanumero;Tuotenumero;Tuoteryhmä;"
     u"Nimike;Määrä D;Yksikkö;a-hinta valuutassa D;yhteensä valuutassa D;ale % valuutassa D;"
     u"ale valuutassa D;netto valuutassa D;alv % valuutassa D;alv valuutassa D;"
     u"brutto valuutassa D;kp-tili;Tuotenumeronne;Yksilöintitieto;a-hinta e D;yhteensä e D;"
     u"ale % D;ale e D;netto e D;alv % D;alv e D;brutto e D;Rahti e D;Tulli e D;"
     u"Muut kustannukset e D;todellinen netto-a-hinta D;Tila;Tilattu kpl D;Toimitettu kpl D;"
     u"Toimittamatta kpl D;Toivottu toimituspäivä;Vahvistettu toimituspäiväarvio;"
     u"Toimitusviikko;Toimitusarvion tila;Toimitettu pvm DT;Osavarastoon;Hyväksyntäparametri;"
     u"Hyväksyntäteksti;Ostolasku käsitelty;Ostolaskun käsittelyteksti;Järjestys;RahtiPros D;"
     u"RahtiVal D;RahtiEur D;TulliPros D;TulliVal D;TulliEur D;MuutKulutPros D;MuutKulutVal D;"
     u"MuutKulutEur D;YhteensäPros D;YhteensäVal D;YhteensäEur D"},
    {u"Rinnakkaistuotteet", u"Tunnus;Tuotenumero"},
    {u"Reseptituotteet", u"Tuotenumero;Osa;Kpl D"},
    {u"Asiakaskohtainen hinnasto",
     u"Asiakasnumero;Asiakkaan alennusryhmä;Tuotenumero;Hinta D;Alennusprosentti D;"
     u"Alennusryhmä"},
    {u"Alennusryhmät", u"Alennusryhmä;Alennusprosentti D"},
    {u"Tuoteryhmäkohtaiset alennukset",
     u"Asiakasnumero;Asiakkaan alennusryhmä;Tuoteryhmä;Alennusprosentti D;Alennusryhmä"},
    {u"Tuotteiden kappalehinnasto", u"Tuotenumero;Pienin kpl D;Suurin kpl D;A-hinta D"},
    {u"Tuotteiden toimittajat", u"Tuotenumero;Toimittajanumero"},
    {u"Sisäiset siirrot", u"Tunniste;Tuotenumero;Lisääntyi kpl D"},
    {u"Osavarastot", u"Tuotenumero"},
    {u"Osavarastosiirrot", u"Tila;Pyydetty pvm DT;Osavarastosta;Osavarastoon;Pyydetty kpl D;Siirretty kpl D;"
                           u"Siirtämättä kpl D;Siirtopäivätoive;Siirretty pvm DT"},
    {u"Läheteotsikot",
     u"Istunto;Laskuntunniste;Vaihe;Laskunnumero;Päivämäärä;Asiakasnumero;Laskutusnimi;"
     u"Laskutuslisänimi;Laskutusosoite;Laskutuspaikka;Laskutuspuhelin;Toimitusasno;"
     u"Toimitusnimi;Toimituslisänimi;Toimitusosoite;Toimituspaikka;Toimituspuhelin;Maksuehto;"
     u"Eräpäivä;Viitenumero;Huomautusaika;Viivekorko;Viitteenne;Viitteemme;Toimitus;Ale % D;"
     u"Ale e D;Loppusumma D;Ei laskuteta;Muutosmerkki;Syöttötapa"},
    {u"Läheterivit",
     u"Istunto;Laskuntunniste;Laskunnumero;Päivämäärä;Asiakasnumero;Tuotenumero;Tuoteryhmä;"
     u"Nimike;Määrä D;Yksikkö;a-hinta D;yhteensä e D;ale % D;ale e D;netto e D;alv % D;alv e D;"
     u"brutto e D;kp-tili;Yksilöintitieto;todellinen netto-a-hinta D;Tila;Tilattu kpl D;"
     u"Toimitettu kpl D;Toimittamatta kpl D;Toivottu toimituspäivä;"
     u"Vahvistettu toimituspäiväarvio;Toimitusviikko;Toimitettu pvm DT;"
     u"Keskihinta varastosta otettaessa D;Osavarastosta;Ei laskuteta;Järjestys"},
};

Kentta kentta(const QString& maarite) {
    const int tyhja = maarite.lastIndexOf(QLatin1Char(' '));
    if (tyhja > 0) {
        const QString loppu = maarite.mid(tyhja + 1);
        const QString nimi = maarite.left(tyhja);
        if (loppu == QLatin1String("D")) return {nimi, db::dbDouble};
        if (loppu == QLatin1String("DT")) return {nimi, db::dbDate};
        if (loppu == QLatin1String("M")) return {nimi, db::dbMemo};
    }
    return {maarite, db::dbText};
}

const char* tyyppisana(db::FieldType tyyppi) {
    switch (tyyppi) {
    case db::dbDouble:
        return "DOUBLE";
    case db::dbDate:
        return "DATETIME";
    case db::dbMemo:
        return "MEMO";
    default:
        return "TEXT(255)";
    }
}

} // namespace

QVector<Taulu> yritystietokannanTaulut() {
    QVector<Taulu> taulut;
    for (const Rivi& rivi : kTaulut) {
        Taulu t;
        t.nimi = rivi.taulu ? QString::fromUtf16(rivi.taulu) : Aloitus::gToimittajaTaulu;
        const QStringList maaritteet = QString::fromUtf16(rivi.kentat).split(QLatin1Char(';'));
        for (const QString& m : maaritteet)
            t.kentat.append(kentta(m));
        taulut.append(t);
    }
    return taulut;
}

Taulu yritystietokannanTaulu(const QString& nimi) {
    for (const Taulu& t : yritystietokannanTaulut())
        if (t.nimi.compare(nimi, Qt::CaseInsensitive) == 0) return t;
    return {};
}

QString luontilause(const Taulu& taulu) {
    QStringList sarakkeet;
    for (const Kentta& k : taulu.kentat)
        sarakkeet.append(QLatin1Char('[') + k.nimi + QStringLiteral("] ") +
                         QLatin1String(tyyppisana(k.tyyppi)));
    return QStringLiteral("CREATE TABLE [") + taulu.nimi + QStringLiteral("] (") +
           sarakkeet.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace KoAstuote
