// transceiver-sim: plays the transceiver on a pseudo-terminal.
//
// The first line on stdout is "PTY <slave device>"; point the program's COM
// port at that device (KESTROVA_COM1=<device>). Everything else is on stderr.
#include "Pty.h"
#include "Recorder.h"
#include "Scenario.h"
#include "Transceiver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

// Runs a simulated transceiver behind a pseudo-terminal until the event loop quits. Options first
// settle one scenario, then the recorder and the pseudo-terminal are opened, and only then is the
// transceiver built from the finished scenario. Bytes from the program pass through the recorder
// into the transceiver, and its output passes through the recorder back to the terminal. Exit
// status 2 means a bad scenario, persona or recorder setup, and 1 means the pseudo-terminal could
// not be opened.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("transceiver-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated transceiver on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"), QStringLiteral("JSON scenario file."),
                                            QStringLiteral("file"));
    const QCommandLineOption personaOption(QStringLiteral("persona"),
                                           QStringLiteral("Identity to report (overrides the scenario's)."),
                                           QStringLiteral("name"));
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                          QStringLiteral("Write the whole conversation to this file."),
                                          QStringLiteral("file"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("Do not trace the conversation on stderr."));
    const QCommandLineOption stdinOption(QStringLiteral("exit-with-stdin"),
                                         QStringLiteral("Exit when standard input closes (the parent is gone)."));
    const QCommandLineOption pacedOption(
        QStringLiteral("paced"),
        QStringLiteral("Move characters both ways at the baud set on the pseudo-terminal, 10 bits each."));
    const QCommandLineOption listOption(QStringLiteral("list-personas"), QStringLiteral("List the personas and exit."));
    parser.addOptions({scenarioOption, personaOption, recordOption, quietOption, stdinOption, pacedOption, listOption});
    // Ends the process itself for --help or an unknown option, so the code below sees only options
    // that parsed.
    parser.process(app);

    if (parser.isSet(listOption)) {
        for (const sim::Persona& p : sim::personas())
            std::printf("%-36s %s\n", qPrintable(p.name), qPrintable(p.typeText));
        return 0;
    }

    // The fallback when no scenario file is given. The result is dereferenced directly, so the
    // persona list has to keep an entry under this name.
    sim::Scenario scenario = sim::Scenario::withPersona(*sim::findPersona(QStringLiteral("maritime")));
    if (parser.isSet(scenarioOption)) {
        QString error;
        const std::optional<sim::Scenario> loaded = sim::Scenario::load(parser.value(scenarioOption), &error);
        if (!loaded) {
            std::fprintf(stderr, "transceiver-sim: %s\n", qPrintable(error));
            return 2;
        }
        // Replaces the whole scenario, persona included, which is why --persona is applied
        // afterwards.
        scenario = *loaded;
    }
    if (parser.isSet(personaOption)) {
        const std::optional<sim::Persona> persona = sim::findPersona(parser.value(personaOption));
        if (!persona) {
            std::fprintf(stderr, "transceiver-sim: unknown persona \"%s\" (see --list-personas)\n",
                         qPrintable(parser.value(personaOption)));
            return 2;
        }
        scenario.persona = *persona;
    }

    sim::Recorder recorder;
    QString error;
    if (!recorder.open(parser.value(recordOption), !parser.isSet(quietOption), &error)) {
        std::fprintf(stderr, "transceiver-sim: %s\n", qPrintable(error));
        return 2;
    }

    sim::Pty pty;
    pty.setPaced(parser.isSet(pacedOption));
    if (!pty.open(&error)) {
        std::fprintf(stderr, "transceiver-sim: %s\n", qPrintable(error));
        return 1;
    }

    // The scenario is passed by value, so later changes to the local one would not reach the
    // transceiver.
    sim::Transceiver transceiver(scenario);
    // Recording comes before receive(), so anything the transceiver emits while handling these
    // bytes lands after them in the record.
    QObject::connect(&pty, &sim::Pty::received, &transceiver, [&](const QByteArray& bytes) {
        recorder.fromProgram(bytes);
        transceiver.receive(bytes);
    });
    QObject::connect(&transceiver, &sim::Transceiver::output, &pty, [&](const QByteArray& bytes) {
        recorder.toProgram(bytes);
        pty.send(bytes);
    });
    QObject::connect(&transceiver, &sim::Transceiver::note, &pty, [&](const QString& text) { recorder.note(text); });

    // Declared outside the if so that the notifier lives as long as the event loop.
    std::unique_ptr<QSocketNotifier> stdinWatch;
    if (parser.isSet(stdinOption)) {
        stdinWatch = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(stdinWatch.get(), &QSocketNotifier::activated, &app, [&] {
            char buffer[256];
            // The data is discarded, but it must be read or the notifier would keep firing for the
            // same bytes.
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // Zero is end of file; an interrupted or would-block read just waits for the next
            // activation.
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                // A closed stdin stays readable, so the notifier would fire again before the loop
                // ends.
                stdinWatch->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }

    recorder.note(QStringLiteral("persona %1 on %2").arg(scenario.persona.name, pty.slavePath()));
    std::printf("PTY %s\n", qPrintable(pty.slavePath()));
    // Stdout is usually block-buffered into a pipe, and a parent waiting for the device name would
    // otherwise not get it while the loop runs.
    std::fflush(stdout);
    transceiver.start();
    return app.exec();
}
