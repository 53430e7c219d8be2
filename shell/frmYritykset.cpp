#include "shell/frmYritykset.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/frmKayttajakohtainenLevyasema.h"
#include "foundation/frmPulma.h"
#include "foundation/frmTyontekijanNimi.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/Levykevarmuus.h"
#include "shell/Roolit.h"
#include "shell/Tyovaihe.h"
#include "shell/UusiYritys.h"
#include "shell/Varmuusdialogit.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmMaaritaAutoVarmuusYhteinen.h"
#include "shell/frmMaaritaVarmuus.h"
#include "shell/frmSalaAsetus.h"
#include "shell/frmSalasana.h"
#include "shell/frmTietoja.h"
#include "shell/frmVarmuusYhteinen.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <filesystem>

namespace {
const QString kModuuli = QStringLiteral("frmYritykset");

// Whether two paths name one file: compared as canonical paths when the files exist, as
// absolute cleaned paths otherwise.
bool samaTiedosto(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString cb = fb.exists() ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
    return ca == cb;
}

// Set by the new-company dialog when it created the company; the list goes on once the
// modal dialog is closed, since no modeless window may open while a modal one is shown.
bool g_uusiLuotu = false;

QString tyotiedosto(const char* nimi) {
    return gTempKansio + QString::fromLatin1(nimi);
}
} // namespace

namespace Aloitus {

YritysluettelonIkkunat& yritysluettelonIkkunat() {
    static YritysluettelonIkkunat i;
    return i;
}

void asennaYritysluettelonIkkunat() {
    asennaSalasanaikkunat();
    asennaVarmuusdialogit();
    YritysluettelonIkkunat& i = yritysluettelonIkkunat();
    i.varmuuskopioiYritys = [](const QString& tietokanta) { frmVarmuusYhteinen::avaa(tietokanta); };
    i.palautaVarmuuskopio = [](const QString& kansio) { PalautaVarmuuskopio(kansio); };
    i.maaritaVarmuus = [] { frmMaaritaVarmuus::avaa(); };
    i.maaritaAutoVarmuus = [] { frmMaaritaAutoVarmuusYhteinen::avaa(); };
    i.salasanaAsetus = [] { frmSalaAsetus::avaa(); };
}

QVector<Yritysrivi> fe_Yritykset(const QString& dataRoot) {
    QVector<Yritysrivi> rivit;
    const QDir juuri(dataRoot);
    for (const QFileInfo& f : juuri.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // A folder the backups are made in is no company (one with its own database always is).
        if (EuroBasYht2::fe_OnVarmuuskansio(f.absoluteFilePath())) continue;
        Yritysrivi r;
        r.kansio = QDir::cleanPath(f.absoluteFilePath());
        const QString polku = r.kansio + QLatin1Char('/');
        r.nimi = EuroBasYht2::fe_IniLue(polku + QStringLiteral("perus.oma"), {}, QStringLiteral("NIMI"));
        r.muunnettu =
            !EuroBasYht2::fe_IniLue(polku + QStringLiteral("muunnett.oma"), {}, QStringLiteral("TILA"))
                 .isEmpty();
        rivit << r;
    }
    QCollator lajittelu{QLocale(QLocale::Finnish, QLocale::Finland)};
    lajittelu.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rivit.begin(), rivit.end(), [&](const Yritysrivi& a, const Yritysrivi& b) {
        if (a.muunnettu != b.muunnettu) return !a.muunnettu;
        const int n = lajittelu.compare(a.nimi, b.nimi);
        if (n != 0) return n < 0;
        return lajittelu.compare(a.kansio, b.kansio) < 0;
    });
    return rivit;
}

Kehitystyokalut& kehitystyokalut() {
    static Kehitystyokalut k;
    return k;
}

