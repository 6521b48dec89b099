#pragma once
// The address book's and the providers' windows, registered by name in the
// window registry ("AddressBookForm", "AddressCard", "AddressListForm",
// "EMailServicesForm", "DefaultISPForm"), the developer's "TestForm", and how each
// is unloaded.
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace AddressBookWindows {

void registerWindows();
QList<QPair<QString, std::function<void()>>> unloaders();

} // namespace AddressBookWindows
