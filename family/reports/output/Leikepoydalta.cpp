// The family's pastes are options of the live paste's reader and writer: the whole text is
// read (up to 64 kB), a last line without a line break counts, and a paste is written in one
// transaction or not at all.
#include "family/reports/output/Leikepoydalta.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "output/RsLeikepoyta.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"

#include <optional>

namespace {

using Kohde = EuroBasYht2::Liitostapa::Kohde;

bool kysyJatkeeksi() {
    return forms::MsgBox(QStringLiteral("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?"),
                         forms::vbYesNo, QStringLiteral("Leikepöydältä liittäminen")) == forms::vbYes;
}

// Under XB the first cell of the text is the voucher number of the pasted lines. When it
// reads as 0 the user is asked for one at each line until an answer other than "" or "0" is
// held, and that answer takes the place of every line's first cell.
void tositenumerot(QVector<QStringList>& rivit) {
    if (Globaalit::gTuotekoodi != QLatin1String("XB") || rivit.isEmpty() || rivit[0].isEmpty()) return;
    QString vastaus = rivit[0][0];
    if (rt::Val(vastaus) != 0) return;
    for (QStringList& rivi : rivit) {
        if (vastaus.isEmpty() || vastaus == QLatin1String("0"))
            vastaus = forms::InputBox(QStringLiteral("Mikä tositenumero annetaan leikepöydältä tuoduille?"));
        if (!rivi.isEmpty()) rivi[0] = vastaus;
    }
}

} // namespace

namespace EuroBasYhteinen {

void se_RsLeikepoydalta(db::Recordset& rs) {
    if (!kysyJatkeeksi()) return;
    const std::optional<QString> teksti = EuroBasYht2::fe_LiitettavaTeksti();
    if (!teksti) return;
    EuroBasYht2::Liitostapa tapa;
    tapa.ohitaLaskuri = true;
    tapa.kokonaisluvutYleisval = true;
    EuroBasYht2::fe_KirjoitaLiitos(rs, EuroBasYht2::fe_LeikepoydanRivit(*teksti, false), tapa);
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

void se_RsLeikepoydaltaPaallekirjoittaen(db::Recordset& rs) {
    const std::optional<QString> teksti = fe_LiitettavaTeksti();
    if (!teksti) return;
    QVector<QStringList> rivit = fe_LeikepoydanRivit(*teksti, true);
    Liitostapa tapa;
    tapa.kohde = Kohde::Nykyisesta;
    tapa.koodi = 2915;
    tapa.moduuli = QStringLiteral("euro:se_RsLeikepoydaltaPaallekirjoittaen");
    // A first cell past the number range ("1e3000") is an overflow of the first line, as a
    // cell of the writer would be: reported, and nothing written.
    try {
        tositenumerot(rivit);
    } catch (const korvio::RuntimeError&) {
        se_Pulma(tapa.koodi, tapa.moduuli, tapa.rutiini + QString::number(1));
        return;
    }
    fe_KirjoitaLiitos(rs, rivit, tapa);
}

void se_RsLeikepoydaltaTasaus(db::Recordset& rs) {
    try {
        if (rs.RecordCount() == 0) return;
    } catch (...) {
        se_Pulma(2015, QStringLiteral("euro"), QStringLiteral("se_RsLeikepoydaltaTasaus"));
        return;
    }
    const std::optional<QString> teksti = fe_LiitettavaTeksti();
    if (!teksti) return;
    Liitostapa tapa;
    tapa.kohde = Kohde::Alusta;
    tapa.ensimmainenKentta = 2;
    tapa.soluja = 4;
    tapa.kokonaisluvutYleisval = true;
    tapa.moduuli = QStringLiteral("euro");
    tapa.rutiini = QStringLiteral("se_RsLeikepoydaltaTasaus, rivillä:");
    fe_KirjoitaLiitos(rs, fe_LeikepoydanRivit(*teksti, false), tapa);
}

} // namespace EuroBasYht2
