#include "messaging/ui/RecipientResolver.h"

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

QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MainForm"))
            return w;
    }
    return nullptr;
}

void goOn(const std::shared_ptr<WindowResolution>& resolution, const ResolveDone& done)
{
    if (!resolution->waiting()) {
        if (done)
            done(resolution->result());
        return;
    }
    AddressListForm::open(mainWindow(), resolution->pendingItem(), resolution->pendingMatches(),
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
