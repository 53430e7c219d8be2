/*
 * Turns country codes into Finnish names for display and into ISO codes for payment files. A code
 * is first reduced to two upper-case characters, then either looked up in the built-in table or
 * translated for the file. The name lookup has a second mode that ignores the given code and lets
 * the user pick one in a modal window. Display and file codes differ for Greece and the United
 * Kingdom, so the translation belongs at the moment of writing, after any lookup by the table's
 * own code.
 */
#include "family/payments/Maakoodit.h"

#include "family/payments/frmMaakoodi.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Helpers.h"
#include "platform/forms/Forms.h"
#include "shell/frmPerustiedot.h"

namespace SEPA {

namespace {

// The number the browser opener returned, kept as the module always kept it.
int gMaakoodiluettelonAvaus = 0;

// Trimming has to come before the cut: " fi" gives "FI", while cutting first would leave only "F".
// Longer text is shortened, so "FI123" also gives "FI", and shorter or empty text stays as short
// as it is.
QString kaksiEnsimmaista(const QString& koodi) {
    return foundation::trimBlanks(koodi).toUpper().left(2);
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The lookup takes the code from the first two characters and the name from the fourth
// onwards, so a new row must keep exactly that layout.
const QStringList& fe_Maataulukko() {
    static const QStringList taulukko{
        "AD Andorra",
        "AE Arabiemiirikunnat, Arabiemiraattien liitto",
        "AF Afganistan",
        "AG Antigua ja Barbuda",
        "AL Albania",
        "AM Armenia",
        "AO Angola",
        "AR Argentiina",
        "AT Itävalta",
        "AU Australia",
        "AX Ahvenanmaa",
        "AZ Azerbaidžan",
        "BA Bosnia ja Hertsegovina ",
        "BB Barbados",
        "BD Bangladesh",
        "BE Belgia",
        "BF Burkina Faso",
        "BG Bulgaria",
        "BH Bahrain",
        "BI Burundi",
        "BJ Benin",
        "BN Brunei",
        "BO Bolivia",
        "BR Brasilia",
        "BS Bahama",
        "BT Bhutan",
        "BW Botswana",
        "BY Valko-Venäjä",
        "BZ Belize",
        "CA Kanada",
        "CD Kongon demokraattinen tasavalta",
        "CF Keski-Afrikan tasavalta",
        "CG Kongo",
        "CH Sveitsi",
        "CI Norsunluurannikko",
        "CK Cookinsaaret",
        "CL Chile",
        "CM Kamerun",
        "CN Kiina",
        "CO Kolumbia",
        "CR Costa Rica",
        "CU Kuuba",
        "CV Kap Verde",
        "CY Kypros",
        "CZ Tšekin tasavalta",
        "DE Saksa",
        "DJ Djibouti",
        "DK Tanska",
        "DM Dominica",
        "DO Dominikaaninen tasavalta",
        "DZ Algeria",
        "EC Ecuador",
        "EE Viro/Eesti",
        "EG Egypti",
        "EL Kreikka",
        "ER Eritrea",
        "ES Espanja",
        "ET Etiopia",
        "FI Suomi",
        "FJ Fidži",
        "FM Mikronesia",
        "FR Ranska",
        "GA Gabon",
        "GD Grenada",
        "GE Georgia",
        "GH Ghana",
        "GM Gambia",
        "GN Guinea",
        "GQ Päiväntasaajan Guinea",
        "GT Guatemala",
        "GW Guinea-Bissau",
        "GY Guyana",
        "HN Honduras",
        "HR Kroatia",
        "HT Haiti",
        "HU Unkari",
        "ID Indonesia",
        "IE Irlanti",
        "IL Israel",
        "IN Intia",
        "IQ Irak",
        "IR Iran",
        "IS Islanti",
        "IT Italia",
        "JM Jamaika",
        "JO Jordania",
        "JP Japani",
        "KE Kenia",
        "KG Kirgisia, Kirgisistan",
        "KH Kambodža, Kamputsea",
        "KI Kiribati",
        "KM Komorit",
        "KN Saint Kitts ja Nevis",
        "KP Korean kansantasavalta / Pohjois-Korea",
        "KR Korean tasavalta / Etelä-Korea",
        "KW Kuwait",
        "KZ Kazakstan",
        "LA Laos",
        "LB Libanon",
        "LC Saint Lucia",
        "LI Liechtenstein",
        "LK Sri Lanka",
        "LR Liberia",
        "LS Lesotho",
        "LT Liettua",
        "LU Luxemburg",
        "LV Latvia",
        "LY Libya",
        "MA Marokko",
        "MC Monaco",
        "MD Moldova",
        "ME Montenegro",
        "MG Madagaskar",
        "MH Marshallinsaaret",
        "MK (2) entinen Jugoslavian tasavalta Makedonia",
        "ML Mali",
        "MM Myanmar",
        "MN Mongolia",
        "MR Mauritania",
        "MT Malta",
        "MU Mauritius",
        "MV Malediivit",
        "MW Malawi",
        "MX Meksiko",
        "MY Malesia",
        "MZ Mosambik",
        "NA Namibia",
        "NE Niger",
        "NG Nigeria",
        "NI Nicaragua",
        "NL Alankomaat",
        "NO Norja",
        "NP Nepal",
        "NR Nauru",
        "NU Niue",
        "NZ Uusi-Seelanti",
        "OM Oman",
        "PA Panama",
        "PE Peru",
        "PG Papua-Uusi-Guinea",
        "PH Filippiinit",
        "PK Pakistan",
        "PL Puola",
        "PT Portugali",
        "PW Palau/Belau",
        "PY Paraguay",
        "QA Qatar",
        "RO Romania",
        "RS Serbia",
        "RU Venäjä",
        "RW Ruanda",
        "SA Saudi-Arabia",
        "SB Salomonsaaret",
        "SC Seychellit",
        "SD Sudan",
        "SE Ruotsi",
        "SG Singapore",
        "SI Slovenia",
        "SK Slovakia",
        "SL Sierra Leone",
        "SM San Marino",
        "SN Senegal",
        "SO Somalia",
        "SR Suriname",
        "ST São Tomé ja Príncipe",
        "SV El Salvador",
        "SY Syyria",
        "SZ Swazimaa",
        "TD Tšad",
        "TG Togo",
        "TH Thaimaa",
        "TJ Tadžikistan",
        "TL Itä-Timor",
        "TM Turkmenistan, Turkmenia",
        "TN Tunisia",
        "TO Tonga",
        "TR Turkki",
        "TT Trinidad ja Tobago ",
        "TV Tuvalu",
        "TW Taiwan",
        "TZ Tansania",
        "UA Ukraina",
        "UG Uganda",
        "UK Yhdistynyt kuningaskunta",
        "US Yhdysvallat, USA",
        "UY Uruguay",
        "UZ Uzbekistan",
        "VA Pyhä istuin (Vatikaanivaltio)",
        "VC Saint Vincent ja Grenadiinit",
        "VE Venezuela",
        "VN Vietnam",
        "VU Vanuatu",
        "WS Samoa",
        "YE Jemen",
        "ZA Etelä-Afrikka",
        "ZM Sambia",
        "ZW Zimbabwe",
    };
    return taulukko;
}

// Only the two codes that differ are replaced; anything else passes through unchecked, even a code
// missing from the table, and empty text stays empty. Do not feed the result back to fe_ISOMaa:
// "EL" becomes "GR", which the table lacks, so the lookup would answer "GR (tunnistamaton)"
// instead of "Kreikka".
QString fe_MaakoodiTiedostoon(const QString& koodi) {
    const QString k = kaksiEnsimmaista(koodi);
    if (k == "EL") return "GR";
    if (k == "UK") return "GB";
    return k;
}

QString fe_ISOMaa(const QString& koodi, const QVariant& tapa) {
    return EuroBasYht2::suojattu(6023, "SEPA", "fe_ISOMaa", [&]() -> QString {
        // An invalid QVariant, the default argument, means that no mode was given. An empty string
        // is a valid QVariant and so counts as a mode, which ends in the empty text below.
        if (!tapa.isValid()) {
            const QString k = kaksiEnsimmaista(koodi);
            // Gives the same text as the last line of this branch would for an empty code, leading
            // blank included; it only spares the scan.
            if (k.isEmpty()) return " (tunnistamaton)";
            // The first row with the code wins. A one-letter code never matches, since each row
            // offers two characters. Trimming the name removes the blank that ends some rows, such
            // as the one for TT.
            for (const QString& rivi : fe_Maataulukko())
                if (rivi.left(2) == k) return foundation::trimBlanks(rivi.mid(3));
            return k + " (tunnistamaton)";
        }
        // Compared as text, so the number 3 and the string "3" both open the chooser.
        if (tapa.toString() != "3") return {};
        auto& ikkuna = forms::instance<frmMaakoodi>();
        // The list is filled before the window is shown, because the modal Show returns only after
        // the user has finished with it.
        ikkuna.TaytaLista();
        ikkuna.Show(forms::vbModal);
        QString tulos;
        // The choice is read after Show and before Unload, while the list still holds its
        // selection. The code is taken from the end of the selected text, whereas the table's rows
        // have it at the start. If gPeruttu is set, the result stays empty.
        if (!Perusasetukset::gPeruttu) tulos = ikkuna.lstMaakoodi.Text().right(2);
        ikkuna.Unload();
        return tulos;
    });
}

// Unlike fe_ISOMaa, this is not wrapped in suojattu, so an exception from the opener goes on to
// the caller.
void se_AvaaMaakoodiluettelo() {
    gMaakoodiluettelonAvaus =
        EuroBasYhteinen::fe_AvaaTiedostoTaiOsoite("https://www.iso.org/iso-3166-country-codes.html");
}

} // namespace SEPA
