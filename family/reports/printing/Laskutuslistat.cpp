// The invoicing lists: one engine of margins, page header pattern, rule, footer, page break
// and totals block, and the column tables of each list. Inside a list the header, rule and
// footer raise their failures, so that the list ends its job once and reports once.
#include "family/reports/printing/Laskutuslistat.h"

#include "family/reports/tools/Rahayksikot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "output/RsPaperille.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Tulostuspalvelut.h"

#include <functional>
#include <vector>

namespace LsTulosta {

// Page margins in centimetres, shared by the whole namespace. The footer takes its rule and the
// centre of the page number from them, and the page break takes its lower limit. A list sets all
// three again before its first header, so values set earlier do not carry into it.
double gLsVasenMarginaali = 1;
double gLsOikeaMarginaali = 1;
double gLsAlamarginaali = 2.5;

namespace {

// The constant exists only so that its initializer runs once at program start and registers the
// reset. The reset repeats the three starting values above, so a changed default must be changed
// in both places.
const bool kLsNollaus = [] {
    Globaalit::addSharedStateReset([] {
        gLsVasenMarginaali = 1;
        gLsOikeaMarginaali = 1;
        gLsAlamarginaali = 2.5;
    });
    return true;
}();

const QString kLsModuuli = QStringLiteral("LsTulosta");
// Two decimals always show. In the two invoice lists the text made with this pattern is also
// turned back into a number for the total, so a change here affects sums as well as looks.
const QString kRahamuoto = QStringLiteral("### ### ### ##0.00");

print::Printer& lp() {
    return print::printer();
}

// The height of one line in the font now in force, measured from letters that reach above and
// below the line. The value follows the font size, so the same factor gives a longer step at 14
// point than at 10.
double lh() {
    return lp().TextHeight(QStringLiteral("dq"));
}

// A list routine's failure: a printer error (482) ends it silently; any other ends the
// job (what was printed goes out), puts the pointer back and is reported once.
void listaKeskeytyy(int koodi, const QString& rutiini) {
    EuroBasYhteinen::se_RsKeskeyta(koodi, kLsModuuli, rutiini, true);
}

// The failure of a routine that leaves the job alone: pointer back and one report.
void raportoiVain(int koodi, const QString& rutiini) {
    // The bare throw raises the current exception again to learn its type, so this may be called
    // only from inside a catch block; elsewhere it would end the program. A printer error returns
    // at once, before the pointer and the report; other failures fall through to both.
    try {
        throw;
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::PrinterError) return;
    } catch (...) {
    }
    forms::setMousePointer(forms::vbDefault);
    EuroBasYht2::se_Pulma(koodi, kLsModuuli, rutiini);
}

// Null becomes an empty text, so a missing field leaves its column blank.
QString tekstina(const QVariant& v) {
    return rt::IsNull(v) ? QString() : rt::CStr(v);
}

// Null gives an empty text and not "0.00", so a missing amount can be told from a zero one on
// paper.
QString rahana(const QVariant& v) {
    return rt::IsNull(v) ? QString() : rt::Format(v, kRahamuoto);
}

// A text at x on the current line (a right-aligned one ends at x), the line kept.
void kohtaan(const QString& teksti, double x, bool oikealle = false) {
    // Putting the line position back lets the cells of a row be printed one after another at the
    // same height; the caller must move down itself when the row is done. The width is measured in
    // the current font, so set bold or size first. A right-aligned text 2.5 cm wide with x 19.2
    // starts at 16.7.
    print::Printer& p = lp();
    const double y = p.CurrentY();
    p.setCurrentX(oikealle ? x - p.TextWidth(teksti) : x);
    p.Print(teksti, print::End::Continue);
    p.setCurrentY(y);
}

// A text at x cut from its end to fit the width.
void sovitettuna(const QString& teksti, double x, double leveys) {
    print::Printer& p = lp();
    const double y = p.CurrentY();
    p.setCurrentX(x);
    // The text goes on as a local variant, so the caller's text stays as it was whatever the
    // column printing does with it.
    QVariant arvo = teksti;
    KoTulosta::TulostaSaraan(arvo, leveys);
    p.setCurrentY(y);
}

// Draws at the current height and puts that height back. The horizontal position is not restored,
// so the next text has to set its own x.
void vaakaviiva(double x1, double x2) {
    print::Printer& p = lp();
    const double y = p.CurrentY();
    p.Line({x1, y}, {x2, y});
    p.setCurrentY(y);
}

// Expects the position to be still at the top of a printed line, as the cell printing leaves it.
// With a line height of 0.4 cm the rule comes 0.44 cm below that point and the next text starts at
// 0.52 cm. The ends are fixed and do not follow the margins.
void viiva() {
    print::Printer& p = lp();
    p.setCurrentY(p.CurrentY() + 1.1 * lh());
    vaakaviiva(1, 19.8);
    p.setCurrentY(p.CurrentY() + 0.2 * lh());
}

// Places itself from the bottom of the page, so it does not matter where the rows ended. Only the
// font size is saved and put back; bold, italic, underline and strikethrough are off afterwards,
// and the position stays below the page number.
void footer() {
    print::Printer& p = lp();
    const double koko = p.FontSize();
    p.setFontSize(14);
    p.setFontBold(false);
    p.setFontItalic(true);
    p.setFontUnderline(false);
    p.setFontStrikethru(false);
    p.setCurrentY(p.ScaleHeight() - gLsAlamarginaali);
    vaakaviiva(gLsVasenMarginaali, p.ScaleWidth() - gLsOikeaMarginaali);
    p.Print();
    p.Print();
    const QString sivu = QStringLiteral("Sivu ") + QString::number(p.Page());
    // Centres the number between the margins, not on the paper. On a page 21 cm wide with margins
    // of 1 and a text of 2 cm, x is (21 - 1 + 1 - 2) / 2 = 9.5. With a right margin of 0 it
    // becomes 10.
    p.setCurrentX((p.ScaleWidth() - gLsOikeaMarginaali + gLsVasenMarginaali - p.TextWidth(sivu)) / 2);
    p.Print(sivu);
    p.setFontItalic(false);
    p.setFontSize(koko);
}

// Steps 1 to 4 of every page header: company name and print date on the first line, the
// title in bold 14 point two lines lower, then the given size (10, or the saved one).
void otsikonAlku(const QString& otsikko, bool tallennettuKoko) {
    print::Printer& p = lp();
    p.setCurrentX(1);
    p.setCurrentY(1);
    p.Print(Globaalit::gYrityksenNimi, print::End::Continue);
    const QString tulpvm = Globaalit::gFirmanPolku + QStringLiteral("tulpvm.oma");
    // Only the exact value "0" leaves the date out; any other answer, an empty one included,
    // prints it. The date is the text kept in the settings file, not today's date, and it ends at
    // 19 cm.
    if (EuroBasYht2::fe_IniLue(tulpvm, QString(), QStringLiteral("chkTulostetaan")) != QLatin1String("0")) {
        const QString pvm = EuroBasYht2::fe_IniLue(tulpvm, QString(), QStringLiteral("txtTulostuspaiva"));
        p.setCurrentX(19 - p.TextWidth(pvm));
        p.Print(pvm, print::End::Continue);
    }
    // The first call ends the line left open by the name and the date, the second adds an empty
    // line before the title.
    p.Print();
    p.Print();
    // The size must be read before 14 point is set, because the VAT headers go back to it after
    // the title.
    const double koko = p.FontSize();
    p.setFontBold(true);
    p.setFontSize(14);
    p.setCurrentX(1);
    p.Print(otsikko);
    p.Print();
    p.setFontSize(tallennettuKoko ? koko : 10);
    p.setFontBold(false);
}

// One heading: x is in centimetres and means the left edge, or the right edge when oikealle is
// true.
struct Otsake {
    QString teksti;
    double x;
    bool oikealle = false;
};

void otsakkeet(const std::vector<Otsake>& rivi) {
    for (const Otsake& o : rivi)
        kohtaan(o.teksti, o.x, o.oikealle);
}

// With the wide name the two cash discount columns are left out, which frees the space up to the
// reference number. The x values must match those of the row printing in
// TulostaKasireskontraLista, and leveaNimi must be the same in both, or headings and cells part.
void kasireskOtsikko(const QString& otsikko, bool leveaNimi) {
    otsikonAlku(otsikko, false);
    std::vector<Otsake> o = {{QStringLiteral("Lsno"), 1.0}, {QStringLiteral("Pvm"), 2.9},
                             {QStringLiteral("Asiakas"), 4.7}};
    if (!leveaNimi) {
        o.push_back({QStringLiteral("Kassa pvm"), 7.7});
        o.push_back({QStringLiteral("Kassa ") + EuroBasYht2::fe_Rahayksikko(), 11.5, true});
    }
    o.push_back({QStringLiteral("Viitenumero"), 11.7});
    o.push_back({QStringLiteral("Eräpäivä"), 15.7});
    o.push_back({EuroBasYht2::fe_RahayksikonSana(), 19.2, true});
    otsakkeet(o);
    viiva();
}

// The seven places are the same as those of the cells in TulostaKasireskontraListaAf; move a
// column in both.
void afOtsikko(const QString& otsikko) {
    otsikonAlku(otsikko, false);
    otsakkeet({{QStringLiteral("Lsno"), 1.0},
               {QStringLiteral("Lähete"), 2.9},
               {QStringLiteral("Pvm"), 4.9},
               {QStringLiteral("Asiakas"), 6.7},
               {QStringLiteral("Viitenumero"), 11.7},
               {QStringLiteral("Eräpäivä"), 15.7},
               {EuroBasYht2::fe_RahayksikonSana(), 19.2, true}});
    viiva();
}

void kateisOtsikko(const QString& otsikko) {
    print::Printer& p = lp();
    otsikonAlku(otsikko, false);
    otsakkeet({{QStringLiteral("Kuitti no"), 1},
               {QStringLiteral("Pvm"), 4},
               {QStringLiteral("Asiakas"), 6.5},
               {EuroBasYht2::fe_RahayksikonSana(), 18, true}});
    // Same spacing as the common header rule, but the ends follow the shared margins, so the
    // margins must be set before this header is printed.
    p.setCurrentY(p.CurrentY() + 1.1 * lh());
    vaakaviiva(gLsVasenMarginaali, p.ScaleWidth() - gLsOikeaMarginaali);
    p.setCurrentY(p.CurrentY() + 0.2 * lh());
}

// The VAT headers: the common start, "Lsno", "Pvm", "Asiakas" and the VAT headings ending at
// their places, then the header rule.
void alvOtsikko(const QString& otsikko, const std::vector<Otsake>& alv) {
    otsikonAlku(otsikko, true);
    std::vector<Otsake> o = {{QStringLiteral("Lsno"), 1}, {QStringLiteral("Pvm"), 2.2}, {QStringLiteral("Asiakas"), 4.1}};
    // Each VAT heading is made right-aligned here whatever its own flag says, so callers give only
    // the text and the right edge.
    for (const Otsake& a : alv)
        o.push_back({a.teksti, a.x, true});
    otsakkeet(o);
    viiva();
}

// Only the right margin varies between the callers; left and bottom go back to their usual values
// on every call.
void asetaMarginaalit(double oikea) {
    gLsVasenMarginaali = 1;
    gLsOikeaMarginaali = oikea;
    gLsAlamarginaali = 2.5;
}

// The rows of the list's table that the selection picks, in the order of the invoice
// numbers' values.
db::Recordset listanRivit(db::Database& kanta, const QString& taulu, const Valinta& valinta) {
    QString sql = QStringLiteral("SELECT * FROM [") + taulu + QLatin1Char(']');
    // A blank condition picks the whole table. The condition is put into the SQL as it stands,
    // while its values travel separately in arvot, so the two must agree in number and order.
    if (!valinta.ehto.trimmed().isEmpty()) sql += QStringLiteral(" WHERE (") + valinta.ehto + QLatin1Char(')');
    // Ordering by the numeric value puts invoice 9 before invoice 10, which an order by text would
    // turn round.
    sql += QStringLiteral(" ORDER BY Val([Laskunnumero])");
    return kanta.openSnapshotWith(sql, valinta.arvot);
}

// One list on its engine: the start (rows, print start, printer, margins, first header), the
// rows with page breaks, and the totals block `siirto` cm left of its place in the
// receivables list. `rivi` prints one record and gives its amount; `summa` gives the total
// when the list does not add its rows up.
void lista(const QString& taulu, const Valinta& valinta, const std::function<void()>& otsikko,
           const std::function<double(db::Recordset&)>& rivi, double siirto,
           const std::function<double()>& summa = {}) {
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
    db::Recordset rs = listanRivit(kanta, taulu, valinta);
    // An empty selection ends here, before the print job is started, so there is nothing to close.
    if (rs.RecordCount() == 0) {
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(QStringLiteral("Ei tulostettavaa"));
        return;
    }
    if (!EuroBasYht2::fe_AloitaTulostus()) return;
    print::Printer& p = lp();
    forms::setMousePointer(forms::vbHourglass);
    // Every position in the lists is in centimetres, so the scale must be set before the margins,
    // the header and the first measurement are used.
    p.setScaleMode(print::vbCentimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(10);
    p.setFontTransparent(false);
    asetaMarginaalit(1);
    otsikko();
    // Called before a row is printed, so a new page begins only when something is still to come.
    // With a page of 29.7 cm, a bottom margin of 2.5 and a line height of 0.4 the limit is 26.6: a
    // row due at 26.7 goes to the next page, after the footer and before a new header.
    const auto sivunvaihto = [&] {
        if (p.CurrentY() <= p.ScaleHeight() - gLsAlamarginaali - 1.5 * lh()) return;
        footer();
        p.NewPage();
        otsikko();
    };
    double yhteensa = 0;
    while (!rs.Eof()) {
        sivunvaihto();
        yhteensa += rivi(rs);
        // The cells keep their line, so this call is what moves down to the next row.
        p.Print();
        rs.MoveNext();
    }
    sivunvaihto();
    // When a total function is given, its result replaces the running sum; it is called after the
    // last row has been printed.
    if (summa) yhteensa = summa();

    // A shift of 0 gives a rule from 15 to 19.3 and a sum ending at 19. The cash list uses 1, so
    // its sum ends at 18, right under its amount column.
    const double x0 = 15 - siirto, loppu = 19 - siirto;
    vaakaviiva(x0, x0 + 4.3);
    p.setCurrentY(p.CurrentY() + 0.2 * lh());
    p.setFontBold(true);
    kohtaan(QStringLiteral("Yhteensä"), x0 + 0.3);
    const QString teksti = rt::Format(yhteensa, kRahamuoto);
    kohtaan(teksti, loppu, true);
    // The width has to be measured while bold is still on, because the sum was printed in bold and
    // the two closing rules should be as long as it is.
    const double leveys = p.TextWidth(teksti);
    p.setFontBold(false);
    p.setCurrentY(p.CurrentY() + 1.2 * lh());
    vaakaviiva(loppu - leveys, loppu);
    p.setCurrentY(p.CurrentY() + 0.3 * lh());
    vaakaviiva(loppu - leveys, loppu);
    // The last page gets its footer here, since the page break prints one only when another page
    // follows. It must come before the job is ended.
    footer();
    forms::setMousePointer(forms::vbDefault);
    p.EndDoc();
}

} // namespace

void AsetaMLEV() {
    try {
        asetaMarginaalit(1);
    } catch (...) {
        raportoiVain(5004, QStringLiteral("AsetaMLEV"));
    }
}

// A right margin of 0 lets the footer rule run to the right edge of the printable area. The
// setting holds until the margins are set again, which each list does at its start.
void AsetaMLEValv() {
    try {
        asetaMarginaalit(0);
    } catch (...) {
        raportoiVain(5003, QStringLiteral("AsetaMLEValv"));
    }
}

// A failure is reported without ending the job, which belongs to the caller.
void PiirraViiva() {
    try {
        viiva();
    } catch (...) {
        raportoiVain(5005, QStringLiteral("PiirraViiva"));
    }
}

// Uses the margins in force at the time of the call, so set them first. Unlike the rule, a failure
// here ends the print job.
void TulostaFooter() {
    try {
        footer();
    } catch (...) {
        listaKeskeytyy(5007, QStringLiteral("TulostaFooter"));
    }
}

void TulostaKasireskontraLista(const QString& otsikko, const Valinta& valinta) {
    try {
        // Read once for the whole list, so that the headers of all pages and the rows use the same
        // column layout.
        const bool levea = EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("lasklist.oma"), QString(),
                                                  QStringLiteral("chkNimiLeveana")) == QLatin1String("1");
        lista(
            QStringLiteral("Reskontra"), valinta, [&] { kasireskOtsikko(otsikko, levea); },
            [&](db::Recordset& rs) {
                kohtaan(tekstina(rs[QStringLiteral("Laskunnumero")].Value()), 1.0);
                kohtaan(tekstina(rs[QStringLiteral("Laskun pvm")].Value()), 2.9);
                sovitettuna(tekstina(rs[QStringLiteral("Asiakkaan nimi")].Value()), 4.7, levea ? 6.7 : 3.1);
                if (!levea) {
                    kohtaan(tekstina(rs[QStringLiteral("Kassa-ale pvm")].Value()), 7.7);
                    const QVariant kassa = rs[QStringLiteral("Kassa-mk")].Value();
                    // A zero cash discount is left blank like a missing one.
                    if (!rt::IsNull(kassa) && rt::CDbl(kassa) != 0) kohtaan(rahana(kassa), 11.5, true);
                }
                const QString viite = tekstina(rs[QStringLiteral("Viitenumero")].Value());
                // An empty reference number is skipped, so the pattern is never applied to an
                // empty text.
                if (!viite.isEmpty())
                    kohtaan(rt::Format(viite, QStringLiteral("&&&&& &&&&& &&&&& &&&&&")), 11.7);
                kohtaan(tekstina(rs[QStringLiteral("Eräpäivä")].Value()), 15.7);
                const QString summa = rahana(rs[QStringLiteral("Laskutettu mk")].Value());
                kohtaan(summa, 19.2, true);
                // The amount is taken back from the printed text, so the total is the sum of the
                // figures the reader sees. Two rows of 10.004 print as 10.00 each and add up to
                // 20.00, not 20.01.
                return EuroBasYht2::fe_yleisval(summa);
            },
            0);
    } catch (...) {
        listaKeskeytyy(5010, QStringLiteral("TulostaKasireskontraLista"));
    }
}

