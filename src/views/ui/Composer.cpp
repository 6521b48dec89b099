#include "views/ui/Composer.h"

#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "core/ResourceStrings.h"
#include "core/ui/MsgOceanRegionNotFound.h"
#include "link/CSession.h"
#include "link/LinkView.h"
#include "messaging/ComposerAddressRows.h"
#include "messaging/ui/AddressBookForm.h"
#include "messaging/ui/RecipientResolver.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "safety/ui/DistressPrompts.h"
#include "shell/WindowServices.h"
#include "views/ComposerFields.h"
#include "views/ComposerRows.h"
#include "views/DefaultMessages.h"
#include "views/SendCommand.h"
#include "views/ui/EditorCommands.h"
#include "views/ui/FunctionKeyForm.h"
#include "views/ui/SendingForm.h"
#include "views/ui/VerifyTransmitPasswordForm.h"

#include <QAction>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

void setPromptText(QDialog* prompt, const QString& text)
{
    if (auto* label = prompt->findChild<QLabel*>(QStringLiteral("DistressEditorInfoText"))) {
        QFont f = label->font();
        f.setPointSize(10);
        label->setFont(f);
        label->setText(text);
    }
}

const QString kSearchAndRescueRow = QStringLiteral("SEARCH & RESCUE;");
// Block and line separators stand for line ends in the editor's document.
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kLineSeparator = 0x2028;

bool distress()
{
    return Module1::gSession->MessagePriority() == 1;
}

template <class T>
T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

