// What the work-time stamp routines and their dialogs share inside the foundation.
#pragma once
#include <QString>

namespace aikaleima {

// Stores the worker name as the whole content of "ttnimi.oma", making the worker folder
// when it is missing. "" when stored, else the Finnish text of the failure.
QString tallennaTyontekijanNimi(const QString& name);

} // namespace aikaleima
