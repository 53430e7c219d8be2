/*
 * Asks which orders a batch print covers, either by a range of order numbers or by an SQL
 * condition put together from lists. Loading fills in the numbers of the latest order date and the
 * table's field names, then reads the answers saved earlier for the same kind of order. Typing in
 * a box selects the matching option, except while m_lataus is set during that reading. OK saves
 * the form and clears Perusasetukset::gPeruttu, Cancel sets it without saving, and both just hide
 * the form.
 */
#include "printing/frmEraAjoRajaus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/Conversions.h"
#include "shell/frmPerustiedot.h"

namespace {

QString teksti(const QVariant& v) {
    return rt::IsNull(v) ? QString() : rt::CStr(v);
}

// The first value of a query, "" when it yields nothing or cannot run on this file.
QString ensimmainen(db::Database& kanta, const QString& sql) {
    // A runtime error from the query ends here, so a failed lookup leaves its box empty and
    // Form_Load goes on to fill the lists.
    try {
        db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
        return rs.Eof() ? QString() : teksti(rs.Fields(0).Value());
    } catch (const korvio::RuntimeError&) {
        return QString();
    }
}

} // namespace

frmEraAjoRajaus::frmEraAjoRajaus() : Form(QStringLiteral("frmEraAjoRajaus")) {
    setCaption(QStringLiteral("Tulosta eräajona"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(1);
    Move(0, 0, 9300, 5580);
    Frame1.setCaption(QStringLiteral("Miten rajataan eräajotulostettavat tilaukset?"));
    optRajausNumerolla.setCaption(QStringLiteral("Rajataan tilausnumerolla"));
    optRajausNumerolla.setValue(true);
    optRajausSQL.setCaption(QStringLiteral("Rajataan SQL-lauseella"));
    lblVihje.setWordWrap(true);
    // Lists are joined to the condition by a double click here (the classic dragging).
    lblVihje.setCaption(
        QStringLiteral("Syötä valintaehto SQL-lauseena, esim. [Laskutusnimi] LIKE 'Lumora*' tai "
                       "esim. [Asiakasnumero] = '1234' (kaksoisnapsauta ehtoja alla olevista "
                       "kentistä)"));
    lblRajaus.setCaption(QStringLiteral("Rajaus:"));
    txtSQL.setMultiLine(true);
    lblKentta.setCaption(QStringLiteral("&Kenttä:"));
    lblOperaattori.setCaption(QStringLiteral("&Ehto"));
    lblConcat.setCaption(QStringLiteral("&Yhdistä"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);

    // Typing a number chooses the number option, as typing a condition chooses the SQL one. While
    // saved answers are read, m_lataus keeps these handlers from overriding the saved choice.
    txtEkaLsno.Change = [this] {
        if (!m_lataus) optRajausNumerolla.setValue(true);
    };
    txtVikaLsno.Change = [this] {
        if (!m_lataus) optRajausNumerolla.setValue(true);
    };
    txtSQL.Change = [this] {
        if (!m_lataus) optRajausSQL.setValue(true);
    };
    lstKentta.DblClick = [this] { lisaaEhtoon(lstKentta); };
    lstOperaattori.DblClick = [this] { lisaaEhtoon(lstOperaattori); };
    lstConcat.DblClick = [this] { lisaaEhtoon(lstConcat); };
    cmdOK.Click = [this] {
        EuroBasYht2::suojattu(83, QStringLiteral("frmEraAjoRajaus"), QStringLiteral("cmdOK_Click"), [this] {
            // Saving comes first: if it throws, gPeruttu is not cleared and the form is not hidden
            // by this handler.
            tallennakentat();
            Perusasetukset::gPeruttu = false;
            Hide();
        });
    };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(84, QStringLiteral("frmEraAjoRajaus"), QStringLiteral("cmdPeruuta_Click"),
                              [this] {
                                  Perusasetukset::gPeruttu = true;
                                  Hide();
                              });
    };
}

QString frmEraAjoRajaus::tilatiedosto() {
    // Sales ("my") and all other work phases use separate files, so the answers of one do not
    // overwrite those of the other.
    return gFirmanPolku + (gTyovaihe == QLatin1String("my") ? QStringLiteral("sqleramy.oma")
                                                            : QStringLiteral("sqleraos.oma"));
}

void frmEraAjoRajaus::tallennakentat() {
    EuroBasYht2::se_TallennaFormi(tilatiedosto(), *this);
}

void frmEraAjoRajaus::lisaaEhtoon(forms::ListBox& lista) {
    const QString osa = lista.Text();
    if (osa.isEmpty()) return;
    // A blank condition is replaced, otherwise the part is added after a space: [Asiakasnumero]
    // followed by = gives "[Asiakasnumero] =".
    txtSQL.setText(txtSQL.Text().trimmed().isEmpty() ? osa : txtSQL.Text() + QLatin1Char(' ') + osa);
}

void frmEraAjoRajaus::Form_Load() {
    EuroBasYht2::suojattu(43, QStringLiteral("frmEraAjoRajaus"), QStringLiteral("Form_Load"), [this] {
        db::Database kanta = db::OpenDatabase(gdbkvx, false, true);
        const QString taulu = gTyovaihe == QLatin1String("my") ? QStringLiteral("Myyntitilausotsikot")
                                                               : QStringLiteral("Ostotilausotsikot");
        if (gTyovaihe == QLatin1String("my") || gTyovaihe == QLatin1String("os")) {
            // CDate makes the order chronological; sorted as text, 9.1.2024 would come after
            // 10.2.2024. The date found is then matched as a quoted text in the next query.
            const QString paiva =
                ensimmainen(kanta, QStringLiteral("SELECT TOP 1 [Tilauspäivä] FROM ") + taulu +
                                       QStringLiteral(" ORDER BY CDate([Tilauspäivä]) DESC"));
            if (!paiva.isEmpty()) {
                // One query serves both ends of the range: if the latest date has orders 1001 to
                // 1007, ASC gives 1001 and DESC 1007.
                const QString haku = QStringLiteral("SELECT TOP 1 [Tilausnumero] FROM ") + taulu +
                                     QStringLiteral(" WHERE Tilauspäivä = ") + db::sql::quote(paiva) +
                                     QStringLiteral(" ORDER BY Tilausnumero ");
                txtEkaLsno.setText(ensimmainen(kanta, haku + QStringLiteral("ASC")));
                txtVikaLsno.setText(ensimmainen(kanta, haku + QStringLiteral("DESC")));
            }
        }
        lstKentta.Clear();
        // The condition 1 = 0 fetches no rows but still gives the field list. The brackets added
        // below let the names go into a condition as they are.
        db::Recordset kentat = kanta.OpenRecordset(
            QStringLiteral("SELECT * FROM [") + taulu + QStringLiteral("] WHERE 1 = 0"), db::dbOpenSnapshot);
        for (int i = 0; i < kentat.getFields().Count(); ++i)
            lstKentta.AddItem(QLatin1Char('[') + kentat.Fields(i).Name() + QLatin1Char(']'));
        if (lstKentta.ListCount() > 0) lstKentta.setListIndex(0);
        lstOperaattori.Clear();
        for (const char* o : {"=", "LIKE '**'", ">", ">=", "<", "<=", "<>"})
            lstOperaattori.AddItem(QString::fromUtf8(o));
        lstOperaattori.setListIndex(0);
        lstConcat.Clear();
        for (const char* o : {"AND", "OR", "AND NOT", "OR NOT", "NOT"})
            lstConcat.AddItem(QString::fromUtf8(o));
        // The default is set before the saved state is read, so a saved choice can replace it.
        optRajausNumerolla.setValue(true);
        // The saved state as it was written: its boxes do not choose the option again.
        m_lataus = true;
        if (EuroBasYht2::fe_OnkoTiedosto(tilatiedosto())) EuroBasYht2::se_LueFormi(tilatiedosto(), *this);
        m_lataus = false;
    });
    // If reading the saved state throws, the reset inside is skipped; without this one the Change
    // handlers would stay silent once suojattu has returned.
    m_lataus = false;
}
