#pragma once
// What the program asks of the desktop's window manager for a window, beyond
// what Qt's own window flags say (on top: Qt::WindowStaysOnTopHint; needing
// attention: QApplication::alert). The alarm windows use it to stay on the
// screen the operator is looking at. main() installs the X11 one; tests
// install a recording fake; with none installed nothing is asked.

class QWindow;

namespace platform {

class WindowManager {
public:
    virtual ~WindowManager() = default;
    // Asks that `window` be shown on every desktop (workspace) and marked as
    // needing the operator's attention. Before the window is mapped this is
    // what the window manager reads when it takes the window on; after, a
    // request to it. Nothing where the window manager has no desktops.
    virtual void showOnEveryDesktop(QWindow* window) = 0;
    // Whether the window manager is showing the desktop now, every ordinary
    // window hidden (its "show desktop").
    virtual bool showingDesktop() = 0;
    // Whether the window manager keeps `window`, shown by the program, out of
    // sight (openbox's shown desktop unmaps it; icewm's leaves a window kept
    // on top up).
    virtual bool keepsHidden(QWindow* window) = 0;
    // Asks the window manager to stop showing the desktop: the windows it hid
    // come back, and the keyboard stays where the window manager puts it
    // (none of this program's windows asks for it).
    virtual void stopShowingDesktop() = 0;
};

// nullptr when none is installed.
WindowManager* windowManager();
// Installs `manager` (not owned); nullptr removes it.
void setWindowManager(WindowManager* manager);

// The window manager of an X11 desktop (EWMH), reached through the X
// connection Qt opened; asks nothing when Qt runs on another platform
// (offscreen, Wayland).
class X11WindowManager : public WindowManager {
public:
    void showOnEveryDesktop(QWindow* window) override;
    bool showingDesktop() override;
    bool keepsHidden(QWindow* window) override;
    void stopShowingDesktop() override;
};

} // namespace platform
