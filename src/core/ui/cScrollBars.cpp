/*
 * Drives the two scroll bars of an attached QAbstractScrollArea by the ScrollBars rules instead of
 * Qt's own steps. Create() hooks the bars with signals and event filters, and detach() undoes
 * this. Bar actions go through onAction and wheel turns through onWheel; both move the bar with
 * setValue, after which changeCheck decides whether Change is emitted. Without a window, values
 * read from a bar are 0 and setters have no bar to act on.
 */
#include "core/ui/cScrollBars.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

using namespace ScrollBars;

namespace {

// One wheel notch in Qt's unit of an eighth of a degree: 15 degrees times 8.
constexpr int kNotch = 120;

// The request code of a slider action.
int requestOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return LineBack;
    case QAbstractSlider::SliderSingleStepAdd:
        return LineOn;
    case QAbstractSlider::SliderPageStepSub:
        return PageBack;
    case QAbstractSlider::SliderPageStepAdd:
        return PageOn;
    case QAbstractSlider::SliderMove:
        return ThumbTrack;
    case QAbstractSlider::SliderToMinimum:
        return ToMin;
    case QAbstractSlider::SliderToMaximum:
        return ToMax;
    default:
        // Marks an action without a request code; onAction drops it.
        return -1;
    }
}

bool validBar(int bar)
{
    // Also guards the arrays indexed by bar, so it must be checked before m_visible or
    // m_smallChange is read.
    return bar == HorizontalBar || bar == VerticalBar;
}

} // namespace

cScrollBars::cScrollBars(QObject* parent)
    : QObject(parent)
{
}

cScrollBars::~cScrollBars()
{
    detach();
}

void cScrollBars::Create(QAbstractScrollArea* window)
{
    // Dropping the old hooks first keeps a second Create() from reporting every action twice. With
    // a null window the object simply stays detached.
    detach();
    if (!window)
        return;
    m_window = window;
    // No flat mode here: whatever style was asked for, the bars are regular.
    m_style = RegularMode;
    for (int bar : {HorizontalBar, VerticalBar}) {
        QScrollBar* sb = scrollBar(bar);
        // Taken from the window's policy, replacing what setVisible stored before; a bar shown
        // only as needed counts as not visible.
        m_visible[bar] = (bar == HorizontalBar ? window->horizontalScrollBarPolicy()
                                               : window->verticalScrollBarPolicy())
            == Qt::ScrollBarAlwaysOn;
        sb->installEventFilter(this);
        m_connections << connect(sb, &QAbstractSlider::actionTriggered, this,
                                 [this, bar](int action) { onAction(bar, action); });
        // The end of a drag is the end of scrolling: report where it ended.
        m_connections << connect(sb, &QAbstractSlider::sliderReleased, this, [this, bar] { changeCheck(bar); });
    }
    // Wheel events can arrive at the area, its viewport or a bar, so all of them are filtered.
    window->installEventFilter(this);
    window->viewport()->installEventFilter(this);
    m_wheelLines = WheelLines(QApplication::styleHints()->wheelScrollLines());
    // A partial notch from the previous window must not count towards this one.
    m_wheelRest = 0;
}

void cScrollBars::detach()
{
    // The lambdas capture this and a bar number, not the window, so a bar left connected would go
    // on acting on whichever window is attached next.
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->viewport()->removeEventFilter(this);
        m_window->horizontalScrollBar()->removeEventFilter(this);
        m_window->verticalScrollBar()->removeEventFilter(this);
    }
    m_window = nullptr;
}

QScrollBar* cScrollBars::scrollBar(int bar) const
{
    // Callers rely on this null for both cases, a missing window and a bad bar number.
    if (!m_window || !validBar(bar))
        return nullptr;
    return bar == HorizontalBar ? m_window->horizontalScrollBar() : m_window->verticalScrollBar();
}

BarState cScrollBars::state(int bar) const
{
    BarState s;
    s.min = Min(bar);
    s.max = Max(bar);
    s.position = Value(bar);
    s.smallChange = SmallChange(bar);
    s.largeChange = LargeChange(bar);
    return s;
}

void cScrollBars::setStyle(int style)
{
    // Only the regular style can be drawn.
    if (style == RegularMode || CanBeFlat())
        m_style = style;
}

void cScrollBars::setOrientation(int orientation)
{
    setVisible(HorizontalBar, ShowsBar(orientation, HorizontalBar));
    setVisible(VerticalBar, ShowsBar(orientation, VerticalBar));
    m_orientation = orientation;
}

bool cScrollBars::Visible(int bar) const
{
    return validBar(bar) && m_visible[bar];
}

void cScrollBars::setVisible(int bar, bool visible)
{
    if (!validBar(bar))
        return;
    m_visible[bar] = visible;
    if (!m_window)
        return;
    const Qt::ScrollBarPolicy policy = visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (bar == HorizontalBar)
        m_window->setHorizontalScrollBarPolicy(policy);
    else
        m_window->setVerticalScrollBarPolicy(policy);
}

bool cScrollBars::Enabled(int bar) const
{
    QScrollBar* sb = scrollBar(bar);
    return sb && sb->isEnabled();
}

