#include "safety/CEGC.h"

#include "core/FileHandling.h"
#include "core/Logs.h"
#include "link/AnswerLayouts.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/WholeFields.h"
#include "messaging/FetchedFiles.h"

#include <algorithm>
#include <optional>
#include <utility>

SharedObject<CEGC> Module1::gEGC;
QString Module1::gFetchedEgcName;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLastNumber = QStringLiteral("[LastEgcNumber]");
const QString kLastDate = QStringLiteral("[LastEgcDate]");
// Readings of the log in one cycle, at most, for two that agree.
constexpr int kMaxLogReadings = 3;

// The date-time the listing and the filter keys are compared by.
QDateTime listedDateTime(const QString& date, const QString& time)
{
    return EgcStore::indexDateTime(date + QLatin1Char(' ') + AnswerLayouts::minuteOf(time));
}

TEgcLogEntry logEntryOf(const AnswerLayouts::EgcLogLine& l)
{
    return TEgcLogEntry {l.les,    l.service, l.priority, l.bits,   l.date,    l.time,
                         l.size,   l.refNo,   l.extra1,   l.extra2, l.routing, l.fileName};
}

void endCycle()
{
    Module1::gSession->setProcessingEgcs(false);
    LinkTimers::StopEgcWatchdog();
}

} // namespace

// ---- properties --------------------------------------------------------------

QString CEGC::IsFileListLoaded() const
{
    return m_fileListLoaded ? QStringLiteral("True") : QStringLiteral("False");
}

QString CEGC::IsLogLoaded() const
{
    return m_logLoaded ? QStringLiteral("True") : QStringLiteral("False");
}

QString CEGC::CountFiles() const
{
    return QString::number(m_files.size());
}

QString CEGC::CountLog() const
{
    return QString::number(m_log.size());
}

CEGC::ReplyScope::ReplyScope(CEGC& egc)
    : m_egc(egc)
    , m_previous(egc.m_inReply)
{
    egc.m_inReply = true;
}

CEGC::ReplyScope::~ReplyScope()
{
    m_egc.m_inReply = m_previous;
}

// ---- the listing ---------------------------------------------------------------

