// Date texts read as dates: the Finnish forms, the years after 2080 taken back a century,
// and texts that are no dates.
#include "family/reports/Paivamaarat.h"

#include <QDate>
#include <gtest/gtest.h>

using EuroBasYhteinen::fe_TekstiPaivamaaraksi;

TEST(Paivamaarat, TextToDate) {
    struct Tapaus {
        const char* teksti;
        QDate odotettu; // invalid: Null
    };
    const Tapaus tapaukset[] = {
        {"15.3.2011", QDate(2011, 3, 15)},
        {"05.03.04", QDate(2004, 3, 5)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"1.1.2085", QDate(1985, 1, 1)},
        {"31.12.2081", QDate(1981, 12, 31)},
        {"1.1.2080", QDate(2080, 1, 1)},
        {"29.2.2084", QDate(1984, 2, 29)},
        {"31.2.2004", QDate()},
        {"32.1.2024", QDate()},
        {"abc", QDate()},
        {"", QDate()},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        const QVariant v = fe_TekstiPaivamaaraksi(QString::fromUtf8(t.teksti));
        if (!t.odotettu.isValid()) {
            EXPECT_FALSE(v.isValid());
        } else {
            ASSERT_EQ(v.typeId(), QMetaType::QDate);
            EXPECT_EQ(v.toDate(), t.odotettu);
        }
    }
}
