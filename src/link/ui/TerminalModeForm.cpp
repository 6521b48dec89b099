#include "link/ui/TerminalModeForm.h"

#include "link/TerminalMode.h"
#include "link/TerminalView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

constexpr int kEnterKey = 13;

// Watches the whole program's input while the window is shown.
class EventWatcher : public QObject {
public:
    EventWatcher(QObject* parent, std::function<void(QObject*, QEvent*)> watch)
        : QObject(parent)
        , m_watch(std::move(watch))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_watch(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_watch;
};

QPointer<TerminalModeForm>& loaded()
{
    static QPointer<TerminalModeForm> form;
    return form;
}

QPointer<QWidget>& owner()
{
    static QPointer<QWidget> w;
    return w;
}

// The text box keeps lines apart with LF; the transceiver ends them with CR LF
// and may send a CR alone.
QString asTextBoxLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

TerminalModeForm* TerminalModeForm::window(bool load)
{
    if (!loaded() && load)
        loaded() = new TerminalModeForm(owner());
    return loaded();
}

namespace {

// The window's side of terminal mode, in force from installView to removeView.
class TerminalWindowView : public TerminalView {
public:
    void load() override { TerminalModeForm::window(true)->ResetText(); }
    void appendReply(const QString& text) override
    {
        if (TerminalModeForm* form = TerminalModeForm::window(false))
            form->AppendReply(text);
    }
    void focus() override
    {
        if (TerminalModeForm* form = TerminalModeForm::window(false))
            form->FocusTextBox();
    }
};

struct InstalledView {
    TerminalWindowView view;
    Seam<TerminalView>::Installation installation {view};
};

std::unique_ptr<InstalledView>& installedView()
{
    static std::unique_ptr<InstalledView> installed;
    return installed;
}

} // namespace

void TerminalModeForm::installView(QWidget* ownerWindow)
{
    installedView() = std::make_unique<InstalledView>();
    owner() = ownerWindow;
}

void TerminalModeForm::removeView()
{
    installedView().reset();
    owner() = nullptr;
}

TerminalModeForm::TerminalModeForm(QWidget* ownerWindow)
    : QDialog(ownerWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                               | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TerminalModeForm"));
    setWindowTitle(QStringLiteral("Terminal Mode"));

    m_label1 = new QLabel(QStringLiteral("Terminal Mode"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = m_label1->font();
    heading.setPointSize(24);
    heading.setBold(true);
    m_label1->setFont(heading);

    m_label2 = new QLabel(QStringLiteral("Note: The Terminal Mode window disables all usual communication with the "
                                         "transceiver. No information will be updated in Kestrova, and no EGC's or "
                                         "messages will be recieved in the period of the Terminal Mode session."),
                          this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setWordWrap(true);

    m_terminalWindow = new QPlainTextEdit(this);
    m_terminalWindow->setObjectName(QStringLiteral("TerminalWindow"));
    m_terminalWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_terminalWindow->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    m_terminalWindow->setFont(courier);
    m_terminalWindow->setMinimumSize(560, 300);
    m_terminalWindow->installEventFilter(this);

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Enter belongs to the text box; only Esc answers for the button.
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &TerminalModeForm::CancelButton_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addWidget(m_label2);
    layout->addWidget(m_terminalWindow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_otherWindows = new EventWatcher(this, [this](QObject* watched, QEvent* event) {
        if (turnsToAnotherWindow(watched, event))
            endTerminalMode();
    });
}

TerminalModeForm::~TerminalModeForm()
{
    // QDialog's destructor still hides the window, and the events of that
    // hiding reach every application-wide filter; by then this object is only
    // a QDialog, so the watcher must be gone before that.
    if (qApp)
        qApp->removeEventFilter(m_otherWindows);
    delete m_otherWindows;
    m_otherWindows = nullptr;
    // Unloaded without being closed (shutdown unloads every window): terminal
    // mode cannot outlive its window.
    if (!m_ending)
        TerminalMode::EndTerminalMode();
    if (loaded() == this)
        loaded() = nullptr;
}

void TerminalModeForm::ResetText()
{
    m_terminalWindow->setPlainText(TerminalMode::kInitialPrompt);
    m_terminalWindow->moveCursor(QTextCursor::End);
}

void TerminalModeForm::AppendReply(const QString& text)
{
    if (!TerminalMode::ShowsReply(text))
        return;
    m_terminalWindow->setPlainText(
        TerminalMode::WithReply(m_terminalWindow->toPlainText(), asTextBoxLines(text)));
    m_terminalWindow->moveCursor(QTextCursor::End);
    m_terminalWindow->ensureCursorVisible();
}

void TerminalModeForm::FocusTextBox()
{
    if (!isVisible())
        return;
    // Brought to the front only while the program is the active application:
    // the pump asks every 60 ms and must not pull the focus from other programs.
    if (!isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive)
        activateWindow();
    m_terminalWindow->setFocus(Qt::OtherFocusReason);
}

void TerminalModeForm::TerminalWindow_KeyPress(int key)
{
    TerminalMode::KeyPress(key, m_terminalWindow->toPlainText());
}

void TerminalModeForm::CancelButton_Click()
{
    endTerminalMode();
}

bool TerminalModeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_terminalWindow && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = kEnterKey;
        else if (!key->text().isEmpty())
            code = key->text().at(0).unicode();
        // Seen before the text box takes the key: Enter sends the line as it
        // stands, then the box starts a new one.
        TerminalWindow_KeyPress(code);
    }
    return QDialog::eventFilter(watched, event);
}

void TerminalModeForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    endTerminalMode();
}

void TerminalModeForm::reject()
{
    endTerminalMode();
}

void TerminalModeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    qApp->installEventFilter(m_otherWindows);
}

void TerminalModeForm::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(m_otherWindows);
    QDialog::hideEvent(event);
}

bool TerminalModeForm::turnsToAnotherWindow(QObject* watched, QEvent* event) const
{
    // The operator's own click or key in another window of the program ends
    // terminal mode. Which window the desktop activates on its own (a busy box
    // going away, a window shown) does not, nor does another program, nor a
    // menu of the text box.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType() || !isVisible())
        return false;
    const QWidget* target = static_cast<QWidget*>(watched)->window();
    return target != this && !target->windowFlags().testFlag(Qt::Popup);
}

void TerminalModeForm::endTerminalMode()
{
    if (m_ending)
        return;
    m_ending = true;
    TerminalMode::EndTerminalMode();
    m_terminalWindow->clear();
    if (loaded() == this)
        loaded() = nullptr;
    hide();
    deleteLater();
}
