#include "shell/ui/ASISForm.h"

#include "link/LinkPort.h"
#include "platform/SerialDevice.h"
#include "shell/Disclaimer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<ASISForm> g_form;

// The text box shows lines; the stored text separates them with CR LF.
QString forDisplay(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}
} // namespace

ASISForm* ASISForm::form()
{
    if (!g_form)
        g_form = new ASISForm;
    return g_form;
}

bool ASISForm::isLoaded()
{
    return !g_form.isNull();
}

void ASISForm::unload()
{
    delete g_form.data();
}

ASISForm::ASISForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ASISForm"));
    setWindowTitle(QStringLiteral("IMPORTANT Agreement."));

    m_heading = new QLabel(QStringLiteral("IMPORTANT!   Please read below agreement!"), this);
    m_heading->setObjectName(QStringLiteral("Label2"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    QPalette red = m_heading->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_heading->setPalette(red);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("DisclaimerTextBox"));
    m_text->setReadOnly(true);

    m_refuse = new QPushButton(QStringLiteral("I don't accept"), this);
    m_refuse->setObjectName(QStringLiteral("Command1"));
    m_refuse->setAutoDefault(false);
    connect(m_refuse, &QPushButton::clicked, this, &ASISForm::Command1_Click);

    m_accept = new QPushButton(QStringLiteral("I accept!"), this);
    m_accept->setObjectName(QStringLiteral("AcceptButton"));
    m_accept->setDefault(true);
    connect(m_accept, &QPushButton::clicked, this, &ASISForm::AcceptButton_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_refuse);
    buttons->addWidget(m_accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    // 7260 x 4995 twips at 15 twips a pixel.
    setFixedSize(484, 333);
    m_accept->setFocus();
}

ASISForm::~ASISForm()
{
    if (g_form == this)
        g_form = nullptr;
}

void ASISForm::LoadText()
{
    m_text->setPlainText(forDisplay(Disclaimer::disclaimerText()));
}

void ASISForm::showDisclaimer()
{
    setWindowModality(Qt::ApplicationModal);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void ASISForm::AcceptButton_Click()
{
    // Saved at once: the acceptance must be on disk before start-up goes on,
    // whatever happens to the program later. A failed write is reported by
    // the settings-file code and does not hold the operator up.
    Disclaimer::storeAcceptance();
    finish(Outcome::Accepted);
}

void ASISForm::Command1_Click()
{
    // The port is not open yet at this point of start-up; closing it is
    // harmless either way and reports nothing.
    LinkPort::device().close();
    QPointer<ASISForm> self(this);
    const bool exitConfirmed = unloadMainWindow ? unloadMainWindow() : true;
    // Unloading the main window unloads every window, this one included.
    if (!self)
        return;
    // Exit not confirmed: the disclaimer stays and waits for another answer.
    if (!exitConfirmed)
        return;
    finish(Outcome::Refused);
}

void ASISForm::reject()
{
    Command1_Click();
}

void ASISForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    finish(Outcome::ClosedByCloseBox);
}

void ASISForm::finish(Outcome outcome)
{
    if (m_finished)
        return;
    m_finished = true;
    hide();
    if (g_form == this)
        g_form = nullptr;
    deleteLater();
    // Taken out first: the handler may load a fresh window or unload this one.
    const std::function<void(Outcome)> handler = std::move(onFinished);
    onFinished = nullptr;
    if (handler)
        handler(outcome);
}
