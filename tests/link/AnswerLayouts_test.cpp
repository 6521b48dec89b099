// Every reader of AnswerLayouts against layouts drawn at random: for each
// answer a generator fills what the transceiver fixes and draws what it
// leaves open (other columns, blanks, tabs, letter case, where a name
// stands, titles, headings, totals, trailing fields), and the reader must
// give back exactly the fixed fields. A transceiver of the family that lays
// out the open parts in a way no sample shows is then read as well as the
// ones we have seen. Each fixed field put out of its shape once must be
// refused, never read as another value.
//
// Each layout has a seed of its own, printed on failure. KESTROVA_LAYOUT_SEED
// set to it makes that layout the first each test draws; set to another
// number, it draws other layouts (a sweep).
#include "link/AnswerLayouts.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

using namespace AnswerLayouts;

namespace AnswerLayouts {
void PrintTo(const EgcLogLine& l, std::ostream* os)
{
    *os << l.les << ' ' << l.service << ' ' << l.priority << ' ' << l.bits << ' ' << l.date.toStdString() << ' '
        << l.time.toStdString() << ' ' << l.size << ' ' << l.refNo << ' ' << l.extra1 << ' ' << l.extra2 << ' '
        << l.routing.toStdString() << ' ' << l.fileName.toStdString();
}
} // namespace AnswerLayouts

namespace {

constexpr int kLayouts = 3000;
// Damaged layouts per row of a damage table: each row puts one field out of
// its shape, so fewer draws cover it.
constexpr int kDamagedLayouts = 400;
constexpr unsigned kFirstSeed = 20261214;

const QString kCrLf = QStringLiteral("\r\n");

std::string shown(const QString& s)
{
    return ::testing::PrintToString(s);
}

class Draw {
public:
    explicit Draw(unsigned seed)
        : m_rng(seed)
    {
    }

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    qint64 between64(qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(m_rng); }
    bool oneIn(int n) { return between(1, n) == 1; }
    template <typename T>
    T pick(std::initializer_list<T> from)
    {
        return *(from.begin() + between(0, int(from.size()) - 1));
    }
    QString pick(std::initializer_list<const char*> from) { return QString::fromLatin1(pick<const char*>(from)); }
    QChar pickChar(const char* from) { return QChar::fromLatin1(from[between(0, int(qstrlen(from)) - 1)]); }

    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }
    QString twoDigits(int lo, int hi) { return QString::number(between(lo, hi)).rightJustified(2, u'0'); }
    // "001".."999": the transceiver never names a file 000.
    QString fileNumber() { return QString::number(between(1, 999)).rightJustified(3, u'0'); }
    QString blanks(int lo, int hi) { return QString(between(lo, hi), u' '); }
    // A run of blanks and tabs, at least `lo` long.
    QString gap(int lo = 1, int hi = 6)
    {
        QString s;
        const int n = between(lo, hi);
        for (int i = 0; i < n; ++i)
            s += oneIn(4) ? u'\t' : u' ';
        return s;
    }
    QString anyCase(const QString& s)
    {
        QString out;
        for (QChar c : s)
            out += oneIn(2) ? c.toLower() : c.toUpper();
        return out;
    }
    // What an open column may hold: text (Latin-1 letters too), digits of a
    // counter or a time, blanks, tabs; never a line end. No '.', so that no
    // file name forms by chance where the generator put none.
    QString openText(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += oneIn(3) ? QChar(u' ') : oneIn(25) ? QChar(u'\u00e9') : pickChar("abcxyzINUKPRT0123456789:-+/#*\t ");
        return s;
    }
    // Open text that mostly is blanks.
    QString mostlyBlank(int n) { return oneIn(3) ? openText(n) : QString(n, u' '); }
    QString date()
    {
        const QString year = oneIn(2) ? digits(2) : QStringLiteral("20") + digits(2);
        return year + u'-' + twoDigits(1, 12) + u'-' + twoDigits(1, 31);
    }
    QString shortDate() { return digits(2) + u'-' + twoDigits(1, 12) + u'-' + twoDigits(1, 31); }
    QString minute() { return twoDigits(0, 23) + u':' + twoDigits(0, 59); }
    QString time() { return oneIn(2) ? minute() : minute() + u':' + twoDigits(0, 59); }
    // A count of 1 to `maxDigits` digits.
    QString count(int maxDigits)
    {
        const int n = between(1, maxDigits);
        return n == 1 ? digits(1) : QString::number(between(1, 9)) + digits(n - 1);
    }
    // `text` placed in a field of `width`, after a random number of blanks.
    QString inField(const QString& text, int width)
    {
        const int lead = between(0, width - int(text.size()));
        return (QString(lead, u' ') + text).leftJustified(width, u' ');
    }

private:
    std::mt19937 m_rng;
};

unsigned seedOf(int layout)
{
    static const unsigned first = [] {
        bool ok = false;
        const unsigned seed = qEnvironmentVariable("KESTROVA_LAYOUT_SEED").toUInt(&ok);
        return ok ? seed : kFirstSeed;
    }();
    return first + unsigned(layout);
}

std::string traceOf(unsigned seed)
{
    return "seed " + std::to_string(seed);
}

// Lines ended by CR LF, with the echo first and the prompt last.
QString answer(const QString& echo, const QStringList& lines)
{
    return echo + kCrLf + lines.join(kCrLf) + (lines.isEmpty() ? QString() : kCrLf) + QStringLiteral(": ");
}

// Lines in their order, with lines not read (titles, blank lines, headings,
// totals) put between them.
template <typename Lines>
QStringList withOtherLines(Draw& d, const Lines& lines, std::initializer_list<const char*> others)
{
    QStringList out;
    for (const QString& line : lines) {
        while (d.oneIn(3))
            out << (d.oneIn(2) ? QString() : d.pick(others));
        out << line;
    }
    while (d.oneIn(2))
        out << (d.oneIn(2) ? QString() : d.pick(others));
    return out;
}

