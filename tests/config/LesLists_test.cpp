/*
 * Checks the station lists beneath the windows: reading a region's stations from a "stat -n"
 * reply, naming a station from the region's file, writing rows back, choosing default stations,
 * and the exchange that fetches a station's services. An id has three digits, the first being the
 * region, so 104 belongs to region 1. The services exchange runs in steps: a request queues
 * "status -n", the prompt is answered with the station number, and the reply is shown. The steps
 * are tied together by a global request flag, the command queue and the visible windows.
 */
#include "config/LesHandlers.h"
#include "config/LesLists.h"
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "link/CSession.h"
#include "link/LinkServices.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Control characters that frame parts of the transceiver's replies. Parsers look for them, and
// they must not turn up in text shown to the user.
const QString kStx(QChar(2));
const QString kEtx(QChar(3));

class LesListsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        // Reset first, then the folder: otherwise the reset could put back the path, and files
        // would be looked for outside the temporary folder.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
};

// ---- "stat -n": the stations of a region --------------------------------------

struct StatCase {
    const char* name;
    // A QString because the control characters are joined in when the table is built.
    QString reply;
    int region;           // the region whose list changes, -1 for none
    const char* list;
};

class StatReply : public LesListsTest, public testing::WithParamInterface<StatCase> {};

// The region is not passed in; it follows from the first id of the reply.
TEST_P(StatReply, ReplacesTheListOfTheRegionOfTheFirstId)
{
    const StatCase& c = GetParam();
    // All four lists start with a marker, so a change to the wrong region shows up as well as a
    // missing one. A region of -1 matches none of them, which means the four markers must survive.
    for (int region = 0; region < 4; ++region)
        Module1::gConfiguration->SetavailableLESs(OceanRegion(region), QStringLiteral("old"));
    Module1::UpdateLESList(c.reply);
    for (int region = 0; region < 4; ++region) {
        const QString expected = region == c.region ? QString::fromLatin1(c.list) : QStringLiteral("old");
        EXPECT_EQ(Module1::gConfiguration->AvailableLESs(OceanRegion(region)), expected) << region;
    }
}

// In the first row, 1 becomes 001 and selects region 0; 101 and 104 then go into that list too,
// although they begin with 1. 410 would need a fifth region, so nothing changes. A reply without
// its end character or its list marker is ignored as a whole, not read in part.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatReply,
    testing::Values(
        StatCase {"LinesWithTheirOwnBlanks",
                  "stat -n\r\nlist" + kStx + "\r\n  1  2 101\r\n 104" + kEtx + "\r\n: ", 0, "001,002,101,104"},
        // An id at the end of a line and the first of the next stayed one
        // item ("101104") when the lines were joined with nothing.
        StatCase {"LinesWithoutBlanksStaySeparate_Fault",
                  "stat -n\r\nlist" + kStx + "\r\n101\r\n104" + kEtx + "\r\n: ", 1, "101,104"},
        StatCase {"ShortIdsPadded", "stat -n\r\nlist" + kStx + "\r\n4 12  7" + kEtx + "\r\n", 0, "004,012,007"},
        StatCase {"RegionOfTheFirstId", "stat -n\r\nlist" + kStx + "\r\n 210 212" + kEtx + "\r\n", 2, "210,212"},
        StatCase {"RegionBeyondThreeChangesNothing", "stat -n\r\nlist" + kStx + "\r\n 410" + kEtx + "\r\n", -1, ""},
        StatCase {"NoIdsChangeNothing", "stat -n\r\nlist" + kStx + "\r\n   " + kEtx + "\r\n", -1, ""},
        StatCase {"WithoutTheEndNothing", "stat -n\r\nlist" + kStx + "\r\n 101 104\r\n: ", -1, ""},
        StatCase {"WithoutTheListMarkerNothing", "stat -n\r\n 101 104" + kEtx + "\r\n: ", -1, ""}),
    [](const testing::TestParamInfo<StatCase>& row) { return std::string(row.param.name); });

// ---- display form of one station ------------------------------------------------

struct DisplayCase {
    const char* name;
    const char* passed;
    const char* shown;
    // The function also works on its argument: a usable id comes back with three digits, even when
    // no name was found.
    const char* argumentAfter;
};

