// The status panel, the Views frame's buttons, the debug labels and the tray icon.
#include "shell/ui/MainForm.h"

#include "core/Definitions.h"
#include "core/ui/ProgBar.h"
#include "core/ui/TrayIcon.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "shell/StatusPanel.h"
#include "shell/ui/MainMenu.h"
#include "shell/MenuBarLayout.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
const QString kMobileNotConnected = QStringLiteral("Mobile not connected");
const QString kConnectedToMobile = QStringLiteral("Connected to mobile");

// The panel is drawn when what it shows has changed: each of these applies
// only a change, so drawing it again repaints and lays out nothing more.
// A widget never shown or hidden by hand follows its parent: it is set once.
void setShown(QWidget* w, bool shown)
{
    if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide) || w->isHidden() == shown)
        w->setVisible(shown);
}

void setToolTipText(QWidget* w, const QString& text)
{
    if (w->toolTip() != text)
        w->setToolTip(text);
}
} // namespace

MainForm::PanelInputs MainForm::panelInputs() const
{
    const CSession& session = *Module1::gSession;
    PanelInputs in;
    in.connected = session.MesConnected();
    in.gps = session.GpsStatus();
    in.signal = session.SignalStrength();
    in.productType = session.ProductType();
    in.productModel = session.ProductModel();
    in.mobileNumber = session.MobileNumber();
    in.solasType = session.SolasType();
    in.gpsDate = session.strGPSDate();
    in.gpsTime = session.strGPSTime();
    in.processingEgcs = session.ProcessingEgcs();
    in.processingMsgs = session.ProcessingMsgs();
    in.debugMode = Module1::gDebugMode;
    // The link writes these too (the disconnected panel, the status text).
    in.gpsBar = m_gpsBar->Value();
    in.antennaBar = m_antennaBar->Value();
    in.pcConnBar = m_pcConnBar->Value();
    in.statusField = m_mobileStatusField->text();
    // The menus decide these.
    const QAction* distressItem = m_menu->action(QStringLiteral("mnuViewDistressEditor"));
    in.distressItemEnabled = distressItem && distressItem->isEnabled();
    const QMenu* forms = m_menu->menu(MenuBarLayout::kFormsMenu);
    in.formsMenuShown = forms && forms->menuAction()->isVisible();
    return in;
}

void MainForm::GUITimer_Timer()
{
    // Ten times a second, and nearly always nothing has changed since the
    // last tick that drew the panel.
    if (m_panelDrawnFrom && *m_panelDrawnFrom == panelInputs())
        return;
    drawStatusPanel();
    m_panelDrawnFrom = panelInputs();
}

void MainForm::drawStatusPanel()
{
    CSession& session = *Module1::gSession;
    const bool connected = session.MesConnected();

    // 1. to 3. The bars and the connection text.
    m_gpsBar->setValue(session.GpsStatus() ? 100 : 0);
    m_antennaBar->setValue(StatusPanel::antennaBarValue(session.SignalStrength()));
    if (connected) {
        m_pcConnBar->setValue(100);
        if (m_mobileStatusField->text() == kMobileNotConnected)
            m_mobileStatusField->setText(kConnectedToMobile);
    } else {
        m_pcConnBar->setValue(0);
    }

    // 4. The transceiver's picture.
    const QString shown = StatusPanel::pictureFor(session.ProductType(), session.ProductModel());
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        setShown(it.value(), it.key() == shown);
    if (QLabel* picture = m_pictures.value(shown)) {
        const int model = session.ProductModel();
        const QString modelName = model >= 0 && model < Definitions::gProductModelNames.size()
                                      ? Definitions::gProductModelNames.at(model)
                                      : QString();
        setToolTipText(picture, QStringLiteral("Mobile type: ") + modelName);
    }

    // 5.
    const QString number = StatusPanel::mobileNumberText(session.MobileNumber());
    if (m_mobileNumberLabel->text() != number)
        m_mobileNumberLabel->setText(number);

    // 6. A new connection enables the transceiver's menus once; a lost one is
    // handled where it is detected.
    if (connected && !m_wasConnected)
        UpdateMenu(true);
    m_wasConnected = connected;

    // 7. and 8.
    UpdateDistressEditorButton();
    const QMenu* forms = m_menu->menu(MenuBarLayout::kFormsMenu);
    layoutViewButtons(!m_distressEditorButton->isHidden(), forms && forms->menuAction()->isVisible());

    // 9. The GPS time.
    const StatusPanel::GpsPanel gps = StatusPanel::gpsPanel(session.strGPSDate(), session.strGPSTime());
    if (m_statusPanel1->text() != gps.text)
        m_statusPanel1->setText(gps.text);
    setToolTipText(m_statusPanel1, gps.toolTip);

    // 10. Which transfers run, for the developer.
    QLabel* marks = m_debugLabels.value(QStringLiteral("Label6"));
    const QString transfers = StatusPanel::transferMarks(session.ProcessingEgcs(), session.ProcessingMsgs());
    if (marks->text() != transfers)
        marks->setText(transfers);
    setShown(marks, Module1::gDebugMode);
}

