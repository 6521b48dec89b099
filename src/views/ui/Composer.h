#pragma once
// The composer of the main window: the To, Cc, Bcc and Subject rows, the
// editor and the Send button. It works on the main window's controls by
// object name ("ToFieldText", "Editor", ...), adds the Send button to the top
// row, and installs for the window's lifetime what the window and the send
// dialog ask of it: ComposerKeys, ComposerView and ComposerFields.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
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

    // The Send command: the recipient row the cursor is still in is settled
    // first (it may ask the operator), then the checks in order, then the
    // transmit password or the send dialog. The caller counts command 400.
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
    // The row is being settled (a question about one of its items is open).
    bool isResolving(const QLineEdit* row) const { return m_resolving.contains(row); }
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
    // Settles `row` through the address book; false when there was nothing
    // to settle. The row's text afterwards counts as settled.
    bool resolveRow(QLineEdit* row);
    void rowResolved();
    void runSendChecks();
    void removeFilters();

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
    // Guarded: the window's widgets go before the composer when the window
    // is destroyed.
    QPointer<QPushButton> m_sendButton;
    QPointer<QWidget> m_band;
    QList<QPointer<QWidget>> m_filtered;
    QPlainTextEdit* m_editor = nullptr;
    bool m_guarding = false;
    // The text each recipient row had when it was last settled: leaving a
    // row that has not changed since asks nothing again.
    QHash<const QLineEdit*, QString> m_settledText;
    QSet<const QLineEdit*> m_resolving;
    // Send was pressed while a row was still being settled.
    bool m_sendWaiting = false;
    QPointer<QDialog> m_distressPrompt;

    struct Seams;
    std::unique_ptr<Seams> m_seams;
};
