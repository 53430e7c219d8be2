#include "shell/frmVarmuusYhteinen.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"
#include "shell/Levykevarmuus.h"
#include "shell/Varmuuskohde.h"
#include "shell/Varmuuskopio.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kVarmuusYhteinenModuuli = QStringLiteral("frmVarmuusYhteinen");

QString ilmanLoppuviivaa(QString polku) {
    while (polku.size() > 1 && polku.endsWith(QLatin1Char('/')))
        polku.chop(1);
    return polku;
}

QString viimeinenKansio(const QString& polku) {
    const QString p = ilmanLoppuviivaa(rt::fixPath(polku));
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString varmuusiOma() {
    return EuroBasYht2::fe_apppath() + QStringLiteral("/varmuusi.oma");
}

QString ilmanAmpersandeja(const QString& teksti) {
    QString t = teksti;
    return t.remove(QLatin1Char('&'));
}

} // namespace

namespace Varmuusikkuna {

QString fe_Kohde(const QString& perusPolku, Alikansio valinta, const QString& dataKansio,
                 const QString& yritysKansio, const QDate& paiva) {
    const QString p = ilmanLoppuviivaa(rt::fixPath(perusPolku.trimmed()));
    const QString juuri = ilmanLoppuviivaa(rt::fixPath(dataKansio));
    const QString r = QLatin1Char('/') + (juuri.size() < 4 ? gTuotekoodi : viimeinenKansio(juuri));
    const QString f = yritysKansio.isEmpty() ? QString() : QLatin1Char('/') + viimeinenKansio(yritysKansio);
    const QString dd = paiva.toString(QStringLiteral("dd"));
    const QString mm = paiva.toString(QStringLiteral("MM"));
    const QString vvvv = paiva.toString(QStringLiteral("yyyy"));
    // A base path of "/" alone must not give "//" at the join.
    const QString pohja = p == QLatin1String("/") ? QString() : p;
    switch (valinta) {
    case Alikansio::Suoraan:
        return pohja + r + f;
    case Alikansio::PP:
        return pohja + QLatin1Char('/') + dd + r + f;
    case Alikansio::KK:
        return pohja + QLatin1Char('/') + mm + r + f;
    case Alikansio::VVVVKKPP:
        return pohja + QLatin1Char('/') + vvvv + mm + dd + r + f;
    case Alikansio::KKPP:
        return pohja + QLatin1Char('/') + mm + dd + r + f;
    }
    return {};
}

} // namespace Varmuusikkuna

