#pragma once
// What the link and the stores ask of the main window: its status field and
// banner, its menus, the debug labels, the editor, the mailbox views, the poll
// timer and the tray. MainForm implements it and installs it for its
// lifetime; uninstalled, nothing is shown, so the link runs without windows.
// Whole windows by name go through Windows (core/Windows.h).
#include "core/Seam.h"

#include <QDateTime>
#include <QString>

class LinkView {
public:
    virtual ~LinkView() = default;
    // The mobile status field's caption, and its alarm colours (red background,
    // white text) or its normal ones.
    virtual void setMobileStatusField(const QString& caption) { Q_UNUSED(caption); }
    virtual void setMobileStatusAlarm(bool alarm) { Q_UNUSED(alarm); }
    // "Mobile not connected" in the status field and the three status bars at 0.
    virtual void showDisconnectedStatus() {}
    // The banner above the composer (the window laid out again after).
    virtual void showInfoBanner(const QString& text) { Q_UNUSED(text); }
    virtual void hideInfoBanner() {}
    // Menu items by name ("DistressMenu", "LMAlertSetting", "DistressTestModeMenu",
    // "PreferredEastMenu", ...).
    virtual void setMenuVisible(const QString& menu, bool visible)
    {
        Q_UNUSED(menu);
        Q_UNUSED(visible);
    }
    virtual void setMenuEnabled(const QString& menu, bool enabled)
    {
        Q_UNUSED(menu);
        Q_UNUSED(enabled);
    }
    virtual void setMenuChecked(const QString& menu, bool checked)
    {
        Q_UNUSED(menu);
        Q_UNUSED(checked);
    }
    // A menu item's check mark (false for an unknown item).
    virtual bool isMenuChecked(const QString& menu) const
    {
        Q_UNUSED(menu);
        return false;
    }
    // Enables or disables the transceiver-dependent menus.
    virtual void updateMenu(bool connected) { Q_UNUSED(connected); }
    // Diagnostic labels in debug mode ("Label4", "Label10", "Label11", "Label13").
    virtual void setDebugLabel(const QString& label, const QString& text)
    {
        Q_UNUSED(label);
        Q_UNUSED(text);
    }
    // Inserts at the composer's caret.
    virtual void insertToEditor(const QString& text) { Q_UNUSED(text); }
    // Switches to the composer / the sent-items view (rebuilding it).
    virtual void showComposer() {}
    virtual void showSentItems() {}
    // The sent-items view is the one shown.
    virtual bool sentItemsShown() const { return false; }
    // The sent-items index changed: the sent-items grid loads it again.
    virtual void reloadSentItems() {}
    // One row of the info-log view, with the same values as the info log.
    virtual void addInfoLogRow(const QDateTime& time, quint8 kind, qint16 number, const QString& text)
    {
        Q_UNUSED(time);
        Q_UNUSED(kind);
        Q_UNUSED(number);
        Q_UNUSED(text);
    }
    // A line was queued for the transceiver: the link's tick, resting while
    // the link had nothing to do, is wanted again.
    virtual void wakeLinkPump() {}
    // The 10 s poll timer, stopped while terminal mode is active.
    virtual void setPollTimerRunning(bool running) { Q_UNUSED(running); }
    // The progress bar of the transfer box (minimum 1), set before each piece.
    virtual void setTransferProgress(int value, int maximum)
    {
        Q_UNUSED(value);
        Q_UNUSED(maximum);
    }
    // Removes the new-message tray icons.
    virtual void removeTrayIcons() {}
    // The transceiver printer's settings must be sent again before the next print.
    virtual void resetPrinterSetup() {}
    // Prints a fetched text on the PC printer (its first line dropped).
    virtual void printFetchedFile(const QString& text) { Q_UNUSED(text); }
    // The vessel data were stored: Insert vessel name follows the stored name.
    virtual void vesselDataChanged() {}
};

// The main window in force.
inline LinkView& linkView()
{
    return Seam<LinkView>::get();
}
