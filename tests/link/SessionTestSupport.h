#pragma once
// Shared set-up of the session parser tests: a fresh session, queue and
// configuration, English month names, and every window hook recording what
// the parsers asked of the windows.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "link/SessionHooks.h"
#include "link/StatusReplies.h"
#include "link/TransceiverIdentity.h"
#include "support/QtPrinters.h"

#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace session_test {

inline const QString STX = QString(QChar(2));
inline const QString ETX = QString(QChar(3));

// Lines joined with CR LF, then the prompt CR LF ": ".
inline QString reply(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n: ");
}

struct WindowRecorder {
    QStringList statusField;
    QList<bool> statusAlarm;
    QStringList banners;
    QMap<QString, bool> menuVisible;
    QMap<QString, bool> menuEnabled;
    QMap<QString, bool> menuChecked;
    QString transceiverStatusOutput;
    QString gpsStatusOutput;
    QStringList linkTestResults;
    QMap<QString, QString> combos; // "Form.Combo" -> text
    QString editor;
    int systemInfoUpdates = 0;
    QStringList shown;
    QStringList hidden;
    QMap<QString, QString> captions;
    QStringList visible;

    void install()
    {
        LinkSession::Hooks& h = LinkSession::hooks();
        h.setMobileStatusField = [this](const QString& c) { statusField << c; };
        h.setMobileStatusFieldAlarm = [this](bool a) { statusAlarm << a; };
        h.showInfoBanner = [this](const QString& t) { banners << t; };
        h.setMenuVisible = [this](const QString& m, bool v) { menuVisible[m] = v; };
        h.setMenuEnabled = [this](const QString& m, bool v) { menuEnabled[m] = v; };
        h.setMenuChecked = [this](const QString& m, bool v) { menuChecked[m] = v; };
        h.setTransceiverStatusOutput = [this](const QString& t) { transceiverStatusOutput = t; };
        h.setGpsStatusOutput = [this](const QString& t) { gpsStatusOutput = t; };
        h.setLinkTestResult = [this](const QString& t) { linkTestResults << t; };
        h.setComboText = [this](const QString& f, const QString& c, const QString& t) {
            combos[f + u'.' + c] = t;
        };
        h.insertToEditor = [this](const QString& t) { editor += t; };
        h.updateSystemInfo = [this] { ++systemInfoUpdates; };
        ReplyDispatch::Hooks& d = ReplyDispatch::hooks();
        d.isVisible = [this](const QString& f) { return visible.contains(f); };
        d.show = [this](const QString& f) {
            shown << f;
            if (!visible.contains(f))
                visible << f;
        };
        d.hide = [this](const QString& f) {
            hidden << f;
            visible.removeAll(f);
        };
        d.setCaption = [this](const QString& f, const QString& c) { captions[f] = c; };
    }
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::gSession.reset();
        Module1::gConfiguration.reset();
        Module1::gErrorQueue.reset();
        Module1::gCommandQueue.clear();
        Module1::gReplyText.clear();
        Module1::gTransceiverSerialNo.clear();
        Module1::gShowTransceiverStatus = false;
        Module1::gShowDistressModeForm = false;
        Module1::gShowOption112Form = false;
        Module1::gClosingDown = false;
        cmdStatus::gPcAdvicePending = false;
        StatusReplies::clearTransceiverStatusText();
        Definitions::initVocabularies();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        LinkSession::resetHooks();
        ReplyDispatch::resetHooks();
        windows.install();
    }

    void TearDown() override
    {
        LinkSession::resetHooks();
        ReplyDispatch::resetHooks();
        QLocale::setDefault(QLocale::system());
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

    WindowRecorder windows;
};

} // namespace session_test
