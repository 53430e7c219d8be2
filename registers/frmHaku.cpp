/*
 * Runs a search dialog over the shared recordset gKortistoRs, either stepping from match to match
 * or handing a condition to KoRajaus::Hae. gHakuKohde names the current search target: it selects
 * the settings file, and alusta() fills the lists for it and remembers it in Tag. Some fields are
 * shown under other names, so kentanNimi() turns the chosen name back before a condition is built.
 * The search and result buttons save the form through tallennaHaku() before they act.
 */
#include "registers/frmHaku.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"

namespace {
const QString kHakuModuuli = QStringLiteral("frmHaku");
const QString kLahete = QStringLiteral("navok-lähete");

// Each search target has a settings file of its own, so the last search of one does not overwrite
// that of another. The target myyjäkortisto uses hakurajaus-myyjäkortisto.oma.
QString hakuasetukset() {
    return gFirmanPolku + QStringLiteral("hakurajaus-") + KoGlobaalit::gHakuKohde + QStringLiteral(".oma");
}
} // namespace

frmHaku::frmHaku() : Form(QStringLiteral("frmHaku")) {
    setCaption(QStringLiteral("Haku"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 7080, 5400);

    lblKentta.setCaption(QStringLiteral("Kenttä"));
    lblOperaattori.setCaption(QStringLiteral("Operaattori"));
    lblEhto.setCaption(QStringLiteral("Ehto"));
    lstKentta.setStyle(forms::vbComboDropdownList);
    lstOperaattori.setStyle(forms::vbComboDropdownList);

    const QStringList etsi = {QStringLiteral("Etsi &alusta"), QStringLiteral("Etsi &seuraava"),
                              QStringLiteral("Etsi &edellinen")};
    // A step of 1680 with a width of 1560 leaves a gap of 120 between the buttons; the third one
    // starts at 120 + 2 * 1680 = 3480.
    for (int i = 0; i < 3; ++i) {
        cmdEtsi[i].Move(120 + i * 1680, 840, 1560, 375);
        cmdEtsi[i].setCaption(etsi[i]);
    }
    // The index is captured by value, so each button passes its own: 0 searches from the start, 1
    // forwards and 2 backwards.
    cmdEtsi.each([this](forms::CommandButton& b) { b.Click = [this, i = b.Index()] { cmdEtsi_Click(i); }; });
    cmdOK.setCaption(QStringLiteral("&Näytä tulosjoukko"));
    cmdOK.setDefault(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(111, kHakuModuuli, QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };

    pnlSql.setBevelOuter(1);
    pnlSql.setCaption(QString());
    Label4.setCaption(
        QStringLiteral("SQL ehto (esim [Tavaran selostus] LIKE '2020*' ORDER BY [Myyjän nimi]"));
    Label4.setWordWrap(true);
    txtSQL.setMultiLine(true);
    txtSQL.setScrollBars(2);
    lblValitse.setCaption(QStringLiteral("Valitse kaksoisnapsauttamalla"));
    cmdSQL.setCaption(QStringLiteral("Näytä SQL-kyselyn &tulosjoukko "));
    cmdSQL.Click = [this] { cmdSQL_Click(); };
    lstSQL.DblClick = [this] {
        if (lstSQL.ListIndex() < 0) return;
        // The name is added at the end of the text, wherever the cursor is. The brackets let a
        // field name with spaces, such as Tavaran selostus, stand as one name.
        txtSQL.setText(txtSQL.Text() + QStringLiteral(" [") + lstSQL.Text() + QLatin1Char(']'));
    };
}

void frmHaku::Form_Load() {
    alusta();
}

void frmHaku::Form_Activate() {
    // Tag holds the target the lists were last filled for. Filling again only when it differs
    // keeps what the user has typed when the form becomes active again for the same target.
    if (Tag() != KoGlobaalit::gHakuKohde) alusta();
}

// Errors are reported under Form_Load also when Form_Activate made the call.
void frmHaku::alusta() {
    const QString& avain = KoGlobaalit::gHakuKohde;
    EuroBasYht2::suojattu(112, kHakuModuuli, QStringLiteral("Form_Load"), [&] {
        // cmdSQL_Click() passes typed text on without kentanNimi(), so the renamed fields of this
        // target would not be recognised there.
        pnlSql.setVisible(avain != kLahete);
        // The register's own search offers the result list; the order lists hide it
        // themselves before the dialog is shown.
        if (avain == QStringLiteral("myyjäkortisto")) cmdOK.setVisible(true);
        setTag(avain);
        forms::setMousePointer(forms::vbHourglass);
        lstKentta.Clear();
        lstSQL.Clear();
        const db::Recordset& rs = KoGlobaalit::gKortistoRs;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            QString nimi = rs.Fields(i).Name();
            // These two renamings are undone in kentanNimi(); a pair changed here must be changed
            // there too, or the condition names a field the recordset does not have.
            if (avain == kLahete) {
                if (nimi == QLatin1String("Laskuntunniste"))
                    nimi = QStringLiteral("Lähetenumero");
                else if (nimi == QLatin1String("Laskunnumero"))
                    nimi = QStringLiteral("Tilausnumero");
            }
            lstKentta.AddItem(nimi);
            lstSQL.AddItem(nimi);
        }
        lstOperaattori.Clear();
        for (const char* op : {"=", "LIKE", ">", ">=", "<", "<=", "<>"})
            lstOperaattori.AddItem(QString::fromLatin1(op));
        // Index 1 is LIKE in the list just filled. The defaults are set before se_LueFormi() so
        // that values it reads from the settings file replace them and not the other way round.
        lstOperaattori.setListIndex(1);
        txtEhto.setText(QStringLiteral("*"));
        EuroBasYht2::se_LueFormi(hakuasetukset(), *this);
        // A first search of the key starts from the first field, so "Etsi" works at once.
        if (lstKentta.ListIndex() < 0 && lstKentta.ListCount() > 0) lstKentta.setListIndex(0);
        forms::setMousePointer(forms::vbDefault);
    });
}

// The reverse of the renaming in alusta(): for the target in kLahete, Tilausnumero gives
// Laskunnumero. Other names, and all names for other targets, come back unchanged.
QString frmHaku::kentanNimi(const QString& naytetty) const {
    if (KoGlobaalit::gHakuKohde == kLahete) {
        if (naytetty == QStringLiteral("Lähetenumero")) return QStringLiteral("Laskuntunniste");
        if (naytetty == QLatin1String("Tilausnumero")) return QStringLiteral("Laskunnumero");
    }
    return naytetty;
}

void frmHaku::tallennaHaku() {
    EuroBasYht2::se_TallennaFormi(hakuasetukset(), *this);
}

// Moves the current record of the shared recordset to a match. When a forward or backward search
// misses, the user may continue from the opposite end; a search from the start has already covered
// all the records, so it goes straight to the closing message. Answering no leaves without a
// further message.
void frmHaku::cmdEtsi_Click(int index) {
    EuroBasYht2::suojattu(9104, kHakuModuuli, QStringLiteral("cmdEtsi_Click"), [&] {
        tallennaHaku();
        const QString ehto = KoRajaus::fe_Ehto(KoGlobaalit::gKortistoRs, kentanNimi(lstKentta.Text()),
                                               lstOperaattori.Text(), txtEhto.Text(), true);
        // Through the data-control handle, so that the lists and views bound to the
        // recordset follow the record found.
        forms::DataRecordset rs(KoGlobaalit::gKortistoRs);
        if (index == 0)
            rs.FindFirst(ehto);
        else if (index == 1)
            rs.FindNext(ehto);
        else
            rs.FindPrevious(ehto);
        if (!rs.NoMatch()) return;
        if (index == 1) {
            if (forms::MsgBox(QStringLiteral("Ei löytynyt. Haetaanko alusta?"), forms::vbYesNo) !=
                forms::vbYes)
                return;
            // Starting over takes in the whole recordset, so it can come back to the record the
            // search set out from when that is the only match.
            rs.FindFirst(ehto);
        } else if (index == 2) {
            if (forms::MsgBox(QStringLiteral("Ei löytynyt. Haetaanko lopusta?"), forms::vbYesNo) !=
                forms::vbYes)
                return;
            rs.FindLast(ehto);
        }
        // Reached only after a search from one end of the recordset, so a miss here means that no
        // record matches.
        if (rs.NoMatch()) forms::MsgBox(QStringLiteral("Ei Löytynyt"));
    });
}

// Repeats the search forwards with a condition put together here, not by KoRajaus::fe_Ehto, and
// with the value quoted as text: Nimi, = and D'or give [Nimi] = 'D''or'. A miss brings no offer to
// start over; the form is unloaded after the message. There is no suojattu around it, so an error
// goes on to the caller.
void frmHaku::EtsiSeuraava() {
    QString arvo = txtEhto.Text();
    arvo.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString ehto = QLatin1Char('[') + kentanNimi(lstKentta.Text()) + QStringLiteral("] ") +
                         lstOperaattori.Text() + QStringLiteral(" '") + arvo + QLatin1Char('\'');
    forms::DataRecordset rs(KoGlobaalit::gKortistoRs);
    rs.FindNext(ehto);
    if (rs.NoMatch()) {
        forms::MsgBox(QStringLiteral("Ei löytynnä"));
        Unload();
    }
}

// Builds the same condition as the Etsi buttons but leaves the recordset where it is and gives the
// condition to KoRajaus::Hae. The form is hidden, not unloaded, so its field, operator and text
// remain for the next time it is shown.
void frmHaku::cmdOK_Click() {
    EuroBasYht2::suojattu(110, kHakuModuuli, QStringLiteral("cmdOK_Click"), [this] {
        tallennaHaku();
        const QString ehto = KoRajaus::fe_Ehto(KoGlobaalit::gKortistoRs, kentanNimi(lstKentta.Text()),
                                               lstOperaattori.Text(), txtEhto.Text(), true);
        Hide();
        KoRajaus::Hae(ehto);
    });
}

// Hands over the text exactly as typed, with no quoting and no operator added, so it can carry an
// ORDER BY as in the example of Label4. The error code is the same as in cmdOK_Click(); the
// routine name tells the two apart.
void frmHaku::cmdSQL_Click() {
    EuroBasYht2::suojattu(110, kHakuModuuli, QStringLiteral("cmdSQL_Click"), [this] {
        const QString ehto = txtSQL.Text();
        tallennaHaku();
        Hide();
        KoRajaus::Hae(ehto);
    });
}
