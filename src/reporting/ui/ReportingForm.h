#pragma once
// "PU Reporting Setup" and "ADS Reporting Setup": the four reporting programs
// in a two-by-two grid of frames, each with its type, status, one LES, DNID
// and member row per ocean region and its action buttons. The window draws
// Reporting::panel() of its flavour; the replies and the buttons change that
// model and ask the window to refresh.
#include "reporting/ReportingPrograms.h"

#include <QDialog>

class QLabel;
class QPushButton;

class ReportingForm : public QDialog {
    Q_OBJECT
public:
    // The one window of a flavour; with `load`, created hidden when there is none.
    static ReportingForm* window(Reporting::Flavour flavour, bool load);

    explicit ReportingForm(Reporting::Flavour flavour, QWidget* parent = nullptr);
    ~ReportingForm() override;

    Reporting::Flavour flavour() const { return m_flavour; }

public slots:
    // Draws the model: every label and which action buttons are shown.
    void refresh();
    // OKButton (PU) / CancelButton (ADS): the window is unloaded.
    void closeWindow();

protected:
    void reject() override { closeWindow(); }
    void showEvent(QShowEvent* event) override;

private:
    struct Frame {
        QLabel* type = nullptr;
        QLabel* status = nullptr;
        QLabel* les[4] {};
        QLabel* dnid[4] {};
        QLabel* mem[4] {};
        QPushButton* start = nullptr;
        QPushButton* stop = nullptr;
        QPushButton* del = nullptr;
        QPushButton* neu = nullptr;
    };
    QWidget* buildFrame(int program);

    Reporting::Flavour m_flavour;
    Frame m_frames[4];
};
