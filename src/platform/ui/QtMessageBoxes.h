#pragma once
#include "platform/MessageBoxes.h"

#include <QList>
#include <QPointer>

class QMessageBox;
class QWidget;

namespace platform {

// Real message boxes: a modal QMessageBox with the buttons and icon of the
// style, owned by the program's main window once it stands.
class QtMessageBoxes : public MessageBoxPresenter {
public:
    // The main window, the owner of every box while it is shown.
    void setOwner(QWidget* owner);
    int show(const QString& text, int style, const QString& caption) override;
    // Each open box ends its nested event loop as its close box would.
    void closeOpenBoxes() override;

private:
    QWidget* owner() const;
    int ask(QMessageBox& box, const QString& text, int style, const QString& caption);
    int exec(QMessageBox& box);
    QList<QPointer<QMessageBox>> m_open;
    QPointer<QWidget> m_owner;
};

} // namespace platform
