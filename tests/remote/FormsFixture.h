#pragma once
// A data folder with a forms folder ("html"), an in-memory registry and a
// fresh program state, for the forms server's tests.
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "remote/cHttpServerProcessing.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>

namespace forms_test {

class FormsFixture : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::resetIniState();
        QDir().mkpath(data.file(QStringLiteral("html")));
    }
    void TearDown() override
    {
        FileHandling::resetIniState();
        Module1::ResetProgramState();
    }

    void page(const QString& name, const QByteArray& text) const { data.write(QStringLiteral("html/") + name, text); }
    QString formsFolder() const { return data.file(QStringLiteral("html")); }
    void setting(const QString& section, const QString& key, const QString& value)
    {
        registry.store.setValue(section, key, value);
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
};

// The request text of a GET.
inline QString get(const QString& target)
{
    return QStringLiteral("GET ") + target + QStringLiteral(" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

} // namespace forms_test