bool TiivistaTietokanta(const QString& tietokanta) {
    if (db::isInUse(tietokanta)) {
        forms::MsgBox(QStringLiteral("Tietokanta '") + tietokanta +
                          QStringLiteral("' on toisen ohjelman käytössä. Sulje se ja yritä uudelleen."),
                      forms::vbExclamation);
        return false;
    }
    // The compacted copy is written beside the original (same file system), so the rename
    // that puts it in place is atomic and the original is never missing.
    const QString tyo = QFileInfo(tietokanta).absolutePath() + QStringLiteral("/~korjapu.tmp");
    if (QFileInfo::exists(tyo)) QFile::remove(tyo);
    try {
        db::CompactDatabase(tietokanta, tyo);
    } catch (const korvio::RuntimeError&) {
        QFile::remove(tyo);
        throw;
    }
    if (!QFileInfo::exists(tyo)) {
        forms::MsgBox(QStringLiteral("Tietokannan korjausta/tiivistämistä ei voitu tehdä."));
        return false;
    }
    std::error_code virhe;
    std::filesystem::rename(QFile::encodeName(tyo).toStdString(), QFile::encodeName(tietokanta).toStdString(),
                            virhe);
    if (virhe) {
        QFile::remove(tyo);
        forms::MsgBox(QStringLiteral("Tietokannan korjausta/tiivistämistä ei voitu tehdä."));
        return false;
    }
    return true;
}

} // namespace Aloitus

// ---- The company list -------------------------------------------------------------------

frmYritykset::frmYritykset() : forms::Form(QStringLiteral("frmYritykset")) {
    setCaption(QString::fromUtf8(Aloitus::kOhjelmanOtsikko) + QStringLiteral(" - Yritysluettelo"));
    setControlBox(false);
    Move(0, 0, 11500, 7800);
    dataNaytaYritykset.setVisible(false);
    dataNaytaYritykset.setConnect(QStringLiteral("Access 2000;"));
    dataNaytaYritykset.setReadOnly(true);
    SSPanel1.setBevelOuter(1);
    cmdSiirryYritykseen.setCaption(QStringLiteral("&Siirry yritykseen"));
    cmdSiirryYritykseen.setDefault(true);
    cmdLuoUusiYritys.setCaption(QStringLiteral("&Luo uusi yritys"));

    using Ikkunat = Aloitus::YritysluettelonIkkunat;
    auto ikkuna = [](std::function<void()> Ikkunat::*jasen) {
        return [jasen] {
            if (auto& f = Aloitus::yritysluettelonIkkunat().*jasen) f();
        };
    };
    cmdSiirryYritykseen.Click = [this] { SiirryYritykseen(); };
    grdYritykset.DblClick = [this] { SiirryYritykseen(); };
    // Enter on the highlighted company opens it, as a double-click does.
    grdYritykset.KeyDown = [this](int& KeyCode, int Shift) {
        if (KeyCode != forms::vbKeyReturn || Shift != 0) return;
        KeyCode = 0;
        SiirryYritykseen();
    };
    cmdLuoUusiYritys.Click = [] {
        EuroBasYht2::suojattu(23, kModuuli, QStringLiteral("cmdLuoUusiYritys_Click"), [] {
            if (!Aloitus::TempKansioValmis()) return;
            Aloitus::PoistaTyotiedostot();
            g_uusiLuotu = false;
            forms::instance<frmUusiYritys>().Show(forms::vbModal);
            if (!g_uusiLuotu) return;
            g_uusiLuotu = false;
            if (frmYritykset* lista = forms::loadedInstance<frmYritykset>()) lista->Unload();
            if (Aloitus::liitokset().alustaVarastonmuutosloki)
                Aloitus::liitokset().alustaVarastonmuutosloki();
            Tyovaihe::KaynnistaTuotekortistoVelhosta();
        });
    };
    mnuTiedostoVarmuuskopioi.Click = [this] {
        const int rivi = nykyinenRivi();
        if (rivi < 0 || !Aloitus::yritysluettelonIkkunat().varmuuskopioiYritys) return;
        const QString kansio = m_yritykset.at(rivi).kansio;
        gFirmanPolku = kansio + QLatin1Char('/');
        Aloitus::yritysluettelonIkkunat().varmuuskopioiYritys(gFirmanPolku + QFileInfo(kansio).fileName() +
                                                              QStringLiteral(".kvx"));
    };
    mnuTiedostoPalauta.Click = [this] {
        const int rivi = nykyinenRivi();
        if (rivi >= 0 && Aloitus::yritysluettelonIkkunat().palautaVarmuuskopio)
            Aloitus::yritysluettelonIkkunat().palautaVarmuuskopio(m_yritykset.at(rivi).kansio);
    };
    mnuTiedostoMaaritaVarmuus.Click = ikkuna(&Ikkunat::maaritaVarmuus);
    mnuTiedostoMaaritaAutoVarmuus.Click = ikkuna(&Ikkunat::maaritaAutoVarmuus);
    mnuSalasanaAseta.Click = ikkuna(&Ikkunat::salasanaAsetus);
    mnuMaaritaTulostin.Click = ikkuna(&Ikkunat::tulostimenKysyminen);
    mnuTiedostoTiivista.Click = [this] { mnuTiedostoTiivista_Click(); };
    mnuTiedostoPelastaTietokanta.Click = [this] { pelasta(); };
    mnuTiedostoTuhoaMyrividb.Click = [] {
        QFile::remove(tyotiedosto("myrividb.tmp"));
        QFile::remove(tyotiedosto("myrividb2.tmp"));
    };
    mnuTiedostoTuhoaOsrividb.Click = [] {
        QFile::remove(tyotiedosto("osrividb.tmp"));
        QFile::remove(tyotiedosto("osrividb2.tmp"));
    };
    mnuTiedostoVirheloki.Click = [] { forms::instance<frmVirheLokinTarkastelu>().Show(forms::vbModal); };
    mnuTiedostoResurssienhallinta.Click = [] {
        EuroBasYhteinen::se_AvaaResurssienhallinta(gDataKansio.chopped(1));
    };
    mnuTiedostoPoistaYritys.Click = [this] {
        const int rivi = nykyinenRivi();
        if (rivi < 0) return;
        EuroBasYhteinen::se_PoistaYritys(m_yritykset.at(rivi).nimi, m_yritykset.at(rivi).kansio);
        Unload();
        forms::instance<frmYritykset>().Show();
    };
    mnuTiedostoWindowsHakemisto.Click = [] { EuroBasYht2::se_LokaaliLevyasemaValikosta(); };
    mnuTiedostoLopeta.Click = [] {
        EuroBasYht2::suojattu(30, kModuuli, QStringLiteral("mnuTiedostoLopeta_Click"),
                              [] { Aloitus::LopetaYrLuett(); });
    };
    mnuMaaritaNimenKysyminen.Click = [] {
        forms::instance<frmTyontekijanNimenKysyminen>().Show(forms::vbModal);
    };
    mnuMaaritaTyontekijanNimi.Click = [] { forms::instance<frmTyontekijanNimi>().Show(forms::vbModal); };
    mnuMaaritaLevyasema.Click = [] { forms::instance<frmKayttajakohtainenLevyasema>().Show(forms::vbModal); };
    mnuOhjeEtatuki.Click = [] { kaukotuki::skauko_KaynnistaAsenna(); };
    mnuOhjeOhjekirja.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(3); };
    mnuTukisivut.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(0); };
    mnuOhjePaivita.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(1); };
    mnuOhjeTietoja.Click = [] { forms::instance<frmTietoja>().Show(forms::vbModal); };
}

