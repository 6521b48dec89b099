// The main window's controls with their design places (twips) and texts.
#include "shell/ui/MainForm.h"

#include "shell/WindowServices.h"

#include "core/FileHandling.h"
#include "core/ui/ProgBar.h"
#include "link/CSession.h"
#include "shell/MenuCommands.h"
#include "shell/StatusPanel.h"
#include "shell/ui/MainMenu.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

namespace {

// A drawing of a transceiver unit: a housing with a display and keys; the
// families differ by housing colour.
QPixmap transceiverPicture(QSize size, const QColor& housing)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The housing keeps 2 pixels free at either side and 15% of the height above and below, so the
    // outline is not cut off at the pixmap's edge.
    const QRectF body(2, size.height() * 0.15, size.width() - 4, size.height() * 0.7);
    QPainterPath path;
    path.addRoundedRect(body, 4, 4);
    p.fillPath(path, housing);
    p.setPen(housing.darker(160));
    p.drawPath(path);
    // The display takes 55% of the housing's width and the keys share what is left to its right,
    // so this factor also decides how wide the keys can be.
    const QRectF display(body.left() + 4, body.top() + 4, body.width() * 0.55, body.height() - 8);
    p.fillRect(display, QColor(40, 70, 60));
    p.setPen(QColor(120, 230, 150));
    // Three strokes stand for lines of text. They are a third of the usable height apart, and
    // their right ends step in by 4 pixels, at 3, 7 and 11 pixels from the display's edge.
    for (int i = 0; i < 3; ++i) {
        const double y = display.top() + 3 + i * (display.height() - 6) / 3.0;
        p.drawLine(QPointF(display.left() + 3, y), QPointF(display.right() - 3 - i * 4, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(housing.darker(140));
    const double keysLeft = display.right() + 4;
    // Width of one of two key columns: the room between display and housing edge is halved, then 2
    // pixels are taken off as the gap. For a picture 56 pixels wide the housing ends at 54, the
    // display at 34.6 and the keys begin at 38.6, so a key is (50 - 38.6) / 2 - 2 = 3.7 pixels
    // wide.
    const double keyW = (body.right() - 4 - keysLeft) / 2.0 - 2;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col)
            p.drawRoundedRect(QRectF(keysLeft + col * (keyW + 2), display.top() + row * (display.height() / 2.0),
                                     keyW, display.height() / 2.0 - 2),
                              2, 2);
    }
    return pixmap;
}

// The parent owns the label and deletes it, so callers keep plain pointers. The object name lets a
// control be found by name as well as through its member.
QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With tab focus only, clicking a button leaves the keyboard focus, and so the text cursor, in
    // the field being edited; the Tab key still reaches the button.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Builds a read-only list view that selects whole rows. It has no model yet and starts hidden,
// because the grids made with it share one place in the window.
QTableView* grid(QWidget* parent, const QString& name)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->hide();
    return g;
}

} // namespace

// The band has to exist first, since it is the parent of the panels, views and debug labels. The
// two layout calls stand last so that the control members are set by the time they run.
void MainForm::createControls()
{
    m_band = new QWidget(this);
    m_band->setObjectName(QStringLiteral("MainFormClient"));
    // The main window takes ownership of the band and fits it to the room around the status bar.
    // The band gets no layout object here, so its children stay at the coordinates they are given
    // until code moves them.
    setCentralWidget(m_band);
    createStatusPanel(m_band);
    createBand(m_band);
    createViews(m_band);
    createDebugLabels(m_band);
    createStatusBar();
    placeStatusFrames(false);
    layoutViewButtons(false, false);
}

