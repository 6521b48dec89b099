/*
 * Checks reading, writing, searching and extending the address file, by putting exact bytes on
 * disk and comparing what comes back. The tests share the global list AddressBook::gAddressBook:
 * ReadAddressBookFile fills it, look-ups and deletes work on it, and WriteAddressBookFile turns it
 * into bytes again. Errors arrive as recorded message boxes, so a test checks their text and
 * count. The later tests go through cAddressBook, which has to change file and list together, or
 * leave both alone when it refuses a value.
 */
#include "messaging/AddressBook.h"
#include "messaging/cAddressBook.h"

#include "MessagingStoreFixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Relative to the fixture's data folder. The code under test finds the same file through the
// folder in the ini value set below, so the two paths must agree.
const QString kBookFile = QStringLiteral("Addressbook/address.dat");

class AddressBookTest : public testing_support::MessagingStoreTest {
protected:
    void SetUp() override
    {
        MessagingStoreTest::SetUp();
        // Only the folder is made. A test that writes no address.dat therefore meets the
        // missing-file case.
        QDir().mkpath(data.file(QStringLiteral("Addressbook")));
        // The key holds the folder, not the file. Tests for a missing or empty folder setting
        // overwrite it before they read.
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
    }

    QStringList names() const
    {
        QStringList out;
        // as_const keeps the range loop from detaching the implicitly shared list. Names come out
        // in list order, so comparing them checks the order too.
        for (const TAddressEntry& e : std::as_const(AddressBook::gAddressBook))
            out << e.Name;
        return out;
    }
};

// --- reading and writing the whole file --------------------------------------

struct RoundTripCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in its table.
    const char* name;
    // Raw bytes, not a QString, so a byte such as 0xfc is compared without any decoding in
    // between.
    QByteArray file;
    // Differs from the input where reading repairs or drops something.
    QByteArray writtenBack;
};
// Found by GoogleTest through argument-dependent lookup; a failing row is then reported by its
// name and not by a dump of its members.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class AddressBookRoundTrip : public AddressBookTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(AddressBookRoundTrip, ReadThenWriteGivesTheseBytes)
{
    data.write(kBookFile, GetParam().file);
    AddressBook::ReadAddressBookFile();
    ASSERT_TRUE(AddressBook::WriteAddressBookFile());
    EXPECT_EQ(data.read(kBookFile), GetParam().writtenBack);
    // Odd lines are repaired or dropped silently. A box here would mean that reading or writing
    // reported an error.
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Writing goes through a side copy with this name, which must be gone once the write has
    // succeeded.
    EXPECT_FALSE(data.exists(QStringLiteral("Addressbook/address.bck")));
}

