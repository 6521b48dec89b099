// The land-mobile Distress Alert Setup on the fake line: "se -m?" and "st -n"
// (with the empty line that leaves its question) asked ahead of everything
// waiting, the window up only once both came whole. An answer cut by a
// restart, a pause or a reopened port is asked once more; cut again, the
// busy box closes with a word and an error-log line, and no window opens
// from what comes later.
#include "link/LinkFixture.h"

#include "core/Logs.h"
#include "link/LinkSessionHandlers.h"
#include "link/OperatorRequests.h"
#include "safety/DistressGenerator.h"
#include "safety/LandMobileDistress.h"
#include "safety/SafetyHandlers.h"

#include <algorithm>

namespace {

using link_testing::LinkTest;

const QString kWaitForm = QStringLiteral("WaitForm");
const QString kLm = QStringLiteral("DistressGeneratorLMForm");
const QString kRestart = QStringLiteral("\r\nStarting application program.\r\n: ");

const QString kSettingsWhole = QStringLiteral("se -m?\r\nLand Station number      : \x02" "102\x03\r\n"
                                              "Nature of distress, Maritime : \x02" "Fire\x03\r\n: ");
const QString kLesListWhole =
    QStringLiteral("st -n\r\nChoose a LES id from this list\x02 \r\n101 102 104\x03\r\nLES id: ");

const QString kAllOceansWhole = QStringLiteral("se -m ALL_OCEANS\r\nLand Mobile alert settings\r\n"
                                               "ocean 0 - LES: 101\x03\r\nocean 1 - LES: 102\x03\r\n"
                                               "ocean 2 - LES: 210\x03\r\nocean 3 - LES: 305\x03\r\n\r\n: ");

// One turn of a line: what the transceiver says, and what it says once the
// program has written its next line (the rest of an answer a pause cut),
// `pauseMs` after this turn when given: until then it says nothing, also
// to the line the program wrote meanwhile.
struct Turn {
    QString says;
    QString restAfterPause = {};
    bool portReopens = false;
    int pauseMs = 0;
};

struct CutCase {
    const char* name;
    const char* line;
    Turn cut;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class LandMobileSetupTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        LinkSessionHandlers::registerHandlers();
        SafetyHandlers::registerHandlers();
        names.name = [](const QString& id) { return id + QStringLiteral(", Name"); };
        Module1::gSession->setMesConnected(true);
        Module1::gSession->setMobileType(1);
    }

    // Plays the transceiver until the link is idle: each time a line of
    // `turns` goes out the next of its turns answers it, the whole answer
    // once they are used up ("se -m?", "st -n" and "se -m ALL_OCEANS"), any
    // other line its echo and the prompt. Every line written is kept in `sent`.
    void play(QMap<QString, QList<Turn>> turns = {})
    {
        QString rest;
        qint64 silentTicks = 0;
        for (int i = 0; i < 40; ++i) {
            QString out;
            for (int t = 0; t < 300 && out.isEmpty(); ++t) {
                step();
                silentTicks = std::max<qint64>(0, silentTicks - 1);
                out = written();
            }
            if (out.isEmpty())
                return;
            const QString line = out.chopped(2);
            sent << line;
            steps(int(std::exchange(silentTicks, 0)));
            port.inject(std::exchange(rest, QString()));
            if (!turns.value(line).isEmpty()) {
                const Turn turn = turns[line].takeFirst();
                port.inject(turn.says);
                if (turn.portReopens) {
                    steps(2);
                    LinkPump::portOpened();
                    port.inject(QStringLiteral("\r\n: "));
                }
                rest = turn.restAfterPause;
                silentTicks = turn.pauseMs / kTickMs;
            } else if (line == QLatin1String("se -m?")) {
                port.inject(kSettingsWhole);
            } else if (line == QLatin1String("st -n")) {
                port.inject(kLesListWhole);
            } else if (line == QLatin1String("se -m ALL_OCEANS")) {
                port.inject(kAllOceansWhole);
            } else {
                port.inject(out + QStringLiteral(": "));
            }
        }
    }

    QStringList queuedBoxes()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }

    QString errorLog() { return QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt"))); }

    // Every "st -n" written is followed by the empty line that leaves the
    // transceiver's question for a LES id.
    bool everyLesListLeftByAnEmptyLine() const
    {
        for (qsizetype i = 0; i < sent.size(); ++i) {
            if (sent.at(i) == QLatin1String("st -n") && sent.value(i + 1, QStringLiteral("none")) != QString())
                return false;
        }
        return true;
    }

    testing_support::FakeLesNames names;
    QStringList sent;
};