void MainForm::createStatusPanel(QWidget* band)
{
    auto* logo = label(band, QStringLiteral("ProductLabel"), QStringLiteral("Kestrova"));
    QFont logoFont = logo->font();
    logoFont.setPointSizeF(logoFont.pointSizeF() * 1.6);
    logoFont.setBold(true);
    logoFont.setItalic(true);
    logo->setFont(logoFont);
    logo->setGeometry(pxX(120), pxY(180), pxX(1650), pxY(600));

    m_inHarbourButton = button(band, QStringLiteral("InHarbourButton"), QStringLiteral("In\nharbour"));
    // The left edge, 1845, is also that of the status frame below, so the button starts hidden:
    // the two cannot both be shown in these places.
    m_inHarbourButton->setGeometry(pxX(1845), pxY(90), pxX(810), pxY(780));
    m_inHarbourButton->hide();
    // The key handler is looked up at the moment of the click, so it need not be registered when
    // the window is built.
    connect(m_inHarbourButton, &QPushButton::clicked, this, [this] {
        Seam<ComposerKeys>::get().pushInHarbourButton();
    });

    // "Contacts": the address picker, from the top row.
    m_addrbookButton = button(band, QStringLiteral("AddrbookButton"), QStringLiteral("Contacts"));
    m_addrbookButton->setToolTip(QStringLiteral("Open Address Book"));
    m_addrbookButton->setGeometry(pxX(9240), pxY(90), pxX(1065), pxY(780));
    // Runs the numbered command instead of opening the picker directly, so that a click here
    // counts in the hot list just as the menu item does.
    connect(m_addrbookButton, &QPushButton::clicked, this,
            [this] { m_commands.runCommand(MenuCommand::kContacts); });

    m_statusFrame = new QGroupBox(QStringLiteral("Mobile status:"), band);
    m_statusFrame->setObjectName(QStringLiteral("StatusFrame"));
    m_statusFrame->setGeometry(pxX(1845), 0, pxX(3420), pxY(900));

    // One place, in the frame's own coordinates, shared by the blank picture and the transceiver
    // pictures. The blank one is created first and therefore lies underneath, so it shows whenever
    // the others are hidden.
    const QRect pictureRect(pxX(90), pxY(225), pxX(840), pxY(600));
    m_blankPicture = label(m_statusFrame, QStringLiteral("PictureBlank"), QString());
    m_blankPicture->setGeometry(pictureRect);
    // A label does not paint its own background by default; without this the white palette colour
    // would have no effect.
    m_blankPicture->setAutoFillBackground(true);
    QPalette white = m_blankPicture->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_blankPicture->setPalette(white);
    const QList<QPair<QString, QColor>> pictures {
        {StatusPanel::kPictureQ720, QColor(150, 150, 160)},
        {StatusPanel::kPictureQ720AB, QColor(120, 135, 170)},
        {StatusPanel::kPictureQ724A, QColor(175, 160, 120)},
        {StatusPanel::kPictureQ726, QColor(110, 150, 125)},
    };
    // The name serves both as object name and as key in m_pictures, which eventFilter() uses to
    // recognise a clicked picture. A QLabel has no clicked signal, hence the event filter.
    for (const auto& [name, colour] : pictures) {
        QLabel* picture = label(m_statusFrame, name, QString());
        picture->setGeometry(pictureRect);
        picture->setPixmap(transceiverPicture(pictureRect.size(), colour));
        picture->hide();
        picture->installEventFilter(this);
        m_pictures.insert(name, picture);
    }

    m_mobileStatusField = label(m_statusFrame, QStringLiteral("MobileStatusField"), QStringLiteral("No connection"));
    m_mobileStatusField->setGeometry(pxX(1020), pxY(240), pxX(2340), pxY(285));
    m_mobileStatusField->setAutoFillBackground(true);
    SetMobileStatusFieldAlarm(false);
    m_mobileStatusField->installEventFilter(this);
    m_mobileNumberLabel = label(m_statusFrame, QStringLiteral("MobileNumberLabel"), QStringLiteral("Mobile no:"));
    m_mobileNumberLabel->setGeometry(pxX(1020), pxY(555), pxX(2340), pxY(270));
    m_mobileNumberLabel->installEventFilter(this);
    // The longest texts ("Mobile number: <unknown>", "Mobile not connected")
    // must fit the frame's fixed width.
    for (QLabel* l : {m_mobileStatusField, m_mobileNumberLabel}) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        l->setFont(f);
    }

    m_connectionsFrame = new QGroupBox(QStringLiteral("Connections:"), band);
    m_connectionsFrame->setObjectName(QStringLiteral("Frame1"));
    m_connectionsFrame->setGeometry(pxX(5340), 0, pxX(2880), pxY(900));
    const QStringList captions {QStringLiteral("GPS:"), QStringLiteral("Ant. signal:"), QStringLiteral("PC connect:")};
    // The three rows share the room under the frame's caption and line, in
    // this platform's font metrics: the captions take the frame's font, or a
    // smaller one where three of its lines do not fit that room, and the bars
    // start after the widest caption.
    const QRect inside = m_connectionsFrame->contentsRect();
    QFont captionFont = m_connectionsFrame->font();
    // Takes half a point off until three lines fit. If the room is 42 pixels high and a 9 point
    // line needs 15, then 45 > 42 and 8.5 points is measured next. The limit of 6 points ends the
    // loop even when the lines still do not fit; a font sized in pixels reports -1 points and is
    // left as it is.
    while (QFontMetrics(captionFont).height() * captions.size() > inside.height() && captionFont.pointSizeF() > 6.0)
        captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    const QFontMetrics metrics(captionFont);
    int captionWidth = 0;
    for (const QString& caption : captions)
        captionWidth = std::max(captionWidth, metrics.horizontalAdvance(caption));
    // Whole pixels only: a room of 47 pixels gives rows of 15 and leaves 2 pixels unused at the
    // bottom.
    const int rowHeight = inside.height() / int(captions.size());
    const int captionLeft = inside.left() + 4;
    // The design position is the minimum; wider captions push the bars to the right. If pxX(1170)
    // comes to 78, a caption 80 pixels wide starting at 5 moves the bars to 89.
    const int barLeft = std::max(pxX(1170), captionLeft + captionWidth + 4);
    // The bar is kept at least 2 pixels lower than its row, so bars in neighbouring rows do not
    // touch when the rows are tight.
    const int barHeight = std::min(pxY(180), rowHeight - 2);
    // The row number picks the caption text and sets the vertical position, so the numbers passed
    // below must follow the order of the captions list. Caption and bar are each centred in the
    // row by their own height.
    auto barRow = [&](const QString& captionName, int row, const QString& barName) {
        const int rowTop = inside.top() + row * rowHeight;
        QLabel* l = label(m_connectionsFrame, captionName, captions.at(row));
        l->setFont(captionFont);
        l->setGeometry(captionLeft, rowTop + (rowHeight - metrics.height()) / 2, captionWidth, metrics.height());
        auto* bar = new ProgBar(m_connectionsFrame);
        bar->setObjectName(barName);
        // The right edge stays at 2790 twips, so a bar that starts further right gets shorter. The
        // lower bound of 0 prevents a negative width when the captions take up all the room.
        bar->setGeometry(barLeft, rowTop + (rowHeight - barHeight) / 2, std::max(0, pxX(2790) - barLeft), barHeight);
        bar->setMin(0);
        bar->setMax(100);
        bar->setValue(0);
        return bar;
    };
    m_gpsBar = barRow(QStringLiteral("GPSCaption"), 0, QStringLiteral("GPSBar"));
    m_antennaBar = barRow(QStringLiteral("AntennaCaption"), 1, QStringLiteral("AntenneBar"));
    m_pcConnBar = barRow(QStringLiteral("PCConnectCaption"), 2, QStringLiteral("PCConnBar"));
    m_antennaBar->setToolTip(QStringLiteral("Click for Modem Status"));
    // The GPS bar is left out and keeps the colours ProgBar starts with.
    for (ProgBar* bar : {m_antennaBar, m_pcConnBar}) {
        bar->setBackColor(QColor(200, 0, 0));
        bar->setBarColor(QColor(0, 170, 0));
    }
    connect(m_antennaBar, &ProgBar::Click, this, [this] { AntenneBar_Click(); });
    connect(m_gpsBar, &ProgBar::Click, this, [this] { GPSBar_Click(); });
}

