#include "family/payments/Suorituspaivakirja.h"

#include "family/payments/Reskontraluettelot.h"
#include "family/reports/printing/Paivakirjat.h"
#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Kokonaisena.h"
#include "foundation/LsPerustiedot.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "shell/frmPerustiedot.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTilinPituus = 8;

QString suorPvkAsetukset() {
    return Globaalit::gFirmanPolku + QStringLiteral("suorpvk.oma");
}

} // namespace

frmSuorituspaivakirja::frmSuorituspaivakirja() : Form(QStringLiteral("frmSuorituspaivakirja")) {
    setCaption(QStringLiteral("Suorituspäiväkirja"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 8880, 3100);
    lblAlkaen.setCaption(QStringLiteral("Alkaen:"));
    lblPaattyen.setCaption(QStringLiteral("Päättyen:"));
    lblMyyntisaamiset.setCaption(QStringLiteral("Myyntisaamisten tili:"));
    lblErotustili.setCaption(QStringLiteral("Erotuksen tili:"));
    lblTositelaji.setCaption(QStringLiteral("Tositelaji:"));
    lblPolku.setCaption(QStringLiteral("Päiväkirjan tietokanta:"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Hide();
    };
}

void frmSuorituspaivakirja::Form_Load() {
    Perusasetukset::gPeruttu = true;
    txtErotustili.setText(EuroBasYht2::fe_IniLue(suorPvkAsetukset(), QString(), QStringLiteral("txtErotustili")));
}

void frmSuorituspaivakirja::Form_QueryUnload(int&, int UnloadMode) {
    if (UnloadMode == forms::vbFormControlMenu) Perusasetukset::gPeruttu = true;
}

void frmSuorituspaivakirja::cmdOK_Click() {
    // The entries keep accounts of at most 8 characters, and the closing balance looks the
    // receivables account up as typed: a longer account would book under one text and
    // total under another.
    for (forms::TextBox* t : {&txtMyyntisaamiset, &txtErotustili}) {
        if (t->Text().trimmed().size() > kTilinPituus) {
            forms::MsgBox(QStringLiteral("Tilinumerossa saa olla enintään 8 merkkiä: ") + t->Text().trimmed(),
                          forms::vbExclamation);
            t->SetFocus();
            return;
        }
    }
    // The journal's path is a typed name as every other: "~" is the home folder, a bare name
    // lies in the company folder, a relative name with folders is refused with the dialog open.
    const std::optional<QString> polku = Dialogit::kirjoitettuPolku(txtPolku, Globaalit::gFirmanPolku);
    if (!polku) return;
    m_polku = *polku;
    EuroBasYht2::se_IniKirjoita(suorPvkAsetukset(), QString(), QStringLiteral("txtErotustili"),
                                txtErotustili.Text().trimmed());
    Perusasetukset::gPeruttu = false;
    Hide();
}

namespace KoRsTulosta {

const QString kSuorPvkTaulu = QStringLiteral("pvk01_suorituspäiväkirja");

QString fe_PaivakirjanLuontilause(const QString& taulu) {
    return QStringLiteral("CREATE TABLE [") + taulu +
           QStringLiteral("] (Tositenumero LONG, Paivamaara TEXT(11), Tositelaji TEXT(8), Kustannuspaikka TEXT(6), "
                          "Laskunnumero TEXT(8), Selite1 TEXT(30), Selite2 TEXT(30), Debet TEXT(8), Kredit TEXT(8), "
                          "Summa DOUBLE, Tunniste TEXT(1))");
}

namespace {

const QString kEiTilia = QStringLiteral("****");

// A run that stops with a message of its own, reported to the user rather than logged.
struct Keskeytys {
    QString viesti;
};

// One journal row.
struct Vienti {
    qint32 tositenumero = 0;
    QString paivamaara;
    QString laskunnumero;
    QString selite1;
    QString debet;
    QString kredit;
    double summa = 0;
};

// What one ledger item of the selection brings to the entries.
struct Suoritus {
    qint32 tositenumero = 0;
    QString paivamaara;
    QString laskunnumero;
    QString selite1;
    QString pankkitili;
    QString korkotili;
    QString kassaAleTili;
    QString istunto;           // Istunto of the item
    QString suorituksenIstunto; // [Suorituksen istunto]
    QString asiakasnumero;
    bool istuntoNull = true;
    double avoinna = 0, p = 0, s = 0, i = 0, c = 0;
};

QString tili(const QString& t) {
    return t.left(kTilinPituus);
}

QString tekstina(const QVariant& v) {
    return rt::IsNull(v) ? QString() : rt::CStr(v);
}

// The working values of one run.
struct Ajo {
    bool tileittain = false;
    int vaihe = 1;
    QString alkuTeksti, loppuTeksti, saamiset, tositelaji, polku, erotustili;
    QString rutiini() const {
        return (tileittain ? QStringLiteral("SuorituspaivakirjaTileittain: ") : QStringLiteral("Suorituspaivakirja: ")) +
               QString::number(vaihe);
    }
};

void lisaaRivi(std::vector<Vienti>& viennit, const Suoritus& s, const QString& debet, const QString& kredit,
               double summa, bool laskulla) {
    Vienti v;
    v.tositenumero = s.tositenumero;
    v.paivamaara = s.paivamaara;
    v.laskunnumero = laskulla ? s.laskunnumero : QString();
    v.selite1 = s.selite1;
    v.debet = tili(debet);
    v.kredit = tili(kredit);
    v.summa = summa;
    viennit.push_back(v);
}

void debet(std::vector<Vienti>& v, const Suoritus& s, const QString& t, double a, bool laskulla = false) {
    if (a >= 0)
        lisaaRivi(v, s, t, kEiTilia, a, laskulla);
    else
        lisaaRivi(v, s, kEiTilia, t, -a, laskulla);
}

void kredit(std::vector<Vienti>& v, const Suoritus& s, const QString& t, double a, bool laskulla = false) {
    if (a >= 0)
        lisaaRivi(v, s, kEiTilia, t, a, laskulla);
    else
        lisaaRivi(v, s, t, kEiTilia, -a, laskulla);
}

// Money is compared in whole cents, read through the journal's two-decimal text as the
// difference's test does: 10,10 - 10,00 - 0,10 leaves a binary rest of -3.6e-16, which must
// count as nothing rather than book a 0,00 entry.
qint64 sentit(double summa) {
    return qint64(std::llround(EuroBasYht2::fe_yleisval(EuroBasYht2::fe_RahamaaraLuvusta(summa)) * 100));
}

QString hakuavain(const QString& istunto, const QString& asiakas) {
    return istunto.toCaseFolded() + QChar(0x1f) + asiakas.toCaseFolded();
}

// The period's paid items, in voucher order.
std::vector<Suoritus> valitutSuoritukset(Ajo& ajo) {
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    ajo.vaihe = 10;
    QVariantList parametrit;
    parametrit << rt::Format(Reskontraluettelot::fe_PaivamaaraTekstista(ajo.alkuTeksti), QStringLiteral("d.m.yyyy"))
               << rt::Format(Reskontraluettelot::fe_PaivamaaraTekstista(ajo.loppuTeksti), QStringLiteral("d.m.yyyy"));
    db::Recordset rs = kanta.openSnapshotWith(
        QStringLiteral("SELECT * FROM [Reskontra] WHERE NOT ISNULL([Suorituksen tositenumero]) "
                       "AND NOT ISNULL([Viimeisin suorituspäivä]) AND Trim([Viimeisin suorituspäivä]) <> '' "
                       "AND (CDate([Viimeisin suorituspäivä]) BETWEEN DateValue(?) AND DateValue(?)) "
                       "ORDER BY Val([Suorituksen tositenumero])"),
        parametrit);
    ajo.vaihe = 11;
    std::vector<Suoritus> out;
    while (!rs.Eof()) {
        Suoritus s;
        s.tositenumero = qint32(rt::Val(tekstina(rs["Suorituksen tositenumero"].Value())));
        s.paivamaara = tekstina(rs["Viimeisin suorituspäivä"].Value()).left(11);
        s.laskunnumero = tekstina(rs["Laskunnumero"].Value()).left(8);
        s.selite1 = tekstina(rs["Asiakkaan nimi"].Value()).left(30);
        s.pankkitili = tekstina(rs["Pankkitili"].Value());
        s.korkotili = tekstina(rs["Korkotili"].Value());
        s.kassaAleTili = tekstina(rs["Kassa-ale tili"].Value());
        s.istuntoNull = rt::IsNull(rs["Istunto"].Value());
        s.istunto = tekstina(rs["Istunto"].Value());
        s.suorituksenIstunto = tekstina(rs["Suorituksen istunto"].Value());
        s.asiakasnumero = tekstina(rs["Asiakasnumero"].Value());
        // An empty amount counts as 0, as in the class test.
        s.avoinna = EuroBasYhteinen::fe_yleisvalNull(rs["Avoinna mk"].Value());
        s.p = EuroBasYhteinen::fe_yleisvalNull(rs["Viimeisin suoritus mk"].Value());
        s.s = EuroBasYhteinen::fe_yleisvalNull(rs["Suoritusta mk"].Value());
        s.i = EuroBasYhteinen::fe_yleisvalNull(rs["Ylikorkoa mk"].Value());
        s.c = EuroBasYhteinen::fe_yleisvalNull(rs["Kassa-alea mk"].Value());
        out.push_back(s);
        rs.MoveNext();
    }
    rs.Close();
    kanta.Close();
    return out;
}

// The entries of every item, in order. A difference without a matching item needs the
// difference account: when it is empty the run stops here, before anything is written.
std::vector<Vienti> viennit(Ajo& ajo, const std::vector<Suoritus>& valitut) {
    // The first item of each session and customer, for the difference's match.
    QHash<QString, int> ensimmainen;
    for (int k = 0; k < int(valitut.size()); ++k) {
        if (valitut[k].istuntoNull) continue;
        const QString avain = hakuavain(valitut[k].istunto, valitut[k].asiakasnumero);
        if (!ensimmainen.contains(avain)) ensimmainen.insert(avain, k);
    }
    std::vector<Vienti> v;
    for (const Suoritus& s : valitut) {
        ajo.vaihe = 12;
        const double d = s.p - (s.s + s.i);
        const qint64 kassaAle = sentit(s.c);
        const bool korkoa = sentit(s.i) != 0;
        if (kassaAle == 0 && sentit(d) != 0) {
            ajo.vaihe = 13;
            debet(v, s, s.pankkitili, s.p);
            ajo.vaihe = 15;
            kredit(v, s, ajo.saamiset, s.s, true);
            if (korkoa) {
                ajo.vaihe = 18;
                kredit(v, s, s.korkotili, s.i);
            }
            ajo.vaihe = 20;
            const auto loydetty = ensimmainen.constFind(hakuavain(s.suorituksenIstunto, s.asiakasnumero));
            ajo.vaihe = 21;
            if (loydetty == ensimmainen.constEnd()) {
                ajo.vaihe = 22;
                if (ajo.erotustili.isEmpty())
                    throw Keskeytys{QStringLiteral("Laskun ") + s.laskunnumero +
                                    QStringLiteral(" suorituksen erotukselle ei löydy laskua samasta istunnosta. "
                                                   "Anna erotuksen tili. Päiväkirjaa ei tehty.")};
                kredit(v, s, ajo.erotustili, d);
            } else {
                ajo.vaihe = 24;
                kredit(v, s, ajo.saamiset, d);
                const double loput = valitut[*loydetty].avoinna + d;
                ajo.vaihe = 25;
                if (sentit(loput) != 0) kredit(v, s, ajo.saamiset, loput);
            }
        } else if (kassaAle != 0) {
            ajo.vaihe = 27;
            kredit(v, s, ajo.saamiset, s.p + s.c, true);
            ajo.vaihe = 29;
            debet(v, s, s.pankkitili, s.p);
            ajo.vaihe = 31;
            if (kassaAle > 0)
                debet(v, s, s.kassaAleTili, s.c);
            else
                kredit(v, s, s.kassaAleTili, -s.c);
        } else if (korkoa) {
            ajo.vaihe = 33;
            debet(v, s, s.pankkitili, s.p);
            ajo.vaihe = 35;
            kredit(v, s, ajo.saamiset, s.s, true);
            ajo.vaihe = 36;
            kredit(v, s, s.korkotili, s.i);
        } else {
            ajo.vaihe = 38;
            if (s.p >= 0)
                lisaaRivi(v, s, s.pankkitili, ajo.saamiset, s.p, true);
            else
                lisaaRivi(v, s, ajo.saamiset, s.pankkitili, -s.p, true);
        }
        ajo.vaihe = 26;
    }
    return v;
}

// Whether the file at the path may be replaced by a new journal: asks the user; refuses the
// company database, a database open in another program and any file that is not a journal.
bool saakoKorvata(const QString& polku) {
    const QString kanonisena = QFileInfo(polku).canonicalFilePath();
    const bool yrityksen = !Globaalit::gdbkvx.isEmpty() &&
                           kanonisena == QFileInfo(Globaalit::gdbkvx).canonicalFilePath();
    bool paivakirja = false;
    if (!yrityksen && !db::isInUse(polku)) {
        try {
            // Whatever lies at the typed path is only looked at, as a file from outside.
            db::Database d = db::openOutsideDatabase(polku);
            paivakirja = d.hasTable(kSuorPvkTaulu);
            d.Close();
        } catch (const korvio::RuntimeError&) {
            paivakirja = false;
        }
    }
    if (yrityksen || db::isInUse(polku)) {
        forms::MsgBox(QStringLiteral("Tietokanta ") + polku +
                          QStringLiteral(" on käytössä. Anna suorituspäiväkirjalle toinen tiedosto."),
                      forms::vbExclamation);
        return false;
    }
    if (!paivakirja) {
        forms::MsgBox(QStringLiteral("Tiedosto ") + polku +
                          QStringLiteral(" ei ole suorituspäiväkirja, eikä sitä korvata. Anna toinen tiedosto."),
                      forms::vbExclamation);
        return false;
    }
    return forms::MsgBox(QStringLiteral("Tiedosto ") + polku +
                             QStringLiteral(" on jo olemassa. Korvataanko se?"),
                         forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes;
}

// The totals of one side: account and sum, in account order, of the rows with an account.
QList<QPair<QString, double>> tilisummat(db::Database& kanta, const QString& puoli) {
    QList<QPair<QString, double>> out;
    db::Recordset rs = kanta.OpenRecordset(
        QStringLiteral("SELECT %1, Sum([Summa]) AS Yhteensa FROM [%2] WHERE NOT ISNULL([%1]) AND %1 <> '' "
                       "AND %1 <> '****' GROUP BY %1 ORDER BY %1")
            .arg(puoli, kSuorPvkTaulu),
        db::dbOpenSnapshot);
    while (!rs.Eof()) {
        out.append({rs.Fields(0).text(), rs.Fields(1).Value().toDouble()});
        rs.MoveNext();
    }
    rs.Close();
    return out;
}

// Writes the journal into the new, empty database `uusi`, in one transaction.
void kirjoitaPaivakirja(Ajo& ajo, const QString& uusi, const std::vector<Vienti>& rivit) {
    db::Database kanta = db::OpenDatabase(uusi);
    ajo.vaihe = 7;
    kanta.Execute(fe_PaivakirjanLuontilause(kSuorPvkTaulu));
    ajo.vaihe = 8;
    kanta.BeginTrans();
    try {
        const QString lisays =
            QStringLiteral("INSERT INTO [") + kSuorPvkTaulu +
            QStringLiteral("] (Tositenumero, Paivamaara, Tositelaji, Laskunnumero, Selite1, Debet, Kredit, Summa) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        const QString laji = ajo.tositelaji.left(8);
        ajo.vaihe = 9;
        for (const Vienti& v : rivit)
            kanta.executeWith(lisays, {v.tositenumero, v.paivamaara, laji, v.laskunnumero, v.selite1, v.debet,
                                       v.kredit, v.summa});
        {
            db::Recordset rs = kanta.OpenRecordset(kSuorPvkTaulu, db::dbOpenDynaset);
            EuroBasYhteinen::se_RsKaannaDKJosSummaNeg(rs);
            rs.Close();
        }
        if (ajo.tileittain) {
            ajo.vaihe = 41;
            const auto debetit = tilisummat(kanta, QStringLiteral("Debet"));
            const auto kreditit = tilisummat(kanta, QStringLiteral("Kredit"));
            ajo.vaihe = 45;
            kanta.Execute(QStringLiteral("DELETE * FROM [") + kSuorPvkTaulu + QLatin1Char(']'));
            for (const auto& [t, summa] : debetit)
                kanta.executeWith(QStringLiteral("INSERT INTO [") + kSuorPvkTaulu +
                                      QStringLiteral("] (Debet, Summa) VALUES (?, ?)"),
                                  {t, summa});
            ajo.vaihe = 46;
            for (const auto& [t, summa] : kreditit)
                kanta.executeWith(QStringLiteral("INSERT INTO [") + kSuorPvkTaulu +
                                      QStringLiteral("] (Kredit, Summa) VALUES (?, ?)"),
                                  {t, summa});
            ajo.vaihe = 47;
        }
        kanta.CommitTrans();
    } catch (...) {
        kanta.Rollback();
        kanta.Close();
        throw;
    }
    kanta.Close();
}

void rakenna(bool tileittain) {
    Ajo ajo;
    ajo.tileittain = tileittain;
    try {
        frmSuorituspaivakirja& d = forms::instance<frmSuorituspaivakirja>();
        ajo.vaihe = 2;
        d.Show(forms::vbModal);
        if (Perusasetukset::gPeruttu || !d.isLoaded()) {
            if (d.isLoaded()) d.Unload();
            return;
        }
        ajo.alkuTeksti = d.txtAlkaen.Text().trimmed();
        ajo.loppuTeksti = d.txtPaattyen.Text().trimmed();
        ajo.saamiset = d.txtMyyntisaamiset.Text().trimmed();
        ajo.tositelaji = d.txtTositelaji.Text();
        ajo.polku = d.polku();
        ajo.erotustili = d.txtErotustili.Text().trimmed();
        d.Unload();
        ajo.vaihe = 3;
        Reskontraluettelot::fe_PaivamaaraTekstista(ajo.alkuTeksti);
        Reskontraluettelot::fe_PaivamaaraTekstista(ajo.loppuTeksti);
        if (ajo.polku.isEmpty()) korvio::raise(korvio::err::BadFileNameOrNumber);
        ajo.vaihe = 4;
        if (EuroBasYht2::fe_OnkoTiedosto(ajo.polku) && !saakoKorvata(ajo.polku)) return;

        forms::setMousePointer(forms::vbHourglass);
        const std::vector<Vienti> rivit = viennit(ajo, valitutSuoritukset(ajo));

        // The journal is built whole in memory and then written over its path in one go: only
        // the journal's disk needs room for it, and a failed run leaves nothing at the path that
        // looks like a finished journal, and an earlier journal as it was.
        ajo.vaihe = 5;
        const bool aiempi = EuroBasYht2::fe_OnkoTiedosto(ajo.polku);
        try {
            EuroBasYhteinen::Kokonaisena tyo(ajo.polku);
            tyo.rakenna([&](const QString& uusi) { kirjoitaPaivakirja(ajo, uusi, rivit); });
            ajo.vaihe = 6;
            tyo.paikalleen();
        } catch (const korvio::RuntimeError& e) {
            // A full disk, or memory that ran out, is the user's to mend: told once, naming the
            // journal and what was kept.
            const bool muisti = dynamic_cast<const EuroBasYhteinen::Kokonaisena::MuistiLoppui*>(&e) != nullptr;
            if (e.number != korvio::err::DiskFull && !muisti) throw;
            throw Keskeytys{
                QStringLiteral("Suorituspäiväkirjaa ") + ajo.polku +
                (muisti ? QStringLiteral(" ei voitu tallentaa, koska muisti ei riittänyt. ")
                        : QStringLiteral(" ei voitu tallentaa, koska levy on täynnä. ")) +
                (aiempi ? QStringLiteral("Aiempi päiväkirja ") + ajo.polku + QStringLiteral(" on ennallaan.")
                        : QStringLiteral("Päiväkirjaa ei tehty.")) +
                (muisti ? QStringLiteral(" Sulje muita ohjelmia ja yritä sitten uudelleen.")
                        : QStringLiteral(" Vapauta levytilaa ja yritä sitten uudelleen."))};
        }
        forms::setMousePointer(forms::vbDefault);

        // Read back from its folder, where another account may have put a file of its own.
        db::Database pvk = db::openOutsideDatabase(ajo.polku);
        db::Recordset rs = pvk.OpenRecordset(kSuorPvkTaulu, db::dbOpenSnapshot);
        EuroBasYhteinen::se_RsRuudullePvk(rs);
        rs.Close();
        pvk.Close();
        if (Perusasetukset::gPeruttu) return;
        forms::setMousePointer(forms::vbHourglass);
        SuorPvkPaperille(ajo.saamiset, ajo.polku, ajo.alkuTeksti, ajo.loppuTeksti);
        forms::setMousePointer(forms::vbDefault);
    } catch (const Keskeytys& k) {
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(k.viesti, forms::vbExclamation, QStringLiteral("Suorituspäiväkirja"));
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(tileittain ? 4938 : 4038, QStringLiteral("KoRsTulosta"), ajo.rutiini());
    }
}

void tulostaPaivakirja(const QString& taulu, int etumerkki, const QString& saldoteksti, const QString& tili,
                       const QString& polku, const QString& otsikko, const QString& otsikko2,
                       const QString& otsikko3, QString otsikot, QString leveydet, int& vaihe) {
    // The journal at the path is only printed: read as a file from outside.
    db::Database kanta = db::openOutsideDatabase(polku);
    vaihe = 2;
    db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenSnapshot);
    vaihe = 5;
    QString muodot;
    vaihe = 6;
    EuroBasYhteinen::se_RsPaperilleSuorPvk(etumerkki, saldoteksti, tili, polku, taulu, rs, otsikko, otsikko2,
                                           otsikko3, otsikot, leveydet, muodot, QString(), 10,
                                           QStringLiteral("Times New Roman"));
    vaihe = 7;
    rs.Close();
    kanta.Close();
}

} // namespace

void Suorituspaivakirja() {
    rakenna(false);
}

void SuorituspaivakirjaTileittain() {
    rakenna(true);
}

void SuorPvkPaperille(const QString& tili, const QString& polku, const QString& alku, const QString& loppu) {
    int vaihe = 1;
    try {
        const QString otsikko = QStringLiteral("Myyntireskontran suorituspäiväkirja jaksolta ") + alku +
                                QStringLiteral(" - ") + loppu;
        vaihe = 3;
        const QString yritys = LsPerustiedot::Perustieto_ex(QStringLiteral("NIMI"));
        vaihe = 4;
        tulostaPaivakirja(kSuorPvkTaulu, -1, QStringLiteral("Suoritukset yht."), tili, polku, otsikko, yritys,
                          QString(), QString(), QStringLiteral("1.5;2.5;0;0;2.3;5;0;1.5;1.5;2.55;0"), vaihe);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8765, QStringLiteral("KoRsTulosta"), QStringLiteral("SuorPvkPaperille: ") + QString::number(vaihe));
    }
}

void LaskPvkPaperille(const QString& tili, const QString& polku, const QString& alku, const QString& loppu) {
    int vaihe = 1;
    try {
        const QString perus = Globaalit::gFirmanPolku + QStringLiteral("perus.oma");
        tulostaPaivakirja(QStringLiteral("pvk01_laskutuspäiväkirja"), 1, QStringLiteral("Laskut yht."), tili, polku,
                          QStringLiteral("Laskutuspäiväkirja jaksolta ") + alku + QStringLiteral(" - ") + loppu,
                          EuroBasYht2::fe_IniLue(perus, QString(), QStringLiteral("txtYhtionOsoite")),
                          EuroBasYht2::fe_IniLue(perus, QString(), QStringLiteral("txtYhtionPaikka")),
                          QStringLiteral("Tosno;Päivämäärä;;Kust.p.;Lsno;Selite1;;Debet;Kredit;Summa;"),
                          QStringLiteral("1.3;2.3;0;2;2.1;4.3;0;1.4;1.4;2.3;0"), vaihe);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8357, QStringLiteral("KoRsTulosta"), QStringLiteral("LaskPvkPaperille"));
    }
}

} // namespace KoRsTulosta
