// Names typed into a box for a file or a folder: "~" is the home folder, outer blanks go, a
// bare name lies in the folder the window gives, and a relative name with folders is refused,
// never taken from the folder the program stands in.
#include "platform/runtime/TypedPath.h"

#include "platform/runtime/TextFile.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

using rt::TypedName;
using runtimetesti::u8;

TEST(TypedPath, ReadsEveryKindOfName) {
    const QString koti = qEnvironmentVariable("HOME");
    ASSERT_FALSE(koti.isEmpty());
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
        {"~anna/x", TypedName::Relative, {}},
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
