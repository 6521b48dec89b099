/*
 * Builds the distress notice and the alert setup dialog, and enters six distress windows in
 * WindowRegistry so that they can be reached by name. The notice leads on to
 * DistressSetup::readGenerator(). The setup dialog fills itself while it is constructed, from
 * DistressSetup and DistressGenerator::values(), and keeps the chosen nature and the region in
 * members while it is open. Its OK gathers everything into one DistressSetup::Entry for applyOk(),
 * which either takes it, and the window closes, or returns a refusal that keeps the window open.
 * wire() has to run before a window is asked for by name; unregister() undoes the registration.
 */
#include "safety/ui/DistressSetupForms.h"
#include "core/ui/DialogButtons.h"
#include "core/Windows.h"

#include "core/ui/WindowRegistry.h"
#include "platform/MessageBoxes.h"
#include "safety/ui/DistressPrompts.h"
#include "safety/ui/LandMobileForms.h"
#include "safety/DistressSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// No minimise or maximise button is asked for, and on Windows the last flag gives a thin frame
// that cannot be dragged to another size.
constexpr auto kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The text may be set later, as nothing here depends on it. Plain text format keeps a character
// such as < from being read as markup.
QLabel* redLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

// A hemisphere box takes one of two letters, typed in either case and shown
// as a capital; anything else (typed or pasted) is dropped.
class HemisphereValidator : public QValidator {
public:
    HemisphereValidator(QString letters, QObject* parent)
        : QValidator(parent)
        , m_letters(std::move(letters))
    {
    }
    // The input comes by reference, so the capital written here is what the box ends up showing:
    // with the letters NS, a typed n becomes N and is accepted. Empty must be acceptable too, or
    // the letter could not be deleted.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        // contains() looks for a substring, so without the size test the two letters together
        // would also pass.
        if (input.isEmpty() || (input.size() == 1 && m_letters.contains(input)))
            return Acceptable;
        return Invalid;
    }

private:
    QString m_letters;
};

} // namespace

// ---- Distress Info. ----------------------------------------------------------------

