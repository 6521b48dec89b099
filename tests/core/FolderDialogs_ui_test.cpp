#include "core/ui/BrowseDirectorysOnly.h"
#include "core/ui/NewDirectoryForm.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using testing_support::DataFolderTest;
using testing_support::ScriptedMessageBoxes;

namespace {

class BrowseForFolderTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        QDir(data.path()).mkpath(QStringLiteral("Egc"));
        owner.show();
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QFileDialog* browse(const QString& initial)
    {
        return BrowseDirectorysOnly::BrowseForFolder(&owner, QStringLiteral("Select A Directory"), initial,
                                                     [this](const QString& folder) {
                                                         ++answers;
                                                         chosen = folder;
                                                     });
    }

    QWidget owner;
    int answers = 0;
    std::optional<QString> chosen;
};

TEST_F(BrowseForFolderTest, OpensModalAtTheInitialFolderGivenWithEitherSeparator)
{
    QString backslashed = data.path();
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QFileDialog* dialog = browse(backslashed);

    EXPECT_EQ(answers, 0) << "returns before the operator answers";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select A Directory"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(data.path()).canonicalPath());
    dialog->reject();
}

TEST_F(BrowseForFolderTest, ChoosingAFolderGivesItsFullPath)
{
    QPointer<QFileDialog> dialog = browse(data.path());
    dialog->selectFile(data.file(QStringLiteral("Egc")));
    QMetaObject::invokeMethod(dialog, "accept"); // the Choose button

    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(data.file(QStringLiteral("Egc"))).canonicalPath());
    EXPECT_TRUE(QDir::isAbsolutePath(*chosen));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "the dialog deletes itself";
}

TEST_F(BrowseForFolderTest, CancellingGivesAnEmptyPath)
{
    browse(data.path())->reject();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(chosen, QString());
}

struct NameCase {
    const char* name;
    const char* input;
    bool accepted;
};

class NewDirectoryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NewDirectoryName, OkRefusesForbiddenCharactersAndKeepsTheWindowOpen)
{
    ScriptedMessageBoxes boxes;
    NewDirectoryForm form;
    form.show();
    QLineEdit* input = form.findChild<QLineEdit*>(QStringLiteral("InputText"));
    ASSERT_NE(input, nullptr);
    input->setText(QString::fromUtf8(GetParam().input));
    form.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();

    if (GetParam().accepted) {
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(input->text(), QString::fromUtf8(GetParam().input));
    } else {
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Invalid Directory Name."));
        EXPECT_EQ(boxes.shown[0].style, 64);
        EXPECT_EQ(boxes.shown[0].text,
                  QStringLiteral("A directoryname cannot contain any of the following characters:\r\n\r\n")
                      + QString(30, QLatin1Char(' ')) + QStringLiteral("; \\ / : * ? \" < > |"));
        EXPECT_TRUE(form.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NewDirectoryName,
                         ::testing::Values(NameCase{"PlainName", "Old mail", true},
                                           NameCase{"SemicolonIsAllowed", "a;b", true},
                                           NameCase{"Backslash", "a\\b", false},
                                           NameCase{"Slash", "a/b", false},
                                           NameCase{"Colon", "c:", false},
                                           NameCase{"Asterisk", "*", false},
                                           NameCase{"QuestionMark", "why?", false},
                                           NameCase{"DoubleQuote", "\"x\"", false},
                                           NameCase{"LessThan", "<x", false},
                                           NameCase{"GreaterThan", "x>", false},
                                           NameCase{"VerticalBar", "a|b", false}),
                         [](const ::testing::TestParamInfo<NameCase>& row) { return std::string(row.param.name); });

TEST(NewDirectoryFormWindow, CancelEmptiesTheNameAndCloses)
{
    NewDirectoryForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Directory"));
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("OKButton"))->isDefault());
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("InputText"))->setText(QStringLiteral("Archive"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("InputText"))->text(), QString());
}

} // namespace