void MainForm::createBand(QWidget* band)
{
    // The recipient and subject rows are created at top 0. Only their column, width and height are
    // settled here; their vertical places have to be set before the rows can be used side by side.
    m_toButton = button(band, QStringLiteral("ToButton"), QStringLiteral("To..."));
    m_ccButton = button(band, QStringLiteral("CCButton"), QStringLiteral("Cc..."));
    m_bccButton = button(band, QStringLiteral("BccButton"), QStringLiteral("Bcc..."));
    m_toButton->setToolTip(QStringLiteral("Insert TO addresses"));
    m_ccButton->setToolTip(QStringLiteral("Insert CC addresses"));
    m_bccButton->setToolTip(QStringLiteral("Insert BCC addresses"));
    for (QPushButton* b : {m_toButton, m_ccButton, m_bccButton})
        b->setGeometry(pxX(30), 0, pxX(1185), pxY(285));
    // These buttons call the picker directly, so unlike the Contacts button they add nothing to
    // the hot list.
    connect(m_toButton, &QPushButton::clicked, this, [this] { ShowAddressPicker(QStringLiteral("TO")); });
    connect(m_ccButton, &QPushButton::clicked, this, [this] { ShowAddressPicker(QStringLiteral("CC")); });
    connect(m_bccButton, &QPushButton::clicked, this, [this] { ShowAddressPicker(QStringLiteral("BCC")); });

    auto field = [band](const QString& name, int heightTwips) {
        auto* f = new QLineEdit(band);
        f->setObjectName(name);
        // The fields start at 1260, 45 twips to the right of the buttons, which end at 30 + 1185 =
        // 1215. The editor and the grids use the same left edge.
        f->setGeometry(pxX(1260), 0, pxX(8640), pxY(heightTwips));
        return f;
    };
    m_toField = field(QStringLiteral("ToFieldText"), 300);
    m_ccField = field(QStringLiteral("CCFieldText"), 300);
    m_bccField = field(QStringLiteral("BccFieldText"), 285);
    m_subjectField = field(QStringLiteral("SubjectFieldText"), 300);
    // A double click on a recipient row opens the picker for it.
    for (QLineEdit* row : {m_toField, m_ccField, m_bccField}) {
        row->setToolTip(QStringLiteral("Click to enter addresses or double-click to choose from address book"));
        row->installEventFilter(this);
    }
    m_subjectLabel = label(band, QStringLiteral("SubjectLabel"), QStringLiteral("Subject:"));
    m_subjectLabel->setGeometry(pxX(390), 0, pxX(795), pxY(255));

    m_logFrame = new QGroupBox(QStringLiteral("Views:"), band);
    m_logFrame->setObjectName(QStringLiteral("LogFrame"));
    // Top 960 leaves 60 twips below the status and connections frames, which end at 900.
    m_logFrame->setGeometry(pxX(30), pxY(960), pxX(1185), pxY(3580));
    // The buttons are created at top 0 inside the frame. Just the two editor buttons get their
    // tops below; the others wait for the layout step.
    auto viewButton = [this](const QString& name, const QString& text) {
        QPushButton* b = button(m_logFrame, name, text);
        b->setGeometry(pxX(60), 0, pxX(1065), pxY(StatusPanel::kViewButtonHeight));
        return b;
    };
    m_editorButton = viewButton(QStringLiteral("EditorButton"), QStringLiteral("Editor"));
    m_distressEditorButton = viewButton(QStringLiteral("DistressEditorButton"), QStringLiteral("Distress\nEditor"));
    m_inboxButton = viewButton(QStringLiteral("InboxButton"), QStringLiteral("Inbox"));
    m_outboxButton = viewButton(QStringLiteral("OutboxButton"), QStringLiteral("Sent\nitems"));
    m_egcButton = viewButton(QStringLiteral("EGCButton"), QStringLiteral("EGC"));
    m_formsButton = viewButton(QStringLiteral("FormsButton"), QStringLiteral("Forms"));
    setTopTwips(m_editorButton, StatusPanel::kEditorButtonTop);
    setTopTwips(m_distressEditorButton, StatusPanel::kDistressEditorButtonTop);
    m_distressEditorButton->hide();
    m_formsButton->hide();
    // These view buttons go by the name of their menu item, so button and menu share one command
    // and its handling.
    connect(m_editorButton, &QPushButton::clicked, this, [this] { runCommandOfItem(QStringLiteral("mnuViewEditor")); });
    connect(m_inboxButton, &QPushButton::clicked, this, [this] { runCommandOfItem(QStringLiteral("InboxMenu")); });
    connect(m_outboxButton, &QPushButton::clicked, this, [this] { runCommandOfItem(QStringLiteral("SentItemsMenu")); });
    connect(m_egcButton, &QPushButton::clicked, this, [this] { runCommandOfItem(QStringLiteral("EgcMenu")); });
    // The setting is read at the click, so the form opened is the one stored last and not the one
    // known when the window was built.
    connect(m_formsButton, &QPushButton::clicked, this,
            [this] { m_menu->openLastForm(FileHandling::GetIniValue(QStringLiteral("[LastForm]"))); });
    // Triggers the menu action itself. A disabled action ignores trigger(), so the button does
    // nothing while its menu item is disabled, or when there is no such item.
    connect(m_distressEditorButton, &QPushButton::clicked, this, [this] {
        if (QAction* item = m_menu->action(QStringLiteral("mnuViewDistressEditor")))
            item->trigger();
    });

    m_infoBox = new QFrame(band);
    m_infoBox->setObjectName(QStringLiteral("InfoBox"));
    m_infoBox->setFrameShape(QFrame::Box);
    // The box has the same top left corner as the Views frame and, being created later, lies above
    // it. It would cover the first 600 twips of the frame and of the grids, so they have to make
    // room while it is shown.
    m_infoBox->setGeometry(pxX(30), pxY(960), pxX(7755), pxY(600));
    m_infoField = label(m_infoBox, QStringLiteral("Infofield"), QString());
    m_infoField->setGeometry(pxX(15), pxY(15), pxX(7680), pxY(525));
    QFont bold = m_infoField->font();
    bold.setBold(true);
    m_infoField->setFont(bold);
    QPalette red = m_infoField->palette();
    // A label draws its text in the WindowText colour, so this is the role that turns the message
    // red.
    red.setColor(QPalette::WindowText, Qt::red);
    m_infoField->setPalette(red);
    m_infoField->setWordWrap(true);
    m_infoBox->hide();
}

