/*
 * Turns a word of a sales or purchase layout into the value to print in its place. Both public
 * entry points run the same search with a side flag: the word groups are tried in turn, and the
 * first that knows the word ends the search. An empty text therefore means a known word with
 * nothing to show, while nullopt from the last group means an unknown word. Values come from the
 * shared header tables, the open order window, the company data and the rows held in Tulostustila.
 * Some words also act on the printer by changing the font or drawing, so a lookup belongs at the
 * moment of printing.
 */
#include "printing/Tulostussanasto.h"

#include "printing/Rivitulostus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/ALV.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Controls.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "registers/Tilausikkunat.h"
#include "shell/Aloitus.h"
#include "shell/Roolit.h"

#include <QHash>

namespace tulostus {

namespace {

// At least one digit before the decimal mark, two after it, and no thousands grouping.
const QString kRahamuoto = QStringLiteral("###########0.00");

// A row or column past the end of the block reads as empty text instead of failing, so a layout
// can name rows that a smaller block lacks. A negative column is not caught here, so callers check
// theirs first.
QVariant solu(const Otsikkotaulu& taulu, int rivi, int sarake = 1) {
    if (rivi < 0 || rivi >= taulu.riveja() || sarake >= taulu.sarakkeita()) return QString();
    return taulu(rivi, sarake);
}

// Null and invalid values become empty text here, so rt::CStr is not handed either of them.
QString sanastonTeksti(const QVariant& v) {
    return (!v.isValid() || v.isNull()) ? QString() : rt::CStr(v);
}

// Whether any of rows 0..4 of a party block holds a non-blank text.
bool lohkossaTekstia(const Otsikkotaulu& taulu) {
    // Row 5, the YTUNNUS row of a party, is left out: a block that holds nothing else counts as
    // blank.
    for (int r = 0; r <= 4; ++r)
        if (!sanastonTeksti(solu(taulu, r)).trimmed().isEmpty()) return true;
    return false;
}

// These small readers accept a null control and give empty text for it.
QString ruutu(const forms::TextBox* t) {
    return t ? t->Text() : QString();
}
QString paneeli(const forms::Panel3D* p) {
    return p ? p->Caption() : QString();
}

// A missing button counts as not chosen, which leads the callers to their default title.
bool valittu(const forms::OptionButton* o) {
    return o && o->Value();
}

// msv opens the money words of the sales side; mv opens those of the purchase side and the VAT
// cells on both sides. Whoever has mv also has msv.
struct Roolit {
    bool msv, mv;
};
// The role is read again at each call, so nothing is remembered from one word to the next.
Roolit roolit() {
    const Aloitus::Rooli r = Aloitus::nykyinenRooli();
    return {r != Aloitus::Rooli::Varastotyontekija,
            r == Aloitus::Rooli::Paakayttaja || r == Aloitus::Rooli::Katsoja};
}

// The size and weight stay set on the shared printer after the return, so that the title the
// caller prints next comes out in them.
void otsikkofontti() {
    print::Printer& p = print::printer();
    p.setFontSize(14);
    p.setFontBold(true);
}

// ---- Document header, parties and own company -------------------------------------------------

std::optional<QVariant> otsikkokentta(Tulostustila& t, const QString& nimi, bool myynti) {
    // Row of the header block: sales, purchase (-1: not on that side).
    static const QHash<QString, std::pair<int, int>> rivit = {
        {QStringLiteral("TILAUSNUMERO"), {0, 0}},
        {QStringLiteral("LASKUNNUMERO"), {0, 0}},
        {QStringLiteral("PÄIVÄMÄÄRÄ"), {1, 1}},
        {QStringLiteral("MAKSUEHTO"), {2, 2}},
        {QStringLiteral("HUOMAUTUSAIKA"), {3, 3}},
        {QStringLiteral("VIIVEKORKO"), {4, 4}},
        {QStringLiteral("VIITTEENNE"), {5, 5}},
        {QStringLiteral("VIITTEEMME"), {6, 6}},
        {QStringLiteral("TOIMITUSTAPA"), {7, 7}},
        {QStringLiteral("TOIMITUS"), {7, 7}},
        {QStringLiteral("TOIVOTTUTOIMITUSPÄIVÄ"), {8, 8}},
        {QStringLiteral("VAHVISTETTUTOIMITUSPÄIVÄ"), {9, 9}},
        {QStringLiteral("TOIMITUSVIIKKO"), {10, 10}},
        {QStringLiteral("MYYJÄMME"), {11, -1}},
        {QStringLiteral("ALENNUSPERUSTEET"), {12, 11}},
        {QStringLiteral("ERIKOISEHDOT"), {13, 12}},
        {QStringLiteral("LAVAMÄÄRÄ"), {14, 13}},
    };
    // Only a sales print that is no packing list uses the opened order's identifier. The other
    // cases take row 0 of the header block, the same cell as TILAUSNUMERO.
    if (nimi == QStringLiteral("LÄHETENUMERO")) {
        if (myynti && !t.gPakkauslista) return QVariant(LsGlobaalit::gAvattuTunniste);
        return solu(myynti ? gMyOts1 : gOsOts1, 0);
    }
    // LISÄTIETO1 to LISÄTIETO6 are known words with no value, so they print blank instead of being
    // reported. The length test comes before at(9), which needs a tenth character.
    if (nimi.startsWith(QStringLiteral("LISÄTIETO")) && nimi.size() == 10 && nimi.at(9) >= QLatin1Char('1') &&
        nimi.at(9) <= QLatin1Char('6'))
        return QVariant(QString());
    const auto it = rivit.find(nimi);
    // Not a header word: nullopt hands it on to the next group.
    if (it == rivit.end()) return std::nullopt;
    // The rows agree up to 10. The sales block then has MYYJÄMME on row 11, which pushes its later
    // rows one down: ALENNUSPERUSTEET is row 12 in sales but 11 in purchases. A new row in either
    // block means changing its column of the table.
    const int rivi = myynti ? it->first : it->second;
    if (rivi < 0) return std::nullopt;
    const QVariant arvo = solu(myynti ? gMyOts1 : gOsOts1, rivi);
    // A "#" in the payment term only tells the program to print in the other currency;
    // the paper shows the term itself.
    if (nimi == QLatin1String("MAKSUEHTO") && !rt::IsNull(arvo))
        return QVariant(EuroBasYht2::fe_PoistaMerkki(rt::CStr(arvo), QStringLiteral("#")).trimmed());
    return arvo;
}

std::optional<QVariant> osapuoli(const QString& nimi, bool myynti) {
    struct Lohko {
        QString etuliite;
        const Otsikkotaulu* taulu;
        bool yTunnus;
    };
    static const QStringList loput = {QStringLiteral("NIMI"),    QStringLiteral("LISÄNIMI"),
                                      QStringLiteral("OSOITE"),  QStringLiteral("PAIKKA"),
                                      QStringLiteral("PUHELIN"), QStringLiteral("YTUNNUS")};
    // Decides where the LÄHETYS words point: to the delivery address if it has any text, otherwise
    // to the invoicing address.
    const bool toimitusosoite = lohkossaTekstia(gToimOs);
    const std::vector<Lohko> lohkot =
        myynti ? std::vector<Lohko>{{QStringLiteral("TILAAJAN"), &gTilOs, true},
                                    {QStringLiteral("LASKUTUS"), &gLaskOs, true},
                                    {QStringLiteral("TOIMITUS"), &gToimOs, false},
                                    {QStringLiteral("LÄHETYS"), toimitusosoite ? &gToimOs : &gLaskOs, false}}
               : std::vector<Lohko>{{QStringLiteral("TOIMITTAJAN"), &gTavToim, true},
                                    {QStringLiteral("NOUTOPISTEEN"), &gNouto, false}};
    for (const Lohko& l : lohkot) {
        if (!nimi.startsWith(l.etuliite)) continue;
        // The rest of the word must match an ending exactly, and its place in the list is the row.
        // TILAAJANPAIKKA leaves PAIKKA, so row 3 of the customer block. TOIMITUSOSOITETEKSTI
        // leaves OSOITETEKSTI, which is no ending, so the loop goes on and the heading table below
        // finds the word.
        const int rivi = int(loput.indexOf(nimi.mid(l.etuliite.size())));
        // Blocks marked false have no YTUNNUS word, so TOIMITUSYTUNNUS is not answered from row 5.
        if (rivi < 0 || (rivi == 5 && !l.yTunnus)) continue;
        return solu(*l.taulu, rivi);
    }
    // The party numbers are read from the open window's fields, not from the header blocks. With
    // no window they are blank but still known words.
    if (myynti) {
        const Myyntitilausikkuna* w = myyntitilaus();
        if (nimi == QStringLiteral("ASIAKASNUMERO")) return QVariant(w ? ruutu(w->txtAsno) : QString());
        if (nimi == QStringLiteral("TOIMITUSASNO")) return QVariant(w ? ruutu(w->txtToimAsno) : QString());
    } else {
        const Ostotilausikkuna* w = ostotilaus();
        if (nimi == QStringLiteral("ASIAKASNUMERO")) return QVariant(w ? ruutu(w->txtTavToimNo) : QString());
        if (nimi == QStringLiteral("TOIMITUSASNO")) return QVariant(w ? ruutu(w->txtNoutoNo) : QString());
    }
    // Block headings, bold unless the word names a font element.
    struct Otsikko {
        QString nimi;
        const Otsikkotaulu* taulu;
        QString teksti;
    };
    const std::vector<Otsikko> otsikot =
        myynti ? std::vector<Otsikko>{{QStringLiteral("TILAAJATEKSTI"), &gTilOs, QStringLiteral("Tilaaja:")},
                                      {QStringLiteral("LASKUTUSOSOITETEKSTI"), &gLaskOs,
                                       QStringLiteral("Laskutusosoite:")},
                                      {QStringLiteral("TOIMITUSOSOITETEKSTI"), &gToimOs,
                                       QStringLiteral("Toimitusosoite:")},
                                      {QStringLiteral("TOIMITUSOTSIKKO"), &gToimOs,
                                       QStringLiteral("Toimitusosoite:")}}
               : std::vector<Otsikko>{
                     {QStringLiteral("TOIMITTAJATEKSTI"), &gTavToim, QStringLiteral("Tavarantoimittaja:")},
                     {QStringLiteral("NOUTOPISTETEKSTI"), &gNouto, QStringLiteral("Noutopiste:")},
                     {QStringLiteral("NOUTOPISTEOTSIKKO"), &gNouto, QStringLiteral("Noutopiste:")}};
    for (const Otsikko& o : otsikot) {
        if (nimi != o.nimi) continue;
        // The weight changes even if the block is blank and the heading comes out empty.
        print::printer().setFontBold(true);
        // A heading appears only with something under it: a block whose rows 0 to 4 are blank
        // suppresses its title too.
        return QVariant(lohkossaTekstia(*o.taulu) ? o.teksti : QString());
    }
    return std::nullopt;
}

std::optional<QVariant> omaYritys(const QString& nimi, bool myynti) {
    // Built once, at the first call: seven fixed keys and three for each of four banks, 19 in all.
    // The list decides which company data keys a layout may reach by name.
    static const QStringList avaimet = [] {
        QStringList a = {QStringLiteral("NIMI"),  QStringLiteral("OSOITE"), QStringLiteral("PAIKKA"),
                         QStringLiteral("PUH1"),  QStringLiteral("PUH2"),   QStringLiteral("TILI"),
                         QStringLiteral("ALVREK")};
        for (int i = 1; i <= 4; ++i)
            a << QStringLiteral("PANKKI%1").arg(i) << QStringLiteral("IBAN%1").arg(i)
              << QStringLiteral("BIC%1").arg(i);
        return a;
    }();
    QString avain = nimi;
    // The prefix is 11 letters long, so LASKUTTAJANTILI becomes TILI. On the purchase side it is
    // not cut off, so such a word finds no key and stays unknown there.
    if (myynti && avain.startsWith(QStringLiteral("LASKUTTAJAN"))) {
        avain = avain.mid(11);
        // The biller's words are the sales side's; their IBAN and BIC have none.
        if (avain.startsWith(QStringLiteral("IBAN")) || avain.startsWith(QStringLiteral("BIC")))
            return std::nullopt;
        if (avain == QStringLiteral("LY"))
            return QVariant(LsPerustiedot::Perustieto_ex(QStringLiteral("LY-TUNNUS")));
    } else if (avain == QStringLiteral("LY")) {
        // The layout word is shorter than the key it is stored under, so it cannot go through the
        // list below.
        return QVariant(LsPerustiedot::Perustieto_ex(QStringLiteral("LY-TUNNUS")));
    }
    if (!avaimet.contains(avain)) return std::nullopt;
    return QVariant(LsPerustiedot::Perustieto_ex(avain));
}

std::optional<QVariant> otsikkotekstit(Tulostustila& t, const QString& nimi, bool myynti) {
    // Here the layout word is itself the key of the stored text.
    if (nimi == QStringLiteral("YLÄOSANTEKSTI1") || nimi == QStringLiteral("YLÄOSANTEKSTI2")) {
        otsikkofontti();
        return QVariant(LsPerustiedot::Perustieto_ex(nimi));
    }
    // Both words give the same title: the window's choice decides between quotation and order, not
    // the word used in the layout. Without a window the order title is used.
    if (myynti && (nimi == QStringLiteral("LASKUTEKSTI") || nimi == QStringLiteral("MYYNTITILAUSTEKSTI"))) {
        const Myyntitilausikkuna* w = myyntitilaus();
        otsikkofontti();
        return QVariant(LsPerustiedot::Perustieto_ex(w && valittu(w->optTarjous)
                                                         ? QStringLiteral("TARJOUSTEKSTI")
                                                         : QStringLiteral("MYYNTITILAUSTEKSTI")));
    }
    if (!myynti && (nimi == QStringLiteral("LASKUTEKSTI") || nimi == QStringLiteral("OSTOTILAUSTEKSTI"))) {
        const Ostotilausikkuna* w = ostotilaus();
        // The plain order title is the starting point, kept if no window is open or neither button
        // is chosen. The shopping list is tested first and wins over the quotation request.
        QString avain = QStringLiteral("OSTOTILAUSTEKSTI");
        if (w && valittu(w->optOstoslista))
            avain = QStringLiteral("OSTOSLISTATEKSTI");
        else if (w && valittu(w->optTarjouspyynto))
            avain = QStringLiteral("TARJOUSPYYNTÖTEKSTI");
        otsikkofontti();
        return QVariant(LsPerustiedot::Perustieto_ex(avain));
    }
    // Unlike the titles above, this one leaves the printer's font as it is. A packing list gets a
    // fixed text instead of the company's stored one.
    if (myynti && nimi == QStringLiteral("LÄHETETEKSTI"))
        return QVariant(t.gPakkauslista ? QStringLiteral("PAKKAUSLISTA, TILAUS")
                                        : LsPerustiedot::Perustieto_ex(QStringLiteral("LÄHETETEKSTI")));
    return std::nullopt;
}

std::optional<QVariant> rahti(const QString& nimi) {
    // The order of both lists is the row and column order of gRahti, so moving a name makes it
    // read another cell.
    static const QStringList rivit = {QStringLiteral("RAHTI"), QStringLiteral("TULLI"),
                                      QStringLiteral("MUUTKUST"), QStringLiteral("KULUINEEN")};
    static const QStringList sarakkeet = {QStringLiteral("TEKSTI"), QStringLiteral("PROS"),
                                          QStringLiteral("VALUUTASSA"), QStringLiteral("EUROISSA")};
    if (nimi == QStringLiteral("EUROKURSSI")) {
        const Ostotilausikkuna* w = ostotilaus();
        return QVariant(w ? ruutu(w->txtEurokurssi) : QString());
    }
    // The beginning gives the row and the rest the column: TULLIVALUUTASSA is row 1, column 2. A
    // bare RAHTI has an empty rest, matches no column and ends up as nullopt.
    for (int r = 0; r < rivit.size(); ++r) {
        if (!nimi.startsWith(rivit[r])) continue;
        const int s = int(sarakkeet.indexOf(nimi.mid(rivit[r].size())));
        // The KULUINEEN row has no percentage, so KULUINEENPROS is not a word.
        if (s < 0 || (r == 3 && s == 1)) continue;
        return solu(gRahti, r, s);
    }
    return std::nullopt;
}

// ---- Totals, currency and VAT -------------------------------------------------------------------

QVariant vastarahassa(const QString& maara) {
    return QVariant(EuroBasYht2::fe_VastaRahamaara(maara));
}

QString kannanTeksti(double kanta) {
    return QStringLiteral("ALV ") + rt::CStr(QVariant(kanta)) + QStringLiteral("%");
}

QString yhteissumma(const QString& sarake) {
    db::Recordset& rs = ALV::gAlvYhteissummat;
    // A closed or empty set of totals prints blank. This test also ensures there is a row for
    // MoveFirst below.
    if (!rs.isOpen() || (rs.Eof() && rs.Bof())) return QString();
    // The recordset is shared and may have been left past either end. A cursor already on a row is
    // not moved.
    if (rs.Eof() || rs.Bof()) rs.MoveFirst();
    const QVariant v = rs[sarake].Value();
    return (!v.isValid() || v.isNull()) ? QString() : rt::Format(v, kRahamuoto);
}

// One VAT cell: the suffix of the name and the rate (nothing: the totals of all rates).
QVariant alvSolu(const QString& loppu, std::optional<double> kanta, bool vastaraha) {
    static const QHash<QString, QString> sarakkeet = {
        {QStringLiteral("PERUSTE"), QStringLiteral("peruste")},
        {QStringLiteral("VERO"), QStringLiteral("vero")},
        {QStringLiteral("BRUTTO"), QStringLiteral("verollinen")}};
    static const QHash<QString, QString> yhteensa = {
        {QStringLiteral("PERUSTE"), QStringLiteral("Perusteet")},
        {QStringLiteral("VERO"), QStringLiteral("Verot")},
        {QStringLiteral("BRUTTO"), QStringLiteral("Verolliset")}};
    // A missing rate stands for the totals of all rates. The optional keeps that apart from 0.0,
    // which is a real rate with its own cells.
    if (loppu == QStringLiteral("TEKSTI"))
        return QVariant(kanta ? kannanTeksti(*kanta) : QStringLiteral("ALV yhteensä"));
    // The ending must be PERUSTE, VERO or BRUTTO by now; alvSana lets no other through.
    const QString maara =
        kanta ? alvKannanArvo(*kanta, sarakkeet.value(loppu)) : yhteissumma(yhteensa.value(loppu));
    if (!vastaraha) return QVariant(maara);
    // An empty amount stays empty and is not sent to the conversion, which works on the formatted
    // text.
    return maara.isEmpty() ? QVariant(QString()) : vastarahassa(maara);
}

std::optional<QVariant> alvSana(const QString& nimi, bool myynti, bool mv) {
    static const QStringList tavalliset = {QStringLiteral("TEKSTI"), QStringLiteral("PERUSTE"),
                                           QStringLiteral("VERO"), QStringLiteral("BRUTTO")};
    static const QStringList vr = {QStringLiteral("PERUSTE_VR"), QStringLiteral("VERO_VR"),
                                   QStringLiteral("BRUTTO_VR")};
    if (!nimi.startsWith(QStringLiteral("ALV"))) return std::nullopt;
    // Without the role the word is still known and prints blank; nullopt would make the caller
    // report an unknown code.
    const auto tulos = [&](const QVariant& v) { return mv ? v : QVariant(QString()); };
    // A rate by its place in the company's list.
    if (nimi.size() >= 5 && nimi.at(3) != QLatin1Char('0')) {
        const QString loppu = nimi.mid(4);
        const bool tavallinen = tavalliset.contains(loppu), muunnettu = vr.contains(loppu);
        if (tavallinen || muunnettu) {
            const QChar c = nimi.at(3);
            // A place that is no digit names no rate of the list: nothing prints.
            if (!c.isDigit()) return QVariant(QString());
            const int n = c.digitValue();
            const QVector<double> kannat = alvKannat();
            // Places count from 1 and the vector from 0, so place 2 reads kannat[1]. A place
            // beyond the company's list prints blank.
            if (n < 1 || n > kannat.size()) return QVariant(QString());
            // Cutting the three characters of _VR leaves the plain ending, and the flag asks for
            // the converted amount.
            return tulos(alvSolu(muunnettu ? loppu.chopped(3) : loppu, kannat[n - 1], muunnettu));
        }
    }
    QString loppu;
    std::optional<double> kanta;
    if (nimi.startsWith(QStringLiteral("ALV0"))) {
        loppu = nimi.mid(4);
        kanta = 0.0;
    } else if (nimi.startsWith(QStringLiteral("ALVTON"))) {
        loppu = nimi.mid(6);
        kanta = 0.0;
    } else if (nimi.startsWith(QStringLiteral("ALVYHT"))) {
        // The rate stays unset here, which makes alvSolu take the totals of all rates.
        loppu = nimi.mid(6);
    } else {
        return std::nullopt;
    }
    if (tavalliset.contains(loppu)) return tulos(alvSolu(loppu, kanta, false));
    // The converted forms of the 0 % and total cells print on both sides alike.
    if (vr.contains(loppu)) return tulos(alvSolu(loppu.chopped(3), kanta, true));
    Q_UNUSED(myynti);
    // A known beginning with an unknown ending counts as known and prints blank.
    return QVariant(QString());
}

std::optional<QVariant> summasana(Tulostustila& t, const QString& nimi, bool myynti) {
    const Roolit r = roolit();
    const bool rahaRooli = myynti ? r.msv : r.mv;
    const Otsikkotaulu& summat = myynti ? gMySummat : gOsSummat;
    // Seen through the common base class, the two windows share one table of panels below. The
    // pointer is null when the window is not open.
    const Tilausikkuna* w = myynti ? static_cast<const Tilausikkuna*>(myyntitilaus())
                                   : static_cast<const Tilausikkuna*>(ostotilaus());
    // Hides the value but not the word: a role without the right gets blank text, never nullopt.
    const auto rajattu = [](bool saa, const QVariant& v) { return saa ? v : QVariant(QString()); };
    // Row 5 of the totals block is the grand total and row 4 the rounding. It is read as text
    // because the words below join it to a currency word or convert it.
    const QString loppusumma = sanastonTeksti(solu(summat, 5));
    if (nimi == QStringLiteral("LOPPUSUMMA")) return rajattu(rahaRooli, loppusumma);
    if (nimi == QStringLiteral("PYÖRISTYS")) return rajattu(rahaRooli, solu(summat, 4));
    const std::pair<const char*, forms::Panel3D * Tilausikkuna::*> paneelit[] = {
        {"YHTMÄÄRÄ", &Tilausikkuna::pnlMaaraYht}, {"YHTBRUTTOMK", &Tilausikkuna::pnlYhtMkYht},
        {"YHTALEMK", &Tilausikkuna::pnlAleMkYht}, {"YHTNTOMK", &Tilausikkuna::pnlNtoMkYht},
        {"YHTALVMK", &Tilausikkuna::pnlAlvMkYht}, {"YHTVEROLLINEN", &Tilausikkuna::pnlLoppusumma}};
    for (const auto& [sana, jasen] : paneelit) {
        if (nimi != QString::fromUtf8(sana)) continue;
        // On the sales side the total quantity is open to every role, while the money panels need
        // msv. On the purchase side even the quantity needs mv.
        const bool saa = myynti ? (jasen == &Tilausikkuna::pnlMaaraYht || r.msv) : r.mv;
        return rajattu(saa, w ? paneeli(w->*jasen) : QString());
    }
    const QString ry = Globaalit::gRahayksikko;
    // RY, VRY and three forms of the grand total also go by the numbers 195 to 199; each pair
    // shares one branch and so one role check.
    if (nimi == QStringLiteral("RY") || nimi == QStringLiteral("197")) return rajattu(myynti || r.mv, ry);
    if (nimi == QStringLiteral("VRY") || nimi == QStringLiteral("195"))
        return QVariant(EuroBasYht2::fe_VastaRahayksikko());
    if (nimi == QStringLiteral("LOPPUSUMMA_RY") || nimi == QStringLiteral("196"))
        return rajattu(rahaRooli, loppusumma + QLatin1Char(' ') + ry);
    if (nimi == QStringLiteral("LOPPUSUMMA_VR") || nimi == QStringLiteral("198"))
        return rajattu(rahaRooli, vastarahassa(loppusumma));
    if (nimi == QStringLiteral("LOPPUSUMMA_VRY") || nimi == QStringLiteral("199"))
        return rajattu(rahaRooli, EuroBasYht2::fe_VastaRahamaara(loppusumma) + QLatin1Char(' ') +
                                      EuroBasYht2::fe_VastaRahayksikko());
    static const QStringList kassa = {QStringLiteral("KASSA-ALE"),    QStringLiteral("KASSA-ALENNUS"),
                                      QStringLiteral("KASSAPÄIVÄ"),   QStringLiteral("KASSASUMMA"),
                                      QStringLiteral("KASSA-ALE_VR"), QStringLiteral("KASSASUMMA_VR")};
    // The cash discount words are recognised but have no value here, so layouts that hold them
    // print blank in their place.
    if (kassa.contains(nimi)) return QVariant(QString());
    if (nimi == QStringLiteral("ALV-ERITTELY") || nimi == QStringLiteral("ALV-ERITTELY_VR")) {
        const bool vr = nimi.endsWith(QStringLiteral("_VR"));
        // The breakdown is printed directly by the call, so the word itself returns empty text.
        // The two forms differ in role: the plain one needs mv on both sides, the converted one
        // the money role of its side.
        if (vr ? rahaRooli : r.mv) TulostaALVerittelyRivi(t, vr ? -1 : 0);
        return QVariant(QString());
    }
    return alvSana(nimi, myynti, r.mv);
}

// ---- Register and row fields ----------------------------------------------------------------------

// One record of a register by its key, read once per copy; the company database stays open.
db::Recordset rekisteririvi(Tulostustila& t, const QString& taulu, const QString& avain,
                            const QVariant& arvo) {
    const QString arvoteksti = sanastonTeksti(arvo);
    // The unit separator between the parts keeps keys apart that would otherwise run together,
    // such as AB with C and A with BC.
    const QString tunnus = taulu + QChar(0x1f) + avain + QChar(0x1f) + arvoteksti;
    if (auto it = t.rekisteririvit.find(tunnus); it != t.rekisteririvit.end()) return it->second;
    // Opened at the first lookup and kept in the print state, so later lookups in the same state
    // use the same connection.
    if (!t.rekisterikanta) t.rekisterikanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
    db::Recordset rs = t.rekisterikanta.OpenRecordset(QStringLiteral("SELECT * FROM [") + taulu +
                                                          QStringLiteral("] WHERE [") + avain +
                                                          QStringLiteral("] = ") + db::sql::quote(arvoteksti),
                                                      db::dbOpenSnapshot);
    // An empty result is stored as well, so a number the register lacks is not queried again.
    // Callers must test Eof before reading a field.
    t.rekisteririvit.emplace(tunnus, rs);
    return rs;
}

// Guards every direct read of the current print row: a closed recordset or a cursor off either end
// has no field values.
bool rivilla(const db::Recordset& rs) {
    return rs.isOpen() && !rs.Eof() && !rs.Bof();
}

// The product of the row before the cursor (the last row once the cursor is past the end).
std::optional<QVariant> edellisenRivinTuote(Tulostustila& t) {
    if (t.RivipaikkaTyhja || !t.gTulostusrivit.isOpen()) return std::nullopt;
    // The clone is moved instead of the original, so the print keeps its place in the rows.
    db::Recordset toinen = t.gTulostusrivit.Clone();
    if (t.gTulostusrivit.Eof()) {
        if (t.riveja == 0) return std::nullopt;
        toinen.MoveLast();
    } else {
        // Positions count from 0: on position 3 the product comes from position 2, and the first
        // row has none before it.
        const int kohta = t.gTulostusrivit.AbsolutePosition();
        if (kohta < 1) return std::nullopt;
        toinen.setAbsolutePosition(kohta - 1);
    }
    return toinen[QStringLiteral("Tuotenumero")].Value();
}

std::optional<QVariant> tuotekentta(Tulostustila& t, const QString& nimi) {
    // TE_ words look at the row before the cursor, other words at the current row; from there on
    // both are handled alike.
    const bool edellinen = nimi.startsWith(QStringLiteral("TE_"));
    std::optional<QVariant> tuotenumero;
    if (edellinen)
        tuotenumero = edellisenRivinTuote(t);
    else if (rivilla(t.gTulostusrivit))
        tuotenumero = t.gTulostusrivit[QStringLiteral("Tuotenumero")].Value();
    const bool kuva = nimi.mid(3) == QStringLiteral("NäytäKuva");
    // No row to look at, or below no such product in the register, gives blank text; the word
    // stays known.
    if (!tuotenumero) return QVariant(QString());
    db::Recordset tuote =
        rekisteririvi(t, QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"), *tuotenumero);
    if (tuote.Eof()) return QVariant(QString());
    if (!kuva) return tuote[rekisterikentta(nimi)].Value();
    const QString polku = sanastonTeksti(tuote[QStringLiteral("Valokuva")].Value());
    // A product with no picture path, or whose file is not found, leaves no gap: the print
    // position has not moved yet.
    if (polku.isEmpty() || !EuroBasYht2::fe_OnkoTiedosto(polku)) return QVariant(QString());
    print::Printer& p = print::printer();
    const double x = p.CurrentX(), y = p.CurrentY();
    p.PaintPicture(print::LoadPicture(polku), x, y, 3.0, 3.0);
    // The left edge is put back and the position moved down by the picture's height, so that the
    // next text starts below it.
    p.setCurrentX(x);
    p.setCurrentY(y + 3.0);
    return QVariant(QString());
}

std::optional<QVariant> kenttasana(Tulostustila& t, const QString& nimi, bool myynti) {
    if (nimi.startsWith(QStringLiteral("AS_"))) {
        const QString numero = myynti ? (myyntitilaus() ? ruutu(myyntitilaus()->txtAsno) : QString())
                                      : (ostotilaus() ? ruutu(ostotilaus()->txtTavToimNo) : QString());
        // An order with no party number yet prints blank and makes no register query.
        if (numero.trimmed().isEmpty()) return QVariant(QString());
        // The purchase side's party is the supplier: its card is in the supplier register.
        db::Recordset as = rekisteririvi(t, myynti ? QStringLiteral("Asiakkaat") : Aloitus::gToimittajaTaulu,
                                         QStringLiteral("Numero"), numero.trimmed());
        if (as.Eof()) return QVariant(QString());
        return as[rekisterikentta(nimi)].Value();
    }
    if (nimi.startsWith(QStringLiteral("TU_")) || nimi.startsWith(QStringLiteral("TE_")))
        return tuotekentta(t, nimi);
    // TR_ words exist on the sales side only; in a purchase layout they go on to the later groups.
    if (myynti && nimi.startsWith(QStringLiteral("TR_"))) {
        if (!rivilla(t.gTulostusrivit)) return QVariant(QString());
        return t.gTulostusrivit[rekisterikentta(nimi)].Value();
    }
    return std::nullopt;
}

// A row field "Nim(2)": the column by its code or name ("_" for a blank) of the numbered row.
QVariant rivikentta(Tulostustila& t, const QString& nimi) {
    QString koodi = EnnenSulkua(nimi);
    koodi.replace(QLatin1Char('_'), QLatin1Char(' '));
    // There is always a value, so no bracketed word that gets this far is reported as unknown.
    return QVariant(TuoterivinLuukku(t, koodi, SulunNumero(nimi)));
}

std::optional<QVariant> sanasto(Tulostustila& t, const QString& nimi, bool myynti) {
    // The prefixed words go first, so one that contains a bracket is still read as a register
    // field and not as a row field.
    if (auto v = kenttasana(t, nimi, myynti)) return v;
    // The search ends here for a bracketed word: it is a VAT word or else a row field, and the
    // later groups never see it.
    if (nimi.contains(QLatin1Char('('))) {
        if (auto v = alvSana(nimi, myynti, roolit().mv)) return v;
        return rivikentta(t, nimi);
    }
    // From here on nullopt means try the next group, so a group must return empty text for a word
    // it knows but cannot fill. Printer changes happen only in the group that answers.
    if (auto v = otsikkokentta(t, nimi, myynti)) return v;
    if (auto v = osapuoli(nimi, myynti)) return v;
    if (auto v = omaYritys(nimi, myynti)) return v;
    if (auto v = otsikkotekstit(t, nimi, myynti)) return v;
    if (!myynti)
        if (auto v = rahti(nimi)) return v;
    return summasana(t, nimi, myynti);
}

} // namespace

QString rekisterikentta(const QString& nimi) {
    // Drops three characters without checking which, so the caller must have recognised the
    // prefix. TU_Hinta_euro becomes Hinta_euro, then Hinta euro, and the line below makes it Hinta
    // mk. The ending is matched in lower case only.
    QString kentta = nimi.mid(3);
    kentta.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (kentta.endsWith(QStringLiteral("euro"))) kentta = kentta.chopped(4) + QStringLiteral("mk");
    return kentta;
}

std::optional<QVariant> myyntisanasto(Tulostustila& t, const QString& nimi) {
    return sanasto(t, nimi, true);
}

std::optional<QVariant> ostosanasto(Tulostustila& t, const QString& nimi) {
    return sanasto(t, nimi, false);
}

} // namespace tulostus
