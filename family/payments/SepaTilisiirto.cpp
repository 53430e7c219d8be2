#include "family/payments/SepaTilisiirto.h"

#include "family/payments/Maakoodit.h"
#include "family/payments/SepaTunnisteet.h"
#include "family/reports/helpers/Merkistot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "shell/SEPA.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SEPA {

int gSepaBicAina = 0;

namespace {

const QString kModuuli = QStringLiteral("SEPA");

// The longest texts the published format allows, in characters.
constexpr int kNimi = 70;     // names and street (Max70Text)
constexpr int kKaupunki = 35; // town (Max35Text)
constexpr int kViesti = 140;  // unstructured and additional remittance text (Max140Text)

// Files that a routine failed to write whole: SepaTiedosto does not install them.
QSet<rt::FileNum>& epaonnistuneet() {
    static QSet<rt::FileNum> s;
    return s;
}

const bool g_reset = (Globaalit::addSharedStateReset([] {
                          gSepaBicAina = 0;
                          epaonnistuneet().clear();
                      }),
                      true);

// A failure that its routine has reported already (the execution date's): the routine
// that meets it does not report it again.
struct JoRaportoitu : korvio::RuntimeError {
    using korvio::RuntimeError::RuntimeError;
};

void rivi(rt::FileNum f, const QString& teksti) {
    rt::Print(f, teksti);
}

// "<Tag>" + value + "</Tag>" on one line, built in one piece.
void elementti(rt::FileNum f, const char* tagi, const QString& arvo) {
    const QLatin1String t(tagi);
    QString r;
    r.reserve(2 * t.size() + arvo.size() + 5);
    r += QLatin1Char('<');
    r += t;
    r += QLatin1Char('>');
    r += arvo;
    r += QLatin1String("</");
    r += t;
    r += QLatin1Char('>');
    rivi(f, r);
}

void rivit(rt::FileNum f, std::initializer_list<const char*> tagit) {
    for (const char* t : tagit)
        rivi(f, QString::fromLatin1(t));
}

// Every value goes into the file escaped, whatever it holds.
QString suojattu(const QString& arvo) {
    return EuroBasTuko::fe_XmlSuojaus(arvo);
}

// The text cut to at most `merkkeja` characters, never inside a character that takes two
// UTF-16 units.
QString enintaan(const QString& arvo, int merkkeja) {
    qsizetype i = 0;
    for (int k = 0; i < arvo.size() && k < merkkeja; ++k)
        i += arvo.at(i).isHighSurrogate() && i + 1 < arvo.size() && arvo.at(i + 1).isLowSurrogate() ? 2 : 1;
    return arvo.left(i);
}

// Names, addresses and messages: cut to the format's length, escaped, then the Nordic and
// accented letters made plain. Each character stays one character of the XML text (an
// entity reads as one), so the cut keeps the limit. The file is written in UTF-8, so a
// letter outside that table (ß, ø, €) stays itself.
QString teksti(const QString& arvo, int merkkeja) {
    return sepa_IlmanSkandeja(EuroBasTuko::fe_XmlSuojaus(enintaan(arvo, merkkeja)));
}

// A payment moves money to the creditor: zero or less is no payment. The file carries the
// amount rounded to cents, so the rounded amount is the one checked: 0,004 would go to the
// bank as 0.00. The format allows at most 18 digits, the amount this program can keep to the
// cent 15: a larger one, or no finite number at all, is refused rather than written.
void tarkistaSumma(double maara) {
    if (!std::isfinite(maara))
        korvio::raise(korvio::err::InvalidProcedureCall,
                      QStringLiteral("Maksun summa ei ole luku (%1).").arg(QString::number(maara)));
    const QString pyoristetty = SEPA_Tilisiirto_Raha(maara);
    qsizetype numeroita = 0;
    for (const QChar c : pyoristetty)
        numeroita += c.isDigit() ? 1 : 0;
    if (numeroita > 15)
        korvio::raise(korvio::err::InvalidProcedureCall,
                      QStringLiteral("Maksun summassa saa olla enintään 15 numeroa (%1).")
                          .arg(QString::number(maara, 'g', 17)));
    if (!(rt::Val(pyoristetty) > 0))
        korvio::raise(korvio::err::InvalidProcedureCall,
                      QStringLiteral("Maksun summan on oltava suurempi kuin nolla (%1).").arg(pyoristetty));
}

QString iban(const QString& arvo) {
    return suojattu(EuroBasYht2::fe_IlmanValilyonteja(arvo));
}

bool saajanPankkiMukaan(const QString& saajanIBAN) {
    return gSepaBicAina == 1 || rt::UCase(rt::Left(saajanIBAN, 2)) != QLatin1String("FI");
}

void saajanPankki(rt::FileNum f, const QString& saajanBIC) {
    rivit(f, {"<CdtrAgt>", "<FinInstnId>"});
    elementti(f, "BIC", suojattu(saajanBIC));
    rivit(f, {"</FinInstnId>", "</CdtrAgt>"});
}

void saajanTili(rt::FileNum f, const QString& saajanIBAN) {
    rivit(f, {"<CdtrAcct>", "<Id>"});
    elementti(f, "IBAN", iban(saajanIBAN));
    rivit(f, {"</Id>", "</CdtrAcct>"});
}

void maksunTunniste(rt::FileNum f, const QString& tunniste) {
    rivit(f, {"<CdtTrfTxInf>", "<PmtId>"});
    if (rt::Trim(tunniste).isEmpty())
        rivi(f, QStringLiteral("<EndToEndId>NOTPROVIDED</EndToEndId>"));
    else
        elementti(f, "EndToEndId", suojattu(tunniste));
    rivi(f, QStringLiteral("</PmtId>"));
}

void summa(rt::FileNum f, double maara) {
    rivi(f, QStringLiteral("<Amt>"));
    rivi(f, QStringLiteral("<InstdAmt Ccy=\"EUR\">") + SEPA_Tilisiirto_Raha(maara) +
                QStringLiteral("</InstdAmt>"));
    rivi(f, QStringLiteral("</Amt>"));
}

// The transaction of a domestic block up to its creditor account; it stays open.
void tapahtuma(rt::FileNum f, const QString& tunniste, double maara, const QString& saajanBIC,
               const QString& saajanNimi, const QString& saajanIBAN) {
    tarkistaSumma(maara);
    maksunTunniste(f, tunniste);
    summa(f, maara);
    if (saajanPankkiMukaan(saajanIBAN)) saajanPankki(f, saajanBIC);
    rivi(f, QStringLiteral("<Cdtr>"));
    elementti(f, "Nm", teksti(saajanNimi, kNimi));
    rivi(f, QStringLiteral("</Cdtr>"));
    saajanTili(f, saajanIBAN);
}

void maksajanTunnus(rt::FileNum f, const QString& pankkitunnus) {
    rivit(f, {"<Id>", "<OrgId>"});
    elementti(f, "BkPtyId", suojattu(pankkitunnus));
    rivit(f, {"</OrgId>", "</Id>"});
}

// The head of a payment block; the SEPA block adds its service level and the debtor's name.
QString eranAlku(rt::FileNum f, const QString& pvm, const QString& pankkitunnus, const QString& maksajanIBAN,
                 const QString& maksajanBIC, bool sepa, bool palkka, const QString& maksajanNimi) {
    // A block without its date is no payment order: the date routine has told why.
    const QString paiva = SEPA_Tilisiirto_Pvm(pvm);
    if (paiva.isEmpty())
        throw JoRaportoitu(korvio::err::InvalidProcedureCall,
                           QStringLiteral("Maksupäivä puuttuu tai ei ole päivämäärä: '%1'").arg(pvm));
    const QString tunniste = SEPA_Tilisiirto_VapaaPmtInfId();
    rivi(f, QStringLiteral("<PmtInf>"));
    elementti(f, "PmtInfId", suojattu(tunniste));
    rivi(f, QStringLiteral("<PmtMtd>TRF</PmtMtd>"));
    if (sepa) {
        rivit(f, {"<PmtTpInf>", "<SvcLvl>", "<Cd>SEPA</Cd>", "</SvcLvl>"});
        if (palkka) rivi(f, QStringLiteral("<CtgyPurp>SALA</CtgyPurp>"));
        rivi(f, QStringLiteral("</PmtTpInf>"));
    }
    elementti(f, "ReqdExctnDt", paiva);
    rivi(f, QStringLiteral("<Dbtr>"));
    if (sepa) elementti(f, "Nm", teksti(maksajanNimi, kNimi));
    maksajanTunnus(f, pankkitunnus);
    rivi(f, QStringLiteral("</Dbtr>"));
    rivit(f, {"<DbtrAcct>", "<Id>"});
    elementti(f, "IBAN", iban(maksajanIBAN));
    rivit(f, {"</Id>", "</DbtrAcct>"});
    rivit(f, {"<DbtrAgt>", "<FinInstnId>"});
    elementti(f, "BIC", suojattu(maksajanBIC));
    rivit(f, {"</FinInstnId>", "</DbtrAgt>"});
    return tunniste;
}

void viitteenRivit(rt::FileNum f, const QString& viite) {
    rivit(f, {"<RmtInf>", "<Strd>", "<CdtrRefInf>", "<CdtrRefTp>", "<Cd>SCOR</Cd>"});
    if (rt::UCase(rt::Left(viite, 2)) == QLatin1String("RF")) rivi(f, QStringLiteral("<Issr>ISO</Issr>"));
    rivi(f, QStringLiteral("</CdtrRefTp>"));
    elementti(f, "CdtrRef", suojattu(viite));
    rivi(f, QStringLiteral("</CdtrRefInf>"));
}

void vapaaViesti(rt::FileNum f, const QString& viesti) {
    rivi(f, QStringLiteral("<RmtInf>"));
    elementti(f, "Ustrd", teksti(viesti, kViesti));
    rivi(f, QStringLiteral("</RmtInf>"));
}

// A trapped routine: reported and false on failure, and the file is marked as not whole.
template <typename F> bool kirjoita(rt::FileNum f, int koodi, const char* rutiini, F&& runko) {
    try {
        runko();
        return true;
    } catch (const JoRaportoitu&) {
        epaonnistuneet().insert(f);
        return false;
    } catch (...) {
        epaonnistuneet().insert(f);
        EuroBasYht2::se_Pulma(koodi, kModuuli, QString::fromLatin1(rutiini));
        return false;
    }
}

// A routine that lets its failure pass to the caller: the file is marked as not whole.
template <typename F> void merkiten(rt::FileNum f, F&& runko) {
    try {
        runko();
    } catch (...) {
        epaonnistuneet().insert(f);
        throw;
    }
}

} // namespace

