// The distress parsers read whatever the line brings: many generated replies
// built from the labels they look for must neither crash nor hang them, they
// queue nothing of their own, and whatever they leave in the generator's
// values, the set-up's OK sends only a set line its checks let through.
#include "core/CConfiguration.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "safety/DistressGenerator.h"
#include "safety/DistressSetup.h"
#include "safety/SafetyHandlers.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

namespace {

// A generated reply starts with one of these followed by a line break, so the random pieces always
// come after a command echo, with or without arguments.
const char* const kEchoes[] = {"se -g", "se -g 102,F", "st -n", "st -a"};
// The pieces are single bytes read as Latin-1, so "\xe9\xff" becomes two non-ASCII characters. A
// hex escape swallows any hex digits after it, which is why "\x02" only stands at the end of a
// literal.
const char* const kPieces[] = {
    "\r\n", ": ", "\x02", "\x03", " ", "  ", "Parameters for Distress", "Current LES/NCS Id: ",
    "LES/NCS Id        : ", "Nature of Distress: ", "Position          : ", "Time of Position  : ",
    "Course            : ", "Speed             : ", " deg/true", " knots", "knots", "ERROR", "ERROR 550",
    "Illegal argument", "Choose a LES id from this list\x02", "Latest Distress      :", "Latest Distress test :",
    "accepted", "102", "999999", "-7", "9:5", "12:30", "55 40 12 N 012 05 30 E", "1;se -q 1", "x", "\xe9\xff"};

TEST(DistressRobustness, GeneratedRepliesNeitherCrashNorHangNorSendUncheckedValues)
{
    Module1::ResetProgramState();
    testing_support::RecordingWindows windows;
    testing_support::RecordingSentItems sentItems;
    testing_support::RecordingLinkView view;
    testing_support::ScriptedMessageBoxes boxes;
    Module1::gSession->setMesConnected(true);
    SafetyHandlers::registerHandlers();

    // Fourteen comma-separated fields: LES id, nature letter, N/S with three numbers, E/W with
    // seven numbers. Numbers and hemisphere letters may be empty, since the field checks accept
    // empty boxes, but a letter in a number or a second command on the line fails the match.
    static const QRegularExpression setLine(
        QStringLiteral("^se -g [0-9]{1,3},[UEFCGLSDARP],[NS]?(,[0-9]*){3},[EW]?(,[0-9]*){7}$"));
    // The fixed seed gives the same replies on every run, so a failing round can be repeated.
    std::mt19937 rng(20261214);
    int sent = 0;
    for (int round = 0; round < 3000; ++round) {
        QString reply = QLatin1String(kEchoes[rng() % std::size(kEchoes)]) + QStringLiteral("\r\n");
        // Zero to fifteen pieces, so a bare echo with nothing after it is covered too.
        const int count = int(rng() % 16);
        for (int i = 0; i < count; ++i)
            reply += QString::fromLatin1(kPieces[rng() % std::size(kPieces)]);
        // Set anew in each round, so that what the previous dispatch left in these flags does not
        // decide what this reply is tested against.
        Module1::gLatestDistressRequested = true;
        Module1::gShowDistressGeneratorForm = (rng() % 2) == 0;
        Module1::gSession->setMobileType(qint16(rng() % 6));
        // Emptied before the dispatch, so that both the empty check below and the later count of
        // lines concern this round alone.
        Module1::gCommandQueue.clear();
        ReplyDispatch::Dispatch(reply);
        EXPECT_TRUE(Module1::gCommandQueue.isEmpty()) << reply.toStdString();

        // The loop does not clear the generator's values between rounds, so an entry may combine
        // fields from several replies.
        DistressSetup::Entry e;
        e.texts = DistressGenerator::values();
        e.nature = DistressSetup::natureIndex(e.texts.Nature);
        e.lesTexts.fill(DistressSetup::kAutoLesItem);
        // The chosen LES belongs to region 1, which is also the entry's region and the last ocean,
        // so a missing region is not what refuses the entry.
        e.lesTexts[1] = QStringLiteral("102, Name");
        e.region = 1;
        Module1::gConfiguration->SetLastOcean(1);
        // A refusal is a valid outcome here; only entries that pass the checks have a set line to
        // examine.
        if (DistressSetup::applyOk(e))
            continue;
        const QStringList lines = Module1::gCommandQueue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The set line and the "se -g" after it. The assertion stops the test before lines[0] is
        // read from a list that may be empty.
        ASSERT_EQ(lines.size(), 2) << reply.toStdString();
        ++sent;
        EXPECT_TRUE(setLine.match(lines[0]).hasMatch()) << lines[0].toStdString() << " from " << reply.toStdString();
    }
    // Without this floor the test would also pass if nearly all rounds were refused and the
    // pattern was hardly ever tried.
    EXPECT_GT(sent, 100) << "the values read must often pass the checks";
    Module1::ResetProgramState();
}

} // namespace
