#pragma once
// The forms the Forms menu lists: the ".htm" pages of the forms folder, each
// with its title as caption, at most 64 of them.
#include <QList>
#include <QString>

namespace ElectronicFormsFolder {

inline constexpr int kMaxForms = 64;

struct Form {
    QString caption;
    QString fileName;
};

struct Listing {
    bool folderExists = false;
    QList<Form> forms;
    // A 65th form was found: the walk ended at 64.
    bool tooMany = false;
    // A file could not be read: the walk ended with the forms before it.
    bool failed = false;
};

// The forms folder (the data folder and ElectronicForms "Dir", default "html").
QString folder();

// Walks the folder in name order: a form is a file of more than 0 bytes whose
// name ends in ".htm" in small letters.
Listing scan(const QString& folder);

// The caption of a form: the text of its <title> element when that holds
// anything, else the file name without its extension.
QString caption(const QString& pageText, const QString& fileName);

// The text of the box shown when more than 64 forms are found.
QString tooManyText(const QString& folder);

// How "LocalIP" stands in a URL: an IPv6 address in brackets; for a
// listener on every address ("0.0.0.0", "::" or none), the loopback address
// it answers on.
QString urlHost(const QString& localIp);

// The address the browser opens a form at: "http://", "LocalIP", ":" and the
// port unless "LocalPort" is exactly "80", "/" and the file name. The port is
// the one listened on when the server listens (it differs from the setting
// only for "0").
QString formAddress(const QString& fileName, quint16 listeningPort);

} // namespace ElectronicFormsFolder
