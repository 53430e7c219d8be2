/*
 * Asks the user for what a statistics query still lacks: a party from a register, up to two
 * further answers and the order states to include. The query and its questions come in the shared
 * SQLtilastot::gTilasto, which must be filled before the window loads, since Form_Load shows or
 * hides the controls by it. The search buttons fill the party's name and number, the full search
 * through a second window, frmTilastonHaku. OK checks the dates, writes the answers and the state
 * filter back into gTilasto and saves the form; gPeruttu tells whether the user went through with
 * it or cancelled.
 */
#include "reports/frmSQLkysymys.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "reports/SQLtilastot.h"
#include "shell/Aloitus.h"
#include "shell/frmPerustiedot.h"

namespace {

const QString kKysymysIkkuna = QStringLiteral("frmSQLkysymys");

// Where a register is searched: its table, the column that identifies a record and the column with
// the name shown to the user.
struct Kortisto {
    QString taulu, numero, nimi;
};

// Maps the register name of the statistic to its table. An unknown name gives empty texts, and the
// search methods stop on an empty taulu. Sellers are taken from the sales order headings, so one
// column serves as both number and name.
Kortisto kortisto(const QString& nimi) {
    if (nimi == QLatin1String("Asiakas"))
        return {QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), QStringLiteral("Nimi")};
    if (nimi == QLatin1String("Tuote"))
        return {QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"), QStringLiteral("Nimike")};
    if (nimi == QLatin1String("Toimittaja"))
        return {Aloitus::gToimittajaTaulu, QStringLiteral("Numero"), QStringLiteral("Nimi")};
    if (nimi == QStringLiteral("Myyjämme"))
        return {QStringLiteral("Myyntitilausotsikot"), QStringLiteral("Myyjämme"),
                QStringLiteral("Myyjämme")};
    return {};
}

// A typed text as a literal of the query: apostrophes doubled.
QString lainattu(const QString& s) {
    return db::sql::quote(s);
}

// A typed search text as a part of a LIKE pattern: the pattern's own signs in it ("[", "*",
// "?", "#") stand for themselves, so "[" finds a "[" in the names and is no broken pattern.
QString hakuosa(const QString& s) {
    // Wraps each pattern sign in brackets: "A*1" becomes "A[*]1". Call it on the typed text before
    // the outer "*" signs are added, or those would lose their meaning too, and quote the finished
    // pattern last.
    QString t;
    t.reserve(s.size() + 8);
    for (const QChar c : s) {
        if (c == QLatin1Char('[') || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            t += QLatin1Char('[') + c + QLatin1Char(']');
        else
            t += c;
    }
    return t;
}

QString kentta(const QString& nimi) {
    // Brackets let a name with blanks or other special signs stand in the SQL. It is for table and
    // column names from kortisto; typed text goes through lainattu instead.
    return QStringLiteral("[") + nimi + QStringLiteral("]");
}

db::Recordset hae(const QString& sql) {
    return db::OpenDatabase(Globaalit::gdbkvx, false, true).openUserQuery(sql);
}

QString teksti(const db::Recordset& rs, const QString& kentta) {
    // The parameter kentta hides the function of the same name here, so this is the bare column
    // name without brackets. An empty field gives an empty text, which can go straight into a text
    // box.
    const db::Field f = rs.Fields(kentta);
    return f.isNull() ? QString() : f.text();
}

} // namespace

frmSQLkysymys::frmSQLkysymys() : Form(QStringLiteral("frmSQLkysymys")) {
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 6600, 4920);
    lblAsiakasVinkki.setCaption(QStringLiteral("Syötä numero tai nimen osa"));
    cmdHae.setCaption(QStringLiteral("Hae ensimmäinen"));
    cmdHae.setDefault(true);
    cmdHaeNo.setCaption(QStringLiteral("Hae"));
    cmdHaeKaikki.setCaption(QStringLiteral("Hae kaikki"));
    txtVastaus[0].Move(120, 900, 3000, 315);
    // Box 0, the party's number, has its own place above. The two question rows follow 420 units
    // apart, each label 30 lower than its box so that the texts line up: 1440 and 1410 for the
    // first row.
    for (int i = 1; i <= 2; ++i) {
        lblKysymys[i].Move(120, 1020 + i * 420, 2000, 255);
        lblKysymys[i].setCaption(QString());
        txtVastaus[i].Move(2160, 990 + i * 420, 1800, 315);
    }
    // The ticks set here are the first-time choices: orders and delivered orders are in, offers,
    // shopping lists and requests are out. A saved form read in Form_Load can change them.
    chkTarjous.setCaption(QStringLiteral("Tarjoukset"));
    chkMyyntitilaus.setCaption(QStringLiteral("Myyntitilaukset"));
    chkMyyntitilaus.setValue(1);
    chkLahetettyMyyntitilaus.setCaption(QStringLiteral("Lähetetyt myyntitilaukset"));
    chkLahetettyMyyntitilaus.setValue(1);
    fraMyyntiKateisLaskutus.setCaption(QStringLiteral("Mukaan otetaan"));
    chkKateismyynti.setCaption(QStringLiteral("Käteismyynti"));
    chkKateismyynti.setValue(1);
    chkLaskutusmyynti.setCaption(QStringLiteral("Laskutusmyynti"));
    chkLaskutusmyynti.setValue(1);
    chkOstoslista.setCaption(QStringLiteral("Ostoslistat"));
    chkTarjouspyynto.setCaption(QStringLiteral("Tarjouspyynnöt"));
    chkOstotilaus.setCaption(QStringLiteral("Ostotilaukset"));
    chkOstotilaus.setValue(1);
    chkSaapunutOstotilaus.setCaption(QStringLiteral("Saapuneet ostotilaukset"));
    chkSaapunutOstotilaus.setValue(1);
    // Hidden until Form_Load finds that the query needs a state filter. TilaSuodatin decides by
    // the visibility of these frames which ticks to read, so it is more than looks.
    for (forms::Frame* f : {&fraMyynti, &fraMyyntiKateisLaskutus, &fraOsto})
        f->setVisible(false);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);

    // Enter in the last answer box shown (the end of the period) finishes the questions: OK
    // is the default button while that box has the focus. Elsewhere "Hae ensimmäinen" stays
    // the default, so that Enter in the search box finds the party.
    for (int i = 1; i <= 2; ++i) {
        forms::TextBox* t = &txtVastaus[i];
        // The pointer is captured by value, because the loop variable is gone by the time the box
        // gets the focus. Which box is last is asked only then, since Form_Load may hide the
        // second one.
        t->GotFocus = [this, t] {
            if (t == (txtVastaus[2].Visible() ? &txtVastaus[2] : &txtVastaus[1])) cmdOK.setDefault(true);
        };
        t->LostFocus = [this] {
            if (cmdOK.Default()) cmdHae.setDefault(true);
        };
    }

    cmdHae.Click = [this] {
        EuroBasYht2::suojattu(5001, kKysymysIkkuna, QStringLiteral("cmdHae_Click"), [this] { cmdHae_Click(); });
    };
    cmdHaeKaikki.Click = [this] {
        EuroBasYht2::suojattu(5002, kKysymysIkkuna, QStringLiteral("cmdHaeKaikki_Click"),
                              [this] { cmdHaeKaikki_Click(); });
    };
    cmdHaeNo.Click = [this] {
        EuroBasYht2::suojattu(5003, kKysymysIkkuna, QStringLiteral("cmdHaeNo_Click"), [this] { cmdHaeNo_Click(); });
    };
    cmdOK.Click = [this] {
        EuroBasYht2::suojattu(5004, kKysymysIkkuna, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    };
    // The flag is set before Unload, so it already tells of the cancelling when the window closes.
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5005, kKysymysIkkuna, QStringLiteral("cmdPeruuta_Click"), [this] {
            Perusasetukset::gPeruttu = true;
            Unload();
        });
    };
}

