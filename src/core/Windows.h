#pragma once
// Windows by their program names ("WaitForm", "PleaseWait", "ENIDForm",
// "GPSStatusForm", "PositionForm", "MSG_Transfer", "TerminalModeForm",
// "TransceiverStatusForm", "Option112Form", ...) and their controls by object
// name (a control of a control array as "LesList(0)"). The logic asks for a window by name without knowing which folder owns
// it; the window registry (core/ui/WindowRegistry.h) implements this, and each
// subsystem registers its windows there. Uninstalled, or for a name nobody
// registered, every request does nothing and no window counts as visible.
#include "core/Seam.h"

#include <QString>
#include <QStringList>

#include <functional>

class Windows {
public:
    virtual ~Windows() = default;
    // Some folder has registered a window of that name.
    virtual bool isRegistered(const QString& form) const
    {
        Q_UNUSED(form);
        return false;
    }
    virtual bool isVisible(const QString& form) const
    {
        Q_UNUSED(form);
        return false;
    }
    // A modal window or box is open and waits for the operator: nothing that
    // asks a question may come up under or over it now.
    virtual bool modalShown() const { return false; }
    // Loads the window when it is not loaded yet and shows it without waiting.
    virtual void show(const QString& form) { Q_UNUSED(form); }
    // Shows it and runs `closed` once the operator has closed it. A window
    // nobody registered counts as shown and closed at once.
    virtual void showThen(const QString& form, std::function<void()> closed)
    {
        Q_UNUSED(form);
        if (closed)
            closed();
    }
    virtual void hide(const QString& form) { Q_UNUSED(form); }
    // Hides and unloads it.
    virtual void close(const QString& form) { Q_UNUSED(form); }
    virtual void setCaption(const QString& form, const QString& caption)
    {
        Q_UNUSED(form);
        Q_UNUSED(caption);
    }
    // The window brings its contents up to date (a position, the system
    // information) when it is loaded.
    virtual void refresh(const QString& form) { Q_UNUSED(form); }
    // A control's text: a text box gets the whole text with the caret at the
    // end, a label or button its caption, a drop-down list the text shown,
    // a plain list the entry of that text selected.
    virtual void setControlText(const QString& form, const QString& control, const QString& text)
    {
        Q_UNUSED(form);
        Q_UNUSED(control);
        Q_UNUSED(text);
    }
    // A list's entries, replacing what it held.
    virtual void setControlItems(const QString& form, const QString& control, const QStringList& items)
    {
        Q_UNUSED(form);
        Q_UNUSED(control);
        Q_UNUSED(items);
    }
    virtual void setControlEnabled(const QString& form, const QString& control, bool enabled)
    {
        Q_UNUSED(form);
        Q_UNUSED(control);
        Q_UNUSED(enabled);
    }
    virtual void setControlChecked(const QString& form, const QString& control, bool checked)
    {
        Q_UNUSED(form);
        Q_UNUSED(control);
        Q_UNUSED(checked);
    }
    // Clicks a button of the window (its Cancel, say), as the operator would.
    virtual void click(const QString& form, const QString& control)
    {
        Q_UNUSED(form);
        Q_UNUSED(control);
    }

    // Hides the window when it is visible.
    void hideIfVisible(const QString& form)
    {
        if (isVisible(form))
            hide(form);
    }
};

// The windows in force (the registry once the main window stands).
inline Windows& windows()
{
    return Seam<Windows>::get();
}

// The name of one control of a control array, as the windows are asked for
// it: "LesList(0)".
inline QString controlName(const char* name, int index)
{
    return QLatin1String(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}
