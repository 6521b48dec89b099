// "Kestrova settings" offscreen: what it shows from the stored values, what
// OK stores and sends, the help texts and the hot-list reset.
#include "config/ProgramSettings.h"
#include "config/ui/ConfigWindows.h"
#include "config/ui/SettingsForm.h"
#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/MessageBoxes.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture that drives the dialog through the window registry. The members are constructed before
// SetUp and destroyed after TearDown, so the in-memory store, the scripted message boxes and the
// recorder are in place while the form loads, runs and is deleted.
class SettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Program state is global: a session setting or queued command left by an earlier test
        // would otherwise carry over into this one.
        Module1::ResetProgramState();
        ConfigWindows::wire(nullptr, nullptr);
    }
    void TearDown() override
    {
        // Order matters: unload the form, run the deletions Qt has postponed, then put null under
        // this window's key so that the registry keeps no old form, and only then reset the
        // program state.
        SettingsForm::unload();
        testsupport::runDeferredDeletes();
        WindowRegistry::instance().add(ProgramSettings::kSettingsForm, nullptr);
        Module1::ResetProgramState();
    }
    SettingsForm* open()
    {
        // Showing by key is what loads the form; form(false) then only looks it up. The result is
        // null if nothing was loaded, so the tests assert on it before they touch a control.
        WindowRegistry::instance().show(ProgramSettings::kSettingsForm);
        return SettingsForm::form(false);
    }
    QString stored(const char* key) const
    {
        // The "<missing>" fallback tells a key that was never written from one stored as an empty
        // string.
        return registry.store.value(QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("<missing>"));
    }
    void store(const char* key, const char* value)
    {
        registry.store.setValue(QStringLiteral("Settings"), QString::fromLatin1(key), QString::fromLatin1(value));
    }
    template <class T>
    T* child(const char* name)
    {
        // Looks the form up again on each call instead of keeping a pointer, so open() has to come
        // first.
        return testsupport::child<T>(SettingsForm::form(false), name);
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::RecordingConfigServices services;
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
};

