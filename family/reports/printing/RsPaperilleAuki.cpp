// The open-job and ruled-cell printers run on the one recordset engine of output/RsPaperille;
// the vertical printer lays out one field per line.
#include "family/reports/printing/RsPaperilleAuki.h"

#include "family/reports/printing/Perheotsikot.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "output/RsPaperille.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "printing/Tulostuspalvelut.h"

#include <QDir>
#include <QVector>

#include <algorithm>
#include <utility>

namespace EuroBasYht2 {

namespace {

using EuroBasYhteinen::gVasenMarginaali;

// Sets the centimetre scale before anything is measured, since the margins, widths and positions
// of both open-job printers are in centimetres. A size below 1 becomes 10 and an empty name Times
// New Roman; the bold state stays as the caller had it.
void aukiTulostin(int fonttikoko, const QString& fonttinimi) {
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    p.setFontName(fonttinimi.isEmpty() ? QStringLiteral("Times New Roman") : fonttinimi);
    p.setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
}

// The labels of product XJ: (Tunnus, Suomeksi, Ruotsiksi) of every row, in stored order.
struct Nimike {
    QString tunnus, suomeksi, ruotsiksi;
};

// Reads the whole table into memory and closes the database again, so the vertical printer can
// search the labels field by field without going back to the file. Nothing is caught here: a
// failure goes up through the printer to its caller.
QVector<Nimike> xjNimikkeet(const QString& vuosi) {
    // The year is two digits with a leading zero: 2005 % 100 is 5, padded to "05", which gives
    // "veroh05.qjx". A given vuosi goes into the name as it stands.
    const QString kaksi = vuosi.isEmpty() ? QString::number(rt::Date().year() % 100).rightJustified(2, u'0') : vuosi;
    const QString polku = QDir(fe_apppath()).filePath(QStringLiteral("veroh") + kaksi + QStringLiteral(".qjx"));
    db::Database kanta = db::OpenDatabase(polku, false, true);
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("Yhdistelmä"), db::dbOpenSnapshot);
    QVector<Nimike> nimikkeet;
    while (!rs.Eof()) {
        nimikkeet.push_back({rs[QStringLiteral("Tunnus")].text(), rs[QStringLiteral("Suomeksi")].text(),
                             rs[QStringLiteral("Ruotsiksi")].text()});
        rs.MoveNext();
    }
    rs.Close();
    kanta.Close();
    return nimikkeet;
}

// The label of a field and the width it is cut to: the XJ label when one is found (13 cm),
// else the field's name (7 cm).
std::pair<QString, double> kentanNimike(const QString& nimi, const QVector<Nimike>* nimikkeet, Nimikieli kieli) {
    if (nimikkeet) {
        for (const Nimike& n : *nimikkeet) {
            if (kieli == Nimikieli::Suomi) {
                // The 4 covers a Tunnus of three characters and the space. The field name "101
                // Myynti" has 10 characters, so 6 are taken from a label "Myynti yhteensä" and the
                // two sides are equal: a name cut short still finds its full label. The max
                // matters for names under 4 characters, because left() with a negative count
                // returns the whole string. The first match in stored order wins.
                if (n.tunnus + QLatin1Char(' ') + n.suomeksi.left(std::max<qsizetype>(0, nimi.size() - 4)) == nimi)
                    return {n.suomeksi, 13};
            } else if (n.ruotsiksi.left(nimi.size()) == nimi) {
                // Tunnus plays no part in Swedish: a label matches when it begins with the whole
                // field name.
                return {n.ruotsiksi, 13};
            }
        }
    }
    return {nimi, 7};
}

} // namespace

void se_RsPaperilleEiEnddocQfx(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                               const QString&, int fonttikoko, const QString& fonttinimi) {
    try {
        aukiTulostin(fonttikoko, fonttinimi);
        EuroBasYhteinen::se_RsAsetaMarginaalit(2.5);
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, muodot, 0.3, QStringLiteral("0.00######"));
        // Worked out after se_RsOletuslistat, which has filled empty width and format lists by
        // then. The columns are kept in a local because the rows and the later page headers both
        // use them.
        const std::vector<EuroBasYhteinen::RsSarake> sarakkeet =
            EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot);
        EuroBasYhteinen::RsTulostus tapa;
        tapa.koodisto = EuroBasYhteinen::RsKoodisto::Auki;
        tapa.solutEuroina = false;
        tapa.summatEuroina = false;
        tapa.sivunOtsikko = [&] { EuroBasYhteinen::se_RsAukiOtsikko(otsikko, otsikko2, otsikko3, sarakkeet); };
        tapa.viiva = [] { perheotsikot::katkoviiva(gVasenMarginaali); };
        EuroBasYhteinen::se_RsTulosta(rs, sarakkeet, tapa);
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(2046, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleEiEnddocQfx"), true);
    }
}