void TulostaHeaderKasiresk(const QString& otsikko) {
    try {
        // Reads the name width setting on every call, as there is no list here to hold it between
        // pages.
        kasireskOtsikko(otsikko, EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("lasklist.oma"),
                                                        QString(), QStringLiteral("chkNimiLeveana")) ==
                                     QLatin1String("1"));
    } catch (...) {
        listaKeskeytyy(5009, QStringLiteral("TulostaHeaderKasiresk"));
    }
}

void TulostaKasireskontraListaAf(const QString& otsikko, const Valinta& valinta) {
    try {
        // Takes its rows from the invoice headings and not from the receivables, so the field
        // names differ although the layout is close to the list above.
        lista(
            QStringLiteral("Laskuotsikot"), valinta, [&] { afOtsikko(otsikko); },
            [&](db::Recordset& rs) {
                kohtaan(tekstina(rs[QStringLiteral("Laskunnumero")].Value()), 1.0);
                kohtaan(tekstina(rs[QStringLiteral("Viitteemme")].Value()), 2.9);
                kohtaan(tekstina(rs[QStringLiteral("Päivämäärä")].Value()), 4.9);
                sovitettuna(tekstina(rs[QStringLiteral("Laskutusnimi")].Value()), 6.7, 5.1);
                const QString viite = tekstina(rs[QStringLiteral("Viitenumero")].Value());
                if (!viite.isEmpty())
                    kohtaan(rt::Format(viite, QStringLiteral("&&&&& &&&&& &&&&& &&&&&")), 11.7);
                kohtaan(tekstina(rs[QStringLiteral("Eräpäivä")].Value()), 15.7);
                const QString summa = rahana(rs[QStringLiteral("Loppusumma")].Value());
                kohtaan(summa, 19.2, true);
                // As in the receivables list, the total is added up from the printed, rounded
                // amounts.
                return EuroBasYht2::fe_yleisval(summa);
            },
            0);
    } catch (...) {
        listaKeskeytyy(5182, QStringLiteral("TulostaKasireskontraListaAf"));
    }
}

