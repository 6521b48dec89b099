/*
 * Draws the stored DNID list as a grid of labels and check boxes and turns the operator's ticks
 * into commands. The constructor and refresh() both read gDnid and hand its records to
 * buildRows(), which keeps a copy and remakes all the rows. The copy and the list of boxes share
 * one index, and both the click handling and OKButton_Click() rely on that. OK compares the ticks
 * with the copy, not with gDnid, so the commands fit the rows on screen.
 */
#include "reporting/ui/DnidForm.h"
#include "core/Windows.h"
#include "core/ui/DialogButtons.h"

#include "link/LinkState.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

DnidForm* DnidForm::window(bool load)
{
    return form(load);
}

DnidForm::DnidForm(QWidget* owner)
    : SingleDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DNIDForm"));
    setWindowTitle(QStringLiteral("DNID List"));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("RowsArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must be set before buildRows(), which puts its grid into this scroll area and sizes it.
    m_scroll = scroll;
    const cDnid& list = *Module1::gDnid;
    buildRows(list.m_IsLoaded ? list.GetDnids() : QList<DnidRecord>());

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    connect(buttons.ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(buttons.cancel, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(buttons.row);
    // The dialog follows the fixed size that fitRows() gives the scroll area, so a rebuilt list
    // resizes the window too.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// One row of controls per DNID of `records`, in place of any rows before.
void DnidForm::buildRows(const QList<DnidRecord>& records)
{
    m_records = records;
    m_boxes.clear();
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setHorizontalSpacing(12);
    const char* headings[] = {"Enable", "Provider", "Status", "LES", "DNID", "Member", "SubAdr", "Channel", "Random"};
    for (int c = 0; c < 9; ++c) {
        auto* heading = new QLabel(QString::fromLatin1(headings[c]), rows);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        // Column 0 holds the row numbers and has no heading, so heading 0, "Enable", goes to
        // column 1 above the boxes.
        grid->addWidget(heading, 0, c + 1);
    }
    const auto label = [&](const char* name, int i, const QString& text, int column) {
        auto* l = new QLabel(text, rows);
        l->setObjectName(controlName(name, i));
        grid->addWidget(l, i + 1, column);
        return l;
    };
    if (m_records.isEmpty()) {
        label("LabelNo", 0, QStringLiteral("No DNID's in mobile."), 0);
        grid->itemAtPosition(1, 0)->widget()->setMinimumWidth(220);
    }
    for (int i = 0; i < m_records.size(); ++i) {
        const DnidRecord& r = m_records[i];
        label("LabelNo", i, QString::number(i + 1) + QLatin1Char('.'), 0);
        auto* box = new QCheckBox(rows);
        box->setObjectName(controlName("CheckEnabled", i));
        // A value other than 1 counts as disabled, and the box shows it so.
        box->setChecked(r.isEnabled());
        grid->addWidget(box, i + 1, 1);
        // One box per record, in record order: m_boxes[i] belongs to m_records[i]. Leaving a row
        // out would shift the later ticks onto the wrong DNIDs.
        m_boxes.append(box);
        // Plain text: an "&" in the name shows as itself, never as an access key.
        QLabel* name = label("LabelProvider", i, r.Provider, 2);
        name->setTextFormat(Qt::PlainText);
        name->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal; eventFilter() catches the mouse release and finds the
        // row by the label's object name.
        name->installEventFilter(this);
        label("LabelStatus", i, r.isEnabled() ? QStringLiteral("Enabled") : QStringLiteral("Disabled"), 3);
        label("LabelLES", i, QString::number(r.LES), 4);
        label("LabelDNID", i, QString::number(r.DNID), 5);
        label("LabelMember", i, QString::number(r.Member), 6);
        label("LabelSubAdr", i, QString::number(r.SubAdr), 7);
        label("LabelChannel", i, QString::number(r.Channel), 8);
        label("LabelRandom", i, QString::number(r.Random), 9);
    }
    // rowCount() is the index just past the last row: with three DNIDs rows 0 to 3 are in use, and
    // the empty row 4 takes up spare height.
    grid->setRowStretch(grid->rowCount(), 1);

    // The scroll area deletes the rows it held.
    m_scroll->setWidget(rows);
    m_rows = rows;
    fitRows();
}

// A list read since the window loaded takes the place of the one shown; the
// same list again keeps the boxes as the operator ticked them.
void DnidForm::refresh()
{
    const cDnid& list = *Module1::gDnid;
    const QList<DnidRecord> records = list.m_IsLoaded ? list.GetDnids() : QList<DnidRecord>();
    // The comparison covers every field, Enabled included, so a single DNID switched in the
    // meantime rebuilds all rows and drops ticks not yet sent.
    if (records == m_records)
        return;
    buildRows(records);
}

// As wide as the rows and their scroll bar; longer lists scroll. Measured
// again once shown, when the rows have their final fonts.
void DnidForm::fitRows()
{
    m_rows->adjustSize();
    const QSize wanted = m_rows->sizeHint();
    // A grid 200 high gets 204 and does not scroll; one 500 high is held at 360. The bar's width
    // is added in both cases, since sideways scrolling is off.
    m_scroll->setFixedSize(wanted.width() + m_scroll->verticalScrollBar()->sizeHint().width() + 4,
                           qMin(wanted.height() + 4, 360));
}

void DnidForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitRows();
}

bool DnidForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < m_boxes.size(); ++i) {
            if (watched->objectName() == controlName("LabelProvider", i)) {
                LabelProvider_Click(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DnidForm::LabelProvider_Click(int index)
{
    if (index >= 0 && index < m_boxes.size())
        m_boxes[index]->setChecked(!m_boxes[index]->isChecked());
}

void DnidForm::OKButton_Click()
{
    QList<bool> ticked;
    for (const QCheckBox* box : m_boxes)
        ticked.append(box->isChecked());
    // Rows whose tick equals the state read give no line. Clearing an enabled row with LES 102,
    // DNID 10234, member 1 and sub-address 1 gives "st -d D102,10234,1,1".
    for (const QString& line : DnidList::toggleCommands(m_records, ticked))
        Module1::QueueCommand(line, true, false);
    accept();
}

void DnidForm::CancelButton_Click()
{
    reject();
}
