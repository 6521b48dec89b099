#pragma once
// Error boxes with the file-error advice.
#include <QString>

namespace ErrorHandling {
// The advice text for a file error number, or "".
QString GetFileErrorText(int number, const QString& fileName);
}
