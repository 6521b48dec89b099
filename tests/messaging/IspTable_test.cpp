/*
 * Checks the table of mail providers in FileHandling::gIspList: how it is filled from "isp.dat" or
 * from the built-in data, edited record by record, written back, and turned into one LES number
 * per ocean region. The table is global state, so a test first fills it through ReadIspFile,
 * ReadDefaultIspData, LineToIsp or SetISPData and only then looks up elements or writes the file.
 * The fixture supplies the data folder, the settings store and the record of message boxes, and
 * file results are compared byte by byte. The last tests cover the escape that lets a field with a
 * line break stay on one line of the file.
 */
#include "messaging/IspTable.h"

#include "MessagingStoreFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString kIsp = QStringLiteral("isp.dat");

// The built-in table exactly as "isp.dat" holds it, with the factory X.25
// address.
const QByteArray kBuiltInFile = "VERSION 109\r\n"
                                "FT SkyFile C|021|121|221|321|TO+|CC+|BCC+|SUBJ+||SAC|28|,\r\n"
                                "KDDI SatMail-C|003|103|203|303|TO:|CC:||SUBJECT:||SAC|28|;\r\n"
                                "Nudol||117||317|TO:|CC:||SUBJECT:||SAC|28|;\r\n"
                                "Sentosa SAC65|002|102|210|328|to+|cc+||subject:||SAC|65|;\r\n"
                                "Sentosa SAC6500|002|102|210|328|to+|cc+||subject:||SAC|6500|;\r\n"
                                "Sentosa SAC6599|002|102|210|328|to+|cc+||subject:||SAC|6599|;\r\n"
                                "Station 12|012|112|212|312|TO:|CC:||SUBJECT:||SAC|28|;\r\n"
                                "Station Seven Eleven||127||327|TO:|CC:||SUBJECT:||SAC|EMAIL|;\r\n"
                                "Stratos|002|102|202|302|TO+|CC+||||SAC|63|<CRLF>CC+\r\n"
                                "Telemar SAC EIK|004|104|204|304|TO:|CC:||SU:||SAC|TMAR|;\r\n"
                                "Telemar SAC FT|021|121|221|321|TO:|CC:||SU:||SAC|TMAR|;\r\n"
                                "Telemar X25|004|104|204|304|To:|||Su:|Stx:|X.25|2040100000|;\r\n"
                                "Telenor 01|001|101|201|301|TO:|CC:||SUBJECT:||SAC|28|;\r\n"
                                "Telenor 04|004|104|204|304|TO:|CC:||SUBJECT:||SAC|28|;\r\n"
                                "Xantic 12|012|112|212|312|TO:|CC:||SU:||SAC|28|;\r\n"
                                "Xantic 22|022|122|222|322|TO:|CC:||SU:||SAC|28|;\r\n";

// A well-formed line of 13 fields whose name is not in the built-in table, so a test can tell
// whether the file or the built-in data filled the table. It carries no line ending; the callers
// add "\r\n".
const QByteArray kMineLine = "Mine|001|101|201|301|TO:|CC:||SU:||SAC|28|;";

// Must keep the order of the lines in kBuiltInFile, because the tests compare the whole list and
// not just its members. A provider added, renamed or moved has to be changed in both places.
QStringList builtInNames()
{
    return { "FT SkyFile C",    "KDDI SatMail-C", "Nudol",          "Sentosa SAC65",
             "Sentosa SAC6500", "Sentosa SAC6599", "Station 12",    "Station Seven Eleven",
             "Stratos",         "Telemar SAC EIK", "Telemar SAC FT", "Telemar X25",
             "Telenor 01",      "Telenor 04",      "Xantic 12",      "Xantic 22" };
}

class IspTableTest : public testing_support::MessagingStoreTest {
protected:
    // Gives the names in table order and keeps duplicates and empty names, so one comparison
    // checks count, order and content together.
    static QStringList names()
    {
        QStringList out;
        // The const view keeps the loop from detaching the implicitly shared list, which would
        // copy the records.
        for (const IspRecord& r : std::as_const(FileHandling::gIspList))
            out << r.Name;
        return out;
    }
};

