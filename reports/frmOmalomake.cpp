/*
 * Turns a text layout into printed cards, one per record of a recordset, and holds the dialog
 * where the layout and its options are edited. Avaa fills hidden controls, and the last of these,
 * lblExecute, starts lblExecute_Change, which lists the fields and printers, remembers the current
 * record and reads the saved settings. Printing runs from cmdTulosta_Click through
 * fe_KorvaaMuuttujat, which finds the variables in a line, to fm_muuttuja, which looks up and
 * formats the value. The caption "a" in lblAction marks that set-up is still running, and the lock
 * box stays passive until it is cleared.
 */
#include "reports/frmOmalomake.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Format.h"
#include "printing/Tulostuspalvelut.h"

#include <QDateTime>

namespace {

const QString kModuuli = QStringLiteral("frmomalomake");
const QString kCrLf = QStringLiteral("\r\n");

// The field name as the layout writes it: blanks become "*".
QString kirjoitusasu(const QString& kentta) {
    // fe_KorvaaMuuttujat ends a variable at the first blank, so a field "ostanut mk" has to stand
    // in the layout as "@ostanut*mk". The stars are turned back into blanks there before the field
    // is looked up.
    return QString(kentta).replace(QLatin1Char(' '), QLatin1Char('*'));
}

} // namespace

frmOmalomake::frmOmalomake() : Form(QStringLiteral("frmOmalomake")) {
    setCaption(QStringLiteral("Omalomaketulostin"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 12600, 9180);

    lblOtsikko.setCaption(QStringLiteral("Otsikko valikoissa"));
    lblVasMarg.setCaption(QStringLiteral("Vasen marginaali cm"));
    txtVasMarg.setText(QStringLiteral("0"));
    chkLukitse.setCaption(QStringLiteral("Lukitse asetukset"));
    txtLomsov.setMultiLine(true);
    txtLomsov.setScrollBars(3);
    cmdLisaaYksi.setCaption(QStringLiteral("< &Lisää"));
    cmdLisaaKaikki.setCaption(QStringLiteral("<< &Kaikki"));

    fraFontti.setCaption(QStringLiteral("Fontti"));
    optSuhteutettu.setCaption(QStringLiteral("Suhteutettu (muuttuja tulostuu väliin)"));
    optTasavalinen.setCaption(QStringLiteral("Tasavälinen (muuttuja tulostuu päälle)"));
    optSuhteutettu.setValue(true);
    fraArkille.setCaption(QStringLiteral("Arkille tulostuu"));
    optYksiPerArkki.setCaption(QStringLiteral("Yksi kortti / arkki (oma arkki jokaiselle)"));
    optMontaArkille.setCaption(QStringLiteral("Niin monta arkille, kuin kokonaisena mahtuu"));
    OptTayteen.setCaption(
        QStringLiteral("Arkki täyteen, yhden kortin tiedot voivat jakaantua kahdelle arkille"));
    optYksiPerArkki.setValue(true);
    fraPyoristys.setCaption(QStringLiteral("Numeeristen kenttien pyöristys"));
    optAlaPyorista.setCaption(QStringLiteral("Älä pyöristä"));
    opt2Desim.setCaption(QStringLiteral("Oletuksena 2 desimaalin tarkkuuteen"));
    optAlaPyorista.setValue(true);
    lblMuotoiluohje.setWordWrap(true);
    lblMuotoiluohje.setCaption(
        QStringLiteral("Voit antaa muotoiluohjeen (format expression) myös aaltosuluissa muuttujan perässä, "
                       "esim. @ostanut*mk{0.00} huom: korvaa välilyönti  * esim @ostanut*mk{###*##0.00}"));
    fraTulostin.setCaption(QStringLiteral("Tulostin "));
    optOletustulostin.setCaption(QStringLiteral("Oletustulostin"));
    optOletustulostin.setValue(true);
    cboTulostin.setStyle(forms::vbComboDropdownList);

    // The row's place in this table is the print mode: button k hands k to cmdTulosta_Click, which
    // branches on 0 to 3. Reordering the rows without changing that method would give the buttons
    // each other's work.
    const struct {
        const char* teksti;
        int vasen;
        int leveys;
    } tulostukset[] = {{"&Tulosta", 120, 1260},
                       {"Tulosta &yhdelle", 1500, 1680},
                       {"Tulosta lomake&sovitus", 3300, 2220},
                       {"T&estaa (2 sivua)", 5640, 1920}};
    for (int k = 0; k < 4; ++k) {
        cmdTulosta[k].Move(tulostukset[k].vasen, 8220, tulostukset[k].leveys, 375);
        cmdTulosta[k].setCaption(QString::fromUtf8(tulostukset[k].teksti));
        cmdTulosta[k].Click = [this, k] { cmdTulosta_Click(k); };
    }
    cmdTallenna.setCaption(QStringLiteral("T&allenna"));
    cmdPoistu.setCaption(QStringLiteral("&Poistu"));

    dat.setConnect(QStringLiteral("Access 2000;"));
    // These four are never seen by the user; they carry the recordset, the key and the set-up
    // signals from Avaa to the rest of the window.
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&dat, &lblTiedosto, &lblAction, &lblExecute})
        c->setVisible(false);
    // The option buttons got their starting values before their Click handlers are attached below,
    // so the editing font has to be set once by hand here.
    naytaFontti();

    lblExecute.Change = [this] { lblExecute_Change(); };
    chkLukitse.Click = [this] { chkLukitse_Click(); };
    optSuhteutettu.Click = [this] { naytaFontti(); };
    optTasavalinen.Click = [this] { naytaFontti(); };
    cmdLisaaYksi.Click = [this] { lisaaYksi(); };
    lstKentat.DblClick = [this] { lisaaYksi(); };
    cmdLisaaKaikki.Click = [this] { lisaaKaikki(); };
    cmdTallenna.Click = [this] {
        EuroBasYht2::suojattu(8322, kModuuli, QStringLiteral("cmdTallenna_Click"),
                              [this] { me_tallennaformi(); });
    };
    // Leaving by this button saves first. If saving throws, Unload is not reached and the window
    // stays open with its contents.
    cmdPoistu.Click = [this] {
        EuroBasYht2::suojattu(8323, kModuuli, QStringLiteral("cmdPoistu_Click"), [this] {
            me_tallennaformi();
            Unload();
        });
    };
}

