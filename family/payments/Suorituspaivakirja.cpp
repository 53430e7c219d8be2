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
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "shell/frmPerustiedot.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

// Money is compared in whole cents, read through the journal's two-decimal text as the
// difference's test does: 10,10 - 10,00 - 0,10 leaves a binary rest of -3.6e-16, which must
// count as nothing rather than book a 0,00 entry.
qint64 sentit(double summa) {
    // Most amounts of a payment's class test (no interest, no discount, no difference) are 0,
    // whose text is 0,00: told without writing it.
    if (summa == 0) return 0;
    return qint64(std::llround(EuroBasYht2::fe_yleisval(EuroBasYht2::fe_RahamaaraLuvusta(summa)) * 100));
}

QString hakuavain(const QString& istunto, const QString& asiakas) {
    return istunto.toCaseFolded() + QChar(0x1f) + asiakas.toCaseFolded();
}

// The class of a payment, by the tests of its amounts in their order.
enum class Luokka { Erotus, KassaAle, Korko, Tavallinen };

Luokka luokka(const Suoritus& s) {
    const qint64 kassaAle = sentit(s.c);
    if (kassaAle == 0 && sentit(s.p - (s.s + s.i)) != 0) return Luokka::Erotus;
    if (kassaAle != 0) return Luokka::KassaAle;
    if (sentit(s.i) != 0) return Luokka::Korko;
    return Luokka::Tavallinen;
}

// The period's paid items as the ledger holds them, read one at a time and never kept: a ledger
// of any size is read in the memory of one item. In voucher order, as the journal books them,
// every column; or, for the differences' keys, which need no order, only the columns of a
// payment's class and of the key, as the items are stored.
class Suoritukset {
  public:
    enum class Luenta { Erotukset, Tositejarjestys };

    Suoritukset(db::Database& kanta, const Ajo& ajo, Luenta luenta) {
        QVariantList parametrit;
        for (const QString& paiva : {ajo.alkuTeksti, ajo.loppuTeksti})
            parametrit << rt::Format(Reskontraluettelot::fe_PaivamaaraTekstista(paiva), QStringLiteral("d.m.yyyy"));
        const bool kaikki = luenta == Luenta::Tositejarjestys;
        m_rivit = kanta.readRows(
            (kaikki ? QStringLiteral("SELECT *")
                    : QStringLiteral("SELECT [Viimeisin suoritus mk], [Suoritusta mk], [Ylikorkoa mk], "
                                     "[Kassa-alea mk], [Suorituksen istunto], Asiakasnumero, Laskunnumero")) +
                QStringLiteral(" FROM [Reskontra] WHERE NOT ISNULL([Suorituksen tositenumero]) "
                               "AND NOT ISNULL([Viimeisin suorituspäivä]) AND Trim([Viimeisin suorituspäivä]) <> '' "
                               "AND (CDate([Viimeisin suorituspäivä]) BETWEEN DateValue(?) AND DateValue(?))") +
                (kaikki ? QStringLiteral(" ORDER BY Val([Suorituksen tositenumero])") : QString()),
            parametrit);
        const auto paikka = [this](const char* nimi) { return m_rivit.fieldIndex(QString::fromUtf8(nimi)); };
        m_p = paikka("Viimeisin suoritus mk");
        m_s = paikka("Suoritusta mk");
        m_i = paikka("Ylikorkoa mk");
        m_c = paikka("Kassa-alea mk");
        m_suorIstunto = paikka("Suorituksen istunto");
        m_asiakas = paikka("Asiakasnumero");
        m_lasku = paikka("Laskunnumero");
        if (!kaikki) return;
        m_tosite = paikka("Suorituksen tositenumero");
        m_pvm = paikka("Viimeisin suorituspäivä");
        m_nimi = paikka("Asiakkaan nimi");
        m_pankki = paikka("Pankkitili");
        m_korko = paikka("Korkotili");
        m_aleTili = paikka("Kassa-ale tili");
        m_istunto = paikka("Istunto");
        m_avoinna = paikka("Avoinna mk");
    }

    // Goes to the next item: false after the last.
    bool seuraava() { return m_rivit.next(); }

