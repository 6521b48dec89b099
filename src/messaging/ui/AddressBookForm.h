#pragma once
// " Address Book": the address picker. All entries in one list, the To, Cc
// and Bcc recipients in three more; entries are moved into the recipient
// lists, created, edited and deleted here, and OK writes the recipient lists
// into the composer's rows. Modeless: filled afresh from the file and the
// composer's rows each time it opens, discarded when it closes.
#include <QDialog>

class QListWidget;
class QPushButton;

class AddressBookForm : public QDialog {
    Q_OBJECT
public:
    // Opens the picker for the composer row "TO", "CC" or "BCC".
    static AddressBookForm* ShowAddressPicker(const QString& tag);
    static AddressBookForm* form(bool load);
    static void unload();

    // The card saved a new entry / renamed one: the lists follow while the
    // picker is open.
    static void entryAdded(const QString& name);
    static void RenameInLists(const QString& newName, const QString& oldName);
    // A name the composer settled in its Cc or Bcc row joins the open
    // picker's Cc or Bcc list (the To row adds nothing there).
    static void appendRecipient(int row, const QString& name);

    QString tag() const { return m_tag; }

    void ToButton_Click();
    void CcButton_Click();
    void BccButton_Click();
    void List1_DblClick();
    void DeleteButton_Click();
    void PropertiesButton_Click();
    void NewEntryButton_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void ShowProperties(const QString& alias);

    inline static const QString kCaption = QStringLiteral(" Address Book");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AddressBookForm(QWidget* owner);
    void fill(const QString& tag);
    void addSelectedTo(QListWidget* list);
    void removeSelected(QListWidget* list);
    void setEntryButtonsEnabled(bool enabled);

    QString m_tag;
    QListWidget* m_list[4] = {};
    QPushButton* m_toButton = nullptr;
    QPushButton* m_ccButton = nullptr;
    QPushButton* m_bccButton = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_properties = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
