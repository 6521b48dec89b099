#pragma once
// The transceiver's side of the command line protocol. Bytes from the program
// go in through receive(); what the transceiver says comes out through
// output(), in order, with the scenario's delays between pieces.
//
// Framing, as the program expects it: each line ends with CR (an LF right
// behind it is part of the line end); the transceiver echoes the line and CR
// LF, writes its answer lines (each ended by CR LF) and ends with the prompt
// ": ", so every answer ends in CR LF ": ". An upload line "tr <name> -b <n>"
// is echoed without a prompt; the next n bytes are the file, after which the
// transceiver confirms and prompts.
#include "Scenario.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

namespace sim {

class Transceiver : public QObject {
    Q_OBJECT
public:
    // Uploads announcing more than this are refused rather than buffered.
    static constexpr qint64 kMaxUpload = 16 * 1024 * 1024;

    explicit Transceiver(Scenario scenario, QObject* parent = nullptr);
    // Arms the timed unsolicited texts.
    void start();
    void receive(const QByteArray& bytes);
    const QMap<QString, QByteArray>& files() const { return m_scenario.files; }

signals:
    void output(const QByteArray& bytes);
    void note(const QString& text);

private:
    struct Piece {
        int delayMs = 0;
        QByteArray bytes;
    };
    struct Upload {
        QString name;
        qint64 length = 0;
        QByteArray data;
    };

    void lineComplete(const QByteArray& line);
    void handle(const QString& line);
    bool startUpload(const QString& line);
    void finishUpload();
    void abandonUpload();
    // Echo, body and prompt, the body split and delayed as asked; a late
    // echo waits with the body. An interruption pauses the answer, or cuts
    // it short with the restart notice.
    void answer(const QString& line, const QByteArray& body, bool echo, bool prompt, int delayMs, int pieces,
                int gapMs, bool lateEcho = false, const Interruption& cut = Interruption());
    void followUps(const QString& line);
    void enqueue(int delayMs, const QByteArray& bytes);
    void pump();

    QByteArray builtinBody(const QString& line);
    QByteArray identityBody() const;
    QByteArray bannerBody() const;
    QByteArray statusBody() const;
    QByteArray spreadStatusBody() const;
    // The scenario's "statusLayout" is "spread".
    bool spread() const { return m_scenario.spreadStatusLayout; }
    QByteArray signalBody() const;
    QByteArray positionBody() const;
    QByteArray gpsBody() const;
    QByteArray setPosition(const QString& fields);
    QByteArray noticesBody();
    QByteArray distressModeBody(const QString& line);
    QByteArray alertLesBody() const;
    QByteArray landMobileBody() const;
    QByteArray generatorBody() const;
    QByteArray setGenerator(const QString& values);
    QByteArray setAlertSettings(const QString& values);
    QByteArray lesListBody() const;
    // The LES ids "st -n" lists: distress.lesList, or four of the TDM
    // origin's region.
    QStringList lesIds() const;
    QByteArray latestDistressBody() const;
    // The "se -m ?" dialogue: three questions, each answered by the next line.
    void askNextQuestion(const QString& line);
    QByteArray listingBody(const QString& pattern) const;
    QByteArray egcListingLine(const QString& name, qint64 size, const QDateTime& stamp) const;
    QByteArray typeBody(const QString& name) const;
    QByteArray receiveLogBody() const;
    QByteArray egcLogBody() const;
    QByteArray deleteBody(const QString& name);
    QByteArray printBody(const QString& name);
    QDateTime clock() const;
    // The clock that send-later times are compared with.
    QDateTime sendingClock() const;

    Scenario m_scenario;
    QByteArray m_line;
    bool m_swallowLf = false;
    std::optional<Upload> m_upload;
    QTimer m_uploadTimer;
    bool m_inDistressTestMode = false;
    // The built-in body just made ends in a prompt of its own.
    bool m_ownPrompt = false;
    int m_question = 0;       // the "se -m ?" question waiting for its answer, 0 none
    QStringList m_answers;

    std::deque<Piece> m_out;
    QTimer m_outTimer;
    bool m_waiting = false;
    // Readings of the receive log so far: a layout prints it in an open column.
    mutable int m_logReadings = 0;
};

// One line of a file listing: the name in 8.3 columns, the mark at column 13
// and the size right-aligned in columns 17 to 21 (counted from 0); the date
// and time after it, or the time first, right after the size.
QByteArray listingLine(const QString& name, qint64 size, bool marked, const QDateTime& stamp, bool timeFirst = false);

} // namespace sim