    // The item's class and the key its difference looks for: the amounts, the payment's session,
    // the customer and the invoice.
    void erotukseen(Suoritus& s) const {
        // An empty amount counts as 0, as in the class test.
        s.p = EuroBasYhteinen::fe_yleisvalNull(m_rivit.value(m_p));
        s.s = EuroBasYhteinen::fe_yleisvalNull(m_rivit.value(m_s));
        s.i = EuroBasYhteinen::fe_yleisvalNull(m_rivit.value(m_i));
        s.c = EuroBasYhteinen::fe_yleisvalNull(m_rivit.value(m_c));
        s.suorituksenIstunto = tekstina(m_rivit.value(m_suorIstunto));
        s.asiakasnumero = tekstina(m_rivit.value(m_asiakas));
        s.laskunnumero = tekstina(m_rivit.value(m_lasku)).left(8);
    }
    // What a difference finds of the item: its own session and its open amount (in voucher order).
    void istuntoon(Suoritus& s) const {
        const QVariant istunto = m_rivit.value(m_istunto);
        s.istuntoNull = rt::IsNull(istunto);
        s.istunto = tekstina(istunto);
        s.asiakasnumero = tekstina(m_rivit.value(m_asiakas));
        s.avoinna = EuroBasYhteinen::fe_yleisvalNull(m_rivit.value(m_avoinna));
    }
    // Everything the item's entries take (in voucher order).
    void kokonaan(Suoritus& s) const {
        erotukseen(s);
        istuntoon(s);
        s.tositenumero = qint32(rt::Val(tekstina(m_rivit.value(m_tosite))));
        s.paivamaara = tekstina(m_rivit.value(m_pvm)).left(11);
        s.selite1 = tekstina(m_rivit.value(m_nimi)).left(30);
        s.pankkitili = tekstina(m_rivit.value(m_pankki));
        s.korkotili = tekstina(m_rivit.value(m_korko));
        s.kassaAleTili = tekstina(m_rivit.value(m_aleTili));
    }

  private:
    db::RowReader m_rivit;
    int m_p = -1, m_s = -1, m_i = -1, m_c = -1, m_suorIstunto = -1, m_asiakas = -1, m_lasku = -1;
    int m_tosite = -1, m_pvm = -1, m_nimi = -1, m_pankki = -1, m_korko = -1, m_aleTili = -1, m_istunto = -1,
        m_avoinna = -1;
};

// What the differences of the period need of the other items: for each session and customer
// that a difference looks for, whether an item of the period has them and the open amount of
// the first such item in voucher order. Only the keys of the differences are kept, whatever the
// number of items. (The standard containers, as Qt's hash may not fail to grow: memory that runs
// out as they grow is told as any other.)
struct Erotushaku {
    bool loytyi = false;
    double avoinna = 0;
};
using Erotushaut = std::unordered_map<QString, Erotushaku>;

// The two looks of the differences' keys, before anything is written: the keys the differences
// look for (the items as stored, no order needed), then, when there are any, the first item of
// each in voucher order. A difference that finds no item needs the difference account: when it
// is empty the run stops, naming the invoice of the first such difference in voucher order.
Erotushaut erotushaut(db::Database& kanta, Ajo& ajo) {
    Erotushaut haut;
    Suoritus s;
    {
        Suoritukset kaikki(kanta, ajo, Suoritukset::Luenta::Erotukset);
        ajo.vaihe = 11;
        while (kaikki.seuraava()) {
            kaikki.erotukseen(s);
            if (luokka(s) == Luokka::Erotus)
                haut.try_emplace(hakuavain(s.suorituksenIstunto, s.asiakasnumero));
        }
    }
    if (haut.empty()) return haut;
    ajo.vaihe = 20;
    // The differences in voucher order, for the first that finds nothing: only when there is no
    // account to take it.
    const bool nimetaan = ajo.erotustili.isEmpty();
    std::vector<std::pair<QString, QString>> erotukset; // key and invoice, the first of each key
    std::unordered_set<QString> nahdyt;
    Suoritukset jarjestyksessa(kanta, ajo, Suoritukset::Luenta::Tositejarjestys);
    while (jarjestyksessa.seuraava()) {
        jarjestyksessa.istuntoon(s);
        if (!s.istuntoNull) {
            const auto h = haut.find(hakuavain(s.istunto, s.asiakasnumero));
            if (h != haut.end() && !h->second.loytyi) h->second = {true, s.avoinna};
        }
        if (nimetaan) {
            jarjestyksessa.erotukseen(s);
            if (luokka(s) == Luokka::Erotus) {
                QString avain = hakuavain(s.suorituksenIstunto, s.asiakasnumero);
                if (nahdyt.insert(avain).second) erotukset.emplace_back(std::move(avain), s.laskunnumero);
            }
        }
    }
    ajo.vaihe = 21;
    for (const auto& [avain, lasku] : erotukset)
        if (!haut.at(avain).loytyi) {
            ajo.vaihe = 22;
            throw Keskeytys{QStringLiteral("Laskun ") + lasku +
                            QStringLiteral(" suorituksen erotukselle ei löydy laskua samasta istunnosta. "
                                           "Anna erotuksen tili. Päiväkirjaa ei tehty.")};
        }
    return haut;
}

