/*
 * Shows three password boxes, hands their text to RemotePassword::change and reports the answer. A
 * guarded pointer holds the current dialog: form() fills it on demand and returns the same dialog
 * until it is closed. OK, Cancel, Esc and the close box all end in CancelButton_Click, which gives
 * up that pointer and schedules the deletion. An event filter on the boxes handles control keys
 * before the boxes see them.
 */
#include "remote/ui/RemotePasswordForm.h"

#include "core/Definitions.h"
#include "core/ui/DialogButtons.h"
#include "platform/MessageBoxes.h"
#include "remote/RemotePassword.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// QPointer turns null by itself when the object is deleted, also when the owner takes the dialog
// with it, so form() never returns a dangling pointer.
QPointer<RemotePasswordForm> g_form;
QPointer<QWidget> g_owner;

} // namespace

RemotePasswordForm* RemotePasswordForm::form(bool load)
{
    // With load false a missing dialog stays missing and the caller gets null.
    if (!g_form && load)
        g_form = new RemotePasswordForm(g_owner);
    return g_form.data();
}

void RemotePasswordForm::setOwner(QWidget* owner)
{
    g_owner = owner;
}

void RemotePasswordForm::unload()
{
    // Deletes at once, unlike the deferred deletion of CancelButton_Click; with no dialog loaded
    // it deletes null, which does nothing.
    delete g_form.data();
}

RemotePasswordForm::RemotePasswordForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("RemotePasswordForm"));
    setWindowTitle(QStringLiteral("Remote Password"));
    static const char* const kLabels[3] {"Old Remote Password:", "New Remote Password:", "Confirm Remote Password:"};
    static const char* const kBoxes[3] {"OldRemotePassword", "RemotePassword", "ConfirmRemotePassword"};
    auto* grid = new QGridLayout;
    QLineEdit* boxes[3] {};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new QLineEdit(this);
        boxes[i]->setObjectName(QString::fromLatin1(kBoxes[i]));
        boxes[i]->setEchoMode(QLineEdit::Password);
        boxes[i]->setMinimumWidth(180);
        boxes[i]->installEventFilter(this);
        auto* label = new QLabel(QString::fromLatin1(kLabels[i]), this);
        label->setBuddy(boxes[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    m_old = boxes[0];
    m_new = boxes[1];
    m_confirm = boxes[2];

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &RemotePasswordForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &RemotePasswordForm::CancelButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RemotePasswordForm::OKButton_Click()
{
    const QString result = RemotePassword::change(m_old->text(), m_new->text(), m_confirm->text());
    // The returned text is shown whatever the outcome, and the dialog closes afterwards, so
    // another try means opening it again.
    platform::msgBox(result, platform::MbOkOnly, Definitions::gProductName);
    m_old->clear();
    CancelButton_Click();
}

void RemotePasswordForm::CancelButton_Click()
{
    m_new->clear();
    m_confirm->clear();
    // deleteLater() acts only once control is back in the event loop. Without this reset,
    // form(true) could hand out the dialog that is about to be deleted. The comparison leaves a
    // newer dialog's pointer alone.
    if (g_form == this)
        g_form = nullptr;
    hide();
    deleteLater();
}

void RemotePasswordForm::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // QDialog::closeEvent calls reject() on a visible dialog, so this can be the second pass;
    // clearing, hiding and deleteLater() all bear repeating.
    if (event->isAccepted())
        CancelButton_Click();
}

bool RemotePasswordForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // A key with no text, such as an arrow, or with several characters becomes 0xffff and
        // takes the normal path.
        const ushort code = typed.size() == 1 ? typed.at(0).unicode() : 0xffff;
        // A character of code 1 is caught here, while code 22 is above the limit and reaches the
        // box.
        if (code < 16 && code != 8 && code != 9 && code != 13) {
            QWidget* next = nullptr;
            if (watched == m_old)
                next = m_new;
            else if (watched == m_new)
                next = m_confirm;
            else if (watched == m_confirm)
                next = findChild<QPushButton*>(QStringLiteral("OKButton"));
            if (next && next->isEnabled() && next->isVisible())
                next->setFocus();
            // The key is swallowed even when the focus could not move, so the control character
            // does not reach the box.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
