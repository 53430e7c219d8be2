// EuroBasYhteinen::se_PoistaYritys: deleting a company's folder. Only a direct subfolder
// of the data root that holds the company's own database is ever touched, and never
// while another process has that database open.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"

#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace EuroBasYhteinen {
namespace {

// Why the folder must not be deleted; "" when it may.
QString refusal(const QString& name, const QString& folder) {
    const QString f = rt::fixPath(folder);
    if (f.trimmed().isEmpty())
        return QStringLiteral("hakemisto '") + folder + QStringLiteral("' tyhjä, ei poisteta");
    const QFileInfo fi(rt::findPath(f.endsWith(QLatin1Char('/')) && f.size() > 1 ? f.chopped(1) : f));
    const QString root = QFileInfo(EuroBasYht2::fe_apppath()).canonicalFilePath();
    const QString own = fi.canonicalFilePath();
    const QString database = own + QLatin1Char('/') + fi.fileName() + QStringLiteral(".kvx");
    if (!fi.isDir() || fi.isSymLink() || own.isEmpty() || root.isEmpty() || QFileInfo(own).path() != root ||
        !QFileInfo(rt::findPath(database)).isFile())
        return QStringLiteral("Hakemisto '") + folder +
               QStringLiteral("' ei ole yrityksen hakemisto, ei poisteta");
    if (db::isInUse(rt::findPath(database)))
        return QStringLiteral("Yrityksen ") + name +
               QStringLiteral(" tietokanta on käytössä toisessa ohjelmassa, ei poisteta");
    return {};
}

} // namespace

void se_PoistaYritys(const QString& name, const QString& folder) {
    const QString why = refusal(name, folder);
    if (!why.isEmpty()) {
        forms::MsgBox(why);
        return;
    }
    const QString title = QStringLiteral("POISTETAAN YRITYKSEN AINEISTO");
    const int buttons = forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton2;
    const QString lf = QStringLiteral("\n");
    const QString tail = name + lf + QStringLiteral("aineisto hakemistosta ") + folder + lf;
    const auto notDeleted = [] {
        forms::MsgBox(QStringLiteral("Ei poistettu"), forms::vbOKOnly, QStringLiteral("EI POISTETTU"));
    };
    if (forms::MsgBox(QStringLiteral("Poistetaan yrityksen ") + lf + tail, buttons, title) != forms::vbYes)
        return notDeleted();
    if (forms::MsgBox(QStringLiteral("VAROITUS:") + lf + QStringLiteral("POISTAMINEN ON LOPULLINEN") + lf +
                          QStringLiteral("POISTETTUA AINEISTOA EI VOI PALAUTTAA") + lf + lf +
                          QStringLiteral("Poistetaanko yrityksen") + lf + tail,
                      buttons, title) != forms::vbYes)
        return notDeleted();

    // Checked again: the other process may have opened it while the questions were up.
    const QString again = refusal(name, folder);
    if (!again.isEmpty()) {
        forms::MsgBox(again);
        return;
    }
    const QString f =
        QFileInfo(rt::findPath(rt::fixPath(folder).endsWith(QLatin1Char('/')) ? rt::fixPath(folder).chopped(1)
                                                                              : rt::fixPath(folder)))
            .canonicalFilePath();
    try {
        // Every file of the folder; sub-folders stay, so the folder itself then stays too.
        const QFileInfoList files = QDir(f).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : files)
            rt::Kill(file.absoluteFilePath());
    } catch (const korvio::RuntimeError& e) {
        QString routine =
            QStringLiteral("euro:se_PoistaYritys") + lf + QStringLiteral("Tiedostoja ei voinut poistaa");
        if (e.number == 75) routine += QStringLiteral(" (todennäköisesti alihakemistoja)");
        EuroBasYht2::se_Pulma(e, 12,
                              QStringLiteral("Yrityksen hakemiston ") + folder +
                                  QStringLiteral(" poistaminen ei onnistunut.") + lf +
                                  QStringLiteral("Poista hakemisto ") + folder +
                                  QStringLiteral(" resurssienhallintaohjelmalla.") + lf,
                              routine);
        return;
    }
    if (!fe_PoistaHakemisto(f))
        forms::MsgBox(QStringLiteral("Yrityksen ") + name + QStringLiteral(" hakemisto ") + folder +
                          QStringLiteral(" poistaminen ei onnistunut !"),
                      forms::vbOKOnly, QStringLiteral("Poista hakemisto Resurssienhallinnalla"));
    else
        forms::MsgBox(QStringLiteral("Yrityksen ") + name + QStringLiteral(" hakemisto ") + folder +
                          QStringLiteral(" poistettu !"),
                      forms::vbOKOnly, QStringLiteral("HAKEMISTO POISTETTU"));
}

} // namespace EuroBasYhteinen
