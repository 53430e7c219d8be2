// The screen grid windows and the two routines that fill them.
#include "output/frmRuudulle.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Backend.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "shell/Roolit.h"
#include "shell/frmPerustiedot.h"

#include <algorithm>

namespace {

// Shows a recordset in a read-only grid and keeps a row of sum boxes lined up under its columns,
// in a child window or in a modal one. One pass over the rows gives each column's sum and the text
// width it needs; the columns then get equal shares of the window, and those too narrow for their
// need are widened. The order is fill, place, share, widen: sharing overwrites widths, so the
// widening has to follow it. The modal path also hides price columns and does all its work before
// Show, which blocks.
constexpr int kBoksinKorkeus = 300;
constexpr int kBoksinEtaisyys = 350; // box top above the inner bottom edge
constexpr int kValitsinkaista = 320; // record selectors and border before the first column
constexpr int kSolunVara = 240;      // a cell's and a heading's margins around the text
constexpr int kSuikale = 100;        // a column narrowed to a sliver on purpose stays so
constexpr int kPisinNaytettava = 40; // characters of a text column's longest value shown whole

} // namespace

RuudulleIkkuna::RuudulleIkkuna(const QString& nimi, bool modaalinen) : Form(nimi), m_modaalinen(modaalinen) {
    setCaption(QStringLiteral("Tuloste ruudulle"));
    Move(0, 0, 6975, 4965);
    SSPanel1.setCaption(QString());
    datRuudulle.setConnect(QStringLiteral("Access 2000;"));
    datRuudulle.setVisible(false);
    grdRuudulle.setDataSource(&datRuudulle);
    grdRuudulle.setAllowAddNew(false);
    grdRuudulle.setAllowDelete(false);
    grdRuudulle.setAllowUpdate(false);
    lblSumma[0].Move(kValitsinkaista, 4000, 1485, kBoksinKorkeus);
    lblSumma[0].setCaption(QString());
    lblSumma[0].setVisible(false);
    // A column the user drags must keep its width, so the boxes follow with false; the default
    // argument would push a narrowed column back to its needed width.
    grdRuudulle.ColResize = [this](int, int&) { AsetaSummaluukut(false); };
}

void RuudulleIkkuna::Form_Load() {
    m_omatLeveydet = false;
    Aloitus::AsetaConnect(*this);
}

void RuudulleIkkuna::Form_Activate() {
    AsetaSummaluukut();
}

void RuudulleIkkuna::Form_Resize() {
    if (WindowState() == forms::vbMinimized) return;
    // The modal window keeps its column widths on a resize. The child shares its width anew unless
    // a caller has claimed the widths with pidaSarakeleveydet; AsetaSummaluukut then widens the
    // columns that came out too narrow.
    if (!m_modaalinen && !m_omatLeveydet) jaaLeveydet(1500);
    AsetaSummaluukut();
}

