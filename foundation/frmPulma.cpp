// The problem window and the error-log viewer.
#include "foundation/frmPulma.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"

#include "platform/forms/Forms.h"
#include "platform/os/Clipboard.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <new>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// A line holding this text starts a new report. Both lueLoki() and kaikkiYhteenvedot() split the
// log on it, so it must stay the same as the wording in the logged headings, or no records are
// found.
const QString kOtsikkoMerkki = QStringLiteral(" - virheraportti");

// The file path can be asked only while an application object exists, hence the fixed name without
// one. Only the last suffix is dropped: "a.b.exe" gives "a.b".
QString ohjelmanNimi() {
    if (!QCoreApplication::instance()) return QStringLiteral("korvio-tilaus");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
} // namespace

// ---- frmPulma ------------------------------------------------------------------------------

frmPulma::frmPulma() : Form(QStringLiteral("frmPulma")) {
    setCaption(QStringLiteral("Pulma"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setBackColor(0xC0C0C0);
    setStartUpPosition(2);
    Move(0, 0, 7440, 4050);
    for (forms::Label* l : {&lblAppPath, &lblPulma})
        l->setBackColor(0xC0C0C0);
    lblPulma.setWordWrap(true);
    lblUrl.setVisible(false);

    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdNettiNeuvot.setCaption(QStringLiteral("&Nettineuvot"));
    cmdLeikepoydalle.setCaption(QStringLiteral("Lei&kepöydälle"));
    cmdTulosta.setCaption(QStringLiteral("&Tulosta"));
    cmdEtatuki.setCaption(QStringLiteral("&etäKorvio"));
    cmdLopeta.setCaption(QStringLiteral("&Lopeta"));

    // Hiding ends the modal Show inside naytaRaportti() but keeps the form loaded, so it can be
    // shown again for the next report.
    cmdOK.Click = [this] { Hide(); };
    cmdNettiNeuvot.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(2); };
    cmdLeikepoydalle.Click = [this] { os::setClipboardText(kokoRaportti()); };
    cmdTulosta.Click = [this] {
        // std::bad_alloc derives from std::exception, so its handler has to stand before the
        // general one to be reached.
        try {
            EuroBasYhteinen::se_TulostaTeksti(kokoRaportti());
        } catch (const korvio::RuntimeError& e) {
            forms::MsgBox(QStringLiteral("Tulostus ei onnistunut: ") + e.description);
        } catch (const std::bad_alloc&) {
            forms::MsgBox(QStringLiteral("Tulostus ei onnistunut: ") +
                          korvio::errorText(korvio::err::OutOfMemory));
        } catch (const std::exception&) {
            // The library's own words are English and tell the user nothing.
            forms::MsgBox(QStringLiteral("Tulostus ei onnistunut: ") + korvio::errorText(1004));
        }
    };
    // The about window's button of this caption starts the remote support; this one too.
    cmdEtatuki.Click = [] { kaukotuki::skauko_KaynnistaAsenna(); };
    cmdLopeta.Click = [this] { lopeta(); };
}

void frmPulma::Form_Load() {
    // The version is added to whatever the caption already holds. Without the flag a second load
    // of the same object would add it twice.
    if (!m_otsikkoLisatty) {
        setCaption(Caption() + QStringLiteral(" - ") + gVersioPvm);
        m_otsikkoLisatty = true;
    }
    lblAppPath.setCaption(EuroBasYht2::fe_apppath());
}

QString frmPulma::kokoRaportti() const {
    // The engine's own words are not shown in the window, but support needs them: the copy and
    // the print carry them below the report, on the line the log has them on.
    const QString lisatieto = EuroBasYht2::fe_LisatietoRivi(m_lisatieto);
    return EuroBasYht2::fe_VirheraportinOtsikko() + kCrLf + m_raportti +
           (lisatieto.isEmpty() ? QString() : kCrLf + lisatieto);
}

bool frmPulma::naytaRaportti(const QString& report, const QString& supportQuery) {
    // The label reads "&" as an access key: doubled, it shows as itself.
    m_raportti = report;
    // Taken once before the window is shown, so the copy and the print carry the same words
    // however late their buttons are pressed.
    m_lisatieto = EuroBasYht2::fe_NaytettavanLisatieto();
    lblPulma.setCaption(QString(report).replace(QLatin1Char('&'), QStringLiteral("&&")));
    lblUrl.setCaption(supportQuery);
    // Measures m_raportti, not the caption, so the report must be stored before this call and the
    // doubled "&" characters do not count towards the line lengths.
    sovitaKoko();
    // Cleared before Show because lopeta() sets it while the modal Show is still running. The form
    // is reused, so a value left from an earlier report would make this one look logged already.
    m_kirjattu = false;
    Show(forms::vbModal);
    return !m_kirjattu;
}

void frmPulma::sovitaKoko() {
    // The report label grows with its text (about 70 characters a line at this width,
    // 195 twips a line) and the buttons and the window follow it; never below the
    // designed size, never beyond what a screen holds.
    int lines = 0;
    for (const QString& line : m_raportti.split(QStringLiteral("\r\n")))
        lines += 1 + int(line.size()) / 70;
    // A line of 150 characters counts as 1 + 150 / 70 = 3. Twelve lines need 2460 and are raised
    // to 2520, 20 lines give 4020, and from 46 lines on the height stays at 9000.
    const int height = qBound(2520, lines * 195 + 120, 9000);
    lblPulma.setHeight(height);
    const int buttonsTop = lblPulma.Top() + height + 120;
    for (forms::CommandButton* b :
         {&cmdOK, &cmdNettiNeuvot, &cmdLeikepoydalle, &cmdTulosta, &cmdEtatuki, &cmdLopeta})
        b->setTop(buttonsTop);
    // Height() - ScaleHeight() is what the border and title take. To it come the buttons' top,
    // their height of 375 and a margin of 120. At the smallest label height the buttons land at
    // 480 + 2520 + 120 = 3120, their designed place.
    setHeight(Height() - ScaleHeight() + buttonsTop + 375 + 120);
}

// Ends the program after two confirmations; any answer but Yes to either one returns to the window
// with nothing changed. The second button, No, is the default in both, so a stray Enter does not
// end the run.
void frmPulma::lopeta() {
    const int kysymys = forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2;
    const QString otsikko = QStringLiteral("Ohjelman lopettaminen");
    if (forms::MsgBox(QStringLiteral("Tämä valinta lopettaa ohjelman ajon\n"
                                     "Valinta on tarkoitettu sellaisia tilanteita varten, \n"
                                     "jossa ohjelma on virhetilanteen takia jäänyt jumiin\n\n"
                                     "Lopetatko ohjelman"),
                      kysymys, otsikko) != forms::vbYes)
        return;
    if (forms::MsgBox(QStringLiteral("Vahvista vielä lopetus"), kysymys, otsikko) != forms::vbYes) return;
    // The report on screen must not be lost with the program.
    EuroBasYht2::se_LisaaVirhelokiin(m_raportti);
    // Set before hiding, since hiding lets naytaRaportti() return. It then answers false and its
    // caller can tell that the report is in the log already.
    m_kirjattu = true;
    Hide();
    EuroBasYht2::se_LopetaOhjelma();
}

// ---- frmVirheLokinTarkastelu -----------------------------------------------------------------

frmVirheLokinTarkastelu::frmVirheLokinTarkastelu() : Form(QStringLiteral("frmVirheLokinTarkastelu")) {
    setCaption(QStringLiteral("Virhelokin tarkastelu"));
    setBorderStyle(forms::vbSizable);
    setStartUpPosition(2);
    Move(0, 0, 11040, 7800);
    lbl.setCaption(QStringLiteral("Virhe:"));
    Text1.setMultiLine(true);
    Text1.setScrollBars(3);
    cmdTulosta.setCaption(QStringLiteral("&Tulosta"));
    Command1.setCaption(QStringLiteral("&Leikepöydälle"));
    Command2.setCaption(QStringLiteral("&20 uusinta"));
    Command4.setCaption(QStringLiteral("&Tyhjennä virheloki"));
    cmdSulje.setCaption(QStringLiteral("&Sulje"));
    cmdSulje.setCancel(true);

    // The list runs from the newest record down while records are numbered from the oldest: with
    // 30 records, row 0 asks for record 30 and row 2 for record 28. A row of -1 means that nothing
    // is selected.
    lst.Click = [this] {
        if (lst.ListIndex() >= 0) NaytaVirhe(virheita() - lst.ListIndex());
    };
    // A printer failure is told as the problem window tells it, never left to escape.
    cmdTulosta.Click = [this] {
        try {
            EuroBasYhteinen::se_TulostaTeksti(Text1.Text());
        } catch (const korvio::RuntimeError& e) {
            forms::MsgBox(QStringLiteral("Tulostus ei onnistunut: ") + e.description);
        }
    };
    Command1.Click = [this] { os::setClipboardText(Text1.Text()); };
    Command2.Click = [this] { kaksikymmentaUusinta(); };
    Command4.Click = [this] { tyhjenna(); };
    cmdSulje.Click = [this] { Unload(); };
}

// Carries out the closing that aloita() put off because the form was still loading. The flag is
// cleared first, so the request is served once.
void frmVirheLokinTarkastelu::Form_Activate() {
    if (m_suljeNaytettaessa) {
        m_suljeNaytettaessa = false;
        Unload();
    }
}

void frmVirheLokinTarkastelu::Form_Load() {
    m_ladataan = true;
    // The destructor clears m_ladataan on every way out of the load, the early return and an
    // exception included. Left set, it would make a later aloita() on a hidden form put off its
    // closing.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_ladataan};
    m_polku = foundation::joinPath(EuroBasYht2::fe_apppath(), QStringLiteral("virhelog.txt"));
    // A missing log leaves the viewer open with a note in the text box, whereas a log without any
    // records closes it through aloita().
    if (!EuroBasYht2::fe_OnkoTiedosto(m_polku)) {
        forms::MsgBox(QStringLiteral("Ei virhelokia "));
        Text1.setText(QStringLiteral("Virheloki ") + m_polku + QStringLiteral(" on tyhjä"));
        return;
    }
    aloita();
}

void frmVirheLokinTarkastelu::Form_Resize() {
    if (WindowState() != forms::vbMinimized) EuroBasYhteinen::se_SovitaKontrolli(Text1, *this);
}

// Rebuilds the records from the file. A heading line opens a record and is also its first line, so
// no record is ever empty, and record m lies at index m - 1.
void frmVirheLokinTarkastelu::lueLoki() {
    m_records.clear();
    for (const QString& line : rt::readLines(m_polku)) {
        if (line.contains(kOtsikkoMerkki)) m_records.append(QStringList());
        // Lines before the first record belong to none.
        if (!m_records.isEmpty()) m_records.last().append(line);
    }
}

void frmVirheLokinTarkastelu::aloita() {
    lueLoki();
    if (m_records.isEmpty()) {
        forms::MsgBox(QStringLiteral("Ei virheitä virhelogissa !"));
        // Closed once it has been shown: unloading inside its own load would only let
        // the Show that loaded it load it again.
        if (isLoaded() && (Visible() || !m_ladataan))
            Unload();
        else
            m_suljeNaytettaessa = true;
        return;
    }
    const int count = virheita();
    // Fixes how many reports se_ListaaKaikki() lists, so that reports logged later do not enter
    // that list.
    m_avattaessa = count;
    NaytaVirhe(count);
    const int vanhaOsoitin = forms::MousePointer();
    forms::setMousePointer(forms::vbHourglass);
    lst.Clear();
    // The lower bound is included: 400 records list 400 down to 150, which is 251 rows, and 100
    // records list 100 down to 1.
    for (int m = count; m >= qMax(1, count - 250); --m)
        lst.AddItem(yhteenveto(m));
    forms::setMousePointer(vanhaOsoitin);
}

void frmVirheLokinTarkastelu::NaytaVirhe(int m) {
    // Numbers outside 1 .. virheita() are ignored, which keeps the index m - 1 below within the
    // list.
    if (m < 1 || m > virheita()) return;
    lbl.setCaption(QStringLiteral("Virhe ") + QString::number(m) + QStringLiteral(" / ") +
                   QString::number(virheita()));
    QString text;
    for (const QString& line : m_records[m - 1])
        text += kCrLf + line;
    Text1.setText(text);
}

// Builds the summary by line prefix. The print time is put in front wherever it occurs, and the
// error text is the line just before "(virhe ". The lines "Tulostettu: X", "Y" and "(virhe 11)"
// give "X Y (virhe 11)". A number out of range gives an empty string, because value() then returns
// an empty list.
QString frmVirheLokinTarkastelu::yhteenveto(int m) const {
    QString s;
    const QStringList& lines = m_records.value(m - 1);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1String("Tulostettu: ")))
            s = line.mid(12) + s;
        else if (line.startsWith(QLatin1String("(virhe ")))
            s += QLatin1Char(' ') + (i > 0 ? lines[i - 1] : QString()) + QLatin1Char(' ') + line;
        else if (line.startsWith(QLatin1String("Kutsurivi ")) ||
                 line.startsWith(QLatin1String("Moduulista ")) ||
                 line.startsWith(QLatin1String("Rutiinista ")))
            s += QLatin1Char(' ') + line;
    }
    return s;
}

