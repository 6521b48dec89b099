#include "remote/cHttpServerProcessing.h"

#include "config/ProgramSettings.h"
#include "core/CConfiguration.h"
#include "core/DebugLogText.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Logs.h"
#include "core/ResourceStrings.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "messaging/CInbox.h"
#include "messaging/CTransmission.h"
#include "messaging/MailboxPages.h"
#include "messaging/cOutBox.h"
#include "platform/Descriptors.h"
#include "platform/Files.h"
#include "remote/FolderContainment.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QRegularExpression>
#include <QThreadPool>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace Module1 {
SharedObject<cHttpServerProcessing> gHttpServerProcessing;
}

using MailboxPages::htmlEscape;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kMissingParameters = QStringLiteral("Error, missing parameter(s).");
const QString kParameterMissing = QStringLiteral("Error, function parameter missing.");
const QString kUnknownError = QStringLiteral("Unknown error");
const QString kUnknownSendError =
    QStringLiteral("<HTML><BODY>Unknown error occurred when sending message.</BODY></HTML>");
const QString kUnknownPosition = QStringLiteral("255,255.255N , 255,255.255E");
const QString kNoPosition = QStringLiteral("No position available");

// The plain tags in the order they are filled.
enum PlainTag {
    TagPosition,
    TagSpeed,
    TagCourse,
    TagMobileNo,
    TagUtcTime,
    TagLocalTime,
    TagSignature,
    TagShipName,
    TagServerIp,
    TagServerPort,
    kPlainTagCount
};
const char* const kPlainTags[kPlainTagCount] = {
    "<%=REQUESTPOSITION%>",  "<%=REQUESTSPEED%>",     "<%=REQUESTCOURSE%>",   "<%=REQUESTMOBILENO%>",
    "<%=REQUESTUTCTIME%>",   "<%=REQUESTLOCALTIME%>", "<%=REQUESTSIGNATURE%>", "<%=REQUESTSHIPNAME%>",
    "<%=REQUESTSERVERIP%>",  "<%=REQUESTSERVERPORT%>",
};
const QString kOutboxTag = QStringLiteral("<%=REQUESTOUTBOX");
const QString kInboxTag = QStringLiteral("<%=REQUESTINBOX");
const QString kTagEnd = QStringLiteral("%>");
constexpr qint16 kDefaultListItems = 1024;
// A page up to this many characters without a list is filled at once on the
// window's thread (cheaper than handing it over); a larger one on the page
// threads.
constexpr qsizetype kPageFilledAtOnce = 256 * 1024;

// Where the tag `name` (which starts with "<%=") next stands in the page at
// or after `from`, in any letter case; -1 when nowhere. The same as a search
// without regard to case, but "<%=" has no letters: a search for its "<"
// (the fastest there is) finds the few places where a tag may start, and only
// those are compared letter by letter (a search without regard to case folds
// every character of the page, once per tag).
qsizetype findTag(const QString& page, QStringView name, qsizetype from)
{
    const QStringView text(page);
    for (qsizetype at = from; (at = text.indexOf(QLatin1Char('<'), at)) >= 0; ++at) {
        const QStringView candidate = text.mid(at, name.size());
        if (candidate.startsWith(u"<%=") && candidate.compare(name, Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

QString setting(const QString& section, const QString& key, const QString& defaultValue = QString())
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, section, key, defaultValue);
}

QString dataFolder()
{
    return UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath);
}

// A regular file below the folder, every link followed.
bool insideFolder(const QString& file, const QString& folder)
{
    return QFileInfo(file).isFile() && FolderContainment::liesWithin(file, folder);
}

} // namespace

cHttpServerProcessing::cHttpServerProcessing()
    : m_errorLog(std::make_unique<cLog>())
{
    m_errorLog->SetLogFile(QStringLiteral("ErrorLog.txt"));
}

// ---- Reading the request ------------------------------------------------------