// `n` file numbers, no two alike.
QStringList fileNumbers(Draw& d, int n)
{
    QStringList numbers;
    while (numbers.size() < n) {
        const QString number = d.fileNumber();
        if (!numbers.contains(number))
            numbers << number;
    }
    return numbers;
}

// ---- Inbox listing ----------------------------------------------------------

struct InboxLine {
    InboxEntry fixed;
    QString text;
};

// "IN", seven blanks and the number from the entry's first character, the
// mark at 13, the size in 17-21; the rest is the transceiver's own.
InboxLine inboxLine(Draw& d, const QString& number)
{
    InboxLine l;
    l.fixed.number = number;
    l.fixed.mark = d.pickChar("#  x*-!");
    const QString count = d.count(5);
    l.fixed.size = count.toInt();
    l.fixed.sizeText = d.inField(count, 5);
    const QString tail
        = d.pick({QStringLiteral("  ") + d.minute() + u' ' + d.shortDate(), d.shortDate() + u' ' + d.minute(),
                  QString(), QStringLiteral(","), QStringLiteral("RO 2 ") + d.openText(6), d.shortDate()});
    const QString before = d.pick({QString(), d.gap(), QStringLiteral(","), QStringLiteral("\t")});
    l.text = d.anyCase(QStringLiteral("IN")) + QString(7, u' ') + number + d.mostlyBlank(1) + l.fixed.mark
             + d.mostlyBlank(3) + l.fixed.sizeText + before + tail + (d.oneIn(4) ? d.blanks(1, 3) : QString());
    return l;
}

const std::initializer_list<const char*> kInboxOtherLines
    = {"Directory of IN.*", "Name         # Size  Date",     "  3 file(s)      1234 bytes",
       "Total 2",           "-----------------------------", "Volume in drive A has no label"};

struct InboxListingLayout {
    QList<InboxLine> entries;
    QString listing;
};

InboxListingLayout inboxListing(Draw& d, const std::function<void(Draw&, InboxLine&)>& damageFirst = {})
{
    InboxListingLayout l;
    for (const QString& number : fileNumbers(d, d.between(1, 6)))
        l.entries << inboxLine(d, number);
    if (damageFirst)
        damageFirst(d, l.entries.first());
    QStringList lines;
    for (const InboxLine& e : l.entries)
        lines << e.text;
    // Ours stands anywhere among the others.
    lines.move(0, d.between(0, int(lines.size()) - 1));
    // A number listed again further on is read from its first entry.
    const int from = damageFirst ? 1 : 0;
    if (l.entries.size() > from && d.oneIn(6))
        lines << inboxLine(d, l.entries[d.between(from, int(l.entries.size()) - 1)].fixed.number).text;
    l.listing = answer(QStringLiteral("ls in.*"), withOtherLines(d, lines, kInboxOtherLines));
    return l;
}

void expectEntry(const InboxEntry& read, const InboxEntry& fixed)
{
    EXPECT_EQ(read.number, fixed.number);
    EXPECT_EQ(read.mark, fixed.mark);
    EXPECT_EQ(read.sizeText, fixed.sizeText);
    EXPECT_EQ(read.size, fixed.size);
}

TEST(AnswerLayoutsInbox, EveryEntryOfAnyLayoutIsReadWithItsFixedFields)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const InboxListingLayout l = inboxListing(d);
        SCOPED_TRACE(shown(l.listing));
        QStringList unreadable;
        const std::map<QString, InboxEntry> all = inboxEntries(l.listing, &unreadable);
        EXPECT_TRUE(unreadable.isEmpty());
        ASSERT_EQ(all.size(), size_t(l.entries.size()));
        for (const InboxLine& e : l.entries) {
            const std::optional<InboxEntry> one = inboxEntry(l.listing, e.fixed.number);
            ASSERT_TRUE(one.has_value()) << shown(e.text);
            expectEntry(*one, e.fixed);
            ASSERT_EQ(all.count(e.fixed.number), 1u);
            expectEntry(all.at(e.fixed.number), e.fixed);
        }
        if (HasFailure())
            return;
    }
}

struct InboxDamage {
    const char* name;
    void (*damage)(Draw&, InboxLine&);
    // An entry whose size cannot be read is listed as unreadable; one whose
    // name or number is out of shape may be no entry at all. Either way no
    // other line is listed.
    bool listedUnreadable;
};

void PrintTo(const InboxDamage& row, std::ostream* os)
{
    *os << row.name;
}

class InboxDamageRows : public ::testing::TestWithParam<InboxDamage> {};

