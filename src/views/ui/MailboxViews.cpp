/*
 * Runs the four grids of the main window: three message grids, each described by a Pane, and the
 * info log, which has a model and a fill of its own. Popup entries, keys, double clicks and calls
 * through the installed seams meet in the same Pane methods, so a change to opening, selecting or
 * saving widths reaches the inbox, the sent items and the EGC log alike. While a fill is being
 * read the old rows stay on show; code that adds a row then has the read started again instead of
 * inserting. The current row, not the selection, decides which message is opened or stepped from.
 */
#include "views/ui/MailboxViews.h"

#include "core/Definitions.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkServices.h"
#include "link/LinkState.h"
#include "link/cInfoLog.h"
#include "messaging/cOutBox.h"
#include "messaging/ui/TestForm.h"
#include "platform/Descriptors.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"
#include "platform/TextCodec.h"
#include "safety/CEGC.h"
#include "shell/WindowServices.h"
#include "views/ui/FunctionKeyForm.h"
#include "views/IndexRewrites.h"
#include "views/ui/Composer.h"
#include "views/ui/MailboxGridModels.h"
#include "views/ui/MailboxViewsPane.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QThreadPool>

#include <cmath>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

using MailboxRows::Grid;

namespace {

// A guarded pointer: it turns null by itself when the views are destroyed along with their window,
// so the destructor has nothing to clear here.
QPointer<MailboxViews> g_current;

// About 50,000 index lines: read, sorted and put in within a repaint or two.
qint64 g_backgroundFillFrom = 4 * 1024 * 1024;

// At least 1, because pixelsPerTwip divides by it.
int twipsPerPixel()
{
    return std::max(1, platform::systemInfo().twipsPerPixelX());
}

// The stored widths (and their defaults) were made for a narrower 8-point
// font, about 4.5 pixels to the average character at 15 twips a pixel. This
// system's 8-point font is usually wider, so the widths grow with it and the
// bold cells they were made for still fit.
double pixelsPerTwip(const QTableView* table)
{
    // With an average character of 6 pixels the scale is 1.33, so at 15 twips a pixel a stored
    // width of 1500 twips becomes 133 pixels instead of 100. The floor of 1.0 keeps a narrower
    // font from shrinking the columns.
    const double scale = std::max(1.0, table->fontMetrics().averageCharWidth() / 4.5);
    return scale / twipsPerPixel();
}

} // namespace

// The info log as its view opens with it: the entries newest first.
struct MailboxViews::InfoLogSnapshot {
    // The entries in `lines` are places in these bytes, so the two are filled together and handed
    // to the model together.
    QByteArray bytes;
    std::vector<InfoLogLine> lines;
};

// Ties the interfaces that callers outside use to the private methods of one MailboxViews, which a
// nested class may call. Each adapter holds a plain reference to the views, so this object must
// not outlive them; the views own it.
struct MailboxViews::Seams {
    class Services : public MailboxServices {
    public:
        explicit Services(MailboxViews& v)
            : m_v(v)
        {
        }
        void fillView(int view) override { m_v.fillView(view); }
        void reloadSentItems() override { m_v.LoadSentItemsGrid(); }
        void addInfoLogRow(const QDateTime& time, quint8 kind, qint16 number, const QString& text) override
        {
            m_v.AddMessageGridInfoEntry(time, kind, number, text);
        }
        void updateFunctionKeyMenu() override { DefaultMessages::UpdateFMenu(m_v.m_window); }
        // Outside a reply: a failure's box is shown at once.
        void repairEgcLog() override { Module1::gEGC->RepairEgcLog(); }
        void showTestRxErrorForm() override
        {
            // Raised and activated as well as shown, since a form that is already open may lie
            // behind another window.
            TestForm* form = TestForm::form(true);
            form->show();
            form->raise();
            form->activateWindow();
        }

    private:
        MailboxViews& m_v;
    };
    class Steps : public MailboxSteps {
    public:
        explicit Steps(MailboxViews& v)
            : m_v(v)
        {
        }
        void next(MailboxMessageType type) override { m_v.GetNextMessage(type); }
        void prev(MailboxMessageType type) override { m_v.GetPrevMessage(type); }

    private:
        MailboxViews& m_v;
    };
    class EgcRows : public EgcViewRows {
    public:
        explicit EgcRows(MailboxViews& v)
            : m_v(v)
        {
        }
        void addEgcRow(const QStringList& cells, bool red) override { m_v.addEgcRow(cells, red); }
        void refillIfShown() override { m_v.refillEgcIfShown(); }

    private:
        MailboxViews& m_v;
    };

