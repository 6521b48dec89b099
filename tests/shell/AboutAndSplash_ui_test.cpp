/*
 * Drives the splash window and the about box as real widgets and checks their texts, the ways to
 * dismiss them and their release. Both are reached through static functions, and a dismissed
 * window is first hidden and unloaded, then deleted once deferred deletes run. The tests therefore
 * hold it in a QPointer and run those deletes themselves. The last test opens the system summary
 * from the about box, with faked system values and a registry that records every read.
 */
#include "core/Definitions.h"
#include "core/Definitions_Version.h"
#include "shell/Disclaimer.h"
#include "shell/ui/AboutQuorin.h"
#include "shell/ui/SystemSummaryBox.h"
#include "shell/ui/frmSplash.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/Widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::child;
using testsupport::runDeferredDeletes;

// Both windows are held statically by their classes, so one left loaded would be found again by
// the next test; TearDown unloads them whatever the test did.
class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set anew for each test, since one of them changes the name and the expected texts
        // contain it.
        Definitions::gProductName = QStringLiteral("Kestrova");
        Definitions::SetVersionFromResource();
    }
    void TearDown() override
    {
        AboutQuorin::unload();
        frmSplash::unload();
        // Finishes the deletion while the test is still in charge, so no window outlives it.
        runDeferredDeletes();
    }
};

// --- splash window -----------------------------------------------------------

TEST_F(ShellWindowsTest, SplashShowsProductVersionAndPleaseWaitOnWhiteWithoutBorder)
{
    frmSplash* splash = frmSplash::form();
    splash->showSplash();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->windowType(), Qt::SplashScreen); // no task-bar entry
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash->palette().color(QPalette::Window), QColor(Qt::white));

    // The product name comes from SetUp and the version from SetVersionFromResource; the maker's
    // name and the line break are added by the window.
    EXPECT_EQ(child<QLabel>(splash, "Image1")->text(), QStringLiteral("Dravelund Kestrova\nVersion 1.13"));
    QLabel* wait = child<QLabel>(splash, "Label3");
    EXPECT_EQ(wait->text(), QStringLiteral("Please Wait...."));
    EXPECT_EQ(wait->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(wait->font().pointSize(), 12);
    EXPECT_TRUE(wait->font().italic());
}

// A way to dismiss the splash, with the name that shows up in the test's name.
struct DismissCase {
    const char* name;
    std::function<void(frmSplash*)> act;
};
// GoogleTest finds this by argument lookup and prints the name where it would otherwise dump the
// bytes of the struct.
void PrintTo(const DismissCase& c, std::ostream* os) { *os << c.name; }