void CEGC::skipListingLine(const QString& line)
{
    m_unreadableLines.skipped(QStringLiteral("EGC listing"), line);
    // The EGC it still names is kept for a later listing; its number may be
    // the damaged part, or it may have lost it: the marks wait as well.
    const QStringList w = AnswerLayouts::words(line);
    if (w.size() >= 2 && w[0].compare(QLatin1String("EGC"), Qt::CaseInsensitive) == 0 && w[1].size() == 3
        && std::all_of(w[1].cbegin(), w[1].cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        m_unreadableListed << QStringLiteral("EGC.") + w[1];
    m_listingHidesAFile = true;
}

void CEGC::takeListingLine(const QString& line, bool seconds, const QStringList& minuteOnlyBefore)
{
    AnswerLayouts::EgcListed listed;
    switch (AnswerLayouts::readEgcListingLine(line, &listed)) {
    case AnswerLayouts::EgcListingLine::Other:
        return;
    case AnswerLayouts::EgcListingLine::Damaged:
        // Bytes lost on the line (a blank inside the size splits it, a line
        // run into the next, a start lost with the name) leave an EGC whose
        // size, date or time cannot be known, or which EGC it was: skipped,
        // and said once.
        skipListingLine(line);
        return;
    case AnswerLayouts::EgcListingLine::Entry:
        break;
    }
    if (seconds && listed.time.size() == 5 && !minuteOnlyBefore.contains(line)) {
        m_minuteOnlyLines << line;
        skipListingLine(line);
        return;
    }
    // The name the program types and deletes it by, and that the log and
    // the dispatch of the typed file know it by: "EGC." and the number,
    // however the listing writes "EGC".
    m_files.append(TEgcFile {QStringLiteral("EGC.") + listed.number, qint16(listed.number.toInt()), listed.size,
                             listed.date, listed.time});
}

void CEGC::DecodeEGCFileList(QString& reply)
{
    m_files.clear();
    m_fileListLoaded = false;
    m_unreadableListed.clear();
    m_listingHidesAFile = false;
    const QString echo = QStringLiteral("ls egc.*") + kCrLf;
    const qsizetype at = reply.indexOf(echo, 0, Qt::CaseInsensitive);
    // A transceiver that prints the seconds of its times prints them in
    // every line: a time without them lost bytes on the line ("10:02:11"
    // less "0:0" reads "12:11", a minute of its own shape), unless the
    // next listing prints the line the same (the transceiver's shape has
    // changed).
    const QStringList minuteOnlyBefore = std::exchange(m_minuteOnlyLines, QStringList());
    if (at >= 0) {
        const qsizetype start = at + echo.size();
        const QStringList lines = AnswerLayouts::crLfLines(reply, start);
        const bool seconds = m_listedSeconds || std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
                                 AnswerLayouts::EgcListed e;
                                 return AnswerLayouts::readEgcListingLine(line, &e)
                                            == AnswerLayouts::EgcListingLine::Entry
                                        && e.time.size() == 8;
                             });
        qsizetype consumed = start;
        for (const QString& line : lines) {
            consumed += line.size() + 2;
            takeListingLine(line, seconds, minuteOnlyBefore);
        }
        // A last line whose CR or LF was lost ends at the prompt with the
        // other one alone: it is no whole line, but its EGC is still on the
        // transceiver. Taken as gone, its failed store and its alarm would
        // be forgotten (a distress EGC read but not stored alarmed again).
        const QString unended = WholeFields::finishedLines(QStringView(reply).mid(consumed)).toString();
        if (AnswerLayouts::readEgcListingLine(unended, nullptr) != AnswerLayouts::EgcListingLine::Other)
            skipListingLine(unended.trimmed());
        reply = reply.mid(consumed);
        m_previousListing = std::exchange(m_lastListing, m_files);
    }
    if (!m_files.isEmpty()) {
        m_listedSeconds = std::any_of(m_files.cbegin(), m_files.cend(),
                                      [](const TEgcFile& f) { return f.Time.size() == 8; });
        m_fileListLoaded = true;
        // Calendar date, then time as text, then number; ties keep their order.
        std::stable_sort(m_files.begin(), m_files.end(), [](const TEgcFile& a, const TEgcFile& b) {
            const QDate da = EgcStore::indexDateTime(a.Date + QStringLiteral(" 00:00")).date();
            const QDate db = EgcStore::indexDateTime(b.Date + QStringLiteral(" 00:00")).date();
            if (da != db)
                return da < db;
            if (a.Time != b.Time)
                return a.Time < b.Time;
            return a.Number < b.Number;
        });
    } else {
        // Nothing on the transceiver: the next listing takes every file as new.
        FileHandling::SetIniValue(kLastNumber, QString(), false);
        FileHandling::SetIniValue(kLastDate, QString(), false);
    }
}

