/*
 * Resolves typed recipients by alternating between a resolution object and the address windows.
 * The resolution runs until an item needs a choice; the chooser's answer goes back into it, and
 * this repeats until nothing waits. Then the caller's callback receives the result.
 */
#include "messaging/ui/RecipientResolver.h"
#include "core/ui/WindowRegistry.h"

#include "messaging/ui/AddressCard.h"
#include "messaging/ui/AddressListForm.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace AddressBook {
namespace {

class WindowResolution : public RecipientResolution {
public:
    using RecipientResolution::RecipientResolution;

protected:
    bool cardOpen() const override { return AddressCard::isOpen(); }
    bool chooserOpen() const override { return AddressListForm::isOpen(); }
    bool addNewEntryDialog(const QString& name) override { return AddressCard::AddNewEntryDialog(name); }
};

// Calls itself again from the chooser's callback, so each answer leads to the next question or to
// the result. The callback's shared pointer keeps the resolution alive after ResolveRecipients has
// returned.
void goOn(const std::shared_ptr<WindowResolution>& resolution, const ResolveDone& done)
{
    if (!resolution->waiting()) {
        // An empty callback is allowed; the result is then dropped.
        if (done)
            done(resolution->result());
        return;
    }
    AddressListForm::open(WindowRegistry::mainWindow(), resolution->pendingItem(), resolution->pendingMatches(),
                          [resolution, done](bool taken, const QString& name) {
                              if (taken)
                                  resolution->choose(name);
                              else
                                  resolution->keepAsTyped();
                              goOn(resolution, done);
                          });
}

} // namespace

bool AddNewEntryDialog(const QString& name)
{
    return AddressCard::AddNewEntryDialog(name);
}

void ResolveRecipients(const QString& text, const QString& delimiter, bool ask, ResolveDone done)
{
    auto resolution = std::make_shared<WindowResolution>(text, delimiter, ask);
    resolution->run();
    goOn(resolution, done);
}

} // namespace AddressBook
