// The product window: new-row defaults and the duplicate message, the role-filtered
// go-to-field list, the stock status and photo of the current product and the product into
// the open order.
#include "registers/frmTuote.h"

#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoAstuoteVarasto.h"
#include "registers/KoTiedostoValokuva.h"
#include "registers/Poiminta.h"

namespace {

void asetaTuotteenOletukset(db::Recordset& rs) {
    if (rs.Fields(QStringLiteral("ALVkoodi")).text().trimmed().isEmpty()) {
        rs.Edit();
        rs.Fields(QStringLiteral("ALVkoodi")) = Kortistoikkunat::oletusAlvKoodi();
        rs.Update();
    }
    if (rs.Fields(QStringLiteral("Yksikkö")).text().trimmed().isEmpty()) {
        rs.Edit();
        rs.Fields(QStringLiteral("Yksikkö")) = Kortistoikkunat::oletusYksikko();
        rs.Update();
    }
}

} // namespace

frmTuote::frmTuote() : Kortistoikkuna(QStringLiteral("frmTuote"), Laji::Tuote) {
    setCaption(QStringLiteral("Tuotteet"));
    kytke(datTuote, grdTuote);
    // A VAT rate typed outside the company's VAT table is named; the value stays.
    grdTuote.AfterColUpdate = [this](int sarake) {
        if (sarake < 0 || sarake >= grdTuote.ColumnCount()) return;
        if (grdTuote.Columns(sarake).DataField().compare(QStringLiteral("ALVkoodi"), Qt::CaseInsensitive) !=
            0)
            return;
        suojaa(5006, QStringLiteral("grdTuote_AfterColUpdate"),
               [&] { Poiminta::se_VaroitaAlvKannanPuuttuessa(grdTuote.Columns(sarake).Text()); });
    };
    lblVarastossa.setCaption(QStringLiteral("Varastossa:"));
    txtVarastossa.setDataField(QStringLiteral("Varastossa kpl"));
    txtVarastossa.setDataSource(&datTuote);
    lstKelaaKenttaApu.setVisible(false);
    lstKelaaKenttaApu.setStyle(2); // drop-down list

    mnuTuotteenVarastotilanne.Click = [this] {
        const QString numero = nykyinenTuotenumero();
        // The stock window needs a product: a row without a number opens nothing.
        if (!numero.isEmpty()) KoAstuote::VarastotilanneTuotteelle(numero);
    };
    mnuVarastotilanneIlmanOstohintoja.Click = [this] {
        const QString numero = nykyinenTuotenumero();
        if (!numero.isEmpty())
            KoAstuote::VarastotilanneTuotteelle(numero, {}, QStringLiteral("ei ostohintoja"));
    };
    mnuTuotteenValokuva.Click = [this] {
        try {
            KoTiedosto::NaytaValokuva(nykyinenTuotenumero());
        } catch (...) {
            // The photo is a convenience: its failures are passed over.
        }
    };
}

QString frmTuote::nykyinenTuotenumero() const {
    try {
        db::Recordset rs = datTuote.Recordset();
        if (rs.isNothing() || rs.Eof() || rs.Bof()) return {};
        return rs.Fields(QStringLiteral("Tuotenumero")).text();
    } catch (const korvio::RuntimeError&) {
        return {};
    }
}

void frmTuote::lataaOmat() {}

void frmTuote::uusiRivi() {
    forms::DataRecordset rs = datTuote.Recordset();
    rs.MoveLast();
    db::Recordset uusi = rs;
    asetaTuotteenOletukset(uusi);
    if (!Kortistoikkunat::numerotarkistusPaalla(QStringLiteral("chkTuotenumero"))) return;
    const QString numero = rs.Fields(QStringLiteral("Tuotenumero")).text();
    // A row without a product number has no number to share.
    if (numero.isEmpty()) return;
    QString ehto = numero;
    ehto.replace(QLatin1Char('\''), QStringLiteral("''"));
    ehto = QStringLiteral("Tuotenumero = '") + ehto + QStringLiteral("'");
    const db::Bookmark tama = rs.getBookmark();
    db::Recordset kopio = rs.Clone();
    kopio.FindFirst(ehto);
    while (!kopio.NoMatch()) {
        if (kopio.getBookmark() != tama)
            forms::MsgBox(QStringLiteral("Tuotenumero ") + numero + QStringLiteral(" on jo käytössä."));
        kopio.FindNext(ehto);
    }
}

void frmTuote::tyhjanRivinOletukset(db::Recordset& rs) {
    asetaTuotteenOletukset(rs);
}

void frmTuote::riviVaihtui() {
    db::Recordset rs = datTuote.Recordset();
    if (rs.isNothing() || rs.Eof() || rs.Bof()) return;
    const QString numero = rs.Fields(QStringLiteral("Tuotenumero")).text();
    setCaption(QStringLiteral("Tuote: ") + numero + QStringLiteral("  ") +
               rs.Fields(QStringLiteral("Nimike")).text());
    mnuTuotteenVarastotilanne.setCaption(QStringLiteral("&Tuotteen ") + numero +
                                         QStringLiteral(" varastotilanne ruudulla..."));
}

void frmTuote::kaksoisnapsautus() {
    Poiminta::TuoteTilaukseen(datTuote);
}

// The list may leave fields out by role; the hidden list of every field gives the column.
int frmTuote::kelattavaSarake() const {
    const QString nimi = lstKelaaKentta.List(lstKelaaKentta.ListIndex());
    int sarake = -1;
    for (int i = 0; i < lstKelaaKenttaApu.ListCount(); ++i)
        if (lstKelaaKenttaApu.List(i) == nimi) sarake = i;
    return sarake;
}
