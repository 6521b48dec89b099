#pragma once
// Error boxes with the file-error advice.
//
// A procedure that handles its own failure reports it as
//   "(<Object>.<Procedure>) Error '<n>': <description>." CR LF <advice>
// captioned "Error <n>", with one OK button; outside a user action the same
// text goes to the deferred message-box queue instead. The numbers are the
// classic run-time error numbers the advice texts switch on.
#include <QFileDevice>
#include <QString>

class QObject;

namespace ErrorHandling {

enum ErrorNumber : int {
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrDeviceIo = 57,
    ErrFileAlreadyExists = 58,
    ErrDiskFull = 61,
    ErrTooManyFiles = 67,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

// The advice text for a file error number, or "".
QString GetFileErrorText(int number, const QString& fileName);

// Shows the first line of `reply` that starts with "ERROR" (after a CR LF),
// then an empty line and `leadText`, captioned `title` + " Error". True when
// the reply held such a line; otherwise nothing is shown. `owner` is the
// window the box belongs to (the presenter parents it).
bool ShowReplyError(const QString& reply, QObject* owner, const QString& title, const QString& leadText);

// "(<procedure>) Error '<n>': <description>." CR LF + the file advice for
// `fileName` ("<Unknown file name>" when empty) + `closing`. `procedure` is
// "Object.Procedure" or a bare module procedure name.
QString procedureErrorText(const QString& procedure, int number, const QString& description,
                           const QString& fileName = QString(), const QString& closing = QString());
// Shows procedureErrorText() in a box captioned "Error <n>" with one OK button.
void ShowProcedureError(const QString& procedure, int number, const QString& description,
                        const QString& fileName = QString(), const QString& closing = QString());
// The same text through the deferred message-box queue, titled "Error <n>",
// for failures outside a user action.
void QueueProcedureError(const QString& procedure, int number, const QString& description,
                         const QString& fileName = QString(), const QString& closing = QString());

// "(<procedure>) Error: Not enough disk space.", then CR LF and `closing` when
// one is given.
QString diskFullText(const QString& procedure, const QString& closing = QString());
// Shows diskFullText() captioned "Error 61" with one OK button.
void ShowDiskFullError(const QString& procedure, const QString& closing = QString());

// The classic number for a failed file operation. `path` (the file the
// operation was on) lets an open, rename or remove failure be told apart:
// missing folder, missing file, no access.
int fileErrorNumber(QFileDevice::FileError error, const QString& path = QString());
int fileErrorNumber(const QFileDevice& file);
// The same for an errno of a failed read of `path`: a missing file in an
// existing folder is "File not found", a missing folder "Path not found".
int fileErrorNumberFromErrno(int err, const QString& path);
// The standard description of a number ("File not found", "Disk full", ...).
QString errorDescription(int number);

} // namespace ErrorHandling
