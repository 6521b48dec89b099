/*
 * Edits the table of e-mail providers, FileHandling::gIspList, one provider at a time. The name in
 * m_name says which record the boxes belong to: choosing another row, starting a new provider or
 * pressing OK first stores the boxes under that name with SaveIsp. OK writes the table to the
 * file, while Cancel and Esc read the file again to drop the edits. Both ways end in finishClose,
 * which also refreshes the default provider's address fields and the composer's rows.
 */
#include "messaging/ui/EMailServicesForm.h"
#include "core/ui/WindowRegistry.h"

#include "core/MessageQueue.h"
#include "messaging/ComposerAddressRows.h"
#include "messaging/DefaultIsp.h"
#include "messaging/IspTable.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QPointer<EMailServicesForm> g_form;

// "|" separates the fields of "isp.dat", which has no escape for it.
const QRegularExpression kNoBar(QStringLiteral("[^|]*"));
// A LES id: one to three digits, or none.
const QRegularExpression kLesId(QStringLiteral("[0-9]{0,3}"));

} // namespace

EMailServicesForm::EMailServicesForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("EMailServicesForm"));
    setWindowTitle(QStringLiteral("E-Mail Service Providers"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Ties each toolbar action to its member function; the key becomes the action's object name.
    auto tool = [this](const char* key, const char* text, void (EMailServicesForm::*handler)()) {
        QAction* a = m_toolbar->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(key));
        connect(a, &QAction::triggered, this, handler);
    };
    tool("addprovider", "New Provider", &EMailServicesForm::NewProvider);
    tool("deleteprovider", "Delete Provider", &EMailServicesForm::DeleteProvider);
    tool("loaddefault", "Load Default", &EMailServicesForm::LoadDefault);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ISPListBox"));
    // Sorting means that a row number is not an index into gIspList, so records are looked up by
    // the row's text.
    m_list->setSortingEnabled(true);
    connect(m_list, &QListWidget::itemClicked, this, [this] { ISPListBox_Click(); });

    // The rule is checked while typing, so a "|" in a text box or a fourth digit in a LES box is
    // refused on the spot.
    auto box = [this](const char* name, const QRegularExpression& rule) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(new QRegularExpressionValidator(rule, e));
        return e;
    };
    m_name = box("ProvName", kNoBar);
    // The name is the key under which the boxes are stored, so it is locked except while
    // NewProvider waits for a new one.
    m_name->setReadOnly(true);
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("NameAddButton"));
    m_add->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &EMailServicesForm::NameAddButton_Click);
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (m_add->isEnabled())
            NameAddButton_Click();
    });
    m_west = box("WestNo", kLesId);
    m_east = box("EastNo", kLesId);
    m_pacific = box("PacificNo", kLesId);
    m_indian = box("IndianNo", kLesId);
    m_to = box("ToText", kNoBar);
    m_cc = box("CCText", kNoBar);
    m_bcc = box("BccText", kNoBar);
    m_subject = box("SubjectText", kNoBar);
    m_stx = box("StxText", kNoBar);
    m_addressType = new QComboBox(this);
    m_addressType->setObjectName(QStringLiteral("AddressTypeCombo"));
    // The two entries are suggestions: other text can be typed as long as it has no "|".
    m_addressType->setEditable(true);
    m_addressType->addItems({QStringLiteral("SAC"), QStringLiteral("X.25")});
    m_addressType->setCurrentIndex(-1);
    m_addressType->setValidator(new QRegularExpressionValidator(kNoBar, m_addressType));
    m_address = box("AddressText", kNoBar);
    m_delimiter = box("DelimiterText", kNoBar);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &EMailServicesForm::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &EMailServicesForm::CancelButton_Click);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("E-Mail Service Providers:"), this));
    left->addWidget(m_list);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_add);
    auto* les = new QGridLayout;
    les->addWidget(new QLabel(QStringLiteral("West:"), this), 0, 0);
    les->addWidget(m_west, 0, 1);
    les->addWidget(new QLabel(QStringLiteral("East:"), this), 0, 2);
    les->addWidget(m_east, 0, 3);
    les->addWidget(new QLabel(QStringLiteral("Pacific:"), this), 1, 0);
    les->addWidget(m_pacific, 1, 1);
    les->addWidget(new QLabel(QStringLiteral("Indian:"), this), 1, 2);
    les->addWidget(m_indian, 1, 3);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Provider name"), nameRow);
    fields->addRow(les);
    fields->addRow(QStringLiteral("To:"), m_to);
    fields->addRow(QStringLiteral("Cc:"), m_cc);
    fields->addRow(QStringLiteral("Bcc:"), m_bcc);
    fields->addRow(QStringLiteral("Subject:"), m_subject);
    fields->addRow(QStringLiteral("Message Prefix:"), m_stx);
    fields->addRow(QStringLiteral("Address Type:"), m_addressType);
    fields->addRow(QStringLiteral("Address:"), m_address);
    fields->addRow(QStringLiteral("Delimiter"), m_delimiter);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(fields, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolbar);
    layout->addLayout(body);
    layout->addLayout(buttons);
    resize(640, 440);
}

