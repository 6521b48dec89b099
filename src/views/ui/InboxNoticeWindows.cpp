#include "views/ui/InboxNoticeWindows.h"

#include "messaging/ReceivedMessageNotices.h"
#include "safety/ui/AlarmWindows.h"
#include "views/ui/MailboxViews.h"
#include "views/ui/NewMessageForm.h"

#include <QObject>
#include <QWidget>

namespace InboxNoticeWindows {
namespace {

class Notices : public ReceivedMessageNotices {
public:
    void raiseAlarm(bool distress) override { DistressMessageForm::start(distress ? 3 : 2); }
    void showNewMessageIcon() override { NewMessageForm::showIcon(); }
    void addInboxRow(const InboxRow& row) override
    {
        // The row the message's index line gives, as a fill would show it.
        if (MailboxViews* views = MailboxViews::current())
            views->addInboxRow(QStringList {row.transceiverFile, row.les, row.priority, row.presentation,
                                            row.dateTime, row.size, row.reference, row.routing,
                                            QStringLiteral("No"), row.messageFile}
                                   .join(QLatin1Char(':')));
    }
};

// Lives as the owner's child, so the installation ends with the owner.
class Holder : public QObject {
public:
    explicit Holder(QObject* owner)
        : QObject(owner)
    {
        setObjectName(QStringLiteral("InboxNotices"));
    }

private:
    Notices m_notices;
    Seam<ReceivedMessageNotices>::Installation m_installed {m_notices};
};

} // namespace

void wire(QObject* owner)
{
    // The notice's stand-in for the tray icon goes into the owner's status bar.
    if (auto* window = qobject_cast<QWidget*>(owner))
        NewMessageForm::setMainWindow(window);
    if (!owner->findChild<QObject*>(QStringLiteral("InboxNotices"), Qt::FindDirectChildrenOnly))
        new Holder(owner);
}

} // namespace InboxNoticeWindows
