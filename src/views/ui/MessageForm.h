#pragma once
// The message viewer: one stored message (inbox, sent item or EGC) in a
// window beside the main window. Opening a received message or EGC marks it
// read in its index. The viewer shows the text as stored or wrapped at 71
// columns, steps to the next or previous message of the view it came from,
// copies the text into the composer (Reply, Forward), saves and prints it,
// and tiles itself with the main window. One instance, made on first use and
// released when it closes; it keeps its placement from one opening to the
// next.
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class MessageForm : public QDialog {
public:
    static inline const QString kName = QStringLiteral("MessageForm");

    // The viewer while it is loaded; with `load`, loaded hidden when it is not.
    static MessageForm* form(bool load);
    static bool isLoaded();
    // Hides and unloads it (storing its placement) when it is loaded.
    static void unload();
    // The main window: the tilings move it, Reply and Forward fill its
    // composer.
    static void setMainWindow(QWidget* window);

    // Shows `strFileName` of the folder `strFilePath`. `MessageType` 1 inbox,
    // 2 sent item, 3 EGC. False when the message is shown; true when it is not
    // (no such file, or a failure already queued as a box).
    bool LoadText(const QString& strFilePath, const QString& strFileName, bool bNextMessage, bool bPrevMessage,
                  int MessageType);
    // Checks or clears the wrap box, which switches the shown text.
    void WrapText(bool bWrap);

    void PrintButton_Click();
    void SaveButton_Click();
    void ForwardButton_Click();
    void CheckWrap_Click();
    void NextButton_Click();
    void PrevButton_Click();
    void HTileButton_Click();
    void VTileButton_Click();
    void OKButton_Click();
    void CancelButton_Click();

    // The text as stored (line ends CR LF) and wrapped.
    QString strUnwrappedText;
    QString strWrappedText;
    int MessageType = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    explicit MessageForm(QWidget* owner);
    void createControls();
    void layoutControls();
    void showCurrentText();
    QString shownText() const;
    void focusStepButton();
    void unloadNow();

    QString m_strFilePath;
    bool m_bNextFilePath = false;
    bool m_bPrevFilePath = false;
    bool m_unloading = false;

    QPushButton* m_print = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_forward = nullptr;
    QCheckBox* m_wrap = nullptr;
    QToolButton* m_vTile = nullptr;
    QToolButton* m_hTile = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_prev = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

// The placement a window keeps in the registry section named after it (the
// viewer's, and the main window's when it unloads).
namespace MessageFormHandler {
// Writes Left, Top, Width, Height (twips, the normal frame) and WindowState.
void SaveFormSettings(const QString& AppName, QWidget* frm);
// Restores the stored placement, or gives the window the viewer's default
// placement (centred, 9390 x 8430 twips) when none is stored or it cannot be
// used.
void LoadFormSettings(const QString& AppName, QWidget* frm);
} // namespace MessageFormHandler

namespace MessageViewerWindows {
// Registers the viewer and the new-message notice by name, and installs for
// the lifetime of `mainWindow` the viewer that the mailbox views open their
// rows in and the placement saving the main window uses.
void wire(QWidget* mainWindow);
// How each is unloaded when the program closes.
QList<QPair<QString, std::function<void()>>> unloaders();
} // namespace MessageViewerWindows
