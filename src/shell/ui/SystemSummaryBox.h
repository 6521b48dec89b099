#pragma once
// A small box with what the platform reports about this computer: operating
// system, screen size and colour depth. Opened from the about box.
#include <QDialog>

class QLabel;

class SystemSummaryBox : public QDialog {
    Q_OBJECT
public:
    explicit SystemSummaryBox(QWidget* parent = nullptr);

    // Reads the platform's system information again into the labels.
    void refresh();

private:
    QLabel* m_os = nullptr;
    QLabel* m_screen = nullptr;
    QLabel* m_colour = nullptr;
};
