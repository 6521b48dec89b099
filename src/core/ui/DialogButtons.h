#pragma once
// The OK and Cancel buttons at the foot of a dialog, made one way everywhere:
// right-aligned, OK the default button, named "OKButton" and "CancelButton"
// (the names the window registry and the tests find them by).
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace DialogButtons {

// A push button with the object name it is found by; not an auto-default
// button, so Enter on it does not stand for the dialog's default.
QPushButton* named(const QString& caption, const QString& name, QWidget* parent);

struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;
};

OkCancel okCancel(QWidget* parent, const QString& okCaption = QStringLiteral("OK"),
                  const QString& cancelCaption = QStringLiteral("Cancel"));

} // namespace DialogButtons
