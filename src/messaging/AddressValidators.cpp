/*
 * Checks the complete values of an address card, one function per kind of value. Failures either
 * go to the message queue or are handed back as text, as the caller chooses; the e-mail check
 * instead asks the operator and uses the answer as its result.
 */
#include "messaging/AddressValidators.h"

#include "core/MessageQueue.h"
#include "platform/MessageBoxes.h"

namespace UsefullRoutines {
namespace {

const QString kAddressFailure = QStringLiteral("Address failure");

// The text is handed back only when nothing is shown, and `message` may then be null. The constant
// false lets a validator return this call directly.
bool refuse(const QString& text, const QString& title, bool show, QString* message)
{
    if (show)
        Module1::QueueMessageBox(text, title);
    else if (message)
        *message = text;
    return false;
}

} // namespace

bool ValidateName(const QString& text, bool show, QString* message)
{
    if (!text.isEmpty())
        return true;
    return refuse(kNameEmptyText, QStringLiteral("Name failure"), show, message);
}

bool ValidateEmailAddress(const QString& text, bool show, QString* message)
{
    Q_UNUSED(message);
    // Lacking either character leads to the question, and Yes accepts the address. Without `show`
    // it is refused and `message` stays untouched.
    if (text.contains(QLatin1Char('.')) && text.contains(QLatin1Char('@')))
        return true;
    if (!show)
        return false;
    return platform::msgBox(QStringLiteral("E-mail addresses must have an '@' character. Continue anyway?"),
                            platform::MbYesNo | platform::MbQuestion, kAddressFailure)
        == platform::MbResultYes;
}

bool ValidateInmCAddress(const QString& text, bool show, QString* message)
{
    if (text.size() != 12)
        return refuse(kInmCLengthText, kAddressFailure, show, message);
    // The third digit runs from 0 to 4 and the fourth is 4, matching what checkCardInput lets the
    // operator type.
    static const QStringList starts {QStringLiteral("5804"), QStringLiteral("5814"), QStringLiteral("5824"),
                                     QStringLiteral("5834"), QStringLiteral("5844")};
    for (const QString& start : starts) {
        if (text.startsWith(start))
            return true;
    }
    return refuse(kInmCStartText, kAddressFailure, show, message);
}

bool ValidateDnidAddress(const QString& text, bool show, QString* message)
{
    // Only the length counts here, so an empty number passes.
    if (text.size() <= 5)
        return true;
    return refuse(kDnidLengthText, kAddressFailure, show, message);
}

bool ValidateAnyAddress(const QString& text, bool show, QString* message)
{
    Q_UNUSED(text);
    Q_UNUSED(show);
    Q_UNUSED(message);
    return true;
}

} // namespace UsefullRoutines
