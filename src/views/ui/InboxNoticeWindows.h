#pragma once
// Installs what the inbox transfer tells the operator through, for as long
// as `owner` (the main window) lives: the message alarm window for urgent
// and distress messages, the new-message tray icon otherwise.
class QObject;

namespace InboxNoticeWindows {
void wire(QObject* owner);
} // namespace InboxNoticeWindows