namespace {

// The request target: after the first blank, up to the next blank or the end
// of the request line (a client that wrote no version ends it there); a
// request without a blank is its own target.
QString requestTarget(const QString& request)
{
    const qsizetype blank = request.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return request;
    const QString target = request.mid(blank + 1);
    qsizetype end = target.size();
    for (const QChar stop : {QChar(u' '), QChar(u'\r'), QChar(u'\n')}) {
        const qsizetype at = target.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    return target.left(end);
}

} // namespace

QString cHttpServerProcessing::GetRequestPath(const QString& request)
{
    const QString target = requestTarget(request);
    const qsizetype question = target.indexOf(QLatin1Char('?'));
    return question < 0 ? target : target.left(question);
}

QString cHttpServerProcessing::GetQueryString(const QString& request)
{
    const QString target = requestTarget(request);
    const qsizetype question = target.indexOf(QLatin1Char('?'));
    return question < 0 ? QString() : target.mid(question + 1);
}

QString cHttpServerProcessing::GetBody(const QString& request)
{
    const qsizetype end = request.indexOf(QStringLiteral("\r\n\r\n"));
    if (end < 0)
        return {};
    QString body = request.mid(end + 4);
    if (body.size() <= 1)
        return {};
    qsizetype first = 0;
    while (first < body.size() && body[first] == u' ')
        ++first;
    qsizetype last = body.size();
    while (last > first && body[last - 1] == u' ')
        --last;
    body = body.mid(first, last - first);
    body.remove(kCrLf);
    return body;
}

QList<RequestParameter> cHttpServerProcessing::GetParameters(const QString& query, const QString& body)
{
    QString joined = query + QLatin1Char('&') + body;
    if (joined.startsWith(QLatin1Char('&')))
        joined.remove(0, 1);
    if (joined.endsWith(QLatin1Char('&')))
        joined.chop(1);
    QList<RequestParameter> params;
    if (joined.isEmpty())
        return params;
    for (const QString& piece : joined.split(QLatin1Char('&'))) {
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0)
            params.append({piece, QString()});
        else
            params.append({UsefullRoutines::UrlDecode(piece.left(equals)),
                           UsefullRoutines::UrlDecode(piece.mid(equals + 1))});
    }
    return params;
}