// A line is name:type:format:number:extra, and what is missing or unknown takes a default: e-mail
// for the type, 5 bit for the format. "Solo" thus comes back as "Solo:Email:5:", where the last
// colon precedes an empty number, while an empty extra field adds no colon. LF, CR and CR LF each
// end a line on reading; writing uses CR LF throughout.
INSTANTIATE_TEST_SUITE_P(
    Files, AddressBookRoundTrip,
    ::testing::Values(
        RoundTripCase { "every_type_and_format_byte_for_byte",
                        "Agent:Telex:5:123456:12\r\nOffice:Email:7:office@example.org\r\nFleet:DNID:8:12345:7\r\n"
                        "Fax home:Fax:8:+4722334455\r\nBuoy:InmC:7:581412345678:34\r\nModem:PSTN:8:004722\r\n"
                        "Service:SAC:7:32\r\nGate:X25:8:311040100\r\n",
                        "Agent:Telex:5:123456:12\r\nOffice:Email:7:office@example.org\r\nFleet:DNID:8:12345:7\r\n"
                        "Fax home:Fax:8:+4722334455\r\nBuoy:InmC:7:581412345678:34\r\nModem:PSTN:8:004722\r\n"
                        "Service:SAC:7:32\r\nGate:X25:8:311040100\r\n" },
        RoundTripCase { "windows1252_name_kept_byte_for_byte", "M\xfcller:Email:7:m@example.org\r\n",
                        "M\xfcller:Email:7:m@example.org\r\n" },
        RoundTripCase { "blank_lines_and_lines_of_blanks_dropped", "\r\n   \r\nAgent:Telex:5:123\r\n  \r\n",
                        "Agent:Telex:5:123\r\n" },
        RoundTripCase { "name_only_line_becomes_email_5bit", "Solo\r\n", "Solo:Email:5:\r\n" },
        RoundTripCase { "lower_case_type_word_reads_as_email", "Agent:telex:5:123\r\n", "Agent:Email:5:123\r\n" },
        RoundTripCase { "unknown_format_word_reads_as_5bit", "Agent:Telex:6:123\r\n", "Agent:Telex:5:123\r\n" },
        RoundTripCase { "sixth_field_dropped", "A:Fax:8:4722:12:more\r\n", "A:Fax:8:4722:12\r\n" },
        RoundTripCase { "line_without_name_not_written", ":Telex:5:123\r\nB:Fax:7:1\r\n", "B:Fax:7:1\r\n" },
        RoundTripCase { "lf_and_cr_line_ends_and_no_final_break", "A:Telex:5:1\nB:Fax:7:2\rC:PSTN:8:3",
                        "A:Telex:5:1\r\nB:Fax:7:2\r\nC:PSTN:8:3\r\n" },
        RoundTripCase { "empty_file_stays_empty", "", "" }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AddressBookTest, ReadFillsTheEntriesAndAnEmptyFileGivesThePlaceholder)
{
    data.write(kBookFile, "Agent:Telex:5:123456:12\r\nFleet:DNID:8:12345:7\r\n");
    AddressBook::ReadAddressBookFile();
    // Two lines give exactly two entries: the placeholder of an empty book does not stay in front
    // of them.
    ASSERT_EQ(AddressBook::gAddressBook.size(), 2);
    EXPECT_EQ(AddressBook::gAddressBook.at(0),
              (TAddressEntry { "Agent", DestTelex, Format5Bit, "123456", "12" }));
    EXPECT_EQ(AddressBook::gAddressBook.at(1), (TAddressEntry { "Fleet", DestDnid, Format8Bit, "12345", "7" }));

    data.write(kBookFile, "");
    AddressBook::ReadAddressBookFile();
    // An empty book is one default entry, not an empty list. The row "empty_file_stays_empty"
    // shows that this placeholder is not written out.
    EXPECT_EQ(AddressBook::gAddressBook, QList<TAddressEntry> { TAddressEntry {} });
}

TEST_F(AddressBookTest, EntriesThatCouldNotBeSentSafelyAreKeptButNamed)
{
    // Three entries break a rule: a blank inside a fax number, an access code that starts with a
    // minus, and a member number with a letter. They stay in the book in file order, and their
    // names are also listed separately.
    data.write(kBookFile, "Ok:Telex:5:123\r\nBlank:Fax:7:47 22\r\nOption:SAC:7:-x\r\nMember:DNID:8:123:1a\r\n");
    AddressBook::ReadAddressBookFile();
    EXPECT_EQ(names(), (QStringList { "Ok", "Blank", "Option", "Member" }));
    EXPECT_EQ(AddressBook::unsafeEntriesAtLastRead(), (QStringList { "Blank", "Option", "Member" }));
}

TEST_F(AddressBookTest, MissingFolderIsReportedAndTheDefaultPathSet)
{
    FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Gone")), false);
    AddressBook::ReadAddressBookFile();
    // Exactly one box: the read stops after resetting the folder, and does not go on to report
    // that the default folder has no address.dat either.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.at(0).text.startsWith("(ReadAddressBookFile) Error '76': "));
    EXPECT_TRUE(boxes.shown.at(0).text.endsWith("\r\nSetting default path."));
    EXPECT_EQ(boxes.shown.at(0).caption, "Error 76");
    // cleanPath on both sides, so that a trailing slash or a doubled separator makes no
    // difference.
    EXPECT_EQ(QDir::cleanPath(FileHandling::GetIniValue("[addressbook]")),
              QDir::cleanPath(data.file(QStringLiteral("Addressbook"))));
    // The one entry is the placeholder, since nothing was read.
    EXPECT_EQ(AddressBook::gAddressBook.size(), 1);
}

TEST_F(AddressBookTest, EmptyFolderSettingMeansTheDefaultFolder)
{
    data.write(kBookFile, "Agent:Telex:5:123\r\n");
    // An empty setting falls back to the default folder, which is the one SetUp made, so the file
    // written above is found.
    FileHandling::SetIniValue(QStringLiteral("[addressbook]"), QString(), false);
    AddressBook::ReadAddressBookFile();
    EXPECT_EQ(names(), QStringList { "Agent" });
}

TEST_F(AddressBookTest, MissingFileIsReportedAndLeavesTheEmptyBook)
{
    AddressBook::ReadAddressBookFile();
    ASSERT_EQ(boxes.shown.size(), 1);
    // Error 53 means that the folder exists but the file does not; a missing folder gives error 76
    // instead.
    EXPECT_TRUE(boxes.shown.at(0).text.startsWith("(ReadAddressBookFile) Error '53': File not found."));
    EXPECT_EQ(AddressBook::gAddressBook, QList<TAddressEntry> { TAddressEntry {} });
}

TEST_F(AddressBookTest, FailedWriteKeepsTheBookAndTheOldFile)
{
    data.write(kBookFile, "Agent:Telex:5:123\r\n");
    AddressBook::ReadAddressBookFile();
    // Appended straight to the list, so that memory and file differ before the write is tried.
    AddressBook::gAddressBook.append(TAddressEntry { "New", DestFax, Format7Bit, "4722", "" });
    // A folder in the way of the side copy makes the write fail, also for root.
    QDir().mkpath(data.file("Addressbook/address.bck"));
    EXPECT_FALSE(AddressBook::WriteAddressBookFile());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.at(0).text.startsWith("(WriteAddressBookFile) Error '75': "));
    // The side copy comes first, so a failure there leaves the old file's bytes as they were.
    EXPECT_EQ(data.read(kBookFile), "Agent:Telex:5:123\r\n");
    // The unsaved entry stays in the list, where a later write can still save it.
    EXPECT_EQ(names(), (QStringList { "Agent", "New" }));
}

