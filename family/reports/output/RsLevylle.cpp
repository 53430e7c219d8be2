#include "family/reports/output/RsLevylle.h"

#include "family/reports/helpers/Tekstit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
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

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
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

// Lines gathered into blocks, each block encoded and written at once instead of line by
// line. The bytes are those of one Print per line: a code page encodes character by
// character. On a failure the caller writes the lines completed so far, as line-by-line
// writing would have left them in the file.
class Lohkot {
  public:
    explicit Lohkot(rt::FileNum tiedosto) : m_tiedosto(tiedosto) { m_teksti.reserve(kKoko + 4096); }
    // The line being built, after the completed ones.
    QString& teksti() { return m_teksti; }
    // The line is complete: its CR LF added, the block written when it is full.
    void riviValmis() {
        m_teksti += QStringLiteral("\r\n");
        m_valmis = m_teksti.size();
        if (m_valmis >= kKoko) kirjoitaValmiit();
    }
    // The text written so far ends here without a line end (the last line of a report).
    void osaValmis() { m_valmis = m_teksti.size(); }
    void kirjoitaValmiit() {
        if (m_valmis == 0) return;
        rt::PrintPart(m_tiedosto, m_valmis == m_teksti.size() ? m_teksti : m_teksti.left(m_valmis));
        m_teksti.remove(0, m_valmis);
        m_valmis = 0;
    }
    // After a failure: what was completed, unless writing fails too.
    void kirjoitaValmiitHiljaa() noexcept {
        try {
            kirjoitaValmiit();
        } catch (...) {
        }
    }

  private:
    static constexpr qsizetype kKoko = 1 << 16;
    rt::FileNum m_tiedosto;
    QString m_teksti;
    qsizetype m_valmis = 0;
};

// Text left in a column of `leveys` characters, cut to it (EuroBasYht2::va).
void vasemmalle(QString& rivi, const QString& teksti, int leveys) {
    if (leveys < 1) return;
    const qsizetype n = std::min<qsizetype>(teksti.size(), leveys);
    rivi.append(teksti.constData(), n);
    rivi.resize(rivi.size() + leveys - n, QLatin1Char(' '));
}

// Text right in a column of `leveys` characters (EuroBasYht2::oi, which marks a cut number).
void oikealle(QString& rivi, const QString& teksti, int leveys) {
    if (leveys < 1) return;
    if (teksti.size() > leveys) {
        rivi += EuroBasYht2::oi(teksti, leveys);
        return;
    }
    rivi.resize(rivi.size() + leveys - teksti.size(), QLatin1Char(' '));
    rivi += teksti;
}

// A number as rt::Format(value, "0.00") writes it, without going through the pattern: the
// value's 15-significant-digit decimal form rounded half away from zero to two decimals, a
// decimal comma, and a minus sign only before a figure that is not zero. Values that are no
// Double, or too large for whole cents in 64 bits, go through rt::Format itself.
void kaksiDesimaalia(QString& rivi, const QVariant& arvo) {
    const double v = arvo.typeId() == QMetaType::Double ? arvo.toDouble() : 0.0;
    const double x = std::fabs(v);
    if (arvo.typeId() != QMetaType::Double || !(x < 1e15)) {
        rivi += rt::Format(arvo, QStringLiteral("0.00"));
        return;
    }
    quint64 sentit = 0;
    Syotto::yksikoina(x, 2, sentit);
    char teksti[32];
    char* p = teksti;
    if (sentit != 0 && v < 0) *p++ = '-';
    p = std::to_chars(p, teksti + 28, sentit / 100).ptr;
    *p++ = ',';
    *p++ = char('0' + sentit % 100 / 10);
    *p++ = char('0' + sentit % 10);
    rivi += QLatin1StringView(teksti, p - teksti);
}

