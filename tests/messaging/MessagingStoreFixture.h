#pragma once
// A data folder with a loaded settings file, an in-memory registry and
// scripted message boxes, for the address-book and provider-table tests.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Settings.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QStringList>

namespace testing_support {

class MessagingStoreTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
    }
    void TearDown() override { Module1::ResetProgramState(); }

    // Texts waiting in the deferred message-box queue, oldest first.
    QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }

    ScriptedMessageBoxes boxes;
    ScopedMemoryRegistry registry;
};

} // namespace testing_support
