// A party's name typed into the purchase window's supplier block and the purchase order
// saved: the input's first line is what the user types into the block's name row before
// Enter (control characters are no keys of a cell and are dropped); each further line, up
// to eight, is a supplier card stored without a number, named by the line, with a memo of
// its own. Every message box takes its default button, so the save's offer to store the
// supplier is answered Kyllä. Promises checked: nothing is reported; a supplier found
// without a number brings the memo of a card of its own name; the save never stores a
// second card under a name that a card without a number holds, but numbers one of them.
#include "tests/fuzz/FuzzTilaus.h"

#include "foundation/Globaalit.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Strings.h"
#include "registers/Tilausikkunat.h"

namespace {

int maara(const QString& sql) {
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? 0 : rs.Fields(0).Value().toInt();
}

// The supplier cards whose trimmed name is `nimi` (compared as the register compares).
QString samannimiset(const QString& nimi) {
    return QStringLiteral("FROM [Myyjät] WHERE Trim(Nimi) = ") + db::sql::quote(nimi);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const fuzz::Tilausyritys yritys;
    QStringList rivit = fuzz::teksti(data, size).split(QLatin1Char('\n'));
    QString haku = rivit.takeFirst();
    haku.removeIf([](QChar c) { return c.unicode() < 0x20; });
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(QStringLiteral("Myyjät"), db::dbOpenDynaset);
        for (int i = 0; i < rivit.size() && i < 8; ++i) {
            rs.AddNew();
            rs[QStringLiteral("Nimi")] = rivit[i].left(50);
            rs[QStringLiteral("Muistio1")] = QStringLiteral("muistio %1").arg(i);
            rs.Update();
        }
    }

    Myyntitilaus::KaynnistaOstotilaus(Globaalit::gdbkvx);
    frmOstotilaus* w = forms::loadedInstance<frmOstotilaus>();
    VAATII(w, "the purchase window did not open");
    forms::UnboundGrid& lohko = w->grdTavToim;
    lohko.SetFocus();
    lohko.setRow(0);
    lohko.setCol(1);
    fuzz::taustaosa().type(lohko, haku);
    fuzz::taustaosa().press(forms::vbKeyReturn);
    VAATII(fuzz::raportit().isEmpty(), fuzz::raportit().join(QLatin1Char('\n')));

    const QString nimi = rt::Trim(Tilausikkunat::gTavToim(0, 1).toString());
    const QString muistio = w->txtAsiakkaanMuistio1.Text();
    if (w->txtTavToimNo.Text().isEmpty() && !muistio.isEmpty())
        VAATII(maara(QStringLiteral("SELECT Count(*) ") + samannimiset(nimi) +
                     QStringLiteral(" AND Muistio1 = ") + db::sql::quote(muistio)) > 0,
               "the memo '" + muistio + "' is of no card named '" + nimi + "'");

    const QString numerottomat = QStringLiteral(" AND (IsNull(Numero) OR Trim(Numero) = '')");
    const int ennen = maara(QStringLiteral("SELECT Count(*) ") + samannimiset(nimi));
    const int numerottomiaEnnen =
        maara(QStringLiteral("SELECT Count(*) ") + samannimiset(nimi) + numerottomat);
    const bool ilmanNumeroa = w->txtTavToimNo.Text().trimmed().isEmpty();
    fuzz::taustaosa().pick(w->mnuTiedostoTallennaOstotilaus);
    VAATII(fuzz::raportit().isEmpty(), fuzz::raportit().join(QLatin1Char('\n')));
    if (ilmanNumeroa && !nimi.isEmpty() && numerottomiaEnnen > 0) {
        VAATII(maara(QStringLiteral("SELECT Count(*) ") + samannimiset(nimi)) == ennen,
               "a second card stored under '" + nimi + "'");
        VAATII(maara(QStringLiteral("SELECT Count(*) ") + samannimiset(nimi) + numerottomat) ==
                   numerottomiaEnnen - 1,
               "no card of '" + nimi + "' took the number");
    }
    return 0;
}
