/*
 * Lets the user narrow the open register to a subset, through either of two dialogs that each end
 * by handing a condition text to KoRajaus::RajausSQL. frmRajaus has KoRajaus::fe_Ehto build the
 * text from three controls, while frmRajausSQL passes on one of its boxes as typed. Both fill
 * their field lists from the shared KoGlobaalit::gKortistoRs on load, so that recordset must be in
 * place before either dialog is shown. Each takes the condition into a local string and leaves the
 * screen before the restriction runs.
 */
#include "registers/frmRajaus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"

namespace {
const QStringList kOperaattorit = {QStringLiteral("="),  QStringLiteral("LIKE"), QStringLiteral(">"),
                                   QStringLiteral(">="), QStringLiteral("<"),    QStringLiteral("<="),
                                   QStringLiteral("<>")};

// The path is worked out afresh on each call, so reading and saving follow the register type of
// that moment. Only "tuote" has its own file; all other types share sqlasiak.oma. gFirmanPolku is
// joined without a separator and must bring its own.
QString sqlEhdot() {
    return gFirmanPolku + (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote")
                               ? QStringLiteral("sqltuote.oma")
                               : QStringLiteral("sqlasiak.oma"));
}
} // namespace

// ---- frmRajaus ----------------------------------------------------------------------------

