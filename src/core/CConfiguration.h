#pragma once
// The in-memory configuration every file path is built on. Owned and
// completed by the vocabularies/LES work; DataPath is what everyone reads.
#include "core/SharedObject.h"

#include <QString>

class CConfiguration {
public:
    // The data folder, as settled at start-up (no trailing separator required).
    QString DataPath;
};

namespace Module1 {
extern SharedObject<CConfiguration> gConfiguration;
}