void RuudulleIkkuna::taytaTulos(const db::Recordset& rs, const QString& otsikko) {
    datRuudulle.setRecordset(rs);
    grdRuudulle.ReBind();
    const int n = grdRuudulle.ColumnCount();
    QVector<double> summat(n, 0.0);
    // Both extremes are kept because the smallest value can have the longest text: with 3 and
    // -12.5, "-12.50" needs more room than "3.00". They start from 0, so a column of positive
    // values has 0 as its smallest; they serve only the width, never a shown result.
    QVector<double> suurin(n, 0.0), pienin(n, 0.0);
    QVector<bool> summataan(n, false);
    // The longest text of each text column (a name of a statistic): its column is widened to
    // show it whole, up to kPisinNaytettava characters; a longer one shows whole on hover.
    QVector<bool> teksti(n, false);
    QVector<QString> pisin(n);
    // A grid column beyond the recordset's fields stays unflagged, so the walk below never asks
    // for its field.
    for (int i = 0; i < n && i < rs.FieldCount(); ++i) {
        summataan[i] = rs.Fields(i).Type() == db::dbDouble;
        teksti[i] = rs.Fields(i).Type() == db::dbText;
    }
    db::Recordset klooni = rs.Clone();
    if (klooni.RecordCount() > 0) klooni.MoveFirst();
    // An empty recordset skips the walk: the sums stay 0 and the text columns get no longest
    // value.
    while (klooni.RecordCount() > 0 && !klooni.Eof()) {
        for (int i = 0; i < n; ++i) {
            if (teksti[i]) {
                const QString t = klooni.Fields(i).text().left(kPisinNaytettava);
                // Length is counted in characters after the cut, and the first of equally long
                // texts stays. A text of 55 characters competes as its first 40.
                if (t.size() > pisin[i].size()) pisin[i] = t;
            }
            if (!summataan[i]) continue;
            const db::Field f = klooni.Fields(i);
            if (f.isNull()) continue;
            const double arvo = f.asDouble();
            summat[i] += arvo;
            suurin[i] = std::max(suurin[i], arvo);
            pienin[i] = std::min(pienin[i], arvo);
        }
        klooni.MoveNext();
    }
    m_tarve = QVector<int>(n, 0);
    const forms::Backend& piirto = forms::backend();
    for (int i = 0; i < n; ++i) {
        // Box 0 comes with the control array, which is declared with one element, so only the
        // later ones are loaded.
        if (i > 0) lblSumma.Load(i);
        forms::Panel3D& laatikko = lblSumma[i];
        laatikko.setVisible(false);
        forms::GridColumn& sarake = grdRuudulle.Columns(i);
        if (summataan[i]) {
            m_tarve[i] = piirto.textWidth(grdRuudulle.Font(), sarake.Caption());
            sarake.setNumberFormat(QStringLiteral("0.00"));
            laatikko.setCaption(rt::Format(summat[i], QStringLiteral("### ### ##0.00")));
            laatikko.setVisible(true);
            for (double arvo : {suurin[i], pienin[i]})
                m_tarve[i] = std::max(m_tarve[i], piirto.textWidth(grdRuudulle.Font(),
                                                                   rt::Format(arvo, QStringLiteral("0.00"))));
            // The sum is measured in the box's own font and with its grouped number format, as it
            // can need more room than any single value.
            m_tarve[i] = std::max(m_tarve[i], piirto.textWidth(laatikko.Font(), laatikko.Caption()));
        } else if (teksti[i] && !pisin[i].isEmpty()) {
            // A text column with no text in any row keeps the need 0 and so is not widened even
            // for its heading.
            m_tarve[i] = std::max(piirto.textWidth(grdRuudulle.Font(), sarake.Caption()),
                                  piirto.textWidth(grdRuudulle.Font(), pisin[i]));
        }
    }
    if (!otsikko.isEmpty()) setCaption(otsikko);
}

// Hidden columns count in the division too. For example, a width of 6975 with vapaa 1500 and five
// columns gives 5475 / 5 = 1095 each; a remainder is left unused.
void RuudulleIkkuna::jaaLeveydet(int vapaa) {
    const int n = grdRuudulle.ColumnCount();
    if (Width() <= vapaa || n == 0) return;
    const int leveys = (Width() - vapaa) / n;
    for (int i = 0; i < n; ++i)
        grdRuudulle.Columns(i).setWidth(leveys);
    grdRuudulle.Refresh();
}

