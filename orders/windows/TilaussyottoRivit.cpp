// Product rows of the order windows: the check of a typed number, the column-update routine
// (product lookup by number or barcode, quantity-band price, recomputation, back-calculation
// from net, VAT rate or gross, the purchase row's own costs, the delivery week), where the
// cursor goes next, the keys of the row grid, the F8 product search, the row label and the
// sales window's stock panels.
#include "orders/windows/Tilaussyotto.h"
#include "orders/windows/TilaussyottoSisainen.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/Hakutulos.h"
#include "orders/calc/Hinnat.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/calc/SyottoRivilaskenta.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/Toimitusviikko.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/BoundValue.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "registers/KoAstuoteVarasto.h"
#include "registers/Poiminta.h"
#include "registers/frmTuote.h"
#include "shell/Kaynnistys.h"

#include <cmath>

namespace Tilaussyotto {

bool normalisoiLuku(QString& t) {
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    while (t.contains(QStringLiteral(",,")))
        t.replace(QStringLiteral(",,"), QStringLiteral(","));
    const int eka = t.indexOf(QLatin1Char(','));
    if (eka >= 0) t = t.left(eka + 1) + t.mid(eka + 1).remove(QLatin1Char(','));
    if (t.trimmed().isEmpty()) {
        t = QStringLiteral("0");
        return true;
    }
    // A minus sign only leads the number: "1-2" is no number.
    bool numeroita = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit())
            numeroita = true;
        else if (c != QLatin1Char(',') && !(c == QLatin1Char('-') && i == 0))
            return false;
    }
    if (!numeroita) return false;
    // Hundreds of digits overflow a number column: refused here rather than failing later.
    bool ok = false;
    const double arvo = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(arvo);
}

