#pragma once
// The default e-mail service provider ("[Default ISP]") as the windows see
// it: which composer rows it allows, which providers can be chosen in an
// ocean region, and the plain listing of "isp.dat" the provider editor shows
// after the configuration password.
#include <QString>
#include <QStringList>

namespace Module1 {

struct DefaultIspRows {
    bool cc = false;
    bool bcc = false;
};
// The Cc row is offered only when the default provider has a Cc prefix, the
// Bcc row only with a Bcc prefix; neither without a default provider. While
// the address picker is open its Cc and Bcc buttons and lists follow the
// same rule. Returns the rows for the main window's layout.
DefaultIspRows ApplyDefaultIspAddressFields();
// The same rule without touching any window.
DefaultIspRows defaultIspRows();

} // namespace Module1

namespace DefaultIsp {

// The providers usable in the ocean region (0 West, 1 East, 2 Pacific, 3
// Indian: those with a LES there); region 4 and above lists all. Names of the
// table in memory, not empty.
QStringList namesForOcean(int ocean);
// The name of each provider line of "isp.dat" (up to the first "|"), the
// first line skipped; an empty line gives an empty name. False when the file
// cannot be read.
bool namesInFile(QStringList* names);
// Copies "isp.dat" to "newisp.dat" in the data folder, replacing an older copy.
bool copyToNewIsp();
QString newIspFilePath();

// Stores `name` as "[Default ISP]" (saving the settings file) and gives each
// region the provider's LES. Refused, with a message and nothing changed,
// for a name that is not one of `listed` (the empty name clears the default).
bool storeDefault(const QString& name, const QStringList& listed);
QString notListedText(const QString& name);
inline const QString kCaption = QStringLiteral("Set Default ISP");
inline const QString kLoadErrorText = QStringLiteral("Error loading ISP list");

} // namespace DefaultIsp
