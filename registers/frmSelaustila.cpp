/*
 * Shows one record of KoGlobaalit::gKortistoRs at a time in boxes made from its field list, and
 * lets the user add, change, store and delete cards. Form_Load binds the boxes to datKortisto, so
 * a box's index is also its field's index, and asettele places them. After that the state lives in
 * the recordset's edit mode and in the four buttons: a key in a box or "&Lisää" brings up the
 * editing buttons, and storing or cancelling takes them back. With no current record, the first
 * key or "Päi&vitä" starts a new card through lisaa.
 */
#include "registers/frmSelaustila.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoAstuoteNumerot.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoMuokkaa.h"
#include "registers/KoTiedosto.h"
#include "registers/Poiminta.h"
#include "registers/Tilikysymys.h"
#include "shell/Roolit.h"

namespace {
const QString kSelaustilaModuuli = QStringLiteral("frmSelaustila");
constexpr int kRivi = 400;
// The step below a memo box equals three plain steps of 400, in keeping with the three rows
// asettele counts for it.
constexpr int kMuistio = 1200;
constexpr int kSarakevali = 430;

// Picks the fields whose blank box cmdPaivita_Click fills with "0"; a blank box of another type is
// left blank there.
bool onNumero(db::FieldType t) {
    return t == db::dbInteger || t == db::dbLong || t == db::dbSingle || t == db::dbDouble;
}

// The field's name as a caption: "mk" at the end (any case) becomes the currency word.
QString selauksenKentanOtsikko(const QString& nimi) {
    if (nimi.endsWith(QLatin1String("mk"), Qt::CaseInsensitive))
        return nimi.left(nimi.size() - 2) + EuroBasYht2::fe_Rahayksikko();
    return nimi;
}
} // namespace

frmSelaustila::frmSelaustila() : Form(QStringLiteral("frmSelaustila")) {
    setMDIChild(true);
    setCaption(QStringLiteral("Selaustila"));
    Move(0, 0, 11000, 6000);
    // The form must see the keys before the box that has the focus, or Form_KeyDown could not turn
    // Enter and the arrows into moves.
    setKeyPreview(true);
    cmdLisaa.setCaption(QStringLiteral("&Lisää"));
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    // This button takes turns with cmdLisaa in nearly the same place, so whoever shows one must
    // hide the other.
    cmdPeruuta.setVisible(false);
    cmdPaivita.setCaption(QStringLiteral("Päi&vitä"));
    cmdPaivita.setEnabled(false);
    cmdPoista.setCaption(QStringLiteral("P&oista"));
    Label1[0].Move(240, 1080, 2415, 300);
    Label1[0].setAlignment(forms::vbRightJustify);
    Text1[0].Move(2775, 1035, 2775, 315);
    Text2[0].Move(2775, 1080, 2775, 1110);
    Text2[0].setMultiLine(true);
    Text2[0].setVisible(false);
    datKortisto.setEOFAction(0);

    mnuTiedostoLopeta.Click = [] {
        EuroBasYht2::suojattu(9065, kSelaustilaModuuli, QStringLiteral("mnuTiedostoLopeta_Click"),
                              [] { KoTiedosto::TiedostoLopeta(); });
    };
    cmdLisaa.Click = [this] { cmdLisaa_Click(); };
    cmdPaivita.Click = [this] { cmdPaivita_Click(); };
    cmdPeruuta.Click = [this] { cmdPeruuta_Click(); };
    cmdPoista.Click = [this] { cmdPoista_Click(); };
    datKortisto.Reposition = [this] { datKortisto_Reposition(); };
    Text1.each([this](forms::TextBox& t) {
        const int i = t.Index();
        t.KeyPress = [this, i](int&) { laatikossaNappain(i, 39, QStringLiteral("Text1_KeyPress")); };
        // Delete types no character, so it is caught here to count as an edit like the keys that
        // reach KeyPress.
        t.KeyDown = [this, i](int& koodi, int) {
            if (koodi == forms::vbKeyDelete) laatikossaNappain(i, 39, QStringLiteral("Text1_KeyDown"));
        };
        t.GotFocus = [this, i] { m_tekstiTullessa = Text1[i].Text(); };
        t.LostFocus = [this, i] { Text1_LostFocus(i); };
        t.MouseDown = [this, i](int painike, int, double, double) {
            if (painike == forms::vbRightButton && i == 26 && gTyovaihe == QLatin1String("tk"))
                PopupMenu(valikot.mnuTaydennysmenetelma);
        };
    });
    Text2.each([this](forms::TextBox& t) {
        const int i = t.Index();
        t.KeyPress = [this, i](int&) { laatikossaNappain(i, 9939, QStringLiteral("Text2_KeyPress")); };
    });
    valikot.taydennysmenetelmaValittu = [this](const QString& menetelma) {
        if (!Text1.exists(26)) return;
        // This comes before the text is set: with no current record it starts a new card, and the
        // UpdateControls in lisaa would overwrite a value already put in the box.
        laatikossaNappain(26, 39, QStringLiteral("mnuTaydennysmenetelma_Click"));
        Text1[26].setText(menetelma);
    };
}

