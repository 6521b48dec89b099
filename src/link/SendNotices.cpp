#include "link/SendNotices.h"

#include <algorithm>
#include <vector>

namespace SendNotices {
namespace {

struct Send {
    QString file;
    // An "st -l" went out since the "tx" line.
    bool asked = false;
    // Its naming notice may have been lost.
    bool uncertain = false;
};

std::vector<Send> g_sends;
QStringList g_setAside;
// Set-aside sends are remembered for the run, the newest this many.
constexpr qsizetype kSetAsideKept = 64;

} // namespace

void lineSent(const QString& line)
{
    const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() >= 2 && words.at(0).compare(QLatin1String("tx"), Qt::CaseInsensitive) == 0) {
        const QString& file = words.at(1);
        std::erase_if(g_sends, [&](const Send& s) { return s.file.compare(file, Qt::CaseInsensitive) == 0; });
        g_setAside.removeIf([&](const QString& f) { return f.compare(file, Qt::CaseInsensitive) == 0; });
        g_sends.push_back({file});
        return;
    }
    if (words.size() == 2 && words.at(0).compare(QLatin1String("st"), Qt::CaseInsensitive) == 0
        && words.at(1).compare(QLatin1String("-l"), Qt::CaseInsensitive) == 0) {
        // The answer to the "st -l" before did not come whole: a naming
        // notice in it is lost.
        for (Send& s : g_sends) {
            if (s.asked)
                s.uncertain = true;
            s.asked = true;
        }
    }
}

QStringList noticeAnswerRead()
{
    QStringList now;
    std::erase_if(g_sends, [&](const Send& s) {
        if (!s.asked)
            return false;
        if (s.uncertain)
            now << s.file;
        return true;
    });
    g_setAside << now;
    while (g_setAside.size() > kSetAsideKept)
        g_setAside.removeFirst();
    return now;
}

void noticeUnreadable()
{
    for (Send& s : g_sends)
        s.uncertain = true;
}

void mayHaveLost(const QStringList& files)
{
    for (const QString& file : files) {
        auto send = std::find_if(g_sends.begin(), g_sends.end(),
                                 [&](const Send& s) { return s.file.compare(file, Qt::CaseInsensitive) == 0; });
        if (send == g_sends.end()) {
            if (!g_setAside.contains(file, Qt::CaseInsensitive))
                g_sends.push_back({file, true, true});
            continue;
        }
        send->uncertain = true;
    }
}

void transceiverRestarted()
{
    reset();
}

QStringList uncertain()
{
    QStringList files = g_setAside;
    for (const Send& s : g_sends) {
        if (s.uncertain)
            files << s.file;
    }
    return files;
}

QStringList setAside()
{
    return g_setAside;
}

void reset()
{
    g_sends.clear();
    g_setAside.clear();
}

} // namespace SendNotices
