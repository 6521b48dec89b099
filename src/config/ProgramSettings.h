#pragma once
// The program's own options in the registry section "Settings": the printer
// (the transceiver's or the PC's, and the transceiver printer's page layout),
// the new-message notice, remote configuration, automatic printing and the
// defaults of messages sent from electronic forms. Other parts only read them.
#include <QString>

namespace ProgramSettings {

inline const QString kSettingsForm = QStringLiteral("SettingsForm");

struct Key {
    const char* name;
    const char* defaultValue;
};
inline constexpr Key kUseMesPrinter {"UseMesPrinter", "0"};
inline constexpr Key kPageLines {"PageLines", "53"};
inline constexpr Key kLineWidth {"LineWidth", "70"};
inline constexpr Key kWrapMargin {"WrapMargin", "3"};
inline constexpr Key kNewMessageNotify {"NewMessageNotify", "1"};
inline constexpr Key kAllowRemoteConfig {"AllowRemoteConfig", "1"};
inline constexpr Key kPrintIncomingMsg {"PrintIncomingMsg", "0"};
inline constexpr Key kPrintEgcs {"PrintEgcs", "0"};
inline constexpr Key kPrintMsgConf {"PrintMsgConf", "0"};
inline constexpr Key kDefaultMsgAddress {"DefaultMsgAddress", ""};
inline constexpr Key kDefaultMsgType {"DefaultMsgType", ""};
inline constexpr Key kDefaultMsgFormat {"DefaultMsgFormat", ""};

QString read(const Key& key);
void store(const Key& key, const QString& value);
// "True", "False" or a number (0 false); any other text reads false.
bool readBool(const Key& key);
// A check-box key: not 0.
bool readFlag(const Key& key);

// The nine lines that set the transceiver printer's layout, one text
// without a line end after the last.
QString printerLayoutBlock(const QString& pageLines, const QString& lineWidth, const QString& wrapMargin);

// The help texts of the printer tab.
QString mobilePrinterHelp();
QString pcPrinterHelp();
QString pageLinesHelp(const QString& pageLines);
QString lineWidthHelp(const QString& lineWidth, const QString& wrapMargin);
QString wrapMarginHelp(const QString& wrapMargin);

inline const QString kResetHotListQuestion = QStringLiteral("Are you sure you want to reset the hotlist ?");
inline const QString kResetHotListCaption = QStringLiteral("Reset HotList ?");

} // namespace ProgramSettings
