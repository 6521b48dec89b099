#pragma once
// The working box: a small tool window with a bar that fills in ten steps,
// shown while settings are written to the transceiver and while the program
// waits for transfers before it closes. It hides itself once the link is down.
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class PleaseWait : public QWidget {
    Q_OBJECT
public:
    // The one box, loaded hidden on first use. Callers set the caption or the
    // text of Label1 and show() it; code takes it away with hide() or unload().
    static PleaseWait* form();
    static bool isLoaded();
    // Unloads the box (shutdown). Not a close by hand: ShellView is not told.
    static void unload();

    explicit PleaseWait(QWidget* parent = nullptr);
    ~PleaseWait() override;

    // The bold text; the shutdown writes "Closing Kestrova..." and what it adds here.
    QLabel* Label1() const { return m_label; }

    // The bar's position (1 to 10), set by the progress timer's step.
    void setProgress(int step);

    // Every 2 s: a shown box hides once the transceiver is not connected.
    void Check_MES_Timer_Timer();

protected:
    // Code never calls close() on this box (it hides or unloads it), so a close
    // request comes from the operator: the title bar's button or the window
    // menu. The box is unloaded; the next form() loads a fresh one.
    void closeEvent(QCloseEvent* event) override;
    // Callers set the text before they show the box: it is sized for it here,
    // and the shell starts the timer that moves the bar.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QTimer* m_checkTimer = nullptr;
};