frmVarmuusYhteinen::frmVarmuusYhteinen() : Form(QStringLiteral("frmVarmuusYhteinen")) {
    setCaption(QStringLiteral("Varmuuskopiointi"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    // Wide enough for the target paths of a usual home folder; a longer one is cut with "…"
    // and shown whole as its tooltip.
    Move(0, 0, 11520, 6840);

    fraTehdaan.setCaption(QStringLiteral("Tehdään varmuuskopio"));
    optKopioimallaHakemistoon.setCaption(QStringLiteral("Kopioimalla &hakemistoon"));
    cmdSelaaVarmuuspuunPolku.setCaption(QStringLiteral("&Selaa..."));
    lblEsimPolku.setCaption(QStringLiteral("esim. ~/varmuus"));
    fraMita.setCaption(QStringLiteral("Mitä kopioidaan?"));
    optTamaTilikausi.setCaption(QStringLiteral("&Tämä tietokanta"));
    optTamaYritys.setCaption(QStringLiteral("Tämä &yritys"));
    optKaikkiYritykset.setCaption(QStringLiteral("&Kaikki yritykset"));
    fraMihin.setCaption(QStringLiteral("Mihin alikansioon kopioidaan?"));
    optHakeSuoraan.setCaption(QStringLiteral("&Suoraan ylläolevan polun alle"));
    optHakePP.setCaption(QStringLiteral("&Päivänumeron kansioon"));
    optHakeKK.setCaption(QStringLiteral("K&uukauden kansioon"));
    optHakeVVVVKKPP.setCaption(QStringLiteral("P&äivämäärän kansioon"));
    optHakeKKPP.setCaption(QStringLiteral("Kuun j&a päivän kansioon"));
    for (forms::Panel3D* p : {&pnlHakeSuoraan, &pnlHakePP, &pnlHakeKK, &pnlHakeVVVVKKPP, &pnlHakeKKPP}) {
        p->setBevelOuter(1);
        p->setAlignment(1); // left, middle: the start of a long path matters most
    }
    optSuorittamalla.setCaption(QStringLiteral("Suo&rittamalla"));
    lblOmaMenetelma.setCaption(
        QStringLiteral("Mahdollisuus omaa yksilöllistä varmuuskopiointimenetelmää varten:"));
    lblOhjelma.setCaption(QStringLiteral("Ohjelma"));
    cmdSelaaOhjelma.setCaption(QStringLiteral("&Selaa..."));
    lblArgumentit.setCaption(QStringLiteral("Argumentit ja/tai tiedosto"));
    cmdSelaaTiedosto.setCaption(QStringLiteral("&Selaa..."));
    lblEsimerkki1.setCaption(QStringLiteral("esimerkki 1:"));
    lblEsimerkki1Ohjelma.setCaption(QStringLiteral("cmd "));
    lblEsimerkki1Argumentit.setCaption(QStringLiteral(" /k kopioi.bat"));
    lblEsimerkki2.setCaption(QStringLiteral("esimerkki 2:"));
    lblEsimerkki2Ohjelma.setCaption(QStringLiteral("/usr/bin/k3b"));
    lblEsimerkki2Argumentit.setCaption(QString());
    lblEsimerkki3.setCaption(QStringLiteral("esimerkki 3:"));
    lblEsimerkki3Ohjelma.setCaption(QString());
    lblEsimerkki3Argumentit.setCaption(QStringLiteral("varmuus.bat"));
    optLevykkeelle.setCaption(QStringLiteral("Tämä tilikausi pakattuna USB-muistii&n tai kansioon"));
    chkTallennaPalleKysymatta.setCaption(QStringLiteral("Tallenna vanhan päälle kysymättä"));
    Label1.setCaption(QStringLiteral("(vanhentunut tapa, palautettavissa ohjelman toiminnolla "
                                     "Tiedosto|Palauta varmuuskopio USB-muistista tai kansiosta)"));
    Label1.setWordWrap(true);
    optKopioimallaHakemistoon.setValue(true);
    optTamaYritys.setValue(true);
    optHakeVVVVKKPP.setValue(true);

    cmdTeeVarmuuskopio.setCaption(QStringLiteral("Tee &varmuuskopio"));
    cmdTeeVarmuuskopio.setDefault(true);
    cmdTestaa.setCaption(QStringLiteral("T&estaa varmuuskopiointi"));
    cmdPoistu.setCaption(QStringLiteral("&Poistu varmuuskopioimatta"));
    cmdPoistu.setCancel(true);
    cmdResurssienhallinta.setCaption(QStringLiteral("&Resurssienhallinta /"));

    txtVarmuuspuunPolku.Change = [this] {
        txtVarmuuspuunPolku.setToolTipText(txtVarmuuspuunPolku.Text());
        PaivitaHakePaneelit();
    };
    for (forms::OptionButton* o : {&optTamaTilikausi, &optTamaYritys, &optKaikkiYritykset})
        o->Click = [this] { PaivitaHakePaneelit(); };
    for (forms::OptionButton* o : {&optKopioimallaHakemistoon, &optSuorittamalla, &optLevykkeelle})
        o->Click = [this] { AvaaValittu(); };
    txtVarmuuspuunPolku.MouseDown = [this](int, int, double, double) {
        optKopioimallaHakemistoon.setValue(true);
    };
    txtOhjelma.MouseDown = [this](int, int, double, double) { optSuorittamalla.setValue(true); };

    cmdSelaaVarmuuspuunPolku.Click = [this] {
        selaa(txtVarmuuspuunPolku, true, QStringLiteral("Valitse varmuuskopion polku"),
              QStringLiteral("Kaikki tisedostot (*.*)|*.*||"));
    };
    cmdSelaaOhjelma.Click = [this] {
        selaa(txtOhjelma, false, QStringLiteral("Valitse suoritettava ohjelma"),
              QStringLiteral("Ohjelmat (*.exe)|*.exe|Kaikki tiedostot (*.*)|*.*||"));
    };
    cmdSelaaTiedosto.Click = [this] {
        selaa(txtArgumentit, false, QStringLiteral("Valitse tiedosto"),
              QStringLiteral("Kaikki tiedostot (*.*)|*.*||"));
    };
    cmdTeeVarmuuskopio.Click = [this] { cmdTeeVarmuuskopio_Click(); };
    cmdTestaa.Click = [this] { cmdTestaa_Click(); };
    cmdPoistu.Click = [this] { cmdPoistu_Click(); };
    // The classic button opened the explorer at the root of drive C:; here the file
    // manager opens at the root of the file system.
    cmdResurssienhallinta.Click = [] { EuroBasYhteinen::se_AvaaResurssienhallinta(QStringLiteral("/")); };
}

void frmVarmuusYhteinen::avaa(const QString& tietokanta) {
    frmVarmuusYhteinen& f = forms::instance<frmVarmuusYhteinen>();
    f.gdbKysely = tietokanta.isEmpty() ? gdbkvx : tietokanta;
    f.Show(forms::vbModal);
}

void frmVarmuusYhteinen::asennaVarmuusikkuna() {
    Aloitus::varmuusIkkunat().varmuusikkuna = [](const QString& tietokanta) { avaa(tietokanta); };
}

QString frmVarmuusYhteinen::yrityskansio() const {
    return ilmanLoppuviivaa(gFirmanPolku);
}

void frmVarmuusYhteinen::Form_Load() {
    try {
        // This program copies its kvx database; the diskette method and the data-period
        // wording belong to the sibling programs.
        const bool tama = gTuotekoodi == QLatin1String("XA");
        optLevykkeelle.setVisible(!tama);
        optTamaTilikausi.setCaption(tama ? QStringLiteral("&Tämä tietokanta")
                                         : QStringLiteral("&Tämä tilikausi"));
        if (EuroBasYht2::fe_OnkoTiedosto(varmuusiOma())) EuroBasYht2::se_LueFormi(varmuusiOma(), *this);
        if (txtVarmuuspuunPolku.Text().isEmpty()) {
            // The classic default was "\varmuus" on the data root's drive: here the top
            // of the file system that holds the data root.
            const QString juuri = QFileInfo(EuroBasYht2::fe_OletusAutoVarmuusKansio()).path();
            txtVarmuuspuunPolku.setText((juuri == QLatin1String("/") ? QString() : juuri) +
                                        QStringLiteral("/varmuus"));
        }
        PaivitaHakePaneelit();
        AvaaValittu();
    } catch (...) {
        EuroBasYht2::se_Pulma(7494, kVarmuusYhteinenModuuli, QStringLiteral("Form_Load"));
    }
}

void frmVarmuusYhteinen::PaivitaHakePaneelit() {
    try {
        using Varmuusikkuna::Alikansio;
        const QString f = optKaikkiYritykset.Value() ? QString() : yrityskansio();
        const QString juuri = EuroBasYht2::fe_apppath();
        const QDate tanaan = QDate::currentDate();
        // The panels show where the backup really goes: "~" is the home folder, a bare name
        // the company folder's; a relative name with folders goes nowhere (the check says why).
        const QString p = rt::expandTypedPath(txtVarmuuspuunPolku.Text(), yrityskansio());
        if (p.isEmpty()) {
            for (forms::Panel3D* n :
                 {&pnlHakeSuoraan, &pnlHakePP, &pnlHakeKK, &pnlHakeVVVVKKPP, &pnlHakeKKPP})
                n->setCaption(QString());
            return;
        }
        pnlHakeSuoraan.setCaption(Varmuusikkuna::fe_Kohde(p, Alikansio::Suoraan, juuri, f, tanaan));
        pnlHakePP.setCaption(Varmuusikkuna::fe_Kohde(p, Alikansio::PP, juuri, f, tanaan));
        pnlHakeKK.setCaption(Varmuusikkuna::fe_Kohde(p, Alikansio::KK, juuri, f, tanaan));
        pnlHakeVVVVKKPP.setCaption(Varmuusikkuna::fe_Kohde(p, Alikansio::VVVVKKPP, juuri, f, tanaan));
        pnlHakeKKPP.setCaption(Varmuusikkuna::fe_Kohde(p, Alikansio::KKPP, juuri, f, tanaan));
    } catch (...) {
        EuroBasYht2::se_Pulma(7495, kVarmuusYhteinenModuuli, QStringLiteral("PaivitaHakePaneelit"));
    }
}

void frmVarmuusYhteinen::AvaaValittu() {
    const bool kopio = optKopioimallaHakemistoon.Value();
    const bool ohjelma = optSuorittamalla.Value();
    const bool levyke = optLevykkeelle.Value() && optLevykkeelle.Visible();
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &txtVarmuuspuunPolku, &cmdSelaaVarmuuspuunPolku, &lblEsimPolku, &fraMita, &fraMihin})
        c->setVisible(kopio);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &txtOhjelma, &cmdSelaaOhjelma, &lblOhjelma, &txtArgumentit, &cmdSelaaTiedosto, &lblArgumentit,
             &lblEsimerkki1, &lblEsimerkki1Ohjelma, &lblEsimerkki1Argumentit, &lblEsimerkki2,
             &lblEsimerkki2Ohjelma, &lblEsimerkki2Argumentit, &lblEsimerkki3, &lblEsimerkki3Ohjelma,
             &lblEsimerkki3Argumentit})
        c->setVisible(ohjelma);
    chkTallennaPalleKysymatta.setVisible(levyke);
    Label1.setVisible(levyke);
}

