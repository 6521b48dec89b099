#pragma once
// Reads and writes whole text files, one byte per character (Windows-1252).
// Holds no state: each call opens and closes its own file.
#include <QString>

class cFile {
public:
    // Reads the whole file into `text`. False, with `text` unchanged and
    // nothing shown, when the file cannot be read or is empty.
    bool Load(const QString& path, QString& text) const;
    // Writes `text` unchanged as the whole file (no line end added), replacing
    // an existing file only when `overwrite`. The new contents go to a side
    // copy that is renamed over the file, so a failure never leaves it
    // truncated. On failure queues a deferred message and returns false.
    bool Save(const QString& path, const QString& text, bool overwrite) const;
    // Whether the file exists (any letter case of its name).
    bool FileExists(const QString& path) const;
};