void frmYritykset::Form_Load() {
    EuroBasYht2::suojattu(8056, kModuuli, QStringLiteral("Form_Load"), [this] {
        Aloitus::AsetaConnect(*this);
        const Aloitus::YritysluettelonIkkunat& ikk = Aloitus::yritysluettelonIkkunat();
        if (!Aloitus::gPaakayttaja || !ikk.salasanaAsetus) mnuSalasana.setVisible(false);
        forms::setMousePointer(forms::vbHourglass);
        // The data root keeps its case: folder names on this system are case-sensitive.
        gDataKansio = EuroBasYht2::fe_apppath();
        if (!gDataKansio.endsWith(QLatin1Char('/'))) gDataKansio += QLatin1Char('/');
        m_yritykset = Aloitus::fe_Yritykset(gDataKansio);
        luoLuettelotietokanta();

        if (m_yritykset.isEmpty()) {
            cmdSiirryYritykseen.setVisible(false);
            cmdLuoUusiYritys.setDefault(true);
        }
        // The list's file, or the list in memory by its name.
        const QString luettelo = m_muistissa ? m_muistissa.Name() : m_luettelo;
        if (!luettelo.isEmpty()) {
            dataNaytaYritykset.setDatabaseName(luettelo);
            dataNaytaYritykset.setRecordSource(QStringLiteral("Yritysluettelo"));
            dataNaytaYritykset.Refresh();
            grdYritykset.setDataSource(&dataNaytaYritykset);
        }

        // Items whose windows this program does not have, or that a marker file hides.
        const bool pilvi = QFileInfo::exists(gDataKansio + QStringLiteral("pilvarm.oma"));
        mnuTiedostoVarmuuskopioi.setVisible(bool(ikk.varmuuskopioiYritys));
        mnuTiedostoPalauta.setVisible(bool(ikk.palautaVarmuuskopio));
        mnuTiedostoMaaritaVarmuus.setVisible(ikk.maaritaVarmuus && !pilvi);
        mnuTiedostoMaaritaAutoVarmuus.setVisible(ikk.maaritaAutoVarmuus && !pilvi);
        mnuMaaritaTulostin.setVisible(ikk.tulostimenKysyminen &&
                                      !QFileInfo::exists(gDataKansio + QStringLiteral("opqrst.oma")));
        setWindowState(forms::vbMaximized);
    });
    forms::setMousePointer(forms::vbDefault);
}