// ---- Hand-over and set-up -------------------------------------------------------------------

void frmOmalomake::Avaa(const db::Recordset& tulos, const QString& avain) {
    // The key and the "a" must be in place before lblExecute changes, because that change runs the
    // set-up, which reads both. The time goes down to milliseconds so that the caption differs
    // from the one before it, even when the window is opened twice within a second.
    frmOmalomake& w = forms::instance<frmOmalomake>();
    try {
        w.dat.setRecordset(tulos);
        w.lblTiedosto.setCaption(avain);
        w.lblAction.setCaption(QStringLiteral("a"));
        w.lblExecute.setCaption(
            QDateTime::currentDateTime().toString(QStringLiteral("d.M.yyyy H:mm:ss.zzz")));
    } catch (...) {
        // A window whose set-up failed is not left behind half made.
        if (w.isLoaded()) w.Unload();
        throw;
    }
    // Show is skipped if the window is no longer loaded after the set-up.
    if (w.isLoaded()) w.Show(forms::vbModal);
}

// The file name depends on the key in lblTiedosto, so it is right only after Avaa has set that
// caption. With the key "kortti" the name ends in "omalomake-kortti.oma". The parts are joined
// without a separator, so gFirmanPolku must already end in one.
QString frmOmalomake::asetustiedosto() const {
    return Globaalit::gFirmanPolku + QStringLiteral("omalomake-") + lblTiedosto.Caption() +
           QStringLiteral(".oma");
}

