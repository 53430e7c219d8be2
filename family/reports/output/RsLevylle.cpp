#include "family/reports/output/RsLevylle.h"

#include "family/reports/helpers/Tekstit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "output/RsCsv.h"
#include "output/RsPaperille.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Fonts.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/frmMDI.h"

#include <vector>

namespace EuroBasYhteinen {
namespace {

constexpr double kTwipsCm = 1440.0 / 2.54;

// One column of the text report.
struct Tekstisarake {
    QString otsikko;
    int merkkeja = 0; // 0: left out
    QString koodi;
    bool tekstikentta = false;
};

// Prepares the printer for measuring when there is one (it keeps these settings) and gives
// the width of "0" in cm in Times New Roman 10. The font's own metrics measure it, so a
// report can be written where no printer is installed.
double nollanLeveys() {
    print::Printer& p = print::printer();
    if (p.hasDevice()) {
        p.setScaleMode(print::vbCentimeters);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setFontTransparent(false);
    }
    print::FontSpec fontti;
    fontti.name = QStringLiteral("Times New Roman");
    fontti.family = print::fonts::resolveFamily(fontti.name);
    fontti.size = 10;
    return print::fonts::textWidth(fontti, QStringLiteral("0")) / kTwipsCm;
}

// The printable width of the page in cm, of the printer's paper or, without a printer, of
// the default A4 page.
double sivunLeveys() {
    return print::printer().pageSetup().printableTwips().width() / kTwipsCm;
}

// Steps 3 to 6: the defaults of empty lists, the widths turned into characters and written
// back as " 12;0; 18;".
std::vector<Tekstisarake> tekstisarakkeet(db::Recordset& rs, const QString& otsikot, QString& leveydet,
                                          QString& muodot) {
    const double nolla = nollanLeveys();
    const int n = rs.FieldCount();
    if (leveydet.isEmpty()) {
        const double w = (sivunLeveys() - gVasenMarginaali - n * gSarakevali) / n;
        for (int i = 0; i < n; ++i)
            leveydet += rt::Format(w, QStringLiteral("0.00")) + QLatin1Char(';');
    }
    QString leveydetTehty = QStringLiteral(";"); // only the formats take their default here
    se_RsOletuslistat(rs, leveydetTehty, muodot);
    std::vector<Tekstisarake> s(n);
    QString merkkeina;
    for (int i = 0; i < n; ++i) {
        const db::Field f = rs.Fields(i);
        const QString o = EuroBasYht2::fe_Kentta(otsikot, i + 1, QStringLiteral(";"));
        s[i].otsikko = o.isEmpty() ? f.Name() : o;
        const double cm = EuroBasYht2::fe_yleisval(EuroBasYht2::fe_Kentta(leveydet, i + 1, QStringLiteral(";")));
        s[i].merkkeja = cm > 0 ? int(rt::Fix(cm / nolla)) + 1 : 0;
        s[i].koodi = EuroBasYht2::fe_Kentta(muodot, i + 1, QStringLiteral(";"));
        s[i].tekstikentta = f.Type() == db::dbText || f.Type() == db::dbMemo;
        merkkeina += (s[i].merkkeja > 0 ? rt::Str(s[i].merkkeja) : QStringLiteral("0")) + QLatin1Char(';');
    }
    leveydet = merkkeina;
    return s;
}

QString viiva(const std::vector<Tekstisarake>& s) {
    QString rivi;
    for (const Tekstisarake& c : s)
        if (c.merkkeja > 0) rivi += QString(c.merkkeja + 1, QLatin1Char('-'));
    return rivi;
}

// Steps 8 to 11; the sums line is written without its line end.
void raporttilohko(rt::FileNum tiedosto, db::Recordset& rs, const std::vector<Tekstisarake>& s) {
    using EuroBasYhteinen::RsKoodisto;
    const QString v = viiva(s);
    rt::Print(tiedosto, v);
    QString otsikkorivi;
    for (const Tekstisarake& c : s)
        if (c.merkkeja > 0)
            otsikkorivi += (EuroBasYht2::fe_RsOtsikkoOikealle(c.koodi) ? oit(c.otsikko, c.merkkeja)
                                                                     : EuroBasYht2::va(c.otsikko, c.merkkeja)) +
                           QLatin1Char(' ');
    rt::Print(tiedosto, otsikkorivi);
    rt::Print(tiedosto, v);
    std::vector<double> summat(s.size(), 0.0);
    rs.MoveFirst();
    while (!rs.Eof()) {
        QString rivi;
        for (size_t i = 0; i < s.size(); ++i) {
            const Tekstisarake& c = s[i];
            if (c.merkkeja <= 0) continue;
            const QVariant arvo = rs.Fields(int(i)).Value();
            const QString teksti = EuroBasYht2::fe_RsSoluteksti(arvo, c.koodi, c.tekstikentta, RsKoodisto::Patka);
            rivi += (EuroBasYht2::fe_RsOikealle(c.koodi, RsKoodisto::Patka) ? EuroBasYht2::oi(teksti, c.merkkeja)
                                                                           : EuroBasYht2::va(teksti, c.merkkeja)) +
                    QLatin1Char(' ');
            if (!rt::IsNull(arvo) && EuroBasYht2::fe_RsSummattava(c.koodi, RsKoodisto::Patka))
                summat[i] += c.koodi.trimmed() == QLatin1String(".") ? rt::CDbl(arvo) : EuroBasYht2::fe_yleisval(teksti);
        }
        rt::Print(tiedosto, rivi);
        rs.MoveNext();
    }
    rt::Print(tiedosto, v);
    QString summarivi;
    for (size_t i = 0; i < s.size(); ++i) {
        const Tekstisarake& c = s[i];
        if (c.merkkeja <= 0) continue;
        summarivi += EuroBasYht2::fe_RsSummattava(c.koodi, RsKoodisto::Patka)
                         ? EuroBasYht2::oi(EuroBasYht2::fe_RsSummateksti(summat[i], c.koodi, RsKoodisto::Patka),
                                           c.merkkeja) +
                               QLatin1Char(' ')
                         : QString(c.merkkeja + 1, QLatin1Char(' '));
    }
    rt::PrintPart(tiedosto, summarivi);
}

bool tyhjaKerrottu(db::Recordset& rs, bool hiljaa) {
    if (rs.RecordCount() != 0) return false;
    if (!hiljaa)
        forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation,
                      QStringLiteral("Tulostus ruudulle"));
    return true;
}

// A heading name as the CSV heading line writes it: quoted (quotes doubled) only when it
// holds the separator, a quote or a line break, which would shift the columns otherwise.
QString csvNimi(const QString& nimi) {
    for (const QChar c : nimi)
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return fe_CsvRivi({nimi}).chopped(1);
    return nimi;
}

void csvRivit(db::Recordset& rs, rt::FileNum tiedosto, const QVector<int>& kentat) {
    if (rs.RecordCount() == 0) return;
    QString otsikko;
    for (int k : kentat)
        otsikko += csvNimi(rs.Fields(k).Name()) + QLatin1Char(';');
    rt::Print(tiedosto, otsikko);
    rs.MoveFirst();
    while (!rs.Eof()) {
        QStringList arvot;
        for (int k : kentat)
            arvot << fe_CsvArvo(rs.Fields(k).Value());
        rt::Print(tiedosto, fe_CsvRivi(arvot));
        rs.MoveNext();
    }
}

} // namespace

