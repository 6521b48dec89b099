/*
 * Translates message-reporting settings between the "rs" command's text and the setup window.
 * RequestMessageReportingSetup asks for them, and ParseMessageReportingReply takes the answer,
 * reads it with parseOptionBlock, finds the destination's name with destinationsFor and fills the
 * window. In the other direction buildBatch checks an entry and makes the command lines, or gives
 * a message and the box at fault. Both directions read the address book from disk on each call, so
 * changes to it count at once.
 */
#include "reporting/MessageReporting.h"

#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace MessageReporting {

namespace {

// Length of a key such as "-m (str)  value is ", with its two blanks before "value" and the one at
// its end. The "(num)" keys are equally long; a key of another length would shift every value.
constexpr int kKeyLength = 19;

int indexOf(const QString& text, const QString& what, int from = 0)
{
    return int(text.indexOf(what, from, Qt::CaseInsensitive));
}

// A text value: from the key to its closing words, blanks removed.
std::optional<QString> textValue(const QString& block, const char* key, const char* closing)
{
    // For "-m (str)  value is 1-6  Month" the key stands at 0, the value starts at 19 and "Month"
    // at 24, so five characters are cut out and "1-6" remains.
    const int at = indexOf(block, QString::fromLatin1(key));
    if (at < 0)
        return std::nullopt;
    // Searched from the key onwards, so the same words earlier in the block do not count.
    const int end = indexOf(block, QString::fromLatin1(closing), at);
    if (end < 0)
        return std::nullopt;
    const int start = at + kKeyLength;
    // The lower bound of 0 matters because mid() takes a negative length as "up to the end".
    return UsefullRoutines::RemoveSpaces(block.mid(start, qMax(0, end - start)));
}

std::optional<bool> flagValue(const QString& block, const char* key)
{
    const int at = indexOf(block, QString::fromLatin1(key));
    if (at < 0)
        return std::nullopt;
    // Anything but "1" reads as off, also a block that ends right behind the key.
    return block.mid(at + kKeyLength, 1) == QLatin1String("1");
}

// The address book's lines, as "address.dat" holds them.
QStringList addressLines(const QString& folder)
{
    const QString path = platform::dataFile(folder, QStringLiteral("address.dat"));
    QByteArray bytes;
    int err = 0;
    // An unset folder or an unreadable file counts as an empty address book: the window then
    // offers no names, and buildBatch reports the destination as not found.
    if (folder.isEmpty() || !platform::readWholeFile(path, &bytes, &err))
        return {};
    // Lines may end in LF or CRLF. A line break at the end of the file yields one last empty line,
    // which both callers skip.
    QStringList lines = platform::fromWindows1252(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QString field(const QString& line, int n)
{
    // The callers use field 1 as the name, 2 as the type word, 3 as the format and 4 as the
    // number.
    return UsefullRoutines::GetField(line, n, QStringLiteral(":"));
}

// The leading digits as a plain decimal number: leading zeros (an
// international "00" among them) dropped, "0" for none.
QString plainNumber(const QString& text)
{
    QString digits;
    for (QChar c : text.trimmed()) {
        // Stops at the first character outside ASCII 0 to 9: "0031 20" gives "0031", which becomes
        // "31" below.
        if (c < u'0' || c > u'9')
            break;
        digits += c;
    }
    // The last digit is kept, so "000" ends as "0" and not as an empty text.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

// The opening of the destination line by the entry's type word.
std::optional<QString> openingFor(const QString& type, const QString& number)
{
    // The type words are compared with their case, so "fax" matches nothing and ends in nullopt,
    // which buildBatch turns into a refusal. The number goes into the -e option for SAC and DNID;
    // the other types ignore it here.
    if (type == QLatin1String("Fax"))
        return QStringLiteral("rs -e T30 -t 1");
    if (type == QLatin1String("PSTN"))
        return QStringLiteral("rs -e V22B -t 1");
    if (type == QLatin1String("SAC"))
        return QStringLiteral("rs -e ") + number + QStringLiteral(" -t 6");
    if (type == QLatin1String("DNID"))
        return QStringLiteral("rs -e ") + number + QStringLiteral(" -t 5");
    if (type == QLatin1String("Telex") || type == QLatin1String("InmC"))
        return QStringLiteral("rs -t 0");
    if (type == QLatin1String("X25"))
        return QStringLiteral("rs -t 3");
    return std::nullopt;
}

QString presentationFor(const QString& format)
{
    // Going through plainNumber makes "07" equal to "7" and an empty field "0", which adds no
    // option.
    const QString value = plainNumber(format);
    if (value == QLatin1String("5"))
        return QStringLiteral(" -l 6");
    if (value == QLatin1String("7"))
        return QStringLiteral(" -l 0");
    if (value == QLatin1String("8"))
        return QStringLiteral(" -l 7");
    return QString();
}

bool onlyOf(const QString& text, const QString& allowed)
{
    // True for an empty text as well, so a schedule box may be left blank.
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return allowed.contains(c); });
}

bool isPin(const QString& text)
{
    // An empty PIN passes too. The ranges are spelled out because QChar's own letter test would
    // also accept letters outside A to Z.
    return text.size() <= 12
        && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
           });
}

