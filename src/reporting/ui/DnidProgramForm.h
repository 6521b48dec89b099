#pragma once
// "DNID PU Programming" and "DNID ADS Programming": a new reporting program
// from the stored DNIDs, at most one per ocean region, with its start time
// (or "Immediately") and its reporting interval. The fill procedures write
// the lists and the caption through the window's control names.
#include "reporting/ProgramSetup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

class DnidProgramForm : public QDialog {
    Q_OBJECT
public:
    static DnidProgramForm* window(Reporting::Flavour flavour, bool load);

    explicit DnidProgramForm(Reporting::Flavour flavour, QWidget* parent = nullptr);

    // The fixed text of each ocean list: a hint to choose, or that it is empty.
    void SetData();
    // What the operator chose.
    ProgramSetup::Choice choice() const;

    void OKButton_Click();
    void CancelButton_Click();
    void StartCheck_Click();

protected:
    void reject() override { CancelButton_Click(); }

private:
    void unloadWindow();

    Reporting::Flavour m_flavour;
    QComboBox* m_oceans[4] {};
    QComboBox* m_startHour = nullptr;
    QComboBox* m_startMinute = nullptr;
    QComboBox* m_intervalHour = nullptr;
    QComboBox* m_intervalMinute = nullptr;
    QCheckBox* m_startCheck = nullptr;
};
