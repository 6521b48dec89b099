#pragma once
// "Config Password" and "Transmit Password": the old password, the new one and
// its confirmation, every box showing "*". Modeless, one instance each,
// unloaded when closed (OK, Cancel, Esc or the close box).
#include <QDialog>
#include <QPointer>

class QLineEdit;
namespace Passwords {
struct Lock;
}

class PasswordChangeForm : public QDialog {
    Q_OBJECT
public:
    void OKButton_Click();
    void CancelButton_Click();

protected:
    struct Design {
        const char* name;
        const char* caption;
        const char* labels[3];
        const char* boxes[3];
    };
    PasswordChangeForm(QWidget* owner, QPointer<PasswordChangeForm>& slot, const Design& design,
                       const Passwords::Lock& lock, int maxLength);
    void reject() override { CancelButton_Click(); }
    void closeEvent(QCloseEvent* event) override;

    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;

private:
    void unloadNow();

    QPointer<PasswordChangeForm>& m_slot;
    const Passwords::Lock& m_lock;
};

class ConfigPasswordForm : public PasswordChangeForm {
    Q_OBJECT
public:
    static ConfigPasswordForm* form(bool load);
    static void setOwner(QWidget* owner);
    explicit ConfigPasswordForm(QWidget* owner);
};

// A control key typed into a box (other than backspace, Tab and Enter) moves the
// focus on: old box, new box, confirmation, OK.
class TransmitPasswordForm : public PasswordChangeForm {
    Q_OBJECT
public:
    static TransmitPasswordForm* form(bool load);
    static void setOwner(QWidget* owner);
    explicit TransmitPasswordForm(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