void frmSQLkysymys::Form_Load() {
    EuroBasYht2::suojattu(5006, kKysymysIkkuna, QStringLiteral("Form_Load"), [this] {
        const TilastoTieto& t = SQLtilastot::gTilasto;
        setCaption(t.Otsikko);
        // Without a first question the statistic concerns no single party, and the whole search
        // part disappears.
        if (!t.Kysymys[0].isEmpty()) {
            lblAsiakas.setCaption(t.Kortisto);
        } else {
            for (forms::Control* c :
                 std::initializer_list<forms::Control*>{&lblAsiakas, &lblAsiakasVinkki, &txtNimi, &cmdHae,
                                                        &txtVastaus[0], &cmdHaeKaikki, &cmdHaeNo})
                c->setVisible(false);
        }
        // An unused question keeps the empty caption given in the constructor, and the date check
        // in cmdOK_Click relies on that to pass over it.
        for (int i = 1; i <= 2; ++i) {
            if (!t.Kysymys[i].isEmpty()) {
                lblKysymys[i].setCaption(t.Kysymys[i]);
                txtVastaus[i].setText(t.Vastaus[i]);
            } else {
                lblKysymys[i].setVisible(false);
                txtVastaus[i].setVisible(false);
            }
        }
        // "%81" is the place of the state filter in the query. If the kind is neither sales nor
        // purchases, no frame is shown, and TilaSuodatin then returns an empty text for it.
        if (t.Kysely.contains(QStringLiteral("%81"))) {
            if (t.Laji == QLatin1String("myynti")) {
                fraMyynti.setVisible(true);
                fraMyyntiKateisLaskutus.setVisible(true);
            } else if (t.Laji == QLatin1String("osto")) {
                fraOsto.setVisible(true);
            }
        }
        // A seller has no separate name to search by, so the code is typed straight into the
        // number box. "Hae kaikki" stays and searches with that box.
        if (t.Kortisto == QStringLiteral("Myyjämme")) {
            txtNimi.setVisible(false);
            cmdHae.setVisible(false);
            cmdHaeNo.setVisible(false);
            lblAsiakasVinkki.setCaption(QStringLiteral("Syötä myyjän tunnus"));
        }
        // Read last, after the suggested answers and the visibility are set, so that what the user
        // saved earlier comes on top of the suggestions.
        if (EuroBasYht2::fe_OnkoTiedosto(t.Vastaustiedosto))
            EuroBasYht2::se_LueFormi(t.Vastaustiedosto, *this);
    });
}

