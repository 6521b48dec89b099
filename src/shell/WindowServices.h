#pragma once
// What the main window asks of the subsystems that fill it: the mailbox
// views and the composer, the electronic forms, and the composer's keys. Each
// subsystem installs its implementation once (core/Seam.h); uninstalled, the
// window does nothing more than its own part.
#include "core/FileHandling.h"
#include "core/Seam.h"
#include "reporting/InHarbourButton.h"

#include <QDateTime>
#include <QString>

// The mailbox views, the composer's address rows and the editor's services.
class MailboxServices {
public:
    virtual ~MailboxServices() = default;
    // Fills the view just switched to (1 inbox, 2 sent items, 3 EGC, 4 info log).
    virtual void fillView(int view) { Q_UNUSED(view); }
    // The sent-items index changed: the sent-items grid reads it again.
    virtual void reloadSentItems() {}
    // A new info-log entry while the info-log view is shown: its first row.
    virtual void addInfoLogRow(const QDateTime& time, quint8 kind, qint16 number, const QString& text)
    {
        Q_UNUSED(time);
        Q_UNUSED(kind);
        Q_UNUSED(number);
        Q_UNUSED(text);
    }
    // Rebuilds the function-key menu from the stored function-key texts.
    virtual void updateFunctionKeyMenu() {}
    // "Repair EGC log": completes the EGC index from the log.
    virtual void repairEgcLog() {}
    // "Test Rx error": the reception-error test window, without waiting.
    virtual void showTestRxErrorForm() {}
};

// The electronic forms: the Forms menu and the forms server.
class ElectronicForms {
public:
    virtual ~ElectronicForms() = default;
    // Rebuilds the Forms menu from the forms folder when it exists.
    virtual void rebuildFormsMenu() {}
    // Starts the forms server (start-up does so when the menu lists a form).
    virtual void startServer() {}
};

// The composer's part of the switch to the editor view (around the layout).
class ComposerView {
public:
    virtual ~ComposerView() = default;
    // Before the view is laid out: normal priority, and the rows the distress
    // editor replaced put back.
    virtual void beforeEditorShown() {}
    // After: the composer's controls enabled and coloured for the priority.
    virtual void editorShown() {}
};

// The window-wide keys the composer and the in-harbour button answer to.
class ComposerKeys {
public:
    virtual ~ComposerKeys() = default;
    virtual void composerHotKey(int keyCode, int shift)
    {
        Q_UNUSED(keyCode);
        Q_UNUSED(shift);
    }
    virtual void sendButtonClick() {}
    virtual void functionKey(int keyCode, int modifiers)
    {
        Q_UNUSED(keyCode);
        Q_UNUSED(modifiers);
    }
    // A settings-file value the keys depend on (the settings file itself
    // unless the composer keeps its own).
    virtual QString iniValue(const QString& key) const { return FileHandling::GetIniValue(key); }
    // The "Harbour" button and F11: the in-harbour pulse when the settings
    // file enables it.
    virtual void pushInHarbourButton() { InHarbour::InHarbourButton_Click(); }
};
