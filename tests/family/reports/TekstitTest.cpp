/*
 * Checks that fe_Viivoja gives as many hyphens as asked for, and an empty text for zero or less.
 */
#include "family/reports/Tekstit.h"

#include <gtest/gtest.h>

TEST(Tekstit, Viivoja) {
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(3), "---");
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(1), "-");
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(0), "");
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(-2), "");
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(70).size(), 70);
}
