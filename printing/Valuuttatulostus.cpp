// The other-currency print of both order windows.
#include "printing/Valuuttatulostus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/SyottoRivilaskenta.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/Kaynnistys.h"

#include <type_traits>

namespace Module2 {

QString fe_MuunnosSql(const QString& taulu, const QString& sarake, bool euroiksi, bool pyorista) {
    for (const QString& nimi : {taulu, sarake})
        if (nimi.contains(QLatin1Char('[')) || nimi.contains(QLatin1Char(']')))
            korvio::raise(korvio::err::TypeMismatch, QStringLiteral("Kelvoton nimi: ") + nimi);
    const QString kerroin = euroiksi ? QStringLiteral(" / 5.94573") : QStringLiteral(" * 5.94573");
    const QString arvo = QStringLiteral("[") + sarake + QStringLiteral("]") + kerroin;
    // An exact half cent lands a hair below the half in binary (13,94273685 mk / 5.94573 gives
    // 2.3449999...): a millionth of a cent of tolerance lets it go up as it should.
    return QStringLiteral("UPDATE [") + taulu + QStringLiteral("] SET [") + sarake + QStringLiteral("] = ") +
           (pyorista ? QStringLiteral("int((") + arvo + QStringLiteral(")*100+0.500001)/100") : arvo);
}

QString fe_MarkatEuroiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake, bool pyorista) {
    const QString sql = fe_MuunnosSql(taulu, sarake, true, pyorista);
    kanta.Execute(sql);
    return sql;
}

QString fe_EurotMarkoiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake, bool pyorista) {
    const QString sql = fe_MuunnosSql(taulu, sarake, false, pyorista);
    kanta.Execute(sql);
    return sql;
}

QString fe_MarkatEuroiksiSqlPyorista(db::Database& kanta, const QString& taulu, const QString& sarake) {
    return fe_MarkatEuroiksiSql(kanta, taulu, sarake, true);
}

QString fe_EurotMarkoiksiSqlPyorista(db::Database& kanta, const QString& taulu, const QString& sarake) {
    return fe_EurotMarkoiksiSql(kanta, taulu, sarake, true);
}

} // namespace Module2

namespace Valuuttatulostus {

namespace {

const QString kPyoristys = QStringLiteral("PENNINPYÖRISTYS");

// What one side's other-currency print changed and must put back.
struct Tila {
    bool kaynnissa = false; // switched: currency word and rounding
    bool kopioitu = false;  // the backup table holds the rows
    bool vastarahassa = false;
    QString VanhaRahayksikko;
};

Tila& tila(bool osto) {
    static Tila myynti, osto_;
    return osto ? osto_ : myynti;
}

const bool kNollaus = [] {
    Globaalit::addSharedStateReset([] {
        tila(false) = {};
        tila(true) = {};
        vaiheenTarkistus() = nullptr;
    });
    return true;
}();

QString rivitaulu(bool osto) {
    return osto ? QStringLiteral("Ostotilausrivit") : QStringLiteral("Myyntitilausrivit");
}

QString varmistustaulu(bool osto) {
    return QStringLiteral("zz") + rivitaulu(osto);
}

forms::DataControl* rivienOhjain(bool osto) {
    if (osto) {
        if (auto* w = forms::loadedInstance<frmOstotilaus>()) return &w->datTuoterivit;
    } else if (auto* w = forms::loadedInstance<frmMyyntitilaus>()) {
        return &w->datTuoterivit;
    }
    return nullptr;
}

void vaihe(int n) {
    if (const auto& tarkistus = vaiheenTarkistus()) tarkistus(n);
}

// Every row from the unit price on, then the totals once: one transaction on the rows.
void laskeRivit(bool osto, forms::DataControl& dat) {
    dat.Refresh();
    forms::DataRecordset rs = dat.Recordset();
    if (rs.isNothing() || (rs.Bof() && rs.Eof())) return;
    db::Database kanta = db::OpenDatabase(dat.DatabaseName());
    kanta.BeginTrans();
    try {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (osto)
                Syotto::LaskeTuoterivinLuvutOsTi(5, true);
            else
                Syotto::LaskeTuoterivinLuvut(5, true);
        }
        kanta.CommitTrans();
    } catch (...) {
        kanta.Rollback();
        throw;
    }
    rs.MoveFirst();
    if (osto)
        Syotto::LaskeSummatOsTi();
    else
        Syotto::LaskeSummat();
}

template <class W> Tulostusajo::Tulos tulosta(W& w, bool silmukassa) {
    constexpr bool osto = std::is_same_v<W, frmOstotilaus>;
    Tila& s = tila(osto);
    // A print left switched by a failure that nothing caught is put back first.
    palauta(osto);
    Tulostusajo::Tulos tulos = Tulostusajo::Tulos::EiTulostettu;
    try {
        vaihe(1);
        s.VanhaRahayksikko = gRahayksikko;
        s.kaynnissa = true;
        vaihe(2);
        db::Database kanta = db::OpenDatabase(w.datTuoterivit.DatabaseName());
        const QString taulu = rivitaulu(osto);
        const QString varmistus = varmistustaulu(osto);
        kanta.BeginTrans();
        try {
            // A backup left over from an interrupted print is made anew.
            if (kanta.hasTable(varmistus))
                kanta.Execute(QStringLiteral("DROP TABLE [") + varmistus + QLatin1Char(']'));
            kanta.Execute(QStringLiteral("SELECT * INTO [") + varmistus + QStringLiteral("] FROM [") + taulu +
                          QLatin1Char(']'));
            kanta.CommitTrans();
        } catch (...) {
            kanta.Rollback();
            throw;
        }
        s.kopioitu = true;
        vaihe(3);
        const QString sarake = osto ? QStringLiteral("a-hinta valuutassa") : QStringLiteral("a-hinta");
        // The switched rounding lives in this program only; perus.oma keeps the company's.
        if (gRahayksikko != QLatin1String("EURO")) {
            gRahayksikko = QStringLiteral("EURO");
            LsPerustiedot::asetaOhitus(kPyoristys, QStringLiteral("e"));
            Module2::fe_MarkatEuroiksiSql(kanta, taulu, sarake);
        } else {
            gRahayksikko = QStringLiteral("mk");
            LsPerustiedot::asetaOhitus(kPyoristys, QStringLiteral("10"));
            Module2::fe_EurotMarkoiksiSql(kanta, taulu, sarake);
        }
        vaihe(4);
        laskeRivit(osto, w.datTuoterivit);
        vaihe(5);
        s.vastarahassa = true;
        if constexpr (osto)
            tulos = Tulostusajo::TulostaOstotilaus2(w, silmukassa);
        else
            tulos =
                Tulostusajo::TulostaMyyntitilaus2(w, Tulostusajo::Merkit{silmukassa, false, false, false});
        s.vastarahassa = false;
    } catch (...) {
        palauta(osto);
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4000, QStringLiteral("lasku"), QStringLiteral("TulostaLaskuVastarahassa"));
        return Tulostusajo::Tulos::EiTulostettu;
    }
    palauta(osto);
    return tulos;
}

} // namespace

