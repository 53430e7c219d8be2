// Stored sales documents, purchase documents and delivery notes loaded back into the
// order windows, and the row command "&Lisää eteen tuoterivi".
#include "orders/calc/Avaaminen.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/calc/Tallennusapu.h"
#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"

#include <QStringList>

#include <array>
#include <functional>

using namespace Tallennusapu;

using namespace LsGlobaalit;

namespace LsTiedosto {
namespace {

const QString kModuuli = QStringLiteral("LsTiedosto");

// The stored header, as a field reader over the company database or the batch headers.
// The batch headers' places by key, found in one walk per batch, the first header of each
// key as a search from the first would find it: a batch of many documents would otherwise
// search the headers from the first for each of them.
const QHash<QString, db::Bookmark>& silmukanOtsikot(db::Recordset& lahde, const QString& avain) {
    static db::Recordset* luettu = new db::Recordset; // the batch headers the index is of
    static QString luettuAvain;
    static auto* paikat = new QHash<QString, db::Bookmark>;
    if (!(*luettu == gSilmukkaOtsikot) || luettuAvain != avain) {
        paikat->clear();
        if (!(lahde.Bof() && lahde.Eof()))
            for (lahde.MoveFirst(); !lahde.Eof(); lahde.MoveNext()) {
                const QString arvo = lahde[avain].text();
                if (!paikat->contains(arvo)) paikat->insert(arvo, lahde.getBookmark());
            }
        *luettu = gSilmukkaOtsikot;
        luettuAvain = avain;
    }
    return *paikat;
}

class Otsikko {
  public:
    Otsikko(const QString& taulu, const QString& avain, const QString& tunniste, bool eraajo) {
        if (eraajo) {
            m_rs = gSilmukkaOtsikot.Clone();
            const QHash<QString, db::Bookmark>& paikat = silmukanOtsikot(m_rs, avain);
            const auto paikka = paikat.constFind(tunniste);
            m_loytyi = paikka != paikat.constEnd();
            if (m_loytyi) m_rs.setBookmark(*paikka);
        } else {
            m_kanta = db::OpenDatabase(gdbkvx);
            m_rs = m_kanta.OpenRecordset(QStringLiteral("SELECT * FROM [") + taulu +
                                             QStringLiteral("] WHERE [") + avain + QStringLiteral("] = ") +
                                             sqlTeksti(tunniste),
                                         db::dbOpenSnapshot);
            m_loytyi = !m_rs.Eof();
        }
        // An identifier that no header carries loads nothing, rather than another document.
        if (!m_loytyi) {
            sulje();
            korvio::raise(korvio::err::NoCurrentRecord);
        }
    }
    ~Otsikko() { sulje(); }
    QVariant operator[](const QString& kentta) const { return m_rs[kentta].Value(); }
    QString teksti(const QString& kentta) const { return m_rs[kentta].text(); }
    // A field that a file not brought up to date lacks: "" there.
    QString tekstiJosOn(const QString& kentta) const {
        return m_rs.getFields().indexOf(kentta) >= 0 ? teksti(kentta) : QString();
    }

