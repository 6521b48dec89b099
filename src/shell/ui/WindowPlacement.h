#pragma once
// How windows keep their placement in the registry, when a subsystem saves
// all of them one way; uninstalled, the main window writes its five keys of
// its own section.
#include "core/Seam.h"

#include <QString>

class QWidget;

class WindowPlacement {
public:
    virtual ~WindowPlacement() = default;
    virtual void save(const QString& appName, QWidget* window)
    {
        Q_UNUSED(appName);
        Q_UNUSED(window);
    }
};