void se_RsLevylleTxt(db::Recordset& rs, const QString& otsikko, const QString& alaotsikko, const QString& kolmasRivi,
                     const QString& otsikot, QString& leveydet, QString& muodot, const QString&, int, const QString&,
                     bool hiljaa) {
    rt::FileNum tiedosto = 0;
    try {
        if (tyhjaKerrottu(rs, hiljaa)) return;
        const QString polku =
            fe_TallennaNimella(forms::instance<frmMDI>().CommonDialog1, Globaalit::gFirmanPolku,
                               QStringLiteral("Tilasto levylle"), QStringLiteral("Tekstitiedostot"), QStringLiteral("txt"));
        if (polku.isEmpty()) return;
        const std::vector<Tekstisarake> s = tekstisarakkeet(rs, otsikot, leveydet, muodot);
        tiedosto = rt::FreeFile();
        rt::Open(polku, rt::OpenMode::Output, tiedosto);
        for (const QString& rivi : {otsikko, Globaalit::gYrityksenNimi, alaotsikko, kolmasRivi})
            rt::Print(tiedosto, rivi);
        raporttilohko(tiedosto, rs, s);
        rt::Close(tiedosto);
    } catch (...) {
        if (tiedosto) rt::Close(tiedosto);
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(2037, QStringLiteral("euro"), QStringLiteral("se_RsLevylleTxt"));
    }
}

