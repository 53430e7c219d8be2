#include "orders/calc/ALV.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "platform/db/Database.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/Format.h"
#include "registers/Tilausikkunat.h"
#include "shell/Kaynnistys.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace ALV {

db::Recordset gAlvErittely;
db::Recordset gAlvYhteissummat;
QString gPaikka;

namespace {

const QString kLokaali = QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0");

// The scratch databases stay open while their recordsets are kept by the print.
db::Database gErittelyDb;
db::Database gYhteissummaDb;

const bool kNollaus = [] {
    Globaalit::addSharedStateReset([] {
        gAlvErittely = {};
        gAlvYhteissummat = {};
        gErittelyDb = {};
        gYhteissummaDb = {};
        gPaikka.clear();
    });
    return true;
}();

// The step trace of one breakdown ("~err_tls.tmp" in the worker folder): each step mark is
// written as a line and kept in gPaikka, so a failure can be placed afterwards. The lines go
// to the file as the breakdown ends, failed or not (a batch makes two breakdowns a
// document: a write per step would cost more than the breakdown).
class Jalki {
  public:
    explicit Jalki(const QString& polku) : m_tiedosto(polku) {
        // The file of the previous breakdown is written over; made anew only when it
        // cannot be opened as it is.
        if (m_tiedosto.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        QFile::remove(polku);
        (void)m_tiedosto.open(QIODevice::WriteOnly);
    }
    void operator()(const QString& merkki) {
        gPaikka = merkki;
        if (m_tiedosto.isOpen()) m_tiedosto.write(merkki.toUtf8() + "\r\n");
    }

  private:
    QFile m_tiedosto;
};

double arvo(const db::Recordset& rs, const QString& kentta) {
    return EuroBasYhteinen::fe_yleisvalNull(rs[kentta].Value());
}

// The breakdown's own statements in one transaction of its work database, rather than
// one each; rolled back when the breakdown fails.
class Kauppa {
  public:
    explicit Kauppa(db::Database& kanta) : m_kanta(kanta) {}
    ~Kauppa() {
        if (!m_auki) return;
        try {
            m_kanta.Rollback();
        } catch (...) {
        }
    }
    void alku() {
        if (m_auki) return;
        m_kanta.BeginTrans();
        m_auki = true;
    }
    void loppu() {
        if (!m_auki) return;
        m_auki = false;
        m_kanta.CommitTrans();
    }

