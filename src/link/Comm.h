#pragma once
// The serial port's number and line settings as the settings file keeps them,
// and opening the link's port with them.
#include <QString>
#include <QtGlobal>

namespace Comm {
// "[COM port]" when it reads as a number from 1 to 16, else 1.
quint8 GetComPortSetting();
// "[COM Settings]" when it is 10 to 12 characters long, else "4800,n,8,1".
QString GetComSettings();
// (Re)opens the link's port (LinkPort::device()) with these settings. True when
// it is open; on any failure the port is left closed and nothing is shown.
bool OpenComPort(quint8 port, const QString& settings);
// Whether the port exists. Decided from the device node alone, without
// opening anything: the link's own port stays open while the list is built.
bool IsComPortAvailable(qint16 port);
} // namespace Comm
