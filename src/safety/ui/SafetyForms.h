#pragma once
// The EGC receiver's windows: "EGC Setup" (options, NAVAREAs, coastal areas,
// message types and fixed positions) and "ENID List" (switch each ENID on or
// off). Both are filled from what the replies read (EgcSetup::values(),
// Module1::gENID) and unloaded by their buttons.
#include "core/ui/SingleDialog.h"
#include "safety/EgcSetup.h"

#include <QList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;

class EGCForm : public SingleDialog<EGCForm> {
    Q_OBJECT
public:
    explicit EGCForm(QWidget* owner = nullptr);
    ~EGCForm() override;

    // Shows and enables the additional NAVAREA lists: all four when the
    // transceiver has four, else only the first; enabled while
    // "Additional NAVAREA(s) / METAREA(s)" is checked.
    void UpdateEGCForm();
    // What the window shows now.
    EgcSetup::Values currentValues() const;
    void OKButton_Click();

public slots:
    // Shows what the replies have read.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* check(const char* name, const QString& caption);

    QCheckBox* m_egcOnly = nullptr;
    QCheckBox* m_systemMessages = nullptr;
    QCheckBox* m_safetyNet = nullptr;
    QCheckBox* m_addNavarea = nullptr;
    std::array<QComboBox*, 4> m_navareas {};
    QLineEdit* m_coastal = nullptr;
    std::array<QCheckBox*, 10> m_types {};
    std::array<QLineEdit*, 5> m_latDeg {};
    std::array<QComboBox*, 5> m_latHem {};
    std::array<QLineEdit*, 5> m_lonDeg {};
    std::array<QComboBox*, 5> m_lonHem {};
};

class ENIDForm : public SingleDialog<ENIDForm> {
    Q_OBJECT
public:
    explicit ENIDForm(QWidget* owner = nullptr);
    ~ENIDForm() override;

    // Queues a switch for every row whose box was changed, then unloads.
    void OKButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_rows = nullptr;
    QLabel* m_heading = nullptr;
    QScrollArea* m_scroll = nullptr;
    int m_rowCount = 0;
    QList<QCheckBox*> m_checks;
    QList<QLabel*> m_names;
};

namespace SafetyWindows {
// Registers "EGCForm" and "ENIDForm", owned by `owner`, and plugs the EGC
// set-up and ENID reply parsers into the link.
void wire(QWidget* owner);
} // namespace SafetyWindows
