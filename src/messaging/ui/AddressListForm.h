#pragma once
// "Matching addresses": the operator picks the one of several address-book
// entries a typed recipient was meant for. Window-modal over the main window;
// the answer arrives in `answered` once it closes, and the event loop runs on
// meanwhile.
#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class AddressListForm : public QDialog {
    Q_OBJECT
public:
    // taken: OK, Enter or a double click (name: the selection; the first
    // match stands selected when the dialog opens); not taken: Cancel or the
    // close box, which keep the item as typed.
    using Answer = std::function<void(bool taken, const QString& name)>;

    static AddressListForm* open(QWidget* owner, const QString& item, const QStringList& names, Answer answered);
    static AddressListForm* current();
    static bool isOpen();
    static void unload();

    void OKButton_Click();
    void CancelButton_Click();

    static QString promptText(const QString& item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AddressListForm(QWidget* owner, const QString& item, const QStringList& names, Answer answered);
    void finish(bool taken);

    QLabel* m_text = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    Answer m_answered;
    bool m_taken = false;
};
