/*
 * Drives the EGC setup and ENID windows as real Qt widgets. A test fills the shared values or
 * feeds a reply to the ENID store, has form(true) make the window, then finds controls by object
 * name and clicks or types into them. What OK sends is read from the global command queue, and
 * refusals from scripted message boxes. The filling has to come before the window is made. Each
 * window is one shared instance that lives on until it is unloaded and its deferred delete has
 * run, so the fixture does both after each test.
 */
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "safety/EgcSetup.h"
#include "safety/cENID.h"
#include "safety/ui/SafetyForms.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::child;

// Rendering happens on each call, so painting the window is part of the test; a picture is written
// just when the environment variable names a folder.
void grabInto(QWidget* w, const char* file)
{
    const QPixmap picture = w->grab();
    EXPECT_FALSE(picture.isNull());
    const QString dir = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        picture.save(QDir(dir).filePath(QLatin1String(file)));
}

// Characters 2 and 3 open and close a field in the transceiver's replies.
const QString kStx(QChar(2));
const QString kEtx(QChar(3));

class SafetyFormsTest : public testing_support::DataFolderTest {
protected:
    // The reset comes first so that it cannot undo the data path and the connected flag set after
    // it.
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        Module1::gSession->setMesConnected(true);
    }
    // The order matters: the windows are unloaded, their pending deletes are carried out, and only
    // then is the state they work on reset. Without the deletes a window could survive into the
    // next test.
    void TearDown() override
    {
        EGCForm::unload();
        ENIDForm::unload();
        testsupport::runDeferredDeletes();
        Module1::ResetProgramState();
    }
    // Takes the place of the settings store, so a test can read back what OK saved.
    testing_support::ScopedMemoryRegistry registry;
    // An answer has to be given before the click that raises the box, because the click does not
    // return until the box is answered.
    testing_support::ScriptedMessageBoxes boxes;
};

// ---- EGC Setup --------------------------------------------------------------------------

TEST_F(SafetyFormsTest, TheWindowShowsWhatTheRepliesRead)
{
    // Decides whether four additional lists are shown or one, so it is set before the window is
    // made.
    Module1::gConfiguration->SetSupport4ExtraNavAreas(true);
    // A reference to the shared values, not a copy: what is written here is what the window shows.
    EgcSetup::Values& v = EgcSetup::values();
    v.egcOnly = EgcSetup::Check::Greyed;
    v.safetyNet = true;
    v.addNavarea = true;
    v.navareas = {16, 3, 0, 0};
    v.coastal = QStringLiteral("ABC");
    // One string carries the ticks of the message boxes. "AEL" ticks the forecast box and leaves
    // the warning box clear; the OK test gets the same string back from three ticked boxes.
    v.messageTypes = QStringLiteral("AEL");
    v.fixed[0] = {QStringLiteral("55"), QStringLiteral("N"), QStringLiteral("12"), QStringLiteral("E")};
    EGCForm* form = EGCForm::form(true);
    form->show();
    EXPECT_EQ(child<QCheckBox>(form, "EGCOnlyCheck")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(child<QComboBox>(form, "AdditionalNAVAREACombo(0)")->currentText(), QStringLiteral("16"));
    // A child counts as visible in Qt only while its window is shown, hence the show() above.
    EXPECT_TRUE(child<QComboBox>(form, "AdditionalNAVAREACombo(3)")->isVisible());
    EXPECT_TRUE(child<QComboBox>(form, "AdditionalNAVAREACombo(3)")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(form, "MetForecastCheck")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(form, "MetWarningCheck")->isChecked());
    EXPECT_EQ(child<QComboBox>(form, "FixLatCombo(0)")->currentText(), QStringLiteral("N"));
    grabInto(form, "EGCForm.png");

    // One list only, and the lists follow the Additional box.
    Module1::gConfiguration->SetSupport4ExtraNavAreas(false);
    // The box was ticked through addNavarea, so this click clears it. The first list must then be
    // disabled and the second hidden, as the support for four is now off.
    child<QCheckBox>(form, "AddNavareaCheck")->click();
    EXPECT_FALSE(child<QComboBox>(form, "AdditionalNAVAREACombo(0)")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(form, "AdditionalNAVAREACombo(1)")->isVisible());
}

TEST_F(SafetyFormsTest, AGreyedReceiverOnlyBoxTakesTwoStatesOnceClicked)
{
    EgcSetup::values().egcOnly = EgcSetup::Check::Greyed;
    EGCForm* form = EGCForm::form(true);
    form->show();
    QCheckBox* box = child<QCheckBox>(form, "EGCOnlyCheck");
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    // The third click is the one that matters. A Qt box left with three states goes from checked
    // to unchecked to greyed, so it would be grey again here; one reduced to two states is
    // checked.
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Checked) << "never greyed by a click";
}

