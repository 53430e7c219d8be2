// Clipboard copies build the whole text in memory before the clipboard is touched; pastes
// read the whole text first and write every record in one transaction.
#include "output/RsLeikepoyta.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/os/Clipboard.h"
#include "platform/os/Desktop.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

namespace EuroBasYht2 {
namespace {

const QString kTyhjaViesti = QStringLiteral("Ei tulostettavia rivejä.");
const QString kKopiointi = QStringLiteral("Kopiointi leikepöydälle");
constexpr qsizetype kLiitosraja = 65536; // the 64 kB that the message names

// A value as text concatenation gives it, with TAB, CR and LF turned into blanks so that a
// value never breaks its line or shifts the cells after it.
QString arvoteksti(const QVariant& v) {
    if (rt::IsNull(v)) return {};
    QString s = rt::CStr(v);
    for (QChar& c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return s;
}

void leikepoydalle(const QString& teksti) {
    os::clearClipboard();
    forms::DoEvents();
    os::setClipboardText(teksti);
}

bool kysyLiitetaanko() {
    return forms::MsgBox(QStringLiteral("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?"),
                         forms::vbYesNo, QStringLiteral("Leikepöydältä liittäminen")) == forms::vbYes;
}

// Converts one cell by the field's type and writes it into the record in hand. A text that is no
// date leaves the field untouched, as does a field type not listed here. Text is cut to the
// field's size, where a size of 0 means no limit.
void asetaSolu(db::Field f, const QString& s, bool kokonaisluvutYleisval) {
    switch (f.Type()) {
    case db::dbInteger:
    case db::dbLong:
        f = kokonaisluvutYleisval ? fe_yleisval(s) : rt::Val(s);
        break;
    case db::dbDouble:
        f = fe_yleisval(s);
        break;
    case db::dbDate:
        if (rt::IsDate(s)) f = rt::CDate(s);
        break;
    case db::dbText:
        f = f.Size() > 0 ? s.left(f.Size()) : s;
        break;
    case db::dbMemo:
        f = s;
        break;
    default:
        break;
    }
}

// Writes `riveja` lines into rs in one transaction on its file; `tayta` fills the record in
// hand from line i. A failure rolls every line back and is reported with the line it
// stopped at. A cell whose number cannot be read (the number reader reports it and gives 0)
// is such a failure too: the line is not stored with a 0 in place of what was pasted.
// True when everything was written.
template <typename F> bool kirjoita(db::Recordset& rs, int riveja, const Liitostapa& tapa, F tayta) {
    using K = Liitostapa::Kohde;
    int rivi = 0;
    // Declared outside the try block so that the handler can reach the transaction and roll it
    // back.
    db::Database kanta;
    // The problem count before the first line. Any later difference means that a cell of the line
    // in hand was reported as unreadable.
    const int pulmia = fe_PulmiaRaportoitu();
    try {
        forms::setMousePointer(forms::vbHourglass);
        kanta = db::OpenDatabase(rs.databasePath());
        kanta.BeginTrans();
        // Alusta overwrites from the first record on. A target that is neither Alusta nor
        // Jatkeeksi overwrites from the record the recordset already stands on.
        if (tapa.kohde == K::Alusta && riveja > 0) rs.MoveFirst();
        for (rivi = 0; rivi < riveja; ++rivi) {
            if (tapa.kohde == K::Jatkeeksi) {
                rs.AddNew();
            } else {
                if (tapa.kohde == K::Alusta && rs.Eof()) break; // every record is written
                rs.Edit(); // past the last record: no current record, the paste fails
            }
            tayta(rivi);
            // A reported problem does not throw by itself. Raising here, before Update, sends the
            // line down the same rollback path as any other failure.
            if (fe_PulmiaRaportoitu() != pulmia) korvio::raise(korvio::err::Overflow);
            rs.Update();
            if (tapa.kohde != K::Jatkeeksi) rs.MoveNext();
        }
        kanta.CommitTrans();
        if (tapa.kohde == K::Jatkeeksi && rs.RecordCount() > 0) rs.MoveLast();
        forms::setMousePointer(forms::vbDefault);
        return true;
    } catch (...) {
        // An error during the clean-up is swallowed so that the mouse pointer is still restored
        // and the failure still reported.
        try {
            // The half-filled record is given up first, then the transaction is undone, and
            // Requery finally reloads the recordset so that it does not go on showing lines that
            // were rolled back.
            if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
            // Opening the database or starting the transaction may itself be what failed, and then
            // there is nothing to roll back.
            if (!kanta.isNothing() && kanta.transactionDepth() > 0) {
                kanta.Rollback();
                rs.Requery();
            }
        } catch (...) {
        }
        forms::setMousePointer(forms::vbDefault);
        // rivi counts from 0, so a failure at index 4 is reported as the routine name followed by
        // 5.
        se_Pulma(tapa.koodi, tapa.moduuli, tapa.rutiini + QString::number(rivi + 1));
        return false;
    }
}

} // namespace

// Drops the unfinished line at the end of the text. With line ends 10 and 25 and a text of 31
// characters, 25 remain; with no line end recorded nothing remains.
void RsTabTeksti::katkaiseKokonaisiin() {
    teksti.truncate(rivienLoput.isEmpty() ? 0 : rivienLoput.last());
}

// Appends the current record as one line. The column `ohitettava` gives no cell at all, whereas a
// column in `tyhjina` keeps its place as an empty cell: for fields A, B and C, index 1 gives "A
// TAB C" in the first case and "A TAB TAB C" in the second.
void se_RsTabRivi(db::Recordset& rs, const RsTabTapa& tapa, RsTabTeksti& kohde) {
    const int kenttia = rs.FieldCount() - (tapa.ilmanViimeista ? 1 : 0);
    bool eka = true;
    for (int i = 0; i < kenttia; ++i) {
        if (i == tapa.ohitettava) continue;
        // The tab goes before a cell instead of after it, so the line has no tab at its end, and
        // no tab at its start when column 0 is the one skipped.
        if (!eka) kohde.teksti += QLatin1Char('\t');
        eka = false;
        if (tapa.tyhjina.contains(i)) continue;
        const QVariant v = rs.Fields(i).Value();
        if (rt::IsNull(v)) continue;
        QString arvo = rt::CStr(v);
        for (QChar& c : arvo)
            if (((c == QLatin1Char('\r') || c == QLatin1Char('\n')) && tapa.rivinvaihdotValeiksi) ||
                (c == QLatin1Char('\t') && tapa.sarkaimetValeiksi))
                c = QLatin1Char(' ');
        kohde.teksti += arvo;
    }
    kohde.teksti += QStringLiteral("\r\n");
    // Recorded only after the CR LF is in place, so each entry is the offset just past a whole
    // line. If memory runs out earlier, the partial line has no entry and katkaiseKokonaisiin cuts
    // it off.
    kohde.rivienLoput << kohde.teksti.size();
}

// Raises an error for an empty recordset, so callers that want a friendlier answer check the count
// first. Afterwards rs stands past its last record.
void se_RsTabRivit(db::Recordset& rs, const RsTabTapa& tapa, RsTabTeksti& kohde) {
    if (rs.RecordCount() == 0) korvio::raise(korvio::err::NoCurrentRecord);
    rs.MoveFirst();
    while (!rs.Eof()) {
        se_RsTabRivi(rs, tapa, kohde);
        rs.MoveNext();
    }
}

// Puts the text on the clipboard, or as many whole lines of it as fit. `kesken` tells that the
// text was already cut short while being built: the first attempt is then skipped, so that the
// user gets the message even if the remaining text fits.
void se_RsTabLeikepoydalle(const RsTabTeksti& t, bool kesken) {
    os::clearClipboard();
    forms::DoEvents();
    if (!kesken && os::setClipboardText(t.teksti)) return;
    // The longest run of whole lines that the clipboard takes: a heading line before the
    // first record line counts as a whole line too.
    qsizetype ala = 0, yla = t.rivienLoput.size();
    if (kesken || yla > 0) {
        // Stays -1 when the clipboard refuses even the empty text.
        qsizetype otettu = -1;
        // Binary search for the number of lines k, where k = 0 is the empty text. With 5 lines of
        // which 3 fit, k = 2 is taken, k = 4 refused and k = 3 taken, which ends the search with
        // otettu = 3.
        while (ala <= yla) {
            const qsizetype k = (ala + yla) / 2;
            const qsizetype pituus = k == 0 ? 0 : t.rivienLoput[k - 1];
            if (os::setClipboardText(t.teksti.left(pituus))) {
                otettu = k;
                ala = k + 1;
            } else {
                yla = k - 1;
            }
        }
        // The last attempt of the search may have been a refused one, so the best length found is
        // set once more.
        if (otettu >= 0) os::setClipboardText(t.teksti.left(otettu == 0 ? 0 : t.rivienLoput[otettu - 1]));
    }
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(QStringLiteral("Leikepöydälle mahtui vain aineiston alkuosa."));
}

void se_RsLeikepoydalle(db::Recordset& rs, bool eiViestia, bool ilmanViimeista) {
    RsTabTapa tapa;
    tapa.ilmanViimeista = ilmanViimeista;
    se_RsLeikepoydalle(rs, tapa, eiViestia);
}

void se_RsLeikepoydalle(db::Recordset& rs, const RsTabTapa& tapa, bool eiViestia) {
    try {
        // `eiViestia` silences only this message. The one about a text that did not fit is still
        // shown.
        if (rs.RecordCount() == 0) {
            if (!eiViestia)
                forms::MsgBox(kTyhjaViesti, forms::vbInformation, QStringLiteral("Tulostus ruudulle"));
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        RsTabTeksti t;
        bool kesken = false;
        // Running out of memory costs only the end of the data: the whole lines built so far still
        // go to the clipboard.
        try {
            se_RsTabRivit(rs, tapa, t);
        } catch (const std::bad_alloc&) {
            t.katkaiseKokonaisiin();
            kesken = true;
        }
        se_RsTabLeikepoydalle(t, kesken);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(2014, QStringLiteral("euro"), QStringLiteral("se_RsLeikepoydalle"));
    }
}

// Copies the recordset turned on its side: one line per field, beginning with the field's name and
// followed by its value from every record. The recordset is therefore read through once for each
// field.
void se_RsLeikepoydalleKaikki(db::Recordset& rs) {
    try {
        if (rs.RecordCount() == 0) {
            forms::MsgBox(kTyhjaViesti, forms::vbInformation, kKopiointi);
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        QString teksti;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            teksti += rs.Fields(i).Name();
            rs.MoveFirst();
            while (!rs.Eof()) {
                teksti += QLatin1Char('\t') + arvoteksti(rs.Fields(i).Value());
                rs.MoveNext();
            }
            teksti += QStringLiteral("\r\n");
        }
        leikepoydalle(teksti);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(2016, QStringLiteral("euro"), QStringLiteral("se_RsLeikepoydalleKaikki"));
    }
}

// Copies the records with an optional heading line and a last line of totals for the dbDouble
// fields. Cancelling the question about headings copies nothing.
void se_RsLeikepoydalleSummineen(db::Recordset& rs) {
    try {
        if (rs.RecordCount() == 0) {
            forms::MsgBox(kTyhjaViesti, forms::vbInformation, kKopiointi);
            return;
        }
        const int vastaus = forms::MsgBox(QStringLiteral("Kopioidaanko myös otsikot?"),
                                          forms::vbYesNoCancel + forms::vbInformation,
                                          QStringLiteral("Kopioidaan leikepöydälle"));
        if (vastaus == forms::vbCancel) return;
        const int n = rs.FieldCount();
        QString teksti;
        if (vastaus == forms::vbYes) {
            QStringList nimet;
            for (int i = 0; i < n; ++i) {
                QString nimi = rs.Fields(i).Name();
                // Names ending in "mk" follow the currency in use: "Hintamk" becomes "Hintaeuro"
                // when the unit is "EURO", and plain "Hinta" when it is anything else but "mk".
                if (nimi.endsWith(QLatin1String("mk")) && Globaalit::gRahayksikko != QLatin1String("mk")) {
                    nimi.chop(2);
                    if (Globaalit::gRahayksikko == QLatin1String("EURO")) nimi += QStringLiteral("euro");
                }
                nimet << nimi;
            }
            teksti = nimet.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
        forms::setMousePointer(forms::vbHourglass);
        RsTabTeksti t{teksti, {}};
        // The heading is recorded as a line of its own, so that a shortened copy can end right
        // after it. The offsets that follow count from the start of the heading too.
        if (!teksti.isEmpty()) t.rivienLoput << teksti.size();
        se_RsTabRivit(rs, RsTabTapa{}, t);
        // The totals are gathered through a clone, which has a position of its own. Null values
        // are left out of the sums.
        db::Recordset klooni = rs.Clone();
        QVector<double> summat(n, 0.0);
        klooni.MoveFirst();
        while (!klooni.Eof()) {
            for (int i = 0; i < n; ++i) {
                const db::Field f = klooni.Fields(i);
                if (f.Type() == db::dbDouble && !f.isNull()) summat[i] += f.asDouble();
            }
            klooni.MoveNext();
        }
        // Fields of other types get an empty cell, which keeps each total under its own column.
        QStringList summarivi;
        for (int i = 0; i < n; ++i)
            summarivi << (rs.Fields(i).Type() == db::dbDouble
                              ? rt::Format(summat[i], QStringLiteral("### ### ##0.00"))
                              : QString());
        t.teksti += summarivi.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        // As the last whole line, the totals are the first to go when the clipboard cannot take
        // everything.
        t.rivienLoput << t.teksti.size();
        se_RsTabLeikepoydalle(t);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(2017, QStringLiteral("euro"), QStringLiteral("se_RsLeikepoydalleSummineen"));
    }
}

// Gives no value both for an empty clipboard, silently, and for a text over the limit, after a
// message. Length is counted in characters, and exactly 65536 still passes.
std::optional<QString> fe_LiitettavaTeksti() {
    const QString teksti = os::clipboardText();
    if (teksti.isEmpty()) return std::nullopt;
    if (teksti.size() > kLiitosraja) {
        forms::MsgBox(
            QStringLiteral("Leikepöydällä oleva aineisto on liian pitkä liitettäväksi. Aineisto voi olla "
                           "enintään 64 kt. Liitä aineisto pienemmissä osissa."),
            forms::vbExclamation, QStringLiteral("Liittäminen ei onnistu"));
        return std::nullopt;
    }
    return teksti;
}

// Splits the text into lines of cells: "a TAB b CR LF c" gives the two lines {a, b} and {c}. Lines
// may have different numbers of cells.
QVector<QStringList> fe_LeikepoydanRivit(const QString& alku, bool trimmaa) {
    QString t = alku;
    if (trimmaa) {
        while (t.startsWith(QLatin1Char(' ')))
            t.remove(0, 1);
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        // Removes at most two characters, which is one CR LF. Blanks standing before that line
        // break stay, because the blanks were trimmed first.
        for (int k = 0; k < 2; ++k)
            if (t.endsWith(QLatin1Char('\r')) || t.endsWith(QLatin1Char('\n'))) t.chop(1);
    }
    QVector<QStringList> rivit;
    if (t.isEmpty()) return rivit;
    QStringList rivi;
    QString solu;
    bool rivinAlku = true;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (rivinAlku) {
            rivi.clear();
            rivinAlku = false;
        }
        bool soluValmis = false, riviValmis = false;
        if (c == QLatin1Char('\t')) {
            soluValmis = true;
        } else if (c == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n')) {
            soluValmis = riviValmis = true;
            ++i; // the LF of the pair
        } else if (c == QLatin1Char('\n')) {
            // Text copied from the programs of this desktop ends its lines with LF alone.
            soluValmis = riviValmis = true;
        } else if (c != QLatin1Char('\r')) {
            // A CR without an LF after it is dropped, so "a CR b" becomes the single cell "ab".
            solu += c;
        }
        // The end of the text ends the last line, with or without a line break.
        if (i == t.size() - 1 && !riviValmis) soluValmis = riviValmis = true;
        // A tab as the very last character closes its cell and the line together, so "a TAB" gives
        // one cell, not a second empty one.
        if (soluValmis) {
            rivi << solu;
            solu.clear();
        }
        if (riviValmis) {
            rivit << rivi;
            rivinAlku = true;
        }
    }
    return rivit;
}

bool fe_KirjoitaLiitos(db::Recordset& rs, const QVector<QStringList>& rivit, const Liitostapa& tapa) {
    int kenttia = 0;
    try {
        kenttia = rs.FieldCount();
    } catch (...) {
        se_Pulma(tapa.koodi, tapa.moduuli, tapa.rutiini + QString::number(1));
        return false;
    }
    return kirjoita(rs, rivit.size(), tapa, [&](int r) {
        const QStringList& solut = rivit[r];
        // A negative tapa.soluja takes every cell of the line; otherwise it is an upper limit, and
        // a shorter line leaves its remaining fields alone.
        const int soluja = tapa.soluja < 0 ? int(solut.size()) : std::min<int>(tapa.soluja, solut.size());
        int kentta = tapa.ensimmainenKentta;
        for (int i = 0; i < soluja; ++i, ++kentta) {
            // An auto-number field is stepped over without using up a cell: with fields Id
            // (auto-number), Nimi and Hinta, the cells "a" and "5" go to Nimi and Hinta.
            if (tapa.ohitaLaskuri && kentta < kenttia &&
                EuroBasYhteinen::fe_OnkoLaskuri(rs.Fields(kentta).Attributes()))
                ++kentta;
            if (kentta >= kenttia) break; // cells past the last field are dropped
            asetaSolu(rs.Fields(kentta), solut[i], tapa.kokonaisluvutYleisval);
        }
    });
}

void se_RsLeikepoydalta(db::Recordset& rs, bool kysymatta) {
    if (!kysymatta && !kysyLiitetaanko()) return;
    const std::optional<QString> teksti = fe_LiitettavaTeksti();
    if (!teksti) return;
    fe_KirjoitaLiitos(rs, fe_LeikepoydanRivit(*teksti), Liitostapa{});
}

// Pastes each clipboard line as one value of the field Nimike. Tabs are removed instead of
// splitting cells, so "a TAB b" becomes "ab".
void se_RsLeikepoydaltaNimikkeeseen(db::Recordset& rs) {
    if (!kysyLiitetaanko()) return;
    const std::optional<QString> teksti = fe_LiitettavaTeksti();
    if (!teksti) return;
    QStringList rivit;
    QString rivi;
    const QString& t = *teksti;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool crlf = c == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n');
        if (crlf || c == QLatin1Char('\n') || (c == QLatin1Char('\r') && i == t.size() - 1)) {
            rivit << rivi;
            rivi.clear();
            if (crlf) ++i;
            continue;
        }
        if (c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) rivi += c;
        if (i == t.size() - 1) rivit << rivi;
    }
    kirjoita(rs, rivit.size(), Liitostapa{}, [&](int r) {
        db::Field f = rs.Fields(QStringLiteral("Nimike"));
        f = f.Size() > 0 ? rivit[r].left(f.Size()) : rivit[r];
    });
}

// Builds the lines of a text file: titles, headings, then records. Every heading and value is
// followed by a tab, the last one too, unlike in se_RsTabRivi. An empty recordset gives just the
// titles and headings.
QStringList fe_RsTabRivit(db::Recordset& rs, const std::optional<QString>& otsikko1,
                          const std::optional<QString>& otsikko2, const std::optional<QString>& otsikko3,
                          const std::optional<QStringList>& otsikot) {
    QStringList rivit;
    for (const auto* o : {&otsikko1, &otsikko2, &otsikko3})
        if (*o) rivit << **o;
    // The blank line after the titles depends on the first title alone.
    if (otsikko1) rivit << QString();
    if (otsikot) {
        QString r;
        for (const QString& o : *otsikot)
            r += arvoteksti(o) + QLatin1Char('\t');
        rivit << r;
    }
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        while (!rs.Eof()) {
            QString r;
            for (int i = 0; i < rs.FieldCount(); ++i)
                r += arvoteksti(rs.Fields(i).Value()) + QLatin1Char('\t');
            rivit << r;
            rs.MoveNext();
        }
    }
    return rivit;
}

void se_RsRuudulleMuistioonTab(db::Recordset& rs, const QString& polku,
                               const std::optional<QString>& otsikko1, const std::optional<QString>& otsikko2,
                               const std::optional<QString>& otsikko3,
                               const std::optional<QStringList>& otsikot, const QString& ohjelma) {
    try {
        const bool taulukko = ohjelma.compare(QLatin1String("EXCEL"), Qt::CaseInsensitive) == 0;
        QString tiedosto = polku;
        // A spreadsheet file gets the ending .tsv in place of its last one, in the same folder:
        // "raportti.v2.txt" becomes "raportti.v2.tsv".
        if (taulukko && QFileInfo(polku).suffix().compare(QLatin1String("tsv"), Qt::CaseInsensitive) != 0) {
            const QFileInfo fi(polku);
            tiedosto = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".tsv");
        }
        const QStringList rivit = fe_RsTabRivit(rs, otsikko1, otsikko2, otsikko3, otsikot);
        // The file must be complete before a program opens it; if writing fails, the exception
        // skips the start of the program.
        rt::writeLines(tiedosto, rivit);
        if (taulukko)
            os::openDocument(tiedosto);
        else
            EuroBasYhteinen::fe_KaynnistaOhjelma(ohjelma.isEmpty() ? QStringLiteral("NOTEPAD") : ohjelma,
                                                 {tiedosto});
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(2018, QStringLiteral("euro"), QStringLiteral("se_RsRuudulleMuistioonTab"));
    }
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {
// Gives exactly `pituus` characters, filled with dots: "abc" to 5 is "abc..", and "abcdef" to 4 is
// "abcd". The cut by left() is needed because leftJustified does not shorten a longer text by
// default.
QString pi(const QString& teksti, int pituus) {
    if (pituus <= 0) return {};
    return teksti.left(pituus).leftJustified(pituus, QLatin1Char('.'));
}
} // namespace EuroBasYhteinen