// Runs the set-up when the caption of lblExecute changes, and does nothing unless lblAction holds
// "a". The lists are cleared before filling, so a repeated set-up doesn't double the fields or
// printers.
void frmOmalomake::lblExecute_Change() {
    if (lblAction.Caption() != QLatin1String("a")) return;
    db::Recordset rs = dat.Recordset();
    lstKentat.Clear();
    for (int i = 0; i < rs.FieldCount(); ++i)
        lstKentat.AddItem(rs.Fields(i).Name());
    cboTulostin.Clear();
    const QString nykyinen = print::printer().DeviceName();
    for (const print::PrinterInfo& p : print::Printers()) {
        cboTulostin.AddItem(p.DeviceName);
        // Preselects the printer in use at the moment, so the drop-down has a sensible choice if
        // the user switches away from the default printer.
        if (p.DeviceName == nykyinen) cboTulostin.setListIndex(cboTulostin.NewIndex());
    }
    // Taken before any printing moves the recordset to its first record: "Tulosta yhdelle" returns
    // to this place however many print runs came before it.
    m_kirjanmerkki = rs.getBookmark();
    // Reading the file raises the lock box's click; it waits until the file is read.
    if (EuroBasYht2::fe_OnkoTiedosto(asetustiedosto())) EuroBasYht2::se_LueFormi(asetustiedosto(), *this);
    // From here on a click on the lock box is the user's own. The click raised while reading was
    // ignored, so a lock found ticked in the file must be put in force by the next line.
    lblAction.setCaption(QString());
    if (chkLukitse.Value() == forms::vbChecked) me_Lukitse(true);
}

void frmOmalomake::me_tallennaformi() {
    EuroBasYht2::se_TallennaFormi(asetustiedosto(), *this);
}

// ---- Lock, fonts and inserting fields -------------------------------------------------------

void frmOmalomake::chkLukitse_Click() {
    // During set-up the box is changed by the settings file, not by the user, so no question may
    // be asked and nothing locked yet.
    if (lblAction.Caption() == QLatin1String("a")) return;
    if (chkLukitse.Value() == forms::vbChecked) {
        me_Lukitse(true);
        return;
    }
    // Ticking the box locks at once, but removing the tick needs a yes. On any other answer the
    // tick is put back, so the box keeps showing the true state; a click raised by that goes to
    // the locking branch and leaves everything as it was.
    if (forms::MsgBox(QStringLiteral("Poistatko lukituksen määrityksistä"),
                      forms::vbYesNo + forms::vbQuestion,
                      QStringLiteral("SIIRRYTÄÄNKÖ MÄÄRITYSTILAAN?")) == forms::vbYes)
        me_Lukitse(false);
    else
        chkLukitse.setValue(forms::vbChecked);
}

// Enables or disables the settings in one sweep. The lock box itself is skipped, or the lock could
// not be opened again. Command buttons are skipped too, so printing, saving and leaving work while
// locked, except the two insert buttons, because they change the layout.
void frmOmalomake::me_Lukitse(bool lukitse) {
    for (forms::Control* c : Controls()) {
        if (c == &chkLukitse) continue;
        if (c->kind() == forms::ControlKind::CommandButton && c != &cmdLisaaYksi && c != &cmdLisaaKaikki)
            continue;
        c->setEnabled(!lukitse);
    }
}

// Shows the layout in a fixed-pitch font when fixed-pitch printing is chosen, so that columns
// lined up on screen match those on paper.
void frmOmalomake::naytaFontti() {
    txtLomsov.setFontName(optTasavalinen.Value() ? QStringLiteral("Courier New")
                                                 : QStringLiteral("Ms Sans Serif"));
}

