#pragma once
// What the program asks of the screen and the operating system.
#include <QString>

namespace platform {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual int screenWidthPx() const = 0;
    virtual int screenHeightPx() const = 0;
    virtual int colorDepthBits() const = 0;
    // Twips (1/1440 inch) per pixel, horizontally and vertically.
    virtual int twipsPerPixelX() const = 0;
    virtual int twipsPerPixelY() const = 0;
    // A readable description of the operating system.
    virtual QString osDescription() const = 0;
};

// Fixed values, for tests and for running without a screen.
class FixedSystemInfo : public SystemInfo {
public:
    int width = 1280;
    int height = 1024;
    int depth = 24;
    int twipsX = 15;
    int twipsY = 15;
    QString os = QStringLiteral("Linux");
    int screenWidthPx() const override { return width; }
    int screenHeightPx() const override { return height; }
    int colorDepthBits() const override { return depth; }
    int twipsPerPixelX() const override { return twipsX; }
    int twipsPerPixelY() const override { return twipsY; }
    QString osDescription() const override { return os; }
};

SystemInfo& systemInfo();
// Installs `info` (not owned); nullptr restores the fixed default.
void setSystemInfo(SystemInfo* info);

} // namespace platform