// The editor's text as the message file holds it: CR LF line ends.
QString editorTextOf(const QPlainTextEdit* editor)
{
    QString text = editor->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace

struct Composer::Seams {
    class Keys : public ComposerKeys {
    public:
        explicit Keys(Composer& c)
            : m_c(c)
        {
        }
        void composerHotKey(int keyCode, int shift) override { m_c.ComposerHotKeys(keyCode, shift); }
        void functionKey(int keyCode, int modifiers) override { m_c.HandleFunctionKey(keyCode, modifiers); }
        void sendButtonClick() override
        {
            if (m_c.m_runCommand)
                m_c.m_runCommand(400);
        }

    private:
        Composer& m_c;
    };

    class View : public ComposerView {
    public:
        explicit View(Composer& c)
            : m_c(c)
        {
        }
        void beforeEditorShown() override { m_c.beforeEditorShown(); }
        void editorShown() override { m_c.editorShown(); }

    private:
        Composer& m_c;
    };

    class Fields : public ComposerFields {
    public:
        explicit Fields(Composer& c)
            : m_c(c)
        {
        }
        QString to() const override { return m_c.m_to->text(); }
        QString cc() const override { return m_c.m_cc->text(); }
        QString bcc() const override { return m_c.m_bcc->text(); }
        QString subject() const override { return m_c.m_subject->text(); }
        QString editorText() const override { return editorTextOf(m_c.m_editor); }
        QString mobileStatusText() const override { return m_c.m_status ? m_c.m_status->text() : QString(); }
        void clear() override
        {
            for (QLineEdit* row : {m_c.m_to, m_c.m_cc, m_c.m_bcc, m_c.m_subject})
                row->clear();
            m_c.DistressRowsSaved = false;
            m_c.m_editor->clear();
        }

    private:
        Composer& m_c;
    };

    explicit Seams(Composer& c)
        : keys(c)
        , view(c)
        , fields(c)
    {
    }
    Keys keys;
    View view;
    Fields fields;
    Seam<ComposerKeys>::Installation keysInstalled {keys};
    Seam<ComposerView>::Installation viewInstalled {view};
    Seam<ComposerFields>::Installation fieldsInstalled {fields};
};

Composer* Composer::attach(QWidget* mainWindow, CommandRunner runCommand)
{
    if (!mainWindow)
        return nullptr;
    for (const char* name : {"ToFieldText", "CCFieldText", "BccFieldText", "SubjectFieldText"}) {
        if (!child<QLineEdit>(mainWindow, name))
            return nullptr;
    }
    if (!child<QPlainTextEdit>(mainWindow, "Editor"))
        return nullptr;
    return new Composer(mainWindow, std::move(runCommand));
}

Composer::Composer(QWidget* mainWindow, CommandRunner runCommand)
    : QObject(mainWindow)
    , m_window(mainWindow)
    , m_runCommand(std::move(runCommand))
{
    setObjectName(QStringLiteral("Composer"));
    m_to = child<QLineEdit>(mainWindow, "ToFieldText");
    m_cc = child<QLineEdit>(mainWindow, "CCFieldText");
    m_bcc = child<QLineEdit>(mainWindow, "BccFieldText");
    m_subject = child<QLineEdit>(mainWindow, "SubjectFieldText");
    m_subjectLabel = child<QLabel>(mainWindow, "SubjectLabel");
    m_status = child<QLabel>(mainWindow, "MobileStatusField");
    m_toButton = child<QPushButton>(mainWindow, "ToButton");
    m_ccButton = child<QPushButton>(mainWindow, "CCButton");
    m_bccButton = child<QPushButton>(mainWindow, "BccButton");
    m_editor = child<QPlainTextEdit>(mainWindow, "Editor");

    const QString tip = QStringLiteral("Click to enter addresses or double-click to choose from address book");
    for (QLineEdit* row : {m_to, m_cc, m_bcc})
        row->setToolTip(tip);
    if (m_toButton)
        m_toButton->setToolTip(QStringLiteral("Insert TO addresses"));
    if (m_ccButton)
        m_ccButton->setToolTip(QStringLiteral("Insert CC addresses"));
    if (m_bccButton)
        m_bccButton->setToolTip(QStringLiteral("Insert BCC addresses"));

    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setPointSizeF(11.25);
    m_editor->setFont(mono);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_editor->document(), &QTextDocument::contentsChange, this, &Composer::guardEditorText);

    // The Send button in the top row, beside "Contacts", clear of the product
    // name and the status frames (which move right when the in-harbour button
    // is shown).
    QWidget* band = m_to->parentWidget();
    m_band = band;
    m_sendButton = new QPushButton(QStringLiteral("Send"), band);
    m_sendButton->setObjectName(QStringLiteral("SendButton"));
    m_sendButton->setToolTip(QStringLiteral("Send message"));
    m_sendButton->setFocusPolicy(Qt::TabFocus);
    const QSize rowButton = m_toButton ? m_toButton->size() : QSize(79, 19);
    m_sendButton->resize(std::max(rowButton.width(), m_sendButton->sizeHint().width()), rowButton.height() * 2);
    placeSendButton();
    m_sendButton->show();
    m_sendButton->raise();
    connect(m_sendButton, &QPushButton::clicked, this, [this] {
        if (m_runCommand)
            m_runCommand(400);
    });

    // The default messages bind the editor's text of the moment; the menu
    // items of their keys show the names on disk whenever the menu opens.
    FunctionKeyForm::setEditorTextSource([this] { return editorTextOf(m_editor); });
    if (auto* firstKey = mainWindow->findChild<QAction*>(QStringLiteral("mnuF1"))) {
        const QList<QObject*> menus = firstKey->associatedObjects();
        for (QObject* o : menus) {
            if (auto* menu = qobject_cast<QMenu*>(o))
                connect(menu, &QMenu::aboutToShow, this, [this] { DefaultMessages::UpdateFMenu(m_window); });
        }
    }
    DefaultMessages::UpdateFMenu(mainWindow);
    // The distress button triggers the same item.
    if (auto* item = mainWindow->findChild<QAction*>(QStringLiteral("mnuViewDistressEditor")))
        connect(item, &QAction::triggered, this, &Composer::DistressEditorButton_Click);

    m_seams = std::make_unique<Seams>(*this);

    // The filters go with the composer (removeFilters); the window deletes
    // the composer before its widgets (MainForm::~MainForm), so no widget
    // event reaches a composer that is gone or a control of its that is.
    for (QWidget* w : {static_cast<QWidget*>(m_to), static_cast<QWidget*>(m_cc), static_cast<QWidget*>(m_bcc),
                       static_cast<QWidget*>(m_subject), band}) {
        w->installEventFilter(this);
        m_filtered.append(w);
    }
}

Composer::~Composer()
{
    removeFilters();
    FunctionKeyForm::setEditorTextSource({});
}