void se_RsLevylleTxtPatka(rt::FileNum tiedosto, db::Recordset& rs, const QString& otsikot, QString& leveydet,
                          QString& muodot, const QString&, int, const QString&, bool hiljaa) {
    try {
        if (tyhjaKerrottu(rs, hiljaa)) return;
        raporttilohko(tiedosto, rs, tekstisarakkeet(rs, otsikot, leveydet, muodot));
        rt::Print(tiedosto);
    } catch (...) {
        rt::Close(tiedosto);
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(3656, QStringLiteral("euro"), QStringLiteral("se_RsLevylleTxtPatka"));
    }
}

void se_RsLevylleCsvPatka(db::Recordset& rs, rt::FileNum tiedosto) {
    try {
        QVector<int> kentat;
        for (int i = 0; i < rs.FieldCount(); ++i)
            kentat << i;
        csvRivit(rs, tiedosto, kentat);
    } catch (...) {
        rt::Close(tiedosto);
        EuroBasYht2::se_Pulma(9307, QStringLiteral("euro"), QStringLiteral("se_RsLevylleCsvPatka"));
    }
}

void se_RsLevylleCsvPatka3(db::Recordset& rs, rt::FileNum tiedosto) {
    if (rs.FieldCount() < 25) {
        // Checked before writing: a short recordset would leave half a heading line behind.
        EuroBasYht2::se_Pulma(korvio::RuntimeError{korvio::err::SubscriptOutOfRange,
                                                   QStringLiteral("Subscript out of range")},
                              9307, QStringLiteral("euro"), QStringLiteral("se_RsLevylleCsvPatka3"));
        return;
    }
    try {
        csvRivit(rs, tiedosto, {2, 6, 24});
    } catch (...) {
        rt::Close(tiedosto);
        EuroBasYht2::se_Pulma(9307, QStringLiteral("euro"), QStringLiteral("se_RsLevylleCsvPatka3"));
    }
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

void se_RsLevylleTasa(db::Recordset& rs, rt::FileNum tiedosto, std::optional<int> ekaLeveys, bool vasemmatOtsikot) {
    try {
        forms::setMousePointer(forms::vbHourglass);
        const int n = rs.FieldCount();
        const auto leveys = [&](int i) { return i == 0 && ekaLeveys ? *ekaLeveys : 15; };
        const QString viiva(16 * n + (ekaLeveys ? *ekaLeveys - 15 : 0), QLatin1Char('-'));
        rt::Print(tiedosto, viiva);
        QString otsikot;
        for (int i = 0; i < n; ++i)
            otsikot += (vasemmatOtsikot ? va(rs.Fields(i).Name(), leveys(i)) : oi(rs.Fields(i).Name(), leveys(i))) +
                       QLatin1Char(' ');
        rt::Print(tiedosto, otsikot);
        rt::Print(tiedosto, viiva);
        std::vector<double> summat(n, 0.0);
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            while (!rs.Eof()) {
                QString rivi;
                for (int i = 0; i < n; ++i) {
                    const db::Field f = rs.Fields(i);
                    const QVariant arvo = f.Value();
                    QString solu;
                    if (f.Type() == db::dbText || f.Type() == db::dbMemo) {
                        solu = va(f.text(), leveys(i));
                    } else if (f.Type() == db::dbDouble) {
                        solu = oi(rt::IsNull(arvo) ? QString() : rt::Format(arvo, QStringLiteral("0.00")), leveys(i));
                        if (!rt::IsNull(arvo)) summat[i] += rt::CDbl(arvo);
                    } else {
                        solu = oi(f.text(), leveys(i));
                    }
                    rivi += solu + QLatin1Char(' ');
                }
                rt::Print(tiedosto, rivi);
                rs.MoveNext();
            }
        }
        rt::Print(tiedosto, viiva);
        QString summarivi;
        for (int i = 0; i < n; ++i)
            summarivi += (rs.Fields(i).Type() == db::dbDouble ? oi(rt::Format(summat[i], QStringLiteral("0.00")), leveys(i))
                                                              : QString(leveys(i), QLatin1Char(' '))) +
                         QLatin1Char(' ');
        rt::Print(tiedosto, summarivi);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(2914, QStringLiteral("euro"), QStringLiteral("se_RsLevylleTasa"));
    }
}

} // namespace EuroBasYht2