const QString kScheduleRule = QStringLiteral("Use '0' to '9'  ','  '-' and '*'");

} // namespace

// "rs". Demands the block from "Illegal argument" to ten characters behind the
// first ":" after "Operation ", each option's 19-character key with its value
// right behind it, a text value closed by its closing words, a flag by its one
// character. Open: the order of the option lines, the column the closing words
// stand in (blanks are taken out of a value), the usage line and other lines.
std::optional<Setup> parseOptionBlock(const QString& reply)
{
    const int start = indexOf(reply, QStringLiteral("Illegal argument"));
    if (start < 0)
        return std::nullopt;
    // Each search starts at the previous hit, so an "Operation " or a colon ahead of "Illegal
    // argument" is not taken for the block's end.
    const int operation = indexOf(reply, QStringLiteral("Operation "), start);
    if (operation < 0)
        return std::nullopt;
    const int colon = indexOf(reply, QStringLiteral(":"), operation);
    if (colon < 0)
        return std::nullopt;
    // Cutting the block keeps text before and after it out of the searches below. A reply that
    // ends sooner is no problem: mid() returns what there is.
    const QString block = reply.mid(start, colon + 10 - start);

    Setup s;
    const auto text = [&](const char* key, const char* closing, QString& into) {
        const std::optional<QString> v = textValue(block, key, closing);
        into = v.value_or(QString());
    };
    const auto flag = [&](const char* key, bool& into) {
        const std::optional<bool> v = flagValue(block, key);
        into = v.value_or(false);
    };
    // Every option is looked for; a missing one leaves its box empty.
    text("-m (str)  value is ", "Month", s.month);
    text("-d (str)  value is ", "Month day", s.dayOfMonth);
    text("-w (str)  value is ", "Day of week", s.dayOfWeek);
    text("-h (str)  value is ", "Hour of day", s.hour);
    text("-u (str)  value is ", "Minute of day", s.minute);
    flag("-n (num)  value is ", s.printUponSend);
    flag("-v (num)  value is ", s.confirmation);
    text("-p (str)  value is ", "PIN code", s.pin);
    text("-a (str)  value is ", "Destination Address", s.destinationNumber);
    // Has no key of its own; it is read from the digit behind the "Operation " that also marks the
    // block's end.
    s.enabled = indexOf(block, QStringLiteral("Operation 1")) >= 0;
    return s;
}

