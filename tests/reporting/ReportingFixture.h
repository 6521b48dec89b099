#pragma once
// A reporting test starts from a fresh program with its parsers plugged in,
// the transceiver connected, and windows, menus and message boxes recorded.
#include "core/CConfiguration.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "reporting/ReportingHandlers.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace reporting_testing {

// The queued lines in sending order (the empty lines of front placement dropped).
inline QStringList queuedLines()
{
    QStringList lines = Module1::gCommandQueue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines;
}

class ReportingTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        ReportingHandlers::registerHandlers(nullptr);
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override { Module1::ResetProgramState(); }

    testing_support::RecordingWindows windows;
    testing_support::RecordingLinkView view;
    testing_support::ScriptedMessageBoxes boxes;
};

} // namespace reporting_testing
