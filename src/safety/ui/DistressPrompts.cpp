/*
 * Builds four small dialogs around distress traffic: a test-mode banner, a window with the latest
 * distress state, and two red-text prompts. The banner's life is tied to the test mode: its first
 * paint starts a timer that holds off the screen saver, and a real hide stops that timer, ends the
 * mode on the link and clears the menu tick. The prompts leave their answer in ButtonClicked
 * before they close. Window texts come largely from numbered resource strings.
 */
#include "safety/ui/DistressPrompts.h"
#include "core/ui/DialogButtons.h"

#include "core/ResourceStrings.h"
#include "core/ui/Screensaver.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "safety/DistressGenerator.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr auto kFixedFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                             | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
constexpr int kOnTopMs = 65000;

// Plain text format keeps a "<" in a resource string from being taken for markup. Word wrap lets a
// label shrink, so callers set a minimum width where the line breaks matter.
QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

void paintRed(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
}

// Call it last in a constructor: adjustSize() needs the finished layout, and the position depends
// on the resulting size. On a free area of 1920x1040 at the origin, a 400x200 dialog goes to
// (959,519) - (199,99) = (760,420). With no screen it stays where it is.
void centreOnScreen(QWidget* w)
{
    w->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

QString text(int id)
{
    return ResourceStrings::text(id);
}

} // namespace

// ---- Distress Test Mode ---------------------------------------------------------------

DistressModeForm::DistressModeForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kFixedFlags)
{
    setObjectName(Distress::kModeForm);
    setWindowTitle(QStringLiteral("Distress Test Mode"));
    // Over the main window without a nested event loop: the link keeps running.
    setWindowModality(Qt::WindowModal);

    auto* header = label(text(100), "DistressHeader", this);
    header->setAlignment(Qt::AlignCenter);
    QFont big = header->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2);
    header->setFont(big);
    paintRed(header);
    // Text 101 may wrap to about two lines while text 102 stays whole: at 800 and 300 pixels the
    // minimum is max(300, 400) + 40 = 440.
    auto* body = label(text(101) + QStringLiteral("\n") + text(102), "DistressText", this);
    body->setAlignment(Qt::AlignCenter);
    // Wide enough for the question on one line.
    body->setMinimumWidth(qMax(body->fontMetrics().horizontalAdvance(text(102)),
                               body->fontMetrics().horizontalAdvance(text(101)) / 2)
                          + 40);
    auto* cancel = DialogButtons::named(text(103), QStringLiteral("CancelButton"), this);
    connect(cancel, &QPushButton::clicked, this, &DistressModeForm::CancelButton_Click);

    m_onTopTimer = new QTimer(this);
    m_onTopTimer->setObjectName(QStringLiteral("OnTopTimer"));
    m_onTopTimer->setInterval(kOnTopMs);
    connect(m_onTopTimer, &QTimer::timeout, this, &DistressModeForm::OnTopTimer_Timer);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    centreOnScreen(this);
}

// The timer starts only when it is idle, because a restart at each repaint would keep pushing the
// timeout back. The m_unloading check stops a late paint from reviving it after queryUnload().
void DistressModeForm::paintEvent(QPaintEvent* event)
{
    if (!m_onTopTimer->isActive() && !m_unloading)
        m_onTopTimer->start();
    SingleDialog::paintEvent(event);
}

void DistressModeForm::OnTopTimer_Timer()
{
    // A screen saver must not hide that the distress button is live.
    if (isVisible())
        Screensaver::CloseScreenSaver();
}

// No clean-up here: reject() hides the banner, and hideEvent() then runs queryUnload().
void DistressModeForm::CancelButton_Click()
{
    reject();
}

void DistressModeForm::hideEvent(QHideEvent* event)
{
    // Minimising the main window hides the banner for a while; that is no
    // closing.
    if (!event->spontaneous())
        queryUnload();
    SingleDialog::hideEvent(event);
}

// The flag is set before anything else, so a second hide, even one caused by the steps below, does
// nothing. The command is queued only while the session still reports test mode; if the mode has
// already ended, just the timer and the menu tick are dealt with. A session must exist by now, as
// gSession is used unchecked.
void DistressModeForm::queryUnload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    m_onTopTimer->stop();
    if (Module1::gSession->InDistressTestMode())
        Module1::QueueCommand(QStringLiteral("se -q 0"), true, true);
    linkView().setMenuChecked(QStringLiteral("DistressTestModeMenu"), false);
}