TEST_F(LandMobileSetupTest, BothAskedFirstAndTheWindowComesUpOnceBothAnswered)
{
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    LandMobileDistress::readGenerator();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nse -m?\r\nst -n\r\n\r\nst -w\r\n"));
    EXPECT_TRUE(forms.isVisible(kWaitForm));
    EXPECT_EQ(forms.captions.value(kWaitForm), QStringLiteral("Getting Landmobile Distress Generator..."));
    play();
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_TRUE(forms.isVisible(kLm));
    EXPECT_EQ(forms.texts.value(kLm + QStringLiteral(".Combo1")), QStringLiteral("102, Name"));
    EXPECT_EQ(forms.texts.value(kLm + QStringLiteral(".DistressNatureCombo")), QStringLiteral("Fire"));
    EXPECT_EQ(forms.items.value(kLm + QStringLiteral(".Combo1")).size(), 3);
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

class CutAnswerTest : public LandMobileSetupTest, public ::testing::WithParamInterface<CutCase> {};

// Faults pinned: "st -n" cut left "Getting Landmobile Distress Generator..."
// up until Esc; "se -m?" cut opened the window with the land station blank;
// a pause (the link lost for a moment, the transceiver's type forgotten)
// closed the box with no window and no word.
TEST_P(CutAnswerTest, AskedOnceMoreAndTheWindowComesUpWithTheWholeAnswers)
{
    const CutCase& c = GetParam();
    const QString line = QString::fromLatin1(c.line);
    LandMobileDistress::readGenerator();
    play({{line, {c.cut}}});
    EXPECT_EQ(sent.count(line), 2) << sent.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(everyLesListLeftByAnEmptyLine()) << sent.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(forms.isVisible(kLm));
    EXPECT_EQ(forms.log.count(QStringLiteral("show ") + kLm), 1);
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_EQ(forms.texts.value(kLm + QStringLiteral(".Combo1")), QStringLiteral("102, Name"));
    EXPECT_EQ(forms.items.value(kLm + QStringLiteral(".Combo1")).size(), 3);
    EXPECT_TRUE(queuedBoxes().isEmpty());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("No whole answer to \"%1\": asked again").arg(line)));
}

