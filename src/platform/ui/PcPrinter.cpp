/*
 * Prints fixed-pitch text through one QPrinter, made when first needed and shared by the
 * selection, settings, dialog and print calls, so a choice made through one holds for the next. A
 * job goes from print() through linesPerPage() and paginate(), which are plain arithmetic and
 * touch no device, and is then painted page by page. The PDF path from the environment is read
 * afresh at each use and outranks the output set on the printer. pcPrinter() falls back to a
 * static object while nothing is installed.
 */
#include "platform/ui/PcPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace platform {

namespace {

PcPrinter* g_installed = nullptr;

const QString kPdfPrinter = QStringLiteral("PDF");

QString pdfTarget()
{
    return qEnvironmentVariable("KESTROVA_PRINT_PDF");
}

// Any other mode, such as DuplexAuto, becomes 0, which applySettings() passes over, so handing
// settings back unchanged does not force a fixed mode on the printer.
int duplexNumber(QPrinter::DuplexMode mode)
{
    switch (mode) {
    case QPrinter::DuplexNone:
        return 1;
    case QPrinter::DuplexLongSide:
        return 2;
    case QPrinter::DuplexShortSide:
        return 3;
    default:
        return 0;
    }
}

PrintSettings settingsOf(const QPrinter& p)
{
    PrintSettings s;
    s.copies = std::max(1, p.copyCount());
    s.duplex = duplexNumber(p.duplex());
    s.orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return s;
}

} // namespace

int linesPerPage(int pageHeight, int top, int lineHeight)
{
    if (lineHeight <= 0)
        return 1;
    // The part line left at the bottom is dropped: height 3000, top 200 and line height 50 give 56
    // lines. A top margin beyond the page still gives 1.
    return std::max(1, (pageHeight - top) / lineHeight);
}

QList<QStringList> paginate(const QStringList& lines, int perPage)
{
    // A step of 0 would keep the loop below from ever advancing.
    perPage = std::max(1, perPage);
    QList<QStringList> pages;
    // 130 lines at 56 per page start pages at 0, 56 and 112; mid() stops at the end of the list,
    // so the last page holds 18.
    for (qsizetype i = 0; i < lines.size(); i += perPage)
        pages.append(lines.mid(i, perPage));
    if (pages.isEmpty())
        pages.append(QStringList());
    return pages;
}

QtPcPrinter::QtPcPrinter() = default;
QtPcPrinter::~QtPcPrinter() = default;

QPrinter& QtPcPrinter::printer()
{
    // The system's default printer is looked up only here, at the first call; a default changed
    // later is not followed.
    if (!m_printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        m_printer = info.isNull() ? std::make_unique<QPrinter>() : std::make_unique<QPrinter>(info);
    }
    return *m_printer;
}

QStringList QtPcPrinter::installedPrinters() const
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty() && !pdfTarget().isEmpty())
        names << kPdfPrinter;
    return names;
}

bool QtPcPrinter::offersFilePrinter() const
{
#if QT_CONFIG(printdialog) && defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return true;
#else
    return false;
#endif
}

QString QtPcPrinter::currentPrinter() const
{
    const QStringList installed = installedPrinters();
    if (installed.isEmpty())
        return QString();
    const QString name = m_printer ? m_printer->printerName() : QPrinterInfo::defaultPrinterName();
    return installed.contains(name) ? name : installed.constFirst();
}

bool QtPcPrinter::setCurrentPrinter(const QString& name)
{
    if (!installedPrinters().contains(name))
        return false;
    if (name != kPdfPrinter)
        printer().setPrinterName(name);
    return true;
}

PrintSettings QtPcPrinter::settings() const
{
    // A const method does not create the shared printer, so a temporary one supplies the defaults
    // until then.
    return m_printer ? settingsOf(*m_printer) : settingsOf(QPrinter());
}

void QtPcPrinter::applySettings(const PrintSettings& s)
{
    QPrinter& p = printer();
    if (s.copies >= 1)
        p.setCopyCount(s.copies);
    switch (s.duplex) {
    case 1:
        p.setDuplex(QPrinter::DuplexNone);
        break;
    case 2:
        p.setDuplex(QPrinter::DuplexLongSide);
        break;
    case 3:
        p.setDuplex(QPrinter::DuplexShortSide);
        break;
    default:
        break;
    }
    if (s.orientation == 1 || s.orientation == 2)
        p.setPageOrientation(s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPcPrinter::askSettings(QWidget* owner, DialogDone done)
{
    // The dialog works directly on the shared printer, so an accepted choice is already in it when
    // the callback reads it back. The callback also runs on cancel, with accepted false. It
    // captures this object, which must therefore outlive the dialog.
    auto* dialog = new QPrintDialog(&printer(), owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, done](int result) {
        if (done)
            done(result == QDialog::Accepted, currentPrinter(), settings());
    });
    dialog->open();
}

bool QtPcPrinter::print(const PrintJob& job, QString* error)
{
    QPrinter& p = printer();
    const QString pdf = pdfTarget();
    bool fileOfTheDialog = false;
    if (!pdf.isEmpty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    } else if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()) {
        // The file the print dialog chose: it takes this one job only.
        fileOfTheDialog = true;
    } else if (installedPrinters().isEmpty()) {
        if (error)
            *error = QStringLiteral("No printer is installed");
        return false;
    } else {
        p.setOutputFormat(QPrinter::NativeFormat);
    }
    p.setDocName(job.jobName);
    QPainter painter;
    if (!painter.begin(&p)) {
        if (error)
            *error = QStringLiteral("The printer could not be opened");
        return false;
    }
    QFont font(job.fontFamily);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(job.pointSize);
    painter.setFont(font);
    const QFontMetrics metrics(font, &p);
    // A twip is 1/1440 inch: 720 twips at 600 dpi are 300 pixels. Multiplying before dividing
    // keeps the fraction from being lost early.
    const int left = job.leftTwips * p.resolution() / 1440;
    const int top = job.topTwips * p.resolution() / 1440;
    const int pageHeight = p.pageLayout().paintRectPixels(p.resolution()).height();
    const QList<QStringList> pages = paginate(job.lines, linesPerPage(pageHeight, top, metrics.lineSpacing()));
    for (qsizetype page = 0; page < pages.size(); ++page) {
        // painter.begin() has already opened the first page, so newPage() is called only from the
        // second on.
        if (page > 0 && !p.newPage())
            break;
        // drawText() takes the baseline, so the ascent is added to put the top of the first line
        // at the margin.
        int y = top + metrics.ascent();
        for (const QString& line : pages.at(page)) {
            painter.drawText(left, y, line);
            y += metrics.lineSpacing();
        }
    }
    // The painter is ended before the state is read and before the output is reset below, since
    // the job is finished only then and QPrinter does not change its output while it is printing.
    const bool ok = painter.end() && p.printerState() != QPrinter::Error;
    if (fileOfTheDialog) {
        // A later print without the dialog (a fetched message, an EGC) must
        // not write over the file the operator chose for this one.
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::NativeFormat);
    }
    if (!ok && error)
        *error = QStringLiteral("The printer reported an error");
    return ok;
}

PcPrinter& pcPrinter()
{
    if (g_installed)
        return *g_installed;
    static QtPcPrinter system;
    return system;
}

void setPcPrinter(PcPrinter* printer)
{
    g_installed = printer;
}

} // namespace platform