void cScrollBars::setEnabled(int bar, bool enabled)
{
    if (QScrollBar* sb = scrollBar(bar))
        sb->setEnabled(enabled);
}

int cScrollBars::SmallChange(int bar) const
{
    return validBar(bar) ? m_smallChange[bar] : 0;
}

void cScrollBars::setSmallChange(int bar, int value)
{
    if (!validBar(bar))
        return;
    // The rules and the wheel read this stored step through SmallChange(), not the bar's own
    // single step.
    m_smallChange[bar] = value;
    if (QScrollBar* sb = scrollBar(bar))
        sb->setSingleStep(value);
}

int cScrollBars::Min(int bar) const
{
    QScrollBar* sb = scrollBar(bar);
    return sb ? sb->minimum() : 0;
}

void cScrollBars::setMin(int bar, int value)
{
    if (QScrollBar* sb = scrollBar(bar))
        sb->setMinimum(value);
}

int cScrollBars::Max(int bar) const
{
    QScrollBar* sb = scrollBar(bar);
    return sb ? sb->maximum() : 0;
}

void cScrollBars::setMax(int bar, int value)
{
    QScrollBar* sb = scrollBar(bar);
    if (!sb)
        return;
    // With a range of 0 to 100 and the value at 80, a new maximum of 50 makes Qt pull the value to
    // 50.
    sb->setMaximum(value);
    // A smaller range may have moved the thumb.
    changeCheck(bar);
}

int cScrollBars::Value(int bar) const
{
    QScrollBar* sb = scrollBar(bar);
    return sb ? sb->value() : 0;
}

void cScrollBars::setValue(int bar, int value)
{
    QScrollBar* sb = scrollBar(bar);
    if (!sb || value == sb->value())
        return;
    // Qt clamps to the range: at 95 with a maximum of 100, a request for 115 ends at 100.
    // changeCheck reads the value back, so it sees the 100.
    sb->setValue(value);
    changeCheck(bar);
}

int cScrollBars::LargeChange(int bar) const
{
    QScrollBar* sb = scrollBar(bar);
    return sb ? sb->pageStep() : 0;
}

void cScrollBars::setLargeChange(int bar, int value)
{
    // The page does not shorten the thumb's travel: Max stays where it is.
    if (QScrollBar* sb = scrollBar(bar))
        sb->setPageStep(value);
}

void cScrollBars::changeCheck(int bar)
{
    if (m_changes.Changed(bar, Value(bar)))
        emit Change(bar);
}

void cScrollBars::onAction(int bar, int action)
{
    QScrollBar* sb = scrollBar(bar);
    const int request = requestOf(action);
    if (!sb || request < 0)
        return;
    // The bar has moved its thumb but not yet its value: the rules decide the
    // value, and the bar then carries it out unchanged.
    const std::optional<int> position = PositionAfter(request, state(bar), sb->sliderPosition());
    if (!position)
        return;
    // The value is set before Scroll is emitted, so a handler that reads Value() gets the new
    // position. During a drag, Change may therefore come before Scroll.
    setValue(bar, *position);
    if (request == ThumbTrack)
        emit Scroll(bar);
}

void cScrollBars::onWheel(QWheelEvent* wheel)
{
    const int delta = wheel->angleDelta().y();
    if ((delta > 0 && m_wheelRest < 0) || (delta < 0 && m_wheelRest > 0))
        m_wheelRest = 0; // turned the other way: the partial notch is dropped
    m_wheelRest += delta;
    // Only whole notches count and the remainder is carried over: three turns of 50 give 0, 0 and
    // 120, leaving 30. Division rounds towards zero, so -150 gives -120 and leaves -30.
    const int whole = m_wheelRest / kNotch * kNotch;
    m_wheelRest -= whole;
    int amount = WheelAmount(whole, SmallChange(VerticalBar), m_wheelLines);
    // Emitted for each wheel event, before the bar moves, so a handler still reads the old
    // Value().
    emit MouseWheel(amount, VerticalBar);
    if (amount != 0)
        setValue(VerticalBar, Value(VerticalBar) + amount);
}

bool cScrollBars::eventFilter(QObject* watched, QEvent* event)
{
    // The members used below need a window; without one, events take their normal course.
    if (!m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) {
        // The area scrolls by the holder's rules only, never by its own.
        onWheel(static_cast<QWheelEvent*>(event));
        // Returning true consumes the event; otherwise the area would scroll a second time by
        // itself.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // Presses on the area or its viewport pass through this filter too; they give -1 and are
        // not reported.
        const int bar = watched == m_window->horizontalScrollBar() ? HorizontalBar
            : watched == m_window->verticalScrollBar()             ? VerticalBar
                                                                   : -1;
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (bar >= 0 && (button == Qt::LeftButton || button == Qt::RightButton))
            emit MouseDown(button == Qt::LeftButton ? 1 : 2, bar);
    }
    // A press is reported but not consumed, so the bar still handles it and its action reaches
    // onAction.
    return QObject::eventFilter(watched, event);
}
