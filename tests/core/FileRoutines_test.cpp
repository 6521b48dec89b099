/*
 * Checks the general file helpers: loading and saving text, finding files whatever their letter
 * case, measuring free disk space and playing sounds. The file tests work on a temporary data
 * folder and read failures from the deferred message queue. Disk space and sound go through
 * replaceable hooks, which the fixtures set and must clear again, since they outlive a single
 * test.
 */
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/cFile.h"
#include "platform/Sound.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace UR = UsefullRoutines;
using testing_support::DataFolderTest;
using testing_support::FakeSoundPlayer;
using testing_support::ScriptedMessageBoxes;

namespace {

// A data folder and an empty deferred message-box queue.
class FileRoutinesTest : public DataFolderTest {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override { Module1::ResetProgramState(); }

    // Empties the queue while reading it, oldest message first, so a second call in the same test
    // sees only what was queued in between.
    QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts.append(Module1::gErrorQueue->Dequeue().toString());
        return texts;
    }

    QByteArray allHighBytes() const
    {
        QByteArray bytes;
        // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop
        // would never end.
        for (int b = 0x80; b <= 0xFF; ++b)
            bytes.append(static_cast<char>(b));
        return bytes;
    }

    cFile file;
};

} // namespace

// All 128 high bytes must come back unchanged, including those that Windows-1252 leaves
// unassigned, such as 0x81. The size check rules out decoding as UTF-8, which would merge or
// replace bytes.
TEST_F(FileRoutinesTest, HighBytesSurviveLoadAndSave)
{
    const QByteArray bytes = "line\r\n" + allHighBytes() + "\r\nend";
    data.write(QStringLiteral("in.txt"), bytes);

    QString text;
    ASSERT_TRUE(file.Load(data.file(QStringLiteral("in.txt")), text));
    EXPECT_EQ(text.size(), bytes.size()) << "one character per byte";

    ASSERT_TRUE(file.Save(data.file(QStringLiteral("out.txt")), text, false));
    EXPECT_EQ(data.read(QStringLiteral("out.txt")), bytes);
    EXPECT_EQ(UR::GetFileContent(data.file(QStringLiteral("out.txt"))), text);
    EXPECT_TRUE(queuedTexts().isEmpty());
}

// The new text is shorter than the old, so leftover old bytes would show up in the comparison.
TEST_F(FileRoutinesTest, SaveReplacesTheFileUnderAnyLetterCase)
{
    data.write(QStringLiteral("OUT.IDX"), "old contents that are longer\r\n");
    ASSERT_TRUE(file.Save(data.file(QStringLiteral("out.idx")), QStringLiteral("new"), true));
    EXPECT_EQ(data.read(QStringLiteral("OUT.IDX")), QByteArray("new"));
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList{QStringLiteral("OUT.IDX")})
        << "neither a second spelling nor a side copy is left behind";
}

// The last argument of Save permits replacing a file. Without it an existing file is an error,
// reported through the queue and not by a box.
TEST_F(FileRoutinesTest, SaveWithoutOverwriteKeepsTheFileAndQueuesTheReason)
{
    data.write(QStringLiteral("keep.txt"), "original");
    EXPECT_FALSE(file.Save(data.file(QStringLiteral("keep.txt")), QStringLiteral("new"), false));
    EXPECT_EQ(data.read(QStringLiteral("keep.txt")), QByteArray("original"));
    EXPECT_EQ(queuedTexts(), QStringList{QStringLiteral("(cFile.Save) Error '58': File already exists.\r\n")});
}

TEST_F(FileRoutinesTest, SaveIntoMissingFolderQueuesTheAdvice)
{
    const QString path = data.file(QStringLiteral("missing/x.txt"));
    EXPECT_FALSE(file.Save(path, QStringLiteral("text"), true));
    EXPECT_EQ(queuedTexts(),
              QStringList{QStringLiteral("(cFile.Save) Error '76': Path not found.\r\nCould not open the file '") + path
                          + QStringLiteral("'.\r\nPlease make sure you have write access to this directory and file, "
                                           "and that the file is not opened by another process.")});
}