QString frmVarmuusYhteinen::valittuKohde() const {
    if (optHakeSuoraan.Value()) return pnlHakeSuoraan.Caption();
    if (optHakePP.Value()) return pnlHakePP.Caption();
    if (optHakeKK.Value()) return pnlHakeKK.Caption();
    if (optHakeKKPP.Value()) return pnlHakeKKPP.Caption();
    return pnlHakeVVVVKKPP.Caption();
}

bool frmVarmuusYhteinen::SaakoKopioidaEtteiMeneItsensaPaalle() {
    try {
        // The program to run is a typed name too: one that cannot be read is told before anything
        // runs.
        if (optSuorittamalla.Value()) return Dialogit::kirjoitettuOhjelma(txtOhjelma).has_value();
        if (!optKopioimallaHakemistoon.Value()) return true;
        const QString p = txtVarmuuspuunPolku.Text().trimmed();
        if (p.isEmpty()) {
            forms::MsgBox(QStringLiteral("Syötä hakemisto, jonka alle varmuuskopio tehdään."),
                          forms::vbOKOnly);
            txtVarmuuspuunPolku.SetFocus();
            return false;
        }
        // Only a path on drive A: meant the diskette; an ordinary folder name that begins
        // with an a is fine here.
        if (p.startsWith(QStringLiteral("a:"), Qt::CaseInsensitive)) {
            forms::MsgBox(QStringLiteral("Jos haluat tehdä pakatun varmuuskopion, valitse kohta '") +
                              ilmanAmpersandeja(optLevykkeelle.Caption()) + QLatin1Char('\''),
                          forms::vbOKOnly);
            return false;
        }
        const auto kielto = [this](const QString& teksti) {
            forms::MsgBox(teksti, forms::vbExclamation);
            txtVarmuuspuunPolku.SetFocus();
            return false;
        };
        // The typed folder is read as every typed name is: "~" is the home folder, and a
        // relative name with folders or a network share's name is refused rather than taken from
        // wherever the program stands (the company's own folder).
        if (!Dialogit::kirjoitettuPolku(txtVarmuuspuunPolku, gFirmanPolku)) return false;
        // A name without a folder would land in the company's folder: refused with an example
        // built from it.
        if (const QString syy = Varmuuskohde::fe_NimiIlmanKansiota(p); !syy.isEmpty()) return kielto(syy);
        const QString lahde =
            optKaikkiYritykset.Value() ? ilmanLoppuviivaa(EuroBasYht2::fe_apppath()) : yrityskansio();
        // Paths are compared as they are: the file system here tells letter cases apart.
        if (optHakeSuoraan.Value() && QDir::cleanPath(lahde) == QDir::cleanPath(pnlHakeSuoraan.Caption())) {
            forms::MsgBox(
                QStringLiteral(
                    "En voi tehdä varmuuskopiota niihin kansioihin, joissa itse ohjelma ja/tai alkuperäinen "
                    "aineisto on. Muuta 'Kopioimalla hakemistoon'-kohdassa olevaa polkumääritystä tai aseta "
                    "pallukka muuhun kohtaan kuin 'suoraan ylläolevan polun alle'."),
                forms::vbOKOnly);
            txtVarmuuspuunPolku.SetFocus();
            return false;
        }
        // Inside the company it copies, or another company, each backup would carry the earlier
        // ones; elsewhere in the data root the backup's folder is kept out of the company list.
        if (const QString syy = Varmuuskohde::fe_Kielto(valittuKohde(), lahde); !syy.isEmpty())
            return kielto(syy);
        // A folder that is not there (a stick not in, a typing error) is made only when the
        // user says so.
        const QString pohja = rt::expandTypedPath(p, yrityskansio());
        if (!QFileInfo(pohja).isDir() &&
            forms::MsgBox(QStringLiteral("Kansiota %1 ei ole. Jos sen pitäisi olla muistitikulla tai "
                                         "verkkolevyllä, kiinnitä se ensin.\n\nTehdäänkö kansio nyt ja "
                                         "varmuuskopio sinne?")
                              .arg(pohja),
                          forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                          QStringLiteral("Varmuuskopiointi")) != forms::vbYes) {
            txtVarmuuspuunPolku.SetFocus();
            return false;
        }
        return true;
    } catch (...) {
        EuroBasYht2::se_Pulma(7496, kVarmuusYhteinenModuuli, QStringLiteral("SaakoKopioidaEtteiMeneItsensaPaalle"));
        return false;
    }
}

