// The order tests' company folder and temporary folder (see YritysFixture.h), without a
// company database: the row tests make what they need.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>

namespace rivittest {

using testsupport::Raportti;

class RivitTest : public testsupport::YritysTesti {
  protected:
    QString temp(const QString& name) const { return Globaalit::gTempKansio + name; }
    QString firma(const QString& name) const { return Globaalit::gFirmanPolku + name; }
};

} // namespace rivittest
