// The routing of received files: the "set -z" and "ro" replies fill the
// dialog by control name, and OK writes the table, the printer option and
// the folders back.
#include "config/Routing.h"
#include "config/ui/ConfigWindows.h"
#include "config/ui/RoutingForm.h"
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/Fakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// A routing menu as the transceiver prints it, with one mask digit per class.
QString routingMenu(const char masks[5])
{
    // The labels come from the program's own table, so the menu built here stays in step with what
    // the parser looks for. Digit i of masks belongs to class i of that table, which is why the
    // text needs at least five characters.
    const auto& classes = Routing::fileClasses();
    QString menu = QStringLiteral("ro\r\nConfiguration of message file output\r\n");
    for (int i = 0; i < 5; ++i)
        menu += QString::fromLatin1(classes[size_t(i)].menuLabel) + QLatin1Char(masks[i]) + QStringLiteral("\r\n");
    return menu + QStringLiteral("Enter filenumber >");
}

// Replies go in through the dispatcher as received text would, and the result is read from the
// dialog's controls and from the command queue. Folders and the ini file live in a temporary data
// folder, so OK can really write them.
class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        // The data path must be set first, as the ini file belongs to that folder. The three
        // folders are assigned afterwards so that reading the file cannot replace them.
        FileHandling::ReadIniFile();
        Module1::gInboxDir = data.path() + QStringLiteral("/Inbox/");
        Module1::gSentItemsDir = data.path() + QStringLiteral("/Sent items/");
        Module1::gEgcDir = data.path() + QStringLiteral("/Egc/");
        // Keeps each configuration action under its code instead of handing it to the lock, so a
        // test can run one directly without a password.
        ConfigWindows::wire(nullptr, [this](int code, const std::function<void()>& action) { actions[code] = action; });
    }
    void TearDown() override
    {
        // The form goes first, including its pending delete, while the registration and the
        // program state it relies on are still there.
        RoutingForm::unload();
        testsupport::runDeferredDeletes();
        WindowRegistry::instance().add(Routing::kRoutingForm, nullptr);
        Module1::ResetProgramState();
    }
    // Only looks the dialog up; null until a reply or a setup request has created it.
    RoutingForm* form() { return RoutingForm::form(false); }
    // Needs an existing form, so tests assert that form() is not null before calling it.
    bool checked(const char* name) { return testsupport::child<QCheckBox>(form(), name)->isChecked(); }
    void reply(const QString& text) { ReplyDispatch::Dispatch(text); }

    testing_support::TempDataFolder data;
    testing_support::ScopedMemoryRegistry registry;
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
    std::map<int, std::function<void()>> actions;
};

// The masks as received, the boxes they should tick, and the commands OK should send, one for each
// class in table order.
struct MenuCase {
    const char* name;
    const char* masks;
    const char* shown; // the boxes checked, in table order: "d" disk, "l" local, "r" remote, "-" none, "|" between classes
    QStringList sent;
};

class RoutingMenu : public RoutingTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(RoutingMenu, ShownThenSentBack)
{
    const MenuCase& c = GetParam();
    // The routing table is sent only while connected; without this, OK would leave the five "ro"
    // lines out.
    Module1::gSession->setMesConnected(true);
    reply(routingMenu(c.masks));
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("0\r\n")) << "the menu is answered first";

    QString shown;
    for (const auto& fileClass : Routing::fileClasses()) {
        // Each class adds at least "-", so the text is empty only before the first one and no
        // separator leads.
        if (!shown.isEmpty())
            shown += u'|';
        const QString prefix = QString::fromLatin1(fileClass.boxPrefix);
        QString row;
        // The temporary byte array lives until the call is finished, so the pointer into it stays
        // valid for the lookup.
        if (checked((prefix + QStringLiteral("Disk")).toLatin1().constData()))
            row += u'd';
        if (checked((prefix + QStringLiteral("LocalPrinter")).toLatin1().constData()))
            row += u'l';
        if (checked((prefix + QStringLiteral("RemotePrinter")).toLatin1().constData()))
            row += u'r';
        shown += row.isEmpty() ? QStringLiteral("-") : row;
    }
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));

    // Removes the answer to the menu, so that the comparison below sees only what OK queues.
    Module1::gCommandQueue.clear();
    testsupport::child<QPushButton>(form(), "OKButton")->click();
    EXPECT_EQ(Module1::gCommandQueue, c.sent.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A mask adds 1 for disk, 2 for the local printer and 4 for the remote one: 3 shows as "dl" and 7
// as "dlr". In the second row the fourth class arrives as 6 and the fifth as 0, but both have
// their disk box forced on, so 7 and 1 are sent back.
INSTANTIATE_TEST_SUITE_P(
    Rows, RoutingMenu,
    ::testing::Values(
        MenuCase {"FiveMasks", "30417", "dl|-|r|d|dlr",
                  {"ro 10  3", "ro 30  0", "ro 31  4", "ro 32  1", "ro 33  7"}},
        MenuCase {"SafetyDiskCannotBeCleared", "00060", "-|-|-|dlr|d",
                  {"ro 10  0", "ro 30  0", "ro 31  0", "ro 32  7", "ro 33  1"}}),
    [](const ::testing::TestParamInfo<MenuCase>& row) { return std::string(row.param.name); });

// Without a menu all masks count as 0, which clears the mail boxes while the safety and distress
// disk boxes stay ticked. The "0" is queued all the same.
TEST_F(RoutingTest, ReplyWithoutTheMenuIsStillAnsweredAndShowsClearedBoxes)
{
    reply(QStringLiteral("ro\r\nsomething else\r\n: "));
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("0\r\n"));
    EXPECT_FALSE(checked("MailDisk"));
    EXPECT_TRUE(checked("SafetyDisk"));
    EXPECT_TRUE(checked("DistressDisk"));
}

