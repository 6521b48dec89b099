#pragma once
// The transceiver's numbered notices ("INFO <n>: <text>", "ERROR <n>: <text>"
// with continuation lines) found in the reply to "st -l": each is shown on the
// status bar, written to the info log, may raise a deferred box, and some
// numbers act on the session, the sent items or the main window.
#include "core/SharedObject.h"

#include <QDateTime>
#include <QString>

class CInfo {
public:
    // Handles every INFO notice of a reply, in order. Returns true.
    bool CheckInfos(const QString& reply);
    // Handles every ERROR notice of a reply, in order. Returns true.
    bool CheckErrors(const QString& reply);

    // The naming notices whose words `text` shows, whole or with bytes lost
    // before them ("INFO 8" and "2tored as OUT.003 for transmission", its
    // "Message s" lost): the transceiver puts "as" before a file's name in
    // that notice alone (its other notices say "File OUT.nnn"), so what is
    // left of the words from there on still tells a naming notice.
    static qsizetype NamingWordsIn(const QString& text);

    // The answer read next lost the head of its first notice on the line,
    // with its echo's line end: what is left of that notice cannot be read.
    void FirstNoticeHeadLost() { m_headLost = true; }
    // The answer read next lost its echo with the CR of its line end: the
    // bytes lost may have held whole notices before the first that came.
    void NoticesBeforeFirstMayBeLost() { m_lostBeforeFirst = true; }
    // The answer read next is the notice query's, echo and all, that did
    // not come whole (the silence or a reopened port cut it): it names at
    // least the sends it shows, and is not read as a whole answer.
    // `namingCut`: naming notices the cut left unended behind the text read,
    // whose words still show they name a send.
    void NoticeAnswerCut(qsizetype namingCut = 0)
    {
        m_answerCut = true;
        m_namingCut = namingCut;
    }

    // The last valid notice handled.
    qint16 Number() const { return m_number; }
    QString Text() const { return m_text; }

private:
    struct Failure {
        int number = 0;
        QString description;
    };
    void handleInfo(const QString& block);
    void handleError(const QString& block);
    void HandleInfo20_21_22(int n, const QString& block);
    bool HandleInfo80(const QString& block, Failure& failure);
    bool HandleInfo81(const QString& block, Failure& failure);
    bool HandleInfo82(const QString& block, Failure& failure);
    bool HandleInfo140_141(const QString& block, bool positive, Failure& failure);
    void HandleError253(const QString& block);
    void balanceInfo552();

    qint16 m_number = 0;
    QString m_text;
    bool m_headLost = false;
    bool m_lostBeforeFirst = false;
    bool m_answerCut = false;
    qsizetype m_namingCut = 0;
};

namespace Module1 {
extern SharedObject<CInfo> gInfo;
// The box of INFO 116 has been queued in this run.
extern bool gInfo116Shown;
// INFO 552 notices not yet balanced by an INFO 80 or 81.
extern qint16 gInfo552Count;
} // namespace Module1
