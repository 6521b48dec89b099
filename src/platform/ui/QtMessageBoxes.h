#pragma once
#include "platform/MessageBoxes.h"

#include <QList>
#include <QPointer>

class QMessageBox;

namespace platform {

// Real message boxes: a modal QMessageBox with the buttons and icon of the style.
class QtMessageBoxes : public MessageBoxPresenter {
public:
    int show(const QString& text, int style, const QString& caption) override;
    // Each open box ends its nested event loop as its close box would.
    void closeOpenBoxes() override;

private:
    int exec(QMessageBox& box);
    QList<QPointer<QMessageBox>> m_open;
};

} // namespace platform