int frmSelaustila::fe_RivejaSarakkeessa(int korkeus) {
    // With the starting height of 6000: (6000 - 1035) / 400 gives 12 in whole numbers, less 1 is
    // 11. The lower bound of 1 keeps a very low window from giving zero or negative rows.
    return std::max(1, (korkeus - 1035) / kRivi - 1);
}

// An index outside the list, as before Form_Load has filled it, counts as no memo.
bool frmSelaustila::onMuistio(int i) const {
    return i >= 0 && i < m_muistio.size() && m_muistio[i];
}

void frmSelaustila::Form_Load() {
    try {
        Aloitus::AsetaConnect(*this);
        valikot.piilotaPuuttuvatTyovaiheet();
        datKortisto.setRecordset(KoGlobaalit::gKortistoRs);
        datKortisto.setCaption(KoGlobaalit::gKortistoSana + QStringLiteral("kortisto"));
        cmdPaivita.setEnabled(false);
        db::Recordset rs = KoGlobaalit::gKortistoRs;
        if (rs.isNothing()) return;
        // The count grows one field at a time, after the field's label and both boxes exist. If a
        // step below throws, the asettele call in the handler then touches finished rows and no
        // others.
        m_kenttia = 0;
        m_muistio.clear();
        const int n = rs.FieldCount();
        for (int i = 0; i < n; ++i) m_muistio << (rs.Fields(i).Type() == db::dbMemo);
        // Field 0 is always a single-line box.
        Text1[0].setDataField(rs.Fields(0).Name());
        Text1[0].setDataSource(&datKortisto);
        Label1[0].setCaption(rs.Fields(0).Name());
        m_kenttia = 1;
        for (int i = 1; i < n; ++i) {
            const QString nimi = rs.Fields(i).Name();
            Label1.Load(i).setCaption(selauksenKentanOtsikko(nimi));
            Label1[i].setVisible(true);
            forms::TextBox& t1 = Text1.Load(i);
            forms::TextBox& t2 = Text2.Load(i);
            t1.setDataField(nimi);
            t2.setDataField(nimi);
            // Both boxes are bound to the same field and the type decides which one is seen, so
            // code that goes through Text1 finds a box for memo fields too.
            t1.setVisible(!onMuistio(i));
            t2.setVisible(onMuistio(i));
            t1.setDataSource(&datKortisto);
            t2.setDataSource(&datKortisto);
            m_kenttia = i + 1;
        }
        asettele();
        datKortisto.UpdateControls();
        datKortisto_Reposition();
    } catch (const korvio::RuntimeError& e) {
        // No current record is no failure: the boxes simply stay empty.
        if (e.number != korvio::err::NoCurrentRecord) EuroBasYht2::se_Pulma(e, 38, kSelaustilaModuuli, QStringLiteral("Form_Load"));
        asettele();
    }
}

// Places each row relative to the one before it, starting from the fixed row 0, so the loop must
// run in index order. It can be run again at any time, as nothing depends on the earlier positions
// of the later rows.
void frmSelaustila::asettele() {
    const int r = fe_RivejaSarakkeessa(Height());
    int laskuri = 1;
    for (int i = 1; i < m_kenttia; ++i) {
        forms::Label& l = Label1[i];
        forms::TextBox& t1 = Text1[i];
        forms::TextBox& t2 = Text2[i];
        // The gap depends on the height of the row above, not of this one.
        const int lisays = onMuistio(i - 1) ? kMuistio : kRivi;
        l.Move(Label1[i - 1].Left(), Label1[i - 1].Top() + lisays, Label1[0].Width(), Label1[0].Height());
        laskuri += onMuistio(i) ? 3 : 1;
        t1.Move(Text1[i - 1].Left(), Text1[i - 1].Top() + lisays, Text1[0].Width(), Text1[0].Height());
        // With r = 11 and no memos, fields 1 to 9 bring the counter to 10 and field 10 brings it
        // to 11, so field 10 opens the second column and the counter drops to 0. A memo that
        // arrives at 13 leaves 2, so its extra rows are counted in the new column.
        if (laskuri >= r) {
            // A new column to the right of the previous box.
            l.Move(Text1[i - 1].Left() + Text1[i - 1].Width() + kSarakevali, Label1[0].Top());
            t1.Move(Text1[0].Left() + (l.Left() - Label1[0].Left()), Text1[0].Top());
            laskuri -= r;
        }
        // Must follow the column change, since it takes its place from the final positions of the
        // label and the first box.
        t2.Move(t1.Left(), l.Top(), Text1[0].Width(), onMuistio(i) ? 1110 : Text1[0].Height());
    }
}

