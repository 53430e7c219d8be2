/*
 * Shows a lookup table in a grid, searches it by text and copies a value from the double-clicked
 * row into the open row view. The search and the copy both work on the recordset of dat, which
 * also feeds the grid, so a double-click reads the record that is current there. The copy depends
 * on two tags: the window's Tag names the target column by its caption, the grid's Tag the source
 * field.
 */
#include "registers/frmApuKortisto.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "registers/frmRivitila.h"

namespace {
const QString kApuKortistoModuuli = QStringLiteral("frmApuKortisto");
}

frmApuKortisto::frmApuKortisto() : Form(QStringLiteral("frmApuKortisto")) {
    setMDIChild(true);
    setCaption(QStringLiteral("Apukortisto"));
    Move(0, 0, 6000, 4000);
    dat.setConnect(QStringLiteral("Access 2000;"));
    cmdEtsi.setCaption(QStringLiteral("&Etsi..."));
    cmdEtsi.setDefault(true);
    Label1.setWordWrap(true);
    Label1.setCaption(QStringLiteral("Kaksoisnapsauttamalla alla olevan taulukon riviä, saat sillä rivillä olevan "
                                     "tiedon menemään rivitilassa kohdalla olevalle riville"));
    grd.setDataSource(&dat);
    grd.setAllowUpdate(false);
    cmdEtsi.Click = [this] { cmdEtsi_Click(); };
    grd.DblClick = [this] { grd_DblClick(); };
}

void frmApuKortisto::Form_Load() {
    Form_Resize();
}

void frmApuKortisto::Form_Resize() {
    if (WindowState() == forms::vbMinimized) return;
    // The search row keeps the top 550 units and the grid gets the rest: a height of 3000 leaves
    // it 2450. At 550 or less the move is skipped, as the grid would get no height or a negative
    // one.
    if (ScaleHeight() > 550) grd.Move(0, 550, ScaleWidth(), ScaleHeight() - 550);
}

// For the field Nimi and the text D'or the condition is ([Nimi] & '') Like '*D''or*'. Appending ''
// turns a Null field into empty text, so Like compares text in every field. An empty search text
// gives '**', which matches each row.
QString frmApuKortisto::fe_Hakuehto(const QStringList& kentat, const QString& teksti) {
    QString haettava = teksti;
    haettava.replace(QLatin1Char('\''), QLatin1String("''"));
    QStringList ehdot;
    for (const QString& k : kentat)
        ehdot << QStringLiteral("([%1] & '') Like '*%2*'").arg(k, haettava);
    return ehdot.join(QStringLiteral(" Or "));
}

void frmApuKortisto::cmdEtsi_Click() {
    EuroBasYht2::suojattu(9138, kApuKortistoModuuli, QStringLiteral("cmdEtsi_Click"), [this] {
        forms::DataRecordset rs = dat.Recordset();
        if (rs.isNothing()) return;
        QStringList kentat;
        for (int i = 0; i < rs.FieldCount(); ++i) kentat << rs.Fields(i).Name();
        const QString ehto = fe_Hakuehto(kentat, txtEtsi.Text());
        // From the current row on, then from the top: repeated clicks cycle the matches.
        rs.FindNext(ehto);
        if (rs.NoMatch()) rs.FindFirst(ehto);
    });
}

// Nothing happens when no row view is loaded or the table has no current row. The first column
// whose caption equals Tag gets the text; if none does, nothing is written.
void frmApuKortisto::grd_DblClick() {
    EuroBasYht2::suojattu(9138, kApuKortistoModuuli, QStringLiteral("grd_DblClick"), [this] {
        frmRivitila* rivitila = forms::loadedInstance<frmRivitila>();
        if (!rivitila) return;
        forms::DataRecordset rs = dat.Recordset();
        if (rs.isNothing() || rs.Eof() || rs.Bof()) return;
        forms::Grid& g = rivitila->grdRivitila;
        for (int i = 0; i < g.ColumnCount(); ++i) {
            if (g.Columns(i).Caption() != Tag()) continue;
            rivitila->kirjoitaSoluun(i, rs.Fields(grd.Tag()).text());
            return;
        }
    });
}