// The damaged entry is no entry read; the others still are.
TEST_P(InboxDamageRows, TheDamagedEntryIsRefused)
{
    for (int i = 0; i < kDamagedLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const InboxListingLayout l = inboxListing(d, [this](Draw& dd, InboxLine& e) { GetParam().damage(dd, e); });
        SCOPED_TRACE(shown(l.listing));
        const InboxLine& damaged = l.entries.first();
        EXPECT_FALSE(inboxEntry(l.listing, damaged.fixed.number).has_value());
        QStringList unreadable;
        const std::map<QString, InboxEntry> all = inboxEntries(l.listing, &unreadable);
        EXPECT_EQ(all.count(damaged.fixed.number), 0u);
        if (GetParam().listedUnreadable || !unreadable.isEmpty()) {
            EXPECT_EQ(unreadable, QStringList {damaged.text});
        }
        for (const InboxLine& e : l.entries.mid(1)) {
            ASSERT_EQ(all.count(e.fixed.number), 1u);
            expectEntry(all.at(e.fixed.number), e.fixed);
        }
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AnswerLayouts, InboxDamageRows,
    ::testing::Values(
        // A date standing behind a blank size field is no size.
        InboxDamage {"SizeBlank", [](Draw&, InboxLine& e) { e.text.replace(17, 5, QString(5, u' ')); }, true},
        InboxDamage {"SizeWithoutADigit",
                     [](Draw& d, InboxLine& e) {
                         e.text.replace(17, 5, d.pick({"n/a  ", "-----", "  -  ", "\t    ", " abc "}));
                     },
                     true},
        InboxDamage {"LineEndsBeforeTheSize", [](Draw& d, InboxLine& e) { e.text.truncate(d.between(12, 17)); }, true},
        InboxDamage {"NameLostABlank", [](Draw&, InboxLine& e) { e.text.remove(3, 1); }, false},
        InboxDamage {"NameTookABlank", [](Draw&, InboxLine& e) { e.text.insert(3, u' '); }, false},
        InboxDamage {"NumberNotDigits", [](Draw& d, InboxLine& e) { e.text[d.between(9, 11)] = d.pickChar("oO lI-"); },
                     false}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Receive log -----------------------------------------------------------

struct LogFixed {
    QString les;          // columns 1-3
    QString priority;     // 8
    QString presentation; // 10
    QString date;         // 12-19
    QString time;         // 22-26
    QString reference;    // 34-40
    QString routing;      // 45-51

    QStringList fields() const
    {
        return {les, priority, presentation, date + QStringLiteral("  ") + time, reference, routing};
    }
};

LogFixed logFixed(Draw& d)
{
    LogFixed f;
    f.les = d.pick({d.digits(3), QStringLiteral(" -1"), QStringLiteral("   "), QStringLiteral("Unk"),
                    d.inField(d.count(2), 3), QStringLiteral("1 2")});
    f.priority = d.digits(1);
    f.presentation = d.digits(1);
    f.date = d.shortDate();
    f.time = d.minute();
    f.reference = d.pick({d.digits(7), d.inField(d.count(6), 7), QString(7, u' '),
                          d.inField(QStringLiteral("REF ") + d.digits(2), 7), QStringLiteral("1234567")});
    f.routing = d.inField(d.pick({"+M", "PRT", "Mem", "Disk", "", "12345", "SMS 1"}), 7);
    return f;
}

enum class NamePlace { AfterTime, TouchingReference, AfterRouting, InTail, AfterTab, Count };

// A blank or a tab: what stands between a name and open text.
QString separator(Draw& d)
{
    return d.oneIn(3) ? QStringLiteral("\t") : QStringLiteral(" ");
}

// One line of the log for `name` (any case), the fixed fields as given and
// every open column drawn: columns 4-7, 9, 11, 27-33, 41-44 and from 52 on,
// and where the name stands.
QString logLine(Draw& d, const LogFixed& f, const QString& name)
{
    const NamePlace place = NamePlace(d.between(0, int(NamePlace::Count) - 1));
    const QString named = d.anyCase(name);
    QString line = f.les + d.mostlyBlank(4) + f.priority + d.mostlyBlank(1) + f.presentation + d.mostlyBlank(1) + f.date
                   + QStringLiteral("  ") + f.time;
    switch (place) {
    case NamePlace::AfterTime: line += named + separator(d); break;
    case NamePlace::TouchingReference: line += separator(d) + named; break;
    default: line += d.mostlyBlank(7); break;
    }
    line += f.reference + d.mostlyBlank(4) + f.routing;
    switch (place) {
    case NamePlace::AfterRouting: line += named; break;
    case NamePlace::InTail: {
        // The name from column 53 to 60.
        const QString before = d.openText(d.between(0, 7)) + separator(d);
        line += before + named;
        break;
    }
    case NamePlace::AfterTab: line += d.openText(d.between(0, 12)) + u'\t' + named; break;
    default: break;
    }
    // From column 52 on: a counter, a time or other text, apart from a name
    // standing there.
    if (d.oneIn(2))
        line += (line.size() > 51 ? separator(d) : QString())
                + d.pick({QStringLiteral("00") + d.digits(2), d.minute() + u':' + d.twoDigits(0, 59),
                          d.openText(d.between(1, 10))});
    // Trailing blanks may be left off: a short line reads as blanks past its end.
    if (d.oneIn(3)) {
        while (line.size() > 26 && line.endsWith(u' '))
            line.chop(1);
    }
    return line;
}

QString inName(const QString& number)
{
    return QStringLiteral("IN.") + number;
}

TEST(AnswerLayoutsReceiveLog, EveryLayoutOfALineIsWholeWithItsFixedFields)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const LogFixed f = logFixed(d);
        const QString name = inName(d.fileNumber());
        // The same line read twice, laid out differently in its open columns.
        const QString first = logLine(d, f, name);
        const QString second = logLine(d, f, name);
        SCOPED_TRACE(shown(first) + " / " + shown(second));
        LineReadings readings;
        for (const QString& line : {first, second}) {
            EXPECT_TRUE(isWholeReceiveLogLine(line, name));
            EXPECT_EQ(receiveLogFields(line), f.fields());
            readings.add(receiveLogFields(line), isWholeReceiveLogLine(line, name));
        }
        EXPECT_TRUE(readings.lastAgrees());
        EXPECT_EQ(readings.agreed(), std::optional<QStringList>(f.fields()));
        if (HasFailure())
            return;
    }
}

// A whole log of several files' lines, titles, headings and blank lines:
// among the lines naming a file, its own line is the one whole line for it,
// though another file's reference may hold its name.
TEST(AnswerLayoutsReceiveLog, InALogTheFilesOwnLineIsTheOneWholeLineNamingIt)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const QStringList numbers = fileNumbers(d, d.between(1, 5));
        const QString name = inName(numbers.first());
        QStringList lines;
        LogFixed ours;
        for (const QString& number : numbers) {
            LogFixed f = logFixed(d);
            if (number != numbers.first() && d.oneIn(4))
                f.reference = d.inField(d.anyCase(name), 7);
            if (lines.isEmpty())
                ours = f;
            lines << logLine(d, f, inName(number));
        }
        const QString ourLine = lines.first();
        lines.move(0, d.between(0, int(lines.size()) - 1));
        const QString log
            = answer(QStringLiteral("st -r"), withOtherLines(d, lines,
                                                             {"Receive log", "LES  P Pr Date      Time   Ref     Route",
                                                              "  4 messages in log", "=========="}));
        SCOPED_TRACE(shown(log));
        QStringList whole;
        for (const QString& line : receiveLogLinesNaming(log, name)) {
            if (isWholeReceiveLogLine(line, name))
                whole << line;
        }
        ASSERT_EQ(whole, QStringList {ourLine});
        EXPECT_EQ(receiveLogFields(whole.first()), ours.fields());
        if (HasFailure())
            return;
    }
}

