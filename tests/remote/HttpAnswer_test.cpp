// A large answer goes to a file of its own, unless that would cost what the
// program needs: then it stays in memory, whole, and nothing is lost.
#include "remote/HttpAnswer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <unistd.h>

namespace {

struct AnswerRow {
    const char* name;
    qint64 size;
    bool folderThere;
    int fdCeiling;
    bool inFile;
};

class KeptSmall : public ::testing::TestWithParam<AnswerRow> {};

TEST_P(KeptSmall, GoesToAFileOnlyWhereItCostsNothingTheProgramNeeds)
{
    const AnswerRow& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = row.folderThere ? dir.path() : dir.path() + QStringLiteral("/gone");
    const QByteArray bytes(row.size, 'x');
    {
        HttpAnswer answer = HttpAnswer::keptSmall(bytes, folder, 1024, row.fdCeiling);
        EXPECT_EQ(answer.inFile(), row.inFile);
        ASSERT_EQ(answer.size(), row.size);
        if (answer.inFile()) {
            QByteArray back(row.size, '\0');
            EXPECT_EQ(::pread(answer.fd(), back.data(), size_t(back.size()), 0), ssize_t(row.size));
            EXPECT_EQ(back, bytes);
            EXPECT_EQ(HttpAnswer::bytesInFiles(), row.size);
        } else {
            EXPECT_EQ(answer.bytes(), bytes);
        }
    }
    EXPECT_EQ(HttpAnswer::bytesInFiles(), 0);
}

const AnswerRow kAnswers[] = {
    {"SmallStaysInMemory", 100, true, INT_MAX, false},
    {"LargeGoesToAFile", 4096, true, INT_MAX, true},
    {"NoFolderKeepsItInMemory", 4096, false, INT_MAX, false},
    // Every descriptor below the ceiling taken: the rest are the program's.
    {"DescriptorsKeptForTheProgram", 4096, true, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, KeptSmall, ::testing::ValuesIn(kAnswers),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
