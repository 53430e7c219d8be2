// Names typed or pasted into a box for a file or a folder: "~" is the home folder, outer blanks
// go, a bare name lies in the folder the window gives, and a relative name with folders is
// refused, never taken from the folder the program stands in. A pasted name (in quotes, as a
// file address, with "$HOME") is the path it names; "~anna" is anna's home folder; a network
// share's name is refused with the way to reach the share.
#include "platform/runtime/TypedPath.h"

#include "platform/runtime/TextFile.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using rt::TypedName;
using runtimetesti::u8;

TEST(TypedPath, ReadsEveryKindOfName) {
    const QString koti = qEnvironmentVariable("HOME");
    ASSERT_FALSE(koti.isEmpty());
    const passwd* root = ::getpwnam("root");
    ASSERT_TRUE(root && root->pw_dir);
    const QString rootinKoti = QString::fromLocal8Bit(root->pw_dir);
    const QString firma = QStringLiteral("/srv/korvio/Yritys/");
    struct {
        const char* kirjoitettu;
        TypedName laji;
        QString polku; // "" when the name gives no path
    } const tapaukset[] = {
        {"", TypedName::Empty, {}},
        {"   ", TypedName::Empty, {}},
        {"siirto.qcx", TypedName::Bare, firma + "siirto.qcx"},
        {"  siirto.qcx ", TypedName::Bare, firma + "siirto.qcx"},
        {"Ä", TypedName::Bare, firma + u8("Ä")},
        {"~xa2xc.tmp", TypedName::Bare, firma + "~xa2xc.tmp"}, // a file name that begins with "~"
        {"~", TypedName::Home, koti},
        {" ~/ ", TypedName::Home, koti},
        {"~/Documents/usb", TypedName::Home, koti + "/Documents/usb"},
        {"~//x", TypedName::Home, koti + "/x"},
        {"/media/usb/siirto.qcx ", TypedName::Whole, "/media/usb/siirto.qcx"},
        {"\\media\\usb\\siirto.qcx", TypedName::Whole, "/media/usb/siirto.qcx"},
        {"x/y", TypedName::Relative, {}},
        {"x\\y", TypedName::Relative, {}},
        {"c:\\varmuus", TypedName::Relative, {}},
        {".", TypedName::Relative, {}},
        {"..", TypedName::Relative, {}},
        {"~anna/x", TypedName::Relative, {}}, // no such account
        // Pasted: a path in quotes, as a file manager copies it; a file dropped on the box; the
        // home folder as a shell names it.
        {"\"/srv/x y/siirto.qcx\"", TypedName::Whole, "/srv/x y/siirto.qcx"},
        {" '/srv/x y/siirto.qcx' ", TypedName::Whole, "/srv/x y/siirto.qcx"},
        {"\"~/x y/siirto.qcx\"", TypedName::Home, koti + "/x y/siirto.qcx"},
        {"'siirto.qcx'", TypedName::Bare, firma + "siirto.qcx"},
        {"\"x y/siirto.qcx\"", TypedName::Relative, {}},
        {"\"\"", TypedName::Empty, {}},
        {"file:///srv/x%20y/siirto.qcx", TypedName::Whole, "/srv/x y/siirto.qcx"},
        {"file://localhost/srv/%C3%84.qcx", TypedName::Whole, u8("/srv/Ä.qcx")},
        {"'file:///srv/a%2525.qcx'", TypedName::Whole, "/srv/a%25.qcx"},
        {"$HOME/x", TypedName::Home, koti + "/x"},
        {"${HOME}/x", TypedName::Home, koti + "/x"},
        {"$HOME", TypedName::Home, koti},
        {"$HOMEX/x", TypedName::Relative, {}},
        // Another account's home folder.
        {"~root", TypedName::OtherHome, rootinKoti},
        {"~root/x", TypedName::OtherHome, rootinKoti + "/x"},
        // A network share's name, never a folder at the top of the disk.
        {"\\\\palvelin\\jako\\x", TypedName::Network, {}},
        {"//palvelin/jako/x", TypedName::Network, {}},
        {"file://palvelin/jako/x", TypedName::Network, {}},
        {"file:////palvelin/jako/x", TypedName::Network, {}},
        {"smb://palvelin/jako/x", TypedName::Network, {}},
        {"///srv/x", TypedName::Whole, "///srv/x"},
    };
    for (const auto& t : tapaukset) {
        const QString k = u8(t.kirjoitettu);
        SCOPED_TRACE(t.kirjoitettu);
        EXPECT_EQ(rt::typedNameKind(k), t.laji);
        EXPECT_EQ(rt::expandTypedPath(k, firma), t.polku);
        // Without a trailing "/" on the folder the bare name joins the same way.
        if (t.laji == TypedName::Bare) EXPECT_EQ(rt::expandTypedPath(k, firma.chopped(1)), t.polku);
    }
}