bool CEGC::DecodeEGCs(const QString& reply)
{
    // A listing cut short (a restart, a pause) is no list of what the
    // transceiver holds: nothing is fetched from it, and the new-file marks
    // stay (an empty listing would clear them). The next poll lists again.
    if (!WholeFields::isWhole(reply)) {
        m_files.clear();
        m_fileListLoaded = false;
        return false;
    }
    QString copy = reply;
    DecodeEGCFileList(copy);
    m_logReadings = 0;
    // A failed store is only retried, and an alarm only remembered, while
    // the transceiver still holds the EGC. A listing with a line that lost
    // its EGC's name does not tell which it was: an EGC whose fetch was
    // asked is fetched until stored, so nothing is forgotten by it.
    QStringList listed = m_unreadableListed;
    for (const TEgcFile& f : std::as_const(m_files))
        listed << f.FileName;
    if (!m_listingHidesAFile) {
        m_unstored.keepListed(listed);
        m_entryReadings.keepListed(listed);
    }
    // An EGC whose listing line lost bytes is not fetched now; that EGCs
    // newer than it are stored meanwhile must not make it look fetched.
    for (const QString& name : std::as_const(m_unreadableListed))
        m_unstored.fetchAsked(name);

    const QString lastNumberText = FileHandling::GetIniValue(kLastNumber);
    const QDateTime lastDate = EgcStore::indexDateTime(FileHandling::GetIniValue(kLastDate));
    bool numberOk = false;
    const double lastNumber = lastNumberText.trimmed().toDouble(&numberOk);
    const bool filter = lastDate.isValid() && numberOk;

    // Deletions that went out for EGCs no longer listed did their work.
    m_deletesSent.removeIf([&](const DeleteSent& d) {
        return std::none_of(m_files.cbegin(), m_files.cend(), [&](const TEgcFile& f) {
            return f.FileName == d.name && f.Date == d.date && f.Time == d.time;
        });
    });
    QList<TEgcFile> kept;
    for (const TEgcFile& f : std::as_const(m_files)) {
        bool isNew = true;
        if (filter) {
            const QDateTime at = listedDateTime(f.Date, f.Time);
            if (at.isValid() && (at < lastDate || (at == lastDate && f.Number <= lastNumber)))
                isNew = false;
        }
        if (!isNew)
            isNew = m_unstored.isRetried(f.FileName);
        if (isNew) {
            kept.append(f);
            continue;
        }
        constexpr int kMaxDeletes = 3;
        for (DeleteSent& d : m_deletesSent) {
            if (d.name == f.FileName && d.date == f.Date && d.time == f.Time && d.times < kMaxDeletes) {
                ++d.times;
                Module1::QueueCommand(QStringLiteral("del ") + f.FileName, false, false);
            }
        }
    }
    m_files = kept;
    // An EGC taken as new is fetched until it is stored or passed over: a
    // cycle cut short before its fetch went out must not let a newer EGC
    // stored meanwhile move the new-file marks past it.
    for (const TEgcFile& f : std::as_const(kept))
        m_unstored.fetchAsked(f.FileName);
    // Lines stored without log data wait for a whole log that names them:
    // it is asked for, a few polls at most, also when nothing new is listed.
    return !kept.isEmpty() || m_repairLogsOwed > 0;
}

// ---- the log ---------------------------------------------------------------------

void CEGC::DecodeEgcLog(QString& reply)
{
    // A line meant as an EGC's line that could not be read.
    bool damaged = false;
    m_log.clear();
    m_logLoaded = false;
    const QString echo = QStringLiteral("st -e") + kCrLf;
    // A log cut short lacks the lines behind the cut (a distress EGC's among
    // them): it is not read at all. The transceiver prints an empty line
    // after its echo; a transceiver that ends its echo with a bare CR runs
    // the two together ("st -e" CR CR LF), which the link reads as the echo
    // alone, so the empty line is not looked for: only lines naming an EGC
    // are read.
    const qsizetype at = WholeFields::isWhole(reply) ? reply.indexOf(echo, 0, Qt::CaseInsensitive) : qsizetype(-1);
    if (at >= 0) {
        const qsizetype start = at + echo.size();
        qsizetype consumed = start;
        for (const QString& line : AnswerLayouts::crLfLines(reply, start)) {
            consumed += line.size() + 2;
            AnswerLayouts::EgcLogLine read;
            switch (AnswerLayouts::readEgcLogLine(line, &read)) {
            case AnswerLayouts::EgcLogLineKind::Entry:
                m_log.append(logEntryOf(read));
                break;
            case AnswerLayouts::EgcLogLineKind::Damaged:
                // A line meant as an entry that cannot be read (a number
                // beyond 32 bits, a column missing, a date, time or name out
                // of shape, a line run into the next) is left out; the lines
                // after it still count, a distress EGC's among them. Bytes
                // lost on the line may have taken the name of any EGC with
                // them: the log no longer tells that an EGC it does not name
                // has no line.
                damaged = true;
                m_unreadableLines.skipped(QStringLiteral("EGC log"), line);
                break;
            case AnswerLayouts::EgcLogLineKind::Other:
                break;
            }
        }
        reply = reply.mid(consumed);
        m_previousLog = std::exchange(m_wholeLog, m_log);
    }
    m_logWhole = at >= 0 && !damaged;
    m_logLoaded = !m_log.isEmpty();
    m_updateEgcLog = false;
}

