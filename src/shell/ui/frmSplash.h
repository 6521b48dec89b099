#pragma once
// The splash window that covers start-up. Start-up shows it without waiting
// and hides it at its end; a click or any key takes it away sooner.
#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // The one window, loaded hidden on first use.
    static frmSplash* form();
    static bool isLoaded();
    // Unloads the window (shutdown).
    static void unload();

    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    // A click on the window or any key: hides, unloads and releases it.
    void Form_Click();
    void Form_KeyPress(int keyAscii);

    // Centres the window on the screen and shows it; returns at once.
    void showSplash();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void unloadSelf();

    QLabel* m_picture = nullptr;
    QLabel* m_pleaseWait = nullptr;
};
