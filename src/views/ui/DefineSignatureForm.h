#pragma once
// "Define Signature": edits the signature the insert command puts into the
// editor. OK stores it in the settings file at once; Cancel and Esc close
// without storing. Each opening reads the stored signature again.
#include <QDialog>

class QPlainTextEdit;

class DefineSignatureForm : public QDialog {
    Q_OBJECT
public:
    // The one dialog, created with the stored signature when none is open.
    static DefineSignatureForm* form(QWidget* owner = nullptr);
    static bool isLoaded();
    static void unload();

    void OKButton_Click();

private:
    explicit DefineSignatureForm(QWidget* owner);
    QPlainTextEdit* m_text = nullptr;
};
