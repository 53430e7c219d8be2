/*
 * Supplies the unit words, bracketed units and converted amounts that depend on the company's
 * currency, and adds the currency field to a database that lacks it. The unit functions look at
 * Globaalit::gRahayksikko at each call, so a changed word takes effect at the next call.
 * Conversions turn the text into a number, apply fe_Muuntokerroin and finish in fe_RahamaaraPysy,
 * which gives their results one money format. The three globals below are emptied together by the
 * shared state reset.
 */
#include "family/reports/tools/Rahayksikot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"

namespace EuroBasYht2 {

QString gRahayksikonTietokanta;
QString gRahayksikonSana;
QString gEurolaskimenSumma;

namespace {

// The constant exists for its initializer, which registers the reset once while the program's
// static objects are set up. A new global that must not outlive a reset belongs in the inner
// lambda.
const bool kRahayksikotNollaus = [] {
    Globaalit::addSharedStateReset([] {
        gRahayksikonTietokanta.clear();
        gRahayksikonSana.clear();
        gEurolaskimenSumma.clear();
    });
    return true;
}();

// The comparison is exact, letter case included: "euro" or "Euro" would not count as the euro and
// would be handled as any other word.
bool onEuro() {
    return Globaalit::gRahayksikko == QLatin1String("EURO");
}
bool onMarkka() {
    return Globaalit::gRahayksikko == QLatin1String("mk");
}
bool eiSanaa() {
    return Globaalit::gRahayksikko.isEmpty();
}

// The leading blank is part of the result, so a caption can append it directly and gets nothing
// extra when there is no unit.
QString suluissa(const QString& yksikko) {
    return yksikko.isEmpty() ? QString() : QStringLiteral(" (") + yksikko + QLatin1Char(')');
}

// Steps 1 and 2 of the field check: true when the field had to be appended.
bool lisaaRahayksikkoKentta(db::Database& kanta) {
    db::TableDef taulu = kanta.getTableDefs()[QStringLiteral("OmatTiedot")];
    db::FieldDefs kentat = taulu.Fields();
    // The first ten letters are compared, so the field is recognised whatever its last letter is.
    // Returning false here keeps a second field from being appended.
    for (int i = 0; i < kentat.Count(); ++i)
        if (kentat[i].Name().left(10) == QLatin1String("Rahayksikk")) return false;
    kentat.Append(taulu.CreateField(QStringLiteral("Rahayksikkö"), db::dbText, 255));
    return true;
}

} // namespace

// Every leading zero goes, even the one before a decimal comma: "007" gives "7" and "0,50" gives
// ",50". A text such as " 05" is unchanged because its first character is a blank.
QString fe_IlmanEtunollia(const QString& teksti) {
    qsizetype i = 0;
    while (i < teksti.size() && teksti.at(i) == QLatin1Char('0'))
        ++i;
    return teksti.mid(i);
}

QString fe_RahayksikonSana() {
    if (onEuro())
        gRahayksikonSana = QStringLiteral("euroa");
    else if (eiSanaa())
        gRahayksikonSana.clear();
    else
        gRahayksikonSana = QStringLiteral("markkaa");
    return gRahayksikonSana;
}

// The empty word is tested together with the euro, so "euroina" is left for "mk" and for any
// unknown word.
QString fe_VastaRahanaSana() {
    return suojattu(7237, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_VastaRahanaSana"), [] {
        if (onEuro() || eiSanaa()) return QStringLiteral("markkoina");
        return QStringLiteral("euroina");
    });
}

QString fe_RahayksikkoSuluissa() {
    return suojattu(7232, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_RahayksikkoSuluissa"),
                    [] { return suluissa(Globaalit::gRahayksikko); });
}

QString fe_VastaRahayksikkoSuluissa(int tila) {
    return suojattu(7239, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_VastaRahayksikkoSuluissa"), [&] {
        if (onEuro()) return suluissa(QStringLiteral("mk"));
        // For a company with no word, mode 0 falls through to the empty text, while mode 1 gives "
        // (EURO)". The euro company has already been answered above, so the mode has no effect on
        // it.
        if (onMarkka() || tila != 0) return suluissa(QStringLiteral("EURO"));
        return QString();
    });
}