frmRajaus::frmRajaus() : Form(QStringLiteral("frmRajaus")) {
    setCaption(QStringLiteral("Valitse osajoukko"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 7080, 3240);
    lblKentta.setCaption(QStringLiteral("Kenttä"));
    lblOperaattori.setCaption(QStringLiteral("Operaattori"));
    lblEhto.setCaption(QStringLiteral("Ehto"));
    lstKentta.setStyle(forms::vbComboDropdownList);
    lstOperaattori.setStyle(forms::vbComboDropdownList);
    lblEsim.setCaption(QStringLiteral("Esim. Paikka >= 20000"));
    lblVinkki.setCaption(
        QStringLiteral("Vinkki: LIKE-operaattorin kanssa käytetään tähtiä * ja/tai kysymysmerkkejä ?"));
    lblTahti.setCaption(QStringLiteral("*:n paikalla voi olla mitä tahansa tekstiä"));
    lblKysymys.setCaption(QStringLiteral("?:paikalla voi olla yksi kirjain tai numero"));
    lblEsimerkki.setCaption(
        QStringLiteral("Esim. Nimi LIKE ?ari* löytää mm. Kari Virtasen ja Marin Kauppa Oy:n"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(41, QStringLiteral("frmRajaus"), QStringLiteral("cmdPeruuta_Click"),
                              [this] { Unload(); });
    };
}

void frmRajaus::Form_Load() {
    EuroBasYht2::suojattu(43, QStringLiteral("frmRajaus"), QStringLiteral("Form_Load"), [this] {
        lstKentta.Clear();
        const db::Recordset& rs = KoGlobaalit::gKortistoRs;
        for (int i = 0; i < rs.FieldCount(); ++i)
            lstKentta.AddItem(rs.Fields(i).Name());
        if (lstKentta.ListCount() > 0) lstKentta.setListIndex(0);
        lstOperaattori.Clear();
        for (const QString& op : kOperaattorit)
            lstOperaattori.AddItem(op);
        // No count test is needed here as it is for the fields: kOperaattorit is a fixed list, and
        // its first entry makes "=" the preselected operator.
        lstOperaattori.setListIndex(0);
    });
}

void frmRajaus::Form_Activate() {
    EuroBasYht2::suojattu(42, QStringLiteral("frmRajaus"), QStringLiteral("Form_Activate"), [this] {
        if (txtEhto.isShownInForm()) txtEhto.SetFocus();
    });
}

void frmRajaus::cmdOK_Click() {
    EuroBasYht2::suojattu(40, QStringLiteral("frmRajaus"), QStringLiteral("cmdOK_Click"), [this] {
        // The condition must be built before Unload, because it is read from the controls. From
        // here on only the local string is used.
        const QString ehto = KoRajaus::fe_Ehto(KoGlobaalit::gKortistoRs, lstKentta.Text(),
                                               lstOperaattori.Text(), txtEhto.Text(), false);
        Unload();
        KoRajaus::RajausSQL(ehto);
    });
}

// ---- frmRajausSQL -------------------------------------------------------------------------

frmRajausSQL::frmRajausSQL() : Form(QStringLiteral("frmRajausSQL")) {
    setCaption(QStringLiteral("Valitse osajoukko"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 9960, 6840);
    lblOhje.setCaption(
        QStringLiteral("Syötä valintaehto SQL-lauseena, esim. [Nimi] LIKE 'Pelkola*'  (vedä ja "
                       "pudota ehtoja oikealla olevista kentistä)"));
    lblOhje.setWordWrap(true);
    // Each row sits 480 units below the one before: row 0 starts at 600 and row 9 at 600 + 9 * 480
    // = 4920. With a height of 375 the last row ends at 5295, clear of the save and cancel buttons
    // at 5520. More rows would run into them.
    for (int i = 0; i < 10; ++i) {
        const int yla = 600 + i * 480;
        lblRajaus[i].Move(120, yla + 45, 1035, 255);
        lblRajaus[i].setCaption(QStringLiteral("Rajaus ") + QString::number(i + 1) + QLatin1Char(':'));
        txtSQL[i].Move(1200, yla, 4920, 375);
        cmdOK[i].Move(6240, yla, 1035, 375);
        // Only the first button gets an access key, since ten buttons with the same one would
        // leave the key ambiguous.
        cmdOK[i].setCaption(i == 0 ? QStringLiteral("&Suorita") : QStringLiteral("Suorita"));
    }
    // The index is copied into each handler when it is wired; the reference t is not kept. Until a
    // box has had the focus, m_kohde is 0 and double clicks go to the first box.
    txtSQL.each([this](forms::TextBox& t) { t.GotFocus = [this, i = t.Index()] { m_kohde = i; }; });
    cmdOK.each([this](forms::CommandButton& b) { b.Click = [this, i = b.Index()] { cmdOK_Click(i); }; });
    lblKentta.setCaption(QStringLiteral("&Kenttä:"));
    lblOperaattori.setCaption(QStringLiteral("&Ehto"));
    lblConcat.setCaption(QStringLiteral("&Yhdistä"));
    // Without drag and drop in every desktop, a double click drops the entry into the
    // condition box that last had the focus.
    lstKentta.DblClick = [this] { pudota(lstKentta, m_kohde); };
    // m_kohde is read when the double click comes, not when the handler is wired, so the entry
    // follows the latest focus.
    lstOperaattori.DblClick = [this] { pudota(lstOperaattori, m_kohde); };
    lstConcat.DblClick = [this] { pudota(lstConcat, m_kohde); };
    cmdTallenna.setCaption(QStringLiteral("&Tallenna"));
    // Enter saves here rather than running a condition, and saving leaves the dialog open. Running
    // takes one of the ten row buttons.
    cmdTallenna.setDefault(true);
    cmdTallenna.Click = [this] { tallennakentat(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(84, QStringLiteral("frmRajausSQL"), QStringLiteral("cmdPeruuta_Click"),
                              [this] { Hide(); });
    };
}

void frmRajausSQL::Form_Load() {
    EuroBasYht2::suojattu(43, QStringLiteral("frmRajausSQL"), QStringLiteral("Form_Load"), [this] {
        lstKentta.Clear();
        const db::Recordset& rs = KoGlobaalit::gKortistoRs;
        // The brackets let an entry go into the SQL text as it stands, even when a field name
        // contains a blank: Nimi is listed as [Nimi].
        for (int i = 0; i < rs.FieldCount(); ++i)
            lstKentta.AddItem(QLatin1Char('[') + rs.Fields(i).Name() + QLatin1Char(']'));
        lstOperaattori.Clear();
        // The LIKE entry brings its own quotes and wildcards, so the user only has to type the
        // search text between the two asterisks.
        for (const char* op : {"=", "LIKE '**'", ">", ">=", "<", "<=", "<>"})
            lstOperaattori.AddItem(QString::fromLatin1(op));
        lstConcat.Clear();
        for (const char* sana : {"AND", "OR", "AND NOT", "OR NOT", "NOT"})
            lstConcat.AddItem(QString::fromLatin1(sana));
        if (lstKentta.ListCount() > 0) lstKentta.setListIndex(0);
        lstOperaattori.setListIndex(0);
        // The stored state is read last, because clearing the lists and setting the default
        // choices after it would wipe out the stored list choices.
        EuroBasYht2::se_LueFormi(sqlEhdot(), *this);
    });
}

void frmRajausSQL::Form_Activate() {
    EuroBasYht2::suojattu(85, QStringLiteral("frmRajausSQL"), QStringLiteral("Form_Activate"), [this] {
        if (txtSQL[m_kohde].isShownInForm()) txtSQL[m_kohde].SetFocus();
    });
}

void frmRajausSQL::tallennakentat() {
    EuroBasYht2::se_TallennaFormi(sqlEhdot(), *this);
}

void frmRajausSQL::pudota(forms::ListBox& lista, int laatikko) {
    // Without a chosen entry, or with an index outside the array, the box stays as it is.
    // Otherwise the entry is added at the end, not at the cursor: [Nimi] followed by LIKE '**'
    // gives [Nimi] LIKE '**'.
    if (lista.ListIndex() < 0 || !txtSQL.exists(laatikko)) return;
    forms::TextBox& t = txtSQL[laatikko];
    t.setText(t.Text().isEmpty() ? lista.Text() : t.Text() + QLatin1Char(' ') + lista.Text());
}

void frmRajausSQL::cmdOK_Click(int index) {
    EuroBasYht2::suojattu(83, QStringLiteral("frmRajausSQL"), QStringLiteral("cmdOK_Click"), [&] {
        // All ten boxes are saved before one of them is run, so edits in the other rows are kept
        // too, whatever the condition then leads to.
        tallennakentat();
        const QString ehto = txtSQL[index].Text();
        Hide();
        KoRajaus::RajausSQL(ehto);
    });
}
