#pragma once
// What the menu commands need from the other subsystems before they can act:
// the windows they show, the reply parsers that close their busy boxes, the
// configuration actions behind the lock and the password dialog in front of
// it. StandInSubsystems plugs a do-nothing stand-in for each while it lives,
// so a fixture can run the commands as a program with every subsystem built,
// and withdraw one need to see its commands held back.
#include "link/ReplyDispatch.h"
#include "shell/ConfigLock.h"
#include "shell/ui/MainForm.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

namespace command_needs {

// The windows other subsystems register for the menu commands.
inline const QStringList kWindows {
    QStringLiteral("VesselDataForm"),        QStringLiteral("SettingsForm"),
    QStringLiteral("DefaultISPForm"),        QStringLiteral("DefaultLESForm"),
    QStringLiteral("TestSoundForm"),         QStringLiteral("TransmitPasswordForm"),
    QStringLiteral("ConfigPasswordForm"),    QStringLiteral("RemotePasswordForm"),
    QStringLiteral("LESConfigForm"),         QStringLiteral("TransceiverStatusForm"),
    QStringLiteral("GPSStatusForm"),         QStringLiteral("LinkTestForm"),
    QStringLiteral("PositionForm"),          QStringLiteral("LatestDistressForm"),
    QStringLiteral("Option112Form"),         QStringLiteral("SetLocalTimeForm"),
    QStringLiteral("DistressGeneratorLMForm"), QStringLiteral("DistressInfoForm"),
    QStringLiteral("EMailServicesForm"),     ConfigLock::kVerifyDialog,
};

// The reply rows whose parsers close the busy boxes of the menu commands.
inline const QList<ReplyDispatch::Row> kRows {
    ReplyDispatch::Row::StW, ReplyDispatch::Row::RuG,      ReplyDispatch::Row::StM, ReplyDispatch::Row::SeP,
    ReplyDispatch::Row::StA, ReplyDispatch::Row::SeMQuery, ReplyDispatch::Row::SeZ, ReplyDispatch::Row::StN,
};

class StandInSubsystems {
public:
    StandInSubsystems()
    {
        for (const QString& name : kWindows) {
            auto window = std::make_unique<QDialog>();
            window->setObjectName(name);
            QPointer<QDialog> guard(window.get());
            MainForm::registerWindow(name, [guard](bool) -> QWidget* { return guard; });
            m_windows.push_back(std::move(window));
        }
        for (ReplyDispatch::Row row : kRows) {
            if (!ReplyDispatch::hasHandler(row)) {
                ReplyDispatch::setHandler(row, [](const QString&) {});
                m_rows.append(row);
            }
        }
        // Only the halves nobody has plugged yet: the shell plugs its own.
        for (int code = 0; code < ConfigLock::kActionCount; ++code) {
            ConfigLock::Action& action = ConfigLock::action(code);
            if (!action.direct)
                action.direct = [] {};
            if (!action.afterPassword)
                action.afterPassword = [] {};
        }
    }
    ~StandInSubsystems()
    {
        for (const QString& name : kWindows)
            MainForm::registerWindow(name, nullptr);
        for (ReplyDispatch::Row row : m_rows)
            ReplyDispatch::setHandler(row, nullptr);
    }
    StandInSubsystems(const StandInSubsystems&) = delete;
    StandInSubsystems& operator=(const StandInSubsystems&) = delete;

    QDialog* window(const QString& name) const
    {
        for (const auto& w : m_windows) {
            if (w->objectName() == name)
                return w.get();
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<QDialog>> m_windows;
    QList<ReplyDispatch::Row> m_rows;
};

} // namespace command_needs
