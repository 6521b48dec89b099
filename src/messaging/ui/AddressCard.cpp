/*
 * Builds and runs the dialog that creates or edits one address-book entry, with form() handing out
 * a single card kept in g_card. While the card is in use, AddressBook::gCardEntries holds a
 * working entry for each destination type, and the hidden m_prevDest label holds the type on
 * display, which the field validators and values() read. Choosing another type stores the fields
 * into the old type's entry and then shows the new type's. OK checks the fields, then the
 * resulting entry, then the name, and only after that updates the book, the lists and the file.
 */
#include "messaging/ui/AddressCard.h"
#include "core/ui/WindowRegistry.h"

#include "core/Definitions.h"
#include "messaging/AddressBook.h"
#include "messaging/ui/AddressBookForm.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Turns null by itself once the card is destroyed after closing, so the next form(true) builds a
// new one.
QPointer<AddressCard> g_card;

} // namespace

// The card's input rules look at the whole text a key, a paste or a drop
// would leave, so nothing reaches a field that typing could not.
class CardFieldValidator : public QValidator {
public:
    // The line edit is the parent and owns the validator. The card in turn owns the line edit, so
    // the raw card pointer stays valid while the field can ask.
    CardFieldValidator(AddressCard* card, QLineEdit* edit, AddressBook::CardField field)
        : QValidator(edit)
        , m_card(card)
        , m_field(field)
    {
        // The line edit already holds the new text while it asks: the text
        // before the change is the last one it showed.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
    }
    // Answers Acceptable or Invalid and never Intermediate, so an edit that is refused is taken
    // back at once and the field keeps its earlier text.
    State validate(QString& input, int& pos) const override
    {
        Q_UNUSED(pos);
        const QString before = m_before;
        // The line edit also asks when nothing has changed, for example on Enter. Text that
        // already stands in the field passes without a second check or message.
        if (input == before)
            return Acceptable;
        const AddressBook::CardInputVerdict verdict
            = AddressBook::checkCardInput(m_field, m_card->currentType(), before, input);
        if (verdict.accepted)
            return Acceptable;
        // A refusal without a message is silent: the key simply has no effect.
        if (!verdict.message.isEmpty())
            m_card->showMessageLater(verdict.message);
        return Invalid;
    }

private:
    AddressCard* m_card;
    AddressBook::CardField m_field;
    // Starts empty, as a new line edit does, and follows changes made by code as well as typed
    // ones.
    QString m_before;
};

