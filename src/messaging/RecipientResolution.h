#pragma once
// Turning the recipients typed into a composer row into address-book names:
// an item that equals a name, or that only one entry contains (in its name or
// number), becomes that entry's name; an item several entries contain is
// settled by the operator; an item no entry contains may be added to the book
// or is removed.
//
// Each resolution keeps its own state. It runs item by item until one needs
// the operator to choose among several matches, then waits (the dialog is
// not modal for the event loop) until choose() or keepAsTyped() lets it go on.
#include <QString>
#include <QStringList>

namespace AddressBook {

// The text trimmed of blanks and split at every `delimiter`; the parts are
// not trimmed and empty parts remain. A blank text gives no parts.
QStringList SplitList(const QString& text, const QString& delimiter);

struct Matches {
    bool found = false;
    QStringList names; // in book order
};
// The one entry whose name equals the item (letter case ignored), or else
// every entry whose number or name contains it.
Matches FindMatches(const QString& item);

class RecipientResolution {
public:
    struct Result {
        bool allFound = false;
        QStringList items; // a removed item is an empty text in its place
    };

    RecipientResolution(const QString& text, const QString& delimiter, bool ask);
    virtual ~RecipientResolution() = default;
    RecipientResolution(const RecipientResolution&) = delete;
    RecipientResolution& operator=(const RecipientResolution&) = delete;

    // Settles the items from the current one on. True when all are settled;
    // false when it waits for the operator's choice.
    bool run();
    bool waiting() const { return m_waiting; }
    // The item waiting and the names it matches.
    QString pendingItem() const;
    QStringList pendingMatches() const { return m_pending.names; }
    // The waiting item becomes `name` (removed when empty), or stays as typed;
    // then the resolution runs on (returns as run()).
    bool choose(const QString& name);
    bool keepAsTyped();

    const Result& result() const { return m_result; }

    inline static const QString kAskCaption = QStringLiteral("Info");
    static QString askText(const QString& item);

protected:
    // The address card is open: no question about adding is asked.
    virtual bool cardOpen() const { return false; }
    // The choice among matches is already open for another resolution: the
    // item stays as typed.
    virtual bool chooserOpen() const { return false; }
    // Opens the address card for a new entry of that name; true when the
    // item may stay as typed.
    virtual bool addNewEntryDialog(const QString& name)
    {
        Q_UNUSED(name);
        return false;
    }

private:
    bool m_ask;
    int m_next = 0;
    bool m_waiting = false;
    Matches m_pending;
    Result m_result;
};

} // namespace AddressBook