// Inserts the chosen field as a variable and leaves it selected. The next insertion then finds a
// selection starting with "@" and goes below it, so repeated presses build a column of variables.
// With no field chosen nothing happens.
void frmOmalomake::lisaaYksi() {
    EuroBasYht2::suojattu(8324, kModuuli, QStringLiteral("cmdLisaaYksi_Click"), [this] {
        if (lstKentat.ListIndex() < 0) return;
        const QString nimi = kirjoitusasu(lstKentat.Text());
        int alku = txtLomsov.SelStart();
        QString lisays = QStringLiteral("@") + nimi + QStringLiteral(" ");
        // After a selected variable the new one goes on a line of its own below it.
        if (txtLomsov.SelLength() > 1 && txtLomsov.SelText().startsWith(QLatin1Char('@'))) {
            alku += txtLomsov.SelLength();
            lisays = kCrLf + lisays;
        }
        txtLomsov.setSelStart(alku);
        txtLomsov.setSelText(lisays);
        // Selects "@" and the name but not the closing blank. Inserting "@Nimi " at 10 gives 10 +
        // 6 - 4 - 2 = 10, the place of the "@", with length 5. With a line break in front the text
        // is 8 long and the start becomes 12, just past the break.
        txtLomsov.setSelStart(alku + int(lisays.size()) - int(nimi.size()) - 2);
        txtLomsov.setSelLength(int(nimi.size()) + 1);
        if (txtLomsov.isFocusable()) txtLomsov.SetFocus();
    });
}

void frmOmalomake::lisaaKaikki() {
    EuroBasYht2::suojattu(8325, kModuuli, QStringLiteral("cmdLisaaKaikki_Click"), [this] {
        if (forms::MsgBox(QStringLiteral("Lisätäänkö kaikki kentät"), forms::vbYesNo + forms::vbQuestion,
                          QStringLiteral("LISÄTÄÄN KAIKKI KENTÄT")) != forms::vbYes)
            return;
        // Each variable gets a line break before it, so fields A and B make two new lines below
        // the cursor's line. The cursor then returns to where the insertion began.
        QString lisays;
        for (int i = 0; i < lstKentat.ListCount(); ++i)
            lisays += kCrLf + QStringLiteral("@") + kirjoitusasu(lstKentat.List(i));
        const int alku = txtLomsov.SelStart();
        txtLomsov.setSelStart(alku);
        txtLomsov.setSelText(lisays);
        txtLomsov.setSelStart(alku);
    });
}

// ---- Variables ------------------------------------------------------------------------------

int frmOmalomake::fe_montakomerkkia(const QString& teksti, const QString& erotin) {
    // An empty separator is found at every position without moving the search forward, so without
    // this test the loop would never end.
    if (erotin.isEmpty()) return 0;
    int n = 0;
    // The search goes on after the whole separator, so matches don't overlap: "aa" is counted once
    // in "aaa".
    for (qsizetype i = teksti.indexOf(erotin); i >= 0; i = teksti.indexOf(erotin, i + erotin.size()))
        ++n;
    return n;
}

