// The close request, the wait for transfers under way and the unload.
//
// Every way of closing (the close box, File > Exit, the disclaimer's refusal,
// the end of the desktop session, the close-down timer) goes through
// Form_QueryUnload and then Form_Unload. The wait for transfers never
// blocks: the request is cancelled, and the 65 ms close-down timer finishes
// the exit once the link has brought the transfers to an end.
#include "shell/ui/MainForm.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/PleaseWait.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/cInfoLog.h"
#include "messaging/cOutBox.h"
#include "platform/Files.h"
#include "platform/MessageBoxes.h"
#include "platform/SerialDevice.h"
#include "shell/StartupSteps.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/UnloadAllForms.h"
#include "shell/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QSessionManager>
#include <QTimer>

void MainForm::closeEvent(QCloseEvent* event)
{
    if (m_unloaded || requestUnload(0))
        event->accept();
    else
        event->ignore();
}

bool MainForm::requestUnload(int unloadMode)
{
    if (m_unloaded)
        return true;
    if (m_unloading)
        return false;
    bool cancel = false;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel)
        return false;
    Form_Unload();
    return true;
}

void MainForm::ExitMenu_Click()
{
    requestUnload(0);
}

void MainForm::Form_QueryUnload(bool& cancel, int /*unloadMode*/)
{
    hookSessionEnd();
    // A request while the exit already waits: the window goes at once.
    if (Module1::gClosingDown)
        return;

    const qint32 solasType = Module1::gSession->SolasType();
    if (platform::msgBox(StartupSteps::exitConfirmationText(solasType), platform::MbYesNo,
                         StartupSteps::exitConfirmationCaption(solasType))
        != platform::MbResultYes) {
        cancel = true;
        return;
    }

    // Sent items whose send began but never got a reference number; those
    // of an earlier run are no question of this one.
    clearUnsentOfLastRun();
    const int unsent = Module1::gOutBox->CountUnsentEntries();
    if (unsent > 0) {
        if (platform::msgBox(StartupSteps::unsentItemsText(unsent), platform::MbYesNo,
                             StartupSteps::kUnsentItemsCaption)
            != platform::MbResultYes) {
            cancel = true;
            return;
        }
        Module1::gOutBox->MarkUnsentEntriesPcCleared();
    }

    Module1::gClosingDown = true;
    if (Module1::IsTransferIdle()) {
        finishBeforeUnload();
        return;
    }
    CloseDownTimer->start();
    cancel = true;
}

void MainForm::CloseDownTimer_Timer()
{
    // The operator closed the busy box: the exit is off.
    if (!Module1::gClosingDown) {
        CloseDownTimer->stop();
        return;
    }
    PleaseWait* box = PleaseWait::form();
    if (!box->isVisible()) {
        box->Label1()->setText(StartupSteps::closingBusyText(Module1::gSession->ProcessingEgcs(),
                                                             Module1::gSession->ProcessingMsgs()));
        box->show();
    }
    if (Module1::IsTransferIdle()) {
        CloseDownTimer->stop();
        finishBeforeUnload();
        requestUnload(0);
    }
}

void MainForm::finishBeforeUnload()
{
    // The hot list is released: its counts are written now.
    m_hotList.Save();
    Module1::ClosePortAndTrayIcons();
}

void MainForm::saveMainFormPlacement()
{
    const QString section = objectName();
    const auto save = [&](const char* key, int value) {
        UsefullRoutines::SaveSettingEx(Definitions::gProductName, section, QString::fromLatin1(key),
                                       QString::number(value));
    };
    const Qt::WindowStates state = windowState();
    // A maximised or minimised window keeps its normal place for next time.
    const QRect normal = (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
                             ? normalGeometry()
                             : geometry();
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    save("Left", twipsX(normal.x() - frameOffset.x()));
    save("Top", twipsY(normal.y() - frameOffset.y()));
    save("Width", twipsX(normal.width() + frameExtra.width()));
    save("Height", twipsY(normal.height() + frameExtra.height()));
    save("WindowState", (state & Qt::WindowMinimized) ? 1 : (state & Qt::WindowMaximized) ? 2 : 0);
}

void MainForm::Form_Unload()
{
    if (m_unloaded || m_unloading)
        return;
    m_unloading = true;
    // Nothing may tick into a window that is going away.
    DisableTimers();
    if (!m_placementRestored)
        ; // never placed: the stored placement stays as it was
    else if (Seam<WindowPlacement>::isInstalled())
        Seam<WindowPlacement>::get().save(Definitions::gProductName, this);
    else
        saveMainFormPlacement();
    FileHandling::WriteIniFile();
    // Boxes still waiting are dropped.
    Module1::gErrorQueue.reset();
    Module1::gInfoLog.reset();
    UnsubclassWindow();
    // From here on every failure is ignored: the windows always go and the
    // process always ends. A close that skipped the finishing steps (a second
    // request during the wait, the end of the session) still writes the hot
    // list and closes the port.
    finishBeforeUnload();
    LinkPort::device().onEvent = nullptr;
    // Only a marker this run took: a refusal of the disclaimer comes before
    // the marker step, and must not hide an earlier crash from the next start.
    if (m_markerTaken)
        StartupSteps::restoreRestingMarker(Module1::gConfiguration->DataPath);
    m_unloaded = true;
    m_unloading = false;
    Module1::UnloadAllForms();
    endProcess(0);
}

bool MainForm::endSession()
{
    if (!m_endRequested) {
        m_endRequested = true;
        // The open boxes return (their answers change nothing) and no other
        // opens; start-up, which may be waiting on one of them, opens no
        // further window (the disclaimer, the splash, this one).
        platform::endMessageBoxes();
        if (m_startup)
            m_startup->stop();
    }
    // A second instance that ended itself at start-up has nothing to save,
    // and must not write over the running instance's placement.
    if (m_unloaded || m_unloading || !m_startup || m_anotherInstance)
        return true;
    Module1::gClosingDown = true;
    if (platform::openMessageBoxes() > 0 || m_startup->isRunning()) {
        // Brought by a box's nested event loop: the code waiting on the box
        // still holds the shared objects the unload releases. It goes on
        // once this returns; the unload follows from the event loop (or from
        // the end of the start-up run).
        QTimer::singleShot(0, this, [this] { endSession(); });
        return false;
    }
    return requestUnload(0);
}

void MainForm::endOnSignal()
{
    // Unloaded already, yet the signal reached a loop that still runs: the
    // end of the process is asked for once more, for the loop that started
    // after the first request.
    const bool unloaded = m_unloaded;
    endSession();
    if (unloaded)
        endProcess(0);
}

void MainForm::hookSessionEnd()
{
    if (m_sessionEndHooked || !qApp)
        return;
    m_sessionEndHooked = true;
    // The desktop ends the session: it cannot wait for answers, so the exit
    // goes without questions, through the same close handler and unload.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { endSession(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { endSession(); });
}