namespace {

// Makes the table of the list in `kanta` and puts the companies in it, in one transaction.
void taytaLuettelo(db::Database& kanta, const QList<Aloitus::Yritysrivi>& yritykset) {
    kanta.Execute(
        QStringLiteral("CREATE TABLE Yritysluettelo ([Yrityksen nimi] TEXT(255), Hakemisto TEXT(255))"));
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("Yritysluettelo"), db::dbOpenTable);
    // The whole list in one transaction, not a disk flush per company.
    kanta.immediateTransaction([&] {
        for (const Aloitus::Yritysrivi& r : yritykset) {
            rs.AddNew();
            rs.Fields(QStringLiteral("Yrityksen nimi")) = r.nimi;
            rs.Fields(QStringLiteral("Hakemisto")) = r.kansio;
            rs.Update();
        }
    });
    rs.Close();
}

// Makes the list database "yrlu0000.tmp" (or the first free number) in `kansio` with the
// companies in it, and gives its name, the database left open in `pidetty`; "" when no number
// could be used. A full disk is thrown as it came, with nothing of the new file left.
QString teeLuettelo(const QString& kansio, const QList<Aloitus::Yritysrivi>& yritykset, db::Database& pidetty) {
    for (int n = 0; n <= 9999; ++n) {
        const QString nimi = kansio + QStringLiteral("yrlu%1.tmp").arg(n, 4, 10, QLatin1Char('0'));
        // Another workstation showing its list keeps its file open: take the next number.
        if (QFileInfo::exists(nimi) && (db::isInUse(nimi) || !QFile::remove(nimi))) continue;
        db::Database kanta;
        try {
            kanta = db::CreateDatabase(nimi);
        } catch (const korvio::RuntimeError& e) {
            if (e.number == korvio::err::DiskFull) QFile::remove(nimi);
            if (e.number == korvio::err::PermissionDenied || e.number == korvio::err::PathFileAccessError ||
                e.number == 3204 || e.number == korvio::err::FileInUse)
                continue;
            throw;
        }
        try {
            taytaLuettelo(kanta, yritykset);
            // Held open while the window shows it: another workstation takes only a list that
            // nobody holds for one left behind.
            pidetty = kanta;
        } catch (const korvio::RuntimeError& e) {
            if (e.number == korvio::err::DiskFull) {
                // Removed while this program still holds it, so that the name cannot be another
                // workstation's file by then.
                QFile::remove(nimi);
                kanta.Close();
                throw;
            }
            kanta.Close();
            // Another workstation starting at the same moment found the new file not yet held
            // and removed it as a list left behind: the next number is taken.
            if (!QFileInfo::exists(nimi)) continue;
            throw;
        }
        return nimi;
    }
    return {};
}

} // namespace

void frmYritykset::luoLuettelotietokanta() {
    m_luettelo.clear();
    m_muistissa.Close();
    m_muistissa = db::Database();
    m_pidetty.Close();
    m_pidetty = db::Database();
    try {
        m_luettelo = teeLuettelo(gDataKansio, m_yritykset, m_pidetty);
        return;
    } catch (const korvio::RuntimeError&) {
        // A full disk, or the list file of a name that another workstation starting at the same
        // moment made or removed meanwhile (each makes and clears the numbered files of the
        // shared data root): the list is kept in memory below.
    } catch (...) {
        EuroBasYht2::se_Pulma(999, QString(), QStringLiteral("Form_Load, vaihe = "));
        return;
    }
    // The list is only this workstation's view of the folders, so it is kept in memory
    // instead, where it needs no room on any disk (the temporary folder may well be on the
    // same full disk) and no other program can take it: the companies are listed, and the user
    // can open one or delete one to free room.
    try {
        m_muistissa = db::createMemoryDatabase();
        taytaLuettelo(m_muistissa, m_yritykset);
    } catch (...) {
        m_muistissa = db::Database();
        EuroBasYht2::se_Pulma(999, QString(), QStringLiteral("Form_Load, vaihe = "));
    }
}

