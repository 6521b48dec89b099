// The reference for the program's idle cost: a bare Qt window, an empty
// QWidget of the main window's default size, shown and left alone, with no
// timers of its own. bench/idle_cpu.sh runs it beside the program on the same
// virtual display, at the same time, and reads both processes' CPU time and
// resident memory.
//   idle_bench [--seconds N]   quits after N seconds (runs until closed without)
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int seconds = 0;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--seconds"));
    if (at >= 0 && at + 1 < args.size())
        seconds = args.at(at + 1).toInt();

    QWidget window;
    window.setWindowTitle(QStringLiteral("idle"));
    window.resize(821, 655);
    window.show();

    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
