#pragma once
// "DNID List": every DNID the transceiver stores, one row each, built from
// the list last read (when the window loads, and again when a later reply
// brings another list); the operator ticks DNIDs on and off and OK sends the
// changes.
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

public slots:
    // The link calls it after each DNID list read while the window is loaded.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildRows(const QList<DnidRecord>& records);
    void fitRows();

    QWidget* m_rows = nullptr;
    class QScrollArea* m_scroll = nullptr;

    // The list the rows show; OK keeps to it.
    QList<DnidRecord> m_records;
    QList<QCheckBox*> m_boxes;
};
