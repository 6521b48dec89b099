#include "platform/ui/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

int QtMessageBoxes::show(const QString& text, int style, const QString& caption)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    box.setText(text);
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
    const int chosen = box.exec();
    for (const auto& b : buttons)
        if (b.first == chosen)
            return b.second;
    // Closed by the window's close box: the cancelling answer where there is one.
    for (const auto& b : buttons)
        if (b.second == MbResultCancel || b.second == MbResultNo)
            return b.second;
    return buttons.first().second;
}

} // namespace platform
