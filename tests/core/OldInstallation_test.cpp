#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_OldInstallation.h"
#include "core/UsefullRoutines_Settings.h"
#include "platform/LegacyInstallation.h"
#include "platform/RegistryStore.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

namespace {

using FileTree = QMap<QString, QByteArray>;

const QString kOld = QStringLiteral("legacy/Program Files/Ulvexa/");
const QString kNew = QStringLiteral("legacy/Program Files/Kestrova/");

class OldInstallationTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        m_hadRoot = qEnvironmentVariableIsSet("KESTROVA_LEGACY_ROOT");
        m_oldRoot = qgetenv("KESTROVA_LEGACY_ROOT");
        qputenv("KESTROVA_LEGACY_ROOT", data.file(QStringLiteral("legacy")).toLocal8Bit());
        Definitions::gProductName = QStringLiteral("Kestrova");
        Definitions::initVocabularies();
        // The data folder is the installation folder, as on a system without
        // "DataPath.txt".
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.file(kNew);
        UsefullRoutines::setFolderMover({});
    }
    void TearDown() override
    {
        UsefullRoutines::setFolderMover({});
        Module1::ResetProgramState();
        if (m_hadRoot)
            qputenv("KESTROVA_LEGACY_ROOT", m_oldRoot);
        else
            qunsetenv("KESTROVA_LEGACY_ROOT");
    }

    QString oldRegistryPath() const { return platform::applicationRegistryPath(QStringLiteral("Ulvexa")); }

    // An older installation that has been uninstalled, next to a fresh
    // installation of this program that has started once.
    void buildLegacyTree()
    {
        data.write(kOld + QStringLiteral("Ulvexa.ini"),
                   "[Version]\r\n"
                   "1. 0. 2\r\n"
                   "[inbox]\r\n"
                   "c:\\Program Files\\Ulvexa\\inbox\\\r\n"
                   "[Signature]\r\n"
                   "Ulvexa user, sent with Ulvexa\r\n"
                   "ulvexa stays in lower case\r\n"
                   "[End Of Signature]\r\n");
        data.write(kOld + QStringLiteral("ISP.DAT"), "VERSION 109\r\nOld provider|101\r\n");
        data.write(kOld + QStringLiteral("les_aorw.dat"), "001|Old west\r\n");
        data.write(kOld + QStringLiteral("les_por.dat"), "201|Old pacific\r\n");
        data.write(kOld + QStringLiteral("readme.txt"), "older product");
        data.write(kOld + QStringLiteral("inbox/IN.IDX"), "old inbox line\r\n");
        data.write(kOld + QStringLiteral("inbox/01010101.in"), "old message");
        data.write(kOld + QStringLiteral("Egc/EGC.IDX"), "old egc line\r\n");
        data.write(kOld + QStringLiteral("sent items/OUT.IDX"), "old sent line\r\n");
        data.write(kOld + QStringLiteral("addressbook/address.dat"), "old contact\r\n");

        data.write(kNew + QStringLiteral("Kestrova.ini"), "[Version]\r\n1. 0. 4\r\n");
        data.write(kNew + QStringLiteral("les_por.dat"), "210|Own pacific\r\n");
        data.write(kNew + QStringLiteral("inbox/IN.IDX"), "own inbox line\r\n");
        data.write(kNew + QStringLiteral("inbox/02020202.in"), "own message");
        ASSERT_TRUE(QDir().mkpath(data.file(kNew + QStringLiteral("egc"))));

        platform::IniRegistryStore old(oldRegistryPath());
        old.setValue(QStringLiteral("Config"), QStringLiteral("INBOXGRID"), QStringLiteral("1150:1350"));
        old.setValue(QStringLiteral("Config"), QStringLiteral("Left"), QStringLiteral("120"));
        old.setValue(QStringLiteral("Other"), QStringLiteral("Kept"), QStringLiteral("no"));
    }

    FileTree tree(const QString& below) const
    {
        FileTree out;
        const QString root = data.file(below);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            if (QFileInfo(path).isDir())
                out.insert(relative + QLatin1Char('/'), QByteArray());
            else
                out.insert(relative, data.read(below + QLatin1Char('/') + relative));
        }
        return out;
    }

    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedMemoryRegistry registry;

private:
    bool m_hadRoot = false;
    QByteArray m_oldRoot;
};