void frmYritykset::Form_Resize() {
    EuroBasYht2::suojattu(26, kModuuli, QStringLiteral("Form_Resize"), [this] {
        const int w = ScaleWidth();
        const int h = ScaleHeight();
        if (w > 300 && h > 1000) {
            SSPanel1.Move(150, 200, w - 300, h - 1000);
            grdYritykset.Move(60, 60, w - 420, h - 1120);
            cmdSiirryYritykseen.setTop(h - 650);
            cmdLuoUusiYritys.setTop(h - 650);
            if (grdYritykset.ColumnCount() > 1) {
                grdYritykset.Columns(0).setWidth((w - 900) / 2);
                grdYritykset.Columns(1).setWidth((w - 900) / 2);
            }
        }
    });
}

void frmYritykset::Form_Unload(int&) {
    grdYritykset.setDataSource(nullptr);
    // A list kept in memory goes with the window, and the list's file is let go.
    m_muistissa.Close();
    m_muistissa = db::Database();
    m_pidetty.Close();
    m_pidetty = db::Database();
}

int frmYritykset::nykyinenRivi() const {
    if (m_yritykset.isEmpty()) return -1;
    forms::DataRecordset rs = dataNaytaYritykset.Recordset();
    if (rs.isNothing() || rs.Eof() || rs.Bof()) return -1;
    const QString kansio = rs.Fields(QStringLiteral("Hakemisto")).Value().toString();
    for (int i = 0; i < m_yritykset.size(); ++i)
        if (m_yritykset.at(i).kansio == kansio) return i;
    return -1;
}

void frmYritykset::SiirryYritykseen() {
    const int rivi = nykyinenRivi();
    if (rivi < 0) return;
    const Aloitus::Yritysrivi r = m_yritykset.at(rivi);
    Aloitus::AvaaYritys(r.kansio, r.nimi);
}

QString frmYritykset::valitseTietokanta(const QString& otsikko, const QString& suodatin) {
    CommonDialog1.InitDir = gDataKansio;
    CommonDialog1.FileName.clear();
    CommonDialog1.DefaultExt = QStringLiteral("kvx");
    CommonDialog1.DialogTitle = otsikko;
    CommonDialog1.Filter = suodatin;
    CommonDialog1.FilterIndex = 1;
    CommonDialog1.Flags = forms::cdl::OFNFileMustExist | forms::cdl::OFNHideReadOnly;
    CommonDialog1.CancelError = false;
    CommonDialog1.ShowOpen();
    // A link the user picked is theirs: the database it leads to is the one worked on (and
    // its work file made beside it), the link left as it is.
    return CommonDialog1.wasCancelled() ? QString() : rt::chosenPath(CommonDialog1.FileName);
}

void frmYritykset::tiivista() {
    EuroBasYht2::suojattu(31, kModuuli, QStringLiteral("mnuTiedostoTiivista_Click"), [this] {
        const QString polku =
            valitseTietokanta(QStringLiteral("Anna korjattavan/tiivistettävän tietokannan nimi"),
                              QStringLiteral("Tietokannat (*.kvx)|*.kvx|Kaikki tiedostot (*.*)|*.*||"));
        if (polku.isEmpty()) return;
        forms::setMousePointer(forms::vbHourglass);
        Aloitus::TiivistaTietokanta(polku);
    });
    forms::setMousePointer(forms::vbDefault);
}

void frmYritykset::mnuTiedostoTiivista_Click() {
    if (gTuotekoodi == QLatin1String("XE"))
        tiivistaOstoreskontra();
    else
        tiivista();
}

