#pragma once
// What the status, identity and session parsers reach outside QtCore: the
// main window's status field, banner, menus and editor, and the controls of
// a few windows. Each hook is empty by default and an empty hook does
// nothing, so the parsers run (and are tested) without any window. The main
// window plugs them in at start-up.
//
// Showing, hiding and captioning whole windows ("WaitForm",
// "TransceiverStatusForm", "GPSStatusForm", "LinkTestForm", "Option112Form")
// goes through the reply dispatch's form hooks (link/ReplyDispatch.h), so one
// place maps form names to windows.
#include <QString>

#include <functional>

namespace LinkSession {

// A failure a parser meets that its error box reports: the error number and
// its description. Hooks may throw it (a LES list file that cannot be read);
// the parsers that own an error box catch it.
struct ReplyParseFailure {
    int number = 0;
    QString description;
};

struct Hooks {
    // MainForm.MobileStatusField: its caption, and the alarm colours (red
    // background, white text) or the normal ones.
    std::function<void(const QString& caption)> setMobileStatusField;
    std::function<void(bool alarm)> setMobileStatusFieldAlarm;
    // MainForm.Infofield gets `text`, MainForm.InfoBox is shown and the
    // window laid out again (MainFormSetUp).
    std::function<void(const QString& text)> showInfoBanner;
    // Menu items of the main window by name ("DistressMenu", "LMAlertSetting",
    // "DistressTestModeMenu", "PreferredEastMenu", "PreferredWestMenu",
    // "PreferredPacificMenu", "PreferredIndianMenu", "PreferredNoneMenu").
    std::function<void(const QString& menu, bool visible)> setMenuVisible;
    std::function<void(const QString& menu, bool enabled)> setMenuEnabled;
    std::function<void(const QString& menu, bool checked)> setMenuChecked;
    // TransceiverStatusForm.StatusOutput: the whole text, caret at the end.
    std::function<void(const QString& text)> setTransceiverStatusOutput;
    // GPSStatusForm.statusoutput: the whole text, caret at the end.
    std::function<void(const QString& text)> setGpsStatusOutput;
    // LinkTestForm.LinkTestResult's caption.
    std::function<void(const QString& text)> setLinkTestResult;
    // The text of a list of a window: "Option112Form" (AORWCombo, AORECombo,
    // PORCombo, IORCombo, DistressNatureCombo) and "DistressGeneratorLMForm"
    // (Combo1, DistressNatureCombo).
    std::function<void(const QString& form, const QString& combo, const QString& text)> setComboText;
    // MainForm.InsertToEditor: inserts at the editor's caret.
    std::function<void(const QString& text)> insertToEditor;
    // SystemInfoForm.Update.
    std::function<void()> updateSystemInfo;
    // Module1.GetLesDisplayName: "<id>, <name>" from the region's LES list
    // file. May throw ReplyParseFailure. Unplugged: the id text as given.
    std::function<QString(const QString& lesId)> lesDisplayName;
};

// The hooks in force; assign members to plug them in.
Hooks& hooks();
// Back to the empty hooks (tests).
void resetHooks();

// Calls through the hooks; nothing happens for an empty one.
void setMobileStatusField(const QString& caption);
void setMobileStatusFieldAlarm(bool alarm);
void showInfoBanner(const QString& text);
void setMenuVisible(const QString& menu, bool visible);
void setMenuEnabled(const QString& menu, bool enabled);
void setMenuChecked(const QString& menu, bool checked);
void setTransceiverStatusOutput(const QString& text);
void setGpsStatusOutput(const QString& text);
void setLinkTestResult(const QString& text);
void setComboText(const QString& form, const QString& combo, const QString& text);
void insertToEditor(const QString& text);
void updateSystemInfo();
QString lesDisplayName(const QString& lesId);

} // namespace LinkSession
