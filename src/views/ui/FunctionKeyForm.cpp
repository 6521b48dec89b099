/*
 * Links the editor's text to one of the keys F1 to F8 under a name, and keeps the key list and the
 * main window's menu texts in step with the stored messages. Row 0 of the list is a prompt, so
 * from row 1 on the row number is the key number, which all the handlers rely on. A timer notices
 * a changed row and refreshes the name box and buttons. KeyIndex remembers the key across a
 * rebuild of the list, which loses the selection; the editor's text comes from a function set
 * beforehand by setEditorTextSource().
 */
#include "views/ui/FunctionKeyForm.h"

#include "platform/MessageBoxes.h"
#include "views/DefaultMessages.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Null again once the dialog is deleted, which closing it brings about; isLoaded() relies on this.
QPointer<FunctionKeyForm> g_form;
// Kept outside the dialog, so it is set once and serves each later dialog too. While it is unset,
// save() stores an empty text.
std::function<QString()> g_editorText;

} // namespace

namespace DefaultMessages {

namespace {

// Finds the menu entry by object name, "mnuF1" for key 1; null when there is no window or no such
// entry.
QAction* menuItem(QWidget* mainWindow, int key)
{
    return mainWindow ? mainWindow->findChild<QAction*>(QStringLiteral("mnuF") + QString::number(key)) : nullptr;
}

} // namespace

// Refreshes the menu without the dialog; UpdateDefaultMessageList() does the same for the menu
// while it fills the list.
void UpdateFMenu(QWidget* mainWindow)
{
    for (int key = 1; key <= kKeys; ++key) {
        if (QAction* item = menuItem(mainWindow, key))
            item->setText(entryText(key));
    }
}

} // namespace DefaultMessages

FunctionKeyForm* FunctionKeyForm::form(QWidget* owner)
{
    if (!g_form)
        g_form = new FunctionKeyForm(owner);
    return g_form;
}

bool FunctionKeyForm::isLoaded()
{
    return !g_form.isNull();
}

void FunctionKeyForm::unload()
{
    delete g_form.data();
}

void FunctionKeyForm::setEditorTextSource(std::function<QString()> source)
{
    g_editorText = std::move(source);
}

// Key 0 opens the dialog with no key chosen. If the dialog is already open, `key` is ignored and
// the dialog is only brought to the front, so a selection or a half-typed name is kept.
void FunctionKeyForm::showForKey(QWidget* owner, int key)
{
    const bool fresh = !isLoaded();
    FunctionKeyForm* f = form(owner);
    if (fresh) {
        f->KeyIndex = key;
        // The list has to be filled before a row in it can be selected.
        f->UpdateDefaultMessageList();
        f->selectKey(f->KeyIndex);
        f->setButtonsState();
        // Centres the dialog on its parent: with the parent's centre at (500, 400) and its own at
        // (179, 74) for 360 by 150, the corner goes to (321, 326).
        if (QWidget* centreOf = f->parentWidget())
            f->move(centreOf->geometry().center() - f->rect().center());
    }
    f->show();
    f->raise();
    f->activateWindow();
}

FunctionKeyForm::FunctionKeyForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FunctionKeyForm"));
    setWindowTitle(QStringLiteral("Set default message"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(360, 150);

    auto* label2 = new QLabel(QStringLiteral("Function key F1-F8 to link with message in Editor"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(10, 8, 340, 18);
    m_keys = new QComboBox(this);
    m_keys->setObjectName(QStringLiteral("FKeyList"));
    m_keys->setEditable(false);
    m_keys->setGeometry(10, 28, 240, 24);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("ClearButton"));
    m_clear->setGeometry(260, 28, 90, 24);
    auto* label1 = new QLabel(QStringLiteral("Name for the message"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(10, 58, 240, 18);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NameBox"));
    m_name->setMaxLength(DefaultMessages::kNameMaxLength);
    m_name->setGeometry(10, 78, 240, 24);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("SaveButton"));
    m_save->setGeometry(260, 78, 90, 24);
    m_ok = new QPushButton(QStringLiteral("Save and close"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setGeometry(140, 116, 110, 26);
    // Enter in the name box therefore saves and closes, provided a key is selected; otherwise this
    // button is disabled.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setGeometry(260, 116, 90, 26);

    connect(m_clear, &QPushButton::clicked, this, &FunctionKeyForm::ClearButton_Click);
    connect(m_save, &QPushButton::clicked, this, &FunctionKeyForm::SaveButton_Click);
    connect(m_ok, &QPushButton::clicked, this, &FunctionKeyForm::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);

    // The list's selection is watched rather than signalled, so a key chosen
    // by F1 to F8 or by the mouse refreshes the name box the same way.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] {
        const int position = m_keys->currentIndex();
        // Only a different row reloads the name. Saving rebuilds the list and selects the same key
        // again, so the typed name normally stays in the box.
        if (position != m_seenPosition) {
            FKeyList_Change();
            m_seenPosition = position;
        }
    });
    m_timer->start();

    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_keys), static_cast<QWidget*>(m_clear),
                       static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_ok)})
        w->installEventFilter(this);
}

