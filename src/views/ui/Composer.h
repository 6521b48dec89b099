#pragma once
// The composer of the main window: the To, Cc, Bcc and Subject rows, the
// editor and the Send button. It works on the main window's controls by
// object name ("ToFieldText", "Editor", ...), adds the Send button to the top
// row, and installs for the window's lifetime what the window and the send
// dialog ask of it: ComposerKeys, ComposerView and ComposerFields.
#include <QDialog>
#include <QObject>
#include <QPointer>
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
    // F1 to F8 without modifiers: sends the key's default message, or opens
    // the dialog that binds one to it.
    void HandleFunctionKey(int keyCode, int modifiers);
    // Puts the key's default message into the editor and runs Send.
    void SendDefaultMessage(int key);
    // Enables or disables the composer's controls and colours them by the
    // message priority; the To box is never disabled.
    void EnableEditorGUI(bool enable);
    // The message is not of distress priority and the composer is shown.
    bool IsEditorGUIEnabled() const;
    // Normalises a recipient row ("To", "Cc" or "Bcc").
    void normaliseRow(QLineEdit* row);
    // The editor's whole text, and replacing it (the message viewer's Reply
    // and Forward); rows and subject stay as they are.
    QString editorText() const;
    void setEditorText(const QString& text);

    // Enters the distress editor after its two prompts (the button and the
    // View menu item); while it is active only the focus moves to the editor.
    void DistressEditorButton_Click();

    // The rows the distress editor replaced.
    QString SavedTo;
    QString SavedCc;
    QString SavedBcc;
    QString SavedSubject;
    // The distress editor put the rows aside: only then does a To row of
    // "SEARCH & RESCUE;" mean its row and not one typed by hand.
    bool DistressRowsSaved = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Composer(QWidget* mainWindow, CommandRunner runCommand);
    void guardEditorText(int position, int removed, int added);
    void placeSendButton();
    void beforeEditorShown();
    void editorShown();
    void enterDistressEditor();
    void focusEditor();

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
    QPointer<QDialog> m_distressPrompt;

    struct Seams;
    std::unique_ptr<Seams> m_seams;
};
