/*
 * Shows one stored message at a time in a single non-modal viewer window and keeps that window's
 * placement between openings. LoadText reads a file into an unwrapped and a wrapped copy, and the
 * wrap box picks which one is displayed, printed or forwarded. Layout and placement are reckoned
 * in twips and turned into pixels only when a widget is moved or sized. OK, Cancel, Esc and the
 * close button all end in unloadNow, which stores the placement and gives up the shared instance.
 * wire must run first, because it supplies the main window that owns the viewer and connects the
 * viewer to its callers.
 */
#include "views/ui/MessageForm.h"

#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/WindowRegistry.h"
#include "link/LinkView.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"
#include "shell/ui/WindowPlacement.h"
#include "views/MailboxViewer.h"
#include "views/MessagePlacement.h"
#include "views/MessageText.h"
#include "views/ui/CommonDialogs.h"
#include "views/ui/Composer.h"
#include "views/ui/MailboxViews.h"
#include "views/ui/NewMessageForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Holds the one viewer. The QPointer falls back to null when the window is destroyed, for instance
// together with its owner, so form() can then build a new one.
QPointer<MessageForm>& slot()
{
    static QPointer<MessageForm> w;
    return w;
}

QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> w;
    return w;
}

// At least 1, because pxX divides by this value.
int tppX()
{
    return std::max(1, platform::systemInfo().twipsPerPixelX());
}

int tppY()
{
    return std::max(1, platform::systemInfo().twipsPerPixelY());
}

// Rounds to the nearest pixel instead of cutting off. At 15 twips per pixel, 495 gives 33 and 205
// gives 14 (13.67 rounded).
int pxX(double twips)
{
    return int(std::lround(twips / tppX()));
}

int pxY(double twips)
{
    return int(std::lround(twips / tppY()));
}

// Reads from the section named kName, the same one OKButton_Click writes WrapText to.
QString setting(const QString& key, const QString& fallback)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, MessageForm::kName, key, fallback);
}

// What the window manager adds around the window, and where the inside
// starts within the frame.
QSize frameExtra(const QWidget* w)
{
    // A window not shown yet has no frame: the main window's, drawn by the
    // same window manager, stands in for the one it is about to get.
    if (!w->isVisible() && mainWindow() && mainWindow() != w && mainWindow()->isVisible())
        return mainWindow()->frameGeometry().size() - mainWindow()->geometry().size();
    // Gives a zero size while the window has no frame and no visible main window can stand in for
    // it.
    return w->frameGeometry().size() - w->geometry().size();
}

// Puts the window's frame at `r` (twips), its state normal.
void placeFrame(QWidget* w, const MessagePlacement::Rect& r)
{
    // A minimised, maximised or full-screen window goes back to normal first, so that the move and
    // resize below set its normal geometry.
    if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        w->setWindowState(Qt::WindowNoState);
    const QSize extra = frameExtra(w);
    // move() positions the outer frame while resize() sets the inside only, so the frame's extra
    // is taken off the size but not off the position.
    w->move(pxX(r.left), pxY(r.top));
    w->resize(std::max(1, pxX(r.width) - extra.width()), std::max(1, pxY(r.height) - extra.height()));
}

// The screen size in pixels is turned into twips for the calculation: 1920 pixels at 15 twips each
// are passed as 28800.
void setDefaultPlacement(QWidget* w)
{
    const platform::SystemInfo& screen = platform::systemInfo();
    placeFrame(w, MessagePlacement::defaultPlacement(screen.screenWidthPx() * tppX(),
                                                     screen.screenHeightPx() * tppY()));
}

