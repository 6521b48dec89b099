/*
 * Lets the user collect recipients from the address book for a message being composed.
 * ShowAddressPicker loads the book and the composer's rows into four lists, the buttons and a
 * double click copy names into the recipient lists, and OK writes those lists back as
 * semicolon-separated rows. Recipient changes stay in the window until OK, whereas deleting an
 * address book entry is saved at once. One picker exists at a time, held in g_picker, and the
 * static methods that update an open picker do nothing without it. The event filter clears the
 * other lists' selections when one gets the focus, which Delete and Properties rely on to find
 * their target.
 */
#include "messaging/ui/AddressBookForm.h"
#include "core/ui/WindowRegistry.h"

#include "core/FileHandling.h"
#include "messaging/AddressBook.h"
#include "messaging/ComposerAddressRows.h"
#include "messaging/DefaultIsp.h"
#include "messaging/RecipientResolution.h"
#include "messaging/ui/AddressCard.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A QPointer turns null by itself when the dialog is destroyed, whether by closing, by unload or
// with its owner. The static methods can therefore test it, and form can create a new picker
// afterwards.
QPointer<AddressBookForm> g_picker;

// After an item is removed: the one now at its place, else the new last.
void reselect(QListWidget* list, int removedRow)
{
    if (list->count() == 0) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return;
    }
    // Removing row 2 of three leaves two items, and min(2, 1) selects row 1; removing row 0
    // selects the new row 0.
    list->setCurrentRow(std::min(removedRow, list->count() - 1));
}

// Puts a semicolon after each name, the last included: A and B become "A;B;". An empty list gives
// an empty string, which clears the composer's row when OK stores it.
QString rowFromList(const QListWidget* list)
{
    QString row;
    for (int i = 0; i < list->count(); ++i)
        row += list->item(i)->text() + QLatin1Char(';');
    return row;
}

} // namespace

AddressBookForm::AddressBookForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AddressBookForm"));
    setWindowTitle(kCaption);
    // Closing destroys the dialog instead of just hiding it, so pointers returned by form or
    // ShowAddressPicker must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);

    static const char* const labels[4] = {"Address Book entries:", "To: Addresses:", "Cc: Addresses:",
                                          "Bcc: Addresses:"};
    QLabel* label[4];
    for (int i = 0; i < 4; ++i) {
        m_list[i] = new QListWidget(this);
        m_list[i]->setObjectName(QStringLiteral("List%1").arg(i + 1));
        // Focus changes and the Delete key arrive at the list, not at the dialog, so eventFilter
        // has to watch each list.
        m_list[i]->installEventFilter(this);
        label[i] = new QLabel(QString::fromLatin1(labels[i]), this);
        label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label[i]->setBuddy(m_list[i]);
    }
    // Only the address book list is sorted; names added to it later fall into place. The recipient
    // lists keep the order in which names were added.
    m_list[0]->setSortingEnabled(true);

    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
        // default role from OK when focused.
        b->setAutoDefault(false);
        return b;
    };
    m_toButton = button("ToButton", "To: =>");
    m_ccButton = button("CcButton", "Cc: =>");
    m_bccButton = button("BccButton", "Bcc: =>");
    m_new = button("NewEntryButton", "&New");
    m_delete = button("DeleteButton", "&Delete");
    m_properties = button("PropertiesButton", "&Properties");
    m_ok = button("OKButton", "&OK");
    m_ok->setDefault(true);
    m_cancel = button("CancelButton", "&Cancel");
    // Delete and Properties start disabled. They are enabled once the address book list gets the
    // focus or a name is copied to a recipient list, and stay so while the window lives.
    setEntryButtonsEnabled(false);

    connect(m_toButton, &QPushButton::clicked, this, &AddressBookForm::ToButton_Click);
    connect(m_ccButton, &QPushButton::clicked, this, &AddressBookForm::CcButton_Click);
    connect(m_bccButton, &QPushButton::clicked, this, &AddressBookForm::BccButton_Click);
    connect(m_list[0], &QListWidget::itemDoubleClicked, this, &AddressBookForm::List1_DblClick);
    connect(m_new, &QPushButton::clicked, this, &AddressBookForm::NewEntryButton_Click);
    connect(m_delete, &QPushButton::clicked, this, &AddressBookForm::DeleteButton_Click);
    connect(m_properties, &QPushButton::clicked, this, &AddressBookForm::PropertiesButton_Click);
    connect(m_ok, &QPushButton::clicked, this, &AddressBookForm::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &AddressBookForm::CancelButton_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(label[0], 0, 0);
    grid->addWidget(m_list[0], 1, 0, 6, 1);
    QPushButton* moves[3] = {m_toButton, m_ccButton, m_bccButton};
    // Recipient list i uses grid rows 2i and 2i+1: To takes 0 and 1, Cc 2 and 3, Bcc 4 and 5. Its
    // button sits in the middle column, level with the list.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(label[i + 1], 2 * i, 2);
        grid->addWidget(m_list[i + 1], 2 * i + 1, 2);
        grid->addWidget(moves[i], 2 * i + 1, 1, Qt::AlignVCenter);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_properties);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(560, 420);
}

