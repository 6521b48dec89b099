/*
 * Lets the user choose where each file class goes (disk, local printer, remote printer), how the
 * local printer is driven, and which folders hold the inbox, sent items and EGC files. All choices
 * stay in the widgets until OK, which queues the commands for the transceiver and then puts the
 * folders into the Module1 globals and the settings file. Cancel just closes the window. The
 * folder buttons get their answer through a callback, which fills the path box.
 */
#include "config/ui/RoutingForm.h"

#include "config/Routing.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/ui/BrowseDirectorysOnly.h"
#include "core/ui/DialogButtons.h"
#include "core/ui/ShowPleaseWait.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The column order is shared with m_boxes, mask() and the heading text: 0 is disk, 1 the local
// printer, 2 the remote printer.
const char* const kColumns[3] = {"Disk", "LocalPrinter", "RemotePrinter"};
// The disk boxes of the SafetyNET classes: the transceiver must always keep
// those files, so the boxes cannot be cleared.
constexpr int kFixedDiskFirst = 3;

QString withTrailingSeparator(const QString& folder)
{
    // Either slash counts as an ending, so "C:/Data/" stays as it is and "C:/Data" gets the
    // platform's separator. browse() relies on there being exactly one character to cut off.
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + QDir::separator();
}

} // namespace

RoutingForm::RoutingForm(QWidget* owner)
    : SingleDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(Routing::kRoutingForm);
    setWindowTitle(QStringLiteral("Routing"));

    auto* grid = new QGridLayout;
    auto* heading = new QLabel(QStringLiteral("Disk          Local Printer   Remote Printer"), this);
    heading->setObjectName(QStringLiteral("Label6"));
    grid->addWidget(heading, 0, 1, 1, 3);
    for (int i = 0; i < Routing::kClassCount; ++i) {
        const Routing::FileClass& c = Routing::fileClasses()[size_t(i)];
        // Grid row 0 holds the heading, so class i stands in row i + 1, and column 0 holds the
        // captions.
        grid->addWidget(new QLabel(QString::fromLatin1(c.caption), this), i + 1, 0);
        for (int col = 0; col < 3; ++col) {
            auto* box = new QCheckBox(this);
            box->setObjectName(QString::fromLatin1(c.boxPrefix) + QString::fromLatin1(kColumns[col]));
            grid->addWidget(box, i + 1, col + 1, Qt::AlignHCenter);
            m_boxes[i][col] = box;
        }
    }
    for (int i = kFixedDiskFirst; i < Routing::kClassCount; ++i) {
        QCheckBox* disk = m_boxes[i][0];
        disk->setChecked(true);
        // Clearing the box ticks it again at once. That second change arrives with `on` true and
        // does nothing, so the handler does not loop. It also catches a change made from code.
        connect(disk, &QCheckBox::toggled, disk, [disk](bool on) {
            if (!on)
                disk->setChecked(true);
        });
    }

    auto* printer = new QGroupBox(QStringLiteral("Local Printer Setting:"), this);
    printer->setObjectName(QStringLiteral("Frame1"));
    // The three radio buttons exclude each other because they share this group box as parent.
    m_pc = new QRadioButton(QStringLiteral("PC"), printer);
    m_pc->setObjectName(QStringLiteral("OptionPC"));
    m_modem = new QRadioButton(QStringLiteral("Modem"), printer);
    m_modem->setObjectName(QStringLiteral("OptionModem"));
    m_off = new QRadioButton(QStringLiteral("OFF"), printer);
    m_off->setObjectName(QStringLiteral("OptionOFF"));
    auto* printerRow = new QHBoxLayout(printer);
    printerRow->addWidget(m_pc);
    printerRow->addWidget(m_modem);
    printerRow->addWidget(m_off);
    printerRow->addStretch();
    // A switch signals twice, once for the button going off and once for the one coming on. Acting
    // only on `on` makes the result independent of which signal comes first.
    connect(m_pc, &QRadioButton::toggled, this, [this](bool on) { if (on) EnableLocalPrinterChecks(true); });
    connect(m_modem, &QRadioButton::toggled, this, [this](bool on) { if (on) EnableLocalPrinterChecks(true); });
    connect(m_off, &QRadioButton::toggled, this, [this](bool on) { if (on) EnableLocalPrinterChecks(false); });

    auto* folders = new QGridLayout;
    // Builds one folder line and returns its path box and button. The box is read-only and
    // disabled, so its text changes only through the folder browser and keeps its closing
    // separator.
    const auto folderRow = [&](int row, const char* boxName, const char* buttonName, const char* caption,
                               const QString& value) {
        auto* box = new QLineEdit(value, this);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setReadOnly(true);
        box->setEnabled(false);
        box->setMinimumWidth(320);
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(buttonName));
        // Push buttons in a dialog are auto-default, so without this Enter could open the folder
        // browser instead of pressing the default button.
        button->setAutoDefault(false);
        folders->addWidget(button, row, 0);
        folders->addWidget(box, row, 1);
        return std::make_pair(box, button);
    };
    // Form_Load
    const auto inbox = folderRow(0, "InboxPath", "InboxPathButton", "Inbox", Module1::gInboxDir);
    const auto outbox = folderRow(1, "OutboxPath", "OutboxPathButton", "Sent Items", Module1::gSentItemsDir);
    const auto egc = folderRow(2, "EGCPath", "EGCPathButton", "EGC", Module1::gEgcDir);
    m_inbox = inbox.first;
    m_outbox = outbox.first;
    m_egc = egc.first;
    connect(inbox.second, &QPushButton::clicked, this, &RoutingForm::InboxPathButton_Click);
    connect(outbox.second, &QPushButton::clicked, this, &RoutingForm::OutboxPathButton_Click);
    connect(egc.second, &QPushButton::clicked, this, &RoutingForm::EGCPathButton_Click);

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &RoutingForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &RoutingForm::CancelButton_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(printer);
    layout->addLayout(folders);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