std::function<void(int)>& vaiheenTarkistus() {
    static std::function<void(int)> tarkistus;
    return tarkistus;
}

bool vastarahassa(bool osto) {
    return tila(osto).vastarahassa;
}

void palauta(bool osto) {
    Tila& s = tila(osto);
    if (!s.kaynnissa && !s.kopioitu) return;
    // Each part is put back even when another fails; the first failure is reported.
    bool raportoitu = false;
    const auto osa = [&](const auto& teko) {
        try {
            teko();
        } catch (...) {
            if (!raportoitu)
                EuroBasYht2::se_Pulma(4000, QStringLiteral("lasku"),
                                      QStringLiteral("TulostaLaskuVastarahassa"));
            raportoitu = true;
        }
    };
    if (s.kaynnissa) {
        gRahayksikko = s.VanhaRahayksikko;
        LsPerustiedot::poistaOhitus(kPyoristys);
    }
    s.kaynnissa = false;
    s.vastarahassa = false;
    if (s.kopioitu) {
        s.kopioitu = false;
        forms::DataControl* dat = rivienOhjain(osto);
        osa([&] {
            if (!dat) return;
            db::Database kanta = db::OpenDatabase(dat->DatabaseName());
            const QString taulu = rivitaulu(osto);
            const QString varmistus = varmistustaulu(osto);
            kanta.BeginTrans();
            try {
                kanta.Execute(QStringLiteral("DELETE * FROM [") + taulu + QLatin1Char(']'));
                kanta.Execute(QStringLiteral("INSERT INTO [") + taulu + QStringLiteral("] SELECT * FROM [") +
                              varmistus + QLatin1Char(']'));
                kanta.Execute(QStringLiteral("DROP TABLE [") + varmistus + QLatin1Char(']'));
                kanta.CommitTrans();
            } catch (...) {
                kanta.Rollback();
                throw;
            }
        });
        osa([&] {
            if (dat) laskeRivit(osto, *dat);
        });
        forms::DoEvents();
    }
}

Tulostusajo::Tulos TulostaLaskuVastarahassa(frmMyyntitilaus& w, bool silmukassa) {
    return tulosta(w, silmukassa);
}

Tulostusajo::Tulos TulostaLaskuVastarahassa(frmOstotilaus& w, bool silmukassa) {
    return tulosta(w, silmukassa);
}

} // namespace Valuuttatulostus
