/*
 * Shows the position held by the session in editable boxes and sends a position typed into them.
 * UpdatePosition fetches the record, has PositionEntry::displayFor turn it into texts and writes
 * the boxes; OK reads the same boxes back, has them validated and queues the command. The flag
 * m_filled decides whether a refresh may overwrite the boxes while the GPS is not working. OK and
 * Cancel both finish in unloadWindow, which gives up the single instance kept in g_window.
 */
#include "reporting/ui/PositionForm.h"

#include "core/ui/DialogButtons.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "reporting/PositionEntry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A QPointer turns null by itself when the window is destroyed, so window() cannot hand out a
// pointer to a deleted form.
QPointer<PositionForm> g_window;

QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

} // namespace

// Returns null when there is no window and `load` is false, so such callers have to test the
// result.
PositionForm* PositionForm::window(bool load)
{
    if (!g_window && load)
        g_window = new PositionForm();
    return g_window;
}

// Makes one numeric box. The name matters beyond styling: OKButton_Click finds the failing box by
// it. The width is that of four zeros plus 12 pixels, enough for the three digits of the longest
// box, and the event filter keeps letters out.
QLineEdit* PositionForm::box(const char* name, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    edit->installEventFilter(this);
    return edit;
}

PositionForm::PositionForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PositionForm"));
    setWindowTitle(QStringLiteral("Position"));
    // The lengths limit how many digits fit, not their value: 99 can still be typed as minutes, so
    // the entry has to pass validatePosition before it is sent.
    m_latDeg = box("LatDegText", 3);
    m_latMin = box("LatMinText", 2);
    m_latHund = box("LatHundText", 2);
    m_lonDeg = box("LonDegText", 3);
    m_lonMin = box("LonMinText", 2);
    m_lonHund = box("LonHundText", 2);
    m_course = box("CourseText", 3);
    m_speed = box("SpeedText", 3);
    m_nsHem = new QComboBox(this);
    m_nsHem->setObjectName(QStringLiteral("NSHem"));
    // The blank first item lets the box stand for no hemisphere at all, which is also its state
    // before the first fill.
    m_nsHem->addItems({QString(), QStringLiteral("N"), QStringLiteral("S")});
    m_ewHem = new QComboBox(this);
    m_ewHem->setObjectName(QStringLiteral("EWHem"));
    m_ewHem->addItems({QString(), QStringLiteral("E"), QStringLiteral("W")});
    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("TimeLabel"));
    m_timeZone = new QLabel(this);
    m_timeZone->setObjectName(QStringLiteral("TimeZone"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusText"));

    auto* grid = new QGridLayout;
    // Lays out one coordinate in a single line, for example 12 ° 34 , 56 ' N. The lambda captures
    // by reference, which holds because it is used only inside this constructor.
    const auto positionRow = [&](int row, const QString& text, QLineEdit* deg, QLineEdit* min, QLineEdit* hund,
                                 QComboBox* hem) {
        grid->addWidget(caption(text, this), row, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(3);
        line->addWidget(deg);
        line->addWidget(caption(QStringLiteral("°"), this));
        line->addWidget(min);
        line->addWidget(caption(QStringLiteral(","), this));
        line->addWidget(hund);
        line->addWidget(caption(QStringLiteral("'"), this));
        line->addWidget(hem);
        line->addStretch();
        grid->addLayout(line, row, 1);
    };
    positionRow(0, QStringLiteral("Latitude:"), m_latDeg, m_latMin, m_latHund, m_nsHem);
    positionRow(1, QStringLiteral("Longitude:"), m_lonDeg, m_lonMin, m_lonHund, m_ewHem);
    // The unit may be null, as in the status row, which has a value alone.
    const auto valueRow = [&](int row, const QString& text, QWidget* value, QWidget* unit) {
        grid->addWidget(caption(text, this), row, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(value);
        if (unit)
            line->addWidget(unit);
        line->addStretch();
        grid->addLayout(line, row, 1);
    };
    valueRow(2, QStringLiteral("Course:"), m_course, caption(QStringLiteral("degrees"), this));
    valueRow(3, QStringLiteral("Speed:"), m_speed, caption(QStringLiteral("knots"), this));
    valueRow(4, QStringLiteral("Updated:"), m_timeLabel, m_timeZone);
    valueRow(5, QStringLiteral("Status:"), m_status, nullptr);

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &PositionForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &PositionForm::CancelButton_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Loading shows the position held now.
    m_filled = false;
    // Has to come after all boxes and labels exist, because it writes to them. With m_filled false
    // the first fill goes through even when the GPS is not working.
    UpdatePosition();
}

// Installed by box() on each numeric field; returning true swallows the key.
bool PositionForm::eventFilter(QObject* watched, QEvent* event)
{
    // The eight boxes take digits and backspace; other typed characters are
    // dropped (editing keys without text still work).
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // A minus sign is printable and lies below '0', so it is dropped: the direction can be
        // given only through the hemisphere lists.
        if (!text.isEmpty() && text != QStringLiteral("\b") && text.at(0).isPrint()
            && (text.at(0) < u'0' || text.at(0) > u'9'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the session's position into the window. With the GPS down, the first call still fills the
// boxes; if that position was known, m_filled is set and later calls return early, leaving typed
// values alone. If it was unknown, m_filled stays false and the next call writes again. With the
// GPS working, each call overwrites the boxes.
void PositionForm::UpdatePosition()
{
    const PositionRecord position = Module1::gSession->GetPosition();
    // What the operator typed stays while the GPS is not working.
    if (!Module1::gSession->GpsStatus() && m_filled)
        return;
    const PositionEntry::Display d = PositionEntry::displayFor(position, platform::clock().now().time());
    m_latDeg->setText(d.boxes.latDeg);
    m_latMin->setText(d.boxes.latMin);
    m_latHund->setText(d.boxes.latHund);
    // The list is not editable, so setCurrentText only selects an item that exists. A text other
    // than blank, "N" or "S" would leave the old choice standing.
    m_nsHem->setCurrentText(d.boxes.nsHem);
    m_lonDeg->setText(d.boxes.lonDeg);
    m_lonMin->setText(d.boxes.lonMin);
    m_lonHund->setText(d.boxes.lonHund);
    m_ewHem->setCurrentText(d.boxes.ewHem);
    m_course->setText(d.boxes.course);
    m_speed->setText(d.boxes.speed);
    m_timeLabel->setText(d.timeLabel);
    m_timeZone->setText(d.timeZone);
    // An unknown position keeps the previous caption and does not count as a fill. Once set,
    // m_filled stays true for the life of this window.
    if (d.known) {
        setWindowTitle(d.caption);
        m_filled = true;
    }
    m_status->setText(d.valid ? QStringLiteral("valid") : QStringLiteral("not valid"));
    QPalette colours = m_status->palette();
    // The normal colour is set explicitly as well, otherwise the label would stay red after the
    // position becomes valid again.
    colours.setColor(QPalette::WindowText, d.valid ? palette().color(QPalette::ButtonText) : QColor(Qt::red));
    m_status->setPalette(colours);
}

// A refused entry keeps the window open and sends nothing. An accepted one closes it, whether or
// not there was a connection to send over.
void PositionForm::OKButton_Click()
{
    const PositionEntry::Entry entry{m_latDeg->text(), m_latMin->text(), m_latHund->text(), m_nsHem->currentText(),
                                     m_lonDeg->text(), m_lonMin->text(), m_lonHund->text(), m_ewHem->currentText(),
                                     m_course->text(),  m_speed->text()};
    if (const std::optional<PositionEntry::Refusal> refusal = PositionEntry::validatePosition(entry)) {
        const int answer = platform::msgBox(refusal->text, refusal->withCancel ? platform::MbOkCancel : platform::MbOkOnly,
                                            QStringLiteral("Validation error"));
        // Only the OK answer moves to the failing box; Cancel leaves the focus where it was. The
        // search covers line edits, so a name belonging to a hemisphere list finds nothing and no
        // focus is moved.
        if (answer == platform::MbResultOk) {
            if (auto* failing = findChild<QLineEdit*>(refusal->box); failing && failing->isEnabled()) {
                failing->setFocus();
                failing->selectAll();
            }
        }
        return;
    }
    // The typed position is queued ahead of the query, so that the query reads back the new values
    // and not the old ones.
    if (Module1::gSession->MesConnected()) {
        Module1::QueueCommand(PositionEntry::positionCommand(entry), true, false);
        // The answer to the query brings the held position up to date.
        Module1::QueueCommand(QStringLiteral("se -p"), true, false);
    }
    unloadWindow();
}

void PositionForm::CancelButton_Click()
{
    unloadWindow();
}

// The instance pointer is cleared before the object is gone, so window(true) builds a new form at
// once instead of returning this one, which is about to be deleted.
void PositionForm::unloadWindow()
{
    hide();
    if (g_window == this)
        g_window = nullptr;
    // Later position replies no longer open the window.
    Module1::gPositionInfoRequested = false;
    // Runs inside the clicked signal of one of the form's own buttons, so deletion has to wait for
    // the event loop; an immediate delete would destroy the button while it is still emitting.
    deleteLater();
}