    explicit Seams(MailboxViews& v)
        : services(v)
        , steps(v)
        , egcRows(v)
    {
    }
    Services services;
    Steps steps;
    EgcRows egcRows;
    // The installations are declared after the three adapters they refer to. Members are built in
    // order and destroyed in reverse, so an adapter exists for as long as its installation does;
    // moving these lines up would break that.
    Seam<MailboxServices>::Installation servicesInstalled {services};
    Seam<MailboxSteps>::Installation stepsInstalled {steps};
    Seam<EgcViewRows>::Installation egcRowsInstalled {egcRows};
};

int MailboxViews::Pane::rows() const
{
    return model->rowCount();
}

// Gives -1 both when nothing is current and when the current index lies outside the rows, so
// callers need a single test for a negative number.
int MailboxViews::Pane::currentRow() const
{
    const int r = table->currentIndex().row();
    return r >= 0 && r < rows() ? r : -1;
}

MailboxViews* MailboxViews::attach(QWidget* mainWindow)
{
    if (!mainWindow)
        return nullptr;
    // Found by type among the window's direct children, which works because the constructor makes
    // the window the parent. That parent also owns the views, so the caller must not delete them.
    if (auto* existing = mainWindow->findChild<MailboxViews*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    // Checked before anything is built: the constructor uses the tables it finds without testing
    // them for null.
    for (const char* name : {"InboxMSGrid", "OutboxMSGrid", "EGCMSGrid", "MessageGrid"})
        if (!mainWindow->findChild<QTableView*>(QString::fromLatin1(name)))
            return nullptr;
    return new MailboxViews(mainWindow);
}

MailboxViews* MailboxViews::current()
{
    return g_current;
}

MailboxViews::MailboxViews(QWidget* mainWindow)
    : QObject(mainWindow)
    , m_window(mainWindow)
    , m_infoPending(std::make_unique<PendingFill>())
{
    setObjectName(QStringLiteral("MailboxViews"));
    m_inbox.reset(new Pane {Grid::Inbox, MailboxMessageType::Inbox, QStringLiteral("IN.IDX"), QStringLiteral("in.bak"),
                            QStringLiteral("in.new")});
    m_sent.reset(new Pane {Grid::SentItems, MailboxMessageType::SentItem, QStringLiteral("OUT.IDX"),
                           QStringLiteral("OUT.BAK"), QStringLiteral("OUT.NEW")});
    m_egc.reset(new Pane {Grid::Egc, MailboxMessageType::Egc, QStringLiteral("EGC.IDX"), QStringLiteral("egc.bak"),
                          QStringLiteral("egc.new")});
    m_rewrites = std::make_unique<IndexRewrites>(fillThreads());
    setUpPane(*m_inbox, mainWindow->findChild<QTableView*>(QStringLiteral("InboxMSGrid")));
    setUpPane(*m_sent, mainWindow->findChild<QTableView*>(QStringLiteral("OutboxMSGrid")));
    setUpPane(*m_egc, mainWindow->findChild<QTableView*>(QStringLiteral("EGCMSGrid")));
    setUpInfoLog(mainWindow->findChild<QTableView*>(QStringLiteral("MessageGrid")));
    // Comes after the panes and the info log are set up, because from here on calls can arrive
    // through the seams and they use the tables and models made above.
    m_seams = std::make_unique<Seams>(*this);
    // The views attached last are the ones current() gives, should there be more than one window.
    g_current = this;
}

MailboxViews::~MailboxViews()
{
    // A change of an index under way is finished (its file written and
    // renamed over the index) before the window goes; its rows are not.
    m_closing = true;
    // Reset here by hand, after the flag is set, so that changes which finish during the reset
    // find m_closing already true.
    m_rewrites.reset();
}

// The threshold is shared by the whole program. The info log's fill looks at it anew each time, so
// a change does not touch a read already started.
void MailboxViews::setBackgroundFillFrom(qint64 bytes)
{
    g_backgroundFillFrom = bytes;
}

qint64 MailboxViews::backgroundFillFrom()
{
    return g_backgroundFillFrom;
}

// The pool is made on the first call and lives until the program ends, so it is shared by
// successive windows and outlives the views that start work on it.
QThreadPool* MailboxViews::fillThreads()
{
    // Not Qt's global pool: the raster painter hands parts of its fills to
    // that pool's threads and waits for them, and a read of a second or more
    // there held up the window's paint on a two-core machine. Its threads are
    // kept from the first fill on: a fill after a message arrived never needs
    // a new thread (and its descriptor).
    static platform::KeptThreadPool pool(2);
    return &pool;
}

bool MailboxViews::fillPending(int view) const
{
    switch (view) {
    case kInboxView: return m_inbox->pending.active();
    case kSentItemsView: return m_sent->pending.active();
    case kEgcView: return m_egc->pending.active();
    case kInfoLogView: return m_infoPending->active();
    default: return false;
    }
}

// Gives one grid its model, look, popup and event handling. The pane must stay at its address
// afterwards, because the connections below capture it by reference; the views hold it on the heap
// for that reason to hold.
void MailboxViews::setUpPane(Pane& p, QTableView* table)
{
    p.table = table;
    p.model = new MailboxGridModel(p.grid, this);
    table->setModel(p.model);
    table->setItemDelegate(new SelectedTextDelegate(table));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setSortingEnabled(false);
    // The stored column widths are made for 8-point text.
    QFont small = table->font();
    small.setPointSizeF(8);
    table->setFont(small);
    p.model->setBaseFont(small);
    table->horizontalHeader()->setSectionsMovable(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setHighlightSections(false);
    // The widths the setting gives, however narrow.
    table->horizontalHeader()->setMinimumSectionSize(0);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Measured after the 8-point font is set, so that the row height follows the small font and
    // not the one the table came with.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    // The selection stays visible when the grid loses the focus.
    QPalette pal = table->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    table->setPalette(pal);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    p.popup = makePopup(p);
    // A table view reports this position relative to its viewport, so the viewport maps it to the
    // screen. Mapping it through the table would shift the menu by the size of the headers.
    connect(table, &QWidget::customContextMenuRequested, this,
            [this, &p](const QPoint& at) { p.popup->popup(p.table->viewport()->mapToGlobal(at)); });
    connect(table, &QAbstractItemView::doubleClicked, this, [this, &p](const QModelIndex&) { open(p); });
    // The filter sits on the table and not on its viewport, since key presses and focus changes go
    // to the table itself.
    table->installEventFilter(this);
}

// Builds the popup from a small table of entries, one set for each grid. The menu belongs to the
// window, while its connections have the views as their context and end with them.
QMenu* MailboxViews::makePopup(Pane& p)
{
    struct Entry {
        const char* name;
        const char* text;
        // May be empty, as for the hidden sort entries, which are added to the menu under their
        // names but do nothing.
        std::function<void()> run;
        bool hidden = false;
    };
    QList<Entry> entries;
    QString menuName;
    switch (p.grid) {
    case Grid::Inbox:
        menuName = QStringLiteral("InboxPopup");
        entries = {{"InboxOpenMessage", "Open Message", [this] { OpenSelectedInboxMessage(); }},
                   {"InSortColumn", "Sort by Column", {}, true},
                   {"InboxMarkUnread", "Mark Unread", [this] { InboxMarkUnread_Click(); }},
                   {"InboxDeleteMessage", "Delete Message", [this] { InboxDeleteMessage_Click(); }}};
        break;
    case Grid::SentItems:
        menuName = QStringLiteral("SentItemsPopup");
        entries = {{"SentItemsOpenMessage", "Open Message", [this] { OpenOutboxMessage(); }},
                   {"SentItemsSortColumn", "Sort by Column", {}, true},
                   {"ResubmitMessage", "Request Confirmation", [this] { ResubmitMessage_Click(); }},
                   {"SentItemsDeleteMessage", "Delete Message", [this] { SentItemsDeleteMessage_Click(); }}};
        break;
    case Grid::Egc:
        menuName = QStringLiteral("EGCPopup");
        entries = {{"EGCOpen", "Open EGC", [this] { OpenSelectedEgc(); }},
                   {"EGCSortColumn", "Sort by Column", {}, true},
                   {"EGCMarkUnread", "Mark Unread", [this] { EGCMarkUnread_Click(); }},
                   {"EGCDelete", "Delete EGC", [this] { EGCDelete_Click(); }}};
        break;
    }
    auto* menu = new QMenu(m_window);
    menu->setObjectName(menuName);
    for (const Entry& e : entries) {
        QAction* a = menu->addAction(QString::fromLatin1(e.text));
        a->setObjectName(QString::fromLatin1(e.name));
        a->setVisible(!e.hidden);
        // An empty function must not be connected: calling it would throw when the action is
        // triggered.
        if (e.run)
            connect(a, &QAction::triggered, this, e.run);
    }
    return menu;
}

// The view's own sorting is off, yet the headers stay clickable and show a mark. The click is
// handled by MessageGrid_ColumnClick, which takes the direction from m_marks and sets the mark
// itself.
void MailboxViews::setUpInfoLog(QTableView* table)
{
    m_infoGrid = table;
    m_infoModel = new InfoLogModel(this);
    table->setModel(m_infoModel);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    table->setSortingEnabled(false);
    table->setContextMenuPolicy(Qt::NoContextMenu);
    table->horizontalHeader()->setSectionsMovable(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setSectionsClickable(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(16);
    table->verticalHeader()->setMinimumSectionSize(16);
    // Qt counts sections from 0 and MessageGrid_ColumnClick counts from 1: a click on the first
    // header passes 1, which is turned back into 0 there.
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { MessageGrid_ColumnClick(section + 1); });
}

MailboxViews::Pane& MailboxViews::pane(Grid grid) const
{
    switch (grid) {
    case Grid::Inbox: return *m_inbox;
    case Grid::SentItems: return *m_sent;
    case Grid::Egc: break;
    }
    return *m_egc;
}

// Gives nullptr for the info-log grid too, as it has no pane; the event filter relies on that to
// leave other objects alone.
MailboxViews::Pane* MailboxViews::paneOf(const QObject* table) const
{
    for (Pane* p : {m_inbox.get(), m_sent.get(), m_egc.get()})
        if (p->table == table)
            return p;
    return nullptr;
}

MailboxViews::Pane& MailboxViews::paneOf(MailboxMessageType type) const
{
    switch (type) {
    case MailboxMessageType::Inbox: return *m_inbox;
    case MailboxMessageType::SentItem: return *m_sent;
    case MailboxMessageType::Egc: break;
    }
    return *m_egc;
}

MailboxGridModel* MailboxViews::model(Grid grid) const
{
    return pane(grid).model;
}

// ---- Filling ----------------------------------------------------------

void MailboxViews::fillView(int view)
{
    switch (view) {
    case 1: InboxButton_Click(); break;
    case 2: OutboxButton_Click(); break;
    case 3: EGCButton_Click(); break;
    case 4: mnuInfoLog_Click(); break;
    default: break;
    }
}

// Each of the four view buttons calls this before its fill, so the session's message priority and
// the composer are put back even if the fill then fails. The composer is looked up each time and
// may be absent.
void MailboxViews::beforeGridShown()
{
    Module1::gSession->setMessagePriority(0);
    if (auto* composer = m_window->findChild<Composer*>())
        composer->EnableEditorGUI(false);
}

void MailboxViews::applyWidths(Pane& p)
{
    const QString value = UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Config"),
                                                        MailboxRows::widthKey(p.grid), MailboxRows::defaultWidths(p.grid));
    const QList<int> widths = MailboxRows::parseWidths(value, MailboxRows::columnCount(p.grid));
    const double scale = pixelsPerTwip(p.table);
    p.appliedTwips.clear();
    p.appliedPixels.clear();
    for (int i = 0; i < widths.size(); ++i) {
        // A negative stored width counts as 0, which leaves the column no room.
        const int twips = std::max(0, widths[i]);
        // The twips stay as stored even where fitToView narrows the pixels below. An untouched
        // sent-items grid is therefore saved with its default widths again, and still counts as
        // not set by the operator the next time.
        p.appliedTwips << twips;
        p.appliedPixels << int(std::lround(twips * scale));
    }
    // The sent items' default widths are wider than the grid at the
    // window's default size, and the operator would scroll sideways to see
    // whether a message went. Until the operator sets widths of their own,
    // the grid's columns are fitted to it. Widths set stay as set.
    if (p.grid == Grid::SentItems && widths == MailboxRows::parseWidths(MailboxRows::defaultWidths(p.grid), widths.size()))
        fitToView(p, p.appliedPixels);
    // Set from the list and not from the twips, so that the table has exactly the pixels
    // saveWidths later compares with.
    for (int i = 0; i < p.appliedPixels.size(); ++i)
        p.table->setColumnWidth(i, p.appliedPixels[i]);
}

// The width in pixels the columns can fill without scrolling sideways, foreseeing a scroll bar
// that the new rows have not yet brought up.
int MailboxViews::viewWidth(const Pane& p) const
{
    QTableView* t = p.table;
    int width = t->viewport()->width();
    // The vertical scroll bar the rows are about to need takes its room.
    const qint64 height = qint64(p.rows()) * t->verticalHeader()->defaultSectionSize();
    // With 100 rows of 17 pixels the rows take 1700, so in a viewport 400 high the bar will come
    // and its width is taken off. A bar already visible has narrowed the viewport, and taking it
    // off again would count it twice.
    if (height > t->viewport()->height() && !t->verticalScrollBar()->isVisible())
        width -= t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
    return std::max(0, width);
}

// Narrows `pixels` in place until the columns fit, in two rounds: first the room beyond the texts,
// then the columns 1 and 2 down to 40 pixels. If that is not enough the rest is left, and the grid
// scrolls sideways.
void MailboxViews::fitToView(Pane& p, QList<int>& pixels)
{
    const int available = viewWidth(p);
    const int columns = int(pixels.size());
    // What each column needs for its header and the texts of the first
    // rows (those in view when the grid opens).
    QTableView* t = p.table;
    QStyle* style = t->style();
    // The cell's text keeps a margin on either side, and the grid line is
    // drawn inside the column's width.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) + (t->showGrid() ? 1 : 0);
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, t->horizontalHeader());
    QFont boldFont = t->font();
    boldFont.setBold(true);
    // Measured as the text is laid out (fractional advances), rounded up.
    const QFontMetricsF regular(t->font());
    const QFontMetricsF bold(boldFont);
    const QFontMetrics headerMetrics(t->horizontalHeader()->font());
    QList<int> needed;
    for (int c = 0; c < columns; ++c)
        needed << headerMetrics.horizontalAdvance(p.model->headerData(c, Qt::Horizontal).toString()) + headerMargin;
    // At most 200 rows are measured, which bounds the work on a large index. A longer text further
    // down can still be cut short.
    const int sample = std::min(p.rows(), 200);
    for (int r = 0; r < sample; ++r) {
        const MailboxRows::Row row = p.model->row(r);
        const QFontMetricsF& metrics = row.bold ? bold : regular;
        // A row may have fewer cells than the grid has columns; the missing ones ask for no room.
        for (int c = 0; c < columns && c < row.cells.size(); ++c)
            needed[c] = std::max(needed[c], int(std::ceil(metrics.horizontalAdvance(row.cells[c]))) + cellMargin);
    }
    // The date and time always whole.
    constexpr int kDate = 5;
    // Widened before the excess is counted, so the other columns make up for it. Neither round
    // below cuts this column under what its measured texts need.
    if (kDate < columns)
        pixels[kDate] = std::max(pixels[kDate], needed[kDate]);
    int excess = int(std::accumulate(pixels.begin(), pixels.end(), 0LL)) - available;
    if (excess <= 0)
        return;
    // First what the columns have beyond their texts, each in proportion.
    qint64 slack = 0;
    // A column already narrower than its texts counts as 0 here: it gives nothing, and it is not
    // widened either.
    for (int c = 0; c < columns; ++c)
        slack += std::max(0, pixels[c] - needed[c]);
    if (slack > 0) {
        // Two columns of 100 and 300 pixels that need 80 and 200 have a slack of 20 + 100 = 120.
        // For an excess of 60 they give 20 * 60 / 120 = 10 and 100 * 60 / 120 = 50. When the
        // excess is larger than the slack, each gives all it has to spare.
        const qint64 cut = std::min<qint64>(excess, slack);
        for (int c = 0; c < columns; ++c) {
            // The division rounds down, so a few pixels of excess can remain; the next round takes
            // them. The product is made in 64 bits because `cut` is a qint64.
            const int give = int(std::max(0, pixels[c] - needed[c]) * cut / slack);
            pixels[c] -= give;
            excess -= give;
        }
    }
    // Then the address and the destination, whose texts are cut short.
    for (int c : {1, 2}) {
        if (excess <= 0 || c >= columns)
            break;
        // With an excess of 100 and widths of 120 and 200, column 1 gives 80 and stops at 40, and
        // column 2 gives the other 20. A column at or below 40 gives nothing.
        const int give = std::min(excess, std::max(0, pixels[c] - 40));
        pixels[c] -= give;
        excess -= give;
    }
}

// Runs whenever one of the three grids loses the focus, so it must leave the stored setting
// unchanged when the operator has moved no column.
void MailboxViews::saveWidths(Pane& p)
{
    const double scale = pixelsPerTwip(p.table);
    QList<int> widths;
    for (int i = 0; i < MailboxRows::columnCount(p.grid); ++i) {
        const int pixels = p.table->columnWidth(i);
        // Converting pixels back would make untouched widths creep: at 15 twips a pixel, 1000
        // twips are shown as 67 pixels, which convert back to 1005. A column still at its applied
        // width therefore gets its stored twips again.
        if (i < p.appliedPixels.size() && pixels == p.appliedPixels[i])
            widths << p.appliedTwips[i];
        else
            widths << int(std::lround(pixels / scale));
    }
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Config"), MailboxRows::widthKey(p.grid),
                                   MailboxRows::formatWidths(widths));
}

