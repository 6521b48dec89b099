// The yardstick for the program's idle CPU: a bare Qt window with the main
// window's link and housekeeping timers (60 ms, 100 ms, 10 s, 60 s), each
// with an empty slot. bench/idle_cpu.sh runs it beside the program on the
// same virtual display and reads both processes' CPU time.
//   idle_bench [--seconds N]   quits after N seconds (runs until closed without)
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int seconds = 0;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--seconds"));
    if (at >= 0 && at + 1 < args.size())
        seconds = args.at(at + 1).toInt();

    QLabel window(QStringLiteral("idle"));
    window.resize(821, 600);
    window.show();

    int ticks = 0;
    for (const int ms : {60, 100, 10000, 60000}) {
        auto* timer = new QTimer(&app);
        timer->setInterval(ms);
        QObject::connect(timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer->start();
    }
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec() == 0 && ticks >= 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
