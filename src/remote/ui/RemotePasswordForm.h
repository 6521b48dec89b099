#pragma once
// "Remote Password": the old remote password, the new one and its
// confirmation, every box showing "*". Modeless, one instance, unloaded when
// closed (OK, Cancel, Esc or the close box), so the next opening starts empty.
#include <QDialog>
#include <QPointer>

class QLineEdit;

class RemotePasswordForm : public QDialog {
    Q_OBJECT
public:
    static RemotePasswordForm* form(bool load);
    static void setOwner(QWidget* owner);
    static void unload();

    explicit RemotePasswordForm(QWidget* owner);

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void reject() override { CancelButton_Click(); }
    void closeEvent(QCloseEvent* event) override;
    // A control key typed into a box (other than backspace, Tab and Enter)
    // moves the focus on: old box, new box, confirmation, OK.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};