// Builds the condition for the order states from the ticks of the visible frame; the purchase
// frame is looked at first. Cash and invoice sales are passed on only for sales. It reads live
// controls, so it must be called before the window is unloaded.
QString frmSQLkysymys::TilaSuodatin() const {
    const QString& p = SQLtilastot::gTilasto.TilaEtuliite;
    QStringList tilat;
    if (fraOsto.Visible()) {
        if (chkOstoslista.Value() == 1) tilat << QStringLiteral("ostoslista");
        if (chkTarjouspyynto.Value() == 1) tilat << QStringLiteral("tarjouspyyntö");
        if (chkOstotilaus.Value() == 1) tilat << QStringLiteral("ostotilaus");
        if (chkSaapunutOstotilaus.Value() == 1) tilat << QStringLiteral("saapunut ostotilaus");
        return SQLtilastot::fe_TilaSuodatin(tilat, false, false, false, p);
    }
    if (fraMyynti.Visible()) {
        if (chkTarjous.Value() == 1) tilat << QStringLiteral("tarjous");
        if (chkMyyntitilaus.Value() == 1) tilat << QStringLiteral("myyntitilaus");
        if (chkLahetettyMyyntitilaus.Value() == 1) tilat << QStringLiteral("lähetetty myyntitilaus");
        return SQLtilastot::fe_TilaSuodatin(tilat, chkKateismyynti.Value() == 1,
                                            chkLaskutusmyynti.Value() == 1, true, p);
    }
    return QString();
}

// Tries the text first as an exact number and only then as a part of a name, so a typed "12" finds
// number 12 before a name that contains 12. The first hit fills both boxes; with no hit they stay
// as they were.
void frmSQLkysymys::cmdHae_Click() {
    const Kortisto k = kortisto(SQLtilastot::gTilasto.Kortisto);
    if (k.taulu.isEmpty()) return;
    const QString alku = QStringLiteral("SELECT * FROM ") + kentta(k.taulu) + QStringLiteral(" WHERE ");
    db::Recordset rs = hae(alku + kentta(k.numero) + QStringLiteral(" = ") + lainattu(txtNimi.Text()));
    if (rs.RecordCount() == 0)
        rs = hae(alku + kentta(k.nimi) + QStringLiteral(" LIKE ") +
                 lainattu(QStringLiteral("*") + hakuosa(txtNimi.Text()) + QStringLiteral("*")));
    if (rs.RecordCount() == 0) return;
    rs.MoveFirst();
    txtNimi.setText(teksti(rs, k.nimi));
    txtVastaus[0].setText(teksti(rs, k.numero));
}

// Looks up only by the exact number in the number box and fills in the name, so the user can see
// whose number it is. An unknown number leaves the old name standing.
void frmSQLkysymys::cmdHaeNo_Click() {
    const Kortisto k = kortisto(SQLtilastot::gTilasto.Kortisto);
    if (k.taulu.isEmpty()) return;
    db::Recordset rs = hae(QStringLiteral("SELECT * FROM ") + kentta(k.taulu) + QStringLiteral(" WHERE ") +
                           kentta(k.numero) + QStringLiteral(" = ") + lainattu(txtVastaus[0].Text()));
    if (rs.RecordCount() == 0) return;
    rs.MoveFirst();
    txtNimi.setText(teksti(rs, k.nimi));
}

