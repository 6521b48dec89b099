/*
 * Connects the address book and mail service windows to the program's window registry and supplies
 * the functions that unload them. Both lists use the same names for the same windows, so a window
 * added to one belongs in the other too.
 */
#include "messaging/ui/AddressBookWindows.h"

#include "core/ui/WindowRegistry.h"
#include "messaging/ui/AddressBookForm.h"
#include "messaging/ui/AddressCard.h"
#include "messaging/ui/AddressListForm.h"
#include "messaging/ui/DefaultISPForm.h"
#include "messaging/ui/EMailServicesForm.h"
#include "messaging/ui/TestForm.h"

namespace AddressBookWindows {

void registerWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // The load flag is passed straight on; for this form, false returns the open window or null
    // without creating one.
    r.add(QStringLiteral("AddressBookForm"), [](bool load) -> QWidget* { return AddressBookForm::form(load); });
    r.add(QStringLiteral("AddressCard"), [](bool load) -> QWidget* { return AddressCard::form(load); });
    // Only a resolution opens it, with the item and matches of its own.
    r.add(QStringLiteral("AddressListForm"), [](bool) -> QWidget* { return AddressListForm::current(); });
    r.add(QStringLiteral("EMailServicesForm"), [](bool load) -> QWidget* { return EMailServicesForm::form(load); });
    r.add(QStringLiteral("DefaultISPForm"), [](bool load) -> QWidget* { return DefaultISPForm::form(load); });
    // The developer's reception-error counters.
    r.add(TestForm::kName, [](bool load) -> QWidget* { return TestForm::form(load); });
}

// Closes nothing itself: it returns pairs of a window name and a function for the caller to run.
// The lambdas capture nothing, so the list can be kept for any length of time.
QList<QPair<QString, std::function<void()>>> unloaders()
{
    return {
        {QStringLiteral("AddressCard"), [] { AddressCard::unload(); }},
        {QStringLiteral("AddressListForm"), [] { AddressListForm::unload(); }},
        {QStringLiteral("AddressBookForm"), [] { AddressBookForm::unload(); }},
        {QStringLiteral("DefaultISPForm"), [] { DefaultISPForm::unload(); }},
        {QStringLiteral("EMailServicesForm"), [] { EMailServicesForm::unload(); }},
        {TestForm::kName, [] { TestForm::unload(); }},
    };
}

} // namespace AddressBookWindows