void TulostaHeaderKasireskAf(const QString& otsikko) {
    try {
        afOtsikko(otsikko);
    } catch (...) {
        listaKeskeytyy(5183, QStringLiteral("TulostaHeaderKasireskAf"));
    }
}

void TulostaKateisLista(const QString& otsikko, const Valinta& valinta) {
    try {
        lista(
            QStringLiteral("Reskontra"), valinta, [&] { kateisOtsikko(otsikko); },
            [&](db::Recordset& rs) {
                kohtaan(tekstina(rs[QStringLiteral("Laskunnumero")].Value()), 1.0);
                kohtaan(tekstina(rs[QStringLiteral("Laskun pvm")].Value()), 4.0);
                kohtaan(tekstina(rs[QStringLiteral("Asiakkaan nimi")].Value()), 6.5);
                kohtaan(rahana(rs[QStringLiteral("Laskutettu mk")].Value()), 18.0, true);
                // The rows give nothing to the running sum, because the total comes from the query
                // below.
                return 0.0;
            },
            1, [&] {
                // Opens the database again, as the list's own connection is not reachable from
                // here. The condition and its values are the same as for the rows, so the sum
                // covers the same selection.
                db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
                QString sql = QStringLiteral("SELECT Sum([Laskutettu mk]) FROM Reskontra");
                if (!valinta.ehto.trimmed().isEmpty()) sql += QStringLiteral(" WHERE (") + valinta.ehto + QLatin1Char(')');
                db::Recordset rs = kanta.openSnapshotWith(sql, valinta.arvot);
                // The sum is Null when none of the picked rows has an amount; it then counts as 0
                // and prints as a normal total.
                const double summa = rs.Eof() || rs.Fields(0).isNull() ? 0 : rs.Fields(0).asDouble();
                rs.Close();
                return summa;
            });
    } catch (...) {
        listaKeskeytyy(5002, QStringLiteral("TulostaKateisLista"));
    }
}

