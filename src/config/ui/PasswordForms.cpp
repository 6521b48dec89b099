/*
 * Runs the two password windows, which share one base class and differ in captions, lock, length
 * limit and key handling. form() creates a window on demand and keeps it in a file-level pointer;
 * the base class holds a reference to that same pointer and clears it on closing. OK hands the
 * three texts to Passwords::change, shows the answer and then leaves by the same path as Cancel.
 */
#include "config/ui/PasswordForms.h"

#include "config/Passwords.h"
#include "core/Definitions.h"
#include "core/ui/DialogButtons.h"
#include "platform/MessageBoxes.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Typed on the base class so that unloadNow can clear either one. A QPointer turns null by itself
// when its window or owner is destroyed.
QPointer<PasswordChangeForm> g_config;
QPointer<PasswordChangeForm> g_transmit;
QPointer<QWidget> g_configOwner;
QPointer<QWidget> g_transmitOwner;

} // namespace

// `slot` and `lock` are kept as references, so both must outlive the window; `design` is only read
// during construction. Labels and boxes are matched by index, in the order old, new, confirmation.
PasswordChangeForm::PasswordChangeForm(QWidget* owner, QPointer<PasswordChangeForm>& slot, const Design& design,
                                       const Passwords::Lock& lock, int maxLength)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_slot(slot)
    , m_lock(lock)
{
    setObjectName(QString::fromLatin1(design.name));
    setWindowTitle(QString::fromLatin1(design.caption));
    auto* grid = new QGridLayout;
    QLineEdit* boxes[3] {};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new QLineEdit(this);
        boxes[i]->setObjectName(QString::fromLatin1(design.boxes[i]));
        boxes[i]->setEchoMode(QLineEdit::Password);
        boxes[i]->setMinimumWidth(180);
        // A limit of 0 leaves QLineEdit's own maximum in place.
        if (maxLength > 0)
            boxes[i]->setMaxLength(maxLength);
        auto* label = new QLabel(QString::fromLatin1(design.labels[i]), this);
        label->setBuddy(boxes[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    m_old = boxes[0];
    m_new = boxes[1];
    m_confirm = boxes[2];

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &PasswordChangeForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &PasswordChangeForm::CancelButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The answer is shown whether or not the change went through, and the window closes either way, so
// another try starts with a new window.
void PasswordChangeForm::OKButton_Click()
{
    const QString result = Passwords::change(m_lock, m_old->text(), m_new->text(), m_confirm->text());
    platform::msgBox(result, platform::MbOkOnly, Definitions::gProductName);
    m_old->clear();
    CancelButton_Click();
}

// The common exit for OK, Cancel, Esc and the close box. It never reaches QDialog::reject, so the
// finished signal is not sent.
void PasswordChangeForm::CancelButton_Click()
{
    m_new->clear();
    m_confirm->clear();
    unloadNow();
}

void PasswordChangeForm::closeEvent(QCloseEvent* event)
{
    // For a visible dialog the base handler calls reject(), which already runs CancelButton_Click.
    // The second run below finds the boxes empty and the window hidden, and changes nothing more.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        CancelButton_Click();
}

void PasswordChangeForm::unloadNow()
{
    // deleteLater destroys the window only once control is back in the event loop. Clearing the
    // slot now lets form(true) build a new window at once instead of returning the dying one. The
    // comparison keeps a slot that already holds another window.
    if (m_slot == this)
        m_slot = nullptr;
    hide();
    deleteLater();
}

// ---- Configuration password ----------------------------------------------------

ConfigPasswordForm::ConfigPasswordForm(QWidget* owner)
    : PasswordChangeForm(owner, g_config,
                         Design {"ConfigPasswordForm",
                                 "Config Password",
                                 {"Old Config password:", "New Config password:", "Confirm Config Password:"},
                                 {"OldConfigPassword", "ConfigPassword", "ConfirmConfigPassword"}},
                         Passwords::configLock(), 0)
{
}

ConfigPasswordForm* ConfigPasswordForm::form(bool load)
{
    if (!g_config && load)
        g_config = new ConfigPasswordForm(g_configOwner);
    // The cast holds because this function is the only place that fills the slot, and it stores a
    // ConfigPasswordForm.
    return static_cast<ConfigPasswordForm*>(g_config.data());
}

void ConfigPasswordForm::setOwner(QWidget* owner)
{
    // Takes effect for the next window created; one already open keeps its parent.
    g_configOwner = owner;
}

// ---- Transmit password ------------------------------------------------------------

TransmitPasswordForm::TransmitPasswordForm(QWidget* owner)
    : PasswordChangeForm(owner, g_transmit,
                         Design {"TransmitPasswordForm",
                                 "Transmit Password",
                                 {"Old Transmit Password:", "New Transmit Password:", "Confirm Transmit Password:"},
                                 {"OldTransmitPassword", "TransmitPassword", "ConfirmTransmitPassword"}},
                         Passwords::transmitLock(),
                         // A longer one could be stored but never typed into the
                         // verification box, and nothing could be sent.
                         Passwords::kTransmitPasswordMaxLength)
{
    // The base constructor has already created the boxes, so they can be watched from here.
    for (QLineEdit* box : {m_old, m_new, m_confirm})
        box->installEventFilter(this);
}

TransmitPasswordForm* TransmitPasswordForm::form(bool load)
{
    if (!g_transmit && load)
        g_transmit = new TransmitPasswordForm(g_transmitOwner);
    return static_cast<TransmitPasswordForm*>(g_transmit.data());
}

void TransmitPasswordForm::setOwner(QWidget* owner)
{
    g_transmitOwner = owner;
}

bool TransmitPasswordForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Keys that give no text or several characters become 0xffff and so pass the test below
        // untouched.
        const ushort code = typed.size() == 1 ? typed.at(0).unicode() : 0xffff;
        // Code 1 is swallowed and moves the focus on, while 8, 13 or 22 goes through to the box as
        // usual.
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
            return true;
        }
    }
    return PasswordChangeForm::eventFilter(watched, event);
}
