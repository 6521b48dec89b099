/*
 * Stores one default message per function key as a Windows-1252 text file under the configured
 * data path. The first line holds the name in square brackets and the rest is the body: write()
 * produces this layout, while name() and body() take it apart through nameFromFirstLine() and
 * bodyOf(). The configuration must exist before any call that touches a file.
 */
#include "views/DefaultMessages.h"

#include "core/CConfiguration.h"
#include "core/ErrorHandling.h"
#include "platform/MessageBoxes.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DefaultMessages {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kF1 = 112;
constexpr int kInputPastEndOfFile = 62;

} // namespace

// F1 gives 112 - 111 = 1. Zero means the key has no message, which is also the answer while a
// modifier in the lowest three bits is held.
int keyOf(int keyCode, int modifiers)
{
    if (keyCode < kF1 || keyCode >= kF1 + kKeys || (modifiers & 7) != 0)
        return 0;
    return keyCode - (kF1 - 1);
}

QString path(int key)
{
    return QDir(Module1::gConfiguration->DataPath)
        .filePath(QStringLiteral("Drafts/DefaultMsg") + QString::number(key) + QStringLiteral(".txt"));
}

bool exists(int key)
{
    return QFileInfo(path(key)).isFile();
}

// Drops the first and last characters without checking that they are brackets: "[Weather]" has 9
// characters, so 7 are taken from position 1. A line of one character is returned whole.
QString nameFromFirstLine(const QString& line)
{
    return line.size() > 1 ? line.mid(1, line.size() - 2) : line;
}

// In "[Weather]" followed by CR LF the break is at 9, so the body starts at 11. Content with no CR
// LF is returned entire.
QString bodyOf(const QString& content)
{
    const qsizetype end = content.indexOf(kCrLf);
    return end < 0 ? content : content.mid(end + 2);
}

// noneName matters only when the file is missing. A file that exists but cannot be read brings up
// a message box and gives an empty name either way.
QString name(int key, bool noneName)
{
    const QString file = path(key);
    if (!QFileInfo(file).isFile())
        return noneName ? QStringLiteral("Empty") : QString();
    QFile f(file);
    int number = 0;
    QString description;
    if (!f.open(QIODevice::ReadOnly)) {
        number = ErrorHandling::fileErrorNumber(f);
        description = f.errorString();
    } else if (f.atEnd()) {
        // An empty file opens without error, so it needs its own test; otherwise it would give an
        // empty name and no message.
        number = kInputPastEndOfFile;
        description = QStringLiteral("Input past end of file");
    } else {
        QByteArray line = f.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return nameFromFirstLine(platform::fromWindows1252(line));
    }
    platform::msgBox(QStringLiteral("(CheckFileExists) Error '%1': %2.").arg(number).arg(description) + kCrLf
                         + ErrorHandling::GetFileErrorText(number, file),
                     platform::MbOkOnly, QStringLiteral("Error %1").arg(number));
    return QString();
}

QString body(int key)
{
    QFile f(path(key));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return bodyOf(platform::fromWindows1252(f.readAll()));
}

// A key 3 without a file reads "F3 [Empty]".
QString entryText(int key)
{
    return QStringLiteral("F") + QString::number(key) + QStringLiteral(" [") + name(key, true) + QLatin1Char(']');
}

bool write(int key, const QString& name, const QString& body)
{
    const QString file = path(key);
    // An empty name for key 4 is stored as "Default message 4".
    const QString stored = name.isEmpty() ? QStringLiteral("Default message ") + QString::number(key) : name;
    const QByteArray bytes = platform::toWindows1252(QLatin1Char('[') + stored + QLatin1Char(']') + kCrLf + body);
    const QString procedure = QStringLiteral("FunctionKeyForm.SaveButton_Click");
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        ErrorHandling::ShowProcedureError(procedure, ErrorHandling::ErrPathNotFound,
                                          QStringLiteral("Path not found"), file,
                                          QStringLiteral("The default message was not saved."));
        return false;
    }
    // Written beside and renamed over: a failed write keeps the old message.
    QSaveFile out(file);
    // The tests stop at the first failure, so commit() replaces the old file only after every byte
    // was accepted.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        const int number = ErrorHandling::fileErrorNumber(out.error(), file);
        const QString description = out.errorString();
        out.cancelWriting();
        ErrorHandling::ShowProcedureError(procedure, number, description, file,
                                          QStringLiteral("The default message was not saved."));
        return false;
    }
    return true;
}

// False means either that there was no file or that it could not be deleted.
bool remove(int key)
{
    QFile f(path(key));
    return f.exists() && f.remove();
}

} // namespace DefaultMessages
