// The customer window: customer numbers for new rows, the duplicate question, the seller's
// Myyjämme guard and the customer into the sales order.
#include "registers/frmAsiakas.h"

#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "registers/KoAstuoteNumerot.h"
#include "registers/Poiminta.h"
#include "shell/Aloitus.h"
#include "shell/Roolit.h"

frmAsiakas::frmAsiakas() : Kortistoikkuna(QStringLiteral("frmAsiakas"), Laji::Asiakas) {
    setCaption(QStringLiteral("Asiakkaat"));
    kytke(datAsiakas, grdAsiakas);
    datMaksuehto.setVisible(false);
    datMaksuehto.setConnect(QStringLiteral("Access 2000;"));
    txtAsno.setVisible(false);
    txtAsno.setDataField(QStringLiteral("Numero"));
    txtAsno.setDataSource(&datAsiakas);
    grdAsiakas.BeforeColEdit = [this](int sarake, int, int& cancel) { myyjammeVahti(sarake, cancel); };
}

void frmAsiakas::lataaOmat() {
    datMaksuehto.setDatabaseName(gdbkvx);
    datMaksuehto.setRecordSource(QStringLiteral("Maksuehdot"));
    datMaksuehto.Refresh();
}

void frmAsiakas::uusiRivi() {
    numeroUudelleRiville(QStringLiteral("chkAsiakasnumero"), QStringLiteral("Asiakasnumero "));
}

void frmAsiakas::tyhjanRivinOletukset(db::Recordset& rs) {
    if (!rs.Fields(QStringLiteral("Numero")).text().trimmed().isEmpty()) return;
    rs.Edit();
    rs.Fields(QStringLiteral("Numero")) =
        KoAstuote::VapaaNumero(datAsiakas.DatabaseName(), taulu(), QStringLiteral("Numero"));
    rs.Update();
}

void frmAsiakas::riviVaihtui() {
    db::Recordset rs = datAsiakas.Recordset();
    if (rs.isNothing() || rs.Eof() || rs.Bof()) return;
    // Without a second name the caption ends at the name, not in a comma.
    const QString lisanimi = rs.Fields(QStringLiteral("Lisänimi")).text();
    setCaption(QStringLiteral("Asiakas: ") + rs.Fields(QStringLiteral("Numero")).text() +
               QStringLiteral("  ") + rs.Fields(QStringLiteral("Nimi")).text() +
               (lisanimi.isEmpty() ? QString() : QStringLiteral(", ") + lisanimi));
}

void frmAsiakas::kaksoisnapsautus() {
    Poiminta::AsiakasTilaukseen(datAsiakas);
}

// A seller with the option on may fill an empty Myyjämme but not change a filled one.
void frmAsiakas::myyjammeVahti(int sarake, int& cancel) {
    if (sarake < 0 || sarake >= grdAsiakas.ColumnCount()) return;
    if (grdAsiakas.Columns(sarake).DataField().compare(QStringLiteral("Myyjämme"), Qt::CaseInsensitive) != 0)
        return;
    if (!Aloitus::gMyyja || !Aloitus::fe_Optio(QStringLiteral("chkMyyjaMyyjammeEstetty"))) return;
    if (!grdAsiakas.Columns(sarake).Text().trimmed().isEmpty()) cancel = 1;
}