// Makes the summaries in one pass over the raw lines, without m_records. The result has exactly
// count entries, and a report with no recognised line keeps an empty one. The print time replaces
// the text gathered so far, so it must precede the report's other lines for them to be kept.
QStringList frmVirheLokinTarkastelu::kaikkiYhteenvedot(const QStringList& rivit, int count) {
    QStringList yhteenvedot(count);
    int raportti = 0;
    for (int r = 0; r < rivit.size(); ++r) {
        const QString& line = rivit[r];
        if (line.contains(kOtsikkoMerkki)) ++raportti;
        // With count 2, the third heading raises raportti to 3 and ends the loop before the index
        // could pass the end of the list.
        if (raportti > count) break;
        if (raportti < 1) continue;
        QString& s = yhteenvedot[raportti - 1];
        if (line.contains(QLatin1String("Tulostettu: ")))
            s = line.mid(12);
        else if (line.contains(QLatin1String("(virhe ")))
            s += QLatin1Char(' ') + (r > 0 ? rivit[r - 1] : QString()) + QLatin1Char(' ') + line;
        else if (line.contains(QLatin1String("Kutsurivi ")) || line.contains(QLatin1String("Moduulista ")) ||
                 line.contains(QLatin1String("Rutiinista ")))
            s += QLatin1Char(' ') + line;
    }
    return yhteenvedot;
}