// --- look-up and delete --------------------------------------------------------

TEST_F(AddressBookTest, LookUpIgnoresCaseAndDeleteKeepsTheOrder)
{
    data.write(kBookFile, "Alpha:Telex:5:1\r\nOffice:Email:7:o@x.org\r\nZulu:Fax:7:2\r\n");
    AddressBook::ReadAddressBookFile();
    // The index counts from zero, so the second line is 1. False as second argument means look up
    // only: an unknown name gives -1 and adds nothing.
    EXPECT_EQ(AddressBook::FindEntry("OFFICE", false), 1);
    EXPECT_EQ(AddressBook::FindEntry("nobody", false), -1);

    AddressBook::DeleteEntry("OFFICE");
    EXPECT_EQ(names(), (QStringList { "Alpha", "Zulu" }));
    // Deleting an unknown name must change nothing, although the look-up yields -1.
    AddressBook::DeleteEntry("nobody");
    EXPECT_EQ(names(), (QStringList { "Alpha", "Zulu" }));

    // Removing the last two entries must bring the placeholder back, because other code relies on
    // entry 0 being there for the first new contact.
    AddressBook::DeleteEntry("alpha");
    AddressBook::DeleteEntry("zulu");
    EXPECT_EQ(AddressBook::gAddressBook, QList<TAddressEntry> { TAddressEntry {} });
}

TEST_F(AddressBookTest, FirstNewEntryTakesThePlaceholderAndTheNextIsAppended)
{
    // True asks for a slot for a new entry. With nothing read yet the list holds just the
    // placeholder, so slot 0 is handed out and the list does not grow.
    EXPECT_EQ(AddressBook::FindEntry(QString(), true), 0);
    // Once it has a name the slot is no longer the placeholder, so the next request appends and
    // returns 1.
    AddressBook::gAddressBook[0].Name = "First";
    EXPECT_EQ(AddressBook::FindEntry(QString(), true), 1);
    EXPECT_EQ(AddressBook::gAddressBook.size(), 2);
}

// --- adding through cAddressBook ----------------------------------------------

