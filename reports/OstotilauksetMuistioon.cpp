/*
 * Writes the purchase orders that match a chosen range into a text file and opens it in Notepad.
 * The dialog saves its controls and reports through Perusasetukset::gPeruttu whether it was
 * accepted; the list function then reads the controls and builds the WHERE clause from them. The
 * order rows are read once into a hash keyed by Tunniste, and each order header picks its own rows
 * from there while the lines are collected in memory. The file is written only after the last
 * order has been formatted.
 */
#include "reports/OstotilauksetMuistioon.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"
#include "shell/frmPerustiedot.h"

#include <QHash>

namespace {

QString tilatiedosto() {
    return Globaalit::gFirmanPolku + QStringLiteral("rajaosto.oma");
}

QString lainattuMuistioon(const QString& s) {
    return db::sql::quote(s);
}

// A null field becomes an empty text, so a missing value leaves a blank in the list instead of
// reaching the conversion.
QString kenttaTekstina(const db::Recordset& rs, const QString& kentta) {
    const db::Field f = rs.Fields(kentta);
    return f.isNull() ? QString() : rt::CStr(f.Value());
}

// The condition of the chosen field between the two bounds, both included, by the field's
// type. The bounds go in as values: numbers normalised to digits, texts and dates quoted.
QString valiehto(const db::FieldDef& f, const QString& alku, const QString& loppu) {
    // The brackets are needed because the field names can hold spaces and hyphens, as in
    // Toimittajan Y-tunnus.
    const QString k = QStringLiteral("[") + f.Name() + QStringLiteral("]");
    switch (f.Type()) {
    case db::dbByte:
    case db::dbInteger:
    case db::dbLong:
        // The cast drops decimals from the bounds of a whole-number field. For a Long field named
        // Tilausnumero and the bounds 100 and 200 the result is [Tilausnumero] BETWEEN 100 AND
        // 200.
        return k + QStringLiteral(" BETWEEN ") + QString::number(qint64(EuroBasYht2::fe_yleisval(alku))) +
               QStringLiteral(" AND ") + QString::number(qint64(EuroBasYht2::fe_yleisval(loppu)));
    case db::dbSingle:
    case db::dbDouble:
    case db::dbCurrency:
        return k + QStringLiteral(" BETWEEN ") + EuroBasYhteinen::fe_yleisValString(alku) +
               QStringLiteral(" AND ") + EuroBasYhteinen::fe_yleisValString(loppu);
    case db::dbDate:
        return k + QStringLiteral(" BETWEEN DateValue(") + lainattuMuistioon(alku) +
               QStringLiteral(") AND DateValue(") + lainattuMuistioon(loppu) + QStringLiteral(")");
    default:
        // Here a date is kept in a field of another type and is recognised by the field's name,
        // with upper and lower case told apart. Joining the field to '' turns a null into an empty
        // text, so ISDATE gets a text to judge.
        if (f.Name().contains(QStringLiteral("päivä")))
            // A text that is no date leaves its document out instead of stopping the list.
            return QStringLiteral("ISDATE('' & ") + k + QStringLiteral(") AND CDate(") + k +
                   QStringLiteral(") BETWEEN DateValue(") + lainattuMuistioon(alku) +
                   QStringLiteral(") AND DateValue(") + lainattuMuistioon(loppu) + QStringLiteral(")");
        // The comparison is by text, not by number: between '9' and '10' finds nothing, because
        // '10' sorts before '9'.
        return k + QStringLiteral(" BETWEEN ") + lainattuMuistioon(alku) + QStringLiteral(" AND ") + lainattuMuistioon(loppu);
    }
}

} // namespace

