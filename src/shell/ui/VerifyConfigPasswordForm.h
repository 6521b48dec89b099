#pragma once
// "Password verification" in front of the configuration commands: on the
// right configuration password it runs the action waiting in
// Module1::gConfigPasswordAction. The typed text is never shown, and a
// password still stored in the old reversible form is stored again as a
// hash once it has matched. Modeless, one at a time.
#include <QDialog>

class QLineEdit;

class VerifyConfigPasswordForm : public QDialog {
    Q_OBJECT
public:
    static VerifyConfigPasswordForm* form(bool load);
    static void unload();
    // Registers the window under ConfigLock::kVerifyDialog.
    static void registerWindow();

    void OKButton_Click();
    void CancelButton_Click();

    inline static const QString kInvalidText = QStringLiteral("Invalid Config Password!");

private:
    explicit VerifyConfigPasswordForm(QWidget* owner);

    QLineEdit* m_password = nullptr;
};
