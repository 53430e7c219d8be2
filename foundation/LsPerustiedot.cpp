#include "foundation/LsPerustiedot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "foundation/LayoutFiles.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"

#include "platform/runtime/Conversions.h"

#include <QHash>

namespace LsPerustiedot {
namespace {

QString perusOma()
{
    return foundation::joinPath(gFirmanPolku, QStringLiteral("perus.oma"));
}

// The value of a matching line: the line without the key and the three characters of
// " = ". A matching line too short to hold them is a damaged file.
QString valueOf(const QString& line, const QString& key)
{
    if (line.size() < key.size() + 3)
        korvio::raise(korvio::err::InvalidProcedureCall,
                      QStringLiteral("Rivi \"%1\" on liian lyhyt avaimelle %2").arg(line, key));
    return line.mid(key.size() + 3);
}

QString line(const QString& key, const QString& value)
{
    return key + QStringLiteral(" = ") + value;
}

struct Column {
    const char* heading;
    double width;
    bool withUnit;        // heading followed by the currency word
};

QHash<QString, QString>& ohitukset()
{
    static QHash<QString, QString> arvot;
    return arvot;
}

const bool kOhitustenNollaus = [] {
    Globaalit::addSharedStateReset([] { ohitukset().clear(); });
    return true;
}();

} // namespace

void asetaOhitus(const QString& key, const QString& value)
{
    ohitukset().insert(key, value);
}

void poistaOhitus(const QString& key)
{
    ohitukset().remove(key);
}

QString Perustieto_ex(const QString& key)
{
    if (const auto it = ohitukset().constFind(key); it != ohitukset().constEnd())
        return it.value();

    return EuroBasYht2::suojattu(5004, QStringLiteral("LsPerustiedot"), QStringLiteral("Perustieto_ex"), [&] {
        if (!EuroBasYht2::fe_OnkoTiedosto(perusOma()))
            LuoOletusPerustiedot();
        // A plain prefix test with regard to case; an empty value does not stop the
        // search, so a later line of the same key with a value wins.
        QString value;
        for (const QString& l : rt::readLines(perusOma())) {
            if (!l.startsWith(key, Qt::CaseSensitive))
                continue;
            value = valueOf(l, key);
            if (!value.isEmpty())
                break;
        }
        if ((key == QLatin1String("MYYNTITILAUKSIAKPL") || key == QLatin1String("OSTOTILAUKSIAKPL")
             || key == QStringLiteral("LÄHETTEITÄKPL"))
            && EuroBasYht2::fe_yleisval(value) == 0.0)
            value = QStringLiteral("1");
        return value;
    }, QString());
}

void LuoOletusPerustiedot()
{
    EuroBasYht2::suojattu(5001, QStringLiteral("LsPerustiedot"), QStringLiteral("LuoOletusPerustiedot"), [&] {
        rt::writeLines(perusOma(), oletusPerustiedot(gYrityksenNimi, gFirmanPolku));
    });
}

QStringList oletusPerustiedot(const QString& nimi, const QString& kansio)
{
    const QString folder =
        kansio.isEmpty() || kansio.endsWith(QLatin1Char('/')) ? kansio : kansio + QLatin1Char('/');
    QStringList l;
    l << line("NIMI", nimi);
    for (const char* k : {"OSOITE", "PAIKKA", "PUH1", "PUH2"})
        l << line(k, {});
    for (const char* k : {"PANKKI", "IBAN", "BIC"})
        for (int i = 1; i <= 4; ++i)
            l << line(QString::fromUtf8(k) + QString::number(i), {});
    l << line("ALVREK", {}) << line("LY-TUNNUS", {});
    l << line("MYYNTITILAUSSOVITUS", folder + "mytilaus.lom")
      << line("OSTOTILAUSSOVITUS", folder + "ostilaus.lom") << line("LÄHETESOVITUS", folder + "lahete.lom")
      << line("KUITTISOVITUS", folder + "kuitti.lom") << line("OSOKORTTISOVITUS", folder + "osoite.lom");
    l << line("MYYNTITILAUKSIAKPL", "1") << line("OSTOTILAUKSIAKPL", "1") << line("LÄHETTEITÄKPL", "1");
    l << line("YLÄOSANTEKSTI1", nimi) << line("YLÄOSANTEKSTI2", {});
    l << line("MYYNTITILAUSTEKSTI", "TILAUSVAHVISTUS") << line("OSTOTILAUSTEKSTI", "TILAUS")
      << line("TARJOUSTEKSTI", "TARJOUS") << line("OSTOSLISTATEKSTI", "OSTOSLISTA")
      << line("TARJOUSPYYNTÖTEKSTI", "TARJOUSPYYNTÖ");
    // The shipped delivery-note layout begins with this title.
    l << line("LÄHETETEKSTI", "LÄHETE");
    l << line("ALVTEKSTI", "ALV") << line("VÄLISUMMATEKSTI", "Tuoterivit yht.")
      << line("ALENNUSTEKSTI", "Alennus") << line("ALENNETTUTEKSTI", "Alennettu hinta")
      << line("PYÖRISTYSTEKSTI", "Pyöristys") << line("LOPPUSUMMATEKSTI", "Loppusumma");
    l << line("HUOMAUTUSAIKA", "14 vrk") << line("VIIVEKORKO", "10%") << line("HINNOITTELUTAPA", "netto")
      << line("OLETUSYKSIKKÖKOODI", "kpl") << line("OLETUSALVKOODI", "25,5") << line("PENNINPYÖRISTYS", "e");
    const char* kannat[] = {"25,5", "13,5", "10", "", "", "", ""};
    for (int i = 1; i <= 7; ++i)
        l << line("KANTA" + QString::number(i), QString::fromUtf8(kannat[i - 1]));
    const char* tilit[] = {"3000", "3001", "3004", "", "", "", ""};
    for (int i = 1; i <= 7; ++i)
        l << line("OLETUSTILI" + QString::number(i), QString::fromUtf8(tilit[i - 1]));
    l << line("OLETUSTILI0", "3005") << line("OLETUSTILIVEROTON", "3006");
    l << line("VIITTEEMMEJÄÄ", "ei") << line("TOIMITUSJÄÄ", "ei");
    l << line("LASKULOKEROSTA", "7") << line("KOPIOTLOKEROSTA", "7");
    return l;
}

QString saratiedosto(bool lahete)
{
    const char* name = lahete ? "saratla2.oma" : (gTyovaihe == QLatin1String("os") ? "saratos.oma" : "sarat.oma");
    return foundation::joinPath(gFirmanPolku, QString::fromLatin1(name));
}

QString Saratieto(const QString& key, bool lahete)
{
    return EuroBasYht2::suojattu(5007, QStringLiteral("LsPerustiedot"), QStringLiteral("Saratieto"), [&] {
        const QString path = saratiedosto(lahete);
        if (!EuroBasYht2::fe_OnkoTiedosto(path))
            LuoOletusSaratiedot(lahete);
        // The first line that begins with the key decides, also with an empty value.
        for (const QString& l : rt::readLines(path))
            if (l.startsWith(key, Qt::CaseSensitive))
                return valueOf(l, key);
        return QString();
    }, QString());
}

int SaraJarjestyksessa(int position, bool lahete)
{
    return EuroBasYht2::suojattu(5006, QStringLiteral("LsPerustiedot"), QStringLiteral("SaraJarjestyksessa"), [&] {
        const QString wanted = QString::number(qint16(position));
        const int last = lahete ? 13 : 12;
        for (int i = 0; i <= last; ++i)
            if (Saratieto(QStringLiteral("JÄRJESTYS") + QString::number(i), lahete) == wanted)
                return i;
        // No column has the position (a damaged file): say so rather than pretend it is
        // column 0, which would print that column twice.
        return -1;
    }, 0);
}

QStringList oletusSaratiedot(bool lahete)
{
    // The widths fit the paper: an amount column holds 9 999 999,99 (its sum line in bold
    // too), the product-number column a product number of 12 characters and the name column
    // a name of about 25 characters, in the 10-point base font; a longer number or name is
    // printed in a narrower font rather than cut. All thirteen so wide would not fit a
    // portrait A4 page, so the group, the gross line total before discount and the discount
    // and VAT amounts start hidden (width 0); the user shows them in the column settings.
    static const Column order[] = {
        {"numero", 2.5, false}, {"ryhmä", 0, false},   {"nimike", 4.5, false}, {"määrä", 1.1, false},
        {"yks.", 0.8, false},   {"a-hinta", 2, false}, {"yht.", 0, true},    {"ale%", 0.9, false},
        {"ale ", 0, true},      {"nto ", 2, true},     {"alv%", 0.9, false}, {"alv ", 0, true},
        {"bto ", 2, true},
    };
    // The delivery note's group column holds a group name of about 11 capitals (KIINNIKKEET).
    static const Column note[] = {
        {"numero", 2.5, false},  {"ryhmä", 2.4, false},      {"nimike", 4.5, false},
        {"tilattu", 1.6, false}, {"toimitettu", 1.8, false}, {"jälkitoimitukseen", 2.8, false},
        {"yksikkö", 1.4, false},
    };
    const QString unit = EuroBasYht2::fe_Rahayksikko();
    QStringList l;
    const Column* cols = lahete ? note : order;
    const int n = lahete ? int(std::size(note)) : int(std::size(order));
    for (int i = 0; i < n; ++i) {
        const QString heading = QString::fromUtf8(cols[i].heading) + (cols[i].withUnit ? unit : QString());
        l << line(QStringLiteral("OTSIKKO") + QString::number(i), heading);
        l << line(QStringLiteral("LEVEYS") + QString::number(i), rt::CStr(cols[i].width));
        l << line(QStringLiteral("JÄRJESTYS") + QString::number(i), QString::number(i + 1));
    }
    return l;
}

void LuoOletusSaratiedot(bool lahete)
{
    EuroBasYht2::suojattu(5003, QStringLiteral("LsPerustiedot"), QStringLiteral("LuoOletusSaratiedot"),
                          [&] { rt::writeLines(saratiedosto(lahete), oletusSaratiedot(lahete)); });
}

void LuoOletusRuutuSaratiedot()
{
    try {
        // Fourteen screen columns, each shown at the same width.
        const QList<foundation::GridColumnState> sarakkeet(14, foundation::GridColumnState{645.1654, true});
        rt::writeLines(Globaalit::gFirmanPolku + QStringLiteral("saratruu.oma"), foundation::gridWidthLines(sarakkeet));
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5002, QStringLiteral("LsPerustiedot"), QStringLiteral("LuoOletusRuutuSaratiedot"));
    }
}

} // namespace LsPerustiedot
