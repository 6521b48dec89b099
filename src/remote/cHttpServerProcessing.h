#pragma once
// The forms server's answer to one request: the four commands (send a
// message, show a sent or a received message, show the status of a sent
// message) or a page of the forms folder with its fill-in tags filled. The
// socket side frames the body this returns.
//
// Everything taken from the request that is echoed back (message ids, the
// reference, page names) and every value put into a page is HTML-escaped
// here; the list pages and message pages of the mailboxes come escaped
// already and are inserted as they are.
#include "core/Logs.h"
#include "core/SharedObject.h"
#include "remote/HttpAnswer.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct RequestParameter {
    QString Name;
    QString Value;
};

// What a "/TXMESSAGE" request asks to send.
struct TxRequest {
    bool toAddressBook = false;
    QString addressBookEntries;
    QString address;
    quint8 format = 1; // AddressFormat
    QString subject;
    QString text;
};

class QThreadPool;

class cHttpServerProcessing {
public:
    enum class Command { None, TxMessage, RequestTxMsg, RequestRxMsg, RequestMsgStatus };

    cHttpServerProcessing();
    virtual ~cHttpServerProcessing() = default;

    // The body of the response to the request text.
    QString ProcessData(const QString& request);
    // The same body as the server answers with it. A command, a small page
    // without a list and a missing small one are done when this returns (a
    // finished future). A small page with a mailbox list is read and has its
    // indexes opened now; a large page is read on pageThreads(), and its
    // indexes opened there; either is filled there (the plain tags with the
    // values of now, the lists from what the indexes held when opened). The window's thread never waits for an
    // index however long it grows, nor for a page however many tags it holds.
    // Cancelling the future drops a page not yet built.
    QFuture<QString> ProcessRequest(const QString& request);
    // The same, each body turned by `finish` into what is sent, where the
    // body is made (a large page's on the page threads, so that it is let
    // go there, and written to its file there, too). `pageBytes`, when
    // given, receives the memory the page takes while it waits to be built
    // (0 when done).
    QFuture<HttpAnswer> ProcessRequest(const QString& request, const std::function<HttpAnswer(QString)>& finish,
                                       qint64* pageBytes);
    // Where the pages with mailbox lists are built: not Qt's global pool,
    // which the window's painting waits for.
    static QThreadPool* pageThreads();

    // The command a path names: its last segment, exactly one of the four
    // names in any letter case. Anything else is a page.
    static Command commandOf(const QString& path);

    static QString GetRequestPath(const QString& request);
    static QString GetQueryString(const QString& request);
    // The body: what follows the header block when that is more than one
    // character, blanks around it and line breaks in it removed.
    static QString GetBody(const QString& request);
    // Query string parameters, then body parameters.
    static QList<RequestParameter> GetParameters(const QString& query, const QString& body);

    // Loads the page a path names from the forms folder; false with the
    // not-found text in `result` when there is none or it leads outside.
    bool LoadPage(const QString& path, QString& result);
    // The same from the forms folder `folder`, on any thread.
    static bool loadPageIn(const QString& folder, const QString& path, QString& result);
    // The page with its fill-in tags replaced.
    QString ReplaceTags(const QString& page);
    // "decode.js" of the folder "html" in the data folder ("" when missing;
    // the error log tells).
    QString LoadDecodeScript();

    // The port the server listens on, given by REQUESTSERVERPORT (80 until
    // the server listens).
    void setServerPort(quint16 port) { m_serverPort = port; }
    quint16 serverPort() const { return m_serverPort; }

    // The forms folder: the data folder and ElectronicForms "Dir" ("html").
    static QString formsFolder();
    // A name the mailboxes give their message files: six digits, two to five
    // digits or capitals, ".out" or ".in".
    static bool isMessageName(const QString& id);
    // The reply text of a message file that is not there (as the mailboxes
    // word it: the folder and the name asked for).
    static QString messageNotFoundText(const QString& folder, const QString& id);
    // The message of a send request: the five named fields, every other
    // non-empty field's value (and every "MSGTEXT") joined by ",". Starts from
    // the settings' default format and address.
    static TxRequest readTxRequest(const QList<RequestParameter>& params);
    // Number and flag arguments of the list tags: the number the text starts
    // with, rounded, kept within 16 bits; 0 when it starts with none.
    static qint16 listArgument(const QString& text);

protected:
    // The mailboxes' list pages (escaped by them).
    virtual QString outboxListPage(qint16 items, qint16 sortBy, bool ascending);
    virtual QString inboxListPage(qint16 items, qint16 sortBy, bool ascending, bool unreadOnly);

private:
    template <class Result>
    QFuture<Result> processRequest(const QString& request, std::function<Result(QString)> finish,
                                   qint64* pageBytes);
    bool ProcessCommand(Command command, const QString& query, const QString& body, QString& result);
    QString txMessage(const QList<RequestParameter>& params);
    QString SendToAddress(const QString& address, quint8 type, quint8 format, const QString& subject,
                          const QString& text);
    QString SendToAddressBookEntry(const QString& entries, const QString& subject, const QString& text);
    QString sendReply(qint16 code, const QString& reference) const;
    QString plainTagValue(int tag) const;
    // The command's answer or the not-found text (true), or the page the
    // path names with none of its tags filled (false).
    bool answerOrPage(const QString& request, QString& result);
    void replacePlainTags(QString& page);

    std::unique_ptr<ILog> m_errorLog;
    quint16 m_serverPort = 80;
};

namespace Module1 {
extern SharedObject<cHttpServerProcessing> gHttpServerProcessing;
}
