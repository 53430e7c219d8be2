// CSV transfer files: column reader, export of a recordset and the import engine.
#include "output/RsCsv.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/frmMDI.h"

#include <QDateTime>
#include <QFileInfo>

namespace EuroBasYhteinen {
namespace {

const QChar kLainaus = QLatin1Char('"');

// The field's text with every doubled quote taken as one.
QString ilmanTuplia(QStringView teksti) {
    QString out;
    out.reserve(teksti.size());
    for (qsizetype i = 0; i < teksti.size(); ++i) {
        out += teksti[i];
        if (teksti[i] == kLainaus && i + 1 < teksti.size() && teksti[i + 1] == kLainaus) ++i;
    }
    return out;
}

// Reads one column starting at `alku`; sets `seuraava` to the start of the next column,
// or past the end when this was the last one.
QString lueSarake(const QString& rivi, qsizetype alku, QChar erotin, qsizetype& seuraava) {
    const qsizetype n = rivi.size();
    if (alku < n && rivi[alku] == kLainaus) {
        // A quoted column closes at the first unpaired quote followed by the separator.
        qsizetype i = alku + 1;
        qsizetype ensimmainenPariton = -1;
        while (i < n) {
            if (rivi[i] == kLainaus) {
                if (i + 1 < n && rivi[i + 1] == kLainaus) {
                    i += 2;
                    continue;
                }
                if (i + 1 < n && rivi[i + 1] == erotin) {
                    seuraava = i + 2;
                    return ilmanTuplia(QStringView(rivi).mid(alku + 1, i - alku - 1));
                }
                if (ensimmainenPariton < 0) ensimmainenPariton = i;
            }
            ++i;
        }
        // None closes it that way: the last column, up to the next unpaired quote (or to
        // the end of the line when the quote is never closed).
        seuraava = n + 1;
        const qsizetype loppu = ensimmainenPariton < 0 ? n : ensimmainenPariton;
        return ilmanTuplia(QStringView(rivi).mid(alku + 1, loppu - alku - 1));
    }
    qsizetype loppu = rivi.indexOf(erotin, alku);
    if (loppu < 0) {
        seuraava = n + 1;
        loppu = n;
    } else {
        seuraava = loppu + 1;
    }
    return ilmanTuplia(QStringView(rivi).mid(alku, loppu - alku));
}

// A date of the file: Finnish d.m.yyyy (with a time) or ISO yyyy-mm-dd[Thh:mm:ss].
QVariant paivays(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty()) return {};
    QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid()) return iso;
    const QDate pv = QDate::fromString(t, Qt::ISODate);
    if (pv.isValid()) return pv;
    if (rt::IsDate(t)) return rt::CDate(t);
    return {};
}

QVariant totuus(const QString& s) {
    const QString t = s.trimmed().toLower();
    if (t == QLatin1String("tosi") || t == QLatin1String("true") || t == QLatin1String("1") ||
        t == QLatin1String("-1"))
        return true;
    if (t == QStringLiteral("epätosi") || t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return {};
}

// The file's first line names the target's fields in order: the export's heading line.
bool onOtsikkorivi(const QString& rivi, db::Recordset& rs, const QString& erotin) {
    const int n = rs.FieldCount();
    if (n == 0) return false;
    for (int i = 0; i < n; ++i)
        if (fe_CsvKentta(rivi, i + 1, erotin).compare(rs.Fields(i).Name(), Qt::CaseInsensitive) != 0)
            return false;
    return fe_CsvKentta(rivi, n + 1, erotin).isEmpty();
}

// How one field of the target takes its value from a line, worked out once per import.
struct KentanTuonti {
    db::Field kentta;
    db::FieldType tyyppi;
    int koko = 0;
    CsvSarakkeet sarakkeet;
    // The value of a field that takes no column: the same for every line.
    bool vakio = false;
    QVariant vakioarvo;
};

QVariant kentanArvo(const KentanTuonti& k, const QString& rivi, const QString& erotin) {
    const QString a = fe_CsvKentta(rivi, k.sarakkeet.tuo, erotin);
    switch (k.tyyppi) {
    case db::dbText:
    case db::dbMemo: {
        const QString b = fe_CsvKentta(rivi, k.sarakkeet.ja, erotin);
        QString arvo = b.isEmpty() ? a : a + QLatin1Char(' ') + b;
        if (k.tyyppi == db::dbText && k.koko > 0) arvo = arvo.left(k.koko);
        return arvo.trimmed();
    }
    case db::dbDate: {
        const QVariant pv = paivays(a);
        return !pv.isNull() && pv.isValid() ? pv : QVariant();
    }
    case db::dbBoolean:
        return totuus(a);
    default:
        return EuroBasYht2::fe_yleisval(a);
    }
}

QVector<KentanTuonti> tuontiKentat(db::Recordset& rs, const QVector<CsvSarakkeet>& kartta,
                                   const QString& erotin) {
    QVector<KentanTuonti> kentat;
    for (int i = 0; i < rs.FieldCount() && i < kartta.size(); ++i) {
        db::Field f = rs.Fields(i);
        if (fe_OnkoLaskuri(f.Attributes())) continue;
        KentanTuonti k{f, f.Type(), f.Size(), kartta[i]};
        if (k.sarakkeet.tuo <= 0 && k.sarakkeet.ja <= 0) {
            k.vakio = true;
            k.vakioarvo = kentanArvo(k, QString(), erotin);
        }
        kentat.push_back(std::move(k));
    }
    return kentat;
}

// A date or yes/no field whose column gives nothing keeps the new record's default.
void taytaTietue(QVector<KentanTuonti>& kentat, const QString& rivi, const QString& erotin) {
    for (KentanTuonti& k : kentat) {
        const QVariant arvo = k.vakio ? k.vakioarvo : kentanArvo(k, rivi, erotin);
        if (arvo.isValid()) k.kentta.setValue(arvo);
    }
}

forms::CommonDialog& paaikkunanDialogi() {
    return forms::instance<frmMDI>().CommonDialog1;
}

} // namespace