class DisplayName : public LesListsTest, public testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayName, IdAndNameFromTheRegionsFile)
{
    // The west file is the only one written, so an id of region 1 has no file to be looked up in.
    data.write(QStringLiteral("les_aorw.dat"), "005|West Five\r\n");
    const DisplayCase& c = GetParam();
    // Kept in a variable so that the test can see what the call makes of it.
    QString id = QString::fromLatin1(c.passed);
    EXPECT_EQ(Module1::GetLesDisplayName(id), QString::fromLatin1(c.shown));
    EXPECT_EQ(id, QString::fromLatin1(c.argumentAfter));
}

// "5" is padded to 005 and found. "6" is padded too but has no row, so the result is the text as
// it was passed while the argument turns into 006. Zero, negative numbers, words and empty text
// are no ids and stay untouched.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayName,
                         testing::Values(DisplayCase {"Listed", "5", "005, West Five", "005"},
                                         DisplayCase {"NotListedGivesTheTextPassed", "6", "6", "006"},
                                         DisplayCase {"Zero", "0", "0", "0"},
                                         DisplayCase {"Empty", "", "", ""},
                                         DisplayCase {"Text", "abc", "abc", "abc"},
                                         DisplayCase {"Negative", "-3", "-3", "-3"},
                                         DisplayCase {"RegionWithoutFile", "105", "105", "105"}),
                         [](const testing::TestParamInfo<DisplayCase>& row) { return std::string(row.param.name); });

TEST_F(LesListsTest, TheLinkSeesTheNamesAndTheListReplyOncePluggedIn)
{
    data.write(QStringLiteral("les_aore.dat"), "104|East Four\r\n");
    // The list starts with 104 alone, so the "101,104" expected below can come only from the
    // dispatched reply.
    Module1::gConfiguration->SetavailableLESs(1, QStringLiteral("104"));
    EXPECT_EQ(Module1::GetLesDisplayName(QStringLiteral("104")), QStringLiteral("104, East Four"));
    testing_support::RecordingWindows w;
    // The link's parsers see the same names once the lists are plugged in.
    auto owner = std::make_unique<QObject>();
    // The registration lives as long as the owner object, so the owner must exist until the reply
    // has been dispatched.
    LesHandlers::registerHandlers(owner.get());
    EXPECT_EQ(lesNames().displayName(QStringLiteral("104")), QStringLiteral("104, East Four"));
    // And the "stat -n" reply reaches its parser through the dispatch.
    ReplyDispatch::Dispatch("stat -n\r\nlist" + kStx + "\r\n 101 104" + kEtx + "\r\n: ");
    EXPECT_EQ(Module1::gConfiguration->AvailableLESs(1), QStringLiteral("101,104"));
    // Destroying the owner is what removes the names; there is no separate call for it.
    owner.reset();
    EXPECT_FALSE(Seam<LesNames>::isInstalled()) << "the names leave with their owner";
}

// ---- rows --------------------------------------------------------------------------

TEST_F(LesListsTest, ANameHoldingCommasSurvivesTheRow)
{
    // Only the first comma separates id from name, and the blanks around the name are trimmed.
    // "101, Eik, North Sea " therefore gives 101 and "Eik, North Sea", which goes into the file
    // with a bar between the two.
    const LesLists::Row row = LesLists::splitRow(QStringLiteral("101, Eik, North Sea "));
    EXPECT_EQ(row.id, QStringLiteral("101"));
    EXPECT_EQ(row.name, QStringLiteral("Eik, North Sea"));
    ASSERT_TRUE(LesLists::writeRows(1, {QStringLiteral("101, Eik, North Sea"), QStringLiteral("102, Burum")}));
    EXPECT_EQ(data.read(QStringLiteral("les_aore.dat")), QByteArray("101|Eik, North Sea\r\n102|Burum\r\n"));
}

TEST_F(LesListsTest, ANameThatWouldBreakTheFileIsNotWritten)
{
    // The old contents show that the names are checked before the file is touched: a refused write
    // must not leave it empty or half written.
    data.write(QStringLiteral("les_aore.dat"), "101|Eik\r\n");
    // The bar divides the fields and a line break ends the row, so either one inside a name would
    // be read back as something else.
    EXPECT_FALSE(LesLists::isStorableLesName(QStringLiteral("A|B")));
    EXPECT_FALSE(LesLists::isStorableLesName(QStringLiteral("A\r\nB")));
    EXPECT_FALSE(LesLists::writeRows(1, {QStringLiteral("101, A|B")}));
    EXPECT_EQ(data.read(QStringLiteral("les_aore.dat")), QByteArray("101|Eik\r\n"));
}

// ---- default LES --------------------------------------------------------------------