TEST_F(SettingsFormTest, FreshInstallShowsTheDefaults)
{
    // Nothing is stored before opening, so the values below are the form's own fallbacks.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(child<QLineEdit>("PageLines")->text(), QStringLiteral("53"));
    EXPECT_EQ(child<QLineEdit>("LineWidth")->text(), QStringLiteral("70"));
    EXPECT_EQ(child<QLineEdit>("WrapMargin")->text(), QStringLiteral("3"));
    EXPECT_TRUE(child<QRadioButton>("PrintOption(1)")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("PrintOption(0)")->isChecked());
    EXPECT_FALSE(child<QLineEdit>("PageLines")->isEnabled()) << "the layout is the transceiver printer's";
    EXPECT_TRUE(child<QCheckBox>("CheckNewMessageInfoBox")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CheckAllowRemoteConfig")->isChecked());
    EXPECT_EQ(child<QLineEdit>("MsgAddress")->text(), QString());
    EXPECT_EQ(child<QComboBox>("MsgFormatCombo")->currentText(), QString());
}

TEST_F(SettingsFormTest, ProductType4CorrectsAStoredTransceiverPrinterAtOnce)
{
    // The product type and stored values go in before open(), because the form works out its
    // options while it loads.
    Module1::gSession->setProductType(4);
    store("UseMesPrinter", "True");
    store("PrintEgcs", "1");
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(child<QRadioButton>("PrintOption(1)")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("PrintOption(0)")->isEnabled());
    // Loading alone has rewritten the stored "True" to "0"; OK is not clicked in this test.
    EXPECT_EQ(stored("UseMesPrinter"), QStringLiteral("0"));
    EXPECT_TRUE(child<QCheckBox>("CheckPrintEgcs")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CheckPrintEgcs")->isEnabled());
}

TEST_F(SettingsFormTest, OtherProductTypesClearAndDisableThePrintBoxes)
{
    store("PrintIncomingMsg", "1");
    store("PrintEgcs", "1");
    store("PrintMsgConf", "1");
    // All three values are stored as "1", yet with the product type left by the reset the boxes
    // load unchecked and disabled.
    ASSERT_NE(open(), nullptr);
    for (const char* name : {"CheckPrintIncomingMsg", "CheckPrintEgcs", "CheckPrintMsgConf"}) {
        EXPECT_FALSE(child<QCheckBox>(name)->isChecked()) << name;
        EXPECT_FALSE(child<QCheckBox>(name)->isEnabled()) << name;
    }
    // OK stores the boxes as they stand, so the three stored "1" values become "0".
    child<QPushButton>("OKButton")->click();
    for (const char* key : {"PrintIncomingMsg", "PrintEgcs", "PrintMsgConf"})
        EXPECT_EQ(stored(key), QStringLiteral("0")) << key;
    // OK writes this flag as "False", while the correction made on loading for product type 4
    // writes "0".
    EXPECT_EQ(stored("UseMesPrinter"), QStringLiteral("False"));
    EXPECT_EQ(stored("NewMessageNotify"), QStringLiteral("1"));
}

TEST_F(SettingsFormTest, HelpTextNamesTheLineWidthLimits)
{
    ASSERT_NE(open(), nullptr);
    child<QRadioButton>("PrintOption(0)")->click();
    // The box already holds 70 by default, and QLineEdit signals a text change only when the text
    // differs, so it is cleared first.
    child<QLineEdit>("LineWidth")->clear();
    child<QLineEdit>("LineWidth")->setText(QStringLiteral("70"));
    // The limits are the line width minus and plus the wrap margin. With both at their defaults
    // that is 70 - 3 = 67 and 70 + 3 = 73.
    EXPECT_TRUE(child<QLabel>("HelpLabel")->text().contains(QStringLiteral("varies between 67 and 73 characters.")))
        << child<QLabel>("HelpLabel")->text().toStdString();
}

TEST_F(SettingsFormTest, LayoutBoxesTakeOnlyDigits)
{
    ASSERT_NE(open(), nullptr);
    // The layout boxes are disabled under option 1, and a disabled widget takes no key events.
    child<QRadioButton>("PrintOption(0)")->click();
    auto* box = child<QLineEdit>("PageLines");
    box->clear();
    // Typed keys are judged one at a time: 6 is taken, a is refused, 0 is taken, which leaves 60.
    QTest::keyClicks(box, QStringLiteral("6a0"));
    EXPECT_EQ(box->text(), QStringLiteral("60"));
    box->clear();
    // insert() offers the whole string as one edit, and it is refused as a whole: not even the
    // leading 5 stays.
    box->insert(QStringLiteral("5\r\nlo")); // pasted
    EXPECT_EQ(box->text(), QString());
}

struct BlockCase {
    const char* name;
    bool connected;
};

class PrinterBlock : public SettingsFormTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(PrinterBlock, SentFirstOnlyWhileConnected)
{
    Module1::gSession->setMesConnected(GetParam().connected);
    // A command that is already waiting shows whether OK puts the printer block ahead of it or
    // leaves the queue alone.
    Module1::QueueCommand(QStringLiteral("st -l"), false, false);
    ASSERT_NE(open(), nullptr);
    child<QRadioButton>("PrintOption(0)")->click();
    child<QLineEdit>("PageLines")->setText(QStringLiteral("60"));
    child<QLineEdit>("LineWidth")->setText(QStringLiteral("80"));
    child<QLineEdit>("WrapMargin")->setText(QStringLiteral("5"));
    child<QPushButton>("OKButton")->click();
    EXPECT_EQ(stored("UseMesPrinter"), QStringLiteral("True"));
    EXPECT_EQ(stored("PageLines"), QStringLiteral("60"));
    // Without a link the settings are still stored, as checked above, but the queue keeps only the
    // earlier command and no service is called.
    if (!GetParam().connected) {
        EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -l\r\n"));
        EXPECT_TRUE(services.calls.isEmpty());
        return;
    }
    const QStringList lines = Module1::gCommandQueue.split(QStringLiteral("\r\n"));
    // The block opens with a line break, so the first piece is empty. Five "se -z" settings with
    // four "st -w" between them make up the ten pieces compared; what follows them is not checked.
    EXPECT_EQ(lines.mid(0, 10),
              (QStringList {QString(), QStringLiteral("se -z PRINTER=YES"), QStringLiteral("st -w"),
                            QStringLiteral("se -z FFEED=NO"), QStringLiteral("st -w"), QStringLiteral("se -z PLINES=60"),
                            QStringLiteral("st -w"), QStringLiteral("se -z PRTYPEMAX=80"), QStringLiteral("st -w"),
                            QStringLiteral("se -z PRTYPEREM=5")}))
        << Module1::gCommandQueue.toStdString();
    EXPECT_EQ(services.calls, QStringList {QStringLiteral("printerSetupSent")});
}

INSTANTIATE_TEST_SUITE_P(Rows, PrinterBlock,
                         ::testing::Values(BlockCase {"Connected", true}, BlockCase {"NotConnected", false}),
                         [](const ::testing::TestParamInfo<BlockCase>& row) { return std::string(row.param.name); });

TEST_F(SettingsFormTest, SetToDefaultAndTheHotListReset)
{
    // 20 differs from the default 53, so the box and the store can be told apart after the click.
    store("PageLines", "20");
    ASSERT_NE(open(), nullptr);
    child<QPushButton>("DefaultButton")->click();
    EXPECT_EQ(child<QLineEdit>("PageLines")->text(), QStringLiteral("53"));
    EXPECT_EQ(stored("PageLines"), QStringLiteral("20")) << "nothing stored before OK";

    // The reply is scripted before the click, because the question comes up while the click is
    // being handled.
    boxes.answer(platform::MbResultNo);
    child<QPushButton>("ResetHotlistButton")->click();
    EXPECT_TRUE(services.calls.isEmpty());
    boxes.answer(platform::MbResultYes);
    child<QPushButton>("ResetHotlistButton")->click();
    EXPECT_EQ(services.calls, QStringList {QStringLiteral("resetHotList")});
    // Entry 0 is the first question, the one answered No.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Are you sure you want to reset the hotlist ?"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Reset HotList ?"));
}

} // namespace
