#pragma once
// The identity and status windows: "System Information", "Mobile Number",
// "Transceiver Status", "GPS Status" and "Linktest". Each is one window,
// loaded on first use (the link fills the status texts by control name even
// while they are hidden) and unloaded by its closing buttons.
#include "core/ui/SingleDialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class SystemInfoForm : public SingleDialog<SystemInfoForm> {
    Q_OBJECT
public:
    explicit SystemInfoForm(QWidget* owner = nullptr);
    ~SystemInfoForm() override;

public slots:
    // Every value label from the session as it is now; the identity parser
    // calls it after each "st -i" reply through the window registry.
    void refresh() { Update(); }

public:
    void Update();
    void OKButton_Click();
};

class MobileNoChangeForm : public SingleDialog<MobileNoChangeForm> {
    Q_OBJECT
public:
    explicit MobileNoChangeForm(QWidget* owner = nullptr);
    ~MobileNoChangeForm() override;

    void OKButton_Click();
    void CancelButton_Click();
    void UpdateTimer_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QLineEdit* m_text = nullptr;
    QTimer* m_updateTimer = nullptr;
};

class TransceiverStatusForm : public SingleDialog<TransceiverStatusForm> {
    Q_OBJECT
public:
    explicit TransceiverStatusForm(QWidget* owner = nullptr);
    ~TransceiverStatusForm() override;
    void PrintButton_Click();
    void SaveButton_Click();

private:
    QPlainTextEdit* m_output = nullptr;
};

class GPSStatusForm : public SingleDialog<GPSStatusForm> {
    Q_OBJECT
public:
    explicit GPSStatusForm(QWidget* owner = nullptr);
    ~GPSStatusForm() override;
    void PrintButton_Click();
    void SaveButton_Click();

private:
    QPlainTextEdit* m_output = nullptr;
};

class LinkTestForm : public SingleDialog<LinkTestForm> {
    Q_OBJECT
public:
    explicit LinkTestForm(QWidget* owner = nullptr);
    ~LinkTestForm() override;

    void ExecuteButton_Click();
    void PrintButton_Click();

private:
    QLabel* m_result = nullptr;
};