cHttpServerProcessing::Command cHttpServerProcessing::commandOf(const QString& path)
{
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    static const struct {
        const char* name;
        Command command;
    } kCommands[] = {
        {"TXMESSAGE", Command::TxMessage},
        {"REQUESTTXMSG", Command::RequestTxMsg},
        {"REQUESTRXMSG", Command::RequestRxMsg},
        {"REQUESTMSGSTATUS", Command::RequestMsgStatus},
    };
    for (const auto& c : kCommands) {
        if (segment.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.command;
    }
    return Command::None;
}

bool cHttpServerProcessing::answerOrPage(const QString& request, QString& result)
{
    const QString path = GetRequestPath(request);
    DebugLogText::instance().addLine(path);
    const QString query = GetQueryString(request);
    const QString body = GetBody(request);

    if (ProcessCommand(commandOf(path), query, body, result))
        return true;
    return !LoadPage(path, result);
}

QString cHttpServerProcessing::ProcessData(const QString& request)
{
    QString result;
    if (answerOrPage(request, result))
        return result;
    return ReplaceTags(result);
}

// ---- Commands ---------------------------------------------------------------------

namespace {

// A stored message as its mailbox renders it, or the not-found text. Only a
// mailbox file name is passed on; the mailbox finds the file in any letter
// case and refuses one that does not lie in its folder.
template <class ReadPage>
QString storedMessage(const QString& folder, const QString& id, ReadPage readPage)
{
    QString name = id;
    QString text;
    if (!cHttpServerProcessing::isMessageName(id) || (!readPage(name, text) && text.isEmpty()))
        text = cHttpServerProcessing::messageNotFoundText(folder, id);
    return text;
}

} // namespace

bool cHttpServerProcessing::ProcessCommand(Command command, const QString& query, const QString& body,
                                           QString& result)
{
    if (command == Command::None)
        return false;
    try {
        const QList<RequestParameter> params = GetParameters(query, body);
        const bool firstIs = [&] {
            if (params.isEmpty())
                return false;
            const QString name = params.first().Name.toUpper();
            return name == (command == Command::RequestMsgStatus ? QLatin1String("REF") : QLatin1String("ID"));
        }();
        switch (command) {
        case Command::TxMessage:
            result = txMessage(params);
            break;
        case Command::RequestTxMsg: {
            if (!firstIs) {
                result = kParameterMissing;
                break;
            }
            const QString text = storedMessage(Module1::gSentItemsDir, params.first().Value,
                                               [](QString& name, QString& page) {
                                                   return Module1::gOutBox->GetOutBoxMessage(name, page);
                                               });
            result = QStringLiteral("<script type=\"text/javascript\">") + LoadDecodeScript()
                + QStringLiteral("</script><html><body onload='MainDecode()'>") + text
                + QStringLiteral("</body></html>");
            break;
        }
        case Command::RequestRxMsg: {
            if (!firstIs) {
                result = kParameterMissing;
                break;
            }
            result = storedMessage(Module1::gInboxDir, params.first().Value, [](QString& name, QString& page) {
                return Module1::gInbox->GetInBoxMessage(name, page);
            });
            break;
        }
        case Command::RequestMsgStatus: {
            if (params.isEmpty()) {
                result = kParameterMissing;
                break;
            }
            if (!firstIs) {
                result = QStringLiteral("<HTML><BODY>") + kParameterMissing + QStringLiteral("</BODY></HTML>");
                break;
            }
            const QString reference = params.first().Value;
            QString status = QStringLiteral("not found");
            if (isMessageName(reference))
                Module1::gOutBox->GetIndexValue(0, reference, 8, status);
            result = QStringLiteral("<HTML><BODY>Ref:") + htmlEscape(reference) + QStringLiteral("<br>Status:")
                + htmlEscape(status) + QStringLiteral("</BODY></HTML>");
            break;
        }
        case Command::None:
            break;
        }
    } catch (...) {
        result = kUnknownError;
    }
    return true;
}

TxRequest cHttpServerProcessing::readTxRequest(const QList<RequestParameter>& params)
{
    // "MSGTYPE" and the default type are read, but the forms send e-mail only.
    QString format = ProgramSettings::read(ProgramSettings::kDefaultMsgFormat);
    TxRequest r;
    r.address = ProgramSettings::read(ProgramSettings::kDefaultMsgAddress);
    for (const RequestParameter& p : params) {
        const QString name = p.Name.toUpper();
        if (name == QLatin1String("MSGTYPE")) {
            continue;
        } else if (name == QLatin1String("MSGFORMAT")) {
            format = p.Value;
        } else if (name == QLatin1String("MSGADDRESS")) {
            r.address = p.Value;
            r.toAddressBook = false;
        } else if (name == QLatin1String("MSGADRBOOKENTRY")) {
            r.addressBookEntries = p.Value;
            r.toAddressBook = true;
        } else if (name == QLatin1String("MSGSUBJECT")) {
            r.subject = p.Value;
        } else if (name == QLatin1String("MSGTEXT") || !p.Value.isEmpty()) {
            r.text += QLatin1Char(',') + p.Value;
        }
    }
    if (r.text.startsWith(QLatin1Char(',')))
        r.text.remove(0, 1);
    const QString lower = format.toLower();
    if (lower == QLatin1String("5-bit"))
        r.format = 0;
    else if (lower == QLatin1String("8-bit"))
        r.format = 2;
    else
        r.format = 1;
    return r;
}

QString cHttpServerProcessing::txMessage(const QList<RequestParameter>& params)
{
    if (params.isEmpty())
        return kMissingParameters;
    const TxRequest r = readTxRequest(params);
    if (r.toAddressBook)
        return SendToAddressBookEntry(r.addressBookEntries, r.subject, r.text);
    return SendToAddress(r.address, 0, r.format, r.subject, r.text);
}

QString cHttpServerProcessing::SendToAddress(const QString& address, quint8 type, quint8 format,
                                             const QString& subject, const QString& text)
{
    try {
        CTransmission transmission;
        QString body = text;
        QString reference;
        const qint16 code = transmission.SendMessageToAddress(address, type, format, subject, body, reference);
        return sendReply(code, reference);
    } catch (...) {
        return kUnknownSendError;
    }
}

QString cHttpServerProcessing::SendToAddressBookEntry(const QString& entries, const QString& subject,
                                                      const QString& text)
{
    try {
        CTransmission transmission;
        QString body = text;
        QString reference;
        const qint16 code = transmission.SendMessageToAddressBookEntry(entries, subject, body, reference);
        return sendReply(code, reference);
    } catch (...) {
        return kUnknownSendError;
    }
}

QString cHttpServerProcessing::sendReply(qint16 code, const QString& reference) const
{
    const QString text = code == 0 ? QString() : ResourceStrings::text(code);
    if (text.isEmpty())
        return kUnknownSendError;
    if (code == 1000)
        return QStringLiteral("<HTML><BODY>") + text + QStringLiteral("<br>Ref:") + htmlEscape(reference)
            + QStringLiteral("</BODY></HTML>");
    return QStringLiteral("<HTML><BODY>Error %1: ").arg(code) + text + QStringLiteral("</BODY></HTML>");
}

QString cHttpServerProcessing::LoadDecodeScript()
{
    const QString file = dataFolder() + QStringLiteral("html/decode.js");
    if (!QFileInfo(file).isFile()) {
        m_errorLog->Log(QStringLiteral("LoadOutBoxHeader") + QStringLiteral(":Error, file 'decode.js' not found"));
        return {};
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        m_errorLog->Log(QStringLiteral("LoadOutBoxHeader") + QStringLiteral(":Error '%1' ").arg(int(f.error()))
                        + f.errorString());
        return {};
    }
    return QString::fromLatin1(f.readAll());
}

// ---- Message names ----------------------------------------------------------------

bool cHttpServerProcessing::isMessageName(const QString& id)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{6}[0-9A-Z]{2,5}\\.(out|in)")));
    return pattern.match(id).hasMatch();
}

