#pragma once
// Shared set-up of the session parser tests: the program's state as a fresh
// start has it, English month names, and the main window and the other
// windows recording what the parsers asked of them.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "link/StatusReplies.h"
#include "link/TransceiverIdentity.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"

#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace session_test {

inline const QString STX = QString(QChar(2));
inline const QString ETX = QString(QChar(3));

// Lines joined with CR LF, then the prompt CR LF ": ".
inline QString reply(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n: ");
}

// The main window and the windows by name, installed for the recorder's
// lifetime. The controls the parsers fill are also kept by what they are.
class WindowRecorder : public testing_support::RecordingLinkView, public testing_support::RecordingWindows {
public:
    QString transceiverStatusOutput; // TransceiverStatusForm.StatusOutput
    QString gpsStatusOutput;         // GPSStatusForm.statusoutput
    QStringList linkTestResults;     // LinkTestForm.LinkTestResult, each text set
    QMap<QString, QString> combos;   // "Form.Combo" -> text, the lists of the other windows
    int systemInfoUpdates = 0;       // refreshes of SystemInfoForm

    void setControlText(const QString& form, const QString& control, const QString& text) override
    {
        RecordingWindows::setControlText(form, control, text);
        if (form == QLatin1String("TransceiverStatusForm") && control == QLatin1String("StatusOutput"))
            transceiverStatusOutput = text;
        else if (form == QLatin1String("GPSStatusForm") && control == QLatin1String("statusoutput"))
            gpsStatusOutput = text;
        else if (form == QLatin1String("LinkTestForm") && control == QLatin1String("LinkTestResult"))
            linkTestResults << text;
        else
            combos[form + u'.' + control] = text;
    }
    void refresh(const QString& form) override
    {
        RecordingWindows::refresh(form);
        if (form == QLatin1String("SystemInfoForm"))
            ++systemInfoUpdates;
    }
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Definitions::initVocabularies();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        Module1::ResetProgramState();
    }

    static CSession& session() { return *Module1::gSession; }

    // The texts waiting in the deferred message-box queue.
    static QStringList queuedBoxes()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }

    // A fresh recorder in place of the one so far (what an earlier reply
    // asked of the windows is forgotten).
    void restartRecording()
    {
        m_recorder.reset();
        m_recorder.emplace();
    }

private:
    std::optional<WindowRecorder> m_recorder {std::in_place};

protected:
    WindowRecorder& windows = *m_recorder;
};

} // namespace session_test
