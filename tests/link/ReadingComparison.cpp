/*
 * Prints one stderr line for a finished conversation, pairing the caller's counts with the restart
 * counts of the reader LinkPump holds, then on a second switch the transcript and the restart
 * events. The second switch is looked at only after the first, so alone it prints nothing.
 */
#include "ReadingComparison.h"

#include "link/LineReader.h"
#include "link/LinkPump.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace reading_comparison {

namespace {

QString shown(const QString& text)
{
    // Cuts before escaping, so 200 line-end characters still print as 400.
    QString s = text.left(200);
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s;
}

} // namespace

void report(unsigned seed, int made, int acted, bool passed, const std::string& transcript)
{
    // Only being set counts, so a value of 0 turns it on too.
    if (!qEnvironmentVariableIsSet("KESTROVA_COMPARE_READING"))
        return;
    const LineReader& reader = LinkPump::reader();
    std::fprintf(stderr, "READING seed %u made %d acted %d read %d held %d %s\n", seed, made, acted,
                 reader.restarts(), reader.heldRestarts(), passed ? "pass" : "fail");
    if (!qEnvironmentVariableIsSet("KESTROVA_DEBUG_READING"))
        return;
    std::fprintf(stderr, "%s\n", transcript.c_str());
    for (const LineReader::Event& e : reader.events())
        if (e.kind == LineReader::Event::Restart || e.kind == LineReader::Event::HeldRestart)
            std::fprintf(stderr, "%s after [%s]: [%s]\n", e.kind == LineReader::Event::Restart ? "RESTART" : "HELD",
                         qPrintable(e.line), qPrintable(shown(e.text)));
}

} // namespace reading_comparison
