#pragma once
// "Vessel data": six free texts describing the ship, kept in the registry
// settings. The main window inserts them into messages.
#include "core/ui/SingleDialog.h"

class QLineEdit;
class QPlainTextEdit;

class VesselDataForm : public SingleDialog<VesselDataForm> {
    Q_OBJECT
public:
    // The one window; with `load`, created (hidden, filled from the settings)
    // when there is none. nullptr while unloaded and not asked to load.
    static VesselDataForm* window(bool load);

    explicit VesselDataForm(QWidget* owner = nullptr);
    ~VesselDataForm() override;

    // Fills every text box from its setting, "" when it is missing.
    void Form_Load();
    // Stores the six texts, tells the main window, unloads the window.
    void OKButton_Click();
    // Unloads the window without storing.
    void CancelButton_Click();

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_type = nullptr;
    QLineEdit* m_flag = nullptr;
    QLineEdit* m_destination = nullptr;
    QLineEdit* m_cargo = nullptr;
    QPlainTextEdit* m_comment = nullptr;
};