// The type and version are what the session reports; the last two fields are what the window must
// make of them.
struct ModelCase {
    const char* name;
    qint16 productType;
    const char* version;
    bool receiverOnlyShown;
    int coastalLength;
};

class EgcFormForModel : public SafetyFormsTest, public testing::WithParamInterface<ModelCase> {};

TEST_P(EgcFormForModel, ReceiverOnlyAndCoastalLengthFollowTheTransceiver)
{
    const ModelCase& c = GetParam();
    // The session is set up before the window is made, which takes its layout from it.
    Module1::gSession->setProductType(c.productType);
    Module1::gSession->setSwVersion(QString::fromLatin1(c.version));
    EGCForm* form = EGCForm::form(true);
    form->show();
    EXPECT_EQ(child<QCheckBox>(form, "EGCOnlyCheck")->isVisible(), c.receiverOnlyShown);
    EXPECT_EQ(child<QLineEdit>(form, "CoastalWarningAreasText")->maxLength(), c.coastalLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, EgcFormForModel,
                         testing::Values(ModelCase {"Maritime", 2, "2.15", true, 11},
                                         ModelCase {"Type4OldFirmware", 4, "2.14", false, 11},
                                         ModelCase {"Type4From215", 4, "2.15", false, 26}),
                         [](const testing::TestParamInfo<ModelCase>& row) { return std::string(row.param.name); });

TEST_F(SafetyFormsTest, KeysTypedInANavareaListAreIgnored)
{
    EGCForm* form = EGCForm::form(true);
    form->show();
    QComboBox* list = child<QComboBox>(form, "AdditionalNAVAREACombo(0)");
    // A combo box normally jumps to an entry that starts with the typed character and moves down
    // on the arrow key. The index staying at 0 shows that both kinds of key are swallowed.
    QTest::keyClicks(list, QStringLiteral("5"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(SafetyFormsTest, TypedCoastalLettersBecomeCapitalsAndOtherKeysAreRefused)
{
    EGCForm* form = EGCForm::form(true);
    form->show();
    QLineEdit* coastal = child<QLineEdit>(form, "CoastalWarningAreasText");
    // Real key events are needed, since setText would pass by the key filter. The digit and the
    // dash are dropped and the letters raised: "a1b-c" becomes "ABC".
    QTest::keyClicks(coastal, QStringLiteral("a1b-c"));
    EXPECT_EQ(coastal->text(), QStringLiteral("ABC"));
    QLineEdit* degrees = child<QLineEdit>(form, "FixLatDegText(2)");
    QTest::keyClicks(degrees, QStringLiteral("4x5"));
    EXPECT_EQ(degrees->text(), QStringLiteral("45"));
}

TEST_F(SafetyFormsTest, OkQueuesTheBatchAndUnloads)
{
    // The batch expects an "fx" line, so fixed positions are both supported and switched on here.
    Module1::gFixedPositionsSupported = true;
    EgcSetup::values().fixedEnabled = true;
    EGCForm* form = EGCForm::form(true);
    form->show();
    child<QCheckBox>(form, "NavWarningCheck")->setChecked(true);
    child<QCheckBox>(form, "MetForecastCheck")->setChecked(true);
    child<QCheckBox>(form, "AddNavWarningCheck")->setChecked(true);
    child<QLineEdit>(form, "CoastalWarningAreasText")->setText(QStringLiteral("ABC"));
    child<QLineEdit>(form, "FixLatDegText(0)")->setText(QStringLiteral("55"));
    child<QComboBox>(form, "FixLatCombo(0)")->setCurrentText(QStringLiteral("N"));
    child<QLineEdit>(form, "FixLonDegText(0)")->setText(QStringLiteral("12"));
    child<QComboBox>(form, "FixLonCombo(0)")->setCurrentText(QStringLiteral("E"));
    child<QPushButton>(form, "OKButton")->click();
    // The exact text pins the order of the batch. Settings that are off are sent too, as 0, and
    // the empty fixed positions add no "fx" line of their own.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -e 0\r\nse -a 0\r\nse -w 0\r\nse -sn 0\r\nse -n 1\r\n"
                                                     "se -x ABC\r\nse -y AEL\r\nfx 55,N,12,E\r\n"));
    // The stored position keeps a leading space that the line sent to the transceiver does not
    // show as part of its value.
    EXPECT_EQ(registry.store.value(QStringLiteral("Config"), QStringLiteral("Fixed Positions")),
              QStringLiteral(" 55,N,12,E"));
    EXPECT_FALSE(form->isVisible());
    // OK hides the window at once, but the object goes with the deferred delete, so the form
    // pointer must not be used from here on. form(false) looks the window up without making one.
    testsupport::runDeferredDeletes();
    EXPECT_EQ(EGCForm::form(false), nullptr);
}

TEST_F(SafetyFormsTest, APastedLatitudeIsRefusedAndFocused)
{
    EGCForm* form = EGCForm::form(true);
    form->show();
    QLineEdit* lat = child<QLineEdit>(form, "FixLatDegText(1)");
    // Set directly, as a paste would, so the range check has to happen on OK.
    lat->setText(QStringLiteral("95"));
    boxes.answer(platform::MbResultOk);
    child<QPushButton>(form, "OKButton")->click();
    // Stops the test here if no box came up, because the next lines index the first one.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Validation error"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error: Latitude degrees field must contain a value between 0 and 90"));
    EXPECT_EQ(boxes.shown[0].style, platform::MbOkCancel);
    // One bad field holds back the whole batch, not just its own line, and the window stays open
    // for the correction.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(form->isVisible());
    // The rejected text is left selected, so typing replaces it.
    EXPECT_EQ(lat->selectedText(), QStringLiteral("95"));
}

// ---- ENID List -------------------------------------------------------------------------

class EnidFormTest : public SafetyFormsTest {
protected:
    // Wraps the rows in the echo, heading and prompt of a full reply and stores it before the
    // window is made, since the rows are built from the store. Without rows it gives an empty
    // list.
    ENIDForm* shownWith(const QString& rows)
    {
        Module1::gENID->SaveData(QStringLiteral("st -g\r\n\r\nEGC Network ID list\r\n") + rows + QStringLiteral(": "));
        ENIDForm* form = ENIDForm::form(true);
        form->show();
        return form;
    }
    // Name and id each stand between characters 2 and 3. The tail follows the id: "  disabled"
    // switches the row off, and no tail means enabled.
    static QString row(const char* name, const char* id, const char* tail = "")
    {
        return kStx + QLatin1String(name) + kEtx + QStringLiteral("    ") + kStx + QLatin1String(id) + kEtx
               + QLatin1String(tail) + QStringLiteral("\r\n");
    }
};

TEST_F(EnidFormTest, OneRowPerEnidWithItsState)
{
    ENIDForm* form = shownWith(row("Met North", "12345") + row("A&B", "23456", "  disabled") + row("Ice", "7"));
    // Control indexes start at 0 and the numbers shown at 1, so index 2 reads "3.".
    EXPECT_EQ(child<QLabel>(form, "NumberLabel(2)")->text(), QStringLiteral("3."));
    EXPECT_TRUE(child<QCheckBox>(form, "EnableCheck(0)")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(form, "EnableCheck(1)")->isChecked());
    EXPECT_EQ(child<QLabel>(form, "StatusLabel(1)")->text(), QStringLiteral("Disabled"));
    EXPECT_EQ(child<QLabel>(form, "StatusLabel(2)")->text(), QStringLiteral("Enabled"));
    EXPECT_EQ(child<QLabel>(form, "EnidLabel(0)")->text(), QStringLiteral("12345"));
    QLabel* name = child<QLabel>(form, "NameLabel(1)");
    EXPECT_EQ(name->text(), QStringLiteral("A&B"));
    // Plain text keeps a name that looks like markup from being rendered as such.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->buddy(), nullptr) << "no buddy: the \"&\" is shown, not taken as a key";
    grabInto(form, "ENIDForm.png");
}

TEST_F(EnidFormTest, ALongListScrollsAndKeepsEveryRow)
{
    QString rows;
    // Ids run from 1001 to 1030, so the last row has index 29 and id 1030. The temporary byte
    // array lives until row() has copied its text.
    for (int i = 1; i <= 30; ++i)
        rows += row("Provider", QByteArray::number(1000 + i).constData());
    ENIDForm* form = shownWith(rows);
    EXPECT_EQ(child<QLabel>(form, "EnidLabel(29)")->text(), QStringLiteral("1030"));
    QWidget* area = child<QWidget>(form, "RowsArea");
    QWidget* inner = child<QWidget>(form, "Rows");
    // The visible area must be lower than its content, which is what makes the list scroll instead
    // of stretching the window.
    EXPECT_LT(area->height(), inner->sizeHint().height());
    grabInto(form, "ENIDForm-long.png");
}

TEST_F(EnidFormTest, NoEnidsSaySo)
{
    ENIDForm* form = shownWith(QString());
    // The first row's number label carries the message, and its check box is hidden. OK then has
    // nothing to send.
    EXPECT_EQ(child<QLabel>(form, "NumberLabel(0)")->text(), QStringLiteral("No ENID's in mobile."));
    EXPECT_FALSE(child<QCheckBox>(form, "EnableCheck(0)")->isVisible());
    grabInto(form, "ENIDForm-empty.png");
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

TEST_F(EnidFormTest, ClearingOneEnidSendsExactlyItsSwitch)
{
    ENIDForm* form = shownWith(row("Met North", "12345") + row("Ice", "7"));
    child<QCheckBox>(form, "EnableCheck(0)")->click();
    child<QPushButton>(form, "OKButton")->click();
    // A cleared box gives "d" and the id. The untouched second row sends nothing, so OK compares
    // each row with the state it was loaded with.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -g d12345\r\n"));
}

TEST_F(EnidFormTest, ANameClickToggles_AndCheckingBackSendsNothing)
{
    ENIDForm* form = shownWith(row("Met North", "12345"));
    QLabel* name = child<QLabel>(form, "NameLabel(0)");
    // The name acts as part of its check box. The second click restores the loaded state, and OK
    // goes by that final state, not by the number of clicks.
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_FALSE(child<QCheckBox>(form, "EnableCheck(0)")->isChecked());
    QTest::mouseClick(name, Qt::LeftButton);
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

TEST_F(EnidFormTest, CancelSendsNothing)
{
    ENIDForm* form = shownWith(row("Met North", "12345"));
    // A change is made first, so the empty queue proves that Cancel dropped it. Cancel also
    // unloads the window, as OK does.
    child<QCheckBox>(form, "EnableCheck(0)")->click();
    child<QPushButton>(form, "CancelButton")->click();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    testsupport::runDeferredDeletes();
    EXPECT_EQ(ENIDForm::form(false), nullptr);
}

} // namespace
