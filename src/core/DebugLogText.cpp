#include "core/DebugLogText.h"

#include "core/Logs.h"
#include "platform/Clock.h"

DebugLogText& DebugLogText::instance()
{
    static DebugLogText book;
    return book;
}

void DebugLogText::addLine(const QString& text)
{
    const QString line = logfile::fixedStamp(platform::clock().now()) + QStringLiteral("  ") + text;
    m_text += line + QStringLiteral("\r\n");
    bool trimmed = false;
    if (m_text.size() > maxChars) {
        // Keep the newest three quarters, cut at a line start.
        const qsizetype from = m_text.size() - maxChars * 3 / 4;
        const qsizetype lineEnd = m_text.indexOf(QStringLiteral("\r\n"), from);
        m_text.remove(0, lineEnd < 0 ? m_text.size() : lineEnd + 2);
        trimmed = true;
    }
    if (trimmed)
        emit textReset();
    else
        emit lineAdded(line);
    logfile::appendLine(QStringLiteral("DebugLog.txt"), line, /*createWhenMissing=*/false);
}

void DebugLogText::clear()
{
    m_text.clear();
    emit textReset();
}
