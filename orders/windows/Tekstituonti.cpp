/*
 * Reads sales orders from a text file and saves each through the sales order window, as if a user
 * had typed it. The text is first cut into orders by fixed line positions. For each order the
 * three parties are then matched to or added to the customer register, their numbers, the header
 * lines and the rows go into the window, and the saver is called. The window and its global blocks
 * hold one order at a time, so they are cleared between orders. Splitting the text, handling the
 * registers and the closing messages take their columns and wording as parameters and are not tied
 * to sales orders.
 */
#include "orders/windows/Tekstituonti.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/SyottoRivilaskenta.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/calc/Tallennusapu.h"
#include "orders/windows/Asiakirjalajit.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/Tilaussyotto.h"
#include "orders/windows/TilaussyottoSisainen.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "registers/KoAstuoteNumerot.h"
#include "registers/frmAsiakas.h"
#include "registers/frmTuote.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"

#include <QFile>

#include <cmath>

using Globaalit::gdbkvx;
using Tallennusapu::sqlTeksti;

namespace Tekstituonti {

namespace {
// The fixed part of an order: number and date (2), three party blocks of 14 lines, and 13 header
// lines, 2 + 42 + 13 = 57. The offsets in jasenna rest on the same sum, so the two change
// together.
constexpr int kOtsikkorivit = 57;
// Lines of one party block: the 13 positions of a register side's column list, and one more line
// for its extra column.
constexpr int kLohko = 14;
// Lines of one product row, one for each name in rivisarakkeet, which lisaaRivi indexes up to this
// count.
constexpr int kRivi = 28;

// Row lines that are numbers (index from 0).
bool rivinLuku(int i) {
    // Positions in rivisarakkeet, for example 3 = Määrä and 24 = Keskihinta varastosta otettaessa.
    // Position 23, the delivery date, is not here because lisaaRivi converts it as a date.
    static const int luvut[] = {3, 5, 6, 7, 8, 9, 10, 11, 12, 15, 17, 18, 19, 24};
    for (int l : luvut)
        if (l == i) return true;
    return false;
}
} // namespace

// The order of the names is the file format: line i of a row goes to column i. The positions in
// rivinLuku, lyhyt and the special cases of lisaaRivi (16 Tila, 23 Toimitettu pvm) count from this
// list, so a name put in or moved shifts them all.
const QStringList& rivisarakkeet() {
    static const QStringList s = {"Tuotenumero",
                                  "Tuoteryhmä",
                                  "Nimike",
                                  "Määrä",
                                  "Yksikkö",
                                  "a-hinta",
                                  "yhteensä e",
                                  "ale %",
                                  "ale e",
                                  "netto e",
                                  "alv %",
                                  "alv e",
                                  "brutto e",
                                  "kp-tili",
                                  "Yksilöintitieto",
                                  "todellinen netto-a-hinta",
                                  "Tila",
                                  "Tilattu kpl",
                                  "Toimitettu kpl",
                                  "Toimittamatta kpl",
                                  "Toivottu toimituspäivä",
                                  "Vahvistettu toimituspäiväarvio",
                                  "Toimitusviikko",
                                  "Toimitettu pvm",
                                  "Keskihinta varastosta otettaessa",
                                  "Osavarastosta",
                                  "Ei laskuteta",
                                  "Käteismyynti"};
    return s;
}

// A row counts as short when Nimike (2) is empty and a-hinta (5) comes to 0, so a row with a name
// but a zero price is still a full one. lisaaRivi then takes only the product number and the
// quantity from the file.
bool Tuoterivi::lyhyt() const {
    return rivit[2].isEmpty() && EuroBasYht2::fe_yleisval(rivit[5]) == 0;
}

// A UTF-8 byte order mark decides the encoding and is cut off, so that it does not become part of
// the first order number. Without the mark the bytes are taken as Windows-1252, even if they were
// UTF-8.
QString pura(const QByteArray& tavut) {
    if (tavut.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(tavut.mid(3));
    return rt::decode(tavut, rt::CodePage::Windows1252);
}

void kerroTallentamatta(const QString& polku, const QString& otsikko, const QString& monikko,
                        const QString& partitiivi, const QStringList& alkurivit, int tallennettu) {
    // A document whose save did not go through is never dropped unsaid.
    if (alkurivit.isEmpty()) return;
    // The sentence needs the document word in two Finnish forms: the partitive fills both %2
    // places and the plural %3. The four texts go in with one call, and the count then fills the
    // remaining %5.
    forms::MsgBox(QStringLiteral("Tiedoston %1 kaikkia %2 ei tallennettu. Tallentamatta jäivät %3, jotka alkavat "
                                 "riveiltä %4. Tallennettuja %2 on %5 kpl.")
                      .arg(polku, partitiivi, monikko, alkurivit.join(QStringLiteral(", ")))
                      .arg(tallennettu),
                  forms::vbExclamation, otsikko);
}

// Both an empty line and a lone "." stand for "not given". A line of blanks is a value here, as
// nothing is trimmed.
bool eiArvoa(const QString& rivi) {
    return rivi.isEmpty() || rivi == QLatin1String(".");
}

// Accepts both LF and CRLF ends, also mixed. Only one empty last line is dropped, the one that a
// closing line break leaves: "a\r\nb\r\n" gives two lines, while a further blank line stays as a
// line. Empty text gives an empty list.
QStringList tiedostonRivit(const QString& teksti) {
    QStringList rivit = teksti.split(QLatin1Char('\n'));
    for (QString& r : rivit)
        if (r.endsWith(QLatin1Char('\r'))) r.chop(1);
    if (!rivit.isEmpty() && rivit.last().isEmpty()) rivit.removeLast();
    return rivit;
}

// Walks the rows of one document from i on, calling rivi with the start index of each, and leaves
// i at the first line after them. True when the rows ended properly: at a "*", at a single last
// line of any content, or exactly at the end of the text. False when fewer than pituus lines are
// left for a row; i then stays at that row's start.
bool lueRivit(const QStringList& rivit, int& i, int pituus, const std::function<void(int alku)>& rivi) {
    const int n = int(rivit.size());
    while (i < n) {
        if (rivit[i] == QLatin1String("*")) {
            ++i;
            break;
        }
        // Must come before the length check: a single line left over closes the last document, and
        // would otherwise be taken for a row broken off.
        if (i == n - 1) {
            ++i;
            break;
        }
        if (n - i < pituus) return false;
        rivi(i);
        i += pituus;
    }
    return true;
}

// Cuts the text into orders without touching the database. An order broken off in its header or
// its rows is left out and sets katkennut; the complete ones before it are kept.
Tiedosto jasenna(const QString& teksti) {
    const QStringList rivit = tiedostonRivit(teksti);

    Tiedosto t;
    int i = 0;
    const int n = rivit.size();
    while (i < n) {
        // Any remainder shorter than a full header counts as a broken order, so the index
        // arithmetic below stays within the list.
        if (n - i < kOtsikkorivit) {
            t.katkennut = true;
            break;
        }
        Tilaus o;
        // Counted from 1, as the user sees the lines in an editor. The messages name an order by
        // it.
        o.rivinumero = i + 1;
        o.numero = rivit[i];
        o.paiva = rivit[i + 1];
        for (int b = 0; b < 3; ++b)
            o.osapuolet[b].rivit = rivit.mid(i + 2 + b * kLohko, kLohko);
        o.otsikot = rivit.mid(i + 2 + 3 * kLohko, 13);
        i += kOtsikkorivit;
        if (!lueRivit(rivit, i, kRivi,
                      [&](int alku) { o.rivit.append(Tuoterivi{rivit.mid(alku, kRivi), alku + 1}); })) {
            t.katkennut = true;
            break;
        }
        t.tilaukset.append(o);
    }
    return t;
}

// ---- Party registers ----------------------------------------------------------------------

Rekisteripuoli asiakaspuoli() {
    return {QStringLiteral("Asiakkaat"),
            {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Numero", "Maksuehto", "Alennus", "Ostanut kpl",
             "Ostanut mk", "Laskutusosoite", "Toimitusosoite", "Koodirivi"},
            {7, 8, 9},
            QStringLiteral("Y-tunnus"),
            true};
}

Rekisteripuoli toimittajapuoli() {
    QStringList sarakkeet = {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Numero"};
    while (sarakkeet.size() < 13)
        sarakkeet << QString();
    return {Aloitus::gToimittajaTaulu, sarakkeet, {}, QString(), false};
}

bool Osapuolirekisteri::onNumero(const QString& numero) {
    db::Recordset rs = m_kanta.OpenRecordset(QStringLiteral("SELECT Numero FROM [") + m_puoli.taulu +
                                                 QStringLiteral("] WHERE Numero = ") + sqlTeksti(numero),
                                             db::dbOpenSnapshot);
    return !rs.Eof();
}

QString Osapuolirekisteri::uusiNumero() {
    // The larger of the register's largest number + 1 and the last given one + 1, so that a
    // number an earlier block brought is never given twice; written as a plain whole number.
    // Numbers count by ones only up to 2^53: past that no new number can be given.
    constexpr qint64 kSuurin = qint64(1) << 53;
    // The error number matters: osapuoltenNumerot recognises Overflow, shows this text and stops
    // the import, while other runtime errors pass through it.
    const auto liianSuuri = [&] {
        return korvio::RuntimeError(korvio::err::Overflow,
                                    QStringLiteral("Rekisterin %1 suurin numero on liian suuri, eikä uudelle "
                                                   "kortille voi antaa numeroa.")
                                        .arg(m_puoli.taulu));
    };
    const QVariant suurin = KoAstuote::SuurinArvo(gdbkvx, m_puoli.taulu, QStringLiteral("Numero"));
    // A register without numbers starts from 1000, so its first card gets 1001. A fractional
    // number is rounded down first: 1234.5 gives 1234 and then 1235.
    double pohja = rt::IsNull(suurin) ? 1000 : std::floor(rt::CDbl(suurin));
    if (!m_viimeisinUusi.isEmpty()) pohja = std::max(pohja, rt::Val(m_viimeisinUusi));
    // Written as a negated "less than" so that a NaN is refused too. It has to precede the
    // conversion to qint64, which is undefined for a value out of range.
    if (!(std::abs(pohja) < double(kSuurin))) throw liianSuuri();
    qint64 n = qint64(pohja) + 1;
    // The candidate is compared with the register as text and moved on while a card already has
    // it.
    while (onNumero(QString::number(n))) {
        if (n >= kSuurin) throw liianSuuri();
        ++n;
    }
    m_viimeisinUusi = QString::number(n);
    return m_viimeisinUusi;
}

QVariant Osapuolirekisteri::arvo(const Osapuoli& o, int i) const {
    if (m_puoli.luvut.contains(i)) return EuroBasYht2::fe_yleisval(o.rivit[i]);
    return o.rivit[i];
}

// Finds or creates the party's card and returns its number. A given number is looked up as such,
// and a new card is made under it if none exists. Without one, the card is sought by name, address
// and place, and a new number is drawn only when nothing matches. The first party goes through
// this even without a name, so it always ends up with a number; a later one with neither is
// returned as it stands, empty or ".".
QString Osapuolirekisteri::kasittele(const Osapuoli& o, bool ensimmainen) {
    const QStringList& kentat = m_puoli.sarakkeet;
    const QString taulu = QStringLiteral("[") + m_puoli.taulu + QStringLiteral("]");
    QString numero;
    db::Recordset kortti;
    if (!eiArvoa(o.numero())) {
        numero = o.numero();
        kortti = m_kanta.OpenRecordset(
            QStringLiteral("SELECT * FROM ") + taulu + QStringLiteral(" WHERE Numero = ") + sqlTeksti(numero),
            db::dbOpenDynaset);
    } else if (ensimmainen || !eiArvoa(o.nimi())) {
        // Name, address and place as they stand.
        const QString nimi = o.nimi();
        // With an apostrophe only the text before it is compared: "Matin'Pub" gives heitto 5 and
        // matches names that begin with "Matin". Address and place must still be equal.
        const int heitto = m_puoli.nimiHeittomerkkiin ? int(nimi.indexOf(QLatin1Char('\''))) : -1;
        const QString nimiehto = heitto >= 0 ? QStringLiteral("Left(Nz(Nimi, ''), %1) = ").arg(heitto) +
                                                   sqlTeksti(nimi.left(heitto))
                                             : QStringLiteral("Nz(Nimi, '') = ") + sqlTeksti(nimi);
        kortti = m_kanta.OpenRecordset(QStringLiteral("SELECT * FROM ") + taulu + QStringLiteral(" WHERE ") +
                                           nimiehto + QStringLiteral(" AND Nz(Osoite, '') = ") +
                                           sqlTeksti(o.rivit[2]) + QStringLiteral(" AND Nz(Paikka, '') = ") +
                                           sqlTeksti(o.rivit[3]),
                                       db::dbOpenDynaset);
        if (!kortti.Eof()) numero = kortti["Numero"].text();
    } else {
        return o.numero(); // neither number nor name: no register work
    }

    const int lisarivi = int(kentat.size());
    if (!kortti.Eof()) {
        kortti.Edit();
        // The number line counts as the card's own number, so a "." there never replaces it.
        for (int i = 0; i < kentat.size(); ++i)
            if (i != 5 && !kentat[i].isEmpty() && !o.rivit[i].trimmed().isEmpty()) kortti[kentat[i]] = arvo(o, i);
        if (!m_puoli.lisasarake.isEmpty()) kortti[m_puoli.lisasarake] = o.rivit[lisarivi];
        kortti.Update();
    } else {
        // The number is drawn and the card written under one write lock.
        m_kanta.immediateTransaction([&] {
            // Stays empty only when neither the file nor a matching card gave a number; a number
            // from the file is used for the new card unchanged.
            if (numero.isEmpty()) numero = uusiNumero();
            db::Recordset uusi = m_kanta.OpenRecordset(m_puoli.taulu, db::dbOpenDynaset);
            uusi.AddNew();
            // Unlike an update, a new card takes blank lines too. Position 5 gets the settled
            // number and not the file's line, which may be empty or ".".
            for (int i = 0; i < kentat.size(); ++i)
                if (!kentat[i].isEmpty()) uusi[kentat[i]] = i == 5 ? QVariant(numero) : arvo(o, i);
            if (!m_puoli.lisasarake.isEmpty()) uusi[m_puoli.lisasarake] = o.rivit[lisarivi];
            uusi.Update();
            uusi.Close();
        });
    }
    kortti.Close();
    return numero;
}

// Fills numerot in the order of osapuolet. False means that a new number could not be given and
// the user has been told; numerot is then incomplete and must not be used.
bool osapuoltenNumerot(Osapuolirekisteri& rekisteri, const QList<const Osapuoli*>& osapuolet,
                       QStringList& numerot, const QString& polku, int rivinumero, const QString& otsikko,
                       const QString& partitiivi) {
    numerot.clear();
    try {
        // The list is empty only while the first party is handled, which is how kasittele learns
        // that it must find or make a card for it.
        for (const Osapuoli* o : osapuolet)
            numerot << rekisteri.kasittele(*o, numerot.isEmpty());
    } catch (const korvio::RuntimeError& e) {
        if (e.number != korvio::err::Overflow) throw;
        forms::MsgBox(QStringLiteral("Tiedoston %1 riviltä %2 alkavaa %3 ei tuotu: ").arg(polku).arg(rivinumero).arg(partitiivi) +
                          e.description + QStringLiteral(" Tuonti keskeytettiin tähän."),
                      forms::vbExclamation, otsikko);
        return false;
    }
    return true;
}

// ---- The import ------------------------------------------------------------------------------

namespace {

const QString kIkkuna = QStringLiteral("frmMyyntitilaus");
const QString kRutiini = QStringLiteral("mnuTuoMyyntitilauksetTekstitiedostosta");

// A party number typed into its box with Enter, the linked lookup flag held meanwhile.
void syotaNumero(forms::TextBox& laatikko, const QString& numero, bool* lippu) {
    // The focus has to be in the box before Enter is sent, as keys go to the focused control. The
    // flag is cleared on the failure path as well, so that it does not stay set for later lookups.
    // lippu may be null for a box without a flag.
    Syotto::UudistaAsiakkaatIkkuna();
    forms::DoEvents();
    laatikko.setText(numero);
    laatikko.SetFocus();
    if (lippu) *lippu = true;
    try {
        forms::SendKeys(QStringLiteral("{ENTER}"), true);
    } catch (...) {
        if (lippu) *lippu = false;
        throw;
    }
    if (lippu) *lippu = false;
}

int rivimaara(forms::DataControl& dat) {
    // Counts on a clone, so the window's current row does not move. The move to the last row comes
    // first because a DAO-style RecordCount covers only the rows visited so far.
    db::Recordset rs = dat.Recordset().Clone();
    if (rs.Bof() && rs.Eof()) return 0;
    rs.MoveLast();
    return rs.RecordCount();
}

// The row into the working rows: the short form typed as its product number, the full form
// written whole; either is then computed again from quantity, price, discount and VAT.
void lisaaRivi(frmMyyntitilaus& w, const Tuoterivi& r, int& jarjestys) {
    forms::DataControl& dat = w.datTuoterivit;
    if (r.lyhyt()) {
        const int ennen = rivimaara(dat);
        w.liitos.lisaaTuoterivit({Tilausikkunat::Tulorivi{r.rivit[0], std::nullopt, QString()}});
        forms::DataRecordset rs = dat.Recordset();
        // The lookup leaves the new row current; an unknown product leaves no row to fill. A
        // barcode has become the product's own number, so the new row is told by the count.
        if (rivimaara(dat) == ennen || rs.Bof() || rs.Eof()) return;
        rs.Edit();
        // The quantity is the only figure a short row takes from the file; the rest comes from the
        // product lookup and the computation below.
        rs["Määrä"] = EuroBasYht2::fe_yleisval(r.rivit[3]);
        rs.Update();
    } else {
        const QStringList& kentat = rivisarakkeet();
        forms::DataRecordset rs = dat.Recordset();
        rs.AddNew();
        // Fields are filled by position. An empty Tila becomes "myyntitilaus", a delivery date
        // that is not a date is stored as no value, and the positions of rivinLuku are converted
        // to numbers.
        for (int i = 0; i < kRivi; ++i) {
            const QString& s = r.rivit[i];
            if (i == 16)
                rs[kentat[i]] = s.isEmpty() ? QStringLiteral("myyntitilaus") : s;
            else if (i == 23)
                rs[kentat[i]] = rt::IsDate(s) ? QVariant(rt::CDate(s)) : QVariant();
            else if (rivinLuku(i))
                rs[kentat[i]] = EuroBasYht2::fe_yleisval(s);
            else
                rs[kentat[i]] = s;
        }
        // Counts only the full rows of this order. The row writer gives the saved records a
        // running number of their own.
        rs["Järjestys"] = QString::number(++jarjestys);
        rs.Update();
        // Puts the cursor on the added row, as the computation that follows works on the current
        // one.
        rs.MoveLast();
    }
    Syotto::LaskeTuoterivinLuvut(5);
    forms::DataControl::recordsetChanged(dat.Recordset());
    w.grdTuoterivit.Refresh();
}

// Tells the user where the figures failed, with missa as the phrase in the brackets (for example
// "rivillä 58"), and clears the window so that nothing of this order is left for the next.
void hylkaaTilaus(frmMyyntitilaus& w, const QString& polku, const QString& missa) {
    forms::MsgBox(QStringLiteral("Tiedoston ") + polku + QStringLiteral(" tilauksen luvut eivät ole laskettavissa (") +
                      missa + QStringLiteral("). Tilausta ei tallennettu."),
                  forms::vbExclamation, QStringLiteral("Tuo myyntitilaukset tekstitiedostosta"));
    Asiakirjalajit::UusiLaskuSilmukassa(w);
}

// How one order of the file fared. Keskeytetty: a new party could not be given a number,
// the user has been told, and the import stops there.
enum class Tuotu { Tallennettu, Hylatty, Tallentamatta, Keskeytetty };

// Types one order into the window and saves it. Hylatty: its figures could not be computed,
// and the user has been told; Tallentamatta: the save did not go through (given up at its
// question, or failed and reported without naming the order).
Tuotu tuoTilaus(frmMyyntitilaus& w, const Tilaus& o, Asiakasrekisteri& rekisteri, const QString& polku) {
    forms::DoEvents();
    QStringList numerot;
    if (!osapuoltenNumerot(rekisteri, {&o.osapuolet[0], &o.osapuolet[1], &o.osapuolet[2]}, numerot, polku,
                           o.rivinumero, QStringLiteral("Tuo myyntitilaukset tekstitiedostosta"),
                           QStringLiteral("tilausta")))
        return Tuotu::Keskeytetty;
    // The blocks stand in the file as invoicing, delivery and ordering party. The first always has
    // a number; the other two may be typed in as empty or ".".
    syotaNumero(w.txtAsno, numerot[0], &Tilaussyotto::gHaetaanLaskOs);
    syotaNumero(w.txtToimAsno, numerot[1], &Tilaussyotto::gHaetaanToimOs);
    syotaNumero(w.txtTilAsno, numerot[2], nullptr);
    // An order number or date not given, or a date that cannot be read, leaves what the window
    // already holds.
    if (!eiArvoa(o.numero)) gMyOts1(0, 1) = o.numero;
    if (!eiArvoa(o.paiva) && rt::IsDate(o.paiva)) gMyOts1(1, 1) = o.paiva;
    // Fills rows 2 (Maksuehto) to 14 (Lavamäärä), the same rows the header writer reads. An empty
    // line empties its cell. Coming after the party numbers, the file's values replace anything
    // the lookups put in these cells.
    for (int i = 0; i < 13; ++i)
        gMyOts1(2 + i, 1) = o.otsikot[i];
    w.grdMyOts1.Refresh();
    // A row whose figures cannot be computed (the computation reports its failure and carries
    // on) stops this order: it is not saved with wrong totals, and the message names the line.
    int jarjestys = 0;
    // The starting count of reported failures, taken after the parties and the header. The
    // computations do not return a result, so a changed count is the sign that one failed.
    int virheet = EuroBasYht2::fe_PulmiaRaportoitu();
    for (const Tuoterivi& r : o.rivit) {
        lisaaRivi(w, r, jarjestys);
        if (EuroBasYht2::fe_PulmiaRaportoitu() != virheet) {
            hylkaaTilaus(w, polku, QStringLiteral("rivillä %1").arg(r.rivinumero));
            return Tuotu::Hylatty;
        }
    }
    // Totals need every row in place. A failure here belongs to no single row, so the message
    // gives the first line of the order.
    Syotto::LaskeSummat();
    if (EuroBasYht2::fe_PulmiaRaportoitu() != virheet) {
        hylkaaTilaus(w, polku, QStringLiteral("alkaen riviltä %1").arg(o.rivinumero));
        return Tuotu::Hylatty;
    }
    // The result is kept before the window is cleared, and the clearing is done whether or not the
    // save went through.
    const bool tallennettu = Tallennus::TallennaMyyntitilaus(w, true);
    Asiakirjalajit::UusiLaskuSilmukassa(w);
    return tallennettu ? Tuotu::Tallennettu : Tuotu::Tallentamatta;
}

} // namespace

QString valitseTiedosto(forms::CommonDialog& d, const QString& otsikko, const QString& suodatin) {
    d.InitDir = EuroBasYht2::fe_apppath();
    // The dialog object belongs to the window and is used again, so an earlier name and extension
    // are cleared. With CancelError off, giving up raises no error and is told to the caller as an
    // empty path.
    d.FileName.clear();
    d.DefaultExt.clear();
    d.DialogTitle = otsikko;
    d.Filter = suodatin;
    d.Flags = forms::cdl::OFNFileMustExist | forms::cdl::OFNHideReadOnly;
    d.CancelError = false;
    d.ShowOpen();
    return d.wasCancelled() ? QString() : d.FileName;
}

// Read through the runtime: a file that vanished after it was picked, or that may not be
// read, is told by name, and a pipe at the name does not hold the program.
QString tiedostonTeksti(const QString& polku) {
    return pura(rt::readFileBytes(polku));
}

void mnuTuoMyyntitilauksetTekstitiedostosta_Click(frmMyyntitilaus& w) {
    const QString polku =
        valitseTiedosto(w.CommonDialog1, QStringLiteral("Tuo myyntitilaukset tekstitiedostosta"),
                        QStringLiteral("Kaikki tiedostot (*.*)|*.*"));
    if (polku.isEmpty()) return;

    // The import starts from an empty window: the document in it is not lost unasked.
    if (!Asiakirjalajit::TarkistaTallennus(w, [&w] { return Tallennus::TallennaMyyntitilaus(w); })) return;

    int tallennettu = 0;
    QStringList tallentamatta; // the first lines of the orders whose save did not go through
    bool katkennut = false;
    try {
        // The whole file is read and split before the window or the registers are touched, so an
        // unreadable file changes nothing.
        const Tiedosto tiedosto = jasenna(tiedostonTeksti(polku));
        katkennut = tiedosto.katkennut;

        db::Database kanta = db::OpenDatabase(gdbkvx);
        Asiakasrekisteri rekisteri(kanta);
        // This flag and the header recordset below are shared by the whole program for the length
        // of the loop. Both ways out, the catch and the normal end, reset them; a new return in
        // between would have to do the same.
        Aloitus::gSilmukassa = true;
        LsGlobaalit::gSilmukkaOtsikot =
            kanta.OpenRecordset(QStringLiteral("Myyntitilausotsikot"), db::dbOpenDynaset);
        Asiakirjalajit::UusiLaskuSilmukassa(w);
        for (const Tilaus& o : tiedosto.tilaukset) {
            const Tuotu tulos = tuoTilaus(w, o, rekisteri, polku);
            // Tested before the switch, because a break inside it would leave only the switch and
            // go on to the next order.
            if (tulos == Tuotu::Keskeytetty) break;
            switch (tulos) {
            case Tuotu::Tallennettu:
                ++tallennettu;
                break;
            case Tuotu::Tallentamatta:
                tallentamatta << QString::number(o.rivinumero);
                break;
            // Neither counted nor listed: the user has already had a message naming the order's
            // lines.
            case Tuotu::Hylatty:
            case Tuotu::Keskeytetty:
                break;
            }
        }
    } catch (...) {
        // The shared state is reset before the failure is reported. Orders saved before it stay in
        // the database, as each save is its own transaction, and no summary is shown for them.
        Aloitus::gSilmukassa = false;
        LsGlobaalit::gSilmukkaOtsikot = {};
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(147, kIkkuna, kRutiini);
        return;
    }
    // The register windows were refreshed on the way: their column widths come back.
    if (auto* a = forms::loadedInstance<frmAsiakas>())
        EuroBasYht2::se_LueGridLeveydet(*a, Globaalit::gFirmanPolku + QStringLiteral("levaklas.oma"));
    if (auto* t = forms::loadedInstance<frmTuote>())
        EuroBasYht2::se_LueGridLeveydet(*t, Globaalit::gFirmanPolku + QStringLiteral("levtkmy.oma"));
    Aloitus::gSilmukassa = false;
    LsGlobaalit::gSilmukkaOtsikot = {};
    Asiakirjalajit::UusiMyyntitilaus(w);
    forms::setMousePointer(forms::vbDefault);
    // Also reached when the import stopped for want of a party number. It shows nothing when no
    // save failed, so a fully successful import ends without a message.
    kerroTallentamatta(polku, QStringLiteral("Tuo myyntitilaukset tekstitiedostosta"), QStringLiteral("tilaukset"),
                       QStringLiteral("tilauksia"), tallentamatta, tallennettu);
    if (katkennut)
        kerroKatkenneesta(polku, QStringLiteral("Tuo myyntitilaukset tekstitiedostosta"),
                          QStringLiteral("tilauksen"), QStringLiteral("tilaukset"),
                          QStringLiteral("tilausta"), tallennettu);
}

void kerroKatkenneesta(const QString& polku, const QString& otsikko, const QString& genetiivi,
                       const QString& monikko, const QString& partitiivi, int tallennettu) {
    // The document word is passed in three Finnish cases to fit the sentence: genitive
    // "tilauksen", plural "tilaukset" and partitive "tilausta". The number given is that of the
    // documents saved, not of those read.
    forms::MsgBox(QStringLiteral("Tiedosto ") + polku + QStringLiteral(" loppui kesken ") + genetiivi +
                      QStringLiteral(". Sitä ennen olleet ") + monikko + QStringLiteral(" (") +
                      QString::number(tallennettu) + QStringLiteral(" kpl) on tallennettu, keskeneräistä ") +
                      partitiivi + QStringLiteral(" ei tuotu."),
                  forms::vbExclamation, otsikko);
}

} // namespace Tekstituonti
