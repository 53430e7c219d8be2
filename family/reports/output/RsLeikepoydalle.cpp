/*
 * Turns recordsets into tab-separated text, either put on the clipboard or returned as a string.
 * Each routine picks a set of options, lets the shared row writer fill one text buffer, and hands
 * it on at the end. The clipboard routines keep the rows gathered when memory runs out and pass
 * them on marked as incomplete; the string routines return an empty string on a failure. The
 * hourglass is taken away on success and on failure alike.
 */
#include "family/reports/output/RsLeikepoydalle.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "output/RsLeikepoyta.h"
#include "platform/db/Recordset.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Grid.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"

#include <new>

namespace EuroBasYht2 {
namespace {

const QString kEiRiveja = QStringLiteral("Ei tulostettavia rivejä.");

// The heading of a day column: the date its name gives as ddmmyyyy.
QString paivanOtsikko(const QString& nimi) {
    const QDate pvm = rt::DateSerial(rt::CInt(nimi.right(4)), rt::CInt(nimi.mid(2, 2)), rt::CInt(nimi.left(2)));
    return rt::Format(QVariant(pvm), QStringLiteral("Short Date"));
}

QString paivaOtsikkorivi(db::Recordset& rs) {
    QString rivi;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        // The same field is left out of the record lines by ohitettava = 3 in
        // se_RsLeikepoydallePaivittain; the two must agree, or headings and cells shift apart.
        if (i == 3) continue;
        QString solu = i < 3 ? rs.Fields(i).Name() : paivanOtsikko(rs.Fields(i).Name());
        // Only the last two letters are replaced: "Summa mk" keeps "Summa " and gets the unit from
        // fe_Rahayksikko.
        if (solu.endsWith(QLatin1String("mk")) && Globaalit::gRahayksikko == QLatin1String("EURO"))
            solu = solu.chopped(2) + fe_Rahayksikko();
        if (i > 0) rivi += QLatin1Char('\t');
        rivi += solu;
    }
    return rivi + QStringLiteral("\r\n");
}

// The clipboard copies keep every record on its line; a TAB in a value still starts a cell.
RsTabTapa leikepoydanTapa() {
    RsTabTapa tapa;
    tapa.sarkaimetValeiksi = false;
    return tapa;
}

RsTabTapa sellaisenaanTapa(bool ilmanViimeista) {
    RsTabTapa tapa;
    tapa.rivinvaihdotValeiksi = false;
    tapa.sarkaimetValeiksi = false;
    tapa.ilmanViimeista = ilmanViimeista;
    return tapa;
}

bool tyhjaKerrottu(db::Recordset& rs, bool hiljaa, const QString& otsikko) {
    // True tells the caller to stop, also when hiljaa keeps the message back.
    if (rs.RecordCount() != 0) return false;
    if (!hiljaa) forms::MsgBox(kEiRiveja, forms::vbInformation, otsikko);
    return true;
}

} // namespace

void se_RsLeikepoydallePaivittain(db::Recordset& rs, bool hiljaa, bool ilmanViimeista, bool) {
    try {
        if (tyhjaKerrottu(rs, hiljaa, QStringLiteral("Tulostus ruudulle"))) return;
        RsTabTeksti t;
        t.teksti = paivaOtsikkorivi(rs);
        // The heading is added here and not by se_RsTabRivit, so its end is entered among the line
        // ends by hand.
        t.rivienLoput << t.teksti.size();
        forms::setMousePointer(forms::vbHourglass);
        RsTabTapa tapa = leikepoydanTapa();
        tapa.ohitettava = 3;
        tapa.ilmanViimeista = ilmanViimeista;
        bool kesken = false;
        try {
            se_RsTabRivit(rs, tapa, t);
        } catch (const std::bad_alloc&) {
            t.katkaiseKokonaisiin();
            kesken = true;
        }
        se_RsTabLeikepoydalle(t, kesken);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(2014, QStringLiteral("euro"), QStringLiteral("se_RsLeikepoydallePaivittain"));
    }
}

void se_RsLeikepoydalleValitut(db::Recordset& rs, forms::Grid& grid, bool hiljaa) {
    try {
        if (tyhjaKerrottu(rs, hiljaa, QStringLiteral("Tulostus ruudulle"))) return;
        forms::setMousePointer(forms::vbHourglass);
        RsTabTeksti t;
        bool kesken = false;
        forms::GridSelBookmarks& valitut = grid.SelBookmarks();
        try {
            for (int i = 0; i < valitut.Count(); ++i) {
                // Moves rs itself, so the grid's bookmarks must belong to this recordset.
                rs.setBookmark(forms::toBookmark(valitut.Item(i)));
                se_RsTabRivi(rs, leikepoydanTapa(), t);
            }
            // Removed from the last to the first, so that the indexes still to come do not shift.
            // Running out of memory in the loop above skips this and leaves the selection
            // standing.
            for (int i = valitut.Count() - 1; i >= 0; --i)
                valitut.Remove(i);
        } catch (const std::bad_alloc&) {
            t.katkaiseKokonaisiin();
            kesken = true;
        }
        se_RsTabLeikepoydalle(t, kesken);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(2014, QStringLiteral("euro"), QStringLiteral("se_RsLeikepoydalleValitut"));
    }
}

QString fe_RsLeikepoydallePatka(db::Recordset& rs, bool ilmanViimeista) {
    try {
        forms::setMousePointer(forms::vbHourglass);
        RsTabTeksti t;
        // No check for an empty recordset precedes this call, and running out of memory gives an
        // empty string here, not a shortened text.
        se_RsTabRivit(rs, sellaisenaanTapa(ilmanViimeista), t);
        forms::setMousePointer(forms::vbDefault);
        return t.teksti;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(8274, QStringLiteral("euro"), QStringLiteral("fe_RsLeikepoydallePatka"));
        return {};
    }
}

QString fe_RsStringiksi(db::Recordset& rs) {
    try {
        // The message cannot be silenced, as this routine has no quiet option. The hourglass is
        // set only after the check, so the early return leaves no busy pointer.
        if (tyhjaKerrottu(rs, false, QStringLiteral("Kopiointi leikepöydälle"))) return {};
        forms::setMousePointer(forms::vbHourglass);
        RsTabTeksti t;
        se_RsTabRivit(rs, sellaisenaanTapa(false), t);
        forms::setMousePointer(forms::vbDefault);
        return t.teksti;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(20141, QStringLiteral("euro"), QStringLiteral("fe_RsStringiksi"));
        return {};
    }
}

} // namespace EuroBasYht2
