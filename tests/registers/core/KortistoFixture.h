// The register tests' company (see YritysFixture.h), and a helper that makes a small
// database of the test's own.
#pragma once
#include "platform/db/Database.h"
#include "tests/support/YritysFixture.h"

#include <QStringList>

using testsupport::Raportti;

class KortistoTest : public testsupport::YritysTesti {
  protected:
    // A database at the path with the given statements run in it.
    static void luoKanta(const QString& polku, const QStringList& lauseet) {
        db::Database kanta = db::CreateDatabase(polku);
        for (const QString& lause : lauseet)
            kanta.Execute(lause);
        kanta.Close();
    }
};
