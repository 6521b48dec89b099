#pragma once
// The alarm windows for urgent and distress traffic, and the sound test.
// An alarm window keeps itself on top (but never over a window that waits for
// an answer, which may block the alarm), blinks its heading every 333 ms,
// wakes the screen from its screen saver and sounds "alarm.wav" again 1000 ms
// after each sound has ended, until the operator acknowledges it. Sounds
// never block: the player reports the end of each.
//
// An alarm is a window of its own, not the main window's dialog: the window
// manager neither minimises it with the main window nor keeps it on the main
// window's desktop, and bringing it back never brings the main window up with
// the keyboard. It stands on every desktop, needs the operator's attention,
// comes back when the desktop is shown, and comes up where it hides no other
// alarm. It never takes the keyboard: the operator gives it (a click, Alt+Tab).
#include "core/ui/SingleDialog.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

// What the two alarm windows share.
class AlarmWindow : public QDialog {
public:
    void FlashTimer_Timer();
    void BeepTimer_Timer();
    void OKButton_Click();
    // Switches both timers on (the window shows itself at the first flash).
    void startAlarm();
    bool alarmRunning() const;
    // The program's unload: the alarm ends without switching the main
    // window's view (the main window is going too).
    void unloadQuietly();
    // Until the window manager shows the window again (a later flash), the
    // window takes no keyboard: brought back, it does not take the keyboard
    // from the program the operator was at.
    void refuseKeyboardUntilUp();

protected:
    AlarmWindow(QWidget* owner, const QString& caption, const QString& focusHolder, const QString& focusHolderText);
    void closeEvent(QCloseEvent* event) override;
    // Only Tab (or Shift+Tab) moves the keyboard between the focus holder
    // and OK; Return, Enter and Space acknowledge only on OK, Escape never.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Drops the single instance and switches the main window to the view
    // that shows the alarming traffic.
    virtual void afterAlarm() = 0;
    // The other alarm window, when it is up: this one comes up beside it.
    virtual QWidget* otherAlarm() const = 0;
    // Switches the owner to the view that shows the alarming traffic, and
    // brings it back if it is minimised: the operator, acknowledging, is at
    // the program.
    void showOwnersView(const QString& viewButton);

    QLabel* m_heading;
    bool m_quiet = false;

private:
    // This window to the front, and the windows that wait for an answer
    // in front of it; the keyboard stays where it is.
    void bringForward();
    // Shows the window where it hides no other alarm, asking the window
    // manager beforehand for every desktop.
    void comeUp();
    // Once the window manager shows the window: every desktop and the
    // attention asked again (as requests now), once per showing; and the
    // window brought back when the desktop is shown.
    void keepInSight();
    // Once the window is up, the keyboard it refused while it came up is
    // open to it again: the operator may switch to it and Tab to OK.
    void acceptKeyboardOnceUp();
    void stopAlarm();
    void soundEnded();

    // The window the alarm belongs to (the main window): its screen is where
    // the alarm comes up, and acknowledging switches its view.
    QPointer<QWidget> m_owner;
    QPushButton* m_ok;
    QRadioButton* m_holder;
    QTimer* m_beep;
    QTimer* m_flash;
    bool m_playing = false;
    bool m_closed = false;
    bool m_askedOnceUp = false;
};

class DistressMessageForm : public AlarmWindow {
public:
    static inline const QString kName = QStringLiteral("DistressMessageForm");
    // Priority 3 distress, 2 urgent. While a distress alarm is not
    // acknowledged, a later urgent message keeps the distress heading.
    static void start(int priority);
    static DistressMessageForm* form(bool load);
    static void unload();
    static void setOwner(QWidget* owner);

protected:
    void afterAlarm() override;
    QWidget* otherAlarm() const override;

private:
    explicit DistressMessageForm(QWidget* owner);
};

class EGC_DistressMsgForm : public AlarmWindow {
public:
    static inline const QString kName = QStringLiteral("EGC_DistressMsgForm");
    static void start(int priority);
    static EGC_DistressMsgForm* form(bool load);
    static void unload();
    static void setOwner(QWidget* owner);

protected:
    void afterAlarm() override;
    QWidget* otherAlarm() const override;

private:
    explicit EGC_DistressMsgForm(QWidget* owner);
};

class TestSoundForm : public SingleDialog<TestSoundForm> {
public:
    static inline const QString kName = QStringLiteral("TestSoundForm");
    explicit TestSoundForm(QWidget* owner);
    void StartButton_Click();
    void StopButton_Click();
    void Timer1_Timer();

private:
    void soundEnded();

    QLabel* m_status;
    QPushButton* m_start;
    QPushButton* m_stop;
    QTimer* m_timer;
    bool m_playing = false;
};

namespace AlarmWindows {
// Registers the three windows by name; `owner` is the main window.
void wire(QWidget* owner);
// How each of the three is unloaded when the program closes.
QList<QPair<QString, std::function<void()>>> unloaders();
// Plays "alarm.wav" from the program's folder and calls `finished` when it
// has ended (at once when there is nothing to play).
void playAlarmSound(std::function<void()> finished);
// Where the frame of an alarm of `frame` size comes up within `area` (the
// screen less its panels) so that it covers none of `others` (the frames of
// the alarms up): centred when that is free, else beside one of them (right,
// left, below, above). None when there is no such place inside `area`.
// Alone, an alarm larger than the area comes up at its top-left corner.
std::optional<QPoint> alarmPosition(const QRect& area, const QSize& frame, const QList<QRect>& others);
// Where two alarm frames go when the second finds no place beside the first:
// side by side, centred, where the area is wide enough; else one above the
// other; else the second stepped down and right from the first.
QPair<QPoint, QPoint> pairPositions(const QRect& area, const QSize& first, const QSize& second);
// While an alarm is up and the window manager shows the desktop with the
// alarm hidden, it is asked once to stop, which brings the alarms back; a
// window manager that does not is not asked again until it has stopped and
// shows the desktop anew.
void bringBackFromShownDesktop();
} // namespace AlarmWindows