struct AddCase {
    const char* name;
    QByteArray file;
    QString entryName;
    qint16 type;
    // The plain bit count, 5, 7 or 8, where the entries in the list carry Format5Bit and the like.
    qint16 format;
    QString address;
    QString member;
    bool overwrite;
    // The whole file after the call. It has no line break at its end, unlike a file written by
    // WriteAddressBookFile.
    QByteArray fileAfter;
    // Left empty, it skips the log check; it does not claim that nothing was logged.
    QString logText;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddAddress : public AddressBookTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddAddress, RewritesTheFileAndTheBook)
{
    const AddCase& c = GetParam();
    data.write(kBookFile, c.file);
    AddressBook::ReadAddressBookFile();
    cAddressBook book;
    book.IAddressBook_SetLogFile("RemoteLog.txt");
    // True is expected even where the name exists and overwrite is off. Keeping the old entry
    // counts as success, and the log line tells the difference.
    EXPECT_TRUE(book.IAddressBook_AddAddress(c.entryName, c.type, c.format, c.address, c.member, c.overwrite));
    EXPECT_EQ(data.read(kBookFile), c.fileAfter);
    EXPECT_FALSE(data.exists("Addressbook/address.bck"));
    if (!c.logText.isEmpty()) {
        EXPECT_TRUE(QString::fromLatin1(data.read("RemoteLog.txt")).contains(c.logText));
    }

    // The book in memory holds what a fresh read of the file gives.
    const QList<TAddressEntry> inMemory = AddressBook::gAddressBook;
    // The copy above has to be taken first, because this read refills the same global list.
    AddressBook::ReadAddressBookFile();
    EXPECT_EQ(inMemory, AddressBook::gAddressBook);
}

