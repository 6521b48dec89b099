#pragma once
// The distress test mode banner, "Latest distress info", and the two prompts
// in front of the distress message editor.
#include "core/ui/SingleDialog.h"

class QTimer;

// "Distress Test Mode": shown, modal to the main window, while the
// transceiver is in distress test mode. However it closes (its button, the
// close box, the event timer) it asks the transceiver to leave test mode when
// the session still counts it as on; a lost link clears that first.
class DistressModeForm : public SingleDialog<DistressModeForm> {
    Q_OBJECT
public:
    explicit DistressModeForm(QWidget* owner = nullptr);
    void CancelButton_Click();
    void OnTopTimer_Timer();
    QTimer* onTopTimer() const { return m_onTopTimer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void queryUnload();

    QTimer* m_onTopTimer = nullptr;
    bool m_unloading = false;
};

class LatestDistressForm : public SingleDialog<LatestDistressForm> {
    Q_OBJECT
public:
    explicit LatestDistressForm(QWidget* owner = nullptr);
};

// The caller sets the caption and DistressEditorInfoText, shows the prompt
// and reads ButtonClicked once it is hidden; the buttons only hide it, and
// the caller deletes it.
class DistressEditorInfo1 : public QDialog {
    Q_OBJECT
public:
    explicit DistressEditorInfo1(QWidget* owner = nullptr);
    quint8 ButtonClicked = 0; // 1 Yes, 2 No
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void reject() override;
};

class DistressEditorInfo2 : public QDialog {
    Q_OBJECT
public:
    explicit DistressEditorInfo2(QWidget* owner = nullptr);
    quint8 ButtonClicked = 0; // 1 OK
    void OKButton_Click();
};