// Writes the entries of one item after another into the journal table as they are made, with
// one prepared statement in the caller's transaction.
class Viennit {
  public:
    Viennit(db::Database& kanta, const Ajo& ajo)
        : m_kanta(kanta), m_laji(ajo.tositelaji.left(8)),
          m_lisays(QStringLiteral("INSERT INTO [") + kSuorPvkTaulu +
                   QStringLiteral("] (Tositenumero, Paivamaara, Tositelaji, Laskunnumero, Selite1, Debet, Kredit, "
                                  "Summa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")) {}

    void rivi(const Suoritus& s, const QString& debet, const QString& kredit, double summa, bool laskulla) {
        m_kanta.executeWith(m_lisays, {s.tositenumero, s.paivamaara, m_laji, laskulla ? s.laskunnumero : QString(),
                                       s.selite1, tili(debet), tili(kredit), summa});
    }
    // A debit of `a` to the account: on the other side when it is below 0.
    void debet(const Suoritus& s, const QString& t, double a, bool laskulla = false) {
        if (a >= 0)
            rivi(s, t, kEiTilia, a, laskulla);
        else
            rivi(s, kEiTilia, t, -a, laskulla);
    }
    void kredit(const Suoritus& s, const QString& t, double a, bool laskulla = false) {
        if (a >= 0)
            rivi(s, kEiTilia, t, a, laskulla);
        else
            rivi(s, t, kEiTilia, -a, laskulla);
    }

  private:
    db::Database& m_kanta;
    const QString m_laji;
    const QString m_lisays;
};

