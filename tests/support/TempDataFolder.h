#pragma once
// A fresh data folder and configuration home for one test; the registry INI
// store and the settings file land inside it, never in the user's own.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_support {

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    QString path() const { return m_dir.path(); }
    // Absolute path of a file below the folder.
    QString file(const QString& relative) const;
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;
    QString configHome() const { return m_dir.path() + QStringLiteral("/.config"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfigHome;
    bool m_hadConfigHome = false;
};

// gtest fixture holding a TempDataFolder.
class DataFolderTest : public ::testing::Test {
protected:
    TempDataFolder data;
};

} // namespace testing_support
