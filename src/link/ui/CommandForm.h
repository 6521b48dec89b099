#pragma once
// A developer window that sends one typed command line to the transceiver,
// ahead of everything queued.
#include <QDialog>

class QLineEdit;
class QPushButton;

class CommandForm : public QDialog {
    Q_OBJECT
public:
    explicit CommandForm(QWidget* owner = nullptr);

    // Shows the window without waiting for it: created on first use, deleted
    // when closed; a second call while it is open brings it to the front.
    static CommandForm* Show(QWidget* owner);

    // Queues the line (when there is one), then closes the window.
    void Command1_Click();

private:
    QLineEdit* m_commandLine = nullptr;
    QPushButton* m_command1 = nullptr;
};
