#pragma once
// The configuration dialogs' calls upward, answered by the main window: the
// views' print and save dialogs, printing's setup flag and the hot list.
#include "config/ConfigServices.h"

class MainForm;

class MainFormConfigServices : public ConfigServices {
public:
    explicit MainFormConfigServices(MainForm& form)
        : m_form(form)
    {
    }
    void printText(QWidget* owner, const QString& text) override;
    void saveText(QWidget* owner, const QString& text, const QString& defaultName, const QString& title) override;
    void printerSetupSent() override;
    void resetHotList() override;

private:
    MainForm& m_form;
};