// --- the built-in providers ------------------------------------------------------

TEST_F(IspTableTest, MissingFileGetsTheSixteenBuiltInProvidersWrittenExactly)
{
    // No "isp.dat" was written before, so this read has to fill the table and also create the
    // file. It still counts as a success.
    ASSERT_TRUE(FileHandling::ReadIspFile());
    EXPECT_EQ(names(), builtInNames());
    EXPECT_EQ(data.read(kIsp), kBuiltInFile);
    // A missing file is filled in without a question; the update box is kept for a file that
    // exists but is old.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The value is what the caller gets back, not the text in the file: a stored <CRLF> is expected
// here as a real line break.
struct ElementCase {
    const char* name;
    QString provider;
    int element;
    QString value;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name on a
// failure instead of a dump of the struct's bytes.
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

class BuiltInElement : public IspTableTest, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(BuiltInElement, ReadsAsStored)
{
    FileHandling::ReadDefaultIspData();
    // An empty string is the answer for an empty field, for an unknown provider and for an element
    // number outside the table, so a caller cannot tell these three apart from the result.
    EXPECT_EQ(FileHandling::GetISPElement(GetParam().provider, GetParam().element), GetParam().value);
}

// The rows pick fields whose neighbours differ, so a shift by one column would show. Nudol has 117
// and 317 with empty fields before them, and Sentosa SAC65 has 002 and 102 but then 210 and 328,
// so its last two numbers cannot be derived from the first two. Row names may hold only letters,
// digits and underscores, since they become parts of test names.
INSTANTIATE_TEST_SUITE_P(
    Providers, BuiltInElement,
    ::testing::Values(ElementCase { "only_ft_has_a_bcc_prefix", "FT SkyFile C", IspBccPrefix, "BCC+" },
                      ElementCase { "kddi_has_no_bcc_prefix", "KDDI SatMail-C", IspBccPrefix, "" },
                      ElementCase { "nudol_has_no_west_les", "Nudol", IspLesWest, "" },
                      ElementCase { "nudol_east_les", "Nudol", IspLesEast, "117" },
                      ElementCase { "nudol_has_no_pacific_les", "Nudol", IspLesPacific, "" },
                      ElementCase { "nudol_indian_les", "Nudol", IspLesIndian, "317" },
                      ElementCase { "sentosa_pacific_les", "Sentosa SAC65", IspLesPacific, "210" },
                      ElementCase { "sentosa_indian_les", "Sentosa SAC65", IspLesIndian, "328" },
                      ElementCase { "stratos_delimiter_is_a_line_break", "Stratos", IspDelimiter, "\r\nCC+" },
                      ElementCase { "stratos_has_no_subject_prefix", "Stratos", IspSubjectPrefix, "" },
                      ElementCase { "station_seven_eleven_word_address", "Station Seven Eleven", IspAddress,
                                    "EMAIL" },
                      ElementCase { "telemar_x25_message_prefix", "Telemar X25", IspMessagePrefix, "Stx:" },
                      ElementCase { "telemar_x25_address_type", "Telemar X25", IspAddressType, "X.25" },
                      ElementCase { "telemar_x25_factory_address", "Telemar X25", IspAddress, "2040100000" },
                      ElementCase { "names_match_exactly", "stratos", IspAddress, "" },
                      ElementCase { "element_outside_the_table", "Stratos", 14, "" }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(IspTableTest, BuiltInX25AddressComesFromItsSetting)
{
    // The setting has to be stored before the load, because the address is put into the Telemar
    // X25 record while the built-in table is filled.
    registry.store.setValue("Config", "DefaultX25IspAddress", "3110401");
    FileHandling::ReadDefaultIspData();
    EXPECT_EQ(FileHandling::GetISPElement("Telemar X25", IspAddress), "3110401");

    // A value that could not go into a message header falls back.
    registry.store.setValue("Config", "DefaultX25IspAddress", "31 -x");
    // Loading again reads the setting anew and replaces the 3110401 left by the first load. The
    // blank in "31 -x" is enough to bring back the factory address.
    FileHandling::ReadDefaultIspData();
    EXPECT_EQ(FileHandling::GetISPElement("Telemar X25", IspAddress), "2040100000");
}

// --- reading "isp.dat" ----------------------------------------------------------

struct ReadCase {
    const char* name;
    QByteArray file;
    bool oldFormat; // the update box, the copy aside and the built-in table
    // Not looked at when oldFormat is set, nor is fileAfter: the test then compares with the
    // built-in names and bytes. That is why the old-format rows leave both as {}.
    QStringList names;
    QByteArray fileAfter;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadIspFile : public IspTableTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadIspFile, FillsTheTable)
{
    const ReadCase& c = GetParam();
    data.write(kIsp, c.file);
    // Reading succeeds for all rows, the old and the empty file included; what differs is where
    // the records come from.
    ASSERT_TRUE(FileHandling::ReadIspFile());
    EXPECT_EQ(names(), c.oldFormat ? builtInNames() : c.names);
    // A file in a current format must stay byte for byte as it was, even with damaged lines:
    // reading alone does not tidy it.
    EXPECT_EQ(data.read(kIsp), c.oldFormat ? kBuiltInFile : c.fileAfter);
    if (c.oldFormat) {
        // Stops the test here if no box was shown, since at(0) on an empty list is not allowed.
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.at(0).caption, "Update confirmation!");
        EXPECT_EQ(boxes.shown.at(0).text,
                  "The isp.dat file version is old and needs to be updated. The default e-mail service provider "
                  "data will be loaded,\r\nbut all user defined service providers will be lost. This is "
                  "recommended. Do you want to update ?");
        // The copy must hold the bytes from before the update, so it has to be made before
        // "isp.dat" is overwritten.
        EXPECT_EQ(data.read("isp.old"), c.file);
    } else {
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_FALSE(data.exists("isp.old"));
    }
}

// The first line decides. Without a version number, or with 108, the file is old; 109 and 110 are
// read as they are. A file of zero bytes counts as missing and gets the built-in table, but a lone
// "VERSION 109" line is a valid table without providers. In the last row the empty line becomes a
// record without a name, and "  Padded" loses its leading blanks.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadIspFile,
    ::testing::Values(
        ReadCase { "zero_bytes_like_a_missing_file", "", false, builtInNames(), kBuiltInFile },
        ReadCase { "version_108_is_old", "VERSION 108\r\n" + kMineLine + "\r\n", true, {}, {} },
        ReadCase { "provider_line_first_is_old", kMineLine + "\r\n", true, {}, {} },
        ReadCase { "version_word_without_number_is_old", "VERSION\r\n" + kMineLine + "\r\n", true, {}, {} },
        ReadCase { "version_110_read_like_109", "VERSION 110\r\n" + kMineLine + "\r\n", false, { "Mine" },
                   "VERSION 110\r\n" + kMineLine + "\r\n" },
        ReadCase { "first_line_only_gives_an_empty_table", "VERSION 109\r\n", false, {}, "VERSION 109\r\n" },
        ReadCase { "short_empty_padded_and_long_lines",
                   "VERSION 109\r\nShort|001\r\n\r\n  Padded|002|102|202|302|A|B|C|D|E|SAC|28|;|extra|more  \r\n",
                   false, { "Short", "", "Padded" },
                   "VERSION 109\r\nShort|001\r\n\r\n  Padded|002|102|202|302|A|B|C|D|E|SAC|28|;|extra|more  \r\n" }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(IspTableTest, DamagedLinesReadAsFarAsTheyGoAndWriteBackCleanly)
{
    data.write(kIsp, "VERSION 109\r\nShort|001\r\n\r\n  Padded|002|102|202|302|A|B|C|D|E|SAC|28|;|extra|more  \r\n");
    ASSERT_TRUE(FileHandling::ReadIspFile());
    ASSERT_EQ(FileHandling::gIspList.size(), 3);
    EXPECT_EQ(FileHandling::GetISPElement("Short", IspLesWest), "001");
    // "Short|001" has only two fields; the other eleven read as empty instead of making the line
    // invalid.
    EXPECT_EQ(FileHandling::GetISPElement("Short", IspDelimiter), "");
    // The empty line still takes index 1, as a default record, so Padded is at index 2.
    EXPECT_EQ(FileHandling::gIspList.at(1), IspRecord {});
    // The delimiter is the 13th field; "extra" and "more" after it are dropped and do not run into
    // it.
    EXPECT_EQ(FileHandling::GetISPElement("Padded", IspDelimiter), ";");
    EXPECT_EQ(FileHandling::GetISPElement("Padded", IspLesIndian), "302");

    ASSERT_TRUE(FileHandling::WriteIspFile());
    // Writing is where the file gets tidied: Short is filled up to 13 fields with 12 pipes, the
    // record without a name is left out, and the surplus fields of Padded are gone.
    EXPECT_EQ(data.read(kIsp), "VERSION 109\r\nShort|001|||||||||||\r\nPadded|002|102|202|302|A|B|C|D|E|SAC|28|;\r\n");
}

TEST_F(IspTableTest, ProvidersThatCouldNotBeSentSafelyAreKeptButNamed)
{
    // Two lines carry one bad field each: a blank inside the west LES "0 1", and an address that
    // begins with a dash.
    data.write(kIsp, "VERSION 109\r\n" + kMineLine + "\r\nBlankLes|0 1|101|201|301|TO:|||SU:||SAC|28|;\r\n"
                     "OptionAddress|001|101|201|301|TO:|||SU:||SAC|-a|;\r\n");
    ASSERT_TRUE(FileHandling::ReadIspFile());
    // Such records stay in the table, so the user does not lose them by reading the file. The list
    // of their names, in file order, is kept beside it.
    EXPECT_EQ(names(), (QStringList { "Mine", "BlankLes", "OptionAddress" }));
    EXPECT_EQ(FileHandling::unsafeProvidersAtLastRead(), (QStringList { "BlankLes", "OptionAddress" }));
    EXPECT_TRUE(FileHandling::ispProblemByName("Mine").isEmpty());
    // The answer is a text that describes the problem, and an empty text means none was found.
    EXPECT_FALSE(FileHandling::ispProblemByName("OptionAddress").isEmpty());
}

TEST_F(IspTableTest, OldFileThatCannotBeCopiedAsideIsLeftAlone)
{
    const QByteArray old = "VERSION 108\r\n" + kMineLine + "\r\n";
    data.write(kIsp, old);
    // A folder where the copy should go makes the copy fail, also for root.
    QDir().mkpath(data.file("isp.old"));
    // The failed copy does not fail the read: the built-in table is used in memory, while the file
    // keeps its old bytes because no copy of them exists.
    ASSERT_TRUE(FileHandling::ReadIspFile());
    EXPECT_EQ(names(), builtInNames());
    EXPECT_EQ(data.read(kIsp), old);
    const QStringList queued = queuedTexts();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_TRUE(queued.at(0).startsWith("(FileHandling.ReadIspFile) Error: The old isp.dat could not be copied"));
}

// --- writing and editing ----------------------------------------------------------

TEST_F(IspTableTest, LineBreaksAndEmptyFieldsSurviveWriteAndRead)
{
    // The arguments follow the field order of a file line, and the result is the record's index.
    // Mine is the first record, so it gets 0, and Editor then gets 1.
    ASSERT_EQ(FileHandling::SetISPData("Mine", "001", "101", "201", "301", "TO:", "", "", "SU:", "Line1\r\nLine2",
                                       "SAC", "28", ""),
              0);
    // A lone "\n" and a literal "<CRLF>" both count as a line break, so this message prefix has
    // two of them and is written as a<CRLF>b<CRLF>c.
    ASSERT_EQ(FileHandling::SetISPData("Editor", "002", "", "", "", "TO:", "", "", "SU:", "a\nb<CRLF>c", "X.25",
                                       "1234", "\r\nCC+"),
              1);
    ASSERT_TRUE(FileHandling::WriteIspFile());
    EXPECT_EQ(data.read(kIsp), "VERSION 109\r\n"
                               "Mine|001|101|201|301|TO:|||SU:|Line1<CRLF>Line2|SAC|28|\r\n"
                               "Editor|002||||TO:|||SU:|a<CRLF>b<CRLF>c|X.25|1234|<CRLF>CC+\r\n");
    const QList<IspRecord> before = FileHandling::gIspList;
    ASSERT_TRUE(FileHandling::ReadIspFile());
    // The tables can only be equal if SetISPData had already stored the breaks as "\r\n", the form
    // that reading gives. A raw "\n" kept in memory would differ after the round trip.
    EXPECT_EQ(FileHandling::gIspList, before);
    EXPECT_EQ(FileHandling::GetISPElement("Mine", IspMessagePrefix), "Line1\r\nLine2");
    EXPECT_EQ(FileHandling::GetISPElement("Mine", IspDelimiter), "");
}

TEST_F(IspTableTest, DuplicateNamesAreSeenByTheirFirstRecord)
{
    // LineToIsp fills a record at a given index, so the three records are made first. It is also
    // the way to get two records with one name, since SetISPData overwrites the record it finds.
    FileHandling::gIspList = QList<IspRecord>(3);
    FileHandling::LineToIsp("Twin|001", 0);
    FileHandling::LineToIsp("Other|003", 1);
    FileHandling::LineToIsp("Twin|002", 2);
    EXPECT_EQ(FileHandling::GetISPData("Twin"), 0);
    EXPECT_EQ(FileHandling::GetISPData("twin"), -1);

    // Setting a known name changes the first match and returns its index, 0; the unknown name
    // "New" is appended behind the three records and gets 3.
    EXPECT_EQ(FileHandling::SetISPData("Twin", "009", "", "", "", "", "", "", "", "", "SAC", "28", ";"), 0);
    EXPECT_EQ(FileHandling::GetISPElement("Twin", IspLesWest), "009");
    EXPECT_EQ(FileHandling::SetISPData("New", "", "", "", "", "", "", "", "", "", "SAC", "28", ";"), 3);

    // Only the first Twin goes. The second one, with 002, moves up and is now the one that a
    // lookup by name finds.
    EXPECT_EQ(FileHandling::DeleteIsp("Twin"), 1);
    EXPECT_EQ(names(), (QStringList { "Other", "Twin", "New" }));
    EXPECT_EQ(FileHandling::GetISPElement("Twin", IspLesWest), "002");
    EXPECT_EQ(FileHandling::DeleteIsp("Nobody"), -1);
}

// Holds just the arguments that the rows vary; the test fills the others with values that are
// accepted, so the refusal can only come from these.
struct RefusedCase {
    const char* name;
    QString provider;
    QString lesWest;
    QString toPrefix;
    QString address;
    QString delimiter;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SetIspDataRefused : public IspTableTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SetIspDataRefused, LeavesTheTableAsItWas)
{
    const RefusedCase& c = GetParam();
    FileHandling::ReadDefaultIspData();
    const QList<IspRecord> before = FileHandling::gIspList;
    EXPECT_EQ(FileHandling::SetISPData(c.provider, c.lesWest, "", "", "", c.toPrefix, "", "", "SU:", "", "SAC",
                                       c.address, c.delimiter),
              -1);
    // Covers both ways of going wrong: a changed Stratos record and an added record with a bad
    // name.
    EXPECT_EQ(FileHandling::gIspList, before);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.at(0).text.startsWith("(SetISPData) "));
}

// A pipe would split a field in two when the line is read back. Line breaks are refused in the
// name and the to prefix, although the message prefix and the delimiter may hold them. A LES may
// hold digits only, and an address neither a blank nor a leading dash.
INSTANTIATE_TEST_SUITE_P(
    Providers, SetIspDataRefused,
    ::testing::Values(RefusedCase { "pipe_in_name", "Bad|Name", "001", "TO:", "28", ";" },
                      RefusedCase { "pipe_in_delimiter", "Stratos", "001", "TO:", "28", "|" },
                      RefusedCase { "line_break_in_to_prefix", "Stratos", "001", "TO:\r\n", "28", ";" },
                      RefusedCase { "line_break_in_name", "Bad\nName", "001", "TO:", "28", ";" },
                      RefusedCase { "les_not_digits", "Stratos", "00a", "TO:", "28", ";" },
                      RefusedCase { "les_with_blank", "Stratos", "0 1", "TO:", "28", ";" },
                      RefusedCase { "address_as_option", "Stratos", "001", "TO:", "-a", ";" },
                      RefusedCase { "address_with_blank", "Stratos", "001", "TO:", "28 -v", ";" }),
    [](const auto& row) { return std::string(row.param.name); });

// --- the default provider --------------------------------------------------------

TEST_F(IspTableTest, DefaultProviderGivesEveryRegionItsLes)
{
    FileHandling::ReadDefaultIspData();
    FileHandling::SetIniValue("[Default ISP]", "Sentosa SAC65", false);
    // Takes the provider's name from the setting just stored and looks it up in the table, so both
    // must be in place before the call.
    Module1::ApplyDefaultIspLes();
    // Regions 0 AOR-W, 1 AOR-E, 2 POR, 3 IOR.
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(0), "002");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(1), "102");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(2), "210");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(3), "328");

    Module1::SetDefaultIspLes("Nudol");
    // Nudol has no west LES, so the 002 of Sentosa SAC65 must be cleared and not stay behind from
    // the earlier provider.
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(0), "");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(1), "117");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(2), "");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(3), "317");

    // Names are matched with their capitals, so "nudol" is unknown, and an unknown provider
    // empties all four regions, the 117 and 317 of "Nudol" included.
    Module1::SetDefaultIspLes("nudol");
    for (OceanRegion ocean = 0; ocean < 4; ++ocean)
        EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(ocean), "") << int(ocean);
}