namespace {

using namespace sisainen;

// What differs between the two windows' row grids.
struct Rivipuoli {
    bool osto = false;
    forms::TDBGrid* grid = nullptr;
    forms::DataControl* dat = nullptr;
    Rivitila* tila = nullptr;
    forms::TextBox* txtAsno = nullptr;           // sales: the billing customer
    forms::TextBox* txtValuuttakurssi = nullptr; // purchase: the rate box
    QString ikkuna;
    int viimeinen() const { return osto ? 54 : 28; }
    int viikko() const { return osto ? 34 : 22; }
    int paiva() const { return osto ? 33 : 21; }
    // The amount columns, whose blank cell means 0.
    bool numeerinen(int c) const { return c == 3 || (c >= 5 && c <= 12) || (osto && c >= 43 && c <= 54); }
    // Every number column of the working rows (delivered and ordered quantities, prices, ...).
    bool lukusarake(int c) const {
        const QVector<Syotto::Rivisarake> s = Syotto::tyoriviSarakkeet(osto);
        return c >= 0 && c < s.size() && s[c].tyyppi == db::dbDouble;
    }
};

// The old values of the edited cell, taken when the edit began to commit.
struct Muisti {
    QVariant vanha;
};

int riveja(db::Recordset& rs) {
    if (rs.Bof() && rs.Eof()) return 0;
    rs.MoveLast();
    return rs.RecordCount();
}

double luku(const QString& t) {
    return EuroBasYht2::fe_yleisval(t);
}

double kentta(db::Recordset& rs, const QString& nimi) {
    return EuroBasYhteinen::fe_yleisvalNull(rs[nimi].Value());
}

void laske(const Rivipuoli& p, int c) {
    if (p.osto)
        Syotto::LaskeTuoterivinLuvutOsTi(c);
    else
        Syotto::LaskeTuoterivinLuvut(c);
}

// The purchase VAT rule: the dialog's constant, else the product's ALVkoodi (the default
// VAT code when it has none or there is no product).
QVariant ostonAlv(forms::DataRecordset* kortti) {
    QString vakio;
    if (Tilausoptiot::ostonVakioAlv(vakio)) return EuroBasYht2::fe_yleisval(vakio);
    if (kortti && !kortti->Bof() && !kortti->Eof() && !(*kortti)[QStringLiteral("ALVkoodi")].isNull())
        return EuroBasYht2::fe_yleisval((*kortti)[QStringLiteral("ALVkoodi")].text());
    return EuroBasYht2::fe_yleisval(Poiminta::fe_OletusAlvKoodi());
}

QString yksikko(forms::DataRecordset& kortti) {
    const QString y = rt::Trim(kortti[QStringLiteral("Yksikkö")].text());
    return y.isEmpty() ? LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSYKSIKKÖKOODI")) : y;
}

// Product lookup of the row just stored: by number, else by barcode (the number then
// replaces the barcode). Returns whether a product was found.
bool haeTuote(const Rivipuoli& p) {
    db::Recordset rs = p.dat->Recordset();
    const QString n = rs[QStringLiteral("Tuotenumero")].text();
    if (!p.osto) Syotto::AsiakaskohtainenTuotekortistoKayttoon(n);
    forms::DataControl& datTuote = forms::instance<frmTuote>().datTuote;
    forms::DataRecordset kortti = datTuote.Recordset();
    kortti.FindFirst(QStringLiteral("Tuotenumero = ") + db::sql::quote(n));
    if (kortti.NoMatch()) {
        kortti.FindFirst(QStringLiteral("Viivakoodi = ") + db::sql::quote(n));
        if (!kortti.NoMatch()) {
            rs.Edit();
            rs[QStringLiteral("Tuotenumero")] = kortti[QStringLiteral("Tuotenumero")].Value();
            rs.Update();
        }
    }
    if (kortti.NoMatch()) {
        if (p.osto) {
            rs.Edit();
            rs[QStringLiteral("alv % valuutassa")] = ostonAlv(nullptr);
            rs.Update();
        }
        laske(p, 0);
        return false;
    }
    const QString hintaKentta = p.osto ? QStringLiteral("Ostohinta") : QStringLiteral("Myyntihinta");
    rs.Edit();
    rs[QStringLiteral("Tuoteryhmä")] = kortti[QStringLiteral("Tuoteryhmä")].Value();
    rs[QStringLiteral("Nimike")] =
        p.osto ? QVariant(LsTiedosto::fkvx_Ostonimike(kortti)) : kortti[QStringLiteral("Nimike")].Value();
    if (kortti[hintaKentta].isNull()) {
        rs.Update();
        return true;
    }
    rs[QStringLiteral("Yksikkö")] = yksikko(kortti);
    if (p.osto) {
        rs[QStringLiteral("a-hinta valuutassa")] = kortti[hintaKentta].Value();
        rs[QStringLiteral("alv % valuutassa")] = ostonAlv(&kortti);
        rs[QStringLiteral("Tuotenumeronne")] = kortti[QStringLiteral("tilausnumero")].Value();
    } else {
        if (Poiminta::fe_OmaTuotekortisto(datTuote)) {
            rs[QStringLiteral("a-hinta")] = kortti[hintaKentta].Value();
        } else {
            const auto h = Syotto::HintaJaAle(kortti[QStringLiteral("Tuotenumero")].text(),
                                              p.txtAsno ? p.txtAsno->Text() : QString(), 1.0);
            rs[QStringLiteral("a-hinta")] = h.hinta;
            rs[QStringLiteral("ale %")] = h.alennusprosentti;
        }
        const QString alv = kortti[QStringLiteral("ALVkoodi")].isNull()
                                ? Poiminta::fe_OletusAlvKoodi()
                                : kortti[QStringLiteral("ALVkoodi")].text();
        rs[QStringLiteral("alv %")] = EuroBasYht2::fe_yleisval(alv);
    }
    rs.Update();
    laske(p, 0);
    return true;
}

double kurssi(const Rivipuoli& p) {
    if (!p.txtValuuttakurssi || rt::Trim(p.txtValuuttakurssi->Text()).isEmpty()) return 1;
    return luku(p.txtValuuttakurssi->Text());
}

// A purchase row's own freight, customs or other cost after one of its three cells was typed.
void rivinKulut(const Rivipuoli& p, int c) {
    static const char* const kRyhmat[3][3] = {{"RahtiPros", "RahtiVal", "RahtiEur"},
                                              {"TulliPros", "TulliVal", "TulliEur"},
                                              {"MuutKulutPros", "MuutKulutVal", "MuutKulutEur"}};
    const int ryhma = (c - 43) / 3;
    const int osa = (c - 43) % 3;
    const double r = kurssi(p);
    db::Recordset rs = p.dat->Recordset();
    const double b = kentta(rs, QStringLiteral("brutto valuutassa"));
    auto nimi = [&](int i) { return QString::fromUtf8(kRyhmat[ryhma][i]); };
    double pros = kentta(rs, nimi(0)), val = kentta(rs, nimi(1)), eur = kentta(rs, nimi(2));
    // A zero gross or rate leaves the row's costs as they were rather than storing an
    // infinite figure: the error report tells the user.
    if (osa == 0) {
        val = Syotto::KaksDes(pros * b / 100);
        eur = Syotto::KaksDes(r * pros * b / 100);
    } else if (osa == 1) {
        if (b == 0) korvio::raise(korvio::err::DivisionByZero);
        pros = Syotto::KaksDes(100 * val / b);
        eur = Syotto::KaksDes(r * val);
    } else {
        if (b == 0 || r == 0) korvio::raise(korvio::err::DivisionByZero);
        val = Syotto::KaksDes(eur / r);
        pros = Syotto::KaksDes(100 * eur / (r * b));
    }
    rs.Edit();
    rs[nimi(0)] = pros;
    rs[nimi(1)] = val;
    rs[nimi(2)] = eur;
    const double yht = b + (ryhma == 0 ? val : kentta(rs, QStringLiteral("RahtiVal"))) +
                       (ryhma == 1 ? val : kentta(rs, QStringLiteral("TulliVal"))) +
                       (ryhma == 2 ? val : kentta(rs, QStringLiteral("MuutKulutVal")));
    rs[QStringLiteral("YhteensäVal")] = yht;
    rs[QStringLiteral("YhteensäEur")] = Syotto::KaksDes(yht * r);
    rs.Update();
}

// The grid shows the stored row again and stands on it.
void naytaRivi(const Rivipuoli& p) {
    const int rivi = p.grid->currentRow();
    const int sarake = p.grid->Col();
    p.grid->Refresh();
    yrita([&] {
        if (rivi != p.grid->currentRow()) p.grid->setCurrentRow(rivi);
    });
    yrita([&] { p.grid->setCol(sarake); });
}

void oikealle(const Rivipuoli& p, int c) {
    yrita([&] { p.grid->setCol(c + 1); });
}

// The column-update routine.
void sarakePaivitetty(const Rivipuoli& p, const Muisti& m, int c) {
    forms::TDBGrid& g = *p.grid;
    const bool eteenpain = p.tila->SiirrySeuraavaan;
    if (c == p.viikko())
        g.Columns(p.paiva()).setText(Toimitusviikko::kvx_ViikkoPaivaksi(g.Columns(c).Text()));
    const double alvEnnen = EuroBasYhteinen::fe_yleisvalNull(m.vanha);
    const double alvJalkeen = luku(g.Columns(c).Text());
    const QString tuoteEnnen = m.vanha.toString();
    const QString tuoteJalkeen = g.Columns(c).Text();
    g.Update();
    db::Recordset rs = p.dat->Recordset();
    if (rs.Bof() || rs.Eof()) rs.MoveLast();

    if (c == 9 || c == 10 || c == 12) {
        if (p.osto)
            Syotto::LaskeTuoterivinLuvutALVosTi(c);
        else
            Syotto::LaskeTuoterivinLuvutALV(c);
        if (c == 10 && alvEnnen != alvJalkeen) {
            if (p.osto)
                Syotto::KpTiliksiKannanOletustiliOsTi();
            else
                Syotto::KpTiliksiKannanOletustili();
            Poiminta::se_VaroitaAlvKannanPuuttuessa(g.Columns(c).Text());
        }
        naytaRivi(p);
        if (eteenpain) oikealle(p, c);
    } else if (c == 0) {
        const bool loytyi = haeTuote(p);
        naytaRivi(p);
        if (tuoteEnnen != tuoteJalkeen) Syotto::KpTiliksiTuotteenTiliointikoodi(tuoteJalkeen);
        naytaRivi(p);
        if (eteenpain) yrita([&] { g.setCol(loytyi ? 3 : 2); });
    } else if (p.osto && c >= 43 && c <= 51) {
        rivinKulut(p, c);
        naytaRivi(p);
        return;
    } else if (p.osto && c >= 52) {
        naytaRivi(p);
        return;
    } else {
        if (!p.osto && c == 3) {
            const double hinta = Syotto::KappalehintaTuotteelle2(rs[QStringLiteral("Tuotenumero")].text(),
                                                                 luku(g.Columns(3).Text()));
            if (hinta != 0) {
                rs.Edit();
                rs[QStringLiteral("a-hinta")] = hinta;
                rs.Update();
            }
        }
        laske(p, c);
        naytaRivi(p);
        if (eteenpain) {
            if (c == p.viimeinen()) {
                if (p.tila->RivinLopussa) {
                    p.tila->RivinLopussa = false;
                    yrita([&] { g.setCurrentRow(g.currentRow() + 1); });
                    yrita([&] { g.setCol(0); });
                }
            } else {
                oikealle(p, c);
            }
        }
    }
    // Hidden columns are skipped, at most once round the columns.
    if (g.hasFocus()) {
        for (int i = 0; i < g.ColumnCount() && !g.Columns(g.Col()).Visible(); ++i) {
            const int seuraava = g.Col() == g.ColumnCount() - 1 ? 1 : g.Col() + 1;
            yrita([&] { g.setCol(seuraava); });
        }
    }
}

// The ditto: a cell typed as "." or "," (or beginning with one) takes the value of the same
// column in the row above; on the new-row line the last stored row is the row above.
void ditto(const Rivipuoli& p, int c) {
    forms::TDBGrid& g = *p.grid;
    const QString t = g.Columns(c).Text();
    if (!t.startsWith(QLatin1Char('.')) && !t.startsWith(QLatin1Char(','))) return;
    db::Recordset rs = p.dat->Recordset().Clone();
    const int ylempi = g.isOnAddNewRow() ? riveja(rs) - 1 : g.currentRow() - 1;
    if (ylempi < 0) {
        g.Columns(c).setText(QString());
        return;
    }
    rs.MoveFirst();
    rs.Move(ylempi);
    g.Columns(c).setText(
        forms::displayText(rs[g.Columns(c).DataField()].Value(), g.Columns(c).NumberFormat()));
}

// The check before a typed value is accepted. Every number column refuses what is not a
// number, so that no typed text reaches the row as a runtime error; in a number column
// outside the amounts (the delivered quantity, say) a blank cell stays blank.
void tarkista(const Rivipuoli& p, int c, int& cancel) {
    ditto(p, c);
    if (!p.numeerinen(c) && !p.lukusarake(c)) return;
    QString t = p.grid->Columns(c).Text();
    if (!p.numeerinen(c) && t.trimmed().isEmpty()) {
        p.grid->Columns(c).setText(QString());
        return;
    }
    const bool kelpaa = normalisoiLuku(t);
    p.grid->Columns(c).setText(t);
    if (!kelpaa) {
        forms::MsgBox(QStringLiteral("Syötä vain numeroita ja , tai ."), forms::vbOKOnly);
        cancel = 1;
    }
}

void rivinOtsikko(const Rivipuoli& p, forms::Label& lblRivi, forms::Label* lblTuoteNoJaNimike) {
    try {
        db::Recordset rs = p.dat->Recordset();
        // Without a current row (an emptied grid, the new-row line) the label shows none,
        // never the row it showed last.
        if (rs.isNothing() || !rs.isOpen() || rs.Bof() || rs.Eof()) {
            lblRivi.setCaption(QString());
            if (lblTuoteNoJaNimike) lblTuoteNoJaNimike->setCaption(QString());
            return;
        }
        lblRivi.setCaption(
            QStringLiteral(" rivi: %1 / %2 ").arg(rs.AbsolutePosition() + 1).arg(rs.RecordCount()));
        if (lblTuoteNoJaNimike)
            lblTuoteNoJaNimike->setCaption(rs[QStringLiteral("Tuotenumero")].text() + QStringLiteral("  ") +
                                           rs[QStringLiteral("Nimike")].text());
    } catch (const korvio::RuntimeError&) {
        if (!p.osto) EuroBasYht2::se_Pulma(4087, p.ikkuna, QStringLiteral("datTuoterivit_Reposition"));
    }
}

template <class W>
void kytkeRivigridi(W& w, Rivipuoli p, forms::Label* lblTuoteNoJaNimike, std::function<void()> sijoita) {
    auto muisti = std::make_shared<Muisti>();
    forms::TDBGrid& g = w.grdTuoterivit;
    // Rows are typed into the grid's new-row line and deleted in the grid itself.
    g.setAllowAddNew(true);
    g.setAllowDelete(true);
    const QString ikkuna = p.ikkuna;
    g.BeforeColUpdate = [p, muisti, ikkuna](int c, const QVariant& vanha, int& cancel) {
        muisti->vanha = vanha;
        // A product number of blanks only (a stray Space, such as the one pressed after a
        // dispatch's or an arrival's access key once the keys have gone on to the rows) is
        // not taken: a row keeps its product, the new-row line stays empty, and the save
        // makes no product card without a number of it.
        const QString uusi = p.grid->Columns(c).Text();
        if (c == 0 && !uusi.isEmpty() && rt::Trim(uusi).isEmpty()) {
            cancel = 1;
            return;
        }
        EuroBasYht2::suojattu(4064, ikkuna, QStringLiteral("grdTuoterivit_BeforeColUpdate"),
                              [&] { tarkista(p, c, cancel); });
    };
    g.AfterColUpdate = [p, muisti, ikkuna](int c) {
        try {
            sarakePaivitetty(p, *muisti, c);
        } catch (const korvio::RuntimeError&) {
            forms::setMousePointer(forms::vbDefault);
            EuroBasYht2::se_Pulma(5102, ikkuna, QStringLiteral("grdTuoterivit_AfterColUpdate"));
        }
    };
    g.KeyDown = [p, &g](int& key, int shift) {
        (void)shift;
        p.tila->SiirrySeuraavaan = !(key == forms::vbKeyUp || key == forms::vbKeyDown);
        int viimeinen = -1;
        for (int i = g.ColumnCount() - 1; i >= 0; --i)
            if (g.Columns(i).Visible()) {
                viimeinen = i;
                break;
            }
        if ((key == forms::vbKeyReturn || key == forms::vbKeyRight) && g.Col() == viimeinen)
            p.tila->RivinLopussa = true;
    };
    // The decimal key types the decimal comma in the numeric columns.
    g.KeyPress = [p, &g](int& ascii) {
        if (ascii == '.' && p.numeerinen(g.Col())) ascii = ',';
    };
    g.KeyUp = [&w, p, &g](int& key, int shift) {
        w.LsNappainkomennot(key, shift);
        if (p.tila->RivinLopussa && (key == forms::vbKeyReturn || key == forms::vbKeyRight)) {
            p.tila->RivinLopussa = false;
            yrita([&] { g.setCurrentRow(g.currentRow() + 1); });
            yrita([&] { g.setCol(0); });
        }
        if (key == forms::vbKeyF8 && shift == 0 && g.Col() <= 2) {
            const int sarake = g.Col();
            Hakutulos::HaeTuotetta(sarake, g.Text());
        }
    };
    g.Change = [sijoita] {
        merkitseMuutos();
        sijoita();
    };
    g.AfterDelete = [] {
        if (!Aloitus::gSilmukassa) Syotto::LaskeSummat();
    };
    // The total boxes follow the grid's sideways scroll, so each stays under its own column.
    g.Scrolled = [sijoita] { sijoita(); };
    g.ColResize = [p, sijoita](int, int&) {
        sijoita();
        if (p.osto)
            Syotto::TallennaSaraleveydetOsTi();
        else
            Syotto::TallennaSaraleveydetMyTi();
    };
    kehys(g, w.pnlTuoterivit);
    w.datTuoterivit.Reposition = [p, &w, lblTuoteNoJaNimike] {
        rivinOtsikko(p, w.lblRivi, lblTuoteNoJaNimike);
    };
}

// The stock panels of the sales window follow the row's product when the option is on.
void varastoluukut(frmMyyntitilaus& w) {
    try {
        if (!Tilausoptiot::naytaVarastotilanne()) {
            w.pnlMyytavissa.setVisible(false);
            w.pnlLoppuuKesken.setVisible(false);
            return;
        }
        w.pnlMyytavissa.setVisible(true);
        const QString tuote = rt::Trim(w.grdTuoterivit.Columns(0).Text());
        if (tuote.isEmpty()) {
            w.pnlMyytavissa.setCaption(QString());
            w.pnlLoppuuKesken.setVisible(false);
            return;
        }
        KoAstuote::VarastotilanneTuotteelle(tuote, {}, {}, {}, QStringLiteral("ei varastotilanneformia"));
    } catch (const korvio::RuntimeError&) {
    }
}

// Stock status of the current row's product (F2, F3 without purchase prices).
void varastotilanne(forms::TDBGrid& g, bool ilmanOstohintoja) {
    const QString tuote = rt::Trim(g.Columns(0).Text());
    const QVariant ostohinnat = ilmanOstohintoja ? QVariant(QStringLiteral("ei ostohintoja")) : QVariant();
    if (!tuote.isEmpty()) {
        Tilausikkunat::gVarastotilanneRivilta = true;
        KoAstuote::VarastotilanneTuotteelle(tuote, {}, ostohinnat);
        return;
    }
    const QString oletus =
        forms::instance<frmTuote>().datTuote.Recordset()[QStringLiteral("Tuotenumero")].text();
    const QString vastaus =
        forms::InputBox(QStringLiteral("Tuotenumero"), QStringLiteral("Varastotilanne ruudulle"), oletus);
    if (!vastaus.isEmpty()) KoAstuote::VarastotilanneTuotteelle(vastaus, {}, ostohinnat);
}

} // namespace