QString cHttpServerProcessing::messageNotFoundText(const QString& folder, const QString& id)
{
    QString shown = UsefullRoutines::AddBackslash(folder) + id;
    shown.remove(QChar(0));
    return QLatin1Char('\'') + htmlEscape(shown) + QStringLiteral("' Does not exist!") + kCrLf
        + QStringLiteral("The file might have been manually deleted by operator.");
}

// ---- Pages ------------------------------------------------------------------------

QString cHttpServerProcessing::formsFolder()
{
    const QString dir = setting(QStringLiteral("ElectronicForms"), QStringLiteral("Dir"), QStringLiteral("html"));
    return dataFolder() + platform::normalizeSeparators(dir);
}

namespace {

// The page a path names, as it stands in the path.
QString pageName(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("/"))
        return QStringLiteral("index.htm");
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("index.htm") : trimmed.mid(slash + 1);
}

} // namespace

bool cHttpServerProcessing::LoadPage(const QString& path, QString& result)
{
    return loadPageIn(formsFolder(), path, result);
}

bool cHttpServerProcessing::loadPageIn(const QString& folder, const QString& path, QString& result)
{
    const QString name = pageName(path);
    const QString file = folder + QLatin1Char('/') + name;
    const QString notFound = QStringLiteral("404: File ") + htmlEscape(file) + QStringLiteral(" not found");

    // A ".." step, a drive or a path from the root leads outside the folder,
    // and so does a link inside it that points elsewhere.
    const QString portable = platform::normalizeSeparators(name);
    const bool leadsOutside = portable.startsWith(QLatin1Char('/')) || portable.contains(QLatin1Char(':'))
        || portable.split(QLatin1Char('/')).contains(QLatin1String(".."));
    if (leadsOutside) {
        result = notFound;
        return false;
    }
    QByteArray bytes;
    int err = 0;
    // Nearly every request names a plain file of the folder itself: read at
    // once. Links, subfolders and missing pages take the full check.
    const FolderContainment::EntryRead plain = FolderContainment::readPlainEntry(folder, portable, &bytes, &err);
    if (plain == FolderContainment::EntryRead::Failed) {
        result = QStringLiteral("404: Error loading file ") + htmlEscape(file);
        return false;
    }
    if (plain == FolderContainment::EntryRead::Read) {
        result = QString::fromLatin1(bytes);
        return true;
    }
    const QString page = folder + QLatin1Char('/') + portable;
    if (!insideFolder(page, folder)) {
        result = notFound;
        return false;
    }
    if (!platform::readWholeFile(page, &bytes, &err)) {
        result = QStringLiteral("404: Error loading file ") + htmlEscape(file);
        return false;
    }
    // One character per byte: the page goes back byte for byte.
    result = QString::fromLatin1(bytes);
    return true;
}

// ---- Fill-in tags -----------------------------------------------------------------