TEST(TypedPath, RefusesARelativeNameInFinnishAndLeadsThroughTheUsersOwnLink) {
    testsupport::ScratchDir scratch;
    try {
        (void)rt::typedPath(QStringLiteral("varmuus/usb"), scratch.path());
        ADD_FAILURE() << "a relative name with folders was taken";
    } catch (const rt::TypedPathRefused& e) {
        EXPECT_EQ(e.number, korvio::err::PathNotFound);
        EXPECT_TRUE(e.description.contains(u8("Nimeä varmuus/usb ei voi käyttää: se ei ole koko polku")))
            << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(QStringLiteral("(esim. /media/usb/varmuus/usb)")))
            << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(QStringLiteral("(esim. ~/varmuus/usb)"))) << e.description.toStdString();
    }
    EXPECT_EQ(rt::typedPath(QStringLiteral("  "), scratch.path()), QString());

    // A link of the user's own at the name leads to its file, which is then what is written.
    const QString kohde = scratch.path() + "/oikea.qcx";
    runtimetesti::tallenna(kohde, "vanha");
    ASSERT_EQ(::symlink(QFile::encodeName(kohde).constData(),
                        QFile::encodeName(scratch.path() + "/linkki.qcx").constData()),
              0);
    EXPECT_EQ(rt::typedPath(QStringLiteral("linkki.qcx "), scratch.path()), kohde);
    EXPECT_EQ(rt::typedPath(scratch.path() + "/oikea.qcx", QStringLiteral("/muu")), kohde);
}

// What the user reads for a name that gives no path: the name as typed, and an example of what
// to type made of the name as read (no quotes, no "$NAME"); for a network share's name, that the
// share is reached through the folder where it is mounted.
TEST(TypedPath, ARefusedPastedNameGetsAnExampleThatCanBeTyped) {
    const struct {
        const char* kirjoitettu;
        const char* alku;      // how the message begins
        const char* esimerkki; // the example in it
    } tapaukset[] = {
        {"\"x y/siirto.qcx\"", "Nimeä \"x y/siirto.qcx\" ei voi käyttää: se ei ole koko polku",
         "(esim. /media/usb/x y/siirto.qcx)"},
        {"'usb/siirto.qcx'", "Nimeä 'usb/siirto.qcx' ei voi käyttää: se ei ole koko polku",
         "(esim. /media/usb/usb/siirto.qcx)"},
        {"\"usb/siirto.qcx", "Nimeä \"usb/siirto.qcx ei voi käyttää: se ei ole koko polku",
         "(esim. /media/usb/usb/siirto.qcx)"},
        {"$TIKKU/siirto.qcx", "Nimeä $TIKKU/siirto.qcx ei voi käyttää: se ei ole koko polku",
         "(esim. /media/usb/siirto.qcx)"},
        {"\\\\palvelin\\jako\\x", "Nimeä \\\\palvelin\\jako\\x ei voi käyttää: se on verkkojaon nimi",
         "(esim. /mnt/jako/x)"},
        {"\"//palvelin/jako\"", "Nimeä \"//palvelin/jako\" ei voi käyttää: se on verkkojaon nimi",
         "(esim. /mnt/jako)"},
        {"file://palvelin/jako/x%20y", "Nimeä file://palvelin/jako/x%20y ei voi käyttää: se on verkkojaon nimi",
         "(esim. /mnt/jako/x y)"},
        {"smb://palvelin", "Nimeä smb://palvelin ei voi käyttää: se on verkkojaon nimi", "(esim. /mnt/jako)"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        const korvio::RuntimeError e =
            runtimetesti::raisedBy([&] { (void)rt::typedPath(u8(t.kirjoitettu), QStringLiteral("/srv/Yritys")); });
        EXPECT_EQ(e.number, korvio::err::PathNotFound);
        EXPECT_TRUE(e.description.startsWith(u8(t.alku))) << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(u8(t.esimerkki))) << e.description.toStdString();
        EXPECT_FALSE(e.description.contains("/media/usb/\"")) << e.description.toStdString();
    }
    const QString verkko = rt::typedPathMessage(u8("\\\\palvelin\\jako\\x"));
    EXPECT_TRUE(verkko.contains(u8("Verkkojakoon päästään kansiosta, johon se on liitetty tähän koneeseen")))
        << verkko.toStdString();
}
