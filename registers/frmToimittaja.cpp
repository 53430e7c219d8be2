// The supplier window: supplier numbers for new rows, the duplicate question and the
// supplier into the purchase order.
#include "registers/frmToimittaja.h"

#include "foundation/Globaalit.h"
#include "registers/KoAstuoteNumerot.h"
#include "registers/Poiminta.h"

// Hands its own data control and grid to the base window. The payment terms have a second data
// control, which stays hidden because it serves as a source of rows and not for browsing.
frmToimittaja::frmToimittaja() : Kortistoikkuna(QStringLiteral("frmToimittaja"), Laji::Toimittaja) {
    setCaption(QStringLiteral("Tavarantoimittajat"));
    kytke(datToimittaja, grdToimittaja);
    datMaksuehto.setVisible(false);
    datMaksuehto.setConnect(QStringLiteral("Access 2000;"));
}

void frmToimittaja::lataaOmat() {
    // Refresh comes last, as it opens the rows with the database and table set just before.
    datMaksuehto.setDatabaseName(gdbkvx);
    datMaksuehto.setRecordSource(QStringLiteral("Maksuehdot"));
    datMaksuehto.Refresh();
}

void frmToimittaja::uusiRivi() {
    numeroUudelleRiville(QStringLiteral("chkToimittajanumero"), QStringLiteral("Toimittajanumero "));
}

// Gives a free number to a row whose number is blank or just spaces; a number already there is
// left alone. Edit must come before the assignment and Update after it for the value to be stored.
void frmToimittaja::tyhjanRivinOletukset(db::Recordset& rs) {
    if (!rs.Fields(QStringLiteral("Numero")).text().trimmed().isEmpty()) return;
    rs.Edit();
    rs.Fields(QStringLiteral("Numero")) =
        KoAstuote::VapaaNumero(datToimittaja.DatabaseName(), taulu(), QStringLiteral("Numero"));
    rs.Update();
}

void frmToimittaja::riviVaihtui() {
    db::Recordset rs = datToimittaja.Recordset();
    // Without a current row there are no fields to read, so the old caption stays.
    if (rs.isNothing() || rs.Eof() || rs.Bof()) return;
    // Without a second name the caption ends at the name, not in a comma.
    const QString lisanimi = rs.Fields(QStringLiteral("Lisänimi")).text();
    setCaption(QStringLiteral("Toimittaja: ") + rs.Fields(QStringLiteral("Numero")).text() +
               QStringLiteral("  ") + rs.Fields(QStringLiteral("Nimi")).text() +
               (lisanimi.isEmpty() ? QString() : QStringLiteral(", ") + lisanimi));
}

void frmToimittaja::kaksoisnapsautus() {
    Poiminta::ToimittajaTilaukseen(datToimittaja);
}