struct ChoiceCase {
    const char* name;
    int region;
    const char* text;
    // The value already in the settings. It matters because an unchanged entry is accepted even if
    // it would be refused when newly typed.
    const char* stored;
    // An empty text and no value differ: the first is the valid choice of no default station, the
    // second a refusal.
    std::optional<const char*> chosen; // none: refused
};

class DefaultLesChoice : public LesListsTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(DefaultLesChoice, OnlyEmptyOrAValidLesOfTheRegion)
{
    const ChoiceCase& c = GetParam();
    const std::optional<QString> got = LesLists::defaultLesChoice(OceanRegion(c.region), QString::fromLatin1(c.text),
                                                                  QString::fromLatin1(c.stored));
    if (c.chosen) {
        // Asserted because the next line reads the value, which must not be done when there is
        // none.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, QString::fromLatin1(*c.chosen));
    } else {
        // The message is evaluated only when the check fails, and then a value is present, so
        // reading it here is allowed.
        EXPECT_FALSE(got.has_value()) << got->toStdString();
    }
}

// "12" becomes 012, which is right for region 0 and refused for region 1. "000" is no station and
// is refused when typed, but kept when it is what was stored. "12x" fails although it starts with
// a number, whereas a list row such as "104, East, Four" is cut down to its id.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultLesChoice,
    testing::Values(ChoiceCase {"Empty", 0, "  ", "", ""},
                    ChoiceCase {"RowOfTheList", 1, "104, East, Four", "", "104"},
                    ChoiceCase {"TypedShortIdPadded", 0, "12", "", "012"},
                    ChoiceCase {"UnchangedStoredValueKept", 2, "000", "000", "000"},
                    ChoiceCase {"AnotherRegionsLesRefused", 1, "12", "", std::nullopt},
                    ChoiceCase {"StationBeyond64Refused", 1, "165", "", std::nullopt},
                    ChoiceCase {"TypedWordRefused", 3, "Indian", "", std::nullopt},
                    ChoiceCase {"DigitsThenTextRefused", 0, "12x", "", std::nullopt},
                    ChoiceCase {"NoStationRefused", 0, "000", "", std::nullopt}),
    [](const testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.name); });

TEST_F(LesListsTest, DefaultLesStoredInTheSettingsFileAndTheConfiguration)
{
    FileHandling::gIniEntries = QList<IniEntry>();
    // The four values stand in region order: West, East, Pacific, Indian. The empty second one is
    // allowed.
    LesLists::storeDefaultLes({QStringLiteral("012"), QString(), QStringLiteral("210"), QStringLiteral("305")});
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default LES West]")), QStringLiteral("012"));
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default LES Indian]")), QStringLiteral("305"));
    EXPECT_EQ(Module1::gConfiguration->DefaultLes(2), QStringLiteral("210"));
    // In the file the name stands on one line and its value on the next.
    EXPECT_TRUE(data.read(QStringLiteral("Kestrova.ini")).contains("[Default LES Pacific]\r\n210\r\n"));
}

// ---- the "status -n" exchange ----------------------------------------------------

class ServicesExchange : public LesListsTest {
protected:
    // The test framework calls just this override, so the base version has to be called by hand.
    // It goes first because its reset would clear the connection and region set after it.
    void SetUp() override
    {
        LesListsTest::SetUp();
        Module1::gSession->setMesConnected(true);
        Module1::gSession->setCurrentOcean(1);
    }
    testing_support::RecordingWindows windows;
};

TEST_F(ServicesExchange, InfoQueuesTheListingOnlyForTheCurrentRegionWhileConnected)
{
    // 212 is a proper id of region 2 while the transceiver is in region 1, so the answer is "not
    // now". 165 is refused as an id. Neither may leave anything in the queue, which is checked
    // before the good request.
    EXPECT_EQ(LesLists::requestServices(QStringLiteral("212")), LesLists::ServicesRequest::NotNow);
    EXPECT_EQ(LesLists::requestServices(QStringLiteral("165")), LesLists::ServicesRequest::InvalidId);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(LesLists::requestServices(QStringLiteral("112")), LesLists::ServicesRequest::Queued);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("status -n\r\n"));
    // The flag marks the exchange as open until the services have arrived or the request has
    // failed.
    EXPECT_TRUE(Module1::gLesServicesRequested);
    EXPECT_EQ(windows.captions.value(QStringLiteral("WaitForm")), QStringLiteral("Getting available LES List..."));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
}