// Form_Load runs only when the form is created. A form that is already loaded keeps its list and
// any edits.
EMailServicesForm* EMailServicesForm::form(bool load)
{
    if (!g_form && load) {
        g_form = new EMailServicesForm(WindowRegistry::mainWindow());
        g_form->Form_Load();
    }
    return g_form;
}

// m_closing is set first so that a close or reject during the unloading does not run finishClose,
// which would read the file and lay out the composer again.
void EMailServicesForm::unload()
{
    if (g_form) {
        g_form->m_closing = true;
        g_form->hide();
        delete g_form.data();
    }
}

// The list and boxes are set up even when the read fails, so the form still opens in a usable
// state. After a good read the first provider is selected and its data shown.
void EMailServicesForm::Form_Load()
{
    const bool read = FileHandling::ReadIspFile();
    EmailServicesFormInit();
    if (!read) {
        Module1::QueueMessageBox(DefaultIsp::kLoadErrorText, QStringLiteral("Error"));
        return;
    }
    if (m_list->count() > 0)
        selectRow(0);
}

// Refills the list with the names from the file and shows the form. If the names cannot be read,
// the list stays as it is.
void EMailServicesForm::LoadIspList()
{
    EMailServicesForm* f = form(true);
    QStringList names;
    if (DefaultIsp::namesInFile(&names)) {
        f->m_list->clear();
        f->m_list->addItems(names);
    }
    DefaultIsp::copyToNewIsp();
    f->show();
    f->raise();
}

// The boxes that are cleared and enabled together. The name and the address type are left out and
// handled separately by the callers, and a new data box has to be added here to be treated like
// the rest.
QList<QLineEdit*> EMailServicesForm::dataBoxes() const
{
    return {m_west, m_east, m_pacific, m_indian, m_to, m_cc, m_bcc, m_subject, m_stx, m_address, m_delimiter};
}

// Stores the boxes in the table in memory under the name shown; callers first make sure the name
// is not blank. The message prefix and the delimiter go through DecodeCrLf here and EncodeCrLf in
// ISPListBox_Click, so the two conversions must stay paired.
void EMailServicesForm::SaveIsp()
{
    FileHandling::SetISPData(m_name->text(), m_west->text(), m_east->text(), m_pacific->text(), m_indian->text(),
                             m_to->text(), m_cc->text(), m_bcc->text(), m_subject->text(),
                             Module1::DecodeCrLf(m_stx->text()), m_addressType->currentText(), m_address->text(),
                             Module1::DecodeCrLf(m_delimiter->text()));
}

// Rebuilds the form from the table: boxes enabled, Add disabled, everything emptied, the list
// refilled. It leaves the name empty, so a selectRow that follows loads a record without storing
// one first.
void EMailServicesForm::EmailServicesFormInit()
{
    ProviderDataEnable(true);
    m_add->setEnabled(false);
    EmailServicesFormClear();
    for (const IspRecord& r : std::as_const(FileHandling::gIspList)) {
        // A record without a name could not be looked up from the list.
        if (!r.Name.isEmpty())
            m_list->addItem(r.Name);
    }
}

void EMailServicesForm::EmailServicesFormClear()
{
    m_list->clear();
    ProviderDataClear();
}

void EMailServicesForm::ProviderDataClear()
{
    m_name->clear();
    ProviderNameDataClear();
}

// Clears all but the name, so NameAddButton_Click can blank the data and keep the name just typed.
void EMailServicesForm::ProviderNameDataClear()
{
    for (QLineEdit* e : dataBoxes())
        e->clear();
    m_addressType->setCurrentIndex(-1);
    // The combo box is editable, so its text is cleared along with the selection.
    m_addressType->setEditText(QString());
}

void EMailServicesForm::ProviderDataEnable(bool enable)
{
    m_name->setEnabled(enable);
    ProviderNameDataEnable(enable);
}

void EMailServicesForm::ProviderNameDataEnable(bool enable)
{
    for (QLineEdit* e : dataBoxes())
        e->setEnabled(enable);
    m_addressType->setEnabled(enable);
}

// Setting the current row from code does not emit itemClicked, so the handler is called directly.
void EMailServicesForm::selectRow(int row)
{
    m_list->setCurrentRow(row);
    ISPListBox_Click();
}

// Stores the provider on display, then loads the chosen one. A click on the same row therefore
// stores its edits and shows them again.
void EMailServicesForm::ISPListBox_Click()
{
    if (!m_name->text().trimmed().isEmpty())
        SaveIsp();
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    // Looked up after SaveIsp, so that the index refers to the table as it now stands. If the name
    // is not in the table, the boxes are left as they were.
    const qint16 index = FileHandling::GetISPData(item->text());
    if (index < 0)
        return;
    const IspRecord& r = FileHandling::gIspList.at(index);
    m_name->setText(r.Name);
    m_west->setText(r.LesWest);
    m_east->setText(r.LesEast);
    m_pacific->setText(r.LesPacific);
    m_indian->setText(r.LesIndian);
    m_to->setText(r.ToPrefix);
    m_cc->setText(r.CcPrefix);
    m_bcc->setText(r.BccPrefix);
    m_subject->setText(r.SubjectPrefix);
    m_stx->setText(Module1::EncodeCrLf(r.MessagePrefix));
    m_addressType->setEditText(r.AddressType);
    m_address->setText(r.Address);
    m_delimiter->setText(Module1::EncodeCrLf(r.Delimiter));
}