// ---- Latest distress info -------------------------------------------------------------

LatestDistressForm::LatestDistressForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kFixedFlags)
{
    setObjectName(Distress::kLatestForm);
    setWindowTitle(text(400));
    auto* grid = new QGridLayout;
    grid->addWidget(label(text(401), "InfoLabel1", this), 0, 0, 1, 2);
    grid->addWidget(label(text(402), "InfoLabel2", this), 1, 0, 1, 2);
    // Captions stay on one line in column 0, 403 in row 2 and 404 in row 3, level with their value
    // fields.
    for (const auto& [id, name] : {std::pair {403, "AlertLabel"}, std::pair {404, "TestLabel"}}) {
        auto* l = label(text(id), name, this);
        l->setWordWrap(false);
        grid->addWidget(l, id == 403 ? 2 : 3, 0);
    }
    // The value fields start empty and could wrap, so each reserves room for a sample text,
    // measured after the font is made bold because bold runs wider.
    for (const char* name : {"LatestDistressField", "LatestDistressTestField"}) {
        auto* field = label(QString(), name, this);
        QFont bold = field->font();
        bold.setBold(true);
        field->setFont(bold);
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("received by MRCC")) + 20);
        // qstrcmp() compares the characters; == on two char pointers would compare addresses.
        grid->addWidget(field, qstrcmp(name, "LatestDistressField") == 0 ? 2 : 3, 1);
    }
    grid->setColumnStretch(1, 1);
    auto* ok = DialogButtons::named(QStringLiteral("Ok"), QStringLiteral("OKButton"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // Three quarters of text 402 makes it wrap: 800 pixels give 800 * 3 / 4 + 40 = 640.
    // Multiplying first matters, as 3 / 4 alone is 0 in integers.
    setMinimumWidth(fontMetrics().horizontalAdvance(text(402)) * 3 / 4 + 40);
    centreOnScreen(this);
}

// ---- Distress editor prompts -------------------------------------------------------------

namespace {

// Also sets the dialog's title. The dialog owns the label, but the caller must still put it in a
// layout.
QLabel* promptText(QDialog* dialog)
{
    dialog->setWindowTitle(QStringLiteral("Customize caption text"));
    auto* l = label(QStringLiteral("Customize label text"), "DistressEditorInfoText", dialog);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(360);
    paintRed(l);
    return l;
}

} // namespace

DistressEditorInfo1::DistressEditorInfo1(QWidget* ownerWindow)
    : QDialog(ownerWindow, kFixedFlags)
{
    setObjectName(QStringLiteral("DistressEditorInfo1"));
    auto* yes = DialogButtons::named(QStringLiteral("Yes"), QStringLiteral("OKButton"), this);
    yes->setDefault(true);
    auto* no = DialogButtons::named(QStringLiteral("No"), QStringLiteral("CancelButton"), this);
    connect(yes, &QPushButton::clicked, this, &DistressEditorInfo1::OKButton_Click);
    connect(no, &QPushButton::clicked, this, &DistressEditorInfo1::CancelButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptText(this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    layout->addLayout(buttons);
}

// The answer is stored before accept(), whose signals may already lead to code that reads it: 1
// for Yes, 2 for No.
void DistressEditorInfo1::OKButton_Click()
{
    ButtonClicked = 1;
    QDialog::accept();
}

void DistressEditorInfo1::CancelButton_Click()
{
    ButtonClicked = 2;
    // The QDialog:: prefix is essential: a plain reject() would call the override below, which
    // calls this method again without end.
    QDialog::reject();
}

// Esc is the No button.
void DistressEditorInfo1::reject()
{
    // QDialog sends the title bar's close box through reject() too, so it also counts as No and
    // leaves 2.
    CancelButton_Click();
}

DistressEditorInfo2::DistressEditorInfo2(QWidget* ownerWindow)
    : QDialog(ownerWindow, kFixedFlags)
{
    setObjectName(QStringLiteral("DistressEditorInfo2"));
    auto* ok = DialogButtons::named(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &DistressEditorInfo2::OKButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptText(this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
}

// As in the Yes/No prompt, 1 is stored before the dialog closes. OK is the default button, so
// Enter gives the same answer.
void DistressEditorInfo2::OKButton_Click()
{
    ButtonClicked = 1;
    accept();
}
