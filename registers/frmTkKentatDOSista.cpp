/*
 * Lets the user say where on a DOS card each field of the product register is found. Form_Load
 * builds one row per field of KoGlobaalit::gKortistoRs and fills it with the default map, the user
 * edits the boxes, and Kartta turns them back into numbers. The boxes themselves hold the map, so
 * Kartta has to be called while the form is still loaded, which is why OK hides it.
 * Perusasetukset::gPeruttu tells the opener which button ended the dialog.
 */
#include "registers/frmTkKentatDOSista.h"

#include <cmath>

#include "foundation/EuroBasYht2.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "registers/KoGlobaalit.h"
#include "shell/frmPerustiedot.h"

namespace {

// Rows start at 600 and are 350 apart. Field 17 is the last of the left column, at 600 + 17 * 350
// = 6550, and field 18 starts the right column at 600 again.
constexpr int kYla = 600;
constexpr int kVali = 350;
constexpr int kToinenSarakeAlkaen = 18;
// Left edges of the label and the three boxes in the two columns.
constexpr int kVasen[2][4] = {{120, 2520, 3420, 4420}, {5200, 7600, 8500, 9500}};

// A field name ending in "mk" is shown with the currency word in place of those letters.
QString kentanOtsikko(const QString& nimi) {
    // The test ignores case and exactly two letters are cut, so "Hintamk" and "HintaMK" both
    // become "Hinta" and the currency word.
    if (nimi.endsWith(QLatin1String("mk"), Qt::CaseInsensitive))
        return nimi.left(nimi.size() - 2) + EuroBasYht2::fe_Rahayksikko();
    return nimi;
}

// Zero and negative values show as an empty box, which Kartta reads back as 0.
QString luku(int arvo) {
    return arvo > 0 ? QString::number(arvo) : QString();
}

} // namespace

frmTkKentatDOSista::frmTkKentatDOSista() : Form(QStringLiteral("frmTkKentatDOSista")) {
    setCaption(QStringLiteral("DOS-tuotekortiston siirto Windowsille"));
    setBorderStyle(forms::vbFixedDialog);
    // Without a control box the user leaves by one of the two buttons, and both of them set
    // gPeruttu.
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 12240, kYla + kToinenSarakeAlkaen * kVali + 700);
    const QString otsikot[4] = {QStringLiteral("Win- kenttä"), QStringLiteral("DOS- kenttä"),
                                QStringLiteral("alkaen merkistä"), QStringLiteral("? merkin pituudelta")};
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 4; ++k) {
            // Headings 0 to 3 belong to the left column and 4 to 7 to the right, which needs the
            // eight labels declared in the header.
            forms::Label& l = lblOtsikko[s * 4 + k];
            l.Move(kVasen[s][k], 60, k == 0 ? 2300 : 880, 480);
            l.setWordWrap(true);
            l.setCaption(otsikot[k]);
        }
    }
    lblWinKentta[0].Move(kVasen[0][0], kYla + 30, 2350, 255);
    txtDOSkentta[0].Move(kVasen[0][1], kYla, 700, 315);
    txtAlkaen[0].Move(kVasen[0][2], kYla, 700, 315);
    txtMerkkia[0].Move(kVasen[0][3], kYla, 700, 315);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.Click = [this] { cmdPeruuta_Click(); };
}

