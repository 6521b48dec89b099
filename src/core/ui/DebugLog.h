#pragma once
// The developer's debug window: every debug line of this run, with "Clear"
// and "OK". Loaded hidden on first use, shown from the Test menu.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class DebugLog : public QDialog {
    Q_OBJECT
public:
    // Adds a stamped line to the window's text and, when DebugLog.txt exists in
    // the data folder, to that file. Does not show the window. Code without
    // widgets calls DebugLogText::instance().addLine() directly.
    static void AddLine(const QString& text);

    // The one window, loaded (hidden) on first use.
    static DebugLog* form();
    // Unloads the window; its text stays with DebugLogText.
    static void unload();

    explicit DebugLog(QWidget* parent = nullptr);

    void ClearButton_Click();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void appendLine(const QString& line);
    void reload();
    void moveCaretToEnd();

    QPlainTextEdit* m_textWindow = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_okButton = nullptr;
};
