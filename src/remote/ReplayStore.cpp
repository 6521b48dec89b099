/*
 * Remembers which packets were begun or carried out, in a text file with one line per packet:
 * identity, semicolon, UTC time and a tag while unfinished. The file is the only state: seen() and
 * begun() load it afresh, while begin() and record() load it, swap the packet's entry and rewrite
 * it whole. The expected order is seen(), begun(), begin(), the packet's run, then record().
 */
#include "remote/ReplayStore.h"

#include "platform/Files.h"
#include "remote/cRemoteConfig.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTimeZone>

#include <algorithm>

const QString ReplayStore::kFileName = QStringLiteral("RemoteReplay.dat");

namespace {

// A damaged or foreign file cannot grow without end: only this many newest
// entries are kept (far more than two hours of packets).
constexpr qsizetype kMaxEntries = 1000;
const QString kStampFormat = QStringLiteral("yyyy-MM-ddThh:mm:ss");
// Ends the line of a packet begun and not carried out.
const QByteArray kBegunTag = QByteArrayLiteral(";begun");

} // namespace

ReplayStore::ReplayStore(const QString& folder)
    : m_path(platform::ownFile(folder, kFileName))
{
}

QByteArray ReplayStore::identity(const QString& text)
{
    // Text ahead of the start marker does not change the identity; with no marker indexOf() gives
    // -1 and the whole text is hashed.
    const qsizetype start = text.indexOf(cRemoteConfig::kStartMarker);
    return QCryptographicHash::hash(text.mid(qMax<qsizetype>(start, 0)).toUtf8(), QCryptographicHash::Sha256)
        .toHex();
}

QList<ReplayStore::Entry> ReplayStore::load(const QDateTime& nowUtc) const
{
    QList<Entry> entries;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        const qsizetype semicolon = line.indexOf(';');
        // A SHA-256 digest in hex has 64 characters, so a first semicolon anywhere else marks a
        // line keep() did not write.
        if (semicolon != 64)
            continue;
        QByteArray stamp = line.mid(semicolon + 1);
        bool done = true;
        if (stamp.endsWith(kBegunTag)) {
            stamp.chop(kBegunTag.size());
            done = false;
        }
        QDateTime at = QDateTime::fromString(QString::fromLatin1(stamp), kStampFormat);
        if (!at.isValid())
            continue;
        // The parsed stamp names no zone and counts as local time; this relabels the same clock
        // reading as UTC instead of converting it.
        at.setTimeZone(QTimeZone::utc());
        // Past its two hours no digest of that packet is accepted any more.
        if (at.secsTo(nowUtc) >= kKeepSeconds)
            continue;
        entries.append({line.left(semicolon), at, done});
    }
    return entries;
}

bool ReplayStore::seen(const QByteArray& id, const QDateTime& nowUtc) const
{
    const QList<Entry> entries = load(nowUtc);
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id && e.done; });
}

bool ReplayStore::begun(const QByteArray& id, const QDateTime& nowUtc) const
{
    const QList<Entry> entries = load(nowUtc);
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id && !e.done; });
}

bool ReplayStore::begin(const QByteArray& id, const QDateTime& nowUtc)
{
    return keep(id, nowUtc, false);
}

bool ReplayStore::record(const QByteArray& id, const QDateTime& nowUtc)
{
    return keep(id, nowUtc, true);
}

bool ReplayStore::keep(const QByteArray& id, const QDateTime& nowUtc, bool done)
{
    QList<Entry> entries = load(nowUtc);
    // Dropping the old entry first leaves one per packet, so record() turns a begun entry into a
    // done one; begin() on a done packet would likewise undo its done mark.
    entries.removeIf([&](const Entry& e) { return e.id == id; });
    entries.append({id, nowUtc.toUTC(), done});
    // New entries go at the end, so with 1001 of them mid(1) drops the one written longest ago.
    if (entries.size() > kMaxEntries)
        entries = entries.mid(entries.size() - kMaxEntries);
    QByteArray contents;
    for (const Entry& e : entries)
        contents += e.id + ';' + e.at.toString(kStampFormat).toLatin1() + (e.done ? QByteArray() : kBegunTag) + "\r\n";
    // Created owner-only first: the atomic replace keeps the permissions.
    platform::ensureOwnerOnlyFile(m_path);
    return platform::replaceFileAtomically(m_path, contents, m_path + QStringLiteral(".tmp"));
}
