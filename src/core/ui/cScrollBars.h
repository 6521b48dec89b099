#pragma once
// Gives a scroll area a horizontal and a vertical scroll bar with the
// properties of a scroll-bar control (Min, Max, Value, SmallChange,
// LargeChange, Visible, Enabled) and turns what the operator does with them
// into events of the holder: Change when a bar's position has changed, Scroll
// while the thumb is dragged, MouseDown on a bar, and MouseWheel before a
// wheel scroll, whose handler may change the amount or cancel it (0).
//
// The area is expected to leave its bars to the holder (a plain
// QAbstractScrollArea): the holder draws its content for the positions it is
// told about. The bars are always drawn in the desktop's own style; there is
// no flat-bar mode, so CanBeFlat() reads false and non-zero styles are ignored.
#include "core/ScrollBarRules.h"

#include <QObject>
#include <QAbstractScrollArea>
#include <QPointer>

class QScrollBar;
class QWheelEvent;

class cScrollBars : public QObject {
    Q_OBJECT
public:
    explicit cScrollBars(QObject* parent = nullptr);
    // Detaches from the area.
    ~cScrollBars() override;

    // Attaches to `window` (detaching from any earlier one); nullptr only
    // detaches. Reads the desktop's wheel lines.
    void Create(QAbstractScrollArea* window);
    bool isAttached() const { return m_window != nullptr; }

    bool CanBeFlat() const { return false; }
    int Style() const { return m_style; }
    void setStyle(int style);
    int Orientation() const { return m_orientation; }
    void setOrientation(int orientation);

    // Per bar (ScrollBars::HorizontalBar or VerticalBar). Without an area the
    // range properties read 0 and writes to them do nothing.
    bool Visible(int bar) const;
    void setVisible(int bar, bool visible);
    bool Enabled(int bar) const;
    void setEnabled(int bar, bool enabled);
    int SmallChange(int bar) const;
    void setSmallChange(int bar, int value);
    int Min(int bar) const;
    void setMin(int bar, int value);
    // The largest position the thumb can reach.
    int Max(int bar) const;
    void setMax(int bar, int value);
    int Value(int bar) const;
    void setValue(int bar, int value);
    int LargeChange(int bar) const;
    void setLargeChange(int bar, int value);

    // Wheel lines per notch, read when attached.
    int wheelLines() const { return m_wheelLines; }

signals:
    void Change(int bar);
    void Scroll(int bar);
    // button: 1 left, 2 right.
    void MouseDown(int button, int bar);
    // Connect directly: the handler may change `amount` (0 cancels).
    void MouseWheel(int& amount, int bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* scrollBar(int bar) const;
    ScrollBars::BarState state(int bar) const;
    void onAction(int bar, int action);
    void onWheel(QWheelEvent* wheel);
    void changeCheck(int bar);
    void detach();

    QPointer<QAbstractScrollArea> m_window;
    QList<QMetaObject::Connection> m_connections;
    int m_style = ScrollBars::RegularMode;
    int m_orientation = ScrollBars::BothBars;
    int m_smallChange[2] = {1, 1};
    bool m_visible[2] = {false, false};
    int m_wheelLines = 3;
    // Wheel turns of less than a notch (touchpads, fine-grained wheels) add
    // up until they make one.
    int m_wheelRest = 0;
    ScrollBars::ChangeCheck m_changes;
};