void frmVarmuusYhteinen::AjaVarmuuskopiointi() {
    forms::setMousePointer(forms::vbHourglass);
    try {
        // The work-time stamp database is one of the files copied: close it around the
        // copy and find its open row again afterwards.
        QString leimaNimi;
        QVariant tekija;
        QVariant alkoi;
        try {
            if (EuroBasYht2::gAikaleimaDb && EuroBasYht2::gAikaleimaDb.isOpen()) {
                const QString nimi = EuroBasYht2::gAikaleimaDb.Name();
                if (EuroBasYht2::gAikaleimaRs && EuroBasYht2::gAikaleimaRs.isOpen() &&
                    !EuroBasYht2::gAikaleimaRs.Eof() && !EuroBasYht2::gAikaleimaRs.Bof()) {
                    tekija = EuroBasYht2::gAikaleimaRs[QStringLiteral("Tekijä")].Value();
                    alkoi = EuroBasYht2::gAikaleimaRs[QStringLiteral("Alkoi")].Value();
                }
                if (EuroBasYht2::gAikaleimaRs) EuroBasYht2::gAikaleimaRs.Close();
                EuroBasYht2::gAikaleimaDb.Close();
                EuroBasYht2::gAikaleimaRs = {};
                EuroBasYht2::gAikaleimaDb = {};
                leimaNimi = nimi;
            }
        } catch (...) {
            leimaNimi.clear();
        }

        if (optLevykkeelle.Value() && optLevykkeelle.Visible()) {
            Aloitus::TeeVarmuuskopioUusi(chkTallennaPalleKysymatta.Value() == forms::vbChecked
                                             ? QStringLiteral("ainapäälle")
                                             : QStringLiteral("varoitaVanhasta"));
        } else if (optKopioimallaHakemistoon.Value()) {
            AjaKopioimallaHakemistoon();
        } else if (optSuorittamalla.Value()) {
            // The program as a typed name: "~/bin/varmuus.sh" lies in the home folder, "cmd" is a
            // command.
            const QString ohjelma = Dialogit::kirjoitettuOhjelma(txtOhjelma).value_or(QString());
            const QString argumentit = txtArgumentit.Text().trimmed();
            // Started with an argument list, never through a shell.
            if (!ohjelma.isEmpty())
                EuroBasYhteinen::fe_KaynnistaOhjelma(ohjelma, QProcess::splitCommand(argumentit));
            else if (!argumentit.isEmpty())
                EuroBasYhteinen::fe_AvaaTiedostoTaiOsoite(argumentit);
        }

        if (!leimaNimi.isEmpty()) {
            try {
                db::Database leimat = db::OpenDatabase(leimaNimi);
                db::Recordset rs = leimat.OpenRecordset(QStringLiteral("Aikaleima"), db::dbOpenDynaset);
                // The row is found by comparing values, so a worker's name with a quote
                // in it cannot change the search.
                if (!rs.Eof()) {
                    rs.MoveFirst();
                    while (!rs.Eof()) {
                        if (rs[QStringLiteral("Tekijä")].Value() == tekija &&
                            rs[QStringLiteral("Alkoi")].Value() == alkoi)
                            break;
                        rs.MoveNext();
                    }
                }
                EuroBasYht2::gAikaleimaDb = leimat;
                EuroBasYht2::gAikaleimaRs = rs;
            } catch (...) {
            }
        }
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7490, kVarmuusYhteinenModuuli, QStringLiteral("AjaVarmuuskopiointi"));
    }
}