void kytkeRivit(frmMyyntitilaus& w) {
    Rivipuoli p;
    p.grid = &w.grdTuoterivit;
    p.dat = &w.datTuoterivit;
    p.tila = &w.rivitila;
    p.txtAsno = &w.txtAsno;
    p.ikkuna = w.Name();
    kytkeRivigridi(w, p, nullptr, [&w] { w.SijoitaSummaluukutMyTi(); });
    w.grdTuoterivit.RowColChange = [&w](const QVariant&, int) { varastoluukut(w); };
    w.mnuTuotteenVarastotilanne.Click = [&w] { varastotilanne(w.grdTuoterivit, false); };
    w.mnuVarastotilanneIlmanOstohintoja.Click = [&w] { varastotilanne(w.grdTuoterivit, true); };
    w.mnuTuotteenVarastotilanne.setEnabled(true);
    w.mnuVarastotilanneIlmanOstohintoja.setEnabled(true);
}

void kytkeRivit(frmOstotilaus& w) {
    Rivipuoli p;
    p.osto = true;
    p.grid = &w.grdTuoterivit;
    p.dat = &w.datTuoterivit;
    p.tila = &w.rivitila;
    p.txtValuuttakurssi = &w.txtValuuttakurssi;
    p.ikkuna = w.Name();
    kytkeRivigridi(w, p, &w.lblTuoteNoJaNimike, [&w] { w.SijoitaSummaluukutOsTi(); });
    w.mnuTuotteenVarastotilanne.Click = [&w] { varastotilanne(w.grdTuoterivit, false); };
    w.mnuVarastotilanneIlmanOstohintoja.Click = [&w] { varastotilanne(w.grdTuoterivit, true); };
    w.mnuTuotteenVarastotilanne.setEnabled(true);
    w.mnuVarastotilanneIlmanOstohintoja.setEnabled(true);
}

} // namespace Tilaussyotto