struct LogDamage {
    const char* name;
    void (*damage)(Draw&, QString&);
    int nullField; // the field read as out of shape; -1: none, the line is
                   // refused as a whole
};

void PrintTo(const LogDamage& row, std::ostream* os)
{
    *os << row.name;
}

// The line at least `size` long: past its end it reads as blanks anyway.
void padTo(QString& line, int size)
{
    if (line.size() < size)
        line = line.leftJustified(size, u' ');
}

void replaceAt(QString& line, int at, QChar c)
{
    padTo(line, at + 1);
    line[at] = c;
}

class ReceiveLogDamageRows : public ::testing::TestWithParam<LogDamage> {};

TEST_P(ReceiveLogDamageRows, TheLineIsNotWhole)
{
    const LogDamage& row = GetParam();
    for (int i = 0; i < kDamagedLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const LogFixed f = logFixed(d);
        const QString name = inName(d.fileNumber());
        QString line = logLine(d, f, name);
        row.damage(d, line);
        SCOPED_TRACE(shown(line));
        EXPECT_FALSE(isWholeReceiveLogLine(line, name));
        const ReceiveLogFields read = receiveLogFields(line);
        if (row.nullField >= 0) {
            EXPECT_TRUE(read[row.nullField].isNull()) << shown(read[row.nullField]);
            for (int field = 0; field < LogFieldCount; ++field) {
                if (field != row.nullField) {
                    EXPECT_EQ(read[field], f.fields()[field]) << "field " << field;
                }
            }
        } else if (line.size() < 26) {
            for (const QString& field : read)
                EXPECT_TRUE(field.isNull()) << shown(field);
        } else {
            EXPECT_EQ(read, f.fields());
        }
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AnswerLayouts, ReceiveLogDamageRows,
    ::testing::Values(
        LogDamage {"PriorityNotADigit", [](Draw& d, QString& l) { replaceAt(l, 7, d.pickChar("x -\t")); }, LogPriority},
        LogDamage {"PresentationNotADigit", [](Draw& d, QString& l) { replaceAt(l, 9, d.pickChar("x -\t")); },
                   LogPresentation},
        LogDamage {"DateDigitReplaced",
                   [](Draw& d, QString& l) {
                       replaceAt(l, d.pick({11, 12, 14, 15, 17, 18}), d.pickChar("x -:\t"));
                   },
                   LogDateTime},
        LogDamage {"TimeDigitReplaced",
                   [](Draw& d, QString& l) {
                       replaceAt(l, d.pick({21, 22, 24, 25}), d.pickChar("x -:\t"));
                   },
                   LogDateTime},
        LogDamage {"TabBetweenDateAndTime", [](Draw& d, QString& l) { replaceAt(l, d.between(19, 20), u'\t'); },
                   LogDateTime},
        LogDamage {"TabInTheLes", [](Draw& d, QString& l) { replaceAt(l, d.between(0, 2), u'\t'); }, LogLes},
        LogDamage {"TabInTheReference", [](Draw& d, QString& l) { replaceAt(l, d.between(33, 39), u'\t'); },
                   LogReference},
        LogDamage {"TabInTheRouting", [](Draw& d, QString& l) { replaceAt(l, d.between(44, 50), u'\t'); }, LogRouting},
        // Two lines run into one: the second names another file.
        LogDamage {"SecondNameOutside",
                   [](Draw& d, QString& l) {
                       padTo(l, 51);
                       QString other = inName(d.fileNumber());
                       while (l.contains(other, Qt::CaseInsensitive))
                           other = inName(d.fileNumber());
                       l += separator(d) + d.anyCase(other);
                   },
                   -1},
        LogDamage {"ShorterThan26", [](Draw& d, QString& l) { l.truncate(d.between(0, 25)); }, -1}),
    [](const auto& row) { return std::string(row.param.name); });

// Another file's line whose reference holds this file's name is that file's
// line, not a damaged line of this file.
TEST(AnswerLayoutsReceiveLog, ANameInTheReferenceIsAnotherFilesLine)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const QStringList numbers = fileNumbers(d, 2);
        const QString name = inName(numbers[0]);
        const QString other = inName(numbers[1]);
        LogFixed f = logFixed(d);
        f.reference = d.inField(d.anyCase(name), 7);
        QString line = logLine(d, f, other);
        SCOPED_TRACE(shown(line));
        EXPECT_TRUE(isWholeReceiveLogLine(line, other));
        EXPECT_FALSE(isWholeReceiveLogLine(line, name));
        EXPECT_TRUE(isAnotherFilesLine(line, name));
        EXPECT_FALSE(isAnotherFilesLine(line, other));
        // Without its own name the line may be this file's, its name moved
        // into the reference with lost bytes.
        const qsizetype own = line.indexOf(other, 0, Qt::CaseInsensitive);
        line.replace(own, other.size(), QString(other.size(), u' '));
        EXPECT_FALSE(isAnotherFilesLine(line, name));
        // With this file's name outside too, it is this file's line.
        padTo(line, 51);
        line += separator(d) + name;
        EXPECT_FALSE(isAnotherFilesLine(line, name));
        if (HasFailure())
            return;
    }
}

