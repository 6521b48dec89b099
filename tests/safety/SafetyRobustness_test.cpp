// The EGC set-up and ENID parsers, and the LES list parsers beside them, read
// whatever the line brings: many generated replies built from the pieces
// they look for must neither crash nor hang them, and nothing they queue may
// hold more than the lines they are meant to send.
#include "config/LesHandlers.h"
#include "core/CConfiguration.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "safety/EgcSetup.h"
#include "safety/SafetyHandlers.h"
#include "safety/cENID.h"
#include "shell/ProgramState.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <QObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

const char* const kEchoes[] = {"fx ", "se", "se -e", "se -x", "se -sn", "st -g", "stat -n", "status -n", "112"};
const char* const kPieces[] = {
    "\r\n", ": ", "\x02", "\x03", " ", "  ", "-e (num)  value is ", "-a (num)  value is ", "-w (num)  value is ",
    "-s (num)  value is ", "-n (num)  value is ", "-y (str)  value is ", "EGC", "value is ", ".", "Spare Navareas:",
    "EGC Network ID list", "disabled", "ERROR 120", "list", "LES id", "at Frequency", "Choose a LES id", "0", "1",
    "16", "99", "12345", "999999999999", "-7", "ABC", "\xe9\xff"};

TEST(SafetyRobustness, GeneratedRepliesNeitherCrashNorHang)
{
    Module1::ResetProgramState();
    testing_support::TempDataFolder data;
    Module1::gConfiguration->DataPath = data.path();
    Module1::gSession->setMesConnected(true);
    testing_support::RecordingWindows windows;
    windows.show(QStringLiteral("LesEditForm"));
    auto owner = std::make_unique<QObject>();
    SafetyHandlers::registerHandlers();
    LesHandlers::registerHandlers(owner.get());

    std::mt19937 rng(20261214);
    static const QRegularExpression allowed(
        QStringLiteral("^(se -e|st -g||[0-9]{1,12})$"));
    for (int round = 0; round < 3000; ++round) {
        QString reply = QLatin1String(kEchoes[rng() % std::size(kEchoes)]) + QStringLiteral("\r\n");
        const int count = int(rng() % 14);
        for (int i = 0; i < count; ++i)
            reply += QString::fromLatin1(kPieces[rng() % std::size(kPieces)]);
        Module1::gLesServicesRequested = (rng() % 2) == 0;
        Module1::gCommandQueue.clear();
        ReplyDispatch::Dispatch(reply);
        for (const QString& line : Module1::gCommandQueue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_TRUE(allowed.match(line).hasMatch()) << line.toStdString() << " from " << reply.toStdString();
        // Whatever was read, OK sends only what the checks let through.
        Module1::gCommandQueue.clear();
        EgcSetup::applyOk(EgcSetup::values());
        for (const QString& line : Module1::gCommandQueue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith(QStringLiteral("se -")) || line.startsWith(QStringLiteral("fx")))
                << line.toStdString();
        const cENID* enids = Module1::gENID.get();
        ASSERT_EQ(enids->m_CountEnids, enids->GetEnids().size());
    }
    owner.reset();
    Module1::ResetProgramState();
}

} // namespace
