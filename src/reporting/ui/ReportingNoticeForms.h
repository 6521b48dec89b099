#pragma once
// The small windows of reporting: ProgramStatusForm (the status text of one
// program) and the two notices MsgAdsNotSupportedForm and NoMsgRepForm. Each
// is created on first use and unloaded by its one button.
#include <QDialog>

class QLabel;

class ReportingTextForm : public QDialog {
    Q_OBJECT
public:
    // "ProgramStatusForm", "MsgAdsNotSupportedForm" or "NoMsgRepForm"; with
    // `load`, created hidden when there is none. nullptr for any other name.
    static ReportingTextForm* window(const QString& name, bool load);

    ReportingTextForm(const QString& name, const QString& caption, const QString& text, bool fixedPitch,
                      QWidget* parent = nullptr);

public slots:
    void closeWindow();

protected:
    void reject() override { closeWindow(); }
};
