/*
 * Shows the addresses that match a typed recipient and hands the operator's choice to a callback.
 * open() returns at once; OK, Enter and a double click go through finish(true), Cancel through
 * finish(false), and the handler of QDialog::finished then calls m_answered. That callback is used
 * up by its first call, and unload() drops it so that closing the program gives no answer.
 */
#include "messaging/ui/AddressListForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Becomes null when the dialog is destroyed, so current() and isOpen() need no clean-up by the
// dialog.
QPointer<AddressListForm> g_open;
}

QString AddressListForm::promptText(const QString& item)
{
    return QStringLiteral("Choose one of the matching addresses for '") + item + QStringLiteral("'");
}

AddressListForm::AddressListForm(QWidget* owner, const QString& item, const QStringList& names, Answer answered)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
    , m_answered(std::move(answered))
{
    setObjectName(QStringLiteral("AddressListForm"));
    setWindowTitle(QStringLiteral("Matching addresses"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_text = new QLabel(promptText(item), this);
    m_text->setObjectName(QStringLiteral("AddressText"));
    m_text->setWordWrap(true);
    // Leaves room for two lines, since a long recipient makes the prompt wrap.
    m_text->setMinimumHeight(2 * m_text->fontMetrics().lineSpacing());
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("AddressList"));
    m_list->addItems(names);
    m_list->installEventFilter(this);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    // OK starts disabled and is switched by the selection handler below. That handler has to be
    // connected before the first row is selected, or OK would stay grey with a row chosen.
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_ok->setEnabled(!m_list->selectedItems().isEmpty()); });
    // The first match stands selected, so that Enter takes it: an Enter with
    // nothing selected would remove what the operator typed.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OKButton_Click(); });
    connect(m_ok, &QPushButton::clicked, this, &AddressListForm::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &AddressListForm::CancelButton_Click);
    // Esc and the close box end as Cancel.
    connect(this, &QDialog::finished, this, [this] {
        // Taking the callback out before calling it ensures that it runs at most once, even if the
        // answer leads back to this dialog. A cancelled choice passes an empty name.
        if (Answer answer = std::exchange(m_answered, nullptr)) {
            const QList<QListWidgetItem*> selected = m_list->selectedItems();
            answer(m_taken, m_taken && !selected.isEmpty() ? selected.first()->text() : QString());
        }
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(380, 260);
}

AddressListForm* AddressListForm::open(QWidget* owner, const QString& item, const QStringList& names,
                                       Answer answered)
{
    auto* dialog = new AddressListForm(owner, item, names, std::move(answered));
    g_open = dialog;
    dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    // The static open() of this class hides the one in QDialog, hence the qualified call. It does
    // not block, so the caller must carry on from the callback.
    dialog->QDialog::open();
    return dialog;
}

// Null when no dialog is loaded.
AddressListForm* AddressListForm::current()
{
    return g_open;
}

bool AddressListForm::isOpen()
{
    return g_open && g_open->isVisible();
}

void AddressListForm::unload()
{
    // The program is closing: the resolution waiting for it ends here rather
    // than going on to its next item.
    if (g_open) {
        g_open->m_answered = nullptr;
        g_open->hide();
        delete g_open.data();
    }
}

// Watches the list for both the main Return key and the keypad's Enter. The key is consumed even
// when OK is disabled, so it does not travel on to the dialog's default button.
bool AddressListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // As the greyed OK: with nothing selected Enter takes nothing.
            if (m_ok->isEnabled())
                OKButton_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// m_taken must be set before accept() or reject(), because finished is emitted inside them and its
// handler reads it. Esc reaches reject() directly and finds m_taken still false.
void AddressListForm::finish(bool taken)
{
    m_taken = taken;
    if (taken)
        accept();
    else
        reject();
}

void AddressListForm::OKButton_Click()
{
    finish(true);
}

void AddressListForm::CancelButton_Click()
{
    finish(false);
}
