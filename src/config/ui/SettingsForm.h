#pragma once
// "Kestrova settings": the program's own options on four tabs. Every opening
// starts from the stored values; only OK stores them (the hot-list reset and
// the correction of a transceiver printer the model does not have excepted).
#include "core/ui/SingleDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

class SettingsForm : public SingleDialog<SettingsForm> {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* owner = nullptr);
    ~SettingsForm() override;

    void OKButton_Click();
    void CancelButton_Click();
    void DefaultButton_Click();
    void ResetHotlistButton_Click();
    void PrintOption_Click(int index);
    void UpdateMobilePrinterOption();
    void EnablePrinterFields(bool enabled);
    void ShowHelpText(QWidget* control);

protected:
    void reject() override { CancelButton_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRadioButton* m_printOption[2] {};
    QLineEdit* m_pageLines = nullptr;
    QLineEdit* m_lineWidth = nullptr;
    QLineEdit* m_wrapMargin = nullptr;
    QLabel* m_layoutLabels[3] {};
    QLabel* m_help = nullptr;
    QCheckBox* m_newMessage = nullptr;
    QCheckBox* m_remoteConfig = nullptr;
    QCheckBox* m_printIncoming = nullptr;
    QCheckBox* m_printEgcs = nullptr;
    QCheckBox* m_printConf = nullptr;
    QLineEdit* m_address = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_format = nullptr;
    QTabWidget* m_tabs = nullptr;
};