// With load false this only looks up the open picker and may return null; with load true it
// creates one if needed, still hidden and unfilled.
AddressBookForm* AddressBookForm::form(bool load)
{
    if (!g_picker && load)
        g_picker = new AddressBookForm(WindowRegistry::mainWindow());
    return g_picker;
}

void AddressBookForm::unload()
{
    if (g_picker) {
        g_picker->hide();
        // Deletes at once, without going through close; g_picker is null afterwards.
        delete g_picker.data();
    }
}

AddressBookForm* AddressBookForm::ShowAddressPicker(const QString& tag)
{
    composerAddressRows().changeToEditor();
    // A picker that is already open is reused. The fill below empties its lists and loads them
    // again, so recipients picked but not yet confirmed with OK are dropped.
    AddressBookForm* picker = form(true);
    picker->fill(tag);
    // The Cc and Bcc buttons and lists follow the default provider (left as
    // they are while there is none).
    if (!FileHandling::GetIniValue(QStringLiteral("[Default ISP]")).isEmpty()) {
        const Module1::DefaultIspRows rows = Module1::defaultIspRows();
        picker->m_ccButton->setEnabled(rows.cc);
        picker->m_list[2]->setEnabled(rows.cc);
        picker->m_bccButton->setEnabled(rows.bcc);
        picker->m_list[3]->setEnabled(rows.bcc);
    }
    picker->show();
    picker->raise();
    return picker;
}

void AddressBookForm::fill(const QString& tag)
{
    m_list[0]->clear();
    m_tag = tag;
    AddressBook::ReadAddressBookFile();
    QStringList names;
    // Entries without a name are left out, because the name is the only thing a list item holds
    // and the key by which entries are later deleted or shown.
    for (const TAddressEntry& e : std::as_const(AddressBook::gAddressBook)) {
        if (!e.Name.isEmpty())
            names << e.Name;
    }
    m_list[0]->addItems(names);
    const ComposerAddressRows::Row rows[3] = {ComposerAddressRows::To, ComposerAddressRows::Cc, ComposerAddressRows::Bcc};
    for (int i = 0; i < 3; ++i) {
        QListWidget* list = m_list[i + 1];
        list->clear();
        // Reverses rowFromList: "A; B;" gives the items A and B. Trimming removes the blank before
        // B, and empty parts, such as one after the closing semicolon, are skipped.
        for (const QString& part : AddressBook::SplitList(composerAddressRows().rowText(rows[i]), QStringLiteral(";"))) {
            const QString item = part.trimmed();
            if (!item.isEmpty())
                list->addItem(item);
        }
    }
}

void AddressBookForm::setEntryButtonsEnabled(bool enabled)
{
    m_delete->setEnabled(enabled);
    m_properties->setEnabled(enabled);
}

// Copies the first selected entry; it also stays in the address book list. Nothing checks for
// duplicates, so pressing the button twice adds the name twice.
void AddressBookForm::addSelectedTo(QListWidget* list)
{
    const QList<QListWidgetItem*> selected = m_list[0]->selectedItems();
    if (selected.isEmpty())
        return;
    list->addItem(selected.first()->text());
    setEntryButtonsEnabled(true);
}

void AddressBookForm::ToButton_Click()
{
    addSelectedTo(m_list[1]);
}

void AddressBookForm::CcButton_Click()
{
    addSelectedTo(m_list[2]);
}

void AddressBookForm::BccButton_Click()
{
    addSelectedTo(m_list[3]);
}

void AddressBookForm::List1_DblClick()
{
    // The tag is compared exactly, in capitals; any value other than "CC" and "BCC" sends the name
    // to the To list.
    if (m_tag == QLatin1String("CC"))
        CcButton_Click();
    else if (m_tag == QLatin1String("BCC"))
        BccButton_Click();
    else
        ToButton_Click();
}

