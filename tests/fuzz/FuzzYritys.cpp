// The company and the window backend of the harnesses that need them.
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace fuzz {

namespace {

// Number of the current company folder, counted up once per call of uusiYritys(): the first input
// works in firma1. While it is 0 there is no earlier company to remove.
int yrityksia = 0;
// Borrowed pointer: forms::setBackend() takes the ownership, so this is good only while that
// backend stays installed.
Taustaosa* tausta = nullptr;

// Copies a folder's files (not recursing: a company folder is flat when new).
void kopioi(const QString& mista, const QString& minne) {
    QDir().mkpath(minne);
    for (const QString& nimi : QDir(mista).entryList(QDir::Files))
        QFile::copy(mista + '/' + nimi, minne + '/' + nimi);
}

// The resets come first so that they cannot wipe the paths set after them. gFirmanPolku is set
// before gdbkvx, which is built from it: "firma2" gives .../data/firma2/firma2.kvx.
void asetaYhteiset(const QString& firma) {
    Globaalit::resetSharedState();
    EuroBasYht2::resetCaches();
    Globaalit::gOhjelmanKansio = kansio() + "/prog";
    Globaalit::gDataKansio = kansio() + "/data/";
    Globaalit::gFirmanPolku = kansio() + "/data/" + firma + "/";
    Globaalit::gTempKansio = kansio() + "/temp/";
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    Globaalit::gdbkvx = Globaalit::gFirmanPolku + firma + ".kvx";
}

} // namespace

Taustaosa& taustaosa() {
    if (!tausta) {
        auto made = std::make_unique<Taustaosa>();
        // The address is taken before the move, which leaves made empty.
        tausta = made.get();
        forms::setBackend(std::move(made));
    }
    return *tausta;
}

void uusiYritys() {
    // Makes sure that tausta is not null before it is used below.
    taustaosa();
    // Windows close before the folder their databases lie in is removed.
    forms::resetAll();
    tausta->nollaa();
    raportit().clear();
    const QString data = kansio() + "/data/";
    // The template is made only while its database is missing; later calls go straight to the
    // copy.
    if (!QFile::exists(data + "pohja/pohja.kvx")) {
        asetaYhteiset(QStringLiteral("pohja"));
        QDir().mkpath(Globaalit::gFirmanPolku);
        QDir::setCurrent(Globaalit::gFirmanPolku);
        KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
        LsPerustiedot::LuoOletusPerustiedot();
    }
    // The previous input's company goes; a new folder name keeps no stale connection to it.
    if (yrityksia > 0) QDir(data + QStringLiteral("firma%1").arg(yrityksia)).removeRecursively();
    ++yrityksia;
    const QString firma = QStringLiteral("firma%1").arg(yrityksia);
    kopioi(data + "pohja", data + firma);
    // The copy still bears the template's name; gdbkvx expects the database to be named after its
    // folder.
    QFile::rename(data + firma + "/pohja.kvx", data + firma + '/' + firma + ".kvx");
    QDir(kansio() + "/temp").removeRecursively();
    QDir(kansio()).mkpath("temp");
    QFile::remove(data + "virhelog.txt");
    // On the first call the globals still point at the template, so they are set anew for the
    // copy.
    asetaYhteiset(firma);
    QDir::setCurrent(Globaalit::gFirmanPolku);
    Aloitus::gYritysAvattu = true;
    Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
    EuroBasYht2::pulmaHooks() = {};
    EuroBasYht2::pulmaHooks().naytaPulma = [](const QString& report, const QString&) {
        raportit() << report;
        return true;
    };
}

// A harness declares this before its own databases, so it is destroyed after them, on early
// returns too.
Siivous::~Siivous() {
    forms::resetAll();
}

// ---- Taustaosa --------------------------------------------------------------------------------

void Taustaosa::nollaa() {
    // Answers the last input left unused would otherwise go to the next one's dialogs.
    m_tiedostot.clear();
    m_kansiot.clear();
    m_vastaukset.clear();
    m_laatikot.clear();
}

int Taustaosa::msgBox(const forms::MsgBoxRequest& r) {
    // Indexed by the request's button set; the last button of a row is the one that ends a retry
    // loop.
    static const QVector<QVector<int>> napit = {
        {forms::vbOK},
        {forms::vbOK, forms::vbCancel},
        {forms::vbAbort, forms::vbRetry, forms::vbIgnore},
        {forms::vbYes, forms::vbNo, forms::vbCancel},
        {forms::vbYes, forms::vbNo},
        {forms::vbRetry, forms::vbCancel},
    };
    const QString teksti = r.title + QStringLiteral(" | ") + r.prompt;
    // Counted before this showing is added: showings 1 to 20 of a text get the default button, the
    // 21st the last one. Input boxes with the same text count too.
    const int samoja = int(m_laatikot.count(teksti));
    m_laatikot << teksti;
    const QVector<int>& n = napit.value(r.buttonSet(), napit[0]);
    if (samoja >= 20) return n.last(); // a retry loop: the way out
    // The default is an index from 0, held within the row: 2 in a Yes/No box gives No.
    return n[qBound(0, r.defaultButton(), int(n.size()) - 1)];
}

std::optional<QString> Taustaosa::inputBox(const forms::InputBoxRequest& r) {
    m_laatikot << r.title + QStringLiteral(" | ") + r.prompt;
    if (!m_vastaukset.isEmpty()) return m_vastaukset.takeFirst();
    return r.defaultText;
}

std::optional<forms::FileDialogResult> Taustaosa::fileDialog(const forms::FileDialogRequest& r) {
    if (m_tiedostot.isEmpty()) return std::nullopt;
    return forms::FileDialogResult{m_tiedostot.takeFirst(), r.filterIndex};
}

std::optional<QString> Taustaosa::folderDialog(const QString&, const QString&) {
    if (m_kansiot.isEmpty()) return std::nullopt;
    return m_kansiot.takeFirst();
}

} // namespace fuzz

