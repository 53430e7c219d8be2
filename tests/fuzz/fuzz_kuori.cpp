// The start-up module's files of the data root: the automatic backup's settings
// ("varmauto.oma"), the scrambled role options ("nakyma.oma") with the installation's
// scrambler key ("asennus.oma"), and the four role password files ("konavok.oma" ..
// "konavok4.oma"). The input's parts (fuzz::osat) are those files in that order, then the
// password typed at start-up; a missing part leaves its file out.
// Promises checked: the backup settings always give a folder, and the day's backup goes below
// it; the options read, stored and read again are the same, the scrambler undoes itself, and
// each option in force is what the password dialog shows for it, also after its OK stored
// them; the start-up lock lets the program start only for the main user's no-password line
// or a typed password that a role's stored hash verifies (the first such role is the one in
// force), and a refusal is never silent.
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/Aloitus.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmSalaAsetus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sodium.h>

using Aloitus::Rooli;

namespace {

const Rooli kRoolit[] = {Rooli::Paakayttaja, Rooli::Varastotyontekija, Rooli::Myyja, Rooli::Katsoja};

QString ilmanKauttaa(QString polku) {
    while (polku.size() > 1 && polku.endsWith('/')) polku.chop(1);
    return polku;
}

// The first line of a password file, as the lock reads it.
QByteArray ensimmainen(const QByteArray& sisalto) {
    QByteArray r = sisalto.left(crypto_pwhash_STRBYTES + 8);
    const qsizetype loppu = r.indexOf('\n');
    if (loppu >= 0) r.truncate(loppu);
    if (r.endsWith('\r')) r.chop(1);
    return r;
}

// Whether the hash line asks no more work than the program's own hashes: verifying a costlier
// one takes seconds, which the fuzzer is not here to wait for.
bool halpa(const QByteArray& rivi) {
    static const QRegularExpression m(QStringLiteral(R"(\$m=(\d+),t=(\d+),)"));
    const QRegularExpressionMatch h = m.match(QString::fromLatin1(rivi));
    return !h.hasMatch() ||
           (h.captured(1).toULongLong() <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
            h.captured(2).toULongLong() <= crypto_pwhash_OPSLIMIT_INTERACTIVE);
}

// The option check boxes of the dialog and whether each is ticked.
QList<QPair<QString, bool>> valinnat(frmSalaAsetus& f) {
    QList<QPair<QString, bool>> v;
    for (forms::Control* c : f.Controls())
        if (c->kind() == forms::ControlKind::CheckBox)
            v.append({c->Name(), static_cast<forms::CheckBox*>(c)->Value() == 1});
    return v;
}

frmSalaAsetus& uusiDialogi() {
    if (auto* f = forms::loadedInstance<frmSalaAsetus>()) f->Unload();
    return forms::instance<frmSalaAsetus>();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QList<QByteArray> osat = fuzz::osat(fuzz::tavut(data, size));
    const QString juuri = EuroBasYht2::fe_apppath();
    const QStringList nimet = {QStringLiteral("varmauto.oma"), QStringLiteral("nakyma.oma"), QStringLiteral("asennus.oma"),
                               QStringLiteral("konavok.oma"),  QStringLiteral("konavok2.oma"), QStringLiteral("konavok3.oma"),
                               QStringLiteral("konavok4.oma")};
    for (int i = 0; i < nimet.size(); ++i) {
        const QString polku = foundation::joinPath(juuri, nimet[i]);
        QFile::remove(polku);
        if (i < osat.size()) fuzz::kirjoita(polku, osat[i]);
    }
    const QString kirjoitettu = osat.size() > 7 ? QString::fromUtf8(osat[7]) : QStringLiteral("Kevät-2026");

    // The automatic backup's settings.
    const EuroBasYht2::AutoVarmuus auto_ = EuroBasYht2::fe_LueAutoVarmuus();
    VAATII(!auto_.kansio.isEmpty(), "no backup folder");
    const QString kohde = EuroBasYht2::fe_AutoVarmuusKohde(auto_.kansio, juuri, Globaalit::gFirmanPolku, QDate(2026, 12, 16));
    const QString kansio = ilmanKauttaa(auto_.kansio);
    const QString loppu = kohde.mid(kansio.size());
    VAATII(kohde.startsWith(kansio) && (loppu.startsWith('/') || kansio == QLatin1String("/")),
           "the backup goes to " + kohde + " outside " + auto_.kansio);
    const QStringList tasot = loppu.split('/', Qt::SkipEmptyParts);
    VAATII(tasot.size() == 3 && !tasot.contains(QStringLiteral("..")) && tasot.last() == QDir(Globaalit::gFirmanPolku).dirName(),
           "the backup goes to " + kohde);

    // The role options.
    Aloitus::se_AsetaSalausavain();
    VAATII(!Aloitus::gSalausavain.isEmpty(), "no scrambler key");
    const QByteArray avain = rt::encode(Aloitus::gSalausavain);
    const QByteArray nakyma = osat.value(1);
    VAATII(Aloitus::sekoita(Aloitus::pura(nakyma, avain), avain) == nakyma, "the scrambler does not undo itself");
    QList<foundation::FormStateEntry> rivit;
    try {
        rivit = Aloitus::fe_LueNakyma();
    } catch (const korvio::RuntimeError&) {
        return 0;
    }
    Aloitus::se_TallennaNakyma(rivit);
    const QList<foundation::FormStateEntry> takaisin = Aloitus::fe_LueNakyma();
    VAATII(takaisin.size() == rivit.size(), QStringLiteral("%1 options read back as %2").arg(rivit.size()).arg(takaisin.size()));
    for (int i = 0; i < rivit.size(); ++i)
        VAATII(takaisin[i].name == rivit[i].name && takaisin[i].value == rivit[i].value,
               "the option " + rivit[i].name + " = " + rivit[i].value + " read back as " + takaisin[i].name + " = " +
                   takaisin[i].value);
    if (osat.size() > 1) fuzz::kirjoita(Aloitus::nakymaTiedosto(), nakyma);

    // The start-up lock, with the password typed.
    bool kalliita = false;
    QList<QByteArray> tiivisteet;
    for (Rooli r : kRoolit) {
        QFile f(Aloitus::salasanaTiedosto(r));
        tiivisteet << (f.open(QIODevice::ReadOnly) ? ensimmainen(f.readAll()) : QByteArray());
        kalliita = kalliita || !halpa(tiivisteet.last());
    }
    if (!kalliita) {
        Aloitus::salasanaKysely() = [&] { return kirjoitettu; };
        fuzz::taustaosa().nollaa();
        const bool saa = Aloitus::SaaKaynnistaa();
        Aloitus::salasanaKysely() = nullptr;
        if (!saa) {
            VAATII(!fuzz::taustaosa().laatikot().isEmpty() || !fuzz::raportit().isEmpty(), "the start was refused without a word");
        } else if (tiivisteet[0] == Aloitus::kEiSalasanaa) {
            VAATII(Aloitus::nykyinenRooli() == Rooli::Paakayttaja, "no password, yet not the main user");
        } else {
            const QByteArray salasana = kirjoitettu.toUtf8();
            int sopiva = -1;
            for (int i = 0; i < 4 && sopiva < 0; ++i) {
                const QByteArray& t = tiivisteet[i];
                if (t.startsWith("$argon2") && t.size() < qsizetype(crypto_pwhash_STRBYTES) &&
                    crypto_pwhash_str_verify(t.constData(), salasana.constData(), quint64(salasana.size())) == 0)
                    sopiva = i;
            }
            VAATII(sopiva >= 0, "the start was let through with a password no stored hash verifies");
            VAATII(Aloitus::nykyinenRooli() == kRoolit[sopiva], "the role in force is not the first one that matched");
        }
        Aloitus::asetaRooli(Rooli::Paakayttaja);
    }

    // The password dialog: the boxes it shows are the options in force, and its OK keeps them.
    frmSalaAsetus& f = uusiDialogi();
    f.Show();
    const auto naytetyt = valinnat(f);
    for (const auto& [nimi, paalla] : naytetyt)
        VAATII(Aloitus::fe_Optio(nimi) == paalla, "the dialog shows " + nimi + (paalla ? " ticked" : " clear") + " but not in force");
    // OK checks the old password against the main user's hash: skipped for a costly one.
    if (kalliita) return 0;
    fuzz::taustaosa().click(f.cmdOK);
    VAATII(valinnat(uusiDialogi()) == naytetyt, "the options did not read back after OK");
    return 0;
}
