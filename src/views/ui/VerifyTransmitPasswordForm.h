#pragma once
// Asks for the transmit password before a composed message may be sent. A
// correct password opens the send dialog; a wrong one is refused and the
// operator may try again. The password is never shown, only compared with
// the stored hash. Not modal; one instance, unloaded when it closes.
#include <QDialog>

class QLineEdit;

class VerifyTransmitPasswordForm : public QDialog {
    Q_OBJECT
public:
    static VerifyTransmitPasswordForm* form(bool load = true);
    static bool isLoaded();
    static void unload();

    explicit VerifyTransmitPasswordForm(QWidget* parent = nullptr);
    ~VerifyTransmitPasswordForm() override;

    // Empties the box, shows the dialog and puts the focus into the box.
    void showEmpty();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_password = nullptr;
};