TEST_P(CutAnswerTest, CutTwiceTheBoxClosesWithAWordAndNoWindowEverOpens)
{
    const CutCase& c = GetParam();
    const QString line = QString::fromLatin1(c.line);
    LandMobileDistress::readGenerator();
    play({{line, {c.cut, c.cut}}});
    EXPECT_EQ(sent.count(line), 2) << "asked once more, and no more";
    EXPECT_TRUE(everyLesListLeftByAnEmptyLine()) << sent.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_EQ(queuedBoxes(), QStringList {OperatorRequests::notAnsweredText(LandMobileDistress::kGeneratorRequest)});
    EXPECT_TRUE(errorLog().contains(QStringLiteral("No whole answer to \"%1\" after asking again").arg(line)));
    // The whole answers of the other line, and of a later ask by anyone,
    // bring up no window the operator was told would not come.
    Module1::QueueCommand(QStringLiteral("se -m?\r\nst -n\r\n"), true, true);
    play();
    EXPECT_EQ(forms.log.count(QStringLiteral("show ") + kLm), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutAnswerTest,
    ::testing::Values(
        // The transceiver closed the label with its ": " before the notice:
        // the link reads that much, which holds no station.
        CutCase {"SettingsCutByRestartBehindTheLabel", "se -m?",
                 Turn {QStringLiteral("se -m?\r\nLand Station number      : ") + kRestart}},
        CutCase {"SettingsCutByRestartInsideTheStation", "se -m?",
                 Turn {QStringLiteral("se -m?\r\nLand Station number      : \x02" "1") + kRestart}},
        CutCase {"SettingsCutByPause", "se -m?",
                 Turn {QStringLiteral("se -m?\r\nLand Station number      : \x02" "1"),
                       QStringLiteral("02\x03\r\nNature of distress, Maritime : \x02" "Fire\x03\r\n: ")}},
        CutCase {"SettingsCutByReopenedPort", "se -m?",
                 Turn {QStringLiteral("se -m?\r\nLand Station number      : \x02" "1"), {}, true}},
        CutCase {"SettingsLostToARestartBeforeTheEcho", "se -m?", Turn {kRestart}},
        CutCase {"LesListCutByRestartInsideTheList", "st -n",
                 Turn {QStringLiteral("st -n\r\nChoose a LES id from this list\x02 \r\n101 1") + kRestart}},
        CutCase {"LesListCutByRestartBeforeTheQuestion", "st -n",
                 Turn {QStringLiteral("st -n\r\nChoose a LES id from this list\x02 \r\n101 102 104\x03\r\nLES")
                       + kRestart}},
        CutCase {"LesListCutByPause", "st -n",
                 Turn {QStringLiteral("st -n\r\nChoose a LES id from this list\x02 \r\n101 1"),
                       QStringLiteral("02 104\x03\r\nLES id: ")}},
        CutCase {"LesListEchoAloneThenPause", "st -n", Turn {QStringLiteral("st -n\r\n")}},
        CutCase {"LesListLostToARestartBeforeTheEcho", "st -n", Turn {kRestart}}),
    [](const auto& row) { return std::string(row.param.name); });

// Both cut once: each asked once more, one window, no word.
TEST_F(LandMobileSetupTest, BothCutOnceEachAskedOnceMore)
{
    LandMobileDistress::readGenerator();
    play({{QStringLiteral("se -m?"),
           {Turn {QStringLiteral("se -m?\r\nLand Station number      : \x02" "1") + kRestart}}},
          {QStringLiteral("st -n"),
           {Turn {QStringLiteral("st -n\r\nChoose a LES id from this list\x02 \r\n1") + kRestart}}}});
    EXPECT_EQ(sent.count(QStringLiteral("se -m?")), 2);
    EXPECT_EQ(sent.count(QStringLiteral("st -n")), 2);
    EXPECT_TRUE(everyLesListLeftByAnEmptyLine()) << sent.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(forms.log.count(QStringLiteral("show ") + kLm), 1);
    EXPECT_EQ(forms.texts.value(kLm + QStringLiteral(".Combo1")), QStringLiteral("102, Name"));
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

// ---- the Landmobile Alert Setting ----
//
// "se -m?" and, on product type 4, "se -m ALL_OCEANS", asked behind what is
// waiting: its window comes up once every answer came whole, never from one
// cut, and an answer cut twice closes the busy box with a word.

const QString kAlertForm = QStringLiteral("Option112Form");

struct AlertCutCase {
    const char* name;
    qint64 productType;
    const char* line;
    Turn cut;
};

void PrintTo(const AlertCutCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlertSettingCutTest : public LandMobileSetupTest, public ::testing::WithParamInterface<AlertCutCase> {
protected:
    void ask()
    {
        Module1::gSession->setProductType(GetParam().productType);
        LandMobileDistress::readAlertSettings(GetParam().productType == 4);
        ASSERT_TRUE(forms.isVisible(kWaitForm));
        ASSERT_EQ(forms.captions.value(kWaitForm), QStringLiteral("Getting Landmobile Distress Settings..."));
    }
};

TEST_P(AlertSettingCutTest, AskedOnceMoreAndTheWindowComesUpWithTheWholeAnswers)
{
    const AlertCutCase& c = GetParam();
    const QString line = QString::fromLatin1(c.line);
    ask();
    play({{line, {c.cut}}});
    EXPECT_EQ(sent.count(line), 2) << sent.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(forms.log.count(QStringLiteral("show ") + kAlertForm), 1);
    EXPECT_TRUE(forms.isVisible(kAlertForm));
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_EQ(forms.texts.value(kAlertForm + QStringLiteral(".DistressNatureCombo")), QStringLiteral("Fire"));
    EXPECT_EQ(forms.texts.value(kLm + QStringLiteral(".Combo1")), QStringLiteral("102, Name"));
    if (c.productType == 4) {
        EXPECT_EQ(forms.texts.value(kAlertForm + QStringLiteral(".AORECombo")), QStringLiteral("102, Name"));
    }
    EXPECT_TRUE(queuedBoxes().isEmpty());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("No whole answer to \"%1\": asked again").arg(line)));
}

// Faults pinned: cut right behind the station's label, the answer was read
// as a blank station and the window came up from it; on product type 4 the
// alert LES brought the window up while "se -m?" was still owed, and a pause
// that made the link forget the product type had "se -m?" bring it up alone.
TEST_P(AlertSettingCutTest, CutTwiceTheBoxClosesWithAWordAndNoWindowEverOpens)
{
    const AlertCutCase& c = GetParam();
    const QString line = QString::fromLatin1(c.line);
    ask();
    play({{line, {c.cut, c.cut}}});
    EXPECT_EQ(sent.count(line), 2) << "asked once more, and no more";
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_EQ(queuedBoxes(),
              QStringList {OperatorRequests::notAnsweredText(LandMobileDistress::kAlertSettingsRequest)});
    EXPECT_TRUE(errorLog().contains(QStringLiteral("No whole answer to \"%1\" after asking again").arg(line)));
    // The name a blank station would have been shown with.
    EXPECT_NE(forms.texts.value(kLm + QStringLiteral(".Combo1")), QStringLiteral(", Name"));
    // Whole answers asked later by the program itself bring up no window the
    // operator was told would not come.
    Module1::QueueCommand(QStringLiteral("se -m?\r\nse -m ALL_OCEANS"), true, false);
    play();
    EXPECT_EQ(forms.log.count(QStringLiteral("show ") + kAlertForm), 0);
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

const Turn kSettingsCutBehindTheLabel {QStringLiteral("se -m?\r\nLand Station number      : ") + kRestart};
// Six seconds of silence inside the station: the link takes the transceiver
// for lost (and forgets its type) and asks again before the rest comes.
const Turn kSettingsPausedInTheStation {QStringLiteral("se -m?\r\nLand Station number      : \x02" "1"),
                                        QStringLiteral("02\x03\r\nNature of distress, Maritime : \x02" "Fire\x03\r\n: "),
                                        false, 6000};

INSTANTIATE_TEST_SUITE_P(
    Cuts, AlertSettingCutTest,
    ::testing::Values(
        AlertCutCase {"SettingsCutByRestartBehindTheLabel", 1, "se -m?", kSettingsCutBehindTheLabel},
        AlertCutCase {"SettingsCutByRestartInsideTheStation", 1, "se -m?",
                      Turn {QStringLiteral("se -m?\r\nLand Station number      : \x02" "1") + kRestart}},
        AlertCutCase {"SettingsPausedSixSeconds", 1, "se -m?", kSettingsPausedInTheStation},
        AlertCutCase {"SettingsCutByReopenedPort", 1, "se -m?",
                      Turn {QStringLiteral("se -m?\r\nLand Station number      : \x02" "1"), {}, true}},
        AlertCutCase {"ProductFourSettingsCutBehindTheLabel", 4, "se -m?", kSettingsCutBehindTheLabel},
        AlertCutCase {"ProductFourSettingsPausedSixSeconds", 4, "se -m?", kSettingsPausedInTheStation},
        AlertCutCase {"ProductFourAlertLesCutByRestart", 4, "se -m ALL_OCEANS",
                      Turn {QStringLiteral("se -m ALL_OCEANS\r\nLand Mobile alert settings\r\n"
                                           "ocean 0 - LES: 101\x03\r\nocean 1 - LES: 1")
                            + kRestart}},
        AlertCutCase {"ProductFourAlertLesPausedSixSeconds", 4, "se -m ALL_OCEANS",
                      Turn {QStringLiteral("se -m ALL_OCEANS\r\nLand Mobile alert settings\r\nocean 0 - LES: 1"),
                            QStringLiteral("01\x03\r\nocean 1 - LES: 102\x03\r\nocean 2 - LES: 210\x03\r\n"
                                           "ocean 3 - LES: 305\x03\r\n\r\n: "),
                            false, 6000}}),
    [](const auto& row) { return std::string(row.param.name); });

// A whole answer is read as the transceiver gave it: a field it closed with
// nothing in it is an empty value, not a cut, and the window comes up.
TEST_F(LandMobileSetupTest, AlertSettingWithAnEmptyNatureFieldStillOpensTheWindow)
{
    forms.texts[kAlertForm + QStringLiteral(".DistressNatureCombo")] = QStringLiteral("Unspecified");
    LandMobileDistress::readAlertSettings(false);
    play({{QStringLiteral("se -m?"),
           {Turn {QStringLiteral("se -m?\r\nLand Station number      : \x02" "000\x03\r\n"
                                 "Nature of distress, Maritime : \x02\x03\r\n: ")}}}});
    EXPECT_EQ(sent.count(QStringLiteral("se -m?")), 1) << "not asked again";
    EXPECT_EQ(forms.log.count(QStringLiteral("show ") + kAlertForm), 1);
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_EQ(forms.texts.value(kAlertForm + QStringLiteral(".DistressNatureCombo")), QStringLiteral("Unspecified"));
    EXPECT_EQ(forms.texts.value(kLm + QStringLiteral(".Combo1")), QStringLiteral("000, Name"));
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

} // namespace
