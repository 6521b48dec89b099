// Time to open the address picker and to resolve one typed recipient row
// with address books of 1,000 and 10,000 entries: the picker reads
// "address.dat" and fills its four lists; the resolution settles a row of an
// exact name, a unique part of a number and a name nobody has (asked nothing).
// Each is warmed up, repeated and printed as min/median/max in milliseconds.
// Run by hand: build/bin/addressbook_bench [--quick]
#include "BenchTiming.h"
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "messaging/AddressBook.h"
#include "messaging/ComposerAddressRows.h"
#include "messaging/RecipientResolution.h"
#include "messaging/ui/AddressBookForm.h"
#include "shell/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

class Rows : public ComposerAddressRows {
public:
    QString rowText(Row row) const override
    {
        return row == To ? QStringLiteral("Contact 17;Contact 42;Contact 4711;") : QString();
    }
};

void writeBook(const QString& path, int entries)
{
    QByteArray bytes;
    for (int i = 0; i < entries; ++i)
        bytes += "Contact " + QByteArray::number(i) + ":Fax:7:+47" + QByteArray::number(20000000 + i * 7) + "\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

void measure(const char* what, int entries, int repeats, const std::function<void()>& run)
{
    const bench::Spread s = bench::timeRuns(repeats, 1, run);
    std::printf("%-28s %6d entries  min %8.2f  median %8.2f  max %8.2f ms\n", what, entries, s.min, s.median, s.max);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int repeats = quick ? 3 : 15;

    Definitions::gProductName = QStringLiteral("Kestrova");
    Module1::ResetProgramState();
    QTemporaryDir dir;
    Module1::gConfiguration->DataPath = dir.path();
    FileHandling::ReadIniFile();
    QDir().mkpath(dir.filePath(QStringLiteral("Addressbook")));
    FileHandling::SetIniValue(QStringLiteral("[addressbook]"), dir.filePath(QStringLiteral("Addressbook")), false);
    Rows rows;
    Seam<ComposerAddressRows>::Installation installed {rows};

    for (int entries : {1000, 10000}) {
        writeBook(dir.filePath(QStringLiteral("Addressbook/address.dat")), entries);
        measure("open the picker", entries, repeats, [] {
            AddressBookForm::ShowAddressPicker(QStringLiteral("TO"));
            AddressBookForm::unload();
        });
        AddressBook::ReadAddressBookFile();
        measure("resolve a row of three", entries, repeats, [] {
            AddressBook::RecipientResolution r(QStringLiteral("contact 17; +4720000049 ;nobody"), QStringLiteral(";"),
                                               false);
            r.run();
        });
    }
    Module1::ResetProgramState();
    return 0;
}
