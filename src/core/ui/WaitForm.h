#pragma once
// The transceiver busy box: a borderless strip "Communicating with
// transceiver, please wait..." that a request shows before it queues its query
// and the reply parser hides. It takes itself away once the link is down.
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

class WaitForm : public QWidget {
    Q_OBJECT
public:
    // The one box, loaded hidden on first use. Callers set its title to their
    // task ("Getting DNIDs...") and show() it; the title is never displayed.
    static WaitForm* form();
    // True while the box is loaded, without loading it.
    static bool isLoaded();
    // Unloads the box (shutdown); the next form() loads a new one.
    static void unload();

    explicit WaitForm(QWidget* parent = nullptr);
    ~WaitForm() override;

    // The hidden bar's position (1 to 10), set by the progress timer's step.
    void setProgress(int step);

    // Every 100 ms while the box is shown: while connected it stays above
    // every window; once the link is down it hides. The timer runs only while
    // the box is shown, so a hidden box costs nothing.
    void ProgTimer_Timer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QTimer* m_progTimer = nullptr;
};