// Lists all matches in frmTilastonHaku and takes the chosen one back from there. For sellers the
// pattern comes from the number box, as the name box is hidden, and the grouping lists a seller
// with many orders just once.
void frmSQLkysymys::cmdHaeKaikki_Click() {
    const QString& nimi = SQLtilastot::gTilasto.Kortisto;
    const Kortisto k = kortisto(nimi);
    if (k.taulu.isEmpty()) return;
    QString sql;
    if (nimi == QStringLiteral("Myyjämme"))
        sql = QStringLiteral("SELECT Myyjämme FROM Myyntitilausotsikot WHERE Myyjämme LIKE ") +
              lainattu(QStringLiteral("*") + hakuosa(txtVastaus[0].Text()) + QStringLiteral("*")) +
              QStringLiteral(" GROUP BY Myyjämme ORDER BY Myyjämme");
    else
        sql = QStringLiteral("SELECT * FROM ") + kentta(k.taulu) + QStringLiteral(" WHERE ") +
              kentta(k.nimi) + QStringLiteral(" LIKE ") +
              lainattu(QStringLiteral("*") + hakuosa(txtNimi.Text()) + QStringLiteral("*"));
    frmTilastonHaku& haku = forms::instance<frmTilastonHaku>();
    haku.dat.setDatabaseName(Globaalit::gdbkvx);
    haku.dat.setRecordset(hae(sql));
    haku.grd.ReBind();
    // Set anew at each search, because the handler must write to this window and use the columns
    // of this register. The register is captured by value, as it is a local of this method.
    haku.cmdValitse.Click = [this, &haku, k] {
        db::Recordset rs = haku.dat.Recordset();
        // With an empty result or no current row the window just closes and the boxes keep their
        // contents. For sellers k.nimi and k.numero are the same column, the only one the query
        // fetches.
        if (!rs.isNothing() && rs.RecordCount() > 0 && !rs.Eof() && !rs.Bof()) {
            txtNimi.setText(teksti(rs, k.nimi));
            txtVastaus[0].setText(teksti(rs, k.numero));
        }
        haku.Unload();
    };
    haku.Show(forms::vbModal);
}

void frmSQLkysymys::cmdOK_Click() {
    TilastoTieto& t = SQLtilastot::gTilasto;
    // All dates are checked before gTilasto is touched, so a wrong one leaves the query as it was
    // and the window open at the faulty box. Whether an answer must be a date is read from the
    // question itself: "Alkupäivä" contains "päivä" and is checked. Changing a question's wording
    // can therefore switch the check on or off.
    for (int i = 1; i <= 2; ++i) {
        const QString vastaus = txtVastaus[i].Text();
        if (lblKysymys[i].Caption().contains(QStringLiteral("päivä")) && !rt::IsDate(vastaus)) {
            forms::MsgBox(QStringLiteral("Päivämäärä ") + vastaus +
                          QStringLiteral(" on virheellistä muotoa. Syötä muodossa esim. ") +
                          QDate::currentDate().toString(QStringLiteral("d.M.yyyy")));
            txtVastaus[i].SetFocus();
            return;
        }
    }
    // Answers without a question keep the value they had in gTilasto; hidden boxes don't overwrite
    // them.
    for (int i = 0; i < 3; ++i)
        if (!t.Kysymys[i].isEmpty()) t.Vastaus[i] = txtVastaus[i].Text();
    // The filter goes into the shared query itself and the mark is gone afterwards. Another round
    // with other states needs the query with its "%81" put back into gTilasto first.
    if (t.Kysely.contains(QStringLiteral("%81"))) t.Kysely.replace(QStringLiteral("%81"), TilaSuodatin());
    // Saved while the controls still hold the answers, so before Unload; Form_Load reads the same
    // file the next time.
    EuroBasYht2::se_TallennaFormi(t.Vastaustiedosto, *this);
    Perusasetukset::gPeruttu = false;
    Unload();
}

// A read-only list of search hits. The grid shows the recordset of dat, and the choice is read
// from that recordset's current record. cmdValitse gets no handler here: cmdHaeKaikki_Click
// attaches it before showing the window, so any other user of this window must do the same. Enter
// chooses and Esc closes without a choice.
frmTilastonHaku::frmTilastonHaku() : Form(QStringLiteral("frmTilastonHaku")) {
    setCaption(QStringLiteral("Tilaston hakutulos"));
    setStartUpPosition(2);
    Move(0, 0, 8760, 4860);
    dat.setVisible(false);
    grd.setDataSource(&dat);
    grd.setAllowAddNew(false);
    grd.setAllowDelete(false);
    grd.setAllowUpdate(false);
    cmdValitse.setCaption(QStringLiteral("&Valitse"));
    cmdValitse.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] { Unload(); };
}
