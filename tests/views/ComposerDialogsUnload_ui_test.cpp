// The composer's own dialogs go with every other window when the program
// unloads: an open signature or function-key dialog does not outlive it.
#include "shell/StartupFixture.h"
#include "shell/ui/UnloadAllForms.h"
#include "views/ui/DefineSignatureForm.h"
#include "views/ui/FunctionKeyForm.h"

#include <gtest/gtest.h>

namespace {

class ComposerDialogsUnload : public startup_test::StartupFixture {
protected:
    void SetUp() override
    {
        startUp(port);
        acceptedSettings();
        form = std::make_unique<MainForm>();
        form->Form_Load();
    }
    void TearDown() override
    {
        FunctionKeyForm::unload();
        DefineSignatureForm::unload();
        StartupFixture::TearDown();
    }

    testing_support::FakeSerialDevice port;
};

TEST_F(ComposerDialogsUnload, OpenDialogsAreUnloadedWithTheOtherWindows)
{
    ASSERT_TRUE(form->startupSequence()->isFinished());
    FunctionKeyForm::showForKey(form.get(), 0);
    DefineSignatureForm::form(form.get())->show();
    ASSERT_TRUE(FunctionKeyForm::isLoaded());
    ASSERT_TRUE(DefineSignatureForm::isLoaded());

    Module1::UnloadAllForms();
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(FunctionKeyForm::isLoaded());
    EXPECT_FALSE(DefineSignatureForm::isLoaded());
}

} // namespace