void TulostaHeaderKateislista(const QString& otsikko) {
    try {
        kateisOtsikko(otsikko);
    } catch (...) {
        listaKeskeytyy(5001, QStringLiteral("TulostaHeaderKateislista"));
    }
}

void TulostaKateisPaivittain(const QString& otsikko, const Valinta& valinta) {
    try {
        forms::setMousePointer(forms::vbHourglass);
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        QString sql = QStringLiteral("SELECT [Laskun pvm], Sum([Laskutettu mk]) AS Summa FROM Reskontra");
        if (!valinta.ehto.trimmed().isEmpty()) sql += QStringLiteral(" WHERE (") + valinta.ehto + QLatin1Char(')');
        // The days in date order: "10.1.2004" after "2.1.2004". A text that is not a date
        // keeps its place after the dates, in the order of its text.
        sql += QStringLiteral(" GROUP BY [Laskun pvm] ORDER BY IIf(IsDate([Laskun pvm]), 0, 1), "
                              "IIf(IsDate([Laskun pvm]), DateValue([Laskun pvm]), Null), [Laskun pvm]");
        db::Recordset rs = kanta.openSnapshotWith(sql, valinta.arvot);
        if (rs.RecordCount() == 0) {
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(QStringLiteral("Ei tulostettavaa"));
            return;
        }
        // The three lists go by position with the two fields of the query, the date and the sum. A
        // field added to the query needs an entry in each of them.
        QString otsikot = QStringLiteral("Päivämäärä;Käteismyynti ") + EuroBasYht2::fe_RahayksikonSana();
        QString leveydet = QStringLiteral("4;6");
        QString muodot = QStringLiteral("v;0.00");
        EuroBasYht2::se_RsPaperilleLyhyt(rs, otsikko, QString(), QString(), otsikot, leveydet, muodot, QString(), 0,
                                         QString());
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        // The pointer may still be an hourglass here, so it is put back before the report is
        // shown.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5002, kLsModuuli, QStringLiteral("TulostaKateisPaivittain"));
    }
}

