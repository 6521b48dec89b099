#pragma once
// Asks for the name of a new folder and refuses names with characters that a
// folder name cannot hold.
#include <QDialog>

class QLineEdit;

class NewDirectoryForm : public QDialog {
    Q_OBJECT
public:
    explicit NewDirectoryForm(QWidget* parent = nullptr);

    // The characters a folder name may not contain.
    static bool isValidDirectoryName(const QString& name);

    // OK: a name with a forbidden character gets a box and the window stays
    // open; otherwise the window closes as accepted, keeping the name in
    // InputText for the caller.
    void OKButton_Click();
    // Cancel (also Esc and the close box): empties InputText and closes.
    void CancelButton_Click();

protected:
    void reject() override;

private:
    QLineEdit* m_input = nullptr;
};
