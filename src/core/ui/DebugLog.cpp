/*
 * Shows the debug text that DebugLogText holds; the window keeps only a copy. A line given to
 * AddLine goes to that store, whose lineAdded signal brings it to appendLine when a window exists.
 * A textReset signal makes the window read the whole text again through reload. Logging therefore
 * needs no window, and unloading one loses no text.
 */
#include "core/ui/DebugLog.h"

#include "core/DebugLogText.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
QPointer<DebugLog> g_form;
}

void DebugLog::AddLine(const QString& text)
{
    DebugLogText::instance().addLine(text);
}

DebugLog* DebugLog::form()
{
    if (!g_form)
        g_form = new DebugLog;
    return g_form;
}

void DebugLog::unload()
{
    // The QPointer turns null by itself when the window dies, so the next form() builds a new one.
    // With no window loaded this deletes null, which does nothing.
    delete g_form.data();
}

DebugLog::DebugLog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DebugLog"));
    setWindowTitle(QStringLiteral("Debug Log"));

    m_textWindow = new QPlainTextEdit(this);
    m_textWindow->setObjectName(QStringLiteral("TextWindow"));
    m_textWindow->setReadOnly(true);
    m_textWindow->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_clearButton = new QPushButton(QStringLiteral("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("ClearButton"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Command1"));
    m_okButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clearButton);
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textWindow);
    layout->addLayout(buttons);

    // 6465 x 3525 twips at 15 twips a pixel.
    setFixedSize(431, 235);

    connect(m_clearButton, &QPushButton::clicked, this, &DebugLog::ClearButton_Click);
    connect(m_okButton, &QPushButton::clicked, this, &DebugLog::Command1_Click);
    DebugLogText& book = DebugLogText::instance();
    connect(&book, &DebugLogText::lineAdded, this, &DebugLog::appendLine);
    connect(&book, &DebugLogText::textReset, this, &DebugLog::reload);
    // The signals carry only later changes, so lines logged before this window existed are fetched
    // here.
    reload();
}

void DebugLog::ClearButton_Click()
{
    DebugLogText::instance().clear();
}

void DebugLog::Command1_Click()
{
    // Hiding keeps the signal connections, so lines still arrive while the window is out of sight.
    hide();
}

void DebugLog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    moveCaretToEnd();
}

void DebugLog::appendLine(const QString& line)
{
    QString text = line + QLatin1Char('\n');
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Text is inserted at the caret and replaces any selection. Without this move, a click or
    // selection by the operator would put the new line in the middle of the log or overwrite part
    // of it.
    m_textWindow->moveCursor(QTextCursor::End);
    m_textWindow->insertPlainText(text);
    moveCaretToEnd();
}

void DebugLog::reload()
{
    QString text = DebugLogText::instance().text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_textWindow->setPlainText(text);
    moveCaretToEnd();
}

void DebugLog::moveCaretToEnd()
{
    m_textWindow->moveCursor(QTextCursor::End);
    m_textWindow->ensureCursorVisible();
}
