#pragma once
// Which remote-configuration packets were accepted lately, so that a packet
// captured on the air and sent again runs only once. A digest stays valid
// for at most two hours (its own UTC hour and the next), so each accepted
// packet's identity is kept that long, by the transceiver's UTC clock.
//
// A packet is noted as begun before its first command runs and as carried
// out only once every command has returned (its files replaced). A packet
// begun and not carried out (the program was killed in between) is no
// replay: fetched again, it runs again, which completes it, as every command
// writes its result whole. Only a packet carried out is refused.
//
// The file "RemoteReplay.dat" in the data folder, owner-only, one line per
// packet: the SHA-256 of the packet (start marker to end of text) in hex, ";"
// and the UTC time it was accepted ("yyyy-MM-ddThh:mm:ss"), and for a packet
// only begun ";begun"; rewritten whole through a side copy.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class ReplayStore {
public:
    static const QString kFileName;
    static constexpr qint64 kKeepSeconds = 2 * 3600;

    // The store in `folder` (the data folder).
    explicit ReplayStore(const QString& folder);

    // The identity of the packet in `text`: from its start marker to the end.
    static QByteArray identity(const QString& text);

    // Whether the identity was carried out within the last two hours of `nowUtc`.
    bool seen(const QByteArray& id, const QDateTime& nowUtc) const;
    // Whether it was begun within them and not carried out.
    bool begun(const QByteArray& id, const QDateTime& nowUtc) const;
    // Notes the identity as begun at `nowUtc`. False when the file could not
    // be written.
    bool begin(const QByteArray& id, const QDateTime& nowUtc);
    // Keeps the identity as carried out at `nowUtc`, in place of its begun
    // line (dropping entries past their two hours). False when the file could
    // not be written.
    bool record(const QByteArray& id, const QDateTime& nowUtc);

    QString path() const { return m_path; }

private:
    struct Entry {
        QByteArray id;
        QDateTime at;
        bool done = true;
    };
    QList<Entry> load(const QDateTime& nowUtc) const;
    bool keep(const QByteArray& id, const QDateTime& nowUtc, bool done);

    QString m_path;
};
