#include "platform/Files.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <gtest/gtest.h>

using testing_support::DataFolderTest;

TEST_F(DataFolderTest, CaseVariantsReachTheSameFile)
{
    data.write(QStringLiteral("Egc/EGC.IDX"), "x");
    const QString want = data.file(QStringLiteral("Egc/EGC.IDX"));
    EXPECT_EQ(platform::dataFile(data.path(), QStringLiteral("egc/egc.idx")), want);
    EXPECT_EQ(platform::dataFile(data.path(), QStringLiteral("EGC\\Egc.idx")), want);
}

TEST_F(DataFolderTest, MissingFileKeepsTheGivenSpelling)
{
    EXPECT_EQ(platform::dataFile(data.path(), QStringLiteral("New.IDX")), data.file(QStringLiteral("New.IDX")));
}

// A side copy or a new message file is named by the program itself: its
// name is taken as spelled even when another spelling of it exists, while the
// folder from the settings is still found in any capitals.
TEST_F(DataFolderTest, OwnFileKeepsItsNameAndFindsTheFolderInAnyCapitals)
{
    data.write(QStringLiteral("Sent Items/out.bak"), "x");
    EXPECT_EQ(platform::ownFile(data.path() + QStringLiteral("/SENT ITEMS"), QStringLiteral("OUT.BAK")),
              data.file(QStringLiteral("Sent Items/OUT.BAK")));
    EXPECT_EQ(platform::ownFile(data.path() + QStringLiteral("\\Sent Items\\"), QStringLiteral("OUT.BAK")),
              data.file(QStringLiteral("Sent Items/OUT.BAK")));
}

TEST_F(DataFolderTest, LowerCaseFileNamesListsFilesOnly)
{
    data.write(QStringLiteral("26121401.OUT"), "x");
    data.write(QStringLiteral("Inner/26121402.out"), "x");
    QFile::link(data.file(QStringLiteral("26121401.OUT")), data.file(QStringLiteral("Link.Out")));
    EXPECT_EQ(platform::lowerCaseFileNames(data.path()),
              (QSet<QString> {QStringLiteral("26121401.out"), QStringLiteral("link.out")}));
    EXPECT_TRUE(platform::lowerCaseFileNames(data.file(QStringLiteral("missing"))).isEmpty());
    EXPECT_EQ(platform::lowerCaseFileNames(data.path(), QStringLiteral("LINK")),
              (QSet<QString> {QStringLiteral("link.out")}));
}

