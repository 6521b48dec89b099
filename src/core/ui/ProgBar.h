#pragma once
// The program's own progress bar: the connection bars of the main window and
// the bar of the upload window. It never rejects a value: every property is
// brought into its range, so Min < Max and Min <= Value <= Max always hold.
#include <QColor>
#include <QFrame>

class ProgBar : public QFrame {
    Q_OBJECT
    // Stored and read by these names, as the windows that hold a bar set them.
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor BarColor READ BarColor WRITE setBarColor)
    Q_PROPERTY(bool Vertical READ Vertical WRITE setVertical)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)

public:
    explicit ProgBar(QWidget* parent = nullptr);

    QColor BackColor() const { return m_backColor; }
    QColor BarColor() const { return m_barColor; }
    bool Vertical() const { return m_vertical; }
    int Max() const { return m_max; }
    int Min() const { return m_min; }
    int Value() const { return m_value; }
    int BorderStyle() const { return m_borderStyle; }

    void setBackColor(const QColor& color);
    void setBarColor(const QColor& color);
    // False: the bar grows from the left; True: from the bottom.
    void setVertical(bool vertical);
    // <= 0 becomes 1, not above Min becomes Min + 1; Value follows down.
    void setMax(int value);
    // >= Max becomes Max - 1, negative becomes 0; Value follows up.
    void setMin(int value);
    // Clamped to Min..Max.
    void setValue(int value);
    // 0 no border, 1 a fixed single border; clamped to 0..1.
    void setBorderStyle(int style);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_backColor;
    QColor m_barColor;
    bool m_vertical = false;
    int m_max = 100;
    int m_min = 0;
    int m_value = 50;
    int m_borderStyle = 1;
    bool m_pressed = false;
};
