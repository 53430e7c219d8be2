// The variable printer of the layouts: page break, printer switch, font mark, logos, row
// slots, headings, frames and the page texts; the rest of a name goes to the window's
// vocabulary. Values are printed by one output step.
#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Lomakesovitus.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/Viivakoodit.h"
#include "shell/Roolit.h"

namespace tulostus {

// The frame mode asked for last, "1" to "4". Kehyspyynto is where it is written, before the
// counter below goes up and the side's own drawing function runs.
QString gRaamiTapa;
int gRaamiLaskuri = 0;

namespace {

// Cuts blanks from the end only; leading blanks and tabs stay. The right-aligned print depends on
// this, because trailing blanks would count in the text width and push the value to the left.
QString trimOikealta(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Takes the text from the first '[' to the next ']': "TULOSTIN[Laser]" gives "Laser". Without '['
// the result is empty, and a bracket left open gives the rest of the name.
QString hakasulkeissa(const QString& nimi) {
    const int alku = nimi.indexOf(QLatin1Char('['));
    if (alku < 0) return QString();
    QString s = nimi.mid(alku + 1);
    const int loppu = s.indexOf(QLatin1Char(']'));
    return loppu < 0 ? s : s.left(loppu);
}

// Does nothing when the named printer is already in use, so the job goes on across the word.
// Otherwise the job is closed before the new device is selected.
void vaihdaTulostin(const QString& nimi, bool kirjoitin) {
    print::Printer& p = print::printer();
    const QString laite = hakasulkeissa(nimi);
    // The printer in use, named as it is listed or (the PDF printer) by its former name.
    if (print::namesPrinter(p.DeviceName(), laite)) return;
    // Empty or blank brackets do not count as a named switch: the job is then finished with EndDoc
    // under either word, never thrown away.
    const bool nimetty = !laite.trimmed().isEmpty();
    // KIRJOITIN keeps what the job already holds; TULOSTIN throws a named switch's job away.
    if (nimetty && (!kirjoitin || !p.jobOpen()))
        p.KillDoc();
    else
        p.EndDoc();
    EuroBasYhteinen::se_ValitseTulostin(laite);
}

// Layouts count logos from 1, the settings file from 0: "LOGO2" reads LOGO1, LEVEYS1 and KORKEUS1.
// A number outside 1 to 4, an unset path or a missing file prints nothing and gives no message.
void tulostaLogo(const QString& nimi) {
    bool ok = false;
    const int n = nimi.mid(4).toInt(&ok);
    if (!ok || n < 1 || n > 4) return;
    const QString i = QString::number(n - 1);
    const QString asetukset = logotTiedosto();
    const QString polku = EuroBasYht2::fe_IniLue(asetukset, QString(), QStringLiteral("LOGO") + i);
    if (polku.isEmpty() || !EuroBasYht2::fe_OnkoTiedosto(polku)) return;
    QImage kuva;
    // A picture that is damaged or gone is passed over like an unset one. Any other error goes up
    // to TulostaMuuttuja, which ends the job and reports it.
    try {
        kuva = print::LoadPicture(polku);
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::InvalidPicture || e.number == korvio::err::FileNotFound) return;
        throw;
    }
    // This also keeps the divisions below from a zero width or height.
    if (kuva.isNull() || kuva.width() == 0 || kuva.height() == 0) return;
    double w =
        EuroBasYht2::fe_yleisval(EuroBasYht2::fe_IniLue(asetukset, QString(), QStringLiteral("LEVEYS") + i));
    double h =
        EuroBasYht2::fe_yleisval(EuroBasYht2::fe_IniLue(asetukset, QString(), QStringLiteral("KORKEUS") + i));
    // One size given is enough, the other follows the picture's proportions: 400 x 200 pixels with
    // width 40 and no height gives height 20. With neither given the picture is painted without a
    // size.
    if (w == 0 && h > 0) w = double(kuva.width()) / kuva.height() * h;
    if (w > 0 && h == 0) h = double(kuva.height()) / kuva.width() * w;
    print::Printer& p = print::printer();
    const double x = p.CurrentX(), y = p.CurrentY();
    if (w != 0 || h != 0)
        p.PaintPicture(kuva, x, y, w, h);
    else
        p.PaintPicture(kuva, x, y);
    // The position goes back, so the next element starts where the logo did and not after it.
    p.setCurrentX(x);
    p.setCurrentY(y);
}

// Tells of the word and lets the run go on; the caller then prints an empty value. The pointer is
// normal only while the box is open, since printing continues after it.
void tuntematon(const Tulostustila& t, const QString& sana, const QString& sovitus) {
    QString viesti;
    if (sovitus.isEmpty()) {
        viesti = QStringLiteral("Lomakesovituksessa tuntematon koodaus '") + sana + QStringLiteral("'.") +
                 QStringLiteral("Korjaa lomakesovitustiedosto.");
    } else {
        viesti = QStringLiteral("Lomakesovituksessa '") + sovitus +
                 QStringLiteral("' on tuntematon koodaus '") + sana + QStringLiteral("'.");
        if (t.puoli->myynti)
            viesti += QStringLiteral("Tarkista, onko kyseinen lomakesovitus tarkoitettu ") +
                      QStringLiteral("myyntitilauksen tulostukseen ja tarvittaessa korjaa se.");
    }
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(viesti, forms::vbOKOnly);
    forms::setMousePointer(forms::vbHourglass);
}

// Prints at the current position in the element's font, if one was named. A text with CR LF
// becomes a block of lines that all start at the same x; other texts take one line.
void tulostaArvo(const QVariant& arvo, bool oikealle, const QString& elementti, const QString& nimi) {
    print::Printer& p = print::printer();
    // A Null value prints as nothing, like an empty one.
    const QString teksti = (!arvo.isValid() || arvo.isNull()) ? QString() : rt::CStr(arvo);
    if (teksti.contains(QLatin1String("\r\n"))) {
        if (!elementti.isEmpty()) TmvGlobaalit::AsetaFontti(elementti);
        const double x = p.CurrentX(), y = p.CurrentY();
        QStringList rivit = teksti.split(QStringLiteral("\r\n"));
        // A closing CR LF leaves an empty last piece, which is dropped: "A", "B" and a final CR LF
        // make two lines. Empty lines in the middle still take their height.
        if (rivit.size() > 1 && rivit.last().isEmpty()) rivit.removeLast();
        for (const QString& r : rivit) {
            p.setCurrentX(x);
            if (!r.isEmpty()) p.Print(r, print::End::Continue);
            p.setCurrentY(p.CurrentY() + p.TextHeight(QStringLiteral("dq")));
        }
        p.setCurrentY(y);
        p.setCurrentX(x);
        return;
    }
    if (!elementti.isEmpty()) TmvGlobaalit::AsetaFontti(elementti);
    const QString rivi = trimOikealta(teksti);
    // The current x is the right edge here: at x 100 a text 30 wide starts at 70. The width has to
    // be measured after the font is set.
    if (oikealle) p.setCurrentX(p.CurrentX() - p.TextWidth(rivi));
    if (!rivi.isEmpty()) p.Print(rivi, print::End::Continue);
    // Moves y by the difference of the two line heights: 20 in the element's font and 12 in the
    // base font lower it by 8. The first height must be taken before the font changes, the second
    // after.
    if (nimi == QStringLiteral("YLÄOSANTEKSTI1") || nimi == QStringLiteral("YLÄOSANTEKSTI2")) {
        p.setCurrentY(p.CurrentY() + p.TextHeight(QStringLiteral("dq")));
        TmvGlobaalit::AsetaPerusfontti();
        p.setCurrentY(p.CurrentY() - p.TextHeight(QStringLiteral("dq")));
    } else {
        TmvGlobaalit::AsetaPerusfontti();
    }
}

} // namespace

void Kehyspyynto(Tulostustila& t, const QString& tapa) {
    gRaamiTapa = tapa;
    forms::DoEvents();
    ++gRaamiLaskuri;
    if (t.puoli->piirraKehys) t.puoli->piirraKehys(t, tapa);
}

// The first character of the word is its mark and is cut off; '#' there asks for right alignment.
// Page break and printer words come before any font is set, and the fixed names before the
// vocabulary, so a vocabulary cannot redefine a fixed name that applies to its side.
void TulostaMuuttuja(Tulostustila& t, const QString& sana, const QString& sovitus) {
    print::Printer& p = print::printer();
    const TulostusPuoli& puoli = *t.puoli;
    QString nimi = sana.mid(1);
    try {
        if (nimi == QLatin1String("SIVUNVAIHTO")) {
            p.NewPage();
            return;
        }
        const QString iso = nimi.toUpper();
        if (iso.startsWith(QLatin1String("KIRJOITIN[")) || iso.startsWith(QLatin1String("TULOSTIN["))) {
            vaihdaTulostin(nimi, iso.startsWith(QLatin1String("KIRJOITIN[")));
            return;
        }
        // "NIMI[Otsikko]" becomes the name "NIMI" with the font element "Otsikko". Without ']' the
        // element stays empty.
        QString elementti;
        if (nimi.contains(QLatin1Char(']'))) {
            elementti = hakasulkeissa(nimi);
            const int alku = nimi.indexOf(QLatin1Char('['));
            if (alku >= 0) nimi = nimi.left(alku);
        }
        TmvGlobaalit::AsetaFontti(elementti);
        if (nimi.startsWith(QLatin1String("LOGO"))) {
            tulostaLogo(nimi);
            return;
        }
        const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
        // Three rights by role: everyone but the warehouse worker, main user or viewer, main user
        // or seller. Purchases use the second throughout; sales use the first for rows and
        // headings and the third for frames.
        const bool msv = rooli != Aloitus::Rooli::Varastotyontekija;
        const bool mv = rooli == Aloitus::Rooli::Paakayttaja || rooli == Aloitus::Rooli::Katsoja;
        const bool ms = rooli == Aloitus::Rooli::Paakayttaja || rooli == Aloitus::Rooli::Myyja;
        // A side may leave a drawing function unset; the name then prints nothing and is not
        // reported as unknown.
        const auto kutsu = [&](const std::function<void(Tulostustila&)>& f) {
            if (f) f(t);
        };
        QVariant arvo = QString();
        if (nimi == QLatin1String("000")) {
            t.EiRivinsiirtoa = true;
            return;
        } else if (nimi == QLatin1String("9999")) {
            // Together 1.8 line heights up: from y 100 with a height of 10 to y 82.
            p.setCurrentY(p.CurrentY() - 0.6 * p.TextHeight(QStringLiteral("dq")));
            p.setCurrentY(p.CurrentY() - 1.2 * p.TextHeight(QStringLiteral("dq")));
            return;
        } else if (nimi == QLatin1String("TUOTERIVI")) {
            // Without the right to see prices the rows print in the delivery-note columns, like
            // their headings.
            Rivipaikka(t, !(puoli.myynti ? msv : mv));
            return;
        } else if (puoli.myynti && nimi == QStringLiteral("LÄHETERIVI")) {
            Rivipaikka(t, true);
            return;
        } else if (nimi == QLatin1String("RIVIOTSIKOT")) {
            kutsu((puoli.myynti ? msv : mv) ? puoli.tulostaRiviotsikot : puoli.tulostaLaheteotsikot);
            return;
        } else if (puoli.myynti && nimi == QStringLiteral("LÄHETEOTSIKOT")) {
            kutsu(puoli.tulostaLaheteotsikot);
            return;
        } else if (nimi == QLatin1String("YO") || nimi == QLatin1String("YOT")) {
            Kehyspyynto(t, nimi == QLatin1String("YO") ? QStringLiteral("3") : QStringLiteral("4"));
            return;
        } else if (nimi == QLatin1String("PS") || nimi == QLatin1String("TS") ||
                   nimi == QLatin1String("PST") || nimi == QLatin1String("TST")) {
            // Without the right no frame is drawn, but the name still counts as known and brings
            // no message.
            if (puoli.myynti ? ms : mv)
                Kehyspyynto(t, nimi.size() == 2 ? QStringLiteral("1") : QStringLiteral("2"));
            return;
        } else if (nimi == QLatin1String("PANKKIKOODI") || nimi == QLatin1String("PANKKIVIIVAKOODI")) {
            if (puoli.myynti) ViivakoodiLaskuun(1);
            return;
        } else if (nimi == QLatin1String("SIVUNUMERO")) {
            arvo = QStringLiteral("Sivu ") + QString::number(t.gSivunumero) + QLatin1Char('(') +
                   QString::number(t.Sivumaara) + QLatin1Char(')');
        } else if (puoli.myynti && nimi == QLatin1String("LAVA")) {
            arvo = t.KopioTeksti;
        } else {
            // No result means an unknown name. A Null that is found is a known value and prints as
            // nothing without a message.
            std::optional<QVariant> loytyi = puoli.sanasto ? puoli.sanasto(t, nimi) : std::nullopt;
            if (loytyi)
                arvo = *loytyi;
            else
                tuntematon(t, sana, sovitus);
        }
        if (puoli.myynti && nimi.startsWith(QLatin1String("LASKUTTAJAN"))) p.setFontBold(true);
        tulostaArvo(arvo, sana.startsWith(QLatin1Char('#')), elementti, nimi);
    } catch (const korvio::RuntimeError& e) {
        // On the sales side a missing field prints this text in its place and the document goes
        // on. Every other runtime error ends the job; a second failure in EndDoc is swallowed so
        // that the first one still gets reported.
        if (e.number == korvio::err::ItemNotInCollection && puoli.myynti) {
            p.Print(QStringLiteral("err 3265 (tarkista muuttuja)"), print::End::Continue);
            return;
        }
        try {
            p.EndDoc();
        } catch (...) {
        }
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5060, puoli.ikkuna, QStringLiteral("TulostaMuuttuja"));
    }
}

} // namespace tulostus
