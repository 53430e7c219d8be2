// XML escaping and the DOS (OEM) code page of the family's file exports.
#include "family/reports/Merkistot.h"
#include "platform/runtime/CodePages.h"

#include <gtest/gtest.h>

namespace {

TEST(Merkistot, XmlEscaping) {
    const struct {
        QVariant arvo;
        const char* tulos;
    } tapaukset[] = {
        {QStringLiteral("A & B <C>"), "A &amp; B &lt;C&gt;"},
        {QStringLiteral("&amp;"), "&amp;amp;"},
        {QStringLiteral("O'Neil \"x\""), "O&apos;Neil &quot;x&quot;"},
        {QVariant(), ""},
        {12.5, "12.5"},
        {QStringLiteral("Äö ß €"), "Äö ß €"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasTuko::fe_XmlSuojaus(t.arvo), QString::fromUtf8(t.tulos)) << t.tulos;
}

TEST(Merkistot, CharToOemThroughItsBuffer) {
    // Code page 850: Ä 0x8E, i 0x69, t 0x74; the trailing blank is lost.
    const QString aiti = EuroBasYhteinen::fe_CharToOem(QStringLiteral("Äiti "));
    EXPECT_EQ(rt::encode(aiti), QByteArray("\x8E"
                                           "iti"));
    EXPECT_EQ(rt::fromOem(aiti), QStringLiteral("Äiti"));
    // A text longer than the buffer is cut to it.
    const QString pitka(500, QLatin1Char('x'));
    EXPECT_EQ(EuroBasYhteinen::fe_CharToOem(pitka), QString(480, QLatin1Char('x')));
    EXPECT_EQ(EuroBasYhteinen::fe_CharToOem(QString()), QString());
}

} // namespace