void MainForm::layoutViewButtons(bool distressEditorShown, bool formsShown)
{
    const StatusPanel::ViewButtons b = StatusPanel::viewButtons(distressEditorShown, formsShown);
    setTopTwips(m_inboxButton, b.inboxTop);
    setTopTwips(m_outboxButton, b.outboxTop);
    setTopTwips(m_egcButton, b.egcTop);
    if (b.formsTop >= 0) {
        setTopTwips(m_formsButton, b.formsTop);
        setShown(m_formsButton, true);
    } else {
        setShown(m_formsButton, false);
    }
    setHeightTwips(m_logFrame, b.frameHeight);
}

void MainForm::UpdateDistressEditorButton()
{
    const bool offered = StatusPanel::distressEditorOffered(Module1::gSession->SolasType());
    QAction* item = m_menu->action(QStringLiteral("mnuViewDistressEditor"));
    // The item first: a hidden action also reads as disabled, so the button
    // would otherwise stay disabled until the next tick after it is offered.
    if (item)
        item->setVisible(offered); // QAction does nothing when it is already so
    // The button runs the menu item: it can act only when the item can.
    // The button's own flag, not isEnabled(), which also follows its parents.
    const bool enabled = offered && item && item->isEnabled();
    if (m_distressEditorButton->testAttribute(Qt::WA_ForceDisabled) == enabled)
        m_distressEditorButton->setEnabled(enabled);
    setShown(m_distressEditorButton, offered);
}

void MainForm::SetDebugMode(bool on)
{
    Module1::gDebugMode = on;
    if (QAction* item = m_menu->action(QStringLiteral("OnMenu")))
        item->setChecked(on);
    if (QAction* item = m_menu->action(QStringLiteral("OffMenu")))
        item->setChecked(!on);
    for (QLabel* l : std::as_const(m_debugLabels))
        l->setVisible(on);
    updateProgressTimer(); // the heartbeat in Label12
}

void MainForm::SetDebugLabel(const QString& label, const QString& text)
{
    if (QLabel* l = m_debugLabels.value(label))
        l->setText(text);
}

// ---- What the link writes ---------------------------------------------------

void MainForm::SetMobileStatusField(const QString& caption)
{
    m_mobileStatusField->setText(caption);
}

// The field's own light blue, with the desktop's button-text colour on it.
const QColor MainForm::kStatusFieldNormalBackground = QColor(168, 189, 240);

void MainForm::SetMobileStatusFieldAlarm(bool alarm)
{
    QPalette pal = m_mobileStatusField->palette();
    pal.setColor(QPalette::Window, alarm ? QColor(Qt::red) : kStatusFieldNormalBackground);
    pal.setColor(QPalette::WindowText,
                 alarm ? QColor(Qt::white) : QApplication::palette().color(QPalette::ButtonText));
    m_mobileStatusField->setPalette(pal);
}

void MainForm::ShowDisconnectedStatus()
{
    m_mobileStatusField->setText(kMobileNotConnected);
    m_gpsBar->setValue(0);
    m_antennaBar->setValue(0);
    m_pcConnBar->setValue(0);
}

void MainForm::SetStatusText(const QString& text)
{
    m_statusPanel2->setText(text);
}

// ---- Clicks -----------------------------------------------------------------

void MainForm::AntenneBar_Click()
{
    if (Module1::gSession->MesConnected())
        runCommandOfItem(QStringLiteral("TransceiverStatusMenu"));
}

void MainForm::MobileStatusField_Click()
{
    if (Module1::gSession->MesConnected())
        runCommandOfItem(QStringLiteral("TransceiverStatusMenu"));
}

void MainForm::GPSBar_Click()
{
    if (Module1::gSession->MesConnected())
        runCommandOfItem(QStringLiteral("GPSStatusMenu"));
}

void MainForm::MobileNumberLabel_Click()
{
    if (Module1::gSession->MesConnected())
        runCommandOfItem(QStringLiteral("mobileNoMenu"));
}

void MainForm::Picture_Click()
{
    runCommandOfItem(QStringLiteral("SystemInfoMenu"));
}

void MainForm::MainFormStatusBar_PanelClick(const QString& panelText)
{
    if (!Module1::gSession->MesConnected())
        return;
    // The panel is known by its text; both tests run.
    if (panelText == m_statusPanel2->text())
        runCommandOfItem(QStringLiteral("mnuInfoLog"));
    if (panelText == m_statusPanel1->text())
        runCommandOfItem(QStringLiteral("SetLocalTime"));
}

void MainForm::TrayIcon_Activated()
{
    if (!Module1::gTrayIconShown)
        return;
    InboxButton_Click();
    if (windowState() & Qt::WindowMinimized)
        showMaximized();
    else
        show();
    UsefullRoutines::RemoveTrayIcon();
}
