#include "link/ui/CommandForm.h"

#include "link/CommandWindows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CommandForm::CommandForm(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("CommandForm"));
    setWindowTitle(QStringLiteral("Form1"));

    auto* label = new QLabel(QStringLiteral("Send command"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_commandLine = new QLineEdit(this);
    m_commandLine->setObjectName(QStringLiteral("CommandLine"));
    m_command1 = new QPushButton(QStringLiteral("Ok"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &CommandForm::Command1_Click);

    auto* row = new QHBoxLayout;
    row->addWidget(m_commandLine, 1);
    row->addWidget(m_command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
}

CommandForm* CommandForm::Show(QWidget* owner)
{
    static QPointer<CommandForm> open;
    if (!open) {
        open = new CommandForm(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void CommandForm::Command1_Click()
{
    CommandWindows::SendCommandLine(m_commandLine->text());
    close();
}
