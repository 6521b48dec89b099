#pragma once
// The settings file Kestrova.ini, held in memory and written whole.
#include <QString>

namespace FileHandling {
// The value of a key written with its brackets ("[inbox]"); "" when absent.
QString GetIniValue(const QString& key);
// Stores a value (and writes the file when `save`); 1 on success, 0 on failure.
int SetIniValue(const QString& key, const QString& value, bool save);
}
