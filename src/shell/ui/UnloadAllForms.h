#pragma once
// The end of the unload: every window and shared object goes, in one fixed
// order, before the process ends.
#include <QString>
#include <QStringList>

#include <functional>

namespace Module1 {

// Unloads and releases every window, then the shared objects, in the fixed
// order; then hides the main window; last the configuration. A window or
// object that was never made is skipped.
void UnloadAllForms();

// How the window or shared object of that name is unloaded. Windows and
// objects of later subsystems plug themselves in here; the order stays the
// one of unloadOrder(). An empty function removes the entry.
void setUnloader(const QString& name, std::function<void()> unload);

// The names in unload order: the windows, then the shared objects.
QStringList unloadOrder();

} // namespace Module1
