/*
 * Exercises the start-up check of the data folder and the station list files beside it.
 * ReadIniFile() loads the settings, readFolderKeys() takes the folder paths from them into the
 * Module1 variables, and CheckDataFilesAndFolders() then creates, restores or replaces what is
 * missing. A test that stores a folder path of its own does so after the first call and before the
 * second, because later the variables would already hold the old value. Results are read from the
 * files on disk, the Module1 variables, the error queue and the recorded message boxes.
 */
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Settings.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

namespace {

using FileTree = QMap<QString, QByteArray>;

// The tests share globals in Module1, Definitions and FileHandling, so the fixture sets up these
// globals anew for every test and points the data path at its own folder.
class DataFoldersTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        // The product name gives the settings file its name, here "Kestrova.ini", so it is set
        // before anything reads the settings.
        Definitions::gProductName = QStringLiteral("Kestrova");
        Definitions::initVocabularies();
        // The reset comes before the data path is set, so that it cannot undo the path.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        // Stands in for the real provider table writer: it counts its calls, leaves a fixed
        // one-line file and reports success. It captures this fixture, so each SetUp() has to
        // install a new one.
        FileHandling::setDefaultIspFileWriter([this] {
            ++ispWrites;
            data.write(QStringLiteral("isp.dat"), "VERSION 109\r\n");
            return true;
        });
    }
    // The folder variables, the configuration and the error queue are global, so one test must not
    // hand its state to the next.
    void TearDown() override { Module1::ResetProgramState(); }

    // What start-up does around the check: the settings file is read (and
    // written with its defaults when missing), then the folder keys.
    void startUp()
    {
        FileHandling::ReadIniFile();
        FileHandling::readFolderKeys();
        FileHandling::CheckDataFilesAndFolders();
    }

    // Takes the texts out of the queue in queue order. The queue is empty afterwards, so a second
    // call in the same test reports only what was queued since.
    QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts.append(Module1::gErrorQueue->Dequeue().toString());
        return texts;
    }

    // Every file and folder below the data folder (the configuration home of
    // the fixture excluded), folders with a trailing "/".
    FileTree tree() const
    {
        // The map is sorted by path, so two trees compare equal whatever order the iterator visits
        // the folders in.
        FileTree out;
        // Hidden entries are listed too, so a stray hidden file also makes a comparison fail.
        QDirIterator it(data.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(data.path()).relativeFilePath(path);
            if (relative.startsWith(QLatin1String(".config")))
                continue;
            // The trailing "/" keeps a folder apart from an empty file: both have empty contents,
            // so "egc/" and a file "egc" would otherwise look the same.
            if (QFileInfo(path).isDir())
                out.insert(relative + QLatin1Char('/'), QByteArray());
            else
                out.insert(relative, data.read(relative));
        }
        return out;
    }

    // Builds the expected bytes of a list file, one station a line: the entry "001" with
    // "Southbury" becomes "001|Southbury" and CR LF. Names are written with one byte a character,
    // not as UTF-8.
    static QByteArray lesBytes(const QList<LesEntry>& list)
    {
        QByteArray out;
        for (const LesEntry& e : list)
            out += (e.Id + QLatin1Char('|') + e.Name).toLatin1() + "\r\n";
        return out;
    }

    // Calls of the fake provider table writer since the fixture was built or a test last set this
    // to 0.
    int ispWrites = 0;
    // Records message boxes instead of showing them, so a test can also prove that none came up.
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedMemoryRegistry registry;
};

// --- first start --------------------------------------------------------------