qint16 cHttpServerProcessing::listArgument(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double value = m.captured(0).toDouble(&ok);
    if (!ok || std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value);
    if (rounded > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (rounded < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(rounded);
}

QString cHttpServerProcessing::plainTagValue(int tag) const
{
    switch (tag) {
    case TagPosition:
        return Module1::gSession->PositionText();
    case TagSpeed:
        return Module1::gSession->SpeedText();
    case TagCourse:
        return Module1::gSession->CourseText();
    case TagMobileNo:
        return QString::number(Module1::gSession->MobileNumber());
    case TagUtcTime:
        return Module1::gSession->strGPSDate() + QLatin1Char(' ') + Module1::gSession->strGPSTime();
    case TagLocalTime:
        // "yyyy-MM-dd hh:mm": the debug lines' stamp to the minute, read the
        // same cheap way (every page with the tag asks for it).
        return logfile::fixedStampNow().left(16);
    case TagSignature:
        return FileHandling::GetIniValue(QStringLiteral("[Signature]"));
    case TagShipName:
        return setting(QStringLiteral("Settings"), QStringLiteral("VesselName"));
    case TagServerIp:
        return QStringLiteral("127.0.0.1");
    case TagServerPort:
        return QString::number(m_serverPort);
    default:
        return {};
    }
}

namespace {

// Fills the plain tags, each with the (escaped) value `valueOf(tag)` asked
// for once, at its first use. The page is copied once per tag that stands in
// it, never once per use: a page with thousands of tags costs no more than
// one with a few.
template <class ValueOf>
void fillPlainTags(QString& page, const ValueOf& valueOf)
{
    for (int tag = 0; tag < kPlainTagCount; ++tag) {
        const QString name = QLatin1String(kPlainTags[tag]);
        qsizetype at = findTag(page, name, 0);
        if (at < 0)
            continue;
        const QString value = valueOf(tag);
        QString filled;
        filled.reserve(page.size());
        qsizetype from = 0;
        for (; at >= 0; at = findTag(page, name, from)) {
            filled.append(QStringView(page).mid(from, at - from));
            filled.append(value);
            from = at + name.size();
        }
        filled.append(QStringView(page).mid(from));
        page = std::move(filled);
        if (tag == TagPosition)
            page.replace(kUnknownPosition, kNoPosition);
    }
}

// Fills the list tags of one mailbox (`outbox` or the inbox) with what
// `list(outbox, items, sortBy, ascending, unreadOnly)` gives. False: a list
// tag without its "%>" ended the filling.
template <class ListPage>
bool replaceListTags(QString& page, bool outbox, const ListPage& list)
{
    const QString& name = outbox ? kOutboxTag : kInboxTag;
    qsizetype from = 0;
    for (qsizetype at; (at = findTag(page, name, from)) >= 0;) {
        const qsizetype end = page.indexOf(kTagEnd, at + name.size());
        if (end < 0)
            return false; // the rest of the page stays as it is
        const QStringList args =
            page.mid(at + name.size(), end - at - name.size()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto arg = [&args](int i) { return i < args.size() ? cHttpServerProcessing::listArgument(args[i]) : qint16(0); };
        const qint16 items = args.isEmpty() ? kDefaultListItems : arg(0);
        QString filled;
        if (items >= 1) {
            if (outbox)
                filled = list(true, items, arg(1), arg(2) != 0, false);
            else
                filled = list(false, items, arg(2), arg(3) != 0, arg(1) != 0);
        }
        page.replace(at, end + kTagEnd.size() - at, filled);
        from = at + filled.size();
    }
    return true;
}

// Both mailboxes' list tags, the sent items' first.
template <class ListPage>
void replaceListTags(QString& page, const ListPage& list)
{
    if (replaceListTags(page, true, list))
        replaceListTags(page, false, list);
}

} // namespace

QString cHttpServerProcessing::ReplaceTags(const QString& source)
{
    QString page = source;
    replacePlainTags(page);
    replaceListTags(page, [this](bool outbox, qint16 items, qint16 sortBy, bool ascending, bool unreadOnly) {
        return outbox ? outboxListPage(items, sortBy, ascending)
                      : inboxListPage(items, sortBy, ascending, unreadOnly);
    });
    return page;
}

QFuture<QString> cHttpServerProcessing::ProcessRequest(const QString& request)
{
    return processRequest<QString>(request, [](QString page) { return page; }, nullptr);
}

QFuture<HttpAnswer> cHttpServerProcessing::ProcessRequest(const QString& request,
                                                          const std::function<HttpAnswer(QString)>& finish,
                                                          qint64* pageBytes)
{
    return processRequest<HttpAnswer>(request, finish, pageBytes);
}

template <class Result>
QFuture<Result> cHttpServerProcessing::processRequest(const QString& request, std::function<Result(QString)> finish,
                                                      qint64* pageBytes)
{
    if (pageBytes)
        *pageBytes = 0;
    const QString path = GetRequestPath(request);
    DebugLogText::instance().addLine(path);
    QString page;
    if (ProcessCommand(commandOf(path), GetQueryString(request), GetBody(request), page))
        return QtFuture::makeReadyFuture(finish(std::move(page)));

    // A large page is read on the page threads as well (its size is only a
    // hint: the page is whatever the read finds).
    const QString folder = formsFolder();
    const qint64 fileSize = QFileInfo(folder + QLatin1Char('/') + platform::normalizeSeparators(pageName(path))).size();
    const bool large = fileSize > kPageFilledAtOnce;
    bool outbox = false;
    bool inbox = false;
    if (!large) {
        if (!loadPageIn(folder, path, page))
            return QtFuture::makeReadyFuture(finish(std::move(page)));
        // The escaped values hold no "<": filling the plain tags first would
        // find the same list tags.
        outbox = findTag(page, kOutboxTag, 0) >= 0;
        inbox = findTag(page, kInboxTag, 0) >= 0;
        if (!outbox && !inbox) {
            replacePlainTags(page);
            return QtFuture::makeReadyFuture(finish(std::move(page)));
        }
    }
    // Every value now (they are the window's), for the tags the page
    // threads find.
    std::array<QString, kPlainTagCount> values;
    for (int tag = 0; tag < kPlainTagCount; ++tag)
        values[size_t(tag)] = htmlEscape(plainTagValue(tag));
    // What the page takes while it is built: its bytes, its characters and
    // the filled copy.
    if (pageBytes)
        *pageBytes = large ? fileSize * 5 : qint64(page.size()) * 4;

    // The indexes as they stand now (a large page's when it is read); what
    // the lists show of them is read and chosen on the page threads.
    MailboxPages::IndexSnapshot sent = outbox ? cOutBox::indexSnapshot() : MailboxPages::IndexSnapshot();
    MailboxPages::IndexSnapshot received = inbox ? CInbox::indexSnapshot() : MailboxPages::IndexSnapshot();
    const QString sentFolder = Module1::gSentItemsDir;
    const QString inboxFolder = Module1::gInboxDir;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    pageThreads()->start([=]() mutable {
        if (promise->isCanceled()) {
            promise->finish();
            return;
        }
        if (large && !loadPageIn(folder, path, page)) {
            promise->addResult(finish(std::move(page)));
            promise->finish();
            return;
        }
        if (large) {
            outbox = findTag(page, kOutboxTag, 0) >= 0;
            inbox = findTag(page, kInboxTag, 0) >= 0;
            if (outbox)
                sent = cOutBox::indexSnapshot(sentFolder);
            if (inbox)
                received = CInbox::indexSnapshot(inboxFolder);
        }
        fillPlainTags(page, [&values](int tag) { return values[size_t(tag)]; });
        if (outbox || inbox) {
            replaceListTags(page, [&](bool forSent, qint16 items, qint16 sortBy, bool ascending, bool unreadOnly) {
                return forSent ? cOutBox::indexHtml(sent, items, sortBy, ascending)
                               : CInbox::indexHtml(received, items, sortBy, ascending, unreadOnly);
            });
        }
        promise->addResult(finish(std::move(page)));
        promise->finish();
    });
    return future;
}

QThreadPool* cHttpServerProcessing::pageThreads()
{
    // Two builds at a time: more clients asking for long lists wait their
    // turn rather than take every core from the window. Its threads are kept
    // from the first list page on: a page asked for while descriptors have
    // run out never needs a new thread (and its event loop's wake-up).
    static platform::KeptThreadPool pool(2);
    return &pool;
}

void cHttpServerProcessing::replacePlainTags(QString& page)
{
    // Looked up at the first use of the tag, the same for every use.
    fillPlainTags(page, [this](int tag) { return htmlEscape(plainTagValue(tag)); });
}

QString cHttpServerProcessing::outboxListPage(qint16 items, qint16 sortBy, bool ascending)
{
    return Module1::gOutBox->LoadIndexHTML(items, sortBy, ascending);
}

QString cHttpServerProcessing::inboxListPage(qint16 items, qint16 sortBy, bool ascending, bool unreadOnly)
{
    return Module1::gInbox->LoadIndexHTML(items, sortBy, ascending, unreadOnly);
}
