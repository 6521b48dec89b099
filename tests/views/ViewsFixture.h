#pragma once
// A fresh program state for the views tests: a data folder with its settings
// file and sent-items folder, an in-memory registry, scripted message boxes,
// the main window recorded and a fake clock.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QStringList>

namespace views_testing {

class ViewsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Definitions::initVocabularies();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        QDir(data.path()).mkpath(QStringLiteral("Sent items"));
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
    }
    void TearDown() override { Module1::ResetProgramState(); }

    static void setSetting(const QString& section, const QString& key, const QString& value)
    {
        UsefullRoutines::SaveSettingEx(Definitions::gProductName, section, key, value);
    }
    // Texts waiting in the deferred message-box queue, oldest first (taken out).
    static QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::FakeClock clock {QDateTime(QDate(2026, 12, 14), QTime(9, 5, 0))};
    testing_support::RecordingLinkView view;
};

} // namespace views_testing
