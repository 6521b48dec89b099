/*
 * Draws its own fill in proportion to the range and reports left clicks. The setters bring a value
 * into range, store it and call update(), so drawing happens later, in paintEvent, from the stored
 * fields. The constructor runs the colour and border setters once, because the field defaults
 * alone do not reach the palette or the frame.
 */
#include "core/ui/ProgBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

ProgBar::ProgBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ProgBar"));
    m_backColor = palette().color(QPalette::Button);
    m_barColor = palette().color(QPalette::Highlight);
    setAutoFillBackground(true);
    setBackColor(m_backColor);
    setBorderStyle(m_borderStyle);
}

void ProgBar::setBackColor(const QColor& color)
{
    // There is no early return for an unchanged colour: the constructor passes the colour already
    // stored, and the palette must still be set.
    m_backColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    update();
}

void ProgBar::setBarColor(const QColor& color)
{
    if (color == m_barColor)
        return;
    m_barColor = color;
    update();
}

void ProgBar::setVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    update();
}

void ProgBar::setMax(int value)
{
    // The two corrections build on each other: with Min 20, a Max of -5 becomes 1 and then 21, and
    // a Value of 50 drops to 21.
    if (value <= 0)
        value = 1;
    if (value <= m_min)
        value = m_min + 1; // m_min < m_max <= INT_MAX, so this cannot overflow
    const int newValue = std::min(m_value, value);
    if (value == m_max && newValue == m_value)
        return;
    m_max = value;
    m_value = newValue;
    update();
}

void ProgBar::setMin(int value)
{
    // Max is at least 1, so Max - 1 is never negative.
    if (value >= m_max)
        value = m_max - 1;
    if (value < 0)
        value = 0;
    const int newValue = std::max(m_value, value);
    if (value == m_min && newValue == m_value)
        return;
    m_min = value;
    m_value = newValue;
    update();
}

void ProgBar::setValue(int value)
{
    // The status panel sets its bars ten times a second: repaint only a change.
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void ProgBar::setBorderStyle(int style)
{
    m_borderStyle = std::clamp(style, 0, 1);
    if (m_borderStyle == 1) {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameShape(QFrame::NoFrame);
    }
    update();
}

void ProgBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect area = contentsRect();
    if (area.isEmpty())
        return;
    // The bar's share of the area; a range that is not positive counts as 100
    // units, as the control's own scale does.
    const qint64 range = qint64(m_max) - m_min > 0 ? qint64(m_max) - m_min : 100;
    const qint64 length = std::clamp<qint64>(qint64(m_value) - m_min, 0, range);

    QPainter painter(this);
    painter.fillRect(area, m_backColor);
    if (length <= 0)
        return;
    if (m_vertical) {
        // Multiplied in 64 bits before dividing, so a wide range cannot overflow; height 50 at 1
        // of 3 gives 16 rows.
        const int h = int(area.height() * length / range);
        // bottom() is the last row inside the area, hence the + 1: with bottom 50 and h 20 the
        // fill starts at row 31.
        painter.fillRect(QRect(area.left(), area.bottom() - h + 1, area.width(), h), m_barColor);
    } else {
        const int w = int(area.width() * length / range);
        painter.fillRect(QRect(area.left(), area.top(), w, area.height()), m_barColor);
    }
}

void ProgBar::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void ProgBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The left button must go down and come up over the bar. Click is emitted last, once m_pressed
    // is cleared and the base class is done.
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QFrame::mouseReleaseEvent(event);
    if (clicked)
        emit Click();
}
