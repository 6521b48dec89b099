#pragma once
// Text, file and date routines shared by every subsystem.
#include <QString>

namespace UsefullRoutines {
// The folder with exactly one trailing separator.
QString AddBackslash(const QString& folder);
// True when the file exists.
bool CheckFileExists(const QString& path);
// The n-th field (1-based) of `text` split at the one-character separator.
QString GetField(const QString& text, int n, const QString& separator);
// Resource text `id` plus the resource-string base.
QString LoadResStringOffset(int id);
}