void TulostaHeaderALVlista(const QString& otsikko, const std::array<double, 6>& leveydet) {
    try {
        // Right edges from the right: column 6 ("yhteensä") at 19.5, column 5 at 17.5, and
        // each column before ends where the next one begins.
        std::array<double, 6> reuna{};
        // With all widths 2 the edges from column 5 back to the first are 15.5, 13.5, 11.5, 9.5
        // and 7.5. A width of 0 moves nothing, so the column before takes over that edge. The
        // first width moves no edge and only decides whether its heading is shown.
        reuna[5] = 17.5;
        for (int i = 5; i >= 1; --i)
            reuna[i - 1] = reuna[i] - leveydet[i];
        std::vector<Otsake> alv;
        // The first four headings get their rates from the basic data under KANTA1 to KANTA4,
        // hence i + 1. A column of width 0 gets no heading.
        for (int i = 0; i < 4; ++i)
            if (leveydet[i] > 0)
                alv.push_back({QStringLiteral("ALV ") + LsPerustiedot::Perustieto_ex(QStringLiteral("KANTA%1").arg(i + 1)) +
                                   QStringLiteral("%"),
                               reuna[i]});
        if (leveydet[4] > 0) alv.push_back({QStringLiteral("ALV 0%"), reuna[4]});
        if (leveydet[5] > 0) alv.push_back({QStringLiteral("AL-veroton"), 17.5});
        // The total column has no width condition and is printed whatever widths are given.
        alv.push_back({QStringLiteral("yhteensä"), 19.5});
        alvOtsikko(otsikko, alv);
    } catch (...) {
        listaKeskeytyy(5008, QStringLiteral("TulostaHeaderALVlista"));
    }
}

