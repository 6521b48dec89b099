#include "views/ui/VerifyTransmitPasswordForm.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Passwords.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/DialogButtons.h"
#include "platform/MessageBoxes.h"
#include "views/ui/SendingForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPointer<VerifyTransmitPasswordForm> g_form;

const QString kSection = QStringLiteral("Config");
const QString kKey = QStringLiteral("Transmit Password");

} // namespace

VerifyTransmitPasswordForm* VerifyTransmitPasswordForm::form(bool load)
{
    if (!g_form && load)
        g_form = new VerifyTransmitPasswordForm;
    return g_form;
}

bool VerifyTransmitPasswordForm::isLoaded()
{
    return !g_form.isNull();
}

void VerifyTransmitPasswordForm::unload()
{
    delete g_form.data();
}

VerifyTransmitPasswordForm::VerifyTransmitPasswordForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VerifyTransmitPasswordForm"));
    setWindowTitle(QStringLiteral("Password verification"));
    auto* label = new QLabel(QStringLiteral("Please enter Transmit Password:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(20);
    m_password->installEventFilter(this);
    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    QPushButton* ok = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &VerifyTransmitPasswordForm::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &VerifyTransmitPasswordForm::CancelButton_Click);
}

VerifyTransmitPasswordForm::~VerifyTransmitPasswordForm() = default;

void VerifyTransmitPasswordForm::showEmpty()
{
    m_password->clear();
    show();
    raise();
    activateWindow();
    if (m_password->isEnabled() && m_password->isVisible())
        m_password->setFocus();
}

void VerifyTransmitPasswordForm::OKButton_Click()
{
    const QString stored = UsefullRoutines::GetSettingEx(Definitions::gProductName, kSection, kKey);
    const QString typed = m_password->text();
    bool needsRehash = false;
    if (!UsefullRoutines::VerifyStoredPassword(stored, typed, &needsRehash)) {
        m_password->clear();
        platform::msgBox(QStringLiteral("Invalid Transmit Password!"), platform::MbOkOnly, Definitions::gProductName);
        return;
    }
    // A value stored by an older version is stored again as a hash.
    if (needsRehash)
        UsefullRoutines::SaveSettingEx(Definitions::gProductName, kSection, kKey, UsefullRoutines::HashPassword(typed));
    m_password->clear();
    Module1::ShowSendingForm();
    CancelButton_Click();
}

void VerifyTransmitPasswordForm::CancelButton_Click()
{
    m_password->clear();
    hide();
    deleteLater();
}

void VerifyTransmitPasswordForm::reject()
{
    CancelButton_Click();
}

bool VerifyTransmitPasswordForm::eventFilter(QObject* watched, QEvent* event)
{
    // A control character below 16 other than backspace (Enter among them)
    // is swallowed and acts as OK.
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && typed.at(0).unicode() < 16 && typed.at(0).unicode() != 8) {
            OKButton_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