void frmVirheLokinTarkastelu::se_ListaaKaikki() {
    forms::setMousePointer(forms::vbHourglass);
    lst.Clear();
    try {
        const QStringList yhteenvedot = kaikkiYhteenvedot(rt::readLines(m_polku), m_avattaessa);
        // Walked backwards so that the newest report gets row 0, the order the list's Click
        // handler counts on.
        for (int i = yhteenvedot.size() - 1; i >= 0; --i)
            lst.AddItem(yhteenvedot[i]);
    } catch (...) {
        // The pointer is put back before the exception goes on to the caller, or the hourglass
        // would stay.
        forms::setMousePointer(forms::vbDefault);
        throw;
    }
    forms::setMousePointer(forms::vbDefault);
}

void frmVirheLokinTarkastelu::kaksikymmentaUusinta() {
    // Read afresh: the log may have grown since the viewer opened.
    lueLoki();
    const QDateTime now = rt::Now();
    QString text = gSovelluksenOtsikko + QStringLiteral(", versio: ") + gVersioPvm + QStringLiteral(" (") +
                   foundation::joinPath(EuroBasYht2::fe_apppath(), ohjelmanNimi()) + QStringLiteral(")") +
                   QStringLiteral("  Tulostettu: ") + now.date().toString(QStringLiteral("d.M.yyyy")) +
                   QStringLiteral(", kello: ") + now.time().toString(QStringLiteral("H:mm:ss"));
    const int count = virheita();
    // At most 20 summaries, newest first: 50 records give 50 down to 31, and 5 give 5 down to 1.
    // They replace the content of Text1, so printing and copying then take this text.
    for (int m = count; m >= 1 && m > count - 20; --m)
        text += kCrLf + yhteenveto(m);
    Text1.setText(text);
}

void frmVirheLokinTarkastelu::tyhjenna() {
    if (forms::MsgBox(QStringLiteral("Poistetaanko virheloki"), forms::vbYesNo + forms::vbQuestion,
                      QStringLiteral("TYHJENNETÄÄN VIRHELOKI")) != forms::vbYes)
        return;
    QFile::remove(rt::findPath(m_polku));
    forms::MsgBox(QStringLiteral("Virheloki ") + m_polku + QStringLiteral(" poistettu"),
                  forms::vbInformation);
    // The records in memory came from the log file, so the viewer closes; loading it again reads
    // the disk afresh.
    Unload();
}