// Rebuilds the list from the stored messages and leaves the prompt row current, so a caller that
// wants a key selected must call selectKey() afterwards.
void FunctionKeyForm::UpdateDefaultMessageList()
{
    const QSignalBlocker quiet(m_keys);
    m_keys->clear();
    m_keys->addItem(QStringLiteral("Select a key"));
    // Each file is read once for the list and the menu: a damaged one is
    // told once.
    for (int key = 1; key <= DefaultMessages::kKeys; ++key) {
        const QString entry = DefaultMessages::entryText(key);
        m_keys->addItem(entry);
        if (QAction* item = DefaultMessages::menuItem(parentWidget(), key))
            item->setText(entry);
    }
}

// Accepts 0 for the prompt row up to the last key; other numbers are ignored. The name box follows
// at the timer's next tick, within about 100 ms.
void FunctionKeyForm::selectKey(int key)
{
    if (key >= 0 && key <= DefaultMessages::kKeys)
        m_keys->setCurrentIndex(key);
}

void FunctionKeyForm::FKeyList_Change()
{
    const int position = m_keys->currentIndex();
    // Covers row 0 and also -1, which a combo box reports when it has no current row.
    m_name->setText(position <= 0 ? QString() : DefaultMessages::name(position, false));
    setButtonsState();
}

void FunctionKeyForm::setButtonsState()
{
    const bool selected = m_keys->currentIndex() > 0;
    m_clear->setEnabled(selected);
    m_save->setEnabled(selected);
    m_ok->setEnabled(selected);
    m_cancel->setEnabled(true);
}

// True when the name was refused and the caller must stop. The comparison is exact, so "empty" or
// "Empty " passes.
bool FunctionKeyForm::refuseIllegalName()
{
    if (m_name->text() != QStringLiteral("Empty"))
        return false;
    platform::msgBox(QStringLiteral("Illegal name, '") + m_name->text() + QStringLiteral("'. Please change the name."),
                     platform::MbOkOnly, QStringLiteral("Error"));
    if (m_name->isVisible() && m_name->isEnabled())
        m_name->setFocus();
    return true;
}

// Stores the editor's text under the selected key, asking first if the key already has a message.
// False only when the operator declines to overwrite; with the prompt row selected nothing is
// written and the result is still true.
bool FunctionKeyForm::save()
{
    const int key = m_keys->currentIndex();
    if (key > 0) {
        KeyIndex = key;
        if (DefaultMessages::exists(key)
            && platform::msgBox(QStringLiteral("Message already exists, overwrite message?"), platform::MbYesNo,
                                QStringLiteral("Overwrite?"))
                   != platform::MbResultYes)
            return false;
        DefaultMessages::write(key, m_name->text(), g_editorText ? g_editorText() : QString());
    }
    // Read back after the write, so the list and the menu show the new entry; the rebuild loses
    // the selection, hence selectKey().
    UpdateDefaultMessageList();
    selectKey(KeyIndex);
    return true;
}

void FunctionKeyForm::SaveButton_Click()
{
    if (refuseIllegalName())
        return;
    save();
}

void FunctionKeyForm::OKButton_Click()
{
    if (refuseIllegalName())
        return;
    save();
    close();
}

// The button is enabled only while a key is selected, so the row is a key number here. After a
// successful removal the dialog closes; after a No or a failed removal it stays open with the same
// key selected.
void FunctionKeyForm::ClearButton_Click()
{
    const int position = m_keys->currentIndex();
    if (position > 0)
        KeyIndex = position;
    if (platform::msgBox(QStringLiteral("Clear message linked with key F") + QString::number(position)
                             + QStringLiteral("?"),
                         platform::MbYesNo, QStringLiteral("Clear key?"))
        == platform::MbResultYes) {
        if (DefaultMessages::remove(position)) {
            m_name->clear();
            UpdateDefaultMessageList();
            close();
            return;
        }
        platform::msgBox(QStringLiteral("Error, file could not be deleted"), platform::MbOkOnly,
                         QStringLiteral("Error"));
    }
    UpdateDefaultMessageList();
    selectKey(KeyIndex);
}

// Lets F1 to F8 pick a row while the dialog has the focus. The name box is not watched itself, but
// it ignores these keys and they pass on to the dialog, which is.
bool FunctionKeyForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other modifier bits, such as the keypad flag, are masked out so that they do not block
        // the key.
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F8 && held == Qt::NoModifier) {
            // F3 gives 2 + 1 = 3, the row of key 3. Returning true consumes the key press, so it
            // goes no further.
            selectKey(key->key() - Qt::Key_F1 + 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
