#pragma once

// The business service's documents of a declaration, each a call that takes the case's key:
// for tables of cases that must hold for every one of them.

#include <QByteArray>
#include <QString>

#include "frame/services/QorLibrary_Intf.h"

namespace documentcalls {

using Document = QByteArray (IQorService::*)(const QString &);

struct DocumentCase {
    const char *name;
    Document operation;
};

inline const DocumentCase kDocuments[] = {
    {"PrintCCM", &IQorService::PrintCCM},
    {"PreViewCCM", &IQorService::PreViewCCM},
    {"PrintAcceptCCM", &IQorService::PrintAcceptCCM},
};

} // namespace documentcalls