// Lines are joined by CR LF with none after the last. An overwritten entry keeps its place:
// "Ship:Fax:7:1" between A and B becomes "Ship:DNID:8:12345:7" and B stays third. Names are
// compared with case here, unlike in FindEntry, so SHIP and Ship live side by side even with
// overwrite on. Blank lines survive, which a whole-file write would drop.
INSTANTIATE_TEST_SUITE_P(
    Contacts, AddAddress,
    ::testing::Values(
        AddCase { "new_name_appended_as_last_line_without_line_end", "Agent:Telex:5:1\r\n", "Ship", DestTelex, 5,
                  "4711", "12", false, "Agent:Telex:5:1\r\nShip:Telex:5:4711:12", "" },
        AddCase { "first_contact_of_an_empty_file", "", "Ship", DestEmail, 7, "s@example.org", "", false,
                  "Ship:Email:7:s@example.org", "" },
        AddCase { "existing_name_kept_without_overwrite", "Ship:Fax:7:1\r\nB:Fax:7:2\r\n", "Ship", DestTelex, 5,
                  "4711", "", false, "Ship:Fax:7:1\r\nB:Fax:7:2", "Address already exists and will not be overwritten" },
        AddCase { "existing_name_replaced_with_overwrite", "A:Fax:7:1\r\nShip:Fax:7:1\r\nB:Fax:7:2\r\n", "Ship",
                  DestDnid, 8, "12345", "7", true, "A:Fax:7:1\r\nShip:DNID:8:12345:7\r\nB:Fax:7:2",
                  "Address already exists, will be overwritten" },
        AddCase { "name_differing_only_in_case_is_another_entry", "SHIP:Fax:7:1\r\n", "Ship", DestFax, 8, "+4722",
                  "", true, "SHIP:Fax:7:1\r\nShip:Fax:8:+4722", "" },
        AddCase { "blank_lines_kept_as_they_are", "A:Fax:7:1\r\n\r\nB:Fax:7:2\r\n", "C", DestSac, 7, "32", "",
                  false, "A:Fax:7:1\r\n\r\nB:Fax:7:2\r\nC:SAC:7:32", "" }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AddressBookTest, AddedContactSurvivesTheNextWholeFileWrite)
{
    data.write(kBookFile, "Agent:Telex:5:123\r\n");
    AddressBook::ReadAddressBookFile();
    cAddressBook book;
    // The contact must reach the list as well as the file. The whole-file write below knows only
    // the list and would otherwise erase it.
    ASSERT_TRUE(book.IAddressBook_AddAddress("Ship", DestTelex, 5, "4711", "12", false));
    // An address card opened before any new read writes the whole book.
    AddressBook::gAddressBook[0].Number = "124";
    ASSERT_TRUE(AddressBook::WriteAddressBookFile());
    EXPECT_EQ(data.read(kBookFile), "Agent:Telex:5:124\r\nShip:Telex:5:4711:12\r\n");
}

TEST_F(AddressBookTest, AddToAMissingFileIsRefusedAndLogged)
{
    cAddressBook book;
    book.IAddressBook_SetLogFile("RemoteLog.txt");
    // Adding does not create the file: the call fails and the folder stays without one.
    EXPECT_FALSE(book.IAddressBook_AddAddress("Ship", DestTelex, 5, "4711", "", false));
    EXPECT_FALSE(data.exists(kBookFile));
    EXPECT_TRUE(QString::fromLatin1(data.read("RemoteLog.txt"))
                    .contains("Error occurred adding address. File 'address.dat' not found"));
}

struct RefusedCase {
    const char* name;
    QString entryName;
    qint16 type;
    qint16 format;
    QString address;
    QString member;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class AddAddressRefused : public AddressBookTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AddAddressRefused, ChangesNeitherFileNorBook)
{
    const RefusedCase& c = GetParam();
    const QByteArray before = "Agent:Telex:5:123\r\n";
    data.write(kBookFile, before);
    AddressBook::ReadAddressBookFile();
    cAddressBook book;
    book.IAddressBook_SetLogFile("RemoteLog.txt");
    // Overwrite is on, so a refusal can come only from the values themselves and not from an
    // existing name.
    EXPECT_FALSE(book.IAddressBook_AddAddress(c.entryName, c.type, c.format, c.address, c.member, true));
    EXPECT_EQ(data.read(kBookFile), before);
    EXPECT_EQ(names(), QStringList { "Agent" });
    EXPECT_TRUE(QString::fromLatin1(data.read("RemoteLog.txt")).contains("Error occurred adding address."));
}

// A colon separates fields and CR or LF ends a line, so these would change the file's structure:
// "Ship\nEvil:Telex:5:1" would read back as two entries, the second a telex contact named Evil.
// Other rows break the rules for numbers, such as a blank inside or a leading minus, which could
// pass for a command option. A name of blanks counts as empty, and the type and format must be
// known values.
INSTANTIATE_TEST_SUITE_P(
    Contacts, AddAddressRefused,
    ::testing::Values(
        RefusedCase { "colon_in_name", "Ship:X", DestTelex, 5, "4711", "" },
        RefusedCase { "cr_in_name", "Ship\rX", DestTelex, 5, "4711", "" },
        RefusedCase { "lf_in_name", "Ship\nEvil:Telex:5:1", DestTelex, 5, "4711", "" },
        RefusedCase { "colon_in_address", "Ship", DestEmail, 7, "a:b@example.org", "" },
        RefusedCase { "lf_in_address", "Ship", DestEmail, 7, "a@example.org\nX:Telex:5:1", "" },
        RefusedCase { "cr_in_member", "Ship", DestDnid, 8, "12345", "7\r" },
        RefusedCase { "colon_in_member", "Ship", DestDnid, 8, "12345", "7:8" },
        RefusedCase { "empty_name", "  ", DestTelex, 5, "4711", "" },
        RefusedCase { "blank_inside_telex_number", "Ship", DestTelex, 5, "47 11", "" },
        RefusedCase { "letters_in_fax_number", "Ship", DestFax, 8, "47abc", "" },
        RefusedCase { "prefix_not_digits", "Ship", DestTelex, 5, "4711", "1x" },
        RefusedCase { "dnid_member_with_leading_minus", "Ship", DestDnid, 8, "12345", "-1" },
        RefusedCase { "special_access_code_as_option", "Ship", DestSac, 7, "-h", "" },
        RefusedCase { "special_access_code_with_blank", "Ship", DestSac, 7, "32 -a", "" },
        RefusedCase { "email_with_blank", "Ship", DestEmail, 7, "a b@example.org", "" },
        RefusedCase { "type_outside_the_table", "Ship", 8, 5, "4711", "" },
        RefusedCase { "format_not_a_bit_count", "Ship", DestTelex, 1, "4711", "" }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
