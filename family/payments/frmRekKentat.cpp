/*
 * Lays out one label and one list per register field in columns of twelve, and returns the chosen
 * list positions as numbers. Tayta must run before Valinnat, since it sets m_kenttia, the count
 * that both loops run over. The buttons only hide the window and leave the outcome in the shared
 * gPeruttu, so the caller can read the flag and then the lists.
 */
#include "family/payments/frmRekKentat.h"

#include "shell/frmPerustiedot.h"

namespace {

constexpr int kRekRivinKorkeus = 660;
constexpr int kRekRivejaSarakkeessa = 12;
constexpr int kRekSarakkeenLeveys = 3000;

} // namespace

frmRekKentat::frmRekKentat() : Form(QStringLiteral("frmRekKentat")) {
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.Click = [this] { cmdPeruuta_Click(); };
}

void frmRekKentat::Tayta(const db::Recordset& rs, const QStringList& lahdekentat) {
    m_kenttia = rs.FieldCount();
    for (int k = 0; k < m_kenttia; ++k) {
        // Elements loaded by an earlier call are used again; only the missing ones are loaded.
        if (!lstRekKentat.exists(k)) {
            lblKentta.Load(k);
            lstRekKentat.Load(k);
        }
        // Columns fill downwards: k = 14 is column 1, row 2, so x = 120 + 3120 = 3240 and y = 120
        // + 2 * 660 = 1440.
        const int x = 120 + (k / kRekRivejaSarakkeessa) * (kRekSarakkeenLeveys + 120);
        const int y = 120 + (k % kRekRivejaSarakkeessa) * kRekRivinKorkeus;
        lblKentta[k].Move(x, y, 1300, 255);
        lblKentta[k].setCaption(rs.Fields(k).Name());
        lblKentta[k].setVisible(true);
        forms::ListBox& l = lstRekKentat[k];
        l.Move(x + 1350, y, kRekSarakkeenLeveys - 1350, kRekRivinKorkeus - 60);
        l.Clear();
        l.AddItem(QStringLiteral("(ei tuoda)"));
        for (const QString& nimi : lahdekentat)
            l.AddItem(nimi);
        l.setListIndex(0);
        l.setVisible(true);
    }
    // Rounded up: 13 fields give (13 + 11) / 12 = 2 columns. Without fields one column's width is
    // still kept.
    const int sarakkeita = qMax(1, (m_kenttia + kRekRivejaSarakkeessa - 1) / kRekRivejaSarakkeessa);
    const int oikea = 120 + sarakkeita * (kRekSarakkeenLeveys + 120);
    cmdOK.Move(oikea, 120, 1200, 375);
    cmdPeruuta.Move(oikea, 600, 1200, 375);
    Move(0, 0, oikea + 1500, 120 + qMin(m_kenttia, kRekRivejaSarakkeessa) * kRekRivinKorkeus + 900);
}

QList<int> frmRekKentat::Valinnat() const {
    QList<int> out;
    // A list with no selection has ListIndex -1, which counts as 0, not imported.
    for (int k = 0; k < m_kenttia; ++k)
        out << qMax(0, lstRekKentat[k].ListIndex());
    return out;
}

void frmRekKentat::cmdOK_Click() {
    Perusasetukset::gPeruttu = false;
    Hide();
}

void frmRekKentat::cmdPeruuta_Click() {
    Perusasetukset::gPeruttu = true;
    Hide();
}