TEST_F(OldInstallationTest, RemovedOlderProductIsTakenOverWhole)
{
    buildLegacyTree();
    FileHandling::ReadIniFile(); // start-up has read this program's settings file

    UsefullRoutines::ImportOldInstallation();

    // Registry settings: the section "Config" copied, the older ones gone.
    EXPECT_EQ(registry.store.allValues(QStringLiteral("Config")),
              (QList<QPair<QString, QString>>{{QStringLiteral("INBOXGRID"), QStringLiteral("1150:1350")},
                                              {QStringLiteral("Left"), QStringLiteral("120")}}));
    EXPECT_FALSE(QFileInfo::exists(oldRegistryPath()));

    FileTree want;
    want.insert(QStringLiteral("Kestrova.ini"),
                "[Version]\r\n"
                "1. 0. 4\r\n"
                "[inbox]\r\n"
                "c:\\Program Files\\Kestrova\\inbox\\\r\n"
                "[Signature]\r\n"
                "Kestrova user, sent with Kestrova\r\n"
                "ulvexa stays in lower case\r\n"
                "[End Of Signature]\r\n");
    want.insert(QStringLiteral("isp.dat"), "VERSION 109\r\nOld provider|101\r\n");
    want.insert(QStringLiteral("les_aorw.dat"), "001|Old west\r\n");
    // This program's own list file wins over the older one.
    want.insert(QStringLiteral("les_por.dat"), "210|Own pacific\r\n");
    want.insert(QStringLiteral("inbox/"), {});
    want.insert(QStringLiteral("inbox/IN.IDX"), "old inbox line\r\n");
    want.insert(QStringLiteral("inbox/01010101.in"), "old message");
    // This program's inbox held messages: kept aside, never deleted.
    want.insert(QStringLiteral("inbox.old/"), {});
    want.insert(QStringLiteral("inbox.old/IN.IDX"), "own inbox line\r\n");
    want.insert(QStringLiteral("inbox.old/02020202.in"), "own message");
    // Its empty EGC folder made room without leaving anything aside.
    want.insert(QStringLiteral("egc/"), {});
    want.insert(QStringLiteral("egc/EGC.IDX"), "old egc line\r\n");
    want.insert(QStringLiteral("sent items/"), {});
    want.insert(QStringLiteral("sent items/OUT.IDX"), "old sent line\r\n");
    want.insert(QStringLiteral("addressbook/"), {});
    want.insert(QStringLiteral("addressbook/address.dat"), "old contact\r\n");
    EXPECT_EQ(tree(kNew), want);

    // Nothing of the older installation remains.
    EXPECT_FALSE(data.exists(kOld));
    // The converted file is the live settings file here: the table in memory
    // follows it, so the next whole write keeps the conversion.
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[inbox]")),
              QStringLiteral("c:\\Program Files\\Kestrova\\inbox\\"));
    ASSERT_TRUE(FileHandling::WriteIniFile());
    EXPECT_TRUE(data.read(kNew + QStringLiteral("Kestrova.ini")).contains("Kestrova user"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
}

TEST_F(OldInstallationTest, FolderThatCannotBeMovedInGetsThisProgramsFolderBack)
{
    buildLegacyTree();
    QStringList attempted;
    UsefullRoutines::setFolderMover([&](const QString& from, const QString& to) {
        attempted.append(QFileInfo(from).fileName());
        if (QFileInfo(from).fileName() == QLatin1String("inbox")) {
            // This program's inbox is out of the way while the move runs.
            EXPECT_FALSE(QFileInfo::exists(to));
            return false;
        }
        return QDir().rename(from, to);
    });

    UsefullRoutines::ImportOldInstallation();

    EXPECT_EQ(attempted, (QStringList{QStringLiteral("inbox"), QStringLiteral("Egc"), QStringLiteral("sent items"),
                                      QStringLiteral("addressbook")}));
    // This program's inbox is back under its name with every file.
    const FileTree newTree = tree(kNew);
    EXPECT_EQ(newTree.value(QStringLiteral("inbox/IN.IDX")), QByteArray("own inbox line\r\n"));
    EXPECT_EQ(newTree.value(QStringLiteral("inbox/02020202.in")), QByteArray("own message"));
    EXPECT_FALSE(newTree.contains(QStringLiteral("inbox.old/")));
    // The other folders moved all the same.
    EXPECT_EQ(newTree.value(QStringLiteral("egc/EGC.IDX")), QByteArray("old egc line\r\n"));
    // The older inbox stays where it was, so its folder is not removed; its
    // loose files are cleared as usual.
    EXPECT_EQ(tree(kOld), (FileTree{{QStringLiteral("inbox/"), {}},
                                    {QStringLiteral("inbox/IN.IDX"), "old inbox line\r\n"},
                                    {QStringLiteral("inbox/01010101.in"), "old message"}}));
}

TEST_F(OldInstallationTest, OlderSettingsFileThatCannotBeConvertedIsKept)
{
    buildLegacyTree();
    // Something that is not a file holds the settings file's name.
    QFile::remove(data.file(kNew + QStringLiteral("Kestrova.ini")));
    ASSERT_TRUE(QDir().mkpath(data.file(kNew + QStringLiteral("Kestrova.ini"))));

    EXPECT_FALSE(UsefullRoutines::ConvertOldIniFile());
    UsefullRoutines::ImportOldInstallation();

    EXPECT_EQ(tree(kOld), (FileTree{{QStringLiteral("Ulvexa.ini"), data.read(kOld + QStringLiteral("Ulvexa.ini"))}}));
    EXPECT_TRUE(data.read(kOld + QStringLiteral("Ulvexa.ini")).startsWith("[Version]\r\n1. 0. 2\r\n"));
    EXPECT_EQ(tree(kNew).value(QStringLiteral("les_aorw.dat")), QByteArray("001|Old west\r\n"));
}

// --- when nothing is taken over ------------------------------------------------------

struct LeftAloneCase {
    const char* name;
    void (*arrange)(testing_support::TempDataFolder& data, platform::MemoryRegistryStore& registry);
};
void PrintTo(const LeftAloneCase& c, std::ostream* os) { *os << c.name; }

class NothingTakenOver : public OldInstallationTest, public ::testing::WithParamInterface<LeftAloneCase> {};

TEST_P(NothingTakenOver, LeavesBothInstallationsAndSettingsAlone)
{
    buildLegacyTree();
    GetParam().arrange(data, registry.store);
    const FileTree before = tree(QStringLiteral("legacy"));
    const auto configBefore = registry.store.allValues(QStringLiteral("Config"));

    UsefullRoutines::ImportOldInstallation();

    EXPECT_EQ(tree(QStringLiteral("legacy")), before);
    EXPECT_EQ(registry.store.allValues(QStringLiteral("Config")), configBefore);
    EXPECT_TRUE(QFileInfo::exists(oldRegistryPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, NothingTakenOver,
    ::testing::Values(
        LeftAloneCase{"OlderProductStillInstalled",
                      [](testing_support::TempDataFolder& data, platform::MemoryRegistryStore&) {
                          data.write(kOld + QStringLiteral("ULVEXA.EXE"), "MZ");
                      }},
        LeftAloneCase{"ThisProgramAlreadyHasSettings",
                      [](testing_support::TempDataFolder&, platform::MemoryRegistryStore& registry) {
                          registry.setValue(QStringLiteral("Config"), QStringLiteral("Left"), QStringLiteral("0"));
                      }},
        LeftAloneCase{"NoLegacyRootNamed",
                      [](testing_support::TempDataFolder&, platform::MemoryRegistryStore&) {
                          qunsetenv("KESTROVA_LEGACY_ROOT");
                      }}),
    [](const ::testing::TestParamInfo<LeftAloneCase>& row) { return std::string(row.param.name); });

TEST_F(OldInstallationTest, WithoutAnInstallationFolderOnlyTheRegistryIsTakenOver)
{
    buildLegacyTree();
    ASSERT_TRUE(QDir(data.file(kNew)).removeRecursively());
    const FileTree before = tree(kOld);

    UsefullRoutines::ImportOldInstallation();

    EXPECT_EQ(registry.store.value(QStringLiteral("Config"), QStringLiteral("Left")), QStringLiteral("120"));
    EXPECT_FALSE(QFileInfo::exists(oldRegistryPath()));
    EXPECT_EQ(tree(kOld), before);
}

// --- conversion of the settings file ---------------------------------------------------

struct ConvertCase {
    const char* name;
    QByteArray old;
    QByteArray converted;
};
void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class SettingsConversion : public OldInstallationTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(SettingsConversion, WritesTheConvertedFile)
{
    data.write(kOld + QStringLiteral("Ulvexa.ini"), GetParam().old);
    data.write(kNew + QStringLiteral("Kestrova.ini"), "previous contents that are longer than the new ones\r\n");
    ASSERT_TRUE(UsefullRoutines::ConvertOldIniFile());
    EXPECT_EQ(data.read(kNew + QStringLiteral("Kestrova.ini")), GetParam().converted);
    EXPECT_FALSE(data.exists(kNew + QStringLiteral("Kestrova.bak")));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsConversion,
    ::testing::Values(
        ConvertCase{"NameTwiceOnALine", "[x]\r\nUlvexa and Ulvexa\r\n", "[x]\r\nKestrova and Kestrova\r\n"},
        ConvertCase{"OtherCapitalsStay", "ULVEXA ulvexa\r\n", "ULVEXA ulvexa\r\n"},
        ConvertCase{"VersionLineReplaced", "[Version]\r\n1. 0. 2\r\n[Ulvexa]\r\n", "[Version]\r\n1. 0. 4\r\n[Kestrova]\r\n"},
        ConvertCase{"VersionKeyLastStillGetsAVersion", "[a]\r\n[Version]", "[a]\r\n[Version]\r\n1. 0. 4\r\n"},
        ConvertCase{"LoneLineEndsBecomeCrLf", "a\nb\rc", "a\r\nb\r\nc\r\n"},
        ConvertCase{"EmptyFile", "", ""}),
    [](const ::testing::TestParamInfo<ConvertCase>& row) { return std::string(row.param.name); });

} // namespace
