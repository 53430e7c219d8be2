#include "platform/runtime/RuntimeError.h"

#include <gtest/gtest.h>

TEST(RuntimeError, CarriesClassicNumberAndText)
{
    try {
        korvio::raise(korvio::err::NoCurrentRecord);
        FAIL() << "no throw";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, 3021);
        EXPECT_EQ(e.description, QStringLiteral("No current record."));
    }
}