Destinations destinationsFor(const QString& addressBookFolder, const QString& destinationNumber)
{
    Destinations d;
    for (const QString& line : addressLines(addressBookFolder)) {
        if (line.isEmpty())
            continue;
        const QString name = field(line, 1);
        const QString type = field(line, 2);
        QString number = field(line, 4);
        // The reply's number is compared without the international prefix: an entry "0031201"
        // matches "31201".
        if (number.startsWith(QLatin1String("00")))
            number.remove(0, 2);
        // The loop runs on, so of several entries with this number the last one gives the name.
        // Without a match, selected stays empty.
        if (number == destinationNumber)
            d.selected = name;
        // E-mail entries are never offered.
        if (type.compare(QLatin1String("EMAIL"), Qt::CaseInsensitive) != 0)
            d.names.append(name);
    }
    std::sort(d.names.begin(), d.names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return d;
}

QStringList defaultLesForBatch()
{
    // Gives East Atlantic, Pacific, Indian and then West Atlantic, not the numeric order.
    // buildBatch joins the list it is given as it stands, so the order has to be right here.
    const CConfiguration& config = *Module1::gConfiguration;
    // Ocean regions: 0 West Atlantic, 1 East Atlantic, 2 Pacific, 3 Indian.
    return {config.DefaultLes(1), config.DefaultLes(2), config.DefaultLes(3), config.DefaultLes(0)};
}

// Checks first, builds last: the schedule boxes, the PIN, the destination and its type, in that
// order. The first failure returns an empty batch text with a message and the name of the box
// concerned; success leaves those two empty.
Batch buildBatch(const Entry& entry, const QString& addressBookFolder, const QStringList& defaultLes)
{
    const Setup& s = entry.setup;
    // Every box goes into a command line: a pasted line break or blank would
    // add commands or options of its own.
    const struct {
        // Points into entry.setup, which outlives the table, so no text is copied.
        const QString* value;
        const char* box;
        const char* caption;
    } schedule[] = {
        {&s.minute, "MinuteOfDayText", "Minute"},       {&s.hour, "HourOfDayText", "Hour"},
        {&s.dayOfWeek, "DayOfWeekText", "Day of Week"}, {&s.dayOfMonth, "DayOfMonthText", "Day of Month"},
        {&s.month, "MonthText", "Month"},
    };
    for (const auto& box : schedule) {
        // "1-5,7" passes; "1 -f" is refused at its blank, before any line is put together.
        if (!onlyOf(*box.value, QStringLiteral("0123456789*,-")))
            return Batch{QString(), QString::fromLatin1(box.caption) + QStringLiteral(": ") + kScheduleRule,
                         QString::fromLatin1(box.box)};
    }
    if (!isPin(s.pin))
        return Batch{QString(), QStringLiteral("Password: Use '0' to '9' and 'A' to 'Z', at most 12 characters"),
                     QStringLiteral("PINCodeText")};

    bool found = false;
    QString type, format, number;
    for (const QString& line : addressLines(addressBookFolder)) {
        // Names are compared without case. The search does not stop at a hit, so the last entry of
        // that name counts.
        if (!line.isEmpty() && field(line, 1).compare(entry.destination, Qt::CaseInsensitive) == 0) {
            found = true;
            type = field(line, 2);
            format = field(line, 3);
            // Cuts the field down to its leading digits. With the type matched against fixed words
            // and the format reduced to a number, no free text from the address book gets into the
            // commands.
            number = plainNumber(field(line, 4));
        }
    }
    if (!found)
        return Batch{QString(),
                     QStringLiteral("The address \"") + entry.destination
                         + QStringLiteral("\" is not in the address book. Nothing was sent."),
                     QStringLiteral("rsDestinationAddressText")};
    // E-mail entries end here as well, since openingFor has no opening for them.
    const std::optional<QString> opening = openingFor(type, number);
    if (!opening)
        return Batch{QString(),
                     QStringLiteral("Position reports cannot be sent to the ") + type + QStringLiteral(" address \"")
                         + entry.destination + QStringLiteral("\". Nothing was sent."),
                     QStringLiteral("rsDestinationAddressText")};

    const auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // A "Fax" entry with format 7 and number "0031201" gives "rs -e T30 -t 1 -l 0 -a 31201".
    QString destinationLine = *opening + presentationFor(format) + QStringLiteral(" -a ") + number;
    // Only switched-on reporting carries the station list; switched off, the line ends in "-f 0".
    destinationLine += s.enabled ? QStringLiteral(" -f 1 ") + defaultLes.join(u' ') : QStringLiteral(" -f 0");
    const QStringList lines{
        QStringLiteral("rs -f 6"),
        QStringLiteral("rs -m ") + s.month + QStringLiteral(" -d ") + s.dayOfMonth,
        QStringLiteral("rs -w ") + s.dayOfWeek + QStringLiteral(" -h ") + s.hour,
        QStringLiteral("rs -u ") + s.minute + QStringLiteral(" -n ") + bit(s.printUponSend) + QStringLiteral(" -v ")
            + bit(s.confirmation) + QStringLiteral(" -p ") + s.pin,
        destinationLine,
    };
    // CRLF stands between the lines but not behind the last one.
    return Batch{lines.join(QStringLiteral("\r\n")), QString(), QString()};
}

} // namespace MessageReporting

