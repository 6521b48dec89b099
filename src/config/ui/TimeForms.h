#pragma once
// "Adjust PC time ?", asked once per run while the PC clock setting is "Ask",
// and "Set Local Time", the transceiver's offset from UTC with the local time
// it gives and the PC clock setting.
#include "config/PcTime.h"
#include "core/ui/SingleDialog.h"

#include <QSet>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QTimer;

class SetTimeForm : public SingleDialog<SetTimeForm> {
    Q_OBJECT
public:
    explicit SetTimeForm(QWidget* owner = nullptr);
    ~SetTimeForm() override;

    void CommandYes_Click();
    void CommandNo_Click();
    void CommandCancel_Click();

protected:
    void reject() override { CommandCancel_Click(); }
    // A click on the label beside the check box toggles it; keys that were
    // not pressed while the question stood answer nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* m_dontShowAgain = nullptr;
    // The keys pressed while the question was shown.
    QSet<int> m_keysPressedHere;
};

class SetLocalTimeForm : public SingleDialog<SetLocalTimeForm> {
    Q_OBJECT
public:
    explicit SetLocalTimeForm(QWidget* owner = nullptr);
    ~SetLocalTimeForm() override;

    // What the "se -z" reply read (00:00 when it could not be read): shown,
    // the clock started.
    void showOffset(const PcTime::Offset& offset);
    PcTime::Offset offset() const { return m_offset; }

    void HourScroll_Change(int value);
    void MinScroll_Change(int value);
    void OKButton_Click();
    void CancelButton_Click();
    void UpdateUTCAndLocalDateTimer_Timer() { UpdateTimeDisplay(); }

protected:
    void reject() override { CancelButton_Click(); }

private:
    void apply(const PcTime::Offset& offset);
    void UpdateTimeDisplay();

    PcTime::Offset m_offset;
    QLineEdit* m_hour = nullptr;
    QLineEdit* m_min = nullptr;
    QScrollBar* m_hourScroll = nullptr;
    QScrollBar* m_minScroll = nullptr;
    QLabel* m_utc = nullptr;
    QLabel* m_local = nullptr;
    QRadioButton* m_always = nullptr;
    QRadioButton* m_never = nullptr;
    QRadioButton* m_ask = nullptr;
    QTimer* m_timer = nullptr;
};

namespace Module1 {
// The "se -z" reply: the dialog filled with the offset and shown, the busy
// box hidden.
void ParseTimeZoneReply(const QString& reply);
} // namespace Module1
