#pragma once
// What the link's replies need from subsystems that keep their own data: the
// LES lists (names of land earth stations) and the EGC store (the listing of
// EGC files waiting on the transceiver). Each is installed by its subsystem;
// uninstalled, a LES is shown by its id and no EGC file is fetched.
#include "core/Seam.h"

#include <QString>
#include <QStringList>

namespace LinkSession {
// A failure a parser meets that its error box reports: the error number and
// its description (a LES list file that cannot be read, say). The parsers that
// own an error box catch it.
struct ReplyParseFailure {
    int number = 0;
    QString description;
};
} // namespace LinkSession

class LesNames {
public:
    virtual ~LesNames() = default;
    // "<id>, <name>" from the LES list of the id's ocean region. May throw
    // LinkSession::ReplyParseFailure when a list cannot be read.
    virtual QString displayName(const QString& lesId) const { return lesId; }
};

inline const LesNames& lesNames()
{
    return Seam<LesNames>::get();
}

class EgcListing {
public:
    virtual ~EgcListing() = default;
    // The reply to "ls egc.*": records which EGC files to fetch. True when
    // there are any (the link then asks for them); false closes the transfer.
    virtual bool takeListing(const QString& reply)
    {
        Q_UNUSED(reply);
        return false;
    }
};

inline EgcListing& egcListing()
{
    return Seam<EgcListing>::get();
}

// The EGC view as the EGC store fills it: a stored EGC's row goes on top at
// once, whether or not the view is shown. Installed by the mailbox views;
// uninstalled, the row appears at the view's next fill.
class EgcViewRows {
public:
    virtual ~EgcViewRows() = default;
    // The ten cells of the row (file, transceiver file, LES, service,
    // priority, bits, date and time, size, reference, routing); `red` for
    // urgent and distress. New rows are bold (unread).
    virtual void addEgcRow(const QStringList& cells, bool red)
    {
        Q_UNUSED(cells);
        Q_UNUSED(red);
    }
    // After the index was rewritten: the EGC view is filled again when shown.
    virtual void refillIfShown() {}
};

inline EgcViewRows& egcViewRows()
{
    return Seam<EgcViewRows>::get();
}