TEST_F(ServicesExchange, TheListedLesIsAnsweredAtTheVeryFrontOfTheQueue)
{
    ASSERT_EQ(LesLists::requestServices(QStringLiteral("012")), LesLists::ServicesRequest::NotNow);
    // The same id that was turned down a line earlier is accepted once the transceiver is in its
    // region.
    Module1::gSession->setCurrentOcean(0);
    ASSERT_EQ(LesLists::requestServices(QStringLiteral("012")), LesLists::ServicesRequest::Queued);
    // The prompt is answered with an id only while the edit window is open, so it has to be
    // visible here.
    windows.show(LesLists::kLesEditForm);
    // Replaces the queued listing with some other waiting command, to show that the answer goes in
    // front of it. The transceiver is waiting at its prompt and would take whatever comes first as
    // the choice.
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    Module1::AnswerLesServicesPrompt(QStringLiteral("status -n\r\n 1 Eik\r\n 12 Burum\r\nChoose a LES id: "));
    // The number is sent as 12, without the region digit and the leading zero, the way the listing
    // shows it.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("12\r\nst -l\r\n"));
    EXPECT_TRUE(Module1::gLesServicesRequested) << "the services are still to come";
}

TEST_F(ServicesExchange, AnUnlistedLesIsReportedAndThePromptLeft)
{
    // 144 is a valid id of the current region, so the request is accepted. That station 44 is not
    // on offer appears only in the listing, which holds station 1.
    ASSERT_EQ(LesLists::requestServices(QStringLiteral("144")), LesLists::ServicesRequest::Queued);
    windows.show(LesLists::kLesEditForm);
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    Module1::AnswerLesServicesPrompt(QStringLiteral("status -n\r\n 1 Eik\r\nChoose a LES id: "));
    // An empty line still goes to the front: without it the waiting command would be taken as the
    // answer to the prompt.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nst -l\r\n"));
    EXPECT_EQ(windows.texts.value(QStringLiteral("LesServicesForm.ServicesText")),
              QStringLiteral("The specified LES does not exist\r\n in the LES network table."));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("LesServicesForm")));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    // A failed request is finished, unlike the answered one above, where the flag stays set.
    EXPECT_FALSE(Module1::gLesServicesRequested);
}

// Station 12 is in the listing here, so the closed edit window is the one reason for sending no
// id. Nobody is waiting for the result, and so no text is shown.
TEST_F(ServicesExchange, WithTheEditWindowGoneThePromptIsLeftWithoutAnId)
{
    ASSERT_EQ(LesLists::requestServices(QStringLiteral("112")), LesLists::ServicesRequest::Queued);
    Module1::gCommandQueue.clear();
    Module1::AnswerLesServicesPrompt(QStringLiteral("status -n\r\n 12 Burum\r\nChoose a LES id: "));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\n"));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("LesServicesForm")));
}

struct ServicesCase {
    const char* name;
    QString reply;
    // Null and an empty text would mean different things here: null says that the services window
    // must stay closed.
    const char* shown; // nullptr: the window is not shown
};

class ServicesReply : public ServicesExchange, public testing::WithParamInterface<ServicesCase> {};

// The empty line that leaves the prompt is expected in the good case and in both bad ones, in
// front of the command already waiting.
TEST_P(ServicesReply, ShowsTheBlockAndAlwaysLeavesThePrompt)
{
    const ServicesCase& c = GetParam();
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    Module1::ShowLesServicesReply(c.reply);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nst -l\r\n"));
    if (c.shown) {
        EXPECT_EQ(windows.texts.value(QStringLiteral("LesServicesForm.ServicesText")), QString::fromLatin1(c.shown));
        EXPECT_TRUE(windows.isVisible(QStringLiteral("LesServicesForm")));
    } else {
        EXPECT_FALSE(windows.isVisible(QStringLiteral("LesServicesForm")));
    }
}

// The block begins at "LES id" and ends before the "Choose" prompt; the echoed 12 and the control
// characters are left out. The second row has no such prompt to end the block, the third no "LES
// id" to begin it, so neither is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServicesReply,
    testing::Values(ServicesCase {"Block", "12\r\nLES id " + kStx + "112" + kEtx + " at Frequency 1537.70\r\nTelex\r\n"
                                  "Choose a LES id: ",
                                  "LES id 112 at Frequency 1537.70\r\nTelex\r\n"},
                    ServicesCase {"NoChoosePrompt", "12\r\nLES id 112 at Frequency 1537.70\r\n: ", nullptr},
                    ServicesCase {"ChooseOnly", "12\r\nnothing at Frequency\r\nChoose a LES id: ", nullptr}),
    [](const testing::TestParamInfo<ServicesCase>& row) { return std::string(row.param.name); });

} // namespace