void frmYritykset::tiivistaOstoreskontra() {
    EuroBasYht2::suojattu(31, kModuuli, QStringLiteral("mnuTiedostoTiivista_Click"), [this] {
        CommonDialog1.CancelError = false;
        CommonDialog1.InitDir = EuroBasYht2::fe_apppath();
        CommonDialog1.FileName.clear();
        CommonDialog1.DefaultExt = QStringLiteral("qex");
        CommonDialog1.DialogTitle = QStringLiteral("Anna tiivistettävän tietokannan nimi");
        CommonDialog1.Filter = QStringLiteral("Ostoreskontrat (*.qex)|*.qex||");
        CommonDialog1.FilterIndex = 1;
        CommonDialog1.Flags = forms::cdl::OFNFileMustExist | forms::cdl::OFNHideReadOnly;
        CommonDialog1.ShowOpen();
        const QString lahde =
            CommonDialog1.wasCancelled() ? QString() : rt::chosenPath(CommonDialog1.FileName);
        if (lahde.isEmpty()) return;
        QString kohde;
        for (;;) {
            CommonDialog1.FileName.clear();
            CommonDialog1.DialogTitle = QStringLiteral("Minkänimiseksi tiivistetty tietokanta talletetaan?");
            CommonDialog1.Flags = forms::cdl::OFNHideReadOnly;
            CommonDialog1.ShowSave();
            kohde = CommonDialog1.wasCancelled() ? QString() : CommonDialog1.FileName;
            if (kohde.isEmpty()) return;
            // The same file under another spelling ("./a.qex", a link) is the same file.
            if (!samaTiedosto(lahde, kohde)) break;
            forms::MsgBox(QStringLiteral("Anna uudelle tiedostolle eri nimi kuin alkuperäisellä on."));
        }
        if (db::isInUse(lahde)) {
            forms::MsgBox(QStringLiteral("Tietokanta '") + lahde +
                              QStringLiteral("' on toisen ohjelman käytössä. Sulje se ja yritä uudelleen."),
                          forms::vbExclamation);
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        db::CompactDatabase(lahde, kohde);
        forms::setMousePointer(forms::vbDefault);
    });
    forms::setMousePointer(forms::vbDefault);
}

void frmYritykset::KorjaaTiliointirivienSummat() {
    EuroBasYht2::suojattu(32, kModuuli, QStringLiteral("KorjaaTiliointirivienSummat"), [] {
        if (!Aloitus::kehitystyokalut().korjaaTiliointirivienSummat)
            korvio::raise(korvio::err::OperationNotSupported, QStringLiteral("Korjausta ei ole tässä ohjelmassa."));
        Aloitus::kehitystyokalut().korjaaTiliointirivienSummat();
    });
    forms::setMousePointer(forms::vbDefault);
}

void frmYritykset::AjaVarastotarkistus() {
    EuroBasYht2::suojattu(33, kModuuli, QStringLiteral("AjaVarastotarkistus"), [] {
        if (!Aloitus::kehitystyokalut().varastotarkistus)
            korvio::raise(korvio::err::OperationNotSupported,
                          QStringLiteral("Varastotarkistusta ei ole tässä ohjelmassa."));
        Aloitus::kehitystyokalut().varastotarkistus();
    });
    forms::setMousePointer(forms::vbDefault);
}

void frmYritykset::pelasta() {
    EuroBasYht2::suojattu(9797, kModuuli, QStringLiteral("mnuTiedostoPelastaTietokanta_Click"), [this] {
        const QString polku =
            valitseTietokanta(QStringLiteral("Anna uudelleenrakennettavan tietokannan nimi"),
                              QStringLiteral("Tilaustietokannat (*.kvx)|*.kvx|Kaikki tiedostot (*.*)|*.*||"));
        if (polku.isEmpty()) return;
        forms::setMousePointer(forms::vbHourglass);
        EuroBasYhteinen::se_PelastaTietokantaPaikallaan(polku);
    });
    forms::setMousePointer(forms::vbDefault);
}

// ---- New company --------------------------------------------------------------------------

frmUusiYritys::frmUusiYritys() : forms::Form(QStringLiteral("frmUusiYritys")) {
    setCaption(QStringLiteral("Luo uusi yritys"));
    setBorderStyle(forms::vbFixedDialog);
    setStartUpPosition(1);
    Move(0, 0, 6700, 2300);
    lblNimi.setCaption(QStringLiteral("Yrityksen nimi"));
    lblHakemisto.setCaption(QStringLiteral("Hakemisto"));
    lblAppPath.setAlignment(forms::vbRightJustify);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    txtYrityksenNimi.Change = [this] {
        EuroBasYht2::suojattu(83, QStringLiteral("frmUusiYritys"), QStringLiteral("txtYrityksenNimi_Change"),
                              [this] { txtHakemisto.setText(ehdotettuHakemisto(txtYrityksenNimi.Text())); });
    };
    cmdOK.Click = [this] { ok(); };
    cmdPeruuta.Click = [this] { Unload(); };
}

void frmUusiYritys::Form_Load() {
    lblAppPath.setCaption(gDataKansio);
    // The data root reads whole before the folder box, however long its path: the label
    // widens to the left of the box, and the box, the name box, the buttons and the dialog
    // widen with it.
    const int tarve = TextWidth(gDataKansio) + 90;
    if (tarve > lblAppPath.Width()) {
        const int lisa = tarve - lblAppPath.Width();
        lblAppPath.setWidth(tarve);
        txtHakemisto.setLeft(txtHakemisto.Left() + lisa);
        txtYrityksenNimi.setWidth(txtYrityksenNimi.Width() + lisa);
        cmdOK.setLeft(cmdOK.Left() + lisa);
        cmdPeruuta.setLeft(cmdPeruuta.Left() + lisa);
        setWidth(Width() + lisa);
    }
}

QString frmUusiYritys::ehdotettuHakemisto(const QString& nimi) {
    QString tulos;
    for (const QChar c : nimi) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            tulos += c.toLower();
        if (tulos.size() == 5) break;
    }
    return tulos;
}