// Gives the normal outer frame in twips plus a state code, the counterpart of placeFrame.
// LoadFormSettings also uses it to describe the window as it stands before a stored placement is
// read.
MessagePlacement::Placement placementOf(const QWidget* w)
{
    const Qt::WindowStates state = w->windowState();
    // A maximised or minimised window keeps its normal place for next time.
    const QRect normal =
        (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) ? w->normalGeometry() : w->geometry();
    const QSize extra = frameExtra(w);
    // The width of the left border and the height of the caption. With the inside at (104, 130)
    // and the frame at (100, 100) this is (4, 30), and taking it off the inside's corner gives the
    // frame's corner, which is what placeFrame expects.
    const QPoint offset = w->geometry().topLeft() - w->frameGeometry().topLeft();
    MessagePlacement::Placement p;
    p.left = double(normal.x() - offset.x()) * tppX();
    p.top = double(normal.y() - offset.y()) * tppY();
    p.width = double(normal.width() + extra.width()) * tppX();
    p.height = double(normal.height() + extra.height()) * tppY();
    // 1 is minimised, 2 maximised and 0 anything else; LoadFormSettings reads the same codes.
    // Minimised is tested first, so a window with both flags is stored as 1.
    p.windowState = (state & Qt::WindowMinimized) ? 1 : (state & Qt::WindowMaximized) ? 2 : 0;
    return p;
}

// The screen as the tilings see it: its size from the system information,
// the bottom of the desktop's work area (without panels) from the screen.
MessagePlacement::Screen tilingScreen(const QWidget* w)
{
    const platform::SystemInfo& info = platform::systemInfo();
    MessagePlacement::Screen s;
    s.widthTwips = info.screenWidthPx() * tppX();
    s.heightTwips = info.screenHeightPx() * tppY();
    s.twipsPerPixelY = tppY();
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, info.screenWidthPx(), info.screenHeightPx());
    // The work area's bottom is a desktop coordinate, so on a screen that starts lower down it can
    // exceed the screen's own height. It is held to that height.
    s.workAreaBottomPx = std::min(area.y() + area.height(), info.screenHeightPx());
    return s;
}

// The step and tile buttons' pictures: arrows and two panes.
QIcon arrowIcon(bool right)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(32, 64, 128));
    QPolygonF arrow;
    if (right)
        arrow << QPointF(5, 3) << QPointF(16, 10) << QPointF(5, 17);
    else
        arrow << QPointF(15, 3) << QPointF(4, 10) << QPointF(15, 17);
    p.drawPolygon(arrow);
    return QIcon(pm);
}

QIcon tileIcon(bool sideBySide)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(32, 48, 96));
    p.setBrush(QColor(255, 255, 255));
    if (sideBySide) {
        // The outline adds a pixel to each size: the panes cover columns 2 to 9 and 11 to 18, with
        // column 10 left clear between them. The stacked panes below use the same numbers for
        // rows.
        p.drawRect(2, 3, 7, 14);
        p.drawRect(11, 3, 7, 14);
    } else {
        p.drawRect(2, 2, 16, 7);
        p.drawRect(2, 11, 16, 7);
    }
    return QIcon(pm);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

QToolButton* pictureButton(QWidget* parent, const char* name, const QIcon& icon, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icon);
    // A picture says nothing to a screen reader: the button is named by what
    // it does, as its tooltip says it to the mouse.
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

} // namespace

// ---- the window ------------------------------------------------------------

MessageForm* MessageForm::form(bool load)
{
    // With `load` false this only looks, and the result is null when no viewer is loaded. A new
    // viewer is created hidden, as a child of the main window known at that moment, so
    // setMainWindow has to come first.
    if (!slot() && load)
        slot() = new MessageForm(mainWindow());
    return slot();
}

bool MessageForm::isLoaded()
{
    return slot() != nullptr;
}

// Does nothing when no viewer is loaded, so it can be called at any time while the program closes.
void MessageForm::unload()
{
    if (MessageForm* w = slot())
        w->unloadNow();
}

void MessageForm::setMainWindow(QWidget* window)
{
    mainWindow() = window;
}