  private:
    void sulje() {
        try {
            if (m_rs) m_rs.Close();
            if (m_kanta) m_kanta.Close();
        } catch (...) {
        }
        m_rs = {};
        m_kanta = {};
    }
    db::Database m_kanta;
    db::Recordset m_rs;
    bool m_loytyi = false;
};

// Column `sarake` of rows ensimmainen.. of a header array from the fields, in order.
void taytaLohko(Otsikkotaulu& taulu, int ensimmainen, const Otsikko& o, const QStringList& kentat,
                int sarake = 1) {
    for (int i = 0; i < kentat.size(); ++i)
        taulu(ensimmainen + i, sarake) = o[kentat[i]];
}

QStringList kentat(const char16_t* lista) {
    return QString::fromUtf16(lista).split(QLatin1Char(';'));
}

// The register window positioned on the party (first card with the Numero); its memo
// shows in txtAsiakkaanMuistio1, emptied when the party is not in the register.
void asetaOsapuoli(forms::DataControl* data, forms::TextBox* muistio, const QString& numero) {
    QString teksti;
    if (data) {
        db::Recordset rs = data->Recordset();
        if (rs && !(rs.Bof() && rs.Eof())) {
            data->Recordset().FindFirst(QStringLiteral("[Numero] = ") + sqlTeksti(numero));
            if (!rs.NoMatch()) teksti = rs["Muistio1"].text();
        }
    }
    if (muistio) muistio->setText(teksti);
}

void asetaAsiakas(Myyntitilausikkuna* w, const QString& numero) {
    Syotto::UudistaAsiakkaatIkkuna();
    auto* a = forms::loadedInstance<frmAsiakas>();
    asetaOsapuoli(a ? &a->datAsiakas : nullptr, w->txtAsiakkaanMuistio1, numero);
}

// The batch rows of each document, in their order, found in one walk per batch: a batch
// of many documents would otherwise walk every stored row for each of them.
const QHash<QString, QVector<db::Bookmark>>& silmukanRivit(db::Recordset& lahde, const QString& avain) {
    static db::Recordset* luettu = new db::Recordset; // the batch rows the index is of
    static QString luettuAvain;
    static auto* paikat = new QHash<QString, QVector<db::Bookmark>>;
    if (!(*luettu == gSilmukkaRivit) || luettuAvain != avain) {
        paikat->clear();
        if (!(lahde.Bof() && lahde.Eof()))
            for (lahde.MoveFirst(); !lahde.Eof(); lahde.MoveNext())
                (*paikat)[lahde[avain].text()].append(lahde.getBookmark());
        *luettu = gSilmukkaRivit;
        luettuAvain = avain;
    }
    return *paikat;
}

// The stored rows of one document copied into the side's working table, which starts
// empty. Outside a batch by one statement from the company database, in the order of the
// numeric value of Järjestys; in a batch from the batch rows, their first 14 columns.
void kopioiRivit(Tilausikkuna* w, const QString& tyotiedosto, const QString& taulu, const QString& lahdetaulu,
                 const QString& avain, const QString& tunniste, int sarakkeita, bool eraajo) {
    // Outside a batch the working database and its copy are made again (emptied); a
    // batch only empties the rows.
    if (!eraajo) Syotto::luoTyorivitietokanta(w && w->osto);
    db::Database tyo = db::OpenDatabase(gTempKansio + tyotiedosto);
    tyo.Execute(QStringLiteral("DELETE * FROM [") + taulu + QLatin1Char(']'));
    if (!eraajo) {
        const QVector<KoAstuote::Kentta> yrityksen = KoAstuote::yritystietokannanTaulu(lahdetaulu).kentat;
        QStringList nimet;
        for (int i = 0; i < sarakkeita; ++i)
            nimet.append(QLatin1Char('[') + yrityksen[5 + i].nimi + QLatin1Char(']'));
        const QString lista = nimet.join(QStringLiteral(", "));
        QString polku = gdbkvx;
        tyo.Execute(QStringLiteral("INSERT INTO [") + taulu + QStringLiteral("] (") + lista +
                    QStringLiteral(") SELECT ") + lista + QStringLiteral(" FROM [") + lahdetaulu +
                    QStringLiteral("] IN '") + polku.replace(QLatin1Char('\''), QStringLiteral("''")) +
                    QStringLiteral("' WHERE [") + avain + QStringLiteral("] = ") + sqlTeksti(tunniste) +
                    QStringLiteral(" ORDER BY Val([Järjestys] & '')"));
    } else {
        db::Recordset kohde = tyo.OpenRecordset(taulu, db::dbOpenDynaset);
        db::Recordset lahde = gSilmukkaRivit.Clone();
        tyo.BeginTrans();
        try {
            for (const db::Bookmark& b : silmukanRivit(lahde, avain).value(tunniste)) {
                lahde.setBookmark(b);
                kohde.AddNew();
                for (int i = 0; i < 14; ++i)
                    kohde.Fields(i) = lahde.Fields(5 + i).Value();
                kohde.Update();
            }
        } catch (...) {
            tyo.Rollback();
            throw;
        }
        tyo.CommitTrans();
        lahde.Close();
        kohde.Close();
    }
    tyo.Close();
    // The row grid bound and laid out again over the new rows.
    if (w && w->datTuoterivit) w->datTuoterivit->Refresh();
    Syotto::alustaTuoteriviGridi(w && w->osto);
}

// A state option set by the program: its guard tells the Click handler to ask nothing.
void asetaTila(forms::OptionButton* optio, bool* vahti) {
    if (!optio) return;
    if (vahti) *vahti = true;
    optio->setValue(true);
    if (vahti) *vahti = false;
}

void naytaPainike(forms::CommandButton* painike, bool nakyy) {
    if (painike) painike->setVisible(nakyy);
}

void vaihe(Tilausikkuna* w, const QString& teksti) {
    if (w && w->pnlVaihe) w->pnlVaihe->setCaption(teksti);
}

void paivita(std::initializer_list<forms::UnboundGrid*> gridit) {
    for (forms::UnboundGrid* g : gridit)
        if (g) g->Refresh();
}

// Number and date rows: in a batch print both without asking; for correction the
// number, and the date when the user wants the old one back.
void numeroJaPaivays(Otsikkotaulu& ots, const Otsikko& o, const QString& numerokentta,
                     const QString& paivakentta, bool sailyta, bool eraajoTulostus, const QString& otsikko) {
    if (eraajoTulostus) {
        ots(0, 1) = o[numerokentta];
        ots(1, 1) = o[paivakentta];
    } else if (sailyta) {
        ots(0, 1) = o[numerokentta];
        if (forms::MsgBox(QStringLiteral("Palautetaanko vanha päivämäärä?"), forms::vbYesNo, otsikko) ==
            forms::vbYes)
            ots(1, 1) = o[paivakentta];
    }
}

Myyntitilausikkuna& myyntiikkuna() {
    auto* w = Tilausikkunat::myyntitilaus();
    if (!w) korvio::raise(korvio::err::ObjectVariableNotSet);
    return *w;
}

// How the stored document's discount and costs were given, as its header recorded it,
// with the amounts it stored: told once its rows are in the working table, so that the
// recalculations of the opening before that (the rate box's) go by percent alone. An
// amount given where the rows mix signs or sum to 0 then stays that amount.
void tallennettuSyottotapa(bool osto, const Otsikko& o, const QString& alennus) {
    std::array<double, 3> kulut{}, eurot{};
    if (osto) {
        const QString nimet[3] = {QStringLiteral("Rahti"), QStringLiteral("Tulli"),
                                  QStringLiteral("Muut kustannukset")};
        for (int r = 0; r < 3; ++r) {
            kulut[size_t(r)] = EuroBasYhteinen::fe_yleisvalNull(o[nimet[r] + QStringLiteral(" valuutassa")]);
            eurot[size_t(r)] = EuroBasYhteinen::fe_yleisvalNull(o[nimet[r] + QStringLiteral(" e")]);
        }
    }
    Syotto::tallennettuSyottotapa(osto, o.tekstiJosOn(Syotto::syottotapaSarake()),
                                  EuroBasYhteinen::fe_yleisvalNull(o[alennus]), kulut, eurot,
                                  osto ? Syotto::ostokurssi() : 1);
}

} // namespace

void PohjaksiVanhaMyyntitilaus(const QString& tunniste, bool sailyta, bool eraajo) {
    EuroBasYht2::suojattu(5006, kModuuli, QStringLiteral("PohjaksiVanhaMyyntitilaus"), [&] {
        Myyntitilausikkuna& w = myyntiikkuna();
        const Otsikko o(QStringLiteral("Myyntitilausotsikot"), QStringLiteral("Tunniste"), tunniste, eraajo);
        const QString asno = o.teksti(QStringLiteral("Asiakasnumero"));
        if (w.txtAsno) w.txtAsno->setText(asno);
        asetaAsiakas(&w, asno);
        if (w.txtToimAsno) w.txtToimAsno->setText(o.teksti(QStringLiteral("Toimitusasno")));
        if (w.txtTilAsno) w.txtTilAsno->setText(o.teksti(QStringLiteral("Tilaajan asno")));
        gTallennettuAuki = sailyta;
        gAvattuTunniste = o.teksti(QStringLiteral("Tunniste"));
        gAvattuLahete = false;
        taytaLohko(gTilOs, 0, o,
                   kentat(u"Tilaajan nimi;Tilaajan lisänimi;Tilaajan osoite;Tilaajan paikka;Tilaajan puhelin;"
                          u"Tilaajan Y-tunnus"));
        taytaLohko(gLaskOs, 0, o,
                   kentat(u"Laskutusnimi;Laskutuslisänimi;Laskutusosoite;Laskutuspaikka;Laskutuspuhelin;"
                          u"Laskutus Y-tunnus"));
        taytaLohko(gToimOs, 0, o,
                   kentat(u"Toimitusnimi;Toimituslisänimi;Toimitusosoite;Toimituspaikka;Toimituspuhelin"));
        numeroJaPaivays(gMyOts1, o, QStringLiteral("Tilausnumero"), QStringLiteral("Tilauspäivä"), sailyta,
                        gEraajoTulostus, QStringLiteral("Avaa vanha myyntitilaus"));
        taytaLohko(gMyOts1, 2, o,
                   kentat(u"Maksuehto;Huomautusaika;Viivekorko;Viitteenne;Viitteemme;Toimitustapa;"
                          u"Toivottu toimituspäivä;Vahvistettu toimituspäiväarvio;Toimitusviikko;Myyjämme;"
                          u"Alennusperusteet;Erikoisehdot;Lavamäärä"));
        gMySummat(1, 1) = o[QStringLiteral("Ale %")];
        gMySummat(2, 1) = o[QStringLiteral("Ale e")];
        gMySummat(5, 1) = o[QStringLiteral("Loppusumma")];
        // Nothing known of how the discount was given until the document's rows are in.
        Syotto::tallennettuSyottotapa(false, QString(), 0);
        const QString tila = o.teksti(QStringLiteral("Tila"));
        if (tila == QStringLiteral("tarjous")) {
            asetaTila(w.optTarjous, &gAsetetaanTarjous);
            naytaPainike(w.cmdKirjaaLahetetyksi, false);
            vaihe(&w, QStringLiteral("Tarjous"));
        } else if (tila == QStringLiteral("myyntitilaus")) {
            asetaTila(w.optMyyntitilaus, &gAsetetaanMyyntitilaus);
            naytaPainike(w.cmdKirjaaLahetetyksi, TmvGlobaalit::SaakoNayttaaKirjaaLahetetyksiPainikkeen());
            gLahetetyksiPainettu = 0;
            vaihe(&w, QStringLiteral("Myyntitilaus"));
        } else if (tila == QStringLiteral("lähetetty myyntitilaus")) {
            asetaTila(w.optLahetettyMyyntitilaus, &gAsetetaanLahetetty);
            naytaPainike(w.cmdKirjaaLahetetyksi, false);
            vaihe(&w, QStringLiteral("Lähetetty myyntitilaus"));
        }
        kopioiRivit(&w, QStringLiteral("myrividb.tmp"), QStringLiteral("Myyntitilausrivit"),
                    QStringLiteral("Myyntitilausrivit"), QStringLiteral("Tunniste"), tunniste, 28, eraajo);
        tallennettuSyottotapa(false, o, QStringLiteral("Ale e"));
        paivita({w.grdTilOs, w.grdLaskOs, w.grdToimOs, w.grdMyOts1, w.grdSummat});
        Syotto::LaskeSummat();
        gMuutoksiaTallentamatta = false;
    });
}

void PohjaksiVanhaLahete(const QString& laskuntunniste, bool sailyta, bool eraajo) {
    EuroBasYht2::suojattu(5006, kModuuli, QStringLiteral("PohjaksiVanhaLahete"), [&] {
        Myyntitilausikkuna& w = myyntiikkuna();
        naytaPainike(w.cmdKirjaaLahetetyksi, false);
        vaihe(&w, QStringLiteral("Lähete"));
        const Otsikko o(QStringLiteral("Läheteotsikot"), QStringLiteral("Laskuntunniste"), laskuntunniste,
                        eraajo);
        const QString asno = o.teksti(QStringLiteral("Asiakasnumero"));
        if (w.txtAsno) w.txtAsno->setText(asno);
        asetaAsiakas(&w, asno);
        if (w.txtToimAsno) w.txtToimAsno->setText(o.teksti(QStringLiteral("Toimitusasno")));
        gTallennettuAuki = sailyta;
        gAvattuTunniste = o.teksti(QStringLiteral("Laskuntunniste"));
        gAvattuLahete = true;
        for (int i = 0; i < 6; ++i)
            gTilOs(i, 1) = QVariant();
        // A delivery note stores no business ID: billing row 5 keeps its value.
        taytaLohko(gLaskOs, 0, o,
                   kentat(u"Laskutusnimi;Laskutuslisänimi;Laskutusosoite;Laskutuspaikka;Laskutuspuhelin"));
        taytaLohko(gToimOs, 0, o,
                   kentat(u"Toimitusnimi;Toimituslisänimi;Toimitusosoite;Toimituspaikka;Toimituspuhelin"));
        numeroJaPaivays(gMyOts1, o, QStringLiteral("Laskunnumero"), QStringLiteral("Päivämäärä"), sailyta,
                        false, QStringLiteral("Avaa vanha lähete"));
        taytaLohko(gMyOts1, 2, o,
                   kentat(u"Maksuehto;Huomautusaika;Viivekorko;Viitteenne;Viitteemme;Toimitus"));
        gMySummat(1, 1) = o[QStringLiteral("Ale %")];
        gMySummat(2, 1) = o[QStringLiteral("Ale e")];
        gMySummat(5, 1) = o[QStringLiteral("Loppusumma")];
        Syotto::tallennettuSyottotapa(false, QString(), 0);
        asetaTila(w.optLahete, &gAsetetaanLahete);
        kopioiRivit(&w, QStringLiteral("myrividb.tmp"), QStringLiteral("Myyntitilausrivit"),
                    QStringLiteral("Läheterivit"), QStringLiteral("Laskuntunniste"), laskuntunniste, 28,
                    eraajo);
        tallennettuSyottotapa(false, o, QStringLiteral("Ale e"));
        paivita({w.grdTilOs, w.grdLaskOs, w.grdToimOs, w.grdMyOts1, w.grdSummat});
        Syotto::LaskeSummat();
        gMuutoksiaTallentamatta = false;
    });
}

void PohjaksiVanhaOstotilaus(const QString& tunniste, bool sailyta, bool eraajo) {
    EuroBasYht2::suojattu(5006, kModuuli, QStringLiteral("PohjaksiVanhaOstotilaus"), [&] {
        auto* w = Tilausikkunat::ostotilaus();
        if (!w) korvio::raise(korvio::err::ObjectVariableNotSet);
        const Otsikko o(QStringLiteral("Ostotilausotsikot"), QStringLiteral("Tunniste"), tunniste, eraajo);
        const QString numero = o.teksti(QStringLiteral("Toimittajanumero"));
        if (w->txtTavToimNo) w->txtTavToimNo->setText(numero);
        auto* t = forms::loadedInstance<frmToimittaja>();
        asetaOsapuoli(t ? &t->datToimittaja : nullptr, w->txtAsiakkaanMuistio1, numero);
        if (w->txtNoutoNo) w->txtNoutoNo->setText(o.teksti(QStringLiteral("Noutopisteen numero")));
        gTallennettuAuki = sailyta;
        gAvattuTunniste = o.teksti(QStringLiteral("Tunniste"));
        taytaLohko(gTavToim, 0, o,
                   kentat(u"Toimittajan nimi;Toimittajan lisänimi;Toimittajan osoite;Toimittajan paikka;"
                          u"Toimittajan puhelin;Toimittajan Y-tunnus"));
        taytaLohko(gNouto, 0, o,
                   kentat(u"Noutopisteen nimi;Noutopisteen lisänimi;Noutopisteen osoite;Noutopisteen paikka;"
                          u"Noutopisteen puhelin"));
        numeroJaPaivays(gOsOts1, o, QStringLiteral("Tilausnumero"), QStringLiteral("Tilauspäivä"), sailyta,
                        gEraajoTulostus, QStringLiteral("Avaa vanha ostotilaus"));
        taytaLohko(gOsOts1, 2, o,
                   kentat(u"Maksuehto;Huomautusaika;Viivekorko;Viitteenne;Viitteemme;Toimitustapa;"
                          u"Toivottu toimituspäivä;Vahvistettu toimituspäiväarvio;Toimitusviikko;"
                          u"Alennusperusteet;Erikoisehdot;Lavamäärä"));
        gOsSummat(1, 1) = o[QStringLiteral("Ale %")];
        gOsSummat(2, 1) = o[QStringLiteral("Ale")];
        gOsSummat(5, 1) = o[QStringLiteral("Loppusumma")];
        const QStringList kulut{QStringLiteral("Rahti"), QStringLiteral("Tulli"),
                                QStringLiteral("Muut kustannukset")};
        for (int r = 0; r < 3; ++r) {
            // The percent is stored at full precision and the costs follow it; a cost stored
            // with an amount but no percent (given on a final sum of 0) stays that amount.
            gRahti(r, 1) = o[kulut[r] + QStringLiteral(" pros")];
            gRahti(r, 2) = o[kulut[r] + QStringLiteral(" valuutassa")];
            gRahti(r, 3) = o[kulut[r] + QStringLiteral(" e")];
            const double maara = EuroBasYhteinen::fe_yleisvalNull(gRahti(r, 2));
            if (EuroBasYhteinen::fe_yleisvalNull(gRahti(r, 1)) == 0 && maara != 0)
                gRahti(r, 1) =
                    Syotto::kuluSummana(r, maara, EuroBasYhteinen::fe_yleisvalNull(gOsSummat(5, 1)));
        }
        Syotto::tallennettuSyottotapa(true, QString(), 0);
        gRahti(3, 2) = o[QStringLiteral("Lopullinen kokonaishinta valuutassa")];
        gRahti(3, 3) = o[QStringLiteral("Lopullinen kokonaishinta e")];
        if (w->txtValuuttakurssi) w->txtValuuttakurssi->setText(teksti(o[QStringLiteral("Valuuttakurssi")]));
        const QString tila = o.teksti(QStringLiteral("Tila"));
        if (tila == QStringLiteral("ostoslista")) {
            asetaTila(w->optOstoslista, nullptr);
            naytaPainike(w->cmdKirjaaSaapuneeksi, false);
            vaihe(w, QStringLiteral("Ostoslista"));
        } else if (tila == QStringLiteral("tarjouspyyntö")) {
            asetaTila(w->optTarjouspyynto, nullptr);
            naytaPainike(w->cmdKirjaaSaapuneeksi, false);
            vaihe(w, QStringLiteral("Tarjouspyyntö"));
        } else if (tila == QStringLiteral("ostotilaus")) {
            asetaTila(w->optOstotilaus, &gAsetetaanOstotilaus);
            naytaPainike(w->cmdKirjaaSaapuneeksi, true);
            gSaapuneeksiPainettu = 0;
            vaihe(w, QStringLiteral("Ostotilaus"));
        } else if (tila == QStringLiteral("saapunut ostotilaus")) {
            asetaTila(w->optSaapunutOstotilaus, &gAsetetaanSaapunut);
            naytaPainike(w->cmdKirjaaSaapuneeksi, false);
            vaihe(w, QStringLiteral("Saapunut ostotilaus"));
        }
        kopioiRivit(w, QStringLiteral("osrividb.tmp"), QStringLiteral("Ostotilausrivit"),
                    QStringLiteral("Ostotilausrivit"), QStringLiteral("Tunniste"), tunniste, 55, eraajo);
        tallennettuSyottotapa(true, o, QStringLiteral("Ale"));
        paivita({w->grdTavToim, w->grdNouto, w->grdOsOts1, w->grdSummat, w->grdRahti});
        Syotto::LaskeSummatOsTi();
        gMuutoksiaTallentamatta = false;
    });
}

namespace {

// Every row from the current one to the end moves one place down; the current row is
// left empty.
void lisaaEteen(Tilausikkuna* w) {
    if (!w || !w->datTuoterivit) return;
    db::Recordset rs = w->datTuoterivit->Recordset();
    if (!rs || (rs.Bof() && rs.Eof())) return;
    forms::setMousePointer(forms::vbHourglass);
    const db::Bookmark muistettu = rs.getBookmark();
    rs.AddNew();
    rs.Update();
    if (w->grdTuoterivit) w->grdTuoterivit->Refresh();
    db::Recordset ensimmainen = rs.Clone();
    db::Recordset toinen = rs.Clone();
    ensimmainen.MoveLast();
    toinen.MoveLast();
    toinen.MovePrevious();
    const int kenttia = rs.FieldCount();
    while (ensimmainen.getBookmark() != muistettu) {
        ensimmainen.Edit();
        for (int i = 0; i < kenttia; ++i)
            ensimmainen.Fields(i) = toinen.Fields(i).Value();
        ensimmainen.Update();
        ensimmainen.MovePrevious();
        toinen.MovePrevious();
    }
    ensimmainen.Edit();
    for (int i = 0; i < kenttia; ++i)
        ensimmainen.Fields(i) = QVariant();
    ensimmainen.Update();
    ensimmainen.Close();
    toinen.Close();
    rs.setBookmark(muistettu);
    forms::DataControl::recordsetChanged(rs);
    if (w->grdTuoterivit) w->grdTuoterivit->Refresh();
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

void LisaaEteenTuoterivi() {
    EuroBasYht2::suojattu(5004, kModuuli, QStringLiteral("LisaaEteenTuoterivi"),
                          [] { lisaaEteen(Tilausikkunat::myyntitilaus()); });
}

void LisaaEteenTuoteriviOsTi() {
    EuroBasYht2::suojattu(4574, kModuuli, QStringLiteral("LisaaEteenTuoteriviOsTi"),
                          [] { lisaaEteen(Tilausikkunat::ostotilaus()); });
}

} // namespace LsTiedosto