// A "set -z" reply with the product type it arrives under, the radio button it should select, and
// which controls remain usable.
struct PrinterCase {
    const char* name;
    const char* reply;
    int productType;
    const char* selected;
    bool localBoxesEnabled;
    bool pcAndModemEnabled;
};

class PrinterReply : public RoutingTest, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(PrinterReply, SelectsTheOption)
{
    const PrinterCase& c = GetParam();
    // Set before the reply, because the type can override what the reply says.
    Module1::gSession->setProductType(c.productType);
    reply(QString::fromLatin1(c.reply));
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(form()->isVisible()) << "the routing reply shows it";
    EXPECT_TRUE(testsupport::child<QRadioButton>(form(), c.selected)->isChecked());
    EXPECT_EQ(testsupport::child<QCheckBox>(form(), "MailLocalPrinter")->isEnabled(), c.localBoxesEnabled);
    EXPECT_EQ(testsupport::child<QRadioButton>(form(), "OptionPC")->isEnabled(), c.pcAndModemEnabled);
    EXPECT_EQ(testsupport::child<QRadioButton>(form(), "OptionModem")->isEnabled(), c.pcAndModemEnabled);
}

// The value is read in any letter case. A reply with no PRINTER line means the modem. Product type
// 4 turns PRINTER=NO into OFF and also disables the two other options, whereas a plain OFF
// disables only the local printer boxes.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrinterReply,
    ::testing::Values(PrinterCase {"PrinterOffDisablesLocalBoxes", "set -z\r\nPRINTER=OFF\r\n: ", 1, "OptionOFF", false, true},
                      PrinterCase {"PrinterNoIsThePc", "set -z\r\nprinter=no\r\n: ", 1, "OptionPC", true, true},
                      PrinterCase {"NeitherIsTheModem", "set -z\r\nFFEED=NO\r\n: ", 1, "OptionModem", true, true},
                      PrinterCase {"ProductType4IsAlwaysOff", "set -z\r\nPRINTER=NO\r\n: ", 4, "OptionOFF", false,
                                   false}),
    [](const ::testing::TestParamInfo<PrinterCase>& row) { return std::string(row.param.name); });

TEST_F(RoutingTest, OfflineTheLockOpensTheDialogAndOkSendsOnlyThePrinterLine)
{
    // Checked first, since at() throws when the action was not registered.
    ASSERT_EQ(actions.count(1), 1u);
    actions.at(1)();
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    // Offline there is nobody to ask, so the dialog opens at once and nothing is queued.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    testsupport::child<QRadioButton>(form(), "OptionPC")->setChecked(true);
    testsupport::child<QPushButton>(form(), "OKButton")->click();
    // The PC option is written as PRINTER=NO, the same pairing the reply rows read.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -z PRINTER=NO\r\n"));
}

TEST_F(RoutingTest, ConnectedTheLockAsksForPrinterAndMenu)
{
    Module1::gSession->setMesConnected(true);
    actions.at(1)();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("set -z\r\nro\r\n"));
    // While connected the dialog waits for the replies; asking alone does not create it.
    EXPECT_EQ(form(), nullptr);
}

TEST_F(RoutingTest, AChosenFolderTakesEffectOnlyOnOkAndIsStored)
{
    const QString before = Module1::gInboxDir;
    const QString chosen = data.path() + QStringLiteral("/Elsewhere");
    Module1::RequestRoutingSetup();
    form()->inboxChosen(chosen);
    // The chosen path gets a closing slash, the form in which the folders are kept.
    EXPECT_EQ(testsupport::child<QLineEdit>(form(), "InboxPath")->text(), chosen + QStringLiteral("/"));
    testsupport::child<QPushButton>(form(), "CancelButton")->click();
    // Finishes deleting the cancelled form, so the next request starts with a new one and not with
    // the path chosen before.
    testsupport::runDeferredDeletes();
    EXPECT_EQ(Module1::gInboxDir, before) << "cancelled: the folder in use stays the stored one";

    Module1::RequestRoutingSetup();
    form()->inboxChosen(chosen);
    form()->egcChosen(QString()); // the picker cancelled
    testsupport::child<QPushButton>(form(), "OKButton")->click();
    EXPECT_EQ(Module1::gInboxDir, chosen + QStringLiteral("/"));
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[inbox]")), chosen + QStringLiteral("/"));
    // An empty choice leaves the folder as it was, and OK stores the one in use.
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[egc]")), Module1::gEgcDir);
    // Reads the file again, so the last check covers what was saved and not just the value held in
    // memory.
    FileHandling::ReadIniFile();
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[inbox]")), chosen + QStringLiteral("/")) << "written to the file";
}

} // namespace
