/*
 * Helpers for storing files fetched from the transceiver: they build the fetch options, tidy the
 * reply, write the text and its index, and remember files that could not be stored. Reply clean-up
 * returns the text unchanged when the expected pattern is absent. UnstoredFiles keeps one entry
 * per name, ignoring letter case; its methods set flags there that retryList() and isRetried()
 * read later.
 */
#include "messaging/FetchedFiles.h"

#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkView.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QByteArrayMatcher>
#include <QFile>


namespace FetchedFiles {

bool isModelWithoutSizeCheck()
{
    const qint16 model = Module1::gSession->ProductModel();
    return model == 1 || model == 6;
}

QString fetchOptions()
{
    return isModelWithoutSizeCheck() ? QStringLiteral(" -b") : QStringLiteral(" -b -k");
}

int writeStoredText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ErrorHandling::fileErrorNumber(f);
    const QByteArray bytes = platform::toWindows1252(text);
    // flush() is part of the test because write() may only fill a buffer, and a full disk can show
    // up first when the buffer is written out.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        // Taken before close(), which can reset the file's error state. The partial file is then
        // removed so that it cannot pass for a complete one.
        const int n = ErrorHandling::fileErrorNumber(f);
        f.close();
        QFile::remove(path);
        return n;
    }
    return 0;
}

int replaceIndex(const QString& index, const QByteArray& contents, const QString& sideCopy)
{
    QString why;
    if (platform::replaceFileAtomically(index, contents, sideCopy, &why))
        return 0;
    if (platform::isDiskFullError(why))
        return ErrorHandling::ErrDiskFull;
    return ErrorHandling::fileErrorNumber(QFileDevice::WriteError, index);
}

QString indexField(QString text)
{
    // A colon separates the fields of an index line, so one inside a value would shift the fields
    // after it.
    return text.replace(QLatin1Char(':'), QLatin1Char(' '));
}

double settingNumber(const QString& section, const QString& key, const QString& fallback)
{
    bool ok = false;
    const double v = UsefullRoutines::GetSettingEx(Definitions::gProductName, section, key, fallback)
                         .trimmed()
                         .toDouble(&ok);
    // Text that is not a number counts as 0, not as the fallback.
    return ok ? v : 0;
}

void printIfAsked(const QString& settingKey, const QString& text)
{
    if (Module1::gSession->ProductType() == 4
        && settingNumber(QStringLiteral("Settings"), settingKey, QStringLiteral("0")) == 1)
        linkView().printFetchedFile(text);
}

QString withoutRunOn(const QString& reply, qsizetype textStart, qsizetype listedSize)
{
    // Subtracting on the right avoids the overflow that textStart + listedSize could cause with a
    // huge listed size.
    if (textStart < 0 || listedSize < 0 || textStart > reply.size() - listedSize)
        return reply;
    const qsizetype end = textStart + listedSize;
    const QStringView after = QStringView(reply).mid(end);
    // The file's closing line end, any empty lines the transceiver put
    // before its prompt, the prompt, and then more: the run-on.
    if (!after.startsWith(QLatin1String("\r\n")))
        return reply;
    // With textStart 10 and listedSize 5, end is 15. If "\r\n\r\n: tx" follows, at moves from 2 to
    // 4, the prompt is found there, and text remains after it, so the result is the first 15
    // characters plus "\r\n: ". A reply that ends right after the prompt is returned as it is.
    qsizetype at = 2;
    while (after.mid(at).startsWith(QLatin1String("\r\n")))
        at += 2;
    if (!after.mid(at).startsWith(QLatin1String(": ")) || after.size() <= at + 2)
        return reply;
    return reply.left(end) + QStringLiteral("\r\n: ");
}

QString withEchoEndedByCrLf(const QString& reply)
{
    const qsizetype cr = reply.indexOf(QLatin1Char('\r'));
    if (cr < 0)
        return reply;
    // Takes in a run of CRs and one LF after it: "dir\r\r\nabc" becomes "dir\r\nabc", and
    // "dir\rabc" gains the missing LF. Later line ends are not touched.
    qsizetype end = cr;
    while (end < reply.size() && reply.at(end) == QLatin1Char('\r'))
        ++end;
    if (end < reply.size() && reply.at(end) == QLatin1Char('\n'))
        ++end;
    // The length alone is not enough, as "\r\r" is also two characters long.
    if (end - cr == 2 && reply.at(cr + 1) == QLatin1Char('\n'))
        return reply;
    return reply.left(cr) + QStringLiteral("\r\n") + reply.mid(end);
}