namespace {
// The new company made whole beside the list and then put in it; told here when it was not.
bool luoKansio(const QString& kansio) {
    try {
        if (Aloitus::LuoYrityksenKansio(gYrityksenNimi, kansio)) return true;
        // Another workstation made the same folder while this one built it.
        forms::MsgBox(QStringLiteral("Hakemisto '") + kansio +
                      QStringLiteral("' on jo olemassa. Syötä jokin muu hakemistonimi."));
    } catch (const korvio::RuntimeError& e) {
        forms::MsgBox(QStringLiteral("Pulma hakemistoa luotaessa.\n\n") +
                      korvio::userMessage(e.number, e.description));
    }
    return false;
}
} // namespace

bool frmUusiYritys::HakemistoOK() {
    return EuroBasYht2::suojattu(
        1001, QStringLiteral("frmUusiYritys"), QStringLiteral("HakemistoOK"),
        [this] { return Aloitus::fe_YrityskansionMerkitKelpaavat(txtHakemisto.Text()); },
        false);
}

void frmUusiYritys::ok() {
    EuroBasYht2::suojattu(1002, QStringLiteral("frmUusiYritys"), QStringLiteral("cmdOK_Click"), [this] {
        // The folder is a name within the data root, never a path: "~" or a name with folders
        // would make the company somewhere else, or nowhere the list looks. Outer blanks go.
        if (const rt::TypedName laji = rt::typedNameKind(txtHakemisto.Text());
            laji != rt::TypedName::Empty && laji != rt::TypedName::Bare) {
            forms::MsgBox(Aloitus::fe_YrityskansionKielto(txtHakemisto.Text(), gDataKansio));
            return;
        }
        const QString teksti = txtHakemisto.Text().trimmed();
        if (teksti.isEmpty() || teksti.size() > 8) {
            forms::MsgBox(QStringLiteral("Anna hakemistolle 1-8 merkkiä pitkä nimi"));
            return;
        }
        if (!HakemistoOK()) {
            forms::MsgBox(Aloitus::fe_YrityskansionKielto(teksti, gDataKansio));
            return;
        }
        const QString kansio = gDataKansio + teksti.trimmed();
        if (QFileInfo::exists(kansio)) {
            forms::MsgBox(QStringLiteral("Hakemisto '") + kansio +
                          QStringLiteral("' on jo olemassa. Syötä jokin muu hakemistonimi."));
            return;
        }
        gYrityksenNimi = txtYrityksenNimi.Text();
        gFirmanPolku = kansio + QLatin1Char('/');
        if (!luoKansio(kansio)) return;
        // Stamped only once the company is in place: the stamp file stays open at its path.
        EuroBasYht2::se_Aikaleima(gYrityksenNimi, gFirmanPolku, QStringLiteral("alkoi"));
        gdbkvx = gFirmanPolku + teksti.trimmed() + QStringLiteral(".kvx");
        gTyovaihe = QStringLiteral("tk");
        g_uusiLuotu = true;
        Unload();
    });
}
