#include "family/reports/tools/frmEuroHakemisto.h"

#include "foundation/Dialogit.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/UusiYritys.h"
#include "shell/frmPerustiedot.h"

#include <QDir>
#include <QFileInfo>

frmEuroHakemisto::frmEuroHakemisto() : Form(QStringLiteral("frmEuroHakemisto")) {
    setCaption(QStringLiteral("Euroaineiston hakemisto"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 5760, 2130);
    lblOhje.setCaption(QStringLiteral("Euroiksi muunnettu aineisto kopioidaan hakemistoon:"));
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] { cmdOK_Click(); });
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Unload();
    };
}

void frmEuroHakemisto::cmdOK_Click() {
    const QString nimi = txtEuroHakemisto.Text().trimmed();
    // One new folder directly under the data root: a copy never goes into a folder that
    // already holds something. It is built in a hidden folder beside it, which a failed or
    // declined run takes away again.
    if (nimi.isEmpty()) {
        forms::MsgBox(QStringLiteral("Anna uuden hakemiston nimi ilman kenoviivoja."), forms::vbExclamation,
                      Caption());
        return;
    }
    // The copy is a company of the data root: its folder is named as a new company's is, so
    // that the company list shows it ("~", a path or a hidden name that begins with a dot
    // would make it somewhere else, or where the list never looks).
    if (const QString kielto = Aloitus::fe_YrityskansionKielto(nimi, lblAppPath.Caption()); !kielto.isEmpty()) {
        forms::MsgBox(kielto, forms::vbExclamation, Caption());
        return;
    }
    const QString kohde = lblAppPath.Caption() + nimi;
    if (QFileInfo::exists(kohde) || QFileInfo::exists(rt::findPath(kohde))) {
        forms::MsgBox(QStringLiteral("Hakemisto ") + kohde + QStringLiteral(" on jo olemassa. Anna toinen nimi."),
                      forms::vbExclamation, Caption());
        return;
    }
    try {
        m_tyo = std::make_unique<EuroBasYhteinen::Rakennuskansio>(lblAppPath.Caption(), nimi,
                                                                  EuroBasYhteinen::kEurokopioTyo);
    } catch (const korvio::RuntimeError& e) {
        forms::MsgBox(QStringLiteral("Hakemistoa ") + kohde + QStringLiteral(" ei voi luoda.\n\n") +
                          korvio::userMessage(e.number, e.description),
                      forms::vbExclamation, Caption());
        return;
    }
    m_kohde = kohde;
    Perusasetukset::gPeruttu = false;
    Hide();
}
