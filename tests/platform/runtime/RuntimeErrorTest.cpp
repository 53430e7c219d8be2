/*
 * Checks the error that raise throws and the Finnish message made from an errno value. The first
 * test catches the error and reads its number and text; the second only builds messages and throws
 * nothing.
 */
#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(RuntimeError, CarriesClassicNumberAndText)
{
    try {
        korvio::raise(korvio::err::NoCurrentRecord);
        // Reached only if raise returns; without it the test would pass with nothing checked.
        FAIL() << "no throw";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, 3021);
        EXPECT_EQ(e.description, QStringLiteral("Nykyistä tietuetta ei ole."));
    }
}

// A failed file operation is told in Finnish, naming the file, with the reason and what to do;
// no English text of the system reaches the user.
TEST(RuntimeError, FileErrorsNameTheFileInFinnish) {
    // Parts of the message for each errno: the reason, then the advice. EPROTO gets the general
    // reason, a system error.
    struct {
        int errnoValue;
        const char* syy;
        const char* tee;
    } const tapaukset[] = {
        {ENOENT, "tiedostoa tai kansiota ei ole", "onko muistitikku"},
        {EACCES, "sinulla ei ole siihen oikeutta", "oikeudet"},
        {EROFS, "levy on kirjoitussuojattu", "kirjoitussuojaus"},
        {ENOSPC, "levy on täynnä", "Vapauta levytilaa"},
        {EIO, "levyn luku tai kirjoitus epäonnistui", "Tarkista levy"},
        {EPROTO, "järjestelmän virhe", "ylläpitäjään"},
    };
    for (const auto& t : tapaukset) {
        const QString teksti =
            korvio::fileErrorMessage(QStringLiteral("/media/usb/siirto.qcx"), t.errnoValue);
        SCOPED_TRACE(teksti.toStdString());
        EXPECT_TRUE(teksti.startsWith(
            QStringLiteral("Tiedostoa tai kansiota /media/usb/siirto.qcx ei voitu käyttää: ")));
        EXPECT_TRUE(teksti.contains(QString::fromUtf8(t.syy)));
        EXPECT_TRUE(teksti.contains(QString::fromUtf8(t.tee)));
        // The system's own text for the same errno must not be in the message.
        EXPECT_FALSE(teksti.contains(QString::fromLocal8Bit(std::strerror(t.errnoValue))));
    }
}