void MainForm::createViews(QWidget* band)
{
    m_editor = new QPlainTextEdit(band);
    m_editor->setObjectName(QStringLiteral("Editor"));
    // The editor starts 1500 twips lower than the grids, which leaves room above it for the
    // recipient and subject rows. It is the one view not hidden on creation.
    m_editor->setGeometry(pxX(1260), pxY(2460), pxX(6270), pxY(1995));
    m_inboxGrid = grid(band, QStringLiteral("InboxMSGrid"));
    m_outboxGrid = grid(band, QStringLiteral("OutboxMSGrid"));
    m_egcGrid = grid(band, QStringLiteral("EGCMSGrid"));
    m_messageGrid = grid(band, QStringLiteral("MessageGrid"));
    // The four grids lie exactly on top of each other, so showing one means hiding the others.
    for (QTableView* g : {m_inboxGrid, m_outboxGrid, m_egcGrid, m_messageGrid})
        g->setGeometry(pxX(1260), pxY(960), pxX(6270), pxY(1995));
}

void MainForm::createDebugLabels(QWidget* band)
{
    struct DebugLabel {
        const char* name;
        const char* text;
        int left;
        int top;
        int width;
        int height;
    };
    // Places are in twips: rows are 210 apart and 195 high, which leaves gaps of 15. The labels
    // lie partly where the Contacts button is (9240 to 10305), so they cannot be shown beside it
    // in these places.
    const DebugLabel labels[] = {
        {"Label10", "T1: ", 8340, 45, 1350, 195},    {"Label11", "T2: ", 8340, 255, 1350, 195},
        {"Label12", "Progr: ", 8340, 465, 1350, 195}, {"Label13", "GPS: ", 8340, 675, 1350, 195},
        {"Label6", "idle", 9750, 45, 600, 195},       {"Label14", "*", 9750, 255, 600, 195},
        {"Label5", "", 9750, 465, 600, 195},          {"Label7", "", 9750, 675, 600, 195},
        {"Label4", "", 10410, 45, 2400, 825},
    };
    for (const DebugLabel& d : labels) {
        QLabel* l = label(band, QString::fromLatin1(d.name), QString::fromLatin1(d.text));
        l->setGeometry(pxX(d.left), pxY(d.top), pxX(d.width), pxY(d.height));
        QFont small = l->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        l->setFont(small);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->hide();
        // The object name is the key, so names in the table must be unique: a second entry with
        // the same name would replace the first in the map while both labels stayed in the window.
        m_debugLabels.insert(l->objectName(), l);
    }
}