frmRajaaOstotilaus::frmRajaaOstotilaus() : Form(QStringLiteral("frmRajaaOstotilaus")) {
    setCaption(QStringLiteral("Tulosta ostotilaukset Muistioon"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 7140, 2400);
    chkVainSaapumattomat.setCaption(QStringLiteral("vain ne, jotka eivät ole vielä saapuneet"));
    chkVainSaapumattomat.setValue(1);
    chkAhinta.setCaption(QStringLiteral("myös a-hinta näkyviin"));
    lstKentta.setStyle(forms::vbComboDropdownList);
    lblValilla.setCaption(QStringLiteral("on välillä"));
    lblViiva.setCaption(QStringLiteral("-"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    // The state is saved while the controls still hold the user's values, and the flag is cleared
    // before Unload, as the caller tests it as soon as the modal window closes.
    cmdOK.Click = [this] {
        EuroBasYht2::se_TallennaFormi(tilatiedosto(), *this);
        Perusasetukset::gPeruttu = false;
        Unload();
    };
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Unload();
    };
}

// The field list is filled and given its default before the state file is read, so that a stored
// field name finds its entry. The default is Tilauspäivä, or the first field if the table has no
// such field; an empty list gets no selection.
void frmRajaaOstotilaus::Form_Load() {
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
    const db::FieldDefs kentat = kanta.getTableDefs()[QStringLiteral("Ostotilausotsikot")].Fields();
    for (int i = 0; i < kentat.Count(); ++i)
        lstKentta.AddItem(kentat[i].Name());
    const int paiva = lstKentta.findItem(QStringLiteral("Tilauspäivä"));
    if (lstKentta.ListCount() > 0) lstKentta.setListIndex(paiva >= 0 ? paiva : 0);
    if (EuroBasYht2::fe_OnkoTiedosto(tilatiedosto())) EuroBasYht2::se_LueFormi(tilatiedosto(), *this);
}

namespace Ostotilaus {

void OstotilauksetMuistioon() {
    const QString polku = Globaalit::gFirmanPolku + QStringLiteral("~ostot.txt");
    try {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        // Set before the dialog opens, so that closing it by any way other than OK counts as
        // cancelling.
        Perusasetukset::gPeruttu = true;
        frmRajaaOstotilaus& d = forms::instance<frmRajaaOstotilaus>();
        d.Show(forms::vbModal);
        if (Perusasetukset::gPeruttu) return;
        const bool vainAvoimet = d.chkVainSaapumattomat.Value() == 1;
        const bool hinnat = d.chkAhinta.Value() == 1;
        const QString kentta = d.lstKentta.Text();
        const QString alku = d.txtAlku.Text();
        const QString loppu = d.txtLoppu.Text();
        // Both buttons unload the dialog themselves, so it is unloaded here only if it is loaded
        // at this point.
        if (d.isLoaded()) d.Unload();

        QStringList ehdot;
        if (vainAvoimet) ehdot << QStringLiteral("Tila = 'ostotilaus'");
        const db::FieldDefs kentat = kanta.getTableDefs()[QStringLiteral("Ostotilausotsikot")].Fields();
        // The field name goes into the SQL only if the table really has that field; otherwise the
        // range condition is left out and the other condition, if chosen, stands alone.
        if (kentat.contains(kentta)) ehdot << valiehto(kentat[kentta], alku, loppu);
        QString sql = QStringLiteral("SELECT * FROM Ostotilausotsikot");
        if (!ehdot.isEmpty()) sql += QStringLiteral(" WHERE ") + ehdot.join(QStringLiteral(" AND "));
        db::Recordset ots = kanta.openUserQuery(sql);
        // Leaves before anything is written or opened.
        if (ots.RecordCount() == 0) return;

        // The rows of every document in one pass, by Tunniste.
        QHash<QString, QList<QStringList>> rivit;
        // The whole row table is read, including rows of orders outside the range; those are
        // simply never looked up. This replaces a query for each order.
        db::Recordset r = kanta.OpenRecordset(QStringLiteral("Ostotilausrivit"), db::dbOpenSnapshot);
        while (!r.Eof()) {
            const db::Field hinta = r.Fields(QStringLiteral("a-hinta valuutassa"));
            // The order of these four matters: the printing below takes them by position, 0 the
            // code, 1 the name, 2 the quantity and 3 the price. An empty price stays blank and is
            // not shown as zero.
            rivit[kenttaTekstina(r, QStringLiteral("Tunniste"))].append(
                {kenttaTekstina(r, QStringLiteral("Tuotenumeronne")), kenttaTekstina(r, QStringLiteral("Nimike")),
                 kenttaTekstina(r, QStringLiteral("Määrä")),
                 hinta.isNull() ? QString() : rt::Format(hinta.Value(), QStringLiteral("### ### ##0.00"))});
            r.MoveNext();
        }

        using EuroBasYht2::oi;
        using EuroBasYht2::va;
        QStringList l;
        ots.MoveFirst();
        while (!ots.Eof()) {
            // Adds one line made of a ready padded label and the named field of the current order,
            // so it follows ots as that moves on.
            const auto rivi = [&](const QString& nimike, const QString& kentta) {
                l << nimike + kenttaTekstina(ots, kentta);
            };
            rivi(QStringLiteral("Ostotilausnumero:       "), QStringLiteral("Tilausnumero"));
            rivi(QStringLiteral("Tilauspäivä:            "), QStringLiteral("Tilauspäivä"));
            l << QString();
            rivi(QStringLiteral("Toimittajan numero:     "), QStringLiteral("Toimittajanumero"));
            // Each word makes both the label and the field name, so it must match the table's
            // column exactly. The labels are padded to 24, the width of the fixed labels above;
            // the longest, Toimittajan sähköposti:, takes 23 and leaves one space.
            for (const char* k :
                 {"nimi", "lisänimi", "osoite", "paikka", "puhelin", "fax", "sähköposti", "Y-tunnus"}) {
                const QString nimi = QStringLiteral("Toimittajan ") + QString::fromUtf8(k);
                rivi(va(nimi + QStringLiteral(":"), 24), nimi);
            }
            // The pick-up block depends on the name alone: if that is blank, the other pick-up
            // fields are not printed even if they hold something. Its labels are one character
            // longer than the supplier's, hence the width 25.
            if (!kenttaTekstina(ots, QStringLiteral("Noutopisteen nimi")).trimmed().isEmpty()) {
                l << QString();
                for (const char* k :
                     {"numero", "nimi", "lisänimi", "osoite", "paikka", "puhelin", "fax", "sähköposti"}) {
                    const QString nimi = QStringLiteral("Noutopisteen ") + QString::fromUtf8(k);
                    rivi(va(nimi + QStringLiteral(":"), 25), nimi);
                }
            }
            // The key is made by the same text conversion as when the rows were stored, so the two
            // match. An order without rows gets an empty list and no column heading.
            const QList<QStringList> omat = rivit.value(kenttaTekstina(ots, QStringLiteral("Tunniste")));
            if (!omat.isEmpty()) {
                l << QString() << QString();
                // The heading and the rows below must use the same widths. They come to 15 + 2 +
                // 40 + 2 + 5 = 64 characters, or 81 with the price column, and the dashed line is
                // longer in both cases, 80 or 99.
                QString otsikko = va(QStringLiteral("Tilauskoodi"), 15) + QStringLiteral("  ") +
                                  va(QStringLiteral("Nimike"), 40) + QStringLiteral("  ") +
                                  va(QStringLiteral("Määrä"), 5);
                if (hinnat) otsikko += QStringLiteral("  ") + oi(QStringLiteral("à-hinta"), 15);
                l << otsikko << QString();
                for (const QStringList& o : omat) {
                    QString s = va(o[0], 15) + QStringLiteral("  ") + va(o[1], 40) + QStringLiteral("  ") +
                                va(o[2], 5);
                    if (hinnat) s += QStringLiteral("  ") + oi(o[3], 15);
                    l << QString() << s << QString();
                }
            }
            l << QString() << QString(hinnat ? 99 : 80, QLatin1Char('-')) << QString();
            ots.MoveNext();
        }
        // A list for people, read in the desktop's editor: UTF-8.
        rt::writeLines(polku, l, rt::CodePage::Utf8);
        // Started after the file has been written, so that the editor finds the finished list.
        EuroBasYhteinen::fe_KaynnistaOhjelma(QStringLiteral("NOTEPAD"), {polku});
    } catch (...) {
        // Errors from opening the database onwards end up here; the pointer is put back to normal
        // before the error is reported.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8372, QStringLiteral("Ostotilaus"), QStringLiteral("OstotilauksetMuistioon"));
    }
}

} // namespace Ostotilaus
