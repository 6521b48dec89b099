#pragma once
// The PC printer: one current printer for the whole run (the print dialog may
// change it, and every later print goes there), its copies, duplex and
// orientation, the print dialog, and printing lines of fixed-pitch text page
// by page. QtPcPrinter is the real one; tests install a recording fake
// (tests/support/Fakes.h) and script its dialog.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace platform {

// The print dialog's choices, in the numbers of a Windows device mode:
// duplex 0 not reported, 1 simplex, 2 long edge, 3 short edge; orientation 1
// portrait, 2 landscape.
struct PrintSettings {
    int copies = 1;
    int duplex = 0;
    int orientation = 1;
    bool operator==(const PrintSettings&) const = default;
};

// One print job: lines printed as they are (never wrapped), in one font,
// starting `leftTwips` and `topTwips` in from the page's printable corner; a
// line that would pass the bottom of the page starts the next page.
struct PrintJob {
    QString jobName;
    QString fontFamily;
    double pointSize = 10.0;
    int leftTwips = 0;
    int topTwips = 0;
    QStringList lines;
};

class PcPrinter {
public:
    virtual ~PcPrinter() = default;
    // The names of the installed printers ("" entries never).
    virtual QStringList installedPrinters() const = 0;
    // The print dialog offers printing to a PDF file, so there is something
    // to print on even when no printer is installed.
    virtual bool offersFilePrinter() const = 0;
    // The current printer's name; "" when none is installed.
    virtual QString currentPrinter() const = 0;
    // Makes an installed printer current; false for an unknown name.
    virtual bool setCurrentPrinter(const QString& name) = 0;
    virtual PrintSettings settings() const = 0;
    // Applies what the printer takes; a setting it refuses is skipped.
    virtual void applySettings(const PrintSettings& settings) = 0;
    // The print dialog, preset with the current printer and settings, not
    // modal: `done` runs once it closes, with the printer chosen there.
    using DialogDone = std::function<void(bool accepted, const QString& printer, const PrintSettings& settings)>;
    virtual void askSettings(QWidget* owner, DialogDone done) = 0;
    // Prints the job on the current printer; false with `error` when nothing
    // or not all could be printed.
    virtual bool print(const PrintJob& job, QString* error = nullptr) = 0;
};

// How many lines of `lineHeight` fit between `top` and `pageHeight` (at least one).
int linesPerPage(int pageHeight, int top, int lineHeight);
// The lines cut into pages of at most `perPage` lines (one empty page for no lines).
QList<QStringList> paginate(const QStringList& lines, int perPage);

// The system's printers through QPrinter. With $KESTROVA_PRINT_PDF set, every
// job goes to that PDF file instead, and a printer named "PDF" stands in when
// the system has none. Qt's own print dialog, the one used on this platform,
// always offers a PDF file as a printer: a file chosen there takes the jobs
// until the dialog chooses otherwise.
class QtPcPrinter : public PcPrinter {
public:
    QtPcPrinter();
    ~QtPcPrinter() override;
    QStringList installedPrinters() const override;
    bool offersFilePrinter() const override;
    QString currentPrinter() const override;
    bool setCurrentPrinter(const QString& name) override;
    PrintSettings settings() const override;
    void applySettings(const PrintSettings& settings) override;
    void askSettings(QWidget* owner, DialogDone done) override;
    bool print(const PrintJob& job, QString* error = nullptr) override;

private:
    QPrinter& printer();
    std::unique_ptr<QPrinter> m_printer;
};

// The printer in force: the one installed, else a QtPcPrinter made on first use.
PcPrinter& pcPrinter();
// Installs `printer` (not owned); nullptr goes back to the system's.
void setPcPrinter(PcPrinter* printer);

} // namespace platform