MessageForm::MessageForm(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                         | Qt::WindowCloseButtonHint)
{
    // The object name is also the section the placement is stored under, because SaveFormSettings
    // and LoadFormSettings take it from the window.
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Message"));
    setModal(false);
    createControls();
    // The window can never be made smaller than the layout needs, nor larger
    // than the screen.
    const platform::SystemInfo& screen = platform::systemInfo();
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Qt's sizes leave out the frame, while the constants describe the outer window. The 120 twips
    // are the two 60-twip borders, and the caption's pixels come off the height as well.
    setMinimumSize(pxX(MessagePlacement::kMinWidth - 120), std::max(1, pxY(MessagePlacement::kMinHeight - 120) - caption));
    setMaximumSize(screen.screenWidthPx(), screen.screenHeightPx());
    // Must come after createControls, since the resize event leads to layoutControls, which moves
    // every control.
    resize(pxX(MessagePlacement::kDefaultWidth - 120), pxY(MessagePlacement::kDefaultHeight - 120) - caption);
}

void MessageForm::createControls()
{
    m_print = button(this, "PrintButton", QStringLiteral("&Print..."), QStringLiteral("Print the message"));
    m_save = button(this, "SaveButton", QStringLiteral("&Save..."), QStringLiteral("Save the message"));
    m_forward = button(this, "ForwardButton", QStringLiteral("&Forward"), QStringLiteral("Copy the bodytext to the editor"));
    m_wrap = new QCheckBox(QStringLiteral("Wrap text"), this);
    m_wrap->setObjectName(QStringLiteral("CheckWrap"));
    m_vTile = pictureButton(this, "VTileButton", tileIcon(false), QStringLiteral("Tile vertical"));
    m_hTile = pictureButton(this, "HTileButton", tileIcon(true), QStringLiteral("Tile horizontal"));
    m_next = pictureButton(this, "NextButton", arrowIcon(true), QStringLiteral("Next message"));
    m_prev = pictureButton(this, "PrevButton", arrowIcon(false), QStringLiteral("Previous message"));
    m_ok = button(this, "OKButton", QStringLiteral("&OK"), QStringLiteral("OK"));
    m_cancel = button(this, "CancelButton", QStringLiteral("&Cancel"), QStringLiteral("Cancel"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("MessageText"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Wrapping is not left to the widget: the wrapped copy already has its line breaks in the
    // text, so that printing and forwarding get the same lines as the screen.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(11.25);
    m_text->setFont(mono);
    // The selection stays visible while another control has the focus.
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_text->setPalette(palette);

    // Designed sizes, in twips.
    for (QPushButton* b : {m_print, m_save, m_forward, m_ok, m_cancel})
        b->setFixedSize(pxX(1095), pxY(375));
    m_wrap->setFixedSize(pxX(1170), pxY(300));
    for (QToolButton* b : {m_vTile, m_hTile})
        b->setFixedSize(pxX(495), pxY(375));
    for (QToolButton* b : {m_next, m_prev})
        b->setFixedSize(pxX(510), pxY(435));
    // Both step buttons stay off until LoadText is told whether there is a neighbouring message.
    m_next->setEnabled(false);
    m_prev->setEnabled(false);

    connect(m_print, &QPushButton::clicked, this, [this] { PrintButton_Click(); });
    connect(m_save, &QPushButton::clicked, this, [this] { SaveButton_Click(); });
    connect(m_forward, &QPushButton::clicked, this, [this] { ForwardButton_Click(); });
    // toggled also fires when code changes the box, not only on a click. LoadText blocks it for
    // that reason.
    connect(m_wrap, &QCheckBox::toggled, this, [this] { CheckWrap_Click(); });
    connect(m_vTile, &QToolButton::clicked, this, [this] { VTileButton_Click(); });
    connect(m_hTile, &QToolButton::clicked, this, [this] { HTileButton_Click(); });
    connect(m_next, &QToolButton::clicked, this, [this] { NextButton_Click(); });
    connect(m_prev, &QToolButton::clicked, this, [this] { PrevButton_Click(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void MessageForm::layoutControls()
{
    // The layout is worked out on the window's outer size in twips (W, H),
    // as the window was designed: a 60-twip border on each side and the
    // caption bar (C) above the inside.
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight) * tppY();
    // Turns the inside width back into the outer width. At 15 twips per pixel, an inside of 618
    // pixels gives 618 * 15 + 120 = 9390.
    const int W = width() * tppX() + 120;
    const int H = height() * tppY() + caption + 120;
    const int buttonHeight = 375;
    auto place = [](QWidget* w, int left, int top) { w->move(pxX(left), pxY(top)); };

    place(m_print, 120, 120);
    place(m_save, 1320, 120);
    place(m_forward, 2520, 120);
    place(m_wrap, 3705, 120 + 85);
    // The tile buttons are placed from the right edge and follow it. With W at 9390 the right one
    // starts at 8655, and the left one at 8060, which leaves 100 twips between them.
    const int hTileLeft = W - 495 - 240;
    place(m_hTile, hTileLeft, 120);
    place(m_vTile, hTileLeft - 495 - 100, 120);
    // The bottom row is placed from the lower edge. The caption added into H is taken off again
    // here, because positions count from the top of the inside.
    const int okTop = H - caption - 120 - buttonHeight - 50;
    place(m_ok, W - 2550, okTop);
    place(m_cancel, W - 1350, okTop);
    // Step buttons are 435 twips high and OK is 375, so they start 60 higher to share its bottom
    // edge.
    const int stepTop = okTop + buttonHeight - 435;
    place(m_next, 120, stepTop);
    place(m_prev, 120 + 510, stepTop);
    // The text starts at 615, below the top row, and ends at H - caption - 695, which is 90 twips
    // above the step buttons. The lower limit of 1 keeps the box from getting a zero or negative
    // size in a very small window.
    m_text->setGeometry(pxX(120), pxY(buttonHeight + 240), std::max(1, pxX(W - 240 - 100)),
                        std::max(1, pxY(H - caption - 360 - buttonHeight - buttonHeight - 200)));
}

void MessageForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

// Loads the message, shows it and marks it read; the result is true when it was not shown.
// Problems go to the message queue instead of being returned, so a caller learns only that the
// viewer was not brought up.
bool MessageForm::LoadText(const QString& strFilePath, const QString& strFileName, bool bNextMessage,
                           bool bPrevMessage, int type)
{
    // The member keeps the type for NextButton_Click and PrevButton_Click, which step through the
    // same kind of mailbox.
    MessageType = type;
    const auto kind = MailboxMessageType(type);
    m_strFilePath = UsefullRoutines::AddBackslash(strFilePath) + strFileName;
    // The operator is reading the inbox: the new-message notice has done its work.
    NewMessageForm::removeIcon();
    // Stays true on every path except the one that reaches show().
    bool notShown = true;
    QString content;
    int error = 0;
    // A missing file gets its own notice and leaves `error` at 0, so the general load error at the
    // end is not queued on top of it.
    if (!UsefullRoutines::CheckFileExists(m_strFilePath)) {
        Module1::QueueMessageBox(MessageText::missingFileText(m_strFilePath), QStringLiteral("Information!"),
                                 platform::MbInformation);
    } else if ((error = MessageText::readText(m_strFilePath, &content)) == 0) {
        // Both copies are made once here, so switching the wrap box needs no second read of the
        // file.
        strUnwrappedText = MessageText::unwrapped(content);
        strWrappedText = MessageText::wrapped(strUnwrappedText);
        // A viewer already open (Next, Prev, another row) keeps its place.
        if (!isVisible())
            MessageFormHandler::LoadFormSettings(Definitions::gProductName, this);
        if (MessagePlacement::leadingNumber(setting(QStringLiteral("WrapText"), QStringLiteral("0"))) == 1.0) {
            // Without the blocker, checking the box would fire toggled and fill the text box once
            // more before showCurrentText does. A stored value other than 1 leaves the box as it
            // stands.
            const QSignalBlocker quiet(m_wrap);
            m_wrap->setChecked(true);
        }
        showCurrentText();
        setWindowTitle(QStringLiteral("Message: ") + strFileName);
        m_forward->setText(kind == MailboxMessageType::Inbox ? QStringLiteral("&Reply") : QStringLiteral("&Forward"));
        // The stored state may have been minimised, as may a viewer that is already open. Only
        // that flag is removed, so a maximised window stays maximised.
        if (windowState() & Qt::WindowMinimized)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        // A large index is marked off the window's thread, so the viewer
        // opens at once; a failure is told once the rewrite ends.
        MailboxViews* views = MailboxViews::current();
        // The callback can run after this method has returned, so it works only with its own
        // arguments and touches nothing of the window.
        const bool queued = views
            && views->markReadOffThread(strFilePath, strFileName, kind, [](int number, const QString& index) {
                   Module1::QueueMessageBox(
                       MessageText::readMarkErrorText(number, ErrorHandling::errorDescription(number), index),
                       QStringLiteral("Error %1").arg(number));
               });
        // The index is marked here only if the views did not take the job, so the same message is
        // not marked by both routes. With the job queued, a default ReadMark stands in for the
        // result.
        const MessageText::ReadMark mark =
            queued ? MessageText::ReadMark {} : MessageText::markRead(strFilePath, strFileName, kind);
        // A full disk leaves the message unread in its index, without a box.
        if (mark.outcome == MessageText::ReadMark::Outcome::Failed) {
            // The failure is queued as a box, show() is skipped and the method returns true,
            // although the text and title have already been set.
            Module1::QueueMessageBox(MessageText::readMarkErrorText(mark.errorNumber,
                                                                    ErrorHandling::errorDescription(mark.errorNumber),
                                                                    mark.errorFile),
                                     QStringLiteral("Error %1").arg(mark.errorNumber));
        } else {
            show();
            raise();
            activateWindow();
            notShown = false;
        }
    }
    // Only a failed read gets here with a number. The text of the previous message is then still
    // in place, since the copies are replaced only after a successful read.
    if (error != 0)
        Module1::QueueMessageBox(
            MessageText::loadErrorText(error, ErrorHandling::errorDescription(error), m_strFilePath),
            QStringLiteral("Error %1").arg(error));
    // Done on every path, including failures, so the step buttons match the message that was asked
    // for.
    m_bNextFilePath = bNextMessage;
    m_next->setEnabled(bNextMessage);
    m_bPrevFilePath = bPrevMessage;
    m_prev->setEnabled(bPrevMessage);
    return notShown;
}

// toggled fires only when the box really changes, so the explicit call refreshes the text when the
// box already had the wanted value.
void MessageForm::WrapText(bool bWrap)
{
    m_wrap->setChecked(bWrap);
    showCurrentText();
}

// The one place that chooses between the copies. Display, printing and forwarding go through it;
// saving takes the unwrapped copy directly.
QString MessageForm::shownText() const
{
    return m_wrap->isChecked() ? strWrappedText : strUnwrappedText;
}

void MessageForm::showCurrentText()
{
    // The box keeps one break per line; the texts keep their CR LF.
    QString text = shownText();
    text.replace(kCrLf, QStringLiteral("\n"));
    m_text->setPlainText(text);
}

void MessageForm::CheckWrap_Click()
{
    showCurrentText();
}

void MessageForm::PrintButton_Click()
{
    CommonDialogs::PrintText(this, shownText(), 0);
}

void MessageForm::SaveButton_Click()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Save message to file"),
                                   QDir(Module1::gDraftsDir).filePath(QStringLiteral("message.txt")),
                                   QStringLiteral("Text Files (*.txt);;In Files (*.in);;Out Files (*.out);;"
                                                  "EGC Files (*.egc);;All Files (*.*)"));
    dialog->setObjectName(QStringLiteral("SaveMessageDialog"));
    // open() returns at once, so the dialog is created on the heap and deletes itself when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Added when the typed name has no extension: "note" becomes "note.txt".
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The text as stored, whatever the wrap box shows.
    connect(dialog, &QFileDialog::fileSelected, dialog, [text = strUnwrappedText](const QString& chosen) {
        // The text was copied when the dialog opened, so a message loaded into the viewer
        // meanwhile does not change what is saved.
        const QString path = chosen.trimmed();
        if (path.isEmpty())
            return;
        QString description;
        const int number = MessageText::saveText(path, text, &description);
        if (number == 0)
            return;
        // A full disk gets a message box with its own text; other failures go to the error queue
        // with their number, description and path.
        if (number == ErrorHandling::ErrDiskFull)
            Module1::QueueMessageBox(MessageText::saveDiskFullText(), QStringLiteral("Error"));
        else
            Module1::gErrorQueue->Enqueue(MessageText::saveErrorText(number, description, path));
    });
    dialog->open();
}

void MessageForm::ForwardButton_Click()
{
    // Looks through all descendants of the main window. Without a main window or a composer the
    // button does nothing and the viewer stays open.
    Composer* composer = mainWindow() ? mainWindow()->findChild<Composer*>() : nullptr;
    if (!composer)
        return;
    if (!composer->editorText().isEmpty()) {
        const int answer = platform::msgBox(
            QStringLiteral("The Editor is not empty. Do you want to replace the text in the Editor with the message "
                           "text ? This will delete the text already in the Editor.")
                + kCrLf + QStringLiteral("Remember you can save the editor by clicking the save draft button."),
            platform::MbYesNoCancel, QStringLiteral("Replace text in Editor ?"));
        // No and Cancel act alike: the editor keeps its text and the viewer stays open.
        if (answer != platform::MbResultYes)
            return;
    }
    // Only the text: no address and no subject.
    composer->setEditorText(shownText());
    linkView().showComposer();
    // Closing through OK also stores the wrap setting, as if the operator had pressed OK.
    OKButton_Click();
}

void MessageForm::NextButton_Click()
{
    // The type is a plain int that is 0 until a message has been loaded, so the range is checked
    // before it is cast to the enum.
    if (MessageType >= 1 && MessageType <= 3)
        mailboxSteps().next(MailboxMessageType(MessageType));
}

void MessageForm::PrevButton_Click()
{
    if (MessageType >= 1 && MessageType <= 3)
        mailboxSteps().prev(MailboxMessageType(MessageType));
}

// Called after tiling so that the keyboard can go straight on stepping. Next is preferred, then
// Prev; with both disabled the focus stays where it is.
void MessageForm::focusStepButton()
{
    if (m_next->isEnabled())
        m_next->setFocus();
    else if (m_prev->isEnabled())
        m_prev->setFocus();
}

// The viewer is placed even when there is no main window to put beside it. VTileButton_Click
// differs only in the tiling it asks for.
void MessageForm::HTileButton_Click()
{
    const MessagePlacement::Tiling t = MessagePlacement::tileHorizontal(tilingScreen(this));
    placeFrame(this, t.viewer);
    if (QWidget* main = mainWindow())
        placeFrame(main, t.main);
    focusStepButton();
}

void MessageForm::VTileButton_Click()
{
    const MessagePlacement::Tiling t = MessagePlacement::tileVertical(tilingScreen(this));
    placeFrame(this, t.viewer);
    if (QWidget* main = mainWindow())
        placeFrame(main, t.main);
    focusStepButton();
}

// Stores the wrap box and then closes as Cancel does. Cancel drops only a change to that box, as
// the placement is stored either way.
void MessageForm::OKButton_Click()
{
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, kName, QStringLiteral("WrapText"),
                                   m_wrap->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    CancelButton_Click();
}

void MessageForm::CancelButton_Click()
{
    unloadNow();
}

// QDialog's own reject would merely hide the window, leaving it loaded and its placement unsaved.
void MessageForm::reject()
{
    // Esc.
    CancelButton_Click();
}

void MessageForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    unloadNow();
}

void MessageForm::unloadNow()
{
    // Hiding or closing can lead back here, so the flag lets the placement be stored and the
    // deletion be requested once only.
    if (m_unloading)
        return;
    m_unloading = true;
    // Has to come before hide(): for a hidden window, frameExtra may use the main window's frame
    // instead of this one's.
    MessageFormHandler::SaveFormSettings(Definitions::gProductName, this);
    // Cleared now because the object lives on until the event loop deletes it. A form(true) in
    // between would otherwise hand out the closing window.
    if (slot() == this)
        slot() = nullptr;
    hide();
    // Deferred because the call often comes from a click on one of this window's own buttons,
    // whose handler is still running.
    deleteLater();
}

// ---- placement --------------------------------------------------------------

namespace MessageFormHandler {

void SaveFormSettings(const QString& AppName, QWidget* frm)
{
    if (frm)
        MessagePlacement::savePlacement(AppName, frm->objectName(), placementOf(frm));
}

void LoadFormSettings(const QString& AppName, QWidget* frm)
{
    if (!frm)
        return;
    // The present placement is handed to loadPlacement along with the section name, before
    // anything about the window is changed.
    const MessagePlacement::Placement current = placementOf(frm);
    const std::optional<MessagePlacement::Placement> stored =
        MessagePlacement::loadPlacement(AppName, frm->objectName(), current);
    if (!stored) {
        setDefaultPlacement(frm);
        return;
    }
    placeFrame(frm, {int(std::lround(stored->left)), int(std::lround(stored->top)), int(std::lround(stored->width)),
                     int(std::lround(stored->height))});
    // Set last, since placeFrame works on a normal window. A stored 2 therefore first gets its
    // normal frame and is then maximised, so restoring it returns to that frame.
    frm->setWindowState(stored->windowState == 1   ? Qt::WindowMinimized
                        : stored->windowState == 2 ? Qt::WindowMaximized
                                                   : Qt::WindowNoState);
}

} // namespace MessageFormHandler

// ---- wiring -----------------------------------------------------------------

namespace MessageViewerWindows {

namespace {

// Lets the mailbox views open messages through the MessageViewer interface without knowing
// MessageForm. The viewer is created on the first call, and LoadText's result is passed on
// unchanged.
class Viewer : public MessageViewer {
public:
    bool loadText(const QString& folder, const QString& fileName, bool hasNext, bool hasPrev,
                  MailboxMessageType type) override
    {
        return MessageForm::form(true)->LoadText(folder, fileName, hasNext, hasPrev, int(type));
    }
};

class Placement : public WindowPlacement {
public:
    void save(const QString& appName, QWidget* window) override { MessageFormHandler::SaveFormSettings(appName, window); }
};

// Lives as the main window's child, so the installations end with it.
class Holder : public QObject {
public:
    explicit Holder(QObject* owner)
        : QObject(owner)
    {
        setObjectName(QStringLiteral("MessageViewerWindows"));
    }

private:
    // The order of these members matters. They are destroyed in reverse, so both installations end
    // before the objects they refer to are gone.
    Viewer m_viewer;
    Placement m_placement;
    Seam<MessageViewer>::Installation m_viewerInstalled {m_viewer};
    Seam<WindowPlacement>::Installation m_placementInstalled {m_placement};
};

} // namespace

// Run at start-up, before a viewer is asked for. It only registers ways to create the windows;
// neither is built here.
void wire(QWidget* window)
{
    MessageForm::setMainWindow(window);
    NewMessageForm::setMainWindow(window);
    WindowRegistry& registry = WindowRegistry::instance();
    registry.add(MessageForm::kName, [](bool load) -> QWidget* { return MessageForm::form(load); });
    registry.add(NewMessageForm::kName, [](bool load) -> QWidget* { return NewMessageForm::form(load); });
    // The named child marks a window that is already wired, so a second call does not install the
    // viewer and placement again. The holder is owned by the window and deleted with it.
    if (window && !window->findChild<QObject*>(QStringLiteral("MessageViewerWindows"), Qt::FindDirectChildrenOnly))
        new Holder(window);
}

// Pairs each window's name with a function that looks the window up when it is called, so the list
// can be made before either window exists.
QList<QPair<QString, std::function<void()>>> unloaders()
{
    return {
        {MessageForm::kName, [] { MessageForm::unload(); }},
        {NewMessageForm::kName, [] { NewMessageForm::unload(); }},
    };
}

} // namespace MessageViewerWindows
