#pragma once
// Lets the main window see every key pressed in it before the focused control
// does (and without taking it away), as the form-wide keys need. Installed on
// the application; only key presses whose first receiver lies in the window
// count, each once.
#include "shell/FormKeys.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

class FormKeyFilter : public QObject {
    Q_OBJECT
public:
    FormKeyFilter(QWidget* window, FormKeys::Actions actions);
    ~FormKeyFilter() override;

    // The classic key code of a Qt key event: 13 Enter, 65 to 90 letters,
    // 48 to 57 digits, 112 to 135 F1 to F24, 190 '.', and so on; 0 for a key
    // without one.
    static int keyCode(const QKeyEvent& event);
    // The shift state: 1 Shift, 2 Ctrl, 4 Alt.
    static int shiftState(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    FormKeys::Actions m_actions;
};