// The entries of one item, in their order.
void kirjaa(Ajo& ajo, Viennit& v, const Suoritus& s, const Erotushaut& erotukset) {
    ajo.vaihe = 12;
    switch (luokka(s)) {
    case Luokka::Erotus: {
        const double d = s.p - (s.s + s.i);
        ajo.vaihe = 13;
        v.debet(s, s.pankkitili, s.p);
        ajo.vaihe = 15;
        v.kredit(s, ajo.saamiset, s.s, true);
        if (sentit(s.i) != 0) {
            ajo.vaihe = 18;
            v.kredit(s, s.korkotili, s.i);
        }
        ajo.vaihe = 20;
        const auto haku = erotukset.find(hakuavain(s.suorituksenIstunto, s.asiakasnumero));
        ajo.vaihe = 21;
        if (haku == erotukset.end() || !haku->second.loytyi) {
            ajo.vaihe = 22;
            v.kredit(s, ajo.erotustili, d);
        } else {
            ajo.vaihe = 24;
            v.kredit(s, ajo.saamiset, d);
            const double loput = haku->second.avoinna + d;
            ajo.vaihe = 25;
            if (sentit(loput) != 0) v.kredit(s, ajo.saamiset, loput);
        }
        break;
    }
    case Luokka::KassaAle:
        ajo.vaihe = 27;
        v.kredit(s, ajo.saamiset, s.p + s.c, true);
        ajo.vaihe = 29;
        v.debet(s, s.pankkitili, s.p);
        ajo.vaihe = 31;
        if (sentit(s.c) > 0)
            v.debet(s, s.kassaAleTili, s.c);
        else
            v.kredit(s, s.kassaAleTili, -s.c);
        break;
    case Luokka::Korko:
        ajo.vaihe = 33;
        v.debet(s, s.pankkitili, s.p);
        ajo.vaihe = 35;
        v.kredit(s, ajo.saamiset, s.s, true);
        ajo.vaihe = 36;
        v.kredit(s, s.korkotili, s.i);
        break;
    case Luokka::Tavallinen:
        ajo.vaihe = 38;
        if (s.p >= 0)
            v.rivi(s, s.pankkitili, ajo.saamiset, s.p, true);
        else
            v.rivi(s, ajo.saamiset, s.pankkitili, -s.p, true);
        break;
    }
    ajo.vaihe = 26;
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

// Builds the journal into the new, empty database `uusi`, in one transaction: the items of the
// period read one at a time in voucher order, each one's entries written as they are made.
void kirjoitaPaivakirja(Ajo& ajo, const QString& uusi, db::Database& reskontra, const Erotushaut& erotukset) {
    db::Database kanta = db::OpenDatabase(uusi);
    ajo.vaihe = 7;
    kanta.Execute(fe_PaivakirjanLuontilause(kSuorPvkTaulu));
    ajo.vaihe = 8;
    kanta.BeginTrans();
    try {
        Viennit viennit(kanta, ajo);
        ajo.vaihe = 9;
        Suoritukset suoritukset(reskontra, ajo, Suoritukset::Luenta::Tositejarjestys);
        for (Suoritus s; suoritukset.seuraava();) {
            suoritukset.kokonaan(s);
            kirjaa(ajo, viennit, s, erotukset);
        }
        // No row's amount is below 0: such a row turns around, its accounts changing sides (an
        // empty account staying empty) and its amount its sign. The entries above book none, so
        // this finds none; it keeps the rule whatever an entry books.
        kanta.Execute(QStringLiteral("UPDATE [") + kSuorPvkTaulu +
                      QStringLiteral("] SET Debet = Nz(Kredit, ''), Kredit = Nz(Debet, ''), Summa = -Summa "
                                     "WHERE Summa < 0"));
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
    bool aiempi = false; // a file stood at the path when the journal began
    bool tehty = false;  // the new journal is at its path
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
        aiempi = EuroBasYht2::fe_OnkoTiedosto(ajo.polku);
        if (aiempi && !saakoKorvata(ajo.polku)) return;

        forms::setMousePointer(forms::vbHourglass);
        // The journal is built whole in memory and then written over its path in one go: only
        // the journal's disk needs room for it, and a failed run leaves nothing at the path that
        // looks like a finished journal, and an earlier journal as it was. The payments are read
        // as the journal is built, never held: the memory the run takes is that of the journal.
        {
            db::Database reskontra = db::OpenDatabase(Globaalit::gdbkvx);
            ajo.vaihe = 10;
            std::optional<EuroBasYhteinen::Kokonaisena> tyo;
            // The looks of the differences and the journal read the ledger as it stood when the
            // first look began: another workstation's payment waits until the journal is built.
            reskontra.readTransaction([&] {
                const Erotushaut erotukset = erotushaut(reskontra, ajo);
                ajo.vaihe = 5;
                tyo.emplace(ajo.polku);
                tyo->rakenna([&](const QString& uusi) { kirjoitaPaivakirja(ajo, uusi, reskontra, erotukset); });
            });
            reskontra.Close();
            ajo.vaihe = 6;
            tyo->paikalleen();
        }
        tehty = true;
        forms::setMousePointer(forms::vbDefault);

        // Read back from its folder, where another account may have put a file of its own, as a
        // dynaset: the screen reads its rows in blocks as it goes, never the journal whole.
        db::Database pvk = db::openOutsideDatabase(ajo.polku);
        db::Recordset rs = pvk.OpenRecordset(kSuorPvkTaulu, db::dbOpenDynaset);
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
        // Memory that ran out, wherever in the run, and a full disk under the journal are the
        // user's to mend: told once, naming the journal and what became of it.
        const QString sailynyt = aiempi ? QStringLiteral("Aiempi päiväkirja ") + ajo.polku +
                                              QStringLiteral(" on ennallaan.")
                                        : QStringLiteral("Päiväkirjaa ei tehty.");
        if (korvio::handlingOutOfMemory()) {
            forms::MsgBox(tehty ? QStringLiteral("Suorituspäiväkirja ") + ajo.polku +
                                      QStringLiteral(" tehtiin, mutta sitä ei voitu näyttää, koska muisti ei "
                                                     "riittänyt. Sulje muita ohjelmia ja tee päiväkirja sitten "
                                                     "uudelleen.")
                                : QStringLiteral("Suorituspäiväkirjaa ") + ajo.polku +
                                      QStringLiteral(" ei voitu tallentaa, koska muisti ei riittänyt. ") + sailynyt +
                                      QStringLiteral(" Sulje muita ohjelmia ja yritä sitten uudelleen."),
                          forms::vbExclamation, QStringLiteral("Suorituspäiväkirja"));
        } else if (!tehty && EuroBasYht2::fe_NykyinenVirhe().first == korvio::err::DiskFull) {
            forms::MsgBox(rt::fullDiskOfFileMessage(ajo.polku) + QLatin1Char(' ') + sailynyt +
                              QStringLiteral(" Vapauta levytilaa ja yritä sitten uudelleen."),
                          forms::vbExclamation, QStringLiteral("Suorituspäiväkirja"));
        } else {
            EuroBasYht2::se_Pulma(tileittain ? 4938 : 4038, QStringLiteral("KoRsTulosta"), ajo.rutiini());
        }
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