// The rate is fixed in the headings and the edges are constants, so unlike the list header above
// nothing is looked up. The failure number 5008 is shared by the three VAT headers; the routine
// name tells them apart.
void TulostaHeaderALV22(const QString& otsikko) {
    try {
        alvOtsikko(otsikko, {{QStringLiteral("veroton 22%"), 11.2},
                             {QStringLiteral("vero 22%"), 13.7},
                             {QStringLiteral("verollinen 22%"), 16.5},
                             {QStringLiteral("yhteensä"), 19}});
    } catch (...) {
        listaKeskeytyy(5008, QStringLiteral("TulostaHeaderALV22"));
    }
}

void TulostaHeaderALV170(const QString& otsikko) {
    try {
        // Five amount columns, each given by its right edge, with the untaxed 0% amounts between
        // the 17% group and the total.
        alvOtsikko(otsikko, {{QStringLiteral("veroton 17%"), 10.5},
                             {QStringLiteral("vero 17%"), 12.5},
                             {QStringLiteral("verollinen 17%"), 15},
                             {QStringLiteral("veroton 0%"), 17},
                             {QStringLiteral("yhteensä"), 19}});
    } catch (...) {
        listaKeskeytyy(5008, QStringLiteral("TulostaHeaderALV170"));
    }
}

} // namespace LsTulosta
