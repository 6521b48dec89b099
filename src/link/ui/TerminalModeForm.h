#pragma once
// "Terminal Mode": the transceiver's own command line in a window. The link
// pump shows it once the queue has drained, puts each raw reply into it and
// sends every line the operator ends with Enter (TerminalMode, link/).
// Closing it in any way ends terminal mode: Cancel, Esc, the close box, or
// turning to another window of the program (a click or a key there).
//
// What the main window plugs in for it:
//   MainForm::registerWindow("TerminalModeForm", &TerminalModeForm::window)
//     (the pump and the reply dispatch show it, hide it and ask whether it is
//     visible by that name);
//   TerminalModeForm::installView(mainWindow) once, removeView() at unload
//     (the window's side of TerminalView);
//   LinkView::setPollTimerRunning, which stops and starts Timer2.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TerminalModeForm : public QDialog {
    Q_OBJECT
public:
    // The window while it is loaded; with `load`, loaded hidden first when it
    // is not. A closed window is unloaded: the next load makes a new one.
    static TerminalModeForm* window(bool load);
    // Installs the window as the link's TerminalView (loading it, showing
    // replies, focusing its text box). The window is centred on `owner`.
    // Installing twice without removeView() in between throws.
    static void installView(QWidget* owner);
    static void removeView();

    explicit TerminalModeForm(QWidget* owner = nullptr);
    ~TerminalModeForm() override;

    QPlainTextEdit* TerminalWindow() const { return m_terminalWindow; }

    // Puts the prompt ": " into the text box, caret at the end.
    void ResetText();
    // A reply from the pump: shown unless the window's tag keeps it out; the
    // text is first cut to its last 10000 characters.
    void AppendReply(const QString& text);
    // Gives the text box the focus (the pump asks at every idle tick).
    void FocusTextBox();

    // A key typed in the text box (character code, 13 for Enter).
    void TerminalWindow_KeyPress(int key);
    void CancelButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;

private:
    bool turnsToAnotherWindow(QObject* watched, QEvent* event) const;
    // Every way of closing ends here: terminal mode ends and the window is
    // unloaded.
    void endTerminalMode();

    QPlainTextEdit* m_terminalWindow = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    // Filters the program's input while the window is shown.
    QObject* m_otherWindows = nullptr;
    bool m_ending = false;
};
