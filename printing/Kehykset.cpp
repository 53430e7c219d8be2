// The frames a layout draws for pre-printed forms on blank paper: the invoice head (title,
// captioned boxes, the reference/total box) and the domestic giro slip at the foot of the
// page, each empty or filled with the open sales document's data.
#include "printing/frmPsLomakePiirto.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "platform/forms/Controls.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Format.h"
#include "printing/Tulostuspalvelut.h"
#include "registers/Tilausikkunat.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

using Tilausikkunat::gLaskOs;
using Tilausikkunat::gMyOts1;
using Tilausikkunat::gMySummat;

// Line widths handed to se_prViiva as its fifth argument. The last argument is the vertical offset
// of the part being drawn, so the coordinates in the calls stay relative to that part.
constexpr double kOhut = 0.13;
constexpr double kPaksu = 0.5;

// Puts the printer back as the layout had it when the drawing ends, also when it fails
// halfway; underline and strike-through stay off.
class Tilanpalautus {
  public:
    // The state is taken at construction, so the object must be made before aloita changes the
    // scale and the font.
    Tilanpalautus() : m_tila(print::printer().SaveState()) {}
    ~Tilanpalautus() {
        print::PrinterState t = m_tila;
        t.font.underline = t.font.strikethru = false;
        print::printer().RestoreState(t);
    }
    // A copy would put the printer back a second time from its own destructor, so copying is ruled
    // out.
    Tilanpalautus(const Tilanpalautus&) = delete;
    Tilanpalautus& operator=(const Tilanpalautus&) = delete;

  private:
    print::PrinterState m_tila;
};

// The folder and the file name are joined as they are, so gDataKansio has to end with its own
// separator.
QString lomalku() {
    return Globaalit::gDataKansio + QStringLiteral("lomalku.oma");
}

// An offset of lomalku.oma in millimetres (the file holds centimetres).
double alkuMm(const QString& avain) {
    // The factor turns centimetres into millimetres: a stored 1.5 gives 15. The file is asked at
    // each call, nothing is kept here between drawings.
    return 10 * EuroBasYht2::fe_yleisval(EuroBasYht2::fe_IniLue(lomalku(), QString(), avain));
}

// Column 1 of the row as text. A row past the end, a table of fewer than two columns and a null
// value all give an empty string, so a drawing without data prints blanks. Only the upper end is
// tested: rivi must not be negative.
QString arvo(const Tilausikkunat::Otsikkotaulu& taulu, int rivi) {
    if (rivi >= taulu.riveja() || taulu.sarakkeita() < 2) return {};
    const QVariant& v = taulu(rivi, 1);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Row 5 of gMySummat as an amount with spaced thousands and two decimals. The pattern's spaces
// stay in front of a short number, and trimming takes them off; otherwise the width measured for
// aligning the total would be too large.
QString loppusumma() {
    const double summa = EuroBasYht2::fe_yleisval(arvo(gMySummat, 5));
    return rt::Format(summa, QStringLiteral("### ### ### ##0.00")).trimmed();
}

void fontti(print::Printer& p, double koko, bool lihava) {
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(koko);
    p.setFontBold(lihava);
}

// Print ends the line, which leaves CurrentY on the next one. Callers rely on this: after a text
// placed here they set only the x again and print the line below it.
void tekstiKohtaan(print::Printer& p, double x, double y, const QString& teksti) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(teksti);
}