void AddressBookForm::removeSelected(QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = list->row(selected.first());
    // takeItem hands ownership of the item to the caller, so it must be deleted here. The row was
    // read beforehand because reselect needs it once the item is gone.
    delete list->takeItem(row);
    reselect(list, row);
}

void AddressBookForm::DeleteButton_Click()
{
    const QList<QListWidgetItem*> selected = m_list[0]->selectedItems();
    if (!selected.isEmpty()) {
        // The name is copied as the item it comes from is deleted further down.
        const QString name = selected.first()->text();
        const int answer = platform::msgBox(QStringLiteral("Do you want to delete the address: ") + name
                                                + QStringLiteral("?"),
                                            platform::MbYesNo | platform::MbQuestion,
                                            QStringLiteral("Delete confirmation!"));
        if (answer == platform::MbResultYes) {
            AddressBook::DeleteEntry(name);
            const int row = m_list[0]->row(selected.first());
            delete m_list[0]->takeItem(row);
            // Written after the entry has been deleted, so that the next fill, which reads the
            // file again, does not bring it back.
            AddressBook::WriteAddressBookFile();
            reselect(m_list[0], row);
        }
    }
    // Recipients are removed without a question, since this changes only the picker's lists. The
    // loop also runs when nothing is selected in the address book list, which is how the button
    // serves the other three.
    for (int i = 1; i < 4; ++i)
        removeSelected(m_list[i]);
}

void AddressBookForm::PropertiesButton_Click()
{
    // Goes through all four lists, so the properties of a selected recipient can be opened as well
    // as those of an address book entry.
    for (QListWidget* list : m_list) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty())
            ShowProperties(selected.first()->text());
    }
}

void AddressBookForm::ShowProperties(const QString& alias)
{
    AddressCard::ShowProperties(alias, this);
}

void AddressBookForm::NewEntryButton_Click()
{
    AddressCard::ShowNew();
}

void AddressBookForm::OKButton_Click()
{
    // Each row is replaced as a whole, not added to: fill loaded its earlier contents into the
    // list, so they are kept unless removed there.
    composerAddressRows().setRowText(ComposerAddressRows::To, rowFromList(m_list[1]));
    composerAddressRows().setRowText(ComposerAddressRows::Cc, rowFromList(m_list[2]));
    composerAddressRows().setRowText(ComposerAddressRows::Bcc, rowFromList(m_list[3]));
    composerAddressRows().changeToEditor();
    // Hiding first lets QDialog accept the close directly, as it calls reject only for a visible
    // dialog. The close then triggers the deletion set in the constructor.
    hide();
    close();
}

// Leaves the composer's rows unwritten. Address book entries deleted meanwhile stay deleted, as
// DeleteButton_Click has already saved that.
void AddressBookForm::CancelButton_Click()
{
    hide();
    close();
}

void AddressBookForm::entryAdded(const QString& name)
{
    if (g_picker)
        g_picker->m_list[0]->addItem(name);
}

void AddressBookForm::RenameInLists(const QString& newName, const QString& oldName)
{
    if (!g_picker)
        return;
    for (QListWidget* list : g_picker->m_list) {
        for (int i = 0; i < list->count(); ++i) {
            // The whole text must match, including case. The recipient lists are searched to the
            // end, so a name standing there twice is changed in both places.
            if (list->item(i)->text() == oldName)
                list->item(i)->setText(newName);
        }
    }
    g_picker->m_list[0]->sortItems();
}

void AddressBookForm::appendRecipient(int row, const QString& name)
{
    // The list index is the row number plus one, because m_list[0] holds the address book. Cc must
    // therefore be row 1 and Bcc row 2 to reach m_list[2] and m_list[3].
    if (g_picker && (row == ComposerAddressRows::Cc || row == ComposerAddressRows::Bcc))
        g_picker->m_list[row + 1]->addItem(name);
}

bool AddressBookForm::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        if (watched != m_list[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            for (int j = 0; j < 4; ++j) {
                // Focus on the Cc list (i = 2) clears lists 0, 1 and 3; focus on the address book
                // list clears the three recipient lists. The focused list keeps its own selection.
                if (j != i && (i != 0 || j > 0))
                    m_list[j]->clearSelection();
            }
            if (i == 0)
                setEntryButtonsEnabled(true);
        } else if (event->type() == QEvent::KeyPress
                   && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            if (i == 0)
                DeleteButton_Click();
            else
                removeSelected(m_list[i]);
            // Returning true ends the handling of the Delete key here; a focus event instead goes
            // on to the base class, so the list still reacts to it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
