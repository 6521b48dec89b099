#pragma once
// A sent-items folder with its index, the main window recorded, a fake clock
// and the shared objects the index reaches, fresh for each test.
#include "MessagingStoreFixture.h"

#include "core/Definitions.h"
#include "core/FileHandling_DataFolders.h"
#include "link/CSession.h"
#include "messaging/cOutBox.h"
#include "support/SeamFakes.h"

#include <QDir>

namespace testing_support {

class OutBoxTest : public MessagingStoreTest {
protected:
    void SetUp() override
    {
        MessagingStoreTest::SetUp();
        Definitions::initVocabularies();
        QDir(data.path()).mkpath(QStringLiteral("Sent items"));
        sentDir = data.path() + QStringLiteral("/Sent items");
    }

    QString sent(const QString& name) const { return QStringLiteral("Sent items/") + name; }
    // Writes the index from lines (each gets CR LF).
    void writeIndex(const QStringList& lines) const
    {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += l.toLatin1() + "\r\n";
        data.write(sent(QStringLiteral("OUT.IDX")), bytes);
    }
    QByteArray indexBytes() const { return data.read(sent(QStringLiteral("OUT.IDX"))); }
    // The index split into its lines (the final line end must be there).
    QStringList indexLines() const
    {
        QString text = QString::fromLatin1(indexBytes());
        if (text.isEmpty())
            return {};
        EXPECT_TRUE(text.endsWith(QLatin1String("\r\n"))) << qPrintable(text);
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    // How often the sent-items view was rebuilt.
    int viewRebuilds() const { return int(view.events.count(QStringLiteral("showSentItems"))); }

    FakeClock clock {QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0))};
    RecordingLinkView view;
    // The sent-items folder the index lives in: a test may clear or move it.
    QString& sentDir = Module1::gSentItemsDir;
    bool& sentItemsShown = view.sentItemsViewShown;
    int& gridLoads = view.sentItemsReloads;
};

// An index line of a message: file, LES, reference, status, and the
// confirmation flag; the other fields as a message line has them.
inline QString entry(const QString& file, const QString& les, const QString& ref, const QString& status,
                     const QString& confirmation = QStringLiteral("0"))
{
    return file + QStringLiteral(";a@b.c;") + les + QStringLiteral(";E-Mail 7 Bit;26-03-05;14:30; 12;") + ref
        + QLatin1Char(';') + status + QLatin1Char(';') + confirmation
        + QStringLiteral(";0;0;0;05;03;14;30;Al;;;Subj");
}

// The line of a distress alert written at the fixture's clock.
inline QString distress(const QString& file, const QString& les, const QString& status)
{
    return file + QStringLiteral(";MRCC;") + les + QStringLiteral(";Distress Alert;26-03-05;14:30;-;-;") + status
        + QStringLiteral(";0;0;0;0;0;0;0;0;SEARCH & RESCUE;;;SEARCH & RESCUE");
}

} // namespace testing_support
