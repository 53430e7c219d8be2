// Settings (.oma) files as the program reads and writes them: a setting read by key
// (fe_LueIni, fe_IniLue), a setting written into the file (se_IniKirjoita), the file read
// as a dialog's form state (se_LueFormi), as a grid-width file into the first grid of a
// window (se_LueGridLeveydet) and as a window-place file for the open child windows
// (se_LueIkkunoidenPaikat). The input's first line is the value written; the rest is the
// file. Promises checked: after a write the file holds the line "key = value" and every
// other line's text as it was; a dialog's state saved and read back into a fresh dialog
// gives the same controls; a window placed from the file lies inside the main window; a
// shown grid column is never narrower than the shortest width the reader allows.
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

namespace {

// A dialog with a control of each kind whose state the form-state file keeps.
class frmAsetukset : public forms::Form {
  public:
    frmAsetukset() : Form(QStringLiteral("frmAsetukset")) {
        txtMuistio.setMultiLine(true);
        cboLista.setStyle(forms::vbComboDropdownList);
        for (auto* c : {&cboLista, &cboVapaa}) {
            c->AddItem(QStringLiteral("Yksi"));
            c->AddItem(QStringLiteral("Kaksi"));
        }
        lstRyhma.AddItem(QStringLiteral("A"));
        lstRyhma.AddItem(QStringLiteral("B"));
        grdRivit.setColumnCount(4);
    }
    forms::TextBox txtNimi{this, "txtNimi", {120, 420, 3000, 315}};
    forms::TextBox txtMuistio{this, "txtMuistio", {120, 840, 3000, 855}};
    forms::CheckBox chkKysy{this, "chkKysy", {120, 1800, 3000, 255}};
    forms::ComboBox cboLista{this, "cboLista", {120, 2160, 3000, 315}};
    forms::ComboBox cboVapaa{this, "cboVapaa", {120, 2580, 3000, 315}};
    forms::ListBox lstRyhma{this, "lstRyhma", {120, 3000, 3000, 600}};
    forms::ControlArray<forms::OptionButton> optLaji{this, "optLaji", 3};
    forms::ControlArray<forms::TextBox> txtLiita{this, "txtLiita", 3};
    forms::TDBGrid grdRivit{this, "grdRivit", {3240, 2200, 3000, 2000}};
};

class frmMDIAsetukset : public forms::MDIForm {
  public:
    frmMDIAsetukset() : MDIForm(QStringLiteral("frmMDI")) {}
};
class frmTuote : public forms::Form {
  public:
    frmTuote() : Form(QStringLiteral("frmTuote")) { setMDIChild(true); }
};

QList<QVariant> tila(const frmAsetukset& f) {
    QList<QVariant> t;
    for (const forms::Control* c : f.Controls())
        t << c->defaultValue();
    return t;
}

// The file's lines without those that begin with the written key.
QStringList muutRivit(const QString& polku, const QString& avain) {
    QStringList l = rt::readLines(polku);
    l.removeIf([&](const QString& r) { return r.startsWith(avain + QStringLiteral(" = ")); });
    return l;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QByteArray kaikki = fuzz::tavut(data, size);
    const qsizetype rivinvaihto = kaikki.indexOf('\n');
    QString arvo = rivinvaihto < 0 ? QString() : QString::fromUtf8(kaikki.left(rivinvaihto));
    arvo.remove(QLatin1Char('\r')); // a value typed into a box has no line break
    const QByteArray tiedosto = rivinvaihto < 0 ? kaikki : kaikki.mid(rivinvaihto + 1);
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("perus.oma");
    fuzz::kirjoita(polku, tiedosto);

    // Reading settings by key.
    for (const char* avain : {"LOGO", "Logo", "txtNimi", "LEVEYS0", " MYYNTITILAUSSOVITUS "}) {
        (void)EuroBasYht2::fe_LueIni(polku, {}, QString::fromUtf8(avain));
        (void)EuroBasYht2::fe_IniLue(polku, {}, QString::fromUtf8(avain));
    }

    // The file as a window-place file of the open child windows, and as the grid widths and
    // the form state of a dialog.
    forms::instance<frmMDIAsetukset>().Show();
    auto& tuote = forms::instance<frmTuote>();
    tuote.Show();
    tuote.Move(0, 0, 1000, 1000);
    fuzz::raportit().clear();
    EuroBasYhteinen::se_LueIkkunoidenPaikat(QStringLiteral("perus.oma"));
    // Whatever place the file holds, the window stays inside the main window's inner area
    // (unless the reading stopped at a failure it reported).
    if (const forms::MDIForm* paa = forms::MainWindow();
        paa && fuzz::raportit().isEmpty() && tuote.WindowState() == forms::vbNormal)
        VAATII(tuote.Left() >= 0 && tuote.Top() >= 0 && tuote.Left() + tuote.Width() <= paa->ScaleWidth() &&
                   tuote.Top() + tuote.Height() <= paa->ScaleHeight(),
               QStringLiteral("the window lies outside the main window: %1, %2, %3, %4")
                   .arg(tuote.Left())
                   .arg(tuote.Top())
                   .arg(tuote.Width())
                   .arg(tuote.Height()));
    auto& dialogi = forms::instance<frmAsetukset>();
    EuroBasYht2::se_LueGridLeveydet(dialogi, polku);
    for (int n = 0; n < dialogi.grdRivit.ColumnCount(); ++n)
        if (dialogi.grdRivit.Columns(n).Visible())
            VAATII(dialogi.grdRivit.Columns(n).Width() >= 60,
                   QStringLiteral("column %1 width %2").arg(n).arg(dialogi.grdRivit.Columns(n).Width()));
    EuroBasYht2::se_LueFormi(polku, dialogi);
    const QString tilaPolku = Globaalit::gFirmanPolku + QStringLiteral("tila.oma");
    EuroBasYht2::se_TallennaFormi(tilaPolku, dialogi);
    const QList<QVariant> ennen = tila(dialogi);
    dialogi.Unload();
    auto& uusi = forms::instance<frmAsetukset>();
    EuroBasYht2::se_LueFormi(tilaPolku, uusi);
    VAATII(tila(uusi) == ennen, "the dialog's state does not read back the same");

    // A setting written: the line is there and every other line's text is as it was.
    const QString avain = (size > 0 && data[0] & 1) ? QStringLiteral("LOGO") : QStringLiteral("Logo");
    QStringList muut;
    try {
        muut = muutRivit(polku, avain);
    } catch (const korvio::RuntimeError&) {
        return 0;
    }
    // Reading may have reported a number beyond the double range (Overflow): only the
    // write's own failures count here.
    fuzz::raportit().clear();
    EuroBasYht2::se_IniKirjoita(polku, {}, avain, arvo);
    VAATII(fuzz::raportit().isEmpty(), "writing a setting failed");
    const QStringList jalkeen = rt::readLines(polku);
    VAATII(jalkeen.contains(avain + QStringLiteral(" = ") + arvo), "the written line is not there: " + arvo);
    VAATII(muutRivit(polku, avain) == muut, "other lines of the file changed");
    return 0;
}