// Opens the page when nothing is on it yet and sets the drawing's base font.
void aloita(print::Printer& p) {
    // The scale comes first, since each coordinate and measure used after this call is in
    // millimetres.
    p.setScaleMode(print::vbMillimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.Print(QStringLiteral(" "));
    p.setFontName(QStringLiteral("Arial"));
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setFontUnderline(false);
    p.setFontStrikethru(false);
}

// Value cut to the width in mm, printed without a line end.
void mahtuen(const QString& teksti, double leveys) {
    QVariant v = teksti;
    KoTulosta::TulostaSaraanMahtuen(v, leveys);
}

// The billing block's rows at (x, y), one a line, each cut to the width.
void osoiterivit(print::Printer& p, double x, double y, std::initializer_list<int> rivit, double leveys) {
    // Row r comes from gLaskOs, and an empty one still takes its line. With a text height of 4 mm
    // the rows start at y, y + 4.4 and y + 8.8.
    p.setCurrentY(y);
    bool ensimmainen = true;
    for (int r : rivit) {
        if (!ensimmainen) p.setCurrentY(p.CurrentY() + 1.1 * p.TextHeight(QStringLiteral("dq")));
        ensimmainen = false;
        p.setCurrentX(x);
        // The row's own y is kept and set again after the print, so the step to the next row is
        // counted from there whatever the cut print does to the position.
        const double rivinY = p.CurrentY();
        mahtuen(arvo(gLaskOs, r), leveys);
        p.setCurrentY(rivinY);
    }
}

// The banks' giro emblem over the currency word and its digit, drawn here in black and
// white: a ring holding three bars, the word under it and the digit at the foot.
QImage tunnus(bool euro) {
    const QSize koko = euro ? QSize(134, 213) : QSize(88, 184);
    QImage kuva(koko, QImage::Format_RGB32);
    kuva.fill(Qt::white);
    QPainter m(&kuva);
    m.setRenderHint(QPainter::Antialiasing, true);
    const double w = koko.width();
    // The sizes below follow from the width. For the euro picture, 134 pixels wide, the radius is
    // 56.28 and the centre lies at (67, 60.28).
    const double r = w * 0.42;
    const QPointF keski(w / 2, r + 4);
    m.setPen(QPen(Qt::black, w * 0.07));
    m.setBrush(Qt::NoBrush);
    m.drawEllipse(keski, r, r);
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::black);
    // Three bars around the centre, 0.42 r apart and 0.2 r thick; the 0.1 r taken off centres each
    // on its own line. In the euro picture they are about 24 pixels apart and 11 thick.
    for (int i = -1; i <= 1; ++i)
        m.drawRect(QRectF(keski.x() - r * 0.55, keski.y() + i * r * 0.42 - r * 0.1, r * 1.1, r * 0.2));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    // The longer word gets the smaller share of the width: int(134 * 0.27) is 36 pixels for EURO,
    // int(88 * 0.34) is 29 for MK.
    f.setPixelSize(int(w * (euro ? 0.27 : 0.34)));
    m.setFont(f);
    m.setPen(Qt::black);
    // The word's box starts 6 pixels under the ring's radius and takes a fifth of the height; the
    // digit gets what is left. For the euro picture the word starts at 122.56 and the digit at
    // 165.16, with 47.84 pixels of room.
    const double alku = keski.y() + r + 6;
    m.drawText(QRectF(0, alku, w, koko.height() * 0.2), Qt::AlignHCenter | Qt::AlignVCenter,
               euro ? QStringLiteral("EURO") : QStringLiteral("MK"));
    f.setPixelSize(int(koko.height() * 0.22));
    m.setFont(f);
    m.drawText(QRectF(0, alku + koko.height() * 0.2, w, koko.height() - alku - koko.height() * 0.2),
               Qt::AlignHCenter | Qt::AlignVCenter, euro ? QStringLiteral("2") : QStringLiteral("1"));
    // One bit a pixel: the grey edges that antialiasing made become black or white dots.
    return kuva.convertToFormat(QImage::Format_Mono);
}

} // namespace

// Drawn at the first call and kept for the process. Since it draws text, that first call needs a
// running QGuiApplication.
QImage frmPsLomakePiirto::picEuro() {
    static const QImage kuva = tunnus(true);
    return kuva;
}

QImage frmPsLomakePiirto::picMk() {
    static const QImage kuva = tunnus(false);
    return kuva;
}

// Ways "3" and "4" draw the invoice head; any other value, an unknown or empty one too, draws the
// giro slip. Of each pair the even one, "4" or "2", fills the frame, and only for a sales
// document. The page number matters only to the filled head.
void frmPsLomakePiirto::piirra(const QString& tapa, bool myynti, int sivunumero) {
    if (tapa == QLatin1String("3") || tapa == QLatin1String("4"))
        tulostaYlaRaamit(tapa, myynti, sivunumero);
    else
        tulostaTslomake(tapa, myynti);
}