void Composer::removeFilters()
{
    for (const QPointer<QWidget>& w : std::as_const(m_filtered)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_filtered.clear();
}

void Composer::HandleFunctionKey(int keyCode, int modifiers)
{
    const int key = DefaultMessages::keyOf(keyCode, modifiers);
    if (key == 0)
        return;
    if (DefaultMessages::exists(key))
        SendDefaultMessage(key);
    else
        FunctionKeyForm::showForKey(m_window, key);
}

void Composer::SendDefaultMessage(int key)
{
    // The rows and the view stay as they are; Send makes its own checks.
    m_editor->setPlainText(DefaultMessages::body(key));
    if (m_runCommand)
        m_runCommand(400);
}

void Composer::SendMessage_Click()
{
    // A row the cursor is still in has not been left yet, so nothing has
    // settled what was typed there: settle it now, before the checks, so the
    // operator answers its questions one at a time and before anything of
    // the send appears. The checks follow once the row is settled.
    m_sendWaiting = true;
    auto* row = qobject_cast<QLineEdit*>(m_window->focusWidget());
    if ((row == m_to || row == m_cc || row == m_bcc) && !isResolving(row)
        && row->text() != m_settledText.value(row))
        resolveRow(row);
    rowResolved();
}

void Composer::rowResolved()
{
    if (m_sendWaiting && m_resolving.isEmpty()) {
        m_sendWaiting = false;
        runSendChecks();
    }
}

void Composer::runSendChecks()
{
    // 1. The composer in its priority.
    composerAddressRows().changeToEditor();
    // 2. to 6. The checks, the first that refuses ends the command.
    const QString status = m_status ? m_status->text() : QString();
    const SendCommand::Refusal refusal =
        SendCommand::check(status, Module1::gConfiguration->LastOcean(), Module1::gSession->MessagePriority());
    if (refusal == SendCommand::Refusal::NoOceanRegion) {
        MsgOceanRegionNotFound::form()->show();
        return;
    }
    if (refusal != SendCommand::Refusal::None) {
        platform::msgBox(SendCommand::refusalText(refusal), platform::MbOkOnly | platform::MbInformation,
                         SendCommand::refusalCaption(refusal));
        return;
    }
    // 7. The later-sending lists start at the present local time.
    SendingForm::form()->presetLaterSending(platform::clock().now());
    // 8. The transmit password, except for a distress message.
    if (SendCommand::transmitPasswordSet() && !distress())
        VerifyTransmitPasswordForm::form()->showEmpty();
    else
        Module1::ShowSendingForm();
}

void Composer::ComposerHotKeys(int keyCode, int shift)
{
    switch (ComposerRows::hotKey(keyCode, shift, m_bcc->isVisible())) {
    case ComposerRows::HotKey::SelectAllText: {
        QTextCursor all = m_editor->textCursor();
        all.select(QTextCursor::Document);
        m_editor->setTextCursor(all);
        break;
    }
    case ComposerRows::HotKey::ToPicker:
        AddressBookForm::ShowAddressPicker(QStringLiteral("TO"));
        break;
    case ComposerRows::HotKey::CcPicker:
        AddressBookForm::ShowAddressPicker(QStringLiteral("CC"));
        break;
    case ComposerRows::HotKey::BccPicker:
        AddressBookForm::ShowAddressPicker(QStringLiteral("BCC"));
        break;
    case ComposerRows::HotKey::None:
        break;
    }
}

QString Composer::editorText() const
{
    return editorTextOf(m_editor);
}

void Composer::setEditorText(const QString& text)
{
    // Stored texts end their lines with CR LF; the editor keeps one break.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_editor->setPlainText(shown);
}

bool Composer::IsEditorGUIEnabled() const
{
    return !distress() && m_editor->isVisibleTo(m_window);
}

void Composer::EnableEditorGUI(bool enable)
{
    for (QWidget* w : {static_cast<QWidget*>(m_toButton), static_cast<QWidget*>(m_ccButton),
                       static_cast<QWidget*>(m_bccButton), static_cast<QWidget*>(m_cc), static_cast<QWidget*>(m_bcc),
                       static_cast<QWidget*>(m_subject), static_cast<QWidget*>(m_subjectLabel)}) {
        if (w)
            w->setEnabled(enable);
    }
    m_to->setEnabled(true);
    QPushButton* contacts = child<QPushButton>(m_window, "AddrbookButton");
    const bool red = distress();
    for (QWidget* w : {static_cast<QWidget*>(m_to), static_cast<QWidget*>(m_editor)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, red ? QColor(Qt::red) : m_window->palette().color(QPalette::Text));
        w->setPalette(p);
    }
    m_to->setReadOnly(red);
    if (contacts)
        contacts->setEnabled(!red);
}

void Composer::beforeEditorShown()
{
    Module1::gSession->setMessagePriority(0);
    // Only rows the distress editor put aside come back: a "SEARCH & RESCUE;"
    // typed by hand is an ordinary row.
    const bool distressRows = DistressRowsSaved;
    DistressRowsSaved = false;
    if (distressRows && m_to->text() == kSearchAndRescueRow) {
        m_to->setText(SavedTo);
        m_cc->setText(SavedCc);
        m_bcc->setText(SavedBcc);
        m_subject->setText(SavedSubject);
    }
    SavedTo.clear();
    SavedCc.clear();
    SavedBcc.clear();
    SavedSubject.clear();
}

void Composer::DistressEditorButton_Click()
{
    if (distress() || m_distressPrompt) {
        focusEditor();
        return;
    }
    linkView().showComposer();
    Module1::gSession->setMessagePriority(1);
    // The prompts do not block: each answer continues the entry.
    auto* first = new DistressEditorInfo1(m_window);
    m_distressPrompt = first;
    first->setAttribute(Qt::WA_DeleteOnClose);
    first->setWindowTitle(ResourceStrings::text(504));
    setPromptText(first, ResourceStrings::text(503) + QStringLiteral("\r\n\r\n") + ResourceStrings::text(504));
    connect(first, &QDialog::finished, this, [this, first] {
        const bool yes = first->ButtonClicked == 1;
        if (!yes) {
            m_distressPrompt = nullptr;
            Module1::gSession->setMessagePriority(0);
            linkView().showComposer();
            focusEditor();
            return;
        }
        auto* second = new DistressEditorInfo2(m_window);
        m_distressPrompt = second;
        second->setAttribute(Qt::WA_DeleteOnClose);
        second->setWindowTitle(ResourceStrings::text(322));
        setPromptText(second, ResourceStrings::text(500));
        connect(second, &QDialog::finished, this, [this] {
            m_distressPrompt = nullptr;
            enterDistressEditor();
        });
        second->open();
    });
    first->open();
}

void Composer::enterDistressEditor()
{
    // Another view may have been chosen while the prompts stood.
    Module1::gSession->setMessagePriority(1);
    QString* saved[] = {&SavedTo, &SavedCc, &SavedBcc, &SavedSubject};
    QLineEdit* rows[] = {m_to, m_cc, m_bcc, m_subject};
    for (int i = 0; i < 4; ++i) {
        if (saved[i]->isEmpty())
            *saved[i] = rows[i]->text();
    }
    DistressRowsSaved = true;
    m_to->setText(kSearchAndRescueRow);
    m_cc->clear();
    m_bcc->clear();
    m_subject->clear();
    EnableEditorGUI(IsEditorGUIEnabled());
    QTextCursor start = m_editor->textCursor();
    start.movePosition(QTextCursor::Start);
    m_editor->setTextCursor(start);
    if (m_runCommand) {
        m_runCommand(200);
        m_runCommand(203);
        m_runCommand(207);
    }
    focusEditor();
}

void Composer::focusEditor()
{
    if (m_editor->isVisible())
        m_editor->setFocus();
}

void Composer::editorShown()
{
    EnableEditorGUI(IsEditorGUIEnabled());
}

void Composer::normaliseRow(QLineEdit* row)
{
    // One settling per row at a time: the row loses the focus again while
    // its question is open.
    if (!isResolving(row))
        resolveRow(row);
}

bool Composer::resolveRow(QLineEdit* row)
{
    if (row == m_to && distress())
        return false;
    if (row->text().isEmpty())
        return false;
    // The book settles each item, asking the operator where several entries
    // match or none does; the row is rebuilt from what it settled, and a
    // Cc or Bcc name joins the open picker's list.
    const int which = row == m_cc ? ComposerAddressRows::Cc : row == m_bcc ? ComposerAddressRows::Bcc
                                                                            : ComposerAddressRows::To;
    m_resolving.insert(row);
    QPointer<Composer> self(this);
    QPointer<QLineEdit> target(row);
    const QLineEdit* key = row;
    AddressBook::ResolveRecipients(
        row->text(), QStringLiteral(";"), true,
        [self, target, key, which](const AddressBook::RecipientResolution::Result& result) {
            if (target) {
                target->setText(ComposerRows::rowOf(result.items));
                if (self)
                    self->m_settledText.insert(key, target->text());
                if (which != ComposerAddressRows::To) {
                    for (const QString& item : result.items) {
                        if (!item.trimmed().isEmpty())
                            AddressBookForm::appendRecipient(which, item.trimmed());
                    }
                }
            }
            if (self) {
                self->m_resolving.remove(key);
                self->rowResolved();
            }
        });
    return true;
}

void Composer::guardEditorText(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (m_guarding || added <= 0)
        return;
    m_guarding = true;
    QTextDocument* document = m_editor->document();
    QTextCursor inserted(document);
    inserted.setPosition(position);
    inserted.setPosition(std::min(position + added, document->characterCount() - 1), QTextCursor::KeepAnchor);
    if (EditorCommands::editorFileLength(document) > ComposerRows::kEditorMaxLength) {
        // Refused whole, never cut: the operator sees why and keeps what was there.
        inserted.removeSelectedText();
        Module1::QueueMessageBox(QStringLiteral("The text does not fit into the editor, which takes at most %1 "
                                                "characters. Nothing was inserted.")
                                     .arg(ComposerRows::kEditorMaxLength),
                                 QStringLiteral("Info"));
    } else {
        QString text = inserted.selectedText();
        text.replace(QChar(kParagraphSeparator), QLatin1Char('\n')).replace(QChar(kLineSeparator), QLatin1Char('\n'));
        const QString carried = ComposerRows::windows1252Only(text);
        if (carried != text)
            inserted.insertText(carried);
    }
    m_guarding = false;
}

void Composer::placeSendButton()
{
    // Beside "Contacts" where the window has it, else at the right edge.
    QWidget* band = m_sendButton->parentWidget();
    if (const QWidget* contacts = child<QPushButton>(m_window, "AddrbookButton")) {
        const QRect c = contacts->geometry();
        m_sendButton->setGeometry(c.right() + 1 + std::max(4, c.width() / 10), c.y(), m_sendButton->width(), c.height());
        return;
    }
    const int margin = std::max(4, m_sendButton->height() / 5);
    m_sendButton->move(std::max(0, band->width() - m_sendButton->width() - margin), margin);
}

bool Composer::eventFilter(QObject* watched, QEvent* event)
{
    if (m_sendButton && m_band && watched == m_band && event->type() == QEvent::Resize)
        placeSendButton();
    auto* row = qobject_cast<QLineEdit*>(watched);
    if (!row)
        return QObject::eventFilter(watched, event);
    const bool recipientRow = row == m_to || row == m_cc || row == m_bcc;
    switch (event->type()) {
    case QEvent::FocusOut:
        // A row left unchanged since it was settled asks nothing again (the
        // send dialog taking the focus after Send settled it, say).
        if (recipientRow && row->text() != m_settledText.value(row))
            normaliseRow(row);
        break;
    case QEvent::MouseButtonDblClick:
        // The address picker for this row, except in distress priority,
        // once the address book's windows are part of the program.
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if ((row == m_cc || row == m_bcc) && distress())
            Module1::QueueMessageBox(
                QStringLiteral("Distress priority selected; modification of this field is not possible"),
                QStringLiteral("Info"));
        if (recipientRow && key->key() == Qt::Key_K && (mods == Qt::ControlModifier || mods == Qt::AltModifier)) {
            normaliseRow(row);
            return true;
        }
        if (row == m_subject && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && mods != Qt::ControlModifier) {
            if (m_editor->isVisible() && m_editor->isEnabled())
                m_editor->setFocus();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
