// Parties of the order windows: lookup by number in a party box (with the linked party of
// the card looked up once, never back and forth), the name search of a party grid, the
// clear buttons, "vie kortistoon" and the memo stored into the card.
#include "orders/windows/Tilaussyotto.h"
#include "orders/windows/TilaussyottoSisainen.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Hakutulos.h"
#include "orders/calc/Hinnat.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"

namespace Tilaussyotto {

// Enter in a number box runs HaeNumerolla, which resolves the party key to its controls with
// osapuoli and lets hae find the card and copy its fields into the block behind the grid. A found
// card may name a linked party; hae then calls paineEnter, which re-enters HaeNumerolla for that
// box, so lookups nest. These flags are shared by the nested calls: gRistiinhakuKaynnissa keeps
// the linked card from leading back, and the gHaetaan flags tell which box a link is filling.
// kytkeOsapuolet attaches the handlers of each window, and the boxes, grids and buttons respond
// once it has run.
bool gHaetaanToimOs = false, gHaetaanLaskOs = false, gHaetaanNouto = false, gHaetaanTavToim = false,
     gRistiinhakuKaynnissa = false;

namespace {

using namespace sisainen;

// The order is a rule: hae writes field i into row i of the block. A block with five rows takes
// the first five names and so leaves out Y-tunnus.
const char* const kKentat[] = {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Y-tunnus"};

// A flag set for the length of one linked lookup.
struct Lippu {
    bool& lippu;
    explicit Lippu(bool& l) : lippu(l) { lippu = true; }
    // Runs also when the nested lookup throws, so a failed link cannot leave the flag up. It sets
    // false rather than the earlier value, so two nested Lippu objects must not hold the same
    // flag.
    ~Lippu() { lippu = false; }
};

// Lets one lookup routine serve both windows. The pointers are borrowed from the open window and
// the global blocks, so the struct is filled anew for each lookup and not kept.
struct Osapuoli {
    QString kohde;
    forms::TextBox* numero = nullptr;
    Tilausikkunat::Otsikkotaulu* lohko = nullptr;
    int riveja = 6;
    forms::UnboundGrid* grid = nullptr;
    bool asiakas = true;
    QString ikkuna;
};

// Returns false when no open window has the party; o may be partly filled by then and must not be
// used. With both windows open a purchase key still reaches the purchase window, because no sales
// key equals it and the first block falls through.
bool osapuoli(const QString& kohde, Osapuoli& o) {
    o.kohde = kohde;
    if (auto* m = Tilausikkunat::myyntitilaus()) {
        o.ikkuna = QStringLiteral("frmMyyntitilaus");
        if (kohde == QLatin1String("til.os.")) {
            o.numero = m->txtTilAsno, o.lohko = &gTilOs, o.grid = m->grdTilOs;
            return true;
        }
        if (kohde == QLatin1String("lask.os.")) {
            o.numero = m->txtAsno, o.lohko = &gLaskOs, o.grid = m->grdLaskOs;
            return true;
        }
        if (kohde == QLatin1String("toim.os.")) {
            o.numero = m->txtToimAsno, o.lohko = &gToimOs, o.grid = m->grdToimOs, o.riveja = 5;
            return true;
        }
    }
    if (auto* p = Tilausikkunat::ostotilaus()) {
        o.ikkuna = QStringLiteral("frmOstotilaus");
        o.asiakas = false;
        if (kohde == QLatin1String("tav.toim.")) {
            o.numero = p->txtTavToimNo, o.lohko = &gTavToim, o.grid = p->grdTavToim;
            return true;
        }
        if (kohde == QLatin1String("nouto")) {
            o.numero = p->txtNoutoNo, o.lohko = &gNouto, o.grid = p->grdNouto, o.riveja = 5;
            return true;
        }
    }
    return false;
}

// Gives the recordset of the register form's own data control. hae counts on it still standing on
// the card of the previous lookup when the delivery rule is checked.
forms::DataRecordset rekisteri(bool asiakas) {
    if (asiakas) return forms::instance<frmAsiakas>().datAsiakas.Recordset();
    return forms::instance<frmToimittaja>().datToimittaja.Recordset();
}

QString kortilta(forms::DataRecordset& rs, const char* kentta) {
    return rs[QString::fromUtf8(kentta)].text();
}

// Puts the number into the box and presses Enter there: the box's own lookup runs to the end.
void paineEnter(const QString& kohde, const QString& numero) {
    Osapuoli o;
    if (!osapuoli(kohde, o)) return;
    // HaeNumerolla takes the number from the box, so the text has to be set before the call. The
    // focus is only a courtesy: when it cannot be moved, the lookup still runs.
    o.numero->setText(numero);
    yrita([&o] { o.numero->SetFocus(); });
    HaeNumerolla(kohde);
}

// Header rows of the sales block that a customer card fills, emptied with the card.
void tyhjennaKortinRivit(Tilausikkunat::Myyntitilausikkuna& w) {
    // Rows 8 to 10 are left alone, and so is row 11 when the seller comes from the delivery
    // address, as losing the billing card must not wipe it. Of the rest, a row is emptied only if
    // the options tie a card field to it, so text typed into other rows survives. The loop also
    // stops at the block's size: with 12 rows the last index is 11.
    const bool myyjaToimitukselta = Tilausoptiot::myyjammeLahde() == Tilausoptiot::Myyjamme::Toimitusosoite;
    for (int i = 2; i <= 13 && i < gMyOts1.riveja(); ++i) {
        if (i >= 8 && i <= 10) continue;
        if (i == 11 && myyjaToimitukselta) continue;
        if (!Tilausoptiot::otsikkorivinKortinKentta(false, i).isEmpty()) gMyOts1(i, 1) = QString();
    }
    if (w.grdMyOts1) w.grdMyOts1->Refresh();
}

void tyhjennaMuistio() {
    Tilausikkunat::Tilausikkuna* w = Tilausikkunat::vaiheenIkkuna();
    if (w && w->txtAsiakkaanMuistio1) w->txtAsiakkaanMuistio1->setText(QString());
}

// The party the search names in the "nothing found" message.
QString osapuolenSana(const QString& kohde) {
    if (kohde == QLatin1String("tav.toim.")) return QStringLiteral("toimittajaa");
    if (kohde == QLatin1String("nouto")) return QStringLiteral("noutopistettä");
    return QStringLiteral("asiakasta");
}

// A text typed into the number box that no card has as its number, looked up as the party's
// name as Enter in the block's name cell does: the text moves into the name row; one hit
// fills the party and its number, several are listed for the pick. None leaves the text in
// the number box, with the focus, and says so.
void haeNimella(const Osapuoli& o, const QString& nimi) {
    // Kept untrimmed so that a failed search restores exactly what was typed. The search gets only
    // the party key and reads the name from the block, which is why row 0 is written before the
    // call.
    const QString kirjoitettu = o.numero->Text();
    o.numero->setText(QString());
    (*o.lohko)(0, 1) = nimi;
    o.grid->Refresh();
    if (Hakutulos::HaeOsapuolta(o.kohde) != 0) return;
    (*o.lohko)(0, 1) = QString();
    o.grid->Refresh();
    o.numero->setText(kirjoitettu);
    forms::MsgBox(QStringLiteral("Numerolla tai nimellä \"") + nimi + QStringLiteral("\" ei löytynyt ") +
                      osapuolenSana(o.kohde) + QLatin1Char('.'),
                  forms::vbInformation);
    yrita([&o] { o.numero->SetFocus(); });
}

void hae(const Osapuoli& o, bool nimellakin) {
    const QString numero = o.numero->Text();
    // The delivery rule: a billing card that names itself as its delivery address moves to
    // the delivery block, and its own billing customer is looked up.
    QString laskutettava;
    // This must be read before FindFirst moves the register to another card. Example: card 100 has
    // Toimitusosoite 100 and Laskutusosoite 200. Entering 100 as the billing customer starts a
    // linked delivery lookup of 100; here the current card is still 100, the two numbers agree,
    // and laskutettava becomes 200. The delivery block then shows 100 and the billing lookup is
    // run again with 200.
    if (o.kohde == QLatin1String("toim.os.") && Tilausoptiot::pidaToimitusosoitteena() && gHaetaanToimOs) {
        forms::DataRecordset nyt = rekisteri(true);
        if (!nyt.Bof() && !nyt.Eof() && kortilta(nyt, "Toimitusosoite") == kortilta(nyt, "Numero"))
            laskutettava = kortilta(nyt, "Laskutusosoite");
    }
    if (o.asiakas) Syotto::UudistaAsiakkaatIkkuna();
    forms::setMousePointer(forms::vbHourglass);
    forms::DataRecordset rs = rekisteri(o.asiakas);
    rs.FindFirst(QStringLiteral("Numero = ") + db::sql::quote(numero));
    if (rs.NoMatch()) {
        // An unknown number empties the block, so the previous party's name and address cannot
        // stay beside it.
        for (int i = 0; i < o.riveja; ++i)
            (*o.lohko)(i, 1) = QString();
        o.grid->Refresh();
        if (o.kohde == QLatin1String("lask.os.") || o.kohde == QLatin1String("tav.toim.")) tyhjennaMuistio();
        // The pointer needs no check: osapuoli resolves "lask.os." only when the sales window is
        // open.
        if (o.kohde == QLatin1String("lask.os.")) tyhjennaKortinRivit(*Tilausikkunat::myyntitilaus());
        // The name search decides where the focus ends, so this path returns before the grid takes
        // it below. The hourglass is removed first because the search may show a message or a
        // list.
        if (nimellakin && !rt::Trim(numero).isEmpty()) {
            forms::setMousePointer(forms::vbDefault);
            haeNimella(o, rt::Trim(numero));
            gRistiinhakuKaynnissa = false;
            return;
        }
    } else {
        for (int i = 0; i < o.riveja; ++i)
            (*o.lohko)(i, 1) = rs[QString::fromUtf8(kKentat[i])].Value();
        o.grid->Refresh();
        if (o.kohde == QLatin1String("til.os.")) {
            Syotto::AsetaMyyjammeTilaajanMukaan();
        } else if (o.kohde == QLatin1String("lask.os.")) {
            Syotto::AsiakkaanAlennusLaskulle();
            const QString toimitus = rt::Trim(kortilta(rs, "Toimitusosoite"));
            if (Tilausoptiot::haeToimOs()) {
                // Billing card 100 with Toimitusosoite 250 fills the delivery block from card 250.
                // If card 250 has Laskutusosoite 300, that nested call finds gRistiinhakuKaynnissa
                // already true and only resets it, so billing stays at 100 instead of changing to
                // 300.
                if (!gHaetaanToimOs && !toimitus.isEmpty() && !gRistiinhakuKaynnissa) {
                    gRistiinhakuKaynnissa = true;
                    Lippu l(gHaetaanToimOs);
                    paineEnter(QStringLiteral("toim.os."), kortilta(rs, "Toimitusosoite"));
                } else {
                    gRistiinhakuKaynnissa = false;
                }
            }
        } else if (o.kohde == QLatin1String("toim.os.")) {
            Syotto::AsetaMyyjammeToimitusosoitteenMukaan();
            const QString laskutus = rt::Trim(kortilta(rs, "Laskutusosoite"));
            // The delivery rule goes before the ordinary link and does not ask haeLaskOs. The
            // nested billing lookup cannot start another delivery lookup, because the outer call
            // still holds gHaetaanToimOs.
            if (!laskutettava.isEmpty()) {
                Lippu l(gHaetaanLaskOs);
                paineEnter(QStringLiteral("lask.os."), laskutettava);
            } else if (Tilausoptiot::haeLaskOs()) {
                if (!gHaetaanLaskOs && !laskutus.isEmpty() && !gRistiinhakuKaynnissa) {
                    gRistiinhakuKaynnissa = true;
                    Lippu l(gHaetaanLaskOs);
                    paineEnter(QStringLiteral("lask.os."), kortilta(rs, "Laskutusosoite"));
                } else {
                    gRistiinhakuKaynnissa = false;
                }
            }
        } else if (o.kohde == QLatin1String("tav.toim.")) {
            const QString vapaa1 = kortilta(rs, "Vapaa1");
            auto* p = Tilausikkunat::ostotilaus();
            // A blank Vapaa1 leaves header row 2 as it was. Only trailing blanks are cut, so
            // leading ones reach the header.
            if (!rt::Trim(vapaa1).isEmpty() && gOsOts1.riveja() > 2) {
                gOsOts1(2, 1) = rt::RTrim(vapaa1);
                if (p->grdOsOts1) p->grdOsOts1->Refresh();
            }
            Syotto::AsiakkaanAlennusLaskulle();
            const QString nouto = rt::Trim(kortilta(rs, "Noutopisteosoite"));
            if (Tilausoptiot::haeNouto()) {
                // The supplier and the pickup point are linked by the same one-step rule as
                // billing and delivery, each side with its own option and flag.
                if (!gHaetaanNouto && !nouto.isEmpty() && !gRistiinhakuKaynnissa) {
                    gRistiinhakuKaynnissa = true;
                    Lippu l(gHaetaanNouto);
                    paineEnter(QStringLiteral("nouto"), kortilta(rs, "Noutopisteosoite"));
                } else {
                    gRistiinhakuKaynnissa = false;
                }
            }
        } else if (o.kohde == QLatin1String("nouto")) {
            const QString toimittaja = rt::Trim(kortilta(rs, "Toimittajaosoite"));
            if (Tilausoptiot::haeTavToim()) {
                if (!gHaetaanTavToim && !toimittaja.isEmpty() && !gRistiinhakuKaynnissa) {
                    gRistiinhakuKaynnissa = true;
                    Lippu l(gHaetaanTavToim);
                    paineEnter(QStringLiteral("tav.toim."), kortilta(rs, "Toimittajaosoite"));
                } else {
                    gRistiinhakuKaynnissa = false;
                }
            }
        }
    }
    forms::setMousePointer(forms::vbDefault);
    // A linked lookup has put the focus into its own grid by now; the outer call runs this last
    // and brings the cursor back to the party the user entered.
    yrita([&o] { o.grid->SetFocus(); });
    gRistiinhakuKaynnissa = false;
}

// muistio is true for the two parties whose card owns the memo, billing customer and supplier.
// Emptying such a box by hand then empties the memo too, so it cannot be stored into a wrong card
// later.
void numerolaatikko(forms::TextBox& laatikko, const QString& kohde, bool muistio) {
    // Enter is spent on the lookup: it must not go on to a default button.
    laatikko.KeyPress = [kohde](int& ascii) {
        if (ascii != 13) return;
        ascii = 0;
        // A batch (the purchase proposals' orders) presses Enter here with a stored number.
        HaeNumerolla(kohde, !Aloitus::gSilmukassa);
    };
    laatikko.Change = [&laatikko, muistio] {
        merkitseMuutos();
        if (muistio && laatikko.Text().isEmpty()) tyhjennaMuistio();
    };
}

// This path goes straight to the name search and bypasses hae, so the linking rules above are not
// applied here.
void nimihaku(forms::UnboundGrid& grid, const QString& kohde, int koodi, const QString& ikkuna) {
    grid.KeyPress = [kohde, koodi, ikkuna, &grid](int& ascii) {
        if (ascii != 13) return;
        ascii = 0;
        // Enter has already committed the typed cell into the block; the search reads it.
        EuroBasYht2::suojattu(koodi, ikkuna, grid.Name() + QStringLiteral("_KeyPress"),
                              [&] { Hakutulos::HaeOsapuolta(kohde); });
    };
}

void tyhjennysnappi(forms::CommandButton& nappi, forms::TextBox& numero, Tilausikkunat::Otsikkotaulu& lohko,
                    int riveja, forms::UnboundGrid& grid, int koodi, const QString& ikkuna) {
    // The controls and the block are captured by reference and must outlive the button. riveja,
    // koodi and ikkuna are listed by value because they end with this call, long before the first
    // click; a new value parameter has to be listed likewise.
    nappi.Click = [&, riveja, koodi, ikkuna] {
        EuroBasYht2::suojattu(koodi, ikkuna, nappi.Name() + QStringLiteral("_Click"), [&] {
            numero.setText(QString());
            // Only column 1 is emptied; column 0 is not touched.
            for (int i = 0; i < riveja; ++i)
                lohko(i, 1) = QString();
            grid.Refresh();
            forms::DoEvents();
            yrita([&grid] { grid.SetFocus(); });
        });
    };
}

// "Tallenna Muistio1-kenttään": the memo into the card of the party's number, when found.
void tallennaMuistio(forms::TextBox& numero, forms::TextBox& muistio, bool asiakas, const QString& ikkuna) {
    EuroBasYht2::suojattu(5065, ikkuna, QStringLiteral("cmdTallennaMuistio1_Click"), [&] {
        if (asiakas) Syotto::UudistaAsiakkaatIkkuna();
        forms::DataRecordset rs = rekisteri(asiakas);
        rs.FindFirst(QStringLiteral("Numero = ") + db::sql::quote(numero.Text()));
        // Without a matching card nothing is written and no message is shown.
        if (rs.NoMatch()) return;
        rs.Edit();
        rs[QStringLiteral("Muistio1")] = muistio.Text();
        rs.Update();
    });
}

} // namespace

void HaeNumerolla(const QString& kohde, bool nimellakin) {
    Osapuoli o;
    if (!osapuoli(kohde, o)) return;
    // Picks the error number of the report: 5160 for the billing customer and the supplier, 5162
    // for the other parties.
    const bool numerolla = kohde == QLatin1String("lask.os.") || kohde == QLatin1String("tav.toim.");
    try {
        hae(o, nimellakin);
    } catch (...) {
        // An error in a linked lookup is caught by the nested call, so the outer one goes on and
        // finishes its own party. The pointer and the shared flag are reset here because the throw
        // skipped the end of hae; a flag left true would block the next link.
        forms::setMousePointer(forms::vbDefault);
        gRistiinhakuKaynnissa = false;
        EuroBasYht2::se_Pulma(numerolla ? 5160 : 5162, o.ikkuna,
                              o.numero->Name() + QStringLiteral("_KeyPress"));
    }
}

void kytkeOsapuolet(frmMyyntitilaus& w) {
    const QString ikkuna = w.Name();
    numerolaatikko(w.txtAsno, QStringLiteral("lask.os."), true);
    numerolaatikko(w.txtToimAsno, QStringLiteral("toim.os."), false);
    numerolaatikko(w.txtTilAsno, QStringLiteral("til.os."), false);
    nimihaku(w.grdLaskOs, QStringLiteral("lask.os."), 5073, ikkuna);
    nimihaku(w.grdTilOs, QStringLiteral("til.os."), 5098, ikkuna);
    nimihaku(w.grdToimOs, QStringLiteral("toim.os."), 5098, ikkuna);
    // The row counts, 6 and 5, must agree with riveja in osapuoli, or the button would clear other
    // rows than the lookup fills.
    tyhjennysnappi(w.cmdTyhjennaLaskOs, w.txtAsno, gLaskOs, 6, w.grdLaskOs, 5064, ikkuna);
    tyhjennysnappi(w.cmdTyhjennaTilOs, w.txtTilAsno, gTilOs, 6, w.grdTilOs, 5064, ikkuna);
    tyhjennysnappi(w.cmdTyhjennaToimOs, w.txtToimAsno, gToimOs, 5, w.grdToimOs, 5066, ikkuna);
    w.cmdVieAs.Click = [&w] {
        // A cell still being edited has not reached the block, so pending edits are committed
        // before the new card is made.
        VarmistaGriditiedot(w);
        LsTiedosto::TallennaUusiAsiakas();
    };
    w.cmdTallennaMuistio1.Click = [&w, ikkuna] {
        tallennaMuistio(w.txtAsno, w.txtAsiakkaanMuistio1, true, ikkuna);
    };
    w.txtAsiakkaanMuistio1.Change = [] { merkitseMuutos(); };
    w.cmdVieAs.setEnabled(true);
    w.cmdTallennaMuistio1.setEnabled(true);
}

void kytkeOsapuolet(frmOstotilaus& w) {
    const QString ikkuna = w.Name();
    numerolaatikko(w.txtTavToimNo, QStringLiteral("tav.toim."), true);
    numerolaatikko(w.txtNoutoNo, QStringLiteral("nouto"), false);
    nimihaku(w.grdTavToim, QStringLiteral("tav.toim."), 5073, ikkuna);
    nimihaku(w.grdNouto, QStringLiteral("nouto"), 5098, ikkuna);
    tyhjennysnappi(w.cmdTyhjennaTavToim, w.txtTavToimNo, gTavToim, 6, w.grdTavToim, 5064, ikkuna);
    tyhjennysnappi(w.cmdTyhjennaNouto, w.txtNoutoNo, gNouto, 5, w.grdNouto, 5066, ikkuna);
    w.cmdVieTavToim.Click = [&w] {
        VarmistaGriditiedot(w);
        LsTiedosto::TallennaUusiToimittaja();
    };
    w.cmdTallennaMuistio1.Click = [&w, ikkuna] {
        // false selects the supplier register, so the number is not searched among the customers.
        tallennaMuistio(w.txtTavToimNo, w.txtAsiakkaanMuistio1, false, ikkuna);
    };
    w.txtAsiakkaanMuistio1.Change = [] { merkitseMuutos(); };
    w.cmdVieTavToim.setEnabled(true);
    w.cmdTallennaMuistio1.setEnabled(true);
}

} // namespace Tilaussyotto