TEST_F(IspTableTest, LesIdThatIsNotANumberIsNotApplied)
{
    data.write(kIsp, "VERSION 109\r\nOdd|0 1|101|-c|301|TO:|||SU:||SAC|28|;\r\n");
    ASSERT_TRUE(FileHandling::ReadIspFile());
    // Each region is judged by itself: "0 1" and "-c" leave regions 0 and 2 empty, while 101 and
    // 301 of the same provider are still applied.
    Module1::SetDefaultIspLes("Odd");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(0), "");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(1), "101");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(2), "");
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(3), "301");
}

// --- the line-break escape --------------------------------------------------------

struct EscapeCase {
    const char* name;
    QString plain;
    QString escaped;
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class CrLfEscape : public ::testing::TestWithParam<EscapeCase> {};

// Encoding and decoding must undo each other for these texts, since fields pass through both on
// the way to the file and back.
TEST_P(CrLfEscape, EncodesAndDecodes)
{
    EXPECT_EQ(Module1::EncodeCrLf(GetParam().plain), GetParam().escaped);
    EXPECT_EQ(Module1::DecodeCrLf(GetParam().escaped), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Texts, CrLfEscape,
                         ::testing::Values(EscapeCase { "every_pair", "\r\nA\r\n\r\nB", "<CRLF>A<CRLF><CRLF>B" },
                                           EscapeCase { "no_break", "Stx:", "Stx:" },
                                           EscapeCase { "empty", "", "" }),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CrLfEscapeEdges, OtherCapitalsAndNullStayAsTheyAre)
{
    EXPECT_EQ(Module1::DecodeCrLf("a<crlf>b"), "a<crlf>b");
    // isNull is asked because a comparison with "" would not notice the difference: Qt treats a
    // null and an empty QString as equal.
    EXPECT_TRUE(Module1::EncodeCrLf(QString()).isNull());
    EXPECT_TRUE(Module1::DecodeCrLf(QString()).isNull());
}

} // namespace
