// EuroBasYht2: the workstation drive and the worker folder on it. Here a drive letter
// stands for a folder: the default drive for the user's home folder, a chosen letter
// for /mnt/<letter> where such a drive is mounted.
#include "foundation/EuroBasYht2.h"
#include "foundation/frmKayttajakohtainenLevyasema.h"

#include "platform/forms/Forms.h"
#include "platform/os/Environment.h"

#include <QDir>
#include <QFileInfo>

namespace EuroBasYht2 {
namespace {

QString drive(bool modeGiven) {
    return suojattu(
        3662, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_LokaaliLevyasema"),
        [&] {
            // Stays loaded, hidden, so its state is read only once.
            auto& dialog = forms::instance<frmKayttajakohtainenLevyasema>();
            if (dialog.optMuu.Value()) return dialog.lstLevyasema.Text();
            if (modeGiven)
                forms::MsgBox(QStringLiteral("Kotikansio = ") + fe_LevyasemanKansio(QStringLiteral("c")));
            return QStringLiteral("c");
        },
        QString());
}

} // namespace

QString fe_LokaaliLevyasema() {
    return drive(false);
}

QString fe_LokaaliLevyasema(const QString&) {
    return drive(true);
}

void se_LokaaliLevyasemaValikosta() {
    fe_LokaaliLevyasema(QStringLiteral("valikosta"));
}

QString fe_LevyasemanKansio(const QString& letter) {
    const QString home = QDir::cleanPath(os::homeFolder());
    if (letter.isEmpty() || letter.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) return home;
    const QString mounted = QStringLiteral("/mnt/") + letter.toLower();
    return QFileInfo(mounted).isDir() ? mounted : home;
}

QString fe_AikaleimaTyontekijakansio() {
    return suojattu(
        8108, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_AikaleimaTyontekijakansio"),
        [] {
            const QString d = fe_LokaaliLevyasema();
            if (d.isEmpty()) korvio::raise(76);
            const QString folder = fe_LevyasemanKansio(d) + QStringLiteral("/korvioxh");
            if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
                korvio::raise(75, QStringLiteral("Kansiota ") + folder + QStringLiteral(" ei voi luoda"));
            return folder + QLatin1Char('/');
        },
        QString());
}

} // namespace EuroBasYht2
