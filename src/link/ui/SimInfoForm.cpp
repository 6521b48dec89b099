#include "link/ui/SimInfoForm.h"

#include "link/CommandWindows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SimInfoForm::SimInfoForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("SimInfoForm"));
    setWindowTitle(QStringLiteral("Simulate Infos"));

    auto* fieldLabel = new QLabel(QStringLiteral("Simulate Info/Error:"), this);
    fieldLabel->setObjectName(QStringLiteral("Label1"));
    m_infonumberField = new QLineEdit(this);
    m_infonumberField->setObjectName(QStringLiteral("InfonumberField"));
    m_infonumberField->setAlignment(Qt::AlignRight);
    m_infonumberField->setMaxLength(4);
    auto* note = new QLabel(QStringLiteral("This only works on Q726, and user authority level must be DEVL"), this);
    note->setObjectName(QStringLiteral("Label2"));

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Enter in the field acts as OK through the field itself; no button may
    // take it as well.
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &SimInfoForm::OKButton_Click);
    connect(m_cancelButton, &QPushButton::clicked, this, &SimInfoForm::CancelButton_Click);
    connect(m_infonumberField, &QLineEdit::returnPressed, this, &SimInfoForm::OKButton_Click);

    auto* field = new QHBoxLayout;
    field->addWidget(fieldLabel);
    field->addWidget(m_infonumberField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addWidget(note);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

SimInfoForm* SimInfoForm::Show(QWidget* owner)
{
    static QPointer<SimInfoForm> open;
    if (!open) {
        open = new SimInfoForm(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void SimInfoForm::OKButton_Click()
{
    if (CommandWindows::SimulateNotice(m_infonumberField->text()) == CommandWindows::SimInfoOutcome::Close)
        CancelButton_Click();
}

void SimInfoForm::CancelButton_Click()
{
    close();
}