void frmSelaustila::Form_Resize() {
    // A minimized window has no useful height to divide into rows, so the last layout is kept.
    if (WindowState() == forms::vbMinimized) return;
    EuroBasYht2::suojattu(38, kSelaustilaModuuli, QStringLiteral("Form_Resize"), [this] { asettele(); });
}

void frmSelaustila::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The window's own close command is refused; unloading for another reason goes through.
    if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;
}

void frmSelaustila::Form_KeyDown(int& KeyCode, int Shift) {
    // Combinations with Shift, Ctrl or Alt are left to the box, so Shift with an arrow still
    // selects text.
    if (Shift != 0) return;
    if (KeyCode == forms::vbKeyDown || KeyCode == forms::vbKeyReturn) {
        // Zeroing the code keeps the box from acting on the key as well as the focus moving.
        KeyCode = 0;
        KoGlobaalit::LahetaNappaimia(QStringLiteral("{TAB}"), true);
    } else if (KeyCode == forms::vbKeyUp) {
        KeyCode = 0;
        KoGlobaalit::LahetaNappaimia(QStringLiteral("+{TAB}"), true);
    }
}

void frmSelaustila::Form_KeyPress(int& KeyAscii) {
    // Enter has moved to the next box already; in a memo box it must not break the line.
    if (KeyAscii == forms::vbKeyReturn) KeyAscii = 0;
}

void frmSelaustila::lisaa() {
    forms::DataRecordset rs = datKortisto.Recordset();
    // A change still pending on the current card is dropped, not stored, before the new card is
    // opened.
    if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
    rs.AddNew();
    // Empties the boxes for the new record; the suggested number below has to come after this or
    // it would be wiped.
    datKortisto.UpdateControls();
    cmdLisaa.setVisible(false);
    cmdPeruuta.setVisible(true);
    cmdPaivita.setEnabled(true);
    cmdPoista.setEnabled(false);
    if (KoGlobaalit::gKortistoTyyppi == QLatin1String("asiakas")) {
        const int numero = rs.getFields().indexOf(QStringLiteral("Numero"));
        // The position is -1 when the register has no such field, and then no number is suggested.
        if (numero >= 0 && Text1.exists(numero))
            Text1[numero].setText(KoAstuote::VapaaMyyjanumero(KoGlobaalit::gdbKortisto, KoGlobaalit::gKortistoTaulu,
                                                             QStringLiteral("Numero")));
    }
}

// The button state for browsing; cmdPaivita_Click comes here once the card has been stored.
void frmSelaustila::selaustila() {
    cmdPaivita.setEnabled(false);
    cmdPoista.setEnabled(true);
    cmdPeruuta.setVisible(false);
    cmdLisaa.setVisible(true);
}

void frmSelaustila::cmdLisaa_Click() {
    EuroBasYht2::suojattu(33, kSelaustilaModuuli, QStringLiteral("cmdLisaa_Click"), [this] {
        lisaa();
        // The button has gone: the new card is typed from its first field on.
        if (Text1.exists(0) && Text1[0].isFocusable()) Text1[0].SetFocus();
    });
}

void frmSelaustila::cmdPaivita_Click() {
    EuroBasYht2::suojattu(34, kSelaustilaModuuli, QStringLiteral("cmdPaivita_Click"), [this] {
        forms::DataRecordset rs = datKortisto.Recordset();
        if (rs.isNothing()) return;
        // Without a current record there is nothing to store, so the button opens a new card
        // instead. datKortisto_Reposition enables it at the end of the register for this purpose.
        if ((rs.Bof() || rs.Eof()) && rs.getEditMode() == db::dbEditNone) {
            lisaa();
            return;
        }
        // Zeros go into the blank number boxes first, then the conversion runs, and UpdateRecord
        // stores the boxes last. If any of these throws, selaustila is not reached and the editing
        // buttons stay up.
        for (int i = 0; i < m_kenttia && i < rs.FieldCount(); ++i) {
            if (!Text1.exists(i) || !onNumero(rs.Fields(i).Type())) continue;
            if (Text1[i].Text().trimmed().isEmpty()) Text1[i].setText(QStringLiteral("0"));
        }
        db::Recordset kopio = rs;
        EuroBasYht2::se_SelaustilaLuvuiksi(kopio, *this);
        datKortisto.UpdateRecord();
        selaustila();
        // The stored card's button went grey: the focus goes on to "&Lisää", from which the
        // next card is typed, not on to the delete button that follows in tab order.
        if (cmdLisaa.isFocusable()) cmdLisaa.SetFocus();
    });
}

