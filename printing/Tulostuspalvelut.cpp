// The print start, printer switch, margin, orientation, column primitives and fonts.
#include "printing/Tulostuspalvelut.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/print/Constants.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Lomakesovitus.h"
#include "printing/frmTulostin.h"
#include "shell/frmPerustiedot.h"

namespace EuroBasYht2 {
// Sets up the shared printer object that print::printer() returns, then prints width-limited
// columns and configured fonts through it. Scale, font and pen live in that one object, so each
// call builds on what the last one left, and the column widths are measured in whatever scale and
// font are set at that moment. Margin, font and dialog settings are read from their files at each
// use. The start, switch, orientation, column and font functions catch their own failures and
// report them by message, so of these only the print start tells its caller, by returning false.
bool gTulostinValittu = false;
} // namespace EuroBasYht2

namespace EuroBasYhteinen {
QString MuistettuTulostin;
} // namespace EuroBasYhteinen

namespace tulostus {

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
// A gTulostinValittu left true would make the next print start skip the printer choice, and a
// remembered name would send an empty switch to an old device.
const bool kNollaus = [] {
    Globaalit::addSharedStateReset([] {
        EuroBasYht2::gTulostinValittu = false;
        EuroBasYhteinen::MuistettuTulostin.clear();
        gRaamiTapa.clear();
        gRaamiLaskuri = 0;
    });
    return true;
}();
} // namespace

QString kysytuloTiedosto() {
    return EuroBasYht2::fe_apppath() + QStringLiteral("/kysytulo.oma");
}
// The file name is joined without a separator, so gFirmanPolku must already end with one. The path
// is built at each call and so follows a change of the folder.
QString fontitTiedosto() {
    return gFirmanPolku + QStringLiteral("fontit.oma");
}
QString logotTiedosto() {
    return gFirmanPolku + QStringLiteral("logot.oma");
}
QString vasmargTiedosto() {
    return gFirmanPolku + QStringLiteral("vasmarg.oma");
}

TulostintilanVartija::TulostintilanVartija() : m_tila(print::printer().SaveState()) {}

// Reads the present state and overwrites only the listed fields, so everything else the routine
// changed stays. After valmis() nothing is put back.
TulostintilanVartija::~TulostintilanVartija() {
    if (m_valmis) return;
    // A destructor must not let an exception out: that would end the program, also while another
    // failure is being unwound.
    try {
        print::Printer& p = print::printer();
        // Only scale, font and pen: the position belongs to whatever the caller does next.
        print::PrinterState nyt = p.SaveState();
        nyt.scaleMode = m_tila.scaleMode;
        nyt.scaleLeft = m_tila.scaleLeft;
        nyt.scaleTop = m_tila.scaleTop;
        nyt.scaleWidth = m_tila.scaleWidth;
        nyt.scaleHeight = m_tila.scaleHeight;
        nyt.font = m_tila.font;
        nyt.fontTransparent = m_tila.fontTransparent;
        nyt.drawWidth = m_tila.drawWidth;
        nyt.drawStyle = m_tila.drawStyle;
        nyt.foreColor = m_tila.foreColor;
        p.RestoreState(nyt);
    } catch (...) {
        // Nothing more can be done for a printer that fails while being put back.
    }
}

} // namespace tulostus