RoutingForm::~RoutingForm() = default;

// Only greys or frees the local printer column. The ticks remain, and mask() looks at ticks alone,
// so a ticked box still counts while it is greyed.
void RoutingForm::EnableLocalPrinterChecks(bool enabled)
{
    for (auto& row : m_boxes)
        row[1]->setEnabled(enabled);
}

// Combines one row's ticks into bit flags: disk and remote printer ticked with local printer clear
// gives kDisk | kRemotePrinter, and no ticks give 0.
int RoutingForm::mask(int fileClass) const
{
    const auto& row = m_boxes[fileClass];
    return (row[0]->isChecked() ? Routing::kDisk : 0) | (row[1]->isChecked() ? Routing::kLocalPrinter : 0)
           | (row[2]->isChecked() ? Routing::kRemotePrinter : 0);
}

void RoutingForm::OKButton_Click()
{
    // The routing commands are queued only while the transceiver is connected. The printer command
    // below stands outside this block and does not depend on the connection.
    if (Module1::gSession->MesConnected()) {
        Module1::ShowPleaseWait(QStringLiteral("Saving Routing setting in Modem."));
        // One mask per file class, at the same index as in fileClasses().
        Routing::Masks masks {};
        for (int i = 0; i < Routing::kClassCount; ++i)
            masks[size_t(i)] = mask(i);
        for (const QString& line : Routing::routingCommands(masks))
            Module1::QueueCommand(line, true, false);
    }
    // None means that no radio button is selected; the printer setting is then left alone and no
    // command is queued.
    Routing::PrinterOption option = Routing::PrinterOption::None;
    if (m_pc->isChecked())
        option = Routing::PrinterOption::PC;
    else if (m_modem->isChecked())
        option = Routing::PrinterOption::Modem;
    else if (m_off->isChecked())
        option = Routing::PrinterOption::Off;
    if (option != Routing::PrinterOption::None)
        Module1::QueueCommand(Routing::printerCommand(option), true, false);

    // The folders change only here, together with the settings file: a folder
    // in use but not stored would hide what was received there after a restart.
    Module1::gEgcDir = m_egc->text();
    Module1::gInboxDir = m_inbox->text();
    Module1::gSentItemsDir = m_outbox->text();
    // The sent items folder is stored under "[outbox]". All three entries are set before the
    // settings file is written.
    FileHandling::SetIniValue(QStringLiteral("[egc]"), Module1::gEgcDir, false);
    FileHandling::SetIniValue(QStringLiteral("[inbox]"), Module1::gInboxDir, false);
    FileHandling::SetIniValue(QStringLiteral("[outbox]"), Module1::gSentItemsDir, true);
    FileHandling::WriteIniFile();

    // The notice was shown only if the transceiver was connected, hence the hide that first checks
    // whether it is visible.
    windows().hideIfVisible(QStringLiteral("PleaseWait"));
    CancelButton_Click();
}

void RoutingForm::CancelButton_Click()
{
    // OK leaves through here too, so the dialog's result is Rejected in both cases and cannot tell
    // a caller whether the settings were stored.
    QDialog::reject();
}

void RoutingForm::choose(QLineEdit* box, const QString& folder)
{
    // An empty folder means nothing was chosen. Without this test the box would end up holding a
    // lone separator.
    if (!folder.isEmpty())
        box->setText(withTrailingSeparator(folder));
}

void RoutingForm::inboxChosen(const QString& folder)
{
    choose(m_inbox, folder);
}

void RoutingForm::outboxChosen(const QString& folder)
{
    choose(m_outbox, folder);
}

void RoutingForm::egcChosen(const QString& folder)
{
    choose(m_egc, folder);
}

// Opens the folder browser at the folder now in the box and passes the answer to `chosen`, one of
// the three methods above.
void RoutingForm::browse(QLineEdit* box, void (RoutingForm::*chosen)(const QString&))
{
    QString initial = box->text();
    // Cuts off the closing separator, so "C:\Data\" is passed as "C:\Data". An empty text stays
    // empty.
    initial.chop(1);
    // The answer may come after this window has been unloaded. The QPointer is null by then and
    // the answer is dropped instead of reaching a destroyed window.
    QPointer<RoutingForm> self(this);
    BrowseDirectorysOnly::BrowseForFolder(this, QStringLiteral("Select A Directory"), initial,
                                          [self, chosen](const QString& folder) {
                                              if (self)
                                                  (self->*chosen)(folder);
                                          });
}

void RoutingForm::InboxPathButton_Click()
{
    browse(m_inbox, &RoutingForm::inboxChosen);
}

void RoutingForm::OutboxPathButton_Click()
{
    browse(m_outbox, &RoutingForm::outboxChosen);
}

void RoutingForm::EGCPathButton_Click()
{
    // The low-disk warning for the EGC folder may be shown again.
    Module1::gLowDiskWarningShown = false;
    // The flag is already reset at this point, so it stays reset even if the user picks no folder.
    browse(m_egc, &RoutingForm::egcChosen);
}
