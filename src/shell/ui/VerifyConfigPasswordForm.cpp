/*
 * Keeps a single password dialog, which MainForm can look up or create through the function that
 * registerWindow() hands it. On OK the typed text is checked against the stored password: a
 * mismatch leaves the dialog open for another try, a match runs the waiting action and then closes
 * it. Closing deletes the object and so empties the shared pointer, after which form(true) builds
 * a fresh dialog.
 */
#include "shell/ui/VerifyConfigPasswordForm.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Passwords.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/DialogButtons.h"
#include "platform/MessageBoxes.h"
#include "shell/ConfigLock.h"
#include "shell/ui/MainForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// QPointer turns null by itself when the dialog is destroyed, so no other code has to reset it.
QPointer<VerifyConfigPasswordForm> g_form;
}

VerifyConfigPasswordForm::VerifyConfigPasswordForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(ConfigLock::kVerifyDialog);
    setWindowTitle(QStringLiteral("Password verification"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* label = new QLabel(QStringLiteral("Please enter Config Password:"), this);
    label->setObjectName(QStringLiteral("PasswordLabel"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    label->setBuddy(m_password);
    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &VerifyConfigPasswordForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &VerifyConfigPasswordForm::CancelButton_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_password->setMinimumWidth(240);
}

// With load false this only looks: it returns the open dialog or null and creates nothing.
VerifyConfigPasswordForm* VerifyConfigPasswordForm::form(bool load)
{
    if (!g_form && load)
        g_form = new VerifyConfigPasswordForm(MainForm::instance());
    return g_form;
}

// Deletes immediately, unlike close(), so it is not for use from the dialog's own button handlers.
void VerifyConfigPasswordForm::unload()
{
    if (g_form) {
        g_form->hide();
        delete g_form.data();
    }
}

void VerifyConfigPasswordForm::registerWindow()
{
    MainForm::registerWindow(ConfigLock::kVerifyDialog, [](bool load) -> QWidget* { return form(load); });
}

void VerifyConfigPasswordForm::OKButton_Click()
{
    const QString typed = m_password->text();
    bool rehash = false;
    if (!UsefullRoutines::VerifyStoredPassword(ConfigLock::StoredConfigPassword(), typed, &rehash)) {
        platform::msgBox(kInvalidText, platform::MbOkOnly, Definitions::gProductName);
        m_password->clear();
        return;
    }
    // The hash is made from the typed text because that text has just been proved equal to the
    // stored password.
    if (rehash)
        UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Config"),
                                       QStringLiteral("Config Password"), UsefullRoutines::HashPassword(typed));
    // The field is emptied before the action runs, as the dialog stays open until the action has
    // returned.
    m_password->clear();
    ConfigLock::RunAcceptedAction();
    hide();
    close();
}

void VerifyConfigPasswordForm::CancelButton_Click()
{
    m_password->clear();
    hide();
    close();
}
