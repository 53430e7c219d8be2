// The statistics menus of the order windows and the run of one statistic.
#include "reports/SQLtilastot.h"

#include "foundation/EuroBasYht2.h"
#include "orders/windows/Otsikkokentat.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "reports/OstotilauksetMuistioon.h"
#include "reports/frmSQLkysymys.h"
#include "reports/frmSQLtilasto.h"
#include "shell/Roolit.h"
#include "shell/frmPerustiedot.h"

namespace SQLtilastot {

namespace {

const QString kModuuli = QStringLiteral("SQLtilastot");

// One statistics array: its family and the array of the window.
template <class W> struct Taulukko {
    const char* laji;
    int maara;
    // A pointer to member lets one routine fill the same-named array of either order window; it is
    // turned into the real array only when joined to a window object.
    forms::ControlArray<forms::Menu> W::*valikko;
};

// Index i is both the menu element and the row of the family's definition table, so maara has to
// equal that table's length. A larger maara would add items with empty captions, because an index
// past the table gives a definition without texts. Each caption costs building one full
// definition.
template <class W> void tayta(W& w, const Taulukko<W>& t) {
    forms::ControlArray<forms::Menu>& a = w.*(t.valikko);
    const QString laji = QString::fromUtf8(t.laji);
    for (int i = 0; i < t.maara; ++i) {
        // An element that already exists is reused and only gets its caption and handler; loading
        // is for the missing ones, which are made visible at once.
        if (!a.exists(i)) a.Load(i).setVisible(true);
        a[i].setCaption(tilastoTieto(laji, short(i)).Valikkoteksti);
        // Both values are captured by copy, because the handler runs long after this loop and its
        // local family word are gone.
        a[i].Click = [laji, i] { AjaSQL(short(i), laji); };
    }
}

template <class W> void alusta(W& w) {
    using Aloitus::fe_Optio;
    for (forms::Menu* m :
         {&w.mnuTilastoMyynti, &w.mnuTilastoMyyntiToimOs, &w.mnuTilastoMyyntiTilaaja, &w.mnuTilastoKate,
          &w.mnuTilastoKateToimOs, &w.mnuTilastoKateTilaaja, &w.mnuTilastoLahetys, &w.mnuTilastoOstot,
          &w.mnuTilastoVastaanotto, &w.mnuSQLtilastotmain, &w.mnu2tilastoMyyntiAsiakkaittain,
          &w.mnu2tilastoMyyntiTuotteittain})
        m->setEnabled(true);
    // 5 and 6 are row positions in the sales table, "Myynti asiakkaittain" and "Myynti
    // tuotteittain". Reordering that table would make these two shortcuts run other statistics.
    w.mnu2tilastoMyyntiAsiakkaittain.Click = [] { AjaSQL(5, QStringLiteral("myynti")); };
    w.mnu2tilastoMyyntiTuotteittain.Click = [] { AjaSQL(6, QStringLiteral("myynti")); };
    w.mnuSQLkyselytilasto.Click = [] {
        EuroBasYht2::suojattu(8360, kModuuli, QStringLiteral("mnuSQLkyselytilasto_Click"),
                              [] { frmSQLtilasto::LuoKyselyita(); });
    };
    w.mnuSQLKysely.each([](forms::Menu& m) {
        m.Click = [&m] {
            EuroBasYht2::suojattu(8361, kModuuli, QStringLiteral("mnuSQLKysely_Click"),
                                  [&] { frmSQLtilasto::AjaValikosta(m.Index()); });
        };
    });

    // The stock lists of the print menu.
    w.mnuVarastonArvo.setEnabled(true);
    w.mnuVarastonArvoPaperille.Click = [] { VarastonArvo(QStringLiteral("paperi")); };
    w.mnuVarastonArvoRuudulle.Click = [] { VarastonArvo(QStringLiteral("ruutu")); };
    w.mnuVarastonArvoLeikepoydalle.Click = [] { VarastonArvo(QStringLiteral("leike")); };
    // The two windows spell this one member differently. The if constexpr drops the branch for the
    // other window, so the name missing from W is never compiled; a plain if would not build.
    forms::Menu* leike = nullptr;
    if constexpr (std::is_same_v<W, frmOstotilaus>)
        leike = &w.mnuVarastotilanneluetteloleikepoydalle;
    else
        leike = &w.mnuVarastotilanneluetteloLeikepoydalle;
    for (auto [m, kohde] :
         {std::pair{&w.mnuVarastotilanneluetteloPaperille, "paperi"},
          std::pair{&w.mnuVarastotilanneluetteloRuudulle, "ruutu"}, std::pair{leike, "leike"}}) {
        m->setEnabled(true);
        const QString k = QString::fromLatin1(kohde);
        m->Click = [k] { VarastotilanneLuettelo(k); };
    }

    if constexpr (std::is_same_v<W, frmOstotilaus>) {
        // The purchase-order list, after the window's mandatory-field check.
        for (forms::Menu* m : {&w.mnuTiedostoMuistioon, &w.mnuTulostaMuistioon}) {
            m->setEnabled(true);
            m->Click = [&w] {
                // The hook is tested first, so with no hook installed this step does nothing and
                // the mandatory-field check goes on.
                const auto varmista = [&w] {
                    if (Tallennus::koukut().varmistaGriditiedotOsTi)
                        Tallennus::koukut().varmistaGriditiedotOsTi(w);
                };
                if (Otsikkokentat::pakollisuusSallii(true, varmista)) Ostotilaus::OstotilauksetMuistioon();
            };
        }
    }

    tayta<W>(w, {"myynti", 15, &W::mnuMyyntitilasto});
    tayta<W>(w, {"myynti toim.os.", 7, &W::mnuToimOsTilasto});
    tayta<W>(w, {"myynti tilaaja", 7, &W::mnuTilaajaTilasto});
    const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
    // The three sales families are filled before this test. For a restricted role the other
    // statistics menus are hidden and the early return skips filling them, so a new family belongs
    // above or below this block according to who may see it.
    if ((rooli == Aloitus::Rooli::Myyja && fe_Optio(QStringLiteral("chkMyyjaNaytaVainMyyntitilasto"))) ||
        (rooli == Aloitus::Rooli::Katsoja && fe_Optio(QStringLiteral("chkKatsojaNaytaVainMyyntitilasto")))) {
        for (forms::Menu* m :
             {&w.mnuTilastoKate, &w.mnuTilastoKateToimOs, &w.mnuTilastoKateTilaaja, &w.mnuTilastoLahetys,
              &w.mnuTilastoOstot, &w.mnuTilastoVastaanotto, &w.mnuSQLtilastotmain})
            m->setVisible(false);
        return;
    }
    tayta<W>(w, {"kate", 10, &W::mnuKatetilasto});
    tayta<W>(w, {"kate toim.os.", 5, &W::mnuToimOsKatetilasto});
    tayta<W>(w, {"kate tilaaja", 5, &W::mnuTilaajaKatetilasto});
    tayta<W>(w, {"lähetys", 5, &W::mnuLahetystilasto});
    tayta<W>(w, {"osto", 8, &W::mnuOstotilasto});
    tayta<W>(w, {"vastaanotto", 5, &W::mnuVastaanottotilasto});
}

} // namespace

// The window's real class picks the template instance; a window of any other class is left as it
// is.
void AlustaTilastoValikko(forms::Form& ikkuna) {
    try {
        if (auto* m = dynamic_cast<frmMyyntitilaus*>(&ikkuna))
            alusta(*m);
        else if (auto* o = dynamic_cast<frmOstotilaus*>(&ikkuna))
            alusta(*o);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8362, kModuuli, QStringLiteral("AlustaTilastoValikko"));
    }
}

void AjaSQL(short indeksi, const QString& laji) {
    try {
        // The definition goes into the shared gTilasto because the question dialog reads and
        // answers it there. An unknown kind or an index past the table gives an empty query, and
        // the run ends before a dialog is shown.
        gTilasto = tilastoTieto(laji, indeksi);
        if (gTilasto.Kysely.isEmpty()) return;
        // Closing the dialog any other way than OK counts as cancelling it.
        Perusasetukset::gPeruttu = true;
        forms::instance<frmSQLkysymys>().Show(forms::vbModal);
        if (Perusasetukset::gPeruttu) return;
        // The hand-over is filled after the dialog has closed, so it carries the answers and
        // whatever the dialog left in the query.
        frmSQLtilasto::Luovutus l;
        l.otsikko = gTilasto.Otsikko;
        for (int i = 0; i < 3; ++i) {
            l.kysymykset[i] = gTilasto.Kysymys[i];
            l.vastaukset[i] = gTilasto.Vastaus[i];
        }
        l.kysely = gTilasto.Kysely;
        frmSQLtilasto::NaytaTilasto(l);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8363, kModuuli, QStringLiteral("AjaSQL"));
    }
}

} // namespace SQLtilastot