// ---- EGC listing --------------------------------------------------------------

// The five words of an EGC's line and the runs of blanks and tabs around
// them.
struct EgcListingWords {
    EgcListed fixed;
    QStringList words;
    QStringList gaps; // before each word, and after the last

    QString line() const
    {
        QString s;
        for (qsizetype i = 0; i < words.size(); ++i)
            s += gaps[i] + words[i];
        return s + gaps.last();
    }
    qsizetype startOf(int word) const
    {
        qsizetype at = 0;
        for (int i = 0; i < word; ++i)
            at += gaps[i].size() + words[i].size();
        return at + gaps[word].size();
    }
};

EgcListingWords egcListingWords(Draw& d)
{
    EgcListingWords e;
    e.fixed.number = QString::number(d.between(0, 999)).rightJustified(3, u'0');
    const QString size = d.count(7);
    e.fixed.size = size.toInt();
    e.fixed.date = d.date();
    e.fixed.time = d.time();
    e.words = {d.anyCase(QStringLiteral("EGC")), e.fixed.number, size, e.fixed.date, e.fixed.time};
    e.gaps << d.gap(0, 4);
    for (int i = 1; i < 5; ++i)
        e.gaps << d.gap();
    e.gaps << d.gap(0, 3);
    return e;
}

QString egcListingTitle(Draw& d)
{
    return d.pick(
        {QStringLiteral("Directory of EGC.* ") + d.date() + u' ' + d.time(),
         QStringLiteral("Directory of ") + d.anyCase(QStringLiteral("EGC.*")),
         QStringLiteral("EGC  No.  Size  Date      Time"), QStringLiteral("Name        Size     Date     Time"),
         QString::number(d.between(0, 40)) + QStringLiteral(" file(s) ") + d.count(6) + QStringLiteral(" bytes"),
         d.gap() + QString::number(d.between(0, 40)) + QStringLiteral(" File(s)") + d.gap() + d.count(6)
             + QStringLiteral(" bytes free"),
         QStringLiteral("----------------------------------"), QString(), d.gap()});
}

void expectListed(const EgcListed& read, const EgcListed& fixed)
{
    EXPECT_EQ(read.number, fixed.number);
    EXPECT_EQ(read.size, fixed.size);
    EXPECT_EQ(read.date, fixed.date);
    EXPECT_EQ(read.time, fixed.time);
}

TEST(AnswerLayoutsEgcListing, EntriesAreReadAndOtherLinesPassedBy)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const EgcListingWords e = egcListingWords(d);
        SCOPED_TRACE(shown(e.line()));
        EgcListed read;
        ASSERT_EQ(readEgcListingLine(e.line(), &read), EgcListingLine::Entry);
        expectListed(read, e.fixed);
        const QString other = egcListingTitle(d);
        EXPECT_EQ(readEgcListingLine(other, &read), EgcListingLine::Other) << shown(other);
        if (HasFailure())
            return;
    }
}

// Bytes lost from the start of an entry, up into its date: what is left
// still carries the end of an EGC's line and is damaged, never an entry.
// Only blanks lost leave the entry as it was.
TEST(AnswerLayoutsEgcListing, AnEntryThatLostItsStartIsDamaged)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const EgcListingWords e = egcListingWords(d);
        const QString line = e.line();
        for (qsizetype lost = 1; lost <= e.startOf(4); ++lost) {
            const QString rest = line.mid(lost);
            SCOPED_TRACE(shown(rest));
            EgcListed read;
            const EgcListingLine kind = readEgcListingLine(rest, &read);
            if (lost <= e.gaps[0].size()) {
                ASSERT_EQ(kind, EgcListingLine::Entry);
                expectListed(read, e.fixed);
            } else {
                ASSERT_EQ(kind, EgcListingLine::Damaged);
            }
        }
        if (HasFailure())
            return;
    }
}

struct EgcWordDamage {
    const char* name;
    int word;
    QString (*damage)(Draw&, const QString&);
};

void PrintTo(const EgcWordDamage& row, std::ostream* os)
{
    *os << row.name;
}

// One character of `word` replaced by one that takes it out of its shape.
QString charReplaced(Draw& d, const QString& word, const char* by)
{
    QString out = word;
    out[d.between(0, int(word.size()) - 1)] = d.pickChar(by);
    return out;
}

class EgcListingDamageRows : public ::testing::TestWithParam<EgcWordDamage> {};

