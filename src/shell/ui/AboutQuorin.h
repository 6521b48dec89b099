#pragma once
// The about box: product, version and build, the disclaimer, and a summary of
// this computer behind "System Info...".
#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class SystemSummaryBox;

class AboutQuorin : public QDialog {
    Q_OBJECT
public:
    // The one box, loaded hidden on first use with `owner` as its owner.
    static AboutQuorin* form(QWidget* owner = nullptr);
    static bool isLoaded();
    // Unloads the box (shutdown).
    static void unload();
    // Help > About: loads the box when needed, centres it on its owner and
    // shows it without waiting for it.
    static void showBox(QWidget* owner);

    explicit AboutQuorin(QWidget* owner = nullptr);
    ~AboutQuorin() override;

    // Caption, version line and disclaimer; runs when the box loads.
    void Form_Load();
    // "&OK", Enter, Esc and the close box: hides, unloads and releases the box.
    void cmdOK_Click();
    void cmdSysInfo_Click();
    // Shows the summary of this computer from the platform's system
    // information (operating system, screen size, colour depth). No outside
    // program is started: its path would come from settings anyone can edit.
    void StartSysInfo();

    // The summary box last opened from this box; null when none is open.
    SystemSummaryBox* systemSummary() const { return m_summary; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_versionLine = nullptr;
    QPlainTextEdit* m_disclaimer = nullptr;
    QPointer<SystemSummaryBox> m_summary;
};
