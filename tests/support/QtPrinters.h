#pragma once
// Readable gtest output for Qt values.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);
void PrintTo(const QStringList& l, std::ostream* os);
void PrintTo(const QDateTime& d, std::ostream* os);
void PrintTo(const QVariant& v, std::ostream* os);
