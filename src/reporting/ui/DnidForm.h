#pragma once
// "DNID List": every DNID the transceiver stores, one row each, built when the
// window loads from the list last read; the operator ticks DNIDs on and off
// and OK sends the changes.
#include "reporting/cDnid.h"

#include <QDialog>
#include <QList>

class QCheckBox;

class DnidForm : public QDialog {
    Q_OBJECT
public:
    static DnidForm* window(bool load);

    explicit DnidForm(QWidget* parent = nullptr);

    // Clicking a provider name toggles the box of its row.
    void LabelProvider_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void reject() override { CancelButton_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitRows();
    void unloadWindow();

    QWidget* m_rows = nullptr;
    class QScrollArea* m_scroll = nullptr;

    // The list as it was when the window loaded; rows and OK keep to it.
    QList<DnidRecord> m_records;
    QList<QCheckBox*> m_boxes;
};