TEST_P(EgcListingDamageRows, IsDamaged)
{
    const EgcWordDamage& row = GetParam();
    for (int i = 0; i < kDamagedLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        EgcListingWords e = egcListingWords(d);
        e.words[row.word] = row.damage(d, e.words[row.word]);
        SCOPED_TRACE(shown(e.line()));
        ASSERT_EQ(readEgcListingLine(e.line(), nullptr), EgcListingLine::Damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AnswerLayouts, EgcListingDamageRows,
    ::testing::Values(
        EgcWordDamage {"EgcWord", 0, [](Draw& d, const QString& w) { return charReplaced(d, w, "XQ0-"); }},
        EgcWordDamage {"NumberNotDigits", 1, [](Draw& d, const QString& w) { return charReplaced(d, w, "oOlI-:"); }},
        EgcWordDamage {"NumberOfTwoDigits", 1, [](Draw&, const QString& w) { return w.mid(1); }},
        EgcWordDamage {"SizeNotACount", 2, [](Draw& d, const QString& w) { return charReplaced(d, w, "oOlk-,."); }},
        EgcWordDamage {"SizeSigned", 2,
                       [](Draw& d, const QString& w) {
                           return d.pick({u'-', u'+'}) + w;
                       }},
        EgcWordDamage {
            "SizeBeyond32Bits", 2,
            [](Draw& d, const QString&) { return QStringLiteral("2147483648") + d.digits(d.between(0, 3)); }},
        EgcWordDamage {"DateCharReplaced", 3, [](Draw& d, const QString& w) { return charReplaced(d, w, "oOl/:."); }},
        EgcWordDamage {"DateLostACharacter", 3,
                       [](Draw& d, const QString& w) { return QString(w).remove(d.between(0, int(w.size()) - 1), 1); }},
        EgcWordDamage {"TimeCharReplaced", 4, [](Draw& d, const QString& w) { return charReplaced(d, w, "oOl-."); }},
        EgcWordDamage {
            "TimeLostACharacter", 4,
            [](Draw& d, const QString& w) { return QString(w).remove(d.between(0, int(w.size()) - 1), 1); }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- EGC log -----------------------------------------------------------------

struct EgcLogWords {
    EgcLogLine fixed;
    QStringList words;
    QStringList gaps; // before each word, and after the last

    QString line() const
    {
        QString s;
        for (qsizetype i = 0; i < words.size(); ++i)
            s += gaps[i] + words[i];
        return s + gaps.last();
    }
};

// A whole number as a log column prints it, with its sign when negative
// (and now and then a '+').
QString logNumberText(Draw& d, qint32 v)
{
    return (v >= 0 && d.oneIn(20) ? QStringLiteral("+") : QString()) + QString::number(v);
}

EgcLogWords egcLogWords(Draw& d)
{
    EgcLogWords e;
    EgcLogLine& f = e.fixed;
    f.les = d.pick({qint32(d.between(0, 999)), -1, qint32(d.between(100, 399))});
    f.service = d.pick({qint32(d.between(0, 99)), -1, qint32(d.between(-99, 99))});
    f.priority = d.between(-1, 3);
    f.bits = d.pick({qint32(d.between(-1, 9)), qint32(d.between(-128, 255))});
    const QString date = d.date();
    const QString time = d.time();
    f.date = date;
    f.time = time.left(5);
    f.size = qint32(d.between64(0, 2'000'000));
    // References beyond 16 bits are common: 40000 is one.
    f.refNo
        = d.pick({40000, qint32(d.between(0, 65535)), qint32(d.between64(65536, std::numeric_limits<qint32>::max())),
                  std::numeric_limits<qint32>::max()});
    f.extra1 = d.pick({0, qint32(d.between(-999, 99999))});
    f.extra2 = d.pick({0, -1, qint32(d.between(0, 9999))});
    f.routing = d.pick({"+M", "Mem", "PRT", "mem", "+m", "-", "Disk", "0", "PRT+M"});
    const QString number = QString::number(d.between(0, 999)).rightJustified(3, u'0');
    f.fileName = QStringLiteral("EGC.") + number;
    e.words = {logNumberText(d, f.les),
               logNumberText(d, f.service),
               logNumberText(d, f.priority),
               logNumberText(d, f.bits),
               date,
               time,
               QString::number(f.size),
               logNumberText(d, f.refNo),
               logNumberText(d, f.extra1),
               logNumberText(d, f.extra2),
               f.routing,
               d.anyCase(QStringLiteral("EGC.")) + number};
    e.gaps << d.gap(0, 4);
    for (int i = 1; i < 12; ++i)
        e.gaps << d.gap();
    e.gaps << d.gap(0, 3);
    return e;
}

QString egcLogOtherLine(Draw& d)
{
    return d.pick(
        {QStringLiteral("EGC log ") + d.date() + u' ' + d.time(), QStringLiteral("Log of received EGC messages"),
         QStringLiteral("LES Srv Pri Bits Date      Time  Size  Ref    X Y Route File"),
         QStringLiteral("Total: ") + QString::number(d.between(0, 40)) + QStringLiteral(" EGC(s)"),
         QString::number(d.between(0, 40)) + QStringLiteral(" messages, ") + d.count(6) + QStringLiteral(" bytes"),
         QStringLiteral("============================"), QString(), d.gap()});
}

TEST(AnswerLayoutsEgcLog, EntriesAreReadAndOtherLinesPassedBy)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const EgcLogWords e = egcLogWords(d);
        SCOPED_TRACE(shown(e.line()));
        EgcLogLine read;
        ASSERT_EQ(readEgcLogLine(e.line(), &read), EgcLogLineKind::Entry);
        EXPECT_EQ(read, e.fixed);
        EXPECT_EQ(egcNameOfLogLine(e.line()), e.fixed.fileName);
        const QString other = egcLogOtherLine(d);
        EXPECT_EQ(readEgcLogLine(other, &read), EgcLogLineKind::Other) << shown(other);
        if (HasFailure())
            return;
    }
}

struct EgcLogDamage {
    const char* name;
    // Puts a field of the line out of its shape; gives the line.
    QString (*damage)(Draw&, EgcLogWords&);
};

void PrintTo(const EgcLogDamage& row, std::ostream* os)
{
    *os << row.name;
}

class EgcLogDamageRows : public ::testing::TestWithParam<EgcLogDamage> {};

TEST_P(EgcLogDamageRows, IsNoEntry)
{
    for (int i = 0; i < kDamagedLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        EgcLogWords e = egcLogWords(d);
        const QString line = GetParam().damage(d, e);
        SCOPED_TRACE(shown(line));
        EgcLogLine read;
        ASSERT_NE(readEgcLogLine(line, &read), EgcLogLineKind::Entry)
            << "read as LES " << read.les << ", " << read.fileName.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    AnswerLayouts, EgcLogDamageRows,
    ::testing::Values(EgcLogDamage {"NumberNotWhole",
                                    [](Draw& d, EgcLogWords& e) {
                                        const int w = d.pick({0, 1, 2, 3, 7, 8, 9});
                                        e.words[w] = d.oneIn(2) ? charReplaced(d, e.words[w], "oOlx.:")
                                                                : e.words[w] + d.pickChar("kx-");
                                        return e.line();
                                    }},
                      // Beyond 32 bits: digits of two columns run together.
                      EgcLogDamage {"NumberBeyond32Bits",
                                    [](Draw& d, EgcLogWords& e) {
                                        e.words[d.pick({0, 7, 9})] = QStringLiteral("4294967296");
                                        return e.line();
                                    }},
                      EgcLogDamage {"DateCharReplaced",
                                    [](Draw& d, EgcLogWords& e) {
                                        e.words[4] = charReplaced(d, e.words[4], "oOl/:.");
                                        return e.line();
                                    }},
                      EgcLogDamage {"TimeCharReplaced",
                                    [](Draw& d, EgcLogWords& e) {
                                        e.words[5] = charReplaced(d, e.words[5], "oOl-.");
                                        return e.line();
                                    }},
                      EgcLogDamage {"SizeNotACount",
                                    [](Draw& d, EgcLogWords& e) {
                                        e.words[6] = d.oneIn(2) ? QStringLiteral("-") + e.words[6]
                                                                : charReplaced(d, e.words[6], "oOlk,.");
                                        return e.line();
                                    }},
                      EgcLogDamage {"RoutingSplit",
                                    [](Draw& d, EgcLogWords& e) {
                                        e.words.insert(11, QStringLiteral("M"));
                                        e.gaps.insert(11, d.gap());
                                        return e.line();
                                    }},
                      EgcLogDamage {"NameOutOfShape",
                                    [](Draw& d, EgcLogWords& e) {
                                        const QString name = e.words[11];
                                        e.words[11]
                                            = d.pick({name.left(6), name + d.digits(1), charReplaced(d, name, "oO-X"),
                                                      QString(name).remove(3, 1)});
                                        return e.line();
                                    }},
                      EgcLogDamage {"AWordLost",
                                    [](Draw& d, EgcLogWords& e) {
                                        const int w = d.between(0, 11);
                                        e.words.removeAt(w);
                                        e.gaps.removeAt(w == 0 ? 1 : w);
                                        return e.line();
                                    }},
                      // Two lines run into one: the line end between them was lost.
                      EgcLogDamage {"RunIntoTheNext",
                                    [](Draw& d, EgcLogWords& e) { return e.line() + egcLogWords(d).line(); }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Upload listing ------------------------------------------------------------

// Mostly digits, as the program names its uploads, now and then letters.
QString uploadName(Draw& d)
{
    QString name;
    for (int i = 0; i < 8; ++i)
        name += d.oneIn(4) ? d.pickChar("abcmsgpoz") : QChar(u'0' + d.between(0, 9));
    return name + QStringLiteral(".out");
}

struct UploadLayout {
    QString fileName;
    qint32 size = 0;
    QString reply;
};

// The echo of "ls <file>", then the file's line: its 12-character name in
// any case (with the dot, or the blank of 8.3 columns), four characters,
// the size right-aligned in eight, and whatever the transceiver puts after.
UploadLayout uploadListing(Draw& d, const QString& sizeField = {})
{
    UploadLayout l;
    l.fileName = uploadName(d);
    const QString count = d.count(8);
    l.size = count.toInt();
    const QString listed = d.anyCase(l.fileName.left(8) + (d.oneIn(2) ? u'.' : u' ') + QStringLiteral("OUT"));
    const QString field = sizeField.isNull() ? QString(8 - count.size(), u' ') + count : sizeField;
    const QString after
        = d.pick({QString(), d.gap() + d.shortDate() + u' ' + d.minute(), QStringLiteral("\t") + d.shortDate(),
                  d.blanks(1, 4), QStringLiteral(" A ") + d.openText(5)});
    QStringList lines {listed + d.pick({"    ", "    ", "\t   ", " RO ", "  # "}) + field + after};
    if (d.oneIn(3))
        lines << QStringLiteral("  1 file(s)  ") + count + QStringLiteral(" bytes");
    l.reply = answer(QStringLiteral("ls ") + l.fileName, lines);
    return l;
}

TEST(AnswerLayoutsUpload, TheListedSizeIsRead)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const UploadLayout l = uploadListing(d);
        ASSERT_EQ(uploadListedSize(l.reply, l.fileName), std::optional<qint32>(l.size)) << shown(l.reply);
    }
}

TEST(AnswerLayoutsUpload, NoSizeWhereTheFieldHasNoDigitOrTheNameIsNotListed)
{
    for (int i = 0; i < kDamagedLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const UploadLayout blank
            = uploadListing(d, d.pick({"        ", "   -    ", "\t       ", " n/a    ", "--------"}));
        EXPECT_EQ(uploadListedSize(blank.reply, blank.fileName), std::nullopt) << shown(blank.reply);
        // The name in the echo alone: the transceiver lists no such file.
        const QString fileName = uploadName(d);
        const QString missing = answer(QStringLiteral("ls ") + fileName,
                                       {d.pick({"File not found", "", "No files", "  0 file(s)        0 bytes"})});
        EXPECT_EQ(uploadListedSize(missing, fileName), std::nullopt) << shown(missing);
        if (HasFailure())
            return;
    }
}

// ---- UTC time --------------------------------------------------------------------

TEST(AnswerLayoutsUtcTime, TheDateAndMinuteAreRead)
{
    for (int i = 0; i < kLayouts; ++i) {
        SCOPED_TRACE(traceOf(seedOf(i)));
        Draw d(seedOf(i));
        const QString year = d.digits(2);
        const int month = d.between(1, 12);
        const QString day = d.twoDigits(1, 31);
        const QString hour = d.twoDigits(0, 23);
        const QString minute = d.twoDigits(0, 59);
        const QString after
            = d.pick({QString(), u':' + d.twoDigits(0, 59), u':' + d.twoDigits(0, 59) + QStringLiteral(" UTC"),
                      QStringLiteral(" UTC"), QStringLiteral(" (GPS)")});
        const QString reply = QStringLiteral("ti u\r\n\r\n") + year + u'-'
                              + QString::number(month).rightJustified(2, u'0') + u'-' + day + QStringLiteral("  ")
                              + hour + u':' + minute + after + kCrLf + (d.oneIn(2) ? kCrLf : QString())
                              + QStringLiteral(": ");
        SCOPED_TRACE(shown(reply));
        const std::optional<UtcTime> t = utcTime(reply);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->year, year);
        EXPECT_EQ(t->month, month);
        EXPECT_EQ(t->day, day);
        EXPECT_EQ(t->hour, hour);
        EXPECT_EQ(t->minute, minute);
        if (HasFailure())
            return;
    }
}

struct UtcRefused {
    const char* name;
    const char* reply;
};

void PrintTo(const UtcRefused& row, std::ostream* os)
{
    *os << row.name;
}

class UtcTimeRefusedRows : public ::testing::TestWithParam<UtcRefused> {};

TEST_P(UtcTimeRefusedRows, GivesNoTime)
{
    EXPECT_EQ(utcTime(QString::fromLatin1(GetParam().reply)).has_value(), false);
}

INSTANTIATE_TEST_SUITE_P(
    AnswerLayouts, UtcTimeRefusedRows,
    ::testing::Values(UtcRefused {"Refusal", "ti u\r\n\r\nERROR 13: Invalid command\r\n: "},
                      UtcRefused {"RefusalRightAfterTheEcho", "ti u\r\nERROR 13: Invalid command\r\n: "},
                      UtcRefused {"MonthZero", "ti u\r\n\r\n26-00-14  10:31\r\n: "},
                      UtcRefused {"MonthThirteen", "ti u\r\n\r\n26-13-14  10:31\r\n: "},
                      UtcRefused {"DateDigitLost", "ti u\r\n\r\n26-12-1  10:31\r\n: "},
                      UtcRefused {"MinuteDigitReplaced", "ti u\r\n\r\n26-12-14  10:3x\r\n: "},
                      UtcRefused {"CutAfterTheEcho", "ti u\r\n"}, UtcRefused {"NoEcho", "\r\n26-12-14  10:31\r\n: "}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Readings of a log line ----------------------------------------------------

const QStringList kLine
    = {QStringLiteral("112"),     QStringLiteral("2"),      QStringLiteral("0"), QStringLiteral("26-12-14  10:31"),
       QStringLiteral("4001   "), QStringLiteral("+M     ")};

QStringList with(int field, const QString& value)
{
    QStringList fields = kLine;
    fields[field] = value;
    return fields;
}

struct Reading {
    QStringList fields;
    bool whole;
};

struct ReadingsCase {
    const char* name;
    std::vector<Reading> readings;
    std::optional<QStringList> agreed;
    bool lastAgrees;
    QStringList fieldsAlike;
};

void PrintTo(const ReadingsCase& row, std::ostream* os)
{
    *os << row.name;
}

class ReadingsRows : public ::testing::TestWithParam<ReadingsCase> {};

TEST_P(ReadingsRows, AgreeAndFieldsAlike)
{
    const ReadingsCase& c = GetParam();
    LineReadings r;
    for (const Reading& reading : c.readings)
        r.add(reading.fields, reading.whole);
    EXPECT_EQ(r.count(), int(c.readings.size()));
    EXPECT_EQ(r.agreed(), c.agreed);
    EXPECT_EQ(r.lastAgrees(), c.lastAgrees);
    EXPECT_EQ(r.fieldsAlike(LogFieldCount), c.fieldsAlike);
    // A field out of its shape is no value it was read as.
    for (int field = 0; field < LogFieldCount; ++field) {
        QStringList inShape;
        for (const Reading& reading : c.readings) {
            if (!reading.fields[field].isNull())
                inShape << reading.fields[field];
        }
        EXPECT_EQ(r.valuesOf(field), inShape) << "field " << field;
    }
}

const QString kOtherRef = QStringLiteral("4002   ");
const QString kOtherRouting = QStringLiteral("PRT    ");
const QStringList kNoneAlike(LogFieldCount, QString());

INSTANTIATE_TEST_SUITE_P(
    AnswerLayouts, ReadingsRows,
    ::testing::Values(
        ReadingsCase {"None", {}, std::nullopt, false, kNoneAlike},
        ReadingsCase {"One", {{kLine, true}}, std::nullopt, false, kNoneAlike},
        ReadingsCase {"TwoAlike", {{kLine, true}, {kLine, true}}, kLine, true, kLine},
        // Fields alike in shape count for the fields, not for the line.
        ReadingsCase {"AlikeButOneNotWhole", {{kLine, false}, {kLine, true}}, std::nullopt, false, kLine},
        ReadingsCase {"OneFieldDiffers",
                      {{kLine, true}, {with(LogReference, kOtherRef), true}},
                      std::nullopt,
                      false,
                      with(LogReference, QString())},
        ReadingsCase {"ThirdAgreesWithFirst",
                      {{kLine, true}, {with(LogReference, kOtherRef), true}, {kLine, true}},
                      kLine,
                      true,
                      kLine},
        ReadingsCase {"LastDiffersFromAnAgreedPair",
                      {{kLine, true}, {kLine, true}, {with(LogRouting, kOtherRouting), true}},
                      kLine,
                      false,
                      kLine},
        // A field out of shape in both is no value two readings gave alike.
        ReadingsCase {"FieldOutOfShapeTwice",
                      {{with(LogDateTime, QString()), false}, {with(LogDateTime, QString()), false}},
                      std::nullopt,
                      false,
                      with(LogDateTime, QString())},
        // No two alike as lines, yet each field two of them gave alike.
        ReadingsCase {"EachFieldFromAnotherPair",
                      {{kLine, true}, {with(LogReference, kOtherRef), true}, {with(LogRouting, kOtherRouting), true}},
                      std::nullopt,
                      false,
                      kLine}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