// Load returns false for both and leaves the caller's text alone, so the caller cannot tell an
// empty file from a missing one by the result.
TEST_F(FileRoutinesTest, LoadOfEmptyOrMissingFileFailsQuietly)
{
    data.write(QStringLiteral("empty.txt"), QByteArray());
    QString text = QStringLiteral("unchanged");
    EXPECT_FALSE(file.Load(data.file(QStringLiteral("empty.txt")), text));
    EXPECT_FALSE(file.Load(data.file(QStringLiteral("none.txt")), text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_TRUE(queuedTexts().isEmpty());
}

TEST_F(FileRoutinesTest, ExistenceAndContentIgnoreLetterCase)
{
    data.write(QStringLiteral("Egc/EGC.IDX"), "a:b\r\n");
    EXPECT_TRUE(UR::CheckFileExists(data.file(QStringLiteral("egc/egc.idx"))));
    // Backslashes have to work as separators here, as in paths written for Windows.
    EXPECT_TRUE(file.FileExists(data.file(QStringLiteral("EGC\\Egc.idx"))));
    EXPECT_EQ(UR::GetFileContent(data.file(QStringLiteral("egc/Egc.Idx"))), QStringLiteral("a:b\r\n"));

    EXPECT_FALSE(UR::CheckFileExists(data.file(QStringLiteral("Egc"))) ) << "a folder is not a file";
    EXPECT_EQ(UR::GetFileContent(data.file(QStringLiteral("none.txt"))), QString());
    EXPECT_TRUE(queuedTexts().isEmpty());
}

// A path with a NUL character is an error, not just a missing file. Unlike a failed save, it is
// shown at once in a box.
TEST_F(FileRoutinesTest, UnnameablePathShowsTheErrorBox)
{
    ScriptedMessageBoxes boxes;
    const QString path = QStringLiteral("bad") + QChar(u'\0') + QStringLiteral("name");
    EXPECT_FALSE(UR::CheckFileExists(path));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("(CheckFileExists) Error '52': Bad file name or number.\r\n"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error 52"));
}

// ---- Free disk space ----

namespace {

// The cast comes before the shift, as shifting a 32-bit int by 40 is undefined.
constexpr qint64 kTiB = qint64(1) << 40;

struct FreeSpaceCase {
    const char* name;
    QString path;
    // What the replaced query answers; nullopt stands for a query that failed.
    std::optional<qint64> bytes;
    qint64 wantKB;
};

void PrintTo(const FreeSpaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class FreeSpaceTest : public ::testing::TestWithParam<FreeSpaceCase> {
protected:
    // The replacement refers to the parameter of its own test, so it must not stay installed for
    // later ones.
    void TearDown() override { UR::setFreeSpaceQuery({}); }
};

} // namespace

TEST_P(FreeSpaceTest, ReportsKilobytesOrUnknown)
{
    const FreeSpaceCase& c = GetParam();
    UR::setFreeSpaceQuery([&c](const QString&) { return c.bytes; });
    EXPECT_EQ(UR::GetFreeDiskSpaceKB(c.path), c.wantKB);
}

// Three TiB are 3221225472 KB, above the signed 32-bit maximum of 2147483647. Rounding goes to the
// nearest KB: 1535 bytes are just under 1.5 KB and give 1, while 1536 are exactly 1.5 and give 2.
// An empty path is unknown even though the query would have answered.
INSTANTIATE_TEST_SUITE_P(
    Table, FreeSpaceTest,
    ::testing::Values(
        // Beyond 2 TiB the count no longer fits 32 bits.
        FreeSpaceCase{"AboveTwoTebibytesIsExact", "/data/Egc", 3 * kTiB, 3 * (kTiB / 1024)},
        FreeSpaceCase{"RoundsDown", "/data", 1535, 1},
        FreeSpaceCase{"RoundsUp", "/data", 1536, 2},
        FreeSpaceCase{"FullDiskIsZero", "/data", 0, 0},
        // A failed query must not look like a full disk.
        FreeSpaceCase{"FailedQueryIsUnknownNotZero", "/data", std::nullopt, UR::kFreeSpaceUnknown},
        FreeSpaceCase{"NegativeAnswerIsUnknown", "/data", -1, UR::kFreeSpaceUnknown},
        FreeSpaceCase{"EmptyPathIsUnknown", "", 5 * kTiB, UR::kFreeSpaceUnknown}),
    [](const auto& row) { return std::string(row.param.name); });

// None of the four folders exists, so the query has to fall back to a parent that does. Only the
// sign is checked, because the amount depends on the machine.
TEST_F(FileRoutinesTest, RealQueryFindsTheFileSystemOfAPathNotYetMade)
{
    const qint64 kb = UR::GetFreeDiskSpaceKB(data.file(QStringLiteral("Egc/not/made/yet")));
    EXPECT_GE(kb, 0);
}

// ---- Sound ----

namespace {

// A sound file in the program folder, removed again after the test.
class PlayWaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_wav = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrova-test-alarm.wav");
        m_txt = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrova-test-alarm.txt");
        for (const QString& p : {m_wav, m_txt}) {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
            // Both files get the same four bytes, so only the extension can explain why one is
            // played and the other is not.
            f.write("RIFF");
        }
        platform::setSoundPlayer(&player);
    }
    void TearDown() override
    {
        // The player is a member of the fixture, so the global pointer has to be cleared before
        // the fixture is destroyed.
        platform::setSoundPlayer(nullptr);
        QFile::remove(m_wav);
        QFile::remove(m_txt);
    }

    FakeSoundPlayer player;
    QString m_wav;
    QString m_txt;
};

} // namespace

TEST_F(PlayWaveFileTest, PlaysOnlyExistingWaveFilesOfTheProgramFolder)
{
    UR::PlayWaveFile(QStringLiteral("KESTROVA-TEST-ALARM.WAV"));
    // The player receives the full path in the spelling found on disk, not the name as requested.
    EXPECT_EQ(player.played, QStringList{m_wav}) << "any letter case reaches the file";

    // Clears the first hit, so the list shows only what the next two calls add: a file of another
    // type and a missing one.
    player.played.clear();
    UR::PlayWaveFile(QStringLiteral("kestrova-test-alarm.txt"));
    UR::PlayWaveFile(QStringLiteral("kestrova-test-missing.wav"));
    EXPECT_TRUE(player.played.isEmpty());

    platform::setSoundPlayer(nullptr);
    UR::PlayWaveFile(QStringLiteral("kestrova-test-alarm.wav")); // no player: silence, no crash
}
