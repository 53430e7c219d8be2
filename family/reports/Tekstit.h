// Text helpers of the product family's shared modules.
#pragma once
#include <QString>

namespace EuroBasYhteinen {

// n dashes; empty for n of 0 or less.
QString fe_Viivoja(int n);

} // namespace EuroBasYhteinen