bool indexHoldsSameFile(QByteArrayView index, const QString& line, std::initializer_list<int> keyFields)
{
    const QList<QByteArray> wanted = platform::toWindows1252(line).split(':');
    const QByteArray name = wanted.value(0);
    if (name.isEmpty())
        return false;
    // The name's letters may stand in any case; what follows its dot (the
    // number and the field's end) is searched for as it is.
    const qsizetype dot = qMax<qsizetype>(name.lastIndexOf('.'), 0);
    // For the name "AB.12" dot is 2 and the search is for ".12:". A name without a dot gives 0, so
    // the whole name is searched for, in its exact letter case.
    const QByteArrayMatcher matcher(name.mid(dot) + ':');
    // Starting at dot keeps start from going below 0.
    for (qsizetype at = matcher.indexIn(index, dot); at >= 0; at = matcher.indexIn(index, at + 1)) {
        const qsizetype start = at - dot;
        // The name must begin a line; otherwise the tail of a longer name or a later field could
        // match.
        if (start > 0 && index.at(start - 1) != '\n' && index.at(start - 1) != '\r')
            continue;
        if (qstrnicmp(index.data() + start, dot, name.constData(), dot) != 0)
            continue;
        qsizetype end = index.indexOf('\n', start);
        if (end < 0)
            end = index.size();
        QByteArrayView found = index.sliced(start, end - start);
        if (found.endsWith('\r'))
            found.chop(1);
        const QList<QByteArray> fields = found.toByteArray().split(':');
        bool same = true;
        // A key field missing from either line counts as a difference.
        for (const int k : keyFields)
            same = same && k < fields.size() && k < wanted.size() && fields.at(k).trimmed() == wanted.at(k).trimmed();
        if (same)
            return true;
    }
    return false;
}

UnstoredFiles::File& UnstoredFiles::entry(const QString& name)
{
    for (File& f : m_files) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    // Appending can move the elements, so a reference returned earlier must not be used after
    // another call of entry().
    m_files.append(File {name, false, false, false, {}});
    return m_files.last();
}

bool UnstoredFiles::firstAlarm(const QString& name)
{
    File& f = entry(name);
    const bool first = !f.alarmed;
    f.alarmed = true;
    return first;
}

bool UnstoredFiles::storeFailed(const QString& name, int error)
{
    File& f = entry(name);
    f.retried = true;
    // Each error number is reported once per file: errors 5, 5, 7 in turn return true, false,
    // true. The file stays marked for retry either way.
    if (f.reported.contains(error))
        return false;
    f.reported.append(error);
    return true;
}

bool UnstoredFiles::leftWaiting(const QString& name)
{
    // Reported apart from the error numbers of failed stores, which are
    // positive.
    constexpr int kWaiting = -1;
    return storeFailed(name, kWaiting);
}

void UnstoredFiles::fetchAsked(const QString& name)
{
    entry(name).asked = true;
}

QStringList UnstoredFiles::retryList() const
{
    QStringList names;
    for (const File& f : m_files) {
        if (f.retried)
            names << f.name;
    }
    return names;
}

bool UnstoredFiles::isRetried(const QString& name) const
{
    for (const File& f : m_files) {
        // Unlike retryList(), this also counts files whose fetch was asked for but whose storing
        // has not failed.
        if ((f.retried || f.asked) && f.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void UnstoredFiles::forget(const QString& name)
{
    // The reported errors go with the entry, so a later failure of the same name is reported
    // afresh.
    m_files.removeIf([&](const File& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
}

void UnstoredFiles::keepListed(const QStringList& listed)
{
    // An empty list drops every entry.
    m_files.removeIf([&](const File& f) { return !listed.contains(f.name, Qt::CaseInsensitive); });
}

} // namespace FetchedFiles