class SplashDismiss : public ShellWindowsTest, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(SplashDismiss, HidesUnloadsAndReleasesTheSplash)
{
    // A QPointer turns null when its object is deleted, which lets the test ask about the window
    // after its release.
    QPointer<frmSplash> splash = frmSplash::form();
    splash->showSplash();
    GetParam().act(splash);
    // The window must outlive its own event handler, so right after the input it still exists,
    // though it is hidden and no longer counts as loaded. Only the deferred deletes below destroy
    // it.
    ASSERT_FALSE(splash.isNull());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(frmSplash::isLoaded());
    runDeferredDeletes();
    EXPECT_TRUE(splash.isNull());
    // Start-up's "hide when visible" afterwards finds nothing to hide.
    EXPECT_FALSE(frmSplash::isLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SplashDismiss,
    ::testing::Values(DismissCase{"ClickOnTheWindow", [](frmSplash* s) { QTest::mouseClick(s, Qt::LeftButton); }},
                      DismissCase{"ClickOnThePleaseWaitLabel",
                                  [](frmSplash* s) {
                                      // The label lies over the window and gets the click first,
                                      // so this case shows that a click on a child dismisses the
                                      // splash too.
                                      QTest::mouseClick(child<QLabel>(s, "Label3"), Qt::LeftButton);
                                  }},
                      DismissCase{"LetterKey", [](frmSplash* s) { QTest::keyClick(s, Qt::Key_A); }},
                      DismissCase{"EscKey", [](frmSplash* s) { QTest::keyClick(s, Qt::Key_Escape); }}),
    [](const ::testing::TestParamInfo<DismissCase>& row) { return std::string(row.param.name); });

// --- about box ---------------------------------------------------------------

TEST_F(ShellWindowsTest, AboutBoxShowsCaptionVersionBuildLineAndTheDisclaimer)
{
    // A visible owner with a fixed place and size, so the box opens over a real window; the
    // closing tests pass nullptr instead.
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    AboutQuorin::showBox(&owner);
    ASSERT_TRUE(AboutQuorin::isLoaded());
    AboutQuorin* about = AboutQuorin::form();
    EXPECT_TRUE(about->isVisible());
    // The owner must stay usable while the box is open.
    EXPECT_FALSE(about->isModal());

    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Dravelund Kestrova"));
    // Two blanks before "Build:": the version text ends in one.
    EXPECT_EQ(child<QLabel>(about, "Label1")->text(), QStringLiteral("Kestrova 1.13  Build:0016 03/28/2006"));
    EXPECT_EQ(child<QLabel>(about, "Label2")->text(), QStringLiteral("Dravelund Kestrova"));
    EXPECT_EQ(child<QLabel>(about, "Label3")->text(),
              QStringLiteral("A graphical Norsel terminal for Dravelund Inmarsat-C transceivers"));
    EXPECT_EQ(child<QLabel>(about, "Label4")->text(), QStringLiteral("Application version:"));
    EXPECT_EQ(child<QLabel>(about, "Label5")->text(), QStringLiteral("Compatible with:"));
    EXPECT_EQ(child<QLabel>(about, "Label9")->text(), QStringLiteral("Windows 98SE, 2000, XP"));
    EXPECT_EQ(child<QLabel>(about, "Label6")->text(), QStringLiteral("Other supported transceivers:"));
    EXPECT_TRUE(child<QLabel>(about, "lblDisclaimer")->text().startsWith(QStringLiteral("For further info please visit: ")));

    QPlainTextEdit* field = child<QPlainTextEdit>(about, "DisclaimerField");
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The disclaimer separates its lines with \r\n, while the text field gives back plain \n.
    // Splitting each by its own separator compares the lines and leaves the line ends out.
    EXPECT_EQ(field->toPlainText().split(QLatin1Char('\n')),
              Disclaimer::disclaimerText().split(QStringLiteral("\r\n")));

    QPushButton* ok = child<QPushButton>(about, "cmdOK");
    // text() returns the caption with its ampersand, which marks the access key and is not
    // displayed as such.
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(child<QPushButton>(about, "cmdSysInfo")->text(), QStringLiteral("&System Info..."));
}

TEST_F(ShellWindowsTest, AboutCaptionAndVersionLineFollowTheProductName)
{
    // Changed before the box is created by form(), so this covers the texts a new box gets and not
    // the renaming of an open one. The maker's name in the caption stays the same.
    Definitions::gProductName = QStringLiteral("Testprod");
    AboutQuorin* about = AboutQuorin::form();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Dravelund Testprod"));
    EXPECT_EQ(child<QLabel>(about, "Label1")->text(), QStringLiteral("Testprod 1.13  Build:0016 03/28/2006"));
}

// A way to close the about box, named for the test list like the splash cases above.
struct CloseCase {
    const char* name;
    std::function<void(AboutQuorin*)> act;
};
// Prints the case name in failure messages, as for DismissCase.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AboutClose : public ShellWindowsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutClose, HidesUnloadsAndReleasesTheBox)
{
    AboutQuorin::showBox(nullptr);
    // Taken while the box is loaded, since isLoaded() is already false after the action and form()
    // could no longer be relied on to return this box.
    QPointer<AboutQuorin> about = AboutQuorin::form();
    GetParam().act(about);
    EXPECT_FALSE(AboutQuorin::isLoaded());
    runDeferredDeletes();
    EXPECT_TRUE(about.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutClose,
    ::testing::Values(
        CloseCase{"OkButton", [](AboutQuorin* a) { QTest::mouseClick(child<QPushButton>(a, "cmdOK"), Qt::LeftButton); }},
        CloseCase{"EnterKey", [](AboutQuorin* a) { QTest::keyClick(a, Qt::Key_Return); }},
        CloseCase{"EscKey", [](AboutQuorin* a) { QTest::keyClick(a, Qt::Key_Escape); }},
        CloseCase{"EscWhileSystemInfoHasTheFocus",
                  [](AboutQuorin* a) {
                      // The key goes to the focused button and not to the box, so the box must
                      // still react when Escape first reaches one of its children.
                      QPushButton* sysInfo = child<QPushButton>(a, "cmdSysInfo");
                      sysInfo->setFocus();
                      QTest::keyClick(sysInfo, Qt::Key_Escape);
                  }},
        CloseCase{"CloseBox", [](AboutQuorin* a) { a->close(); }}),
    [](const ::testing::TestParamInfo<CloseCase>& row) { return std::string(row.param.name); });

// Records every section the program reads, so a lookup of an outside
// program's path shows up.
class RecordingRegistry : public platform::MemoryRegistryStore {
public:
    // Notes "section/key" before passing the question on, so a lookup counts even when the key
    // does not exist.
    bool contains(const QString& section, const QString& key) const override
    {
        read.append(section + QLatin1Char('/') + key);
        return MemoryRegistryStore::contains(section, key);
    }
    QString value(const QString& section, const QString& key, const QString& def) const override
    {
        read.append(section + QLatin1Char('/') + key);
        return MemoryRegistryStore::value(section, key, def);
    }
    // No single key is asked for here, so the section alone is noted.
    QList<QPair<QString, QString>> allValues(const QString& section) const override
    {
        read.append(section);
        return MemoryRegistryStore::allValues(section);
    }
    // Mutable because the reading functions that append to it are const.
    mutable QStringList read;
};

// Installs the recorder for the length of a scope. The store is a member, so it is built before
// the constructor body installs it and destroyed after the destructor body has removed it; the
// installed pointer does not dangle.
struct ScopedRecordingRegistry {
    ScopedRecordingRegistry() { platform::setRegistry(&store); }
    ~ScopedRecordingRegistry() { platform::setRegistry(nullptr); }
    RecordingRegistry store;
};

TEST_F(ShellWindowsTest, SystemInfoShowsThePlatformsValuesAndStartsNoProgramFromSettings)
{
    // Replaces the real machine's values, so the texts expected below do not depend on where the
    // test runs.
    testing_support::ScopedSystemInfo system;
    system.info.os = QStringLiteral("TestOS 9.1");
    system.info.width = 800;
    system.info.height = 600;
    system.info.depth = 16;
    testing_support::ScriptedMessageBoxes boxes;
    ScopedRecordingRegistry scoped;
    // The recorder overrides only reading functions, so the two entries stored next are there to
    // be found without being noted themselves.
    RecordingRegistry& registry = scoped.store;
    // Places where a system information program could be named: never used.
    registry.setValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                      QStringLiteral("/bin/false"));
    registry.setValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
                      QStringLiteral("/bin"));