TEST_F(DataFoldersTest, FirstStartCreatesEveryFolderAndDefaultFile)
{
    startUp();
    const QString d = data.path() + QLatin1Char('/');

    FileTree want;
    // The settings file is compared with itself here, so this entry only proves that the file
    // exists. Its folder entries are checked further down.
    want.insert(QStringLiteral("Kestrova.ini"), data.read(QStringLiteral("Kestrova.ini")));
    want.insert(QStringLiteral("les_aorw.dat"), lesBytes(Definitions::DefaultLesAorW()));
    want.insert(QStringLiteral("les_aore.dat"), lesBytes(Definitions::DefaultLesAorE()));
    want.insert(QStringLiteral("les_por.dat"), lesBytes(Definitions::DefaultLesPor()));
    want.insert(QStringLiteral("les_ior.dat"), lesBytes(Definitions::DefaultLesIor()));
    // This content comes from the fake writer of the fixture, not from a built-in table.
    want.insert(QStringLiteral("isp.dat"), "VERSION 109\r\n");
    // The four folders the default settings file names, and the two it does
    // not name under their fallback names.
    for (const char* folder : {"addressbook/", "Drafts/", "egc/", "inbox/", "sent items/", "Saved files/"})
        want.insert(QString::fromLatin1(folder), QByteArray());
    // Three folders get an empty index and the address book an empty contact file. Drafts and
    // Saved files get nothing, so their folder entries are all the tree may show for them.
    want.insert(QStringLiteral("egc/EGC.IDX"), QByteArray());
    want.insert(QStringLiteral("inbox/IN.IDX"), QByteArray());
    want.insert(QStringLiteral("sent items/OUT.IDX"), QByteArray());
    want.insert(QStringLiteral("addressbook/address.dat"), QByteArray());
    // Comparing the whole tree finds a surplus file or folder as well as a missing one.
    EXPECT_EQ(tree(), want);

    // The stations are written as the built-in tables give them.
    EXPECT_TRUE(data.read(QStringLiteral("les_aorw.dat")).startsWith("001|Southbury\r\n002|Goonhilly\r\n"));
    EXPECT_EQ(ispWrites, 1);

    // The two fallbacks are saved at once and are not worth a notice.
    const QByteArray ini = data.read(QStringLiteral("Kestrova.ini"));
    // A setting takes two lines in the file, the key in brackets and then its value, so the key is
    // matched together with the line after it.
    EXPECT_TRUE(ini.contains("[Drafts]\r\n" + (d + QStringLiteral("Drafts")).toUtf8() + "\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("[Saved files]\r\n" + (d + QStringLiteral("Saved files")).toUtf8() + "\r\n"));
    EXPECT_EQ(Module1::gDraftsDir, d + QStringLiteral("Drafts"));
    // A folder named by the default settings keeps the trailing "/" of its stored value, while a
    // fallback such as Drafts above is set without one.
    EXPECT_EQ(Module1::gInboxDir, d + QStringLiteral("inbox/"));
    EXPECT_EQ(queuedTexts(), QStringList());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A second start must change nothing. Every file gets contents other than the defaults first,
// since rewriting a default with the same bytes would go unnoticed.
TEST_F(DataFoldersTest, ExistingInstallationIsLeftAlone)
{
    startUp();
    // The operator's own data in every file the check would otherwise create.
    data.write(QStringLiteral("les_por.dat"), "201|Own station\r\n");
    data.write(QStringLiteral("isp.dat"), "VERSION 109\r\nOwn|201\r\n");
    data.write(QStringLiteral("sent items/OUT.IDX"), "an entry\r\n");
    data.write(QStringLiteral("addressbook/address.dat"), "a contact\r\n");
    const FileTree before = tree();
    // The first start has already called the writer once, so the count starts again for the
    // second.
    ispWrites = 0;

    // Drops the settings held in memory, so that the second start reads them from disk as a new
    // run of the program would.
    FileHandling::resetIniState();
    startUp();

    EXPECT_EQ(tree(), before);
    EXPECT_EQ(ispWrites, 0);
    EXPECT_EQ(queuedTexts(), QStringList());
}

// One list file, one index inside a folder and one folder are renamed. Where the file system tells
// capitals apart, a lookup by exact spelling would create a second "Drafts" beside "DRAFTS", and
// the tree would no longer match.
TEST_F(DataFoldersTest, FilesAndFoldersAreFoundWhateverTheirLetterCase)
{
    startUp();
    // Another system wrote the same names in other capitals.
    QDir dir(data.path());
    ASSERT_TRUE(dir.rename(QStringLiteral("les_aorw.dat"), QStringLiteral("LES_AORW.DAT")));
    ASSERT_TRUE(dir.rename(QStringLiteral("egc/EGC.IDX"), QStringLiteral("egc/egc.idx")));
    ASSERT_TRUE(dir.rename(QStringLiteral("Drafts"), QStringLiteral("DRAFTS")));
    const FileTree before = tree();

    FileHandling::resetIniState();
    startUp();

    EXPECT_EQ(tree(), before);
}

// An index that is missing is normally created empty. With a side copy beside it that would lose
// both entries, so the copy has to be looked for first.
TEST_F(DataFoldersTest, IndexWhoseRewriteWasInterruptedIsRestoredNotEmptied)
{
    startUp();
    // The side copy was complete, the rename over the index never happened.
    QFile::remove(data.file(QStringLiteral("sent items/OUT.IDX")));
    data.write(QStringLiteral("sent items/OUT.BAK"), "entry 1\r\nentry 2\r\n");

    // Only the check is repeated, because the folder variables still hold the paths that startUp()
    // read.
    FileHandling::CheckDataFilesAndFolders();

    EXPECT_EQ(data.read(QStringLiteral("sent items/OUT.IDX")), QByteArray("entry 1\r\nentry 2\r\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("sent items/OUT.BAK")));
}

// A side copy left beside a missing index is found in whatever capitals its
// writer gave it: the inbox chain and the views write "in.bak".
struct SideCopyCase {
    const char* name;
    // Index file below the data folder, in the spelling it must have once it is restored.
    const char* index;
    // Side copy below the data folder, in the spelling its writer used.
    const char* sideCopy;

    // Makes a failure message show the row's name instead of the raw bytes of the struct.
    friend void PrintTo(const SideCopyCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the data folder fixture with a row parameter, so that SetUp() runs afresh for each row.
class SideCopyRestore : public DataFoldersTest, public testing::WithParamInterface<SideCopyCase> {};

TEST_P(SideCopyRestore, IsTakenBackAtStartUp)
{
    startUp();
    const QString index = QString::fromLatin1(GetParam().index);
    const QString side = QString::fromLatin1(GetParam().sideCopy);
    // If the index were still there, the check would have nothing to restore and the row would
    // prove nothing, so the test stops here when the removal fails.
    ASSERT_TRUE(QFile::remove(data.file(index)));
    data.write(side, "entry 1\r\nentry 2\r\n");

    FileHandling::CheckDataFilesAndFolders();

    EXPECT_EQ(data.read(index), QByteArray("entry 1\r\nentry 2\r\n"));
    EXPECT_FALSE(data.exists(side));
}

// The side copy has the base name of its index and the ending "bak", and capitals count in neither
// part: "inbox/in.bak" and "inbox/In.bak" both have to come back as "inbox/IN.IDX". The row names
// become part of the test names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Indexes, SideCopyRestore,
    testing::Values(SideCopyCase {"InboxInSmallLetters", "inbox/IN.IDX", "inbox/in.bak"},
                    SideCopyCase {"InboxWithACapital", "inbox/IN.IDX", "inbox/In.bak"},
                    SideCopyCase {"EgcInCapitals", "egc/EGC.IDX", "egc/EGC.BAK"},
                    SideCopyCase {"SentItemsInSmallLetters", "sent items/OUT.IDX", "sent items/out.bak"}),
    [](const auto& row) { return std::string(row.param.name); });

// An empty function replaces the fixture's writer. The check must then skip the provider table
// instead of calling an empty function, which would throw.
TEST_F(DataFoldersTest, WithoutAProviderWriterAMissingProviderTableStaysMissing)
{
    FileHandling::setDefaultIspFileWriter({});
    startUp();
    EXPECT_FALSE(data.exists(QStringLiteral("isp.dat")));
}

// --- folder fallbacks -----------------------------------------------------------

struct FallbackCase {
    // Used for the test name and in failure messages.
    const char* name;
    // Key with its brackets, as it stands on its own line in the settings file.
    QString key;
    // Points to the global instead of holding its value, because the rows are built before the
    // check fills the variable.
    QString* variable;
    // Name of the replacement folder below the data folder, in exactly the capitals it is created
    // with.
    const char* fallback;
    // "" when the fallback is taken silently.
    const char* notice;
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

// One row for each folder setting, run on the data folder fixture.
class FolderFallback : public DataFoldersTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FolderFallback, UnusableFolderIsReplacedSavedAndAnnounced)
{
    const FallbackCase& c = GetParam();
    // Only the settings are read here, not a whole startUp(). That would already have made
    // "inbox/", and the fallback is expected in its own spelling, "Inbox".
    FileHandling::ReadIniFile();
    // Two levels below a folder that does not exist: one level is all the
    // check creates.
    ASSERT_EQ(FileHandling::SetIniValue(c.key, data.file(QStringLiteral("gone/deeper/folder")), true), 1);
    // The variables are read from the settings only now, so that they hold the unusable path when
    // the check runs.
    FileHandling::readFolderKeys();

    FileHandling::CheckDataFilesAndFolders();

    const QString fallback = data.file(QString::fromLatin1(c.fallback));
    EXPECT_EQ(*c.variable, fallback);
    EXPECT_TRUE(QFileInfo(fallback).isDir());
    // Giving up on the stored path must not leave the upper part of it behind.
    EXPECT_FALSE(data.exists(QStringLiteral("gone")));
    // Stored on disk at once, not only in memory.
    EXPECT_TRUE(data.read(QStringLiteral("Kestrova.ini")).contains((c.key + QStringLiteral("\r\n") + fallback).toUtf8()));
    // "%1" in the notice stands for the full fallback path, so the inbox row ends in "/Inbox'.". A
    // row with an empty notice expects an empty queue.
    const QStringList want = QString::fromLatin1(c.notice).isEmpty()
                                 ? QStringList()
                                 : QStringList{QString::fromLatin1(c.notice).arg(fallback)};
    EXPECT_EQ(queuedTexts(), want);
    // The folder's index file is created in the new folder.
    if (c.variable == &Module1::gInboxDir) {
        EXPECT_TRUE(QFileInfo(fallback + QStringLiteral("/IN.IDX")).isFile());
    }
}

// Key, variable and folder name need not agree: "[outbox]" fills gSentItemsDir, falls back to
// "Sent items" and is called outbox in its notice. Drafts and Saved files change silently, since
// the default settings do not name them and a first start would otherwise announce both.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderFallback,
    ::testing::Values(
        FallbackCase{"AddressBook", QStringLiteral("[addressbook]"), &Module1::gAddressBookDir, "Addressbook",
                     "The directory of contacts file has been changed to '%1'."},
        FallbackCase{"Drafts", QStringLiteral("[Drafts]"), &Module1::gDraftsDir, "Drafts", ""},
        FallbackCase{"Egc", QStringLiteral("[egc]"), &Module1::gEgcDir, "Egc",
                     "The directory of saved EGCs has been changed to '%1'."},
        FallbackCase{"Inbox", QStringLiteral("[inbox]"), &Module1::gInboxDir, "Inbox",
                     "The directory of inbox has been changed to '%1'."},
        FallbackCase{"SentItems", QStringLiteral("[outbox]"), &Module1::gSentItemsDir, "Sent items",
                     "The directory of outbox has been changed to '%1'."},
        FallbackCase{"SavedFiles", QStringLiteral("[Saved files]"), &Module1::gSavedFilesDir, "Saved files", ""}),
    [](const ::testing::TestParamInfo<FallbackCase>& row) { return std::string(row.param.name); });

struct StoredFolderCase {
    const char* name;
    // Below the data folder; '\' separators as a stored path may hold.
    const char* stored;
    // Folder that must exist afterwards, below the data folder.
    const char* folder;
    // Whether the test makes the folder beforehand. If false, the check itself has to create it.
    bool exists;
};
void PrintTo(const StoredFolderCase& c, std::ostream* os) { *os << c.name; }

// The counterpart of FolderFallback: these stored paths can be used, so neither the variable nor
// the setting may change.
class StoredFolder : public DataFoldersTest, public ::testing::WithParamInterface<StoredFolderCase> {};

TEST_P(StoredFolder, UsableFolderIsKeptAsStored)
{
    const StoredFolderCase& c = GetParam();
    if (c.exists) {
        ASSERT_TRUE(QDir().mkpath(data.file(QString::fromLatin1(c.folder))));
    }
    FileHandling::ReadIniFile();
    // For the first row this gives the data path followed by "\Mail\", so the path mixes both
    // separators and ends in one.
    const QString stored = data.path() + QLatin1Char('\\') + QString::fromLatin1(c.stored);
    ASSERT_EQ(FileHandling::SetIniValue(QStringLiteral("[inbox]"), stored, true), 1);
    FileHandling::readFolderKeys();

    FileHandling::CheckDataFilesAndFolders();

    // Separators are converted only for reaching the disk. The variable and the setting keep the
    // text exactly as it was stored, with its backslashes.
    EXPECT_EQ(Module1::gInboxDir, stored);
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[inbox]")), stored);
    EXPECT_TRUE(data.exists(QString::fromLatin1(c.folder) + QStringLiteral("/IN.IDX")));
    // A folder "Inbox" would mean that the fallback had been made although it was not needed.
    EXPECT_FALSE(data.exists(QStringLiteral("Inbox")));
    EXPECT_EQ(queuedTexts(), QStringList());
}

// In the second row "MAIL\IN\" has to lead to the existing "mail/in": the index is looked for
// there, in small letters.
INSTANTIATE_TEST_SUITE_P(
    Folders, StoredFolder,
    ::testing::Values(StoredFolderCase{"MissingOneLevelIsCreated", "Mail\\", "Mail", false},
                      StoredFolderCase{"ExistingInOtherCapitals", "MAIL\\IN\\", "mail/in", true}),
    [](const ::testing::TestParamInfo<StoredFolderCase>& row) { return std::string(row.param.name); });

// A missing working folder is made only inside the data folder ("ship" here):
// a stored path cut short elsewhere takes the fallback and its notice instead
// of a new folder wherever it points.
struct FolderKeyCase {
    const char* name;
    // "[inbox]" as stored; "<tmp>" stands for the folder holding the data folder.
    const char* stored;
    // Made before the check, below <tmp>; "" for none.
    const char* existing;
    // True when the stored path must survive, false when the fallback "ship/Inbox" and its notice
    // are expected.
    bool kept;
    // Must not exist afterwards, below <tmp> (or relative to the working
    // directory when the stored path is relative); "" for none.
    const char* notMade;
};
void PrintTo(const FolderKeyCase& c, std::ostream* os) { *os << c.name; }

class MissingFolderKey : public DataFoldersTest, public ::testing::WithParamInterface<FolderKeyCase> {
protected:
    // Moves the data folder one level down, to "ship". Its siblings then still lie inside the
    // temporary folder, where a folder made by mistake can be seen. The base SetUp() runs first
    // because it sets the data path to the outer folder.
    void SetUp() override
    {
        DataFoldersTest::SetUp();
        QDir().mkpath(data.file(QStringLiteral("ship")));
        Module1::gConfiguration->DataPath = data.file(QStringLiteral("ship"));
    }
};

TEST_P(MissingFolderKey, IsCreatedOnlyInsideTheDataFolder)
{
    const FolderKeyCase& c = GetParam();
    // Tests the first character, so an empty string means that nothing is made beforehand.
    if (*c.existing) {
        ASSERT_TRUE(QDir().mkpath(data.file(QString::fromLatin1(c.existing))));
    }
    // With the data in "<tmp>/ship", the row "<tmp>/shi" becomes a real path beside the data
    // folder.
    const QString stored = QString::fromLatin1(c.stored).replace(QStringLiteral("<tmp>"), data.path());
    const QString notMade = QDir::isRelativePath(stored) ? QDir::current().absoluteFilePath(QString::fromLatin1(c.notMade))
                                                         : data.file(QString::fromLatin1(c.notMade));
    FileHandling::ReadIniFile();
    ASSERT_EQ(FileHandling::SetIniValue(QStringLiteral("[inbox]"), stored, true), 1);
    FileHandling::readFolderKeys();

    FileHandling::CheckDataFilesAndFolders();

    const QString fallback = data.file(QStringLiteral("ship/Inbox"));
    if (c.kept) {
        EXPECT_EQ(Module1::gInboxDir, stored);
        // The stored text may end in a backslash, which is no separator on every platform. The
        // replacement works on a copy, so that "stored" stays as it was written.
        EXPECT_TRUE(QFileInfo(QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'))).isDir());
        EXPECT_EQ(queuedTexts(), QStringList());
    } else {
        EXPECT_EQ(Module1::gInboxDir, fallback);
        EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[inbox]")), fallback);
        EXPECT_EQ(queuedTexts(), QStringList {QStringLiteral("The directory of inbox has been changed to '%1'.").arg(fallback)});
    }
    if (*c.notMade) {
        // This is an EXPECT so that the removal below still runs when the folder was made after
        // all.
        EXPECT_FALSE(QFileInfo::exists(notMade)) << notMade.toStdString();
        QDir(notMade).removeRecursively(); // never left behind in the working directory
    }
}

// Two rows show why comparing the beginnings of the paths is not enough. "<tmp>/ship/../mail"
// begins with the data folder but resolves to "<tmp>/mail", outside it. "<tmp>/shi" is itself the
// beginning of the data folder's path and yet lies beside it. The last row shows that the limit
// concerns only the making of folders: one that already exists outside is kept.
INSTANTIATE_TEST_SUITE_P(
    Folders, MissingFolderKey,
    ::testing::Values(
        FolderKeyCase{"CutShortToASiblingOfTheDataFolder", "<tmp>/shi", "", false, "shi"},
        FolderKeyCase{"CutShortWithItsParentMissing", "<tmp>/sh/inbox", "", false, "sh"},
        FolderKeyCase{"DotDotLeavesTheDataFolder", "<tmp>/ship/../mail", "", false, "mail"},
        FolderKeyCase{"RelativePathIsNotMadeInTheWorkingDirectory", "kestrova-cut-inbox\\", "", false,
                      "kestrova-cut-inbox"},
        FolderKeyCase{"CutShortInsideTheDataFolderIsMade", "<tmp>/ship/inb", "", true, ""},
        FolderKeyCase{"NewFolderDeeperInsideTheDataFolderIsMade", "<tmp>/ship/mail/in\\", "ship/mail", true, ""},
        FolderKeyCase{"ExistingFolderOutsideIsKept", "<tmp>/elsewhere/in", "elsewhere/in", true, ""}),
    [](const ::testing::TestParamInfo<FolderKeyCase>& row) { return std::string(row.param.name); });

// --- LES list files -------------------------------------------------------------

struct LesReadCase {
    const char* name;
    // Raw bytes of the list file, so that a row can hold line ends and single-byte letters
    // exactly.
    QByteArray file;
    QList<LesEntry> want;
};
void PrintTo(const LesReadCase& c, std::ostream* os) { *os << c.name; }

class LesFileRead : public DataFoldersTest, public ::testing::WithParamInterface<LesReadCase> {};

TEST_P(LesFileRead, GivesTheStationsOfTheFile)
{
    const LesReadCase& c = GetParam();
    data.write(QStringLiteral("les_ior.dat"), c.file);
    // Region 3 is the Indian Ocean, the last of the four list files, hence "les_ior.dat" above.
    const std::optional<QList<LesEntry>> list = FileHandling::ReadDefaultLesFile(3);
    ASSERT_TRUE(list.has_value());
    // The loop below indexes both lists, so it must not run when their sizes differ.
    ASSERT_EQ(list->size(), c.want.size());
    for (qsizetype i = 0; i < c.want.size(); ++i) {
        EXPECT_EQ(list->at(i).Id, c.want.at(i).Id) << i;
        EXPECT_EQ(list->at(i).Name, c.want.at(i).Name) << i;
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The id is the first three characters, whatever they are, and the name is what stands between the
// first bar and the next one or the line end. So "12|Twelve" gives the id "12|" and still the name
// "Twelve", while "301 Name" has no bar and gives "301" with an empty name. An empty file counts
// as one empty line, but the line end after the last station adds no entry.
INSTANTIATE_TEST_SUITE_P(
    Lines, LesFileRead,
    ::testing::Values(
        LesReadCase{"TwoStations", "305|Ras Al Hamra\r\n328|Pune\r\n",
                    {{"305", "Ras Al Hamra"}, {"328", "Pune"}}},
        LesReadCase{"NoFinalLineEnd", "305|A\r\n328|B", {{"305", "A"}, {"328", "B"}}},
        LesReadCase{"EmptyFileGivesOneEmptyEntry", "", {{"", ""}}},
        LesReadCase{"TwoDigitIdTakesTheBar", "12|Twelve\r\n", {{"12|", "Twelve"}}},
        LesReadCase{"NameEndsAtAFurtherBar", "301|Name|rest\r\n", {{"301", "Name"}}},
        LesReadCase{"LineWithoutBarHasNoName", "301 Name\r\n", {{"301", ""}}},
        LesReadCase{"WindowsByteInName", "302|K\xf8ge\r\n", {{"302", QString::fromUtf8("K\xc3\xb8ge")}}}),
    [](const ::testing::TestParamInfo<LesReadCase>& row) { return std::string(row.param.name); });

TEST_F(DataFoldersTest, LesFileFoundWhateverItsLetterCase)
{
    data.write(QStringLiteral("LES_AORE.DAT"), "101|Station\r\n");
    const auto list = FileHandling::ReadDefaultLesFile(1);
    ASSERT_TRUE(list.has_value());
    // value(0) gives an empty entry for an empty list, so the test would fail here without reading
    // past the end.
    EXPECT_EQ(list->value(0).Name, QStringLiteral("Station"));
}

// The two calls fail for different reasons: region 0 is valid but its file was never made, which
// is error 53, while 4 is the first number past the four regions, which is error 9.
TEST_F(DataFoldersTest, MissingLesFileOrRegionIsAnErrorWithNoList)
{
    EXPECT_FALSE(FileHandling::ReadDefaultLesFile(0).has_value());
    EXPECT_FALSE(FileHandling::ReadDefaultLesFile(4).has_value());
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("(ReadDefaultLesFile) Error '53': File not found.\r\n"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error 53"));
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("(ReadDefaultLesFile) Error '9': ")));
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("Error 9"));
}

TEST_F(DataFoldersTest, LesFileIsReplacedWholeAndReadsBack)
{
    // The old file has three lines and the new list two, so a write that did not cut the file
    // would leave the third station behind.
    data.write(QStringLiteral("Les_Por.dat"), "201|A\r\n202|B\r\n203|C\r\n");
    const QList<LesEntry> list = {{"210", "Only"}, {"244", QString::fromUtf8("S\xc3\xa4o")}};

    ASSERT_TRUE(FileHandling::WriteLesFile(data.file(QStringLiteral("les_por.dat")), list));

    // The existing spelling is replaced; no second file appears.
    EXPECT_EQ(data.read(QStringLiteral("Les_Por.dat")), QByteArray("210|Only\r\n244|S\xe4o\r\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("les_por.dat")));
    // Region 2 names "les_por.dat", so this read also has to find the file under its other
    // spelling. It proves that the single byte E4 comes back as the same letter.
    EXPECT_EQ(FileHandling::ReadDefaultLesFile(2), std::optional<QList<LesEntry>>(list));
}

// The writer reports failure only through its result, without a box and without making the missing
// folder, so telling the user is left to the caller.
TEST_F(DataFoldersTest, FailedLesWriteReturnsFalseQuietly)
{
    EXPECT_FALSE(FileHandling::WriteLesFile(data.file(QStringLiteral("no such folder/les_por.dat")), {{"201", "A"}}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(data.exists(QStringLiteral("no such folder")));
}

// --- small file checks ------------------------------------------------------------

TEST_F(DataFoldersTest, DirectoryAndFileChecks)
{
    data.write(QStringLiteral("Egc/readonly.egc"), "x");
    // Write-protected on purpose, so that the deletion below also covers a read-only file.
    QFile::setPermissions(data.file(QStringLiteral("Egc/readonly.egc")), QFile::ReadOwner);

    EXPECT_TRUE(FileHandling::CheckDirExists(data.file(QStringLiteral("egc"))));
    // Backslashes, a trailing separator and other capitals must all still lead to "Egc".
    EXPECT_TRUE(FileHandling::CheckDirExists(data.path() + QStringLiteral("\\EGC\\")));
    EXPECT_FALSE(FileHandling::CheckDirExists(data.file(QStringLiteral("Egc/readonly.egc"))));
    // An empty path is simply not a folder. It gives false without a box, unlike the malformed
    // name at the end.
    EXPECT_FALSE(FileHandling::CheckDirExists(QString()));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A folder is refused, not deleted, and the last check of this block makes sure it is still
    // there.
    EXPECT_FALSE(FileHandling::DeleteFileIfExists(data.file(QStringLiteral("Egc"))));
    EXPECT_FALSE(FileHandling::DeleteFileIfExists(data.file(QStringLiteral("Egc/missing.egc"))));
    EXPECT_TRUE(FileHandling::DeleteFileIfExists(data.file(QStringLiteral("egc/READONLY.EGC"))));
    EXPECT_FALSE(data.exists(QStringLiteral("Egc/readonly.egc")));
    EXPECT_TRUE(data.exists(QStringLiteral("Egc")));

    // A name with a null character in it cannot exist on any system, so it is reported as error 52
    // besides giving false.
    EXPECT_FALSE(FileHandling::CheckDirExists(data.path() + QChar(u'\0')));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("(CheckDirExists) Error '52': Bad file name or number.")));
}

} // namespace