// Steps 8 to 11; the sums line is written without its line end.
void raporttilohko(rt::FileNum tiedosto, db::Recordset& rs, const std::vector<Tekstisarake>& s) {
    using EuroBasYhteinen::RsKoodisto;
    Lohkot lohkot(tiedosto);
    try {
        QString& rivi = lohkot.teksti();
        const QString v = viiva(s);
        rivi += v;
        lohkot.riviValmis();
        for (const Tekstisarake& c : s)
            if (c.merkkeja > 0)
                rivi += (EuroBasYht2::fe_RsOtsikkoOikealle(c.koodi) ? oit(c.otsikko, c.merkkeja)
                                                                   : EuroBasYht2::va(c.otsikko, c.merkkeja)) +
                        QLatin1Char(' ');
        lohkot.riviValmis();
        rivi += v;
        lohkot.riviValmis();
        // What each shown column does, found once.
        struct Solu {
            db::Field kentta;
            const Tekstisarake* sarake;
            size_t indeksi;
            bool oikealle;
            bool summattava;
            bool piste;
        };
        std::vector<Solu> solut;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].merkkeja > 0)
                solut.push_back({rs.Fields(int(i)), &s[i], i, EuroBasYht2::fe_RsOikealle(s[i].koodi, RsKoodisto::Patka),
                                 EuroBasYht2::fe_RsSummattava(s[i].koodi, RsKoodisto::Patka),
                                 s[i].koodi.trimmed() == QLatin1String(".")});
        std::vector<double> summat(s.size(), 0.0);
        rs.MoveFirst();
        while (!rs.Eof()) {
            for (const Solu& c : solut) {
                const QVariant arvo = c.kentta.Value();
                const QString teksti =
                    EuroBasYht2::fe_RsSoluteksti(arvo, c.sarake->koodi, c.sarake->tekstikentta, RsKoodisto::Patka);
                if (c.oikealle)
                    oikealle(rivi, teksti, c.sarake->merkkeja);
                else
                    vasemmalle(rivi, teksti, c.sarake->merkkeja);
                rivi += QLatin1Char(' ');
                if (c.summattava && !rt::IsNull(arvo))
                    summat[c.indeksi] += c.piste ? rt::CDbl(arvo) : EuroBasYht2::fe_yleisval(teksti);
            }
            lohkot.riviValmis();
            rs.MoveNext();
        }
        rivi += v;
        lohkot.riviValmis();
        for (size_t i = 0; i < s.size(); ++i) {
            const Tekstisarake& c = s[i];
            if (c.merkkeja <= 0) continue;
            if (EuroBasYht2::fe_RsSummattava(c.koodi, RsKoodisto::Patka))
                oikealle(rivi, EuroBasYht2::fe_RsSummateksti(summat[i], c.koodi, RsKoodisto::Patka), c.merkkeja);
            else
                rivi += QString(c.merkkeja, QLatin1Char(' '));
            rivi += QLatin1Char(' ');
        }
        lohkot.osaValmis();
        lohkot.kirjoitaValmiit();
    } catch (...) {
        lohkot.kirjoitaValmiitHiljaa();
        throw;
    }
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

// A Double as rt::CStr writes it, without the general conversion where the form is plain:
// its 15-significant-digit decimal form without trailing zeros, a decimal comma, "0" before
// a fraction. Figures that CStr writes with an exponent (from 1E+15 and below 1E-04) go
// through rt::CStr itself.
void lukuTekstina(QString& rivi, double v) {
    const double x = std::fabs(v);
    if (x == 0 || !std::isfinite(v)) {
        rivi += rt::CStr(v);
        return;
    }
    const Syotto::ViisitoistaNumeroa luku = Syotto::viisitoistaNumeroa(x);
    const int eksp = luku.eksponentti;
    if (eksp >= 15 || eksp < -4) {
        rivi += rt::CStr(v);
        return;
    }
    const char* const numerot = luku.numerot;
    int n = 15;
    while (n > 1 && numerot[n - 1] == '0')
        --n;
    const int pilkku = eksp + 1; // digits before the point
    if (v < 0) rivi += QLatin1Char('-');
    if (pilkku <= 0) {
        rivi += QLatin1Char('0');
    } else {
        for (int i = 0; i < pilkku; ++i)
            rivi += QLatin1Char(i < n ? numerot[i] : '0');
    }
    if (n > pilkku) {
        rivi += QLatin1Char(',');
        for (int i = pilkku; i < 0; ++i)
            rivi += QLatin1Char('0');
        for (int i = std::max(pilkku, 0); i < n; ++i)
            rivi += QLatin1Char(numerot[i]);
    }
}

// A CSV value quoted, its double quotes doubled, and its separator.
void csvSolu(QString& rivi, const QString& arvo) {
    rivi += QLatin1Char('"');
    if (arvo.contains(QLatin1Char('"')))
        rivi += QString(arvo).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    else
        rivi += arvo;
    rivi += QStringLiteral("\";");
}