void MainForm::createStatusBar()
{
    // QMainWindow creates its status bar on the first call to statusBar(); later calls return the
    // same one.
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("MainFormStatusBar"));
    bar->setSizeGripEnabled(false);
    m_statusPanel1 = label(bar, QStringLiteral("StatusBarPanel1"), QStringLiteral("No GPS info"));
    m_statusPanel1->setToolTip(QStringLiteral("No GPS info"));
    m_statusPanel2 = label(bar, QStringLiteral("StatusBarPanel2"), QStringLiteral("No infos received"));
    for (QLabel* panel : {m_statusPanel1, m_statusPanel2}) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->installEventFilter(this);
    }
    // The width equals the left edge of the editor and grids, 1260 twips, so the second panel
    // begins about where they do.
    m_statusPanel1->setFixedWidth(pxX(1260));
    bar->addWidget(m_statusPanel1);
    // The stretch factor gives the second panel the remaining width. Both panels are ordinary
    // status bar widgets, which a temporary message set with showMessage() would hide while it
    // stands.
    bar->addWidget(m_statusPanel2, 1);
}

// Turns mouse events of the watched fields, labels and pictures into calls of the click handlers.
// It does not consume them: the base class has the last word, so a double-clicked field still
// selects the word under the cursor.
bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    // With message priority 1 a double click opens no picker. The event type is tested first, so
    // the session is looked at only for double clicks and not for the many other events that pass
    // through.
    if (event->type() == QEvent::MouseButtonDblClick && Module1::gSession->MessagePriority() != 1) {
        if (watched == m_toField)
            ShowAddressPicker(QStringLiteral("TO"));
        else if (watched == m_ccField)
            ShowAddressPicker(QStringLiteral("CC"));
        else if (watched == m_bccField)
            ShowAddressPicker(QStringLiteral("BCC"));
    }
    // A release of any mouse button counts as a click. A double click brings two releases, so
    // these handlers can run twice in a row and must tolerate that.
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast further down is valid because both status panels are QLabels; the handler gets
        // the text shown at that moment. A picture name missing from m_pictures yields a null
        // pointer, which cannot equal the watched object.
        if (watched == m_mobileStatusField)
            MobileStatusField_Click();
        else if (watched == m_mobileNumberLabel)
            MobileNumberLabel_Click();
        else if (watched == m_statusPanel1 || watched == m_statusPanel2)
            MainFormStatusBar_PanelClick(static_cast<QLabel*>(watched)->text());
        else if (watched == m_pictures.value(StatusPanel::kPictureQ720)
                 || watched == m_pictures.value(StatusPanel::kPictureQ720AB)
                 || watched == m_pictures.value(StatusPanel::kPictureQ726))
            Picture_Click();
    }
    return QMainWindow::eventFilter(watched, event);
}