// Splits the variable at the first "{": "ostanut mk{0.00}" gives the field "ostanut mk" and the
// format "0.00". Without a closing brace the rest of the text is the format. The first field with
// the name counts, whatever its case, and an unknown name leaves the value empty.
QString frmOmalomake::fm_muuttuja(const QString& muuttuja) {
    try {
        const qsizetype sulku = muuttuja.indexOf(QLatin1Char('{'));
        const QString nimi = sulku < 0 ? muuttuja : muuttuja.left(sulku);
        QString muoto;
        if (sulku >= 0) {
            const qsizetype loppu = muuttuja.indexOf(QLatin1Char('}'), sulku + 1);
            muoto = loppu < 0 ? muuttuja.mid(sulku + 1) : muuttuja.mid(sulku + 1, loppu - sulku - 1);
        }
        db::Recordset rs = dat.Recordset();
        QVariant arvo = QString();
        for (int i = 0; i < rs.FieldCount(); ++i) {
            db::Field f = rs.Fields(i);
            if (f.Name().compare(nimi, Qt::CaseInsensitive) != 0) continue;
            // Tested before the rounding branch, so that asDouble is not asked of an empty field.
            // Rounding touches only fields of the type dbDouble; others keep their value even when
            // two decimals are chosen.
            if (f.isNull())
                arvo = QString(); // an empty amount prints empty, as any empty field
            else if (opt2Desim.Value() && f.Type() == db::dbDouble)
                arvo = EuroBasYht2::fe_RahamaaraLuvusta(f.asDouble());
            else
                arvo = f.Value();
            break;
        }
        if (muoto.isEmpty()) return rt::Format(arvo);
        return rt::Format(arvo, muoto.replace(QLatin1Char('*'), QLatin1Char(' ')));
    } catch (...) {
        // The failure is kept inside this variable: the marker is printed in its place and the
        // rest of the card goes on, instead of ending the whole job in cmdTulosta_Click.
        EuroBasYht2::se_Pulma(8320, kModuuli, QStringLiteral("fm_muuttuja"));
        return QStringLiteral("##virhe##");
    }
}

QString frmOmalomake::fe_KorvaaMuuttujat(const QString& rivi, bool tasavalinen,
                                         const std::function<QString(const QString&)>& arvo) {
    QString tulos = rivi;
    // From the end: a replacement never moves a "@" still to be handled.
    for (qsizetype c = tulos.size() - 1; c >= 0; --c) {
        if (tulos[c] != QLatin1Char('@')) continue;
        // The variable runs to the next blank or to the end of the line, so a comma right after a
        // name would be read as part of it. Since the scan goes only to the left from here, a "@"
        // inside the fetched value is not taken for a variable.
        const qsizetype tyhja = tulos.indexOf(QLatin1Char(' '), c + 1);
        const qsizetype loppu = tyhja < 0 ? tulos.size() : tyhja;
        const QString arvoteksti =
            arvo(tulos.mid(c + 1, loppu - c - 1).replace(QLatin1Char('*'), QLatin1Char(' ')));
        if (!tasavalinen) {
            // The blank after the variable stays: "Hei @Nimi !" with the value "Anna" becomes "Hei
            // Anna !".
            tulos = tulos.left(c) + arvoteksti + tulos.mid(loppu);
            continue;
        }
        // Finds the next printed text, whose column must hold. In "@Nimi   X" the "@" is at 0 and
        // the X at 8: the value is given 8 - 0 - 1 = 7 places and the star takes the eighth, so X
        // stays at 8. With nothing after the variable, the value goes in at its full length.
        qsizetype seuraava = loppu;
        while (seuraava < tulos.size() && tulos[seuraava] == QLatin1Char(' '))
            ++seuraava;
        if (seuraava < tulos.size())
            tulos = tulos.left(c) + EuroBasYht2::va(arvoteksti, int(seuraava - c - 1)) + QLatin1Char('*') +
                    tulos.mid(seuraava);
        else
            tulos = tulos.left(c) + arvoteksti;
    }
    return tulos;
}

// ---- Printing -------------------------------------------------------------------------------