namespace Module1 {

namespace {
const QString kWaitForm = QStringLiteral("WaitForm");
}

void RequestMessageReportingSetup()
{
    // While connected, the setup window waits for the answer: ParseMessageReportingReply fills and
    // shows it and takes the wait window away. Otherwise it opens at once, with no values read.
    if (gSession->MesConnected()) {
        windows().setCaption(kWaitForm, QStringLiteral("Getting Message Reporting Setup..."));
        windows().show(kWaitForm);
        QueueCommand(QStringLiteral("rs"), true, false);
    } else {
        windows().show(MessageReporting::kFormName);
    }
}

void ParseMessageReportingReply(const QString& reply)
{
    using namespace MessageReporting;
    Windows& w = windows();
    // Tested before any parsing: this answer leads to its own window, and the setup window is not
    // shown.
    if (reply.contains(QStringLiteral("INFO 999:"), Qt::CaseInsensitive)) {
        w.hideIfVisible(kWaitForm);
        w.show(QStringLiteral("NoMsgRepForm"));
        // The item stays hidden for the rest of the run: no menu update shows it again.
        linkView().setMenuVisible(QStringLiteral("Message"), false);
        return;
    }
    // A reply without the option block opens the window as it would offline.
    const Setup s = parseOptionBlock(reply).value_or(Setup{});
    const auto text = [&](const char* control, const QString& value) {
        w.setControlText(kFormName, QString::fromLatin1(control), value);
    };
    text("MonthText", s.month);
    text("DayOfMonthText", s.dayOfMonth);
    text("DayOfWeekText", s.dayOfWeek);
    text("HourOfDayText", s.hour);
    text("MinuteOfDayText", s.minute);
    text("PINCodeText", s.pin);
    w.setControlChecked(kFormName, QStringLiteral("NoPrintCopyCheck"), s.printUponSend);
    w.setControlChecked(kFormName, QStringLiteral("ConfirmationCheck"), s.confirmation);
    w.setControlChecked(kFormName, QStringLiteral("rsFunctionCheck"), s.enabled);
    // The reply names the destination by number alone, so the address book has to supply the name
    // that the box shows.
    const Destinations d = destinationsFor(gAddressBookDir, s.destinationNumber);
    w.setControlItems(kFormName, QStringLiteral("rsDestinationAddressText"), d.names);
    text("rsDestinationAddressText", d.selected);
    // Comes after the boxes are filled, so the wait window gives way to a setup window that is
    // already complete.
    w.hideIfVisible(kWaitForm);
    w.show(kFormName);
}

} // namespace Module1
