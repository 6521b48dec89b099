#pragma once
#include "platform/MessageBoxes.h"

namespace platform {

// Real message boxes: a modal QMessageBox with the buttons and icon of the style.
class QtMessageBoxes : public MessageBoxPresenter {
public:
    int show(const QString& text, int style, const QString& caption) override;
};

} // namespace platform