    AboutQuorin::showBox(nullptr);
    AboutQuorin* about = AboutQuorin::form();
    QTest::mouseClick(child<QPushButton>(about, "cmdSysInfo"), Qt::LeftButton);

    // The summary belongs to the about box and is fetched through it after the click.
    SystemSummaryBox* summary = about->systemSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(summary->isModal());
    EXPECT_EQ(summary->windowTitle(), QStringLiteral("Kestrova"));
    EXPECT_EQ(child<QLabel>(summary, "OSLabel")->text(), QStringLiteral("Operating system: TestOS 9.1"));
    EXPECT_EQ(child<QLabel>(summary, "ScreenLabel")->text(), QStringLiteral("Screen: 800 x 600 pixels"));
    EXPECT_EQ(child<QLabel>(summary, "ColourLabel")->text(), QStringLiteral("Colour depth: 16 bits"));
    // No message box may appear either: the click has to lead to the summary and not to an error.
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Covers opening the about box as well as the click. A single lookup of any key would fail it,
    // and the message then lists what was read.
    EXPECT_TRUE(registry.read.isEmpty()) << registry.read.join(QLatin1Char(',')).toStdString();

    // A second click shows the same box with fresh values.
    system.info.depth = 32;
    QTest::mouseClick(child<QPushButton>(about, "cmdSysInfo"), Qt::LeftButton);
    // The same pointer shows that the open box is reused; the new depth of 32 below shows that its
    // labels are filled again on each click.
    EXPECT_EQ(about->systemSummary(), summary);
    EXPECT_EQ(child<QLabel>(summary, "ColourLabel")->text(), QStringLiteral("Colour depth: 32 bits"));

    // The raw pointer would dangle after OK, so the release is watched through a QPointer.
    QPointer<SystemSummaryBox> closed = summary;
    QTest::mouseClick(child<QPushButton>(summary, "OKButton"), Qt::LeftButton);
    runDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
}

} // namespace
