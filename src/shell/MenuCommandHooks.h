#pragma once
// What the main window's menu commands need from dialogs built elsewhere:
// filling a dialog's lists before it is shown. Each subsystem plugs in its
// own; an empty hook does nothing. Windows that are only shown go through the
// main window's window registry by name instead (MainForm::registerWindow).
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace MenuCommandHooks {

struct Hooks {
    // DistressGeneratorLMForm: its nature list DistressNatureCombo is cleared
    // and given `natures`. The "st -n" reply shows the dialog later.
    std::function<void(const QStringList& natures)> fillDistressGeneratorNatures;
    // DistressInfoForm: Label1 gets `label`, then the window is shown without
    // waiting for it.
    std::function<void(const QString& label)> showDistressInfo;
    // Option112Form: DistressNatureCombo gets `natures`; AORWCombo,
    // AORECombo, PORCombo and IORCombo get regionRows[0] to [3]. Not shown:
    // the alert-LES reply shows it.
    std::function<void(const QStringList& natures, const QList<QStringList>& regionRows)> fillOption112Form;
    // LESConfigForm: LesList(0) to LesList(3) get regionRows[0] to [3],
    // EditButton(0) to EditButton(3) are disabled, and it is shown without
    // waiting for it.
    std::function<void(const QList<QStringList>& regionRows)> showLesConfigForm;
    // DefaultLESForm: LesList(i) gets regionRows[i] and then the text
    // texts[i]; shown without waiting for it.
    std::function<void(const QList<QStringList>& regionRows, const QStringList& texts)> showDefaultLesForm;
    // DNIDPUProgramForm (ads false) or DNIDADSProgramForm (ads true): created
    // when it does not exist, StartCheck ("Immediately") set to 1, StartHour
    // and StartMinute disabled. Runs before the configuration lock.
    std::function<void(bool ads)> prepareDnidProgramForm;
};

Hooks& hooks();
void resetHooks();

} // namespace MenuCommandHooks
