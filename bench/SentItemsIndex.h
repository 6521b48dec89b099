#pragma once
// A sent-items index as the program writes it, for the benches of its pages:
// every line made by the sent-items writer's own line builder for a message
// sent at 14:30 on 5 March 2026 and then delivered (the reference and status
// a delivery notice writes), file names rising as the program appends them:
//
//   00010101.out;someone0@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;40000;Delivered;0;0;0;0;05;03;14;30;
//   Someone 0;;;Subject of message 0
//
// provenEqual() writes the first entries through the program itself (the
// append of a new transmission, then the delivery's rewrite) and compares.
#include "core/Definitions.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/OutBoxLines.h"
#include "messaging/cOutBox.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace bench {

// The wall clock standing at the time the bench's messages were sent.
class SentAtClock : public platform::Clock {
public:
    SentAtClock() { m_started.start(); }
    qint64 monotonicMs() const override { return m_started.elapsed(); }
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 5), QTime(14, 30)); }

private:
    QElapsedTimer m_started;
};

// The names the program's start-up gives the destinations ("E-Mail", ...).
inline void namesAsAtStart()
{
    if (Definitions::gDestinationTypeNames.isEmpty())
        Definitions::initVocabularies();
}

// Message i of the benches, its file named `fileName`.
inline OutBoxLines::MessageEntry sentEntry(int i, const QString& fileName)
{
    OutBoxLines::MessageEntry e;
    e.fileName = fileName;
    e.destination = 0;
    e.presentation = 0;
    e.to = QStringLiteral("someone%1@example.com").arg(i);
    e.les = QStringLiteral("102");
    e.size = 1234;
    e.toAlias = QStringLiteral("Someone %1").arg(i);
    e.subject = QStringLiteral("Subject of message %1").arg(i);
    return e;
}

inline OutBoxLines::MessageEntry sentEntry(int i)
{
    return sentEntry(i, QStringLiteral("%1.out").arg(10101 + i, 8, 10, QLatin1Char('0')));
}

inline QString deliveredReference(int i)
{
    return QString::number(40000 + i);
}

// Line i of the index, without its line end.
inline QByteArray sentLine(int i, const QDateTime& sentAt)
{
    QStringList fields = OutBoxLines::messageFields(sentEntry(i), sentAt);
    fields[OutBoxLines::ReferenceField] = deliveredReference(i);
    fields[OutBoxLines::StatusField] = QStringLiteral("Delivered");
    return OutBoxLines::joinFields(fields).toLatin1();
}

// An OUT.IDX of `lines` lines in `folder`.
inline void writeSentIndex(const QString& folder, int lines)
{
    namesAsAtStart();
    const QDateTime sentAt = platform::clock().now();
    QFile f(folder + QStringLiteral("/OUT.IDX"));
    f.open(QIODevice::WriteOnly);
    QByteArray chunk;
    for (int i = 0; i < lines; ++i) {
        chunk += sentLine(i, sentAt);
        chunk += "\r\n";
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
}

// The first `lines` lines written through the program (an append per
// message, then the delivery's rewrite of each) equal writeSentIndex's.
inline bool provenEqual(int lines = 3)
{
    namesAsAtStart();
    QTemporaryDir scratch;
    const QString saved = Module1::gSentItemsDir;
    Module1::gSentItemsDir = scratch.path();
    for (int i = 0; i < lines; ++i)
        Module1::gOutBox->AppendMessageLine(sentEntry(i));
    for (int i = 0; i < lines; ++i)
        Module1::gOutBox->UpdateOutBoxFile(sentEntry(i).fileName, deliveredReference(i), QStringLiteral("Delivered"),
                                           false);
    QFile program(scratch.path() + QStringLiteral("/OUT.IDX"));
    program.open(QIODevice::ReadOnly);
    const QByteArray written = program.readAll();
    Module1::gSentItemsDir = saved;
    QByteArray ours;
    for (int i = 0; i < lines; ++i)
        ours += sentLine(i, platform::clock().now()) + "\r\n";
    const QByteArray example = "00010101.out;someone0@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;40000;"
                               "Delivered;0;0;0;0;05;03;14;30;Someone 0;;;Subject of message 0";
    return !written.isEmpty() && written == ours && ours.startsWith(example + "\r\n");
}

// The rows of a sent-items list page (its heading row left out).
inline qsizetype listedRows(const QByteArray& page)
{
    return page.count("<a href=REQUESTTXMSG?ID=");
}

} // namespace bench