// Makes the row both current and the only one selected. A row number past the end is brought to
// the last row, so a caller may pass a number that was valid before rows went away: 4 in a grid
// now 4 rows long selects row 3.
void MailboxViews::selectWholeRow(Pane& p, int row)
{
    if (p.rows() == 0) {
        p.table->clearSelection();
        return;
    }
    // Needs the test for an empty grid above: with no rows the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    row = std::clamp(row, 0, p.rows() - 1);
    p.table->selectionModel()->setCurrentIndex(p.model->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MailboxViews::selectAll(Pane& p)
{
    if (p.rows() == 0)
        return;
    p.table->selectAll();
    // Moves the current row to the top without touching the selection just made; an update of the
    // selection here would reduce it to one row.
    p.table->selectionModel()->setCurrentIndex(p.model->index(0, 0), QItemSelectionModel::NoUpdate);
}

// The rows come in falling order, so a caller can remove them one by one without shifting those
// still to come: of 7, 5 and 2, removing 7 leaves 5 and 2 where they were. With nothing selected
// the current row stands in, and the list is empty when there is none.
QList<int> MailboxViews::selectedRowsLastFirst(Pane& p) const
{
    QList<int> rows;
    for (const QModelIndex& i : p.table->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() && p.currentRow() >= 0)
        rows << p.currentRow();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

// ---- Inbox ------------------------------------------------------------

void MailboxViews::InboxButton_Click()
{
    beforeGridShown();
    // The focus matters beyond looks: Return, Delete and Ctrl+A are taken from the key events of
    // the focused grid.
    if (fill(*m_inbox, false) && m_inbox->table->isVisible())
        m_inbox->table->setFocus();
}

bool MailboxViews::OpenSelectedInboxMessage()
{
    return open(*m_inbox);
}

void MailboxViews::InboxDeleteMessage_Click()
{
    deleteSelected(*m_inbox);
}

void MailboxViews::InboxMarkUnread_Click()
{
    markSelectedUnread(*m_inbox);
}

void MailboxViews::addInboxRow(const QString& indexLine)
{
    Pane& p = *m_inbox;
    // Asks whether the grid is the view chosen in the window, which holds even while the window
    // itself is hidden. A row for a grid not chosen is dropped here, as opening the view fills it
    // from the index.
    if (!p.table->isVisibleTo(m_window))
        return;
    // The rows being read may lack the new line: they are read again.
    if (p.pending.active()) {
        refillIfPending(p);
        return;
    }
    // The new row may land within a run of selected rows, which would take
    // it in: the selection is put back by name.
    const bool kept = p.currentRow() >= 0;
    const KeptSelection selection = kept ? noteSelection(p) : KeptSelection {};
    // Column 5 is the date and time, the same column fitToView keeps whole.
    p.model->insertSorted(MailboxRows::inboxRow(indexLine), 5);
    // The top row is selected when nothing was current before, or when none of the noted rows is
    // listed any more.
    if (!kept || !restoreSelection(p, selection))
        selectWholeRow(p, 0);
}

// ---- Sent items -------------------------------------------------------

void MailboxViews::OutboxButton_Click()
{
    beforeGridShown();
    if (fill(*m_sent, false) && m_sent->table->isVisible())
        m_sent->table->setFocus();
}

void MailboxViews::LoadSentItemsGrid()
{
    // A hidden grid is filled whole when it is shown.
    if (m_sent->table->isVisibleTo(m_window))
        fill(*m_sent, true, true);
}

bool MailboxViews::OpenOutboxMessage()
{
    return open(*m_sent);
}

void MailboxViews::SentItemsDeleteMessage_Click()
{
    deleteSelected(*m_sent);
}

void MailboxViews::ResubmitMessage_Click()
{
    Pane& p = *m_sent;
    const int r = p.currentRow();
    // Stays empty when no row is current or when the two cells yield no command. Those cases and a
    // refusal by the queue end in the same message box, and the outbox entry is then left as it
    // was.
    std::optional<QString> command;
    QString name;
    if (r >= 0) {
        const QStringList cells = p.model->row(r).cells;
        // value() gives an empty string for a cell the row does not have, so a short row does no
        // harm here.
        name = cells.value(0);
        command = MailboxRows::confirmationCommand(cells.value(8), cells.value(3));
    }
    // The entry is marked only once the request is on its way.
    if (!command || !Module1::QueueCommand(*command, true, false)) {
        platform::msgBox(QStringLiteral("ConfReq of this message not possible"), platform::MbOkOnly,
                         QStringLiteral("Confirmation Request"));
        return;
    }
    Module1::gOutBox->UpdateOutBoxFile(name, QString(), QStringLiteral("ConfReq"), true);
}

// ---- EGC log ----------------------------------------------------------

void MailboxViews::EGCButton_Click()
{
    beforeGridShown();
    if (!fill(*m_egc, false))
        return;
    // Enabled before the focus is set, because a disabled widget does not take it.
    m_egc->table->setEnabled(true);
    if (m_egc->table->isVisible())
        m_egc->table->setFocus();
}

bool MailboxViews::OpenSelectedEgc()
{
    return open(*m_egc);
}

void MailboxViews::EGCDelete_Click()
{
    deleteSelected(*m_egc);
}

void MailboxViews::EGCMarkUnread_Click()
{
    markSelectedUnread(*m_egc);
}

// Unlike addInboxRow this does not note and restore the selection: a row put in at the top cannot
// land within a run of selected rows, it moves the whole run down.
void MailboxViews::addEgcRow(const QStringList& cells, bool red)
{
    // The rows being read may lack the new line: they are read again.
    if (m_egc->pending.active()) {
        refillIfPending(*m_egc);
        return;
    }
    MailboxRows::Row row;
    row.cells = cells;
    // Short rows are filled up with empty cells so that each column has one.
    while (row.cells.size() < MailboxRows::columnCount(Grid::Egc))
        row.cells << QString();
    row.bold = true;
    row.red = red;
    // Read before the insert, to tell whether the operator had a row at all. The new row is
    // selected only if not, so an arriving EGC does not take the operator off the row they are on.
    const int current = m_egc->currentRow();
    m_egc->model->insertRowAt(0, std::move(row));
    if (current < 0)
        selectWholeRow(*m_egc, 0);
}

void MailboxViews::refillEgcIfShown()
{
    if (m_egc->table->isVisibleTo(m_window))
        fill(*m_egc, false, true);
}

// ---- Info log ---------------------------------------------------------

void MailboxViews::mnuInfoLog_Click()
{
    beforeGridShown();
    fillInfoLog();
}

// Starts by dropping a read still under way, so calling this again is how a log that changed
// meanwhile is read afresh. Small and large files go through the same two steps, `read` and `put`;
// only the thread of the first differs.
void MailboxViews::fillInfoLog()
{
    // The model keeps the log's bytes and where each entry lies, and makes
    // a row only when it is shown.
    m_infoPending->drop();
    const QString path = cInfoLog::FileToRead();
    // Captures nothing but a copy of the path, so it can run on another thread without touching
    // the views. Whatever concerns the grid belongs in `put`.
    auto read = [path] {
        InfoLogSnapshot s;
        // Fills s.bytes as well as the lines, and has to come first because newestFirst looks the
        // entries up in those bytes.
        std::vector<InfoLogLine> lines = cInfoLog::ReadLinesOf(path, &s.bytes);
        s.lines = InfoLogModel::newestFirst(s.bytes, std::move(lines));
        return s;
    };
    auto put = [this](InfoLogSnapshot s) { installInfoLog(std::move(s)); };
    // A file that does not exist has size 0 and so takes the direct way with any threshold above
    // 0.
    if (QFileInfo(path).size() < g_backgroundFillFrom) {
        put(read());
        return;
    }
    m_infoPending->start<InfoLogSnapshot>(this, std::move(read), std::move(put));
}

void MailboxViews::installInfoLog(InfoLogSnapshot snapshot)
{
    // Directions left over from clicks on the former rows are forgotten, since the new ones arrive
    // in a fixed order.
    m_marks.reset();
    // Keeps the grid from painting the new rows with the old column widths; every path from here
    // must reach the line that turns updates on again.
    m_infoGrid->setUpdatesEnabled(false);
    m_infoModel->setLines(std::move(snapshot.bytes), std::move(snapshot.lines));
    m_infoGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_infoGrid->resizeColumnToContents(InfoLogRows::DateColumn);
    m_infoGrid->resizeColumnToContents(InfoLogRows::TextColumn);
    m_infoGrid->setUpdatesEnabled(true);
    // The entries come newest first, as the first click on the date column
    // sorts them: the column's mark stands as after that click.
    m_marks.setDescendingNext(InfoLogRows::DateColumn);
    // Counts as a click without sorting, as the entries are in that order already. The operator's
    // first real click on the date column then sorts the other way.
    const bool ascending = m_marks.click(InfoLogRows::DateColumn);
    m_infoGrid->horizontalHeader()->setSortIndicator(InfoLogRows::DateColumn,
                                                     ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Sent last, when rows, widths and marks are in place. For a small file this happens before
    // fillInfoLog returns.
    emit filled(kInfoLogView);
}

void MailboxViews::AddMessageGridInfoEntry(const QDateTime& time, quint8 kind, qint16 number, const QString& text)
{
    // An entry that comes while the log is not the chosen view is not kept here; switching to the
    // view reads the log file.
    if (!m_infoGrid->isVisibleTo(m_window))
        return;
    // The entries being read may lack the new one: they are read again.
    if (m_infoPending->active()) {
        fillInfoLog();
        return;
    }
    // The entry is made into one line of text and taken apart again by MessageGrid_AddLine, so
    // rows added either way have the same form.
    MessageGrid_AddLine(1, InfoLogRows::lineOf(time, kind, number, text), 4);
}

// The row number is ignored, as an entry goes in first whatever the grid is sorted by. Lines of
// another type than 4, and lines that cannot be split into a row, are passed over without a
// message.
void MailboxViews::MessageGrid_AddLine(int row, const QString& line, int logType)
{
    Q_UNUSED(row);
    if (logType != 4)
        return;
    if (std::optional<InfoLogRows::Row> r = InfoLogRows::fromLine(line))
        m_infoModel->insertFirst(std::move(*r));
}

void MailboxViews::MessageGrid_ColumnClick(int column)
{
    const int c = column - 1;
    if (c < 0 || c >= InfoLogRows::ColumnCount)
        return;
    const bool ascending = m_marks.click(c);
    // The sort runs on this thread and can take a while on a long log. Override cursors are
    // stacked, so nothing between this line and the restore may return early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_infoModel->sortBy(c, ascending);
    QApplication::restoreOverrideCursor();
    m_infoGrid->horizontalHeader()->setSortIndicator(c, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// ---- Opening and stepping ------------------------------------------------

bool MailboxViews::open(Pane& p)
{
    // The result is true when the viewer failed, not when it succeeded. Without a current row it
    // is false and the viewer is not called.
    const int r = p.currentRow();
    if (r < 0)
        return false;
    const QString name = p.model->fileName(r);
    // Next leads up the grid and Prev leads down: of three rows, row 0 has only a previous one,
    // row 1 has both and row 2 has only a next one.
    const bool hasNext = r > 0;
    const bool hasPrev = r < p.rows() - 1;
    // Reduces a selection of several rows to the one being opened.
    selectWholeRow(p, r);
    const bool failed = messageViewer().loadText(p.folder(), name, hasNext, hasPrev, p.type);
    // The viewer marked it read in its index.
    if (!failed && p.grid != Grid::SentItems) {
        // Looked up by file name and not by `r`, so that each row listing this file loses its bold
        // type.
        const QList<int> rows = p.model->rowsOf(name);
        for (int at : rows)
            p.model->setBold(at, false);
        // A read under way may have seen the index before the read mark was made and would bring
        // the bold row back, so it is started again.
        refillIfPending(p);
    }
    return failed;
}

// Moves the current row by one and opens it. At either end the target lies outside the grid, so
// the row stays and its message is opened again.
void MailboxViews::step(Pane& p, int by)
{
    const int before = p.currentRow();
    if (before < 0)
        return;
    const int target = before + by;
    if (target >= 0 && target < p.rows())
        selectWholeRow(p, target);
    // Opening failed: the earlier row is made current again, so that the grid agrees with the
    // message still in the viewer.
    if (open(p))
        selectWholeRow(p, before);
}

void MailboxViews::GetNextMessage(MailboxMessageType type)
{
    step(paneOf(type), -1);
}

void MailboxViews::GetPrevMessage(MailboxMessageType type)
{
    step(paneOf(type), +1);
}

qint32 MailboxViews::InboxGridIndex(int row, int col) const
{
    return MailboxRows::gridIndex(MailboxRows::columnCount(Grid::Inbox), row, col);
}

qint32 MailboxViews::OutboxGridIndex(int row, int col) const
{
    return MailboxRows::gridIndex(MailboxRows::columnCount(Grid::SentItems), row, col);
}

qint32 MailboxViews::EGCGridIndex(int row, int col) const
{
    return MailboxRows::gridIndex(MailboxRows::columnCount(Grid::Egc), row, col);
}

// ---- Keys and focus ------------------------------------------------------

bool MailboxViews::eventFilter(QObject* watched, QEvent* event)
{
    // Null for objects other than the three message grids, which are then left to the default
    // handling.
    Pane* p = paneOf(watched);
    if (!p)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // The event itself is not consumed, so the table still handles its loss of focus.
        saveWidths(*p);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            open(*p);
            // Taken here, so the table does not act on the key as well; the same holds for the
            // delete keys and Ctrl+A.
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            deleteSelected(*p);
            return true;
        case Qt::Key_A:
            // Compared for equality, so Ctrl+Shift+A and a plain A go on to the table. Its own
            // select-all is replaced because selectAll also makes the first row current.
            if (key->modifiers() == Qt::ControlModifier) {
                selectAll(*p);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