  private:
    db::Database& m_kanta;
    bool m_auki = false;
};

void suljeKeratty(db::Recordset& rs, db::Database& tietokanta) {
    if (rs && rs.isOpen()) rs.Close();
    rs = {};
    if (tietokanta && tietokanta.isOpen()) tietokanta.Close();
    tietokanta = {};
}

} // namespace

void suhteutaAsiakirja(db::Recordset& rs, const db::Bookmark& alku, const std::function<bool()>& kuuluu,
                       double loppusumma, double kerroin, const std::function<void(const QString&)>& jalki) {
    const auto merkki = [&](const char* m) {
        if (jalki) jalki(QString::fromLatin1(m));
    };
    // Walks the document's rows from its first one: to the end, or to the first row that is
    // no longer the document's.
    const auto rivit = [&](const std::function<void()>& teko) {
        rs.setBookmark(alku);
        while (!rs.Eof() && (!kuuluu || kuuluu())) {
            teko();
            rs.MoveNext();
        }
    };
    merkki("artls_30");
    rivit([&] {
        merkki("artls_31");
        const double peruste = EuroBasYht2::fe_KaksDes(arvo(rs, QStringLiteral("Peruste")) * kerroin);
        const double veroE = EuroBasYht2::fe_KaksDes(arvo(rs, QStringLiteral("Vero")) * kerroin);
        const double verollinen = EuroBasYht2::fe_KaksDes(arvo(rs, QStringLiteral("Verollinen")) * kerroin);
        rs.Edit();
        rs[QStringLiteral("Peruste")] = peruste;
        rs[QStringLiteral("Vero")] = veroE;
        rs[QStringLiteral("Verollinen")] = verollinen;
        rs.Update();
    });

    // The cent left over by the rounding goes onto the rate with the largest amount (of
    // equal ones the first, the higher rate). Largest by size, so that a credit note,
    // whose amounts are all negative, adds up to its final sum as well.
    merkki("artls_32");
    double yhteensa = 0;
    double suurin = 0;
    double suurimmanKanta = 0;
    merkki("artls_33");
    rivit([&] {
        merkki("artls_34");
        const double verollinen = arvo(rs, QStringLiteral("Verollinen"));
        yhteensa = EuroBasYht2::fe_KaksDes(yhteensa + verollinen);
        if (std::fabs(verollinen) > std::fabs(suurin)) {
            merkki("artls_35");
            suurin = verollinen;
            suurimmanKanta = arvo(rs, QStringLiteral("alvPros"));
        }
    });
    merkki("artls_36");
    const double erotus = EuroBasYht2::fe_KaksDes(loppusumma - yhteensa);
    if (erotus != 0) {
        merkki("artls_38");
        rivit([&] {
            if (arvo(rs, QStringLiteral("alvPros")) != suurimmanKanta) return;
            merkki("artls_39");
            const double uusi = EuroBasYht2::fe_KaksDes(arvo(rs, QStringLiteral("Verollinen")) + erotus);
            rs.Edit();
            rs[QStringLiteral("Verollinen")] = uusi;
            rs[QStringLiteral("Peruste")] = EuroBasYht2::fe_KaksDes(uusi - arvo(rs, QStringLiteral("Vero")));
            rs.Update();
        });
    }

    merkki("artls_40");
    rivit([&] {
        merkki("artls_42");
        const double kanta = arvo(rs, QStringLiteral("alvPros"));
        const double verollinen = arvo(rs, QStringLiteral("Verollinen"));
        if (100 + kanta == 0) korvio::raise(korvio::err::DivisionByZero);
        const double peruste = EuroBasYht2::fe_KaksDes(verollinen * 100 / (100 + kanta));
        const double veroE = EuroBasYht2::fe_KaksDes(verollinen - peruste);
        rs.Edit();
        rs[QStringLiteral("Peruste")] = peruste;
        rs[QStringLiteral("Vero")] = veroE;
        rs.Update();
    });
}

namespace {

db::Recordset erittely(bool osto, double loppusumma, bool yhteissummat, Jalki& jalki) {
    const QString tyotiedosto =
        gTempKansio + (osto ? QStringLiteral("osrividb.tmp") : QStringLiteral("myrividb.tmp"));
    jalki(osto ? QStringLiteral("artls_4") : QStringLiteral("artls_2"));
    db::Database rivit = db::OpenDatabase(tyotiedosto);
    jalki(osto ? QStringLiteral("artls_5") : QStringLiteral("artls_3"));
    jalki(QStringLiteral("artls_6"));

    const QString kansio = EuroBasYht2::fe_AikaleimaTyontekijakansio();
    if (kansio.isEmpty()) korvio::raise(korvio::err::PathNotFound);
    jalki(yhteissummat ? QStringLiteral("artls_9") : QStringLiteral("artls_7"));
    const QString polku =
        kansio + (yhteissummat ? QStringLiteral("~alvrsy9.tmp") : QStringLiteral("~alvrst9.tmp"));
    db::Recordset& kept = yhteissummat ? gAlvYhteissummat : gAlvErittely;
    db::Database& keptDb = yhteissummat ? gYhteissummaDb : gErittelyDb;
    jalki(yhteissummat ? QStringLiteral("artls_10") : QStringLiteral("artls_8"));
    jalki(QStringLiteral("artls_11"));
    jalki(QStringLiteral("artls_12"));
    // The previous breakdown of this file is let go before its file is replaced: here a
    // file can be deleted under an open database, which would leave that recordset
    // reading a file that no longer exists.
    if (kept && kept.isOpen())
        jalki(yhteissummat ? QStringLiteral("artls_errY") : QStringLiteral("artls_errT"));
    // The database of the previous breakdown is kept and emptied: the same table, its
    // statements already prepared (a batch makes two breakdowns a document, a single print
    // two a print). It is kept only while it is still the file of this folder.
    const bool jatketaan = keptDb && keptDb.isOpen() && keptDb.Name() == polku && QFileInfo::exists(polku);
    db::Database tilapainen;
    Kauppa kauppa(tilapainen);
    if (jatketaan) {
        if (kept && kept.isOpen()) kept.Close();
        kept = {};
        jalki(QStringLiteral("artls_13"));
        jalki(QStringLiteral("artls_14"));
        tilapainen = keptDb;
        kauppa.alku();
        jalki(QStringLiteral("artls_15"));
        // Nothing of the previous document stays behind.
        tilapainen.Execute(QStringLiteral("DELETE * FROM [ALVerittely]"));
        jalki(QStringLiteral("artls_16"));
    } else {
        suljeKeratty(kept, keptDb);
        jalki(QStringLiteral("artls_13"));
        if (QFile::exists(polku) && !QFile::remove(polku))
            rt::raiseFileError(korvio::err::PermissionDenied, polku, errno);

        jalki(QStringLiteral("artls_14"));
        db::addWorkFile(polku); // the breakdown is made again for every document
        tilapainen = db::CreateDatabase(polku, kLokaali);
        jalki(QStringLiteral("artls_15"));
        tilapainen.Execute(
            QStringLiteral("CREATE TABLE [ALVerittely] (alvPros DOUBLE, Peruste DOUBLE, Vero DOUBLE, "
                           "Verollinen DOUBLE)"));
        jalki(QStringLiteral("artls_16"));
        kauppa.alku();
    }

    const QString alv = osto ? QStringLiteral("[alv % valuutassa]") : QStringLiteral("[alv %]");
    const QString netto = osto ? QStringLiteral("[netto valuutassa]") : QStringLiteral("[netto e]");
    const QString vero = osto ? QStringLiteral("[alv valuutassa]") : QStringLiteral("[alv e]");
    const QString brutto = osto ? QStringLiteral("[brutto valuutassa]") : QStringLiteral("[brutto e]");
    const QString taulu = osto ? QStringLiteral("Ostotilausrivit") : QStringLiteral("Myyntitilausrivit");
    jalki(osto ? QStringLiteral("artls_19") : QStringLiteral("artls_17"));
    // The sums of each rate, highest rate first, read from the working rows through their
    // own connection (which keeps the statement translated from print to print) and written
    // into the breakdown's table.
    const QString summat = QStringLiteral("SELECT ") + alv + QStringLiteral(" AS alvPros, Sum(") + netto +
                           QStringLiteral(") AS Peruste, Sum(") + vero + QStringLiteral(") AS Vero, Sum(") +
                           brutto + QStringLiteral(") AS Verollinen FROM ") + taulu +
                           QStringLiteral(" GROUP BY ") + alv + QStringLiteral(" ORDER BY ") + alv +
                           QStringLiteral(" DESC");
    jalki(osto ? QStringLiteral("artls_20") : QStringLiteral("artls_18"));
    jalki(QStringLiteral("artls_21"));
    {
        db::Recordset lahde = rivit.OpenRecordset(summat, db::dbOpenSnapshot);
        db::Recordset kohde = tilapainen.OpenRecordset(QStringLiteral("ALVerittely"), db::dbOpenDynaset,
                                                       db::dbAppendOnly);
        for (; !lahde.Eof(); lahde.MoveNext()) {
            kohde.AddNew();
            for (int i = 0; i < 4; ++i)
                kohde.Fields(i) = lahde.Fields(i).Value();
            kohde.Update();
        }
    }
    jalki(QStringLiteral("artls_22"));
    db::Recordset rs = tilapainen.OpenRecordset(QStringLiteral("ALVerittely"), db::dbOpenDynaset);
    jalki(QStringLiteral("artls_23"));

    if (!(rs.Bof() && rs.Eof())) {
        jalki(osto ? QStringLiteral("artls_25") : QStringLiteral("artls_24"));
        db::Recordset s = rivit.OpenRecordset(
            QStringLiteral("SELECT Sum(") + brutto + QStringLiteral(") FROM ") + taulu, db::dbOpenSnapshot);
        const QVariant rivienSumma = s.Fields(0).Value();
        s.Close();
        jalki(QStringLiteral("artls_26"));
        const double summa = EuroBasYhteinen::fe_yleisvalNull(rivienSumma);
        jalki(QStringLiteral("artls_27"));
        const double f = summa == 0 ? 1 : loppusumma / summa;
        jalki(QStringLiteral("artls_28"));

        jalki(QStringLiteral("artls_29"));
        rs.MoveFirst();
        // The purchase side marks the correction step apart.
        suhteutaAsiakirja(rs, rs.getBookmark(), {}, loppusumma, f, [&jalki, osto](const QString& m) {
            jalki(osto && m == QLatin1String("artls_36") ? QStringLiteral("artls_37") : m);
        });
        rs.MoveFirst();
    }
    rivit.Close();

    jalki(QStringLiteral("artls_43"));
    if (yhteissummat) {
        jalki(QStringLiteral("artls_44"));
        rs.Close();
        jalki(QStringLiteral("artls_45"));
        rs = tilapainen.OpenRecordset(
            QStringLiteral("SELECT Sum([Peruste]) AS Perusteet, Sum([Vero]) AS Verot, "
                           "Sum([Verollinen]) AS Verolliset FROM ALVerittely"),
            db::dbOpenSnapshot);
        jalki(QStringLiteral("artls_46"));
        jalki(QStringLiteral("artls_47"));
    }
    jalki(QStringLiteral("artls_48"));
    kauppa.loppu();
    keptDb = tilapainen;
    jalki(QStringLiteral("artls_49"));
    return rs;
}

db::Recordset suojattuErittely(bool osto, double loppusumma, bool yhteissummat) {
    const QString kansio = EuroBasYht2::fe_AikaleimaTyontekijakansio();
    Jalki jalki(kansio + QStringLiteral("~err_tls.tmp"));
    jalki(QStringLiteral("artls_1"));
    try {
        return erittely(osto, loppusumma, yhteissummat, jalki);
    } catch (...) {
        jalki(QStringLiteral("artls_err9556"));
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(9556, QStringLiteral("alv"), QStringLiteral("alv_RsTamaLaskuSuhteutettuna"));
        return {};
    }
}

double loppusummaTaulusta(bool osto) {
    const QVariant v = (osto ? gOsSummat : gMySummat)(5, 1);
    return LsGlobaalit::yleisVal(v.isValid() ? rt::CStr(v) : QString());
}

} // namespace

db::Recordset alvErittely(bool osto, double loppusumma, bool yhteissummat) {
    return suojattuErittely(osto, loppusumma, yhteissummat);
}

db::Recordset alv_RsTamaLaskuSuhteutettuna() {
    const bool osto = gTyovaihe == QLatin1String("os");
    double loppusumma = 0;
    try {
        loppusumma = loppusummaTaulusta(osto);
    } catch (...) {
        EuroBasYht2::se_Pulma(9556, QStringLiteral("alv"), QStringLiteral("alv_RsTamaLaskuSuhteutettuna"));
        return {};
    }
    return suojattuErittely(osto, loppusumma, false);
}

// Any argument asks for the totals; its value is not looked at.
db::Recordset alv_RsTamaLaskuSuhteutettuna(const QVariant& /*laji*/) {
    const bool osto = gTyovaihe == QLatin1String("os");
    double loppusumma = 0;
    try {
        loppusumma = loppusummaTaulusta(osto);
    } catch (...) {
        EuroBasYht2::se_Pulma(9556, QStringLiteral("alv"), QStringLiteral("alv_RsTamaLaskuSuhteutettuna"));
        return {};
    }
    return suojattuErittely(osto, loppusumma, true);
}

QString alv_KannanArvo(const QVariant& kanta, const QString& sarake) {
    return EuroBasYht2::suojattu(
        9555, QStringLiteral("alv"), QStringLiteral("alv_KannanArvo"),
        [&] {
            const QString kantaTeksti = kanta.isValid() ? rt::CStr(kanta) : QString();
            if (sarake.compare(QLatin1String("alvPros"), Qt::CaseInsensitive) == 0) return kantaTeksti;
            // The rate goes into the criterion as a number only, never as text of its own.
            bool ok = false;
            const double luku = EuroBasYhteinen::fe_yleisValString(kantaTeksti).toDouble(&ok);
            if (!ok) korvio::raise(korvio::err::TypeMismatch);
            if (!gAlvErittely || !gAlvErittely.isOpen()) korvio::raise(korvio::err::ObjectVariableNotSet);
            gAlvErittely.FindFirst(QStringLiteral("alvPros = ") + QString::number(luku, 'g', 15));
            if (gAlvErittely.NoMatch()) return QString();
            return rt::Format(gAlvErittely[sarake].Value(), QStringLiteral("###########0.00"));
        },
        QString());
}

} // namespace ALV