void frmVarmuusYhteinen::AjaKopioimallaHakemistoon() {
    try {
        const QString kohde = valittuKohde();
        QString lahde = yrityskansio();
        QString suodatus;
        QString pidettava;
        QString paate;
        if (optKaikkiYritykset.Value()) {
            lahde = ilmanLoppuviivaa(EuroBasYht2::fe_apppath());
        } else if (optTamaTilikausi.Value()) {
            suodatus = lahde;
            pidettava = QFileInfo(gdbKysely).fileName();
            paate = QStringLiteral("kvx");
        }
        EuroBasYht2::gKopioimattaLkm = 0;
        // The typed folder is the backups' own: in the data root it is kept out of the company list.
        EuroBasYht2::se_LuoHaketKopTstot(lahde, kohde, suodatus, pidettava, paate,
                                         rt::expandTypedPath(txtVarmuuspuunPolku.Text(), yrityskansio()));
        if (EuroBasYht2::gKopioimattaLkm >= 1) {
            forms::setMousePointer(forms::vbDefault);
            EuroBasYhteinen::fe_KaynnistaOhjelma(QStringLiteral("NOTEPAD"),
                                                 {EuroBasYht2::fe_KopioimattomatLista()});
        }
        EuroBasYht2::se_KerroPuuttuvat();
    } catch (...) {
        EuroBasYht2::se_Pulma(7489, kVarmuusYhteinenModuuli, QStringLiteral("AjaKopioimallaHakemistoon"));
    }
}