void frmSelaustila::cmdPeruuta_Click() {
    EuroBasYht2::suojattu(35, kSelaustilaModuuli, QStringLiteral("cmdPeruuta_Click"), [this] {
        forms::DataRecordset rs = datKortisto.Recordset();
        // The pending change is dropped before UpdateControls, so that the boxes are filled from
        // the stored record again.
        if (!rs.isNothing() && rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
        datKortisto.UpdateControls();
        cmdLisaa.setVisible(true);
        cmdPeruuta.setVisible(false);
        cmdPaivita.setEnabled(false);
    });
}

void frmSelaustila::cmdPoista_Click() {
    EuroBasYht2::suojattu(36, kSelaustilaModuuli, QStringLiteral("cmdPoista_Click"), [this] {
        KoMuokkaa::MuokkaaPoista();
        db::Recordset rs = datKortisto.Recordset();
        // When the last card has gone there is no record to refill the boxes from, so they are
        // blanked by hand and both buttons go grey.
        if (rs.isNothing() || rs.RecordCount() == 0) {
            for (forms::TextBox* t : Text1.members()) t->setText(QString());
            for (forms::TextBox* t : Text2.members()) t->setText(QString());
            cmdPaivita.setEnabled(false);
            cmdPoista.setEnabled(false);
        }
    });
}

void frmSelaustila::datKortisto_Reposition() {
    EuroBasYht2::suojattu(37, kSelaustilaModuuli, QStringLiteral("datKortisto_Reposition"), [this] {
        db::Recordset rs = datKortisto.Recordset();
        if (rs.isNothing()) return;
        // At the end of the register there is nothing to delete, but a new card can be started.
        // While a card is being added or edited on a record neither branch applies, and the
        // buttons stay as lisaa or laatikossaNappain left them.
        if (rs.Eof() && rs.getEditMode() != db::dbEditAdd) {
            cmdPaivita.setEnabled(true);
            cmdPoista.setEnabled(false);
        } else if (rs.getEditMode() == db::dbEditNone) {
            cmdPoista.setEnabled(true);
        }
    });
}

// Called for a key or menu choice that changes a box; the code and routine name tell suojattu
// which event it was.
void frmSelaustila::laatikossaNappain(int i, int koodi, const QString& rutiini) {
    (void)i;
    EuroBasYht2::suojattu(koodi, kSelaustilaModuuli, rutiini, [this] {
        forms::DataRecordset rs = datKortisto.Recordset();
        if (rs.isNothing()) return;
        // AddNew in lisaa changes the edit mode, so the next key goes past this branch and does
        // not start a second card.
        if ((rs.Bof() || rs.Eof()) && rs.getEditMode() == db::dbEditNone) {
            lisaa();
            return;
        }
        cmdLisaa.setVisible(false);
        cmdPeruuta.setVisible(true);
        cmdPaivita.setEnabled(true);
    });
}

void frmSelaustila::Text1_LostFocus(int i) {
    EuroBasYht2::suojattu(1119, kSelaustilaModuuli, QStringLiteral("Text1_LostFocus"), [this, i] {
        // The caption stands in for the field name here. That works because neither name tested
        // below ends in "mk", which would have been replaced in the caption.
        if (!Label1.exists(i)) return;
        // A product's VAT rate typed outside the company's VAT table is named; it stays.
        if (Label1[i].Caption() == QLatin1String("ALVkoodi")) {
            // Compared with the text at entry, so walking through an unchanged box gives no
            // warning.
            if (Text1[i].Text() != m_tekstiTullessa) Poiminta::se_VaroitaAlvKannanPuuttuessa(Text1[i].Text());
            return;
        }
        if (Label1[i].Caption() != QLatin1String("Tili")) return;
        // A rejected account takes the focus back to its box, so the user cannot simply tab past
        // it.
        if (!Tilikysymys::hyvaksytaanko(Text1[i].Text())) Text1[i].SetFocus();
    });
}