bool SEPA_Tilisiirto_Aloita(rt::FileNum f, int tapahtumia, const QString& maksajanNimi,
                            const QString& pankkitunnus, const QString& eraKirjaus) {
    // A new file begins: whatever an earlier file of this number left is forgotten.
    epaonnistuneet().remove(f);
    return kirjoita(f, 6007, "SEPA_Tilisiirto_Aloita", [&] {
        rivi(f, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        rivi(f, QStringLiteral("<Document  xmlns = \"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02\" "
                               "xmlns:xsi = \"http://www.w3.org/2001/XMLSchema-instance\" "
                               "xsi:schemaLocation = \"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02 "
                               "pain.001.001.02.xsd\">"));
        rivit(f, {"<pain.001.001.02>", "<GrpHdr>"});
        elementti(f, "MsgId", suojattu(SEPA_Tilisiirto_VapaaMsgId()));
        elementti(f, "CreDtTm", SEPA_Tilisiirto_Aikaleima());
        elementti(f, "BtchBookg", suojattu(eraKirjaus));
        elementti(f, "NbOfTxs", QString::number(tapahtumia));
        rivi(f, QStringLiteral("<Grpg>MIXD</Grpg>"));
        rivi(f, QStringLiteral("<InitgPty>"));
        elementti(f, "Nm", teksti(maksajanNimi, kNimi));
        maksajanTunnus(f, pankkitunnus);
        rivi(f, QStringLiteral("</InitgPty>"));
        rivi(f, QStringLiteral("</GrpHdr>"));
    });
}

bool SEPA_Tilisiirto_KotimaanMaksuAloita(rt::FileNum f, const QString& pvm, const QString& pankkitunnus,
                                         const QString& maksajanIBAN, const QString& maksajanBIC,
                                         double maara, const QString& saajanBIC, const QString& saajanNimi,
                                         const QString& saajanIBAN) {
    return kirjoita(f, 6013, "SEPA_Tilisiirto_KotimaanMaksuAloita", [&] {
        const QString tunniste =
            eranAlku(f, pvm, pankkitunnus, maksajanIBAN, maksajanBIC, false, false, QString());
        tapahtuma(f, tunniste, maara, saajanBIC, saajanNimi, saajanIBAN);
    });
}

bool SEPA_Tilisiirto_KotimaanMaksuAloitaEra(rt::FileNum f, const QString& pvm, const QString& pankkitunnus,
                                            const QString& maksajanIBAN, const QString& maksajanBIC, double,
                                            const QString&, const QString&, const QString&) {
    return kirjoita(f, 6901, "SEPA_Tilisiirto_KotimaanMaksuAloitaEra", [&] {
        eranAlku(f, pvm, pankkitunnus, maksajanIBAN, maksajanBIC, false, false, QString());
    });
}

bool SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(rt::FileNum f, const QString&, const QString&, const QString&,
                                             const QString&, double maara, const QString& saajanBIC,
                                             const QString& saajanNimi, const QString& saajanIBAN) {
    return kirjoita(f, 6902, "SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu", [&] {
        tapahtuma(f, SEPA_Tilisiirto_VapaaPmtInfId(), maara, saajanBIC, saajanNimi, saajanIBAN);
    });
}

void SEPA_Tilisiirto_SepaEraAloita(rt::FileNum f, const QString& pvm, const QString& maksajanNimi,
                                   const QString& pankkitunnus, const QString& maksajanIBAN,
                                   const QString& maksajanBIC, bool palkka) {
    merkiten(f,
             [&] { eranAlku(f, pvm, pankkitunnus, maksajanIBAN, maksajanBIC, true, palkka, maksajanNimi); });
}

void SEPA_Tilisiirto_SepaMaksu(rt::FileNum f, const QString&, const QString&, const QString&, const QString&,
                               const QString&, const QString& viesti, double maara, const QString& saajanBIC,
                               const QString&, const QString& saajanNimi, const QString& katu,
                               const QString& kaupunki, const QString& maa, const QString& saajanIBAN,
                               const QString&, bool yksityinen, const QString& henkilotunnus,
                               const QString& viite) {
    merkiten(f, [&] {
        tarkistaSumma(maara);
        maksunTunniste(f, SEPA_Tilisiirto_VapaaPmtInfId());
        summa(f, maara);
        rivi(f, QStringLiteral("<ChrgBr>SLEV</ChrgBr>"));
        if (saajanPankkiMukaan(saajanIBAN)) saajanPankki(f, saajanBIC);
        rivi(f, QStringLiteral("<Cdtr>"));
        elementti(f, "Nm", teksti(saajanNimi, kNimi));
        const bool onKatu = !rt::Trim(katu).isEmpty();
        const bool onKaupunki = !rt::Trim(kaupunki).isEmpty();
        const bool onMaa = !rt::Trim(maa).isEmpty();
        if (onKatu || onKaupunki || onMaa) {
            rivi(f, QStringLiteral("<PstlAdr>"));
            if (onKatu) elementti(f, "StrtNm", teksti(katu, kNimi));
            if (onKaupunki) elementti(f, "TwnNm", teksti(kaupunki, kKaupunki));
            elementti(f, "Ctry", onMaa ? suojattu(fe_MaakoodiTiedostoon(maa)) : QStringLiteral("FI"));
            rivi(f, QStringLiteral("</PstlAdr>"));
        }
        if (yksityinen) {
            rivit(f, {"<Id>", "<PrvtId>"});
            elementti(f, "SclSctyNb", suojattu(henkilotunnus));
            rivit(f, {"</PrvtId>", "</Id>"});
        }
        rivi(f, QStringLiteral("</Cdtr>"));
        saajanTili(f, saajanIBAN);
        if (!viite.isEmpty()) {
            viitteenRivit(f, viite);
            rivit(f, {"</Strd>", "</RmtInf>"});
        } else if (!rt::Trim(viesti).isEmpty()) {
            vapaaViesti(f, viesti);
        }
        rivi(f, QStringLiteral("</CdtTrfTxInf>"));
    });
}

bool SEPA_Tilisiirto_KotimaanViite(rt::FileNum f, const QString& viite) {
    return kirjoita(f, 6014, "SEPA_Tilisiirto_KotimaanViite", [&] {
        viitteenRivit(f, viite);
        rivit(f, {"</Strd>", "</RmtInf>"});
    });
}

void SEPA_Tilisiirto_Viesti(rt::FileNum f, const QString& viesti) {
    if (rt::Trim(viesti).isEmpty()) return;
    merkiten(f, [&] { vapaaViesti(f, viesti); });
}

void SEPA_Tilisiirto_VeroViite(rt::FileNum f, const QString& viite, const QString& lisateksti) {
    merkiten(f, [&] {
        rivit(f, {"<Purp>", "<Cd>TAXS</Cd>", "</Purp>"});
        viitteenRivit(f, viite);
        elementti(f, "AddtlRmtInf", suojattu(enintaan(lisateksti, kViesti)));
        rivit(f, {"</Strd>", "</RmtInf>"});
    });
}

bool SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(rt::FileNum f) {
    return kirjoita(f, 6903, "SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu",
                    [&] { rivi(f, QStringLiteral("</CdtTrfTxInf>")); });
}

bool SEPA_Tilisiirto_KotimaanMaksuLopetaEra(rt::FileNum f) {
    return kirjoita(f, 6904, "SEPA_Tilisiirto_KotimaanMaksuLopetaEra",
                    [&] { rivi(f, QStringLiteral("</PmtInf>")); });
}

void SEPA_Tilisiirto_SepaEraLopeta(rt::FileNum f) {
    merkiten(f, [&] { rivi(f, QStringLiteral("</PmtInf>")); });
}

bool SEPA_Tilisiirto_KotimaanMaksuLopeta(rt::FileNum f) {
    return kirjoita(f, 6015, "SEPA_Tilisiirto_KotimaanMaksuLopeta", [&] {
        rivit(f, {"</CdtTrfTxInf>", "</PmtInf>"});
    });
}

bool SEPA_Tilisiirto_Lopeta(rt::FileNum f) {
    return kirjoita(f, 6016, "SEPA_Tilisiirto_Lopeta", [&] {
        rivit(f, {"</pain.001.001.02>", "</Document>"});
    });
}

QString SEPA_Tilisiirto_Pvm(const QString& pvm) {
    return EuroBasYht2::suojattu(6011, kModuuli, QStringLiteral("SEPA_Tilisiirto_Pvm"), [&] {
        return rt::CDate(pvm).date().toString(QStringLiteral("yyyy-MM-dd"));
    });
}

QString SEPA_Tilisiirto_Raha(double maara) {
    return rt::Format(maara, QStringLiteral("0.00")).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString SEPA_Tilisiirto_Aikaleima() {
    return EuroBasYht2::suojattu(6009, kModuuli, QStringLiteral("SEPA_Tilisiirto_Aikaleima"), [] {
        const QDateTime nyt = rt::Now();
        // The offset of the local time at this very moment: +02:00 in winter, +03:00 in
        // summer in Finland.
        const int erotus = nyt.offsetFromUtc();
        const int minuutit = std::abs(erotus) / 60;
        return nyt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
               (erotus < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
               QStringLiteral("%1:%2")
                   .arg(minuutit / 60, 2, 10, QLatin1Char('0'))
                   .arg(minuutit % 60, 2, 10, QLatin1Char('0'));
    });
}

// ---- SepaTiedosto ------------------------------------------------------------------------

SepaTiedosto::SepaTiedosto(const QString& polku) : m_polku(polku) {
    m_numero = rt::FreeFile();
    epaonnistuneet().remove(m_numero);
    // The runtime's own whole-file write: the file is made in a private work folder beside
    // the name and moved over it only at Close, a failure names the payment file itself, and
    // the work of a write that was killed midway is swept by a later write there.
    rt::Open(polku, rt::OpenMode::Output, m_numero, rt::CodePage::Utf8);
    m_auki = true;
}

SepaTiedosto::~SepaTiedosto() {
    hylkaa();
}

void SepaTiedosto::valmis() {
    if (!m_auki) korvio::raise(korvio::err::BadFileNameOrNumber);
    // A routine that failed has reported why; the file it left is no payment order.
    if (epaonnistuneet().remove(m_numero)) {
        hylkaa();
        korvio::raise(korvio::err::InvalidProcedureCall,
                      QStringLiteral("Maksutiedostoa %1 ei tehty: sen kirjoitus epäonnistui.").arg(m_polku));
    }
    m_auki = false;
    try {
        m_tunnisteet.lopeta();
    } catch (...) {
        rt::Abandon(m_numero);
        throw;
    }
    try {
        rt::Close(m_numero);
    } catch (const korvio::RuntimeError&) {
        struct stat st {};
        if (::lstat(QFile::encodeName(m_polku).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            korvio::raise(korvio::err::PathFileAccessError,
                          QStringLiteral("Maksutiedostoa %1 ei tallennettu: sen nimellä on kansio. Anna "
                                         "tiedostolle toinen nimi tai kansio.")
                              .arg(QDir::toNativeSeparators(m_polku)));
        throw;
    }
}

void SepaTiedosto::hylkaa() {
    if (!m_auki) return;
    m_auki = false;
    epaonnistuneet().remove(m_numero);
    try {
        m_tunnisteet.lopeta(); // the numbers drawn stay used, as each draw's own did
    } catch (...) {
    }
    rt::Abandon(m_numero);
}

} // namespace SEPA
