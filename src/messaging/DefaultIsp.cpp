/*
 * Reads and stores the default provider setting and lists the providers to choose from. The Cc and
 * Bcc rules come from prefixes looked up under the provider's name, and the picker's controls are
 * set from the same result the caller receives. Names come from two sources, the table in memory
 * for an ocean region and the file itself for the plain listing, so the two lists can differ.
 */
#include "messaging/DefaultIsp.h"

#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/UsefullRoutines.h"
#include "core/Windows.h"
#include "messaging/IspTable.h"
#include "messaging/StoreFiles.h"
#include "platform/MessageBoxes.h"

#include <QFile>

namespace Module1 {

namespace {
const QString kDefaultIspKey = QStringLiteral("[Default ISP]");
const QString kPicker = QStringLiteral("AddressBookForm");
} // namespace

DefaultIspRows defaultIspRows()
{
    DefaultIspRows rows;
    const QString name = FileHandling::GetIniValue(kDefaultIspKey);
    if (name.isEmpty())
        return rows;
    rows.cc = !FileHandling::GetISPElement(name, IspCcPrefix).isEmpty();
    rows.bcc = !FileHandling::GetISPElement(name, IspBccPrefix).isEmpty();
    return rows;
}

DefaultIspRows ApplyDefaultIspAddressFields()
{
    const DefaultIspRows rows = defaultIspRows();
    // Without a default provider the picker's buttons are left as they are.
    if (!FileHandling::GetIniValue(kDefaultIspKey).isEmpty() && windows().isVisible(kPicker)) {
        windows().setControlEnabled(kPicker, QStringLiteral("BccButton"), rows.bcc);
        windows().setControlEnabled(kPicker, QStringLiteral("List4"), rows.bcc);
        windows().setControlEnabled(kPicker, QStringLiteral("CcButton"), rows.cc);
        windows().setControlEnabled(kPicker, QStringLiteral("List3"), rows.cc);
    }
    return rows;
}

} // namespace Module1

namespace DefaultIsp {

QStringList namesForOcean(int ocean)
{
    QStringList names;
    for (const IspRecord& r : std::as_const(FileHandling::gIspList)) {
        if (r.Name.isEmpty())
            continue;
        // A number outside 0 to 3 gets the non-empty word "any", so each named provider passes the
        // test below. A provider with only LesEast filled is listed for region 1 but not for 0, 2
        // or 3.
        const QString les = ocean == 0   ? r.LesWest
                            : ocean == 1 ? r.LesEast
                            : ocean == 2 ? r.LesPacific
                            : ocean == 3 ? r.LesIndian
                                         : QStringLiteral("any");
        if (!les.isEmpty())
            names << r.Name;
    }
    return names;
}

bool namesInFile(QStringList* names)
{
    QStringList lines;
    int error = 0;
    if (!storefiles::readLines(FileHandling::ispFilePath(), &lines, &error))
        return false;
    // Cleared only after the read has succeeded, so a failed read leaves the caller's list as it
    // was.
    names->clear();
    // A line "Alpha|x|y" gives "Alpha"; a line without "|" is taken whole.
    for (int i = 1; i < lines.size(); ++i)
        names->append(lines.at(i).section(QLatin1Char('|'), 0, 0));
    return true;
}

QString newIspFilePath()
{
    return UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath) + QStringLiteral("newisp.dat");
}

bool copyToNewIsp()
{
    const QString target = newIspFilePath();
    // QFile::copy() refuses to overwrite an existing file, so an older copy has to be removed
    // first.
    if (QFile::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(FileHandling::ispFilePath(), target);
}

QString notListedText(const QString& name)
{
    return QStringLiteral("'") + name
        + QStringLiteral("' is not in the list of e-mail service providers. Please choose a provider from the list.");
}

bool storeDefault(const QString& name, const QStringList& listed)
{
    // The match is exact, including letter case.
    if (!name.isEmpty() && !listed.contains(name)) {
        platform::msgBox(notListedText(name), platform::MbOkOnly | platform::MbInformation, kCaption);
        return false;
    }
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), name, true);
    Module1::SetDefaultIspLes(name);
    return true;
}

} // namespace DefaultIsp
