#pragma once
// The new-message notice: a small box whose picture is the tray icon that
// tells the operator that messages wait in the inbox. Clicking the icon (a
// click or double click of either button) shows the inbox. Where the desktop
// has no tray (a bare X server, an offscreen run) the icon and its click
// stand in the main window's status bar instead.
#include "core/ui/SingleDialog.h"

#include <QIcon>

class NewMessageForm : public SingleDialog<NewMessageForm> {
public:
    static inline const QString kName = QStringLiteral("NewMessageForm");
    explicit NewMessageForm(QWidget* owner);
    void OKButton_Click();

    // The picture the icon shows.
    static QIcon picture();
    // Adds the icon (one, however many messages arrive), loading this window
    // hidden for its picture the first time.
    static void showIcon();
    // Takes the icon out of the tray or the status bar.
    static void removeIcon();
    // The main window, whose status bar takes the stand-in.
    static void setMainWindow(QWidget* window);
};
