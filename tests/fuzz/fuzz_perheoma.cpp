// The family's settings-style files, one line "key = value" each: a dialog's state kept by
// Tag, the month lists and the colours (Lomaketilat), a child window's place and a grid's
// column widths (Ikkunapaikat), and the euro copy's pass over a company's settings files
// (VaihdaPerustietojenHakemistopolku). The input is the file each reads. Promises checked:
// what was read, saved and read into a fresh window gives the same state (text boxes,
// month lists, window place, column widths and visibility); the euro pass keeps every line
// it has no reason to change and ends with one currency line.
#include "tests/fuzz/FuzzYritys.h"

#include "family/reports/helpers/Ikkunapaikat.h"
#include "family/reports/helpers/Lomaketilat.h"
#include "family/reports/tools/Euromuunnos.h"
#include "foundation/Globaalit.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFile>

namespace {

const QStringList kKuukaudet = {"tammikuu", "helmikuu", "maaliskuu", "huhtikuu", "toukokuu", "kesäkuu",
                                "heinäkuu", "elokuu",   "syyskuu",   "lokakuu",  "marraskuu", "joulukuu"};

// A dialog of the family with tagged text boxes, the month lists and a grid.
class frmLista : public forms::Form {
  public:
    frmLista() : Form(QStringLiteral("frmLista")) {
        txtAlku.setTag(QStringLiteral("ALKU"));
        txtLoppu.setTag(QStringLiteral("LOPPU"));
        txtMuistio.setTag(QStringLiteral("MUISTIO"));
        txtMuistio.setMultiLine(true);
        for (const QString& k : kKuukaudet) {
            listKuusta.AddItem(k);
            listKuuhun.AddItem(k);
        }
        cboLaji.setStyle(forms::vbComboDropdownList);
        cboLaji.AddItem(QStringLiteral("Yksi"));
        cboLaji.AddItem(QStringLiteral("Kaksi"));
        grdSarakkeet.setColumnCount(5);
    }
    forms::TextBox txtAlku{this, "txtAlku", {120, 120, 2000, 315}};
    forms::TextBox txtLoppu{this, "txtLoppu", {120, 480, 2000, 315}};
    forms::TextBox txtMuistio{this, "txtMuistio", {120, 840, 2000, 855}};
    forms::TextBox txtIlmanTagia{this, "txtIlmanTagia", {120, 1800, 2000, 315}};
    forms::ListBox listKuusta{this, "listKuusta", {2400, 120, 1500, 1200}};
    forms::ListBox listKuuhun{this, "listKuuhun", {4000, 120, 1500, 1200}};
    forms::ComboBox cboLaji{this, "cboLaji", {120, 2200, 2000, 315}};
    forms::CheckBox chkKaikki{this, "chkKaikki", {120, 2600, 2000, 255}};
    forms::ControlArray<forms::OptionButton> optJarjestys{this, "optJarjestys", 2};
    forms::TDBGrid grdSarakkeet{this, "grdSarakkeet", {120, 3000, 5000, 2000}};
};

QStringList tekstit(const frmLista& f) {
    return {f.txtAlku.Text(), f.txtLoppu.Text(), f.txtMuistio.Text(), f.txtIlmanTagia.Text()};
}
QList<int> kuukaudet(const frmLista& f) {
    return {f.listKuusta.ListIndex(), f.listKuuhun.ListIndex()};
}
QList<int> paikka(const forms::Form& f) {
    return {f.WindowState(), f.Height(), f.Left(), f.Top(), f.Width()};
}
QList<QPair<int, bool>> sarakkeet(forms::Grid& g) {
    QList<QPair<int, bool>> s;
    for (int n = 0; n < g.ColumnCount(); ++n)
        s.append({g.Columns(n).Width(), g.Columns(n).Visible()});
    return s;
}

// A fresh dialog in place of the old one.
frmLista& uusi() {
    if (auto* f = forms::loadedInstance<frmLista>()) f->Unload();
    return forms::instance<frmLista>();
}

// The euro pass has reason to change a line that holds the source folder, the cent
// rounding or the currency word, or ends in "mk".
bool muuttuuko(const QString& rivi, const QString& lahde) {
    return rivi.contains(lahde, Qt::CaseInsensitive) || rivi.left(18) == QStringLiteral("PENNINPYÖRISTYS = ") ||
           rivi.startsWith(QStringLiteral("RAHAYKSIKKÖ = ")) || rivi.endsWith(QLatin1String("mk"));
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
    const QByteArray tavut = fuzz::tavut(data, size);
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("lista.oma");
    const QString tila = Globaalit::gFirmanPolku + QStringLiteral("tila.oma");
    fuzz::kirjoita(polku, tavut);

    // The text boxes by Tag.
    frmLista& f = uusi();
    f.Show();
    EuroBasYht2::se_LueFormiTagilla(polku, f);
    EuroBasYht2::se_TallennaFormiTagilla(tila, f);
    const QStringList luetut = tekstit(f);
    frmLista& g = uusi();
    EuroBasYht2::se_LueFormiTagilla(tila, g);
    VAATII(tekstit(g) == luetut, "the text boxes do not read back: " + luetut.join('|') + " -> " + tekstit(g).join('|'));

    // The month lists.
    EuroBasYht2::se_LueKuukausilistat(polku, g);
    EuroBasYht2::se_TallennaKuukausilistat(tila, g);
    const QList<int> kuut = kuukaudet(g);
    frmLista& h = uusi();
    EuroBasYht2::se_LueKuukausilistat(tila, h);
    VAATII(kuukaudet(h) == kuut, "the month lists do not read back");

    // Colours: read only.
    EuroBasYhteinen::se_LueVarit(polku, h);

    // The grid's column widths, both readers.
    EuroBasYht2::se_LueGridLeveydetControl(h.grdSarakkeet, polku);
    EuroBasYht2::se_LueGridLeveydetControlTrueDBgrid(h.grdSarakkeet, polku);
    EuroBasYht2::se_TallennaGridLeveydetControlTrueDBgrid(h.grdSarakkeet, tila);
    const auto leveydet = sarakkeet(h.grdSarakkeet);
    frmLista& k = uusi();
    EuroBasYht2::se_LueGridLeveydetControlTrueDBgrid(k.grdSarakkeet, tila);
    VAATII(sarakkeet(k.grdSarakkeet) == leveydet, "the column widths do not read back");

    // The window's place.
    k.Show();
    EuroBasYht2::se_LueIkkunanPaikka(k, polku);
    EuroBasYht2::se_TallennaIkkunanPaikka(k, tila);
    const QList<int> ennen = paikka(k);
    frmLista& m = uusi();
    m.Show();
    EuroBasYht2::se_LueIkkunanPaikka(m, tila);
    VAATII(paikka(m) == ennen, "the window's place does not read back");
    m.Unload();

    // The euro copy's pass over the settings files: the file as the source company's and
    // its copy in the target folder.
    const QString lahde = Globaalit::gFirmanPolku.chopped(1);
    const QString kohde = Globaalit::gDataKansio + QStringLiteral("euro1");
    QDir(kohde).removeRecursively();
    QDir().mkpath(kohde);
    fuzz::kirjoita(kohde + QStringLiteral("/lista.oma"), tavut);
    QStringList lahteenRivit;
    try {
        lahteenRivit = rt::readLines(polku);
    } catch (const korvio::RuntimeError&) {
        return 0;
    }
    fuzz::raportit().clear();
    const bool valmis = Module2::VaihdaPerustietojenHakemistopolku(lahde, kohde);
    VAATII(valmis, "the euro pass failed on a readable file: " + fuzz::raportit().join('\n'));
    if (tavut.startsWith(QByteArray("SQLite format 3\0", 16))) return 0;
    const QStringList uudet = rt::readLines(kohde + QStringLiteral("/lista.oma"));
    VAATII(uudet.size() == lahteenRivit.size() || uudet.size() == lahteenRivit.size() + 1,
           QStringLiteral("%1 lines of %2").arg(uudet.size()).arg(lahteenRivit.size()));
    for (int i = 0; i < lahteenRivit.size(); ++i)
        if (!muuttuuko(lahteenRivit[i], lahde))
            VAATII(uudet[i] == lahteenRivit[i], "the euro pass changed the line " + lahteenRivit[i]);
    VAATII(uudet.contains(QStringLiteral("RAHAYKSIKKÖ = EURO")), "no currency line");
    return 0;
}
