/*
 * Tests the card view of a register: how boxes are laid out, how keys move the focus, which
 * buttons are available and what gets stored. A test normally inserts rows, opens a register with
 * a launcher, types into boxes found by field name and reads the table back. Typing alone stores
 * nothing: the change waits on the card until cmdPaivita is clicked, or is dropped by cmdPeruuta.
 * Box, label and field share one index, the position of the field in gKortistoRs, so that
 * recordset must be open before a box can be looked up.
 */
#include "registers/KoGlobaalit.h"
#include "registers/KoTiedosto.h"
#include "registers/Kortistot.h"
#include "registers/frmRivitila.h"
#include "registers/frmSelaustila.h"

#include "KortistoFixture.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"

namespace {

using KoGlobaalit::gKortistoRs;

// Makes a new register database for each test and clears the global forms, recordset and launchers
// after it. The helpers look the card up at each call.
class SelaustilaTest : public KortistoTest {
  protected:
    void SetUp() override {
        KortistoTest::SetUp();
        Kortistot::asenna();
        Aloitus::gYritysAvattu = true;
        KoAstuote::LuoUusiTietokanta(gdbkvx);
    }
    void TearDown() override {
        forms::resetAll();
        gKortistoRs = db::Recordset();
        Tyovaihe::kaynnistimet() = {};
        KoAstuote::kortistonAvaus() = nullptr;
        KortistoTest::TearDown();
    }
    void lisaa(const QString& lause) {
        db::Database k = db::OpenDatabase(gdbkvx);
        k.Execute(lause);
    }
    QVariant arvo(const QString& sql) {
        db::Database k = db::OpenDatabase(gdbkvx);
        db::Recordset rs = k.OpenRecordset(sql, db::dbOpenSnapshot);
        return rs.Eof() ? QVariant(QStringLiteral("<ei riviä>")) : rs.Fields(0).Value();
    }
    // Looked up anew each time, so it stays right after resetAll and a second launch in the same
    // test; a reference kept over those would point to the old card.
    frmSelaustila& kortti() { return *forms::loadedInstance<frmSelaustila>(); }
    // The position is valid for Text1, Text2 and Label1 alike, and only for the register that is
    // open now.
    int kentta(const QString& nimi) { return gKortistoRs.getFields().indexOf(nimi); }
    // Types into the box of the field as the user would: click, select all, type.
    void kirjoita(const QString& nimi, const QString& teksti) {
        forms::TextBox& t = kortti().Text1[kentta(nimi)];
        h->click(t);
        t.setSelStart(0);
        t.setSelLength(t.Text().size());
        // Unlike typing in the grid, this does not leave the box. A test that wants the check made
        // on leaving must send Tab itself, after queueing the question.
        h->keys(teksti.isEmpty() ? QStringLiteral("{DEL}") : teksti);
    }
  public:
    // The state of the four buttons as one value, so that a single comparison covers them all. A
    // stored, unchanged card is {true, false, false, true}: adding and deleting are offered,
    // cancelling is hidden and updating is greyed. It is public because PrintTo outside the class
    // names it.
    struct Napit {
        bool lisaaNakyy, peruutaNakyy, paivitaKaytossa, poistaKaytossa;
        bool operator==(const Napit& o) const {
            return lisaaNakyy == o.lisaaNakyy && peruutaNakyy == o.peruutaNakyy &&
                   paivitaKaytossa == o.paivitaKaytossa && poistaKaytossa == o.poistaKaytossa;
        }
    };
  protected:
    Napit napit() {
        return {kortti().cmdLisaa.Visible(), kortti().cmdPeruuta.Visible(), kortti().cmdPaivita.Enabled(),
                kortti().cmdPoista.Enabled()};
    }
};

// GoogleTest finds this by its name and argument type and uses it in failure messages. The flags
// print as digits in the order of the fields, so an unchanged card reads {1001}.
void PrintTo(const SelaustilaTest::Napit& n, std::ostream* os) {
    *os << "{" << n.lisaaNakyy << n.peruutaNakyy << n.paivitaKaytossa << n.poistaKaytossa << "}";
}

// The count does not fall below 1, even for a window as low as 1200. Height 3000 gives the 3 rows
// that the layout test below counts on.
TEST_F(SelaustilaTest, RowsPerColumnFollowTheWindowHeight) {
    const std::pair<int, int> tapaukset[] = {{3000, 3}, {1035 + 800, 1}, {1200, 1}, {6000, 11}};
    for (const auto& [korkeus, rivit] : tapaukset)
        EXPECT_EQ(frmSelaustila::fe_RivejaSarakkeessa(korkeus), rivit) << korkeus;
}

TEST_F(SelaustilaTest, CardLaysFieldsInColumnsAndCountsMemoAsThreeRows) {
    // The database from SetUp is replaced at the same path by one with two small tables, whose
    // fields are chosen for the layout.
    QFile::remove(gdbkvx);
    luoKanta(gdbkvx, {"CREATE TABLE Kortit (Akm TEXT(50), B TEXT(50), Hinta_mk DOUBLE, D TEXT(50), E TEXT(50), "
                      "F TEXT(50), G TEXT(50), H TEXT(50))",
                      "CREATE TABLE Muistiot (A TEXT(50), M MEMO, C TEXT(50), D TEXT(50))"});
    // No launcher is used here: the database and the table are set directly, and
    // OtaKortistoKayttoon opens the register from them.
    KoGlobaalit::gdbKortisto = gdbkvx;
    KoGlobaalit::gKortistoTaulu = "Kortit";
    frmSelaustila& f = forms::instance<frmSelaustila>();
    f.setHeight(3000);
    f.Unload();
    KoTiedosto::OtaKortistoKayttoon(false);
    frmSelaustila& k = kortti();
    // The window is put in its normal state first, so that the size given to Move decides the
    // layout.
    k.setWindowState(forms::vbNormal);
    k.Move(0, 0, 11000, 3000);
    // R = 3: fields 0-1 in the first column, 2-4 in the second, 5-7 in the third.
    EXPECT_EQ(k.Text1[1].Left(), k.Text1[0].Left());
    // One row takes 400 units of height.
    EXPECT_EQ(k.Text1[1].Top(), k.Text1[0].Top() + 400);
    EXPECT_GT(k.Text1[2].Left(), k.Text1[1].Left());
    EXPECT_EQ(k.Text1[2].Top(), k.Text1[0].Top());
    // The label of a new column begins 430 units to the right of the boxes in the column before
    // it.
    EXPECT_EQ(k.Label1[2].Left(), k.Text1[1].Left() + k.Text1[1].Width() + 430);
    EXPECT_EQ(k.Text1[4].Left(), k.Text1[2].Left());
    EXPECT_GT(k.Text1[5].Left(), k.Text1[4].Left());
    EXPECT_EQ(k.Text1[7].Left(), k.Text1[5].Left());
    EXPECT_EQ(k.Label1[0].Caption(), "Akm"); // field 0 keeps its name
    // The ending "mk" in the field name Hinta_mk is shown as the currency unit in force, so the
    // caption can differ from the field name.
    EXPECT_EQ(k.Label1[2].Caption(), "Hinta_" + EuroBasYht2::fe_Rahayksikko());

    // The windows of the first table are closed before the global table name changes, so the next
    // card is built for Muistiot.
    KoTiedosto::KoPoistaLapsiIkkunat();
    KoGlobaalit::gKortistoTaulu = "Muistiot";
    KoTiedosto::OtaKortistoKayttoon(false);
    frmSelaustila& m = kortti();
    m.setWindowState(forms::vbNormal);
    m.Move(0, 0, 11000, 6000);
    // A memo field uses the box of the same index in Text2, and its one-line twin in Text1 is
    // hidden.
    EXPECT_TRUE(m.Text2[1].Visible());
    EXPECT_FALSE(m.Text1[1].Visible());
    // A memo takes the room of three rows, 3 * 400 = 1200; its box is 1110 high, which leaves a
    // gap of 90 before the next field.
    EXPECT_EQ(m.Text2[1].Height(), 1110);
    EXPECT_EQ(m.Label1[2].Top(), m.Label1[1].Top() + 1200); // the memo pushes the next down
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(SelaustilaTest, EditingAStoredCardStoresItAndAnEmptiedNumberAsZero) {
    lisaa("INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('100', 'Ruuvi', 2.5)");
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    EXPECT_EQ(napit(), (Napit{true, false, false, true}));
    kirjoita("Nimike", "Pultti");
    // The first typed change swaps cmdLisaa for cmdPeruuta and enables cmdPaivita. Deleting stays
    // possible, because the card is already in the table.
    EXPECT_EQ(napit(), (Napit{false, true, true, true}));
    kirjoita("Myyntihinta", "");
    // One click stores both waiting changes, the new name and the emptied price.
    h->click(kortti().cmdPaivita);
    EXPECT_EQ(arvo("SELECT Nimike FROM Tuotteet").toString(), "Pultti");
    EXPECT_EQ(arvo("SELECT Myyntihinta FROM Tuotteet").toDouble(), 0.0);
    EXPECT_FALSE(arvo("SELECT Myyntihinta FROM Tuotteet").isNull());
    EXPECT_EQ(napit(), (Napit{true, false, false, true}));

    // Peruuta drops a typed change.
    kirjoita("Nimike", "Ei tätä");
    h->click(kortti().cmdPeruuta);
    // The box goes back to the stored text, and the buttons return to the state of an unchanged
    // card.
    EXPECT_EQ(kortti().Text1[kentta("Nimike")].Text(), "Pultti");
    EXPECT_EQ(arvo("SELECT Nimike FROM Tuotteet").toString(), "Pultti");
    EXPECT_EQ(napit(), (Napit{true, false, false, true}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// The number is one more than the largest in the table, 1010 + 1 = 1011, and is on the card as
// soon as cmdLisaa is clicked.
TEST_F(SelaustilaTest, NewCustomerCardGetsItsNumberBeforeAnythingIsTyped) {
    lisaa("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Oy A', '1010')");
    Tyovaihe::KaynnistaAsiakaskortisto(gdbkvx, false);
    h->click(kortti().cmdLisaa);
    EXPECT_EQ(kortti().Text1[kentta("Numero")].Text(), "1011");
    EXPECT_EQ(kortti().Text1[kentta("Nimi")].Text(), "");
    // A new card can be stored or cancelled at once, but not deleted, since it has no row in the
    // table yet.
    EXPECT_EQ(napit(), (Napit{false, true, true, false}));
    kirjoita("Nimi", "Oy Uusi");
    h->click(kortti().cmdPaivita);
    EXPECT_EQ(arvo("SELECT Numero FROM Asiakkaat WHERE Nimi = 'Oy Uusi'").toString(), "1011");
    // The stored card's button went grey: the keys go on to "&Lisää", where the next card
    // starts, not to the delete button.
    EXPECT_EQ(forms::ActiveControl(), &kortti().cmdLisaa);
    // Enter presses the focused cmdLisaa. The card just stored now counts, so the next number is
    // 1012.
    h->keys("{ENTER}");
    EXPECT_EQ(forms::ActiveControl(), &kortti().Text1[0]);
    EXPECT_EQ(kortti().Text1[kentta("Numero")].Text(), "1012");
    // The card numbered 1012 is only begun, so the table holds just the two stored customers.
    EXPECT_EQ(arvo("SELECT Count(*) FROM Asiakkaat").toInt(), 2);

    // In the product register the new card stays empty.
    forms::resetAll();
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    h->click(kortti().cmdLisaa);
    for (forms::TextBox* t : kortti().Text1.members()) EXPECT_EQ(t->Text(), "") << t->DataField().toStdString();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// The table has no rows, so the register opens without a current record, and starting a card must
// work from there.
TEST_F(SelaustilaTest, LisaaInAnEmptyRegisterPutsTheFocusInTheFirstField) {
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    frmSelaustila& k = kortti();
    h->click(k.cmdLisaa);
    EXPECT_EQ(forms::ActiveControl(), &k.Text1[0]);
    // What the user types next lands field by field where it was typed.
    h->keys("T1{ENTER}Pultti");
    // Enter after "T1" moved the focus on by one box, so the second word went to box 1 and not to
    // the end of the first.
    EXPECT_EQ(k.Text1[0].Text(), "T1");
    EXPECT_EQ(k.Text1[1].Text(), "Pultti");
    EXPECT_EQ(forms::ActiveControl(), &k.Text1[1]);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(SelaustilaTest, EnterAndArrowsWalkTheBoxesAndEnterDoesNotBreakAMemo) {
    lisaa("INSERT INTO Asiakkaat (Nimi, Numero, Muistio1) VALUES ('Oy A', '1010', 'x')");
    Tyovaihe::KaynnistaAsiakaskortisto(gdbkvx, false);
    frmSelaustila& k = kortti();
    h->click(k.Text1[0]);
    h->keys("{ENTER}");
    EXPECT_EQ(forms::ActiveControl(), &k.Text1[1]);
    h->keys("{DOWN}");
    // The arrow keys step through the boxes in field order, just as Enter does going forward.
    EXPECT_EQ(forms::ActiveControl(), &k.Text1[2]);
    h->keys("{UP}");
    EXPECT_EQ(forms::ActiveControl(), &k.Text1[1]);
    const int muistio = kentta("Muistio1");
    h->click(k.Text2[muistio]);
    // The caret is put at the end of "x" first, where an Enter taken by the memo would add a line.
    // The text must stay "x" and the focus must move on.
    h->keys("{END}{ENTER}");
    EXPECT_EQ(k.Text2[muistio].Text(), "x");
    EXPECT_NE(forms::ActiveControl(), &k.Text2[muistio]);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Cancel deletes nothing, and OK deletes the row shown on the card. Each click on cmdPoista asks
// again, so each needs its own queued answer.
TEST_F(SelaustilaTest, DeletingTheLastCardEmptiesTheBoxes) {
    lisaa("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Oy A', '1010')");
    lisaa("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Oy B', '1011')");
    Tyovaihe::KaynnistaAsiakaskortisto(gdbkvx, false);
    h->expectMsgBox("Poistan tämän rivin/kortin.", forms::vbCancel);
    h->click(kortti().cmdPoista);
    EXPECT_EQ(arvo("SELECT Count(*) FROM Asiakkaat").toInt(), 2);
    h->expectMsgBox("Poistan tämän rivin/kortin.", forms::vbOK);
    h->click(kortti().cmdPoista);
    EXPECT_EQ(arvo("SELECT Count(*) FROM Asiakkaat").toInt(), 1);
    // After Oy A is deleted, the card moves to the customer that is left.
    EXPECT_EQ(kortti().Text1[0].Text(), "Oy B");
    h->expectMsgBox("Poistan tämän rivin/kortin.", forms::vbOK);
    h->click(kortti().cmdPoista);
    EXPECT_EQ(arvo("SELECT Count(*) FROM Asiakkaat").toInt(), 0);
    // With no record left, the boxes must not go on showing the deleted customer, and there is
    // nothing to update or delete.
    for (forms::TextBox* t : kortti().Text1.members()) EXPECT_EQ(t->Text(), "");
    EXPECT_FALSE(kortti().cmdPaivita.Enabled());
    EXPECT_FALSE(kortti().cmdPoista.Enabled());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(SelaustilaTest, AccountBoxKeepsTheFocusOnNo) {
    lisaa("INSERT INTO Myyjät (Nimi, Numero) VALUES ('Tukku', '1001')");
    Tyovaihe::KaynnistaToimittajakortisto(gdbkvx, false);
    const int tili = kentta("Tili");
    kirjoita("Tili", "12");
    // Queued after typing and before Tab, since the question comes when the box is left.
    h->expectMsgBox("Tilinumerossa voi olla näppäilyvirhe", forms::vbNo);
    h->keys("{TAB}");
    EXPECT_EQ(forms::ActiveControl(), &kortti().Text1[tili]);
    // An empty box is not tested.
    kirjoita("Tili", "");
    // No answer is queued here: the empty box must let the focus go without asking.
    h->keys("{TAB}");
    EXPECT_NE(forms::ActiveControl(), &kortti().Text1[tili]);
}

// What the card's "Tili" box asks when left: a valid IBAN (any country, with or without
// blanks, any letter case) is pointed to the "IBAN" box; any other failing text keeps the
// typing-error question. No keeps the focus in the box, Yes lets it go on.
TEST_F(SelaustilaTest, AnIbanInTheAccountBoxIsPointedToTheIbanBox) {
    const QString iban =
        QString::fromUtf8("Tilinumero näyttää IBAN-muotoiselta tilinumerolta. IBAN kirjoitetaan "
                          "IBAN-kenttään. Hyväksytäänkö silti?");
    const QString virhe = QString::fromUtf8("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?");
    struct Tapaus {
        const char* kirjoitettu;
        QString kysymys;
    };
    // The valid cases differ in form only: with blanks, in small letters without blanks, and from
    // another country. The last two fail as IBANs and get the other question.
    const Tapaus tapaukset[] = {
        {"FI21 1234 5600 0007 85", iban},
        {"fi2112345600000785", iban},
        {"DE89 3704 0044 0532 0130 00", iban},
        {"FI22 1234 5600 0007 85", virhe}, // wrong check digits: not an IBAN
        {"123456-786", virhe},
    };
    lisaa("INSERT INTO Myyjät (Nimi, Numero) VALUES ('Tukku', '1001')");
    Tyovaihe::KaynnistaToimittajakortisto(gdbkvx, false);
    const int tili = kentta("Tili");
    // All cases run on the same open card; each one selects and overwrites the text accepted in
    // the case before it.
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        const qsizetype ennen = h->shownBoxes().size();
        kirjoita("Tili", QString::fromUtf8(t.kirjoitettu));
        h->expectMsgBox(t.kysymys, forms::vbNo);
        h->keys("{TAB}");
        EXPECT_EQ(forms::ActiveControl(), &kortti().Text1[tili]);
        // Exactly one question for one attempt to leave. The ASSERT also guards the use of last()
        // below.
        ASSERT_EQ(h->shownBoxes().size(), ennen + 1);
        EXPECT_TRUE(h->shownBoxes().last().endsWith(t.kysymys)) << h->shownBoxes().last().toStdString();
        // After No the focus is still in the box with the same text, so a second Tab asks the same
        // question again, this time answered Yes.
        h->expectMsgBox(t.kysymys, forms::vbYes);
        h->keys("{TAB}");
        EXPECT_NE(forms::ActiveControl(), &kortti().Text1[tili]);
        // The accepted text stays as typed: "fi2112345600000785" is neither put in capitals nor
        // split into groups.
        EXPECT_EQ(kortti().Text1[tili].Text(), QString::fromUtf8(t.kirjoitettu));
    }
    EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join(" / ").toStdString();
}

} // namespace
