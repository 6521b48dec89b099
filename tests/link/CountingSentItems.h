#pragma once
// A sent-items recorder that notes, with each naming notice, how many the
// answer to "st -l" was counted to hold from that one on (0: not known, the
// answer not read whole), and with each confirmation how many it holds at
// least.

#include "link/SendNotices.h"
#include "support/SeamFakes.h"

namespace testing_support {

class CountingSentItems : public RecordingSentItems {
public:
    void handedOver(const QString& f) override
    {
        calls << QStringLiteral("handedOver|%1|ahead %2").arg(f).arg(SendNotices::namingAhead());
    }
    void confirmed(const QString&, const QString&, const QString& f, const QString&) override
    {
        calls << QStringLiteral("confirmed|%1|at least %2").arg(f).arg(SendNotices::namingAtLeast());
    }
};

} // namespace testing_support
