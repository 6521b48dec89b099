// Time per operation of the sent-items index on large indexes: the append of
// a transmission's line, a status change (a full read and atomic rewrite), a
// change that matches nothing (a full read only) and a lookup of the newest
// entry. Run by hand: build/bin/outbox_bench
#include "core/Definitions.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/cOutBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

QString line(int i, const QString& reference, const QString& status)
{
    return QStringLiteral("%1.out;someone%2@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;%3;%4;0;0;0;0;05;03;14;"
                          "30;Someone %2;;;Subject of message %2")
        .arg(260305000 + i)
        .arg(i)
        .arg(reference, status);
}

void writeIndex(const QString& path, int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines - 1; ++i)
        bytes += line(i, QString::number(40000 + i), QStringLiteral("Delivered")).toLatin1() + "\r\n";
    // The newest entry is the one the transceiver's notices are about.
    bytes += line(lines, QStringLiteral("OUT.123"), QStringLiteral("Sending")).toLatin1() + "\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

void measure(const char* what, int lines, int repeats, const std::function<void(int)>& op)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeats; ++i)
        op(i);
    const double ms = double(t.nsecsElapsed()) / 1e6 / repeats;
    std::printf("%-34s %7d lines  %9.3f ms/op  (%d ops)\n", what, lines, ms, repeats);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Definitions::initVocabularies();
    QTemporaryDir dir;
    Module1::gSentItemsDir = dir.path();
    const QString index = dir.path() + QStringLiteral("/OUT.IDX");
    cOutBox& box = *Module1::gOutBox;

    for (const int lines : {10000, 100000}) {
        const int repeats = lines >= 100000 ? 20 : 100;
        writeIndex(index, lines);
        measure("UpdateOutBox (change, rewrite)", lines, repeats, [&](int i) {
            // Back and forth, so every call changes the entry and rewrites.
            if (i % 2 == 0)
                box.UpdateOutBox(QString(), QStringLiteral("OUT.123"), QStringLiteral("Sending"), QString(),
                                 QStringLiteral("Failed"), true);
            else
                box.UpdateOutBox(QString(), QStringLiteral("OUT.123"), QStringLiteral("Failed"), QString(),
                                 QStringLiteral("Sending"), true);
        });
        measure("UpdateOutBox (no match, read)", lines, repeats, [&](int) {
            box.UpdateOutBox(QString(), QStringLiteral("<None>"), QStringLiteral("Initiated"), QStringLiteral("OUT.9"),
                             QStringLiteral("Sending"), false);
        });
        measure("GetIndexValue (newest entry)", lines, repeats, [&](int) {
            QString value;
            box.GetIndexValue(7, QStringLiteral("OUT.123"), 9, value);
        });
        OutBoxLines::MessageEntry e;
        e.destination = 0;
        e.to = QStringLiteral("someone@example.com");
        e.les = QStringLiteral("102");
        e.size = 1234;
        e.toAlias = QStringLiteral("Someone");
        e.subject = QStringLiteral("Subject");
        measure("AppendMessageLine", lines, repeats * 10, [&](int i) {
            e.fileName = QStringLiteral("%1.out").arg(270101000 + i);
            box.AppendMessageLine(e);
        });
    }
    Module1::gOutBox.reset();
    return 0;
}
