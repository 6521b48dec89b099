#pragma once
// The send dialog: where the text comes from (the editor or a file), the
// delivery confirmation, printing after sending and sending later, with the
// default LES and provider that will be used. OK runs the send loop over the
// composer's content. Not modal; one instance, unloaded when it closes.
#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class SendingForm : public QDialog {
    Q_OBJECT
public:
    // The one dialog, loaded hidden when `load` (nullptr otherwise when not loaded).
    static SendingForm* form(bool load = true);
    static bool isLoaded();
    static void unload();

    explicit SendingForm(QWidget* parent = nullptr);
    ~SendingForm() override;

    // The later-sending lists set to `now` (day, month name, hour, minute).
    void presetLaterSending(const QDateTime& now);
    // Sets the controls for this opening: text from the editor, the print
    // choice from Config "PrintMessage", the confirmation from Settings
    // "MsgConfirmation" (applied once here, never on repainting), the labels
    // of the default LES and provider, and the distress locks.
    void prepare();

    void OKButton_Click();
    void CancelButton_Click();
    void FileFromDiskOption_Click();
    void SendingLaterCheck_Click();

protected:
    void reject() override;

private:
    void selectFileFromDisk();
    void enableLaterSending(bool enable);
    bool laterSendingValid() const;

    QRadioButton* m_textInEditor = nullptr;
    QRadioButton* m_fileFromDisk = nullptr;
    QLineEdit* m_fileName = nullptr;
    QLabel* m_defaultEmailLes = nullptr;
    QLabel* m_defaultLes = nullptr;
    QCheckBox* m_confirmation = nullptr;
    QCheckBox* m_print = nullptr;
    QCheckBox* m_sendingLater = nullptr;
    QCheckBox* m_des = nullptr;
    QComboBox* m_date = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_hour = nullptr;
    QComboBox* m_minute = nullptr;
    QList<QWidget*> m_laterControls;
};

namespace Module1 {
// Opens the send dialog for the composer's content; refuses with a box when
// the To, Cc and Bcc rows are all empty.
void ShowSendingForm();
} // namespace Module1
