#pragma once
#include "platform/SystemInfo.h"

namespace platform {

// The primary screen and the running kernel.
class QtSystemInfo : public SystemInfo {
public:
    int screenWidthPx() const override;
    int screenHeightPx() const override;
    int colorDepthBits() const override;
    int twipsPerPixelX() const override;
    int twipsPerPixelY() const override;
    QString osDescription() const override;
};

} // namespace platform