void CEGC::HandleEGCLog(const QString& reply)
{
    QString copy = reply;
    DecodeEgcLog(copy);
    // A log cut short names none of the EGCs behind the cut: nothing is
    // fetched, and the next poll lists and asks for the log again.
    if (!WholeFields::isWhole(reply)) {
        endCycle();
        return;
    }
    // Lines stored without log data that this log names are completed now.
    RepairEgcLog();
    noteReadings();
    // An entry new to this reading, or one the last reading did not have
    // alike, is read once more before it decides anything (unless its
    // readings ran out).
    ++m_logReadings;
    const bool readAgain = std::any_of(m_files.cbegin(), m_files.cend(), [&](const TEgcFile& f) {
        return readingsOf(f.FileName, nullptr) == LogReadings::Disagree && !m_entryReadings.ranOut(f.FileName);
    });
    if (readAgain && m_logReadings < kMaxLogReadings) {
        Module1::QueueCommand(QStringLiteral("st -e"), false, true);
        return;
    }
    m_logReadings = 0;
    for (const TEgcFile& f : std::as_const(m_files)) {
        if (f.FileName.isEmpty())
            continue;
        // Marked for saving by "+M" or "Mem" in the routing column of its
        // entry (read from the column, wherever the blanks put it). A file
        // the log does not name is fetched all the same. So is one whose
        // line could not be read: its routing is not known, and the fetch
        // waits for a whole log.
        // One whose readings ran out goes by the routing two of them gave
        // alike, fetched when none did.
        const TEgcLogEntry* entry = nullptr;
        const LogReadings readings = readingsOf(f.FileName, &entry);
        const bool byReadings = storedByReadings(f.FileName);
        // Readings that never agreed: left for the next cycle's, whatever
        // newer EGCs are stored meanwhile.
        if (readings == LogReadings::Disagree && !byReadings) {
            waitForAgreeingLog(f.FileName);
            continue;
        }
        const QString routing = byReadings ? m_entryReadings.routingAlike(f.FileName)
                                           : (entry ? entry->Routing : QString());
        const bool marked = routing.isNull() || routing.contains(QLatin1String("+M"), Qt::CaseInsensitive)
                            || routing.contains(QLatin1String("Mem"), Qt::CaseInsensitive);
        if (marked) {
            Module1::QueueCommand(QStringLiteral("ty ") + f.FileName + FetchedFiles::fetchOptions(), true, false);
            m_unstored.fetchAsked(f.FileName);
        } else {
            Module1::gErrorLog->AddLine(f.FileName + QStringLiteral(" not saved: EGC not marked for saving"));
            m_unstored.forget(f.FileName);
            m_entryReadings.forget(f.FileName);
        }
    }
    if (!Module1::IsCommandQueued(QStringLiteral("ty EGC.")))
        endCycle();
}

// ---- one fetched EGC ---------------------------------------------------------------

void CEGC::endCycleIfIdle() const
{
    if (!Module1::IsCommandQueued(QStringLiteral("del EGC.")) && !Module1::IsCommandQueued(QStringLiteral("ty EGC.")))
        endCycle();
}

void CEGC::forgetRetry(const QString& name)
{
    m_unstored.forget(name);
    forgetWrongSizeCopies(name);
    m_entryReadings.forget(name);
}

void CEGC::moveMarks(const QString& number, const QString& dateTime) const
{
    // A listing with a line whose name was lost may hide an older EGC: the
    // marks stay where they were, so that the next whole listing still
    // takes that EGC as new (one stored now is then known as stored).
    if (m_listingHidesAFile)
        return;
    FileHandling::SetIniValue(kLastNumber, number, false);
    FileHandling::SetIniValue(kLastDate, dateTime, true);
}

