// The delivery-note transfer for the invoicing program, as the sales window's File menu opens
// its range dialog: the dialog reads its remembered entries ("lahsiirt.oma": the file name,
// the field, the two bounds and the check box), OK is pressed and every question gets its
// default button (No to replacing an existing file). The input's parts (fuzz::osat) are that
// file and then the company's delivery notes, one a line, "Laskuntunniste;Laskunnumero;
// Päivämäärä;Asiakasnumero;Loppusumma;Ei laskuteta;rows" (a field "NULL" is Null; rows, 0 to 9,
// defaults to 1). A file name with a folder in it is taken below a folder of this run, so
// that the run writes nowhere else.
// Promises checked: a transfer that ends with a refusal or a reported failure, or that finds
// no note, leaves the company's notes and their marks as they were; one that reports n notes
// copied has written a transfer file holding n notes, each with every header and row the
// company has of that number, has marked exactly those headers "viety laskutukseen" (a
// header with another text in its mark only when that text was already the mark) and has
// changed nothing else of the company.
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/Globaalit.h"
#include "orders/windows/LaheteSiirto.h"
#include "orders/windows/frmLahetteidenSiirto.h"
#include "platform/db/Database.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TypedPath.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

namespace {

const QString kOtsikot = QStringLiteral("Läheteotsikot");
const QString kRivit = QStringLiteral("Läheterivit");

// The records of a table, each as its columns' texts; the column Laskuntunniste picked out.
struct Tietue {
    QString numero;
    QStringList kentat;
};

// With `merkit`, the column "Ei laskuteta" goes there instead (Null as "").
QList<Tietue> lue(const QString& polku, const QString& taulu, QList<QString>* merkit = nullptr) {
    QList<Tietue> out;
    db::Database k = db::OpenDatabase(polku, false, true);
    db::Recordset rs = k.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(taulu), db::dbOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        Tietue t;
        for (int i = 0; i < rs.getFields().Count(); ++i) {
            const QVariant v = rs[i].Value();
            const QString teksti = v.isNull() ? QStringLiteral("<Null>") : v.toString();
            if (rs[i].Name() == QLatin1String("Laskuntunniste")) t.numero = v.toString();
            if (merkit && rs[i].Name() == QLatin1String("Ei laskuteta")) {
                merkit->append(v.isNull() ? QString() : v.toString());
                continue;
            }
            t.kentat << teksti;
        }
        out << t;
    }
    rs.Close();
    k.Close();
    return out;
}

QVariant kentta(const QStringList& kentat, int i, const QVariant& oletus = QVariant()) {
    if (i >= kentat.size()) return oletus;
    const QString k = kentat[i];
    return k == QLatin1String("NULL") ? QVariant() : QVariant(k);
}

