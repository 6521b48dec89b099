/*
 * Turns a typed recipient list into address-book names, pausing when an item fits several entries.
 * run() works through the items from m_next and returns false when a choice is needed; choose() or
 * keepAsTyped() settles that item and resumes. True means that the list is finished.
 */
#include "messaging/RecipientResolution.h"

#include "messaging/AddressBook.h"
#include "platform/MessageBoxes.h"

namespace AddressBook {

QStringList SplitList(const QString& text, const QString& delimiter)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    return trimmed.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

// A full name match wins over partial ones, so "Bob" is settled even if "Bobby" exists. An empty
// item would match every entry, which is why run() skips those.
Matches FindMatches(const QString& item)
{
    Matches m;
    const QString wanted = item.toUpper();
    for (const TAddressEntry& e : std::as_const(gAddressBook)) {
        if (e.Name.toUpper() == wanted) {
            m.found = true;
            m.names = {e.Name};
            return m;
        }
    }
    for (const TAddressEntry& e : std::as_const(gAddressBook)) {
        if (e.Number.toUpper().contains(wanted) || e.Name.toUpper().contains(wanted))
            m.names << e.Name;
    }
    m.found = !m.names.isEmpty();
    return m;
}

RecipientResolution::RecipientResolution(const QString& text, const QString& delimiter, bool ask)
    : m_ask(ask)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_next = 0;
        return;
    }
    m_result.allFound = true;
    m_result.items = trimmed.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Drops one empty item left by a closing delimiter; empty items elsewhere stay.
    if (!m_result.items.isEmpty() && m_result.items.last().isEmpty())
        m_result.items.removeLast();
}

QString RecipientResolution::askText(const QString& item)
{
    return QStringLiteral("Do you want to add ") + item + QStringLiteral(" to the address book ?");
}

QString RecipientResolution::pendingItem() const
{
    return m_waiting ? m_result.items.at(m_next) : QString();
}

bool RecipientResolution::run()
{
    if (m_waiting)
        return false;
    // The position is a member, so a later call goes on where this one stopped.
    for (; m_next < m_result.items.size(); ++m_next) {
        QString& item = m_result.items[m_next];
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        const Matches matches = FindMatches(item);
        if (!matches.found) {
            // Stays false even if the user then adds the entry.
            m_result.allFound = false;
            if (m_ask && !cardOpen()) {
                const int answer = platform::msgBox(askText(item), platform::MbYesNoCancel | platform::MbQuestion,
                                                    kAskCaption);
                // Refusing, or not completing the dialog, blanks the item but keeps its place in
                // the list.
                if (answer != platform::MbResultYes || !addNewEntryDialog(item))
                    item.clear();
            }
        } else if (matches.names.size() == 1) {
            item = matches.names.first();
        } else if (!chooserOpen()) {
            m_pending = matches;
            m_waiting = true;
            return false;
        }
    }
    return true;
}

bool RecipientResolution::choose(const QString& name)
{
    if (!m_waiting)
        return run();
    m_result.items[m_next] = name;
    m_waiting = false;
    // Without this step run() would look up the same item again and could stop at it once more.
    ++m_next;
    return run();
}

bool RecipientResolution::keepAsTyped()
{
    if (!m_waiting)
        return run();
    m_waiting = false;
    ++m_next;
    return run();
}

} // namespace AddressBook
