#pragma once
// ErrorLog.txt, DebugLog.txt and the time-stamped log files.
#include "core/SharedObject.h"

#include <QString>

class cErrorLog {
public:
    // Appends one stamped line to ErrorLog.txt in the data folder; never fails
    // visibly.
    void AddLine(const QString& text);
};

namespace Module1 {
extern SharedObject<cErrorLog> gErrorLog;
}
