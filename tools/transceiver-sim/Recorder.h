#pragma once
// Writes the conversation as it happens: one line per piece of traffic,
//   "< " what the program sent, "> " what the transceiver sent, "# " a note,
// with CR, LF, backslash and every byte outside printable ASCII escaped
// (\r, \n, \\, \xNN). Each line is flushed at once so a reader sees it while
// the simulator runs.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace sim {

class Recorder {
public:
    // Records to `path` (when not empty) and traces to stderr (when `trace`).
    bool open(const QString& path, bool trace, QString* error);
    void fromProgram(const QByteArray& bytes) { write('<', escape(bytes)); }
    void toProgram(const QByteArray& bytes) { write('>', escape(bytes)); }
    void note(const QString& text) { write('#', text.toUtf8()); }

    static QByteArray escape(const QByteArray& bytes);

private:
    void write(char direction, const QByteArray& text);
    QFile m_file;
    bool m_trace = false;
};

} // namespace sim