void frmTkKentatDOSista::Form_Load() {
    EuroBasYht2::suojattu(52, QStringLiteral("frmTkKentatDOSista"), QStringLiteral("Form_Load"), [this] {
        db::Recordset& rs = KoGlobaalit::gKortistoRs;
        const int n = rs.isNothing() ? 0 : rs.FieldCount();
        m_kenttia = n;
        // The loop reads oletus[i] for every field, so the default map must have at least n
        // entries.
        const QVector<KoTiedosto::DOSkentta> oletus = KoTiedosto::fe_DOStuotekartanOletus(n);
        for (int i = 0; i < n; ++i) {
            const int s = i < kToinenSarakeAlkaen ? 0 : 1;
            // Field 20 falls in the second column: 600 + (20 - 18) * 350 = 1300, the third row
            // there.
            const int y = kYla + (i - s * kToinenSarakeAlkaen) * kVali;
            // Row 0 exists from the constructor on; the later rows have to be loaded before they
            // can be moved or filled.
            if (i > 0) {
                lblWinKentta.Load(i);
                txtDOSkentta.Load(i);
                txtAlkaen.Load(i);
                txtMerkkia.Load(i);
            }
            lblWinKentta[i].Move(kVasen[s][0], y + 30, 2350, 255);
            txtDOSkentta[i].Move(kVasen[s][1], y, 700, 315);
            txtAlkaen[i].Move(kVasen[s][2], y, 700, 315);
            txtMerkkia[i].Move(kVasen[s][3], y, 700, 315);
            for (forms::Control* c :
                 {static_cast<forms::Control*>(&lblWinKentta[i]),
                  static_cast<forms::Control*>(&txtDOSkentta[i]), static_cast<forms::Control*>(&txtAlkaen[i]),
                  static_cast<forms::Control*>(&txtMerkkia[i])})
                c->setVisible(true);
            lblWinKentta[i].setCaption(kentanOtsikko(rs.Fields(i).Name()));
            txtDOSkentta[i].setText(luku(oletus[i].rivi));
            txtAlkaen[i].setText(luku(oletus[i].alkaen));
            txtMerkkia[i].setText(luku(oletus[i].pituus));
        }
        // A product table longer than two columns of 18 rows makes the second column longer;
        // the window grows with it so that every row can be reached.
        const int rivit = qMax(qMin(n, kToinenSarakeAlkaen), n - kToinenSarakeAlkaen);
        // With 40 fields the longer column has 22 rows, so the height becomes 600 + 22 * 350 + 700
        // = 9000. With 10 fields the constructor's 7600 is kept, and the buttons still follow the
        // last row.
        setHeight(qMax(Height(), kYla + rivit * kVali + 700));
        cmdOK.Move(10800, kYla + rivit * kVali - 900, 1200, 375);
        cmdPeruuta.Move(10800, kYla + rivit * kVali - 420, 1200, 375);
    });
}

QVector<KoTiedosto::DOSkentta> frmTkKentatDOSista::Kartta() const {
    QVector<KoTiedosto::DOSkentta> kartta;
    // A number out of int's range counts as empty, never wrapped.
    const auto arvo = [](const forms::TextBox& t) {
        const double v = rt::Val(t.Text());
        // The range is tested while the value is still a double, because converting one that does
        // not fit an int is undefined. The conversion drops decimals, so 12.7 gives 12.
        return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : 0;
    };
    // Blank rows are kept as zeros, so an entry's position in the map remains its field's index.
    for (int i = 0; i < m_kenttia && txtDOSkentta.exists(i); ++i)
        kartta << KoTiedosto::DOSkentta{arvo(txtDOSkentta[i]), arvo(txtAlkaen[i]), arvo(txtMerkkia[i])};
    return kartta;
}

void frmTkKentatDOSista::cmdOK_Click() {
    EuroBasYht2::suojattu(50, QStringLiteral("frmTkKentatDOSista"), QStringLiteral("cmdOK_Click"), [this] {
        // The flag is cleared before hiding, so it is already right when the opener gets control
        // back.
        Perusasetukset::gPeruttu = false;
        Hide();
    });
}

void frmTkKentatDOSista::cmdPeruuta_Click() {
    EuroBasYht2::suojattu(51, QStringLiteral("frmTkKentatDOSista"), QStringLiteral("cmdPeruuta_Click"),
                          [this] {
                              Perusasetukset::gPeruttu = true;
                              // Nothing is read from a cancelled map, so the form can go
                              // altogether, unlike after OK.
                              Unload();
                          });
}
