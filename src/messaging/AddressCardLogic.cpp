/*
 * Holds the rules of the address card: which fields a type has, which text may be entered, whether
 * the card may be saved and how it becomes a book entry. Typing is checked loosely, because
 * half-entered values must be possible, and the complete values are checked again before saving.
 * Storing changes only the book in memory, and validation and the name clash test are separate
 * calls that the caller makes first.
 */
#include "messaging/AddressCardLogic.h"

#include "core/Definitions.h"
#include "messaging/AddressValidators.h"
#include "platform/MessageBoxes.h"

namespace AddressBook {

// Built in type order, so that a destination type is directly the index of its working entry.
QList<TAddressEntry> gCardEntries = [] {
    QList<TAddressEntry> entries;
    for (int type = 0; type < kDestinationTypeCount; ++type)
        entries << freshCardEntry(type);
    return entries;
}();

namespace {

bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool breaksTheFile(const QString& text)
{
    return text.contains(QLatin1Char(':')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

CardInputVerdict refused(const QString& message = QString())
{
    return {false, message};
}

CardInputVerdict checkNumber(int type, const QString& before, const QString& after)
{
    switch (type) {
    case DestFax:
    case DestPstn: {
        // A lone "+" passes, because no digits remain to be tested; otherwise an international
        // number could not be typed from its start.
        const QString rest = after.startsWith(QLatin1Char('+')) ? after.mid(1) : after;
        return allDigits(rest) ? CardInputVerdict {} : refused();
    }
    case DestInmC: {
        // "58", the ocean digit 0 to 4, then the mobile number starting 4;
        // twelve characters in all, and a full field takes no more keys.
        if (before.size() >= 12 || after.size() > 12)
            return refused(kInmCKeyText);
        // Must come before the position tests below, which compare characters and rely on having
        // digits only.
        if (!allDigits(after))
            return refused();
        // Once "58" stands at the front, an edit may not remove or change it.
        if (before.startsWith(QStringLiteral("58")) && !after.startsWith(QStringLiteral("58")))
            return refused();
        // The position tests apply only as far as the text reaches: "583" and "5834" pass, "585"
        // fails on its third digit and "5835" on its fourth.
        if (after.size() > 2 && after.at(2) > QLatin1Char('4'))
            return refused();
        if (after.size() > 3 && after.at(3) != QLatin1Char('4'))
            return refused();
        return {};
    }
    case DestDnid:
        if (!allDigits(after))
            return refused();
        // Five digits pass and the sixth is refused with a message, while a character that is no
        // digit is refused silently above.
        if (after.size() > 5)
            return refused(kDnidKeyText);
        return {};
    case DestX25:
        return allDigits(after) ? CardInputVerdict {} : refused();
    default: // e-mail, telex, special access code: anything the file can hold
        return {};
    }
}

} // namespace

TAddressEntry freshCardEntry(int type)
{
    TAddressEntry e;
    e.DestType = qint16(type);
    // Telex starts with 5-bit format, in line with the card layout, which offers 8-bit for the
    // other types only.
    e.Bits = type == DestTelex ? Format5Bit : Format7Bit;
    e.Number = type == DestInmC ? QStringLiteral("58") : QString();
    return e;
}

void ClearCardType(int type)
{
    if (isDestinationType(type))
        gCardEntries[type] = freshCardEntry(type);
}

void clearCardEntries()
{
    for (int type = 0; type < kDestinationTypeCount; ++type)
        ClearCardType(type);
}

bool typeHasPrefix(int type)
{
    return type == DestTelex || type == DestFax || type == DestInmC || type == DestPstn || type == DestX25;
}

CardLayout cardLayoutFor(int type)
{
    static const char* const labels[kDestinationTypeCount] = {
        "E-Mail Address:", "Telex No.:",   "Telefax No.:", "Inmarsat-C Mobile No.:",
        "Telephone No.:",  "Special Access Code Service:", "DNID No.:", "X.25 No.:"};
    CardLayout l;
    // An unknown type gets the e-mail layout, which keeps the label index within the table.
    if (!isDestinationType(type))
        type = DestEmail;
    l.numberLabel = QString::fromLatin1(labels[type]);
    l.number = type == DestInmC ? QStringLiteral("58") : QString();
    l.eightBit = type != DestTelex;
    l.prefix = typeHasPrefix(type);
    l.member = type == DestDnid;
    return l;
}

CardInputVerdict checkCardInput(CardField field, int type, const QString& before, const QString& after)
{
    if (breaksTheFile(after))
        return refused();
    switch (field) {
    case CardField::Name:
        return after.contains(QLatin1Char(';')) || after.contains(QLatin1Char('/')) ? refused()
                                                                                    : CardInputVerdict {};
    case CardField::Number:
        return checkNumber(type, before, after);
    case CardField::Member:
        // The length limit keeps the conversion small: "255" passes, "256" fails on its value and
        // "0255" on its length. Empty text converts to 0 and passes, so the field can be cleared.
        if (!allDigits(after) || after.size() > 3 || after.toInt() > 255)
            return refused(kMemberText);
        return {};
    case CardField::Prefix:
        // A single digit must pass while the operator is typing; ValidateAddrCard asks for exactly
        // two.
        return allDigits(after) && after.size() <= 2 ? CardInputVerdict {} : refused();
    }
    return {};
}

QString cardExtra(const CardValues& card)
{
    // Clearing the tick drops the prefix from the entry even if its text is still in the field.
    if (typeHasPrefix(card.type))
        return card.prefixTicked ? card.prefix : QString();
    if (card.type == DestDnid)
        return card.member;
    return QString();
}

bool ValidateAddrCard(const CardValues& card)
{
    // A missing name ends the validation at once, so the number and prefix are not reported on top
    // of it.
    if (!UsefullRoutines::ValidateName(card.name, true))
        return false;
    bool ok = true;
    switch (card.type) {
    case DestEmail:
        ok = UsefullRoutines::ValidateEmailAddress(card.number, true);
        break;
    case DestFax:
    case DestPstn:
        ok = UsefullRoutines::ValidateAnyAddress(card.number, true);
        break;
    case DestInmC:
        ok = UsefullRoutines::ValidateInmCAddress(card.number, true);
        break;
    case DestDnid:
        ok = UsefullRoutines::ValidateDnidAddress(card.number, true);
        break;
    // Telex, special access code and X.25 numbers get no test of their own in this function.
    default:
        break;
    }
    // The prefix is checked whatever the number gave.
    if (typeHasPrefix(card.type) && card.prefixTicked && !card.prefix.isEmpty()
        && (card.prefix.size() != 2 || !allDigits(card.prefix))) {
        // A ticked prefix of "7" gets here, "07" does not. A ticked but empty prefix passes and is
        // stored as no extra.
        platform::msgBox(kPrefixText, platform::MbOkOnly, Definitions::gProductName);
        ok = false;
    }
    return ok;
}

QString nameExistsText(const QString& name)
{
    return QStringLiteral("Name '") + name + QStringLiteral("' already exists. Try a different name.");
}

QString cardNameClash(bool newEntry, const QString& oldName, const QString& newName)
{
    // Changing "bob" to "Bob" must stay possible; without this exception the search would find the
    // entry itself and report a clash.
    if (!newEntry && newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return QString();
    return FindEntry(newName, false) >= 0 ? nameExistsText(newName) : QString();
}

qint16 SaveCardEntry(bool newEntry, const QString& oldName, const CardValues& card)
{
    // A new entry searches for the empty name, which finds the placeholder if there is one and
    // otherwise appends. An old name no longer in the book also leads to a new entry, and a full
    // book gives -1 with nothing changed.
    const qint16 index = FindEntry(newEntry ? QString() : oldName, true);
    if (index < 0)
        return index;
    TAddressEntry& e = gAddressBook[index];
    e.Number = card.number;
    e.Name = card.name;
    e.DestType = qint16(card.type);
    e.Bits = qint16(card.format);
    // An entry changed to e-mail or a special access code keeps no prefix or
    // member from its old type: the file would carry it on for nothing.
    e.Extra = cardExtra(card);
    return index;
}

} // namespace AddressBook