void frmOmalomake::cmdTulosta_Click(int k) {
    print::Printer& p = print::printer();
    bool tulostimeltaTakaisin = false;
    try {
        db::Recordset rs = dat.Recordset();
        if (rs.isNothing()) return;
        if (k == 0) {
            // The count is made on a clone, because going to the last record would otherwise move
            // the recordset being printed. MoveLast comes first since a DAO-style RecordCount may
            // cover only the records visited so far. Ten cards print without a question, eleven
            // ask.
            db::Recordset laskuri = rs.Clone();
            if (laskuri.RecordCount() > 0) laskuri.MoveLast();
            const int kortteja = laskuri.RecordCount();
            if (kortteja > 10 && forms::MsgBox(QStringLiteral("Tulostetaan yhteensä ") +
                                                   QString::number(kortteja) + QStringLiteral(" korttia"),
                                               forms::vbYesNo + forms::vbQuestion,
                                               QStringLiteral("TULOSTETAAN KAIKKI")) != forms::vbYes)
                return;
        }
        if (optOletustulostin.Value()) {
            if (!EuroBasYht2::fe_AloitaTulostus()) return;
        } else {
            EuroBasYhteinen::se_ValitseTulostin(cboTulostin.Text());
            // Remembers that a printer was picked, so both the normal end and the failure path
            // below make the closing se_ValitseTulostin call. No return may be added between this
            // and those calls.
            tulostimeltaTakaisin = true;
        }
        const bool tasavalinen = optTasavalinen.Value();
        p.setFontName(tasavalinen ? QStringLiteral("Courier New") : QStringLiteral("Times New Roman"));
        const QString lomake = txtLomsov.Text();
        // One more line than there are carriage returns: "a\r\nb" has one and makes two lines. The
        // split leaves the line feed at the start of the second, where the print loop removes it.
        const int riveja = fe_montakomerkkia(lomake, QStringLiteral("\r")) + 1;
        const QStringList rivit = lomake.split(QLatin1Char('\r'));
        const double vasen = EuroBasYht2::fe_yleisval(txtVasMarg.Text());
        const auto arvo = [this](const QString& muuttuja) { return fm_muuttuja(muuttuja); };

        if (k == 1)
            rs.setBookmark(m_kirjanmerkki);
        else
            rs.MoveFirst();
        // Below zero means not measured yet; the height is taken from where the first card ends.
        double kortinKorkeus = -1;
        while (!rs.Eof()) {
            for (int n = 0; n < riveja; ++n) {
                QString rivi = rivit.value(n);
                if (rivi.startsWith(QLatin1Char('\n'))) rivi.remove(0, 1);
                // Mode 2 prints the variables as they are written, to show how the layout falls on
                // the paper.
                if (k != 2) rivi = fe_KorvaaMuuttujat(rivi, tasavalinen, arvo);
                p.setCurrentX(vasen);
                p.Print(rivi, print::End::Continue);
                // Print is told not to end the line, so the step down is made here: 1.2 times the
                // text height, which leaves a fifth of it as space between lines.
                p.setCurrentY(p.CurrentY() + 1.2 * p.TextHeight(QStringLiteral("dq")));
            }
            if (k == 1 || k == 2) break;
            // Checked after a whole card, so with one card per sheet the first card passes on page
            // 1, the second is printed on page 2 and the test ends there.
            if (k == 3 && p.Page() > 1) break;
            if (kortinKorkeus < 0) kortinKorkeus = p.CurrentY();
            // A new page starts if another card as tall as the first would not fit. With a height
            // of 10 on a page of 29, the second card ends at 20 and 20 + 10 exceeds 29, so two go
            // on a page. Under OptTayteen neither condition holds, and this loop breaks no page.
            if (optYksiPerArkki.Value() ||
                (optMontaArkille.Value() && p.CurrentY() + kortinKorkeus > p.ScaleHeight()))
                p.NewPage();
            rs.MoveNext();
        }
        p.EndDoc();
        if (tulostimeltaTakaisin) EuroBasYhteinen::se_ValitseTulostin(QString());
    } catch (...) {
        // A printer or result that fails halfway: the half-made job is dropped, not sent.
        EuroBasYht2::se_Pulma(8321, kModuuli, QStringLiteral("cmdTulosta_Click"));
        // The clean-up can fail for the same reason as the printing did. The error has been
        // reported above, so a second one is swallowed here and doesn't leave the click handler.
        try {
            if (p.jobOpen()) p.KillDoc();
            if (tulostimeltaTakaisin) EuroBasYhteinen::se_ValitseTulostin(QString());
        } catch (...) {
        }
    }
}
