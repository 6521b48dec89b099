#pragma once
// The composer of the main window: the To, Cc, Bcc and Subject rows, the
// editor and the Send button. It works on the main window's controls by
// object name ("ToFieldText", "Editor", ...), adds the Send button to the top
// row, and installs for the window's lifetime what the window and the send
// dialog ask of it: ComposerKeys, ComposerView and ComposerFields.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class Composer : public QObject {
    Q_OBJECT
public:
    // Runs a numbered menu command of the window (the Send button and
    // Ctrl+Enter run command 400, which the window counts in its hot list).
    using CommandRunner = std::function<void(int number)>;

    // Creates the composer as a child of `mainWindow`, or nullptr when the
    // window lacks the composer's controls.
    static Composer* attach(QWidget* mainWindow, CommandRunner runCommand);
    ~Composer() override;

    // The Send command: the checks in order, then the transmit password or
    // the send dialog. The caller counts command 400.
    void SendMessage_Click();
    // The composer's window-wide keys (classic key code and shift state).
    void ComposerHotKeys(int keyCode, int shift);
    // Enables or disables the composer's controls and colours them by the
    // message priority; the To box is never disabled.
    void EnableEditorGUI(bool enable);
    // The message is not of distress priority and the composer is shown.
    bool IsEditorGUIEnabled() const;
    // Normalises a recipient row ("To", "Cc" or "Bcc").
    void normaliseRow(QLineEdit* row);

    // The rows the distress editor replaced.
    QString SavedTo;
    QString SavedCc;
    QString SavedBcc;
    QString SavedSubject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Composer(QWidget* mainWindow, CommandRunner runCommand);
    void guardEditorText(int position, int removed, int added);
    void placeSendButton();
    void beforeEditorShown();
    void editorShown();

    QWidget* m_window = nullptr;
    CommandRunner m_runCommand;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_cc = nullptr;
    QLineEdit* m_bcc = nullptr;
    QLineEdit* m_subject = nullptr;
    QLabel* m_subjectLabel = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_toButton = nullptr;
    QPushButton* m_ccButton = nullptr;
    QPushButton* m_bccButton = nullptr;
    QPushButton* m_sendButton = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    bool m_guarding = false;

    struct Seams;
    std::unique_ptr<Seams> m_seams;
};