void csvRivit(db::Recordset& rs, rt::FileNum tiedosto, const QVector<int>& kentat) {
    if (rs.RecordCount() == 0) return;
    Lohkot lohkot(tiedosto);
    try {
        std::vector<db::Field> solut;
        solut.reserve(size_t(kentat.size()));
        for (int k : kentat) {
            solut.push_back(rs.Fields(k));
            lohkot.teksti() += csvNimi(solut.back().Name()) + QLatin1Char(';');
        }
        lohkot.riviValmis();
        rs.MoveFirst();
        while (!rs.Eof()) {
            for (const db::Field& f : solut) {
                const QVariant arvo = f.Value();
                if (arvo.typeId() == QMetaType::Double) {
                    // A number holds no quote to double.
                    QString& rivi = lohkot.teksti();
                    rivi += QLatin1Char('"');
                    lukuTekstina(rivi, arvo.toDouble());
                    rivi += QStringLiteral("\";");
                } else {
                    csvSolu(lohkot.teksti(), fe_CsvArvo(arvo));
                }
            }
            lohkot.riviValmis();
            rs.MoveNext();
        }
        lohkot.kirjoitaValmiit();
    } catch (...) {
        lohkot.kirjoitaValmiitHiljaa();
        throw;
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
        // The report replaces an older file only at its Close, when it is whole (a pipe or a
        // file in a drop folder that the user named takes it where it stands).
        rt::Open(polku, rt::OpenMode::Output, tiedosto, rt::CodePage::Windows1252, rt::NamedBy::User);
        for (const QString& rivi : {otsikko, Globaalit::gYrityksenNimi, alaotsikko, kolmasRivi})
            rt::Print(tiedosto, rivi);
        raporttilohko(tiedosto, rs, s);
        rt::Close(tiedosto);
    } catch (...) {
        if (tiedosto) rt::Abandon(tiedosto);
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
        // The caller's file goes with the failure: one opened for Output keeps its old content.
        rt::Abandon(tiedosto);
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
        rt::Abandon(tiedosto);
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
        rt::Abandon(tiedosto);
        EuroBasYht2::se_Pulma(9307, QStringLiteral("euro"), QStringLiteral("se_RsLevylleCsvPatka3"));
    }
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

void se_RsLevylleTasa(db::Recordset& rs, rt::FileNum tiedosto, std::optional<int> ekaLeveys, bool vasemmatOtsikot) {
    EuroBasYhteinen::Lohkot lohkot(tiedosto);
    try {
        forms::setMousePointer(forms::vbHourglass);
        const int n = rs.FieldCount();
        const auto leveys = [&](int i) { return i == 0 && ekaLeveys ? *ekaLeveys : 15; };
        enum class Laji { Teksti, Luku, Muu };
        std::vector<db::Field> solut;
        std::vector<Laji> lajit;
        for (int i = 0; i < n; ++i) {
            solut.push_back(rs.Fields(i));
            const db::FieldType t = solut.back().Type();
            lajit.push_back(t == db::dbText || t == db::dbMemo ? Laji::Teksti
                            : t == db::dbDouble                ? Laji::Luku
                                                               : Laji::Muu);
        }
        const QString viiva(16 * n + (ekaLeveys ? *ekaLeveys - 15 : 0), QLatin1Char('-'));
        QString& rivi = lohkot.teksti();
        rivi += viiva;
        lohkot.riviValmis();
        for (int i = 0; i < n; ++i) {
            if (vasemmatOtsikot)
                EuroBasYhteinen::vasemmalle(rivi, solut[size_t(i)].Name(), leveys(i));
            else
                EuroBasYhteinen::oikealle(rivi, solut[size_t(i)].Name(), leveys(i));
            rivi += QLatin1Char(' ');
        }
        lohkot.riviValmis();
        rivi += viiva;
        lohkot.riviValmis();
        std::vector<double> summat(n, 0.0);
        const QString kaksDes = QStringLiteral("0.00");
        QString solu;
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            while (!rs.Eof()) {
                for (int i = 0; i < n; ++i) {
                    const db::Field& f = solut[size_t(i)];
                    switch (lajit[size_t(i)]) {
                    case Laji::Teksti:
                        EuroBasYhteinen::vasemmalle(rivi, f.text(), leveys(i));
                        break;
                    case Laji::Luku: {
                        const QVariant arvo = f.Value();
                        if (rt::IsNull(arvo)) {
                            EuroBasYhteinen::oikealle(rivi, QString(), leveys(i));
                        } else {
                            solu.clear();
                            EuroBasYhteinen::kaksiDesimaalia(solu, arvo);
                            EuroBasYhteinen::oikealle(rivi, solu, leveys(i));
                            summat[size_t(i)] += arvo.typeId() == QMetaType::Double ? arvo.toDouble() : rt::CDbl(arvo);
                        }
                        break;
                    }
                    case Laji::Muu:
                        EuroBasYhteinen::oikealle(rivi, f.text(), leveys(i));
                        break;
                    }
                    rivi += QLatin1Char(' ');
                }
                lohkot.riviValmis();
                rs.MoveNext();
            }
        }
        rivi += viiva;
        lohkot.riviValmis();
        for (int i = 0; i < n; ++i) {
            if (lajit[size_t(i)] == Laji::Luku)
                EuroBasYhteinen::oikealle(rivi, rt::Format(summat[size_t(i)], kaksDes), leveys(i));
            else
                rivi += QString(leveys(i), QLatin1Char(' '));
            rivi += QLatin1Char(' ');
        }
        lohkot.riviValmis();
        lohkot.kirjoitaValmiit();
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        lohkot.kirjoitaValmiitHiljaa();
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(2914, QStringLiteral("euro"), QStringLiteral("se_RsLevylleTasa"));
    }
}

} // namespace EuroBasYht2
