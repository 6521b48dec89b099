/*
 * Checks how the hot list counts command uses, orders its entries and keeps them in an XML file.
 * Most tests take a list from makeList, which points it at a temporary folder and a fake Forms
 * menu, then load, add and compare the entries or the bytes on disk. Releasing a list writes its
 * file, so tests close an inner block before they read the result. Load failures are followed
 * through the shared error queue, which the fixture resets around each test.
 */
#include "core/MessageQueue.h"
#include "shell/HotListState.h"
#include "shell/ProgramState.h"
#include "shell/cHotList.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::DataFolderTest;

// The Forms menu as the hot list sees it: entry i holds forms[i].
class FakeFormsMenu : public IMainForm {
public:
    struct Form {
        QString fileName;
        QString text;
        bool visible = true;
    };
    explicit FakeFormsMenu(QList<Form> forms)
        : m_forms(std::move(forms))
    {
    }
    // The search ignores case and also covers unused entries, whose file name is empty. With two
    // forms an empty name therefore gives 2, the first unused entry, and not -1; the caption of
    // that entry is empty, so a caller still has to check the caption.
    int GetMnuFomsIndex(const QString& fileName) const override
    {
        for (int i = 0; i < 64; ++i) {
            if (form(i).fileName.compare(fileName, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    QString GetMnuFomsFileName(int index) const override { return form(index).fileName; }
    // A hidden entry answers with an empty caption, the same answer as for an index outside the
    // menu.
    QString GetMnuFomsName(int index) const override { return form(index).visible ? form(index).text : QString(); }

private:
    // Unused entries are hidden with an empty tag, as in the real menu.
    Form form(int index) const
    {
        // Checks both ends of the range, so -1 or an index past the last form gives the hidden
        // placeholder instead of reading outside the list.
        return (index >= 0 && index < m_forms.size()) ? m_forms[index] : Form {QString(), "Empty", false};
    }
    QList<Form> m_forms;
};

// Id and hit count of every entry, in list order.
using Counts = QList<QPair<HotListCommandId, int>>;

// Leaves out Name and Enabled, so tests that care about those compare them separately.
Counts countsOf(const cHotList& list)
{
    Counts counts;
    for (const HotListItem& item : list.GetItems())
        counts << qMakePair(item.MenuId, int(item.Hits));
    return counts;
}

// Every item brings its own leading line break, so the closing tag starts on a new line even when
// there are no items.
QByteArray fileWith(const QByteArray& items)
{
    return "<?xml version='1.0'?>\r\n<HotList>" + items + "\r\n</HotList>\r\n";
}

// Both values go in as they are, without escaping or checks, which lets the cases below write
// blanks, negative numbers or plain words.
QByteArray itemXml(const QByteArray& menuId, const QByteArray& hits)
{
    return "\r\n    <Item>\r\n        <MenuId>" + menuId + "</MenuId>\r\n        <Hits>" + hits
           + "</Hits>\r\n    </Item>";
}

class HotListFileTest : public DataFolderTest {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override { Module1::ResetProgramState(); }

    // Empties the queue while reading it, so a second call returns only what was queued in
    // between.
    QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts.append(Module1::gErrorQueue->Dequeue().toString());
        return texts;
    }
    // Does not load the file; a test calls Load itself when it wants the stored entries. The menu
    // passed on is whatever forms holds at this moment, so a test that needs another menu must
    // replace forms before calling this.
    std::unique_ptr<cHotList> makeList()
    {
        auto list = std::make_unique<cHotList>();
        list->FilePath(data.path() + "/Hotlist.xml");
        list->MenuInterface(forms);
        return list;
    }
    // A form's command number is its place in this list: index.htm is 0 and Position.htm is 1.
    std::shared_ptr<FakeFormsMenu> forms = std::make_shared<FakeFormsMenu>(
        QList<FakeFormsMenu::Form> {{"index.htm", "Index page"}, {"Position.htm", "Position report"}});
};

TEST_F(HotListFileTest, ReleasingTheListWritesTheFileByteForByte)
{
    {
        auto list = makeList();
        for (int use = 0; use < 8; ++use) // the first use counts 0
            list->add(300);
    }
    EXPECT_EQ(data.read("Hotlist.xml"), fileWith(itemXml("300", "7")));
    EXPECT_FALSE(data.exists("Hotlist.tmp"));
}

TEST_F(HotListFileTest, ResetWritesAnEmptyListAtOnce)
{
    auto list = makeList();
    list->add(300);
    list->add(737);
    EXPECT_TRUE(list->Reset());
    EXPECT_TRUE(list->GetItems().isEmpty());
    // Spelled out instead of built with fileWith, and read while the list is still alive, so the
    // write can only come from Reset.
    EXPECT_EQ(data.read("Hotlist.xml"), "<?xml version='1.0'?>\r\n<HotList>\r\n</HotList>\r\n");
}

TEST_F(HotListFileTest, FormsAreStoredByFileNameAndFoundAgainByIt)
{
    {
        auto list = makeList();
        list->add(1);
        list->add(737);
        list->add(1);
        list->add(1);
    }
    // Command 1 was used three times, so it has 2 hits, and it is written by its file name; 737 is
    // no form and keeps its number.
    EXPECT_EQ(data.read("Hotlist.xml"), fileWith(itemXml("Position.htm", "2") + itemXml("737", "0")));

    // The page moved to another entry of the Forms menu before the next start.
    forms = std::make_shared<FakeFormsMenu>(QList<FakeFormsMenu::Form> {
        {"index.htm", "Index page"}, {"other.htm", "Other"}, {"POSITION.HTM", "Position report"}});
    auto list = makeList();
    list->Load();
    ASSERT_EQ(list->GetItems().size(), 2);
    // The form now has number 2, found although the menu spells its name in capitals. The second 2
    // is the hit count carried over from the file.
    EXPECT_EQ(list->GetItems()[0], (HotListItem {2, "Position report", 2, true}));
    EXPECT_EQ(list->GetItems()[1], (HotListItem {737, "COM setttings...", 0, true}));
}

TEST_F(HotListFileTest, FileIsFoundWhateverTheCaseOfItsName)
{
    // The list is given the path Hotlist.xml, so on a case-sensitive file system this name is
    // found only by a search that ignores case.
    data.write("HOTLIST.XML", fileWith(itemXml("301", "4")));
    auto list = makeList();
    list->Load();
    EXPECT_EQ(countsOf(*list), (Counts {{301, 4}}));
}

TEST_F(HotListFileTest, AnInterruptedRewriteIsTakenFromItsSideCopy)
{
    // Only the side copy exists here; there is no Hotlist.xml beside it.
    data.write("Hotlist.tmp", fileWith(itemXml("302", "9")));
    auto list = makeList();
    list->Load();
    EXPECT_EQ(countsOf(*list), (Counts {{302, 9}}));
}

TEST_F(HotListFileTest, WithoutAPathNothingIsWritten)
{
    {
        cHotList list;
        list.add(300);
    }
    EXPECT_FALSE(data.exists("Hotlist.xml"));
}

// Reading the file: each case starts from a list holding 800 with 1 hit, so
// the cases that must leave the list alone can show it.
struct LoadCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // hold only letters and digits.
    const char* name;
    // An empty byte array is not the same as nullopt: it creates a file of zero length.
    std::optional<QByteArray> file; // nullopt: no file
    Counts expected;

    // Makes GoogleTest print the case's name in a failure message instead of the object's raw
    // bytes.
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class HotListLoad : public HotListFileTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(HotListLoad, Entries)
{
    auto list = makeList();
    list->add(800);
    list->add(800);
    if (GetParam().file)
        data.write("Hotlist.xml", *GetParam().file);
    list->Load();
    EXPECT_EQ(countsOf(*list), GetParam().expected);
    for (const HotListItem& item : list->GetItems())
        EXPECT_TRUE(item.Enabled);
}

// Has to match the two uses of 800 made at the start of the Entries test.
const Counts kUnchanged {{800, 1}};

INSTANTIATE_TEST_SUITE_P(
    cHotList, HotListLoad,
    testing::Values(
        LoadCase {"MissingFileLeavesTheList", std::nullopt, kUnchanged},
        LoadCase {"EmptyFileLeavesTheList", QByteArray(), kUnchanged},
        LoadCase {"NotXmlLeavesTheList", "Load file;3\r\n", kUnchanged},
        LoadCase {"TruncatedFileLeavesTheList", fileWith(itemXml("300", "7")).left(60), kUnchanged},
        LoadCase {"TwoRootsLeaveTheList", fileWith(itemXml("300", "7")) + "<HotList/>", kUnchanged},
        LoadCase {"EmptyListEmptiesIt", fileWith(""), {}},
        LoadCase {"EntriesInFileOrder", fileWith(itemXml("737", "2") + itemXml("300", "9") + itemXml("Position.htm", "4")),
                  {{737, 2}, {300, 9}, {1, 4}}},
        LoadCase {"HitsAbove255ReadAsZero", fileWith(itemXml("300", "300")), {{300, 0}}},
        LoadCase {"HitsNotANumberReadAsZero", fileWith(itemXml("300", "many")), {{300, 0}}},
        LoadCase {"HitsNegativeReadAsZero", fileWith(itemXml("300", "-3")), {{300, 0}}},
        LoadCase {"HitsHalfRoundsToEvenDown", fileWith(itemXml("300", "2.5")), {{300, 2}}},
        LoadCase {"HitsHalfRoundsToEvenUp", fileWith(itemXml("300", "3.5")), {{300, 4}}},
        LoadCase {"BlanksAroundTextsAreIgnored", fileWith(itemXml(" 300 ", " 6 ")), {{300, 6}}},
        LoadCase {"FractionalNumberIsRounded", fileWith(itemXml("300.4", "1")), {{300, 1}}},
        LoadCase {"NumberWithoutCaptionIsDropped", fileWith(itemXml("150", "3") + itemXml("301", "1")), {{301, 1}}},
        LoadCase {"BareFormNumberIsDropped", fileWith(itemXml("1", "3")), {}},
        LoadCase {"SendResultNumberIsNoCommand", fileWith(itemXml("-999", "3")), {}},
        LoadCase {"RemovedFormIsDropped", fileWith(itemXml("gone.htm", "3") + itemXml("index.htm", "1")), {{0, 1}}},
        LoadCase {"EmptyMenuIdIsDropped", fileWith(itemXml("", "3")), {}},
        LoadCase {"RepeatedCommandKeepsTheFirst", fileWith(itemXml("300", "3") + itemXml("300", "8")), {{300, 3}}},
        LoadCase {"ItemsOutsideTheRootListAreIgnored",
                  "<?xml version='1.0'?>\r\n<HotList><Group>" + itemXml("300", "7") + "</Group>" + itemXml("301", "2")
                      + "</HotList>",
                  {{301, 2}}},
        LoadCase {"OtherRootGivesAnEmptyList", "<Other>" + itemXml("300", "7") + "</Other>", {}}),
    [](const auto& p) { return std::string(p.param.name); });

// A file that is there but cannot be read still holds the operator's list:
// neither the exit nor a save of this run may write over it.
struct DamagedFileCase {
    const char* name;
    QByteArray file;

    friend void PrintTo(const DamagedFileCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedHotListFile : public HotListFileTest, public testing::WithParamInterface<DamagedFileCase> {};

TEST_P(DamagedHotListFile, IsLeftAsItIsAndToldOnce)
{
    data.write("Hotlist.xml", GetParam().file);
    {
        auto list = makeList();
        list->Load();
        EXPECT_TRUE(list->loadFailed());
        list->add(300);
        list->add(300);
        // The refused save must report false, so the caller can tell that the entries added since
        // were not stored.
        EXPECT_FALSE(list->Save());
        list->Load(); // a second attempt queues no second box
    } // released, as at exit
    EXPECT_EQ(data.read("Hotlist.xml"), GetParam().file);
    EXPECT_FALSE(data.exists("Hotlist.tmp"));
    // One text after two failed loads shows that the second attempt stayed silent.
    EXPECT_EQ(queuedTexts(), QStringList {cHotList::loadFailedText(data.file("Hotlist.xml"))});
}

// The cut at 90 bytes falls right after the first opening Hits tag, before its number. The tag
// with zero bytes needs its explicit length, because a byte array built from a plain literal would
// end at the first zero; the 8 counts seven characters and the literal's own terminator.
INSTANTIATE_TEST_SUITE_P(
    cHotList, DamagedHotListFile,
    testing::Values(
        DamagedFileCase {"NotXml", "Load file;3\r\n"},
        DamagedFileCase {"Truncated", fileWith(itemXml("300", "7") + itemXml("737", "2")).left(90)},
        DamagedFileCase {"NulBytesInside", fileWith(itemXml("300", "7")).replace("<Hits>", QByteArray("<Hi\0ts>", 8))},
        DamagedFileCase {"ZeroFilledAfterACrash", QByteArray(300, '\0')},
        DamagedFileCase {"Garbage", QByteArray("\x8f\x01<\xff\xfe]]>&&\x7f<HotList")},
        DamagedFileCase {"TwoRoots", fileWith(itemXml("300", "7")) + "<HotList/>"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HotListFileTest, ResetReplacesAFileThatFailedToLoad)
{
    data.write("Hotlist.xml", "Load file;3\r\n");
    auto list = makeList();
    list->Load();
    // Gives Reset an entry in memory to discard as well, so the empty file below shows that both
    // the damaged text and this use are gone.
    list->add(300);
    EXPECT_TRUE(list->Reset());
    EXPECT_FALSE(list->loadFailed());
    EXPECT_EQ(data.read("Hotlist.xml"), fileWith(""));
}

TEST_F(HotListFileTest, BlankFileHoldsNothingToKeepAndIsReplacedQuietly)
{
    // Blanks and a line break alone do not count as a failed load, so the release below may write
    // over them.
    data.write("Hotlist.xml", " \r\n");
    {
        auto list = makeList();
        list->Load();
        EXPECT_FALSE(list->loadFailed());
        list->add(300);
    }
    EXPECT_EQ(data.read("Hotlist.xml"), fileWith(itemXml("300", "0")));
    EXPECT_EQ(queuedTexts(), QStringList());
}

TEST_F(HotListFileTest, HiddenFormEntryIsDropped)
{
    forms = std::make_shared<FakeFormsMenu>(
        QList<FakeFormsMenu::Form> {{"index.htm", "Index page", false}, {"Position.htm", "Position report"}});
    // The first form is hidden and is dropped despite its 5 hits; the second is matched although
    // its name is written in lower case here.
    data.write("Hotlist.xml", fileWith(itemXml("index.htm", "5") + itemXml("position.htm", "4")));
    auto list = makeList();
    list->Load();
    EXPECT_EQ(countsOf(*list), (Counts {{1, 4}}));
}

// Counting uses. Each case loads its starting counts from a file (commands
// 100 to 104 stand for A to E), then uses the commands in order.
struct CountCase {
    const char* name;
    // These entries are written to the file as plain numbers, so a form's number such as 1 cannot
    // be used here: loading would drop it. Hits must stay within 0 to 255, as larger values read
    // back as 0.
    Counts start;
    QList<HotListCommandId> uses;
    Counts expected;

    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class HotListCounting : public HotListFileTest, public testing::WithParamInterface<CountCase> {};

TEST_P(HotListCounting, OrderAndHits)
{
    QByteArray items;
    for (const auto& [id, hits] : GetParam().start)
        items += itemXml(QByteArray::number(id), QByteArray::number(hits));
    data.write("Hotlist.xml", fileWith(items));
    auto list = makeList();
    list->Load();
    // Stops the test if the starting list did not load as given, so a reading error is not taken
    // for a counting error.
    ASSERT_EQ(countsOf(*list), GetParam().start);
    for (HotListCommandId id : GetParam().uses)
        list->add(id);
    EXPECT_EQ(countsOf(*list), GetParam().expected);
}

// A use adds one hit, then the entry passes its neighbour only if its count is now higher. With 5,
// 5, 5 the last entry reaches 6 and moves up one place, although it beats the first as well; going
// from 3 to 4 behind a 4 moves nothing. When a count reaches 255, all counts are replaced by rank
// after the move, so four entries get 4, 3, 2, 1 and the order survives.
INSTANTIATE_TEST_SUITE_P(
    cHotList, HotListCounting,
    testing::Values(
        CountCase {"FirstUseAppendsWithNoHits", {{100, 3}}, {101}, {{100, 3}, {101, 0}}},
        CountCase {"SecondUsePassesAnEntryWithNoHits", {{100, 0}}, {101, 101}, {{101, 1}, {100, 0}}},
        CountCase {"TiesMoveOnePlace", {{100, 5}, {101, 5}, {102, 5}}, {102}, {{100, 5}, {102, 6}, {101, 5}}},
        CountCase {"AtMostOnePlacePerUse", {{100, 1}, {101, 1}, {102, 1}}, {102}, {{100, 1}, {102, 2}, {101, 1}}},
        CountCase {"EqualCountDoesNotPass", {{100, 4}, {101, 3}}, {101}, {{100, 4}, {101, 4}}},
        CountCase {"Reaching255RescalesEveryCount",
                   {{100, 254}, {101, 9}, {102, 9}, {103, 0}},
                   {100},
                   {{100, 4}, {101, 3}, {102, 2}, {103, 1}}},
        CountCase {"RescaleAfterMovingUp", {{100, 254}, {101, 254}, {102, 3}}, {101}, {{101, 3}, {100, 2}, {102, 1}}},
        CountCase {"CommandWithoutCaptionIsNotAdded", {{100, 2}}, {150, 9999, -5}, {{100, 2}}},
        CountCase {"HiddenFormIsNotAdded", {{100, 2}}, {5}, {{100, 2}}},
        CountCase {"VisibleFormIsAdded", {}, {1, 1}, {{1, 1}}},
        CountCase {"ContactsButtonCounts", {}, {900}, {{900, 0}}}),
    [](const auto& p) { return std::string(p.param.name); });

// A damaged file (a crash of another writer, an editor) must never crash or
// hang the start-up: truncations and byte changes of a valid file.
TEST(HotListFileRobustness, DamagedFilesNeverCrash)
{
    const QByteArray valid = fileWith(itemXml("300", "7") + itemXml("index.htm", "250") + itemXml("737", "0"));
    // A fixed seed gives the same damaged files on every run, so a failing round can be repeated.
    quint32 seed = 12345;
    auto next = [&seed] {
        // The unsigned arithmetic wraps by definition. The result uses the upper bits and lies
        // between 0 and 32767, enough to reach every position in the short valid file.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 2000; ++round) {
        // The added 1 lets the full length come up too, so some rounds change bytes without
        // cutting anything.
        QByteArray bytes = valid.left(next() % (valid.size() + 1));
        // Makes up to three changes; the check for an empty array also prevents a division by zero
        // in the index below.
        for (int change = next() % 4; change > 0 && !bytes.isEmpty(); --change)
            bytes[next() % bytes.size()] = char(next() % 256);
        // Parses the bytes directly, with no list or menu involved. Getting no result is
        // acceptable; a result may not hold more than the three items of the valid file.
        const auto items = HotListFile::readItems(bytes);
        if (items) {
            EXPECT_LE(items->size(), 3);
        }
    }
}

TEST(cHotListEntries, DeleteAndEnableOnlyTouchListedCommands)
{
    // Has neither a path nor a menu, so these commands need no Forms entry and the release writes
    // no file.
    cHotList list;
    for (HotListCommandId id : {100, 101, 102})
        list.add(id);
    EXPECT_FALSE(list.Enable(300, false));
    EXPECT_TRUE(list.Enable(101, false));
    EXPECT_FALSE(list.GetItems()[1].Enabled);
    EXPECT_FALSE(list.Delete(300));
    EXPECT_TRUE(list.Delete(100));
    // Deleting the first entry moves the others up in their old order, so index 0 is now command
    // 101.
    EXPECT_EQ(countsOf(list), (Counts {{101, 0}, {102, 0}}));
    EXPECT_EQ(list.GetItems()[0].Name, "Merge file");
}

} // namespace
