// Whether a path lies in a folder once links are followed: the one check
// behind forms pages, message files and pages stored by remote configuration.
#include "remote/FolderContainment.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Asks liesWithin about one path per row, against a small tree laid out afresh in the data folder
// for each row. The tree holds a page in html, one in a sibling folder, one beside both, and two
// links below html. The row's name becomes the test's name.
struct ContainmentCase {
    const char* name;
    const char* path; // below the data folder
    bool inside;      // within "html"
};

class Containment : public testing_support::DataFolderTest,
                    public testing::WithParamInterface<ContainmentCase> {
protected:
    void SetUp() override
    {
        QDir().mkpath(data.file(QStringLiteral("html/sub")));
        QDir().mkpath(data.file(QStringLiteral("html2")));
        data.write(QStringLiteral("html/sub/page.htm"), "IN");
        // The path html2/page.htm begins with the letters of html, so comparing plain text alone
        // would take it for a page inside.
        data.write(QStringLiteral("html2/page.htm"), "SIBLING");
        data.write(QStringLiteral("secret.htm"), "OUT");
        // Asserted, because without this link html/out.htm would be a missing path, and its row
        // would get false for the wrong reason.
        ASSERT_TRUE(QFile::link(data.file(QStringLiteral("secret.htm")), data.file(QStringLiteral("html/out.htm"))));
        ASSERT_TRUE(QFile::link(data.file(QStringLiteral("html/sub")), data.file(QStringLiteral("html/alias"))));
    }
};

TEST_P(Containment, FollowsLinksAndComparesWholeFolderNames)
{
    EXPECT_EQ(FolderContainment::liesWithin(data.file(QString::fromLatin1(GetParam().path)),
                                            data.file(QStringLiteral("html"))),
              GetParam().inside);
}

// ParentStep begins with html, but its two steps up from html/sub reach the data folder, so it
// names secret.htm. A path that does not exist counts as outside.
INSTANTIATE_TEST_SUITE_P(
    Paths, Containment,
    testing::Values(ContainmentCase {"FileBelow", "html/sub/page.htm", true},
                    ContainmentCase {"FolderItself", "html", true},
                    ContainmentCase {"LinkStayingInside", "html/alias/page.htm", true},
                    ContainmentCase {"ParentStep", "html/sub/../../secret.htm", false},
                    ContainmentCase {"LinkLeadingOut", "html/out.htm", false},
                    ContainmentCase {"SiblingSharingTheName", "html2/page.htm", false},
                    ContainmentCase {"Missing", "html/missing.htm", false}),
    [](const testing::TestParamInfo<ContainmentCase>& row) { return std::string(row.param.name); });

} // namespace
