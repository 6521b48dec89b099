#pragma once
// "Routing": where the transceiver puts five classes of received files, where
// its local printer is attached, and the program's inbox, sent-items and EGC
// folders. The replies to "set -z" and "ro" fill it by control name.
#include "core/ui/SingleDialog.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class RoutingForm : public SingleDialog<RoutingForm> {
    Q_OBJECT
public:
    explicit RoutingForm(QWidget* owner = nullptr);
    ~RoutingForm() override;

    void OKButton_Click();
    void CancelButton_Click();
    void InboxPathButton_Click();
    void OutboxPathButton_Click();
    void EGCPathButton_Click();

    // The folder pickers end here; tests call them in place of the picker.
    void inboxChosen(const QString& folder);
    void outboxChosen(const QString& folder);
    void egcChosen(const QString& folder);

protected:
    void reject() override { CancelButton_Click(); }

private:
    void EnableLocalPrinterChecks(bool enabled);
    void choose(QLineEdit* box, const QString& folder);
    void browse(QLineEdit* box, void (RoutingForm::*chosen)(const QString&));
    int mask(int fileClass) const;

    QCheckBox* m_boxes[5][3] {};
    QRadioButton* m_pc = nullptr;
    QRadioButton* m_modem = nullptr;
    QRadioButton* m_off = nullptr;
    QLineEdit* m_inbox = nullptr;
    QLineEdit* m_outbox = nullptr;
    QLineEdit* m_egc = nullptr;
};
