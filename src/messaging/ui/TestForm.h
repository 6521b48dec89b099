#pragma once
// The developer's window for the reception error counters: adds to or
// clears the count of one file number in the message or EGC list and shows
// the list and the count after each button.
#include "core/ui/SingleDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TestForm : public SingleDialog<TestForm> {
public:
    static inline const QString kName = QStringLiteral("TestForm");
    explicit TestForm(QWidget* owner);
    void AddError_Click();
    void DelError_Click();

private:
    // The number typed, "100" in its place when it is no number.
    qint16 fileNumber();
    quint8 kind() const;
    void showList(qint16 number);

    QLineEdit* m_input;
    QLineEdit* m_output;
    QLabel* m_count;
    QCheckBox* m_msgChoice;
};