AddressCard::AddressCard(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AddressCard"));
    setWindowTitle(QStringLiteral("Address Card"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
    nameLabel->setObjectName(QStringLiteral("NameLabel"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NameTextField"));
    m_name->setValidator(new CardFieldValidator(this, m_name, AddressBook::CardField::Name));

    auto* typeFrame = new QGroupBox(QStringLiteral("Destination"), this);
    typeFrame->setObjectName(QStringLiteral("DestinationFrame"));
    auto* typeLayout = new QVBoxLayout(typeFrame);
    m_destinations = new QButtonGroup(this);
    // The position in this table is the button's id and also the DestType number of an entry:
    // "Fax" at position 2 stands for type 2. Changing the order would show stored entries under
    // another type.
    static const char* const types[8] = {"E-Mail",     "Telex",     "Fax",  "Inm-C Mobile", "PSTN Modem",
                                         "Special Access Code", "DNID", "X.25"};
    for (int i = 0; i < 8; ++i) {
        m_destinationOption[i] = new QRadioButton(QString::fromLatin1(types[i]), typeFrame);
        m_destinationOption[i]->setObjectName(QStringLiteral("DestinationOption(%1)").arg(i));
        m_destinations->addButton(m_destinationOption[i], i);
        typeLayout->addWidget(m_destinationOption[i]);
    }
    connect(m_destinations, &QButtonGroup::idClicked, this, &AddressCard::DestinationOption_Click);

    m_destinationLabel = new QLabel(this);
    m_destinationLabel->setObjectName(QStringLiteral("DestinationLabel"));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("NumberTextField"));
    m_number->setValidator(new CardFieldValidator(this, m_number, AddressBook::CardField::Number));

    m_formatFrame = new QGroupBox(QStringLiteral("Format"), this);
    m_formatFrame->setObjectName(QStringLiteral("Frame1"));
    auto* formatLayout = new QHBoxLayout(m_formatFrame);
    auto* formats = new QButtonGroup(this);
    // Here too the position is the stored value: "7 bit" is 1 in an entry's Bits.
    static const char* const bits[3] = {"5 bit", "7 bit", "8 bit"};
    for (int i = 0; i < 3; ++i) {
        m_formatOption[i] = new QRadioButton(QString::fromLatin1(bits[i]), m_formatFrame);
        m_formatOption[i]->setObjectName(QStringLiteral("FormatOption(%1)").arg(i));
        formats->addButton(m_formatOption[i], i);
        formatLayout->addWidget(m_formatOption[i]);
    }

    m_prefixCheck = new QCheckBox(QStringLiteral("Two digit prefix:"), this);
    m_prefixCheck->setObjectName(QStringLiteral("PrefixCheck"));
    m_prefix = new QLineEdit(this);
    m_prefix->setObjectName(QStringLiteral("TwoDigitPrefix"));
    m_prefix->setMaxLength(2);
    m_prefix->setValidator(new CardFieldValidator(this, m_prefix, AddressBook::CardField::Prefix));
    // Follows the operator's ticks. ShowCardEntry sets the enabled state itself, since toggled is
    // not emitted when the tick keeps its state.
    connect(m_prefixCheck, &QCheckBox::toggled, m_prefix, &QWidget::setEnabled);

    m_memLabel = new QLabel(QStringLiteral("Member No.:"), this);
    m_memLabel->setObjectName(QStringLiteral("MemLabel"));
    m_member = new QLineEdit(this);
    m_member->setObjectName(QStringLiteral("MemberNo"));
    m_member->setMaxLength(3);
    m_member->setValidator(new CardFieldValidator(this, m_member, AddressBook::CardField::Member));

    // The member number and the prefix hold three and two digits; the number
    // field takes the rest of the row.
    const int digitWidth = m_member->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16;
    m_member->setFixedWidth(digitWidth);
    m_prefix->setFixedWidth(digitWidth);

    // Never shown: it is the card's record of the current type, kept as a number in text form and
    // read back by currentType().
    m_prevDest = new QLabel(QStringLiteral("0"), this);
    m_prevDest->setObjectName(QStringLiteral("PrevDest"));
    m_prevDest->hide();

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(m_ok, &QPushButton::clicked, this, &AddressCard::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &AddressCard::CancelButton_Click);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(m_memLabel);
    numberRow->addWidget(m_member);
    auto* prefixRow = new QHBoxLayout;
    prefixRow->addWidget(m_prefixCheck);
    prefixRow->addWidget(m_prefix);
    prefixRow->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(nameLabel);
    right->addWidget(m_name);
    right->addWidget(m_destinationLabel);
    right->addLayout(numberRow);
    right->addWidget(m_formatFrame);
    right->addLayout(prefixRow);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* top = new QHBoxLayout;
    top->addWidget(typeFrame);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // Has to come last, because it fills widgets created above.
    prepareNew();
}

// Returns null when no card is loaded and `load` is false. A new card gets the main window as its
// parent.
AddressCard* AddressCard::form(bool load)
{
    if (!g_card && load)
        g_card = new AddressCard(WindowRegistry::mainWindow());
    return g_card;
}

// A card that is loaded but hidden does not count as open.
bool AddressCard::isOpen()
{
    return g_card && g_card->isVisible();
}

// Deletes the card at once instead of waiting for the event loop, and nothing in its fields is
// saved.
void AddressCard::unload()
{
    if (g_card) {
        g_card->hide();
        delete g_card.data();
    }
}

void AddressCard::showMessageLater(const QString& text)
{
    // Not from inside the field's own edit: the box runs after it.
    QPointer<AddressCard> self(this);
    // A zero timer fires when control returns to the event loop, after the line edit has dealt
    // with the refused text. With the card as its context, the call is dropped if the card is
    // destroyed first.
    QTimer::singleShot(0, this, [self, text] {
        if (self)
            platform::msgBox(text, platform::MbOkOnly, Definitions::gProductName);
    });
}

// During a click on another destination button this still gives the old type, until
// DestinationOption_Click moves it on.
int AddressCard::currentType() const
{
    return m_prevDest->text().toInt();
}

// Clears the working entries before showing the E-Mail one, so that all fields start from an empty
// entry. It also unlocks the name, which AddNewEntryDialog may have locked on this same card.
void AddressCard::prepareNew()
{
    m_mode = QStringLiteral("New");
    m_oldName.clear();
    AddressBook::clearCardEntries();
    m_name->setReadOnly(false);
    SetupCardForType(DestEmail);
    ShowCardEntry(DestEmail, true);
    m_prevDest->setText(QStringLiteral("0"));
}

// If a card is already open it is reused, and whatever had been typed into it is dropped.
AddressCard* AddressCard::ShowNew()
{
    AddressCard* card = form(true);
    card->prepareNew();
    card->show();
    card->raise();
    return card;
}

// The name is set after prepareNew, which would clear it. Reading it back tells the caller whether
// the field really holds the text unchanged.
bool AddressCard::AddNewEntryDialog(const QString& name)
{
    AddressCard* card = form(true);
    card->prepareNew();
    card->m_name->setText(name);
    card->m_name->setReadOnly(true);
    card->show();
    card->raise();
    return card->m_name->text() == name;
}

// Looks the entry up before loading a card, so an unknown alias does not open an empty one.
bool AddressCard::ShowProperties(const QString& alias, QWidget* boxOwner)
{
    Q_UNUSED(boxOwner);
    AddressBook::clearCardEntries();
    const qint16 index = AddressBook::FindEntry(alias, false);
    if (index < 0) {
        platform::msgBox(kNotFoundText, platform::MbOkOnly, QStringLiteral("Error"));
        return false;
    }
    const TAddressEntry entry = AddressBook::gAddressBook.at(index);
    // An entry whose type number is out of range is shown as E-Mail, and its working copy is given
    // that type below.
    const int type = isDestinationType(entry.DestType) ? int(entry.DestType) : int(DestEmail);
    AddressCard* card = form(true);
    card->m_mode = QStringLiteral("Existing");
    card->m_oldName = entry.Name;
    card->m_name->setReadOnly(false);
    // Set before the fields are filled, so that their validators apply the rules of this entry's
    // type.
    card->m_prevDest->setText(QString::number(type));
    // Must follow form(true): a newly built card runs prepareNew, which clears the working entries
    // and would wipe this one.
    AddressBook::gCardEntries[type] = entry;
    AddressBook::gCardEntries[type].DestType = qint16(type);
    card->SetupCardForType(type);
    card->ShowCardEntry(type, true);
    card->show();
    card->raise();
    return true;
}

// Shows or hides the parts that depend on the type. It also overwrites the number field with the
// layout's text, so callers follow it with ShowCardEntry to bring the entry's own number back.
void AddressCard::SetupCardForType(int type)
{
    const AddressBook::CardLayout l = AddressBook::cardLayoutFor(type);
    m_destinationLabel->setText(l.numberLabel);
    m_number->setText(l.number);
    m_formatOption[2]->setVisible(l.eightBit);
    m_prefixCheck->setVisible(l.prefix);
    m_prefix->setVisible(l.prefix);
    m_memLabel->setVisible(l.member);
    m_member->setVisible(l.member);
}

// Fills the fields from the type's working entry. Checking the destination button here does not
// run DestinationOption_Click, because idClicked answers only to clicks. `withName` is false on a
// change of type, since the name belongs to the whole card.
void AddressCard::ShowCardEntry(int type, bool withName)
{
    if (!isDestinationType(type))
        return;
    const TAddressEntry& e = AddressBook::gCardEntries.at(type);
    m_destinationOption[type]->setChecked(true);
    if (isAddressFormat(e.Bits))
        m_formatOption[e.Bits]->setChecked(true);
    if (withName)
        m_name->setText(e.Name);
    m_number->setText(e.Number);
    // Extra is one stored text with two uses: the prefix for types that have one, the member
    // number for DNID.
    const bool extra = !e.Extra.isEmpty();
    m_prefixCheck->setChecked(extra);
    m_prefix->setEnabled(extra);
    // Both fields are emptied first, because at most one is refilled and the other would keep the
    // previous type's digits.
    m_member->clear();
    m_prefix->clear();
    if (AddressBook::typeHasPrefix(type))
        m_prefix->setText(e.Extra);
    else if (type == DestDnid)
        m_member->setText(e.Extra);
}

// Keeps number, format and extra for a type so that they return when it is chosen again: a number
// typed under Fax is still there after a visit to Telex. The name is not stored here.
void AddressCard::StoreCardType(int type)
{
    if (!isDestinationType(type))
        return;
    TAddressEntry& e = AddressBook::gCardEntries[type];
    e.Number = m_number->text();
    for (int i = 0; i < 3; ++i) {
        if (m_formatOption[i]->isChecked()) {
            e.Bits = qint16(i);
            break;
        }
    }
    AddressBook::CardValues v = values();
    // The type is given by the caller, because cardExtra chooses between prefix and member by it.
    v.type = type;
    e.Extra = AddressBook::cardExtra(v);
}

// The old type must be stored before ShowCardEntry overwrites the fields. A click on the type
// already shown changes nothing.
void AddressCard::DestinationOption_Click(int type)
{
    const int current = currentType();
    if (type == current)
        return;
    StoreCardType(current);
    // The number field follows the new type's rules from here on.
    m_prevDest->setText(QString::number(type));
    SetupCardForType(type);
    ShowCardEntry(type, false);
}

AddressBook::CardValues AddressCard::values() const
{
    AddressBook::CardValues v;
    v.name = m_name->text();
    v.type = currentType();
    for (int i = 0; i < 3; ++i) {
        if (m_formatOption[i]->isChecked()) {
            v.format = i;
            break;
        }
    }
    v.number = m_number->text();
    v.prefixTicked = m_prefixCheck->isChecked();
    v.prefix = m_prefix->text();
    v.member = m_member->text();
    return v;
}

// Writes the trimmed name back into the field, so the checks and the later values() call see the
// same text.
bool AddressCard::ValidateAddrCardForm()
{
    m_name->setText(m_name->text().trimmed());
    return AddressBook::ValidateAddrCard(values());
}

// Each failed check returns with the card still open and its fields intact, so the operator can
// correct them.
void AddressCard::OKButton_Click()
{
    if (!ValidateAddrCardForm())
        return;
    // Read after validation, which may have trimmed the name.
    const AddressBook::CardValues v = values();
    const bool isNew = m_mode == QLatin1String("New");

    // What the file or a transceiver command could not hold safely.
    TAddressEntry entry;
    entry.Name = v.name;
    entry.DestType = qint16(v.type);
    entry.Bits = qint16(v.format);
    entry.Number = v.number;
    entry.Extra = AddressBook::cardExtra(v);
    const QString problem = AddressBook::entryProblem(entry);
    if (!problem.isEmpty()) {
        platform::msgBox(problem, platform::MbOkOnly, Definitions::gProductName);
        return;
    }
    // Needs the old name as well as the new one, so that an existing entry can be told apart from
    // another entry of the same name.
    const QString clash = AddressBook::cardNameClash(isNew, m_oldName, v.name);
    if (!clash.isEmpty()) {
        platform::msgBox(clash, platform::MbOkOnly, AddressBook::kNameExistsCaption);
        // A name locked by AddNewEntryDialog cannot be edited, so it does not get the focus.
        if (!m_name->isReadOnly() && m_name->isEnabled())
            m_name->setFocus();
        return;
    }
    // The book is changed first, then the lists that show it, and the file is written last from
    // the finished book.
    AddressBook::SaveCardEntry(isNew, m_oldName, v);
    if (isNew)
        AddressBookForm::entryAdded(v.name);
    else if (v.name != m_oldName)
        AddressBookForm::RenameInLists(v.name, m_oldName);
    AddressBook::WriteAddressBookFile();
    // Once hidden, the dialog closes without passing through reject(), and closing deletes it.
    hide();
    close();
}

void AddressCard::CancelButton_Click()
{
    hide();
    close();
}