namespace EuroBasYht2 {

bool fe_AloitaTulostus() {
    bool tulos = true;
    // Records the last step reached, so that the report of the printer choice below can name where
    // it stopped.
    QString vaihe = QStringLiteral("2");
    try {
        const QString kysy =
            fe_IniLue(tulostus::kysytuloTiedosto(), QString(), QStringLiteral("chkKysyTulostin"));
        // With the flag set only the choice is skipped; scale, line style and text transparency
        // are still set further down.
        if (!gTulostinValittu) {
            // Only the exact value "0" suppresses the dialog. Any other value, an empty one
            // included, asks.
            if (kysy == QLatin1String("0")) {
                vaihe = QStringLiteral("8");
                print::UseDefaultPrinter();
                vaihe = QStringLiteral("9");
            } else {
                vaihe = QStringLiteral("3");
                print::UseDefaultPrinter();
                vaihe = QStringLiteral("4");
                // Closing the dialog by its title bar chooses nothing: that is a cancel.
                Perusasetukset::gPeruttu = true;
                forms::instance<frmTulostin>().Show(forms::vbModal);
                vaihe = QStringLiteral("5");
                if (Perusasetukset::gPeruttu) {
                    // A cancel does not return here: the page setup below still runs, and the
                    // result stays false whatever it does.
                    tulos = false;
                    vaihe = QStringLiteral("6");
                }
                vaihe = QStringLiteral("7");
            }
        }
    } catch (...) {
        se_Pulma(7277, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_AloitaTulostus, paikka = ") + vaihe);
        return false;
    }
    try {
        print::Printer& p = print::printer();
        // Raised so that a printer object without a device takes the same path as a failing
        // property: the message, the pointer back and false.
        if (!p.hasDevice()) korvio::raise(korvio::err::PrinterError);
        vaihe = QStringLiteral("10");
        p.setScaleMode(print::vbCentimeters);
        vaihe = QStringLiteral("11");
        p.setDrawStyle(print::vbSolid);
        vaihe = QStringLiteral("12");
        p.setFontTransparent(true);
        vaihe = QStringLiteral("13");
    } catch (...) {
        forms::MsgBox(QStringLiteral("Pulma: Tulostinta ei löydy. Tarkista kirjoitinasetukset tai vaihda "
                                     "kirjoitinporttia."),
                      forms::vbOKOnly);
        forms::setMousePointer(forms::vbDefault);
        tulos = false;
    }
    return tulos;
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

void se_ValitseTulostin(const QString& laitenimi) {
    int vaihe = 0;
    try {
        print::Printer& p = print::printer();
        if (!laitenimi.isEmpty() || !MuistettuTulostin.isEmpty()) {
            // Only the first named switch stores the device to return to. With A current, a call
            // for B remembers A, a later call for C leaves that alone, and an empty name then goes
            // back to A. An empty name before any named switch skips the search and only sets the
            // base settings.
            if (MuistettuTulostin.isEmpty()) MuistettuTulostin = p.DeviceName();
            const QString nimi = laitenimi.isEmpty() ? MuistettuTulostin : laitenimi;
            vaihe = 1;
            for (const print::PrinterInfo& info : print::Printers()) {
                // The first matching printer wins. When none matches, the current printer stays
                // without a message and still gets the base settings.
                if (!print::namesPrinter(info.DeviceName, nimi)) continue;
                if (p.DeviceName() != info.DeviceName) print::SetPrinter(info.DeviceName);
                break;
            }
            vaihe = 2;
        }
        vaihe = 3;
        p.setFontName(QStringLiteral("Times New Roman"));
        vaihe = 4;
        p.setFontSize(10);
        vaihe = 5;
        p.setScaleMode(print::vbCentimeters);
        vaihe = 6;
        // The opposite of fe_AloitaTulostus, which makes text transparent: whichever of the two
        // runs last decides.
        p.setFontTransparent(false);
    } catch (...) {
        forms::MsgBox(QStringLiteral("vaihe = ") + (vaihe ? QString::number(vaihe) : QString()));
    }
}

} // namespace EuroBasYhteinen

namespace LsTulosta {

double VasenMarginaali() {
    const QString polku = tulostus::vasmargTiedosto();
    if (!EuroBasYht2::fe_OnkoTiedosto(polku)) return 1.0;
    return EuroBasYht2::fe_yleisval(EuroBasYht2::fe_LueEnsimmainenRivi(polku));
}

void se_KysyVasenMarginaali() {
    const QString polku = tulostus::vasmargTiedosto();
    QString ehdotus = EuroBasYht2::fe_OnkoTiedosto(polku) ? EuroBasYht2::fe_LueEnsimmainenRivi(polku)
                                                          : QStringLiteral("1.5");
    for (;;) {
        const QString vastaus =
            forms::InputBox(QStringLiteral("Syötä laskun paperitulosteen vasen marginaali senttimetreinä"),
                            QStringLiteral("Laskun vasen marginaali"), ehdotus);
        // A blank answer leaves the stored margin as it was.
        if (vastaus.trimmed().isEmpty()) return;
        // A margin must be a number that leaves room on the paper; anything else is asked
        // again instead of being stored and read later as a margin of 0.
        QString luku = vastaus.trimmed();
        luku.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double m = luku.toDouble(&ok);
        if (ok && m >= 0 && m < 10) {
            EuroBasYht2::se_KirjoitaTiedosto(polku, vastaus.trimmed());
            return;
        }
        forms::MsgBox(QStringLiteral("Marginaalin tulee olla senttimetrimäärä 0 - 10, esim. 1,5."),
                      forms::vbExclamation, QStringLiteral("Laskun vasen marginaali"));
        // The refused text becomes the next proposal, so the user can correct it rather than type
        // it again.
        ehdotus = vastaus;
    }
}

namespace {
// Makes the default printer current before turning the page, so a printer chosen earlier does not
// survive this call.
void asetaSuunta(int suunta, int koodi, const QString& rutiini) {
    try {
        print::UseDefaultPrinter();
        print::Printer& p = print::printer();
        p.setTrackDefault(true);
        try {
            p.setOrientation(suunta);
        } catch (const korvio::RuntimeError& e) {
            // Error 396 gets one more try after the scale is set to centimetres. Any other error,
            // or a second failure, goes to the outer handler and is reported under the caller's
            // code.
            if (e.number != 396) throw;
            p.setScaleMode(print::vbCentimeters);
            p.setOrientation(suunta);
        }
    } catch (...) {
        EuroBasYht2::se_Pulma(koodi, QStringLiteral("LsTulosta"), rutiini);
    }
}
} // namespace

void AsetaTulostusVaakasuuntaan() {
    asetaSuunta(print::vbPRORLandscape, 342, QStringLiteral("AsetaTulostusVaakasuuntaan"));
}

void AsetaTulostusPystysuuntaan() {
    asetaSuunta(print::vbPRORPortrait, 341, QStringLiteral("AsetaTulostusPystysuuntaan"));
}

} // namespace LsTulosta

namespace KoTulosta {

namespace {
void tulostaSarakkeeseen(QVariant& arvo, double leveys, bool oikealle, const QString& moduuli) {
    try {
        if (leveys <= 0 || !arvo.isValid() || arvo.isNull()) return;
        print::Printer& p = print::printer();
        QString teksti = rt::CStr(arvo);
        // Drops one character at a time from the end, measured in the current font, so the font
        // must be set before the call. A column narrower than the first character ends with an
        // empty text.
        while (!teksti.isEmpty() && p.TextWidth(teksti) > leveys)
            teksti.chop(1);
        // Replaces the caller's value with the cut string, even when nothing was cut. A caller
        // that needs the full value or its number type afterwards must keep a copy.
        arvo = teksti;
        // Moves the start by the unused width: from 5 with a width of 3 and a text of 1.2,
        // printing starts at 6.8 and ends at 8.
        if (oikealle) p.setCurrentX(p.CurrentX() + leveys - p.TextWidth(teksti));
        p.Print(teksti, print::End::Continue);
    } catch (...) {
        try {
            // Ends the print job after a failure, in its own try so that a second failure cannot
            // keep the report below from being made.
            print::printer().EndDoc();
        } catch (...) {
        }
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(304, moduuli,
                              QStringLiteral("arvo=") + rt::CStr(arvo) + QStringLiteral(",leveys=") +
                                  rt::CStr(QVariant(leveys)));
    }
}
} // namespace

void TulostaSaraanMahtuen(QVariant& arvo, double leveys) {
    tulostaSarakkeeseen(arvo, leveys, false, QStringLiteral("KoRsTulosta:TulostaSaraanMahtuen"));
}

void TulostaOikeaanReunaan(QVariant& arvo, double leveys) {
    tulostaSarakkeeseen(arvo, leveys, true, QStringLiteral("KoRsTulosta:TulostaOikeaanReunaan"));
}

} // namespace KoTulosta

namespace TmvGlobaalit {

namespace {
// The element number is part of the key: txtFontName and 2 give "txtFontName(2)".
QString fonttiasetus(const QString& avain, int elementti) {
    return EuroBasYht2::fe_IniLue(tulostus::fontitTiedosto(), QString(),
                                  avain + QLatin1Char('(') + QString::number(elementti) + QLatin1Char(')'));
}

// A font name the printer does not know keeps the font it has, as a refused name did.
void asetaNimi(print::Printer& p, const QString& nimi) {
    try {
        p.setFontName(nimi);
    } catch (const korvio::RuntimeError& e) {
        if (e.number != korvio::err::InvalidPropertyValue) throw;
    }
}

// Name, size, bold and italic of an element; the name clears bold as a new font does.
void asetaElementti(print::Printer& p, int e) {
    const QString nimi = fonttiasetus(QStringLiteral("txtFontName"), e);
    if (!nimi.isEmpty()) {
        asetaNimi(p, nimi);
        p.setFontBold(false);
    }
    const double koko = EuroBasYht2::fe_yleisval(fonttiasetus(QStringLiteral("txtFontSize"), e));
    if (koko != 0) p.setFontSize(koko);
    // Bold and italic are only switched on here. A missing or other value leaves what was set
    // before, so italic from the base font carries over to an element that does not ask for it.
    if (fonttiasetus(QStringLiteral("chkFontBold"), e) == QLatin1String("1")) p.setFontBold(true);
    if (fonttiasetus(QStringLiteral("chkFontItalic"), e) == QLatin1String("1")) p.setFontItalic(true);
}
} // namespace

void AsetaPerusfontti() {
    try {
        print::Printer& p = print::printer();
        asetaNimi(p, QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setFontBold(false);
        p.setFontItalic(false);
        const QString nimi = fonttiasetus(QStringLiteral("txtFontName"), 1);
        // Without a name the size, bold and italic of element 1 are ignored too, and the defaults
        // set above stand.
        if (nimi.isEmpty()) return;
        asetaNimi(p, nimi);
        const double koko = EuroBasYht2::fe_yleisval(fonttiasetus(QStringLiteral("txtFontSize"), 1));
        if (koko != 0) p.setFontSize(koko);
        p.setFontBold(fonttiasetus(QStringLiteral("chkFontBold"), 1) == QLatin1String("1"));
        p.setFontItalic(fonttiasetus(QStringLiteral("chkFontItalic"), 1) == QLatin1String("1"));
    } catch (...) {
        EuroBasYht2::se_Pulma(4050, QStringLiteral("TmvGlobaalit"), QStringLiteral("AsetaPerusfontti"));
    }
}

// Starts from the base font each time, so an element's settings do not build up on those of the
// element before it.
void AsetaFontti(const QString& elementti) {
    AsetaPerusfontti();
    try {
        print::Printer& p = print::printer();
        int e = 0;
        if (elementti == QLatin1String("otsikko")) {
            // Defaults for the heading, set before element 0 is applied: its size replaces 14 when
            // not zero, and a configured name clears the bold unless its own bold setting is "1".
            p.setFontSize(14);
            p.setFontBold(true);
            e = 0;
        } else if (elementti == QLatin1String("normaali")) {
            e = 1;
        } else if (elementti.isEmpty()) {
            return;
        } else {
            // Mark n means element n + 1, so "0" gives element 1, the same as "normaali", and "3"
            // gives element 4. Element 0 is the heading's.
            e = int(rt::Val(elementti)) + 1;
        }
        asetaElementti(p, e);
    } catch (...) {
        EuroBasYht2::se_Pulma(4049, QStringLiteral("TmvGlobaalit"), QStringLiteral("AsetaFontti"));
    }
}

void TulostaVakioteksti(const QString& teksti) {
    try {
        QString t = teksti;
        // "Summa[2] eur" prints "Summa" in element 3: the mark and all that follows it are
        // dropped. Text without "]" keeps the current font. With "]" but no "[" the whole text is
        // printed in the base font.
        if (t.contains(QLatin1Char(']'))) {
            const int alku = t.indexOf(QLatin1Char('['));
            QString elementti;
            if (alku >= 0) {
                elementti = t.mid(alku + 1);
                elementti = elementti.left(elementti.indexOf(QLatin1Char(']')) < 0
                                               ? elementti.size()
                                               : elementti.indexOf(QLatin1Char(']')));
                t = t.left(alku);
            }
            AsetaFontti(elementti);
        }
        print::Printer& p = print::printer();
        p.setFontBold(true);
        p.Print(t, print::End::Continue);
        // Bold is off after the call even if it was on before, while the name and size chosen by
        // the mark stay in force for later prints.
        p.setFontBold(false);
    } catch (...) {
        EuroBasYht2::se_Pulma(4051, QStringLiteral("TmvGlobaalit"), QStringLiteral("TulostaVakioteksti"));
    }
}

} // namespace TmvGlobaalit
