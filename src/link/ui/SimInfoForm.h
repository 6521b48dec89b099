#pragma once
// "Simulate Infos": a developer window that has the transceiver report a
// numbered INFO or ERROR notice of choice, so the notice handling can be tried
// on a real transceiver. It stays open for the next number.
#include <QDialog>

class QLineEdit;
class QPushButton;

class SimInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit SimInfoForm(QWidget* owner = nullptr);

    // Shows the window without waiting for it: created on first use, deleted
    // when closed; a second call while it is open brings it to the front.
    static SimInfoForm* Show(QWidget* owner);

    void OKButton_Click();
    void CancelButton_Click();

private:
    QLineEdit* m_infonumberField = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