// Stores the provider on display, then clears the form and opens only the name for typing. The
// data boxes stay disabled until NameAddButton_Click has made a record for them to belong to.
void EMailServicesForm::NewProvider()
{
    if (!m_name->text().trimmed().isEmpty())
        SaveIsp();
    ProviderDataClear();
    ProviderNameDataEnable(false);
    m_name->setReadOnly(false);
    m_add->setEnabled(true);
    if (m_name->isEnabled() && m_name->isVisible())
        m_name->setFocus();
}

void EMailServicesForm::NameAddButton_Click()
{
    const QString name = m_name->text().trimmed();
    m_name->setText(name);
    // A name that is taken leaves the form waiting for another one, with Add still enabled.
    if (FileHandling::GetISPData(name) >= 0) {
        platform::msgBox(kExistsText, platform::MbOkOnly, QStringLiteral("Info"));
        return;
    }
    // The new provider starts as a record with blank data. EmailServicesFormInit then lists it,
    // and selecting its row brings it into the boxes for editing.
    ProviderNameDataClear();
    if (!name.isEmpty())
        SaveIsp();
    m_add->setEnabled(false);
    EmailServicesFormInit();
    if (!name.isEmpty()) {
        // The sorted list may have put the new name in any row, so it is found by its text.
        const QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            selectRow(m_list->row(found.first()));
    }
    if (m_west->isEnabled() && m_west->isVisible())
        m_west->setFocus();
    // Locks the name again; with an empty name nothing was added, and the form just leaves the
    // naming state.
    m_name->setReadOnly(true);
}

// Acts on the current row only if it is also selected, and any answer but Yes leaves everything as
// it was.
void EMailServicesForm::DeleteProvider()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    // Copied because the item is deleted before the function ends.
    const QString name = item->text();
    const int answer = platform::msgBox(QStringLiteral("Do you want to delete the Service Provider: ") + name
                                            + QStringLiteral("?"),
                                        platform::MbYesNo | platform::MbQuestion,
                                        QStringLiteral("Delete confirmation!"));
    if (answer != platform::MbResultYes)
        return;
    FileHandling::DeleteIsp(name);
    // takeItem hands the item over to the caller, who has to delete it.
    delete m_list->takeItem(m_list->row(item));
    // Must come before selectRow: with the old name still in its box, ISPListBox_Click would store
    // the deleted provider into the table again.
    ProviderDataClear();
    if (m_list->count() > 0)
        selectRow(0);
    else
        m_list->setCurrentRow(-1);
}

// Replaces the table with the default providers after a Yes; No and Cancel both leave it alone.
// EmailServicesFormInit empties the name, so selecting the first row does not store the provider
// that was on display.
void EMailServicesForm::LoadDefault()
{
    const int answer = platform::msgBox(
        QStringLiteral("Are you sure you want to load default e-mail service providers ?\r\n"
                       "All other service providers will be lost."),
        platform::MbYesNoCancel | platform::MbQuestion, QStringLiteral("Delete confirmation!"));
    if (answer != platform::MbResultYes)
        return;
    FileHandling::ReadDefaultIspData();
    EmailServicesFormInit();
    if (m_list->count() > 0)
        selectRow(0);
}

// The boxes are stored first, as edits to the provider on display are not yet in the table.
// Reading the file back makes the table match what was written before the default provider's LES
// values are applied from it.
void EMailServicesForm::OKButton_Click()
{
    if (!m_name->text().trimmed().isEmpty())
        SaveIsp();
    FileHandling::WriteIspFile();
    FileHandling::ReadIspFile();
    Module1::ApplyDefaultIspLes();
    finishClose(true);
}

void EMailServicesForm::CancelButton_Click()
{
    finishClose(false);
}

// QDialog calls this on Esc, which would otherwise only hide the form and leave the edits in the
// table.
void EMailServicesForm::reject()
{
    finishClose(false);
}

void EMailServicesForm::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        event->ignore();
        finishClose(false);
        return;
    }
    QDialog::closeEvent(event);
}

// Runs once, guarded by m_closing. `written` tells whether the file already holds the edits.
void EMailServicesForm::finishClose(bool written)
{
    if (m_closing)
        return;
    m_closing = true;
    if (!written) {
        // What was stored into the table while editing goes: sending uses
        // the providers as the file has them.
        FileHandling::ReadIspFile();
        Module1::ApplyDefaultIspLes();
    }
    Module1::ApplyDefaultIspAddressFields();
    composerAddressRows().layOut();
    // The form must be hidden before close(): QDialog calls reject() on a visible dialog, which
    // would return here at the guard and leave the form open.
    hide();
    close();
}