DistressInfoForm::DistressInfoForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(Distress::kInfoForm);
    setWindowTitle(QStringLiteral("Distress Info."));
    // This label has no text yet, so its minimum width is taken from the second one's sentence.
    // Both share a column, and as they wrap they would otherwise ask for far less width.
    auto* first = redLabel("Label1", this);
    auto* second = redLabel("Label2", this);
    second->setText(QStringLiteral("In case of an emergency, use the dedicated alarm panel to send a Distress Alert."));
    // Each sentence on one line.
    first->setMinimumWidth(first->fontMetrics().horizontalAdvance(second->text()) + 4);
    auto* ok = DialogButtons::named(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &DistressInfoForm::OKButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void DistressInfoForm::OKButton_Click()
{
    // The notice is closed before the reading starts, and no member is used after accept().
    accept();
    DistressSetup::readGenerator();
}

// ---- Distress Alert Setup ----------------------------------------------------------

DistressGeneratorForm::DistressGeneratorForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(Distress::kGeneratorForm);
    setWindowTitle(QStringLiteral("Distress Alert Setup"));

    // A caption's index is also the region number handed to lesListEnabled() and lesItems(), so
    // the order here must match theirs.
    static const char* const regionCaptions[] = {"Atlantic Ocean Region West:", "Atlantic Ocean Region East:",
                                                 "Pacific Ocean Region:", "Indian Ocean Region:"};
    auto* lesFrame = new QGroupBox(QStringLiteral("Land Earth Stations:"), this);
    auto* lesGrid = new QGridLayout(lesFrame);
    for (int i = 0; i < 4; ++i) {
        lesGrid->addWidget(new QLabel(QLatin1String(regionCaptions[i]), lesFrame), i, 0);
        auto* list = new QComboBox(lesFrame);
        list->setObjectName(controlName("DistressLesList", i));
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        auto* autoLabel = new QLabel(DistressSetup::kAutoLesItem, lesFrame);
        autoLabel->setObjectName(controlName("LabelAutoLes", i));
        // List and label share one cell. The fill at the end of the constructor shows one and
        // hides the other, so they do not overlap.
        lesGrid->addWidget(list, i, 1);
        lesGrid->addWidget(autoLabel, i, 1);
        m_lesLists[size_t(i)] = list;
        m_autoLabels[size_t(i)] = autoLabel;
    }
    lesGrid->setColumnStretch(2, 1);

    // Position, time of position, course and speed.
    auto* posFrame = new QGroupBox(this);
    auto* grid = new QGridLayout(posFrame);
    // Collects each label as well as placing it, so that EnablePositionFields() can grey captions
    // and units together with the boxes.
    auto label = [&](const QString& text, int row, int column) {
        auto* l = new QLabel(text, posFrame);
        grid->addWidget(l, row, column);
        m_positionLabels << l;
        return l;
    };
    const QStringList latHeads {QStringLiteral("Deg."), QStringLiteral("Min."), QStringLiteral("Min/100"),
                                QStringLiteral("N/S")};
    const QStringList lonHeads {QStringLiteral("Deg."), QStringLiteral("Min."), QStringLiteral("Min/100"),
                                QStringLiteral("W/E")};
    // Column 0 holds the row captions, latitude takes columns 1 to 4 and longitude 5 to 8. Minutes
    // of longitude, for example, have c = 1 and stand in column 6.
    for (int c = 0; c < 4; ++c) {
        label(latHeads.at(c), 0, c + 1);
        label(lonHeads.at(c), 0, c + 5);
    }
    label(QStringLiteral("Position:"), 1, 0);
    const char* const latNames[] = {"LatDegText", "LatMinText", "LatHundText"};
    const char* const lonNames[] = {"LonDegText", "LonMinText", "LonHundText"};
    const int widths[] = {3, 2, 3};
    // The order of the field() calls from here to SpeedText fixes each box's index in m_fields,
    // which OK relies on: LatDegText is 0, NordSydText 3, OestVestText 7 and SpeedText 11. A box
    // added or moved here needs the same change in OKButton_Click().
    for (int c = 0; c < 3; ++c)
        grid->addWidget(field(latNames[c], widths[c], true), 1, c + 1);
    QLineEdit* northSouth = field("NordSydText", 1, false);
    northSouth->setValidator(new HemisphereValidator(QStringLiteral("NS"), northSouth));
    grid->addWidget(northSouth, 1, 4);
    for (int c = 0; c < 3; ++c)
        grid->addWidget(field(lonNames[c], widths[c], true), 1, c + 5);
    QLineEdit* eastWest = field("OestVestText", 1, false);
    eastWest->setValidator(new HemisphereValidator(QStringLiteral("EW"), eastWest));
    grid->addWidget(eastWest, 1, 8);

    label(QStringLiteral("Updated at UTC:"), 2, 0);
    grid->addWidget(field("TOPHourText", 2, true), 2, 1);
    label(QStringLiteral("Hour"), 2, 2);
    grid->addWidget(field("TOPMinText", 2, true), 2, 3);
    label(QStringLiteral("Min."), 2, 4);
    label(QStringLiteral("Course:"), 3, 0);
    grid->addWidget(field("CourseText", 3, true), 3, 1);
    label(QStringLiteral("Deg."), 3, 2);
    label(QStringLiteral("Speed:"), 4, 0);
    grid->addWidget(field("SpeedText", 0, true), 4, 1);
    label(QStringLiteral("Knots"), 4, 2);
    grid->setColumnStretch(9, 1);

    m_useGps = new QCheckBox(QStringLiteral("Always use latest position from GPS"), this);
    m_useGps->setObjectName(QStringLiteral("RadioUseGPS"));
    // Ticked from code or by hand alike.
    connect(m_useGps, &QCheckBox::toggled, this, &DistressGeneratorForm::RadioUseGPS_Click);

    auto* natureFrame = new QGroupBox(QStringLiteral("Nature of Distress:"), this);
    auto* natureGrid = new QGridLayout(natureFrame);
    // There must be eleven natures: m_natures has eleven places, and EnableNatureOptions() uses
    // each of them without a null test.
    const auto& natures = DistressSetup::natures();
    for (int i = 0; i < int(natures.size()); ++i) {
        // An ampersand in a caption is shown, not taken as an access key.
        auto* option = new QRadioButton(QString::fromUtf8(natures[size_t(i)].caption).replace(
                                            QLatin1Char('&'), QStringLiteral("&&")),
                                        natureFrame);
        option->setObjectName(controlName("ReasonOption", i));
        // A change of choice gives two signals, one from the option going off and one from the
        // option going on. Only the second may set the index.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_nature = i;
        });
        // Six to a column: option 5 ends the first column, and option 7 lands in row 1 of the
        // second.
        natureGrid->addWidget(option, i % 6, i / 6);
        m_natures[size_t(i)] = option;
    }

    auto* ok = DialogButtons::named(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    ok->setDefault(true);
    auto* cancel = DialogButtons::named(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(ok, &QPushButton::clicked, this, &DistressGeneratorForm::OKButton_Click);
    // Cancel goes straight to reject(), so nothing typed here reaches DistressSetup.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lesFrame);
    layout->addWidget(posFrame);
    layout->addWidget(m_useGps);
    layout->addWidget(natureFrame);
    layout->addLayout(buttons);

    // Filled from what was read last, never from an earlier window.
    EnableNatureOptions(!DistressSetup::onlyPiracy());
    if (DistressSetup::onlyPiracy())
        m_natures[DistressSetup::kPiracy]->setEnabled(true);
    const bool gps = DistressSetup::gpsModeOffered();
    // Taken once: the lists shown stay those of this region while the window
    // is open, and OK sends from them, wherever the status poll moves the
    // region logged in to meanwhile.
    m_region = DistressSetup::shownRegion();
    for (int i = 0; i < 4; ++i) {
        const bool enabled = DistressSetup::lesListEnabled(i, m_region);
        QComboBox* list = m_lesLists[size_t(i)];
        list->setEnabled(enabled);
        list->setVisible(enabled);
        m_autoLabels[size_t(i)]->setVisible(!enabled);
        const QStringList items = DistressSetup::lesItems(i, m_region);
        list->addItems(items);
        // With index -1 the list has no current text, so OK passes an empty string for a region
        // whose list is disabled.
        list->setCurrentIndex(enabled ? DistressSetup::selectedLesItem(i, items) : -1);
    }
    m_useGps->setVisible(gps);
    // Ticking the box emits toggled, which greys the position boxes through RadioUseGPS_Click().
    // The box starts unticked, so setting it to false emits nothing, and the call below has to
    // enable the boxes instead.
    m_useGps->setChecked(gps);
    if (!gps)
        EnablePositionFields(true);

    const DistressGeneratorValues& v = DistressGenerator::values();
    // Goes through the toggled handler above, which is how m_nature gets its starting value.
    m_natures[size_t(DistressSetup::natureIndex(v.Nature))]->setChecked(true);
    // The order must follow DistressSetup::fields(), which gives the name of the box for each
    // index. The boxes are looked up by that name here, not by their place in m_fields.
    const QString texts[] = {v.LatDeg, v.LatMin, v.LatHund, v.NordSyd, v.LonDeg, v.LonMin,
                             v.LonHund, v.OestVest, v.TOPHour, v.TOPMin, v.Course, v.Speed};
    for (int i = 0; i < 12; ++i) {
        if (auto* box = findChild<QLineEdit*>(QLatin1String(DistressSetup::fields()[size_t(i)].control)))
            box->setText(texts[i]);
    }
}

// Makes one entry box and appends it to m_fields. The dialog is only its first parent: adding it
// to the grid moves it into the position frame, where findChild() still reaches it.
QLineEdit* DistressGeneratorForm::field(const char* name, int maxLength, bool digits)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    // Zero means no limit of our own; the speed box uses it.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (digits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    // One digit wider than the limit, or five digits without one: a box for 3 characters is as
    // wide as four zeros plus 14 pixels for the frame and margins.
    const int columns = maxLength > 0 ? maxLength + 1 : 5;
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(columns, QLatin1Char('0'))) + 14);
    m_fields << e;
    return e;
}