QString fe_CsvKentta(const QString& rivi, int n, const QString& erotin) {
    if (n <= 0) return {};
    const QChar sep = erotin.isEmpty() ? QLatin1Char(';') : erotin.at(0);
    qsizetype alku = 0;
    for (int k = 1;; ++k) {
        if (alku > rivi.size()) return {};
        qsizetype seuraava = 0;
        const QString sarake = lueSarake(rivi, alku, sep, seuraava);
        if (k == n) return sarake;
        alku = seuraava;
    }
}

QString fe_CsvRivi(const QStringList& arvot) {
    QString rivi;
    for (const QString& a : arvot) {
        QString s = a;
        s.replace(kLainaus, QStringLiteral("\"\""));
        rivi += kLainaus + s + kLainaus + QLatin1Char(';');
    }
    return rivi;
}

QString fe_CsvArvo(const QVariant& arvo) {
    if (rt::IsNull(arvo)) return {};
    if (arvo.typeId() == QMetaType::QDateTime) {
        const QDateTime t = arvo.toDateTime();
        if (t.time() == QTime(0, 0)) return rt::CStr(QVariant(t.date()));
    }
    return rt::CStr(arvo);
}

void se_KirjoitaCsv(db::Recordset& rs, const QString& polku) {
    const int kentat = rs.FieldCount();
    QStringList rivit;
    QStringList nimet;
    for (int i = 0; i < kentat; ++i)
        nimet << rs.Fields(i).Name();
    rivit << fe_CsvRivi(nimet);
    if (rs.RecordCount() > 0) rs.MoveFirst();
    while (rs.RecordCount() > 0 && !rs.Eof()) {
        QStringList arvot;
        for (int i = 0; i < kentat; ++i)
            arvot << fe_CsvArvo(rs.Fields(i).Value());
        rivit << fe_CsvRivi(arvot);
        rs.MoveNext();
    }
    // A failure is told naming the file the user chose, and that an earlier one is kept. The name
    // is the user's: a pipe or a file in a drop folder there takes the file where it stands.
    const bool oli = QFileInfo::exists(polku) || QFileInfo(polku).isSymLink();
    try {
        rt::writeLines(polku, rivit, rt::CodePage::Windows1252, rt::NamedBy::User);
    } catch (...) {
        rt::raiseNotSaved(polku, oli);
    }
}

void se_RsLevylleCsv(db::Recordset& rs) {
    EuroBasYht2::suojattu(2050, QStringLiteral("euro.bas"), QStringLiteral("se_RsLevylleCsv"), [&] {
        if (!EuroBasYht2::fe_RsOnkoTietueita(rs)) {
            forms::MsgBox(QStringLiteral("Ei tallennettavia rivejä."), forms::vbInformation);
            return;
        }
        const QString polku = fe_TallennaNimella(paaikkunanDialogi(), Globaalit::gFirmanPolku,
                                                 QStringLiteral("Tallennetaan csv siirtotiedostoksi"),
                                                 QStringLiteral("CSV tiedostot"), QStringLiteral("csv"));
        if (polku.isEmpty()) return;
        forms::setMousePointer(forms::vbHourglass);
        se_KirjoitaCsv(rs, polku);
        forms::setMousePointer(forms::vbDefault);
    });
    forms::setMousePointer(forms::vbDefault);
}

int fe_TuoCsv(db::Recordset& rs, const QString& polku, const QVector<CsvSarakkeet>& kartta,
              const QString& erotin) {
    const QStringList rivit = rt::readLines(polku);
    const qsizetype alku = !rivit.isEmpty() && onOtsikkorivi(rivit.first(), rs, erotin) ? 1 : 0;
    db::Database kanta = db::OpenDatabase(rs.databasePath());
    QVector<KentanTuonti> kentat = tuontiKentat(rs, kartta, erotin);
    kanta.BeginTrans();
    qsizetype r = alku;
    try {
        for (; r < rivit.size(); ++r) {
            rs.AddNew();
            taytaTietue(kentat, rivit[r], erotin);
            rs.Update();
        }
        kanta.CommitTrans();
    } catch (const korvio::RuntimeError& e) {
        if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
        kanta.Rollback();
        rs.Requery();
        // A failed commit (a full disk) is no fault of any line: told as it is.
        if (r >= rivit.size()) korvio::raise(e.number, e.description, e.detail);
        korvio::raise(e.number, QStringLiteral("rivi %1: %2").arg(r + 1).arg(e.description), e.detail);
    } catch (...) {
        if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
        kanta.Rollback();
        rs.Requery();
        korvio::raise(5, QStringLiteral("rivi %1").arg(r + 1));
    }
    return static_cast<int>(rivit.size() - alku);
}

QString fe_CsvTuontiVirhe(const QString& virhe) {
    return QStringLiteral("Tiedoston tuonti keskeytyi (%1). Yhtään riviä ei tuotu.").arg(virhe);
}

} // namespace EuroBasYhteinen
