#pragma once
// "Position": the ship's position, course, speed and time of fix as the
// transceiver last reported them, and a position entered by hand, which OK
// sends with "se -p". While the GPS is not OK, a window that has shown a
// position keeps what the operator typed.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

class PositionForm : public QDialog {
    Q_OBJECT
public:
    // The one window; with `load`, created hidden when there is none.
    static PositionForm* window(bool load);

    explicit PositionForm(QWidget* parent = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

public slots:
    // The link calls it after every position reply while the window was asked for.
    void UpdatePosition();
    void refresh() { UpdatePosition(); }

protected:
    void reject() override { CancelButton_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box(const char* name, int maxLength);
    void unloadWindow();

    QLineEdit *m_latDeg, *m_latMin, *m_latHund, *m_lonDeg, *m_lonMin, *m_lonHund, *m_course, *m_speed;
    QComboBox *m_nsHem, *m_ewHem;
    QLabel *m_timeLabel, *m_timeZone, *m_status;
    bool m_filled = false;
};
