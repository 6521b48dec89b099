#pragma once
// The EGC store's meeting points with the windows: the link's listing
// handler and the EGC alarm window, installed for the owner's lifetime.
class QObject;

namespace EgcWindows {
// Once per owner (the main window); the installations end with it.
void wire(QObject* owner);
} // namespace EgcWindows
