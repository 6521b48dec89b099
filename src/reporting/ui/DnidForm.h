#pragma once
// "DNID List": every DNID the transceiver stores, one row each, built when the
// window loads from the list last read; the operator ticks DNIDs on and off
// and OK sends the changes.
#include "core/ui/SingleDialog.h"
#include "reporting/cDnid.h"

#include <QList>

class QCheckBox;

class DnidForm : public SingleDialog<DnidForm> {
    Q_OBJECT
public:
    static DnidForm* window(bool load);

    explicit DnidForm(QWidget* owner = nullptr);

    // Clicking a provider name toggles the box of its row.
    void LabelProvider_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitRows();

    QWidget* m_rows = nullptr;
    class QScrollArea* m_scroll = nullptr;

    // The list as it was when the window loaded; rows and OK keep to it.
    QList<DnidRecord> m_records;
    QList<QCheckBox*> m_boxes;
};
