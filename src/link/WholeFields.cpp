#include "link/WholeFields.h"

namespace WholeFields {
namespace {

constexpr QChar kStx = QChar(2);
constexpr QChar kEtx = QChar(3);

qsizetype lastLineEnd(QStringView text)
{
    const qsizetype lf = text.lastIndexOf(u'\n');
    const qsizetype cr = text.lastIndexOf(u'\r');
    return qMax(lf, cr);
}

} // namespace

bool holdsRestartNotice(QStringView text)
{
    return text.contains(kRestartNotice, Qt::CaseInsensitive);
}

bool isWhole(QStringView reply)
{
    if (holdsRestartNotice(reply))
        return false;
    const qsizetype end = lastLineEnd(reply);
    if (end < 0)
        return false;
    const QStringView prompt = reply.mid(end + 1).trimmed();
    return prompt == QLatin1String(":") || prompt == QLatin1String(">");
}

QStringView finishedLines(QStringView text)
{
    return text.left(lastLineEnd(text) + 1);
}

std::optional<QString> stxField(const QString& text, const QString& label, Qt::CaseSensitivity cs)
{
    const qsizetype at = text.indexOf(label + kStx, 0, cs);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + label.size() + 1;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != kEtx && text.at(end) != u'\r' && text.at(end) != u'\n')
        ++end;
    if (end >= text.size() || text.at(end) != kEtx)
        return std::nullopt;
    // The line the field stands in must have ended as well.
    qsizetype lineEnd = end;
    while (lineEnd < text.size() && text.at(lineEnd) != u'\r' && text.at(lineEnd) != u'\n')
        ++lineEnd;
    if (lineEnd >= text.size())
        return std::nullopt;
    return text.mid(start, end - start);
}

} // namespace WholeFields
