#pragma once
// The main window's own window procedure, as an event filter on the window:
// the window cannot be made smaller than 640 x 480 pixels nor larger than the
// screen, and key releases addressed to the window itself end here (its
// controls still get theirs). Everything else passes on unchanged.
#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

class MainFormHandler : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinWidthPx = 640;
    static constexpr int kMinHeightPx = 480;

    // Attaches to `window` and sets its tracking sizes; detaches and restores
    // the sizes it found when destroyed.
    explicit MainFormHandler(QWidget* window);
    ~MainFormHandler() override;

    // The largest size: the screen, in pixels.
    static QSize maximumTrackingSize();
    // Sets the window's minimum and maximum size again (the screen may have
    // changed).
    void applyTrackingSizes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QSize m_previousMinimum;
    QSize m_previousMaximum;
};
