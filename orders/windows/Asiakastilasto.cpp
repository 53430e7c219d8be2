// The order windows' members for the customer register's kept sales counters.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Myyntilaskurit.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "shell/Kaynnistys.h"

namespace {

// The customer window shows the counters anew and stays on the record it was on.
void asiakastilastoPaivitaIkkuna() {
    // A customer window that is not open has nothing to show anew, so it is not loaded for this.
    frmAsiakas* a = forms::loadedInstance<frmAsiakas>();
    if (!a) return;
    // The customer number is kept instead of a position, because Refresh builds the recordset
    // again. It stays null when there is no current record.
    db::Recordset nykyinen = a->datAsiakas.Recordset();
    QVariant numero;
    if (!nykyinen.isNothing() && !nykyinen.Eof() && !nykyinen.Bof())
        numero = nykyinen.Fields(QStringLiteral("Numero")).Value();
    const int rivi = a->grdAsiakas.Row();
    a->datAsiakas.Refresh();
    EuroBasYht2::se_LueGridLeveydet(*a, Globaalit::gFirmanPolku + QStringLiteral("levaklas.oma"));
    forms::DataRecordset rs = a->datAsiakas.Recordset();
    if (rs.RecordCount() == 0) return;
    // In SQL nothing equals Null, so a null number needs the ISNULL form of the condition.
    rs.FindFirst(numero.isNull() ? QStringLiteral("ISNULL([Numero])")
                                 : QStringLiteral("Numero = ") + db::sql::quote(numero.toString()));
    if (rivi >= 0) a->grdAsiakas.setRow(rivi);
}

void asiakastilastoKasvata(frmMyyntitilaus& w, bool kortistosta) {
    try {
        const double kpl = LsGlobaalit::yleisVal(w.pnlMaaraYht.Caption());
        const double loppusumma = LsGlobaalit::yleisVal(Tilausikkunat::gMySummat(5, 1).toString());
        // The counters get the final total, or, when they are kept without tax, a sum worked out
        // from the net total, row 0 of the totals and the final total.
        double summa = loppusumma;
        if (Tilasto::fe_LaskuritVerottomina())
            summa = Tilasto::fe_VerotonLaskurisumma(LsGlobaalit::yleisVal(w.pnlNtoMkYht.Caption()),
                                                    LsGlobaalit::yleisVal(Tilausikkunat::gMySummat(0, 1).toString()),
                                                    loppusumma);
        const QString numero = w.txtAsno.Text();
        // Declared outside the branch so that the database stays open as long as its recordset is
        // in use.
        db::Database kanta;
        db::Recordset asiakkaat;
        if (kortistosta) {
            asiakkaat = forms::instance<frmAsiakas>().datAsiakas.Recordset();
        } else {
            kanta = db::OpenDatabase(Globaalit::gdbkvx);
            asiakkaat = kanta.openByKey(QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), numero);
        }
        // No customer recordset, or an update that reports false, ends here without touching the
        // customer window.
        if (asiakkaat.isNothing() || !Tilasto::se_LisaaAsiakkaanLaskureihin(asiakkaat, numero, kpl, summa)) return;
        // In batch mode the counters are updated but the window is not read again for each
        // document.
        if (Aloitus::gSilmukassa) return;
        asiakastilastoPaivitaIkkuna();
    } catch (...) {
        // The failure is reported here and goes no further, so the caller carries on.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5001, QStringLiteral("frmMyyntitilaus"), QStringLiteral("KasvataAsiakastilastoa"));
    }
}

// The stored invoice gAvattuTunniste out of its customer's counters; a missing header is
// a failure of the window routine.
void asiakastilastoPienenna(const QString& moduuli) {
    try {
        db::Database laskut = db::OpenDatabase(Globaalit::gdbkvx);
        Tilasto::Laskuriluvut luvut;
        // The figures come from the stored document and not from the window, whose fields may have
        // been edited since. They go in negated: 3 pieces and 120 become -3 and -120. The error
        // 3021 raised for a missing header ends in the catch below and is reported as 5004.
        if (!Tilasto::fe_LaskunLaskuriluvut(laskut, LsGlobaalit::gAvattuTunniste, luvut))
            korvio::raise(3021, QStringLiteral("Ei nykyistä tietuetta."));
        db::Recordset asiakkaat = laskut.openByKey(QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), luvut.asiakas);
        Tilasto::se_LisaaAsiakkaanLaskureihin(asiakkaat, luvut.asiakas, -luvut.kpl, -luvut.summa);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5004, moduuli, QStringLiteral("PienennaAsiakastilastoa"));
    }
}

} // namespace

void frmMyyntitilaus::KasvataAsiakastilastoa() {
    asiakastilastoKasvata(*this, false);
}

// The value of the argument is not used. Its presence alone chooses the customer window's own
// recordset instead of one opened by key.
void frmMyyntitilaus::KasvataAsiakastilastoa(const QVariant&) {
    asiakastilastoKasvata(*this, true);
}

void frmMyyntitilaus::PienennaAsiakastilastoa() {
    asiakastilastoPienenna(QStringLiteral("frmMyyntitilaus"));
}

// On the purchase window both forms of the increase do nothing; the decrease below shares the
// sales window's routine and differs only in the module name it reports.
void frmOstotilaus::KasvataAsiakastilastoa() {}

void frmOstotilaus::KasvataAsiakastilastoa(const QVariant&) {}

void frmOstotilaus::PienennaAsiakastilastoa() {
    asiakastilastoPienenna(QStringLiteral("frmOstotilaus"));
}