void frmPsLomakePiirto::tulostaYlaRaamit(const QString& tapa, bool myynti, int sivunumero) {
    print::Printer& p = print::printer();
    const double T = alkuMm(QStringLiteral("txtYoAlku"));
    const double yoAlkuCm = T / 10;
    {
        // The inner block ends before the function's last step, so the printer is back in the
        // layout's own scale when CurrentY is moved down. Without the block that move would be
        // made in the drawing's state and the restore would follow it.
        Tilanpalautus palautus;
        aloita(p);
        // Whole millimetres: a width of 203.2 gives 203, and the lines to the right edge end
        // there.
        const double W = std::floor(p.ScaleWidth());

        fontti(p, 10, true);
        tekstiKohtaan(p, 102.4, T, QStringLiteral("LASKU FAKTURA"));
        fontti(p, 6, false);

        // Each row is x1, y1, x2, y2 from the head's offset. The right-hand bands are 8.5 mm high,
        // from 8.5 to 59.5. The divider at 147.4 is left out of the bands 17 to 25.5 and 34 to
        // 42.5, which hold one caption each.
        const double viivat[][4] = {
            {101.4, 8.5, 101.4, 59.5}, {101.4, 8.5, W, 8.5},     {147.4, 8.5, 147.4, 17},
            {16, 17, W, 17},           {101.4, 25.5, W, 25.5},   {147.4, 25.5, 147.4, 34},
            {101.4, 34, W, 34},        {101.4, 42.5, W, 42.5},   {147.4, 42.5, 147.4, 51},
            {101.4, 51, W, 51},        {147.4, 51, 147.4, 59.5}, {16, 59.5, W, 59.5}};
        for (const auto& v : viivat)
            se_prViiva(v[0], v[1], v[2], v[3], kOhut, 0, T);

        struct Otsikko {
            double y;
            const char16_t* vasen;
            const char16_t* oikea;
        };
        // Each y is 0.3 mm under its band's upper line, and each x 1 mm right of its vertical
        // line. A null second caption goes with a band that has no divider, so this table and the
        // lines above must change together.
        static constexpr Otsikko otsikot[] = {
            {8.8, u"Päivämäärä  Datum", u"Laskun numero  Fakturans nummer"},
            {17.3, u"Viitteenne  Er referens", nullptr},
            {25.8, u"Asiakasnumero  Kundnummer", u"Viitteemme  Vår referens"},
            {34.3, u"Toimitus  Leverans", nullptr},
            {42.8, u"Maksuehdot  Betalningsvillkor", u"Eräpäivä  förf.dag"},
            {51.3, u"Huomautusaika  Anmärkningstid", u"Viivästyskorko  Dröjsmålsränta"}};
        for (const Otsikko& o : otsikot) {
            tekstiKohtaan(p, 102.4, T + o.y, QString::fromUtf16(o.vasen));
            if (o.oikea) tekstiKohtaan(p, 148.4, T + o.y, QString::fromUtf16(o.oikea));
        }

        // The reference/total box follows the giro slip's offset, not the head's.
        const double S = alkuMm(QStringLiteral("txtTsAlku"));
        se_prViiva(62, 157, W, 157, kOhut, 0, S);
        se_prViiva(62, 157, 62, 165.5, kOhut, 0, S);
        se_prViiva(130.4, 157, 130.4, 165.5, kOhut, 0, S);
        se_prViiva(152.4, 157, 152.4, 165.5, kOhut, 0, S);
        se_prViiva(0, 165.5, W, 165.5, kOhut, 0, S);
        fontti(p, 6, false);
        tekstiKohtaan(p, 62.5, S + 157.5, QStringLiteral("VIITENUMERO  REFERENSNUMMER"));
        fontti(p, 10, true);
        tekstiKohtaan(p, 130.9, S + 157.5, QStringLiteral("YHTEENSÄ"));
        // Only the x is set: the print before has already moved to the next line, so this word
        // falls under YHTEENSÄ.
        p.setCurrentX(130.9);
        p.Print(QStringLiteral("TOTALT"));
        // Grows to where the currency word ends. The width has to be measured while the word's own
        // font is set, before the fill changes it; the total's place depends on it.
        double rahayksikonLoppu = 153;
        if (Globaalit::gRahayksikko == QLatin1String("EURO")) {
            fontti(p, 16, true);
            tekstiKohtaan(p, 153, S + 157.5, QStringLiteral("EUR"));
            rahayksikonLoppu += p.TextWidth(QStringLiteral("EUR"));
        } else {
            fontti(p, 7, false);
            tekstiKohtaan(p, 153, S + 157.5, QStringLiteral("mk"));
            rahayksikonLoppu += p.TextWidth(QStringLiteral("mk"));
        }

        // The fill holds the sales document's data; a purchase layout gets the frame empty.
        if (tapa == QLatin1String("4") && myynti) {
            fontti(p, 12, true);
            tekstiKohtaan(p, 16, T, LsPerustiedot::Perustieto_ex(QStringLiteral("YLÄOSANTEKSTI1")));
            p.setCurrentX(16);
            p.Print(LsPerustiedot::Perustieto_ex(QStringLiteral("YLÄOSANTEKSTI2")));
            // From 25 mm, 75 mm of width ends at 100, short of the box line at 101.4.
            osoiterivit(p, 25, T + 26, {0, 1, 2, 3}, 75);
            // Only the size changes; the bold set for the head texts stays on for the page number,
            // the box values and the total.
            p.setFontSize(10);
            tekstiKohtaan(p, 149.4, T, QStringLiteral("Sivu ") + QString::number(sivunumero));
            QString asno;
            // The customer number comes from the open sales window, not from the header table.
            // Without a window, or without its field, it stays empty.
            if (auto* w = Tilausikkunat::myyntitilaus(); w && w->txtAsno) asno = w->txtAsno->Text();
            // Each value stands 2.7 mm under its caption and 1 mm to its right: the caption at
            // 17.3 has its value at 20. The gMyOts1 rows do not run in the order of the boxes.
            const struct {
                double x, y;
                QString teksti;
            } arvot[] = {{103.4, 11.5, arvo(gMyOts1, 1)},
                         {149.4, 11.5, arvo(gMyOts1, 0)},
                         {103.4, 20, arvo(gMyOts1, 5)},
                         {103.4, 28.5, asno},
                         {149.4, 28.5, arvo(gMyOts1, 6)},
                         {103.4, 37, arvo(gMyOts1, 7)},
                         {103.4, 45.5, EuroBasYht2::fe_PoistaMerkki(arvo(gMyOts1, 2), QStringLiteral("#"))},
                         {103.4, 54, arvo(gMyOts1, 3)},
                         {149.4, 54, arvo(gMyOts1, 4)}};
            for (const auto& a : arvot)
                tekstiKohtaan(p, a.x, T + a.y, a.teksti);
            // The total ends at the box's right edge and keeps clear of the currency word,
            // which would otherwise run into it ("EUR399,79").
            const QString summa = loppusumma();
            // The rightmost of three starts wins. With W = 203 and the currency word ending at
            // 165, a total 20 mm wide starts at 203 - 2 - 20 = 181. One 35 mm wide would start at
            // 166, so 168 is used and the 2 mm margin is given up.
            const double summanX = std::max({165.0, rahayksikonLoppu + 3, W - 2 - p.TextWidth(summa)});
            tekstiKohtaan(p, summanX, S + 160, summa);
        }
    }
    // The rest of the layout moves down with the head frame.
    p.setCurrentY(p.CurrentY() + p.ScaleY(yoAlkuCm, print::vbCentimeters, p.ScaleMode()));
}

