// Money-unit helpers: the leading-zero stripper the payment routines read numbers with.
#include "family/reports/Rahayksikot.h"

#include <gtest/gtest.h>

TEST(Rahayksikot, IlmanEtunolliaDropsOnlyLeadingZeros) {
    const struct {
        const char* teksti;
        const char* odotettu;
    } tapaukset[] = {
        {"00120", "120"}, {"000", ""},      {"", ""},
        {"120", "120"},   {"1200", "1200"}, {" 0012", " 0012"}, // a blank is not a zero and is not trimmed
        {"00 12", " 12"}, {"00A0", "A0"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasYht2::fe_IlmanEtunollia(t.teksti), QString(t.odotettu)) << t.teksti;
}
