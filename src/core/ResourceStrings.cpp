/*
 * Looks up the program's fixed texts by number in a constant table. The function text adds
 * gResStringBase and hands the sum to LoadResString, which like contains relies on find, a binary
 * search. A compile-time check guards the order that search needs. The base is the only state that
 * can change, and it affects text alone. A number without an entry gives an empty string, not an
 * error.
 */
#include "core/ResourceStrings.h"

#include <algorithm>
#include <iterator>

namespace Module1 {
// A base other than 0 shifts the lookup within the same table: with 100, text(300) returns entry
// 400, "Latest distress info", instead of "Priority". A change affects later calls only, because
// strings already returned are copies.
qint16 gResStringBase = 0;
}

namespace ResourceStrings {
namespace {

// Holds a plain pointer to a literal so that the whole table can be constexpr and needs no
// construction at start-up. LoadResString reads the bytes as Latin-1, so a character stored as
// several UTF-8 bytes would come out as several wrong characters.
struct Entry {
    int id;
    const char* text;
};

// Sorted by id. Ids 1100 to 1900 are the hot-list captions (1000 + command
// number); the texts are plain ASCII.
constexpr Entry kTable[] = {
    {1, "&Yes"},
    {2, "&No"},
    {12, "Info"},
    {100, "DISTRESS TEST MODE"},
    {101, "Test mode is ON. You can press and hold Distress button to activate and test it without issuing Distress Alert."},
    {102, "Cancel the test mode if a real alert needs to be sent. Cancel ?"},
    {103, "Cancel Distress Test Mode"},
    {104, "Distress Test Mode not supported"},
    {105, "Automatic test mode: Normal communication disabled. Do not press any distress button unless you are in distress."},
    {120, "In Harbour Button pressed at position:"},
    {121, "Error pressing In Harbour Button at position:"},
    {300, "Priority"},
    {301, "To"},
    {302, "From"},
    {303, "Subject"},
    {304, "Received"},
    {305, "Size"},
    {306, "LES"},
    {307, "Bits"},
    {308, "Follow up"},
    {309, "File name"},
    {310, "Modem file name"},
    {311, "Refnumber"},
    {312, "Routine"},
    {313, "Safety"},
    {314, "Urgent"},
    {315, "Distress"},
    {316, "Unknown"},
    {317, "Sent"},
    {318, "Status"},
    {319, "Reason"},
    {320, "Service"},
    {321, "Routing"},
    {322, "Important"},
    {323, "Date"},
    {324, "Type"},
    {325, "Number"},
    {326, "Text"},
    {400, "Latest distress info"},
    {401, "This window displays information on the latest Distress Alert and latest distress test."},
    {402, "The status of the latest distress test is the result of the last Link/PVT test performed."},
    {403, "Latest Distress Alert:"},
    {404, "Latest distress test:"},
    {405, "<Error decoding>"},
    {500, "Please make sure that the distress priority message is written in English."},
    {503, "A message with distress priority will automatically be sent to Maritime Rescue Coordination Centre (MRCC)."},
    {504, "Continue to Distress Message Editor ?"},
    {1000, "Your request is being processed..."},
    {1001, "Internet Service Provider does not exist in this ocean, please choose another ISP or log into another ocean."},
    {1002, "Land Earth Station does not exist in this ocean, please choose another LES or log into another ocean."},
    {1003, "The transceiver is not connected. Please establish connection with transceiver before proceeding."},
    {1010, "A FormatMessage error occurred. The message could not be sent."},
    {1011, "A TransferMessage error occurred. The message could not be sent."},
    {1012, "A SendMessage error occurred. The message might not have been sent."},
    {1013, "A WriteOutlog error occurred. The message might not appear in the outbox."},
    {1014, "An error occurred converting address. The message could not be sent."},
    {1020, "No address. The message could not be sent."},
    {1021, "No address entry. The message could not be sent."},
    {1022, "The entry could not be found in the address book. The message could not be sent."},
    {1100, "Load file"},
    {1101, "Merge file"},
    {1102, "Save Editor"},
    {1103, "Clear Editor"},
    {1104, "Print Editor"},
    {1200, "Insert position"},
    {1201, "Insert speed and course"},
    {1202, "Insert signature"},
    {1203, "Insert mobile number"},
    {1204, "Insert UTC date and time"},
    {1205, "Insert local date and time"},
    {1206, "Insert vessel name"},
    {1207, "Insert full vessel data"},
    {1208, "Enter vessel data..."},
    {1209, "Define signature..."},
    {1300, "View Editor"},
    {1301, "View Inbox"},
    {1302, "View Outbox"},
    {1303, "View Egc log"},
    {1304, "View Info log"},
    {1305, "Compact mode"},
    {1400, "Send message"},
    {1401, "Set up function keys..."},
    {1402, "F1"},
    {1403, "F2"},
    {1404, "F3"},
    {1405, "F4"},
    {1406, "F5"},
    {1407, "F6"},
    {1408, "F7"},
    {1409, "F8"},
    {1500, "Distress Alert setup..."},
    {1501, "Reset alarm/Latest Distress info"},
    {1502, "Distress test mode"},
    {1503, "Test Kestrova sound..."},
    {1600, "Position info"},
    {1700, "Login [581] East Atlantic"},
    {1701, "Login [582] Pacific"},
    {1702, "Login [583] Indian"},
    {1703, "Login [584] West Atlantic"},
    {1704, "Logout"},
    {1705, "Scan preferred ocean"},
    {1706, "Default LES..."},
    {1707, "Default ISP..."},
    {1708, "Set preferred [581] East Atlantic"},
    {1709, "Set preferred [582] Pacific"},
    {1710, "Set preferred [583] Indian"},
    {1711, "Set preferred [584] West Atlantic"},
    {1712, "Set preferred None"},
    {1713, "Transceiver status"},
    {1714, "GPS status"},
    {1715, "Link test..."},
    {1716, "Settings..."},
    {1717, "EGC setup..."},
    {1718, "Routing"},
    {1719, "PU Position Report setup..."},
    {1720, "ADS Position Report setup..."},
    {1721, "Message Position Report setup..."},
    {1722, "DNIDS"},
    {1723, "ENIDS"},
    {1724, "LM Alert settings..."},
    {1725, "Transmit Password..."},
    {1726, "Config Password..."},
    {1727, "Remote Password..."},
    {1728, "Terminal mode"},
    {1729, "LES setup..."},
    {1730, "ISP setup..."},
    {1731, "Set mobile number"},
    {1732, "Antenna Q701AB"},
    {1733, "Antenna Q702L"},
    {1734, "Antenna Q705AB"},
    {1735, "Antenna Q705LM"},
    {1736, "Set local time"},
    {1737, "COM setttings..."},
    {1800, "About"},
    {1801, "System info"},
    {1802, "Logging"},
    {1900, "Contacts"},
};

// Compares each entry with the one before it, which is why the index starts at 1. Checking
// neighbours is enough, as strict order between them means strict order throughout. Gaps between
// ids are allowed.
constexpr bool sortedById()
{
    for (std::size_t i = 1; i < std::size(kTable); ++i) {
        // Equal ids are refused as well as falling ones: with two entries for 1003 the search
        // would stop at the first and the second could never be reached.
        if (kTable[i - 1].id >= kTable[i].id)
            return false;
    }
    return true;
}
// A row added in the wrong place, such as 1004 after 1010, stops the build here instead of making
// some ids impossible to find at run time.
static_assert(sortedById(), "the lookup is a binary search");

// The pointer returned leads into the static table, so it stays valid for the whole run and must
// not be freed. An id that falls in a gap or outside the table gives nullptr.
const Entry* find(int id)
{
    const auto* end = std::end(kTable);
    // Finds the first entry whose id is not below the one asked for: 1003 gives its own entry,
    // 1004 gives 1010, and 1901 gives the end.
    const auto* it = std::lower_bound(std::begin(kTable), end, id,
                                      [](const Entry& e, int key) { return e.id < key; });
    // The end test has to come first because the end must not be read. The id test then turns away
    // the next higher entry found for a gap, such as 1010 for 1004.
    return (it != end && it->id == id) ? it : nullptr;
}

} // namespace

// Ignores gResStringBase, so while the base is not 0 the answer can differ from whether text finds
// something for the same id.
bool contains(int id)
{
    return find(id) != nullptr;
}

QString LoadResString(int id)
{
    const Entry* e = find(id);
    // No entry in the table has an empty text, so an empty result means that the id is absent.
    return e ? QString::fromLatin1(e->text) : QString();
}

QString text(int id)
{
    // The sum is made in int, so it is not cut to the 16 bits of the base. A caller whose id must
    // not be shifted calls LoadResString directly.
    return LoadResString(id + Module1::gResStringBase);
}

} // namespace ResourceStrings
