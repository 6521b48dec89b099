/*
 * Lets the operator type a folder name and checks it before the dialog may close as accepted. OK
 * goes through isValidDirectoryName, while Cancel, Esc and the close box share CancelButton_Click.
 * Nothing is created on disk here; the caller acts on the dialog's result and the text left in the
 * field.
 */
#include "core/ui/NewDirectoryForm.h"
#include "core/ui/DialogButtons.h"

#include "platform/MessageBoxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
}

NewDirectoryForm::NewDirectoryForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("NewDirectoryForm"));
    setWindowTitle(QStringLiteral("New Directory"));

    auto* label = new QLabel(QStringLiteral("Please enter new directory name:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("InputText"));

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &NewDirectoryForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &NewDirectoryForm::CancelButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_input);
    layout->addLayout(buttons.row);
}

bool NewDirectoryForm::isValidDirectoryName(const QString& name)
{
    // One forbidden character is enough: "a/b" fails at the slash. An empty name has no character
    // to fail on and passes.
    for (const QChar c : name) {
        if (kForbidden.contains(c))
            return false;
    }
    return true;
}

void NewDirectoryForm::OKButton_Click()
{
    if (!isValidDirectoryName(m_input->text())) {
        platform::msgBox(QStringLiteral("A directoryname cannot contain any of the following characters:\r\n\r\n")
                             + QString(30, QLatin1Char(' ')) + QStringLiteral("; \\ / : * ? \" < > |"),
                         platform::MbInformation, QStringLiteral("Invalid Directory Name."));
        return;
    }
    accept();
}

void NewDirectoryForm::CancelButton_Click()
{
    m_input->clear();
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void NewDirectoryForm::reject()
{
    CancelButton_Click();
}
