#pragma once
// "Communication settings": the operator picks the COM port and the baud rate
// of the transceiver's line. OK stores both, reopens the port and asks the
// transceiver for its version and identity again.
#include <QDialog>

class QComboBox;
class QPushButton;

class CommSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit CommSettingsForm(QWidget* owner = nullptr);

    // Shows the dialog without waiting for it: created on first use, deleted
    // when closed; a second call while it is open brings it to the front.
    static CommSettingsForm* Show(QWidget* owner);

    void Form_Load();
    void FillComPortList();
    void FillBaudRateList();
    void OKButton_Click();
    void CancelButton_Click();

    // The baud rates offered, in this order.
    static const QStringList& baudRates();

private:
    QComboBox* m_comPortList = nullptr;
    QComboBox* m_baudRateList = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