void frmVarmuusYhteinen::selaa(forms::TextBox& box, bool kansio, const QString& otsikko,
                               const QString& suodatin) {
    fileDialog.CancelError = false;
    fileDialog.DialogTitle = otsikko;
    fileDialog.Filter = suodatin;
    fileDialog.FilterIndex = 1;
    if (kansio) {
        fileDialog.InitDir = rt::expandTypedPath(box.Text(), yrityskansio());
        fileDialog.FileName = QStringLiteral("varmuus.kop");
        fileDialog.DefaultExt.clear();
        // The chosen file need not exist: only its folder is taken.
        fileDialog.ShowSave();
    } else {
        const QString nyt = box.Text().trimmed();
        fileDialog.InitDir = nyt.isEmpty() ? QStringLiteral("/") : QFileInfo(nyt).path();
        fileDialog.FileName = nyt.isEmpty() ? QString() : QFileInfo(nyt).fileName();
        fileDialog.DefaultExt = box.Name() == QLatin1String("txtOhjelma") ? QStringLiteral("exe") : QString();
        fileDialog.ShowOpen();
    }
    if (fileDialog.wasCancelled() || fileDialog.FileName.isEmpty()) return;
    // Paths keep their letter case here: the file system tells them apart.
    box.setText(kansio ? ilmanLoppuviivaa(QFileInfo(fileDialog.FileName).path()) : fileDialog.FileName);
}

void frmVarmuusYhteinen::cmdTeeVarmuuskopio_Click() {
    try {
        if (!SaakoKopioidaEtteiMeneItsensaPaalle()) return;
        AjaVarmuuskopiointi();
        EuroBasYht2::se_TallennaFormi(varmuusiOma(), *this);
        Unload();
    } catch (...) {
        EuroBasYht2::se_Pulma(7492, kVarmuusYhteinenModuuli, QStringLiteral("cmdTeeVarmuuskopio_Click"));
    }
}

void frmVarmuusYhteinen::cmdTestaa_Click() {
    try {
        if (!SaakoKopioidaEtteiMeneItsensaPaalle()) return;
        EuroBasYht2::se_TallennaFormi(varmuusiOma(), *this);
        AjaVarmuuskopiointi();
    } catch (...) {
        EuroBasYht2::se_Pulma(7493, kVarmuusYhteinenModuuli, QStringLiteral("cmdTestaa_Click"));
    }
}

void frmVarmuusYhteinen::cmdPoistu_Click() {
    try {
        Unload();
    } catch (...) {
        EuroBasYht2::se_Pulma(7491, kVarmuusYhteinenModuuli, QStringLiteral("cmdPoistu_Click"));
    }
}
