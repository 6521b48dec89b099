#pragma once
// "Message Reporting Setup": the schedule, the password for position polls,
// the destination from the address book and the options of message position
// reporting. The reply to "rs" fills it through its control names; OK writes
// the set-up back with a batch of "rs" lines.
#include "core/ui/SingleDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class MessageReportingForm : public SingleDialog<MessageReportingForm> {
    Q_OBJECT
public:
    static MessageReportingForm* window(bool load);

    explicit MessageReportingForm(QWidget* owner = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox *m_enable, *m_printUponSend, *m_confirmation;
    QLineEdit *m_minute, *m_hour, *m_dayOfWeek, *m_dayOfMonth, *m_month, *m_pin;
    QComboBox* m_destination;
};