// The boxes are the reverse of the tick: while the GPS position is used, nothing can be typed over
// it.
void DistressGeneratorForm::RadioUseGPS_Click()
{
    EnablePositionFields(!m_useGps->isChecked());
}

void DistressGeneratorForm::EnableNatureOptions(bool enabled)
{
    for (QRadioButton* option : m_natures)
        option->setEnabled(enabled);
}

// Greys or frees the boxes and labels as one group. Their texts stay, so OK still reads them from
// greyed boxes.
void DistressGeneratorForm::EnablePositionFields(bool enabled)
{
    for (QLineEdit* box : m_fields)
        box->setEnabled(enabled);
    for (QLabel* l : m_positionLabels)
        l->setEnabled(enabled);
    // When only piracy may be chosen, freeing the boxes applies that limit again. All options go
    // off first and piracy comes on after; the other way round piracy would be greyed too.
    if (enabled && DistressSetup::onlyPiracy()) {
        EnableNatureOptions(false);
        m_natures[DistressSetup::kPiracy]->setEnabled(true);
    }
}

void DistressGeneratorForm::OKButton_Click()
{
    DistressSetup::Entry e;
    e.gps = m_useGps->isChecked();
    e.nature = m_nature;
    // The region noted at opening, so that it belongs to the same lists as the texts read next.
    e.region = m_region;
    for (int i = 0; i < 4; ++i)
        e.lesTexts[size_t(i)] = m_lesLists[size_t(i)]->currentText();
    // Pointers to the twelve members of the entry, in the order in which the constructor made the
    // boxes. Swapping two would send, say, the course as the speed without any error here.
    QString* const texts[] = {&e.texts.LatDeg, &e.texts.LatMin, &e.texts.LatHund, &e.texts.NordSyd,
                              &e.texts.LonDeg, &e.texts.LonMin, &e.texts.LonHund, &e.texts.OestVest,
                              &e.texts.TOPHour, &e.texts.TOPMin, &e.texts.Course, &e.texts.Speed};
    for (int i = 0; i < 12; ++i)
        *texts[i] = m_fields.at(i)->text();

    // An empty result means the entry was taken. With a refusal the window stays open and keeps
    // what was typed, whichever button answers the message.
    const std::optional<DistressSetup::Refusal> refused = DistressSetup::applyOk(e);
    if (!refused) {
        accept();
        return;
    }
    const int answer = platform::msgBox(refused->text, refused->okCancel ? platform::MbOkCancel : platform::MbOkOnly,
                                        refused->caption);
    // Without a field to point at, or after Cancel, the focus is left where it was.
    if (refused->control.isEmpty() || answer != platform::MbResultOk)
        return;
    // The control name must be the object name of a line edit. Focus is set only on a box that can
    // take it, while the text is selected in either case.
    if (auto* box = findChild<QLineEdit*>(refused->control)) {
        if (box->isEnabled() && box->isVisible())
            box->setFocus();
        box->selectAll();
    }
}