// A name with a folder in it goes below the run's own folder, its ".." parts left out.
QString turvallinen(const QString& nimi) {
    if (!nimi.contains(QLatin1Char('/')) && !nimi.contains(QLatin1Char('\\'))) return nimi;
    QStringList osat = QString(nimi).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    osat.removeAll(QStringLiteral(".."));
    return fuzz::kansio() + QStringLiteral("/siirrot/") + osat.join(QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QList<QByteArray> osat = fuzz::osat(fuzz::tavut(data, size));
    QDir(fuzz::kansio() + QStringLiteral("/siirrot")).removeRecursively();
    fuzz::kirjoita(frmLahetteidenSiirto::tiedosto(), osat[0]);

    // The company's notes, each with its rows numbered from 1 in Järjestys.
    if (osat.size() > 1) {
        db::Database k = db::OpenDatabase(Globaalit::gdbkvx);
        k.BeginTrans();
        for (const QString& rivi : QString::fromUtf8(osat[1]).split(QLatin1Char('\n'))) {
            const QStringList f = rivi.split(QLatin1Char(';'));
            if (rivi.trimmed().isEmpty()) continue;
            k.executeWith(QStringLiteral("INSERT INTO [Läheteotsikot] ([Laskuntunniste], [Laskunnumero], [Päivämäärä], "
                                         "[Asiakasnumero], [Loppusumma], [Ei laskuteta]) VALUES (?, ?, ?, ?, ?, ?)"),
                          {kentta(f, 0), kentta(f, 1), kentta(f, 2), kentta(f, 3), kentta(f, 4), kentta(f, 5)});
            const int rivit = qBound(0, f.value(6, QStringLiteral("1")).toInt(), 9);
            for (int j = 1; j <= rivit; ++j)
                k.executeWith(QStringLiteral("INSERT INTO [Läheterivit] ([Laskuntunniste], [Laskunnumero], [Tuotenumero], "
                                             "[Määrä], [Järjestys]) VALUES (?, ?, ?, ?, ?)"),
                              {kentta(f, 0), kentta(f, 1), QStringLiteral("T%1").arg(j), j, QString::number(j)});
        }
        k.CommitTrans();
        k.Close();
    }

    QList<QString> merkitEnnen;
    const QList<Tietue> otsikotEnnen = lue(Globaalit::gdbkvx, kOtsikot, &merkitEnnen);
    const QList<Tietue> rivitEnnen = lue(Globaalit::gdbkvx, kRivit);

    QString polku;
    bool myos = false;
    fuzz::taustaosa().onModal<frmLahetteidenSiirto>([&](frmLahetteidenSiirto& d) {
        d.txtTstoNimi.setText(turvallinen(d.txtTstoNimi.Text()));
        polku = rt::typedPath(d.txtTstoNimi.Text(), Globaalit::gFirmanPolku);
        myos = d.chkVieMyosLaskutetut.Value() == 1;
        fuzz::taustaosa().click(d.cmdOK);
        if (d.Visible()) d.Unload();
    });
    LaheteSiirto::mnuSiirtotiedosto_Click();

    QList<QString> merkitJalkeen;
    const QList<Tietue> otsikotJalkeen = lue(Globaalit::gdbkvx, kOtsikot, &merkitJalkeen);
    const QList<Tietue> rivitJalkeen = lue(Globaalit::gdbkvx, kRivit);
    auto kentat = [](const QList<Tietue>& t) {
        QList<QStringList> out;
        for (const Tietue& x : t) out << x.kentat;
        return out;
    };
    VAATII(kentat(otsikotJalkeen) == kentat(otsikotEnnen) && kentat(rivitJalkeen) == kentat(rivitEnnen),
           "the transfer changed the company's notes beyond their marks");

    const QStringList laatikot = fuzz::taustaosa().laatikot();
    QString kopioitu;
    for (const QString& l : laatikot)
        if (l.section(QStringLiteral(" | "), 1).startsWith(QLatin1String("Kopioitu "))) kopioitu = l.section(QStringLiteral(" | "), 1);
    if (kopioitu.isEmpty() || !fuzz::raportit().isEmpty()) {
        VAATII(merkitJalkeen == merkitEnnen, "marks changed, yet nothing was reported copied: " +
                                                 (laatikot + fuzz::raportit()).join('\n'));
        return 0;
    }

    // "Kopioitu n lähetettä tiedostoon <path>".
    VAATII(kopioitu.endsWith(QStringLiteral(" lähetettä tiedostoon ") + polku), "the message names another file: " + kopioitu);
    const int n = kopioitu.section(QLatin1Char(' '), 1, 1).toInt();
    const QList<Tietue> siirretyt = lue(polku, QStringLiteral("Laheteotsikot"));
    const QList<Tietue> siirretytRivit = lue(polku, QStringLiteral("Laheterivit"));
    QSet<QString> numerot;
    for (const Tietue& t : siirretyt) numerot.insert(t.numero);
    VAATII(numerot.size() == n, QStringLiteral("%1 notes reported, %2 in the file").arg(n).arg(numerot.size()));
    QMap<QString, int> otsikoita, riveja, otsikoitaTiedostossa, rivejaTiedostossa;
    for (const Tietue& t : otsikotEnnen) ++otsikoita[t.numero];
    for (const Tietue& t : rivitEnnen) ++riveja[t.numero];
    for (const Tietue& t : siirretyt) ++otsikoitaTiedostossa[t.numero];
    for (const Tietue& t : siirretytRivit) ++rivejaTiedostossa[t.numero];
    for (const QString& numero : numerot) {
        VAATII(otsikoitaTiedostossa.value(numero) == otsikoita.value(numero), "the headers of note " + numero + " differ");
        VAATII(rivejaTiedostossa.value(numero) == riveja.value(numero), "the rows of note " + numero + " differ");
    }
    VAATII(rivejaTiedostossa.size() <= numerot.size(), "rows of a note not copied are in the file");
    for (qsizetype i = 0; i < merkitJalkeen.size(); ++i) {
        const QString& oli = merkitEnnen[i];
        const QString& on = merkitJalkeen[i];
        const QString& numero = otsikotEnnen[i].numero;
        if (!numerot.contains(numero)) {
            VAATII(on == oli, "the mark of note " + numero + " not copied changed to " + on);
        } else if (LaheteSiirto::merkkiTyhja(oli)) {
            VAATII(on == LaheteSiirto::kViety, "note " + numero + " was copied but not marked");
        } else if (on != oli) {
            VAATII(on == LaheteSiirto::kViety && (LaheteSiirto::merkkiTyhja(oli) || (myos && oli == LaheteSiirto::kViety)),
                   "note " + numero + " marked \"" + on + "\" over \"" + oli + '"');
        }
    }
    return 0;
}
