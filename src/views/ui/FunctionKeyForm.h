#pragma once
// "Set default message": binds the editor's text of the moment to one of the
// keys F1 to F8 under a name, or clears a key. Modeless, one at a time.
#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

class FunctionKeyForm : public QDialog {
    Q_OBJECT
public:
    // The dialog, created when none is open; `owner` is the main window.
    static FunctionKeyForm* form(QWidget* owner = nullptr);
    static bool isLoaded();
    static void unload();
    // Shows the dialog centred; a new one selects key `key` (0 none), an
    // open one comes to the front as it is.
    static void showForKey(QWidget* owner, int key);

    // The main window's editor text, which Save binds to the key.
    static void setEditorTextSource(std::function<QString()> source);

    // Refills the key list and the main window's function-key menu items.
    void UpdateDefaultMessageList();
    void SaveButton_Click();
    void OKButton_Click();
    void ClearButton_Click();
    void FKeyList_Change();

    int KeyIndex = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FunctionKeyForm(QWidget* owner);
    bool refuseIllegalName();
    // Stores the selected key's message; false when it stopped at the
    // overwrite question.
    bool save();
    void selectKey(int key);
    void setButtonsState();

    QComboBox* m_keys = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_timer = nullptr;
    int m_seenPosition = 0;
};

namespace DefaultMessages {
// Sets the captions of the main window's items "mnuF1" to "mnuF8".
void UpdateFMenu(QWidget* mainWindow);
} // namespace DefaultMessages
