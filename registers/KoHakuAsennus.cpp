// The subset and search-result windows' menus joined to the neighbouring register modules,
// and the two clipboard copies of a recordset that those menus offer.
#include "foundation/EuroBasYht2.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/os/Clipboard.h"
#include "registers/KoHaku.h"
#include "registers/KoRsTulosta.h"
#include "registers/KoSiirto.h"
#include "registers/KoTiedosto.h"
#include "output/RsLeikepoyta.h"

namespace KoRajaus {

namespace {
QString arvo(const db::Field& f) {
    QString s = f.text();
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

db::Recordset alusta(const db::Recordset& rs) {
    db::Recordset kopio = rs.Clone();
    if (kopio.RecordCount() > 0) kopio.MoveFirst();
    return kopio;
}

} // namespace

QString fe_RsListana(const db::Recordset& rs, bool viimeinenPois) {
    db::Recordset kopio = alusta(rs);
    const int n = kopio.FieldCount() - (viimeinenPois ? 1 : 0);
    QString teksti;
    while (!kopio.Eof()) {
        QStringList rivi;
        for (int i = 0; i < n; ++i)
            rivi << arvo(kopio.Fields(i));
        teksti += rivi.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        kopio.MoveNext();
    }
    return teksti;
}

QString fe_RsKortteina(const db::Recordset& rs) {
    db::Recordset kopio = alusta(rs);
    const int n = kopio.FieldCount();
    QVector<QStringList> rivit(n);
    for (int i = 0; i < n; ++i)
        rivit[i] << kopio.Fields(i).Name();
    while (!kopio.Eof()) {
        for (int i = 0; i < n; ++i)
            rivit[i] << arvo(kopio.Fields(i));
        kopio.MoveNext();
    }
    QString teksti;
    for (const QStringList& r : rivit)
        teksti += r.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    return teksti;
}

void asenna() {
    Liitokset& l = liitokset();
    l.tiedostoAvaa = [] { KoTiedosto::TiedostoAvaa(); };
    l.tallennaDOS = [](const QString& lahde) { KoTiedosto::TallennaDOSkortistoksi(lahde); };
    l.omatuloste = [](const QString& ikkuna, int n) { KoRsTulosta::OmatulosteAk(ikkuna, n); };
    l.tarratArkille = [](forms::Form& ikkuna) { KoRsTulosta::TarratArkille(ikkuna.Name()); };
    l.rsLeikepoydalle = [](db::Recordset& rs) { EuroBasYht2::se_RsLeikepoydalle(rs); };
    l.rsLeikepoydalleKaikki = [](db::Recordset& rs) { EuroBasYht2::se_RsLeikepoydalleKaikki(rs); };
    l.hakutulosTulosta = [](forms::Form& ikkuna, int tuloste) {
        forms::Control* c = ikkuna.findControl(QStringLiteral("datHakutulos"));
        if (!c || c->kind() != forms::ControlKind::DataControl) return;
        db::Recordset rs = static_cast<forms::DataControl*>(c)->Recordset();
        switch (tuloste) {
        case 0:
            KoRsTulosta::HakutulosListana(rs, ikkuna.Caption());
            break;
        case 1:
            KoRsTulosta::RivitVierekkain(rs);
            break;
        case 2:
            KoRsTulosta::KorttiPaperille(rs, ikkuna.Caption());
            break;
        default:
            KoRsTulosta::KaikkiKortteina(rs, ikkuna.Caption());
            break;
        }
    };
}

} // namespace KoRajaus
