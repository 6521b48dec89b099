/*
 * Exercises the reception error counters by hand through MessageHandling. Either button takes the
 * file number from the input field, changes the counter in the list the check box selects, then
 * reads the list and count back. The window keeps no counts of its own, so what it shows is what
 * MessageHandling reports.
 */
#include "messaging/ui/TestForm.h"

#include "messaging/MessageHandling_RxErrors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TestForm::TestForm(QWidget* owner)
    : SingleDialog<TestForm>(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Form1"));
    auto* grid = new QGridLayout(this);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("InputField"));
    m_output = new QLineEdit(this);
    m_output->setObjectName(QStringLiteral("OutputField"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("CountLabel"));
    m_msgChoice = new QCheckBox(QStringLiteral("Msg error"), this);
    m_msgChoice->setObjectName(QStringLiteral("MsgEgcChoice"));
    auto* add = new QPushButton(QStringLiteral("Add error"), this);
    add->setObjectName(QStringLiteral("AddError"));
    auto* del = new QPushButton(QStringLiteral("Del error"), this);
    del->setObjectName(QStringLiteral("DelError"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command3"));
    // Enter in a text field presses OK and so changes no counter.
    ok->setDefault(true);
    grid->addWidget(m_input, 0, 0);
    grid->addWidget(m_msgChoice, 0, 1);
    grid->addWidget(add, 1, 0);
    grid->addWidget(del, 1, 1);
    grid->addWidget(m_output, 2, 0, 1, 2);
    grid->addWidget(m_count, 3, 0);
    grid->addWidget(ok, 3, 1);
    connect(add, &QPushButton::clicked, this, [this] { AddError_Click(); });
    connect(del, &QPushButton::clicked, this, [this] { DelError_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { reject(); });
}

// Takes the whole signed 16-bit range, so the cast cannot change the value: 32767 is returned as
// it is, while 32768, like an empty field, writes 100 into the box and returns 100.
qint16 TestForm::fileNumber()
{
    bool ok = false;
    const int n = m_input->text().trimmed().toInt(&ok);
    if (!ok || n < -32768 || n > 32767) {
        m_input->setText(QStringLiteral("100"));
        return 100;
    }
    return qint16(n);
}

quint8 TestForm::kind() const
{
    return m_msgChoice->isChecked() ? MessageHandling::kRxErrorKindMessage : MessageHandling::kRxErrorKindEgc;
}

void TestForm::showList(qint16 number)
{
    m_output->setText(MessageHandling::ReadRxErrorList(kind()));
    m_count->setText(QString::number(MessageHandling::GetRxErrorCount(kind(), number)));
}

void TestForm::AddError_Click()
{
    // Read once, before the counter changes, so that the number counted and the number shown are
    // the same even when the fallback replaced the text.
    const qint16 number = fileNumber();
    MessageHandling::IncRxErrorCount(kind(), number);
    showList(number);
}

void TestForm::DelError_Click()
{
    const qint16 number = fileNumber();
    MessageHandling::ClearRxErrorCount(kind(), number);
    showList(number);
}