TEST_F(DataFolderTest, AtomicReplaceWritesWholeFileAndRemovesSideCopy)
{
    data.write(QStringLiteral("OUT.IDX"), "old\r\n");
    QString error;
    ASSERT_TRUE(platform::replaceFileAtomically(data.file(QStringLiteral("OUT.IDX")), "new\r\nlines\r\n",
                                                data.file(QStringLiteral("OUT.BAK")), &error))
        << error.toStdString();
    EXPECT_EQ(data.read(QStringLiteral("OUT.IDX")), QByteArray("new\r\nlines\r\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("OUT.BAK")));
}

TEST_F(DataFolderTest, FailedReplaceLeavesTheOriginalIntact)
{
    data.write(QStringLiteral("OUT.IDX"), "old\r\n");
    // The side copy cannot be created: its folder does not exist.
    QString error;
    EXPECT_FALSE(platform::replaceFileAtomically(data.file(QStringLiteral("OUT.IDX")), "new",
                                                 data.file(QStringLiteral("missing/OUT.BAK")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(data.read(QStringLiteral("OUT.IDX")), QByteArray("old\r\n"));
}

TEST_F(DataFolderTest, MissingFileIsRestoredFromItsSideCopy)
{
    data.write(QStringLiteral("InfoLog.tmp"), "kept");
    EXPECT_TRUE(platform::restoreFromSideCopy(data.file(QStringLiteral("InfoLog.txt")), data.file(QStringLiteral("InfoLog.tmp"))));
    EXPECT_EQ(data.read(QStringLiteral("InfoLog.txt")), QByteArray("kept"));
    // An existing file is never overwritten by a stale side copy.
    data.write(QStringLiteral("InfoLog.tmp"), "stale");
    EXPECT_FALSE(platform::restoreFromSideCopy(data.file(QStringLiteral("InfoLog.txt")), data.file(QStringLiteral("InfoLog.tmp"))));
    EXPECT_EQ(data.read(QStringLiteral("InfoLog.txt")), QByteArray("kept"));
}

// A small target, a large one (held open over the rename and let go on
// another thread) and none at all: each ends as the renamed file, and a
// reader that had the old file open still reads it whole.
class RenameOverTest : public DataFolderTest, public testing::WithParamInterface<qsizetype> {};

TEST_P(RenameOverTest, TargetBecomesTheRenamedFileAndReadersKeepTheOldOne)
{
    const qsizetype oldSize = GetParam();
    const QByteArray old(oldSize, 'o');
    QFile reader(data.file(QStringLiteral("OUT.IDX")));
    if (oldSize >= 0) {
        data.write(QStringLiteral("OUT.IDX"), old);
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    }
    data.write(QStringLiteral("OUT.TMP"), "new\r\n");
    ASSERT_TRUE(platform::renameOver(data.file(QStringLiteral("OUT.TMP")), data.file(QStringLiteral("OUT.IDX"))));
    EXPECT_EQ(data.read(QStringLiteral("OUT.IDX")), QByteArray("new\r\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("OUT.TMP")));
    if (oldSize >= 0) {
        EXPECT_EQ(reader.readAll(), old);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenameOverTest, testing::Values(qsizetype(-1), qsizetype(5), qsizetype(5 << 20)));

TEST_F(DataFolderTest, RenameOverAMissingFileFailsWithItsErrorAndKeepsTheTarget)
{
    data.write(QStringLiteral("OUT.IDX"), QByteArray(5 << 20, 'o'));
    errno = 0;
    EXPECT_FALSE(platform::renameOver(data.file(QStringLiteral("OUT.TMP")), data.file(QStringLiteral("OUT.IDX"))));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(data.read(QStringLiteral("OUT.IDX")).size(), 5 << 20);
}

// The side copy is the same bytes whether its unchanged spans are copied from
// the source file by the kernel, written from memory, or the kernel cannot
// copy from the source (a pipe) and they are written after all.
enum class Source { None, File, Pipe };

class SideCopySourceTest : public DataFolderTest, public testing::WithParamInterface<Source> {};

TEST_P(SideCopySourceTest, TheCopyHoldsTheSpansAndTheNewBytesInOrder)
{
    QByteArray old;
    for (int i = 0; i < 20000; ++i)
        old += QByteArray::number(i) + ".out;Delivered\r\n";
    data.write(QStringLiteral("OUT.IDX"), old);
    QFile index(data.file(QStringLiteral("OUT.IDX")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const uchar* mapped = index.map(0, index.size());
    ASSERT_NE(mapped, nullptr);
    const QByteArrayView bytes(reinterpret_cast<const char*>(mapped), index.size());
    const QByteArray changed("7.out;Sending\r\n");
    const qsizetype cut = old.indexOf("7.out;");
    const qsizetype resume = cut + qsizetype(strlen("7.out;Delivered\r\n"));
    const std::vector<QByteArrayView> pieces {bytes.first(cut), QByteArrayView(changed), bytes.sliced(resume)};

    int pipeEnds[2] = {-1, -1};
    platform::PieceSource source;
    if (GetParam() == Source::File)
        source = {index.handle(), bytes.data(), bytes.size()};
    if (GetParam() == Source::Pipe) {
        ASSERT_EQ(::pipe(pipeEnds), 0);
        source = {pipeEnds[0], bytes.data(), bytes.size()};
    }
    QString error;
    EXPECT_TRUE(platform::replaceFileAtomically(data.file(QStringLiteral("OUT.IDX")), pieces,
                                                data.file(QStringLiteral("OUT.BAK")), &error, source))
        << error.toStdString();
    for (int end : pipeEnds)
        if (end >= 0)
            ::close(end);
    EXPECT_EQ(data.read(QStringLiteral("OUT.IDX")), old.first(cut) + changed + old.sliced(resume));
}

INSTANTIATE_TEST_SUITE_P(Sources, SideCopySourceTest, testing::Values(Source::None, Source::File, Source::Pipe));