void CEGC::deleteSent(const TEgcFile& listed)
{
    m_deletesSent.removeIf([&](const DeleteSent& d) { return d.name == listed.FileName; });
    m_deletesSent.append(DeleteSent {listed.FileName, listed.Date, listed.Time});
}

void CEGC::waitForWholeLog(const QString& name)
{
    if (m_unstored.leftWaiting(name))
        Module1::gErrorLog->AddLine(name + QStringLiteral(" not saved yet: no whole EGC log read; asked for again "
                                                          "next cycle"));
}

void CEGC::forgetWrongSizeCopies(const QString& name)
{
    m_wrongSizeCopies.removeIf([&](const WrongSizeCopy& c) { return c.name == name; });
}

void CEGC::waitForAgreeingLog(const QString& name)
{
    if (m_unstored.leftWaiting(name))
        Module1::gErrorLog->AddLine(name + QStringLiteral(" not saved yet: two readings of the EGC log disagree on "
                                                          "it; asked for again next cycle"));
}

bool CEGC::listedTwice(const TEgcFile& listed) const
{
    const auto same = [&](const TEgcFile& f) {
        return f.FileName == listed.FileName && f.Size == listed.Size && f.Date == listed.Date
               && f.Time == listed.Time;
    };
    return std::any_of(m_lastListing.cbegin(), m_lastListing.cend(), same)
           && std::any_of(m_previousListing.cbegin(), m_previousListing.cend(), same);
}

void CEGC::waitForAgreeingListing(const QString& name)
{
    if (m_unstored.leftWaiting(name))
        Module1::gErrorLog->AddLine(name + QStringLiteral(" not saved yet: not in the EGC log, and two listings do "
                                                          "not agree on its line; asked for again next cycle"));
}

CEGC::LogReadings CEGC::readingsOf(const QString& name, const TEgcLogEntry** entry) const
{
    const auto find = [&](const QList<TEgcLogEntry>& log) -> const TEgcLogEntry* {
        for (const TEgcLogEntry& e : log) {
            if (e.FileName == name)
                return &e;
        }
        return nullptr;
    };
    const TEgcLogEntry* latest = find(m_wholeLog);
    const TEgcLogEntry* previous = find(m_previousLog);
    if (entry)
        *entry = latest;
    if (!latest && !previous)
        return LogReadings::Unnamed;
    return latest && previous && *latest == *previous ? LogReadings::Agreed : LogReadings::Disagree;
}

bool CEGC::logUndecided(const QString& name) const
{
    const LogReadings readings = readingsOf(name, nullptr);
    return readings == LogReadings::Disagree || (readings == LogReadings::Unnamed && !m_logWhole);
}

bool CEGC::storedByReadings(const QString& name) const
{
    return m_entryReadings.ranOut(name) && logUndecided(name);
}

void CEGC::noteReadings()
{
    for (const TEgcFile& f : std::as_const(m_files)) {
        if (!logUndecided(f.FileName)) {
            m_entryReadings.forget(f.FileName);
            continue;
        }
        // Its readings ran out: it is stored by them (or fetched again
        // after a failed store), and they grow no more meanwhile.
        if (m_entryReadings.ranOut(f.FileName))
            continue;
        const auto named = std::find_if(m_wholeLog.cbegin(), m_wholeLog.cend(),
                                        [&](const TEgcLogEntry& e) { return e.FileName == f.FileName; });
        m_entryReadings.add(f.FileName, named == m_wholeLog.cend() ? nullptr : &*named);
    }
}

namespace EgcStore {

bool ListingInstallation::takeListing(const QString& reply)
{
    return Module1::gEGC->DecodeEGCs(reply);
}

void reset()
{
    Module1::gFetchedEgcName.clear();
}

} // namespace EgcStore