// Can be called at any time: before the first fill m_tarve is empty, so nothing is widened, and
// the box loop stops at the first column without a box.
void RuudulleIkkuna::AsetaSummaluukut(bool leveytaLevennetaan) {
    if (leveytaLevennetaan)
        for (int i = 0; i < grdRuudulle.ColumnCount() && i < m_tarve.size(); ++i) {
            forms::GridColumn& sarake = grdRuudulle.Columns(i);
            const int tarve = m_tarve[i] + kSolunVara;
            // Widens only, never narrows. A need of 1000 asks for 1240 with the margins: a column
            // of 900 grows to 1240, one of 1500 stays, and one of 80 counts as a sliver and is
            // left alone.
            if (m_tarve[i] > 0 && sarake.Visible() && sarake.Width() >= kSuikale && sarake.Width() < tarve)
                sarake.setWidth(tarve);
        }
    const int ylavara = m_modaalinen ? 600 : 0;
    // The panel ends 400 above the inner bottom edge in both windows: the modal one starts at 600,
    // below its buttons, and is 1000 shorter than the window. The boxes start at 350 and are 300
    // high, which leaves 50 above and below them.
    const int alavara = m_modaalinen ? 1000 : 400;
    const int korkeus = ScaleHeight();
    if (korkeus > alavara) {
        SSPanel1.Move(0, ylavara, ScaleWidth(), korkeus - alavara);
        grdRuudulle.Move(30, 30, std::max(0, SSPanel1.Width() - 60), std::max(0, SSPanel1.Height() - 60));
    }
    int vasen = kValitsinkaista;
    for (int i = 0; i < grdRuudulle.ColumnCount(); ++i) {
        if (!lblSumma.exists(i)) return;
        forms::Panel3D& laatikko = lblSumma[i];
        const forms::GridColumn& sarake = grdRuudulle.Columns(i);
        if (sarake.Visible()) {
            laatikko.Move(vasen, korkeus - kBoksinEtaisyys, sarake.Width(), kBoksinKorkeus);
            // Only visible columns move the left edge on, so the boxes after a hidden column close
            // up as the grid's columns do.
            vasen += sarake.Width();
        } else {
            laatikko.setVisible(false);
        }
    }
}

// A maximized or minimized window is left as it is. With a main window of 10000 by 8000 inside,
// this one becomes 8000 wide and 6400 high.
void RuudulleIkkuna::sijoitaPaaikkunaan() {
    if (WindowState() != forms::vbNormal) return;
    forms::MDIForm* paa = forms::MainWindow();
    if (!paa) return;
    const int w = paa->ScaleWidth();
    const int h = paa->ScaleHeight();
    Move(w / 10, w / 10, w * 8 / 10, h * 8 / 10);
}

frmRuudulle::frmRuudulle() : RuudulleIkkuna(QStringLiteral("frmRuudulle"), false) {
    setMDIChild(true);
}

frmRuudulleModaalinen::frmRuudulleModaalinen()
    : RuudulleIkkuna(QStringLiteral("frmRuudulleModaalinen"), true) {
    cmdSulje.setCaption(QStringLiteral("&Sulje"));
    cmdSulje.setCancel(true);
    cmdSulje.Click = [this] { Unload(); };
    cmdTulosta.setCaption(QStringLiteral("Tulosta"));
    cmdTulosta.setVisible(false);
    cmdTulosta.Click = [this] {
        // Cleared before the unload, which ends the modal Show the caller is waiting in. The close
        // button leaves the flag alone, so a caller that tells the two apart must set it to true
        // before showing the window.
        Perusasetukset::gPeruttu = false;
        Unload();
    };
}

void frmRuudulleModaalinen::Form_Load() {
    RuudulleIkkuna::Form_Load();
    cmdSulje.setEnabled(true);
}

void frmRuudulleModaalinen::naytaTulos(const db::Recordset& rs, const QString& otsikko,
                                       const std::function<void(frmRuudulleModaalinen&)>& ennen) {
    if (frmRuudulleModaalinen* vanha = forms::loadedInstance<frmRuudulleModaalinen>()) vanha->Unload();
    frmRuudulleModaalinen& w = forms::instance<frmRuudulleModaalinen>();
    w.taytaTulos(rs, otsikko);
    // Placed first, so that the columns share the width the user will see.
    w.sijoitaPaaikkunaan();
    w.jaaLeveydet(700);
    w.AsetaSummaluukut();
    db::Recordset sidottu = w.datRuudulle.Recordset();
    sidottu.MoveLast();
    sidottu.MoveFirst();
    // Hidden only after the widths were shared, so a price column's share is not given to the
    // others.
    for (int i = 0; i < w.grdRuudulle.ColumnCount(); ++i) {
        forms::GridColumn& c = w.grdRuudulle.Columns(i);
        if (EuroBasYht2::fe_PiilotetaankoHintasarake(c.Caption())) c.setVisible(false);
    }
    if (Aloitus::nykyinenRooli() == Aloitus::Rooli::Katsoja) w.cmdSulje.setEnabled(true);
    // Runs after the hiding, so the caller has the last word on which columns show.
    if (ennen) ennen(w);
    // Lays out again after the hiding and the caller's changes. It also widens: a column that
    // `ennen` made narrower than its need grows back unless it is below kSuikale.
    w.AsetaSummaluukut();
    w.Show(forms::vbModal);
}

