#include "messaging/TransmitReplies.h"

#include "core/Definitions.h"
#include "core/MessageQueue.h"
#include "link/AnswerLayouts.h"
#include "link/LinkState.h"
#include "link/ReplyText.h"
#include "link/LinkView.h"
#include "link/SentItems.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The sent-items name as the echo "tx <file> ..." carries it.
QString echoedFileName(const QStringList& words)
{
    const QString w = words.at(1);
    const qsizetype cr = w.indexOf(QLatin1Char('\r'));
    return cr < 0 ? w : w.left(cr);
}

void updateEntry(const QString& fileName, const QString& reference)
{
    sentItems().transmissionFailed(fileName, reference);
}

} // namespace

namespace TransmitReplies {

TransmitError parseTransmitError(const QString& reply)
{
    TransmitError e;
    const QStringList words = reply.split(QLatin1Char(' '));
    // The number follows the last word that opens an error line; it reads
    // "<digits>:" (the rest of the word may be the line end of a reply whose
    // error has no text).
    static const QRegularExpression numberWord(QStringLiteral("^(\\d{1,5}):"));
    bool marked = false;
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (!words.at(i).contains(kCrLf + QStringLiteral("ERROR")))
            continue;
        marked = true;
        const QRegularExpressionMatch m = numberWord.match(words.at(i + 1));
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        e.number = n <= 32767 ? qint16(n) : qint16(0);
    }
    if (!marked)
        return e;
    const qsizetype line = reply.indexOf(kCrLf + QStringLiteral("ERROR"));
    const qsizetype colon = reply.indexOf(QLatin1Char(':'), line);
    if (colon < 0)
        return e;
    // The text stands after ": " on the same line; an error line that ends
    // at its colon has none.
    qsizetype start = colon + 1;
    if (start < reply.size() && reply.at(start) == QLatin1Char(' '))
        ++start;
    const qsizetype end = reply.indexOf(kCrLf, start);
    e.text = end < 0 ? reply.mid(start) : reply.mid(start, end - start);
    return e;
}

QString transmitErrorText(const TransmitError& error)
{
    QString text = QStringLiteral("Message Transmission failed.") + kCrLf + kCrLf + QStringLiteral("Error ")
        + QString::number(error.number) + QStringLiteral(": ") + error.text + kCrLf;
    if (error.number == 121)
        text += QStringLiteral("Please check the message size and that the DNID exists in the transceiver.");
    return text;
}

} // namespace TransmitReplies

namespace Module1 {

bool CheckUploadedFileSize(const QString& reply, const QString& fileName, qint32 size)
{
    if (fileName.isEmpty())
        return false;
    // The size is read as the transceiver's sizes are: a count, blanks before
    // it skipped, up to the first character that is not a digit (a tab or the
    // date after it on the line is no part of it).
    const std::optional<qint32> listed = AnswerLayouts::uploadListedSize(reply, fileName);
    return listed && *listed == size;
}

void HandleTransmitError(const QString& reply)
{
    const QStringList words = reply.split(QLatin1Char(' '));
    if (words.size() >= 2) {
        const TransmitReplies::TransmitError e = TransmitReplies::parseTransmitError(reply);
        updateEntry(echoedFileName(words), QStringLiteral("TX-Error"));
        QueueMessageBox(TransmitReplies::transmitErrorText(e), Definitions::gProductName, 16);
    }
    linkView().showComposer();
}

void HandleTransmitEgcOnlyError(const QString& reply)
{
    const QStringList words = reply.split(QLatin1Char(' '));
    if (words.size() >= 2)
        updateEntry(echoedFileName(words), QStringLiteral("EGC only"));
    QueueMessageBox(QStringLiteral("Not allowed to transmit as EGC receiver!"), Definitions::gProductName, 64);
}

} // namespace Module1
