#include "platform/ui/QtMessageBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

// The box wraps a text wider than about 500 pixels at a width of its own
// choosing, which breaks lines the text has already broken where they were
// meant to end. The text's label is made as wide as its widest line, so those
// lines stay whole, as far as the box may grow: never wider than the screen
// less 480 pixels (at most 1000), or the whole screen when that is 1024 or
// less; 100 of that are left for the icon and the margins.
void keepWrittenLines(QMessageBox& box, const QString& text)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (!label || !screen)
        return;
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int screenWidth = screen->availableGeometry().width();
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    label->setMinimumWidth(std::min(widest, boxLimit - 100));
}

// The box belongs to the main window, as its dialogs do: modal, over it, with
// no taskbar entry and no minimise or maximise button of its own. It stands
// above other programs' windows only while an alarm window is up (the
// program's watcher of waiting windows sees to that). It is placed in the
// middle of the window that is active when it opens, on the screen.
void placeOverActiveWindow(QMessageBox& box, QWidget* window)
{
    if (!window)
        return;
    QRect area(QPoint(), box.sizeHint());
    area.moveCenter(window->window()->frameGeometry().center());
    if (const QScreen* screen = window->screen()) {
        const QRect free = screen->availableGeometry();
        area.moveLeft(std::max(free.left(), std::min(area.left(), free.right() + 1 - area.width())));
        area.moveTop(std::max(free.top(), std::min(area.top(), free.bottom() + 1 - area.height())));
    }
    box.move(area.topLeft());
}

} // namespace

void QtMessageBoxes::setOwner(QWidget* owner)
{
    m_owner = owner;
}

QWidget* QtMessageBoxes::owner() const
{
    // Before the main window shows, or while it is minimised, a box of its
    // own would not be seen: the box stands alone then.
    if (m_owner && m_owner->isVisible() && !m_owner->isMinimized())
        return m_owner;
    return nullptr;
}

int QtMessageBoxes::show(const QString& text, int style, const QString& caption)
{
    // On the heap: the owner may be deleted while the box waits (the program
    // ending), and takes the box with it; the answer is then the close box's.
    QPointer<QMessageBox> box = new QMessageBox(owner());
    box->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    const int answer = ask(*box, text, style, caption);
    delete box.data();
    return answer;
}

int QtMessageBoxes::ask(QMessageBox& box, const QString& text, int style, const QString& caption)
{
    QPointer<QMessageBox> alive(&box);
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    box.setText(text);
    keepWrittenLines(box, text);
    if (style == MbYesYesToAllNoToAll) {
        box.setIcon(QMessageBox::Question);
        QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        QPushButton* yesToAll = box.addButton(QStringLiteral("Yes to all"), QMessageBox::YesRole);
        QPushButton* noToAll = box.addButton(QStringLiteral("No to all"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(noToAll);
        exec(box);
        if (!alive)
            return closedAnswer(style);
        if (box.clickedButton() == yes)
            return MbResultYes;
        if (box.clickedButton() == yesToAll)
            return 7;
        return MbResultCancel; // "No to all", also when the box is closed
    }
    switch (style & 0x70) {
    case MbCritical: box.setIcon(QMessageBox::Critical); break;
    case MbQuestion: box.setIcon(QMessageBox::Question); break;
    case MbExclamation: box.setIcon(QMessageBox::Warning); break;
    case MbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QList<QPair<QMessageBox::StandardButton, int>> buttons;
    switch (style & 0x0F) {
    case MbOkCancel: buttons = {{QMessageBox::Ok, MbResultOk}, {QMessageBox::Cancel, MbResultCancel}}; break;
    case MbAbortRetryIgnore: buttons = {{QMessageBox::Abort, MbResultAbort}, {QMessageBox::Retry, MbResultRetry}, {QMessageBox::Ignore, MbResultIgnore}}; break;
    case MbYesNoCancel: buttons = {{QMessageBox::Yes, MbResultYes}, {QMessageBox::No, MbResultNo}, {QMessageBox::Cancel, MbResultCancel}}; break;
    case MbYesNo: buttons = {{QMessageBox::Yes, MbResultYes}, {QMessageBox::No, MbResultNo}}; break;
    case MbRetryCancel: buttons = {{QMessageBox::Retry, MbResultRetry}, {QMessageBox::Cancel, MbResultCancel}}; break;
    default: buttons = {{QMessageBox::Ok, MbResultOk}}; break;
    }
    for (const auto& b : buttons)
        box.addButton(b.first);
    int defaultIndex = (style & MbDefaultButton3) ? 2 : (style & MbDefaultButton2) ? 1 : 0;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].first);
    const int chosen = exec(box);
    if (!alive)
        return closedAnswer(style);
    for (const auto& b : buttons)
        if (b.first == chosen)
            return b.second;
    // Closed by the window's close box: the cancelling answer where there is one.
    return closedAnswer(style);
}

int QtMessageBoxes::exec(QMessageBox& box)
{
    placeOverActiveWindow(box, QApplication::activeWindow());
    m_open.append(&box);
    QPointer<QMessageBox> alive(&box);
    const int chosen = box.exec();
    m_open.removeIf([](const QPointer<QMessageBox>& open) { return open.isNull(); });
    if (alive)
        m_open.removeOne(&box);
    return chosen;
}

void QtMessageBoxes::closeOpenBoxes()
{
    // done() hides the box and asks its loop to end; the loop returns once
    // the event being handled now (the request to end) is over.
    for (const QPointer<QMessageBox>& box : m_open) {
        if (box)
            box->done(0);
    }
}

} // namespace platform
