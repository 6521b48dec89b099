#pragma once
// A dialog of which the program has at most one, loaded on first use and
// unloaded when it closes in any way (its buttons, Esc, the close box, or
// the window registry's close), so that the next use starts from a fresh
// window. The derived class passes itself: class F : public SingleDialog<F>.
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>

template <class W>
class SingleDialog : public QDialog {
public:
    // The window while it is loaded; with `load`, loaded hidden when it is not.
    static W* form(bool load)
    {
        if (!slot() && load)
            slot() = new W(owner());
        return slot();
    }
    static bool isLoaded() { return slot() != nullptr; }
    // Hides and unloads the window when it is loaded.
    static void unload()
    {
        if (W* w = slot())
            w->unloadNow();
    }
    // The window new instances are centred on (the main window).
    static void setOwner(QWidget* w) { owner() = w; }

    void done(int result) override
    {
        QDialog::done(result);
        unloadNow();
    }

protected:
    explicit SingleDialog(QWidget* ownerWindow, Qt::WindowFlags flags)
        : QDialog(ownerWindow, flags)
    {
    }
    void closeEvent(QCloseEvent* event) override
    {
        QDialog::closeEvent(event);
        if (event->isAccepted())
            unloadNow();
    }

private:
    void unloadNow()
    {
        if (slot() == static_cast<W*>(this))
            slot() = nullptr;
        hide();
        deleteLater();
    }
    static QPointer<W>& slot()
    {
        static QPointer<W> w;
        return w;
    }
    static QPointer<QWidget>& owner()
    {
        static QPointer<QWidget> w;
        return w;
    }
};
