// The main window stands behind the link's view, core's shell view, the
// windows by name and the sent-items store for exactly its own lifetime, and
// a second window while one stands is refused rather than taking them over.
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/Seam.h"
#include "core/ShellView.h"
#include "core/Windows.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/LinkTimers.h"
#include "link/LinkView.h"
#include "link/SentItems.h"
#include "shell/ConfigLock.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "support/Fakes.h"
#include "support/TempDataFolder.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainFormSeams : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
    }
    void TearDown() override { Module1::ResetProgramState(); }

    // Which of the four the window installs are in force, as "1111".
    static std::string installed()
    {
        std::string flags;
        for (const bool on : {Seam<LinkView>::isInstalled(), Seam<ShellView>::isInstalled(),
                              Seam<Windows>::isInstalled(), Seam<SentItems>::isInstalled()})
            flags += on ? '1' : '0';
        return flags;
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
};

TEST_F(MainFormSeams, InstalledWhileTheWindowLivesAndGoneWithIt)
{
    ASSERT_EQ(installed(), "0000");
    auto form = std::make_unique<MainForm>();
    EXPECT_EQ(installed(), "1111");
    EXPECT_EQ(&windows(), &WindowRegistry::instance()) << "the windows by name are the registry";

    form.reset();
    EXPECT_EQ(installed(), "0000");
}

TEST_F(MainFormSeams, SecondWindowWhileOneLivesIsRefusedAndTheFirstKeepsThem)
{
    auto first = std::make_unique<MainForm>();
    EXPECT_THROW(MainForm second, seams::AlreadyInstalled);

    EXPECT_EQ(installed(), "1111");
    EXPECT_EQ(&windows(), &WindowRegistry::instance());
    // The link still reaches the first window.
    linkView().setMobileStatusField(QStringLiteral("Reached"));
    auto* field = first->findChild<QLabel*>(QStringLiteral("MobileStatusField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Reached"));

    first.reset();
    EXPECT_EQ(installed(), "0000");
}

} // namespace
