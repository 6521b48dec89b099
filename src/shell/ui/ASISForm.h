#pragma once
// The warranty disclaimer shown on first use. Start-up shows it application-
// modal without a nested event loop and continues from onFinished.
#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class ASISForm : public QDialog {
    Q_OBJECT
public:
    // How the window went away.
    enum class Outcome {
        Accepted,         // "I accept!" (or Enter): "YES" is stored and saved
        Refused,          // "I don't accept" (or Esc), and the exit was confirmed
        ClosedByCloseBox, // nothing stored; the disclaimer comes again next start
    };

    // The one window, loaded hidden on first use.
    static ASISForm* form();
    static bool isLoaded();
    // Unloads the window (shutdown) without reporting an outcome.
    static void unload();

    explicit ASISForm(QWidget* parent = nullptr);
    ~ASISForm() override;

    // Runs once, after the window has hidden and been released: start-up
    // continues from here on Accepted and ClosedByCloseBox (showing the main
    // window it hid) and stops on Refused.
    std::function<void(Outcome)> onFinished;
    // "I don't accept" unloads the main window, which runs the close path with
    // its exit confirmation; returns true when the exit was confirmed. While it
    // is not set the refusal counts as confirmed. May delete this window.
    std::function<bool()> unloadMainWindow;

    // Puts the disclaimer text into DisclaimerTextBox.
    void LoadText();
    // Centres the window on the screen and shows it application-modal; returns
    // at once.
    void showDisclaimer();

    void AcceptButton_Click();
    void Command1_Click();

protected:
    // Esc: the cancel button, "I don't accept".
    void reject() override;
    // The close box neither accepts nor refuses.
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(Outcome outcome);

    QLabel* m_heading = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_refuse = nullptr;
    QPushButton* m_accept = nullptr;
    bool m_finished = false;
};