// The restore here covers the whole function, so unlike the head the slip does not move the
// layout's position.
void frmPsLomakePiirto::tulostaTslomake(const QString& tapa, bool myynti) {
    print::Printer& p = print::printer();
    const bool taytto = tapa == QLatin1String("2") && myynti;
    const double S = alkuMm(QStringLiteral("txtTsAlku"));
    Tilanpalautus palautus;
    aloita(p);
    const double korkeus = p.ScaleHeight();
    // On a page higher than 266.4 mm the slip starts at 184.4 plus the stored offset. On a lower
    // one it is hung from the foot and the offset is not used: a height of 260.5 gives 260 - 97.6
    // = 162.4.
    const double Y0 = korkeus > 266.4 ? 184.4 + S : std::floor(korkeus) - 97.6;
    const double W = std::floor(p.ScaleWidth());
    const bool euro = Globaalit::gRahayksikko == QLatin1String("EURO");

    se_prViiva(0, -1, W, -1, kOhut, 0, Y0);

    fontti(p, 7, false);
    p.setCurrentY(Y0 + 2);
    // The column is printed line after line in the 7 point font, and the empty entries are the
    // gaps that bring each caption to its box. Adding or dropping an entry, or changing the font
    // size, shifts all the captions after it, also the two printed below the list.
    const QStringList vasen = {QStringLiteral("Saajan"),
                               QStringLiteral("tilinumero"),
                               QStringLiteral("Mottagarens"),
                               QStringLiteral("kontonr"),
                               {},
                               {},
                               QStringLiteral("Saaja"),
                               QStringLiteral("Mottagare"),
                               {},
                               {},
                               {},
                               {},
                               QStringLiteral("Maksaja"),
                               QStringLiteral("Betalare"),
                               {},
                               {},
                               {},
                               {},
                               {},
                               QStringLiteral("Allekirjoitus"),
                               QStringLiteral("Underskrift"),
                               {},
                               {}};
    for (const QString& t : vasen)
        se_proi(t, 15);
    p.setCurrentY(p.CurrentY() + 1);
    se_proi(QStringLiteral("Tilitä nro"), 15);
    se_proi(QStringLiteral("Från konto nr"), 15);

    se_prViiva(16, 1, 16, 32, kPaksu, 0, Y0);
    if (taytto) {
        fontti(p, 12, true);
        const QString pankki1 = LsPerustiedot::Perustieto_ex(QStringLiteral("PANKKI1"));
        const QString pankki2 = LsPerustiedot::Perustieto_ex(QStringLiteral("PANKKI2"));
        const QString pankki3 = LsPerustiedot::Perustieto_ex(QStringLiteral("PANKKI3"));
        p.setCurrentY(Y0 + 1);
        // A single account goes on the second line, under an empty one. As soon as PANKKI2 or
        // PANKKI3 is given, all three are printed in their places, so a missing one in the middle
        // leaves a blank line.
        const QStringList tilit = pankki2.isEmpty() && pankki3.isEmpty()
                                      ? QStringList{{}, pankki1}
                                      : QStringList{pankki1, pankki2, pankki3};
        for (const QString& t : tilit) {
            p.setCurrentX(20);
            p.Print(t);
        }
    }
    se_prViiva(0, 17, 101.4, 17, kPaksu, 0, Y0);
    if (taytto) {
        p.setCurrentY(Y0 + 19);
        p.setCurrentX(20);
        mahtuen(LsPerustiedot::Perustieto_ex(QStringLiteral("NIMI")), 80);
        // The cut print ends no line, so the second row's y is counted from the first: 1.1 text
        // heights lower, in the 12 point bold set for the accounts.
        p.setCurrentY(Y0 + 19 + 1.1 * p.TextHeight(QStringLiteral("dq")));
        p.setCurrentX(20);
        mahtuen(LsPerustiedot::Perustieto_ex(QStringLiteral("PAIKKA")), 80);
    }
    se_prViiva(0, 32, 101.4, 32, kPaksu, 0, Y0);
    // Row 1 of the billing block is left out here, while the filled invoice head prints rows 0 to
    // 3.
    if (taytto) osoiterivit(p, 20, Y0 + 34, {0, 2, 3}, 80);
    se_prViiva(16, 61.75, 101.4, 61.75, kOhut, 0, Y0);
    se_prViiva(0, 66, W, 66, kPaksu, 0, Y0);
    se_prViiva(16, 66, 16, 74.5, kPaksu, 0, Y0);
    se_prViiva(0, 74.5, W, 74.5, kPaksu, 0, Y0);
    // Fifteen ticks 5 mm apart, from x = 21 to 91, each rising 2 mm from the slip's bottom line.
    for (int i = 0; i <= 14; ++i)
        se_prViiva(21 + 5 * i, 74.5, 21 + 5 * i, 72.5, kOhut, 0, Y0);
    // A dash 1 mm long in the middle of the gap between the ticks at 46 and 51.
    se_prViiva(48, 72, 49, 72, 0.4, 0, Y0);
    se_prViiva(101.4, 1, 101.4, 74.5, kPaksu, 0, Y0);

    // Both pictures end 3 mm from the right edge: W - 14 + 11 and W - 10 + 7.
    if (euro)
        p.PaintPicture(picEuro(), W - 14, Y0 + 1, 11, 17);
    else
        p.PaintPicture(picMk(), W - 10, Y0 + 1, 7, 15);

    fontti(p, 10, true);
    tekstiKohtaan(p, 102.4, Y0 + 1, QStringLiteral("TILISIIRTO GIRERING"));
    p.setCurrentY(p.CurrentY() + 1);
    fontti(p, 6, false);
    // Sets only the x and lets Print move down, so the lines follow each other from wherever
    // CurrentY was last set.
    const auto rivi = [&](const QString& t) {
        p.setCurrentX(102.4);
        p.Print(t);
    };
    rivi(QStringLiteral("Maksu välitetään saajalle vain Suomessa Kotimaan maksujenvälityksen yleisten"));
    rivi(QStringLiteral("ehtojen mukaisesti ja vain maksajan ilmoittaman tilinumeron perusteella."));
    p.setCurrentY(p.CurrentY() + 1);
    rivi(
        QStringLiteral("Betalningen förmedlas endast till mottagaren i Finland enligt Allmänna villkor för"));
    rivi(QStringLiteral("inrikes betalningsförmedling och endast till det kontonummer betalaren angivit."));
    fontti(p, 7, false);
    p.setCurrentY(Y0 + 59.5);
    // The empty string is a blank line that carries the due date captions down from the reference
    // number's box to the one under the line at 66.
    for (const QString& t : {QStringLiteral("Viitenro"), QStringLiteral("Ref.nr"), QString(),
                             QStringLiteral("Eräpäivä"), QStringLiteral("Förf.dag")})
        rivi(t);
    if (euro) {
        fontti(p, 16, true);
        // Placed by its own height so that it ends at 73.5, 1 mm above the slip's bottom line.
        tekstiKohtaan(p, 149.4, Y0 + 73.5 - p.TextHeight(QStringLiteral("EUR")), QStringLiteral("EUR"));
    } else {
        fontti(p, 10, true);
        tekstiKohtaan(p, 149.4, Y0 + 69.5, QStringLiteral("mk"));
    }
    p.setFontBold(false);

    se_prViiva(113.4, 57.5, 113.4, 74.5, kPaksu, 0, Y0);
    se_prViiva(147.4, 66, 147.4, 74.5, kPaksu, 0, Y0);
    se_prViiva(101.4, 57.5, W, 57.5, kPaksu, 0, Y0);

    if (taytto) {
        fontti(p, 12, true);
        const QString ei = EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("loppusum.oma"),
                                                  QString(), QStringLiteral("chkEiLoppusummaa"));
        // Only the value "1" leaves the total off the slip; any other, an empty one too, prints
        // it. The setting is read from the company's folder, and the total in the head's box does
        // not ask for it.
        if (ei != QLatin1String("1")) tekstiKohtaan(p, 163.4, Y0 + 68, loppusumma());
    }

    fontti(p, 8, true);
    // Measured up from the foot of the page, not from Y0: room for two lines and 0.1 mm. With a
    // height of 277 and a text height of 3.2 the first line starts at 270.5. The font must be set
    // before, since TextHeight follows it.
    p.setCurrentY(korkeus - 2 * p.TextHeight(QStringLiteral("qP")) - 0.1);
    se_proi(QStringLiteral("PANKKI"), W - 0.5);
    se_proi(QStringLiteral("BANKEN"), W - 0.5);
    p.setFontBold(false);
}
