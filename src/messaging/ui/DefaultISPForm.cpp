/*
 * Lets the operator choose the default e-mail provider from those listed for the current ocean
 * region. form(true) builds the dialog and runs Form_Load once, which reads the provider file and
 * the stored default. OK hands the text to DefaultIsp::storeDefault with the names it may accept,
 * and the composer's address rows are laid out again after a successful store.
 */
#include "messaging/ui/DefaultISPForm.h"
#include "core/ui/WindowRegistry.h"

#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "messaging/ComposerAddressRows.h"
#include "messaging/DefaultIsp.h"
#include "messaging/IspTable.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPointer<DefaultISPForm> g_form;

} // namespace

DefaultISPForm::DefaultISPForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("DefaultISPForm"));
    setWindowTitle(DefaultIsp::kCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("ISPComboBox"));
    m_combo->setEditable(true);
    // The box is editable, and this keeps typed text from being added to the list. What was typed
    // is judged only on OK.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(220);
    auto* label = new QLabel(QStringLiteral("Default ISP:"), this);
    label->setBuddy(m_combo);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(m_ok, &QPushButton::clicked, this, &DefaultISPForm::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &DefaultISPForm::CancelButton_Click);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_combo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A form that is already loaded comes back as it stands, without reading the file or the default
// again. The caller has to show it.
DefaultISPForm* DefaultISPForm::form(bool load)
{
    if (!g_form && load) {
        g_form = new DefaultISPForm(WindowRegistry::mainWindow());
        g_form->Form_Load();
    }
    return g_form;
}

void DefaultISPForm::unload()
{
    if (g_form) {
        g_form->hide();
        delete g_form.data();
    }
}

// A failed read queues a message, and the form is still filled from the provider table. The
// session must exist by now, as its current ocean selects the names.
void DefaultISPForm::Form_Load()
{
    if (!FileHandling::ReadIspFile())
        Module1::QueueMessageBox(DefaultIsp::kLoadErrorText, QStringLiteral("Error"));
    const QString current = FileHandling::GetIniValue(QStringLiteral("[Default ISP]"));
    m_listed = DefaultIsp::namesForOcean(Module1::gSession->CurrentOcean());
    // Only this copy is sorted for display; m_listed keeps the order it was given.
    QStringList sorted = m_listed;
    sorted.sort(Qt::CaseInsensitive);
    m_combo->clear();
    m_combo->addItems(sorted);
    // A default that is no longer in the table shows as empty; it is not
    // stored until OK.
    m_combo->setCurrentIndex(-1);
    m_current = FileHandling::GetISPData(current) >= 0 ? current : QString();
    m_combo->setEditText(m_current);
}

// When the text is refused the form stays open and the composer's rows are left alone. For
// example, a stored default that is missing from this ocean's list is still accepted, because
// m_current is added to it.
void DefaultISPForm::OKButton_Click()
{
    // The provider already chosen stays acceptable where it has no LES.
    QStringList acceptable = m_listed;
    if (!m_current.isEmpty())
        acceptable << m_current;
    if (!DefaultIsp::storeDefault(m_combo->currentText(), acceptable))
        return;
    hide();
    close();
    composerAddressRows().layOut();
}

// Leaves without storing; Form_Load has only read the default.
void DefaultISPForm::CancelButton_Click()
{
    hide();
    close();
}
