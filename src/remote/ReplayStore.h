#pragma once
// Which remote-configuration packets were accepted lately, so that a packet
// captured on the air and sent again runs only once. A digest stays valid
// for at most two hours (its own UTC hour and the next), so each accepted
// packet's identity is kept that long, by the transceiver's UTC clock.
//
// The file "RemoteReplay.dat" in the data folder, owner-only, one line per
// packet: the SHA-256 of the packet (start marker to end of text) in hex, ";"
// and the UTC time it was accepted ("yyyy-MM-ddThh:mm:ss"); rewritten whole
// through a side copy.
#include <QByteArray>
#include <QDateTime>
#include <QString>

class ReplayStore {
public:
    static const QString kFileName;
    static constexpr qint64 kKeepSeconds = 2 * 3600;

    // The store in `folder` (the data folder).
    explicit ReplayStore(const QString& folder);

    // The identity of the packet in `text`: from its start marker to the end.
    static QByteArray identity(const QString& text);

    // Whether the identity was accepted within the last two hours of `nowUtc`.
    bool seen(const QByteArray& id, const QDateTime& nowUtc) const;
    // Keeps the identity as accepted at `nowUtc` (dropping entries past their
    // two hours). False when the file could not be written.
    bool record(const QByteArray& id, const QDateTime& nowUtc);

    QString path() const { return m_path; }

private:
    struct Entry {
        QByteArray id;
        QDateTime at;
    };
    QList<Entry> load(const QDateTime& nowUtc) const;

    QString m_path;
};