namespace EuroBasYht2 {

namespace {
// True tells the caller to stop; the message is the only thing eiViestia changes.
bool tyhja(const db::Recordset& rs, bool eiViestia) {
    if (rs.RecordCount() > 0) return false;
    if (!eiViestia)
        forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation,
                      QStringLiteral("Tulostus ruudulle"));
    return true;
}

void alkuunJaLoppuun(RuudulleIkkuna& w) {
    db::Recordset rs = w.datRuudulle.Recordset();
    rs.MoveLast();
    rs.MoveFirst();
}
} // namespace

bool fe_PiilotetaankoHintasarake(const QString& otsikko) {
    if (Globaalit::gTuotekoodi != QLatin1String("XA")) return false;
    switch (Aloitus::nykyinenRooli()) {
    case Aloitus::Rooli::Paakayttaja:
        return false;
    case Aloitus::Rooli::Myyja:
        // The option is tested before the caption, so it shows this role every column, whatever
        // kind of price the caption names. Without it the role falls through to the caption test,
        // as do roles not listed here.
        if (Aloitus::fe_Optio(QStringLiteral("chkMyyjaF2myyntihinnat"))) return false;
        break;
    case Aloitus::Rooli::Katsoja:
        if (Aloitus::fe_Optio(QStringLiteral("chkKatsojaF2myyntihinnat"))) return false;
        break;
    default:
        break;
    }
    // Price columns are hidden whatever the letter case of their caption.
    return otsikko.contains(QLatin1String("hinta"), Qt::CaseInsensitive);
}

void se_RsRuudulle(const db::Recordset& rs, bool eiViestia, const QString& otsikko) {
    suojattu(2012, QStringLiteral("euro"), QStringLiteral("se_RsRuudulle"), [&] {
        if (tyhja(rs, eiViestia)) return;
        if (frmRuudulle* vanha = forms::loadedInstance<frmRuudulle>()) vanha->Unload();
        frmRuudulle& w = forms::instance<frmRuudulle>();
        w.taytaTulos(rs, otsikko);
        // This Show is not modal and returns at once, so placing and sharing can follow it; in the
        // modal window the same steps have to come first.
        w.Show();
        w.sijoitaPaaikkunaan();
        w.jaaLeveydet(1500);
        w.AsetaSummaluukut();
        alkuunJaLoppuun(w);
    });
}

void se_RsRuudulleModaalinen(const db::Recordset& rs, bool eiViestia, const QString& otsikko) {
    suojattu(2013, QStringLiteral("euro"), QStringLiteral("se_RsRuudulleModaalinen"), [&] {
        if (tyhja(rs, eiViestia)) return;
        frmRuudulleModaalinen::naytaTulos(rs, otsikko);
    });
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {
void se_RsRuudulleAsetaSummaluukut(bool modaalinen) {
    // The casts give both branches one pointer type. A window that is not loaded gives null, and
    // then nothing is done.
    RuudulleIkkuna* w = modaalinen
                            ? static_cast<RuudulleIkkuna*>(forms::loadedInstance<frmRuudulleModaalinen>())
                            : static_cast<RuudulleIkkuna*>(forms::loadedInstance<frmRuudulle>());
    if (w) w->AsetaSummaluukut();
}
} // namespace EuroBasYhteinen
