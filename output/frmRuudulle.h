// Screen grid windows: any recordset in a read-only grid with a sum box under every Double
// column. frmRuudulle is a child window of the main window that stays open beside the
// user's work; frmRuudulleModaalinen is its modal twin, which hides price columns from
// restricted users.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

#include <QVector>
#include <functional>

namespace db {
class Recordset;
}

// The controls and the placement both windows share.
class RuudulleIkkuna : public forms::Form {
  public:
    RuudulleIkkuna(const QString& nimi, bool modaalinen);

    forms::DataControl datRuudulle{this, "datRuudulle", {120, 3960, 2000, 345}};
    forms::Panel3D SSPanel1{this, "SSPanel1", {0, 0, 4680, 1350}};
    forms::DBGrid grdRuudulle{&SSPanel1, "grdRuudulle", {30, 30, 4620, 1290}};
    forms::ControlArray<forms::Panel3D> lblSumma{this, "lblSumma", 1};

    // Binds the recordset, builds one sum box per column (shown under Double columns with
    // the column's sum) and sets the caption when one is given.
    void taytaTulos(const db::Recordset& rs, const QString& otsikko);
    // Every column (width − vapaa) / column count wide when the window is wider than vapaa.
    void jaaLeveydet(int vapaa);
    // Places the panel under the top reserve and the visible columns' boxes under them.
    // A summed column is first widened to show its heading and every digit of its largest
    // value and of its sum, a text column its heading and its longest text (a user's own
    // narrowing, `leveytaLevennetaan` false, stands).
    void AsetaSummaluukut(bool leveytaLevennetaan = true);
    // Left, top, width and height from the main window's inner size, when the state is normal.
    void sijoitaPaaikkunaan();
    // The columns keep the widths a caller gave them when the window is resized (until the
    // window is loaded again); otherwise a resize shares the width evenly.
    void pidaSarakeleveydet() { m_omatLeveydet = true; }

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

    bool m_modaalinen;
    bool m_omatLeveydet = false;
    // The widest text of each summed column (twips): its heading, its largest and smallest
    // value and its sum as shown; of a text column its heading and longest text; 0 for the
    // other columns.
    QVector<int> m_tarve;
};

class frmRuudulle : public RuudulleIkkuna {
  public:
    frmRuudulle();
};

class frmRuudulleModaalinen : public RuudulleIkkuna {
  public:
    frmRuudulleModaalinen();
    forms::CommandButton cmdSulje{this, "cmdSulje", {4005, 105, 795, 360}};
    // The accept button of a journal on the screen: "Tulosta" clears gPeruttu and closes the
    // window, so that its caller prints what it showed. Hidden unless the caller shows it.
    forms::CommandButton cmdTulosta{this, "cmdTulosta", {3090, 105, 795, 360}};

    // Fills a fresh window with rs (the caption when one is given), places it, hides the
    // price columns from a restricted role, lets `ennen` adjust it and shows it modally.
    // Failures reach the caller.
    static void naytaTulos(const db::Recordset& rs, const QString& otsikko,
                           const std::function<void(frmRuudulleModaalinen&)>& ennen = {});

  protected:
    void Form_Load() override;
};

namespace EuroBasYht2 {

// Shows rs in frmRuudulle (a fresh window replaces an open one) and returns at once.
// eiViestia: an empty recordset ends silently instead of "Ei tulostettavia rivejä.".
void se_RsRuudulle(const db::Recordset& rs, bool eiViestia = false, const QString& otsikko = QString());
// Shows rs in frmRuudulleModaalinen and returns when the user closes it. Under product
// code XA every column whose caption contains "hinta" (any letter case) is hidden from a
// user who is not the main user, unless the seller's or viewer's option lets them see the
// sales prices.
void se_RsRuudulleModaalinen(const db::Recordset& rs, bool eiViestia = false,
                             const QString& otsikko = QString());

// Whether a column of this caption is hidden from the role of this run in the modal grid.
bool fe_PiilotetaankoHintasarake(const QString& otsikko);

} // namespace EuroBasYht2

namespace EuroBasYhteinen {
// Places the panel and the sum boxes of frmRuudulle, or of the modal twin when modaalinen.
void se_RsRuudulleAsetaSummaluukut(bool modaalinen = false);
} // namespace EuroBasYhteinen
