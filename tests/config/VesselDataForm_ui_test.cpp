// "Vessel data" offscreen: the six settings in, the six settings out.
#include "config/ui/AntennaAndVesselData.h"
#include "config/ui/VesselDataForm.h"
#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/Widgets.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Reads through the same settings routines the tests save with. "<missing>" comes back only for a
// key that was never written, so an empty stored value can be told from no value.
QString setting(const char* key)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Settings"),
                                         QString::fromLatin1(key), QStringLiteral("<missing>"));
}

// Fixture for opening the window through the registry with an in-memory settings store and a
// recorder for what the link view is told. Both members outlive TearDown, so closing the window
// there still finds them.
class VesselDataFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        AntennaAndVesselData::wire(nullptr);
    }
    void TearDown() override
    {
        // After OK or Cancel the lookup gives null and nothing is left to close. Otherwise the
        // window is cancelled, which stores nothing.
        if (VesselDataForm* form = VesselDataForm::window(false))
            form->CancelButton_Click();
        // Closing only schedules the deletion, so it is run here, before the registry entry and
        // the program state are cleared.
        testsupport::runDeferredDeletes();
        WindowRegistry::instance().add(QStringLiteral("VesselDataForm"), nullptr);
        Module1::ResetProgramState();
    }
    VesselDataForm* open()
    {
        // Showing by name creates the window; window(false) merely returns what is there, or null.
        WindowRegistry::instance().show(QStringLiteral("VesselDataForm"));
        return VesselDataForm::window(false);
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::RecordingLinkView view;
};

TEST_F(VesselDataFormTest, LoadsTheSettingsAndOkStoresAllSix)
{
    // Only the name is stored beforehand, so the load check covers both a present key and an
    // absent one, which shows as empty text.
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Settings"), QStringLiteral("VesselName"),
                                   QStringLiteral("Nordlys"));
    VesselDataForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(testsupport::child<QLineEdit>(form, "VesselName")->text(), QStringLiteral("Nordlys"));
    EXPECT_EQ(testsupport::child<QLineEdit>(form, "Cargo")->text(), QString());

    testsupport::child<QLineEdit>(form, "VesselType")->setText(QStringLiteral("Trawler"));
    testsupport::child<QLineEdit>(form, "Flag")->setText(QStringLiteral("NO"));
    testsupport::child<QLineEdit>(form, "Destination")->setText(QStringLiteral("Tromso"));
    testsupport::child<QLineEdit>(form, "Cargo")->setText(QStringLiteral("Fish"));
    testsupport::child<QPlainTextEdit>(form, "Comment")->setPlainText(QStringLiteral("Two lines\nof comment"));
    testsupport::child<QPushButton>(form, "OKButton")->click();
    testsupport::runDeferredDeletes();

    // OK has closed the window as well as stored it.
    EXPECT_EQ(VesselDataForm::window(false), nullptr);
    EXPECT_EQ(setting("VesselName"), QStringLiteral("Nordlys"));
    EXPECT_EQ(setting("VesselType"), QStringLiteral("Trawler"));
    // Some keys differ from the control names: the Flag box is stored as VesselFlag, and
    // Destination, Cargo and Comment gain the same prefix.
    EXPECT_EQ(setting("VesselFlag"), QStringLiteral("NO"));
    EXPECT_EQ(setting("VesselDestination"), QStringLiteral("Tromso"));
    EXPECT_EQ(setting("VesselCargo"), QStringLiteral("Fish"));
    EXPECT_EQ(setting("VesselComment"), QStringLiteral("Two lines\nof comment"));
    // Six values are stored, but the view is told just once.
    EXPECT_EQ(view.events, QStringList{QStringLiteral("vesselDataChanged")});
}

TEST_F(VesselDataFormTest, ClearedNameIsStoredEmpty)
{
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Settings"), QStringLiteral("VesselName"),
                                   QStringLiteral("Nordlys"));
    VesselDataForm* form = open();
    testsupport::child<QLineEdit>(form, "VesselName")->clear();
    form->OKButton_Click();
    // A cleared box overwrites the old name with an empty string. Had the key been removed, the
    // helper would return "<missing>".
    EXPECT_EQ(setting("VesselName"), QString());
}

TEST_F(VesselDataFormTest, CancelStoresNothing)
{
    VesselDataForm* form = open();
    testsupport::child<QLineEdit>(form, "VesselName")->setText(QStringLiteral("Nordlys"));
    testsupport::child<QPushButton>(form, "CancelButton")->click();
    testsupport::runDeferredDeletes();
    // The typed name never reached the store, and the view heard nothing.
    EXPECT_EQ(setting("VesselName"), QStringLiteral("<missing>"));
    EXPECT_TRUE(view.events.isEmpty());
    // The next opening starts from a fresh window.
    EXPECT_EQ(testsupport::child<QLineEdit>(open(), "VesselName")->text(), QString());
}

TEST_F(VesselDataFormTest, Screenshot)
{
    VesselDataForm* form = open();
    testsupport::child<QLineEdit>(form, "VesselName")->setText(QStringLiteral("Nordlys"));
    const QString dir = QDir::temp().filePath(QStringLiteral("kestrova-shots"));
    // Saving an image does not create its directory, so it has to exist first.
    QDir().mkpath(dir);
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/VesselDataForm.png")));
}

} // namespace