// ---- wiring -----------------------------------------------------------------------------

namespace DistressWindows {

// Owners are set before the names are registered, so that a window created through the registry
// already finds its owner.
void wire(QWidget* ownerWindow)
{
    DistressInfoForm::setOwner(ownerWindow);
    DistressGeneratorForm::setOwner(ownerWindow);
    DistressGeneratorLMForm::setOwner(ownerWindow);
    Option112Form::setOwner(ownerWindow);
    DistressModeForm::setOwner(ownerWindow);
    LatestDistressForm::setOwner(ownerWindow);
    WindowRegistry& registry = WindowRegistry::instance();
    // The registry gets a function and not a window: each request asks the form class itself and
    // hands the load flag on unchanged.
    registry.add(Distress::kInfoForm, [](bool load) -> QWidget* { return DistressInfoForm::form(load); });
    registry.add(Distress::kGeneratorForm, [](bool load) -> QWidget* { return DistressGeneratorForm::form(load); });
    registry.add(Distress::kLandMobileForm,
                 [](bool load) -> QWidget* { return DistressGeneratorLMForm::form(load); });
    registry.add(Distress::kOption112Form, [](bool load) -> QWidget* { return Option112Form::form(load); });
    registry.add(Distress::kModeForm, [](bool load) -> QWidget* { return DistressModeForm::form(load); });
    registry.add(Distress::kLatestForm, [](bool load) -> QWidget* { return LatestDistressForm::form(load); });
}

// Must name the same six classes as wire(); a window added there has to be added here and in
// unregister().
void unloadAll()
{
    DistressInfoForm::unload();
    DistressGeneratorForm::unload();
    DistressGeneratorLMForm::unload();
    Option112Form::unload();
    DistressModeForm::unload();
    LatestDistressForm::unload();
}

void unregister()
{
    // A null function is put in place of each one that wire() gave, under the same names.
    for (const QString& name : {Distress::kInfoForm, Distress::kGeneratorForm, Distress::kLandMobileForm,
                                Distress::kOption112Form, Distress::kModeForm, Distress::kLatestForm})
        WindowRegistry::instance().add(name, nullptr);
}

} // namespace DistressWindows
