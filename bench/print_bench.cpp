// Time per page of the PC printer's layout: the lines a text becomes (margins
// in front) and the pages the system printer draws them on, printing to a
// PDF file. Texts of 1,000 and 10,000 lines, each run three times, printed as
// min/median/max milliseconds per page.
// Run by hand: build/bin/print_bench
#include "platform/ui/PcPrinter.h"
#include "views/PrintLayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("KESTROVA_PRINT_PDF", dir.filePath(QStringLiteral("bench.pdf")).toLocal8Bit());
    platform::QtPcPrinter printer;
    for (int count : {1000, 10000}) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("Line %1 of the text, as long as a message line usually is.\r\n").arg(i);
        std::vector<double> perPage;
        int pages = 0;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            platform::PrintJob job;
            job.fontFamily = QStringLiteral("Courier");
            job.pointSize = 10;
            job.lines = PrintLayout::pcPrintLines(text, 3, 5);
            if (!printer.print(job)) {
                std::fprintf(stderr, "printing failed\n");
                return 1;
            }
            const qint64 ms = t.elapsed();
            QFile pdf(dir.filePath(QStringLiteral("bench.pdf")));
            pdf.open(QIODevice::ReadOnly);
            const QByteArray bytes = pdf.readAll();
            pages = int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
            perPage.push_back(double(ms) / std::max(1, pages));
        }
        std::sort(perPage.begin(), perPage.end());
        std::printf("%6d lines, %4d pages: %.2f / %.2f / %.2f ms per page (min/median/max)\n", count, pages,
                    perPage.front(), perPage[1], perPage.back());
    }
    return 0;
}
