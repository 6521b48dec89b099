#pragma once
// The windows of the program by name. Each folder that owns windows registers
// them here ("TransceiverStatusForm" from configuration, "DistressModeForm"
// from safety, ...) with a function that gives the window, loading it first
// when asked to; the main window installs the registry as the program's
// Windows, through which the link and the stores reach them by name without
// knowing their folder. The busy boxes "WaitForm" and "PleaseWait" are
// registered from the start.
#include "core/Windows.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

class WindowRegistry : public Windows {
public:
    // The window while it is loaded; with `load`, loaded (hidden) first when
    // it is not. nullptr when it cannot be had.
    using WindowGetter = std::function<QWidget*(bool load)>;

    static WindowRegistry& instance();
    // The main window (the top-level window named "MainForm"), the owner of
    // dialogs that have no other; nullptr before it stands.
    static QWidget* mainWindow();

    // Registers `name`; an empty getter removes it. A name registered again
    // takes the new getter.
    void add(const QString& name, WindowGetter getter);
    bool contains(const QString& name) const;
    QWidget* window(const QString& name, bool load) const;

    bool isRegistered(const QString& form) const override { return contains(form); }
    bool isVisible(const QString& form) const override;
    bool modalShown() const override;
    void show(const QString& form) override;
    void showThen(const QString& form, std::function<void()> closed) override;
    void hide(const QString& form) override;
    void close(const QString& form) override;
    void setCaption(const QString& form, const QString& caption) override;
    void refresh(const QString& form) override;
    void setControlText(const QString& form, const QString& control, const QString& text) override;
    void setControlItems(const QString& form, const QString& control, const QStringList& items) override;
    void setControlEnabled(const QString& form, const QString& control, bool enabled) override;
    void setControlChecked(const QString& form, const QString& control, bool checked) override;
    void click(const QString& form, const QString& control) override;

private:
    WindowRegistry();
    QHash<QString, WindowGetter> m_windows;
};