void se_RsPaperilleQbxEriPvk(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                             const QString& otsikko3, const QString& loppu1, const QString& loppu2,
                             const QString& loppu3, QString& otsikot, QString& leveydet, QString& muodot,
                             const QString&, int fonttikoko, const QString& fonttinimi, bool hiljaa) {
    try {
        // Tested before fe_AloitaTulostus, so an empty recordset starts no print job.
        if (rs.RecordCount() == 0) {
            if (!hiljaa)
                forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation,
                              QStringLiteral("Tulostus ruudulle"));
            return;
        }
        if (!fe_AloitaTulostus()) return;
        EuroBasYhteinen::se_RsAsetaTulostin(fonttikoko, fonttinimi);
        EuroBasYhteinen::se_RsAsetaMarginaalit(2.5);
        EuroBasYhteinen::se_RsOletuslistat(rs, leveydet, muodot);
        EuroBasYhteinen::RsTulostus tapa;
        tapa.koodisto = EuroBasYhteinen::RsKoodisto::Perus;
        tapa.siirtoOikeanJalkeen = true;
        tapa.viivasolut = true;
        tapa.otsikko = [&] { perheotsikot::eriPvk(rs, otsikko, otsikko2, otsikko3, otsikot, leveydet, muodot); };
        // Later pages get the ordinary page header. It takes its lists by non-const reference, so
        // it is given copies and the caller's lists stay as the rows use them.
        tapa.sivunOtsikko = [&] {
            QString o = otsikot, l = leveydet, f = muodot;
            EuroBasYhteinen::se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, o, l, f);
        };
        EuroBasYhteinen::se_RsTulosta(rs, EuroBasYhteinen::fe_RsSarakkeet(rs, otsikot, leveydet, muodot), tapa);
        EuroBasYhteinen::se_RsLoppurivit(loppu1, loppu2, loppu3);
        EuroBasYhteinen::se_RsPaperilleFooter();
        print::printer().EndDoc();
    } catch (...) {
        EuroBasYhteinen::se_RsKeskeyta(2029, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleQbxEriPvk"), true);
    }
}

void se_RsPaperillePystyEiEndDoc(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                 const QString& otsikko3, int fonttikoko, const QString& fonttinimi,
                                 const QString& vuosi, Nimikieli kieli) {
    if (rs.RecordCount() == 0) return;
    print::Printer& p = print::printer();
    aukiTulostin(fonttikoko, fonttinimi);
    EuroBasYhteinen::se_RsAsetaMarginaalit(2);
    // Measured in the body font, so it must come after aukiTulostin; the page-full test and the
    // rule under the title both build on it.
    const double h = p.TextHeight(QStringLiteral("dq"));
    // On a page 29.7 cm high with lines of 0.4 cm this turns true below 27.3 cm, where one more
    // line would run into the bottom margin.
    const auto taynna = [&] { return p.CurrentY() > p.ScaleHeight() - 2 - h; };
    const auto sivunvaihto = [&] {
        EuroBasYhteinen::se_RsPaperilleFooter();
        p.NewPage();
        se_TulostaPvmJaYtunnus();
        p.setCurrentY(1);
    };

    const double koko = p.FontSize();
    const bool lihava = p.FontBold();
    p.setCurrentX(gVasenMarginaali);
    if (!otsikko.isEmpty()) {
        p.setFontBold(true);
        p.setFontSize(14);
        p.Print(otsikko);
    }
    // The body font comes back before the subtitles and before the step up to the rule, which
    // counts in body lines.
    p.setFontSize(koko);
    p.setFontBold(lihava);
    if (!otsikko2.isEmpty()) EuroBasYhteinen::se_Print(otsikko2);
    if (!otsikko3.isEmpty()) EuroBasYhteinen::se_Print(otsikko3);
    p.Print();
    if (taynna()) {
        sivunvaihto();
    } else {
        p.setCurrentY(p.CurrentY() - EuroBasYhteinen::gRivivali * h + 0.1);
        EuroBasYhteinen::PaperilleViiva(gVasenMarginaali);
    }

    QVector<Nimike> nimikkeet;
    // The labels are read once for all records, and for other products the label database is never
    // opened.
    const bool xj = Globaalit::gTuotekoodi == QLatin1String("XJ");
    if (xj) nimikkeet = xjNimikkeet(vuosi);

    rs.MoveFirst();
    while (!rs.Eof()) {
        if (taynna()) sivunvaihto();
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const db::Field f = rs.Fields(i);
            p.setCurrentX(gVasenMarginaali);
            const auto [nimike, leveys] = kentanNimike(f.Name(), xj ? &nimikkeet : nullptr, kieli);
            EuroBasYhteinen::se_TulostaSaraanMahtuen(nimike, leveys);
            const QString arvo = f.isNull() ? QString() : rt::CStr(f.Value());
            // A value 3 cm wide starts at 16 and shares the label's line. One 12 cm wide would
            // start at 7, left of the 8.5 limit, so the label's line is ended first and the value
            // goes below it, still ending at 19.
            double x = 19 - p.TextWidth(arvo);
            if (x < gVasenMarginaali + 7) p.Print();
            p.setCurrentX(x);
            p.Print(arvo);
            // Tested after each field, so a record may continue on the next page; the title block
            // is not repeated there.
            if (taynna()) sivunvaihto();
        }
        p.Print();
        rs.MoveNext();
    }
}

} // namespace EuroBasYht2
