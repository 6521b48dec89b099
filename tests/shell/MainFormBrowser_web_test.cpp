#include "shell/ui/MainForm.h"
#include "support/Fakes.h"

#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// The forms view holds the real web engine view, made the first time the
// forms are shown.
TEST(MainFormBrowser, FormsViewShowsAWebEngineViewMadeOnFirstUse)
{
    testing_support::ScopedSystemInfo screen;
    MainForm form;
    form.SetDefaultWindowSize();
    form.show();
    form.MainFormSetUp();
    EXPECT_EQ(form.findChild<QWebEngineView*>(), nullptr) << "no web engine at start";

    form.ShowFormsBrowser();
    auto* browser = qobject_cast<QWebEngineView*>(form.browserView());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->objectName(), QStringLiteral("oWebBrowser"));
    EXPECT_FALSE(browser->isHidden());
    EXPECT_EQ(browser->y() * 15, 960);
    EXPECT_GT(browser->height(), 0);
}

} // namespace
