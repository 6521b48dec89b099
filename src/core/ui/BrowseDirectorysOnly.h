#pragma once
// The folder picker: folders only, opening at a given folder.
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace BrowseDirectorysOnly {

// Opens the picker modal to `owner` and returns at once; `chosen` runs once
// when it closes, with the chosen folder's full path (native separators) or
// "" when the operator cancels. `initialFolder` may use "\" or "/"; the picker
// opens in it when it exists, and accepting at once chooses it. The returned dialog deletes itself when closed.
QFileDialog* BrowseForFolder(QWidget* owner, const QString& title, const QString& initialFolder,
                             std::function<void(const QString& folder)> chosen);

} // namespace BrowseDirectorysOnly