// Only mode 0 and the modes outside 0 to 2 look at the company's currency. A markka company gets
// "euro" in mode 0 but an empty text in mode 3.
QString fe_LyhytVastaRahayksikko(int tila) {
    return suojattu(7233, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_LyhytVastaRahayksikko"), [&] {
        switch (tila) {
        case 0:
            if (onEuro()) return QStringLiteral("mk");
            if (onMarkka()) return QStringLiteral("euro");
            return QString();
        case 1:
            return QStringLiteral("mk");
        case 2:
            return QStringLiteral("euro");
        default:
            return onEuro() ? QStringLiteral("mk") : QString();
        }
    });
}

QString fe_RahamaaraPysy(const QString& summa) {
    return suojattu(7235, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_RahamaaraPysy"),
                    [&] { return fe_RahamaaraTapa(summa, 1); });
}

// Formats the same text twice, once with the suffix ignored and once by fe_rahamaara, and compares
// the two texts. A difference means that the suffix changed the amount.
bool fe_SyotettyVastaArvo(const QString& summa) {
    return suojattu(7236, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_SyotettyVastaArvo"),
                    [&] { return fe_RahamaaraPysy(summa) != fe_rahamaara(summa); });
}

// The number goes back to text through rt::Str before formatting, because fe_RahamaaraPysy takes a
// text.
QString fe_EuroistaMarkoiksi(const QString& summa) {
    return fe_RahamaaraPysy(rt::Str(fe_yleisval(summa) * fe_Muuntokerroin()));
}

QString fe_MarkoistaEuroiksi(const QString& summa) {
    return fe_RahamaaraPysy(rt::Str(fe_yleisval(summa) / fe_Muuntokerroin()));
}

void se_MuuntokerroinKiintea() {
    forms::MsgBox(QStringLiteral("Muuntokertoimen arvo on kiinteä:") + rt::Str(fe_Muuntokerroin()),
                  forms::vbExclamation, QStringLiteral("Muuntokerrointa ei voi muuttaa!"));
}

void VarmistaRahayksikkoKenttaDb(const QString& polku) {
    suojattu(9102, QStringLiteral("euro"), QStringLiteral("VarmistaRahayksikkoKenttaDb"), [&] {
        db::Database kanta = db::OpenDatabase(polku);
        if (!lisaaRahayksikkoKentta(kanta)) {
            kanta.Close();
            return;
        }
        kanta.Close();
        // The database is closed and opened again after the field is appended, so the recordset
        // below is opened through a fresh connection.
        kanta = db::OpenDatabase(polku);
        db::Recordset rs = kanta.OpenRecordset(QStringLiteral("OmatTiedot"), db::dbOpenDynaset);
        // A table with no rows is left alone, as MoveFirst and Edit need a record to work on.
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            rs.Edit();
            rs.Fields(QStringLiteral("rahayksikkö")) = QString();
            rs.Update();
        }
        rs.Close();
        kanta.Close();
    });
}

void VarmistaRakayksikkoKentta() {
    suojattu(7240, QStringLiteral("EuroBasYht2"), QStringLiteral("VarmistaRakayksikkoKentta"), [] {
        db::Database kanta = db::OpenDatabase(gRahayksikonTietokanta);
        // The result is not needed: whether the field was found or appended, the only step left is
        // closing.
        lisaaRahayksikkoKentta(kanta);
        kanta.Close();
    });
}

void se_Eurolaskin() {
    const QString otsikko = QStringLiteral("Eurolaskin, muuntokerroin:") + rt::Str(fe_Muuntokerroin());
    for (;;) {
        // A reference to the global, so each round of the loop shows the amount stored at the end
        // of the round before.
        const QString& s = gEurolaskimenSumma;
        const QString kehote = QStringLiteral("\n\n\n\n") + s + QStringLiteral(" mk = ") + fe_MarkoistaEuroiksi(s) +
                               QStringLiteral(" EURO \n\n") + s + QStringLiteral(" EURO = ") +
                               fe_EuroistaMarkoiksi(s) + QStringLiteral(" mk\n\n") +
                               QStringLiteral("Anna muunnettava rahamäärä:");
        const QString vastaus = forms::InputBox(kehote, otsikko, s);
        // An empty answer leaves before the assignment, so the last amount is kept and offered
        // again the next time the calculator is opened.
        if (vastaus.isEmpty()) return;
        gEurolaskimenSumma = fe_RahamaaraPysy(vastaus);
    }
}

} // namespace EuroBasYht2
